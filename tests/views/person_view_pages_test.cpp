// The person view over a page that is not the call schedule's: an undo step
// recorded on the clinic page makes that page current while the view stays
// on, and the person's days are still painted as the call page shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "record_target.h"
#include "rules/request_entry.h"
#include "views/person_view.h"

namespace {

std::vector<std::string> painted_texts() {
    dc_rec *dc = paint_page_recorded(1400, 700);
    std::vector<std::string> texts = record_lines(dc, "text_out");
    end_record_target(dc);
    return texts;
}

TEST(PersonViewPages, AClinicPageMadeCurrentByAnUndoIsPaintedAsTheCallPage) {
    fx::call_month_set m = fx::call_month();
    msgbox_test_mode(1);
    page_rec *clinics = fx::clinic_week(0, m.calls->jd);
    fx::show(clinics);
    count_page_rows();
    cursor_col = 1, cursor_row = 1;
    ASSERT_EQ(undo_push(1, staff_list, 0, 0), 1);
    fx::show(m.calls);
    ASSERT_EQ(enter_person_view(1), 1);
    std::vector<std::string> on_calls = painted_texts();
    ASSERT_FALSE(on_calls.empty());

    undo_apply();
    ASSERT_EQ(cpg, clinics) << "the step's page is current";
    ASSERT_TRUE(person_view);
    EXPECT_EQ(painted_texts(), on_calls);
    EXPECT_EQ(cpg, clinics) << "the clinic page stays current after the paint";

    enter_person_view(0);
    EXPECT_EQ(use_call_page(), nullptr) << "nothing to do outside the person view";
    EXPECT_EQ(cpg, clinics);
    undo_clear();
    redo_clear();
    msgbox_test_mode(0);
    fx::show(m.calls); // the clinic page's view flags do not stay for the next test
    clear_schedule();
}

// The calendar of one person paints the person shown, whoever comes first
// in the staff list: Bo's vacation shows on his calendar and not on Ann's.
TEST(PersonViewPages, TheCalendarPaintsThePersonShownNotTheFirstPerson) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    ASSERT_EQ(enter_person_view(1), 1);
    auto shows_vacation = [] {
        for (const std::string &t : painted_texts())
            if (t.find("\"Vacation\"") != std::string::npos) return true;
        return false;
    };
    for (staff_rec *p : {m.ann, m.bo, m.ann}) {
        infobox_set_staff(p);
        ASSERT_EQ(person_view_staff(), p);
        EXPECT_EQ(shows_vacation(), p == m.bo) << "the calendar of " << p->name;
    }
    enter_person_view(0);
    clear_schedule();
}

} // namespace
