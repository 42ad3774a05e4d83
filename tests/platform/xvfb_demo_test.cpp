// A demo window on a real X display: the test starts a virtual X server
// (Xvfb), runs this test program again on it with the window layer on the
// X platform, and checks the screenshot that the second run took of the
// whole screen, so what the window layer painted is what the X server shows.
// Skips when Xvfb is not installed.
#include "winloop_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/menu.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/window_internal.h"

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
            win_flush(w, img->rect());
        }
        validate_rect(w, nullptr);
        return 0;
    }
    return default_window_proc(w, msg, wp, lp);
}

static bool have_program(const char *name) {
    const char *path = getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        std::string d = dirs.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        std::string full = (d.empty() ? "." : d) + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return false;
}

// The process id in an X display's lock file, 0 when there is none.
static long lock_owner(int disp) {
    std::string lock = "/tmp/.X" + std::to_string(disp) + "-lock";
    FILE *f = fopen(lock.c_str(), "r");
    if (!f) return 0;
    long pid = 0;
    if (fscanf(f, "%ld", &pid) != 1) pid = 0;
    fclose(f);
    return pid;
}

// Ends the X server the way it cleans up after itself (its lock and
// socket go), and by force when it does not end.
static void stop_server(proc_rec *server) {
    if (proc_id(server) > 0) kill((pid_t)proc_id(server), SIGTERM);
    if (proc_wait(server, 5000) != 1) proc_kill(server);
    proc_wait(server, 2000);
    proc_release(server);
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
    pump_until([] { return false; }, 1500); // mapped, exposed, painted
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
    if (!have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    // A display number nobody uses: no lock file, or one left by a server
    // that is gone (an X server takes such a display over).
    int disp = 0;
    for (int n = 317; n < 400 && !disp; n++)
        if (lock_owner(n) <= 0 || kill((pid_t)lock_owner(n), 0) != 0) disp = n;
    ASSERT_NE(disp, 0);
    std::string dname = ":" + std::to_string(disp);
    const char *xargs[] = {dname.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr};
    proc_spec xs{"Xvfb", xargs, nullptr, nullptr, nullptr, nullptr};
    proc_rec *server = proc_start(&xs);
    ASSERT_NE(server, nullptr);
    // Ready once the lock names our server and its socket is there.
    std::string sock = "/tmp/.X11-unix/X" + std::to_string(disp);
    uint32_t t0 = plat_tick_count();
    struct stat st;
    auto ready = [&] { return lock_owner(disp) == proc_id(server) && stat(sock.c_str(), &st) == 0; };
    while (!ready() && proc_wait(server, 50) == 0 && plat_tick_count() - t0 < 10000) {
    }
    if (!ready()) {
        stop_server(server);
        FAIL() << "Xvfb did not start on " << dname;
    }

    char exe[1024];
    ASSERT_GT(plat_program_path(exe, sizeof exe), 0);
    std::string shot = "xvfb_demo.png";
    remove(shot.c_str());
    // The inner run inherits the environment: point it at the X server.
    std::string save_platform = getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : "";
    plat_setenv("DISPLAY", dname.c_str());
    plat_setenv("QT_QPA_PLATFORM", "xcb");
    plat_setenv("TARVEX_DEMO_SHOT", shot.c_str());
    // The X platform's own libraries (D-Bus) keep memory to the end; that
    // is not the window layer's to answer for in this run.
    std::string save_asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
    plat_setenv("ASAN_OPTIONS",
                (save_asan.empty() ? std::string("detect_leaks=0") : save_asan + ":detect_leaks=0").c_str());
    const char *cargs[] = {"--gtest_filter=XvfbDemoChild.*", nullptr};
    proc_spec cs{exe, cargs, nullptr, "xvfb_demo.out", "xvfb_demo.log", nullptr};
    proc_rec *child = proc_start(&cs);
    plat_setenv("ASAN_OPTIONS", save_asan.empty() ? nullptr : save_asan.c_str());
    plat_setenv("TARVEX_DEMO_SHOT", nullptr);
    plat_setenv("QT_QPA_PLATFORM", save_platform.empty() ? nullptr : save_platform.c_str());
    plat_setenv("DISPLAY", nullptr);
    ASSERT_NE(child, nullptr);
    int ended = proc_wait(child, 60000);
    int code = proc_exit_code(child);
    if (!ended) proc_kill(child);
    proc_release(child);
    stop_server(server);
    ASSERT_EQ(ended, 1);
    ASSERT_EQ(code, 0) << "the run on the X display failed; see xvfb_demo.out and xvfb_demo.log";

    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.width(), 800);
    EXPECT_EQ(img.height(), 600);
    int ox = -1, oy = -1;
    FILE *f = fopen((shot + ".pos").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%d %d", &ox, &oy), 2);
    fclose(f);
    EXPECT_EQ(img.pixelColor(ox + 50, oy + 50), demo_red);
    EXPECT_EQ(img.pixelColor(ox + 150, oy + 50), demo_blue);
    EXPECT_EQ(img.pixelColor(ox + 250, oy + 200), demo_olive);
}
