// Every person's tally range.
#include "tally/tally_ranges.h"

#include "shell/settings.h"

unsigned char tally_span_mode;
int custom_tally_range[2];

void set_tally_ranges() {}

void use_tally_span_settings() {
    tally_span_mode = settings.tally_span_mode;
    custom_tally_range[0] = settings.custom_tally_range[0];
    custom_tally_range[1] = settings.custom_tally_range[1];
}
