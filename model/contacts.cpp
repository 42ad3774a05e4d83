// A person's contact entries: the entry format and the routines that read
// and write entries for the contact box, the file, online edits and the
// outside-id matching; and the "LinkTo" entry that mirrors a person's link
// to another group's schedule.
//
// Entries stay packed: every removal moves the entries behind it up, so the
// first null slot always ends the list. Every copy into a fixed buffer is
// bounded; an over-long entry from a file is cut at the field sizes.
#include "model/contacts.h"

#include <cstdio>
#include <cstring>

#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"

// Keeps a person's contact entries as tab-separated texts, which are split into local buffers to
// be read and formatted anew to be changed. Lookups walk the slots up to the first null, so a
// removal has to close its gap or the entries behind it would vanish from view. The link half
// turns the person's link fields into a "LinkTo" entry and hands such an entry to a registered
// parser for the way back. Its routines share link_entry_index, which carries both the selected
// slot and, as -2, a request to search without storing.
const char *const contact_labels[CONTACT_LABELS] = {
    "pager", "cell", "home", "office", "paging svc", "inpt/admit", "note", "email", "ID", "EpicID", "npi"};
int contact_slot = -1;
char contact_pick;
char contact_flag[2] = "+";
int link_entry_index = -1;

int (*link_note_parser)(const char *label, const char *value, staff_rec *p);
int (*msg_carrier_menu)(staff_rec *p, int entry);

void format_contact_entry(const char *label, const char *value, const char *flag, char *out) {
    // The longest result is 38 + 1 + 198 + 1 + 1 = 239 characters, so it fits the buffer with its
    // final zero.
    snprintf(out, CONTACT_ENTRY_MAX + 1, "%.*s\t%.*s\t%.1s", (int)CONTACT_LABEL_MAX, label ? label : "",
             (int)CONTACT_VALUE_MAX, value ? value : "", flag ? flag : "");
}

void split_contact_entry(char *label_out, char *value_out, char *flag_out, const char *entry) {
    label_out[0] = value_out[0] = flag_out[0] = 0;
    if (!entry) return;
    const char *t1 = strchr(entry, '\t');
    if (!t1) return; // fewer than two fields: label and value stay empty
    snprintf(label_out, CONTACT_LABEL_MAX + 1, "%.*s", (int)(t1 - entry), entry);
    const char *v = t1 + 1, *t2 = strchr(v, '\t');
    // Without a second tab the rest of the entry is the value and the flag stays empty; "cell",
    // "555" and "-" come from an entry with both tabs.
    int n = t2 ? (int)(t2 - v) : (int)strlen(v);
    snprintf(value_out, CONTACT_VALUE_MAX + 1, "%.*s", n, v);
    if (t2 && t2[1]) {
        flag_out[0] = t2[1];
        flag_out[1] = 0;
    }
}

void contact_display_text(const char *entry, char *out, int size) {
    char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1], flag[2];
    split_contact_entry(label, value, flag, entry);
    snprintf(out, size, "%s\t%s", label, value);
}

// The label cut at its first ">" unless that is its first character.
static void bare_label(const char *label, char *out) {
    snprintf(out, CONTACT_LABEL_MAX + 1, "%s", label);
    // "cell>>v" becomes "cell", so a lookup by plain label finds it whatever its carrier; a label
    // such as ">x" stays whole.
    char *gt = strchr(out, '>');
    if (gt && gt != out) *gt = 0;
}

int find_contact_slot(const staff_rec *p, const char *label) {
    // Reset before the argument check, so that a failed lookup cannot leave the index of an
    // earlier one behind.
    contact_slot = -1;
    if (!p || !label) return -1;
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
        char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2], bare[CONTACT_LABEL_MAX + 1];
        split_contact_entry(l, v, f, p->contacts[i]);
        bare_label(l, bare);
        if (str_equal_nocase(bare, label)) return contact_slot = i;
    }
    return -1;
}

void remove_contact_at(staff_rec *p, int i) {
    if (!p || i < 0 || i >= MAX_CONTACTS) return;
    str_free(&p->contacts[i]);
    // Only the pointers move, so each text keeps a single owner. In a full list slots 18 and 19
    // end up with the same pointer, which is why the last one is then set to null.
    for (int k = i; k + 1 < MAX_CONTACTS; k++) p->contacts[k] = p->contacts[k + 1];
    p->contacts[MAX_CONTACTS - 1] = nullptr;
}

static int first_free_slot(const staff_rec *p) {
    int i = 0;
    while (i < MAX_CONTACTS && p->contacts[i]) i++;
    return i;
}

int set_contact_entry(staff_rec *p, const char *label, const char *value) {
    if (!p || !label) return MAX_CONTACTS;
    int slot = find_contact_slot(p, label);
    if (!value || !value[0]) {
        // This 0 means nothing was removed, yet removing the entry in slot 0 returns 0 as well;
        // callers cannot tell the two apart.
        if (slot < 0) return 0;
        remove_contact_at(p, slot);
        return slot;
    }
    char own[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2], entry[CONTACT_ENTRY_MAX + 1];
    // An existing entry keeps its own label: setting "cell" on an entry labelled "cell>>v" changes
    // the number and leaves the carrier letter.
    if (slot >= 0)
        split_contact_entry(own, v, f, p->contacts[slot]);
    else
        snprintf(own, sizeof own, "%s", label);
    if (slot < 0) slot = first_free_slot(p);
    if (slot >= MAX_CONTACTS) return MAX_CONTACTS;
    format_contact_entry(own, value, "", entry);
    str_set(entry, &p->contacts[slot]);
    return slot;
}

void free_contacts(staff_rec *p) {
    if (!p) return;
    // Visits all the slots rather than stopping at the first null, so it does not depend on the
    // list being packed.
    for (int i = 0; i < MAX_CONTACTS; i++) str_free(&p->contacts[i]);
}

int find_staff_by_contact(const char *label, const char *value) {
    found_obj = nullptr;
    if (!label || !value) return 0;
    int n = (int)strlen(label), id = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
            const char *e = p->contacts[i];
            // Compares with the start of the raw entry, so "cell" also accepts "cell>>v". The
            // value test below is exact, case included.
            if (!str_prefix_nocase(label, e) || (int)strlen(e) < n) continue;
            char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
            split_contact_entry(l, v, f, e);
            if (strcmp(v, value) != 0) continue;
            id = o->id;
            found_obj = o;
            // Leaves only this person's entries; the staff walk goes on, and a later match
            // replaces this one.
            break;
        }
    }
    return id;
}

int contact_entry_hidden(const char *entry) {
    if (!entry) return contact_flag[0] == '-';
    char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
    split_contact_entry(l, v, f, entry);
    return f[0] == '-';
}

// The carrier letter of a label that begins with the prefix; 0 when it does not.
static int pick_of(char *label, int cut, const char *prefix, int pager) {
    if (!label || !str_prefix_nocase(prefix, label)) return 0;
    char *gt = strstr(label, ">>");
    if (gt) {
        int c = (unsigned char)gt[2];
        if (cut) *gt = 0;
        // "cell>>v" gives the letter v, while "cell>>" with nothing behind it gives 1, so a
        // matching label never yields 0.
        return c ? c : 1;
    }
    // Pager labels ignore the default carrier letter: plain "pager" gives 1 even when contact_pick
    // is set.
    if (!pager && contact_pick) return (unsigned char)contact_pick;
    return 1;
}

int is_cell_entry(char *label, int cut) {
    return pick_of(label, cut, "cell", 0);
}
int is_email_entry(char *label, int cut) {
    return pick_of(label, cut, "email", 0);
}
int is_pager_entry(char *label, int cut) {
    return pick_of(label, cut, "pager", 1);
}
int contact_pick_char(char *label, int cut) {
    // The label is cut only if it begins with "cell", so the email test still sees it untouched.
    int c = is_cell_entry(label, cut);
    return c ? c : is_email_entry(label, cut);
}

int set_label_flag_all(const char *label, const char *flag) {
    if (!label) return 0;
    char head[CONTACT_LABEL_MAX + 2];
    int cell = str_equal_nocase(label, "cell");
    // The tab makes other labels match in full: "home" does not reach "home2", nor "email" an
    // "email>>v" entry. "cell" goes without the tab to take in its carrier forms.
    snprintf(head, sizeof head, cell ? "%s" : "%s\t", label);
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
            if (!str_prefix_nocase(head, p->contacts[i])) continue;
            char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2], e[CONTACT_ENTRY_MAX + 1];
            split_contact_entry(l, v, f, p->contacts[i]);
            format_contact_entry(l, v, flag, e);
            str_set(e, &p->contacts[i]);
            n++;
        }
    }
    // The document counts as modified only if some entry was rewritten.
    if (n) mark_modified();
    return n;
}

// ============================================================================
// The link entry
// ============================================================================

void link_entry_text(const staff_rec *p, char *out, int size) {
    out[0] = 0;
    if (!p) return;
    // An empty section is replaced by "--", which the next test rejects, so a missing section and
    // a dashed one end alike.
    const char *section = p->xwl.xwls[0] ? p->xwl.xwls : "--";
    const char *sched = p->xwl.xwld;
    if (!sched[0] || str_prefix("--", section) || str_prefix("--", sched)) return;
    char text[200];
    snprintf(text, sizeof text, "%s%s%s", section, " in ", sched);
    // The joining " in " takes 4 characters, so both names together need at least 4: "AB in CD"
    // passes, "A in B" does not.
    if ((int)strlen(text) < 8) return;
    snprintf(out, size, "%s", text);
}

static int is_link_entry(const char *entry) {
    return entry && str_prefix_nocase("LinkTo\t", entry);
}

// The slot of the link entry: the selected one, else the first equal to
// the entry, else the first free one.
static int link_slot(const staff_rec *p, const char *entry) {
    // A selected slot wins whatever it holds, so a changed link overwrites its old entry instead
    // of adding a second.
    if (link_entry_index >= 0 && link_entry_index < MAX_CONTACTS) return link_entry_index;
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++)
        if (strcmp(p->contacts[i], entry) == 0) return i;
    return first_free_slot(p);
}

int store_link_entry(staff_rec *p) {
    if (!p || (!p->xwl.xwls[0] && !p->xwl.xwld[0])) return -1;
    char text[CONTACT_VALUE_MAX + 1], entry[CONTACT_ENTRY_MAX + 1];
    link_entry_text(p, text, sizeof text);
    format_contact_entry("LinkTo", text, "", entry);
    int only_find = link_entry_index == -2;
    // The request is used up here, so that the next call stores again.
    if (only_find) link_entry_index = -1;
    int slot = link_slot(p, entry);
    // When no entry matches, this is the first free slot, so a result of 0 or more does not prove
    // that a link entry exists.
    if (only_find) return slot < MAX_CONTACTS ? slot : -1;
    if (!text[0] || slot >= MAX_CONTACTS) return -1;
    // An unchanged entry returns early and leaves the document unmodified.
    if (p->contacts[slot] && strcmp(p->contacts[slot], entry) == 0) return slot;
    str_set(entry, &p->contacts[slot]);
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i];) {
        if (i != slot && strcmp(p->contacts[i], entry) == 0) {
            remove_contact_at(p, i);
            // Removing a copy in front shifts the kept entry: with slot 3 and a copy at 1, it now
            // sits at 2. The index i stays put because the next entry has moved into it.
            if (i < slot) slot--;
        } else {
            i++;
        }
    }
    link_entry_index = slot;
    mark_modified();
    return slot;
}

int select_link_entry(staff_rec *p) {
    link_entry_index = -2;
    int slot = store_link_entry(p);
    // Also overwrites the -2 that store_link_entry leaves in place when it returns early for a
    // person without a link.
    link_entry_index = slot;
    return slot;
}

int apply_link_entry(staff_rec *p, const char *label, const char *value) {
    if (!p) return 0;
    char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
    if (!label) {
        int found = -1;
        for (int i = 0; i < MAX_CONTACTS && p->contacts[i] && found < 0; i++)
            if (is_link_entry(p->contacts[i])) found = i;
        if (found < 0) {
            p->xwl.xwld[0] = 0;
            p->xwl.xwls[0] = 0;
            return 0;
        }
        // Selects the entry that was read, so a later store_link_entry writes back to the same
        // slot.
        link_entry_index = found;
        split_contact_entry(l, v, f, p->contacts[found]);
        label = l;
        value = v;
    }
    return link_note_parser ? link_note_parser(label, value, p) : 0;
}

int fill_link_from_contacts(staff_rec *p) {
    // One missing half is enough to read both again from the entry.
    if (!p || (p->xwl.xwld[0] && p->xwl.xwls[0])) return -1;
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
        if (!is_link_entry(p->contacts[i])) continue;
        char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
        split_contact_entry(l, v, f, p->contacts[i]);
        if (link_note_parser) link_note_parser(l, v, p);
        // Only the first link entry counts, whatever the parser returns.
        break;
    }
    return -1;
}
