// Owner-drawn menu items and call-code combo items (see menu_items.h).
//
// One table drives the menu items: each owner-drawn command has its long
// label, the schedule kind its Ctrl shortcut shows in, and its icon. The
// few labels that change with the page are finished in menu_item_label.
// Items are drawn inside a saved drawing state with the item's canvas as
// the target, so nothing of the main view's state leaks into a menu.
//
// Sections: labels; menu items; call-code combo items; small glyphs.
#include "views/menu_items.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "views/clinic_label.h"
#include "views/draw.h"
#include "views/glyphs.h"
#include "views/icons.h"
#include "views/page_layout.h"
#include "views/text_layout.h"

// Sizes and paints owner-drawn menu items and call-code combo entries, and supplies small glyphs
// for them. For a menu, menu_item_size and paint_menu_item both take their text from
// menu_item_label and share menu_check_w, so the room measured matches what is drawn; change the
// offsets in both together. The two draw entry points load the system colours, force repaint_on,
// set the clip, paint and then put the saved state back. With no canvas they paint on the current
// target, otherwise on a dc taken for the canvas. For combos, call_code_text turns a code into
// text, and the first letters of that text later pick the entry's icon.
int menu_check_w = 15;
int q_combo_top_index = -1;

// The baseline offset of the font in the target (its ascent).
static int text_ascent() {
    // Four fifths of the line height, with the fraction rounded in the text's favour: a height of
    // 16 gives 16 - 3 = 13. It is derived from line_height, so the font must be selected before
    // the call.
    int h = line_height();
    return h - h / 5;
}

// ===========================================================================
// Labels
// ===========================================================================

enum icon_kind {
    // Falls to the default case of menu_icon, which draws nothing. A new kind needs its own case
    // there, or its items show an empty icon area.
    MI_NONE,
    MI_INFO,
    MI_XCOV,
    MI_CLINIC,
    MI_STAFFING,
    MI_REQUESTS,
    MI_DOWN,
    MI_RIGHT,
    MI_HIGHLIGHT,
    MI_MOON,
    MI_SIGMA,
    MI_ALL_STAFF,
    MI_CALENDAR,
    MI_CONTENT,
    MI_TABLE,
    MI_SORT,
    MI_SHIFT,
    MI_STAR,
    MI_TARGET,
    MI_TALLY_RANGE,
    MI_BACK_GREY,
    MI_BACK_RED,
    MI_HEART,
};

// Where a shortcut shows: always, only in block schedules, only in call
// and shift schedules.
enum { SC_ALWAYS = 0, SC_BLOCK = 1, SC_CALL = 2 };

// A shortcut of 0 means none; otherwise it is the letter painted after a "^". shortcut_in takes an
// SC_ value and icon an MI_ value.
struct menu_label_rec {
    int command;
    const char *label;
    char shortcut;
    uint8_t shortcut_in;
    uint8_t icon;
};

// The labels of 40060 and 40087 are used as printf formats and must keep exactly one %s. The other
// labels are copied as plain text. Each command should appear once, since the search stops at the
// first match.
static const menu_label_rec menu_labels[] = {
    {40015, "Infobox...", 0, SC_ALWAYS, MI_INFO},
    {40020, "Cross cover...", 0, SC_ALWAYS, MI_XCOV},
    {40022, "Clinic days", 0, SC_ALWAYS, MI_CLINIC},
    {40093, "Clinics, conferences, ...", 0, SC_ALWAYS, MI_CLINIC},
    {40114, "Clinic", 'L', SC_ALWAYS, MI_CLINIC},
    {40024, "Staffing problems", 0, SC_ALWAYS, MI_STAFFING},
    {40025, "Special requests...", 0, SC_ALWAYS, MI_REQUESTS},
    {40072, "Special requests", 0, SC_ALWAYS, MI_REQUESTS},
    {40026, "Move down after filling empty cell", 0, SC_ALWAYS, MI_DOWN},
    {40027, "Move right after filling empty cell", 0, SC_ALWAYS, MI_RIGHT},
    {40029, "Highlight cells matching cursor cell", 'H', SC_CALL, MI_HIGHLIGHT},
    {40030, "Cross-cover markers", 0, SC_ALWAYS, MI_XCOV},
    {40055, "Call", 'A', SC_BLOCK, MI_MOON},
    {40069, "Call days", 0, SC_ALWAYS, MI_MOON},
    {40060, "%s statistics", 0, SC_ALWAYS, MI_SIGMA},
    {40063, "All staff", 0, SC_ALWAYS, MI_ALL_STAFF},
    {40064, "Calendar format", 0, SC_ALWAYS, MI_CALENDAR},
    {40065, "Schedule content...", 0, SC_ALWAYS, MI_CONTENT},
    {40068, "Table format", 0, SC_ALWAYS, MI_TABLE},
    {40075, "Sort rows", 0, SC_ALWAYS, MI_SORT},
    {40081, "Shift", 'H', SC_ALWAYS, MI_SHIFT},
    {40087, "Asterisk dual %sassignments", 0, SC_ALWAYS, MI_STAR},
    {40089, "Workload targets...", 0, SC_ALWAYS, MI_TARGET},
    {40091, "View span settings...", 0, SC_ALWAYS, MI_TALLY_RANGE},
    {40103, "Prerequisites...", 0, SC_ALWAYS, MI_BACK_GREY},
    {40104, "Prerequisite problems", 0, SC_ALWAYS, MI_BACK_RED},
    {40109, "Spouse...", 0, SC_ALWAYS, MI_HEART},
    {40110, "Spouse call-day conflicts", 0, SC_ALWAYS, MI_HEART},
};

// Linear search that gives null for an unknown command. Callers must test for that:
// menu_item_label writes a placeholder text and paint_menu_item leaves out the icon.
static const menu_label_rec *find_label(int command) {
    for (const menu_label_rec &m : menu_labels)
        if (m.command == command) return &m;
    return nullptr;
}

// Writes the finished label into buf, cut to size, and returns the shortcut letter to show, or 0.
// A size of zero or less leaves buf untouched, so the caller may not read it then. An unknown
// command still yields a terminated text, "NULL!".
int menu_item_label(int command, char *buf, int size) {
    if (size <= 0) return 0;
    const menu_label_rec *m = find_label(command);
    if (!m) {
        snprintf(buf, (size_t)size, "NULL!");
        return 0;
    }
    switch (command) {
    case 40030:
        snprintf(buf, (size_t)size, "%s", transposed_view ? "Cross-cover staff" : m->label);
        break;
    case 40060:
        // The label is the format here: "%s statistics" becomes "Workload statistics" on a shift
        // page and "Call statistics" elsewhere.
        snprintf(buf, (size_t)size, m->label, shift_page ? "Workload" : "Call");
        break;
    case 40087:
        // The inserted word carries its own trailing space, so the empty case gives "Asterisk dual
        // assignments" without a double space.
        snprintf(buf, (size_t)size, m->label, acad_sched ? "call " : "");
        break;
    case 40091:
        snprintf(buf, (size_t)size, "%s", shift_page ? "Tally shifts by..." : m->label);
        break;
    default:
        snprintf(buf, (size_t)size, "%s", m->label);
        break;
    }
    // A set acad_sched stands for block schedules. Command 40055 therefore returns 'A' only when
    // it is set, and 40029 returns 'H' only when it is clear. The label has been written by this
    // point, so just the shortcut is withheld.
    if (m->shortcut_in == SC_BLOCK && !acad_sched) return 0;
    if (m->shortcut_in == SC_CALL && acad_sched) return 0;
    return m->shortcut;
}

// ===========================================================================
// Menu items
// ===========================================================================

// The system font into the target; returns its height.
static int system_font() {
    // Selecting comes first because line_height is then read for the new font.
    sf(gdi_stock_object(STOCK_SYSTEM_FONT));
    return line_height();
}

// Measures with the system font on a temporary 8 by 8 dc, since no item canvas is available while
// sizing. If the dc cannot be created, h keeps its default of 16 and the item becomes 20 high.
// Returns 0 only for a null item.
int menu_item_size(measure_item_rec *item) {
    if (!item) return 0;
    char label[80];
    int shortcut = menu_item_label((int)item->item_id, label, sizeof label);
    // Kept between calls: the reference text is fixed, so it is measured once, on the first call
    // that gets a dc.
    static int ref_w;
    int h = 16, label_w = 0;
    dc_rec *dc = dc_create_record(8, 8);
    if (dc) {
        draw_state_rec st;
        // Edges are inclusive, so 0 to 7 covers the 8 pixels of the dc.
        rect_rec r = {0, 0, 7, 7};
        save_window_draw_state(dc, &r, &st);
        h = system_font();
        if (!ref_w) {
            const char *ref = "abcdefghikjlmnopqrstuv..  ";
            ref_w = text_width(ref, (int)strlen(ref));
        }
        label_w = text_width(label, (int)strlen(label));
        // The saved drawing state has to be closed while the dc still exists, hence before
        // dc_delete.
        draw_end_dc(nullptr, &st);
        dc_delete(dc);
    }
    // The text's room by the reference width, then the icon area before it
    // and the shortcut column after it, which the menu adds around the
    // text; never narrower than the label as drawn.
    int text_room = ((int)strlen(label) + 1) * ref_w / 29;
    // The estimate multiplies before dividing to keep precision. With ref_w 174, "Clinic days" has
    // 11 characters and gets 12 * 174 / 29 = 72. A label of wide letters can exceed its estimate,
    // and then the measured width plus 4 wins.
    if (text_room < label_w + 4) text_room = label_w + 4;
    // With menu_check_w at 15, the text starts at 21 and a shortcut column adds 36 + 4. A text
    // room of 42 thus gives 63 without a shortcut and 103 with one. paint_menu_item uses the same
    // 6 and 2.4, so these must change together.
    item->width = menu_check_w + 6 + text_room + (shortcut ? (int)(2.4 * menu_check_w) + 4 : 0);
    // The 4 spare rows leave space for the access-key underline, which is drawn h rows below the
    // item's top.
    item->height = h + 4;
    return 1;
}

void draw_shadow_text(const char *text, int x, int y, int n, int color, int embossed) {
    // The offset copy must be drawn first so that the real text lies over it. The menu painter
    // asks for it when an item is grayed and not selected.
    if (embossed) {
        set_text_colors(0, -2);
        draw_text(text, x + 1, y + 1, n);
    }
    set_text_colors(color, -2);
    draw_text(text, x, y, n);
}

// A small sheet with a red corner: the special-requests icon.
static void requests_icon(const rect_rec *r, int color) {
    draw_rect_outline(r->left + 1, r->top, r->right - 1, r->bottom, color);
    for (int y = r->top + 3; y < r->bottom - 1; y += 3) draw_line(r->left + 3, y, r->right - 3, y, color);
    // Painted last, so the corner covers the outline beneath it.
    fill_rect(r->right - 4, r->top, r->right - 1, r->top + 3, 12);
}

// The icon of a command in the icon area.
static void menu_icon(const menu_label_rec *m, const rect_rec *area, int cx, int cy, int stroke, int back,
                      int grayed, int selected, int checked) {
    // Only the vertical extent comes from area; the horizontal one is fixed from menu_check_w,
    // running from 2 to 16 at the default of 15.
    rect_rec r = {2, area->top, menu_check_w + 1, area->bottom};
    int grey7 = grayed ? 7 : -1;
    switch (m->icon) {
    case MI_INFO:
        draw_info_icon(&r, stroke);
        break;
    case MI_XCOV:
        draw_marker_glyph(cx, cy, 3, grey7 >= 0 ? 7 : 13, 0);
        break;
    case MI_CLINIC: {
        float saved = draw_scale;
        // draw_scale is shared with other drawing code, so it is raised for this one label and
        // restored before leaving the case.
        draw_scale = saved + 1;
        // Gray wins over the other states. A checked item keeps colour 1 even when selected,
        // because its icon sits on a button face and not on the selection bar.
        int c = grayed ? 7 : selected && !checked ? 11 : 1;
        draw_clinic_label(nullptr, 0, cx + 2, cy - 1, 1, 1, c, nullptr);
        draw_scale = saved;
        break;
    }
    case MI_STAFFING: {
        int c = grayed ? 7 : 12;
        draw_line(cx - 2, cy - 4, cx + 2, cy - 4, c);
        draw_line(cx - 2, cy - 2, cx + 2, cy - 2, c);
        draw_line(cx - 2, cy + 2, cx + 2, cy + 2, c);
        break;
    }
    case MI_REQUESTS: {
        rect_rec q = r;
        q.top = cy - 3;
        requests_icon(&q, stroke);
        break;
    }
    case MI_DOWN:
        draw_down_arrow_glyph(&r, stroke);
        break;
    case MI_RIGHT:
        draw_right_arrow_glyph(&r, stroke);
        break;
    case MI_HIGHLIGHT:
        draw_highlight_icon(&r, stroke, 0);
        break;
    case MI_MOON: {
        rect_rec q = {r.left + 1, r.top, r.right - 3, r.bottom};
        draw_moon_icon(&q, back);
        break;
    }
    case MI_SIGMA:
        draw_sigma_icon(&r, 0, stroke);
        break;
    case MI_ALL_STAFF: {
        rect_rec q = r;
        rect_inflate(&q, -2);
        draw_all_staff_icon(0, &q, grayed);
        break;
    }
    case MI_CALENDAR: {
        rect_rec q = {r.left - 2, r.top, r.right - 2, r.bottom};
        draw_calendar_icon(&q, stroke, 0);
        break;
    }
    case MI_CONTENT:
        draw_content_icon(&r, r.top, r.bottom, 0);
        break;
    case MI_TABLE: {
        rect_rec q = r;
        rect_inflate(&q, -1);
        draw_table_icon(&q, stroke, 0);
        break;
    }
    case MI_SORT: {
        rect_rec q = r;
        rect_inflate(&q, -3);
        draw_sort_icon(&q, stroke);
        break;
    }
    case MI_SHIFT: {
        rect_rec q = {r.left + 2, r.top + 1, r.right - 2, r.bottom};
        draw_shift_icon(&q, stroke);
        break;
    }
    case MI_STAR: {
        int saved = glyph_r;
        // The glyph radius is a global too: one step larger for the star, then put back.
        glyph_r++;
        draw_marker_glyph(cx, cy, 50, grayed ? 7 : 15, 0);
        glyph_r = saved;
        break;
    }
    case MI_TARGET: {
        rect_rec q = r;
        // A checked icon moves down one pixel without changing its height.
        if (checked) q.top++, q.bottom++;
        draw_target_icon(&q);
        break;
    }
    case MI_TALLY_RANGE:
        draw_tally_range_icon(&r, 0, stroke);
        break;
    case MI_BACK_GREY:
    case MI_BACK_RED: {
        int c = m->icon == MI_BACK_RED && grayed ? 12 : 7;
        // At the default width r runs from 2 to 16, so the length is 16 - 2 - 4 = 10, starting at
        // x 4.
        int len = r.right - r.left - 4;
        draw_arrow_left(4, cy, len, 3, c);
        break;
    }
    case MI_HEART: {
        int saved = heart_band_color;
        // The heart drawing takes this colour from a global, so it is lent the icon's background,
        // which differs between a plain, a selected and a checked item.
        heart_band_color = back;
        draw_marker_glyph(cx, cy, 51, grayed ? 7 : 12, 0);
        heart_band_color = saved;
        break;
    }
    default:
        break;
    }
}

static void button_face_edges(const rect_rec *r);

// The item's picture on the current target.
static void paint_menu_item(const draw_item_rec *item) {
    rect_rec r = item->rect;
    // The item's right and bottom edges are exclusive, while the fills and lines here work with
    // inclusive ones.
    r.right--;
    r.bottom--;
    int selected = (item->state & STATE_SELECTED) != 0;
    int grayed = (item->state & (STATE_GRAYED | STATE_DISABLED)) != 0;
    int checked = (item->state & STATE_CHECKED) != 0;
    int back = selected ? 28 : 26;
    // Gray is tested first, so a disabled item keeps its gray text even under the selection bar.
    int text = grayed ? 30 : selected ? 29 : 27;
    fill_rect_r(&r, back);
    rect_rec area = {0, r.top, menu_check_w + 3, r.bottom};
    int icon_back = back;
    // The face returns the colour it was filled with, and icons that need to know their background
    // get that in place of the row colour.
    if (checked) icon_back = draw_button_face(&area, selected);
    int stroke = selected && !checked ? 16 : 15;
    const menu_label_rec *m = find_label((int)item->item_id);
    char label[80];
    int shortcut = menu_item_label((int)item->item_id, label, sizeof label);
    int cx = (menu_check_w + 3) / 2, cy = (r.top + r.bottom) / 2;
    if (m) menu_icon(m, &area, cx, cy, stroke, icon_back, grayed, selected, checked);
    // The icon may fill its area: the face's edges go on top, so that an
    // item that is on shows as a pressed-in button.
    if (checked) button_face_edges(&area);
    // An icon with text of its own (the calendar's date) leaves the grid's
    // font selected: the label goes back to the menu's.
    system_font();
    int h = line_height();
    // The same 6 pixel gap that menu_item_size counts before the text.
    int x = menu_check_w + 6;
    int base = r.top + 1 + text_ascent();
    draw_shadow_text(label, x, base, (int)strlen(label), text, grayed && !selected);
    if (shortcut) {
        char sc[3] = {'^', (char)shortcut, 0};
        // Placed from the right edge, so shortcuts line up in one column whatever the label's
        // length. At the default width the column starts 36 pixels in.
        draw_shadow_text(sc, r.right - (int)(2.4 * menu_check_w), base, 2, text, grayed && !selected);
    }
    int access = (int)item->item_data;
    // item_data holds the access key as a lower-case character code, or 0 for none. The label is
    // lowered for the comparison but the key is not, so an upper-case key would match nothing.
    if (access) {
        for (int i = 0; label[i]; i++) {
            if (tolower((unsigned char)label[i]) != access) continue;
            // Both ends come from text widths. If the text before the match is 12 wide and 18 with
            // it, x = 21 gives a line from 33 to 38. The loop then stops, so just the first match
            // is underlined.
            int left = x + text_width(label, i);
            int right = x + text_width(label, i + 1) - 1;
            draw_line(left, r.top + h, right, r.top + h, text);
            break;
        }
    }
}

// The menu colours follow the system's, read once and after a change.
static void menu_colors() {
    static int loaded;
    // Runs before each paint, but loads only the first time or while sys_colors_reload is set. The
    // flag is read here and not cleared.
    if (!loaded || sys_colors_reload) load_system_colors();
    loaded = 1;
}

// Returns 1 when the item was painted. Focus changes and items with a control id are declined with
// 0, as is a null item; a canvas whose dc cannot be had also gives 0.
int draw_menu_item(const draw_item_rec *item) {
    if (!item || item->action == DRAW_FOCUS || item->ctl_id != 0) return 0;
    menu_colors();
    // Drawing is forced on for the item and the old setting is restored on every path below,
    // including the one where no dc was obtained.
    uint8_t saved_on = repaint_on;
    repaint_on = 1;
    int done = 0;
    if (!item->canvas) {
        rect_rec saved;
        get_clip_rect(&saved);
        set_clip_r(&item->rect);
        system_font();
        paint_menu_item(item);
        set_clip_r(&saved);
        done = 1;
    } else if (dc_rec *dc = dc_get_window(item->canvas)) {
        rect_rec r = {item->rect.left, item->rect.top, item->rect.right - 1, item->rect.bottom - 1};
        draw_state_rec st;
        save_window_draw_state(dc, &r, &st);
        set_clip_r(&item->rect);
        system_font();
        paint_menu_item(item);
        // Ends the drawing state before the dc it refers to is released.
        draw_end_dc(item->canvas, &st);
        dc_release_window(dc);
        done = 1;
    }
    repaint_on = saved_on;
    return done;
}

// ===========================================================================
// Call-code combo items
// ===========================================================================

const char *call_code_text(int *code, char *buf, int size) {
    // May change the caller's code: one that names a missing pattern is rewritten to 4, and the
    // text becomes "Q4". Callers that own the code should store it back, as select_q_combo does.
    if (size <= 0) return buf;
    if (*code >= 200) {
        // Codes from 200 up carry a pattern id: 203 looks up pattern 3 and reads "Call " plus its
        // name.
        const obj_rec *p = find_obj(OBJ_PATTERN, *code - 200);
        if (p) {
            snprintf(buf, (size_t)size, "Call %s", p->name);
            return buf;
        }
        *code = 4; // the pattern was deleted: every fourth night
    }
    // paint_q_combo_item chooses icons by the first letters of these texts, so rewording one can
    // change or drop its icon. Codes without a special meaning print as they are: 3 gives "Q3".
    if (*code == -1)
        snprintf(buf, (size_t)size, "Shift");
    else if (*code == 0)
        snprintf(buf, (size_t)size, "No call");
    else if (*code == 125)
        snprintf(buf, (size_t)size, "QN avail");
    else if (*code == 126)
        snprintf(buf, (size_t)size, "Variable call");
    else
        snprintf(buf, (size_t)size, "Q%d", *code);
    return buf;
}

// Returns the selected index, or -1 when the service, the dialog or the control is missing or no
// entry matches.
int select_q_combo(win_rec *dialog, int control, service_rec *service) {
    if (!service) return -1;
    win_rec *combo = dialog ? get_item(dialog, control) : nullptr;
    int code = service->call_type;
    char text[NAME_SIZE + 8];
    call_code_text(&code, text, sizeof text);
    // Stored before the combo is checked, so a code for a deleted pattern is repaired in the
    // service even when there is no control to update.
    service->call_type = code;
    if (!combo) return -1;
    // The entry is found by its text, not by its code, so the list has to be filled with the same
    // wording that call_code_text produces.
    int i = list_find(combo, -1, text, 1);
    if (i >= 0) list_set_sel(combo, i);
    invalidate_rect(combo, nullptr, 1);
    return i;
}

// The entry's picture on the current target.
static void paint_q_combo_item(const draw_item_rec *item, const char *text) {
    rect_rec r = item->rect;
    r.right--;
    r.bottom--;
    // A disabled entry is a blank filled box: neither text nor icon is drawn.
    if (item->state & STATE_DISABLED) {
        fill_rect_r(&r, 16);
        return;
    }
    int selected = (item->state & STATE_SELECTED) != 0;
    int back = selected ? 28 : 32, fore = selected ? 29 : 33;
    fill_rect_r(&r, back);
    int h = line_height();
    int b = (int)(0.75 * h);
    // The icon width is three quarters of the line height, widened from 9 to 10. A height of 16
    // gives 12 for both b and g; a height of 13 gives b = 9 and g = 10.
    int g = b == 9 ? b + 1 : b;
    // Puts four fifths of the spare height above the text. With h = 16 and bottom - top = 19, the
    // spare 3 gives 2, so the baseline is at top + 2 + 1 + 13 = top + 16.
    int y = (int)(0.8 * (r.bottom - r.top - h)) + r.top + 1 + text_ascent();
    set_text_colors(fore, -2);
    draw_text(text, g + 2, y, (int)strlen(text));
    // Two letters are tested for "Call ..." while one is enough for the rest. "QN avail" and
    // "Variable call" get the moon as well; an empty text gets no icon.
    if ((text[0] == 'C' && text[1] == 'a') || text[0] == 'Q' || text[0] == 'V') {
        rect_rec a = {0, r.top, b, r.bottom};
        draw_moon_icon(&a, back);
    } else if (text[0] == 'N') {
        rect_rec a = {0, r.top, g, r.bottom};
        // The colour order is easy to misread: the text colour goes in as the disc and the row's
        // background as the inner disc that cuts into it.
        draw_q_item(&a, 10, fore, back, nullptr, nullptr);
    } else if (text[0] == 'S') {
        rect_rec a = {1, r.top, g, r.bottom};
        draw_shift_icon(&a, selected ? 0 : 15);
    }
}

int draw_q_combo_item(const draw_item_rec *item, win_rec *dialog, int control) {
    (void)dialog, (void)control;
    if (!item) return 0;
    if (q_combo_top_index >= 0 && item->control) {
        // The list opens showing the entry before the one asked for.
        q_combo_top_index = -1;
    }
    if (item->action == DRAW_FOCUS) return 0;
    menu_colors();
    char text[80] = "";
    // Without a control the text stays empty, and just the background is painted.
    if (item->control) list_get_text(item->control, (int)item->item_id, text, sizeof text);
    uint8_t saved_on = repaint_on;
    repaint_on = 1;
    int done = 0;
    // Follows the same two paths as draw_menu_item, but selects no font, so the layout depends on
    // the font the target already has.
    if (!item->canvas) {
        rect_rec saved;
        get_clip_rect(&saved);
        set_clip_r(&item->rect);
        paint_q_combo_item(item, text);
        set_clip_r(&saved);
        done = 1;
    } else if (dc_rec *dc = dc_get_window(item->canvas)) {
        rect_rec r = {item->rect.left, item->rect.top, item->rect.right - 1, item->rect.bottom - 1};
        draw_state_rec st;
        save_window_draw_state(dc, &r, &st);
        set_clip_r(&item->rect);
        paint_q_combo_item(item, text);
        draw_end_dc(item->canvas, &st);
        dc_release_window(dc);
        done = 1;
    }
    repaint_on = saved_on;
    return done;
}

// ===========================================================================
// Small glyphs
// ===========================================================================

static void button_face_edges(const rect_rec *r) {
    draw_line(r->left, r->top, r->right, r->top, 7);
    draw_line(r->left, r->top, r->left, r->bottom, 7);
    // Drawn after the other two edges, so colour 0 takes the corners they share.
    draw_line(r->left, r->bottom, r->right, r->bottom, 0);
    draw_line(r->right, r->top, r->right, r->bottom, 0);
}

// Returns the fill so that the caller can draw icons against it. The edges are the same for both
// states; pressed changes just the fill.
int draw_button_face(const rect_rec *r, int pressed) {
    int fill = pressed ? 16 : 24;
    fill_rect_r(r, fill);
    button_face_edges(r);
    return fill;
}

void draw_right_arrow_glyph(const rect_rec *r, int color) {
    rect_rec a = *r;
    rect_inflate(&a, -1);
    int my = (a.top + a.bottom) / 2;
    fill_rect(a.left, my - 2, a.left + 6, my + 2, 14);
    draw_rect_outline(a.left, my - 2, a.left + 6, my + 2, color);
    draw_line(a.left + 6, my, a.right + 1, my, color);
    // The fourth point repeats the first, which turns the quad into a triangle. The tip is at
    // a.right + 1 and the base three pixels back, three above and three below the shaft.
    fill_quad(a.right + 1, my, a.right - 2, my - 3, a.right - 2, my + 3, a.right + 1, my, color, color);
}

void draw_down_arrow_glyph(const rect_rec *r, int color) {
    rect_rec a = *r;
    rect_inflate(&a, -2);
    int mx = (a.left + a.right) / 2;
    fill_rect(mx - 2, a.top, mx + 2, a.top + 6, 14);
    draw_rect_outline(mx - 2, a.top, mx + 2, a.top + 6, color);
    // Tall areas end one pixel higher: with a.top 2 and a.bottom 16 the height 14 exceeds 12, so
    // the shaft ends at 15 and the tip lies at 16.
    int bottom = a.bottom - (a.bottom - a.top > 12 ? 1 : 0);
    draw_line(mx, a.top + 6, mx, bottom, color);
    fill_quad(mx, bottom + 1, mx - 3, bottom - 2, mx + 3, bottom - 2, mx, bottom + 1, color, color);
}

void draw_sort_icon(const rect_rec *r, int color) {
    int mx = (r->left + r->right) / 2;
    int half = 1;
    // Each line is 4 pixels wider than the one before: rows 0, 2, 4 and 6 have half-widths 1, 3, 5
    // and 7. The width depends on the height alone, so the caller must pass a rectangle low enough
    // to fit.
    for (int y = r->top; y <= r->bottom; y += 2, half += 2) draw_line(mx - half, y, mx + half, y, color);
}

// Draws a disc in back, then an equal disc in inner moved up, which leaves a crescent of back
// along the bottom, and finally two dots in face. The order matters, since each shape covers part
// of the previous one. bottom and text_top are optional and receive positions for placing things
// near the glyph.
void draw_q_item(const rect_rec *r, int face, int back, int inner, int *bottom, int *text_top) {
    int rad = (r->right - r->left) / 2 - 1;
    int cx = (r->left + r->right) / 2 + 1, cy = (r->top + r->bottom) / 2 + 2;
    int s1 = scaled_px[1], s3 = scaled_px[3];
    fill_circle(cx, cy, rad, back);
    int8_t saved = fade_percent;
    // Fading is switched off for the inner disc alone, then restored for the dots.
    fade_percent = 0;
    fill_circle(cx, cy - s3, rad, inner);
    fade_percent = saved;
    int t = printing ? scaled_px[2] : s1;
    fill_circle(cx - (rad - t), cy - scaled_px[5], s1, face);
    fill_circle(cx + (rad - t), cy - scaled_px[5], s1, face);
    // The lowest row of the inner disc, not of the outer one, which reaches s3 further down.
    if (bottom) *bottom = cy - s3 + rad;
    if (text_top) *text_top = cy - scaled_px[6];
}

void draw_shape_glyph(const rect_rec *r) {
    // Kept at 1 or more because it lifts the bulb off the bottom when printing.
    int s0 = scaled_px[0] > 0 ? scaled_px[0] : 1, s1 = scaled_px[1], s2 = scaled_px[2], s3 = scaled_px[3];
    int top = r->top, bottom = r->bottom;
    // Limits the height and keeps the glyph centred. With s3 = 3, anything taller than 18 is cut
    // to 8 above and 8 below the middle.
    if (bottom - top > 6 * s3) {
        int mid = (top + bottom) / 2;
        top = mid - (int)(2.6 * s3 + 0.5);
        bottom = mid + (int)(2.6 * s3 + 0.5);
    }
    int x0 = (r->left + r->right) / 2 - 1;
    plat_point tube[6] = {{x0, bottom},   {x0, top + s1},      {x0 + s1, top},
                          {x0 + s2, top}, {x0 + s3, top + s1}, {x0 + s3, bottom}};
    // The outline is open at the bottom. The column and bulb are filled over it next, and the
    // bulb's own outline comes last so that the fill does not hide it.
    draw_polyline(tube, 6, 15);
    // Printing places the bulb between s1 and s2: with 10 and 20 this gives 10 + 6 + 0.5, cut to
    // 16. On screen it is simply s2.
    int j = printing ? (int)(s1 + 0.6 * (s2 - s1) + 0.5) : s2;
    int k = printing ? s0 : s2;
    fill_rect(x0, top + s3, x0 + s3 - s1 / 2, bottom - k, 12);
    fill_circle(x0 + j, bottom - k, s3, 12);
    circle_outline(x0 + j, bottom - k, s3, 15);
}

void draw_quad_glyph(const rect_rec *r, int fill, int line) {
    int s1 = scaled_px[1], s4 = scaled_px[4], s5 = scaled_px[5], s6 = scaled_px[6], s9 = scaled_px[9];
    int m = (r->top + r->bottom) / 2 - s4;
    // A slanted band: its top edge is shifted s4 to the right of its bottom edge, and it is s6
    // high.
    fill_quad(r->left + s4, m, r->right, m, r->right - s4, m + s6, r->left, m + s6, fill, line);
    int cx = (r->left + r->right) / 2, cy = m + s6 / 2;
    draw_line(cx, cy, cx + s4, cy + s1, 15);
    draw_line(cx + s4, cy + s1, cx + s4, cy + s1 + s5, 15);
    // The line colour doubles as a switch: 47 adds a diagonal stroke and a short upright from its
    // middle. With s9 = 9 the upright stands at px + 4 and runs from py - 4 to py - 8.
    if (line == 47) {
        int px = cx + s4 + s1, py = cy + s1 + s6;
        draw_line(px, py, px + s9, py - s9, 15);
        int mx = px + s9 / 2;
        draw_line(mx, py - s9 / 2, mx, py - s9 / 2 - s9 / 2, 15);
    }
}
