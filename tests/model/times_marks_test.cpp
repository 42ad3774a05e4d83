// The clocks of the grid on a recording target: the face's colour by the
// time of day, the hands, the hover texts, the marks of custom hours set by
// hand and of a shift whose name and hours are out of step.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/records.h"
#include "model/times.h"
#include "panels/late_box.h"
#include "platform/dc.h"
#include "platform/msgbox.h"
#include "record_target.h"
#include "schedfile/header.h"
#include "views/draw.h"

namespace {

struct Marks : ::testing::Test {
    dc_rec *dc = nullptr;
    service_rec *line = nullptr;
    void SetUp() override {
        fx::call_set c = fx::small_call();
        line = c.med_call;
        line->shift_start = 28; // 07:00 to 19:00
        line->shift_end = 76;
        dc = begin_record_target(200, 120);
    }
    void TearDown() override {
        printing = 0;
        custom_hours_marks_off = 0;
        sch_hdr.fivemin_mode = 0;
        end_record_target(dc);
        clear_schedule();
    }
    int count(const char *prefix) { return record_count(dc, prefix); }
    int hotspots() {
        int n = 0;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) n++;
        return n;
    }
    const hotspot_rec *last_hotspot() {
        obj_rec *last = nullptr;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) last = o;
        return (const hotspot_rec *)last;
    }
};

const rect_rec CELL = {10, 10, 89, 33};

TEST_F(Marks, ClockFaceHandsAndHover) {
    EXPECT_EQ(draw_clock(30, &CELL, 15, "7:30 am"), 1);
    EXPECT_EQ(count("ellipse"), 1); // the face
    EXPECT_EQ(count("arc"), 1);     // and its outline
    EXPECT_GE(count("line_to") + count("polyline"), 2);
    ASSERT_EQ(hotspots(), 1);
    EXPECT_STREQ(last_hotspot()->text, "7:30 am");
    // Printing registers no hover text.
    printing = 1;
    draw_clock(76, &CELL, 15, "7 pm");
    EXPECT_EQ(hotspots(), 1);
}

TEST_F(Marks, MismatchMarkOnlyForAFlaggedLine) {
    line->hours_mismatch = 0;
    EXPECT_EQ(draw_hours_mismatch_mark(line, &CELL, 40), 0);
    EXPECT_EQ(hotspots(), 0);
    line->hours_mismatch = 255;
    EXPECT_EQ(draw_hours_mismatch_mark(line, &CELL, 40), 1);
    ASSERT_EQ(hotspots(), 1);
    const hotspot_rec *h = last_hotspot();
    EXPECT_STREQ(h->text, "Begin and end times do not sync\rwith the shift name. Click to fix...");
    EXPECT_EQ(h->left, 40);
    EXPECT_EQ(h->key, line->id); // the click finds the line again
}

// A day's custom hours: low byte start + 1, high byte end + 1, 0 the
// line's own time; the offsets in bits 16-19.
TEST_F(Marks, CustomHoursClocksWhereTheHoursDiffer) {
    struct Case {
        const char *name;
        int code;
        int clocks;
    } cases[] = {
        {"start moved", 33, 1},                  // 08:00 to the line's 19:00
        {"end moved", (81 << 8), 1},             // 07:00 to 20:00
        {"both moved", 33 | (81 << 8), 2},       // 08:00 to 20:00
        {"same as the line", 29 | (77 << 8), 0}, // 07:00 to 19:00 spelled out
        {"automatic hours", 33 | CT_AUTO, 0},    // shown by the note marker, not by clocks
        {"offset without 5-minute mode", 29 | (2 << 16), 0},
    };
    for (const Case &c : cases) EXPECT_EQ(draw_custom_hours_mark(line, c.code, &CELL, 5), c.clocks) << c.name;
    sch_hdr.fivemin_mode = 1;
    EXPECT_EQ(draw_custom_hours_mark(line, 29 | (2 << 16), &CELL, 5), 1); // start 07:05
    // The row heading's hours are the base when it shows some.
    line->shown_custom_code = (int16_t)(33 | (81 << 8));
    EXPECT_EQ(draw_custom_hours_mark(line, 33 | (81 << 8), &CELL, 5), 0);
    custom_hours_marks_off = 1;
    EXPECT_EQ(draw_custom_hours_mark(line, 1 | (1 << 8), &CELL, 5), 0);
}

TEST_F(Marks, CustomHoursClocksCarryTheRangeAsHoverText) {
    EXPECT_EQ(draw_custom_hours_mark(line, 33 | (81 << 8), &CELL, 5), 2);
    ASSERT_EQ(hotspots(), 2);
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
        EXPECT_STREQ(((hotspot_rec *)o)->text, "8:00 am to 8:00 pm");
}

// Automatic hours draw no clock: a note marker names the usual hours, or
// the change from the automatic hours of a day shortly before.
TEST_F(Marks, AutomaticHoursNoteNamesTheUsualHours) {
    int16_t *days = store_day_custom_time(line, 20, 33 | CT_AUTO); // 08:00 to 19:00
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(draw_custom_hours_mark(line, 33 | CT_AUTO, &CELL, 20), 0);
    ASSERT_EQ(hotspots(), 1);
    EXPECT_STREQ(last_hotspot()->text, "8a-7p (default hours for\rMed call on this day)");
    // Two days before, other automatic hours (a day set by hand between).
    days[18] = (int16_t)(37 | CT_AUTO); // 09:00
    days[19] = (int16_t)(41);           // 10:00, by hand
    draw_custom_hours_mark(line, 33 | CT_AUTO, &CELL, 20);
    EXPECT_STREQ(last_hotspot()->text, "8a-7p (new default hours; previously 9a-7p)");
    // Before day index 15 nothing earlier is looked at; on a row heading no note.
    store_day_custom_time(line, 10, 33 | CT_AUTO);
    days[9] = (int16_t)(37 | CT_AUTO);
    draw_custom_hours_mark(line, 33 | CT_AUTO, &CELL, 10);
    EXPECT_STREQ(last_hotspot()->text, "8a-7p (default hours for\rMed call on this day)");
    int before = hotspots();
    row_heading_drawing = 1;
    draw_custom_hours_mark(line, 33 | CT_AUTO, &CELL, 20);
    row_heading_drawing = 0;
    EXPECT_EQ(hotspots(), before);
}

// The name's hours text follows the line's hours where it was located; a
// name that cannot be located is left alone.
TEST(NameHours, SyncRewritesTheHoursPartOfTheName) {
    fx::call_set c = fx::small_call();
    service_rec *l = c.med_call;
    snprintf(l->name, sizeof l->name, "Day 7a-7p ICU");
    l->shift_start = 28, l->shift_end = 76;
    store_day_custom_time(l, 3, 33 | CT_AUTO); // lets the hours text be located
    int t[2];
    ASSERT_EQ(parse_name_hours(l, t), 2);
    ASSERT_EQ(l->name_hours_pos, 4);
    l->shift_start = 32; // now 08:00 to 20:00
    l->shift_end = 80;
    EXPECT_EQ(sync_shift_name_hours(l), 1);
    EXPECT_STREQ(l->name, "Day 8a-8p ICU");
    EXPECT_EQ(l->hours_mismatch, 1);
    EXPECT_EQ(l->name_hours_end, 9);
    EXPECT_EQ(sync_shift_name_hours(l), 0); // nothing more to change
    // Without a located hours text nothing is rewritten.
    service_rec *m = c.med_night;
    snprintf(m->name, sizeof m->name, "Night 7p-7a");
    m->shift_start = 80, m->shift_end = 32;
    EXPECT_EQ(sync_shift_name_hours(m), 0);
    EXPECT_STREQ(m->name, "Night 7p-7a");
    EXPECT_EQ(m->hours_mismatch, 255); // but the mismatch is flagged
    clear_schedule();
}

TEST(NameHours, AskSetsTheImpliedHoursOnYes) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    service_rec *l = c.med_call;
    snprintf(l->name, sizeof l->name, "Day 7a-7p");
    l->shift_start = 32, l->shift_end = 80;
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(ask_name_hours(l->id), 0);
    EXPECT_EQ(l->shift_start, 32);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "\"Day 7a-7p\" is set to run from 8a-8p.\rThe shift name implies the hours "
                                       "7a-7p.\r\rChange to 7a-7p?\r\r(Choose 'No' to edit times by hand.)");
    EXPECT_EQ(cursor_col, 0);
    EXPECT_EQ(cursor_row, row_of_obj(l->id));
    // No opens the shift times box; it is a tool box that outlives the
    // document, so the case closes it.
    EXPECT_NE(late_hwnd, nullptr);
    close_late_box();
    msgbox_push_answer(ID_YES);
    l->hours_mismatch = 255;
    EXPECT_EQ(ask_name_hours(l->id), 1);
    EXPECT_EQ(l->shift_start, 28);
    EXPECT_EQ(l->shift_end, 76);
    EXPECT_EQ(l->shift_len, 48);
    EXPECT_EQ(l->hours_mismatch, 0);
    // A name without two times asks nothing.
    snprintf(l->name, sizeof l->name, "ICU 7a");
    msgbox_clear();
    EXPECT_EQ(ask_name_hours(l->id), 0);
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_NE(late_hwnd, nullptr); // the times are set by hand
    close_late_box();
    msgbox_clear();
    clear_schedule();
}

} // namespace
