// The program's main road in the real window: the sample schedule opened
// through the program's entry, arrow keys to a resident's block cell,
// "wards" typed into it through the in-place editor, Enter, Ctrl+S, and
// the file read back. Every key is a key event on the main window's
// widget; the program's own loop takes them. While the editor runs, a
// timer of the test looks at it (its text, caret and field) and then
// presses Enter, as a person would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/rows.h"
#include "model/objects.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/reader.h"
#include "schedfile/save.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "panels/infobox.h"
#include "shell/startup.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/inplace_edit.h"
#include "views/markup.h"
#include "views/page_layout.h"
#include "views/text_layout.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"
#include "support/files.h"
#include "support/pump.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace {

// What the test saw of the open editor.
struct editor_view {
    bool seen = false;
    std::string text;
    int caret = -1;
    bool field_painted = false;
};

class Road : public ScratchTest {
  protected:
    intptr_t (*saved_welcome)() = nullptr;
    std::string path;

    void SetUp() override {
        ScratchTest::SetUp();
        set_env("KAVRI", dir.c_str());
        set_env("DBG", nullptr);
        msgbox_clear();
        saved_welcome = startup_dialog_run;
        startup_dialog_run = [] { return (intptr_t)-1; };
    }
    void TearDown() override {
        if (main_hwnd) app_finish();
        startup_dialog_run = saved_welcome;
        clear_schedule();
        ScratchTest::TearDown();
    }
    void start(const std::string &file) {
        path = file;
        ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
        set_path(dir.c_str(), "rs.inn", &inn_fn);
        move_window(main_hwnd, 20, 20, 900, 600, 1);
        pump_program();
        key_state_reset();
    }
    QWidget *client() { return win_client_widget(main_hwnd); }
    void press(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(client(), k, mods);
        pump_program();
    }
    // Types text into the cursor cell; while the editor is open the timer
    // records what it shows, then Enter goes.
    editor_view type_and_enter(const char *text) {
        editor_view seen;
        QTimer look;
        look.setInterval(20);
        int waited = 0;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (++waited > 1000) { // 20 s: give up, the editor never opened
                look.stop();
                return;
            }
            if (editor_drawing != 1 || !editor_text || strcmp(editor_text, text) != 0) return;
            look.stop();
            seen.seen = true;
            seen.text = editor_text;
            seen.caret = markup_edit.caret;
            rect_rec cell;
            cell_rect(cursor_col, cursor_row, &cell);
            QImage *img = win_backing(main_hwnd);
            uint32_t want = code_color(14);
            QColor c = img->pixelColor(cell.left + 3, cell.top + 3);
            seen.field_painted = c.red() == (int)(want & 0xFF) && c.green() == (int)((want >> 8) & 0xFF) &&
                                 c.blue() == (int)((want >> 16) & 0xFF);
            QTest::keyClick(client(), Qt::Key_Return);
        });
        look.start();
        QTest::keyClicks(client(), text);
        pump_program();
        look.stop();
        pump_program();
        return seen;
    }
    // The cursor to (1, 1): Up onto the heading row, Left into the heading
    // column, Right into the first block.
    void arrow_to_first_block() {
        for (int i = 0; i < 8; i++) press(Qt::Key_Up);
        for (int i = 0; i < 4; i++) press(Qt::Key_Left);
        press(Qt::Key_Right);
    }
    std::string copy_sample() {
        std::string file = dir + "Residents 2025.sch";
        write_all(file, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
        return file;
    }
    static staff_rec *staff_named(const char *name) {
        return (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, name));
    }
    static int service_id(const char *name) { return find_id_by_name(OBJ_SERVICE, name); }
};

TEST_F(Road, TypedRotationFillsTheBlockAndIsSaved) {
    start(copy_sample());
    ASSERT_NE(cpg, nullptr);
    ASSERT_TRUE(block_page);
    arrow_to_first_block();
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(cursor_row, 1);
    int wards = service_id("Wards");
    ASSERT_NE(wards, 0);
    // Down to a resident whose first block is not on Wards yet.
    for (int i = 0; i < 8 && cell_obj_id(1, cursor_row) == wards; i++) press(Qt::Key_Down);
    select_row(cursor_row);
    ASSERT_NE(cur_row, nullptr);
    std::string person = cur_row->name;
    int row = cursor_row;
    ASSERT_NE(cell_obj_id(1, row), wards) << "the block holds another rotation first";
    int steps = undo_top;

    editor_view seen = type_and_enter("wards");
    ASSERT_TRUE(seen.seen) << "the editor did not open over the cell";
    EXPECT_EQ(seen.text, "wards");
    EXPECT_EQ(seen.caret, 5) << "the caret stands after the text";
    EXPECT_TRUE(seen.field_painted) << "the cell is painted as the edit field (colour 14)";
    EXPECT_EQ(editor_drawing, 0);

    EXPECT_EQ(cell_obj_id(1, row), wards) << "the cell shows Wards";
    EXPECT_EQ(undo_top, steps + 1) << "the entry is one undo step";
    staff_rec *s = staff_named(person.c_str());
    ASSERT_NE(s, nullptr);
    int first = column_day_index(1), end = column_day_index(2);
    ASSERT_GT(end, first);
    for (int d = first; d < end; d++) EXPECT_EQ(fx::day(s, d), wards) << "day " << d;

    EXPECT_GT(change_count, 0);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(change_count, 0) << "Ctrl+S saved the schedule";
    EXPECT_NE(read_file(path), read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch")) << doc_fn;
    EXPECT_EQ(msgbox_shown_count(), 0) << (msgbox_shown_count() ? msgbox_shown_text(0) : "");
    // The file read back through the program's own entry.
    app_finish();
    clear_schedule();
    start(path);
    s = staff_named(person.c_str());
    ASSERT_NE(s, nullptr);
    for (int d = first; d < end; d++) {
        obj_rec *svc = find_obj(OBJ_SERVICE, fx::day(s, d));
        EXPECT_STREQ(svc ? svc->name : "", "Wards") << "day " << d << " read back";
    }
}

// A new resident on a block page: a click on the "Add a row" button under
// the last row, the name typed on the new row's heading, Enter. The name
// stays on its row, a further empty row comes under it with the cursor on
// its heading, and the window shows all of it at once: the new row drawn
// with the cursor, the named row without, the button moved below.
TEST_F(Road, ANameTypedOnTheEmptyLastRowAddsTheNextEmptyRowAndShowsIt) {
    start(copy_sample());
    ASSERT_TRUE(block_page);
    auto button_center = [] {
        rect_rec last;
        rel_coords++;
        cell_rect(0, page_row_count, &last);
        rel_coords--;
        return QPoint((last.left + last.right) / 2, last.bottom + 7 + 6);
    };
    auto pixel_is = [](QPoint at, int code) {
        uint32_t want = code_color(code);
        QColor c = win_backing(main_hwnd)->pixelColor(at);
        return c.red() == (int)(want & 0xFF) && c.green() == (int)((want >> 8) & 0xFF) &&
               c.blue() == (int)((want >> 16) & 0xFF);
    };
    auto heading_corner = [](int row) {
        rect_rec r;
        rel_coords++;
        cell_rect(0, row, &r);
        rel_coords--;
        return QPoint(r.left + 3, r.top + 3);
    };
    int rows = page_row_count;
    QTest::mouseClick(client(), Qt::LeftButton, Qt::NoModifier, button_center());
    pump_program();
    ASSERT_EQ(page_row_count, rows + 1) << "the button adds a row";
    ASSERT_EQ(cursor_col, 0);
    ASSERT_EQ(cursor_row, page_row_count);

    editor_view seen = type_and_enter("Dan Moss");
    ASSERT_TRUE(seen.seen) << "the editor did not open over the heading";
    staff_rec *named = staff_named("Dan Moss");
    ASSERT_NE(named, nullptr) << "the empty row took the name";
    EXPECT_EQ(page_row_count, rows + 2) << "an empty row follows the named one";
    EXPECT_STREQ(last_obj(OBJ_STAFF)->name, "<>");
    EXPECT_EQ(cursor_col, 0);
    EXPECT_EQ(cursor_row, page_row_count);
    EXPECT_EQ(msgbox_shown_count(), 0) << (msgbox_shown_count() ? msgbox_shown_text(0) : "");

    EXPECT_TRUE(pixel_is(heading_corner(page_row_count), 14)) << "the new row is drawn with the cursor";
    EXPECT_FALSE(pixel_is(heading_corner(page_row_count - 1), 14)) << "the named row keeps no cursor";
    EXPECT_TRUE(pixel_is(button_center(), 12)) << "the button is drawn under the new last row";
}

TEST_F(Road, LockedRotationKeepsItsDaysAndIsTold) {
    start(copy_sample());
    ASSERT_TRUE(block_page);
    arrow_to_first_block();
    int held = cell_obj_id(1, 1);
    service_rec *locked = (service_rec *)find_obj(OBJ_SERVICE, held);
    ASSERT_NE(locked, nullptr);
    locked->lok = 1;
    select_row(cursor_row);
    staff_rec *s = (staff_rec *)cur_row;
    int first = column_day_index(1), end = column_day_index(2);
    ASSERT_GT(end, first);
    std::vector<int> before;
    for (int d = first; d < end; d++) before.push_back(fx::day(s, d));
    editor_view seen = type_and_enter("wards");
    ASSERT_TRUE(seen.seen);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1),
                 "Some or all of the operation could not be completed due to locked rotation assignments.");
    for (int d = first; d < end; d++) {
        if (before[d - first] != held) continue;
        EXPECT_EQ(fx::day(s, d), held) << "locked day " << d << " keeps its value";
    }
}

TEST_F(Road, AClickOnAnotherCellEndsTheEditorAndMovesTheCursorThere) {
    start(copy_sample());
    arrow_to_first_block();
    rect_rec other;
    rel_coords++;
    cell_rect(3, 2, &other);
    rel_coords--;
    QPoint at((other.left + other.right) / 2, (other.top + other.bottom) / 2);
    bool clicked = false;
    QTimer hand;
    hand.setInterval(20);
    int waited = 0;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (++waited > 200) hand.stop();
        if (editor_drawing != 1 || clicked) return;
        clicked = true;
        hand.stop();
        QTest::mouseClick(client(), Qt::LeftButton, Qt::NoModifier, at);
    });
    hand.start();
    QTest::keyClicks(client(), "q");
    pump_program();
    hand.stop();
    pump_program();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(editor_drawing, 0);
    EXPECT_EQ(editor_end_reason, EDIT_END_CLICK);
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 2);
}

TEST_F(Road, CallPageRefusesAnUnmatchedName) {
    fx::call_set c = fx::small_call(2025);
    c.calls->jd = day_number(6, 1, 2025), c.calls->ndays = c.calls->cols = 28; // four weeks of day columns
    std::string file = dir + "Calls 2025.sch";
    ASSERT_TRUE(save_and_clear(file));
    start(file);
    ASSERT_NE(cpg, nullptr);
    if (!call_page) {
        for (obj_rec *o = page_list; o; o = o->next)
            if (o->kind_field == PAGE_CALL) goto_page((page_rec *)o, 1);
        pump_program();
    }
    ASSERT_TRUE(call_page);
    // The InfoBox opens at start; closed, the refusal also says to open it.
    hide_infobox(1);
    arrow_to_first_block();
    EXPECT_EQ(cursor_col, 1);
    EXPECT_EQ(cursor_row, 1);
    int held = cell_obj_id(cursor_col, cursor_row);
    int steps = undo_top;
    editor_view seen = type_and_enter("Zed");
    ASSERT_TRUE(seen.seen);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1),
                 "You must choose a person from the Infobox selection list.\r\rOpen the Infobox to see the "
                 "available staff.");
    EXPECT_EQ(cell_obj_id(cursor_col, cursor_row), held) << "nothing is assigned";
    EXPECT_EQ(undo_top, steps);
}

} // namespace
