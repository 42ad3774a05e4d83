// The division of a printed table page into sheets. See print_sheets.h.
//
// Rows are taken in order onto a line counter that starts at 1 on each
// sheet; a row taken again and again (more than six times running) ends
// the division, so a row that can never fit cannot loop.
#include "views/print_sheets.h"

#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"

#include <cstddef>
#include <vector>

int print_pages, print_pass;
int16_t print_row_sheet[PRINT_ROWS_MAX + 1];

int plan_sheet_rows(const int *lines, int rows, int limit, int16_t *row_sheet) {
    if (rows > PRINT_ROWS_MAX) rows = PRINT_ROWS_MAX;
    int sheet = 1, counter = 1, taken = 0;
    int r = 1, left = rows >= 1 ? (lines ? lines[1] : 1) : 0; // lines of row r not yet placed
    int started = 0;                                          // row r has a piece placed
    while (r <= rows) {
        int b = left < 1 ? 1 : left;
        if (counter + b <= limit) {
            if (!started) row_sheet[r] = (int16_t)sheet;
            counter += b;
        } else {
            int overflow = counter + b - limit, room = limit - counter;
            if (overflow <= 10 && counter >= 10) {
                // The row starts the next sheet.
                sheet++;
                counter = 1;
                if (++taken > 6) break;
                continue;
            }
            if (room <= 10) {
                sheet++;
                counter = 1;
                if (++taken > 6) break;
                continue;
            }
            if (!started) row_sheet[r] = (int16_t)sheet;
            sheet++;
            counter = 1;
            if (overflow > 1) {
                // Split: the rest of the row opens the next sheet.
                left = b - room;
                started = 1;
                taken = 0;
                continue;
            }
        }
        taken = 0;
        started = 0;
        if (++r <= rows) left = lines ? lines[r] : 1;
    }
    if (counter == 1 && sheet > 1) sheet--; // the last sheet opened took nothing
    return sheet;
}

int plan_print_sheets(int limit) {
    int rows = page_row_count;
    if (swapped_axes) {
        print_pages = rows / (limit > 0 ? limit : 1) + 1;
    } else {
        print_pages = plan_sheet_rows(nullptr, rows, limit, print_row_sheet);
    }
    print_pass = 1;
    return print_pages;
}

// The rows hidden for the sheet being printed: each record and the view
// flag it had, so that the end of the run gives back exactly that.
struct hidden_row_rec {
    obj_rec *rec;
    int kind;
    uint8_t flag;
};
static std::vector<hidden_row_rec> hidden_rows;
static int hidden_for_pass; // the sheet the rows are hidden for, 0 none

int hide_other_sheet_rows() {
    if (!cpg || print_pages < 2 || print_pass < 1 || swapped_axes || calendar_view) return 0;
    if (hidden_for_pass == print_pass) return 0;
    show_all_sheet_rows();
    if (content_index >= VIEW_FLAGS) return 0;
    int rows = page_row_count < PRINT_ROWS_MAX ? page_row_count : PRINT_ROWS_MAX;
    struct row_owner {
        obj_rec *rec;
        int kind, here;
    };
    std::vector<row_owner> owners;
    obj_rec *selected = cur_row;
    for (int r = 1; r <= rows; r++) {
        select_row(r);
        if (!cur_row) continue;
        int kind = cur_row_is_sub ? OBJ_LINE : row_heading_kind();
        int here = print_row_sheet[r] == print_pass;
        size_t i = 0;
        while (i < owners.size() && owners[i].rec != cur_row) i++;
        if (i == owners.size())
            owners.push_back({cur_row, kind, here});
        else
            owners[i].here |= here;
    }
    cur_row = selected;
    for (const row_owner &o : owners) {
        if (o.here) continue;
        view_content_rec *vc = obj_view_content(o.rec, o.kind);
        if (!vc || (int8_t)vc->view_flags[content_index] <= 0) continue;
        hidden_rows.push_back({o.rec, o.kind, vc->view_flags[content_index]});
        vc->view_flags[content_index] = (uint8_t)(-(int8_t)vc->view_flags[content_index]);
    }
    hidden_for_pass = print_pass;
    count_page_rows();
    return 1;
}

void show_all_sheet_rows() {
    int had = hidden_for_pass != 0;
    for (const hidden_row_rec &h : hidden_rows) {
        view_content_rec *vc = obj_view_content(h.rec, h.kind);
        if (vc && content_index < VIEW_FLAGS) vc->view_flags[content_index] = h.flag;
    }
    hidden_rows.clear();
    hidden_for_pass = 0;
    if (had && cpg) count_page_rows();
}
