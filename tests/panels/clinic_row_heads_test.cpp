// The clinic page's row headings follow the block assignment on the
// cursor's day: a check counts the rows whose assignment changed since the
// last one, and a row counts once per change.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "panels/refresh_boxes.h"
#include "shell/settings.h"

namespace {

TEST(ClinicRowHeads, OnlyTheRowsWhoseAssignmentMovedCount) {
    fx::block_set b = fx::small_block();
    staff_rec *more[3] = {fx::person("Ed Fox", b.pgy1->id), fx::person("Flo Gee", b.pgy1->id),
                          fx::person("Gus Ho", b.pgy1->id)};
    (void)more;
    page_rec *cl = fx::page(PAGE_CLINIC, "Clinics", b.pgy1->id);
    fx::show(cl);
    ASSERT_TRUE(clinic_layer);
    ASSERT_FALSE(calendar_view);
    count_page_rows();
    int rows = page_row_count;
    ASSERT_GE(rows, 4);
    cursor_row = 1;
    cursor_col = 1;
    int index = day_index(c2jd(cursor_col));
    uint8_t was = settings.show_block_assign;
    settings.show_block_assign = 0;
    EXPECT_EQ(clinic_rows_resort_check(), 0) << "headings without block assignments";
    settings.show_block_assign = 1;
    EXPECT_EQ(clinic_rows_resort_check(), rows) << "nothing seen yet: every row";
    EXPECT_EQ(clinic_rows_resort_check(), 0) << "the values were kept";
    fx::set_day(b.bo, index, b.wards->id);
    EXPECT_EQ(clinic_rows_resort_check(), 1);
    EXPECT_EQ(clinic_rows_resort_check(), 0);
    fx::set_day(b.bo, index + 1, b.icu->id);
    EXPECT_EQ(clinic_rows_resort_check(), 0) << "another day than the cursor's";
    cursor_col = 2; // Bo's value differs there from the one seen
    int moved = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->kind_field == b.pgy1->id && fx::day(o, index) != fx::day(o, index + 1)) moved++;
    EXPECT_EQ(clinic_rows_resort_check(), moved);
    EXPECT_EQ(row_count_hook, nullptr) << "the counting hook is taken off";
    count_page_rows();
    EXPECT_EQ(page_row_count, rows);
    settings.show_block_assign = was;
    clear_schedule();
}

} // namespace
