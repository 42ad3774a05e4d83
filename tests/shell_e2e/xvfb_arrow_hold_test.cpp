// An arrow key held down on a real X display and then let go (xdotool
// keydown and keyup, so that the program meets the key while it is still
// down, as under a person's finger): on a call page Down moves the cursor
// from the "Med call" row while the InfoBox keeps still, and once the key
// is up the box shows the cursor's line; in the person view Ctrl+Right
// held shows the next person, whom the box names once the key is up. The
// inner run writes what the box showed at each step and photographs the
// screen after each release. Skips where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "rules/request_entry.h"
#include "shell/settings.h"
#include "views/cursor.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"

// Qt comes last.
#include "support/popup_shot.h"
#include "support/xdotool.h"

#include <QImage>

namespace {

const char *const shot_env = "TARVEX_ARROW_HOLD_SHOT";

struct XvfbArrowHold : ScratchTest {};

// What the box says it shows: its caption, and the name in its name field
// (a line's caption names the service it belongs to).
std::string infobox_caption() {
    char text[200] = "", name[100] = "";
    if (infobox_hwnd) get_window_text(infobox_hwnd, text, sizeof text);
    if (infobox_item(IB_NAME) && is_visible(infobox_item(IB_NAME)))
        get_window_text(infobox_item(IB_NAME), name, sizeof name);
    return std::string(text) + (name[0] ? " - " : "") + name;
}

// Pumps until seen() holds, for at most about 3 s.
bool wait_short(const std::function<bool()> &seen) {
    for (int i = 0; i < 120 && !seen(); i++) {
        pump_program(100000);
        plat_wait_step(25);
    }
    return seen();
}

// The keyboard goes to the main window.
bool focus_main() {
    std::string id = std::to_string((unsigned long)win_client_widget(main_hwnd)->window()->winId());
    return xdotool({"windowfocus", "--sync", id.c_str()});
}

TEST_F(XvfbArrowHold, HeldArrowsCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb held-arrow test";
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 760, 360);
    ASSERT_TRUE(program.started);
    fx::call_set c = fx::small_call(2025);
    settings.view_as_table = 0;
    fx::show(c.calls);
    full_redraw();
    goto_cell(0, 1); // the "Med call" row's heading
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    update_infobox(-100, nullptr);
    settle_program();
    ASSERT_TRUE(focus_main());
    settle_program();
    std::string base = out;
    FILE *f = fopen((base + ".txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "start|%s\n", infobox_caption().c_str());

    // Down held: the cursor leaves the first row; the key may repeat.
    ASSERT_TRUE(xdotool({"keydown", "Down"}));
    bool moved = wait_short([] { return cursor_row >= 2; });
    fprintf(f, "held|%d|%s\n", moved ? cursor_row : 0, infobox_caption().c_str());
    ASSERT_TRUE(xdotool({"keyup", "Down"}));
    const obj_rec *line = nullptr;
    wait_short([&] {
        line = cell_obj(0, cursor_row);
        return line && infobox_caption().find(line->name) != std::string::npos;
    });
    fprintf(f, "released|%s|%s\n", line ? line->name : "", infobox_caption().c_str());
    settle_program();
    photograph_screen(base + "_call.png");

    // Ctrl+Right held in the person view.
    ASSERT_EQ(enter_person_view(1), 1);
    if (person_view != c.ann->id) infobox_set_staff(c.ann);
    update_infobox(-100, nullptr);
    settle_program();
    ASSERT_TRUE(focus_main());
    fprintf(f, "person|%s\n", infobox_caption().c_str());
    ASSERT_TRUE(xdotool({"keydown", "ctrl", "keydown", "Right"}));
    bool stepped = wait_short([&] { return person_view != c.ann->id; });
    fprintf(f, "held|%d|%s\n", stepped ? 1 : 0, infobox_caption().c_str());
    ASSERT_TRUE(xdotool({"keyup", "Right", "keyup", "ctrl"}));
    const staff_rec *shown = nullptr;
    wait_short([&] {
        shown = person_view_staff();
        return shown && infobox_caption().find(shown->name) != std::string::npos;
    });
    fprintf(f, "released|%s|%s\n", shown ? shown->name : "", infobox_caption().c_str());
    fclose(f);
    settle_program();
    photograph_screen(base + "_person.png");
    enter_person_view(0);
}

TEST(XvfbArrowHoldShot, TheInfoBoxCatchesUpOnceAHeldArrowIsLetGo) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    if (!xvfb_have_program("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    std::string dir = xvfb_out_dir("xvfb_arrow_hold");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "arrow_hold", err;
    int ran =
        xvfb_run_inner("XvfbArrowHold.*", shot_env, shot.c_str(), (dir + "xvfb_arrow_hold").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    std::string text = read_file(shot + ".txt");
    // Eight lines: start, held, released; person, held, released.
    char start[200] = "", held[200] = "", released[200] = "", name[100] = "";
    char person[200] = "", pheld[200] = "", preleased[200] = "", pname[100] = "";
    int row = 0, stepped = 0;
    ASSERT_EQ(sscanf(text.c_str(),
                     "start|%199[^\n]\nheld|%d|%199[^\n]\nreleased|%99[^|]|%199[^\n]\n"
                     "person|%199[^\n]\nheld|%d|%199[^\n]\nreleased|%99[^|]|%199[^\n]",
                     start, &row, held, name, released, person, &stepped, pheld, pname, preleased),
              10)
        << text;
    EXPECT_NE(std::string(start).find("Med call"), std::string::npos) << start;
    EXPECT_GE(row, 2) << "the held Down moved the cursor";
    EXPECT_NE(std::string(held).find("Med call"), std::string::npos)
        << "no refresh while the key is down: " << held;
    EXPECT_NE(std::string(name), "Med call");
    EXPECT_NE(std::string(released).find(name), std::string::npos)
        << "once the key is up the box shows the cursor's line " << name << ": " << released;

    EXPECT_NE(std::string(person).find("Ann Lee"), std::string::npos) << person;
    EXPECT_EQ(stepped, 1) << "the held Ctrl+Right showed another person";
    EXPECT_NE(std::string(pheld).find("Ann Lee"), std::string::npos)
        << "no refresh while the key is down: " << pheld;
    EXPECT_NE(std::string(pname), "Ann Lee");
    EXPECT_NE(std::string(preleased).find(pname), std::string::npos)
        << "once the key is up the box names the person shown, " << pname << ": " << preleased;
    for (const char *pic : {"_call.png", "_person.png"}) {
        QImage img(QString::fromStdString(shot + pic));
        EXPECT_FALSE(img.isNull()) << shot + pic;
    }
    printf("pictures: %s_*.png\n", shot.c_str());
}

} // namespace
