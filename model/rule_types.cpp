// Rule types and their readers: rule slots, the shift-line and person
// readers, and the readers of the first rule of a type.
#include "model/rule_types.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rule_conds.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/term.h"
#include "model/view_flags.h"

// Links rules to the records that carry them and runs them for callers. A line or person holds a
// rule id in the slot for its type, and the id is looked up again on each read, so one that no
// longer names a rule of that type counts as none. The evaluating functions pass their question to
// eval_rule through globals, read the answer back from globals, and then restore the mode and line
// settings they changed. Where the answer depends on something the rule cache does not key on,
// they raise rule_cache_off around the call.
uint8_t rule_has_conds_flag;

rule_rec *slot_rule(int rule_id, int type) {
    rule_rec *r = find_rule(rule_id);
    return r && r->kind_field == type ? r : nullptr;
}

// ---- Slots ----

int16_t *rule_slot_of(obj_rec *record) {
    if (!record) return nullptr;
    if (logic_rule_type == RT_TARGET || logic_rule_type == RT_SEQUENCE) {
        // The same id may occur in another list, so the record found must be this very one before
        // the cast to staff_rec is valid.
        if (!find_in_list(record->id, staff_list) || find_in_list(record->id, staff_list) != record)
            return nullptr;
        staff_rec *s = (staff_rec *)record;
        return logic_rule_type == RT_TARGET ? &s->tgtr : &s->seqr;
    }
    if (find_in_list(record->id, line_list) != record) return nullptr;
    service_rec *l = (service_rec *)record;
    switch (logic_rule_type) {
    case RT_STAFFBY:
        return &l->sbru;
    case RT_COVERAGE:
        return &l->cvru;
    case RT_WHOS_ON:
        return &l->owru;
    case RT_CANCOVER:
        return &l->ccov;
    case RT_STAFFING_LEVEL:
        return &l->slru;
    case RT_PATTERN_APPLY:
        return &l->paru;
    case RT_CONTACT_VIA:
        return &l->ciru;
    default:
        return nullptr;
    }
}

// Returns 0 both for a record without a slot for the current type and for a slot just cleared.
// With 9 in the slot, passing 9 leaves 0 and passing 12 leaves 12.
int set_rule_slot(obj_rec *record, int rule_id) {
    int16_t *slot = rule_slot_of(record);
    if (!slot) return 0;
    if (rule_id < 0) return *slot;
    *slot = (int16_t)(*slot == rule_id ? 0 : rule_id);
    // staffby_rule_active ignores the slot while anya is set, so a newly chosen rule would have no
    // effect without this.
    if (logic_rule_type == RT_STAFFBY) ((service_rec *)record)->anya = 0;
    if (*slot) record->selected = 1;
    return *slot;
}

// ---- Shift lines ----

int staffby_rule_active(const service_rec *line) {
    return line && !line->anya && slot_rule(line->sbru, RT_STAFFBY) != nullptr;
}

int staffby_rule_check(const service_rec *line) {
    return staffby_rule_active(line);
}

int staffby_rule_rec(const service_rec *line) {
    // Cleared before any return, so a failed search cannot leave the condition of an earlier line
    // behind.
    only_cond = nullptr;
    rule_rec *r = line ? slot_rule(line->sbru, RT_STAFFBY) : nullptr;
    if (!r) return 0;
    for (cond_node *n = r->first_cond; n; n = n->next)
        if (n->chosen_kind == CK_SKILL) {
            only_cond = n;
            return 1;
        }
    return 0;
}

// Lines that use a Staff-by rule, counted once every 4 seconds per rule
// (and again whenever records came or went).
static int lines_using_staffby(int rule_id) {
    enum { MEMO = 16 };
    static struct {
        int rule_id, count, records;
        int64_t at;
    } memo[MEMO];
    int64_t now = clock_now();
    // Unused entries have time 0, so they are far too old to match, and they are the first to be
    // replaced below.
    for (auto &m : memo)
        if (m.rule_id == rule_id && m.records == record_change_count && now - m.at < 4) return m.count;
    int count = 0;
    for (obj_rec *l = line_list; l; l = l->next) count += ((service_rec *)l)->sbru == rule_id;
    int oldest = 0;
    for (int i = 1; i < MEMO; i++)
        if (memo[i].at < memo[oldest].at) oldest = i;
    memo[oldest] = {rule_id, count, record_change_count, now};
    return count;
}

int eval_staffby_rule(int jd, int rule_id, staff_rec *s, const service_rec *line) {
    int saved = staffby_line;
    // Stays 0 when the rule serves a single line, which keeps the cache usable. The previous value
    // is put back afterwards so that nested evaluations do not disturb each other.
    staffby_line = line && lines_using_staffby(rule_id) > 1 ? line->id : 0;
    // The answer then depends on the calling line, which the cache does not
    // key on.
    if (staffby_line) rule_cache_off++;
    int answer = eval_rule(jd, rule_id, s);
    if (staffby_line) rule_cache_off--;
    staffby_line = saved;
    return answer;
}

int has_cancover_rule(const service_rec *line, int flag) {
    return flag && line && slot_rule(line->ccov, RT_CANCOVER) != nullptr;
}

int coverage_rule_of(const service_rec *line) {
    if (!line || person_view) return 0;
    return slot_rule(line->cvru, RT_COVERAGE) ? line->cvru : 0;
}

int pattern_rule_of(const service_rec *line) {
    return line && slot_rule(line->paru, RT_PATTERN_APPLY) ? line->paru : 0;
}

// ---- Persons ----

// Whether everybody whose Target slot holds the rule has the same fill share.
static int shares_differ(int rule_id) {
    // -1 means no holder seen yet. Comparing with the previous holder is enough, since all earlier
    // ones were equal: 60, 60, 80 returns 1 at the third.
    int share = -1;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        if (s->tgtr != rule_id) continue;
        if (share >= 0 && s->tally.fill_share != share) return 1;
        share = s->tally.fill_share;
    }
    return 0;
}

int target_rule_value(int jd, int rule_id, staff_rec *s, int line_id) {
    rule_rec *r = find_rule(rule_id);
    if (!r || !s) return -1;
    int saved_mode = eval_mode, saved_line = eval_line;
    eval_mode = EM_COUNT;
    eval_line = line_id;
    // eval_rule leaves its result in these two globals, so they are reset first; otherwise a
    // result from an earlier run could be taken for this one.
    seq_limit_most = 0;
    run_limit_flag = 0;
    // The value depends on the line asked about, which the cache does not
    // key on: a cached value of another line would be returned.
    rule_cache_off++;
    int hit = eval_rule(jd, rule_id, s);
    rule_cache_off--;
    int value = seq_limit_most;
    int met = run_limit_flag;
    eval_mode = saved_mode;
    eval_line = saved_line;
    if (!hit || !met) return -1;
    if (s->tally.fill_share >= 100) return value;
    // Shares change with the autoscheduler's runs: the flag is found again
    // whenever records or assignments changed since.
    int gen = assign_change_count ^ (record_change_count << 8);
    // share_flag has three states: 0 not yet determined, 1 shares differ, 255 shares are equal.
    // The nonzero 255 lets the equal case be remembered too.
    if (!r->share_flag || r->share_gen != gen) {
        r->share_flag = shares_differ(rule_id) ? 1 : 255;
        r->share_gen = gen;
    }
    if (r->share_flag != 1) return value;
    // Integer division rounds down: a share of 50 with a value of 7 gives 350 / 100 = 3. If all
    // holders had 50, the line above would have returned the full 7.
    return s->tally.fill_share * value / 100;
}

int pattern_by_rule(int jd, int rule_id, int staff_id, int default_pattern) {
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, staff_id);
    if (!s || !find_rule(rule_id)) return default_pattern;
    int saved_mode = eval_mode;
    rule_cache_off++;
    eval_mode = EM_PATTERN;
    pattern_cond_met = nullptr;
    int hit = eval_rule(jd, rule_id, s);
    cond_node *met = pattern_cond_met;
    eval_mode = saved_mode;
    rule_cache_off--;
    if (!hit || !met) return default_pattern;
    // When the condition lists several patterns, the first in pattern_list order wins, whatever
    // their order in the condition.
    for (obj_rec *p = pattern_list; p; p = p->next)
        if (cond_lists_id(met, p->id)) return p->id;
    return default_pattern;
}

// ---- First rules of a type ----

int rule_has_conditions(int rule_id) {
    rule_has_conds_flag = 0;
    rule_rec *r = find_rule(rule_id);
    if (r)
        for (cond_node *n = r->first_cond; n && !rule_has_conds_flag; n = n->next)
            rule_has_conds_flag = !cond_is_operator(n) && n->kind != CK_CALL;
    return rule_has_conds_flag;
}

static rule_rec *first_rule_of_type(int type) {
    for (obj_rec *o = rule_list; o; o = o->next)
        if (o->kind_field == type) return (rule_rec *)o;
    return nullptr;
}

// Only the first rule of the type is considered: if it has no real condition, the result is null
// even when a later one has.
rule_rec *cancel_clinics_rule() {
    if (!acad_sched) return nullptr;
    rule_rec *r = first_rule_of_type(RT_CANCEL_CLINICS);
    return r && rule_has_real_cond(r) ? r : nullptr;
}

int autosched_order_rule(int line_id) {
    rule_rec *r = first_rule_of_type(RT_AUTOSCHED_ORDER);
    if (!r) return 0;
    int has_call = 0;
    for (cond_node *n = r->first_cond; n; n = n->next) {
        if (n->kind != CK_CALL) continue;
        has_call = 1;
        if (line_id && cond_lists_id(n, line_id)) return r->id;
    }
    if (line_id) return 0;
    // The sign tells the two cases apart: rule 12 gives 12 with a Call / Shift condition and -12
    // without.
    return has_call ? r->id : -r->id;
}

int eval_add_clinic_rule(staff_rec *s, int16_t *values, int session, int index, rule_rec *r) {
    if (!s || !r || session < 0 || session > 2) return 0;
    // The whole evaluation state is copied and put back, so this can run in the middle of another
    // evaluation without changing its state.
    rule_eval_state saved = eval_state;
    int saved_mode = add_clinic_mode;
    add_clinic_mode = session + 1;
    clinic_to_add = 0;
    rule_cache_off++;
    int jd = day_of_index(index);
    int hit = eval_rule(jd, r->id, s);
    rule_cache_off--;
    add_clinic_mode = saved_mode;
    eval_state = saved;
    // A person can satisfy the rule without a clinic being added; then values stays untouched but
    // the hit is still returned. The index check guards the array write only, as the rule has
    // already run by then.
    if (hit && clinic_to_add && values && index >= 1 && index <= DAY_LAST_INDEX) {
        values[index] = (int16_t)clinic_to_add;
        char date[DATE_TEXT_SIZE];
        date_md(jd, date, '/');
        term_printf("add clin rule hit???  %d  %d  %s\n", session, index, date);
    }
    return hit;
}
