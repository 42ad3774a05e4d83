// The member lines of a linked service group as the cell entries see them:
// which member of a group receives a person pasted or typed onto the
// group's row, and whether the person already holds the group's shift.
//
// A linked group's rows show one line (the group's first) standing for all
// its members; an entry onto that row goes to a member, the first empty
// one, and a person may hold only one member of a group on a day.
#pragma once

#include "model/records.h"

// A member a caller chose (null: none); find_link_member answers with it.
extern service_rec *link_member_forced;
// The member number (1 the group's first line) a caller asks for when it
// wants a filled member; 0 none.
extern int link_member_wanted;
// The answer of the last find_link_member.
extern service_rec *link_member_found;

// 1 when the line holds the person on the day index; in the calendar view,
// when the current row's line is in a linked group, also when a later
// member of the line's group holds the person.
int holds_linked_shift(int staff_id, service_rec *line, int index);
// holds_linked_shift for the cursor row's line and the cursor column's day.
int holds_cursor_shift(int staff_id);

// The member of the line's group an entry on the day index goes to: the
// forced member when one is set; otherwise, when the line is in a linked
// group and holds someone that day, the current row's group is walked:
// wanting an empty member, the first whose day value is empty or names no
// person; wanting a filled one, the member asked for by number (or, with
// none asked, the first filled one while cells matching the cursor are
// highlighted); with no match the last member seen. The line itself when it
// is in no group or holds nobody that day. The answer is also left in
// link_member_found.
service_rec *find_link_member(service_rec *line, int index, int want_empty);

// Takes the person off the linked group of the cursor row on the cursor
// day: the member holding the person is emptied and the later members'
// people move up, so that the group stays filled from its first member.
// One undo step. Returns the code to highlight (the person's id), 0 when
// the cursor row is no linked group or no member holds the person.
int unassign_linked(int staff_id);
// The member of the linked group whose first line is first that a cell
// entry on the group's one row changes on a day index: entering a person,
// the member find_link_member gives for an empty place; clearing, the first
// line when it holds someone, else the first member that does.
service_rec *link_member_for_entry(service_rec *first, int index, int entering);
