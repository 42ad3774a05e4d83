// The sizes of the cell painters. See cell_sizes.h.
//
// not built yet: the page layout's own scaled sizes. Until it keeps them these follow the
// schedule's font (16 pixels when it has none) at the screen's scale of 1.
#include "views/cell_sizes.h"

#include "schedfile/header.h"
#include "views/draw.h"

int cell_px(int n) {
    if (n < 0) n = 0;
    if (n > 29) n = 29;
    return (int)(n * cell_scale());
}

int cell_font_px() {
    int px = sch_hdr.font_px > 0 ? sch_hdr.font_px : 16;
    return (int)(px * cell_scale());
}

int cell_line_px() {
    return cell_font_px() + cell_px(2);
}

float cell_scale() {
    return 1.0f;
}
