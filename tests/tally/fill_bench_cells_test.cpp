// The autoscheduler's result on the benchmark's schedules, cell for cell:
// the fill's speed-ups (lists and scores kept between slots instead of
// worked out again) must leave every cell as the plain fill gave it.
#include <gtest/gtest.h>

#include "bench/support/fill_year.h"
#include "platform/msgbox.h"

namespace {

struct FillBenchCells : ::testing::Test {
    void SetUp() override {
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        msgbox_clear();
        msgbox_test_mode(0);
        undo_enabled = 1;
        clear_schedule();
    }
};

TEST_F(FillBenchCells, TheFillGivesTheSameCellsAsBefore) {
    struct {
        const char *name;
        int persons, lines, days;
        int filled;
        uint64_t digest; // of the cells the fill gave before it was made faster
    } cases[] = {
        {"four weeks of the 30 lines and 120 persons", 120, 30, 28, 840, 0x017c1ba1f7655bebull},
        {"a quarter of the 30 lines and 120 persons", 120, 30, 90, 2700, 0x7332c7632c7541ecull},
        {"a year of 6 lines and 20 persons", 20, 6, 365, 2190, 0x9a47c2235527a4d4ull},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fill_year::sched s = fill_year::build(k.persons, k.lines, k.days);
        int filled = fill_year::fill_all(s);
        uint64_t digest = fill_year::cells_digest(s);
        EXPECT_EQ(filled, k.filled);
        EXPECT_EQ(digest, k.digest);
        clear_schedule();
    }
}

} // namespace
