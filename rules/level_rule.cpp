// Which daily staffing level rule a line carries. The daily staffing level
// rule type is not built yet: no line carries one, so the count row never
// shows levels instead of highlight counts.
#include "rules/level_rule.h"

int line_level_rule(const obj_rec *) {
    return 0;
}

int any_line_level_rule() {
    return 0;
}
