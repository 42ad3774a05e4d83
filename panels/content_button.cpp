// The icon buttons. See content_button.h.
//
// Every icon is drawn in item coordinates on the item's own drawing state,
// clipped to the item, from lines, boxes and dots: the shapes follow the
// table of ids below; their pixels are ours.
#include "panels/content_button.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/view_flags.h"
#include "panels/content_box.h"
#include "panels/content_presets.h"
#include "panels/passwords.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "views/draw.h"

// The n-th staff type (1 on), null when none.
static skill_rec *nth_type(int n) {
    // Counting starts at 1, so 1 gives the list head. A number past the end of skill_list, or
    // below 1, runs out of the loop and gives null, which preset_icon relies on when it asks for
    // type n + 8 of a short list.
    for (obj_rec *o = skill_list; o; o = o->next)
        if (--n == 0) return (skill_rec *)o;
    return nullptr;
}

// Tells which of two roles the eight preset ids play now. When this is true they stand for staff
// types: content_button_active then reports none of them active, and preset_icon picks their face
// itself.
static int type_buttons() {
    return !acad_sched && (person_view || (class_view && !tally_subsets));
}

// Works from the global state on each call and stores nothing, so a button shows a change only
// once it is painted again. An id without a case, such as the lock 1212, falls through to 0.
int content_button_active(int id) {
    int mode = content_mode;
    switch (id) {
    case 1139:
        // The range test must come before the read of all_views, since content_mode can lie
        // outside the array: CM_REMOVE_STAFF is -2.
        return cpg && !notify_mode && mode != CM_ALPHA && mode >= 0 && mode < VIEW_FLAGS &&
               cpg->all_views[mode];
    case 1140:
        return mode == CM_DIDACTIC;
    case 1141:
        // all_staff_rows lights this button in whatever mode, and the tallies case below tests it
        // the other way round, so the two are never active together.
        return mode == CM_TABLE || mode == CM_CALENDAR || mode == CM_STAFFING || all_staff_rows;
    case 1142:
        return mode == CM_TALLIES && !all_staff_rows;
    case 1209:
        return mode == CM_STAFF_TYPES;
    case 1210:
        return mode == CM_ALPHA;
    case 1211:
        return same_table_calendar;
    case 1213:
        return password_box_open();
    case 1252:
        return mode == CM_WORKS_AT;
    }
    // Sixteen alpha groups share eight buttons, so groups 2 and 10 both light button 1145 (1143 +
    // 2). preset_icon tells the two halves apart with a top line.
    if (id >= CONT_PRESET1 && id <= CONT_PRESET8 && !type_buttons())
        return id - CONT_PRESET1 == (mode == CM_ALPHA ? alpha_group % 8 : view_preset);
    return 0;
}

// Horizontal strokes across the middle of the item.
static void strokes(int l, int t, int r, int b, int n, int code, int gap) {
    int h = b - t;
    for (int i = 0; i < n; i++) {
        // Spaces n strokes evenly with none on the border: a height of 24 and n = 5 gives offsets
        // 4, 8, 12, 16 and 20. With gap set, the middle one (i = 2, offset 12) is left out.
        int y = t + h * (i + 1) / (n + 1);
        if (gap && i == n / 2) continue;
        draw_line(l + 4, y, r - 4, y, code);
    }
}

// The preset button's dots (1 to 4), its kind marks and its face.
static void preset_icon(int id, int l, int t, int r, int b, int *face) {
    int n = id - CONT_PRESET1 + 1;
    int cx = (l + r) / 2, cy = (t + b) / 2;
    if (type_buttons()) {
        // Each button covers two types eight apart, so button 1 stands for types 1 and 9. Either
        // may be null on a short list; the second shows only as a line in its own colour along the
        // top.
        skill_rec *a = nth_type(n), *c = nth_type(n + 8);
        // No filter at all counts as every type picked. staff_type_picks ends at its first zero or
        // after 12 entries, and is not read when the button has no first type.
        int picked =
            !staff_type_filter || (a && a->id == staff_type_filter) || (c && c->id == staff_type_filter);
        for (int i = 0; i < 12 && a && staff_type_picks[i]; i++) picked |= staff_type_picks[i] == a->id;
        *face = picked ? 54 : 26;
        int dot = a ? a->color : 7;
        for (int i = 0; i < 4; i++) fill_circle(cx - 6 + 4 * i, cy, 1, dot);
        if (c) draw_line(l + 2, t + 2, r - 2, t + 2, c->color);
        return;
    }
    // Buttons 1 to 4 and 5 to 8 both show one to four dots and differ by colour, 1 against 15.
    // Button 6 gives (6 - 1) % 4 + 1 = 2 dots, centred at cx - 2 and cx + 2.
    int dots = (n - 1) % 4 + 1;
    int color = cur_site_id || !content_mode_has_presets() ? 7 : n <= 4 ? 1 : 15;
    for (int i = 0; i < dots; i++) fill_circle(cx - 2 * (dots - 1) + 4 * i, cy, 1, color);
    // The marks add up with the kind: 1 draws the top line, 2 adds a tick down the right side, 3
    // one down the left as well. Kind 0 has no mark.
    if (content_button_active(id) && view_preset_kind && content_mode != CM_ALPHA) {
        draw_line(l + 2, t + 2, r - 2, t + 2, color);
        if (view_preset_kind >= 2) draw_line(r - 3, t + 2, r - 3, t + 6, color);
        if (view_preset_kind == 3) draw_line(l + 2, t + 2, l + 2, t + 6, color);
    }
    if (content_mode == CM_ALPHA && acad_sched && alpha_group >= 8 && content_button_active(id))
        draw_line(l + 2, t + 2, r - 2, t + 2, color);
}

// The icon of a button id over its face; 0 for an id it does not know.
static int draw_icon(int id, int l, int t, int r, int b, int disabled, int *face) {
    // Apart from the preset ids, which may change *face through preset_icon, the cases only draw.
    // That lets the caller run the function twice over different backgrounds.
    int cx = (l + r) / 2, cy = (t + b) / 2;
    int ink = disabled ? 7 : 15;
    switch (id) {
    case 1137: // an X over horizontal strokes
        strokes(l, t, r, b, 3, 7, 0);
        draw_line(l + 5, t + 5, r - 5, b - 5, ink);
        draw_line(l + 5, b - 5, r - 5, t + 5, ink);
        return 1;
    case 1139: // strokes with a gap
        strokes(l, t, r, b, 5, ink, 1);
        return 1;
    case 1140: // two vertical bars
        fill_rect(cx - 5, t + 5, cx - 2, b - 5, ink);
        fill_rect(cx + 2, t + 5, cx + 5, b - 5, ink);
        return 1;
    case 1141: // five lines
        strokes(l, t, r, b, 5, ink, 0);
        return 1;
    case 1142: { // sigma
        int c = disabled ? 7 : (svc_rows || class_view) ? 15 : 7;
        draw_line(r - 6, t + 5, l + 6, t + 5, c);
        draw_line(l + 6, t + 5, cx, cy, c);
        draw_line(cx, cy, l + 6, b - 5, c);
        draw_line(l + 6, b - 5, r - 6, b - 5, c);
        return 1;
    }
    case 1209: { // a staff-type tab frame
        int c = settings.all_staff_view ? 15 : 7;
        draw_rect_outline(l + 4, t + 7, r - 4, b - 4, c);
        draw_rect_outline(l + 4, t + 4, cx, t + 7, c);
        return 1;
    }
    case 1210: // a pager
        draw_rect_outline(cx - 5, t + 4, cx + 5, b - 4, ink);
        fill_rect(cx - 3, t + 6, cx + 3, cy, 38);
        return 1;
    case 1211: // two lines
        draw_line(l + 4, cy - 2, r - 4, cy - 2, ink);
        draw_line(l + 4, cy + 2, r - 4, cy + 2, ink);
        return 1;
    case 1212: // a lock
        // Still returns 1 with nothing drawn, so an unlocked page set gets a blank button that
        // counts as known.
        if (!page_sets_locked) return 1;
        fill_rect(cx - 5, cy - 1, cx + 5, b - 4, 14);
        draw_rect_outline(cx - 3, t + 4, cx + 3, cy, ink);
        return 1;
    case 1213: // a key
        circle_outline(cx - 3, cy, 3, ink);
        draw_line(cx, cy, r - 4, cy, ink);
        draw_line(r - 6, cy, r - 6, cy + 3, ink);
        return 1;
    case 1252: // a face
    case 1519:
        circle_outline(cx, cy, 6, ink);
        fill_circle(cx - 2, cy - 2, 1, ink);
        fill_circle(cx + 2, cy - 2, 1, ink);
        draw_line(cx - 3, cy + 3, cx + 3, cy + 3, ink);
        return 1;
    case 1138: { // a cross of doubled strokes
        int c = disabled ? 7 : 46;
        draw_line(l + 4, t + 4, r - 4, b - 4, c);
        draw_line(l + 5, t + 4, r - 3, b - 4, c);
        draw_line(l + 4, b - 4, r - 4, t + 4, c);
        draw_line(l + 5, b - 4, r - 3, t + 4, c);
        return 1;
    }
    case 1161:
    case 1165: // left arrows
    case 1162:
    case 1164: { // right arrows
        int left = id == 1161 || id == 1165;
        // d points from the tip back towards the tail, so one set of three lines serves both
        // directions.
        int tip = left ? l + 4 : r - 4, tail = left ? r - 4 : l + 4, d = left ? 4 : -4;
        draw_line(tail, cy, tip, cy, ink);
        draw_line(tip, cy, tip + d, cy - 4, ink);
        draw_line(tip, cy, tip + d, cy + 4, ink);
        return 1;
    }
    case 1163: // a cross over stripes
        strokes(l, t, r, b, 3, 7, 0);
        draw_line(l + 5, t + 5, r - 5, b - 5, ink);
        draw_line(l + 5, b - 5, r - 5, t + 5, ink);
        return 1;
    case 1312:
    case 1524: // sigma
        return draw_icon(1142, l, t, r, b, disabled, face);
    case 1316: // two small boxes with lines
        draw_rect_outline(l + 3, t + 4, cx - 1, cy, ink);
        draw_rect_outline(cx + 1, cy, r - 3, b - 4, ink);
        draw_line(cx - 1, cy - 2, cx + 1, cy + 2, ink);
        return 1;
    case 1434: // the rule icon
        strokes(l, t, r, b, 2, ink, 0);
        return 1;
    case 1435: // an up arrow with a marker
        draw_line(cx, b - 4, cx, t + 4, ink);
        draw_line(cx, t + 4, cx - 3, t + 7, ink);
        draw_line(cx, t + 4, cx + 3, t + 7, ink);
        fill_rect(cx + 3, b - 6, cx + 6, b - 3, 38);
        return 1;
    case 1454:
        return draw_icon(1162, l, t, r, b, disabled, face);
    case 1460: // split markers
        draw_line(cx, t + 4, cx, b - 4, ink);
        fill_rect(l + 4, cy - 1, cx - 2, cy + 1, ink);
        return 1;
    case 1504: // a plus
        draw_line(cx, t + 4, cx, b - 4, ink);
        draw_line(l + 4, cy, r - 4, cy, ink);
        return 1;
    case 1518: // tick marks
        draw_line(l + 4, cy, cx - 2, b - 5, ink);
        draw_line(cx - 2, b - 5, r - 4, t + 4, ink);
        return 1;
    }
    if (id >= CONT_PRESET1 && id <= CONT_PRESET8) {
        preset_icon(id, l, t, r, b, face);
        return 1;
    }
    return 0;
}

int draw_content_button(int id, const draw_item_rec *di, int flags) {
    (void)flags;
    // These early returns come before the drawing state is saved or repaint_on changed, so there
    // is nothing to undo.
    if (!di || di->action == DRAW_FOCUS) return 0;
    int disabled = (di->state & (STATE_DISABLED | STATE_GRAYED)) != 0;
    int face = content_button_active(id)
                   ? (id >= CONT_PRESET1 && id <= CONT_PRESET8 && content_mode == CM_WORKS_AT ? 38 : 0)
                   : 31;
    // Id 1519 has no case in content_button_active, so its face is set here from a three-way
    // option instead of the active state.
    if (id == 1519) face = hide_off_past_publish == 1 ? 0 : hide_off_past_publish == 2 ? 65 : 31;
    dc_rec *dc = di->canvas ? dc_get_window(di->canvas) : nullptr;
    if (di->canvas && !dc) return 0;
    // The item's right and bottom lie one past its last pixel, hence the - 1 here and in the
    // outline at the end.
    rect_rec r = {di->rect.left, di->rect.top, di->rect.right - 1, di->rect.bottom - 1};
    draw_state_rec st;
    if (dc) save_window_draw_state(dc, &r, &st);
    // repaint_on is a global shared with other drawing. It is forced to 1 for this item and must
    // be put back on the way out.
    uint8_t on = repaint_on;
    repaint_on = 1;
    int l = di->rect.left, t = di->rect.top, rr = di->rect.right, b = di->rect.bottom;
    // The face first (the preset buttons of staff types pick their own).
    int icon_face = face;
    fill_rect(l, t, rr, b, 31);
    // This first pass over face 31 also finds out which face the icon wants. A picked staff type
    // comes in with 31 and leaves icon_face at 54, so the item is filled and drawn again below. An
    // inactive plain button is finished after this pass.
    int known = draw_icon(id, l, t, rr, b, disabled, &icon_face);
    if (known && icon_face != face) {
        fill_rect(l, t, rr, b, icon_face);
        draw_icon(id, l, t, rr, b, disabled, &icon_face);
    } else if (known && face != 31) {
        fill_rect(l, t, rr, b, face);
        draw_icon(id, l, t, rr, b, disabled, &icon_face);
    }
    // Drawn last because the fills above cover the whole item. An unknown id also gets the blank
    // face and this outline, though the result is 0.
    draw_rect_outline(l, t, rr - 1, b - 1, 7);
    repaint_on = on;
    if (dc) {
        // Undoes the setup in reverse: the saved state goes back while the dc is still held, then
        // the dc is released.
        draw_end_dc(di->canvas, &st);
        dc_release_window(dc);
    }
    return known;
}
