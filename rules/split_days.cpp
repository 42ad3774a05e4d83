// Whether a line's shift is split on a day: the line has a first person
// that day, a partner and the takeover times.
#include "rules/split_days.h"

#include "rules/split_shift.h"

int split_day_of(const service_rec *line, int index) {
    return split_time_of(line, index) >= 0;
}
