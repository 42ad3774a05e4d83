// The template marks of the row headings on a real X display: the program
// started through its own entry under Xvfb on the January call schedule,
// a week of Med night stored as its template through the template box's
// store button, and a personal template of Bo's; the page is photographed
// once painted. The inner run notes where the marked heading stands and
// leaves the picture; the outer run looks at it: a grey corner at the top
// left of Med night's heading and a blue line near its bottom, none on a
// heading without templates. Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "panels/infobox.h"
#include "panels/template_box.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"
#include "support/pump.h"

#include "platform/window_internal.h"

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

const char *const shot_env = "TARVEX_TEMPLATE_MARKS_SHOT";

struct XvfbTemplateMarks : ScratchTest {};

// The screen rectangle of a cell (column 0: the row's heading).
rect_rec cell_on_screen(int col, int row) {
    rect_rec r;
    rel_coords++;
    cell_rect(col, row, &r);
    rel_coords--;
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    return {o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom};
}

TEST_F(XvfbTemplateMarks, StoreAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb template marks test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 1000, 640);
    ASSERT_TRUE(program.started);
    hide_infobox(1); // the picture is of the grid
    fx::call_month_set m = fx::call_month();
    settings.skill_level = 0;
    settings.template_opts = {};
    fx::show(m.calls);
    m.calls->ndays = 7;
    m.calls->jd = day_number(6, 1, 2025);
    for (int k = 0; k < 7; k++) fx::set_day(m.med_night, fx::jan(6 + k), (k % 2 ? m.bo : m.cy)->id);
    int row = row_of_obj(m.med_night->id), plain = row_of_obj(m.surg_call->id);
    ASSERT_GT(row, 0);
    ASSERT_GT(plain, 0);
    cursor_row = row;
    cursor_col = 1;
    // The box's store button stores the week shown: its question answered
    // Yes, then the "Template set." note.
    msgbox_test_mode(1);
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    post_message(main_hwnd, MSG_COMMAND, CMD_TEMPLATE, 0);
    pump_settled();
    ASSERT_NE(template_hwnd, nullptr) << "the template box did not open";
    settings.template_opts.use_shown = 1;
    QTest::mouseClick(win_client_widget(get_item(template_hwnd, TB_STORE)), Qt::LeftButton);
    pump_settled();
    msgbox_test_mode(0);
    ASSERT_NE(m.med_night->tpl.tplt, nullptr) << "no template stored";
    // Bo's personal template of the same week (one for each line he works).
    ASSERT_GE(store_templates(m.bo, nullptr, fx::jan(6), 7), 1);
    personal_template_notes();
    close_template_box();
    ASSERT_TRUE(repaint_main_and_wait());
    pump_settled();
    std::string shot = std::string(out) + "template_marks.png";
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shot), "PNG"));
    if (FILE *f = fopen((shot + ".pos").c_str(), "w")) {
        for (int r : {row, plain}) {
            rect_rec h = cell_on_screen(0, r);
            fprintf(f, "%d %d %d %d\n", h.left, h.top, h.right, h.bottom);
        }
        fprintf(f, "%d\n", personal_template_count(m.med_night));
        fclose(f);
    }
    // "Flag switches": Di put on Bo's Tuesday is marked, Cy's Wednesday as
    // the template has it is not. The page is photographed without the
    // flags and with them.
    fx::set_day(m.med_night, fx::jan(7), m.di->id);
    const int changed = day_to_column(day_number(7, 1, 2025)), same = day_to_column(day_number(8, 1, 2025));
    for (int on : {0, 1}) {
        sch_hdr.fdif = on;
        ASSERT_TRUE(repaint_main_and_wait());
        pump_settled();
        std::string name = std::string(out) + (on ? "switches_on.png" : "switches_off.png");
        ASSERT_TRUE(
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(name), "PNG"));
    }
    if (FILE *f = fopen((std::string(out) + "switches.pos").c_str(), "w")) {
        for (int col : {changed, same}) {
            rect_rec c = cell_on_screen(col, row);
            fprintf(f, "%d %d %d %d\n", c.left, c.top, c.right, c.bottom);
        }
        fclose(f);
    }
}

// Pixels of a small box of the picture that are grey (even channels, mid
// lightness) or blue (blue well above red and green).
int grey_in(const QImage &img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            QColor c = img.pixelColor(x, y);
            n += abs(c.red() - c.green()) < 12 && abs(c.green() - c.blue()) < 12 && c.lightness() > 60 &&
                 c.lightness() < 200;
        }
    return n;
}
int blue_in(const QImage &img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            QColor c = img.pixelColor(x, y);
            n += c.blue() > 120 && c.blue() > c.red() + 60 && c.blue() > c.green() + 60;
        }
    return n;
}

TEST(XvfbTemplateMarksShot, TheMarkedHeadingShowsItsTemplates) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string err;
    std::string dir = run_shot_inner("template_marks", "XvfbTemplateMarks.*", shot_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    std::string shot = dir + "template_marks.png";
    std::string pos = read_file(shot + ".pos");
    rect_rec marked{}, plain{};
    int personal = 0;
    ASSERT_EQ(sscanf(pos.c_str(), "%d %d %d %d %d %d %d %d %d", &marked.left, &marked.top, &marked.right,
                     &marked.bottom, &plain.left, &plain.top, &plain.right, &plain.bottom, &personal),
              9)
        << pos;
    EXPECT_EQ(personal, 1);
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    // The corner: the top left 6 x 6 pixels of the heading, inside its border.
    EXPECT_GE(grey_in(img, marked.left + 1, marked.top + 1, marked.left + 4, marked.top + 4), 6)
        << "no grey corner on the marked heading";
    EXPECT_LT(grey_in(img, plain.left + 1, plain.top + 1, plain.left + 4, plain.top + 4), 3)
        << "a corner on a heading without a template";
    // One personal template: one short blue line near the heading's bottom.
    EXPECT_GE(blue_in(img, marked.left + 1, marked.bottom - 5, marked.left + 9, marked.bottom - 1), 4)
        << "no blue line for the personal template";
    EXPECT_EQ(blue_in(img, plain.left + 1, plain.bottom - 5, plain.left + 9, plain.bottom - 1), 0);
    printf("template marks picture: %s\n", shot.c_str());

    // The switch mark: the cell that leaves the template gains pixels when
    // switches are flagged; the cell that keeps to it does not change.
    std::string spos = read_file(dir + "switches.pos");
    rect_rec moved{}, kept{};
    ASSERT_EQ(sscanf(spos.c_str(), "%d %d %d %d %d %d %d %d", &moved.left, &moved.top, &moved.right,
                     &moved.bottom, &kept.left, &kept.top, &kept.right, &kept.bottom),
              8)
        << spos;
    QImage off(QString::fromStdString(dir + "switches_off.png")),
        on(QString::fromStdString(dir + "switches_on.png"));
    ASSERT_FALSE(off.isNull());
    ASSERT_FALSE(on.isNull());
    auto differing = [&](const rect_rec &r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) n += off.pixel(x, y) != on.pixel(x, y);
        return n;
    };
    EXPECT_GE(differing(moved), 10) << "no switch mark on the cell that left the template";
    EXPECT_EQ(differing(kept), 0) << "a switch mark on a cell as the template has it";
    printf("switch mark pictures: %sswitches_on.png\n", dir.c_str());
}

} // namespace
