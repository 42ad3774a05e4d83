// The reset hooks: how the model tells the higher layers that a record was
// made or goes away, or that the whole document goes, without naming their
// globals.
//
// A box, cache or state of a higher layer that keeps a pointer to a record
// registers one routine; new_obj, delete_obj (through free_obj) and
// clear_schedule call every registered routine in the order they were
// added. shell/record_hooks.cpp registers the program's routines at start.
//
// A global that only keeps a record between calls (the page the tallies
// counted, the line a box edits, the person a popup was opened on) needs no
// routine: it is registered once with watch_record, next to its definition,
// and is set to null when its record is freed and when the document goes.
#pragma once

struct obj_rec;

enum record_event {
    RECORD_MADE = 0,      // new_obj made `r` (of `kind`), before anyone saw it
    RECORD_FREED = 1,     // `r` (of `kind`) is about to be freed with its parts
    DOCUMENT_CLEARED = 2, // the whole document goes (r null, kind -1); records follow one by one
};

// A reset hook: forgets (or, for RECORD_MADE, fills in) what its layer keeps.
typedef void (*record_hook)(obj_rec *r, int kind, int event);

constexpr int MAX_RECORD_HOOKS = 16; // the most routines that can be registered

// Registers a routine. Returns 1 when added, 0 when it was there already,
// -1 when the list is full.
int add_record_hook(record_hook hook);
// Takes a routine off the list (tests). Returns 1 when it was on it.
int remove_record_hook(record_hook hook);
// Calls every registered routine with the event.
void run_record_hooks(obj_rec *r, int kind, int event);

// ---- Record pointers ----

// One registered global: where it is, how to read it as a record and how to
// clear it, whatever record type it points to.
struct record_slot {
    void *slot;
    obj_rec *(*get)(void *slot);
    void (*clear)(void *slot);
};

constexpr int MAX_RECORD_SLOTS = 96; // the most globals that can be registered

// Registers a global. Returns 1 when added, 0 when it was there already, -1
// when the list is full.
int add_record_slot(record_slot s);
// Registers a global of any record type: `static const int w = watch_record(&g);`.
template <class T> int watch_record(T **slot) {
    return add_record_slot({slot, [](void *s) -> obj_rec * { return *static_cast<T **>(s); },
                            [](void *s) { *static_cast<T **>(s) = nullptr; }});
}
// Clears every registered global that points at r (null: every one).
void forget_record_slots(const obj_rec *r);
