// The person view on a real X display, photographed: the program started
// through its own entry under Xvfb on the January call schedule, the person
// view asked for as the toolbar asks (command 40120), then real mouse
// clicks on a day cell: a double click enters the request, a single click
// soon after steps it again, Shift+PgDn copies it over the page's later
// days. The screen is captured once the view is painted; the outer run
// checks the day values the clicks left and that the calendar is drawn.
// Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/clock.h"
#include "model/cells.h"
#include "model/requests.h"
#include "model/view_flags.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "panels/away_picker.h"
#include "panels/content_box.h"
#include "panels/infobox.h"
#include "rules/request_entry.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "views/calendar.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/person_view.h"
#include "record_target.h"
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
#include <QWindow>
#include <QtTest/QTest>
#include <QComboBox>
#include <QListWidget>
#include <QAbstractItemView>

#include "dialogs/combo_widget.h"

#include "support/main_shot.h"
#include "support/shown_program.h"
#include "support/xdo.h"

namespace {

const char *const shot_env = "TARVEX_PERSON_VIEW_SHOT";

struct XvfbPersonView : ScratchTest {};

// The inner run: writes the day values the clicks left beside the picture.
TEST_F(XvfbPersonView, ClickAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb person-view test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 1100, 760);
    ASSERT_TRUE(program.started);
    // Clicks within two seconds of a step step on: the test's own clock
    // says how far apart the clicks are.
    test_clock clock;
    QWidget *client = win_client_widget(main_hwnd);
    fx::call_month_set m = fx::call_month();
    settings.picker_mode = 0;
    settings.request_entry_off = 0;
    fx::show(m.calls);
    cursor_col = 1;
    cursor_row = 3; // Cy's row is not shown on a line page; the first person is taken
    full_redraw();
    pump_settled();
    post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    pump_settled();
    ASSERT_NE(person_view, 0) << "the person view did not open";
    staff_rec *p = person_view_staff();
    ASSERT_NE(p, nullptr);
    // The centre of the box of 8 January.
    rect_rec r;
    rel_coords++;
    int got = cal_cell_rect(8, 1, &r);
    rel_coords--;
    ASSERT_TRUE(got) << "no box for 8 January";
    QPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, at);
    pump_settled();
    int after_double = (uint16_t)fx::day(p, fx::jan(8));
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, at);
    pump_settled();
    int after_single = (uint16_t)fx::day(p, fx::jan(8));
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier, at);
    pump_settled();
    QTest::keyClick(client, Qt::Key_PageDown, Qt::ShiftModifier);
    pump_settled();
    // The away picker: dropped down with a real click, photographed open,
    // Vacation chosen with the keys; a double click on 9 January grants it.
    ASSERT_NE(away_picker_hwnd, nullptr) << "no away picker";
    auto *cb = qobject_cast<QComboBox *>(win_client_widget(get_item(away_picker_hwnd, 1051)));
    ASSERT_NE(cb, nullptr);
    std::string entries = combo_texts(cb);
    QTest::mouseClick(cb, Qt::LeftButton);
    pump_settled();
    std::string shot = std::string(out) + "person_view.png";
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(shot + ".open.png"), "PNG"));
    int vac = cb->findText(".Vacation");
    for (int i = cb->currentIndex(); i < vac; i++) QTest::keyClick(cb->view(), Qt::Key_Down);
    QTest::keyClick(cb->view(), Qt::Key_Return);
    pump_settled();
    int mode = settings.picker_mode, service = picker_service;
    rel_coords++;
    cal_cell_rect(9, 1, &r);
    rel_coords--;
    QPoint at9((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    clock.advance(3000); // past the run of steps on 8 January
    QTest::mouseDClick(client, Qt::LeftButton, Qt::NoModifier, at9);
    pump_settled();
    int vacation_day = (uint16_t)fx::day(p, fx::jan(9));
    repaint_main_and_wait();
    pump_settled();
    QPixmap pic = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(pic.save(QString::fromStdString(shot), "PNG"));
    std::string picker = shot + ".picker";
    if (FILE *f = fopen(picker.c_str(), "w")) {
        fprintf(f, "%d %d %d %d\n%s\n%d %d %d\n", mode, service == m.vacation->id,
                vacation_day == (m.vacation->id << 4 | 7), vacation_day, entries.c_str(), person_view,
                request_entry_on(), cursor_col);
        fclose(f);
    }
    QPoint origin = client->mapToGlobal(QPoint(0, 0));
    std::string facts = shot + ".txt";
    if (FILE *f = fopen(facts.c_str(), "w")) {
        fprintf(f, "%d %d %d %d %d %d %d %d\n", after_double, after_single, (uint16_t)fx::day(p, fx::jan(8)),
                (uint16_t)fx::day(p, fx::jan(20)), (uint16_t)fx::day(p, fx::jan(7)), origin.x() + r.left,
                origin.y() + r.top, cursor_col);
        fclose(f);
    }
}

TEST(XvfbPersonViewShot, ClicksOnADayCellEnterTheRequestAndShiftPgDnCopiesIt) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string err;
    std::string dir = run_shot_inner("person_view", "XvfbPersonView.*", shot_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    std::string shot = dir + "person_view.png";
    std::string text = read_file(shot + ".txt");
    int dbl = -1, single = -1, third = -1, later = -1, before = -1, x = 0, y = 0, col = 0;
    ASSERT_EQ(
        sscanf(text.c_str(), "%d %d %d %d %d %d %d %d", &dbl, &single, &third, &later, &before, &x, &y, &col),
        8)
        << text;
    EXPECT_EQ(dbl, 2) << "a double click asks the day off (opt-out)";
    EXPECT_EQ(single, 3) << "a click within two seconds steps on";
    EXPECT_EQ(third, 2);
    EXPECT_EQ(later, 2) << "Shift+PgDn copied the value over the later days";
    EXPECT_EQ(before, 0) << "earlier days are left alone";
    EXPECT_EQ(col, 9) << "the cursor follows the last click";
    std::string picker = read_file(shot + ".picker");
    int mode = -1, chosen = 0, granted = 0, value = 0;
    ASSERT_EQ(sscanf(picker.c_str(), "%d %d %d %d", &mode, &chosen, &granted, &value), 4) << picker;
    EXPECT_EQ(chosen, 1) << "Vacation chosen in the picker: " << picker;
    EXPECT_EQ(granted, 1) << "a double click in an away mode grants it: " << value;
    EXPECT_NE(picker.find("!!Simple Yes/No,!Select by shift,.CME,.Vacation,zzzView only"), std::string::npos)
        << "the picker's order: " << picker;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    printf("person view picture: %s\n", shot.c_str());
}

// The person view as a table, photographed: Cy's requested day off on 9
// January stands in Cy's row as the request's bar. The inner run writes
// the view's form and the request tips the screen's paint registered.
const char *const table_env = "TARVEX_PERSON_TABLE_SHOT";

TEST_F(XvfbPersonView, TableCapture) {
    const char *out = getenv(table_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb person-table test";
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 1100, 760);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    add_table_slot(&m.cy->req, day_number(9, 1, 2025), 0);
    uint8_t saved = settings.view_as_table;
    settings.view_as_table = 1;
    fx::show(m.calls);
    full_redraw();
    pump_settled();
    post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    pump_settled();
    repaint_main_and_wait();
    pump_settled();
    int tips = 0;
    for (const std::string &t : hotspot_texts()) tips += t.rfind("Request: ", 0) == 0;
    std::string shot = std::string(out) + "person_table.png";
    ASSERT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shot), "PNG"));
    if (FILE *f = fopen((shot + ".txt").c_str(), "w")) {
        fprintf(f, "%d %d %d\n", person_view != 0, (int)person_table_view, tips);
        fclose(f);
    }
    settings.view_as_table = saved;
}

TEST(XvfbPersonViewShot, TheTableFormShowsARequestedDayOff) {
    if (getenv(table_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string err;
    std::string dir = run_shot_inner("person_table", "XvfbPersonView.TableCapture", table_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    std::string shot = dir + "person_table.png";
    int on = -1, table = -1, tips = -1;
    ASSERT_EQ(sscanf(read_file(shot + ".txt").c_str(), "%d %d %d", &on, &table, &tips), 3);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(table, 1) << "the view-as setting asks for the table";
    EXPECT_EQ(tips, 1) << "the one requested day's bar";
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    printf("person table picture: %s\n", shot.c_str());
}

// The person view follows the name chosen in the InfoBox's name list: the
// list dropped down with a real click and a name taken with the keys; then
// Ctrl+Left on the page, which the list follows; then, in the table form,
// the name above taken with the Up key on the closed list. The inner run
// writes who the view, the cursor row, the InfoBox and the list show after
// each.
const char *const pick_env = "TARVEX_PERSON_PICK_SHOT";

// Who the view shows, the page's title, the InfoBox's caption and the name
// the list shows, one line.
void write_shown(FILE *f, QComboBox *names) {
    char caption[200] = "";
    get_window_text(infobox_hwnd, caption, sizeof caption);
    const obj_rec *row = cursor_row > 0 ? cell_obj(0, cursor_row) : nullptr;
    fprintf(f, "%d|%d|%s|%s|%s\n", person_view, row ? row->id : 0, view_title_text, caption,
            names->currentText().toStdString().c_str());
}

// The person view opened as the toolbar opens it, request entry on, from
// the call page with the cursor on a line (the first person is taken), as
// a table (1) or one person's calendar (0).
void open_person_view(const fx::call_month_set &m, int table) {
    settings.picker_mode = 0;
    settings.request_entry_off = 0;
    settings.view_as_table = (uint8_t)table;
    fx::show(m.calls);
    cursor_col = 1;
    cursor_row = 3;
    full_redraw();
    pump_settled();
    post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    pump_settled();
}

// The person view's calendar form entered as above, with the InfoBox up;
// names gets the box's name list.
void enter_with_name_list(const fx::call_month_set &m, QComboBox **names) {
    open_person_view(m, 0);
    ASSERT_NE(person_view, 0) << "the person view did not open";
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    pump_settled();
    ASSERT_TRUE(box_shown(infobox_hwnd));
    win_rec *list = get_item(infobox_hwnd, IB_PERSON_PICK);
    ASSERT_NE(list, nullptr) << "the InfoBox shows no name list";
    *names = qobject_cast<QComboBox *>(win_client_widget(list));
    ASSERT_NE(*names, nullptr);
}

TEST_F(XvfbPersonView, NameListCapture) {
    const char *out = getenv(pick_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb name-list test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 1100, 760);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    uint8_t saved = settings.view_as_table;
    QComboBox *names = nullptr;
    ASSERT_NO_FATAL_FAILURE(enter_with_name_list(m, &names));
    std::string facts = std::string(out) + "name_list.txt";
    FILE *f = fopen(facts.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%d %d %d %d\n", m.ann->id, m.bo->id, m.cy->id, m.di->id);
    write_shown(f, names);

    // Dropped down and Di's name clicked.
    QTest::mouseClick(names, Qt::LeftButton);
    pump_settled();
    int di = names->findText("Di Eng");
    ASSERT_GE(di, 0) << combo_texts(names);
    QAbstractItemView *drop = names->view();
    ASSERT_TRUE(drop->isVisible()) << "the list did not drop down";
    // A click on the name straight after the drop would be taken for the
    // end of the press that dropped it: the keys walk to the name instead.
    for (int i = names->currentIndex(); i < di; i++) QTest::keyClick(drop, Qt::Key_Down);
    QTest::keyClick(drop, Qt::Key_Return);
    pump_settled();
    repaint_main_and_wait();
    pump_settled();
    write_shown(f, names);
    std::string shot = std::string(out) + "name_list.png";
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shot), "PNG"));

    // Ctrl+Left on the page shows the person before: the list follows.
    QWidget *client = win_client_widget(main_hwnd);
    client->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(client, Qt::Key_Left, Qt::ControlModifier);
    pump_settled();
    write_shown(f, names);

    // The table form, the closed list focused, the Up key: the name above.
    settings.view_as_table = 1;
    post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    pump_settled();
    write_shown(f, names);
    names->setFocus(Qt::MouseFocusReason);
    pump_settled();
    QTest::keyClick(names, Qt::Key_Up);
    pump_settled();
    write_shown(f, names);
    fclose(f);
    settings.view_as_table = saved;
}

TEST(XvfbPersonViewShot, TheViewFollowsTheNameChosenInTheInfoBox) {
    if (getenv(pick_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string err;
    std::string dir = run_shot_inner("name_list", "XvfbPersonView.NameListCapture", pick_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    std::string text = read_file(dir + "name_list.txt");
    int ann = 0, bo = 0, cy = 0, di = 0;
    ASSERT_EQ(sscanf(text.c_str(), "%d %d %d %d", &ann, &bo, &cy, &di), 4) << text;
    std::vector<std::string> lines;
    for (size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size();) {
        size_t end = text.find('\n', at + 1);
        lines.push_back(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        at = end;
    }
    ASSERT_EQ(lines.size(), 5u) << text;
    auto field = [&](int line, int n) {
        std::string l = lines[(size_t)line];
        size_t from = 0;
        for (int i = 0; i < n; i++) from = l.find('|', from) + 1;
        return l.substr(from, l.find('|', from) - from);
    };
    // Entered on the first person: the list shows Ann too.
    EXPECT_EQ(field(0, 0), std::to_string(ann)) << lines[0];
    EXPECT_EQ(field(0, 4), "Ann Lee") << lines[0];
    // Di clicked in the list: the page, its title and the box are Di's.
    EXPECT_EQ(field(1, 0), std::to_string(di)) << "the page stayed on the person shown before: " << lines[1];
    EXPECT_NE(field(1, 2).find("Di Eng"), std::string::npos) << "the page's title: " << lines[1];
    EXPECT_NE(field(1, 3).find("Di Eng"), std::string::npos) << "the InfoBox's caption: " << lines[1];
    EXPECT_EQ(field(1, 4), "Di Eng") << lines[1];
    // Shown from the page's keys: the box and its list follow.
    EXPECT_EQ(field(2, 0), std::to_string(cy)) << lines[2];
    EXPECT_NE(field(2, 3).find("Cy Diaz"), std::string::npos) << "the InfoBox's caption: " << lines[2];
    EXPECT_EQ(field(2, 4), "Cy Diaz") << "the list kept the name chosen before: " << lines[2];
    // The table keeps Cy, on Cy's row.
    EXPECT_EQ(field(3, 0), std::to_string(cy)) << lines[3];
    EXPECT_EQ(field(3, 1), std::to_string(cy)) << lines[3];
    // Up on the sorted list: Bo, the view's person and the cursor's row.
    EXPECT_EQ(field(4, 4), "Bo Chen") << lines[4];
    EXPECT_EQ(field(4, 0), std::to_string(bo)) << lines[4];
    EXPECT_EQ(field(4, 1), std::to_string(bo)) << "the cursor did not go to the person's row: " << lines[4];
    EXPECT_NE(field(4, 3).find("Bo Chen"), std::string::npos) << "the InfoBox's caption: " << lines[4];
    printf("name list picture: %sname_list.png\n", dir.c_str());
}

// The Content box beside the person view: in the table form, the cursor
// on Cy's row, a real click on Di in the box's list; then in the calendar
// form, with Ann shown, the letter "b" typed on the page, which goes by the
// box's list (by name: Bea before Bo, who comes first in the staff list).
// The inner run writes who the view and the cursor row show after each.
const char *const content_env = "TARVEX_PERSON_CONTENT_SHOT";

TEST_F(XvfbPersonView, ContentBoxCapture) {
    const char *out = getenv(content_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb person-view Content box test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 520, 420);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    staff_rec *bea = fx::person("Bea Ray", m.att->id);
    uint8_t saved = settings.view_as_table;
    open_person_view(m, 1);
    ASSERT_NE(person_view, 0) << "the person view did not open";
    ASSERT_EQ(person_table_view, 1);
    hide_infobox(0);
    int cy_row = row_of_obj(m.cy->id);
    ASSERT_GT(cy_row, 0);
    cursor_row = cy_row;
    infobox_set_staff(m.cy);
    pump_settled();
    post_message(main_hwnd, MSG_COMMAND, CMD_CONTENT, 0);
    pump_settled();
    ASSERT_TRUE(content_hwnd && is_visible(content_hwnd)) << "the Content box did not open";
    rect_rec box;
    get_window_rect(content_hwnd, &box);
    move_window(content_hwnd, 530, 0, box.right - box.left, box.bottom - box.top, 1);
    pump_settled();
    auto *list = qobject_cast<QListWidget *>(win_client_widget(get_item(content_hwnd, CONT_LIST)));
    ASSERT_NE(list, nullptr);
    int di = -1;
    for (int i = 0; i < list->count(); i++)
        if (list->item(i)->text() == "Di Eng") di = i;
    ASSERT_GE(di, 0) << "the box does not list Di";
    std::string facts = std::string(out) + "content_pick.txt";
    FILE *f = fopen(facts.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%d %d %d %d %d\n", m.ann->id, m.bo->id, m.cy->id, m.di->id, bea->id);
    auto shown = [&] {
        const obj_rec *row = cursor_row > 0 ? cell_obj(0, cursor_row) : nullptr;
        fprintf(f, "%d %d\n", person_view, row ? row->id : 0);
    };
    shown();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(di)).center());
    pump_settled();
    repaint_main_and_wait();
    pump_settled();
    shown();
    std::string shot = std::string(out) + "content_pick.png";
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shot), "PNG"));

    // The calendar form on Ann, the box still open; "b" typed on the page.
    settings.view_as_table = 0;
    post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    pump_settled();
    infobox_set_staff(m.ann);
    pump_settled();
    QWidget *client = win_client_widget(main_hwnd);
    client->activateWindow();
    client->setFocus(Qt::OtherFocusReason);
    pump_settled();
    QTest::keyClicks(client, "b");
    pump_settled();
    fprintf(f, "%d %d\n", person_view, (int)person_table_view);
    fclose(f);
    settings.view_as_table = saved;
}

TEST(XvfbPersonViewShot, TheContentBoxPicksThePersonForTheTableCursorAndTheTypedLetters) {
    if (getenv(content_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string err;
    std::string dir = run_shot_inner("content_pick", "XvfbPersonView.ContentBoxCapture", content_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    std::string text = read_file(dir + "content_pick.txt");
    int ann = 0, bo = 0, cy = 0, di = 0, bea = 0, shown0 = 0, row0 = 0, shown1 = 0, row1 = 0, typed = 0,
        table = -1;
    ASSERT_EQ(sscanf(text.c_str(), "%d %d %d %d %d %d %d %d %d %d %d", &ann, &bo, &cy, &di, &bea, &shown0,
                     &row0, &shown1, &row1, &typed, &table),
              11)
        << text;
    EXPECT_EQ(shown0, cy) << "the table shows Cy to begin with";
    EXPECT_EQ(row0, cy);
    EXPECT_EQ(shown1, di) << "the person clicked in the box is shown";
    EXPECT_EQ(row1, di) << "the cursor stayed on the row of the person shown before";
    EXPECT_EQ(table, 0) << "the calendar form";
    EXPECT_EQ(typed, bea) << "\"b\" goes by the box's list, Bea before Bo (Bo: " << bo << ", Ann: " << ann
                          << ")";
    printf("Content box pick picture: %scontent_pick.png\n", dir.c_str());
}

// A name chosen in the InfoBox's name list with the real mouse: the list
// dropped down by a click, a hover tip of the box shown while it was open,
// and the name clicked in the list, after which the pointer rests on
// another part of the box without moving. The tip must go with the list,
// and the page's title, painted for the new person from the box's own
// procedure, must look as a plain repaint of the window paints it (not in
// the stock bold font a lost drawing target leaves). The inner run writes
// what it saw; the outer run checks it.
const char *const chosen_env = "TARVEX_PERSON_CHOSEN_SHOT";

// The band of the main window's own picture that holds the page title.
QImage title_band() {
    QImage *img = win_backing(main_hwnd);
    if (!img) return QImage();
    int base = hdr_h - hdr_lines * line_px;
    int top = base - 2 * line_px > 0 ? base - 2 * line_px : 0;
    return img->copy(0, top, img->width(), 3 * line_px);
}

// The screen's pixels of a rectangle in the tip's fill colour.
int tip_colored(const rect_rec &r) {
    QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    colorref c = code_color(14);
    QColor fill(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
    int n = 0;
    for (int y = r.top; y < r.bottom && y < shot.height(); y++)
        for (int x = r.left; x < r.right && x < shot.width(); x++) n += shot.pixelColor(x, y) == fill;
    return n;
}

TEST_F(XvfbPersonView, NameChosenWithTheMouseCapture) {
    const char *out = getenv(chosen_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb name-choice test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 10, 10, 1100, 760);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    settings.show_page_title = 1;
    uint8_t saved = settings.view_as_table;
    QComboBox *names = nullptr;
    ASSERT_NO_FATAL_FAILURE(enter_with_name_list(m, &names));

    // The pointer onto the list, which explains itself, and a click drops it.
    ASSERT_TRUE(set_item_tip(infobox_hwnd, IB_PERSON_PICK, "The persons of the schedule", nullptr));
    QPoint at = names->mapToGlobal(names->rect().center());
    ASSERT_TRUE(xdo({"mousemove", std::to_string(at.x()), std::to_string(at.y())}));
    pump_settled();
    ASSERT_TRUE(xdo({"click", "1"}));
    QAbstractItemView *drop = names->view();
    ASSERT_TRUE(pump_until_seen([&] { return drop->isVisible(); })) << "the list did not drop down";
    {
        // The tip's wait, on the test's clock.
        test_clock clock;
        clock.advance(1000);
        pump_settled();
    }
    ASSERT_TRUE(pump_until_seen([] { return tip_shown && tip_hwnd && is_visible(tip_hwnd); }))
        << "no tip came up while the list was open";
    rect_rec tip;
    ASSERT_TRUE(get_window_rect(tip_hwnd, &tip));
    // The tip window is up; its face reaches the screen a moment later.
    pump_until_seen([&] { return tip_colored(tip) > 0; });
    int tip_before = tip_colored(tip);

    // Bo's name clicked: the list closes with the pointer on the box below it.
    int bo = names->findText("Bo Chen");
    ASSERT_GE(bo, 0) << combo_texts(names);
    QRect item = drop->visualRect(drop->model()->index(bo, 0));
    QPoint on = drop->viewport()->mapToGlobal(item.center());
    ASSERT_TRUE(xdo({"mousemove", std::to_string(on.x()), std::to_string(on.y())}));
    ASSERT_TRUE(xdo({"click", "1"}));
    ASSERT_TRUE(pump_until_seen([&] { return !drop->isVisible() && person_view == m.bo->id; }))
        << "Bo was not shown";
    pump_until_seen([] { return !tip_shown; });
    pump_settled();
    int tip_up = tip_shown && tip_hwnd && is_visible(tip_hwnd);
    int tip_after = tip_colored(tip);
    QImage chosen = title_band();
    ASSERT_TRUE(repaint_main_and_wait());
    pump_settled();
    QImage plain = title_band();
    std::string shot = std::string(out) + "name_chosen.png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shot), "PNG");
    chosen.save(QString::fromStdString(shot + ".chosen.png"), "PNG");
    plain.save(QString::fromStdString(shot + ".plain.png"), "PNG");
    if (FILE *f = fopen((shot + ".txt").c_str(), "w")) {
        fprintf(f, "%d %d %d %d %d %d\n", tip_before, tip_up, tip_after, !chosen.isNull() && chosen == plain,
                ink_in_box(chosen, 0, 0, chosen.width() - 1, chosen.height() - 1, 0),
                ink_in_box(plain, 0, 0, plain.width() - 1, plain.height() - 1, 0));
        fclose(f);
    }
    settings.view_as_table = saved;
}

TEST(XvfbPersonViewShot, ANameClickedInTheListLeavesNoTipAndAPlainTitle) {
    if (getenv(chosen_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    if (!xvfb_have_program("xdotool")) GTEST_SKIP() << "xdotool is not installed: no real input";
    std::string err;
    std::string dir =
        run_shot_inner("name_chosen", "XvfbPersonView.NameChosenWithTheMouseCapture", chosen_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    std::string shot = dir + "name_chosen.png";
    std::string text = read_file(shot + ".txt");
    int before = -1, up = -1, after = -1, same = -1, ink_chosen = -1, ink_plain = -1;
    ASSERT_EQ(sscanf(text.c_str(), "%d %d %d %d %d %d", &before, &up, &after, &same, &ink_chosen, &ink_plain),
              6)
        << text;
    EXPECT_GT(before, 0) << "the tip was not on the screen while the list was open";
    EXPECT_EQ(up, 0) << "the tip stayed up after the list closed";
    EXPECT_EQ(after, 0) << "the tip's colour is left on the screen where it was: " << shot;
    EXPECT_GT(ink_plain, 0) << "no title in the band looked at";
    EXPECT_EQ(same, 1) << "the title painted for the chosen person differs from its plain repaint (ink "
                       << ink_chosen << " against " << ink_plain << "): " << shot;
    printf("name chosen picture: %s\n", shot.c_str());
}

} // namespace
