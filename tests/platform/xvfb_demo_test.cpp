// A demo window on a real X display: the test starts a virtual X server
// (Xvfb), runs this test program again on it with the window layer on the
// X platform, and checks the screenshot that the second run took of the
// whole screen, so what the window layer painted is what the X server shows.
// Skips when Xvfb is not installed.
#include "winloop_fixture.h"
#include "xvfb_run.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/menu.h"
#include "support/files.h"
#include "platform/window_internal.h"

#include <QWindow>

#include "paint_count.h"

static int demo_paints; // MSG_PAINTs the demo window drew

static const QColor demo_olive(130, 130, 0), demo_red(200, 30, 30), demo_blue(40, 60, 200);

// The demo window paints an olive client area with a red square and a blue
// disc into its backing image on MSG_PAINT.
static intptr_t demo_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (msg == MSG_PAINT) {
        if (QImage *img = win_backing(w)) {
            QPainter p(img);
            p.fillRect(img->rect(), demo_olive);
            p.fillRect(20, 20, 60, 60, demo_red);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(demo_blue);
            p.setPen(Qt::NoPen);
            p.drawEllipse(120, 20, 60, 60);
            p.end();
            demo_paints++;
            win_flush(w, img->rect());
        }
        validate_rect(w, nullptr);
        return 0;
    }
    return default_window_proc(w, msg, wp, lp);
}

// The second run: shows the demo window and photographs the screen.
TEST(XvfbDemoChild, ShowAndCapture) {
    const char *out = getenv("TARVEX_DEMO_SHOT");
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb demo test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    ASSERT_TRUE(register_class("tvxdemo", demo_proc, CLASS_DBLCLKS, "DEMO"));
    win_rec *w = create_window(0, "tvxdemo", "Tarvex demo", STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE, 60, 40,
                               400, 300, nullptr, 0, nullptr);
    ASSERT_NE(w, nullptr);
    rect_rec c;
    get_client_rect(w, &c);
    win_rec *bar = create_window(0, "SCROLLBAR", "", STYLE_CHILD | STYLE_VISIBLE | SCROLLBAR_VERT,
                                 c.right - 16, 0, 16, c.bottom, w, 11, nullptr);
    set_scroll_range(bar, BAR_CTL, 0, 10, 0);
    set_scroll_pos(bar, BAR_CTL, 3, 1);
    create_window(0, "EDIT", "Kavri", STYLE_CHILD | STYLE_VISIBLE, 20, 120, 160, 26, w, 1164, nullptr);
    // Mapped, exposed and painted: the client widget has put the demo's
    // drawing on the screen. A loaded machine may take long.
    QWidget *client = win_client_widget(w);
    PaintCount shown;
    shown.armed = [] { return demo_paints > 0; };
    client->installEventFilter(&shown);
    invalidate_rect(w, nullptr, 0);
    auto drawn = [&] {
        QWindow *h = client->window()->windowHandle();
        return h && h->isExposed() && shown.n > 0;
    };
    EXPECT_TRUE(pump_until(drawn, 30000)) << "the demo window was not shown and painted";
    client->removeEventFilter(&shown);
    point_rec origin{0, 0};
    client_to_screen(w, &origin);
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    std::string pos = std::string(out) + ".pos";
    FILE *f = fopen(pos.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%d %d\n", origin.x, origin.y);
    fclose(f);
    destroy_window(w);
}

TEST(XvfbDemo, WindowShowsRealPixelsOnXDisplay) {
    if (getenv("TARVEX_DEMO_SHOT")) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_demo");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_demo.png", err;
    int ran = xvfb_run_inner("XvfbDemoChild.*", "TARVEX_DEMO_SHOT", shot.c_str(), (dir + "xvfb_demo").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;

    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 800);
    EXPECT_EQ(img.height(), 600);
    int ox = -1, oy = -1;
    ASSERT_TRUE(read_shot_pos(shot, {&ox, &oy})) << shot;
    EXPECT_EQ(img.pixelColor(ox + 50, oy + 50), demo_red);
    EXPECT_EQ(img.pixelColor(ox + 150, oy + 50), demo_blue);
    EXPECT_EQ(img.pixelColor(ox + 250, oy + 200), demo_olive);
}
