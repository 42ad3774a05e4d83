// The View > Block width commands. See col_unit_cmd.h.
#include "tally/col_unit_cmd.h"

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "tally/compute.h"
#include "model/change_hooks.h"

int column_unit_command(int type) {
    if (!cpg || type < 0 || type > 4) return 0;
    int unit = type;
    if (!acad_sched && !block_page) {
        // Call and shift pages: only the weekly summary switches.
        if (type != 1) return 0;
        unit = cpg->col_unit == 7 ? 0 : 7;
    } else if (!block_page) {
        return 0;
    } else {
        unit = recut_blocks(type);
        if (unit < 0 || unit > 4) unit = type;
    }
    if (unit == cpg->col_unit) return 0;
    compute_tallies(unit);
    full_redraw();
    refresh_all_views();
    return 1;
}
