// Cells of the current page: what a cell holds, the record and text it
// shows, and the writers of a column's days.
//
// A cell's kind (cell_kind_code) says what its value names: 0 nothing, 1 a
// person, 2 a service or line, 3 a date heading, 9 a clinic, 10 the row
// heading of the person-view variant kept with TELC, 20 a cell of a block
// page's class view, 21 a person-view cell without a service, 22 a GME/FTE
// field. Writers go through set_day_span, which never writes outside day
// indexes 1 to 1164.
#pragma once

#include "model/rect.h"

#include "model/records.h"

enum {
    CK_NONE = 0,
    CK_PERSON = 1,
    CK_SERVICE = 2,
    CK_DATE = 3,
    CK_CLINIC = 9,
    CK_TELC_HEAD = 10,
    CK_CLASS = 20,
    CK_PERSON_FREE = 21,
    CK_GME = 22,
};

extern unsigned char forced_cell_kind;  // nonzero: the answer for every cell
extern int last_cell_kind;              // the last answer of cell_kind_code
extern unsigned char telc_view;         // the person-view variant kept with TELC
extern service_rec *infobox_service;    // person view: the service the InfoBox shows for the day, or null
extern unsigned char cell_was_empty;    // the last set_cell filled an empty cell
extern unsigned char empty_cell_option; // the settings' empty-cell option
extern unsigned char day_index_mode;    // painters: columns are day indexes

// ---- Kinds ----

int cell_kind_code(const page_rec *page, int col, int row);
int cell_kind_at(int col, int row);
int cursor_cell_kind();
int row_heading_kind();
int row_kind_for_view();
// The record kind whose ids cells of a cell kind hold (OBJ_STAFF,
// OBJ_SERVICE, OBJ_CLINIC), -1 for other cell kinds.
int obj_kind_of_cell(int ck);

// ---- Ids, records and texts ----

int cell_obj_id(int col, int row);
int row_day_value(int index, int row);
int cell_xc_value(int col, int row);
obj_rec *cell_obj(int col, int row);
obj_rec *cur_cell_obj();
const char *shown_abbr(const obj_rec *r);
// "%s | %s" (mode 2), the first (modes 1 and 3) or "---"; "--" for an id
// without a record.
const char *name_pair_text(char *buf, int size, int mode, int id1, int id2, int kind);
int count_split_marks(const char *text);
const char *date_range_text(int first_day, int length, const char *dash);
const char *cell_text(char *buf, int size);
// The text of a person's block cell in column col: the block's service, the
// two halves of a split block, for a block taken from the days the first
// service within six days of the column's first day (mode 0) or last day
// (mode 2); on day columns the day's service. Returns whether there is one.
int block_cell_values(const staff_rec *p, int col, char *text, int size, int mode);
// The name of the service (below 10000) or cross-cover group (10000 and
// above) in the cross-cover layer at the cursor, or null.
const char *cursor_xcov_name();

// ---- Writers ----

// The day-index span [first, end) of a column (half 1 and 2 the halves).
void col_day_span(int col, int half, int span[2]);
int set_day_span(int col, day_array_rec *days, int value, int half);
int set_cell(int col, int row, int value);
// How a cell of an off-schedule service is entered: the person's away entry
// of that service on the cursor day (set by the requests' owner, which the
// model cannot call); null writes nothing.
extern int (*away_cell_entry)(int person_id, int service_id, int repaint);
int set_cell_by_text(const char *text);
