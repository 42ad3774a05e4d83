// Releasing a rule's condition chain.
#include "rules/cond_node.h"

#include "model/memory.h"

// Reads next before the node is freed, and frees group_bits before its owner.
void free_cond_chain(cond_node *first) {
    while (first) {
        cond_node *next = first->next;
        local_free(first->group_bits);
        local_free(first);
        first = next;
    }
}
