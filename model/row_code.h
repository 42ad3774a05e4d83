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

// The same, for a row that stays where it is between codings (a record's day
// array): the code of a row that takes the full walk is kept beside a copy
// of its values, and given back while the values at that place are the same
// (compared in full, so a row changed in place or a new row at a freed row's
// address is coded afresh). Kept codes take a few bytes more than their
// rows; past a bound no more are kept.
int encode_day_row_kept(const int16_t *values, int n, row_code_rec *hdr, uint8_t *code,
                        uint16_t *checkpoints);
// Begins a pass over the rows (a save or a snapshot): the codes that no
// look-up of the last pass used are dropped.
void begin_row_code_pass();
// Drops the kept codes (when the document is cleared).
void forget_kept_row_codes();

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
