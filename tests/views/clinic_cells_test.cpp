// Clinic half-day cells: the reasons a half-day is not staffed and their
// marks, the reinstated mark, the clinic-hours and weekday hovers, the clash
// list's end, the export text, and where the lines go with three half-days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/abbr.h"
#include "model/calendar.h"
#include "record_target.h"
#include "views/page_layout.h"
#include "views/clinic_cells.h"
#include "tally/status_text.h"
#include "views/hotspots.h"
#include "shell/mainwin.h"

namespace {

// Checks the wording, layout and hover texts of clinic cells against literal expectations. The
// plain tests hand local buffers to the text builders and compare the strings that come back. The
// ClinicCells tests paint into a recording target instead, then read the result back from its
// text_out lines and from the hotspots that painting registers. The schedule, clinic_opts and the
// hotspots are shared state, so each test builds a schedule before making records and clears it at
// the end.
TEST(ClinicReasons, FirstBitOfTheTableWins) {
    struct Case {
        int flags, color;
        const char *text;
    } cases[] = {
        {0x600, 44, "Canceled via the Rule Writer cancel-clinic rule."},
        {0x200, 14, "Canceled via rule in File / Pref's / Clinic scheduling."},
        {0x10, 11, "Clinic was deleted manually."},
        {0x80, 15, "Not available to clinic due to rotation assignment."},
        {0x100, 25, "Clinics are closed for holidays."},
        {0x800, 10, "Clinic canceled per special request."},
        {0, 0, "??"},
    };
    for (const Case &c : cases) {
        // Starts at a value no row expects, so a call that leaves the color unset fails even on
        // the row that wants 0.
        int color = -1;
        EXPECT_STREQ(clinic_reason_text(c.flags, &color), c.text) << c.flags;
        EXPECT_EQ(color, c.color) << c.flags;
    }
}

TEST(ClinicTexts, HoursClashesAndWeekdays) {
    char out[300];
    // Times count in quarter hours: 36 - 32 = 4 units is 1 hour, and 38 - 32 = 6 units is 1.5
    // hours.
    clinic_hours_text(32, 36, out, sizeof out);
    EXPECT_NE(std::string(out).find("\r1 hour"), std::string::npos) << out;
    // The search above would also match "1 hours", so the plural is ruled out separately.
    EXPECT_EQ(std::string(out).find("hours"), std::string::npos);
    clinic_hours_text(32, 38, out, sizeof out);
    EXPECT_NE(std::string(out).find("\r1.5 hours"), std::string::npos) << out;

    // Must start as an empty string, because each call appends to what the list already holds.
    char list[400] = "";
    EXPECT_EQ(clinic_clash_add(list, sizeof list, "ICU", "PGY1", "Bo Chen"), 1);
    EXPECT_EQ(clinic_clash_add(list, sizeof list, "ICU", "PGY1", "Cy Diaz"), 1);
    // The third name is refused with 0, but the call still closes the list with the "& others..."
    // line.
    EXPECT_EQ(clinic_clash_add(list, sizeof list, "ICU", "PGY1", "Di Eng"), 0);
    EXPECT_EQ(std::string(list),
              "Same clinic time as ICU PGY1 teammate Bo Chen.\rSame clinic time as ICU PGY1 teammate Cy Diaz."
              "\r& others...");
    // A further name must leave the closed list alone; the first and last match of the ending then
    // fall at the same position.
    EXPECT_EQ(clinic_clash_add(list, sizeof list, "ICU", "PGY1", "Ed Fu"), 0);
    EXPECT_EQ(std::string(list).rfind("& others..."), std::string(list).find("& others...")) << "said once";

    fx::block_schedule();
    service_rec *peds = fx::clinic("Peds");
    // The arguments are day, month, year: 6 July 2025 is a Sunday, while 7 June would be a
    // Saturday.
    int sunday = day_number(6, 7, 2025);
    clinic_weekday_text(peds, sunday, out, sizeof out);
    EXPECT_STREQ(out,
                 "Peds is not supposed to be staffed on Sundays.\rSet in Window / Day-of-week staffing.");
    clear_schedule();
}

struct ClinicCells : ::testing::Test {
    dc_rec *dc = nullptr;
    service_rec *peds = nullptr, *derm = nullptr;
    staff_rec *ann = nullptr;
    void SetUp() override {
        fx::block_schedule();
        peds = fx::clinic("Peds");
        derm = fx::clinic("Derm");
        ann = fx::person("Ann Lee");
        // Cells show a clinic by its abbreviation.
        set_abbr(peds, "PED");
        set_abbr(derm, "DRM");
        // The options are global and one test switches same_time on, so every test starts again
        // from the defaults.
        clinic_opts = clinic_cell_opts{};
        dc = begin_record_target(300, 200);
    }
    void TearDown() override {
        end_record_target(dc);
        clear_schedule();
    }
};

TEST_F(ClinicCells, ExportJoinsStaffedHalfDays) {
    // Derm is unstaffed, so it adds neither its name nor a separator until its staffed field is
    // set below.
    clinic_half_rec h[2] = {{peds, 1, 0, 0, -1, -1}, {derm, 0, 0, CLS_RULE, -1, -1}};
    char out[100];
    clinic_cell_export_text(h, 2, "\r", out, sizeof out);
    EXPECT_STREQ(out, "PED");
    h[1].staffed = 1;
    clinic_cell_export_text(h, 2, "\r", out, sizeof out);
    EXPECT_STREQ(out, "PED\rDRM");
    // The separator is copied as given and goes only between names, never after the last one.
    clinic_cell_export_text(h, 2, "&nbsp;\r", out, sizeof out);
    EXPECT_STREQ(out, "PED&nbsp;\rDRM");
}

TEST_F(ClinicCells, PaintsTwoLinesWithTheirReasonsAndReinstatement) {
    clinic_half_rec h[2] = {{peds, 1, 1, 0, -1, -1}, {derm, 0, 0, 0x600, -1, -1}};
    // Edges are inclusive, so the cell is 49 - 10 + 1 = 40 high, the figure used in the gap sum
    // below.
    rect_rec r = {10, 10, 109, 49};
    point_rec pos = {60, 35};
    draw_clinic_cells(h, 2, &r, pos, 0, ann, 1, 1, 10);
    std::vector<std::string> texts = record_lines(dc, "text_out");
    // Stops the test here on a wrong count, since both entries are indexed next.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[0].find("\"PED\""), std::string::npos);
    EXPECT_NE(texts[1].find("\"DRM\""), std::string::npos);
    int y0, y1;
    sscanf(texts[0].c_str(), "text_out %*d %d", &y0);
    sscanf(texts[1].c_str(), "text_out %*d %d", &y1);
    // font 16: M = 12, gap = (40 - 24) / 3 = 5; the lines are gap + M apart.
    EXPECT_EQ(y1 - y0, 17);
    std::vector<std::string> hov = hotspot_texts();
    EXPECT_NE(std::find(hov.begin(), hov.end(), "Manually reinstated."), hov.end());
    EXPECT_NE(std::find(hov.begin(), hov.end(), "Canceled via the Rule Writer cancel-clinic rule."),
              hov.end());
}

TEST_F(ClinicCells, ThreeHalfDaysMoveTheFirstLineUp) {
    rect_rec r = {10, 10, 109, 69}; // 60 high: M 12, gap 6 with three, 12 with two
    point_rec pos = {60, 45};
    clinic_half_rec two[2] = {{peds, 1, 0, 0, -1, -1}, {derm, 1, 0, 0, -1, -1}};
    clinic_half_rec three[3] = {{peds, 1, 0, 0, -1, -1}, {derm, 1, 0, 0, -1, -1}, {peds, 1, 0, 0, -1, -1}};
    draw_clinic_cells(two, 2, &r, pos, 0, ann, 1, 1, 10);
    int y2;
    sscanf(record_lines(dc, "text_out")[0].c_str(), "text_out %*d %d", &y2);
    // Without this, entry 0 would still be the first line of the two-clinic drawing and the
    // difference would be 0.
    dc_record_clear(dc);
    draw_clinic_cells(three, 3, &r, pos, 0, ann, 1, 1, 10);
    // Worked through with y = 45: two half-days give 45 - 6 - 6 = 33, three give 45 - 3 - 6 - 9 =
    // 27, as 19/2 rounds down to 9.
    int y3;
    sscanf(record_lines(dc, "text_out")[0].c_str(), "text_out %*d %d", &y3);
    // With two: y - 12/2 - 6; with three: y - 6/2 - 6 - (6 + 12 + 1)/2.
    EXPECT_EQ(y2 - y3, 6);
}

// The day's state marks carry the day's status text: over the centre mark,
// or over the cell inside its outline when a request outlines it.
TEST_F(ClinicCells, TheDaysStateCarriesItsStatusText) {
    ann->days = new_day_array(ann->id);
    ann->clinic_am = new_day_array(ann->id);
    ann->clinic_am->v[10] = (int16_t)peds->id;
    rect_rec r = {10, 10, 109, 49};
    char want[600];
    cell_status_text(want, sizeof want, ST_SERVICES | ST_AM, ann, day_of_index(10), 0);
    // An empty status text would make the comparison below prove nothing.
    ASSERT_NE(want[0], 0);
    draw_clinic_state(ann, &r, 10, CDS_CALL_DAY);
    hotspot_rec *h = (hotspot_rec *)first_obj(OBJ_HOTSPOT);
    ASSERT_NE(h, nullptr) << "a hover over the state";
    // The hotspot keeps at most HOTSPOT_TEXT characters, so the expected text is cut to the same
    // length.
    EXPECT_EQ(std::string(h->text), std::string(want).substr(0, HOTSPOT_TEXT));
    EXPECT_LT(h->right - h->left, 10) << "the centre mark";
    // Clears the centre mark's hotspot so that first_obj finds the one from the next drawing.
    remove_hotspots(main_hwnd, nullptr);
    draw_clinic_state(ann, &r, 10, CDS_REQUEST);
    h = (hotspot_rec *)first_obj(OBJ_HOTSPOT);
    ASSERT_NE(h, nullptr);
    EXPECT_GT(h->right - h->left, 80) << "the cell inside its outline";
}

// Teammates with a clinic at the same time: the person's service that day,
// or a pooled one (unless pooled services are left out).
TEST_F(ClinicCells, SameTimeTeammatesAreCollected) {
    skill_rec *pgy1 = fx::skill("PGY1");
    service_rec *icu = fx::service("ICU"), *ccu = fx::service("CCU");
    staff_rec *bo = fx::person("Bo Chen", pgy1->id), *cy = fx::person("Cy Diaz", pgy1->id);
    ann->kind_field = pgy1->id;
    // Puts CCU in the pool of ICU, which is what makes Cy a teammate of Ann although their
    // services differ.
    icu->pool[0] = (int16_t)ccu->id;
    const int day = 10;
    for (staff_rec *p : {ann, bo, cy}) {
        p->days = new_day_array(p->id);
        p->clinic_am = new_day_array(p->id);
        p->clinic_am->v[day] = (int16_t)peds->id;
    }
    ann->days->v[day] = (int16_t)icu->id;
    bo->days->v[day] = (int16_t)icu->id;
    cy->days->v[day] = (int16_t)ccu->id;
    char out[400];
    // The second argument picks the half-day, 0 for morning and 1 for afternoon; the fourth, when
    // 1, leaves pooled services out. The result is the number of teammates found.
    EXPECT_EQ(clinic_same_time_text(ann, 0, day, 0, out, sizeof out), 2);
    EXPECT_STREQ(
        out,
        "Same clinic time as ICU PGY1 teammate Bo Chen.\rSame clinic time as pooled PGY1 teammate Cy Diaz.");
    EXPECT_EQ(clinic_same_time_text(ann, 0, day, 1, out, sizeof out), 1) << "pooled services left out";
    EXPECT_EQ(clinic_same_time_text(ann, 1, day, 0, out, sizeof out), 0) << "no afternoon clinic";
    // The bit is set on top of the clinic's id, so the entry still names Peds but no longer counts
    // as a clash.
    bo->clinic_am->v[day] |= 0x1000; // Bo's clinic is cancelled
    EXPECT_EQ(clinic_same_time_text(ann, 0, day, 1, out, sizeof out), 0);
    // Painted with the option on, the morning line is outlined in blue and
    // explains itself.
    clinic_opts.same_time = 1;
    // The second half-day has no clinic at all, so only the morning line can carry the clash.
    clinic_half_rec h[2] = {{peds, 1, 0, 0, -1, -1}, {nullptr, 0, 0, 0, -1, -1}};
    rect_rec r = {10, 10, 109, 49};
    draw_clinic_cells(h, 2, &r, point_rec{60, 35}, 0, ann, 1, 1, day);
    std::vector<std::string> hov = hotspot_texts();
    // Bo's clinic is still cancelled, so the hover names Cy alone, found through the pool.
    EXPECT_NE(std::find(hov.begin(), hov.end(), "Same clinic time as pooled PGY1 teammate Cy Diaz."),
              hov.end());
}

} // namespace
