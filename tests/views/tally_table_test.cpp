// The all-staff tally table: how a stored tally reads (tenths, quarter
// hours, trailing blanks, zeros), the by-day headings with Monday first,
// and the by-service walk from the services to "Total", the away columns
// and the last column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "views/page_layout.h"
#include "shell/settings.h"
#include "views/export.h"
#include "views/tally_table.h"

namespace {

// Formats a value as the table shows it in col. The units come from the global tally_tab, so a
// test must set that record first.
std::string value_text(int col, int value) {
    char out[40];
    tally_value_text(col, value, out, sizeof out);
    return out;
}

// Returns the heading's text and drops its colour and note. The call has an effect too: by
// service, the walk behind it leaves total_col set in tally_tab.
std::string heading(int col) {
    char out[200];
    int color;
    const char *note;
    tally_heading_text(col, out, sizeof out, &color, &note);
    return out;
}

struct TallyTable : ::testing::Test {
    void SetUp() override {
        fx::small_block();
        // The record is wiped after this call, so a test starts from zeros plus the two divisors
        // below, not from what the settings gave.
        prepare_tally_table();
        tally_tab = tally_table_rec{};
        tally_tab.hours_div = 4;
        tally_tab.tally_div = 1;
    }
    void TearDown() override { clear_schedule(); }
};

TEST_F(TallyTable, ValuesReadInTheirUnits) {
    struct Case {
        const char *name;
        int kind, tenths, total_col, page_hours, duty_mode, col, value;
        const char *expect;
    } cases[] = {
        {"tenths by day in Wkdy", 0, 1, 8, 0, 0, 9, 25, "2.5"},
        {"quarter hours in Hours", 0, 1, 8, 0, 0, 12, 30, "7.5"},
        {"a whole count", 0, 0, 8, 0, 0, 3, 4, "4"},
        {"zero is a dash", 0, 0, 8, 0, 0, 3, 0, "-"},
        {"zero in duty mode 1 is printed", 0, 0, 0, 0, 1, 3, 0, "0"},
        {"a negative by service gets a blank", 1, 0, 0, 0, 0, 3, -3, "-3 "},
        {"hours by service", 1, 0, 0, 1, 0, 3, 30, "7.5"},
    };
    // The whole row is written on each pass, so no case inherits a unit from the one before.
    // tally_div stays 1: 25 becomes 2.5 through tenths, and 30 in column 12 becomes 7.5 through
    // hours_div, even with tenths on.
    for (const Case &c : cases) {
        tally_tab.kind = c.kind;
        tally_tab.tenths = c.tenths;
        tally_tab.total_col = c.total_col;
        tally_tab.page_hours = c.page_hours;
        tally_tab.duty_mode = c.duty_mode;
        tally_tab.duty_limit = 80;
        EXPECT_EQ(value_text(c.col, c.value), c.expect) << c.name;
    }
}

TEST_F(TallyTable, ByDayHeadingsAndMondayFirst) {
    tally_tab.kind = 0;
    EXPECT_EQ(heading(1), "Sun");
    EXPECT_EQ(heading(8), "Total");
    EXPECT_EQ(heading(12), "Hours");
    // Monday first turns the columns by one day: column 1 shows day 2, and column 7 wraps round to
    // day 1.
    tally_tab.monday_first = 1;
    EXPECT_EQ(heading(1), "Mon");
    EXPECT_EQ(heading(7), "Sun");
    tally_tab.page_hours = 1;
    EXPECT_EQ(heading(12), "Shifts");
    tally_tab.vac_col = 13;
    EXPECT_EQ(heading(13), "Vac/Holi");

    // Stored tallies keep Sunday at index 1 whatever the setting, so headings and values must
    // shift alike or a count would stand under the wrong day.
    staff_rec p{};
    p.tally.cols[2] = 5; // Monday
    p.tally.cols[1] = 9; // Sunday
    EXPECT_EQ(tally_cell_value(&p, 1), 5) << "column 1 reads Monday's tally";
    EXPECT_EQ(tally_cell_value(&p, 7), 9);
}

TEST_F(TallyTable, ByServiceWalkEndsInTotalThenAwayColumns) {
    // Services ICU, Wards and Clinic carry the tally flag (every new record does).
    tally_tab.kind = 1;
    std::vector<std::string> h;
    for (int c = 1; c <= 6; c++) h.push_back(heading(c));
    EXPECT_EQ(h[0], "ICU");
    EXPECT_EQ(h[1], "Wards");
    EXPECT_EQ(h[2], "Clinic");
    EXPECT_EQ(h[3], "Total");
    EXPECT_EQ(tally_tab.total_col, 4);
    EXPECT_EQ(h[4], "?") << "block schedules: nothing left";

    fx::call_schedule();
    fx::service("Medicine");
    settings.avail_optin = 0;
    // A fresh record drops the total_col of 4 left by the first half. With one service the walk
    // ends at column 1, so the away columns begin at 2.
    tally_tab = tally_table_rec{};
    tally_tab.kind = 1;
    h.clear();
    for (int c = 1; c <= 3; c++) h.push_back(heading(c));
    EXPECT_EQ(h[0], "Medicine");
    EXPECT_EQ(h[1], "Unav.") << "a walk ending before column 3 has no Total";
    EXPECT_EQ(h[2], "Total Away");
}

TEST_F(TallyTable, ColumnPastTheLastIsNoColumn) {
    tally_tab.kind = 1;
    for (int c = 1; c <= TALLY_TABLE_LAST_COL; c++) heading(c);
    EXPECT_EQ(heading(TALLY_TABLE_LAST_COL + 1), "?");
}

TEST_F(TallyTable, CellsShadeTotalsAndExport) {
    dc_rec *dc = begin_record_target(200, 100);
    compute_scaled_sizes();
    tally_tab.kind = 0;
    tally_tab.total_col = 8;
    staff_rec p{};
    p.tally.cols[8] = 12;
    rect_rec r = {10, 10, 59, 33};
    paint_tally_cell(&p, 8, 1, &r, 35, 28, 0);
    // The shading starts one pixel in from the cell's left and top, 10 to 11, and keeps the right
    // and bottom at 59 and 33.
    EXPECT_EQ(record_lines(dc, "rectangle"), std::vector<std::string>{"rectangle 11 11 59 33"})
        << "the Total column is shaded inside the cell";
    std::vector<std::string> t = record_lines(dc, "text_out");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(t[0].find("\"12\""), std::string::npos);
    end_record_target(dc);

    // The same cell now goes to the export text, with the drawing target already closed: row 1
    // gives one line end and column 8 gives eight tabs before the value.
    export_reset();
    export_mode = 1;
    paint_tally_cell(&p, 8, 1, &r, 35, 28, 0);
    export_mode = 0;
    EXPECT_STREQ(export_text(), "\n\t\t\t\t\t\t\t\t12");
}

} // namespace

#include "tally/compute.h"
#include "tally/person_count.h"

namespace {

// The table takes the engine's units: tenths, point decimals and the
// points column of a calendar-year schedule's by-day table.
TEST(TallyTableSetup, TakesTheEnginesUnits) {
    // Points take their divisor from the precision, 10 for one decimal and 100 for two, and this
    // outranks the 10 that tenths would give. Weighted tallies keep the divisor but put points_col
    // at 255, outside the 13 columns.
    struct Case {
        const char *name;
        int tenths, points, precision, weighted, cols;
        int div, points_col;
    } cases[] = {
        {"whole counts", 0, 0, 0, 0, 13, 1, 13},
        {"tenths of split shifts", 1, 0, 0, 0, 13, 10, 13},
        {"points with one decimal", 0, 1, 1, 0, 13, 10, 13},
        {"points with two decimals", 1, 1, 2, 0, 13, 100, 13},
        {"weighted tallies", 0, 1, 1, 1, 13, 10, 255},
    };
    fx::small_call();
    settings.tally_kind = 0;
    for (const Case &c : cases) {
        tally_tenths = c.tenths;
        points_mode = c.points;
        weight_precision = c.precision;
        settings.weighted_tallies = (uint8_t)c.weighted;
        page_col_count = c.cols;
        prepare_tally_table();
        EXPECT_EQ(tally_tab.tally_div, c.div) << c.name;
        EXPECT_EQ(tally_tab.points_col, c.points_col) << c.name;
        EXPECT_EQ(tally_tab.tenths, c.tenths) << c.name;
    }
    // Points of two decimals read as hundredths in the Points column.
    tally_tenths = 0;
    points_mode = 1;
    weight_precision = 2;
    settings.weighted_tallies = 0;
    // page_col_count is still 13 from the loop, which makes column 13 the points column; 250 over
    // 100 is 2.50 and loses its last zero.
    prepare_tally_table();
    char out[40];
    tally_value_text(13, 250, out, sizeof out);
    EXPECT_STREQ(out, "2.5");
    tally_tenths = points_mode = weight_precision = 0;
    clear_schedule();
}

} // namespace
