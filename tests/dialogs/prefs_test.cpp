// Preferences driven through its window: the page list per schedule kind,
// a page written back when it is left, Cancel on the page shown, the texts
// that follow the weekend choice, the enable rules, and "Apply changes".
#include "dialog_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>
#include <vector>

#include "fixture.h"
#include "panels/prefs.h"
#include "rules/rule_engine.h"

namespace {

int web_client_calls; // the follow-up that switches the web-client mode

struct Prefs : DialogTest {
    void (*saved_follow_up)(int, int, int) = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        saved_follow_up = prefs_web_client_changed;
        web_client_calls = 0;
        prefs_web_client_changed = [](int, int on, int) { web_client_calls += on ? 1 : 100; };
    }
    void TearDown() override {
        prefs_web_client_changed = saved_follow_up;
        settings_set_defaults(&settings);
        clear_schedule();
        DialogTest::TearDown();
    }
    static QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(prefs_hwnd, 901)); }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (int i = 0; i < list()->count(); i++) out.push_back(list()->item(i)->text().toStdString());
        return out;
    }
    static bool listed(const char *name) {
        for (auto &n : names())
            if (n == name) return true;
        return false;
    }
    // Chooses the page in the list with a click, as a user does.
    static void choose(const char *name) {
        QListWidget *l = list();
        for (int i = 0; i < l->count(); i++)
            if (l->item(i)->text().toStdString() == name) {
                l->scrollToItem(l->item(i));
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
                pump();
                return;
            }
        ADD_FAILURE() << "no page " << name;
    }
    static QAbstractButton *button(int id) {
        return qobject_cast<QAbstractButton *>(widget_of(prefs_page_hwnd, id));
    }
    static void click(int id) {
        QAbstractButton *b = button(id);
        ASSERT_TRUE(b) << id;
        // On the box and its text: a check box takes clicks there only.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
        pump();
    }
    static void press(int id) { // a button of the dialog itself; no pump, the loop must see it end
        QTest::mouseClick(widget_of(prefs_hwnd, id), Qt::LeftButton);
    }
    static std::string text(int id) {
        char t[200] = "";
        get_window_text(get_item(prefs_page_hwnd, id), t, sizeof t);
        return t;
    }
};

TEST_F(Prefs, PageListFollowsTheScheduleKind) {
    fx::call_schedule(2025);
    std::vector<std::string> call_names, block_names;
    while_up([&] {
        call_names = names();
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, -1);
    fx::block_schedule(2025);
    while_up([&] {
        block_names = names();
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, -1);
    auto has = [](const std::vector<std::string> &v, const char *n) {
        for (auto &s : v)
            if (s == n) return true;
        return false;
    };
    EXPECT_FALSE(has(call_names, "Block schedules"));
    EXPECT_FALSE(has(call_names, "Clinic scheduling"));
    EXPECT_TRUE(has(call_names, "Kavri Requests"));
    EXPECT_TRUE(has(call_names, "Call tallies"));
    EXPECT_FALSE(has(block_names, "Kavri Requests"));
    EXPECT_FALSE(has(block_names, "Kavri Trades"));
    EXPECT_FALSE(has(block_names, "Vac - PTO"));
    EXPECT_TRUE(has(block_names, "Block schedules"));
    EXPECT_EQ(call_names.size(), 18u);
    EXPECT_EQ(block_names.size(), 20u);
}

TEST_F(Prefs, LeavingAPageWritesItAndCancelKeepsIt) {
    fx::call_schedule(2025);
    settings.web_client_mode = 0;
    settings.prefs_start_page = 8;
    while_up([&] {
        click(932); // "Run as a web client"
        choose("Calendar format");
        EXPECT_EQ(settings.web_client_mode, 1) << "written as the page was left";
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 8);
    EXPECT_EQ(settings.web_client_mode, 1) << "Cancel on page 5 does not undo page 8";
    EXPECT_EQ(web_client_calls, 1) << "the mode's follow-up runs once the dialog is closed";
    EXPECT_EQ(settings.prefs_start_page, 5);
}

TEST_F(Prefs, CancelPutsBackThePageOnScreen) {
    fx::call_schedule(2025);
    settings.cal_labels_in_cells = 0;
    while_up([&] {
        click(930);
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 5);
    EXPECT_EQ(settings.cal_labels_in_cells, 0);
    while_up([&] {
        click(930);
        press(ID_OK);
    });
    run_preferences(0, main_hwnd, 5);
    EXPECT_EQ(settings.cal_labels_in_cells, 1);
}

TEST_F(Prefs, WeekendChoiceRenamesTheTwoChecks) {
    fx::call_schedule(2025);
    settings.weekend_fri_sat = 1; // enabled whatever the zone
    std::string before930, after930, after931;
    while_up([&] {
        click(937); // off
        before930 = text(930);
        click(937); // on again
        after930 = text(930);
        after931 = text(931);
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 9);
    EXPECT_EQ(before930, "Put Friday shifts in wkend total if they end after:");
    EXPECT_EQ(after930, "Put Thurs. shifts in wkend total if they end after:");
    EXPECT_EQ(after931, "Put Sat. shifts in wkday total if they start on or after:");
}

TEST_F(Prefs, TargetDaysOutOfRangeShowZero) {
    fx::call_schedule(2025);
    settings.target_days = 400;
    std::string shown;
    while_up([&] {
        shown = text(910);
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 17);
    EXPECT_EQ(shown, "0");
}

TEST_F(Prefs, CancelClinicsRuleGreysTheChecks) {
    fx::block_schedule(2025);
    ASSERT_TRUE(new_obj(OBJ_RULE, "Cancel"));
    found_obj->kind_field = RT_CANCEL_CLINICS;
    std::vector<int> enabled;
    while_up([&] {
        for (int id : {930, 931, 939, 938}) enabled.push_back(button(id) && button(id)->isEnabled());
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 4);
    ASSERT_EQ(enabled.size(), 4u);
    EXPECT_EQ(enabled[0], 0);
    EXPECT_EQ(enabled[1], 0);
    EXPECT_EQ(enabled[2], 0);
    EXPECT_EQ(enabled[3], 1) << "Track cancelled clinics stays";
}

TEST_F(Prefs, SystemPageNeverEnablesApplyAndOkStores) {
    fx::call_schedule(2025);
    settings.skill_level = 2;
    int apply_enabled = -1;
    while_up([&] {
        click(950); // Expert
        apply_enabled = widget_of(prefs_hwnd, 3)->isEnabled();
        press(ID_OK);
    });
    run_preferences(0, main_hwnd, 8);
    EXPECT_EQ(apply_enabled, 0);
    EXPECT_EQ(settings.skill_level, 0);
}

TEST_F(Prefs, PasswordFieldsAreMaskedAndHoldSeventeen) {
    fx::call_schedule(2025);
    std::vector<int> masked, limits;
    while_up([&] {
        for (int id : {910, 911, 912, 913, 914}) {
            auto *e = qobject_cast<QLineEdit *>(widget_of(prefs_page_hwnd, id));
            masked.push_back(e && e->echoMode() == QLineEdit::Password);
            limits.push_back(e ? e->maxLength() : -1);
        }
        press(ID_CANCEL);
    });
    run_preferences(0, main_hwnd, 18);
    ASSERT_EQ(masked.size(), 5u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(masked[i], 1) << i;
        EXPECT_EQ(limits[i], 17) << i;
    }
    EXPECT_EQ(limits[4], 99) << "the admin ids";
}

} // namespace
