// Rows of the current page: the row walk behind every row number.
//
// Column 0 of the grid is the row-heading column and row 0 the heading row;
// the other rows are records: persons, services, lines or clinics, by page
// and view. select_row walks the row-heading kind's list from its head on
// every call and counts the records that show; the walk also counts the
// rows (a row number past the last), collects the painters' row array and
// finds a record's row for row_of_obj.
#pragma once

#include "model/records.h"

enum {
    ROW_LIMIT = 800,     // counted rows and collected records
    SUBROW_LIMIT = 1000, // sub-rows of one record
    ROW_COUNT_ONLY = 9999,
};

extern unsigned char cur_row_is_sub;    // the selected row is a member line under its service
extern int cur_subrow;                  // the selected sub-row's place under its record, from 0
extern obj_rec *fixed_row_obj;          // set by the views: select_row answers with this record
extern obj_rec **row_collect;           // while set: the walk appends each counted row's record
extern int row_collect_count;           //   (at most ROW_LIMIT, null-ended)
extern int row_search_id;               // while nonzero: the walk stops at the record with this id
extern int row_search_found;            //   and leaves its row here
extern int visible_row_count;           // rows counted by the last walk, for the painters
extern int32_t subrow_retypes;          // raised when selecting a member line changes its timing kind
// While set, a walk that only counts the rows calls it for every counted
// row with its number and record (the clinic page's row headings use it).
extern void (*row_count_hook)(int row, obj_rec *record);
extern unsigned char clinic_half;       // the half-day the clinic layer shows: 0 AM, 1 PM, 2 evening
// The staff-type filter of a very large call schedule's staff views: a
// staff type id (0 none) and the further types picked with it (0-ended).
// It holds only while a box that sets it shows (row_type_filter_shown).
extern int staff_type_filter;
extern int staff_type_picks[12];
// Whether the Content box is open, or the General setup shows its staff or
// staff-type tab; set by the shell at start (null: the filter never holds).
extern int (*row_type_filter_shown)();

// Row modes of call schedules that views of the panels switch on: TELC
// takes each service's own sub-rows (its member lines) wherever it shows;
// ONES shows every person, and a service as its lines when its VONS option
// is set, else as itself while its member count is 0 or more; MIOE only
// the persons and services of row_mode_site.
enum { ROW_MODE_NONE = 0, ROW_MODE_TELC = 1, ROW_MODE_ONES = 2, ROW_MODE_MIOE = 3 };
extern unsigned char row_mode;
extern int row_mode_site;

// Selects row n of the current page and returns its day array; n 0
// selects the page itself; a row past the last only counts the rows.
day_array_rec *select_row(int n);
// The day array of row n (the clinic layer: the half shown).
day_array_rec *row_day_array(int n);
// A block page row's cross-cover day array, null when the person has none.
// With blocks set on multi-day columns the per-block array is wanted, which
// is not a day array: the answer is then null and *block_svc points at it.
day_array_rec *row_xcov_days(int n, int blocks, int16_t **block_svc);
// Whether a record shows as a row (the row filter); cache holds a looked-up
// staff type between calls (-1: none looked up yet).
int row_passes_filter(obj_rec *r, int *cache);
// Whether a staff type is the filter's type or one of its picks (1 with no
// filter set).
int staff_type_picked(int type);
// The current page shows each service's member lines as rows.
int page_shows_lines();
// Numbers the shown records' row fields; returns whether anything changed.
int number_rows(int flags);
enum { NR_REPAINT = 1, NR_CLEAR_BELOW = 4, NR_RELAYOUT = 8 };
// The member lines a service owns, as the file's LINS counts them: its
// nlines, plus one in call schedules, and in block schedules plus one for a
// shift service (call type -1); an away service (nlines negative) owns
// none. block_sched is the document kind to count for (acad_sched, or the
// kind a save was started with).
int svc_line_slots_in(const service_rec *s, int block_sched);
int svc_line_slots(const service_rec *s);
// The slot rows an away service takes on a call or shift page: its slot
// count while it is shown on the schedule (1 when it is condensed), 0 for
// any other service, when it is not shown, and on one person's page.
int away_slot_rows(const service_rec *s);
// Sets a service's nlines so that it owns n member lines; n below the one
// line its kind always owns leaves nlines 0. Away services are left alone.
void set_svc_line_slots(service_rec *s, int n);
// Gives each member line of a service its place in the service's condensed
// group in its condense byte: 1 the first line, 2 and up the others, 0 for
// every line of a service that is not condensed (or is an away service).
// The availability checks and the row lists read the byte, so whatever
// condenses a service or changes its lines numbers them again.
void number_condensed_lines(service_rec *s);
// The same for every service; a line of no service gets 0.
void number_all_condensed_lines();
// Appends a line to a service's member lines (the line's parent becomes the
// service), giving the service one more slot when every slot is taken.
// Returns 1, or 0 for an away service or a full member list.
int add_member_line(service_rec *s, service_rec *line);
// Fills rows (room for max + 1) with the member lines of the call services
// (page type 2: call type above 0) or the shift services (3: call type -1),
// in service-list and member order, null-ended; returns their number.
int page_kind_lines(obj_rec **rows, int max, int page_type);
// Inserts n copies of a line after it in its service and in the line list.
int dup_line(service_rec *line, int n, int redraw);
// Sets scratch to null in every record (unless keep is set).
void clear_obj_scratch_ptrs(int keep);
// Sets mark to v in every record of every kind.
void set_all_marks(int v);
// In the all-staff view on a block page with multi-day columns, with
// follow_cursor set: makes the block page of the cursor row's person's staff
// type current, when it exists and has been tallied; otherwise makes page
// current (nothing when null). Returns the page current before.
page_rec *switch_skill_page(page_rec *page, int follow_cursor);

// The value being marked on a day index while related rows are found (0 none).
extern int related_value, related_index;
// The first and last rows of the page whose line has a Coverage rule or
// holds the marked value on the marked day (rows past ROW_LIMIT are not
// looked at); with repaint set the band from col1 to col2 is repainted.
// Returns whether any row is related.
int related_rows_span(int col1, int col2, int repaint, int span[2]);
// Marks the value on the cursor day, finds the related rows and repaints them.
int repaint_related_rows(int col1, int col2, int value);
