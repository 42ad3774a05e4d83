// The view-period arrows and Ctrl+= on a real X display, with real input:
// the program started through its own entry under Xvfb on a call schedule
// of one month, xdotool clicks the "next" arrow in the grid's corner (the
// page moves on to the next month, its title with it), then the "back"
// arrow twice; then xdotool presses Ctrl+= on a filled cell: the Rule
// Writer opens, the schedule is not marked changed and the cell keeps its
// person. Each state is photographed once the program shows it. Skips
// where Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/cells.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/process.h"
#include "model/rule_writer_state.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/redraw.h"
#include "views/titles.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt comes last.
#include "support/popup_shot.h"
#include "support/xdotool.h"

namespace {

const char *const shot_env = "TARVEX_ARROWS_SHOT";

struct XvfbArrows : ScratchTest {};

// The screen position of the middle of the main window's region of a kind.
bool region_point(int kind, int *x, int *y) {
    rect_rec r;
    if (!hotspot_rect_of_kind(kind, &r)) return false;
    QPoint g =
        win_client_widget(main_hwnd)->mapToGlobal(QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    *x = g.x(), *y = g.y();
    return true;
}

bool click_region(int kind) {
    int x, y;
    if (!region_point(kind, &x, &y)) return false;
    std::string sx = std::to_string(x), sy = std::to_string(y);
    return xdotool({"mousemove", sx.c_str(), sy.c_str(), "click", "1"});
}

bool wait_for(const std::function<bool()> &done) {
    return pump_until_seen(done);
}

void photograph(const std::string &path) {
    settle_program();
    photograph_screen(path);
}

TEST_F(XvfbArrows, ArrowsAndCtrlEqualsThroughRealInput) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb arrows test";
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 20, 20, 900, 420);
    ASSERT_TRUE(program.started);
    fx::call_set c = fx::small_call(2025);
    c.calls->frame[1] = 1; // a month's period
    c.calls->jd = day_number(1, 3, 2025);
    c.calls->ndays = c.calls->cols = 31;
    fx::show(c.calls);
    full_redraw();
    settle_program();
    std::string base = out;
    ASSERT_TRUE(click_region(203)) << "xdotool clicked the next arrow";
    ASSERT_TRUE(wait_for([] { return cpg->jd == day_number(1, 4, 2025); })) << "the page moves on to April";
    EXPECT_NE(std::string(view_title()).find("1/4 to 30/4"), std::string::npos) << view_title();
    photograph(base + "_april.png");
    ASSERT_TRUE(click_region(201));
    ASSERT_TRUE(wait_for([] { return cpg->jd == day_number(1, 3, 2025); }));
    ASSERT_TRUE(click_region(201));
    ASSERT_TRUE(wait_for([] { return cpg->jd == day_number(1, 2, 2025); })) << "back to February";
    EXPECT_NE(std::string(view_title()).find("1/2 to 28/2"), std::string::npos) << view_title();
    photograph(base + "_february.png");

    // Ctrl+= on a filled cell of a saved schedule.
    int day = column_day_index(3);
    fx::set_day(c.med_call, day, c.bo->id);
    goto_cell(3, 1);
    full_redraw();
    change_count = 0;
    settle_program();
    ASSERT_TRUE(xdotool({"key", "ctrl+equal"}));
    ASSERT_TRUE(wait_for([] { return logic_dlg != nullptr; })) << "Ctrl+= opens the Rule Writer";
    settle_program();
    EXPECT_EQ(change_count, 0) << "the schedule is not marked changed";
    EXPECT_EQ(cell_obj_id(3, 1), c.bo->id) << "the cell keeps its person";
    EXPECT_EQ(cursor_col, 3);
    photograph(base + "_rule_writer.png");
}

TEST(XvfbArrowsShot, PeriodArrowsStepTheMonthAndCtrlEqualsOpensTheRuleWriter) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    if (!xvfb_have_program("xdotool")) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    std::string dir = xvfb_out_dir("xvfb_arrows");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "arrows", err;
    int ran = xvfb_run_inner("XvfbArrows.*", shot_env, shot.c_str(), (dir + "xvfb_arrows").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    for (const char *name : {"_april.png", "_february.png", "_rule_writer.png"}) {
        QImage img(QString::fromStdString(shot + name));
        EXPECT_FALSE(img.isNull()) << shot + name;
    }
    printf("pictures: %s_*.png\n", shot.c_str());
}

} // namespace
