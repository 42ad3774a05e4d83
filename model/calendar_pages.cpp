// What the calendar reads of the pages and persons of the open schedule.
//
// The page and person records are not in the store yet, so the document
// holds no page and no person.
#include "model/calendar_pages.h"

int block_pages_span(int *lo, int *hi) {
    *lo = *hi = 0;
    return 0;
}

int page_middle_day() {
    return 0;
}
int first_staff_tally_unset() {
    return 0;
}
void mark_year_figures_stale() {}
