// The day-row codec: rows of 16-bit values (day arrays, block starts, target
// tables, time tables) turned into a compact coded form and back.
//
// A row of n values is coded over positions 0 to n+1 (count = n + 2); the two
// positions past the nominal end are coded as 0. Three forms:
//   width  0  plain ascending series: first, first+1, ... at positions 1 to
//             len-1 (len = last non-zero position + 1); no bytes follow;
//   width 1/2 raw bytes or 16-bit little-endian values at positions 0..len-1;
//   width -1  run-length code: entries "value code, run-length code", and
//             period blocks 252, p, t (16-bit), p value bytes.
// A value code is floor(v / 250) bytes of 250 and one byte v mod 250 for v in
// 0..750, else 251 and the value as int16 LE; a run-length code is written the
// same way without the upper bound.
//
// The encoder works in fixed buffers and never fails; the decoder never writes
// outside the destination it is given, whatever the header or the code bytes
// say, and reports what it had to drop.
#pragma once

#include <cstdint>
#include <cstdio>

// The header of a coded row, in the order the row line carries it.
struct row_code_rec {
    int32_t count; // positions the row covers (n + 2)
    int32_t len;   // plain/raw: values kept; run-length: code bytes
    int32_t width; // 0 plain, 1 raw bytes, 2 raw 16-bit, -1 run-length
    int32_t first; // plain: value at position 1; binary: -7 with a checkpoint table, else 0
    int32_t bytes; // code bytes that follow (0 for plain); on a -7 line the table's size
};

enum {
    ROW_CODE_MAX = 2334,       // code buffer size: a raw 16-bit row of 1167 values
    ROW_RLE_CAP = 2330,        // run-length coding stops at this many code bytes
    ROW_CHECKPOINT_WORDS = 63, // checkpoint table: word 0 in use, 1-2 zero, 30 pairs
    ROW_MAX_COUNT = 1167,      // the longest row (1165 day values) as coded
    ROW_PERIOD_MAX = 15,       // longest period of a period block
};

// Codes positions 0..n+1 of values (values[0..n-1]; the two positions after
// them are coded as 0). Fills hdr, the chosen form's bytes into code (at least
// ROW_CODE_MAX bytes) and the checkpoint table into checkpoints (at least
// ROW_CHECKPOINT_WORDS words; null uses a scratch table). Returns len, or 0
// (with hdr zeroed) for no values or n <= 0. n above 1165 is cut to 1165.
int encode_day_row(const int16_t *values, int n, row_code_rec *hdr, uint8_t *code, uint16_t *checkpoints);

// Looks for a period block starting at position start among values[0..n-1]:
// returns its size in bytes (period + 4) and fills block (at least 19 bytes),
// or 0 when there is none.
int find_row_period(const int16_t *values, int n, int start, uint8_t *block);

// What decode_row_code had to drop: kind 0 nothing, 1 values of a period
// block beyond the row, 2 values of a run beyond the row, 3 damaged code
// (cut entry, bad period, unknown width); pos is the first dropped position.
struct row_decode_report {
    int kind;
    int pos;
};

// Decodes one coded row from code_len code bytes into out[0..cap-1]. Values
// whose position lies at or beyond min(count, cap) are dropped; positions not
// decoded up to that bound are set to 0. Returns the number of positions set
// (min(count, cap), at least 0). report (when given) says what was dropped.
int decode_row_code(const row_code_rec *hdr, const uint8_t *code, int code_len, int16_t *out, int cap,
                    row_decode_report *report);

// ---- Rows in the schedule file ----

// What the writer of the save in progress tells the row writer; set for the
// duration of one save (or one call, for base and prefix).
struct row_write_ctx {
    FILE *fp;            // the stream being written (sch_fp)
    int years;           // academic years loaded (1 to 3)
    int block_sched;     // 1 block schedule, 0 call and shift schedule
    int undo_snapshot;   // an undo snapshot is being written
    const int16_t *base; // changes-only save: the row as at the last full save, else null
    const char *prefix;  // replaces the checkpoint announcement (GTSE), else null
    int write_errors;    // short writes counted for the save
};
extern row_write_ctx row_ctx;

// Writes one row line for a 4-character tag, with its code bytes, to
// row_ctx.fp. flags: low byte the owning record's mark (consulted only while an
// undo snapshot is written), ROW_SKIP_ZERO writes nothing when every value is 0.
enum { ROW_SKIP_ZERO = 256 };
void write_day_row(const int16_t *values, int n, const char *tag, int flags);

// Decodes the row whose line was just read (hdr parsed from it).
//   mode 0: into *holder, an array of cap entries;
//   mode 1: releases *holder and allocates a new array of count + 4 entries
//           (count 401..1164 first raised to 1165; count capped at
//           ROW_MAX_COUNT), cap is ignored;
//   mode 2: the code bytes come from source (undo steps) instead of the file.
// Modes 0 and 1 read the code bytes (and a checkpoint table announced by -7)
// from fp. Returns the number of positions set (mode 1: the row's count,
// capped, not the raised array size); -1 when mode 1 could not allocate. Overlong or damaged rows are logged
// once per load ("PROBa!" inside a period block, "PROBb!" inside a run) and counted in row_decode_problems.
int decode_day_row(int16_t **holder, const row_code_rec *hdr, int mode, const uint8_t *source, int cap,
                   FILE *fp);

// Rows the decoder found damaged or overlong since the last reset; the reader
// resets it at the start of a load and turns it into its problems flag.
extern int row_decode_problems;
void reset_row_decode_problems();
