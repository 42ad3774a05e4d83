// The grid's right-click menus on a small call schedule (plain lines, a
// combined service, custom times, a holiday): each menu is built at a
// placed cursor and read (texts in order, separators, checks), and the
// chosen item's work is checked in the schedule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/range_sel.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "platform/msgbox.h"
#include "pop_texts.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "schedfile/row_clip.h"
#include "shell/cell_popup.h"
#include "shell/commands.h"
#include "shell/day_flags.h"
#include "shell/dispatch.h"
#include "shell/grid_popup.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/row_popup.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "views/tally_table.h"

namespace {

// The row a record shows in on the current page, 0 none.
int row_of(const obj_rec *r) {
    // Walks the page by moving the shared cur_row, so a call leaves cur_row on the match, or
    // wherever the walk ended. Rows count from 1, which frees 0 to mean none, and the first row
    // without a record ends the search.
    for (int i = 1; i < 200; i++) {
        select_row(i);
        if (cur_row == r) return i;
        if (!cur_row) break;
    }
    return 0;
}

// The page column of a day index, 0 none.
int col_of(int index) {
    // Relies on page_col_count being set for the current page, which Popups::show does. Column 0
    // is a row's heading, so a caller that needs a real day has to check for 0 first.
    for (int c = 1; c <= page_col_count; c++)
        if (column_day_index(c) == index) return c;
    return 0;
}

// Each test places the cursor with at(), builds the menu for it into l, and reads l or carries out
// an item. The menu code works on globals (cursor, selection, forced modifiers, header), so SetUp
// and TearDown both reset them to keep one test's state out of the next.
struct Popups : ::testing::Test {
    fx::call_set c{};
    pop_list l{};
    void SetUp() override {
        c = fx::small_call(2025);
        // Starts the page on 1 March with 31 days, so the tests' March dates all have a column for
        // col_of to find.
        c.calls->jd = day_number(1, 3, 2025);
        c.calls->ndays = 31;
        show(c.calls);
        // 0 stands for no modifier held. Tests put KEY_MOD_CTRL or KEY_MOD_SHIFT here instead, and
        // TearDown sets it back to -1.
        popup_mods_forced = 0;
        msgbox_test_mode(1);
        msgbox_clear();
        sel_state = 0;
        // A web account changes the menu: the Who's on item then reads "Include in site-wide ...".
        // The exact texts compared below need the id empty unless a test fills it.
        memset(sch_hdr.web_sid, 0, sizeof sch_hdr.web_sid);
    }
    void TearDown() override {
        popup_mods_forced = -1;
        sel_state = 0;
        msgbox_clear();
        clear_schedule();
    }
    // Makes the page current with its rows and columns counted, as going to it does.
    static void show(page_rec *p) {
        // The fx:: is needed: inside the fixture a plain show would name this function and call
        // itself. The rows are counted after it, once the page is the current one.
        fx::show(p);
        count_page_rows();
        page_col_count = table_col_count = p->ndays; // the window's layout would count them
    }
    // Column 0 puts the cursor on the row's heading, 1 and up on a day. A failed assertion here
    // ends only at(), not the test that called it.
    void at(const obj_rec *row, int col) {
        cursor_row = row_of(row);
        cursor_col = col;
        ASSERT_GT(cursor_row, 0);
    }
    // Builds the cell menu, chooses the item that begins with prefix and
    // carries it out; false when the menu has no such item.
    bool choose(const char *prefix) {
        // Builds afresh each time, so the items and checks follow the cursor, the modifiers and
        // the schedule as they are now. A test that changes one of these can call choose again
        // without clearing anything.
        rm_pop_build(&l);
        int i = pop_find(&l, prefix);
        if (i < 0) return false;
        // rm_pop_act takes the item's code, not its index, and pop_pick turns the one into the
        // other.
        rm_pop_act(&l, pop_pick(&l, i));
        return true;
    }
};

TEST_F(Popups, CombinedServiceRowHeadingHoldsOnlyItsWhosOnGroup) {
    c.surg->vons = 1; // Surgery's lines are combined into it
    at(c.surg_call, 0);
    rm_pop_build(&l);
    EXPECT_EQ(items_of(l),
              (texts{"Include in \"&Who's on\"' list", "&Separator bar for \"Who's on\" list ...", "",
                     "Show Surg call &on the schedule"}));
    // The separator takes an index of its own, so the Show item and its check are at 3, not 2.
    EXPECT_EQ(l.checks[3], 1);
    EXPECT_EQ(pop_find(&l, "Shift &times"), -1);
    // A plain line's heading has the rename group and the row copy.
    at(c.med_call, 0);
    rm_pop_build(&l);
    EXPECT_EQ(l.items[0], std::string("&Rename service"));
    EXPECT_GE(pop_find(&l, "&Copy row / entire year"), 0);
    // Neither Ctrl nor a web account is set here; the next test sets both and finds the item.
    EXPECT_EQ(pop_find(&l, "No times"), -1);
}

TEST_F(Popups, CtrlAddsTheNoTimesItemWithAWebAccount) {
    snprintf(sch_hdr.web_sid, sizeof sch_hdr.web_sid, "%s", "42");
    at(c.med_call, 0);
    popup_mods_forced = KEY_MOD_CTRL;
    rm_pop_build(&l);
    int i = pop_find(&l, "No times - override enterprise setting");
    ASSERT_GE(i, 0);
    // The item has to stand directly after the Who's on item, whose text has gained "site-wide"
    // through the account id.
    EXPECT_EQ(std::string(l.items[i - 1]), "Include in site-wide \"&Who's on\"' list");
    popup_mods_forced = 0;
    EXPECT_TRUE(choose("Include in site-wide")) << "the Who's on item toggles without Ctrl";
    EXPECT_EQ(c.med_call->onwo, 0);
    // choose builds the menu again, so Ctrl must be held again for the item to be listed.
    popup_mods_forced = KEY_MOD_CTRL;
    EXPECT_TRUE(choose("No times"));
    EXPECT_EQ(sch_hdr.wvnt, 1);
}

// "Con&dense to 1 slot" gives Medicine's lines their places in the group,
// a row inserted after the first line takes the second place and moves
// the night line on, and condensing again (now unchecked) clears them all.
TEST_F(Popups, CondensingNumbersTheLinesAndAnInsertedRowTakesItsPlace) {
    at(c.med_call, 0);
    ASSERT_TRUE(choose("Con&dense to 1 slot"));
    // On the service cond is an on/off flag, while on its lines it is the place in the group
    // counted from 1, with 0 for not condensed.
    EXPECT_EQ(c.med->cond, 1);
    EXPECT_EQ(c.med_call->cond, 1);
    EXPECT_EQ(c.med_night->cond, 2);
    EXPECT_EQ(c.surg_call->cond, 0) << "another service is left alone";
    at(c.med_call, 0);
    ASSERT_TRUE(choose("&Insert another"));
    // members holds ids in row order, so the second entry has to be looked up to get the record.
    // The two checks after it prove that a new line, not the night line, now stands there.
    service_rec *copy = (service_rec *)find_obj(OBJ_LINE, c.med->members[1]);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, c.med_night);
    EXPECT_EQ(copy->cond, 2) << "the copy follows the first line";
    EXPECT_EQ(c.med_night->cond, 3);
    // The cursor is placed anew by searching for the line, as the inserted row may have shifted
    // the rows below it.
    at(c.med_call, 0);
    ASSERT_TRUE(choose("Con&dense to 1 slot"));
    EXPECT_EQ(c.med->cond, 0);
    // All three lines are checked, the inserted one too. The loop's l is a line and hides the
    // fixture's menu of that name.
    for (service_rec *l : {c.med_call, copy, c.med_night}) EXPECT_EQ(l->cond, 0);
}

TEST_F(Popups, BeginStaffingMovesOnLaterDaysAndClearsOnEarlierOnes) {
    int d5 = col_of(day_index(day_number(5, 3, 2025))), d12 = col_of(day_index(day_number(12, 3, 2025)));
    // col_of gives 0 for a day off the page, and column 0 would silently open the heading's menu
    // instead of the day's.
    ASSERT_GT(d5, 0);
    at(c.med_call, d5);
    rm_pop_build(&l);
    int b = pop_find(&l, "&Begin staffing shift");
    ASSERT_GE(b, 0);
    // Compares the whole text, because pop_find matches by prefix and would also accept the form
    // with a date after it.
    EXPECT_EQ(std::string(l.items[b]), "&Begin staffing shift");
    EXPECT_EQ(l.checks[b], 0);
    ASSERT_TRUE(choose("&Begin staffing shift"));
    EXPECT_EQ(c.med_call->start_day, day_number(5, 3, 2025));
    at(c.med_call, d12);
    rm_pop_build(&l);
    b = pop_find(&l, "&Begin staffing shift");
    // With a start day set, the text gains it as month/day, so 5 March reads 3/5. The prefix still
    // finds the item, which is why choose works in both states.
    EXPECT_EQ(std::string(l.items[b]), "&Begin staffing shift on 3/5");
    EXPECT_EQ(l.checks[b], 1);
    ASSERT_TRUE(choose("&Begin staffing shift"));
    EXPECT_EQ(c.med_call->start_day, day_number(12, 3, 2025)) << "a later day moves the date";
    // The start is now 12 March and the cursor is on the 5th. An earlier day clears the date to 0
    // instead of moving it back.
    at(c.med_call, d5);
    ASSERT_TRUE(choose("&Begin staffing shift"));
    EXPECT_EQ(c.med_call->start_day, 0) << "a day before it clears it";
    at(c.med_call, d12);
    // The first choice sets 12 March from nothing, and the second, on that same day, takes it
    // away.
    ASSERT_TRUE(choose("&Begin staffing shift"));
    ASSERT_TRUE(choose("&Begin staffing shift"));
    EXPECT_EQ(c.med_call->start_day, 0) << "the day itself clears it";
}

TEST_F(Popups, StopOnTheFirstDayReadsTheYearBefore) {
    c = fx::small_call(2020);
    c.calls->jd = day_number(1, 1, 2020); // the line still shows beside its last day
    c.calls->ndays = 31;
    show(c.calls);
    c.med_night->end_day = sched_first_jd;
    at(c.med_night, 3);
    rm_pop_build(&l);
    int s = pop_find(&l, "&Stop staffing shift");
    ASSERT_GE(s, 0);
    // With the end day on the schedule's first day, the text names the year before in place of a
    // date, and the item still counts as set.
    EXPECT_EQ(std::string(l.items[s]), "&Stop staffing shift in 2019 or earlier");
    EXPECT_EQ(l.checks[s], 1);
}

TEST_F(Popups, FifthWeekRepeatCopiesToFifthWeekFridaysOnlyAndUndoesInOneStep) {
    int may30 = day_index(day_number(30, 5, 2025)); // a Friday in the fifth week
    // The page moves to May so that the 30th has a column. show has to follow, since it counts the
    // rows and columns of the page as it now is.
    c.calls->jd = day_number(1, 5, 2025);
    show(c.calls);
    fx::set_day(c.med_call, may30, c.bo->id);
    at(c.med_call, col_of(may30));
    // Undo is switched on after the source day is filled and before the copy, so the copy is what
    // undo_apply takes back.
    undo_enabled = 1;
    rm_pop_build(&l);
    int i = pop_find(&l, "   Every 5th Friday of the month");
    ASSERT_GE(i, 0);
    rm_pop_act(&l, pop_pick(&l, i));
    int copied = 0;
    // Checks every later day in both directions: a fifth Friday must hold the person and every
    // other day must not. From 30 May 2025 the next match is 29 August.
    for (int d = may30 + 1; d <= DAY_LAST_INDEX; d++) {
        int jd = day_of_index(d);
        bool want = weekday_plain(jd) == 5 && week_of_month(jd) == 5;
        EXPECT_EQ(fx::day(c.med_call, d) == c.bo->id, want) << "day index " << d;
        copied += want;
    }
    // Guards the loop above, which would prove little if hardly any day matched. A year has four
    // or five fifth Fridays, so more than ten also shows that the repeat runs on past the first
    // years.
    EXPECT_GT(copied, 10);
    // The array is longer than the schedule, and a repeat that ran past the last day would write
    // into these slots.
    for (int d = DAY_LAST_INDEX + 1; d < DAY_ARRAY_LEN; d++) EXPECT_EQ(c.med_call->days->v[d], 0);
    // A single call has to take back all the copies. The source day, filled before undo was on,
    // keeps its person.
    undo_apply();
    for (int d = may30 + 1; d <= DAY_LAST_INDEX; d++) ASSERT_NE(fx::day(c.med_call, d), c.bo->id) << d;
    EXPECT_EQ(fx::day(c.med_call, may30), c.bo->id);
}

TEST_F(Popups, RowCopyCarriesTheSchedulesDaysAndPastesThemBack) {
    // A call schedule's row: 1164 values.
    at(c.med_call, 0);
    // The last day and one in the middle are filled, so a copy cut short or shifted by a day shows
    // up in the checks below.
    fx::set_day(c.med_call, DAY_LAST_INDEX, c.cy->id);
    fx::set_day(c.med_call, 500, c.di->id);
    row_heading_popup('c');
    char *text = nullptr;
    ASSERT_GT(clipboard_text(nullptr, 0, &text), 0);
    int values[1200];
    EXPECT_EQ(row_clip_parse(text, values, 1200), 1164);
    // The 30 characters are the 28 of the header, a blank and the first digit of day 1's value.
    EXPECT_EQ(strncmp(text, "Tarvex: copy of schedule row 1", 30), 0) << "Ann on day 1";
    str_free(&text);
    // Paste full year restores days 1..N, the last included.
    int16_t before[DAY_ARRAY_LEN];
    memcpy(before, c.med_call->days->v, sizeof before);
    // Fills every day with one person, so the paste must both write the copied people and clear
    // the days the copy holds as 0.
    for (int d = 1; d <= DAY_LAST_INDEX; d++) c.med_call->days->v[d] = (int16_t)c.bo->id;
    rm_pop_build(&l);
    ASSERT_GE(pop_find(&l, "&Paste full year"), 0);
    ASSERT_TRUE(choose("&Paste full year"));
    for (int d = 1; d <= DAY_LAST_INDEX; d++) ASSERT_EQ(c.med_call->days->v[d], before[d]) << d;
    // With Ctrl the target keeps its value where the copy holds 0.
    for (int d = 1; d <= DAY_LAST_INDEX; d++) c.med_call->days->v[d] = (int16_t)c.bo->id;
    popup_mods_forced = KEY_MOD_CTRL;
    row_heading_popup('p');
    EXPECT_EQ(fx::day(c.med_call, 1), c.ann->id);
    EXPECT_EQ(fx::day(c.med_call, 2), c.bo->id);
    EXPECT_EQ(fx::day(c.med_call, 500), c.di->id);
    // Releases Ctrl, so the paste on the other row does not run in the mode that keeps values.
    popup_mods_forced = 0;
    // Ctrl+V on another row heading pastes the row there.
    at(c.surg_call, 0);
    EXPECT_EQ(check_row_clipboard(), 1);
    do_command(CMD_PASTE, 0);
    EXPECT_EQ(fx::day(c.surg_call, 500), c.di->id);
    EXPECT_EQ(fx::day(c.surg_call, DAY_LAST_INDEX), c.cy->id);
}

TEST(RowCopy, BlockScheduleRowsCarry435Values) {
    fx::block_set b = fx::small_block(2025);
    service_rec *svc = fx::service("Call"), *ln = fx::line("Night call", svc);
    fx::set_day(ln, 435, b.ann->id);
    // Index 436 is filled as well, to show that the copy stops at 435. Days count from 1 and the
    // parsed values from 0, so the last one is values[434].
    fx::set_day(ln, 436, b.bo->id);
    // The copy finds its source through this id, so it has to be set before the call.
    row_copy_line = ln->id;
    copy_row_to_clipboard();
    char *text = nullptr;
    ASSERT_GT(clipboard_text(nullptr, 0, &text), 0);
    int values[1200];
    ASSERT_EQ(row_clip_parse(text, values, 1200), 435);
    EXPECT_EQ(values[434], b.ann->id);
    str_free(&text);
    clear_schedule();
}

TEST(RowCopy, OutsideTextNamingNoPersonLeavesTheDay) {
    fx::call_set c = fx::small_call(2025);
    fx::set_day(c.med_night, 1, c.bo->id);
    fx::set_day(c.med_night, 2, c.bo->id);
    fx::set_day(c.med_night, 3, c.bo->id);
    char t[120];
    snprintf(t, sizeof t, "%s %d 0 999 -5 %d", ROW_CLIP_HEADER, c.cy->id, c.di->id | 0x1000);
    text_to_clipboard(t);
    // The text holds five values for days 1 to 5. The 3 returned matches the ones taken: the
    // person on day 1, the 0 on day 2 and the flagged person on day 5, while 999 and -5 are passed
    // over.
    EXPECT_EQ(paste_row_from_clipboard(c.med_night->days->v, 0), 3);
    EXPECT_EQ(fx::day(c.med_night, 1), c.cy->id);
    EXPECT_EQ(fx::day(c.med_night, 2), 0) << "0 still clears";
    EXPECT_EQ(fx::day(c.med_night, 3), c.bo->id) << "999 names no person";
    EXPECT_EQ(fx::day(c.med_night, 4), 0) << "a negative value is no person";
    EXPECT_EQ(fx::day(c.med_night, 5), c.di->id | 0x1000) << "a person with flag bits";
    clear_schedule();
}

struct RemoveRow : Popups {
    service_rec *extra = nullptr;
    void SetUp() override {
        Popups::SetUp();
        // The base SetUp must come first, since it makes the service this line joins. The page is
        // shown again so that its row count takes in the new line.
        extra = fx::line("Extra", c.surg);
        show(c.calls);
    }
};

TEST_F(RemoveRow, AnEmptyLineOffersTheOtherEmptyOnes) {
    at(c.med_night, 0);
    // The id is kept because the record is gone after the removal and can only be asked for by id.
    int id = c.med_night->id;
    // Answers are queued before the call that asks, one for each question in turn: first the row
    // itself, then the other empty lines.
    msgbox_push_answer(ID_YES);
    msgbox_push_answer(ID_YES);
    remove_row(c.med_night, c.med);
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(0), "Delete row 'Med night'?\r\r(No undo)");
    EXPECT_STREQ(msgbox_shown_text(1), "Remove the other 2 shifts that don't have a single assignment?");
    EXPECT_EQ(find_obj(OBJ_LINE, id), nullptr);
    int lines = 0;
    for (obj_rec *o = line_list; o; o = o->next) lines++;
    // The schedule starts with four lines. One goes by the first answer and the two other empty
    // ones, Surg call and Extra, by the second, which leaves 4 - 1 - 2 = 1.
    EXPECT_EQ(lines, 1) << "only Med call, which holds Ann, stays";
    EXPECT_EQ(c.med->members[0], c.med_call->id);
    EXPECT_EQ(c.med->members[1], 0);
}

TEST_F(RemoveRow, NoAtTheFirstQuestionChangesNothing) {
    at(c.med_night, 0);
    msgbox_push_answer(ID_NO);
    remove_row(c.med_night, c.med);
    // A No ends it at once: the offer about the other empty lines is not made, and all four stay.
    EXPECT_EQ(msgbox_shown_count(), 1);
    int lines = 0;
    for (obj_rec *o = line_list; o; o = o->next) lines++;
    EXPECT_EQ(lines, 4);
}

TEST_F(Popups, LockingASelectionLocksAssignedDaysUnlessShiftIsHeld) {
    int d = day_index(day_number(10, 3, 2025));
    int col = col_of(d);
    fx::set_day(c.med_call, d, c.ann->id);
    fx::set_day(c.med_night, d + 1, c.bo->id);
    int r1 = row_of(c.med_call), r3 = row_of(c.surg_call);
    // The selection below is a block of rows, so the three lines must lie next to each other for
    // it to cover exactly them.
    ASSERT_EQ(row_of(c.med_night), r1 + 1);
    ASSERT_EQ(r3, r1 + 2);
    sel_state = 1;
    // Three rows by two columns make six cells, of which only two hold a person: the first row's
    // first day and the second row's second.
    sel_anchor_col = col, sel_anchor_row = r1, sel_end_col = col + 1, sel_end_row = r3;
    cursor_col = col, cursor_row = r1;
    EXPECT_EQ(toggle_cursor_day_flag(DF_LOCK), 1);
    // xpay may be null on a line that has no day flags, so it is tested before the day is read.
    auto locked = [&](service_rec *ln, int day) { return ln->xpay && (ln->xpay->v[day] & DF_LOCK); };
    EXPECT_TRUE(locked(c.med_call, d));
    EXPECT_TRUE(locked(c.med_night, d + 1));
    EXPECT_FALSE(locked(c.med_call, d + 1)) << "an empty day is not locked";
    EXPECT_FALSE(locked(c.surg_call, d));
    rm_pop_build(&l);
    int i = pop_find(&l, "Lock assignment\tCtrl+Ls (hold Shift to lock empty cells)");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.checks[i], 1) << "every assigned day of the three rows is locked";
    // Unlocking one of the two assigned days is enough to take the check off, as it stands for all
    // of them.
    c.med_night->xpay->v[d + 1] = 0;
    rm_pop_build(&l);
    EXPECT_EQ(l.checks[pop_find(&l, "Lock assignment")], 0);
    popup_mods_forced = KEY_MOD_SHIFT;
    // The call names one day of the first row, but the selection is still active, so the lock
    // reaches the whole block.
    set_day_flags(c.med_call, d, DF_LOCK, 0, 1, DF_DAY);
    EXPECT_TRUE(locked(c.surg_call, d)) << "with Shift empty days lock too";
    EXPECT_TRUE(locked(c.med_call, d + 1));
}

TEST_F(Popups, AnAutomaticExtraPayDayLosesItsCompanionFirst) {
    c.med_call->xpay = new_day_array(c.med_call->id);
    // Sets extra pay together with the bit above it, the companion that marks it automatic. The
    // first toggle drops only the companion and keeps the 201; the second drops the extra pay and
    // the adjustment with it.
    c.med_call->xpay->v[5] = DF_EXTRA_PAY | (DF_EXTRA_PAY << 1);
    c.med_call->pajv = new_day_array(c.med_call->id);
    c.med_call->pajv->v[5] = 201;
    toggle_day_flag(c.med_call, 5, DF_EXTRA_PAY);
    EXPECT_EQ(c.med_call->xpay->v[5], DF_EXTRA_PAY);
    EXPECT_EQ(c.med_call->pajv->v[5], 201);
    toggle_day_flag(c.med_call, 5, DF_EXTRA_PAY);
    EXPECT_EQ(c.med_call->xpay->v[5], 0);
    EXPECT_EQ(c.med_call->pajv->v[5], 0) << "the day loses its point adjustment with its extra pay";
}

TEST_F(Popups, DayAndRowHighlightTurnsBothOnFromOneAndOffFromBoth) {
    at(c.med_call, 3);
    struct {
        int day, row, want_day, want_row;
    } cases[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 0}};
    // Both go off only when both were on; from any other state both come on, so a mixed state is
    // never just swapped.
    for (auto &k : cases) {
        settings.hl_day = (uint8_t)k.day, settings.hl_row = (uint8_t)k.row;
        ASSERT_TRUE(choose("   &day && row"));
        EXPECT_EQ(settings.hl_day, k.want_day) << k.day << k.row;
        EXPECT_EQ(settings.hl_row, k.want_row) << k.day << k.row;
    }
    swapped_axes = 1;
    pop_clear(&l);
    EXPECT_EQ(add_highlight_items(&l, c.med_call), 0) << "no Highlight items in the transposed view";
    // The fixture does not reset this global, so the test has to, or later menus would be built
    // for the transposed view.
    swapped_axes = 0;
}

TEST_F(Popups, TwelfthQuickNotePastesTheTwelfthHighestSlot) {
    doc_notes[0].notes = (note_rec **)local_alloc(sizeof(note_rec *) * NOTE_DAYS);
    for (int s = 0; s < DOC_NOTE_DAYS; s++) {
        note_rec *n = (note_rec *)local_alloc(sizeof(note_rec));
        char t[32];
        snprintf(t, sizeof t, "note %d", s + 1);
        str_set(t, &n->text);
        doc_notes[0].notes[s] = n;
    }
    pop_clear(&l);
    // The notes are listed from the highest slot down, so of twenty, item k shows note 21 - k:
    // item 12 shows note 9, and "note 19" is item 2, where quick_match points.
    EXPECT_EQ(add_quick_note_items(&l, "note 19"), 21) << "twenty notes and the closing separator";
    int i = pop_find(&l, "&12: ");
    ASSERT_GE(i, 0);
    EXPECT_EQ(std::string(l.items[i]), "&12: \"note 9\"");
    // The code is the character after the &, so item 12 gives '1' just as item 1 or 10 would. That
    // is why the slot is worked out from the index.
    EXPECT_EQ(pop_pick(&l, i), '1');
    EXPECT_EQ(quick_note_slot(i), 9);
    EXPECT_EQ(quick_match, pop_find(&l, "&2: "));
    free_note_chains(&doc_notes[0].notes);
}

TEST_F(Popups, TallyAsAWeekendTwiceAndAColourFromItsText) {
    init_holidays(0, 0);
    int mar5 = day_index(day_number(5, 3, 2025));
    holiday_tab.begin[0] = day_number(5, 3, 2025);
    holiday_tab.length[0] = 1;
    holiday_tab.kind[0] = HK_HOLIDAY;
    // Row 0 is the heading line, so the cursor stands on the day's heading and not on a cell.
    cursor_row = 0;
    cursor_col = col_of(mar5);
    // The first round finds the item unchecked and turns it on, the second finds it checked and
    // turns it off, which brings the day back to a plain holiday.
    for (int round = 0; round < 2; round++) {
        pop_clear(&l);
        day_heading_build(&l);
        int i = pop_find(&l, "&Tally as a weekend");
        ASSERT_GE(i, 0);
        EXPECT_EQ(l.checks[i], round == 1);
        day_heading_act(&l, i, pop_pick(&l, i));
    }
    EXPECT_EQ(holiday_tab.kind[0], HK_HOLIDAY);
    pop_clear(&l);
    day_heading_build(&l);
    int blue = pop_find(&l, "&    Blue");
    ASSERT_GE(blue, 0);
    // The character after the & is a blank, which says nothing about the colour. day_heading_act
    // is therefore given the index too, and can read the colour from the item's text.
    EXPECT_EQ(pop_pick(&l, blue), ' ');
    day_heading_act(&l, blue, ' ');
    ASSERT_NE(cpg->special_days, nullptr);
    EXPECT_EQ(cpg->special_days->v[mar5], 3);
    pop_clear(&l);
    day_heading_build(&l);
    EXPECT_EQ(l.checks[pop_find(&l, "&    Blue")], 1);
    EXPECT_GE(pop_find(&l, "&Special-day highlight - Repeat"), 0);
}

struct StaffName : ::testing::Test {
    fx::call_month_set m{};
    skill_rec *types[4] = {};
    staff_rec *cher = nullptr;
    pop_list l{};
    void SetUp() override {
        m = fx::call_month();
        types[0] = m.att;
        types[1] = fx::skill("Fellow");
        types[2] = fx::skill("Nurse");
        types[3] = fx::skill("Resident");
        // One type starts with group paging already disallowed. Flipping every type would allow it
        // again, so the Ctrl test can tell setting them all from toggling each.
        types[2]->ngpg = 1;
        cher = fx::person("Cher", types[1]->id);
        str_set("ID\t88", &cher->contacts[0]);
        // Group paging is switched on for the schedule here and off again in TearDown, since the
        // header outlives the test.
        sch_hdr.pgrp = 1;
        fx::show(m.all);
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        popup_mods_forced = -1;
        sch_hdr.pgrp = 0;
        clear_schedule();
    }
};

TEST_F(StaffName, CtrlPagingAsksAndDisablesForAllTypes) {
    cursor_row = row_of(m.ann);
    cursor_col = 0;
    ASSERT_GT(cursor_row, 0);
    popup_mods_forced = KEY_MOD_CTRL;
    staff_name_build(&l);
    int i = pop_find(&l, "Don't allow group &paging to Attending");
    ASSERT_GE(i, 0);
    msgbox_push_answer(ID_YES);
    staff_name_act(&l, pop_pick(&l, i));
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Disable group paging for all staff types?");
    // The type under the cursor, the two untouched ones and the one already at 1 must all end at
    // 1.
    for (skill_rec *t : types) EXPECT_EQ(t->ngpg, 1) << t->name;
}

TEST_F(StaffName, ANameWithoutCommaOrBlankStaysWhole) {
    cursor_row = row_of(cher);
    cursor_col = 0;
    ASSERT_GT(cursor_row, 0);
    popup_mods_forced = 0;
    staff_name_build(&l);
    // The name has neither comma nor blank to split at, so the text must use all of it.
    EXPECT_GE(pop_find(&l, "Override central feed && use Cher's contact info until "), 0);
    EXPECT_GE(pop_find(&l, "Show &only 'Fellow' staff"), 0);
}

} // namespace

namespace {

// The all-staff view by service: the first tally column is a line's; its
// heading's menu takes it out of the totals and counts it negative.
TEST(TallyColumn, ExcludeAndNegativeActOnTheColumnsLine) {
    fx::call_month_set m = fx::call_month();
    fx::show(m.all);
    uint8_t saved = settings.tally_kind;
    settings.tally_kind = 1;
    pop_list l{};
    // The build also stores the column's record in tally_col_rec, and the act works on that, so a
    // build for the column must come before each act.
    tally_column_build(&l, 1);
    ASSERT_GT(l.n, 0);
    service_rec *line = (service_rec *)tally_col_rec;
    ASSERT_NE(line, nullptr);
    int ex = pop_find(&l, "Exclude from &totals"),
        neg = pop_find(&l, "Count as &negative in totals (subtract)");
    ASSERT_GE(ex, 0);
    ASSERT_GE(neg, 0);
    tally_column_act(&l, pop_pick(&l, neg));
    EXPECT_EQ(line->negt, 1);
    tally_column_build(&l, 1);
    // Counting as negative leaves the line in its column, so building the same column finds the
    // same record again.
    EXPECT_EQ(tally_col_rec, line);
    EXPECT_EQ(l.checks[pop_find(&l, "Count as &negative")], 1);
    tally_column_act(&l, pop_pick(&l, pop_find(&l, "Exclude from &totals")));
    // The flag is one of showing: 0 takes the line out of the totals.
    EXPECT_EQ(line->vc.view_flags[TALLY_FLAG_INDEX], 0) << "the line leaves the tallies";
    settings.tally_kind = saved;
    clear_schedule();
}

} // namespace

namespace {

// The page menu of a block page: the staff type's name in its texts, the
// publish flag, and group paging switched on for the schedule together with
// the page's own flag.
TEST(BlockPage, PublishAndGroupPagingOfThePage) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    snprintf(sch_hdr.web_sid, sizeof sch_hdr.web_sid, "%s", "7");
    sch_hdr.pgrp = 0;
    // The page allows group paging while the schedule has it off, so the item must show unchecked:
    // it needs both.
    b.page1->apgc = 1;
    pop_list l{};
    block_page_build(&l);
    EXPECT_EQ(std::string(l.items[0]), "&Publish PGY1 schedules at Kavri");
    EXPECT_EQ(l.checks[0], b.page1->web_publish);
    int g = pop_find(&l, "Allow &group paging to all PGY1");
    ASSERT_GE(g, 0);
    EXPECT_EQ(l.checks[g], 0) << "the schedule has group paging off";
    block_page_act(&l, pop_pick(&l, g), 0);
    // One choice turns the schedule's flag on and leaves the page's at 1. A plain flip of the
    // page's flag would have ended at 0.
    EXPECT_EQ(sch_hdr.pgrp, 1);
    EXPECT_EQ(b.page1->apgc, 1) << "switching it on starts from the page's flag off, then turns it on";
    int was = b.page1->web_publish;
    block_page_build(&l);
    block_page_act(&l, pop_pick(&l, 0), 0);
    EXPECT_EQ(b.page1->web_publish, !was);
    // This test has no fixture, so it puts the header back itself.
    memset(sch_hdr.web_sid, 0, sizeof sch_hdr.web_sid);
    sch_hdr.pgrp = 0;
    clear_schedule();
}

} // namespace

namespace {

// Which Clipboard texts count as a row copy: the header and more than four
// values within the first 60 characters.
TEST(RowCopy, ARowCopyIsTheHeaderWithMoreThanFourValuesUpFront) {
    struct {
        const char *text;
        int copy, values;
    } cases[] = {
        {"Tarvex: copy of schedule row 1 2 3 4 5", 1, 5},
        {"Tarvex: copy of schedule row 1 2 3 4", 0, 4},
        {"Tarvex: copy of schedule row", 0, 0},
        {"Tarvex: copy of schedule row x 1 2 3 4 5", 0, 0},
        {"Tarvex: copy of schedule row 99999999 -99999999 0 0 0", 1, 5},
        {"tarvex: copy of schedule row 1 2 3 4 5", 0, 5}, // the callers test the header first
        {"Tarvex: copy of schedule row                               1 2 3 4 5", 0, 5},
    };
    // The two functions are checked apart because they differ. Parsing does not mind a header in
    // lower case or values far to the right, and still finds five, while row_clip_is_copy turns
    // both down. An x before the first number stops the parsing at 0 values.
    for (auto &k : cases) {
        EXPECT_EQ(row_clip_is_copy(k.text), k.copy) << k.text;
        int v[8] = {};
        EXPECT_EQ(row_clip_parse(k.text, v, 8), k.values) << k.text;
    }
    int v[2];
    // Days are stored as 16-bit values, so a number out of range is held at 32767 or -32768; cut
    // down to 16 bits it would turn into some unrelated value.
    row_clip_parse("Tarvex: copy of schedule row 99999999 -99999999", v, 2);
    EXPECT_EQ(v[0], 32767) << "a value past 16 bits is held at the edge";
    EXPECT_EQ(v[1], -32768);
}

} // namespace

namespace {

// Who's on: a plain line flips alone, Shift stores 255, and a line of a
// combined service takes its service and the service's other lines along.
TEST(WhosOn, ToggleByModifierAndCombinedService) {
    fx::call_set c = fx::small_call(2025);
    popup_mods_forced = 0;
    c.med_call->onwo = 1;
    whos_on_toggle(c.med_call);
    EXPECT_EQ(c.med_call->onwo, 0);
    EXPECT_EQ(c.med_night->onwo, 1) << "a plain line goes alone";
    popup_mods_forced = KEY_MOD_SHIFT;
    whos_on_toggle(c.med_call);
    EXPECT_EQ(c.med_call->onwo, 255);
    popup_mods_forced = 0;
    c.surg->vons = 1; // combined
    service_rec *second = fx::line("Surg late", c.surg);
    // The service and both its lines start at 1, so a single call on one line has to bring all
    // three to 0.
    c.surg_call->onwo = second->onwo = c.surg->onwo = 1;
    whos_on_toggle(c.surg_call);
    EXPECT_EQ(c.surg_call->onwo, 0);
    EXPECT_EQ(second->onwo, 0);
    EXPECT_EQ(c.surg->onwo, 0);
    popup_mods_forced = -1;
    clear_schedule();
}

// The view-as button's menu: the check follows the setting, and choosing
// the other form changes it.
TEST(ViewAs, ChecksAndSwitches) {
    uint8_t saved = settings.view_as_table;
    settings.view_as_table = 0;
    pop_list l{};
    view_as_build(&l);
    // The heading text takes index 0, so the calendar is item 1 and the table item 2, and with the
    // setting at 0 the check is on item 1.
    EXPECT_EQ(items_of(l), (texts{"View as:", "    &Calendar - one person at a time",
                                  "    &Table - everyone listed down left"}));
    EXPECT_EQ(l.checks[1], 1);
    view_as_act(&l, pop_pick(&l, 2));
    EXPECT_EQ(settings.view_as_table, 1);
    settings.view_as_table = saved;
}

} // namespace

namespace {

// A person's own template for the cell's line is offered for clearing with
// its length and first day, and clearing it empties the entry.
TEST_F(Popups, APersonalTemplateIsClearedFromTheCell) {
    int d = day_index(day_number(3, 3, 2025));
    // The person has to be in the cell, as the menu offers the template of whoever is assigned
    // there.
    fx::set_day(c.med_call, d, c.bo->id);
    // With 1 as the last argument the entry is made when there is none. The closing check passes
    // 0, which only looks, so a null there means the entry is really gone.
    line_template_rec *t = personal_template(c.bo, c.med_call->id, 1);
    ASSERT_NE(t, nullptr);
    t->length = 14;
    t->base_day = day_number(3, 3, 2025); // a Monday
    // One value for each of the 14 days, in step with length.
    t->tplt = (int16_t *)local_alloc(14 * sizeof(int16_t));
    at(c.med_call, col_of(d));
    rm_pop_build(&l);
    int i = pop_find(&l, "Clear Bo Chen's personal template for Med call: 14-days from Mo 3/3");
    ASSERT_GE(i, 0) << "the item names the person, the line, the length and the first day";
    rm_pop_act(&l, pop_pick(&l, i));
    EXPECT_EQ(personal_template(c.bo, c.med_call->id, 0), nullptr);
}

} // namespace
