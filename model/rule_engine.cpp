// The rule engine: operators and groups over the runs of a chain, the
// single-person evaluation with its result cache, and small lookups.
//
// Every evaluation works on one byte per staff id (0 to eval_bound - 1)
// instead of per-record flags; runs are evaluated by eval_conds.
#include "model/rule_engine.h"

#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/load_mode.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/rule_conds.h"
#include "model/term.h"
#include "model/view_flags.h"

// The order must match rule_type_code, because the table is indexed by a rule's type.
const char *const rule_type_names[RULE_TYPES] = {"Kavri report",
                                                 "Staff-by rule",
                                                 "Add-on rule",
                                                 "Cancel clinics",
                                                 "Coverage rule",
                                                 "Target rule",
                                                 "Paging group",
                                                 "On who's-on",
                                                 "Can-cover rule",
                                                 "Recipient / attendee list",
                                                 "Sequence rule",
                                                 "Daily staffing level",
                                                 "Pattern-apply rule",
                                                 "Add-clinic rule",
                                                 "Contact via rule",
                                                 "Autoschedule order",
                                                 "Max Away"};

rule_rec *cur_rule;
cond_node *cur_cond;
int eval_mode;
int seq_limit_most, seq_limit_fewest;
uint8_t run_limit_flag;
char cur_op = '-';
int eval_line = -1;
int staffby_line;
cond_node *only_cond;
uint8_t rule_variant;
int rule_cache_off;
int rule_cache_gen;
int rule_cache_status;
int32_t *rule_cache_extra;
int add_clinic_mode;
int eval_bound;
static int eval_lo; // the lowest staff id of the evaluation: the single person's, else 0
rule_eval_state eval_state;

// The load mode of a requests packet merge: rules are not run meanwhile.
enum { LOAD_MERGE_REQUESTS = 'o' };

// Starts from 0, so an empty list gives 1. With ids 3 and 41 the result is 42, which makes 41 the
// last index. The cap keeps every vector sized from this bound within MAX_LID.
int staff_id_bound() {
    int top = 0;
    for (obj_rec *s = staff_list; s; s = s->next)
        if (s->id > top) top = s->id;
    return top + 1 > MAX_LID ? MAX_LID : top + 1;
}

rule_rec *find_rule(int rule_id) {
    if (rule_id <= 0) return nullptr;
    return (rule_rec *)find_obj(OBJ_RULE, rule_id);
}

// ============================================================================
// Operators and groups
// ============================================================================

void group_all_or_none(uint8_t *v, int n, int not_flag) {
    // The scan stops at the first set byte, then one value fills the whole vector: 0 1 0 becomes 1
    // 1 1, or 0 0 0 with not_flag. A bound of zero or less writes nothing, since a negative n must
    // not reach memset as a huge size.
    int any = 0;
    for (int i = 0; i < n && !any; i++) any = v[i] != 0;
    memset(v, not_flag ? !any : any, (size_t)(n > 0 ? n : 0));
}

// The ")" that closes the "(" at open, counting nested groups; null when the
// chain has none before end.
static cond_node *matching_close(cond_node *open, cond_node *end) {
    // In "( a ( b ) c )" the level goes 1, 2, 1, 0, so the last node is returned and not the first
    // ")". Stopping at end keeps the search inside the enclosing group.
    int level = 0;
    for (cond_node *n = open; n && n != end; n = n->next) {
        if (n->kind == OP_OPEN) level++;
        if (n->kind == OP_CLOSE && --level == 0) return n;
    }
    return nullptr;
}

// Prepares a chain for an outermost evaluation: sequence numbers and group
// bitmaps of eval_bound + 4 bytes.
static void prepare_chain(cond_node *first) {
    // Parentheses are ordinary nodes of one flat list, so this single pass also reaches nested
    // groups, and the recursive calls need no preparation of their own.
    int seq = 1;
    for (cond_node *n = first; n; n = n->next) {
        n->seq = seq++;
        // A bitmap is kept from one evaluation to the next and replaced only when the staff bound
        // has outgrown it, so it can still hold old bytes when a new evaluation begins.
        if (n->kind != OP_OPEN || n->group_len >= eval_bound + 4) continue;
        uint8_t *bits = (uint8_t *)local_alloc((size_t)eval_bound + 4);
        if (!bits) continue;
        local_free(n->group_bits);
        n->group_bits = bits;
        n->group_len = eval_bound + 4;
    }
}

static int any_set(const uint8_t *v, int n) {
    for (int i = 0; i < n; i++)
        if (v[i]) return 1;
    return 0;
}

// Combines a run's result into the accumulated result by the operator that
// stood before the run (0 for the first run).
static void eval_run(cond_node *first, cond_node *end, int op, uint8_t *acc, int jd) {
    // An empty run leaves this vector at zero: "+" and "-" then change nothing, and operator 0
    // clears the result. If P passes 1 and 2, Q passes 3 and R passes 2, then P + Q - R gives {1,
    // 2}, then {1, 2, 3}, then {1, 3}.
    std::vector<uint8_t> run((size_t)eval_bound + 4, 0);
    if (first) eval_conds(first, run.data(), jd, end, op);
    for (int i = eval_lo; i < eval_bound; i++) {
        if (op == OP_OR)
            acc[i] = acc[i] || run[i];
        else if (op == OP_MINUS)
            acc[i] = acc[i] && !run[i];
        else
            acc[i] = run[i];
    }
}

// Whether evaluation may end after the runs so far, by the mode.
static int mode_done(const uint8_t *acc) {
    // Asked after each run that an operator closes. The sequence mode needs both limits to be
    // nonzero, the count mode only seq_limit_most, and the pattern mode needs the single person to
    // pass. Plain evaluation goes through all its runs.
    switch (eval_mode) {
    case EM_SEQ:
        return seq_limit_most && seq_limit_fewest;
    case EM_PATTERN:
        return eval_state.single && eval_state.single->id < eval_bound && acc[eval_state.single->id];
    case EM_COUNT:
        return seq_limit_most != 0;
    default:
        return 0;
    }
}

// Walks the chain once, gathering nodes into a run until an operator closes it. The run is then
// combined by the operator that stood before it, so each operator waits in pending until the run
// after it is complete.
int eval_cond_list(cond_node *first, uint8_t *out, int jd, cond_node *end) {
    eval_state.depth++;
    // Depth 1 is the outermost chain of a rule; groups recurse at greater depths. Callers that
    // start a nested rule set depth to 0 first, so that its chain is prepared as well.
    if (eval_state.depth == 1) {
        prepare_chain(first);
        choose_week_page(first);
    }
    int bound = eval_bound;
    std::vector<uint8_t> acc((size_t)bound + 4, 0);
    int pending = 0; // operator before the run being gathered (0: none yet)
    cond_node *run_start = nullptr;
    int not_flag = 0, whole_not = 0, if_pending = 0, done = 0;

    for (cond_node *n = first; n && n != end && !done; n = n->next) {
        switch (n->kind) {
        case OP_NOP:
            break;
        case OP_OR:
        case OP_MINUS: {
            cur_op = n->kind == OP_OR ? '+' : '-';
            // The operator just met ends the previous run, so that run is combined with pending
            // and not with n->kind.
            eval_run(run_start, n, pending, acc.data(), jd);
            run_start = nullptr;
            if (mode_done(acc.data())) {
                done = 1;
                break;
            }
            // "+" "+" in a Staff-by rule is "or else": the later runs count
            // only when nobody passes so far.
            if (n->kind == OP_OR && n->next && n->next->kind == OP_OR && cur_rule &&
                cur_rule->kind_field == RT_STAFFBY && any_set(acc.data(), bound)) {
                // In "P + + Q" the first "+" evaluates P. If anybody passes, Q is never looked at;
                // if nobody does, the second "+" closes an empty run and Q is then added as usual.
                done = 1;
                break;
            }
            pending = n->kind;
            break;
        }
        case OP_IF:
            // An "if" counts only directly before "(". Before anything else it has no effect here.
            if (n->next && n->next->kind == OP_OPEN) if_pending = 1;
            break;
        case OP_NOT:
            // Both flags are set because it is not yet known what follows: a group uses up
            // not_flag and clears whole_not, while anything else leaves whole_not set for the end
            // of the chain.
            not_flag = whole_not = 1;
            break;
        default: {
            // The "(" node itself belongs to the run, so a run may start with a group or contain
            // several.
            if (!run_start) run_start = n;
            if (n->kind == OP_OPEN) {
                cond_node *close = matching_close(n, end);
                n->match = close;
                if (close && n->group_bits) {
                    char op = cur_op;
                    // The recursion stops at the closing node and leaves the group's answer in its
                    // own bitmap, ready before the surrounding run is evaluated. Operators inside
                    // the group overwrite cur_op, hence the copy around the call.
                    eval_cond_list(n->next, n->group_bits, jd, close);
                    cur_op = op;
                    if (if_pending || not_flag) {
                        group_all_or_none(n->group_bits, bound, not_flag);
                        whole_not = 0;
                    }
                    // Continue after the ")"; otherwise the operators inside the group would also
                    // cut the outer run.
                    n = close;
                }
            }
            // Both flags apply only to the node right after them, so they are dropped here whether
            // or not it was a group.
            if_pending = not_flag = 0;
            break;
        }
        }
    }
    // No operator follows the last run, so it is combined here. After an early stop it must stay
    // out of the result.
    if (!done) eval_run(run_start, end, pending, acc.data(), jd);
    // The inversion covers the full vector from id 0, which is why a rule with "not" is evaluated
    // for everybody and not for one person alone.
    if (whole_not) group_all_or_none(acc.data(), bound, 1);

    int count = 0;
    // Bytes below eval_lo are not written, so for a single person only that person's byte of out
    // is set.
    for (int i = eval_lo; i < bound; i++) count += (out[i] = acc[i]) != 0;
    eval_state.depth--;
    return count;
}

// ============================================================================
// Running a rule
// ============================================================================

// Whether the rule must see every person even when one is asked about:
// "if" groups and a "not" depend on everybody (all or nothing), and so does
// the "or else" of a Staff-by rule (the later runs count only when nobody
// passes the earlier ones).
static int rule_needs_everybody(const rule_rec *r) {
    for (const cond_node *n = r->first_cond; n; n = n->next) {
        if (n->kind == OP_IF || n->kind == OP_NOT) return 1;
        if (r->kind_field == RT_STAFFBY && n->kind == OP_OR && n->next && n->next->kind == OP_OR) return 1;
    }
    return 0;
}

// Evaluates the rule's chain (or only the condition asked for) into out,
// for the staff ids from lo to bound - 1.
static void run_chain(rule_rec *r, uint8_t *out, int jd, int bound, int lo) {
    cond_node *first = r->first_cond;
    cond_node *saved_next = nullptr;
    // Cutting the link makes the one condition a chain of its own. The link must be put back
    // afterwards, or the rest of the rule's chain would be lost.
    if (only_cond) {
        first = only_cond;
        saved_next = only_cond->next;
        only_cond->next = nullptr;
    }
    eval_bound = bound;
    eval_lo = lo;
    eval_cond_list(first, out, jd);
    eval_lo = 0;
    if (only_cond) only_cond->next = saved_next;
    // A nested evaluation can leave cur_rule on another rule, as rule_matches_none does, so it is
    // set again for the caller.
    cur_rule = r;
}

static void run_rule_bounded(int jd);

// The staff-id range of an evaluation under way is kept across a nested one.
void run_rule(int jd) {
    // eval_run sizes its vector by eval_bound before calling eval_conds and loops to eval_bound
    // afterwards, so a nested rule must not leave a different range behind.
    int outer_bound = eval_bound, outer_lo = eval_lo;
    run_rule_bounded(jd);
    eval_bound = outer_bound;
    eval_lo = outer_lo;
}

static void run_rule_bounded(int jd) {
    if (load_mode == LOAD_MERGE_REQUESTS) return;
    rule_rec *r = find_rule(eval_state.rule_id);
    cur_rule = r;
    staff_rec *single = eval_state.single;
    // For person 37 the bound is 38 and the lowest id 37, so each combining loop handles one byte.
    // An unknown rule also comes here and gives the person 0.
    if (single && (!r || (!add_clinic_mode && !rule_needs_everybody(r)))) {
        // Only the one person is evaluated: nobody else's byte changes.
        // Only the one person is evaluated: the vectors need reach no
        // further than the person's id.
        uint8_t out[MAX_LID + 4] = {};
        if (r) {
            eval_people_only(single);
            run_chain(r, out, jd, single->id + 1, single->id);
            eval_people_only(nullptr);
        }
        single->mark = r ? out[single->id] : 0;
        return;
    }
    std::vector<uint8_t> out(MAX_LID + 4, 0);
    int bound = staff_id_bound();
    if (r) run_chain(r, out.data(), jd, bound, 0);
    // This path rewrites the mark of everybody on the list, even when one person was asked about.
    // Ids outside the bound get 0.
    for (obj_rec *s = staff_list; s; s = s->next) s->mark = s->id >= 0 && s->id < bound ? out[s->id] : 0;
}

int eval_rule_staff(int jd, int rule_id) {
    eval_state.rule_id = rule_id;
    run_rule(jd);
    if (eval_state.single_flag && eval_state.single) {
        // eval_rule puts mark back after the evaluation, while rule_hit keeps the answer.
        eval_state.single->rule_hit = eval_state.single->mark;
        return 0;
    }
    int count = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        s->rule_hit = s->mark;
        count += s->mark != 0;
    }
    return count;
}

int rule_matches_none(int jd, int rule_id) {
    // The question is about everybody, so the single person of an evaluation under way is set
    // aside and restored afterwards. The marks and rule_hit bytes of all staff are overwritten.
    rule_eval_state saved = eval_state;
    eval_state.single = nullptr;
    eval_state.single_flag = 0;
    eval_state.depth = 0;
    int hits = eval_rule_staff(jd, rule_id);
    eval_state = saved;
    return hits == 0;
}

// Looks in the cache first, and on a miss runs the rule with this person as the single one.
// Conditions may call it again for another rule, so the interpreter state, current rule, current
// condition and the person's mark are all restored before returning.
int eval_rule(int jd, int rule_id, staff_rec *s) {
    if (!s || s->id == 0) return 0;
    if (s->id < 0 || s->id >= MAX_LID) return 0;
    // A hit also sets seq_limit_most and run_limit_flag again, so callers find the same limits as
    // after a real evaluation.
    int cached = rule_result_cache(rule_id, s, jd, -1);
    if (cached >= 0) return cached;

    rule_eval_state saved = eval_state;
    rule_rec *saved_rule = cur_rule;
    cond_node *saved_cond = cur_cond;
    uint8_t mark = s->mark;
    eval_state.single = s;
    eval_state.single_flag = 1;
    eval_state.single_mark = mark;
    eval_state.depth = 0;
    eval_rule_staff(jd, rule_id);
    int answer = s->mark != 0;
    s->mark = mark;
    eval_state = saved;
    cur_rule = saved_rule;
    cur_cond = saved_cond;
    // Must follow the evaluation directly, because the limits are stored with the answer from the
    // globals as they stand now.
    rule_result_cache(rule_id, s, jd, answer);
    return answer;
}

int rule_hits(int jd, int rule_id, staff_rec *s) {
    return eval_rule(jd, rule_id, s);
}

// ============================================================================
// The result cache
// ============================================================================

// Day offset of the current page's first visible day, minus one.
static int cache_base() {
    int cols = cpg->scrlx > 0 ? cpg->scrlx : 0;
    // The minus one puts the first visible day in slot 1 and leaves slot 0 for day 0. With that
    // day at offset 200 the base is 199, and offset 205 falls in slot 6.
    return day_offset(cpg->jd + cols * (col_days > 0 ? col_days : 1)) - 1;
}

void reset_rule_caches() {
    if (acad_sched) return;
    // No record is touched here; each one is cleared when it is next used and its generation
    // differs.
    rule_cache_gen++;
}

int rule_result_cache(int rule_id, staff_rec *s, int jd, int answer) {
    rule_cache_status = 0;
    rule_cache_extra = nullptr;
    if (rule_cache_off || !cpg || !s) return -1;
    rule_cache_rec *c = (rule_cache_rec *)s->rule_cache;
    if (!c) {
        // A lookup never allocates a record, nor adds an entry further down; only storing does.
        if (answer < 0) return -1;
        c = (rule_cache_rec *)local_alloc(sizeof(rule_cache_rec));
        if (!c) return -1;
        s->rule_cache = c;
        c->base = cache_base();
        c->assign_gen = assign_change_count;
        c->reset_gen = rule_cache_gen;
    }
    int base = cache_base();
    // Scrolling the page, changing an assignment or a reset makes the whole record stale,
    // including the callers' extra words, so it is cleared as one.
    if (c->base != base || c->assign_gen != assign_change_count || c->reset_gen != rule_cache_gen) {
        memset(c, 0, sizeof *c);
        c->base = base;
        c->assign_gen = assign_change_count;
        c->reset_gen = rule_cache_gen;
    }
    int slot = 0;
    if (jd != 0) {
        slot = day_offset(jd) - base;
        // Slots 1 to 99 cover 99 days from the first visible one. Earlier or later days are
        // evaluated afresh each time.
        if (slot < 1 || slot >= RULE_CACHE_SLOTS) return -1;
    }
    int e = 0;
    while (e < c->count && !(c->rule_ids[e] == rule_id && c->variants[e] == rule_variant)) e++;
    if (e == c->count) {
        // Entries are not replaced one by one: once 32 pairs of rule and variant are in use,
        // further ones go uncached until the record is cleared.
        if (answer < 0 || c->count >= RULE_CACHE_RULES) return -1;
        c->rule_ids[e] = (int16_t)rule_id;
        c->variants[e] = rule_variant;
        c->count++;
    }
    // Set before the answer is checked, so after a miss on a known entry the caller still gets the
    // slot's extra word. It points into the person's record.
    rule_cache_extra = &c->extra[e][slot];
    if (answer < 0) {
        if (!c->answers[e][slot]) return -1;
        int16_t v = c->values[e][slot];
        run_limit_flag = (v & 0x4000) != 0;
        seq_limit_most = (int16_t)(v & ~0x4000);
        rule_cache_status = 2;
        return c->answers[e][slot] - 1;
    }
    c->answers[e][slot] = (uint8_t)(answer + 1);
    // A limit of 5 with the flag set is stored as 16389 (16384 + 5) and read back as 5 and the
    // flag.
    c->values[e][slot] = (int16_t)((seq_limit_most & ~0x4000) | (run_limit_flag ? 0x4000 : 0));
    rule_cache_status = 1;
    return 0;
}

// ============================================================================
// The Rule Writer's evaluation over all staff
// ============================================================================

void logic_stafflt(int flag) {
    if (!cur_rule) return;
    int jd = today_day_number();
    // Sets aside any single person and the depth, so that the rule runs as an outermost evaluation
    // over all staff.
    rule_eval_state saved = eval_state;
    eval_state.single = nullptr;
    eval_state.single_flag = 0;
    eval_state.depth = 0;
    eval_rule_staff(jd, cur_rule->id);
    eval_state = saved;
    for (obj_rec *s = staff_list; s; s = s->next) {
        if (s->id < 0 || s->id >= MAX_LID) {
            term_printf("logic_stafflt, ID > MAX_LID:  %d / %d\n", s->id, MAX_LID);
            continue;
        }
        if (flag)
            s->selected = s->mark;
        else if (s->mark)
            term_printf("%2d:  %s\n", s->id, s->name);
    }
}

// ============================================================================
// Lookups
// ============================================================================

int cond_lists_id(const cond_node *c, int id) {
    if (!c) return 0;
    int listed = 0;
    for (int i = 0; i < c->id_count && !listed; i++) listed = c->ids[i] == id;
    // When c->listed is 0 the ids are exceptions: with ids 3 and 5, id 4 is chosen and 5 is not,
    // and an empty list chooses every id.
    return c->listed ? listed : !listed;
}

int first_choice(const cond_node *c, int n) {
    // Asks through cond_lists_id, so exception lists work too: with 1 and 2 excepted and n = 5 the
    // result is 3.
    for (int id = 1; id <= n; id++)
        if (cond_lists_id(c, id)) return id;
    return -1;
}

int rule_has_real_cond(const rule_rec *r) {
    if (!r) return 0;
    for (const cond_node *n = r->first_cond; n; n = n->next)
        if (n->chosen_kind <= CK_REAL_MAX) return 1;
    return 0;
}

int rule_has_cond_kind(int rule_id, int chosen_kind) {
    rule_rec *r = find_rule(rule_id);
    if (!r) return 0;
    for (const cond_node *n = r->first_cond; n; n = n->next)
        if (n->chosen_kind == chosen_kind) return 1;
    return 0;
}

int rule_is_weekdays_only(int rule_id) {
    rule_rec *r = find_rule(rule_id);
    // The weekday condition must be the only node; even an operator after it makes the answer 0.
    return r && r->first_cond && r->first_cond->chosen_kind == CK_WEEKDAY && !r->first_cond->next;
}

void rule_ids_replace(int kind, int old_id, int new_id) {
    for (obj_rec *o = rule_list; o; o = o->next) {
        for (cond_node *n = ((rule_rec *)o)->first_cond; n; n = n->next) {
            if (n->chosen_kind != kind) continue;
            for (int i = 0; i < n->id_count; i++) {
                if (kind == CK_STAFF || kind == CK_SKILL) {
                    // Each call handles one pair, so the order of calls matters: 3 to 5 followed
                    // by 5 to 7 turns an original 3 into 7.
                    if (n->ids[i] == old_id) n->ids[i] = (int16_t)new_id;
                } else if (kind == CK_CALL) {
                    // old_id and new_id are ignored for lines; each entry is looked up by the
                    // former id that the line records carry. Lines whose former id is 0 are passed
                    // over.
                    for (obj_rec *l = line_list; l; l = l->next)
                        if (((service_rec *)l)->old_id == n->ids[i] && ((service_rec *)l)->old_id != 0) {
                            n->ids[i] = (int16_t)l->id;
                            break;
                        }
                }
            }
        }
    }
}
