// Multi-column list boxes: entries run down a column and on in the next
// one to the right, every column as wide as the list says.
#pragma once

struct win_rec;

// Makes the list multi-column with columns width pixels wide (a horizontal
// scroll bar when they do not fit). 1 when set.
int list_set_column_width(win_rec *ctl, int width);
// The column width, 0 for a one-column list.
int list_get_column_width(win_rec *ctl);
