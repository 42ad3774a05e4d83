// Small drawn buttons of many boxes. See icon_button.h.
//
// Every glyph is drawn from the drawing primitives at the button's size,
// inside a saved drawing state with the button's rectangle as the clip, so
// that a box's repaint leaves nothing behind for the next painter.
#include "views/icon_button.h"

#include <cstdio>
#include <cstring>

#include "model/records.h"
#include "model/times.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "views/draw.h"
#include "views/icons.h"
#include "views/split_paint.h"

// Paints small owner-drawn buttons and the worker list's rows, choosing the drawing by control id.
// draw_icon_button takes a draw request, prepares the target and clip, and hands the rectangle and
// state bits to paint_icon_button. That routine sends day buttons and list rows to painters of
// their own, and gives other ids a common face and frame before the glyph. Day buttons take their
// content from icon_pattern, icon_cursor_pos and icon_first_col, and the dot buttons from
// icon_dots_on, so these must be set before a repaint. paint_icon_button sets no clip itself; a
// direct caller has to supply one.
const unsigned char slot_fill_color[SLOT_CODES] = {0,  1,  14, 12, 10, 13, 6,  11, 8,
                                                   25, 15, 2,  4,  7,  9,  37, 40, 24};
// Runs parallel to slot_fill_color: a row's mark is drawn over the same row's fill, so change the
// two tables together. It colours the cross, the cursor frame and the corner triangle.
const unsigned char slot_mark_color[SLOT_CODES] = {15, 0, 15, 0, 15, 15, 0,  15, 0,
                                                   15, 0, 0,  0, 15, 15, 15, 0,  7};

// Read afresh at each paint, so it must stay valid as long as a day button may repaint. Null is
// allowed and gives plain buttons of row 0.
const pattern_rec *icon_pattern;
// Day positions run from 0 to 62 (ids 100 to 162), so 255 matches no button and no cursor frame
// appears.
int icon_cursor_pos = 255;
int icon_first_col;
// Entry 0 belongs to id 1499 (2 x 2 dots), entry 1 to id 1501 (3 x 3).
unsigned char icon_dots_on[2];

enum {
    C_WHITE = 0,
    C_FACE = 16, // a light grey button face
    C_GREY = 7,
    C_RED = 12,
    C_BLACK = 15,
    C_HOLIDAY = 25,
    C_ARROW = 6,
    C_LIGHT = 21, // the face of a button whose setting is on
    MARK_COLORS = 4,
};

// The marker's four quarter colours.
static const unsigned char marker_colors[MARK_COLORS] = {12, 10, 14, 9};

void draw_pattern_mark(const rect_rec *r) {
    // Both midpoints truncate, and neighbouring quarters share them, so no gap opens in an
    // odd-sized square. Frame and line come last because the fills would cover them.
    int mx = (r->left + r->right) / 2, my = (r->top + r->bottom) / 2;
    fill_rect(r->left, r->top, mx, my, marker_colors[0]);
    fill_rect(mx, r->top, r->right, my, marker_colors[1]);
    fill_rect(r->left, my, mx, r->bottom, marker_colors[2]);
    fill_rect(mx, my, r->right, r->bottom, marker_colors[3]);
    draw_rect_outline(r->left, r->top, r->right, r->bottom, C_BLACK);
    draw_line(r->left, my, r->right, my, C_BLACK);
}

// The colour row of a slot code (marked codes use their worker's).
static int slot_row(int code) {
    // Marked codes fold onto rows 1 to 17: 18 becomes 1 and 34 becomes 17.
    if (code >= SLOT_MARKED_FIRST && code <= SLOT_MARKED_LAST) code -= SLOT_UNSTAFFED;
    // A code outside the table falls back to row 0, so the result can index both colour tables
    // without a further check.
    return code >= 0 && code < SLOT_CODES ? code : 0;
}

// One day button of the patterns box.
static void paint_day_button(int pos, const rect_rec *r) {
    const pattern_rec *p = icon_pattern;
    // A button past the pattern's end, or one painted with no pattern, counts as code 0.
    int code = p && pos < p->length ? p->slots[pos] : 0;
    int row = slot_row(code);
    fill_rect(r->left, r->top, r->right, r->bottom, slot_fill_color[row]);
    int w = r->right - r->left, h = r->bottom - r->top;
    // The inset is a fifth of the width but at least 2: a width of 20 gives 4, a width of 8 gives
    // 2 instead of 1.
    int in = w / 5 > 2 ? w / 5 : 2;
    // Just the bare code 17 gets this diagonal. Code 34 shares its colour row but takes the marked
    // branch below.
    if (code == SLOT_UNSTAFFED) draw_line(r->left + in, r->bottom - in, r->right - in, r->top + in, C_GREY);
    if (code >= SLOT_MARKED_FIRST && code <= SLOT_MARKED_LAST) {
        int mark = slot_mark_color[row];
        draw_rect_outline(r->left + in, r->top + in, r->right - in, r->bottom - in, mark);
        // The second pass repeats both diagonals one unit to the right, which thickens the cross.
        for (int t = 0; t < 2; t++) {
            draw_line(r->left + in + t, r->top + in, r->right - in + t, r->bottom - in, mark);
            draw_line(r->left + in + t, r->bottom - in, r->right - in + t, r->top + in, mark);
        }
    }
    // Grid lines: a right edge after the week's last column and after the
    // last button, the bottom edge for the last row.
    draw_line(r->left, r->top, r->right, r->top, C_BLACK);
    draw_line(r->left, r->top, r->left, r->bottom, C_BLACK);
    int last = p ? p->length - 1 : 0;
    // With icon_first_col 2, position 4 lands in column 6 and closes its week. Other buttons leave
    // their right edge to the next button's left line.
    if ((icon_first_col + pos) % 7 == 6 || pos == last)
        draw_line(r->right - 1, r->top, r->right - 1, r->bottom, C_BLACK);
    // True where no button lies beneath. For a length of 10, last is 9, so positions 3 to 9 get a
    // bottom edge.
    if (p && pos + 7 > last) draw_line(r->left, r->bottom - 1, r->right, r->bottom - 1, C_BLACK);
    // The cursor shows as two nested frames just inside the grid lines, and is left out while the
    // pattern's bpcd is set.
    if (p && pos == icon_cursor_pos && !p->bpcd) {
        int mark = slot_mark_color[row];
        draw_rect_outline(r->left + 1, r->top + 1, r->right - 2, r->bottom - 2, mark);
        draw_rect_outline(r->left + 2, r->top + 2, r->right - 3, r->bottom - 3, mark);
    }
    // The test against PATTERN_MAX_LEN bounds the index into rule_slots; the pattern's own length
    // is not consulted here.
    if (p && pos < PATTERN_MAX_LEN && p->rule_slots[pos]) {
        // A triangle in the top right corner, a third of the width along the top and a third of
        // the height down the side. The polygon call is told to use three points, so the fourth
        // element plays no part.
        plat_point tri[4] = {
            {r->right - 1 - w / 3, r->top}, {r->right - 1, r->top}, {r->right - 1, r->top + h / 3}};
        draw_polygon(tri, 3, slot_mark_color[row], 1);
    }
}

// The worker list's item: a swatch and its name.
static void paint_worker_item(int item, const rect_rec *r, unsigned state) {
    fill_rect(r->left, r->top, r->right, r->bottom, (state & STATE_SELECTED) ? 11 : C_WHITE);
    // List items count from 0 and worker codes from 1, so item 0 is worker 1 and item 16 is code
    // 17, the unstaffed entry.
    int code = item + 1;
    int row = slot_row(code);
    // The swatch is a square as high as the row less 2 above and 2 below. The text starts 6 to the
    // right of it.
    int s = r->bottom - r->top - 4;
    fill_rect(r->left + 2, r->top + 2, r->left + 2 + s, r->top + 2 + s, slot_fill_color[row]);
    draw_rect_outline(r->left + 2, r->top + 2, r->left + 2 + s, r->top + 2 + s, C_BLACK);
    char text[24];
    if (code == SLOT_UNSTAFFED)
        snprintf(text, sizeof text, "Unstaffed");
    else
        snprintf(text, sizeof text, "Worker %d", code);
    set_text_colors(C_BLACK, -2);
    draw_text(text, r->left + s + 8, r->bottom - 4, (int)strlen(text));
}

// An eight-pointed star of four lines.
static void paint_star(const rect_rec *r, int code) {
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    // The factor 7/10 approximates 1/√2, so the diagonal arms reach about as far as the straight
    // ones: a = 10 gives b = 7, a tip distance of about 9.9.
    int a = (r->right - r->left) / 3, b = a * 7 / 10;
    draw_line(cx - a, cy, cx + a + 1, cy, code);
    draw_line(cx, cy - a, cx, cy + a + 1, code);
    draw_line(cx - b, cy - b, cx + b + 1, cy + b + 1, code);
    draw_line(cx - b, cy + b, cx + b + 1, cy - b - 1, code);
}

// A cross in the button's middle square, so that a button its layout
// widened keeps a square cross.
static void paint_cross(const rect_rec *r, int code, int thick) {
    int w = r->right - r->left, h = r->bottom - r->top;
    // The inset comes from the shorter side, and dx or dy takes up half the excess of the longer
    // one. At 40 x 20, in is 5 and dx is 10, so the cross spans 15 to 25 across and 5 to 15 down.
    int in = (w < h ? w : h) / 4;
    int dx = w > h ? (w - h) / 2 : 0, dy = h > w ? (h - w) / 2 : 0;
    for (int t = 0; t < thick; t++) {
        draw_line(r->left + dx + in + t, r->top + dy + in, r->right - dx - in + t, r->bottom - dy - in, code);
        draw_line(r->left + dx + in + t, r->bottom - dy - in, r->right - dx - in + t, r->top + dy + in, code);
    }
}

// Two arrowheads side by side in the button's middle square, up then down
// (the lists' reload and sort buttons).
static void paint_paired_arrows(const rect_rec *r, int code) {
    int w = r->right - r->left, h = r->bottom - r->top;
    int side = w < h ? w : h;
    int cx = (r->left + r->right) / 2, cy = (r->top + r->bottom) / 2;
    // Each arrow is 2a wide and centred a + 1 from the middle, which leaves a gap of 2. A side of
    // 18 gives a = 3; the minimum of 1 keeps tiny arrows from collapsing.
    int a = side / 6 > 1 ? side / 6 : 1;
    for (int k = 0; k < 2; k++) {
        int x = cx + (k ? a + 1 : -a - 1), tip = k ? cy + a : cy - a, base = k ? cy - a / 2 : cy + a / 2;
        plat_point p[3] = {{x - a, base}, {x + a, base}, {x, tip}};
        draw_polygon(p, 3, code, 1);
    }
}

static void paint_dots(const rect_rec *r, int n, int on) {
    fill_rect(r->left, r->top, r->right, r->bottom, on ? C_LIGHT : C_FACE);
    int w = r->right - r->left, h = r->bottom - r->top;
    for (int i = 0; i < n; i++)
        for (int j = 0; j < n; j++) {
            // Dots sit at equal fractions of the rectangle: for n = 2 and a width of 30 they fall
            // at 10 and 20. Multiplying before dividing keeps the truncation small.
            int x = r->left + w * (i + 1) / (n + 1), y = r->top + h * (j + 1) / (n + 1);
            fill_rect(x - 1, y - 1, x + 1, y + 1, C_BLACK);
        }
}

int paint_icon_button(int id, const rect_rec *r, unsigned state, int item) {
    int pressed = (state & STATE_SELECTED) != 0;
    int disabled = (state & (STATE_DISABLED | STATE_GRAYED)) != 0;
    rect_rec b = *r;
    // A pressed glyph moves one unit right and down. Day buttons and list rows are excluded and
    // are painted from r, so they never shift.
    if (pressed && id != ICON_WORKER_COMBO && (id < ICON_DAY_FIRST || id > ICON_DAY_LAST)) {
        b.left++;
        b.top++;
        b.right++;
        b.bottom++;
    }
    if (id >= ICON_DAY_FIRST && id <= ICON_DAY_LAST) {
        paint_day_button(id - ICON_DAY_FIRST, r);
        return 1;
    }
    if (id == ICON_WORKER_COMBO) {
        paint_worker_item(item, r, state);
        return 1;
    }
    // Face and frame use the unshifted r, so pressing moves the glyph within a fixed frame. They
    // are painted before the id is looked up, so an id without a case still gets them although 0
    // is returned.
    fill_rect(r->left, r->top, r->right, r->bottom, C_FACE);
    draw_rect_outline(r->left, r->top, r->right - 1, r->bottom - 1, disabled ? C_GREY : C_BLACK);
    switch (id) {
    case ICON_PLUS:
    case 1500:
        paint_star(&b, disabled ? C_GREY : C_BLACK);
        return 1;
    case ICON_MINUS: {
        int cy = (b.top + b.bottom) / 2, in = (b.right - b.left) / 4;
        fill_rect(b.left + in, cy - 1, b.right - in, cy + 1, disabled ? C_GREY : C_RED);
        return 1;
    }
    case ICON_CROSS:
    case 1319:
    case 1323:
    case 1449:
    case 1458:
        paint_cross(&b, id == 1458 && disabled ? C_GREY : disabled ? C_GREY : C_RED, 2);
        // This id adds a left-pointing arrow on top of the cross, so it must follow paint_cross.
        if (id == 1319) {
            int cy = (b.top + b.bottom) / 2;
            draw_line(b.left + 2, cy, b.left + (b.right - b.left) / 3, cy, C_BLACK);
            draw_arrow_head(&b, ARROW_HEAD_LEFT, C_BLACK);
        }
        return 1;
    case 1324:
    case 1325:
    case 1328: {
        // C_FACE is a placeholder that both drawing calls turn into black. Grey replaces it first
        // when the button is disabled.
        int code = id == 1324 ? C_FACE : id == 1325 ? C_ARROW : C_BLACK;
        if (disabled) code = C_GREY;
        draw_arrow_head(&b, ARROW_HEAD_DOWN, code == C_FACE ? C_BLACK : code);
        int y = b.bottom - (b.bottom - b.top) / 4;
        draw_line(b.left + 3, y, b.right - 3, y, code == C_FACE ? C_BLACK : code);
        return 1;
    }
    case 1312:
    case 1444: {
        // The frame's far edges lie at right - 1 and bottom - 1, so taking 4 off there and adding
        // 3 at the near edges leaves the marker 3 from the frame on each side.
        rect_rec m = {b.left + 3, b.top + 3, b.right - 4, b.bottom - 4};
        draw_pattern_mark(&m);
        return 1;
    }
    case 1313:
    case 1314:
        draw_arrow_head(&b, id == 1314 ? ARROW_HEAD_DOWN : ARROW_HEAD_UP, disabled ? C_GREY : C_BLACK);
        return 1;
    case 1326:
    case 1329:
    case 1502: {
        rect_rec m = {b.left + 2, b.top + 2, b.right - 3, b.bottom - 3};
        draw_clock(40, &m, disabled ? C_GREY : C_BLACK, nullptr);
        return 1;
    }
    case 1456: {
        rect_rec m = {b.left + 2, b.top + 2, b.right - 3, b.bottom - 3};
        draw_split_marker(&m, C_BLACK, !disabled);
        return 1;
    }
    case 1499:
    case 1501:
        paint_dots(&b, id == 1499 ? 2 : 3, icon_dots_on[id == 1501]);
        return 1;
    case 1320:
    case 1321:
    case 1327:
    case 1498:
        paint_star(&b, disabled ? C_GREY : C_BLACK);
        return 1;
    case 1572:
    case 1573:
        paint_paired_arrows(&b, disabled ? C_GREY : C_BLACK);
        return 1;
    }
    return 0;
}

int draw_icon_button(int id, const draw_item_rec *di) {
    // A change of focus alone repaints nothing; the result 0 then means that nothing was drawn,
    // not that the id is unknown.
    if (!di || di->action == DRAW_FOCUS) return 0;
    int item = (int)di->item_id;
    // Without a canvas the button goes to the current drawing target. repaint_on is forced to 1
    // and the clip set to the item's rectangle for the paint, and both are put back before
    // returning, so keep any new exit behind the restores.
    if (!di->canvas) {
        uint8_t saved_on = repaint_on;
        repaint_on = 1;
        rect_rec saved;
        get_clip_rect(&saved);
        set_clip_r(&di->rect);
        int done = paint_icon_button(id, &di->rect, di->state, item);
        set_clip_r(&saved);
        repaint_on = saved_on;
        return done;
    }
    item_draw_rec d;
    // When the start fails, nothing is painted and end_item_draw is not called. After a successful
    // start it has to be called, even if the id turns out to be unknown.
    if (!begin_item_draw(di, &d)) return 0;
    int done = paint_icon_button(id, &di->rect, di->state, item);
    end_item_draw(&d);
    return done;
}
