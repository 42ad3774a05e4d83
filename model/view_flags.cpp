// The current page and the view flags derived from it.
//
// set_cur_page derives every flag in one fixed order: the page's type
// (retyped from the lines in call schedules), then the flags of the page
// type and view mode, then the ones that combine them. goto_page adds the
// cursor slots and the row counts, and asks the shell's page_switch_hooks
// for the refresh of the views.
#include "model/view_flags.h"

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/start_page.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "shell/messages.h"
#include "shell/settings.h"

page_rec *cpg = nullptr;
[[maybe_unused]] static const int cpg_watched = watch_record(&cpg);
unsigned char block_page, call_page, shift_page, callshift_view, clinic_page;
unsigned char calendar_view, class_view, transposed_view, svc_rows, weekday_masked;
unsigned char swapped_axes, indirect_cells, call_grid, call_lines_view;
unsigned char last_call_page_type = PAGE_CALL;
unsigned char content_index, view_slot, clinic_layer, view_kind, layout_flag;
unsigned char block_view = 0;
int col_days = 1;
int page_row_count, page_col_count, table_row_count, table_col_count;
int cursor_col = 0, cursor_row = 0;
int person_view = 0;
unsigned char person_table_view, away_picker_mode;
obj_rec *cur_row = nullptr;
[[maybe_unused]] static const int cur_row_watched = watch_record(&cur_row);
int last_block_page_id = 0;
int calendar_heading_rows = 0;
unsigned char site_coverage_view;

int by_service_on() {
    return settings.staffing_report != 0;
}

int unit_col_days(int unit) {
    static const int days[8] = {1, 7, 14, 28, 0, 0, 1, 7};
    return unit >= 0 && unit < 8 ? days[unit] : 0;
}

// In a call schedule a call or shift page is a shift page when more lines
// are shifts (call type -1) than not; a tie keeps it a call page.
static void retype_from_lines(page_rec *pg) {
    int shifts = 0, others = 0;
    for (obj_rec *o = line_list; o; o = o->next)
        if (((service_rec *)o)->call_type == -1)
            shifts++;
        else
            others++;
    pg->kind_field = shifts > others ? PAGE_SHIFT : PAGE_CALL;
}

// No page: every flag set_cur_page derives describes no page, so that a
// schedule replaced while a clinic page or the by-service view was shown
// leaves neither behind for the next one.
static void clear_page_flags() {
    view_kind = calendar_view = class_view = shift_page = call_page = block_page = 0;
    callshift_view = clinic_page = transposed_view = svc_rows = weekday_masked = 0;
    swapped_axes = indirect_cells = call_grid = call_lines_view = clinic_layer = 0;
    content_index = view_slot = 0;
    site_coverage_view = 0;
}

page_rec *set_cur_page(page_rec *page) {
    page_rec *before = cpg;
    layout_flag = 0;
    if (page) cpg = page;
    if (!cpg) {
        clear_page_flags();
        return before;
    }
    page_rec *pg = cpg;
    int pv = person_view != 0;
    // 2. Retype call and shift pages from their lines.
    if (!acad_sched && pg->view_mode != VIEW_ALL_STAFF &&
        (pg->kind_field == PAGE_CALL || pg->kind_field == PAGE_SHIFT))
        retype_from_lines(pg);
    // 3. Page type and view mode, then what combines them.
    int type = pg->kind_field;
    block_page = type == PAGE_BLOCK && !pv;
    call_page = type == PAGE_CALL && !pv;
    shift_page = type == PAGE_SHIFT && !pv;
    callshift_view = call_page || shift_page || pv;
    clinic_page = type == PAGE_CLINIC;
    calendar_view = pg->view_mode == VIEW_CALENDAR;
    class_view = block_page && pg->view_mode == VIEW_ALL_STAFF;
    transposed_view = (block_page || clinic_page) && by_service_on() && !class_view;
    svc_rows = callshift_view || clinic_page;
    weekday_masked = !acad_sched && svc_rows && !clinic_page && !calendar_view && pg->col_unit == 7 && !pv;
    swapped_axes = pg->xpos && svc_rows && !calendar_view;
    // 4. The person view.
    if (pv) {
        block_page = class_view = 0;
        calendar_view = !person_table_view;
        swapped_axes = pg->xpos && person_table_view;
    }
    // The site view shows sites where the lines were: nothing of a line's
    // layout applies and no cell is a line's day.
    if (site_coverage_view && !(call_page || shift_page)) site_coverage_view = 0;
    if (site_coverage_view) weekday_masked = swapped_axes = 0;
    indirect_cells = class_view || transposed_view || swapped_axes || site_coverage_view;
    call_grid = !acad_sched && !pv && !clinic_page;
    call_lines_view = !acad_sched && callshift_view && !class_view && !pv && !site_coverage_view;
    // 5.-6.
    if (svc_rows) last_call_page_type = (unsigned char)type;
    if (pg->view_mode == VIEW_ALL_STAFF && svc_rows && !class_view) pg->view_mode = VIEW_TABLE;
    // 7.
    content_index = view_slot = pg->view_mode;
    if (transposed_view) content_index = 3;
    // 8. The clinic layer shows the persons of one block page.
    clinic_layer = clinic_page && !transposed_view;
    if (clinic_layer) {
        if (last_block_page_id <= 0) select_start_page(0);
        obj_rec *bp = last_block_page_id > 0 ? find_obj(OBJ_PAGE, last_block_page_id) : nullptr;
        if (bp) pg->staff_type = ((page_rec *)bp)->staff_type;
    }
    // 9.
    if (pv) {
        view_kind = person_table_view       ? VK_PERSON_TABLE
                    : away_picker_mode == 1 ? VK_BY_SERVICE
                                            : VK_PERSON_CALENDAR;
    } else if (calendar_view) {
        view_kind = VK_CALENDAR;
    } else if (transposed_view) {
        view_kind = VK_BY_SERVICE;
    } else if (swapped_axes) {
        view_kind = VK_DAYS_DOWN;
        view_slot = 4;
    } else if (pg->col_unit > 0 && !class_view) {
        view_kind = VK_TABLE_BLOCKS;
    } else {
        view_kind = VK_TABLE_DAYS;
    }
    return before;
}

// A part column counts as a whole one.
void apply_units() {
    if (!cpg) return;
    block_view = cpg->col_unit;
    col_days = unit_col_days(cpg->col_unit);
    if (acad_sched && cpg->kind_field == PAGE_BLOCK) {
        if (col_days == 0)
            cpg->cols = cpg->block_count;
        else
            cpg->cols = (cpg->ndays + col_days - 1) / col_days;
    }
}

page_rec *set_cur_page_units(page_rec *page, int keep) {
    unsigned char call_type_before = last_call_page_type;
    page_rec *before = set_cur_page(page);
    last_call_page_type = call_type_before;
    if (!keep) {
        transposed_view = 0;
        indirect_cells = class_view || swapped_axes;
    }
    apply_units();
    return before;
}

void count_page_rows() {
    if (!cpg) {
        page_row_count = 0;
        return;
    }
    if (!calendar_view) {
        select_row(ROW_COUNT_ONLY);
        return;
    }
    int w = weekday(cpg->jd);
    int lead = w ? 7 - w : 0;
    int n = w ? 1 : 0;
    if (lead < cpg->ndays) n += (cpg->ndays - lead + 6) / 7;
    n += calendar_heading_rows;
    page_row_count = cpg->rows = n;
}

static int find_row(int id, int table) {
    if (!cpg || id == 0) return 0;
    unsigned char cal = calendar_view;
    if (table) calendar_view = 0;
    row_search_id = id;
    row_search_found = 0;
    select_row(ROW_COUNT_ONLY);
    row_search_id = 0;
    calendar_view = cal;
    return row_search_found;
}

int row_of_obj(int id) {
    return find_row(id, 0);
}

int row_of_obj_table(int id) {
    return find_row(id, 1);
}

page_switch_hooks_rec page_switch_hooks;

int goto_page(page_rec *page, int refresh) {
    if (sch_hdr.init_step > 0) {
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, 40117, sch_hdr.init_step);
        return 0;
    }
    if (!page) return 0;
    const page_switch_hooks_rec &h = page_switch_hooks;
    // A call or shift page is not shown in the all-staff view: leave it
    // first, without drawing the page in between.
    if (class_view && (page->kind_field == PAGE_CALL || page->kind_field == PAGE_SHIFT) && h.leave_all_staff)
        h.leave_all_staff();
    int kind_before = cursor_cell_kind();
    page_rec *old = cpg;
    int changed = old && old != page;
    if (changed) {
        if (h.clear_selection) h.clear_selection();
        if (view_slot < VIEW_SLOTS) {
            old->slot_cur_col[view_slot] = cursor_col;
            old->slot_cur_row[view_slot] = cursor_row;
        }
    }
    set_cur_page(page);
    apply_units();
    if (clinic_layer)
        for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->clinic_layer_cache = nullptr;
    if (changed && h.retitle) h.retitle();
    if (block_page) {
        last_block_page_id = 0;
        select_start_page(0);
    }
    count_page_rows();
    table_col_count = page_col_count = cpg->cols;
    if (swapped_axes) table_row_count = page_row_count = cpg->ndays;
    if (old != page && view_slot < VIEW_SLOTS) {
        cursor_col = cpg->slot_cur_col[view_slot];
        cursor_row = cpg->slot_cur_row[view_slot];
    }
    if (refresh && h.shown) h.shown(kind_before);
    return 0;
}
