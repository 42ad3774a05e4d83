// The autoscheduler: filling the open cells of a call or shift line with
// the people the selection list offers, hardest days first.
//
// `fill_row` fills (or clears) the cursor's line, and with "Fill sibling
// rows" its siblings, over `settings.fill_range`; `choose_winner` visits
// one pass's slots and gives each to the candidate of the lowest weighted
// score. Who may take a cell is only ever what the selection list offers
// for it; the fill adds the order, the balancing, a conflict check after
// each tentative assignment and the tie-break. A fill is one undo step.
//
// The tally tweaks run the same engine in a quiet tweak mode (while
// tweak_from_id is set): the slots are the giver's days the receiver may
// take, the two persons are the only candidates, and instead of assigning
// anybody each slot's score difference goes to the tweaks (tweaks.h),
// which place the move when the fill ends. A tweak records no undo step.
#pragma once

#include <cstdint>

struct day_array_rec;
struct service_rec;
struct staff_rec;

// Bits of a pass (fill_mode): the day kinds it fills.
enum {
    FM_HOLIDAYS = 1,
    FM_WEEKEND = 2,
    FM_WEEKDAYS = 4,
    FM_FRIDAY = 8, // the Friday pre-pass
};

enum {
    FILL_GROUP_MAX = 260, // rows whose holdings a fill weighs
    FILL_TIES_MAX = 80,   // equal totals kept for the draw
    FILL_ANSWERS = 202,   // the published answer buffer
    FILL_SHORT_SHIFT_HOURS = 5,
    SIMPLE_SEQ_LINE = 7, // simple_sequential set by the fill itself for one line
};

// One row of the fill group: a row of the page whose holdings count.
struct fill_group_rec {
    service_rec *line;
    int16_t *days;    // its day values
    int16_t *orig;    // its original assignments (balance_original), or null
    uint8_t overlaps; // its shift overlaps the filled line's shift
    uint8_t weighted; // a row other than the filled one with weekday weights
};

// What the selection list reads while a fill runs.
struct fill_context_rec {
    uint8_t active;                 // a fill runs
    uint8_t answers[FILL_ANSWERS];  // every byte 255 at the start
    uint8_t not_quiet;              // the fill is not a quiet tweak
    day_array_rec *block_line_days; // block schedules: the filled line's days, or null
    int32_t vac_service;            // block schedules: the first "Vac..." service id
    int32_t first_index, end_index; // the fill's day indexes (end exclusive)
    uint8_t team;                   // 2 with "Anyone who can cover", else 0
    uint8_t build[2];               // 1 and 2 around every list build of the fill
};

extern fill_context_rec fill_ctx;

// Fill state, program-wide while a fill runs.
extern service_rec *fill_row_rec;            // the line being filled
extern int fill_first_index, fill_end_index; // day indexes, end exclusive
extern int fill_pass;                        // 0 to 2
extern int fill_unfilled;                    // slots left open in the pass
extern int fill_left_empty;                  // open slots the last fill_row left empty
extern unsigned char fill_quiet;             // a quiet tweak run
extern int tweak_from_id, tweak_to_id;       // the tweak's persons
extern int fill_rule;                        // the line's Coverage rule, 0 none
extern int friday_pass;                      // 255, or 5 during the Friday pre-pass
extern unsigned char weekday_prefs_used;     // some person prefers weekdays
extern fill_group_rec fill_group[FILL_GROUP_MAX + 1];
extern int fill_group_count;
extern int fill_changed_rows[2]; // lowest and highest row changed (0 none)
extern int fill_changed_days[2]; // lowest and highest day index changed

// Per person, while a fill runs (indexed by staff id).
struct fill_person_rec {
    int32_t scores[5];     // held workload, spacing, same weekday, runs, target ratio x 1000
    float total;           // weighted, normalised; lowest wins
    uint8_t balance_share; // share over the balance period, percent
    uint8_t pool_rows;     // page rows the person may work (pool scaling)
    int32_t won_at;        // running number of the slot last won in the pass, 0 none
    int32_t avail_days;    // fill days on which the person is offered
    int32_t target;        // cached workload target, 0 none
};
// The record of a person id, or null outside a fill.
fill_person_rec *fill_person(int staff_id);

// Fills (clear 0) or empties (clear 1) the cursor line over the fill range.
// Returns 0; failures are told in message boxes and leave the line alone.
int fill_row(int clear);
// One pass over the listed slots (day indexes) of the line's day array:
// fills (or clears) the open ones. Returns 0.
int choose_winner(int fill_mode, int16_t *days, int16_t *orig, int weekday_mask, int clear,
                  const int16_t *slots, int count);
// The lowest fill_total in the selection list: the tied positions (at
// most 80) in ties; returns their number.
int fnd_wnr(int *ties);
// Whether the person holds another line whose hours overlap the line's on
// the day index (the same day, or across midnight from the day before or
// into the next, travel time counted): a second shift at once.
int holds_overlapping_shift(int staff_id, const service_rec *line, int index);
// Held work of the person on the fill group's rows on a day index, or with
// index 0 over the fill range.
int count_held_days(int staff_id, int index);
// The value of a day: the original copy's when balance_original is on and
// it holds one there, else the day array's.
int day_value_orig(const int16_t *days, const int16_t *orig, int index);
// alloc_basis, or 0 in block schedules.
int alloc_basis_code();
// Does nothing: a debugging switch that is always off. Returns 0.
int always_zero();
// Counts per person the page rows they may work (pool scaling); returns
// whether the counts differ.
int count_pool_rows();
// Keeps each person's smallest, largest and sum of preferred weekday
// values, and sets weekday_prefs_used.
void weekday_pref_stats();
// Sets fill_share and balance_share of every person. Returns 0.
int fill_share_targets(const int32_t *avail_days);
// Copies every shift line's days between two day indexes into its saved
// copy, or back with restore set; the ends are clamped to 1..1165.
void save_row_days(int first, int last, int restore);
// The same into each line's second saved copy.
void save_row_days_alt(int first, int last, int restore);
// Keeps the lowest and highest row the fill changed.
void widen_fill_range(int row);
// The cursor row made current, when it is a shift line; else null.
service_rec *fill_target_row();
// Resets fill_range to the current page's shown days when both ends lie
// before the schedule's first day or both after its last.
void default_fill_range();
