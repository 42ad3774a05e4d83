// The Rule Writer's state that other parts read and the file restores.
#pragma once

extern int logic_rule_type; // the rule type of the rule being written; new rules take it
// The Rule Writer's selection as the file keeps it (RCST): the selected
// condition's base kind and chosen kind, and the current rule's position
// among the rules of its type.
extern int writer_sel_kind, writer_sel_chosen, writer_rule_pos;

// The Rule Writer's entry points that other boxes call. The Rule Writer
// is not in the program yet: it makes no rule (0) and opens on nothing.
// A new Add-on rule: its id, 0 when none was made.
int writer_new_addon_rule();
// Opens the Rule Writer on the rule.
void writer_open_on_rule(int rule_id);
// A rule is being deleted: the Rule Writer lets go of it when selected.
void writer_forget_rule(int rule_id);
// Closes the Rule Writer when it is open.
void writer_close();
