// The row lines of the calendar format (see calendar_rows.h).
//
// The cost that shapes the code: a three-month page of sixty lines has
// more than five thousand lines to decide on every repaint, so the row
// records are collected once a pass, a name's width is measured once a
// pass, and the person of the previous day is reused while a line's value
// repeats. The marks that look across lines (double assignments, spouses)
// read the pass's collected rows, never select_row.
//
// Sections: pass state; services and names; marks; the pass; the
// availability cell; small helpers.
#include "model/colors.h"
#include "views/calendar_rows.h"
#include "views/site_view.h"
#include "views/cell_paint.h"
#include "views/kept_layout.h"
#include "views/request_marks.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/display_name.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/rule_types.h"
#include "model/sched_header.h"
#include "model/change_hooks.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/avail_marks.h"
#include "rules/conflicts.h"
#include "rules/day_after.h"
#include "rules/split_shift.h"
#include "rules/staffing.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "views/avail_marks.h"
#include "views/calendar.h"
#include "views/cell_marks.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/glyphs.h"
#include "views/hotspots.h"
#include "views/icons.h"
#include "views/linked_names.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/row_text.h"
#include "views/split_paint.h"
#include "views/table_frame.h"
#include "views/text_layout.h"

// ===========================================================================
// Pass state
// ===========================================================================

uint8_t cal_strike_filled, cal_row_dividers, cal_shade_empty;

// Staff ids from 1 to 4095 have a slot in the width cache; any other id is measured on every call.
// NAME_MARGIN is added to a text's width to keep it off the right edge.
enum { NAME_CACHE = 4096, NAME_MARGIN = 4 };

// Indexed by row number, so slot 0 stays unused. paint_cal_rows sets the count back to 0 when it
// ends, and in the calendar view draw_line_name_marks takes a count of 0 to mean that the rows
// still have to be collected.
static obj_rec *pass_lines[ROW_LIMIT + 1]; // the records of rows 1 and up
static int pass_line_count;
static int16_t name_w[NAME_CACHE];  // staff name widths, this pass
// Stamping each width with its pass spares clearing the cache: raising pass_number makes all
// earlier widths stale at once.
static int name_w_pass[NAME_CACHE]; // the pass each width was measured in
static int pass_number;

// Collects the row records of the pass without leaving a row selected.
static int lines_collected_in; // the layout (layout_serial) pass_lines were collected in

static void collect_lines(int rows) {
    // Remembered so that a later one-cell repaint can tell whether pass_lines still belong to the
    // layout it is reusing.
    lines_collected_in = layout_serial;
    // One walk of the rows: selecting each row by number walks the rows
    // before it again, which a repaint of a long page cannot afford.
    static obj_rec *walked[ROW_LIMIT + 1];
    int n = 0;
    // The calendar view skips the page's ready list and walks the rows itself; so does any other
    // view when no list is returned.
    obj_rec *const *rows_of_pass = calendar_view ? nullptr : pass_page_rows(&n);
    obj_rec *const *from = rows_of_pass ? rows_of_pass : walked;
    if (!rows_of_pass) n = collect_page_rows(walked);
    pass_line_count = 0;
    // The source list counts from 0 and pass_lines from 1. The count stops at the smallest of the
    // rows asked for, the rows found and ROW_LIMIT, so a page that yields fewer rows than asked
    // leaves no stale record within the count.
    for (int j = 1; j <= rows && j <= n && j <= ROW_LIMIT; j++) {
        pass_lines[j] = from[j - 1];
        pass_line_count = j;
    }
}

// ===========================================================================
// Services and names
// ===========================================================================

// Whether text begins with prefix, ignoring case.
static int begins_nocase(const char *text, const char *prefix) {
    // A text shorter than the prefix fails at its terminating zero, so the loop does not read past
    // its end. The casts matter because tolower is undefined for negative char values.
    for (; *prefix; prefix++, text++)
        if (tolower((unsigned char)*text) != tolower((unsigned char)*prefix)) return 0;
    return 1;
}

// A non-zero wpon decides the class by itself: 1 gives 4, anything else 13. The name counts only
// when wpon is 0, and only by its beginning, so "Vacation" and "VAC 2" both class as vacation.
// Returns whether a class was found; cls may be null.
int classify_service_name(const service_rec *s, int *cls) {
    int c = SVC_CLASS_NONE;
    if (s) {
        if (s->wpon)
            c = s->wpon == 1 ? 4 : 13;
        else if (begins_nocase(s->name, "Vac"))
            c = SVC_CLASS_VAC;
        else if (begins_nocase(s->name, "CME"))
            c = SVC_CLASS_CME;
        else if (begins_nocase(s->name, "Sick"))
            c = SVC_CLASS_SICK;
    }
    if (cls) *cls = c;
    return c != SVC_CLASS_NONE;
}

// Same as classify_service_name, except that a vacation service becomes class 13 under
// avail_optin, the class a wpon other than 0 and 1 gives. A null service gives 0.
int service_class(const service_rec *s) {
    if (!s) return 0;
    int c;
    classify_service_name(s, &c);
    if (c == SVC_CLASS_VAC && sch_hdr.avail_optin) c = 13;
    return c;
}

// Fills short_name on first use and keeps it in the record, so a changed name shows only after
// use_short_names(1) has cleared it. "Ann Lee" gives "Lee"; a name of one word is taken whole. The
// result points into the record, or to a constant empty string for null.
const char *staff_cal_abbr(staff_rec *person) {
    if (!person) return "";
    if (!person->short_name[0] && person->name[0]) {
        // The last word of the name: lists of last names read as a roster.
        const char *last = person->name;
        // A single space at the very end starts no new word, because a character has to follow it;
        // otherwise the short name would come out empty.
        for (const char *p = person->name; *p; p++)
            if (*p == ' ' && p[1]) last = p + 1;
        snprintf(person->short_name, sizeof person->short_name, "%s", last);
    }
    return person->short_name;
}

// With reset set, empties every short name so that staff_cal_abbr derives it again. The result is
// the same with or without reset: whether the current page shows last names.
int use_short_names(int reset) {
    if (reset)
        for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->short_name[0] = 0;
    return settings.cal_last_names && !person_view && (call_page || shift_page) && calendar_view;
}

// The text a person shows on a line.
static const char *person_text(staff_rec *p) {
    return use_short_names(0) ? staff_cal_abbr(p) : p->name;
}

// Applies only to printed or exported output, and only with punx on. A non-zero answer from
// staff_can_work is a reason against the assignment, not permission, which is why it makes the
// mark due. A day on which the person's own value is 3 is exempt.
int unavailable_mark_due(staff_rec *person, int index, service_rec *line) {
    if (acad_sched || !(printing || export_mode) || person_view || !sch_hdr.punx || !person || !line)
        return 0;
    if (index < 1 || index > DAY_LAST_INDEX || !person->days || person->days->v[index] == 3) return 0;
    return staff_can_work(person, index, line) != 0;
}

// Works for staff and for other records. Looking the id up among the staff and getting this very
// record back is the test of kind, since the same id may exist in another list. The colour by type
// needs flag and the setting; otherwise it is 15.
int measure_cell_name(const obj_rec *r, int flag, int margin, int *color) {
    if (!r) return 0;
    int c = 15;
    if (flag && settings.color_by_type && find_obj(OBJ_STAFF, r->id) == r)
        c = color_of_id(((const staff_rec *)r)->kind_field, nullptr);
    if (color) *color = c;
    const char *text = find_obj(OBJ_STAFF, r->id) == r ? person_text((staff_rec *)r) : r->name;
    if (find_obj(OBJ_STAFF, r->id) == r && r->id > 0 && r->id < NAME_CACHE) {
        // The width is stored without the margin, so callers with different margins share one
        // entry. It depends on the font in force when it was measured, which is why paint_cal_rows
        // starts a new pass number and selects its font before any name is drawn.
        if (name_w_pass[r->id] != pass_number || name_w[r->id] <= 0) {
            name_w[r->id] = (int16_t)text_width(text, (int)strlen(text));
            name_w_pass[r->id] = pass_number;
        }
        return name_w[r->id] + margin;
    }
    return text_width(text, (int)strlen(text)) + margin;
}

// 127 has all seven weekday bits set, so a missing service counts as staffed every day.
int weekday_mask_of(const service_rec *s) {
    return s ? s->weekdays : 127;
}

int shows_person_marks() {
    if (person_view) return 0;
    if (acad_sched && !call_page && !shift_page) return 0;
    return 1;
}

// The settings are tested first, so the staff list is walked only when neither is on and the
// schedule is not an acad_sched one. There a single person with a spouse is enough.
int cell_marks_on() {
    if (person_view || !(call_page || shift_page || !acad_sched)) return 0;
    if (settings.asterisk_duals || settings.spouse_problems) return 1;
    if (acad_sched) return 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (((staff_rec *)o)->spouse) return 1;
    return 0;
}

// The row is read as a service record without a check, so the caller must already know that it is
// a line. Shading is refused only when the parent service exists and its nlines is negative; a
// line without a parent, or whose parent is gone, is shaded.
int shade_empty_lines(const obj_rec *row) {
    if (!cal_shade_empty || person_view || !(call_page || shift_page) || !row) return 0;
    const service_rec *s = (const service_rec *)row;
    return s->parent == 0 || find_obj(OBJ_SERVICE, s->parent) == nullptr ||
           ((service_rec *)find_obj(OBJ_SERVICE, s->parent))->nlines >= 0;
}

// ===========================================================================
// Marks
// ===========================================================================

// Appends text to a bounded buffer while it stays under limit characters.
static void add_text(char *buf, int size, int limit, const char *text) {
    // The limit is tested before appending, so the last piece may run past it, and size does the
    // final cut. With limit 50, a text of 49 characters still takes the next piece whole if the
    // buffer has room, and one of 50 takes nothing. The limit has to be below size, or size - n
    // could reach zero or less.
    int n = (int)strlen(buf);
    if (n >= limit) return;
    snprintf(buf + n, (size_t)(size - n), "%s", text);
}

// The day value of a collected line, 0 when it has none.
static int line_value(const obj_rec *line, int index) {
    // A missing line, a day out of range and an empty day all read as 0, so callers should look
    // for non-zero ids.
    return line && line->days && index > 0 && index <= DAY_LAST_INDEX ? line->days->v[index] : 0;
}

// Counts the collected rows that hold the person on the day, so pass_lines must be filled first.
// Two or more rows draw a mark whose tip reads like "Assigned to A & B". Like the other marks
// beside a name it takes the x to its left and returns the x where the next mark may end.
int draw_assigned_twice_mark(int person_id, const rect_rec *r, int jd, int x) {
    int index = day_index(jd);
    int n = 0;
    char tip[120] = "Assigned to";
    for (int j = 1; j <= pass_line_count; j++) {
        if (line_value(pass_lines[j], index) != person_id) continue;
        add_text(tip, sizeof tip, 50, n ? " & " : " ");
        add_text(tip, sizeof tip, 50, pass_lines[j]->name);
        n++;
    }
    if (n < 2) return x;
    // The mark's left edge. With x 100 and glyph_r 4 it is 91, the glyph is centred at 95, and the
    // hotspot spans 91 to 100 over the full line height.
    int gx = x - 2 * glyph_r - 1;
    int gy = (r->top + r->bottom) / 2;
    draw_marker_glyph(gx + glyph_r, gy, 50, 15, 0);
    add_hotspot(main_hwnd, tip, 0, 0, gx, r->top, x, r->bottom, &clip_rect);
    return gx - mark_gap;
}

// Looks for the spouse in the collected rows and draws in the line's bottom left corner instead of
// beside the name. It uses up no room there, so every path returns x unchanged.
int draw_spouse_mark(const staff_rec *person, const rect_rec *r, int jd, int x) {
    if (!person || !person->spouse) return x;
    const staff_rec *spouse = (const staff_rec *)find_obj(OBJ_STAFF, person->spouse);
    if (!spouse) return x;
    // A spouse_flag of 1 looks at the same day only. Any other value looks two days to each side
    // and skips the day itself: for day 100 these are 98, 99, 101 and 102.
    int around = person->spouse_flag == 1 ? 0 : 2;
    char tip[200] = "";
    int found = 0;
    for (int d = jd - around; d <= jd + around; d++) {
        if (around && d == jd) continue;
        int index = day_index(d);
        for (int j = 1; j <= pass_line_count; j++) {
            if (line_value(pass_lines[j], index) != spouse->id) continue;
            char part[260];
            if (!found)
                snprintf(part, sizeof part, "Spouse %s on call for %s", spouse->name, pass_lines[j]->name);
            else
                snprintf(part, sizeof part, " & %s", pass_lines[j]->name);
            add_text(tip, sizeof tip, 80, part);
            // The date is added only when neighbouring days are searched; on the same day it would
            // say nothing new.
            if (around) {
                char md[DATE_TEXT_SIZE], when[DATE_TEXT_SIZE + 4];
                date_md(d, md, '/');
                snprintf(when, sizeof when, " (%s)", md);
                add_text(tip, sizeof tip, 80, when);
            }
            found++;
        }
    }
    if (!found) return x;
    int gx = r->left + 1, gy = r->bottom - 1;
    draw_marker_glyph(gx, gy, 51, 12, 1);
    add_hotspot(main_hwnd, tip, 0, 0, gx, gy - 2 * glyph_r - 2, gx + 2 * glyph_r + 2, gy, &clip_rect);
    return x;
}

// Compares the person on the line with the one the template puts there. If the template has id 7
// and the line holds id 5, the tip names person 7; if the template has nobody, or an id that no
// longer exists, it says "- unstaffed -".
int draw_template_switch_mark(int person_id, const rect_rec *r, int jd, const service_rec *line, int x) {
    int index = day_index(jd);
    if (!line || index < 1 || index > DAY_LAST_INDEX) return x;
    int want = template_day_index(line, index);
    // Past an aligned template's length the template says nothing.
    if (want < 0 || template_pos < 0 || want == person_id) return x;
    // The template leaves this day empty, and with filled_only on, only the days it fills are
    // compared.
    if (!want && settings.template_opts.filled_only) return x;
    // A day whose assignment is locked keeps it whatever the template says.
    if (line->day_marks && (line->day_marks->v[index] & DM_LOCKED)) return x;
    // An empty cell on a weekday the line does not run is no departure from the template.
    if (!person_id && !shift_on_weekday(line, jd)) return x;
    const staff_rec *was = want > 0 ? (const staff_rec *)find_obj(OBJ_STAFF, want) : nullptr;
    char tip[80];
    snprintf(tip, sizeof tip, acad_sched ? "Switched with %s" : "Switch, from %s",
             was ? was->name : "- unstaffed -");
    // The mark is twice the usual size. glyph_r is shared by all marks, so it is doubled for both
    // the placing and the drawing and put back before the next mark uses it.
    int saved = glyph_r;
    glyph_r *= 2;
    int gx = x - 2 * glyph_r - 1, gy = (r->top + r->bottom) / 2;
    draw_marker_glyph(gx + glyph_r, gy, 52, 15, 0);
    glyph_r = saved;
    add_hotspot(main_hwnd, tip, 0, 0, gx, r->top, x, r->bottom, &clip_rect);
    return gx - mark_gap;
}

// Compares the line with its saved days. The tip tells a shift that had a holder from one that
// stood empty, and a saved id that is no longer on the staff list reads as unstaffed.
int draw_switch_pickup_mark(int person_id, const rect_rec *r, int jd, const service_rec *line, int color,
                            int x) {
    if (!line || !line->saved_days || block_page) return x;
    int index = day_index(jd);
    int before = 0;
    if (index > 0 && index <= DAY_LAST_INDEX) before = line->saved_days->v[index];
    if (before == person_id) return x;
    const staff_rec *partner = split_partner_on(line, jd);
    // On a split day the earlier holder may still have the other part, which is not a switch.
    if (partner && partner->id == before) return x;
    if (!before && sch_hdr.fswi == 2) return x; // formerly empty cells left unmarked
    const staff_rec *earlier = before > 0 ? (const staff_rec *)find_obj(OBJ_STAFF, before) : nullptr;
    char tip[160];
    int s = glyph_r + 1;
    int cx = x - s, cy = (r->top + r->bottom) / 2;
    // The records keep no open-shift placeholder yet, so every earlier
    // holder is a person (or nobody).
    rect_rec icon = {cx - s, cy - s, cx + s, cy + s};
    draw_cycle_icon(&icon, color < 0 ? 16 : color, 0);
    if (!earlier)
        snprintf(tip, sizeof tip, "Covering a previously unstaffed shift.");
    else
        snprintf(tip, sizeof tip, "Switched with %s", earlier->name);
    add_hotspot(main_hwnd, tip, 0x40135, person_id, cx - s, cy - s, cx + s, cy + s, &clip_rect);
    return cx - s - mark_gap;
}

// first holds staff ids and ends with a 0; last runs parallel to it and holds day indexes. At most
// 200 entries are read. Unlike the name marks this returns no x, but whether highlight_id is among
// the people whose entry falls on the day.
int draw_special_req_tip(const rect_rec *r, int jd, const int *first, const int *last, int highlight_id,
                         int x) {
    char tip[300] = "Special req:";
    int n = 0, hit = 0, one = 0, index = day_index(jd);
    for (int i = 0; first && first[i] && i < 200; i++) {
        if (last[i] != index) continue;
        const staff_rec *p = (const staff_rec *)find_obj(OBJ_STAFF, first[i]);
        if (!p) continue;
        add_text(tip, sizeof tip, 280, n ? ", " : " ");
        add_text(tip, sizeof tip, 280, p->name);
        if (first[i] == highlight_id) hit = 1;
        one = first[i];
        n++;
    }
    if (!n) return 0;
    // With a single person there is room for the request's note. Request slots count from 1, with
    // 0 for none, while the notes count from 0.
    if (n == 1) {
        const staff_rec *p = (const staff_rec *)find_obj(OBJ_STAFF, one);
        int slot = p ? request_at_day(p, jd) : 0;
        if (slot > 0 && p->req.note[slot - 1]) {
            add_text(tip, sizeof tip, 280, ", ");
            add_text(tip, sizeof tip, 280, p->req.note[slot - 1]);
        }
    }
    // Clinic pages get no square and no tip from here; the caller still gets the answer.
    if (!clinic_page) {
        int s = mark_px + 1, cy = r->top + s + 1;
        fill_rect(x - 2 * s, cy - s, x, cy + s, 10);
        draw_rect_outline(x - 2 * s, cy - s, x, cy + s, 15);
        add_hotspot(main_hwnd, tip, 0, 0, x - 2 * s, cy - s, x, cy + s, &clip_rect);
    }
    return hit;
}

// A hook that stays null until something sets it; while it is null, draw_request_change_mark draws
// nothing.
int (*request_change_at)(const staff_rec *person, int index);

// Draws a small triangle in the top right corner of the area. size is an index into scaled_px, not
// a number of pixels. Returns 1 when the mark was drawn.
int draw_request_change_mark(const staff_rec *person, int jd, int left, int right, int top, int bottom,
                             int size) {
    (void)left, (void)bottom;
    if (!person || !request_change_at || size < 0 || size >= (int)sizeof scaled_px) return 0;
    if (!request_change_at(person, day_index(jd))) return 0;
    int side = scaled_px[size];
    if (side < 2) side = 2;
    int x = right, y = top;
    // In the cursor day's box the mark moves 2 pixels in and 3 down. cursor_col counts from 1, so
    // column 1 is the page's first day, cpg->jd itself.
    if (calendar_view && cpg && jd == cpg->jd + cursor_col - 1) x -= 2, y += 3;
    // The right angle sits at the top right. The fourth point is a filler, as draw_polygon is told
    // to use three.
    plat_point corner[4] = {{x - side, y}, {x, y}, {x, y + side}, {}};
    draw_polygon(corner, 3, 66, 1);
    add_hotspot(main_hwnd, "New or changed request", 0x40131, person->id, x - side, y, x, y + side,
                &clip_rect);
    return 1;
}

void draw_not_on_staff(const rect_rec *r) {
    fill_rect_r(r, 7);
    add_hotspot_rect(main_hwnd, "Not on staff", 0, 0, r, &clip_rect);
}

// Grows to the right from x, unlike the marks beside a name, so the result is the x just past the
// circle. Code 0 draws nothing and gives x back.
int draw_wants_to_work(int code, int x, const rect_rec *r) {
    if (!code) return x;
    int s = mark_px + 1, cy = r->top + s + 2;
    fill_circle(x + s, cy, s, 9);
    add_hotspot(main_hwnd, "Wants to work", 0, 0, x, cy - s, x + 2 * s, cy + s, &clip_rect);
    return x + 2 * s + mark_gap;
}

// Left of x: the mark of an away day or another schedule's assignment when
// the person may not work the line that day, and the mark of a run or a
// day-after link the assignment breaks. Returns the new x.
static int draw_rule_marks(staff_rec *person, const service_rec *line, const rect_rec *r, int jd, int x) {
    if (!line || printing || acad_sched) return x;
    int index = day_index(jd);
    if (index < 1 || index > DAY_LAST_INDEX) return x;
    service_rec *l = (service_rec *)line;
    // As in unavailable_mark_due, a non-zero result means that the person may not work the line
    // that day.
    if (staff_can_work(person, index, l)) {
        x -= 5;
        draw_sched_marker(x, (r->top + r->bottom) / 2 + 3, person, index, main_hwnd, 0);
        x -= mark_gap;
    }
    // A person the line's staff-by rule turns away that day.
    if (staffby_rule_active(l) && !eval_staffby_rule(jd, l->sbru, person, l)) {
        const obj_rec *rule = find_obj(OBJ_RULE, l->sbru);
        x -= 5;
        draw_staffby_marker(x, (r->top + r->bottom) / 2 + 3, rule ? rule->name : "", main_hwnd);
        x -= mark_gap;
    }
    int result = check_day_after(person->id, l, index);
    if (result) {
        // This marker is drawn from its left edge, so its width has to be known before x moves.
        int w = seq_marker_width(result);
        x -= w;
        draw_seq_marker(x, r, -1, main_hwnd, person, l, result, 0);
        x -= mark_gap;
    }
    return x;
}

// Places the marks from right to left, each starting at the x the one before returned, so a mark
// that is not due leaves no gap. Changing the order of the calls changes the order on the page.
int draw_line_name_marks(staff_rec *person, const service_rec *line, const rect_rec *r, int jd, int x) {
    if (!person || !shows_person_marks()) return x;
    // The table's cells ask outside a calendar pass: the rows are collected
    // once a repaint; a one-cell repaint on a kept layout finds the rows its
    // pass collected.
    static int collected_at = -1;
    // Outside the calendar, page_repaints tells whether the rows were already looked up during
    // this repaint. The marks run once per cell, so collecting every time would walk all rows for
    // each of them.
    if (!calendar_view && collected_at != page_repaints) {
        // The rows can be kept only when the layout is being reused, has a serial, is the one they
        // were collected in, and the list is not empty. Otherwise the marks could compare with
        // rows of another page.
        if (!(layout_reused && layout_serial && lines_collected_in == layout_serial && pass_line_count))
            collect_lines(page_row_count);
        collected_at = page_repaints;
    } else if (calendar_view && !pass_line_count) {
        collect_lines(cal_lines);
    }
    if (settings.asterisk_duals) x = draw_assigned_twice_mark(person->id, r, jd, x);
    if (person->spouse && (settings.spouse_problems || !acad_sched)) x = draw_spouse_mark(person, r, jd, x);
    if (sch_hdr.fdif) x = draw_template_switch_mark(person->id, r, jd, line, x);
    if (sch_hdr.fswi && line && line->saved_days) x = draw_switch_pickup_mark(person->id, r, jd, line, 15, x);
    return draw_rule_marks(person, line, r, jd, x);
}

// Searches page_rows, which paint_cal_rows fills for block and clinic pages, for call lines that
// hold the person that day. All their names go into one tip, joined with " + ", under a single
// crescent.
int draw_call_day_mark(const staff_rec *person, int index, const rect_rec *r, int x) {
    if (!person || index < 1 || index > DAY_LAST_INDEX) return x;
    char tip[HOVER_TEXT_SIZE] = "Call: ";
    int calls = 0;
    for (int i = 0; i < ROW_LIST_MAX && page_rows[i]; i++) {
        const service_rec *l = (const service_rec *)page_rows[i];
        // The list may hold rows that are not lines; an id that does not lead back to this record
        // among the lines marks them, and they are skipped.
        if (find_obj(OBJ_LINE, l->id) != page_rows[i] || !l->days) continue;
        // A line takes its service's call type when it is shown as a row.
        const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, l->parent);
        if (l->call_type <= 0 && !(svc && svc->call_type > 0)) continue;
        if (l->days->v[index] != person->id) continue;
        // The count is raised after the test, so the separator goes before the second name and
        // later ones. A limit of 4 below the buffer size leaves room for the three characters of "
        // + " and the terminating zero.
        if (calls++) add_text(tip, sizeof tip, (int)sizeof tip - 4, " + ");
        add_text(tip, sizeof tip, (int)sizeof tip - 4, l->name);
    }
    if (!calls) return x;
    int rad = mark_px + scaled_px[2];
    int cx = x - rad, cy = (r->top + r->bottom) / 2;
    rect_rec box = {cx - rad, cy - rad, cx + rad, cy + rad}, saved, cut;
    get_clip_rect(&saved);
    // The crescent is a filled circle with a white one laid over it, shifted right. Clipping to
    // the first circle's box, within the clip already in force, keeps the white one from wiping
    // out what stands to the right of it.
    intersect_rect(&cut, &saved, &box);
    set_clip_r(&cut);
    fill_circle(cx, cy, rad, 12);
    fill_circle(cx + scaled_px[5], cy, rad, 0); // white
    // The clip goes back before the hotspot is added, since the hotspot is given clip_rect and
    // should be bounded by the caller's clip.
    set_clip_r(&saved);
    add_hotspot(main_hwnd, tip, 0, 0, box.left, box.top, box.right, box.bottom, &clip_rect);
    return box.left - mark_gap;
}

// ===========================================================================
// The person view's entries
// ===========================================================================

int person_entry_text(int code, int count, char *buf, int size, int *color) {
    // Both tables are indexed by the availability code. The entry for code 5 is not used as text:
    // the count is written out instead, so 1 gives "1 shift" and 3 gives "3 shifts".
    static const char *const texts[6] = {"", "Avail.", "Unav.", "", "- - - -", "2 shifts"};
    static const int colors[6] = {7, 9, 8, 7, 7, 9};
    if (size <= 0) return 0;
    buf[0] = 0;
    // Codes outside the tables leave an empty text with colour 15. paint_person_entry depends on
    // that empty text to draw nothing.
    if (code < 0 || code > 5) {
        if (color) *color = 15;
        return 0;
    }
    if (code == 5)
        snprintf(buf, (size_t)size, "%d shift%s", count, count > 1 ? "s" : "");
    else
        snprintf(buf, (size_t)size, "%s", texts[code]);
    if (color) *color = colors[code];
    return (int)strlen(buf);
}

// The person view's line: the person's availability for the line, or the
// away service of the day.
static void paint_person_entry(const cal_box_rec *b, const obj_rec *row, const rect_rec *lr, int export_col,
                               int export_row) {
    // The person shown: the row itself with one row, else the record the
    // views fixed for select_row.
    const obj_rec *who = row && find_obj(OBJ_STAFF, row->id) == row ? row : fixed_row_obj;
    staff_rec *person = who && find_obj(OBJ_STAFF, who->id) == who ? (staff_rec *)who : nullptr;
    if (!person) return;
    int index = day_index(b->jd);
    if (index < 1 || index > DAY_LAST_INDEX) return;
    service_rec *line = row && find_obj(OBJ_LINE, row->id) == row ? (service_rec *)row : nullptr;
    // line is null when the row is the person itself, so the question is then about the day as a
    // whole. The service and the count used below are the globals avail_service and
    // avail_line_count, not results of this call.
    int code = staff_avail(person, index, line);
    char text[NAME_SIZE + 20];
    int color = 15;
    // The lines the person is on that day, where five lines of text fit.
    if (!export_mode && cal_lines == 1 && cal_box_h >= 5 * font_px) {
        rect_rec box = {b->x + 1, b->y + cal_line_f, b->x + cal_box_w - 1, b->y + cal_box_h - 1};
        draw_staff_svc_list(&box, box.bottom - 3 - line_height(), index);
    }
    if (!export_mode) draw_request_change_mark(person, b->jd, lr->left, lr->right, lr->top, lr->bottom, 12);
    // Codes 7 to 9 show the away service's name, and only when there is such a service; without it
    // person_entry_text leaves the entry empty.
    const service_rec *away = code >= 7 && code <= 9 ? avail_service : nullptr;
    if (away)
        snprintf(text, sizeof text, "%s", away->abbr[0] ? away->abbr : away->name);
    else
        person_entry_text(code, avail_line_count, text, sizeof text, &color);
    if (!text[0]) return;
    if (export_mode) {
        export_cell(export_col, export_row, text, color);
        return;
    }
    int w = text_width(text, (int)strlen(text));
    int room = cal_box_w - 20;
    // Centres the text between margins of 10 pixels, then shifts it left by scaled_px[2]. In a box
    // 100 wide, a text of 40 starts at 30 less that shift.
    int x = b->x + (room - w) / 2 - scaled_px[2] + 10;
    // The backing is drawn before the text so that it lies beneath it, and the fade is put back so
    // that the text itself is not faded by it.
    if (away && code == 8) {
        int8_t saved = fade_percent;
        fade_percent = 40;
        fill_round_rect(x - 3, lr->top, x + w + 3, lr->bottom, 76, 10);
        fade_percent = saved;
    } else if (away && code == 9) {
        int8_t saved = fade_percent;
        fade_percent = 55;
        fill_round_rect(x - 3, lr->top, x + w + 3, lr->bottom, 79, 10);
        fade_percent = saved;
    }
    set_text_colors(color, -2);
    draw_text(text, x, lr->bottom - 2, (int)strlen(text));
}

// ===========================================================================
// The pass
// ===========================================================================

// The rectangle of row j's line in a box (row 0: the date band).
static void line_rect(const cal_box_rec *b, int j, rect_rec *out) {
    // The baseline of row j. With y 100, first offset 20, line height 12 and font_px 10, row 3 has
    // its baseline at 144 and its rectangle runs from 137 to 146. The bottom is the baseline plus
    // 2, which is why the painters take lr->bottom - 2 as the baseline.
    int base = b->y + cal_line_f + (j - 1) * cal_line_l;
    if (j == 0) {
        // The date band ends exactly where row 1 begins; the line probe relies on that to keep the
        // two apart.
        int first_top = b->y + cal_line_f - (int)(0.65 * font_px) - 1;
        *out = {b->x + 1, b->y + 2, b->x + cal_box_w - 1, first_top};
        return;
    }
    // The only row of a person view takes the whole box, including the date band.
    if (person_view && cal_lines == 1) {
        *out = {b->x + 1, b->y + 1, b->x + cal_box_w - 1, b->y + cal_box_h - 1};
        return;
    }
    *out = {b->x + 1, base - (int)(0.65 * font_px) - 1, b->x + cal_box_w - 1, base + 2};
}

// The highlight colour of a line holding value, and its fade (-1 none).
static int line_highlight(int value, int jd, int *fade) {
    *fade = 0;
    if (value <= 0) return -1;
    // The cursor's person comes first and the spouse second, faded. The person asked for by
    // hilite_cal_person is looked at only when neither matched, so a cell gets one highlight at
    // most.
    if (!clinic_layer && !person_view) {
        if (cal_cursor_code > 0 && value == cal_cursor_code) return 11;
        if (cal_second_hl > 0 && value == cal_second_hl) {
            *fade = 70;
            return 11;
        }
    }
    if (cal_hilite_person > 0) {
        const staff_rec *p = (const staff_rec *)find_obj(OBJ_STAFF, cal_hilite_person);
        // The spouse is highlighted along with the person, both in the same colour; a holiday
        // swaps that colour for 37 so that the highlight differs there.
        if (value == cal_hilite_person || (p && p->spouse == value)) {
            int index = day_index(jd);
            if (index > 0 && holiday_at_day(index)) return 37;
            return 16;
        }
    }
    return -1;
}

// The row's label: its name, with the shift's times where asked.
static void row_label_text(const obj_rec *row, char *out, int size) {
    // The plain name is written first, so every early return below leaves a usable label, empty
    // for a missing row.
    snprintf(out, (size_t)size, "%s", row ? row->name : "");
    if (!row || !settings.shift_times_shown || !(shift_page || !acad_sched) || settings.cal_labels_in_cells)
        return;
    if (find_obj(OBJ_LINE, row->id) != row) return;
    char hours[60];
    if (line_hours_text((service_rec *)row, hours, sizeof hours, 0) <= 0 || !hours[0]) return;
    // Names of more than three characters get a comma before the hours: "ER" is followed by a
    // space alone, "Ward" by a comma and a space.
    snprintf(out, (size_t)size, "%s%s %s", row->name, strlen(row->name) > 3 ? "," : "", hours);
}

// The site coverage view: who works at the site that day, right-aligned
// as a line's person is.
static void paint_site_day(const site_rec *site, const rect_rec *lr, int index, int col, int row) {
    char text[400];
    if (!site_day_staff_text(site, index, text, sizeof text)) return;
    if (export_mode) {
        export_cell(col, row, text, 15);
        return;
    }
    int n = (int)strlen(text);
    int x = lr->right - text_width(text, n) - NAME_MARGIN;
    // A text too long for the line starts near its left edge, so its beginning stays readable and
    // the box's clip cuts off the end.
    if (x < lr->left + scaled_px[2]) x = lr->left + scaled_px[2];
    set_text_colors(15, -2);
    draw_text(text, x, lr->bottom - 2, n);
}

// Whether the row's service is staffed on the day (its weekday mask).
static int staffed_on(const obj_rec *row, int jd) {
    // Rows that are not lines have no weekday mask and count as staffed, so they are not struck
    // out.
    if (!row || find_obj(OBJ_LINE, row->id) != row) return 1;
    const service_rec *s = (const service_rec *)row;
    int w = weekday_plain(jd);
    // With weekends turned off on clinic pages, weekend days count as staffed here, which keeps
    // the unstaffed dash away.
    if (clinic_page && settings.clinic_no_weekends && (w == 0 || w == 6)) return 1;
    int index = day_index(jd);
    // A holiday with sdoh set counts as staffed before the weekday mask is asked.
    if (index > 0 && holiday_at_day(index) && s->sdoh) return 1;
    // Bit 0 is Sunday and bit 6 Saturday. A mask of 62 has bits 1 to 5 set, so Monday to Friday
    // give 1, and Saturday, 62 shifted right by 6, gives 0.
    return (weekday_mask_of(s) >> w) & 1;
}

// A clinic half-day layer line: each half's clinic name in its part.
static void paint_clinic_halves(const staff_rec *p, const rect_rec *lr, int index, int col, int row) {
    const day_array_rec *arrays[3] = {p->clinic_am, p->clinic_pm, p->clinic_eve};
    int parts = clinic_half_days() == 3 ? 3 : 2;
    char text[200] = "";
    for (int h = 0; h < parts; h++) {
        // The low 12 bits are the clinic's id and bit 0x1000 says canceled: 0x1007 is clinic 7,
        // canceled. The flag has to be masked off before the lookup, or the clinic would not be
        // found.
        int v = arrays[h] ? arrays[h]->v[index] : 0;
        const service_rec *c = (v & 0xFFF) ? (const service_rec *)find_obj(OBJ_CLINIC, v & 0xFFF) : nullptr;
        if (!c) continue;
        if (export_mode) {
            char one[120];
            // An export has one cell for the whole day, so the parts are gathered in text,
            // separated by a carriage return, and written once after the loop. Mode 2 takes
            // markup, and only there is a canceled clinic spelled out; on screen it has its own
            // colour.
            if (export_mode == 2 && (v & 0x1000))
                snprintf(one, sizeof one, "%s<b>canceled: %s</b>", text[0] ? "\r" : "", c->name);
            else
                snprintf(one, sizeof one, "%s%s", text[0] ? "\r" : "", c->name);
            add_text(text, sizeof text, 190, one);
            continue;
        }
        rect_rec part;
        split_cell_rect(lr, &part, h);
        int w = text_width(c->name, (int)strlen(c->name));
        set_text_colors((v & 0x1000) ? 7 : 15, -2);
        draw_text(c->name, part.right - w - NAME_MARGIN, part.bottom - 1, (int)strlen(c->name));
    }
    if (export_mode && text[0]) export_cell(col, row, text, 15);
}

// A row label in the margin, right-aligned left of the first box, with
// the row's outside-id marker before it.
static void draw_margin_label(const obj_rec *row, const char *label, int n, int baseline,
                              const rect_rec *lr) {
    int x = cal_x0 - scaled_px[8] - text_width(label, n);
    draw_text(label, x, baseline, n);
    // A rectangle without width at the label's left edge tells the hook where to put its marker.
    // The hook may be null.
    rect_rec at = {x, lr->top, x, lr->bottom};
    if (row_extid_mark && row) row_extid_mark(row, &at);
}

// One line of one box: background, label, content, name and marks.
static void paint_line(const cal_box_rec *b, int j, const obj_rec *row, const day_array_rec *days,
                       const rect_rec *lr, int is_cursor, int first_in_row, const uint8_t *key_buffer) {
    int index = day_index(b->jd);
    int value = days && index > 0 && index <= DAY_LAST_INDEX ? days->v[index] : 0;
    // When the headings stand in a margin, column 0 of the export belongs to them and the days
    // move one to the right.
    int export_col = b->col + (cal_margin ? 1 : 0);
    int export_row = cal_export_row + j;
    int baseline = lr->bottom - 2;
    // Background.
    int fade = 0;
    int color = line_highlight(value, b->jd, &fade);
    // The cursor's colour replaces any highlight, and at full strength, so the fade found for the
    // highlight is dropped. Printed pages show no cursor.
    if (is_cursor && !printing) color = 14, fade = 0;
    if (color >= 0 && !export_mode) {
        int8_t saved = fade_percent;
        fade_percent = (int8_t)fade;
        int left = lr->left;
        if (cal_handle_x[1] >= 0 && left <= cal_handle_x[1] + 1 && lr->right >= cal_handle_x[1] - 1 &&
            b->col == 0)
            left = lr->left;
        fill_rect(left, lr->top, lr->right, lr->bottom, color);
        fade_percent = saved;
    }
    // The row label.
    if (settings.cal_labels_in_cells || (cal_margin && first_in_row)) {
        // A margin heading is due once per week row, in its first shown box, while a label inside
        // the cells is drawn in every box.
        char label[160];
        row_label_text(row, label, sizeof label);
        text_style_set(2);
        if (export_mode) {
            char html[600];
            if (export_mode == 2) {
                // A name is text: its "<" or "&" must not open markup.
                char esc[560];
                snprintf(html, sizeof html, "<i>%s</i>", html_escape(label, esc, sizeof esc));
            } else {
                snprintf(html, sizeof html, "%s", label);
            }
            if (first_in_row) export_cell(0, export_row, html, 15);
        } else {
            set_text_colors(15, -2);
            int n = (int)strlen(label);
            if (settings.cal_labels_in_cells)
                draw_text(label, b->x + scaled_px[4], baseline, n);
            else
                draw_margin_label(row, label, n, baseline, lr);
        }
        text_style_set(0);
    }
    // What the line shows stays inside its day box: a right-aligned name
    // wider than the box is cut at the box's left edge rather than running
    // into the day before. The caller gives the clip back.
    if (!export_mode) {
        rect_rec box = {b->x, b->y, b->x + cal_box_w - 1, b->y + cal_box_h - 1}, in;
        intersect_rect(&in, &box, &clip_rect);
        // The box lies wholly outside the area being painted. The clip has not been changed yet at
        // this point.
        if (in.left > in.right || in.top > in.bottom) return;
        set_clip_r(&in);
    }
    // Content.
    const service_rec *line = row && find_obj(OBJ_LINE, row->id) == row ? (const service_rec *)row : nullptr;
    // The person view, the clinic layer and the site coverage view each fill the line in their own
    // way and return, so everything from the unstaffed dash down concerns ordinary pages.
    if (person_view) {
        paint_person_entry(b, row, lr, export_col, export_row);
        return;
    }
    if (clinic_layer && row && find_obj(OBJ_STAFF, row->id) == row) {
        if (index > 0 && index <= DAY_LAST_INDEX)
            paint_clinic_halves((const staff_rec *)row, lr, index, export_col, export_row);
        return;
    }
    if (site_coverage_view && row && find_obj(OBJ_SITE, row->id) == row) {
        paint_site_day((const site_rec *)row, lr, index, export_col, export_row);
        return;
    }
    // On a day the line does not run, an empty line gets a dash in its right quarter: from 75 to
    // 98 on a line from 0 to 100 with s2 at 2. A filled line is struck through across its width,
    // and only when cal_strike_filled is on.
    if (line && !staffed_on(row, b->jd) && !person_view && !export_mode) {
        int y = (lr->top + lr->bottom) / 2;
        int s2 = scaled_px[2];
        if (!value)
            draw_line(lr->right - (lr->right - lr->left) / 4, y, lr->right - s2, y, 7);
        else if (cal_strike_filled)
            draw_line(lr->left + s2, y, lr->right - s2, y, 15);
    }
    if (!value && line && shade_empty_lines(row) && !export_mode) fill_rect_r(lr, 34);
    // A condensed service's row: the names of all its lines.
    int via_link = 0;  // the person came through a linked schedule
    int away_slot = 0; // a slot of an away service: its person is away on it
    if (line && svc_rows) {
        staff_rec *single = nullptr;
        // A non-zero result means that the cell is finished. Otherwise the person handed back
        // replaces the line's own value, and the rest of the function draws that name with its
        // marks.
        if (paint_linked_cell((service_rec *)line, j, index, baseline, lr, export_col, export_row,
                              cal_cursor_code, cal_second_hl, is_cursor, &single))
            return;
        if (single) value = single->id;
        away_slot = linked_away_id != 0;
        via_link = shown_via_link(line, index, single);
    }
    // By service, a service's rows show its people of the day in turn: the
    // service's k-th row the k-th person.
    int names_people = svc_rows || transposed_view;
    if (transposed_view && row && index > 0 && index <= DAY_LAST_INDEX) {
        int k = 0;
        // In the transposed view one service record stands in several rows in succession. Counting
        // the same record upwards gives this row's place: if rows 4 to 6 are one service, row 6
        // gets k = 2 and so its third person.
        for (int i = j - 1; i >= 1 && pass_lines[i] == row; i--) k++;
        value = tally_service_staff((const service_rec *)row, k, index);
    }
    if (value <= 0) return;
    // The same number can be a staff id or a service id, so the kind of page decides which list is
    // searched.
    obj_rec *rec = find_obj(names_people ? OBJ_STAFF : OBJ_SERVICE, value);
    if (!rec) return; // a deleted id draws nothing
    staff_rec *person = names_people ? (staff_rec *)rec : nullptr;
    if (person && line && !export_mode && is_split_cell(line, index)) {
        staff_rec *partner = split_partner_on(line, b->jd);
        draw_split_cell(lr, baseline, person, partner, (service_rec *)line, index, export_col, export_row,
                        nullptr);
        return;
    }
    const char *text = person ? person_text(person) : (rec->abbr[0] ? rec->abbr : rec->name);
    int name_color = 15;
    if (person && settings.color_by_type && (call_page || shift_page || clinic_page || transposed_view))
        name_color = color_of_id(person->kind_field, key_buffer);
    // Comes after the colour by type on purpose, so that the warning colour wins. People shown on
    // an away service's slot are left out, since being unavailable is why they are listed.
    if (person && !away_slot && unavailable_mark_due(person, index, (service_rec *)line)) name_color = 44;
    if (export_mode) {
        export_cell(export_col, export_row, text, name_color);
        return;
    }
    int w = person ? measure_cell_name(person, 0, NAME_MARGIN, nullptr)
                   : text_width(text, (int)strlen(text)) + NAME_MARGIN;
    // Right-aligns the name, with the margin already counted in w. A box at 200 that is 100 wide,
    // with a name of 30 and a margin of 4, gives x 266.
    int x = b->x + cal_box_w - w;
    if (clinic_page) x -= printing ? scaled_px[2] : scaled_px[1];
    // Before the name: requests and conflicts.
    if (person && line && !printing) {
        // A slot of 0 means no request; slots count from 1 and format_request takes them from 0.
        int slot = request_at_day(person, b->jd);
        if (slot > 0 && settings.show_requests) {
            char tip[200];
            format_request(&person->req, slot - 1, tip, sizeof tip, 0);
            int s = mark_px + 1;
            fill_rect(x - 2 * s - 2, lr->top + 1, x - 2, lr->top + 2 * s + 1, 10);
            add_hotspot(main_hwnd, tip, 0, 0, x - 2 * s - 2, lr->top + 1, x - 2, lr->top + 2 * s + 1,
                        &clip_rect);
        }
        char why[400];
        if (conflict_text(person, line, index, why, sizeof why) > 0 && person->ptgt < 5000) {
            draw_rect_outline_r(lr, 12);
            add_hotspot_rect(main_hwnd, why, 0, 0, lr, &clip_rect);
        }
    }
    int8_t saved_fade = fade_percent;
    // Either of the day mark bits 4 and 8 draws the name half faded. A person who comes through a
    // linked schedule gets 40 instead, as that test comes second.
    if (line && line->day_marks && (line->day_marks->v[index] & 12)) fade_percent = 50;
    if (via_link) fade_percent = 40;
    set_text_colors(name_color, -2);
    draw_text(text, x, baseline, (int)strlen(text));
    fade_percent = saved_fade;
    // Recorded here because the name's width is known only now; cal_cursor_center hands the point
    // out later.
    if (is_cursor) cal_set_cursor_point(x + w / 2, (lr->top + lr->bottom) / 2);
    int marks_x = x - font_px / 4;
    if (via_link) {
        enum { TIP_W = 5 }; // the width of the other-schedule tip's circles
        draw_other_sch_tip(marks_x - TIP_W, (lr->top + lr->bottom) / 2, main_hwnd, nullptr, nullptr, nullptr);
        marks_x -= TIP_W + mark_gap;
    }
    // The marks of who may not work a line would only repeat that.
    if (person && line && !away_slot) draw_line_name_marks(person, line, lr, b->jd, marks_x);
    // On block pages the rows are people: the crescent of a day on call.
    if (block_page && !transposed_view && settings.show_call_days && row &&
        find_obj(OBJ_STAFF, row->id) == row)
        draw_call_day_mark((const staff_rec *)row, index, lr, x - font_px / 4);
}

// Chooses which of two header options applies: wvcf on a transposed clinic page, wvrf elsewhere.
// The latter also needs visible row headings and no clinic layer. In the person view the filter is
// off.
void update_row_window_filter() {
    int transposed_clinic = clinic_page && transposed_view;
    int rows_headed = cal_margin || settings.cal_labels_in_cells;
    row_window_filter =
        !person_view && ((!transposed_clinic && sch_hdr.wvrf && !clinic_layer && rows_headed) ||
                         (transposed_clinic && sch_hdr.wvcf));
}

// Paints the lines or answers a probe in one and the same loop, so a click is tested against the
// very rectangles that were drawn. Rows are the outer loop and boxes the inner one. Every return
// after the rows are collected sets pass_line_count to 0, and those inside or after the row loop
// also restore cur_row.
int paint_cal_rows(const uint8_t *key_buffer) {
    if (!cpg) return 0;
    if (!cal_box_count) cal_lay_out_probe_first();
    // Only the export limits the rows to the page's days.
    if (!export_mode) row_window_filter = 0;
    // The call lines the call-day marks look at (the export built its own).
    if (!export_mode && (block_page || clinic_page) && cal_probe == CAL_PROBE_NONE) {
        row_list_cached(page_rows);
        forget_layout_row_lists();
    }
    // Makes all cached name widths stale, since the font may have changed since the last pass. The
    // font has to be selected before the first name is measured.
    pass_number++;
    font_select(font_px, 0);
    collect_lines(cal_lines);
    int cursor_jd = cpg->jd + cursor_col - 1;
    // A rectangle was asked for and it is not a whole day box: the request is for the cursor's
    // line, given by cursor_col and cursor_row.
    int rect_asked = cal_probe_rect != nullptr && cal_probe != CAL_PROBE_DAY;
    // The cursor on a day's date row: its band is the line.
    if (rect_asked && cursor_row == 0) {
        for (int i = 0; i < cal_box_count; i++) {
            if (cal_boxes[i].jd != cursor_jd) continue;
            line_rect(&cal_boxes[i], 0, cal_probe_rect);
            // A day in a column that is not shown still has a place in its week row; it is
            // answered with a rectangle of no width at the left of the grid.
            if (!cal_boxes[i].drawn) cal_probe_rect->left = cal_probe_rect->right = cal_x0;
            break;
        }
        cal_probe_done = 1;
        pass_line_count = 0;
        return 0;
    }
    obj_rec *saved_row = cur_row;
    for (int j = 1; j <= cal_lines; j++) {
        int offset = cal_line_f + (j - 1) * cal_line_l;
        // Stops at the first line whose baseline falls below the box. With a box height of 60, a
        // first offset of 20 and a line height of 12, the offsets are 20, 32, 44 and 56, so four
        // rows are drawn. A request for the cursor's rectangle goes on, because that line may lie
        // beyond the box.
        if (offset >= cal_box_h && cal_lines > 1 && !rect_asked) break;
        obj_rec *row = j <= pass_line_count ? pass_lines[j] : nullptr;
        if (!row && !person_view) continue;
        if (person_view && !row) row = cur_row;
        // An away service's slot line shows who is away on its days.
        if (row && cal_probe == CAL_PROBE_NONE && !rect_asked) refresh_slot_row(row, j);
        const day_array_rec *days = row ? row->days : nullptr;
        // On the clinic layer the halves are drawn from the clinic arrays, so the row's day values
        // must not produce highlights or names.
        if (clinic_layer) days = nullptr;
        int last_wrow = -1;
        for (int i = 0; i < cal_box_count; i++) {
            const cal_box_rec *b = &cal_boxes[i];
            rect_rec lr;
            line_rect(b, j, &lr);
            int is_cursor = b->jd == cursor_jd && j == cursor_row;
            // Recorded before the test for hidden columns, so the cursor's place in the grid is
            // known even when its weekday is not shown.
            if (is_cursor) {
                cal_cursor_wcol = b->col;
                cal_cursor_wrow = b->wrow;
            }
            if (rect_asked) {
                if (!is_cursor) continue;
                *cal_probe_rect = lr;
                if (!b->drawn) cal_probe_rect->left = cal_probe_rect->right = cal_x0;
                cal_probe_done = 1;
                cur_row = saved_row;
                pass_line_count = 0;
                return 0;
            }
            if (!b->drawn) continue;
            if (cal_probe == CAL_PROBE_LINE) {
                // Two pixels of slack above and below make thin lines easier to hit. Where the
                // slack of two rows overlaps, the upper row wins, because the pass stops at the
                // first hit.
                int inside = cal_probe_x >= lr.left && cal_probe_x <= lr.right && cal_probe_y >= lr.top - 2 &&
                             cal_probe_y <= lr.bottom + 2;
                rect_rec band;
                line_rect(b, 0, &band);
                // The date band is tested once per box, along with row 1, and reported as row 0.
                // It stops 2 pixels short of its bottom, just where row 1's slack begins. In a
                // person view with one row the line fills the whole box, so both tests can hold,
                // and the band wins.
                int in_band = j == 1 && cal_probe_x >= band.left && cal_probe_x <= band.right &&
                              cal_probe_y >= band.top && cal_probe_y < band.bottom - 2;
                if (inside || in_band) {
                    cal_hit_jd = b->jd;
                    cal_hit_line = in_band ? 0 : j;
                    if (clinic_layer && inside) {
                        int parts = clinic_half_days() == 3 ? 3 : 2;
                        for (int k = 0; k < parts; k++) {
                            rect_rec part;
                            split_cell_rect(&lr, &part, k);
                            // The loop does not stop at a hit, so a point on an edge shared by two
                            // parts counts for the later one.
                            if (cal_probe_y >= part.top && cal_probe_y <= part.bottom) cal_half_hit = k;
                        }
                    }
                    cal_probe_done = 1;
                    cur_row = saved_row;
                    pass_line_count = 0;
                    return 0;
                }
                // A line probe must not fall through to the painting below.
                continue;
            }
            // Boxes that are not shown were skipped above, so this is the first visible box of the
            // week row, the one that carries the margin heading.
            int first_in_row = b->wrow != last_wrow;
            last_wrow = b->wrow;
            rect_rec outer = clip_rect;
            paint_line(b, j, row, days, &lr, is_cursor, first_in_row, key_buffer);
            // paint_line narrows the clip to its box and may return from many places, so the clip
            // is restored here once for all of them. Without this the next box would be cut to the
            // previous one.
            if (memcmp(&outer, &clip_rect, sizeof outer) != 0) set_clip_r(&outer);
            if (cal_row_dividers && cal_rows_fit >= 2 && cal_lines >= 2 && !person_view && !export_mode)
                draw_cell_divider(lr.left, lr.right, lr.bottom + 1, (j & 1) ? 7 : 24);
        }
    }
    cur_row = saved_row;
    // An empty list tells draw_line_name_marks that no calendar pass is running and that the rows
    // must be collected again.
    pass_line_count = 0;
    if (row_list_cache == page_rows) row_list_cache = nullptr;
    // Cleared so that the last cell's away person does not carry over into whatever is painted
    // next.
    linked_away_id = 0;
    return 0;
}

// ===========================================================================
// The availability cell
// ===========================================================================

int paint_avail_day_cell(staff_rec *person, int jd, const rect_rec *r, int export_key, int selected) {
    if (!person || !r) return 0;
    int index = day_index(jd);
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    int code = staff_avail(person, index, nullptr);
    const service_rec *away = avail_service;
    // Someone not available because of an away service is shown as away, with the service's name,
    // instead of with the plain stroke.
    if (code == AV_NONE && away) code = AV_AWAY;
    if (export_mode) {
        char text[120] = "";
        if (code == AV_OFF)
            snprintf(text, sizeof text, "X");
        else if (code == 5 || code == 6)
            snprintf(text, sizeof text, "av:%d", avail_line_count);
        else if (code == AV_AWAY && away)
            snprintf(text, sizeof text, "%s",
                     strlen(away->name) > 9 && away->abbr[0] ? away->abbr : away->name);
        if (text[0]) export_cell(export_key, 0, text, 15);
        return code;
    }
    // A request covering the day draws its bar.
    if (int slot = request_at_day(person, jd)) draw_request_bar(person, slot, r);
    rect_rec rc = *r;
    switch (code) {
    case AV_OPTED:
        draw_wants_to_work(1, rc.left + 2, &rc);
        break;
    case AV_NONE: {
        int small = rc.right - rc.left < rc.bottom - rc.top ? rc.right - rc.left : rc.bottom - rc.top;
        // The inset of the diagonal stroke depends on the shorter side: 4 for a side of 12, 2 for
        // a side of 20, 7 for a side of 30.
        int in = small < 13 ? 4 : small / 2 - 8;
        draw_line(rc.left + in, rc.bottom - in, rc.right - in, rc.top + in, 7);
        break;
    }
    case 5:
    case 6: {
        // Moves the left edge out by three tenths of the width, 6 pixels for a cell of 20. rc is a
        // copy, so the caller's rectangle is still intact for the change mark below.
        rc.left -= (int)(0.3 * (rc.right - rc.left));
        rc.top--;
        char n[16];
        snprintf(n, sizeof n, "%d", avail_line_count);
        // Centred in the widened box, which keeps it inside the day's cell.
        int len = (int)strlen(n);
        set_text_colors(9, -2);
        draw_text(n, (rc.left + rc.right - text_width(n, len)) / 2, rc.bottom - 2, len);
        break;
    }
    case 7:
    case 8:
    case 9:
        if (away) {
            int8_t saved = fade_percent;
            // The fade covers both the selection's fill and the text, and is restored after them.
            fade_percent = code == 8 ? 40 : code == 9 ? 55 : 0;
            rect_rec in = {rc.left, rc.top + 2, rc.right, rc.bottom - 3};
            if (selected) fill_rect_r(&in, 14);
            service_class(away);
            const char *t = away->abbr[0] ? away->abbr : away->name;
            set_text_colors(15, -2);
            draw_text(t, in.left + 2, in.bottom - 1, (int)strlen(t));
            fade_percent = saved;
        }
        break;
    default:
        break;
    }
    // The mark of a new or changed request is shown only on days that have a value in the person's
    // own array.
    if (person->days && person->days->v[index])
        draw_request_change_mark(person, jd, r->left, r->right, r->top, r->bottom, 10);
    return code;
}

// ===========================================================================
// Small helpers
// ===========================================================================

void draw_cell_divider(int x1, int x2, int y, int color) {
    for (int k = 0; k < 2; k++) {
        // A line that touches or crosses a handle starts just to the right of it, and any part to
        // the left is dropped. With a handle at 50, a line from 40 to 90 is drawn from 52. Handles
        // that are not there are -1.
        int h = cal_handle_x[k];
        if (h >= 0 && x1 <= h + 1 && x2 >= h - 1) x1 = h + 2;
    }
    if (printing) {
        if (print_row_shade_on) return;
        // A printed line is shortened by a pen's width at both ends. Together with the handles
        // this may leave nothing to draw, which the last test catches.
        x1 += pen_width;
        x2 -= pen_width;
    }
    if (x1 < x2) draw_line(x1, y, x2, y, color);
}

// Draws with x as the left end, as the right end for alignment 1, or as the middle for alignment
// 2. With x 100 and a width of 30 the text starts at 100, 70 or 85. Returns the width, 0 for a
// null text.
int draw_text_aligned(const char *text, int x, int y, int alignment, int style) {
    if (!text) return 0;
    int n = (int)strlen(text);
    // The style is set before measuring because it can change the width. Afterwards it goes back
    // to 0, not to the style the caller had.
    text_style_set(style);
    int w = text_width(text, n);
    if (alignment == 1) x -= w;
    if (alignment == 2) x -= w / 2;
    draw_text(text, x, y, n);
    text_style_set(0);
    return w;
}

// Returns the day's custom time as one number, or 0 when the line has none or the day is out of
// range.
int custom_time_at(const service_rec *line, int jd) {
    int index = day_index(jd);
    if (!line || !line->custom_times || index < 1 || index > DAY_LAST_INDEX) return 0;
    // The cast keeps a set top bit from spreading into the higher bits, where the offset goes.
    int v = (uint16_t)line->custom_times[index]; // an automatic end sets the top bit
    // The low four bits of the offset go into bits 16 to 19: a time of 0x8123 with offset 2 gives
    // 0x28123.
    if (line->custom_offsets) v |= (line->custom_offsets[index] & 15) << 16;
    return v;
}
