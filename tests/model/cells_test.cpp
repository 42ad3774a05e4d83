// Cells of the current page: day spans and their writers, cell ids and
// texts, and the small tests on services, dates and times of day.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/cells.h"
#include "model/display_name.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "views/redraw.h"

namespace {

// Builds small block and call schedules and checks how their cells are read, written and listed. A
// test makes its records through the fx helpers, sets the page's column unit, shows the page and
// often places the cursor; functions that take no cell work from the cursor globals. Values lie in
// day arrays whose index is 1 at sched_first_jd, so a test works out the expected index itself and
// reads the days back with fx::day or filled. TearDown clears the schedule after each test.
struct Cells : ::testing::Test {
    void TearDown() override {
        settings.staffing_report = 0;
        clear_schedule();
    }
};

// A block page of 13 four-week blocks shown one block per column.
page_rec *block_columns(fx::block_set &b) {
    b.page1->block_count = 13;
    b.page1->ndays = 364;
    // Fourteen starts for 13 blocks: the last one, jd + 364, closes block 13.
    for (int i = 1; i <= 14; i++) b.page1->block_starts[i] = (int16_t)(b.page1->jd + 28 * (i - 1));
    b.page1->col_unit = 4;
    fx::show(b.page1);
    return b.page1;
}

// The PGY1 page with day columns, the cursor on a cell.
void day_columns(fx::block_set &b, int col, int row) {
    b.page1->col_unit = 0;
    fx::show(b.page1);
    cursor_col = col;
    cursor_row = row;
}

// Both ends count here, while the end of a span from col_day_span is one past its last day. A full
// block of 28 days is therefore first to first + 27.
int filled(const obj_rec *r, int from, int to, int value) {
    int n = 0;
    for (int i = from; i <= to; i++) n += fx::day(r, i) == value;
    return n;
}

TEST_F(Cells, NewDayArrayIsZeroWithItsOwner) {
    fx::block_schedule();
    day_array_rec *d = new_day_array(17);
    ASSERT_NE(d, nullptr);
    // Slot 0 holds the owner's id, so days start at index 1 and the loop below leaves the slot
    // out.
    EXPECT_EQ(d->v[0], 17);
    int nonzero = 0;
    for (int i = 1; i < DAY_ARRAY_LEN; i++) nonzero += d->v[i] != 0;
    EXPECT_EQ(nonzero, 0);
}

TEST_F(Cells, DaySpanOfABlockAndItsHalves) {
    fx::block_set b = fx::small_block();
    block_columns(b);
    int first = b.page1->jd - sched_first_jd + 1 + 28; // block 2
    // The end of a span is exclusive: the halves meet at first + 14 without sharing a day.
    struct {
        int half, from, to;
    } cases[] = {{0, first, first + 28}, {1, first, first + 14}, {2, first + 14, first + 28}};
    for (auto &k : cases) {
        int span[2];
        col_day_span(2, k.half, span);
        EXPECT_EQ(span[0], k.from) << k.half;
        EXPECT_EQ(span[1], k.to) << k.half;
    }
    b.page1->split_days[2] = 10; // a stored first half of 10 days
    int span[2];
    col_day_span(2, 2, span);
    EXPECT_EQ(span[0], first + 10);
}

TEST_F(Cells, SetDaySpanWritesTheBlockAndAnswersWhatItOverwrote) {
    fx::block_set b = fx::small_block();
    block_columns(b);
    int first = b.page1->jd - sched_first_jd + 1;
    fx::set_day(b.ann, 1, 0);
    fx::set_day(b.ann, first + 3, 0x40);
    // The answer is a value found inside the span, here on its fourth day, not just on its first.
    EXPECT_EQ(set_day_span(1, b.ann->days, b.wards->id, 0), 0x40);
    EXPECT_EQ(filled(b.ann, first, first + 27, b.wards->id), 28);
    EXPECT_EQ(fx::day(b.ann, first + 28), 0);
    EXPECT_EQ(set_day_span(1, b.ann->days, b.icu->id, 1), b.wards->id);
    EXPECT_EQ(filled(b.ann, first, first + 13, b.icu->id), 14);
    EXPECT_EQ(filled(b.ann, first + 14, first + 27, b.wards->id), 14);
    EXPECT_EQ(set_day_span(1, nullptr, 5, 0), 0);
}

TEST_F(Cells, IndirectViewsWriteNothing) {
    fx::block_set b = fx::small_block();
    b.page1->view_mode = VIEW_ALL_STAFF;
    fx::show(b.page1);
    fx::set_day(b.ann, 5, 0);
    // A refused write answers 0, the same as a write over empty days, so the day itself is checked
    // too.
    EXPECT_EQ(set_day_span(5, b.ann->days, b.icu->id, 0), 0);
    EXPECT_EQ(fx::day(b.ann, 5), 0);
}

TEST_F(Cells, WeekColumnOfAWeekdayLineFillsFiveDays) {
    fx::call_set c = fx::small_call();
    c.calls->col_unit = 7;
    // Bit n stands for weekday n with Sunday as 0, so bits 1 to 5 make 0x3e.
    c.med_call->weekdays = 0x3e; // Monday to Friday
    fx::show(c.calls);
    ASSERT_EQ(weekday_masked, 1);
    day_array_rec *d = select_row(1);
    ASSERT_EQ(cur_row, c.med_call);
    // Cleared first, so that the count below sees only what the next call writes.
    for (int i = 1; i <= 30; i++) d->v[i] = 0;
    set_day_span(2, d, c.bo->id, 0);
    int span[2];
    col_day_span(2, 0, span);
    int written = 0;
    for (int i = span[0]; i < span[1]; i++) written += d->v[i] == c.bo->id;
    // The span still covers the whole week; the weekday mask acts on the writing and leaves two of
    // the seven days alone.
    EXPECT_EQ(span[1] - span[0], 7);
    EXPECT_EQ(written, 5);
}

TEST_F(Cells, SetCellClearsTheCrossCoverLayerOfABlock) {
    fx::block_set b = fx::small_block();
    block_columns(b);
    int first = b.page1->jd - sched_first_jd + 1;
    fx::set_day(b.ann, first, b.icu->id);
    // Cross-cover values lie in a day array of their own, so filling the block with Wards does not
    // by itself remove them. Both layers are checked below.
    b.ann->xc_days = new_day_array(b.ann->id);
    b.ann->xc_days->v[first + 2] = 10001;
    settings.xcov_markers = 2;
    EXPECT_EQ(set_cell(1, 1, b.wards->id), 1); // ICU overwritten and a cross-cover value removed
    settings.xcov_markers = 0;
    EXPECT_EQ(filled(b.ann, first, first + 27, b.wards->id), 28);
    EXPECT_EQ(b.ann->xc_days->v[first + 2], 0);
    EXPECT_EQ(set_cell(1, 1, b.wards->id), 0); // the same value again changes nothing
}

TEST_F(Cells, CellIdsRecordsAndTexts) {
    fx::block_set b = fx::small_block();
    b.page1->col_unit = 0; // day columns
    fx::show(b.page1);
    int index1 = b.page1->jd - sched_first_jd + 1;
    fx::set_day(b.ann, index1, b.icu->id);
    // Row 0 and column 0 are headings: the corner gives the page, row 0 the day number of its
    // column, column 0 the record of its row. Other cells give the value of the day.
    EXPECT_EQ(cell_obj_id(0, 0), b.page1->id);
    EXPECT_EQ(cell_obj_id(1, 0), b.page1->jd);
    EXPECT_EQ(cell_obj_id(1, 1), b.icu->id);
    EXPECT_EQ(cell_obj_id(0, 2), b.bo->id);
    EXPECT_EQ(cell_obj(1, 1), b.icu);
    EXPECT_EQ(cell_obj(0, 1), b.ann);
    EXPECT_EQ(cell_obj(2, 1), nullptr);
    cursor_col = 1;
    cursor_row = 1;
    char buf[8];
    EXPECT_STREQ(cell_text(buf, sizeof buf), "ICU");
    EXPECT_STREQ(buf, "ICU");
    cursor_row = 0;
    EXPECT_STREQ(cell_text(nullptr, 0), date_text(b.page1->jd)); // one day
    cursor_col = 0;
    cursor_row = 2;
    EXPECT_STREQ(cell_text(nullptr, 0), "Bo Chen");
}

TEST_F(Cells, SetCellByTextFindsOrMakesTheRecord) {
    fx::block_set b = fx::small_block();
    day_columns(b, 3, 2);
    int index = b.page1->jd - sched_first_jd + 3;
    set_cell_by_text("wards");
    EXPECT_EQ(fx::day(b.bo, index), b.wards->id);
    // No service has this name, so one is made and its id goes into the day. The lookup by that id
    // proves both.
    set_cell_by_text("Radiology");
    service_rec *made = (service_rec *)find_obj(OBJ_SERVICE, fx::day(b.bo, index));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->name, "Radiology");
    set_cell_by_text("");
    EXPECT_EQ(fx::day(b.bo, index), 0);
}

TEST_F(Cells, SplitEntryFillsTheHalvesOfABlock) {
    fx::block_set b = fx::small_block();
    block_columns(b);
    cursor_col = 2;
    cursor_row = 2;
    int first = b.page1->jd - sched_first_jd + 1 + 28;
    EXPECT_EQ(set_cell_by_text("ICU | Wards"), 1);
    EXPECT_EQ(filled(b.bo, first, first + 13, b.icu->id), 14);
    EXPECT_EQ(filled(b.bo, first + 14, first + 27, b.wards->id), 14);
}

TEST_F(Cells, BlockCellTextsAndTheCrossCoverName) {
    fx::block_set b = fx::small_block();
    block_columns(b);
    char text[64];
    // Block 1 is answered from this stored service, while block_split below turns block 2 over to
    // the day array.
    b.bo->block_svc[1] = (int16_t)b.icu->id;
    EXPECT_EQ(block_cell_values(b.bo, 1, text, sizeof text, 0), 1);
    EXPECT_STREQ(text, obj_display_name(b.icu));
    b.bo->block_split[2] = 1; // taken from the days
    int first = b.page1->jd - sched_first_jd + 1 + 28;
    fx::set_day(b.bo, first + 2, b.wards->id);
    // Asking for the second half (2) finds this last day of the block. Asking for the whole block
    // does not, as the check after clearing first + 2 shows: it looks only near the start.
    fx::set_day(b.bo, first + 27, b.clinic->id);
    EXPECT_EQ(block_cell_values(b.bo, 2, text, sizeof text, 0), 1);
    EXPECT_STREQ(text, obj_display_name(b.wards));
    EXPECT_EQ(block_cell_values(b.bo, 2, text, sizeof text, 2), 1);
    EXPECT_STREQ(text, obj_display_name(b.clinic));
    fx::set_day(b.bo, first + 2, 0);
    EXPECT_EQ(block_cell_values(b.bo, 2, text, sizeof text, 0), 0); // nothing within six days
    EXPECT_EQ(block_cell_values(b.bo, 3, text, sizeof text, 0), 0);
    int g = new_obj(OBJ_XCOV, "ICU & Wards");
    b.bo->xc_days = new_day_array(b.bo->id);
    // A value of 10000 plus an id names a cross-cover record; a plain id, as set further down,
    // names a service.
    b.bo->xc_days->v[first] = (int16_t)(10000 + g);
    cursor_col = 2;
    cursor_row = 2;
    EXPECT_STREQ(cursor_xcov_name(), "ICU & Wards");
    b.bo->xc_days->v[first] = (int16_t)b.wards->id;
    EXPECT_STREQ(cursor_xcov_name(), "Wards");
}

TEST_F(Cells, TextsOfPairsRangesAndAbbreviations) {
    fx::block_set b = fx::small_block();
    char buf[64];
    char want[64];
    snprintf(want, sizeof want, "%s | --", obj_display_name(b.icu));
    // Mode 2 joins both names and puts two dashes for an id without a record, mode 3 gives the
    // first name alone here, and mode 0 gives neither.
    EXPECT_STREQ(name_pair_text(buf, sizeof buf, 2, b.icu->id, 999, OBJ_SERVICE), want);
    EXPECT_STREQ(name_pair_text(buf, sizeof buf, 3, b.wards->id, b.icu->id, OBJ_SERVICE),
                 obj_display_name(b.wards));
    EXPECT_STREQ(name_pair_text(buf, sizeof buf, 0, 1, 2, OBJ_SERVICE), "---");
    EXPECT_EQ(count_split_marks("a | b | c"), 2);
    int jd = day_number(4, 7, 2025);
    EXPECT_STREQ(date_range_text(jd, 1, nullptr), "7-4-25");
    // The second argument counts days, so three days from 4 July end on the 6th. A null separator
    // leaves a blank where the next check has its second dash.
    EXPECT_STREQ(date_range_text(jd, 3, nullptr), "7-4-25 -  7-6-25");
    EXPECT_STREQ(date_range_text(jd, 3, "-"), "7-4-25 -- 7-6-25");
    snprintf(b.icu->abbr2, sizeof b.icu->abbr2, "I2");
    sch_hdr.abb2 = 1;
    EXPECT_STREQ(shown_abbr(b.icu), "I2");
    // Wards was given no second abbreviation here and still shows its first, although abb2 is on.
    EXPECT_STREQ(shown_abbr(b.wards), b.wards->abbr);
    sch_hdr.abb2 = 0;
}

TEST_F(Cells, DupLineInsertsCopiesAfterTheLine) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    c.med_call->shift_start = 28;
    edit_block_req_rows(c.med_call->req)->block_req_norm[2][0] = 3;
    int before = c.med->nlines;
    ASSERT_EQ(dup_line(c.med_call, 2, 0), 1);
    EXPECT_EQ(c.med->nlines, before + 2);
    service_rec *copy = (service_rec *)find_obj(OBJ_LINE, c.med->members[1]);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "Med call");
    EXPECT_EQ(copy->shift_start, 28);
    // The block rows are the copy's own.
    ASSERT_NE(copy->req.block_rows, nullptr);
    // With shared rows, an edit to the requirements of one line would change the other line too.
    EXPECT_NE(copy->req.block_rows, c.med_call->req.block_rows);
    EXPECT_EQ(block_req_norm(copy->req, 2)[0], 3);
    // The two copies take places 1 and 2, which moves Med night on to place 3.
    EXPECT_EQ(c.med->members[3], c.med_night->id);
    EXPECT_EQ(c.med_call->next, copy);
    // Asking for a row far past the end brings page_row_count up to date: three lines and two
    // copies make 5.
    select_row(9999);
    EXPECT_EQ(page_row_count, 5);
}

TEST_F(Cells, RelatedRowsHoldTheMarkedPerson) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    cursor_col = 4;
    int index = column_day_index(4);
    // 0x1000 is a mark on top of the id, and the search has to see the same person in spite of it.
    // The next line stores the plain id for comparison.
    fx::set_day(c.med_night, index, c.bo->id | 0x1000);
    fx::set_day(c.surg_call, index, c.bo->id);
    int before = redraw_requests;
    EXPECT_EQ(repaint_related_rows(0, 10, c.bo->id), 1);
    EXPECT_EQ(redraw_requests, before + 1);
    related_value = c.bo->id;
    related_index = index;
    int span[2];
    related_rows_span(0, 10, 0, span);
    EXPECT_EQ(span[0], 2);
    EXPECT_EQ(span[1], 3);
    related_value = related_index = 0;
    EXPECT_EQ(repaint_related_rows(0, 10, c.di->id), 0);
}

TEST_F(Cells, NumberRowsGivesEveryShownRecordItsRow) {
    fx::block_set b = fx::small_block();
    fx::show(b.page2);
    number_rows(0);
    // Shown rows are numbered from 1, so 0 marks a record this page does not show, like Ann.
    EXPECT_EQ(b.cy->row, 1);
    EXPECT_EQ(b.di->row, 2);
    EXPECT_EQ(b.ann->row, 0);
}

// ---- Predicates ----

TEST_F(Cells, ServiceActiveDates) {
    fx::call_schedule();
    service_rec *s = fx::service("S");
    // A date of 0 leaves that side open, and the start and end days themselves are active. A start
    // after the end, 100 and 50, rules nothing out: even day 75, between the two, is active.
    struct {
        int start, end, day, on;
    } cases[] = {
        {0, 0, 500, 1},   {100, 0, 99, 0},  {100, 0, 100, 1},  {0, 50, 51, 0},
        {0, 50, 50, 1},   {20, 50, 60, 0},  {20, 50, 10, 0},   {20, 50, 30, 1},
        {100, 50, 10, 1}, {100, 50, 75, 1}, {100, 50, 200, 1},
    };
    for (auto &k : cases) {
        s->start_day = k.start;
        s->end_day = k.end;
        EXPECT_EQ(svc_active_on(s, k.day), k.on) << k.start << " " << k.end << " " << k.day;
    }
}

TEST_F(Cells, NightShiftsLateEndsAndEvenings) {
    fx::call_schedule();
    sch_hdr.ntet = 3;
    // Times are quarter hours from midnight: 68 is 17:00, and 124 is 96 + 28, or 7:00 the next
    // day. An end may also be written as smaller than the start, and 28 to 28 has the length 96, a
    // full day.
    struct {
        int start, end, length, night;
    } cases[] = {
        {68, 12, 40, 1},  // 17:00 to 3:00
        {28, 68, 40, 0},  // 7:00 to 17:00
        {76, 124, 48, 1}, // 19:00 to 7:00 written past midnight
        {28, 28, 96, 1},  // around the clock
        {80, 8, 24, 0},   // 20:00 to 2:00 ends before 3:00
    };
    for (auto &k : cases)
        EXPECT_EQ(is_night_shift(k.start, k.end, k.length), k.night) << k.start << "-" << k.end;
    sch_hdr.ntet = 22; // a night threshold of 22:00 for shifts within the day
    EXPECT_EQ(is_night_shift(56, 92, 36), 1);
    EXPECT_EQ(is_night_shift(28, 68, 40), 0);
    sch_hdr.ntet = 3;
    settings.fri_end_time = 0;
    // With the setting at 0 the limit is 23:00, so 92 is not late and 93 is.
    EXPECT_EQ(svc_late_end(60, 93), 1);
    EXPECT_EQ(svc_late_end(60, 92), 0);
    // The setting is the limit in quarter hours plus 10, which keeps 0 free. With 10 + 8 further
    // down, an end of 116 lies 20 quarter hours into the next day, past 8, while 100 lies only 4
    // into it.
    settings.fri_end_time = 10 + 80; // after 20:00 ...
    EXPECT_EQ(svc_late_end(28, 84), 1);
    settings.fri_end_time = 10 + 8; // ... after 2:00 of the next morning
    EXPECT_EQ(svc_late_end(76, 116), 1);
    EXPECT_EQ(svc_late_end(76, 100), 0);
    settings.fri_end_time = 0;
    settings.sun_start_time = 0;
    EXPECT_EQ(is_evening_time(68), 1);
    EXPECT_EQ(is_evening_time(67), 0);
    // This moves the start of the evening from 68 (17:00) to 76 (19:00).
    settings.sun_start_time = 2;
    EXPECT_EQ(is_evening_time(75), 0);
    EXPECT_EQ(is_evening_time(76), 1);
    settings.sun_start_time = 0;
}

TEST_F(Cells, PersonsAtSitesQuitAndExcludedLines) {
    fx::call_set c = fx::small_call();
    new_obj(OBJ_SITE, "North");
    // new_obj leaves the new record in found_obj and the next call replaces it, so the id is taken
    // at once.
    int north = found_obj->id;
    new_obj(OBJ_SITE, "South");
    int south = found_obj->id;
    c.surg->vons = 1; // Surgery's lines are combined into it
    c.med->site = (int16_t)south;
    c.med_call->site = (int16_t)south;
    EXPECT_EQ(staff_at_cur_site(c.ann), 1); // an empty list is every site
    c.ann->sites[0] = (int16_t)north;
    cur_site_id = south;
    EXPECT_EQ(staff_at_cur_site(c.ann), 0);
    // With the filter off, staff_at_site lets a person through even at a site missing from the
    // list.
    site_filter_on = 0;
    EXPECT_EQ(staff_at_site(c.ann, south), 1);
    site_filter_on = 1;
    EXPECT_EQ(staff_at_site(c.ann, south), 0);
    EXPECT_EQ(staff_at_site_filter(c.ann, north), 1);
    site_filter_on = 0;
    // Code 1 is a site the person does not work at, and misfit_name then holds its name. Code 2
    // below is a line on the person's own list.
    EXPECT_EQ(staff_misfit(c.ann, c.med_call, 100), 1);
    EXPECT_STREQ(misfit_name, "South");
    c.ann->sites[0] = 0;
    c.ann->lines[0] = (int16_t)c.med_night->id;
    EXPECT_EQ(staff_misfit(c.ann, c.med_night, 100), 2);
    c.ann->lines[1] = (int16_t)c.surg_call->id;
    EXPECT_EQ(staff_misfit(c.ann, c.surg_call, 100), 0); // combined into its service
    c.ann->quit = 200;
    EXPECT_EQ(staff_has_quit(c.ann, 201), 1);
    // The quit day itself still counts as worked; the person is gone from the day after.
    EXPECT_EQ(staff_has_quit(c.ann, 200), 0);
    c.ann->hire = 250; // hired again later
    EXPECT_EQ(staff_has_quit(c.ann, 201), 0);
    // The first entry is not Ann's type, so the later check shows that the rest of the list counts
    // too.
    c.med_call->standby[0] = (int16_t)(c.att->id + 1);
    EXPECT_EQ(staff_type_allowed(c.ann, c.med_call), 0);
    c.med_call->standby[1] = (int16_t)c.att->id;
    EXPECT_EQ(staff_type_allowed(c.ann, c.med_call), 1);
    EXPECT_EQ(staff_type_allowed(c.ann, nullptr), 0);
}

TEST_F(Cells, CountRowsAndShortBlocks) {
    fx::call_set c = fx::small_call();
    snprintf(c.bo->name, sizeof c.bo->name, "Count::Nights");
    fx::show(c.calls);
    EXPECT_EQ(is_count_row(c.bo), 1);
    EXPECT_EQ(is_count_row(c.ann), 0);
    fx::block_set b = fx::small_block();
    snprintf(b.bo->name, sizeof b.bo->name, "Count::Nights");
    b.page1->col_unit = 4;
    fx::show(b.page1);
    // The same name prefix that makes a count row on a call page has no effect on this block page.
    EXPECT_EQ(is_count_row(b.bo), 0);
    // The numbers lie on both sides of the two ranges, 24 to 27 and 48 to 57, in which blocks
    // count as short.
    for (int n : {13, 24, 26, 27, 28, 47, 48, 52, 57, 58}) {
        b.page1->block_count = n;
        EXPECT_EQ(has_short_blocks(1), (n >= 24 && n <= 27) || (n >= 48 && n <= 57)) << n;
    }
    EXPECT_EQ(has_short_blocks(0), 0); // the option is off
}

// ---- Selection list ----

TEST_F(Cells, BlockSelectionListAndItsCache) {
    fx::block_set b = fx::small_block();
    day_columns(b, 2, 1);
    EXPECT_EQ(build_sel_list(OBJ_STAFF), 2); // the page's staff type
    EXPECT_EQ(sel_ids[2], 0);
    infobox_all_staff = 1;
    EXPECT_EQ(build_sel_list(OBJ_STAFF), 4);
    infobox_all_staff = 0;
    EXPECT_EQ(build_sel_list(OBJ_SERVICE), 3);
    // Taking an entry out by hand makes the cache visible: the next build for the same cell still
    // lacks it, until lists_changed forces a new list.
    sel_list_remove(0, nullptr);
    EXPECT_EQ(build_sel_list(OBJ_SERVICE), 2); // the same cell: the cached list
    lists_changed = 1;
    EXPECT_EQ(build_sel_list(OBJ_SERVICE), 3);
    EXPECT_EQ(build_sel_list(OBJ_XCOV), 0);
    EXPECT_EQ(build_sel_list(OBJ_SKILL), 2);
    // With the two types already there this makes 602, and the list has to stop at SEL_MAX.
    for (int i = 0; i < 600; i++) fx::skill("T");
    EXPECT_EQ(build_sel_list(OBJ_SKILL), SEL_MAX);
}

TEST_F(Cells, CallSelectionListOffersTheLinesAllowedStaff) {
    fx::call_set c = fx::small_call();
    skill_rec *res = fx::skill("Resident");
    staff_rec *eve = fx::person("Eve Fox", res->id);
    fx::show(c.calls);
    cursor_col = 5;
    cursor_row = 2; // Med night
    EXPECT_EQ(build_sel_list(OBJ_STAFF), 5);
    // Eve alone has this type, so she is the one left of five. Putting the line on her own list
    // then takes her off as well.
    c.med_night->standby[0] = (int16_t)res->id;
    EXPECT_EQ(build_sel_list(OBJ_STAFF), 1);
    EXPECT_EQ(sel_objs[0], eve);
    eve->lines[0] = (int16_t)c.med_night->id;
    EXPECT_EQ(build_sel_list(OBJ_STAFF), 0);
    EXPECT_EQ(build_sel_list(OBJ_SERVICE), 3); // the page's rows
    c.med_night->standby[0] = 0;
    sel_list_mode = SEL_DAY_WORKERS;
    cursor_col = 1;
    // The cursor row is still Med night, but Ann works another line that day: this mode goes by
    // the day, not by the row.
    fx::set_day(c.med_call, column_day_index(1), c.ann->id);
    EXPECT_EQ(build_sel_list(OBJ_STAFF), 1); // Ann works Med call on the cursor day
    EXPECT_EQ(sel_objs[0], c.ann);
    sel_list_mode = SEL_MAY_TAKE;
    reset_typed_match();
    EXPECT_EQ(typed_match_index, -1);
}

// A person typed into an off-schedule service's cell on a call page is away
// on that day with that service (code 7); the service's own days are not
// written, and an empty value takes nobody's day.
TEST_F(Cells, OffScheduleServiceCellIsThePersonsAwayEntry) {
    fx::call_month_set m = fx::call_month();
    m.vacation->call_type = 0; // away time is no call
    fx::show(m.calls);
    // The service as the page's one row, as a page of services shows it.
    if (!m.vacation->days) m.vacation->days = new_day_array(m.vacation->id);
    // While this is set, the service stands as row 1 of the page. It is a global pointer to a
    // record of the schedule, so it goes back to null before TearDown clears the schedule.
    fixed_row_obj = m.vacation;
    int row = 1;
    cursor_col = 8;
    cursor_row = row;
    int day = day_index(m.calls->jd + cursor_col - 1);
    EXPECT_EQ(set_cell(cursor_col, row, m.cy->id), 0);
    // The entry keeps the service id above four bits of code: an id of 5 would give 5 * 16 + 7 =
    // 87.
    EXPECT_EQ(fx::day(m.cy, day), m.vacation->id << 4 | 7);
    EXPECT_EQ(fx::day(m.vacation, day), 0);
    EXPECT_EQ(set_cell(cursor_col, row, 0), 0);
    EXPECT_EQ(fx::day(m.cy, day), m.vacation->id << 4 | 7) << "clearing names nobody";
    EXPECT_EQ(set_cell(cursor_col, row, m.cy->id), 0);
    EXPECT_EQ(fx::day(m.cy, day), 0) << "the same entry again takes it back";
    fixed_row_obj = nullptr;
}

} // namespace
