// Undo and redo.
//
// Every change of the open schedule is recorded as a step just before it is
// made (undo_push) and counted just after (mark_modified). A step either
// copies the one field, block or day row that the change overwrites, or, for
// operations that touch many records, writes the whole schedule to a
// snapshot file first. Undoing a step records its inverse on the other
// stack, so that redo is the undo code run on swapped stacks.
//
// Steps name their record and page by list kind and id, never by pointer:
// a record deleted after the step was recorded (and perhaps re-created by a
// snapshot read back) is looked up again when the step is applied, and a
// step whose record is gone applies nothing.
//
// Snapshot files belong to this process alone: their names carry the
// process id, they are created exclusively, a number is never taken while a
// step on either stack still refers to it, and a file goes when the last
// step that refers to it is freed. A snapshot that could not be written
// completely is not recorded; one whose file changed size is not read back.
#pragma once

#include <cstdint>
#include <cstdio>

struct obj_rec;
struct page_rec;

enum {
    UNDO_DEPTH = 20,                    // steps per stack
    UNDO_MAX_COUNT = 120,               // change_count never counts past this
    UNDO_SNAP_NUMBERS = 2 * UNDO_DEPTH, // snapshot numbers 1 to this; both stacks full of snapshots fit
    UNDO_ROW_VALUES = 1165,             // values of a coded day row (indexes 0 to 1164)
};

// Flags of a kind-1 (and kind-30) step.
enum {
    UF_COL_BACK = 0x01,   // on undo the cursor returns to the recorded column minus arg
    UF_ROW_ARG = 0x02,    // the row to repaint is arg
    UF_CHAINED = 0x04,    // taking this step back also takes back the step below it
    UF_CHAIN_KEEP = 0x08, // the chain mark stays on the inverse (middle of a chain)
    UF_CLINIC_AM = 0x10,  // the saved row is a clinic layer: 0x10 AM, 0x20 PM, 0x40 evening
};

// One step. The payload follows the header in the same block.
struct undo_rec {
    int32_t kind;       // 1 to 30
    int32_t arg;        // kind-specific value
    uint32_t flags;     // kind-specific flags; the snapshot number of a snapshot step
    int32_t cursor_col; // cursor when the step was recorded
    int32_t cursor_row;
    int32_t page_id;  // the page current when the step was recorded (0 none)
    int32_t obj_kind; // the record the step saved: list kind and id (id 0 none)
    int32_t obj_id;
    void *block;  // kind 20: the pasted clipboard data (owned), else null
    int32_t aux;  // kind 4: id of the record that followed (0 at the end); kinds 1, 30: first row's length
    uint32_t len; // payload bytes
    uint8_t change_count; // change_count when recorded
    uint8_t pre_save;     // the schedule was saved after this step was recorded
    uint8_t payload[1];   // len bytes
};

extern undo_rec **undo_stack, **redo_stack; // slot 0 the oldest
extern unsigned char undo_top, redo_top;    // steps on each stack
extern unsigned char undo_enabled;          // cleared by bulk operations that record their own step
extern unsigned char change_count;          // changes since the schedule was saved or opened, 0 to 120
extern unsigned char redo_level;            // raised while a redo runs and an inverse is recorded
extern unsigned char undo_snapshot_writing; // a snapshot file is being written
extern unsigned char undo_bulk_running;     // a bulk operation records its own step: record nothing

// The snapshot steps write and read the whole schedule through the
// schedule file, which lives above the model: schedfile/undo_files.cpp
// registers how (install_undo_file_hooks, from install_record_hooks). With
// a null hook no snapshot is written or read, no backup is taken and the
// title is left as it is.
struct undo_file_hooks_rec {
    int (*write_snapshot)(FILE *f);         // the whole schedule as a snapshot: the write errors
    int (*read_snapshot)(const char *path); // a snapshot back into the open document: 0 when read
    void (*retitle)();                      // the window title once the change count moved
    void (*backup)();                       // the timed backup's chance at a recorded change
};
extern undo_file_hooks_rec undo_file_hooks;

// The font step (kind 21) saves and applies the schedule font, which lives
// above the model: the font box registers how to read and apply it.
struct undo_font_hooks_rec {
    int (*size)();                             // the font height in pixels
    const char *(*face)();                     // the face name
    void (*apply)(const char *face, int size); // makes them the font again, without a step
};
extern undo_font_hooks_rec undo_font_hooks;

// Records a step before a change; 1 when a step was recorded, 0 when
// recording is off. The caller makes the change and counts it with
// mark_modified (which also takes the lock at a named document's first change). For kinds 10, 11, 18, 19, 21
// and 22 arg is read here.
int undo_push(int kind, obj_rec *object, int arg, int flags);
// Counts a change (never past 120); the first change refreshes the title.
void mark_modified();
// Edit > Undo and Edit > Redo.
void undo_apply();
void redo_apply();
// Drops the newest undo step unapplied; returns the new count.
int undo_pop();
void undo_clear();
void redo_clear();
// Deletes the snapshot files this process still holds.
void undo_remove_files();
// The save marks every stacked step: taking one back afterwards leaves the
// document changed against its file (a count of at least 1).
void undo_mark_saved();

// Snapshot file name of a number for this process ("rs_und<pid>_NN.tmp" in
// the data folder).
void undo_file_name(char *buf, int size, int number);
// How many snapshot files this process holds now.
int undo_snapshot_files();
