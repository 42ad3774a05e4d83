// The InfoBox list's busy bar: a person's worked and requested days as
// cells over the page's days, kept per person until an assignment or the
// person's requests change, and drawn as week rows along the item's bottom.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "panels/clinic_box_cells.h"
#include "panels/infobox_draw.h"
#include "record_target.h"
#include "views/draw.h"

namespace {

// Follows a person's busy bar from day cells to pixels. busy_cells turns assignments and requests
// into flags per day and keeps them, and busy_fills counts how often they had to be worked out.
// draw_busy_bar paints the bar, which is checked as recorded commands and then on a real image,
// where busy_bar_puts counts the bars put back from a kept copy. Both counters run on across
// tests, so only their differences are compared. A test that changes an assignment after a fill
// raises assign_change_count itself.
std::string colour_hex(int code) {
    char b[16];
    snprintf(b, sizeof b, "%06x", code_color(code));
    return b;
}

TEST(BusyBar, CellsMarkWorkedAndRequestedDays) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    // The index of the page's first day in the day arrays. Cells count from that day, so an
    // assignment at f + 4 shows in cells[4].
    int f = day_index(cpg->jd);
    fx::set_day(c.med_call, f, c.ann->id);
    fx::set_day(c.surg_call, f + 4, c.ann->id);
    // Requests hold day numbers, not array indexes. Starting 9 days into the page with length 2,
    // this one covers cells 9 and 10 and leaves 11 free.
    c.ann->req.begin[0] = cpg->jd + 9;
    c.ann->req.length[0] = 2;
    c.ann->req.kind[0] = 1;
    static uint16_t cells[BUSY_DAYS_MAX];
    int n = busy_cells(c.ann, cells, 1);
    // Makes sure that the cells read below, up to 11, were filled by this call.
    ASSERT_GT(n, 12);
    EXPECT_TRUE(cells[0] & CELL_CALL) << "Med call on the first day";
    EXPECT_TRUE(cells[4] & CELL_CALL) << "Surg call";
    EXPECT_EQ(cells[5], 0);
    EXPECT_TRUE(cells[9] & CELL_REQUEST);
    EXPECT_TRUE(cells[10] & CELL_REQUEST);
    EXPECT_FALSE(cells[11] & CELL_REQUEST) << "the request ends after two days";
    EXPECT_EQ(busy_cells(nullptr, cells, 1), 0);
}

TEST(BusyBar, CachedUntilAssignmentsOrRequestsChange) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    static uint16_t cells[BUSY_DAYS_MAX];
    busy_cells(c.ann, cells, 1);
    // Taken after a first call, so the count starts with Ann's cells already kept.
    int fills = busy_fills;
    busy_cells(c.ann, cells, 1);
    EXPECT_EQ(busy_fills, fills) << "unchanged data comes from the cache";
    busy_cells(c.bo, cells, 1);
    EXPECT_EQ(busy_fills, fills + 1) << "each person has a cache of their own";

    int f = day_index(cpg->jd);
    fx::set_day(c.med_call, f + 2, c.ann->id);
    // This counter is what tells the cache that assignments changed.
    assign_change_count++;
    busy_cells(c.ann, cells, 1);
    EXPECT_EQ(busy_fills, fills + 2) << "an assignment changed";
    EXPECT_TRUE(cells[2] & CELL_CALL);

    // No counter is raised here, so the refill has to come from the request's own values.
    c.ann->req.begin[0] = cpg->jd + 6;
    c.ann->req.length[0] = 1;
    busy_cells(c.ann, cells, 1);
    EXPECT_EQ(busy_fills, fills + 3) << "a request changes no assignment yet changes the cells";
    EXPECT_TRUE(cells[6] & CELL_REQUEST);

    cpg->cur_row++;
    busy_cells(c.ann, cells, 1);
    EXPECT_EQ(busy_fills, fills + 4) << "the cursor row is part of the key in call schedules";
}

TEST(BusyBar, DrawsWeeksFromTheLeftEdgeToTheRight) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    fx::set_day(c.med_call, day_index(cpg->jd) + 1, c.ann->id);
    dc_rec *dc = begin_record_target(400, 40);
    rect_rec r{0, 0, 300, 30};
    ASSERT_EQ(draw_busy_bar(c.ann, &r, nullptr, 0, 20), 1);
    std::vector<std::string> all = record_lines(dc, "");
    int call_pen = 0, edges = 0;
    for (auto &l : all) {
        // The recorder writes the pen's colour as hex digits, hence the comparison with
        // colour_hex. Colour 12 draws the worked day and 15 the left edges.
        if (l.rfind("select_pen", 0) == 0 && l.find(colour_hex(12)) != std::string::npos) call_pen++;
        if (l.rfind("select_pen", 0) == 0 && l.find(colour_hex(15)) != std::string::npos) edges++;
    }
    EXPECT_GE(call_pen, 1) << "the worked day's bar";
    EXPECT_GE(edges, 1) << "the cells' left edges";
    // Each stroke's starting point must lie within the bar: from x 20, the left edge passed in,
    // and from y 22, since the bar takes the bottom 8 rows of a rectangle ending at 30.
    for (auto &l : record_lines(dc, "move_to")) {
        int x = 0, y = 0;
        sscanf(l.c_str(), "move_to %d %d", &x, &y);
        EXPECT_GE(x, 20) << l;
        EXPECT_GE(y, 30 - 8) << "the bar stays at the bottom: " << l;
    }
    end_record_target(dc);
    EXPECT_EQ(draw_busy_bar(nullptr, &r, nullptr, 0, 20), 0);
}

// Draws the bar with a control on a fresh image whose area under the bar
// is a colour of its own, so that a bar not covering what it keeps would
// show; returns the pixels of the bar's rows (the bottom eight) from its
// left edge.
std::vector<colorref> bar_pixels(staff_rec *p, win_rec *control, colorref under) {
    const int w = 300, h = 30;
    dc_rec *dc = dc_create_image(w, h);
    // This rectangle includes its last pixel, 299 by 29, while the one given to draw_busy_bar ends
    // at 300 by 30.
    client_rect = {0, 0, w - 1, h - 1};
    view_rect = client_rect;
    draw_begin(dc);
    set_clip_r(&client_rect);
    repaint_on = 1;
    gdi_obj *b = gdi_create_solid_brush(under);
    dc_fill_rect(dc, 0, 0, w, h, b);
    gdi_delete_object(b);
    rect_rec r{0, 0, w, h};
    draw_busy_bar(p, &r, control, 0, 20);
    while (draw_depth > 0) draw_end();
    std::vector<colorref> px;
    // Rows 22 to 29 and columns 20 to 299, so two results compare 2240 pixels each.
    for (int y = h - 8; y < h; y++)
        for (int x = 20; x < w; x++) px.push_back(dc_get_pixel(dc, x, y));
    dc_delete(dc);
    return px;
}

// A bar drawn before is put back with the pixels it was drawn with, until
// a day, the cursor day or a colour it paints changes; a recording target
// records the drawing every time.
TEST(BusyBar, PutBackWhileUnchangedAndDrawnAnewWhenChanged) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int f = day_index(cpg->jd);
    fx::set_day(c.med_call, f + 1, c.ann->id);
    // Set before the first drawing, because the cursor day is part of what a kept bar must match.
    cursor_col = 2;
    win_rec *control = win_create_canvas(300, 30);
    // Copies kept by earlier drawings would make the first bar here a put-back one.
    clear_busy_bar_copies();
    int puts = busy_bar_puts;
    std::vector<colorref> first = bar_pixels(c.ann, control, 0xFFFFFF);
    EXPECT_EQ(busy_bar_puts, puts) << "nothing kept yet";
    // White lay under the first bar and green under this one, so a pixel the copy missed would
    // differ.
    EXPECT_EQ(bar_pixels(c.ann, control, 0x00FF00), first) << "put back, covering what lay under it";
    EXPECT_EQ(busy_bar_puts, puts + 1);

    struct {
        const char *what;
        void (*change)(fx::call_set &c, int f);
    } changes[] = {
        {"a worked day more",
         [](fx::call_set &c, int f) {
             fx::set_day(c.med_call, f + 3, c.ann->id);
             assign_change_count++;
         }},
        {"the cursor day", [](fx::call_set &, int) { cursor_col = 5; }},
        {"a colour", [](fx::call_set &, int) { color_table[color_remap[12]] ^= 0x000080; }},
    };
    // Each pass starts with the bar kept by the pass before and so gets one put-back. After the
    // change the bar is drawn anew, and once more with the copies cleared, which must give the
    // same pixels and leaves a copy for the next pass.
    for (auto &k : changes) {
        int before = busy_bar_puts;
        std::vector<colorref> old = bar_pixels(c.ann, control, 0xFFFFFF);
        k.change(c, f);
        std::vector<colorref> now = bar_pixels(c.ann, control, 0xFFFFFF);
        EXPECT_EQ(busy_bar_puts, before + 1) << k.what << ": only the unchanged bar was put back";
        EXPECT_NE(now, old) << k.what;
        clear_busy_bar_copies();
        EXPECT_EQ(bar_pixels(c.ann, control, 0xFFFFFF), now) << k.what << ": drawn as afresh";
    }

    dc_rec *dc = begin_record_target(400, 40);
    rect_rec r{0, 0, 300, 30};
    // The second pass is the one where a kept copy could have been used; the pen calls show that
    // it was not.
    for (int i = 0; i < 2; i++) {
        dc_record_clear(dc);
        draw_busy_bar(c.ann, &r, control, 0, 20);
        EXPECT_GT(record_count(dc, "select_pen"), 0) << "drawn, not copied, pass " << i;
    }
    end_record_target(dc);
    destroy_window(control);
    clear_busy_bar_copies();
    // The same exclusive or a second time restores the colour, which is shared with other tests.
    color_table[color_remap[12]] ^= 0x000080;
}

} // namespace
