// Popup-menu state that other parts read.
#include "shell/popup_state.h"

// Shared state for the popup menus: item positions that start at -1 rather than 0, since 0 is a
// real item position, plus values that outlive a single menu.
int8_t slot_highlight = -1, slot_day_row = -1, slot_day_only = -1, slot_row_only = -1, slot_match = -1,
       slot_avail = -1, slot_holes = -1, slot_not_for = -1, slot_extra = -1, slot_remote = -1;
int8_t slot_extra_pay = -1, slot_no_icon = -1, slot_no_show = -1, slot_remote_flag = -1, slot_pto = -1;
int8_t slot_pick_up = -1;
int day_heading_first, day_heading_end;
int quick_match = -1, quick_first = -1, quick_top, quick_paste = -1;
unsigned char popup_busy;
unsigned char note_popup_pending, split_popup_pending;
unsigned char request_flag_pending;
unsigned char extra_pay_display;

// Leaves the quick-note indexes, popup_busy, the pending marks and extra_pay_display as they are.
void reset_popup_slots() {
    slot_highlight = slot_day_row = slot_day_only = slot_row_only = slot_match = slot_avail = slot_holes =
        slot_not_for = slot_extra = slot_remote = -1;
    slot_extra_pay = slot_no_icon = slot_no_show = slot_remote_flag = slot_pto = slot_pick_up = -1;
    // Equal ends make the half-open range empty.
    day_heading_first = day_heading_end = 0;
}
