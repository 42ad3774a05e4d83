// The Rule Writer's state that other parts read and the file restores, and
// the entry points the other boxes call.
#pragma once

#include <cstdint>

struct win_rec;

extern int logic_rule_type; // the rule type of the rule being written; new rules take it
// The Rule Writer's selection as the file keeps it (RCST): the selected
// condition's base kind and chosen kind, and the current rule's position
// among the rules of its type.
extern int writer_sel_kind, writer_sel_chosen, writer_rule_pos;

extern win_rec *logic_dlg;        // the box, null while closed
extern int logic_rule_id;         // the rule last opened or made
extern uint8_t logic_show_all;    // the list shows every rule ("Show all rules")
extern uint8_t logic_addon_mode;  // opened for an Add-on rule by the day-after box
extern uint8_t writer_apply_mode; // the list shows what carries the rule ("Apply to ...")
extern uint8_t writer_results;    // the list shows who satisfies the rule ("Results")
extern uint8_t writer_by_caller;  // being opened by a caller: the page does not pick the type
extern int writer_kind_pos;       // the kind combo's entry
extern int writer_tables;         // the schedule kind of the condition tables: 1 block, 0 call, -1 none

// A new Add-on rule, the Rule Writer opened on it in add-on mode: its id,
// 0 when none was made.
int writer_new_addon_rule();
// Opens the Rule Writer on the Add-on rule.
void writer_open_on_rule(int rule_id);
// A rule is being deleted: the Rule Writer lets go of it when selected.
void writer_forget_rule(int rule_id);
// Closes the Rule Writer when it is open.
void writer_close();
