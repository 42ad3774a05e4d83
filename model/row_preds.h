// Small tests on services, lines, persons and times of day that the row
// walk, the cells, the selection list and the tallies share.
//
// Dates are day numbers (0 = open); times are quarter hours (96 a day, an
// end may run past midnight up to 192).
#pragma once

#include <cstdint>

struct obj_rec;
struct page_rec;
struct pattern_rec;
struct service_rec;
struct staff_rec;
struct win_rec;

// ---- Services ----

int is_call_svc(const service_rec *s);  // call type above 0, not off-schedule
int is_shift_svc(const service_rec *s); // call type -1, not off-schedule (see the .cpp)
int is_plain_svc(const service_rec *s); // call type 0
int is_off_svc(const service_rec *s);   // call schedule, member count below 0
void classify_svc(service_rec *s);      // class 3 shift, 2 call, 4 other; 15 kept
int both_nonnull(const void *a, const void *b);

// ---- Dates ----

int svc_active_on(const service_rec *s, int day);
int dates_meet(int start, int end, int first, int last, int margin);
int svc_in_page_span(const service_rec *s);
// The page whose days svc_in_page_span measures against (the first page of
// the last call page type), and the same question against a page found
// before, for a walk that asks it of every row.
const page_rec *span_page();
int svc_in_span_of(const service_rec *s, const page_rec *pg);
int staff_in_page_span(const staff_rec *p);

// ---- Times of day ----

int is_night_shift(int start, int end, int length);
int svc_overnight(const service_rec *s);
int svc_late_end(int start, int end);
int is_evening_time(int t);

// ---- Persons and rows ----

int is_count_row(const obj_rec *r);
extern unsigned char site_filter_on; // the site filter of the views
extern int cur_site_id;              // the site whose team list is shown
int staff_at_site(const staff_rec *p, int site);
int staff_at_site_filter(const staff_rec *p, int site);
int staff_at_cur_site(const staff_rec *p);
// The person's site list is empty or holds the site (no filter asked).
int staff_works_at(const staff_rec *p, int site);
int staff_type_allowed(const staff_rec *p, const service_rec *line);
// Whether the person has quit by the day (a later hire undoes a quit).
int staff_has_quit(const staff_rec *p, int day);
// 0 the person may work the line, 1 its site is not the person's, 2 the
// line is excluded; misfit_name gets the site's or the line's name.
int staff_misfit(const staff_rec *p, const service_rec *line, int day);
extern const char *misfit_name;
// staff_misfit, and with x1 > 0 outside printing, when the person has quit
// or may not work the line: a zigzag across the cell (x1, y1)-(x2, y2) and
// a hover text saying why, on the target window (the main window when
// null).
int mark_staff_misfit(const staff_rec *p, const service_rec *line, int x1, int y1, int x2, int y2,
                      win_rec *target, int key, int day);
// On a block page with block columns, after v was put into block k of a
// person shown in a row: fills the other blocks of the rhythm of the
// person's clinic weeks; returns the span of blocks changed (0 none).
int fill_clinic_weeks(staff_rec *p, int k, int row, int v, int repaint);
// On a block page with block columns, with the short-block option on or
// forced: whether the block count is 24-27 or 48-57.
int has_short_blocks(int force);
extern unsigned char short_block_option;

// ---- Filling rows ----

enum { PATTERN_NO_SLOT = 17 }; // a pattern day that assigns nothing

// The worker number of a pattern's day (1-17; 0 none, 17 unstaffed): a
// code with the cross mark (18-34) counts as its plain worker.
int pattern_worker_at(const pattern_rec *p, int jd);

// The rotating pattern being applied to the current row (null while none)
// and the slot type being filled.
extern const pattern_rec *fill_pattern;
extern int fill_slot_type;
// While a pattern is applied: 0 when the person already holds, in the
// pattern's cycle around the cursor day, a day of the current row whose
// slot type is another than the one being filled; 1 otherwise.
int pattern_slot_free(int staff_id);
// After a pattern-apply rule placed people on a line from day index from
// to to: every person whom the old array held on a day the new one gives
// someone else, and whose rule gives another pattern, loses the later days
// of the same slot type in the new array. Returns the days cleared.
int clear_pattern_conflicts(const service_rec *line, const int16_t *old_days, int16_t *new_days, int from,
                            int to, const pattern_rec *p);
