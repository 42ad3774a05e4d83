// Clicks on the main window's hot spots.
//
// A region's kind word holds the kind in its low 16 bits and the clicks it
// takes above them. Kinds whose work lies in parts of the program not
// built yet (drags, the popups of the page, the request and note marks)
// take their click and say so in the debug log.
#include "shell/hot_spots.h"

#include "views/drag_state.h"

#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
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
    if ((key_modifiers() & KEY_MOD_CTRL) || click == HOT_RIGHT) {
        not_built(100, click); // the type filter and the block-page popup
        return;
    }
    page_rec *pg = staff_type_page(type);
    if (!pg) return;
    if (pg != cpg) {
        if (settings.all_staff_view) settings.all_staff_view = 0;
        goto_page(pg, 1);
    }
}

// The work of a region of the given kind; returns 1 when the kind is known.
static int run_kind(int kind, int key, int click) {
    int right = click == HOT_RIGHT;
    static const struct {
        int kind;
        unsigned cmd;
    } commands[] = {{8, CMD_CALL_PAGE},    {9, CMD_SHIFT_PAGE}, {10, CMD_BLOCK_SCHEDULE},
                    {11, CMD_TABLE},       {12, CMD_CALENDAR},  {13, CMD_STATISTICS},
                    {16, CMD_TOOLBAR},     {17, CMD_INFOBOX},   {20, CMD_TALLY_PERIOD},
                    {24, CMD_CLINIC_PAGE}, {32, CMD_GME_PAGE},  {38, CMD_NEWS}};
    for (const auto &c : commands)
        if (c.kind == kind) {
            do_command(c.cmd, 0);
            return 1;
        }
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
        // The resize handles; on a call page Ctrl reverses the service order.
        if (right) return 0;
        if (call_page && (key_modifiers() & KEY_MOD_CTRL))
            reverse_service_order();
        else
            drag_resize(kind);
        return 1;
    case 5:
        // A release before timer 14 fires goes to that staff type's page.
        timer_start(14, double_click_time() / 2);
        return 1;
    case 14:
        if (block_page || clinic_page)
            do_command(CMD_ALL_STAFF, 0);
        else {
            settings.all_staff_view = 1;
            do_command(CMD_BLOCK_SCHEDULE, 0);
        }
        return 1;
    case 15:
        if (right)
            not_built(kind, click); // the view-preset popup
        else
            do_command(CMD_CONTENT, 0);
        return 1;
    case 19:
        if (right)
            not_built(kind, click); // the highlight popup
        else if (key_modifiers() & KEY_MOD_CTRL) {
            settings.hl_avail = settings.hl_avail ? 0 : 1;
            if (settings.hl_match) full_redraw();
        } else
            do_command(CMD_HILITE, 0);
        return 1;
    case 6:
        add_empty_row(); // the "Add a row" button under a block page's last row
        return 1;
    case 23:
        status_button();
        return 1;
    case 25:
        if (right)
            not_built(kind, click); // the view-as popup
        else
            do_command(CMD_PERSON_VIEW, 1);
        return 1;
    case 27:
        settings.hot_spot_27_flag = settings.hot_spot_27_flag ? 0 : 1;
        full_redraw();
        return 1;
    case 30:
        do_command(CMD_SITE_VIEW, 1);
        return 1;
    }
    if (kind >= 100 && kind <= 200) {
        page_tab(key, click);
        return 1;
    }
    if ((kind >= 1 && kind <= 4) || (kind >= 28 && kind <= 37 && kind != 30 && kind != 32) ||
        (kind >= 201 && kind <= 204) || (kind >= 302 && kind <= 313)) {
        not_built(kind, click);
        return 1;
    }
    return 0;
}

int hot_spot_click(int region, int click) {
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, region);
    if (!h) return 0;
    int bits = h->command;
    int kind = bits & 0xFFFF;
    if (click == HOT_RIGHT && !(bits & HOT_TAKES_RIGHT)) return 0;
    pressed_rect = {h->left, h->top, h->right, h->bottom};
    pressed_region = region;
    pressed_key = h->key;
    tip_cancel();
    if (kind != 23) status_last_mark = 0;
    int allowed = (click == HOT_LEFT && (bits & (HOT_TAKES_LEFT | HOT_TAKES_LEFT2))) ||
                  (click == HOT_RIGHT && (bits & HOT_TAKES_RIGHT)) ||
                  (click == HOT_DOUBLE && (bits & HOT_TAKES_DOUBLE));
    if (!allowed) return 0;
    int taken = run_kind(kind, h->key, click);
    if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0); // the region is drawn released again
    return taken;
}

void hot_spot_release() {
    if (tracked_timer != 14) return;
    timer_stop();
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, pressed_region);
    if (!h || (h->command & 0xFFFF) != 5) return;
    page_rec *pg = staff_type_page(pressed_key);
    if (pg && pg != cpg) goto_page(pg, 1);
}
