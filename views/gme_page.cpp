// The GME page's cells and headings. The page is painted as every table
// is (grid lines, the cursor cell's background, the rows' pass); only its
// texts differ: a cell shows its row's field, a heading its field's name.
#include "views/gme_page.h"

#include <cstring>

#include "model/gme_fields.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/grid_lines.h"
#include "views/repaint.h"
#include "views/table_frame.h"

enum { GME_ROWS_SERVICES = 1 };

void gme_page_fields(const page_rec *page) {
    if (!page || page->kind_field != PAGE_GME || gme_kind) return;
    ttsetup(page->kind_bytes[0] == GME_ROWS_SERVICES ? GME_ROTATION : GME_PERSON);
}

// Draws a text at the pass's text point, or hands it to the export.
static void put_text(int c, int r, const char *text) {
    if (export_mode) {
        export_cell(c, r, text, 15);
        return;
    }
    set_text_colors(15, -2);
    draw_text(text, text_x, text_y, (int)strlen(text));
}

int paint_gme_cell(int c, int r, int inside) {
    if (!row_rec || !(inside || export_mode)) return 0;
    char text[100];
    gme_field_get(row_rec, c, text, sizeof text);
    put_text(c, r, text);
    return 0;
}

int paint_gme_heading(int c) {
    put_text(c, 0, gme_column_name(c));
    return 0;
}

int paint_gme_page(page_rec *page) {
    if (!page) return 0;
    count_page_rows();
    draw_grid_lines();
    if (!printing) draw_cell_background(cursor_col, cursor_row, 14);
    render_page(type_colors);
    return 0;
}
