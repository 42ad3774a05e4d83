// The calendar format on a real X display, photographed: a fixture call
// page of March 2025 with more lines than fit a day box, switched to the
// calendar by its View menu item, the cursor moved by arrow keys; the View
// menu dropped down by a click on its title, its items drawn by the
// program; and a block page with its legend under the grid. Each picture
// is taken once what it shows has been painted. The outer runs look at the
// pixels inside the rectangles the inner run wrote. Skips where Xvfb is
// missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/header.h"
#include "schedfile/writer.h"
#include "panels/infobox.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/legend.h"
#include "views/page_layout.h"
#include "support/saved_schedule.h"
#include "support/files.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "paint_count.h"
#include "support/settle.h"
#include "support/main_shot.h"

namespace {

const char *const shot_env = "TARVEX_CALENDAR_SHOT";

struct box_pos {
    int left, top, right, bottom;
};

void save_rects(const std::string &path, const std::vector<rect_rec> &rects) {
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return;
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    for (const rect_rec &r : rects)
        fprintf(f, "%d %d %d %d\n", o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom);
    fclose(f);
}

std::vector<box_pos> load_rects(const std::string &path) {
    std::vector<box_pos> out;
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return out;
    box_pos p;
    while (fscanf(f, "%d %d %d %d", &p.left, &p.top, &p.right, &p.bottom) == 4) out.push_back(p);
    fclose(f);
    return out;
}

// Runs the program's loop until it has settled.
void run_loop() {
    pump_settled();
}

// Repaints the window, waits until it has been painted on screen and saves
// the screen as name.png in out, with the rectangles' places.
void photograph(const std::string &out, const char *name, const std::vector<rect_rec> &rects) {
    EXPECT_TRUE(repaint_main_and_wait()) << name << " was not painted";
    std::string png = out + name + ".png";
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromStdString(png), "PNG"));
    save_rects(png + ".pos", rects);
}

// The menu bar's drop-down of that title, opened by a click on the title.
QMenu *click_menu_title(const char *title) {
    QWidget *top = win_client_widget(main_hwnd)->window();
    QMenuBar *bar = top->findChild<QMenuBar *>();
    if (!bar) return nullptr;
    for (QAction *a : bar->actions()) {
        if (a->text().remove('&') != QString::fromLatin1(title)) continue;
        QRect g = bar->actionGeometry(a);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, g.center());
        return a->menu();
    }
    return nullptr;
}

std::string save_fixture(const std::string &dir, const char *name) {
    std::string path = dir + name;
    return save_and_clear(path) ? path : "";
}

// Saves the schedule made as name, starts the program on it and shows its
// call page in a window of 1000 by 720. Returns whether the page shows.
bool start_on_calls(const std::string &dir, const char *name) {
    std::string path = save_fixture(dir, name);
    if (path.empty() || !app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL)) return false;
    hide_infobox(1); // the InfoBox opens at start over the page: the picture is of the page
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    if (!main_hwnd) return false;
    move_window(main_hwnd, 10, 10, 1000, 720, 1);
    post_message(main_hwnd, MSG_COMMAND, CMD_CALL_PAGE, 0);
    run_loop();
    return call_page != 0;
}

struct XvfbCalendar : ScratchTest {
    // The call fixture of 2025 showing n days from first on its call page,
    // the program's data kept in the test's folder.
    fx::call_set calls_from(int first, int n) {
        set_env("KAVRI", dir.c_str());
        fx::call_set c = fx::small_call(2025);
        c.calls->jd = first;
        c.calls->ndays = n;
        return c;
    }
    // Starts the program on the schedule made as name, its call page in
    // calendar format from its first week, the cursor on the first line of
    // the column given. Returns whether the calendar shows.
    bool calendar_on_calls(const char *name, int col) {
        if (!start_on_calls(dir, name) || set_view_mode(VIEW_CALENDAR) != 1) return false;
        cpg->scrlx = cpg->scrly = 0;
        cursor_col = col;
        cursor_row = 1;
        run_loop();
        return calendar_view != 0;
    }
};

// March 2025 in calendar format, then the View menu dropped down.
TEST_F(XvfbCalendar, CallCalendarCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb calendar test";
    std::string out = out_env;
    int first = day_number(1, 3, 2025); // a Saturday
    fx::call_set c = calls_from(first, 31);
    // More lines than a day box holds: its ". . ." marker shows.
    const char *more[] = {"Med back", "Med late", "ICU day", "ICU night", "Peds", "Cards"};
    for (const char *n : more) fx::line(n, c.med);
    staff_rec *people[4] = {c.ann, c.bo, c.cy, c.di};
    int d0 = day_index(first);
    for (int d = 0; d < 31; d++) {
        fx::set_day(c.med_call, d0 + d, people[d % 4]->id);
        fx::set_day(c.med_night, d0 + d, people[(d + 1) % 4]->id);
        fx::set_day(c.surg_call, d0 + d, people[(d + 2) % 4]->id);
    }
    ASSERT_TRUE(start_on_calls(dir, "calls.sch")) << "the call page is shown";
    // View > Calendar format, by a click on the title and on the item.
    QMenu *view = click_menu_title("View");
    ASSERT_NE(view, nullptr) << "no View menu";
    pump_until_seen([&] { return view->isVisible(); });
    QAction *cal = nullptr;
    for (QAction *a : view->actions())
        if (a->text().remove('&').startsWith("Calendar")) cal = a;
    ASSERT_NE(cal, nullptr) << "no Calendar format item";
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->actionGeometry(cal).center());
    pump_until_seen([&] { return calendar_view != 0; });
    run_loop();
    ASSERT_TRUE(calendar_view) << "the calendar format is shown";
    cpg->scrlx = cpg->scrly = 0;
    // The cursor on 1 March's first line, then three days on by arrow keys.
    cursor_col = 1;
    cursor_row = 1;
    QWidget *client = win_client_widget(main_hwnd);
    client->activateWindow();
    client->setFocus();
    for (int i = 0; i < 3; i++) QTest::keyClick(client, Qt::Key_Right);
    run_loop();
    EXPECT_EQ(cursor_col, 4) << "the arrow keys move the cursor day by day";
    // A click on 10 March's second line puts the cursor there.
    rect_rec target;
    ASSERT_TRUE(cal_cell_rect(10, 2, &target));
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                      QPoint((target.left + target.right) / 2, (target.top + target.bottom) / 2));
    run_loop();
    EXPECT_EQ(cursor_col, 10) << "the click found the day";
    EXPECT_EQ(cursor_row, 2) << "and the line";
    // 1 March's box, its first line, the box of 3 March (a Monday) and the
    // cursor's line.
    rect_rec box1, line1, box3;
    cal_day_rect(first, &box1);
    cal_cell_rect(1, 1, &line1);
    cal_day_rect(first + 2, &box3);
    rect_rec cursor_line;
    cal_cell_rect(cursor_col, cursor_row, &cursor_line);
    photograph(out, "calendar", {box1, line1, box3, cursor_line});

    // The View menu dropped down with its drawn items.
    view = click_menu_title("View");
    ASSERT_NE(view, nullptr);
    PaintCount shown;
    view->installEventFilter(&shown);
    pump_until_seen([&] {
        return view->isVisible() && view->windowHandle() && view->windowHandle()->isExposed() && shown.n > 0;
    });
    view->removeEventFilter(&shown);
    ASSERT_TRUE(view->isVisible()) << "the View menu did not drop down";
    QRect drop(view->mapToGlobal(QPoint(0, 0)), view->size());
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    rect_rec menu_r = {drop.left() - o.x, drop.top() - o.y, drop.right() - o.x, drop.bottom() - o.y};
    std::string png = out + "viewmenu.png";
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromStdString(png), "PNG"));
    save_rects(png + ".pos", {menu_r});
    view->hide();
    run_loop();
    // The Options menu: "Highlight cells matching cursor cell" with its "^H".
    QMenu *options = click_menu_title("Options");
    ASSERT_NE(options, nullptr);
    PaintCount opened;
    options->installEventFilter(&opened);
    pump_until_seen([&] {
        return options->isVisible() && options->windowHandle() && options->windowHandle()->isExposed() &&
               opened.n > 0;
    });
    options->removeEventFilter(&opened);
    ASSERT_TRUE(options->isVisible()) << "the Options menu did not drop down";
    QPixmap opt_shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(opt_shot.save(QString::fromStdString(out + "optionsmenu.png"), "PNG"));
    options->hide();
    app_finish();
    clear_schedule();
}

// A block page with cross-cover markers and two footnotes under its grid.
TEST_F(XvfbCalendar, BlockLegendCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb calendar test";
    std::string out = out_env;
    set_env("KAVRI", dir.c_str());
    fx::block_set b = fx::small_block(2025);
    // Ann on ICU and Bo on Wards through July: the rotations the cells show.
    int july = day_number(1, 7, 2025);
    for (int d = 0; d < 28; d++) {
        fx::set_day(b.ann, day_index(july + d), b.icu->id);
        fx::set_day(b.bo, day_index(july + d), b.wards->id);
    }
    std::string path = save_fixture(dir, "blocks.sch");
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    hide_infobox(1); // the InfoBox opens at start over the page: the picture is of the page
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    ASSERT_NE(main_hwnd, nullptr);
    move_window(main_hwnd, 10, 10, 1000, 600, 1);
    // The marks the legend lists, set on the schedule as read.
    service_rec *icu = (service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "ICU"));
    service_rec *wards = (service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Wards"));
    ASSERT_TRUE(icu && wards);
    icu->legend = wards->legend = 2;
    icu->glyph = 3;
    wards->glyph = 5;
    str_set("Pager 4411", &icu->fnot);
    str_set("--- Charge nurse 5520", &wards->fnot);
    settings.xcov_markers = 1;
    sch_hdr.print_footnotes = 1;
    run_loop();
    ASSERT_TRUE(block_page);
    rect_rec below;
    rel_coords++;
    cell_rect(0, page_row_count, &below);
    rel_coords--;
    rect_rec legend = {below.left, below.bottom + 2, client_rect.right - 20, below.bottom + 120};
    photograph(out, "legend", {legend});
    app_finish();
    clear_schedule();
}

// A call page of March 2025 in calendar format with its three lines, the
// cursor put on "Med call" by a click: every day box lists, under its
// lines, the staff available for that line that day.
TEST_F(XvfbCalendar, AvailableStaffCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb calendar test";
    std::string out = out_env;
    int first = day_number(2, 3, 2025); // a Sunday
    fx::call_set c = calls_from(first, 14);
    for (int k = 0; k < VIEW_SLOTS; k++) {
        c.calls->col_width[k] = 135;
        c.calls->row_height[k] = 150;
    }
    staff_rec *people[4] = {c.ann, c.bo, c.cy, c.di};
    int d0 = day_index(first);
    for (int d = 0; d < 14; d++) fx::set_day(c.surg_call, d0 + d, people[d % 4]->id);
    ASSERT_TRUE(start_on_calls(dir, "avail.sch"));
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    cpg->scrlx = cpg->scrly = 0;
    run_loop();
    ASSERT_TRUE(calendar_view);
    // A click on 4 March's "Med call" line.
    int row = row_of_obj(find_id_by_name(OBJ_LINE, "Med call"));
    ASSERT_GT(row, 0);
    rect_rec target;
    ASSERT_TRUE(cal_cell_rect(3, row, &target));
    QWidget *client = win_client_widget(main_hwnd);
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                      QPoint((target.left + target.right) / 2, (target.top + target.bottom) / 2));
    run_loop();
    EXPECT_EQ(cursor_row, row) << "the click found the line";
    // The room under the last line of 5 and 6 March's boxes.
    std::vector<rect_rec> rooms;
    for (int col : {4, 5}) {
        rect_rec box, last;
        cal_day_rect(first + col - 1, &box);
        cal_cell_rect(col, cal_lines, &last);
        rooms.push_back({box.left + 2, last.bottom + 2, box.right - 2, box.bottom - 2});
    }
    photograph(out, "available", rooms);
    app_finish();
    clear_schedule();
}

// A call page of March 2025 in calendar format whose "Med call" line holds,
// on 4 March only, a name far wider than a day box: photographed with the
// name and without it, with 3 March's box (the day before) and 4 March's
// line beside the pictures.
TEST_F(XvfbCalendar, LongNameCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb calendar test";
    std::string out = out_env;
    int first = day_number(2, 3, 2025); // a Sunday
    fx::call_set c = calls_from(first, 14);
    snprintf(c.ann->name, sizeof c.ann->name, "%s", "Bartholomew-Fitzgerald, Maximiliana");
    fx::set_day(c.med_call, day_index(first + 2), c.ann->id);
    ASSERT_TRUE(calendar_on_calls("long.sch", 14));
    int row = row_of_obj(find_id_by_name(OBJ_LINE, "Med call"));
    ASSERT_GT(row, 0);
    rect_rec before, line;
    cal_day_rect(first + 1, &before);
    ASSERT_TRUE(cal_cell_rect(3, row, &line));
    photograph(out, "longname", {before, line});
    service_rec *med = (service_rec *)find_obj(OBJ_LINE, find_id_by_name(OBJ_LINE, "Med call"));
    ASSERT_NE(med, nullptr);
    fx::set_day(med, day_index(first + 2), 0);
    photograph(out, "noname", {before, line});
    app_finish();
    clear_schedule();
}

// A call page of March 2025 in calendar format with the condensed service
// ER of three lines: on 4 March its one row holds three people, the "Med
// call" line beside it one.
TEST_F(XvfbCalendar, CondensedCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb calendar test";
    std::string out = out_env;
    int first = day_number(2, 3, 2025); // a Sunday
    fx::call_set c = calls_from(first, 14);
    service_rec *er = fx::service("ER");
    er->call_type = 1;
    er->cond = 1;
    const char *names[3] = {"ER day", "ER eve", "ER night"};
    staff_rec *people[3] = {c.bo, c.cy, c.di};
    int d = day_index(first + 2);
    for (int k = 0; k < 3; k++) fx::set_day(fx::line(names[k], er), d, people[k]->id);
    fx::set_day(c.med_call, d, c.ann->id);
    ASSERT_TRUE(calendar_on_calls("condensed.sch", 1));
    int er_row = row_of_obj(find_id_by_name(OBJ_LINE, "ER day"));
    ASSERT_GT(er_row, 0);
    EXPECT_EQ(row_of_obj(find_id_by_name(OBJ_LINE, "ER eve")), 0) << "one row for the service";
    rect_rec er_line;
    ASSERT_TRUE(cal_cell_rect(3, er_row, &er_line));
    photograph(out, "condensed", {er_line});
    // The first line emptied, then every line.
    for (const char *n : names) {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, find_id_by_name(OBJ_LINE, n));
        ASSERT_NE(l, nullptr);
        l->days->v[d] = 0;
        photograph(out, n == names[0] ? "condensed_gap" : "condensed_less", {er_line});
    }
    app_finish();
    clear_schedule();
}

int ink_in(const QImage &img, const box_pos &p, int inset = 2) {
    return ink_in_box(img, p.left, p.top, p.right, p.bottom, inset);
}

std::string run_inner(const char *name, const char *filter) {
    std::string err;
    std::string dir = run_shot_inner(name, filter, shot_env, &err);
    EXPECT_FALSE(dir.empty()) << err;
    return dir;
}

// The picture png that the inner run of filter took, with the rectangles it
// wrote beside it. Returns false, with a failure said, when either is not
// there or the rectangles are not n.
bool inner_picture(const char *name, const char *filter, const char *png, size_t n, QImage *img,
                   std::vector<box_pos> *rects, std::string *dir) {
    *dir = run_inner(name, filter);
    if (dir->empty()) return false;
    *img = QImage(QString::fromStdString(*dir + png));
    *rects = load_rects(*dir + png + ".pos");
    EXPECT_FALSE(img->isNull()) << png;
    EXPECT_EQ(rects->size(), n) << png;
    return !img->isNull() && rects->size() == n;
}

TEST(XvfbCalendarShot, CallPageShowsAMonthAndTheViewMenuItsDrawnItems) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    QImage img;
    std::vector<box_pos> r;
    std::string dir;
    ASSERT_TRUE(inner_picture("xvfb_calendar", "XvfbCalendar.CallCalendarCapture", "calendar.png", 4, &img,
                              &r, &dir));
    EXPECT_GT(r[0].right - r[0].left, 40) << "1 March has a box";
    // The cursor's line is filled in the cursor colour (a yellow).
    QColor mid = img.pixelColor(r[3].left + 3, (r[3].top + r[3].bottom) / 2);
    EXPECT_GT(mid.red(), 200) << "the cursor line is marked";
    EXPECT_LT(mid.blue(), 100) << "the cursor line is marked";
    EXPECT_GT(ink_in(img, r[0]), 60) << "1 March's box holds its date and names";
    EXPECT_GT(ink_in(img, r[1], 1), 10) << "a name on 1 March's first line";
    EXPECT_GT(ink_in(img, r[2]), 60) << "3 March's box holds its names";
    QImage menu(QString::fromStdString(dir + "viewmenu.png"));
    ASSERT_FALSE(menu.isNull());
    r = load_rects(dir + "viewmenu.png.pos");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_GT(r[0].bottom - r[0].top, 100) << "the View menu holds its items";
    printf("screenshots: %s\n", dir.c_str());
}

TEST(XvfbCalendarShot, BlockPageShowsItsLegend) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    QImage img;
    std::vector<box_pos> r;
    std::string dir;
    ASSERT_TRUE(
        inner_picture("xvfb_legend", "XvfbCalendar.BlockLegendCapture", "legend.png", 1, &img, &r, &dir));
    EXPECT_GT(ink_in(img, r[0]), 150) << "the legend's texts under the grid";
    printf("screenshots: %s\n", dir.c_str());
}

TEST(XvfbCalendarShot, DayBoxesListTheAvailableStaff) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    QImage img;
    std::vector<box_pos> r;
    std::string dir;
    ASSERT_TRUE(inner_picture("xvfb_available", "XvfbCalendar.AvailableStaffCapture", "available.png", 2,
                              &img, &r, &dir));
    for (const box_pos &p : r) {
        EXPECT_GT(p.bottom - p.top, 20) << "room under the lines";
        EXPECT_GT(ink_in(img, p), 60) << "names of available staff under the lines";
    }
    printf("screenshots: %s\n", dir.c_str());
}

// A name wider than its day box stays in its box: the day before looks the
// same with the name and without it, and the name's own line shows it.
TEST(XvfbCalendarShot, ALongNameStaysInItsDayBox) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    QImage with;
    std::vector<box_pos> r;
    std::string dir;
    ASSERT_TRUE(
        inner_picture("xvfb_longname", "XvfbCalendar.LongNameCapture", "longname.png", 2, &with, &r, &dir));
    QImage without(QString::fromStdString(dir + "noname.png"));
    ASSERT_FALSE(without.isNull());
    const box_pos &b = r[0];
    int changed = 0;
    for (int y = b.top; y <= b.bottom; y++)
        for (int x = b.left; x < b.right; x++) changed += with.pixel(x, y) != without.pixel(x, y);
    EXPECT_EQ(changed, 0) << "the name ran into the day before";
    EXPECT_GT(ink_in(with, r[1], 1), ink_in(without, r[1], 1) + 10) << "the name shows in its own box";
    printf("screenshots: %s\n", dir.c_str());
}

// The condensed row's line names its three people, and still the other
// two once its own line is empty: each person taken off takes ink away,
// and with nobody left the line is blank.
TEST(XvfbCalendarShot, ACondensedRowNamesEveryLinesPerson) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string dir = run_inner("xvfb_condensed", "XvfbCalendar.CondensedCapture");
    ASSERT_FALSE(dir.empty());
    std::vector<box_pos> line = load_rects(dir + "condensed.png.pos");
    ASSERT_EQ(line.size(), 1u);
    // Three people, the first line emptied, nobody left.
    const char *pictures[3] = {"condensed.png", "condensed_gap.png", "condensed_less.png"};
    int ink[3];
    for (int k = 0; k < 3; k++) {
        QImage img(QString::fromStdString(dir + pictures[k]));
        ASSERT_FALSE(img.isNull()) << pictures[k];
        ink[k] = ink_in(img, line[0], 1);
    }
    EXPECT_LT(ink[2], 5) << "nobody on the service";
    EXPECT_GT(ink[1], ink[2] + 40) << "the later lines' people with the first line empty";
    EXPECT_GT(ink[0], ink[1] + 20) << "the first line's person beside them";
    printf("screenshots: %s\n", dir.c_str());
}

} // namespace
