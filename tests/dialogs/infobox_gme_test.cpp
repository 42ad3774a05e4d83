// The InfoBox's GME site list while the General setup box shows its sites:
// a service cell lists the sites, a picked site gets the rest of the
// service's time and nothing is assigned; the percentage combo and arrows
// set the share within 0 to 100, and two sites keep adding up to 100.
#include "dialog_fixture.h"

#include <cstring>
#include <string>

#include "fixture.h"
#include "infobox_support.h"
#include "model/cells.h"
#include "model/gme_fields.h"
#include "model/rows.h"
#include "model/undo.h"
#include "panels/infobox.h"
#include "panels/infobox_gme.h"
#include "panels/infobox_proc.h"
#include "panels/setup.h"
#include "platform/control.h"
#include "shell/dialog_helpers.h"

namespace {

struct GmeSites : DialogTest {
    fx::block_set b;
    site_rec *north = nullptr, *south = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        settings.infobox_pos[0] = settings.infobox_pos[1] = 0;
        gme_chosen_site = 0;
        b = fx::small_block();
        new_obj(OBJ_SITE, "North");
        north = (site_rec *)found_obj;
        new_obj(OBJ_SITE, "South");
        south = (site_rec *)found_obj;
        fx::show(b.page1);
        fx::put_block(b.ann, 1, b.icu->id);
        count_page_rows();
        for (int i = 1; i <= page_row_count; i++)
            if (cell_obj(0, i) == b.ann) cursor_row = i;
        cursor_col = 1;
    }
    void TearDown() override {
        if (setup_hwnd) close_general_setup(1);
        forget_infobox();
        DialogTest::TearDown();
    }
    static void command(int id, unsigned code) {
        infobox_proc(infobox_hwnd, MSG_COMMAND, make_wparam((unsigned)id, code), 0);
    }
    static std::string text_of(int id) {
        char t[120] = "";
        get_window_text(infobox_item(id), t, sizeof t);
        return t;
    }
    static void pick_site(const char *name) {
        win_rec *l = infobox_item(IB_LIST);
        ASSERT_NE(l, nullptr);
        int at = list_find(l, -1, name, 1);
        ASSERT_NE(at, LIST_NONE) << name;
        list_set_sel(l, at);
        command(IB_LIST, LIST_SELCHANGE);
    }
    int share(const site_rec *s) const {
        site_share_find(b.icu, s->id);
        return site_share_find(b.icu, s->id) < 0 ? -1 : share_found;
    }
    void retarget() {
        if (!infobox_hwnd) show_infobox();
        update_infobox(-100, nullptr);
    }
};

TEST_F(GmeSites, PickedSiteGetsTheRestAndNothingIsAssigned) {
    show_general_setup(OBJ_SITE);
    ASSERT_NE(setup_hwnd, nullptr);
    ASSERT_EQ(setup_tab, OBJ_SITE);
    retarget();
    ASSERT_STREQ(infobox_page, "LISTNS_GME");
    EXPECT_EQ(text_of(1492), "Select a site ...");
    EXPECT_FALSE(is_enabled(infobox_item(1491))) << "no site chosen: no share to set";
    EXPECT_EQ(list_count(infobox_item(1491)), 21) << "0% to 100% in steps of 5";
    int undo_steps = undo_top;
    pick_site("North");
    EXPECT_EQ(share(north), 100) << "the rest of the service's time";
    EXPECT_EQ(text_of(1492), "at North");
    EXPECT_TRUE(is_enabled(infobox_item(1491)));
    EXPECT_EQ(list_get_sel(infobox_item(1491)), 20);
    EXPECT_EQ(b.ann->block_svc[1], b.icu->id) << "a site pick assigns nothing";
    EXPECT_EQ(undo_top, undo_steps);
    // The other site has no time left: picking it adds nothing.
    pick_site("South");
    EXPECT_EQ(share(south), -1);
    EXPECT_EQ(text_of(1492), "at South");
}

TEST_F(GmeSites, ComboAndArrowsKeepTheShareInRangeAndTwoSitesAtHundred) {
    show_general_setup(OBJ_SITE);
    retarget();
    pick_site("North");
    // Down one: the two sites of the schedule still add up to 100.
    command(1162, BUTTON_CLICKED);
    EXPECT_EQ(share(north), 99);
    EXPECT_EQ(share(south), 1);
    EXPECT_EQ(text_of(1491), "99%");
    // Typed: only the digits count; a number above 100 is not taken.
    const struct {
        const char *typed;
        int north;
    } typed[] = {{"45 %", 45}, {"x7", 7}, {"250", 7}, {"", 7}};
    for (const auto &t : typed) {
        command(1491, COMBO_SETFOCUS);
        set_window_text(infobox_item(1491), t.typed);
        command(1491, COMBO_EDITCHANGE);
        command(1491, COMBO_KILLFOCUS);
        EXPECT_EQ(share(north), t.north) << t.typed;
        EXPECT_EQ(share(north) + share(south), 100) << t.typed;
    }
    // Chosen from the list, then up at 100 stays at 100.
    list_set_sel(infobox_item(1491), 20);
    command(1491, COMBO_SELCHANGE);
    command(1161, BUTTON_CLICKED);
    EXPECT_EQ(share(north), 100);
    EXPECT_EQ(share(south), 0);
    // South's share is not a multiple of 5: the combo shows it as text.
    list_set_sel(infobox_item(1491), 19);
    command(1491, COMBO_SELCHANGE);
    command(1162, BUTTON_CLICKED);
    pick_site("South");
    EXPECT_EQ(share(south), 6);
    EXPECT_EQ(text_of(1491), "6%");
    EXPECT_EQ(list_get_sel(infobox_item(1491)), LIST_NONE);
}

TEST_F(GmeSites, OnlyWhileTheSitesAreShown) {
    retarget();
    EXPECT_STRNE(infobox_page, "LISTNS_GME") << "the setup box is closed";
    show_general_setup(OBJ_SITE);
    EXPECT_STREQ(infobox_page, "LISTNS_GME") << "showing the sites re-targets the InfoBox";
    close_general_setup(1);
    EXPECT_STRNE(infobox_page, "LISTNS_GME") << "closing the box leaves the site list";
}

TEST(GmePercent, DigitsOfTheText) {
    const struct {
        const char *text;
        int value;
    } cases[] = {{"45%", 45}, {" 1 0 0 ", 100}, {"101", -1}, {"abc", -1}, {"007", 7}, {"99999999999", -1}};
    for (const auto &c : cases) EXPECT_EQ(gme_percent_of(c.text), c.value) << c.text;
}

} // namespace
