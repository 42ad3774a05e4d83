// Hover tips: a small window that explains a region after the mouse rests
// on it for 800 ms (timer 15).
#pragma once

#include "model/shell_hooks.h"
#include "model/rect.h"

struct hotspot_rec;
struct win_rec;

extern hotspot_rec *tip_pending;  // region whose tip waits for timer 15
extern unsigned char tip_capture; // the tip holds the main window's mouse capture
extern unsigned char tip_shown;   // a tip window is up
extern win_rec *tip_hwnd;         // the tip window while it exists
extern rect_rec tip_area;         // the rectangle of the region the tip is for

// Arms the tip of a region: nothing while a tip is up, for no region, or
// while another tracked timer than 15 is pending.
void tip_schedule(hotspot_rec *region);
// Timer 15: shows the pending tip.
void tip_show();
// Hides the tip and forgets a pending one.
void tip_hide();
// The same when a tip is pending or shown; returns 0 when there was nothing.
int do_tip_cancel();
// Paints the tip window: its outline, its face and its lines.
void paint_tip(win_rec *w);
