// The current page's view flags per page type and view mode, goto_page and
// the row counts, and the kinds of cells.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "schedfile/new_schedule.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/settings.h"
#include "tally/tally_ranges.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/hotspots.h"

namespace {

// The derivation of the flags reads globals that outlive a test, so they are put back both before
// and after each case. In TearDown the view is reset first, while the schedule is still there, and
// only then is the schedule cleared. A test that sets a global outside reset_view, such as
// row_mode or calendar_heading_rows, has to put it back itself.
struct ViewFlags : ::testing::Test {
    void SetUp() override { reset_view(); }
    void TearDown() override {
        reset_view();
        clear_schedule();
    }
    // Static and free of page access, so the table tests can also call it between two cases of one
    // loop. It drops infobox_service too, a pointer into the schedule that must not be kept once
    // that schedule is replaced.
    static void reset_view() {
        person_view = 0;
        person_table_view = away_picker_mode = 0;
        settings.staffing_report = 0;
        forced_cell_kind = 0;
        infobox_service = nullptr;
        telc_view = 0;
        last_block_page_id = 0;
    }
};

// One row per case: the schedule and the page, then the flags expected.
struct flag_case {
    const char *name;
    // The inputs. acad picks a block or a call schedule; mode, unit and xpos go into the page
    // record, by_service into settings.staffing_report, pview and ptable into the person view
    // globals. shift_lines is the number of extra shift lines, and any value but 0 also turns the
    // service and its call line into shifts.
    int acad, type, mode, unit, xpos, by_service, pview, ptable, shift_lines;
    // expected
    int block, call, shift, callshift, clinic, calendar, cls, transposed, svc, wmask, swapped, indirect, kind,
        slot, content, mode_after;
};

// The rows are positional: the name, nine inputs, then sixteen expected values, so a new field
// needs a value at the same place in every row. In "block by service" the inputs 1, 1, 0, 3, 0, 1,
// 0, 0, 0 mean a block schedule, page type 1, mode 0, unit 3 and by_service on. Expected are
// block, transposed and indirect at 1, kind 3, slot 0, content 3 and the mode left at 0.
const flag_case flag_cases[] = {
    // name                         acad type m unit xpos bys pv pt sl | blk cal shf cs cln cv cls tr svc wm
    // sw ind kind slot ci mode
    {"block table of 4-week columns",
     1,
     1,
     0,
     3,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0},
    {"block table of day columns", 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"block calendar", 1, 1, 1, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1},
    {"block all-staff view", 1, 1, 2, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 2, 2},
    {"block by service", 1, 1, 0, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 3, 0, 3, 0},
    {"all-staff view wins over by service",
     1,
     1,
     2,
     3,
     0,
     1,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     2,
     2,
     2},
    {"block days down is no axis swap",
     1,
     1,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0},
    {"clinic page", 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {"clinic page by service", 1, 9, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 3, 0, 3, 0},
    {"call page", 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {"call page in mode 2 goes back to 0",
     0,
     2,
     2,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     0},
    {"call page of week columns", 0, 2, 0, 7, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0},
    {"call calendar of week columns",
     0,
     2,
     1,
     7,
     0,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     1,
     0,
     1,
     0,
     0,
     1,
     0,
     0,
     0,
     2,
     1,
     1,
     1},
    {"call page days down", 0, 2, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 1, 1, 4, 4, 0, 0},
    {"call calendar never swaps", 0, 2, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 2, 1, 1, 1},
    {"call page mostly shifts is a shift page",
     0,
     2,
     0,
     0,
     0,
     0,
     0,
     0,
     3,
     0,
     0,
     1,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     0},
    {"shift page without shifts is a call page",
     0,
     3,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     0},
    {"person view calendar", 0, 3, 0, 0, 0, 0, 1, 0, 3, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0},
    {"person view table", 0, 3, 0, 0, 0, 0, 1, 1, 3, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0},
    {"person view table days down",
     0,
     3,
     0,
     0,
     1,
     0,
     1,
     1,
     3,
     0,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     1,
     1,
     6,
     0,
     0,
     0},
    {"person view on a block page",
     1,
     1,
     0,
     3,
     0,
     0,
     1,
     0,
     0,
     0,
     0,
     0,
     1,
     0,
     1,
     0,
     0,
     1,
     0,
     0,
     0,
     5,
     0,
     0,
     0},
};

// Everything the flags depend on has to be in place before fx::show, which makes the page current
// and derives them. A value set after it would not show up in the checks below.
TEST_F(ViewFlags, DerivedFromPageTypeAndViewMode) {
    for (const flag_case &c : flag_cases) {
        SCOPED_TRACE(c.name);
        if (c.acad)
            fx::block_schedule();
        else
            fx::call_schedule();
        service_rec *svc = fx::service("Svc");
        // Call type -1 marks a shift and 1 a call. The lines outrank the page's own type: with
        // three shift lines a type 2 page comes out as a shift page, and a type 3 page without
        // shift lines comes out as a call page.
        svc->call_type = c.shift_lines ? -1 : 1;
        for (int i = 0; i < c.shift_lines; i++) fx::line("Shift", svc)->call_type = -1;
        fx::line("Call", svc)->call_type = c.shift_lines ? -1 : 1;
        fx::line("Other", nullptr)->call_type = 0;
        page_rec *pg = fx::page(c.type, "Page");
        pg->view_mode = (uint8_t)c.mode;
        pg->col_unit = (uint8_t)c.unit;
        pg->xpos = (uint8_t)c.xpos;
        settings.staffing_report = (uint8_t)c.by_service;
        person_view = c.pview;
        person_table_view = (uint8_t)c.ptable;
        fx::show(pg);
        EXPECT_EQ(block_page, c.block);
        EXPECT_EQ(call_page, c.call);
        EXPECT_EQ(shift_page, c.shift);
        EXPECT_EQ(callshift_view, c.callshift);
        EXPECT_EQ(clinic_page, c.clinic);
        EXPECT_EQ(calendar_view, c.calendar);
        EXPECT_EQ(class_view, c.cls);
        EXPECT_EQ(transposed_view, c.transposed);
        EXPECT_EQ(svc_rows, c.svc);
        EXPECT_EQ(weekday_masked, c.wmask);
        EXPECT_EQ(swapped_axes, c.swapped);
        EXPECT_EQ(indirect_cells, c.indirect);
        EXPECT_EQ(view_kind, c.kind);
        EXPECT_EQ(view_slot, c.slot);
        EXPECT_EQ(content_index, c.content);
        // Showing a page can write to its record: a call page stored with mode 2 comes back with
        // mode 0, while a block page keeps 2.
        EXPECT_EQ(pg->view_mode, c.mode_after);
        // call_grid has no column in the table because it follows from the inputs: a call
        // schedule, no person view and no clinic page.
        EXPECT_EQ(call_grid, !c.acad && !c.pview && c.type != PAGE_CLINIC);
        // Without this the next case would build its schedule with the person view or by-service
        // setting of this one still on.
        reset_view();
    }
}

TEST_F(ViewFlags, NoPageClearsTheFlagsAndRederivesTheCurrentOne) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    EXPECT_EQ(block_page, 1);
    EXPECT_EQ(set_cur_page(nullptr), b.page1); // re-derives the current page
    EXPECT_EQ(block_page, 1);
    // Clearing the schedule must drop cpg along with the flags, since the page it points to
    // belongs to that schedule.
    clear_schedule();
    EXPECT_EQ(cpg, nullptr);
    EXPECT_EQ(block_page, 0);
    EXPECT_EQ(view_kind, 0);
}

// A schedule replaced while a clinic page, its clinic layer or a by-service
// view was shown leaves none of their flags behind: File New begins with
// no page, and with no flag of one.
TEST_F(ViewFlags, ANewScheduleKeepsNoFlagOfTheClinicOrByServicePageBefore) {
    struct {
        const char *name;
        int clinic, by_service;
    } cases[] = {{"clinic page", 1, 0}, {"clinic page by service", 1, 1}, {"block page by service", 0, 1}};
    // The two steps of File New that would ask the user are function pointers. They are replaced
    // for the test and put back at its end, because the fixture does not know about them.
    int (*kind_was)() = new_schedule_kind_dialog;
    void (*setup_was)() = new_schedule_setup;
    new_schedule_kind_dialog = [] { return 2; }; // a call and shift schedule
    new_schedule_setup = nullptr;
    msgbox_test_mode(1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fx::block_set b = fx::small_block();
        settings.staffing_report = (unsigned char)c.by_service;
        fx::show(b.page2); // the block page the clinic layer takes its persons from
        fx::show(c.clinic ? fx::clinic_week(b.pgy1->id, day_number(7, 7, 2025)) : b.page1);
        // A null page derives the flags of the current page again, here by way of the variant that
        // keeps last_call_page_type.
        set_cur_page_units(nullptr, 1);
        // These checks make sure the flags were really set beforehand; otherwise the zeros
        // expected after new_schedule would prove nothing.
        ASSERT_EQ(transposed_view, c.by_service);
        ASSERT_EQ(clinic_page, c.clinic);
        ASSERT_TRUE(svc_rows || block_page);
        msgbox_clear();
        msgbox_push_answer(ID_NO); // the untitled schedule is not saved
        new_schedule();
        EXPECT_EQ(cpg, nullptr);
        EXPECT_EQ(clinic_page, 0);
        EXPECT_EQ(transposed_view, 0);
        EXPECT_EQ(clinic_layer, 0);
        EXPECT_EQ(svc_rows, 0);
        EXPECT_EQ(callshift_view, 0);
        EXPECT_EQ(indirect_cells, 0);
        EXPECT_EQ(content_index, 0);
        EXPECT_EQ(last_call_page_type, PAGE_CALL);
        reset_view();
    }
    msgbox_clear();
    msgbox_test_mode(0);
    new_schedule_kind_dialog = kind_was;
    new_schedule_setup = setup_was;
    // The change counter is global as well and is set back by hand, so no unsaved change is
    // carried into the next test.
    change_count = 0;
}

// The page type is decided anew whenever a page is made current. With all three lines at -1 the
// call page becomes a shift page and that type is remembered. With the lines back at 1 the other
// page is derived as a call page, but the second argument 1 leaves the remembered type as it was.
TEST_F(ViewFlags, ShiftPageRemembersItsTypeAndUnitsKeepTheOldOne) {
    fx::call_set c = fx::small_call();
    c.med_call->call_type = c.med_night->call_type = c.surg_call->call_type = -1;
    fx::show(c.calls);
    EXPECT_EQ(c.calls->kind_field, PAGE_SHIFT); // retyped from its lines
    EXPECT_EQ(shift_page, 1);
    EXPECT_EQ(last_call_page_type, PAGE_SHIFT);
    c.med_call->call_type = c.med_night->call_type = c.surg_call->call_type = 1;
    set_cur_page_units(c.shifts, 1); // retyped to a call page, but the units keep the type before
    EXPECT_EQ(call_page, 1);
    EXPECT_EQ(last_call_page_type, PAGE_SHIFT);
}

TEST_F(ViewFlags, BlockColumnCountFollowsTheUnit) {
    fx::block_set b = fx::small_block();
    struct {
        // The column count is the page's 365 days divided by the column length and rounded up, so
        // a partial last column counts: 365 / 7 is 52.1 and gives 53, 365 / 28 is 13.04 and gives
        // 14. Unit 4 has twelve columns and no fixed length, which col_days reports as 0; code
        // that divides by col_days has to handle that unit apart.
        int unit, col_days, cols;
    } cases[] = {{0, 1, 365}, {1, 7, 53}, {2, 14, 27}, {3, 28, 14}, {4, 0, 12}};
    for (auto &k : cases) {
        b.page1->col_unit = (uint8_t)k.unit;
        fx::show(b.page1);
        EXPECT_EQ(col_days, k.col_days) << k.unit;
        EXPECT_EQ(b.page1->cols, k.cols) << k.unit;
    }
}

TEST_F(ViewFlags, CalendarRowsAreWeeksPlusHeadingRows) {
    fx::call_schedule(2025);
    page_rec *pg = fx::page(PAGE_CALL, "Call");
    pg->view_mode = VIEW_CALENDAR;
    calendar_heading_rows = 1;
    struct {
        // Weeks start on Sunday, and the days before the first date count towards the first week.
        // From a Wednesday, 3 + 28 = 31 days touch 5 weeks and 3 + 365 = 368 days touch 53; a
        // single Saturday is 6 + 1 = 7, one full week. The + 1 is the one heading row set above.
        int jd, ndays, rows;
    } cases[] = {
        {day_number(2, 2, 2025), 28, 4 + 1},   // a Sunday
        {day_number(5, 2, 2025), 28, 5 + 1},   // a Wednesday: 1 + 4
        {day_number(1, 1, 2025), 365, 53 + 1}, // a Wednesday
        {day_number(8, 2, 2025), 1, 1 + 1},    // a Saturday, one day
    };
    for (auto &k : cases) {
        pg->jd = k.jd;
        pg->ndays = k.ndays;
        fx::show(pg);
        count_page_rows();
        EXPECT_EQ(page_row_count, k.rows) << k.ndays;
        EXPECT_EQ(pg->rows, k.rows);
    }
    calendar_heading_rows = 0;
}

// The cursor lives in globals and is stored in the page left behind, under its view slot, before
// the new page's own position is loaded. So 5 and 2 go into slot 0 of page 1, page 2 starts from
// its default, and the return to page 1 brings 5 and 2 back.
TEST_F(ViewFlags, GotoPageKeepsEachPagesCursorPerSlot) {
    fx::block_set b = fx::small_block();
    goto_page(b.page1, 0);
    cursor_col = 5;
    cursor_row = 2;
    goto_page(b.page2, 0);
    EXPECT_EQ(b.page1->slot_cur_col[0], 5);
    EXPECT_EQ(b.page1->slot_cur_row[0], 2);
    EXPECT_EQ(cursor_row, 1); // page 2's slot 0 default
    cursor_col = 3;
    // Going to the current page must not load a stored position over the live one, or the 3 just
    // set would be lost.
    goto_page(b.page2, 0); // the current page: the cursor stays
    EXPECT_EQ(cursor_col, 3);
    goto_page(b.page1, 0);
    EXPECT_EQ(cursor_col, 5);
    EXPECT_EQ(cursor_row, 2);
    EXPECT_EQ(page_row_count, 2);               // Ann and Bo
    EXPECT_EQ(last_block_page_id, b.page2->id); // the next block page
}

TEST_F(ViewFlags, GotoPageLeavesTheAllStaffViewForACallPage) {
    fx::call_set c = fx::small_call();
    page_rec *blocks = fx::page(PAGE_BLOCK, "Blocks", c.att->id);
    blocks->view_mode = VIEW_ALL_STAFF;
    fx::show(blocks);
    ASSERT_TRUE(class_view);
    // Cleared first so that a command sent by goto_page can be told from one left by an earlier
    // step.
    last_command = 0;
    goto_page(blocks, 0); // a block page stays in the view
    EXPECT_EQ(last_command, 0u);
    goto_page(c.calls, 0);
    // goto_page leaves the all-staff view by sending the statistics command, and does so only when
    // the target is not a block page.
    EXPECT_EQ(last_command, (unsigned)CMD_STATISTICS);
    EXPECT_EQ(repaint_on, 1); // drawing is on again
    EXPECT_EQ(cpg, c.calls);
    EXPECT_TRUE(call_page);
}

// The whole refresh: the row lists of both kinds, the tally span from the
// settings, the title, a scroll past the last row reset with the cursor
// pulled into the page, and the hover regions of the old page removed.
TEST_F(ViewFlags, GotoPageRefreshRebuildsRowListsTitleAndScroll) {
    fx::call_set c = fx::small_call();
    // One call service and one shift service split the lines over two lists: Medicine's two lines
    // fill page_rows, ended by a null entry, and Surgery's line lands in row_list_other.
    c.med->call_type = 1;
    c.surg->call_type = -1;
    settings.tally_span_mode = 2;
    c.calls->scrly = 40; // scrolled past the page's rows
    // Row 90 does not exist on this page. The cursor is expected on row 1 afterwards, not on the
    // last row.
    c.calls->slot_cur_row[0] = 90;
    rect_rec r = {1, 1, 5, 5};
    add_hotspot_rect(main_hwnd, "old tip", 0, 0, &r);
    // Read just before the call, so that changes counted during the setup stay out of the
    // difference.
    int changes = assign_change_count;
    goto_page(c.calls, 1);
    EXPECT_EQ(assign_change_count, changes + 2); // the refresh, and the tally ranges set anew
    EXPECT_EQ(page_rows[0], c.med_call);
    EXPECT_EQ(page_rows[1], c.med_night);
    EXPECT_EQ(page_rows[2], nullptr);
    EXPECT_EQ(row_list_other[0], c.surg_call);
    EXPECT_EQ(tally_span_mode, 2);
    EXPECT_EQ(c.calls->scrly, 0);
    EXPECT_EQ(cursor_row, 1);
    // The old page's region is gone; the new page's paint registers its own.
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
        EXPECT_STRNE(((hotspot_rec *)o)->text, "old tip");
    // rfind with position 0 can match only at the very start, so this checks the prefix and leaves
    // the rest of the title open.
    EXPECT_EQ(std::string(view_title_text).rfind("Call Schedule, ", 0), 0u) << view_title_text;
    settings.tally_span_mode = 0;
}

// The row modes the panels' views switch on: ONES shows a service as its
// lines only with its VONS option, else as itself; MIOE only the services
// of the chosen site.
TEST_F(ViewFlags, RowModesOfCallSchedules) {
    fx::call_set c = fx::small_call();
    c.med->call_type = c.surg->call_type = 1;
    c.surg->vons = 1;
    c.med->site = 5;
    fx::show(c.calls);
    count_page_rows();
    EXPECT_EQ(page_row_count, 3); // the three lines
    // Medicine has no vons and stays one row for the service itself; Surgery has it and is shown
    // as its single line. That makes 2 rows where the plain page has 3.
    row_mode = ROW_MODE_ONES;
    count_page_rows();
    EXPECT_EQ(page_row_count, 2);
    select_row(1);
    EXPECT_EQ(cur_row, c.med);
    select_row(2);
    EXPECT_EQ(cur_row, c.surg_call);
    row_mode = ROW_MODE_MIOE;
    row_mode_site = 5;
    count_page_rows();
    EXPECT_EQ(page_row_count, 2); // Medicine's two lines
    // row_of_obj answers 0 for an object without a row, as Surgery's line here at another site;
    // real rows count from 1.
    EXPECT_EQ(row_of_obj(c.surg_call->id), 0);
    // TELC: the selected sub-row is a tele-coverage line (call type 124).
    row_mode = ROW_MODE_TELC;
    // Selecting is more than a lookup: the line itself ends up with call type 124, although its
    // service has type 1.
    select_row(1);
    EXPECT_EQ(cur_row, c.med_call);
    EXPECT_EQ(c.med_call->call_type, 124);
    // The row mode and its site are not part of reset_view, and a mode left on would change the
    // row counts of later tests.
    row_mode = ROW_MODE_NONE;
    row_mode_site = 0;
}

TEST_F(ViewFlags, RowsCountOnlyThePagesStaffTypeUpTo800) {
    fx::block_set b = fx::small_block();
    for (int i = 0; i < 10; i++) fx::person("More", b.pgy1->id);
    fx::person("Other", b.pgy2->id);
    fx::show(b.page1);
    // A row number past the end walks the whole list, returns null and leaves the total in
    // page_row_count, so it serves as a way to count. The 12 are Ann, Bo and the ten added; Cy and
    // "Other" are of another staff type.
    EXPECT_EQ(select_row(9999), nullptr);
    EXPECT_EQ(page_row_count, 12);
    EXPECT_EQ(b.page1->rows, 12);
    EXPECT_EQ(row_of_obj(b.bo->id), 2);
    EXPECT_EQ(row_of_obj(b.cy->id), 0);
    b.bo->vc.view_flags[0] = 0; // hidden in the table view
    EXPECT_EQ(row_of_obj(b.bo->id), 0);
    // The count is refreshed by another walk; with Bo hidden it drops from 12 to 11.
    select_row(9999);
    EXPECT_EQ(page_row_count, 11);
}

TEST_F(ViewFlags, CallPageRowsAreTheLinesOfCallServices) {
    fx::call_set c = fx::small_call();
    fx::service("Away")->nlines = -2; // off-schedule: no rows
    fx::show(c.calls);
    select_row(9999);
    EXPECT_EQ(page_row_count, 3);
    EXPECT_EQ(row_of_obj(c.surg_call->id), 3);
    // Selecting a line's row returns its day array, with person ids by day index, and also sets
    // cur_row and cur_row_is_sub. The line is marked as a sub-row and carries the call type of its
    // service.
    day_array_rec *d = select_row(1);
    EXPECT_EQ(cur_row, c.med_call);
    EXPECT_EQ(cur_row_is_sub, 1);
    EXPECT_EQ(c.med_call->kind_field, SVC_SUBROW);
    EXPECT_EQ(c.med_call->call_type, c.med->call_type);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->v[1], c.ann->id);
    c.med->members[1] = 77; // a member id that names no line: the line is made
    // The walk replaces an id it cannot resolve: the new line takes the service's name, and its
    // own id is written over the 77 in members, so the next walk finds it.
    select_row(2);
    ASSERT_NE(cur_row, nullptr);
    EXPECT_STREQ(cur_row->name, "Medicine");
    EXPECT_EQ(c.med->members[1], cur_row->id);
}

// ---- Cell kinds ----

struct kind_case {
    const char *name;
    // Column 0 is the row heading and row 0 the date heading; anything else is a cell. kind is the
    // code expected for that position.
    int type, mode, by_service, pview, col, row, kind;
};

// The by-service setting swaps heading and cell: a block page has persons (1) in column 0 and
// services (2) in its cells, and by service it is the other way round. On a clinic page the same
// swap is between 1 and 9. In the class view 20 stands for the date heading as well as the cells.
// A page type without a rule gives 0.
const kind_case kind_cases[] = {
    {"top left corner", 1, 0, 0, 0, 0, 0, 0},
    {"negative column", 1, 0, 0, 0, -1, 1, 0},
    {"block date heading", 1, 0, 0, 0, 3, 0, 3},
    {"class view heading", 1, 2, 0, 0, 3, 0, 20},
    {"class view cell", 1, 2, 0, 0, 3, 2, 20},
    {"class view row heading", 1, 2, 0, 0, 0, 2, 1},
    {"block person row", 1, 0, 0, 0, 0, 1, 1},
    {"block service cell", 1, 0, 0, 0, 2, 1, 2},
    {"block by service row", 1, 0, 1, 0, 0, 1, 2},
    {"block by service cell", 1, 0, 1, 0, 2, 1, 1},
    {"clinic row", 9, 0, 0, 0, 0, 1, 1},
    {"clinic cell", 9, 0, 0, 0, 2, 1, 9},
    {"clinic by service row", 9, 0, 1, 0, 0, 1, 9},
    {"clinic by service cell", 9, 0, 1, 0, 2, 1, 1},
    {"call line row", 2, 0, 0, 0, 0, 1, 2},
    {"call person cell", 2, 0, 0, 0, 4, 1, 1},
    {"shift person cell", 3, 0, 0, 0, 4, 1, 1},
    {"person view heading", 3, 0, 0, 1, 0, 1, 1},
    {"person view free cell", 3, 0, 0, 1, 4, 1, 21},
    {"GME field", 21, 0, 0, 0, 4, 1, 22},
    {"GME person row", 21, 0, 0, 0, 0, 1, 1},
    {"unknown page type", 5, 0, 0, 0, 4, 1, 0},
};

TEST_F(ViewFlags, CellKindsByPageAndView) {
    for (const kind_case &k : kind_cases) {
        SCOPED_TRACE(k.name);
        // Call and shift pages are tested on a block schedule too: the kind of a cell follows from
        // the page type and the view, not from the kind of schedule.
        fx::block_schedule();
        page_rec *pg = fx::page(k.type, "Page");
        pg->view_mode = (uint8_t)k.mode;
        settings.staffing_report = (uint8_t)k.by_service;
        person_view = k.pview;
        fx::show(pg);
        EXPECT_EQ(cell_kind_code(pg, k.col, k.row), k.kind);
        // The result is also kept in a global, which must agree with the return value even when
        // that is 0.
        EXPECT_EQ(last_cell_kind, k.kind);
        reset_view();
    }
}

TEST_F(ViewFlags, ForcedKindAndServiceInThePersonView) {
    fx::call_set c = fx::small_call();
    person_view = 1;
    fx::show(c.shifts);
    infobox_service = c.med;
    // With a service in infobox_service a person view cell counts as a service; the free cell in
    // the table above, at the same place, gives 21.
    EXPECT_EQ(cell_kind_at(4, 1), CK_SERVICE);
    forced_cell_kind = CK_CLINIC;
    // The forced kind is looked at before anything else: it holds for the corner, which is
    // otherwise 0, and even without a page.
    EXPECT_EQ(cell_kind_at(0, 0), CK_CLINIC);
    EXPECT_EQ(cell_kind_code(nullptr, 2, 2), CK_CLINIC);
    // Has to be cleared before the last check, which would otherwise get the clinic kind again.
    forced_cell_kind = 0;
    c.calls->kind_bytes[0] = 1;
    c.calls->kind_field = PAGE_GME;
    EXPECT_EQ(cell_kind_code(c.calls, 0, 1), CK_SERVICE); // a GME page whose rows are services
}

} // namespace
