// The deferred work of the main window's timers that belong to the page,
// the boxes and the web client (the rest run in run_timer itself).
#include "shell/timers_run.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/pages.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "panels/arrow_keys.h"
#include "panels/cpat_box.h"
#include "panels/infobox.h"
#include "panels/late_box.h"
#include "panels/box_refresh.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "rules/avail_view.h"
#include "rules/box_refresh.h"
#include "rules/travel_box.h"
#include "schedfile/installer.h"
#include "schedfile/new_year.h"
#include "shell/cmdline.h"
#include "shell/hot_spots.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "shell/popup_state.h"
#include "shell/settings.h"
#include "shell/timers.h"
#include "views/drag_state.h"
#include "views/geometry.h"
#include "views/redraw.h"
#include "views/toolbar.h"
#include "web/operations.h"

// Carries out postponed work when a timer fires: run_deferred_timer picks the handler by id and
// returns 1, or 0 when it has none for that id. Since a fired timer is already killed, a handler
// that must wait longer starts its timer again. The year change leaves its kind and text in these
// globals through queue_year_message, and year_message takes them up 50 ms later.
int year_message_kind;
char year_message_text[YEAR_MESSAGE_SIZE];
unsigned char popup_guard;

void queue_year_message(int kind, const char *text) {
    year_message_kind = kind;
    snprintf(year_message_text, sizeof year_message_text, "%s", text ? text : "");
    timer_start(TIMER_YEAR_MESSAGE, 50);
}

// Timer 37: the message the year change left. Kinds 2 and 3 then open the
// year before or after until one opens or the user gives up.
static void year_message() {
    // Copied and cleared before a box opens, so that a message queued while it is open is not
    // wiped afterwards. With sched_year 2020, kind 3 opens 2021 and kind 2 opens 2019; an empty
    // text skips the box but not the opening.
    int kind = year_message_kind;
    year_message_kind = 0;
    if (kind == 1) {
        ask_update_software(year_message_text);
        return;
    }
    if (year_message_text[0]) msg_ok(year_message_text);
    if (kind == 2 || kind == 3) open_year_file(sched_year + (kind == 3 ? 1 : -1), 0, nullptr);
}

// Timers 20 to 23: the previous or next used slot of the requests table.
static void step_request_slot(int dir) {
    request_block_rec *t = request_table(TABLE_REQUESTS);
    if (!t || !requests_hwnd[TABLE_REQUESTS]) return;
    // A slot is in use when its begin is non-zero. From slot 4 with 2 and 7 in use, dir -1 selects
    // 2 and dir 1 selects 7. The search stops at the table's ends without wrapping and then leaves
    // the selection alone.
    for (int s = t->selected + dir; s >= 0 && s < MAX_REQUESTS; s += dir)
        if (t->begin[s]) {
            select_request_slot(TABLE_REQUESTS, s);
            return;
        }
}

// Timer 14: the pressed staff-type button is drawn again; held, it is
// dragged across the columns.
static void staff_type_held() {
    refresh_toolbar_button(HOT_KIND_STAFF_TYPE);
    // The button may have been let go since the press, so its state is asked now; 0x8000 is the
    // down bit.
    if (key_state(VKEY_LBUTTON) & 0x8000) drag_hotspot(pressed_region);
}

// Timer 49: the strip just above the client area's bottom.
static void repaint_bottom_strip() {
    if (!main_hwnd) return;
    rect_rec r;
    if (!get_client_rect(main_hwnd, &r)) return;
    // A client area 600 high repaints rows 560 to 599; one lower than 40 is repainted whole.
    r.top = r.bottom - 40 > 0 ? r.bottom - 40 : 0;
    invalidate_rect(main_hwnd, &r, 0);
    update_window(main_hwnd);
}

int run_deferred_timer(unsigned id) {
    switch (id) {
    case TIMER_SETUP_COUNT:
        apply_setup_block_count();
        return 1;
    case TIMER_STAFF_TYPE_PRESS:
        staff_type_held();
        return 1;
    case TIMER_REQ_PREV:
    case TIMER_REQ_PREV_SHIFT:
        step_request_slot(-1);
        return 1;
    case TIMER_REQ_NEXT:
    case TIMER_REQ_NEXT_SHIFT:
        step_request_slot(1);
        return 1;
    case TIMER_PATTERN_LAYOUT:
        layout_pattern_buttons(1);
        reset_pattern_slots(0);
        return 1;
    case TIMER_PAGE_TAB:
        // Held with a filter pending, the button is asked again in 50 ms; held without one, the
        // tab is dragged; released, the pending filter is cleared and toggled once.
        if (key_state(VKEY_LBUTTON) & 0x8000) {
            if (pending_tab_filter)
                timer_start(TIMER_PAGE_TAB, 50); // still held: asked again
            else
                drag_page_tab();
        } else if (int type = pending_tab_filter) {
            pending_tab_filter = 0;
            toggle_skill_filter(type);
        }
        return 1;
    case TIMER_PREREQ_SHIFT:
        if (block_page && settings.prereq_check_on) pq_refresh();
        return 1;
    case TIMER_REQUEST_MARK:
        open_pending_request_mark();
        return 1;
    case TIMER_TRAVEL:
        refresh_travel_times();
        return 1;
    case TIMER_CURSOR_ROW:
        redraw_row(cursor_row);
        return 1;
    case TIMER_YEAR_MESSAGE:
        year_message();
        return 1;
    case TIMER_CHECK_OUT:
        // The check-out waits until the web window is gone, asking again after 100 ms.
        if (web_hwnd)
            timer_start(TIMER_CHECK_OUT, 100);
        else
            check_out_schedule(0, 0);
        return 1;
    case TIMER_INSTALLER:
        // A fetch that returns 0 raises setup_opt by one, and this path stops raising it at 41.
        if (!fetch_installer(sched_year + 1) && setup_opt < 41) setup_opt++;
        return 1;
    case TIMER_ARROW_HELD:
        // While an arrow key stays down only the timer is renewed, so the view is refreshed once,
        // after the release, and not for each step.
        if (arrow_key_down()) {
            timer_start(TIMER_ARROW_HELD, 400);
            return 1;
        }
        refresh_avail_view(1);
        return 1;
    case TIMER_TYPED_MATCH:
        reset_typed_match();
        return 1;
    case TIMER_POPUP_GUARD:
        popup_guard = 0;
        return 1;
    case TIMER_INFOBOX_CURSOR:
        refresh_infobox_reset();
        return 1;
    case TIMER_AVAIL_VIEW:
        refresh_avail_view(1);
        return 1;
    case TIMER_BOTTOM_STRIP:
        repaint_bottom_strip();
        return 1;
    case TIMER_CUSTOM_TIMES:
        late_box_refresh();
        full_redraw();
        return 1;
    case TIMER_NOTE_DRAG:
        if (key_state(VKEY_LBUTTON) & 0x8000) drag_column_items();
        return 1;
    case TIMER_NOTE_MARK:
        note_mark_click();
        return 1;
    }
    return 0;
}
