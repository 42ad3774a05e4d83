// The availability calendar's repaint. See avail_view.h.
#include "rules/avail_view.h"

#include "model/view_flags.h"
#include "model/calendar.h"
#include "model/change_hooks.h"

int refresh_avail_view(int flag) {
    (void)flag; // the painter keeps no per-cell caches between paints
    if (acad_sched || !cpg || !calendar_view || person_view || !call_page) return 0;
    redraw_client();
    return 1;
}
