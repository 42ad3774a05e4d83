// The schedule file reader: load_schedule reads the stream sch_fp, line by
// line, into the object store and the schedule-wide settings.
//
// The file has no magic number and no version: any line whose fifth
// character is not "=" is passed over, tags are taken in any order and
// unknown ones ignored, so an empty or foreign file reads as an empty
// schedule (tag_line_count tells the caller). Every value taken from the
// file is bounded by the field it goes into: counts and slots beyond a
// field's room are dropped, texts are cut, binary blocks are read by the
// count they announce and skipped past what can be held. Damage that
// loses data sets load_problems; the user is told once after reading.
//
// The header and record tables are the writer's (schedfile/header.h,
// schedfile/sections.h): the reader walks the same rows for plain lines and
// has its own rule only for lines the writer writes with a routine of its own
// and for tags that older files or the web service put in.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/load_mode.h"

// ---- Reading modes, set by the caller and left as they were ----

// load_mode (model/load_mode.h): the mode of a read into the open document.
// While a requests packet's body is read ('o'): every tag line goes to
// this reader (with the stream, from which a row reads its body lines),
// which merges only the tags a packet may carry, and the second is called
// when the body has been read. The web client registers them at start;
// null reads the lines as any other.
extern int (*packet_line_hook)(const char *tag, const char *value, FILE *in);
extern void (*packet_done_hook)();
// 1: a registration file (reading starts in the data part); 16: a file of
// sections merged into the open document; 17: a staff list read into an
// emptied staff list: only the lines of staff sections are read. With bit
// 16 the account lines and the repairs are skipped.
extern unsigned char merge_mode;
enum { MERGE_SECTIONS = 16, MERGE_STAFF_LIST = 17 };
// Another group's schedule read by load_xes.
extern unsigned char xes_load;
// Another academic year's header and data part only (expect_year and
// expect_acad are the year and the kind it must be).
extern unsigned char hdr_only_load;
extern int expect_year;
extern unsigned char expect_acad;
// The caller's saved list heads (OBJ_KINDS of them) that a header-only read
// puts back into the store at the first SECT line, or null; cleared once
// used.
struct obj_rec;
extern obj_rec *const *hdr_only_lists;

// Set by the web client around a replacement download: a ZAPS line in it
// may clear the open document. Outside an ordinary open nothing else may.
extern unsigned char accept_zaps;
// The number of staff the last full open read (a very large call schedule
// shows one staff type at a time in its staff views).
extern int staff_count_loaded;

// ---- What a load leaves ----

// More than 500 persons were read (the selection lists read it).
extern unsigned char many_persons;

// Damaged rows or blocks were met (the user was told once).
extern unsigned char load_problems;
// Tag lines read by the last load (0: an empty or foreign file).
extern int tag_line_count;
// A block-page start date was fixed by the last load.
extern unsigned char start_dates_fixed;
// Assignments made on the web (ASGN) that the last load found already in
// place, and those it changed.
extern int asgn_same, asgn_changed;

enum {
    READ_LINE_MAX = 1600,  // longest line the reader keeps; the rest of a line is skipped
    PARSE_MAX = 380,       // numbers a line is parsed into
    UNID_MAX = 0x3FFFFFFF, // the highest unique id a file may give
};

// Reads sch_fp to its end (or to a stop) into the open document. Returns 0.
// The stream stays open for the caller.
int load_schedule();
// The NEWS line of a downloaded file is shown once a run; this forgets that
// one was shown, as at the start of a run.
void forget_news_shown();

// Reads one line into buf (at most max characters, always terminated):
// CR bytes are dropped, LF ends the line, byte 0xFF ends it as the end of
// the file does; with keep_empty 0 empty lines are skipped. Bytes past max
// are read and dropped. Returns the length, 0 at the end of the file.
int read_file_line(FILE *fp, char *buf, int keep_empty, int max);

// Stores up to max decimal integers of text into out and returns how many.
// Numbers are separated by blanks and may carry a leading minus; other
// characters before a number's digits are passed over ("{3" is 3); a field
// without a digit is not counted; values are kept within int32.
int parse_int_list(const char *text, int32_t *out, int max);

// Reads another group's schedule at path for cross-schedule use: only the
// ACAD and YEAR lines of its header, its record sections up to "SECT=data".
// The file on disk is not changed. Returns 1 when pages were read, 0 when
// the file could not be opened or held none.
int load_xes(const char *path);

// Called while a load reads: with the count of tag lines read so far (done
// 0) every LOAD_PROGRESS_LINES tag lines, and once more with done 1 when a
// load that called it ends. The shell keeps the windows painted and says
// that a read is under way; null: nothing is called.
extern void (*load_progress_hook)(int lines, int done);
enum { LOAD_PROGRESS_LINES = 2048 };

// The online edits of a downloaded schedule (OLED lines) are the web
// client's: the reader hands them on through these, set by the shell at
// start (shell/layer_hooks.cpp); a null hook does nothing.
struct online_edit_hooks_rec {
    void (*apply)(const char *value); // replays one OLED value on the loaded schedule
    void (*new_load)();               // a new load: the edits taken and their span are forgotten
    void (*finish_staff)();           // after reading: the people the edits created are finished
    void (*check_majority)();         // after reading: the service's majority message
};
extern online_edit_hooks_rec online_edit_hooks;

// The text the user is shown after a load that met damaged data.
extern const char load_problems_text[];

// The RSIN settings block of a schedule file: n > 0 reads the n bytes that
// follow an RSIN line into the header; n <= 0 writes the block
// (write_rsin_block: in the hosted edition packed from the settings, else
// the block the schedule was read with).
void rsin_block(long n);
void write_rsin_block();
