// The cell menu of a call page on a real X display, photographed: the
// program started through its own entry under Xvfb, a small call schedule
// drawn, a real right click on a day cell of "Med call"; once the menu is
// on the screen it is captured and its texts written beside the picture,
// then the extra-pay item is chosen with its letter. The outer run checks
// what a person sees: the menu's texts in their order, a menu drawn over the
// grid, and the day flagged afterwards. Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/view_flags.h"
#include "shell/day_flags.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include "support/popup_shot.h"

namespace {

const char *const shot_env = "TARVEX_POPUP_SHOT";

struct XvfbPopup : ScratchTest {};

// The inner run: the program on a call schedule, the cell menu opened by a
// right click, the screen captured while the menu is up.
TEST_F(XvfbPopup, RightClickAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb popup test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 20, 20, 760, 520);
    ASSERT_TRUE(program.started);
    QWidget *client = win_client_widget(main_hwnd);
    fx::call_set c = fx::small_call(2025);
    c.calls->jd = day_number(6, 1, 2025);
    c.calls->ndays = c.calls->cols = 14;
    fx::show(c.calls);
    full_redraw();
    settle_program();
    // The centre of the third day cell of the first row (Med call).
    rect_rec r;
    rel_coords++;
    cell_rect(3, 1, &r);
    rel_coords--;
    QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(right_click_menu_shot(client, at, out, Qt::Key_P)) // "Extra &pay / moonlight"
        << "the menu was not photographed";
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 1);
    int day = column_day_index(3);
    EXPECT_TRUE(c.med_call->xpay && (c.med_call->xpay->v[day] & DF_EXTRA_PAY))
        << "the chosen item flags the day";
}

TEST(XvfbPopupShot, RightClickOnACallCellShowsItsMenuOverTheGrid) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_popup");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_popup.png", err;
    int ran = xvfb_run_inner("XvfbPopup.*", shot_env, shot.c_str(), (dir + "xvfb_popup").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    const char *want[] = {"Shift &times...",
                          "Split sh&ift...",
                          "Remote / telehealth\tCtrl+R",
                          "Extra &pay / moonlight\tCtrl+E",
                          "Vac / PTO credit",
                          "Lock assignment\tCtrl+L",
                          "Repeat from here on...",
                          "Highlight:",
                          "&Begin staffing shift"};
    expect_menu_shot(shot, want, sizeof want / sizeof *want);
    printf("popup picture: %s\n", shot.c_str());
}

} // namespace
