// The add-clinics box while a help tutorial plays: it keeps its settings.
// A slot check or an option check clicked is set back, the clinic and
// target combos get back their choice, the user is told, and the box does
// not close; the range radios still work. Without a tutorial the same
// clicks are taken.
#include "dialog_fixture.h"

#include <cstring>

#include "fixture.h"
#include "panels/clinic_box.h"
#include "panels/clinic_boxes.h"
#include "panels/clinic_pattern.h"
#include "panels/clinic_slots.h"
#include "panels/setup.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "schedfile/header.h"

namespace {

const char *const refused = "You cannot change clinic settings while a help tutorial is running.";

struct AddClinicsBox : DialogTest {
    sch_header_rec saved_hdr;
    uint8_t saved_options[2];
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        saved_hdr = sch_hdr;
        saved_options[0] = clinic_option(CLOPT_CLEAR);
        saved_options[1] = clinic_option(CLOPT_RANGE);
        settings.skill_level = 0;
        b = fx::small_block();
        fx::clinic("Derm");
        fx::clinic("Peds");
        sch_hdr.clrz = 2;
        for (int i = 1; i <= 60; i++) fx::set_day(b.ann, i, b.icu->id);
        fx::show(b.page1);
        count_page_rows();
        cursor_row = 1;
        cursor_col = 1;
        clinic_option(CLOPT_CLEAR) = 0;
        clinic_option(CLOPT_RANGE) = 0;
    }
    void TearDown() override {
        tutorial_panel = nullptr;
        close_add_clinics_box();
        clinic_option(CLOPT_CLEAR) = saved_options[0];
        clinic_option(CLOPT_RANGE) = saved_options[1];
        sch_hdr = saved_hdr;
        DialogTest::TearDown();
    }
    // A control's notification as the platform sends it.
    void tell(int id, unsigned code) {
        send_message(addcl_hwnd, MSG_COMMAND, (uintptr_t)id | (uintptr_t)code << 16, 0);
    }
    void click(int id, bool on) {
        check_dlg_button(addcl_hwnd, id, on ? CHECK_ON : CHECK_OFF);
        tell(id, BUTTON_CLICKED);
    }
    int sel(int id) { return list_get_sel(get_item(addcl_hwnd, id)); }
    void choose(int id, int index) {
        tell(id, COMBO_DROPDOWN);
        list_set_sel(get_item(addcl_hwnd, id), index);
        tell(id, COMBO_SELCHANGE);
        tell(id, COMBO_CLOSEUP);
    }
};

// "Clinic list..." shows the General setup on its Clinics tab, whether the
// set-up was closed or open on another tab.
TEST_F(AddClinicsBox, TheClinicListButtonOpensTheSetUpAtItsClinics) {
    for (bool open_before : {false, true}) {
        ASSERT_TRUE(show_add_clinics(0, 0, 0));
        if (open_before) show_general_setup(OBJ_SERVICE);
        tell(ADDCL_CLINICS, BUTTON_CLICKED);
        ASSERT_NE(setup_hwnd, nullptr) << open_before;
        EXPECT_EQ(setup_tab, OBJ_CLINIC) << "open before: " << open_before;
        EXPECT_EQ(setup_step, 4) << "open before: " << open_before;
        close_general_setup(1);
        close_add_clinics_box();
    }
}

// A clinic entered on the set-up's Clinics tab is at once the clinic the
// open add-clinics box offers.
TEST_F(AddClinicsBox, AClinicJustAddedIsTheBoxsClinic) {
    ASSERT_TRUE(show_add_clinics(0, 0, 0));
    show_general_setup(OBJ_CLINIC);
    ASSERT_NE(setup_hwnd, nullptr);
    ASSERT_EQ(setup_tab, OBJ_CLINIC);
    set_dlg_item_text(setup_hwnd, SETUP_ENTRY, "Neuro");
    send_message(setup_hwnd, MSG_COMMAND, (uintptr_t)SETUP_ADD | (uintptr_t)BUTTON_CLICKED << 16, 0);
    int neuro = find_id_by_name(OBJ_CLINIC, "Neuro");
    ASSERT_NE(neuro, 0);
    win_rec *c = get_item(addcl_hwnd, ADDCL_CLINIC);
    ASSERT_GE(sel(ADDCL_CLINIC), 0);
    EXPECT_EQ(list_get_data(c, sel(ADDCL_CLINIC)), neuro);
    close_general_setup(1);
}

TEST_F(AddClinicsBox, ATutorialLeavesTheSettingsAsTheyWere) {
    ASSERT_TRUE(show_add_clinics(-1, 0, 1));
    ASSERT_NE(addcl_hwnd, nullptr);
    pump();
    int clinic_was = sel(ADDCL_CLINIC), target_was = sel(ADDCL_TARGET);
    ASSERT_GE(clinic_was, 0);
    tutorial_panel = main_hwnd; // a tutorial's panel is up
    msgbox_clear();
    click(102, true); // Tuesday AM
    EXPECT_FALSE(is_dlg_button_checked(addcl_hwnd, 102)) << "the slot check is set back";
    click(1083, true); // "Clr"
    EXPECT_FALSE(is_dlg_button_checked(addcl_hwnd, 1083));
    EXPECT_EQ(clinic_option(CLOPT_CLEAR), 0);
    choose(ADDCL_CLINIC, clinic_was == 0 ? 1 : 0);
    EXPECT_EQ(sel(ADDCL_CLINIC), clinic_was);
    choose(ADDCL_TARGET, 2);
    EXPECT_EQ(sel(ADDCL_TARGET), target_was);
    ASSERT_GE(msgbox_shown_count(), 4);
    for (int i = 0; i < msgbox_shown_count(); i++) EXPECT_STREQ(msgbox_shown_text(i), refused) << i;
    msgbox_clear();
    click(ADDCL_RANGE_YEAR, true);
    EXPECT_EQ(clinic_option(CLOPT_RANGE), 1) << "the range radios work";
    EXPECT_EQ(msgbox_shown_count(), 0);
    close_add_clinics_box();
    EXPECT_NE(addcl_hwnd, nullptr) << "the box stays while the tutorial runs";
    tutorial_panel = nullptr;
    click(1083, true);
    EXPECT_EQ(clinic_option(CLOPT_CLEAR), 1) << "without a tutorial the click is taken";
    choose(ADDCL_TARGET, 2);
    EXPECT_EQ(sel(ADDCL_TARGET), 2);
    close_add_clinics_box();
    EXPECT_EQ(addcl_hwnd, nullptr);
}

} // namespace
