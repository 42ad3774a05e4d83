// Table pages with their contents on a real X display, photographed: the
// sample schedule's PGY1 page with each resident's rotation in its block
// cells, its all-staff tally table, a clinic layer with two half-day lines,
// and a fixture call page with names on its lines, grey strikes on the days
// a line is not staffed and a split shift. The program runs through its own
// entry under Xvfb, pages change through posted menu commands, and each
// picture is taken once the page has been painted. The outer runs check the
// ink inside the cells that cell_rect gives. Skips where Xvfb is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/abbr.h"
#include "model/calendar.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/writer.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "panels/infobox.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "support/saved_schedule.h"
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
#include <functional>

#include "paint_count.h"
#include "support/settle.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_TABLE_SHOT";

// A cell's rectangle on the screen, as the inner run saw it.
struct cell_pos {
    int left, top, right, bottom;
};

// Writes the screen rectangles of the cells (col, row) listed, one a line.
void save_cells(const std::string &path, const std::vector<std::pair<int, int>> &cells) {
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return;
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    for (auto [c, r] : cells) {
        rect_rec rc;
        rel_coords++;
        cell_rect(c, r, &rc);
        rel_coords--;
        fprintf(f, "%d %d %d %d\n", o.x + rc.left, o.y + rc.top, o.x + rc.right, o.y + rc.bottom);
    }
    fclose(f);
}

std::vector<cell_pos> load_cells(const std::string &path) {
    std::vector<cell_pos> out;
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return out;
    cell_pos p;
    while (fscanf(f, "%d %d %d %d", &p.left, &p.top, &p.right, &p.bottom) == 4) out.push_back(p);
    fclose(f);
    return out;
}

// Repaints the window and waits until it has been painted on screen, then
// saves the screen as name.png beside out, with the cells' places.
void photograph(const std::string &out, const char *name, const std::vector<std::pair<int, int>> &cells) {
    QWidget *top = win_client_widget(main_hwnd)->window();
    static int painted;
    painted = main_paints;
    PaintCount view_shown;
    view_shown.armed = [] { return main_paints != painted; };
    win_client_widget(main_hwnd)->installEventFilter(&view_shown);
    invalidate_rect(main_hwnd, nullptr, 1);
    auto exposed = [top] { return top->windowHandle() && top->windowHandle()->isExposed(); };
    EXPECT_TRUE(pump_until_seen([&] { return exposed() && view_shown.n > 0; })) << name << " was not painted";
    win_client_widget(main_hwnd)->removeEventFilter(&view_shown);
    std::string png = out + name + ".png";
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromStdString(png), "PNG"));
    save_cells(png + ".pos", cells);
}

// Runs a posted menu command through the program's loop.
void menu_command(int cmd) {
    post_message(main_hwnd, MSG_COMMAND, (uintptr_t)cmd, 0);
    pump_settled();
}

// A real left click at (dx, dy) inside cell (c, r) (-1: its middle), run
// through the program's loop.
void click_cell(int c, int r, int dx = -1, int dy = -1) {
    rect_rec rc;
    rel_coords++;
    cell_rect(c, r, &rc);
    rel_coords--;
    QPoint at(dx < 0 ? (rc.left + rc.right) / 2 : rc.left + dx,
              dy < 0 ? (rc.top + rc.bottom) / 2 : rc.top + dy);
    QTest::mouseClick(win_client_widget(main_hwnd), Qt::LeftButton, Qt::NoModifier, at);
    menu_command(0);
}

// Where the count boxes stand: the count row's box above column c's
// heading, and the count column's box beside row r.
rect_rec count_box_area(int c) {
    rect_rec h;
    rel_coords++;
    cell_rect(c, 0, &h);
    rel_coords--;
    return {h.left, h.top - 22, h.left + 24, h.top - 1};
}
rect_rec count_column_area(int r) {
    rect_rec h;
    rel_coords++;
    cell_rect(0, r, &h);
    rel_coords--;
    return {0, h.top, grid_x0 + 8, h.bottom};
}

// Photographs the window as name.png with the screen places of client
// rectangles (rather than cells) beside it.
void photograph_areas(const std::string &out, const char *name, const std::vector<rect_rec> &areas) {
    photograph(out, name, {});
    FILE *f = fopen((out + name + ".png.pos").c_str(), "w");
    if (!f) return;
    point_rec o{0, 0};
    client_to_screen(main_hwnd, &o);
    for (const rect_rec &a : areas)
        fprintf(f, "%d %d %d %d\n", o.x + a.left, o.y + a.top, o.x + a.right, o.y + a.bottom);
    fclose(f);
}

struct XvfbTable : ScratchTest {};

// The sample's PGY1 page, its all-staff table, and a clinic layer.
TEST_F(XvfbTable, BlockScheduleCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb table test";
    std::string out = out_env;
    set_env("KAVRI", dir.c_str());
    std::string path = dir + "sample.sch";
    write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    hide_infobox(1); // the InfoBox opens at start over the grid: the picture is of the grid
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    ASSERT_NE(main_hwnd, nullptr);
    move_window(main_hwnd, 10, 10, 900, 560, 1);
    ASSERT_NE(cpg, nullptr);
    page_rec *pgy1 = cpg;
    photograph(out, "pgy1", {{1, 1}, {2, 1}, {3, 2}, {1, 4}});

    // With Hilite on, a click on Ann Lee's Wards block: the count row above
    // the headings counts Wards per block, the count column per person.
    settings.hl_match = 1;
    click_cell(1, 1);
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(cursor_row, 1);
    photograph_areas(out, "pgy1_counts", {count_box_area(1), count_box_area(2)});
    settings.hl_match = 0;

    // The all-staff view tallies a call page; the sample has none yet.
    page_rec *call = new_page(PAGE_CALL, 0, 0);
    ASSERT_NE(call, nullptr);
    snprintf(call->name, sizeof call->name, "Call");
    last_call_page_type = PAGE_CALL;
    // The "All staff" command comes with the view commands; the page's view
    // mode is what it sets.
    ASSERT_EQ(set_view_mode(VIEW_ALL_STAFF), 1);
    goto_page(pgy1, 1);
    EXPECT_TRUE(class_view) << "the all-staff view is shown";
    photograph(out, "allstaff", {{1, 0}, {8, 0}, {1, 1}, {8, 1}});
    set_view_mode(VIEW_TABLE);

    // A clinic page of PGY1 whose residents hold morning and afternoon clinics.
    page_rec *clinics = new_page(PAGE_CLINIC, 0, 0);
    ASSERT_NE(clinics, nullptr);
    snprintf(clinics->name, sizeof clinics->name, "Clinics");
    clinics->staff_type = pgy1->staff_type;
    clinics->col_unit = 0;
    clinics->jd = day_number(7, 7, 2025);
    clinics->ndays = 14;
    service_rec *peds = fx::clinic("Peds"), *derm = fx::clinic("Derm");
    set_abbr(peds, "PED");
    set_abbr(derm, "DRM");
    for (obj_rec *o = first_obj(OBJ_STAFF); o; o = o->next) {
        staff_rec *s = (staff_rec *)o;
        s->clinic_am = new_day_array(s->id);
        s->clinic_pm = new_day_array(s->id);
        for (int d = 0; d < 14; d++) {
            s->clinic_am->v[day_index(clinics->jd + d)] = (int16_t)peds->id;
            s->clinic_pm->v[day_index(clinics->jd + d)] = (int16_t)derm->id;
        }
    }
    goto_page(clinics, 1);
    ASSERT_TRUE(clinic_layer);
    photograph(out, "clinic", {{1, 1}, {2, 2}});
    // With Hilite on, a click on a morning clinic: the count row counts
    // the clinic per day, the count column per person.
    settings.hl_match = 1;
    click_cell(1, 1, -1, 4);
    photograph_areas(out, "clinic_counts", {count_box_area(1), count_column_area(1)});
    settings.hl_match = 0;
    app_finish();
    clear_schedule();
}

// A call page: names on lines, strikes on unstaffed days, a split shift.
TEST_F(XvfbTable, CallScheduleCapture) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb table test";
    std::string out = out_env;
    set_env("KAVRI", dir.c_str());
    fx::call_set c = fx::small_call(2025);
    int monday = day_number(6, 1, 2025);
    c.calls->jd = monday;
    c.calls->ndays = 14;
    int mon = day_index(monday);
    // Med call is staffed Monday to Friday only: its weekends are struck.
    c.med_call->weekdays = 0x3E;
    fx::set_day(c.med_call, mon, c.ann->id);
    fx::set_day(c.med_call, mon + 1, c.bo->id);
    fx::set_day(c.med_call, mon + 2, c.cy->id);
    // Med night on Tuesday is split: Bo hands over to Di at 1 am.
    fx::set_day(c.med_night, mon + 1, c.bo->id);
    c.med_night->spid = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    c.med_night->sptm = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    c.med_night->spid[mon + 1] = (int16_t)c.di->id;
    c.med_night->sptm[mon + 1] = 4;
    // Surg call is staffed from another group's schedule: its weekends
    // show the link's mark instead of the strike.
    c.surg_call->weekdays = 0x3E;
    snprintf(c.surg_call->xwl.xwld, sizeof c.surg_call->xwl.xwld, "North group");
    snprintf(c.surg_call->xwl.xwls, sizeof c.surg_call->xwl.xwls, "Surgery");
    std::string path = dir + "calls.sch";
    ASSERT_TRUE(save_and_clear(path));
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    hide_infobox(1); // the InfoBox opens at start over the grid: the picture is of the grid
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    ASSERT_NE(main_hwnd, nullptr);
    move_window(main_hwnd, 10, 10, 900, 560, 1);
    menu_command(CMD_CALL_PAGE);
    ASSERT_TRUE(call_page) << "the call page is shown";
    cpg->scrlx = 0;
    // Med call's row and Med night's: the day columns of the page.
    int call_row = row_of_obj(find_id_by_name(OBJ_LINE, "Med call"));
    int night_row = row_of_obj(find_id_by_name(OBJ_LINE, "Med night"));
    ASSERT_GT(call_row, 0);
    ASSERT_GT(night_row, 0);
    int surg_row = row_of_obj(find_id_by_name(OBJ_LINE, "Surg call"));
    ASSERT_GT(surg_row, 0);
    // Monday, Tuesday and Saturday of Med call; Tuesday of Med night;
    // Saturday of Surg call.
    photograph(out, "calls",
               {{1, call_row}, {2, call_row}, {6, call_row}, {2, night_row}, {1, 0}, {2, 0}, {6, surg_row}});
    // Line times beside the line names.
    settings.shift_times_shown = 1;
    service_rec *med = (service_rec *)find_obj(OBJ_LINE, find_id_by_name(OBJ_LINE, "Med call"));
    ASSERT_NE(med, nullptr);
    med->shift_start = 28;
    med->shift_end = 68;
    photograph(out, "calls_times", {{0, call_row}});
    settings.shift_times_shown = 0;
    // The same page with its days down (the page's own option; its menu
    // command comes with the view commands): a row per day, a column per
    // line, Ann on Med call on the first day.
    cpg->xpos = 1;
    goto_page(cpg, 1);
    ASSERT_TRUE(swapped_axes);
    cpg->scrlx = cpg->scrly = 0;
    photograph(out, "calls_down", {{call_row, 1}, {call_row, 2}, {night_row, 2}, {call_row, 0}});
    cpg->xpos = 0;
    app_finish();
    clear_schedule();
}

// Dark pixels (text ink) inside a rectangle of the screen, inset by 2.
int ink_in(const QImage &img, const cell_pos &p, int top = -1, int bottom = -1) {
    int n = 0;
    int y1 = top < 0 ? p.top + 2 : top, y2 = bottom < 0 ? p.bottom - 2 : bottom;
    for (int y = y1; y <= y2 && y < img.height(); y++)
        for (int x = p.left + 2; x <= p.right - 2 && x < img.width(); x++)
            n += img.pixelColor(x, y).lightness() < 110;
    return n;
}

// One picture of the inner run and the places saved beside it; an empty
// list when either is missing or the places are not n.
struct shot {
    QImage img;
    std::vector<cell_pos> cells;
};
shot load_shot(const std::string &dir, const char *name, size_t n) {
    shot s{QImage(QString::fromStdString(dir + name + ".png")), load_cells(dir + name + ".png.pos")};
    EXPECT_FALSE(s.img.isNull()) << name;
    EXPECT_EQ(s.cells.size(), n) << name;
    if (s.img.isNull() || s.cells.size() != n) s.cells.clear();
    return s;
}

// Runs the inner test of the filter; the pictures' folder, or "".
std::string run_inner(const char *name, const char *filter) {
    std::string dir = xvfb_out_dir(name);
    if (dir.empty()) return "";
    std::string err;
    int ran = xvfb_run_inner(filter, shot_env, dir.c_str(), (dir + name).c_str(), &err);
    EXPECT_EQ(ran, 1) << err;
    return ran == 1 ? dir : "";
}

TEST(XvfbTableShot, BlockPagesShowRotationsTalliesAndHalfDays) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string dir = run_inner("xvfb_table", "XvfbTable.BlockScheduleCapture");
    ASSERT_FALSE(dir.empty());
    shot pgy1_shot = load_shot(dir, "pgy1", 4);
    ASSERT_EQ(pgy1_shot.cells.size(), 4u);
    const QImage &pgy1 = pgy1_shot.img;
    std::vector<cell_pos> cells = pgy1_shot.cells;
    for (size_t i = 0; i < cells.size(); i++)
        EXPECT_GT(ink_in(pgy1, cells[i]), 30) << "no rotation in block cell " << i;

    shot counts_shot = load_shot(dir, "pgy1_counts", 2);
    ASSERT_EQ(counts_shot.cells.size(), 2u);
    const QImage &counts = counts_shot.img;
    cells = counts_shot.cells;
    // Two residents are on Wards in block 1, none in block 2: a count in
    // each box above the headings.
    EXPECT_GT(ink_in(counts, cells[0]), 10) << "no count above block 1";
    EXPECT_GT(ink_in(counts, cells[1]), 10) << "no count above block 2";

    shot all_shot = load_shot(dir, "allstaff", 4);
    ASSERT_EQ(all_shot.cells.size(), 4u);
    const QImage &all = all_shot.img;
    cells = all_shot.cells;
    EXPECT_GT(ink_in(all, cells[0]), 20) << "no tally heading in column 1";
    EXPECT_GT(ink_in(all, cells[1]), 20) << "no Total heading";
    EXPECT_GT(ink_in(all, cells[2]), 2) << "no tally in a person's cell";

    shot ccounts_shot = load_shot(dir, "clinic_counts", 2);
    ASSERT_EQ(ccounts_shot.cells.size(), 2u);
    const QImage &ccounts = ccounts_shot.img;
    cells = ccounts_shot.cells;
    EXPECT_GT(ink_in(ccounts, cells[0]), 10) << "no clinic count above the first day";
    EXPECT_GT(ink_in(ccounts, cells[1]), 5) << "no clinic count beside the first person";

    shot clinic_shot = load_shot(dir, "clinic", 2);
    ASSERT_EQ(clinic_shot.cells.size(), 2u);
    const QImage &clinic = clinic_shot.img;
    cells = clinic_shot.cells;
    for (const cell_pos &p : cells) {
        int mid = (p.top + p.bottom) / 2;
        EXPECT_GT(ink_in(clinic, p, p.top + 1, mid), 15) << "no morning line";
        EXPECT_GT(ink_in(clinic, p, mid + 1, p.bottom - 1), 15) << "no afternoon line";
    }
    printf("screenshots: %s\n", dir.c_str());
}

TEST(XvfbTableShot, CallPageShowsNamesStrikesAndASplit) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string dir = run_inner("xvfb_calls", "XvfbTable.CallScheduleCapture");
    ASSERT_FALSE(dir.empty());
    shot img_shot = load_shot(dir, "calls", 7);
    ASSERT_EQ(img_shot.cells.size(), 7u);
    const QImage &img = img_shot.img;
    std::vector<cell_pos> cells = img_shot.cells;
    EXPECT_GT(ink_in(img, cells[0]), 20) << "no name on Monday";
    EXPECT_GT(ink_in(img, cells[1]), 20) << "no name on Tuesday";
    // Saturday: a grey diagonal from the bottom left to the top right.
    const cell_pos &sat = cells[2];
    int grey = 0;
    int w = sat.right - sat.left, h = sat.bottom - sat.top;
    for (int k = 8; k < 92; k += 4) {
        int x = sat.left + w * k / 100, y0 = sat.bottom - h * k / 100;
        for (int dy = -3; dy <= 3; dy++) {
            QColor cl = img.pixelColor(x, y0 + dy);
            if (cl.lightness() > 80 && cl.lightness() < 200 && cl.saturation() < 40) {
                grey++;
                break;
            }
        }
    }
    EXPECT_GT(grey, 8) << "no grey strike on an unstaffed day";
    EXPECT_GT(ink_in(img, cells[3]), 30) << "no names in the split shift";
    // Surg call's Saturday: the link's two circles, red and blue, no strike.
    int red = 0, blue = 0;
    for (int y = cells[6].top + 1; y < cells[6].bottom; y++)
        for (int x = cells[6].left + 1; x < cells[6].right; x++) {
            QColor cl = img.pixelColor(x, y);
            red += cl.red() > 180 && cl.green() < 90 && cl.blue() < 90;
            blue += cl.blue() > 180 && cl.red() < 90 && cl.green() < 90;
        }
    EXPECT_GT(red, 6) << "no staffing-link mark on a linked line's unstaffed day";
    EXPECT_GT(blue, 6) << "no staffing-link mark on a linked line's unstaffed day";
    shot times_shot = load_shot(dir, "calls_times", 1);
    ASSERT_EQ(times_shot.cells.size(), 1u);
    const QImage &times = times_shot.img;
    std::vector<cell_pos> tcells = times_shot.cells;
    cell_pos right = tcells[0];
    right.left = right.right - (right.right - right.left) / 3;
    EXPECT_GT(ink_in(times, right), 10) << "no times at the right of the line's heading";
    shot down_shot = load_shot(dir, "calls_down", 4);
    ASSERT_EQ(down_shot.cells.size(), 4u);
    const QImage &down = down_shot.img;
    std::vector<cell_pos> dcells = down_shot.cells;
    EXPECT_GT(ink_in(down, dcells[0]), 20) << "days down: no name on the first day";
    EXPECT_GT(ink_in(down, dcells[1]), 20) << "days down: no name on the second day";
    EXPECT_GT(ink_in(down, dcells[2]), 30) << "days down: no split shift";
    EXPECT_GT(ink_in(down, dcells[3]), 20) << "days down: no line name heading";
    // The day headings: the blue weekday stands above the black date.
    for (int k = 4; k < 6; k++) {
        const cell_pos &h = cells[k];
        int blue_bottom = -1, black_top = -1;
        for (int y = h.top + 3; y < h.bottom - 2; y++)
            for (int x = h.left + 3; x < h.right - 2; x++) {
                QColor cl = img.pixelColor(x, y);
                if (cl.blue() > 150 && cl.red() < 90 && cl.green() < 90) blue_bottom = y;
                if (cl.lightness() < 60 && black_top < 0) black_top = y;
            }
        EXPECT_GT(blue_bottom, 0) << "no weekday in heading " << k - 3;
        EXPECT_GT(black_top, 0) << "no date in heading " << k - 3;
        EXPECT_LT(blue_bottom, black_top) << "the weekday runs over the date in heading " << k - 3;
    }
    printf("screenshots: %s\n", dir.c_str());
}

} // namespace
