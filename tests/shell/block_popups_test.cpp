// The right-click menus of a block page on the small block schedule: the
// column heading (contents bits, the page's own setting, inserting a column
// and taking it back) and a person's block cell (copy variants, the lock
// items a block's rotations offer and what they lock).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "pop_texts.h"
#include "model/cells.h"
#include "model/memory.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "shell/block_popups.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/settings.h"

namespace {

// Builds the two right-click menus of a block page, picks items from them and checks what changed
// in the schedule. Most tests go through heading or cell, which fill the shared list l, look an
// item up by its opening text and pass the pick on to the act function; the others only build the
// menu and read l. The menus depend on globals such as the cursor, sch_hdr.blkh and the services'
// flags, so these must be set before a build. Answers to message boxes are queued before the
// action that asks. TearDown empties the undo lists, the copied dates and the schedule for the
// next test.
struct BlockPopups : ::testing::Test {
    fx::block_set b{};
    pop_list l{};
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("block_popups");
        undo_clear();
        redo_clear();
        b = fx::small_block();
        b.page1->col_unit = 4; // custom blocks: twelve of about a month
        b.page2->col_unit = 4;
        show(b.page1);
        // 0 means that no modifier key is held; tests of the Ctrl forms put KEY_MOD_CTRL here
        // instead.
        popup_mods_forced = 0;
        msgbox_test_mode(1);
        msgbox_clear();
        sch_hdr.blkh[0] = BLKH_DATES;
        cursor_col = 1;
        cursor_row = 1;
        // The lock and blue text items look at services outside the cursor's block too, so the
        // flags are cleared on the whole list and not just on the rotations a test uses.
        for (obj_rec *o = service_list; o; o = o->next)
            ((service_rec *)o)->lok = ((service_rec *)o)->nobl = 0;
    }
    void TearDown() override {
        popup_mods_forced = -1;
        msgbox_clear();
        undo_clear();
        redo_clear();
        undo_remove_files();
        // The result is stored back in the pointer, so no test starts with the dates copied by an
        // earlier one; the copy test expects no Paste item at first.
        block_dates_copy = (saved_blocks_rec *)local_free(block_dates_copy);
        clear_schedule();
    }
    // Hides fx::show within the fixture and adds the counts that go with the page: rows are
    // counted once it is shown, and both column counts come from its own cols.
    static void show(page_rec *p) {
        fx::show(p);
        count_page_rows();
        page_col_count = table_col_count = p->cols;
    }
    int row(const obj_rec *r) { return row_of_obj(r->id); }
    // Builds the heading menu, picks the item that begins with prefix and
    // carries it out; false when there is none.
    bool heading(const char *prefix) {
        // Fills l anew, so an index found in an earlier build must not be used after this.
        block_heading_build(&l);
        // The search compares only the start of an item. A short prefix can fit several items, and
        // tests that care about the full wording compare l.items as well.
        int i = pop_find(&l, prefix);
        if (i < 0) return false;
        block_heading_act(&l, pop_pick(&l, i));
        return true;
    }
    bool cell(const char *prefix) {
        block_cell_build(&l);
        int i = pop_find(&l, prefix);
        if (i < 0) return false;
        block_cell_act(&l, pop_pick(&l, i));
        return true;
    }
    // The person's block column holds the services one after another, each
    // for a run of days of equal share.
    void fill_block(staff_rec *p, int col, std::vector<service_rec *> svcs) {
        // The days run from first up to but not including end, which is the first day of the next
        // column.
        int first = column_day_index(col), end = column_day_index(col + 1);
        int n = (int)svcs.size(), len = end - first;
        // Integer division deals out the runs. With 31 days and three services, days 0 to 10 give
        // index 0, days 11 to 20 give 1 and days 21 to 30 give 2. The list must not be empty, and
        // a service gets no day if there are more services than days.
        for (int i = first; i < end; i++) fx::set_day(p, i, svcs[(size_t)((i - first) * n / len)]->id);
    }
};

TEST_F(BlockPopups, HeadingContentsKeepOneOfDatesNumbersOrMonths) {
    // Twelve blocks starting on the first of a month offer the month name.
    for (int m = 0; m < 12; m++) b.page1->block_starts[m + 1] = (int16_t)day_number(1, 7 + m, 2025);
    // The entry after the last block marks where the twelfth one ends.
    b.page1->block_starts[13] = (int16_t)day_number(1, 7, 2026);
    struct {
        int before;
        const char *item;
        int after;
    } cases[] = {
        {BLKH_DATES, "&Dates", BLKH_DATES},                        // the last one stays on
        {BLKH_NUMBERS, "&Block #s", BLKH_DATES},                   // numbers off: dates come back
        {BLKH_MONTH, "&Month name", BLKH_DATES},                   //
        {BLKH_DATES | BLKH_MONTH, "&Dates", BLKH_MONTH},           // another one left: no dates added
        {BLKH_DATES, "Show &split date", BLKH_DATES | BLKH_SPLIT}, //
        {BLKH_NUMBERS | BLKH_1A1B, "&Number as 1ABCD", BLKH_NUMBERS | BLKH_1ABCD}, // numbering switches
        {BLKH_NUMBERS | BLKH_1ABCD, "&Number as 1ABCD", BLKH_NUMBERS},             // and goes off
    };
    for (const auto &c : cases) {
        // Set afresh for each row, so no row depends on what the one before it left.
        sch_hdr.blkh[0] = c.before;
        ASSERT_TRUE(heading(c.item)) << c.item;
        EXPECT_EQ(sch_hdr.blkh[0], c.after) << c.item << " from " << c.before;
        // 0 means that the page has no setting of its own, and so the choice went to the
        // schedule's value.
        EXPECT_EQ(b.page1->blkh, 0) << "the schedule-wide setting was edited";
    }
    // Numbering is offered only while block numbers are shown.
    sch_hdr.blkh[0] = BLKH_DATES;
    block_heading_build(&l);
    // The shortened prefix fits both wordings of the item, 1ABCD and 1A 1B 2A 2B.
    EXPECT_EQ(pop_find(&l, "&Number as"), -1);
    EXPECT_GE(pop_find(&l, "&Month name"), 0);
}

TEST_F(BlockPopups, APagesOwnSettingIsStarredEditedAndClearedWithCtrl) {
    sch_hdr.blkh[0] = BLKH_DATES;
    // A value other than 0 makes this the page's own setting, which the menu then shows in place
    // of the schedule's.
    b.page1->blkh = BLKH_DATES | BLKH_NUMBERS | BLKH_SPLIT;
    block_heading_build(&l);
    texts got = items_of(l);
    // Only the contents items at the top are compared; the rest of the menu belongs to other
    // tests.
    got.resize(5);
    // The stars stand on numbers and split date, the two bits this page has and the schedule's
    // setting lacks. Dates are on in both and carry no star.
    EXPECT_EQ(got, (texts{"&Block #s *", "&Dates", "", "Show &split date *", "&Number as 1A 1B 2A 2B ..."}));
    EXPECT_EQ(l.checks[0], 1);
    EXPECT_EQ(l.checks[4], 0);
    // Choosing edits the page's value, not the schedule's.
    ASSERT_TRUE(heading("&Block #s"));
    EXPECT_EQ(b.page1->blkh, BLKH_DATES | BLKH_SPLIT);
    EXPECT_EQ(sch_hdr.blkh[0], BLKH_DATES);
    // Ctrl asks to clear it and no menu follows; No keeps it.
    popup_mods_forced = KEY_MOD_CTRL;
    msgbox_push_answer(ID_NO);
    block_heading_popup(0);
    // The count shows that Ctrl led to the question and to no second box.
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Clear custom header setting for PGY1 page?");
    EXPECT_EQ(b.page1->blkh, BLKH_DATES | BLKH_SPLIT);
    msgbox_push_answer(ID_YES);
    block_heading_popup(0);
    // With Yes the value returns to 0, and the page follows the schedule's setting again.
    EXPECT_EQ(b.page1->blkh, 0);
    // Ctrl on a page without its own value gives it one.
    ASSERT_TRUE(heading("&Block #s"));
    // The new value begins as a copy of the schedule's BLKH_DATES, and the chosen item then adds
    // the numbers bit.
    EXPECT_EQ(b.page1->blkh, BLKH_DATES | BLKH_NUMBERS);
    EXPECT_EQ(sch_hdr.blkh[0], BLKH_DATES);
}

TEST_F(BlockPopups, WidthItemsCheckTheNativeViewAndOfferToKeepIt) {
    block_heading_build(&l);
    int custom = pop_find(&l, "&Custom blocks");
    ASSERT_GE(custom, 0);
    EXPECT_EQ(l.checks[custom], 1);
    // The page is still in its native blocks, so there is nothing to make native.
    EXPECT_EQ(pop_find(&l, "Make "), -1);
    // A page recut to two-week blocks keeps its former blocks.
    b.page1->saved_blocks = (saved_blocks_rec *)local_alloc(sizeof(saved_blocks_rec));
    b.page1->recut_type = 2;
    block_heading_build(&l);
    EXPECT_EQ(l.checks[pop_find(&l, "&2-Week blocks")], 1);
    EXPECT_EQ(l.checks[pop_find(&l, "&Custom blocks")], 0);
    msgbox_push_answer(ID_YES);
    ASSERT_TRUE(heading("Make 2-week blocks the native &view..."));
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Change PGY1 block page to use 12 2-week blocks as the standard view?");
    // Making the recut view the native one gives up the former blocks: the saved copy is gone and
    // the type is back to 0.
    EXPECT_EQ(b.page1->saved_blocks, nullptr);
    EXPECT_EQ(b.page1->recut_type, 0);
}

TEST_F(BlockPopups, InsertColumnIsOneUndoStep) {
    int16_t starts[MAX_BLOCKS];
    // The whole array is kept, entries past the last block included, so the comparison after the
    // undo covers them too.
    memcpy(starts, b.page1->block_starts, sizeof starts);
    int count = b.page1->block_count, cols = b.page1->cols;
    ASSERT_EQ(count, 12);
    cursor_col = 3;
    ASSERT_TRUE(heading("&Insert column"));
    EXPECT_EQ(b.page1->block_count, 13);
    EXPECT_EQ(b.page1->cols, cols + 1);
    // The new column is cut out around the old start of column 3. That boundary becomes two, two
    // days before and two days after it, so the new column is four days long. The earlier starts
    // stay, the later ones move up one place, and the end mark goes from 13 to 14.
    EXPECT_EQ(b.page1->block_starts[2], starts[2]);
    EXPECT_EQ(b.page1->block_starts[3], starts[3] - 2);
    EXPECT_EQ(b.page1->block_starts[4], starts[3] + 2);
    EXPECT_EQ(b.page1->block_starts[5], starts[4]);
    EXPECT_EQ(b.page1->block_starts[14], starts[13]);
    // Changed to day columns meanwhile, one Undo gives everything back.
    b.page1->col_unit = 0;
    EXPECT_EQ(undo_top, 1);
    undo_apply();
    EXPECT_EQ(0, memcmp(b.page1->block_starts, starts, sizeof starts));
    EXPECT_EQ(b.page1->block_count, count);
    EXPECT_EQ(b.page1->col_unit, 4);
    EXPECT_EQ(b.page1->cols, cols);
}

TEST_F(BlockPopups, BlockDatesCopyToThePageOrWithCtrlToEveryBlockPage) {
    block_heading_build(&l);
    EXPECT_EQ(pop_find(&l, "&Paste block dates"), -1);
    // Moves one start by three days, so that this page differs from page2 and a paste to the wrong
    // page can be seen.
    b.page1->block_starts[5] = (int16_t)(b.page1->block_starts[5] + 3);
    ASSERT_TRUE(heading("C&opy block dates"));
    ASSERT_NE(block_dates_copy, nullptr);
    b.page1->block_starts[5] = 0; // changed since the copy
    ASSERT_TRUE(heading("&Paste block dates"));
    EXPECT_EQ(b.page1->block_starts[5], block_dates_copy->block_starts[5]);
    // Without Ctrl the paste stays on the shown page; the same item with Ctrl, below, reaches
    // page2.
    EXPECT_NE(b.page2->block_starts[5], block_dates_copy->block_starts[5]);
    popup_mods_forced = KEY_MOD_CTRL;
    ASSERT_TRUE(heading("&Paste block dates"));
    EXPECT_EQ(b.page2->block_starts[5], block_dates_copy->block_starts[5]);
}

TEST_F(BlockPopups, ACellWithoutARotationOffersRequestHighlightAndViews) {
    cursor_row = row(b.bo);
    block_cell_build(&l);
    EXPECT_EQ(l.items[0], std::string("Add a &request..."));
    EXPECT_EQ(pop_find(&l, "&Copy"), -1);
    EXPECT_EQ(pop_find(&l, "&Lock"), -1);
    EXPECT_EQ(pop_find(&l, "Don't show"), -1);
    EXPECT_GE(pop_find(&l, "Highlight:"), 0);
    EXPECT_EQ(items_of(l).back(), "show &X-coverage");
    // Counts back from l.n, because the number of items before the view items can vary.
    EXPECT_EQ(items_of(l)[(size_t)l.n - 2], "&show Requests");
}

// The lock item for the block is offered while some rotation other than the cursor's is unlocked,
// and it names the cursor's as an exception only if that one is unlocked too. "Unlock all" needs a
// lock on another service than the cursor's, whose own item can undo its lock. The block's unlock
// is offered only with locks both in and outside the block, as otherwise "Unlock all" would do the
// same.
TEST_F(BlockPopups, LockItemsFollowTheBlocksRotations) {
    service_rec *er = fx::service("ER"), *nights = fx::service("Nights");
    staff_rec *ann = b.ann;
    struct {
        const char *what;
        std::vector<service_rec *> block;
        std::vector<service_rec *> locked;
        const char *lock_block; // null: not offered
        bool unlock_all, unlock_block;
    } cases[] = {
        {"none locked",
         {b.icu, b.wards, b.clinic},
         {},
         "&Lock all assignments in block except ICU",
         false,
         false},
        {"the cursor's rotation locked",
         {b.icu, b.wards, b.clinic, er},
         {b.icu},
         "&Lock all assignments in block",
         false,
         false},
        {"another of the block locked",
         {b.icu, b.wards, b.clinic},
         {b.wards},
         "&Lock all assignments in block except ICU",
         true,
         false},
        {"locks in and outside the block", {b.icu, b.wards}, {b.wards, nights}, nullptr, true, true},
        {"a lock outside the block only", {b.icu}, {nights}, nullptr, true, false},
        {"all but one locked", {b.icu, b.wards, b.clinic}, {b.wards, b.clinic}, nullptr, true, false},
    };
    // Row and column must match the column that fill_block fills below. Each block begins with
    // ICU, the rotation the menu takes as the cursor's.
    cursor_row = row(ann);
    cursor_col = 2;
    for (const auto &c : cases) {
        // Locks sit on the services and not on the block, so those of the previous case would
        // otherwise still count.
        for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->lok = 0;
        for (service_rec *s : c.locked) s->lok = 1;
        fill_block(ann, 2, c.block);
        block_cell_build(&l);
        int lock = pop_find(&l, "&Lock ICU");
        ASSERT_GE(lock, 0) << c.what;
        EXPECT_EQ(l.checks[lock], b.icu->lok) << c.what;
        int lb = pop_find(&l, "&Lock all assignments in block");
        if (c.lock_block) {
            ASSERT_GE(lb, 0) << c.what;
            // The full text is compared because the prefix fits the item with and without "except
            // ICU".
            EXPECT_STREQ(l.items[lb], c.lock_block) << c.what;
        } else {
            EXPECT_EQ(lb, -1) << c.what;
        }
        // This prefix also begins the longer block item, so a row that expects unlock_block must
        // expect unlock_all as well.
        EXPECT_EQ(pop_find(&l, "&Unlock all") >= 0, c.unlock_all) << c.what;
        EXPECT_EQ(pop_find(&l, "&Unlock all assignments in block") >= 0, c.unlock_block) << c.what;
    }
    // What they lock: the block's rotations but the cursor's, ...
    for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->lok = 0;
    // A lock outside the block is needed for the block's own unlock item to be offered further
    // down.
    nights->lok = 1;
    fill_block(ann, 2, {b.icu, b.wards, b.clinic});
    ASSERT_TRUE(cell("&Lock all assignments in block"));
    EXPECT_EQ(b.icu->lok, 0);
    EXPECT_EQ(b.wards->lok, 1);
    EXPECT_EQ(b.clinic->lok, 1);
    // ER was in a block of the table above, but fill_block has since replaced those days.
    EXPECT_EQ(er->lok, 0);
    // ... the block's unlock leaves the lock outside it, ...
    ASSERT_TRUE(cell("&Unlock all assignments in block"));
    EXPECT_EQ(b.wards->lok + b.clinic->lok, 0);
    EXPECT_EQ(nights->lok, 1);
    // ... "Unlock all" takes every lock, and the rotation's item flips its own.
    ASSERT_TRUE(cell("&Unlock all"));
    EXPECT_EQ(nights->lok, 0);
    ASSERT_TRUE(cell("&Lock ICU"));
    EXPECT_EQ(b.icu->lok, 1);
}

TEST_F(BlockPopups, BlueTextItems) {
    cursor_row = row(b.ann);
    fill_block(b.ann, 1, {b.icu});
    ASSERT_TRUE(cell("Don't show ICU as &blue text"));
    EXPECT_EQ(b.icu->nobl, 1);
    block_cell_build(&l);
    int all = pop_find(&l, "Show all &blue text in Tarvex");
    ASSERT_GE(all, 0) << "offered once a rotation is kept from blue text";
    EXPECT_EQ(l.checks[pop_find(&l, "Don't show ICU")], 1);
    // settings is global and TearDown does not touch it, so the value is kept here and put back at
    // the end.
    int before = settings.show_all_blue;
    ASSERT_TRUE(cell("Show all &blue text in Tarvex"));
    EXPECT_EQ(settings.show_all_blue, !before);
    // Showing all blue text is a switch of its own and leaves the rotation's flag as it was.
    EXPECT_EQ(b.icu->nobl, 1);
    settings.show_all_blue = (uint8_t)before;
}

TEST_F(BlockPopups, CopyWithCallsAndClinicsCarriesBothForOneCopyOnly) {
    cursor_row = row(b.ann);
    cursor_col = 1;
    fill_block(b.ann, 1, {b.icu});
    block_cell_build(&l);
    EXPECT_EQ(pop_find(&l, "Copy - "), -1) << "no clinics and no calls in the block";
    int d = column_day_index(1);
    b.ann->clinic_am = new_day_array(b.ann->id);
    // Two days after the column's first day, so the clinic falls inside the block that is copied.
    b.ann->clinic_am->v[d + 2] = (int16_t)fx::clinic("GI")->id;
    block_cell_build(&l);
    EXPECT_GE(pop_find(&l, "Copy - &with clinics"), 0);
    EXPECT_EQ(pop_find(&l, "Copy - with c&all"), -1);
    service_rec *call = fx::line("ICU call", b.icu);
    // A call line holds the person's id on a day, the reverse of a person's row, which holds the
    // service's id.
    fx::set_day(call, d + 4, b.ann->id);
    block_cell_build(&l);
    // Both searches must end at the same item, which means that there is no variant with calls
    // alone while the block has clinics. The ASSERT that follows rules out that both were -1.
    EXPECT_EQ(pop_find(&l, "Copy - with c&all"), pop_find(&l, "Copy - with c&all && clinics"));
    ASSERT_TRUE(cell("Copy - with c&all && clinics"));
    EXPECT_EQ(clinic_copy_mode, 0) << "only that Copy takes them";
    ASSERT_EQ(clip_open(nullptr), 1);
    // The clipboard must be open for this, and the block is unlocked again before it is closed.
    gmem_rec *g = clip_get_data(cb_format());
    ASSERT_NE(g, nullptr);
    const uint8_t *p = (const uint8_t *)gmem_lock(g);
    EXPECT_EQ(p[CB_CLINIC_MODE], 3) << "clinics and calls";
    gmem_unlock(g);
    clip_close();
    // Without clinics the item names the calls only.
    b.ann->clinic_am->v[d + 2] = 0;
    block_cell_build(&l);
    EXPECT_GE(pop_find(&l, "Copy - with c&all"), 0);
    EXPECT_EQ(pop_find(&l, "Copy - with c&all && clinics"), -1);
}

} // namespace
