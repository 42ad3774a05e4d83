// A person's per-day cells as the clinic scheduling box, the clinic views
// and the InfoBox's busy bar show them: requests, services worked, the days
// on which no clinic is possible or the person is away, and the clinic
// half-days that stand; and the painter of one week of those cells.
#pragma once

#include <cstdint>

struct obj_rec;
struct rect_rec;
struct service_rec;
struct staff_rec;

// The flag word of a day. Some bits read differently in block and in call
// schedules (the second name).
enum {
    CELL_REQUEST = 0x01,   // a special request covers the day
    CELL_CALL = 0x02,      // works a call service (call schedules: a service that counts in tallies)
    CELL_SHIFT = 0x04,     // block schedules: works a shift service
    CELL_AVAIL = 0x04,     // call schedules: an availability answer that does not rule the day out
    CELL_NO_CLINIC = 0x08, // block: no clinic possible; call: not available
    CELL_AM = 0x10,        // a clinic stands in the AM slot (call: also a service before 11:00)
    CELL_PM = 0x20,        // PM (call: also a service ending after 15:00)
    CELL_EVE = 0x40,       // evening (call: also a service past midnight)
    CELL_UNTALLIED = 0x80, // works a service not counted in tallies
    CELL_ALL_DAY = 0x100,  // call: a service without shift times; block: a rotation group of several
    CELL_HOLIDAY = 0x200,  // a holiday with clinics closed; call: also away on CME
    CELL_OUTSIDE = 0x400,  // block: outside the staff type's block page; call: away on another service
};

// Fills cells[0..days) with the person's flag words for the days from
// first_day (a day number) on, from the null-ended call and shift row lists.
// by_side_service (a service_rec, or null) narrows the possible days of a
// block schedule to that service. Returns call_rows.
obj_rec **clinic_box_fill(const staff_rec *person, uint16_t *cells, int first_day, int days,
                          const void *by_side_service, obj_rec **call_rows, obj_rec **shift_rows);
// The marks of a day besides the cells (clinic box selections).
enum {
    MARK_MONTH_WEEK = 0x01,  // one of the first seven days of a month
    MARK_MONTH_FIRST = 0x02, // the first day of a month
    MARK_AM_SEL = 0x04,      // the AM half is selected
    MARK_PM_SEL = 0x08,      // the PM half is selected
    MARK_RUN = 0x10,         // inside the selected request run or marked range
    MARK_RUN_FIRST = 0x20,   // the run's first day
    MARK_RUN_LAST = 0x40,    // the run's last day
};
// Paints the seven cells of the week whose first cell is cells[0] (marks[0]
// its marks, or null) into rect, cell_width pixels each. selected and
// cursor are the index (0-6) of the box's day and of the main cursor's day
// in the week, -1 none; count the cells that exist (at most 7); compact
// draws the views' form (weekend cells outlined). Returns the last cell's
// flag word.
int clinic_box_draw_week_full(const uint16_t *cells, const uint16_t *marks, int count, const rect_rec *rect,
                              int cell_width, int selected, int cursor, int first_weekday, int compact);
// The busy bar's form: no marks, the cursor with a double outline.
int clinic_box_draw_week(const uint16_t *cells, int count, const rect_rec *rect, int cell_width, int cursor);
// The "Vac" and "CME" away services: the last off-schedule service of that
// colour class, or null.
const service_rec *vac_class_service(int cls);
