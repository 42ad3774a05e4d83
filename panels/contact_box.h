// The "Contact" box (CONTACT): the contact entries of the person the cursor
// is on, with a label combo and a value field to type an entry, and buttons
// that add, delete, move and hide entries. Modeless; its open byte outlives
// the run.
#pragma once

#include <cstdint>

struct win_rec;
struct staff_rec;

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
// refresh_contact_dialog (panels/refresh_boxes.h) refills the box.
