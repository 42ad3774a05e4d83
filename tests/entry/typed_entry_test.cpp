// Typed entry end to end, headless: the text the in-place editor would
// return is entered into the cursor cell of a block page and of a call
// page; refusals where typed entries must match.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/abbr.h"
#include "model/assign.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/entry.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "shell/ask_dialog.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "shell/toolbox_mgr.h"

namespace {

// The span is half open: span[1] is the first day after it. An empty span returns 1, so a caller
// must check that the span holds days before relying on the answer.
int all_days_hold(const obj_rec *r, const int span[2], int value) {
    for (int i = span[0]; i < span[1]; i++)
        if (fx::day(r, i) != value) return 0;
    return 1;
}

int service_count() {
    int n = 0;
    for (obj_rec *s = service_list; s; s = s->next) n++;
    return n;
}

// Puts the cursor on Ann's row of the PGY1 page with no messages and no changes counted. The row
// is looked up after the page is shown, because it is a position on the current page.
struct BlockEntry : ::testing::Test {
    fx::block_set b;
    void SetUp() override {
        b = fx::small_block();
        // Typed text is also matched against the shown abbreviations, so the services need theirs
        // before a test types anything.
        for (obj_rec *s = service_list; s; s = s->next) assign_abbr(s, OBJ_SERVICE);
        fx::show(b.page1);
        // Column 1 holds the ICU day that small_block gave Ann, so entries go into column 2 and
        // that day can be checked for being left alone.
        cursor_col = 2;
        cursor_row = row_of_obj(b.ann->id);
        msgbox_clear();
        change_count = 0;
    }
};

} // namespace

TEST_F(BlockEntry, TextFindsTheEntryOrCreatesOne) {
    ASSERT_GT(cursor_row, 0);
    ASSERT_EQ(cursor_cell_kind(), CK_SERVICE);
    // The cases run one after another in the same cell, each replacing the service the one before
    // it left. Neuro comes last because it stays in the service list once created.
    struct {
        const char *typed;
        const char *expect_name;
        int created;
    } cases[] = {
        {"Wards", "Wards", 0},   // exact name
        {"icu", "ICU", 0},       // name ignoring case
        {"cl", "Clinic", 0},     // shown abbreviation ignoring case
        {"IC", "ICU", 0},        // the beginning of one rotation's name takes it
        {"W", "Wards", 0},       // and of one only
        {"Neuro  ", "Neuro", 1}, // nothing: created, trailing blanks gone
    };
    int span[2];
    col_day_span(cursor_col, 0, span);
    // Without this a span with no days would let each all_days_hold check below pass.
    ASSERT_LT(span[0], span[1]);
    for (auto &c : cases) {
        SCOPED_TRACE(c.typed);
        int before = service_count();
        unsigned char count_before = change_count;
        EXPECT_EQ(enter_typed_text(c.typed, 0), 1);
        // The id is looked up after the entry, since Neuro has none until the entry creates it.
        int id = find_id_by_name(OBJ_SERVICE, c.expect_name);
        ASSERT_GT(id, 0);
        EXPECT_TRUE(all_days_hold(b.ann, span, id));
        // The count rises once for the whole span, not once per day: the first case takes it from
        // 0 to 1, the sixth from 5 to 6.
        EXPECT_EQ(change_count, count_before + 1); // one step, one change
        EXPECT_EQ(service_count(), before + c.created);
    }
    EXPECT_EQ(msgbox_shown_count(), 0);
}

TEST_F(BlockEntry, NeighbourColumnsAndOtherRowsStayAlone) {
    int span2[2], span3[2];
    col_day_span(2, 0, span2);
    col_day_span(3, 0, span3);
    EXPECT_EQ(enter_typed_text("Wards", 0), 1);
    EXPECT_TRUE(all_days_hold(b.ann, span3, 0));
    // Bo has no day array unless something is written for him; fx::day reads a missing array as 0,
    // so the check holds in both cases.
    EXPECT_TRUE(all_days_hold(b.bo, span2, 0));
    EXPECT_EQ(fx::day(b.ann, 1), b.icu->id); // the first column's day kept
}

TEST_F(BlockEntry, HeadingRenamesOrRefuses) {
    // Column 0 holds the row's name, so typed text renames the person here instead of assigning a
    // service.
    cursor_col = 0;
    // Another record's name: refused with the message, nothing renamed.
    EXPECT_EQ(enter_typed_text("Bo Chen", 0), 0);
    EXPECT_STREQ(b.ann->name, "Ann Lee");
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "There's already an entry with this name.\r\rTo rearrange rows, click and "
                 "drag a cell in column 1 up or down.");
    // Its own name in another case: the name takes the case, unasked.
    EXPECT_EQ(enter_typed_text("ann lee", 0), 1);
    EXPECT_STREQ(b.ann->name, "ann lee");
    // A new name: asked; No renames nothing.
    msgbox_clear();
    // The message log was just cleared, so index 0 below is the rename question and not the
    // earlier refusal. Each question uses up one queued answer, which is why Yes is pushed again
    // for the second try.
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(enter_typed_text("Ann Park", 0), 0);
    EXPECT_STREQ(b.ann->name, "ann lee");
    EXPECT_STREQ(msgbox_shown_text(0), "Rename \"ann lee\" to \"Ann Park\"?");
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(enter_typed_text("Ann Park", 0), 1);
    EXPECT_STREQ(b.ann->name, "Ann Park");
}

TEST(RenameEntry, DerivedAbbreviationFollowsTheNameHandSetStays) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    assign_abbr(b.icu, OBJ_SERVICE);
    // ICU got its abbreviation from assign_abbr, while this one is set by hand. Renaming must tell
    // the two apart: ICU becomes Trauma with Tr, Wards East keeps WD.
    set_abbr(b.wards, "WD");
    cursor_col = 2;
    cursor_row = row_of_obj(b.ann->id);
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(add_or_rename_entry("Trauma", b.icu, 0, 1), 1);
    EXPECT_STREQ(b.icu->abbr, "Tr");
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(add_or_rename_entry("Wards East", b.wards, 0, 1), 1);
    EXPECT_STREQ(b.wards->abbr, "WD");
}

TEST(PlaceholderName, OnBlockPagesWithStaffRows) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    struct {
        const char *name;
        int expect;
    } cases[] = {{"<>", 1}, {"Al", 1}, {"Res 2", 1}, {"Ann Lee", 0}};
    // Of the four names only Ann Lee belongs to a person of the schedule, and she is the one that
    // must not count as a placeholder.
    for (auto &c : cases) EXPECT_EQ(is_placeholder_name(c.name), c.expect) << c.name;
}

// ---- Call pages --------------------------------------------------------------------

namespace {

// A block schedule with a call page: line "ICU call" of ICU, every 4th
// day; Ann on ICU over the whole first block, Bo on Wards.
struct CallEntry : ::testing::Test {
    fx::block_set b;
    page_rec *calls;
    service_rec *icu_call;
    int first, end; // day-index span of block 1
    void SetUp() override {
        b = fx::small_block();
        calls = fx::page(PAGE_CALL, "Call");
        // The line belongs to the ICU service, the one Ann works through block 1. That link
        // between line and rotation is what lets an entry of Ann spread while one of Bo does not.
        icu_call = fx::line("ICU call", b.icu);
        icu_call->call_type = 4;
        // All seven weekday bits are set, so the mask holds back no day until a test narrows it.
        icu_call->weekdays = 127;
        icu_call->sdoh = 1;
        // Stores nobody, but makes the line's day array, which some tests write to directly
        // through days->v.
        fx::set_day(icu_call, 1, 0);
        // block_starts holds day numbers while the day arrays go by day index, hence the
        // conversion. The start of block 2 serves as the exclusive end.
        first = day_index(b.page1->block_starts[1]);
        end = day_index(b.page1->block_starts[2]);
        for (int i = first; i < end; i++) {
            fx::set_day(b.ann, i, b.icu->id);
            fx::set_day(b.bo, i, b.wards->id);
        }
        settings.autofill_on = 1;
        calls->col_unit = 0; // one day per column
        calls->jd = day_of_index(first);
        calls->ndays = 120;
        fx::show(calls);
        cursor_row = row_of_obj(icu_call->id);
        msgbox_clear();
        change_count = 0;
    }
    // The settings outlive the fixture, so a test that turns the fill off would otherwise change
    // the ones after it.
    void TearDown() override { settings.autofill_on = settings_defaults.autofill_on; }
};

} // namespace

TEST_F(CallEntry, PersonSpreadsEveryNthDayOverTheRotation) {
    ASSERT_GT(cursor_row, 0);
    ASSERT_GT(end - first, 20);
    int clicked = first + 5;
    cursor_col = day_to_column(day_of_index(clicked));
    // Checks that day and column convert back to each other; otherwise the entry would land on
    // another day than the one the expectations count from.
    ASSERT_EQ(column_day_index(cursor_col), clicked);
    ASSERT_EQ(cursor_cell_kind(), CK_PERSON);
    EXPECT_EQ(enter_typed_text("ann", 0), 1); // the beginning of a listed name
    for (int i = first; i < end; i++) {
        SCOPED_TRACE(i);
        // The spread runs both ways from the clicked day: with the click at first + 5, Ann also
        // gets first + 1, then first + 9 and so on. The mask compares the low 12 bits, which hold
        // the person's id.
        EXPECT_EQ(fx::day(icu_call, i) & 0x0fff, (i - clicked) % 4 == 0 ? b.ann->id : 0);
    }
    EXPECT_EQ(fx::day(icu_call, end), 0); // not past the rotation
    EXPECT_EQ(change_count, 1);
}

TEST_F(CallEntry, LockedDaysAndUnworkedWeekdaysAreSkipped) {
    cursor_col = day_to_column(day_of_index(first));
    icu_call->day_marks = new_day_array(icu_call->id);
    icu_call->day_marks->v[first + 4] = 0x04; // locked
    int skip_wd = weekday_plain(day_of_index(first + 8));
    // Clears the bit of one weekday: for weekday 3 the mask goes from 127 to 119.
    icu_call->weekdays = (uint8_t)(127 & ~(1 << skip_wd));
    // Steps of 4 from the first day reach + 4, + 8 and + 12. The locked day and the masked weekday
    // stay empty, and the fill still goes on to + 12 instead of stopping at a skipped day.
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    EXPECT_EQ(fx::day(icu_call, first), b.ann->id);
    EXPECT_EQ(fx::day(icu_call, first + 4), 0);
    EXPECT_EQ(fx::day(icu_call, first + 8), 0);
    EXPECT_EQ(fx::day(icu_call, first + 12),
              weekday_plain(day_of_index(first + 12)) == skip_wd ? 0 : b.ann->id);
}

// Bo is on Wards for the whole block, so there is no ICU rotation of his to spread over and the
// clicked day alone is set.
TEST_F(CallEntry, PersonOffTheRotationGetsTheCellAlone) {
    int clicked = first + 2;
    cursor_col = day_to_column(day_of_index(clicked));
    EXPECT_EQ(enter_typed_text("Bo Chen", 0), 1);
    for (int i = first; i < end; i++) EXPECT_EQ(fx::day(icu_call, i), i == clicked ? b.bo->id : 0) << i;
}

TEST_F(CallEntry, UnmatchedTextIsRefused) {
    cursor_col = day_to_column(day_of_index(first));
    // On the block page above, unknown text creates a service; on a call page it must not create a
    // person, nor count as a change.
    EXPECT_EQ(enter_typed_text("Zed", 0), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "You must choose a person from the Infobox selection list.\r\rOpen the "
                 "Infobox to see the available staff.");
    EXPECT_EQ(fx::day(icu_call, first), 0);
    EXPECT_EQ(find_id_by_name(OBJ_STAFF, "Zed"), 0); // nobody created
    EXPECT_EQ(change_count, 0);
}

TEST_F(CallEntry, SecondGuardedEntryInTheSameCellIsDropped) {
    cursor_col = day_to_column(day_of_index(first + 1));
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    // Empties the line behind the entry code's back. Were the repeated entry carried out, Ann
    // would show up again, so a day still at 0 proves that it was dropped.
    for (int i = first; i < end; i++) icu_call->days->v[i] = 0;
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 0);
    EXPECT_EQ(fx::day(icu_call, first + 1), 0);
}

TEST_F(CallEntry, ClearingRemovesTheSpreadOnly) {
    cursor_col = day_to_column(day_of_index(first));
    EXPECT_EQ(assign_cells(cursor_col, cursor_row, b.ann->id, 0, 0), 1);
    // Written straight into the array, three days past the exclusive end of the block, so that
    // clearing has something of Ann's to leave alone.
    icu_call->days->v[end + 3] = (int16_t)b.ann->id; // outside the rotation
    EXPECT_EQ(assign_cells(cursor_col, cursor_row, 0, 0, 0), 1);
    for (int i = first; i < end; i++) EXPECT_EQ(fx::day(icu_call, i), 0) << i;
    EXPECT_EQ(fx::day(icu_call, end + 3), b.ann->id);
}

TEST_F(CallEntry, FillOptionOffSetsTheCellAlone) {
    settings.autofill_on = 0;
    cursor_col = day_to_column(day_of_index(first));
    // With the fill off assign_cells returns 0, yet enter_typed_text below still returns 1 and
    // sets the clicked day.
    EXPECT_EQ(assign_cells(cursor_col, cursor_row, b.ann->id, 0, 0), 0);
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    EXPECT_EQ(fx::day(icu_call, first), b.ann->id);
    EXPECT_EQ(fx::day(icu_call, first + 4), 0);
}

// Where block-page entries must match, the refusal is the Not found box,
// which names the InfoBox only while that is closed.
TEST_F(BlockEntry, UnmatchedTextInTheYearShowsTheNotFoundBox) {
    // Static because the runner is a plain function pointer: a lambda converts to one only without
    // captures, so it can't reach ordinary locals.
    static std::string shown_template, shown_text;
    auto keep_runner = ask_dialog_runner;
    ask_dialog_runner = [](const char *t, int item, const char *text) -> intptr_t {
        shown_template = t;
        // Keeps the text of the message item only, and turns a null text into an empty string,
        // since a std::string must not be assigned a null pointer.
        shown_text = item == ASK_MESSAGE_ITEM && text ? text : "";
        return 2; // OK
    };
    must_match_in_year = 1;
    int keep_today = today_jd;
    // Forty days after the academic year begins, so that today falls inside the schedule's year.
    today_jd = day_number(1, acad_start_month, sched_year) + 40;
    struct {
        int infobox_open;
        const char *tmpl, *text;
    } cases[] = {
        {0, "MUSTM2",
         "You must choose a service from the Infobox selection list.\r\rOpen the Infobox to see the service list."},
        {1, "MUSTM1", "You must choose a service from the Infobox selection list."},
    };
    int before = fx::day(b.ann, 1);
    static int stand_in; // an InfoBox window is only looked at, never used
    for (auto &c : cases) {
        *tool_boxes[BOX_INFOBOX].window = c.infobox_open ? (win_rec *)&stand_in : nullptr;
        // Cleared for each case, so that a box which never appears can't pass on what the previous
        // case left.
        shown_template.clear();
        EXPECT_EQ(enter_typed_text("Zed", 0), 0);
        EXPECT_EQ(shown_template, c.tmpl);
        EXPECT_EQ(shown_text, c.text);
    }
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "Zed"), 0);
    EXPECT_EQ(fx::day(b.ann, 1), before);
    // This refusal goes through ask_dialog_runner and not through the message box, so nothing is
    // logged there.
    EXPECT_EQ(msgbox_shown_count(), 0);
    *tool_boxes[BOX_INFOBOX].window = nullptr;
    // These globals outlive the test and must be put back. The checks in the body are EXPECTs,
    // which carry on after a failure, so these lines are still reached.
    must_match_in_year = 0;
    today_jd = keep_today;
    ask_dialog_runner = keep_runner;
}

TEST_F(CallEntry, PatternLineFillsTheDaysOfTheClickedSlotType) {
    if (!new_obj(OBJ_PATTERN, "Alternate")) FAIL();
    pattern_rec *pat = (pattern_rec *)found_obj;
    // A cycle of two days counted from the first day of the block: even offsets are slot type 1,
    // odd offsets type 2.
    pat->length = 2;
    pat->begin = day_of_index(first);
    pat->slots[0] = 1;
    pat->slots[1] = 2;
    // A call type of 200 plus the pattern's id selects the pattern, so id 1 would give 201.
    b.icu->call_type = icu_call->call_type = 200 + pat->id; // a line takes its service's call type
    fx::show(calls);
    cursor_row = row_of_obj(icu_call->id);
    // Offset 2 is even and so of slot type 1; Ann is expected on offsets 0, 2, 4 and on, with the
    // odd days left empty.
    cursor_col = day_to_column(day_of_index(first + 2));
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    for (int i = first; i < end; i++) EXPECT_EQ(fx::day(icu_call, i) & 0x0fff, (i - first) % 2 ? 0 : b.ann->id) << i;
}

TEST_F(CallEntry, WeekdayMaskFillTakesTurnsWithTheFreeStaff) {
    b.icu->call_type = icu_call->call_type = 125;
    icu_call->weekdays = 0x3e; // Monday to Friday
    // The block may begin on a weekend, which the mask leaves out, so the click moves on to the
    // first worked day.
    int clicked = first;
    while (!(icu_call->weekdays & (1 << weekday_plain(day_of_index(clicked))))) clicked++;
    cursor_col = day_to_column(day_of_index(clicked));
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    EXPECT_EQ(fx::day(icu_call, clicked) & 0x0fff, b.ann->id);
    // The size of the selection list for the clicked day serves as the length of one round of
    // turns. With 3 people, Ann's next day may come no sooner than 3 days after her last.
    int turn = staff_sel_list_for_day(day_of_index(clicked));
    int last = 0;
    for (int i = first; i < end; i++) {
        if ((fx::day(icu_call, i) & 0x0fff) != b.ann->id) continue;
        EXPECT_TRUE(icu_call->weekdays & (1 << weekday_plain(day_of_index(i)))) << i;
        // Day indexes start at 1, so 0 means that no day of Ann's has been met yet. The gap is
        // checked only after the clicked day.
        if (last && i > clicked) {
            EXPECT_GE(i - last, turn) << i;
        }
        last = i;
    }
    EXPECT_EQ(fx::day(icu_call, end), 0);
}

// The guard of the last guarded entry belongs to the document: a new one
// built with the same page id and cursor cell takes the entry at once.
TEST_F(CallEntry, NewDocumentDoesNotInheritTheGuard) {
    int col = day_to_column(day_of_index(first + 1));
    cursor_col = col;
    // Copied before SetUp runs again, because it replaces the page record and sets the cursor row
    // anew.
    int page_id = calls->id, row = cursor_row;
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    SetUp(); // a new document: clear_schedule and the same records again
    // Page id and cell must equal the old ones; if they differed, the second entry would go in
    // even with the old guard still standing, and the test would show nothing.
    ASSERT_EQ(calls->id, page_id);
    cursor_col = col;
    ASSERT_EQ(cursor_row, row);
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    EXPECT_EQ(fx::day(icu_call, first + 1) & 0x0fff, b.ann->id);
}
