// Who may work a shift line, and on which days a line is staffed at all.
//
// can_work_shift is the one eligibility test every caller asks (the
// autoscheduler, availability, the day-after rules, request entry, the
// views): a line's Staff-by rule or its allowed staff types, its Coverage
// rule, its weekdays and holidays, the person's sites and the lines the
// person never works. Id lists are fixed arrays of 16-bit ids ended by 0;
// an empty list means "all", a list beginning with -1 means "none".
#pragma once

#include <cstdint>

#include "model/records.h"
#include "platform/rect.h"

struct win_rec;

// 1 when id is 0, the list is empty, or id stands among the first max
// entries before the terminator; else 0 (a list beginning with -1 is not
// empty and holds no real id, so it matches nothing).
int id_in_list(int id, const int16_t *list, int max);
// 0 when max is 0, else id_in_list.
int id_listed(int id, const int16_t *list, int max);
// The index of id in the 0-ended list, -1 when absent.
int id_list_index(int id, const int16_t *list);

// 1 when the person may work the line on day number jd; jd 0 asks whether
// the person may work it on some day of the current page. 0 for a null
// person or line.
int can_work_shift(staff_rec *s, service_rec *line, int jd);
// 1 when the line is staffed on day number jd: its active dates, its
// Coverage rule (outside the person view), else its weekdays and holidays.
int shift_staffed_on_day(service_rec *line, int jd);
// 1 when the weekday mask is 0 or 127 or holds the day's weekday; holidays
// are not considered.
int shift_on_weekday(const service_rec *line, int jd);
// The requirement of one staff type in row 0 (normal), 1 (minimum) or
// 2 (night); row 0 takes the block's own row when it has one. On shift
// pages the sum of the row's positive counts, whatever the type.
int staff_req_count(const service_rec *line, int skill_id, int row, int block);
// The line's staffing caption: "Coverage rule: %s" with its Coverage rule,
// else "Staffed %s ..." with the days it is staffed. Returns its length.
int coverage_rule_caption(const service_rec *line, char *out, int size);

// ---- Counting who is on against the requirement ----

// One person counted on a cell: the clinic half-days of the day (bit 0
// morning, bit 1 afternoon) and whether the person is post call.
struct staff_tally_in {
    staff_rec *s;
    int clinic_mask;
    int post_call;
};

// Parallel to the requirement entries of the line last counted.
extern int8_t tally_all[MAX_REQ_ENTRIES]; // everyone counted
extern int8_t tally_am[MAX_REQ_ENTRIES];  // those without a morning clinic
extern int8_t tally_pm[MAX_REQ_ENTRIES];  // those without an afternoon clinic, less the post call
extern int staff_shortfall, staff_shortfall_pm;
extern uint8_t tally_workday; // the day counted last is a working day (Monday to Friday)

// Counts the people against the line's requirement (a person counts at
// the end of the or-group of the person's type, nowhere when the type has
// no entry) and sums the morning and afternoon shortfalls against the
// minimum (working days) or night (weekend) row.
void staffing_count(const service_rec *line, const staff_tally_in *people, int n, int working_day);
// The clinic half-days a person holds on day number jd (bit 0 morning, 1
// afternoon, 2 evening) as the clinic rules of the panels leave them
// (panels/staffed_lines.h), set by the shell at start; null: none.
extern int (*clinic_mask_hook)(const staff_rec *s, int jd);
enum { SHORTFALL_LISTED = 14 }; // people each listing of staffing_shortfall holds
// The tally of one cell of the page for a line: the people the InfoBox
// offers for the cell (the line's allowed types not applied), their clinic
// half-days and, with the option that residents go home early post call, whether a row of the page held them
// the day before, counted through staffing_count on the cell's weekday.
// listed and listed_pm (SHORTFALL_LISTED + 1 entries, or null) receive the
// people with a morning clinic, and those with an afternoon clinic (mark 1)
// or post call (mark 2), null-terminated. The cursor is left as it was.
int staffing_shortfall(int column, int row, service_rec *line, staff_rec **listed, staff_rec **listed_pm);
// The hover text of a difference d (tally - requirement) for one entry
// (-1 every group): "Short %d names" or "Overstaffed by %d names", names
// joined by "/"; kinds 1 and 2 add "in the morning" / "in the afternoon".
// Kind 0 holds the whole tally against the normal row on working days and
// against the night row on weekend days, kinds 1 and 2 the morning and
// afternoon tallies against the minimum or night row. For a shortage the
// listed people (null-terminated, or null) of the short groups' types are
// tagged with STAFF_MARK_NAMED and named on a line "Clinics:" (list mark
// 1) and one "Post call:" (list mark 2); kind 1's list is the morning's,
// where a clinic is what keeps everyone listed away, whatever the mark.
// Returns the text's length.
int staffing_tip_text(int tally_kind, const service_rec *line, char *out, int size, int d, int entry,
                      staff_rec **listed, int working_day);

// ---- Marks of missing and extra people ----

enum {
    STAFF_MARK_NAMED = 8,   // list mark bit of a person a hover text names
    STAFF_MARK_SPACING = 3, // pixels between two marks of a stack, the pen aside
    STAFF_MARK_LENGTH = 2,  // a missing person's dash is twice this long
    STAFF_TIP_MAX = 79,     // characters of a stack's hover text
};

// ---- Editing the requirement ----

// Clears every block row equal to the defaults in all its types and counts;
// then, when the chosen block's row is empty, copies the defaults into it.
void tidy_block_req_rows(service_rec *rec, int block);
// Makes the entry an or-member of a new head of the type placed right
// after it (the later entries move right; at most 50 kept): the entry's
// counts become -1 and belong to the head now. Returns the head's index,
// -1 when the entry does not exist.
int add_req_or_type(service_rec *rec, int entry, int skill_id);
// Removes the entry and the or-members before it, closing the gap.
void delete_req_group(service_rec *rec, int entry);
