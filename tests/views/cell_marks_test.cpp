// Cell marks: the clinic column's weekly patterns and text, the request bar
// of a block cell, the day marks and their colours, the rotation label of a
// call cell and the padlocks of the cursor cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "record_target.h"
#include "views/page_layout.h"
#include "shell/settings.h"
#include "views/cell_marks.h"
#include "views/draw.h"

namespace {

// Each test fills Ann's two half-day arrays, and text() then scans them and formats the result.
// The arrays hold one clinic id per day, indexed by day_index(). Every scan starts at first, so
// that day has to stay a Monday for the weekday arithmetic in weekly() to hold.
struct ClinicColumn : ::testing::Test {
    staff_rec *ann = nullptr;
    service_rec *peds = nullptr, *derm = nullptr;
    int first = 0; // a Monday
    void SetUp() override {
        fx::block_schedule();
        ann = fx::person("Ann Lee");
        peds = fx::clinic("Peds");
        derm = fx::clinic("Derm");
        first = day_number(7, 7, 2025); // Monday 7 July 2025
        ann->clinic_am = new_day_array(ann->id);
        ann->clinic_pm = new_day_array(ann->id);
        settings.clinic_slots = 2;
    }
    void TearDown() override { clear_schedule(); }
    // The clinic on the weekday (1 Monday) of weeks [from, to) in a half-day.
    void weekly(day_array_rec *a, int wd, int from, int to, const service_rec *c) {
        // With wd 2 and w 0 the offset is 1, which is Tuesday 8 July; to is exclusive. A later
        // call overwrites whatever clinic the day held.
        for (int w = from; w < to; w++) a->v[day_index(first + 7 * w + wd - 1)] = (int16_t)c->id;
    }
    // Scans 364 days, exactly 52 of each weekday, so a clinic set for weeks 0 to 52 has no gap.
    // With names 0 the text gives weekdays and half-days alone; with 1 it names the clinic.
    std::string text(int names, int *partial) {
        clinic_week_rec slots;
        clinic_patterns_of(ann, first, 52 * 7, &slots);
        char out[CLINIC_COL_TEXT];
        clinic_column_text(&slots, names, out, sizeof out, partial);
        return out;
    }
};

TEST_F(ClinicColumn, MondayMorningsAndTheirName) {
    int partial = 0;
    weekly(ann->clinic_am, 1, 0, 52, peds);
    EXPECT_EQ(text(0, &partial), "Mo^{ am}");
    EXPECT_EQ(partial, 0);
    // The Monday mornings set above are still in place, so the scan now finds two patterns of the
    // same clinic. They merge only in the text with names.
    weekly(ann->clinic_pm, 1, 0, 52, peds);
    EXPECT_EQ(text(1, &partial), "Mo Peds") << "AM and PM of one clinic read as the weekday";
    EXPECT_EQ(text(0, &partial), "Mo^{ am} Mo_{ pm}");
}

TEST_F(ClinicColumn, PartialYearAndOneClinicEverywhere) {
    int partial = 0;
    // 15 of 52 Mondays, spread over 30 weeks: every other week from week 0.
    for (int w = 0; w < 30; w += 2) ann->clinic_am->v[day_index(first + 7 * w)] = (int16_t)derm->id;
    // The parentheses mark a pattern that covers part of the year, and the blank after them
    // belongs to the expected text.
    EXPECT_EQ(text(0, &partial), "(Mo^{ am}) ");
    EXPECT_EQ(partial, 1);

    // The Monday pass also overwrites the Derm mornings left from the first half, so Peds is the
    // only clinic remaining.
    for (int wd = 1; wd <= 5; wd++) weekly(ann->clinic_am, wd, 0, 52, peds);
    EXPECT_EQ(text(1, &partial), "Peds") << "five entries of one clinic";
}

TEST_F(ClinicColumn, RareClinicsAreNoSlot) {
    int partial = 0;
    // This stays out of the column, while the 15 of 52 Mondays in the test above are listed in
    // parentheses.
    weekly(ann->clinic_am, 2, 0, 10, peds); // 10 Tuesdays of 52, within 10 weeks
    EXPECT_EQ(text(0, &partial), "");
}

// Over one week a half-day counts only where the cancellation rules leave
// it: the PM after a night on call goes with "Post call", unless it is kept.
TEST_F(ClinicColumn, OneWeekCountsTheHalfDaysTheRulesLeave) {
    sch_header_rec saved = sch_hdr;
    service_rec *night = fx::service("Night call");
    night->call_type = 1;
    // Sunday 6 July lies just before the scanned week, yet it makes Monday 7 July a post-call day.
    fx::set_day(night, day_index(first - 1), ann->id); // the Sunday night
    struct Case {
        const char *name;
        int post_call_pm, pm_flags;
        const char *expect;
    } cases[] = {
        {"no clinic option", 0, 0, "Mo^{ am} Mo_{ pm}"},
        {"post call drops the PM", 1, 0, "Mo^{ am}"},
        {"a kept PM stands", 1, 0x2000, "Mo^{ am} Mo_{ pm}"},
        {"cancelled by hand", 0, 0x1000, "Mo^{ am}"},
    };
    for (const Case &c : cases) {
        // Both tables are cleared on each pass, so a rule switched on for one case can't carry
        // into the next.
        memset(settings.cancel_post_call, 0, sizeof settings.cancel_post_call);
        memset(settings.cancel_on_call, 0, sizeof settings.cancel_on_call);
        settings.cancel_post_call[1] = c.post_call_pm;
        ann->clinic_am->v[day_index(first)] = (int16_t)peds->id;
        // The flag shares the 16-bit entry with the clinic id, so the id must not reach into bits
        // 0x1000 or 0x2000.
        ann->clinic_pm->v[day_index(first)] = (int16_t)(peds->id | c.pm_flags);
        clinic_week_rec slots;
        // Over seven days there is a single Monday, so one entry already fills the pattern and the
        // text has no parentheses.
        clinic_patterns_of(ann, first, 7, &slots);
        char out[CLINIC_COL_TEXT];
        int partial = 0;
        clinic_column_text(&slots, 0, out, sizeof out, &partial);
        EXPECT_STREQ(out, c.expect) << c.name;
    }
    // EXPECT checks let the loop run on after a mismatch, so this restore is still reached; an
    // ASSERT in the loop would return before it.
    sch_hdr = saved;
}

// Drawing goes to a 300 by 200 recording target, so the tests check recorded calls and registered
// hotspots instead of pixels.
struct Marks : ::testing::Test {
    fx::block_set b;
    dc_rec *dc = nullptr;
    void SetUp() override {
        b = fx::small_block();
        dc = begin_record_target(300, 200);
    }
    void TearDown() override {
        end_record_target(dc);
        clear_schedule();
    }
    // Looks for the colour as six hex digits in every brush selected since the recording began, so
    // it can't tell which mark used it.
    bool brush(int code) {
        char want[16];
        snprintf(want, sizeof want, "%06x", (unsigned)(code_color(code) & 0xFFFFFF));
        for (const std::string &l : record_lines(dc, "select_brush"))
            if (l.find(want) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Marks, ARequestOnABlocksLastDaysSitsOverItsRightPart) {
    page_rec *p = b.page1;
    int july = day_number(1, 7, 2025);
    p->col_unit = 4; // block columns
    p->block_count = 1;
    p->block_starts[1] = (int16_t)july;
    // The second start closes the first block: 14 days from 1 July, which makes each day 10 wide
    // in the 140 wide cell.
    p->block_starts[2] = (int16_t)(july + 14);
    fx::show(p);
    // Offsets 11 to 13 are the block's last three days, so the bar should begin near 100 + 110 =
    // 210.
    b.ann->req.begin[0] = july + 11;
    b.ann->req.length[0] = 3;
    b.ann->req.kind[0] = 1;
    rect_rec cell = {100, 10, 239, 39}; // 140 wide: a tenth per day
    draw_block_requests(b.ann, &cell, 1);
    std::vector<std::string> h = hotspot_texts();
    // An ASSERT, because the lines below read the fields of the first hotspot and need it to
    // exist.
    ASSERT_EQ(h.size(), 1u);
    hotspot_rec *r = (hotspot_rec *)first_obj(OBJ_HOTSPOT);
    int centre = (r->left + r->right) / 2;
    // The bound works out at 212, while a bar from about 210 to 239 has its centre near 224.
    EXPECT_GE(centre, 100 + 140 * 4 / 5) << "over the right fifth";
    EXPECT_LE(r->right, 239);
    EXPECT_EQ(r->command, HOT_REQUEST_PIP | HOT_REQUEST_CLICKS);
    EXPECT_EQ(r->key, b.ann->id);
}

TEST_F(Marks, RemoteAndLockedDayMarks) {
    b.ann->day_marks = new_day_array(b.ann->id);
    b.ann->day_marks->v[5] = 0x0C | 0x10;
    rect_rec cell = {10, 10, 89, 39};
    // The return value counts the marks drawn for the day, and each one registers its own hover
    // text.
    EXPECT_EQ(draw_day_marks(&cell, b.ann, 5, 0), 2);
    std::vector<std::string> h = hotspot_texts();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0], "Remote / telehealth");
    EXPECT_EQ(h[1], "Locked");
    EXPECT_TRUE(brush(79)) << "a locked mark beside a remote one";
    EXPECT_TRUE(brush(80));
    // Day 6 was never given a mark, so nothing is drawn for it.
    EXPECT_EQ(draw_day_marks(&cell, b.ann, 6, 0), 0);
}

TEST_F(Marks, RotationLabelsOnCallPages) {
    service_rec *call = fx::line("ICU call", b.icu);
    call->xcfr = 1;
    fx::set_day(b.ann, 3, b.icu->id);
    fx::set_day(b.bo, 3, b.wards->id);
    rect_rec cell = {10, 10, 89, 39};
    // Ann's rotation that day is the service the line belongs to, so a label would add nothing. Bo
    // is on another service and gets one, which is why a single text is recorded below.
    EXPECT_EQ(draw_rotation_label(b.ann, 3, &cell, call), 0) << "on the line's own service";
    EXPECT_EQ(draw_rotation_label(b.bo, 3, &cell, call), 1);
    std::vector<std::string> t = record_lines(dc, "text_out");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NE(t[0].find("\"W\""), std::string::npos) << "the rotation's initial";
    // Text in xcfa is what row_label() then returns as the label, in place of an initial.
    snprintf(b.wards->xcfa, sizeof b.wards->xcfa, "Wd");
    char label[40];
    EXPECT_EQ(row_label(b.wards, label, sizeof label), 2);
    EXPECT_STREQ(label, "Wd");
}

TEST_F(Marks, PadlocksOnlyAtTheCursor) {
    b.icu->lok = 1;
    rect_rec cell = {10, 10, 89, 39};
    // The result is 1 both away from the cursor and at it, so it reports the lock and not the
    // number of hotspots, which goes from none to two.
    EXPECT_EQ(draw_lock_badges(&cell, b.icu, 0, nullptr), 1);
    EXPECT_TRUE(hotspot_texts().empty());
    EXPECT_EQ(draw_lock_badges(&cell, b.icu, 1, b.wards), 1);
    std::vector<std::string> h = hotspot_texts();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0], "ICU assignments locked");
    // The wards were never locked, so even the cursor cell reports nothing.
    EXPECT_EQ(draw_lock_badges(&cell, b.wards, 1, nullptr), 0);
}

} // namespace
