// The clinic scheduling box on a block schedule: a person's clinic halves
// are dragged between days and halves, a request's ends stretch and its
// middle moves it, the older weekly pattern stays on weekdays, a selected
// half or request goes with Delete, and the keys step the box's day
// within the listed weeks.
#include "dialog_fixture.h"

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/memory.h"
#include "model/undo.h"
#include "panels/clinic_box.h"
#include "panels/clinic_box_cells.h"
#include "panels/clinic_slots.h"
#include "platform/control.h"
#include "platform/messages.h"
#include "schedfile/header.h"

namespace {

// Sets up a small block schedule in which Ann is on the ICU rotation, and turns day indexes into
// mouse points, so the tests name a day and a half instead of pixels. A test calls open() first,
// because press() and move() measure the rows of the box's own list. Results are read from Ann's
// arrays, and from halfd_cells and halfd_marks, which the box fills for each day index.
struct ClinicBox : DialogTest {
    sch_header_rec saved_hdr;
    fx::block_set b;
    int monday = 0;
    void SetUp() override {
        DialogTest::SetUp();
        // The whole header is copied because the lines below change several of its fields;
        // TearDown puts it back in one assignment.
        saved_hdr = sch_hdr;
        settings.skill_level = 0; // no skill-level gate
        b = fx::small_block();
        b.page1->jd = day_of_index(1);
        b.page1->ndays = 56;
        fx::clinic("Derm");
        sch_hdr.clrz = 2;
        memset(settings.cancel_post_call, 0, sizeof settings.cancel_post_call);
        memset(settings.cancel_on_call, 0, sizeof settings.cancel_on_call);
        // The chain takes its value from the right, so each of these settings and the header's
        // clsh become 0, and no holiday, request or tallied-service rule can take away a half that
        // a test fills.
        settings.clinics_closed_holidays = settings.cancel_on_request = settings.cancel_tallied_svcs =
            sch_hdr.clsh = 0;
        sch_hdr.mypg[0] = 0;
        // The rotation covers indexes 1 to 60, a little beyond the page's 56 days, so a week at
        // the page's end has no gap.
        for (int i = 1; i <= 60; i++) fx::set_day(b.ann, i, b.icu->id);
        // Stops at the first index from 8 on whose weekday is 1, so monday lies between 8 and 14.
        // That is at least a week past the page's first day, which can hold no clinic, and leaves
        // room for the days after it that the tests use.
        for (monday = 8; weekday_plain(day_of_index(monday)) != 1; monday++) {
        }
        fx::show(b.page1);
        count_page_rows();
        cursor_row = 1; // Ann's row
        cursor_col = 1;
    }
    void TearDown() override {
        close_clinic_box();
        sch_hdr = saved_hdr;
        DialogTest::TearDown();
    }
    // Makes both day arrays before the box opens, so a test can write to clinic_am->v and
    // clinic_pm->v at once. A failed ASSERT here ends only open(), and the test body runs on.
    void open() {
        ensure_clinic_day_arrays(b.ann);
        ASSERT_TRUE(open_clinic_box());
        ASSERT_NE(halfd_hwnd, nullptr);
        pump();
        clinic_box_refresh();
        ASSERT_EQ(halfd_person_id, b.ann->id);
    }
    // The list point of a day's upper (AM) or lower (PM) half.
    bool point_of(int index, bool lower, int pt[2]) {
        win_rec *l = get_item(halfd_hwnd, HALFD_LIST);
        for (int i = 0; i < list_count(l); i++) {
            // Each row carries the index of its first day as its data. With f = 8, day 10 is two
            // cells in, so x is left + 2 + 2 widths + half a width, the middle of its cell.
            int f = (int)list_get_data(l, i);
            if (index < f || index >= f + 7) continue;
            rect_rec r;
            if (!list_item_rect(l, i, &r)) return false;
            pt[0] = r.left + 2 + (index - f) * halfd_cell_width() + halfd_cell_width() / 2;
            // Only the height tells AM from PM: one pixel under the row's top is the upper half,
            // two above its bottom the lower.
            pt[1] = lower ? r.bottom - 2 : r.top + 1;
            return true;
        }
        return false;
    }
    void mouse(unsigned message, int index, bool lower) {
        int pt[2];
        ASSERT_TRUE(point_of(index, lower, pt)) << index;
        clinic_box_mouse(message, pt[0], pt[1], 0);
    }
    void press(int index, bool lower) { mouse(MSG_LBUTTONDOWN, index, lower); }
    void move(int index, bool lower) { mouse(MSG_MOUSEMOVE, index, lower); }
    // The point 0, 0 is not on the target day; the drop goes where the last move() pointed, so a
    // drag needs a move() before release().
    void release() { clinic_box_mouse(MSG_LBUTTONUP, 0, 0, 0); }
};

TEST_F(ClinicBox, DraggedHalvesMoveAndDeleteRemovesTheSelectedOne) {
    open();
    b.ann->clinic_am->v[monday] = 1;
    // The array was written behind the box's back, so halfd_cells shows the new clinic only after
    // this load.
    clinic_box_load(b.ann, 0);
    EXPECT_TRUE(halfd_cells[monday] & CELL_AM);
    press(monday, false);
    release();
    EXPECT_EQ(b.ann->clinic_am->v[monday], 1) << "dropped where it was";
    // Zeroed here so that the count checked below comes from this drag alone.
    change_count = 0;
    press(monday, false); // AM down to PM of the same day
    move(monday, true);
    release();
    EXPECT_EQ(b.ann->clinic_am->v[monday], 0);
    ASSERT_NE(b.ann->clinic_pm, nullptr);
    EXPECT_EQ(b.ann->clinic_pm->v[monday], 1);
    EXPECT_GT(change_count, 0);
    clinic_box_load(b.ann, 0);
    // Masking both bits and comparing with CELL_PM proves two things at once: PM is set and AM is
    // gone.
    EXPECT_EQ(halfd_cells[monday] & (CELL_AM | CELL_PM), CELL_PM);
    press(monday, true); // PM over to the next day's AM
    move(monday + 1, false);
    release();
    EXPECT_EQ(b.ann->clinic_pm->v[monday], 0);
    EXPECT_EQ(b.ann->clinic_am->v[monday + 1], 1);
    // A press and release without a move is a click, which selects the half; Delete then acts on
    // that selection.
    press(monday + 1, false);
    release();
    EXPECT_EQ(halfd_sel_kind, HALFD_SEL_HALF);
    EXPECT_TRUE(halfd_marks[monday + 1] & MARK_AM_SEL);
    EXPECT_EQ(clinic_box_key(VKEY_DELETE), 1);
    EXPECT_EQ(b.ann->clinic_am->v[monday + 1], 0);
}

TEST_F(ClinicBox, AnAmDroppedLowOnAnotherDayGoesToItsPmArrayMadeForIt) {
    open();
    // Done after open(), which would otherwise make the array again. The pointer is cleared along
    // with the free so that the drop finds no array instead of a dead one.
    far_free(b.ann->clinic_pm);
    b.ann->clinic_pm = nullptr; // no PM clinics yet
    b.ann->clinic_am->v[monday] = 1;
    clinic_box_load(b.ann, 0);
    press(monday, false);
    move(monday + 2, true); // Wednesday's lower half
    release();
    EXPECT_EQ(b.ann->clinic_am->v[monday], 0);
    ASSERT_NE(b.ann->clinic_pm, nullptr) << "the PM array is made";
    EXPECT_EQ(b.ann->clinic_pm->v[monday + 2], 1);
    EXPECT_EQ(b.ann->clinic_am->v[monday + 2], 0);
}

TEST_F(ClinicBox, HoverTellsTheDayOrTheWeeksRotation) {
    str_set("Level 3, beeper 22", &b.icu->fnot);
    open();
    char text[400];
    move(monday, false);
    ASSERT_TRUE(clinic_box_hover_text(text, sizeof text)) << "a day's status text";
    EXPECT_NE(strlen(text), 0u);
    int pt[2];
    ASSERT_TRUE(point_of(monday, false, pt));
    // The start is the middle of Monday's cell. With Monday as the second cell of its row, six
    // more widths end at 7.5 widths, and the 20 pixels go further right, past the seven cells.
    pt[0] += (7 - 1) * halfd_cell_width() + 20; // the rotation text right of the cells
    clinic_box_mouse(MSG_MOUSEMOVE, pt[0], pt[1], 0);
    ASSERT_TRUE(clinic_box_hover_text(text, sizeof text));
    EXPECT_STREQ(text, "ICU:  Level 3, beeper 22");
}

TEST_F(ClinicBox, TheWeeklyPatternStaysOnWeekdays) {
    open();
    // The flags run two to a weekday, AM before PM: Monday AM is 0, and Tuesday PM is 1 * 2 + 1 =
    // 3, the slot checked at the end.
    b.ann->clinic_flags[0] = 1; // Monday AM, the older weekly form
    msgbox_clear();
    EXPECT_EQ(move_clinic_slot(b.ann, monday, 0, monday + 5, 0), 0) << "Saturday";
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "You can't move the old type of weekly clinic to a weekend.");
    EXPECT_EQ(b.ann->clinic_flags[0], 1);
    EXPECT_EQ(move_clinic_slot(b.ann, monday, 0, monday + 1, 1), 1) << "Tuesday PM";
    EXPECT_EQ(b.ann->clinic_flags[0], 0);
    EXPECT_EQ(b.ann->clinic_flags[3], 1);
}

TEST_F(ClinicBox, RequestEndsStretchTheMiddleMovesAndDeleteRemoves) {
    // A request holds its first day as a day number, not an index, and a length in days: 3 covers
    // monday to monday + 2. It is set before open() so the box loads it.
    b.ann->req.begin[0] = day_of_index(monday);
    b.ann->req.length[0] = 3;
    open();
    EXPECT_TRUE(halfd_cells[monday + 1] & CELL_REQUEST);
    press(monday + 1, true);
    release();
    ASSERT_EQ(halfd_sel_kind, HALFD_SEL_REQUEST);
    EXPECT_TRUE(halfd_marks[monday] & MARK_RUN_FIRST);
    EXPECT_TRUE(halfd_marks[monday + 2] & MARK_RUN_LAST);
    EXPECT_FALSE(halfd_marks[monday + 3] & MARK_RUN);
    EXPECT_EQ(b.ann->req.length[0], 3) << "a click changes nothing";
    press(monday + 2, true); // the last day: the end follows
    // The beginning stays, so the length becomes 4 + 1 = 5 days, monday to monday + 4.
    move(monday + 4, true);
    release();
    EXPECT_EQ(b.ann->req.begin[0], day_of_index(monday));
    EXPECT_EQ(b.ann->req.length[0], 5);
    press(monday + 2, true); // a middle day: the run moves whole
    // The pointer moves one day, so the beginning moves one day and the length stays 5: the run is
    // now monday + 1 to monday + 5.
    move(monday + 3, true);
    release();
    EXPECT_EQ(b.ann->req.begin[0], day_of_index(monday + 1));
    EXPECT_EQ(b.ann->req.length[0], 5);
    clinic_box_load(b.ann, 0);
    press(monday + 2, true);
    release();
    EXPECT_EQ(clinic_box_key(VKEY_DELETE), 1);
    // A length of 0 is what an empty request slot looks like.
    EXPECT_EQ(b.ann->req.length[0], 0);
    EXPECT_EQ(halfd_sel_kind, HALFD_SEL_NONE);
}

TEST_F(ClinicBox, KeysStepTheDayInsideTheListedWeeks) {
    open();
    press(monday, true); // an empty half: the day is chosen, nothing selected
    release();
    ASSERT_EQ(halfd_day, monday);
    EXPECT_EQ(halfd_sel_kind, HALFD_SEL_NONE);
    struct {
        unsigned key;
        int step;
    } steps[] = {{VKEY_RIGHT, 1}, {VKEY_DOWN, 7}, {VKEY_TAB, 1}, {VKEY_LEFT, -1}, {VKEY_UP, -7}};
    // Each step is measured from the day before it. Together they come to 1 + 7 + 1 - 1 - 7 = 1,
    // so the loop ends on Tuesday of the same week.
    for (auto &s : steps) {
        int was = halfd_day;
        EXPECT_EQ(clinic_box_key(s.key), 1) << s.key;
        EXPECT_EQ(halfd_day, was + s.step) << s.key;
    }
    clinic_box_key(VKEY_END);
    EXPECT_EQ(weekday_plain(day_of_index(halfd_day)), 6) << "the week's last day";
    clinic_box_key(VKEY_HOME);
    EXPECT_EQ(weekday_plain(day_of_index(halfd_day)), 0);
    // More steps than needed: a refused step leaves the day alone, so the repeats pile up at the
    // edge.
    for (int i = 0; i < 20; i++) clinic_box_key(VKEY_UP);
    EXPECT_GE(halfd_day, week_list_first) << "a step out of the listed weeks is not taken";
    EXPECT_GE(halfd_day, 1);
    // Shows that the day stopped in the first week it could reach, as one more step of 7 would
    // fall below the list's first day or below index 1, whichever is later.
    EXPECT_LT(halfd_day - 7, week_list_first > 1 ? week_list_first : 1);
    for (int i = 0; i < 20; i++) clinic_box_key(VKEY_DOWN);
    EXPECT_LE(halfd_day, week_list_last);
    EXPECT_GT(halfd_day + 7, week_list_last);
    EXPECT_EQ(clinic_box_key(VKEY_BACK), 1) << "swallowed";
    EXPECT_EQ(clinic_box_key('Q'), 0);
}

TEST_F(ClinicBox, ShiftKeepsHalvesAndDeleteTakesTheSelectedPm) {
    open();
    b.ann->clinic_am->v[monday] = 1;
    b.ann->clinic_am->v[monday + 2] = 1;
    b.ann->clinic_pm->v[monday + 3] = 1;
    clinic_box_load(b.ann, 0);
    int pt[2];
    ASSERT_TRUE(point_of(monday, false, pt));
    clinic_box_mouse(MSG_LBUTTONDOWN, pt[0], pt[1], 0);
    release();
    ASSERT_TRUE(point_of(monday + 2, false, pt));
    clinic_box_mouse(MSG_LBUTTONDOWN, pt[0], pt[1], 1); // with Shift
    release();
    EXPECT_TRUE(halfd_marks[monday] & MARK_AM_SEL) << "Shift keeps the first half";
    EXPECT_TRUE(halfd_marks[monday + 2] & MARK_AM_SEL);
    ASSERT_TRUE(point_of(monday, false, pt));
    // The half clicked is already selected; a plain click still makes it the only one.
    clinic_box_mouse(MSG_LBUTTONDOWN, pt[0], pt[1], 0); // without Shift
    release();
    EXPECT_TRUE(halfd_marks[monday] & MARK_AM_SEL);
    EXPECT_FALSE(halfd_marks[monday + 2] & MARK_AM_SEL) << "without Shift the other goes";
    press(monday + 3, true); // the PM half
    release();
    ASSERT_EQ(halfd_sel_kind, HALFD_SEL_HALF);
    EXPECT_TRUE(halfd_marks[monday + 3] & MARK_PM_SEL);
    EXPECT_EQ(clinic_box_key(VKEY_DELETE), 1);
    EXPECT_EQ(b.ann->clinic_pm->v[monday + 3], 0);
    EXPECT_EQ(b.ann->clinic_am->v[monday], 1) << "only the selected entry goes";
}

// Escape ends a drag and drops the selection; with nothing selected it
// hands the keys to the main window. It never closes the box.
TEST_F(ClinicBox, EscapeEndsTheDragThenTheSelectionAndKeepsTheBox) {
    open();
    b.ann->clinic_am->v[monday] = 1;
    clinic_box_load(b.ann, 0);
    press(monday, false);
    move(monday + 1, true); // dragging
    EXPECT_EQ(clinic_box_key(VKEY_ESCAPE), 1);
    // The button comes up after Escape, and must not carry out the drag that Escape ended.
    release();
    EXPECT_EQ(b.ann->clinic_am->v[monday], 1) << "the drag was dropped";
    EXPECT_EQ(b.ann->clinic_pm ? b.ann->clinic_pm->v[monday + 1] : 0, 0);
    EXPECT_EQ(halfd_sel_kind, HALFD_SEL_NONE);
    press(monday, false);
    release();
    ASSERT_EQ(halfd_sel_kind, HALFD_SEL_HALF);
    EXPECT_EQ(clinic_box_key(VKEY_ESCAPE), 1);
    EXPECT_EQ(halfd_sel_kind, HALFD_SEL_NONE);
    EXPECT_EQ(clinic_box_key(VKEY_ESCAPE), 1) << "taken, so the box does not see it";
    pump();
    EXPECT_NE(halfd_hwnd, nullptr);
}

// The first day of the block page and the four days before it hold no
// clinic even on a rotation that allows clinics.
TEST_F(ClinicBox, TheBlockPagesFirstDaysAreNotPossible) {
    // Changed before open(), so the cells are worked out from a page that starts at index 15.
    b.page1->jd = day_of_index(15);
    b.page1->ndays = 40;
    b.icu->avcl = 1;
    open();
    // Compared whole and not by mask, so these days carry no other bit either.
    for (int i = 10; i <= 15; i++) EXPECT_EQ(halfd_cells[i], CELL_NO_CLINIC) << i;
    EXPECT_FALSE(halfd_cells[16] & CELL_NO_CLINIC);
    EXPECT_FALSE(halfd_cells[20] & CELL_NO_CLINIC);
}

} // namespace
