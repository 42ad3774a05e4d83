// The toolbar strip across the top of the main window (see toolbar.h).
//
// The main window has no toolbar control: every paint draws the strip's
// buttons from the drawing primitives and registers a hover region per
// button whose kind is the button's code. The hover text shows as a tip;
// a click on the region goes to the hot-spot click handler, which decides
// what the code does. A button drawn filled shows that its state is on.
//
// Sections: measures and button rectangles; page hot characters; the
// strip; the period arrows; redraws.
#include "views/toolbar.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/gme_fields.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "views/preview.h"
#include "tally/period_box.h"
#include "rules/coverage.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/clinic_label.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/icons.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/text_layout.h"

uint8_t toolbar_h;
uint8_t tb_size;
int16_t tb_right;
uint8_t tb_pressed;
rect_rec tool_rect;
int sys_text_h = 16;
int (*requests_waiting_hook)();
void (*strip_end_moved_hook)();

// ---------------------------------------------------------------------------
// Measures and button rectangles

void compute_tb_size() {
    int s = line_px + (line_px > 20 ? 4 : 0) + pen_width + 1;
    rect_rec work;
    if (s <= 12 && work_area(&work) && work.right > 1000) s++;
    // The heading band keeps (line_px + 1) x 1.5 + 10 pixels for the strip
    // and its frame: the strip never reaches into the heading labels.
    int room = (int)((line_px + 1) * 1.5 + 10) - 4;
    while (s > 6 && (int)(1.5 * s + 5) > room) s--;
    tb_size = (uint8_t)s;
    toolbar_h = (uint8_t)(int)(1.5 * s + 5);
}

void next_tool_rect(rect_rec *r, int fill, int extra, int fill_color, int flags) {
    int left = r->right + ((flags & 2) ? 2 : 5);
    if (flags & 1) {
        left += 6;
        draw_line(left, 1, left, r->bottom + 4, 7);
        draw_line(left + 1, 1, left + 1, r->bottom + 4, 0);
        left += (flags & 4) ? 6 : 12;
    }
    r->left = left;
    r->right = left + tb_size + extra;
    r->top = tb_pressed ? 6 : 5;
    r->bottom = toolbar_h;
    if (fill) fill_rect_r(r, fill_color < 0 ? 24 : fill_color);
}

// ---------------------------------------------------------------------------
// Page hot characters

// A page's hot character and its place in the staff type's name are kept
// in two of the page's painter bytes.
enum { HOT_CHAR = 0, HOT_POS = 1 };

int page_hot_char(const page_rec *p) {
    return p ? p->painter_bytes[HOT_CHAR] : 0;
}

// The first digit, or else letter, of the name among its first 22
// characters that no page in taken[] has; 0 when none is free. With any
// set, the first digit or letter regardless.
static int free_char(const char *name, const char *taken, int any, int *pos) {
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; name[i] && i < 22; i++) {
            int c = (unsigned char)name[i];
            int ok = pass == 0 ? (c >= '1' && c <= '9') : isalpha(c);
            if (!ok) continue;
            int up = toupper(c);
            if (!any && strchr(taken, up)) continue;
            *pos = i;
            return up;
        }
    return 0;
}

void assign_page_hotkeys(page_rec *only) {
    char taken[400] = "";
    int n = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (p->kind_field != PAGE_BLOCK) continue;
        const skill_rec *type = (const skill_rec *)find_obj(OBJ_SKILL, p->staff_type);
        if (!type) continue;
        if (only && p != only) {
            if (p->painter_bytes[HOT_CHAR] && n < (int)sizeof taken - 1)
                taken[n++] = (char)p->painter_bytes[HOT_CHAR];
            continue;
        }
        int pos = 0, c = 0;
        if (p->icab[0]) {
            c = toupper((unsigned char)p->icab[0]);
            const char *at = strstr(type->name, p->icab);
            pos = at ? (int)(at - type->name) : 0;
        } else {
            c = free_char(type->name, taken, 0, &pos);
            if (!c) c = free_char(type->name, taken, 1, &pos);
        }
        p->painter_bytes[HOT_CHAR] = (uint8_t)c;
        p->painter_bytes[HOT_POS] = (uint8_t)pos;
        if (c && n < (int)sizeof taken - 1) taken[n++] = (char)c;
        taken[n] = 0;
    }
}

// ---------------------------------------------------------------------------
// The strip

// Registers the hover region of the button just drawn.
static void button_tip(const char *text, int code, int key = 0) {
    add_hotspot_rect(main_hwnd, text, code, key, &tool_rect);
}

// The block pages with a tab, with the tab's state.
static int block_page_count() {
    int n = 0;
    for (obj_rec *o = page_list; o; o = o->next)
        if (((page_rec *)o)->kind_field == PAGE_BLOCK) n++;
    return n;
}

static int staff_count() {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) n++;
    return n;
}

// Whether the document has a service of the call type kind (call: above
// 0, shift: -1).
static int has_service_kind(int shift) {
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (shift ? s->call_type == -1 : s->call_type > 0) return 1;
    }
    return 0;
}

// The page tabs of a block document.
static void draw_tabs() {
    int n = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (p->kind_field != PAGE_BLOCK || !p->on_toolbar) continue;
        const skill_rec *type = (const skill_rec *)find_obj(OBJ_SKILL, p->staff_type);
        int shown = p == cpg || (clinic_page && cpg && cpg->staff_type == p->staff_type);
        int selected = type && settings.all_staff_view && type->selected;
        int fill = shown ? 0 : selected || !(block_page || clinic_page) ? 24 : -2;
        next_tool_rect(&tool_rect, fill != -2, 0, fill, 0);
        int color = type ? type->color : 15;
        draw_tab_frame(&tool_rect, color, p->publ != 0);
        char label[4] = "";
        int c = p->painter_bytes[HOT_CHAR];
        if (p->icab[0])
            snprintf(label, sizeof label, "%.2s", p->icab);
        else if (c)
            snprintf(label, sizeof label, "%c", c);
        int saved = font_size;
        font_select(p->icab[0] ? tb_size - 2 : tb_size, 0);
        set_text_colors(color, -2);
        int w = text_width(label, (int)strlen(label));
        draw_text(label, (tool_rect.left + tool_rect.right - w) / 2, tool_rect.bottom - 3,
                  (int)strlen(label));
        font_select(saved, 0);
        char tip[120];
        const char *name = type ? type->name : p->name;
        if (c >= '0' && c <= '9')
            snprintf(tip, sizeof tip, "%s  Alt+S+%c", name, c);
        else
            snprintf(tip, sizeof tip, "%s page", name);
        add_hotspot_rect(main_hwnd, tip, TB_TAB + n, p->staff_type, &tool_rect);
        n++;
    }
}

// The "View toolbar" handle shown while T&oolbar is off.
static void draw_toolbar_handle() {
    rect_rec r = {5, tool_rect.top, 5 + tb_size + 14, tool_rect.top + 6};
    draw_rect_outline_r(&r, 1);
    for (int x = r.left + 2; x < r.right - 1; x += 2) draw_line(x, r.top + 1, x, r.bottom - 1, 0);
    int cx = (r.left + r.right) / 2;
    draw_arrow_down(cx - 2, r.bottom - 1, 3, 3, 1);
    tool_rect = r;
    button_tip("View toolbar", TB_VIEW_TOOLBAR);
    toolbar_h = (uint8_t)(r.bottom);
    tb_right = (int16_t)(r.right + 4);
}

// Buttons 9 to 20: formats, views, boxes, highlight and help; size is the
// strip's button size.
static void draw_view_buttons(int size, int block_doc) {
    // 9.-10. table and calendar format
    tb_size = (uint8_t)(size + 2);
    next_tool_rect(&tool_rect, !calendar_view, 0, 24, block_doc ? 1 : 0);
    draw_table_icon(&tool_rect, 15, 2);
    button_tip(block_doc ? "Table format" : "Schedule in Table format", TB_TABLE);
    tb_size = (uint8_t)(size + 5);
    next_tool_rect(&tool_rect, calendar_view, 0, 24, 0);
    {
        rect_rec c = {tool_rect.left + 2, tool_rect.top + 1, tool_rect.right - 2, tool_rect.bottom - 1};
        draw_calendar_icon(&c, 15, 0);
    }
    button_tip(block_doc ? "Calendar format" : "Schedule in Calendar format", TB_CALENDAR);
    tb_size = (uint8_t)size;
    // 11. work preferences, 12. site coverage
    if (!block_doc) {
        next_tool_rect(&tool_rect, person_view, 0, 24, 0);
        draw_face_icon(&tool_rect, 1, 15);
        button_tip("Work preferences \r\rRight click to set default view. \rCtrl click for alternate view.",
                   TB_PREFERENCES);
    }
    int sites = 0;
    for (obj_rec *o = site_list; o && !sites; o = o->next)
        sites = site_coverage_rows((const site_rec *)o) > 0;
    if (sites) {
        next_tool_rect(&tool_rect, site_coverage_view, 0, 24, 2);
        draw_site_icon(&tool_rect, 1, 13);
        button_tip("Site coverage", TB_SITES);
    }
    // 13. statistics, 14. content, 15. InfoBox
    next_tool_rect(&tool_rect, class_view, 0, 24, 0);
    draw_sigma_icon(&tool_rect, 2, 15);
    button_tip("Statistics  ^T", TB_STATISTICS);
    next_tool_rect(&tool_rect, settings.cont_open, 0, 24, 1);
    draw_content_icon(&tool_rect, 0, row_mode_site ? 1 : settings.cont_open ? 16 : 0, 0);
    button_tip("Schedule content", TB_CONTENT);
    next_tool_rect(&tool_rect, settings.infobox_open, 0, 24, 0);
    draw_info_icon(&tool_rect, 1);
    button_tip("Infobox", TB_INFOBOX);
    // 16. tally range
    if (svc_rows || class_view || clinic_page) {
        next_tool_rect(&tool_rect, settings.tspan_open, 0, 24, 0);
        draw_tally_range_icon(&tool_rect, 1, 15);
        const char *tip = class_view   ? "Tally over..."
                          : shift_page ? "Set tally range & whether\rto tally by hours or shifts."
                                       : "Set day-range view span.";
        button_tip(tip, TB_TALLY_RANGE);
    }
    // 17. custom shift times and split shift, 18. post a note
    if (!block_doc && svc_rows) {
        next_tool_rect(&tool_rect, settings.late_open, 0, 24, 0);
        int cx = (tool_rect.left + tool_rect.right) / 2, cy = (tool_rect.top + tool_rect.bottom) / 2;
        circle_outline(cx, cy, tb_size / 2 - 1, 15);
        draw_line(cx, cy, cx, cy - tb_size / 3, 15);
        draw_line(cx, cy, cx + tb_size / 4, cy, 15);
        button_tip("Customize shift times", TB_SHIFT_TIMES);
        next_tool_rect(&tool_rect, settings.splitsh_open, 0, 24, 0);
        draw_line(tool_rect.left + 2, tool_rect.bottom - 2, tool_rect.right - 2, tool_rect.top + 2, 12);
        button_tip("Split shift", TB_SPLIT_SHIFT);
    }
    if (svc_rows || person_view) {
        next_tool_rect(&tool_rect, settings.pnote_open, 0, 24, 0);
        fill_rect(tool_rect.left + 2, tool_rect.top + 2, tool_rect.right - 2, tool_rect.bottom - 2, 74);
        draw_rect_outline(tool_rect.left + 2, tool_rect.top + 2, tool_rect.right - 2, tool_rect.bottom - 2,
                          7);
        // Ctrl+N is File > New, and goes to the note box only while it is
        // open; block schedules also open it with Alt+N.
        button_tip(acad_sched ? "Post a note - Alt+N\r(Ctrl+N posts it while the note box is open)"
                              : "Post a note\r(Ctrl+N posts it while the note box is open)",
                   TB_NOTE);
    }
    // 19. highlight, 20. help
    tb_size = (uint8_t)(size + 1);
    next_tool_rect(&tool_rect, settings.hl_match, 0, 24, 1);
    draw_highlight_icon(&tool_rect, 15, 3);
    {
        char tip[160];
        snprintf(tip, sizeof tip,
                 "Highlight %scells that match the cursor cell.\rRight click for more highlighting options.",
                 block_page ? "& tally " : "");
        button_tip(tip, TB_HIGHLIGHT);
    }
    tb_size = (uint8_t)(size - 1);
    next_tool_rect(&tool_rect, 0, 0, 24, 1 | 4);
    {
        rect_rec h = {tool_rect.left + 1, tool_rect.top + 1, tool_rect.right - 1, tool_rect.bottom - 1};
        draw_help_icon(&h);
    }
    button_tip("Help", TB_HELP);
    tb_size = (uint8_t)size;
}

// The new-requests button: a face, yellow while people's new requests wait
// at the service, with a small blue triangle under it. A click fetches the
// requests, a right click opens their options.
static void draw_requests_button() {
    int waiting = requests_waiting_hook ? requests_waiting_hook() : 0;
    const rect_rec &r = tool_rect;
    int w = r.right - r.left, h = r.bottom - r.top - 4;
    int radius = ((w < h ? w : h) - 1) / 2;
    if (radius < 3) radius = 3;
    int cx = (r.left + r.right) / 2, cy = r.top + radius + 1;
    fill_circle(cx, cy, radius, waiting > 0 ? 14 : 16);
    circle_outline(cx, cy, radius, 7);
    int eye = radius / 3 > 1 ? radius / 3 : 1;
    fill_rect(cx - eye - 1, cy - eye, cx - eye + 1, cy - eye + 2, 15);
    fill_rect(cx + eye - 1, cy - eye, cx + eye + 1, cy - eye + 2, 15);
    draw_line(cx - eye, cy + eye, cx + eye + 1, cy + eye, 15);
    plat_point tri[3] = {{cx - 3, r.bottom - 3}, {cx + 4, r.bottom - 3}, {cx, r.bottom}};
    fill_polygon(tri, 3, 1);
    char tip[160];
    if (waiting > 0)
        snprintf(tip, sizeof tip,
                 "Click to get new requests for %d %s.\r\rRight click for auto-fetch & other options.",
                 waiting, waiting == 1 ? "person" : "people");
    else
        snprintf(tip, sizeof tip, "No new requests\r\rRight click for auto-fetch & other options.");
    button_tip(tip, TB_REQUESTS);
}

int draw_toolbar() {
    if (!cpg || printing) return 0;
    int16_t right_before = tb_right;
    compute_tb_size();
    tool_rect = {0, tb_pressed ? 6 : 5, tb_pressed ? 1 : 0, toolbar_h};
    assign_page_hotkeys(nullptr);
    int saved_font = font_size;
    font_select(tb_size, 0);
    if (!settings.show_toolbar) {
        draw_toolbar_handle();
        font_select(saved_font, 0);
        if (status_text) status_line_draw(0);
        return 0;
    }
    int block_doc = acad_sched;
    int ones = row_mode == ROW_MODE_ONES;
    int size = tb_size;
    // 1. the tabs, 2. all staff
    if (block_doc) draw_tabs();
    if (block_page_count() > 1 && staff_count() < 100) {
        int on = settings.all_staff_view;
        next_tool_rect(&tool_rect, on, 0, block_page ? 0 : 24, 0);
        draw_all_staff_icon(on, &tool_rect, 0);
        button_tip("View all staff", TB_ALL_STAFF);
    }
    // 4. next block page: only a block schedule has block pages to list
    // (a call and shift schedule keeps none); without it the first page
    // button below gets the separator.
    int page_sep = block_doc ? 0 : 1;
    if (block_doc) {
        int on = block_page && !class_view;
        next_tool_rect(&tool_rect, on, 0, 24, 1);
        draw_pages_icon(&tool_rect, 15);
        char tip[200], which[120] = "";
        const page_rec *last =
            last_block_page_id > 0 ? (const page_rec *)find_obj(OBJ_PAGE, last_block_page_id) : nullptr;
        if (!block_page && last) {
            const obj_rec *t = find_obj(OBJ_SKILL, last->staff_type);
            if (t) snprintf(which, sizeof which, " [%s]", t->name);
        }
        snprintf(tip, sizeof tip, "%s%s  ^B", block_page ? "Next block page" : "Last Block page", which);
        button_tip(tip, TB_NEXT_BLOCK_PAGE);
    }
    // 5.-8. call, shift, clinic schedules
    int shown_kind = class_view ? last_call_page_type : (int)cpg->kind_field;
    if (block_doc || (has_service_kind(0) && !ones)) {
        int on = !person_view && shown_kind == PAGE_CALL;
        tb_size = (uint8_t)(size - 1);
        next_tool_rect(&tool_rect, on, 0, 24, page_sep);
        page_sep = 0;
        draw_call_icon(&tool_rect, on ? 24 : 16, 0);
        button_tip("Call schedule  ^A", TB_CALL);
        tb_size = (uint8_t)size;
    }
    if (block_doc || (has_service_kind(1) && !ones)) {
        int on = !person_view && shown_kind == PAGE_SHIFT;
        tb_size = (uint8_t)(size - 2);
        next_tool_rect(&tool_rect, on, 0, 24, page_sep);
        page_sep = 0;
        draw_shift_icon(&tool_rect, 15);
        button_tip("Shift schedule  ^H", TB_SHIFT);
        tb_size = (uint8_t)size;
    }
    if (block_doc) {
        int on = !person_view && shown_kind == PAGE_CLINIC;
        tb_size = (uint8_t)(size - 2);
        next_tool_rect(&tool_rect, on, 0, 24, 0);
        draw_clinic_label(nullptr, 0, tool_rect.right - 2, tool_rect.top + 3, 1, 1, 1, nullptr);
        draw_clinic_label(nullptr, 0, tool_rect.right - 2, tool_rect.top + 3 + tb_size / 2, 2, 1, 1, nullptr);
        button_tip("Clinic schedule  ^L", TB_CLINIC);
        tb_size = (uint8_t)size;
    }
    if (block_doc && gme_tools_on) {
        next_tool_rect(&tool_rect, shown_kind == PAGE_GME, 0, 24, 0);
        set_text_colors(15, -2);
        text_style_set(1);
        int w = text_width("$", 1);
        draw_text("$", (tool_rect.left + tool_rect.right - w) / 2, tool_rect.bottom - 3, 1);
        text_style_set(0);
        button_tip("GME Tools", TB_GME);
    }
    // The GME page keeps only the page buttons: its fields take no view,
    // and the view buttons' regions of an earlier paint go with them.
    if (cpg->kind_field != PAGE_GME) {
        draw_view_buttons(size, block_doc);
    } else {
        static const int view_codes[] = {
            TB_TABLE,       TB_CALENDAR,    TB_PREFERENCES, TB_SITES, TB_STATISTICS, TB_CONTENT, TB_INFOBOX,
            TB_TALLY_RANGE, TB_SHIFT_TIMES, TB_SPLIT_SHIFT, TB_NOTE,  TB_HIGHLIGHT,  TB_HELP};
        for (int code : view_codes) remove_hotspots_kind(code & 0xffff);
    }
    // The frame.
    tb_right = (int16_t)(tool_rect.right + 6);
    draw_rect_outline(0, 0, tb_right, toolbar_h + 4, 7);
    draw_line(0, 0, tb_right, 0, 0);
    draw_line(0, 0, 0, toolbar_h + 4, 0);
    // In the person view the new-requests button stands outside the frame;
    // what follows the strip (the away picker) follows the button.
    if (person_view) {
        tool_rect.right = (int16_t)(tb_right + 8 - 5);
        next_tool_rect(&tool_rect, 0, 0, 0, 0);
        draw_requests_button();
        tb_right = (int16_t)(tool_rect.right + 6);
    }
    font_select(saved_font, 0);
    if (status_text) status_line_draw(0);
    if (tb_right != right_before && strip_end_moved_hook) strip_end_moved_hook();
    return 0;
}

// ---------------------------------------------------------------------------
// The period arrows

int draw_quarter_arrows() {
    if (printing || !cpg) return 0;
    if (!(svc_rows || clinic_page || class_view || person_view || block_year_window_applies())) return 0;
    int h = sys_text_h > 0 ? sys_text_h : 16;
    rect_rec cell;
    int saved = rel_coords;
    rel_coords = 0;
    cell_rect(0, 0, &cell);
    rel_coords = saved;
    if (calendar_view) cell = {1, toolbar_h + 10, 4 * line_px + 13, toolbar_h + 10 + toolbar_h};
    int w = cell.right - cell.left;
    if (w <= 2 * h) return 0;
    rect_rec meet;
    intersect_rect(&meet, &cell, &clip_rect);
    if (meet.right < meet.left || meet.bottom < meet.top) return 0;
    int group = 3 * h < w - 6 ? 3 * h : w - 6;
    int left = cell.left + (w - group) / 2;
    int top = cell.top + (cell.bottom - cell.top - h) / 2;
    int third = group / 3;
    rect_rec back = {left, top, left + third - 1, top + h};
    rect_rec mid = {left + third, top, left + 2 * third - 1, top + h};
    rect_rec next = {left + 2 * third, top, left + group, top + h};
    if (class_view) {
        // quarter steps of the class view's tally page
        draw_left_arrow_icon(&back, 1, 0);
        draw_right_arrow_icon(&next, 1, 0);
        add_hotspot_rect(main_hwnd, "Back a quarter", TB_QUARTER_BACK, 0, &back);
        add_hotspot_rect(main_hwnd, "Advance a quarter", TB_QUARTER_NEXT, 0, &next);
        return 0;
    }
    int at_start = cpg->jd <= sched_first_jd;
    int at_end = cpg->jd + cpg->ndays >= sched_last_jd;
    draw_left_arrow_icon(&back, 1, at_start);
    today_day_number();
    int today_in = today_jd >= sched_first_jd && today_jd < sched_last_jd;
    if (today_in)
        draw_today_button(&mid, 0, 0);
    else
        draw_span_arrows(&mid, 1, 0, 1, 0);
    draw_right_arrow_icon(&next, 1, at_end);
    // The tips name the period the arrows step by ("Next month").
    char tip[120], prev_tip[120], next_tip[120];
    period_nav_tips(tip, sizeof tip, prev_tip, next_tip, 1);
    add_hotspot_rect(main_hwnd, prev_tip, TB_PERIOD_BACK, at_start, &back);
    add_hotspot_rect(main_hwnd, tip, TB_PERIOD_MIDDLE, 0, &mid);
    add_hotspot_rect(main_hwnd, next_tip, TB_PERIOD_NEXT, at_end, &next);
    return 0;
}

// ---------------------------------------------------------------------------
// Redraws

void redraw_toolbar() {
    draw_begin(nullptr);
    rect_rec saved;
    get_clip_rect(&saved);
    set_clip(0, 0, client_rect.right, toolbar_h + 4);
    repaint_page();
    set_clip_r(&saved);
    draw_end();
}

void redraw_toolbar_end() {
    draw_begin(nullptr);
    rect_rec saved;
    get_clip_rect(&saved);
    set_clip(tb_right - 24, 0, tb_right, toolbar_h + 4);
    fill_rect_r(&clip_rect, 16);
    draw_toolbar();
    set_clip_r(&saved);
    draw_end();
}

void refresh_toolbar_button(int code) {
    draw_begin(nullptr);
    rect_rec saved, r = {0, 0, client_rect.right, toolbar_h + 4};
    get_clip_rect(&saved);
    if (hotspot_rect_of_kind(code & 0xffff, &r)) rect_inflate(&r, 1);
    set_clip_r(&r);
    int low = code & 0xffff;
    if (low >= 8 && low <= 200) {
        fill_rect_r(&r, 16);
        draw_toolbar();
        uint8_t mode = count_mode;
        count_mode = 0;
        repaint_page();
        count_mode = mode;
    } else if (low >= 201 && low <= 203) {
        fill_rect_r(&r, 16);
        draw_quarter_arrows();
    } else {
        repaint_page();
    }
    set_clip_r(&saved);
    draw_end();
}

// ---------------------------------------------------------------------------
// A framed box

void draw_3d_box(const rect_rec *r, int pressed, int colour) {
    int w = r->right - r->left;
    rect_rec in = {r->left + 1, r->top + 1, r->right - 1, r->bottom - 1};
    if (w <= ((printing || preview_state) ? 12 : 14)) {
        // Too small for edges: a flat outlined box.
        draw_rect_outline(r->left, r->top, r->right, r->bottom, 22);
        fill_rect_r(&in, 31);
        return;
    }
    int top_left = pressed ? 15 : (colour == 14 || colour == 36) ? 7 : 0;
    draw_line(r->left, r->bottom, r->left, r->top, top_left);
    draw_line(r->left, r->top, r->right, r->top, top_left);
    draw_line(r->right, r->top, r->right, r->bottom, 15);
    draw_line(r->right, r->bottom, r->left, r->bottom, 15);
    fill_rect_r(&in, colour);
    if (pressed) {
        draw_rect_outline(in.left, in.top, in.right - 1, in.bottom - 1, 7);
    } else {
        draw_line(in.right - 1, in.top, in.right - 1, in.bottom - 1, 7);
        draw_line(in.right - 1, in.bottom - 1, in.left, in.bottom - 1, 7);
    }
}
