// Split shifts, before they are built: no day of any line is split, so
// every holder works the whole shift.
#include "rules/split_days.h"

int split_day_of(const service_rec *line, int index) {
    (void)line;
    (void)index;
    return 0;
}
