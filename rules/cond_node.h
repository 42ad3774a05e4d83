// One condition or operator of a rule's condition chain.
#pragma once

#include <cstdint>

struct cond_node {
    int32_t kind;        // the condition kind the interpreter acts on
    int32_t chosen_kind; // the entry picked in the Rule Writer's list
    int32_t listed;      // 1: the ids are the chosen entries; 0: the ones left out
    int32_t weekday;     // weekday anchor, 0 none
    int32_t id_count;
    int32_t capacity; // ids that fit
    int32_t day_span;
    int32_t offset; // day offset or value
    cond_node *next;
    cond_node *slot_link;
    int32_t pic_left, pic_right;
    int32_t seq;
    int32_t group_len; // bytes of group_bits
    uint8_t skip;
    char note[121];      // RUHD
    uint8_t *group_bits; // "(" only (local_alloc)
    cond_node *match;    // "(" only: the matching ")"
    int16_t ids[1];      // id_count of them; the node is allocated with room for capacity
};

// Frees a condition chain from its first node on.
void free_cond_chain(cond_node *first);
