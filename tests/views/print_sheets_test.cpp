// The division of a long table page into printed sheets.
#include <gtest/gtest.h>

#include <string>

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

} // namespace
