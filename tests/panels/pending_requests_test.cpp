// The pending requests table: runs of requested and denied away days from
// today on, one row per run, at most 100, with the used and allowed days,
// and the letters that grant, deny, request again or clear a run.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "first_of_march.h"
#include "fixture.h"
#include "panels/pending_requests.h"
#include "platform/system.h"
#include "rules/avail.h"

namespace {

// Each test builds a small 2025 schedule with the clock taken from first_of_march, writes away
// days straight into people's day cells, and reads the rows that rql_build leaves in the shared
// rql table. A day cell holds the service id shifted left by four bits with the away kind in the
// low bits, so one number carries both. The filters and the sort switch are globals that must be
// set before rql_build and put back afterwards. SetUp checks that the program's today matches the
// tests' own, because the list starts from that day.
struct PendingRequests : ::testing::Test {
    fx::call_set c;
    service_rec *vac = nullptr;
    int today = 0;
    void SetUp() override {
        plat_set_time_source(first_of_march);
        c = fx::small_call(2025);
        vac = fx::service("Vac");
        vac->nlines = -1;
        today = day_index(day_number(1, 3, 2025));
        ASSERT_EQ(day_index(today_day_number()), today);
    }
    void TearDown() override {
        plat_set_time_source(nullptr);
        rql_reset();
        clear_schedule();
    }
    // The end is exclusive: from today + 3 with 3 days fills +3, +4 and +5.
    void run(staff_rec *p, int from, int days, int kind) {
        for (int i = from; i < from + days; i++) fx::set_day(p, i, vac->id << 4 | kind);
    }
};

TEST_F(PendingRequests, RunsFromTodayOnOneRowEach) {
    run(c.ann, today - 5, 3, DC_AWAY_REQ);    // before today: never listed
    run(c.ann, today + 3, 3, DC_AWAY_REQ);    // requested ...
    run(c.ann, today + 6, 2, DC_AWAY_DENIED); // ... then denied at once: two rows
    run(c.bo, today + 1, 1, DC_AWAY);         // granted: not pending
    run(c.bo, today, 2, DC_AWAY_DENIED);
    // Ann's touching runs stay apart because their kinds differ: requested on +3 to +5, denied on
    // +6 and +7. Bo's two days make the third row.
    ASSERT_EQ(rql_build(), 3);
    EXPECT_EQ(rql->person[0], c.ann);
    EXPECT_EQ(rql->first[0], today + 3);
    EXPECT_EQ(rql->last[0], today + 5);
    EXPECT_EQ(rql->first[1], today + 6);
    EXPECT_EQ(rql->last[1], today + 7);
    EXPECT_EQ(rql->person[2], c.bo);
    EXPECT_EQ(rql->first[2], today);
    EXPECT_EQ(rql->first[3], 0) << "the list ends";
    // Without this switch the rows go person by person, Ann first although Bo's run starts three
    // days earlier.
    ppto_sort_by_date = 1;
    rql_build();
    EXPECT_EQ(rql->person[0], c.bo) << "by date Bo's run comes first";
    ppto_sort_by_date = 0;
}

TEST_F(PendingRequests, TheHundredAndFirstRunIsNotListed) {
    staff_rec *who[] = {c.ann, c.bo, c.cy, c.di};
    int made = 0;
    // Alternating kinds on neighbouring days keep the runs from merging, so each day is a row of
    // its own: 4 people times 60 days make 240 runs.
    for (staff_rec *p : who)
        for (int i = 0; i < 60; i++, made++)
            fx::set_day(p, today + i, vac->id << 4 | (i % 2 ? DC_AWAY_DENIED : DC_AWAY_REQ));
    ASSERT_GT(made, RQL_ROWS);
    EXPECT_EQ(rql_build(), RQL_ROWS);
    EXPECT_EQ(rql->person[RQL_ROWS - 1], c.bo) << "Ann's 60 runs, then Bo's first 40";
    for (int k = 0; k < RQL_ROWS; k++) EXPECT_NE(rql->person[k], c.cy) << k;
}

TEST_F(PendingRequests, FiltersNarrowTheRows) {
    service_rec *cme = fx::service("CME");
    cme->nlines = -1;
    run(c.ann, today + 2, 1, DC_AWAY_REQ);
    fx::set_day(c.bo, today + 2, cme->id << 4 | DC_AWAY_REQ);
    // Matching ignores case and accepts part of a name, so "cm" finds CME and Ann's Vac request on
    // the same day drops out.
    snprintf(ppto_svc_filter, sizeof ppto_svc_filter, "cm");
    EXPECT_EQ(rql_build(), 1);
    EXPECT_EQ(rql->person[0], c.bo);
    snprintf(ppto_svc_filter, sizeof ppto_svc_filter, "nothing");
    EXPECT_EQ(rql_build(), 0) << "a filter matching no service lists nothing";
    ppto_svc_filter[0] = 0;
    snprintf(ppto_staff_filter, sizeof ppto_staff_filter, "ANN");
    EXPECT_EQ(rql_build(), 1);
    EXPECT_EQ(rql->person[0], c.ann);
    ppto_staff_filter[0] = 0;
}

TEST_F(PendingRequests, UsedAgainstTheAllowanceInColour) {
    run(c.ann, today + 2, 1, DC_AWAY_REQ);
    ASSERT_EQ(rql_build(), 1);
    // Used above, below and equal to the allowance each put another colour code before the count.
    // An allowance of 0 drops the slash, the limit and the codes but keeps both tabs, so the later
    // columns stay in place.
    struct {
        int used, allowed;
        const char *counts;
    } cases[] = {{5, 3, "<#56>5\t/\t3<#15>"},
                 {2, 3, "<#9>2\t/\t3<#15>"},
                 {3, 3, "<#15>3\t/\t3<#15>"},
                 {2, 0, "2\t\t"}};
    for (auto &k : cases) {
        rql->used[0] = (int16_t)k.used;
        rql->allowance[0] = (int16_t)k.allowed;
        char text[300];
        format_rql_row(0, text, sizeof text);
        std::string row = text;
        EXPECT_NE(row.find(std::string("\t\t") + k.counts + "\tVac\tAnn Lee"), std::string::npos) << row;
    }
}

TEST_F(PendingRequests, LettersSetTheKindOfTheRunsDays) {
    run(c.ann, today + 2, 3, DC_AWAY_REQ);
    // The letters act one after another on the same three days, each starting from the kind the
    // letter before it left, so the clearing one has to come last for the check after the loop.
    struct {
        int letter, kind;
    } cases[] = {{'g', DC_AWAY}, {'d', DC_AWAY_DENIED}, {'r', DC_AWAY_REQ}, {'c', 0}};
    for (auto &k : cases) {
        ASSERT_EQ(apply_request_letter(c.ann, today + 2, today + 4, k.letter), 1) << (char)k.letter;
        for (int i = today + 2; i <= today + 4; i++)
            EXPECT_EQ(fx::day(c.ann, i), k.kind ? vac->id << 4 | k.kind : 0) << (char)k.letter;
    }
    EXPECT_EQ(apply_request_letter(c.ann, today + 2, today + 4, 'g'), 0) << "a cleared day is no away day";
    EXPECT_EQ(allowance_year_start(today), day_index(day_number(1, 1, 2025)));
}

} // namespace
