// The Weekly clinics box, clicked as a user clicks a check: one undo step,
// the ten checks into the person's weekly pattern, the person's cells
// highlighted on a page of lines with the clinic highlight option (the
// code stays the person's through the repaint that shows it, even with
// the cursor-match highlight off), and the focus back in the main window.
#include "dialog_fixture.h"

#include "fixture.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_boxes.h"
#include "platform/control.h"
#include "platform/messages.h"
#include "schedfile/header.h"
#include "views/highlight.h"

namespace {

struct WeeklyClinicsBox : DialogTest {
    sch_header_rec saved_hdr;
    uint8_t saved_match = 0;
    fx::call_set c;
    void SetUp() override {
        DialogTest::SetUp();
        saved_hdr = sch_hdr;
        saved_match = settings.hl_match;
        c = fx::small_call();
        c.calls->col_unit = 0;
        c.calls->jd = sched_first_jd;
        c.calls->ndays = 90;
        fx::show(c.calls);
        // The cursor on Ann's day on Med call.
        cursor_row = row_of_obj(c.med_call->id);
        cursor_col = day_to_column(day_of_index(1));
        sch_hdr.clsh = 1;
        settings.hl_match = 0;
    }
    void TearDown() override {
        close_clinic_dialog();
        hl_codes[0] = 0;
        settings.hl_match = saved_match;
        sch_hdr = saved_hdr;
        DialogTest::TearDown();
    }
    void click(int id) {
        check_dlg_button(clinic_hwnd, id, is_dlg_button_checked(clinic_hwnd, id) ? CHECK_OFF : CHECK_ON);
        send_message(clinic_hwnd, MSG_COMMAND, (uintptr_t)id | (uintptr_t)BUTTON_CLICKED << 16, 0);
    }
};

TEST_F(WeeklyClinicsBox, ACheckTakesOneStepHighlightsThePersonAndGivesBackTheFocus) {
    ASSERT_EQ(cell_obj_id(cursor_col, cursor_row), c.ann->id) << "the cursor on Ann's cell";
    ASSERT_TRUE(open_clinic_dialog());
    ASSERT_NE(clinic_hwnd, nullptr);
    pump();
    ASSERT_TRUE(is_enabled(get_item(clinic_hwnd, 102))) << "the box shows Ann";
    int steps = undo_top;
    click(102); // Tuesday AM
    EXPECT_EQ(c.ann->clinic_flags[2], 1);
    EXPECT_EQ(c.ann->clinic_flags[0], 0);
    ASSERT_EQ(undo_top, steps + 1);
    EXPECT_EQ(undo_stack[undo_top - 1]->kind, 7);
    EXPECT_EQ(hl_codes[0], c.ann->id) << "the person's cells are highlighted";
    EXPECT_EQ(get_focus(), main_hwnd);

    // Off again: another step, and the pattern as it was.
    click(102);
    EXPECT_EQ(c.ann->clinic_flags[2], 0);
    EXPECT_EQ(undo_top, steps + 2);

    // Without the clinic highlight option nobody is highlighted.
    sch_hdr.clsh = 0;
    hl_codes[0] = 0;
    click(103);
    EXPECT_EQ(c.ann->clinic_flags[3], 1);
    EXPECT_EQ(hl_codes[0], 0);
}

} // namespace
