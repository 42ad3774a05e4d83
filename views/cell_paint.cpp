// The painting of one body cell. Not built yet: the frame lays the cell
// out and hands it here, and nothing of its contents is drawn or
// exported, so the grid shows its lines, headings and row names only.
#include "views/cell_paint.h"

int paint_cell(int, int, int) {
    return 0;
}
