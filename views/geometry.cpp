// Geometry of the main view's grid. The page painters that measure the
// real layout (texts, tallies, calendar weeks) are not built yet: every
// column after the heading column has the slot's column width and every
// row the slot's row height.
#include "views/geometry.h"

#include <cstdio>

#include "model/cells.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "shell/view_layout.h"
#include "views/redraw.h"

char view_title_text[160];
int shown_col_count, shown_row_count;

enum { DEFAULT_COL_WIDTH = 80, DEFAULT_ROW_HEIGHT = 24 };

static int slot() {
    return view_slot < VIEW_SLOTS ? view_slot : 0;
}

// A slot's size field of the current page, or the default when unset.
static int slot_size(const int32_t *field, int fallback) {
    int v = cpg ? field[slot()] : 0;
    return v > 0 ? v : fallback;
}

static int col_width() {
    return slot_size(cpg ? cpg->col_width : nullptr, DEFAULT_COL_WIDTH);
}

static int name_width() {
    return slot_size(cpg ? cpg->name_width : nullptr, DEFAULT_COL_WIDTH);
}

static int row_height() {
    return slot_size(cpg ? cpg->row_height : nullptr, DEFAULT_ROW_HEIGHT);
}

static int head_height() {
    return slot_size(cpg ? cpg->head_height : nullptr, DEFAULT_ROW_HEIGHT);
}

int cell_rect(int col, int row, rect_rec *out) {
    if (!out) return 0;
    *out = {0, 0, -1, -1};
    if (!cpg || col < 0 || row < 0) return 0;
    int x = page_area.left, y = page_area.top;
    int w = col == 0 ? name_width() : col_width();
    int h = row == 0 ? head_height() : row_height();
    if (col > 0) x += name_width() + (col - 1 - cpg->scrlx) * col_width();
    if (row > 0) y += head_height() + (row - 1 - cpg->scrly) * row_height();
    *out = {x, y, x + w - 1, y + h - 1};
    if (col > 0 && col <= cpg->scrlx) return 0;
    if (row > 0 && row <= cpg->scrly) return 0;
    return x <= page_area.right && y <= page_area.bottom;
}

int count_visible_columns() {
    int w = page_area.right - page_area.left + 1 - name_width();
    return shown_col_count = w > 0 ? w / col_width() : 0;
}

int count_visible_rows() {
    int h = page_area.bottom - page_area.top + 1 - head_height();
    return shown_row_count = h > 0 ? h / row_height() : 0;
}

const char *view_title() {
    view_title_text[0] = 0;
    if (!cpg) return view_title_text;
    snprintf(view_title_text, sizeof view_title_text, "%s  %s", cpg->name,
             date_range_text(cpg->jd, cpg->ndays, nullptr));
    return view_title_text;
}
