// The print preview on a real X display, driven by real keys and mouse
// events and photographed: Ctrl+W shows the sample's PGY1 page on a white
// sheet with its shadow on the grey desk; a page of three sheets steps
// with Page Down, greying "<< Prev" on the first and "Next >>" on the
// last; "&shrink" stops at 0.5 and "&Reset scale" greys itself; Ctrl+Right
// shifts the image and the popup offers to clear the shift; a zoom
// rectangle half the width doubles the zoom and shows the scroll bars,
// "&Zoom out" hides them. Skips where Xvfb is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "../platform/dc_tools.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "panels/infobox.h"
#include "panels/print_box.h"
#include "views/page_layout.h"
#include "views/preview.h"
#include "views/print.h"
#include "views/print_sheets.h"
#include "support/files.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "paint_count.h"
#include "support/grid_count.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_PREVIEW_SHOT";

// Runs what the loop holds, as the program's own loop would, until it runs
// empty: what a key or a command posts is handled, with Qt's events.
void run_loop() {
    for (int round = 0; round < 100; round++) {
        QGuiApplication::processEvents();
        msg_rec m;
        int took = 0;
        while (peek_message(&m, nullptr, 0, 0, PEEK_REMOVE)) app_handle_message(&m), took++;
        if (!took) break;
    }
}

QWidget *client() {
    return win_client_widget(main_hwnd);
}

void key(int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(client(), (Qt::Key)qt_key, mods);
    run_loop();
}

void command(unsigned id) {
    post_message(main_hwnd, MSG_COMMAND, id, 0);
    run_loop();
}

int grayed(unsigned id) {
    return (get_menu_state(get_menu(main_hwnd), id, MENU_BYCOMMAND) & MENU_GRAYED) != 0;
}

// Saves the screen as name.png once the window has painted, with the
// sheet's screen rectangle beside it.
void photograph(const std::string &out, const char *name) {
    QWidget *top = client()->window();
    static int painted;
    painted = main_paints;
    PaintCount shown;
    client()->installEventFilter(&shown);
    invalidate_rect(main_hwnd, nullptr, 1);
    auto exposed = [top] { return top->windowHandle() && top->windowHandle()->isExposed(); };
    EXPECT_TRUE(pump_until_seen([&] { return exposed() && shown.n > 0; })) << name << " was not painted";
    client()->removeEventFilter(&shown);
    run_loop();
    std::string png = out + name + ".png";
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(png), "PNG"));
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    FILE *f = fopen((png + ".pos").c_str(), "w");
    if (!f) return;
    const rect_rec &s = preview_page_rect;
    fprintf(f, "%d %d %d %d\n", o.x + s.left, o.y + s.top, o.x + s.right, o.y + s.bottom);
    fclose(f);
    (void)painted;
}

struct XvfbPreview : ScratchTest {};

TEST_F(XvfbPreview, ShowStepScaleShiftAndZoom) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb preview test";
    std::string out = out_env;
    set_env("KAVRI", dir.c_str());
    set_env("TMPDIR", dir.c_str());
    std::string path = dir + "sample.sch";
    write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    hide_infobox(1);
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    move_window(main_hwnd, 10, 10, 760, 560, 1);
    run_loop();
    ASSERT_NE(cpg, nullptr);
    settings.print_portrait = 0;
    settings.print_color = 1;
    // The same page on paper, for the outer run to compare the lines of.
    snprintf(print_device.name, sizeof print_device.name, "%s", pdf_printer);
    ASSERT_EQ(print_command(1), 1);
    ASSERT_EQ(copy_file((dir + "Tarvex.pdf").c_str(), (out + "Tarvex.pdf").c_str(), 1), 1);
    print_device = {};

    // Ctrl+W: the sample's page on its sheet.
    key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(preview_state, 2);
    EXPECT_FALSE(preview_bars_shown());
    photograph(out, "preview");

    // Escape closes it; then a page of three sheets.
    key(Qt::Key_Escape);
    EXPECT_EQ(preview_state, 0);
    page_rec *page = cpg;
    for (int i = 0; i < 116; i++) {
        char name[20];
        snprintf(name, sizeof name, "Res %03d", i + 5);
        fx::person(name, page->staff_type);
    }
    settings.print_portrait = 1;
    key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(preview_state, 2);
    EXPECT_EQ(print_pages, 3);
    EXPECT_EQ(print_pass, 1);
    EXPECT_TRUE(grayed(CMD_PV_PREV));
    EXPECT_FALSE(grayed(CMD_PV_NEXT));
    key(Qt::Key_PageDown);
    EXPECT_EQ(print_pass, 2);
    EXPECT_FALSE(grayed(CMD_PV_PREV));
    EXPECT_FALSE(grayed(CMD_PV_NEXT));
    key(Qt::Key_PageDown);
    EXPECT_EQ(print_pass, 3);
    EXPECT_FALSE(grayed(CMD_PV_PREV));
    EXPECT_TRUE(grayed(CMD_PV_NEXT));
    photograph(out, "sheet3");
    key(Qt::Key_PageDown);
    EXPECT_EQ(print_pass, 3) << "no sheet after the last";

    // Shrink twenty times: 0.5 and no further; Reset gives 2.5 and greys.
    EXPECT_TRUE(grayed(CMD_PV_RESET));
    int kind = layout_kind() < 6 ? layout_kind() : 0;
    for (int i = 0; i < 20; i++) command(CMD_PV_SHRINK);
    EXPECT_FLOAT_EQ(cpg->print_scale[kind], 0.5f);
    EXPECT_FALSE(grayed(CMD_PV_RESET));
    command(CMD_PV_RESET);
    EXPECT_FLOAT_EQ(cpg->print_scale[kind], 2.5f);
    EXPECT_TRUE(grayed(CMD_PV_RESET));

    // Ctrl+Right three times: 0.3 inch, and the popup offers the clear.
    const char *items[8];
    preview_popup_items(items, 8);
    for (int i = 0; items[i]; i++) EXPECT_STRNE(items[i], "Clear image &shift");
    for (int i = 0; i < 3; i++) key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_NEAR(image_shift[0], 0.3f, 1e-6);
    EXPECT_EQ(image_shift[1], 0.0f);
    preview_popup_items(items, 8);
    bool offered = false;
    for (int i = 0; items[i]; i++) offered |= std::string(items[i]) == "Clear image &shift";
    EXPECT_TRUE(offered);
    image_shift[0] = 0;

    // A zoom rectangle, wider than tall, half the preview's width.
    int w = preview_base.right / 2;
    QPoint from(40, 60), to(40 + w, 60 + w / 3);
    QTest::mousePress(client(), Qt::LeftButton, Qt::NoModifier, from);
    run_loop();
    QTest::mouseMove(client(), QPoint(40 + w / 2, 60 + w / 6));
    run_loop();
    QTest::mouseMove(client(), to);
    run_loop();
    QTest::mouseRelease(client(), Qt::LeftButton, Qt::NoModifier, to);
    run_loop();
    EXPECT_NEAR(preview_zoom, 2.0f, 0.01f);
    EXPECT_TRUE(preview_bars_shown());
    EXPECT_FALSE(grayed(CMD_PV_ZOOM_OUT));
    photograph(out, "zoomed");
    command(CMD_PV_ZOOM_OUT);
    EXPECT_EQ(preview_zoom, 1.0f);
    EXPECT_FALSE(preview_bars_shown());
    EXPECT_TRUE(grayed(CMD_PV_ZOOM_OUT));

    command(CMD_PV_CLOSE);
    EXPECT_EQ(preview_state, 0);
    EXPECT_NE(get_menu(main_hwnd), nullptr);
    count_page_rows();
    EXPECT_EQ(page_row_count, 120);
    app_finish();
    clear_schedule();
}

// The outer run: the sheet is white with ink, the desk around it grey.
TEST(XvfbPreviewShot, TheSheetLiesOnTheDesk) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string dir = xvfb_out_dir("xvfb_preview");
    ASSERT_FALSE(dir.empty());
    std::string err;
    ASSERT_EQ(xvfb_run_inner("XvfbPreview.ShowStepScaleShiftAndZoom", shot_env, dir.c_str(),
                             (dir + "xvfb_preview").c_str(), &err),
              1)
        << err;
    QImage img(QString::fromStdString(dir + "preview.png"));
    ASSERT_FALSE(img.isNull());
    int l, t, r, b;
    FILE *f = fopen((dir + "preview.png.pos").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%d %d %d %d", &l, &t, &r, &b), 4);
    fclose(f);
    ASSERT_GT(r - l, 200);
    ASSERT_GT(b - t, 100);
    int white = 0, ink = 0, all = 0;
    for (int y = t + 3; y < b - 3; y += 2)
        for (int x = l + 3; x < r - 3; x += 2) {
            QColor c = img.pixelColor(x, y);
            all++;
            white += c.lightness() > 245;
            ink += c.lightness() < 110;
        }
    EXPECT_GT(white, all / 2) << "the sheet is white";
    EXPECT_GT(ink, 20) << "the page is drawn on the sheet";
    QColor desk = img.pixelColor(l - 12, (t + b) / 2);
    EXPECT_EQ(desk.red(), 194) << "the desk around the sheet";
    EXPECT_EQ(desk.green(), 192);
    QColor shadow = img.pixelColor(r + 1, (t + b) / 2);
    EXPECT_LT(shadow.lightness(), 60) << "the shadow along the right";
    // The sheet shows the grid lines the printed page has.
    std::string raster = dir + "paper";
    ASSERT_EQ(run_tool({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-png", "-singlefile",
                        dir + "Tarvex.pdf", raster}),
              0);
    QImage paper(QString::fromStdString(raster + ".png"));
    ASSERT_FALSE(paper.isNull());
    grid_lines_rec want = count_grid_lines(paper);
    grid_lines_rec shown = count_grid_lines(img, QRect(QPoint(l + 3, t + 3), QPoint(r - 3, b - 3)));
    EXPECT_GT(want.down, 5);
    EXPECT_NEAR(shown.across, want.across, 1) << "the sheet's row lines";
    EXPECT_NEAR(shown.down, want.down, 1) << "the sheet's column lines";
}

} // namespace
