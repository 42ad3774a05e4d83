// The custom shift times box and the custom hour tally box, used as a user
// uses them.
#include "dialog_fixture.h"

#include <cstring>

#include "fixture.h"
#include "model/custom_times.h"
#include "model/rows.h"
#include "model/undo.h"
#include "panels/box_refresh.h"
#include "panels/hour_tally_box.h"
#include "panels/late_box.h"
#include "schedfile/header.h"

namespace {

// Opens the shift times box on one day of the Med Call line, whose default hours are 7:00 to
// 19:00. The box works on the cell under the cursor, so page and cursor are set before it opens.
// Five-minute mode is global and is switched off again in TearDown.
struct LateBox : DialogTest {
    fx::call_set c;
    service_rec *line = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call();
        line = c.med_call;
        line->shift_start = 28; // 7:00
        line->shift_end = 76;   // 19:00
        c.calls->col_unit = 0;
        c.calls->jd = sched_first_jd;
        c.calls->ndays = 60;
        fx::show(c.calls);
        cursor_row = row_of_obj(line->id);
        cursor_col = 3;
        sch_hdr.fivemin_mode = 1;
        ASSERT_EQ(open_late_box(), 1);
    }
    void TearDown() override {
        close_late_box();
        sch_hdr.fivemin_mode = 0;
        DialogTest::TearDown();
    }
    void type_start(const char *text) {
        set_dlg_item_text(late_hwnd, LATE_START, text);
        // Setting the text alone does not stand for a finished entry; the message for leaving the
        // field makes the box take it.
        send_dlg_command(late_hwnd, LATE_START, EDIT_KILLFOCUS);
    }
};

} // namespace

// A typed time is split into a quarter hour and a count of five-minute steps. 7:20 is quarter 29
// (7:15) plus 1 step, and 7:10 is quarter 28 plus 2.
TEST_F(LateBox, TypedStartInFiveMinuteStepsIsTheDaysCustomHours) {
    int index = column_day_index(cursor_col);
    struct {
        const char *typed;
        int quarter, offset;
    } cases[] = {{"7:10a", 28, 2}, {"7:20a", 29, 1}, {"8:00a", 32, 0}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.typed);
        type_start(k.typed);
        // The low seven bits hold the quarter plus 1, so that 0 can mean no custom time. The
        // offset is kept the same way in two bits.
        int code = line->custom_times ? line->custom_times[index] & 0x7f : 0;
        EXPECT_EQ(code ? code - 1 : line->shift_start, k.quarter); // no code: the default quarter
        ASSERT_NE(line->custom_offsets, nullptr);
        EXPECT_EQ((line->custom_offsets[index] & 3) - 1, k.offset);
        EXPECT_EQ(line->shift_start, 28); // the default hours stay
    }
    ASSERT_NE(line->custom_times, nullptr);
    EXPECT_EQ(line->custom_times[index + 1], 0);
}

TEST_F(LateBox, EveryWeekAndEveryOtherWeekFromHereOn) {
    int index = column_day_index(cursor_col);
    type_start("8:00a");
    int code = line->custom_times[index];
    late_box_reset(1);
    EXPECT_EQ(line->custom_times[index + 14], code);
    // Every other week fills day 14 and skips day 7; the weekly call after it fills day 7 as well.
    EXPECT_EQ(line->custom_times[index + 7], 0);
    late_box_reset(0);
    EXPECT_EQ(line->custom_times[index + 7], code);
    EXPECT_EQ(line->custom_times[index + 6], 0);
    // Earlier weeks stay as they were. With no day a week earlier, slot 1 is compared with itself.
    EXPECT_EQ(line->custom_times[index - 7 > 0 ? index - 7 : 1], index > 7 ? 0 : line->custom_times[1]);
}

TEST_F(LateBox, OnTheRowHeadingTheDefaultHoursChange) {
    // Column 0 is the row heading. The box is refreshed to follow the cursor there, and typing
    // then changes the line itself: the end stays at 76, so the length becomes 40 quarters.
    cursor_col = 0;
    late_box_refresh();
    type_start("9:00a");
    EXPECT_EQ(line->shift_start, 36);
    EXPECT_EQ(line->shift_len, 76 - 36);
}

struct HourTallyBox : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        // Zero for both ends means unset, and it has to be in place before the box opens, since
        // opening turns it into 32 and 68, 8:00 and 17:00.
        hour_tally_start = hour_tally_end = 0;
        open_hour_tally_box();
        ASSERT_NE(hour_tally_hwnd, nullptr);
    }
    void TearDown() override {
        close_hour_tally_box();
        DialogTest::TearDown();
    }
};

TEST_F(HourTallyBox, UnsetWindowShowsEightToFiveAndTheClearButtonUnsetsIt) {
    EXPECT_EQ(hour_tally_start, 32);
    EXPECT_EQ(hour_tally_end, 68);
    char text[40];
    get_dlg_item_text(hour_tally_hwnd, CTLY_END, text, sizeof text);
    EXPECT_STREQ(text, "5p");
    hour_tally_end = 70;
    send_dlg_command(hour_tally_hwnd, CTLY_CLEAR, BUTTON_CLICKED);
    EXPECT_EQ(hour_tally_start, 32);
    EXPECT_EQ(hour_tally_end, 68);
}

TEST_F(LateBox, UndoGivesTheDayAndTheDefaultHoursBack) {
    int index = column_day_index(cursor_col);
    type_start("8:00a");
    ASSERT_NE(line->custom_times, nullptr);
    // Makes sure there is a custom time to take back, or the zero after the undo would prove
    // nothing.
    ASSERT_NE(line->custom_times[index], 0);
    undo_apply();
    EXPECT_EQ(line->custom_times[index], 0);
    EXPECT_EQ(line->shift_start, 28) << "the default hours stay in quarter hours";
    EXPECT_EQ(line->shift_end, 76);
}
