// The split shift box driven as the user would on the cursor cell of a
// call page: a partner chosen from the combo splits the day at the middle
// of the shift, the slider and spinner move the takeover, a third part is
// chosen in the 3-way mode, swaps and removal.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <string>

#include "fixture.h"
#include "model/change_hooks.h"
#include "model/rows.h"
#include "rules/split_box.h"
#include "rules/split_shift.h"
#include "shell/toolbox_mgr.h"

namespace {

struct SplitBox : DialogTest {
    fx::call_set c;
    service_rec *line;
    int col = 5, day = 0;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        line = c.med_night;
        line->shift_start = 80; // 20:00-08:00
        line->shift_end = 32;
        line->call_type = 1;
        fx::show(c.calls);
        cursor_col = col;
        cur_row = line;
        day = column_day_index(col);
        fx::set_day(line, day, c.ann->id);
        split_edit_third = 0;
        split_anyone = 1;
    }
    void TearDown() override {
        close_split_box();
        DialogTest::TearDown();
    }
    QComboBox *combo() { return qobject_cast<QComboBox *>(widget_of(split_hwnd, SPL_PEOPLE)); }
    void choose(const char *name) { // as the user picks an entry
        QComboBox *cb = combo();
        int k = cb->findText(name);
        ASSERT_GE(k, 0) << name;
        cb->setCurrentIndex(k);
        cb->activated(k);
        pump();
    }
    std::string text(int id) {
        char buf[120];
        if (id == 0)
            get_window_text(split_hwnd, buf, sizeof buf);
        else
            get_dlg_item_text(split_hwnd, id, buf, sizeof buf);
        return buf;
    }
    void press(int id) {
        QTest::mouseClick(widget_of(split_hwnd, id), Qt::LeftButton);
        pump();
    }
};

TEST_F(SplitBox, APartnerTheTakeoverAThirdPartAndRemoval) {
    toggle_tool_box(tool_box_index("SPLITSH"));
    ASSERT_NE(split_hwnd, nullptr);
    EXPECT_EQ(text(0), "Split 8:00 pm-8:00 am shift");
    EXPECT_EQ(combo()->currentText().toStdString(), "-- No split --");
    EXPECT_EQ(combo()->findText("Ann Lee"), -1); // the cell's own person
    EXPECT_FALSE(is_enabled(get_item(split_hwnd, SPL_REMOVE)));
    choose("Bo Chen");
    EXPECT_EQ(line->spid[day], c.bo->id);
    EXPECT_EQ(split_time_of(line, day), 8); // the middle: 02:00
    EXPECT_EQ(text(SPL_TIME), "2:00 am");
    EXPECT_TRUE(is_enabled(get_item(split_hwnd, SPL_REMOVE)));
    // The spinner: a quarter hour a step; the slider: anywhere in the span.
    auto *sb = qobject_cast<QScrollBar *>(widget_of(split_hwnd, SPL_SPIN));
    sb->triggerAction(QAbstractSlider::SliderSingleStepSub);
    pump();
    EXPECT_EQ(split_time_of(line, day), 9);
    auto *sl = qobject_cast<QSlider *>(widget_of(split_hwnd, SPL_SLIDER));
    EXPECT_EQ(sl->minimum(), 80);
    EXPECT_EQ(sl->maximum(), 128);
    sl->triggerAction(QAbstractSlider::SliderToMinimum);
    pump();
    sl->setSliderDown(true);
    sl->setSliderPosition(100);
    sl->setSliderDown(false);
    pump();
    EXPECT_EQ(split_time_of(line, day), 4); // 01:00
    // The third part from the middle of the partner's range.
    press(SPL_THREE_WAY);
    EXPECT_EQ(combo()->currentText().toStdString(), "-- No 3-way split --");
    EXPECT_EQ(combo()->findText("Bo Chen"), -1);
    choose("Cy Diaz");
    EXPECT_EQ(split_third_id(line, day), c.cy->id);
    EXPECT_EQ(line->twtm[day], 18); // between 01:00 and 08:00
    EXPECT_EQ(text(0), "Split 8:00 pm-8:00 am shift at 1:00 am and 4:30 am");
    press(SPL_SWAP); // partner and third change places
    EXPECT_EQ(line->spid[day], c.cy->id);
    EXPECT_EQ(line->twsi[day], c.bo->id);
    press(SPL_REMOVE); // the third part goes, the split of two stays
    EXPECT_EQ(split_third_id(line, day), 0);
    EXPECT_EQ(split_time_of(line, day), 4);
    EXPECT_EQ(split_edit_third, 0);
    press(SPL_SWAP); // first person and partner
    EXPECT_EQ(line->days->v[day], c.cy->id);
    EXPECT_EQ(line->spid[day], c.ann->id);
    press(SPL_REMOVE);
    EXPECT_EQ(split_time_of(line, day), -1);
    EXPECT_FALSE(is_enabled(get_item(split_hwnd, SPL_SWAP)));
}

// A step of the spinner moves the takeover, and the cell, whose marker and
// hover text show the takeover, is painted again, as after a slider drag.
TEST_F(SplitBox, ASpinnerStepRepaintsTheCell) {
    open_split_box();
    choose("Bo Chen");
    ASSERT_EQ(split_time_of(line, day), 8);
    static int redrawn;
    redrawn = 0;
    void (*kept)(int, int, int, int) = change_hooks.redraw_cells;
    change_hooks.redraw_cells = [](int c1, int r1, int c2, int r2) {
        if (c1 == cursor_col && c2 == cursor_col && r1 == cursor_row && r2 == cursor_row) redrawn++;
    };
    auto *sb = qobject_cast<QScrollBar *>(widget_of(split_hwnd, SPL_SPIN));
    sb->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    pump();
    change_hooks.redraw_cells = kept;
    EXPECT_EQ(split_time_of(line, day), 7);
    EXPECT_EQ(redrawn, 1);
}

TEST_F(SplitBox, NoPersonOnTheCellLeavesTheBoxIdle) {
    fx::set_day(line, day, 0);
    open_split_box();
    EXPECT_EQ(text(0), "Split shift");
    EXPECT_EQ(combo()->count(), 1);
    EXPECT_FALSE(is_enabled(get_item(split_hwnd, SPL_PEOPLE)));
}

// On a condensed row the box splits the day only while one of the
// service's lines holds someone; with a second person it stays idle.
TEST_F(SplitBox, ACondensedRowSplitsOnlyWithOnePersonInIt) {
    c.med->cond = 1;
    number_condensed_lines(c.med);
    cur_row = c.med_call;
    fx::set_day(c.med_call, day, c.bo->id);
    fx::set_day(c.med_night, day, c.ann->id);
    open_split_box();
    EXPECT_EQ(text(0), "Split shift");
    EXPECT_FALSE(is_enabled(get_item(split_hwnd, SPL_PEOPLE)));
    fx::set_day(c.med_night, day, 0);
    close_split_box();
    open_split_box();
    EXPECT_GE(combo()->findText("Cy Diaz"), 0);
    EXPECT_TRUE(is_enabled(get_item(split_hwnd, SPL_PEOPLE)));
}

TEST_F(SplitBox, OnlyAvailableStaffUnlessAnyoneMaySplit) {
    split_anyone = 0;
    fx::set_day(c.bo, day, 2); // Bo asked for the day off
    open_split_box();
    EXPECT_EQ(combo()->findText("Bo Chen"), -1);
    EXPECT_GE(combo()->findText("Cy Diaz"), 0);
    button_click(get_item(split_hwnd, SPL_ANYONE));
    pump();
    EXPECT_EQ(split_anyone, 1);
    EXPECT_GE(combo()->findText("Bo Chen"), 0);
}

TEST_F(SplitBox, ATakeoverTypedIntoItsField) {
    open_split_box();
    choose("Bo Chen");
    ASSERT_EQ(split_time_of(line, day), 8);
    // Read when the field loses the focus.
    auto type = [&](const char *t) {
        set_dlg_item_text(split_hwnd, SPL_TIME, t);
        send_message(split_hwnd, MSG_COMMAND, (uintptr_t)SPL_TIME | (uintptr_t)EDIT_KILLFOCUS << 16, 0);
        pump();
    };
    struct {
        const char *typed;
        int stored;
        const char *shown;
    } cases[] = {
        {"3:30 am", 14, "3:30 am"},
        {"11pm", 92, "11:00 pm"},
        {"9 am", 32, "8:00 am"},       // after the shift: its end
        {"6 pm", 80, "8:00 pm"},       // before the shift: its start
        {"soon", 80, "8:00 pm"},       // no time: the stored one shows again
        {"", 80, "8:00 pm"},
    };
    for (auto &k : cases) {
        type(k.typed);
        EXPECT_EQ(split_time_of(line, day), k.stored) << k.typed;
        EXPECT_EQ(text(SPL_TIME), k.shown) << k.typed;
    }
}

} // namespace
