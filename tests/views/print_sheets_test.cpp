// The division of a long table page into printed sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "views/print_sheets.h"

namespace {

// The first row of each sheet, as "1 51 101".
std::string sheet_starts(const int16_t *row_sheet, int rows) {
    std::string s;
    for (int r = 1; r <= rows; r++)
        if (r == 1 || row_sheet[r] != row_sheet[r - 1]) s += (s.empty() ? "" : " ") + std::to_string(r);
    return s;
}

TEST(PrintSheets, OneLineRowsFillEachSheet) {
    struct {
        int rows, limit, sheets;
        const char *starts;
    } cases[] = {
        {120, 51, 3, "1 51 101"}, // fifty lines a sheet
        {50, 51, 1, "1"},
        {51, 51, 2, "1 51"},
        {5, 6, 1, "1"}, // the whole page on one sheet: rows + 1
    };
    for (const auto &c : cases) {
        int16_t sheet[PRINT_ROWS_MAX + 1] = {};
        EXPECT_EQ(plan_sheet_rows(nullptr, c.rows, c.limit, sheet), c.sheets) << c.rows << " rows";
        EXPECT_EQ(sheet_starts(sheet, c.rows), c.starts) << c.rows << " rows";
    }
}

TEST(PrintSheets, TallRowsSplitOrMoveOn) {
    int16_t sheet[PRINT_ROWS_MAX + 1] = {};
    // 30 lines, then 40: room 20 on the first sheet, overflow 20: split.
    int split[] = {0, 30, 40, 5};
    EXPECT_EQ(plan_sheet_rows(split, 3, 51, sheet), 2);
    EXPECT_EQ(sheet[2], 1) << "the split row starts where it began";
    EXPECT_EQ(sheet[3], 2);
    // 45 lines, then 10: room 5, the row moves whole to the next sheet.
    int moved[] = {0, 45, 10};
    EXPECT_EQ(plan_sheet_rows(moved, 2, 51, sheet), 2);
    EXPECT_EQ(sheet[2], 2);
    // A row taller than any sheet ends the division instead of looping.
    int huge[] = {0, 5000};
    EXPECT_GE(plan_sheet_rows(huge, 1, 51, sheet), 1);
}

// A calendar divides by week rows: the first sheet ends with the day the
// measure reports, each later one holds that many week rows, the last one
// ends with the span; five-day clinic pages drop the weekends at the span's
// ends. January 2025 begins on a Wednesday; weeks start on Sunday.
TEST(PrintSheets, CalendarSheetsHoldWholeWeekRows) {
    uint8_t was_cal = calendar_view, was_clinic = clinic_page;
    settings_rec saved = settings;
    calendar_view = 1;
    settings.monday_first = 0;
    settings.cal_month_breaks = 0;
    auto jan = [](int d) { return day_number(d, 1, 2025); };
    struct {
        const char *what;
        int first, ndays, first_last, rows_fit, clinic_5day, month_breaks;
        std::vector<int> starts; // the sheets' first days, then the day after the span
    } cases[] = {
        {"fits one sheet", jan(1), 31, 0, 0, 0, 0, {jan(1), jan(32)}},
        {"last day past the span", jan(1), 31, jan(40), 3, 0, 0, {jan(1), jan(32)}},
        // Week rows start on the 1st, 5th, 12th, 19th, 26th, 33rd, 40th, 47th and 54th.
        {"two rows, then three", jan(1), 59, jan(11), 3, 0, 0, {jan(1), jan(12), jan(33), jan(54), jan(60)}},
        {"one row a sheet", jan(1), 20, jan(4), 1, 0, 0, {jan(1), jan(5), jan(12), jan(19), jan(21)}},
        // 4 and 5 January are a weekend: the span starts on the 6th; 1
        // February is a Saturday: it ends on the 31st.
        {"five-day clinic trims weekends", jan(4), 29, jan(10), 2, 1, 0, {jan(6), jan(13), jan(27), jan(32)}},
        // With month breaks February's first days open a row of their own.
        {"a month break starts a row",
         jan(19),
         21,
         jan(25),
         1,
         0,
         1,
         {jan(19), jan(26), jan(32), jan(33), jan(40)}},
    };
    for (const auto &c : cases) {
        clinic_page = (uint8_t)c.clinic_5day;
        settings.clinic_no_weekends = (uint8_t)c.clinic_5day;
        settings.cal_month_breaks = (uint8_t)c.month_breaks;
        int first[PRINT_SHEETS_MAX + 2] = {};
        int sheets = plan_calendar_sheets(c.first, c.ndays, c.first_last, c.rows_fit, first);
        std::vector<int> got(first + 1, first + sheets + 2);
        EXPECT_EQ(sheets, (int)c.starts.size() - 1) << c.what;
        EXPECT_EQ(got, c.starts) << c.what;
    }
    settings = saved;
    calendar_view = was_cal;
    clinic_page = was_clinic;
}

// The rows hidden for a sheet belong to their schedule: once it is
// replaced, giving the flags back touches none of its freed records, and
// the new schedule's rows keep theirs.
TEST(PrintSheets, RowsHiddenForASheetGoWithTheirSchedule) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    count_page_rows();
    int ann = row_of_obj(b.ann->id), bo = row_of_obj(b.bo->id);
    ASSERT_GT(ann, 0);
    ASSERT_GT(bo, 0);
    b.ann->vc.view_flags[content_index] = b.bo->vc.view_flags[content_index] = 1;
    for (int r = 0; r <= PRINT_ROWS_MAX; r++) print_row_sheet[r] = 2;
    print_row_sheet[ann] = 1;
    print_pages = 2;
    print_pass = 1;
    ASSERT_EQ(hide_other_sheet_rows(), 1);
    EXPECT_EQ((int8_t)b.bo->vc.view_flags[content_index], -1) << "Bo's row starts on the second sheet";
    clear_schedule();
    print_pages = print_pass = 0;
    fx::block_set c = fx::small_block();
    fx::show(c.page1);
    c.bo->vc.view_flags[content_index] = 1;
    show_all_sheet_rows();
    EXPECT_EQ(c.bo->vc.view_flags[content_index], 1);
    clear_schedule();
}

} // namespace
