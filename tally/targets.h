// Workload targets: each person's target over the tally period, compared
// with the person's tally, and the target tables per staff type.
//
// A target table (TARGET_TABLE values) holds two halves of 153: 51 staff
// type ids (the list ends at the first 0; 50 are used), 51 targets and 51
// tolerances. The first half is for the unit the tally page counts in
// (shifts or hours), the second for the other unit. Call schedules share
// one working table (the header's GTAR), kept per Content Box page set when
// targets follow the page sets (GTSE); block schedules keep one per
// service (TARG).
#pragma once

#include <cstdint>

struct cond_node;
struct service_rec;
struct staff_rec;
struct target_result_rec;

enum {
    TARGET_IDS = 51,    // staff type entries per half (50 used)
    TARGET_USED = 50,   // entries a table takes
    TARGET_HALF = 153,  // values of one half: ids, targets, tolerances
    TARGET_NONE = 4999, // a person's own target above it means no target
    TARGET_LINE_IDS = 1220,
};

// Colour codes of the comparison.
enum { TARGET_OVER_COLOR = 12, TARGET_UNDER_COLOR = 10 };
// A person's period target (person_tally_rec's period_target) that is a
// real 0, told apart from 0, which means none: the year-to-date target of a
// person hired after the window or gone before it.
enum { PERIOD_TARGET_ZERO = -1 };

// The target table in use: the working table in call schedules (made on
// first use when make is set), the table of the side boxes' service in
// block schedules; null when none applies.
int16_t *target_table_in_use(int make);
// The record whose target table is in use: in block schedules the side
// boxes' shift (with master, a combined service for its lines); null in call
// and shift schedules, whose one table is the document's.
service_rec *target_table_owner(int master);
// Computes the target and comparison for the current page's period (the
// tally page's in the all-staff view): 1 when a target applies (result
// filled, *colour 12 over, 10 under, 0 on target), 0 when none. Uses and
// fills the person's cache.
int person_target(staff_rec *p, int *colour, target_result_rec *result);
// The same over a temporary period (days from window_start, day numbers)
// with the person's Target rule for the line in force. Returns as
// person_target; the page and the lines are as before afterwards.
int person_target_for(staff_rec *p, int *colour, target_result_rec *result, int line, int days,
                      int window_len, int window_start);
// Appends to text (of size bytes) the comparison: "\rOn Target of ..." or
// "\r2 shifts OVER target of 10 shifts." with " ± tolerance" when asked.
// Returns the text's length.
int target_tip_text(char *text, int size, const target_result_rec *r, int with_tolerance);
// Counts per line id (counts: TARGET_LINE_IDS entries) how often the lines
// of a Target rule's condition are named: each listed line adds 1; a
// condition with an empty text counts every line once and takes 1 off each
// listed line. Returns the number of lines counted.
int count_line_uses(const cond_node *c, int16_t *counts);
// Forgets every person's cached comparison.
void clear_target_cache();
// Swaps the two halves (shifts and hours) of every service's and line's
// table and of the working table.
void swap_target_halves();

// Page-set tables: store the working table into a set's slot (freed when
// the working table's first staff type id is 0), load a set's table into
// the working table (zeros when it has none). Return 1.
int store_page_targets(int set);
int load_page_targets(int old_set, int new_set);
// Whether any target or tolerance up to the first empty id is non-zero.
int target_table_used(const int16_t *t);
// A grid list reads the selected row through this: its argument.
int identity(int value);
