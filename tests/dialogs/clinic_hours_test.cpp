// Custom hours of a clinic half-day, as a user gives them: the clinic times
// box on a clinic cell edits the row person's hours of the shown half-day,
// and the clinic cell's menu clears them, makes them the clinic's own hours
// or carries them to the same half-day of every later week.
#include "dialog_fixture.h"

#include <algorithm>
#include <string>

#include "fixture.h"
#include "record_target.h"
#include "views/hotspots.h"
#include "model/calendar.h"
#include "model/clinic_times.h"
#include "model/day_array.h"
#include "model/rows.h"
#include "model/undo.h"
#include "panels/box_refresh.h"
#include "panels/clinic_slots.h"
#include "panels/late_box.h"
#include "platform/window.h"
#include "shell/clinic_popup.h"
#include "shell/pop_texts.h"
#include "shell/popup_items.h"

namespace {

// Puts Ann on a clinic week page with the times box open on her Monday morning. The tests type
// into that box or choose from the cell's menu, then read the stored code, the hours in force and
// the box's caption. A code of 0 means the half-day has no custom hours.
struct ClinicHours : DialogTest {
    fx::block_set b{};
    service_rec *peds = nullptr, *gi = nullptr;
    int monday = 0, index = 0;
    pop_list l{};
    void SetUp() override {
        DialogTest::SetUp();
        fx::use_temp_folder("clhrs");
        b = fx::small_block();
        monday = day_number(7, 7, 2025);
        index = day_index(monday);
        page_rec *p = fx::clinic_week(b.pgy1->id, monday);
        peds = fx::clinic("Peds", "Pd");
        gi = fx::clinic("GI", "GI");
        ensure_clinic_day_arrays(b.ann);
        ensure_clinic_day_arrays(b.bo);
        // Ann holds Peds on Monday mornings, but GI two weeks on.
        for (int w = -1; w <= 3; w++) b.ann->clinic_am->v[index + 7 * w] = (int16_t)peds->id;
        // Must follow the loop, which gave this Monday to Peds; the GI week lets a test show that
        // a change for every Peds morning passes it by.
        b.ann->clinic_am->v[index + 14] = (int16_t)gi->id;
        b.bo->clinic_am->v[index + 7] = (int16_t)peds->id;
        fx::show(p);
        // Clears what the set-up may have left, so the first undo_apply() in a test takes back the
        // test's own step.
        undo_clear();
        clinic_half = 0;
        cursor_row = row_of_obj(b.ann->id);
        cursor_col = 1; // Monday
        ASSERT_EQ(open_late_box(), 1);
    }
    void TearDown() override {
        close_late_box();
        clear_schedule();
        DialogTest::TearDown();
    }
    // Setting the text alone stores nothing for the test; leaving the field, sent here as
    // EDIT_KILLFOCUS, makes the box take the hours.
    void type(int item, const char *text) {
        set_dlg_item_text(late_hwnd, item, text);
        send_dlg_command(late_hwnd, item, EDIT_KILLFOCUS);
    }
    std::string caption() {
        char text[160] = "";
        get_window_text(late_hwnd, text, sizeof text);
        return text;
    }
    int code(int i) { return clinic_time_code(b.ann, 0, i); }
    int hours(int *start, int *end) { return session_times_on_day(peds, b.ann, index, 0, start, end); }
    // Builds the cursor cell's menu and chooses the item that begins so,
    // with keys held.
    int choose(const char *item, int keys = 0) {
        // The menu is built anew each time, as its items depend on the hours stored at that
        // moment. An item that is not offered gives -1, which no test takes for success.
        clinic_cell_build(&l);
        int i = pop_find(&l, item);
        if (i < 0) return -1;
        int letter = pop_pick(&l, i);
        // Stands in for the keys held while the item is chosen; the -1 after the call ends the
        // forcing, so the next choice does not inherit Ctrl.
        popup_mods_forced = keys;
        int r = clinic_cell_act(&l, letter);
        popup_mods_forced = -1;
        return r;
    }
    bool offers(const char *item) {
        clinic_cell_build(&l);
        return pop_find(&l, item) >= 0;
    }
};

} // namespace

TEST_F(ClinicHours, TheTimesBoxGivesTheHalfDayCustomHoursAsOneUndoStep) {
    EXPECT_EQ(caption(), "Standard 4:00 hrs");
    type(LATE_END, "1:00p");
    int start = 0, end = 0;
    EXPECT_NE(hours(&start, &end), 0);
    // Times count quarter hours from midnight: 8:00a is 8 * 4 = 32 and 1:00p is 13 * 4 = 52.
    EXPECT_EQ(start, 32);
    EXPECT_EQ(end, 52);
    EXPECT_EQ(caption(), "Custom 5:00 hrs - stay late");
    EXPECT_EQ(code(index + 7), 0) << "only the cursor day";
    EXPECT_EQ(clinic_time_code(b.ann, 1, index), 0) << "only the shown half-day";

    // Hours typed back to the half-day's defaults store nothing.
    type(LATE_END, "12:00p");
    EXPECT_EQ(code(index), 0);
    EXPECT_EQ(caption(), "Standard 4:00 hrs");

    // Start 7:00a and end 12:00p differ from the default, so a code is stored, and the redo below
    // gives 7 * 4 = 28.
    type(LATE_START, "7:00a");
    ASSERT_NE(code(index), 0);
    undo_apply();
    EXPECT_EQ(code(index), 0) << "one undo step takes the hours back";
    redo_apply();
    hours(&start, &end);
    EXPECT_EQ(start, 28);

    // X gives the half-day its default hours again.
    send_dlg_command(late_hwnd, LATE_RESET_DAY, BUTTON_CLICKED);
    EXPECT_EQ(code(index), 0);
}

TEST_F(ClinicHours, TheCellMenuOffersTheHoursItemsOnlyWithCustomHours) {
    EXPECT_FALSE(offers("Clear c&ustom hours"));
    type(LATE_END, "1:00p");
    clinic_cell_build(&l);
    texts t = items_of(l);
    int at = pop_find(&l, "Clinic &times...");
    ASSERT_GE(at, 0);
    // The checks below read up to at + 4, so a shorter menu has to end the test here.
    ASSERT_GT(t.size(), (size_t)at + 4);
    EXPECT_EQ(t[at + 1], "Clear c&ustom hours (8a-1p)");
    EXPECT_EQ(t[at + 2], "Make 8a-1p the &default AM hours for Peds");
    EXPECT_EQ(t[at + 3], "Set every Mon AM Peds to 8a-1p from &here on");
    EXPECT_EQ(t[at + 4], "Clear &custom hours for every Mon AM Peds from &here on");

    EXPECT_EQ(choose("Clear c&ustom hours"), 1);
    EXPECT_EQ(code(index), 0);
    undo_apply();
    EXPECT_NE(code(index), 0) << "clearing is one undo step";
}

TEST_F(ClinicHours, EveryWeekFromHereOnKeepsToTheSameClinic) {
    type(LATE_END, "1:00p");
    // Kept to compare with: the later weeks must receive this very code.
    int c = code(index);
    ASSERT_EQ(choose("Set every Mon AM Peds"), 1);
    EXPECT_EQ(code(index + 7), c);
    EXPECT_EQ(code(index + 21), c);
    EXPECT_EQ(code(index + 14), 0) << "GI that Monday keeps its hours";
    EXPECT_EQ(code(index - 7), 0) << "earlier weeks keep theirs";
    EXPECT_EQ(clinic_time_code(b.bo, 0, index + 7), 0) << "without Ctrl only the row's person";
    undo_apply();
    EXPECT_EQ(code(index + 7), 0);
    EXPECT_EQ(code(index), c);

    // With Ctrl every person of the staff type, in one undo step.
    ASSERT_EQ(choose("Set every Mon AM Peds", KEY_MOD_CTRL), 1);
    EXPECT_EQ(clinic_time_code(b.bo, 0, index + 7), c);
    EXPECT_EQ(code(index + 7), c);
    undo_apply();
    EXPECT_EQ(clinic_time_code(b.bo, 0, index + 7), 0);
    EXPECT_EQ(code(index + 7), 0);

    // The undo before this took the later weeks' hours away, so they are set again to give the
    // clearing something to remove.
    choose("Set every Mon AM Peds");
    ASSERT_EQ(choose("Clear &custom hours for every"), 1);
    EXPECT_EQ(code(index), 0);
    EXPECT_EQ(code(index + 21), 0);
}

TEST_F(ClinicHours, TheDayHoursBecomeAndStopBeingTheClinicsOwn) {
    type(LATE_END, "1:00p");
    ASSERT_EQ(choose("Make 8a-1p the &default"), 1);
    // The day's own code goes because its hours now equal the clinic's default.
    EXPECT_EQ(code(index), 0);
    int start = 0, end = 0;
    session_default_times(peds, &start, &end, 0);
    EXPECT_EQ(end, 52) << "every Peds morning now ends at 1:00p";
    EXPECT_EQ(caption(), "Standard 5:00 hrs");
    EXPECT_TRUE(offers("Reset &default AM hours for Peds (8a-1p)"));
    undo_apply();
    EXPECT_EQ(clinic_default_code(peds, 0), 0) << "one step takes back both changes";
    EXPECT_NE(code(index), 0);

    // Brings the clinic's own default back, without which the menu would have no reset to offer.
    redo_apply();
    ASSERT_EQ(choose("Reset &default AM hours for Peds"), 1);
    EXPECT_EQ(clinic_default_code(peds, 0), 0);
}

TEST_F(ClinicHours, HoursAtTheStandardHalfDayOfferTheReset) {
    // The low byte holds the start and the high byte the end, each one above its quarter-hour
    // count: 9:00a is 36, stored as 37, and 1:00p is 52, stored as 53.
    set_clinic_default_code(peds, 0, 37 + 256 * 53); // 9:00a to 1:00p
    // The default was changed without the box, so it has to read the hours again before anything
    // is typed.
    late_box_refresh();
    type(LATE_START, "8:00a");
    type(LATE_END, "12:00p");
    // 8a to 12p is the standard half-day but not this clinic's default, so it is stored as custom
    // hours and the menu words its item as a reset.
    ASSERT_NE(code(index), 0);
    EXPECT_TRUE(offers("Reset to &default AM hours"));
    EXPECT_FALSE(offers("Clear c&ustom hours"));
    ASSERT_EQ(choose("Reset to &default AM hours"), 1);
    EXPECT_EQ(code(index), 0);
}

TEST_F(ClinicHours, TheCellShowsTheCustomHours) {
    type(LATE_END, "1:00p");
    // Drops the hotspots left by earlier painting, so the text found below comes from this paint.
    remove_hotspots(nullptr, nullptr);
    dc_rec *dc = paint_page_recorded(1200, 600);
    std::vector<std::string> hov = hotspot_texts();
    end_record_target(dc);
    EXPECT_NE(std::find(hov.begin(), hov.end(), "8:00 am to 1:00 pm\r5 hours"), hov.end())
        << "the dot at the half-day's line tells its hours";
}
