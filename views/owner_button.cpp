// Owner-drawn buttons of the dialogs (see owner_button.h).
//
// One table says, per control id, how the button is framed, what fills it
// and which drawn icon sits beside (or instead of) its text; every button
// of every dialog is drawn by the same routine from that table.
#include "views/owner_button.h"

#include <cstring>

#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "views/clinic_label.h"
#include "views/draw.h"
#include "views/icons.h"
#include "views/page_layout.h"
#include "views/text_layout.h"

namespace {

// Draws dialog buttons whose look depends on their control id. A draw request enters at
// draw_owner_button, which fetches the caption, turns the state bits into pressed and disabled,
// and picks the drawing target. paint_owner_button then looks the id up in the table, paints the
// face, places caption and icon as one centred group, and hands the icon's box to draw_icon. The
// drawing relies on shared state (the clip, the repaint switch, the text style and the drawing
// scale), so code that changes the switch, style or scale puts it back afterwards.
enum style_code { RAISED, FRAMED, FILLED, ROUNDED, NONE };

// A new value needs a case in draw_icon as well as a table row. The switch there has no default,
// so an unhandled value draws nothing, yet the painter still reserves room for it because it tests
// only for IC_NONE.
enum icon_code {
    IC_NONE,
    IC_PAGES,
    IC_CALL,
    IC_CLINIC,
    IC_MOON,
    IC_SHIFT,
    IC_DOLLAR,
    IC_CLINIC_LABEL,
    IC_REQUEST_BAR,
    IC_POOL,
    IC_TARGET,
    IC_SPAN,
    IC_LEFT,
    IC_RIGHT,
    IC_SMALL_LEFT,
    IC_SMALL_RIGHT,
    IC_TALLY_RANGE,
    IC_CYCLE,
    IC_SORT,
    IC_CONTENT,
    IC_SCALES,
    IC_DOWN_TRIANGLE,
    IC_SAVE_WEB,
    IC_OPEN_WEB,
    IC_LOCK,
    IC_DROPDOWN,
    IC_BOX_RIGHT,
    IC_BOX_LEFT,
    IC_UPLOAD,
    IC_TUTORIALS,
};

struct button_rec {
    int id;
    style_code style;
    int fill; // colour code; -1 the system button face (31)
    icon_code icon;
};

// Rows are found by id, so their order does not matter, but an id must appear once because the
// search stops at the first match.
const button_rec buttons[] = {
    {702, RAISED, 36, IC_PAGES},        {703, RAISED, 36, IC_CALL},
    {707, RAISED, 37, IC_CALL},         {704, RAISED, 36, IC_CLINIC},
    {705, RAISED, 37, IC_MOON},         {708, RAISED, 37, IC_SHIFT},
    {709, RAISED, 36, IC_DOLLAR},       {1082, FRAMED, -1, IC_CLINIC_LABEL},
    {1083, FRAMED, -1, IC_REQUEST_BAR}, {1084, FILLED, -1, IC_POOL},
    {1155, FRAMED, -1, IC_TARGET},      {1156, FRAMED, -1, IC_SPAN},
    {1157, FRAMED, -1, IC_LEFT},        {1158, FRAMED, -1, IC_RIGHT},
    {1159, FRAMED, -1, IC_NONE},        {1160, FRAMED, -1, IC_NONE},
    {1171, FRAMED, -1, IC_TALLY_RANGE}, {1177, FRAMED, -1, IC_SMALL_LEFT},
    {1179, FRAMED, -1, IC_SMALL_LEFT},  {1178, FRAMED, -1, IC_SMALL_RIGHT},
    {1180, FRAMED, -1, IC_SMALL_RIGHT}, {1314, FRAMED, -1, IC_CYCLE},
    {1328, FRAMED, -1, IC_SORT},        {1333, FRAMED, -1, IC_CONTENT},
    {1340, FRAMED, -1, IC_SCALES},      {1347, NONE, -1, IC_DOWN_TRIANGLE},
    {1350, FRAMED, -1, IC_SAVE_WEB},    {1353, FRAMED, -1, IC_OPEN_WEB},
    {1354, FILLED, 14, IC_LOCK},        {1356, FILLED, -1, IC_NONE},
    {1357, FILLED, -1, IC_NONE},        {1395, ROUNDED, 39, IC_DROPDOWN},
    {1396, ROUNDED, 39, IC_DROPDOWN},   {1400, FILLED, -1, IC_BOX_RIGHT},
    {1401, FILLED, -1, IC_BOX_LEFT},    {1455, FRAMED, -1, IC_UPLOAD},
    {40096, RAISED, 37, IC_TUTORIALS},
};

// Never returns null: an id missing from the table gets a plain framed button without an icon, so
// the painter needs no check. The fallback is static because its address outlives the call.
const button_rec *button_of(int id) {
    static const button_rec other = {0, FRAMED, -1, IC_NONE};
    for (const button_rec &b : buttons)
        if (b.id == id) return &b;
    return &other;
}

// The icon in its box.
void draw_icon(icon_code icon, const rect_rec &r, int back, int open_lock) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, h = r.bottom - r.top;
    switch (icon) {
    case IC_NONE:
        break;
    case IC_PAGES:
        draw_pages_icon(&r, 15);
        break;
    case IC_CALL:
        draw_call_icon(&r, back, 0);
        break;
    case IC_CLINIC:
        draw_clinic_icon(r.left, r.top + 2, 0);
        break;
    case IC_MOON:
        draw_moon_icon(&r, back);
        break;
    case IC_SHIFT:
        draw_shift_icon(&r, 15);
        break;
    case IC_DOLLAR: {
        set_text_colors(15, -2);
        text_style_set(1);
        draw_text("$", cx - 3, r.bottom - 2, 1);
        text_style_set(0);
        break;
    }
    case IC_CLINIC_LABEL: {
        // The label is drawn at a scale one step larger. draw_scale is shared with the page
        // painters, so it must be restored before leaving.
        float saved = draw_scale;
        draw_scale = saved + 1;
        draw_clinic_label(nullptr, 0, r.right, cy - 2, 1, 1, 1, nullptr);
        draw_scale = saved;
        break;
    }
    case IC_REQUEST_BAR:
        fill_rect(r.left + 1, cy - 1, r.right - 1, cy + 1, 12);
        break;
    case IC_POOL: {
        // Two shifts changing hands: an arrow out above, one back below.
        int half = h / 5 > 2 ? h / 5 : 2, len = h > 8 ? h : 8;
        // With h = 11, half is 2 and len is 11, so the pair runs from cx - 7 to cx + 7, a little
        // wider than the icon's box. Each line stops half short of its arrow's x.
        int left = cx - len / 2 - half, right = cx + len / 2 + half;
        draw_line(left, cy - half, right - half, cy - half, 15);
        draw_arrow_right(right, cy - half, half + 1, half, 15);
        draw_line(left + half, cy + half, right, cy + half, 15);
        draw_arrow_left(left, cy + half, half + 1, half, 15);
        break;
    }
    case IC_TARGET:
        draw_target_icon(&r);
        break;
    case IC_SPAN:
        draw_span_arrows(&r, 1, 0, 1, 0);
        break;
    case IC_LEFT:
        draw_left_arrow_icon(&r, 1, 0);
        break;
    case IC_RIGHT:
        draw_right_arrow_icon(&r, 1, 0);
        break;
    case IC_SMALL_LEFT:
        draw_arrow_left(r.left + 2, cy, h / 2, h / 3, 15);
        break;
    case IC_SMALL_RIGHT:
        draw_arrow_right(r.right - 2, cy, h / 2, h / 3, 15);
        break;
    case IC_TALLY_RANGE:
        draw_tally_range_icon(&r, 1, 15);
        break;
    case IC_CYCLE: {
        // The cycle gets a box grown by h / 2 on each side: an 11-pixel box becomes 21 pixels wide
        // and high.
        rect_rec big = {r.left - h / 2, r.top - h / 2, r.right + h / 2, r.bottom + h / 2};
        draw_cycle_icon(&big, 1, 15);
        break;
    }
    case IC_SORT:
        draw_sort_glyph(&r, 15);
        break;
    case IC_CONTENT:
        draw_content_icon(&r, 0, 16, 0);
        break;
    case IC_SCALES:
        draw_scales_icon(&r, 15);
        break;
    case IC_DOWN_TRIANGLE:
        draw_arrow_down(cx - 2, r.bottom - 1, h / 3, h / 2, 1);
        break;
    case IC_SAVE_WEB:
        draw_save_web_icon(&r, 15);
        break;
    case IC_OPEN_WEB:
        draw_open_web_icon(&r, 15);
        break;
    case IC_LOCK:
        draw_lock_icon(&r, 15, open_lock);
        break;
    case IC_DROPDOWN:
        draw_dropdown_arrow(&r, 15, r.left);
        break;
    case IC_BOX_RIGHT:
        draw_date_step_button(&r, 15, 1);
        break;
    case IC_BOX_LEFT:
        draw_date_step_button(&r, 15, 0);
        break;
    case IC_UPLOAD:
        draw_upload_icon(&r, 15, 1);
        break;
    case IC_TUTORIALS:
        draw_tutorial_icons(&r, back);
        break;
    }
}

} // namespace

int paint_owner_button(int id, const rect_rec *item, const char *text, int pressed, int disabled, int nopu) {
    const button_rec *b = button_of(id);
    // The item's right and bottom are excluded, while the drawing here works with the last pixel
    // inside: an item of 0, 0, 80, 24 becomes 0, 0, 79, 23.
    rect_rec r = {item->left, item->top, item->right - 1, item->bottom - 1};
    // Keeps long captions and icons larger than their box inside the button. The previous clip is
    // not put back here, so a caller drawing on a shared target must save it first.
    set_clip_r(&r);
    int fill = b->fill >= 0 ? b->fill : 31;
    if (id == 1354) fill = nopu ? 0 : 14;
    switch (b->style) {
    case RAISED:
        fill_rect_r(&r, fill);
        // Pressing swaps the two edge colours, which makes the raised face look sunken.
        draw_3d_frame(&r, pressed ? 7 : 0, pressed ? 0 : 7);
        break;
    case FRAMED: {
        draw_rect_outline_r(&r, 15);
        rect_rec in = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        draw_rect_outline_r(&in, 32);
        rect_rec body = {in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
        fill_rect_r(&body, fill);
        // The inner outline was already drawn in 32; a released button covers it with 7, so only a
        // pressed one shows 32.
        if (!pressed) draw_rect_outline_r(&in, 7);
        break;
    }
    case FILLED:
        fill_rect_r(&r, fill);
        break;
    case ROUNDED:
        fill_round_rect_r(&r, 39, 4);
        break;
    case NONE:
        break;
    }
    int shift = pressed ? (b->style == RAISED ? 2 : 1) : 0;
    int h = line_height() > 0 ? line_height() : 10;
    // The zeroed buffer and the size - 1 limit keep the text terminated even when strncpy cuts it
    // short.
    char shown[160] = "";
    if (id == 1155)
        strncpy(shown, "Workload targets...", sizeof shown - 1);
    else if (text)
        strncpy(shown, text, sizeof shown - 1);
    int n = (int)strlen(shown);
    int tw = n ? text_width(shown, n) : 0;
    int icon_w = b->icon == IC_NONE ? 0 : (r.bottom - r.top) / 2;
    // The gap counts only when there are both a caption and an icon. With r 79 wide and 23 high, a
    // 40-pixel caption and h = 13, the total is 40 + 5 + 11 = 56, so the caption starts at x = 11
    // and the icon at 56.
    int total = tw + (tw && icon_w ? (int)(0.4 * h) : 0) + icon_w;
    int x = (r.left + r.right - total) / 2 + shift;
    int base = (r.top + r.bottom) / 2 + h / 2 + shift;
    if (n) {
        // Disabled is tested first, so its grey also wins over the special colour of 1356 and
        // 1357.
        set_text_colors(disabled ? 7 : (id == 1356 || id == 1357) ? 12 : 15, -2);
        draw_text(shown, x, base, n);
    }
    if (b->icon != IC_NONE) {
        int il = n ? x + tw + (int)(0.4 * h) : x;
        // In very low buttons, where half the height is 4 pixels or less, the icon still gets an
        // 8-pixel box, larger than the width reserved for it.
        int size = icon_w > 4 ? icon_w : 8;
        if (b->icon == IC_TUTORIALS) il = r.left + 120;
        int top = (r.top + r.bottom - size) / 2 + shift;
        rect_rec ir = {il, top, il + size, top + size};
        // The arrow sits 4 pixels in from the right edge instead of beside the caption, and when
        // pressed it moves down but not sideways. Its width still counts in the total, so the
        // caption lies left of centre.
        if (b->icon == IC_DROPDOWN) ir = {r.right - size - 4, top, r.right - 4, top + size};
        draw_icon(b->icon, ir, fill, nopu == 0);
    }
    return 0;
}

int draw_owner_button(win_rec *dialog, int id, const draw_item_rec *di) {
    (void)dialog;
    // A focus change alone does not alter the button's look, so it is skipped; other actions
    // redraw the whole button.
    if (!di || di->action == DRAW_FOCUS) return 0;
    char text[151] = "";
    if (di->control) get_window_text(di->control, text, sizeof text);
    int pressed = (di->state & STATE_SELECTED) != 0;
    int disabled = (di->state & (STATE_DISABLED | STATE_GRAYED)) != 0;
    if (!di->canvas) {
        // No canvas: the button is drawn on the current target.
        uint8_t saved_on = repaint_on;
        // Painting is forced on for this one button; the switch and the clip are both restored so
        // the surrounding drawing continues as before.
        repaint_on = 1;
        rect_rec saved;
        get_clip_rect(&saved);
        paint_owner_button(id, &di->rect, text, pressed, disabled, owner_button_nopu);
        set_clip_r(&saved);
        repaint_on = saved_on;
        return 1;
    }
    item_draw_rec d;
    // When the item drawing cannot begin, nothing is painted and end_item_draw is not called.
    if (!begin_item_draw(di, &d)) return 0;
    paint_owner_button(id, &di->rect, text, pressed, disabled, owner_button_nopu);
    end_item_draw(&d);
    return 1;
}

// Starts at zero, so until it is set button 1354 shows the open lock. It is read at each draw, so
// a new value appears only when the button is next painted.
int owner_button_nopu;
