// The InfoBox's selection list: the entries the cursor cell may take, put
// into list 1047, with the listed people's tallies.
//
// The cost that shapes this file: the list is rebuilt on every cursor
// move. Each person's tally is kept with the assignment change count, the
// range and the cursor row as its key, so a move that changed no
// assignment counts nobody again; and a list whose entries did not change
// is left as it is, keeping its scroll position and selection.
#include "panels/infobox.h"
#include "panels/infobox_draw.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/periods.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/sort_rows.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/control.h"
#include "rules/conflicts.h"
#include "shell/dialog_helpers.h"
#include "tally/person_count.h"

sel_stats_rec sel_stats;

namespace {

// One person's kept tally.
struct tally_cache_rec {
    int32_t changes, records, cleared; // assignment and record generations when taken
    int32_t first, last, row;          // the range and cursor row
    int32_t total;
    int32_t hours, free_weekends; // quarter hours; weekends without work
};

std::vector<tally_cache_rec> tally_cache; // by person id

unsigned char grouped_last = 255;

// What the statistics were last taken for.
int32_t stats_key[10] = {-1};
// The statistics were taken again at the last build: the bars of a list
// kept as it was are drawn again.
bool stats_new;

void stats_reset() {
    for (int s = 0; s < 2; s++) {
        sel_stats.sum[s] = 0;
        sel_stats.count[s] = 0;
        sel_stats.min[s] = 999;
        sel_stats.max[s] = 0;
        sel_stats.scale[s] = 1;
    }
}

void stats_add(int series, double v) {
    if (v == 0) return;
    sel_stats.sum[series] += v;
    sel_stats.count[series]++;
    if (v < sel_stats.min[series]) sel_stats.min[series] = v;
    if (v > sel_stats.max[series]) sel_stats.max[series] = v;
}

// The range a listed person is tallied over: the page's span, or on block
// schedules the block period of the person's staff type that holds the
// cursor column's first day.
void tally_range(const staff_rec *p, int range[2]) {
    range[0] = day_offset(cpg->jd) + 1;
    range[1] = range[0] + cpg->ndays - 1;
    if (!acad_sched || cursor_col < 1) return;
    int jd = day_of_index(column_day_index(cursor_col));
    int bounds[4] = {0, 0, 0, 0};
    if (block_periods((int)p->kind_field, jd, jd, bounds, nullptr, 4, nullptr, nullptr) >= 2 &&
        bounds[1] > bounds[0]) {
        range[0] = day_offset(bounds[0]) + 1;
        range[1] = day_offset(bounds[1]);
    }
}

} // namespace

int infobox_person_tally(staff_rec *p, const int range[2], int day) {
    (void)day;
    if (!p || p->id <= 0 || !range) return 0;
    if ((size_t)p->id >= tally_cache.size())
        tally_cache.resize((size_t)p->id + 64, tally_cache_rec{-1, -1, -1, 0, 0, 0, 0, 0, 0});
    tally_cache_rec &c = tally_cache[(size_t)p->id];
    if (c.changes == assign_change_count && c.records == record_change_count &&
        c.cleared == cleared_documents && c.first == range[0] && c.last == range[1] && c.row == cursor_row)
        return c.total;
    // The count writes the person's tally columns: the page's own tallies
    // are put back afterwards. A target rule that does not apply is left
    // alone: the count simply goes without it.
    person_tally_rec keep = p->tally;
    c.free_weekends = tally_person(p, range[0] - 1, range[1]);
    c.hours = p->tally.cols[TC_HOURS];
    int hours = cpg && cpg->tallies_hours && (shift_page || !acad_sched);
    c.total = hours ? p->tally.cols[TC_HOURS] : p->tally.cols[TC_TOTAL];
    p->tally = keep;
    c.changes = assign_change_count;
    c.records = record_change_count;
    c.cleared = cleared_documents;
    c.first = range[0];
    c.last = range[1];
    c.row = cursor_row;
    return c.total;
}

int infobox_person_hours(const staff_rec *p) {
    return p && p->id > 0 && (size_t)p->id < tally_cache.size() ? tally_cache[(size_t)p->id].hours : 0;
}

int infobox_free_weekends(const staff_rec *p) {
    return p && p->id > 0 && (size_t)p->id < tally_cache.size() ? tally_cache[(size_t)p->id].free_weekends
                                                                : 0;
}

// With "hide overlapping shifts" on, on a call or shift schedule with the
// cursor on a day of a line: the people whose shift that day (or the days
// beside it) overlaps the cursor line's hours leave the list.
static void drop_overlapping_people(int kind) {
    if (acad_sched || kind != OBJ_STAFF || cursor_col < 1 || cursor_row < 1 || !cur_row) return;
    if (find_obj(OBJ_LINE, cur_row->id) != cur_row) return;
    const service_rec *line = (const service_rec *)cur_row;
    int index = column_day_index(cursor_col);
    if (index < 1 || index > DAY_LAST_INDEX) return;
    char text[256];
    for (int i = sel_count - 1; i >= 0; i--) {
        const staff_rec *p = (const staff_rec *)sel_objs[i];
        if (p && find_obj(OBJ_STAFF, p->id) == (const obj_rec *)p &&
            conflict_text(p, line, index, text, sizeof text) > 0)
            sel_list_remove(i, nullptr);
    }
}

int infobox_build_entries() {
    int k = infobox_cell_kind;
    if (!cpg || k <= 0 || k >= OBJ_KINDS) {
        sel_list_clear();
        return 0;
    }
    unsigned char keep_all = infobox_all_staff;
    infobox_all_staff = !acad_sched && k == OBJ_STAFF && sel_list_mode == SEL_ALL_STAFF;
    int keep_row = cursor_row;
    build_sel_list(k);
    infobox_all_staff = keep_all;
    if (keep_row > 0) select_row(keep_row);
    if (list_hide_overlaps) drop_overlapping_people(k);
    stats_new = false;
    if (!(svc_rows && !clinic_layer && list_show_tallies && k == OBJ_STAFF)) {
        stats_reset();
        stats_key[0] = -1;
        return sel_count;
    }
    // The same people, assignments, page days and cursor line as last
    // time: the statistics stand.
    int32_t key[10] = {assign_change_count,
                       record_change_count,
                       cleared_documents,
                       cpg->id,
                       cursor_row,
                       acad_sched ? cursor_col : 0,
                       sel_count,
                       0,
                       cpg->jd,
                       cpg->ndays};
    uint32_t sum = 0;
    for (int i = 0; i < sel_count; i++) sum = sum * 31u + (uint32_t)sel_ids[i];
    key[7] = (int32_t)(sum & 0x7FFFFFFF);
    if (memcmp(key, stats_key, sizeof key) == 0) return sel_count;
    memcpy(stats_key, key, sizeof key);
    stats_new = true;
    stats_reset();
    {
        int hours = cpg->tallies_hours && (shift_page || !acad_sched);
        // The list holds people here (its kind is staff); on call and
        // shift schedules every one is tallied over the page's span.
        int range[2];
        for (int i = 0; i < sel_count; i++) {
            staff_rec *p = (staff_rec *)sel_objs[i];
            if (!p) continue;
            if (i == 0 || acad_sched) tally_range(p, range);
            stats_add(0, infobox_person_tally(p, range, cursor_col));
        }
        for (int s = 0; s < 2; s++) {
            if (hours) {
                sel_stats.min[s] *= 0.0625;
                sel_stats.max[s] *= 0.0625;
            }
            double spread = sel_stats.max[s] - sel_stats.min[s];
            sel_stats.scale[s] = spread <= 20 ? 1.0f : (float)(20.0 / spread);
            tally_bar_offset[s] = sel_stats.count[s] ? (int)sel_stats.min[s] : 0;
            tally_bar_scale[s] = sel_stats.scale[s];
        }
        tally_bar_hours = (unsigned char)hours;
    }
    return sel_count;
}

// The text of an entry: its name and, where it differs, its abbreviation.
static void entry_text(const obj_rec *r, char *out, int size) {
    if (r->abbr[0] && strcmp(r->abbr, r->name) != 0)
        snprintf(out, (size_t)size, "%s   %s", r->name, r->abbr);
    else
        snprintf(out, (size_t)size, "%s", r->name);
}

// The ids list 1047 holds, in its order, kept beside the control so that
// comparing and searching never asks the control; tied to the control it
// was taken from (a new page's list starts empty).
static std::vector<int> shown_ids;
static win_rec *shown_list;

static void shown_reset(win_rec *list) {
    list_reset(list);
    shown_ids.clear();
    shown_list = list;
}

static void shown_add(win_rec *list, const obj_rec *r, int id) {
    char t[160];
    entry_text(r, t, sizeof t);
    list_set_data(list, list_add(list, t), id);
    shown_ids.push_back(id);
}

int infobox_list_index_of(int id) {
    if (shown_list != infobox_item(IB_LIST)) return -1;
    for (int i = (int)shown_ids.size() - 1; i >= 0; i--)
        if (shown_ids[(size_t)i] == id) return i;
    return -1;
}

void fill_sel_list() {
    if (refresh_hold || list_refill_pending) return;
    win_rec *list = infobox_item(IB_LIST);
    if (!list) return;
    if (list != shown_list || (int)shown_ids.size() != list_count(list)) shown_reset(list);
    if (block_page && cursor_cell_kind() == CK_DATE) {
        char t[120];
        const char *type = cpg ? obj_name(OBJ_SKILL, cpg->staff_type) : nullptr;
        snprintf(t, sizeof t, "%s Block #%d", type ? type : "", cursor_col);
        shown_reset(list);
        list_set_data(list, list_add(list, t), 1);
        shown_ids.push_back(-1);
        return;
    }
    infobox_build_entries();
    if (acad_sched) {
        // Changed in place: entries no longer offered go, the others stay
        // where they are and are not added again.
        unsigned char grouped = (unsigned char)group_staff_by_type();
        if (grouped != grouped_last) {
            shown_reset(list);
            grouped_last = grouped;
        }
        std::vector<unsigned char> offered, there;
        for (int j = 0; j < sel_count; j++) {
            if (sel_ids[j] <= 0) continue;
            if ((size_t)sel_ids[j] >= offered.size()) offered.resize((size_t)sel_ids[j] + 1, 0);
            offered[(size_t)sel_ids[j]] = 1;
        }
        for (int i = (int)shown_ids.size() - 1; i >= 0; i--) {
            int id = shown_ids[(size_t)i];
            if (id > 0 && (size_t)id < offered.size() && offered[(size_t)id]) continue;
            list_delete(list, i);
            shown_ids.erase(shown_ids.begin() + i);
        }
        for (int id : shown_ids) {
            if (id <= 0) continue;
            if ((size_t)id >= there.size()) there.resize((size_t)id + 1, 0);
            there[(size_t)id] = 1;
        }
        for (int j = 0; j < sel_count; j++) {
            int id = sel_ids[j];
            if (!sel_objs[j] || (id > 0 && (size_t)id < there.size() && there[(size_t)id])) continue;
            shown_add(list, sel_objs[j], id);
        }
        if (stats_new) invalidate_item(infobox_hwnd, IB_LIST);
        return;
    }
    // A list that already holds these entries in this order stays; its
    // bars are drawn again when their counts were taken again.
    int same = (int)shown_ids.size() == sel_count;
    for (int i = 0; same && i < sel_count; i++) same = shown_ids[(size_t)i] == sel_ids[i];
    if (same) {
        if (stats_new) invalidate_item(infobox_hwnd, IB_LIST);
        return;
    }
    shown_reset(list);
    for (int j = 0; j < sel_count; j++)
        if (sel_objs[j]) shown_add(list, sel_objs[j], sel_ids[j]);
}
