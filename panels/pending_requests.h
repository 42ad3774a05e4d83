// The pending-requests list of the person shown: the requests waiting for a
// decision, as the person-day menu reads and decides them.
#pragma once

// The pending day value (day code) of the box's person on a day index, 0
// when none is pending.
int ppto_day_value(int index);
// Carries out grant ('g'), deny ('d'), request ('r') or clear ('c') of the
// list's item (item -1: the cursor day), letter given negative as the menus
// pass it. Returns 1 when something was decided.
int ppto_list_command(int item, int letter, const char *text);
