// The page repaint: the one entry through which every redraw of the grid
// goes, on screen, paper, metafiles and the export.
//
// A caller sets the clip to what changed and calls repaint_page at once;
// the page is laid out again from scratch (column and row counts, scroll,
// the layout metrics of views/page_layout.h) and then painted inside the
// clip: the margins, the toolbar strip and the page body. A one-cell
// repaint (repaint_cell_page) skips the layout while the one the last full
// pass kept still holds: the geometry it clipped to is that layout's, and
// any change to what the layout read lays the page out again first.
// repaint_on 0 (measuring) or a raised quiet_load does nothing at all;
// repaint_on 245 asks for a layout-only pass, turned into 0 for that pass.
//
// Sections: the pass state; the column count; the margins; the pass.
#include "views/repaint.h"

#include <cstring>

#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/colors.h"
#include "model/objects.h"
#include "model/period_moves.h"
#include "model/periods.h"
#include "model/print_pass.h"
#include "model/range_sel.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/rule_types.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/coverage.h"
#include "rules/day_after.h"
#include "rules/level_rule.h"
#include "rules/staffing_levels.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "tally/line_groups.h"
#include "views/calendar.h"
#include "views/count_boxes.h"
#include "views/count_row.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/gme_page.h"
#include "views/grid_lines.h"
#include "views/highlight.h"
#include "views/hotspots.h"
#include "views/kept_layout.h"
#include "views/legend.h"
#include "views/offsched.h"
#include "views/person_view.h"
#include "views/page_layout.h"
#include "views/print_layout.h"
#include "views/redraw.h"
#include "views/table_frame.h"
#include "views/text_layout.h"
#include "views/toolbar.h"
#include "views/total_row.h"
#include "views/view_layout.h"

// ---------------------------------------------------------------------------
// The pass state

int page_repaints;
int page_paint_depth;
unsigned char quiet_load;
uint8_t layout_pass_asked, paint_pass_asked;
uint8_t count_mode;
int level_rule_id;
int8_t level_slot_count;
uint8_t hl_repaint;
period_bound_rec period_bounds[PERIOD_BOUNDS_MAX];
int period_bound_count;
int shown_block_pages;
uint8_t cursor_bands_on;
uint8_t show_shift_date_notes, spouse_marks_on, shift_hours_check;
int cell_y_offset;
uint8_t offsched_pending, offsched_done;
uint8_t type_colors[250];

static int last_level_rule;    // the rule whose slots were shown last
static int8_t last_slot_count; // their number
static page_rec *list_page;    // the page the cached row lists were built for
[[maybe_unused]] static const int list_page_watched = watch_record(&list_page);
static int list_version = -1;  // and the row version they were built at
int row_list_version;
static uint8_t layout_reuse_asked; // the repaint is of one cell: a kept layout may serve
static int rows_listed_type;       // the page type the running pass's layout listed page_rows as, 0 none

void forget_layout_row_lists() {
    list_page = nullptr;
    rows_listed_type = 0;
}

int layout_listed_rows(int page_type) {
    return rows_listed_type && rows_listed_type == page_type;
}

// Appends the block periods of a day range as boundaries.
static void add_period_bounds(int from, int to) {
    int days[PERIOD_BOUNDS_MAX + 1], ids[PERIOD_BOUNDS_MAX + 1];
    int room = PERIOD_BOUNDS_MAX - period_bound_count;
    if (room <= 1) return;
    int n = block_periods(-1, from, to, days, ids, room + 1, nullptr, nullptr);
    for (int i = 0; i < n && period_bound_count < PERIOD_BOUNDS_MAX; i++)
        period_bounds[period_bound_count++] = {days[i], ids[i]};
}

// ---------------------------------------------------------------------------
// The column count

// The columns of a block page by its view (step 8 of the layout).
static int block_page_columns() {
    if (class_view) {
        col_days = 2;
        block_view = 2;
        // The all-staff table's own columns come with the tally table.
        return all_staff_columns();
    }
    if (cpg->col_unit == 4) return cpg->block_count;
    int per = col_days > 0 ? col_days : 1;
    return (cpg->ndays + per - 1) / per;
}

// The columns of a page whose rows are services, lines or clinics
// (step 7), with the two cached row lists and the period boundaries.
static int service_page_columns() {
    if (list_page != cpg || list_version != row_list_version) {
        int first = clinic_layer ? 2 : (int)cpg->kind_field;
        int second = call_page || clinic_layer ? 3 : 2;
        build_row_list(page_rows, first);
        rows_listed_type = first;
        build_row_list(row_list_other, second);
        list_page = cpg;
        list_version = row_list_version;
    }
    int cols = calendar_view ? 6 : cpg->ndays;
    if (acad_sched) {
        block_view = 0;
        col_days = 1;
    } else if (col_days > 1) {
        cols = (cpg->ndays + col_days - 1) / col_days;
    }
    if (acad_sched && swapped_axes == 0) add_period_bounds(cpg->jd, cpg->jd + cpg->ndays);
    if (clinic_layer || (shift_page && !calendar_view)) reset_hl_counts();
    if (swapped_axes && !calendar_view) {
        // Days down: the days are the rows and the lines, as the row walk
        // counted them, the columns.
        table_row_count = page_row_count = cols;
        cols = page_col_count;
    }
    return cols;
}

// Call and shift pages: the staffing level rule of the cursor row decides
// the count row (step 9). Posts command 116 when the rule's time slots
// must be repainted.
static void check_level_rule() {
    int rule = 0;
    if (cursor_col > 0 && cursor_row > 0 && !week_cols) {
        // The cursor row's line, found without changing the selected row
        // the boxes work on.
        obj_rec *selected = cur_row;
        select_row(cursor_row);
        if (cur_row) rule = line_level_rule(cur_row);
        cur_row = selected;
    }
    if (rule) {
        level_rule_id = rule;
        eval_staffing_level_rule(rule);
        count_mode = 1;
        level_slot_count = 0;
        for (int i = 0; i < level_count; i++) level_slot_count += levels[i].slot < LEVEL_WHOLE_DAY;
        int slots = level_slot_count;
        if (slots && (!last_slot_count || rule != last_level_rule))
            post_message(main_hwnd, MSG_COMMAND, 116, rule == last_level_rule ? 1 : 5);
        last_slot_count = (int8_t)slots;
        last_level_rule = rule;
        reset_hl_counts();
        return;
    }
    int8_t old = last_slot_count;
    last_level_rule = 0;
    level_slot_count = 0;
    count_mode = any_line_level_rule() ? 1 : 0;
    reset_hl_counts();
    if (old) {
        count_mode++;
        draw_highlight_counts();
        count_mode--;
        last_slot_count = 0;
        post_message(main_hwnd, MSG_COMMAND, 116, old >= 5 ? 5 : 1);
    }
}

// Takes a new column count (step 10): pulls the scroll back so that the
// last column stays at the right edge, and keeps the cursor on the page.
// Returns 1 when the count changed.
static int take_column_count(int cols) {
    // Pages whose columns are their days keep the count their file gave
    // them, so that a schedule is saved as it was read whether or not a
    // page was painted in between.
    if (!svc_rows) cpg->cols = cols;
    if (cols == page_col_count && cols == table_col_count) return 0;
    page_col_count = table_col_count = cols;
    compute_grid_margins();
    count_visible_columns();
    count_visible_rows();
    if (cpg->scrlx + vis_cols > page_col_count) {
        int x = page_col_count - vis_cols;
        if (x < 0) {
            term_printf("BIG PROBLEM -- cpg->scrlx < 0!!!\n");
            x = 0;
        }
        cpg->scrlx = x;
    }
    rect_rec all = client_rect;
    set_clip_r(&all);
    clamp_cursor(1);
    return 1;
}

// ---------------------------------------------------------------------------
// The margins

// The range selection's rectangle on the screen; 0 when there is none.
static int selection_rect(rect_rec *out) {
    int r[4];
    if (!range_selection(r)) return 0;
    cell_range_rect(r[0], r[1], r[2], r[3], out);
    return 1;
}

// Fills the margins around the grid in the window's background (step 14).
static void fill_margins() {
    rect_rec c = client_rect;
    int top = row_y_tab[0];
    fill_rect(c.left, top, grid_x0 - 1, c.bottom, 16);
    fill_rect(c.left, c.top, c.right, top - 1, 16);
    if (vscroll_on) fill_rect(page_area.right + 17, c.top, c.right, c.bottom, 16);
    if (hscroll_on) fill_rect(c.left, page_area.bottom + 17, c.right, c.bottom, 16);
    if (hscroll_on && !calendar_view) fill_rect(c.left, page_area.bottom, col_x_tab[1], c.bottom, 16);
    if (hscroll_on && vscroll_on) fill_rect(page_area.right, page_area.bottom, c.right, c.bottom, 16);
    rect_rec sel;
    int have_sel = sel_state == 1 && selection_rect(&sel);
    int in_sel = have_sel && rect_contains(&clip_rect, &sel);
    if (!in_sel)
        fill_rect(calendar_view ? grid_x0 : col_x_tab[1], top, page_area.right, page_area.bottom, 16);
    // The row headings stand on white, so that a repainted name never
    // lands on the one it replaces.
    if (!calendar_view) {
        rel_coords++;
        int bottom = row_y(page_row_count + 1);
        rel_coords--;
        if (bottom > page_area.bottom) bottom = page_area.bottom;
        fill_rect(grid_x0, row_y_tab[1], col_x_tab[1], bottom, 0);
        fill_rect(grid_x0, bottom + 1, col_x_tab[1], page_area.bottom, 16);
        fill_rect(grid_x0, top, col_x_tab[1], row_y_tab[1], 0);
    }
    if (have_sel) fill_rect_r(&sel, 0);
}

// ---------------------------------------------------------------------------
// The pass

// The layout of a pass, before anything is painted: what the page shows,
// its column and row counts, the scroll, the grid's metrics and the pass's
// switches. Returns 0 when there is no page (the client is then filled).
// What else the layout found is left in the pass record for the painted
// part and for the decision whether the layout can be kept.
struct layout_pass_rec {
    uint8_t saved_on;  // repaint_on of the pass (245 taken as 0)
    int saved_rel;     // rel_coords before the pass
    int windowed;      // the academic-year window was applied
    int changed;       // the column count changed
    int coverage_rows; // coverage rows were linked (their states read the assignments)
    int slots_given;   // cross-cover rotations took colour slots (their days read the assignments)
    int counting;      // highlight counts are collected by the paint
};

// What every pass gives back at its end: repaint_on, the page coordinates
// (off while the pass paints) and the academic-year window it applies.
static void begin_pass_state(layout_pass_rec *lp) {
    lp->saved_on = repaint_on;
    lp->saved_rel = rel_coords;
    rel_coords = 0;
    lp->windowed = set_block_year_window(1);
}

static int lay_out_pass(layout_pass_rec *lp) {
    if (total_row_linked && !(class_view && settings.tally_kind == 1)) remove_total_row();
    link_service_groups();
    cursor_bands_on = (block_page || call_page || shift_page || clinic_page) && !transposed_view &&
                      !calendar_view && !sel_state && (!person_view || person_table_view) && !printing;
    if (week_cols) find_week_start_day();
    set_cur_page(nullptr);
    if (!cpg) {
        set_clip_r(&client_rect);
        fill_rect_r(&client_rect, 16);
        return 0;
    }
    lp->coverage_rows = link_coverage_rows();
    begin_pass_state(lp);
    cancel_clinics_rule();
    if (printing && !print_job.legend_h) print_job.legend_h = draw_legend(0);
    lp->slots_given = assign_color_slots();
    assign_type_colors(type_colors);
    assign_site_colors(1);
    shown_block_pages = 0;
    compute_scaled_sizes();
    group_tally_lines(1);
    hold_coverage_rows(1);
    clear_obj_scratch_ptrs(0);
    count_page_rows();
    int cols;
    if (svc_rows) {
        cols = service_page_columns();
    } else {
        cols = block_page || class_view ? block_page_columns() : cpg->cols;
        if (!class_view) reset_hl_counts();
    }
    for (obj_rec *o = page_list; o; o = o->next)
        if (((page_rec *)o)->kind_field == PAGE_BLOCK) shown_block_pages++;
    if ((call_page || shift_page) && !clinic_layer) check_level_rule();
    lp->changed = take_column_count(cols);
    compute_grid_margins();
    count_visible_columns();
    count_visible_rows();
    show_shift_date_notes = (call_page || shift_page) && !class_view && !person_view;
    spouse_marks_on = settings.spouse_problems && (call_page || shift_page);
    shift_hours_check = ((shift_page && acad_sched) || !acad_sched) && !person_view && !class_view;
    cell_y_offset = 0;
    if ((call_page || shift_page) && !calendar_view) {
        rect_rec one;
        cell_rect(1, 1, &one);
        if (one.bottom - one.top > 1.2 * font_px) cell_y_offset = scaled_px[2];
    }
    px6 = (uint8_t)(3 * px2);
    lp->counting = hl_counts != nullptr;
    return 1;
}

// The part of a pass that a kept layout still needs: what the layout
// holds for the paint and gives back at its end.
static void resume_pass(layout_pass_rec *lp) {
    layout_flag = 0;
    begin_pass_state(lp);
    hold_coverage_rows(2);
}

// Whether the layout of the pass that has just painted can be kept for a
// one-cell repaint: a plain table page on the screen whose layout and
// paint collect nothing across cells and read neither the cursor's
// staffing-level rule nor the coverage states.
static int layout_keepable(const layout_pass_rec *lp) {
    if (!cpg || !lp->saved_on || printing || export_mode || print_painting || hl_repaint || quiet_load)
        return 0;
    if (calendar_view || class_view || transposed_view || swapped_axes || clinic_layer || person_view ||
        site_coverage_view || week_cols || cpg->kind_field == PAGE_GME)
        return 0;
    // Period boundaries come from the block periods of every page.
    if (count_mode || level_rule_id || last_slot_count || lp->counting || lp->coverage_rows ||
        total_row_linked || period_bound_count)
        return 0;
    return !layout_pass_asked && !paint_pass_asked;
}

static int paint_current_page() {
    // A one-cell repaint takes the layout of the last full pass while it
    // holds; every other pass lays the page out and may keep its layout.
    static int passes_begun; // a pass run inside this one (a scroll reset repaints) leaves nothing to keep
    int pass_number = ++passes_begun;
    rows_listed_type = 0;
    // The ask is this pass's alone: a repaint run from inside it lays out,
    // and gives the pass around it its own layout's number back.
    int outer_serial = layout_serial;
    uint8_t outer_reused = layout_reused;
    int asked = layout_reuse_asked;
    layout_reuse_asked = 0;
    int serial = asked ? page_layout_holds() : 0;
    int reuse = serial != 0;
    if (!reuse) {
        invalidate_page_layout();
        count_mode = 0;
        period_bound_count = 0;
        level_rule_id = 0;
    }
    if (page_list && (repaint_on == 0 || quiet_load)) return 0;
    if (repaint_on == 245) repaint_on = 0;
    layout_pass_rec lp = {};
    if (reuse) {
        resume_pass(&lp);
    } else {
        layout_reused = 0;
        if (!lay_out_pass(&lp)) {
            layout_reused = outer_reused;
            return 0;
        }
        serial = new_layout_serial();
    }
    layout_reused = (uint8_t)reuse;
    layout_serial = serial;
    uint8_t saved_on = lp.saved_on;
    remove_hotspots(main_hwnd, &clip_rect);
    if (!layout_reused) view_layout_reset();
    rect_rec saved_clip = clip_rect, cut;
    intersect_rect(&cut, &clip_rect, &page_area);
    // A one-cell repaint inside the page area clips to its cell throughout:
    // setting the same clip again would change nothing.
    int same_clip = layout_reused && !memcmp(&cut, &saved_clip, sizeof cut);
    if (!same_clip) set_clip_r(&cut);
    uint8_t body_on = repaint_on;
    if (hl_repaint) {
        if (hl_person_shown())
            hl_repaint = 0;
        else
            repaint_on = 0;
    }
    if (!same_clip) set_clip_r(&saved_clip);
    if (!printing) fill_margins();
    // The strip lies above the heading labels: a one-cell repaint below
    // them leaves it as the last full pass drew it (the status line, drawn
    // over the whole client, is drawn again as every pass does).
    int strip = !layout_reused || clip_rect.top < row_y_tab[0];
    if (strip)
        draw_toolbar();
    else if (status_text)
        status_line_draw(0);
    if (!same_clip || strip || status_text) set_clip_r(&cut);
    repaint_on = body_on;
    if (cpg->kind_field == PAGE_GME && !calendar_view) {
        rel_coords = 1;
        repaint_on = saved_on == 245 ? 0 : saved_on;
        paint_gme_page(cpg);
        set_clip_r(&saved_clip);
        rel_coords = lp.saved_rel;
    } else if (calendar_view) {
        repaint_on = saved_on == 245 ? 0 : saved_on;
        paint_calendar(type_colors);
        set_clip_r(&saved_clip);
        if (!printing) draw_legend(repaint_on);
        if (lp.windowed) set_block_year_window(0);
    } else {
        band_allowed = cursor_bands_on;
        band_top = band_bottom = -1;
        if (cursor_marks_on && !hl_repaint) {
            col_highlight(cursor_col, cursor_row, 1);
            row_highlight(cursor_col, cursor_row, 1);
        }
        rel_coords = 1;
        draw_grid_lines();
        font_select(font_px, 0);
        repaint_on = saved_on == 245 ? 0 : saved_on;
        if (!hl_repaint) update_cursor_highlight();
        if (!printing && cursor_marks_on && cell_visible(-100, 0))
            draw_cell_background(cursor_col, cursor_row, 14);
        uint8_t credit = cpg->credit_flag;
        if (class_view && last_call_page_type == 9) cpg->credit_flag = 0;
        render_page(type_colors);
        cpg->credit_flag = credit;
        set_clip_r(&saved_clip);
        if (!printing) draw_legend(repaint_on);
        if (week_cols || cell_kind_at(cursor_col, cursor_row) == CK_DATE) draw_weekday_strip(1);
        draw_add_row_button(0);
        rel_coords = lp.saved_rel;
    }
    if (lp.changed) view_layout(0);
    hold_coverage_rows(0);
    if (lp.windowed && !calendar_view) set_block_year_window(0);
    compute_line_stats(0);
    rel_coords = lp.saved_rel;
    if (!layout_reused && pass_number == passes_begun && layout_keepable(&lp))
        keep_page_layout(lp.slots_given > 0);
    layout_serial = outer_serial;
    layout_reused = outer_reused;
    rows_listed_type = 0;
    return 0;
}

int layout_paint_page() {
    // The person view paints the person's days as the call schedule shows
    // them, whatever page an undo step made current.
    page_rec *clinics = use_call_page();
    int painted = paint_current_page();
    if (clinics) set_cur_page_units(clinics, 1);
    return painted;
}

int repaint_cell_page() {
    layout_reuse_asked = 1;
    repaint_page();
    layout_reuse_asked = 0;
    return 0;
}

int repaint_page() {
    page_repaints++;
    // The walks of the layout select rows as they count them; the row the
    // user and the boxes work on is the same after a repaint as before.
    obj_rec *selected = cur_row;
    unsigned char selected_sub = cur_row_is_sub;
    int selected_subrow = cur_subrow;
    page_paint_depth++;
    layout_paint_page();
    page_paint_depth--;
    cur_row = selected;
    cur_row_is_sub = selected_sub;
    cur_subrow = selected_subrow;
    if (offsched_pending) check_offsched();
    return 0;
}
