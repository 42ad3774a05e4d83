// Rule conditions: the meaning of every condition kind within one run.
//
// A run starts with everybody of the evaluation passing (nobody when the run
// is empty) and each condition in order narrows that set. The tested day of
// a condition is the evaluated day moved by the condition's day offset.
#include "model/rule_conds.h"

#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/requests.h"
#include "model/rule_engine.h"
#include "model/seq_rules.h"
#include "model/term.h"
#include "model/text.h"

uint8_t weekday_mask[8];
uint8_t weekday_mask_on;
int level_slot = -1;
uint8_t time_of_day_met;
cond_node *pattern_cond_met;
int clinic_to_add;

static staff_rec *only_person;
[[maybe_unused]] static const int only_person_watched = watch_record(&only_person);
static page_rec *week_page; // block page whose blocks number the weeks, or null
[[maybe_unused]] static const int week_page_watched = watch_record(&week_page);

void eval_people_only(staff_rec *s) {
    only_person = s;
}

// Day values: the low 12 bits carry a record id, higher bits are flags.
enum { VALUE_ID_MASK = 0x0FFF, VALUE_FLAGS = 0xF000, XCOV_GROUP_BASE = 10000 };
enum { MAX_SPAN_DAYS = 31 };

// ---- One run's working set ----

struct run_ctx {
    int jd;    // evaluated day number (0: none)
    int index; // its day index
    int op;    // operator before the run
    std::vector<staff_rec *> people;
    uint8_t *pass; // by staff id
    int stopped;
    cond_node *first, *end;
};

static int rule_type() {
    return cur_rule ? cur_rule->kind_field : -1;
}

static int passing(const run_ctx &x) {
    int n = 0;
    for (staff_rec *s : x.people) n += x.pass[s->id] != 0;
    return n;
}

// Marks the run as stopped: everybody fails and the run's counted values are
// not used.
static void stop_run(run_ctx &x) {
    x.stopped = 1;
    for (staff_rec *s : x.people) x.pass[s->id] = 0;
    if (eval_mode == EM_COUNT) {
        seq_limit_most = 0;
        run_limit_flag = 0;
    }
}

static void fail_all(run_ctx &x) {
    stop_run(x);
}

static int day_value(const obj_rec *r, int index) {
    if (!r || !r->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    return r->days->v[index];
}

// ---- Who ----

static void cond_staff(const cond_node *c, run_ctx &x) {
    int level = rule_type() == RT_STAFFING_LEVEL && c->offset != 0;
    for (staff_rec *s : x.people) {
        int chosen = cond_lists_id(c, s->id);
        if (level) s->level_weight = (int16_t)(chosen ? c->offset : 0);
        if (!chosen) x.pass[s->id] = 0;
    }
}

static void cond_skill(const cond_node *c, run_ctx &x) {
    for (staff_rec *s : x.people)
        if (!cond_lists_id(c, s->kind_field)) x.pass[s->id] = 0;
}

// Whether a cross-cover value (a service id, or a group of services) holds a
// service the condition chooses.
static int xcov_chosen(const cond_node *c, int v) {
    if (v <= 0) return 0;
    if (v < XCOV_GROUP_BASE)
        return find_obj(OBJ_SERVICE, v & VALUE_ID_MASK) && cond_lists_id(c, v & VALUE_ID_MASK);
    xcov_rec *g = (xcov_rec *)find_obj(OBJ_XCOV, v - XCOV_GROUP_BASE);
    if (!g) return 0;
    for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++)
        if (cond_lists_id(c, g->members[i])) return 1;
    return 0;
}

int assigned_service_test(const cond_node *c, const staff_rec *s, int value, int index) {
    int id = value & VALUE_ID_MASK;
    if (id == 0) return 0;
    int kind = c->kind == CK_CLINIC ? OBJ_CLINIC : OBJ_SERVICE;
    if (!find_obj(kind, id)) return 1; // a value that is no record keeps the person
    if (cond_lists_id(c, id)) return 1;
    // A service not chosen still keeps a person covering a chosen one.
    if (kind != OBJ_SERVICE || !s->xc_days || index < 1 || index > DAY_LAST_INDEX) return 0;
    return xcov_chosen(c, s->xc_days->v[index]);
}

int rotation_prereq_test(const cond_node *c, const staff_rec *s, int index) {
    int need = c->offset < 0 ? -c->offset : c->offset;
    int have = 0;
    int d = index - 1;
    if (d > DAY_LAST_INDEX) d = DAY_LAST_INDEX;
    while (d >= 31) {
        int v = day_value(s, d) & VALUE_ID_MASK;
        int run_end = d;
        while (d >= 1 && (day_value(s, d) & VALUE_ID_MASK) == v) d--; // a run counts whole
        if (v && find_obj(OBJ_SERVICE, v) && cond_lists_id(c, v)) have += run_end - d;
    }
    return have >= need;
}

static void cond_rotation(const cond_node *c, run_ctx &x) {
    int index = x.index + c->offset;
    for (staff_rec *s : x.people) {
        if (!x.pass[s->id]) continue;
        if (c->chosen_kind == CK_PREREQ) {
            if (!rotation_prereq_test(c, s, x.index)) x.pass[s->id] = 0;
            continue;
        }
        if (!assigned_service_test(c, s, day_value(s, index), index)) x.pass[s->id] = 0;
    }
}

static void cond_clinic(const cond_node *c, run_ctx &x) {
    if (add_clinic_mode && c->next && (c->next->kind == OP_IF || c->next->kind == OP_OPEN)) {
        // Names the session and the clinic to add; the group after it decides.
        if (c->chosen_kind - CK_CLINIC_AM + 1 == add_clinic_mode && c->id_count > 0 && c->listed)
            clinic_to_add = c->ids[0];
        return;
    }
    int index = x.index + c->offset;
    for (staff_rec *s : x.people) {
        if (!x.pass[s->id]) continue;
        const day_array_rec *a = c->chosen_kind == CK_CLINIC_PM    ? s->clinic_pm
                                 : c->chosen_kind == CK_CLINIC_EVE ? s->clinic_eve
                                                                   : s->clinic_am;
        int v = a && index >= 1 && index <= DAY_LAST_INDEX ? a->v[index] : 0;
        if (!assigned_service_test(c, s, v, index)) x.pass[s->id] = 0;
    }
}

// ---- Which shift ----

// The tested day index of a Call / Shift condition: the offset in days, or
// with a weekday anchor in weeks from the anchor weekday.
static int call_index(const cond_node *c, const run_ctx &x) {
    int off = rule_type() == RT_STAFFING_LEVEL ? 0 : c->offset;
    if (!c->weekday || off == 0) return x.index + off;
    int anchor = (c->weekday - 1) % 7;
    int w = weekday(x.jd);
    if (off > 0) return x.index + (anchor - w + 7) % 7 + (off - 1) * 7;
    return x.index - (w - anchor + 7) % 7 - (-off - 1) * 7;
}

int line_works_at(int t, int line_id) {
    if (t >= 96 || t < 0) return 1;
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, line_id);
    if (!l) return 0;
    int a = l->shift_start % 96, b = l->shift_end % 96;
    if (a == b) return 1;
    return a < b ? t >= a && t < b : t >= a || t < b;
}

int line_shift_quarters(int line_id) {
    service_rec *l = (service_rec *)find_obj(OBJ_LINE, line_id);
    if (!l) return 0;
    int len = l->shift_end - l->shift_start;
    return len <= 0 ? len + 96 : len;
}

// Whether the condition names the line asked about (-1: any line).
static int names_eval_line(const cond_node *c) {
    return eval_line < 0 || cond_lists_id(c, eval_line);
}

// Sequence mode: the run's first Call / Shift condition gives the limit of
// the operator before the run, with its lines.
static void seq_take_limit(const cond_node *c, run_ctx &x) {
    int most = x.op != OP_OR;
    if ((most ? seq_limit_most : seq_limit_fewest) || !names_eval_line(c)) return;
    if (!passing(x)) return;
    int16_t *lines = most ? seq_most_lines : seq_fewest_lines;
    int n = 0;
    for (obj_rec *l = line_list; l && n < SEQ_MAX_LINES; l = l->next)
        if (cond_lists_id(c, l->id)) lines[n++] = (int16_t)l->id;
    lines[n] = 0;
    (most ? seq_limit_most : seq_limit_fewest) = c->offset;
    // The weekday bits of the run's Day of week condition, when it has one.
    for (const cond_node *d = x.first; d && d != x.end; d = d->next) {
        if (d->kind != CK_WEEKDAY) continue;
        seq_weekday_bits = 0;
        for (int w = 0; w < 7; w++)
            if (cond_lists_id(d, w + 1)) seq_weekday_bits |= (uint8_t)(1 << w);
        break;
    }
}

static void cond_call(cond_node *c, run_ctx &x, const cond_node *prev) {
    if (eval_mode == EM_SEQ) {
        seq_take_limit(c, x);
        return;
    }
    if (eval_mode == EM_COUNT) {
        if (!names_eval_line(c)) return;
        if (prev && prev->kind == CK_WEEKDAY && x.stopped) return;
        if (passing(x)) {
            seq_limit_most += c->offset;
            run_limit_flag = 1;
        }
        return;
    }
    int level = rule_type() == RT_STAFFING_LEVEL;
    int first = call_index(c, x);
    int span = c->day_span > 0 ? c->day_span : 0;
    if (span > MAX_SPAN_DAYS - 1) span = MAX_SPAN_DAYS - 1;
    int skip_line = staffby_line && c->offset == 0 && c->day_span == 0 ? staffby_line : 0;
    std::vector<uint8_t> counted((size_t)eval_bound + 4, 0);
    for (obj_rec *l = line_list; l; l = l->next) {
        if (l->id == skip_line || !cond_lists_id(c, l->id) || !l->days) continue;
        if (level && !line_works_at(level_slot, l->id)) continue;
        for (int d = first; d <= first + span; d++) {
            if (d < 1 || d > DAY_LAST_INDEX) continue;
            int v = l->days->v[d];
            if (v < 1 || v >= MAX_LID || (v & VALUE_FLAGS)) continue;
            if (weekday_mask_on && !weekday_mask[weekday_plain(day_of_index(d))]) continue;
            if (v >= eval_bound || counted[v]) continue;
            counted[v] = 1;
            if (level && cur_rule && str_find_nocase(cur_rule->name, "hour") >= 0) {
                staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, v);
                if (s) s->level_weight = (int16_t)line_shift_quarters(l->id);
            }
        }
    }
    for (staff_rec *s : x.people) {
        if (!counted[s->id])
            x.pass[s->id] = 0;
        else if (level && x.pass[s->id])
            s->level_counted = 1;
    }
}

// ---- Requests and away days ----

static void cond_request(const cond_node *c, run_ctx &x) {
    int jd = x.jd + c->offset;
    for (staff_rec *s : x.people) {
        if (!x.pass[s->id]) continue;
        int slot = request_at_day(s, jd);
        if (!slot || !cond_lists_id(c, s->req.kind[slot - 1] + 1)) x.pass[s->id] = 0;
    }
}

int weekday_avail_code(const staff_rec *s, int weekday) {
    if (!s || weekday < 0 || weekday > 6) return 0;
    int v = s->work_pref[weekday];
    return v == 1 || v == 2 ? v : 0;
}

enum { DAY_CODE_MASK = 15, DC_OFF = 2, DC_AWAY = 7 };

static void cond_off(const cond_node *c, run_ctx &x) {
    int t = rule_type();
    int index = t == RT_TARGET || t == RT_MAX_AWAY ? x.index : x.index + c->offset;
    if (index < 1 || index > DAY_LAST_INDEX) return;
    if (c->day_span < 0) {
        fail_all(x);
        return;
    }
    int unavailable = cond_lists_id(c, -1);
    int wd = x.jd ? weekday_plain(x.jd) : 0;
    for (staff_rec *s : x.people) {
        int hit = 0;
        for (int d = index; d <= index + c->day_span && d <= DAY_LAST_INDEX && !hit; d++) {
            int v = (uint16_t)day_value(s, d);
            if ((v & DAY_CODE_MASK) == DC_AWAY && cond_lists_id(c, v >> 4)) hit = 1;
            if (unavailable && (v == DC_OFF || (v == 0 && weekday_avail_code(s, wd) != 0))) hit = 1;
        }
        if (!hit) x.pass[s->id] = 0;
    }
}

// Kind 37 as a base kind (older files): a chosen away service makes the
// person pass; nobody is made to fail.
static void cond_pto(const cond_node *c, run_ctx &x) {
    int index = x.index + c->offset;
    for (staff_rec *s : x.people) {
        int v = (uint16_t)day_value(s, index);
        if ((v & DAY_CODE_MASK) == DC_AWAY && cond_lists_id(c, v >> 4)) x.pass[s->id] = 1;
    }
}

// ---- Which day ----

// The neighbour of a Day of week condition whose offset moves its day.
static const cond_node *weekday_neighbour(const cond_node *c, const cond_node *prev) {
    const cond_node *cand[2] = {prev, c->next};
    for (const cond_node *n : cand)
        if (n && (n->kind == CK_CALL || n->kind == CK_REQUEST || n->kind == CK_OFF) && n->offset != 0)
            return n;
    return nullptr;
}

static void cond_weekday(const cond_node *c, run_ctx &x, const cond_node *prev) {
    for (int w = 0; w < 8; w++) weekday_mask[w] = (uint8_t)cond_lists_id(c, w + 1);
    if (x.jd == 0) return;
    int jd = x.jd, span = 0;
    if (eval_mode != EM_COUNT && rule_type() != RT_STAFFING_LEVEL) {
        const cond_node *n = weekday_neighbour(c, prev);
        if (n) {
            jd += n->offset;
            span = n->day_span > 0 ? n->day_span : 0;
        }
    }
    int wd = weekday_plain(jd);
    int pass = weekday_mask[wd];
    int index = day_index(jd);
    if (index >= 1 && index <= DAY_LAST_INDEX && holiday_at_day(index) &&
        weekday_mask[7] != weekday_mask[wd]) {
        pass = 1;
        weekday_mask[wd] = weekday_mask[7];
    }
    for (int d = 1; d <= span && !pass; d++) pass = weekday_mask[weekday_plain(jd + d)];
    if (span > 0) weekday_mask_on = 1;
    if (!pass) stop_run(x);
}

void choose_week_page(const cond_node *first) {
    week_page = nullptr;
    if (!acad_sched) return;
    int has = 0;
    for (const cond_node *n = first; n && !has; n = n->next) has = n->kind == CK_WEEK_OF_MONTH;
    if (!has) return;
    int pages = 0, blocky = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (p->kind_field != PAGE_BLOCK) continue;
        pages++;
        blocky += p->block_count >= 12 && p->block_count <= 39;
    }
    if (pages == 0 || blocky * 3 <= pages * 2) return;
    page_rec *before = nullptr;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (p->kind_field != PAGE_BLOCK) continue;
        if (before && before->block_count == p->block_count) {
            if (!memcmp(before->block_starts, p->block_starts, sizeof p->block_starts)) week_page = p;
            return;
        }
        before = p;
    }
}

// The week of the day: within its block of the week page, else of the month.
static int week_number(int jd) {
    if (week_page) {
        int index = day_index(jd);
        for (int b = week_page->block_count; b >= 1; b--) {
            int start = week_page->block_starts[b];
            if (start > 0 && index >= start) return (index - start) / 7 + 1;
        }
    }
    return week_of_month(jd);
}

static void cond_calendar(const cond_node *c, run_ctx &x) {
    if (x.jd == 0) return;
    switch (c->kind) {
    case CK_WEEK_OF_MONTH:
        if (!cond_lists_id(c, week_number(x.jd))) stop_run(x);
        break;
    case CK_MONTH:
        if (!cond_lists_id(c, month_of_day(x.jd))) stop_run(x);
        break;
    case CK_NTH_WEEK: {
        int n = first_choice(c, 3);
        if (n > 0 && week_in_cycle(x.jd, n) == c->offset)
            for (staff_rec *s : x.people) x.pass[s->id] = 1;
        else
            stop_run(x);
        break;
    }
    case CK_NTH_DAY: {
        int n = first_choice(c, 27);
        if (n <= 0 || day_in_cycle(x.jd, n) != c->offset) stop_run(x);
        break;
    }
    default:
        break;
    }
}

// ---- The run ----

// Whether the run holds a Call / Shift condition with a span followed later
// by a Day of week condition; returns that Day of week condition.
static cond_node *weekday_prepass_cond(cond_node *first, cond_node *end) {
    int spanned = 0;
    for (cond_node *n = first; n && n != end; n = n->next) {
        if (n->kind == OP_OPEN && n->match) n = n->match;
        if (n->kind == CK_CALL && n->day_span > 0) spanned = 1;
        if (n->kind == CK_WEEKDAY && spanned) return n;
    }
    return nullptr;
}

static void eval_node(cond_node *n, run_ctx &x, const cond_node *prev) {
    switch (n->kind) {
    case CK_STAFF:
        cond_staff(n, x);
        break;
    case CK_SKILL:
        cond_skill(n, x);
        break;
    case CK_ROTATION:
        cond_rotation(n, x);
        break;
    case CK_CLINIC:
        cond_clinic(n, x);
        break;
    case CK_CALL:
        cond_call(n, x, prev);
        break;
    case CK_PATTERN:
        pattern_cond_met = n;
        break;
    case CK_REQUEST:
        cond_request(n, x);
        break;
    case CK_WEEKDAY:
        cond_weekday(n, x, prev);
        break;
    case CK_OFF:
        cond_off(n, x);
        break;
    case CK_PTO:
        cond_pto(n, x);
        break;
    case CK_WEEK_OF_MONTH:
    case CK_NTH_WEEK:
    case CK_MONTH:
    case CK_NTH_DAY:
        cond_calendar(n, x);
        break;
    case CK_TIME:
        time_of_day_met = 1;
        break;
    case CK_CONTACT:
        term_printf("CINCO cond!  %d\n", n->id_count ? n->ids[0] : 0);
        break;
    default: // Pattern worker #, Special Day and unknown kinds do not filter
        break;
    }
}

// Whether a condition that filters has failed everybody (the run stops).
static int filters(const cond_node *n) {
    switch (n->kind) {
    case CK_STAFF:
    case CK_SKILL:
    case CK_ROTATION:
    case CK_REQUEST:
    case CK_OFF:
    case OP_OPEN:
        return 1;
    case CK_CLINIC:
        return !add_clinic_mode;
    case CK_CALL:
        return eval_mode == EM_PLAIN || eval_mode == EM_PATTERN;
    default:
        return 0;
    }
}

int eval_conds(cond_node *first, uint8_t *out, int jd, cond_node *end, int op) {
    run_ctx x;
    x.jd = jd;
    x.index = jd ? day_index(jd) : 0;
    x.op = op;
    x.stopped = 0;
    x.first = first;
    x.end = end;
    std::vector<uint8_t> pass((size_t)eval_bound + 4, 0);
    x.pass = pass.data();
    if (only_person) {
        if (only_person->id >= 0 && only_person->id < eval_bound) x.people.push_back(only_person);
    } else {
        for (obj_rec *s = staff_list; s; s = s->next)
            if (s->id >= 0 && s->id < eval_bound) x.people.push_back((staff_rec *)s);
    }
    memset(out, 0, (size_t)eval_bound);
    memset(weekday_mask, 0, sizeof weekday_mask);
    weekday_mask_on = 0;
    int empty = first == end || !first;
    for (staff_rec *s : x.people) x.pass[s->id] = !empty;
    if (empty) return 0;
    cond_node *saved_cond = cur_cond;

    cond_node *pre = weekday_prepass_cond(first, end);
    if (pre) {
        run_ctx probe = x;
        std::vector<uint8_t> probe_pass(pass);
        probe.pass = probe_pass.data();
        cond_weekday(pre, probe, nullptr);
        weekday_mask_on = 1;
    }

    const cond_node *prev = nullptr;
    for (cond_node *n = first; n && n != end; prev = n, n = n->next) {
        if (x.stopped) break;
        if (n->kind == OP_OPEN) {
            if (n->match && n->group_bits) {
                for (staff_rec *s : x.people)
                    if (!n->group_bits[s->id]) x.pass[s->id] = 0;
                n = n->match;
                if (!passing(x)) stop_run(x);
            }
            continue;
        }
        if (cond_is_operator(n) || n->skip || n == pre) continue;
        cur_cond = n;
        eval_node(n, x, prev);
        if (!x.stopped && filters(n) && !passing(x)) stop_run(x);
    }

    int count = 0;
    for (staff_rec *s : x.people) count += (out[s->id] = x.pass[s->id]) != 0;
    cur_cond = saved_cond;
    return count;
}
