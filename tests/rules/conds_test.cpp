// Rule conditions: what each condition kind passes on a day.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/requests.h"
#include "model/rule_conds.h"
#include "model/term.h"
#include "rule_fixture.h"

namespace {

// Common start of the call tests: a small call schedule shown from its first day. Expected results
// spell the people who pass by their initials, A for Ann to D for Di.
struct call_fx {
    fx::call_set c = fx::small_call();
    int wed; // Wednesday 8 January 2025
    call_fx() {
        rx::show_from_start(c.calls);
        wed = day_number(8, 1, 2025);
    }
    // Takes a day number and turns it into the index that the line's day array uses.
    void on(service_rec *line, staff_rec *s, int jd) { fx::set_day(line, day_index(jd), s->id); }
};

// ---- Call / Shift ----

struct call_case {
    const char *name;
    int put_offset; // Ann is put on "Med call" this many days after Wednesday
    // The tested days start offset days from the asked day and run on for span more. With an
    // anchor, offset counts that weekday instead of days.
    int offset, span, anchor;
    int flag_bits; // added to the line's value
    const char *passes;
};

class CallShiftTest : public ::testing::TestWithParam<call_case> {};

TEST_P(CallShiftTest, TestsTheLinesOnTheShiftedDays) {
    call_fx f;
    const call_case &k = GetParam();
    fx::set_day(f.c.med_call, 1, 0);
    // The flag is joined to the staff id in the same value. With 0x1000 set the entry no longer
    // counts as Ann's call, and nobody passes.
    fx::set_day(f.c.med_call, day_index(f.wed + k.put_offset), f.c.ann->id | k.flag_bits);
    fx::set_day(f.c.surg_call, day_index(f.wed), f.c.bo->id); // another line: never chosen
    rule_rec *r = rx::rule("calls", RT_REPORT);
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, k.offset, k.span, 0, k.anchor);
    // The two ways of running a rule must agree, so both are held to the same answer.
    EXPECT_EQ(rx::passing_all(f.wed, r->id), k.passes) << k.name;
    EXPECT_EQ(rx::passing_each(f.wed, r->id), k.passes) << k.name;
}

// From Wednesday the 8th, offset 1 and span 2 cover the 9th to the 11th: a call 3 days on passes,
// one 4 days on does not. With anchor 2, offset 1 is Monday the 13th (5 days on), offset 2 the
// 20th (12 on) and offset -1 the 6th (2 back). Anchor 3 gives Tuesday the 14th, 6 days on.
INSTANTIATE_TEST_SUITE_P(Conditions, CallShiftTest,
                         ::testing::Values(call_case{"same day", 0, 0, 0, 0, 0, "A"},
                                           call_case{"next day wanted", 0, 1, 0, 0, 0, ""},
                                           call_case{"next day", 1, 1, 0, 0, 0, "A"},
                                           call_case{"day before", -1, -1, 0, 0, 0, "A"},
                                           call_case{"within the span", 3, 1, 2, 0, 0, "A"},
                                           call_case{"past the span", 4, 1, 2, 0, 0, ""},
                                           call_case{"flag bit", 0, 0, 0, 0, 0x1000, ""},
                                           // Anchor 2 is Monday (Sunday first): offset 1 the next Monday
                                           // on or after Wednesday, -1 the last one on or before it.
                                           call_case{"next Monday", 5, 1, 0, 2, 0, "A"},
                                           call_case{"last Monday", -2, -1, 0, 2, 0, "A"},
                                           call_case{"Monday a week on", 12, 2, 0, 2, 0, "A"},
                                           call_case{"next Tuesday", 6, 1, 0, 3, 0, "A"}));

TEST(Conditions, CallShiftOutsideTheDayRangeCountsNobody) {
    call_fx f;
    rule_rec *r = rx::rule("calls", RT_REPORT);
    // Offset -1 from day index 1 leads to index 0, which lies before the first day, so the
    // condition finds no call there.
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, -1);
    EXPECT_EQ(rx::passing_all(day_of_index(1), r->id), ""); // day index 0
}

TEST(Conditions, StaffByRuleSharedByLinesIgnoresTheCallingLine) {
    call_fx f;
    f.on(f.c.med_night, f.c.bo, f.wed);
    rule_rec *r = rx::rule("on call", RT_STAFFBY);
    // An empty list with listed 0 leaves nothing out, so a call on whichever line counts.
    rx::cond(r, CK_CALL, {}, 0); // every line
    EXPECT_EQ(rx::passing_all(f.wed, r->id), "B");
    // Naming the calling line takes its own entries out of the count. Bo's only call here is on
    // that line, so he no longer passes.
    staffby_line = f.c.med_night->id;
    EXPECT_EQ(rx::passing_all(f.wed, r->id), "");
    // The calling line is global state and would change later rule runs.
    staffby_line = 0;
}

// ---- Who ----

TEST(Conditions, StaffAndStaffTypesChooseListedOrLeftOutIds) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    // With listed 1 the named ids pass, with 0 the others do. An empty list left out therefore
    // passes everyone, and an unknown id that is listed passes nobody. Cy and Di are the two of
    // type pgy2.
    struct {
        int kind;
        std::initializer_list<int> ids;
        int listed;
        const char *passes;
    } cases[] = {
        {CK_STAFF, {b.ann->id, b.cy->id}, 1, "AC"},
        {CK_STAFF, {b.ann->id}, 0, "BCD"},
        {CK_STAFF, {}, 0, "ABCD"},
        {CK_STAFF, {999}, 1, ""},
        {CK_SKILL, {b.pgy2->id}, 1, "CD"},
        {CK_SKILL, {b.pgy2->id}, 0, "AB"},
    };
    for (auto &k : cases) {
        rule_rec *r = rx::rule("who", RT_REPORT);
        rx::cond(r, k.kind, k.ids, k.listed);
        EXPECT_EQ(rx::passing_all(sched_first_jd, r->id), k.passes) << k.kind << " listed " << k.listed;
    }
}

// ---- Rotations and clinics ----

TEST(Conditions, RotationLooksAtTheDayAndTheCrossCoverLayer) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    // Bo passes both rules below because an id without a service is not held against him.
    fx::set_day(b.bo, 1, 999);          // no service: kept
    fx::set_day(b.di, 1, b.clinic->id); // not chosen, but covers ICU
    // The cross-cover layer is a separate day array that has to be made first. Di passes the ICU
    // rule through it although the main layer has the clinic.
    b.di->xc_days = new_day_array(b.di->id);
    b.di->xc_days->v[1] = (int16_t)b.icu->id;
    rule_rec *icu = rx::rule("icu", RT_REPORT);
    rx::cond(icu, CK_ROTATION, {b.icu->id});
    EXPECT_EQ(rx::passing_all(sched_first_jd, icu->id), "ABD");
    rule_rec *wards = rx::rule("wards", RT_REPORT);
    rx::cond(wards, CK_ROTATION, {b.wards->id});
    EXPECT_EQ(rx::passing_all(sched_first_jd, wards->id), "BC");
    EXPECT_EQ(rx::passing_all(sched_first_jd + 1, wards->id), ""); // empty days fail
}

TEST(Conditions, RotationPrereqCountsDaysOnTheServicesBefore) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    // Days 31 to 40 come right before the tested day 41.
    for (int d = 31; d <= 40; d++) fx::set_day(b.ann, d, b.icu->id); // ten ICU days
    for (int k : {10, -10, 11}) {
        rule_rec *r = rx::rule("prereq", RT_REPORT);
        // With CK_PREREQ the offset argument carries the number of days required. Ten days meet
        // both 10 and -10, so the sign makes no difference here, while 11 is one day short.
        rx::cond(r, CK_ROTATION, {b.icu->id}, 1, k, 0, CK_PREREQ);
        EXPECT_EQ(rx::passing_all(day_of_index(41), r->id), k == 11 ? "" : "A") << k;
    }
}

TEST(Conditions, ClinicsLookAtTheirSession) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    service_rec *derm = fx::clinic("Derm");
    b.bo->clinic_pm = new_day_array(b.bo->id);
    b.bo->clinic_pm->v[5] = (int16_t)derm->id;
    // Bo has the clinic in the afternoon array alone, so the same condition must fail for the
    // other two sessions.
    for (int session : {CK_CLINIC_AM, CK_CLINIC_PM, CK_CLINIC_EVE}) {
        rule_rec *r = rx::rule("derm", RT_REPORT);
        rx::cond(r, CK_CLINIC, {derm->id}, 1, 0, 0, session);
        EXPECT_EQ(rx::passing_all(day_of_index(5), r->id), session == CK_CLINIC_PM ? "B" : "") << session;
    }
}

// ---- Requests and away days ----

TEST(Conditions, SpecRequestMatchesTheKindCoveringTheShiftedDay) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    int jd = sched_first_jd + 20;
    // Three days from jd cover jd to jd + 2, so day 3 is the first one outside.
    b.cy->req.begin[0] = jd;
    b.cy->req.length[0] = 3;
    b.cy->req.kind[0] = 1; // "Pink"
    // Choices count from 1 and stored kinds from 0, so choice 2 matches kind 1. With offset 1 the
    // day before the request passes, because the tested day is then jd itself.
    struct {
        int choice, offset, day;
        const char *passes;
    } cases[] = {{2, 0, 0, "C"}, {2, 0, 2, "C"},  {2, 0, 3, ""},
                 {1, 0, 0, ""},  {2, 1, -1, "C"}, {2, 0, -1, ""}};
    for (auto &k : cases) {
        rule_rec *r = rx::rule("req", RT_REPORT);
        rx::cond(r, CK_REQUEST, {k.choice}, 1, k.offset);
        EXPECT_EQ(rx::passing_all(jd + k.day, r->id), k.passes)
            << k.choice << " " << k.offset << " " << k.day;
    }
}

TEST(Conditions, OffAssignmentFindsAwayServicesAndUnavailableDays) {
    call_fx f;
    service_rec *vac = fx::service("Vac");
    int i = day_index(f.wed);
    // A day value of 2 stands for a requested day off. An away day packs the service id above the
    // low four bits, which hold 7.
    fx::set_day(f.c.bo, i, 2);                    // requested off
    fx::set_day(f.c.cy, i + 1, vac->id << 4 | 7); // away the next day
    f.c.di->work_pref[weekday_plain(f.wed)] = 2;  // never on Wednesdays
    // Id -1 asks for unavailable days, which finds Bo's request and Di's weekday preference. Cy's
    // away day is on Thursday, so span 1 reaches it, while span 0 stops at Wednesday and span -1
    // looks back to Tuesday.
    struct {
        std::initializer_list<int> ids;
        int span;
        const char *passes;
    } cases[] = {{{-1}, 0, "BD"},
                 {{vac->id}, 0, ""},
                 {{vac->id}, 1, "C"},
                 {{-1, vac->id}, 1, "BCD"},
                 {{vac->id}, -1, ""}};
    for (auto &k : cases) {
        rule_rec *r = rx::rule("away", RT_REPORT);
        rx::cond(r, CK_OFF, k.ids, 1, 0, k.span);
        EXPECT_EQ(rx::passing_all(f.wed, r->id), k.passes) << k.span;
    }
    // Kind 37 as a base kind makes people with the away service pass, and
    // fails nobody.
    rule_rec *r = rx::rule("pto", RT_REPORT);
    rx::cond(r, CK_STAFF, {f.c.ann->id});
    // Offset 1 tests Thursday, where Cy is away. He is added to Ann, whom the Staff condition
    // chose, and she stays although she is not away.
    rx::cond(r, CK_PTO, {vac->id}, 1, 1);
    EXPECT_EQ(rx::passing_all(f.wed, r->id), "AC");
}

// ---- Calendar conditions ----

TEST(Conditions, DayOfWeekPassesChosenDaysAndStopsTheRunOtherwise) {
    call_fx f;
    int sat = f.wed + 3, mon = f.wed + 5;
    // Ann is chosen first, so "A" means that the weekday let the run go on and an empty result
    // that it stopped it.
    auto weekend = [&](std::initializer_list<int> ids) {
        rule_rec *r = rx::rule("weekend", RT_REPORT);
        rx::cond(r, CK_STAFF, {f.c.ann->id});
        rx::cond(r, CK_WEEKDAY, ids);
        return r->id;
    };
    // Choices run from 1 for Sunday to 7 for Saturday; 8 stands for holidays.
    int plain = weekend({1, 7});
    EXPECT_EQ(rx::passing_all(sat, plain), "A");
    EXPECT_EQ(rx::passing_all(f.wed, plain), "");
    EXPECT_EQ(rx::passing_all(0, plain), "A"); // no day: passes
    // A holiday on Monday passes when the Holidays choice is set.
    int slot = add_table_slot(&holiday_tab, mon, HK_HOLIDAY);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(rx::passing_all(mon, plain), "");
    EXPECT_EQ(rx::passing_all(mon, weekend({1, 7, 8})), "A");
    // Given back so that the Monday is an ordinary day again for the checks that follow.
    free_table_slot(&holiday_tab, slot);
    // The neighbour's offset moves the tested day.
    rule_rec *r = rx::rule("before a weekend", RT_REPORT);
    // The weekday condition takes over the offset 3 of the call condition after it. Asked on
    // Wednesday, both look at Saturday, so choice 7 holds and Bo's call is found.
    rx::cond(r, CK_WEEKDAY, {7});
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, 3);
    f.on(f.c.med_call, f.c.bo, sat);
    EXPECT_EQ(rx::passing_all(f.wed, r->id), "B");
}

TEST(Conditions, DayOfWeekAfterASpanLimitsTheCountedDays) {
    call_fx f;
    int sat = f.wed + 3;
    f.on(f.c.med_call, f.c.bo, sat);
    f.on(f.c.med_call, f.c.cy, f.wed + 1); // a Thursday
    rule_rec *r = rx::rule("weekend calls in the week ahead", RT_REPORT);
    // Span 6 covers Wednesday to the next Tuesday, so both calls lie in it. The weekday condition
    // placed after it drops Cy's Thursday and keeps Bo's Saturday.
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, 0, 6);
    rx::cond(r, CK_WEEKDAY, {1, 7});
    EXPECT_EQ(rx::passing_all(f.wed, r->id), "B");
}

TEST(Conditions, CalendarConditionsPassOrStopTheRun) {
    call_fx f;
    int jan6 = day_number(6, 1, 2025), feb3 = day_number(3, 2, 2025);
    // For the cycle kinds the id sets the length and the offset the phase: id 1 is a cycle of 2
    // weeks, id 2 one of 3 days. The phase is computed from the day, and the failing cases take
    // another one, 1 - phase of two or (phase + 1) % 3 of three.
    struct cal_case {
        const char *name;
        int kind;
        std::initializer_list<int> ids;
        int offset;
        int jd;
        const char *passes; // with a Staff condition for Ann before it
    } cases[] = {
        {"first week", CK_WEEK_OF_MONTH, {1}, 0, jan6, "A"},
        {"second week", CK_WEEK_OF_MONTH, {1}, 0, jan6 + 7, ""},
        {"January", CK_MONTH, {1}, 0, jan6, "A"},
        {"not February", CK_MONTH, {1}, 0, feb3, ""},
        {"no day", CK_MONTH, {2}, 0, 0, "A"},
        // Every other week from Monday 6 January 2014: phase of the week.
        {"every 2nd week, matching", CK_NTH_WEEK, {1}, week_in_cycle(jan6, 1), jan6, "ABCD"},
        {"every 2nd week, other", CK_NTH_WEEK, {1}, 1 - week_in_cycle(jan6, 1), jan6, ""},
        {"every 3rd day, matching", CK_NTH_DAY, {2}, day_in_cycle(jan6, 2), jan6, "A"},
        {"every 3rd day, other", CK_NTH_DAY, {2}, (day_in_cycle(jan6, 2) + 1) % 3, jan6, ""},
        {"time of day", CK_TIME, {15}, 0, jan6, "A"},
        {"special day", CK_SPECIAL_DAY, {1}, 0, jan6, "A"},
        {"pattern worker", CK_WORKER, {1}, 0, jan6, "A"},
    };
    for (auto &k : cases) {
        rule_rec *r = rx::rule("cal", RT_REPORT);
        rx::cond(r, CK_STAFF, {f.c.ann->id});
        // The order matters for the Nth week: when it matches after the Staff condition it passes
        // everyone, "ABCD", and not just Ann. The matching Nth day leaves Ann's result as it was.
        rx::cond(r, k.kind, k.ids, 1, k.offset);
        EXPECT_EQ(rx::passing_all(k.jd, r->id), k.passes) << k.name;
    }
    // Placed before the Staff condition, a matching Nth week leaves Ann alone.
    rule_rec *r = rx::rule("cal", RT_REPORT);
    rx::cond(r, CK_NTH_WEEK, {1}, 1, week_in_cycle(jan6, 1));
    rx::cond(r, CK_STAFF, {f.c.ann->id});
    EXPECT_EQ(rx::passing_all(jan6, r->id), "A");
}

TEST(Conditions, ContactViaLogsAndDoesNotFilter) {
    call_fx f;
    rule_rec *r = rx::rule("contact", RT_REPORT);
    rx::cond(r, CK_CONTACT, {3});
    rx::cond(r, CK_STAFF, {f.c.bo->id});
    EXPECT_EQ(rx::passing_all(f.wed, r->id), "B");
    // The chosen number 3 shows up in the log line alone; the result above comes from the Staff
    // condition.
    EXPECT_NE(std::string(term_ring_line(0)).find("CINCO cond!  3"), std::string::npos);
}

TEST(Conditions, WeekOfMonthUsesBlocksOfRegularBlockPages) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    for (page_rec *p : {b.page1, b.page2}) {
        p->block_count = 13;
        // Starts count from entry 1 and lie 28 days apart: 1, 29, 57 and so on. The fourteenth,
        // 365, closes block 13.
        for (int k = 1; k <= 14; k++) p->block_starts[k] = (int16_t)(1 + (k - 1) * 28);
    }
    rule_rec *r = rx::rule("second week of the block", RT_REPORT);
    rx::cond(r, CK_WEEK_OF_MONTH, {2});
    // Block 2 starts at index 29, so index 36 is its eighth day and falls in its second week,
    // while index 29 itself is in the first.
    EXPECT_EQ(rx::passing_all(day_of_index(29 + 7), r->id), "ABCD");
    EXPECT_EQ(rx::passing_all(day_of_index(29), r->id), "");
}

} // namespace
