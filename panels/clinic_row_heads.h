// The clinic page's row headings while they show each person's block
// assignment on the cursor's day: after every change the headings whose
// assignment changed are repainted, and only those.
#pragma once

struct obj_rec;

// Compares the row's person's day value on the tracked day with the value
// remembered for the person (called for every row while the rows are
// counted). A row whose value or page changed is counted and its
// remembered value set to -1.
void track_clinic_change(int row, obj_rec *record);
// clinic_rows_resort_check (panels/refresh_boxes.h): the refresh-all hook.
// Returns the number of changed rows.
