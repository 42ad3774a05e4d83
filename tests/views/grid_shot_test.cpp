// The schedule grid on a real X display, photographed: the sample schedule
// is opened through the program's entry under Xvfb, and the screen is
// captured once the window has painted the page. The outer run checks
// what a person would see: the grid lines at the pixels where the
// geometry puts them (black under the heading row, grey between rows and
// columns), ink in the heading cells and in the row headings of the four
// residents, and nothing of the toolbar strip below the heading band's
// labels. Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "panels/infobox.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/startup.h"
#include "shell/status_line.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/page_layout.h"
#include "views/toolbar.h"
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
#include <functional>

#include "paint_count.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_GRID_SHOT";

struct XvfbGrid : ScratchTest {};

// Where the inner run saw the grid, for the outer run's pixel checks.
struct grid_pos {
    int vx, vy;       // the client area's top left on the screen
    int cols, rows;   // page columns and rows
    int x[16], y[10]; // column_x(0..cols + 1) and row_y(0..rows + 1)
    int hdr_h, tb_h, tb_right;
    rect_rec tab[2]; // the PGY1 and PGY2 tabs' regions
};

void save_pos(const std::string &path, const grid_pos &p) {
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return;
    fprintf(f, "%d %d %d %d %d %d %d\n", p.vx, p.vy, p.cols, p.rows, p.hdr_h, p.tb_h, p.tb_right);
    for (const rect_rec &t : p.tab) fprintf(f, "%d %d %d %d\n", t.left, t.top, t.right, t.bottom);
    for (int c = 0; c <= p.cols + 1 && c < 16; c++) fprintf(f, "%d ", p.x[c]);
    fprintf(f, "\n");
    for (int r = 0; r <= p.rows + 1 && r < 10; r++) fprintf(f, "%d ", p.y[r]);
    fprintf(f, "\n");
    fclose(f);
}

int load_pos(const std::string &path, grid_pos *p) {
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return 0;
    int ok = fscanf(f, "%d %d %d %d %d %d %d", &p->vx, &p->vy, &p->cols, &p->rows, &p->hdr_h, &p->tb_h,
                    &p->tb_right) == 7;
    for (rect_rec &t : p->tab) ok = ok && fscanf(f, "%d %d %d %d", &t.left, &t.top, &t.right, &t.bottom) == 4;
    for (int c = 0; ok && c <= p->cols + 1 && c < 16; c++) ok = fscanf(f, "%d", &p->x[c]) == 1;
    for (int r = 0; ok && r <= p->rows + 1 && r < 10; r++) ok = fscanf(f, "%d", &p->y[r]) == 1;
    fclose(f);
    return ok;
}

// The inner run: the program on the sample schedule, its loop running
// until the page has been painted, then the screen and the geometry.
TEST_F(XvfbGrid, OpenSampleAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb grid test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    std::string path = dir + "sample.sch";
    std::string text = read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch");
    ASSERT_FALSE(text.empty());
    write_all(path, text);
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    hide_infobox(1); // the InfoBox opens at start over the grid: the picture is of the grid
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    ASSERT_NE(main_hwnd, nullptr);
    move_window(main_hwnd, 10, 10, 780, 560, 1);
    ASSERT_NE(cpg, nullptr) << "no page is shown";
    // What the photograph looks at: the page painted on the exposed window
    // after the move, with its strip and a status message.
    QWidget *top = win_client_widget(main_hwnd)->window();
    static int painted;
    painted = main_paints;
    PaintCount view_shown;
    view_shown.armed = [] { return main_paints != painted; };
    win_client_widget(main_hwnd)->installEventFilter(&view_shown);
    invalidate_rect(main_hwnd, nullptr, 1);
    auto exposed = [top] { return top->windowHandle() && top->windowHandle()->isExposed(); };
    EXPECT_TRUE(pump_until_seen([&] { return exposed() && view_shown.n > 0 && tb_right > 0; }))
        << "the page was not painted with its strip";
    // A message on the status line, right of the strip's end, drawn at once.
    status_message("Sample schedule opened", 20000, 0);
    EXPECT_TRUE(pump_until_seen([] { return status_busy && status_text; })) << "no status message";
    win_client_widget(main_hwnd)->removeEventFilter(&view_shown);
    grid_pos p{};
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    p.vx = o.x;
    p.vy = o.y;
    p.cols = page_col_count < 14 ? page_col_count : 14;
    p.rows = page_row_count < 8 ? page_row_count : 8;
    for (int c = 0; c <= p.cols + 1; c++) p.x[c] = column_x(c);
    for (int r = 0; r <= p.rows + 1; r++) p.y[r] = row_y(r);
    p.hdr_h = hdr_h;
    p.tb_h = toolbar_h;
    p.tb_right = tb_right;
    for (int k = 0; k < 2; k++) hotspot_rect_of_kind((TB_TAB & 0xffff) + k, &p.tab[k]);
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    save_pos(std::string(out) + ".pos", p);
    app_finish();
    clear_schedule();
}

// Ink inside a rectangle of the screen: dark pixels, or strongly coloured
// ones (the tabs write in their staff types' colours).
int ink_in(const QImage &img, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2 && y < img.height(); y++)
        for (int x = x1; x <= x2 && x < img.width(); x++) {
            QColor c = img.pixelColor(x, y);
            n += c.lightness() < 110 || c.hslSaturation() > 150;
        }
    return n;
}

// Pixels of a rectangle that differ from its top-left pixel's colour (text
// on a filled box).
int marks_in(const QImage &img, int x1, int y1, int x2, int y2) {
    QColor face = img.pixelColor(x1, y1);
    int n = 0;
    for (int y = y1; y <= y2 && y < img.height(); y++)
        for (int x = x1; x <= x2 && x < img.width(); x++) {
            QColor c = img.pixelColor(x, y);
            n += abs(c.lightness() - face.lightness()) > 40;
        }
    return n;
}

TEST(XvfbGridShot, SampleGridIsDrawnWhereTheGeometrySaysOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_grid");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_grid.png", err;
    int ran = xvfb_run_inner("XvfbGrid.*", shot_env, shot.c_str(), (dir + "xvfb_grid").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    grid_pos p{};
    ASSERT_TRUE(load_pos(shot + ".pos", &p));
    ASSERT_EQ(p.rows, 4) << "the PGY1 page shows its four residents";
    ASSERT_GE(p.cols, 4);
    auto at = [&](int x, int y) { return img.pixelColor(p.vx + x, p.vy + y); };
    int mid_x = (p.x[1] + p.x[2]) / 2;
    // The tops of rows 1 and 2 carry the row-height handles (black, colour
    // 25, black about the line); the rows below have grey lines (colour 7)
    // at their tops, and the cells are light inside.
    for (int r = 1; r <= 2; r++) {
        EXPECT_LT(at(mid_x, p.y[r] - 1).lightness(), 40) << "no handle at the top of row " << r;
        EXPECT_LT(at(mid_x, p.y[r] + 1).lightness(), 40) << "no handle at the top of row " << r;
    }
    for (int r = 3; r <= p.rows + 1; r++) {
        QColor c = at(mid_x, p.y[r]);
        EXPECT_TRUE(c.lightness() > 60 && c.lightness() < 170)
            << "row " << r << " has no grey line at its top";
    }
    for (int r = 1; r <= p.rows; r++)
        EXPECT_GT(at(mid_x + 20, p.y[r] + 6).lightness(), 150) << "row " << r << " is not light inside";
    // Column edges: the column-width handles at columns 1 and 2, grey lines
    // at the others, across the body.
    int body_y = (p.y[3] + p.y[4]) / 2;
    for (int c = 1; c <= 2; c++)
        EXPECT_LT(at(p.x[c] - 1, body_y).lightness(), 40) << "no handle at column " << c;
    for (int c = 3; c <= p.cols && p.x[c] < 760; c++) {
        QColor edge = at(p.x[c], body_y);
        EXPECT_TRUE(edge.lightness() > 60 && edge.lightness() < 170) << "column " << c << " has no grey line";
        EXPECT_GT(at(p.x[c] + 3, body_y).lightness(), 150) << "column " << c << " is not light inside";
    }
    // Ink: block headings in row 0 and the residents' names in column 0.
    for (int c = 1; c <= 3; c++)
        EXPECT_GT(ink_in(img, p.vx + p.x[c] + 2, p.vy + p.y[0] + 2, p.vx + p.x[c + 1] - 2, p.vy + p.y[1] - 2),
                  20)
            << "no heading in column " << c;
    for (int r = 1; r <= p.rows; r++)
        EXPECT_GT(ink_in(img, p.vx + p.x[0] + 2, p.vy + p.y[r] + 2, p.vx + p.x[1] - 2, p.vy + p.y[r + 1] - 2),
                  20)
            << "no name in row " << r;
    // The strip: the PGY1 and PGY2 tabs hold their hot characters, the strip
    // ends above the heading band's labels, and the status message lies
    // right of its end.
    EXPECT_GT(p.tb_h, 0);
    EXPECT_LE(p.tb_h + 4, p.y[0] - 2 * 13) << "the strip reaches into the heading labels";
    for (const rect_rec &t : p.tab) {
        EXPECT_GT(t.right, t.left) << "a tab has no region";
        EXPECT_GT(ink_in(img, p.vx + t.left + 1, p.vy + t.top + 1, p.vx + t.right - 1, p.vy + t.bottom - 1),
                  10)
            << "a tab is empty";
    }
    EXPECT_GT(ink_in(img, p.vx + 4, p.vy + 2, p.vx + p.tb_right, p.vy + p.tb_h), 100) << "no strip drawn";
    EXPECT_GT(marks_in(img, p.vx + p.tb_right + 20, p.vy + p.tb_h / 2, p.vx + 770, p.vy + p.tb_h), 20)
        << "no status message right of the strip";
    printf("screenshot: %s\n", shot.c_str());
}

} // namespace
