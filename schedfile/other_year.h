// Another academic year beside the open one.
//
// A schedule file holds one year. For an operation that runs across the
// year's end the program reads a neighbouring year's file into a second set
// of the twelve object lists, matches its records to the open year's (by
// unique id, name and id), can merge the two years' day values into
// two-year arrays on the open year's records and take them apart again, and
// writes the other year's changes into that year's working copy (its
// check-out download or its backup copy), never into its own file: saving
// all years copies a working copy over the year's file only after a quick
// comparison accepted it as this schedule's.
//
// Outside these operations the live lists are always the open year's. The
// open year is kept in its own working copy before another year is read;
// when that copy cannot be written, nothing is read.
#pragma once

#include <cstdint>

struct obj_rec;

// ---- The year-file table: other years' files known in this run ----

enum { YEAR_FILES_MAX = 5 };

extern unsigned char n_yrfiles; // one more than the number of entries (1: empty)
extern char *yrfile_name[YEAR_FILES_MAX + 1];
extern int yrfile_year[YEAR_FILES_MAX + 1];
extern uint8_t yrfile_checked_out[YEAR_FILES_MAX + 1];
extern char *yrfile_chko[YEAR_FILES_MAX + 1];
extern uint8_t yrfile_changed[YEAR_FILES_MAX + 1];

// Entry number 1 to n_yrfiles - 1 of the year, else 0.
int find_year_file(int year);
// The entry's check-out mark; 0 when the year is not listed.
int year_file_flag(int year);
// Lists a year (path, check-out string or null) and ORs mark into its
// change marks. Returns 1; 0 when the year is not listed and the table is
// full (the year then must not be worked on: its changes would have no
// place to go).
int add_year_file(int year, const char *path, const char *chko, int mark);
// Releases the check-out strings and clears the marks; with all also the
// paths and years (the table is then empty).
void clear_year_files(int all);
// The year's working copy: its check-out download when it was checked
// out, else its backup copy.
const char *year_working_copy(int year);

// ---- The other year ----

extern unsigned char other_loaded; // another year's lists are held
extern char *other_year_file;      // the path the other year was read from
extern int other_year;
extern int other_changes;           // other-year values a merge changed (counted by unmerge_years)
extern int year_match_pct;          // the last match percentage
extern unsigned char year_distance; // |open year - year asked for| (set by the year-advance code)
extern unsigned char nyr;           // 1: the year asked for is later than the open year
extern int other_jan1_index;        // day index of 1 January of the other year in its own arrays
extern int seam_index;              // merged index from which the later year's values stand
extern int later_start;             // index of the later year's arrays taken at the seam
extern int merge_shift;             // days the open year's indexes move in the merged arrays
extern unsigned char year_edge_probe;
extern int setup_year;

// The matched record of the other year (of the open year while the
// other's lists are live), or null; and the match score of a person.
obj_rec *year_match(const obj_rec *r);
int year_match_score(const obj_rec *r);
// The head of the held other year's list of a kind (null when none is held).
obj_rec *other_year_list(int kind);

// Saves the live list heads into save (twelve entries, may be null) and
// installs restore (null: empty lists).
void swap_obj_lists(obj_rec **save, obj_rec *const *restore);

// 0 to 3: one point each for equal unique ids, names and ids.
int match_score(const obj_rec *a, const obj_rec *b);
// With the other year's lists live: 1 and the record in found_obj when a
// record of the kind matches the open-year record loosely.
int loose_year_match(int kind, const obj_rec *record, int id);
// Matches the two years' records; 1 when year_match_pct reaches the threshold.
int match_other_year();
// Reads the file into the other set. 1 when read.
int load_other_year(const char *path);
// Reads and matches a candidate for the year (negative: any year but the
// open one); with keep the other year stays held. 1 on success.
int try_other_year_file(const char *path, obj_rec *record, int kind, int year, int keep);
// Finds the year's file among path and the recent files (count of them)
// and the year links. 12 on success (with keep the second match: 1 or 0).
int open_other_year(int year, obj_rec *record, int kind, int keep, const char *path, int count);
// bit 1: set the open year up again first; bit 0: save the other year's
// changes to its working copy. Returns 0.
int unload_other_year(int flags);
// Writes the held other year to its working copy. 1 when written.
int save_other_year(const char *path);
// Whether a range of day indexes runs past the open year's end (1, also
// when it runs past both ends: the later year is the one loaded), before
// its start (-1) or neither (0): the ranges for which load_year_for_range
// loads a neighbouring year.
int range_past_year(int first, int last);
// Loads the neighbouring year when the range runs past either end of the
// open year; clamps the range when it cannot. Non-zero when loaded.
int load_year_for_range(int *first, int *last);
// Merges the other year's day values into two-year arrays of the open
// year's persons and lines. Returns 0.
int dblyr(obj_rec *record);
int year_seam_offset();
// Takes the merge apart, writing both halves back (one line only when given). Returns 0.
int unmerge_years(obj_rec *line);
// Makes another year's file the open document. Returns 0.
int switch_year_file(int year, int page, int first, int end, int redraw, int period);
// 1 when the file at path belongs to the open schedule (its record heads
// match well enough); a threshold above 20 replaces the built-in one and
// makes a mismatch tell the user.
int QFCmp(const char *path, int year, int threshold);

// The close question's part for the other years (see save.h).
// Records the open year in the table when other years are open; returns
// the other years' change marks, with every held year put away first.
int note_open_years();
// Asks to save the years started in this run that have no file yet;
// `cancelled` on a Cancel. Returns 1 when the last answer was yes.
int ask_new_years();
// Brings every other open year's file up to date from its working copy;
// the answer of the last test or copy (1 with no other year).
int save_other_years();

// The number of merged day slots (2330 while two years are merged).
enum { MERGED_DAYS = 2334 };
