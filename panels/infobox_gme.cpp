// The InfoBox's GME site list. See infobox_gme.h.
#include "panels/infobox_gme.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/gme_fields.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/undo.h"
#include "panels/infobox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"

// Shows and edits the chosen site's share of the shown service's time. Filling the box or picking
// a site looks the share up with site_share_find, whose results come back in the shared
// share_found and share_total, so that call has to precede each use of them. Edits from the
// arrows, the combo's entries and its typed text all pass through store_share, which writes the
// record, marks the change and refreshes the display. Text the code itself puts into the combo is
// bracketed by item_text_setting so that it isn't taken for typing.
int gme_chosen_site;

enum { IB_PERCENT = 1491, IB_PERCENT_UP = 1161, IB_PERCENT_DOWN = 1162, IB_SITE_AT = 1492 };

static unsigned char percent_typed; // the combo's text was typed since it got the focus

static service_rec *shown_service() {
    return infobox_site_mode && infobox_match ? (service_rec *)infobox_match : nullptr;
}

static void enable_share_controls(win_rec *dlg, int on) {
    for (int id : {IB_PERCENT, IB_PERCENT_UP, IB_PERCENT_DOWN}) enable_window(get_item(dlg, id), on);
}

// The share in the combo: its entry when a multiple of 5, else the text.
static void show_share(win_rec *dlg, int share) {
    win_rec *combo = get_item(dlg, IB_PERCENT);
    if (!combo) return;
    if (share % 5 == 0) {
        list_set_sel(combo, share / 5);
    } else {
        char t[16];
        snprintf(t, sizeof t, "%d%%", share);
        list_set_sel(combo, LIST_NONE);
        item_text_setting = 1;
        set_window_text(combo, t);
        item_text_setting = 0;
    }
}

static void show_site(win_rec *dlg, service_rec *s, const obj_rec *site) {
    char t[NAME_SIZE + 8];
    snprintf(t, sizeof t, "at %s", site->name);
    set_text_if_changed(get_item(dlg, IB_SITE_AT), t);
    site_share_find(s, site->id);
    show_share(dlg, share_found);
    enable_share_controls(dlg, 1);
}

void gme_site_fill(win_rec *dlg) {
    win_rec *combo = get_item(dlg, IB_PERCENT);
    // The 21 entries are 0 to 100 in steps of 5; a combo already holding them is not rebuilt.
    if (combo && list_count(combo) != 21) {
        list_reset(combo);
        for (int v = 0; v <= 100; v += 5) {
            char t[8];
            snprintf(t, sizeof t, "%d%%", v);
            list_add(combo, t);
        }
    }
    service_rec *s = shown_service();
    obj_rec *site = gme_chosen_site ? find_obj(OBJ_SITE, gme_chosen_site) : nullptr;
    site_share_find(s, site ? site->id : 0);
    win_rec *list = get_item(dlg, IB_LIST);
    int at = LIST_NONE;
    // The chosen site counts only if the list has a row for it, matched by the site id in the
    // row's data, so the list must be filled before this runs.
    for (int i = 0; site && list && i < list_count(list); i++)
        if (list_get_data(list, i) == site->id) at = i;
    if (s && at != LIST_NONE) {
        list_set_sel(list, at);
        show_site(dlg, s, site);
        return;
    }
    set_text_if_changed(get_item(dlg, IB_SITE_AT), "Select a site ...");
    enable_share_controls(dlg, 0);
}

void gme_site_pick(win_rec *dlg, int site_id) {
    service_rec *s = shown_service();
    obj_rec *site = find_obj(OBJ_SITE, site_id);
    if (!s || !site) return;
    gme_chosen_site = site_id;
    // The lookup runs first because it sets the share_total tested next. With 60 and 25 at other
    // sites, a newly picked site gets 15.
    if (site_share_find(s, site_id) < 0 && share_total < 100 &&
        site_share_set(s, site_id, 100 - share_total) >= 0) {
        mark_modified();
        site_share_main(s);
    }
    show_site(dlg, s, site);
    list_redraw(get_item(dlg, IB_LIST));
}

int gme_percent_of(const char *text) {
    char digits[11];
    int n = 0;
    for (const char *p = text; p && *p && n < 10; p++)
        if (isdigit((unsigned char)*p)) digits[n++] = *p;
    digits[n] = 0;
    if (!n) return -1;
    int v = 0;
    // Stopping once the value passes 100 keeps a long digit string from overflowing: "1000" runs
    // 1, 10, 100, 1000 and gives -1.
    for (int i = 0; i < n && v <= 100; i++) v = v * 10 + (digits[i] - '0');
    return v <= 100 ? v : -1;
}

// The chosen site's share becomes value, written back into the combo.
static void store_share(win_rec *dlg, int value) {
    service_rec *s = shown_service();
    if (!s || !gme_chosen_site || value < 0 || value > 100) return;
    // An unchanged share is not written or marked as modified, but its text is still put back, so
    // a typed "45" becomes "45%".
    if (site_share_find(s, gme_chosen_site) < 0 || share_found != value) {
        if (site_share_set_balanced(s, gme_chosen_site, value) < 0) return;
        mark_modified();
        site_share_main(s);
    }
    char t[16];
    snprintf(t, sizeof t, "%d%%", value);
    item_text_setting = 1;
    set_window_text(get_item(dlg, IB_PERCENT), t);
    item_text_setting = 0;
    list_redraw(get_item(dlg, IB_LIST));
}

int gme_site_command(win_rec *dlg, int id, int code) {
    if (id != IB_PERCENT && id != IB_PERCENT_UP && id != IB_PERCENT_DOWN) return 0;
    service_rec *s = shown_service();
    if (!s || !gme_chosen_site) return 1;
    if (id != IB_PERCENT) {
        if (code != BUTTON_CLICKED) return 1;
        // Refreshes share_found, which the step below starts from; the result is held within 0 to
        // 100.
        site_share_find(s, gme_chosen_site);
        int v = share_found + (id == IB_PERCENT_UP ? 1 : -1);
        store_share(dlg, v < 0 ? 0 : v > 100 ? 100 : v);
        return 1;
    }
    switch (code) {
    case COMBO_SETFOCUS:
        percent_typed = 0;
        edit_hook(1);
        break;
    case COMBO_EDITCHANGE:
        if (!item_text_setting) percent_typed = 1;
        break;
    // Typed text is applied only when the combo loses the focus; text without a usable percentage
    // leaves the share alone.
    case COMBO_KILLFOCUS:
        if (percent_typed) {
            char t[80];
            get_window_text(get_item(dlg, IB_PERCENT), t, 11);
            int v = gme_percent_of(t);
            term_printf("Get number:  %d\n", v);
            if (v >= 0) store_share(dlg, v);
            percent_typed = 0;
        }
        edit_hook(-1);
        break;
    case COMBO_SELCHANGE: {
        int at = list_get_sel(get_item(dlg, IB_PERCENT));
        if (at >= 0) store_share(dlg, at * 5);
        break;
    }
    default:
        break;
    }
    return 1;
}
