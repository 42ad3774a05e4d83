// The duty-hour box in its three forms, driven as the user would: a
// rotation's typical week per staff type, a call line's duty, and the
// report's rule; the box changes form with the page.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>

#include <string>

#include "combo_widget.h"
#include "fixture.h"
#include "rules/duty_box.h"
#include "rules/duty_hours.h"
#include "rules/side_box.h"
#include "schedfile/header.h"
#include "shell/toolbox_mgr.h"

namespace {

// Clicks a radio button on its mark, where a user clicks: a radio wider
// than its label takes no click in its empty part.
void click_radio(QWidget *radio) {
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
}

struct DutyBox : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        for (int i = 0; i < 4; i++) sch_hdr.duty_hours_block[i] = duty_block_defaults[i];
        fx::show(b.page1);
        class_view = 0;
        duty_box_key = DUTY_KEY_ALL;
        duty_report_rule = 1;
        side_box_bound = b.icu;
    }
    void TearDown() override {
        close_duty_hour_box();
        side_box_bound = nullptr;
        class_view = 0;
        DialogTest::TearDown();
    }
    QComboBox *combo(int id) { return qobject_cast<QComboBox *>(widget_of(duty_box_hwnd, id)); }
    void choose(int id, const char *text) { // as the user picks an entry
        ASSERT_TRUE(pick_combo_entry(combo(id), text)) << text;
        pump();
    }
    std::string text(int id) {
        char buf[120];
        if (id == 0)
            get_window_text(duty_box_hwnd, buf, sizeof buf);
        else
            get_dlg_item_text(duty_box_hwnd, id, buf, sizeof buf);
        return buf;
    }
    std::string group(const service_rec *r, int g) {
        std::string out;
        for (int i = 0; i < 5; i++) out += (i ? " " : "") + std::to_string(r->whrs[g * 5 + i]);
        return out;
    }
};

TEST_F(DutyBox, ARotationsWeekForAllTypesAndForOne) {
    toggle_tool_box(tool_box_index("WHR_TLY")); // the command, whatever the form
    ASSERT_NE(duty_box_hwnd, nullptr);
    EXPECT_EQ(text(0), "In a typical week on ICU ...");
    EXPECT_EQ(text(WHR_DAYS), "5");
    EXPECT_EQ(text(WHR_HOURS), "8 hours");
    EXPECT_FALSE(is_enabled(get_item(duty_box_hwnd, WHR_RESET)));
    choose(WHR_DAYS, "4");
    EXPECT_EQ(group(b.icu, 0), "-1 4 80 0 40");
    choose(WHR_TYPE, "PGY1");
    EXPECT_EQ(text(WHR_DAYS), "4"); // the type starts from the rotation's week
    choose(WHR_HOURS, "10 hours");
    EXPECT_EQ(group(b.icu, 1), std::to_string(b.pgy1->id) + " 4 100 0 40");
    int16_t v[DUTY_VALUES];
    duty_hours_of(b.icu, b.pgy2->id, v); // another type keeps the rotation's week
    EXPECT_EQ(v[1], 80);
    EXPECT_TRUE(is_enabled(get_item(duty_box_hwnd, WHR_RESET)));
    QTest::mouseClick(widget_of(duty_box_hwnd, WHR_RESET), Qt::LeftButton);
    pump();
    EXPECT_EQ(b.icu->whrs[0], 0);
    // Hours with tenths are shown as text.
    b.icu->whrs[0] = -1;
    b.icu->whrs[1] = 5;
    b.icu->whrs[2] = 75;
    refresh_duty_hour_box();
    choose(WHR_TYPE, "-- All staff types --");
    EXPECT_EQ(text(WHR_HOURS), "7.5 hour");
}

// A staff type chosen in an earlier schedule (or since removed) names no
// type here: the box is back on all staff types and edits the rotation's
// own week, not a group for a type that is not there.
TEST_F(DutyBox, ATypeThatIsGoneIsAllStaffTypes) {
    duty_box_key = 999;
    open_duty_hour_box();
    EXPECT_EQ(combo(WHR_TYPE)->currentText().toStdString(), "-- All staff types --");
    choose(WHR_DAYS, "4");
    EXPECT_EQ(group(b.icu, 0), "-1 4 80 0 40");
    EXPECT_EQ(b.icu->whrs[5], 0);
}

TEST_F(DutyBox, EveryFormTipsItsHelpButton) {
    auto help_tips = [] {
        int n = 0;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
            if (((hotspot_rec *)o)->owner == duty_box_hwnd &&
                std::string(((hotspot_rec *)o)->text) == "Duty-hour help")
                n++;
        return n;
    };
    open_duty_hour_box();
    EXPECT_EQ(help_tips(), 1);
    class_view = 1; // the report's form
    refresh_duty_hour_box();
    ASSERT_NE(duty_box_hwnd, nullptr);
    EXPECT_EQ(text(0), "Duty-hour Report");
    EXPECT_EQ(help_tips(), 1);
}

TEST_F(DutyBox, WithoutARotationTheDocumentDefaults) {
    side_box_bound = nullptr;
    open_duty_hour_box();
    EXPECT_EQ(text(0), "In a typical week on Any service ...");
    choose(WHR_WKEND, "1");
    EXPECT_EQ(sch_hdr.duty_hours_block[2], 1);
    EXPECT_TRUE(is_enabled(get_item(duty_box_hwnd, WHR_RESET)));
    QTest::mouseClick(widget_of(duty_box_hwnd, WHR_RESET), Qt::LeftButton);
    pump();
    EXPECT_EQ(sch_hdr.duty_hours_block[2], 0);
}

TEST_F(DutyBox, ACallLinesDutyAndTheReportFormFollowThePage) {
    service_rec *call = fx::service("Night call");
    call->call_type = 1;
    service_rec *night = fx::line("Night", call);
    page_rec *calls = fx::page(PAGE_CALL, "Calls");
    open_duty_hour_box();
    fx::show(calls);
    side_box_bound = night;
    refresh_duty_hour_box(); // reopens as WHR_CALL
    ASSERT_NE(duty_box_hwnd, nullptr);
    EXPECT_EQ(text(0), "When on call for Night, you ...");
    EXPECT_TRUE(is_dlg_button_checked(duty_box_hwnd, WHR_WORK));
    EXPECT_EQ(text(WHR_WKEND_H), "24 hours");
    QTest::mouseClick(widget_of(duty_box_hwnd, WHR_DAY_OFF), Qt::LeftButton);
    pump();
    EXPECT_EQ(group(call, 0), "-1 -2 120 0 240");
    int was = night->inhc ? 1 : 0;
    EXPECT_EQ(is_dlg_button_checked(duty_box_hwnd, WHR_IN_HOUSE), was);
    button_click(get_item(duty_box_hwnd, WHR_IN_HOUSE));
    pump();
    EXPECT_EQ(night->inhc, !was);
    // The all-staff view: the report's rule.
    fx::show(b.page1);
    class_view = 1;
    refresh_duty_hour_box();
    ASSERT_NE(duty_box_hwnd, nullptr);
    EXPECT_EQ(text(0), "Duty-hour Report");
    EXPECT_TRUE(is_dlg_button_checked(duty_box_hwnd, WHR_RULE_FIRST + 1));
    EXPECT_EQ(text(WHR_MIN_LABEL), "Display only weeks under");
    click_radio(widget_of(duty_box_hwnd, WHR_RULE_FIRST + 2));
    pump();
    EXPECT_EQ(duty_report_rule, 2);
    EXPECT_EQ(text(WHR_MIN_LABEL), "Display only weeks over");
    choose(WHR_MIN, "4 days on call");
    EXPECT_EQ(duty_report_min[2], 4);
    click_radio(widget_of(duty_box_hwnd, WHR_RULE_FIRST + 3));
    pump();
    EXPECT_FALSE(is_enabled(get_item(duty_box_hwnd, WHR_MIN)));
}

// Typed times, read when the field loses the focus; the spinner steps a
// quarter hour.
struct DutyTimes : DutyBox {
    void type_time(int id, const char *t) {
        set_dlg_item_text(duty_box_hwnd, id, t);
        send_message(duty_box_hwnd, MSG_COMMAND, (uintptr_t)id | (uintptr_t)EDIT_KILLFOCUS << 16, 0);
    }
    void spin_time(int bar, int up) {
        auto *sb = qobject_cast<QScrollBar *>(widget_of(duty_box_hwnd, bar));
        ASSERT_NE(sb, nullptr);
        sb->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
    }
};

TEST_F(DutyTimes, DutiesBeginAtTheServicesStartTime) {
    b.icu->shift_start = 32; // 8:00 am
    b.icu->shift_end = 68;
    open_duty_hour_box();
    EXPECT_EQ(text(WHR_BEGIN), "8:00 am");
    struct {
        const char *typed;
        int start;
        const char *shown;
    } cases[] = {
        {"7:30 am", 30, "7:30 am"},
        {"later", 30, "7:30 am"}, // no time: the stored one shows again
        {"", 30, "7:30 am"},
        {"6:45 am", 27, "6:45 am"},
    };
    for (auto &k : cases) {
        type_time(WHR_BEGIN, k.typed);
        pump();
        EXPECT_EQ(b.icu->shift_start, k.start) << k.typed;
        EXPECT_EQ(text(WHR_BEGIN), k.shown) << k.typed;
    }
    spin_time(WHR_BEGIN_SPIN, 1);
    pump();
    EXPECT_EQ(b.icu->shift_start, 28);
    EXPECT_EQ(text(WHR_BEGIN), "7:00 am");
    spin_time(WHR_BEGIN_SPIN, 0);
    pump();
    EXPECT_EQ(b.icu->shift_start, 27);
    // Without a rotation there is no time to edit.
    side_box_bound = nullptr;
    cur_row = nullptr;
    refresh_duty_hour_box();
    if (text(0) == "In a typical week on Any service ...") {
        EXPECT_FALSE(is_enabled(get_item(duty_box_hwnd, WHR_BEGIN)));
        EXPECT_EQ(text(WHR_BEGIN), "");
    }
}

TEST_F(DutyTimes, ACallBeginsAndGoesHomeAtTheLinesTimes) {
    service_rec *call = fx::service("Night call");
    call->call_type = 1;
    service_rec *night = fx::line("Night", call);
    night->shift_start = 68; // 5:00 pm to 8:00 am
    night->shift_end = 32;
    page_rec *calls = fx::page(PAGE_CALL, "Calls");
    fx::show(calls);
    side_box_bound = night;
    open_duty_hour_box();
    ASSERT_NE(duty_box_hwnd, nullptr);
    EXPECT_EQ(text(WHR_BEGIN), "5:00 pm");
    EXPECT_EQ(text(WHR_HOME), "8:00 am");
    type_time(WHR_BEGIN, "6 pm");
    pump();
    EXPECT_EQ(night->shift_start, 72);
    type_time(WHR_HOME, "11am");
    pump();
    EXPECT_EQ(night->shift_end % 96, 44);
    EXPECT_EQ(night->shift_start, 72); // the start stays
    spin_time(WHR_HOME_SPIN, 1);
    pump();
    EXPECT_EQ(night->shift_end % 96, 45);
    EXPECT_EQ(text(WHR_HOME), "11:15 am");
}

} // namespace
