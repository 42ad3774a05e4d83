// The statistics strip above the all-staff view of a block schedule: where
// it shows, what it offers, its width by content, and its choices driven
// as the user would.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QTest>

#include <string>

#include "combo_widget.h"
#include "fixture.h"
#include "model/pages.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "panels/tally_strip.h"
#include "rules/duty_hours.h"
#include "views/toolbar.h"

namespace {

struct TallyStrip : DialogTest {
    fx::block_set b;
    page_rec *calls = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        calls = fx::page(PAGE_CALL, "Call");
        last_call_page_type = PAGE_CALL;
        stats_period = 2, stats_period_part = 0, duty_week_start_day = 0;
        fx::show(b.page1);
        ASSERT_EQ(set_view_mode(VIEW_ALL_STAFF), 1);
    }
    void TearDown() override {
        close_tally_toolbar();
        refresh_hold = 0;
        class_view = 0;
        last_call_page_type = PAGE_CALL;
        stats_period = 2, duty_week_start_day = 0;
        DialogTest::TearDown();
    }
    QComboBox *combo(int id) { return qobject_cast<QComboBox *>(widget_of(tally_strip_hwnd, id)); }
    std::string entries(int id) { return combo_texts(combo(id)); }
    void choose(int id, const char *text) { // as the user picks an entry
        ASSERT_TRUE(pick_combo_entry(combo(id), text)) << text;
        pump();
    }
    int width() {
        rect_rec r;
        get_window_rect(tally_strip_hwnd, &r);
        return r.right - r.left;
    }
};

TEST_F(TallyStrip, ShowsOnlyInTheStatisticsOfABlockSchedule) {
    open_tally_toolbar();
    ASSERT_NE(tally_strip_hwnd, nullptr);
    EXPECT_EQ(get_parent(tally_strip_hwnd), main_hwnd);
    rect_rec r;
    get_window_rect(tally_strip_hwnd, &r);
    point_rec at = {r.left, r.top};
    screen_to_client(main_hwnd, &at);
    EXPECT_EQ(at.x, 8); // below the toolbar (of no height before it is drawn)
    EXPECT_EQ(at.y, toolbar_h + 10);
    // Held refreshes, another view and a call schedule close it.
    refresh_hold = 1;
    open_tally_toolbar();
    EXPECT_EQ(tally_strip_hwnd, nullptr);
    refresh_hold = 0;
    open_tally_toolbar();
    ASSERT_NE(tally_strip_hwnd, nullptr);
    set_view_mode(VIEW_TABLE);
    open_tally_toolbar();
    EXPECT_EQ(tally_strip_hwnd, nullptr);
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    open_tally_toolbar();
    EXPECT_EQ(tally_strip_hwnd, nullptr);
}

TEST_F(TallyStrip, OffersThePagesThereAreAndItsPeriodAndWeekStart) {
    open_tally_toolbar();
    ASSERT_NE(tally_strip_hwnd, nullptr);
    EXPECT_EQ(entries(TADD_CONTENT), "Call,Duty hours"); // no clinic or shift page
    EXPECT_EQ(combo(TADD_CONTENT)->currentText().toStdString(), "Call");
    EXPECT_EQ(entries(TADD_PERIOD), "1 Quarter,1/2 year,Full year");
    EXPECT_EQ(combo(TADD_PERIOD)->currentText().toStdString(), "Full year");
    EXPECT_EQ(combo(TADD_WEEK)->count(), 7);
    EXPECT_EQ(combo(TADD_WEEK)->itemText(3).toStdString(), "Begin weeks on Wed");
    close_tally_toolbar();
    fx::page(PAGE_SHIFT, "Shifts");
    open_tally_toolbar();
    EXPECT_EQ(entries(TADD_CONTENT), "Call,Shifts,Duty hours");
}

TEST_F(TallyStrip, TheDutyHourReportWidensTheStripAndTakesItsChoices) {
    open_tally_toolbar();
    pump();
    int narrow = width();
    choose(TADD_CONTENT, "Duty hours");
    EXPECT_EQ(last_call_page_type, STATS_DUTY_HOURS);
    EXPECT_TRUE(class_view); // still the statistics view
    EXPECT_EQ(cpg, b.page1);
    ASSERT_NE(tally_strip_hwnd, nullptr);
    EXPECT_GT(width(), narrow + 50); // room for the week start now
    choose(TADD_PERIOD, "1 Quarter");
    EXPECT_EQ(stats_period, 0);
    choose(TADD_WEEK, "Begin weeks on Mon");
    EXPECT_EQ(duty_week_start_day, 1);
    EXPECT_EQ(weekday_plain(duty_week_first), 1); // the report's weeks follow at once
    choose(TADD_CONTENT, "Call");
    EXPECT_EQ(last_call_page_type, PAGE_CALL);
    EXPECT_TRUE(class_view);
    EXPECT_LT(width(), narrow + 10);
}

// The duty-hour report is offered in every block schedule: where no
// rotation takes call it is reached through the shift page, without the
// message that there is no call rotation.
TEST_F(TallyStrip, TheDutyHourReportWithoutACallRotation) {
    for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->call_type = 0;
    b.clinic->call_type = -1; // a shift service
    fx::page(PAGE_SHIFT, "Shifts");
    open_tally_toolbar();
    pump();
    msgbox_clear();
    choose(TADD_CONTENT, "Duty hours");
    EXPECT_EQ(msgbox_shown_count(), 0) << msgbox_shown_text(0);
    EXPECT_EQ(last_call_page_type, STATS_DUTY_HOURS);
    EXPECT_TRUE(class_view);
    EXPECT_EQ(cpg, b.page1);
}

} // namespace
