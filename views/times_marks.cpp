// The small clocks of the grid: a clock face for a time of day, the marks
// of custom hours set by hand on a cell, and the mark of a shift whose name
// and hours are out of step.
//
// The hour hand turns 7.5 degrees per quarter hour from the top (a whole
// turn in twelve hours); the minute hand points to the quarter, or with a
// 5-minute offset to the 5-minute step within it.
#include <cmath>
#include <cstdio>

#include "model/notes.h"
#include "model/records.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "views/draw.h"
#include "views/hotspots.h"

unsigned char custom_hours_marks_off;
unsigned char row_heading_drawing;

enum {
    CLOCK_FACE = 15,    // the face of an afternoon time
    CLOCK_FACE_AM = 13, // the face of a time before noon
    CLOCK_PALE_ARG = 38,
    CLOCK_FACE_PALE = 7, // the face drawn for the pale colour argument
    CLOCK_HANDS = 0,
    AUTO_NOTE_COLOR = 7,         // the note of usual hours
    AUTO_NOTE_CHANGED_COLOR = 0, // the note of usual hours that changed
};

static const double HOUR_HAND_STEP = 0.1309; // radians per quarter hour

// The clock's radius for a rectangle: a share of its height, smaller when
// printing outside calendar view.
static int clock_radius(const rect_rec *r) {
    int h = r->bottom - r->top + 1;
    double share = printing && !calendar_view ? 0.3 : 0.4;
    int radius = (int)(h * share);
    return radius < 2 ? 2 : radius;
}

// A hand from the centre at an angle from the top, of a length.
static void draw_hand(int cx, int cy, double angle, double length, int code) {
    int x = cx + (int)lround(std::sin(angle) * length);
    int y = cy - (int)lround(std::cos(angle) * length);
    draw_line(cx, cy, x, y, code);
}

int draw_clock_offset(int qhour, int offset, const rect_rec *r, int color, const char *hover) {
    if (!r) return 0;
    int radius = clock_radius(r);
    int cx = r->left + radius + 1, cy = (r->top + r->bottom) / 2;
    int face = color == CLOCK_PALE_ARG ? CLOCK_FACE_PALE : qhour % QH_DAY < 48 ? CLOCK_FACE_AM : CLOCK_FACE;
    fill_circle(cx, cy, radius, face);
    circle_outline(cx, cy, radius, CLOCK_HANDS);
    int q = ((qhour % QH_DAY) + QH_DAY) % QH_DAY;
    if (offset < 0 || offset > 2) offset = 0;
    int minute = ((q % QH_PER_HOUR) * 3 + offset) * 5;
    draw_hand(cx, cy, q * HOUR_HAND_STEP, radius * 0.5, CLOCK_HANDS);
    draw_hand(cx, cy, minute * (2 * M_PI / 60), radius * 0.9, CLOCK_HANDS);
    rect_rec box = {cx - radius, cy - radius, cx + radius, cy + radius};
    if (!printing && hover) add_hotspot_rect(main_hwnd, hover, 0, 0, &box);
    return 1;
}

int draw_clock(int qhour, const rect_rec *r, int color, const char *hover) {
    return draw_clock_offset(qhour, 0, r, color, hover);
}

int draw_hours_mismatch_mark(const service_rec *line, const rect_rec *r, int x) {
    if (!line || !r || line->hours_mismatch != 255) return 0;
    rect_rec at = *r;
    at.left = x;
    int radius = clock_radius(&at);
    at.right = x + 2 * radius + 2;
    draw_clock(line->shift_start, &at, CLOCK_FACE, nullptr);
    if (!printing)
        // Hover kind 308 with a left press: the click asks to fix the times.
        add_hotspot_rect(main_hwnd, "Begin and end times do not sync\rwith the shift name. Click to fix...",
                         308 | 0x10000, line->id, &at);
    return 1;
}

// "7a-7p" of a start and end.
static void range_text(int start, int end, int off_start, int off_end, char *out, int size) {
    char a[24], b[24];
    format_time_of_day(start, a, 0, 1, off_start);
    format_time_of_day(end, b, 0, 1, off_end);
    snprintf(out, size, "%s-%s", a, b);
}

// The start and end a code gives a line (0 in a byte: the line's own).
static void code_times(const service_rec *line, int code, int *start, int *end) {
    int lo = code & 0x7f, hi = (code >> 8) & 0x7f;
    *start = lo ? lo - 1 : line->shift_start;
    *end = hi ? hi - 1 : line->shift_end;
}

// Automatic hours: a note marker over the cell whose hover text names the
// usual hours, or the change from the automatic hours of a day before.
static int draw_auto_hours_note(const service_rec *line, int code, const rect_rec *r, int index) {
    int start, end;
    code_times(line, code, &start, &end);
    char range[64], text[HOTSPOT_TEXT];
    range_text(start, end, 0, 0, range, sizeof range);
    snprintf(text, sizeof text, "%s (default hours for\r%s on this day)", range, line->name);
    int color = AUTO_NOTE_COLOR;
    if (index >= 15 && line->custom_times) {
        int here = custom_time_value(code & 0xffff);
        for (int d = index - 1; d >= index - 7 && d >= 1; d--) {
            int v = (uint16_t)line->custom_times[d];
            if (v == 0 || custom_time_value(v) == here) break;
            if (!(v & CT_AUTO)) continue;
            int ps, pe;
            code_times(line, v, &ps, &pe);
            char before[64];
            range_text(ps, pe, 0, 0, before, sizeof before);
            snprintf(text, sizeof text, "%s (new default hours; previously %s)", range, before);
            color = AUTO_NOTE_CHANGED_COLOR;
            break;
        }
    }
    rect_rec at = {r->left - 1, r->top - 1, r->right + 1, r->bottom + 1};
    draw_note_marker(nullptr, &at, color, text);
    return 0;
}

int custom_hours_mark_width(const rect_rec *r) {
    return r ? 2 * clock_radius(r) + 3 : 0;
}

int draw_custom_hours_mark(const service_rec *line, int code, const rect_rec *r, int index) {
    if (custom_hours_marks_off || !line || !r || !(code & 0xffff)) return 0;
    if (code & CT_AUTO) {
        if (row_heading_drawing) return 0;
        return draw_auto_hours_note(line, code, r, index);
    }
    int lo = code & 0xff, hi = (code >> 8) & 0xff;
    int start = lo ? lo - 1 : line->shift_start;
    int end = hi ? hi - 1 : line->shift_end;
    int off_bits = (code >> 16) & 15;
    int off_start = off_bits & 3 ? (off_bits & 3) - 1 : line->def_offset_start;
    int off_end = (off_bits >> 2) & 3 ? ((off_bits >> 2) & 3) - 1 : line->def_offset_end;
    // Compared with the hours the row heading shows when it shows any.
    int base_start = line->shift_start, base_end = line->shift_end;
    int heading = line->shown_custom_code & ~(CT_AUTO | CT_AUTO << 8);
    if (heading & 0xff) base_start = (heading & 0xff) - 1;
    if (heading >> 8) base_end = (heading >> 8) - 1;
    int fivemin = sch_hdr.fivemin_mode && off_bits;
    int start_differs = start != base_start || (fivemin && off_start != line->def_offset_start);
    int end_differs = end != base_end || (fivemin && off_end != line->def_offset_end);
    if (!start_differs && !end_differs) return 0;
    // Both clocks carry the whole range as their hover text.
    char a[24], b[24], hover[64];
    format_time_of_day(start, a, 0, 0, fivemin ? off_start : 0);
    format_time_of_day(end, b, 0, 0, fivemin ? off_end : 0);
    snprintf(hover, sizeof hover, "%s to %s", a, b);
    int drawn = 0;
    rect_rec at = *r;
    int step = custom_hours_mark_width(r);
    if (start_differs) {
        draw_clock_offset(start, fivemin ? off_start : 0, &at, CLOCK_FACE, hover);
        at.left += step;
        drawn++;
    }
    if (end_differs) {
        draw_clock_offset(end, fivemin ? off_end : 0, &at, CLOCK_FACE, hover);
        drawn++;
    }
    return drawn;
}
