// Call and shift patterns: positions in the cycle, holidays and the
// pattern a row follows.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/holidays.h"
#include "model/patterns.h"

namespace {

// Builds patterns for the tests and undoes the global state they touch. The holiday map must be
// unhooked after each test because it points at an array on that test's stack.
struct Patterns : ::testing::Test {
    void TearDown() override {
        holiday_map = nullptr;
        clear_schedule();
    }
    // new_obj leaves the new record in found_obj, which is read at once, before another call can
    // change it. A nonzero first makes the cycle restart on the 1st of each month instead of
    // running on from begin.
    static pattern_rec *pattern(int begin, int length, int first = 0) {
        new_obj(OBJ_PATTERN, "p");
        pattern_rec *p = (pattern_rec *)found_obj;
        p->begin = begin;
        p->length = (uint8_t)length;
        p->first = (uint8_t)first;
        return p;
    }
};

TEST_F(Patterns, DayIndexIsInTheCycleBeforeTheBeginDayToo) {
    fx::call_schedule();
    pattern_rec *p = pattern(1000, 7);
    // Days before the begin day need a correction, since C++ remainders keep the sign: for 999, -1
    // % 7 is -1, and adding 7 gives 6. Day 993 is exactly one cycle back, so it stays 0 and must
    // not become 7.
    struct {
        int jd, index;
    } cases[] = {{1000, 0}, {1006, 6}, {1007, 0}, {999, 6}, {993, 0}, {992, 6}, {1, (1 - 1000) % 7 + 7}};
    for (auto &k : cases) EXPECT_EQ(pattern_day_index(p, k.jd), k.index) << k.jd;
    EXPECT_EQ(pattern_begin_for(p, 5000), 1000);
    // A pattern of length zero has no cycle to divide by; its index is 0.
    p->length = 0;
    EXPECT_EQ(pattern_day_index(p, 1003), 0);
}

TEST_F(Patterns, ABeginOnTheFirstRestartsEveryMonth) {
    fx::call_schedule();
    // The begin day of 1000 plays no part here: the 1st of the month asked about takes its place,
    // so the 8th, 15th, 22nd and 29th are all index 0.
    pattern_rec *p = pattern(1000, 7, 1);
    for (int month = 1; month <= 12; month++) {
        for (int day : {1, 8, 15, 22, 29}) {
            int jd = day_number(day, month, 2025);
            // February 2025 has 28 days.
            if (month == 2 && day == 29) continue;
            EXPECT_EQ(pattern_day_index(p, jd), 0) << month << "/" << day;
            EXPECT_EQ(pattern_begin_for(p, jd), day_number(1, month, 2025));
        }
        EXPECT_EQ(pattern_day_index(p, day_number(3, month, 2025)), 2);
    }
}

TEST_F(Patterns, HolidaysGoToTheNeighbouringWorker) {
    fx::call_schedule();
    pattern_rec *p = pattern(1000, 7);
    uint8_t map[DAY_ARRAY_LEN] = {0};
    // The map is indexed by the same number that is passed as the index below, so 50 is a holiday
    // and 51 is not.
    map[50] = 1;
    holiday_map = map;
    // Rule 2 shifts by three and rule 1 by one, forward on weekday 5 and back on weekday 1. A
    // midweek day, a day that is no holiday, and rules 0 and -2 give no shift.
    struct {
        int rule, index, weekday, offset;
    } cases[] = {
        {2, 50, 5, 3}, {2, 50, 1, -3}, {1, 50, 5, 1},  {1, 50, 1, -1},
        {1, 50, 3, 0}, {0, 50, 5, 0},  {-2, 50, 5, 0}, {2, 51, 5, 0},
    };
    for (auto &k : cases) {
        p->htie = (int8_t)k.rule;
        EXPECT_EQ(pattern_holiday_code(p, k.index, k.weekday), k.offset) << k.rule << " " << k.weekday;
    }
}

TEST_F(Patterns, RowPatternFromTheCallTypeOrTheShiftLink) {
    fx::call_set c = fx::small_call();
    // Call types above 200 carry the pattern number as the excess: 203 is pattern 3.
    c.med_call->call_type = 203;
    c.med_night->call_type = 200; // 200 or less: none
    EXPECT_EQ(row_pattern_id(c.med_call, 0, 0), 3);
    EXPECT_EQ(row_pattern_id(c.med_night, 0, 0), 0);
    fx::block_set b = fx::small_block();
    page_rec *shifts = fx::page(PAGE_SHIFT, "Shifts");
    // With no usable call type, the row falls back on the pattern number in shpa.
    b.icu->call_type = -1;
    b.icu->shpa = 4;
    b.wards->call_type = 205;
    EXPECT_EQ(row_pattern_id(b.icu, 0, 0), 4);
    EXPECT_EQ(row_pattern_id(b.wards, 0, 0), 5);
    fx::show(shifts);
    EXPECT_EQ(row_pattern_id(b.wards, 1, 0), 0); // the shift link on a shift page
    EXPECT_EQ(row_pattern_id(b.icu, 1, 0), 4);
    EXPECT_EQ(row_pattern_id(nullptr, 0, 0), 0);
}

// A line's pattern answers for the painters only when it leaves some day
// unstaffed (code 17), on a call or shift page outside the person view;
// deleting the pattern leaves nothing behind.
TEST_F(Patterns, TheHolidayPatternIsALinesPatternWithAnUnstaffedDay) {
    fx::call_set c = fx::small_call();
    // The cycle starts on 5 January, so slot 4 is the 9th and, as 11 % 7 is 4, also the 16th. The
    // 8th is slot 3, which holds 2.
    pattern_rec *p = pattern(day_number(5, 1, 2025), 7);
    p->slots[0] = 1;
    p->slots[3] = 2;
    c.med_call->call_type = PATTERN_CALL_BASE + p->id;
    fx::show(c.calls);
    find_holiday_pattern(c.med_call);
    EXPECT_EQ(holiday_pattern, nullptr) << "no slot holds 17";
    p->slots[4] = 17;
    find_holiday_pattern(c.med_call);
    EXPECT_EQ(holiday_pattern, p);
    EXPECT_TRUE(pattern_unstaffed_on(p, day_number(9, 1, 2025)));
    EXPECT_TRUE(pattern_unstaffed_on(p, day_number(16, 1, 2025))); // the next cycle
    EXPECT_FALSE(pattern_unstaffed_on(p, day_number(8, 1, 2025)));
    EXPECT_FALSE(pattern_unstaffed_on(nullptr, day_number(9, 1, 2025)));

    // The previous lookup left the pattern set, so a null here shows that a failed lookup clears
    // it.
    find_holiday_pattern(c.med_night); // no pattern linked
    EXPECT_EQ(holiday_pattern, nullptr);
    find_holiday_pattern(c.ann); // not a line
    EXPECT_EQ(holiday_pattern, nullptr);
    person_view = 1;
    set_cur_page(nullptr);
    find_holiday_pattern(c.med_call);
    EXPECT_EQ(holiday_pattern, nullptr) << "the person view shows no pattern days";
    person_view = 0;
    set_cur_page(nullptr);

    // Looked up again so that the pointer is set when the pattern is deleted; the delete has to
    // clear it, or it would point at a removed record.
    find_holiday_pattern(c.med_call);
    ASSERT_EQ(holiday_pattern, p);
    delete_obj(OBJ_PATTERN, p->id);
    EXPECT_EQ(holiday_pattern, nullptr);
}

} // namespace
