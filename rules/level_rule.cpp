// Which daily staffing level rule a line carries: the line's SLRU slot,
// counted only while it names an existing rule of that type.
#include "rules/level_rule.h"

#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"

// The line record of a row: rows of call and shift pages are lines; any
// other record (a person, a service heading) carries no level rule.
static const service_rec *row_line(const obj_rec *row) {
    if (!row) return nullptr;
    for (obj_rec *o = line_list; o; o = o->next)
        if (o == row) return (const service_rec *)o;
    return nullptr;
}

int line_level_rule(const obj_rec *row) {
    const service_rec *line = row_line(row);
    if (!line || !line->slru) return 0;
    return slot_rule(line->slru, RT_STAFFING_LEVEL) ? line->slru : 0;
}

int any_line_level_rule() {
    if (!cpg || !(call_page || shift_page) || clinic_layer) return 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *line = (const service_rec *)o;
        if (line->slru && slot_rule(line->slru, RT_STAFFING_LEVEL)) return 1;
    }
    return 0;
}
