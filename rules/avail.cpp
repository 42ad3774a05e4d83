// Call-schedule availability. See avail.h.
//
// The answer depends on the number of workable lines d, the day's code c
// and, without a code, the weekday pattern; the code's meaning flips with
// the availability mode (a line request is "off these lines" when opting
// out and "wants these lines" when opting in).
#include "rules/avail.h"

#include <cstdio>
#include <vector>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/row_preds.h"
#include "model/rule_conds.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "model/xsched_links.h"
#include "platform/system.h"
#include "rules/conflicts.h"
#include "rules/staffing.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"

service_rec *avail_service;
[[maybe_unused]] static const int avail_service_watched = watch_record(&avail_service);
uint8_t avail_from_other;
int avail_line_count;
uint8_t avail_overlap_flag;
uint8_t overlap_matching;
obj_rec *avail_other_service;
[[maybe_unused]] static const int avail_other_service_watched = watch_record(&avail_other_service);
const char *avail_other_name;
uint8_t request_entry_view;
uint8_t fte_override_on;
int fte_override_value;
double fte_override_scale;

static uint8_t away_services_exist;
// The link a question is asked on behalf of, null for the open schedule's own.
static const xsched_link_rec *asking_link;
// Set while a question is asked on behalf of a linked schedule.
static uint8_t on_behalf;

enum { CODE_MASK = 15, MAX_LINE_SUM = 1 };

int avail_optin() {
    return sch_hdr.avail_optin ? 1 : 0;
}

int is_assignment_code(int value) {
    int c = value & CODE_MASK;
    return c >= DC_AWAY && c <= DC_AWAY_DENIED ? c : 0;
}

int is_request_code(int value) {
    int c = value & CODE_MASK;
    return c == DC_AWAY_REQ || c == DC_AWAY_DENIED ? c : 0;
}

int scan_away_services() {
    away_services_exist = 0;
    if (!acad_sched)
        for (obj_rec *o = service_list; o; o = o->next)
            if (is_off_svc((service_rec *)o)) away_services_exist = 1;
    return away_services_exist;
}

int line_open_on(service_rec *line, int jd, staff_rec *s) {
    if (!line) return 0;
    if (line->start_day && jd < line->start_day) return 0;
    if (line->end_day && jd > line->end_day) return 0;
    int cov = coverage_rule_of(line);
    if (cov) {
        if (rule_matches_none(jd, cov)) return 0;
    } else if (!shift_staffed_on_day(line, jd)) {
        return 0;
    }
    if (staffby_rule_active(line) && !eval_rule(jd, line->sbru, s) &&
        !(has_cancover_rule(line, 1) && eval_rule(jd, line->ccov, s)))
        return 0;
    return line->cond <= 1;
}

// The lines the person could work that day, and the sum of their ids.
static int count_workable_lines(staff_rec *s, int index, int *id_sum) {
    int jd = day_of_index(index), n = 0;
    if (id_sum) *id_sum = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        // An away service's slot shows who is away; nobody works it.
        const service_rec *master = line_master_rec(l);
        if (master != l && is_off_svc(master)) continue;
        if (can_work_shift(s, l, jd) && line_open_on(l, jd, s) && shift_staffed_on_day(l, jd)) {
            n++;
            if (id_sum) *id_sum += l->id;
        }
    }
    return n;
}

// ---- Workable-line caches ----
//
// Counting the workable lines evaluates every line's rules, and the
// painters ask for every cell: per person the count of each day from the
// page's first day is kept for a second (and while the page's first day,
// the assignments and the records stay), and in the person view with
// request entry the count of each weekday until reset.

enum { CACHE_DAYS = 652, CACHE_MS = 1000, UNKNOWN = 255 };

struct workable_cache_rec {
    int32_t unid;       // the person's unique id when made
    int32_t first_jd;   // the page's first day the day counts start from
    uint32_t started;   // tick count when the day counts were started
    int32_t assign_gen; // assign_change_count then
    int32_t record_gen; // record_change_count then
    uint8_t day[CACHE_DAYS];
    uint8_t weekday[7];
    int32_t weekday_gen; // record_change_count when the weekday counts were kept
};

static std::vector<workable_cache_rec> workable; // by staff id

static workable_cache_rec *cache_of(const staff_rec *s) {
    if (!s || s->id <= 0 || s->id > 0xffff) return nullptr;
    if ((size_t)s->id >= workable.size()) workable.resize(s->id + 1);
    workable_cache_rec *c = &workable[s->id];
    if (c->unid != s->unid) {
        *c = workable_cache_rec();
        c->unid = s->unid;
        c->first_jd = -1;
        for (uint8_t &w : c->weekday) w = UNKNOWN;
    }
    return c;
}

void reset_workable_caches(const staff_rec *s) {
    if (!s) {
        workable.clear();
        return;
    }
    if (s->id > 0 && (size_t)s->id < workable.size()) workable[s->id].unid = 0;
}

// The day's slot in the person's day counts, null when not cached.
static uint8_t *cached_day(staff_rec *s, int index) {
    if (!cpg || load_depth) return nullptr;
    workable_cache_rec *c = cache_of(s);
    if (!c) return nullptr;
    int k = day_of_index(index) - cpg->jd;
    if (k < 0 || k >= CACHE_DAYS) return nullptr;
    uint32_t now = plat_tick_count();
    if (c->first_jd != cpg->jd || now - c->started > CACHE_MS || c->assign_gen != assign_change_count ||
        c->record_gen != record_change_count) {
        for (uint8_t &d : c->day) d = UNKNOWN;
        c->first_jd = cpg->jd;
        c->started = now;
        c->assign_gen = assign_change_count;
        c->record_gen = record_change_count;
    }
    return &c->day[k];
}

int eligible_shift_count(staff_rec *s, int index) {
    if (!s) return 1;
    int jd = day_of_index(index);
    if (avail_optin() && weekday_avail_code(s, weekday_plain(jd)) == 2) return 0;
    if (!person_view) return 1;
    uint8_t *slot = cached_day(s, index);
    if (slot && *slot != UNKNOWN) return *slot;
    int n = count_workable_lines(s, index, nullptr);
    if (slot) *slot = (uint8_t)(n < UNKNOWN ? n : UNKNOWN - 1);
    return n;
}

// The workable lines of the person view with request entry: on a holiday
// counted for the day, else kept per weekday.
static int request_entry_count(staff_rec *s, int index) {
    if (on_behalf) return 1;
    if (holiday_at_day(index)) return eligible_shift_count(s, index);
    workable_cache_rec *c = cache_of(s);
    int wd = weekday_plain(day_of_index(index));
    if (!c || load_depth) return eligible_shift_count(s, index);
    if (c->weekday_gen != record_change_count) {
        for (uint8_t &w : c->weekday) w = UNKNOWN;
        c->weekday_gen = record_change_count;
    }
    if (c->weekday[wd] == UNKNOWN) {
        int n = eligible_shift_count(s, index);
        c->weekday[wd] = (uint8_t)(n < UNKNOWN ? n : UNKNOWN - 1);
    }
    return c->weekday[wd];
}

// Whether the asked line is the requested one or, while overlap matching is
// on, a REQA line overlapping it (flagged in avail_overlap_flag).
static int line_matches(service_rec *asked, int requested_id) {
    if (requested_id == asked->id) return 1;
    if (!overlap_matching) return 0;
    service_rec *r = (service_rec *)find_obj(OBJ_LINE, requested_id);
    if (r && r->reqa && shifts_overlap(r, asked)) {
        avail_overlap_flag = 1;
        return 1;
    }
    return 0;
}

// Whether a code 5 or 6 request names the asked line.
static int line_request_matches(int value, service_rec *asked) {
    int id = (value >> 4) & 0xfff;
    if ((value & CODE_MASK) == DC_GROUP) {
        xcov_rec *g = (xcov_rec *)find_obj(OBJ_XCOV, id);
        if (g) {
            for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++)
                if (line_matches(asked, g->members[i])) return 1;
            return 0;
        }
    }
    return line_matches(asked, id);
}

// The away service of a day value, or null: in the linked schedule when
// asked on its behalf.
static service_rec *away_service_of(int value) {
    int id = (value >> 4) & 0xfff;
    if (asking_link) return (service_rec *)find_xsched_obj(OBJ_SERVICE, id, asking_link);
    return (service_rec *)find_obj(OBJ_SERVICE, id);
}

// Whether a granted away service keeps the person off the asked line.
static int away_blocks_line(int value, service_rec *asked) {
    service_rec *svc = away_service_of(value);
    if (!svc) return 1;
    if (svc->wpon) return 0;
    if (svc->shift_start != svc->shift_end && shift_hours(svc, 0) <= 12.0) {
        int saved = svc->call_type;
        svc->call_type = 1; // timed for the test
        int overlap = shifts_overlap(asked, svc);
        svc->call_type = saved;
        return overlap;
    }
    return 1;
}

static int own_avail(staff_rec *s, int index, service_rec *line) {
    avail_service = nullptr;
    avail_overlap_flag = 0;
    int d =
        person_view && request_entry_view ? request_entry_count(s, index) : eligible_shift_count(s, index);
    avail_line_count = d;
    int in_range = index >= 1 && index <= DAY_LAST_INDEX;
    int value = s->days && in_range ? (uint16_t)s->days->v[index] : 0;
    int c = value & CODE_MASK;
    int optin = avail_optin();
    if (d == 0) {
        if (c == DC_AWAY)
            avail_service = away_service_of(value);
        else if (value == DC_WANTS || value == DC_OFF)
            return value;
        return !person_view && infobox_all_staff ? AV_OFF : AV_NONE;
    }
    int err = c;
    if (line && (c == DC_AWAY || c == DC_AWAY_REQ || c == DC_AWAY_DENIED)) {
        if (!scan_away_services() || !away_blocks_line(value, line)) err = 0;
    } else if (line && (c == DC_GROUP || c == DC_LINE)) {
        err = line_request_matches(value, line) == optin ? 1 : 2;
    }
    if (c == DC_NONE) err = weekday_avail_code(s, weekday_plain(day_of_index(index)));
    if (err >= 0 && err <= 3) {
        if (optin) return err == 1 ? AV_OPTED : AV_FREE;
        return err == 2 ? AV_OFF : AV_FREE;
    }
    if (err >= DC_AWAY && err <= DC_AWAY_DENIED) {
        if (line) return err == DC_AWAY && !optin ? AV_OFF : AV_FREE;
        avail_service = away_service_of(value);
        return err;
    }
    if (!line && (err == DC_GROUP || err == DC_LINE)) return AV_LINES;
    return AV_FREE;
}

// Asks each link of the person in turn, on the linked person and the day
// moved by the link's offset; the last non-zero answer counts (4 counts as
// 0).
static int linked_avail(staff_rec *s, int index, service_rec *line) {
    xsched_link_rec links[XSCHED_MAX_LINKS];
    int n = xsched_person_links(s, links, XSCHED_MAX_LINKS), answer = 0;
    for (int i = 0; i < n; i++) {
        int there = xsched_day_index(&links[i], index);
        if (!there) continue;
        staff_rec *o = links[i].other;
        asking_link = &links[i];
        on_behalf = 1;
        int a = own_avail(o, there, line);
        on_behalf = 0;
        asking_link = nullptr;
        if (a == AV_NONE) a = AV_FREE;
        if (!a) continue;
        answer = a;
        avail_from_other = 1;
        if (((uint16_t)o->days->v[there] & CODE_MASK) == DC_AWAY) {
            avail_other_service = (obj_rec *)avail_service;
            avail_other_name = links[i].sched_name;
        }
    }
    return answer;
}

int staff_avail(staff_rec *s, int index, service_rec *line) {
    avail_from_other = 0;
    avail_other_service = nullptr;
    avail_other_name = nullptr;
    if (acad_sched || !s) return AV_FREE;
    int a = own_avail(s, index, line);
    if (a == AV_FREE && !on_behalf && has_xsched_person(s)) {
        service_rec *own_service = avail_service;
        int own_count = avail_line_count;
        a = linked_avail(s, index, line);
        if (!avail_from_other) avail_service = own_service;
        avail_line_count = own_count;
    }
    return a;
}

int staff_avail_linked(staff_rec *s, int index, service_rec *line) {
    avail_from_other = 0;
    if (acad_sched || !s) return AV_FREE;
    uint8_t saved = on_behalf;
    on_behalf = 1;
    int a = own_avail(s, index, line);
    on_behalf = saved;
    return a;
}

int staff_can_work(staff_rec *s, int index, service_rec *line) {
    if (acad_sched) return 0;
    int a = staff_avail(s, index, line);
    if (a == AV_NONE) return 1;
    int optin = avail_optin();
    int answer = (optin && a == AV_FREE) || (!optin && a != AV_FREE) ? 2 : 0;
    if (avail_overlap_flag == 1) {
        uint8_t saved = overlap_matching;
        overlap_matching = 0;
        int again = staff_avail(s, index, line);
        overlap_matching = saved;
        avail_overlap_flag = again != AV_OFF ? 2 : 1;
    }
    return answer;
}

int settled_day_value(staff_rec *s, int index) {
    if (acad_sched || !s || !s->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    int value = (uint16_t)s->days->v[index];
    int c = value & CODE_MASK;
    if (c != DC_GROUP && c != DC_LINE) return value;
    int jd = day_of_index(index), id = (value >> 4) & 0xfff;
    int count = 0, sum = 0;
    if (c == DC_GROUP) {
        xcov_rec *g = (xcov_rec *)find_obj(OBJ_XCOV, id);
        if (!g) count = 1;
        for (int i = 0; g && i < g->count && i < MAX_XCOV_MEMBERS; i++) {
            service_rec *l = (service_rec *)find_obj(OBJ_LINE, g->members[i]);
            if (l && l->cond <= 1 && can_work_shift(s, l, jd) && shift_staffed_on_day(l, jd)) {
                count++;
                sum += l->id;
            }
        }
    } else {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, id);
        if (!l || !can_work_shift(s, l, jd) || !shift_staffed_on_day(l, jd)) return 0;
        count = 1;
        sum = l->id;
    }
    // A requests packet being merged keeps its line requests as they came.
    if (avail_optin() || count <= 0 || load_mode == 'o') return value;
    // Compared with the lines really workable that day (not the one line
    // assumed outside the person view), so that only a request covering
    // all of them becomes a whole day off.
    int workable_sum = 0;
    int lines = count_workable_lines(s, index, &workable_sum);
    if (count == lines && (c == DC_LINE || sum == workable_sum)) return DC_OFF;
    return value;
}

int settle_line_request(staff_rec *s, int index) {
    int v = settled_day_value(s, index);
    if (!s || !s->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    if ((uint16_t)s->days->v[index] == v) return 0;
    undo_push(1, s, 0, 0);
    s->days->v[index] = (int16_t)v;
    mark_modified();
    return 1;
}

int type_fte(int skill_id) {
    skill_rec *k = (skill_rec *)find_obj(OBJ_SKILL, skill_id);
    if (k && k->cfte >= 0) return k->cfte;
    return avail_optin() ? 0 : 100;
}

int staff_fte(const staff_rec *s) {
    if (!s) return 0;
    if (fte_override_on)
        return fte_override_scale == 0 ? fte_override_value : (int)(s->ptgt * fte_override_scale);
    return s->cfte >= 0 ? s->cfte : type_fte(s->kind_field);
}

int is_over_half_fte(const staff_rec *s) {
    return staff_fte(s) > 50;
}

int staff_active_share(const staff_rec *s, int x) {
    if (!s) return 0;
    int h = s->hire, q = s->quit;
    int first = sched_first_jd, last = sched_last_jd;
    if (!h && !q) return 100;
    if (h && q && h < q && q < first) return 0;
    int margin = x < 0 ? 4 : 0;
    int span = q - h < 0 ? 100 : q - h;
    if (span < 6 * margin) margin = 0;
    int start = h > first && h < last ? h + margin : first;
    int end = last;
    if (q && q < last && q > start) {
        end = q - margin / 2;
        if (!h && end < start) start = end - 1;
    }
    int ax = x < 0 ? -x : x;
    if (ax >= 1000) {
        int d = ax < first ? first : ax > last ? last : ax;
        if (start > end) return d <= end || d >= start ? 1 : 0;
        return d >= start && d <= end ? 1 : 0;
    }
    // The period: the schedule's day range.
    int p1 = first, p2 = last;
    if (start < p1) start = p1;
    if (end > p2) end = p2;
    long days = end - start + 1;
    if (start >= end) days += p2 - p1;
    long pct = (200 * days + (p2 - p1 + 1)) / (2 * (long)(p2 - p1 + 1));
    return pct < 0 ? 0 : pct > 100 ? 100 : (int)pct;
}

int staff_can_work_text(staff_rec *s, int index, service_rec *line, char *text, int size) {
    if (text && size > 0) text[0] = 0;
    if (!(call_page && col_days == 7 && !person_view)) return staff_can_work(s, index, line);
    int first = column_day_index(index), count = 0, len = 0;
    int run_start = 0, run_value = -1;
    // Closes the run of equal day values that ended on day last.
    auto close_run = [&](int last) {
        if (!run_start || !text || size <= 0) return;
        service_rec *away = is_assignment_code(run_value) ? away_service_of(run_value) : nullptr;
        char from[32], to[32] = "";
        snprintf(from, sizeof from, "%s", index_date_text(run_start));
        if (last != run_start) snprintf(to, sizeof to, " to %s", index_date_text(last));
        int n = snprintf(text + len, size - len, "%s%s%s%s%s", len ? ", " : "", away ? away->name : "",
                         away ? " " : "", from, to);
        if (n > 0) len = len + n < size ? len + n : size - 1;
    };
    for (int d = first; d < first + 7; d++) {
        int blocked = d >= 1 && d <= DAY_LAST_INDEX && staff_can_work(s, d, line) != 0;
        int value = blocked && s && s->days ? (uint16_t)s->days->v[d] : -1;
        if (run_start && (!blocked || value != run_value)) {
            close_run(d - 1);
            run_start = 0;
        }
        if (!blocked) continue;
        count++;
        if (!run_start) {
            run_start = d;
            run_value = value;
        }
    }
    close_run(first + 6);
    return count;
}
