// Undo and redo: the recording entry point, before the stacks exist.
#include "model/undo.h"

unsigned char undo_enabled = 1;
unsigned char change_count = 0;

void mark_modified() {
    if (change_count < 120) change_count++;
}

void undo_push(int kind, obj_rec *record, int a, int b) {
    (void)kind;
    (void)record;
    (void)a;
    (void)b;
}
