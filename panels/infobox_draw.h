// The small pictures the InfoBox draws: its toggle buttons and the tally
// bar of a listed person.
#pragma once

#include <cstdint>

struct draw_item_rec;
struct rect_rec;
struct service_rec;
struct staff_rec;
struct win_rec;

// The tally bars' scaling for the two range kinds (0 a range of at most
// 320 days, 1 a longer one, counted as the year), set before the list is drawn.
extern int tally_bar_offset[2];
extern float tally_bar_scale[2];
extern unsigned char tally_bar_hours; // the bars count hours

// The cell unit of the pictures: 4 pixels, 5 with an interface font above 16 points.
int cell_unit();
// Paints an owner-drawn toggle button of the InfoBox (1120-1125, 1427) for
// its draw record. Returns 1 when it drew.
int draw_toggle_button(const draw_item_rec *item);
// The face of a toggle button in the current drawing target: filled with
// colour 0 when on, 31 when off, its glyph in 15 (7 when disabled).
void toggle_button_face(int id, const rect_rec *r, int on, int enabled);
// Whether the toggle of that id is on for the cursor cell.
int toggle_button_on(int id);
// Draws the person's tally bar for a range of day numbers (first, day
// after the last) at x in the current drawing target and registers its
// hover text on the control (when given). Returns the bar's length in cell
// units, 0 when nothing was drawn.
int draw_tally_bar(staff_rec *p, const rect_rec *r, win_rec *control, const int range[2], int x, int outline);
// The hover text of the last tally bar drawn.
extern char tally_bar_tip[300];

enum { BUSY_DAYS_MAX = 1163 }; // the busy bar's days at most

// The shared row lists of the busy bar (call rows; shift rows in block
// schedules), rebuilt at most every 2 seconds unless the services changed,
// and how many times a person's cells were computed afresh.
extern struct obj_rec *busy_call_rows[];
extern int64_t busy_rows_ms;
extern int busy_fills;
extern int busy_bar_puts; // bars put back from their copy
// Fills cells (room for BUSY_DAYS_MAX) with the person's day cells over the
// current page's days, from the person's cache while no assignment or
// record changed and the view is the same. Returns the number of days, 0
// without a person or page.
int busy_cells(staff_rec *p, uint16_t *cells, int mode);
// Draws the person's busy bar along the rectangle's bottom from x to its
// right edge; with a control, its background, outline and a hover region
// (kind 21, the person's name and id) on it, and a bar drawn for the same
// cells, size, cursor day and colours is put back in one copy of its
// pixels. flag makes the bar higher. Returns 1 when it drew.
int draw_busy_bar(staff_rec *p, const rect_rec *r, win_rec *control, int flag, int x);
// Forgets the busy bars kept to be put back.
void clear_busy_bar_copies();

// The range (first day, day after the last) of the block holding the cursor
// day that draw_block_info drew last, 0 0 when it drew none.
extern int block_info_range[2];
// Draws a person's block information into the rectangle: three columns
// with the person's blocks before, at and after the cursor day's block of
// the person's staff-type block page, and the middle block's tally bar;
// tips on the control when given. Only in block schedules. Returns 1 when
// it drew.
int draw_block_info(staff_rec *p, const rect_rec *r, win_rec *control);

// Four day boxes of one cell unit beside a boundary between two rotations
// at day (the new rotation's first day) drawn from x: looking back over the
// old rotation's last days (direction -1) or forward over the new one's
// first days (0). A day shift fills its box in 8, a counted call in 12; an
// overnight shift or a call of negligible weight strikes it through. Gives
// the position of the nearest call or overnight shift (1-4, 0 none), the
// cycle of the nearest counted call (255 none) and its line; with the "S"
// option and a control, the boxes' tip says where that call lies. Returns
// the name of the rotation on the side looked at, or null.
const char *draw_switch_days(int x, int y, staff_rec *p, int day, int direction, int *position_out,
                             win_rec *control, int *cycle_out, service_rec **line_out);
// The colour of a boundary's box from the calls either side (positions and
// cycles as draw_switch_days gives them): 12 when the calls fall closer
// than the shorter cycle, 9 when equal cycles leave a longer gap, else 0;
// gap and cycle go out when both sides have a call cycle.
int switch_verdict(int back_position, int back_cycle, int forward_position, int forward_cycle, int *gap_out,
                   int *cycle_out);
