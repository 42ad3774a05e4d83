// The lists a condition's ids name: the object lists of the store, and the
// fixed choice lists (request colours, weekdays, worker numbers, weeks,
// months, cycles, half-hour slots, contact labels, special-day colours),
// built once per run as detached lists of rule-kind records whose id is
// their 1-based position. And the "Unavailable" pseudo service that heads
// the service list while an Off assignment condition is shown or evaluated.
#pragma once

struct obj_rec;
struct cond_node;

// The list head for a condition kind: kinds 0 to 12 the object list of
// that kind (29: the service list), the fixed lists of kinds 26 to 38 (built
// on first use), null otherwise.
obj_rec *cond_choice_list(int kind);
// Builds (once) the fixed list of a kind; null for kinds without one.
obj_rec *build_choice_list(int kind);
// Links the "Unavailable" service (id -1) in front of the service list (on
// 1) or takes it off again (on 0). Returns the record.
obj_rec *unavailable_choice(int on);
// Marks the condition's list: every entry's selected byte becomes the
// negation of the listed flag, each listed id's entry the listed flag.
void mark_choice_list(const cond_node *c);
