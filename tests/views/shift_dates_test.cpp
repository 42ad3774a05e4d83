// A shift line's days outside its begin and end dates: which days count,
// how the cell is marked, and the hover registered once per row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/text.h"
#include "record_target.h"
#include "views/repaint.h"
#include "views/shift_dates.h"

namespace {

// Each test starts with the shift active from 1 May 2025 through may1 + 30, which is 31 May, both
// days included.
struct ShiftDates : ::testing::Test {
    fx::call_set c;
    dc_rec *dc = nullptr;
    int may1 = 0;
    void SetUp() override {
        c = fx::small_call();
        may1 = day_number(1, 5, 2025);
        c.med_call->start_day = may1;
        c.med_call->end_day = may1 + 30;
        // A global that outlives the test, so TearDown sets it back to 0.
        show_shift_date_notes = 1;
        dc = begin_record_target(400, 100);
    }
    void TearDown() override {
        show_shift_date_notes = 0;
        end_record_target(dc);
        clear_schedule();
    }
};

TEST_F(ShiftDates, DaysOutsideTheActiveDates) {
    EXPECT_EQ(svc_inactive_on(c.med_call, may1 - 1), 1);
    EXPECT_EQ(svc_inactive_on(c.med_call, may1), 0);
    // end_day itself still counts as active, so may1 + 31 (1 June) is the first day past it.
    EXPECT_EQ(svc_inactive_on(c.med_call, may1 + 31), 1);
    // With a null rectangle only the return value is checked: 1 when the day gets a note.
    EXPECT_EQ(draw_shift_date_note(c.med_call, may1 + 10, nullptr, 0, 0), 0);
    EXPECT_EQ(draw_shift_date_note(c.med_call, may1 + 31, nullptr, 0, 0), 1);
    show_shift_date_notes = 0;
    EXPECT_EQ(draw_shift_date_note(c.med_call, may1 + 31, nullptr, 0, 0), 0) << "not shown on this page";
}

TEST_F(ShiftDates, AfterTheEndTheRowGetsOneHover) {
    // Two neighbouring cells of one row, each 40 pixels wide with inclusive edges.
    rect_rec a = {100, 20, 139, 39}, b = {140, 20, 179, 39};
    EXPECT_EQ(draw_shift_date_note(c.med_call, may1 + 31, &a, 0, 0), 1);
    EXPECT_EQ(draw_shift_date_note(c.med_call, may1 + 32, &b, 0, 0), 1);
    std::vector<std::string> h = hotspot_texts();
    ASSERT_EQ(h.size(), 1u) << "once per row";
    // The text names the first day without staffing, end_day + 1, and the second cell's later day
    // leaves it unchanged.
    EXPECT_EQ(h[0], std::string("'Med call' stopped being staffed on ") + date_text(may1 + 31) +
                        ".\rRight click to change begin or end date on shift.");
    hotspot_rec *r = (hotspot_rec *)first_obj(OBJ_HOTSPOT);
    // The target is 400 wide, so its last pixel is 399, well past the first cell's right edge of
    // 139.
    EXPECT_EQ(r->right, 399) << "to the page's right end";
    EXPECT_EQ(record_count(dc, "rectangle"), 2) << "empty cells are filled";
}

TEST_F(ShiftDates, BeforeTheBeginWithAValueIsOutlined) {
    rect_rec a = {100, 50, 139, 69};
    // The last argument, 1 here and 0 above, marks a cell that holds a value.
    draw_shift_date_note(c.med_call, may1 - 3, &a, 0, 1);
    std::vector<std::string> h = hotspot_texts();
    ASSERT_EQ(h.size(), 1u);
    // Only the part before the carriage return is compared.
    EXPECT_EQ(h[0].substr(0, h[0].find('\r')),
              std::string("Med call doesn't begin until ") + date_text(may1) + ".");
    EXPECT_GE(record_count(dc, "line_to"), 2) << "outlined, with the inner lines of a filled cell";
}

} // namespace
