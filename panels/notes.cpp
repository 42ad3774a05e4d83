// Releasing the note chains of a record (the note box and the note lines of
// the schedule file create them).
#include "panels/notes.h"

#include "model/memory.h"

void free_note_chains(note_rec ***table) {
    if (!*table) return;
    for (int d = 0; d < NOTE_DAYS; d++) {
        note_rec *n = (*table)[d];
        while (n) {
            note_rec *next = n->next;
            local_free(n->text);
            local_free(n);
            n = next;
        }
    }
    local_free(*table);
    *table = nullptr;
}
