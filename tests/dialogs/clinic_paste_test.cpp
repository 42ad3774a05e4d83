// Pasting clinics from a clinic cell's menu, chosen by its letters in the
// menu on the screen: after Copy of one clinic cell the menu offers
// "&Paste clinic", after Copy of a week "&Paste clinics" and "Paste to end
// of &year", which lays the week again every seven days until the page's
// first day would reach the end of the academic year. Each paste is one
// undo step; a copy without clinic data offers no paste.
#include "dialog_fixture.h"

#include <QtTest/QTest>

#include "fixture.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/range_sel.h"
#include "model/undo.h"
#include "panels/clinic_slots.h"
#include "panels/refresh.h"
#include "schedfile/clipboard.h"
#include "shell/clinic_popup.h"
#include "shell/pop_texts.h"
#include "shell/popup_items.h"
#include "views/cursor.h"

namespace {

struct ClinicPaste : DialogTest {
    fx::block_set b{};
    page_rec *p = nullptr;
    service_rec *peds = nullptr, *gi = nullptr;
    int monday = 0, mon = 0;
    pop_list l{};
    void SetUp() override {
        DialogTest::SetUp();
        fx::use_temp_folder("clpaste");
        b = fx::small_block();
        monday = day_number(7, 7, 2025);
        mon = day_index(monday);
        p = fx::clinic_week(b.pgy1->id, monday);
        peds = fx::clinic("Peds", "Pd");
        gi = fx::clinic("GI", "GI");
        ensure_clinic_day_arrays(b.ann);
        ensure_clinic_day_arrays(b.bo);
        b.ann->clinic_am->v[mon] = (int16_t)peds->id;   // Monday AM
        b.ann->clinic_pm->v[mon + 2] = (int16_t)gi->id; // Wednesday PM
        b.ann->clinic_am->v[mon + 4] = (int16_t)gi->id; // Friday AM
        fx::show(p);
        undo_clear();
        clinic_half = 0;
        clinic_data_mark = 0;
        sel_state = 0;
    }
    void TearDown() override {
        sel_state = 0;
        clear_schedule();
        DialogTest::TearDown();
    }
    int row_of(const obj_rec *r) { return row_of_obj(r->id); }
    void at(const staff_rec *s, int col) {
        cursor_row = row_of(s);
        cursor_col = col;
    }
    // The cursor cell's menu on the screen, answered with a key.
    int menu_with_key(Qt::Key key) {
        when([] { return QApplication::activePopupWidget() != nullptr; },
             [key] { QTest::keyClick(QApplication::activePopupWidget(), key); }, [] { end_menu(); });
        return clinic_cell_popup(0);
    }
    texts items() {
        clinic_cell_build(&l);
        return items_of(l);
    }
    static bool has(const texts &t, const char *item) {
        for (const std::string &s : t)
            if (s == item) return true;
        return false;
    }
    int am(const staff_rec *s, int i) { return (uint16_t)s->clinic_am->v[i]; }
    int pm(const staff_rec *s, int i) { return (uint16_t)s->clinic_pm->v[i]; }
};

TEST_F(ClinicPaste, OneCopiedCellPastesOntoAnotherPersonsDayAsOneUndoStep) {
    at(b.ann, 1);
    EXPECT_FALSE(has(items(), "&Paste clinic")) << "nothing copied yet";
    copy_command();
    EXPECT_EQ(clinic_data_mark, 1);
    at(b.bo, 3);
    texts t = items();
    EXPECT_TRUE(has(t, "&Paste clinic"));
    EXPECT_FALSE(has(t, "Paste to end of &year")) << "one cell has no length to repeat";
    ASSERT_EQ(menu_with_key(Qt::Key_P), 1);
    EXPECT_EQ(am(b.bo, mon + 2), peds->id) << "Bo's Wednesday morning";
    EXPECT_EQ(am(b.bo, mon), 0);
    undo_apply();
    EXPECT_EQ(am(b.bo, mon + 2), 0) << "one Undo takes the paste back";
}

TEST_F(ClinicPaste, AWeekPastedToTheEndOfTheYearRepeatsEverySevenDays) {
    sel_anchor_col = 1, sel_anchor_row = row_of(b.ann), sel_end_col = 7, sel_end_row = row_of(b.ann);
    sel_state = 1;
    at(b.ann, 1);
    copy_command();
    sel_state = 0;
    EXPECT_EQ(clinic_data_mark, 2);
    at(b.bo, 1);
    texts t = items();
    EXPECT_TRUE(has(t, "&Paste clinics"));
    EXPECT_TRUE(has(t, "Paste to end of &year"));
    int first = p->jd;
    ASSERT_EQ(menu_with_key(Qt::Key_Y), 1);
    EXPECT_EQ(p->jd, first) << "the page's first day is put back";
    EXPECT_EQ(clinic_data_mark, 2) << "the copy is a block again";
    int weeks = 0;
    for (int w = mon; w < 436; w += 7, weeks++) {
        ASSERT_EQ(am(b.bo, w), peds->id) << "Monday at index " << w;
        ASSERT_EQ(pm(b.bo, w + 2), gi->id) << "Wednesday at index " << w + 2;
        ASSERT_EQ(am(b.bo, w + 4), gi->id) << "Friday at index " << w + 4;
        ASSERT_EQ(am(b.bo, w + 1), 0);
    }
    EXPECT_GT(weeks, 40);
    int past = mon + 7 * weeks;
    EXPECT_EQ(am(b.bo, past), 0) << "no week starts on or after the year's end";
    EXPECT_EQ(am(b.bo, mon - 7), 0) << "nothing before the cursor's week";
    EXPECT_EQ(am(b.ann, mon + 7), 0) << "the source row is left alone";

    // A plain paste of the same copy lays the week once.
    at(b.bo, 1);
    undo_clear();
    for (int i = 1; i <= DAY_LAST_INDEX; i++) b.bo->clinic_am->v[i] = b.bo->clinic_pm->v[i] = 0;
    ASSERT_EQ(menu_with_key(Qt::Key_P), 1);
    EXPECT_EQ(am(b.bo, mon), peds->id);
    EXPECT_EQ(am(b.bo, mon + 7), 0);
}

TEST_F(ClinicPaste, ACopyWithoutClinicsOffersNoPaste) {
    at(b.ann, 1);
    copy_command();
    ASSERT_EQ(clinic_data_mark, 1);
    // Cy, on the other staff type's block page, has no clinic days: a copy
    // of Cy's cell forgets the clinic copy.
    fx::show(b.page2);
    cursor_row = row_of(b.cy);
    cursor_col = 1;
    ASSERT_EQ(b.cy->clinic_am, nullptr);
    copy_command();
    EXPECT_EQ(clinic_data_mark, 0);
    fx::show(p);
    at(b.ann, 2);
    EXPECT_FALSE(has(items(), "&Paste clinic"));
}

} // namespace
