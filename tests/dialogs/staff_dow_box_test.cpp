// The weekday staffing box driven as the user would: it shows the side
// boxes' record's days, and its check boxes store them (in condensed
// services also in the lines that shared them).
#include "dialog_fixture.h"

#include <string>

#include "fixture.h"
#include "model/stats_staffing.h"
#include "model/undo.h"
#include "rules/side_box.h"
#include "rules/staff_dow_box.h"
#include "shell/toolbox_mgr.h"

namespace {

struct StaffDowBox : DialogTest {
    fx::call_set c;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        settings.skill_level = 0;
        class_view = 0;
        c.med_call->weekdays = 0x3e; // Monday to Friday
        c.med_call->sdoh = 0;
        side_box_bound = c.med_call;
    }
    void TearDown() override {
        close_staff_dow_box();
        side_box_bound = nullptr;
        class_view = 0;
        DialogTest::TearDown();
    }
    std::string caption() {
        char buf[200];
        get_window_text(staff_dow_hwnd, buf, sizeof buf);
        return buf;
    }
    void click(int id) {
        button_click(get_item(staff_dow_hwnd, id));
        pump();
    }
    int checked(int id) { return is_dlg_button_checked(staff_dow_hwnd, id); }
};

TEST_F(StaffDowBox, OpensFromItsCommandAndShowsTheRecordsDays) {
    toggle_tool_box(tool_box_index("STAFF_DOW")); // as the menu command does
    ASSERT_NE(staff_dow_hwnd, nullptr);
    EXPECT_EQ(settings.staff_dow_open, 1);
    EXPECT_EQ(caption(), "Staff Med call on...");
    int want[7] = {0, 1, 1, 1, 1, 1, 0};
    for (int b = 0; b < 7; b++) EXPECT_EQ(checked(DOW_FIRST + b), want[b]) << b;
    EXPECT_EQ(checked(DOW_HOLIDAYS), 0);
    toggle_tool_box(tool_box_index("STAFF_DOW"));
    EXPECT_EQ(staff_dow_hwnd, nullptr);
    EXPECT_EQ(settings.staff_dow_open, 0);
}

TEST_F(StaffDowBox, ClicksStoreTheDaysAndCondensedLinesFollow) {
    c.med->cond = 1;
    c.med_night->weekdays = 0x3e; // shares Med call's days
    c.med_night->sdoh = 0;
    c.surg_call->weekdays = 0x3e; // another service: stays
    open_staff_dow_box();
    click(DOW_FIRST);     // Su.
    click(DOW_FIRST + 3); // We. off
    EXPECT_EQ(c.med_call->weekdays, 0x37);
    EXPECT_EQ(c.med_night->weekdays, 0x37);
    EXPECT_EQ(c.surg_call->weekdays, 0x3e);
    click(DOW_HOLIDAYS);
    EXPECT_EQ(c.med_call->sdoh, 1);
    EXPECT_EQ(c.med_night->sdoh, 1);
    EXPECT_EQ(staffing_changed, 1);
    // A line whose days differ is left alone by the next change.
    c.med_night->weekdays = 0x7f;
    click(DOW_FIRST + 6);
    EXPECT_EQ(c.med_call->weekdays, 0x77);
    EXPECT_EQ(c.med_night->weekdays, 0x7f);
    // The line option is a program option, not the record's.
    click(DOW_LINE_ALWAYS);
    EXPECT_EQ(dow_line_always, 1);
    click(DOW_LINE_ALWAYS);
    EXPECT_EQ(dow_line_always, 0);
}

// The days are kept in the schedule file: a click counts as a change, so
// that closing the schedule asks to save it, though no undo step is made.
TEST_F(StaffDowBox, AClickCountsAChangeOfTheSchedule) {
    open_staff_dow_box();
    change_count = 0;
    click(DOW_FIRST); // Su.
    ASSERT_EQ(c.med_call->weekdays, 0x3f);
    EXPECT_GT(change_count, 0);
    change_count = 0;
    click(DOW_LINE_ALWAYS); // a program option, not the schedule's
    EXPECT_EQ(change_count, 0);
    click(DOW_LINE_ALWAYS);
}

TEST_F(StaffDowBox, NoRecordOrAShiftServiceDisablesTheDays) {
    side_box_bound = nullptr;
    open_staff_dow_box();
    EXPECT_EQ(caption(), "Staff <> on...");
    EXPECT_FALSE(is_enabled(get_item(staff_dow_hwnd, DOW_FIRST)));
    click(DOW_FIRST); // changes nothing
    side_box_bound = fx::service("Shifts");
    side_box_bound->call_type = -1; // a shift service stands for its lines
    refresh_staff_dow_box();
    EXPECT_EQ(caption(), "Staff Shifts on...");
    EXPECT_FALSE(is_enabled(get_item(staff_dow_hwnd, DOW_HOLIDAYS)));
}

TEST_F(StaffDowBox, TheAllStaffViewEditsTheTallyDays) {
    class_view = 1;
    service_rec *days = stats_staffing_rec(-1);
    ASSERT_NE(days, nullptr);
    days->weekdays = 127;
    open_staff_dow_box();
    EXPECT_EQ(caption(), "Days to include in tally ...");
    EXPECT_FALSE(is_visible(get_item(staff_dow_hwnd, DOW_LINE_ALWAYS)));
    click(DOW_FIRST + 6); // Saturdays out
    EXPECT_EQ(days->weekdays, 0x3f);
    EXPECT_EQ(c.med_call->weekdays, 0x3e);
}

} // namespace
