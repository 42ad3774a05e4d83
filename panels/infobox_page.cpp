// The InfoBox's pages: which page a cell gets, copying a page template's
// controls into the box when the page changes, and filling the page.
//
// A page is a dialog template (resources/dialog/). It is made as a child
// dialog of the box only long enough to read its controls' kinds, ids,
// texts, styles and places, which are made again as the box's own
// controls; so one procedure (infobox_proc) serves every page and a
// control id means one thing on every page. While the page stays the same
// its controls stay and only their contents change.
//
// Sections: choosing the page; copying a template; filling the page.
#include "panels/infobox.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_types.h"
#include "model/sched_header.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/block_dates.h"
#include "panels/block_pattern.h"
#include "panels/dialog_fills.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_gme.h"
#include "panels/infobox_items.h"
#include "panels/infobox_proc.h"
#include "panels/refresh.h"
#include "panels/service_settings.h"
#include "panels/setup.h"
#include "panels/view_span.h"
#include "panels/xwl_links.h"
#include "rules/avail.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/calendar_rows.h"
#include "views/cursor.h"
#include "views/shift_dates.h"

// model/rule_engine.h's answer, declared here because that header's
// condition kinds share names with model/cells.h's cell kinds.
int rule_matches_none(int jd, int rule_id);

char infobox_notice[400];
int infobox_owner_page;
unsigned char list_refill_pending;

static int name_top; // the top of the copied controls: below the name fields, or 4

// ============================================================================
// Choosing the page
// ============================================================================

static const char *const kind_pages[12] = {"PAGE", "STAFF", "ROT", "TIME", "sk",   "pb",
                                           "xc",   "xln",   "cpa", "CLI",  "SITE", "LISTS"};

// The all-staff (statistics) view: the staff page's tallies, or a call,
// shift or clinic page asked for in that view.
static int all_staff_view() {
    return cpg && (class_view || (cpg->view_mode == VIEW_ALL_STAFF && cpg->kind_field != PAGE_BLOCK));
}

static int cursor_jd() {
    return day_of_index(column_day_index(cursor_col > 0 ? cursor_col : 1));
}

// The line of the cursor row on a page of service rows, or null.
static service_rec *cursor_line() {
    if (!cpg || !svc_rows || cursor_row < 1) return nullptr;
    select_row(cursor_row);
    obj_rec *r = cur_row;
    if (!r) return nullptr;
    if (find_obj(OBJ_LINE, r->id) == r || find_obj(OBJ_SERVICE, r->id) == r) return (service_rec *)r;
    return nullptr;
}

// The notice pages of a line that needs no staff, or is not in use, on
// the cursor day: the page name with its notice, or null.
static const char *line_notice_page() {
    service_rec *line = cursor_line();
    if (!line || cursor_col < 1) return nullptr;
    int jd = cursor_jd();
    int wd = weekday_plain(jd);
    // A coverage rule says on which days the line is staffed, in place of
    // its weekdays and holidays.
    if (int rule = coverage_rule_of(line)) {
        if (rule_matches_none(jd, rule)) {
            snprintf(infobox_notice, sizeof infobox_notice,
                     "According to the coverage rule, %s does not need to be staffed on this day.",
                     line->name);
            return "INF_DOW";
        }
    } else {
        int holiday = holiday_at_day(column_day_index(cursor_col)) != 0;
        if (holiday && !line->sdoh) {
            snprintf(infobox_notice, sizeof infobox_notice, "%s does not need to be staffed on %s%s.",
                     line->name, "holidays", "");
            return "INF_DOW";
        }
        if (line->weekdays != 127 && line->weekdays && !(line->weekdays & (1 << wd)) && !holiday) {
            snprintf(infobox_notice, sizeof infobox_notice, "%s does not need to be staffed on %s%s.",
                     line->name, weekday_full_names[wd], "'s");
            return "INF_DOW";
        }
    }
    if (svc_inactive_on(line, jd)) {
        char day[24], when[24];
        date_mdy(jd, day, '-');
        int n =
            snprintf(infobox_notice, sizeof infobox_notice, "%s is not in use on %s.\r\r", line->name, day);
        if (n < 0 || n >= (int)sizeof infobox_notice) n = (int)strlen(infobox_notice);
        if (line->end_day && jd >= line->end_day) {
            date_mdy(line->end_day + 1, when, '-');
            snprintf(infobox_notice + n, sizeof infobox_notice - (size_t)n, "It stopped being staffed on %s.",
                     when);
        } else {
            date_mdy(line->start_day, when, '-');
            snprintf(infobox_notice + n, sizeof infobox_notice - (size_t)n,
                     "It begins as an active shift on %s.", when);
        }
        size_t have = strlen(infobox_notice);
        snprintf(infobox_notice + have, sizeof infobox_notice - have,
                 "\r\rRight click on the schedule to adjust when you begin or stop staffing %s.", line->name);
        return "INF_EBSO";
    }
    // A line staffed from another group's schedule on the day: its people
    // are chosen there, not from this list. The page says so in its own
    // words.
    if (staff_link_active(line, jd) && !xwl_is_by_individual(&line->xwl)) return "INF_XWL";
    return nullptr;
}

const char *choose_infobox_page(int kind) {
    infobox_multi = 0;
    infobox_notice[0] = 0;
    infobox_kind = cpg ? kind : IBK_SPECIAL;
    const char *list_page = acad_sched ? (infobox_site_mode ? "LISTNS_GME" : "LISTS") : "LISTS_PP";
    const char *page = nullptr;
    if (!acad_sched && !cpg) page = "EMPTY";
    if (!acad_sched && cpg && person_view) {
        if (kind == IBK_OFFSCH) {
            page = "OFFSCH";
        } else {
            page = "MYPG_INFO";
            infobox_kind = IBK_MYPAGE;
        }
    }
    if (page) return page;
    page = cpg && kind >= 0 && kind <= IBK_LIST ? (kind == IBK_LIST ? list_page : kind_pages[kind]) : "EMPTY";
    int ck = cpg ? cursor_cell_kind() : CK_NONE;
    if ((kind == IBK_PAGE || kind == IBK_TIME) && cpg && (svc_rows || clinic_page)) {
        page = "CALLPG";
        infobox_kind = IBK_TIME;
    }
    if (kind == IBK_SERVICE) {
        page = !acad_sched ? "ROT_PP" : shift_page ? "SHIFT" : "ROT";
    } else {
        if (kind == IBK_PERSON) {
            if (block_page) page = "STAFFB";
            obj_rec *first = cell_obj(1, 1);
            if (svc_rows && !transposed_view && first && find_obj(OBJ_STAFF, first->id) == first &&
                sel_list_mode != 0) {
                page = list_page;
                infobox_kind = IBK_LIST;
            }
        }
        if (infobox_kind == IBK_LIST && ck == CK_CLINIC && !infobox_site_mode) page = "LISTCLINS";
        if (!infobox_site_mode && infobox_kind == IBK_LIST &&
            (ck == CK_SERVICE || (block_page && sel_state))) {
            page = first_obj(OBJ_SERVICE) ? "LISTNS" : "INF_RL";
            infobox_multi = 1;
        }
    }
    if ((strcmp(page, "LISTCLINS") == 0 || kind == IBK_CLINIC) && settings.clinics_closed_holidays && cpg &&
        holiday_at_day(column_day_index(cursor_col > 0 ? cursor_col : 1))) {
        infobox_kind = IBK_SPECIAL;
        return "NOHOLCLIN";
    }
    if (swapped_axes) {
        infobox_kind = IBK_SPECIAL;
        return "UNXPOSE";
    }
    if (transposed_view) {
        infobox_kind = IBK_SPECIAL;
        return "IBSVC";
    }
    if (all_staff_view()) {
        if (last_call_page_type == 20) {
            infobox_kind = IBK_LIST;
            return "DTYHRS";
        }
        infobox_kind = IBK_TALLY;
        return "TALLY";
    }
    if (infobox_kind == IBK_LIST && svc_rows && !clinic_layer && (sel_list_mode <= 1 || !acad_sched)) {
        const char *notice = line_notice_page();
        if (notice) return notice;
    }
    return page;
}

// ============================================================================
// Copying a template
// ============================================================================

struct page_copy_rec {
    win_rec *page;
    int dx, dy; // from the template's client to the box's client
};

// Edit fields read with the limits of what they hold.
static int field_limit(int id) {
    switch (id) {
    case IB_PAGER:
    case IB_PHONE:
        return 60;
    case IB_EMAIL:
        return 80;
    case IB_NOTE:
        return 220;
    case IB_FOOTNOTE:
        return 400;
    case IB_ABBR2:
    case IB_CLINIC_ABBR:
        return 10;
    case IB_TARGET:
    case IB_YEAR_TARGET:
        return 8;
    default:
        return 0;
    }
}

static int copy_page_control(win_rec *c, void *arg) {
    page_copy_rec *pc = (page_copy_rec *)arg;
    if (get_parent(c) != pc->page) return 1;
    if (infobox_ctl_count >= INFOBOX_MAX_CTLS) {
        term_printf("kcct > MAX_CTLS!!!!\n");
        return 1;
    }
    rect_rec r;
    get_window_rect(c, &r);
    point_rec tl{r.left, r.top};
    screen_to_client(pc->page, &tl);
    char text[299];
    get_window_text(c, text, sizeof text);
    uint32_t style = control_style(c);
    int kind = control_kind(c);
    // A scroll bar keeps no control state of its own: the page's spin bars
    // are all vertical.
    const char *cls = get_class_name(c);
    if (!kind && cls && strcmp(cls, "SCROLLBAR") == 0) {
        kind = CTL_SCROLLBAR;
        style |= CS_VERT;
    }
    // The toggle and list-option buttons, the weekday buttons and the block
    // information are drawn: the other drawn buttons show their captions as
    // plain buttons.
    int id = get_control_id(c);
    int drawn = (id >= 1120 && id <= 1125) || id == 1427 || list_option_button(id) ||
                (id >= IB_DAY_FIRST && id <= IB_DAY_LAST) || id == IB_CLINIC_BLOCKS || id == IB_TRADE_POOL ||
                id == IB_DATE_FIRST || id == IB_DATE_LAST;
    if (kind == CTL_BUTTON && !drawn) style &= ~(uint32_t)CS_OWNERDRAW;
    int h = r.bottom - r.top;
    if (kind == CTL_COMBO) h += 120;
    win_rec *copy = create_control(kind, get_control_id(c), text, style, tl.x + pc->dx, tl.y + pc->dy,
                                   r.right - r.left, kind == CTL_COMBO ? r.bottom - r.top : h, infobox_hwnd);
    if (!copy) return 1;
    dialog_watch_control(infobox_hwnd, copy);
    if (kind == CTL_EDIT && field_limit(get_control_id(c)))
        edit_limit_text(copy, field_limit(get_control_id(c)));
    infobox_ctls[infobox_ctl_count++] = copy;
    if (infobox_ctl_count == INFOBOX_MAX_CTLS) term_printf("kcct > MAX_CTLS!!!!\n");
    return 1;
}

static intptr_t copy_page_controls(win_rec *, unsigned, uintptr_t, intptr_t) {
    return 0;
}

// Replaces the box's page controls by those of the template.
static void copy_page(const char *name) {
    for (int i = 0; i < infobox_ctl_count; i++)
        if (infobox_ctls[i]) destroy_window(infobox_ctls[i]);
    infobox_ctl_count = 0;
    if (edit_hook_on && main_hwnd) set_focus(main_hwnd);
    // The old page's hover texts would stand over the new page's controls.
    remove_item_tips(infobox_hwnd);
    win_rec *page = create_child_dialog(name, infobox_hwnd, copy_page_controls, 0);
    if (!page) return;
    page_copy_rec pc{page, 4, name_top};
    enum_child_windows(page, copy_page_control, &pc);
    destroy_window(page);
}

// The box's size around its controls.
static void size_to_page() {
    rect_rec box, client;
    get_window_rect(infobox_hwnd, &box);
    get_client_rect(infobox_hwnd, &client);
    int w = 0, h = name_top;
    win_rec *name = infobox_item(IB_NAME), *abbr = infobox_item(IB_ABBR);
    for (win_rec *c : {name, abbr}) {
        if (!c || !is_visible(c)) continue;
        rect_rec r;
        get_window_rect(c, &r);
        point_rec br{r.right, r.bottom};
        screen_to_client(infobox_hwnd, &br);
        if (br.x > w) w = br.x;
    }
    for (int i = 0; i < infobox_ctl_count; i++) {
        rect_rec r;
        if (!infobox_ctls[i] || !get_window_rect(infobox_ctls[i], &r)) continue;
        point_rec br{r.right, r.bottom};
        screen_to_client(infobox_hwnd, &br);
        if (br.x > w) w = br.x;
        if (br.y > h) h = br.y;
    }
    w += 6;
    h += 6;
    if (w < 200) w = 200;
    if (w != client.right || h != client.bottom) move_window(infobox_hwnd, box.left, box.top, w, h, 1);
}

void infobox_fit_page() {
    win_rec *list = infobox_item(IB_LIST);
    if (!list || !infobox_page || strncmp(infobox_page, "LIST", 4) != 0) return;
    rect_rec client, r;
    get_client_rect(infobox_hwnd, &client);
    get_window_rect(list, &r);
    point_rec tl{r.left, r.top};
    screen_to_client(infobox_hwnd, &tl);
    int h = client.bottom - tl.y - 4;
    if (h > 20) move_window(list, tl.x, tl.y, client.right - tl.x - 4, h, 1);
}

// ============================================================================
// Filling the page
// ============================================================================

static void set_item(int id, const char *text) {
    set_text_if_changed(infobox_item(id), text ? text : "");
}

static void show_item(int id, int show) {
    win_rec *w = infobox_item(id);
    if (w && (is_visible(w) != 0) != (show != 0)) show_window(w, show ? SHOW_NA : SHOW_HIDE);
}

static void set_number(int id, int n) {
    char t[16];
    snprintf(t, sizeof t, "%d", n);
    set_item(id, t);
}

static void enable_item(int id, int on) {
    enable_if_changed(infobox_item(id), on);
}

static void tip_item(int id, const char *tip) {
    if (infobox_item(id)) set_item_tip(infobox_hwnd, id, tip, nullptr);
}

void (*trade_pool_browse)(const staff_rec *person, int day);
int (*trade_pool_menu)(staff_rec *person);

void show_trade_pool_button(const staff_rec *person) {
    win_rec *b = infobox_item(IB_TRADE_POOL);
    if (!b) return;
    int open = person && str_find_nocase(person->name, "open") >= 0;
    int shown = person && sch_hdr.olsw[0] && (!acad_sched || open);
    show_item(IB_TRADE_POOL, shown);
    if (!shown) return;
    char tip[400];
    int n = snprintf(tip, sizeof tip, "Go to Kavri trade pool for %s.", person->name);
    if (open && n > 0 && n < (int)sizeof tip) {
        if (person->giveaway)
            snprintf(tip + n, sizeof tip - (size_t)n,
                     "\r\rAll %s shifts are available for giveaway.\rRight click for trade options.",
                     person->name);
        else
            snprintf(tip + n, sizeof tip - (size_t)n,
                     "\r\rRight click to make all shifts available for giveaway.");
    }
    set_item_tip(infobox_hwnd, IB_TRADE_POOL, tip, nullptr);
    invalidate_item(infobox_hwnd, IB_TRADE_POOL);
}

void set_name_width(int width) {
    win_rec *name = infobox_item(IB_NAME);
    rect_rec r;
    if (!name || !get_window_rect(name, &r)) return;
    static int template_width; // the width the box's template gives the field
    if (!template_width) template_width = r.right - r.left;
    win_rec *abbr = infobox_item(IB_ABBR);
    // The abbreviation beside the name is the one control on its row: a
    // page without it leaves the name its room.
    if (!width && abbr && !is_visible(abbr)) {
        align_item_edge(infobox_hwnd, IB_NAME, IB_ABBR, 2, 2);
        return;
    }
    if (!width) width = template_width;
    if (r.right - r.left == width) return;
    point_rec tl{r.left, r.top};
    screen_to_client(infobox_hwnd, &tl);
    move_window(name, tl.x, tl.y, width, r.bottom - r.top, 1);
}

// The weekday buttons' tips, by the person's standing availability code of
// each weekday: what a day of that code means in the schedule's mode.
static void weekday_tips(const staff_rec *p) {
    static const char *const opt_in[3] = {"Unavailable most %s's", "Available most %s's",
                                          "Never works on %s's"};
    static const char *const opt_out[3] = {"Available most %s's", nullptr, "Unavailable most %s's"};
    const char *const *tips = avail_optin() ? opt_in : opt_out;
    for (int d = 0; d < 7; d++) {
        int code = p->work_pref[d] <= 2 ? p->work_pref[d] : 0;
        if (!tips[code] || !infobox_item(IB_DAY_FIRST + d)) continue;
        char tip[60];
        snprintf(tip, sizeof tip, tips[code], weekday_full_names[d]);
        tip_item(IB_DAY_FIRST + d, tip);
    }
}

// The right edge field 1254 has on the page, kept while a target rule
// stretches it over the yearly field.
static int target_right = -1;

// Puts field 1254's right edge at right (client coordinates).
static void set_target_right(int right) {
    win_rec *w = infobox_item(IB_TARGET);
    if (!w) return;
    rect_rec r = control_client_rect(infobox_hwnd, w);
    if (r.right != right && right > r.left)
        move_window(w, r.left, r.top, right - r.left, r.bottom - r.top, 1);
}

// The target fields: a person with a target rule shows the rule's name
// across both fields, else the monthly and yearly targets.
static void fill_targets(staff_rec *p, int hours) {
    const char *unit = hours ? "Hours" : "Shifts";
    obj_rec *rule = p->tgtr > 0 ? find_obj(OBJ_RULE, p->tgtr) : nullptr;
    if (!rule) p->tgtr = 0; // the rule is gone
    win_rec *target = infobox_item(IB_TARGET), *year = infobox_item(IB_YEAR_TARGET);
    char tip[300];
    if (rule) {
        snprintf(tip, sizeof tip, "Target # of %s to work.\rClick to edit rule: %s", unit, rule->name);
        // The field takes eight digits as typed; a rule's name is longer.
        if (target) edit_limit_text(target, NAME_SIZE);
        item_text_setting = 1;
        set_item(IB_TARGET, rule->name);
        item_text_setting = 0;
        if (target && year) {
            rect_rec r = control_client_rect(infobox_hwnd, target);
            if (target_right < 0 || is_visible(year)) target_right = r.right;
            set_target_right(control_client_rect(infobox_hwnd, year).right);
        }
        show_item(IB_YEAR_TARGET, 0);
    } else {
        snprintf(
            tip, sizeof tip,
            "Target # of %s to work.\rValues > %d turn off targeting &\rshift conflict checking for this "
            "person\r\r<Ctrl> click for advanced targeting...",
            unit, 5000);
        // A person shown with a rule before left the field stretched.
        if (year && !is_visible(year) && target_right >= 0) set_target_right(target_right);
        show_item(IB_YEAR_TARGET, 1);
        if (target) edit_limit_text(target, field_limit(IB_TARGET));
        set_number(IB_TARGET, p->ptgt);
        set_number(IB_YEAR_TARGET, p->ptgy);
        tip_item(IB_YEAR_TARGET,
                 "Yearly target - use only if monthly targets vary\rbut should add up to a fixed "
                 "goal by year's end.");
    }
    tip_item(1255, tip);
    tip_item(IB_TARGET, tip);
}

// The person fields of a staff page.
static void fill_person(staff_rec *p, char *caption, int size) {
    if (!p) return;
    const char *type = obj_name(OBJ_SKILL, p->kind_field);
    if (infobox_kind == IBK_MYPAGE)
        snprintf(caption, (size_t)size, "%s: %s%s", type ? type : "", "", p->name);
    else
        snprintf(caption, (size_t)size, "%s%sStaff member", type ? type : "", type ? " " : "");
    set_item(IB_ABBR2, p->abbr2);
    set_item(IB_PAGER, p->pager);
    set_item(IB_PHONE, p->phone);
    set_item(IB_EMAIL, p->email);
    set_item(IB_NOTE, p->note_text);
    // Each field says what it holds: the fields carry no labels of their own.
    static const struct {
        int id;
        const char *tip;
    } tips[] = {{IB_ABBR2, "Alternate abbreviation"},
                {IB_PAGER, "Pager or primary contact #"},
                {IB_PHONE, "Telephone"},
                {IB_EMAIL, "Email"},
                {IB_NOTE, "Notes"},
                {IB_ABBR, "Abbreviation"},
                {1419, "More detailed contact info ..."}};
    for (const auto &t : tips)
        if (infobox_item(t.id)) set_item_tip(infobox_hwnd, t.id, t.tip, nullptr);
    show_trade_pool_button(p);
    int hours = cpg && cpg->tallies_hours;
    fill_targets(p, hours);
    weekday_tips(p);
    if (infobox_item(IB_STATUS)) {
        fill_fte_combo(infobox_hwnd, IB_STATUS, staff_fte(p), "full time", "part time");
        tip_item(IB_STATUS, "Full time / part time status");
    }
    if (!acad_sched) tip_item(1083, "Special request notes - Use only\ras an alternative to sticky notes.");
    if (!acad_sched && person_view) tip_item(1340, "Preferred days to work...");
    int range[2] = {cpg ? day_offset(cpg->jd) + 1 : 1, cpg ? day_offset(cpg->jd) + cpg->ndays : 1};
    int total = infobox_person_tally(p, range, cursor_col);
    int count = hours ? total / 4 : total;
    char t[24] = "";
    if (count) snprintf(t, sizeof t, "- %d -", count);
    set_item(IB_SCHEDULED, t);
    char tip[60];
    snprintf(tip, sizeof tip, "Scheduled to %d %s%s.", count, hours ? "hour" : "shift",
             count == 1 ? "" : "s");
    tip_item(IB_SCHEDULED, tip);
    // The name list is filled once per page; it shows the person the view
    // shows on every fill, whoever was shown when it was filled.
    win_rec *combo = infobox_item(IB_PERSON_PICK);
    if (combo && !list_count(combo)) fill_combo_sel_list(infobox_hwnd, IB_PERSON_PICK);
    int n = combo ? list_count(combo) : 0;
    for (int i = 0; i < n; i++)
        if (list_get_data(combo, i) == p->id && list_get_sel(combo) != i) list_set_sel(combo, i);
}

static const char *const block_titles[4] = {"Individual detail", "Team summary", "All staff",
                                            "All on-call staff"};
static const char *const call_titles[4] = {"", "Available staff", "All staff",
                                           "Staff already assigned to a shift/service"};

// The can-cover text of the current row: who its can-cover rule lets cover
// it, else everyone.
static void cover_text(char *text, int size) {
    service_rec *line = cursor_line();
    obj_rec *rule = line && has_cancover_rule(line, 1) ? find_obj(OBJ_RULE, line->ccov) : nullptr;
    if (rule)
        snprintf(text, (size_t)size, "People who can cover %s\rfrom rule: %s\r\rCtrl click to open rule.",
                 line->name, rule->name);
    else
        snprintf(text, (size_t)size, "All staff");
}

static const char conflicts_title[] = "Don't list people with conflicting shifts or clinics --\rworks with "
                                      "\"Variable call\" or shift services only";

// The hover tips of the list's nine mode and option buttons (1110-1118) on
// call and shift pages; the sixth keeps its own.
static void list_button_tips() {
    if (!(call_page || shift_page)) return;
    static char cover[300];
    const char *tally = shift_page ? "Hour & shift tallies" : "Call tallies";
    const char *targets = shift_page ? "Workload targets" : "Switch-day analysis";
    const char *block[9] = {block_titles[0],          block_titles[1], block_titles[2],
                            block_titles[3],          targets,         tally,
                            "Cross-coverage markers", conflicts_title, "Busy bar"};
    const char *call[9] = {nullptr, call_titles[1], call_titles[2], call_titles[3], targets,
                           tally,   nullptr,        nullptr,        "Busy bar"};
    const char **titles = acad_sched ? block : call;
    service_rec *line = cursor_line();
    if (line && has_cancover_rule(line, 1)) {
        cover_text(cover, sizeof cover);
        titles[2] = cover;
    }
    for (int i = 0; i < 9; i++)
        if (i != 5 && titles[i] && infobox_item(1110 + i))
            set_item_tip(infobox_hwnd, 1110 + i, titles[i], nullptr);
}

// The list buttons a page shows: the modes and options on call and shift
// pages, the tally and target buttons on shift pages, the block-schedule
// snippet unless the schedule is one person's own.
static void list_buttons() {
    int calls = call_page || shift_page;
    for (int id = 1110; id <= 1118; id++) show_item(id, calls);
    show_item(1119, shift_page);
    show_item(1126, shift_page);
    if (shift_page) tip_item(1119, "Set tally range & whether\rto tally by hours or shifts.");
    tip_item(1126, "Hour targets");
    int own = sch_hdr.mypg[0] != 0;
    if (own) list_block_snippet = 0;
    show_item(1127, !own);
    tip_item(1127, "Block-schedule snippet");
    show_item(1114, list_block_snippet && svc_rows);
    show_item(1116, list_block_snippet && svc_rows);
    if (!acad_sched) {
        service_rec *line = cursor_line();
        char tip[NAME_SIZE + 80];
        snprintf(tip, sizeof tip, "Show only people who aren't on shifts\rthat overlap in time with %s",
                 line ? line->name : "-?-");
        tip_item(1475, tip);
    }
    tip_item(1476, "Multi-column list\rRight click for options");
}

// The list page's caption and current entry.
static void fill_list(char *caption, int size) {
    if (!cpg || !svc_rows || infobox_site_mode) {
        if (infobox_site_mode) {
            obj_rec *s = infobox_match;
            snprintf(caption, (size_t)size, "GME Site for %s", s ? s->name : "");
            gme_site_fill(infobox_hwnd);
        } else {
            snprintf(caption, (size_t)size, "Selection list");
        }
    } else {
        int mode = sel_list_mode <= 3 ? sel_list_mode : 0;
        list_button_tips();
        char day[16];
        date_md(cursor_jd(), day, '-');
        if (clinic_layer) {
            // The half-day is the one the clinic layer shows (not the half
            // of a split block cell).
            snprintf(caption, (size_t)size, "Clinic list (for %s %s, %s)", day, tri_state_name(clinic_half),
                     weekday_full_names[weekday_plain(cursor_jd())]);
            invalidate_item(infobox_hwnd, IB_CLINIC_BLOCKS);
        } else {
            const char *title = (acad_sched ? block_titles : call_titles)[mode ? mode : 1];
            snprintf(caption, (size_t)size, "%s", title[0] ? title : "Selection list");
            service_rec *line = cursor_line();
            if (line && mode == 1 && call_page)
                snprintf(caption, (size_t)size, acad_sched ? "%s Team for %s" : "%s Staff available for %s",
                         line->name, day);
            else if (line && mode == 2 && has_cancover_rule(line, 1))
                snprintf(caption, (size_t)size, "%s Can-cover staff for %s", line->name, day);
        }
    }
    win_rec *list = infobox_item(IB_LIST);
    obj_rec *r = infobox_retargeting ? infobox_cell_rec : cur_cell_obj();
    int at = list && r && !infobox_multi ? infobox_list_index_of(r->id) : -1;
    if (at >= 0 && list_get_sel(list) != at) list_set_sel(list, at);
}

// The site page of the cursor service: the times it covers and how many
// its site staffs it with.
static void fill_site_coverage(char *caption, int size) {
    show_item(IB_ABBR, 0);
    show_item(IB_FOOTNOTE, 0);
    service_rec *s = (service_rec *)cursor_service();
    snprintf(caption, (size_t)size, "%s coverage setup", s ? s->name : "--");
    if (!s) return;
    show_service_times(infobox_hwnd, s);
    if (win_rec *c = infobox_item(IB_LINE_COUNT)) {
        fill_line_counts(infobox_hwnd, IB_LINE_COUNT, 10);
        const site_rec *site = s->site > 0 ? (const site_rec *)find_obj(OBJ_SITE, s->site) : nullptr;
        list_set_sel(c, site && site->lins > 0 ? site->lins - 1 : LIST_NONE);
    }
}

// The person view's away service of the day: how it is tallied and
// whether its look may change; an away service of a known class keeps the
// look of its class unless its name is its own.
static void fill_away_service(service_rec *s) {
    tip_item(IB_ABBR, "Abbreviation");
    tip_item(1568, "Show all pending requests");
    if (!s) return;
    int cls = service_class(s);
    if (cls == 9) s->vhrs = 1; // vacation is always tallied as vacation hours
    if (win_rec *b = infobox_item(1392)) button_set_check(b, s->vhrs ? CHECK_ON : CHECK_OFF);
    enable_item(1392, tally_vac_credits && cls != 9);
    if (win_rec *b = infobox_item(1428)) button_set_check(b, settings.hl_pooled ? CHECK_ON : CHECK_OFF);
    int own_look = cls == 15 || strlen(s->name) > 4;
    for (int id : {1120, 1121, 1122, (int)IB_NAME, (int)IB_ABBR}) enable_item(id, own_look);
    for (int id = 1120; id <= 1122; id++) invalidate_item(infobox_hwnd, id);
}

// The clinic list's and the clinic page's buttons: what they flag, and
// which apply to the view.
static void clinic_tips() {
    if (transposed_view) {
        show_item(1219, 0);
        show_item(1118, 0);
    } else {
        tip_item(1118, "Show call, special requests, etc.");
        tip_item(1477, "Treat as continuity clinic even if people\raren't in the clinic most weeks.");
        tip_item(1219,
                 "Flag team members who have\rclinic at the same time.\r\r<Alt> click to exclude pooled "
                 "services\r<Ctrl> click to flag clinic AND on call");
    }
    int own = sch_hdr.mypg[0] != 0;
    show_item(1217, !own && !transposed_view);
    show_item(IB_CLINIC_BLOCKS, !own && !transposed_view);
    show_item(1477, cursor_cell_kind() == CK_CLINIC);
}

// The all-staff view's tally page: what the first radios choose for the
// page type tallied (sessions of clinics, else hours or shifts), and the
// target tally where people have targets.
static void fill_tally_choices() {
    int clinic = last_call_page_type == PAGE_CLINIC;
    if (clinic) {
        static const char *const texts[3] = {"All", "am", "pm"};
        static const char *const tips[3] = {"Tally all sessions", "Tally AM only", "Tally PM only"};
        for (int i = 0; i < 3; i++) {
            set_item(1329 + i, texts[i]);
            tip_item(1329 + i, tips[i]);
        }
    } else {
        set_item(1329, "Hours");
        set_item(1330, "Shifts");
    }
    show_item(1331, clinic);
    if (acad_sched) {
        int on = last_call_page_type == PAGE_SHIFT || clinic;
        for (int id : {1329, 1330, 1349}) enable_item(id, on);
    }
    int targets = 0;
    if (!acad_sched) {
        int n = 0;
        for (obj_rec *o = first_obj(OBJ_STAFF); o && n < 20; o = o->next, n++)
            if (((staff_rec *)o)->ptgt || ((staff_rec *)o)->ptgy) targets++;
    }
    show_item(1336, !acad_sched && (settings.target_days_on || targets));
    // The original assignments are the copy a line keeps for tracking changes.
    int tracked = 0;
    for (obj_rec *o = first_obj(OBJ_LINE); o && !tracked && !acad_sched; o = o->next)
        tracked = ((service_rec *)o)->saved_days != nullptr;
    show_item(1499, tracked);
    tip_item(1328, "Sort rows");
    tip_item(1499,
             "Tally original assignments as stored for tracking changes.\rNumbers may not match what you "
             "see on the schedule\rbecause changes will not factor into the tallies.");
}

// The block page's spinner values, split day, number of blocks, block
// pattern and detail checks.
static void fill_block_controls() {
    // A view of columns of fixed days has no block of its own under the
    // cursor: the column's days stand for it.
    if (!load_block_spinners()) {
        int span[2];
        col_day_span(cursor_col > 0 ? cursor_col : 1, 0, span);
        span_start = day_of_index(span[0]);
        span_days = span[1] - span[0];
        half_day = (span_days + 1) / 2;
    }
    char t[40], d[24];
    date_mdy(span_start + half_day, d, '-');
    snprintf(t, sizeof t, "split %s", d);
    item_text_setting = 1;
    set_item(IB_BLOCK_HALF, t);
    set_number(IB_BLOCK_COUNT, cpg->block_count);
    item_text_setting = 0;
    win_rec *c = infobox_item(IB_BLOCK_PATTERN);
    if (c) {
        static const char *const patterns[] = {"Days",          "1 Week blocks", "2 Week blocks",
                                               "4 Week blocks", "Custom blocks", "Custom, by month",
                                               nullptr};
        if (list_count(c) != 6) fill_combo(infobox_hwnd, IB_BLOCK_PATTERN, patterns, nullptr);
        list_set_sel(c, cpg->col_unit <= 5 ? cpg->col_unit : 4);
    }
    win_rec *lock = infobox_item(IB_LOCK_DETAIL), *fit = infobox_item(IB_FIT_DETAIL);
    if (lock) button_set_check(lock, lock_block_detail ? CHECK_ON : CHECK_OFF);
    if (fit) button_set_check(fit, lock_block_detail ? CHECK_OFF : CHECK_ON);
}

// A tally weight with places decimals, one trailing "0" dropped: 1 reads
// "1.00" with three places, "1.0" with two.
static void weight_text(float weight, int places, char *text, int size) {
    snprintf(text, (size_t)size, "%1.*f", places, (double)weight);
    size_t n = strlen(text);
    if (n > 1 && text[n - 1] == '0') text[n - 1] = 0;
}

// Writes a weight into field 1208 without the field taking it as typed.
static void show_weight(const service_rec *s, int places) {
    char t[24];
    weight_text(s->cwt, places, t, sizeof t);
    item_text_setting = 1;
    set_item(IB_WEIGHT, t);
    item_text_setting = 0;
}

// The entry of the line-count combo that shows a service's lines: on pages
// of lines the count of its master, elsewhere its own (entry 0 for a
// service without call type).
static int line_count_entry_of(const service_rec *s, const service_rec *master, int page_lines) {
    if (!page_lines) return s->call_type ? line_count_index(s) : 0;
    // An away service on a call or shift schedule holds its slots as a
    // negative count: -1 one slot, -2 two.
    if (!acad_sched && master->nlines < 0) return -master->nlines - 1;
    return line_count_index(master);
}

// The call-type, cross-cover and line-count combos of a service page,
// with the entries of the service selected, and the buttons' captions.
static void fill_service_combos(service_rec *s, service_rec *master, int page_lines) {
    if (infobox_item(IB_CALL_TYPE)) {
        fill_call_types(infobox_hwnd, IB_CALL_TYPE, acad_sched ? 15 : 8);
        select_call_type(infobox_hwnd, IB_CALL_TYPE, s->call_type);
    }
    win_rec *x = infobox_item(IB_XCOVER);
    if (x) {
        static const char *const xc[] = {"No x-cover", "X-cover", "Use x-cover", nullptr};
        fill_combo(infobox_hwnd, IB_XCOVER, xc, nullptr);
        list_set_sel(x, s->xcov <= 2 ? s->xcov : 0);
    }
    win_rec *c = infobox_item(IB_LINE_COUNT);
    if (c) {
        fill_line_counts(infobox_hwnd, IB_LINE_COUNT, -111);
        list_set_sel(c, line_count_entry_of(s, master, page_lines));
    }
    // The check marks show the service's bytes; the condense mark the
    // master's (or the service's own), as a click writes it.
    const struct {
        int id;
        uint8_t on;
    } checks[] = {{1138, s->avcl}, {1139, s->anya}, {1358, master->cond}};
    for (const auto &k : checks)
        if (win_rec *b = infobox_item(k.id)) button_set_check(b, k.on ? CHECK_ON : CHECK_OFF);
    show_staffed_by_caption(s, nullptr, 0);
    show_pool_caption(s, nullptr, 0);
    if (infobox_item(IB_XCOVER_BTN) && acad_sched) show_xcover_caption(s, nullptr, 0);
}

// The SHIFT page of a shift page of a block schedule: the line's pattern,
// who staffs it and its weight.
static void fill_shift_line(const service_rec *s) {
    win_rec *c = fill_combo(infobox_hwnd, IB_PATTERN, nullptr, nullptr);
    if (c) {
        list_add(c, "- No pattern -");
        for (obj_rec *p = first_obj(OBJ_PATTERN); p; p = p->next) list_add(c, p->name);
        obj_rec *p = s->shpa > 0 ? find_obj(OBJ_PATTERN, s->shpa) : nullptr;
        int at = p ? list_find(c, -1, p->name, 1) : 0;
        list_set_sel(c, at >= 0 ? at : 0);
    }
    show_staffed_by_caption(s, nullptr, 0);
    show_weight(s, 2);
}

// The days of a block cell's two parts: the first runs from the block's
// first day while the person's day value stays the same.
static void split_caption(const staff_rec *p, char *caption, int size) {
    int span[2];
    col_day_span(cursor_col, 0, span);
    int first = 0;
    if (p->days && span[0] >= 1 && span[0] <= DAY_LAST_INDEX) {
        int v = p->days->v[span[0]];
        while (span[0] + first < span[1] && span[0] + first <= DAY_LAST_INDEX &&
               p->days->v[span[0] + first] == v)
            first++;
    } else {
        first = span[1] - span[0];
    }
    const char *a = obj_name(OBJ_SERVICE, p->block_svc[cursor_col]);
    const char *b = obj_name(OBJ_SERVICE, p->block_svc2[cursor_col]);
    snprintf(caption, (size_t)size, "Split block:   %d %s days,   %d %s days", first, a ? a : "unscheduled",
             span[1] - span[0] - first, b ? b : "unscheduled");
}

// A day view's cursor day: its place in the person's unbroken run of the
// same day value, and the run's length.
static void day_run_caption(const staff_rec *p, const service_rec *s, char *caption, int size) {
    int at = column_day_index(cursor_col);
    if (!p->days || at < 1 || at > DAY_LAST_INDEX) return;
    int v = p->days->v[at], a = at, b = at;
    while (a > 1 && p->days->v[a - 1] == v) a--;
    while (b < DAY_LAST_INDEX && p->days->v[b + 1] == v) b++;
    snprintf(caption, (size_t)size, "Day %d of %d on %s", at - a + 1, b - a + 1, s->name);
}

// The caption of a service page after the one its kind gives: what the
// cursor cell holds of the service.
static void service_caption(const service_rec *s, const service_rec *master, char *caption, int size) {
    const staff_rec *p = nullptr;
    if (block_page && cursor_row > 0) {
        obj_rec *r = cell_obj(0, cursor_row);
        if (r && find_obj(OBJ_STAFF, r->id) == r) p = (const staff_rec *)r;
    }
    int col = cursor_col > 0 && cursor_col < MAX_BLOCKS;
    if (split_half_mode && p && col) {
        split_caption(p, caption, size);
    } else if (block_page && !transposed_view && p && col) {
        if (block_view && !p->block_split[cursor_col]) {
            int span[2];
            col_day_span(cursor_col, 0, span);
            snprintf(caption, (size_t)size, "%d %s days", span[1] - span[0], s->name);
        } else if (!block_view) {
            day_run_caption(p, s, caption, size);
        }
    } else if (call_page && master != s) {
        snprintf(caption, (size_t)size, "Call service for %s", master->name);
        if (s->spgr && s->spgr[0]) {
            char t[200];
            snprintf(t, sizeof t, "%s (pgr %s)", caption, s->spgr);
            snprintf(caption, (size_t)size, "%s", t);
        }
    }
}

// Controls a page without its service disabled: the next service
// enables them again.
static unsigned char service_page_off;

// The service page of the cursor service: its settings, and which of the
// page's controls apply to it.
static void fill_service(char *caption, int size) {
    obj_rec *r = cursor_service();
    snprintf(caption, (size_t)size, "Rotation");
    if (!r) {
        term_printf("NORO!\n");
        for (int i = 0; i < infobox_ctl_count; i++) enable_window(infobox_ctls[i], 0);
        service_page_off = 1;
        return;
    }
    if (service_page_off) {
        for (int i = 0; i < infobox_ctl_count; i++) enable_window(infobox_ctls[i], 1);
        service_page_off = 0;
    }
    service_rec *s = (service_rec *)r;
    service_rec *master = line_master_rec(s);
    int page_lines = svc_rows != 0;
    int call = s->call_type > 0, shift = s->call_type == CALL_SHIFT;
    set_item(IB_FOOTNOTE, s->fnot);
    show_item(IB_ABBR, 0);
    for (int id = 1120; id <= 1122; id++) show_item(id, block_page);
    for (int id = 1120; id <= 1123; id++) invalidate_item(infobox_hwnd, id);
    if (infobox_item(IB_LINE_COUNT) && page_lines) {
        fill_line_counts(infobox_hwnd, IB_LINE_COUNT, -111);
        list_set_sel(infobox_item(IB_LINE_COUNT), line_count_entry_of(s, master, 1));
    }
    if (shift_page || !acad_sched) {
        if (s->call_type)
            snprintf(caption, (size_t)size, "%s shift, %g hours", master->name, s->shift_len / 4.0);
        show_service_times(infobox_hwnd, s);
        if (acad_sched && shift_page) {
            fill_shift_line(s);
            return;
        }
    }
    show_item(1155, shift);
    show_item(IB_STAFFED_BY, !block_page);
    // A block schedule weighing by weekday sets the weights in their box.
    int weekday_weights = acad_sched && sch_hdr.wbyd;
    show_item(1207, call && !weekday_weights);
    show_item(IB_WEIGHT, call && !weekday_weights);
    show_item(1340, call && weekday_weights);
    if (acad_sched) {
        enable_item(IB_WEIGHT, 1);
        if (weekday_weights)
            tip_item(1340,
                     "Ctrl click to turn off weighting by day-of-week\rand use a single weight for each "
                     "service.");
        else
            tip_item(IB_WEIGHT, "Ctrl click to set weights by day-of-week.");
    }
    service_caption(s, master, caption, size);

    fill_service_combos(s, master, page_lines);
    if (call) show_weight(s, 3);
    enable_item(IB_CALL_TYPE, 1);
    enable_item(1073, 1);
    enable_item(IB_XCOVER, block_page);
    enable_item(IB_LINE_COUNT, (s->call_type || !acad_sched) && (page_lines || master == s));
    int lock = block_page || call_page || shift_page;
    show_item(1123, lock);
    enable_item(1123, lock);
    char tip[NAME_SIZE + 40];
    snprintf(tip, sizeof tip, block_page ? "Lock %s assignments" : "%s pager # ...", s->name);
    tip_item(1123, tip);
    show_item(1138, block_page);
    show_item(1125, block_page);
    tip_item(1125, "Prior year rotations");
    show_item(1124, block_page || call_page);
    tip_item(1124, "Duty hours");
    show_item(1358, svc_line_slots(master) > 1 || master->nlines < -1);
    show_item(1139, acad_sched && (call_page || shift_page));
}

void fill_infobox_page(int kind) {
    if (!infobox_hwnd) return;
    const char *page = choose_infobox_page(kind);
    list_refill_pending = 0;
    int same = infobox_page && strcmp(infobox_page, page) == 0 &&
               (infobox_owner_page == 0 || (cpg && infobox_owner_page == cpg->id));
    int names =
        !(infobox_kind == IBK_LIST || strcmp(page, "CALLPG") == 0 || strcmp(page, "UNXPOSE") == 0 ||
          strcmp(page, "IBSVC") == 0 || strcmp(page, "NOHOLCLIN") == 0 || strcmp(page, "TALLY") == 0 ||
          strcmp(page, "INF_DOW") == 0 || strcmp(page, "INF_EBSO") == 0 || strcmp(page, "INF_XWL") == 0 ||
          infobox_kind == IBK_MYPAGE);
    if (!same) {
        infobox_owner_page = acad_sched && infobox_kind == IBK_SERVICE && cpg ? cpg->id : 0;
        infobox_page = page;
        show_item(IB_NAME, names);
        show_item(IB_ABBR, names);
        rect_rec r;
        win_rec *name = infobox_item(IB_NAME);
        name_top = 4;
        if (names && name && get_window_rect(name, &r)) {
            point_rec br{r.right, r.bottom};
            screen_to_client(infobox_hwnd, &br);
            name_top = br.y + 4;
        }
        copy_page(page);
        size_to_page();
        infobox_fit_page();
    } else {
        show_item(IB_NAME, names);
        show_item(IB_ABBR, names);
    }
    if (infobox_item(IB_LIST)) fill_sel_list();
    // Only the person view's page without a person disables the box.
    enable_if_changed(infobox_hwnd, 1);
    char caption[200] = "";
    switch (infobox_kind) {
    case IBK_PAGE:
        if (block_page && cpg) snprintf(caption, sizeof caption, "%s", cpg->name);
        break;
    case IBK_PERSON:
    case IBK_MYPAGE: {
        obj_rec *r = infobox_kind == IBK_MYPAGE || person_view ? cell_obj(0, cursor_row > 0 ? cursor_row : 1)
                                                               : cur_cell_obj();
        if (r && find_obj(OBJ_STAFF, r->id) != r) r = nullptr;
        // The person view's page is about its person: without one there is
        // nothing to show or change, the caption included.
        if (infobox_kind == IBK_MYPAGE && !r) {
            enable_if_changed(infobox_hwnd, 0);
            return;
        }
        if (r) fill_person((staff_rec *)r, caption, sizeof caption);
        break;
    }
    case IBK_SERVICE:
        fill_service(caption, sizeof caption);
        break;
    case IBK_TIME:
        if (cpg && strcmp(page, "CALLPG") == 0) {
            char t[24];
            snprintf(t, sizeof t, "%d days", cpg->ndays);
            item_text_setting = 1;
            set_item(1070, t);
            // Published unless the page's publish limit ends before the page does.
            win_rec *pub = infobox_item(1216);
            if (pub)
                button_set_check(pub, cpg->publ && cpg->publ < cpg->jd + cpg->ndays ? CHECK_OFF : CHECK_ON);
            item_text_setting = 0;
            if (win_rec *f = infobox_item(1315)) button_set_check(f, flag_switches ? CHECK_ON : CHECK_OFF);
            show_item(1315, call_page || shift_page);
            show_item(1314, call_page || shift_page);
            span_start = cpg->jd;
            span_days = cpg->ndays;
            invalidate_item(infobox_hwnd, IB_DATE_FIRST);
            invalidate_item(infobox_hwnd, IB_DATE_LAST);
            snprintf(caption, sizeof caption, "%s",
                     clinic_page ? "Clinic Staffing Report"
                     : call_page ? "Call schedule"
                                 : "Shift schedule");
        } else if (cpg) {
            int span[2];
            col_day_span(cursor_col > 0 ? cursor_col : 1, 0, span);
            char t[40], d[24];
            int days = span[1] - span[0];
            snprintf(t, sizeof t, days == 1 ? "%d day" : "%d days", days);
            set_item(1059, t);
            date_mdy(day_of_index(span[0]), d, '-');
            set_item(1054, d);
            date_mdy(day_of_index(span[1] - 1), d, '-');
            snprintf(t, sizeof t, "to  %s", d);
            set_item(1055, t);
            const char *type = obj_name(OBJ_SKILL, cpg->staff_type);
            snprintf(caption, sizeof caption, "%s Block #%d", type ? type : "", cursor_col);
            fill_block_controls();
            show_item(IB_NAME, 0);
            show_item(IB_ABBR, 0);
            // The block spinners move blocks: a view of day columns has none.
            static const int block_items[] = {1059, 1054, 1055, 1060, 1058, 1061, 1051,
                                              1052, 1101, 1102, 1367, 1066, 1062};
            for (int id : block_items) enable_item(id, block_view && !transposed_view);
        }
        break;
    case IBK_CLINIC: {
        obj_rec *r = cur_cell_obj();
        set_item(IB_CLINIC_ABBR, r ? r->abbr2 : "");
        set_item(IB_FOOTNOTE, r ? ((service_rec *)r)->fnot : "");
        show_item(IB_ABBR, 0);
        for (int id : {1120, 1121, 1122, 1477}) invalidate_item(infobox_hwnd, id);
        tip_item(IB_CLINIC_ABBR, "Abbreviation");
        tip_item(1123, "Tel # for clinic");
        snprintf(caption, sizeof caption, "%s Clinic", tri_state_name(clinic_half));
        break;
    }
    case IBK_LIST:
        if (infobox_notice[0] || strcmp(page, "INF_XWL") == 0) {
            if (infobox_notice[0]) set_item(IB_NOTICE, infobox_notice);
            show_item(IB_LIST, 0);
            snprintf(caption, sizeof caption, "Selection list");
        } else {
            fill_list(caption, sizeof caption);
        }
        break;
    case IBK_SITE:
        fill_site_coverage(caption, sizeof caption);
        break;
    case IBK_OFFSCH:
        fill_away_service((service_rec *)infobox_service);
        snprintf(caption, sizeof caption, "Off-schedule assignment");
        break;
    case IBK_TALLY:
        fill_tally_page(infobox_hwnd);
        fill_tally_choices();
        snprintf(caption, sizeof caption, "Call tallies");
        break;
    default:
        snprintf(caption, sizeof caption, "Infobox");
        break;
    }
    if (infobox_item(1112)) list_buttons();
    if (strcmp(page, "LISTCLINS") == 0 || infobox_kind == IBK_CLINIC) clinic_tips();
    static const char *const style_tips[3] = {"Bold", "Italic", "Underline"};
    for (int i = 0; i < 3; i++)
        if (win_rec *b = infobox_item(1120 + i); b && is_visible(b)) tip_item(1120 + i, style_tips[i]);
    tip_item(IB_FOOTNOTE, "Footnote for printout");
    if (names) set_name_width(0);
    if (!caption[0]) snprintf(caption, sizeof caption, "Infobox");
    char shown[240];
    if (settings.skill_level != 0)
        snprintf(shown, sizeof shown, "Infobox... %s", caption);
    else
        snprintf(shown, sizeof shown, "%s", caption);
    set_text_if_changed(infobox_hwnd, shown);
}
