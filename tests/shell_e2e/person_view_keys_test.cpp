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
#include "model/view_presets.h"
#include "panels/content_box.h"
#include "panels/refresh.h"
#include "platform/window.h"
#include "record_target.h"
#include "rules/request_entry.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "support/clock.h"
#include "views/cursor.h"
#include "views/person_view.h"
#include "views/redraw.h"

#include "platform/window_internal.h"

// Qt last: its keyword macros would clash with record fields.
#include <QListWidget>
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
        close_content_dialog();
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
    // The person view as a table, the cursor on the shown person's row.
    void show_table() {
        set_person_view_form(1);
        person_table_cursor();
        count_page_rows();
    }
    // The person shown, the Content box listing the persons of the staff
    // type filter (0: every type) in mode (-1: the box closed).
    void show_with_box(int filter, int mode, staff_rec *from) {
        staff_type_filter = filter;
        if (mode < 0)
            close_content_dialog();
        else if (!content_hwnd)
            OpContBox(mode);
        infobox_set_staff(from);
        if (mode >= 0) {
            content_force_refill();
            fill_content_list(mode);
            ASSERT_EQ(content_mode, mode);
        }
        ASSERT_EQ(person_view_staff(), from);
    }
    staff_rec *row_person(int row) {
        obj_rec *o = cell_obj(0, row);
        return o && find_obj(OBJ_STAFF, o->id) == o ? (staff_rec *)o : nullptr;
    }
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

// However long the staff list, the step goes to the next person in it.
TEST_F(PersonViewKeys, CtrlRightStepsOnInALongStaffList) {
    char name[32];
    for (int i = 0; i < 1700; i++) {
        snprintf(name, sizeof name, "Extra %04d", i);
        fx::person(name, m.att->id);
    }
    staff_rec *late = (staff_rec *)find_obj(OBJ_STAFF, find_obj_by_name(OBJ_STAFF, "Extra 1650", 0));
    ASSERT_NE(late, nullptr);
    ASSERT_EQ(infobox_set_staff(late), 1);
    ASSERT_EQ(infobox_next_staff(1), 1);
    EXPECT_EQ(person_view_staff(), (staff_rec *)late->next);
}

// In the table Ctrl+Left and Ctrl+Right take the cursor to the row of the
// person they show, wrapping at either end, so the cursor row and the
// person shown stay one.
TEST_F(PersonViewKeys, CtrlArrowsInThePersonTableTakeTheCursorAlong) {
    show_table();
    ASSERT_GE(page_row_count, 4) << "a row per person";
    int last = 0;
    for (int r = 1; r <= page_row_count; r++)
        if (row_person(r)) last = r;
    ASSERT_GT(last, 1);
    struct step {
        int from_row;
        Qt::Key key;
        int to_row;
    } steps[] = {
        {1, Qt::Key_Right, 2},    {2, Qt::Key_Right, 3},   {3, Qt::Key_Left, 2},
        {last, Qt::Key_Right, 1}, {1, Qt::Key_Left, last},
    };
    for (const step &c : steps) {
        cursor_row = c.from_row;
        staff_rec *from = row_person(c.from_row);
        ASSERT_NE(from, nullptr);
        infobox_set_staff(from);
        ASSERT_EQ(person_view_staff(), from);
        key(c.key, Qt::ControlModifier);
        SCOPED_TRACE(std::string(from->name) + (c.key == Qt::Key_Right ? " Ctrl+Right" : " Ctrl+Left"));
        EXPECT_EQ(cursor_row, c.to_row);
        EXPECT_EQ(person_view_staff(), row_person(c.to_row)) << "the person of the cursor row";
        EXPECT_EQ(cursor_col, 7) << "the cursor stays on its day";
    }
}

// In the table the person shown is the cursor row's, whoever was asked
// for, and asking for nobody does not fall back on the first person.
TEST_F(PersonViewKeys, ThePersonTableShowsTheCursorRowsPerson) {
    show_table();
    int cy_row = row_of_obj(m.cy->id), di_row = row_of_obj(m.di->id);
    ASSERT_GT(cy_row, 1);
    ASSERT_GT(di_row, 1);
    cursor_row = di_row;
    infobox_set_staff(nullptr);
    EXPECT_EQ(person_view_staff(), m.di) << "nobody asked for: the cursor row's person";
    cursor_row = cy_row;
    infobox_set_staff(m.ann);
    EXPECT_EQ(person_view_staff(), m.cy) << "the cursor row's person over the one asked for";
    // Out of the table the person asked for is the one shown.
    set_person_view_form(0);
    infobox_set_staff(m.bo);
    EXPECT_EQ(person_view_staff(), m.bo);
    infobox_set_staff(nullptr);
    EXPECT_EQ(person_view_staff(), (staff_rec *)staff_list) << "nobody asked for: the first person";
}

// In the table the person shown follows the cursor to another row, by key
// or by the move a click makes, so Delete clears the day of the person on
// the cursor row and Ctrl+Right goes on from that row.
TEST_F(PersonViewKeys, ThePersonTableFollowsTheCursorToAnotherRow) {
    show_table();
    int last = 0;
    for (int r = 1; r <= page_row_count; r++)
        if (row_person(r)) last = r;
    ASSERT_GE(last, 3);
    enum { DOWN, UP, CLICK };
    struct move {
        const char *what;
        int how, from_row, to_row;
    } moves[] = {{"Down", DOWN, 1, 2}, {"Up", UP, 3, 2}, {"a click's move", CLICK, 1, 3}};
    for (const move &c : moves) {
        SCOPED_TRACE(c.what);
        cursor_row = c.from_row;
        infobox_set_staff(nullptr);
        ASSERT_EQ(person_view_staff(), row_person(c.from_row));
        if (c.how == DOWN)
            key(Qt::Key_Down);
        else if (c.how == UP)
            key(Qt::Key_Up);
        else
            goto_cell(cursor_col, c.to_row);
        ASSERT_EQ(cursor_row, c.to_row);
        staff_rec *p = row_person(c.to_row);
        EXPECT_EQ(person_view_staff(), p) << "the person of the cursor row";
        key(Qt::Key_Delete);
        EXPECT_EQ((uint16_t)fx::day(p, fx::jan(7)) & 15, 3) << "the cursor row's day cleared";
        EXPECT_EQ((uint16_t)fx::day(row_person(c.from_row), fx::jan(7)) & 15, 0) << "not the row left";
        fx::set_day(p, fx::jan(7), 0);
        key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(cursor_row, c.to_row % last + 1) << "Ctrl+Right from the cursor row";
    }
}

// With the days down the page the table's persons stand in columns: the
// cursor column's person is the one shown, and Ctrl+Right and Ctrl+Left
// take the cursor to the column of the person they show.
TEST_F(PersonViewKeys, DaysDownThePersonTableStepsByColumn) {
    cpg->xpos = 1;
    show_table();
    ASSERT_TRUE(swapped_axes);
    auto col_person = [](int col) {
        obj_rec *o = cell_obj(col, 0);
        return o && find_obj(OBJ_STAFF, o->id) == o ? (staff_rec *)o : nullptr;
    };
    EXPECT_EQ(col_person(cursor_col), m.cy) << "entering: the cursor on the shown person's column";
    cursor_row = 7;
    goto_cell(1, 7);
    EXPECT_EQ(person_view_staff(), col_person(1)) << "a move to another column";
    struct step {
        Qt::Key key;
        int to_col;
    } steps[] = {{Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Left, 2}, {Qt::Key_Left, 1}};
    for (const step &c : steps) {
        key(c.key, Qt::ControlModifier);
        EXPECT_EQ(cursor_col, c.to_col);
        EXPECT_EQ(cursor_row, 7) << "the cursor stays on its day";
        EXPECT_EQ(person_view_staff(), col_person(c.to_col));
    }
    cpg->xpos = 0;
}

// While the Content box lists the persons, Ctrl+Left and Ctrl+Right go
// through its list (in name order, of the staff types it lists) rather
// than the staff list; in a mode that lists lines the staff list holds.
TEST_F(PersonViewKeys, CtrlArrowsFollowTheContentBoxsListOfPersons) {
    staff_rec *bea = fx::person("Bea Ray", m.att->id); // last in the staff list, second by name
    skill_rec *res = fx::skill("Resident");
    staff_rec *al = fx::person("Al Fox", res->id);
    ASSERT_EQ(OpContBox(0), 1);
    pump();
    struct step {
        const char *what;
        int filter; // the staff type the box lists (0: every type)
        int mode;   // the box's mode, -1 closed
        staff_rec *from;
        Qt::Key key;
        staff_rec *to;
    } steps[] = {
        {"by name", 0, CM_TABLE, m.ann, Qt::Key_Right, bea},
        {"by name, back", 0, CM_TABLE, m.bo, Qt::Key_Left, bea},
        {"wraps past the last", 0, CM_TABLE, m.di, Qt::Key_Right, al},
        {"wraps before the first", 0, CM_TABLE, al, Qt::Key_Left, m.di},
        {"one staff type", m.att->id, CM_TABLE, m.di, Qt::Key_Right, m.ann},
        {"one staff type, back", m.att->id, CM_TABLE, m.ann, Qt::Key_Left, m.di},
        {"lines listed: the staff list", 0, CM_WORKS_AT, m.ann, Qt::Key_Right, m.bo},
        {"lines listed: the staff list, back", 0, CM_WORKS_AT, m.ann, Qt::Key_Left, al},
        {"box closed: the staff list", 0, -1, m.di, Qt::Key_Right, bea},
    };
    for (const step &c : steps) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(show_with_box(c.filter, c.mode, c.from));
        key(c.key, Qt::ControlModifier);
        EXPECT_STREQ(person_view_staff()->name, c.to->name);
    }
    staff_type_filter = 0;
}

// A click on a person in the Content box's list shows that person: in the
// table the cursor goes to the person's row (the person's column with the
// days down the page), so that Delete clears the day of the person shown
// and not of the row the cursor was on.
TEST_F(PersonViewKeys, AClickInTheContentBoxTakesTheTableCursorToThePerson) {
    struct form {
        const char *what;
        int table, days_down;
    } forms[] = {{"calendar", 0, 0}, {"table", 1, 0}, {"table, days down the page", 1, 1}};
    for (const form &c : forms) {
        SCOPED_TRACE(c.what);
        cpg->xpos = (uint8_t)c.days_down;
        set_person_view_form(0);
        if (c.table) show_table();
        ASSERT_EQ(swapped_axes, c.days_down);
        cursor_col = c.days_down ? row_of_obj(m.cy->id) : 7;
        cursor_row = c.table && !c.days_down ? row_of_obj(m.cy->id) : c.days_down ? 7 : 1;
        infobox_set_staff(m.cy);
        ASSERT_EQ(person_view_staff(), m.cy);
        if (!content_hwnd) {
            ASSERT_EQ(OpContBox(0), 1);
        }
        content_force_refill();
        fill_content_list(0);
        pump();
        auto *list = qobject_cast<QListWidget *>(win_client_widget(get_item(content_hwnd, CONT_LIST)));
        ASSERT_NE(list, nullptr);
        int di = -1;
        for (int i = 0; i < content_item_count(); i++)
            if (content_item(i) == m.di) di = i;
        ASSERT_GE(di, 0) << "the box lists Di";
        list->scrollToItem(list->item(di));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(di)).center());
        pump();
        EXPECT_EQ(person_view_staff(), m.di) << "the person clicked is shown";
        if (c.table) {
            int at = row_of_obj(m.di->id);
            EXPECT_EQ(c.days_down ? cursor_col : cursor_row, at) << "the cursor on Di's row";
        }
        // Delete enters code 3 on the cursor day of the person shown.
        int di_was[32], cy_was[32];
        for (int d = 1; d <= 31; d++)
            di_was[d] = fx::day(m.di, fx::jan(d)), cy_was[d] = fx::day(m.cy, fx::jan(d));
        key(Qt::Key_Delete);
        int di_set = 0, cy_changed = 0;
        for (int d = 1; d <= 31; d++) {
            if (fx::day(m.di, fx::jan(d)) != di_was[d] && ((uint16_t)fx::day(m.di, fx::jan(d)) & 15) == 3) {
                di_set++;
                fx::set_day(m.di, fx::jan(d), di_was[d]);
            }
            cy_changed += fx::day(m.cy, fx::jan(d)) != cy_was[d];
        }
        EXPECT_EQ(di_set, 1) << "Delete clears the day of the person shown";
        EXPECT_EQ(cy_changed, 0) << "not a day of the person shown before";
    }
    cpg->xpos = 0;
}

// The letters typed in the person's calendar find a person by the
// beginning of the name: while the Content box lists the persons through
// its list (by name, of the staff types it lists), from the current
// person's entry on and round; otherwise through the staff list from the
// person after the current one.
TEST_F(PersonViewKeys, TypedLettersGoThroughTheContentBoxsListOfPersons) {
    test_clock clock(0);
    staff_rec *bea = fx::person("Bea Ray", m.att->id); // last in the staff list, third by name
    skill_rec *res = fx::skill("Resident");
    staff_rec *al = fx::person("Al Fox", res->id);
    struct typing {
        const char *what;
        int filter; // the staff type the box lists (0: every type)
        int mode;   // the box's mode, -1 closed
        staff_rec *from;
        const char *letters;
        staff_rec *to;
    } cases[] = {
        {"by name", 0, CM_TABLE, m.ann, "b", bea},
        {"two letters", 0, CM_TABLE, m.ann, "bo", m.bo},
        {"the current entry first", 0, CM_TABLE, bea, "b", bea},
        {"round past the last", 0, CM_TABLE, m.di, "a", al},
        {"one staff type", m.att->id, CM_TABLE, m.di, "a", m.ann},
        {"no such name: stays", 0, CM_TABLE, m.cy, "z", m.cy},
        {"lines listed: the staff list", 0, CM_WORKS_AT, m.ann, "b", m.bo},
        {"box closed: the staff list", 0, -1, m.ann, "b", m.bo},
        {"box closed: after the current one", 0, -1, m.bo, "b", bea},
    };
    for (const typing &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(show_with_box(c.filter, c.mode, c.from));
        clock.advance(2000); // a new search
        QTest::keyClicks(win_client_widget(main_hwnd), c.letters);
        pump();
        EXPECT_STREQ(person_view_staff()->name, c.to->name);
    }
    staff_type_filter = 0;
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
