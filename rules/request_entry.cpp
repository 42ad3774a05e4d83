// Request entry on the person view's day cells. See request_entry.h.
//
// A step is worked out first (request_step_value) and written afterwards,
// so that the whole of one step is one undo step of the person's day
// values: the clicked day and every day an extension copies it to.
#include "rules/request_entry.h"

#include <cstring>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/day_array.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "rules/avail.h"
#include "rules/away_use.h"
#include "rules/person_lines.h"
#include "rules/staffing.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

int picker_service;
uint8_t modifier_memo = 255;
uint8_t dblclick_depth;
void (*away_picker_redraw)();

static int vac_id_cache; // 0 not looked up, -1 none

enum { CODE_MASK = 15, LAST_PATTERN_INDEX = 1157 };

staff_rec *person_view_staff() {
    if (!person_view) return nullptr;
    return (staff_rec *)find_obj(OBJ_STAFF, person_view);
}

int request_mode() {
    int m = settings.picker_mode;
    if (m >= 2 && !picker_service) return PICK_YES_NO;
    return m;
}

// ============================================================================
// The value of one step
// ============================================================================

// The code a click gives in modes 0 and 1 from the day's availability b.
static int click_code(int b) {
    static const int optin[5] = {1, 3, 3, 1, 1};
    static const int optout[5] = {2, 2, 3, 2, 2};
    if (b < 0 || b > 4) return 0;
    return avail_optin() ? optin[b] : optout[b];
}

// Whether a line of the day counts as the clicked line: the line itself or
// its twin (the same times under the same condensed service, or the same
// name under the same combined service).
static int is_twin(service_rec *line, service_rec *clicked, int master, int condensed) {
    if (line == clicked) return 1;
    if (!master || master_service_plain(line) != master) return 0;
    if (condensed) return line->shift_start == clicked->shift_start && line->shift_end == clicked->shift_end;
    return strcmp(line->name, clicked->name) == 0;
}

// The code of a new day code mapped through the availability map, for the
// clicked line of "Select by shift".
static int mapped_on(int code) {
    if (avail_optin()) return code == DC_WANTS;
    return code == DC_OFF;
}

// Mode 1: the value of a click from the lines the person can work that
// day; some but not all on gives one line (6) or a group (5).
static int by_shift_value(staff_rec *s, int a, int code, service_rec *clicked) {
    int jd = day_of_index(a);
    int master = master_service_plain(clicked);
    service_rec *m = master ? (service_rec *)find_obj(OBJ_SERVICE, master) : nullptr;
    int condensed = m && m->nlines > 0 && m->cond;
    int16_t on[XC_GROUP_MAX];
    int n_on = 0, n_all = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (!can_work_shift(s, l, jd)) continue;
        n_all++;
        int is_on = is_twin(l, clicked, master, condensed) ? mapped_on(code) : staff_avail(s, a, l) != 0;
        if (is_on && n_on < XC_GROUP_MAX) on[n_on++] = (int16_t)l->id;
    }
    if (n_on == 0 || n_on == n_all) return code;
    if (n_on == 1) return DC_LINE | (on[0] & 0xfff) << 4;
    int g = find_or_make_group(on, n_on);
    if (g <= 0 || g > 0xfff) return code;
    return DC_GROUP | g << 4;
}

// The value an extension copies over days in an away-service mode: the
// picker's service in the id field, with code 7 or the day's own code (the
// id field is replaced, never merged).
static int away_extension_value(int v) {
    int code = v & CODE_MASK;
    return code | (picker_service & 0xfff) << 4;
}

// The value step writes on day a of the person, -1 when it writes nothing.
static int step_value(staff_rec *s, int a, int step, service_rec *line, unsigned mods) {
    int v = s->days ? (uint16_t)s->days->v[a] : 0;
    int mode = request_mode();
    int away = mode >= 2 && picker_service > 0;
    int b = staff_avail_linked(s, a, mode == PICK_BY_SHIFT ? line : nullptr);
    if ((mods & (MOD_CONTROL | MOD_ALT)) || dblclick_depth)
        modifier_memo = (uint8_t)((mods & MOD_CONTROL ? 4 : 0) | (mods & MOD_ALT ? 8 : 0));
    int code;
    if (step == 1) {
        if (away)
            code = modifier_memo == 0 ? DC_AWAY : (modifier_memo & 4) ? DC_AWAY_REQ : DC_AWAY_DENIED;
        else {
            code = click_code(b);
            if (code == DC_STEP && (v & CODE_MASK) == DC_AWAY) code = 0;
        }
    } else if (step == 10)
        return 0;
    else if (step == 3)
        return DC_STEP;
    else if (step == 2 || step == -2 || step > 6 || step < -6)
        code = v;
    else
        return -1;
    if (away) {
        if (step == 1) {
            if ((v & CODE_MASK) == code && ((v >> 4) & 0xfff) == picker_service) return 0;
            return code | (picker_service & 0xfff) << 4;
        }
        return away_extension_value(v);
    }
    if (mode == PICK_BY_SHIFT && step == 1 && line) return by_shift_value(s, a, code, line);
    return code;
}

// The line of the cursor row in "Select by shift": the rows are then the
// person's lines, in list order.
static service_rec *cursor_line(staff_rec *s) {
    if (request_mode() != PICK_BY_SHIFT || cursor_row < 1) return nullptr;
    static service_rec *lines[STAFF_LINES_MAX + 1];
    int n = list_staff_lines(s, lines, settings.picker_site);
    return cursor_row <= n ? lines[cursor_row - 1] : nullptr;
}

// ============================================================================
// Extensions
// ============================================================================

static int holds_away(const staff_rec *s, int d) {
    return ((uint16_t)s->days->v[d] & CODE_MASK) == DC_AWAY;
}

// The week of the month of a day number (0 the first seven days).
static int month_week(int jd) {
    return (day_of_month(jd) - 1) / 7;
}

// Whether day index d takes the value of an extension from day a.
static int extends_to(const staff_rec *s, int a, int d, int step, int ctrl, int first, int last) {
    int jd = day_of_index(d), ajd = day_of_index(a);
    int in_page = d >= first && d <= last;
    int away = holds_away(s, d);
    switch (step) {
    case 70:
        return in_page && weekday(jd) >= weekday(ajd);
    case -70:
        return in_page && weekday(jd) <= weekday(ajd);
    case 32:
        return in_page && d > a && (!away || ctrl);
    case -32:
        return in_page && d < a && (!away || ctrl);
    case 7:
        return in_page && d > a && (d - a) % 7 == 0 && !away;
    case -7:
        return in_page && d < a && (a - d) % 7 == 0 && !away;
    case 52:
    case 53:
    case 54: {
        int every = step == 52 ? 7 : step == 53 ? 14 : 28;
        return d > a && d <= LAST_PATTERN_INDEX && (d - a) % every == 0 && (!away || ctrl);
    }
    case 55:
        return d > a && d <= LAST_PATTERN_INDEX && (d - a) % 7 == 0 && month_week(jd) == month_week(ajd);
    case 56:
        return d > a && d <= LAST_PATTERN_INDEX && (d - a) % 7 == 0 &&
               month_of_day(jd + 7) != month_of_day(jd) && (!away || ctrl);
    case -2:
        return d < a && a - d <= weekday(ajd) && !away;
    case 2:
        return d > a && d - a <= 6 - weekday(ajd) && !away;
    case 11:
        return in_page;
    default:
        return 0;
    }
}

int set_request_code_mods(int step, int repaint, unsigned mods) {
    staff_rec *s = person_view_staff();
    if (acad_sched || !s || !cpg) return 0;
    int a = day_index(cpg->jd + cursor_col - 1);
    if (a < 1 || a > DAY_LAST_INDEX) return 0;
    int mode = request_mode();
    if (picker_service == PICK_VIEW_ONLY && mode >= 2) return 0;
    if (!s->days) s->base_days = s->days = new_day_array(s->id);
    if (!s->days) return 0;
    if (mode == PICK_BY_SHIFT && ((uint16_t)s->days->v[a] & CODE_MASK) == DC_AWAY) return 0;
    service_rec *line = cursor_line(s);
    int v = step_value(s, a, step, line, mods);
    if (v < 0) return 0;
    undo_push(1, s, 0, 0);
    s->days->v[a] = (int16_t)v;
    int first = day_index(cpg->jd), last = day_index(cpg->jd + cpg->ndays - 1);
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX || last < 1) last = DAY_LAST_INDEX;
    int ctrl = (mods & MOD_CONTROL) != 0;
    if (step != 1 && step != 3 && step != 10)
        for (int d = 1; d <= DAY_LAST_INDEX; d++)
            if (d != a && extends_to(s, a, d, step, ctrl, first, last))
                s->days->v[d] = (int16_t)(step == 11 ? 0 : v);
    if (step == 11) s->days->v[a] = 0;
    mark_modified();
    reset_workable_caches(s);
    if (repaint)
        redraw_client();
    else
        redraw_cursor_cell();
    count_away_use(0);
    if (away_picker_redraw) away_picker_redraw();
    return 1;
}

int set_request_code(int step, int repaint) {
    return set_request_code_mods(step, repaint, message_mods());
}

// ============================================================================
// Assignments as away codes
// ============================================================================

int toggle_staff_assignment(int person_id, int service_id, int repaint) {
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, person_id);
    if (!s || !cpg) return 0;
    int a = day_index(cpg->jd + cursor_col - 1);
    if (a < 1 || a > DAY_LAST_INDEX) return 0;
    if (!s->days) s->base_days = s->days = new_day_array(s->id);
    if (!s->days) return 0;
    int v = (uint16_t)s->days->v[a];
    int nv = (service_id & 0xfff) << 4 | DC_AWAY;
    if (!service_id || v == nv) nv = 0;
    if (nv == v) return 0;
    undo_push(1, s, 0, 0);
    s->days->v[a] = (int16_t)nv;
    mark_modified();
    if (repaint) redraw_cursor_cell();
    return 1;
}

// The first away service whose name begins with the row's name or that the
// row's name begins with, ignoring case.
static service_rec *matching_away(const service_rec *row) {
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *a = (service_rec *)o;
        if (!is_off_svc(a) || !a->name[0] || !row->name[0]) continue;
        if (str_prefix_nocase(row->name, a->name) || str_prefix_nocase(a->name, row->name)) return a;
    }
    return nullptr;
}

// Replaces, on the days a line holds a person, that person's day value by
// the away service's code 7.
static int move_line_days(service_rec *line, const service_rec *away) {
    int changed = 0;
    if (!line || !line->days) return 0;
    for (int d = 1; d <= DAY_LAST_INDEX; d++) {
        staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, line->days->v[d]);
        if (!p) continue;
        if (!p->days) p->base_days = p->days = new_day_array(p->id);
        if (!p->days) continue;
        int v = (uint16_t)p->days->v[d];
        int nv = v;
        if ((v & CODE_MASK) == DC_AWAY) {
            if (!is_off_svc((service_rec *)find_obj(OBJ_SERVICE, (v >> 4) & 0xfff))) nv = 0;
        } else
            nv = (away->id & 0xfff) << 4 | DC_AWAY;
        if (nv == v) continue;
        undo_push(1, p, 0, 0);
        p->days->v[d] = (int16_t)nv;
        changed++;
    }
    return changed;
}

int match_away_services(service_rec *row) {
    if (!row || acad_sched) return -1;
    service_rec *away = matching_away(row);
    if (!away) return -1;
    int changed = move_line_days(row, away);
    int master = master_service_plain(row);
    service_rec *m = master ? (service_rec *)find_obj(OBJ_SERVICE, master) : nullptr;
    for (int k = 0; m && k < m->nlines && k < MAX_MEMBERS; k++) {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, m->members[k]);
        if (l && l != row) changed += move_line_days(l, away);
    }
    if (changed) mark_modified();
    redraw_all_cells();
    return changed;
}

int vac_service_id() {
    if (vac_id_cache) return vac_id_cache;
    vac_id_cache = -1;
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *a = (service_rec *)o;
        if (!is_off_svc(a)) continue;
        if (str_prefix_nocase("Vac", a->name) || str_prefix_nocase("PTO", a->name)) {
            vac_id_cache = a->id;
            break;
        }
    }
    return vac_id_cache;
}

void forget_vac_service() {
    vac_id_cache = 0;
}
