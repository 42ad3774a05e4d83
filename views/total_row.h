// The all-staff view's "Total" row and the page's member rows.
#pragma once

struct staff_rec;

extern staff_rec *total_row;           // the pseudo person "Total", made on first use
extern unsigned char total_row_linked; // it is shown as the page's last row

// Stops showing the Total row (the page loses its last row).
void remove_total_row();
// The columns of the all-staff view by the tally kind.
int all_staff_columns();
// Rows of the current page that belong to a combined service (0 in block
// schedules).
int count_member_rows();
