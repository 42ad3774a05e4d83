// Sorting of staff rows.
#pragma once

#include <cstdint>

extern unsigned char row_sort_running; // raised while a row sort moves records

struct obj_rec;

extern unsigned char sort_by_service;   // set around the popup sort: persons by the service of the first day
extern unsigned char sort_check_only;   // the sorts only tell whether something is out of order
extern unsigned char type_move_running; // the staff-type move of the object store runs (2: it sorted)

enum { UNDO_LIST_ORDER = 23, LIST_ORDER_MAX = 1165 };

// Relinks the list of a kind in the order of a 0-ended array of ids (at
// most LIST_ORDER_MAX): the named records come first in that order, those
// not named keep their order after them; the rows are numbered again.
// Undo of a sort (step 23) runs it. Returns 1, or 0 for a kind without a
// list.
int list_order_restore(int kind, const int16_t *ids);

// Options > Sort rows (40075): the persons of the page by name (grouped by
// staff type when asked), or the services or clinics of the page by name.
// One undo step puts the order back; a sort that moves nothing records
// none. Returns 1 when the order changed.
int sort_rows();
// Regroups the staff list by staff type, in the order of the staff-type
// list, keeping the order of the persons within each type; persons whose
// type is not in the list stay at the end. Returns 1 when the order changed.
int group_staff_by_type();
// 1 when more than one staff type is shown in the all-staff view, else
// whether the persons are out of name order.
int staff_rows_need_sort();
// The name of the service a person works on a day index: names[0] without
// a day array, the table's name below 1024, else the service's (null when
// missing).
const char *day_service_name(const obj_rec *person, int index, const char *const *names);

// Sorts the persons of a staff type (all persons for -1) by name with the
// program's text comparison (every upper-case letter before every
// lower-case one; last name first with Ctrl or Alt held), or by the
// service of the first day with sort_by_service, one move per pass;
// returns the number of moves. Stops after 50000 moves. Type -2 orders
// everybody by staff-type group, keeping the order within a group.
int sort_staff_rows(int type);
// Sorts the list of a kind by lower-cased name; returns the number of
// passes that moved something. A pass ends after 20 moves that changed
// nothing.
int sort_staff_list(int kind);
// Check-only: 1 when the list of the kind is out of lower-cased name order.
int staff_list_unsorted(int kind);
