// Clicks on the main window's hot spots: which clicks a region takes, what
// its kind does, and a real double click reaching the main window.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/hot_spots.h"
#include "shell/hover_tips.h"
#include "platform/dc.h"
#include "platform/input.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "shell/timers.h"
#include "views/draw.h"
#include "views/count_boxes.h"
#include "views/hotspots.h"
#include "running_fixture.h"

#include <QtTest/QTest>

namespace {

class HotSpots : public RunningProgram {
  protected:
    void SetUp() override {
        RunningProgram::SetUp();
        fx::block_schedule(2025);
        first = fx::page(PAGE_BLOCK, "Residents", fx::skill("Residents")->id);
        second = fx::page(PAGE_BLOCK, "Fellows", fx::skill("Fellows")->id);
        set_cur_page(first);
    }
    // A region of the main window at x 10-60, y 10-30; returns its id.
    int region(int kind_word, int key = 0) {
        rect_rec r{10, 10, 60, 30};
        int id = add_hotspot_rect(main_hwnd, "tip", kind_word, key, &r);
        EXPECT_TRUE(id);
        return id;
    }
    page_rec *first = nullptr, *second = nullptr;
};

TEST_F(HotSpots, ARegionTakesOnlyTheClicksItsBitsAllow) {
    int left_only = region(16 | HOT_TAKES_LEFT);
    settings.show_toolbar = 0;
    EXPECT_EQ(hot_spot_click(left_only, HOT_RIGHT), 0) << "no right-press bit";
    EXPECT_EQ(hot_spot_click(left_only, HOT_DOUBLE), 0);
    EXPECT_EQ(hot_spot_click(left_only, HOT_RELEASE), 0);
    EXPECT_EQ(settings.show_toolbar, 0);
    EXPECT_EQ(hot_spot_click(left_only, HOT_LEFT), 1);
    EXPECT_EQ(settings.show_toolbar, 1) << "kind 16 runs the toolbar command";
    EXPECT_EQ(pressed_rect.left, 10);
    EXPECT_EQ(pressed_rect.bottom, 30);
    EXPECT_EQ(hot_spot_click(999, HOT_LEFT), 0) << "no such region";
    int unknown = region(7 | HOT_TAKES_LEFT);
    EXPECT_EQ(hot_spot_click(unknown, HOT_LEFT), 0) << "kind 7 has no work";
}

TEST_F(HotSpots, PageTabsAndStaffTypeButtonsGoToTheTypesPage) {
    int tab = region(100 | HOT_TAKES_LEFT, second->staff_type);
    EXPECT_EQ(hot_spot_click(tab, HOT_LEFT), 1);
    EXPECT_EQ(cpg, second);
    // A staff-type button goes there on the release that comes before timer
    // 14 fires.
    int button = region(5 | HOT_TAKES_LEFT, first->staff_type);
    EXPECT_EQ(hot_spot_click(button, HOT_LEFT), 1);
    EXPECT_EQ(tracked_timer, 14);
    EXPECT_EQ(cpg, second);
    send_message(main_hwnd, MSG_LBUTTONUP, 0, make_lparam(20, 20));
    EXPECT_EQ(cpg, first);
    EXPECT_EQ(tracked_timer, 0);
}

TEST_F(HotSpots, TheStatusButtonShowsTheLastMessageAgain) {
    int button = region(23 | HOT_TAKES_LEFT);
    status_message("Saved", 100, 0);
    while (status_text) status_tick();
    ASSERT_STREQ(status_last, "Saved");
    ASSERT_EQ(status_last_mark, 1);
    EXPECT_EQ(hot_spot_click(button, HOT_LEFT), 1);
    EXPECT_STREQ(status_text, "Saved");
    EXPECT_EQ(status_count, 2000);
    while (status_text) status_tick();
    // Another region's click clears the mark: the button then means help.
    int other = region(16 | HOT_TAKES_LEFT);
    hot_spot_click(other, HOT_LEFT);
    EXPECT_EQ(status_last_mark, 0);
    // That click turned the toolbar off and repainted the window, which
    // removed the regions there: the status button is registered again.
    button = region(23 | HOT_TAKES_LEFT);
    hot_spot_click(button, HOT_LEFT);
    EXPECT_EQ(last_command, (unsigned)CMD_HELP);
    EXPECT_EQ(status_text, nullptr);
}

// The main window's class takes double clicks: a real one on the window
// reaches the region that takes them.
TEST_F(HotSpots, ADoubleClickOnTheMainWindowReachesItsRegion) {
    region(16 | HOT_TAKES_DOUBLE);
    settings.show_toolbar = 0;
    QWidget *client = win_client_widget(main_hwnd);
    ASSERT_NE(client, nullptr);
    QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    pump();
    EXPECT_EQ(settings.show_toolbar, 1);
}

} // namespace

namespace {

// A region's tip shows after the mouse rested on it, beside the cursor, in
// its outline and face colours; leaving the region takes it away.
TEST_F(HotSpots, TheRegionUnderTheRestingMouseShowsItsTip) {
    rect_rec r{10, 10, 200, 40};
    ASSERT_TRUE(add_hotspot_rect(main_hwnd, "Call statistics\rof the page", 13 | HOT_TAKES_LEFT, 0, &r));
    point_rec at{50, 20};
    client_to_screen(main_hwnd, &at);
    set_cursor_pos(at.x, at.y);
    send_message(main_hwnd, MSG_MOUSEMOVE, 0, make_lparam(50, 20));
    ASSERT_NE(tip_pending, nullptr);
    EXPECT_EQ(tracked_timer, TIMER_TIP);
    timer_stop();
    tip_show(); // what timer 15 runs
    ASSERT_NE(tip_hwnd, nullptr);
    EXPECT_TRUE(tip_shown);
    EXPECT_TRUE(is_visible(tip_hwnd));
    EXPECT_TRUE(tip_capture) << "the main window watches the mouse leave";
    rect_rec w;
    get_window_rect(tip_hwnd, &w);
    EXPECT_EQ(w.left, at.x + 12);
    EXPECT_GT(w.bottom - w.top, 20) << "two lines";
    pump();
    dc_rec *dc = dc_get_window(tip_hwnd);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc_get_pixel(dc, 0, 0), code_color(22)) << "the outline";
    EXPECT_EQ(dc_get_pixel(dc, 2, w.bottom - w.top - 2), code_color(14)) << "the face";
    dc_release_window(dc);

    send_message(main_hwnd, MSG_MOUSEMOVE, 0, make_lparam(300, 200));
    EXPECT_FALSE(tip_shown);
    EXPECT_FALSE(tip_capture);
    EXPECT_FALSE(is_visible(tip_hwnd));
    tip_hide();
    EXPECT_EQ(tip_hwnd, nullptr);
}

// The mouse that left the region before the tip was due shows no tip.
TEST_F(HotSpots, NoTipWhenTheMouseLeftTheRegionMeanwhile) {
    rect_rec r{10, 10, 60, 30};
    ASSERT_TRUE(add_hotspot_rect(main_hwnd, "Toolbar", 16, 0, &r));
    send_message(main_hwnd, MSG_MOUSEMOVE, 0, make_lparam(20, 20));
    ASSERT_NE(tip_pending, nullptr);
    point_rec away{300, 300};
    client_to_screen(main_hwnd, &away);
    set_cursor_pos(away.x, away.y);
    tip_show();
    EXPECT_FALSE(tip_shown);
}

} // namespace

namespace {

TEST_F(HotSpots, TheAddARowButtonAddsAnEmptyRow) {
    set_cur_page(first);
    int before = 0;
    for (obj_rec *o = first_obj(OBJ_STAFF); o; o = o->next) before++;
    int button = region(HOT_ADD_ROW);
    EXPECT_EQ(hot_spot_click(button, HOT_LEFT), 1);
    int after = 0;
    obj_rec *last = nullptr;
    for (obj_rec *o = first_obj(OBJ_STAFF); o; o = o->next) after++, last = o;
    EXPECT_EQ(after, before + 1);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->name, "<>") << "an empty row";
}

// A toolbar button (a region drawn pressed while the button is down)
// acts on a left press.
TEST_F(HotSpots, AToolbarButtonActsOnALeftPress) {
    int button = region(16 | HOT_DRAWN_PRESSED);
    settings.show_toolbar = 0;
    EXPECT_EQ(hot_spot_click(button, HOT_LEFT), 1);
    EXPECT_EQ(settings.show_toolbar, 1);
}

} // namespace
