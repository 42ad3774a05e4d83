// The InfoBox's drawn items: its toggle buttons and a person's tally bar.
//
// Every picture draws through the drawing layer into the current drawing
// target, so a test records the calls instead of looking at pixels; the
// owner-drawn button's draw record only makes its canvas the target first.
#include "panels/infobox_draw.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/row_preds.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/clinic_box_cells.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/request_edits.h"
#include "panels/service_settings.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/dialog_helpers.h"
#include "tally/person_count.h"
#include "views/draw.h"
#include "views/icons.h"
#include "views/xcover_marks.h"

int tally_bar_offset[2];
float tally_bar_scale[2] = {1.0f, 1.0f};
unsigned char tally_bar_hours;
char tally_bar_tip[300];
int block_info_range[2];

enum { BUSY_TIP_KIND = 21 };
enum { BAR_MAX_UNITS = 25, LONG_RANGE_DAYS = 320, TOGGLE_ON = 0, TOGGLE_OFF = 31, GLYPH = 15, GLYPH_OFF = 7 };

int cell_unit() {
    return 4;
}

// Whether a record the cursor gave is a service or a line: only those hold
// a service's fields (a row of another view may be a site or a person).
static int service_or_line(const obj_rec *s) {
    return s && (find_in_list(s->id, service_list) == s || find_in_list(s->id, line_list) == s);
}

int toggle_button_on(int id) {
    obj_rec *s = cursor_service();
    int ck = cpg ? cursor_cell_kind() : CK_NONE;
    switch (id) {
    case 1120:
    case 1121:
    case 1122:
        return s && (ck == CK_SERVICE || ck == OBJ_LINE) && (s->kind_bytes[0] & (1 << (id - 1120))) != 0;
    case 1123:
        return s && block_page
                   ? 0
                   : service_or_line(s) && ((service_rec *)s)->spgr && ((service_rec *)s)->spgr[0];
    case 1427:
        return service_or_line(s) && (int8_t)((service_rec *)s)->onwo > 0;
    default:
        return 0;
    }
}

void toggle_button_face(int id, const rect_rec *r, int on, int enabled) {
    int l = r->left, t = r->top, rr = r->right - 1, b = r->bottom - 1;
    fill_rect(l, t, rr, b, on ? TOGGLE_ON : TOGGLE_OFF);
    int glyph = enabled ? GLYPH : GLYPH_OFF;
    int cx = (l + rr) / 2, cy = (t + b) / 2;
    switch (id) {
    case 1120: // B: the letter drawn twice, one pixel apart
        for (int dx = 0; dx < 2; dx++) {
            draw_line(cx - 3 + dx, cy - 4, cx - 3 + dx, cy + 4, glyph);
            draw_line(cx - 3 + dx, cy - 4, cx + 1 + dx, cy - 4, glyph);
            draw_line(cx - 3 + dx, cy, cx + 1 + dx, cy, glyph);
            draw_line(cx - 3 + dx, cy + 4, cx + 1 + dx, cy + 4, glyph);
            draw_line(cx + 2 + dx, cy - 3, cx + 2 + dx, cy - 1, glyph);
            draw_line(cx + 2 + dx, cy + 1, cx + 2 + dx, cy + 3, glyph);
        }
        break;
    case 1121: // I: slanted strokes
        draw_line(cx + 1, cy - 4, cx - 2, cy + 4, glyph);
        draw_line(cx, cy - 4, cx + 3, cy - 4, glyph);
        draw_line(cx - 3, cy + 4, cx, cy + 4, glyph);
        break;
    case 1122: // U: the letter underlined
        draw_line(cx - 3, cy - 4, cx - 3, cy + 2, glyph);
        draw_line(cx + 3, cy - 4, cx + 3, cy + 2, glyph);
        draw_line(cx - 3, cy + 2, cx + 3, cy + 2, glyph);
        draw_line(cx - 4, cy + 4, cx + 4, cy + 4, glyph);
        break;
    case 1123: { // L: a padlock on block pages, else a pager
        rect_rec in{l + 3, t + 3, rr - 2, b - 2};
        if (block_page) {
            draw_lock_icon(&in, glyph, !on);
        } else {
            draw_rect_outline(cx - 3, cy - 4, cx + 3, cy + 4, glyph);
            draw_line(cx - 1, cy - 2, cx + 1, cy - 2, glyph);
        }
        break;
    }
    case 1124: // H: a small clock
        circle_outline(cx, cy, 4, glyph);
        draw_line(cx, cy, cx, cy - 3, glyph);
        draw_line(cx, cy, cx + 2, cy, glyph);
        break;
    case 1427: // w: the letter
        draw_line(cx - 4, cy - 3, cx - 2, cy + 3, glyph);
        draw_line(cx - 2, cy + 3, cx, cy - 1, glyph);
        draw_line(cx, cy - 1, cx + 2, cy + 3, glyph);
        draw_line(cx + 2, cy + 3, cx + 4, cy - 3, glyph);
        break;
    case 1125: // p: a small back arrow
        draw_line(cx - 3, cy, cx + 3, cy, glyph);
        draw_line(cx - 3, cy, cx - 1, cy - 2, glyph);
        draw_line(cx - 3, cy, cx - 1, cy + 2, glyph);
        break;
    default:
        break;
    }
}

int draw_toggle_button(const draw_item_rec *item) {
    if (!item || !item->canvas) return 0;
    dc_rec *dc = dc_get_window(item->canvas);
    if (!dc) return 0;
    // The off face is the system's button face: the system colours are
    // taken once, as the menus take them.
    static bool colours_taken;
    if (!colours_taken) {
        load_system_colors();
        colours_taken = true;
    }
    draw_state_rec st;
    rect_rec r = item->rect;
    save_window_draw_state(dc, &r, &st);
    set_clip_r(&r);
    int narrowed = set_block_year_window(1);
    int on = toggle_button_on((int)item->ctl_id);
    if (narrowed) set_block_year_window(0);
    toggle_button_face((int)item->ctl_id, &r, on, item->control ? is_enabled(item->control) : 1);
    draw_end_dc(item->canvas, &st);
    dc_release_window(dc);
    return 1;
}

int draw_tally_bar(staff_rec *p, const rect_rec *r, win_rec *control, const int range[2], int x,
                   int outline) {
    tally_bar_tip[0] = 0;
    if (!p || !r || !range || !list_show_tallies) return 0;
    int days = range[1] - range[0];
    int year = days > LONG_RANGE_DAYS;
    int kind = year ? 1 : 0;
    int idx[2] = {day_offset(range[0]) + 1, day_offset(range[1])};
    double value = infobox_person_tally(p, idx, 0);
    int free_weekends = infobox_free_weekends(p);
    double hours = infobox_person_hours(p) * 0.25;
    if (tally_tenths) value /= 10.0;
    if (value == 0) return 0;
    int colour = (free_weekends > 0 || year) ? 15 : acad_sched ? 14 : 12;
    if (colour == 15 && !acad_sched && list_tally_line_only) colour = 7;
    double shown = tally_bar_hours ? hours : value;
    double length = (shown - tally_bar_offset[kind]) * tally_bar_scale[kind] + 2;
    int units = (int)length;
    if (units < 0) units = 1;
    if (units > BAR_MAX_UNITS) units = BAR_MAX_UNITS;
    if (units == 0) units = 1;
    int u = cell_unit();
    int top = r->bottom - u - 1, bottom = r->bottom - 1;
    int grows_right = !acad_sched || !year;
    int x1 = grows_right ? x + 2 : x - units * u, x2 = grows_right ? x + 2 + units * u : x;
    if (x2 - x1 < 4) x2 = x1 + 4;
    fill_rect(x1, top, x2, bottom, colour);
    draw_rect_outline(x1, top, x2, bottom, outline);
    for (int t = x1 + u; t < x2; t += u) draw_line(t, top, t, bottom, outline);
    char text[24];
    snprintf(text, sizeof text, "%g", value);
    if (outline != 0 || !acad_sched)
        draw_text(text, grows_right ? x2 + 3 : x1 - text_width(text, (int)strlen(text)) - 3, bottom,
                  (int)strlen(text));
    char from[16], to[16];
    date_mdy(range[0], from, '-');
    date_mdy(range[1] - 1, to, '-');
    int n = snprintf(tally_bar_tip, sizeof tally_bar_tip, year ? "for the year %s to %s" : "from %s to %s",
                     from, to);
    if (n < 0) n = 0;
    char what[80];
    int count = (int)value;
    if (cpg && cpg->tallies_hours)
        snprintf(what, sizeof what, "\r%g hrs in %g shift%s", hours, value, count == 1 ? "" : "s");
    else
        snprintf(what, sizeof what, "\r%g shift%s, %g hrs", value, count == 1 ? "" : "s", hours);
    size_t have = strlen(tally_bar_tip);
    snprintf(tally_bar_tip + have, sizeof tally_bar_tip - have, "%s", what);
    if (!year && free_weekends == 0) {
        have = strlen(tally_bar_tip);
        snprintf(tally_bar_tip + have, sizeof tally_bar_tip - have, "\rNo weekend off!");
    }
    if (control) {
        rect_rec tip{x1, top, x2, bottom};
        set_item_tip(get_parent(control), get_control_id(control), tally_bar_tip, &tip);
    }
    return units;
}

// ============================================================================
// The busy bar
// ============================================================================

// A person's busy-bar cells with the view they were computed for.
struct busy_cache_rec {
    int32_t changes, requests, days, first, row;
    uint16_t cells[BUSY_DAYS_MAX];
};

obj_rec *busy_call_rows[ROW_LIST_MAX + 1];
obj_rec *busy_shift_rows[ROW_LIST_MAX + 1];
int64_t busy_rows_ms = -1;
int busy_fills;
int busy_bar_puts;

// Rebuilds the shared call and shift row lists when 2 seconds have passed
// or the services' list head changed since the last build.
static void refresh_busy_rows() {
    static obj_rec *head;
    int64_t now = plat_clock_ms();
    obj_rec *h = first_obj(OBJ_SERVICE);
    if (busy_rows_ms >= 0 && now - busy_rows_ms <= 2000 && h == head) return;
    build_row_list(busy_call_rows, PAGE_CALL);
    build_row_list(busy_shift_rows, PAGE_SHIFT);
    busy_rows_ms = now;
    head = h;
}

// A sum over the person's request slots that changes when one is added,
// moved, stretched or removed.
static int32_t request_key(const staff_rec *p) {
    uint32_t k = 0;
    for (int i = 0; i < MAX_REQUESTS; i++)
        k = k * 31u + (uint32_t)p->req.begin[i] * 7u + (uint32_t)p->req.length[i] * 3u + p->req.kind[i];
    return (int32_t)k;
}

int busy_cells(staff_rec *p, uint16_t *cells, int mode) {
    (void)mode;
    if (!p || !cells || !cpg) return 0;
    int n = cpg->ndays < BUSY_DAYS_MAX ? (int)cpg->ndays : BUSY_DAYS_MAX;
    if (n <= 0) return 0;
    int f = day_index(cpg->jd);
    int row = acad_sched ? 0 : cpg->cur_row;
    if (!p->busy_cache) p->busy_cache = local_alloc(sizeof(busy_cache_rec));
    busy_cache_rec *c = (busy_cache_rec *)p->busy_cache;
    // The person's requests join the key: a request added or moved changes
    // no assignment, yet changes the cells.
    int32_t req = request_key(p);
    if (c && c->changes == assign_change_count && c->requests == req && c->days == n && c->first == f &&
        c->row == row) {
        memcpy(cells, c->cells, (size_t)n * sizeof *cells);
        return n;
    }
    refresh_busy_rows();
    clinic_box_fill(p, cells, cpg->jd, n, nullptr, busy_call_rows, busy_shift_rows);
    busy_fills++;
    if (c) {
        memcpy(c->cells, cells, (size_t)n * sizeof *cells);
        c->changes = assign_change_count;
        c->requests = req;
        c->days = n;
        c->first = f;
        c->row = row;
    }
    return n;
}

// The busy bar as last drawn for a person, to be put back in one copy: a
// list repaints every item while a few bars change. Kept by person id, it
// holds everything the bar's pixels come from: the cells, the geometry,
// the cursor's place, the colours of the codes it paints and the drawing
// state it paints with.
struct bar_look_rec {
    int n, d, w, h, right, width, cursor, acad, person, pen, dash, corner;
    uint32_t colours[15];
    bool operator==(const bar_look_rec &o) const { return !memcmp(this, &o, sizeof o); }
};

// A bar shows at most 199 days (a page of 200 or more shows 120).
enum { BAR_DAYS_MAX = 199 };

struct bar_copy_rec {
    bar_look_rec look;
    uint16_t cells[BAR_DAYS_MAX];
    bitmap_rec *bm = nullptr;
    bar_copy_rec() = default;
    bar_copy_rec(const bar_copy_rec &) = delete;
    bar_copy_rec &operator=(const bar_copy_rec &) = delete;
    ~bar_copy_rec() { bitmap_delete(bm); }
};

// At most one a person of the longest list, and then some: a full cache
// is emptied, as the people it held may be gone.
enum { BAR_COPIES_MAX = 2 * SEL_MAX };
static std::unordered_map<int, bar_copy_rec> bar_copies;

void clear_busy_bar_copies() {
    bar_copies.clear();
}

static bar_look_rec bar_look(int n, int d, int w, int h, int right, int width, int cursor) {
    static const int codes[15] = {0, 1, 8, 9, 10, 12, 14, 15, 16, 37, 40, 44, 53, 66, 67};
    bar_look_rec k;
    memset(&k, 0, sizeof k);
    k.n = n, k.d = d, k.w = w, k.h = h, k.right = right, k.width = width, k.cursor = cursor;
    k.acad = acad_sched, k.person = person_view;
    k.pen = pen_width, k.dash = dash_pattern, k.corner = corner_size;
    for (int i = 0; i < 15; i++) k.colours[i] = code_color(codes[i]);
    return k;
}

int draw_busy_bar(staff_rec *p, const rect_rec *r, win_rec *control, int flag, int x) {
    if (!p || !r || !cpg) return 0;
    int d = cpg->ndays >= 200 ? 120 : (int)cpg->ndays;
    if (d <= 0) return 0;
    int u = cell_unit();
    int w = (r->right - x) / d;
    if (w < u) w = u;
    int h = 8 + 2 * (flag ? 1 : 0) + (u > 4 ? 1 : 0);
    int right = x + d * w;
    rect_rec bar{x, r->bottom - h, right, r->bottom};
    static uint16_t cells[BUSY_DAYS_MAX + 7];
    int n = busy_cells(p, cells, 1);
    if (n <= 0) return 0;
    if (d < n) n = d;
    int cursor = cursor_day() - cpg->jd;
    // With the item's own area the bar covers it all (the part right of
    // the bar cleared): such a bar can be kept and put back.
    bar_copy_rec *kept = nullptr;
    bar_look_rec look{};
    rect_rec area{x, bar.top, r->right - 1, r->bottom - 1};
    if (control) {
        set_item_hot_spot(get_parent(control), get_control_id(control), p->name, &bar, BUSY_TIP_KIND, p->id);
        look = bar_look(n, d, w, h, right, r->right - x, cursor >= 0 && cursor < n ? cursor : -1);
        auto at = bar_copies.find(p->id);
        if (at != bar_copies.end()) {
            kept = &at->second;
            if (kept->bm && kept->look == look && !memcmp(kept->cells, cells, (size_t)n * sizeof *cells) &&
                draw_copy_put(kept->bm, area.left, area.top)) {
                busy_bar_puts++;
                return 1;
            }
        }
        if (right < r->right) fill_rect(right, bar.top, r->right - 1, r->bottom - 1, 0);
        fill_rect_r(&bar, 16);
        draw_rect_outline(bar.left, bar.top, bar.right - 1, bar.bottom - 1, 15);
    }
    // Whole weeks from the page's first day, the cursor day marked.
    for (int i = 0; i < n; i += 7) {
        rect_rec week{x + i * w, bar.top + 1, x + (i + 7) * w, bar.bottom - 1};
        if (week.right > right) week.right = right;
        int count = n - i < 7 ? n - i : 7;
        clinic_box_draw_week(cells + i, count, &week, w, cursor >= i && cursor < i + 7 ? cursor - i : -1);
    }
    if (control) {
        bitmap_rec *bm = draw_copy_take(&area);
        if (!bm) return 1;
        if (!kept) {
            if (bar_copies.size() >= BAR_COPIES_MAX) clear_busy_bar_copies();
            kept = &bar_copies[p->id];
        }
        bitmap_delete(kept->bm);
        kept->bm = bm;
        kept->look = look;
        memcpy(kept->cells, cells, (size_t)n * sizeof *cells);
    }
    return 1;
}

// ============================================================================
// The block snippet
// ============================================================================

// The block page of the person's staff type: the first page of type 1
// whose staff type is the person's, null when there is none.
static page_rec *staff_block_page(const staff_rec *p) {
    for (obj_rec *o = first_obj(OBJ_PAGE); o; o = o->next)
        if (o->kind_field == PAGE_BLOCK && ((page_rec *)o)->staff_type == p->kind_field) return (page_rec *)o;
    return nullptr;
}

// The block of the page that holds the day, 0 when none.
static int block_at(const page_rec *pg, int day) {
    for (int k = 1; k <= pg->block_count && k + 1 < MAX_BLOCKS; k++)
        if (day >= pg->block_starts[k] && day < pg->block_starts[k + 1]) return k;
    return 0;
}

// The person's service in a block of the page: the day value on the
// block's first day, else on its middle day (a split block's second half
// shows its first); 0 without one. Read from the days, so any page may be
// current.
static int block_value(const staff_rec *p, const page_rec *pg, int col) {
    if (!p->days) return 0;
    int first = day_index(pg->block_starts[col]), end = day_index(pg->block_starts[col + 1]);
    int mid = (first + end) / 2;
    int at[2] = {first, mid};
    for (int d : at)
        if (d >= 1 && d <= DAY_LAST_INDEX && p->days->v[d] > 0) return p->days->v[d];
    return 0;
}

// The cross-cover dots of the person's cross cover in each of the three
// blocks, at the top left of its column, "X-cover %s" their tip.
static void block_xcover_dots(const staff_rec *p, const page_rec *pg, int k, const rect_rec *r, int w,
                              win_rec *control) {
    for (int i = 0; i < 3; i++) {
        int col = k - 1 + i;
        if (col < 1 || col > pg->block_count) continue;
        int index = day_index(pg->block_starts[col]);
        if (index < 1 || index > DAY_LAST_INDEX) continue;
        // Read from the days, as the services are, so any page may be current.
        int id = p->xc_days ? p->xc_days->v[index] : 0;
        if (id <= 0) continue;
        int x = r->left + i * w + 3;
        char name[NAME_SIZE] = "";
        int end = draw_group_dots(id, x, r->top + 4, name, sizeof name, 0);
        if (!control || end <= x) continue;
        char tip[NAME_SIZE + 12];
        snprintf(tip, sizeof tip, "X-cover %s", name);
        rect_rec at{x - 1, r->top + 1, end + 1, r->top + 8};
        set_item_tip(get_parent(control), get_control_id(control), tip, &at);
    }
}

// ============================================================================
// The switch-day boxes
// ============================================================================

enum { SWITCH_DAYS = 4, NO_CYCLE = 255 };

// What the person works on one day: the kind of the first line found
// (0 none, 1 overnight shift, 2 day shift, 3 call that counts, 4 call that
// does not) and, for a counted call, its line.
struct switch_day_rec {
    int kind;
    service_rec *line;
};

static switch_day_rec switch_day(const staff_rec *p, int index) {
    switch_day_rec out{0, nullptr};
    // Call lines the schedule's call rows hold count when their tally
    // weight is not negligible; the first of them decides the day.
    for (obj_rec **r = busy_call_rows; *r; r++) {
        service_rec *l = (service_rec *)*r;
        if (!l->days || l->days->v[index] != p->id) continue;
        service_rec *s = line_master_rec(l);
        if (!is_call_svc(s)) continue;
        if (l->cwt >= 0.1999f) return {3, l};
        if (!out.kind) out.kind = 4;
    }
    if (out.kind) return out;
    for (obj_rec **r = busy_shift_rows; *r; r++) {
        service_rec *l = (service_rec *)*r;
        if (!l->days || l->days->v[index] != p->id) continue;
        return {svc_overnight(line_master_rec(l)) || svc_overnight(l) ? 1 : 2, l};
    }
    return out;
}

const char *draw_switch_days(int x, int y, staff_rec *p, int day, int direction, int *position_out,
                             win_rec *control, int *cycle_out, service_rec **line_out) {
    if (position_out) *position_out = 0;
    if (cycle_out) *cycle_out = NO_CYCLE;
    if (line_out) *line_out = nullptr;
    if (!p) return nullptr;
    int back = direction < 0;
    int edge = day_index(back ? day - 1 : day);
    if (edge < 1 || edge > DAY_LAST_INDEX) return nullptr;
    refresh_busy_rows();
    int u = cell_unit();
    int position = 0, cycle = NO_CYCLE;
    service_rec *nearest = nullptr;
    int left = x, right = x;
    for (int j = 0; j < SWITCH_DAYS; j++) {
        int index = back ? edge - j : edge + j;
        int x1 = back ? x - (j + 1) * u - 1 : x + 1 + j * u, x2 = x1 + u;
        if (x1 < left) left = x1;
        if (x2 > right) right = x2;
        if (index < 1 || index > DAY_LAST_INDEX) continue;
        switch_day_rec d = switch_day(p, index);
        if (d.kind == 2 || d.kind == 3) fill_rect(x1, y, x2, y + u, d.kind == 2 ? 8 : 12);
        if (d.kind == 1 || d.kind == 4) {
            fill_rect(x1, y, x2, y + u, 0);
            draw_line(x1, y + u, x2, y, 12);
        }
        draw_rect_outline(x1, y, x2, y + u, 15);
        if (!position && (d.kind == 1 || d.kind == 3)) {
            position = j + 1;
            nearest = d.line;
            if (d.kind == 3) cycle = line_master_rec(d.line)->call_type;
        }
    }
    if (position_out) *position_out = position;
    if (cycle_out) *cycle_out = cycle;
    if (line_out) *line_out = nearest;
    int value = p->days ? p->days->v[edge] : 0;
    const char *name = value > 0 ? obj_name(OBJ_SERVICE, value) : nullptr;
    if (name && !name[0]) name = nullptr;
    if (!name || !list_show_targets || !control) return name;
    char what[NAME_SIZE + 12];
    if (nearest && is_call_svc(line_master_rec(nearest)))
        snprintf(what, sizeof what, "call");
    else if (nearest)
        snprintf(what, sizeof what, "\"%s\" shift", nearest->name);
    else
        snprintf(what, sizeof what, "call");
    char where[NAME_SIZE + 48];
    if (!position)
        snprintf(where, sizeof where, back ? "Not on %s near end of" : "Not on %s near begining of", what);
    else if (back && position == 1)
        snprintf(where, sizeof where, "On %s last day of", what);
    else if (back && position == 2)
        snprintf(where, sizeof where, "On %s day before end of", what);
    else if (back)
        snprintf(where, sizeof where, "On %s %d%s day before end of", what, position - 1,
                 ordinal_suffix(position - 1));
    else if (position == 1)
        snprintf(where, sizeof where, "On %s first day of", what);
    else
        snprintf(where, sizeof where, "On %s %d%s day into", what, position, ordinal_suffix(position));
    char tip[2 * NAME_SIZE + 80];
    snprintf(tip, sizeof tip, "%s %s rotation.", where, name);
    rect_rec at{left, y, right, y + u};
    set_item_tip(get_parent(control), get_control_id(control), tip, &at);
    return name;
}

// The verdict at a boundary between two rotations from the calls either
// side of it: 12 when the calls come closer than the shorter cycle, 9
// when equal cycles leave a longer gap, 0 when the switch is in step or
// a side has no call cycle. The gap and the cycle go out for the tip.
int switch_verdict(int back_position, int back_cycle, int forward_position, int forward_cycle, int *gap_out,
                   int *cycle_out) {
    if (!back_position || !forward_position) return 0;
    if (back_cycle >= CALL_VARIABLE || forward_cycle >= CALL_VARIABLE || back_cycle <= 0 ||
        forward_cycle <= 0)
        return 0;
    int gap = back_position + forward_position - 1;
    int cycle = back_cycle < forward_cycle ? back_cycle : forward_cycle;
    if (gap_out) *gap_out = gap;
    if (cycle_out) *cycle_out = cycle;
    if (gap < cycle) return 12;
    if (back_cycle == forward_cycle && gap > cycle) return 9;
    return 0;
}

// The switch-day boxes either side of a boundary between two blocks, and
// the boundary's box when the calls either side are out of step with the
// rotations' cycle. Returns the old rotation's service name.
static const char *block_boundary(staff_rec *p, int day, int x, int y, int top, int bottom,
                                  win_rec *control) {
    int back_at = 0, back_cycle = NO_CYCLE, fwd_at = 0, fwd_cycle = NO_CYCLE;
    const char *old_name = draw_switch_days(x, y, p, day, -1, &back_at, control, &back_cycle, nullptr);
    draw_switch_days(x, y, p, day, 0, &fwd_at, control, &fwd_cycle, nullptr);
    int gap = 0, cycle = 0;
    int colour = list_show_targets ? switch_verdict(back_at, back_cycle, fwd_at, fwd_cycle, &gap, &cycle) : 0;
    if (!colour) {
        draw_line(x, top, x, bottom, 1);
        return old_name;
    }
    int reach = SWITCH_DAYS * cell_unit() + 2;
    draw_rect_outline(x - reach, y - 1, x + reach, y + cell_unit() + 1, colour);
    draw_line(x, top, x, bottom, colour);
    if (control) {
        char tip[48];
        snprintf(tip, sizeof tip, "Q%d switch for Q%d rotation.", gap, cycle);
        rect_rec at{x - reach, top, x + reach, bottom};
        set_item_tip(get_parent(control), get_control_id(control), tip, &at);
    }
    return old_name;
}

// A name for one column of the snippet: put into mixed case when it is too
// wide, then cut until it fits; the tip keeps the whole name.
// A bracketed name goes to mixed case only when it is mostly capitals.
static void snippet_name(const char *name, int x, int w, int base, int top, int bottom, win_rec *control,
                         int bracketed = 0) {
    char text[NAME_SIZE + 4];
    snprintf(text, sizeof text, "%s", name);
    int n = (int)strlen(text);
    int caps = 0;
    for (int i = 0; i < n; i++) caps += text[i] >= 'A' && text[i] <= 'Z';
    int mixed = !bracketed || (caps > 5 && caps * 10 > n * 6);
    if (mixed && text_width(text, n) > w - 2) improve_name_case(text);
    while (n > 1 && text_width(text, n) > w - 2) n--;
    int tw = text_width(text, n);
    set_text_colors(1, -2);
    draw_text(text, x + (w - tw) / 2, base, n);
    if (control) {
        rect_rec tip{x, top, x + w, bottom};
        set_item_tip(get_parent(control), get_control_id(control), name, &tip);
    }
}

int draw_block_info(staff_rec *p, const rect_rec *r, win_rec *control) {
    block_info_range[0] = block_info_range[1] = 0;
    if (!acad_sched || !p || !r) return 0;
    page_rec *pg = staff_block_page(p);
    int k = pg ? block_at(pg, cursor_day()) : 0;
    if (!k) return 0;
    int l = r->left, t = r->top, rr = r->right - 1, b = r->bottom - 1;
    draw_rect_outline(l, t, rr, b, 15);
    int w = (rr - l) / 3;
    if (w < 4) return 0;
    // The blocks before, at and after the cursor day's, one to a column.
    block_info_range[0] = pg->block_starts[k];
    block_info_range[1] = pg->block_starts[k + 1];
    int base = t + (b - t) * 8 / 10;
    int range[2] = {block_info_range[0], block_info_range[1]};
    draw_tally_bar(p, r, control, range, l + 2 * w, 16);
    // The switch days at the boundaries between two of the blocks shown,
    // the boxes at the top.
    const char *first_rotation = nullptr;
    for (int i = 1; i <= 2; i++) {
        int old_block = k - 2 + i, new_block = k - 1 + i;
        if (old_block < 1 || new_block > pg->block_count) {
            draw_line(l + i * w, t + 1, l + i * w, b, 1);
            continue;
        }
        const char *name =
            block_boundary(p, pg->block_starts[new_block], l + i * w, t + 2, t + 1, b, control);
        if (i == 1) first_rotation = name;
    }
    for (int i = 0; i < 3; i++) {
        int col = k - 1 + i, x = l + i * w;
        const char *name = obj_name(OBJ_SERVICE, block_value(p, pg, col));
        int y = base + (i == 1 && list_show_tallies ? 2 : 0);
        if (name && name[0]) {
            snippet_name(name, x, w, y, t, b, control);
        } else if (i == 0 && first_rotation) {
            char text[NAME_SIZE + 4];
            snprintf(text, sizeof text, "(%s)", first_rotation);
            snippet_name(text, x, w, y, t, b, control, 1);
        }
    }
    if (list_show_xcov) block_xcover_dots(p, pg, k, r, w, control);
    return 1;
}
