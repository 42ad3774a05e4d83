// A person's day cells and the painter of a week of them. See
// clinic_box_cells.h.
//
// The cells are computed once per load of a person (the clinic box) or
// per change (the busy bar's cache); the painter runs for every visible
// week row, so it only reads the words.
#include "panels/clinic_box_cells.h"

#include <cstring>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/requests.h"
#include "model/row_preds.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "rules/avail.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/person_count.h"
#include "views/calendar_rows.h"
#include "views/draw.h"

// Turns one person's schedule into a flag word per day and paints those words as week rows.
// clinic_box_fill clears the caller's array once; the passes after it add bits with OR, so a day
// can collect requests, holidays, services, availability and clinic halves. The painter uses the
// words, the optional marks and its arguments, and looks nothing up in the schedule. Several bits
// change meaning with acad_sched, which both halves test, so words should be painted under the
// kind of schedule they were filled for.
enum {
    REQ_DAYS_MAX = 1161,
    MORNING_END = 44,   // 11:00 in quarter hours
    AFTERNOON_END = 60, // 15:00
};

// The loop has no break, so a later match replaces an earlier one. c is reset for each service and
// compared only when the name could be classified.
const service_rec *vac_class_service(int cls) {
    const service_rec *found = nullptr;
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        int c = 0;
        if (is_off_svc(s) && classify_service_name(s, &c) && c == cls) found = s;
    }
    return found;
}

// Marks the days of cells whose row in rows holds the person.
static void fill_day_buffer(const staff_rec *p, uint16_t *cells, int first, int days, obj_rec **rows,
                            int shift) {
    for (int r = 0; rows && rows[r]; r++) {
        const service_rec *s = (const service_rec *)rows[r];
        const day_array_rec *d = s->days;
        if (!d) continue;
        // A service counts as tallied only when its own flag and that of its line master are both
        // set.
        int tallied = s->vc.view_flags[2] && line_master_rec(s)->vc.view_flags[2];
        int overnight = svc_overnight(s);
        for (int i = 0; i < days; i++) {
            int di = first + i;
            // di is the day index behind cells[i]. It is checked before the array access, so a
            // week that hangs over either end of the schedule leaves its outer cells untouched.
            if (di < 1 || di >= DAY_ARRAY_LEN || day_person(d->v[di]) != p->id) continue;
            // Block schedules stop here without looking at shift times, because there the AM, PM
            // and evening bits are left to the clinics added at the end of clinic_box_fill.
            if (acad_sched) {
                if (shift) {
                    cells[i] |= CELL_SHIFT;
                    if (clinic_layer && overnight) cells[i] |= CELL_CALL;
                } else {
                    cells[i] |= tallied ? CELL_CALL : CELL_UNTALLIED;
                }
                continue;
            }
            cells[i] |= tallied ? CELL_CALL : CELL_UNTALLIED;
            // With no start, end or length there are no hours to compare, so the day gets the
            // all-day bit in place of the half-day bits.
            if (!s->shift_start && !s->shift_end && !s->shift_len) {
                cells[i] |= CELL_ALL_DAY;
                continue;
            }
            if (s->shift_start < MORNING_END) cells[i] |= CELL_AM;
            // An end at or before the start falls on the next day, hence the 96 quarter hours. A
            // service from 17:00 to 7:00 has start 68 and end 28, which becomes 124: past 60, so
            // PM is set, while 68 is not below 44, so AM is not.
            int end = s->shift_end <= s->shift_start ? s->shift_end + 96 : s->shift_end;
            if (end > AFTERNOON_END) cells[i] |= CELL_PM;
            if (overnight) cells[i] |= CELL_EVE;
        }
    }
}

// Block schedules: the days outside the block page and the days on which
// the rotation allows no clinic.
static void mark_block_days(const staff_rec *p, uint16_t *cells, int first, int days, const void *side) {
    const page_rec *bp = find_skill_page(p->kind_field);
    for (int i = 0; i < days; i++) {
        int di = first + i, jd = day_of_index(di);
        // The page covers bp->jd up to but not including bp->jd + bp->ndays. Without a page no day
        // is marked as outside.
        if (bp && (jd < bp->jd || jd >= bp->jd + bp->ndays)) cells[i] |= CELL_OUTSIDE;
        int v = p->days && di >= 1 && di <= DAY_LAST_INDEX ? p->days->v[di] & CLINIC_ID_MASK : 0;
        const service_rec *rot = v ? (const service_rec *)find_obj(OBJ_SERVICE, v) : nullptr;
        // With a side service, just the days on exactly that rotation stay open and its avcl is
        // not consulted. Otherwise the day needs a rotation with avcl set. A day with no rotation
        // is closed either way.
        if (side) {
            if (rot != (const service_rec *)side) cells[i] |= CELL_NO_CLINIC;
        } else if (!rot || !rot->avcl) {
            cells[i] |= CELL_NO_CLINIC;
        }
    }
}

// Call schedules: the availability of each day, and the away service of a
// day ruled out.
static void mark_call_days(staff_rec *p, uint16_t *cells, int first, int days) {
    const service_rec *vac = vac_class_service(SVC_CLASS_VAC);
    const service_rec *cme = vac_class_service(SVC_CLASS_CME);
    int over_half = is_over_half_fte(p);
    for (int i = 0; i < days; i++) {
        int di = first + i;
        if (di < 1 || di > DAY_LAST_INDEX) continue;
        int a = staff_avail(p, di, nullptr);
        // A zero answer leaves the cell without a tick or a fill.
        if (!a) continue;
        // For a person over half FTE any nonzero answer rules the day out; for others only AV_OFF
        // and AV_AWAY do.
        if (a == AV_OFF || over_half || a == AV_AWAY) {
            cells[i] |= CELL_NO_CLINIC;
        } else {
            cells[i] |= CELL_AVAIL;
            continue;
        }
        // The low four bits of the day word give its kind and the bits above them the service id.
        // The cast keeps the shifted id from being negative.
        int v = p->days ? (uint16_t)p->days->v[di] : 0;
        if ((v & 15) != DC_AWAY) continue;
        if (avail_from_other && avail_other_service) {
            const char *n = avail_other_service->name;
            // On a day already marked CELL_NO_CLINIC these three bits no longer carry their own
            // meaning but pick the painter's fill: CELL_AVAIL for vacation, CELL_HOLIDAY for CME,
            // CELL_OUTSIDE for other away services.
            cells[i] |= !strncmp(n, "Vac", 3)   ? CELL_AVAIL
                        : !strncmp(n, "CME", 3) ? CELL_HOLIDAY
                                                : CELL_OUTSIDE;
            continue;
        }
        const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, v >> 4);
        // s is tested before the comparison because vac and cme may be null too, and two nulls
        // would otherwise count as a match.
        cells[i] |= s && s == vac ? CELL_AVAIL : s && s == cme ? CELL_HOLIDAY : CELL_OUTSIDE;
    }
}

obj_rec **clinic_box_fill(const staff_rec *person, uint16_t *cells, int first_day, int days,
                          const void *by_side_service, obj_rec **call_rows, obj_rec **shift_rows) {
    if (!cells || days <= 0) return call_rows;
    // The clearing comes before the person test, so a null person yields empty cells and not the
    // previous person's.
    memset(cells, 0, (size_t)days * sizeof *cells);
    if (!person) return call_rows;
    staff_rec *p = const_cast<staff_rec *>(person); // the questions below only read the person
    int first = day_index(first_day);
    static uint8_t counts[REQ_DAYS_MAX];
    // counts is indexed by day index, cells by position in the request, so the window is clipped
    // to the buffer and shifted back. With first = -3 and days = 7, from is 0 and n is 4, and
    // counts[0..3] go to cells[3..6].
    int from = first < 0 ? 0 : first;
    if (from < REQ_DAYS_MAX) {
        int n = first + days > REQ_DAYS_MAX ? REQ_DAYS_MAX - from : first + days - from;
        if (n > 0) {
            count_requests_by_day(person, counts, nullptr, from, n, 1);
            for (int k = 0; k < n; k++)
                if (counts[from + k]) cells[from + k - first] |= CELL_REQUEST;
        }
    }
    if (settings.clinics_closed_holidays)
        for (int i = 0; i < days; i++)
            if (first + i >= 1 && first + i <= DAY_LAST_INDEX && holiday_kind_at(first + i))
                cells[i] |= CELL_HOLIDAY;
    fill_day_buffer(person, cells, first, days, call_rows, 0);
    fill_day_buffer(person, cells, first, days, shift_rows, 1);
    if (acad_sched)
        mark_block_days(person, cells, first, days, by_side_service);
    else
        mark_call_days(p, cells, first, days);
    for (int i = 0; i < days; i++) {
        int jd = first_day + i;
        // The three low bits of the mask are AM, PM and evening; shifting by 4 puts them on
        // CELL_AM, CELL_PM and CELL_EVE. A mask of 5 becomes 0x50, AM and evening.
        int m = known_clinic_slots(person, jd, clinic_slots_mask(p, jd, CSM_MODE_ROTATION, 0) & 7);
        cells[i] |= (uint16_t)(m << 4);
    }
    return call_rows;
}

// ============================================================================
// The painter
// ============================================================================

// A tick: two strokes drawn as one line through three points, which sets
// the same pixels as the two lines and costs one call.
static void draw_tick(int l, int t, int r, int b, int code) {
    int w = r - l, h = b - t;
    // In a cell of 20 by 16 pixels at the origin the points are (5,8), (9,12) and (16,4).
    plat_point p[3] = {{l + w / 4, t + h / 2}, {l + w / 2 - 1, b - h / 4}, {r - w / 5, t + h / 4}};
    draw_polyline(p, 3, code);
}

static void draw_range_arrow(int x, int top, int bottom, int right_pointing) {
    int mid = (top + bottom) / 2, d = right_pointing ? 3 : -3;
    draw_line(x, top, x, bottom, 12);
    draw_line(x, mid - 3, x + d, mid, 12);
    draw_line(x + d, mid, x, mid + 3, 12);
}

// Paints each cell from back to front: selection and cursor, then fills, service lines, request
// outline, separator and marks. Moving a fill later would cover what was drawn before it.
int clinic_box_draw_week_full(const uint16_t *cells, const uint16_t *marks, int count, const rect_rec *rect,
                              int cell_width, int selected, int cursor, int first_weekday, int compact) {
    int last = 0;
    int top = rect->top, bottom = rect->bottom;
    int mid = (top + bottom) / 2;
    int high = bottom - top;
    // Without marks nothing of a cell reaches past its own columns, so the
    // day separators, drawn last in each cell, go in one call at the end.
    plat_point separators[14];
    int n_separators = 0;
    for (int i = 0; i < count && i < 7; i++) {
        int l = rect->left + i * cell_width, r = l + cell_width;
        int c = cells[i];
        last = c;
        int wd = (first_weekday + i) % 7;
        if (compact && (wd == 0 || wd == 6)) {
            draw_line(l, top, r - 1, top, 15);
            if (!(c & CELL_REQUEST)) draw_rect_outline(l, top, r - 1, bottom - 1, 15);
        }
        if (i == selected) fill_rect(l, top, r - 1, bottom - 1, 14);
        if (i == cursor) {
            draw_rect_outline(l, top, r - 1, bottom - 1, 14);
            draw_rect_outline(l + 1, top + 1, r - 2, bottom - 2, 14);
        }
        int cm = (l + r) / 2;
        if (acad_sched) {
            // The selected cell skips this fill so that its selection colour stays visible.
            if ((c & CELL_NO_CLINIC) && i != selected) fill_rect(l, top, r - 1, bottom - 1, 44);
            if (c & CELL_REQUEST) fill_rect(l, top, r - 1, bottom - 1, 10);
            if (c & CELL_AM) fill_rect(l + 1, top + 1, l + 3, top + 3, 1);
            if (c & CELL_PM) fill_rect(l + 1, bottom - 4, l + 3, bottom - 2, 1);
            if (c & CELL_EVE) fill_rect(r - 4, bottom - 4, r - 2, bottom - 2, 1);
            if (c & CELL_SHIFT) draw_line(cm, top + 1, cm, bottom - 1, 8);
        } else if (!person_view) {
            if (c & CELL_NO_CLINIC) {
                // The bits are tried in the order vacation, CME, other away service. A plain
                // unavailable day is filled when the cell is wider than high and crossed out with
                // two diagonals when it is not.
                int fill = (c & CELL_AVAIL)     ? 66
                           : (c & CELL_HOLIDAY) ? 53
                           : (c & CELL_OUTSIDE) ? 37
                           : cell_width > high  ? 67
                                                : -1;
                if (fill >= 0) {
                    fill_rect(l, top, r - 1, bottom - 1, fill);
                } else {
                    draw_line(l, top, r - 1, bottom - 1, 8);
                    draw_line(l, bottom - 1, r - 1, top, 8);
                }
            } else if (c & CELL_AVAIL) {
                draw_tick(l, top, r, bottom, 9);
            }
            // The top edge is split at the middle, AM left and PM right. The bottom edge shows an
            // all-day service over its full width, which takes the place of the evening half.
            if (c & CELL_AM) draw_line(l + 1, top + 1, cm - 1, top + 1, 40);
            if (c & CELL_PM) draw_line(cm + 1, top + 1, r - 2, top + 1, 40);
            if (c & CELL_ALL_DAY)
                draw_line(l + 1, bottom - 2, r - 2, bottom - 2, 40);
            else if (c & CELL_EVE)
                draw_line(cm, bottom - 2, r - 2, bottom - 2, 40);
        }
        if (acad_sched || !person_view) {
            if (c & CELL_CALL) draw_line(l + 1, mid, r - 1, mid, 12);
            if (c & CELL_UNTALLIED) fill_rect(cm - 1, mid - 1, cm + 1, mid + 1, 12);
        }
        if (!acad_sched && (c & CELL_REQUEST)) draw_rect_outline(l, top, r - 1, bottom - 1, 10);
        // Each cell adds two points, and the loop stops at seven cells, so the 14 entries suffice.
        if (!marks) {
            separators[2 * n_separators] = {l, top};
            separators[2 * n_separators + 1] = {l, bottom - 1};
            n_separators++;
            continue;
        }
        // With marks the separator cannot wait for the end: the month line is drawn over it, and
        // the arrow tips cross cell borders.
        draw_line(l, top, l, bottom - 1, 15);
        int m = marks[i];
        if (m & MARK_MONTH_WEEK) draw_line(l, top, r - 1, top, 12);
        if (m & MARK_MONTH_FIRST) draw_line(l, top, l, bottom - 1, 12);
        if (m & MARK_AM_SEL) draw_rect_outline(l + 1, top + 1, r - 2, top + 5, 12);
        if (m & MARK_PM_SEL) draw_rect_outline(l + 1, bottom - 6, r - 2, bottom - 2, 12);
        if (m & MARK_RUN) {
            draw_line(l, top + 1, r - 1, top + 1, 12);
            draw_line(l, bottom - 2, r - 1, bottom - 2, 12);
        }
        // The arrows point outward from the run, and their tips land at l - 2 and r + 1, inside
        // the neighbouring cells.
        if (m & MARK_RUN_FIRST) draw_range_arrow(l + 1, top + 1, bottom - 2, 0);
        if (m & MARK_RUN_LAST) draw_range_arrow(r - 2, top + 1, bottom - 2, 1);
    }
    if (n_separators) draw_lines(separators, n_separators, 15);
    return last;
}

int clinic_box_draw_week(const uint16_t *cells, int count, const rect_rec *rect, int cell_width, int cursor) {
    // first_weekday has no effect here, since weekdays matter only in the compact form.
    return clinic_box_draw_week_full(cells, nullptr, count, rect, cell_width, -1, cursor, 0, 0);
}
