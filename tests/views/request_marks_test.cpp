// The request, holiday and availability marks the painters draw, and the
// available-staff cell, tested by what they draw on a recording context
// and the hover texts they register.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "record_target.h"
#include "rules/avail.h"
#include "rules/requests.h"
#include "schedfile/header.h"
#include "views/avail_marks.h"
#include "views/request_marks.h"

namespace {

bool has_tip(const std::string &text) {
    std::vector<std::string> t = hotspot_texts();
    return std::find(t.begin(), t.end(), text) != t.end();
}
bool tip_begins(const std::string &text) {
    for (const std::string &t : hotspot_texts())
        if (t.rfind(text, 0) == 0) return true;
    return false;
}

struct RequestMarks : ::testing::Test {
    fx::call_month_set m;
    dc_rec *dc = nullptr;
    void SetUp() override {
        m = fx::call_month();
        sch_hdr.avail_optin = 0;
        fx::show(m.calls);
        dc = begin_record_target(600, 400);
    }
    void TearDown() override { end_record_target(dc); }
};

TEST_F(RequestMarks, RequestMarksTellTheRequestAndAvoidTheCellsColour) {
    int s = add_table_slot(&m.cy->req, day_number(9, 1, 2025), 0); // kind 0: colour 10, drawn as 54
    rect_rec r = {10, 10, 40, 30};
    EXPECT_EQ(draw_request_mark(m.cy, s + 1, &r, 15), 1);
    EXPECT_TRUE(tip_begins("Wanted this day off!\r")) << "no note: the day-off text";
    EXPECT_EQ(draw_request_mark(m.cy, -1, &r, 15), 1);
    EXPECT_TRUE(has_tip("Unavailable"));
    str_set("Conference", &m.cy->req.note[s]);
    char tip[400];
    request_hover_text(m.cy, s, tip, sizeof tip);
    EXPECT_EQ(std::string(tip).rfind("Spec Req: ", 0), 0u) << tip;
    m.cy->req.length[s] = 120;
    request_hover_text(m.cy, s, tip, sizeof tip);
    EXPECT_STREQ(tip, "Conference") << "a long request with a note: the note alone";
    EXPECT_EQ(draw_request_mark(m.cy, s + 1, &r, 15), 0) << "and no mark";
    EXPECT_EQ(draw_request_bar(m.cy, s + 1, &r), 1);
    EXPECT_TRUE(tip_begins("Request: "));
}

TEST_F(RequestMarks, HolidayMarksNameTheirKind) {
    rect_rec r = {10, 10, 40, 30};
    struct {
        int day;
        const char *tip;
    } cases[] = {{1, "Holiday"},
                 {15, "Holiday -\rDoesn't count toward tallies"},
                 {20, "Holiday -\rTally as a weekend"}};
    for (auto c : cases) {
        EXPECT_EQ(draw_holiday_mark(day_number(c.day, 1, 2025), &r), 1) << c.day;
        EXPECT_TRUE(has_tip(c.tip)) << c.tip;
    }
    EXPECT_EQ(draw_holiday_mark(day_number(2, 1, 2025), &r), 0) << "no holiday that day";
}

TEST_F(RequestMarks, ReasonTextsFollowTheAvailabilityMode) {
    char t[200];
    struct {
        int optin, type;
        const char *name, *want;
    } cases[] = {
        {0, 1, nullptr, "Available"},
        {0, 2, nullptr, "Requested this day off."},
        {1, 2, nullptr, "Did not request to work this day."},
        {0, 2, "Cy Diaz", "Cy Diaz\rrequested this day off."},
    };
    for (auto c : cases) {
        sch_hdr.avail_optin = c.optin;
        avail_from_other = 0;
        avail_overlap_flag = 0;
        reason_text(c.type, c.name, t, sizeof t);
        EXPECT_STREQ(t, c.want);
    }
    sch_hdr.avail_optin = 0;
    EXPECT_EQ(marker_color(MARK_CROSS), 8);
    EXPECT_EQ(marker_color(MARK_AWAY_REQUESTED), 10);
}

TEST_F(RequestMarks, TheAvailableStaffCellEndsWithDotsWhenNamesDoNotFit) {
    rect_rec wide = {0, 0, 590, 200};
    int drawn = draw_avail_staff(m.med_call, day_number(7, 1, 2025), &wide);
    EXPECT_GE(drawn, 3) << "room for everybody";
    EXPECT_FALSE(
        has_tip("See the Infobox for more available staff.\rOr make the table larger to fit more names"));
    rect_rec small = {0, 0, 70, 18};
    draw_avail_staff(m.med_call, day_number(7, 1, 2025), &small);
    EXPECT_TRUE(
        has_tip("See the Infobox for more available staff.\rOr make the table larger to fit more names"));
}

TEST_F(RequestMarks, AnAvailablePersonsBoxShowsTheTallyAgainstTheTargetAndTheRequest) {
    add_table_slot(&m.bo->req, day_number(7, 1, 2025), 0);
    rect_rec wide = {0, 0, 590, 200};
    draw_avail_staff(m.med_call, day_number(7, 1, 2025), &wide);
    bool framed = false, texted = false;
    for (const std::string &t : hotspot_texts()) {
        if (t.rfind("Bo Chen     ", 0) == 0 && t.find(" /  ") != std::string::npos) texted = true;
        if (t.rfind("Bo Chen", 0) == 0 && t.find("\rRequest: ") != std::string::npos) framed = true;
    }
    EXPECT_TRUE(texted) << "\"%s     %g %s%s /  %d\"";
    EXPECT_TRUE(framed) << "the request joins the tip";
}

} // namespace
