// Moves of the shown period of the current page.
#pragma once

#include <cstdint>

// The current page's first day becomes day; on block pages the table,
// calendar and all-staff slots take it too, their lengths changed so that
// their last days stay.
void set_page_first_day(int day);
// Every block page takes the current page's first day and number of days.
void sync_block_page_dates();
// Moves the current page by 91 days (14 with Alt held), back when forward
// is 0; 1 when the move stays within the schedule's range (and, with
// apply, was made), else 0.
int scroll_page_dates(int forward, int apply);

struct service_rec;

// The cached week-start weekday of the lines shown (0 to 6, 255 none).
extern unsigned char week_start_day;
// The tick count of its last run (-1: the next call runs whatever the time).
extern int64_t week_start_tick;

// Sets the current page's first day and its period; under week columns of
// lines a short page becomes a year long. The first day then moves back to
// the weekday on which the shown lines' weekly patterns begin.
void set_page_start_day(int day);
// Refreshes week_start_day from the lines shown in the current view (at
// most every 4 seconds): the weekday most of them start their weeks on.
// Each line's weekly flag and week offset are set on the way.
int find_week_start_day();
// The weekday (0 to 6) on which a line's weekly runs begin, negative for
// none.
int line_week_start(service_rec *line);
