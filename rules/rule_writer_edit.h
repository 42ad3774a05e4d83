// The Rule Writer's editing of the current rule, apart from its window:
// the condition-kind table, naming and making rules, storing a choice list's
// selection into the selected node, operators, removing nodes, the step
// buttons' and keys' value changes, moving nodes, and deleting a rule with
// every reference to it.
//
// Everything works on cur_rule and cur_cond (model/rule_engine.h), the
// selection the Rule Writer shares with the interpreter, so a test drives
// it without opening the box.
#pragma once

#include <cstdint>

struct obj_rec;
struct rule_rec;
struct cond_node;

// ---- The condition kinds the box offers ----

struct cond_kind_entry {
    const char *text; // as the kind combo shows it
    int kind;         // the interpreter's base kind
    int chosen;       // the entry's own kind
};
// The entries of a schedule kind (block: acad 1), in the combo's order;
// the count goes to *n.
const cond_kind_entry *writer_kind_table(int acad, int *n);
// The combo position of the first entry with that chosen kind, -1 none.
int writer_kind_pos_of(int acad, int chosen);
// The entries after the condition kinds in the kind combo.
enum { KIND_APPLY_TO = 1000, KIND_RESULTS = 1001 };

// ---- Rules ----

// The rules of a type in list order: the position of the rule (from 0),
// -1 when it is not one of them.
int writer_rule_position(int type, const rule_rec *r);
// The rule at a position among the rules of a type, null past the end.
rule_rec *writer_rule_at(int type, int pos);
int writer_rule_count(int type);
// The name a new rule of the type takes: the type's name and " %d" with
// the count of that type's rules plus one; the one-rule types (Cancel
// clinics, Autoschedule order, Max Away) take the bare name.
void new_rule_name(int type, char *out, int size);
// 1 for the types that keep one rule: Cancel clinics, Autoschedule order, Max Away.
int one_rule_type(int type);
// Makes a rule of logic_rule_type (Add-on rule in add-on mode; Staff-by rule
// for a type without a name), current with a placeholder as its first node;
// the kind combo's default for the type is left in writer_kind_pos unless
// add-on mode keeps it. by_button 0: an On who's-on rule that no line names
// is taken instead of making one. Returns the rule, null on failure.
rule_rec *writer_make_rule(int by_button);
// The kind combo's default position for a rule type.
int default_kind_pos(int type);

// ---- Nodes ----

// The node before n in the current rule, null for the first or none.
cond_node *cond_before(const cond_node *n);
// Inserts a node after `after` (null: first) in the rule; returns it.
cond_node *insert_cond_after(rule_rec *r, cond_node *after, int kind, int chosen, int capacity);
// Command 1435 and the operators 51-56: see the box's "Operators". Returns
// the selected node afterwards.
cond_node *writer_operator(int code);
// Removes the selected node (with to_end, it and every node after it). The
// node before (the next for the first) becomes selected; an emptied rule
// gets a placeholder. Returns 1 when a node went.
int writer_remove_cond(int to_end);
// Moves the selected node one place: 1 left, 4 right. Returns 1 when it moved.
int move_cond(int direction);

// ---- Choices ----

// Toggles entry i of the shown choice records (their selected bytes): a
// single-choice kind (Every Nth day and week, Pattern, Contact via) clears
// the others. Then stores the selection (writer_store_choices).
int writer_click_choice(obj_rec *const *entries, int n, int i);
// Stores the selected bytes of the shown entries into the selected node:
// none chosen makes it a placeholder; fewer than half chosen lists them
// (listed 1), otherwise the ones left out (listed 0), at most 512 ids. A
// placeholder takes the selected kind; a node whose ids do not fit is
// replaced by a larger one. Returns the node, null without one.
cond_node *writer_store_choices(obj_rec *const *entries, int n);

// ---- Values ----

// 1 when the node takes a value (the step buttons and keys act on it).
int node_takes_value(const cond_node *n);
// 1 when the node takes a day span.
int node_takes_span(const cond_node *n);
// The step buttons: 1161 / 1162 value -1 / +1, 1164 / 1165 span +1 / -1;
// big (Ctrl or Alt) steps by 10, or on a Call / Shift node moves the
// weekday anchor through 0 to 7. Returns 1 when something changed.
int writer_step(int button, int big);
// Keeps the selected node's value within 0 to 40 (Sequence rules).
void clamp_seq_value();
// 1 when a person's Sequence slot names the current rule.
int seq_rule_in_use();
// A typed value: the keyboard's change, a negative value becoming 0 and a
// Sequence rule's value kept within 0 to 40. Returns the value stored.
int writer_set_value(int value);

// ---- Deleting ----

// Set by the shell at start: every note whose recipient is the rule (or
// the rule switched off) loses its recipient.
extern int (*note_recipients_forget)(int rule_id);
// Clears every reference to the rule: the line slots, the person slots,
// pattern positions, day-after add-on entries and note recipients.
void forget_rule_refs(int rule_id);
// Deletes the rule after forgetting every reference; the first rule of the
// box's type becomes current. Returns 1 when it went.
int writer_delete_rule(rule_rec *r);

// ---- Copies ----

// "Copy of %s" for a name unless it already begins with "Copy of" (any case).
void copy_rule_name(const char *name, char *out, int size);
