// The InfoBox's owner-drawn items. See infobox_items.h.
//
// The list control draws its items one at a time, so each item repeats the
// request, note and tally tests for one person and one day only and a
// scroll redraws only what comes into view; the hover regions of the list
// move with a scroll instead of being rebuilt. Every drawing goes through
// the drawing layer into the item's canvas, so tests record the calls.
#include "panels/infobox_items.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/display_name.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/requests.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_draw.h"
#include "panels/note_marks.h"
#include "panels/note_ops.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/min_run.h"
#include "shell/dialog_helpers.h"
#include "shell/settings.h"
#include "views/avail_marks.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/owner_button.h"

int8_t infobox_top_index = -1;
unsigned char infobox_remeasure;
int infobox_widest;
uint8_t infobox_col_width[3];

enum {
    NAME_MIN = 8,
    BAR_FREE = 10, // the busy bar's room at an item's bottom
    COLOUR_SELECTED = 59,
    COLOUR_PLAIN = 0,
    COLOUR_TEXT = 15,
    COLOUR_OUTLINE = 17,
    LONG_REQUEST = 100,
};

int request_bar_colour(int kind) {
    static const int colours[5] = {10, 53, 63, 45, 12};
    return kind >= 1 && kind <= 5 ? colours[kind - 1] : 10;
}

int request_highlight(const staff_rec *p, int day, char *text, int size) {
    int slot = p ? request_at_day(p, day) : 0;
    if (!slot) return -1;
    char what[240] = "";
    format_request(&p->req, slot - 1, what, sizeof what, 0);
    int long_block = acad_sched && p->req.length[slot - 1] > LONG_REQUEST;
    snprintf(text, (size_t)size, long_block ? "%s" : "Special req.  %s", what);
    return long_block ? 0 : request_bar_colour(p->req.kind[slot - 1]);
}

int fit_list_name(char *name, int room) {
    if (!name) return 0;
    int n = (int)strlen(name);
    if (text_width(name, n) <= room) return n;
    improve_name_case(name);
    while (n > NAME_MIN && text_width(name, n) > room) name[--n] = 0;
    return n;
}

int weekday_fill(int code, int optin, int person) {
    if (!person) return 7;
    if (code == 1 && !optin) code = 0;
    return code == 2 ? 8 : code == 1 ? 9 : 38;
}

int gme_total_shown(int total) {
    return total != 0 && total != 100;
}

// Makes the item's canvas the drawing target, clipped to the item, texts
// placed at their baseline; null when there is no canvas.
static dc_rec *item_begin(const draw_item_rec *di, draw_state_rec *st, rect_rec *r) {
    dc_rec *dc = di->canvas ? dc_get_window(di->canvas) : nullptr;
    if (!dc) return nullptr;
    *r = di->rect;
    save_window_draw_state(dc, r, st);
    set_clip_r(r);
    dc_set_text_align(dc, TEXT_ALIGN_BASELINE);
    return dc;
}

static void item_end(const draw_item_rec *di, draw_state_rec *st, dc_rec *dc) {
    draw_end_dc(di->canvas, st);
    dc_release_window(dc);
}

// ============================================================================
// Measuring
// ============================================================================

// The longest name (abbreviation in mode 2) of the staff, in characters.
static int longest_name() {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        int l = (int)strlen(list_name_mode == 2 ? o->abbr : o->name);
        if (l > n) n = l;
    }
    return n;
}

int infobox_measure_item(measure_item_rec *mi) {
    if (!mi) return 1;
    if (mi->ctl_id == 1061) {
        mi->height -= 3;
        return 1;
    }
    mi->height = mi->height * 3 / 2;
    if (mi->ctl_id != IB_LIST || !list_multi_column) return 1;
    int mode = list_name_mode <= 2 ? list_name_mode : 0;
    int snippet = acad_sched && list_block_snippet;
    if (mode != 0 && !list_busy_bar && !snippet) {
        if (list_show_tallies) {
            mi->width = 100;
        } else if (infobox_remeasure == 2) {
            mi->width = infobox_widest + 6;
            infobox_col_width[mode] = (uint8_t)(mi->width < 255 ? mi->width : 255);
            infobox_remeasure = 0;
            infobox_widest = 0;
        } else if (infobox_col_width[mode]) {
            mi->width = infobox_col_width[mode];
        } else {
            mi->width = longest_name() * 5 + (acad_sched ? 12 : 24);
            infobox_widest = 1;
        }
    } else if (snippet) {
        mi->width = 300;
    } else {
        mi->width = mode != 0 && !list_busy_bar ? 100 : 200;
    }
    return 1;
}

// ============================================================================
// Selection-list items
// ============================================================================

static int cursor_day() {
    return day_of_index(column_day_index(cursor_col > 0 ? cursor_col : 1));
}

// The small right arrow of a selected item.
static void selected_arrow(int x, int y) {
    plat_point p[4] = {{x, y - 2}, {x + 3, y}, {x, y + 2}, {0, 0}};
    fill_polygon(p, 3, 1);
}

// A site of the GME list with the shown service's share there.
static void draw_site_item(const draw_item_rec *di, const rect_rec *r, int selected) {
    fill_rect(r->left, r->top, r->right - 1, r->bottom - 1, COLOUR_PLAIN);
    const site_rec *site = (const site_rec *)find_obj(OBJ_SITE, (int)di->item_data);
    const service_rec *s = (const service_rec *)infobox_match;
    if (!site) return;
    int x0 = r->left + 4, base = r->bottom - 3;
    if (selected) selected_arrow(x0, (r->top + r->bottom) / 2);
    set_text_colors(site->color, -2);
    draw_text(site->name, x0 + 12, base, (int)strlen(site->name));
    int widest = 0, total = 0, share = 0;
    for (obj_rec *o = site_list; o; o = o->next) {
        int w = text_width(o->name, (int)strlen(o->name));
        if (w > widest) widest = w;
    }
    for (int k = 0; s && k < MAX_GMSI && s->gmsi[k]; k++) {
        total += s->gmpe[k];
        if (s->gmsi[k] == site->id) share = s->gmpe[k];
    }
    char t[40];
    snprintf(t, sizeof t, "%d%%", share);
    int col = x0 + 32 + widest + text_width("100%", 4);
    set_text_colors(COLOUR_TEXT, -2);
    draw_text(t, col - text_width(t, (int)strlen(t)), base, (int)strlen(t));
    if (gme_total_shown(total)) {
        snprintf(t, sizeof t, "*** Total = %d%% ***", total);
        draw_text(t, col + 20, base, (int)strlen(t));
    }
}

// The weekends off of a listed person as short slanted ticks, right to left.
enum { WEEKENDS_MAX = 60 }; // weekends in the longest view, and more

static void weekend_ticks(const draw_item_rec *di, staff_rec *p, const rect_rec *r) {
    int off = infobox_free_weekends(p);
    if (off <= 0) return;
    int wd = weekday(cursor_day());
    int colour = wd == 0 || wd == 6 ? 12 : 7;
    int x = r->right - 6, y = r->top + 3;
    // A year's weekends are many strokes: drawn in one call.
    plat_point ticks[2 * WEEKENDS_MAX];
    int n = 0;
    for (int i = 0; i < off && x > r->left + 40 && n < WEEKENDS_MAX; i++, x -= 5, n++) {
        ticks[2 * n] = {x, y + 5};
        ticks[2 * n + 1] = {x + 2, y};
    }
    draw_lines(ticks, n, colour);
    char from[16], to[16], tip[120];
    date_md(cpg->jd, from, '/');
    date_md(cpg->jd + cpg->ndays - 1, to, '/');
    snprintf(tip, sizeof tip, "%d weekends off, %s - %s", off, from, to);
    rect_rec tr{x, r->top, r->right, r->top + 8};
    if (di->control) set_item_tip(get_parent(di->control), IB_LIST, tip, &tr);
}

static void draw_person_item(const draw_item_rec *di, staff_rec *p, const rect_rec *r, int selected) {
    int hi = text_width("Hi", 2);
    int snippet = acad_sched && list_block_snippet;
    int bottom = list_busy_bar ? r->bottom - BAR_FREE : r->bottom;
    int clear_right = snippet ? r->right - 16 * hi : r->right;
    fill_rect(r->left, r->top, clear_right - 1, r->bottom - 1, selected ? COLOUR_SELECTED : COLOUR_PLAIN);
    int x0 = r->left + 4 + (acad_sched ? 0 : 12);
    int width = r->right - r->left;
    int mode = list_name_mode <= 2 ? list_name_mode : 0;
    int xa = x0 + 6 * hi + (width > 32 * hi ? 26 : 0) - (list_show_tallies && width <= 32 * hi ? 4 : 0);
    if (width > 100 && !list_show_tallies && !snippet) {
        int at = r->left + width * 60 / 100;
        if (xa < at) xa = at;
        if (xa > r->left + 140) xa = r->left + 140;
    }
    int base = bottom - 3;
    const skill_rec *type = (const skill_rec *)find_obj(OBJ_SKILL, p->kind_field);
    int colour = type ? (int)type->color : (int)COLOUR_TEXT;

    // The name, fitted to its column in mode 0.
    char name[120];
    snprintf(name, sizeof name, "%s", mode == 2 ? obj_display_name(p) : p->name);
    if (mode == 0) fit_list_name(name, xa - x0 - 4);
    int name_w = text_width(name, (int)strlen(name));

    // A request on the cursor day: a bar behind the name with its text.
    char text[300];
    int bar_colour = request_highlight(p, cursor_day(), text, sizeof text);
    int slot = bar_colour >= 0;
    if (slot) {
        rect_rec bar{x0 - 2, r->top + 1, x0 + name_w + 3, bottom - 1};
        if (bar_colour > 0) fill_rect_r(&bar, bar_colour);
        if (di->control) set_item_tip(get_parent(di->control), IB_LIST, text, &bar);
    }
    if (selected) selected_arrow(r->left + 1, (r->top + bottom) / 2);

    set_text_colors(mode == 0 || slot ? (int)COLOUR_TEXT : colour, -2);
    draw_text(name, x0, base, (int)strlen(name));
    if (mode == 0) {
        set_text_colors(colour, -2);
        draw_text(obj_display_name(p), xa, base, (int)strlen(obj_display_name(p)));
    }
    if (infobox_widest >= 1 && name_w > infobox_widest) infobox_widest = name_w;
    if (infobox_widest > width && !infobox_remeasure && list_multi_column) {
        infobox_remeasure = 1;
        if (infobox_hwnd) post_message(infobox_hwnd, MSG_COMMAND, 12, 0);
    }

    // Call and shift schedules: the note of the cursor day.
    if (!acad_sched) {
        const note_rec *n = note_at_day(p, day_offset(cursor_day()) + 1);
        if (n) {
            int nx = mode == 0 ? xa + text_width(obj_display_name(p), (int)strlen(obj_display_name(p))) + 8
                               : x0 + name_w + 10;
            draw_flag_info(n->text, n->color ? n->color : 1, nx, r->top + 2, FLAG_LIST);
        }
    }
    // A person the cursor row's line would put on a day-after link, or on
    // a run the person's Sequence rule does not allow: the mark in the
    // left margin, in colour 10 when the cell holds someone else.
    if (!acad_sched && (call_page || shift_page) && cursor_col > 0) {
        // The current row is the side boxes' and the painters': put back.
        obj_rec *was_row = cur_row;
        unsigned char was_sub = cur_row_is_sub;
        int was_subrow = cur_subrow;
        select_row(cursor_row);
        obj_rec *row = cur_row;
        cur_row = was_row, cur_row_is_sub = was_sub, cur_subrow = was_subrow;
        auto *line = row ? (service_rec *)find_obj(OBJ_LINE, row->id) : nullptr;
        int index = column_day_index(cursor_col);
        if (line && line == (service_rec *)row && index >= 1 && index <= DAY_LAST_INDEX) {
            int result = check_day_after_saved(p->id, line, index);
            int own = line->days && line->days->v[index] == p->id;
            if (result && draw_seq_marker(r->left + 2, r, own ? -1 : 10, di->control, p, line, result, 0) &&
                di->control) {
                // The mark's tip goes with the list's other item tips, on
                // the box, where scrolling moves them.
                for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
                    auto *h = (hotspot_rec *)o;
                    if (h->owner != di->control) continue;
                    char tip[HOTSPOT_TEXT + 1];
                    snprintf(tip, sizeof tip, "%s", h->text);
                    rect_rec at{h->left, h->top, h->right, h->bottom};
                    remove_hotspots(di->control, nullptr);
                    set_item_tip(get_parent(di->control), IB_LIST, tip, &at);
                    break;
                }
            }
        }
    }
    if (list_multi_column) draw_rect_outline(r->left, r->top, r->right - 1, r->bottom - 1, COLOUR_OUTLINE);
    if (snippet) {
        rect_rec area{clear_right, r->top, r->right, r->bottom};
        fill_rect(area.left, area.top, area.right - 1, area.bottom - 1, 16);
        draw_block_info(p, &area, di->control);
    }
    if (list_busy_bar && (call_page || shift_page)) draw_busy_bar(p, r, di->control, 0, x0);
    if (!acad_sched && list_show_tallies && !person_view && (call_page || shift_page))
        weekend_ticks(di, p, r);

    // Tally bars: the view's range from a split point right of the text.
    if (!clinic_page && list_show_tallies) {
        int split = x0 + (list_multi_column ? 0 : mode ? 60 : 80);
        int mid = (r->left + r->right) / 2;
        if (split < mid) split = mid;
        int range[2] = {cpg->jd, cpg->jd + cpg->ndays};
        rect_rec bar_row{r->left, r->top, r->right, bottom};
        draw_tally_bar(p, &bar_row, di->control, range, split + 2, acad_sched ? 16 : 0);
    }
}

static int draw_list_item(const draw_item_rec *di) {
    if (!di->canvas || !cpg) return 1;
    if (!(di->action & (DRAW_ENTIRE | DRAW_SELECT))) return 1;
    win_rec *list = di->control;
    if (list) {
        int top = list_top_index(list);
        if (top != infobox_top_index) {
            if (infobox_top_index >= 0) {
                int h = di->rect.bottom - di->rect.top;
                move_hotspots(get_parent(list), IB_LIST, 0, (infobox_top_index - top) * h);
            }
            infobox_top_index = (int8_t)top;
        }
    }
    draw_state_rec st;
    rect_rec r;
    dc_rec *dc = item_begin(di, &st, &r);
    if (!dc) return 1;
    uint8_t drawing = repaint_on;
    repaint_on = 1;
    int selected = (di->state & STATE_SELECTED) != 0;
    if (infobox_page && strcmp(infobox_page, "LISTNS_GME") == 0) {
        draw_site_item(di, &r, selected);
    } else {
        staff_rec *p =
            infobox_cell_kind == OBJ_STAFF ? (staff_rec *)find_obj(OBJ_STAFF, (int)di->item_data) : nullptr;
        if (p) {
            draw_person_item(di, p, &r, selected);
        } else {
            // Any other entry: its text, as the plain list shows it.
            char t[160] = "";
            if (list) list_get_text(list, (int)di->item_id, t, sizeof t);
            fill_rect(r.left, r.top, r.right - 1, r.bottom - 1, selected ? COLOUR_SELECTED : COLOUR_PLAIN);
            set_text_colors(COLOUR_TEXT, -2);
            draw_text(t, r.left + 4, r.bottom - 3, (int)strlen(t));
        }
    }
    item_end(di, &st, dc);
    repaint_on = drawing;
    return 1;
}

// ============================================================================
// Buttons
// ============================================================================

static int draw_weekday_button(const draw_item_rec *di) {
    draw_state_rec st;
    rect_rec r;
    dc_rec *dc = item_begin(di, &st, &r);
    if (!dc) return 1;
    obj_rec *o = person_view ? nullptr : cur_cell_obj();
    staff_rec *p = o && find_obj(OBJ_STAFF, o->id) == o ? (staff_rec *)o : nullptr;
    int d = (int)di->ctl_id - IB_DAY_FIRST;
    fill_rect(r.left, r.top, r.right - 2, r.bottom - 2,
              weekday_fill(p ? p->work_pref[d] : 0, avail_optin(), p != nullptr));
    draw_rect_outline(r.left, r.top, r.right - 2, r.bottom - 2, 15);
    item_end(di, &st, dc);
    return 1;
}

// Button 1092: the block information of the cursor cell's person.
static int draw_block_button(const draw_item_rec *di) {
    draw_state_rec st;
    rect_rec r;
    dc_rec *dc = item_begin(di, &st, &r);
    if (!dc) return 1;
    obj_rec *o = cur_cell_obj();
    staff_rec *p = o && find_obj(OBJ_STAFF, o->id) == o ? (staff_rec *)o : nullptr;
    if (p) draw_block_info(p, &r, di->control);
    item_end(di, &st, dc);
    return 1;
}

int list_option_button(int id) {
    return (id >= 1110 && id <= 1119) || id == 1126 || id == 1127 || id == 1219 || (id >= 1475 && id <= 1477);
}

int list_option_on(int id) {
    switch (id) {
    case 1110:
    case 1111:
    case 1112:
    case 1113:
        return sel_list_mode == id - 1110;
    case 1114:
        return list_show_targets;
    case 1115:
        return list_show_tallies;
    case 1116:
        return list_show_xcov;
    case 1117:
        return list_hide_conflicts;
    case 1118:
        return list_busy_bar;
    case 1127:
        return list_block_snippet;
    case 1219:
        return clinic_same_time_flag;
    case 1475:
        return list_hide_overlaps;
    case 1476:
        return list_multi_column;
    case 1477: {
        obj_rec *c = clinic_layer ? layer_clinic() : nullptr;
        return c && (c->kind_bytes[KB_BIU] & CONTINUITY_CLINIC) != 0;
    }
    default:
        return 0;
    }
}

// A list-option button: its face by the option's state, its short caption
// in the centre.
static int draw_option_button(const draw_item_rec *di) {
    draw_state_rec st;
    rect_rec r;
    dc_rec *dc = item_begin(di, &st, &r);
    if (!dc) return 1;
    int on = list_option_on((int)di->ctl_id);
    fill_rect(r.left, r.top, r.right - 2, r.bottom - 2, on ? 0 : 31);
    draw_rect_outline(r.left, r.top, r.right - 2, r.bottom - 2, 16);
    static const struct {
        int id;
        const char *glyph;
    } glyphs[] = {{1110, "1"},  {1111, "Av"}, {1112, "All"}, {1113, "o"}, {1114, "S"}, {1115, "C"},
                  {1116, "X"},  {1117, "c"},  {1118, "b"},   {1119, ">"}, {1126, "T"}, {1127, "3"},
                  {1219, "||"}, {1475, "t"},  {1476, "m"},   {1477, "cc"}};
    for (auto &g : glyphs)
        if (g.id == (int)di->ctl_id) {
            int n = (int)strlen(g.glyph);
            int w = text_width(g.glyph, n);
            set_text_colors(di->control && !is_enabled(di->control) ? 7 : 15, -2);
            draw_text(g.glyph, (r.left + r.right - w) / 2, (r.top + r.bottom) / 2 + line_height() / 3, n);
        }
    item_end(di, &st, dc);
    return 1;
}

int infobox_date_button_day(int id) {
    if (!cpg) return 0;
    int first = id == 1395;
    if (cpg->view_mode == VIEW_ALL_STAFF) {
        // The custom tally range: a side not chosen yet starts, and stays,
        // at the page's own first or last day.
        int *slot = &settings.custom_tally_range[first ? 0 : 1];
        if (!*slot) *slot = first ? cpg->jd : cpg->jd + cpg->ndays - 1;
        return *slot;
    }
    return first ? cpg->jd : cpg->jd + cpg->ndays - 1;
}

// A date button (1395 the first day, 1396 the last) shows its day as its
// caption; the trade-pool button (1084) its drawn icon.
static int draw_date_or_pool_button(const draw_item_rec *di) {
    int id = (int)di->ctl_id;
    if (id != 1084 && di->control) {
        char day[24] = "";
        int jd = infobox_date_button_day(id);
        if (jd) date_mdy(jd, day, '-');
        set_text_if_changed(di->control, day);
    }
    return draw_owner_button(infobox_hwnd, id, di);
}

int infobox_draw_item(const draw_item_rec *di) {
    if (!di) return 0;
    int id = (int)di->ctl_id;
    if (id == 1084 || id == 1395 || id == 1396) return draw_date_or_pool_button(di);
    if (list_option_button(id)) return draw_option_button(di);
    if (id == IB_LIST) return draw_list_item(di);
    if (id >= IB_DAY_FIRST && id <= IB_DAY_LAST) return draw_weekday_button(di);
    if (id == IB_CLINIC_BLOCKS) return draw_block_button(di);
    return 0;
}
