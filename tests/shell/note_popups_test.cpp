// The note mark's menu and the split-shift mark's menu on a small call
// schedule: which repeat and clear items a note's later weekdays offer,
// what they copy and delete, the quick-note list, and removing a split as
// one undo step.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/memory.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/note_ops.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "rules/split_shift.h"
#include "schedfile/header.h"
#include "shell/note_popups.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/settings.h"
#include "views/cursor.h"

namespace {

// Drives the menus of a note and of a split shift through their build and act functions, with
// message boxes in test mode. SetUp makes a new schedule for each test and puts the cursor on
// med_call's row at Monday 6 January; day holds that column's index for use with the notes arrays.
// choose runs one whole menu round: build the list, find an item by its text, act on it. The menus
// work on globals such as the cursor, the note chains and the settings, so TearDown empties the
// undo lists and the schedule again.
struct NotePopups : ::testing::Test {
    fx::call_month_set m{};
    pop_list l{};
    std::string dir;
    int day = 0; // the cursor's day index
    void SetUp() override {
        dir = fx::use_temp_folder("note_popups");
        undo_clear();
        redo_clear();
        m = fx::call_month(true);
        fx::show(m.calls);
        count_page_rows();
        page_col_count = table_col_count = m.calls->ndays;
        popup_mods_forced = 0;
        msgbox_test_mode(1);
        msgbox_clear();
        cursor_row = row_of_obj(m.med_call->id);
        cursor_col = 6; // Monday 6 January
        day = column_day_index(cursor_col);
        // The tests count in day indexes while the menus start from cursor_col, so both must name
        // the same day. A fatal failure in SetUp keeps the test body from running.
        ASSERT_EQ(day, fx::jan(6));
    }
    void TearDown() override {
        // These globals outlive the fixture: a forced modifier state or a pending popup left here
        // would reach the next test in the same program.
        popup_mods_forced = -1;
        note_popup_pending = 0;
        undo_clear();
        redo_clear();
        undo_remove_files();
        clear_schedule();
    }
    void put_note(obj_rec *r, int index, const char *text) {
        ASSERT_GT(note_set(r, nullptr, 0, 0, index, 0, 1, 0, 0, 0, text, 0, 0), 0);
    }
    // A missing array, a missing record and a null text all read as "", so EXPECT_STREQ can
    // compare a day without a note directly.
    const char *text_at(obj_rec *r, int index) {
        return r->notes && r->notes[index] && r->notes[index]->text ? r->notes[index]->text : "";
    }
    // The prefix must carry the item's leading blanks and its & as built. False means that no item
    // matched and nothing was done, so callers put the call in ASSERT_TRUE.
    bool choose(const char *prefix) {
        note_popup_build(&l, 0);
        int i = pop_find(&l, prefix);
        if (i < 0) return false;
        note_popup_act(&l, pop_pick(&l, i));
        return true;
    }
    // A quick note in a slot of the call pages' list.
    void put_quick(int slot, const char *text) {
        // Slots count from 1 and the array from 0: slot 19 is notes[18]. The array is made on
        // first use.
        obj_rec &list = doc_notes[0];
        if (!list.notes) list.notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
        note_rec *q = (note_rec *)local_alloc(sizeof(note_rec));
        str_set(text, &q->text);
        list.notes[slot - 1] = q;
    }
};

TEST_F(NotePopups, RepeatAndClearGroupsFollowTheLaterWeekdays) {
    // In these rows Repeat shows while a later Monday still lacks the note, and a clear item once
    // its series runs to the end. In the third row the eleven copies stop on 24 March, so there is
    // nothing to clear; in the last no Monday is left to fill, so Repeat goes.
    struct {
        const char *what;
        int step;   // the note stands on every step-th day from the cursor day, 0 only there
        int copies; // how many later copies (0: to the end)
        bool repeat, every, month;
    } cases[] = {
        {"only on the cursor day", 0, 0, true, false, false},
        {"every other Monday to the end", 14, 0, true, true, false},
        {"the next eleven Mondays", 7, 11, true, false, false},
        {"every Monday to the end", 7, 0, false, true, true},
    };
    for (const auto &c : cases) {
        // The notes of the row before must go first. The second row's notes run to the end, and
        // under the third row's eleven copies they would still make a full every-other-Monday
        // series.
        free_note_chains(&m.med_call->notes);
        put_note(m.med_call, day, "Grand rounds");
        if (c.step)
            for (int d = day + c.step, k = 0; d < 1165 && (!c.copies || k < c.copies); d += c.step, k++)
                put_note(m.med_call, d, "Grand rounds");
        note_popup_build(&l, 0);
        EXPECT_EQ(pop_find(&l, "Repeat note from here on") >= 0, c.repeat) << c.what;
        EXPECT_EQ(pop_find(&l, "   &weekly") >= 0, c.repeat) << c.what;
        EXPECT_EQ(pop_find(&l, "   &Every Monday") >= 0, c.every) << c.what;
        EXPECT_EQ(pop_find(&l, "   every &other Monday") >= 0, c.every) << c.what;
        EXPECT_EQ(pop_find(&l, "   1st Monday of the &month") >= 0, c.month) << c.what;
        EXPECT_EQ(pop_find(&l, "Clear notes from here on for:") >= 0, c.every || c.month) << c.what;
    }
    // The heading row's menu names meetings.
    free_note_chains(&m.med_call->notes);
    // Row 0 is the heading, whose notes hang on m.calls itself and not on a service's record.
    cursor_row = 0;
    note_pos = 0;
    put_note(m.calls, day, "Staff meeting");
    note_popup_build(&l, 0);
    EXPECT_GE(pop_find(&l, "Repeat meeting from here on:"), 0);
}

TEST_F(NotePopups, EveryFourthWeekCopiesToTheFourthWeeksOnly) {
    put_note(m.med_call, day, "Journal club");
    ASSERT_TRUE(choose("   every &4th week"));
    // Weeks 4 and 8 get the copy and the six others stay empty. The check below at 28 * 30 = 840
    // days shows that the series runs on past the second year.
    for (int k = 1; k <= 8; k++)
        EXPECT_STREQ(text_at(m.med_call, day + 7 * k), k % 4 == 0 ? "Journal club" : "") << "week " << k;
    EXPECT_STREQ(text_at(m.med_call, day + 28 * 30), "Journal club");
    EXPECT_STREQ(text_at(m.med_call, day - 28), "") << "nothing before the cursor day";
    // The month item copies to the same week of later months.
    ASSERT_TRUE(choose("  1st Monday of the mo&nth"));
    // fx::jan takes days past 31: 97 less the 90 days of January to March is 7 April. That is 91
    // days, or 13 weeks, after 6 January, so the fourth-week copies passed it by and the month
    // item must have filled it.
    EXPECT_STREQ(text_at(m.med_call, fx::jan(97)), "Journal club") << "7 April, no fourth week";
    EXPECT_STREQ(text_at(m.med_call, fx::jan(104)), "") << "14 April is the second Monday";
}

TEST_F(NotePopups, ClearItemsDeleteFromTheCursorDayOn) {
    // The series starts two weeks before the cursor day, on 23 December, so that there are earlier
    // notes to keep.
    for (int d = day - 14; d < 1165; d += 7) put_note(m.med_call, d, "Clinic");
    ASSERT_TRUE(choose("   every &other Monday"));
    EXPECT_STREQ(text_at(m.med_call, day), "") << "the cursor day's note goes too";
    EXPECT_STREQ(text_at(m.med_call, day + 14), "");
    EXPECT_STREQ(text_at(m.med_call, day + 7), "Clinic");
    EXPECT_STREQ(text_at(m.med_call, day - 14), "Clinic") << "earlier days keep theirs";
    // The cursor day's own note is gone, and without a note there is no menu, so the cursor moves
    // to 13 January, where one is left. The notes still standing on every other Monday are enough
    // for the Every item.
    cursor_col += 7;
    day = column_day_index(cursor_col);
    ASSERT_TRUE(choose("   &Every Monday"));
    for (int d = day; d < 1165; d += 7) EXPECT_STREQ(text_at(m.med_call, d), "") << d;
    // Counted from 13 January: day - 7 is the 6th, emptied by the first choice, and day - 21 is 23
    // December, which neither choice reached.
    EXPECT_STREQ(text_at(m.med_call, day - 7), "");
    EXPECT_STREQ(text_at(m.med_call, day - 21), "Clinic");
}

TEST_F(NotePopups, QuickNoteListTakesTwentyNotes) {
    put_note(m.med_call, day, "Back at noon");
    // Eighteen filled slots leave two free, and the added note must take the first of them, slot
    // 19.
    for (int s = 1; s <= 18; s++) put_quick(s, ("Quick " + std::to_string(s)).c_str());
    ASSERT_TRUE(choose("&Add to list of quick notes"));
    EXPECT_STREQ(quick_note_text(19), "Back at noon");
    // Now the cursor's note is a quick note: it can be taken off the list.
    note_popup_build(&l, 0);
    EXPECT_EQ(pop_find(&l, "&Add to list"), -1);
    ASSERT_TRUE(choose("&Remove from list of quick notes"));
    EXPECT_EQ(quick_note_text(19), nullptr);
    // With twenty quick notes no more is offered.
    put_quick(19, "Quick 19");
    // The cursor's note still reads "Back at noon", which is no longer on the list. So Add is
    // missing because the list is full, and Remove because there is nothing to take off.
    put_quick(20, "Quick 20");
    note_popup_build(&l, 0);
    EXPECT_EQ(pop_find(&l, "&Add to list of quick notes"), -1);
    EXPECT_EQ(pop_find(&l, "&Remove from list"), -1);
    // Removing a middle one moves the later ones down.
    put_note(m.med_call, day, "Quick 5");
    // Remove goes by the text of the cursor's note: "Quick 5" on the day picks out slot 5.
    ASSERT_TRUE(choose("&Remove from list of quick notes"));
    EXPECT_STREQ(quick_note_text(5), "Quick 6");
    EXPECT_STREQ(quick_note_text(19), "Quick 20");
    EXPECT_EQ(quick_note_text(20), nullptr);
}

TEST_F(NotePopups, PublishAndDeleteTheNote) {
    put_note(m.med_call, day, "Moonlight");
    note_popup_build(&l, 0);
    int pub = pop_find(&l, "&Publish note at Kavri");
    ASSERT_GE(pub, 0);
    EXPECT_EQ(l.checks[pub], 0);
    ASSERT_TRUE(choose("&Publish note at Kavri"));
    EXPECT_EQ(m.med_call->notes[day]->publish, 1);
    ASSERT_TRUE(choose("&Delete note"));
    EXPECT_STREQ(text_at(m.med_call, day), "");
    // Without a note there is no menu.
    note_popup_build(&l, 0);
    EXPECT_EQ(l.n, 0);
}

TEST_F(NotePopups, RemoveSplitIsOneUndoStep) {
    int split_day = fx::jan(9);
    cursor_col = 9;
    ASSERT_EQ(column_day_index(cursor_col), split_day);
    ASSERT_EQ(split_time_of(m.med_call, split_day), 48);
    split_cell_popup('r');
    // split_time_of answers -1 for a day without a split, while the stored spid and sptm go to 0.
    // The shift's first person is kept apart from them, in the value fx::day reads.
    EXPECT_EQ(split_time_of(m.med_call, split_day), -1);
    EXPECT_EQ(m.med_call->spid[split_day], 0);
    EXPECT_EQ(m.med_call->sptm[split_day], 0);
    EXPECT_EQ(fx::day(m.med_call, split_day), m.cy->id) << "the shift keeps its person";
    ASSERT_EQ(undo_top, 1);
    undo_apply();
    EXPECT_EQ(m.med_call->spid[split_day], m.di->id);
    EXPECT_EQ(split_time_of(m.med_call, split_day), 48);
    redo_apply();
    EXPECT_EQ(split_time_of(m.med_call, split_day), -1);
}

TEST_F(NotePopups, DeleteOnASplitCellRemovesOnlyTheSplit) {
    split_cell_delete_hook = split_cell_delete; // as the shell sets it
    int split_day = fx::jan(9);
    cursor_col = 9;
    ASSERT_EQ(split_time_of(m.med_call, split_day), 48);
    key_move(VKEY_DELETE, 0);
    EXPECT_EQ(split_time_of(m.med_call, split_day), -1);
    EXPECT_EQ(fx::day(m.med_call, split_day), m.cy->id) << "Delete keeps the shift's person";
    ASSERT_EQ(undo_top, 1);
    undo_apply();
    EXPECT_EQ(split_time_of(m.med_call, split_day), 48);
    // A cell without a split is cleared as before.
    cursor_col = 6;
    ASSERT_EQ(fx::day(m.med_call, fx::jan(6)), m.bo->id);
    // The hook is still set here, so it has to leave a cell without a split to the ordinary
    // Delete, which empties the person.
    key_move(VKEY_DELETE, 0);
    EXPECT_EQ(fx::day(m.med_call, fx::jan(6)), 0);
    split_cell_delete_hook = nullptr;
}

TEST_F(NotePopups, FridaySplitItemNeedsALateFridayShift) {
    settings.fri_to_weekend = 1;
    settings.fri_end_time = 0;
    cursor_row = row_of_obj(m.med_night->id); // 19:00 to 7:00
    cursor_col = 3;                           // Friday 3 January
    split_cell_build(&l);
    int i = pop_find(&l, "All parts of Friday splits go to &weekend subtotal");
    ASSERT_GE(i, 0);
    int before = settings.fri_split_weekend;
    // The letter is the one after the & in the item's text, here w for weekend. The choice flips
    // the setting, whatever it was before.
    split_cell_popup('w');
    EXPECT_EQ(settings.fri_split_weekend, !before);
    cursor_col = 2; // a Thursday
    split_cell_build(&l);
    EXPECT_EQ(pop_find(&l, "All parts"), -1);
    // TearDown does not touch settings, so the test puts these back itself.
    settings.fri_split_weekend = (uint8_t)before;
    settings.fri_to_weekend = 0;
}

} // namespace
