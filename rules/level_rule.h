// Which daily staffing level rule a line carries.
#pragma once

struct obj_rec;

// The id of the daily staffing level rule the row's line carries, 0 none.
int line_level_rule(const obj_rec *row);
// Whether any line of the page carries such a rule.
int any_line_level_rule();
