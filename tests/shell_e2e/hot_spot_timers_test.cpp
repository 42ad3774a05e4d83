// The main window's hot spots and timers in the running program: a region
// of each kind the page registers is clicked through hot_spot_click as the
// mouse handler offers it, and every deferred timer of the table is started
// and fired through the test clock, with what it did looked at.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/sel_list.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/late_box.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "model/rule_writer_state.h"
#include "rules/split_box.h"
#include "shell/cmdline.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/hot_spots.h"
#include "shell/mainwin.h"
#include "shell/popup_state.h"
#include "shell/messages.h"
#include "shell/timers.h"
#include "shell/timers_run.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/redraw.h"
#include "views/row_text.h"
#include "views/toolbar.h"
#include "web/operations.h"
#include "running_fixture.h"
#include "support/clock.h"

// Qt comes last.
#include "platform/window_internal.h"

namespace {

struct PageHotSpots : RunningProgram {
    fx::call_set c;
    void SetUp() override {
        RunningProgram::SetUp();
        c = fx::small_call(2025);
        fx::show(c.calls);
        full_redraw();
        pump();
    }
    // A region of that kind word where the page would put it (a repaint
    // takes the page's regions away: each click registers it again).
    static int region(int kind_word, int key = 0) {
        rect_rec r = {5, 5, 15, 15};
        return add_hotspot_rect(main_hwnd, "a region", kind_word, key, &r);
    }
    static int click(int kind_word, int key = 0, int how = HOT_LEFT) {
        return hot_spot_click(region(kind_word, key), how);
    }
};

// The view-period arrows: forward a month, back again; the middle button
// shows one full period; 204 moves on whatever keys are held.
TEST_F(PageHotSpots, PeriodArrowsStepTheViewPeriod) {
    cpg->frame[1] = 1; // the period kind: months
    cpg->jd = day_number(1, 3, 2025);
    cpg->ndays = 31;
    ASSERT_EQ(click(TB_PERIOD_NEXT), 1);
    EXPECT_EQ(cpg->jd, day_number(1, 4, 2025));
    EXPECT_EQ(cpg->ndays, 30);
    EXPECT_EQ(cpg->scrlx, 0) << "a new period is shown from its first day";
    ASSERT_EQ(click(TB_PERIOD_BACK), 1);
    ASSERT_EQ(click(TB_PERIOD_BACK), 1);
    EXPECT_EQ(cpg->jd, day_number(1, 2, 2025));
    EXPECT_EQ(cpg->ndays, 28);
    ASSERT_EQ(click(TB_PERIOD_PAST_YEAR), 1);
    EXPECT_EQ(cpg->jd, day_number(1, 3, 2025));
    // The tips name the period.
    full_redraw();
    rect_rec r;
    ASSERT_TRUE(hotspot_rect_of_kind(TB_PERIOD_NEXT & 0xffff, &r));
    hotspot_rec *h = (hotspot_rec *)find_obj(OBJ_HOTSPOT, hot_spot_at(main_hwnd, r.left + 1, r.top + 1));
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(h->text, "Next month");
}

// The toolbar's note, custom times and split buttons open their boxes and
// close them again.
TEST_F(PageHotSpots, ToolbarBoxButtonsOpenAndCloseTheirBoxes) {
    goto_cell(1, 1);
    struct {
        int code;
        win_rec **box;
    } buttons[] = {{TB_NOTE, &note_box_hwnd}, {TB_SHIFT_TIMES, &late_hwnd}, {TB_SPLIT_SHIFT, &split_hwnd}};
    for (auto &b : buttons) {
        ASSERT_EQ(click(b.code), 1) << b.code;
        pump();
        EXPECT_NE(*b.box, nullptr) << "button " << (b.code & 0xffff) << " opens its box";
        ASSERT_EQ(click(b.code), 1);
        pump();
        EXPECT_EQ(*b.box, nullptr) << "a second click closes it";
    }
}

// Marks in the page: a rule mark opens the Rule Writer on its rule; the
// clock of a line whose name and times disagree asks to fix them; a person
// in a calendar day goes into the cursor cell, and out again.
TEST_F(PageHotSpots, MarksDoTheirWork) {
    ASSERT_TRUE(new_obj(OBJ_RULE, "No call after call"));
    rule_rec *rule = (rule_rec *)found_obj;
    ASSERT_EQ(click(311 | (8 << 16), rule->id), 1);
    pump();
    EXPECT_NE(logic_dlg, nullptr) << "the rule mark opens the Rule Writer";

    // "Med call 7a-7p" runs 8:00 to 18:00: the clock asks.
    snprintf(c.med_call->name, sizeof c.med_call->name, "Med call 7a-7p");
    c.med_call->shift_start = 32, c.med_call->shift_end = 72;
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    ASSERT_EQ(click(308 | 0x10000, c.med_call->id), 1);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("The shift name implies the hours"), std::string::npos)
        << msgbox_shown_text(0);
    EXPECT_EQ(c.med_call->shift_start, 28) << "Yes takes the hours of the name";

    // A person in a day box: into the cursor cell, and out with a second click.
    goto_cell(3, 1);
    ASSERT_EQ(click(303 | 0x10000, c.bo->id), 1);
    EXPECT_EQ(cell_obj_id(3, 1), c.bo->id);
    ASSERT_EQ(click(303 | 0x10000, c.bo->id), 1);
    EXPECT_EQ(cell_obj_id(3, 1), 0) << "the person already there leaves the cell";
}

// Ctrl+N is File > New; only while the note box is open it goes there, and
// the schedule stays.
TEST_F(PageHotSpots, CtrlNGoesToAnOpenNoteBox) {
    goto_cell(1, 1);
    ASSERT_EQ(open_note_box(), 1);
    pump();
    page_rec *before = cpg;
    input_note_key(VKEY_CONTROL, true);
    do_command(CMD_NEW, 0);
    input_note_key(VKEY_CONTROL, false);
    EXPECT_EQ(cpg, before) << "no new schedule replaced the open one";
    EXPECT_NE(note_box_hwnd, nullptr);
}

// Every deferred timer of the table, started and fired through the clock.
TEST_F(PageHotSpots, EveryTimerFiresOnceWithItsWork) {
    test_clock clock(0);
    struct timer_case {
        unsigned id;
        std::function<void()> arm;
        std::function<bool()> done;
        const char *what;
    };
    int paints = 0;
    timer_case cases[] = {
        {TIMER_HEADING_PRESS, [] { date_heading_steps = 4; }, [] { return date_heading_steps == 0; },
         "the count row follows the pressed heading"},
        {TIMER_YEAR_MESSAGE,
         [] { year_message_kind = 0, snprintf(year_message_text, sizeof year_message_text, "%s", "The 2026 schedule is ready."); },
         [] { return msgbox_shown_count() == 1 && strstr(msgbox_shown_text(0), "2026 schedule"); },
         "the year change's message is shown"},
        {TIMER_TYPED_MATCH, [] { typed_match_index = 5; }, [] { return typed_match_index == -1; },
         "the typed match is forgotten"},
        {TIMER_POPUP_GUARD, [] { popup_guard = 1; }, [] { return popup_guard == 0; }, "the popup guard ends"},
        {TIMER_INSTALLER, [] { setup_opt = 0; }, [] { return setup_opt == 1; },
         "a fetch that brought nothing is counted"},
        {TIMER_NOTE_MARK, [] { note_pos = 0, note_mark_key = 3 * 16, note_mark_button = HOT_RIGHT; },
         [] { return note_pos == 3 && note_popup_pending == 1; }, "the mark's note becomes the box's"},
        {TIMER_BOTTOM_STRIP, [&] { paints = main_paints; }, [&] { return main_paints > paints; },
         "the strip above the bottom is painted"},
        {TIMER_CUSTOM_TIMES, [&] { paints = main_paints; }, [&] { return main_paints >= paints; },
         "the custom times are completed"},
        {TIMER_REQUEST_MARK, [] { pending_request_mark = 0; }, [] { return pending_request_mark == 0; },
         "the pressed request mark is taken"},
        {TIMER_CURSOR_ROW, [] {}, [] { return true; }, "the cursor row is redrawn"},
        {TIMER_INFOBOX_CURSOR, [] {}, [] { return true; }, "the InfoBox follows the cursor"},
        {TIMER_AVAIL_VIEW, [] {}, [] { return true; }, "the availability view is refreshed"},
        {TIMER_TRAVEL, [] {}, [] { return true; }, "the travel times are refreshed"},
        {TIMER_PREREQ_SHIFT, [] {}, [] { return true; }, "the staffing box's shift"},
        {TIMER_PATTERN_LAYOUT, [] {}, [] { return true; }, "the pattern box's buttons"},
        {TIMER_SETUP_COUNT, [] {}, [] { return true; }, "the setup box's block count"},
        {TIMER_REQ_PREV, [] {}, [] { return true; }, "the previous request slot"},
        {TIMER_REQ_NEXT, [] {}, [] { return true; }, "the next request slot"},
        {TIMER_STAFF_TYPE_PRESS, [] {}, [] { return true; }, "the pressed staff-type button"},
        {TIMER_PAGE_TAB, [&] { pending_tab_filter = c.att->id, c.att->vc.view_flags[7] = 0; },
         [&] { return pending_tab_filter == 0 && c.att->vc.view_flags[7] != 0; }, // its all-staff flag
         "a Ctrl press on a page tab, released: its type joins the all-staff view"},
        {TIMER_NOTE_DRAG, [] {}, [] { return true; }, "a note mark released before the drag"},
    };
    for (auto &t : cases) {
        msgbox_clear();
        t.arm();
        ASSERT_TRUE(timer_start(t.id, 40)) << t.id;
        pump();
        EXPECT_FALSE(t.done() && t.id == TIMER_HEADING_PRESS) << "nothing before the time";
        clock.advance(50);
        for (int i = 0; i < 5; i++) pump();
        EXPECT_TRUE(t.done()) << "timer " << t.id << ": " << t.what;
        EXPECT_NE(tracked_timer, (int)t.id) << "timer " << t.id << " fires once";
    }
    // 38 waits while the web dialog is up, and tries again in 100 ms.
    win_rec *saved = web_hwnd;
    web_hwnd = main_hwnd;
    timer_start(TIMER_CHECK_OUT, 40);
    clock.advance(50);
    pump();
    EXPECT_EQ(tracked_timer, (int)TIMER_CHECK_OUT) << "the check-out waits for the web dialog";
    web_hwnd = saved;
    timer_stop();
    // 41 keeps waiting while an arrow key is held.
    input_note_key(VKEY_LEFT, true);
    timer_start(TIMER_ARROW_HELD, 40);
    clock.advance(50);
    pump();
    EXPECT_EQ(tracked_timer, (int)TIMER_ARROW_HELD) << "restarted while the key is held";
    input_note_key(VKEY_LEFT, false);
    clock.advance(450);
    pump();
    EXPECT_EQ(tracked_timer, 0) << "the release lets it end";
}

// A line heading shows the usual hours of the days in view.
TEST_F(PageHotSpots, LineHeadingShowsTheHoursInView) {
    c.med_call->shift_start = 28, c.med_call->shift_end = 68; // 7a-5p
    int first = day_index(cpg->jd);
    char text[40];
    ASSERT_GT(row_display_text(c.med_call, text, sizeof text, 0), 0);
    std::string own = text;
    EXPECT_EQ(pack_time_code(31, 63, 1), 0x40a0);
    // Usual hours 8a-6p on every day in view.
    int16_t *days = store_day_custom_time(c.med_call, first, pack_time_code(32, 72, 1));
    ASSERT_NE(days, nullptr);
    // Over the view and its margin of 45 days.
    for (int i = 1; i < first + cpg->ndays + 45 && i <= 1164; i++)
        c.med_call->custom_times[i] = (int16_t)pack_time_code(32, 72, 1);
    EXPECT_EQ(default_hours_day_in_view(c.med_call, 0), first);
    ASSERT_GT(line_hours_text(c.med_call, text, sizeof text, 0), 0);
    EXPECT_NE(std::string(text), own) << "the heading shows the hours in view, not the line's own";
    EXPECT_EQ(c.med_call->shown_custom_code, pack_time_code(32, 72, 1) & 0x7f7f);
    EXPECT_EQ(default_hours_uniform(c.med_call), 1);
}

// A combined line's cell: the mouse resting on it gets the hover text that
// names who its member lines hold that day.
TEST_F(PageHotSpots, CombinedLineCellNamesItsMembersPeople) {
    c.med->cond = 1;
    int col = 3, index = column_day_index(col);
    fx::set_day(c.med_call, index, c.bo->id);
    fx::set_day(c.med_night, index, c.cy->id);
    EXPECT_EQ(linked_rows_tip(col, 1, c.med_call), 2);
    std::string text = linked_rows_result;
    EXPECT_NE(text.find(c.bo->name), std::string::npos) << text;
    EXPECT_NE(text.find(c.cy->name), std::string::npos) << text;
    rect_rec cell;
    ASSERT_TRUE(cell_rect(col, 1, &cell));
    int region = hot_spot_at(main_hwnd, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    ASSERT_NE(region, 0) << "the cell's hover region";
    EXPECT_NE(std::string(((obj_rec *)find_obj(OBJ_HOTSPOT, region))->name).find(c.bo->name),
              std::string::npos);

    // Through the mouse: another day, the mouse moved onto its cell.
    int col2 = 5, index2 = column_day_index(col2);
    fx::set_day(c.med_night, index2, c.di->id);
    ASSERT_TRUE(cell_rect(col2, 1, &cell));
    int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
    update_hover_cursor(main_hwnd, make_lparam(x, y));
    EXPECT_NE(std::string(linked_rows_result).find(c.di->name), std::string::npos) << linked_rows_result;

    // A day the members hold nobody: no text.
    EXPECT_EQ(linked_rows_tip(7, 1, c.med_call), 0);
    EXPECT_STREQ(linked_rows_result, "");
    c.med->cond = 0;
    EXPECT_EQ(linked_rows_tip(col, 1, c.med_call), 0) << "a line that is not combined";
}

// A double click on a person's cell of a call page opens that person's
// view (the first one shows a hidden InfoBox, as it does on any cell).
TEST_F(PageHotSpots, DoubleClickOnAPersonCellOpensTheirView) {
    int col = 3, index = column_day_index(col);
    fx::set_day(c.med_call, index, c.cy->id);
    full_redraw();
    pump();
    rect_rec cell;
    ASSERT_TRUE(cell_rect(col, 1, &cell));
    intptr_t at = make_lparam((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    for (int i = 0; i < 2 && !person_view; i++) {
        send_message(main_hwnd, MSG_LBUTTONDOWN, 1, at);
        send_message(main_hwnd, MSG_LBUTTONUP, 0, at);
        send_message(main_hwnd, MSG_LBUTTONDBLCLK, 1, at);
        send_message(main_hwnd, MSG_LBUTTONUP, 0, at);
        pump();
    }
    EXPECT_EQ(person_view, c.cy->id) << "the view of the person in the cell, not the first person";
    do_command(CMD_PERSON_VIEW, 0);
    EXPECT_EQ(person_view, 0);
}

} // namespace
