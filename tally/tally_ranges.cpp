// Every person's tally range. See tally_ranges.h.
#include "tally/tally_ranges.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "tally/view_period.h"

// Holds the tally span and the custom day range as copies of the settings, so a setting changed
// later does not show here until they are copied again.
unsigned char tally_span_mode;
int custom_tally_range[2];

void use_tally_span_settings() {
    tally_span_mode = settings.tally_span_mode;
    custom_tally_range[0] = settings.custom_tally_range[0];
    custom_tally_range[1] = settings.custom_tally_range[1];
}
