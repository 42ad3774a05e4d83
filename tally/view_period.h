// The view and tally period of the current page.
#pragma once

enum {
    VP_REDRAW = 1, // redraw and re-tally
    VP_APPLY = 2,  // apply the computed period
    VP_NEXT = 4,   // the next period
    VP_PREV = 8,   // the previous period
};

// Computes the period of the current page by its period kind (rotation,
// month or N days; with VP_NEXT or VP_PREV the one after or before the
// page's) and, with VP_APPLY, makes it the page's first day and length,
// kept inside the schedule's days. Returns 1 when the page already shows
// exactly the computed period, else 0.
int set_view_period(int flags);

// The page's period setup (its FRAM values and PERO).
int page_period_kind(const struct page_rec *p);  // 0 rotation, 1 month, N > 1 N days
int page_period_shift(const struct page_rec *p); // days the N-day periods are shifted
