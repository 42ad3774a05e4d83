// The sizes of the cell painters. See cell_sizes.h.
//
// They are the page layout's: the scaled small sizes, the grid font and
// line height it computed for the pass.
#include "views/cell_sizes.h"

#include "views/page_layout.h"

int cell_px(int n) {
    if (n < 0) n = 0;
    if (n > 29) n = 29;
    return scaled_px[n];
}

int cell_font_px() {
    return font_px;
}

int cell_line_px() {
    return line_px;
}

float cell_scale() {
    return draw_scale;
}
