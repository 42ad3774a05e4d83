// The View > Block width commands: the current page's column unit.
#pragma once

// Gives the current page the column unit of a Block width command (0 day,
// 1 one week, 2 two weeks, 3 four weeks, 4 custom blocks): block pages
// re-cut their columns keeping the cursor's day and re-tally; in a call
// and shift schedule one week (1) asks for the weekly summary (unit 7),
// or back to day columns while it is shown. Redraws and refreshes every
// box. Returns 1 when the unit changed, else 0.
int column_unit_command(int type);
