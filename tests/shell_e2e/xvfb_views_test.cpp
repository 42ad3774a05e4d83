// Every view a user switches to, in the real program on a real X display:
// started on the sample block schedule and on a call schedule of its own,
// each view asked for by its menu item (a real click on the menu bar and
// on the item) and by its accelerator (a real key press in the window),
// photographed, copied as text through Edit > "Copy page as text" and
// printed to a PDF. The inner run writes, per step, the picture, the text
// the Clipboard got, the PDF and the view flags; the outer run reads them
// back as a person would compare them with the schedule: the statistics
// list every person with the tally columns, by service lists the services
// with their people, the days-down table has the days as its rows, and
// leaving a view gives the page back as it was. No step leaves a "not in
// the program yet" line in the debug log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "model/view_flags.h"
#include "model/term.h"
#include "panels/infobox.h"
#include "panels/print_box.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/clipboard.h"
#include "schedfile/title.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "views/titles.h"
#include "xvfb_run.h"
#include "../platform/dc_tools.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"
#include "support/saved_schedule.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include "support/main_shot.h"
#include "support/shown_program.h"

namespace {

const char *const shot_env = "TARVEX_VIEWS_SHOT";

// One way to a view: a menu and its item, or a key with its modifiers.
struct way_rec {
    const char *step;        // the name of the step's files
    const char *menu, *item; // the menu's and the item's texts without "&", or null
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};

// The menu action of a text (its "&" and its "\t" accelerator left out).
QAction *find_action(QWidget *w, const QString &text) {
    for (QAction *a : w->actions()) {
        QString t = a->text();
        t.remove('&');
        if (t.section('\t', 0, 0) == text) return a;
    }
    return nullptr;
}

struct XvfbViews : ScratchTest {
    std::string out;
    QWidget *client = nullptr;
    int ring_seen = 0;
    std::string not_built; // "not in the program yet" lines met

    // Clicks the menu's title on the bar, then the item; 0 when either is
    // missing or the item is grey.
    int menu_click(const char *menu, const char *item) {
        QMenuBar *bar = client->window()->findChild<QMenuBar *>();
        if (!bar) return 0;
        QAction *title = find_action(bar, menu);
        if (!title || !title->menu()) return 0;
        QMenu *m = title->menu();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
        pump_until_seen([m] { return m->isVisible(); });
        QAction *a = find_action(m, item);
        if (!a || !a->isEnabled() || !m->isVisible()) {
            m->hide();
            pump_settled();
            return 0;
        }
        QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
        pump_settled();
        return 1;
    }
    // Runs one way; 0 when its menu item could not be clicked.
    int go(const way_rec &w) {
        int ok = 1;
        if (w.menu)
            ok = menu_click(w.menu, w.item);
        else {
            QTest::keyClick(client, w.key, w.mods);
            pump_settled();
        }
        scan_ring();
        return ok;
    }
    // The ring of the debug log since the last step.
    void scan_ring() {
        for (; ring_seen != term_line; ring_seen = (ring_seen + 1) % TERM_LINES) {
            const char *l = term_ring[(ring_seen + 1) % TERM_LINES];
            if (strstr(l, "not in the program yet")) not_built += std::string(l) + "\n";
        }
    }
    // The picture, the copied text, the flags and, for a view (not for
    // the page it leaves back), the PDF of one step.
    void record(const char *step) {
        repaint_main_and_wait();
        std::string base = out + step;
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(base + ".png"), "PNG");
        text_to_clipboard("");
        menu_click("Edit", "Copy page as text");
        char *text = nullptr;
        clipboard_text(nullptr, 0, &text);
        write_all(base + ".txt", text ? text : "");
        str_free(&text);
        if (!strstr(step, "_off") && !strstr(step, "_back")) print_step(base);
        char flags[400];
        snprintf(flags, sizeof flags,
                 "class %d transposed %d swapped %d allstaff %d site %d calendar %d\n%s\n", class_view,
                 transposed_view, swapped_axes, settings.all_staff_view, site_coverage_view, calendar_view,
                 window_title_text());
        write_all(base + ".flags", flags);
    }
    // Ctrl+P and the PRINT box's OK, clicked once the box is up.
    void print_step(const std::string &base) {
        std::string pdf = out + "Tarvex.pdf";
        std::remove(pdf.c_str());
        QTimer *ok = new QTimer(client);
        QObject::connect(ok, &QTimer::timeout, ok, [ok] {
            win_rec *b = print_box_hwnd ? get_item(print_box_hwnd, 1) : nullptr;
            if (!b) return;
            ok->stop();
            QTest::mouseClick(win_client_widget(b), Qt::LeftButton);
            ok->deleteLater();
        });
        ok->start(100);
        QTest::keyClick(client, Qt::Key_P, Qt::ControlModifier);
        pump_until_seen([&pdf] { return print_box_hwnd == nullptr && std::filesystem::exists(pdf); });
        pump_settled();
        std::error_code ec;
        std::filesystem::rename(pdf, base + ".pdf", ec);
    }
    void walk(const way_rec *ways, size_t n) {
        for (size_t i = 0; i < n; i++) {
            if (!go(ways[i])) {
                write_all(out + ways[i].step + ".missing", "");
                continue;
            }
            record(ways[i].step);
        }
        write_all(out + "not_built_" + ways[0].step + ".log", not_built);
    }
    void walk_sample(const way_rec *ways, size_t n);
    void walk_call(const way_rec *ways, size_t n);
    void start() {
        hide_infobox(1);
        client = win_client_widget(main_hwnd);
        setenv("TMPDIR", out.c_str(), 1);
        ring_seen = term_line;
    }
};

// The sample block schedule shown, with a clinic (so that the clinic
// staffing report can be asked for), then each way walked. The program
// is started for each inner test, so that each stays short.
void XvfbViews::walk_sample(const way_rec *ways, size_t n) {
    const char *o = getenv(shot_env);
    if (!o) GTEST_SKIP() << "runs only inside the Xvfb views test";
    out = o;
    set_env("KAVRI", dir.c_str());
    std::string path = dir + "sample.sch";
    write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    settings.show_page_title = 1;
    shown_program program(dir, 10, 10, 1200, 760, path);
    ASSERT_TRUE(program.started);
    start();
    settings.staffing_report = 0;
    fx::clinic("Clinic A", "CA");
    walk(ways, n);
}

// The block schedule: a call page made first (Ctrl+A), then each view.
TEST_F(XvfbViews, BlockScheduleViews) {
    static const way_rec ways[] = {
        {"b_block", "View", "Table format", Qt::Key_unknown, {}},
        {"b_call", nullptr, nullptr, Qt::Key_A, Qt::ControlModifier},
        {"b_stat_key", nullptr, nullptr, Qt::Key_T, Qt::ControlModifier},
        {"b_stat_key_off", nullptr, nullptr, Qt::Key_T, Qt::ControlModifier},
        {"b_stat_menu", "View", "Call statistics", Qt::Key_unknown, {}},
        {"b_stat_menu_off", "View", "Table format", Qt::Key_unknown, {}},
        {"b_allstaff_menu", "View", "All staff", Qt::Key_unknown, {}},
        {"b_allstaff_menu_off", "View", "All staff", Qt::Key_unknown, {}},
        {"b_bysvc_menu", "View", "By service", Qt::Key_unknown, {}},
        {"b_bysvc_menu_off", "View", "By service", Qt::Key_unknown, {}},
    };
    walk_sample(ways, sizeof ways / sizeof ways[0]);
}

// The block schedule's reports, and the formats and Ctrl+B after them.
TEST_F(XvfbViews, BlockScheduleReports) {
    static const way_rec ways[] = {
        {"r_block", "View", "Table format", Qt::Key_unknown, {}},
        {"r_svcrep_key", nullptr, nullptr, Qt::Key_R, Qt::AltModifier},
        {"r_svcrep_key_off", nullptr, nullptr, Qt::Key_R, Qt::AltModifier},
        {"r_svcrep_menu", "Reports", "Service staffing report", Qt::Key_unknown, {}},
        {"r_svcrep_menu_off", "Reports", "Service staffing report", Qt::Key_unknown, {}},
        {"r_clinrep_key", nullptr, nullptr, Qt::Key_C, Qt::AltModifier},
        {"r_clinrep_menu_off", "Reports", "Clinic staffing report", Qt::Key_unknown, {}},
        {"r_clinrep_menu", "Reports", "Clinic staffing report", Qt::Key_unknown, {}},
        {"r_calendar_menu", "View", "Calendar format", Qt::Key_unknown, {}},
        {"r_table_menu", "View", "Table format", Qt::Key_unknown, {}},
        {"r_back_svcrep", nullptr, nullptr, Qt::Key_B, Qt::ControlModifier},
        {"r_back", nullptr, nullptr, Qt::Key_R, Qt::AltModifier},
    };
    walk_sample(ways, sizeof ways / sizeof ways[0]);
}

// A call schedule of its own, a month of call with its medicine line at
// the North site, shown; then each way walked.
void XvfbViews::walk_call(const way_rec *ways, size_t n) {
    const char *o = getenv(shot_env);
    if (!o) GTEST_SKIP() << "runs only inside the Xvfb views test";
    out = o;
    set_env("KAVRI", dir.c_str());
    fx::call_month_set m = fx::call_month();
    new_obj(OBJ_SITE, "North");
    site_rec *north = (site_rec *)found_obj;
    new_obj(OBJ_SITE, "South");
    m.med->site = (int16_t)north->id;
    std::string path = dir + "call1.sch";
    ASSERT_TRUE(save_and_clear(path));
    settings.show_page_title = 1;
    settings.staffing_report = 0;
    shown_program program(dir, 10, 10, 1200, 760, path);
    ASSERT_TRUE(program.started);
    start();
    walk(ways, n);
    if (strcmp(ways[0].step, "t_call")) return;
    // The site coverage view has no menu item or key: its toolbar button
    // posts command 120 (Alt held asks for the table form, which a posted
    // command cannot; the calendar form then the table one).
    post_message(main_hwnd, MSG_COMMAND, CMD_SITE_VIEW, 0);
    pump_settled();
    record("t_site");
    post_message(main_hwnd, MSG_COMMAND, CMD_TABLE, 0);
    pump_settled();
    record("t_site_off");
    scan_ring();
    write_all(out + "not_built_t_call.log", not_built);
}

// The call statistics of a call schedule, by key and by menu item.
TEST_F(XvfbViews, CallScheduleViews) {
    static const way_rec ways[] = {
        {"c_call", nullptr, nullptr, Qt::Key_A, Qt::ControlModifier},
        {"c_table", "View", "Table format", Qt::Key_unknown, {}},
        {"c_stat_key", nullptr, nullptr, Qt::Key_T, Qt::ControlModifier},
        {"c_stat_key_off", nullptr, nullptr, Qt::Key_T, Qt::ControlModifier},
        {"c_call_again", nullptr, nullptr, Qt::Key_A, Qt::ControlModifier},
        {"c_stat_menu", "View", "Call statistics", Qt::Key_unknown, {}},
        {"c_stat_menu_off", "View", "Call statistics", Qt::Key_unknown, {}},
        {"c_call_back", nullptr, nullptr, Qt::Key_A, Qt::ControlModifier},
    };
    walk_call(ways, sizeof ways / sizeof ways[0]);
}

// The days-down table, the formats and the site coverage view.
TEST_F(XvfbViews, CallScheduleTransposedAndSites) {
    static const way_rec ways[] = {
        {"t_call", nullptr, nullptr, Qt::Key_A, Qt::ControlModifier},
        {"t_table", "View", "Table format", Qt::Key_unknown, {}},
        {"t_transpose_menu", "Reports", "Transpose table", Qt::Key_unknown, {}},
        {"t_transpose_menu_off", "Reports", "Transpose table", Qt::Key_unknown, {}},
        {"t_calendar_menu", "View", "Calendar format", Qt::Key_unknown, {}},
        {"t_table_menu", "View", "Table format", Qt::Key_unknown, {}},
    };
    walk_call(ways, sizeof ways / sizeof ways[0]);
}

// The outer run: each step's text, PDF and flags.
struct ViewsOut {
    std::string dir;
    std::string text(const std::string &step) { return read_file(dir + step + ".txt"); }
    std::string flags(const std::string &step) { return read_file(dir + step + ".flags"); }
    std::string pdf(const std::string &step) {
        std::string p = dir + step + ".pdf", t = p + ".txt";
        if (run_tool({"pdftotext", "-layout", p, t}) != 0) return "";
        // The PDF's font joins "ffi", "ff", "fi" and "fl" into one glyph.
        std::string text = read_file(t);
        static const char *const joined[][2] = {
            {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"}};
        for (const auto &j : joined)
            for (size_t at; (at = text.find(j[0])) != std::string::npos;) text.replace(at, 3, j[1]);
        return text;
    }
    bool missing(const std::string &step) { return std::filesystem::exists(dir + step + ".missing"); }
};

// Runs one inner test under Xvfb; the folder of its files, or "".
std::string run_views(const char *name, const char *filter) {
    std::string err;
    std::string dir = run_shot_inner(name, filter, shot_env, &err);
    EXPECT_FALSE(dir.empty()) << err;
    if (!dir.empty()) printf("views pictures: %s\n", dir.c_str());
    return dir;
}

TEST(XvfbViewsShot, BlockScheduleViewsByMenuAndKeyCopyPrintAndGoBack) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = run_views("views_block", "XvfbViews.BlockScheduleViews");
    if (dir.empty()) return;
    ViewsOut v{dir};
    for (const char *s : {"b_stat_key", "b_stat_menu", "b_allstaff_menu", "b_bysvc_menu"})
        EXPECT_FALSE(v.missing(s)) << s << ": its menu item could not be chosen";

    // The statistics: every person of the page with the tally columns.
    for (const char *s : {"b_stat_key", "b_stat_menu"}) {
        std::string t = v.text(s);
        EXPECT_NE(v.flags(s).find("class 1"), std::string::npos) << s << v.flags(s);
        for (const char *name : {"Ann Lee", "Bo Chen", "Eve Fox", "Gus Hale"})
            EXPECT_NE(t.find(std::string("\n") + name + "\t"), std::string::npos) << s << ": " << name << "\n"
                                                                                  << t;
        for (const char *col : {"Sun", "Sat", "Total", "Wkdy", "Wknd", "Holid"})
            EXPECT_NE(t.find(col), std::string::npos) << s << ": " << col << "\n" << t;
        EXPECT_NE(v.pdf(s).find("Call Tally"), std::string::npos) << s << " printed with its title\n"
                                                                  << v.pdf(s);
    }
    // Leaving the statistics gives the page back as it was.
    EXPECT_EQ(v.text("b_stat_key_off"), v.text("b_block"));
    EXPECT_EQ(v.text("b_stat_menu_off"), v.text("b_block"));

    // By service: the services with their people per column.
    for (const char *s : {"b_bysvc_menu"}) {
        std::string t = v.text(s);
        EXPECT_NE(v.flags(s).find("transposed 1"), std::string::npos) << s << v.flags(s);
        EXPECT_NE(t.find("\nWards\tAnn Lee"), std::string::npos) << s << "\n" << t;
        EXPECT_NE(t.find("\nICU\t\tBo Chen"), std::string::npos) << s << "\n" << t;
        EXPECT_NE(v.pdf(s).find("Service Staffing Report"), std::string::npos) << s << "\n" << v.pdf(s);
    }
    for (const char *s : {"b_bysvc_menu_off"})
        EXPECT_EQ(v.text(s), v.text("b_block")) << s << ": the block page as it was";
    // All staff: both staff types on one page.
    std::string all = v.text("b_allstaff_menu");
    EXPECT_NE(all.find("\nAnn Lee"), std::string::npos) << all;
    EXPECT_NE(all.find("\nCy Diaz"), std::string::npos) << "PGY2 too\n" << all;
    EXPECT_NE(v.pdf("b_allstaff_menu").find("Block Schedule"), std::string::npos) << v.pdf("b_allstaff_menu");
    EXPECT_EQ(v.text("b_allstaff_menu_off"), v.text("b_block"));
    EXPECT_EQ(read_file(dir + "not_built_b_block.log"), "");
}

TEST(XvfbViewsShot, BlockScheduleReportsByMenuAndKeyCopyPrintAndGoBack) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = run_views("views_reports", "XvfbViews.BlockScheduleReports");
    if (dir.empty()) return;
    ViewsOut v{dir};
    for (const char *s : {"r_svcrep_key", "r_svcrep_menu", "r_clinrep_key", "r_clinrep_menu"})
        EXPECT_FALSE(v.missing(s)) << s << ": its menu item could not be chosen";
    // The service staffing report: the services with their people per column.
    for (const char *s : {"r_svcrep_key", "r_svcrep_menu"}) {
        std::string t = v.text(s);
        EXPECT_NE(v.flags(s).find("transposed 1"), std::string::npos) << s << v.flags(s);
        EXPECT_NE(t.find("\nWards\tAnn Lee"), std::string::npos) << s << "\n" << t;
        EXPECT_NE(t.find("\nICU\t\tBo Chen"), std::string::npos) << s << "\n" << t;
        EXPECT_NE(v.pdf(s).find("Service Staffing Report"), std::string::npos) << s << "\n" << v.pdf(s);
    }
    for (const char *s : {"r_svcrep_key_off", "r_svcrep_menu_off"})
        EXPECT_EQ(v.text(s), v.text("r_block")) << s << ": the block page as it was";
    // The clinic staffing report, by its key and by its menu item.
    for (const char *s : {"r_clinrep_key", "r_clinrep_menu"}) {
        EXPECT_NE(v.flags(s).find("transposed 1"), std::string::npos) << s << v.flags(s);
        EXPECT_NE(v.pdf(s).find("Clinic A Clinic Staffing Report"), std::string::npos) << s << "\n"
                                                                                       << v.pdf(s);
    }
    EXPECT_NE(v.flags("r_clinrep_menu_off").find("transposed 0"), std::string::npos);
    // Ctrl+B from the clinic report goes to the block page still transposed
    // (goto_page keeps transposed_view): the service staffing
    // report, which Alt+R leaves for the block page as it was.
    EXPECT_NE(v.text("r_back_svcrep").find("Service Staffing Report"), std::string::npos)
        << v.text("r_back_svcrep");
    EXPECT_EQ(v.text("r_back"), v.text("r_block")) << "the block page as it was";
    EXPECT_EQ(read_file(dir + "not_built_r_block.log"), "");
}

TEST(XvfbViewsShot, CallScheduleViewsByMenuAndKeyCopyPrintAndGoBack) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = run_views("views_call", "XvfbViews.CallScheduleViews");
    if (dir.empty()) return;
    ViewsOut v{dir};
    for (const char *s : {"c_stat_key", "c_stat_menu"})
        EXPECT_FALSE(v.missing(s)) << s << ": its menu item could not be chosen";
    for (const char *s : {"c_stat_key", "c_stat_menu"}) {
        std::string t = v.text(s);
        EXPECT_NE(v.flags(s).find("class 1"), std::string::npos) << s << v.flags(s);
        for (const char *name : {"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng"})
            EXPECT_NE(t.find(std::string("\n") + name + "\t"), std::string::npos) << s << ": " << name << "\n"
                                                                                  << t;
        EXPECT_NE(v.pdf(s).find("Call Tally"), std::string::npos) << s << "\n" << v.pdf(s);
    }
    EXPECT_EQ(v.text("c_call_back"), v.text("c_table"));
    EXPECT_EQ(read_file(dir + "not_built_c_call.log"), "");
}

TEST(XvfbViewsShot, CallScheduleTransposedAndSiteViewsCopyPrintAndGoBack) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = run_views("views_days", "XvfbViews.CallScheduleTransposedAndSites");
    if (dir.empty()) return;
    ViewsOut v{dir};
    EXPECT_FALSE(v.missing("t_transpose_menu")) << "its menu item could not be chosen";
    // The call page printed names its period; transposed, the days are rows.
    EXPECT_NE(v.pdf("t_table").find("Call Schedule, 1/1 to 31/1, 2025"), std::string::npos)
        << v.pdf("t_table");
    std::string tr = v.text("t_transpose_menu");
    EXPECT_NE(v.flags("t_transpose_menu").find("swapped 1"), std::string::npos)
        << v.flags("t_transpose_menu");
    EXPECT_NE(tr.find("Med call"), std::string::npos) << tr;
    EXPECT_NE(v.pdf("t_transpose_menu").find("Call Schedule"), std::string::npos)
        << v.pdf("t_transpose_menu");
    EXPECT_EQ(v.text("t_transpose_menu_off"), v.text("t_table")) << "the lines as rows again";
    // The site coverage view.
    EXPECT_NE(v.flags("t_site").find("site 1"), std::string::npos) << v.flags("t_site");
    std::string site = v.text("t_site");
    EXPECT_NE(site.find("North\t\t\t\tAnn Lee\tAnn Lee\tAnn Lee"), std::string::npos)
        << "Ann works at North on 1, 2 and 3 January\n"
        << site;
    EXPECT_NE(v.pdf("t_site").find("Site Coverage"), std::string::npos) << v.pdf("t_site");
    EXPECT_NE(v.flags("t_site_off").find("site 0"), std::string::npos);
    EXPECT_EQ(read_file(dir + "not_built_t_call.log"), "");
}

} // namespace
