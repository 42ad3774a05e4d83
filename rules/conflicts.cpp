// Conflicting shifts with travel time. See conflicts.h.
#include "rules/conflicts.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "model/xsched_links.h"
#include "platform/system.h"
#include "rules/avail.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

// Decides whether two shift lines clash in time, counting travel between their sites, and reports
// the clashes per pair, per person and per page. overlap_bits holds the core test;
// conflict_flags_of feeds it a line's standard times, conflict_on_days the times of particular
// days. person_conflicts and conflict_text look for the person on the day, the next and the
// previous one. build_conflict_lists caches the clashes of the page's rows, and line_conflicts and
// conflict_rows read that cache, so it must run first. A separate short-lived table serves overlap
// matching of requests.
enum { DAY_QUARTERS = 96, DAY_MINUTES = 1440 };

// Compares quarter hours within a single day, without travel. A shift whose end is not after its
// start is cut at midnight, so 17:00-07:00 counts as 68 to 96. Against 07:00-17:30 (28 to 70) it
// overlaps; against 07:00-17:00 (28 to 68) it does not, since touching ends are no overlap.
int shifts_overlap(const service_rec *line, const service_rec *other) {
    if (!line || !other || line == other || other->call_type == 0) return 0;
    int a = line->shift_start, b = line->shift_end;
    int c = other->shift_start, d = other->shift_end;
    if (b <= a) b = DAY_QUARTERS;
    if (d <= c) d = DAY_QUARTERS;
    return a < d && c < b;
}

// The line's own site wins; the parent service's site is the fallback, and 0 means no site is
// known.
int line_site_id(const service_rec *line) {
    if (!line) return 0;
    if (line->site) return line->site;
    const service_rec *svc =
        line->parent ? (const service_rec *)find_obj(OBJ_SERVICE, line->parent) : nullptr;
    return svc ? svc->site : 0;
}

// The table holds site ids from slot 0 up to the first 0, and the minutes for slot i at
// TRAVEL_SLOTS + 1 + i. An unlisted site gives 0 minutes, the same as no travel.
int travel_minutes(const site_rec *from, int to_site) {
    if (!from || !to_site) return 0;
    for (int i = 0; i < TRAVEL_SLOTS && from->times[i] != 0; i++)
        if (from->times[i] == to_site) return from->times[TRAVEL_SLOTS + 1 + i];
    return 0;
}

// Stores the minutes to a site in one table, adding the site when missing.
static int store_travel(site_rec *from, int to_site, int minutes) {
    int i = 0;
    // Stops at the site's existing slot or at the first empty one, so a repeated call overwrites
    // the minutes and adds no duplicate.
    for (; i < TRAVEL_SLOTS && from->times[i] != 0; i++)
        if (from->times[i] == to_site) break;
    if (i >= TRAVEL_SLOTS) return -1;
    from->times[i] = (int16_t)to_site;
    from->times[TRAVEL_SLOTS + 1 + i] = (int16_t)minutes;
    return 0;
}

// Keeps travel symmetric by storing the clamped minutes in both sites' tables. Lookups read just
// one of them, so a one-sided change would make the result depend on which line is asked about.
int set_travel_minutes(site_rec *a, site_rec *b, int minutes) {
    if (!a || !b || a == b) return -1;
    if (minutes < 0) minutes = 0;
    if (minutes > TRAVEL_MAX_MINUTES) minutes = TRAVEL_MAX_MINUTES;
    if (store_travel(a, b->id, minutes) < 0) return -1;
    return store_travel(b, a->id, minutes);
}

// The bits for times in minutes: this line a-b, the other d-c, travel t.
static int overlap_bits(int a, int b, int d, int c, int t) {
    int bits = 0;
    // A shift that passes midnight is taken to run to 1440 on its own day, without travel added.
    if (d - t < (a < b ? b : DAY_MINUTES) && a < (d < c ? c + t : DAY_MINUTES)) bits |= CF_SAME_DAY;
    // Only a line that passes midnight, or has equal start and end, reaches into the next day,
    // where b is its end time.
    if (a >= b && d - t < b) bits |= CF_NEXT_DAY;
    // The mirror case: the other shift began the day before and ends, travel included, after this
    // line starts.
    if (d >= c && a < c + t) bits |= CF_PREV_DAY;
    return bits;
}

// Travel is looked up in the asking line's site table; lines at the same site or without a known
// site need none.
static int pair_travel(const site_rec *site, const service_rec *other) {
    int other_site = line_site_id(other);
    return site && other_site && other_site != site->id ? travel_minutes(site, other_site) : 0;
}

// Uses the lines' standard times, since no day is given; conflict_on_days is the variant that
// honours a day's custom times. The factor 15 turns quarter hours into minutes.
int conflict_flags_of(const service_rec *line, const site_rec *site, const service_rec *other) {
    if (!line || !other || line == other || other->call_type == 0) return 0;
    return overlap_bits(line->shift_start * 15, line->shift_end * 15, other->shift_start * 15,
                        other->shift_end * 15, pair_travel(site, other));
}

// A line's start and end on a day index in quarter hours (its custom times
// of that day when it has any).
static void times_on(const service_rec *line, int index, int *start, int *end) {
    // day_shift_times also fills two more values, which are not needed here.
    int os, oe;
    day_shift_times(line, index, start, end, &os, &oe);
}

// bit must fit how other_index lies to index, for example CF_NEXT_DAY for index + 1. The indexes
// serve only to fetch times; their distance is not checked.
int conflict_on_days(const service_rec *line, int index, const service_rec *other, int other_index, int bit) {
    if (!line || !other || line == other || other->call_type == 0) return 0;
    int a, b, d, c;
    times_on(line, index, &a, &b);
    times_on(other, other_index, &d, &c);
    const site_rec *site = (const site_rec *)find_obj(OBJ_SITE, line_site_id(line));
    return overlap_bits(a * 15, b * 15, d * 15, c * 15, pair_travel(site, other)) & bit;
}

// Returns the combined bits over all lines the person holds near the day, and lists the ids of
// those lines in out, ended by 0. out may be null when only the bits are wanted.
int person_conflicts(int staff_id, const service_rec *line, int index, int16_t *out, int max) {
    int bits = 0, n = 0;
    if (!line || !staff_id || line->call_type == 0) return 0;
    // The two tables run in step: the day at offsets[k] is tested with the bit in which[k].
    static const int offsets[3] = {0, 1, -1};
    static const int which[3] = {CF_SAME_DAY, CF_NEXT_DAY, CF_PREV_DAY};
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *other = (const service_rec *)o;
        if (other == line || !other->days) continue;
        int found = 0;
        for (int k = 0; k < 3; k++) {
            int i = index + offsets[k];
            if (i < 1 || i > DAY_LAST_INDEX || other->days->v[i] != staff_id) continue;
            int b = conflict_on_days(line, index, other, i, which[k]);
            bits |= b;
            found |= b;
        }
        // Keeps one place for the closing 0. Lines beyond the room are left out of the list but
        // still count in the returned bits.
        if (found && out && n < max - 1) out[n++] = (int16_t)other->id;
    }
    if (out && max > 0) out[n] = 0;
    return bits;
}

// In characters; the "..." added to a longer text comes on top.
enum { CONFLICT_TEXT_MAX = 200 };

// The words for the days a conflict was found on (bits as conflict_bit).
static const char *conflict_days_text(int bits) {
    switch (bits) {
    case CF_NEXT_DAY:
        return " the next day";
    case CF_PREV_DAY:
        return " the previous day";
    case CF_PREV_DAY | CF_NEXT_DAY:
        return " the previous day & next";
    case CF_SAME_DAY | CF_NEXT_DAY:
        return " this day & next";
    case CF_PREV_DAY | CF_SAME_DAY:
        return " the previous day & this day";
    case CF_SAME_DAY | CF_NEXT_DAY | CF_PREV_DAY:
        return " the previous day, this day, & next";
    }
    return "";
}

// Differs from conflict_on_days in passing no travel time, so only the shift times themselves can
// clash.
int conflict_on_days_other(const service_rec *line, int index, const service_rec *other, int other_index,
                           int bit) {
    if (!line || !other || other->call_type == 0) return 0;
    int a, b, d, c;
    times_on(line, index, &a, &b);
    times_on(other, other_index, &d, &c);
    return overlap_bits(a * 15, b * 15, d * 15, c * 15, 0) & bit;
}

// Set when the last conflict_text found clashes in linked schedules but none in this one.
uint8_t conflict_only_other;

int conflict_text(const staff_rec *s, const service_rec *line, int index, char *out, int size) {
    // Cleared ahead of the early returns so that no answer of an earlier call survives.
    conflict_only_other = 0;
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!settings.flag_conflicts || !(call_page || shift_page) || !s || !s->id || !line ||
        line->call_type == 0)
        return 0;
    static const int offsets[3] = {0, 1, -1};
    static const int which[3] = {CF_SAME_DAY, CF_NEXT_DAY, CF_PREV_DAY};
    std::string text;
    // Appends the phrase of one conflicting row.
    auto add = [&text](const service_rec *other, int found, const char *suffix) {
        // The opening words come once and later rows are joined to them, as in "Conflicts with
        // being on A the next day &\rB". A clash on the same day alone adds no day words.
        text += text.empty() ? "Conflicts with being on " : " &\r";
        text += other->name;
        text += conflict_days_text(found);
        text += suffix;
    };
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *other = (const service_rec *)o;
        if (other == line || !other->days) continue;
        // Skips a line that ended before the asked day; end_day 0 means no end.
        if (other->end_day && day_of_index(index) > other->end_day) continue;
        int found = 0;
        for (int k = 0; k < 3; k++) {
            int i = index + offsets[k];
            if (i >= 1 && i <= DAY_LAST_INDEX && other->days->v[i] == s->id)
                found |= conflict_on_days(line, index, other, i, which[k]);
        }
        if (found) add(other, found, "");
    }
    // The lines of other groups' schedules the person is linked into, at
    // the day moved by each schedule's offset.
    int own = !text.empty();
    // From here on text may also grow from linked schedules, which is why own was taken just
    // before.
    xsched_link_rec links[XSCHED_MAX_LINKS];
    int n = xsched_person_links(s, links, XSCHED_MAX_LINKS);
    for (int l = 0; l < n; l++) {
        // Day indexes differ between schedules: with a day_offset of 7, index 10 here is looked up
        // at 17 there.
        int there = index + links[l].day_offset;
        if (there < 1 || there > DAY_LAST_INDEX || !links[l].other) continue;
        for (obj_rec *o = links[l].lines; o; o = o->next) {
            const service_rec *other = (const service_rec *)o;
            if (!other->days) continue;
            int found = 0;
            for (int k = 0; k < 3; k++) {
                int i = there + offsets[k];
                // The person is known by another record in the linked schedule, so that record's
                // id is compared, not s->id.
                if (i >= 1 && i <= DAY_LAST_INDEX && other->days->v[i] == links[l].other->id)
                    found |= conflict_on_days_other(line, index, other, i, which[k]);
            }
            if (found) add(other, found, " (from other sch)");
        }
    }
    conflict_only_other = !own && !text.empty();
    if ((int)text.size() > CONFLICT_TEXT_MAX) text = text.substr(0, CONFLICT_TEXT_MAX) + "...";
    int len = snprintf(out, size, "%s", text.c_str());
    // snprintf returns the length it wanted to write, so a cut text reports what was really
    // stored: 90 wanted in a buffer of 64 gives 63.
    return len < 0 ? 0 : len < size ? len : size - 1;
}

// ---- Conflict lists ----

struct conflict_list_rec {
    // Tells whether the entries still belong to the line that now has this id; on a mismatch they
    // are ignored.
    int32_t unid; // the line's unique id when built
    std::vector<conflict_entry_rec> entries;
};

// Entries hold row positions, not line ids, so they mean something only together with the rows of
// the same build.
static std::vector<conflict_list_rec> lists; // by line id
static std::vector<obj_rec *> built_rows;
static int built_page = -1;
static int32_t built_list_gen = -1;

// A null-ended row list as a vector.
static std::vector<obj_rec *> rows_of(obj_rec *const *list) {
    std::vector<obj_rec *> rows;
    for (int i = 0; i < ROW_LIST_MAX && list[i]; i++) rows.push_back(list[i]);
    return rows;
}

// A page row can be something other than a line. Looking its id up among the lines and comparing
// pointers tells them apart, and must come before any cast to service_rec.
static int is_line_row(const obj_rec *r) {
    return r && find_obj(OBJ_LINE, r->id) == r;
}

int build_conflict_lists(int repaint) {
    // Returns before lines_changed is cleared, so a pending change still forces a build once the
    // conditions hold.
    if (!settings.flag_conflicts || !cpg || !(call_page || shift_page) || !page_list || !service_list)
        return 0;
    // The cache stands while the page, the list change count and the lines are all unchanged.
    if (!lines_changed && built_page == cpg->id && built_list_gen == list_change_count) return 0;
    lines_changed = 0;
    built_page = cpg->id;
    built_list_gen = list_change_count;
    std::vector<obj_rec *> rows = rows_of(page_rows);
    // In block schedules the rows of the other kind (shift rows of a call
    // page, call rows of a shift page) count too with the option at 2;
    // their entries are stored as -(j + 1).
    std::vector<obj_rec *> others;
    if (acad_sched && settings.flag_conflicts == 2) others = rows_of(row_list_other);
    // A different row set counts as a change by itself, because entries with equal positions may
    // then mean other lines.
    int changed = rows != built_rows;
    built_rows = rows;
    for (size_t i = 0; i < rows.size(); i++) {
        if (!is_line_row(rows[i])) continue;
        service_rec *line = (service_rec *)rows[i];
        // Must precede taking the reference l, since growing the vector can move its elements.
        if ((size_t)line->id >= lists.size()) lists.resize(line->id + 1);
        conflict_list_rec &l = lists[line->id];
        // The earlier entries are kept for comparison only if they were built for this same line.
        std::vector<conflict_entry_rec> old = l.unid == line->unid ? l.entries : std::vector<conflict_entry_rec>();
        l.unid = line->unid;
        l.entries.clear();
        if (line->call_type != 0) {
            const site_rec *site = (const site_rec *)find_obj(OBJ_SITE, line_site_id(line));
            for (size_t j = 0; j < rows.size(); j++) {
                if (!is_line_row(rows[j])) continue;
                // A line meeting itself in the rows gives 0, so no self entry arises.
                int bits = conflict_flags_of(line, site, (const service_rec *)rows[j]);
                if (bits) l.entries.push_back({(int16_t)j, (uint8_t)bits});
            }
            for (size_t j = 0; j < others.size(); j++) {
                if (!is_line_row(others[j])) continue;
                int bits = conflict_flags_of(line, site, (const service_rec *)others[j]);
                // The extra 1 keeps the other kind's row 0 apart from the page's row 0: positions
                // 0 and 2 are stored as -1 and -3.
                if (bits) l.entries.push_back({(int16_t)(-(int)j - 1), (uint8_t)bits});
            }
        }
        // Once a change is known the comparison is skipped, but the loop goes on because every
        // line's list still has to be rebuilt.
        if (!changed && (old.size() != l.entries.size() ||
                         !std::equal(old.begin(), old.end(), l.entries.begin(),
                                     [](const conflict_entry_rec &a, const conflict_entry_rec &b) {
                                         return a.row == b.row && a.flags == b.flags;
                                     })))
            changed = 1;
    }
    if (repaint && changed && (shift_page || !acad_sched) && !person_view) full_redraw();
    return changed;
}

// The returned pointer leads into the cached vector, so it must not be held across another
// build_conflict_lists.
const conflict_entry_rec *line_conflicts(const service_rec *line, int *n) {
    *n = 0;
    if (!line || line->id <= 0 || (size_t)line->id >= lists.size()) return nullptr;
    const conflict_list_rec &l = lists[line->id];
    if (l.unid != line->unid || l.entries.empty()) return nullptr;
    *n = (int)l.entries.size();
    return l.entries.data();
}

obj_rec *const *conflict_rows(int *n) {
    *n = 0;
    // Unlike line_conflicts, this refuses rows from an outdated build or another page.
    if (lines_changed || !cpg || built_page != cpg->id || built_list_gen != list_change_count) return nullptr;
    *n = (int)built_rows.size();
    return *n ? built_rows.data() : nullptr;
}

service_rec *timed_shifts[TIMED_SHIFT_MAX];
int timed_shift_count;
static uint32_t timed_shifts_tick;
static int timed_shifts_built;

// ============================================================================
// Timed shifts
// ============================================================================

int build_timed_shift_table(int force) {
    // Outside overlap matching the table is emptied and marked unbuilt, so the next use in that
    // mode rebuilds at once, whatever its age.
    if (acad_sched || person_view || !overlap_matching) {
        timed_shift_count = 0;
        timed_shifts_built = 0;
        return 0;
    }
    uint32_t now = plat_tick_count();
    // The unsigned difference stays right when the tick counter wraps past its maximum.
    if (!force && timed_shifts_built && now - timed_shifts_tick <= TIMED_SHIFT_MS) return timed_shift_count;
    timed_shifts_tick = now;
    timed_shifts_built = 1;
    timed_shift_count = 0;
    for (obj_rec *o = line_list; o && timed_shift_count < TIMED_SHIFT_MAX; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (l->reqa && l->call_type != 0) timed_shifts[timed_shift_count++] = l;
    }
    return timed_shift_count;
}

// line_id has to be in the table, that is, a line with reqa set and a nonzero call type; other ids
// give 0. Refreshing first keeps the table no older than TIMED_SHIFT_MS.
int overlaps_listed_shift(const service_rec *line, int line_id) {
    if (!line) return 0;
    build_timed_shift_table(0);
    for (int k = 0; k < timed_shift_count; k++)
        if (timed_shifts[k]->id == line_id) return shifts_overlap(timed_shifts[k], line);
    return 0;
}
