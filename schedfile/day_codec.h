// The day-row codec's rows in the schedule file: the row lines the writer
// writes and the reader decodes. The codec itself, the coded forms and their
// encoder and decoder, is model/row_code.h.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/row_code.h"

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
