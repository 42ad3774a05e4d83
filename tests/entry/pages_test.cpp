// Page lookups.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/pages.h"

TEST(Pages, LookupsByTypeInListOrder) {
    fx::block_set b = fx::small_block();
    EXPECT_EQ(find_page_by_type(PAGE_BLOCK), b.page1);
    EXPECT_EQ(find_page_by_type(PAGE_CALL), nullptr);
    EXPECT_EQ(first_call_page(), nullptr);
    EXPECT_EQ(count_block_pages(), 2);
    page_rec *shifts = fx::page(PAGE_SHIFT, "Shifts");
    page_rec *calls = fx::page(PAGE_CALL, "Calls");
    // Either kind satisfies first_call_page, and list order decides: the shift page was made
    // first. Having both pages still does not make this a call schedule.
    EXPECT_EQ(first_call_page(), shifts);
    EXPECT_EQ(find_page_by_type(PAGE_CALL), calls);
    EXPECT_EQ(is_call_schedule(), 0);
    // Rank among the persons of the same staff type.
    EXPECT_EQ(staff_rank_in_type(b.ann), 1);
    EXPECT_EQ(staff_rank_in_type(b.bo), 2);
    EXPECT_EQ(staff_rank_in_type(b.cy), 1);
    EXPECT_EQ(staff_rank_in_type(b.di), 2);
    fx::call_schedule();
    EXPECT_EQ(is_call_schedule(), 1);
}
