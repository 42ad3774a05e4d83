// The small pictures the InfoBox draws: its toggle buttons and the tally
// bar of a listed person.
#pragma once

#include <cstdint>

struct draw_item_rec;
struct rect_rec;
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
