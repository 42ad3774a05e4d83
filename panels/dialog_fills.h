// Dialog fillers of the boxes that show the model's lists: the InfoBox
// selection list in a combo, a day number as a date.
#pragma once

struct win_rec;

// Every entry of the InfoBox selection list, its id as item data.
win_rec *fill_combo_sel_list(win_rec *dialog, int item);
// A day number as a date: flag 8 month/day, else month/day/year; flag 1
// adds ", weekday"; flag 2 puts prefix before it.
int set_item_date(win_rec *dialog, int item, int day, int flags, const char *prefix);
