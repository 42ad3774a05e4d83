// The lock bits of a row's day marks.
#pragma once

enum { DAY_MARK_LOCK = 0x0c };

// Non-zero when the day's lock bits of row n of the current page are set
// (a line's or a person's day mark); editing leaves such days alone.
int day_mark_lock(int row, int index);
