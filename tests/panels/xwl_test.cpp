// Staffing links: when a link applies on a day, the item data of a link
// list entry with its years, the parsed lists, and the link marker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "panels/xwl_links.h"
#include "panels/xwl_list.h"
#include "record_target.h"
#include "shell/settings.h"

namespace {

TEST(StaffingLinks, OnlyUnstaffedDaysAndTheStopDay) {
    fx::call_set c = fx::small_call();
    service_rec *line = c.surg_call;
    snprintf(line->xwl.xwld, sizeof line->xwl.xwld, "North group");
    snprintf(line->xwl.xwls, sizeof line->xwl.xwls, "Surgery");
    int day = day_of_index(10);
    EXPECT_TRUE(staff_link_active(line, day));
    line->xwl.xwlb = 1;
    fx::set_day(line, 10, c.bo->id);
    EXPECT_FALSE(staff_link_active(line, day)) << "the line's own person holds the day";
    EXPECT_TRUE(staff_link_active(line, day + 1)) << "an unstaffed day";
    line->xwl.xwlb = 0;
    line->xwl.xwej = day_number(1, 3, 2025);
    EXPECT_TRUE(staff_link_active(line, day_number(28, 2, 2025)));
    EXPECT_FALSE(staff_link_active(line, day_number(1, 3, 2025)));
    line->xwl.xwls[0] = 0;
    EXPECT_FALSE(staff_link_active(line, day_number(28, 2, 2025))) << "no target: no link";
    EXPECT_FALSE(staff_link_active(nullptr, day));
    clear_schedule();
}

TEST(StaffingLinks, ItemDataCarriesTheYearsThatFit) {
    struct {
        int y1, y2, extra;
    } cases[] = {
        {2023, 2025, 3 * 65536 + 5 * 1048576},
        {2000, 3000, 0},
        {2019, 2040, 0}, // before the base and past its four bits
        {0, 0, 0},
        {2020, 0, 0},
        {2035, 2021, 15 * 65536 + 1 * 1048576},
    };
    for (auto &c : cases)
        EXPECT_EQ(xwl_link_item_data(77, c.y1, c.y2, 2024), 77 + c.extra) << c.y1 << " " << c.y2;
}

TEST(StaffingLinks, ListLinesAreCheckedAndCut) {
    std::string list = "12\tNorth clinic\r13\tSouth\t2023 2025\t+x\rFNAM=links.txt\r";
    list += "99\t" + std::string(260, 'A') + "\r"; // too long: dropped
    list += "1\r";                                 // too short
    str_free(&link_id_list);
    int n = xwl_parse_link_list(list.data(), (int)list.size(), 0);
    EXPECT_EQ(n, 2);
    ASSERT_NE(xsched_links, nullptr);
    EXPECT_STREQ(xsched_links, "links.txt");
    ASSERT_NE(link_id_list, nullptr);
    EXPECT_STREQ(link_id_list, "\t13|+x");
    ASSERT_NE(xwl_list_cache, nullptr);
    EXPECT_EQ(std::string(xwl_list_cache), list);
}

TEST(StaffingLinks, MarkerIsTwoCirclesWithItsTip) {
    fx::small_call();
    xwl_link_rec x{};
    snprintf(x.xwld, sizeof x.xwld, "North group");
    snprintf(x.xwls, sizeof x.xwls, "Surgery");
    dc_rec *dc = begin_record_target(100, 100);
    repaint_on = 1;
    draw_xwl_mark(50, 50, 0, &x, nullptr);
    std::vector<std::string> arcs = record_lines(dc, "arc");
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[0].rfind("arc 47 45 55 53 ", 0), 0u) << arcs[0]; // radius 4 round (51, 49)
    EXPECT_EQ(arcs[1].rfind("arc 45 47 53 55 ", 0), 0u) << arcs[1]; // and round (49, 51)
    end_record_target(dc);
    bool found = false;
    for (const std::string &t : hotspot_texts())
        if (t == "Staffing link to:  North group / Surgery") found = true;
    EXPECT_TRUE(found);
    clear_schedule();
}

} // namespace
