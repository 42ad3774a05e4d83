// The tweak box's buttons follow the tweak they act on: Undo for a tweak
// in force, Redo for a selected tweak that was undone; the clear button
// clears the selection first, then the list.
#include "dialog_fixture.h"

#include "fixture.h"
#include "model/stats_staffing.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/tweak_box.h"
#include "tally/tweaks.h"

namespace {

struct TweakButtons : DialogTest {
    fx::call_month_set m;
    settings_rec saved;
    void SetUp() override {
        DialogTest::SetUp();
        saved = settings;
        settings = settings_defaults;  // what other boxes' tests left set stays theirs
        stats_staffing_rec(127 | 128); // the statistics view's tally days: every day, holidays too
        settings.tally_each_separately = 0;
        settings.tally_kind = TK_BY_DAY;
        settings.all_staff_view = 0;
        m = fx::call_month();
        fx::show(m.calls);
        compute_tallies(cpg->col_unit);
    }
    void TearDown() override {
        close_ttweak();
        clear_tweaks();
        settings = saved;
        msgbox_clear();
        DialogTest::TearDown();
    }
    std::string button() {
        char t[32] = "";
        get_dlg_item_text(ttweak_hwnd, TWB_UNDO, t, sizeof t);
        return t;
    }
    void select(int pos) {
        list_set_sel(get_item(ttweak_hwnd, TWB_LIST), pos);
        send_message(ttweak_hwnd, MSG_COMMAND, (uintptr_t)((LIST_SELCHANGE << 16) | TWB_LIST), 0);
    }
};

TEST_F(TweakButtons, TheButtonReadsRedoForASelectedUndoneTweak) {
    open_ttweak();
    ASSERT_NE(ttweak_hwnd, nullptr);
    EXPECT_FALSE(is_enabled(get_item(ttweak_hwnd, TWB_UNDO))) << "nothing to undo";
    ASSERT_EQ(auto_tweak_column(m.ann, m.bo, TC_WKND), 1) << tweak_message;
    ASSERT_EQ(auto_tweak_column(m.di, m.cy, TC_WKND), 1) << tweak_message;
    EXPECT_TRUE(is_enabled(get_item(ttweak_hwnd, TWB_UNDO)));
    EXPECT_EQ(button(), "Undo");

    select(1); // the older tweak
    ASSERT_EQ(tweak_sel, tweak_list->next);
    EXPECT_EQ(button(), "Undo");
    send_message(ttweak_hwnd, MSG_COMMAND, TWB_UNDO, 0);
    ASSERT_TRUE(tweak_list->next->undone);
    select(1);
    EXPECT_EQ(button(), "Redo") << "the selected tweak is undone";
    select(0);
    EXPECT_EQ(button(), "Undo") << "the newest is still in force";

    // Clear: the selection first, then the list.
    send_message(ttweak_hwnd, MSG_COMMAND, TWB_CLEAR, 0);
    EXPECT_EQ(tweak_sel, nullptr);
    EXPECT_EQ(tweak_count(), 2);
    send_message(ttweak_hwnd, MSG_COMMAND, TWB_CLEAR, 0);
    EXPECT_EQ(tweak_count(), 0);
    EXPECT_FALSE(is_enabled(get_item(ttweak_hwnd, TWB_UNDO)));
}

} // namespace
