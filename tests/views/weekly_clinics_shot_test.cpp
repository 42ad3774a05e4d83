// The Weekly clinics box on a real X display: the program started through
// its own entry under Xvfb on a block page that shows the clinic column,
// the box opened, and its Tuesday AM check clicked with the mouse. The
// picture is taken straight after, without a repaint of its own, so that
// what shows in Ann's clinic column is what the click repainted; the outer
// run checks the ink there and in the column's heading, and the facts the
// inner run wrote down. Skips where Xvfb is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/view_flags.h"
#include "panels/clinic_boxes.h"
#include "panels/infobox.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "views/cell_marks.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "support/files.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "support/main_shot.h"
#include "support/shown_program.h"

namespace {

const char *const shot_env = "TARVEX_WEEKLY_CLINICS_SHOT";

struct XvfbWeeklyClinics : ScratchTest {};

TEST_F(XvfbWeeklyClinics, ClickCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb weekly clinics test";
    std::string out = out_env;
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 780, 520);
    ASSERT_TRUE(program.started);
    hide_infobox(1); // the picture is of the grid
    fx::block_set b = fx::small_block();
    b.page1->ndays = 4 * 28; // four blocks: the clinic column on the screen
    settings.clinic_days_right = 1;
    settings.clinic_days_names = 0;
    goto_page(b.page1, 1);
    cursor_row = row_of_obj(b.ann->id);
    cursor_col = 1;
    full_redraw();
    pump_settled();
    ASSERT_TRUE(clinic_display_mode());
    ASSERT_TRUE(open_clinic_dialog());
    ASSERT_NE(clinic_hwnd, nullptr);
    rect_rec box;
    get_window_rect(clinic_hwnd, &box);
    move_window(clinic_hwnd, 20, 330, box.right - box.left, box.bottom - box.top, 1);
    pump_settled();
    QWidget *check = win_client_widget(get_item(clinic_hwnd, 102)); // Tuesday AM
    ASSERT_NE(check, nullptr);
    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(6, check->height() / 2));
    pump_settled();

    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(out + "weekly.png"), "PNG");
    rect_rec cell, head;
    rel_coords++;
    cell_rect(page_col_count + 1, cursor_row, &cell);
    cell_rect(page_col_count + 1, 0, &head);
    rel_coords--;
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    if (FILE *f = fopen((out + "weekly.txt").c_str(), "w")) {
        fprintf(f, "%d %d %d %d\nflag %d focus %d\nhead %d %d %d %d\n", o.x + cell.left, o.y + cell.top,
                o.x + cell.right, o.y + cell.bottom, b.ann->clinic_flags[2], get_focus() == main_hwnd,
                o.x + head.left, o.y + head.top, o.x + head.right, o.y + head.bottom);
        fclose(f);
    }
    close_clinic_dialog();
}

TEST(XvfbWeeklyClinicsShot, TheClickedCheckShowsInTheClinicColumn) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string err;
    std::string dir = run_shot_inner("weekly_clinics", "XvfbWeeklyClinics.*", shot_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    QImage img(QString::fromStdString(dir + "weekly.png"));
    ASSERT_FALSE(img.isNull());
    int l = 0, t = 0, r = 0, bt = 0, flag = 0, focus = 0, hl = 0, ht = 0, hr = 0, hb = 0;
    std::string facts = read_file(dir + "weekly.txt");
    ASSERT_EQ(sscanf(facts.c_str(), "%d %d %d %d\nflag %d focus %d\nhead %d %d %d %d", &l, &t, &r, &bt, &flag,
                     &focus, &hl, &ht, &hr, &hb),
              10)
        << facts;
    EXPECT_EQ(flag, 1) << "the check went into Ann's weekly pattern";
    EXPECT_EQ(focus, 1) << "the focus is back in the main window";
    // "Tu am" in the clinic column of Ann's row.
    int ink = 0;
    for (int y = t + 2; y <= bt - 2 && y < img.height(); y++)
        for (int x = l + 2; x <= l + 60 && x < img.width(); x++)
            ink += img.pixelColor(x, y).lightness() < 110;
    EXPECT_GT(ink, 15) << "picture: " << dir << "weekly.png";
    // The column's heading "Clinics" above it.
    EXPECT_GT(ink_in_box(img, hl, ht, hl + 60 < hr ? hl + 60 : hr, hb), 15)
        << "no heading over the clinic column; picture: " << dir << "weekly.png";
    printf("picture: %sweekly.png\n", dir.c_str());
}

} // namespace
