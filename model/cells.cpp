// Cells of the current page: kinds, ids, records, texts and the writers of
// a column's days.
#include "model/cells.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/display_name.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

unsigned char forced_cell_kind;
int last_cell_kind;
unsigned char telc_view;
service_rec *infobox_service;
// This initializer runs at program start for the sake of the call, and the stored result is not
// read again. It passes the address of the pointer, not the record it points to.
[[maybe_unused]] static const int infobox_service_watched = watch_record(&infobox_service);
unsigned char cell_was_empty;
unsigned char empty_cell_option;
unsigned char day_index_mode;

// The GME page keeps the kind of its rows' records in its first kind byte.
enum { KB_GME_ROW_KIND = 0 };

// Values of services' and lines' day arrays carry two flag bits above the
// staff id.
enum { DAY_FLAG_BITS = 0x3000, STAFF_ID_BITS = 0x0fff };

// ============================================================================
// Kinds
// ============================================================================

static int kind_of(const page_rec *page, int c, int r) {
    // This comes before the null and range tests, so a forced kind is answered even without a page
    // or for negative coordinates.
    if (forced_cell_kind) return forced_cell_kind;
    if (!page || c < 0 || r < 0 || (c == 0 && r == 0)) return CK_NONE;
    // The view flags describe the current page only.
    int current = page == cpg;
    int cls = current && class_view, trans = current && transposed_view;
    int t = page->kind_field;
    // A block page shown in person view stops counting as a block page here, which lets it fall
    // through to the person view test further down.
    int blk = t == PAGE_BLOCK && !(current && person_view);
    if (r == 0) return blk && cls ? CK_CLASS : CK_DATE;
    // The site coverage view's sites and their days are no one's to edit.
    if (current && site_coverage_view && !blk) return CK_NONE;
    if (blk && cls) return c > 0 ? CK_CLASS : CK_PERSON;
    if (blk && trans) return c == 0 ? CK_SERVICE : CK_PERSON;
    if (blk) return c > 0 ? CK_SERVICE : CK_PERSON;
    if (t == PAGE_CLINIC && trans) return c == 0 ? CK_CLINIC : CK_PERSON;
    if (t == PAGE_CLINIC) return c > 0 ? CK_CLINIC : CK_PERSON;
    // The day cells change kind with infobox_service: setting or clearing that pointer switches
    // them between CK_SERVICE and CK_PERSON_FREE without any change to the page.
    if (current && person_view) return c == 0 ? CK_PERSON : infobox_service ? CK_SERVICE : CK_PERSON_FREE;
    if (current && telc_view) return c == 0 ? CK_TELC_HEAD : CK_DATE;
    if (t == PAGE_CALL || t == PAGE_SHIFT) return c == 0 ? CK_SERVICE : CK_PERSON;
    if (t == PAGE_GME)
        return c > 0 ? CK_GME : page->kind_bytes[KB_GME_ROW_KIND] == 1 ? CK_SERVICE : CK_PERSON;
    return CK_NONE;
}

// Every query overwrites last_cell_kind, including those made inside cell_obj, cell_text and
// row_heading_kind. Read it straight after the query it belongs to.
int cell_kind_code(const page_rec *page, int col, int row) {
    last_cell_kind = kind_of(page, col, row);
    return last_cell_kind;
}

int cell_kind_at(int col, int row) {
    return cell_kind_code(cpg, col, row);
}

int cursor_cell_kind() {
    return cell_kind_at(cursor_col, cursor_row);
}

// What the rows are, as a record kind: persons, services or clinics.
int row_heading_kind() {
    // The heading of row 1 stands for all rows, so the answer does not depend on the cursor.
    switch (cell_kind_at(0, 1)) {
    case CK_PERSON:
    case CK_TELC_HEAD:
        return OBJ_STAFF;
    case CK_SERVICE:
        return OBJ_SERVICE;
    case CK_CLINIC:
        return OBJ_CLINIC;
    default:
        return 0;
    }
}

int row_kind_for_view() {
    // Headings on call and shift pages have the kind CK_SERVICE, so row_heading_kind alone would
    // answer OBJ_SERVICE for rows that hold lines.
    if ((call_page || shift_page) && !person_view) return OBJ_LINE;
    return row_heading_kind();
}

// ============================================================================
// Ids, records and texts
// ============================================================================

int row_day_value(int index, int row) {
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    day_array_rec *d = select_row(row);
    obj_rec *r = cur_row;
    if (!r) return 0;
    // By service: the staff the tallies list in the service's sub-row.
    if (transposed_view) return tally_service_staff((const service_rec *)r, cur_subrow, index);
    int v = d ? d->v[index] : 0;
    // An empty day in a service row shows the value of its master service for the same index. A 0
    // stored in the row therefore cannot hide the master's entry.
    if (v == 0 && svc_rows) {
        int master = master_service_of((service_rec *)r);
        obj_rec *m = master ? find_obj(OBJ_SERVICE, master) : nullptr;
        if (m && m->days) v = m->days->v[index];
    }
    return v;
}

// What the number means depends on the position: the page's id in the corner, a day along the top,
// a record id down the left side and a day array value elsewhere. Callers need the cell's kind to
// read it.
int cell_obj_id(int col, int row) {
    if (!cpg) return 0;
    if (row == 0) return col == 0 ? cpg->id : c2jd(col);
    if (col == 0) {
        select_row(row);
        return cur_row ? cur_row->id : 0;
    }
    return row_day_value(column_day_index(col), row);
}

int cell_xc_value(int col, int row) {
    // A row without a cross-cover layer answers 0, the same as a day with nothing in it.
    day_array_rec *xc = row_xcov_days(row, 0, nullptr);
    int index = column_day_index(col);
    if (!xc || index < 1 || index > DAY_LAST_INDEX) return 0;
    return xc->v[index];
}

// The record kind whose ids a cell kind's cells hold.
int obj_kind_of_cell(int ck) {
    switch (ck) {
    case CK_PERSON:
        return OBJ_STAFF;
    case CK_SERVICE:
        return OBJ_SERVICE;
    case CK_CLINIC:
        return OBJ_CLINIC;
    default:
        return -1;
    }
}

// Takes screen coordinates and turns them into page coordinates first when the axes are swapped.
// Everything after the swap, the kind query included, works on page coordinates.
obj_rec *cell_obj(int col, int row) {
    if (!cpg) return nullptr;
    if (swapped_axes) {
        int t = col;
        col = row;
        row = t;
    }
    // A row heading is the row's own record, so it is returned before the kind is asked. Headings
    // whose kind is CK_NONE, as in the site coverage view, still get their record this way.
    if (col == 0 && row > 0) {
        select_row(row);
        return cur_row;
    }
    int ck = cell_kind_at(col, row);
    int kind = obj_kind_of_cell(ck);
    if (kind < 0) return nullptr;
    int id = cell_obj_id(col, row);
    // A value of 0x1005 becomes id 5 here. With the flag bits left in, the lookup would search for
    // id 4101.
    if (clinic_layer) id &= ~DAY_FLAG_BITS;
    if (ck == CK_PERSON && svc_rows) id &= STAFF_ID_BITS;
    return id > 0 ? find_obj(kind, id) : nullptr;
}

obj_rec *cur_cell_obj() {
    return cell_obj(cursor_col, cursor_row);
}

const char *shown_abbr(const obj_rec *r) {
    if (!r) return nullptr;
    if (sch_hdr.abb2 && r->abbr2[0]) return r->abbr2;
    return r->abbr;
}

// An unknown id still yields "--", so a pair always keeps its two halves and its mark. Modes other
// than 1, 2 and 3 look up nothing.
const char *name_pair_text(char *buf, int size, int mode, int id1, int id2, int kind) {
    if (!buf || size < 1) return buf;
    auto text_of = [kind](int id) -> const char * {
        const obj_rec *r = find_obj(kind, id);
        return r ? obj_display_name(r) : "--";
    };
    if (mode == 2)
        snprintf(buf, size, "%s | %s", text_of(id1), text_of(id2));
    else if (mode == 1 || mode == 3)
        snprintf(buf, size, "%s", text_of(id1));
    else
        snprintf(buf, size, "---");
    return buf;
}

int count_split_marks(const char *text) {
    int n = 0;
    for (const char *p = text; p && *p; p++)
        if (*p == '|') n++;
    return n;
}

const char *date_range_text(int first_day, int length, const char *dash) {
    // The result lives in one static buffer and lasts until the next call; copy it to keep it.
    static char buf[64];
    if (length == 1 || length == -1) {
        snprintf(buf, sizeof buf, "%s", date_text(first_day));
    } else {
        const char *a = date_text(first_day);
        // The last day is included: a first day of 100 and a length of 7 end on day 106.
        const char *b = date_text(first_day + length - 1);
        snprintf(buf, sizeof buf, "%s -%s %s", a, dash ? dash : " ", b);
    }
    return buf;
}

// The two halves of a split block cell of a block page, or null.
static const char *split_cell_text(char *buf, int size) {
    // The column limits keep the index inside the person's per-block arrays, whose entry 0 is not
    // used for a column here.
    if (!block_page || col_days != 0 || cursor_col < 1 || cursor_col >= MAX_BLOCKS) return nullptr;
    select_row(cursor_row);
    if (!cur_row) return nullptr;
    const staff_rec *p = (const staff_rec *)cur_row;
    if (p->block_split[cursor_col] != 2) return nullptr;
    return name_pair_text(buf, size, 2, p->block_svc[cursor_col], p->block_svc2[cursor_col], OBJ_SERVICE);
}

// Answers for the cursor cell only. The returned pointer is the static text, not buf, so the next
// call overwrites it, while buf receives a copy cut to its size.
const char *cell_text(char *buf, int size) {
    static char text[NAME_SIZE * 2 + 8];
    text[0] = 0;
    if (cpg) {
        int ck = cursor_cell_kind();
        if (ck == CK_SERVICE && svc_rows && cursor_col == 0) {
            select_row(cursor_row);
            if (cur_row) snprintf(text, sizeof text, "%s", cur_row->name);
        } else if (ck == CK_DATE || ck == CK_TELC_HEAD) {
            // The length is the distance to the first day of the next column, so a one-day column
            // shows a single date and a wider one a range.
            int first = c2jd(cursor_col);
            snprintf(text, sizeof text, "%s", date_range_text(first, c2jd(cursor_col + 1) - first, nullptr));
        } else if (!split_cell_text(text, sizeof text) && (ck <= 4 || ck == CK_CLINIC)) {
            // Reached only when split_cell_text wrote nothing; otherwise the pair is already in
            // text. The test ck <= 4 also lets CK_NONE through, which gives site coverage headings
            // their name.
            const obj_rec *r = cur_cell_obj();
            const char *t = nullptr;
            if (r && ck == CK_PERSON && svc_rows && cursor_col > 0)
                t = obj_display_name(r);
            else if (r && clinic_layer && !calendar_view && cursor_col > 0)
                t = r->abbr;
            else if (r)
                t = r->name;
            if (t) snprintf(text, sizeof text, "%s", t);
        }
    }
    if (buf && size > 0) snprintf(buf, size, "%s", text);
    return text;
}

// The shown name of a service id into text; 0 when there is none.
static int service_text(int id, char *text, int size) {
    const obj_rec *r = id > 0 ? find_obj(OBJ_SERVICE, id) : nullptr;
    if (!r) return 0;
    snprintf(text, size, "%s", obj_display_name(r));
    return 1;
}

// The text is emptied before anything else is tried, so a 0 answer with a usable buffer leaves an
// empty string.
int block_cell_values(const staff_rec *p, int col, char *text, int size, int mode) {
    if (!text || size < 1) return 0;
    text[0] = 0;
    if (!p) return 0;
    if (block_view && col_days == 0 && col >= 1 && col < MAX_BLOCKS) {
        switch (p->block_split[col]) {
        case 2:
            name_pair_text(text, size, 2, p->block_svc[col], p->block_svc2[col], OBJ_SERVICE);
            // A split block counts as having a text even when neither half has a record; it then
            // reads "-- | --".
            return 1;
        case 1: {
            if (!p->days) return 0;
            int span[2];
            col_day_span(col, 0, span);
            for (int k = 0; k < 7; k++) {
                // For a span of [29, 57), mode 2 tries days 56 down to 50 and other modes try 29
                // up to 35.
                int i = mode == 2 ? span[1] - 1 - k : span[0] + k;
                // The span tests stop a block shorter than seven days from picking up a service of
                // its neighbour.
                if (i < 1 || i > DAY_LAST_INDEX || i < span[0] || i >= span[1]) continue;
                if (service_text(p->days->v[i], text, size)) return 1;
            }
            return 0;
        }
        default:
            return service_text(p->block_svc[col], text, size);
        }
    }
    int i = column_day_index(col);
    if (!p->days || i < 1 || i > DAY_LAST_INDEX) return 0;
    return service_text(p->days->v[i], text, size);
}

const char *cursor_xcov_name() {
    int v = cell_xc_value(cursor_col, cursor_row);
    if (v <= 0) return nullptr;
    // Both kinds share one number range: 12 is service 12, and 10007 is cross-cover group 7.
    const obj_rec *r = v < 10000 ? find_obj(OBJ_SERVICE, v) : find_obj(OBJ_XCOV, v - 10000);
    return r ? r->name : nullptr;
}

// ============================================================================
// Writers
// ============================================================================

void col_day_span(int col, int half, int span[2]) {
    int first = day_index_mode ? col : column_day_index(col);
    int end = first + block_length(col);
    if (half == 1) end = first + block_half(col);
    if (half == 2) first += block_half(col);
    span[0] = first;
    span[1] = end;
}

// Returns the old values of the written days joined bit by bit, so 0 means they were all empty.
// Days holding 5 and 6 give 7, which is no id; use the result as a sign of earlier content, not as
// a record. A refused write also returns 0.
int set_day_span(int col, day_array_rec *days, int value, int half) {
    if (!days || indirect_cells) return 0;
    int span[2];
    col_day_span(col, half, span);
    int mask = 127;
    // The mask is read from cur_row, not from the days argument, so the caller must have selected
    // the row that owns the array.
    if (weekday_masked && cur_row) mask = ((service_rec *)cur_row)->weekdays;
    int overwritten = 0;
    for (int i = span[0] < 1 ? 1 : span[0]; i < span[1] && i <= DAY_LAST_INDEX; i++) {
        // Days off the mask keep their value and add nothing to the result.
        if (weekday_masked && !(mask & (1 << weekday_plain(day_of_index(i))))) continue;
        overwritten |= (uint16_t)days->v[i];
        days->v[i] = (int16_t)value;
    }
    return overwritten;
}

// Clears a block page person's cross-cover layer over a column; answers
// whether anything was removed.
static int clear_xcov_span(int col, staff_rec *p) {
    if (!p || !p->xc_days) return 0;
    int span[2];
    col_day_span(col, 0, span);
    int removed = 0;
    for (int i = span[0] < 1 ? 1 : span[0]; i < span[1] && i <= DAY_LAST_INDEX; i++) {
        if (p->xc_days->v[i]) removed = 1;
        p->xc_days->v[i] = 0;
    }
    return removed;
}

int (*away_cell_entry)(int person_id, int service_id, int repaint);

// The result is no sign of success: 1 means only that a cross-cover layer was removed and the
// column redrawn. A plain write answers 0, as does a cell that could not be written.
int set_cell(int col, int row, int value) {
    // Cleared before the early returns, so a call that writes nothing does not leave the last
    // call's answer standing.
    cell_was_empty = 0;
    // cur_row is read right after this call, which has to come first for r to be the row being
    // written.
    day_array_rec *days = row_day_array(row);
    obj_rec *r = cur_row;
    if (!days || !r) return 0;
    if (!acad_sched && svc_rows && !clinic_layer) {
        const service_rec *s = (const service_rec *)r;
        if (s->call_type == 0 || master_service_of(s)) {
            const service_rec *svc =
                s->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, s->parent) : s;
            // A cell of an off-schedule service is an away entry of the
            // person, which the request entry makes.
            if (is_off_svc(svc)) {
                // Only a person can be entered this way. Clearing such a cell with value 0 changes
                // nothing, and the row's day array is untouched in either case.
                if (away_cell_entry && value > 0) away_cell_entry(value, svc->id, 0);
                return 0;
            }
        }
    }
    int old = set_day_span(col, days, value, 0);
    int result = 0;
    // Recounting is tied to replacing something: filling an empty cell or writing the same value
    // again skips this block.
    if (old && old != value && col > 0 && row > 0) {
        if (!block_page) {
            if (weekday_masked) {
                tally_single_row(r);
                redraw_cells(0, row, page_col_count, row);
            }
        } else if (clear_xcov_span(col, (staff_rec *)r) && settings.xcov_markers == 2) {
            // The clearing call stands first in the condition, so the layer is emptied whatever
            // the marker setting is. Only the recount and the redraw depend on the setting.
            tally_single_row(r);
            redraw_cells(col, 0, col, page_row_count);
            result = 1;
        }
    }
    if (!old && value && empty_cell_option) cell_was_empty = 1;
    return result;
}

int set_cell_by_text(const char *text) {
    if (!cpg) return 0;
    // A split entry ("ICU | Wards") of a block cell fills the block's halves.
    if (block_page && acad_sched && text &&
        (str_find_char(text, '|') >= 0 || str_find_char(text, '/') >= 0) && cursor_cell_kind() == CK_SERVICE)
        return set_split_cell_text(text);
    int kind = obj_kind_of_cell(cursor_cell_kind());
    if (kind < 0) return 0;
    // Empty or null text keeps id 0, which clears the cell.
    int id = 0;
    if (text && text[0]) {
        id = find_obj_by_text(kind, text);
        // Text that matches no record makes a new one of the cell's kind, so a misspelt name adds
        // a record.
        if (!id) id = new_obj(kind, text);
    }
    return set_cell(cursor_col, cursor_row, id);
}
