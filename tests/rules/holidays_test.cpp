// Requests and holidays: the request-table routines, the holiday queries
// and the building of the holiday table from the built-in and web lists.
#include <gtest/gtest.h>

#include <string>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/requests.h"
#include "model/text.h"
#include "rule_fixture.h"

namespace {

void clear_holidays() {
    for (int i = 0; i < MAX_REQUESTS; i++) free_table_slot(&holiday_tab, i);
}

void put_holiday(int slot, int jd, int days, int kind, const char *name = "h") {
    holiday_tab.begin[slot] = jd;
    holiday_tab.length[slot] = days;
    holiday_tab.kind[slot] = (uint8_t)kind;
    str_set(name, &holiday_tab.note[slot]);
}

// The name of the holiday covering a date, "" for none.
std::string holiday_on(int d, int m, int y) {
    int slot = table_slot_at(&holiday_tab, day_number(d, m, y));
    return slot && holiday_tab.note[slot - 1] ? holiday_tab.note[slot - 1] : "";
}

int holidays_named(const char *name) {
    int n = 0;
    for (int i = 0; i < MAX_REQUESTS; i++) n += holiday_tab.begin[i] && str_equal(holiday_tab.note[i], name);
    return n;
}

struct web_fx {
    ~web_fx() {
        clear_web_holidays();
        holiday_old_tab = nullptr;
        holidays_new_schedule = 0;
    }
};

// ---- The built-in list by year ----

TEST(BuiltinHolidays, EachAcademicYearGetsItsElevenDates) {
    struct {
        int year;
        int d, m, y;
        const char *name;
    } cases[] = {
        {2023, 4, 7, 2023, "July 4th"},
        {2023, 19, 6, 2024, "Juneteenth"},
        {2023, 23, 11, 2023, "Thxgiving"},
        {2023, 1, 1, 2024, "New year"},
        {2022, 26, 12, 2022, "Christmas"},
        {2027, 21, 2, 2028, "Pres. day"},
        {2025, 1, 9, 2025, "Labor day"},
        {2025, 13, 10, 2025, "IP day"},
        {2025, 2, 9, 2024, ""},
        {2023, 4, 9, 2023, "Labor day"},
        {2024, 4, 9, 2023, ""},
    };
    for (auto &k : cases) {
        clear_holidays(); // a table of another year keeps what lies outside the new range
        fx::block_schedule(k.year);
        EXPECT_EQ(holiday_on(k.d, k.m, k.y), k.name) << k.year << " " << k.d << "/" << k.m << "/" << k.y;
    }
    // The list does not advance by itself.
    clear_holidays();
    fx::block_schedule(2031);
    EXPECT_EQ(count_used_slots(&holiday_tab), 0);
}

TEST(BuiltinHolidays, CallScheduleYearTakesTheDatesOfItsRange) {
    clear_holidays();
    fx::call_schedule(2025);
    EXPECT_EQ(holiday_on(1, 1, 2025), "New year");
    EXPECT_EQ(holiday_on(25, 12, 2025), "Christmas");
    EXPECT_EQ(holiday_on(25, 12, 2024), ""); // before the year's fill range
    EXPECT_EQ(holidays_named("July 4th"), 1);
    // Every holiday of the table begins inside the fill range.
    for (int i = 0; i < count_used_slots(&holiday_tab); i++) {
        EXPECT_GE(holiday_tab.begin[i], day_number(1, 1, 2025) - 2);
        EXPECT_LE(holiday_tab.begin[i], day_number(1, 1, 2025) + 380);
    }
}

TEST(BuiltinHolidays, RebuildKeepsHolidaysOutsideTheRangeAndAddsNoneOnCoveredDays) {
    fx::block_schedule(2025);
    clear_holidays();
    put_holiday(0, day_number(10, 6, 2025), 30, HK_NO_TALLY, "Summer break"); // covers 4 July
    put_holiday(1, day_number(2, 2, 2025), 1, HK_HOLIDAY, "Old one");
    init_holidays(0, 2025);
    EXPECT_EQ(holiday_on(4, 7, 2025), "Summer break");
    EXPECT_EQ(holiday_on(4, 7, 2026), "July 4th"); // the next one lies in the range too
    EXPECT_EQ(holidays_named("July 4th"), 1);
    EXPECT_EQ(holidays_named("Old one"), 1);
    EXPECT_EQ(holidays_named("Labor day"), 1);
    // Clearing only (year code 0) empties the table.
    init_holidays(0, 0);
    EXPECT_EQ(count_used_slots(&holiday_tab), 0);
}

// ---- Queries ----

TEST(HolidayQueries, OverlappingAndMultiDayHolidays) {
    fx::call_schedule(2025);
    clear_holidays();
    int dec24 = day_number(24, 12, 2025);
    put_holiday(0, dec24, 3, HK_HOLIDAY, "Break");
    put_holiday(1, dec24 + 1, 1, HK_AS_WEEKEND, "Christmas");
    put_holiday(3, dec24 + 7, 1, HK_NO_TALLY, "After a gap"); // slot 2 is free
    EXPECT_EQ(holiday_at_day(day_index(dec24 + 1)), 1);       // first in slot order
    EXPECT_EQ(holiday_at_day(day_index(dec24 + 3)), 0);
    EXPECT_EQ(holiday_at_day(day_index(dec24 + 7)), 4);   // every slot is scanned
    EXPECT_EQ(table_slot_at(&holiday_tab, dec24 + 7), 0); // table scans stop at the first free one
    // Kinds: 0 tallies (the slot), 2 as a weekend (minus the slot), 1 not.
    EXPECT_EQ(holiday_kind_at(day_index(dec24)), 1);
    holiday_tab.kind[0] = HK_AS_WEEKEND;
    EXPECT_EQ(holiday_kind_at(day_index(dec24)), -1);
    EXPECT_EQ(holiday_kind_at(day_index(dec24 + 7)), 0);
    EXPECT_EQ(holiday_no_tally, 1);
    EXPECT_EQ(holiday_kind_at(day_index(dec24 + 4)), 0);
    EXPECT_EQ(holiday_no_tally, 0);
    // Days of holidays that begin inside a period.
    struct {
        int a, b, days;
    } periods[] = {{dec24, dec24 + 10, 3 + 1 + 1},
                   {dec24 - 5, dec24 + 1, 2 + 1},
                   {dec24 - 5, dec24, 1},
                   {dec24 + 1, dec24 + 6, 1},
                   {dec24 + 8, dec24 + 9, 0}};
    for (auto &p : periods)
        EXPECT_EQ(count_holiday_days(p.a, p.b), p.days) << p.a - dec24 << ".." << p.b - dec24;
    // An installed day map answers instead of the table.
    static uint8_t map[DAY_ARRAY_LEN];
    build_holiday_map(map);
    EXPECT_EQ(map[day_index(dec24 + 2)], 1);
    EXPECT_EQ(map[day_index(dec24 + 7)], 4);
    free_table_slot(&holiday_tab, 0);
    holiday_map = map;
    EXPECT_EQ(holiday_at_day(day_index(dec24)), 1);
    holiday_map = nullptr;
    EXPECT_EQ(holiday_at_day(day_index(dec24)), 0);
}

// ---- The 80 slots ----

TEST(RequestTables, EightySlotsAndNoMore) {
    fx::call_set c = fx::small_call();
    request_block_rec *t = &c.ann->req;
    for (int i = 0; i < MAX_REQUESTS; i++) ASSERT_EQ(add_table_slot(t, sched_first_jd + 100 - i, 1), i);
    EXPECT_EQ(add_table_slot(t, sched_first_jd, 1), -1);
    EXPECT_EQ(t->selected, MAX_REQUESTS - 1);
    sort_requests(t);
    EXPECT_EQ(t->begin[0], sched_first_jd + 21);
    EXPECT_EQ(t->begin[79], sched_first_jd + 100);
    EXPECT_EQ(t->selected, 0); // follows its request
    EXPECT_EQ(request_at_day(c.ann, sched_first_jd + 50), 30);
    // A full holiday table takes no more from a rebuild.
    clear_holidays();
    for (int i = 0; i < MAX_REQUESTS - 2; i++) put_holiday(i, day_number(1, 3, 2023) + i, 1, HK_HOLIDAY);
    init_holidays(0, 2025);
    EXPECT_EQ(count_used_slots(&holiday_tab), MAX_REQUESTS);
    clear_past_requests(t, 0);
    EXPECT_EQ(count_used_slots(t), 0);
    clear_holidays(); // a new schedule keeps the holiday table: the next test gets it empty
}

TEST(RequestTables, RequestAtDayStopsAtTheFirstFreeSlot) {
    fx::call_set c = fx::small_call();
    request_block_rec *t = &c.bo->req;
    int jd = sched_first_jd + 40;
    t->begin[0] = jd;
    t->length[0] = 5;
    t->begin[2] = jd + 20;
    t->length[2] = 1;
    EXPECT_EQ(request_at_day(c.bo, jd + 4), 1);
    EXPECT_EQ(request_at_day(c.bo, jd + 5), 0);
    EXPECT_EQ(request_at_day(c.bo, jd + 20), 0);
    EXPECT_EQ(request_at_day(nullptr, jd), 0);
    t->selected = 2;
    pack_requests(t);
    EXPECT_EQ(t->begin[1], jd + 20);
    EXPECT_EQ(t->selected, 1);
    EXPECT_EQ(request_at_day(c.bo, jd + 20), 2);
    // Counts per day index, with the notes.
    str_set("conference", &t->note[0]);
    uint8_t counts[DAY_ARRAY_LEN] = {};
    const char *notes[DAY_ARRAY_LEN] = {};
    count_requests_by_day(c.bo, counts, notes, 1, DAY_LAST_INDEX, 1);
    EXPECT_EQ(counts[day_index(jd)], 1);
    EXPECT_EQ(counts[day_index(jd + 4)], 1);
    EXPECT_EQ(counts[day_index(jd + 5)], 0);
    EXPECT_STREQ(notes[day_index(jd + 2)], "conference");
    EXPECT_EQ(notes[day_index(jd + 20)], nullptr);
    clear_past_requests(t, 0);
}

TEST(RequestTables, FormatRequestGivesDatesAndNote) {
    fx::call_set c = fx::small_call();
    request_block_rec *t = &c.cy->req;
    int jan2 = day_number(2, 1, 2025);
    add_table_slot(t, jan2, 0);
    t->length[0] = 3;
    str_set("Ski trip", &t->note[0]);
    add_table_slot(t, jan2, 0);
    add_table_slot(t, jan2, 0);
    str_set("Board review, then the lecture. Then the drive home; bring the slides, notes.", &t->note[2]);
    char out[300];
    format_request(t, 0, out, sizeof out, 0);
    EXPECT_STREQ(out, "1/2 to 1/4, Ski trip");
    format_request(t, 1, out, sizeof out, 1);
    EXPECT_STREQ(out, "Thu, 1/2");
    format_request(t, 1, out, sizeof out, 0);
    EXPECT_STREQ(out, "");
    format_request(t, 2, out, sizeof out, 0);
    EXPECT_STREQ(out, "Board review,\nthen the lecture.\nThen the drive home;\nbring the slides,\nnotes.");
    clear_past_requests(t, 0);
}

// ---- The web list ----

TEST(WebHolidays, ParsedAtMostFiftyTwoWithExtraFieldsIgnored) {
    web_fx w;
    std::string text;
    for (int i = 0; i < 60; i++) text += std::to_string(10000 + i) + "\tDay " + std::to_string(i) + "\tx\r\n";
    EXPECT_EQ(parse_holiday_list(text.c_str()), WEB_HOLIDAYS);
    EXPECT_EQ(web_holidays[0].jd, 10000);
    EXPECT_STREQ(web_holidays[51].name, "Day 51");
    EXPECT_EQ(web_holidays[52].jd, 0);
    EXPECT_EQ(parse_holiday_list("no tab here\n\t\n"), 0);
}

TEST(WebHolidays, RebuildBringsBackOnlyKnownHolidaysWithTheirKinds) {
    web_fx w;
    fx::call_schedule(2025);
    clear_holidays();
    // Last year's table: IP day did not count toward tallies; Veterans day
    // was deleted by the user.
    put_holiday(0, day_number(14, 10, 2024), 1, HK_NO_TALLY, "IP day");
    put_holiday(1, day_number(28, 11, 2024), 1, HK_HOLIDAY, "Thxgiving");
    char list[400];
    snprintf(list, sizeof list,
             "%d\tIP day\n%d\tThxgiving\n%d\tIP day\n%d\tVeterans day\n%d\tThxgiving\n%d\tNew\n",
             day_number(14, 10, 2024), day_number(28, 11, 2024), day_number(13, 10, 2025),
             day_number(11, 11, 2025), day_number(27, 11, 2025), day_number(3, 1, 2027));
    parse_holiday_list(list);
    init_holidays(0, 2025);
    EXPECT_EQ(holiday_on(13, 10, 2025), "IP day");
    EXPECT_EQ(holiday_tab.kind[table_slot_at(&holiday_tab, day_number(13, 10, 2025)) - 1], HK_NO_TALLY);
    EXPECT_EQ(holiday_on(27, 11, 2025), "Thxgiving");
    EXPECT_EQ(holiday_on(11, 11, 2025), ""); // not brought back
    // An explicit re-initialisation of the whole schedule takes them all.
    init_holidays(0, -1);
    EXPECT_EQ(holiday_on(11, 11, 2025), "Veterans day");
    EXPECT_EQ(holiday_tab.kind[table_slot_at(&holiday_tab, day_number(13, 10, 2025)) - 1], HK_HOLIDAY);
    clear_holidays();
}

} // namespace
