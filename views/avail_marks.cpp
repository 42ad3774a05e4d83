// Availability marks and their hover texts. See avail_marks.h.
//
// draw_sched_marker, declared with the availability answers in
// rules/avail_marks.h so that the rules' painters reach it, is drawn here
// with the other marks.
#include "views/avail_marks.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/seq_rules.h"
#include "model/text.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "platform/dc.h"
#include "rules/avail.h"
#include "rules/avail_marks.h"
#include "rules/day_after.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/calendar_rows.h"
#include "views/draw.h"
#include "views/hotspots.h"

// Draws the small marks beside a name or in a day cell, registers their hover tips and hands back
// the width taken, 0 meaning that nothing was drawn. draw_marker picks the shape by type: ticks
// and crosses are plain lines in a colour code, while the away types go through away_shape, which
// sets a time bar after the service's glyph. draw_reason_mark puts a tip from reason_text on such
// a mark. The tips and the sequence mark read globals describing the latest check, such as
// avail_from_other, avail_overlap_flag and seq_break, so a mark has to be drawn before another
// check changes them.
enum { MARK_W = 9, SMALL_W = 5 };

// The table covers types 0 to 8; anything outside it, MARK_AWAY_DENIED (9) included, gets colour
// 7.
int marker_color(int type) {
    static const int table[9] = {7, 9, 8, 7, 7, 9, 1, 1, 10};
    return type >= 0 && type < 9 ? table[type] : 7;
}

// The full tick repeats both strokes one pixel lower to thicken them; the thin one stops after the
// first pair.
static void tick(int x, int cy, int code, int thin) {
    draw_line(x, cy, x + 3, cy + 3, code);
    draw_line(x + 3, cy + 3, x + 8, cy - 3, code);
    if (thin) return;
    draw_line(x, cy + 1, x + 3, cy + 4, code);
    draw_line(x + 3, cy + 4, x + 8, cy - 2, code);
}

// With w = 7, h is 3 and the strokes run from cy - 3 to cy + 4 and from cy + 3 to cy - 4, seven
// pixels each way.
static void cross(int x, int cy, int w, int code) {
    int h = w / 2;
    draw_line(x, cy - h, x + w, cy + h + 1, code);
    draw_line(x, cy + h, x + w, cy - h - 1, code);
}

// Shift times are compared in quarter hours: 48 is noon, and 39 is a length of nine and three
// quarter hours.
enum { NOON_Q = 48, SHORT_MORNING_Q = 39 };

static int away_glyph(int type, int x, int cy, const service_rec *s);

// The away service's hours beside its shape, while shift times are shown:
// an up marker for time off that ends by noon, a short line for a short
// morning, a down marker for an afternoon; the tip gives the times.
// Returns the width taken.
static int time_bar(int x, int cy, const service_rec *s) {
    int st = s->shift_start, en = s->shift_end;
    // Equal times, or an end before the start, give no bar and no width.
    if (!settings.shift_times_shown || st >= en) return 0;
    // The order of the tests matters, since a shift ending by noon could also pass the short
    // morning test. For example, 28 to 48 gives the up marker, 32 to 68 (36 quarters) the short
    // line, 28 to 68 (40 quarters) nothing, and 52 to 68 the down marker.
    if (en <= NOON_Q) {
        plat_point p[3] = {{x, cy + 2}, {x + 4, cy + 2}, {x + 2, cy - 2}};
        fill_polygon(p, 3, 15);
    } else if (st < NOON_Q && en - st <= SHORT_MORNING_Q) {
        draw_line(x, cy, x + 5, cy, 15);
    } else if (st >= NOON_Q) {
        plat_point p[3] = {{x, cy - 2}, {x + 4, cy - 2}, {x + 2, cy + 2}};
        fill_polygon(p, 3, 15);
    } else
        return 0;
    if (!printing) {
        char a[24], b[24], tip[56];
        format_time_of_day(st, a, 0, 1, 0);
        format_time_of_day(en, b, 0, 1, 0);
        snprintf(tip, sizeof tip, "%s-%s", a, b);
        add_hotspot(main_hwnd, tip, 0, 0, x, cy - 4, x + SMALL_W + 1, cy + 4);
    }
    return SMALL_W + 1;
}

// The away service's shape by the colour class of the service, then its
// time bar.
static int away_shape(int type, int x, int cy, const service_rec *s) {
    int w = away_glyph(type, x, cy, s);
    // The bar starts where the glyph ends, and a service without a glyph gets no bar either.
    return w ? w + time_bar(x + w, cy, s) : 0;
}

// The glyph of the service's colour class alone.
static int away_glyph(int type, int x, int cy, const service_rec *s) {
    // A null service, like a class not handled below, yields width 0.
    if (!s) return 0;
    int cls = service_class(s);
    if (cls == 1) {
        // The match is case-sensitive, and "non" anywhere in the name cancels it.
        int speak = strstr(s->name, "speak") && !strstr(s->name, "non");
        int code = speak ? 47 : 15;
        if (speak) x -= 2;
        plat_point p[4] = {{x, cy}, {x + 4, cy - 4}, {x + 8, cy}, {x + 4, cy + 4}};
        fill_polygon(p, 4, code);
        return MARK_W;
    }
    if (cls == 9 || cls == 13) {
        int code = avail_optin() ? 13 : 9;
        fill_round_rect(x, cy - 5, x + 10, cy + 5, code, 4);
        // Requested and denied types have fixed letters; a plain away mark takes the name's first
        // letter, on screen only. The cast to unsigned char is needed because toupper is undefined
        // for negative char values.
        char letter = type == MARK_AWAY_REQUESTED ? 'L' : type == MARK_AWAY_DENIED ? 'O' : 0;
        if (!letter && !printing && s->name[0]) letter = (char)toupper((unsigned char)s->name[0]);
        if (letter && !printing) {
            set_text_colors(0, -2);
            // The length of 1 is essential, as letter is a single char with no terminator.
            draw_text(&letter, x + 2, cy + 4, 1);
        }
        return MARK_W + 2;
    }
    if (cls == 12) {
        plat_point p[12];
        for (int i = 0; i < 12; i++) {
            // Even points lie on the outer radius 5 and odd ones on the inner radius 2, which
            // makes a six-pointed star. The tables are drawn for radius 3, hence r / 3 in whole
            // numbers: point 0 is (0, -3 * 5 / 3) = (0, -5) and point 1 is (1 * 2 / 3, -2 * 2 / 3)
            // = (0, -1) from the centre.
            int r = i % 2 ? 2 : 5;
            static const int dx[12] = {0, 1, 3, 2, 3, 1, 0, -1, -3, -2, -3, -1};
            static const int dy[12] = {-3, -2, -1, 0, 1, 2, 3, 2, 1, 0, -1, -2};
            p[i] = {x + 4 + dx[i] * r / 3, cy + dy[i] * r / 3};
        }
        fill_polygon(p, 12, 12);
        return MARK_W;
    }
    return 0;
}

int draw_marker(int type, int x, int cy, int colour, const service_rec *away) {
    // Only the ticks and the cross use this code; away shapes choose their own colours.
    int code = colour >= 0 ? colour : marker_color(type);
    switch (type) {
    case MARK_TICK:
        tick(x, cy, code, 0);
        return MARK_W;
    case MARK_THIN_TICK:
        tick(x, cy, code, 1);
        return MARK_W;
    case MARK_CROSS:
        cross(x, cy, 7, code);
        return MARK_W;
    case MARK_AWAY:
        return away_shape(type, x, cy, away);
    case MARK_AWAY_REQUESTED:
    case MARK_AWAY_DENIED:
        if (!(person_view && request_entry_view)) return 0;
        // The backing goes down first so that the away shape is painted over it.
        fill_round_rect(x - 1, cy - 6, x + 12, cy + 6, type == MARK_AWAY_REQUESTED ? 76 : 79, 4);
        return away_shape(type, x, cy, away);
    default:
        return 0;
    }
}

// Returns snprintf's count, the length of the uncut text, which can reach or exceed size when out
// was too small.
int reason_text(int type, const char *name, char *out, int size) {
    const char *reason = "Available";
    // A time-slot overlap takes precedence over the opt-in and opt-out wordings.
    if (type == 2) {
        if (avail_overlap_flag == 2)
            reason = "Requested not to work this time slot";
        else
            reason = avail_optin() ? "Did not request to work this day." : "Requested this day off.";
    }
    const char *other = avail_from_other ? " (from other sch)" : "";
    if (name && name[0]) {
        // The reason points at a string literal, so the first letter is lowered in a copy.
        char lowered[64];
        snprintf(lowered, sizeof lowered, "%s", reason);
        lowered[0] = (char)tolower((unsigned char)lowered[0]);
        return snprintf(out, (size_t)size, "%s\r%s%s", name, lowered, other);
    }
    return snprintf(out, (size_t)size, "%s%s", reason, other);
}

int draw_reason_mark(int type, const rect_rec *r, win_rec *window, const char *name, const char *own_text) {
    if (!r || (type != 1 && type != 2)) return 0;
    int cy = (r->top + r->bottom) / 2;
    // The null service is fine here because types 1 and 2 draw only a tick or a cross.
    int w = draw_marker(type, r->left, cy, -1, nullptr);
    char tip[200];
    if (own_text)
        snprintf(tip, sizeof tip, "%s", own_text);
    else
        reason_text(type, name, tip, sizeof tip);
    add_hotspot(window ? window : main_hwnd, tip, 0, 0, r->left, r->top, r->left + w, r->bottom);
    return w;
}

int draw_staffby_marker(int x, int cy, const char *rule_name, win_rec *window) {
    cross(x, cy, SMALL_W - 1, 12);
    char tip[NAME_SIZE + 60];
    const char *n = rule_name ? rule_name : "";
    // A rule whose name already contains "Staff-by" is quoted alone, so the tip does not say it
    // twice.
    if (str_find_nocase(n, "Staff-by") >= 0)
        snprintf(tip, sizeof tip, "Not available per '%s'", n);
    else
        snprintf(tip, sizeof tip, "Not available per staff-by rule\r'%s'", n);
    add_hotspot(window ? window : main_hwnd, tip, 0, 0, x, cy - 4, x + SMALL_W, cy + 4);
    return SMALL_W;
}

int draw_other_sch_tip(int x, int cy, win_rec *window, const char *text, const char *service,
                       const char *schedule) {
    fill_circle(x + 2, cy - 2, 2, 51);
    fill_circle(x + 2, cy + 3, 2, 51);
    char tip[2 * NAME_SIZE + 20];
    // Both names are needed for this wording; with either one null, the given text or the default
    // is used.
    if (service && schedule)
        snprintf(tip, sizeof tip, "On %s in %s", service, schedule);
    else
        snprintf(tip, sizeof tip, "%s", text ? text : "From other sch");
    add_hotspot(window ? window : main_hwnd, tip, 0, 0, x, cy - 5, x + SMALL_W, cy + 6);
    return SMALL_W;
}

int draw_sched_marker(int x, int y, staff_rec *s, int index, win_rec *window, int control) {
    (void)control;
    // The index limits also guard the read of s->days->v below.
    if (!s || index < 1 || index > DAY_LAST_INDEX) return 0;
    // Here y lies three pixels below the centre line, unlike cy in the other marks.
    cross(x, y - 3, SMALL_W - 1, marker_color(MARK_CROSS));
    char tip[2 * NAME_SIZE + 8] = "";
    if (avail_from_other && avail_other_service)
        snprintf(tip, sizeof tip, "%s in %s", avail_other_service->name,
                 avail_other_name ? avail_other_name : "");
    else if (!acad_sched && s->days) {
        // A day value packs the service id in the upper 12 bits and a code in the low 4: 0x0123 is
        // service 18 with code 3. The service is named only when the code is at least DC_AWAY.
        int v = (uint16_t)s->days->v[index];
        const obj_rec *away = find_obj(OBJ_SERVICE, (v >> 4) & 0xfff);
        if (away && (v & 15) >= DC_AWAY) snprintf(tip, sizeof tip, "%s", away->name);
    }
    // With no text found the cross still stands, but without a hover area.
    if (tip[0]) add_hotspot(window ? window : main_hwnd, tip, 0, 0, x, y - 8, x + SMALL_W, y + 2);
    return SMALL_W;
}

// ============================================================================
// The sequence mark
// ============================================================================

// When the other assignment of a broken link lies, seen from the day
// tested: offset days before it.
static void offset_words(int offset, char *out, int size) {
    if (offset == 0)
        snprintf(out, (size_t)size, "the same day");
    else if (offset == 1)
        snprintf(out, (size_t)size, "the previous day");
    else if (offset == -1)
        snprintf(out, (size_t)size, "the next day");
    else if (offset > 1)
        snprintf(out, (size_t)size, "%d days ago", offset);
    else
        snprintf(out, (size_t)size, "%d days from now", -offset);
}

// The other line of a day-after result and how many days before the tested
// day it lies: the broken link (1-based), or for -1 the group's other line
// on the same day.
static const service_rec *link_of_result(service_rec *line, int result, int *offset) {
    *offset = 0;
    if (result == -1) return link_first(line);
    int n = 0;
    const day_link_rec *links = line_links(line, &n);
    // A result outside 1 to n has no link to name; the caller then falls back to the line's own
    // name.
    if (!links || result < 1 || result > n) return nullptr;
    *offset = links[result - 1].offset;
    return (const service_rec *)find_obj(OBJ_LINE, links[result - 1].other);
}

// The dots a too-short run may still add, at most six.
static int seq_more_days() {
    // With a limit of 5 and seq_break -3, 2 more days fit. The result is at least 1; the cap of
    // six dots is applied by the callers.
    int more = seq_broken_limit + seq_break; // the run is -seq_break days long
    return more < 1 ? 1 : more;
}

// The branches must match those of draw_seq_marker, which takes its width from here. Two further
// days give 2 * 3 + 1 = 7 pixels, and six or more give 19.
int seq_marker_width(int result) {
    if (!result) return 0;
    if (seq_break > 0) return 10;
    if (seq_break < 0 && result < 0) return (seq_more_days() < 6 ? seq_more_days() : 6) * 3 + 1;
    return 9;
}

int draw_seq_marker(int x, const rect_rec *r, int colour, win_rec *window, const staff_rec *p,
                    service_rec *line, int result, int placement) {
    if (!r || !line || !result) return 0;
    int cy = (r->top + r->bottom) / 2;
    char tip[400];
    int w = seq_marker_width(result);
    // A positive seq_break is the length of the run and wins over the other cases, whatever the
    // sign of result.
    if (seq_break > 0) {
        for (int i = 0; i < 3; i++) fill_circle(x + 1 + i * 3, cy, 1, 12);
        snprintf(tip, sizeof tip, "%s%d in a row on %s or equivalent.\rLimit is %d.",
                 placement ? "Would have " : "", seq_break, line->name, seq_broken_limit);
    } else if (seq_break < 0 && result < 0) {
        int more = seq_more_days();
        // Only the dots are capped; the tip still states the full number of days.
        int dots = more < 6 ? more : 6;
        for (int i = 0; i < dots; i++) fill_circle(x + 1 + i * 3, cy, 1, 61);
        snprintf(tip, sizeof tip, "Likes %d in a row on %s or equivalent.\rCan do %d more.", seq_broken_limit,
                 line->name, more);
    } else {
        int offset = 0;
        const service_rec *other = link_of_result(line, result, &offset);
        int code = colour >= 0 ? colour : 12;
        // The shaft is followed by two head strokes running back from its right end.
        draw_line(x, cy, x + 7, cy, code);
        draw_line(x + 7, cy, x + 4, cy - 3, code);
        draw_line(x + 7, cy, x + 4, cy + 3, code);
        char when[40];
        offset_words(offset, when, sizeof when);
        const char *on = other ? other->name : line->name;
        if (p)
            snprintf(tip, sizeof tip, "%s is on\r%s %s.", p->name, on, when);
        else
            snprintf(tip, sizeof tip, "On %s %s.", on, when);
    }
    // Printing skips the hover area only; the width returned is the same.
    if (!printing) add_hotspot(window ? window : main_hwnd, tip, 0, 0, x, r->top, x + w, r->bottom);
    return w;
}
