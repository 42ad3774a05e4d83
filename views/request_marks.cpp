// Request and holiday marks for the painters, and the available-staff
// cell of a call page's calendar. See request_marks.h.
//
// Each mark draws on the current drawing target and registers its hover
// text on the main window; request marks carry the person's id and the
// slot in their region's key, so that a right click finds the request.
#include "views/request_marks.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/row_preds.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/conflicts.h"
#include "rules/request_entry.h"
#include "rules/split_shift.h"
#include "rules/staffing.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/tally_hooks.h"
#include "tally/targets.h"
#include "views/avail_marks.h"
#include "views/cell_marks.h"
#include "views/cell_paint.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/split_paint.h"

enum { REQUEST_TEXT = 400, LONG_REQUEST_DAYS = 100 };
enum {
    COLOR_UNAVAILABLE = 12,
    COLOR_ON_LINE = 7,
    COLOR_ON_LINE_FRAME = 9,
    COLOR_REQUEST_FRAME = 10,
    COLOR_CONFLICT_FRAME = 12,
    COLOR_SHORTFALL = 11,
};

// The colour a request kind is drawn in over a cell of the given colour.
static int shown_kind_color(int kind, int cell_colour) {
    int c = request_kind_colors[kind % 5];
    if (c == cell_colour) c = 4;
    if (c == 10) return 54;
    if (c == 13) return 53;
    if (c == 42) return 55;
    return c;
}

int request_hover_text(const staff_rec *s, int slot, char *out, int size) {
    out[0] = 0;
    if (!s || slot < 0 || slot >= MAX_REQUESTS || !s->req.begin[slot]) return 0;
    char text[REQUEST_TEXT];
    format_request(&s->req, slot, text, sizeof text, 1);
    const char *note = s->req.note[slot];
    if (s->req.length[slot] > LONG_REQUEST_DAYS && note && note[0])
        return snprintf(out, (size_t)size, "%s", note);
    const char *lead = clinic_page || (note && note[0]) ? "Spec Req: " : "Wanted this day off!\r";
    return snprintf(out, (size_t)size, "%s%s", lead, text);
}

int draw_request_mark(const staff_rec *s, int slot, const rect_rec *r, int cell_colour) {
    if (!r) return 0;
    if (slot == -1) {
        fill_rect(r->left, r->top, r->right, r->bottom, COLOR_UNAVAILABLE);
        add_hotspot(main_hwnd, "Unavailable", 0, 0, r->left, r->top, r->right, r->bottom, &clip_rect);
        return 1;
    }
    int i = slot - 1;
    if (!s || i < 0 || i >= MAX_REQUESTS || !s->req.begin[i]) return 0;
    char tip[REQUEST_TEXT + 40];
    request_hover_text(s, i, tip, sizeof tip);
    int long_with_note = s->req.length[i] > LONG_REQUEST_DAYS && s->req.note[i] && s->req.note[i][0];
    if (!long_with_note)
        fill_rect(r->left, r->top, r->right, r->bottom, shown_kind_color(s->req.kind[i], cell_colour));
    add_hotspot(main_hwnd, tip, HOT_REQUEST_PIP | HOT_REQUEST_CLICKS, s->id + i * 65536, r->left, r->top,
                r->right, r->bottom, &clip_rect);
    return long_with_note ? 0 : 1;
}

int draw_request_bar(const staff_rec *s, int slot, const rect_rec *r) {
    int i = slot - 1;
    if (!s || !r || i < 0 || i >= MAX_REQUESTS || !s->req.begin[i]) return 0;
    fill_rect(r->left, r->top, r->right, r->top + 3, request_kind_colors[s->req.kind[i] % 5]);
    char text[REQUEST_TEXT], tip[REQUEST_TEXT + 12];
    format_request(&s->req, i, text, sizeof text, 1);
    snprintf(tip, sizeof tip, "Request: %s", text);
    add_hotspot(main_hwnd, tip, HOT_REQUEST_PIP | HOT_REQUEST_CLICKS, s->id + i * 65536, r->left, r->top,
                r->right, r->top + 3, &clip_rect);
    return 1;
}

int holiday_hover_text(int slot, char *out, int size) {
    out[0] = 0;
    if (slot < 0 || slot >= MAX_REQUESTS || !holiday_tab.begin[slot]) return 0;
    const char *name =
        holiday_tab.note[slot] && holiday_tab.note[slot][0] ? holiday_tab.note[slot] : "Holiday";
    int kind = holiday_tab.kind[slot];
    const char *tail = kind == HK_NO_TALLY     ? " -\rDoesn't count toward tallies"
                       : kind == HK_AS_WEEKEND ? " -\rTally as a weekend"
                                               : "";
    return snprintf(out, (size_t)size, "%s%s", name, tail);
}

const char *const special_day_names[6] = {"Red", "Green", "Blue", "Gold", "Purple", "Yellow"};

// The page whose special days the headings show: the current one; in the
// person view of a block schedule the first call, shift or clinic page
// that has special days.
static const page_rec *special_day_page() {
    if (!(person_view && acad_sched)) return cpg;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        if (p->special_days &&
            (p->kind_field == PAGE_CALL || p->kind_field == PAGE_SHIFT || p->kind_field == PAGE_CLINIC))
            return p;
    }
    return nullptr;
}

int special_day_at(int index) {
    const page_rec *p = special_day_page();
    if (!p || !p->special_days || index < 1 || index > DAY_LAST_INDEX) return 0;
    int v = p->special_days->v[index];
    return v >= 1 && v <= 6 ? v : 0;
}

int special_day_caption(int color, char *out, int size) {
    if (size <= 0) return 0;
    out[0] = 0;
    if (color < 1 || color > 6) return 0;
    if (sch_hdr.spdc[color - 1][0]) return snprintf(out, (size_t)size, "%s", sch_hdr.spdc[color - 1]);
    return snprintf(out, (size_t)size, "Special day - %s", special_day_names[color - 1]);
}

int draw_holiday_mark(int jd, const rect_rec *r) {
    if (!r) return 0;
    if (printing && swapped_axes) return 0;
    int index = day_index(jd);
    int slot = index >= 1 && index <= DAY_LAST_INDEX ? holiday_at_day(index) - 1 : -1;
    int special = special_day_at(index);
    if (slot < 0 && !special) return 0;
    // A holiday keeps its own colour; a special day colours the rest.
    int colour = special ? (int)slot_letter(special) : 0;
    if (slot >= 0) {
        int kind = holiday_tab.kind[slot];
        colour = kind == HK_HOLIDAY ? 37 : kind == HK_NO_TALLY ? 38 : 36;
    }
    int inset = scaled_px[1];
    if (inset < 1) inset = 1;
    fill_rect(r->left + inset, r->top + inset, r->right - inset, r->bottom - inset, colour);
    char tip[NAME_SIZE + 100] = "";
    if (slot >= 0) holiday_hover_text(slot, tip, sizeof tip);
    if (special) {
        char caption[40];
        special_day_caption(special, caption, sizeof caption);
        size_t n = strlen(tip);
        snprintf(tip + n, sizeof tip - n, "%s%s", slot >= 0 ? " & " : "", caption);
    }
    if (!calendar_view) add_hotspot(main_hwnd, tip, 0, 0, r->left, r->top, r->right, r->bottom, &clip_rect);
    return slot >= 0;
}

// ============================================================================
// The available-staff cell
// ============================================================================

// Whether the person holds a line (other than skip) on day index d; with
// names, the lines' names joined by " & " (at most six).
static int lines_of_person(const staff_rec *p, int d, const service_rec *skip, std::string *names) {
    int n = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (l == skip || !l->days || l->days->v[d] != p->id) continue;
        if (names && n < 6) *names += (n ? " & " : "") + std::string(l->name);
        n++;
    }
    if (names && names->size() > 200) *names = names->substr(0, 197) + "...";
    return n;
}

int avail_staff_box_text(staff_rec *p, char *out, int size) {
    target_result_rec r = {};
    int colour = 0;
    int has = person_target(p, &colour, &r);
    double worked = has ? (r.target * 10 + r.diff10) / 10.0 : 0;
    const char *unit = cpg && cpg->tallies_hours ? "hr" : "shift";
    return snprintf(out, (size_t)size, "%s     %g %s%s /  %d", p->name, worked, unit, worked == 1 ? "" : "s",
                    has ? r.target : 0);
}

const char *(*avail_note_text)(const staff_rec *p, int index);

// A note on the person's day marks the box and leads its tip, with
// "- - Prefers NOT to work - -" when the person may not work the line that
// day; the reason mark then stands at the box's left.
static void note_in_box(staff_rec *p, service_rec *line, int d, const rect_rec *r, char *tip, int size) {
    const char *note = avail_note_text ? avail_note_text(p, d) : nullptr;
    if (!note || !note[0]) return;
    if (cell_notes_hook) cell_notes_hook(p, d, r);
    int why = staff_can_work(p, d, line);
    std::string rest = tip;
    snprintf(tip, (size_t)size, "%s\r%s\r%s", note, why ? "- - Prefers NOT to work - -" : "", rest.c_str());
    if (strlen(tip) + 1 >= (size_t)size) snprintf(tip + size - 4, 4, "...");
    if (why) {
        rect_rec at = {r->left - 10, r->top, r->left, r->bottom};
        draw_reason_mark(2, &at, main_hwnd, nullptr, tip);
    }
}

// A filled circle in colour 11 in the box of a person short of the target:
// its radius the days still missing, at most half the box's height, drawn
// from 2 on.
static void shortfall_circle(staff_rec *p, const rect_rec *r) {
    target_result_rec t = {};
    int colour = 0;
    if (!person_target(p, &colour, &t)) return;
    int missing = -t.diff10 / 10;
    int most = (r->bottom - r->top) / 2;
    if (missing > most) missing = most;
    if (missing >= 2) fill_circle(r->right - most - 1, (r->top + r->bottom) / 2, missing, COLOR_SHORTFALL);
}

// Four small bars in the first box while calls are filled by pattern.
static void pattern_bars(const rect_rec *r) {
    static const int colours[4] = {6, 12, 1, 13};
    for (int i = 0; i < 4; i++)
        fill_rect(r->left + 1 + i * 3, r->top + 1, r->left + 2 + i * 3, r->top + 4, colours[i]);
    add_hotspot(main_hwnd, "Pattern fill is on.", 0, 0, r->left, r->top, r->left + 13, r->top + 5,
                &clip_rect);
}

// The rule behind a person's target, added to the box's tip: "Goal" for a
// rule named for a target, " rule" unless its name says so.
static void target_rule_tip(const staff_rec *p, char *tip, int size) {
    const obj_rec *rule = p->tgtr > 0 ? find_obj(OBJ_RULE, p->tgtr) : nullptr;
    if (!rule) return;
    size_t len = strlen(tip);
    snprintf(tip + len, (size_t)size - len, "\r\r(%s defined by%s \"%s\")",
             str_find_nocase(rule->name, "target") >= 0 ? "Goal" : "Target",
             str_find_nocase(rule->name, "rule") >= 0 ? "" : " rule", rule->name);
}

int draw_avail_staff(service_rec *line, int jd, const rect_rec *cell) {
    if (!line || !cell || person_view || !cpg) return 0;
    int d = day_index(jd);
    if (d < 1 || d > DAY_LAST_INDEX) return 0;
    if (!shift_staffed_on_day(line, jd)) return 0;
    unsigned char mode = sel_list_mode;
    sel_list_mode = 1;
    int n = staff_sel_list_for_day(jd);
    sel_list_mode = mode;
    int line_h = line_height() + 2;
    int x = cell->left + 2, y = cell->top + 2;
    // The boxes are laid out once: the ones that fit, the last of them
    // replaced by ". . ." when some are left over.
    struct box {
        staff_rec *p;
        int x, y, w;
    };
    std::vector<box> boxes;
    int left_over = 0;
    for (int i = 0; i < n && sel_ids[i]; i++) {
        staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, sel_ids[i]);
        if (!p) continue;
        int w = text_width(p->name, (int)strlen(p->name)) + 6;
        if (x + w > cell->right - 1 && x > cell->left + 2) {
            x = cell->left + 2;
            y += line_h;
        }
        if (y + line_h > cell->bottom) {
            left_over = 1;
            break;
        }
        boxes.push_back({p, x, y, w});
        x += w + 3;
    }
    // With no room even for one name, the dots stand alone.
    if (left_over && boxes.empty()) boxes.push_back({nullptr, cell->left + 2, cell->top + 1, 24});
    int drawn = 0;
    for (size_t k = 0; k < boxes.size(); k++) {
        box &b = boxes[k];
        rect_rec r = {b.x, b.y, b.x + b.w, b.y + line_h - 1};
        if (left_over && k + 1 == boxes.size()) {
            set_text_colors(15, -2);
            draw_text(". . .", r.left + 2, r.bottom - 3, 5);
            add_hotspot(
                main_hwnd,
                "See the Infobox for more available staff.\rOr make the table larger to fit more names", 0, 0,
                r.left, r.top, r.right, r.bottom, &clip_rect);
            break;
        }
        staff_rec *p = b.p;
        int on_line = line->days && line->days->v[d] == p->id;
        std::string others;
        int elsewhere = on_line ? 0 : lines_of_person(p, d, line, &others);
        int type_colour = p->kind_field > 0 && p->kind_field < 250 ? type_colors[p->kind_field] : 15;
        if (!type_colour) type_colour = 15;
        char tip[1200];
        if (on_line) {
            fill_rect(r.left, r.top, r.right, r.bottom, COLOR_ON_LINE);
            draw_rect_outline(r.left, r.top, r.right, r.bottom, COLOR_ON_LINE_FRAME);
            snprintf(tip, sizeof tip, "%s", p->name);
        } else if (elsewhere) {
            snprintf(tip, sizeof tip, "%s\rOn %s", p->name, others.c_str());
        } else {
            avail_staff_box_text(p, tip, sizeof tip);
            shortfall_circle(p, &r);
        }
        int rq = request_at_day(p, jd);
        if (rq) {
            draw_rect_outline(r.left, r.top, r.right, r.bottom, COLOR_REQUEST_FRAME);
            char text[REQUEST_TEXT];
            format_request(&p->req, rq - 1, text, sizeof text, 1);
            size_t len = strlen(tip);
            snprintf(tip + len, sizeof tip - len, "\rRequest: %s", text);
        }
        char conflict[400];
        if (conflict_text(p, line, d, conflict, sizeof conflict) > 0) {
            draw_rect_outline(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1, COLOR_CONFLICT_FRAME);
            size_t len = strlen(tip);
            snprintf(tip + len, sizeof tip - len, "\r%s", conflict);
        }
        if (k == 0 && line->call_type >= 1 && line->call_type != 126 && sel_pattern_fill) pattern_bars(&r);
        target_rule_tip(p, tip, sizeof tip);
        note_in_box(p, line, d, &r, tip, sizeof tip);
        // People already on a shift that day are shaded when the option
        // asks for it.
        int text_colour = on_line ? 15 : elsewhere && settings.avail_shade_busy ? COLOR_ON_LINE : type_colour;
        set_text_colors(text_colour, -2);
        draw_text(p->name, r.left + 3, r.bottom - 3, (int)strlen(p->name));
        add_hotspot(main_hwnd, tip, HOT_AVAIL_STAFF, p->id, r.left, r.top, r.right, r.bottom, &clip_rect);
        drawn++;
    }
    return drawn;
}

// ============================================================================
// The person view's day: the lines the person is on
// ============================================================================

int staff_svc_names(const staff_rec *p, int index, std::vector<std::string> *names,
                    std::vector<const service_rec *> *lines) {
    names->clear();
    if (lines) lines->clear();
    if (!p || index < 1 || index > DAY_LAST_INDEX) return 0;
    int jd = day_of_index(index);
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (!l->days) continue;
        if (l->days->v[index] != p->id && !split_role_of(l, index, p->id)) continue;
        // The slot lines of an away service shown on the schedule repeat
        // what the person's own day shows.
        const service_rec *parent =
            l->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, l->parent) : nullptr;
        if (parent && parent->vons && is_off_svc(parent)) continue;
        if (!shift_staffed_on_day(l, jd)) continue;
        int master = master_service_plain(l);
        const service_rec *m = master ? (const service_rec *)find_obj(OBJ_SERVICE, master) : nullptr;
        names->push_back(m && m->cond ? m->name : l->name);
        if (lines) lines->push_back(l);
    }
    return (int)names->size();
}

// Left of a listed line's name that ends at x: the split marker when the
// line is split that day, with the split's hover text.
static void split_mark(const service_rec *line, int index, int x, int base, int lh) {
    if (!line || split_time_of(line, index) < 0) return;
    int side = lh * 2 / 3;
    rect_rec m{x - side - 2, base - side, x - 2, base};
    draw_split_marker(&m, 0, 1);
    char tip[300];
    split_tip_text(line, index, tip, sizeof tip);
    if (!printing) add_hotspot_rect(main_hwnd, tip, 0, line->id, &m, &clip_rect);
}

int draw_staff_svc_list(const rect_rec *cell, int y, int index) {
    staff_rec *p = person_view_staff();
    if (!cell || !p) return 0;
    std::vector<std::string> names;
    std::vector<const service_rec *> lines;
    int n = staff_svc_names(p, index, &names, &lines);
    int lh = line_height();
    int drawn = 0;
    set_text_colors(15, -2);
    // From the bottom up, right-aligned; "..." takes the last place that fits
    // when more are left.
    for (int i = 0; i < n; i++) {
        int base = y - drawn * lh;
        if (base - lh < cell->top) break;
        int more = i + 1 < n && base - 2 * lh < cell->top;
        const char *t = more ? "..." : names[(size_t)i].c_str();
        int len = (int)strlen(t);
        int x = cell->right - 3 - text_width(t, len);
        draw_text(t, x, base, len);
        if (!more) split_mark(lines[(size_t)i], index, x, base, lh);
        drawn++;
        if (more) break;
    }
    // The person's assignments in the loaded schedules of other groups.
    if (status_hooks.linked_lines) {
        const char *lines[4], *scheds[4];
        int k = status_hooks.linked_lines(p, index, lines, scheds, 4);
        for (int i = 0; i < k; i++) {
            int base = y - drawn * lh;
            if (base - lh < cell->top) break;
            int len = (int)strlen(lines[i]);
            int x = cell->right - 3 - text_width(lines[i], len);
            draw_text(lines[i], x, base, len);
            draw_other_sch_tip(x - 7, base - lh / 3, nullptr, nullptr, lines[i], scheds[i]);
            drawn++;
        }
    }
    return drawn;
}
