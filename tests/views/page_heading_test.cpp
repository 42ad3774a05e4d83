// The page title band: off the screen without "Pa&ge title onscreen", on it
// with the option, and on paper always, with the date stamp and the sheet's
// number of a job of two sheets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/view_flags.h"
#include "record_target.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_heading.h"
#include "views/page_layout.h"

namespace {

struct PageHeading : ::testing::Test {
    fx::block_set b;
    dc_rec *dc = nullptr;
    void SetUp() override {
        b = fx::small_block();
        fx::show(b.page1);
        dc = begin_record_target(800, 400);
        compute_scaled_sizes();
        compute_grid_margins();
        heading_sheet = heading_sheets = 0;
    }
    void TearDown() override {
        printing = 0;
        settings.show_page_title = 0;
        end_record_target(dc);
        clear_schedule();
    }
    // Whether the texts written, run together (the title is written in
    // pieces through the markup), hold part.
    bool drew(const std::string &part) {
        std::string all;
        for (const std::string &t : record_lines(dc, "text_out")) {
            size_t q = t.find('"');
            if (q != std::string::npos) all += t.substr(q + 1, t.size() - q - 2);
        }
        return all.find(part) != std::string::npos;
    }
};

TEST_F(PageHeading, ScreenNeedsTheOptionPaperAlwaysHasIt) {
    settings.show_page_title = 0;
    EXPECT_EQ(draw_page_heading(0), 0);
    EXPECT_FALSE(drew("PGY1"));
    settings.show_page_title = 1;
    EXPECT_EQ(draw_page_heading(0), 1);
    EXPECT_TRUE(drew("PGY1")) << "the title names the page";

    settings.show_page_title = 0;
    dc_record_clear(dc);
    printing = 1;
    heading_sheet = 1;
    heading_sheets = 2;
    EXPECT_EQ(draw_page_heading(0), 1);
    EXPECT_TRUE(drew("PGY1"));
    EXPECT_TRUE(drew(", pg 1 of 2")) << "the stamp and the sheet's number";
    dc_record_clear(dc);
    heading_sheets = 1;
    draw_page_heading(0);
    EXPECT_FALSE(drew("pg ")) << "a one-sheet job has no page number";
}

} // namespace
