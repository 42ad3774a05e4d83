// A person's day cells for the clinic box and the InfoBox's busy bar: which
// days hold a request and which a call or shift service, and the painter
// of a row of those cells.
#include "panels/clinic_box_cells.h"

#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "rules/requests.h"
#include "tally/person_count.h"
#include "views/draw.h"

enum { REQ_DAYS_MAX = 1161 };

// Marks with bit the days of cells whose row in rows holds the person.
static void mark_rows(const staff_rec *p, uint16_t *cells, int first, int days, obj_rec **rows,
                      uint16_t bit) {
    for (int r = 0; rows && rows[r]; r++) {
        const day_array_rec *d = rows[r]->days;
        if (!d) continue;
        for (int i = 0; i < days; i++) {
            int di = first + i;
            if (di >= 1 && di < DAY_ARRAY_LEN && day_person(d->v[di]) == p->id) cells[i] |= bit;
        }
    }
}

obj_rec **clinic_box_fill(const staff_rec *person, uint16_t *cells, int first_day, int days,
                          const void *by_side_service, obj_rec **call_rows, obj_rec **shift_rows) {
    (void)by_side_service;
    if (!cells || days <= 0) return call_rows;
    memset(cells, 0, (size_t)days * sizeof *cells);
    if (!person) return call_rows;
    int first = day_index(first_day);
    static uint8_t counts[REQ_DAYS_MAX];
    if (first >= 0 && first < REQ_DAYS_MAX) {
        int n = first + days > REQ_DAYS_MAX ? REQ_DAYS_MAX - first : days;
        count_requests_by_day(person, counts, nullptr, first, n, 1);
        for (int i = 0; i < n; i++)
            if (counts[first + i]) cells[i] |= CELL_REQUEST;
    }
    mark_rows(person, cells, first, days, call_rows, CELL_CALL);
    mark_rows(person, cells, first, days, shift_rows, acad_sched ? CELL_SHIFT : CELL_CALL);
    // not built yet: the clinic half-days, holidays with clinics closed,
    // availability answers, away services, linked schedules and the
    // side-service test come with the clinic box; until then a day shows
    // only its requests and the services worked.
    return call_rows;
}

int clinic_box_draw_week(const uint16_t *cells, int count, const rect_rec *rect, int cell_width, int cursor) {
    int last = 0;
    int mid = (rect->top + rect->bottom) / 2;
    for (int i = 0; i < count && i < 7; i++) {
        int l = rect->left + i * cell_width, r = l + cell_width;
        int c = cells[i];
        last = c;
        if (acad_sched && (c & CELL_NO_CLINIC)) fill_rect(l, rect->top, r - 1, rect->bottom - 1, 44);
        if (acad_sched && (c & CELL_REQUEST)) fill_rect(l, rect->top, r - 1, rect->bottom - 1, 10);
        if (c & CELL_SHIFT) draw_line((l + r) / 2, rect->top + 1, (l + r) / 2, rect->bottom - 1, 8);
        if (c & CELL_CALL) draw_line(l + 1, mid, r - 1, mid, 12);
        if (!acad_sched && (c & CELL_REQUEST)) draw_rect_outline(l, rect->top, r - 1, rect->bottom - 1, 10);
        if (i == cursor) {
            draw_rect_outline(l, rect->top, r - 1, rect->bottom - 1, 14);
            draw_rect_outline(l + 1, rect->top + 1, r - 2, rect->bottom - 2, 14);
        }
        draw_line(l, rect->top, l, rect->bottom - 1, 15);
    }
    return last;
}
