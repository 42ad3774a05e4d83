// The special-day highlight box driven through its combos and Apply: a run
// of days or weeks from the cursor day, every Nth day up to the page's last
// day, "No color" clearing, the caption per colour and what the headings
// show for it; and the prior-year rotations box reading last year's file.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "../schedfile/reader_helpers.h"
#include "combo_widget.h"
#include "fixture.h"
#include "model/calendar.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/prior_rotations.h"
#include "panels/special_days.h"
#include "schedfile/save.h"
#include "shell/rsinn.h"
#include "tests/support/year_files.h"
#include "views/request_marks.h"

namespace {

struct SpecialDays : DialogTest {
    fx::call_set c;
    int wednesday = 0; // the first Wednesday's column
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call(2025);
        goto_page(c.calls, 0);
        for (int col = 1; col <= 14 && !wednesday; col++)
            if (!strcmp(weekday_name(c2jd(col)), "Wed")) wednesday = col;
        ASSERT_GT(wednesday, 0);
        cursor_col = wednesday;
        cursor_row = 1;
        spdy_state = spdy_state_rec{0, 0, 0, 0, 0, {0, 0, 0}, 0, -1};
        ASSERT_EQ(open_spdy_dialog(), 1);
        pump();
    }
    void TearDown() override {
        close_spdy_dialog();
        clear_schedule();
        DialogTest::TearDown();
    }
    static QComboBox *combo(int id) { return qobject_cast<QComboBox *>(widget_of(spdy_hwnd, id)); }
    void choose(int id, const char *text) {
        ASSERT_TRUE(pick_combo_entry(combo(id), text))
            << id << " " << text << " in " << combo_texts(combo(id));
        pump();
    }
    void apply() {
        QTest::mouseClick(widget_of(spdy_hwnd, SPDY_APPLY), Qt::LeftButton);
        pump();
    }
    int at(int offset) const {
        int i = day_index(c2jd(wednesday)) + offset;
        return cpg->special_days ? cpg->special_days->v[i] : 0;
    }
};

TEST_F(SpecialDays, OneWeekFromAWednesdayColoursWednesdayToTuesday) {
    choose(SPDY_COLOR, "Red");
    choose(SPDY_MODE, "for");
    choose(SPDY_COUNT, "1");
    choose(SPDY_UNIT, "Week");
    apply();
    EXPECT_EQ(at(-1), 0);
    for (int d = 0; d < 7; d++) EXPECT_EQ(at(d), 1) << d;
    EXPECT_EQ(at(7), 0);
    EXPECT_FALSE(strcmp(weekday_name(c2jd(wednesday) + 6), "Tue"));
    // "No color" over the same span clears it.
    choose(SPDY_COLOR, "No color");
    apply();
    for (int d = 0; d < 7; d++) EXPECT_EQ(at(d), 0) << d;
}

TEST_F(SpecialDays, EverySecondDayUntilThePagesLastDayLeavesItOut) {
    choose(SPDY_COLOR, "Green");
    choose(SPDY_MODE, "every");
    choose(SPDY_COUNT, "2nd");
    choose(SPDY_UNIT, "Day");
    combo(SPDY_UNTIL)->setCurrentIndex(0);
    combo(SPDY_UNTIL)->activated(0);
    pump();
    apply();
    int first = day_index(c2jd(wednesday));
    int last = day_index(cpg->jd + cpg->ndays - 1);
    ASSERT_GT(last, first + 4);
    for (int i = first; i <= last; i++) {
        int want = i < last && (i - first) % 2 == 0 ? 2 : 0;
        EXPECT_EQ(cpg->special_days->v[i], want) << i - first;
    }
}

// The box shows the colour under the cursor and the run's length; the
// caption typed for a colour is what the heading's hover says.
TEST_F(SpecialDays, CursorDayAndCaption) {
    choose(SPDY_COLOR, "Blue");
    choose(SPDY_COUNT, "3");
    apply();
    close_spdy_dialog();
    open_spdy_dialog();
    pump();
    EXPECT_EQ(combo(SPDY_COLOR)->currentText().toStdString(), "Blue");
    EXPECT_EQ(combo(SPDY_COUNT)->currentText().toStdString(), "3");
    EXPECT_EQ(combo(SPDY_UNIT)->currentText().toStdString(), "Days");
    char tip[60];
    special_day_caption(3, tip, sizeof tip);
    EXPECT_STREQ(tip, "Special day - Blue");
    auto *edit = qobject_cast<QLineEdit *>(widget_of(spdy_hwnd, SPDY_CAPTION));
    ASSERT_TRUE(edit && edit->isEnabled());
    edit->setText("Grand rounds and more");
    pump();
    EXPECT_STREQ(sch_hdr.spdc[2], "Grand rounds a") << "14 characters";
    special_day_caption(3, tip, sizeof tip);
    EXPECT_STREQ(tip, "Grand rounds a");
    EXPECT_EQ(special_day_at(day_index(c2jd(wednesday)) + 2), 3);
    EXPECT_EQ(special_day_at(day_index(c2jd(wednesday)) + 3), 0);
}

// ---------------------------------------------------------------------------

struct PriorRotations : DialogTest {
    std::string dir, y24;
    void SetUp() override {
        DialogTest::SetUp();
        dir = fx::begin_year_files("pyro");
        y24 = dir + "res24.sch";
    }
    void TearDown() override {
        close_prior_rotations();
        pyro_two_years = 0;
        fx::end_year_files(dir);
        recent_fns[1][0] = 0;
        clear_schedule();
        DialogTest::TearDown();
    }
    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        auto *l = qobject_cast<QListWidget *>(widget_of(pyro_hwnd, PYRO_LIST));
        for (int i = 0; l && i < l->count(); i++) out.push_back(l->item(i)->text().toStdString());
        return out;
    }
};

// Last year's file is read beside this year's: Ann's days per rotation from
// day index 30 on, Bo without days, a newcomer not found there.
TEST_F(PriorRotations, LastYearsDaysPerRotation) {
    fx::block_set b = fx::small_block(2024);
    for (int i = 30; i < 60; i++) fx::set_day(b.ann, i, b.wards->id);
    for (int i = 60; i < 70; i++) fx::set_day(b.ann, i, b.icu->id);
    fx::set_day(b.ann, 10, b.clinic->id); // before day index 30: not counted
    ASSERT_EQ(save_schedule(0, y24.c_str()), 1);
    year_setup(2025);
    for (int i = 1; i <= DAY_LAST_INDEX; i++) fx::set_day(b.ann, i, 0);
    staff_rec *eve = fx::person("Eve Ford", b.pgy1->id);
    snprintf(recent_fns[1], sizeof recent_fns[1], "%s", y24.c_str());
    goto_page(b.page1, 0);
    cur_row = b.ann;
    ASSERT_EQ(show_prior_rotations(), 1);
    pump();
    EXPECT_FALSE(other_loaded) << "last year is let go again";
    EXPECT_EQ(pyro_loaded[0], 1);
    EXPECT_EQ(b.ann->prior_status[0], 1);
    EXPECT_EQ(lines(), (std::vector<std::string>{"ICU\t10", "Wards\t30"}));
    char caption[80];
    get_window_text(pyro_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Prior year rotations for Ann Lee");
    cur_row = b.bo;
    refresh_prior_rotations();
    EXPECT_EQ(lines(), (std::vector<std::string>{"No '24 assignmnents"}));
    cur_row = eve;
    refresh_prior_rotations();
    EXPECT_EQ(eve->prior_status[0], 255);
    EXPECT_EQ(lines(), (std::vector<std::string>{"No match"}));
    EXPECT_FALSE(is_enabled(get_item(pyro_hwnd, PYRO_LIST)));
    // The counts go with the file.
    EXPECT_EQ(sch_hdr.pyrt, today_jd);
    pack_ids_as_read();
    std::string file = save_to_string();
    clear_schedule();
    load_from_string(file);
    staff_rec *back = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Ann Lee"));
    ASSERT_TRUE(back && back->prior_rot_text[0]);
    EXPECT_STREQ(back->prior_rot_text[0], "ICU\t10\nWards\t30\n");
}

// A line of the box shows its rotation in dark ink inside the line itself
// and its days at the right: both lie within the item's rectangle.
TEST_F(PriorRotations, ALinesTextIsDrawnInsideItsRow) {
    fx::block_set b = fx::small_block(2025);
    b.ann->prior_status[0] = 1;
    str_set("Wards\t30\n", &b.ann->prior_rot_text[0]);
    goto_page(b.page1, 0);
    cur_row = b.ann;
    ASSERT_EQ(show_prior_rotations(), 1);
    pump();
    ASSERT_EQ(lines(), (std::vector<std::string>{"Wards\t30"}));
    auto *l = qobject_cast<QListWidget *>(widget_of(pyro_hwnd, PYRO_LIST));
    ASSERT_NE(l, nullptr);
    QImage shot = l->viewport()->grab().toImage();
    QRect row = l->visualItemRect(l->item(0));
    ASSERT_GT(row.height(), 4);
    int left_ink = 0, right_ink = 0;
    for (int y = row.top(); y <= row.bottom(); y++)
        for (int x = row.left(); x <= row.right(); x++) {
            QColor c = shot.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > 600) continue; // the white of the row
            (x < row.center().x() ? left_ink : right_ink)++;
        }
    EXPECT_GT(left_ink, 20) << "the rotation's name is not in its row";
    EXPECT_GT(right_ink, 5) << "the days are not in their row";
}

} // namespace
