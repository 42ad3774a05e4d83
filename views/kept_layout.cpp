// The page layout a one-cell repaint takes over (see kept_layout.h).
//
// The key is everything the layout of a table page reads or writes that
// can change between two repaints without a full pass in between, so that
// whichever routine changes the page's layout the key tells:
//   - a page switch (goto_page, set_cur_page) changes cpg and the view flags;
//   - a scroll (the bars, the arrow keys), a column width or a row height
//     (the resize handles) changes the page record;
//   - zoom and the grid font (set_font_metrics) change the text heights;
//   - a window resize changes the client rectangle and the page area;
//   - rows added, removed or moved (new_obj, dup_line, delete_obj,
//     move_obj, the row sorts) change the record and list counters, a line
//     retyped by its row the retype counter, and the row list;
//   - an option changes the settings, the schedule header or the marks.
// The key is taken after the full pass has painted and compared whole
// before a one-cell repaint; any difference lays the page out again. Every
// other repaint lays out in full and keeps its own layout anew.
#include "views/kept_layout.h"

#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/view_flags.h"
#include "model/view_state.h"
#include "platform/dc.h"
#include "model/change_hooks.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/cell_marks.h"
#include "views/clinic_cells.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/page_layout.h"
#include "views/repaint.h"
#include "views/total_row.h"
#include "views/view_layout.h"

int layout_serial;
uint8_t layout_reused;

// The scalar part of the key: plain values only, zeroed first so that
// padding compares equal.
struct layout_key_rec {
    const void *page; // cpg
    int target;       // the kind of target + 1 (a window's context is made anew for each repaint)
    int32_t lists, records, retypes, documents; // the record counters and cleared_documents
    int32_t row_version;                        // row_list_version
    int32_t assigns;                            // assign_change_count, when the layout read assignments
    int cursor_c, cursor_r;                     // the cursor, when the highlight or assignments count
    uint8_t flags[26];                          // the view flags of view_flags.h, week_cols, acad_sched
    int col_days;                               // days per column
    int counts[4];                              // page and table row and column counts
    int vis[2];                                 // visible columns and rows
    int calendar_rows;                          // calendar_heading_rows
    uint8_t sizes[30 + 8];                      // scaled_px, the marker sizes, px2, px6, hdr_lines, pen_width
    int px3, hdr_h, grid_x0;                    // the grid margins
    int col_x[3], row_y[3];                     // col_x_tab, row_y_tab
    int fixed[2];                               // hdr_h_fixed, x0_fixed
    int rel, day_offset;                        // rel_coords, col_day_offset
    float scale;                                // draw_scale
    int fonts[4];                               // font_px, line_px, mid_px, small_px
    rect_rec client, view, area, window;        // client_rect, view_rect, page_area, the main window's client
    uint8_t bars[4];                            // the scroll bars shown, layout_hold, drag_resize_on
    uint8_t selection;                          // sel_state (no cursor bands on a range)
    int extra_cols, bottom_band;                // clinic_display_cols, bottom_band_h
    uint8_t pass[8];                            // the pass's switches (repaint.h)
    int rule, cell_y, block_pages, bounds;      // level_rule_id, cell_y_offset, shown_block_pages, bounds
    period_bound_rec bound[PERIOD_BOUNDS_MAX];  // the period boundaries
    uint8_t type_colors[250];                   // the staff types' colours
    int first_jd;                               // sched_first_jd
};

static layout_key_rec kept_key;
static unsigned char kept_page[sizeof(page_rec)];
static unsigned char kept_settings[sizeof(settings_rec)];
static unsigned char kept_header[sizeof(sch_header_rec)];
static unsigned char kept_marks[sizeof(mark_opts_rec)];
static unsigned char kept_clinic[sizeof(clinic_cell_opts)];
static obj_rec *kept_rows[ROW_LIST_MAX + 1];
static uint8_t kept;         // the kept layout stands
static uint8_t kept_assigns; // it read the assignments
static int kept_serial;      // its number
static int serial_counter;

static void take_key(layout_key_rec *k, int assign_keyed) {
    memset(k, 0, sizeof *k);
    k->page = cpg;
    k->target = draw_dc ? dc_kind(draw_dc) + 1 : 0;
    k->lists = list_change_count;
    k->records = record_change_count;
    k->retypes = subrow_retypes;
    k->documents = cleared_documents;
    k->row_version = row_list_version;
    if (assign_keyed) k->assigns = assign_change_count;
    // The cursor decides the highlight counts and the staffing-level row.
    if (settings.hl_match || assign_keyed) k->cursor_c = cursor_col, k->cursor_r = cursor_row;
    const uint8_t flags[] = {block_page,        call_page,        shift_page,
                             callshift_view,    clinic_page,      calendar_view,
                             class_view,        transposed_view,  svc_rows,
                             weekday_masked,    swapped_axes,     indirect_cells,
                             call_grid,         call_lines_view,  last_call_page_type,
                             content_index,     view_slot,        clinic_layer,
                             view_kind,         block_view,       (uint8_t)person_view,
                             person_table_view, away_picker_mode, site_coverage_view,
                             week_cols,         acad_sched};
    static_assert(sizeof flags == sizeof k->flags, "every view flag has its byte");
    memcpy(k->flags, flags, sizeof flags);
    k->col_days = col_days;
    k->counts[0] = page_row_count;
    k->counts[1] = page_col_count;
    k->counts[2] = table_row_count;
    k->counts[3] = table_col_count;
    k->vis[0] = vis_cols;
    k->vis[1] = vis_rows;
    k->calendar_rows = calendar_heading_rows;
    memcpy(k->sizes, scaled_px, 30);
    const uint8_t more[8] = {mark_px, mark_px1, mark_span, mark_gap, px2, px6, hdr_lines, pen_width};
    memcpy(k->sizes + 30, more, 8);
    k->px3 = px3;
    k->hdr_h = hdr_h;
    k->grid_x0 = grid_x0;
    memcpy(k->col_x, col_x_tab, sizeof k->col_x);
    memcpy(k->row_y, row_y_tab, sizeof k->row_y);
    k->fixed[0] = hdr_h_fixed;
    k->fixed[1] = x0_fixed;
    k->rel = rel_coords;
    k->day_offset = col_day_offset;
    k->scale = draw_scale;
    k->fonts[0] = font_px;
    k->fonts[1] = line_px;
    k->fonts[2] = mid_px;
    k->fonts[3] = small_px;
    k->client = client_rect;
    k->view = view_rect;
    k->area = page_area;
    if (main_hwnd) get_client_rect(main_hwnd, &k->window);
    const uint8_t bars[4] = {hscroll_on, vscroll_on, layout_hold, drag_resize_on};
    memcpy(k->bars, bars, sizeof bars);
    k->selection = sel_state;
    k->extra_cols = clinic_display_cols;
    k->bottom_band = bottom_band_h;
    const uint8_t pass[8] = {
        cursor_bands_on, show_shift_date_notes,     spouse_marks_on,  shift_hours_check,
        count_mode,      (uint8_t)level_slot_count, total_row_linked, print_row_shade_on};
    memcpy(k->pass, pass, sizeof pass);
    k->rule = level_rule_id;
    k->cell_y = cell_y_offset;
    k->block_pages = shown_block_pages;
    k->bounds = period_bound_count;
    for (int i = 0; i < period_bound_count && i < PERIOD_BOUNDS_MAX; i++) k->bound[i] = period_bounds[i];
    memcpy(k->type_colors, type_colors, sizeof k->type_colors);
    k->first_jd = sched_first_jd;
}

int new_layout_serial() {
    if (++serial_counter <= 0) serial_counter = 1;
    return serial_counter;
}

void invalidate_page_layout() {
    kept = 0;
}

void keep_page_layout(int assign_keyed) {
    if (!cpg) return;
    take_key(&kept_key, assign_keyed);
    memcpy(kept_page, (const void *)cpg, sizeof kept_page);
    memcpy(kept_settings, (const void *)&settings, sizeof kept_settings);
    memcpy(kept_header, (const void *)&sch_hdr, sizeof kept_header);
    memcpy(kept_marks, (const void *)&mark_opts, sizeof kept_marks);
    memcpy(kept_clinic, (const void *)&clinic_opts, sizeof kept_clinic);
    memcpy(kept_rows, page_rows, sizeof kept_rows);
    kept_assigns = (uint8_t)(assign_keyed != 0);
    kept_serial = layout_serial;
    kept = 1;
}

int page_layout_holds() {
    if (!kept || !cpg || !repaint_on || repaint_on == 245 || quiet_load || printing || export_mode ||
        print_output == 2 || hl_repaint)
        return 0;
    layout_key_rec now;
    take_key(&now, kept_assigns);
    if (memcmp(&now, &kept_key, sizeof now) || memcmp(kept_page, (const void *)cpg, sizeof kept_page) ||
        memcmp(kept_settings, (const void *)&settings, sizeof kept_settings) ||
        memcmp(kept_header, (const void *)&sch_hdr, sizeof kept_header) ||
        memcmp(kept_marks, (const void *)&mark_opts, sizeof kept_marks) ||
        memcmp(kept_clinic, (const void *)&clinic_opts, sizeof kept_clinic) ||
        memcmp(kept_rows, page_rows, sizeof kept_rows)) {
        kept = 0;
        return 0;
    }
    return kept_serial;
}
