// The schedule file's tag lines: the one stream of the file being written or
// read, the line kinds every section shares, and the tag tables that the
// writer and the reader both walk (one table, two loops).
//
// A tag line is a 4-character tag (short tags padded with blanks), "=" in
// column 5 and the value up to LF; there is no CR. A table row names a tag,
// the form its value is written in, the fields the value is made of, and the
// condition under which the line is written. Fields are found either at an
// absolute address (schedule-wide settings) or at an offset into a record, so
// the same row serves the header and every record of a section.
//
// Texts never carry byte 255: the reader ends a line there, so a name holding
// it would cut its line and the rest could read as a tag. The writer puts "y"
// in its place (255 is "ÿ" in the Windows code page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

// The stream of the schedule file being written or read; one schedule-file
// operation runs at a time.
extern FILE *sch_fp;
// Write errors of the save in progress (short writes, stream errors).
extern int sch_write_errors;

// ---- Table rows ----

// How one field is held.
enum tag_kind : uint8_t {
    TK_I32,  // int32_t
    TK_U8,   // uint8_t (written unsigned)
    TK_I8,   // int8_t (written signed)
    TK_I16,  // int16_t
    TK_U16,  // uint16_t
    TK_F64,  // double, written "%g"
    TK_F32,  // float, written "%g"
    TK_TEXT, // char[size], zero-terminated
    TK_STR,  // char *, null for empty
};

// One field of a tag's value: count elements of one kind at a place.
struct tag_field {
    uint8_t kind;
    uint16_t count; // elements (1 for a single value; the text's size for TK_TEXT)
    uintptr_t at;   // absolute address (base == null) or offset into the base record
};

// The form of a tag line's value.
enum tag_form : uint8_t {
    TF_NUMS,       // the fields' values joined by single blanks: "%d %d %d"
    TF_NUMS_BLANK, // every value followed by a blank ("PTS =1 2 3 ")
    TF_TEXT,       // one text field: "%s"
    TF_IDS,        // an id list ended by 0 (int16 ids); nothing when the first is 0
    TF_BYTES,      // a byte list of the field's elements
    TF_FLAGS,      // view-flag bytes: cut after the last non-zero, packed above 9
    TF_ROW,        // a day row of the field's elements (int16)
    TF_ONE,        // "TAG=1" for an option that is set (whatever its value)
    TF_CUSTOM,     // written by the row's own routine
};

// When the line is written (besides the gates).
enum tag_when : uint8_t {
    TW_ALWAYS,
    TW_SET,    // the first value is not 0 (a text: not empty)
    TW_ANY,    // some value is not 0
    TW_NOT,    // the first value differs from arg
    TW_GE0,    // the first value is 0 or more
    TW_NEG,    // the first value is below 0
    TW_IS_ZERO // the first value is 0 (lines that record an option that is off)
};

// Gates tested against the save in progress (sch_gates).
enum tag_gate : uint16_t {
    TG_BLOCK = 1,       // block schedules only
    TG_CALL = 2,        // call and shift schedules only
    TG_NO_EXTRACT = 4,  // not in a single-page extract
    TG_FULL = 8,        // not in a changes-only save
    TG_NO_UNDO = 16,    // not in an undo snapshot
    TG_PAGE_TYPE_1 = 32 // (pages) block pages only
};

struct tag_row;
// Extra condition of a row (1 write, 0 skip) and custom writer.
typedef int (*tag_test_fn)(const void *base, const tag_row *row);
typedef void (*tag_put_fn)(const void *base, const tag_row *row);

enum { TAG_MAX_FIELDS = 9 };

struct tag_row {
    const char *tag; // exactly 4 characters
    uint8_t form;
    uint8_t when;
    int32_t arg; // TW_NOT's default value
    uint16_t gates;
    uint8_t nfields;
    tag_field f[TAG_MAX_FIELDS];
    tag_test_fn test; // null: no extra condition
    tag_put_fn put;   // TF_CUSTOM only
};

// Field builders for table rows: G for a global, R for a record member.
#define TAG_G(kind, var)                                                                                     \
    tag_field {                                                                                              \
        (uint8_t)(kind), 1, (uintptr_t) & (var)                                                              \
    }
#define TAG_GA(kind, var, n)                                                                                 \
    tag_field {                                                                                              \
        (uint8_t)(kind), (uint16_t)(n), (uintptr_t) & (var)                                                  \
    }
#define TAG_GT(var)                                                                                          \
    tag_field {                                                                                              \
        TK_TEXT, (uint16_t)sizeof(var), (uintptr_t) & (var)                                                  \
    }
#define TAG_R(kind, type, member)                                                                            \
    tag_field {                                                                                              \
        (uint8_t)(kind), 1, offsetof(type, member)                                                           \
    }
#define TAG_RA(kind, type, member, n)                                                                        \
    tag_field {                                                                                              \
        (uint8_t)(kind), (uint16_t)(n), offsetof(type, member)                                               \
    }
#define TAG_RT(type, member)                                                                                 \
    tag_field {                                                                                              \
        TK_TEXT, (uint16_t)sizeof(((type *)0)->member), offsetof(type, member)                               \
    }

// The gates of the save in progress (TG_* bits that hold; a row is written
// only when all its gates hold).
extern uint16_t sch_gates;

// Value of element i of a field (numbers; texts give their first byte).
int32_t tag_field_int(const void *base, const tag_field *f, int i);
// The text of a text field, "" when empty.
const char *tag_field_text(const void *base, const tag_field *f);
// Address of a field in base (or absolute).
void *tag_field_addr(const void *base, const tag_field *f);

// Whether a row's line is to be written for base now.
int tag_row_due(const void *base, const tag_row *row);
// Writes one row's line for base when it is due. Returns 1 when written.
int write_tag_row(const void *base, const tag_row *row);
// Writes every row of a table in order for base.
void write_tag_table(const void *base, const tag_row *rows, int n);

// The cache lines of a record kind that writing a record of it reads: a
// large schedule's records lie far apart in memory and each is read at a few
// dozen places, so while one record is written the next one's lines are
// asked for ahead (a hint: nothing depends on it).
struct record_span {
    uint32_t at, size;
};
enum { RECORD_SPANS_MAX = 64 };
struct record_reads {
    int n;
    record_span span[RECORD_SPANS_MAX]; // in order, apart by more than a line
};
// Gathers the lines of the table's record fields (of a record of
// record_size bytes) and of the extra spans (what custom writers read).
void collect_record_reads(record_reads *out, size_t record_size, const tag_row *rows, int nrows,
                          const record_span *extra, int nextra);
// Asks for the lines of the record at base (null: nothing).
void prefetch_record_reads(const void *base, const record_reads *lines);
// Asks for the lines of size bytes at p.
void prefetch_bytes(const void *p, size_t size);
// The row of a table for a tag (4 characters), or null: the reader's lookup.
const tag_row *find_tag_row(const tag_row *rows, int n, const char *tag);
// Reads a line's value (after "=") back into the row's fields for base:
// numbers left to right (a missing number keeps its field), texts cut to
// their field. Packed view flags, rows and custom rows are the reader's own.
// Returns the number of values stored.
int read_tag_value(void *base, const tag_row *row, const char *value);
// Stores v as element i of a numeric field, converted to the field's kind
// (kept within int32 first, so any value a file holds is safe).
void tag_store_number(void *base, const tag_field *f, int i, double v);

// ---- Line kinds ----

// printf-like output of a whole tag line (or any text) to sch_fp.
void sch_printf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The memory the schedule being written gathers in (sch_buffer_begin): its
// bytes, how many there are, the room for them, the stream they go to.
struct sch_out_rec {
    char *buf;
    size_t len, cap;
    FILE *fp;
};
extern sch_out_rec sch_out;
enum { SCH_OUT_FLUSH_AT = 1 << 20 }; // bytes gathered before they go out
// sch_write for bytes that do not simply join the gathered ones.
void sch_write_other(const void *data, size_t n);
// Writes raw bytes (binary blocks) to sch_fp. Called for every few bytes of
// a file: the common case is made here, in line.
inline void sch_write(const void *data, size_t n) {
    if (n && sch_out.fp && sch_out.fp == sch_fp && n <= sch_out.cap - sch_out.len &&
        sch_out.len + n < SCH_OUT_FLUSH_AT) {
        memcpy(sch_out.buf + sch_out.len, data, n);
        sch_out.len += n;
        return;
    }
    sch_write_other(data, n);
}
// A number as "%d" would write it.
void sch_put_int(int32_t v);
// The same text into out (room for 11 characters); returns its length.
int format_int(char *out, int32_t v);
// "TAG=" (the tag as it stands, blanks and all).
void sch_put_tag(const char *tag);
// "TAG=%d" LF.
void write_int_line(const char *tag, int32_t v);
// Gathers what is written to fp (as sch_fp) in memory from here on, and
// sends it in large writes; sch_buffer_end sends the rest and stops. Write
// errors are counted in sch_write_errors.
void sch_buffer_begin(FILE *fp);
void sch_buffer_end();
// Writes a text value up to its first LF, with byte 255 replaced.
void sch_put_text(const char *text);
// "TAG=" + text + LF.
void write_text_line(const char *tag, const char *text);

// "%s=" with the n values, each "%d", a blank between and LF after the last.
void write_int_list(const char *tag, const int32_t *values, int n);
// An id list (16-bit ids ended by 0, at most max): nothing when the first id
// is 0, else the ids as an int list.
void write_id_list(const char *tag, const int16_t *ids, int max);
// The n bytes as an int list.
void write_byte_list(const char *tag, const uint8_t *bytes, int n);
// View-flag bytes: cut after the last non-zero byte (nothing when all are 0)
// and written packed when more than 9 remain: "%s=%d" LF with the count, then
// ceil(count / 8) bytes of eight flags from bit 0, then LF.
void write_flag_list(const char *tag, const uint8_t *bytes, int n);
// Numbered texts "%s=%d %s" for each of groups x 8 texts that is set and, with
// a base table, differs from its base text.
void write_text_table(char *const *texts, char *const *base_texts, int groups, const char *tag);
// The same for view configurations (CFPG), whose texts may run over several
// lines: each line break is written as a backslash at the end of the line.
void write_config_table(char *const *texts, char *const *base_texts, int groups, const char *tag);
// Title lines "%s=%d %d \"%s\"" of a table of groups x 48 texts (tags CTIT,
// ATIT, ATI2, ATI3 for groups 0 to 3); with a base table only changed texts.
void write_title_table(char *const *texts, char *const *base_texts, int groups);
