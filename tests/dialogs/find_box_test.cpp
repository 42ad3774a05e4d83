// Find, replace and remove: the box in its three modes used as a user uses
// it, and the workers behind Replace all and Remove all, on small block and
// call schedules.
#include "dialog_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <unistd.h>

#include <string>

#include "fixture.h"
#include "model/cells.h"
#include "model/range_sel.h"
#include "model/undo.h"
#include "panels/find_box.h"
#include "panels/find_ops.h"
#include "panels/note_ops.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "views/cursor.h"

namespace {

// Fills a person's days of the first block column with a service.
void fill_block(staff_rec *p, int col, int svc) {
    // The span runs from its first day up to, but not including, span[1]. Day indexes begin at 1,
    // so a column whose span starts lower is clipped to 1 and slot 0 is never written.
    int span[2];
    col_day_span(col, 0, span);
    for (int i = span[0] < 1 ? 1 : span[0]; i < span[1]; i++) fx::set_day(p, i, svc);
}

// A case starts on the PGY1 page with the cursor on Ann's ICU cell in column 1, and Ann's ICU days
// are what the searches begin from. Message boxes run in test mode: a case queues its answers
// beforehand and reads the shown texts afterwards.
struct Find : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        fx::show(b.page1);
        goto_page(b.page1, 0); // as going to the page does: its rows and columns counted
        fill_block(b.ann, 1, b.icu->id);
        cursor_col = 1;
        // Row numbers belong to the page shown, so the row is looked up only after the page is up.
        cursor_row = row_of_obj(b.ann->id);
        // These options are globals and would carry over from case to case. The restart case
        // clicks two of the boxes to tick them, which works only if they start at 0.
        find_all_pages = find_xcover = find_all_rows = find_all_hours = find_all_year = 0;
        msgbox_test_mode(1);
    }
    void TearDown() override {
        close_find_box();
        msgbox_clear();
        DialogTest::TearDown();
    }
    // Picks by exact text and lets the box react to the change of index. QComboBox signals only a
    // real change, so naming the entry already selected would trigger nothing. A failed ASSERT
    // leaves this helper, not the case that called it.
    void choose(int item, const char *name) {
        auto *c = qobject_cast<QComboBox *>(widget_of(find_hwnd, item));
        ASSERT_NE(c, nullptr);
        int at = c->findText(name);
        ASSERT_GE(at, 0) << name;
        c->setCurrentIndex(at);
        pump();
    }
};

} // namespace

// The cursor already stands on the page's one ICU cell, and that cell does not count as a hit.
// Find Next therefore has nowhere to go and reports no references.
TEST_F(Find, FailedSearchSaysSoForThisPage) {
    ASSERT_EQ(show_find_box(), 1);
    ASSERT_EQ(find_mode, FIND_MODE_FIND);
    char text[80];
    get_dlg_item_text(find_hwnd, FIND_COMBO, text, sizeof text);
    EXPECT_STREQ(text, "ICU") << "the cursor cell's entry is selected";
    send_dlg_command(find_hwnd, FIND_NEXT, BUTTON_CLICKED);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "There are no references to \"ICU\" on this page.");
}

TEST_F(Find, ChoosingAnEntryFindsItsNextCell) {
    fill_block(b.bo, 3, b.wards->id);
    ASSERT_EQ(show_find_box(), 1);
    // The notes text goes in first so that the choice of an entry has something to clear. The
    // choice alone starts the search; no Find Next is sent.
    set_dlg_item_text(find_hwnd, FIND_NOTES, "sign-out");
    choose(FIND_COMBO, "Wards");
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(cursor_row, row_of_obj(b.bo->id));
    EXPECT_EQ(cursor_col, 3);
    char notes[40];
    get_dlg_item_text(find_hwnd, FIND_NOTES, notes, sizeof notes);
    EXPECT_STREQ(notes, "") << "a chosen entry is searched for, not the notes text";
}

TEST_F(Find, FindWhileReplaceIsOpenReopensAsFindAtTheSavedPlace) {
    ASSERT_EQ(show_replace_box(), 1);
    win_rec *first = find_hwnd;
    // An unusual place, so that a box reopened at some default position would not match by chance.
    // The expected corner is read back from the window, since the move need not land exactly on
    // these numbers.
    move_window(first, 321, 234, 300, 120, 1);
    pump();
    rect_rec was;
    get_window_rect(first, &was);
    ASSERT_EQ(show_find_box(), 1);
    pump();
    EXPECT_NE(find_hwnd, nullptr);
    EXPECT_EQ(find_mode, FIND_MODE_FIND);
    rect_rec now;
    get_window_rect(find_hwnd, &now);
    EXPECT_EQ(now.left, was.left);
    EXPECT_EQ(now.top, was.top);
}

TEST_F(Find, ReplaceAllAsksThenReplacesOnThePagesStaff) {
    fill_block(b.bo, 2, b.icu->id);
    fill_block(b.cy, 2, b.icu->id); // PGY2: another page
    ASSERT_EQ(show_replace_box(), 1);
    // Only the replacement is picked: the entry to search for is already ICU, taken from the
    // cursor's cell.
    choose(FIND_REPLACEMENT, "Wards");
    msgbox_clear();
    msgbox_test_mode(1);
    // Answers are used in the order they are pushed: the first is for the replace question, the
    // second for the offer to remove the replaced rotation.
    msgbox_push_answer(ID_YES);
    msgbox_push_answer(ID_NO); // no removal of ICU, still used by PGY2
    send_dlg_command(find_hwnd, FIND_REPLACE_ALL, BUTTON_CLICKED);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Replace all  PGY1  ICU  with  Wards?\r\r(No Undo.)");
    int span[2];
    col_day_span(2, 0, span);
    EXPECT_EQ(fx::day(b.bo, span[0]), b.wards->id);
    EXPECT_EQ(fx::day(b.ann, 1), b.wards->id);
    EXPECT_EQ(fx::day(b.cy, span[0]), b.icu->id) << "another staff type's page is left alone";
}

TEST_F(Find, ReplaceAllAnsweredNoChangesNothing) {
    ASSERT_EQ(show_replace_box(), 1);
    choose(FIND_REPLACEMENT, "Wards");
    msgbox_clear();
    msgbox_test_mode(1);
    msgbox_push_answer(ID_NO);
    // The question comes before any cell is written, so No must leave Ann's first day in ICU.
    send_dlg_command(find_hwnd, FIND_REPLACE_ALL, BUTTON_CLICKED);
    EXPECT_EQ(fx::day(b.ann, 1), b.icu->id);
}

TEST_F(Find, UnusedRotations) {
    // A rotation used only on day index 5 is used; the others are not.
    fx::set_day(b.bo, 5, b.clinic->id);
    EXPECT_EQ(collect_unused_items(OBJ_SERVICE, 1), 0);
    // Twenty-five spares take the list past the length at which the question stops naming the
    // rotation list.
    for (int i = 0; i < 25; i++) fx::service(("Spare " + std::to_string(i)).c_str());
    EXPECT_EQ(collect_unused_items(OBJ_SERVICE, 1), 25);
    msgbox_clear();
    msgbox_test_mode(1);
    msgbox_push_answer(ID_NO);
    // With 0 the call asks before it removes; the call with 1 above left the spares in place, so
    // the same 25 are found again. The result is the number found, whatever the answer: 25 here
    // after No.
    EXPECT_EQ(collect_unused_items(OBJ_SERVICE, 0), 25);
    ASSERT_EQ(msgbox_shown_count(), 1);
    std::string q = msgbox_shown_text(0);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the question.
    EXPECT_EQ(q.rfind("Remove Spare 0, Spare 1,", 0), 0u) << q;
    EXPECT_EQ(q.back(), '?');
    EXPECT_EQ(q.find("from the rotation list"), std::string::npos)
        << "20 or more end in a bare question mark";
    EXPECT_NE(q.find("and Spare 24?"), std::string::npos) << q;
    EXPECT_NE(find_obj(OBJ_SERVICE, b.clinic->id), nullptr) << "No removes nothing";
}

TEST_F(Find, FewUnusedRotationsNameTheirListAndGoOnYes) {
    fx::service("Spare A");
    fx::service("Spare B");
    // Clinic needs someone working it, or it would join the two spares as a third unused rotation.
    fill_block(b.bo, 1, b.clinic->id);
    msgbox_clear();
    msgbox_test_mode(1);
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(collect_unused_items(OBJ_SERVICE, 0), 2);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Remove Spare A, and Spare B\rfrom the rotation list?");
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "Spare A"), 0);
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "Spare B"), 0);
    EXPECT_NE(find_id_by_name(OBJ_SERVICE, "ICU"), 0);
}

TEST_F(Find, NoUnusedRotationsSaysAllAreWorked) {
    fill_block(b.bo, 1, b.clinic->id);
    msgbox_clear();
    msgbox_test_mode(1);
    EXPECT_EQ(collect_unused_items(OBJ_SERVICE, 0), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "All rotations have people scheduled to work.\r\rThere are no unused "
                                       "rotations to delete.");
}

TEST_F(Find, MovingSelectedResidentsIsOneUndoStep) {
    staff_rec *ed = fx::person("Ed Fox", b.pgy1->id);
    // Shown again so that the rows take in Ed, added after the page was set up. The selection
    // below needs three rows from Ann's down.
    fx::show(b.page1);
    int first = row_of_obj(b.ann->id);
    sel_state = 1;
    sel_anchor_row = first;
    sel_end_row = first + 2;
    sel_anchor_col = sel_end_col = 1;
    cursor_row = first;
    // Steps are compared with the count before the move, so the three residents must add one step
    // together, not one each.
    int steps = undo_top;
    msgbox_clear();
    msgbox_test_mode(1);
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(move_staff_to_page(b.pgy2->id), 3);
    EXPECT_STREQ(msgbox_shown_text(0), "Move the 3 selected residents from PGY1 to PGY2?");
    EXPECT_EQ(undo_top, steps + 1);
    for (staff_rec *p : {b.ann, b.bo, ed}) EXPECT_EQ(p->kind_field, b.pgy2->id) << p->name;
    // The selection is global state and would otherwise still be on for the next case.
    sel_state = 0;
}

// Undo of one resident's move puts the resident back among the rows of the
// page shown, and redo takes them away again: the rows are counted anew,
// not left as the move had them.
TEST_F(Find, UndoingAMoveShowsTheResidentOnTheOldPageAgain) {
    fx::show(b.page1);
    int rows = page_row_count;
    cursor_col = 1;
    cursor_row = row_of_obj(b.bo->id);
    // Rows of people start at 1; a lower number means that Bo is not on the page and the move
    // would have no resident under the cursor.
    ASSERT_GE(cursor_row, 1);
    msgbox_clear();
    msgbox_test_mode(1);
    msgbox_push_answer(ID_YES);
    ASSERT_EQ(move_staff_to_page(b.pgy2->id), 1);
    ASSERT_EQ(page_row_count, rows - 1);
    undo_apply();
    EXPECT_EQ(cpg, b.page1);
    EXPECT_EQ(b.bo->kind_field, b.pgy1->id);
    EXPECT_EQ(page_row_count, rows) << "the page still lists the rows without the resident";
    EXPECT_GE(row_of_obj(b.bo->id), 1) << "the resident is on no row of the page";
    EXPECT_EQ(cell_obj(0, cursor_row), (obj_rec *)b.bo) << "the cursor is back on the resident";
    redo_apply();
    EXPECT_EQ(b.bo->kind_field, b.pgy2->id);
    EXPECT_EQ(page_row_count, rows - 1) << "redo leaves the resident listed on the page";
    // The page is one row shorter after redo, so a cursor left on the old last row would point
    // past the end.
    EXPECT_LE(cursor_row, page_row_count);
}

TEST(FindClinic, ReplaceWithOptionsOffChangesTheCursorRowsShownHalfDayOnThePage) {
    fx::block_set b = fx::small_block();
    page_rec *clinics = fx::page(PAGE_CLINIC, "Clinics");
    // The page covers 20 days starting ten days into the schedule, which leaves Derm days on both
    // sides of it to show that the replacement stops at the page's edges.
    clinics->jd = sched_first_jd + 10;
    clinics->ndays = 20;
    new_obj(OBJ_CLINIC, "Derm");
    // new_obj leaves its result in found_obj, so it is saved before the next call overwrites it.
    obj_rec *derm = found_obj;
    new_obj(OBJ_CLINIC, "Peds");
    obj_rec *peds = found_obj;
    fx::show(clinics);
    for (staff_rec *p : {b.ann, b.bo}) {
        p->clinic_am = new_day_array(p->id);
        p->clinic_pm = new_day_array(p->id);
        for (int i = 1; i <= DAY_LAST_INDEX; i++) p->clinic_am->v[i] = p->clinic_pm->v[i] = (int16_t)derm->id;
    }
    b.ann->clinic_am->v[15] = (int16_t)(derm->id | 0x1000); // cancelled: keeps its flag
    cursor_row = 1;
    obj_rec *row = cell_obj(0, 1);
    // Either resident may be on the first row, so the checks speak of the cursor's person and the
    // other one instead of fixed names.
    ASSERT_TRUE(row == b.ann || row == b.bo);
    staff_rec *me = (staff_rec *)row, *other = row == b.ann ? b.bo : b.ann;
    clinic_half = 0;
    find_all_rows = find_all_hours = find_all_year = 0;
    int first = day_index(clinics->jd);
    // The result counts the half-days changed: one person, one half-day, 20 days on the page. The
    // first is at index first, the last at first + 19.
    EXPECT_EQ(replace_clinic(derm->id, peds->id), 20);
    EXPECT_EQ(me->clinic_am->v[first], peds->id);
    EXPECT_EQ(me->clinic_am->v[first + 19], peds->id);
    EXPECT_EQ(me->clinic_am->v[first - 1], derm->id) << "before the page";
    EXPECT_EQ(me->clinic_am->v[first + 20], derm->id) << "after the page";
    EXPECT_EQ(me->clinic_pm->v[first], derm->id) << "the half-day not shown";
    EXPECT_EQ(other->clinic_am->v[first], derm->id) << "another row";
    // The flagged day lies within the page but belongs to Ann, so it is replaced only when hers is
    // the cursor's row.
    if (me == b.ann) {
        EXPECT_EQ(b.ann->clinic_am->v[15], peds->id | 0x1000);
    }
}

TEST_F(Find, OptionsComeBackAfterARestart) {
    ASSERT_EQ(show_replace_box(), 1);
    for (int item : {FIND_ALL_PAGES, FIND_ALL_YEAR}) {
        auto *box = qobject_cast<QAbstractButton *>(widget_of(find_hwnd, item));
        ASSERT_NE(box, nullptr) << item;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        pump();
    }
    EXPECT_EQ(find_all_pages, 1);
    EXPECT_EQ(find_all_year, 1);
    close_find_box();
    // mkstemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char inn[] = "/tmp/find_opts_XXXXXX";
    int fd = mkstemp(inn);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_EQ(write_rs_inn_file(inn, 10000), 1);
    // Stands in for the restart: with the options back at 0, the ticks seen later can come only
    // from the file.
    settings_set_defaults(&settings);
    EXPECT_EQ(find_all_pages, 0) << "the options are the settings' bytes";
    ASSERT_EQ(read_rs_inn_file(inn), 1);
    unlink(inn);
    ASSERT_EQ(show_replace_box(), 1);
    EXPECT_TRUE(is_dlg_button_checked(find_hwnd, FIND_ALL_PAGES));
    EXPECT_TRUE(is_dlg_button_checked(find_hwnd, FIND_ALL_YEAR));
    // An option that was not clicked stays off, so the reading does not simply tick all the boxes.
    EXPECT_FALSE(is_dlg_button_checked(find_hwnd, FIND_XCOVER));
    settings_set_defaults(&settings);
}

// A plain move of the cursor brings the Find box to the new cell: its search
// entry becomes the cell's entry in the Find and the Replace modes alike.
TEST_F(Find, CursorMoveRefreshesTheSearchedEntry) {
    staff_rec *below = (staff_rec *)cell_obj(0, cursor_row + 1);
    ASSERT_NE(below, nullptr);
    fill_block(below, 1, b.wards->id);
    for (int mode : {FIND_MODE_FIND, FIND_MODE_REPLACE}) {
        SCOPED_TRACE(mode);
        // The pass before left the cursor one row down, so it goes back to Ann's ICU cell before
        // the box opens.
        cursor_col = 1;
        cursor_row = row_of_obj(b.ann->id);
        ASSERT_EQ(show_find_mode(mode), 1);
        char text[80];
        get_dlg_item_text(find_hwnd, FIND_COMBO, text, sizeof text);
        ASSERT_STREQ(text, "ICU");
        key_move(VKEY_DOWN, 1);
        ASSERT_EQ(cursor_row, row_of_obj(below->id));
        get_dlg_item_text(find_hwnd, FIND_COMBO, text, sizeof text);
        EXPECT_STREQ(text, "Wards") << "the box stayed on the cell the cursor left";
        close_find_box();
    }
}
