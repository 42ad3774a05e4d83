// The painting of one body cell of the table format: what the cell shows
// (its record's text, marks, colours, strikes, open cells) and, in the
// export, its text and colour through export_cell.
//
// The frame (views/table_frame.cpp) calls it for every painted column of
// every painted row after the row heading, with the pass state of
// views/table_frame.h set: cur_cell_rect, text_x and text_y, row_rec,
// cell_color 15 and an empty cell_text_buf. Column c is a page column
// plus col_day_offset (on call and shift pages the day index it shows);
// inside is 0 for a cell outside the clip, which is still laid out and
// counted but draws nothing.
#pragma once

struct obj_rec;
struct rect_rec;
struct staff_rec;

// Paints cell (c, r) of the current row; returns 0.
int paint_cell(int c, int r, int inside);
// Draws the notes of a row's record on a day index into a cell's
// rectangle; the notes' markers register it at start (null: none drawn).
extern int (*cell_notes_hook)(const obj_rec *record, int index, const rect_rec *r);
// The web client's marks (null: none): where a person is on in the linked
// schedules of another group on a day index (drawn at x, y; returns the
// width used), and a row's outside-id marker in its heading rectangle.
extern int (*linked_on_mark)(const staff_rec *person, int index, int x, int y);
extern void (*row_extid_mark)(const obj_rec *rec, const rect_rec *r);
// On a day a line is not staffed: draws the line's staffing-link mark into
// the cell when the line is linked to another group's schedule and the link
// can be used that day (jd a day number); 1 when it drew. Registered by the
// staffing links at start (null: none drawn, the day is struck out).
extern int (*cell_link_mark_hook)(const obj_rec *line, int jd, const rect_rec *r);
