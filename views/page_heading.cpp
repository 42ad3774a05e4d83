// The page title band. See page_heading.h.
#include "views/page_heading.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/records.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/markup.h"
#include "views/page_layout.h"
#include "views/print_extent.h"
#include "views/repaint.h"
#include "views/text_layout.h"

int heading_sheet, heading_sheets;
unsigned char heading_no_stamp;

static int title_baseline = -1; // the baseline of the title drawn last, -1 none

const char *(*page_title_source)();

// The page's title: the preset's own title when the page has one, else the
// view's own title (the page and its dates).
static const char *page_title_text() {
    const char *own = page_title_source ? page_title_source() : nullptr;
    return own && *own ? own : view_title();
}

int draw_page_heading(int x) {
    if (!cpg) return 0;
    if (!printing && !settings.show_page_title) return 0;
    if (count_mode && level_slot_count > 0) return 0;
    if (!printing && title_baseline >= 0 && clip_rect.top > title_baseline + 2) return 0;
    const char *title = page_title_text();
    int size = printing ? (int)(font_px * 1.6) : font_px;
    text_style_set(0);
    int cell_h = font_select(size, 0);
    // The title goes through the formatted-text engine only when it holds
    // markup: plain text stays one run, so that a printed or copied
    // picture keeps it as one text.
    uint8_t markup = markup_on;
    markup_on = 0;
    for (int i = 0; title[i] && !markup_on; i++)
        if (markup_token(title, i, 0)) markup_on = 1;
    set_text_colors(15, -2);
    int w = text_width(title, str_len(title));
    // A call or shift page numbers its columns by day index: its first
    // column is the one after the day offset.
    int left = column_x(1 + col_day_offset), right = column_x(page_col_count + 1 + col_day_offset);
    if (calendar_view) {
        // A calendar centres its title over its weekday columns.
        left = cal_x0;
        right = cal_x0 + (cal_last_col + 1 - (cpg->scrlx > 0 ? cpg->scrlx : 0)) * cal_box_w;
    }
    int tx;
    if (page_col_count <= 1 && !calendar_view) {
        tx = left;
    } else {
        // Centred over the columns in sight: a page scrolled far holds
        // its first and last columns out of the window.
        if (!printing && left < client_rect.left) left = client_rect.left;
        if (!printing && (right > client_rect.right || right <= left)) right = client_rect.right;
        int mid = (left + right) / 2;
        int half_client = (client_rect.right - client_rect.left + 1) / 2;
        if (mid > half_client) mid = half_client;
        tx = mid - w / 2;
    }
    int y = hdr_h - (printing ? 2 * cell_h : hdr_lines * line_px);
    draw_text_at(title, tx, y);
    title_baseline = y;
    markup_on = markup;
    if (printing) {
        track_drawn_extent(tx, y - cell_h);
        track_drawn_extent(tx + w, y);
        if (!heading_no_stamp) {
            char stamp[80], line[140];
            date_stamp(stamp, sizeof stamp);
            if (heading_sheets > 1)
                snprintf(line, sizeof line, "%s%spg %d of %d", stamp, ", ", heading_sheet, heading_sheets);
            else
                snprintf(line, sizeof line, "%s", stamp);
            int sx = x < 150 ? 150 : x;
            if (sx > 1000) sx -= column_x(2) - column_x(1);
            font_select(small_px, 0);
            set_text_colors(7, -2);
            draw_text_at(line, sx, y - cell_h);
        }
    }
    font_select(font_px, 0);
    return 1;
}
