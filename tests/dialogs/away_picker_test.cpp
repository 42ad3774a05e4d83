// The away picker by situation: the multi-site schedule's site list alone
// outside the person view and before the entries inside it, the site
// filter that a chosen site sets (the person shown follows the site), the
// sites of the person's lines in "Select by shift", and the list widened
// for long away-service names.
#include "dialog_fixture.h"

#include <QComboBox>
#include <cstring>

#include "dialogs/combo_widget.h"
#include "fixture.h"
#include "model/row_preds.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "panels/away_picker.h"
#include "rules/request_entry.h"
#include "schedfile/header.h"
#include "shell/commands_file.h"
#include "shell/settings.h"
#include "views/person_view.h"
#include "model/objects.h"
#include "shell/messages.h"
#include "platform/window.h"
#include "views/hotspots.h"
#include "views/toolbar.h"
#include "record_target.h"
#include "support/saved_schedule.h"

namespace {

// Opens the away picker on the call month with two added sites and checks which lists it holds and
// what a choice in them changes. What the picker shows follows from global state: the schedule
// header, the settings, the site filter and the person view. So a test sets these first, then
// calls show_away_picker and reads the combo boxes by number, 1051 for the entries and 1052 for
// the sites. TearDown closes the picker, leaves the person view and clears the filter before the
// base fixture goes down, because these globals outlive a test.
struct AwayPicker : DialogTest {
    fx::call_month_set m;
    site_rec *north = nullptr, *south = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        m = fx::call_month();
        settings.picker_mode = 0;
        settings.picker_site = 0;
        settings.request_entry_off = 0;
        picker_service = 0;
        // new_obj leaves the made object in found_obj, which the next call overwrites, so each
        // pointer is taken at once.
        north = new_obj(OBJ_SITE, "North") ? (site_rec *)found_obj : nullptr;
        south = new_obj(OBJ_SITE, "South") ? (site_rec *)found_obj : nullptr;
        ASSERT_TRUE(north && south);
        fx::show(m.calls);
        cur_row = nullptr;
    }
    void TearDown() override {
        close_away_picker();
        enter_person_view(0);
        sch_hdr.mioe = 0;
        site_filter_on = 0;
        cur_site_id = 0;
        settings.picker_mode = 0;
        DialogTest::TearDown();
    }
    // Looks the control up anew on each call, since a refresh or another show can replace the
    // widgets. Null stands for no picker, no such control or a control that is no combo box, so
    // null alone does not tell whether a picker is open.
    QComboBox *combo(int id) {
        win_rec *c = away_picker_hwnd ? get_item(away_picker_hwnd, id) : nullptr;
        return c ? qobject_cast<QComboBox *>(widget_of(away_picker_hwnd, id)) : nullptr;
    }
};

TEST_F(AwayPicker, TheMultiSiteModeShowsTheSitesAndAChosenSiteTakesItsPerson) {
    sch_hdr.mioe = 1;
    site_filter_on = 1;
    cur_site_id = north->id;
    // Ann is at South alone, Bo and Cy at North. Two people at North let the later return tell
    // "the person shown before" from merely a person of that site.
    m.ann->sites[0] = (int16_t)south->id;
    m.bo->sites[0] = m.cy->sites[0] = (int16_t)north->id;
    show_away_picker();
    ASSERT_NE(away_picker_hwnd, nullptr) << "outside the person view the site list stays";
    EXPECT_EQ(combo(1051), nullptr);
    ASSERT_NE(combo(1052), nullptr);
    std::string sites = combo_texts(combo(1052));
    // The joined text also fixes the order: North directly before South, as they were made.
    EXPECT_NE(sites.find("North,South"), std::string::npos) << sites;
    EXPECT_EQ(combo(1052)->currentText(), "North");
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.cy);
    show_away_picker();
    ASSERT_NE(combo(1051), nullptr) << "the person view adds the entries";
    ASSERT_NE(combo(1052), nullptr);
    ASSERT_TRUE(pick_combo_entry(combo(1052), "South"));
    // The choice takes effect through queued events, so they are run before the globals are read.
    pump();
    EXPECT_EQ(cur_site_id, south->id);
    EXPECT_EQ(person_view, m.ann->id) << "Cy is not at South: its first person";
    ASSERT_TRUE(pick_combo_entry(combo(1052), "North"));
    pump();
    EXPECT_EQ(person_view, m.cy->id) << "back at North the person shown there before";
    // Zero covers both refusals, the site already set and the unknown id; the check of cur_site_id
    // after them shows that the filter stayed at North.
    EXPECT_EQ(set_site_filter(north->id), 0) << "the same site changes nothing";
    EXPECT_EQ(set_site_filter(9999), 0) << "a site that does not exist is ignored";
    EXPECT_EQ(cur_site_id, north->id);
}

// A service that goes off schedule joins the picker made anew; a site set
// behind the picker's back is selected in its site list.
TEST_F(AwayPicker, ARefreshRebuildsTheEntriesOrFollowsTheSite) {
    sch_hdr.mioe = 1;
    cur_site_id = north->id;
    m.cy->sites[0] = (int16_t)north->id;
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.cy);
    show_away_picker();
    ASSERT_NE(combo(1051), nullptr);
    EXPECT_EQ(combo_texts(combo(1051)).find("Surgery"), std::string::npos);
    // The complement turns a count negative and keeps it recoverable: 2 becomes -3, and a second
    // complement gives 2 again. Even 0 changes, to -1, which a plain minus sign would not do.
    m.surg->nlines = (int8_t)~m.surg->nlines; // off schedule
    away_picker_refresh(1);
    ASSERT_NE(combo(1051), nullptr);
    EXPECT_NE(combo_texts(combo(1051)).find("Surgery"), std::string::npos) << combo_texts(combo(1051));
    m.surg->nlines = (int8_t)~m.surg->nlines;
    // Written directly instead of through set_site_filter, so the list still says North until the
    // refresh with 0 reads the new site.
    cur_site_id = south->id;
    ASSERT_NE(combo(1052), nullptr);
    EXPECT_EQ(combo(1052)->currentText(), "North");
    away_picker_refresh(0);
    EXPECT_EQ(combo(1052)->currentText(), "South");
}

TEST_F(AwayPicker, OpeningAMultiSiteScheduleShowsItsSitePicker) {
    sch_hdr.mioe = 1;
    m.bo->sites[0] = (int16_t)north->id;
    std::string dir = fx::use_temp_folder("picker_open");
    ASSERT_FALSE(dir.empty());
    // The schedule is saved, cleared and read back, so from here the test goes by the site's name
    // and not by the fixture's pointers.
    ASSERT_TRUE(save_and_clear(dir + "sites.sch"));
    ASSERT_EQ(away_picker_hwnd, nullptr);
    ASSERT_TRUE(file_open_schedule((dir + "sites.sch").c_str()));
    ASSERT_NE(away_picker_hwnd, nullptr) << "the site picker comes with the schedule";
    EXPECT_EQ(combo(1051), nullptr) << "outside the person view the sites alone";
    ASSERT_NE(combo(1052), nullptr);
    EXPECT_NE(combo_texts(combo(1052)).find("North"), std::string::npos);
    // Cleared before the second save so that the file itself holds the one-site state; opening it
    // must also do away with the picker of the first file.
    sch_hdr.mioe = 0;
    ASSERT_TRUE(save_and_clear(dir + "one.sch"));
    ASSERT_TRUE(file_open_schedule((dir + "one.sch").c_str()));
    EXPECT_EQ(away_picker_hwnd, nullptr) << "a one-site schedule has none";
}

TEST_F(AwayPicker, SelectByShiftListsTheSitesOfThePersonsLines) {
    // A line lies at its service's site (a paint gives it that one).
    m.med->site = m.med_call->site = m.med_night->site = (int16_t)north->id;
    // Medicine's lines lie at North and surgery's at South. The site list needs lines at two sites
    // to appear in this mode.
    m.surg->site = m.surg_call->site = (int16_t)south->id;
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.ann);
    settings.picker_mode = PICK_BY_SHIFT;
    show_away_picker();
    ASSERT_NE(combo(1052), nullptr) << "the lines lie at two sites";
    std::string sites = combo_texts(combo(1052));
    // A find at position 0 only: the entry for all sites has to come first.
    EXPECT_EQ(sites.rfind("-- All sites --", 0), 0u) << sites;
    EXPECT_NE(sites.find("North"), std::string::npos) << sites;
    EXPECT_NE(sites.find("South"), std::string::npos) << sites;
    ASSERT_TRUE(pick_combo_entry(combo(1052), "South"));
    pump();
    // In this mode the choice is kept in the settings, as the site's id.
    EXPECT_EQ(settings.picker_site, south->id);
    settings.picker_mode = PICK_YES_NO;
    show_away_picker();
    EXPECT_EQ(combo(1052), nullptr) << "Simple Yes/No needs no site";
}

TEST_F(AwayPicker, LongAwayServiceNamesWidenTheListWhereItFits) {
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.cy);
    show_away_picker();
    ASSERT_NE(combo(1051), nullptr);
    // The width with the ordinary names is the measure, so the factors below hold whatever the
    // font. With a plain width of 100, the 21 characters should give 180, give or take 2 pixels.
    int plain = combo(1051)->width();
    struct {
        const char *name;
        int window_w;
        double times;
    } cases[] = {
        {"Parental leave (paid)", 1400, 1.8}, // 21 characters
        {"Parental leave p", 1400, 1.5},      // 16 characters
        {"Parental leave (paid)", 600, 1.0},  // it would not fit the window
    };
    service_rec *away = nullptr;
    for (auto c : cases) {
        close_away_picker();
        // One service is made on the first pass and renamed on the later ones. A new one per case
        // would leave the 21-character name in the list while the 16-character one is measured.
        if (!away) away = fx::service(c.name);
        snprintf(away->name, sizeof away->name, "%s", c.name);
        away->nlines = -1;
        // The window gets its size before the picker is made, because the room in it decides
        // whether the list may widen.
        move_window(main_hwnd, 0, 0, c.window_w, 400, 1);
        pump();
        show_away_picker();
        ASSERT_NE(combo(1051), nullptr);
        EXPECT_NEAR(combo(1051)->width(), plain * c.times, 2) << c.name << " in " << c.window_w;
    }
}

// Making the picker notes in the debug log that the away services keep
// the service list's order.
// In the person view the toolbar ends with the new-requests button; the
// picker stands after it, also when it was made before the strip's paint
// moved the strip's end.
TEST_F(AwayPicker, ThePickerStandsAfterTheNewRequestsButton) {
    settings.show_toolbar = 1;
    ASSERT_EQ(enter_person_view(1), 1);
    // Made before the toolbar is drawn below, which is the order in which the picker could end up
    // over the button.
    show_away_picker();
    ASSERT_NE(away_picker_hwnd, nullptr);
    dc_rec *dc = begin_record_target(1000, 700);
    // Old hot spots go first, so the button found afterwards is the one this drawing placed.
    remove_hotspots(nullptr, nullptr);
    draw_toolbar();
    end_record_target(dc);
    const hotspot_rec *button = nullptr;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
        if (((hotspot_rec *)o)->command == TB_REQUESTS) button = (const hotspot_rec *)o;
    ASSERT_NE(button, nullptr);
    rect_rec r;
    get_window_rect(away_picker_hwnd, &r);
    point_rec at = {r.left, r.top};
    // The picker's rectangle is in screen coordinates and the hot spot's in those of the main
    // window, so the corner is converted before the two are compared.
    screen_to_client(main_hwnd, &at);
    EXPECT_GT(at.x, button->right) << "the picker covers the new-requests button";
    remove_hotspots(nullptr, nullptr);
}

TEST_F(AwayPicker, MakingThePickerLogsThatAwaysKeepTheirOrder) {
    auto logged = [] {
        // The note may stand in any slot of the ring, so all of them are searched.
        for (int i = 0; i < TERM_LINES; i++)
            if (strstr(term_ring[i], "KILL sort_aways_byuse()...")) return true;
        return false;
    };
    // An empty first character ends each old line, so a note left by an earlier picker cannot
    // match.
    for (auto &line : term_ring) line[0] = 0;
    ASSERT_EQ(enter_person_view(1), 1);
    show_away_picker();
    ASSERT_NE(away_picker_hwnd, nullptr);
    EXPECT_TRUE(logged());
}

} // namespace
