// A person's per-day cells as the clinic box shows them (requests and
// services worked) and the painter of one week of those cells; the InfoBox's
// busy bar draws its days with them.
#pragma once

#include <cstdint>

struct obj_rec;
struct rect_rec;
struct staff_rec;

enum {
    CELL_REQUEST = 0x01, // a special request covers the day
    CELL_CALL = 0x02,    // works a call service that day
    CELL_SHIFT = 0x04,   // block schedules: works a shift service that day
    CELL_NO_CLINIC = 0x08,
};

// Fills cells[0..days) with the person's flag words for the days from
// first_day (a day number) on, from the null-ended call and shift row lists.
// Returns call_rows.
obj_rec **clinic_box_fill(const staff_rec *person, uint16_t *cells, int first_day, int days,
                          const void *by_side_service, obj_rec **call_rows, obj_rec **shift_rows);
// Paints the seven cells from cells[0] (the week's first day) into rect,
// cell_width pixels each, the cell at cursor (index into the seven, -1 none)
// with a double outline. Returns the last cell's flag word.
int clinic_box_draw_week(const uint16_t *cells, int count, const rect_rec *rect, int cell_width, int cursor);
