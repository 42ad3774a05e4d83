// Times of day and shift hours: shifts past midnight, custom hours with
// their 5-minute offsets, hours in shift names, typed times and usual hours.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/custom_times.h"
#include "model/memory.h"
#include "model/times.h"
#include "rules/split_shift.h"

namespace {

struct Times : ::testing::Test {
    service_rec *line = nullptr;
    void SetUp() override {
        fx::call_set c = fx::small_call();
        line = c.med_night;
    }
    void TearDown() override { clear_schedule(); }
    void hours(int start, int end) {
        line->shift_start = start;
        line->shift_end = end;
        line->shift_len = end > start ? end - start : end - start + 96;
    }
    int16_t *custom() {
        if (!line->custom_times) {
            line->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
            memset(line->custom_times, 0, DAY_ARRAY_LEN * sizeof(int16_t));
        }
        return line->custom_times;
    }
};

TEST_F(Times, TimeInShift) {
    struct {
        int start, end, wopd, t, on;
    } cases[] = {
        {76, 28, 0, 80, 1}, {76, 28, 0, 20, 1}, {76, 28, 0, 40, 0}, {76, 28, 1, 80, 0}, {76, 28, 1, 20, 1},
        {76, 28, 1, 96, 1}, {28, 76, 0, 28, 1}, {28, 76, 0, 76, 0}, {28, 76, 0, 96, 1}, {28, 28, 0, 50, 1},
    };
    for (auto &k : cases) {
        hours(k.start, k.end);
        line->wopd = (uint8_t)k.wopd;
        EXPECT_EQ(time_in_shift(k.t, line), k.on)
            << k.start << "-" << k.end << " wopd " << k.wopd << " at " << k.t;
    }
}

TEST_F(Times, ShiftHoursPastMidnightAndAroundTheClock) {
    struct {
        int start, end;
        double hours;
        int end2, after;
    } cases[] = {
        {76, 28, 12.0, 124, 28}, // 19:00 to 7:00
        {28, 28, 24.0, 28, 28},  // 7:00 to 7:00
        {28, 68, 10.0, 68, 0},   // 7:00 to 17:00
        {76, 124, 12.0, 124, 0}, // the end written past midnight
        {0, 96, 24.0, 96, 0},
    };
    for (auto &k : cases) {
        hours(k.start, k.end);
        EXPECT_DOUBLE_EQ(shift_hours(line, 10), k.hours) << k.start << "-" << k.end;
        EXPECT_EQ(last_shift.end, k.end2);
        EXPECT_EQ(last_shift.after_midnight, k.after);
        EXPECT_EQ(line->shift_start, k.start); // the line's own hours stay
    }
}

TEST_F(Times, CustomHoursAndFiveMinuteOffsetsOfADay) {
    hours(76, 28);
    line->def_offset_start = 1;
    int16_t *ct = custom();
    ct[5] = (int16_t)((81 << 8) | 73);            // 18:00 to 20:00
    ct[6] = (int16_t)((0 << 8) | (61 | CT_AUTO)); // automatic: from 15:00, the line's own end
    line->custom_offsets = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    memset(line->custom_offsets, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    line->custom_offsets[5] = 3 | (2 << 2); // start +10 minutes, end +5
    EXPECT_DOUBLE_EQ(shift_hours(line, 5), 2.0);
    EXPECT_EQ(last_shift.start, 72);
    EXPECT_EQ(last_shift.offset_start, 2);
    EXPECT_EQ(last_shift.offset_end, 1);
    EXPECT_DOUBLE_EQ(shift_hours(line, 6), 16.0);
    EXPECT_EQ(last_shift.start, 60);
    EXPECT_EQ(last_shift.offset_start, 1); // the line's default
    EXPECT_DOUBLE_EQ(shift_hours(line, 7), 12.0);
    EXPECT_EQ(custom_time_value(0x8080 | 0x1234), 0x1234);
}

TEST_F(Times, DayHoursMarkFirstsLastsAndSlots) {
    hours(76, 28);
    line->meal_break = 30;
    int16_t firsts[DAY_ARRAY_LEN], lasts[DAY_ARRAY_LEN];
    for (int i = 0; i < DAY_ARRAY_LEN; i++) firsts[i] = lasts[i] = -1;
    uint8_t slots[96] = {0};
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 9, firsts, lasts, 0, slots), 12.0);
    EXPECT_EQ(meal_break_q, 2);
    EXPECT_EQ(firsts[9], 76);
    EXPECT_EQ(lasts[9], 124);
    int marked = 0;
    for (int q = 0; q < 96; q++) marked += slots[q];
    EXPECT_EQ(marked, 48);
    EXPECT_EQ(slots[95], 1);
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(slots[27], 1);
    EXPECT_EQ(slots[28], 0);
    hours(40, 60); // a second shift that day starts earlier, ends before
    shift_day_hours(line, 9, firsts, lasts, 0, nullptr);
    EXPECT_EQ(firsts[9], 40);
    EXPECT_EQ(lasts[9], 124);
    line->meal_break = -30; // none
    shift_day_hours(line, 9, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(meal_break_q, 0);
    EXPECT_FLOAT_EQ(last_whole_hours, 5.0f);
}

// A split day: each holder works the part from or to the takeover; a
// third person who is also the day's first person adds the first part; a
// takeover at the start leaves the first person no hours.
TEST_F(Times, DayHoursOfTheHoldersOfASplitDay) {
    fx::call_set c = fx::small_call();
    line = c.med_call;
    hours(28, 76); // 07:00 to 19:00
    fx::set_day(line, 5, c.ann->id);
    ASSERT_EQ(split_set_person(line, 5, c.bo->id, 0), 1);
    split_set_time(line, 5, 44, 0); // Bo from 11:00
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 5, nullptr, nullptr, c.ann->id, nullptr), 4.0);
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 5, nullptr, nullptr, c.bo->id, nullptr), 8.0);
    EXPECT_EQ(meal_break_q, 0);
    ASSERT_EQ(split_set_person(line, 5, c.ann->id, 1), 1); // Ann again from the second takeover
    split_set_time(line, 5, 68, 1);                        // 17:00
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 5, nullptr, nullptr, c.bo->id, nullptr), 6.0);
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 5, nullptr, nullptr, c.ann->id, nullptr), 2.0 + 4.0);
    split_set_person(line, 5, 0, 1);
    split_set_time(line, 5, 28, 0); // Bo takes over at the start
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 5, nullptr, nullptr, c.bo->id, nullptr), 12.0);
    EXPECT_DOUBLE_EQ(shift_day_hours(line, 5, nullptr, nullptr, c.ann->id, nullptr), 0.0);
}

// Gathering the custom hour tally: each day index once, in order, with
// the day's custom hours.
TEST_F(Times, ShiftHoursAddDaysToTheGatheredHourTally) {
    hours(28, 76); // 07:00 to 19:00; the default window is 08:00 to 17:00
    int monday = sched_first_jd;
    while (weekday_plain(monday) != 1) monday++;
    int i = day_index(monday);
    custom()[i + 1] = (int16_t)(37 | (77 << 8)); // Tuesday 09:00 to 19:00
    hour_tally_total = 0;
    hour_tally_gathering = 1;
    hour_tally_last_index = i - 1;
    shift_hours(line, i);
    EXPECT_EQ(hour_tally_total, 36); // 9 hours in quarter hours
    shift_hours(line, i);            // counted already
    EXPECT_EQ(hour_tally_total, 36);
    shift_hours(line, i + 1);
    EXPECT_EQ(hour_tally_total, 36 + 32);
    EXPECT_EQ(line->shift_start, 28); // the line's own hours are back
    hour_tally_gathering = 0;
    shift_hours(line, i + 2);
    EXPECT_EQ(hour_tally_total, 68);
}

TEST_F(Times, HoursInShiftNames) {
    struct {
        const char *name;
        int n, first, second;
    } cases[] = {
        {"Day 7a-7p", 2, 28, 76},
        {"Night 7p-7a", 2, 76, 28},
        {"7:30-19:30", 2, 30, 78},
        {"7:00-3:00", 2, 28, 60},
        {"3:00-11:00", 2, 60, 92},
        {"11:00-3:00", 2, 44, 12},
        {"7-3", 0, 0, 0},
        {"ICU 7a", 1, 28, 0},
        {"12a-12p", 2, 0, 48},
        {"7a to---7p", 0, 0, 0},
        {"Clinic", 0, 0, 0},
        {"7 : 30a-4p", 2, 30, 64},
        {"Eve 3p - 11p", 2, 60, 92},
        {"8:45a-5:15p", 2, 35, 69},
    };
    for (auto &k : cases) {
        snprintf(line->name, sizeof line->name, "%s", k.name);
        int t[2] = {0, 0};
        EXPECT_EQ(parse_name_hours(line, t), k.n) << k.name;
        if (k.n >= 1) {
            EXPECT_EQ(t[0], k.first) << k.name;
        }
        if (k.n == 2) {
            EXPECT_EQ(t[1], k.second) << k.name;
        }
        EXPECT_EQ(parse_name_hours(line, t), 0) << k.name << ": unchanged since the last parse";
    }
}

TEST_F(Times, TypedTimes) {
    struct {
        const char *text;
        int before, ok, after;
    } cases[] = {
        {"7a", 0, 1, 28},    {"7:30p", 0, 1, 78}, {"12a", 50, 1, 0},    {"12p", 0, 1, 48},
        {"7:07", 0, 1, 28},  {"7:08", 0, 1, 29},  {"7:50", 0, 1, 31},   {"7", 10, 0, 10},
        {"19", 10, 0, 10},   {"7:00", 76, 1, 76}, {"7:00", 40, 1, 28},  {"3:00", 76, 1, 60},
        {"3:00", 20, 1, 60}, {"7a-7p", 3, 0, 3},  {"11:00", 60, 1, 92}, {"7:00 AM", 76, 1, 28},
    };
    for (auto &k : cases) {
        char text[32];
        snprintf(text, sizeof text, "%s", k.text);
        int t = k.before;
        EXPECT_EQ(parse_time_of_day(text, &t), k.ok) << k.text;
        EXPECT_EQ(t, k.after) << k.text << " over " << k.before;
        EXPECT_LT(t, 96);
    }
}

TEST_F(Times, MismatchOfNameAndHours) {
    hours(28, 76);
    snprintf(line->name, sizeof line->name, "Day 7a-7p");
    flag_name_hours_mismatch(line);
    EXPECT_EQ(line->hours_mismatch, 0);
    snprintf(line->name, sizeof line->name, "Day 8a-8p");
    flag_name_hours_mismatch(line);
    EXPECT_EQ(line->hours_mismatch, 255);
}

TEST_F(Times, UsualHoursOfTheHolder) {
    fx::call_set c = fx::small_call(); // a fresh schedule
    line = c.med_night;
    hours(76, 28);
    line->default_hours_flags = 1;
    int16_t *ct = custom();
    int ann = c.ann->id;
    // Ann held the line on days 100-104 with 20:00-8:00 three times and
    // 18:00-6:00 twice; Bo on day 99 with other hours.
    int code_a = (33 << 8) | 81, code_b = (25 << 8) | 73;
    int ds[] = {100, 101, 102, 103, 104};
    int cs[] = {code_a, code_b, code_a, code_b, code_a};
    for (int i = 0; i < 5; i++) {
        fx::set_day(line, ds[i], ann);
        ct[ds[i]] = (int16_t)cs[i];
    }
    fx::set_day(line, 99, c.bo->id);
    ct[99] = (int16_t)((9 << 8) | 9);
    EXPECT_EQ(default_shift_hours(line, ann, 110), ct);
    EXPECT_EQ(ct[110], code_a | CT_AUTO);
    EXPECT_EQ(default_shift_hours(line, c.cy->id, 111), ct);
    EXPECT_EQ(ct[111], 0); // no usual hours
    line->default_hours_flags = 0;
    ct[112] = 5;
    EXPECT_EQ(default_shift_hours(line, ann, 112), nullptr);
    EXPECT_EQ(ct[112], 5);
    // A tie goes to the most recent: 20:00-8:00 on day 104, 18:00-6:00 on 103.
    line->default_hours_flags = 1;
    ct[100] = ct[101] = ct[102] = 0;
    default_shift_hours(line, ann, 105);
    EXPECT_EQ(ct[105], code_a | CT_AUTO);
}

} // namespace
