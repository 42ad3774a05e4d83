// The Rule Writer's state that other parts read.
#pragma once

extern int logic_rule_type; // the rule type of the rule being written; new rules take it
