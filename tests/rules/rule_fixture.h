// Rules for tests, built in a few lines:
//
//     rule_rec *r = rx::rule("Nights", RT_COVERAGE);
//     rx::cond(r, CK_STAFF, {ann->id});
//     rx::op(r, OP_OR);
//     rx::cond(r, CK_SKILL, {pgy2->id}, 0);   // every staff type but PGY2
//
// and the people who pass a rule on a day as a string of first letters.
#pragma once

#include <initializer_list>
#include <string>

#include "fixture.h"
#include "model/cond_node.h"
#include "model/objects.h"
#include "model/rule_engine.h"

namespace rx {

inline rule_rec *rule(const char *name, int type) {
    if (!new_obj(OBJ_RULE, name)) return nullptr;
    rule_rec *r = (rule_rec *)found_obj;
    r->kind_field = type;
    return r;
}

// Appends a condition: kind, its ids, the listed flag, day offset (or
// value), day span, chosen kind (0: the kind) and weekday anchor.
inline cond_node *cond(rule_rec *r, int kind, std::initializer_list<int> ids, int listed = 1, int offset = 0,
                       int span = 0, int chosen = 0, int anchor = 0) {
    int32_t hdr[COND_HEADER_INTS] = {
        kind, chosen ? chosen : kind, listed, anchor, (int32_t)ids.size(), 0, span, offset};
    cond_node *n = add_cond(r, hdr, 0);
    if (!n) return nullptr;
    int i = 0;
    for (int id : ids) n->ids[i++] = (int16_t)id;
    return n;
}

inline cond_node *op(rule_rec *r, int kind) {
    int32_t hdr[COND_HEADER_INTS] = {kind, kind, 0, 0, 0, 0, 0, 0};
    return add_cond(r, hdr, 0);
}

// The first letters of the names of the people who pass the rule on the
// day, in staff-list order, all evaluated at once.
inline std::string passing_all(int jd, int rule_id) {
    eval_rule_staff(jd, rule_id);
    std::string out;
    for (obj_rec *s = staff_list; s; s = s->next)
        if (((staff_rec *)s)->rule_hit) out += s->name[0];
    return out;
}

// The same, asking eval_rule person by person.
inline std::string passing_each(int jd, int rule_id) {
    std::string out;
    for (obj_rec *s = staff_list; s; s = s->next)
        if (eval_rule(jd, rule_id, (staff_rec *)s)) out += s->name[0];
    return out;
}

// Makes the page current, showing the schedule from its first day.
inline void show_from_start(page_rec *p) {
    fx::show(p);
    p->jd = sched_first_jd;
    p->scrlx = 0;
}

} // namespace rx
