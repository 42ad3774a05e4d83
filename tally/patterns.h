// Call and shift patterns: the state the schedule file carries.
#pragma once

// The pattern the patterns box shows (0 none); the file keeps it (CPID).
extern int cur_pattern_id;
