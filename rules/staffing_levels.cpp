// Daily staffing level rules: levels by time slot, weekday overrides
// through the slot chains, and counts per day.
#include "rules/staffing_levels.h"

#include <algorithm>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rule_conds.h"
#include "model/rule_engine.h"
#include "model/text.h"
#include "model/view_flags.h"

// Splits a staffing rule into levels by time slot and counts staff for each level on a given day.
// eval_staffing_level_rule has to run first: it fills the levels, links condition nodes into their
// chains and tables the counts of the visible columns. staffing_level_count then reads that table
// or evaluates the rule afresh, as level_slot directs, and the slot chains settle each level's
// value for the weekday. The levels and table are shared globals and describe only the rule
// evaluated last.
staffing_level_rec levels[MAX_LEVELS];
int level_count;
int8_t *level_table;
int level_columns, level_first_jd;
static std::vector<int8_t> table_buf; // grows, never shrinks

static staffing_level_rec *level_of(int slot) {
    for (int i = 0; i < level_count; i++)
        if (levels[i].slot == slot) return &levels[i];
    return nullptr;
}

// Adds a level (or extends the slot's chain) with a chain node.
static void add_level(int slot, int value, cond_node *link) {
    staffing_level_rec *l = level_of(slot);
    if (!l) {
        // When the array is full a new slot is dropped, though slots already present can still
        // extend their chains.
        if (level_count >= MAX_LEVELS) return;
        l = &levels[level_count++];
        *l = staffing_level_rec{slot, value, nullptr, 0, value};
    }
    // Stops at the link if it is already chained, so the nodes after it stay attached.
    cond_node **tail = &l->chain;
    while (*tail && *tail != link) tail = &(*tail)->slot_link;
    if (!*tail) {
        *tail = link;
        link->slot_link = nullptr;
    }
}

int eval_staffing_level_rule(int rule_id) {
    rule_rec *r = find_rule(rule_id);
    level_count = 0;
    level_columns = 0;
    if (!r) return 0;
    cond_node *call = nullptr, *dow = nullptr, *time = nullptr;
    for (cond_node *n = r->first_cond;; n = n->next) {
        // The end of the list closes a group as an operator does, so the last group is stored too.
        if (!n || n->kind == OP_OR || n->kind == OP_MINUS) {
            if (call) {
                cond_node *link = dow ? dow : call;
                if (time) {
                    // Id 1 becomes slot 0, id 3 slot 4 and id 48 slot 94.
                    for (int id = 1; id <= 48; id++)
                        if (cond_lists_id(time, id)) add_level(2 * id - 2, time->offset, link);
                } else {
                    add_level(LEVEL_WHOLE_DAY, call->offset, link);
                }
            }
            call = dow = time = nullptr;
            if (!n) break;
            continue;
        }
        if (n->kind == CK_CALL) call = n;
        if (n->kind == CK_WEEKDAY) dow = n;
        if (n->kind == CK_TIME) time = n;
    }
    // Must precede the table, which is indexed by a level's position in this order.
    std::stable_sort(
        levels, levels + level_count,
        [](const staffing_level_rec &a, const staffing_level_rec &b) { return a.slot < b.slot; });

    // One count per level and visible column (one more when columns follow).
    if (!cpg) return 1;
    int cols = cpg->cols > 0 ? cpg->cols + 1 : 0;
    size_t need = (size_t)cols * MAX_LEVELS + 100;
    if (table_buf.size() < need) table_buf.resize(need);
    level_table = table_buf.data();
    level_first_jd = cpg->jd + (cpg->scrlx > 0 ? cpg->scrlx : 0);
    for (int c = 0; c < cols; c++) {
        for (int i = 0; i < level_count; i++) {
            // Naming a slot makes the count evaluate the rule; -1 would send it to the table still
            // being filled.
            level_slot = levels[i].slot;
            int n = staffing_level_count(level_first_jd + c, rule_id);
            level_table[c * MAX_LEVELS + i] = (int8_t)(n > 127 ? 127 : n);
        }
    }
    level_columns = cols;
    level_slot = -1;
    return 1;
}

int staffing_level_count(int jd, int rule_id) {
    rule_rec *r = find_rule(rule_id);
    if (!r) return 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        s->level_weight = 0;
        s->level_counted = 0;
    }
    int hours = str_find_nocase(r->name, "hour") >= 0;

    if (level_count && level_slot == -1) {
        int any = 0;
        for (int i = 0; i < level_count; i++) {
            int col = jd - level_first_jd;
            if (col >= 0 && col < level_columns) {
                levels[i].count = level_table[col * MAX_LEVELS + i];
            } else {
                level_slot = levels[i].slot;
                levels[i].count = staffing_level_count(jd, rule_id);
                level_slot = -1;
            }
            eval_slot_chain(jd, levels[i].slot);
            any |= levels[i].count != 0;
        }
        // After a nonzero count the -2 keeps the next call out of this branch until level_slot is
        // -1 again.
        level_slot = any ? -2 : -1;
        return levels[0].count;
    }

    rule_eval_state saved = eval_state;
    eval_state.single = nullptr;
    eval_state.single_flag = 0;
    eval_state.depth = 0;
    time_of_day_met = 0;
    int passing = eval_rule_staff(jd, rule_id);
    eval_state = saved;
    if (level_count <= 1 && !time_of_day_met && !hours) return passing;
    int sum = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        if (!s->level_counted || !s->mark) continue;
        // Without hours a weight of 0 counts as one person; with hours, weights totalling 10
        // return 2.
        sum += hours ? s->level_weight : s->level_weight ? s->level_weight : 1;
    }
    return hours ? sum / 4 : sum;
}

int eval_slot_chain(int jd, int slot) {
    staffing_level_rec *l = level_of(slot);
    if (!l) return -1;
    int wd = weekday_plain(jd) + 1; // 1 Sunday to 7 Saturday
    int result = l->value, settled = 0;
    for (cond_node *n = l->chain; n; n = n->slot_link) {
        if (n->kind == CK_CALL) {
            if (!settled) { // a chain of its own: it stands for the level's value
                result = l->value;
                settled = 1;
            }
        } else if (n->kind == CK_WEEKDAY) {
            int cand = cond_lists_id(n, wd) ? n->offset : -1;
            // A later positive match overrides an earlier value. With level value 3, a call node
            // followed by a Saturday node of offset 5 gives 5 on Saturday and 3 otherwise; without
            // the call node, other days give -1.
            if (cand > 0) {
                result = cand;
                settled = 1;
            } else if (!settled) {
                result = cand;
            }
        }
    }
    l->current = result;
    return result;
}

int slot_chain_true(int jd, int slot) {
    // A value of 0 still counts as true; only a negative result, such as an unknown slot, fails.
    return eval_slot_chain(jd, slot) >= 0;
}
