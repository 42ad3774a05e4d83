// The recipient lists a note or meeting may name: rules of the recipient
// type. Kept apart from the note box because the rules' condition header
// and the cells' header name their kinds alike.
#include "panels/note_box.h"

#include "model/cond_node.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_engine.h"
#include "rules/rule_writer.h"

enum { COND_ALL_STAFF = 50 };

rule_rec *first_recipient_rule(int all_staff, int *count) {
    rule_rec *first = nullptr;
    *count = 0;
    for (obj_rec *o = rule_list; o; o = o->next) {
        rule_rec *r = (rule_rec *)o;
        if (r->kind_field != RT_RECIPIENTS) continue;
        (*count)++;
        if (all_staff && !(r->first_cond && r->first_cond->kind == COND_ALL_STAFF)) continue;
        if (!first) first = r;
    }
    return first;
}

int rule_id_of(const rule_rec *r) {
    return r ? r->id : 0;
}

const char *recipient_rule_name(int id) {
    rule_rec *r = id ? find_rule(id < 0 ? -id : id) : nullptr;
    return r ? r->name : "--";
}

int pick_recipient_rule(int rule_id, int flags) {
    return open_rule_writer_type(rule_id, RT_RECIPIENTS | flags);
}
