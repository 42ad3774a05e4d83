// Day numbers, dates, weekdays, the schedule range, today and time zones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "calendar_fake_clock.h"
#include "model/calendar.h"
#include "model/date_order.h"
#include "model/daylight.h"
#include "model/view_flags.h"
#include "shell/settings.h"

namespace {

// Checks the calendar code against tables of known dates, with a fake clock and zone in place of
// the computer's. The code under test keeps its state in globals, so SetUp puts these back to
// known values before each test and TearDown drops the fake clock again. A test then sets zone
// letters, the fake zone or schedule settings, moves the clock, and compares results and the
// globals left behind. Day numbers tie the tests together: day 1 is 1 January 1997, and day_number
// takes day, month and year in that order.
struct Calendar : ::testing::Test {
    void SetUp() override {
        century_base = 0;
        set_day_base();
        acad_sched = 0;
        acad_start_month = 7;
        acad_shift_years = 0;
        acad_year_running = 0;
        first_year = last_year = year_count = 0;
        sched_year = 0;
        year_range_year = 0;
        settings.tz_letters[0] = 0;
        day_month_order = 0;
        settings.monday_first = settings.clinic_no_weekends = 0;
        calendar_view = clinic_page = 0;
        // This also clears fake.now, so the clock has to be set after it.
        fake = fake_zone();
        fake_clock_at(2025, 1, 15, 12);
    }
    void TearDown() override {
        set_clock_source(nullptr);
        century_base = 0;
        day_month_order = 0;
        settings.tz_letters[0] = 0;
        calendar_view = clinic_page = 0;
        settings.monday_first = settings.clinic_no_weekends = 0;
        unsetenv("CAMEYO_VIRTUALAPP");
    }
    void zone(const char *letters) {
        snprintf(settings.tz_letters, sizeof settings.tz_letters, "%s", letters);
    }
};

// ---- Day numbers -------------------------------------------------------------

TEST_F(Calendar, DayNumbersOfKnownDates) {
    // Months past 12 run on into the next year, so month 15 of 2023 is March 2024, while months
    // below 1 count as January. Days are simply added: 40 January 2024 is 9862 + 39 = 9901. A year
    // of 124 is 1900 + 124.
    struct {
        int d, m, y, jd;
    } cases[] = {
        {1, 1, 1997, 1},     {31, 12, 1996, 0},   {1, 1, 97, 1},       {1, 1, 0, 1096},
        {1, 1, 2000, 1096},  {1, 1, 2024, 9862},  {1, 1, 124, 9862},   {1, 1, 24, 9862},
        {29, 2, 2024, 9921}, {1, 3, 2024, 9922},  {1, 15, 2023, 9922}, {0, 3, 2024, 9921},
        {1, 0, 2024, 9862},  {1, -4, 2024, 9862}, {40, 1, 2024, 9901}, {1, 1, 1996, -365},
    };
    for (auto &c : cases) EXPECT_EQ(day_number(c.d, c.m, c.y), c.jd) << c.d << "/" << c.m << "/" << c.y;
}

// A date beyond any calendar, as a pasted text can give, has no day number
// (0, no date) instead of a count that overflows.
TEST_F(Calendar, DatesBeyondAnyCalendarHaveNoDayNumber) {
    struct {
        int d, m, y;
    } cases[] = {{1, 7, 869786873},      {1, 7, -869786873},    {2000000000, 1, 2025},
                 {-2000000000, 1, 2025}, {1, 2000000000, 2025}, {1, 1, 10000}};
    // Zero is also the number of 31 December 1996, as the test before this one shows, so that day
    // looks the same as no date.
    for (auto &c : cases) EXPECT_EQ(day_number(c.d, c.m, c.y), 0) << c.d << "/" << c.m << "/" << c.y;
    EXPECT_EQ(parse_date_text("7/1/869786873"), 0);
    EXPECT_EQ(parse_date_text("7/1/2024"), day_number(1, 7, 2024));
    EXPECT_NE(day_number(31, 12, 9999), 0);
}

// Two digits from 96 up mean the 1900s and smaller ones the century in century_base, except that 0
// stays 2000 even with a base of 2100. Three digits are added to 1900, so 999 is 2899.
TEST_F(Calendar, TwoDigitYearsFollowTheCenturyRule) {
    struct {
        int base, yy, full;
    } cases[] = {
        {0, 0, 2000},    {0, 1, 2001},    {0, 95, 2095},    {0, 96, 1996},  {0, 99, 1999},
        {2100, 5, 2105}, {2100, 0, 2000}, {2100, 96, 1996}, {0, 124, 2024}, {0, 999, 2899},
    };
    for (auto &c : cases) {
        century_base = c.base;
        EXPECT_EQ(day_number(1, 3, c.yy), day_number(1, 3, c.full)) << c.base << " " << c.yy;
    }
    century_base = 0;
    day_number(1, 1, 24);
    EXPECT_EQ(century_base, 2000); // a two-digit year stores the default base
}

TEST_F(Calendar, EveryFourthYearIsALeapYear) {
    struct {
        int year;
        int leap;
    } cases[] = {{1997, 0}, {2000, 1}, {2023, 0}, {2024, 1}, {2025, 0}, {2028, 1}, {2096, 1}, {2099, 0}};
    for (auto &c : cases) {
        // From 28 February to 1 March is one day, or two with a leap day between. The one century
        // year in the table, 2000, is a leap year under the Gregorian rule as well.
        EXPECT_EQ(day_number(1, 3, c.year) - day_number(28, 2, c.year), 1 + c.leap) << c.year;
        EXPECT_EQ(day_number(1, 1, c.year + 1) - day_number(1, 1, c.year), 365 + c.leap) << c.year;
    }
}

// date_rec keeps two digits of the year, so the way back needs day_year for the century. ASSERT
// ends the test at the first bad day instead of reporting thousands.
TEST_F(Calendar, DayToDateRoundTripsEveryDayFrom1997To2099) {
    int last = day_number(31, 12, 2099);
    for (int jd = 1; jd <= last; jd++) {
        date_rec d;
        int dom = day_to_date(jd, &d);
        ASSERT_EQ(dom, d.day);
        ASSERT_LT(d.year, 100);
        int full = day_year(jd);
        ASSERT_EQ(full % 100, d.year);
        ASSERT_EQ(day_number(d.day, d.month, full), jd) << jd;
    }
    // Backwards too, so that the year cache is left behind the day.
    for (int jd = last; jd >= 1; jd -= 97) {
        date_rec d;
        day_to_date(jd, &d);
        ASSERT_EQ(day_number(d.day, d.month, day_year(jd)), jd) << jd;
    }
}

// Days before 1 are not told apart: 0 and -40 both give 1 January 96, so a round trip can be
// relied on only from day 1. Day 1155 is 1096 + 31 + 28, the leap day of 2000.
TEST_F(Calendar, DayToDateOfKnownDays) {
    struct {
        int jd, d, m, y;
    } cases[] = {{1, 1, 1, 97},     {0, 1, 1, 96},    {-40, 1, 1, 96},  {1096, 1, 1, 0},
                 {9921, 29, 2, 24}, {9922, 1, 3, 24}, {1155, 29, 2, 0}, {9861, 31, 12, 23}};
    for (auto &c : cases) {
        date_rec d;
        day_to_date(c.jd, &d);
        EXPECT_EQ(d.day, c.d) << c.jd;
        EXPECT_EQ(d.month, c.m) << c.jd;
        EXPECT_EQ(d.year, c.y) << c.jd;
    }
}

TEST_F(Calendar, FourDigitYearsOutsideTheCenturyBase) {
    EXPECT_EQ(day_year(1), 1997);
    EXPECT_EQ(day_year(day_number(31, 12, 1999)), 1999);
    EXPECT_EQ(day_year(9862), 2024);
}

TEST_F(Calendar, DatePartsAndNewYearDistance) {
    int jd = day_number(4, 7, 2024);
    EXPECT_EQ(month_of_day(jd), 7);
    EXPECT_EQ(day_month_index(jd), 6);
    EXPECT_EQ(day_of_month(jd), 4);
    // The distance is to the nearer New Year and has no sign: 9 March is 67 days after one (31 +
    // 28 + 8), 1 November 61 days before the next (30 + 31). Dates too far from both give -1.
    struct {
        int d, m, y, expect;
    } cases[] = {{1, 1, 2025, 0},    {28, 2, 2025, 58}, {9, 3, 2025, 67}, {10, 3, 2025, -1},
                 {31, 10, 2025, -1}, {1, 11, 2025, 61}, {31, 12, 2025, 1}};
    for (auto &c : cases)
        EXPECT_EQ(days_from_new_year(day_number(c.d, c.m, c.y)), c.expect) << c.d << "/" << c.m;
    // Weeks of the month are runs of seven days from the 1st, whatever its weekday: (29 - 1) / 7 +
    // 1 = 5.
    struct {
        int dom, week;
    } weeks[] = {{1, 1}, {7, 1}, {8, 2}, {28, 4}, {29, 5}, {31, 5}};
    for (auto &w : weeks) EXPECT_EQ(week_of_month(day_number(w.dom, 1, 2025)), w.week);
}

TEST_F(Calendar, DateTextsFollowTheDayMonthOrder) {
    char buf[DATE_TEXT_SIZE];
    int jd = day_number(4, 7, 2024);
    date_mdy(jd, buf, '/');
    EXPECT_STREQ(buf, "7/4/24");
    date_md(jd, buf, '.');
    EXPECT_STREQ(buf, "7.4");
    // Day and month have no leading zero, but the year keeps two digits, so 2005 ends in 05.
    date_mdy(day_number(9, 3, 2005), buf, '/');
    EXPECT_STREQ(buf, "3/9/05");
    date_mdy(day_number(9, 3, 2000), buf, '-');
    EXPECT_STREQ(buf, "3-9-00");
    day_month_order = 1;
    date_mdy(jd, buf, '/');
    EXPECT_STREQ(buf, "4/7/24");
    date_md(jd, buf, '/');
    EXPECT_STREQ(buf, "4/7");
}

TEST_F(Calendar, DatesFromTexts) {
    EXPECT_EQ(parse_date_text("7/4/24"), day_number(4, 7, 2024));
    EXPECT_EQ(parse_date_text("12-31-2025"), day_number(31, 12, 2025));
    // This is the form of the __DATE__ macro, which pads a day below 10 with a space, hence the
    // two spaces in the September text. An unknown month, a text cut short and a null pointer give
    // 0.
    EXPECT_EQ(build_date_day("Dec 15 2024"), day_number(15, 12, 2024));
    EXPECT_EQ(build_date_day("Sep  5 2024"), day_number(5, 9, 2024));
    EXPECT_EQ(build_date_day("Jun 30 2024"), day_number(30, 6, 2024));
    EXPECT_EQ(build_date_day("Xyz 30 2024"), 0);
    EXPECT_EQ(build_date_day("Dec"), 0);
    EXPECT_EQ(build_date_day(nullptr), 0);
    EXPECT_GT(build_day_number(), 10000);
}

// ---- Weekdays and cycles -------------------------------------------------------

TEST_F(Calendar, WeekdaysInBothWeekOrders) {
    // Both orders count from 0, so 5 January 1997, a Sunday, is 0 with Sunday first and 6 with
    // Monday first.
    struct {
        int jd;
        int sunday_first, monday_first, workday;
    } cases[] = {
        {1, 3, 2, 1},  // Wednesday 1 January 1997
        {0, 2, 1, 1},  // Tuesday
        {-5, 2, 1, 1}, // negative days count as day 0
        {5, 0, 6, 0},  // Sunday
        {4, 6, 5, 0},  // Saturday
        {6, 1, 0, 1},  // Monday
    };
    for (auto &c : cases) {
        EXPECT_EQ(weekday(c.jd), c.sunday_first) << c.jd;
        // weekday leaves this global behind along with its result, so the call above has to come
        // first.
        EXPECT_EQ(is_workday, c.workday) << c.jd;
    }
    // Monday first only in calendar view, with SUNR, or NOWE on clinic pages.
    calendar_view = 1;
    for (auto &c : cases) EXPECT_EQ(weekday(c.jd), c.sunday_first) << c.jd;
    settings.monday_first = 1;
    for (auto &c : cases) {
        EXPECT_EQ(weekday(c.jd), c.monday_first) << c.jd;
        EXPECT_EQ(weekday_plain(c.jd), c.sunday_first) << c.jd;
    }
    settings.monday_first = 0;
    settings.clinic_no_weekends = 1;
    EXPECT_EQ(weekday(1), 3);
    clinic_page = 1;
    EXPECT_EQ(weekday(1), 2);
    calendar_view = 0;
    EXPECT_EQ(weekday(1), 3);
    calendar_view = 1;
    settings.monday_first = 1;
    // Names must not shift with the week order: day 1 is still Wednesday although its number is
    // now 2.
    EXPECT_STREQ(weekday_name(1), "Wed");
    EXPECT_STREQ(weekday_abbrev(5), "Su");
}

TEST_F(Calendar, CyclesCountFromMonday6January2014) {
    int ref = day_number(6, 1, 2014);
    EXPECT_EQ(weekday_plain(ref), 1);
    // A cycle has n + 1 parts, so n = 0 gives 0 throughout. Weeks are whole sevens from the
    // reference Monday: 35 days on is week 5, and with n = 2 that is 5 % 3 = 2.
    for (int n = 0; n < 30; n++) {
        EXPECT_EQ(day_in_cycle(ref, n), 0);
        EXPECT_EQ(day_in_cycle(ref + 1, n), 1 % (n + 1));
        EXPECT_EQ(week_in_cycle(ref + 7 * 5, n), 5 % (n + 1));
    }
    EXPECT_EQ(day_in_cycle(ref + 15, 6), 1);
    EXPECT_EQ(week_in_cycle(ref + 13, 1), 1);
    EXPECT_EQ(day_in_cycle(ref - 1, 6), -1); // truncating, as rule conditions expect
    EXPECT_EQ(day_in_cycle(ref + 3, -1), 0); // no division by zero
    EXPECT_EQ(week_in_cycle(ref + 3, -1), 0);
}

// ---- Schedule range ------------------------------------------------------------

TEST_F(Calendar, ScheduleRangePerKindOfSchedule) {
    // Except for the schedule moved back a year, each range starts 39 days before its year: 1
    // January 2024 is 9862 and the range starts at 9823, 1 July 2024 is 10044 and the range starts
    // at 10005, which is 365 * 27 + 150. An academic range ends 436 days after its first day.
    struct {
        const char *what;
        unsigned char acad, start_month, shift_years;
        int last;
        int year, first_jd, last_jd;
    } cases[] = {
        {"call", 0, 7, 0, 0, 2024, 9823, 9823 + 1165},
        {"call over two years", 0, 7, 0, 2025, 2024, 9823, 0},
        {"academic from July", 1, 7, 0, 0, 2024, 365 * 27 + 150, 365 * 27 + 150 + 436},
        {"academic from January", 1, 1, 0, 0, 2024, 365 * 27 - 32, 365 * 27 - 32 + 436},
        {"academic from April", 1, 4, 0, 0, 2024, 365 * 27 + 91 - 32, 365 * 27 + 91 - 32 + 436},
        {"academic from April, moved back", 1, 4, 1, 0, 2024, 365 * 27 + 91 - 32 - 365,
         365 * 27 + 91 - 32 - 365 + 436},
        {"academic from July, 2025", 1, 7, 0, 0, 2025, 365 * 28 + 150, 365 * 28 + 150 + 436},
    };
    for (auto &c : cases) {
        acad_sched = c.acad;
        acad_start_month = c.start_month;
        acad_shift_years = c.shift_years;
        first_year = c.last ? c.year : 0;
        last_year = c.last;
        year_count = c.last ? c.last - c.year + 1 : 0;
        year_range_year = 0;
        EXPECT_EQ(year_setup(c.year), 0);
        EXPECT_EQ(sched_first_jd, c.first_jd) << c.what;
        // A last_jd of 0 in the table marks the range that ends on 2 February after its last year,
        // here in 2026.
        int last = c.last_jd ? c.last_jd : day_number(2, 2, c.last + 1);
        EXPECT_EQ(sched_last_jd, last) << c.what;
        EXPECT_EQ(sched_year, c.year) << c.what;
        EXPECT_EQ(sched_year_copy, c.year);
        EXPECT_EQ(sched_last_jd_copy, sched_last_jd);
        EXPECT_EQ(century_base, 2000);
        // Day indices count from 1 on the first schedule day, offsets from 0.
        EXPECT_EQ(day_of_index(1), sched_first_jd);
        EXPECT_EQ(day_index(sched_first_jd + 9), 10);
        EXPECT_EQ(day_offset(sched_first_jd), 0);
    }
}

TEST_F(Calendar, ScheduleYearSetsTheRangeOfTheCurrentYear) {
    acad_sched = 1;
    year_setup(2024);
    EXPECT_EQ(year_first_jd, day_number(1, 7, 2024));
    EXPECT_EQ(year_last_jd, day_number(30, 6, 2025));
    acad_sched = 0;
    year_setup(2026);
    EXPECT_EQ(year_first_jd, day_number(1, 1, 2026));
    EXPECT_EQ(year_last_jd, day_number(31, 12, 2026));
    EXPECT_EQ(year_range_year, 2026);
}

TEST_F(Calendar, ThisYearFromTheClock) {
    fake_clock_at(2026, 10, 2, 12);
    // The same argument is passed throughout this test, so the differences come from the clock and
    // the academic settings alone.
    year_setup(30999);
    EXPECT_EQ(sched_year, 2026);
    EXPECT_EQ(first_year, 2026);
    EXPECT_EQ(last_year, 2027); // from October on a call schedule reaches into next year
    EXPECT_EQ(year_count, 2);
    EXPECT_EQ(sched_last_jd, day_number(2, 2, 2028));

    fake_clock_at(2026, 9, 30, 12);
    year_setup(30999);
    EXPECT_EQ(last_year, 2026);
    EXPECT_EQ(year_count, 1);

    acad_sched = 1;
    fake_clock_at(2026, 2, 15, 12);
    year_setup(30999);
    EXPECT_EQ(sched_year, 2026);
    // In February 2026 the year begun in July 2025 is still running, so sched_year steps back to
    // 2025.
    acad_year_running = 1; // "current year ending in June"
    year_setup(30999);
    EXPECT_EQ(sched_year, 2025);
    EXPECT_EQ(year_first_jd, day_number(1, 7, 2025));
}

// year_setup stores the century of its year as the base, and day_number then reads year 5 as 2105.
TEST_F(Calendar, CenturyBaseFollowsTheScheduleYear) {
    year_setup(2105);
    EXPECT_EQ(century_base, 2100);
    EXPECT_EQ(day_number(1, 1, 5), day_number(1, 1, 2105));
}

TEST_F(Calendar, TodayFromTheLocalClock) {
    fake.bias_minutes = 300;
    fake.rule = DST_US;
    fake_clock_at(2026, 12, 17, 3); // 22:00 on the 16th in New York
    EXPECT_EQ(today_day_number(), day_number(16, 12, 2026));
    EXPECT_EQ(today_year, 2026);
    EXPECT_EQ(today_month, 12);
    EXPECT_EQ(today_mday, 16);
    // A base left by a schedule of the next century must neither move today nor be changed by
    // asking for it.
    century_base = 2100;
    EXPECT_EQ(today_day_number(), day_number(16, 12, 2026)); // always this century
    EXPECT_EQ(century_base, 2100);
}

// The fake zone stays at UTC, so the roll can only come from the zone letters together with the
// environment variable. Ten hours east, a day begins at 14:00 UTC, and with daylight saving at
// 13:00.
TEST_F(Calendar, HostedAustralianEastRollsTodayAtLocalMidnight) {
    setenv("CAMEYO_VIRTUALAPP", "1", 1);
    zone("AUSE");
    struct {
        int month, hour, minute, roll;
    } cases[] = {
        {6, 13, 59, 0},
        {6, 14, 0, 1}, // standard time: midnight is 14:00 UTC
        {1, 12, 59, 0},
        {1, 13, 0, 1}, // daylight saving: 13:00 UTC
    };
    for (auto &c : cases) {
        fake_clock_at(2025, c.month, 10, c.hour, c.minute);
        EXPECT_EQ(today_day_number(), day_number(10, c.month, 2025) + c.roll) << c.month << " " << c.hour;
    }
    // 20:00 UTC is already 6:00 on the 11th in that zone, yet without the variable the computer's
    // own date stands.
    unsetenv("CAMEYO_VIRTUALAPP");
    fake_clock_at(2025, 6, 10, 20);
    EXPECT_EQ(today_day_number(), day_number(10, 6, 2025));
}

// ---- Time zones ----------------------------------------------------------------

TEST_F(Calendar, ZoneLetters) {
    // Case matters for some letters, A and a or H and h being different entries, but not for E or
    // AUSE. For E, P, A, H, G and AUSE the value is the standard hours west less 5: P is 8 - 5 = 3
    // and AUSE is -10 - 5 = -15. An empty or unknown text gives -1.
    struct {
        const char *letters;
        int value, no_dst;
    } cases[] = {
        {"", -1, 0},      {"E", 0, 0},      {"EST", 0, 0}, {"C", 1, 0},  {"M", 2, 0},
        {"P", 3, 0},      {"AK", 4, 0},     {"K", 4, 0},   {"A", 2, 1},  {"Ak", 2, 1},
        {"AUSE", -15, 1}, {"ause", -15, 1}, {"H", 5, 1},   {"G", -5, 1}, {"a", 5, 0},
        {"g", 6, 0},      {"h", -1, 0},     {"X", -1, 0},  {"e", 0, 0},
    };
    for (auto &c : cases) {
        zone(c.letters);
        EXPECT_EQ(zone_code(), c.value) << c.letters;
        // zone_code sets this global as well, so it is read after the call.
        EXPECT_EQ(zone_no_dst, c.no_dst) << c.letters;
    }
}

TEST_F(Calendar, HoursWestOfUtc) {
    // Daylight saving is taken off the hours, so E gives 5 in January and 4 in July. With letters
    // the computer's offset and rule are ignored, and AUSE, marked no_dst in the table above,
    // stays at -10 in January. Without letters the bias counts: -600 in the southern summer gives
    // -10 - 1 = -11.
    struct {
        const char *letters;
        int bias;
        fake_dst_rule rule;
        int month;
        int west;
    } cases[] = {
        {"E", 300, DST_US, 1, 5},          {"E", 300, DST_US, 7, 4},
        {"P", 480, DST_US, 1, 8},          {"P", 480, DST_US, 8, 7},
        {"E", 0, DST_NONE, 7, 4}, // the zone's own rule, whatever the computer
        {"A", 420, DST_NONE, 7, 7},        {"H", 600, DST_NONE, 7, 10},
        {"G", 0, DST_NONE, 7, 0},          {"AUSE", -600, DST_SOUTH, 1, -10},
        {"AUSE", -600, DST_SOUTH, 7, -10}, {"", 300, DST_US, 1, 5},
        {"", 300, DST_US, 7, 4},           {"", -60, DST_NONE, 1, -1},
        {"", -540, DST_NONE, 7, -9},       {"", -600, DST_SOUTH, 1, -11},
        {"", -600, DST_SOUTH, 7, -10},     {"", -780, DST_NONE, 7, -13}, // 13 hours east stays as it is
        {"", -840, DST_NONE, 7, 10},                                     // 14 hours east wraps to 10 west
    };
    for (auto &c : cases) {
        zone(c.letters);
        fake.bias_minutes = c.bias;
        fake.rule = c.rule;
        fake_clock_at(2025, c.month, 15, 12);
        EXPECT_EQ(zone_hours_west(), c.west) << "'" << c.letters << "' " << c.bias << " month " << c.month;
    }
}

TEST_F(Calendar, DefaultAcademicStartMonth) {
    fake.bias_minutes = -540;
    fake_clock_at(2025, 3, 1, 12);
    EXPECT_EQ(default_acad_start_month(), 4);
    fake.bias_minutes = 300;
    fake.rule = DST_US;
    EXPECT_EQ(default_acad_start_month(), 7);
}

TEST_F(Calendar, UsDaylightRuleAroundTheSwitches) {
    // In 2025 the second Sunday of March is the 9th and the first Sunday of November the 2nd. The
    // fake zone has no rule here, so a 1 cannot come from the computer's flag.
    struct {
        int month, day, dst;
    } cases[] = {{2, 28, 0},  {3, 8, 0},  {3, 9, 1},  {3, 31, 1}, {4, 1, 1},
                 {10, 31, 1}, {11, 1, 1}, {11, 2, 0}, {12, 1, 0}};
    for (auto &c : cases) {
        fake_clock_at(2025, c.month, c.day, 12);
        EXPECT_EQ(us_dst_rule(), c.dst) << c.month << "/" << c.day;
    }
}

TEST_F(Calendar, DaylightInEffectUsesTheUsRuleInMarchAndNovember) {
    zone("E");
    // A computer clock on UTC: its own flag says no, the zone's rule decides.
    fake.bias_minutes = 0;
    fake_clock_at(2025, 3, 10, 12);
    EXPECT_EQ(dst_in_effect(), 1);
    // The mismatch is between the computer's flag, 0 throughout under DST_NONE, and the answer for
    // the zone. On 7 March both are 0 and agree.
    EXPECT_EQ(dst_mismatch(), 1);
    fake_clock_at(2025, 3, 7, 12);
    EXPECT_EQ(dst_in_effect(), 0);
    EXPECT_EQ(dst_mismatch(), 0);
    fake_clock_at(2025, 6, 7, 12);
    EXPECT_EQ(dst_in_effect(), 1); // April to October with zone letters
    zone("A");
    EXPECT_EQ(dst_in_effect(), 0); // Arizona keeps none
}

TEST_F(Calendar, AustralianEastDaylight) {
    // Neither zone letters nor a fake rule are set, so the answer rests on the date alone. The
    // first Sunday of April 2025 is the 6th, and the flag is already 0 on it.
    struct {
        int month, day, dst;
    } cases[] = {{1, 10, 1}, {4, 5, 1}, {4, 6, 0}, {7, 1, 0}, {10, 5, 0}, {10, 6, 1}, {12, 31, 1}};
    for (auto &c : cases) {
        fake_clock_at(2025, c.month, c.day, 12); // resets the cached flag
        EXPECT_EQ(ause_dst(), c.dst) << c.month << "/" << c.day;
    }
}

TEST_F(Calendar, DaylightHemisphere) {
    // 1 stands for daylight saving in the northern summer, 2 for the southern one and 0 for none.
    // Letters win over the computer: E gives 1 under DST_NONE, and A gives 0 under the US rule.
    struct {
        const char *letters;
        int bias;
        fake_dst_rule rule;
        int kind;
    } cases[] = {{"", 300, DST_US, 1},  {"", -600, DST_SOUTH, 2}, {"", -540, DST_NONE, 0},
                 {"E", 0, DST_NONE, 1}, {"A", 420, DST_US, 0},    {"AUSE", -600, DST_SOUTH, 0}};
    for (auto &c : cases) {
        zone(c.letters);
        fake.bias_minutes = c.bias;
        fake.rule = c.rule;
        fake_clock_install();
        EXPECT_EQ(dst_hemisphere(), c.kind) << "'" << c.letters << "' " << c.bias;
    }
}

TEST_F(Calendar, DaylightSwitchDays) {
    int start, end;
    fake.bias_minutes = 300;
    fake.rule = DST_US;
    fake_clock_at(2025, 1, 15, 17); // noon in New York
    // The result counts the switches found. start is the day into daylight saving and end the day
    // out of it, so in the south start falls after end within the same year.
    EXPECT_EQ(dst_switch_days(2025, &start, &end), 2);
    EXPECT_EQ(start, day_number(9, 3, 2025));
    EXPECT_EQ(end, day_number(2, 11, 2025));

    fake.bias_minutes = -600;
    fake.rule = DST_SOUTH;
    fake_clock_at(2025, 1, 15, 2); // noon in Sydney
    EXPECT_EQ(dst_switch_days(2025, &start, &end), 2);
    EXPECT_EQ(start, day_number(5, 10, 2025)); // into daylight saving, late in the year
    EXPECT_EQ(end, day_number(6, 4, 2025));

    fake.rule = DST_NONE;
    EXPECT_EQ(dst_switch_days(2025, &start, &end), 0);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);

    fake.fail = 1;
    // Values other than 0 show that both days are cleared even when the local time cannot be had.
    start = end = 7;
    EXPECT_EQ(dst_switch_days(2025, &start, &end), 0);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(Calendar, DayMonthOrderFromTheZone) {
    // The offset alone does not settle the order: two zones here lie ten hours east and differ
    // only by name, one giving 1 and the other 0.
    struct {
        const char *letters;
        int bias;
        const char *name;
        int order;
    } cases[] = {
        {"E", 300, "Eastern Standard Time", 0},      {"G", 0, "GMT Standard Time", 1},
        {"", -60, "W. Europe Standard Time", 1},     {"", -600, "AUS Eastern Standard Time", 1},
        {"", -600, "West Pacific Standard Time", 0}, {"", 660, "UTC-11", 1},
        {"", 600, "Hawaiian Standard Time", 0},
    };
    for (auto &c : cases) {
        zone(c.letters);
        fake.bias_minutes = c.bias;
        fake.name = c.name;
        fake_clock_at(2025, 1, 15, 12);
        set_day_month_order();
        EXPECT_EQ(day_month_order, c.order) << c.name;
    }
}

TEST_F(Calendar, ClockTexts) {
    fake.bias_minutes = 300;
    fake_clock_at(2024, 12, 5, 14, 5, 7); // 9:05:07 in New York
    char buf[64] = "saved ";
    // time_stamp_text adds to what the buffer holds, while date_stamp starts it anew and pads
    // neither the day nor the hour.
    time_stamp_text(buf, sizeof buf);
    EXPECT_STREQ(buf, "saved Dec  5 09:05:07 2024");
    date_stamp(buf, sizeof buf);
    EXPECT_STREQ(buf, "Dec 5 9:05 2024");
    // Eight bytes hold abc, four more characters and the end mark, so the added text is cut after
    // the month and a space.
    char tiny[8] = "abc";
    time_stamp_text(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "abcDec ");
}

} // namespace
