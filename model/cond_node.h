// One condition or operator of a rule's condition chain, the condition and
// operator codes, and making, appending and freeing nodes.
//
// A chain is a singly linked list hanging off the rule's first_cond. Real
// conditions (kind 48 and below) choose people, shifts or days; operators
// (50 and up) join the runs of conditions between them.
#pragma once

#include <cstdint>

struct rule_rec;

// Condition kinds (the interpreter's base kinds) and the chosen kinds that
// only the Rule Writer's list tells apart.
enum cond_kind {
    CK_STAFF = 1,
    CK_ROTATION = 2,
    CK_SKILL = 4,
    CK_CALL = 7, // "Call / Shift"
    CK_PATTERN = 8,
    CK_CLINIC = 9,
    CK_CLINIC_AM = 20, // chosen kinds of kind 9
    CK_CLINIC_PM = 21,
    CK_CLINIC_EVE = 22,
    CK_REQUEST = 26,
    CK_WEEKDAY = 27,
    CK_WORKER = 28,
    CK_OFF = 29,
    CK_WEEK_OF_MONTH = 30,
    CK_NTH_WEEK = 31,
    CK_MONTH = 32,
    CK_NTH_DAY = 33,
    CK_PREREQ = 34, // chosen kind of kind 2
    CK_TIME = 35,
    CK_CONTACT = 36,
    CK_PTO = 37, // chosen kind of kind 29; as a base kind (older files) see the conditions
    CK_SPECIAL_DAY = 38,
    CK_REAL_MAX = 48, // kinds up to this are real conditions
    OP_NOP = 50,      // "_"
    OP_OPEN = 51,     // "("
    OP_CLOSE = 52,    // ")"
    OP_OR = 53,       // "+"
    OP_MINUS = 54,    // "-"
    OP_IF = 55,       // "if"
    OP_NOT = 56,      // "not"
};

enum {
    COND_SPARE_IDS = 50,  // room for ids beyond the count a node is made with
    COND_NOTE_SIZE = 121, // RUHD: 120 characters
    MAX_RULE_CONDS = 120, // conditions a rule takes from a file
    COND_HEADER_INTS = 8, // the integers of an RCON line
};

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
    char note[COND_NOTE_SIZE]; // RUHD
    uint8_t *group_bits;       // "(" only (local_alloc)
    cond_node *match;          // "(" only: the matching ")"
    int16_t ids[1];            // id_count of them; the node is allocated with room for capacity
};

// A zero-filled node with room for capacity ids (at least 1), or null.
cond_node *new_cond_node(int capacity);
// Frees a condition chain from its first node on.
void free_cond_chain(cond_node *first);
// Appends a node made from the eight header integers of an RCON line (kind,
// chosen kind, listed flag, weekday anchor, id count, capacity, day span,
// offset) to the rule; the capacity is recomputed as id count + 50. Mode 99
// is the file reader's: a rule already holding MAX_RULE_CONDS conditions
// takes no more (counted in rule_conds_skipped, logged). Leaves the node as
// the rule's last condition and cur_cond. Returns the node, or null.
cond_node *add_cond(rule_rec *rule, const int32_t *hdr, int mode);
// Conditions the file reader skipped in this run.
extern int rule_conds_skipped;
// Number of nodes of a chain.
int cond_count(const cond_node *first);
// 1 when the node is an operator (kind 50 and up).
inline int cond_is_operator(const cond_node *n) {
    return n && n->kind >= OP_NOP;
}
