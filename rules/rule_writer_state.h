// The Rule Writer's state that other parts read and the file restores.
#pragma once

extern int logic_rule_type; // the rule type of the rule being written; new rules take it
// The Rule Writer's selection as the file keeps it (RCST): the selected
// condition's base kind and chosen kind, and the current rule's position
// among the rules of its type.
extern int writer_sel_kind, writer_sel_chosen, writer_rule_pos;
