// Choice lists of the condition kinds and the "Unavailable" pseudo service.
//
// The fixed lists are kept for the rest of the run; their records are made
// outside the store, so building one takes no record id and no unique id.
#include "rules/choice_lists.h"

#include <cstdio>

#include "model/cond_node.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/text.h"

// Supplies the list that a condition's ids refer to and marks its chosen entries. cond_choice_list
// picks between the store's object lists and the fixed lists, which build_choice_list makes from
// entry_text on first request and then keeps in fixed_lists. mark_choice_list goes through the
// same lookup, so both kinds of list are marked alike. unavailable_choice changes the global
// service_list itself, so a caller that switches the pseudo service on has to switch it off again.
enum { FIRST_FIXED = 26, LAST_FIXED = 38 };
static obj_rec *fixed_lists[LAST_FIXED - FIRST_FIXED + 1];
static service_rec *unavailable;
// The value itself is unused; the initializer is there to run watch_record at program start.
[[maybe_unused]] static const int unavailable_watched = watch_record(&unavailable);

static const char *const request_colors[] = {"Green", "Pink", "Blue-gray", "Yellow"};
static const char *const weekday_names[] = {"Sunday",   "Monday", "Tuesday",  "Wednesday",
                                            "Thursday", "Friday", "Saturday", "Holidays"};
static const char *const month_names[] = {"January",   "February", "March",    "April",
                                          "May",       "June",     "July",     "August",
                                          "September", "October",  "November", "December"};
static const char *const cycle_words[] = {"2nd/other", "3rd", "4th"};
static const char *const contact_labels[] = {"pager",      "cell", "home",  "office", "paging svc",
                                             "inpt/admit", "note", "email", "ID",     "tel (from Infobox)",
                                             "npi"};
static const char *const special_colors[] = {"Red", "Green", "Blue", "Gold", "Purple", "Yellow"};

// A half-hour slot's text: whole hours as the 24-hour time and the short
// 12-hour form, half hours as the 24-hour time alone.
static void slot_text(int slot, char *out, int size) {
    int h = slot / 2;
    if (slot % 2) {
        snprintf(out, size, "%02d:30", h);
        return;
    }
    // Hours 0 and 12 both leave remainder 0 and show as 12: slot 0 gives "00:00 - 12am", slot 26
    // gives "13:00 - 1pm".
    int h12 = h % 12 ? h % 12 : 12;
    snprintf(out, size, "%02d:00 - %d%s", h, h12, h < 12 ? "am" : "pm");
}

// The text of entry n (1-based) of a fixed list; 0 past its end.
static int entry_text(int kind, int n, char *out, int size) {
    // The snprintf cases return the text length, which is nonzero for a real entry, so the builder
    // only needs to test for 0.
    switch (kind) {
    case 26:
        return n <= 4 ? snprintf(out, size, "%d: %s", n, request_colors[n - 1]) : 0;
    case 27:
        return n <= 8 ? snprintf(out, size, "%d: %s", n, weekday_names[n - 1]) : 0;
    case 28:
        // Workers past 9 get letters: 10 gives 'A' and 14 gives 'E'.
        return n <= 14 ? snprintf(out, size, "%c... Worker %d", n <= 9 ? '0' + n : 'A' + n - 10, n) : 0;
    case 30:
        return n <= 5 ? snprintf(out, size, "%d%s week", n, ordinal_suffix(n)) : 0;
    case 31:
        return n <= 3 ? snprintf(out, size, "Every %s week", cycle_words[n - 1]) : 0;
    case 32:
        return n <= 12 ? snprintf(out, size, "%2d: %s", n, month_names[n - 1]) : 0;
    case 33:
        // The number shown is one above the id: id 1 reads "q  2" and id 27 reads "q 28".
        return n <= 27 ? snprintf(out, size, "q %2d", n + 1) : 0;
    case 35:
        if (n > 48) return 0;
        slot_text(n - 1, out, size);
        return 1;
    case 36:
        if (n > 11) return 0;
        snprintf(out, size, "%s", contact_labels[n - 1]);
        out[0] = char_upper(out[0]);
        return 1;
    case 38:
        return n <= 6 ? snprintf(out, size, "%d: %s", n, special_colors[n - 1]) : 0;
    default:
        return 0;
    }
}

// Kinds inside the range that entry_text has no case for, such as 29 or 34, end at the first entry
// and return null.
obj_rec *build_choice_list(int kind) {
    if (kind < FIRST_FIXED || kind > LAST_FIXED) return nullptr;
    obj_rec **head = &fixed_lists[kind - FIRST_FIXED];
    if (*head) return *head;
    // tail points at the link to fill next, first the list head and then each record's next, so
    // entries stay in id order without a special first case.
    obj_rec **tail = head;
    char text[NAME_SIZE];
    for (int n = 1; entry_text(kind, n, text, sizeof text); n++) {
        rule_rec *r = (rule_rec *)local_alloc(sizeof(rule_rec));
        // A failed allocation ends the list with the entries made so far.
        if (!r) break;
        r->id = n;
        str_copy_n(text, r->name, NAME_SIZE - 1);
        *tail = r;
        tail = &r->next;
    }
    return *head;
}

obj_rec *cond_choice_list(int kind) {
    // Tested before the ranges because this kind lies outside the object kinds and has no fixed
    // list, yet its ids name services.
    if (kind == CK_OFF) return service_list;
    if (kind >= 0 && kind < OBJ_KINDS) return obj_lists[kind] ? *obj_lists[kind] : nullptr;
    return build_choice_list(kind);
}

obj_rec *unavailable_choice(int on) {
    // Only the head of the list is examined. An "Unavailable" service already there is returned as
    // it is, so switching on twice does not link the record twice.
    if (service_list && service_list->id == -1 && str_equal(service_list->name, "Unavailable")) {
        // A head record that is not the one made here stays linked even when switching off.
        if (service_list != unavailable || on) return service_list;
        service_list = unavailable->next; // ours: taken off again
        unavailable->next = nullptr;
        return unavailable;
    }
    // Already off: returns the detached record, or null when none was made yet.
    if (!on) return unavailable;
    if (!unavailable) {
        unavailable = (service_rec *)local_alloc(sizeof(service_rec));
        if (!unavailable) return nullptr;
        unavailable->id = unavailable->unid = -1;
        str_copy_n("Unavailable", unavailable->name, NAME_SIZE - 1);
        unavailable->nlines = -1; // the off-schedule line-count byte 255
    }
    unavailable->next = service_list;
    service_list = unavailable;
    return unavailable;
}

void mark_choice_list(const cond_node *c) {
    if (!c) return;
    // The first pass gives every entry the value for ids not named, and the second overwrites the
    // named ones. With listed 0 and ids 1 and 7 on the weekday list, Sunday and Saturday end at 0
    // and the rest at 1.
    for (obj_rec *o = cond_choice_list(c->kind); o; o = o->next) o->selected = (uint8_t)!c->listed;
    for (int i = 0; i < c->id_count; i++)
        for (obj_rec *o = cond_choice_list(c->kind); o; o = o->next)
            if (o->id == c->ids[i]) o->selected = (uint8_t)(c->listed != 0);
}
