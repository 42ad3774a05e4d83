// The division of a printed table page into sheets. See print_sheets.h.
//
// Rows are taken in order onto a line counter that starts at 1 on each
// sheet; a row taken again and again (more than six times running) ends
// the division, so a row that can never fit cannot loop.
#include "views/print_sheets.h"

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "views/calendar.h"
#include "views/print_layout.h"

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

int print_sheet_first[PRINT_SHEETS_MAX + 2];

// Whether the day falls on a Saturday or Sunday.
static int weekend(int jd) {
    int w = weekday_plain(jd);
    return w == 0 || w == 6;
}

int plan_calendar_sheets(int first_jd, int ndays, int first_last_day, int rows_fit, int *first) {
    int end = first_jd + ndays; // the day after the span
    if (clinic_page && settings.clinic_no_weekends) {
        while (first_jd < end && weekend(first_jd)) first_jd++;
        while (end - 1 > first_jd && weekend(end - 1)) end--;
    }
    if (end <= first_jd) end = first_jd + 1;
    first[1] = first_jd;
    int sheets = 1;
    if (first_last_day >= first_jd && first_last_day < end - 1 && rows_fit > 0) {
        static int starts[PRINT_DAYS_MAX];
        int n = cal_row_starts(first_jd, end - first_jd, starts, PRINT_DAYS_MAX);
        if (n > PRINT_DAYS_MAX) n = PRINT_DAYS_MAX;
        int row = 0; // the week row (from 0) after the first sheet's last row
        while (row < n && starts[row] <= first_last_day) row++;
        for (; row < n && sheets < PRINT_SHEETS_MAX; row += rows_fit) first[++sheets] = starts[row];
    }
    first[sheets + 1] = end;
    return sheets;
}

int apply_calendar_sheet() {
    if (!cpg || !calendar_view || print_pages < 1 || print_pass < 1 || print_pass > print_pages) return 0;
    int jd = print_sheet_first[print_pass], n = print_sheet_first[print_pass + 1] - jd;
    if (n < 1) return 0;
    int changed = cpg->jd != jd || cpg->ndays != n;
    cpg->jd = jd;
    cpg->ndays = n;
    print_job.cal_last_row = cal_row_starts(jd, n, nullptr, 0);
    return changed;
}

int plan_print_sheets(int limit) {
    int rows = page_row_count;
    if (calendar_view && cpg) {
        int last_day = 0, fit = 0;
        if (print_job.cal_fit_h > 0) fit = cal_sheet_fit(print_job.cal_fit_h, &last_day);
        print_pages = plan_calendar_sheets(cpg->jd, cpg->ndays, last_day, fit, print_sheet_first);
        print_pass = 1;
        return print_pages;
    }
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

void forget_sheet_rows(const obj_rec *r) {
    if (!r) {
        hidden_rows.clear();
        hidden_for_pass = 0;
        return;
    }
    for (size_t i = 0; i < hidden_rows.size();)
        if (hidden_rows[i].rec == r)
            hidden_rows.erase(hidden_rows.begin() + (long)i);
        else
            i++;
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
