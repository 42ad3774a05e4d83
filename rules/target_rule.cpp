// Counting by a person's Target rule. See target_rule.h.
//
// The tally engine counts the lines whose tally flag (view_flags[2]) is
// set. While a Target rule's actual is counted the flags are swapped for
// the rule's own choice of lines and put back afterwards; one saved copy
// is kept, so calls do not nest.
#include "rules/target_rule.h"

#include <vector>

#include "model/cond_node.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_engine.h"
#include "shell/settings.h"

enum { TALLY_FLAG = 2 };

static std::vector<uint8_t> saved_flags; // by line id, while a rule is applied
static uint8_t saved_each, applied;

static void restore_lines() {
    if (!applied) return;
    for (obj_rec *o = line_list; o; o = o->next)
        if (o->id >= 0 && (size_t)o->id < saved_flags.size())
            ((service_rec *)o)->vc.view_flags[TALLY_FLAG] = saved_flags[(size_t)o->id];
    settings.tally_each_separately = saved_each;
    applied = 0;
}

int apply_target_rule(int rule_id, int item, int day) {
    (void)day;
    if (rule_id <= 0) {
        restore_lines();
        return 1;
    }
    rule_rec *r = find_rule(rule_id);
    if (!r) return 0;
    restore_lines();
    saved_flags.assign((size_t)next_obj_id[OBJ_LINE] + 1, 0);
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (o->id >= 0 && (size_t)o->id < saved_flags.size())
            saved_flags[(size_t)o->id] = l->vc.view_flags[TALLY_FLAG];
        l->vc.view_flags[TALLY_FLAG] = 0;
    }
    saved_each = settings.tally_each_separately;
    settings.tally_each_separately = 1;
    applied = 1;
    int named = 0;
    for (cond_node *c = r->first_cond; c; c = c->next) {
        if (c->kind != CK_CALL || (item > 0 && !cond_lists_id(c, item))) continue;
        for (obj_rec *o = line_list; o; o = o->next)
            if (cond_lists_id(c, o->id)) {
                ((service_rec *)o)->vc.view_flags[TALLY_FLAG] = 1;
                named = 1;
            }
    }
    return named;
}
