// The block cell menu on a real X display, photographed: the program
// started through its own entry under Xvfb, a small block schedule drawn, a
// real right click on a person's block cell that holds two rotations; once
// the menu is on the screen it is captured and its texts written beside the
// picture, then the blue-text item is chosen with its letter. The outer run
// checks the menu's texts in their order, a menu drawn over the grid, and
// the rotation kept from blue text afterwards. Skips where Xvfb is not
// installed.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/abbr.h"
#include "model/view_flags.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include "support/popup_shot.h"

namespace {

const char *const shot_env = "TARVEX_BLOCK_POPUP_SHOT";

struct XvfbBlockPopup : ScratchTest {};

TEST_F(XvfbBlockPopup, RightClickAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb block popup test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 20, 20, 760, 520);
    ASSERT_TRUE(program.started);
    QWidget *client = win_client_widget(main_hwnd);
    fx::block_set b = fx::small_block(2025);
    b.page1->col_unit = 4; // twelve custom blocks
    fx::show(b.page1);
    for (obj_rec *o = service_list; o; o = o->next) assign_abbr(o, OBJ_SERVICE);
    count_page_rows();
    int ann_row = row_of_obj(b.ann->id);
    int first = column_day_index(2), end = column_day_index(3);
    for (int i = first; i < end; i++) fx::set_day(b.ann, i, i < first + 14 ? b.icu->id : b.wards->id);
    full_redraw();
    settle_program();
    // The centre of Ann's second block, ICU then Wards.
    rect_rec r;
    rel_coords++;
    cell_rect(2, ann_row, &r);
    rel_coords--;
    QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_TRUE(right_click_menu_shot(client, at, out, Qt::Key_B)) << "the menu was not photographed";
    EXPECT_EQ(cursor_col, 2);
    EXPECT_EQ(cursor_row, ann_row);
    EXPECT_EQ(b.icu->nobl, 1) << "\"Don't show ICU as &blue text\" keeps the rotation from blue text";
    EXPECT_EQ(b.wards->nobl, 0);
}

TEST(XvfbBlockPopupShot, RightClickOnABlockCellShowsItsMenuOverTheGrid) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_block_popup");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_block_popup.png", err;
    int ran =
        xvfb_run_inner("XvfbBlockPopup.*", shot_env, shot.c_str(), (dir + "xvfb_block_popup").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    const char *want[] = {"Add a &request...",
                          "&Copy",
                          "&Lock ICU",
                          "&Lock all assignments in block except ICU",
                          "Don't show ICU as &blue text",
                          "Highlight:",
                          "&show Requests",
                          "show &X-coverage"};
    expect_menu_shot(shot, want, sizeof want / sizeof *want);
    printf("block cell menu picture: %s\n", shot.c_str());
}

} // namespace
