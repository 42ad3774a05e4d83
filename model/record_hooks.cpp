// The list of reset hooks. See record_hooks.h.
#include "model/record_hooks.h"

// Passes record events to registered routines and nulls registered pointers to records that go
// away. Both lists are fixed arrays filled from the front, and a repeated routine or slot address
// is not added again. On a free or a document clear the pointers are nulled first, so the routines
// already see them empty.
static record_hook hooks[MAX_RECORD_HOOKS];
static int hook_count;
static record_slot slots[MAX_RECORD_SLOTS];
static int slot_count;

int add_record_hook(record_hook hook) {
    if (!hook) return -1;
    for (int i = 0; i < hook_count; i++)
        if (hooks[i] == hook) return 0;
    if (hook_count >= MAX_RECORD_HOOKS) return -1;
    hooks[hook_count++] = hook;
    return 1;
}

int remove_record_hook(record_hook hook) {
    for (int i = 0; i < hook_count; i++)
        if (hooks[i] == hook) {
            // Closing the gap keeps the other routines in the order they were added.
            for (int j = i + 1; j < hook_count; j++) hooks[j - 1] = hooks[j];
            hook_count--;
            return 1;
        }
    return 0;
}

int add_record_slot(record_slot s) {
    if (!s.slot || !s.get || !s.clear) return -1;
    for (int i = 0; i < slot_count; i++)
        if (slots[i].slot == s.slot) return 0;
    if (slot_count >= MAX_RECORD_SLOTS) return -1;
    slots[slot_count++] = s;
    return 1;
}

void forget_record_slots(const obj_rec *r) {
    for (int i = 0; i < slot_count; i++)
        if (!r || slots[i].get(slots[i].slot) == r) slots[i].clear(slots[i].slot);
}

void run_record_hooks(obj_rec *r, int kind, int event) {
    // r must not be null here: that would clear every slot.
    if (event == RECORD_FREED) forget_record_slots(r);
    if (event == DOCUMENT_CLEARED) forget_record_slots(nullptr);
    // A routine may not add or remove routines while they run: the count is
    // taken once.
    int n = hook_count;
    for (int i = 0; i < n; i++) hooks[i](r, kind, event);
}
