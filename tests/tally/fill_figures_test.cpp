// The figures of the autoscheduler on five lines at the same hours, a
// month and a year, 12 and 30 persons, days off about one in 25 and no
// call the day after a call: nobody is booked twice, works a day off or
// the day after a call, and the calls and weekend calls are spread as
// evenly as stated here.
#include <gtest/gtest.h>

#include "fill_lines_fixture.h"
#include "model/undo.h"
#include "platform/msgbox.h"

namespace {

struct FillFiguresTest : ::testing::Test {
    void SetUp() override {
        msgbox_test_mode(1);
        msgbox_clear();
        undo_clear();
    }
    void TearDown() override {
        undo_clear();
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
    }
};

TEST_F(FillFiguresTest, FiveLinesAMonthAndAYear) {
    struct {
        const char *name;
        int persons, months;
        int calls, weekends; // the spreads reached
    } cases[] = {
        {"month, 12 persons", 12, 1, 3, 2},
        {"month, 30 persons", 30, 1, 1, 2},
        {"year, 12 persons", 12, 12, 3, 5},
        {"year, 30 persons", 30, 12, 1, 2},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        lines_fx::options o;
        o.persons = k.persons;
        lines_fx::sched s = lines_fx::build(o);
        int first = day_number(1, 1, 2025);
        int last = k.months == 1 ? day_number(31, 1, 2025) : day_number(31, 12, 2025);
        lines_fx::fill_lines(s, first, last);
        lines_fx::figures f = lines_fx::measure(s, day_index(first), day_index(last), 1);
        lines_fx::print(k.name, f);
        EXPECT_EQ(f.double_booked, 0);
        EXPECT_EQ(f.off_worked, 0);
        EXPECT_EQ(f.day_after, 0);
        EXPECT_LE(f.calls_spread, k.calls);
        EXPECT_LE(f.weekend_spread, k.weekends);
        clear_schedule();
    }
}

} // namespace
