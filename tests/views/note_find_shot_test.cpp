// The note box beside a noted cell and the Find box, on a real X display,
// photographed: the program runs through its own entry under Xvfb on a call
// schedule, a real click puts the cursor on Ann's Monday on Med call, the
// note box opens by its menu command and a note is typed into it with real
// key presses; then Find opens by its command with the cell's person chosen.
// The outer run checks that the note was stored and both pictures taken.
// Skips where Xvfb is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "panels/find_box.h"
#include "panels/infobox.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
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
#include "support/saved_schedule.h"
#include "support/files.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "paint_count.h"
#include "support/settle.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_NOTE_FIND_SHOT";

void run_loop() {
    pump_settled();
}

void menu_command(int cmd) {
    post_message(main_hwnd, MSG_COMMAND, (uintptr_t)cmd, 0);
    run_loop();
}

void click_cell(int c, int r) {
    rect_rec rc;
    rel_coords++;
    cell_rect(c, r, &rc);
    rel_coords--;
    QTest::mouseClick(win_client_widget(main_hwnd), Qt::LeftButton, Qt::NoModifier,
                      QPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    run_loop();
}

// Moves a box beside the cursor cell, keeping its size.
void place_beside(win_rec *box, int x, int y) {
    rect_rec r;
    get_window_rect(box, &r);
    move_window(box, x, y, r.right - r.left, r.bottom - r.top, 1);
}

// Waits until the box is shown, then a little more for its paint; saves the screen.
void photograph(win_rec *box, const std::string &png) {
    QWidget *w = win_client_widget(box)->window();
    EXPECT_TRUE(pump_until_seen([w] {
        return w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
    })) << png
        << ": the box was not shown";
    invalidate_rect(main_hwnd, nullptr, 1);
    run_loop();
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QString::fromStdString(png), "PNG"));
}

struct XvfbNoteFind : ScratchTest {};

} // namespace

TEST_F(XvfbNoteFind, NoteBoxBesideANotedCellAndTheFindBox) {
    const char *out_env = getenv(shot_env);
    if (!out_env) GTEST_SKIP() << "runs only inside the Xvfb note and find test";
    std::string out = out_env;
    set_env("KAVRI", dir.c_str());
    fx::call_set c = fx::small_call(2025);
    int monday = day_number(6, 1, 2025);
    c.calls->jd = monday;
    c.calls->ndays = 14;
    int mon = day_index(monday);
    fx::set_day(c.med_call, mon, c.ann->id);
    fx::set_day(c.med_call, mon + 1, c.bo->id);
    fx::set_day(c.med_call, mon + 2, c.ann->id);
    std::string path = dir + "calls.sch";
    ASSERT_TRUE(save_and_clear(path));
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    hide_infobox(1);
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    move_window(main_hwnd, 10, 10, 900, 560, 1);
    menu_command(CMD_CALL_PAGE);
    ASSERT_TRUE(call_page);
    cpg->scrlx = 0;
    int row = row_of_obj(find_id_by_name(OBJ_LINE, "Med call"));
    ASSERT_GT(row, 0);
    click_cell(1, row);
    ASSERT_EQ(cursor_col, 1);
    ASSERT_EQ(cursor_row, row);

    menu_command(CMD_NOTE_BOX);
    ASSERT_NE(note_box_hwnd, nullptr) << "the note box opened";
    place_beside(note_box_hwnd, 200, 250);
    QWidget *text = win_client_widget(get_item(note_box_hwnd, PNOTE_TEXT));
    ASSERT_NE(text, nullptr);
    win_client_widget(note_box_hwnd)->window()->activateWindow();
    text->setFocus();
    run_loop();
    QTest::keyClicks(text, "Swap with Bo");
    QTest::keyClick(text, Qt::Key_Return);
    QTest::keyClicks(text, "Grand rounds 8am");
    run_loop();
    service_rec *line = (service_rec *)find_obj(OBJ_LINE, find_id_by_name(OBJ_LINE, "Med call"));
    note_rec *n = note_at_day(line, mon);
    ASSERT_NE(n, nullptr) << "typing stored the note";
    EXPECT_STREQ(n->text, "Swap with Bo\rGrand rounds 8am");
    photograph(note_box_hwnd, out + "note.png");
    FILE *f = fopen((out + "note.txt").c_str(), "w");
    if (f) {
        fprintf(f, "%s\n", n->text);
        fclose(f);
    }
    close_note_box();

    menu_command(CMD_FIND);
    ASSERT_NE(find_hwnd, nullptr) << "the Find box opened";
    place_beside(find_hwnd, 200, 250);
    photograph(find_hwnd, out + "find.png");
    char caption[40] = "";
    get_window_text(find_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Find");
    close_find_box();
    app_finish();
    clear_schedule();
}

TEST(XvfbNoteFindShot, BothBoxesArePhotographed) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string dir = xvfb_out_dir("note_find");
    ASSERT_FALSE(dir.empty());
    std::string err;
    int ran = xvfb_run_inner("XvfbNoteFind.*", shot_env, dir.c_str(), (dir + "note_find").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    for (const char *name : {"note.png", "find.png"}) {
        QImage img(QString::fromStdString(dir + name));
        EXPECT_FALSE(img.isNull()) << name;
    }
    EXPECT_EQ(read_file(dir + "note.txt"), "Swap with Bo\rGrand rounds 8am\n");
    printf("screenshots: %s\n", dir.c_str());
}
