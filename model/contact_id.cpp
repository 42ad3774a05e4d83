// A person's outside-system id, from the contact entries.
//
// The id is a number; what else an entry's value holds around it (a "#",
// letters after it, a sign) is dropped, so "++ID#  0042x" is 42.
#include "model/contact_id.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/contacts.h"
#include "model/records.h"
#include "model/text.h"

char contact_id_text[101];

// The index of the person's id entry, -1 none; its value (after "++ID#" for
// note entries) into value.
static int id_entry(const staff_rec *p, char *value) {
    value[0] = 0;
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
        char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
        split_contact_entry(l, v, f, p->contacts[i]);
        str_trim(l);
        if (str_equal_nocase(l, "id")) {
            str_copy_n(v, value, 100);
            return i;
        }
        if (str_equal_nocase(l, "note") && str_prefix("++ID#", v)) {
            str_copy_n(v + 5, value, 100);
            return i;
        }
    }
    return -1;
}

int contact_id(const staff_rec *p) {
    contact_slot = -1;
    contact_id_text[0] = 0;
    if (!p) return 0;
    char value[101];
    int slot = id_entry(p, value);
    if (slot < 0) return 0;
    contact_slot = slot;
    str_trim(value);
    snprintf(contact_id_text, sizeof contact_id_text, "%s", value);
    str_keep_numeric(value);
    str_trim(value);
    long n = labs(strtol(value, nullptr, 10));
    return n > 0 && n < 0x7fffffff ? (int)n : -1;
}

int set_contact_id(staff_rec *p, const char *value) {
    if (!p) return MAX_CONTACTS;
    char old[101];
    int slot = id_entry(p, old);
    if (!value || !value[0]) {
        if (slot >= 0) remove_contact_at(p, slot);
        return slot >= 0 ? slot : 0;
    }
    if (slot < 0)
        for (slot = 0; slot < MAX_CONTACTS && p->contacts[slot];) slot++;
    if (slot >= MAX_CONTACTS) return MAX_CONTACTS;
    char entry[CONTACT_ENTRY_MAX + 1];
    format_contact_entry("id", value, "", entry);
    str_set(entry, &p->contacts[slot]);
    return slot;
}
