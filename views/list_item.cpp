// The owner-drawn list item painter.
//
// The item's canvas becomes the drawing target for the call; every colour
// is a colour code of the drawing layer. Columns come from tabs in the
// text: pending widths in percent when the caller set them, else each
// column as wide as its widest text over all entries of the list.
#include "views/list_item.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/objects.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "rules/list_item.h"
#include "views/draw.h"
#include "views/glyphs.h"

enum { TEXT_CHOSEN = 33, TEXT_PLAIN = 30, BACK_PLAIN = 32, BACK_CHOSEN = 26, BACK_SELECTED = 36 };
enum { OUTLINE = 12, CHECK_MARK = 15 };

// Splits a text at its tabs into column texts (pointer and length).
static void split_columns(const char *text, std::vector<std::pair<const char *, int>> &cols) {
    cols.clear();
    const char *p = text ? text : "";
    for (;;) {
        const char *t = strchr(p, '\t');
        cols.push_back({p, t ? (int)(t - p) : (int)strlen(p)});
        if (!t) break;
        p = t + 1;
    }
}

// A column's own colour ("<#" and a code at its start): strips it and
// returns the code, -1 for none.
static int column_colour(const char *&p, int &n) {
    if (n < 3 || p[0] != '<' || p[1] != '#') return -1;
    int i = 2, code = 0;
    while (i < n && p[i] >= '0' && p[i] <= '9') code = code * 10 + (p[i++] - '0');
    if (i == 2) return -1;
    p += i;
    n -= i;
    return code;
}

// Each column's width from the widest text of that column over the list's entries.
static void measured_widths(const draw_item_rec *item, int flags, std::vector<int> &widths) {
    std::vector<std::pair<const char *, int>> cols;
    int n = item->control ? list_count(item->control) : 0;
    for (int i = 0; i < n; i++) {
        int len = list_get_text(item->control, i, nullptr, 0);
        if (len <= 0) continue;
        std::vector<char> buf((size_t)len + 1);
        list_get_text(item->control, i, buf.data(), len + 1);
        split_columns(buf.data(), cols);
        for (size_t c = 0; c < cols.size(); c++) {
            const char *p = cols[c].first;
            int m = cols[c].second;
            column_colour(p, m);
            int w = text_width(p, m);
            if (widths.size() <= c) widths.resize(c + 1, 0);
            if (w > widths[c]) widths[c] = w;
        }
    }
    if (!(flags & LI_NOROUND))
        for (int &w : widths) w = (w + 19) / 20 * 20;
}

// The marker glyph a record is drawn with on the page: a rotation's
// cross-cover colour slot. Records without one have no glyph.
static int record_glyph(const obj_rec *record, uint8_t *code) {
    if (!record || find_obj(OBJ_SERVICE, record->id) != record) return 0;
    *code = ((const service_rec *)record)->xccu;
    return *code != 0;
}

static void draw_check_mark(int x, int cy) {
    draw_line(x + 1, cy, x + 3, cy + 3, CHECK_MARK);
    draw_line(x + 3, cy + 3, x + 8, cy - 3, CHECK_MARK);
    draw_line(x + 1, cy + 1, x + 3, cy + 4, CHECK_MARK);
    draw_line(x + 3, cy + 4, x + 8, cy - 2, CHECK_MARK);
}

int paint_list_item(const draw_item_rec *item, const char *text, int chosen, int colour, int background,
                    int flags, const obj_rec *record) {
    int result = 0;
    if (!item || !item->canvas) return 0;
    if (!(item->action & DRAW_ENTIRE) && !background) {
        list_col_count = 0;
        return 0;
    }
    dc_rec *dc = dc_get_window(item->canvas);
    if (!dc) return 0;
    rect_rec r = {item->rect.left, item->rect.top, item->rect.right - 1, item->rect.bottom - 1};
    draw_state_rec st;
    save_window_draw_state(dc, &r, &st);
    // The layer's shapes are clipped to the logical clip: the item's own
    // rectangle while it is drawn (restored with the state).
    set_clip_r(&r);
    int text_code = colour >= 0 ? colour : chosen ? TEXT_CHOSEN : TEXT_PLAIN;
    int selected = (item->state & STATE_SELECTED) != 0, focused = (item->state & STATE_FOCUS) != 0;

    // Background.
    if (background) {
        int back = BACK_PLAIN;
        int8_t fade_was = fade_percent;
        if (list_item_override >= 0) {
            back = list_item_override;
            fade_percent = (int8_t)list_item_override_fade;
        } else if (chosen && !(flags & LI_DOT)) {
            back = BACK_CHOSEN;
        }
        fill_rect(r.left + ((flags & LI_INSET) ? 4 : 0), r.top, r.right, r.bottom, back);
        fade_percent = fade_was;
        if (background == LI_MODE_FILL_SELECTED) {
            if (selected) fill_rect(r.left, r.top, r.right, r.bottom, BACK_SELECTED);
        } else if (background != LI_MODE_PLAIN) {
            if (focused || (background == LI_MODE_OUTLINE_SELECTED && selected))
                draw_rect_outline(r.left, r.top, r.right, r.bottom, OUTLINE);
        }
    } else if (chosen && (flags & LI_FILL)) {
        fill_rect(r.left, r.top, r.right, r.bottom, BACK_CHOSEN);
    }

    int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    int x = r.left + 2;
    int cy = r.top + height / 2;
    if (chosen && (flags & LI_CHECK)) {
        draw_check_mark(r.left + 1, cy);
        x = r.left + 12;
    }
    uint8_t glyph;
    if (record_glyph(record, &glyph)) x = draw_glyph_row(x, cy, &glyph, 1) + 2;
    if ((flags & LI_ID_MARKS) && list_item_id_marks && text && strchr(text, '\t') &&
        list_item_id_marks(strchr(text, '\t') + 1, r.left + 10, &r) >= 0)
        x = r.left + 24; // the markers keep the item's left
    if (flags & LI_DOT) {
        fill_circle(x + 3, cy, 3, text_code);
        x += 10;
    }
    // Text is placed at its baseline, the text's height centred in the item.
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    int th = line_height();
    int baseline = r.top + (height - th) / 2 + th * 4 / 5;

    std::vector<std::pair<const char *, int>> cols;
    split_columns(text, cols);
    set_bk_transparent(1);
    if (cols.size() == 1) {
        const char *p = cols[0].first;
        int n = cols[0].second;
        int own = column_colour(p, n);
        set_text_colors(own >= 0 ? own : text_code, -2);
        draw_text(p, x, baseline, n);
        int used = x - r.left + text_width(p, n);
        result = width > 0 ? used * 100 / width : 0;
    } else {
        std::vector<int> widths;
        if (list_col_count > 0) {
            int w_width = text_width("W", 1);
            for (int i = 0; i < list_col_count && i < 10; i++) {
                int pc = list_col_widths[i];
                widths.push_back(pc < 0 ? -pc * width / 100 + w_width : pc * width / 100);
            }
        } else {
            measured_widths(item, flags, widths);
        }
        int cx = x;
        for (size_t c = 0; c < cols.size(); c++) {
            const char *p = cols[c].first;
            int n = cols[c].second;
            int own = column_colour(p, n);
            set_text_colors(own >= 0 ? own : text_code, -2);
            draw_text(p, cx, baseline, n);
            cx += c < widths.size() ? widths[c] : text_width(p, n) + 8;
        }
    }
    list_col_count = 0;
    draw_end_dc(item->canvas, &st);
    dc_release_window(dc);
    return result;
}
