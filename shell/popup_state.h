// Popup-menu state that other parts read: the slot bytes the shared
// builders fill (-1 while their item is not shown), the quick-note indexes
// and the few values that live from one menu to the next.
#pragma once

#include <cstdint>

#include "model/objects.h" // loose_match

// Slots of the Highlight items.
extern int8_t slot_highlight, slot_day_row, slot_day_only, slot_row_only, slot_match, slot_avail, slot_holes,
    slot_not_for, slot_extra, slot_remote;
// Slots of the day-flag items.
extern int8_t slot_extra_pay, slot_no_icon, slot_no_show, slot_remote_flag, slot_pto;
// "Staff can pick up open '%s' shifts".
extern int8_t slot_pick_up;
// The day-heading items placed into another menu: [first, end), 0 none.
extern int day_heading_first, day_heading_end;
// The quick-note items: the checked one (-1 none), the first numbered one,
// the highest used slot + 1, the paste-note item (-1 none).
extern int quick_match, quick_first, quick_top, quick_paste;
// Set while grid_popup runs.
extern unsigned char popup_busy;
// A right click landed on a note mark or a split mark (the hot-spot handler
// sets them; the cell menu consumes them).
extern unsigned char note_popup_pending, split_popup_pending;
// A right click landed on a new-request flag mark of one person's page.
extern unsigned char request_flag_pending;
// How the extra pay shows at the web service: 0 with the $ icon, 1 without,
// 9 not at all.
extern unsigned char extra_pay_display;
// Resets every slot byte to -1.
void reset_popup_slots();
