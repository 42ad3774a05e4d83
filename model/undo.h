// Undo and redo.
#pragma once

struct obj_rec;

extern unsigned char undo_enabled; // undo recording allowed

// Records an undo step of the kind before a change. The undo stacks are not
// built yet: nothing is recorded.
void undo_push(int kind, obj_rec *record, int a, int b);
