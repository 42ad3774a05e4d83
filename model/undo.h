// Undo and redo.
#pragma once

struct obj_rec;

extern unsigned char undo_enabled; // undo recording allowed
extern unsigned char change_count; // changes since the schedule was saved or opened, 0 to 120

// Counts a change (never past 120). The window title does not show the
// changed mark yet.
void mark_modified();

// Records an undo step of the kind before a change. The undo stacks are not
// built yet: nothing is recorded.
void undo_push(int kind, obj_rec *record, int a, int b);
