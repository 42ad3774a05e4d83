// Sorting of staff rows.
#pragma once

extern unsigned char row_sort_running; // raised while a row sort moves records

// Regroups the staff list by staff type, in the order of the staff-type
// list, keeping the order of the persons within each type; persons whose
// type is not in the list stay at the end. Returns 1 when the order changed.
int sort_rows();
