// Coverage of a coverage row by the people beyond its site's own lines.
// See coverage.h.
//
// Quarter-hour slots run over three days (0-287) so that a span past
// midnight stays one run, also one moved to the small hours after its day.
#include "rules/coverage.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "model/times.h"
#include "rules/conflicts.h"
#include "rules/staffing.h"
#include "shell/dialog_helpers.h"

enum { SLOTS = 3 * 96 };

// A line of the site that stands for a coverage row's need: the row's own
// lines do not cover it.
static int is_site_line(const service_rec *l, int site) {
    return l->call_type != COVERAGE_ROW && line_site_id(l) == site;
}

// Adds 1 over a line's span on a day (an overnight span continues past 96).
static void add_span(int *slots, int start, int end) {
    if (end <= start) end += 96;
    for (int q = start; q < end && q < SLOTS; q++)
        if (q >= 0) slots[q]++;
}

// The row's span on the day (start and end in the two-day slots) and the
// count of people beyond the site's own lines in every slot.
static int coverage_slots(const service_rec *row, int index, int *start, int *end, int *slots) {
    if (!row || row->call_type != COVERAGE_ROW || index < 1 || index > DAY_LAST_INDEX) return 0;
    int s, e, os, oe;
    day_shift_times(row, index, &s, &e, &os, &oe);
    if (e <= s) e += 96;
    // A span that starts before 05:00 is the small hours after the day, so
    // it moves to the next day whole; one that ends before noon on its own
    // day is early.
    if (s < 20) {
        s += 96;
        e += 96;
    }
    int early = e < 48;
    int site = row->parent;
    for (int q = 0; q < SLOTS; q++) slots[q] = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (l == row || l->call_type == COVERAGE_ROW || !l->days || l->call_type == 0) continue;
        if (site && is_site_line(l, site)) continue; // the site's own lines do not count
        int ls, le;
        day_shift_times(l, index, &ls, &le, &os, &oe);
        int from = index;
        if (early && le <= ls) { // an overnight line counts from the previous day
            from = index - 1;
            ls = 0;
        }
        if (from < 1) continue;
        int who = l->days->v[from];
        staff_rec *p = who > 0 ? (staff_rec *)find_obj(OBJ_STAFF, who) : nullptr;
        if (!p || !id_in_list(site, p->sites, MAX_SITES)) continue;
        add_span(slots, ls, le);
    }
    *start = s;
    *end = e < SLOTS ? e : SLOTS;
    return 1;
}

int coverage_state_of(const service_rec *row, int index) {
    int slots[SLOTS], s, e;
    if (!coverage_slots(row, index, &s, &e, slots)) return CV_NONE;
    int covered = 0, total = 0;
    for (int q = s; q < e; q++, total++)
        if (slots[q] > 0) covered++;
    return covered == total ? CV_COVERED : covered ? CV_PARTLY : CV_UNCOVERED;
}

int coverage_state_color(int state) {
    static const int colors[4] = {0, 9, 12, 46};
    return state >= 0 && state < 4 ? colors[state] : 0;
}

static const char *state_word(int state) {
    switch (state) {
    case CV_COVERED:
        return "OK";
    case CV_UNCOVERED:
        return "No coverage";
    case CV_PARTLY:
        return "Partly covered";
    }
    return "";
}

int coverage_bar(const service_rec *row, int index, coverage_run_rec *runs, int max) {
    int slots[SLOTS], s, e, n = 0;
    if (!coverage_slots(row, index, &s, &e, slots)) return 0;
    for (int q = s; q < e && n < max;) {
        int covered = slots[q] > 0, r = q;
        while (r < e && (slots[r] > 0) == covered) r++;
        coverage_run_rec &run = runs[n++];
        run.start = q;
        run.end = r;
        run.covered = (uint8_t)covered;
        run.color = covered ? 9 : 12;
        char from[24], to[24];
        format_time_of_day(q % 96, from, 0, 1, 0);
        format_time_of_day(r % 96, to, 0, 1, 0);
        snprintf(run.tip, sizeof run.tip, "%scovered, %s-%s", covered ? "" : "Un", from, to);
        q = r;
    }
    return n;
}

// The coverage rows of a paint pass, found on its first ask: every day
// heading and cell of the pass asks, and walking every line for each made a
// repaint grow with lines times cells. Found again when the lines or their
// timing kinds may have changed since.
static struct {
    int held;                        // the passes running (nested ones too)
    int found;                       // rows holds the rows of the lines as they are
    obj_rec *head;                   // line_list when found
    int32_t lists, records, retypes; // the change counters when found
    std::vector<const service_rec *> rows;
} pass_rows;

void hold_coverage_rows(int on) {
    pass_rows.held += on ? 1 : pass_rows.held > 0 ? -1 : 0;
    if (on == 1) pass_rows.found = 0;
}

// The coverage rows in line order, or null when no pass holds them.
static const std::vector<const service_rec *> *held_coverage_rows() {
    if (!pass_rows.held) return nullptr;
    if (!pass_rows.found || pass_rows.head != line_list || pass_rows.lists != list_change_count ||
        pass_rows.records != record_change_count || pass_rows.retypes != subrow_retypes) {
        pass_rows.rows.clear();
        for (obj_rec *o = line_list; o; o = o->next)
            if (((const service_rec *)o)->call_type == COVERAGE_ROW)
                pass_rows.rows.push_back((service_rec *)o);
        pass_rows.found = 1;
        pass_rows.head = line_list;
        pass_rows.lists = list_change_count;
        pass_rows.records = record_change_count;
        pass_rows.retypes = subrow_retypes;
    }
    return &pass_rows.rows;
}

// One dot of the row's state on the day index.
static void put_dot(coverage_dot_rec &d, const service_rec *row, int index) {
    int state = row->days && index >= 1 && index <= DAY_LAST_INDEX ? (int)row->days->v[index] : (int)CV_NONE;
    if (state < 0 || state > CV_PARTLY) state = CV_NONE;
    d.row = row;
    d.state = (uint8_t)state;
    d.color = (uint8_t)coverage_state_color(state);
    snprintf(d.tip, sizeof d.tip, "%s:  %s", row->name, state_word(state));
}

int coverage_dots(int index, coverage_dot_rec *dots, int max) {
    int n = 0;
    if (const std::vector<const service_rec *> *held = held_coverage_rows()) {
        for (size_t i = 0; i < held->size() && n < max; i++) put_dot(dots[n++], (*held)[i], index);
        return n;
    }
    for (obj_rec *o = line_list; o && n < max; o = o->next) {
        const service_rec *row = (const service_rec *)o;
        if (row->call_type == COVERAGE_ROW) put_dot(dots[n++], row, index);
    }
    return n;
}

int store_coverage_state(service_rec *row, int index) {
    if (!row || row->call_type != COVERAGE_ROW || index < 1 || index > DAY_LAST_INDEX) return CV_NONE;
    if (!row->days) row->base_days = row->days = new_day_array(row->id);
    int state = coverage_state_of(row, index);
    if (row->days) row->days->v[index] = (int16_t)state;
    return state;
}

int link_coverage_rows() {
    int rows = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *row = (service_rec *)o;
        if (row->call_type != COVERAGE_ROW) continue;
        rows++;
        if (!row->days) row->base_days = row->days = new_day_array(row->id);
        if (!row->days || !cpg) continue;
        int first = day_index(cpg->jd);
        for (int i = first; i < first + cpg->ndays && i <= DAY_LAST_INDEX; i++) store_coverage_state(row, i);
    }
    return rows;
}

// ---- Coverage rows linked to their sites ----

// A coverage row's links as last made. Lines are kept by id and unique id
// and looked up when asked for, so that a line deleted since (or a new
// document) never hands out a record that is gone.
struct coverage_link_rec {
    int32_t unid; // the row's unique id when linked
    std::vector<std::pair<int32_t, int32_t>> lines;
};

static std::vector<coverage_link_rec> row_links; // by row id
static std::vector<uint8_t> site_rows;           // by site id: coverage rows linked to it
static int links_document = -1;                  // cleared_documents when linked

int link_coverage_sites() {
    site_rows.assign(1, 0);
    row_links.clear();
    links_document = cleared_documents;
    int rows = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *row = (service_rec *)o;
        if (row->call_type != COVERAGE_ROW || row->id <= 0) continue;
        site_rec *site = row->parent > 0 ? (site_rec *)find_obj(OBJ_SITE, row->parent) : nullptr;
        if (!site) continue;
        if ((size_t)row->id >= row_links.size()) row_links.resize(row->id + 1);
        coverage_link_rec &links = row_links[row->id];
        links.unid = row->unid;
        // Every line of the site, whatever the number of rows linked to it
        // before this one.
        for (obj_rec *p = line_list; p && links.lines.size() < COVERAGE_LINKS; p = p->next)
            if (is_site_line((service_rec *)p, site->id)) links.lines.push_back({p->id, p->unid});
        if ((size_t)site->id >= site_rows.size()) site_rows.resize(site->id + 1, 0);
        if (site_rows[site->id] < 255) site_rows[site->id]++;
        rows++;
    }
    return rows;
}

service_rec *const *coverage_links(const service_rec *row) {
    static std::vector<service_rec *> found;
    if (links_document != cleared_documents || !row || row->id <= 0 || (size_t)row->id >= row_links.size())
        return nullptr;
    const coverage_link_rec &l = row_links[row->id];
    if (l.unid != row->unid) return nullptr;
    found.clear();
    for (const auto &[id, unid] : l.lines) {
        service_rec *line = (service_rec *)find_obj(OBJ_LINE, id);
        if (line && line->unid == unid) found.push_back(line);
    }
    found.push_back(nullptr);
    return found.data();
}

int site_coverage_rows(const site_rec *site) {
    if (links_document != cleared_documents || !site || site->id <= 0 || (size_t)site->id >= site_rows.size())
        return 0;
    return site_rows[site->id];
}
