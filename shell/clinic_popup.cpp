// The clinic page's menus. A clinic cell is one half-day (clinic_half) of
// one person on one day: its entry in the person's clinic day array is the
// clinic id with two marks above it, cancelled by hand (0x1000) and kept
// against the cancellation rules (0x2000). Every change of an entry goes
// through set_clinic_entry, which records one undo step of the person's
// half-day array, so that Undo gives the cell back as it was.
#include "shell/clinic_popup.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/change_hooks.h"
#include "model/clinic_times.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sort_rows.h"
#include "model/term.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/view_presets.h"
#include "model/entry.h"
#include "model/print_pass.h"
#include "panels/box_refresh.h"
#include "panels/clinic_slots.h"
#include "panels/infobox.h"
#include "panels/service_settings.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
#include "model/notes.h"
#include "panels/refresh.h"
#include "model/cross_cover.h"
#include "model/rule_engine.h"
#include "views/cell_marks.h"
#include "rules/staffing.h"
#include "schedfile/clipboard.h"
#include "shell/dispatch.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "views/redraw.h"
#include "views/view_layout.h"

int row_filter;

int clinic_sched_on() {
    return acad_sched && clinic_list != nullptr;
}

// ============================================================================
// The cursor's clinic cell
// ============================================================================

struct clinic_cell_rec {
    staff_rec *person;
    day_array_rec *array; // the half-day's array (null when the person has none)
    int index, day;       // day index and day number
    int entry;            // the entry as stored (16 bits, marks included)
    int id;               // its clinic id
    service_rec *clinic;  // the clinic, null when the id names none
    int mask;             // the half-day's slots after the rules (with 0x08 / 0x10)
};

enum { UNDO_ROW = 1 }; // the undo kind of one row's days

// The person of a row of the page, null when the row shows none; the
// selected row stays as it was.
static obj_rec *row_person(int row) {
    if (row < 1) return nullptr;
    obj_rec *selected = cur_row;
    select_row(row);
    obj_rec *r = cur_row;
    cur_row = selected;
    return r && find_obj(OBJ_STAFF, r->id) == r ? r : nullptr;
}

// Reads the cursor cell of the clinic layer; 0 when the cursor is on no
// person's day.
static int read_clinic_cell(clinic_cell_rec *c) {
    memset(c, 0, sizeof *c);
    if (!clinic_layer || !cpg || cursor_col < 1 || cursor_row < 1) return 0;
    obj_rec *row = row_person(cursor_row);
    if (!row) return 0;
    c->person = (staff_rec *)row;
    c->index = column_day_index(cursor_col);
    if (c->index < 1 || c->index > DAY_LAST_INDEX) return 0;
    c->day = day_of_index(c->index);
    int half = clinic_half < clinic_halves() ? clinic_half : 0;
    c->array = clinic_day_array(c->person, half);
    c->entry = c->array ? (uint16_t)c->array->v[c->index] : 0;
    c->id = c->entry & CLINIC_ID_MASK;
    c->clinic = c->id ? (service_rec *)find_obj(OBJ_CLINIC, c->id) : nullptr;
    c->mask = c->id ? clinic_slots_mask(c->person, c->day, CSM_MODE_ROTATION, half + 1) : 0;
    return 1;
}

// Whether the cell's clinic is cancelled: by a rule or by hand as the
// tracked page shows it (0x18), or by hand as the entry says, which holds
// where cancelled clinics are not tracked as well.
static int clinic_cancelled(const clinic_cell_rec *c) {
    return (c->mask & (CSM_DROPPED | CSM_HAND_CANCEL)) || (c->entry & CLINIC_CANCELLED);
}

// "&Cancel clinic" stands in the menu (else "&Reinstate clinic").
static int cancel_offered(const clinic_cell_rec *c) {
    return clinic_sched_on() && c->id && !clinic_cancelled(c);
}

// Writes the cursor cell's entry as one undo step, repaints the cell and
// refreshes every box. Returns 1 when the entry changed.
static int set_clinic_entry(clinic_cell_rec *c, int value) {
    if (!c->person) return 0;
    if (!c->array && !ensure_clinic_day_arrays(c->person)) return 0;
    int half = clinic_half < clinic_halves() ? clinic_half : 0;
    c->array = clinic_day_array(c->person, half);
    if (!c->array || (uint16_t)c->array->v[c->index] == (uint16_t)value) return 0;
    undo_enabled = 1;
    undo_push(UNDO_ROW, c->person, 0, 0);
    c->array->v[c->index] = (int16_t)value;
    c->person->clinic_cache_count = -1; // the clinic column's text is measured again
    mark_modified();
    clear_person_day_arrays(c->person, c->index, c->index);
    redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    refresh_all_views();
    return 1;
}

static int cancel_clinic(clinic_cell_rec *c) {
    int value = c->entry & CLINIC_KEPT ? c->id : c->id | CLINIC_CANCELLED;
    return set_clinic_entry(c, value);
}

static int reinstate_clinic(clinic_cell_rec *c) {
    if (!c->id) return 0;
    // A clinic a rule cancels stands only when it is kept against the rule.
    int value = c->id | (c->mask & CSM_DROPPED ? CLINIC_KEPT : 0);
    return set_clinic_entry(c, value);
}

static int erase_clinic(clinic_cell_rec *c) {
    return set_clinic_entry(c, 0);
}

// ============================================================================
// The cell's menu
// ============================================================================

static struct {
    int cancel, reinstate, erase, override_rule, times, match, note_first, note_post, note_delete;
    int clear_custom, make_default, set_every, clear_every, reset_default;
    int paste, paste_year;
    int hours_state; // 1 custom hours at the standard hours, 2 other custom hours, 3 the clinic's own hours
} cm;

// ============================================================================
// Custom hours of the cell's half-day
// ============================================================================

static int cell_half() {
    return clinic_half < clinic_halves() ? clinic_half : 0;
}

// "8:00a-12:00p" of a clinic's hours start to end.
static void hours_text_of(service_rec *clinic, int start, int end, char *out, int size) {
    int s = clinic->shift_start, e = clinic->shift_end;
    clinic->shift_start = start;
    clinic->shift_end = end;
    format_service_times_raw(clinic, out, size);
    clinic->shift_start = s;
    clinic->shift_end = e;
}

// Records one undo step of the person's custom hours of the shown
// half-day (and of the clinic's own hours of it).
static void push_hours_step(staff_rec *person, const service_rec *clinic, int chained) {
    undo_enabled = 1;
    undo_push(30, person, clinic ? clinic->id : 0, chained ? UF_CHAINED : 0);
}

static void after_hours_change(int all_rows) {
    mark_modified();
    if (all_rows)
        redraw_cells(0, 0, page_col_count, page_row_count);
    else
        redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
    late_box_refresh();
    refresh_all_views();
}

// Sets the custom hours code of the same half-day on the cursor day and
// every 7th day after it (while the day index stays below 436), on the days
// whose clinic is the cursor day's, for the person, or with Ctrl every
// person of the same staff type, with Ctrl and Shift every person.
static int set_weekly_hours(const clinic_cell_rec *c, int code, int keys) {
    int half = cell_half();
    int chained = 0, changed = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (p != c->person) {
            if (!(keys & KEY_MOD_CTRL)) continue;
            if (!(keys & KEY_MOD_SHIFT) && p->kind_field != c->person->kind_field) continue;
        }
        day_array_rec *a = clinic_day_array(p, half);
        if (!a) continue;
        if ((keys & KEY_MOD_CTRL) && p->kind_field == c->person->kind_field)
            term_printf("typma:  %d  %s\n", p->id, p->name);
        int recorded = 0;
        for (int i = c->index; i < 436; i += 7) {
            if ((a->v[i] & CLINIC_ID_MASK) != c->id || clinic_time_code(p, half, i) == code) continue;
            if (!recorded) {
                push_hours_step(p, c->clinic, chained);
                chained = recorded = 1;
            }
            if (!set_clinic_time_code(p, half, i, code)) break;
            changed = 1;
        }
    }
    if (changed) after_hours_change((keys & KEY_MOD_CTRL) != 0);
    return changed;
}

// Sets the cursor day's custom hours code of the person (and, when
// clinic_code >= 0, the clinic's own hours of the half-day) as one undo step.
static int set_cell_hours(const clinic_cell_rec *c, int code, int clinic_code) {
    int half = cell_half();
    if (clinic_time_code(c->person, half, c->index) == code &&
        (clinic_code < 0 || clinic_default_code(c->clinic, half) == clinic_code))
        return 0;
    push_hours_step(c->person, c->clinic, 0);
    if (!set_clinic_time_code(c->person, half, c->index, code)) return 0;
    if (clinic_code >= 0) set_clinic_default_code(c->clinic, half, clinic_code);
    after_hours_change(clinic_code >= 0);
    return 1;
}

static void add_hours_items(pop_list *l, const clinic_cell_rec *c) {
    int half = cell_half();
    int code = clinic_time_code(c->person, half, c->index);
    int own = clinic_default_code(c->clinic, half);
    const char *half_name = tri_state_name(half);
    char h[48];
    if (code && code != own) {
        int start, end;
        session_times_on_day(c->clinic, c->person, c->index, half, &start, &end);
        int std_start = 0, std_end = 0;
        apply_time_code(default_shift_times(half), &std_start, &std_end);
        if (start == std_start && end == std_end) {
            cm.hours_state = 1;
            cm.reset_default = pop_addf(l, 0, "Reset to &default %s hours", half_name);
            return;
        }
        cm.hours_state = 2;
        hours_text_of(c->clinic, start, end, h, sizeof h);
        const char *wd = weekday_name(c->day);
        cm.clear_custom = pop_addf(l, 0, "Clear c&ustom hours (%s)", h);
        cm.make_default =
            pop_addf(l, 0, "Make %s the &default %s hours for %s", h, half_name, c->clinic->name);
        cm.set_every =
            pop_addf(l, 0, "Set every %s %s %s to %s from &here on", wd, half_name, c->clinic->name, h);
        cm.clear_every = pop_addf(l, 0, "Clear &custom hours for every %s %s %s from &here on", wd, half_name,
                                  c->clinic->name);
    } else if (own) {
        cm.hours_state = 3;
        int start, end;
        session_default_times(c->clinic, &start, &end, half);
        hours_text_of(c->clinic, start, end, h, sizeof h);
        cm.reset_default =
            pop_addf(l, 0, "Reset &default %s hours for %s (%s)", half_name, c->clinic->name, h);
    }
}

static int hours_choice(clinic_cell_rec *c, int pick, int keys) {
    int half = cell_half();
    if (pick == cm.clear_custom) return set_cell_hours(c, 0, -1);
    if (pick == cm.reset_default) {
        if (cm.hours_state == 3) return set_cell_hours(c, clinic_time_code(c->person, half, c->index), 0);
        return set_cell_hours(c, 0, -1);
    }
    if (pick == cm.make_default) {
        // The day's hours in full become the clinic's own hours.
        int start, end;
        session_times_on_day(c->clinic, c->person, c->index, half, &start, &end);
        return set_cell_hours(c, 0, (start + 1) + 256 * (end + 1));
    }
    if (pick == cm.set_every) return set_weekly_hours(c, clinic_time_code(c->person, half, c->index), keys);
    if (pick == cm.clear_every) return set_weekly_hours(c, 0, keys);
    return -1;
}

// ============================================================================
// Pasting the clinic copy
// ============================================================================

enum { PASTE_YEAR_END = 436 }; // the page's first day index that ends a paste to the end of the year

// Pastes the clinic copy at the cursor cell, as one undo step; notice as
// paste_native's (1 tells about skipped locked cells at once).
static int paste_clinic_copy(int notice = 1) {
    return paste_native(cursor_col, cursor_row, PASTE_FROM_CLIPBOARD | PASTE_UNDO, 1, notice);
}

// Pastes the clinic copy at the cursor cell and, when it spans more than
// three days, again every that many days to the end of the academic year:
// the page's first day moves on by the copy's length for each paste (drawn
// and the boxes refreshed once at the end, skipped locked cells told once)
// and is put back afterwards.
static int paste_clinic_to_year_end() {
    clinic_data_mark = CLINIC_PASTE_LENGTH;
    int pasted = paste_clinic_copy(0);
    int days = clinic_data_mark;
    if (pasted && days > CLINIC_PASTE_LENGTH) {
        int first = cpg->jd;
        int drawing = repaint_on;
        unsigned char hold_was = refresh_hold;
        repaint_on = 0;
        refresh_hold = 1;
        for (cpg->jd += days; day_index(cpg->jd) < PASTE_YEAR_END; cpg->jd += days)
            pasted += paste_clinic_copy(0);
        cpg->jd = first;
        repaint_on = drawing;
        refresh_hold = hold_was;
        redraw_cells(0, 0, page_col_count, page_row_count);
        refresh_all_views();
    }
    locked_paste_notice();
    clinic_data_mark = 2;
    return pasted > 0;
}

static int build_cell_menu(pop_list *l, const clinic_cell_rec *c, note_rec *note) {
    pop_clear(l);
    memset(&cm, -1, sizeof cm);
    int sched = clinic_sched_on();
    if (sched && c->id) {
        if (clinic_cancelled(c))
            cm.reinstate = pop_add(l, "&Reinstate clinic", 0);
        else
            cm.cancel = pop_add(l, "&Cancel clinic", 0);
        cm.erase = pop_add(l, "&Erase assignment", 0);
        // A clinic the rules leave out (not one cancelled by hand) can be
        // kept against them.
        if ((c->entry & CLINIC_KEPT) || (c->mask == 0 && !(c->entry & CLINIC_CANCELLED)))
            cm.override_rule =
                pop_add(l, "&Override rule && reinstate clinic", (c->entry & CLINIC_KEPT) != 0);
    }
    if (sched) pop_sep(l);
    cm.times = pop_add(l, "Clinic &times...", 0);
    cm.hours_state = 0;
    if (c->person && c->mask && c->clinic) add_hours_items(l, c);
    if (!cm.hours_state && today_jd - day_number(1, acad_start_month, sched_year) > 28)
        cm.match = pop_add(l, "Typed assignments must &match existing service", must_match_in_year);
    if (clinic_data_mark) {
        pop_sep(l);
        cm.paste = pop_addf(l, 0, "&Paste clinic%s", clinic_data_mark == 1 ? "" : "s");
        if (clinic_data_mark >= 2) cm.paste_year = pop_add(l, "Paste to end of &year", 0);
    }
    pop_sep(l);
    cm.note_first = l->n;
    add_quick_note_items(l, note ? note->text : nullptr);
    cm.note_post = pop_add(l, "Post a &note\tCtrl+N", 0);
    if (note) cm.note_delete = pop_add(l, "Delete &note", 0);
    return l->n;
}

// The cell the menu was built for.
static clinic_cell_rec menu_cell;

int clinic_cell_build(pop_list *l) {
    pop_clear(l);
    if (!read_clinic_cell(&menu_cell)) return 0;
    note_rec *note = menu_cell.person->notes ? menu_cell.person->notes[menu_cell.index] : nullptr;
    return build_cell_menu(l, &menu_cell, note);
}

int clinic_cell_act(pop_list *l, int letter) {
    (void)l;
    clinic_cell_rec &c = menu_cell;
    int pick = popup_choice;
    if (!c.person || (!letter && pick <= 0)) return 0;
    int ctrl = (popup_keys() & KEY_MOD_CTRL) != 0;
    if (pick >= cm.note_first) {
        if (quick_note_choice(pick, letter)) return 1;
        if (pick == cm.note_post) open_note_box();
        if (pick == cm.note_delete) note_delete(c.person);
        return 0;
    }
    if (pick == cm.reinstate) {
        if (ctrl) {
            if (ask_yes_no("Reinstate all manually cancelled clinics?\r\r(no undo)"))
                return reinstate_cancelled_clinics() > 0;
            return 0;
        }
        return reinstate_clinic(&c);
    }
    int hours = hours_choice(&c, pick, popup_keys());
    if (hours >= 0) return hours;
    if (pick == cm.cancel) return cancel_clinic(&c);
    if (pick == cm.erase) {
        if (ctrl && clinic_half < 2) {
            clinic_week_rec slots;
            clinic_patterns_of(c.person, cpg->jd, cpg->ndays, &slots);
            int wd = weekday_plain(c.day); // 1 Monday .. 5 Friday
            int slot = wd >= 1 && wd <= 5 ? (wd - 1) * clinic_half_days() + clinic_half : -1;
            if ((slot < 0 || !slots.set[slot]) &&
                ask_yes_no("Delete all clinics outside continuity times?\r\r(all staff / no undo)"))
                return delete_noncontinuity_clinics() > 0;
            if (cancelled) return 0;
        }
        return erase_clinic(&c);
    }
    if (pick == cm.override_rule) {
        int value = c.entry & CLINIC_KEPT ? c.id : c.id | CLINIC_KEPT;
        return set_clinic_entry(&c, value);
    }
    if (pick == cm.paste) return paste_clinic_copy();
    if (pick == cm.paste_year) return paste_clinic_to_year_end();
    if (pick == cm.times)
        open_late_box();
    else if (pick == cm.match)
        must_match_in_year = !must_match_in_year;
    return 0;
}

int clinic_cell_popup(int mode) {
    clinic_cell_rec c;
    if (!read_clinic_cell(&c)) return 0;
    if (mode == 1) return cancel_offered(&c) ? cancel_clinic(&c) : erase_clinic(&c);
    if (mode == 2) return cancel_offered(&c) || !c.id ? 0 : reinstate_clinic(&c);
    static pop_list l;
    if (!clinic_cell_build(&l)) return 0;
    popup_choice = 0;
    int letter = pop_show(&l);
    return clinic_cell_act(&l, letter);
}

// ============================================================================
// The row filter
// ============================================================================

// The service a person works on a day index (block schedules keep it in the
// person's day array).
static int person_service(const staff_rec *p, int index) {
    if (!p->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    int v = p->days->v[index];
    return v > 0 ? v : 0;
}

// Whether the person works the service, covers it or (with_pool) works one
// of its pooled services on a weekday of the page.
static int person_on_service(const staff_rec *p, const service_rec *svc, int with_pool) {
    for (int d = 0; d < cpg->ndays; d++) {
        int jd = cpg->jd + d;
        int wd = weekday_plain(jd);
        if (wd < 1 || wd > 5) continue;
        int index = day_index(jd);
        int on = person_service(p, index);
        if (on == svc->id) return 1;
        int xc = p->xc_days && index >= 1 && index <= DAY_LAST_INDEX ? p->xc_days->v[index] : 0;
        if (xc > 0 && id_in_group(xc, svc->id)) return 1;
        if (with_pool && on && svc->pool[0] && id_in_list(on, svc->pool, MAX_POOL)) return 1;
    }
    return 0;
}

int filter_rows_by_service(int service, int with_pool) {
    if (!cpg) return 0;
    if (view_preset != 7) {
        int old = view_preset;
        prev_preset_kind = view_preset_kind;
        view_preset = 7;
        swap_all_view_flags(old);
    }
    row_filter = service;
    cpg->scrly = 0;
    const service_rec *svc = service > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, service) : nullptr;
    int shown = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (acad_sched && p->kind_field != cpg->staff_type) continue;
        uint8_t *flags = p->vc.view_flags;
        int was = flags[0] > 0;
        int show = 1;
        if (service > 0)
            show = svc && person_on_service(p, svc, with_pool);
        else if (service == -1)
            show = p->rule_hit != 0;
        else if (service == -2)
            show = was || p->rule_hit;
        else if (service == -3)
            show = p->rule_hit ? !was : was;
        flags[0] = flags[1] = (uint8_t)show;
        shown += show;
    }
    count_page_rows();
    if (cursor_row > page_row_count) cursor_row = page_row_count;
    view_layout(0);
    redraw_client();
    refresh_all_views();
    return shown;
}

// ============================================================================
// The person's menu
// ============================================================================

int clinic_staff_popup() {
    if (!cpg) return 0;
    staff_rec *p = (staff_rec *)row_person(cursor_row);
    static pop_list l;
    pop_clear(&l);
    int block = pop_add(&l, "&Show block assignments", settings.show_block_assign);
    int continuity = pop_add(&l, "Show &continuity clinic", settings.show_continuity);
    int all = -1, only = -1, pooled = -1, sort = -1;
    const service_rec *svc = nullptr;
    if (row_filter) {
        all = pop_add(&l, "Show &all", 0);
    } else if (settings.show_block_assign && p && p->days) {
        int mid = day_index(cpg->jd + cpg->ndays / 2);
        int id = person_service(p, mid);
        svc = id ? (const service_rec *)find_obj(OBJ_SERVICE, id) : nullptr;
        if (svc) {
            only = pop_addf(&l, 0, "Show &only people on %s", svc->name);
            if (svc->pool[0]) pooled = pop_addf(&l, 0, "Show %s and &Pooled services", svc->name);
            sort = pop_add(&l, "Sort by &rotation", 0);
        }
    }
    int rules_first = -1;
    rule_rec *rules[60] = {};
    for (obj_rec *o = rule_list; o && l.n < 60; o = o->next) {
        rule_rec *r = (rule_rec *)o;
        if (r->kind_field != RT_REPORT) continue;
        if (rules_first < 0) {
            pop_sep(&l);
            pop_add(&l, "Limit view to Kavri report:", 0);
            rules_first = l.n;
        }
        rules[l.n - rules_first] = r;
        pop_addf(&l, 0, "    %s", r->name);
    }
    popup_capture = 1;
    popup_choice = 0;
    pop_show(&l);
    popup_capture = 0;
    int pick = popup_choice;
    int keys = popup_keys();
    if (rules_first >= 0 && pick >= rules_first && pick - rules_first < 60 && rules[pick - rules_first]) {
        eval_rule_staff(cpg->jd + cpg->ndays / 2, rules[pick - rules_first]->id);
        filter_rows_by_service((keys & KEY_MOD_CTRL) ? -3 : (keys & KEY_MOD_SHIFT) ? -2 : -1, 0);
    } else if (pick == all) {
        filter_rows_by_service(0, 0);
    } else if (pick == only && svc) {
        filter_rows_by_service(svc->id, 0);
    } else if (pick == pooled && svc) {
        filter_rows_by_service(svc->id, 1);
    } else if (pick == sort) {
        sort_by_service = 1;
        sort_staff_rows(cpg->staff_type);
        sort_by_service = 0;
        redraw_client();
    } else if (pick == block) {
        settings.show_block_assign = !settings.show_block_assign;
        redraw_cells(0, 0, 0, page_row_count);
    } else if (pick == continuity) {
        settings.show_continuity = !settings.show_continuity;
        redraw_cells(0, 0, 0, page_row_count);
    }
    return 0;
}
