// What the reader's files share: the state of one load, the value parsers
// and the table walker.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "schedfile/tags.h"

// Where the reader stands.
enum read_section_code {
    RS_HEADER = -1,
    RS_DATA = -2,
    // 0 to 11: a record section of that obj_kind
};

// The state of one call of load_schedule.
struct read_state {
    int section;          // read_section_code or an obj_kind
    obj_rec *cur;         // the record the lines apply to, or null
    page_rec *cur_page;   // in the page section: the page lines apply to
    int id_offset;        // added to ids of the section (10000: xcov of a block schedule)
    int abbr_width;       // 19 in the site section, else 9
    int topg;             // the page to make current
    int stop;             // reading stops
    int scrambled;        // the file held NAMe lines
    int saw_siid;         // the data part held SIID
    int had_pages_before; // 1 block document open before, 0 call, -1 none
    int zaps;             // a ZAPS replacement took place
    int doc_chain;        // the document-note chain PNOT lines go to (PNMY: 1)
    int nofi_seen;        // a NOFI line was kept
    int oled_held;        // an online edit was held back (change tracking)
    int oled_resumed;     // reading went on after the held edit
    char held_oled[1601]; // that edit
    int take_templates;   // reading a snapshot back: the record has no template of its own
};
extern read_state rd;

// The parse buffer of the current line.
extern int32_t rd_nums[];

// Number of values parsed from value into rd_nums (at most PARSE_MAX).
int rd_parse(const char *value);
// The leading number of value, 0 when it has none.
int rd_int(const char *value);

// Copies text into a fixed field of size bytes (cut, terminated).
void rd_text(char *dst, int size, const char *text);

// Reads a line's value into the fields of a table row for base: numbers
// (bounded by each field's count), texts (heap texts through str_set),
// packed or plain view flags, id lists, "TAG=1" options and day rows.
// Returns 1 when the row was one of these forms, 0 for a custom row.
int rd_table_value(void *base, const tag_row *row, const char *value);
// Finds the tag among rows and reads it (custom rows excepted). 1 when read.
int rd_table_line(void *base, const tag_row *rows, int n, const char *tag, const char *value);

// Reads the coded row announced by value into dst (cap entries, cleared
// first except for a changes row, which is applied over what dst holds).
// Returns 1, 0 for a line that announces no row.
int rd_row_into(int16_t *dst, int cap, const char *value);
// The same into a day array, made (with element 0 = owner) when *arr is null;
// "count len" alone (two numbers or fewer) gives an empty array.
int rd_day_array(day_array_rec **arr, int owner, const char *value);
// Whether the row line sets every value of a day array (a coded row that is
// not a changes row).
int rd_row_is_whole(const char *value);
// A per-day array of DAY_ARRAY_LEN values from the block heap.
int rd_far_row(int16_t **arr, const char *value);
// View flags (VSET and the like): plain or packed; at most n stored.
void rd_view_flags(uint8_t *dst, int n, const char *value);

// Request lines (SRDY, HOLI): count lines that follow, read whole.
void read_request_lines(request_block_rec *q, int count);
// A note line of a record's day (PNOT).
void read_note_line(obj_rec *r, const char *value);

// The header and data-part lines; 1 when the tag was known.
int read_header_line(const char *tag, const char *value);
int read_data_line(const char *tag, const char *value);
// A line of a record section; 1 when known.
int read_section_line(const char *tag, const char *value);
// A SECT line's name: the section it opens (RS_DATA, a kind, RS_HEADER).
int section_of_name(const char *name);
// The line that starts a section: resets the current record.
void begin_section(int section);

// Forgets the rows of a person's template whose TPLL line never came.
void drop_pending_template();

// The work after reading (after_load.cpp); pass 2 is the second pass of
// change tracking.
void after_load(int pass);
