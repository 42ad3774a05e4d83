// Helpers of the eligibility tests: sites and timed lines in a line each,
// and every header these tests read.
#pragma once

#include <cstdio>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/pools.h"
#include "model/requests.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/conflicts.h"
#include "rules/coverage.h"
#include "rules/day_after.h"
#include "rules/duty_hours.h"
#include "rules/prereq.h"
#include "rules/split_shift.h"
#include "rules/staffing.h"
#include "schedfile/header.h"

namespace ex {

inline site_rec *site(const char *name) {
    return new_obj(OBJ_SITE, name) ? (site_rec *)found_obj : nullptr;
}

// Gives a line default times in quarter hours and makes it timed.
inline void times(service_rec *line, int start, int end) {
    line->shift_start = start;
    line->shift_end = end;
    line->call_type = 1;
}

} // namespace ex
