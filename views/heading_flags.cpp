// The row headings' flags. See heading_flags.h.
#include "views/heading_flags.h"

#include "platform/rect.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/table_frame.h"

// Hands a row heading's record to the installed hook one pixel inside the cell's corner, or draws
// nothing while printing, exporting or unhooked.
int (*heading_flags_hook)(const obj_rec *row, int x, int y, int whos_on);

int draw_heading_flags(const obj_rec *row, const rect_rec *cell) {
    if (!row || !cell || !heading_flags_hook || printing || export_mode) return 0;
    return heading_flags_hook(row, cell->left + 1, cell->top + 1, sw_whos_on);
}
