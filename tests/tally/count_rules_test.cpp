// Counting rules of one person's tally over a month of a call schedule:
// hours over midnight counted once, points of weighted away days, the
// vacation credit of by-service tallies, night shifts kept out of the
// other totals, the period trim with vacation credit, the tally days of
// the weekday staffing settings and the window's repair at the schedule's
// end.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "model/view_flags.h"
#include "model/stats_staffing.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/tally_ranges.h"

namespace {

struct CountRules : ::testing::Test {
    settings_rec saved;
    void SetUp() override {
        saved = settings;
        tally_page = nullptr; // no page of an earlier schedule
        settings.tally_each_separately = settings.holidays_each_separately = 0;
        settings.fri_to_weekend = settings.sun_to_weekday = settings.weekend_fri_sat = 0;
        settings.nights_next_day = settings.splits_full = 0;
        settings.holidays_excluded = settings.nights_excluded = 0;
        settings.weighted_tallies = settings.tally_vac_credit = 0;
        settings.vac_credit_holidays = settings.vac_credit_seventh = 0;
        settings.half_days = settings.include_off_hours = 0;
        settings.all_staff_view = 0;
        settings.target_days_on = 0;
        settings.tally_kind = TK_BY_DAY;
    }
    void TearDown() override {
        settings = saved;
        tally_span_mode = 0;
        // Every day and the holidays, as the record starts.
        if (stats_staffing) stats_staffing_rec(127 | 128);
        clear_schedule();
    }
    static std::vector<int> cols(const staff_rec *p, int from, int n) {
        return std::vector<int>(p->tally.cols + from, p->tally.cols + from + n);
    }
};

using row = std::vector<int>;

void set_hours(service_rec *l, int start, int end) {
    l->shift_start = start;
    l->shift_end = end;
    l->shift_len = end > start ? end - start : end + 96 - start;
}

// Cy works two lines on 16 January (a Thursday) and nothing else; the
// hours column of the call page counts overlapping hours once, and the
// hours of a night after midnight never fall on the morning's.
TEST_F(CountRules, HoursOfTwoShiftsOnOneDayCountOnceAndANightKeepsItsHoursAfterMidnight) {
    struct {
        const char *name;
        int a_start, a_end, b_start, b_end;
        int hours; // quarter hours
    } cases[] = {
        {"5:00-9:00 and a night 19:00-7:00", 20, 36, 76, 28, 64},
        {"3:00-9:00 and a night 19:00-7:00", 12, 36, 76, 28, 72},
        {"5:00-9:00 and 7:00-17:00 overlap two hours", 20, 36, 28, 68, 48},
        {"a night 19:00-7:00 and 21:00-23:00 inside it", 76, 28, 84, 92, 48},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        set_hours(m.med_call, k.a_start, k.a_end);
        set_hours(m.med_night, k.b_start, k.b_end);
        fx::set_day(m.med_call, fx::jan(15), 0);
        fx::set_day(m.med_call, fx::jan(16), m.cy->id);
        fx::set_day(m.med_night, fx::jan(16), m.cy->id);
        fx::show(m.calls);
        ASSERT_FALSE(class_view);
        tally_person(m.cy, fx::jan(1) - 1, fx::jan(31));
        EXPECT_EQ(m.cy->tally.cols[TC_HOURS], k.hours);
        EXPECT_EQ(m.cy->tally.cols[TC_TOTAL], 1);
    }
}

// Bo's three granted Vacation days (13-15 January) give points when the
// away service carries day weights; the points are the away column and
// join the point total (Bo's Med call on the 6th gives 1).
TEST_F(CountRules, WeightedAwayDaysGivePoints) {
    struct {
        const char *name;
        int weight;    // Vacation's weight for every weekday, hundredths
        int away, all; // columns 16 and 15
    } cases[] = {
        {"a weight of 2.00", 200, 6, 7},
        {"a weight of 1.00", 100, 3, 4},
        {"no day weights", 0, 0, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        for (int d = 0; d < 7; d++) m.vacation->weights[d] = k.weight;
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        ASSERT_NE(points_mode, 0);
        EXPECT_EQ(m.bo->tally.cols[TC_AWAY_POINTS], k.away);
        EXPECT_EQ(m.bo->tally.cols[TC_POINTS], k.all);
        EXPECT_EQ(m.bo->tally.points_total, k.all);
        EXPECT_EQ(m.ann->tally.cols[TC_AWAY_POINTS], 0) << "Ann is never away";
    }
}

// By service with an hour tally, Bo's vacation credit for four weekdays
// away (116 quarter hours of a 160-hour target over January) joins the sum
// of the lines, or the one line's column when only one line is tallied.
TEST_F(CountRules, ByServiceTheVacationCreditJoinsTheSumOfTheLines) {
    struct {
        const char *name;
        bool one_line;
        row bo; // the line columns and their sum, then Vacation and CME
    } cases[] = {
        {"three lines and their sum", false, {40, 0, 0, 40 + 116, 96, 32}},
        {"only Med call tallied", true, {40 + 116, 96, 32}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        settings.tally_kind = TK_BY_SERVICE;
        settings.tally_vac_credit = 1;
        m.calls->tallies_hours = 1;
        m.bo->ptgt = 160;
        m.vacation->shift_len = 32;
        m.cme->shift_len = 32;
        if (k.one_line) m.med_night->vc.view_flags[2] = m.surg_call->vc.view_flags[2] = 0;
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        EXPECT_EQ(m.bo->tally.credit_days, 4);
        EXPECT_EQ(cols(m.bo, 1, (int)k.bo.size()), k.bo);
    }
}

// "Exclude nights from other totals": Ann's night on Friday 3 January
// counts only as a night; her other days keep their columns.
TEST_F(CountRules, ExcludedNightsCountOnlyAsNights) {
    struct {
        const char *name;
        int excluded;
        row ann; // Sun-Sat, Total, Wkdy, Wknd, Holid, Hours, Nights
    } cases[] = {
        {"nights in every total", 0, {0, 1, 0, 1, 1, 1, 1, 5, 3, 2, 1, 248, 1}},
        {"nights excluded", 1, {0, 1, 0, 1, 1, 0, 1, 4, 2, 2, 1, 200, 1}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        settings.nights_excluded = (uint8_t)k.excluded;
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        EXPECT_EQ(cols(m.ann, 1, 13), k.ann);
    }
}

// The period trim of a full-year tally: from the first staffed day when it
// lies more than 30 days in, and with vacation credit also back to the
// last staffed day while more than 30 days remain.
TEST_F(CountRules, TheFullYearPeriodIsTrimmedAtItsEndOnlyWithVacationCredit) {
    struct {
        const char *name;
        int vac;
        int first_staffed, last_staffed; // day numbers of 2025
        int want_jd, want_days;
    } cases[] = {
        {"no vacation credit: the end stays", 0, day_number(5, 1, 2025), day_number(10, 3, 2025),
         day_number(1, 1, 2025), 365},
        {"ends on the last staffed day", 1, day_number(5, 1, 2025), day_number(10, 3, 2025),
         day_number(1, 1, 2025), 69},
        {"a late start is trimmed, then the end", 1, day_number(1, 3, 2025), day_number(30, 6, 2025),
         day_number(28, 2, 2025), 123},
        {"the last staffed day within the first 30 days: the end stays", 1, day_number(5, 1, 2025),
         day_number(20, 1, 2025), day_number(1, 1, 2025), 365},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_set c = fx::small_call();
        fx::set_day(c.med_call, 1, 0);
        settings.tally_vac_credit = (uint8_t)k.vac;
        fx::set_day(c.med_call, day_index(k.first_staffed), c.bo->id);
        fx::set_day(c.surg_call, day_index(k.last_staffed), c.cy->id);
        c.calls->jd = day_number(1, 1, 2025);
        c.calls->ndays = 365;
        trim_tally_period(c.calls);
        EXPECT_EQ(c.calls->jd, k.want_jd);
        EXPECT_EQ(c.calls->ndays, k.want_days);
    }
}

// The weekday staffing settings' "Days to include in tally": Ann works
// Wednesday 1 (a holiday), Thursday 2, Friday 3, Saturday 4 and Monday 20
// (a holiday tallied as a weekend).
TEST_F(CountRules, OnlyTheDaysToIncludeAreTallied) {
    struct {
        const char *name;
        int value; // the mask, bit 7 the holidays
        int excluded;
        int slots, holid; // columns 1-7 together, column 11
    } cases[] = {
        {"every day and the holidays", 127 | 128, 0, 5, 1},
        {"no day chosen: every day", 0 | 128, 0, 5, 1},
        {"Monday to Friday", 62 | 128, 0, 4, 1},
        {"every day but not the holidays", 127, 0, 3, 0},
        {"holidays excluded from other totals: counted all the same", 127, 1, 3, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        settings.holidays_excluded = (uint8_t)k.excluded;
        ASSERT_NE(stats_staffing_rec(k.value), nullptr);
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        int slots = 0;
        for (int s = 1; s <= 7; s++) slots += m.ann->tally.cols[s];
        EXPECT_EQ(slots, k.slots);
        EXPECT_EQ(m.ann->tally.cols[TC_HOLID], k.holid);
    }
}

// The tally-by-flag switches of the InfoBox's TALLY page (a bit each:
// regular pay, extra pay, on site, telehealth, PTO credits only). Ann's
// Med call on 1 January is flagged extra pay, on 20 January remote; Bo's
// on 6 January carries PTO credit.
TEST_F(CountRules, TheTallyByFlagSwitchesChooseTheFlaggedDays) {
    struct {
        const char *name;
        int switches;
        bool remote; // Ann's 20th is flagged remote
        int ann, bo; // Totals
    } cases[] = {
        {"every switch off: every day", 0, true, 5, 1},
        {"regular and extra pay", 1 | 2, true, 5, 1},
        {"regular pay only", 1, true, 4, 1},
        {"extra pay only", 2, true, 1, 0},
        {"on site only", 4, true, 4, 1},
        {"telehealth only", 8, true, 1, 0},
        {"telehealth only, no day flagged remote: every day", 8, false, 5, 1},
        {"extra pay and telehealth", 2 | 8, true, 0, 0},
        {"PTO credits only", 16, true, 0, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        m.med_call->xpay->v[fx::jan(1)] = 1;
        if (k.remote) m.med_call->xpay->v[fx::jan(20)] = 16;
        settings.infobox_tally_pay = (uint8_t)k.switches;
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        EXPECT_EQ(m.ann->tally.cols[TC_TOTAL], k.ann);
        EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], k.bo);
    }
}

// A window is moved to the 30 days before the schedule's last day only
// when cutting it there leaves it ending before it starts; a window that
// is empty to begin with stays empty.
TEST_F(CountRules, OnlyAWindowCutAtTheLastDayMovesBack) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.all);
    tally_page = m.calls;
    for (int i = 70; i <= 100; i++) fx::set_day(m.med_call, i, m.bo->id);
    tally_person(m.bo, 100, 100);
    EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 0);
    tally_person(m.bo, 90, 100);
    EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 10);
    for (int i = DAY_LAST_INDEX - 29; i <= DAY_LAST_INDEX; i++) fx::set_day(m.med_call, i, m.bo->id);
    tally_person(m.bo, DAY_LAST_INDEX + 5, DAY_LAST_INDEX + 40);
    EXPECT_EQ(m.bo->tally.cols[TC_TOTAL], 30);
}

} // namespace

// A busy year of twenty persons on six lines, each person on at most one
// line a day: every person's weekday columns are the plain count of the
// days that hold the person, weekday by weekday.
TEST(CountBusyYear, EveryAssignmentCountsOnItsWeekday) {
    settings_rec saved = settings;
    settings.tally_kind = TK_BY_DAY;
    settings.all_staff_view = 0;
    settings.nights_excluded = settings.holidays_excluded = 0;
    settings.fri_to_weekend = settings.sun_to_weekday = settings.weekend_fri_sat = 0;
    settings.tally_vac_credit = 0;
    fx::call_schedule(2025);
    init_holidays(0, 0);
    tally_page = nullptr;
    int type = fx::skill("Attending")->id;
    std::vector<staff_rec *> persons;
    for (int k = 0; k < 20; k++) persons.push_back(fx::person(("P" + std::to_string(k)).c_str(), type));
    std::vector<service_rec *> lines;
    for (int s = 0; s < 2; s++) {
        service_rec *svc = fx::service(s ? "Surgery" : "Medicine");
        for (int l = 0; l < 3; l++) {
            service_rec *line = fx::line(("L" + std::to_string(s * 3 + l)).c_str(), svc);
            line->shift_start = 28;
            line->shift_end = 68;
            line->shift_len = 40;
            lines.push_back(line);
        }
    }
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    calls->jd = day_number(1, 1, 2025);
    calls->ndays = 365;
    page_rec *all = fx::page(PAGE_BLOCK, "All");
    all->view_mode = VIEW_ALL_STAFF;
    all->jd = calls->jd;
    all->ndays = 365;
    last_call_page_type = PAGE_CALL;
    int first = day_index(calls->jd), last = first + 364;
    for (int l = 0; l < (int)lines.size(); l++)
        for (int i = 1; i <= DAY_LAST_INDEX; i++) fx::set_day(lines[l], i, persons[(i * 6 + l * 7) % 20]->id);
    fx::show(all);
    compute_tallies(cpg->col_unit);
    for (staff_rec *p : persons) {
        std::vector<int> want(7, 0);
        for (service_rec *line : lines)
            for (int i = first; i <= last; i++)
                if (fx::day(line, i) == p->id) want[weekday_plain(day_of_index(i))]++;
        EXPECT_EQ(std::vector<int>(p->tally.cols + 1, p->tally.cols + 8), want) << p->name;
    }
    settings = saved;
    clear_schedule();
}
