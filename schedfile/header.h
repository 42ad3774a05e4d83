// The schedule file header: the schedule-wide values its tag lines carry,
// the table of header tags in the writer's order, and the values computed
// while a file is written (DWEB, GMTO and the TZL letters, NCOK, the RSIN
// block, view-configuration groups, the undo section filter).
//
// Values that another module keeps (the calendar's year and academic start,
// the settings block's tally options, the object store's counters) are
// reached where that module keeps them; `sch_hdr` (model/sched_header.h)
// holds the rest: the document settings that only the schedule file carries
// so far (Kavri options, online-view options, messaging options), under the
// names of their tags where they have no other name. `reset_header_values`
// gives them the values a fresh document starts with.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "model/sched_header.h"
#include "schedfile/tags.h"

// ---- The kind of schedule and the days it fills (DWEB) ----

// DWEB's kinds beyond the page types 2 (call) and 3 (shift).
enum { DWEB_BLOCK = 1, DWEB_CALL_LARGE = 113, DWEB_SHIFT_LARGE = 114, DWEB_WEB_VIEW = 115 };

// The usage counters of one save: per slot (0 call, 1 shift, 2 clinic) the
// first and last day index used (DAY_LAST_INDEX + 1 and 0 when none), the
// summed spans of the rows, and per page type whether today is filled.
struct dweb_usage_rec {
    int first[3], last[3];
    long spans;
    uint8_t today_filled[PAGE_CLINIC + 1];
};
extern dweb_usage_rec dweb_usage;

// The filled cells of one page kind over the window (the window days up to
// today, 0 every day), moving the usage counters; *rows_out gets the
// number of rows the views' row list gives the kind. Clinic pages of a
// block schedule count the persons' AM and PM clinic days instead.
int count_page_usage(int page_type, int *rows_out, int window);
// The filled cells of one page kind over every day in the schedule in memory,
// moving no counter of the file being written.
int count_used_days(int page_type);
// The DWEB kind from the call and shift pages' cells and rows and the
// number of persons (today's use from dweb_usage); *winner gets the page
// type that had more use, whose rival a call and shift schedule drops.
int dweb_kind(int call_cells, int call_rows, int shift_cells, int shift_rows, int persons, int *winner);

// Gives sch_hdr the values of a fresh document (a new schedule or the
// start of a read) and releases its heap texts.
void reset_header_values();

// The calendar years of the YEAR line as the reader keeps them: a missing
// first year, or in a block schedule one other than the schedule's year,
// becomes the schedule's year; a one-year range before it moves to it; at
// most three years. The writer writes the range in this form too, so that
// reading a file and writing it again gives the same line.
void year_range_as_read(int year, int block_sched, int *first, int *last);

// The header table in the writer's order, and its length.
extern const tag_row header_tags[];
extern const int header_tag_count;
// The data-part table (after NUID, DELN and SORT), up to QDPW.
extern const tag_row data_tags[];
extern const int data_tag_count;

// Writes the header lines in their order to sch_fp.
void write_header();

// ---- Values computed while saving ----

// One view-configuration group into buffer (size bytes, appended): trailing
// zero values are dropped except the first keep ones; nothing when none is
// left; else " name{v1 v2 ...}".
void write_config_group(char *buffer, int size, const char *name, const int32_t *values, int count, int keep);

// NCOK: among the first 100 names, the characters other than A-Z are more
// than twice as many as the capitals.
int names_mixed_case(const char *const *names, int n);

// The TZL letters' line tag: "TZLO" or "TZLA" for the zone found.
// zone_index is the zone table's entry (-1 when none was found).
const char *tzl_tag(int zone_index);
// The zone table entry whose code equals the letters (after the capitals
// rule: cut to the first letter when the second is "T" or they begin "HI"),
// or -1.
int zone_by_letters(const char *letters);
// The zone table: name, code, daylight saving, hours west of Eastern.
struct zone_info {
    const char *name;
    const char *code;
    int dst;
    int west_of_eastern;
};
extern const zone_info zone_table[8];

// The RSIN settings block: packs (write) or unpacks (read) the 36 groups
// between a settings block image and the 160-byte block.
void rsin_pack(const uint8_t *settings_image, int settings_size, uint8_t *block);
void rsin_unpack(const uint8_t *block, uint8_t *settings_image, int settings_size);

// Copies one group of the RSIN block (values 32-bit settings as 16-bit
// block values, then bytes plain) in the direction of the current call.
void pack_settings_group(uint8_t *settings, uint8_t *block, int values, int bytes);
