// The marks laid over cells on a recording target: the half-day glyphs,
// a person's clinic marks on a call page, the half-day markers of a clinic
// cell, and the availability marker of the person being placed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "record_target.h"
#include "shell/settings.h"
#include "views/cell_overlays.h"
#include "views/draw.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "model/cells.h"
#include "views/table_frame.h"

namespace {

struct Overlays : ::testing::Test {
    dc_rec *dc = nullptr;
    void SetUp() override {
        dc = begin_record_target(400, 200);
        compute_scaled_sizes();
    }
    void TearDown() override {
        end_record_target(dc);
        clear_schedule();
    }
    std::string all_hovers() {
        std::string out;
        for (const std::string &h : hotspot_texts()) out += h + "\n";
        return out;
    }
    // Shows the page on the whole target.
    void show_whole(page_rec *p) {
        fx::show(p);
        count_page_rows();
        page_area = client_rect;
        set_font_metrics(20);
    }
    // Paints the whole page afresh; how many of its hover texts pass.
    int painted_hovers(const std::function<bool(const std::string &)> &wanted) {
        remove_hotspots(nullptr, nullptr);
        set_clip_r(&client_rect);
        repaint_page();
        int n = 0;
        for (const std::string &h : hotspot_texts()) n += wanted(h) ? 1 : 0;
        return n;
    }
    bool hover_has(const std::string &want) {
        for (const std::string &h : hotspot_texts())
            if (h.find(want) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Overlays, HalfDayGlyphsKeepInsideTheirBound) {
    rect_rec out{}, bound = {10, 10, 30, 30};
    draw_halfday_marker(28, 28, 15, &out, HALFDAY_UP, &bound);
    EXPECT_LE(out.right, bound.right);
    EXPECT_LE(out.bottom, bound.bottom);
    EXPECT_GE(out.left, bound.left);
    EXPECT_EQ(out.bottom - out.top, 5) << "5 x the drawing scale high";
    int lines = record_count(dc, "line");
    draw_down_marker(50, 50, 15, nullptr);
    draw_halfday_marker(70, 50, 15, nullptr, HALFDAY_BRACKET, nullptr);
    EXPECT_GT(record_count(dc, "line"), lines + 3) << "a shaft with its head, and three strokes with a bar";
}

TEST_F(Overlays, AClinicCellsHalfDaysGetTheirMarkers) {
    fx::block_schedule();
    rect_rec cell = {10, 10, 109, 49};
    EXPECT_EQ(draw_clinic_day_marks(&cell, 1 | 2, nullptr, 0, 0, 1, 1), 1);
    EXPECT_TRUE(hover_has("AM clinic"));
    EXPECT_TRUE(hover_has("PM clinic"));
    EXPECT_FALSE(hover_has("Evening clinic"));
    dc_record_clear(dc);
    EXPECT_EQ(draw_clinic_day_marks(&cell, 0x10, nullptr, 0, 0, 1, 1), 1) << "a cancelled cell is ruled";
    EXPECT_GT(record_count(dc, "line"), 3);
    EXPECT_EQ(draw_clinic_day_marks(&cell, 0, nullptr, 0, 0, 1, 1), 0);
}

// Ann holds Peds on Monday morning and Derm on Tuesday afternoon: her
// Monday cell on a call page shows Monday's AM label and the post-call
// arrow of Tuesday's afternoon clinic; her Sunday cell the chevrons of
// Tuesday's clinic two days ahead.
TEST_F(Overlays, APersonsClinicsOnACallPage) {
    fx::block_set b = fx::small_block();
    service_rec *peds = fx::clinic("Peds"), *derm = fx::clinic("Derm");
    int monday = day_number(7, 7, 2025);
    ensure_clinic_day_arrays(b.ann);
    b.ann->clinic_am->v[day_index(monday)] = (int16_t)peds->id;
    b.ann->clinic_pm->v[day_index(monday + 1)] = (int16_t)derm->id;
    for (int d = -1; d < 3; d++) fx::set_day(b.ann, day_index(monday + d), b.clinic->id);
    b.clinic->avcl = 3; // the rotation allows clinics
    fx::show(fx::page(PAGE_CALL, "Call"));
    EXPECT_EQ(draw_clinic_marks(b.ann, day_index(monday), 100, 10, 40, nullptr, 0), 1);
    EXPECT_TRUE(hover_has("Tue PM Post-call clinic")) << all_hovers();
    // (The day's own label registers its hover on a window: none here.)
    dc_record_clear(dc);
    EXPECT_EQ(draw_clinic_marks(b.ann, day_index(monday - 1), 100, 10, 40, nullptr, 0), 0);
    EXPECT_TRUE(hover_has("Mon AM Post-call clinic")) << all_hovers();
    EXPECT_TRUE(hover_has("Tue PM clinic")) << "two days ahead\n" << all_hovers();
}

// A call page of a block schedule whose rows are the services themselves
// (a service without member lines): Ann on ICU call on Monday shows the
// post-call arrow of her Tuesday afternoon clinic in that cell, as she
// would on a line's row.
TEST_F(Overlays, APersonsClinicsInAServiceRowsCell) {
    fx::block_set b = fx::small_block();
    service_rec *derm = fx::clinic("Derm");
    int monday = day_number(7, 7, 2025);
    ensure_clinic_day_arrays(b.ann);
    b.ann->clinic_pm->v[day_index(monday + 1)] = (int16_t)derm->id;
    for (int d = 0; d < 2; d++) fx::set_day(b.ann, day_index(monday + d), b.clinic->id);
    b.clinic->avcl = 3; // the rotation allows clinics
    fx::set_day(b.icu, day_index(monday), b.ann->id);
    fx::show(fx::page(PAGE_CALL, "Call"));
    ASSERT_TRUE(svc_rows);
    unsigned char keep = settings.show_clinic_days;
    settings.show_clinic_days = 1;
    obj_rec *keep_row = row_rec;
    row_rec = b.icu;
    rect_rec cell = {10, 10, 109, 49};
    draw_service_cell_overlays(day_index(monday), 1, &cell, CK_PERSON, 0);
    EXPECT_TRUE(hover_has("Tue PM Post-call clinic")) << all_hovers();
    row_rec = keep_row;
    settings.show_clinic_days = keep;
}

TEST_F(Overlays, TheHighlightedPersonsAvailableDays) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    rect_rec cell = {10, 10, 109, 49};
    settings.hl_match = 1;
    settings.hl_avail = 1;
    hl_codes[0] = (int16_t)c.bo->id;
    draw_avail_marker(c.med_call, 5, &cell);
    EXPECT_TRUE(hover_has("Bo Chen is available for\rMed call on "));
    size_t shown = hotspot_texts().size();
    settings.hl_avail = 0;
    draw_avail_marker(c.med_call, 5, &cell);
    EXPECT_EQ(hotspot_texts().size(), shown) << "only while available days are shown";
    settings.hl_match = 0;
    hl_codes[0] = 0;
}

// Ann's Med call day with a later start set by hand carries a clock for the
// start (not for the end, which is the line's own) in the painted grid,
// with the day's hours as its hover text; with the clocks switched off in
// the custom-times box the grid shows none.
TEST_F(Overlays, ADayWithCustomHoursShowsItsClockInThePaintedGrid) {
    fx::call_month_set m = fx::call_month();
    m.med_call->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    m.med_call->custom_times[fx::jan(2)] = 32 + 1; // 8:00 in place of 7:00
    show_whole(m.calls);
    auto clocks = [&] {
        return painted_hovers(
            [](const std::string &h) { return h.find("8:00") == 0 && h.find(" to 5:00") != h.npos; });
    };
    EXPECT_EQ(clocks(), 1) << all_hovers();
    custom_hours_marks_off = 1;
    EXPECT_EQ(clocks(), 0);
    custom_hours_marks_off = 0;
}

// With shift times shown beside the names, a line named for other hours
// than it is set to run gets the clock mark that offers to fix it in its
// row heading; once its hours agree with its name the mark goes.
TEST_F(Overlays, ALineWhoseNameNamesOtherHoursGetsTheMismatchClock) {
    fx::call_month_set m = fx::call_month(); // Med call runs 7:00-17:00
    snprintf(m.med_call->name, sizeof m.med_call->name, "%s", "Med 8a-6p");
    uint8_t shown = settings.shift_times_shown;
    settings.shift_times_shown = 1;
    show_whole(m.calls);
    auto marks = [&] {
        return painted_hovers([](const std::string &h) {
            return h == "Begin and end times do not sync\rwith the shift name. Click to fix...";
        });
    };
    EXPECT_EQ(marks(), 1) << all_hovers();
    m.med_call->shift_start = 32, m.med_call->shift_end = 72; // 8:00-18:00, as named
    m.med_call->hours_mismatch = 0;
    m.med_call->name_check = 0;
    EXPECT_EQ(marks(), 0);
    settings.shift_times_shown = shown;
}

} // namespace
