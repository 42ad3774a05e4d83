// Releasing the note chains of a record (the note box and the note lines of
// the schedule file create them), and forgetting a deleted rule as their
// recipient.
#include "model/notes.h"

#include <initializer_list>

#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "shell/messages.h"

// Safe to call again: the table pointer is null after the first call, so the second returns at
// once.
void free_note_chains(note_rec ***table) {
    if (!*table) return;
    for (int d = 0; d < NOTE_DAYS; d++) {
        note_rec *n = (*table)[d];
        while (n) {
            // The link is read before the note that holds it is released.
            note_rec *next = n->next;
            local_free(n->text);
            local_free(n);
            n = next;
        }
    }
    local_free(*table);
    *table = nullptr;
}

// For rule 7, recipients 7 and -7 both become 0. An id of 0 is refused because it would match and
// count every note that has no recipient.
int forget_note_recipient(int rule_id) {
    if (rule_id <= 0) return 0;
    int n = 0;
    for (obj_rec *first : {staff_list, service_list, line_list, clinic_list, page_list})
        for (obj_rec *o = first; o; o = o->next) {
            // Records start zero-filled, so one that never got notes has no table to index.
            if (!o->notes) continue;
            for (int d = 0; d < NOTE_DAYS; d++)
                for (note_rec *note = o->notes[d]; note; note = note->next)
                    if (note->recipient == rule_id || note->recipient == -rule_id) {
                        note->recipient = 0;
                        n++;
                    }
        }
    return n;
}

// Starts null as a global, so drawing before it is set answers 0.
int (*note_marker_hook)(const note_rec *note, const rect_rec *r, int color, const char *hover, int key,
                        int dot);

int draw_note_marker(const note_rec *note, const rect_rec *r, int color, const char *hover, int key,
                     int dot) {
    return note_marker_hook ? note_marker_hook(note, r, color, hover, key, dot) : 0;
}
