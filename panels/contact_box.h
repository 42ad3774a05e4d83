// The "Contact" box (CONTACT): the contact entries of the person the cursor
// is on, with a label combo and a value field to type an entry, and buttons
// that add, delete, move and hide entries. Modeless; its open byte outlives
// the run.
#pragma once

#include <cstdint>

struct win_rec;
struct staff_rec;
struct rect_rec;

enum {
    CONTACT_LIST = 1420,
    CONTACT_LABEL = 1426,
    CONTACT_VALUE = 1425,
    CONTACT_ADD = 1139,
    CONTACT_DELETE = 1142,
    CONTACT_UP = 1313,
    CONTACT_DOWN = 1314,
    CONTACT_PRIVATE = 1140,
    CONTACT_CARRIER = 1141,
};

extern win_rec *contact_hwnd;     // the box, null while closed
extern staff_rec *contact_person; // the person it shows, or null
extern int contact_sel;           // the selected entry, -1 none
extern uint8_t infobox_sync; // the entry being stored was typed in the value field: mirror it to the InfoBox
extern uint8_t sync_quiet;   // a change driven from the InfoBox or the label combo: the focus stays put
// The organisation accounts whose InfoBox fields and contact entries stay
// apart: e-mail domains ("@..."), matched without case after the first
// character of the settings' contact e-mail, and web login prefixes (a word
// and a blank). Empty texts match nothing.
extern char contact_exempt_domains[2][40];
extern char contact_exempt_logins[2][24];

// With the box open: with a person it closes (a re-targeting reopens it),
// without one it is focused. Closed: it opens. Returns 1 when it is open.
int open_contact_dialog(staff_rec *p);
void close_contact_box();
// The person the box works on: the person view's person, the cursor cell's
// person, or on block and clinic pages of block schedules the cursor row's.
staff_rec *contact_target_record();
// The box's keys from the keyboard hook (Tab, Esc, Enter, the arrows, Page
// Up and Down, Ctrl+P, Ctrl+Backspace). Returns 1 when the key was used.
int contact_box_key(unsigned key, intptr_t flags);
// Stores the fields as an entry (Enter with an empty value on a label of
// the table steps the label instead). Returns 1 when stored.
int apply_contact_box(int step_label);
// Enter (clear 0) or Esc (clear 1) in the box.
void contact_box_accept(int clear, int from_button);
// Moves the selection (or with Ctrl the entry) by delta; -10 and 10 go to
// the first and last entry.
void contact_box_step(int delta);
// Selects entry index (-1 none) in the list; with full the fields show it
// (none clears the value field). The value field takes the focus unless
// sync_quiet is set.
void select_contact_entry(int index, int full);
// Moves the selected entry |d| places (up for d < 0); the selection follows.
void move_contact_entry(int d);
// Paints an entry's mark in its list item, on the current target: a
// square 0.9 times the item's height wide that ends at the tab stop,
// shrunk by 2 on every side; three grey dots for a private entry (not
// shown at Kavri), a tick in colour 9 for a public one.
void contact_layout_rect(const rect_rec *item, const char *entry, int tab);

// ---- The InfoBox's pager, e-mail and note fields ----

// 1 when this account keeps the InfoBox fields and the entries apart.
int contacts_unlinked_account();
// The InfoBox's pager or e-mail field took the focus: the box's label combo
// follows it.
void contact_label_follow(int control);
// An InfoBox field (pager, e-mail, note) changed: the person's entry with
// exactly that label takes the field's text. Then the box refills.
void infobox_field_to_contact(staff_rec *p, int control);
// The person's entry with the label takes the text (its label and flag
// kept); an open box on the person shows it, nothing left selected.
// Returns the entry's slot, -1 when the person has no such entry.
int set_contact_from_text(staff_rec *p, const char *label, const char *text);
// A typed change of the box's "pager" or "email" entry goes into the
// person's pager or e-mail text and the InfoBox field.
void contact_to_infobox_field(const char *label, const char *value);

// refresh_contact_dialog (panels/refresh_boxes.h) refills the box.
