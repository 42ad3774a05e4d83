// The clinic page's menus on a small block schedule: a clinic cell's menu
// cancels, reinstates and erases the half-day, each one undo step, its
// keyboard forms act as the menu would, Delete goes through them, and the
// person's menu filters the rows by service.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "pop_texts.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_slots.h"
#include "shell/clinic_popup.h"
#include "shell/popup_items.h"
#include "shell/prompts.h"
#include "shell/record_hooks.h"
#include "platform/messages.h"
#include "views/cursor.h"

namespace {

// Takes one clinic, Ann's Peds on the morning of Monday 7 July 2025, through being cancelled,
// reinstated and erased, and filters the page's rows by service. The same changes are reached by
// the menu through choose, by the modes of clinic_cell_popup and by the Delete key, and entry
// reads back the stored value: the clinic's id, the id with CLINIC_CANCELLED, or 0 for an empty
// cell. The page has to be shown before SetUp can look up Ann's row for the cursor. The cursor and
// clinic_half are globals that select the cell acted on.
struct ClinicMenus : ::testing::Test {
    fx::block_set b{};
    page_rec *p = nullptr;
    service_rec *peds = nullptr;
    int monday = 0;
    pop_list l{};
    void SetUp() override {
        fx::use_temp_folder("clpop");
        b = fx::small_block();
        monday = day_number(7, 7, 2025);
        p = fx::clinic_week(b.pgy1->id, monday);
        peds = fx::clinic("Peds", "Pd");
        // The half-day arrays must exist before a value is stored in them on the next line.
        ensure_clinic_day_arrays(b.ann);
        b.ann->clinic_am->v[day_index(monday)] = (int16_t)peds->id;
        fx::show(p);
        // Cleared after the schedule is built, so the first undo_apply of a test takes back the
        // test's own change.
        undo_clear();
        // 0 selects the morning and 1 the afternoon.
        clinic_half = 0;
        cursor_row = row_of(b.ann);
        cursor_col = 1; // Monday
    }
    void TearDown() override {
        // install_record_hooks sets this global in one of the tests; the others are not to find it
        // set.
        clinic_cell_delete_hook = nullptr;
        clear_schedule();
    }
    int row_of(const obj_rec *r) { return row_of_obj(r->id); }
    // Day values are signed 16-bit numbers. The cast keeps one with its top bit set from coming
    // out negative, so it can be compared with an id that has CLINIC_CANCELLED added.
    int entry() { return (uint16_t)b.ann->clinic_am->v[day_index(monday)]; }
    // Builds the cursor cell's menu and chooses the item that begins so.
    int choose(const char *item) {
        clinic_cell_build(&l);
        int i = pop_find(&l, item);
        // -1 tells a missing item from the result of clinic_cell_act, which is 1 for a change
        // made.
        if (i < 0) return -1;
        return clinic_cell_act(&l, pop_pick(&l, i));
    }
};

TEST_F(ClinicMenus, CancelReinstateAndEraseEachOneUndoStep) {
    clinic_cell_build(&l);
    texts t = items_of(l);
    // The first four items are read by index below, so a shorter menu must end the test here.
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0], "&Cancel clinic");
    EXPECT_EQ(t[1], "&Erase assignment");
    EXPECT_EQ(t[2], "");
    EXPECT_EQ(t[3], "Clinic &times...");

    ASSERT_EQ(choose("&Cancel clinic"), 1);
    EXPECT_EQ(entry(), peds->id | CLINIC_CANCELLED);
    clinic_cell_build(&l);
    EXPECT_EQ(items_of(l)[0], "&Reinstate clinic") << "a cancelled clinic offers to reinstate it";
    undo_apply();
    EXPECT_EQ(entry(), peds->id) << "one undo step gives the clinic back";

    choose("&Cancel clinic");
    ASSERT_EQ(choose("&Reinstate clinic"), 1);
    EXPECT_EQ(entry(), peds->id);
    undo_apply();
    EXPECT_EQ(entry(), peds->id | CLINIC_CANCELLED) << "undoing the reinstatement cancels again";

    // The last undo left the clinic cancelled, so this erases a cancelled one, and undoing it must
    // bring back the mark along with the id.
    ASSERT_EQ(choose("&Erase assignment"), 1);
    EXPECT_EQ(entry(), 0);
    undo_apply();
    EXPECT_EQ(entry(), peds->id | CLINIC_CANCELLED);
}

TEST_F(ClinicMenus, KeyboardFormsActAsTheMenuWould) {
    EXPECT_EQ(clinic_cell_popup(2), 0) << "nothing to reinstate on a clinic that stands";
    EXPECT_EQ(entry(), peds->id);
    EXPECT_EQ(clinic_cell_popup(1), 1);
    EXPECT_EQ(entry(), peds->id | CLINIC_CANCELLED) << "mode 1 cancels a standing clinic";
    EXPECT_EQ(clinic_cell_popup(2), 1);
    EXPECT_EQ(entry(), peds->id) << "mode 2 reinstates it";
    clinic_cell_popup(1);
    EXPECT_EQ(clinic_cell_popup(1), 1);
    EXPECT_EQ(entry(), 0) << "mode 1 on a cancelled clinic erases the cell";
    EXPECT_EQ(clinic_cell_popup(1), 0) << "an empty cell stays as it is";

    // The PM half-day is a cell of its own.
    b.ann->clinic_am->v[day_index(monday)] = (int16_t)peds->id;
    b.ann->clinic_pm->v[day_index(monday)] = (int16_t)peds->id;
    clinic_half = 1;
    clinic_cell_popup(1);
    EXPECT_EQ((uint16_t)b.ann->clinic_pm->v[day_index(monday)], peds->id | CLINIC_CANCELLED);
    EXPECT_EQ(entry(), peds->id) << "the AM half-day is untouched";
}

TEST_F(ClinicMenus, DeleteGoesThroughTheCellsMenu) {
    install_record_hooks();
    ASSERT_NE(clinic_cell_delete_hook, nullptr) << "the shell points Delete at the clinic menu";
    key_move(VKEY_DELETE, 1);
    EXPECT_EQ(entry(), peds->id | CLINIC_CANCELLED) << "Delete cancels first";
    key_move(VKEY_DELETE, 1);
    EXPECT_EQ(entry(), 0) << "then erases";
    // Takes back only the second Delete; the cancelling before it was a step of its own.
    undo_apply();
    EXPECT_EQ(entry(), peds->id | CLINIC_CANCELLED);
}

TEST_F(ClinicMenus, TheStaffMenuFiltersRowsByService) {
    // Ann works ICU through the week, Bo Wards; Bo covers ICU on Wednesday
    // through the cross-cover layer only in the second case.
    for (int d = 0; d < 7; d++) {
        fx::set_day(b.ann, day_index(monday + d), b.icu->id);
        fx::set_day(b.bo, day_index(monday + d), b.wards->id);
    }
    count_page_rows();
    int before = page_row_count;
    ASSERT_EQ(before, 2);
    // With 0 as second argument only people on the service itself count. The result is the number
    // of rows left.
    EXPECT_EQ(filter_rows_by_service(b.icu->id, 0), 1);
    EXPECT_EQ(page_row_count, 1);
    EXPECT_EQ(row_filter, b.icu->id);
    EXPECT_EQ(row_of(b.ann), 1);
    // A new filter replaces the one before instead of narrowing it: Bo's row was hidden under ICU
    // and is row 1 now.
    EXPECT_EQ(filter_rows_by_service(b.wards->id, 0), 1);
    EXPECT_EQ(row_of(b.bo), 1);
    b.icu->pool[0] = (int16_t)b.wards->id;
    EXPECT_EQ(filter_rows_by_service(b.icu->id, 1), 2) << "with its pool ICU takes Wards' people";
    // Service 0 takes the filter off, and both rows are back.
    EXPECT_EQ(filter_rows_by_service(0, 0), 2);
    EXPECT_EQ(page_row_count, 2);
    EXPECT_EQ(row_filter, 0);
}

} // namespace
