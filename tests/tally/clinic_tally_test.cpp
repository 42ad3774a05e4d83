// Clinic tallies: a block page's all-staff view counting a clinic page's
// sessions by day and by clinic, the clinics listed on a day grouped by
// session with their cancellations, and a person's clinic names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/view_flags.h"
#include "panels/clinic_names.h"
#include "model/stats_staffing.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/block_cells.h"
#include "tally/clinic_tally.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/status_text.h"
#include "tally/tally_hooks.h"

namespace {

// Mark ORed onto a clinic's id in a half-day entry for a session cancelled by hand. Id and mark
// share one value, so the clinic can still be told apart as long as its id does not use this bit.
enum { CANCELLED = 0x1000 };

// Gives each test a new small schedule with one clinic page and a fixed set of sessions for Ann
// and Bo. Tests may change settings freely, since SetUp copies the globals first and TearDown puts
// them back; a global outside settings and sch_hdr has to be restored by the test that changes it.
struct ClinicTally : ::testing::Test {
    settings_rec saved;
    sch_header_rec saved_hdr;
    fx::block_set b;
    page_rec *clinics = nullptr;
    service_rec *derm = nullptr, *ortho = nullptr, *peds = nullptr;
    void SetUp() override {
        saved = settings;
        saved_hdr = sch_hdr;
        b = fx::small_block();
        clinics = fx::page(PAGE_CLINIC, "Clinics");
        clinics->jd = day_of_index(1);
        // The page covers day indexes 1 to 14, so every session entered in these tests lies inside
        // its period.
        clinics->ndays = 14;
        derm = fx::clinic("Derm");
        ortho = fx::clinic("Ortho");
        peds = fx::clinic("Peds");
        // Peds stays off the tally page on purpose: its session still counts in the by-day totals,
        // but by clinic it must land in a column of its own, outside the sum.
        derm->vc.view_flags[2] = ortho->vc.view_flags[2] = 1; // shown on the tally page
        peds->vc.view_flags[2] = 0;
        settings.tally_kind = TK_BY_DAY;
        settings.track_cancelled_clinics = 0;
        settings.all_staff_view = 0;
        // Ann: Derm mornings 1 and 2, Ortho the afternoon of 1, a Derm
        // morning cancelled by hand on 3, Peds the afternoon of 4.
        half(b.ann, 0, 1, derm->id);
        half(b.ann, 0, 2, derm->id);
        half(b.ann, 1, 1, ortho->id);
        half(b.ann, 0, 3, derm->id | CANCELLED);
        half(b.ann, 1, 4, peds->id);
        // Bo: Derm the afternoon of 1.
        half(b.bo, 1, 1, derm->id);
    }
    void TearDown() override {
        settings = saved;
        sch_hdr = saved_hdr;
        clear_schedule();
    }
    // Writes one half-day entry: session 0 is the morning, 1 the afternoon, any other value the
    // evening. The day array is made on first use and kept afterwards, so later calls add days
    // without losing earlier ones. The value is cut to 16 bits, so id and marks together must fit.
    static void half(staff_rec *p, int session, int index, int value) {
        day_array_rec **a = session == 0 ? &p->clinic_am : session == 1 ? &p->clinic_pm : &p->clinic_eve;
        if (!*a) *a = new_day_array(p->id);
        (*a)->v[index] = (int16_t)value;
    }
    // The all-staff view of the PGY1 page, tallying the clinic page.
    void count() {
        // The view mode and the last call page type must be set before the page is shown; the
        // assertion on tally_page below checks that they led to the clinic page. A failed ASSERT
        // here leaves count() but not the calling test, whose own checks still run.
        b.page1->view_mode = VIEW_ALL_STAFF;
        last_call_page_type = PAGE_CLINIC;
        fx::show(b.page1);
        ASSERT_TRUE(class_view);
        compute_tallies(cpg->col_unit);
        ASSERT_EQ(tally_page, clinics);
    }
};

TEST_F(ClinicTally, ByDayCountsSessionsAndTheCancelledOnes) {
    struct {
        const char *name;
        int track, holiday_closes;
        int total, col11;
    } cases[] = {
        {"every staffed session", 0, 0, 4, 0},
        {"cancelled clinics tracked in column 11", 1, 0, 4, 1},
        {"clinics closed on the holiday of day 2", 1, 1, 3, 2},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.track_cancelled_clinics = (uint8_t)c.track;
        settings.clinics_closed_holidays = c.holiday_closes;
        // The table is reset and its first entry refilled in each pass. The holiday on day 2 is
        // therefore present in all three cases, and it takes a session away just where
        // holiday_closes is set.
        init_holidays(0, 0);
        holiday_tab.begin[0] = day_of_index(2);
        holiday_tab.length[0] = 1;
        holiday_tab.kind[0] = HK_HOLIDAY;
        count();
        // Ann's 4 are the Derm mornings of 1 and 2, the Ortho afternoon of 1 and the Peds
        // afternoon of 4. Closing day 2 leaves 3.
        EXPECT_EQ(b.ann->tally.cols[TC_TOTAL], c.total);
        // With tracking on, column 11 holds the morning cancelled on 3, and the holiday adds the
        // closed morning of 2, giving 2.
        if (c.track) {
            EXPECT_EQ(b.ann->tally.cols[TC_HOLID], c.col11);
        }
        // Bo's one session is on day 1, so neither the cancellation nor the holiday touches it.
        EXPECT_EQ(b.bo->tally.cols[TC_TOTAL], 1);
    }
}

// A clinic page that tallies its mornings or its afternoons only, and the
// tally days of the weekday staffing settings (day 1 is a Friday, day 2 a
// Saturday).
TEST_F(ClinicTally, OneSessionOnlyAndTheDaysToInclude) {
    struct {
        const char *name;
        int sessions; // the page's tally choice: 0 all, 1 AM, 2 PM
        int days;     // "Days to include in tally", bit 7 the holidays
        int ann, bo;
    } cases[] = {
        {"all sessions, every day", 0, 127 | 128, 4, 1},
        {"mornings only", 1, 127 | 128, 2, 0},
        {"afternoons only", 2, 127 | 128, 2, 1},
        {"Monday to Friday", 0, 62 | 128, 3, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        clinics->tallies_hours = (uint8_t)k.sessions;
        stats_staffing_rec(k.days);
        count();
        // Mornings give Ann days 1 and 2, afternoons Ortho on 1 and Peds on 4. Monday to Friday
        // (62, bits 1 to 5) drops the Saturday morning of day 2, so 4 becomes 3.
        EXPECT_EQ(b.ann->tally.cols[TC_TOTAL], k.ann);
        EXPECT_EQ(b.bo->tally.cols[TC_TOTAL], k.bo);
    }
    // TearDown does not set this mask, so the test itself returns it to every day and the
    // holidays.
    stats_staffing_rec(127 | 128);
}

// Shown clinics take columns from 1, followed by their sum. Ann has Derm 2, Ortho 1 and sum 3,
// with the hidden Peds session in column 4 and not in the sum.
TEST_F(ClinicTally, ByClinicColumnsTheirSumAndTheClinicsNotShown) {
    settings.tally_kind = TK_BY_SERVICE;
    count();
    // Derm, Ortho, their sum, then Peds (not shown) right after them.
    EXPECT_EQ(tally_clinic_count, 2);
    EXPECT_EQ(tally_clinic_extra, 1);
    EXPECT_EQ(tally_clinic_extra_col, 4);
    EXPECT_EQ(std::vector<int>(b.ann->tally.cols + 1, b.ann->tally.cols + 5), (std::vector<int>{2, 1, 3, 1}));
    EXPECT_EQ(std::vector<int>(b.bo->tally.cols + 1, b.bo->tally.cols + 4), (std::vector<int>{1, 0, 1}));
    // One clinic shown beside two that are not: these stay at 385 and down.
    ortho->vc.view_flags[2] = 0;
    // Tallying the same schedule again must start from zero: Ann's Derm column stays 2 and does
    // not grow to 4.
    count();
    EXPECT_EQ(tally_clinic_count, 1);
    EXPECT_EQ(tally_clinic_extra_col, TALLY_COLS);
    EXPECT_EQ(b.ann->tally.cols[1], 2);
    EXPECT_EQ(b.ann->tally.cols[TALLY_COLS], 1) << "Ortho, the first clinic not shown";
    EXPECT_EQ(b.ann->tally.cols[TALLY_COLS - 1], 1) << "Peds";
}

TEST_F(ClinicTally, AClinicsStaffByDayGroupedBySessionWithCancellations) {
    service_rec *calls = fx::service("Night call");
    calls->call_type = 1;
    service_rec *call_line = fx::line("Night call 1", calls);
    // Bo's night call on day 2 makes him on call that day and post call on day 3, so his Derm
    // mornings on those two days can test one rule each.
    fx::set_day(call_line, 2, b.bo->id);
    half(b.bo, 0, 2, derm->id);
    half(b.bo, 0, 3, derm->id);
    fx::show(clinics);
    struct {
        const char *name;
        int index, track, on_call_am, post_call_am;
        std::vector<std::string> who;
        std::vector<int> codes;
    } cases[] = {
        {"morning before afternoon", 1, 0, 0, 0, {"Ann Lee", "Bo Chen"}, {CLS_AM, CLS_PM}},
        {"a session cancelled by hand drops out", 3, 0, 0, 0, {"Bo Chen"}, {CLS_AM}},
        {"tracked, it stays listed as cancelled",
         3,
         1,
         0,
         0,
         {"Ann Lee", "Bo Chen"},
         {CLS_AM | CLS_CANCELLED | CLS_ENTRY_FLAG, CLS_AM}},
        {"on call: the morning is cancelled",
         2,
         1,
         1,
         0,
         {"Ann Lee", "Bo Chen"},
         {CLS_AM, CLS_AM | CLS_CANCELLED}},
        {"post call: the next morning is cancelled",
         3,
         1,
         0,
         1,
         {"Ann Lee", "Bo Chen"},
         {CLS_AM | CLS_CANCELLED | CLS_ENTRY_FLAG, CLS_AM | CLS_CANCELLED}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.track_cancelled_clinics = (uint8_t)c.track;
        settings.cancel_on_call[0] = c.on_call_am;
        settings.cancel_post_call[0] = c.post_call_am;
        // One slot beyond the maximum leaves room for the null pointer that ends the list, checked
        // below at list[n].
        staff_rec *list[STAFF_LIST_MAX + 1];
        int codes[STAFF_LIST_MAX + 1];
        int n = staff_on_clinic_day(derm, c.index, list, codes);
        std::vector<std::string> who;
        std::vector<int> got;
        for (int k = 0; k < n; k++) {
            who.push_back(list[k]->name);
            got.push_back(codes[k]);
        }
        EXPECT_EQ(who, c.who);
        // CLS_ENTRY_FLAG tells the two kinds of cancellation apart: Ann's morning cancelled by
        // hand carries it, while Bo's mornings cancelled through his call do not.
        EXPECT_EQ(got, c.codes);
        EXPECT_EQ(list[n], nullptr);
    }
    settings.cancel_on_call[0] = settings.cancel_post_call[0] = 0;
    // Without output arrays the call still fills the counts per session: Ann's morning in slot 0,
    // Bo's afternoon in slot 1.
    staff_on_clinic_day(derm, 1, nullptr, nullptr);
    EXPECT_EQ(clinic_day_counts[0], 1);
    EXPECT_EQ(clinic_day_counts[1], 1);
    // Positions count from 0 in session order, so position 1 on day 1 is Bo, after Ann's morning.
    EXPECT_EQ(nth_staff_on_day(derm, 1, 1), b.bo->id) << "a clinic page's rows list their clinic's staff";
}

TEST_F(ClinicTally, APersonsClinicNames) {
    half(b.ann, 2, 5, peds->id | 0x2000);
    half(b.ann, 2, 6, peds->id);
    struct {
        int which, index;
        const char *want;
    } cases[] = {
        {CLINIC_WHICH_AM, 1, "Derm"},   {CLINIC_WHICH_PM, 1, "Ortho"}, {0, 4, "Peds"},
        {CLINIC_WHICH_AM, 3, nullptr},  // cancelled by hand
        {CLINIC_WHICH_EVE, 5, nullptr}, // kept
        {CLINIC_WHICH_EVE, 6, "Peds"},  {CLINIC_WHICH_AM, 9, nullptr},
    };
    // A which of 0 is not tied to one session: on day 4 it finds Peds although Ann's morning is
    // empty. Day 9 has no entry and gives null, as do the cancelled and the kept session.
    for (auto &c : cases) {
        const char *got = clinic_row_name(b.ann, c.which, c.index);
        if (c.want)
            EXPECT_STREQ(got, c.want) << c.which << " " << c.index;
        else
            EXPECT_EQ(got, nullptr) << c.which << " " << c.index;
    }
    // The day status text names the clinic of a half-day.
    fx::show(b.page1);
    // The hook is global and outside the fixture's saved settings, so it is put back by hand. The
    // checks in between are EXPECTs, which do not end the test early and skip that step.
    auto saved_hook = status_hooks.clinic_name;
    status_hooks.clinic_name = clinic_row_name;
    char out[200];
    cell_status_text(out, sizeof out, ST_AM | ST_PM, b.ann, day_of_index(1), 0);
    EXPECT_STREQ(out, "Fri, 5-23.  \rAM clinic at Derm\rPM clinic at Ortho");
    // clinic_row_name gives null for this cancelled morning, and the expected text has general
    // words where a clinic's name would stand.
    cell_status_text(out, sizeof out, ST_AM, b.ann, day_of_index(3), 0);
    EXPECT_STREQ(out, "Sun, 5-25.   AM weekly clinic");
    status_hooks.clinic_name = saved_hook;
    // A null person and day index 0, just before the first day used here, must both give null.
    EXPECT_EQ(clinic_row_name(nullptr, CLINIC_WHICH_AM, 1), nullptr);
    EXPECT_EQ(clinic_row_name(b.ann, CLINIC_WHICH_AM, 0), nullptr);
}

} // namespace
