// Tally tweaks. See tweaks.h.
//
// A tweak tries every line the dragged column counts (or the one line of a
// by-service column): each day the giver works the line, is not locked,
// is of the column's kind and the receiver may take (the receiver is in
// the day's selection list) is a slot; both persons are scored and the
// slot with the smallest difference (receiver minus giver) is given to the
// receiver. The move is then kept in the tweak list, with its changed
// days, for undo and redo.
//
// The scoring is the autoscheduler's own: a tweak runs fill_row in its
// tweak mode (tweak_from_id set), in which the fill asks this file which
// days are slots, scores the two persons on each as it scores any
// candidates, hands back the differences and, at its end, lets this file
// put the line back and place the move (place_best_tweak). A column of
// several lines is tried line by line quietly first; the best line is then
// filled again to place the move.
#include "tally/tweaks.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/assign.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/stats_staffing.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "shell/settings.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/fill.h"
#include "tally/person_count.h"

tweak_rec *tweak_list;
tweak_rec *tweak_sel;
uint8_t tweak_sel_index = 255;
unsigned char tweak_redo;
char tweak_message[420];

enum { LINE_LOCK_MARKS = 0x0c, NO_BEST = 1215752191 };

// ============================================================================
// The state of one tweak run
// ============================================================================

// A slot scored in a tweak: its day index and the receiver's total minus
// the giver's.
struct tweak_candidate {
    int day;
    float diff;
};

static struct {
    staff_rec *g, *r;
    int column, column_mode; // the tally column; 1 by day, 0 one line
    int weekday_mask;        // bit 0 Sunday
    int holidays;            // holidays are covered
    // Counters of the explanations.
    int locked, could_take, considered, of_kind, holiday_days;
    int anyone; // somebody could take one of the giver's days
    int phase;  // column mode: 1 while the lines are tried, 2 placing the best
    // The best slot over all lines.
    int best_diff, best_day;
    service_rec *best_line;
    std::vector<tweak_candidate> candidates; // the scored slots of the line being tried
} tw;

int tally_col_weekday(int col) {
    if (col < 1 || col > 7) return col;
    if (settings.monday_first && calendar_view) return col == 7 ? 1 : col + 1;
    return col;
}

// The kind name of a column in the explanations.
static const char *column_kind_name(int col) {
    int wd = tally_col_weekday(col);
    if (wd >= 1 && wd <= 7) return weekday_full_names[wd - 1];
    if (col >= TC_TOTAL && col <= TC_HOLID) return tally_col_names[col - TC_TOTAL];
    return "shift";
}

static int line_person(const service_rec *l, int i) {
    return l->days ? day_person(l->days->v[i]) : 0;
}

static int line_locked(const service_rec *l, int i) {
    return l->day_marks && (l->day_marks->v[i] & LINE_LOCK_MARKS);
}

// Whether an earlier tweak with the same giver, receiver and line moved
// the day already.
static int moved_before(const service_rec *l, int i) {
    for (const tweak_rec *t = tweak_list; t; t = t->next) {
        if (t->undone || t->row_id != l->id || t->from_id != tw.g->id || !tw.r || t->to_id != tw.r->id)
            continue;
        for (int k = 0; k < t->day_count; k++)
            if (t->days[k] == i) return 1;
    }
    return 0;
}

// Whether the statistics view's "Days to include in tally" takes the day.
static int tally_includes(int i, int holiday) {
    const service_rec *s = stats_staffing;
    if (!s) return 1;
    int mask = s->weekdays & 127;
    if (holiday && !(s->weekdays & 128)) return 0;
    if (mask == 0 || mask == 127) return 1;
    return (mask >> weekday_plain(day_of_index(i)) & 1) != 0;
}

int tweak_slot_count(const service_rec *l, int i) {
    if (!tw.g || !l || !l->days || line_person(l, i) != tw.g->id) return 0;
    if (line_locked(l, i)) {
        tw.locked++;
        return 0;
    }
    int holiday = holiday_kind_at(i) != 0;
    if (tw.column_mode) {
        int wd = weekday_plain(day_of_index(i));
        int of_weekday = tw.weekday_mask >> wd & 1;
        if (holiday && (of_weekday || tw.holidays)) {
            if (of_weekday) tw.holiday_days++;
            if (!tw.holidays) return 0;
        } else if (!of_weekday) {
            return 0;
        }
    }
    tw.of_kind++;
    if (tw.r && moved_before(l, i)) return 0;
    tw.considered++;
    // Only the people who may work the day are offered, as in a fill.
    sel_fill_avail = 1;
    int n = staff_sel_list_for_day(day_of_index(i));
    sel_fill_avail = 0;
    int receiver = 0;
    for (int k = 0; k < n && !receiver; k++) {
        obj_rec *o = sel_objs[k];
        if (!o || find_obj(OBJ_STAFF, o->id) != o) continue;
        if (o != tw.g) {
            ((staff_rec *)o)->tally.no_take_flag = 0;
            tw.anyone = 1;
        }
        if (tw.r && o == tw.r) receiver = 1;
    }
    if (!receiver) return 0;
    tw.could_take++;
    // The giver is taken out of the day while both are scored.
    l->days->v[i] = (int16_t)(l->days->v[i] & ~0x0fff);
    return n;
}

void tweak_note_candidate(int i, float diff) {
    if (!tally_includes(i, holiday_kind_at(i) != 0)) return;
    tw.candidates.push_back({i, diff});
}

// Whether the receiver may be given the line's day index: available that
// day, hired and not gone, and on no other shift at the same hours.
static int receiver_may_take(service_rec *l, int i) {
    if (!tw.r) return 0;
    return staff_can_work(tw.r, i, l) == 0 && staff_active_share(tw.r, day_of_index(i)) &&
           !holds_overlapping_shift(tw.r->id, l, i);
}

// Whether the person holds a line other than l on the day index.
static int works_another_line(const staff_rec *p, const service_rec *l, int i) {
    for (obj_rec *o = line_list; o; o = o->next)
        if (o != l && o->days && (o->days->v[i] & 0x0fff) == p->id) return 1;
    return 0;
}

int place_best_tweak(int16_t *d, const int16_t *k) {
    service_rec *l = fill_row_rec;
    if (!d || !k || !l) return 0;
    memcpy(d, k, sizeof(int16_t) * DAY_ARRAY_LEN);
    // The smallest difference; the first slot wins among equals. In the
    // first phase the best of the lines tried so far stands to be beaten.
    float best = tw.phase == 1 ? (float)tw.best_diff : (float)NO_BEST;
    int slot = 0;
    for (const tweak_candidate &c : tw.candidates)
        if (c.day > 0 && best > c.diff && receiver_may_take(l, c.day)) {
            best = (float)(int)c.diff;
            slot = c.day;
        }
    tw.candidates.clear();
    if (!slot) {
        // In the first phase the other lines may still have a slot; the
        // run explains when none had.
        if (tw.phase != 1) record_tweak(d, k, 0);
        return 0;
    }
    if (tw.phase == 1) {
        tw.best_diff = (int)best;
        tw.best_day = slot;
        tw.best_line = l;
        return 0;
    }
    tw.best_line = l;
    tw.best_day = slot;
    assign_cells(slot, -cursor_row, tw.r->id, 0, 0);
    d[slot] = (int16_t)((d[slot] & ~0x0fff) | tw.r->id);
    int changed = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++)
        if (d[i] != k[i]) changed++;
    record_tweak(d, k, slot);
    return changed;
}

// ============================================================================
// The list
// ============================================================================

static void free_tweak(tweak_rec *t) {
    if (!t) return;
    if (tweak_sel == t) clear_tweak_selection();
    local_free(t->days);
    local_free(t);
}

void clear_tweaks() {
    while (tweak_list) {
        tweak_rec *t = tweak_list;
        tweak_list = t->next;
        free_tweak(t);
    }
    tweak_sel = nullptr;
    tweak_sel_index = 255;
    tweak_redo = 0;
}

void clear_tweak_selection() {
    tweak_sel = nullptr;
    tweak_sel_index = 255;
}

int tweak_count() {
    int n = 0;
    for (const tweak_rec *t = tweak_list; t; t = t->next) n++;
    return n;
}

// A short name of a person for the list: the abbreviation when the two
// names are long or hold a comma.
static void tweak_names(const staff_rec *g, const staff_rec *r, const char **a, const char **b) {
    *a = g->name;
    *b = r->name;
    if (strlen(g->name) + strlen(r->name) > 10 || strchr(g->name, ',') || strchr(r->name, ',')) {
        *a = shown_abbr(g);
        *b = shown_abbr(r);
    }
}

static void append(char *buf, size_t size, const char *fmt, const char *a, const char *b) {
    size_t n = strlen(buf);
    if (n + 1 >= size) return;
    snprintf(buf + n, size - n, fmt, a, b);
}

// The explanation of a tweak that moved nothing.
static void explain(const service_rec *line) {
    const char *g = tw.g->name, *r = tw.r ? tw.r->name : "--";
    if (tw.column_mode) {
        const char *kind = column_kind_name(tw.column);
        if (!tw.anyone && tw.of_kind)
            snprintf(tweak_message, sizeof tweak_message, "No one else can take a %s shift from %s.", kind,
                     g);
        else if (tw.of_kind && tw.considered && !tw.could_take)
            snprintf(tweak_message, sizeof tweak_message,
                     "%s is not available for any of %s's %s assignments.", r, g, kind);
        else if (tw.of_kind == 0 && tw.holiday_days && !tw.holidays)
            snprintf(tweak_message, sizeof tweak_message, "%s's only %s assignment%s %s holiday%s.", g, kind,
                     plural_s(tw.holiday_days), tw.holiday_days > 1 ? "are" : "is a",
                     plural_s(tw.holiday_days));
        else if (tw.locked && !tw.of_kind)
            snprintf(tweak_message, sizeof tweak_message, "All %s shifts for %s are locked.", kind, g);
        else if (!tw.of_kind)
            snprintf(tweak_message, sizeof tweak_message, "%s doesn't have a %s to move.", g, kind);
        else
            snprintf(tweak_message, sizeof tweak_message,
                     "%s is not available for any of %s's %s assignments.", r, g, kind);
    } else if (!tw.anyone) {
        snprintf(tweak_message, sizeof tweak_message, "No one else can take this shift from %s.", g);
    } else {
        snprintf(tweak_message, sizeof tweak_message, "%s is not available for any of %s's %s assignments.",
                 r, g, line ? line->name : "--");
    }
}

int record_tweak(const int16_t *d, const int16_t *k, int slot) {
    service_rec *line = tw.best_line;
    std::vector<int16_t> changed;
    if (d && k)
        for (int i = 1; i < DAY_ARRAY_LEN - 4 && i <= DAY_LAST_INDEX; i++)
            if (d[i] != k[i]) changed.push_back((int16_t)i);
    if (changed.empty() || !line || !tw.r) {
        explain(line);
        refresh_tweak_box();
        return 0;
    }
    const char *a, *b;
    tweak_names(tw.g, tw.r, &a, &b);
    static const char *const wd[7] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    char text[TWEAK_TEXT_SIZE * 2];
    snprintf(text, sizeof text, "%s,  %s  -->  %s,  %s  ", line->name, a, b,
             wd[weekday_plain(day_of_index(changed[0]))]);
    for (size_t i = 0; i < changed.size();) {
        size_t j = i;
        while (j + 1 < changed.size() && changed[j + 1] == changed[j] + 1) j++;
        char first[40];
        snprintf(first, sizeof first, "%s", index_date_text(changed[i]));
        const char *prefix = i ? ", " : "";
        if (j > i)
            append(text, sizeof text, "%s%s  to  ", prefix, first),
                append(text, sizeof text, "%s%s", "", index_date_text(changed[j]));
        else
            append(text, sizeof text, "%s%s", prefix, first);
        i = j + 1;
    }
    if (changed.size() > 1) {
        char n[16];
        snprintf(n, sizeof n, "  (%d)", (int)changed.size());
        append(text, sizeof text, "%s%s", n, "");
    }
    tweak_rec *t = (tweak_rec *)local_alloc(sizeof(tweak_rec));
    int16_t *days = t ? (int16_t *)local_alloc(changed.size() * sizeof(int16_t)) : nullptr;
    if (!t || !days) {
        local_free(t);
        term_printf("Failed to alloc tweak.\n");
        refresh_tweak_box();
        return 0;
    }
    t->day_slot = slot;
    t->row_index = cursor_row;
    size_t len = strnlen(text, sizeof t->text - 1); // cut to 119 characters
    memcpy(t->text, text, len);
    t->text[len] = 0;
    t->from_id = (int16_t)tw.g->id;
    t->to_id = (int16_t)tw.r->id;
    t->row_id = (int16_t)line->id;
    memcpy(days, changed.data(), changed.size() * sizeof(int16_t));
    t->days = days;
    t->day_count = (int)changed.size();
    t->next = tweak_list;
    tweak_list = t;
    // The same move again, or its reverse, replaces the older record.
    for (tweak_rec **p = &t->next; *p; p = &(*p)->next) {
        tweak_rec *o = *p;
        int same_people = (o->from_id == t->from_id && o->to_id == t->to_id) ||
                          (o->from_id == t->to_id && o->to_id == t->from_id);
        if (o->row_id != t->row_id || !same_people || o->day_count != t->day_count) continue;
        if (memcmp(o->days, t->days, (size_t)t->day_count * sizeof(int16_t))) continue;
        *p = o->next;
        free_tweak(o);
        break;
    }
    for (tweak_rec *o = t->next; o; o = o->next)
        if (o->undone) {
            o->redo_mark = 1;
            break;
        }
    tweak_redo = 0;
    clear_tweak_selection();
    refresh_tweak_box();
    return 0;
}

// ============================================================================
// The run
// ============================================================================

// The line whose by-service column is col: the col-th tallied line.
static service_rec *line_of_column(int col) {
    int n = 0;
    for (obj_rec *s = service_list; s; s = s->next) {
        const service_rec *svc = (const service_rec *)s;
        int slots = svc_line_slots(svc);
        for (int k = 0; k < slots && k < MAX_MEMBERS; k++) {
            service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[k]);
            if (l && l->vc.view_flags[2] && ++n == col) return l;
        }
    }
    return nullptr;
}

int auto_tweak_column(staff_rec *g, staff_rec *r, int column) {
    tw = decltype(tw){};
    tweak_message[0] = 0;
    tw.g = g;
    tw.r = r;
    tw.column = column;
    tw.best_diff = NO_BEST;
    std::vector<service_rec *> lines;
    if (settings.tally_kind == TK_BY_SERVICE) {
        if (service_rec *l = line_of_column(column)) lines.push_back(l);
    } else {
        tw.column_mode = 1;
        int wd = tally_col_weekday(column);
        if (wd >= 1 && wd <= 7)
            tw.weekday_mask = 1 << (wd - 1);
        else if (column == TC_TOTAL)
            tw.weekday_mask = 127;
        else if (column == TC_WKDY)
            tw.weekday_mask = 62;
        else if (column == TC_WKND)
            tw.weekday_mask = 65;
        else if (column == TC_HOLID)
            tw.holidays = 1;
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *l = (service_rec *)o;
            const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, l->parent);
            if (!l->vc.view_flags[2] || (svc && svc->members[0] && svc->nlines < 0)) continue;
            lines.push_back(l);
        }
    }
    if (!g || lines.empty()) {
        term_printf("auto_tweak, missing a node:  %p  %p  %p\n", (void *)g, (void *)r,
                    lines.empty() ? nullptr : (void *)lines[0]);
        return 0;
    }
    // The fill engine runs in its tweak mode over the tally window, every
    // kind of day checked and no sequential order; the window stays the
    // days to fill afterwards.
    page_rec *tp = tally_page ? tally_page : cpg;
    if (tp) {
        settings.fill_range[0] = tp->jd;
        settings.fill_range[1] = tp->jd + tp->ndays - 1;
    }
    uint8_t kinds_was[3];
    memcpy(kinds_was, settings.fill_day_kinds, sizeof kinds_was);
    memset(settings.fill_day_kinds, 1, sizeof settings.fill_day_kinds);
    uint8_t seq_was = settings.simple_sequential;
    settings.simple_sequential = 0;
    int row_was = cursor_row, col_was = cursor_col;
    unsigned char undo_was = undo_enabled;
    undo_enabled = 0;
    static uint8_t map[DAY_ARRAY_LEN];
    int own_map = !holiday_map;
    if (own_map) {
        build_holiday_map(map);
        holiday_map = map;
    }
    int before = r && column >= 1 && column <= TALLY_COLS ? r->tally.cols[column] : 0;
    const tweak_rec *newest_was = tweak_list;
    tweak_from_id = g->id;
    tweak_to_id = r ? r->id : 0;
    // Fills a line shown on the page from its row; 0 when it is not shown.
    auto fill_line = [](service_rec *l) {
        int row = row_of_obj(l->id);
        if (row <= 0) return 0;
        cursor_row = row;
        select_row(row);
        fill_row(0);
        return 1;
    };
    if (tw.column_mode) {
        // Every line is tried quietly for its best slot; the best of all
        // is then placed by trying its line again.
        tw.phase = 1;
        fill_quiet = 1;
        for (service_rec *l : lines) fill_line(l);
        fill_quiet = 0;
        tw.phase = 2;
        if (r && tw.best_line) fill_line(tw.best_line);
    } else {
        fill_line(lines[0]);
    }
    tweak_from_id = tweak_to_id = 0;
    int made = tweak_list != newest_was;
    if (r && !made && !tweak_message[0]) record_tweak(nullptr, nullptr, 0);
    memcpy(settings.fill_day_kinds, kinds_was, sizeof kinds_was);
    settings.simple_sequential = seq_was;
    if (own_map) holiday_map = nullptr;
    undo_enabled = undo_was;
    cursor_row = row_was;
    cursor_col = col_was;
    if (cursor_row > 0) select_row(cursor_row);
    if (cpg) compute_tallies(cpg->col_unit);
    // The tally stays where the receiver already worked the day on another
    // line; it says so only then.
    if (made && column >= 1 && column <= TALLY_COLS && r->tally.cols[column] == before &&
        tweak_list->day_slot > 0 &&
        works_another_line(r, (service_rec *)find_obj(OBJ_LINE, tweak_list->row_id), tweak_list->day_slot)) {
        const char *date = strstr(tweak_list->text, "  -->  ");
        date = date ? strchr(date + 7, ',') : nullptr; // ",  We  1-15-25": the date after the weekday
        if (date && strlen(date) > 7) date += 4;
        snprintf(
            tweak_message, sizeof tweak_message,
            "%s was already working on %s. Tally stays at %d; Tally all as one in File/Pref's/Call tallies.",
            r->name, date ? date + 3 : "", before);
        term_printf("Tally number didn't chg!!!  %d  %s\n", before, r->name);
    }
    refresh_tweak_box();
    return made;
}

int auto_tweak(staff_rec *g, staff_rec *r) {
    return auto_tweak_column(g, r, cursor_col);
}

// ============================================================================
// Undo and redo
// ============================================================================

tweak_rec *next_tweak() {
    tweak_rec *last_undone = nullptr;
    if (!tweak_redo) {
        for (tweak_rec *t = tweak_list; t; t = t->next) {
            if (t->redo_mark && t->undone) break;
            if (!t->undone) return t;
            last_undone = t;
        }
        if (last_undone) tweak_redo = 1;
        return last_undone;
    }
    for (tweak_rec *t = tweak_list; t; t = t->next) {
        if (!t->undone || (t->redo_mark && t->undone)) break;
        last_undone = t;
    }
    if (last_undone) return last_undone;
    tweak_redo = 0;
    return tweak_list && !tweak_list->undone ? tweak_list : nullptr;
}

// Drops a tweak whose line is gone.
static void drop_tweak(tweak_rec *t) {
    for (tweak_rec **p = &tweak_list; *p; p = &(*p)->next)
        if (*p == t) {
            *p = t->next;
            free_tweak(t);
            return;
        }
}

int undo_redo_tweak() {
    tweak_rec *t = tweak_sel ? tweak_sel : next_tweak();
    if (!t) return 0;
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, t->row_id);
    if (!l || !l->days) {
        snprintf(tweak_message, sizeof tweak_message,
                 "The line of this tweak is gone; the tweak is dropped.");
        drop_tweak(t);
        refresh_tweak_box();
        return 0;
    }
    int put = t->undone ? t->to_id : t->from_id;
    int expect = t->undone ? t->from_id : t->to_id;
    for (int k = 0; k < t->day_count; k++)
        if (day_person(l->days->v[t->days[k]]) != expect) {
            snprintf(tweak_message, sizeof tweak_message,
                     "%s was changed on %s since this tweak: it was not %s.", l->name,
                     index_date_text(t->days[k]), t->undone ? "redone" : "undone");
            refresh_tweak_box();
            return 0;
        }
    int row_was = cursor_row;
    int row = row_of_obj(l->id);
    unsigned char undo_was = undo_enabled;
    undo_enabled = 0;
    if (row > 0) {
        select_row(row);
        cursor_row = row;
        assign_cells(t->day_slot, -row, put, 0, 0);
    }
    for (int k = 0; k < t->day_count; k++) {
        int16_t &v = l->days->v[t->days[k]];
        v = (int16_t)((v & ~0x0fff) | put);
    }
    undo_enabled = undo_was;
    cursor_row = row_was;
    if (cursor_row > 0) select_row(cursor_row);
    t->undone = t->undone ? 0 : 1;
    t->redo_mark = 0;
    mark_modified();
    if (cpg) compute_tallies(cpg->col_unit);
    tweak_message[0] = 0;
    refresh_tweak_box();
    return 1;
}
