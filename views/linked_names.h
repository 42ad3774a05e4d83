// The names of a condensed cell: a condensed service's lines are one row,
// and each cell of that row shows the people of every line that day (or
// the people away on a condensed away service, or a slot's own person and
// its overflow), fitted into the cell.
#pragma once

#include "model/rect.h"

struct day_array_rec;
struct service_rec;
struct staff_rec;

// The one person of an away-service cell that draw_linked_names left to
// the caller to draw as a plain one-person cell (null none).
extern staff_rec *linked_single_staff;

// The names of the cell of row on day_index. arrays, count, notes and recs
// are linked_service_rows' answer (count -1: the people away on
// linked_away_id; -2: the row's own person and its overflow). y is the
// text baseline; rect null only counts. The export cell is (export_col,
// export_row). mark_id and second_id are person ids drawn on the
// highlight background (0 none); selected above 0 draws every name on the
// selection background. Returns the number of names, plus 1 when the first
// name does not come from the first line (the names are then drawn even
// when there is one). A single name from the first line is left to the
// caller.
int draw_linked_names(day_array_rec *const *arrays, int count, int day_index, int y, const rect_rec *rect,
                      service_rec *row, int export_col, int export_row, int mark_id, int second_id,
                      int selected, void *const *notes, service_rec *const *recs);

// The condensed cell of a painter: collects the row's lines and draws
// their names. Returns 1 when the cell's names were drawn here (the caller
// draws no person), 0 when the caller draws the cell's one person: its
// own day value, or *single when that is set (an away list's one person).
int paint_linked_cell(service_rec *row, int row_number, int day_index, int y, const rect_rec *rect,
                      int export_col, int export_row, int mark_id, int second_id, int selected,
                      staff_rec **single);
