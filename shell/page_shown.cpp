// What the shell does when a page is made current (goto_page,
// model/view_flags.h): leaving the all-staff view, ending a range selection,
// the window title and the whole refresh of the views. The model asks for
// them through page_switch_hooks, which install_page_switch_hooks sets.
#include "shell/page_shown.h"

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "panels/find_box.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "rules/conflicts.h"
#include "shell/settings.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/view_commands.h"
#include "shell/view_layout.h"
#include "tally/compute.h"
#include "tally/tally_ranges.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/redraw.h"

namespace {

void leave_all_staff() {
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    stats_leave_in_place = 1;
    do_command(CMD_STATISTICS, 0);
    stats_leave_in_place = 0;
    repaint_on = drawing;
}

void clear_selection() {
    clear_range_selection(0);
}

void retitle() {
    update_window_title(doc_fn);
}

// The whole refresh of the views after a page was made current: row
// lists, tallies, the title, scroll and cursor, the layout, the window and
// every box.
void refresh_shown_page(int kind_before) {
    if (!clinic_page) {
        int type = cpg->kind_field == PAGE_SHIFT ? PAGE_SHIFT : PAGE_CALL;
        build_row_list(page_rows, type);
        build_row_list(row_list_other, type == PAGE_SHIFT ? PAGE_CALL : PAGE_SHIFT);
        if (shift_page && acad_sched && settings.flag_conflicts == 2) build_conflict_lists(0);
    }
    assign_change_count++;
    use_tally_span_settings();
    count_visible_columns();
    count_visible_rows();
    compute_tallies(cpg->col_unit);
    if (transposed_view) select_row(999);
    view_title();
    count_visible_rows();
    check_row_scroll(0);
    clamp_cursor(1);
    if (svc_rows) set_tally_ranges();
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    view_layout(0);
    check_row_scroll(1);
    remove_hotspots(main_hwnd, nullptr);
    repaint_on = drawing;
    full_redraw();
    refresh_all_views();
    if (find_mode != FIND_MODE_REMOVE && cursor_cell_kind() != kind_before) refresh_find_dialog();
}

} // namespace

void install_page_switch_hooks() {
    page_switch_hooks.leave_all_staff = leave_all_staff;
    page_switch_hooks.clear_selection = clear_selection;
    page_switch_hooks.retitle = retitle;
    page_switch_hooks.shown = refresh_shown_page;
}
