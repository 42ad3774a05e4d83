// The InfoBox on a real X display, photographed: the program opens a small
// call schedule through its own entry under Xvfb; arrow keys put the cursor
// on a line's row heading, where the InfoBox shows the line's page
// (ROT_PP), and a click on Ann's cell makes it show her person page
// (STAFF). An Autoscheduler fill taken back with Ctrl+Z puts the cursor
// back on the line's heading, drawn there. Each picture is taken once the
// box shows that page and has painted it. The outer run checks what a
// person sees in the box: its name field's text and more than a blank
// face, and the heading drawn as the cursor after the undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "model/sched_header.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "model/objects.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/autosched_box.h"
#include "model/undo.h"
#include "panels/box_open.h"
#include "panels/setup.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/writer.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "support/files.h"
#include "support/pump_until.h"
#include "support/shown_program.h"

namespace {

const char *const shot_env = "TARVEX_INFOBOX_SHOT";

struct XvfbInfoBox : ScratchTest {};

// Once the program has settled, so the screen has the last paint, photographs
// the screen and writes two screen rectangles (what the picture is of, and
// a field in it) beside the picture.
bool save_shot(const std::string &path, const rect_rec &what, const rect_rec &field) {
    pump_settled();
    QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!pic.save(QString::fromStdString(path), "PNG")) return false;
    return write_shot_pos(path, {what.left, what.top, what.right, what.bottom, field.left, field.top,
                                 field.right, field.bottom});
}

// Photographs the screen once the box shows the page (and, when asked,
// has the item visible), with the box's and the item's rectangles.
bool shoot_item(const std::string &path, const char *page, int item, bool item_shown = true) {
    bool shown = pump_until_seen([&] {
        return infobox_hwnd && is_visible(infobox_hwnd) && infobox_page && strcmp(infobox_page, page) == 0 &&
               (!item_shown || (infobox_item(item) && is_visible(infobox_item(item)))) &&
               win_client_widget(infobox_hwnd)->window()->windowHandle() &&
               win_client_widget(infobox_hwnd)->window()->windowHandle()->isExposed();
    });
    if (!shown) return false;
    rect_rec r, field;
    get_window_rect(infobox_hwnd, &r);
    get_window_rect(infobox_item(item), &field);
    return save_shot(path, r, field);
}

// Photographs the screen once the box shows the page, with the box's and
// its name field's rectangles.
bool shoot(const std::string &path, const char *page) {
    return shoot_item(path, page, IB_NAME, false);
}

// Rests the pointer on the InfoBox's hover region whose text begins with
// start, as a user does, and photographs the screen once its tip is up,
// with the tip's rectangle.
bool shoot_tip(const std::string &path, const char *start) {
    hotspot_rec *h = nullptr;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o && !h; o = o->next) {
        hotspot_rec *r = (hotspot_rec *)o;
        if (r->owner == infobox_hwnd && strncmp(r->text, start, strlen(start)) == 0) h = r;
    }
    if (!h) return false;
    point_rec at{(h->left + h->right) / 2, (h->top + h->bottom) / 2};
    client_to_screen(infobox_hwnd, &at);
    set_cursor_pos(at.x, at.y);
    if (!pump_until_seen([] { return tip_shown && tip_hwnd && is_visible(tip_hwnd); })) return false;
    rect_rec r;
    get_window_rect(tip_hwnd, &r);
    return save_shot(path, r, r);
}

// The inner run: the program on the fixture, the cursor moved by keys and
// a click, the screen captured for each page.
TEST_F(XvfbInfoBox, FollowAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb InfoBox test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    fx::call_set c = fx::small_call(2025);
    int first = day_offset(c.calls->jd) + 1;
    fx::set_day(c.med_call, first, c.ann->id);
    snprintf(c.ann->pager, sizeof c.ann->pager, "555-0101");
    snprintf(c.ann->email, sizeof c.ann->email, "ann@example.org");
    str_set("On call Mondays", &c.ann->note_text);
    // Bo asks for a day off on the second day: a request bar in his item.
    c.bo->req.begin[0] = c.calls->jd + 1;
    c.bo->req.length[0] = 1;
    c.bo->req.kind[0] = 2;
    str_set("Dentist", &c.bo->req.note[0]);
    for (int d = 0; d < 20; d += 3) fx::set_day(c.surg_call, first + d, c.cy->id);
    sch_hdr.olsw[0] = 1; // staff trade shifts online: a person's page has the trade-pool button
    std::string path = dir + "Calls 2025.sch";
    ASSERT_TRUE(save_and_clear(path));

    // Where the program puts its window first.
    shown_program program(dir, 0, 0, 0, 0, path);
    ASSERT_TRUE(program.started);
    // Never placed before: the box stands at the main window's right edge,
    // inside the screen, with the size its first page gave it.
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    rect_rec box, main_r, screen;
    ASSERT_TRUE(infobox_hwnd && get_window_rect(infobox_hwnd, &box) && get_window_rect(main_hwnd, &main_r));
    EXPECT_LE(box.right, main_r.right) << "the box hangs past the main window's right edge";
    EXPECT_GT(box.right, main_r.right - 40) << "the box is not at the main window's right edge";
    if (work_area(&screen)) {
        EXPECT_LE(box.right, screen.right);
        EXPECT_GE(box.left, screen.left);
    }
    move_window(main_hwnd, 10, 10, 760, 520, 1);
    settings.skill_level = 0;
    sel_list_mode = 0; // the person page rather than the list of who may take the cell
    QWidget *client = win_client_widget(main_hwnd);
    ASSERT_TRUE(pump_until_seen(
        [&] { return client->window()->windowHandle() && client->window()->windowHandle()->isExposed(); }));
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    ASSERT_TRUE(cpg && cpg->kind_field == PAGE_CALL) << "the call page is not the one shown";
    key_state_reset();
    auto press = [&](Qt::Key k) {
        QTest::keyClick(client, k);
        pump_program(100000);
    };
    // Up and left to the first line's row heading.
    for (int i = 0; i < 8; i++) press(Qt::Key_Up);
    for (int i = 0; i < 6; i++) press(Qt::Key_Left);
    int row = 0;
    count_page_rows();
    for (int r = 1; r <= page_row_count; r++)
        if (cell_obj(0, r) && strcmp(cell_obj(0, r)->name, "Med call") == 0) row = r;
    ASSERT_GT(row, 0);
    while (cursor_row < row) press(Qt::Key_Down);
    ASSERT_EQ(cursor_col, 0);
    std::string base(out);
    EXPECT_TRUE(shoot(base + "_line.png", "ROT_PP")) << "the line's page never showed";

    // A click on Ann's cell.
    rect_rec cell;
    cell_rect(1, row, &cell);
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    pump_program(100000);
    EXPECT_TRUE(shoot(base + "_person.png", "STAFF"))
        << "Ann's page never showed (cursor " << cursor_col << "," << cursor_row << ")";
    EXPECT_TRUE(shoot_item(base + "_pool.png", "STAFF", IB_TRADE_POOL))
        << "no trade-pool button on Ann's page";

    // Up to the date heading: the page's span, its first and last days on
    // the two date buttons.
    while (cursor_row > 0) press(Qt::Key_Up);
    EXPECT_TRUE(shoot_item(base + "_dates.png", "CALLPG", IB_DATE_FIRST))
        << "the date-heading page never showed";
    press(Qt::Key_Down);
    while (cursor_row < row) press(Qt::Key_Down);

    // The list of all staff for the next cell, with the people's tallies
    // and busy bars, drawn item by item.
    sel_list_mode = SEL_ALL_STAFF;
    list_show_tallies = 1;
    list_busy_bar = 1;
    press(Qt::Key_Right);
    EXPECT_TRUE(shoot(base + "_list.png", "LISTS_PP")) << "the list page never showed";
    // Bo's request bar explains itself when the pointer rests on it.
    EXPECT_TRUE(shoot_tip(base + "_tip.png", "Special req.  Dentist"))
        << "the request bar's tip never showed";
    list_busy_bar = 0;

    // An undone fill: the cursor on Med call's row heading, the
    // Autoscheduler's Apply fills the line, the cursor goes down to Surg
    // call's heading and Ctrl+Z takes the fill back. The undo puts the
    // cursor back on Med call's heading: the picture shows that heading
    // drawn as the cursor and the InfoBox on Med call's page.
    sel_list_mode = 0;
    count_page_rows();
    int med = 0, surg = 0;
    for (int r = 1; r <= page_row_count; r++) {
        if (cell_obj(0, r) && strcmp(cell_obj(0, r)->name, "Med call") == 0) med = r;
        if (cell_obj(0, r) && strcmp(cell_obj(0, r)->name, "Surg call") == 0) surg = r;
    }
    ASSERT_GT(med, 0);
    ASSERT_GT(surg, med);
    while (cursor_row > 1) press(Qt::Key_Up);
    while (cursor_col > 0) press(Qt::Key_Left);
    while (cursor_row < med) press(Qt::Key_Down);
    ASSERT_EQ(cursor_col, 0);
    int steps = undo_top;
    ASSERT_TRUE(open_autoscheduler());
    ASSERT_NE(autosched_hwnd, nullptr);
    pump_program(100000);
    QWidget *apply = win_client_widget(get_item(autosched_hwnd, FB_APPLY));
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    pump_program(100000);
    ASSERT_GT(undo_top, steps) << "the fill recorded no step";
    close_autoscheduler();
    pump_program(100000);
    while (cursor_row < surg) press(Qt::Key_Down);
    ASSERT_EQ(cursor_row, surg);
    QTest::keyClick(client, Qt::Key_Z, Qt::ControlModifier);
    pump_program(100000);
    EXPECT_EQ(undo_top, steps) << "Ctrl+Z took nothing back";
    EXPECT_EQ(cursor_row, med);
    EXPECT_EQ(cursor_col, 0);
    ASSERT_TRUE(pump_until_seen([] { return infobox_page && strcmp(infobox_page, "ROT_PP") == 0; }));
    char name[80] = "";
    get_window_text(infobox_item(IB_NAME), name, sizeof name);
    EXPECT_STREQ(name, "Med call");
    rect_rec heading, field;
    ASSERT_TRUE(cell_rect(0, med, &heading));
    point_rec a{heading.left, heading.top}, b{heading.right, heading.bottom};
    client_to_screen(main_hwnd, &a);
    client_to_screen(main_hwnd, &b);
    get_window_rect(infobox_item(IB_NAME), &field);
    EXPECT_TRUE(save_shot(base + "_undo.png", {a.x, a.y, b.x, b.y}, field));
}

// The inner run on a block schedule: a person's cell of its call page with
// the list of all staff, each drawn with the block snippet.
TEST_F(XvfbInfoBox, BlockListWithSnippet) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb InfoBox test";
    set_env("KAVRI", dir.c_str());
    fx::block_set b = fx::small_block(2025);
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    service_rec *icu_call = fx::line("ICU call", b.icu);
    fx::show(b.page1); // block values go into the days of the page's columns
    for (int k = 1; k <= b.page1->block_count && k < 6; k++) {
        fx::put_block(b.ann, k, k % 2 ? b.icu->id : b.wards->id);
        fx::put_block(b.bo, k, k % 2 ? b.clinic->id : b.icu->id);
    }
    fx::set_day(icu_call, day_offset(calls->jd) + 1, b.ann->id);
    // Two sites sharing ICU's time, their shares adding up to more than a
    // whole: the GME list says so under them.
    new_obj(OBJ_SITE, "North Campus");
    int north = found_obj->id;
    new_obj(OBJ_SITE, "South Campus");
    int south = found_obj->id;
    b.icu->gmsi[0] = (int16_t)north;
    b.icu->gmpe[0] = 70;
    b.icu->gmsi[1] = (int16_t)south;
    b.icu->gmpe[1] = 50;
    std::string path = dir + "Blocks 2025.sch";
    ASSERT_TRUE(save_and_clear(path));

    shown_program program(dir, 10, 10, 760, 520, path);
    ASSERT_TRUE(program.started);
    settings.skill_level = 0;
    sel_list_mode = SEL_ALL_STAFF;
    list_block_snippet = 1;
    list_show_tallies = 0;
    QWidget *client = win_client_widget(main_hwnd);
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    page_rec *shown = nullptr;
    for (obj_rec *o = first_obj(OBJ_PAGE); o; o = o->next)
        if (o->kind_field == PAGE_CALL) shown = (page_rec *)o;
    ASSERT_NE(shown, nullptr);
    if (cpg != shown) goto_page(shown, 1);
    pump_program(100000);
    count_page_rows();
    int row = 0;
    for (int r = 1; r <= page_row_count; r++)
        if (cell_obj(0, r) && strcmp(cell_obj(0, r)->name, "ICU call") == 0) row = r;
    ASSERT_GT(row, 0);
    rect_rec cell;
    cell_rect(1, row, &cell);
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    pump_program(100000);
    if (!is_visible(infobox_hwnd)) show_infobox();
    EXPECT_TRUE(shoot(std::string(out) + "_blocks.png", "LISTS"))
        << "the list page never showed (page " << (infobox_page ? infobox_page : "none") << ", visible "
        << (infobox_hwnd && is_visible(infobox_hwnd)) << ")";
    // The General setup on its sites turns a service cell's list into the
    // GME sites: ICU's block of Ann's on the block page.
    page_rec *blocks = nullptr;
    // The PGY1 block page, by its staff type (its name is its title once shown).
    for (obj_rec *o = first_obj(OBJ_PAGE); o && !blocks; o = o->next) {
        const obj_rec *type =
            o->kind_field == PAGE_BLOCK ? find_obj(OBJ_SKILL, ((page_rec *)o)->staff_type) : nullptr;
        if (type && strcmp(type->name, "PGY1") == 0) blocks = (page_rec *)o;
    }
    ASSERT_NE(blocks, nullptr);
    goto_page(blocks, 1);
    pump_program(100000);
    count_page_rows();
    int ann_row = 0;
    for (int r = 1; r <= page_row_count; r++)
        if (cell_obj(0, r) && strcmp(cell_obj(0, r)->name, "Ann Lee") == 0) ann_row = r;
    ASSERT_GT(ann_row, 0);
    show_general_setup(OBJ_SITE);
    ASSERT_NE(setup_hwnd, nullptr);
    // The setup box aside, below the InfoBox.
    rect_rec setup_r;
    get_window_rect(setup_hwnd, &setup_r);
    move_window(setup_hwnd, 0, 345, setup_r.right - setup_r.left, setup_r.bottom - setup_r.top, 1);
    cell_rect(1, ann_row, &cell);
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                      QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    pump_program(100000);
    if (!is_visible(infobox_hwnd)) show_infobox();
    update_infobox(-100, nullptr);
    EXPECT_TRUE(shoot(std::string(out) + "_gme.png", "LISTNS_GME"))
        << "the GME site list never showed (page " << (infobox_page ? infobox_page : "none") << ")";
    if (setup_hwnd) close_general_setup(1);
    list_block_snippet = 0;
    list_show_tallies = 1;
}

// The box's rectangle in the picture holds the name field's dark text on
// its light face, and more colours than a blank window.
void check_picture(const std::string &shot, bool name_field = true) {
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    int l = 0, t = 0, r = 0, b = 0, nl = 0, nt = 0, nr = 0, nb = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&l, &t, &r, &b, &nl, &nt, &nr, &nb})) << shot;
    ASSERT_GT(r - l, 100) << shot;
    ASSERT_GT(b - t, 40) << shot;
    int dark = 0;
    for (int y = nt + 2; y < nb - 2 && y < img.height(); y++)
        for (int x = nl + 2; x < nr - 2 && x < img.width(); x++)
            dark += img.pixelColor(x, y).lightness() < 100;
    if (name_field) {
        EXPECT_GT(dark, 20) << "no name in the box's name field; picture: " << shot;
    }
    std::set<QRgb> colours;
    for (int y = t; y < b && y < img.height(); y += 2)
        for (int x = l; x < r && x < img.width(); x += 2) colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 6u) << "the box is a blank face; picture: " << shot;
    printf("InfoBox picture: %s\n", shot.c_str());
}

// The dark (text, strokes) and light (face) pixels of a rectangle of the
// picture, inset from its edges.
void count_ink(const QImage &img, int l, int t, int r, int b, int inset, int *dark, int *face) {
    *dark = *face = 0;
    for (int y = t + inset; y < b - inset && y < img.height(); y++)
        for (int x = l + inset; x < r - inset && x < img.width(); x++) {
            int v = img.pixelColor(x, y).lightness();
            *dark += v < 100;
            *face += v >= 100;
        }
}

// The button's rectangle in the picture holds a drawing on its face: dark
// strokes (a date's text, an icon) and the face around them.
void check_button(const std::string &shot, const char *what) {
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    int l = 0, t = 0, r = 0, b = 0, bl = 0, bt = 0, br = 0, bb = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&l, &t, &r, &b, &bl, &bt, &br, &bb})) << shot;
    ASSERT_GT(br - bl, 6) << what << "; picture: " << shot;
    int dark = 0, face = 0;
    count_ink(img, bl, bt, br, bb, 2, &dark, &face);
    EXPECT_GT(dark, 12) << what << " is an empty face; picture: " << shot;
    EXPECT_GT(face, 0) << what << "; picture: " << shot;
    printf("InfoBox picture: %s\n", shot.c_str());
}

// The tip's rectangle in the picture: a small window with dark text on its
// face, beside the request bar it explains.
void check_tip(const std::string &shot) {
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&l, &t, &r, &b})) << shot;
    EXPECT_GT(r - l, 40) << "a tip too narrow for its text; picture: " << shot;
    EXPECT_GT(b - t, 8) << shot;
    int dark = 0, face = 0;
    count_ink(img, l, t, r, b, 1, &dark, &face);
    EXPECT_GT(dark, 20) << "no text in the tip; picture: " << shot;
    EXPECT_GT(face, dark) << "the tip has no face; picture: " << shot;
    printf("InfoBox picture: %s\n", shot.c_str());
}

// After the undone fill the row heading the cursor went back to is drawn
// as the cursor: most of its face is the cursor's yellow.
void check_cursor_heading(const std::string &shot) {
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull()) << shot;
    int l = 0, t = 0, r = 0, b = 0, nl = 0, nt = 0, nr = 0, nb = 0;
    ASSERT_TRUE(read_shot_pos(shot, {&l, &t, &r, &b, &nl, &nt, &nr, &nb})) << shot;
    ASSERT_GT(r - l, 10) << shot;
    int yellow = 0, all = 0;
    for (int y = t + 2; y < b - 2 && y < img.height(); y++)
        for (int x = l + 2; x < r - 2 && x < img.width(); x++) {
            QColor c = img.pixelColor(x, y);
            all++;
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 100;
        }
    EXPECT_GT(yellow * 2, all) << "the row heading is not drawn as the cursor; picture: " << shot;
}

TEST(XvfbInfoBoxShot, LineAndPersonPagesFollowTheCursor) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_infobox");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string base = dir + "infobox", err;
    int ran = xvfb_run_inner("XvfbInfoBox.FollowAndCapture", shot_env, base.c_str(),
                             (dir + "xvfb_infobox").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    // The block schedule in a program run of its own, as a user opens it.
    ran = xvfb_run_inner("XvfbInfoBox.BlockListWithSnippet", shot_env, base.c_str(),
                         (dir + "xvfb_blocks").c_str(), &err);
    ASSERT_EQ(ran, 1) << err << " (logs in " << dir << ")";
    check_picture(base + "_line.png");
    check_picture(base + "_person.png");
    check_button(base + "_pool.png", "the trade-pool button");
    check_button(base + "_dates.png", "the first-day date button");
    check_picture(base + "_list.png", false);
    check_tip(base + "_tip.png");
    check_picture(base + "_blocks.png", false);
    check_picture(base + "_gme.png", false);
    check_cursor_heading(base + "_undo.png");
}

} // namespace
