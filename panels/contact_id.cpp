// A person's outside-system id, from the contact entries.
//
// A contact entry is a label, a TAB, a value, a TAB and a one-character
// flag; the first null slot ends a person's entries.
#include "panels/contact_id.h"

#include "model/records.h"
#include "model/text.h"

const char *contact_id(const staff_rec *p) {
    static char id[100];
    if (!p) return nullptr;
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
        const char *e = p->contacts[i];
        char label[100], value[100];
        tab_field_copy_n(e, label, sizeof label - 1);
        int tab = str_find_char(e, '\t');
        const char *rest = tab >= 0 ? e + tab + 1 : "";
        tab_field_copy_n(rest, value, sizeof value - 1);
        str_trim(label);
        str_trim(value);
        if (str_equal_nocase(label, "id") && value[0]) {
            str_copy_n(value, id, sizeof id - 1);
            return id;
        }
        if (str_prefix("++ID#", value) && value[5]) {
            str_copy_n(value + 5, id, sizeof id - 1);
            str_trim(id);
            return id;
        }
    }
    return nullptr;
}
