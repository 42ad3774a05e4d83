// The margins the scroll bars leave uncovered: when the bars come, go or
// move, the square between them and the strip under the row headings beside
// the horizontal bar are asked for repaint; a layout that changes nothing
// asks for nothing. A calendar's horizontal bar measures its weekday columns.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/window.h"
#include "shell/mainwin.h"
#include "model/pages.h"
#include "shell/settings.h"
#include "views/cell_marks.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/view_layout.h"

namespace {

enum { WIDTH = 120, HEIGHT = 90 };

// A block page on a main window too small for it, so that both bars show.
struct ScrollCorner : ::testing::Test {
    win_rec *w = nullptr, *keep_main = nullptr, *keep_h = nullptr, *keep_v = nullptr;
    void SetUp() override {
        settings = settings_defaults;
        register_class("ScrollCornerMain", default_window_proc, 0, nullptr);
        keep_main = main_hwnd;
        keep_h = hscroll_bar;
        keep_v = vscroll_bar;
        hscroll_bar = vscroll_bar = nullptr;
        make_main(WIDTH, HEIGHT);
        ASSERT_NE(w, nullptr);
        fx::block_set b = fx::small_block(2025);
        fx::show(b.page1);
        count_page_rows();
        set_font_metrics(20);
        // The columns as a repaint leaves them.
        page_col_count = table_col_count = b.page1->cols;
    }
    // A main window of that client size with its two bars, in place of the
    // one before.
    void make_main(int width, int height) {
        drop_main();
        w = create_window(0, "ScrollCornerMain", "main", STYLE_POPUP, 0, 0, width, height, nullptr, 0,
                          nullptr);
        main_hwnd = w;
        hscroll_on = vscroll_on = 0;
        create_scrollbars();
    }
    void drop_main() {
        hscroll_on = vscroll_on = 0;
        if (hscroll_bar) destroy_window(hscroll_bar);
        if (vscroll_bar) destroy_window(vscroll_bar);
        hscroll_bar = vscroll_bar = nullptr;
        if (w) destroy_window(w);
        w = nullptr;
    }
    void TearDown() override {
        clear_schedule();
        drop_main();
        hscroll_bar = keep_h;
        vscroll_bar = keep_v;
        main_hwnd = keep_main;
        unregister_class("ScrollCornerMain");
    }
    rect_rec client() {
        rect_rec c;
        get_client_rect(w, &c);
        return c;
    }
};

TEST_F(ScrollCorner, BarsThatAppearAskForTheCornerAndTheGapOnly) {
    validate_rect(w, nullptr);
    view_layout(0);
    ASSERT_TRUE(hscroll_on && vscroll_on) << "the page should not fit " << WIDTH << " x " << HEIGHT << ": "
                                          << (int)hscroll_on << (int)vscroll_on;
    rect_rec c = client(), u;
    ASSERT_EQ(get_update_rect(w, &u), 1);
    // The corner square grown by 1 (cut at the client's edge) and the strip
    // from x 0: together the last 17 rows, nothing above them.
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.top, c.bottom - 17);
    EXPECT_EQ(u.right, c.right);
    EXPECT_EQ(u.bottom, c.bottom);

    // The same layout again moves nothing and asks for nothing.
    validate_rect(w, nullptr);
    view_layout(0);
    EXPECT_EQ(get_update_rect(w, &u), 0);
}

TEST_F(ScrollCorner, TheCornerWantsBothBarsUnlessForced) {
    rect_rec r = {0, 0, 100, 80}, u;
    // The column edges the strip is measured from, as a layout leaves them.
    view_layout(0);
    validate_rect(w, nullptr);
    hscroll_on = 1;
    vscroll_on = 0;
    EXPECT_EQ(invalidate_corner(&r, 0), 0);
    EXPECT_EQ(get_update_rect(w, &u), 0);
    EXPECT_EQ(invalidate_corner(&r, 1), 1);
    ASSERT_EQ(get_update_rect(w, &u), 1);
    EXPECT_EQ(u.left, 100 - 17);
    EXPECT_EQ(u.top, 80 - 17);
    EXPECT_EQ(u.right, 101);
    EXPECT_EQ(u.bottom, 81);

    // The strip under the row headings only while the horizontal bar shows.
    validate_rect(w, nullptr);
    hscroll_on = 0;
    invalidate_hbar_gap();
    EXPECT_EQ(get_update_rect(w, &u), 0);
    hscroll_on = 1;
    invalidate_hbar_gap();
    ASSERT_EQ(get_update_rect(w, &u), 1);
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.right, col_x_tab[1]);
    EXPECT_EQ(u.bottom, client().bottom);
    EXPECT_EQ(u.top, client().bottom - 16);
}

// The clinic column right of the block table counts for the page's width:
// the horizontal bar scrolls one column further with it than without, as
// far as the column.
TEST_F(ScrollCorner, TheClinicColumnIsPartOfThePagesWidth) {
    int lo = 0, without = 0, with = 0;
    settings.clinic_days_right = 0;
    view_layout(0);
    ASSERT_TRUE(hscroll_on && hscroll_bar);
    get_scroll_range(hscroll_bar, BAR_CTL, &lo, &without);
    settings.clinic_days_right = 1;
    ASSERT_TRUE(clinic_display_mode());
    view_layout(0);
    get_scroll_range(hscroll_bar, BAR_CTL, &lo, &with);
    EXPECT_EQ(with, without + 1) << "the bar does not reach the clinic column";
    settings.clinic_days_right = 0;
}

// A calendar is seven day boxes wide however many columns the page has in
// table format: a window wide enough for the boxes and the row headings
// beside them wants no horizontal bar, and the bar's range counts the
// weekday columns that do not fit, nothing more.
TEST_F(ScrollCorner, ACalendarMeasuresItsWeekdayColumns) {
    cpg->cols = page_col_count = table_col_count = 40;
    set_view_mode(1);
    ASSERT_TRUE(calendar_view);
    int x0 = 0, cols = 0;
    int bw = cal_columns_layout(&x0, &cols);
    ASSERT_EQ(cols, 7);
    // Room to spare beside the boxes for a vertical bar.
    int wide = x0 + 7 * bw + 40;
    ASSERT_LT(wide, column_x(page_col_count + 1))
        << "the page's columns should not fit where the calendar does";
    struct {
        const char *what;
        int width, hbar, range;
    } cases[] = {
        {"room for the seven boxes", wide, 0, 0},
        {"two boxes short", x0 + 5 * bw + 20, 1, 2},
    };
    for (const auto &c : cases) {
        make_main(c.width, 400);
        view_layout(0);
        EXPECT_EQ(hscroll_on, c.hbar) << c.what;
        if (c.hbar) {
            int lo = -1, hi = -1;
            get_scroll_range(hscroll_bar, BAR_CTL, &lo, &hi);
            EXPECT_EQ(hi, c.range) << c.what;
        }
    }
}

} // namespace
