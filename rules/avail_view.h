// The calendar of a call page lists, in each day box, the staff available
// for the box's line; a change of who may work (a fill, a changed option)
// repaints it through refresh_avail_view.
#pragma once

// In the calendar view of a call schedule (not the person view) repaints
// the client area, so that every day box lists its available staff again;
// the repaint drops the boxes' old hover regions with it. flag 1 after a
// change of assignments, 2 after a change of sizes. Returns 1 when it
// repainted.
int refresh_avail_view(int flag);
