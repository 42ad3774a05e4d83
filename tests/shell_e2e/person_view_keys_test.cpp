// The person view's keys in the running program's window: Delete enters
// code 3 on the cursor day, Ctrl+Left and Ctrl+Right show the previous and
// next person, Ctrl+Shift with a page key still extends the request.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/range_sel.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/window.h"
#include "record_target.h"
#include "rules/request_entry.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "views/person_view.h"
#include "views/redraw.h"

#include "platform/window_internal.h"

// Qt last: its keyword macros would clash with record fields.
#include <QWidget>
#include <QtTest/QTest>

namespace {

struct PersonViewKeys : RunningProgram {
    fx::call_month_set m;
    dc_rec *dc = nullptr;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 900, 600, 1);
        m = fx::call_month();
        settings.picker_mode = 0;
        settings.request_entry_off = 0;
        picker_service = 0;
        fx::show(m.calls);
        dc = begin_record_target(900, 600);
        ASSERT_EQ(enter_person_view(1), 1);
        cursor_col = 7; // 7 January
        cursor_row = 1;
        person_view = m.cy->id;
    }
    void TearDown() override {
        sel_state = 0;
        person_table_view = 0;
        enter_person_view(0);
        end_record_target(dc);
        RunningProgram::TearDown();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(win_client_widget(main_hwnd), k, mods);
        pump();
    }
    int cy(int d) { return (uint16_t)fx::day(m.cy, fx::jan(d)); }
};

TEST_F(PersonViewKeys, DeleteEntersCodeThreeOnTheCursorDay) {
    key(Qt::Key_Delete);
    EXPECT_EQ(cy(7), 3);
    EXPECT_EQ(cy(8), 0) << "only the cursor day";
}

TEST_F(PersonViewKeys, DeleteOverASelectionOfThePersonTableClearsEveryCell) {
    person_table_view = 1; // the person view as a table: a row per person
    fixed_row_obj = nullptr;
    set_cur_page_units(nullptr, 1);
    count_page_rows();
    int bo_row = 0, cy_row = 0;
    for (int r = 1; r <= page_row_count; r++) {
        if (cell_obj(0, r) == m.bo) bo_row = r;
        if (cell_obj(0, r) == m.cy) cy_row = r;
    }
    ASSERT_GT(bo_row, 0);
    ASSERT_GT(cy_row, 0);
    // Days 7 to 8 of Bo's and Cy's rows (the rows in either order).
    sel_anchor_col = 8;
    sel_anchor_row = cy_row;
    sel_end_col = 7;
    sel_end_row = bo_row;
    sel_state = 1;
    cursor_col = 8;
    cursor_row = cy_row;
    key(Qt::Key_Delete);
    auto day = [&](staff_rec *p, int d) { return (uint16_t)fx::day(p, fx::jan(d)) & 15; };
    int top = bo_row < cy_row ? bo_row : cy_row, bottom = bo_row < cy_row ? cy_row : bo_row;
    for (int r = top; r <= bottom; r++) {
        staff_rec *p = (staff_rec *)cell_obj(0, r);
        if (!p || find_obj(OBJ_STAFF, p->id) != (obj_rec *)p) continue;
        EXPECT_EQ(day(p, 7), 3) << p->name;
        EXPECT_EQ(day(p, 8), 3) << p->name;
        EXPECT_EQ(day(p, 9), 0) << p->name << ": outside the selection";
    }
    EXPECT_EQ(person_view, m.cy->id) << "the person shown stays";
    EXPECT_EQ(cursor_row, cy_row);
}

TEST_F(PersonViewKeys, CtrlArrowsStepThroughThePersonsAndCtrlShiftExtends) {
    staff_rec *now = person_view_staff();
    ASSERT_NE(now, nullptr);
    key(Qt::Key_Right, Qt::ControlModifier);
    staff_rec *next = person_view_staff();
    EXPECT_NE(next, now) << "the next person";
    EXPECT_EQ(cursor_col, 7) << "the cursor stays on its day";
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(person_view_staff(), now) << "and back";
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(person_view_staff(), now) << "other Ctrl keys do nothing";
    EXPECT_EQ(cursor_col, 7);
    staff_rec *p = person_view_staff();
    set_request_code_mods(1, 0, 0); // the day asked off
    int v = (uint16_t)fx::day(p, fx::jan(7));
    ASSERT_NE(v, 0);
    key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ((uint16_t)fx::day(p, fx::jan(21)), v) << "copied over the later days";
    EXPECT_EQ(person_view_staff(), p);
}

// A schedule closed while the view shows one of its persons: the view is
// off and holds no record of it, so the next schedule's rows are its own.
TEST_F(PersonViewKeys, AScheduleClosedInTheViewLeavesIt) {
    person_view_refresh();
    ASSERT_NE(fixed_row_obj, nullptr) << "the view shows a person";
    clear_schedule();
    EXPECT_EQ(person_view, 0);
    EXPECT_EQ(fixed_row_obj, nullptr);
    m = fx::call_month();
    fx::show(m.calls);
    count_page_rows();
    EXPECT_GT(page_row_count, 1) << "the call page lists its lines";
}

} // namespace
