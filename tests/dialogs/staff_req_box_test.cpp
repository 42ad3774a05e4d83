// The staff requirement box driven with the mouse and its spinner: a click
// picks a staff type's row and the count's column under the mouse, the
// spinner sets the count (one undo step each), an or-group gets a row of
// its own and "del" removes it once its count is 0.
#include "dialog_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/row_list.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/staff_req_box.h"
#include "rules/side_box.h"
#include "rules/staffing.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/toolbox_mgr.h"
#include "views/draw.h"
#include "views/redraw.h"

namespace {

struct StaffReqBox : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        fx::show(b.page1);
        settings.skill_level = 0;
        side_box_bound = nullptr;
        cur_row = nullptr;
    }
    void TearDown() override {
        close_staff_req_box();
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(staff_req_hwnd, SRQ_LIST)); }
    std::string entries() {
        std::string out;
        for (int i = 0; i < list()->count(); i++)
            out += (i ? "," : "") + list()->item(i)->text().toStdString();
        return out;
    }
    // A click on a row's count column (0 the first of three).
    void pick(int row, int col) {
        QListWidget *l = list();
        QRect r = l->visualItemRect(l->item(row));
        int x = r.right() - (staff_req_columns() - col) * SRQ_COL_WIDTH + SRQ_COL_WIDTH / 2;
        QPoint at(x, r.center().y());
        QCursor::setPos(l->viewport()->mapToGlobal(at));
        QTest::mouseMove(l->viewport(), at);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        pump();
    }
    void spin(int n) {
        auto *sb = qobject_cast<QScrollBar *>(widget_of(staff_req_hwnd, SRQ_SPIN));
        for (int i = 0; i < (n < 0 ? -n : n); i++)
            sb->triggerAction(n > 0 ? QAbstractSlider::SliderSingleStepSub
                                    : QAbstractSlider::SliderSingleStepAdd);
        pump();
    }
};

// The spin bar and "or.." move to the selected row's middle, right of the
// list, so the row's counts stay readable beside them.
TEST_F(StaffReqBox, TheSpinnerStandsBesideTheSelectedRowsCounts) {
    side_box_bound = b.icu;
    open_staff_req_box();
    ASSERT_NE(staff_req_hwnd, nullptr);
    pick(1, 0);
    QListWidget *l = list();
    QRect row = l->visualItemRect(l->item(1));
    QPoint mid = l->viewport()->mapToGlobal(row.center());
    QRect counts(
        l->viewport()->mapToGlobal(QPoint(row.right() - staff_req_columns() * SRQ_COL_WIDTH, row.top())),
        QSize(staff_req_columns() * SRQ_COL_WIDTH, row.height()));
    for (int id : {SRQ_SPIN, SRQ_OR}) {
        QWidget *c = widget_of(staff_req_hwnd, id);
        QRect at(c->mapToGlobal(QPoint(0, 0)), c->size());
        EXPECT_FALSE(at.intersects(counts)) << id << ": covers the counts of the row";
        EXPECT_LE(std::abs(at.center().y() - mid.y()), 1) << id << ": at the selected row's middle";
    }
}

// Each column's label stands over the counts of its column, apart from
// its neighbours, also once the box was made wider and the counts moved
// with the list's right edge.
TEST_F(StaffReqBox, EachLabelStandsOverItsColumnsCounts) {
    side_box_bound = b.icu;
    open_staff_req_box();
    ASSERT_NE(staff_req_hwnd, nullptr);
    pick(0, 0);
    auto check = [&](const char *when) {
        QListWidget *l = list();
        QRect row = l->visualItemRect(l->item(0));
        const int labels[3] = {SRQ_NORM, SRQ_MIN, SRQ_NIGHT};
        int last_right = -100000;
        for (int c = 0; c < staff_req_columns(); c++) {
            int mid = l->viewport()
                          ->mapToGlobal(QPoint(
                              row.right() - (staff_req_columns() - c) * SRQ_COL_WIDTH + SRQ_COL_WIDTH / 2, 0))
                          .x();
            QWidget *t = widget_of(staff_req_hwnd, labels[c]);
            QRect at(t->mapToGlobal(QPoint(0, 0)), t->size());
            EXPECT_LE(std::abs(at.center().x() - mid), 3) << when << ": label of column " << c;
            int text = t->fontMetrics().horizontalAdvance(t->property("text").toString());
            EXPECT_GT(at.center().x() - text / 2, last_right)
                << when << ": label " << c << " meets the one before";
            last_right = at.center().x() + text / 2;
        }
    };
    check("opened");
    rect_rec r;
    ASSERT_TRUE(get_window_rect(staff_req_hwnd, &r));
    move_window(staff_req_hwnd, r.left, r.top, r.right - r.left + 120, r.bottom - r.top, 1);
    pump();
    check("widened");
}

// While the box is active the count that the spinner steps is outlined,
// and the outline follows a click on another column.
TEST_F(StaffReqBox, TheSelectedCountIsOutlined) {
    side_box_bound = b.icu;
    open_staff_req_box();
    ASSERT_NE(staff_req_hwnd, nullptr);
    QWidget *box = win_client_widget(staff_req_hwnd)->window();
    box->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    pump();
    ASSERT_EQ(get_active_window(), staff_req_hwnd);
    QListWidget *l = list();
    // Outline pixels on the left edge of a column of row 0, halfway down.
    auto outlined = [&](int col) {
        QImage shot = l->viewport()->grab().toImage();
        QRect r = l->visualItemRect(l->item(0));
        int x = r.right() - (staff_req_columns() - col) * SRQ_COL_WIDTH + 1;
        QRgb p = shot.pixel(x, r.center().y());
        return qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90;
    };
    for (int col : {1, 2, 0}) {
        pick(0, col);
        ASSERT_EQ(staff_req_col, col);
        for (int c = 0; c < staff_req_columns(); c++)
            EXPECT_EQ(outlined(c), c == col) << "column " << c << " with column " << col << " picked";
    }
}

TEST_F(StaffReqBox, CountsBySpinningAndOrGroups) {
    // Without a record the box shows one empty row.
    toggle_tool_box(tool_box_index("STAFF_REQ"));
    ASSERT_NE(staff_req_hwnd, nullptr);
    EXPECT_EQ(list()->count(), 1); // nothing to edit
    close_staff_req_box();
    side_box_bound = b.icu;
    open_staff_req_box();
    EXPECT_EQ(entries(), "PGY1,PGY2");
    pick(0, 0);
    EXPECT_EQ(staff_req_col, 0);
    int steps = undo_top;
    spin(2);
    EXPECT_EQ(b.icu->req.req_types[0], b.pgy1->id);
    EXPECT_EQ(b.icu->req.req_norm[0], 2);
    EXPECT_EQ(undo_top, steps); // bound from another box: no undo step
    pick(0, 2);
    EXPECT_EQ(staff_req_col, 2);
    spin(1);
    EXPECT_EQ(b.icu->req.req_night[0], 1);
    EXPECT_EQ(staff_req_count(b.icu, b.pgy1->id, 2, 0), 1);
    // An or-group: PGY1 or PGY2, its own row; at 0 it can be deleted.
    add_req_or_type(b.icu, 0, b.pgy2->id);
    fill_staff_req_list();
    EXPECT_EQ(entries(), "PGY1,PGY2,PGY1 or PGY2");
    pick(2, 0);
    EXPECT_FALSE(is_enabled(get_item(staff_req_hwnd, SRQ_OR)));
    spin(-5);
    EXPECT_EQ(b.icu->req.req_norm[1], 0);
    char t[16];
    get_dlg_item_text(staff_req_hwnd, SRQ_OR, t, sizeof t);
    EXPECT_STREQ(t, "or.."); // its night count is still 1
    pick(2, 2);
    spin(-1);
    get_dlg_item_text(staff_req_hwnd, SRQ_OR, t, sizeof t);
    EXPECT_STREQ(t, "del");
    QTest::mouseClick(widget_of(staff_req_hwnd, SRQ_OR), Qt::LeftButton);
    pump();
    EXPECT_EQ(b.icu->req.req_types[0], 0);
    EXPECT_EQ(entries(), "PGY1,PGY2");
}

// The spin bar and "or.." follow the selected row: their middles stand at
// the row's middle.
TEST_F(StaffReqBox, TheSpinBarAndOrButtonStandBesideTheSelectedRow) {
    side_box_bound = b.icu;
    open_staff_req_box();
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        pick(row, 0);
        QListWidget *l = list();
        int mid = l->viewport()->mapToGlobal(l->visualItemRect(l->item(row)).center()).y();
        for (int id : {SRQ_SPIN, SRQ_OR}) {
            QWidget *c = widget_of(staff_req_hwnd, id);
            int centre = c->mapToGlobal(QPoint(0, c->height() / 2)).y();
            EXPECT_LE(std::abs(centre - mid), 1) << id;
        }
    }
}

TEST_F(StaffReqBox, ATypeWithoutAnEntryGetsTheFirstFreeOne) {
    side_box_bound = b.wards;
    open_staff_req_box();
    pick(1, 1); // PGY2's minimum
    spin(1);
    EXPECT_EQ(b.wards->req.req_types[0], b.pgy2->id);
    EXPECT_EQ(b.wards->req.req_min[0], 1);
    EXPECT_EQ(b.wards->req.req_norm[0], 0);
    EXPECT_EQ(b.wards->req.req_types[1], 0);
    close_staff_req_box();
    EXPECT_EQ(side_box_bound, nullptr); // closing forgets the bound record
}

// Once the popup is open: the entry of that text is made active and Return
// pressed; an empty text presses Escape. The offered texts are noted.
static std::string offered;
static void choose_in_popup(const char *text) {
    offered.clear();
    QTimer::singleShot(80, qApp, [text] {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m) return;
        for (QAction *a : m->actions()) {
            if (a->isSeparator()) continue;
            offered += (offered.empty() ? "" : ",") + a->text().toStdString();
            if (*text && a->text() == text) m->setActiveAction(a);
        }
        QTest::keyClick(m, *text ? Qt::Key_Return : Qt::Key_Escape);
    });
}

TEST_F(StaffReqBox, OrPopupJoinsTheChosenTypeByItsIndex) {
    side_box_bound = b.icu;
    open_staff_req_box();
    pick(0, 0);
    EXPECT_FALSE(is_enabled(get_item(staff_req_hwnd, SRQ_OR))); // a count of 0 cannot be grouped
    spin(3);
    ASSERT_TRUE(is_enabled(get_item(staff_req_hwnd, SRQ_OR)));
    // Dismissed: nothing changes.
    choose_in_popup("");
    QTest::mouseClick(widget_of(staff_req_hwnd, SRQ_OR), Qt::LeftButton);
    pump();
    EXPECT_EQ(entries(), "PGY1,PGY2");
    EXPECT_EQ(b.icu->req.req_norm[0], 3);
    // The only type left to offer is PGY2 (the title and PGY1 are not offered).
    choose_in_popup("PGY2");
    QTest::mouseClick(widget_of(staff_req_hwnd, SRQ_OR), Qt::LeftButton);
    pump();
    EXPECT_EQ(offered, "PGY1 or...,PGY2");
    EXPECT_EQ(entries(), "PGY1,PGY2,PGY1 or PGY2");
    EXPECT_EQ(b.icu->req.req_types[1], b.pgy2->id);
    EXPECT_EQ(b.icu->req.req_norm[0], -1); // an or-member now
    EXPECT_EQ(b.icu->req.req_min[0], -1);
    EXPECT_EQ(b.icu->req.req_night[0], -1);
    EXPECT_EQ(b.icu->req.req_norm[1], 3); // the head took the count over
    EXPECT_EQ(list()->currentRow(), 2);   // the group's row is selected
    // Every type is in the group: nothing more to offer.
    EXPECT_FALSE(is_enabled(get_item(staff_req_hwnd, SRQ_OR)));
}

TEST_F(StaffReqBox, ABlockStartsFromTheDefaultsAndGoesWhenLeftEqual) {
    side_box_bound = b.icu;
    open_staff_req_box();
    auto *cb = qobject_cast<QComboBox *>(widget_of(staff_req_hwnd, SRQ_BLOCK));
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->count(), 1); // 28-day columns: no block to choose
    b.page1->col_unit = 4;     // block columns
    fx::show(b.page1);
    fill_staff_req_list();
    ASSERT_GE(cb->count(), 4);
    EXPECT_EQ(cb->itemText(0).toStdString(), "All blocks");
    EXPECT_EQ(cb->itemText(3).toStdString(), "Block 3");
    EXPECT_EQ(cb->count(), cpg->block_count + 1);
    pick(0, 0);
    spin(2); // PGY1 needs 2 by default
    auto choose = [&](int k) {
        cb->setCurrentIndex(k);
        cb->activated(k);
        pump();
    };
    choose(3);
    const staff_req_rec &q = b.icu->req;
    EXPECT_EQ(block_req_types(q, 3)[0], b.pgy1->id); // a copy of the defaults
    EXPECT_EQ(block_req_norm(q, 3)[0], 2);
    pick(0, 0);
    spin(1);
    EXPECT_EQ(block_req_norm(q, 3)[0], 3); // the block's own count
    EXPECT_EQ(q.req_norm[0], 2);           // the default stays
    EXPECT_EQ(staff_req_count(b.icu, b.pgy1->id, 0, 3), 3);
    EXPECT_EQ(staff_req_count(b.icu, b.pgy1->id, 0, 2), 2);
    // Block 5 is left as the defaults: it goes at the next choice.
    choose(5);
    EXPECT_EQ(block_req_norm(q, 5)[0], 2);
    choose(0);
    EXPECT_EQ(block_req_types(q, 5)[0], 0);
    EXPECT_EQ(block_req_norm(q, 3)[0], 3); // an edited block stays
    // An or-group made in a block leaves the record's other rows alone.
    b.icu->req.req_min[0] = 1;
    choose(3);
    pick(0, 0);
    choose_in_popup("PGY2");
    QTest::mouseClick(widget_of(staff_req_hwnd, SRQ_OR), Qt::LeftButton);
    pump();
    EXPECT_EQ(block_req_types(q, 3)[1], b.pgy2->id);
    EXPECT_EQ(block_req_norm(q, 3)[0], -1);
    EXPECT_EQ(block_req_norm(q, 3)[1], 3);
    EXPECT_EQ(q.req_types[1], 0);
    EXPECT_EQ(q.req_norm[0], 2);
    EXPECT_EQ(q.req_min[0], 1);
    EXPECT_EQ(q.req_min[1], 0);
    EXPECT_EQ(entries(), "PGY1,PGY2,PGY1 or PGY2");
    // Closing and opening again starts on all blocks.
    close_staff_req_box();
    side_box_bound = b.icu;
    open_staff_req_box();
    cb = qobject_cast<QComboBox *>(widget_of(staff_req_hwnd, SRQ_BLOCK));
    EXPECT_EQ(cb->currentIndex(), 0);
    EXPECT_EQ(entries(), "PGY1,PGY2");
}

TEST_F(StaffReqBox, OnAClinicPageTheHalfDaysAreTheBlocks) {
    fx::show(fx::page(PAGE_CLINIC, "Clinic"));
    side_box_bound = b.icu;
    open_staff_req_box();
    auto *cb = qobject_cast<QComboBox *>(widget_of(staff_req_hwnd, SRQ_BLOCK));
    ASSERT_NE(cb, nullptr);
    ASSERT_EQ(cb->count(), 11);
    struct {
        int k;
        const char *text;
    } rows[] = {{0, "All sessions"}, {1, "am Mon"}, {5, "am Fri"}, {6, "pm Mon"}, {10, "pm Fri"}};
    for (auto &r : rows) EXPECT_EQ(cb->itemText(r.k).toStdString(), r.text) << r.k;
    // Tuesday afternoon is half-day 2 + 5.
    cb->setCurrentIndex(7);
    cb->activated(7);
    pump();
    pick(1, 0);
    spin(2);
    EXPECT_EQ(block_req_types(b.icu->req, 7)[0], b.pgy2->id);
    EXPECT_EQ(block_req_norm(b.icu->req, 7)[0], 2);
    EXPECT_EQ(b.icu->req.req_types[0], 0); // the defaults stay empty
}

// The rows are the schedule's staff types for every record: when the box
// turns to another record the selected type stays selected, wherever its
// entry stands there, and a selected or-group, which the other record does
// not have, is let go.
TEST_F(StaffReqBox, AnotherRecordKeepsTheSelectedTypeNotItsEntryIndex) {
    staff_req_rec &icu = b.icu->req, &wards = b.wards->req;
    icu.req_types[0] = (int8_t)b.pgy1->id, icu.req_norm[0] = 1;
    icu.req_types[1] = (int8_t)b.pgy2->id, icu.req_norm[1] = 1;
    wards.req_types[0] = (int8_t)b.pgy2->id, wards.req_norm[0] = 1;
    wards.req_types[1] = (int8_t)b.pgy1->id, wards.req_norm[1] = 1;
    side_box_bound = b.icu;
    open_staff_req_box();
    pick(1, 0); // PGY2, entry 1 of ICU
    side_box_bound = b.wards;
    fill_staff_req_list();
    EXPECT_EQ(list()->currentRow(), 1);
    spin(1);
    EXPECT_EQ(wards.req_norm[0], 2); // PGY2's entry
    EXPECT_EQ(wards.req_norm[1], 1);
    // An or-group of ICU's selected: Wards has no such group.
    side_box_bound = b.icu;
    add_req_or_type(b.icu, 0, b.pgy2->id); // PGY1 or PGY2, then PGY2
    fill_staff_req_list();
    pick(2, 0);
    ASSERT_EQ(list()->item(2)->text().toStdString(), "PGY1 or PGY2");
    side_box_bound = b.wards;
    fill_staff_req_list();
    EXPECT_EQ(list()->currentRow(), -1);
    spin(1);
    EXPECT_EQ(wards.req_norm[0], 2);
    EXPECT_EQ(wards.req_norm[1], 1);
}

// A block holds only its own types and normal counts: a type that gets its
// first entry there leaves the record's minimum and night rows as they were,
// even where the block's entries are fewer than the defaults.
TEST_F(StaffReqBox, ANewTypeInABlockKeepsTheDefaultsOtherRows) {
    fx::show(fx::page(PAGE_CLINIC, "Clinic"));
    staff_req_rec &q = b.icu->req;
    q.req_types[0] = (int8_t)b.pgy1->id, q.req_norm[0] = 2, q.req_min[0] = 1, q.req_night[0] = 1;
    q.req_types[1] = (int8_t)b.pgy2->id, q.req_norm[1] = 3, q.req_min[1] = 2, q.req_night[1] = 2;
    edit_block_req_rows(q)->block_req_types[7][0] = (int8_t)b.pgy2->id,
    edit_block_req_rows(q)->block_req_norm[7][0] = 4; // PGY2 alone
    side_box_bound = b.icu;
    open_staff_req_box();
    auto *cb = qobject_cast<QComboBox *>(widget_of(staff_req_hwnd, SRQ_BLOCK));
    ASSERT_NE(cb, nullptr);
    cb->setCurrentIndex(7);
    cb->activated(7);
    pump();
    pick(0, 0); // PGY1, without an entry in the block
    spin(1);
    EXPECT_EQ(block_req_types(q, 7)[1], b.pgy1->id);
    EXPECT_EQ(block_req_norm(q, 7)[1], 1);
    EXPECT_EQ(q.req_norm[1], 3);
    EXPECT_EQ(q.req_min[1], 2);
    EXPECT_EQ(q.req_night[1], 2);
}

// The staffing marks of the selected row: the cursor cell's tally for the
// line of the cursor row on a call page, while the staffing problems show.
struct StaffReqMarks : DialogTest {
    fx::call_set c;
    skill_rec *a = nullptr;
    int col = 0, row = 0;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        fx::show(c.calls);
        build_row_list(page_rows, PAGE_CALL);
        settings.skill_level = 0;
        side_box_bound = nullptr;
        sel_list_mode = SEL_MAY_TAKE;
        a = fx::skill("A");
        for (staff_rec *s : {c.ann, c.bo, c.cy, c.di}) s->kind_field = a->id;
        // The cursor on a working day of the Med call row.
        for (col = 1; col < 8; col++) {
            weekday(c2jd(col));
            if (is_workday) break;
        }
        row = row_of_obj(c.med_call->id);
        cursor_col = col;
        cursor_row = row;
        cur_row = c.med_call;
        // One more A than the cell offers.
        staff_req_rec &q = c.med_call->req;
        q.req_types[0] = (int8_t)a->id;
        staffing_shortfall(col, row, c.med_call, nullptr, nullptr);
        q.req_norm[0] = (int8_t)(tally_all[0] + 1);
        q.req_min[0] = q.req_night[0] = tally_all[0];
    }
    void TearDown() override {
        close_staff_req_box();
        settings.show_staffing_problems = 0;
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(staff_req_hwnd, SRQ_LIST)); }
    // A click on a row's count column (0 the first).
    void click(int i, int column) {
        QListWidget *l = list();
        QRect r = l->visualItemRect(l->item(i));
        QPoint at(r.right() - (staff_req_columns() - column) * SRQ_COL_WIDTH + SRQ_COL_WIDTH / 2,
                  r.center().y());
        QCursor::setPos(l->viewport()->mapToGlobal(at));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        pump();
    }
    void select(int i) {
        click(i, 0);
        list()->viewport()->repaint();
        pump();
    }
    std::vector<std::string> tips() {
        std::vector<std::string> out;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
            if (((hotspot_rec *)o)->owner == staff_req_hwnd) out.push_back(((hotspot_rec *)o)->text);
        return out;
    }
    // Pixels of colour 12 in the selected row right of its first count.
    int red_beside_first_count() {
        QListWidget *l = list();
        l->viewport()->repaint();
        QImage img = l->viewport()->grab().toImage();
        QRect r = l->visualItemRect(l->currentItem());
        uint32_t c12 = code_color(12);
        QRgb red = qRgb(c12 & 0xFF, (c12 >> 8) & 0xFF, (c12 >> 16) & 0xFF);
        int x0 = r.left() + r.width() - staff_req_columns() * SRQ_COL_WIDTH + SRQ_COL_WIDTH / 2 + 7;
        int n = 0;
        for (int x = x0; x < x0 + 2 * STAFF_MARK_LENGTH; x++)
            for (int y = r.top() + 2; y < r.bottom() - 1; y++)
                if (img.pixel(x, y) == red) n++;
        return n;
    }
};

TEST_F(StaffReqMarks, TheSelectedRowShowsTheCellsShortage) {
    open_staff_req_box();
    ASSERT_NE(staff_req_hwnd, nullptr);
    ASSERT_EQ(list()->item(1)->text().toStdString(), "A");
    // Off: no marks.
    select(1);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(red_beside_first_count(), 0);
    // On (the View menu's command): one missing person, a double dash.
    do_command(CMD_STAFFING_PROBLEMS, 0);
    ASSERT_EQ(settings.show_staffing_problems, 1);
    list()->viewport()->repaint();
    pump();
    EXPECT_EQ(tips(), std::vector<std::string>{"Short 1 A"});
    EXPECT_EQ(red_beside_first_count(), 2 * STAFF_MARK_LENGTH * 2);
    // Another row has no entry: the marks and their tip go.
    select(0);
    EXPECT_TRUE(tips().empty());
    // Off again: the box drops its tips at once.
    select(1);
    EXPECT_EQ(tips().size(), 1u);
    do_command(CMD_STAFFING_PROBLEMS, 0);
    EXPECT_TRUE(tips().empty());
    // Elsewhere than on a staff cell nothing is counted.
    settings.show_staffing_problems = 1;
    cursor_col = 0;
    fill_staff_req_list();
    list()->viewport()->repaint();
    pump();
    EXPECT_TRUE(tips().empty());
}

// A count spun in a column other than the first repaints the row of the
// service's first line, where the page shows its marks.
TEST_F(StaffReqMarks, SpinningRepaintsTheServicesFirstLineRow) {
    settings.show_staffing_problems = 1;
    cursor_row = row_of_obj(c.med_night->id);
    cur_row = c.med_night; // a later line of Medicine
    open_staff_req_box();
    auto spin_in = [&](int column) {
        click(1, column);
        int before = redraw_requests;
        auto *sb = qobject_cast<QScrollBar *>(widget_of(staff_req_hwnd, SRQ_SPIN));
        sb->triggerAction(QAbstractSlider::SliderSingleStepSub);
        pump();
        return redraw_requests - before;
    };
    EXPECT_EQ(spin_in(0), 0);
    EXPECT_EQ(spin_in(1), 1);
    EXPECT_EQ(c.med_night->req.req_night[0], 1); // the call form's second column is the night row
    settings.show_staffing_problems = 0;
    EXPECT_EQ(spin_in(1), 0);
}

// Undo of a spun count puts the count back and the box shows it again, as
// it was before the spin: the list and "or.." (which needs a count) too.
TEST_F(StaffReqMarks, UndoOfASpinShowsTheCountAsItWas) {
    c.med_call->req.req_norm[0] = 0;
    fx::skill("B"); // a type that may join an or-group
    open_staff_req_box();
    ASSERT_NE(staff_req_hwnd, nullptr);
    select(1);
    auto shot = [&] {
        list()->viewport()->repaint();
        pump();
        return list()->viewport()->grab().toImage();
    };
    QImage before = shot();
    int count = c.med_call->req.req_norm[0], steps = undo_top;
    auto *sb = qobject_cast<QScrollBar *>(widget_of(staff_req_hwnd, SRQ_SPIN));
    sb->triggerAction(QAbstractSlider::SliderSingleStepSub);
    pump();
    ASSERT_EQ(c.med_call->req.req_norm[0], count + 1);
    ASSERT_EQ(undo_top, steps + 1);
    ASSERT_NE(shot(), before);
    ASSERT_TRUE(is_enabled(get_item(staff_req_hwnd, SRQ_OR)));
    undo_apply();
    pump();
    EXPECT_EQ(c.med_call->req.req_norm[0], count);
    EXPECT_FALSE(is_enabled(get_item(staff_req_hwnd, SRQ_OR))) << "the box was not refilled";
    EXPECT_EQ(shot(), before);
}

} // namespace
