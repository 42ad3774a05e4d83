// The messaging carrier of a person's contact entry: the carrier lists of
// cell phones, e-mail and messaging, and pagers, and the menu that picks
// one. A carrier is kept in the entry's label as ">>" and a code letter.
#pragma once

struct pop_list;
struct staff_rec;

enum { CARRIER_CELL = 0, CARRIER_EMAIL = 1, CARRIER_PAGER = 2 };

// The list of a kind, title first, null-ended.
const char *const *carrier_list(int kind);
// Builds the carrier menu of the person's contact entry (0..19) with the
// current carrier checked; returns the list's kind, -1 for no such entry.
int carrier_build(pop_list *l, staff_rec *person, int entry);
// Stores the chosen carrier in the entry; 1 when it changed.
int carrier_act(pop_list *l, staff_rec *person, int entry, int kind, int letter);
// With a person: shows the menu for the entry and returns 1 when the entry
// changed, else 0. Without a person: entry is a code letter and kind_text
// an optional entry kind ("pager", "email"); returns the carrier's short
// name for it (kept until the next call), or null.
// With a person the result is the chosen carrier's name when the entry
// changed (null otherwise), so that both modes are one routine.
const char *pick_msg_carrier(staff_rec *person, int entry, const char *kind_text);
