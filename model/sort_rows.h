// Sorting of staff rows.
#pragma once

extern unsigned char row_sort_running; // raised while a row sort moves records

// Regroups the staff list by staff type, in the order of the staff-type
// list, keeping the order of the persons within each type; persons whose
// type is not in the list stay at the end. Returns 1 when the order changed.
int sort_rows();

// Sorts the persons of a staff type (all persons for -1) by name with the
// program's text comparison (every upper-case letter before every
// lower-case one), one move per pass; returns the number of moves. Stops
// after 50000 moves.
int sort_staff_rows(int type);
// Sorts the list of a kind by lower-cased name; returns the number of
// passes that moved something. A pass ends after 20 moves that changed
// nothing.
int sort_staff_list(int kind);
// Check-only: 1 when the list of the kind is out of lower-cased name order.
int staff_list_unsorted(int kind);
