// A one-cell repaint takes the layout the last full pass kept; after each
// change of the page's layout (another page, a row added, the cells made
// larger, another font, a scroll) it must lay the page out again, and in
// every case the cell it paints has the pixels a full redraw gives it.
// Painted on an image of the drawing layer, compared pixel by pixel inside
// the cell's clip.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/dc.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/kept_layout.h"
#include "views/page_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/view_layout.h"

namespace {

enum { W = 640, H = 480, LINES = 40, DAYS = 31 };

struct KeptLayout : ::testing::Test {
    dc_rec *image = nullptr;
    service_rec *lines[LINES] = {};
    staff_rec *people[50] = {};
    page_rec *first = nullptr, *second = nullptr;

    // A call page of 40 lines over a month, a different person on every
    // line every day, so that every cell shows its own name; a second
    // page a month later.
    void SetUp() override {
        settings = settings_defaults;
        fx::call_schedule(2025);
        service_rec *svc[4];
        for (int s = 0; s < 4; s++) {
            char n[20];
            snprintf(n, sizeof n, "Service %d", s + 1);
            svc[s] = fx::service(n);
            svc[s]->call_type = 1;
        }
        for (int p = 0; p < 50; p++) {
            char n[20];
            snprintf(n, sizeof n, "P%02d", p);
            people[p] = fx::person(n);
        }
        for (int l = 0; l < LINES; l++) {
            char n[20];
            snprintf(n, sizeof n, "Line %02d", l);
            lines[l] = fx::line(n, svc[l % 4]);
            for (int d = 1; d <= 2 * DAYS + 1; d++) fx::set_day(lines[l], d, people[(3 * l + d) % 50]->id);
        }
        first = fx::page(PAGE_CALL, "Call");
        second = fx::page(PAGE_CALL, "Next");
        first->jd = sched_first_jd;
        second->jd = sched_first_jd + DAYS;
        for (page_rec *p : {first, second}) {
            p->ndays = DAYS;
            for (int k = 0; k < VIEW_SLOTS; k++) p->col_width[k] = 38;
        }
        fx::show(first);
        image = dc_create_image(W, H);
        ASSERT_NE(image, nullptr);
        client_rect = {0, 0, W, H};
        view_rect = client_rect;
        draw_begin(image);
        set_font_metrics(20);
        full_redraw();
    }
    void TearDown() override {
        draw_end();
        dc_delete(image);
        invalidate_page_layout();
        clear_schedule();
    }

    std::vector<colorref> pixels() {
        std::vector<colorref> all((size_t)W * H);
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) all[(size_t)y * W + x] = dc_get_pixel(image, x, y);
        return all;
    }
    // The clip a one-cell repaint of page cell (c, r) takes.
    rect_rec cell_clip(int c, int r) {
        rect_rec rc;
        rel_coords++;
        cell_rect(c, r, &rc);
        rel_coords--;
        rect_inflate(&rc, -1);
        return rc;
    }
    // The line on page row r.
    static service_rec *line_at(int r) {
        obj_rec *saved = cur_row;
        select_row(r);
        service_rec *l = (service_rec *)cur_row;
        cur_row = saved;
        return l;
    }
    // Pixels of the two images inside r that differ.
    static int differing(const std::vector<colorref> &a, const std::vector<colorref> &b, rect_rec r) {
        int n = 0;
        for (int y = r.top < 0 ? 0 : r.top; y <= r.bottom && y < H; y++)
            for (int x = r.left < 0 ? 0 : r.left; x <= r.right && x < W; x++)
                n += a[(size_t)y * W + x] != b[(size_t)y * W + x];
        return n;
    }
};

TEST_F(KeptLayout, ACellRepaintAfterEachChangePaintsWhatAFullRedrawPaints) {
    service_rec *row2 = nullptr, *row5 = nullptr;
    struct {
        const char *what;
        std::function<void()> change;
        int layout_kept; // the change leaves the kept layout standing
        int c, r;        // the page cell repainted
    } cases[] = {
        {"the row's line renamed", [&] { snprintf(row5->name, sizeof row5->name, "%s", "Renamed"); }, 1, 0,
         5},
        {"the cell's person changed",
         [&] { fx::set_day(row5, 6, row5->days->v[6] == people[0]->id ? people[1]->id : people[0]->id); }, 1,
         6, 5},
        {"another page, with wider columns",
         [&] {
             for (int k = 0; k < VIEW_SLOTS; k++) second->col_width[k] = 46;
             fx::show(second);
         },
         0, 6, 5},
        {"a row added above the cell", [&] { ASSERT_EQ(dup_line(row2, 1, 0), 1); }, 0, 6, 5},
        {"larger cells",
         [&] {
             for (int k = 0; k < VIEW_SLOTS; k++) cpg->col_width[k] = 52, cpg->row_height[k] += 6;
         },
         0, 6, 5},
        {"a larger font", [&] { set_font_metrics(26); }, 0, 6, 5},
        {"scrolled down and right",
         [&] {
             cpg->scrly = 4;
             cpg->scrlx = 3;
         },
         0, 7, 8},
    };
    for (auto &t : cases) {
        SCOPED_TRACE(t.what);
        TearDown();
        SetUp();
        // Selecting a row may retype its line, which a kept layout notices:
        // the rows are found before the full redraw.
        row2 = line_at(2);
        row5 = line_at(5);
        full_redraw();
        ASSERT_NE(page_layout_holds(), 0) << "a full redraw keeps its layout";
        std::vector<colorref> before = pixels();
        t.change();
        EXPECT_EQ(page_layout_holds() != 0, t.layout_kept);
        // The clip is placed before the repaint lays anything out.
        rect_rec clip = cell_clip(t.c, t.r);
        EXPECT_NE(redraw_cell(t.c, t.r), 0);
        std::vector<colorref> after_cell = pixels();
        full_redraw();
        std::vector<colorref> after_full = pixels();
        ASSERT_LT(clip.left, clip.right);
        ASSERT_LT(clip.top, clip.bottom);
        EXPECT_EQ(differing(after_cell, after_full, clip), 0)
            << "cell " << t.c << "," << t.r << " at " << clip.left << "," << clip.top;
        EXPECT_GT(differing(before, after_full, clip), 0) << "the change shows in the cell";
    }
}

// A pass whose layout reads the cursor's staffing counts, or one that a
// layout-only pass ran for, keeps nothing to be reused; nor does a pass on
// paper or the export.
TEST_F(KeptLayout, OnlyAPaintedScreenPassOfAPlainTableKeepsItsLayout) {
    ASSERT_NE(page_layout_holds(), 0);
    uint8_t saved = repaint_on;
    repaint_on = 245;
    redraw_client();
    repaint_on = saved;
    EXPECT_EQ(page_layout_holds(), 0) << "a layout-only pass";
    redraw_client();
    EXPECT_NE(page_layout_holds(), 0);
    cpg->view_mode = VIEW_CALENDAR;
    set_cur_page(nullptr);
    full_redraw();
    EXPECT_EQ(page_layout_holds(), 0) << "the calendar format";
    cpg->view_mode = VIEW_TABLE;
    set_cur_page(nullptr);
    full_redraw();
    EXPECT_NE(page_layout_holds(), 0);
    invalidate_page_layout();
    EXPECT_EQ(page_layout_holds(), 0);
}

} // namespace
