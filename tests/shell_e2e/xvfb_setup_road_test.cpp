// The General setup of a new call schedule on a real X display, typed in
// with real keys and clicks (xdotool): two services, two staff types and
// five people, each list photographed once it shows what was typed, then
// the Finish tab and "Display schedule". The outer run looks at the
// pictures: every list shows one row of text per record it holds; and the
// call page's InfoBox offers the five people. Skips where Xvfb or xdotool
// is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/objects.h"
#include "model/sel_list.h"
#include "panels/infobox.h"
#include "panels/setup.h"
#include "panels/staff_req_box.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "views/redraw.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "support/main_shot.h"
#include "support/shown_program.h"
#include "support/xdo.h"

namespace {

const char *const shot_env = "TARVEX_SETUP_ROAD_SHOT";

struct XvfbSetupRoad : ScratchTest {};

QWidget *control(int id) {
    win_rec *c = setup_hwnd ? get_item(setup_hwnd, id) : nullptr;
    return c ? win_client_widget(c) : nullptr;
}

int listed() {
    return setup_hwnd ? list_count(get_item(setup_hwnd, SETUP_LIST)) : -1;
}

// Photographs the screen and notes where the list lies and how many
// entries it holds, for the outer run.
void photograph_list(const std::string &base) {
    pump_settled();
    QWidget *l = control(SETUP_LIST);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(base + ".png"), "PNG");
    QPoint tl = l->mapToGlobal(QPoint(0, 0));
    if (FILE *f = fopen((base + ".png.pos").c_str(), "w")) {
        fprintf(f, "%d %d %d %d %d\n", tl.x(), tl.y(), l->width(), l->height(), listed());
        fclose(f);
    }
}

// Runs the road once the set-up box is on the screen, with the keyboard
// in its entry field: the timer looks for the box every 50 ms.
void road_when_shown(QTimer &t, bool &ran, std::function<void()> road) {
    QObject::connect(&t, &QTimer::timeout, [&t, &ran, road] {
        if (ran || !setup_hwnd || !on_screen(setup_hwnd)) return;
        ran = true;
        t.stop();
        pump_settled();
        xdo_click(control(SETUP_ENTRY));
        road();
    });
    t.start(50);
}

// The inner run: the road, typed and clicked while the box runs modally.
TEST_F(XvfbSetupRoad, TypeInAndFinish) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb set-up road test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    fx::call_schedule(2026);
    std::string base = out;
    std::vector<std::string> faults;
    bool ran = false;
    // Types names into the entry, each confirmed with Enter, and waits
    // until the list holds them.
    auto type_names = [&](const std::vector<const char *> &names) {
        for (const char *n : names) {
            int before = listed();
            xdo_type(n);
            xdo_key("Return");
            if (!pump_until_seen([&] { return listed() == before + 1; }))
                faults.push_back(std::string(n) + " did not join the list");
        }
    };
    QTimer t;
    road_when_shown(t, ran, [&] {
        type_names({"Call", "Day"});
        photograph_list(base + "services");
        xdo_key("Return"); // an empty entry moves on to the next tab
        if (!pump_until_seen([] { return setup_tab == OBJ_SKILL; })) faults.push_back("no Staff types tab");
        type_names({"MD", "RN"});
        photograph_list(base + "types");
        xdo_key("Return");
        if (!pump_until_seen([] { return setup_tab == OBJ_STAFF; })) faults.push_back("no Staff tab");
        type_names({"Brown, Sam", "Diaz, Cy", "Evans, Al", "Grant, Bo", "Hill, Di"});
        photograph_list(base + "staff");
        auto *tabs = control(SETUP_TABS)->findChild<QTabBar *>();
        if (!tabs) tabs = qobject_cast<QTabBar *>(control(SETUP_TABS));
        if (tabs) xdo_click(tabs, tabs->tabRect(tabs->count() - 1).center());
        if (!pump_until_seen([] { return control(SETUP_DISPLAY) && control(SETUP_DISPLAY)->isVisible(); }))
            faults.push_back("the Finish tab shows no Display schedule button");
        xdo_click(control(SETUP_DISPLAY));
        // xdotool's wait ran the program's loop, which took the wake-up the
        // ended box posted: its own loop is woken again.
        post_message(nullptr, MSG_NULL, 0, 0);
    });
    post_message(main_hwnd, MSG_COMMAND, CMD_GENERAL_SETUP, 0);
    ASSERT_TRUE(pump_until_seen([&] { return ran && page_list && !setup_modal; }))
        << "the set-up did not finish";
    t.stop();
    for (const std::string &f : faults) ADD_FAILURE() << f;
    // The call page's InfoBox offers the people typed in.
    cursor_col = 3;
    cursor_row = 1;
    full_redraw();
    if (infobox_hwnd) update_infobox(-100, nullptr);
    pump_settled();
    ASSERT_TRUE(repaint_main_and_wait());
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(base + "call_page.png"),
                                                         "PNG");
    build_sel_list(OBJ_STAFF);
    std::vector<std::string> offered;
    for (int i = 0; i < sel_count; i++)
        if (sel_objs[i]) offered.push_back(sel_objs[i]->name);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered,
              (std::vector<std::string>{"Brown, Sam", "Diaz, Cy", "Evans, Al", "Grant, Bo", "Hill, Di"}));
}

const char *const keys_env = "TARVEX_SETUP_KEYS";

// The inner run of a new block schedule's set-up typed in with real keys:
// on the Requirements step the requirements box comes up beside the
// set-up, and the next Enter still goes to the set-up's entry field, which
// moves on to the Clinics step; from the Finish step "Go to the first Block
// schedule" brings the InfoBox onto the screen.
TEST_F(XvfbSetupRoad, TheRequirementsBoxLeavesTheKeysWithTheSetUp) {
    if (!getenv(keys_env)) GTEST_SKIP() << "runs only inside the Xvfb set-up keys test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    // The InfoBox of the schedule open before is up; the set-up hides it
    // while the new schedule has no page.
    show_infobox();
    ASSERT_TRUE(pump_until_seen([] { return infobox_hwnd && on_screen(infobox_hwnd); }));
    fx::block_schedule(2026);
    std::vector<std::string> faults;
    bool ran = false;
    int step_after = -1;
    QTimer t;
    road_when_shown(t, ran, [&] {
        struct {
            const char *name;
            int next_step;
        } steps[] = {{"Ward", 1}, {"R1", 2}, {"Ann", 3}};
        for (auto st : steps) {
            int before = listed();
            xdo_type(st.name);
            xdo_key("Return");
            if (!pump_until_seen([&] { return listed() == before + 1; }))
                faults.push_back(std::string(st.name) + " did not join the list");
            xdo_key("Return");
            if (!pump_until_seen([&] { return setup_step == st.next_step; }))
                faults.push_back(std::string("Enter after ") + st.name + " did not go on");
        }
        if (!pump_until_seen([] { return staff_req_hwnd && on_screen(staff_req_hwnd); }))
            faults.push_back("no requirements box beside the Requirements step");
        pump_settled();
        xdo_key("Return");
        pump_until_seen([] { return setup_step == 4; });
        step_after = setup_step;
        if (step_after != 4) {
            close_general_setup(1);
            post_message(nullptr, MSG_NULL, 0, 0);
            return;
        }
        // On through the Finish step: the first block page comes with the
        // InfoBox, which the next step's text sends the user to.
        xdo_key("Return");
        if (!pump_until_seen([] { return setup_step == 5 && control(SETUP_GO_BLOCKS)->isVisible(); }))
            faults.push_back("no Finish step after the Clinics");
        xdo_click(control(SETUP_GO_BLOCKS));
        post_message(nullptr, MSG_NULL, 0, 0);
    });
    post_message(main_hwnd, MSG_COMMAND, CMD_GENERAL_SETUP, 0);
    ASSERT_TRUE(pump_until_seen([&] { return ran && !setup_modal; })) << "the set-up did not end";
    t.stop();
    for (const std::string &f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(step_after, 4) << "Enter on the Requirements step went elsewhere than the set-up";
    if (step_after != 4) return;
    ASSERT_NE(page_list, nullptr) << "no block page made";
    EXPECT_TRUE(pump_until_seen([] { return infobox_hwnd && on_screen(infobox_hwnd); }))
        << "the InfoBox is not on the screen beside the first block page";
    if (setup_hwnd) close_general_setup(1);
}

TEST(XvfbSetupRoadShot, EnterOnTheRequirementsStepGoesOn) {
    if (getenv(keys_env) || getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb") || !xvfb_have_program("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string err;
    std::string dir = run_shot_inner(
        "setup_keys", "XvfbSetupRoad.TheRequirementsBoxLeavesTheKeysWithTheSetUp", keys_env, &err);
    EXPECT_FALSE(dir.empty()) << err;
}

// Rows of a picture's rectangle that hold text: runs of lines with pixels
// darker than the list's white, separated by white lines.
int text_rows(const QImage &img, int x, int y, int w, int h) {
    int rows = 0;
    bool in_row = false;
    for (int yy = y + 2; yy < y + h - 2 && yy < img.height(); yy++) {
        bool ink = false;
        for (int xx = x + 4; xx < x + w / 2 && xx < img.width() && !ink; xx++)
            ink = img.pixelColor(xx, yy).lightness() < 200;
        if (ink && !in_row) rows++;
        in_row = ink;
    }
    return rows;
}

TEST(XvfbSetupRoadShot, EveryListShowsWhatItHolds) {
    if (getenv(shot_env) || getenv(keys_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb") || !xvfb_have_program("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string err;
    std::string dir = run_shot_inner("setup_road", "XvfbSetupRoad.*", shot_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    struct {
        const char *name;
        int rows;
    } lists[] = {{"services", 5}, {"types", 2}, {"staff", 5}}; // Vac, CME and Sick beside the two services
    for (auto l : lists) {
        std::string shot = dir + l.name + ".png";
        QImage img(QString::fromStdString(shot));
        ASSERT_FALSE(img.isNull()) << shot;
        int x = 0, y = 0, w = 0, h = 0, n = 0;
        ASSERT_TRUE(read_shot_pos(shot, {&x, &y, &w, &h, &n})) << shot;
        EXPECT_EQ(n, l.rows) << l.name << ": entries the list holds";
        EXPECT_EQ(text_rows(img, x, y, w, h), l.rows) << l.name << ": rows of text seen in " << shot;
        printf("%s list: %s\n", l.name, shot.c_str());
    }
    printf("call page: %scall_page.png\n", dir.c_str());
}

} // namespace
