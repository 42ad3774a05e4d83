// The away picker: the drop-down list in the main window's toolbar that
// chooses what a click in the person view enters. See away_picker.h.
//
// The list's texts carry sort prefixes that are never drawn: "!!" and "!"
// put the two modes first, "." the away services of a colour class below
// 15, ";%d." the ordered ones, and "zzz" "View only" last. Each item's data
// is its service id (-101 for "View only", 0 for the modes).
#include "panels/away_picker.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/gme_fields.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/rule_engine.h"
#include "model/sort_rows.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "panels/gme_toggle.h"
#include "panels/passwords.h"
#include "panels/refresh.h"
#include "panels/setup.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/away_use.h"
#include "rules/person_lines.h"
#include "rules/request_entry.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/targets.h"
#include "tally/weights.h"
#include "views/avail_marks.h"
#include "views/calendar_rows.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "views/toolbar.h"

win_rec *away_picker_hwnd;
static const char *picker_tmpl; // the template the picker was made from

// The templates by situation: the list alone, the list with the sites of
// the person's lines, and in the multi-site mode the sites alone (outside
// the person view) or the sites then the list.
static const char tmpl_single[] = "MPDD", tmpl_list_and_sites[] = "MPDD2", tmpl_sites[] = "MPDD_MOE",
                  tmpl_sites_and_list[] = "MPDD_MOE2";
static std::map<int, int> site_person; // per site, the person shown when it was left
static int picker_longest;             // the longest away-service name of the last fill

enum { PICK_LIST = 1051, SITE_LIST = 1052, PICKER_X_GAP = 12 };
enum { COLOR_MODE = 15, COLOR_VIEW_ONLY = 44, COLOR_ORDERED_HIGH = 84 };
enum { COLOR_OVER = 56, COLOR_UNDER = 9, COLOR_EQUAL = 7 };

// ============================================================================
// Allowances
// ============================================================================

int count_person_marked_days(staff_rec *s, int a, int b) {
    if (!s) return 0;
    if (a == -11) {
        count_away_use(1);
        a = day_index(away_window_first);
        b = a + away_window_days - 1;
    } else if (a <= 0) {
        if (!cpg) return 0;
        a = day_index(cpg->jd);
        b = a + cpg->ndays - 1;
    }
    if (a < 1) a = 1;
    if (b > DAY_LAST_INDEX) b = DAY_LAST_INDEX;
    int days = 0, hundredths = 0;
    for (int d = a; d <= b; d++) {
        for (obj_rec *o = line_list; o; o = o->next) {
            const service_rec *l = (const service_rec *)o;
            if (l->days && l->days->v[d] == s->id && l->xpay && (l->xpay->v[d] & 0x40)) days++;
        }
        if (s->xpay && (s->xpay->v[d] & 0x40)) hundredths += get_point_adjust(s, d, 2);
    }
    return days + hundredths / 100;
}

int away_limit_for(staff_rec *s, const service_rec *away, int *used) {
    *used = away && away->id < AWAY_SERVICE_IDS ? away_use[away->id] : 0;
    if (!s || !away || s->tgtr <= 0 || !rule_has_cond_kind(s->tgtr, CK_OFF)) return -1;
    // The Target rule counts the person's days on the away service over
    // the away-count window against the days it allows.
    count_away_use(1);
    target_result_rec r = {};
    int colour = 0;
    if (!away_window_days ||
        !person_target_for(s, &colour, &r, away->id, 0, away_window_days, away_window_first))
        return -1;
    *used = r.target + r.diff;
    return r.target;
}

// ============================================================================
// Filling
// ============================================================================

// The text an away service is listed under, with its sort prefix.
static void listed_text(const service_rec *s, char *out, int size) {
    int cls = service_class(s);
    int at = -1;
    for (int i = 0; i < PICKER_ORDER_MAX && sch_hdr.topo[i]; i++)
        if (sch_hdr.topo[i] == s->id) at = i;
    if (cls < 15)
        snprintf(out, (size_t)size, ".%s", s->name);
    else if (at >= 0)
        snprintf(out, (size_t)size, ";%d.%s", at, s->name);
    else
        snprintf(out, (size_t)size, "%s", s->name);
}

// The shown text of a listed one: its sort prefix left off.
const char *picker_shown_text(const char *t) {
    if (t[0] == '!') return t[1] == '!' ? t + 2 : t + 1;
    if (t[0] == '.') return t + 1;
    if (!strncmp(t, "zzz", 3)) return t + 3;
    if (t[0] == ';') {
        const char *dot = strchr(t, '.');
        return dot ? dot + 1 : t;
    }
    return t;
}

// ============================================================================
// Sites
// ============================================================================

static int multi_site() {
    return sch_hdr.mioe != 0;
}

// Adds a site's entry to the site list, its data the site id (0 all sites).
static void add_site_entry(win_rec *list, const char *name, int id) {
    list_set_data(list, list_add(list, name), id);
}

// Selects the entry of the site in the site list, the first when it has none.
int away_picker_select(int site) {
    win_rec *list = away_picker_hwnd ? get_item(away_picker_hwnd, SITE_LIST) : nullptr;
    if (!list) return 0;
    for (int i = 0; i < list_count(list); i++)
        if ((int)list_get_data(list, i) == site) {
            list_set_sel(list, i);
            return 1;
        }
    list_set_sel(list, 0);
    return 0;
}

// The multi-site mode's site list: every site, the current one selected;
// disabled while the schedule is open as one page's extract.
static void fill_all_sites(win_rec *list) {
    ensure_unassigned_site();
    list_reset(list);
    for (obj_rec *o = site_list; o; o = o->next) add_site_entry(list, o->name, o->id);
    away_picker_select(cur_site_id);
    enable_window(list, sch_hdr.page_login <= 0);
}

// The site list of the single-site picker in "Select by shift": "-- All
// sites --" and the sites of the person's lines, the remembered one
// selected (all sites when it is gone).
static void fill_line_sites(win_rec *list) {
    list_reset(list);
    add_site_entry(list, "-- All sites --", 0);
    static service_rec *lines[STAFF_LINES_MAX + 1];
    list_staff_lines(person_view_staff(), lines, 0);
    uint8_t seen[LINE_SITES_MAX] = {};
    for (int i = 0; lines[i]; i++) {
        int id = lines[i]->site;
        if (id <= 0 || id >= LINE_SITES_MAX || seen[id]) continue;
        seen[id] = 1;
        const obj_rec *site = find_obj(OBJ_SITE, id);
        if (site) add_site_entry(list, site->name, id);
    }
    if (!away_picker_select(settings.picker_site)) settings.picker_site = 0;
}

// Widens the single-list picker for long away-service names: 1.5 times for
// names up to 16 characters, else 1.8 times, while it fits the main window.
static void widen_picker(win_rec *list, int longest) {
    if (longest <= 14 || picker_tmpl != tmpl_single) return;
    rect_rec lr, pr, client;
    get_window_rect(list, &lr);
    get_window_rect(away_picker_hwnd, &pr);
    get_client_rect(main_hwnd, &client);
    int w = lr.right - lr.left, extra = (longest <= 16 ? w / 2 : w * 4 / 5);
    int pw = pr.right - pr.left + extra;
    if (tb_right + PICKER_X_GAP + pw > client.right) return;
    point_rec at = {lr.left, lr.top};
    screen_to_client(away_picker_hwnd, &at);
    move_window(list, at.x, at.y, w + extra, lr.bottom - lr.top, 1);
    move_window(away_picker_hwnd, tb_right + PICKER_X_GAP, 2, pw, pr.bottom - pr.top, 1);
}

void place_away_picker() {
    if (!away_picker_hwnd) return;
    rect_rec r;
    get_window_rect(away_picker_hwnd, &r);
    point_rec at = {r.left, r.top};
    screen_to_client(main_hwnd, &at);
    if (at.x == tb_right + PICKER_X_GAP) return;
    move_window(away_picker_hwnd, tb_right + PICKER_X_GAP, 2, r.right - r.left, r.bottom - r.top, 1);
}

// While the GME page shows a report, the picker chooses the report.
static int report_mode() {
    return gme_kind != GME_NONE;
}

// The reports of the GME page, by kind.
static const struct {
    int kind;
    const char *name;
} gme_reports[] = {
    {GME_ROTATION, "Rotation info."}, {GME_FTE_REPORT, "FTE Report"}, {GME_PERSON, "Demographics"}};

static void fill_reports(win_rec *list) {
    for (const auto &r : gme_reports) list_set_data(list, list_add(list, r.name), r.kind);
    // Chosen by kind: a sorted list holds them in its own order.
    for (int i = 0, n = list_count(list); i < n; i++)
        if ((int)list_get_data(list, i) == gme_kind) list_set_sel(list, i);
}

int fill_away_picker() {
    if (!away_picker_hwnd) return 0;
    win_rec *sites = get_item(away_picker_hwnd, SITE_LIST);
    if (multi_site() && sites) fill_all_sites(sites);
    win_rec *list = get_item(away_picker_hwnd, PICK_LIST);
    if (!list) return 0;
    list_reset(list);
    if (report_mode()) {
        fill_reports(list);
        return 0;
    }
    list_set_data(list, list_add(list, "!!Simple Yes/No"), 0);
    list_set_data(list, list_add(list, "!Select by shift"), 0);
    int longest = 0, aways = 0;
    char t[NAME_SIZE + 16];
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!is_off_svc(s)) continue;
        listed_text(s, t, sizeof t);
        list_set_data(list, list_add(list, t), s->id);
        int n = (int)strlen(s->name);
        if (n > longest) longest = n;
        aways++;
    }
    list_set_data(list, list_add(list, "zzzView only"), PICK_VIEW_ONLY);
    int mode = settings.picker_mode;
    if (mode >= 2) {
        intptr_t data = mode < list_count(list) ? list_get_data(list, mode) : 0;
        if (mode >= list_count(list) || (!aways && data != PICK_VIEW_ONLY) ||
            (data != PICK_VIEW_ONLY && !find_obj(OBJ_SERVICE, (int)data)))
            mode = settings.picker_mode = 0;
    }
    list_set_sel(list, mode);
    picker_service = mode >= 2 ? (int)list_get_data(list, mode) : 0;
    count_away_use(0);
    if (!multi_site() && sites && mode != PICK_YES_NO) fill_line_sites(sites);
    picker_longest = longest;
    return longest;
}

// ============================================================================
// Drawing
// ============================================================================

int picker_count_text(const service_rec *s, char *out, int size) {
    staff_rec *p = person_view_staff();
    int used = 0;
    int allowed = p ? away_limit_for(p, s, &used) : -1;
    if (p && allowed >= 0) {
        allowed = prorate_limit(p, allowed);
        if (s->id == vac_service_id()) used += count_person_marked_days(p, -11, 0);
    }
    if (allowed >= 0) {
        if (used)
            snprintf(out, (size_t)size, "%d / %d", used, allowed);
        else
            snprintf(out, (size_t)size, "/ %d", allowed);
        return used > allowed ? COLOR_OVER : used < allowed ? COLOR_UNDER : COLOR_EQUAL;
    }
    if (used)
        snprintf(out, (size_t)size, "%d", used);
    else
        out[0] = 0;
    return COLOR_EQUAL;
}

// Opens the drawing of a list entry: its text into t, its rectangle in r
// filled (36 when selected). Null when there is nothing to draw.
static dc_rec *begin_entry(const draw_item_rec *di, char *t, int size, rect_rec *r, draw_state_rec *st) {
    if (!di->canvas || (int)di->item_id < 0) return nullptr;
    t[0] = 0;
    list_get_text(di->control, (int)di->item_id, t, size);
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return nullptr;
    *r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    save_window_draw_state(dc, r, st);
    set_clip_r(r);
    fill_rect(r->left, r->top, r->right, r->bottom, (di->state & STATE_SELECTED) ? 36 : 0);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    set_bk_transparent(1);
    return dc;
}

static void end_entry(const draw_item_rec *di, dc_rec *dc, draw_state_rec *st) {
    draw_end_dc(di->canvas, st);
    dc_release_window(dc);
}

// The baseline of a line of text centred in the rectangle.
static int entry_baseline(const rect_rec *r) {
    int th = line_height();
    return r->top + (r->bottom - r->top + 1 - th) / 2 + th * 4 / 5;
}

// A site list entry: the site's name in its colour ("-- All sites --" in 15).
static void draw_site_item(const draw_item_rec *di) {
    char t[NAME_SIZE + 16];
    rect_rec r;
    draw_state_rec st;
    dc_rec *dc = begin_entry(di, t, sizeof t, &r, &st);
    if (!dc) return;
    const site_rec *site = (const site_rec *)find_obj(OBJ_SITE, (int)di->item_data);
    set_text_colors(site && site->color ? (int)site->color : (int)COLOR_MODE, -2);
    draw_text(t, r.left + 4, entry_baseline(&r), (int)strlen(t));
    end_entry(di, dc, &st);
}

static void draw_picker_item(const draw_item_rec *di) {
    char t[NAME_SIZE + 16];
    rect_rec r;
    draw_state_rec st;
    dc_rec *dc = begin_entry(di, t, sizeof t, &r, &st);
    if (!dc) return;
    int cy = (r.top + r.bottom) / 2;
    int data = (int)di->item_data;
    const service_rec *s =
        data > 0 && !report_mode() ? (const service_rec *)find_obj(OBJ_SERVICE, data) : nullptr;
    int colour = COLOR_MODE;
    int x = r.left + 3;
    if (report_mode()) {
        x += 14; // a report's name alone
    } else if (data == PICK_VIEW_ONLY) {
        colour = COLOR_VIEW_ONLY;
        x += 14;
    } else if (!s) {
        x += draw_marker(avail_optin() ? 1 : 2, x, cy, -1, nullptr) + 4;
    } else {
        int cls = service_class(s);
        colour = cls >= 15 && t[0] == ';' ? COLOR_ORDERED_HIGH : cls;
        x += draw_marker(7, x, cy, colour, s) + 4;
    }
    int baseline = entry_baseline(&r);
    const char *shown = picker_shown_text(t);
    set_text_colors(colour == COLOR_VIEW_ONLY ? COLOR_VIEW_ONLY : 15, -2);
    draw_text(shown, x, baseline, (int)strlen(shown));
    if (s) {
        char c[32];
        int cc = picker_count_text(s, c, sizeof c);
        if (c[0]) {
            set_text_colors(cc, -2);
            draw_text(c, r.right - 4 - text_width(c, (int)strlen(c)), baseline, (int)strlen(c));
        }
    }
    end_entry(di, dc, &st);
}

// ============================================================================
// The child dialog
// ============================================================================

// A new entry chosen in the list: the mode, the service and the view.
static void picker_selected(win_rec *list) {
    int i = list_get_sel(list);
    if (i < 0) return;
    if (report_mode()) {
        // Another report: its field table, and the page drawn with it.
        int kind = (int)list_get_data(list, i);
        if (kind != gme_kind && kind >= GME_ROTATION && kind <= GME_PERSON) {
            ttsetup(kind);
            gme_stored_kind = kind;
            if (cpg) cpg->cols = gme_col_count;
            if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0);
        }
        set_focus(main_hwnd);
        return;
    }
    int was = settings.picker_mode;
    settings.picker_mode = (uint8_t)i;
    picker_service = i >= 2 ? (int)list_get_data(list, i) : 0;
    if (was != i) {
        person_view_refresh();
        show_away_picker();
    }
    set_focus(main_hwnd);
}

// A site chosen in the site list: the site filter in the multi-site mode,
// else the site whose lines "Select by shift" lists.
static void site_selected(win_rec *list) {
    int i = list_get_sel(list);
    if (i < 0) return;
    int site = (int)list_get_data(list, i);
    if (multi_site()) {
        set_site_filter(site);
    } else if (site != settings.picker_site) {
        settings.picker_site = (uint8_t)site;
        person_view_refresh();
    }
    set_focus(main_hwnd);
}

// The away services keep the service list's order in the picker; making
// the picker notes in the debug log that they are not reordered by use.
static void sort_aways_byuse() {
    term_printf("KILL sort_aways_byuse()...\n");
}

static intptr_t picker_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        away_picker_hwnd = w;
        sort_aways_byuse();
        fill_away_picker();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id == PICK_LIST) draw_picker_item(di);
        if (di->ctl_id == SITE_LIST) draw_site_item(di);
        return 1;
    }
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == PICK_LIST && (code == COMBO_SELCHANGE || code == COMBO_CLOSEUP)) {
            picker_selected(get_item(w, PICK_LIST));
            return 1;
        }
        if (id == SITE_LIST && code == COMBO_SELCHANGE) {
            site_selected(get_item(w, SITE_LIST));
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

// Repaints the list's items: the counts follow each request step.
static void redraw_picker() {
    if (away_picker_hwnd) invalidate_rect(get_item(away_picker_hwnd, PICK_LIST), nullptr, 0);
}

int show_away_picker() {
    const char *want = nullptr;
    if (person_view && !acad_sched) {
        want = tmpl_single;
        if (multi_site())
            want = tmpl_sites_and_list;
        else if (settings.picker_mode == PICK_BY_SHIFT) {
            static service_rec *lines[STAFF_LINES_MAX + 1];
            list_staff_lines(person_view_staff(), lines, 0);
            if (count_line_sites(lines) > 1) want = tmpl_list_and_sites;
        }
    } else if (multi_site())
        want = tmpl_sites;
    else if (report_mode())
        want = tmpl_single;
    if (away_picker_hwnd && picker_tmpl != want) close_away_picker();
    if (!want) return away_picker_hwnd != nullptr;
    if (away_picker_hwnd) {
        fill_away_picker();
        return 0;
    }
    picker_tmpl = want;
    win_rec *w = create_child_dialog(want, main_hwnd, picker_proc, 0);
    if (!w) return 0;
    away_picker_hwnd = w;
    away_picker_redraw = redraw_picker;
    rect_rec r;
    get_window_rect(w, &r);
    move_window(w, tb_right + PICKER_X_GAP, 2, r.right - r.left, r.bottom - r.top, 1);
    if (win_rec *list = get_item(w, PICK_LIST)) widen_picker(list, picker_longest);
    show_window(w, SHOW_NORMAL);
    return 1;
}

void close_away_picker() {
    if (away_picker_hwnd) destroy_window(away_picker_hwnd);
    away_picker_hwnd = nullptr;
    picker_tmpl = nullptr;
    away_picker_redraw = nullptr;
}

void away_picker_refresh(int again) {
    if (again) {
        // Made anew: the services on and off schedule decide its entries.
        close_away_picker();
        show_away_picker();
        return;
    }
    win_rec *list = away_picker_hwnd ? get_item(away_picker_hwnd, SITE_LIST) : nullptr;
    int at = list ? list_get_sel(list) : LIST_NONE;
    if (list && at != LIST_NONE && (int)list_get_data(list, at) == cur_site_id) return;
    away_picker_select(cur_site_id);
    fill_password_dialog();
}

int picker_select_service(int service_id) {
    win_rec *list = away_picker_hwnd ? get_item(away_picker_hwnd, PICK_LIST) : nullptr;
    if (!list) return 0;
    for (int i = 2; i < list_count(list); i++)
        if ((int)list_get_data(list, i) == service_id) {
            list_set_sel(list, i);
            settings.picker_mode = (uint8_t)i;
            picker_service = service_id;
            return 1;
        }
    return 0;
}

int away_picker_key(int letter) {
    win_rec *list = away_picker_hwnd ? get_item(away_picker_hwnd, PICK_LIST) : nullptr;
    if (!list) return 0;
    char t[NAME_SIZE + 16];
    for (int i = 2; i < list_count(list); i++) {
        if ((int)list_get_data(list, i) <= 0) continue;
        list_get_text(list, i, t, sizeof t);
        const char *shown = picker_shown_text(t);
        if (shown[0] && (shown[0] | 0x20) == (letter | 0x20)) {
            list_set_sel(list, i);
            picker_selected(list);
            return 1;
        }
    }
    return 0;
}

// ============================================================================
// The site filter
// ============================================================================

// The first person at the site, in list order.
static staff_rec *first_at_site(int site) {
    for (obj_rec *o = staff_list; o; o = o->next)
        if (staff_at_site((staff_rec *)o, site)) return (staff_rec *)o;
    return nullptr;
}

int set_site_filter(int site) {
    if (site == cur_site_id || (site && !find_obj(OBJ_SITE, site))) return 0;
    int old = cur_site_id;
    cur_site_id = site;
    away_picker_refresh(0);
    staff_rec *shown = person_view_staff();
    if (person_view && shown && !staff_at_site(shown, site)) {
        site_person[old] = shown->id;
        staff_rec *next = nullptr;
        if (request_entry_on() && cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row)
            next = (staff_rec *)cur_row;
        if (!next || !staff_at_site(next, site)) {
            auto at = site_person.find(site);
            next = at != site_person.end() ? (staff_rec *)find_obj(OBJ_STAFF, at->second) : nullptr;
            if (!next || !staff_at_site(next, site)) next = first_at_site(site);
            cursor_row = 1;
        }
        if (next) person_view = next->id;
    }
    if (class_view && cpg) compute_tallies(cpg->col_unit);
    view_title();
    redraw_header_from(0);
    full_redraw();
    refresh_all_views();
    return 1;
}

int resort_sites() {
    if (!multi_site()) return 0;
    sort_staff_list(OBJ_SITE);
    if (away_picker_hwnd) fill_away_picker();
    return 1;
}
