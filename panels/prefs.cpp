// Preferences. See prefs.h; the page tables are in prefs_pages.cpp.
//
// Sections: the values behind the controls; binding and showing a page;
// writing back and Cancel; enable rules; the page list and the frame; the
// dialog; run_preferences with its follow-ups.
//
// Radio buttons do not check themselves: a click sets the group's value and
// every radio button of the page is then ticked from its group's value.
#include <algorithm>
#include "panels/prefs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rule_engine.h"
#include "model/term.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/system.h"
#include "platform/window.h"
#include "rules/day_after.h"
#include "rules/rule_writer.h"
#include "schedfile/header.h"
#include "schedfile/lock.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/geometry.h"
#include "views/redraw.h"

win_rec *prefs_hwnd;
win_rec *prefs_page_hwnd;
void (*prefs_web_client_changed)(int publish_arg, int on, int tracking);
int (*prefs_fetch_outside)(int button);

enum { PREFS_LIST = 901, PREFS_FRAME = 902, PREFS_APPLY = 3, EDIT_DEFAULT_MAX = 48 };

// What the page record holds while the dialog runs.
static const pref_page_rec *shown_page; // the page in the frame
static int page_refresh_bits;           // its refresh steps
static int dialog_result;               // the refresh steps to run afterwards
static std::vector<int> shown_values;   // per binding: the value as the page was filled
static std::vector<std::string> shown_texts;
static int filling; // the page sets its own controls
static int times_pair_rule;        // "Kavri Options, 2": one of its two times checks was clear as it opened
static int open_rule_writer_after; // the dialog ended for the "Cancel clinics" rule

// ============================================================================
// The values behind the controls
// ============================================================================

static int get_value(const pref_bind &b) {
    if (!b.ptr) return 0;
    if (b.width == 4) {
        int32_t v;
        memcpy(&v, b.ptr, 4);
        return v;
    }
    return (int8_t)*b.ptr;
}

static void set_value(const pref_bind &b, int v) {
    if (!b.ptr) return;
    if (b.width == 4) {
        int32_t x = v;
        memcpy(b.ptr, &x, 4);
    } else {
        *b.ptr = (uint8_t)v;
    }
}

static std::string get_text(const pref_bind &b) {
    if (!b.ptr || b.size <= 0) return "";
    return std::string((const char *)b.ptr, strnlen((const char *)b.ptr, (size_t)b.size - 1));
}

static void set_text(const pref_bind &b, const char *t) {
    if (!b.ptr || b.size <= 0) return;
    snprintf((char *)b.ptr, (size_t)b.size, "%s", t);
}

static int is_text(const pref_bind &b) {
    return b.kind == 'e' && (b.etype == 's' || b.etype == 'p');
}

static win_rec *control(int id) {
    return prefs_page_hwnd ? get_item(prefs_page_hwnd, id) : nullptr;
}

// Whether the check or radio button id of dialog is ticked.
static int item_checked(win_rec *dialog, int id) {
    win_rec *c = dialog ? get_item(dialog, id) : nullptr;
    return c && button_get_check(c) == CHECK_ON;
}

// Ticks or clears the page's check or radio button id and gives it its
// hover tip, when it has one.
static void set_check_tip(int id, int ticked, const char *tip) {
    win_rec *c = control(id);
    if (!c) return;
    button_set_check(c, ticked ? CHECK_ON : CHECK_OFF);
    if (tip) set_item_tip(prefs_page_hwnd, id, tip, nullptr);
}

// The page's controls, copied into the dialog beside the page list.
enum { PAGE_MAX_CTLS = 40 };
static win_rec *page_ctls[PAGE_MAX_CTLS];
static int page_ctl_count;

struct clone_rec {
    win_rec *page;
    int x, y; // where the template's corner goes in the dialog
};

// Copies one child of the page template into the dialog: its kind, text,
// id, style and place, shifted onto the frame.
static int clone_control(win_rec *c, void *arg) {
    clone_rec *cr = (clone_rec *)arg;
    if (get_parent(c) != cr->page || page_ctl_count >= PAGE_MAX_CTLS) return 1;
    rect_rec r;
    get_window_rect(c, &r);
    point_rec tl{r.left, r.top};
    screen_to_client(cr->page, &tl);
    char text[300];
    get_window_text(c, text, sizeof text);
    int kind = control_kind(c);
    if (!kind) return 1;
    int h = r.bottom - r.top;
    win_rec *copy = create_control(kind, get_control_id(c), text, control_style(c), tl.x + cr->x,
                                   tl.y + cr->y, r.right - r.left, h, prefs_hwnd);
    if (!copy) return 1;
    if (!is_visible(c)) show_window(copy, SHOW_HIDE);
    page_ctls[page_ctl_count++] = copy;
    return 1;
}

static intptr_t clone_page_proc(win_rec *, unsigned, uintptr_t, intptr_t) {
    return 0;
}

// Takes the previous page's copies away and copies the template's in.
static int clone_page(const char *tmpl, int x, int y) {
    for (int i = 0; i < page_ctl_count; i++)
        if (page_ctls[i]) destroy_window(page_ctls[i]);
    page_ctl_count = 0;
    win_rec *page = create_child_dialog(tmpl, prefs_hwnd, clone_page_proc, 0);
    if (!page) return 0;
    clone_rec cr{page, x, y};
    enum_child_windows(page, clone_control, &cr);
    destroy_window(page);
    return 1;
}

// Forgets what the page's bindings showed and takes its hover tips away.
static void free_page_bindings() {
    shown_values.clear();
    shown_texts.clear();
    if (prefs_page_hwnd) remove_item_tips(prefs_page_hwnd);
}

// The bound controls of the page shown.
static int bind_count() {
    int n = 0;
    while (shown_page && shown_page->binds[n].kind) n++;
    return n;
}

// The current value of a radio group: the value of its ticked button, else
// the setting.
static int group_value(const pref_bind &b) {
    for (int i = 0; shown_page->binds[i].kind; i++) {
        const pref_bind &o = shown_page->binds[i];
        if (o.kind == 'r' && o.ptr == b.ptr && item_checked(prefs_page_hwnd, o.id)) return o.value;
    }
    return get_value(b);
}

// An edit's text as the page shows its value.
static std::string edit_text(const pref_bind &b) {
    char t[64];
    switch (b.etype) {
    case 'c':
    case 'd':
        snprintf(t, sizeof t, "%d", get_value(b));
        return t;
    case 't':
        format_time_of_day(get_value(b) - 10, t, 0, 1, 0);
        return t;
    default:
        return get_text(b);
    }
}

// ============================================================================
// Binding and showing
// ============================================================================

// Before a page shows: values the page would show out of range are set back
// to what it shows (the target day count of "Call tallies, 2").
static void fix_page_values(const pref_page_rec *p) {
    if (p->index == 17 && (settings.target_days < 0 || settings.target_days > 365)) settings.target_days = 0;
}

// The block schedules' "Default login string" button says " **" while one is set.
static void login_string_mark() {
    if (!shown_page || shown_page->index != 11 || !acad_sched || !control(953)) return;
    set_window_text(control(953),
                    sch_hdr.dvpa && sch_hdr.dvpa[0] ? "Default login string **" : "Default login string");
}

static void bind_prefs_page() {
    times_pair_rule = shown_page && shown_page->index == 3 &&
                      !(settings.web_whos_on_no_times && settings.web_whos_on_times);
    free_page_bindings();
    int n = bind_count();
    shown_values.assign((size_t)n, 0);
    shown_texts.assign((size_t)n, "");
    filling = 1;
    for (int i = 0; i < n; i++) {
        const pref_bind &b = shown_page->binds[i];
        win_rec *c = control(b.id);
        if (!c) continue;
        if (b.kind == 'c') {
            shown_values[i] = get_value(b) != 0;
            set_check_tip(b.id, shown_values[i], b.tip);
        } else if (b.kind == 'r') {
            shown_values[i] = get_value(b);
            set_check_tip(b.id, get_value(b) == b.value, b.tip);
        } else if (b.kind == 'e') {
            if (is_text(b)) {
                shown_texts[i] = get_text(b);
            } else {
                shown_values[i] = get_value(b);
            }
            std::string t = edit_text(b);
            set_dlg_item_text(prefs_page_hwnd, b.id, t.c_str());
            edit_limit_text(c, (b.max > 0 ? b.max : EDIT_DEFAULT_MAX) - 1);
        }
    }
    filling = 0;
}

// ============================================================================
// Writing back, Cancel
// ============================================================================

// The texts of the "Call tallies" page's two checks follow the weekend choice.
static void weekend_texts() {
    if (!shown_page || shown_page->index != 9) return;
    int fri_sat = item_checked(prefs_page_hwnd, 937);
    char a[120], b[120], now[120];
    snprintf(a, sizeof a, "Put %s shifts in wkend total if they end after:", fri_sat ? "Thurs." : "Friday");
    snprintf(b, sizeof b,
             "Put %s shifts in wkday total if they start on or after:", fri_sat ? "Sat." : "Sunday");
    if (control(930) && get_window_text(control(930), now, sizeof now) >= 0 && strcmp(now, a) != 0)
        set_window_text(control(930), a);
    if (control(931) && get_window_text(control(931), now, sizeof now) >= 0 && strcmp(now, b) != 0)
        set_window_text(control(931), b);
}

int read_prefs_page(int mode) {
    if (!shown_page || !prefs_page_hwnd) return 0;
    int changed = 0;
    for (int i = 0; shown_page->binds[i].kind; i++) {
        const pref_bind &b = shown_page->binds[i];
        win_rec *c = control(b.id);
        if (!c) continue;
        if (b.kind == 'c') {
            int on = button_get_check(c) == CHECK_ON;
            if (on != (get_value(b) != 0)) {
                changed = 1;
                if (mode) set_value(b, on);
            }
        } else if (b.kind == 'r') {
            if (button_get_check(c) != CHECK_ON) continue;
            if (b.value != get_value(b)) {
                changed = 1;
                if (mode) set_value(b, b.value);
            }
        } else if (b.kind == 'e') {
            char t[256];
            int max = b.max > 0 ? b.max : EDIT_DEFAULT_MAX;
            if (max > (int)sizeof t) max = (int)sizeof t;
            get_dlg_item_text(prefs_page_hwnd, b.id, t, max);
            if (is_text(b)) {
                if (get_text(b) != t) {
                    changed = 1;
                    set_text(b, t);
                }
            } else if (b.etype == 't') {
                if (!mode) continue;
                int q = get_value(b) - 10;
                if (parse_time_of_day(t, &q) && q + 10 != get_value(b)) {
                    changed = 1;
                    set_value(b, q + 10);
                }
            } else {
                // A text that does not read as a number stores 0.
                int v = atoi(t);
                if (b.etype == 'c') v = (int8_t)v;
                if (v != get_value(b)) {
                    changed = 1;
                    set_value(b, v);
                }
            }
        }
    }
    if (mode == 0) weekend_texts();
    if (mode == 1 && shown_page->index == 9) view_title();
    return changed ? page_refresh_bits : 0;
}

// Puts back every value of the page that differs from what it showed.
static int cancel_page() {
    if (!shown_page || shown_values.size() < (size_t)bind_count()) return 0;
    int put_back = 0;
    for (int i = 0; shown_page->binds[i].kind; i++) {
        const pref_bind &b = shown_page->binds[i];
        if (is_text(b)) {
            if (get_text(b) != shown_texts[i]) {
                set_text(b, shown_texts[i].c_str());
                put_back = 1;
            }
        } else if (b.kind == 'c') {
            if ((get_value(b) != 0) != shown_values[i]) {
                set_value(b, shown_values[i]);
                put_back = 1;
            }
        } else if (get_value(b) != shown_values[i]) {
            set_value(b, shown_values[i]);
            put_back = 1;
        }
    }
    return put_back ? page_refresh_bits : 0;
}

// ============================================================================
// Enable rules
// ============================================================================

static int cancel_rule_exists() {
    for (obj_rec *r = rule_list; r; r = r->next)
        if (r->kind_field == RT_CANCEL_CLINICS) return 1;
    return 0;
}

// Whether a rule holds; id 0 always does.
static int rule_holds(int id, int want) {
    if (!id) return 1;
    switch (id) {
    case PR_NO_CANCEL_RULE:
        return (!cancel_rule_exists()) == (want != 0);
    case PR_BLOCK_SCHED:
        return (acad_sched != 0) == want;
    case PR_CALL_SCHED:
        return (acad_sched == 0) == want;
    case PR_PWD_UNLOCKED:
        return ((int8_t)settings.remember_pwd_lock <= 0) == want;
    case PR_NO_SITE:
        return (cur_site_id == 0) == want;
    case PR_NOT_HOSTED:
        return want;
    case PR_WEEKEND_TZ: {
        if (item_checked(prefs_page_hwnd, 937)) return want;
        int west = plat_zone_bias_minutes() / 60;
        return (west < 3 || west > 9) == want;
    }
    case PR_NO_WEB_SID:
        return (sch_hdr.web_sid[0] == 0) == want;
    case PR_PAIR_CLEAR:
        // want names the other check of the pair.
        return !times_pair_rule || !item_checked(prefs_page_hwnd, want);
    }
    if (id > 0) return item_checked(prefs_page_hwnd, id) == (want != 0);
    // A radio button of the page: its group's value is the button's.
    for (int i = 0; shown_page->binds[i].kind; i++) {
        const pref_bind &b = shown_page->binds[i];
        if (b.kind == 'r' && b.id == -id) return (group_value(b) == b.value) == (want != 0);
    }
    return 1;
}

void prefs_update_enabling() {
    if (!prefs_hwnd || !shown_page) return;
    enable_dlg_item(prefs_hwnd, PREFS_APPLY, read_prefs_page(0) != 0);
    for (int i = 0; shown_page->binds[i].kind; i++) {
        const pref_bind &b = shown_page->binds[i];
        if (!b.rule_id && !b.rule2_id) continue;
        int on = rule_holds(b.rule_id, b.rule_want) && rule_holds(b.rule2_id, b.rule2_want);
        enable_dlg_item(prefs_page_hwnd, b.id, on);
    }
}

// ============================================================================
// Refresh steps
// ============================================================================

static int refresh_bits_of(int index) {
    int cal = calendar_view || class_view;
    switch (index) {
    case 0:
        return block_page && !calendar_view ? PREF_REDRAW | PREF_LAYOUT : 0;
    case 1:
        return block_page && !calendar_view ? PREF_REDRAW | PREF_REFRESH_BOXES : 0;
    case 2:
        return PREF_REDRAW;
    case 4:
        if (class_view) return PREF_REDRAW | PREF_TALLIES;
        return PREF_REDRAW | PREF_REFRESH_BOXES | (clinic_layer ? PREF_COUNT_CHANGE | PREF_CLINIC_MARKS : 0);
    case 5:
        return PREF_REFRESH_BOXES | (cal ? PREF_REDRAW : 0);
    case 6:
        return PREF_DAY_LINKS | (shift_page || (!acad_sched && call_page) ? PREF_REDRAW : 0);
    case 7:
        return PREF_REFRESH_BOXES;
    case 9:
    case 17:
        if (class_view) return PREF_REDRAW | PREF_REFRESH_BOXES | PREF_COUNT_CHANGE | PREF_TALLIES;
        return (!acad_sched && (call_page || shift_page) && cursor_row > 0 && cursor_col > 0)
                   ? PREF_REDRAW | PREF_REFRESH_BOXES | PREF_COUNT_CHANGE
                   : 0;
    case 11:
        return acad_sched ? PREF_REDRAW : 0;
    case 22:
        return PREF_REQUESTS;
    }
    return 0;
}

void prefs_refresh(int bits) {
    if (!bits) return;
    if (bits & PREF_CLINIC_MARKS)
        for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->clinic_cache_count = -1;
    if (bits & PREF_COUNT_CHANGE) mark_modified();
    if (bits & PREF_DAY_LINKS) {
        mark_day_links_stale();
        refresh_day_links();
    }
    if (bits & PREF_TALLIES) compute_tallies(0);
    if (bits & PREF_REDRAW) {
        view_title();
        full_redraw();
    }
    if (bits & PREF_REFRESH_BOXES) refresh_all_views();
    if (bits & PREF_LAYOUT) full_redraw();
    if (bits & PREF_REQUESTS) {
        refresh_ppto_box(1);
        refresh_request_rows_rule(0);
    }
}

// ============================================================================
// The page list and the frame
// ============================================================================

int prefs_page_list(int *out) {
    int n = 0;
    for (int i = acad_sched ? 0 : 5; i <= 22; i++) {
        if (acad_sched && (i == 16 || i == 20 || i == 22)) continue;
        out[n++] = i;
    }
    return n;
}

// The page record of an index for the schedule kind.
static const pref_page_rec *page_of(int index) {
    const char *want = index == 11   ? (acad_sched ? "P_WEB" : "P_WEBG")
                       : index == 15 ? (acad_sched ? "P_OOP_RES" : "P_OOP_ATT")
                                     : nullptr;
    for (int i = 0; i < pref_page_count; i++)
        if (pref_pages[i].index == index && (!want || !strcmp(pref_pages[i].tmpl, want)))
            return &pref_pages[i];
    return nullptr;
}

// Selects the page to open on in the page list, the first entry when it is
// not listed, and shows it.
static void show_prefs_start_page() {
    win_rec *list = prefs_hwnd ? get_item(prefs_hwnd, PREFS_LIST) : nullptr;
    if (!list || !list_count(list)) return;
    int at = 0;
    for (int i = 0; i < list_count(list); i++)
        if (list_get_data(list, i) == settings.prefs_start_page) at = i;
    list_set_sel(list, at);
    show_prefs_page((int)list_get_data(list, at));
}

int show_prefs_page(int index) {
    const pref_page_rec *p = page_of(index);
    if (!prefs_hwnd || !p) return 0;
    if (shown_page) prefs_refresh(read_prefs_page(2));
    free_page_bindings();
    settings.prefs_start_page = (uint8_t)index;
    fix_page_values(p);
    // The Ctrl key held while the System page opens lifts the remember-password lock.
    if (index == 8 && (key_modifiers() & KEY_MOD_CTRL)) settings.remember_pwd_lock = (uint8_t)-1;
    shown_page = p;
    page_refresh_bits = refresh_bits_of(index);
    point_rec at{0, 0};
    win_rec *frame = get_item(prefs_hwnd, PREFS_FRAME);
    if (frame) {
        rect_rec fr;
        get_window_rect(frame, &fr);
        at = point_rec{fr.left, fr.top};
        screen_to_client(prefs_hwnd, &at);
    }
    if (!clone_page(p->tmpl, at.x, at.y)) return 0;
    prefs_page_hwnd = prefs_hwnd;
    bind_prefs_page();
    login_string_mark();
    weekend_texts();
    prefs_update_enabling();
    set_focus(get_item(prefs_hwnd, PREFS_LIST));
    return 1;
}

// A radio button click: its group takes its value; every radio of the page
// is ticked from its group.
static void radio_click(int id) {
    const pref_bind *hit = nullptr;
    for (int i = 0; shown_page->binds[i].kind; i++)
        if (shown_page->binds[i].kind == 'r' && shown_page->binds[i].id == id) hit = &shown_page->binds[i];
    if (!hit) return;
    for (int i = 0; shown_page->binds[i].kind; i++) {
        const pref_bind &b = shown_page->binds[i];
        if (b.kind == 'r' && b.ptr == hit->ptr) set_check_tip(b.id, b.id == id, nullptr);
    }
}

// The debug bits of Ctrl+click on "Expert": Alt or Z flips bit 2, else bit 1.
static void expert_ctrl_click() {
    int bit = (key_modifiers() & KEY_MOD_ALT) || (key_state('Z') & 0x8000) ? 2 : 1;
    settings.dbg_force ^= (uint8_t)bit;
    term_printf("Preferences: debug bits %d\n", settings.dbg_force);
}

// "Kavri login string:": OK stores the trimmed text, an empty one removes
// it, Cancel leaves it.
static void ask_login_string() {
    char buf[61];
    snprintf(buf, sizeof buf, "%s", sch_hdr.dvpa ? sch_hdr.dvpa : "");
    cancelled = 0;
    prompt_dialog("GETSTR", "Kavri login string:", buf, sizeof buf, PROMPT_TEXT);
    if (cancelled) {
        cancelled = 0;
        return;
    }
    str_trim(buf);
    str_set(buf[0] ? buf : nullptr, &sch_hdr.dvpa);
    login_string_mark();
}

// The dialog ends as its close box ends it.
static void close_prefs(win_rec *w) {
    dialog_result = read_prefs_page(1);
    end_dialog(w, ID_OK);
}

// ============================================================================
// The dialog
// ============================================================================

// The page list takes the width the template gives it (a list's own wish
// is wider): the frame and the buttons move left and the dialog narrows.
static void narrow_page_list(win_rec *w) {
    win_rec *list = get_item(w, PREFS_LIST), *frame = get_item(w, PREFS_FRAME);
    if (!list || !frame) return;
    rect_rec lr = control_client_rect(w, list), fr = control_client_rect(w, frame);
    int want = (fr.right - fr.left) * 96 / 505;
    int cut = (lr.right - lr.left) - want;
    if (cut <= 0) return;
    move_window(list, lr.left, lr.top, want, lr.bottom - lr.top, 0);
    for (int id : {(int)PREFS_FRAME, (int)ID_OK, (int)ID_CANCEL, (int)PREFS_APPLY}) {
        win_rec *c = get_item(w, id);
        if (!c) continue;
        rect_rec r = control_client_rect(w, c);
        move_window(c, r.left - cut, r.top, r.right - r.left, r.bottom - r.top, 0);
    }
    rect_rec whole;
    get_window_rect(w, &whole);
    move_window(w, whole.left + cut / 2, whole.top, whole.right - whole.left - cut, whole.bottom - whole.top,
                0);
}

static intptr_t prefs_dialog_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    (void)lparam;
    switch (msg) {
    case MSG_INITDIALOG: {
        prefs_hwnd = w;
        // Narrowed first: the narrowing keeps a centred dialog centred, and a
        // saved place is where the narrowed dialog stood.
        narrow_page_list(w);
        if (settings.prefs_pos[0] || settings.prefs_pos[1]) {
            rect_rec a{0, 0, 1024, 768};
            work_area(&a);
            int x = settings.prefs_pos[0], y = settings.prefs_pos[1];
            if (x < 50) x = 0;
            if (x > a.right - 300) x = a.right - 300;
            if (y < 0) y = 0;
            if (y > a.bottom - 400) y = a.bottom - 400;
            move_window_to(w, x, y, 0);
        }
        // Centred over a small owner the dialog may start above or left of
        // the screen: its caption and page list stay in sight.
        {
            rect_rec a{0, 0, 1024, 768}, r;
            work_area(&a);
            get_window_rect(w, &r);
            if (r.left < a.left || r.top < a.top)
                move_window_to(w, std::max(r.left, a.left), std::max(r.top, a.top), 0);
        }
        // The frame (an empty static) only marks where the pages go: hidden,
        // it keeps its place and lies under no page's control.
        show_window(get_item(w, PREFS_FRAME), 0);
        win_rec *list = get_item(w, PREFS_LIST);
        int pages[23];
        int n = prefs_page_list(pages);
        for (int i = 0; i < n; i++) {
            const pref_page_rec *p = page_of(pages[i]);
            if (!p) continue;
            list_set_data(list, list_add(list, p->name), p->index);
        }
        show_prefs_start_page();
        enable_dlg_item(w, PREFS_APPLY, 0);
        return 1;
    }
    case MSG_MOVE: {
        rect_rec r;
        get_window_rect(w, &r);
        settings.prefs_pos[0] = r.left;
        settings.prefs_pos[1] = r.top;
        return 1;
    }
    case MSG_CLOSE:
        close_prefs(w);
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == PREFS_LIST) {
            if (code != LIST_SELCHANGE) return 1;
            int sel = list_get_sel(get_item(w, PREFS_LIST));
            if (sel != LIST_NONE) show_prefs_page((int)list_get_data(get_item(w, PREFS_LIST), sel));
            return 1;
        }
        if (id == ID_OK) {
            dialog_result = read_prefs_page(1);
            end_dialog(w, ID_OK);
            return 1;
        }
        if (id == PREFS_APPLY) {
            prefs_refresh(read_prefs_page(1));
            prefs_update_enabling();
            return 1;
        }
        if (id == ID_CANCEL) {
            dialog_result = cancel_page();
            end_dialog(w, ID_CANCEL);
            return 1;
        }
        if (!shown_page || filling) return 0;
        // Page 11's 953 is a button on block schedules, the "Default
        // screen" radio on call schedules (Ctrl+click there).
        if (id == 953 && shown_page->index == 11 && code == BUTTON_CLICKED &&
            (acad_sched || (key_modifiers() & KEY_MOD_CTRL))) {
            ask_login_string();
            if (acad_sched) return 1;
        }
        if (shown_page->index == 21 && id >= 950 && id <= 952 && code == BUTTON_CLICKED) {
            read_prefs_page(1);
            if (prefs_fetch_outside && prefs_fetch_outside(id) > 0) close_prefs(w);
            return 1;
        }
        if (id >= 950 && id <= 973 && code == BUTTON_CLICKED) {
            if (shown_page->index == 8 && id == 950 && (key_modifiers() & KEY_MOD_CTRL)) {
                expert_ctrl_click();
                return 1;
            }
            for (int i = 0; shown_page->binds[i].kind; i++)
                if (shown_page->binds[i].kind == 'r' && shown_page->binds[i].id == id) {
                    radio_click(id);
                    break;
                }
            prefs_update_enabling();
            return 1;
        }
        if (id == 1476 && shown_page->index == 4) {
            // The advanced cancel rule: the page is written back first.
            open_rule_writer_after = 1;
            close_prefs(w);
            return 1;
        }
        if ((id >= 930 && id <= 953 && code == BUTTON_CLICKED) ||
            (id >= 910 && id <= 933 && code == EDIT_CHANGE)) {
            prefs_update_enabling();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

// ============================================================================
// Running it
// ============================================================================

int run_preferences(int publish_arg, win_rec *owner, int start_page) {
    uint8_t lock_was = settings.file_locking, web_was = settings.web_client_mode,
            v2_was = settings.track_chgs, remember_was = settings.remember_pwd;
    settings.prefs_start_page = (uint8_t)(start_page < 0 ? 0 : start_page);
    shown_page = nullptr;
    dialog_result = 0;
    open_rule_writer_after = 0;
    intptr_t answer = dialog_box("PREFS", owner ? owner : main_hwnd, prefs_dialog_proc, 0);
    page_ctl_count = 0; // the copies went with the dialog
    free_page_bindings();
    prefs_page_hwnd = nullptr;
    prefs_hwnd = nullptr;
    shown_page = nullptr;
    prefs_refresh(dialog_result);
    if (open_rule_writer_after) {
        open_rule_writer_after = 0;
        open_rule_writer_type(0, RT_CANCEL_CLINICS | 0x8000);
    }
    if (settings.file_locking && !lock_was && change_count) lock_schedule_file();
    if (settings.remember_pwd && !remember_was) {
        int held = key_modifiers();
        if ((held & KEY_MOD_ALT) && (held & KEY_MOD_CTRL)) {
            settings.remember_pwd = 1;
        } else {
            settings.remember_pwd = 2;
            if (ask_yes_no("You must publish to the web to finish enabling\rthe remember-password option. "
                           "Publish now?") == 1 &&
                main_hwnd)
                post_message(main_hwnd, MSG_COMMAND, CMD_PUBLISH, 0);
        }
    }
    int v2_on = settings.track_chgs && !v2_was;
    if (settings.web_client_mode == web_was && settings.track_chgs == v2_was) return (int)answer;
    if (v2_on &&
        ask_yes_no(
            "Enable web-client V2 only if you've spoken with an\rKavri rep about beta testing simultaneous "
            "editing.\r\rThe feature is VERY new and should be used only with\rour guidance and great "
            "caution.\r\rContinue?") != 1) {
        settings.track_chgs = 0;
        v2_on = 0;
        if (settings.web_client_mode == web_was) return (int)answer;
    }
    if (prefs_web_client_changed && settings.web_client_mode != web_was)
        prefs_web_client_changed(publish_arg, settings.web_client_mode != 0, v2_on);
    return (int)answer;
}
