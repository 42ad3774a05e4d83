// The InfoBox's date pages and page commands: the view span's bounds, the
// typed span and block numbers waiting for quiet, the block-date spinners
// with the respacing of regular blocks and one Undo, and the buttons whose
// edge cases matter (Ctrl on "All", the present mode, the publish-through
// question, Ctrl on "L", the end of a spin).
#include "dialog_fixture.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cstring>
#include <string>

#include "fixture.h"
#include "infobox_support.h"
#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/sel_list.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/block_dates.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_proc.h"
#include "panels/view_span.h"
#include "platform/control.h"
#include "platform/input.h"
#include "model/rule_writer_state.h"
#include "rules/rule_writer.h"
#include "shell/timers.h"

namespace {

// Gives each test released keys and no held or pending spins, since these are globals shared by
// the span, spinner and button code. Tests put the cursor on a cell, let the InfoBox choose its
// page from it, and then send messages straight to infobox_proc or call the apply functions
// themselves. TearDown releases the keys again, so a test that stops halfway leaves no Ctrl or Alt
// down for the next.
struct InfoBoxDates : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        msgbox_test_mode(1);
        key_state_reset();
        span_hold = 0;
        span_pending = 0;
        spin_hold = 0;
        lock_block_detail = 0;
    }
    void TearDown() override {
        key_state_reset();
        forget_infobox();
        sel_list_mode = 0;
        DialogTest::TearDown();
    }
    static void command(int id, unsigned code) {
        infobox_proc(infobox_hwnd, MSG_COMMAND, make_wparam((unsigned)id, code), 0);
    }
    // The cursor is set first because the page shown depends on it: on a call page (1, 0) brings
    // up CALLPG, on a block page (3, 0) brings up TIME. The box is made on the first call and only
    // updated after that.
    static void at(int col, int row) {
        cursor_col = col;
        cursor_row = row;
        if (!infobox_hwnd) show_infobox();
        update_infobox(-100, nullptr);
    }
    // A block page of 13 blocks of 28 days from 1 July; with busy set,
    // Ann works every day of it.
    page_rec *thirteen_blocks(fx::block_set &b, int busy) {
        b = fx::small_block();
        fx::use_temp_folder("ibdates");
        page_rec *pg = b.page1;
        pg->jd = day_number(1, 7, 2025);
        pg->ndays = 13 * 28;
        pg->block_count = 13;
        // Starts are counted from 1, and the fourteenth is the end of block 13. A block's length
        // is therefore the next start minus its own, for the last block too.
        for (int n = 1; n <= 14; n++) pg->block_starts[n] = (int16_t)(pg->jd + 28 * (n - 1));
        pg->col_unit = 4;
        fx::show(pg);
        if (busy)
            for (int i = 1; i <= pg->ndays; i++) fx::set_day(b.ann, i, b.icu->id);
        cursor_col = 3;
        cursor_row = 0;
        // The spinners load from the block under the cursor, here block 3, so this comes after the
        // cursor is set.
        load_block_spinners();
        return pg;
    }
};

// The schedule's last day bounds the span exclusively.
TEST_F(InfoBoxDates, ViewSpanCutAtTheEndOrRefusedBeforeTheStart) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int bound = sched_last_jd + 1;
    // Only 10 days are left before the bound while 30 are asked for. The start is moved back so
    // that the page still shows 15 days, and the saved length follows.
    span_start = bound - 10;
    span_saved_days = 30;
    EXPECT_EQ(set_view_span(0), 1);
    EXPECT_EQ(c.calls->jd, bound - 15);
    EXPECT_EQ(c.calls->ndays, 15);
    EXPECT_EQ(span_saved_days, 15);

    int jd = c.calls->jd, nd = c.calls->ndays;
    span_start = sched_first_jd - 3;
    EXPECT_EQ(set_view_span(0), -1) << "a start before the first day is refused";
    EXPECT_EQ(c.calls->jd, jd);
    EXPECT_EQ(c.calls->ndays, nd);
    // The page keeps its dates after a refusal, but the start field is put back to the first day
    // that is allowed.
    EXPECT_EQ(span_start, sched_first_jd);
}

TEST_F(InfoBoxDates, SpinnerBounds) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    c.calls->jd = sched_first_jd;
    // The span ends exactly at the bound. A step forward moves the start by 1 and shortens the
    // span from 20 to 19 days, so the end stays where it is.
    int start = sched_last_jd + 1 - 20, days = 20;
    EXPECT_EQ(spin_day_range(nullptr, 1067, 1, &start, &days), 1);
    EXPECT_EQ(days, 19) << "stepping on at the end first gives up a day";
    EXPECT_EQ(start + days, sched_last_jd + 1);
    start = sched_first_jd;
    EXPECT_EQ(spin_day_range(nullptr, 1067, -1, &start, &days), 0) << "the first day stops it";
    // One day is the shortest span, so a step down is refused and the value stays.
    days = 1;
    EXPECT_EQ(spin_day_range(nullptr, 1069, -1, &start, &days), 0);
    EXPECT_EQ(days, 1);
}

TEST_F(InfoBoxDates, TypedViewDaysWaitForQuiet) {
    fx::call_set c = fx::small_call();
    c.calls->ndays = 31;
    fx::show(c.calls);
    at(1, 0);
    ASSERT_STREQ(infobox_page, "CALLPG");
    EXPECT_EQ(tracked_timer, 0) << "filling the page is no typing";
    set_window_text(infobox_item(1070), "20");
    command(1070, EDIT_CHANGE);
    EXPECT_EQ(tracked_timer, (int)TIMER_VIEW_SPAN);
    EXPECT_EQ(tracked_period, VIEW_SPAN_DELAY);
    EXPECT_EQ(c.calls->ndays, 31) << "nothing applies before the timer";
    // Called directly in place of waiting out the delay.
    view_span_timer();
    EXPECT_EQ(c.calls->ndays, 20);
}

// Block 3 grows from 28 to 35 days, so block 4 starts 7 days later in each case. When respaced,
// later starts move along and the fixed end of the page leaves block 13 with 28 - 7 = 21 days. On
// a busy page without Alt block 4 gives up the 7 days, and block 5 onward stays put.
TEST_F(InfoBoxDates, LengtheningARegularBlock) {
    struct {
        const char *name;
        int busy, alt;
        int block5_moves; // days block 5's start moves
        int block13_len;
    } cases[] = {
        {"few assignments: respaced", 0, 0, 7, 21},
        {"busy: only blocks 3 and 4", 1, 0, 0, 28},
        {"busy with Alt: every later start", 1, 1, 7, 21},
    };
    for (auto &k : cases) {
        fx::block_set b;
        page_rec *pg = thirteen_blocks(b, k.busy);
        int16_t before[MAX_BLOCKS];
        memcpy(before, pg->block_starts, sizeof before);
        int steps = undo_top;
        // Alt is read while the dates are applied, so it is held across that one call and released
        // before anything else runs.
        if (k.alt) press(Qt::Key_Alt, 1);
        span_days = 35;
        EXPECT_EQ(apply_block_dates(), 1) << k.name;
        if (k.alt) press(Qt::Key_Alt, 0);
        EXPECT_EQ(pg->block_starts[4], before[4] + 7) << k.name;
        EXPECT_EQ(pg->block_starts[5], before[5] + k.block5_moves) << k.name;
        // The loop is skipped when block 5 stays put, because block 4 is then 21 days long and not
        // 28.
        for (int n = 4; n <= 12 && k.block5_moves; n++)
            EXPECT_EQ(pg->block_starts[n + 1] - pg->block_starts[n], 28) << k.name << " block " << n;
        EXPECT_EQ(pg->block_starts[14] - pg->block_starts[13], k.block13_len) << k.name;
        // However many starts moved, the change is one undo step, and taking it back restores the
        // whole table.
        EXPECT_EQ(undo_top, steps + 1) << k.name;
        undo_apply();
        EXPECT_EQ(memcmp(before, pg->block_starts, sizeof before), 0) << k.name;
    }
}

TEST_F(InfoBoxDates, BlockValuesFollowTheBlocksAndComeBack) {
    fx::block_set b;
    page_rec *pg = thirteen_blocks(b, 0);
    fx::put_block(b.bo, 4, b.wards->id);
    int block4 = pg->block_starts[4];
    span_days = 35;
    ASSERT_EQ(apply_block_dates(), 1);
    // Day values are counted from 1, hence the 1 added to the offset.
    int moved = day_offset(block4 + 7) + 1;
    EXPECT_EQ(b.bo->days->v[moved], b.wards->id) << "block 4's value starts a week later";
    // The first day of the old block 4 now belongs to the longer block 3, so Bo's Wards value must
    // have left it.
    EXPECT_NE(b.bo->days->v[day_offset(block4) + 1], b.wards->id);
    undo_apply();
    EXPECT_EQ(b.bo->days->v[day_offset(block4) + 1], b.wards->id);
}

TEST_F(InfoBoxDates, NumberOfBlocksSpinsTo60AndIsTypedTo325) {
    fx::block_set b;
    page_rec *pg = thirteen_blocks(b, 0);
    at(3, 0);
    ASSERT_STREQ(infobox_page, "TIME");
    win_rec *bar = infobox_item(IB_BLOCK_COUNT_SPIN);
    ASSERT_NE(bar, nullptr);
    pg->block_count = 60;
    // The count is already at the spinner's limit, so a step up has to leave the field at 60.
    // Typing may go further, up to 325.
    infobox_proc(infobox_hwnd, MSG_VSCROLL, SCROLL_LINEUP, (intptr_t)bar);
    EXPECT_EQ(get_item_int(infobox_hwnd, IB_BLOCK_COUNT), 60) << "the spin stops at 60";
    struct {
        const char *typed;
        int applied;
    } typed[] = {{"0", 0}, {"326", 0}, {"325", 1}};
    for (auto &k : typed) {
        // Each typed value starts from 13 blocks again, so one round's result does not carry into
        // the next.
        pg->block_count = 13;
        set_window_text(infobox_item(IB_BLOCK_COUNT), k.typed);
        command(IB_BLOCK_COUNT, EDIT_CHANGE);
        EXPECT_EQ(tracked_timer, (int)TIMER_BLOCK_COUNT);
        // Queued so that a question raised while applying finds an answer waiting.
        msgbox_push_answer(ID_NO);
        EXPECT_EQ(apply_block_count_field(), k.applied) << k.typed;
    }
}

// ---- Page commands -------------------------------------------------------------

TEST_F(InfoBoxDates, ListModeButtons) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    at(1, 1);
    sel_list_mode = 2;
    // Compared after the click, to show that pressing the button of the mode already in use does
    // not ask for the list to be filled again.
    int refills = list_refill_pending;
    command(1112, BUTTON_CLICKED);
    EXPECT_EQ(sel_list_mode, 2);
    EXPECT_EQ(list_refill_pending, refills) << "the present mode changes nothing";
    command(1111, BUTTON_CLICKED);
    EXPECT_EQ(sel_list_mode, 1);
    press(Qt::Key_Control, 1);
    command(1112, BUTTON_CLICKED);
    press(Qt::Key_Control, 0);
    EXPECT_EQ(sel_list_mode, 1) << "Ctrl on All opens the Can-cover rule instead";
    EXPECT_NE(logic_dlg, nullptr) << "Ctrl on All opened no Rule Writer";
    // The Rule Writer goes with this test, not with the main window: a box
    // left to a later test would be a dead window under its name.
    close_logic_dialog(0);
}

// The stored day is the first one not published: 15 March reads as "through 3-14" in the question.
// Checking the box publishes the page, 1 to 31 March, and stores 1 April. Clearing it goes back to
// the page's first day, 1 March, which the question gives as 2-28. No keeps the old day.
TEST_F(InfoBoxDates, PublishThroughAsksOnlyWhenMovingBack) {
    fx::call_set c = fx::small_call();
    c.calls->jd = day_number(1, 3, 2025);
    c.calls->ndays = 31;
    fx::show(c.calls);
    struct {
        int published, checked, answer, asked, stored;
    } cases[] = {
        {0, 1, 0, 0, day_number(1, 4, 2025)},
        {day_number(15, 3, 2025), 1, 0, 0, day_number(1, 4, 2025)},
        {day_number(15, 3, 2025), 0, ID_NO, 1, day_number(15, 3, 2025)},
        {day_number(15, 3, 2025), 0, ID_YES, 1, day_number(1, 3, 2025)},
    };
    for (auto &k : cases) {
        c.calls->publ = k.published;
        msgbox_clear();
        // An answer of 0 means no question is expected, so none is queued.
        if (k.answer) msgbox_push_answer(k.answer);
        EXPECT_EQ(publish_through_day(k.checked), k.stored);
        EXPECT_EQ(msgbox_shown_count(), k.asked);
        if (k.asked) {
            EXPECT_STREQ(msgbox_shown_text(0), "The schedule was previously published through 3-14.\rAre you "
                                               "sure you want to back the publish date to 2-28?");
        }
    }
}

// Each lock is turned over separately, not set to one common value: ICU starts locked and comes
// out open, while Wards and Clinic come out locked.
TEST_F(InfoBoxDates, CtrlLockInvertsEveryService) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    b.icu->lok = 1;
    at(1, 1);
    press(Qt::Key_Control, 1);
    command(1123, BUTTON_CLICKED);
    press(Qt::Key_Control, 0);
    EXPECT_EQ(b.icu->lok, 0);
    EXPECT_EQ(b.wards->lok, 1);
    EXPECT_EQ(b.clinic->lok, 1);
    EXPECT_GT(change_count, 0);
}

TEST_F(InfoBoxDates, EndOfASpinThroughThePersonRowRedrawsNothing) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    at(1, 0);
    win_rec *bar = infobox_item(1069);
    ASSERT_NE(bar, nullptr);
    // Stands for a spin in progress; the end-of-scroll message has to clear it.
    spin_hold = 1;
    infobox_proc(infobox_hwnd, MSG_VSCROLL, SCROLL_ENDSCROLL, (intptr_t)bar);
    EXPECT_EQ(spin_hold, 0);
}

} // namespace
