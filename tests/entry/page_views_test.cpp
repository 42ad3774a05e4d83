// Going to pages and switching their views: call and shift pages made on
// demand, the view modes' own periods, the block page of a staff type and
// the staff types of the all-staff view.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "model/pages.h"
#include "model/rect.h"
#include "model/term.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "shell/ask_dialog.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/messages.h"

namespace {

int page_count() {
    int n = 0;
    for (obj_rec *p = page_list; p; p = p->next) n++;
    return n;
}

// Searches lines of age 0 to 39 in the terminal ring for a substring. A null line is skipped
// rather than ending the search, and text older than that counts as absent.
int log_has(const char *text) {
    for (int age = 0; age < 40; age++) {
        const char *l = term_ring_line(age);
        if (l && strstr(l, text)) return 1;
    }
    return 0;
}

} // namespace

TEST(GoToPage, CallOrShiftRequestWithOnlyShiftServicesMakesTheShiftPage) {
    fx::call_schedule();
    sch_hdr.ones = 0;
    service_rec *er = fx::service("ER");
    // The service's call_type of -1 is what makes this a shift page.
    // ANewPageShowsTheDayOfTheGivenColumn uses 1 instead and gets a call page.
    er->call_type = -1;
    fx::line("ER day", er)->call_type = -1; // the page is typed by its lines
    msgbox_clear();
    page_rec *pg = godpg(20, 0);
    ASSERT_NE(pg, nullptr);
    EXPECT_EQ(pg->kind_field, PAGE_SHIFT);
    EXPECT_EQ(cpg, pg);
    // last_call_page_type records the kind that was settled on, not the 20 that was asked for.
    EXPECT_EQ(last_call_page_type, PAGE_SHIFT);
    EXPECT_EQ(page_count(), 1);
    EXPECT_EQ(msgbox_shown_count(), 0);
    // Asked again, the page is found, not made again.
    EXPECT_EQ(godpg(20, 0), pg);
    EXPECT_EQ(page_count(), 1);
}

TEST(GoToPage, MissingCallPageTakesTheShiftPageInACallSchedule) {
    fx::call_schedule();
    sch_hdr.ones = 0;
    service_rec *med = fx::service("Medicine");
    // With call_type 1 Medicine could fill a call page, so the shift page comes back because it
    // already exists and not for want of a service.
    med->call_type = 1;
    page_rec *shifts = fx::page(PAGE_SHIFT, "Shifts");
    page_rec *pg = godpg(PAGE_CALL, 0);
    EXPECT_EQ(pg, shifts);
    EXPECT_EQ(page_count(), 1);
}

TEST(GoToPage, NoServiceThatCanFillThePageIsToldAndChangesNothing) {
    fx::call_schedule();
    sch_hdr.ones = 0;
    // The record of shown boxes is emptied first, so that the count of 1 and the text at index 0
    // belong to this request alone.
    msgbox_clear();
    EXPECT_EQ(godpg(PAGE_CALL, 0), nullptr);
    EXPECT_EQ(page_list, nullptr);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "No rotations are configured to take call.\rClick on a rotation and use the Infobox to change "
                 "settings.");
}

TEST(GoToPage, ANewPageShowsTheDayOfTheGivenColumn) {
    fx::block_set b = fx::small_block();
    service_rec *er = fx::service("ER");
    er->call_type = 1;
    fx::show(b.page1);
    b.page1->jd = sched_first_jd;
    b.page1->ndays = 365;
    b.page1->col_unit = 0;
    fx::show(b.page1);
    // Row 0 of column 100 gives that column's day number. The check below wants it more than 40
    // days into the schedule, so that a period near the schedule's first day cannot contain it by
    // chance.
    int day = cell_obj_id(100, 0);
    ASSERT_GT(day, sched_first_jd + 40);
    page_rec *pg = godpg(PAGE_CALL, 100);
    ASSERT_NE(pg, nullptr);
    // The new page's period is computed first (a month); then it is moved
    // to the day when it does not show it.
    EXPECT_LE(pg->jd, day);
    // The bound is inclusive: a day equal to jd + ndays still passes.
    EXPECT_LE(day, pg->jd + pg->ndays);
    EXPECT_GT(pg->ndays, 0);
}

// Common start for the view mode tests: both block pages are in the table view with ndays 365 from
// the schedule's first day. Slot 0 of mode_jd and mode_ndays is the table's own period and is
// filled to match; slot 1 is the calendar's, which a test fills when the calendar's period matters
// to it.
struct BlockModes : ::testing::Test {
    fx::block_set b;
    int j0 = 0;
    void SetUp() override {
        b = fx::small_block();
        j0 = sched_first_jd;
        for (page_rec *p : {b.page1, b.page2}) {
            p->view_mode = VIEW_TABLE;
            p->jd = j0;
            p->ndays = 365;
            p->mode_jd[0] = j0;
            p->mode_ndays[0] = 365;
        }
        // Showing page1 last makes it the current page, and set_view_mode takes no page but works
        // on the current one.
        fx::show(b.page1);
    }
};

TEST_F(BlockModes, EachModeKeepsItsOwnPeriod) {
    // The calendar's start equals the table's, so its longer length of 400 is accepted. A
    // different start is what leads to the repair in the next test.
    b.page1->mode_jd[1] = j0;
    b.page1->mode_ndays[1] = 400; // the calendar shows more days: kept
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    EXPECT_EQ(b.page1->view_mode, VIEW_CALENDAR);
    EXPECT_EQ(b.page2->view_mode, VIEW_CALENDAR); // every page of the type
    EXPECT_EQ(b.page1->ndays, 400);
    EXPECT_TRUE(calendar_view);
    // The live ndays is changed here, not the slot. Leaving the calendar has to store 420 in slot
    // 1, or the second visit would bring back 400.
    b.page1->ndays = 420; // changed while in the calendar
    ASSERT_EQ(set_view_mode(VIEW_TABLE), 1);
    EXPECT_EQ(b.page1->jd, j0);
    EXPECT_EQ(b.page1->ndays, 365);
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    EXPECT_EQ(b.page1->ndays, 420);
}

TEST_F(BlockModes, ACalendarOffTheTableDatesIsRepairedAndLogged) {
    // The calendar slot starts 30 days after the table's period. On entry the table's j0 and 365
    // replace it, and slot 1 is rewritten too, so the wrong start does not return at the next
    // switch.
    b.page1->mode_jd[1] = j0 + 30;
    b.page1->mode_ndays[1] = 100;
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    EXPECT_EQ(b.page1->jd, j0);
    EXPECT_EQ(b.page1->ndays, 365);
    EXPECT_EQ(b.page1->mode_jd[1], j0);
    EXPECT_TRUE(log_has("Fix Block Dates"));
}

TEST_F(BlockModes, TheCursorAndScrollOfEachModeComeBack) {
    cursor_col = 5;
    cursor_row = 2;
    b.page1->scrlx = 3;
    set_view_mode(VIEW_CALENDAR);
    // The cursor is moved to 1, 1 while the calendar is up, so the 5 and 2 expected below can only
    // come from what was saved on leaving the table.
    cursor_col = 1;
    cursor_row = 1;
    set_view_mode(VIEW_TABLE);
    EXPECT_EQ(cursor_col, 5);
    EXPECT_EQ(cursor_row, 2);
    EXPECT_EQ(b.page1->scrlx, 3);
}

TEST_F(BlockModes, AllStaffViewNeedsACallPage) {
    msgbox_clear();
    // A refused switch returns 0, leaves the page in its old mode and shows one message. The same
    // call returns 1 once a call page exists and last_call_page_type names its kind.
    EXPECT_EQ(set_view_mode(VIEW_ALL_STAFF), 0);
    EXPECT_EQ(b.page1->view_mode, VIEW_TABLE);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "There's no call schedule to tally.");
    fx::page(PAGE_CALL, "Call");
    last_call_page_type = PAGE_CALL;
    fx::show(b.page1);
    EXPECT_EQ(set_view_mode(VIEW_ALL_STAFF), 1);
    EXPECT_TRUE(class_view);
}

TEST_F(BlockModes, SkillPageWithTheCursorAtADayAndRow) {
    b.page2->col_unit = 0;
    // page1 is current at this point, so the staff type's id alone has to lead to page2. The
    // column is compared after the move, because day_to_column is given no page.
    goto_skill_page(b.pgy2->id, j0 + 9, 2);
    EXPECT_EQ(cpg, b.page2);
    EXPECT_EQ(cursor_col, day_to_column(j0 + 9));
    EXPECT_EQ(cursor_row, 2);
}

TEST_F(BlockModes, StaffTypesOfTheAllStaffView) {
    several_skills_chosen = 0;
    toggle_skill_filter(b.pgy2->id);
    EXPECT_EQ(b.pgy1->vc.view_flags[7], 1); // the page's own type joins
    EXPECT_EQ(b.pgy2->vc.view_flags[7], 1);
    EXPECT_EQ(several_skills_chosen, 1);
    // The second toggle takes pgy2 out again. pgy1 keeps its flag, but one type alone is not
    // several, so several_skills_chosen falls back to 0.
    toggle_skill_filter(b.pgy2->id);
    EXPECT_EQ(b.pgy1->vc.view_flags[7], 1);
    EXPECT_EQ(b.pgy2->vc.view_flags[7], 0);
    EXPECT_EQ(several_skills_chosen, 0);
}

TEST_F(BlockModes, EmptyRowIsAPlaceholderPersonOfThePage) {
    // add_empty_row builds on page_row_count, so the rows must be counted first: 2 becomes 3, and
    // the cursor lands on row 3 in the heading column.
    count_page_rows(); // as going to the page does
    int rows = page_row_count;
    ASSERT_EQ(rows, 2); // Ann and Bo
    ASSERT_EQ(add_empty_row(), 1);
    EXPECT_EQ(page_row_count, rows + 1);
    EXPECT_EQ(cursor_row, page_row_count);
    EXPECT_EQ(cursor_col, 0);
    // The empty row is a real staff record named "<>" whose kind_field holds the page's staff
    // type. remove_list_entry removes such a person without asking.
    EXPECT_STREQ(last_obj(OBJ_STAFF)->name, "<>");
    EXPECT_EQ(last_obj(OBJ_STAFF)->kind_field, b.pgy1->id);
}

// File New in a block schedule asks first whether to add a page.
TEST(FileNew, BlockScheduleQuestionCancelLeavesTheSchedule) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    // A static can be used inside the lambda without a capture, and only a lambda without captures
    // converts to a plain function pointer.
    static const char *asked;
    auto keep_runner = ask_dialog_runner;
    ask_dialog_runner = [](const char *t, int, const char *) -> intptr_t {
        asked = t;
        return 2; // Cancel
    };
    asked = nullptr;
    file_new_cmd();
    EXPECT_STREQ(asked, "FILENEW");
    // The Cancel is dealt with inside the command: the flag reads 0 afterwards, and the page and
    // both block pages are still there.
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(cpg, b.page1);
    EXPECT_EQ(count_block_pages(), 2);
    // The runner is global, so it must be put back for later tests. The checks above are all
    // EXPECTs, which do not leave the test when they fail; an ASSERT there could skip this line.
    ask_dialog_runner = keep_runner;
}

TEST(DayFlags, RangeSetsAndClearsTheSecondBitAndCounts) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    obj_rec *r = b.ann;
    // The end index is exclusive, so 5 to 5 covers no day and does not even create the xpay array.
    EXPECT_EQ(set_day_flag_range(r, 1, 1, 5, 5), 0); // an empty range changes nothing
    EXPECT_EQ(r->xpay, nullptr);
    // A third argument of 1 sets the bit worth 2 on days 1 to 300; day 301 is the exclusive end
    // and stays clear.
    set_day_flag_range(r, 1, 1, 1, 301);
    ASSERT_NE(r->xpay, nullptr);
    EXPECT_EQ(r->xpay->v[1] & 3, 2);
    EXPECT_EQ(r->xpay->v[300] & 3, 2);
    EXPECT_EQ(r->xpay->v[301] & 3, 0);
    // A third argument of -1 only asks. 300 days are marked here, which is above 200 and gives 1;
    // after the clearing below the same question gives 0.
    EXPECT_EQ(set_day_flag_range(r, 1, -1, 1, 1165), 1); // more than 200 marked
    r->xpay->v[10] = 1;                                   // bit a alone is kept
    set_day_flag_range(r, 1, 0, 1, 301);
    EXPECT_EQ(r->xpay->v[10], 1);
    EXPECT_EQ(r->xpay->v[11] & 3, 0);
    EXPECT_EQ(set_day_flag_range(r, 1, -1, 1, 1165), 0);
}

TEST(DayFlags, ServiceOnADayOrInItsPool) {
    fx::block_set b = fx::small_block();
    b.icu->pool[0] = (int16_t)b.wards->id;
    // The result is 1 when the day holds the service itself, 2 when it holds a service from its
    // pool, and 0 otherwise.
    EXPECT_EQ(svc_day_has(b.ann, 1, b.icu->id), 1);
    EXPECT_EQ(svc_day_has(b.cy, 1, b.icu->id), 2); // Wards is in ICU's pool
    // svc_exact_match switches the pool off, which turns Cy's 2 into 0. It is a global and is
    // reset before the next check.
    svc_exact_match = 1;
    EXPECT_EQ(svc_day_has(b.cy, 1, b.icu->id), 0);
    svc_exact_match = 0;
    EXPECT_EQ(svc_day_has(b.bo, 1, b.icu->id), 0);
}

TEST(DayFlags, PoolLookupInANewDocument) {
    // The second document frees the first one's services.
    for (int round = 0; round < 2; round++) {
        fx::block_set b = fx::small_block();
        b.icu->pool[0] = (int16_t)b.wards->id;
        EXPECT_EQ(svc_day_has(b.cy, 1, b.icu->id), 2) << round;
    }
}

TEST(ServiceDayStaff, OnlyDaysOffTheColumnsMainPersonAreDrawn) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 4; // a column per block
    fx::show(b.page1);
    int first = column_day_index(1), n = block_length(1);
    // The block must be long enough for first + 2 and first + 3, used below, to fall inside column
    // 1.
    ASSERT_GT(n, 5);
    for (int k = 0; k < n; k++) fx::set_day(b.icu, first + k, b.ann->id);
    // tally_work[0] is pointed at its store before element 1 is written. That element names Ann as
    // the main person of column 1, so her own days are not drawn.
    b.icu->tally_work[0] = b.icu->tally_store[0];
    b.icu->tally_work[0][1] = (int16_t)b.ann->id;
    rect_rec r = {0, 0, 300, 20};
    int hot_before = 0;
    for (obj_rec *h = hotspot_list; h; h = h->next) hot_before++;
    EXPECT_EQ(svc_day_staff_text(b.icu, &r, 1, nullptr), 0);
    fx::set_day(b.icu, first + 2, b.bo->id);
    fx::set_day(b.icu, first + 3, b.bo->id);
    // The result counts days, so it is 2, while the two adjoining days of the same person share a
    // single hotspot.
    EXPECT_EQ(svc_day_staff_text(b.icu, &r, 1, nullptr), 2);
    int hot = 0;
    const char *text = nullptr;
    // The loop leaves text at the last hotspot of the list, so the check below relies on the new
    // one standing at the end.
    for (obj_rec *h = hotspot_list; h; h = h->next, hot++) text = h->name;
    EXPECT_EQ(hot, hot_before + 1); // one run of Bo's days
    {
        ASSERT_NE(text, nullptr);
        std::string expect = std::string(weekday_abbrev(day_of_index(first + 2))) + "," +
                             weekday_abbrev(day_of_index(first + 3)) + ":  Bo Chen";
        EXPECT_EQ(std::string(text).substr(0, expect.size()), expect);
    }
}

TEST_F(BlockModes, StatisticsCommandLeavesTheAllStaffViewToTheModeBefore) {
    // Without a call page the switch to the all-staff view would be refused.
    fx::page(PAGE_CALL, "Call");
    last_call_page_type = PAGE_CALL;
    fx::show(b.page1);
    ASSERT_EQ(set_view_mode(VIEW_CALENDAR), 1);
    ASSERT_EQ(set_view_mode(VIEW_ALL_STAFF), 1);
    ASSERT_TRUE(class_view);
    do_command(CMD_STATISTICS, 0);
    EXPECT_FALSE(class_view);
    EXPECT_EQ(b.page1->view_mode, VIEW_CALENDAR);
    // A page that remembers no other mode goes back to the table.
    set_view_mode(VIEW_ALL_STAFF);
    // This is set after entering the all-staff view because entering it records the mode before.
    // Going back to VIEW_ALL_STAFF would never leave the view, hence the table.
    b.page1->prev_view_mode = VIEW_ALL_STAFF;
    do_command(CMD_STATISTICS, 0);
    EXPECT_FALSE(class_view);
    EXPECT_EQ(b.page1->view_mode, VIEW_TABLE);
}
