// The view span of the current page. See view_span.h.
//
// Not built yet: the view span (the days the view shows, at least 15,
// kept per view slot and handed to the InfoBox) is not stored; the page's
// own day range stands as it is and is only repainted.
#include "panels/view_span.h"

#include "model/records.h"
#include "model/view_flags.h"
#include "views/redraw.h"

int set_view_span(int flags) {
    if (!cpg) return 0;
    if (!(flags & VS_NO_REPAINT)) full_redraw();
    return 0;
}
