// Counting by a person's Target rule: the lines the rule names are the ones
// tallied while the rule's actual is counted.
#pragma once

// Marks, as the only tallied lines, the lines chosen by each Call / Shift
// condition of the Target rule that chooses the item (a line id; 0 or less
// any line), with "Tally each assignment separately" on; the lines' tally
// flags and the option are kept. A rule id of 0 or less puts them back.
// Returns 1, 0 when the rule is missing or names no line for the item.
int apply_target_rule(int rule_id, int item, int day);
