// The pool box driven with the mouse: on a shift page it lists the shift
// service's lines and a click pools one with the cursor row's line, both
// then listing each other and sharing the staffing requirement.
#include "dialog_fixture.h"

#include <QListWidget>
#include <QTest>

#include <string>

#include "fixture.h"
#include "list_widget.h"
#include "model/pools.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/pool_box.h"
#include "rules/avail.h"
#include "rules/side_box.h"
#include "shell/settings.h"
#include "shell/toolbox_mgr.h"

namespace {

struct PoolBox : DialogTest {
    fx::call_set c;
    service_rec *shifts, *day, *eve, *night;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        settings.skill_level = 0;
        shifts = fx::service("Shifts");
        shifts->call_type = -1; // a shift service
        day = fx::line("Day", shifts);
        eve = fx::line("Evening", shifts);
        night = fx::line("Night", shifts);
        // Shift lines outnumber the others: the page is a shift page.
        for (service_rec *l : {day, eve, night, c.med_night}) l->call_type = -1;
        fx::show(c.shifts);
        cur_row = day;
    }
    void TearDown() override {
        close_pool();
        side_box_bound = nullptr;
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(pool_hwnd, POOL_LIST)); }
    std::string entries() { return list_texts(list()); }
    void click(int row) {
        click_list_row(list(), row);
        pump();
    }
    std::string caption() {
        char buf[100];
        get_window_text(pool_hwnd, buf, sizeof buf);
        return buf;
    }
};

TEST_F(PoolBox, AClickPoolsAShiftAndTheRequirementIsShared) {
    day->req.req_types[0] = 1;
    day->req.req_norm[0] = 2;
    toggle_tool_box(tool_box_index("POOL"));
    ASSERT_NE(pool_hwnd, nullptr);
    EXPECT_EQ(settings.pool_open, 1);
    EXPECT_EQ(caption(), "Shifts to tally as a group:");
    EXPECT_EQ(entries(), "Day,Evening,Night"); // the call lines are not shift lines
    change_count = 0;
    click(1);                   // Evening joins Day's pool
    EXPECT_GT(change_count, 0); // a change the save question knows of
    EXPECT_TRUE(in_pool(day, eve));
    EXPECT_TRUE(in_pool(eve, day));
    EXPECT_EQ(eve->req.req_types[0], 1);
    EXPECT_EQ(eve->req.req_norm[0], 2);
    click(2); // Night too: every member lists the others
    EXPECT_TRUE(in_pool(eve, night));
    EXPECT_TRUE(in_pool(night, day));
    click(1); // Evening leaves; its requirement goes
    EXPECT_FALSE(in_pool(day, eve));
    EXPECT_FALSE(in_pool(night, eve));
    EXPECT_TRUE(in_pool(day, night));
    EXPECT_EQ(eve->req.req_types[0], 0);
    EXPECT_EQ(entries(), "Day,Evening,Night"); // the list itself stayed
    toggle_tool_box(tool_box_index("POOL"));
    EXPECT_EQ(pool_hwnd, nullptr);
}

TEST_F(PoolBox, ServicesOfABlockPageAndNoOwner) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    cur_row = nullptr;
    show_pool();
    EXPECT_EQ(caption(), "Daytime staff pool");
    EXPECT_EQ(list()->count(), 0); // no owner: nothing to pool
    EXPECT_FALSE(is_enabled(get_item(pool_hwnd, POOL_LIST)));
    side_box_bound = b.icu;
    pool_refresh();
    EXPECT_EQ(entries(), "ICU,Wards,Clinic");
    b.wards->req.req_types[0] = 1;
    click(1);
    EXPECT_TRUE(in_pool(b.icu, b.wards));
    EXPECT_EQ(b.wards->req.req_types[0], 1); // off shift pages nothing is shared or cleared
    click(1);
    EXPECT_FALSE(in_pool(b.icu, b.wards));
    EXPECT_EQ(b.wards->req.req_types[0], 1);
}

TEST_F(PoolBox, InTheRequestViewAClickSwitchesTheGroupHighlightOn) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    side_box_bound = b.icu;
    settings.hl_match = settings.hl_pooled = 0;
    show_pool();
    click(1); // a plain block page leaves the highlight options alone
    EXPECT_TRUE(in_pool(b.icu, b.wards));
    EXPECT_EQ(settings.hl_match, 0);
    EXPECT_EQ(settings.hl_pooled, 0);
    person_view = 1, request_entry_view = 1;
    pool_refresh();
    EXPECT_EQ(caption(), "Highlight group");
    click(2);
    EXPECT_TRUE(in_pool(b.icu, b.clinic));
    EXPECT_EQ(settings.hl_match, 1);
    EXPECT_EQ(settings.hl_pooled, 1);
    person_view = 0, request_entry_view = 0;
    settings.hl_match = settings.hl_pooled = 0;
}

} // namespace
