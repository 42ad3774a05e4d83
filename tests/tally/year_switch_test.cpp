// Moving the view period of a call schedule past its year: which moves go
// to another year's file, and a ">>" from December that opens the next
// year's file on January.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/day_slots.h"
#include "model/pages.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "support/year_files.h"
#include "tally/view_period.h"

namespace {

// Each test gets its own folder and one file path per year. SetUp only forms the two paths; a test
// that needs the files must save them itself. TearDown also drops the schedule, so the next test
// starts with none.
struct YearSwitch : ::testing::Test {
    std::string dir, y25, y26;
    void SetUp() override {
        dir = fx::begin_year_files("year_switch");
        y25 = dir + "call25.sch";
        y26 = dir + "call26.sch";
        msgbox_test_mode(1);
    }
    void TearDown() override {
        fx::end_year_files(dir);
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
    }
    static int d(int day, int month, int year) { return day_number(day, month, year); }
    // A call page showing a month from a day.
    static void month_page(page_rec *p, int first) {
        p->frame[FR_KIND] = 1;
        // With no extra days on either side, jd and ndays describe the period itself.
        p->frame[FR_LEFT] = p->frame[FR_RIGHT] = 0;
        p->jd = first;
        // December wraps: 12 % 12 + 1 gives month 1 and the year goes up by one, so 1 December
        // 2025 yields 31 days.
        p->ndays = d(1, month_of_day(first) % 12 + 1, day_year(first) + (month_of_day(first) == 12)) - first;
    }
};

TEST_F(YearSwitch, WhichMovesGoToAnotherYear) {
    fx::call_set c = fx::small_call(2025);
    month_page(c.calls, d(1, 12, 2025));
    fx::show(c.calls);
    struct {
        const char *name;
        // year is the expected answer: the year to move to, or 0 to stay in the open file.
        int first, len, dir, year;
    } cases[] = {
        {"January after the last year", d(1, 1, 2026), 31, 1, 2026},
        {"28 days from 20 January: still nearer its start", d(20, 1, 2026), 28, 1, 2026},
        {"December of the open year", d(1, 12, 2025), 31, 1, 0},
        {"forward only goes forward", d(1, 1, 2026), 31, -1, 0},
        {"March is no new year's period", d(1, 3, 2026), 31, 1, 0},
        {"back to the December before", d(1, 12, 2024), 31, -1, 2024},
        {"no direction, no move", d(1, 1, 2026), 31, 0, 0},
    };
    for (auto &k : cases) EXPECT_EQ(year_to_switch(k.first, k.len, k.dir), k.year) << k.name;
    day_slots = 2330; // the years merged: the merged lists hold both
    EXPECT_EQ(year_to_switch(d(1, 1, 2026), 31, 1), 0);
    // Put back first, so that the next 0 can come only from acad_sched.
    day_slots = 1165;
    acad_sched = 1;
    EXPECT_EQ(year_to_switch(d(1, 1, 2026), 31, 1), 0) << "block schedules have no year files to move to";
    acad_sched = 0;
}

TEST_F(YearSwitch, NextFromDecemberOpensTheNextYearOnJanuary) {
    fx::call_set c = fx::small_call(2025);
    month_page(c.calls, d(1, 12, 2025));
    fx::show(c.calls);
    ASSERT_EQ(save_schedule(0, y25.c_str()), 1);
    // The schedule in memory becomes the 2026 one, so the 2025 file has to be saved before this.
    first_year = last_year = 2026;
    year_setup(2026);
    // Saved showing March, so the January expected at the end must come from the move, not from
    // the file.
    month_page(c.calls, d(1, 3, 2026));
    fx::set_day(c.med_call, 100, c.bo->id);
    ASSERT_EQ(save_schedule(0, y26.c_str()), 1);
    open_cmd(y25.c_str());
    ASSERT_EQ(sched_year, 2025);
    add_year_file(2026, y26.c_str(), nullptr, 0);
    // The page is looked up again because c.calls was built before the file was opened.
    fx::show(find_page_by_type(PAGE_CALL));
    month_page(cpg, d(1, 12, 2025));
    set_view_period(VP_NEXT | VP_APPLY | VP_NO_KEYS);
    ASSERT_EQ(sched_year, 2026) << "the next year's file is open";
    ASSERT_NE(cpg, nullptr);
    EXPECT_EQ(cpg->kind_field, PAGE_CALL);
    EXPECT_EQ(cpg->jd, d(1, 1, 2026));
    EXPECT_EQ(cpg->ndays, 31);
}

} // namespace
