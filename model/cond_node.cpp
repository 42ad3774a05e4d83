// Condition nodes: making, appending and releasing them.
#include "model/cond_node.h"

#include <cstddef>

#include "model/memory.h"
#include "model/records.h"
#include "model/rule_engine.h"
#include "model/term.h"

// Builds a rule's condition chain node by node at its tail and frees it again, each node being one
// block that ends in its own ids.
int rule_conds_skipped;

cond_node *new_cond_node(int capacity) {
    if (capacity < 1) capacity = 1;
    size_t bytes = offsetof(cond_node, ids) + sizeof(int16_t) * (size_t)capacity;
    cond_node *n = (cond_node *)local_alloc(bytes);
    if (n) n->capacity = capacity;
    return n;
}

void free_cond_chain(cond_node *first) {
    while (first) {
        // The link is read before its node is freed; group_bits belongs to the node and goes with
        // it.
        cond_node *next = first->next;
        local_free(first->group_bits);
        local_free(first);
        first = next;
    }
}

int cond_count(const cond_node *first) {
    int n = 0;
    for (; first; first = first->next) n++;
    return n;
}

cond_node *add_cond(rule_rec *rule, const int32_t *hdr, int mode) {
    if (!rule || !hdr) return nullptr;
    if (mode == 99 && cond_count(rule->first_cond) >= MAX_RULE_CONDS) {
        rule_conds_skipped++;
        // Skips 1 to 139 are logged singly, then only 200, 300 and so on, which keeps a long file
        // from flooding the output.
        if (rule_conds_skipped < 140 || rule_conds_skipped % 100 == 0)
            term_printf("Skipped %d conds.\n", rule_conds_skipped);
        return nullptr;
    }
    int count = hdr[4] < 0 ? 0 : hdr[4];
    // The capacity in hdr[5] is ignored: 3 ids get room for 53, a negative count room for 50.
    cond_node *n = new_cond_node(count + COND_SPARE_IDS);
    if (!n) return nullptr;
    n->kind = hdr[0];
    n->chosen_kind = hdr[1];
    n->listed = hdr[2];
    n->weekday = hdr[3];
    n->id_count = count;
    n->capacity = count + COND_SPARE_IDS;
    n->day_span = hdr[6];
    n->offset = hdr[7];
    cond_node **tail = &rule->first_cond;
    while (*tail) tail = &(*tail)->next;
    *tail = n;
    rule->last_cond = n;
    cur_cond = n;
    return n;
}
