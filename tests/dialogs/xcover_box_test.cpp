// The cross-cover box driven with the mouse on a block page: the cursor on
// a "To" resident's cell lists the "From" rotations, a click chooses one and
// writes it, "Clear" takes it away, the combo changes the direction.
#include "dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <string>

#include "fixture.h"
#include "list_widget.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/xcover_box.h"
#include "rules/box_refresh.h"
#include "rules/staffing.h"
#include "rules/xcover_edit.h"
#include "shell/toolbox_mgr.h"

namespace {

struct XcoverBox : DialogTest {
    fx::block_set b;
    service_rec *er = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        settings.skill_level = 0;
        settings.xcov_markers = 0;
        er = fx::service("ER");
        er->xcov = XC_TO;
        b.icu->xcov = XC_FROM;
        b.wards->xcov = XC_FROM;
        b.page1->cols = 13;
        fx::show(b.page1);
        fx::put_block(b.bo, 2, er->id);
        fx::put_block(b.ann, 2, b.icu->id);
        memset(xc_chosen, 0, sizeof xc_chosen);
        xc_halves = 0;
        undo_clear();
        cursor_col = 2;
        cursor_row = row_of(b.bo);
    }
    void TearDown() override {
        close_xcover_box();
        DialogTest::TearDown();
    }
    static int row_of(const staff_rec *p) {
        select_row(ROW_COUNT_ONLY);
        for (int r = 1; r <= page_row_count; r++) {
            select_row(r);
            if (cur_row == p) return r;
        }
        return 0;
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(xcover_hwnd, XCB_LIST)); }
    std::string entries() { return list_texts(list()); }
    void click(int row) {
        click_list_row(list(), row);
        pump();
    }
    void press(int id) {
        QTest::mouseClick(widget_of(xcover_hwnd, id), Qt::LeftButton);
        pump();
    }
    std::string caption() {
        char buf[120];
        get_window_text(xcover_hwnd, buf, sizeof buf);
        return buf;
    }
};

TEST_F(XcoverBox, AClickChoosesARotationAndClearTakesItAway) {
    toggle_tool_box(tool_box_index("XCOVER"));
    ASSERT_NE(xcover_hwnd, nullptr);
    EXPECT_EQ(settings.xcover_open, 1);
    EXPECT_EQ(caption(), "Cross cover Bo Chen from ER");
    EXPECT_EQ(entries(), "ICU,Wards"); // the "From" rotations
    auto *combo = qobject_cast<QComboBox *>(widget_of(xcover_hwnd, XCB_MODE));
    EXPECT_EQ(combo->currentText().toStdString(), "To");
    EXPECT_FALSE(widget_of(xcover_hwnd, XCB_CLEAR)->isEnabled()); // no givers yet
    click(0);
    EXPECT_EQ(xc_value_of(b.bo, 2, 0), b.icu->id);
    EXPECT_EQ(settings.xcov_markers, 1); // markers come on with the first choice
    EXPECT_EQ(undo_top, 1);
    refresh_xcover_box();
    EXPECT_TRUE(widget_of(xcover_hwnd, XCB_CLEAR)->isEnabled());
    EXPECT_EQ(xc_chosen[b.icu->id], 1);
    click(1); // Wards too: a group of both
    EXPECT_GT(xc_value_of(b.bo, 2, 0), XC_GROUP_BASE);
    press(XCB_CLEAR);
    EXPECT_EQ(xc_value_of(b.bo, 2, 0), 0);
}

TEST_F(XcoverBox, TheComboSetsTheDirection) {
    open_xcover_box();
    ASSERT_NE(xcover_hwnd, nullptr);
    auto *combo = qobject_cast<QComboBox *>(widget_of(xcover_hwnd, XCB_MODE));
    combo->setCurrentIndex(0);
    pump();
    EXPECT_EQ(er->xcov, XC_NONE);
    EXPECT_EQ(caption(), "No Cross cover for ER");
    EXPECT_EQ(list()->count(), 0);
}

// Undo of a direction chosen in the combo gives the rotation its old
// direction back, and the open box shows it again.
TEST_F(XcoverBox, UndoOfTheDirectionShowsTheOldOneAgain) {
    open_xcover_box();
    ASSERT_NE(xcover_hwnd, nullptr);
    auto *combo = qobject_cast<QComboBox *>(widget_of(xcover_hwnd, XCB_MODE));
    int was = er->xcov, listed = list()->count();
    std::string shown = caption();
    combo->setCurrentIndex(0);
    pump();
    ASSERT_EQ(er->xcov, XC_NONE);
    ASSERT_EQ(caption(), "No Cross cover for ER");
    undo_apply();
    pump();
    EXPECT_EQ(er->xcov, was);
    EXPECT_EQ(combo->currentText().toStdString(), "To");
    EXPECT_EQ(caption(), shown);
    EXPECT_EQ(list()->count(), listed);
}

TEST_F(XcoverBox, NoRotationCellDisablesEverything) {
    cursor_col = 3; // Bo has nothing in block 3
    open_xcover_box();
    ASSERT_NE(xcover_hwnd, nullptr);
    EXPECT_EQ(caption(), "Cross cover");
    for (int id : {XCB_MODE, XCB_SETUP, XCB_CLEAR, XCB_ALL, XCB_LIST, XCB_HALF1})
        EXPECT_FALSE(widget_of(xcover_hwnd, id)->isEnabled()) << id;
}

TEST_F(XcoverBox, HalfCheckBoxesStoreTheHalves) {
    open_xcover_box();
    ASSERT_NE(xcover_hwnd, nullptr);
    press(XCB_HALF2);
    EXPECT_EQ(xc_halves, 2);
    click(0); // the second half only
    EXPECT_EQ(xc_value_of(b.bo, 2, 1), b.icu->id);
    EXPECT_EQ(xc_value_of(b.bo, 2, 0), 0);
    xc_halves = 0;
}

TEST_F(XcoverBox, ApplyToAllAsksAndAppliesOnThePage) {
    fx::put_block(b.bo, 5, er->id);
    open_xcover_box();
    ASSERT_NE(xcover_hwnd, nullptr);
    click(0); // Bo covers ICU in block 2
    ASSERT_EQ(xc_value_of(b.bo, 2, 0), b.icu->id);
    std::string texts;
    when([] { return QApplication::activePopupWidget() != nullptr; },
         [&texts] {
             auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
             for (QAction *a : m->actions()) texts += a->text().toStdString() + "|";
             QTest::keyClick(m, Qt::Key_P);
         },
         [] { end_menu(); });
    press(XCB_ALL);
    EXPECT_NE(texts.find("&all ER|"), std::string::npos) << texts;
    EXPECT_NE(texts.find("&PGY1 ER|"), std::string::npos) << texts;
    EXPECT_EQ(xc_value_of(b.bo, 5, 0), b.icu->id); // the other block of ER too
    EXPECT_EQ(xc_value_of(b.bo, 3, 0), 0);
    EXPECT_EQ(cursor_col, 2);
}

// Day help: on a call page of the block schedule, a cell of a line that is
// short-staffed lists the people who give cross cover that day, with the
// rotation each is on; a fully staffed cell leaves the box with nothing.
struct XcoverDayHelp : DialogTest {
    fx::block_set b;
    service_rec *er = nullptr, *icu_call = nullptr;
    page_rec *calls = nullptr;
    int col = 3, index = 0;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        settings.skill_level = 0;
        er = fx::service("ER");
        er->xcov = XC_TO;
        b.icu->xcov = XC_FROM;
        icu_call = fx::line("ICU call", b.icu);
        calls = fx::page(PAGE_CALL, "Call", b.pgy1->id);
        calls->col_unit = 0; // a column a day, as call pages show
        fx::show(calls);
        index = column_day_index(col);
        fx::set_day(b.ann, index, b.icu->id);
        fx::set_day(b.bo, index, er->id); // Bo on ER covers ICU that day
        b.bo->xc_days = new_day_array(b.bo->id);
        b.bo->xc_days->v[index] = (int16_t)b.icu->id;
        need(1);
        undo_clear();
        cursor_col = col;
        cursor_row = row_of_obj(icu_call->id);
    }
    void TearDown() override {
        close_xcover_box();
        DialogTest::TearDown();
    }
    // The line wants n PGY1 people every day.
    void need(int n) {
        staff_req_rec &q = icu_call->req;
        q.req_types[0] = (int8_t)b.pgy1->id;
        q.req_norm[0] = q.req_min[0] = q.req_night[0] = (int8_t)n;
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(xcover_hwnd, XCB_LIST)); }
    std::string caption() {
        char buf[120];
        get_window_text(xcover_hwnd, buf, sizeof buf);
        return buf;
    }
};

TEST_F(XcoverDayHelp, AShortCellListsTheHelpersWithTheirRotations) {
    ASSERT_GT(cursor_row, 0);
    ASSERT_EQ(cursor_cell_kind(), CK_PERSON);
    need(5);
    open_xcover_box();
    ASSERT_NE(xcover_hwnd, nullptr);
    EXPECT_EQ(xc_box_mode, 2);
    EXPECT_EQ(caption(), "Cross cover day help");
    for (int id : {XCB_MODE, XCB_ALL}) EXPECT_FALSE(widget_of(xcover_hwnd, id)->isEnabled()) << id;
    EXPECT_TRUE(widget_of(xcover_hwnd, XCB_LIST)->isEnabled());
    EXPECT_EQ(list_texts(list()), "Bo Chen  (ER)"); // Ann gives no cross cover
    EXPECT_EQ(xcov_selection, 0);
    EXPECT_EQ(cursor_col, col); // the tally leaves the cursor where it was
    // A click on a helper changes nothing.
    click_list_row(list(), 0);
    pump();
    EXPECT_EQ(b.bo->xc_days->v[index], b.icu->id);
    EXPECT_EQ(undo_top, 0);
}

TEST_F(XcoverDayHelp, AFullyStaffedOrNonStaffCellShowsNothing) {
    struct {
        const char *what;
        int need, col_shift;
    } cases[] = {
        {"staffed", 1, 0},
        {"no requirement", 0, 0},
        {"row heading", 5, -col},
    };
    for (auto &c : cases) {
        need(c.need);
        cursor_col = col + c.col_shift;
        if (!xcover_hwnd) open_xcover_box();
        ASSERT_NE(xcover_hwnd, nullptr);
        refresh_xcover_box();
        EXPECT_EQ(xc_box_mode, 0) << c.what;
        EXPECT_EQ(caption(), "Cross cover") << c.what;
        EXPECT_EQ(list()->count(), 0) << c.what;
        for (int id : {XCB_MODE, XCB_CLEAR, XCB_ALL, XCB_LIST})
            EXPECT_FALSE(widget_of(xcover_hwnd, id)->isEnabled()) << c.what << " " << id;
    }
}

} // namespace
