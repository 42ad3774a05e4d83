// A person's contact entries: up to 20 texts "label TAB value TAB flag", in
// order of preference, packed (the first null ends them). A flag "-" marks
// a private entry; labels compare without case, and a "cell", "email" or
// "pager" label may end in ">>" and one carrier letter.
#pragma once

struct staff_rec;

enum {
    CONTACT_LABEL_MAX = 38,
    CONTACT_VALUE_MAX = 198,
    CONTACT_ENTRY_MAX = CONTACT_LABEL_MAX + CONTACT_VALUE_MAX + 4,
    CONTACT_LABELS = 11,
    CONTACT_STEP_LABELS = 8, // "pager" to "email": the labels Enter and the arrows step through
};

// The label combo's list, in order.
extern const char *const contact_labels[CONTACT_LABELS];
extern int contact_slot;     // index of the entry the last lookup found, -1 none
extern char contact_pick;    // the default carrier letter of cell and email labels, 0 none
extern char contact_flag[2]; // the flag the box writes with its next entry

// "%s\t%s\t%s" of label, value and flag into out (CONTACT_ENTRY_MAX + 1 bytes).
void format_contact_entry(const char *label, const char *value, const char *flag, char *out);
// Splits an entry at its tabs (a null entry gives three empty fields; only
// the first character of the flag counts). label_out 39 bytes or more,
// value_out 199, flag_out 2.
void split_contact_entry(char *label_out, char *value_out, char *flag_out, const char *entry);
// "%s\t%s" of label and value, as the box's list shows the entry.
void contact_display_text(const char *entry, char *out, int size);
// Index of the first entry whose label (cut at ">" when that is not its
// first character) equals the label ignoring case; -1 when none.
int find_contact_slot(const staff_rec *p, const char *label);
// Sets the value of the entry with the label (keeping its own label text,
// writing no flag), or adds a new entry in the first free slot; an empty
// value frees the slot, the entries behind moving up. Returns the slot;
// MAX_CONTACTS or more when no slot was free; 0 when nothing was removed.
int set_contact_entry(staff_rec *p, const char *label, const char *value);
// Removes entry i, moving the entries behind it up one place.
void remove_contact_at(staff_rec *p, int i);
// The id of the person whose entry begins with the label (ignoring case)
// and holds exactly the value; the last such person in the staff list.
// Sets found_obj; 0 and null when none.
int find_staff_by_contact(const char *label, const char *value);
// 1 when the entry's flag is "-" (null: the flag of the next entry).
int contact_entry_hidden(const char *entry);
// 0 when the label does not begin with "cell", "email" or "pager" (ignoring
// case); else the carrier letter after ">>" (the label is cut there when cut
// is set), or without ">>" contact_pick when set, else 1.
int is_cell_entry(char *label, int cut);
int is_email_entry(char *label, int cut);
int is_pager_entry(char *label, int cut);
// is_cell_entry or is_email_entry.
int contact_pick_char(char *label, int cut);
// Every person's entries of the label (for "cell" every carrier) get the flag.
int set_label_flag_all(const char *label, const char *flag);
// Clears every person's contact entries.
void free_contacts(staff_rec *p);

// ---- The link entry ("LinkTo": the person's link to another group's schedule) ----

extern int link_entry_index; // the selected link entry, -1 none; -2 asks store_link_entry only to find it
// The link text: "section in schedule", empty when either part is missing
// or begins with "--" or the text is under 8 characters.
void link_entry_text(const staff_rec *p, char *out, int size);
// Stores the "LinkTo" entry for the person's link; removes any other copy.
// Returns its slot, -1 when nothing was stored.
int store_link_entry(staff_rec *p);
// The slot store_link_entry would use, selected in the box; -1 none.
int select_link_entry(staff_rec *p);
// The hook the linked-schedules code registers to read a "LinkTo" text into
// the person's link fields (1 when it set them); null until it does, when
// no entry sets a link.
extern int (*link_note_parser)(const char *label, const char *value, staff_rec *p);
// The program's messaging-carrier menu for the person's entry (0..19),
// registered at start: 1 when the user chose a carrier that changed the
// entry. Null leaves the contact box's "s" button without effect.
extern int (*msg_carrier_menu)(staff_rec *p, int entry);
// Reads the link from the entry (label null: the person's first "LinkTo"
// entry; none clears the link fields). Returns 1 when the link was set.
int apply_link_entry(staff_rec *p, const char *label, const char *value);
// Unless both texts of the person's link are set, reads them from the first
// "LinkTo" entry (stopping at the first empty slot). Returns -1.
int fill_link_from_contacts(staff_rec *p);
