// Clicks on the main window's hot spots.
//
// A region's kind word holds the kind in its low 16 bits and the clicks it
// takes above them. Kinds whose work lies in parts of the program not
// built yet take their click and say so in the debug log.
#include "shell/hot_spots.h"

#include "views/drag_state.h"

#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/request_entry.h"
#include "shell/browser.h"
#include "panels/infobox.h"
#include "panels/note_ops.h"
#include "panels/refresh.h"
#include "shell/cell_popup.h"
#include "shell/commands.h"
#include "shell/grid_popup.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/row_popup.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "shell/dispatch.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/option_popups.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/status_line.h"
#include "shell/timers.h"
#include "views/redraw.h"

rect_rec pressed_rect;
int pressed_region;
int pressed_key;

int hot_spot_at(win_rec *w, int x, int y) {
    int found = 0;
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner == w && x >= h->left && x <= h->right && y >= h->top && y <= h->bottom) found = o->id;
    }
    return found;
}

// The block page of a staff type, or null.
static page_rec *staff_type_page(int type) {
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK && ((page_rec *)p)->staff_type == type) return (page_rec *)p;
    return nullptr;
}

static void not_built(int kind, int click) {
    term_printf("hot_spot_click: region kind %d (click %d) is not in the program yet\n", kind, click);
}

// Region 23, the status and news button: the last message again, or the
// news page for a news message; help without a message to show.
static void status_button() {
    if (status_last && (status_last_mark || (key_modifiers() & KEY_MOD_CTRL))) {
        if (status_kind) {
            do_command(CMD_NEWS, 0);
            return;
        }
        if (status_last_mark == 0) status_last_mark = 255;
        status_message(status_last, news_state > 0 ? 4000 : 2000, 0);
        return;
    }
    do_command(CMD_HELP, 0);
}

// A page tab of a staff type: another type's page becomes current.
static void page_tab(int type, int click) {
    if (key_modifiers() & KEY_MOD_CTRL) {
        not_built(100, click); // the type filter
        return;
    }
    page_rec *pg = staff_type_page(type);
    if (!pg) return;
    if (pg != cpg) {
        if (settings.all_staff_view) settings.all_staff_view = 0;
        goto_page(pg, 1);
    }
    if (click == HOT_RIGHT) block_page_popup(0, 1);
}

// The person the giveaway menu is for: the cursor's person of a block
// schedule or the person of one person's page, when the name holds "open"
// or "moonl".
static staff_rec *giveaway_person() {
    obj_rec *p = person_view       ? (obj_rec *)person_view_staff()
                 : cursor_row >= 1 ? cell_obj(0, cursor_row)
                                   : nullptr;
    if (!p || find_obj(OBJ_STAFF, p->id) != p) return nullptr;
    if (str_find_nocase(p->name, "open") < 0 && str_find_nocase(p->name, "moonl") < 0) return nullptr;
    return (staff_rec *)p;
}

// Right presses on the marks and headings of the page; 1 when taken.
static int right_on_page(int kind, int key) {
    switch (kind) {
    case HOT_KIND_REQUEST_MARK:
        request_popup(key);
        return 1;
    case HOT_KIND_NOTE_MARK:
        // The cell menu that follows opens the note menu; 3 says the mark is
        // a cell's, whose row's note the note box then shows.
        note_pos = key / 16;
        note_popup_pending = (key & 15) == 2 ? 3 : (key & 15) ? 2 : 1;
        return 0;
    case HOT_KIND_SPLIT_MARK:
        split_popup_pending = 1;
        return 0;
    case HOT_KIND_REQUEST_FLAG:
        request_flag_pending = 1; // the person-day menu that follows opens the flag menu
        return 0;
    case HOT_KIND_SWAP_FLAG:
        swap_flag_popup();
        return 1;
    case HOT_KIND_DAY_HEADING:
        hit_test_cell((pressed_rect.left + pressed_rect.right) / 2,
                      (pressed_rect.top + pressed_rect.bottom) / 2, 0);
        if (hit_col >= 1) goto_cell(hit_col, 0);
        day_heading_popup(0);
        return 1;
    }
    return -1;
}

// The work of a region of the given kind; returns 1 when the kind is known.
static int run_kind(int kind, int key, int click) {
    int right = click == HOT_RIGHT;
    static const struct {
        int kind;
        unsigned cmd;
    } commands[] = {{HOT_KIND_CALL_PAGE, CMD_CALL_PAGE},
                    {HOT_KIND_SHIFT_PAGE, CMD_SHIFT_PAGE},
                    {HOT_KIND_BLOCK_SCHEDULE, CMD_BLOCK_SCHEDULE},
                    {HOT_KIND_TABLE, CMD_TABLE},
                    {HOT_KIND_CALENDAR, CMD_CALENDAR},
                    {HOT_KIND_STATISTICS, CMD_STATISTICS},
                    {HOT_KIND_TOOLBAR, CMD_TOOLBAR},
                    {HOT_KIND_INFOBOX, CMD_INFOBOX},
                    {HOT_KIND_TALLY_PERIOD, CMD_TALLY_PERIOD},
                    {HOT_KIND_CLINIC_PAGE, CMD_CLINIC_PAGE},
                    {HOT_KIND_GME_PAGE, CMD_GME_PAGE},
                    {HOT_KIND_NEWS, CMD_NEWS}};
    for (const auto &c : commands)
        if (c.kind == kind) {
            do_command(c.cmd, 0);
            return 1;
        }
    switch (kind) {
    case HOT_KIND_SIZE_FIRST:
    case 2:
    case 3:
    case HOT_KIND_SIZE_LAST:
        // The resize handles; on a call page Ctrl reverses the service order.
        if (right) return 0;
        if (call_page && (key_modifiers() & KEY_MOD_CTRL))
            reverse_service_order();
        else
            drag_resize(kind);
        return 1;
    case HOT_KIND_STAFF_TYPE:
        // A release before the timer fires goes to that staff type's page.
        timer_start(TIMER_STAFF_TYPE_PRESS, double_click_time() / 2);
        return 1;
    case HOT_KIND_ALL_STAFF:
        if (block_page || clinic_page)
            do_command(CMD_ALL_STAFF, 0);
        else {
            settings.all_staff_view = 1;
            do_command(CMD_BLOCK_SCHEDULE, 0);
        }
        return 1;
    case HOT_KIND_CONTENT:
        if (right)
            view_preset_popup();
        else
            do_command(CMD_CONTENT, 0);
        return 1;
    case HOT_KIND_HIGHLIGHT:
        if (right)
            highlight_popup();
        else if (key_modifiers() & KEY_MOD_CTRL) {
            settings.hl_avail = settings.hl_avail ? 0 : 1;
            if (settings.hl_match) full_redraw();
        } else
            do_command(CMD_HILITE, 0);
        return 1;
    case HOT_KIND_ADD_ROW:
        add_empty_row(); // the "Add a row" button under a block page's last row
        return 1;
    case HOT_KIND_STATUS:
        status_button();
        return 1;
    case HOT_KIND_PERSON_VIEW:
        if (right)
            view_as_popup();
        else
            do_command(CMD_PERSON_VIEW, 1);
        return 1;
    case HOT_KIND_FLAG_TOGGLE:
        settings.hot_spot_27_flag = settings.hot_spot_27_flag ? 0 : 1;
        full_redraw();
        return 1;
    case HOT_KIND_SITE_VIEW:
        do_command(CMD_SITE_VIEW, 1);
        return 1;
    case HOT_KIND_VIEW_HELP:
        open_help_page_web(1);
        return 1;
    }
    if (right && kind == HOT_KIND_TALLY_OPTIONS) {
        if (tally_options_popup()) refresh_all_views();
        return 1;
    }
    if (right && kind == HOT_KIND_REQUESTS) {
        requests_button_popup();
        return 1;
    }
    if (right && kind == HOT_KIND_NAME_DISPLAY) {
        if (name_display_popup()) {
            refresh_infobox_reset();
            if (main_hwnd) set_focus(main_hwnd);
        }
        return 1;
    }
    if (kind == HOT_KIND_ROTATION_TIMES) {
        rotation_times_popup();
        return 1;
    }
    if (kind == HOT_KIND_GIVEAWAY) {
        giveaway_popup(giveaway_person());
        return 1;
    }
    if (kind == HOT_KIND_WEB_AVAIL) {
        unavailable_display_popup();
        return 1;
    }
    if (right) {
        int taken = right_on_page(kind, key);
        if (taken >= 0) return taken;
    }
    if (kind >= HOT_KIND_PAGE_TAB_FIRST && kind <= HOT_KIND_PAGE_TAB_LAST) {
        page_tab(key, click);
        return 1;
    }
    if ((kind >= HOT_KIND_BOXES_FIRST && kind <= HOT_KIND_BOXES_LAST && kind != HOT_KIND_SITE_VIEW &&
         kind != HOT_KIND_GME_PAGE) ||
        (kind >= HOT_KIND_UNBUILT_A_FIRST && kind <= HOT_KIND_UNBUILT_A_LAST) ||
        (kind >= HOT_KIND_UNBUILT_B_FIRST && kind <= HOT_KIND_UNBUILT_B_LAST)) {
        not_built(kind, click);
        return 1;
    }
    return 0;
}

int hot_spot_click(int region, int click) {
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, region);
    if (!h) return 0;
    int bits = h->command;
    int kind = bits & HOT_KIND_MASK;
    if (click == HOT_RIGHT && !(bits & HOT_TAKES_RIGHT)) return 0;
    pressed_rect = {h->left, h->top, h->right, h->bottom};
    pressed_region = region;
    pressed_key = h->key;
    tip_cancel();
    if (kind != HOT_KIND_STATUS) status_last_mark = 0;
    // A region drawn pressed while the button is down (the toolbar's
    // buttons) is one a left press acts on.
    int allowed = (click == HOT_LEFT && (bits & (HOT_TAKES_LEFT | HOT_TAKES_LEFT2 | HOT_DRAWN_PRESSED))) ||
                  (click == HOT_RIGHT && (bits & HOT_TAKES_RIGHT)) ||
                  (click == HOT_DOUBLE && (bits & HOT_TAKES_DOUBLE));
    if (!allowed) return 0;
    int taken = run_kind(kind, h->key, click);
    if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0); // the region is drawn released again
    return taken;
}

void hot_spot_release() {
    if (tracked_timer != TIMER_STAFF_TYPE_PRESS) return;
    timer_stop();
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, pressed_region);
    if (!h || (h->command & HOT_KIND_MASK) != HOT_KIND_STAFF_TYPE) return;
    page_rec *pg = staff_type_page(pressed_key);
    if (pg && pg != cpg) goto_page(pg, 1);
}
