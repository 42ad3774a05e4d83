// The cursor on a block page drawn into a recording target: steps that
// land on the first shown column, paging that stops at the top, the clamp,
// the repaint of a one-cell step, and the search for an empty cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/range_sel.h"
#include "model/rows.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "record_target.h"
#include "rules/request_entry.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "views/view_layout.h"

#include "platform/window_internal.h"

// Qt last: its keyword macros would clash with record fields.
#include <QWidget>
#include <QtTest/QTest>

namespace {

struct Cursor : RunningProgram {
    fx::block_set b;
    dc_rec *dc = nullptr;
    std::vector<staff_rec *> people;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 700, 400, 1);
        b = fx::small_block(2025);
        // Thirty residents more on the first page, so rows scroll.
        for (int i = 0; i < 30; i++) {
            char name[32];
            snprintf(name, sizeof name, "Res %02d", i);
            people.push_back(fx::person(name, b.pgy1->id));
        }
        fx::show(b.page1);
        dc = begin_record_target(700, 400);
        full_redraw(); // the layout and the frame count the rows and columns
        count_visible_columns();
        count_visible_rows();
        cursor_col = cursor_row = 1;
        cpg->scrlx = cpg->scrly = 0;
    }
    void TearDown() override {
        end_record_target(dc);
        RunningProgram::TearDown();
    }
    void fill_page(page_rec *p) {
        fx::show(p);
        full_redraw();
        for (int r = 1; r <= table_row_count; r++) {
            select_row(r);
            for (int d = 1; d <= DAY_LAST_INDEX; d++) fx::set_day(cur_row, d, b.icu->id);
        }
    }
};

TEST_F(Cursor, CountsLeaveRoomToScroll) {
    ASSERT_GT(table_row_count, vis_rows) << "the page must be taller than the window";
    ASSERT_GT(vis_rows, 3);
    ASSERT_GE(table_col_count, 6);
}

TEST_F(Cursor, RightFromAScrolledOutColumnLandsOnTheFirstShown) {
    cpg->scrlx = 3;
    cursor_col = 2;
    key_move(VKEY_RIGHT, 1);
    EXPECT_EQ(cursor_col, 4);
    EXPECT_EQ(cpg->scrlx, 3) << "no further scroll";
}

TEST_F(Cursor, PageUpStopsAtRowOneAndScrollsToTheTop) {
    cpg->scrly = 2;
    cursor_row = 3;
    key_move(VKEY_PRIOR, 1);
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(cpg->scrly, 0);
    // Page Down goes a window less one row and scrolls the cursor into view.
    key_move(VKEY_NEXT, 1);
    EXPECT_EQ(cursor_row, vis_rows);
    key_move(VKEY_NEXT, 1);
    EXPECT_EQ(cursor_row, 2 * vis_rows - 1);
    EXPECT_GT(cpg->scrly, 0);
    EXPECT_LE(cpg->scrly + 1, cursor_row);
}

TEST_F(Cursor, ClampKeepsTheCursorOnThePage) {
    struct Case {
        int col, row, want_col, want_row;
    } cases[] = {
        {0, 0, 0, 1},       // the corner becomes the first row heading
        {-5, -5, 0, 1},     // negatives clamp to 0, then the corner rule
        {999, 999, -1, -1}, // past the end: the last column and row
        {2, 3, 2, 3},       // inside: unchanged
    };
    for (const Case &c : cases) {
        cursor_col = c.col, cursor_row = c.row;
        clamp_cursor(2);
        EXPECT_EQ(cursor_col, c.want_col < 0 ? table_col_count : c.want_col) << c.col << "," << c.row;
        EXPECT_EQ(cursor_row, c.want_row < 0 ? table_row_count : c.want_row) << c.col << "," << c.row;
        EXPECT_GE(cpg->scrly, 0);
        EXPECT_LE(cpg->scrly + 1, cursor_row > 0 ? cursor_row : 1) << "the cursor row is in view";
    }
}

TEST_F(Cursor, HomeGoesToTheFirstShownColumnThenLeft) {
    cpg->scrlx = 0;
    cursor_col = 3;
    key_move(VKEY_HOME, 1);
    EXPECT_EQ(cursor_col, 1);
    key_move(VKEY_HOME, 1);
    EXPECT_EQ(cursor_col, 0) << "on an unscrolled page Home moves one column, into the heading column";
}

TEST_F(Cursor, OneCellStepRepaintsItsTwoCells) {
    cursor_col = 2, cursor_row = 2;
    int before = redraw_requests;
    key_move(VKEY_RIGHT, 1);
    ASSERT_EQ(cursor_col, 3);
    EXPECT_EQ(redraw_requests, before + 1) << "one repaint";
    rect_rec two;
    cell_range_rect(2, 2, 3, 2, &two);
    // The clip of that repaint: the two cells, inset by the cursor repaint.
    EXPECT_GE(clip_rect.left, two.left);
    EXPECT_LE(clip_rect.right, two.right);
    EXPECT_GE(clip_rect.top, two.top);
    EXPECT_LE(clip_rect.bottom, two.bottom);
    EXPECT_GT(clip_rect.right - clip_rect.left, kind_col_width()) << "both cells, not one";
}

TEST_F(Cursor, FindNextEmptyCell) {
    fill_page(b.page1);
    cursor_col = 2, cursor_row = 2;
    EXPECT_EQ(find_next_cell(0, 0, 1, 0, 0), 0)
        << "a full page has no empty cell: " << cursor_col << "," << cursor_row << " of " << table_col_count
        << "," << table_row_count;
    EXPECT_EQ(cursor_col, 2);
    EXPECT_EQ(cursor_row, 2);
    // With other pages: the next block page's first cell, which is empty.
    EXPECT_EQ(find_next_cell(0, 1, 1, 0, 0), 1);
    EXPECT_EQ(cpg, b.page2);
    EXPECT_EQ(cell_obj_id(cursor_col, cursor_row), 0);
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(cursor_col, 1);
}

TEST_F(Cursor, ScrollStepsStayWithinThePage) {
    // The wheel moves the cursor up a row per notch; the bars scroll the page.
    cursor_row = 5;
    wheel_rows(120);
    EXPECT_EQ(cursor_row, 4);
    wheel_rows(-240);
    EXPECT_EQ(cursor_row, 6);
    scroll_command(SCROLL_LINEDOWN, MSG_VSCROLL);
    EXPECT_EQ(cpg->scrly, 1);
    scroll_command(SCROLL_PAGEUP, MSG_VSCROLL);
    EXPECT_EQ(cpg->scrly, 0) << "never above the top";
    scroll_command(SCROLL_ENDSCROLL, MSG_VSCROLL);
    EXPECT_EQ(scroll_tracking, 0);
    // On a page whose rows all fit, a step leaves the scroll at 0.
    fx::show(b.page2);
    full_redraw();
    scroll_command(SCROLL_LINEDOWN, MSG_VSCROLL);
    scroll_command(SCROLL_ENDSCROLL, MSG_VSCROLL);
    EXPECT_EQ(cpg->scrly, 0);
}

TEST_F(Cursor, DeleteClearsTheCursorCell) {
    fx::set_day(b.ann, column_day_index(2), b.icu->id);
    int row = row_of_obj(b.ann->id);
    ASSERT_GT(row, 0);
    cursor_col = 2, cursor_row = row;
    ASSERT_EQ(cell_obj_id(2, row), b.icu->id);
    key_move(VKEY_DELETE, 1);
    EXPECT_EQ(cell_obj_id(2, row), 0);
}

TEST_F(Cursor, CtrlArrowsCycleTheCellsEntry) {
    int row = row_of_obj(b.ann->id);
    cursor_col = 2, cursor_row = row;
    fx::set_day(b.ann, column_day_index(2), b.icu->id);
    build_sel_list(OBJ_SERVICE);
    ASSERT_GE(sel_count, 2);
    int at = -1;
    for (int i = 0; i < sel_count; i++)
        if (sel_ids[i] == b.icu->id) at = i;
    ASSERT_GE(at, 0);
    int next = sel_ids[(at + 1) % sel_count], prev = sel_ids[(at + sel_count - 1) % sel_count];
    QWidget *w = win_client_widget(main_hwnd);
    QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier);
    pump();
    EXPECT_EQ(cell_obj_id(2, row), next);
    EXPECT_EQ(cursor_col, 2) << "the cursor stays";
    QTest::keyClick(w, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Left, Qt::ControlModifier);
    pump();
    EXPECT_EQ(cell_obj_id(2, row), prev) << "two steps back";
}

TEST_F(Cursor, CtrlKeysInThePersonViewStepThePersonOrCopyTheRequestCode) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    cur_row = nullptr;
    settings.request_entry_off = 0;
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.ann);
    full_redraw();
    cursor_col = 7; // 7 January
    cursor_row = 1;
    QWidget *w = win_client_widget(main_hwnd);
    QTest::keyClick(w, Qt::Key_Right, Qt::ControlModifier);
    pump();
    EXPECT_EQ(person_view, m.bo->id) << "Ctrl+Right: the next person";
    QTest::keyClick(w, Qt::Key_Left, Qt::ControlModifier);
    pump();
    EXPECT_EQ(person_view, m.ann->id);
    // Any other Ctrl key does nothing in the person view.
    int col = cursor_col, row = cursor_row;
    QTest::keyClick(w, Qt::Key_Down, Qt::ControlModifier);
    pump();
    EXPECT_EQ(cursor_col, col);
    EXPECT_EQ(cursor_row, row);
    EXPECT_EQ(person_view, m.ann->id);
    // With Shift added the cursor day's request code goes over the later days.
    set_request_code(1, 0);
    int asked = fx::day(m.ann, fx::jan(7));
    ASSERT_NE(asked, 0);
    QTest::keyClick(w, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    pump();
    EXPECT_EQ(fx::day(m.ann, fx::jan(20)), asked);
    EXPECT_EQ(person_view, m.ann->id);
    enter_person_view(0);
}

TEST_F(Cursor, ShiftArrowsGrowASelectionAndEscapeEndsIt) {
    QWidget *w = win_client_widget(main_hwnd);
    cursor_col = 2, cursor_row = 2;
    for (int i = 0; i < 3; i++) QTest::keyClick(w, Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 2; i++) QTest::keyClick(w, Qt::Key_Down, Qt::ShiftModifier);
    pump();
    int r[4] = {0, 0, 0, 0};
    ASSERT_TRUE(range_selection(r));
    EXPECT_EQ(r[0], 2);
    EXPECT_EQ(r[1], 2);
    EXPECT_EQ(r[2], 5);
    EXPECT_EQ(r[3], 4);
    EXPECT_STREQ(selection_caption, "Selected  4 x 3  cells");
    int before = redraw_requests;
    QTest::keyClick(w, Qt::Key_Escape);
    pump();
    EXPECT_EQ(sel_state, 0);
    EXPECT_GT(redraw_requests, before) << "the selection's cells are repainted";
    EXPECT_EQ(cursor_col, 5) << "the cursor stays where the selection ended";
    EXPECT_EQ(cursor_row, 4);
}

TEST_F(Cursor, DownStepsThroughTheClinicHalfDaysFirst) {
    page_rec *clinics = fx::page(PAGE_CLINIC, "Clinics", b.pgy1->id);
    fx::show(clinics);
    full_redraw();
    ASSERT_TRUE(clinic_layer);
    uint8_t kept_slots = settings.clinic_slots;
    settings.clinic_slots = 3;
    clinic_half = 0;
    cursor_col = 2, cursor_row = 2;
    struct Step {
        int half, row;
    } steps[] = {{1, 2}, {2, 2}, {0, 3}};
    for (const Step &st : steps) {
        key_move(VKEY_DOWN, 1);
        EXPECT_EQ(clinic_half, st.half);
        EXPECT_EQ(cursor_row, st.row);
    }
    key_move(VKEY_UP, 1);
    EXPECT_EQ(cursor_row, 2) << "up from the morning moves to the row above";
    EXPECT_EQ(clinic_half, 2) << "onto its last half-day";
    settings.clinic_slots = kept_slots;
}

} // namespace
