// The calendar format on a recording target: where days fall in the week
// grid (weekday columns, Monday-first weeks, five-day clinic weeks, month
// breaks), the probes that answer geometry with drawing off and leave
// everything as they found it, the cursor's steps, the overflow marker and
// the handles' texts, and what the row lines show and mark.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/rule_types.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "rules/day_after.h"
#include "rules/rule_fixture.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "views/calendar.h"
#include "views/calendar_rows.h"
#include "views/draw.h"
#include "model/sched_header.h"
#include "rules/avail.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/request_marks.h"
#include "views/text_layout.h"
#include "views/toolbar.h"
#include "views/view_layout.h"

namespace {

// Gives each test a fresh 2025 call schedule and a 1400 by 1000 target that records drawing calls
// as text lines. The tests work on the program's globals, so one that changes person_view,
// fixed_row_obj, printing or export_mode has to put it back itself: TearDown restores only
// settings and cal_strike_filled by name.
struct Calendar : ::testing::Test {
    fx::call_set c;
    dc_rec *dc = nullptr;
    settings_rec saved_settings;
    void SetUp() override {
        // The whole record is copied before a test can touch an option, so tests may leave any
        // setting changed when they end.
        saved_settings = settings;
        c = fx::small_call(2025);
        dc = begin_record_target(1400, 1000);
        page_area = {0, 0, 1399, 999};
    }
    void TearDown() override {
        end_record_target(dc);
        free_font_cache(1);
        settings = saved_settings;
        // This switch is a global of its own and not a field of settings, so the line above does
        // not bring it back.
        cal_strike_filled = 0;
        clear_schedule();
    }
    // Shows page p from day jd for n days in calendar format and paints it.
    void show(page_rec *p, int jd, int n) {
        // Page columns count days from jd, starting at 1: with jd on 1 March, column 4 is 4 March.
        // The scroll is set to 0 here, so a test that wants a scrolled page has to set scrlx or
        // scrly after this call.
        p->jd = jd;
        p->ndays = n;
        p->view_mode = VIEW_CALENDAR;
        p->scrlx = p->scrly = 0;
        fx::show(p);
        paint();
    }
    // Shows page p in table format from the year's first day, scrolled to
    // column scrlx, and paints it.
    void show_table(page_rec *p, int scrlx) {
        // Tests pass a day's index less 2 as scrlx, so that a day in early March is scrolled into
        // view instead of standing some sixty columns to the right. The day looked for must lie
        // within the 120 days shown.
        p->jd = sched_first_jd;
        p->ndays = 120;
        p->view_mode = VIEW_TABLE;
        p->scrlx = scrlx;
        fx::show(p);
        paint();
    }
    void paint() {
        // Emptying the record first means that record_lines and record_count tell of the latest
        // paint only. Tests that compare two paints therefore have to take their counts from the
        // first before calling this again.
        dc_record_clear(dc);
        set_clip_r(&client_rect);
        repaint_page();
        flush_lines();
    }
    // The weekday column of a day's box, from its x.
    int column_of(int jd) {
        // The integer division drops any offset smaller than a box, so a left edge one pixel
        // inside the fourth box still gives 3. Returns -1 for a day the grid does not show. The
        // result is the weekday column only while the page is not scrolled sideways.
        rect_rec r;
        if (!cal_day_rect(jd, &r)) return -1;
        return (r.left - cal_x0) / cal_box_w;
    }
    // Tells week rows apart: days of one week have equal tops and a later week has a greater one.
    // To be asked only for days that the grid shows.
    int top_of(int jd) {
        rect_rec r;
        cal_day_rect(jd, &r);
        return r.top;
    }
};

// ---------------------------------------------------------------------------
// The week grid

TEST_F(Calendar, FirstDayFallsInItsWeekdayColumn) {
    // Counted from Sunday as 0, Wednesday is column 3; counted from Monday it is 2. Four days on
    // is Sunday 5 January, which opens the second week row.
    int wed = day_number(1, 1, 2025); // a Wednesday
    show(c.calls, wed, 31);
    EXPECT_EQ(column_of(wed), 3) << "Sunday-first weeks";
    EXPECT_EQ(column_of(wed + 4), 0) << "the Sunday after starts the next week row";
    EXPECT_GT(top_of(wed + 4), top_of(wed));
    settings.monday_first = 1;
    paint();
    EXPECT_EQ(column_of(wed), 2) << "Monday-first weeks";
}

// The period arrows stand in the corner above the row headings in the
// calendar format as in the table format: without them a month's calendar
// could not be stepped to the next month from the page.
TEST_F(Calendar, ThePeriodArrowsStandInTheCornerInBothFormats) {
    struct {
        const char *name;
        int calendar;
    } cases[] = {{"table", 0}, {"calendar", 1}};
    for (const auto &k : cases) {
        if (k.calendar)
            show(c.calls, day_number(1, 7, 2025), 31);
        else
            show_table(c.calls, 0);
        rect_rec back, next;
        // Regions are looked up by the low 16 bits of their command, so the command constant is
        // masked in the same way here and when the regions are removed below.
        ASSERT_TRUE(hotspot_rect_of_kind(TB_PERIOD_BACK & 0xffff, &back)) << k.name;
        ASSERT_TRUE(hotspot_rect_of_kind(TB_PERIOD_NEXT & 0xffff, &next)) << k.name;
        EXPECT_LT(back.right, next.left) << k.name;
        EXPECT_GE(back.top, toolbar_h) << k.name << ": below the toolbar";
        if (k.calendar) {
            EXPECT_LT(next.right, cal_x0) << "left of the week grid";
        }
        // Taken away so that the calendar's turn cannot find the arrows left by the table's turn
        // and pass without having drawn its own.
        remove_hotspots_kind(TB_PERIOD_BACK & 0xffff);
        remove_hotspots_kind(TB_PERIOD_NEXT & 0xffff);
    }
}

TEST_F(Calendar, FiveDayClinicWeeksStartOnMondayAndSkipWeekends) {
    // The page starts on a Saturday on purpose: its first two days fall on the hidden weekend, so
    // the first day shown, Monday 3 March, is the page's third.
    page_rec *clin = fx::page(PAGE_CLINIC, "Clinic");
    settings.clinic_no_weekends = 1;
    int sat = day_number(1, 3, 2025); // a Saturday
    show(clin, sat, 28);
    // Columns count from 0, so 4 as the last one means five weekday columns.
    EXPECT_EQ(cal_last_col, 4);
    // A null rectangle is allowed when only the answer matters, whether the day is shown at all.
    EXPECT_FALSE(cal_day_rect(sat, nullptr)) << "the Saturday is not shown";
    EXPECT_FALSE(cal_day_rect(sat + 1, nullptr)) << "nor the Sunday";
    EXPECT_EQ(column_of(sat + 2), 0) << "the Monday starts the first week";
    // The grid begins on a Monday although the page does not. That shift must stay inside the
    // painting, because a changed jd would move every column number of the page by two days.
    EXPECT_EQ(clin->jd, sat) << "the page keeps its first day after the paint";
    // From Friday 7 March one step right lands on Monday 10 March.
    cursor_col = 7;
    cursor_row = 0;
    // Hidden days keep their column numbers. Column 7 is Friday 7 March, and the step has to pass
    // over columns 8 and 9, the weekend, to reach 10.
    cal_step_cursor(1, 0, 1);
    EXPECT_EQ(cursor_col, 10);
    cal_step_cursor(-1, 0, 1);
    EXPECT_EQ(cursor_col, 7) << "and back over the weekend to Friday";
}

TEST_F(Calendar, SeparateMonthsStartMarchOnANewWeekRow) {
    // Twenty days from 20 February run to 11 March, so the page crosses one month end, and it does
    // so in the middle of a week: 28 February is a Friday and 1 March the Saturday beside it.
    int feb20 = day_number(20, 2, 2025);
    show(c.calls, feb20, 20);
    int mar1 = day_number(1, 3, 2025), feb28 = mar1 - 1; // Friday and Saturday
    EXPECT_EQ(top_of(mar1), top_of(feb28)) << "without the option they share a week";
    settings.cal_month_breaks = 1;
    paint();
    EXPECT_GT(top_of(mar1), top_of(feb28)) << "1 March starts a new week row";
    EXPECT_EQ(column_of(mar1), 6) << "in its own weekday column";
}

TEST(CalendarMonths, MonthChangesAreCountedAcrossTheYear) {
    // There is no fixture in this test, so the settings are saved and restored by hand.
    settings_rec saved = settings;
    settings.cal_month_breaks = 1;
    struct {
        int d, m, y, ndays, changes;
    } cases[] = {
        {15, 11, 2024, 92, 3},                          // 15 November to 14 February
        {1, 3, 2025, 31, 0},                            // one month
        {1, 1, 2025, 210, 6},                           // seven months
        {15, 1, 2025, 201, 7},                          // across August: 7 changes, no extra
        {1, 1, 2025, 365, 11},   {1, 1, 2025, 380, 12}, // January to January: twelve more bands
        {15, 12, 2024, 400, 13},                        // December to January of the year after next
    };
    // Comparing month numbers alone would fail over a year's end, so years have to count as twelve
    // months. In the last case December 2024 to January 2026 is 1 + 24 - 12 = 13 changes, and in
    // the first November to February is 2 + 12 - 11 = 3.
    for (auto &k : cases)
        EXPECT_EQ(cal_month_changes(day_number(k.d, k.m, k.y), k.ndays), k.changes) << k.d << "/" << k.m;
    settings.cal_month_breaks = 0;
    // The same span gave 3 with the option on, so the 0 comes from the option and not from the
    // dates.
    EXPECT_EQ(cal_month_changes(day_number(15, 11, 2024), 92), 0) << "off: no bands";
    settings = saved;
}

// ---------------------------------------------------------------------------
// Probes

TEST_F(Calendar, HitDayIsStrictAndFindsTheBoxInside) {
    int first = day_number(1, 3, 2025);
    show(c.calls, first, 31);
    rect_rec r;
    ASSERT_TRUE(cal_day_rect(first + 3, &r));
    EXPECT_TRUE(cal_hit_day((r.left + r.right) / 2, (r.top + r.bottom) / 2, 0));
    // hit_col is a page column counted from 1, so the day three after the first is 4.
    EXPECT_EQ(hit_col, 4);
    EXPECT_FALSE(cal_hit_day(r.left, (r.top + r.bottom) / 2, 0)) << "on the left border";
    EXPECT_FALSE(cal_hit_day((r.left + r.right) / 2, r.bottom, 0)) << "on the bottom border";
    // A miss also resets hit_col. Without that, the 4 from the hit above would still stand and a
    // caller could take it for the day under the mouse.
    EXPECT_EQ(hit_col, -1);
    EXPECT_FALSE(cal_hit_day(2, 2, 0)) << "outside the grid";
}

TEST_F(Calendar, CellRectOfAColumnScrolledOffToTheLeftIsAtX0) {
    int sun = day_number(2, 3, 2025);
    show(c.calls, sun, 28);
    // Set after the paint and not followed by another one: the rectangle has to follow the scroll
    // as it stands when asked. Sunday is weekday column 0 and is scrolled off, yet the call
    // succeeds with an empty rectangle at the grid's left edge.
    c.calls->scrlx = 2;
    rect_rec r;
    ASSERT_TRUE(cal_cell_rect(1, 1, &r)) << "the Sunday's line";
    EXPECT_EQ(r.left, cal_x0);
    EXPECT_EQ(r.right, cal_x0);
    ASSERT_TRUE(cal_cell_rect(4, 1, &r)) << "Wednesday is shown";
    EXPECT_GT(r.right, r.left);
    // Wednesday is weekday column 3. With two columns scrolled off it stands second in the grid,
    // one box width from the left edge, plus one pixel for the box's border.
    EXPECT_EQ(r.left, cal_x0 + 1 + (3 - 2) * cal_box_w);
}

TEST_F(Calendar, ProbesLeaveCursorScrollAndDrawingAsFound) {
    int first = day_number(1, 3, 2025);
    show(c.calls, first, 31);
    // The cursor and both scrolls get values other than their defaults, so a probe that resets
    // them instead of restoring them is caught.
    cursor_col = 5;
    cursor_row = 2;
    c.calls->scrly = 1;
    c.calls->scrlx = 1;
    obj_rec *row = cur_row;
    uint8_t on = repaint_on;
    int regions = (int)hotspot_texts().size();
    // Clears what show() painted, so that any text_out counted at the end can only come from the
    // probes.
    dc_record_clear(dc);
    rect_rec r;
    // The rectangles and answers of these five calls are ignored on purpose; what counts is the
    // state they leave behind.
    cal_cell_rect(9, 1, &r);
    cal_day_rect(first + 10, &r);
    cal_hit_day(300, 300, 0);
    cal_hit_test(300, 300, 0);
    cal_max_row();
    EXPECT_EQ(cursor_col, 5);
    EXPECT_EQ(cursor_row, 2);
    EXPECT_EQ(c.calls->scrly, 1);
    EXPECT_EQ(c.calls->scrlx, 1);
    EXPECT_EQ(cur_row, row);
    EXPECT_EQ(repaint_on, on);
    EXPECT_EQ((int)hotspot_texts().size(), regions) << "no hover regions from the probes";
    EXPECT_EQ(record_count(dc, "text_out"), 0) << "the probes drew nothing";
}

TEST_F(Calendar, HitCellFindsTheLineAndMovesTheCursor) {
    int first = day_number(1, 3, 2025);
    show(c.calls, first, 31);
    rect_rec line2;
    ASSERT_TRUE(cal_cell_rect(3, 2, &line2));
    // With 1 as the last argument the cursor goes to the cell that was hit. The probe test passes
    // 0 and finds the cursor unmoved.
    EXPECT_TRUE(cal_hit_test(line2.left + 5, (line2.top + line2.bottom) / 2, 1));
    EXPECT_EQ(hit_col, 3);
    EXPECT_EQ(hit_row, 2);
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 2);
    rect_rec cell;
    // Callers of cell_rect need not know which format the page is in, so for a calendar page it
    // has to give the same place as cal_cell_rect.
    ASSERT_TRUE(cell_rect(3, 2, &cell)) << "the grid's cell_rect asks the calendar";
    EXPECT_EQ(cell.top, line2.top);
}

TEST_F(Calendar, MaxRowReachesTheLastWeek) {
    int first = day_number(1, 3, 2025); // a Saturday: six week rows
    // The first week row holds 1 March alone. The 30 days left fill four more rows and put two
    // days in a sixth.
    show(c.calls, first, 31);
    // The result is a y position in pixels, the bottom of the last week row, and not a row number.
    EXPECT_EQ(cal_max_row(), cal_y0 + 6 * cal_box_h);
}

// ---------------------------------------------------------------------------
// The frame's texts

TEST_F(Calendar, DateLabelsHandlesAndTheOverflowMarker) {
    // The added lines make a day box overflow at the default row height. The ASSERT below checks
    // that this really happened, since without an overflow there is neither a marker nor a hint to
    // look for.
    for (int k = 0; k < 6; k++) fx::line(("Extra " + std::to_string(k)).c_str(), c.med);
    int first = day_number(1, 3, 2025);
    show(c.calls, first, 31);
    ASSERT_LT(cal_rows_fit, cal_lines) << "more lines than a box holds";
    std::vector<std::string> tips = hotspot_texts();
    auto has = [&](const std::string &t) {
        for (auto &s : tips)
            if (s == t) return true;
        return false;
    };
    char want[200];
    // The counts are read after the paint, because how many lines fit depends on the box height
    // laid out there. The date is that of the following week row: 1 March is a Saturday, so the
    // next row starts on 2 March.
    snprintf(
        want, sizeof want,
        "Only %d of %d rows are visible.\rUse the horizontal handle above or\rleft of  ' %s '  to make rows "
        "taller.",
        cal_rows_fit, cal_lines, "2 Mar");
    EXPECT_TRUE(has(want)) << "1 March's box names the next week's first day";
    EXPECT_TRUE(has("Resize margin"));
    EXPECT_TRUE(has("Resize columns"));
    EXPECT_TRUE(has("Resize rows"));
    std::vector<std::string> texts = record_lines(dc, "text_out");
    auto drawn = [&](const char *t) {
        // The quotes are part of what is searched for, so "4" matches only a text that is exactly
        // 4, and not 14 or 24.
        std::string q = std::string("\"") + t + "\"";
        for (auto &s : texts)
            if (s.find(q) != std::string::npos) return true;
        return false;
    };
    // Either form of the date will do, with the year or without it.
    EXPECT_TRUE(drawn("1 March 2025") || drawn("1 March")) << "the first of the month names it";
    EXPECT_TRUE(drawn(". . ."));
    EXPECT_TRUE(drawn("4")) << "a plain day shows its number";
}

TEST_F(Calendar, SplitDaysAndThePersonsStaffDays) {
    int first = day_number(1, 3, 2025);
    // The page starts on the first of the month, so 10 is the page column and the day of the month
    // at once. It has to be set before show(), which paints.
    c.calls->split_days[0] = 10; // 10 March
    show(c.calls, first, 31);
    bool found = false;
    for (auto &s : hotspot_texts()) found |= s == "Switch day";
    EXPECT_TRUE(found);
}

TEST_F(Calendar, APersonsPageMarksDaysOffStaffAndTheHireAndLastDays) {
    int first = day_number(2, 3, 2025);
    // The hire day is 5 March and the last day 12 March, and both count as on staff. That leaves 2
    // to 4 March before and 13 to 15 March after in a page of 14 days, six regions in all.
    c.ann->hire = first + 3;
    c.ann->quit = first + 10;
    person_view = 1;
    fixed_row_obj = c.ann;
    show(c.calls, first, 14);
    int off = 0;
    for (auto &s : hotspot_texts()) off += s == "Not on staff";
    std::vector<std::string> texts = record_lines(dc, "text_out");
    auto drawn = [&](const char *t) {
        std::string q = std::string("\"") + t + "\"";
        for (auto &s : texts)
            if (s.find(q) != std::string::npos) return true;
        return false;
    };
    // TearDown does not reset these two, and the next test would otherwise paint a person's page
    // for somebody whose schedule has been cleared.
    fixed_row_obj = nullptr;
    person_view = 0;
    EXPECT_EQ(off, 3 + 3) << "three days before the hire day and three after the last";
    EXPECT_TRUE(drawn("Hire date"));
    EXPECT_TRUE(drawn("Last day"));
}

// A person's page colours the date band of a special day in the day's
// colour, as the schedule's own calendar does; other days stay plain.
TEST_F(Calendar, APersonsPageShowsTheSpecialDays) {
    int first = day_number(2, 3, 2025);
    c.calls->special_days = new_day_array(c.calls->id);
    ASSERT_NE(c.calls->special_days, nullptr);
    // Fills in a colour: its brush chosen for a rectangle.
    auto fills_of = [&](int colour) {
        // The brush is written as the six hex digits the record uses, and each time it is selected
        // gives one line, so the number of lines is the number of fills.
        char brush[40];
        snprintf(brush, sizeof brush, "select_brush %06x", (unsigned)code_color(slot_letter(colour)));
        return (int)record_lines(dc, brush).size();
    };
    person_view = 1;
    fixed_row_obj = c.ann;
    show(c.calls, first, 14);
    // The same colour may be in use elsewhere on the page, so the fills before any special day are
    // counted first and only the difference is judged.
    int plain = fills_of(3);
    c.calls->special_days->v[day_index(first + 4)] = 3; // Blue
    c.calls->special_days->v[day_index(first + 5)] = 3;
    paint();
    int blue = fills_of(3);
    rect_rec box;
    ASSERT_TRUE(cal_day_rect(first + 4, &box));
    fixed_row_obj = nullptr;
    person_view = 0;
    EXPECT_EQ(blue - plain, 2) << "one band for each of the two days";
}

// ---------------------------------------------------------------------------
// Row lines

TEST_F(Calendar, CursorPersonAndSpouseLinesAreHighlighted) {
    int first = day_number(2, 3, 2025);
    int d = day_index(first);
    fx::set_day(c.med_call, d, c.ann->id);
    fx::set_day(c.med_night, d + 1, c.ann->id);
    fx::set_day(c.surg_call, d + 1, c.bo->id);
    // The link is set on Ann's side only. The cursor will stand on Ann, and Bo's line is found
    // from there.
    c.ann->spouse = (int16_t)c.bo->id;
    settings.hl_match = 1;
    show(c.calls, first, 14);
    // The cursor is placed after show() and the page painted again, as the highlights depend on
    // who is in the cursor's cell. Column 1 is 2 March, where Ann has Med call.
    cursor_col = 1;
    cursor_row = row_of_obj(c.med_call->id);
    paint();
    uint32_t eleven = code_color(11);
    // code_color mixes in the global fade_percent, so the expected faded colour is made by setting
    // it for one call. It must be back at 0 before anything else asks for a colour.
    fade_percent = 70;
    uint32_t faded = code_color(11);
    fade_percent = 0;
    char want_hl[40], want_fade[40];
    snprintf(want_hl, sizeof want_hl, "%06x", eleven & 0xFFFFFF);
    snprintf(want_fade, sizeof want_fade, "%06x", faded & 0xFFFFFF);
    rect_rec ann2, bo2;
    ASSERT_TRUE(cal_cell_rect(2, row_of_obj(c.med_night->id), &ann2));
    ASSERT_TRUE(cal_cell_rect(2, row_of_obj(c.surg_call->id), &bo2));
    // A fill is the brush selected, then the rectangle.
    std::vector<std::string> l = record_lines(dc, "");
    // Walks the record in order and remembers the last brush selected, because a rectangle's own
    // line does not say its colour. The space after the second number in the pattern keeps a top
    // of 12 from matching 120.
    auto filled = [&](const rect_rec &r, const char *color) {
        std::string brush = std::string("select_brush ") + color, current;
        char at[40];
        snprintf(at, sizeof at, "rectangle %d %d ", r.left, r.top);
        for (auto &line : l) {
            if (line.rfind("select_brush", 0) == 0) current = line;
            if (line.rfind(at, 0) == 0 && current == brush) return true;
        }
        return false;
    };
    int hl = filled(ann2, want_hl), fade = filled(bo2, want_fade);
    EXPECT_GT(hl, 0) << "the cursor's person on another line: colour 11";
    EXPECT_GT(fade, 0) << "the spouse: colour 11 faded 70%";
}

TEST_F(Calendar, TwoLinesOneDayAreMarkedOnBoth) {
    int first = day_number(2, 3, 2025);
    int d = day_index(first);
    fx::set_day(c.med_call, d, c.cy->id);
    fx::set_day(c.surg_call, d, c.cy->id);
    settings.asterisk_duals = 1;
    show(c.calls, first, 7);
    int marks = 0;
    // The text names both lines and is the same on each of them, so two equal regions are
    // expected, one for each cell Cy stands in.
    for (auto &s : hotspot_texts()) marks += s == "Assigned to Med call & Surg call";
    EXPECT_EQ(marks, 2) << "both lines carry the mark";
    settings.asterisk_duals = 0;
    paint();
    remove_hotspots(nullptr, nullptr);
    marks = 0;
    for (auto &s : hotspot_texts()) marks += s.rfind("Assigned to", 0) == 0;
    EXPECT_EQ(marks, 0) << "off without the option";
}

// With "Flag switches", a cell whose person differs from what the line's
// template gives that day is marked with whom the template had, the
// template repeating week after week; a day the template leaves empty is
// marked "- unstaffed -" unless switches are flagged only where the
// template has someone.
TEST_F(Calendar, CellsThatLeaveTheTemplateAreMarked) {
    int first = day_number(3, 3, 2025), d = day_index(first); // a Monday
    fx::set_day(c.med_call, d, c.ann->id);
    fx::set_day(c.med_call, d + 1, c.bo->id);
    // The template takes in the seven days from Monday: Ann, then Bo, then five empty days. It is
    // stored before the changes below, which would otherwise become part of it.
    ASSERT_EQ(store_line_template(c.med_call, d, 7), 1);
    fx::set_day(c.med_call, d + 1, c.cy->id); // Bo's day
    fx::set_day(c.med_call, d + 2, c.di->id); // a day nobody had
    fx::set_day(c.med_call, d + 7, c.cy->id); // Ann's day a week on
    sch_hdr.fdif = 1;
    // Paints before counting, so a change of option made between two calls shows in the next
    // count.
    auto tips = [&](const char *text) {
        paint();
        int n = 0;
        for (auto &s : hotspot_texts()) n += s == text;
        return n;
    };
    show(c.calls, first, 14);
    // The template also gives Bo the Tuesday of the second week, where the line is empty. The
    // count of one shows that a cell left empty is not marked; only the first Tuesday, where Cy
    // stands in for Bo, is.
    EXPECT_EQ(tips("Switch, from Bo Chen"), 1);
    EXPECT_EQ(tips("Switch, from Ann Lee"), 1) << "Ann's own day is not marked, her next Monday is";
    EXPECT_EQ(tips("Switch, from - unstaffed -"), 1);
    settings.template_opts.filled_only = 1;
    EXPECT_EQ(tips("Switch, from - unstaffed -"), 0);
    EXPECT_EQ(tips("Switch, from Bo Chen"), 1);
    sch_hdr.fdif = 0;
    EXPECT_EQ(tips("Switch, from Bo Chen"), 0) << "off without the option";
}

TEST_F(Calendar, TheTablesLineCellsCarryTheMarksToo) {
    int first = day_number(2, 3, 2025);
    int d = day_index(first);
    fx::set_day(c.med_call, d, c.cy->id);
    fx::set_day(c.surg_call, d, c.cy->id);
    fx::set_day(c.med_night, d, c.di->id);
    // Only Di's record names a spouse, so although Cy is on call the same day, a single cell gets
    // the spouse mark.
    c.di->spouse = (int16_t)c.cy->id;
    c.di->spouse_flag = 1;
    settings.asterisk_duals = 1;
    settings.spouse_problems = 1;
    show_table(c.calls, d - 2);
    int twice = 0, spouse = 0;
    for (auto &s : hotspot_texts()) {
        twice += s == "Assigned to Med call & Surg call";
        // Only the beginning is compared, as the text goes on with the lines the spouse is on.
        spouse += s.rfind("Spouse Cy Diaz on call for", 0) == 0;
    }
    EXPECT_EQ(twice, 2) << "both table cells carry the mark";
    EXPECT_EQ(spouse, 1) << "Di's cell names her spouse's lines";
}

// A person the line's staff-by rule turns away gets its mark in the line's
// cell, in the table and the calendar; its tip names the rule, and a rule
// called a staff-by rule is not called one twice.
TEST_F(Calendar, LineCellsMarkAPersonTheStaffByRuleTurnsAway) {
    int first = day_number(2, 3, 2025);
    int d = day_index(first);
    fx::set_day(c.med_night, d, c.di->id);
    fx::set_day(c.med_night, d + 1, c.ann->id);
    auto count = [](const char *tip) {
        int n = 0;
        for (auto &s : hotspot_texts()) n += s == tip;
        return n;
    };
    const struct {
        const char *rule, *tip;
    } names[] = {
        {"Ann only", "Not available per staff-by rule\r'Ann only'"},
        {"Staff-by seniors", "Not available per 'Staff-by seniors'"},
    };
    for (const auto &n : names) {
        rule_rec *by = rx::rule(n.rule, RT_STAFFBY);
        // The rule lets Ann alone through. Di, on the first day, is turned away and Ann, on the
        // second, is not, so exactly one mark is due in each format.
        rx::cond(by, CK_STAFF, {c.ann->id});
        c.med_night->sbru = (int16_t)by->id;
        // Regions from the round or format before are cleared, since the count has to be that of
        // one paint.
        remove_hotspots(nullptr, nullptr);
        show_table(c.calls, d - 2);
        EXPECT_EQ(count(n.tip), 1) << "Di's cell, not Ann's: " << n.rule;
        remove_hotspots(nullptr, nullptr);
        show(c.calls, first, 7);
        EXPECT_EQ(count(n.tip), 1) << "the calendar's line too: " << n.rule;
    }
    // With no rule on the line the same two people stay in their cells, and no mark of this kind
    // may be left.
    c.med_night->sbru = 0;
    remove_hotspots(nullptr, nullptr);
    show_table(c.calls, d - 2);
    for (auto &s : hotspot_texts()) EXPECT_EQ(s.rfind("Not available per", 0), std::string::npos) << s;
}

// The persons of the day boxes' available-staff hover regions.
static std::vector<int> avail_staff_keys() {
    // Hover regions are ordinary objects in the OBJ_HOTSPOT list. The command is compared by its
    // low 16 bits only, and the key holds the person's id. Somebody available on several days
    // appears once for each region, so the result may hold repeats.
    std::vector<int> keys;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
        if ((((hotspot_rec *)o)->command & 0xffff) == (HOT_AVAIL_STAFF & 0xffff))
            keys.push_back(((hotspot_rec *)o)->key);
    return keys;
}

TEST_F(Calendar, DayBoxesListTheStaffAvailableForTheCursorsLine) {
    int first = day_number(2, 3, 2025);
    // Boxes with room for the names under the lines.
    for (int k = 0; k < VIEW_SLOTS; k++) {
        // Every slot gets the size, so the boxes are large whichever slot the calendar reads.
        c.calls->col_width[k] = 240;
        c.calls->row_height[k] = 160;
    }
    show(c.calls, first, 7);
    cursor_col = 1;
    cursor_row = row_of_obj(c.med_call->id);
    paint();
    std::vector<int> keys = avail_staff_keys();
    EXPECT_GE(keys.size(), 7u) << "each of the seven boxes lists somebody";
    for (int k : keys) EXPECT_NE(find_obj(OBJ_STAFF, k), nullptr);
    struct {
        const char *what;
        int row, person_view, shifts;
    } quiet[] = {
        {"the cursor on the date row", 0, 0, 0},
        {"one person's page", 1, 1, 0},
        {"a shift page", 1, 0, 1},
    };
    for (auto q : quiet) {
        show(q.shifts ? c.shifts : c.calls, first, 7);
        // show() has just painted with the cursor where the previous case left it, which may have
        // listed staff. Those regions must go before the case's own cursor and view are set and
        // painted.
        remove_hotspots(nullptr, nullptr);
        cursor_col = 1;
        cursor_row = q.row ? row_of_obj(c.med_call->id) : 0;
        person_view = (unsigned char)q.person_view;
        paint();
        // Put back before the check, so the next case's show() does not paint a person's page.
        person_view = 0;
        EXPECT_TRUE(avail_staff_keys().empty()) << q.what;
    }
}

TEST_F(Calendar, ABrokenDayAfterLinkIsMarkedInTheCalendarAndTheTable) {
    int first = day_number(2, 3, 2025);
    int d = day_index(first);
    // The link ties Med call to Med night of the day before. Cy has Med night on 3 March and Med
    // call on 4 March, so the mark belongs to the later cell and names the earlier line.
    add_rule_link(c.med_call, c.med_night, 1);
    fx::set_day(c.med_night, d + 1, c.cy->id);
    fx::set_day(c.med_call, d + 2, c.cy->id);
    const std::string tip = "Cy Diaz is on\rMed night the previous day.";
    auto marked = [&] {
        for (auto &s : hotspot_texts())
            if (s == tip) return true;
        return false;
    };
    show(c.calls, first, 7);
    EXPECT_TRUE(marked()) << "calendar";
    remove_hotspots(nullptr, nullptr);
    show_table(c.calls, d - 2);
    EXPECT_TRUE(marked()) << "table";
    remove_hotspots(nullptr, nullptr);
    printing = 1;
    paint();
    // Reset before the check, as no teardown does it and later paints would be taken for printing.
    printing = 0;
    EXPECT_FALSE(marked()) << "not on paper";
}

TEST_F(Calendar, UnstaffedSundayStrokes) {
    int sun = day_number(2, 3, 2025);
    // The lowest bit stands for Sunday: 0x7E is 1111110 in binary, with bits 1 to 6 set for Monday
    // to Saturday and bit 0 clear.
    c.med_call->weekdays = 0x7E; // not Sundays
    c.surg_call->weekdays = 0x7E;
    int d = day_index(sun);
    fx::set_day(c.surg_call, d, c.di->id);
    for (int filled_option = 0; filled_option < 2; filled_option++) {
        cal_strike_filled = (uint8_t)filled_option;
        show(c.calls, sun, 7);
        rect_rec empty, filled;
        ASSERT_TRUE(cal_cell_rect(1, row_of_obj(c.med_call->id), &empty));
        ASSERT_TRUE(cal_cell_rect(1, row_of_obj(c.surg_call->id), &filled));
        std::vector<std::string> l = record_lines(dc, "");
        // A stroke is a move_to followed at once by a line_to at half the line's height. Both ends
        // must match to the pixel, so a shorter or longer stroke is not taken for the one asked
        // for.
        auto stroke = [&](const rect_rec &r, int x1, int x2, int color) {
            char pen[32];
            snprintf(pen, sizeof pen, "%06x", code_color(color) & 0xFFFFFF);
            int y = (r.top + r.bottom) / 2;
            char from[48], to[48];
            snprintf(from, sizeof from, "move_to %d %d", x1, y);
            snprintf(to, sizeof to, "line_to %d %d", x2, y);
            // Written as i + 1 < size, because size - 1 would wrap round to a huge number for an
            // empty record.
            for (size_t i = 0; i + 1 < l.size(); i++)
                if (l[i] == from && l[i + 1] == to) return true;
            return false;
        };
        int s2 = scaled_px[2];
        // For a line from x 0 to 100 the stroke runs from 75 to 100 less the scaled inset. The
        // filled line below is instead struck from edge to edge, with the inset at both ends.
        EXPECT_TRUE(stroke(empty, empty.right - (empty.right - empty.left) / 4, empty.right - s2, 7))
            << "an empty line: a short grey stroke over its last quarter";
        EXPECT_EQ(stroke(filled, filled.left + s2, filled.right - s2, 15), filled_option == 1)
            << "a filled line is struck only with the option";
    }
}

TEST(CalendarClasses, ServiceColourClasses) {
    fx::call_schedule();
    struct {
        const char *name;
        int wpon, cls;
    } cases[] = {
        {"sick leave", 0, 12}, {"Sick", 0, 12},   {"Vacation", 0, 9}, {"vac", 0, 9},
        {"CME days", 0, 1},    {"Clinic", 0, 15}, {"WPON on", 1, 4},  {"sick", 2, 13},
    };
    for (auto &k : cases) {
        service_rec *s = fx::service(k.name);
        s->wpon = (uint8_t)k.wpon;
        int cls = 0;
        // A name that fits no class makes the function return false, but it still sets the class
        // to 15, as "Clinic" shows. A wpon of 1 or 2 wins over the name: "sick" is 12 by name
        // alone and 13 with wpon 2.
        EXPECT_EQ(classify_service_name(s, &cls), k.cls != 15) << k.name;
        EXPECT_EQ(cls, k.cls) << k.name;
        EXPECT_EQ(service_class(s), k.cls) << k.name;
    }
    EXPECT_EQ(service_class(nullptr), 0);
    clear_schedule();
}

TEST(CalendarPersonView, EntryTexts) {
    struct {
        int code, count;
        const char *text;
        int color;
    } cases[] = {
        {0, 0, "", 7},        {1, 0, "Avail.", 9},  {2, 0, "Unav.", 8},    {3, 0, "", 7},
        {4, 0, "- - - -", 7}, {5, 1, "1 shift", 9}, {5, 3, "3 shifts", 9}, {9, 0, "", 15},
    };
    for (auto &k : cases) {
        char buf[40];
        // Starts at a value that is no expected colour, so the check fails if the function leaves
        // it unset. The count matters only for code 5, with "shift" in the singular for 1, and an
        // unknown code such as 9 gives an empty text and colour 15.
        int color = -1;
        person_entry_text(k.code, k.count, buf, sizeof buf, &color);
        EXPECT_STREQ(buf, k.text) << k.code;
        EXPECT_EQ(color, k.color) << k.code;
    }
}

TEST_F(Calendar, TheLegendStandsUnderTheCalendarWithTheLinesFootnotes) {
    sch_hdr.print_footnotes = 1;
    // The bit of value 2 turns the line's footnote on. Surg call gets a text but not the bit, so
    // its text must stay out of the legend.
    c.med_night->legend = 2;
    str_set("Beeper 77", &c.med_night->fnot);
    str_set("Not listed", &c.surg_call->fnot); // its footnote bit is off
    int first = day_number(2, 3, 2025);
    show(c.calls, first, 14);
    // Fourteen days from a Sunday fill exactly two week rows, so the grid ends two box heights
    // below cal_y0.
    int bottom = cal_y0 + 2 * cal_box_h;
    int seen = 0, other = 0;
    for (auto &l : record_lines(dc, "text_out")) {
        int x, y;
        if (sscanf(l.c_str(), "text_out %d %d", &x, &y) != 2) continue;
        if (l.find("\"Beeper 77\"") != std::string::npos) {
            seen++;
            EXPECT_GT(y, bottom) << "below the last week row";
        }
        other += l.find("Not listed") != std::string::npos;
    }
    sch_hdr.print_footnotes = 0;
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(Calendar, AClinicLayersHalvesExportWithTheCancelledOneMarked) {
    page_rec *clin = fx::page(PAGE_CLINIC, "Clinics");
    clin->staff_type = c.att->id;
    service_rec *peds = fx::clinic("Peds"), *derm = fx::clinic("Derm");
    int mon = day_number(3, 3, 2025);
    int d = day_index(mon);
    c.ann->clinic_am = new_day_array(c.ann->id);
    c.ann->clinic_pm = new_day_array(c.ann->id);
    c.ann->clinic_am->v[d] = (int16_t)peds->id;
    // A half day is stored as the clinic's id, and the 0x1000 bit added to it marks that half as
    // cancelled while the id can still be read from the rest.
    c.ann->clinic_pm->v[d] = (int16_t)(derm->id | 0x1000);
    clin->jd = mon;
    clin->ndays = 7;
    clin->view_mode = VIEW_CALENDAR;
    fx::show(clin);
    ASSERT_TRUE(clinic_layer);
    // The export gathers its text in a buffer, so it is emptied before each run. export_mode is 2
    // for HTML and 1 for the form with ordinary spaces, and it goes back to 0 at once because
    // other code behaves differently while it is set.
    export_reset();
    export_mode = 2;
    export_calendar();
    export_mode = 0;
    std::string t = export_text();
    EXPECT_NE(t.find("Peds"), std::string::npos) << t;
    // The HTML form writes the text's spaces as "&nbsp;"; the tags stay.
    EXPECT_NE(t.find("<b>canceled:&nbsp;Derm</b>"), std::string::npos) << t;
    EXPECT_NE(t.find("<font style='font-size:80%'>"), std::string::npos) << "a tag keeps its spaces\n" << t;
}

TEST_F(Calendar, ExportGivesDatesAndNamesByWeekBands) {
    int sun = day_number(2, 3, 2025);
    int d = day_index(sun);
    fx::set_day(c.med_call, d, c.bo->id);
    fx::set_day(c.med_call, d + 7, c.cy->id);
    c.calls->jd = sun;
    c.calls->ndays = 14;
    c.calls->view_mode = VIEW_CALENDAR;
    fx::show(c.calls);
    export_reset();
    export_mode = 1;
    export_calendar();
    export_mode = 0;
    std::string t = export_text();
    EXPECT_NE(t.find("2 March"), std::string::npos) << t;
    EXPECT_NE(t.find("Bo Chen"), std::string::npos) << t;
    EXPECT_NE(t.find("Cy Diaz"), std::string::npos) << t;
    EXPECT_NE(t.find("Med call"), std::string::npos) << "the row labels" << t;
    // The first band covers 2 to 8 March, so the first 9 in the text is taken to be the date that
    // opens the second band.
    EXPECT_LT(t.find("Bo Chen"), t.find("9")) << "the second week's band follows the first";
}

// With the web option that greys out the unavailable on, a printed or
// exported calendar shows a person put on a day they asked off in colour
// 44; without the option in their usual colour.
TEST_F(Calendar, ExportGreysOutAPersonOnADayTheyCannotWork) {
    int sun = day_number(2, 3, 2025);
    int d = day_index(sun);
    fx::set_day(c.med_call, d, c.bo->id);
    if (!c.bo->days) c.bo->days = new_day_array(c.bo->id);
    c.bo->days->v[d] = 2; // the day off Bo asked for
    // The request was written straight into the array, so answers already worked out about who can
    // work that day have to be dropped.
    reset_workable_caches(nullptr);
    c.calls->jd = sun;
    c.calls->ndays = 7;
    c.calls->view_mode = VIEW_CALENDAR;
    fx::show(c.calls);
    char grey[8];
    export_color_hex(44, grey);
    auto html = [] {
        export_reset();
        export_mode = 2;
        export_calendar();
        export_end_table(0);
        export_mode = 0;
        return export_text();
    };
    // The colour the export gives the name: the hex of its font tag.
    auto colour_of = [](const std::string &t, const char *name) {
        // Finds the name and searches backwards for the nearest colour before it; the 7 skips
        // "color=#" and the next six characters are the hex digits. A missing name and a name
        // without a colour give different words, so a failure tells which it was.
        size_t at = t.find(name);
        if (at == std::string::npos) return std::string("missing");
        size_t tag = t.rfind("color=#", at);
        return tag == std::string::npos ? std::string("none") : t.substr(tag + 7, 6);
    };
    sch_hdr.punx = 0;
    std::string t = html();
    EXPECT_NE(colour_of(t, "Bo&nbsp;Chen"), grey) << "greyed without the option\n" << t;
    // The check above would also pass if the name were not in the export at all, so its presence
    // is checked separately.
    EXPECT_NE(colour_of(t, "Bo&nbsp;Chen"), "missing") << t;
    sch_hdr.punx = 1;
    t = html();
    EXPECT_EQ(colour_of(t, "Bo&nbsp;Chen"), grey) << t;
    // On screen the name keeps its colour: the option is for what is
    // printed or exported.
    EXPECT_EQ(unavailable_mark_due(c.bo, d, c.med_call), 0);
    c.bo->days->v[d] = 3; // a day off given: nothing to point out
    // The export mode is set and the web option is still on, so the 0 can only come from the day's
    // new value.
    export_mode = 2;
    EXPECT_EQ(unavailable_mark_due(c.bo, d, c.med_call), 0);
    export_mode = 0;
    sch_hdr.punx = 0;
}

} // namespace
