// The page repaint and its layout, headless: the layout's numbers, the
// repaint protocol (repaint_on 0 and 245, one-cell redraws, the full
// redraw), the boundary labels and handles on a recording target, the
// toolbar strip's regions, the academic-year window, the hover regions and
// the cursor-match highlight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/block_window.h"
#include "model/cells.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/coverage.h"
#include "record_target.h"
#include "shell/settings.h"
#include "views/geometry.h"
#include "views/grid_lines.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/kept_layout.h"
#include "views/page_layout.h"
#include "views/person_view.h"
#include "views/print_layout.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/table_frame.h"
#include "views/toolbar.h"
#include "views/view_layout.h"

namespace {

// A block schedule's PGY1 page shown on a 1000 x 700 recording target.
struct Repaint : ::testing::Test {
    fx::block_set b{};
    dc_rec *dc = nullptr;
    uint8_t toolbar = 0, title = 0, hl = 0;
    void SetUp() override {
        settings = settings_defaults;
        toolbar = settings.show_toolbar;
        title = settings.show_page_title;
        hl = settings.hl_match;
        b = fx::small_block(2025);
        fx::show(b.page1);
        count_page_rows();
        dc = begin_record_target(1000, 700);
        page_area = client_rect;
        set_font_metrics(20);
    }
    void TearDown() override {
        end_record_target(dc);
        settings.show_toolbar = toolbar;
        settings.show_page_title = title;
        settings.hl_match = hl;
        repaint_on = 1;
        printing = 0;
        print_job = {};
        clear_schedule();
    }
    // Repaints the whole target.
    void paint_all() {
        set_clip_r(&client_rect);
        repaint_page();
    }
    std::vector<std::string> texts() { return record_lines(dc, "text_out"); }
    int has_text(const char *t) {
        for (const std::string &l : texts())
            if (l.find(std::string("\"") + t + "\"") != std::string::npos) return 1;
        return 0;
    }
};

TEST_F(Repaint, HeadingHeightAndMarkerSizes) {
    settings.show_toolbar = settings.show_page_title = 1;
    line_px = 16;
    compute_grid_margins();
    EXPECT_EQ(hdr_lines, 2);
    EXPECT_EQ(hdr_h, 99); // 16 x 2, (17 x 1.5 + 10) truncated, 2 x 16
    settings.show_toolbar = settings.show_page_title = 0;
    compute_grid_margins();
    EXPECT_EQ(hdr_h, 32);
    EXPECT_EQ(row_y_tab[0], 32);
    EXPECT_EQ(col_x_tab[1], grid_x0 + kind_name_width());
    EXPECT_EQ(column_x(3), col_x_tab[1] + 2 * kind_col_width());
    EXPECT_EQ(row_y(3), row_y_tab[1] + 2 * kind_row_height());
    struct {
        int font, mark, mark1;
    } cases[] = {{17, 3, 2}, {16, 2, 2}};
    for (auto &c : cases) {
        font_px = c.font;
        compute_scaled_sizes();
        EXPECT_EQ(mark_px, c.mark) << c.font;
        EXPECT_EQ(mark_px1, c.mark1) << c.font;
    }
}

// The paper branch: rows that do not fit the sheet are cut, a short
// overflow keeps every row, a short last sheet takes one more row, and a
// grid smaller than the sheet is centred.
TEST_F(Repaint, PaperLayoutFitsTheRowsOfASheet) {
    for (int i = 0; i < 28; i++) {
        char name[20];
        snprintf(name, sizeof name, "P%02d", i);
        fx::person(name, b.pgy1->id);
    }
    count_page_rows();
    ASSERT_EQ(page_row_count, 30);
    printing = 1;
    line_px = 10;
    compute_grid_margins();
    int row0 = row_y_tab[0], per = kind_row_height();
    // row r >= 2 starts at r x 24 + row_y_tab[2]; the bottom row is 31.
    int m = row_y(page_row_count + 1) - row0;
    struct {
        const char *what;
        int printable, margin, rows;
    } cases[] = {
        {"whole, the overflow is under a tenth of the margin", m - 5, 100, 30},
        {"cut: the rows that fit, one fewer for a short last sheet", row_y(20) - row0, 10, 18},
    };
    for (auto &c : cases) {
        print_job = {};
        print_job.margin = c.margin;
        print_job.page_bottom = c.printable + c.margin;
        print_job.page_h = 5000;
        print_job.page_w = 5000;
        compute_grid_margins();
        EXPECT_EQ(print_job.rows_per_sheet, c.rows) << c.what << " m " << m << " printable " << c.printable;
    }
    (void)per;
    // Centred on a large sheet: the fixed values are used once, then cleared.
    EXPECT_EQ(hdr_h_fixed, 0);
    EXPECT_EQ(x0_fixed, 0);
}

TEST_F(Repaint, HandleTexts) {
    char buf[80];
    struct {
        int which, count;
        const char *text;
    } cases[] = {
        {1, 14, "Set width of column 1"},
        {2, 14, "Set width of columns 2...14"},
        {3, 14, "Set height of row 1"},
        {4, 14, "Set height of rows 2...14"},
    };
    for (auto &c : cases) {
        grid_handle_text(buf, sizeof buf, c.which, c.count);
        EXPECT_STREQ(buf, c.text);
    }
}

TEST_F(Repaint, RepaintOnZeroChangesNothingAndALayoutPassPaintsNothing) {
    paint_all();
    int cols = page_col_count;
    b.page1->block_count = cols + 3;
    dc_record_clear(dc);
    repaint_on = 0;
    paint_all();
    EXPECT_EQ(page_col_count, cols) << "a measuring pass laid the page out";
    EXPECT_EQ(record_count(dc, "text_out") + record_count(dc, "fill_rect") + record_count(dc, "line_to"), 0);
    repaint_on = 245;
    paint_all();
    EXPECT_EQ(repaint_on, 0) << "the layout-only pass leaves drawing off for its caller to restore";
    EXPECT_EQ(record_count(dc, "text_out"), 0);
    repaint_on = 1;
}

TEST_F(Repaint, FullRedrawIsOneLayoutPassThenOnePaintedPass) {
    int repaints = page_repaints;
    dc_record_clear(dc);
    full_redraw();
    EXPECT_EQ(page_repaints, repaints + 2);
    EXPECT_GT(record_count(dc, "text_out"), 0) << "the painted pass drew the headings";
}

// Undoing a rename shows the old name again: on the row heading its row is
// painted anew, in the grid the cells, which may show the record anywhere.
TEST_F(Repaint, UndoingARenameShowsTheOldNameAgain) {
    paint_all();
    int row = row_of_obj(b.ann->id);
    ASSERT_GE(row, 1);
    for (int col : {0, 1}) {
        undo_clear();
        cursor_col = col;
        cursor_row = row;
        ASSERT_EQ(undo_push(6, b.ann, 0, 0), 1);
        snprintf(b.ann->name, sizeof b.ann->name, "Ann Smith");
        paint_all();
        ASSERT_TRUE(has_text("Ann Smith"));
        dc_record_clear(dc);
        undo_apply();
        ASSERT_STREQ(b.ann->name, "Ann Lee");
        EXPECT_TRUE(has_text("Ann Lee")) << "the old name is not painted again, cursor in column " << col;
    }
    undo_clear();
    redo_clear();
}

TEST_F(Repaint, ACellRedrawDrawsInsideItsCellAndReplacesOnlyItsRegions) {
    paint_all();
    rect_rec far = {900, 600, 950, 650};
    add_hotspot_rect(nullptr, "far away", 5, 0, &far);
    rect_rec cell;
    rel_coords++;
    cell_rect(2, 1, &cell);
    rel_coords--;
    rect_rec in = {cell.left + 3, cell.top + 3, cell.left + 6, cell.top + 6};
    add_hotspot_rect(nullptr, "in the cell", 6, 0, &in);
    dc_record_clear(dc);
    int reps = page_repaints;
    EXPECT_EQ(redraw_cell(2, 1), CK_SERVICE);
    EXPECT_EQ(page_repaints, reps + 1);
    rect_rec clip;
    get_clip_rect(&clip);
    for (const std::string &l : record_lines(dc, "clip ")) {
        int l1, t1, r1, b1;
        ASSERT_EQ(sscanf(l.c_str(), "clip %d %d %d %d", &l1, &t1, &r1, &b1), 4);
        EXPECT_GE(l1, cell.left);
        EXPECT_GE(t1, cell.top);
        EXPECT_LE(r1, cell.right + 1);
        EXPECT_LE(b1, cell.bottom + 1);
        break; // the first clip is the cell's
    }
    std::vector<std::string> tips = hotspot_texts();
    EXPECT_NE(std::find(tips.begin(), tips.end(), "far away"), tips.end());
    EXPECT_EQ(std::find(tips.begin(), tips.end(), "in the cell"), tips.end());
}

// A point finds its cell; with the move flag the cursor goes there, and the
// answer tells whether the cell was another than the cursor's.
TEST_F(Repaint, HitTestFindsTheCellAndMovesTheCursorWhenAsked) {
    paint_all();
    cursor_col = cursor_row = 1;
    rect_rec cell;
    rel_coords++;
    cell_rect(2, 1, &cell);
    rel_coords--;
    int x = (cell.left + cell.right) / 2, y = (cell.top + cell.bottom) / 2;
    EXPECT_EQ(hit_test_cell(x, y, 0), 1);
    EXPECT_EQ(hit_col, 2);
    EXPECT_EQ(hit_row, 1);
    EXPECT_EQ(cursor_col, 1) << "without the flag the cursor stays";
    EXPECT_EQ(hit_test_cell(x, y, 1), 1) << "another cell than the cursor's";
    EXPECT_EQ(cursor_col, 2);
    EXPECT_EQ(cursor_row, 1);
    EXPECT_EQ(hit_test_cell(x, y, 1), 0) << "now the cursor's own cell";
    EXPECT_EQ(hit_test_cell(-5, -5, 0), 1);
    EXPECT_EQ(hit_col, -1);
    EXPECT_EQ(hit_row, -1);
}

TEST_F(Repaint, AShrinkingColumnCountPullsTheScrollBack) {
    b.page1->block_count = 40;
    b.page1->col_unit = 4;
    for (int k = 1; k <= 41 && k < MAX_BLOCKS; k++)
        b.page1->block_starts[k] = (int16_t)(b.page1->jd + 7 * (k - 1));
    fx::show(b.page1);
    paint_all();
    ASSERT_EQ(page_col_count, 40);
    b.page1->scrlx = 30;
    b.page1->block_count = 20;
    paint_all();
    EXPECT_EQ(page_col_count, 20);
    EXPECT_EQ(b.page1->scrlx, 20 - vis_cols > 0 ? 20 - vis_cols : 0);
    b.page1->scrlx = 5;
    b.page1->block_count = 3; // fewer columns than fit: back to 0
    paint_all();
    EXPECT_EQ(page_col_count, 3);
    EXPECT_EQ(vis_cols, 3);
    EXPECT_EQ(b.page1->scrlx, 0);
}

// The boundary labels above the heading band, with their hover texts.
TEST_F(Repaint, BoundaryLabelsAndTheirHoverTexts) {
    paint_all();
    struct {
        int kind;
        const char *label, *tip;
    } cases[] = {
        {-11, "||", "Tally boundary"},
        {-(int)b.pgy2->id, "v", "PGY2 split-block switch"},
        {(int)b.pgy2->id, "PGY2", "PGY2 switch day"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.label);
        period_bound_count = 1;
        period_bounds[0] = {c2jd(3), c.kind};
        dc_record_clear(dc);
        remove_hotspots(nullptr, nullptr);
        set_clip_r(&client_rect);
        rel_coords = 1;
        draw_grid_lines();
        rel_coords = 0;
        EXPECT_TRUE(has_text(c.label));
        std::vector<std::string> tips = hotspot_texts();
        EXPECT_NE(std::find(tips.begin(), tips.end(), c.tip), tips.end());
    }
    period_bound_count = 0;
}

// One-cell redraws register the boundary labels only where they repaint:
// the list of regions stays as the full pass left it, and hovering a label
// still finds its text.
TEST_F(Repaint, CellRedrawsLeaveTheBoundaryLabelRegionsAsTheyWere) {
    // Weekly blocks on the PGY1 page are the boundaries of a call page.
    b.page1->block_count = 5;
    b.page1->col_unit = 4; // one block a column
    for (int k = 1; k <= 6; k++) b.page1->block_starts[k] = (int16_t)(b.page1->jd + 7 * (k - 1));
    b.icu->call_type = 1;
    service_rec *line = fx::line("ICU 1", b.icu);
    fx::set_day(line, 3, b.ann->id);
    page_rec *call = fx::page(PAGE_CALL, "Call");
    call->jd = b.page1->jd;
    call->ndays = 28;
    fx::show(call);
    paint_all();
    ASSERT_GT(period_bound_count, 1) << "the block starts are boundaries";
    const hotspot_rec *label = nullptr;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o && !label; o = o->next) {
        const hotspot_rec *h = (const hotspot_rec *)o;
        if (h->command == 0 && h->bottom <= hdr_h && h->key == period_bounds[1].kind) label = h;
    }
    ASSERT_NE(label, nullptr);
    std::string tip = label->text;
    point_rec at = {(label->left + label->right) / 2, (label->top + label->bottom) / 2};
    size_t regions = hotspot_texts().size();
    for (int i = 0; i < 40; i++) {
        EXPECT_NE(redraw_cell(1 + i % 3, 1), 0);
        ASSERT_EQ(hotspot_texts().size(), regions) << "after redraw " << i + 1;
    }
    mouse_pos = at;
    int id = hotspot_at(main_hwnd);
    ASSERT_NE(id, 0);
    const hotspot_rec *found = (const hotspot_rec *)find_obj(OBJ_HOTSPOT, id);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found->text), tip);
}

// With clinic days shown, a block page's pass lists the call rows and, with
// shift rows shown, the shift rows right after them, even when the list
// kept from before is stale; a one-cell repaint on the kept layout leaves
// the list as that pass built it.
TEST_F(Repaint, ABlockPageWithClinicDaysListsTheCallThenTheShiftRows) {
    uint8_t clinic_days = settings.show_clinic_days, shift_rows = settings.block_shift_rows;
    settings.show_clinic_days = 1;
    b.icu->call_type = 1;
    b.wards->call_type = -1;
    service_rec *call1 = fx::line("ICU 1", b.icu), *call2 = fx::line("ICU 2", b.icu);
    service_rec *shift1 = fx::line("Wards AM", b.wards);
    page_rec *call = fx::page(PAGE_CALL, "Call");
    call->jd = b.page1->jd;
    call->ndays = 14;
    fx::show(call);
    paint_all();
    fx::show(b.page1);
    struct {
        uint8_t shift_rows;
        std::vector<obj_rec *> rows;
    } cases[] = {
        {0, {call1, call2}},
        {1, {call1, call2, shift1}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE((int)c.shift_rows);
        settings.block_shift_rows = c.shift_rows;
        page_rows[0] = nullptr;
        row_list_cache = page_rows; // stale: the pass lists the rows again
        paint_all();
        std::vector<obj_rec *> listed;
        for (int i = 0; i < ROW_LIST_MAX && page_rows[i]; i++) listed.push_back(page_rows[i]);
        EXPECT_EQ(listed, c.rows);
        EXPECT_NE(page_layout_holds(), 0) << "the kept layout holds the list its pass built";
        for (int i = 0; i < 5; i++) EXPECT_NE(redraw_cell(1, 1), 0);
        listed.clear();
        for (int i = 0; i < ROW_LIST_MAX && page_rows[i]; i++) listed.push_back(page_rows[i]);
        EXPECT_EQ(listed, c.rows);
    }
    // Back on the call page its layout lists the call lines alone again.
    fx::show(call);
    paint_all();
    std::vector<obj_rec *> listed;
    for (int i = 0; i < ROW_LIST_MAX && page_rows[i]; i++) listed.push_back(page_rows[i]);
    EXPECT_EQ(listed, (std::vector<obj_rec *>{call1, call2}));
    settings.show_clinic_days = clinic_days;
    settings.block_shift_rows = shift_rows;
    row_list_cache = nullptr;
}

// ---------------------------------------------------------------------------
// The toolbar strip

std::vector<std::pair<int, std::string>> strip_regions() {
    std::vector<std::pair<int, std::string>> out;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
        const hotspot_rec *h = (const hotspot_rec *)o;
        if (h->bottom <= toolbar_h + 4 && h->top >= 0 && (h->command & 0xffff) >= 8 &&
            (h->command & 0xffff) < 200)
            out.push_back({h->command, h->text});
    }
    return out;
}

TEST_F(Repaint, StripRegionsInOrderOnABlockPage) {
    settings.show_toolbar = 1;
    remove_hotspots(nullptr, nullptr);
    draw_toolbar();
    auto regions = strip_regions();
    std::vector<std::pair<int, std::string>> want = {
        {0x70000 + 100, "PGY1  Alt+S+1"},
        {0x70000 + 101, "PGY2  Alt+S+2"},
        {0x2000e, "View all staff"},
        {0x2000a, "Next block page  ^B"},
        {0x20008, "Call schedule  ^A"},
        {0x20009, "Shift schedule  ^H"},
        {0x20018, "Clinic schedule  ^L"},
        {0x2000b, "Table format"},
        {0x2000c, "Calendar format"},
        {0x2000d, "Statistics  ^T"},
        {0x6000f, "Schedule content"},
        {0x20011, "Infobox"},
        {0x60013,
         "Highlight & tally cells that match the cursor cell.\rRight click for more highlighting options."},
        {0x20017, "Help"},
    };
    EXPECT_EQ(regions, want);
    EXPECT_GT(tb_right, 0);
    // The strip and its frame stay inside the heading band's room for it.
    EXPECT_LE(toolbar_h + 4, (int)((line_px + 1) * 1.5 + 10));
}

TEST_F(Repaint, WithTheToolbarOffOnlyItsHandleIsThere) {
    settings.show_toolbar = 0;
    remove_hotspots(nullptr, nullptr);
    draw_toolbar();
    std::vector<std::string> tips = hotspot_texts();
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "View toolbar");
    EXPECT_EQ(((hotspot_rec *)first_obj(OBJ_HOTSPOT))->command, 0x20010);
}

// The brush colours of the recorded rectangles that cover the middle of
// the toolbar button with the code.
std::vector<std::string> button_fills(dc_rec *dc, int code) {
    const hotspot_rec *b = nullptr;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o && !b; o = o->next)
        if (((hotspot_rec *)o)->command == code) b = (const hotspot_rec *)o;
    std::vector<std::string> out;
    if (!b) return out;
    int x = (b->left + b->right) / 2, y = (b->top + b->bottom) / 2;
    char brush[16] = "";
    for (const std::string &l : record_lines(dc, "")) {
        int left, top, right, bottom;
        if (sscanf(l.c_str(), "select_brush %15s", brush) == 1) continue;
        if (sscanf(l.c_str(), "rectangle %d %d %d %d", &left, &top, &right, &bottom) == 4 && left <= x &&
            x <= right && top <= y && y <= bottom)
            out.push_back(brush);
    }
    return out;
}

// A call schedule has no block pages to step through: its strip starts
// with the call schedule's button, behind a separator of its own.
TEST(RepaintStrip, ACallScheduleHasNoBlockPageButton) {
    settings = settings_defaults;
    settings.show_toolbar = 1;
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    set_font_metrics(20);
    dc_rec *dc = begin_record_target(1000, 700);
    remove_hotspots(nullptr, nullptr);
    draw_toolbar();
    auto regions = strip_regions();
    ASSERT_FALSE(regions.empty());
    for (auto &r : regions) EXPECT_NE(r.first, TB_NEXT_BLOCK_PAGE) << r.second;
    EXPECT_EQ(regions[0].first, TB_CALL) << regions[0].second;
    // The separator before it: a grey and a white line left of the button.
    const hotspot_rec *call = nullptr;
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o && !call; o = o->next)
        if (((hotspot_rec *)o)->command == TB_CALL) call = (const hotspot_rec *)o;
    ASSERT_TRUE(call);
    int lines_before = 0, x1 = -1, y1 = -1;
    for (const std::string &l : record_lines(dc, "")) {
        int x, y;
        if (sscanf(l.c_str(), "move_to %d %d", &x, &y) == 2) x1 = x, y1 = y;
        if (sscanf(l.c_str(), "line_to %d %d", &x, &y) == 2 && x == x1 && y1 == 1 && x < call->left &&
            x > call->left - 14)
            lines_before++;
    }
    EXPECT_EQ(lines_before, 2);
    end_record_target(dc);
    remove_hotspots(nullptr, nullptr);
    clear_schedule();
}

// In the person view of a call schedule the new-requests button follows
// the strip's frame, tells how many people's requests wait, and the strip
// ends after it; outside the person view there is none.
TEST(RepaintStrip, ThePersonViewHasTheNewRequestsButtonAfterTheFrame) {
    settings = settings_defaults;
    settings.show_toolbar = 1;
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    set_font_metrics(20);
    static int waiting;
    int (*was)() = requests_waiting_hook;
    requests_waiting_hook = [] { return waiting; };
    auto button = []() -> const hotspot_rec * {
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
            if (((hotspot_rec *)o)->command == TB_REQUESTS) return (const hotspot_rec *)o;
        return nullptr;
    };
    dc_rec *dc = begin_record_target(1000, 700);
    remove_hotspots(nullptr, nullptr);
    draw_toolbar();
    EXPECT_EQ(button(), nullptr) << "a new-requests button outside the person view";
    ASSERT_EQ(enter_person_view(1), 1);
    const struct {
        int waiting;
        const char *tip;
    } cases[] = {
        {0, "No new requests\r\rRight click for auto-fetch & other options."},
        {1, "Click to get new requests for 1 person.\r\rRight click for auto-fetch & other options."},
        {3, "Click to get new requests for 3 people.\r\rRight click for auto-fetch & other options."},
    };
    for (const auto &k : cases) {
        waiting = k.waiting;
        remove_hotspots(nullptr, nullptr);
        draw_toolbar();
        const hotspot_rec *b = button();
        ASSERT_NE(b, nullptr) << "no new-requests button in the person view";
        EXPECT_STREQ(b->text, k.tip);
        const hotspot_rec *face = nullptr;
        for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next)
            if (((hotspot_rec *)o)->command == TB_PREFERENCES) face = (const hotspot_rec *)o;
        ASSERT_NE(face, nullptr);
        EXPECT_GT(b->left, face->right + 8) << "the button stands inside the frame";
        EXPECT_GE(tb_right, b->right) << "what follows the strip would cover the button";
    }
    enter_person_view(0);
    end_record_target(dc);
    requests_waiting_hook = was;
    remove_hotspots(nullptr, nullptr);
    clear_schedule();
}

TEST(RepaintStrip, TheSiteCoverageButtonIsPressedWhileItsViewShows) {
    settings = settings_defaults;
    settings.show_toolbar = 1;
    fx::call_set c = fx::small_call();
    ASSERT_TRUE(new_obj(OBJ_SITE, "Annex"));
    const site_rec *annex = (const site_rec *)found_obj;
    service_rec *row = fx::line("Annex cover", c.surg);
    row->call_type = COVERAGE_ROW;
    row->parent = (int16_t)annex->id;
    ASSERT_EQ(link_coverage_sites(), 1);
    fx::show(c.calls);
    set_font_metrics(20);
    for (int on : {0, 1}) {
        site_coverage_view = (unsigned char)on;
        dc_rec *dc = begin_record_target(1000, 700);
        remove_hotspots(nullptr, nullptr);
        draw_toolbar();
        // The table-format button shows the pressed face of the view shown.
        std::vector<std::string> table = button_fills(dc, TB_TABLE);
        ASSERT_FALSE(table.empty());
        std::vector<std::string> site = button_fills(dc, TB_SITES);
        EXPECT_EQ(std::count(site.begin(), site.end(), table.back()), on) << "site view " << on;
        end_record_target(dc);
    }
    site_coverage_view = 0;
    remove_hotspots(nullptr, nullptr);
    clear_schedule();
}

TEST_F(Repaint, HotCharactersOfTwoTypesWithOnlyTheDigitTwo) {
    snprintf(b.pgy1->name, sizeof b.pgy1->name, "Res2");
    snprintf(b.pgy2->name, sizeof b.pgy2->name, "Fel2");
    assign_page_hotkeys(nullptr);
    EXPECT_EQ(page_hot_char(b.page1), '2');
    EXPECT_EQ(page_hot_char(b.page2), 'F');
}

TEST_F(Repaint, AYearWindowShowsItsBlocksAndGivesAllBack) {
    page_rec *p = b.page1;
    p->col_unit = 4;
    p->block_count = 30;
    for (int k = 1; k <= 31; k++) {
        p->block_starts[k] = (int16_t)(p->jd - 200 + 14 * (k - 1));
        p->split_days[k] = (int16_t)(k % 5);
    }
    int16_t starts[MAX_BLOCKS], splits[MAX_BLOCKS];
    memcpy(starts, p->block_starts, sizeof starts);
    memcpy(splits, p->split_days, sizeof splits);
    int first = 10; // blocks 10 to 22 lie inside the window
    p->bldz[0] = p->block_starts[first];
    p->bldz[1] = 13 * 14;
    p->bldz[2] = 1;
    fx::show(p);
    ASSERT_EQ(set_block_year_window(1), 1);
    EXPECT_EQ(p->block_count, 13);
    EXPECT_EQ(p->block_starts[1], starts[first]);
    EXPECT_EQ(p->split_days[1], splits[first]);
    EXPECT_EQ(set_block_year_window(1), 0) << "applied once only";
    set_block_year_window(0);
    EXPECT_EQ(p->block_count, 30);
    EXPECT_EQ(memcmp(p->block_starts, starts, sizeof starts), 0);
    EXPECT_EQ(memcmp(p->split_days, splits, sizeof splits), 0);
}

// ---------------------------------------------------------------------------
// Hover regions and the highlight

TEST_F(Repaint, RegionsOfKinds300To340StandSideBySide) {
    remove_hotspots(nullptr, nullptr);
    rect_rec r = {1, 1, 5, 5};
    add_hotspot_rect(nullptr, "first", 310, 0, &r);
    add_hotspot_rect(nullptr, "second", 310, 0, &r);
    add_hotspot_rect(nullptr, "a long first text that runs on", 5, 0, &r);
    add_hotspot_rect(nullptr, "short", 5, 0, &r);
    std::vector<std::string> tips = hotspot_texts();
    EXPECT_EQ(tips, (std::vector<std::string>{"first", "second", "short"}));
    rect_rec outside = {500, 500, 510, 510}, clip = {0, 0, 100, 100};
    EXPECT_EQ(add_hotspot_rect(nullptr, "clipped", 7, 0, &outside, &clip), 7);
    EXPECT_EQ(hotspot_texts().size(), 3u);
}

TEST_F(Repaint, ARegionDrawnAgainInItsPlaceIsReplacedWhenAsked) {
    remove_hotspots(nullptr, nullptr);
    rect_rec r = {1, 1, 5, 5}, other = {6, 1, 9, 5};
    int first = add_hotspot_rect(nullptr, "old", 0, 1047, &r, nullptr, HOTSPOT_REPLACE);
    EXPECT_EQ(add_hotspot_rect(nullptr, "new", 0, 1047, &r, nullptr, HOTSPOT_REPLACE), first);
    EXPECT_NE(add_hotspot_rect(nullptr, "beside", 0, 1047, &other, nullptr, HOTSPOT_REPLACE), first);
    EXPECT_NE(add_hotspot_rect(nullptr, "other item", 0, 1048, &r, nullptr, HOTSPOT_REPLACE), first);
    EXPECT_EQ(hotspot_texts(), (std::vector<std::string>{"new", "beside", "other item"}));
    add_hotspot_rect(nullptr, "twice", 0, 1047, &r);
    EXPECT_EQ(hotspot_texts().size(), 4u) << "without the flag a region stands twice";
}

TEST_F(Repaint, CellHighlightCases) {
    int16_t v[8] = {0, 5, 0, 7, 9, 0, 0, 0};
    int16_t second[8] = {0, 0, 3, 0, 0, 0, 0, 0};
    hl_codes[0] = hl_codes[1] = hl_codes[2] = hl_pins[0] = 0;
    EXPECT_EQ(cell_highlight(v, nullptr, nullptr, 1), 0) << "no code: nothing matches";
    hl_codes[0] = 5;
    hl_codes[1] = 7;
    EXPECT_EQ(cell_highlight(v, nullptr, nullptr, 1), 1);
    EXPECT_EQ(cell_highlight(v, nullptr, nullptr, 3), 2);
    EXPECT_EQ(cell_highlight(v, nullptr, nullptr, 4), 0);
    hl_pins[0] = 9;
    EXPECT_EQ(cell_highlight(v, nullptr, nullptr, 4), 3);
    // A cell whose value is 0 matches only through its second layer.
    hl_codes[0] = 0;
    hl_pins[0] = 3;
    EXPECT_EQ(cell_highlight(v, second, nullptr, 2), 1);
    EXPECT_EQ(cell_highlight(v, nullptr, nullptr, 2), 0);
    hl_pins[0] = 0;
    hl_codes[0] = 0;
    hl_codes[1] = 0;
}

TEST_F(Repaint, AHighlightChangeRepaintsOnlyTheCellsWhoseHighlightChanged) {
    settings.hl_match = 1;
    for (int d = 1; d <= 84; d++) fx::set_day(b.ann, d, b.icu->id); // Ann on ICU in blocks 1 to 3
    paint_all();
    cursor_col = 1;
    cursor_row = 1; // Ann on ICU in block 1
    refresh_highlight(1);
    EXPECT_EQ(cell_obj_id(1, 1), b.icu->id);
    int first = cells_repainted;
    EXPECT_GT(first, 0);
    // The same code again: nothing to repaint.
    EXPECT_EQ(refresh_highlight(1), 0);
    // Alt on the cursor cell pins its code; Alt again unpins it.
    hl_pin_request = 1;
    update_cursor_highlight();
    EXPECT_EQ(hl_pins[0], b.icu->id);
    EXPECT_EQ(hl_codes[0], 0);
    hl_pin_request = 1;
    update_cursor_highlight();
    EXPECT_EQ(hl_pins[0], 0);
    hl_codes[0] = hl_pins[0] = 0;
}

} // namespace
