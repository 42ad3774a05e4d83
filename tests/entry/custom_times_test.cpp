// Custom hours of a day and the custom hour tally.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/calendar.h"
#include "model/clinic_times.h"
#include "model/custom_times.h"
#include "model/rows.h"
#include "model/times.h"

namespace {

service_rec *line_8_to_18() {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_call;
    l->shift_start = 32;
    l->shift_end = 72;
    l->shift_len = 40;
    return l;
}

} // namespace

TEST(CustomTimes, StoreApplyRestore) {
    service_rec *l = line_8_to_18();
    saved_times saved;
    EXPECT_EQ(custom_times(l, &saved, CT_APPLY, 10), 0);
    l->shift_end = 80; // stay late to 20:00
    custom_times(l, &saved, CT_STORE, 10);
    EXPECT_EQ(l->shift_end, 72); // defaults back
    ASSERT_NE(l->custom_times, nullptr);
    EXPECT_EQ(l->custom_times[10], 81 * 256); // end + 1, start unchanged
    EXPECT_EQ(l->custom_times[11], 0);
    EXPECT_EQ(custom_times(l, &saved, CT_APPLY, 10), 81 * 256);
    EXPECT_EQ(l->shift_start, 32);
    EXPECT_EQ(l->shift_end, 80);
    custom_times(l, &saved, CT_RESTORE, 0);
    EXPECT_EQ(l->shift_end, 72);
}

TEST(CustomTimes, AutomaticRunIsKeptAndRejoined) {
    service_rec *l = line_8_to_18();
    saved_times saved;
    custom_times(l, &saved, CT_APPLY, 0);
    l->shift_start = 28;
    custom_times(l, &saved, CT_STORE, 20); // makes the array
    int run = (29 | CT_AUTO);
    for (int i = 20; i <= 25; i++) l->custom_times[i] = (int16_t)run;
    // Hours equal to the run's around a day stay automatic.
    custom_times(l, &saved, CT_APPLY, 22);
    custom_times(l, &saved, CT_STORE, 22);
    EXPECT_EQ(l->custom_times[22], run);
    // A day set by hand inside the run returns to the run on X.
    l->custom_times[23] = 33;
    custom_time_reset_day(l, l->custom_times, 23);
    EXPECT_EQ(l->custom_times[23], run);
    // A day outside any run becomes plain.
    l->custom_times[40] = 33;
    custom_time_reset_day(l, l->custom_times, 40);
    EXPECT_EQ(l->custom_times[40], 0);
}

TEST(HoursText, OffsetsOfTheLastShift) {
    char buf[16];
    struct {
        int quarters, off_start, off_end;
        const char *expect;
    } cases[] = {{35, 0, 2, "8:55"}, {32, 2, 0, "7:50"}, {34, 0, 0, "8:30"}, {32, 0, 0, "8:00"}};
    for (auto &c : cases) {
        last_shift.offset_start = c.off_start;
        last_shift.offset_end = c.off_end;
        EXPECT_STREQ(hours_text(c.quarters, buf, sizeof buf), c.expect) << c.quarters;
    }
    last_shift.offset_start = last_shift.offset_end = 0;
}

TEST(HourTally, WindowWeekendsAndHolidays) {
    service_rec *l = line_8_to_18();
    struct {
        int start, end, win_start, win_end, weekday, holiday, weekends, holidays, expect;
    } cases[] = {
        {88, 24, 32, 68, 2, 0, 0, 0, 0},  // 22:00-06:00 Tuesday, 8-17: no overlap adds nothing
        {88, 24, 80, 32, 2, 0, 0, 0, 32}, // with a 20:00-08:00 window: 8 hours in two parts
        {32, 72, 32, 68, 3, 0, 0, 0, 36}, // 8-18 in 8-17: 9 hours
        {32, 72, 32, 68, 6, 0, 0, 0, 0},  // Saturday without the weekend option
        {32, 72, 32, 68, 6, 0, 1, 0, 40}, // with it: the whole shift
        {88, 24, 32, 68, 0, 0, 1, 0, 32}, // an overnight one wraps
        {32, 72, 32, 68, 3, 1, 1, 2, 0},  // holiday excluded even with weekends on
        {32, 72, 32, 68, 3, 1, 0, 1, 40}, // holiday included whole
        {32, 72, 0, 0, 3, 0, 0, 0, 36},   // no window: 8:00 to 17:00
    };
    for (auto &c : cases) {
        l->shift_start = c.start;
        l->shift_end = c.end;
        hour_tally_start = c.win_start;
        hour_tally_end = c.win_end;
        hour_tally_weekends = (uint8_t)c.weekends;
        hour_tally_holidays = (uint8_t)c.holidays;
        hour_tally_total = 5;
        EXPECT_EQ(tally_custom_hours(l, c.weekday, c.holiday), c.expect) << c.start << "-" << c.end;
        EXPECT_EQ(hour_tally_total, 5 + c.expect);
    }
    hour_tally_start = hour_tally_end = 0;
    hour_tally_weekends = hour_tally_holidays = 0;
}

// A schedule written in half hours (2 to the hour) or in whole hours: the
// defaults and every custom code become quarter hours; the automatic mark
// stays; times out of range are put back by the defaults' check.
TEST(TimesToQuarters, DefaultsAndCustomCodes) {
    struct {
        int units, start, end, code, expect_start, expect_end, expect_code;
    } cases[] = {
        {2, 16, 36, 0, 32, 72, 0},                                         // 8:00-18:00 in half hours
        {2, 16, 36, (41 << 8) | 15, 32, 72, (81 << 8) | 29},               // stay to 20:00, in at 7:00
        {2, 16, 36, 15 | CT_AUTO, 32, 72, 29 | CT_AUTO},                   // automatic start 7:00
        {2, 16, 36, 40 << 8, 32, 72, 79 << 8},                             // only the end: 19:30
        {1, 7, 19, (20 << 8) | 8, 28, 76, (77 << 8) | 29},                 // whole hours: 7:00-19:00
        {4, 32, 72, (81 << 8) | 29, 32, 72, (81 << 8) | 29},               // quarter hours: unchanged
        {2, 60, 36, 0, 32, 72, 0},                                         // a start of 30:00 is out of range
        {1, 20, 40, 60 << 8, 80, 160, 193 << 8},                           // an end past two days is kept at 48:00
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.units);
        fx::call_set set = fx::small_call();
        service_rec *l = set.med_call;
        l->shift_start = c.start;
        l->shift_end = c.end;
        saved_times saved;
        custom_times(l, &saved, CT_APPLY, 0);
        l->shift_end = l->shift_end + 1;
        custom_times(l, &saved, CT_STORE, 12); // makes the array
        ASSERT_NE(l->custom_times, nullptr);
        l->custom_times[12] = (int16_t)(uint16_t)c.code;
        times_to_quarters(c.units);
        EXPECT_EQ(l->shift_start, c.expect_start);
        EXPECT_EQ(l->shift_end, c.expect_end);
        EXPECT_EQ((uint16_t)l->custom_times[12], c.expect_code);
        EXPECT_EQ(l->custom_times[13], 0);
    }
}

// The cursor day of the cursor row's line leaves its custom hours, or
// rejoins the automatic run around it; other days stay.
TEST(ResetCursorCustomTime, CursorDayOnly) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_call;
    l->shift_start = 32;
    l->shift_end = 72;
    fx::show(c.calls);
    cursor_row = row_of_obj(l->id);
    ASSERT_GT(cursor_row, 0);
    int run = 29 | CT_AUTO;
    struct {
        int left, day, right, expect;
    } cases[] = {
        {0, 33, 0, 0},       // set by hand, no run: standard hours
        {run, 33, run, run}, // inside an automatic run: the run's hours
        {run, 33, 0, 0},     // the run ends after the day: standard
    };
    int index = column_day_index(1);
    ASSERT_GE(index, 2);
    saved_times saved;
    custom_times(l, &saved, CT_APPLY, 0);
    l->shift_start = 28;
    custom_times(l, &saved, CT_STORE, index); // makes the array
    for (auto &k : cases) {
        l->custom_times[index - 1] = (int16_t)k.left;
        l->custom_times[index] = (int16_t)k.day;
        l->custom_times[index + 1] = (int16_t)k.right;
        cursor_col = 1;
        reset_cursor_custom_time();
        EXPECT_EQ(l->custom_times[index], k.expect) << k.left << " " << k.right;
        EXPECT_EQ(l->custom_times[index - 1], k.left);
        EXPECT_EQ(l->custom_times[index + 1], k.right);
    }
    cursor_col = 0; // on the row heading nothing is reset
    l->custom_times[index] = 33;
    reset_cursor_custom_time();
    EXPECT_EQ(l->custom_times[index], 33);
}

// A clinic half-day's default hours: the standard half-day, or the
// clinic's day split around a lunch hour, with the clinic's own half-day
// hours over either.
TEST(ClinicHalfDayHours, DefaultsFromTheClinicsDay) {
    struct {
        const char *what;
        int start, end, own, half, want_start, want_end;
    } cases[] = {
        {"no hours: the standard morning", 0, 0, 0, 0, 32, 48},
        {"no hours: the standard evening", 0, 0, 0, 2, 68, 84},
        {"8:00 to 17:00, morning", 32, 68, 0, 0, 32, 48},
        {"8:00 to 17:00, afternoon", 32, 68, 0, 1, 52, 68},
        {"7:00 to 19:00, afternoon", 28, 76, 0, 1, 54, 76},
        {"one four-hour half-day keeps the table", 52, 68, 0, 0, 32, 48},
        {"the evening ignores the clinic's day", 28, 76, 0, 2, 68, 84},
        {"own end only", 32, 68, 256 * (50 + 1), 0, 32, 50},
        {"own start and end", 0, 0, (36 + 1) + 256 * (52 + 1), 0, 36, 52},
    };
    service_rec clinic{};
    for (auto &k : cases) {
        SCOPED_TRACE(k.what);
        clinic.shift_start = k.start;
        clinic.shift_end = k.end;
        set_clinic_default_code(&clinic, k.half, k.own);
        int s = -1, e = -1;
        session_default_times(&clinic, &s, &e, k.half);
        EXPECT_EQ(s, k.want_start);
        EXPECT_EQ(e, k.want_end);
        set_clinic_default_code(&clinic, k.half, 0);
    }
    int s = 0, e = 0;
    apply_time_code(default_shift_times(1), &s, &e);
    EXPECT_EQ(s, 52);
    EXPECT_EQ(e, 68);
}
