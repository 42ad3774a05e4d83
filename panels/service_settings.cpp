// A service's call type, line count, button captions and times on the
// InfoBox's service pages. See service_settings.h.
//
// The one idea: a service's lines are its member lines (at most 120), and
// lowering their number deletes the lines that go together with what they
// hold. Lines holding more than nine assignments go only after a yes, and
// the change is one whole-schedule undo step, so that Undo gives back the
// lines with their assignments; a change of call type alone is a call-type
// step. Names from the schedule are never used as format strings.
#include "panels/service_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/references.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/cpat_box.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "rules/day_after.h"
#include "rules/xcover_edit.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "tally/box_refresh.h"
#include "views/redraw.h"

enum { LINES_MAX = 120, QUESTION_NAMES = 80 };

// ============================================================================
// Call types
// ============================================================================

static const char *const fixed_types[3] = {"Shift", "No call", "Variable call"};
static const int fixed_values[3] = {CALL_SHIFT, CALL_NONE, CALL_VARIABLE};

int fill_call_types(win_rec *dialog, int item, int n) {
    win_rec *c = get_item(dialog, item);
    if (!c) return -1;
    list_reset(c);
    int added = 0;
    for (int i = 0; i < 3; i++, added++) list_set_data(c, list_add(c, fixed_types[i]), fixed_values[i]);
    if (n <= 0) return added;
    for (obj_rec *p = pattern_list; p; p = p->next, added++) {
        char t[120];
        snprintf(t, sizeof t, "Call %s", p->name);
        list_set_data(c, list_add(c, t), CALL_PATTERN + p->id);
    }
    for (int q = 1; q < n; q++, added++) {
        char t[24];
        snprintf(t, sizeof t, "Q%d call", q);
        list_set_data(c, list_add(c, t), q);
    }
    list_set_data(c, list_add(c, "QN avail"), CALL_QN_AVAIL);
    return added + 1;
}

int call_type_of_text(const char *text) {
    if (!text) return 0;
    for (int i = 0; i < 3; i++)
        if (strcmp(text, fixed_types[i]) == 0) return fixed_values[i];
    if (strcmp(text, "QN avail") == 0) return CALL_QN_AVAIL;
    if (strncmp(text, "Call ", 5) == 0) {
        for (obj_rec *p = pattern_list; p; p = p->next)
            if (strcmp(p->name, text + 5) == 0) return CALL_PATTERN + p->id;
        return 0;
    }
    if (text[0] == 'Q') return atoi(text + 1);
    return 0;
}

int read_call_type(win_rec *dialog, int item) {
    char t[80] = "";
    if (get_combo_text(dialog, item, t) < 0) return 0;
    return call_type_of_text(t);
}

int select_call_type(win_rec *dialog, int item, int type) {
    win_rec *c = get_item(dialog, item);
    if (!c) return 0;
    for (int i = 0, n = list_count(c); i < n; i++)
        if (list_get_data(c, i) == type) {
            list_set_sel(c, i);
            return 1;
        }
    return 0;
}

// ============================================================================
// Line counts
// ============================================================================

// A name that begins with a digit followed by a blank (or nothing) is
// quoted, so that "7 North shift" does not read as seven shifts.
static void shift_name(const service_rec *s, char *out, int size) {
    const service_rec *m = s;
    if (s->parent > 0) {
        const service_rec *p = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
        if (p) m = p;
    }
    const char *n = m->name;
    if (n[0] >= '0' && n[0] <= '9' && (n[1] == ' ' || n[1] == 0))
        snprintf(out, (size_t)size, "'%s' ", n);
    else
        snprintf(out, (size_t)size, "%s ", n);
}

void line_count_entry(const service_rec *s, int mode, int n, char *out, int size) {
    const char *plural = n > 1 ? "s" : "";
    if (mode == -111 && s) {
        const service_rec *m =
            s->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, s->parent) : nullptr;
        if (s->call_type == CALL_SHIFT || (m && m->call_type == CALL_SHIFT) || shift_page) {
            char name[80] = "";
            if (shift_page) shift_name(s, name, sizeof name);
            snprintf(out, (size_t)size, "%d %sshift%s", n, name, plural);
        } else if (acad_sched) {
            snprintf(out, (size_t)size, "%d line%s in call schedule", n, plural);
        } else {
            snprintf(out, (size_t)size, "%d call slot%s", n, plural);
        }
    } else if (mode < 0) {
        snprintf(out, (size_t)size, "%d shift%s", n, plural);
    } else if (sch_hdr.telc[1]) {
        snprintf(out, (size_t)size, "%d reader%s", n, plural);
    } else {
        snprintf(out, (size_t)size, "%d call line%s", n, plural);
    }
}

int fill_line_counts(win_rec *dialog, int item, int mode) {
    win_rec *c = get_item(dialog, item);
    if (!c) return 0;
    const service_rec *s = mode == -111 ? (const service_rec *)cursor_service() : nullptr;
    if (mode == -111 && !s) return 0;
    list_reset(c);
    int added = 0;
    if (mode == -111 && acad_sched) {
        char t[48];
        snprintf(t, sizeof t, "Not listed in %s schedule", s->call_type == CALL_SHIFT ? "shift" : "call");
        list_add(c, t);
        added++;
    }
    if (mode != -111) enable_window(c, mode != 0);
    for (int n = 1; n <= LINES_MAX; n++, added++) {
        char t[120];
        line_count_entry(s, mode, n, t, sizeof t);
        list_add(c, t);
    }
    return added;
}

// A block schedule's combo begins with the "Not listed" entry.
static int first_count_index() {
    return acad_sched ? 1 : 0;
}

int line_count_index(const service_rec *s) {
    if (!s) return -1;
    if (s->nlines < 0) return acad_sched ? 0 : -1;
    int n = svc_line_slots(s);
    if (n < 1) n = 1;
    return n - 1 + first_count_index();
}

int line_count_of_index(int index) {
    return index - first_count_index() + 1 > 0 ? index - first_count_index() + 1 : -1;
}

// ============================================================================
// Assignment counts
// ============================================================================

int count_assigned_days(const service_rec *record) {
    if (!record || !record->days) return 0;
    int n = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) n += record->days->v[i] != 0;
    return n;
}

int line_assignment_count(const service_rec *s, int n) {
    if (!s || n < 0 || n >= svc_line_slots(s)) return 0;
    return count_assigned_days((const service_rec *)find_obj(OBJ_LINE, s->members[n]));
}

int sum_line_counts(const service_rec *s, int n) {
    int sum = 0;
    for (int k = n < 0 ? 0 : n; k < svc_line_slots(s); k++) sum += line_assignment_count(s, k);
    return sum;
}

// The line count byte holds the number of lines less one, -1 for a
// service the call schedule does not list. Flag 1 on a call service: a
// "to" cross-cover service with one line that holds fewer than ten
// assignments goes unlisted, and its first line's count is returned; else
// with count 1 an unlisted service is listed again. Flag 2 on an unlisted
// service that is not "to": the call type is returned, and the service
// listed again when it is a shift, or when count is set and it calls.
int svc_assignment_count(service_rec *s, int count, int flags) {
    if (!s) return flags;
    if ((flags & 1) && s->call_type > 0) {
        if (s->xcov == 1 && s->nlines == 0) {
            int n = line_assignment_count(s, 0);
            if (n < 10) s->nlines = -1;
            return n;
        }
        if (count == 1 && s->nlines < 0) s->nlines = 0;
        return flags;
    }
    if ((flags & 2) && s->nlines < 0 && s->xcov != 1) {
        if (s->call_type == CALL_SHIFT || (count && s->call_type > 0)) s->nlines = 0;
        return s->call_type;
    }
    return flags;
}

// ============================================================================
// Changing the line count
// ============================================================================

static int type_class(int type) {
    return type < 0 ? -1 : type > 0 ? 1 : 0;
}

// The question before lines holding assignments go; 1 to go on.
static int ask_remove_lines(const service_rec *s, int from, int count, int assigned) {
    int shift = s->call_type == CALL_SHIFT || shift_page;
    int gone = count - from;
    char q[160];
    snprintf(q, sizeof q, "Remove %d %s%s and %s %d assignments?", gone, shift ? "shift" : "call line",
             gone > 1 ? "s" : "", gone > 1 ? "their" : "its", assigned);
    char names[QUESTION_NAMES + 40] = "";
    const char *more = "";
    for (int k = from; k < count; k++) {
        const obj_rec *l = find_obj(OBJ_LINE, s->members[k]);
        if (!l) continue;
        if ((int)strlen(names) >= QUESTION_NAMES) {
            more = " ...";
            break;
        }
        size_t len = strlen(names);
        snprintf(names + len, sizeof names - len, "%s'%s'", len ? ", " : "", l->name);
    }
    char text[400];
    snprintf(text, sizeof text, "%s\r\r%s%s", q, names, more);
    return ask_yes_no(text) == 1;
}

// Takes a line out of the persons' day codes and every other reference,
// then deletes it.
static void remove_line(int id) {
    if (!acad_sched)
        for (obj_rec *o = staff_list; o; o = o->next)
            if (o->days)
                for (int i = 1; i <= DAY_LAST_INDEX; i++) {
                    int v = (uint16_t)o->days->v[i];
                    if ((v & 15) == 6 && (v >> 4) == id) o->days->v[i] = 0;
                }
    clear_other_refs(OBJ_LINE, id);
    delete_obj(OBJ_LINE, id);
}

// Gives a service n lines (0 unlisted): the last line is copied for new
// ones, lines past n are deleted.
static void apply_lines(service_rec *s, int n) {
    int have = s->nlines < 0 ? 0 : svc_line_slots(s);
    if (n > have) {
        if (s->nlines < 0) s->nlines = 0;
        have = svc_line_slots(s);
        service_rec *last = have > 0 ? (service_rec *)find_obj(OBJ_LINE, s->members[have - 1]) : nullptr;
        if (!last && new_obj(OBJ_LINE, s->name)) {
            last = (service_rec *)found_obj;
            last->call_type = s->call_type;
            add_member_line(s, last);
            have = svc_line_slots(s);
        }
        if (last && n > have) dup_line(last, n - have, 0);
    } else if (n < have) {
        for (int k = have - 1; k >= n && k >= 0; k--) {
            int id = s->members[k];
            s->members[k] = 0;
            if (id) remove_line(id);
        }
    }
    if (n <= 0)
        s->nlines = acad_sched ? -1 : 0;
    else
        set_svc_line_slots(s, n);
    number_condensed_lines(s);
}

// Puts the InfoBox's combos back to the call type of the service (or
// line) shown and the count of the service that owns the lines.
static void restore_combos(const service_rec *shown, const service_rec *counted) {
    if (!infobox_hwnd) return;
    select_call_type(infobox_hwnd, IB_CALL_TYPE, shown->call_type);
    win_rec *c = infobox_item(IB_LINE_COUNT);
    if (c) list_set_sel(c, line_count_index(counted));
}

int set_line_count(int from_code, int call_type, int lines, service_rec *service) {
    if (!cpg) return 0;
    if (from_code == 0) {
        service = (service_rec *)cursor_service();
        if (!service || !infobox_hwnd) return 0;
        win_rec *c = infobox_item(IB_LINE_COUNT);
        lines = c ? list_get_sel(c) : -1;
        call_type =
            infobox_item(IB_CALL_TYPE) ? read_call_type(infobox_hwnd, IB_CALL_TYPE) : service->call_type;
    }
    if (!service) return 0;

    // The readers option: the combo holds the count of the service's site.
    if (sch_hdr.telc[1]) {
        site_rec *site = (site_rec *)find_obj(OBJ_SITE, service->site);
        if (!site || lines < 0 || lines >= LINES_MAX) return 0;
        site->lins = (uint8_t)(lines + 1);
        mark_modified();
        return 1;
    }

    // A member line whose class changes hands the change to its service.
    service_rec *s = service;
    int is_line = find_obj(OBJ_LINE, service->id) == service && service->parent > 0;
    service_rec *master = is_line ? (service_rec *)find_obj(OBJ_SERVICE, service->parent) : nullptr;
    if (master && type_class(call_type) != type_class(service->call_type)) s = master;
    service_rec *counted = master ? master : s;

    int old_type = s->call_type;
    int type_changed = call_type != old_type;
    int old_n = counted->nlines < 0 ? 0 : svc_line_slots(counted);
    int new_n = lines < 0 ? old_n : line_count_of_index(lines);
    if (new_n < 0) new_n = 0;
    if (new_n > LINES_MAX) new_n = LINES_MAX;
    int unlisted = counted->nlines < 0;
    int count_changed = new_n != old_n || (unlisted != (new_n == 0) && acad_sched);
    if (!type_changed && !count_changed) return 0;

    if (new_n < old_n) {
        int assigned = sum_line_counts(counted, new_n);
        if (assigned > LINE_REMOVE_QUIET && !ask_remove_lines(counted, new_n, old_n, assigned)) {
            restore_combos(service, counted);
            cancelled = 0;
            return -1;
        }
    }

    // One step takes it all back: lines that go take their assignments
    // with them, which only a whole-schedule step can return.
    if (count_changed)
        undo_push(UNDO_WHOLE, nullptr, 0, 0);
    else
        undo_push(UNDO_CALL_TYPE, s, 0, 0);

    if (type_changed) {
        s->call_type = call_type;
        if (type_class(call_type) != type_class(old_type))
            for (int k = 0; k < svc_line_slots(s) && k < MAX_MEMBERS; k++) {
                service_rec *l = (service_rec *)find_obj(OBJ_LINE, s->members[k]);
                if (l && count_assigned_days(l) < 10) l->call_type = call_type;
            }
        if (call_type >= CALL_PATTERN) cpat_refresh(0, 1);
        pattern_links_refresh();
        link_service_groups();
    }
    if (count_changed) apply_lines(counted, new_n);
    if (from_code == 0 && acad_sched && block_page) {
        win_rec *x = infobox_item(IB_XCOVER);
        if (x && list_get_sel(x) >= 0) set_xcover_mode(s, list_get_sel(x));
    }
    svc_assignment_count(counted, 1, 1);
    mark_modified();

    count_page_rows();
    if (cursor_row > page_row_count) cursor_row = page_row_count;
    if (page_row_count < 1) {
        cursor_col = 1;
        cursor_row = 0;
    }
    full_redraw();
    show_staffed_by_caption(s, nullptr, 0);
    show_pool_caption(s, nullptr, 0);
    show_xcover_caption(s, nullptr, 0);
    refresh_all_views();
    return 1;
}

// ============================================================================
// Captions
// ============================================================================

enum { CAPTION_NAMES = 80 };

// Adds ", name" to a caption's list of CAPTION_NAMES characters; 0 when
// the name no longer fits (a missing record is passed over).
static int append_name(char *names, const obj_rec *r) {
    if (!r) return 1;
    size_t len = strlen(names), add = strlen(r->name) + (len ? 2 : 0);
    if (len + add > CAPTION_NAMES) return 0;
    if (len) memcpy(names + len, ", ", 2);
    memcpy(names + len + (len ? 2 : 0), r->name, strlen(r->name) + 1);
    return 1;
}

static int put_caption(int id, const char *text, char *out, int size) {
    if (out && size > 0) snprintf(out, (size_t)size, "%s", text);
    win_rec *b = infobox_hwnd ? infobox_item(id) : nullptr;
    if (b) set_text_if_changed(b, text);
    return (int)strlen(text);
}

int show_xcover_caption(const service_rec *s, char *out, int size) {
    if (!s || !acad_sched) return 0;
    static const char *const words[3] = {"cover", "to", "from"};
    int dir = s->xcov <= 2 ? s->xcov : 0;
    int16_t givers[40] = {0};
    int n = xcover_givers(givers, 40, 3, nullptr);
    const obj_rec *first = n > 0 ? find_obj(OBJ_SERVICE, givers[0]) : nullptr;
    const char *name = first ? first->name : dir == 0 ? s->name : "";
    char t[200];
    snprintf(t, sizeof t, "%s%s %s%s%s", dir == 1 && s->call_type == 0 ? "days " : "", words[dir], name,
             n >= 2 && dir != 0 ? ",+" : "", dir != 0 ? " ..." : "");
    win_rec *b = infobox_hwnd ? infobox_item(IB_XCOVER_BTN) : nullptr;
    if (b) enable_window(b, block_page && dir != 0);
    return put_caption(IB_XCOVER_BTN, t, out, size);
}

int show_staffed_by_caption(const service_rec *s, char *out, int size) {
    if (!s) return 0;
    char t[200];
    const obj_rec *rule = s->sbru > 0 ? find_obj(OBJ_RULE, s->sbru) : nullptr;
    if (rule) {
        snprintf(t, sizeof t, "Staff rule: %s", rule->name);
    } else {
        char names[CAPTION_NAMES + 1] = "";
        for (int k = 0; k < 50 && s->standby[k]; k++)
            if (!append_name(names, find_obj(OBJ_SKILL, s->standby[k]))) break;
        snprintf(t, sizeof t, "Staffed by %s ...", names[0] ? names : "all skill levels");
    }
    return put_caption(IB_STAFFED_BY, t, out, size);
}

int show_pool_caption(const service_rec *s, char *out, int size) {
    if (!s) return 0;
    const service_rec *from = s;
    if (!s->pool[0] && s->parent > 0) {
        const service_rec *m = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
        if (m) from = m;
    }
    char names[CAPTION_NAMES + 1] = "";
    for (int k = 0; k < MAX_POOL && from->pool[k]; k++) {
        const obj_rec *p = find_obj(OBJ_SERVICE, from->pool[k]);
        if (!append_name(names, p ? p : find_obj(OBJ_LINE, from->pool[k]))) break;
    }
    char t[200];
    snprintf(t, sizeof t, "Pool staff with %s", names[0] ? names : "<>");
    return put_caption(IB_POOL, t, out, size);
}

// ============================================================================
// Service times
// ============================================================================

// The service whose times a member line shows: its service.
static const service_rec *times_of(const service_rec *s) {
    if (s && s->parent > 0) {
        const service_rec *m = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
        if (m) return m;
    }
    return s;
}

void show_service_times(win_rec *dialog, const service_rec *s) {
    const service_rec *t = times_of(s);
    if (!t || !dialog) return;
    char a[24], b[24];
    format_time_of_day(t->shift_start, a, 0, 0, t->def_offset_start);
    format_time_of_day(t->shift_end, b, 0, 0, t->def_offset_end);
    char end[32];
    snprintf(end, sizeof end, "%s%s", dialog == infobox_hwnd ? "To " : "", b);
    set_dlg_item_text(dialog, IB_TIME_START, a);
    set_dlg_item_text(dialog, IB_TIME_END, end);
}

int format_service_time(const service_rec *s, char *text, int end) {
    const service_rec *t = times_of(s);
    if (!t || !text) return 0;
    return format_time_of_day(end ? t->shift_end : t->shift_start, text, 0, 1,
                              end ? t->def_offset_end : t->def_offset_start);
}

int format_service_times_raw(const service_rec *s, char *text, int size) {
    if (!s || !text || size < 1) return 0;
    char a[24] = "", b[24] = "";
    format_service_time(s, a, 0);
    format_service_time(s, b, 1);
    return snprintf(text, (size_t)size, "%s-%s", a, b);
}

int format_service_times(const service_rec *s, char *text, int size) {
    if (!s || !text || size < 1) return 0;
    text[0] = 0;
    if (s->call_type == 0 && s->parent <= 0) return 0;
    return format_service_times_raw(s, text, size);
}
