// Drags with real mouse events on the main window: a press on a cell held
// past half the double-click time becomes a drag, a move and the release
// drop it. The move and the release (or a typed Escape) are sent while the
// drag's own loop runs, by a timer of the test, as a hand would. The page
// is a call page of a call schedule, which exchanges on a drop as a shift
// page does.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "running_fixture.h"
#include "support/clock.h"
#include "shell/hot_spots.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/timers.h"
#include "views/drag_state.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/redraw.h"

#include "platform/window_internal.h"

// Qt last: its keyword macros would clash with record fields.
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

namespace {

struct Drag : RunningProgram {
    fx::call_set c;
    int saved_dbl = 0;
    uint8_t saved_swaps = 0, saved_moves = 0;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 900, 500, 1);
        saved_dbl = double_click_time();
        set_double_click_time(120);
        saved_swaps = settings.drag_swaps, saved_moves = settings.drop_moves;
        settings.drag_swaps = 1;
        settings.drop_moves = 0;
        c = fx::small_call(2025);
        for (page_rec *p : {c.calls, c.shifts}) p->jd = day_number(6, 1, 2025), p->ndays = p->cols = 14;
        key_state_reset();
        msgbox_clear();
    }
    void TearDown() override {
        settings.drag_swaps = saved_swaps, settings.drop_moves = saved_moves;
        set_double_click_time(saved_dbl);
        RunningProgram::TearDown();
    }
    void show(page_rec *p) {
        pump();
        fx::show(p);
        full_redraw();
    }
    QWidget *client() { return win_client_widget(main_hwnd); }
    // The centre of page cell (col, row) in client pixels.
    static QPoint centre(int col, int row) {
        rect_rec r;
        rel_coords++;
        cell_rect(col, row, &r);
        rel_coords--;
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Press at a, hold, move to b and release there (or type Escape).
    void drag(QPoint a, QPoint b, Qt::KeyboardModifiers mods = Qt::NoModifier, bool escape = false) {
        QTest::mousePress(client(), Qt::LeftButton, Qt::NoModifier, a);
        pump();
        bool sent = false;
        // The drag runs a loop of its own: the moves and the release are
        // given from inside it, at its first turn.
        QTimer hand;
        hand.setInterval(0);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (!drag_mode || sent) return;
            sent = true;
            QTest::mouseMove(client(), (a + b) / 2);
            QTest::mouseMove(client(), b);
            if (escape) {
                QTest::keyClick(client(), Qt::Key_Escape);
                QTest::mouseRelease(client(), Qt::LeftButton, mods, b);
            } else {
                QTest::mouseRelease(client(), Qt::LeftButton, mods, b);
            }
        });
        hand.start();
        // Past half the double-click time the deferred timer starts the drag:
        // the test's clock is moved on to it.
        {
            test_clock clock(0);
            clock.advance(double_click_time());
            pump();
        }
        hand.stop();
        pump();
        EXPECT_TRUE(sent) << "the held press did not become a drag";
        EXPECT_EQ(drag_mode, 0);
    }
    static void put(service_rec *line, int col, staff_rec *p) {
        fx::set_day(line, column_day_index(col), p ? p->id : 0);
    }
    static int at(int col, int row) { return cell_obj_id(col, row); }
    static service_rec *line_of(int row) {
        select_row(row);
        return (service_rec *)cur_row;
    }
};

TEST_F(Drag, SwapCopyAndCut) {
    show(c.calls);
    ASSERT_TRUE(call_page); // a call page of a call schedule exchanges as a shift page does
    ASSERT_GE(page_row_count, 2);
    struct Case {
        const char *name;
        Qt::KeyboardModifiers mods;
        bool cut;
        int to_col, to_row;
        bool target_filled;
        int want_src, want_dst; // 1 Ann, 2 Bo, 0 empty
    } cases[] = {
        {"one column: A and B exchange", Qt::NoModifier, false, 2, 2, true, 2, 1},
        {"with Ctrl: A is copied onto B", Qt::ControlModifier, false, 2, 2, true, 1, 1},
        {"cut: A moves onto an empty cell", Qt::NoModifier, true, 3, 2, false, 0, 1},
    };
    for (const Case &k : cases) {
        for (int r = 1; r <= page_row_count; r++) {
            select_row(r);
            for (int col = 1; col <= 4; col++) put((service_rec *)cur_row, col, nullptr);
        }
        service_rec *l1 = line_of(1), *l2 = line_of(2);
        put(l1, 2, c.ann);
        if (k.target_filled) put(l2, k.to_col, c.bo);
        settings.drop_moves = k.cut;
        full_redraw();
        drag(centre(2, 1), centre(k.to_col, k.to_row), k.mods);
        auto who = [&](int id) { return id == c.ann->id ? 1 : id == c.bo->id ? 2 : id ? 9 : 0; };
        EXPECT_EQ(who(at(2, 1)), k.want_src) << k.name;
        EXPECT_EQ(who(at(k.to_col, k.to_row)), k.want_dst) << k.name;
    }
}

TEST_F(Drag, EscapeDuringADragChangesNothing) {
    show(c.calls);
    service_rec *l1 = line_of(1), *l2 = line_of(2);
    put(l1, 2, c.ann);
    put(l2, 2, c.bo);
    full_redraw();
    int steps = undo_top;
    drag(centre(2, 1), centre(2, 2), Qt::NoModifier, true);
    EXPECT_EQ(at(2, 1), c.ann->id);
    EXPECT_EQ(at(2, 2), c.bo->id);
    EXPECT_EQ(undo_top, steps);
}

TEST_F(Drag, RowHeadingInTheLowerHalfMovesAfter) {
    show(c.calls);
    ASSERT_GE(page_row_count, 3);
    select_row(1);
    int first = cur_row->id;
    QPoint low = centre(0, 2) + QPoint(0, kind_row_height() / 4);
    drag(centre(0, 1), low);
    select_row(2);
    EXPECT_EQ(cur_row->id, first) << "the first row now follows the second";
    EXPECT_EQ(cursor_row, 2) << "the cursor follows the moved row";
}

TEST_F(Drag, PersonOntoDateHeadingIsRefused) {
    show(c.calls);
    select_row(1);
    put((service_rec *)cur_row, 2, c.ann);
    full_redraw();
    // The drag keeps the mouse in the body; the main window drops at a
    // heading directly.
    cursor_col = 2, cursor_row = 1;
    QPoint h = centre(3, 0);
    drag_x = h.x(), drag_y = h.y();
    drop_move_cell();
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1),
                 "You cannot swap these two cells;  they contain different types of information.");
    EXPECT_EQ(at(2, 1), c.ann->id);
}

TEST_F(Drag, CtrlAltSwapsAllAssignmentsOnACallPageAndUndoes) {
    show(c.calls);
    ASSERT_TRUE(call_page);
    ASSERT_GE(page_row_count, 2);
    service_rec *l1 = line_of(1), *l2 = line_of(2);
    put(l1, 2, c.ann);
    put(l1, 5, c.ann);
    put(l2, 4, c.bo);
    full_redraw();
    int steps = undo_top;
    msgbox_push_answer(ID_YES);
    drag(centre(2, 1), centre(4, 2), Qt::ControlModifier | Qt::AltModifier);
    ASSERT_GE(msgbox_shown_count(), 1);
    std::string q = msgbox_shown_text(msgbox_shown_count() - 1);
    EXPECT_EQ(q.rfind("Swap all assignments for Ann Lee and Bo Chen from ", 0), 0u) << q;
    EXPECT_EQ(at(2, 1), c.bo->id);
    EXPECT_EQ(at(5, 1), c.bo->id);
    EXPECT_EQ(at(4, 2), c.ann->id);
    EXPECT_EQ(undo_top, steps + 1) << "one undo step";
    undo_apply();
    pump();
    EXPECT_EQ(at(2, 1), c.ann->id);
    EXPECT_EQ(at(4, 2), c.bo->id);
}

TEST_F(Drag, ResizeKeepsItsLimitsAndEscapeSnapsBack) {
    show(c.calls);
    int before = kind_col_width();
    int steps = undo_top;
    // A width dragged far left stays at the last allowed size (14 or more).
    rect_rec head;
    rel_coords++;
    cell_rect(1, 0, &head);
    rel_coords--;
    QPoint handle(head.right, (head.top + head.bottom) / 2);
    auto resize = [&](QPoint to, bool escape) {
        QTest::mousePress(client(), Qt::LeftButton, Qt::NoModifier, handle);
        QTimer hand;
        int step = 0;
        hand.setInterval(10);
        // One event a tick, so the loop takes each move on its own.
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (drag_mode != DRAG_RESIZE) return;
            switch (step++) {
            case 0:
                QTest::mouseMove(client(), handle + QPoint(-5, 0));
                break;
            case 1:
                QTest::mouseMove(client(), to);
                break;
            case 2:
                if (escape) QTest::keyClick(client(), Qt::Key_Escape);
                break;
            default:
                QTest::mouseRelease(client(), Qt::LeftButton, Qt::NoModifier, to);
                hand.stop();
            }
        });
        hand.start();
        // The handle's press starts the resize (its hover region's click).
        drag_x = handle.x(), drag_y = handle.y();
        pump();
        timer_stop(); // not a cell drag
        drag_resize(2);
        hand.stop();
        pump();
    };
    resize(QPoint(head.left - 200, handle.y()), false);
    EXPECT_GE(kind_col_width(), 14);
    EXPECT_LT(kind_col_width(), before);
    int narrowed = kind_col_width();
    int steps_after = undo_top;
    EXPECT_EQ(steps_after, steps + 1);
    resize(QPoint(handle.x() + 60, handle.y()), true);
    EXPECT_EQ(kind_col_width(), narrowed) << "Escape snaps the size back";
    EXPECT_EQ(undo_top, steps_after) << "and leaves no undo step";
}

} // namespace
