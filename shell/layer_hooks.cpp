// The hooks of the lower layers, pointed at the routines of the higher ones
// that do the work. See layer_hooks.h.
#include "shell/layer_hooks.h"

#include <cstdio>
#include <cstring>

#include "model/notes.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/sel_list.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "panels/box_open.h"
#include "panels/box_refresh.h"
#include "panels/content_box.h"
#include "panels/find_box.h"
#include "panels/infobox_hook.h"
#include "panels/note_marks.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/staffed_lines.h"
#include "rules/avail.h"
#include "rules/conflicts.h"
#include "rules/duty_box.h"
#include "rules/day_after.h"
#include "rules/linked_members.h"
#include "rules/list_item.h"
#include "rules/min_run.h"
#include "rules/staffing.h"
#include "model/assign.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/entry.h"
#include "model/holidays.h"
#include "panels/away_picker.h"
#include "schedfile/open_addon.h"
#include "schedfile/paste_setter.h"
#include "schedfile/reader.h"
#include "schedfile/rule_hooks.h"
#include "shell/ask_dialog.h"
#include "shell/box_common.h"
#include "shell/browser.h"
#include "shell/date_picker.h"
#include "shell/dialog_helpers.h"
#include "shell/dispatch.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/prompt_box.h"
#include "shell/prompts.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/status_line.h"
#include "shell/timers.h"
#include "shell/toolbox_mgr.h"
#include "shell/tutorial.h"
#include "shell/tutorial_start.h"
#include "tally/compute.h"
#include "tally/templates.h"
#include "tally/view_period.h"
#include "views/geometry.h"
#include "views/hotspots.h"
#include "views/inplace_edit.h"
#include "views/list_item.h"
#include "views/toolbar.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "web/box_refresh.h"
#include "web/client_state.h"
#include "web/holiday_download.h"
#include "web/online_edits.h"
#include "web/reply_packet.h"
#include "web/xsched.h"

// The message dialogs' No button reads "Create a new clinic" on a clinic page.
static int clinic_page_current() {
    return cpg && cpg->kind_field == PAGE_CLINIC;
}

// A dialog item's hover tip in the views' hover regions.
static hotspot_rec *item_tip_region(win_rec *w, const char *text, int item, const rect_rec *r, int replace) {
    if (!add_hotspot_rect(w, text, 0, item, r, nullptr, replace ? HOTSPOT_REPLACE : 0)) return nullptr;
    return (hotspot_rec *)found_obj;
}

static void item_tip_regions_gone(win_rec *w) {
    remove_hotspots(w, nullptr);
}

// Typing into a box's edit field: the hover tip goes; the record the cursor
// cell holds is kept (on a block page's service cell, the service: the
// cell's own id).
static void edit_field_start() {
    tip_cancel();
    edit_cell_kind = cpg ? cursor_cell_kind() : 0;
    edit_obj_id = cpg ? cell_obj_id(cursor_col, cursor_row) : 0;
}

// After a move of the cursor the Find box shows the new cell's entry; in its
// Remove mode refresh_all_views has refreshed it already.
static void find_follows_cursor() {
    if (find_mode != FIND_MODE_REMOVE) refresh_find_dialog();
}

// The modifier keys a playing tutorial holds down.
static int tutorial_held_keys() {
    return tutorial_hook_running() ? tut_mod_keys : 0;
}

// The schedule file dialog's part: the held admin password stands in the
// login field while the web client has an account or nothing is open.
static const char *addon_held_password() {
    return admin_pwd[0] && (web_account_flag || !page_list) ? admin_pwd : nullptr;
}

static int addon_open_at_once() {
    return web_wants_open;
}

static int addon_restoring_backup() {
    return restoring_backup;
}

// "Open from Kavri": the retrieval the web client knows, the server backup
// being restored, or the schedule of the login.
static int addon_open_from_service(const char *login) {
    web_open_failed = 0;
    int read;
    if (retrieval_entry[0] && strcmp(login, retrieval_entry) == 0) {
        char name[sizeof retrieval_file + 8];
        snprintf(name, sizeof name, "%s_0.sch", retrieval_file);
        read = retrieve_schedule(name);
    } else if (restoring_backup) {
        read = show_backup_list() ? 1 : -1;
    } else {
        if (*login) snprintf(settings.web_login, sizeof settings.web_login, "%s", login);
        open_field_up = 1;
        web_transaction(4);
        open_field_up = 0;
        read = web_failed || web_open_failed ? -1 : 1;
    }
    return read > 0 && !web_open_failed;
}

// A new load of a schedule forgets the online edits the last one took.
static void oled_new_load() {
    free_oled_list();
    oled_applied_count = 0;
    oled_first_day = sched_last_jd;
    oled_last_day = 0;
}

// Cell entry: the General Setup box at the list the page's entries come
// from, and the in-place editor with the entry's keystroke-saver setting.
static int entry_setup_box(int clinics) {
    return show_general_setup(clinics ? GENERAL_SETUP_CLINICS : GENERAL_SETUP_SERVICES);
}

static int entry_edit_cell(char *text, int size, int keystroke_saver, uint8_t *end_reason) {
    uint8_t keep_saver = keystroke_saver_on;
    keystroke_saver_on = (uint8_t)keystroke_saver;
    int ok = edit_cursor_cell(text, size);
    keystroke_saver_on = keep_saver;
    *end_reason = editor_end_reason;
    return ok;
}

void install_layer_hooks() {
    item_tip_hooks.add_region = item_tip_region;
    item_tip_hooks.remove_regions = item_tip_regions_gone;
    edit_field_hooks.start = edit_field_start;
    edit_field_hooks.mouse = edit_hook_mouse;
    prompt_hooks.proc = prompt_proc;
    prompt_hooks.hold_timers = timer_hold;
    ask_clinic_page_hook = clinic_page_current;
    held_mod_keys_hook = tutorial_held_keys;
    note_marker_hook = do_draw_note_marker;
    skill_gate_hook = do_skill_gate;
    shell_hooks.timer_set = do_timer_set;
    shell_hooks.timer_start = do_timer_start;
    shell_hooks.timer_stop = do_timer_stop;
    shell_hooks.timer_kill = do_timer_kill;
    shell_hooks.status_message = do_status_message;
    shell_hooks.status_line_draw = do_status_line_draw;
    shell_hooks.set_last_update_note = do_set_last_update_note;
    shell_hooks.status_last_update = do_status_last_update;
    shell_hooks.update_client_size = do_update_client_size;
    shell_hooks.update_hover_cursor = do_update_hover_cursor;
    shell_hooks.tip_cancel = do_tip_cancel;
    shell_hooks.do_command = dispatch_command;
    shell_hooks.infobox_is_open = do_infobox_is_open;
    shell_hooks.toggle_tool_box = do_toggle_tool_box;
    shell_hooks.tool_box_index = do_tool_box_index;
    shell_hooks.tool_windows_close = do_tool_windows_close;
    shell_hooks.open_help_page_web = do_open_help_page_web;
    shell_hooks.tutorial_start_checked = do_tutorial_start_checked;
    shell_hooks.pick_date = do_pick_date;
    change_hooks.compute_tallies = do_compute_tallies;
    change_hooks.tally_service_rows = do_tally_service_rows;
    change_hooks.tally_service_staff = do_tally_service_staff;
    change_hooks.tally_single_row = do_tally_single_row;
    change_hooks.tally_if_needed = do_tally_if_needed;
    change_hooks.tally_new_year = do_tally_new_year;
    change_hooks.refresh_all_views = do_refresh_all_views;
    change_hooks.refresh_find_for_cursor = find_follows_cursor;
    change_hooks.redraw_cursor_cell = do_redraw_cursor_cell;
    change_hooks.redraw_cells = do_redraw_cells;
    change_hooks.redraw_row = do_redraw_row;
    change_hooks.redraw_all_cells = do_redraw_all_cells;
    change_hooks.redraw_header = do_redraw_header;
    change_hooks.redraw_client = do_redraw_client;
    change_hooks.full_redraw = do_full_redraw;
    open_addon_hooks.held_password = addon_held_password;
    open_addon_hooks.open_at_once = addon_open_at_once;
    open_addon_hooks.restoring_backup = addon_restoring_backup;
    open_addon_hooks.open_from_service = addon_open_from_service;
    online_edit_hooks.apply = apply_oled;
    online_edit_hooks.new_load = oled_new_load;
    online_edit_hooks.finish_staff = finish_new_staff;
    online_edit_hooks.check_majority = check_msga_majority;
    file_rule_hooks.clean_rules_after_load = clean_rules_after_load;
    file_rule_hooks.build_rule_links = build_rule_links;
    file_rule_hooks.scan_away_services = scan_away_services;
    file_rule_hooks.staff_avail = staff_avail;
    file_rule_hooks.link_position = link_position;
    file_rule_hooks.holds_cursor_shift = holds_cursor_shift;
    file_rule_hooks.link_member_for_entry = link_member_for_entry;
    page_setup_refresh_hook = refresh_page_setup;
    otsids_clear_hook = clear_otsids_selection;
    content_people_hook = content_listed_people;
    xsched_links_hook = resolved_person_links;
    list_item_painter = paint_list_item;
    clinic_mask_hook = staffed_lines_mask;
    duty_title_hook = view_title;
    view_period_hook = set_view_period;
    late_box_hook = open_late_box;
    holiday_fetch_hook = dl_holis;
    requests_waiting_hook = [] { return requests_announced; };
    strip_end_moved_hook = place_away_picker;
    sel_people_hooks.staff_active_share = staff_active_share;
    sel_people_hooks.staff_can_work = staff_can_work;
    sel_people_hooks.staff_fte = staff_fte;
    sel_people_hooks.person_conflicts = person_conflicts;
    sel_people_hooks.check_day_after = check_day_after;
    sel_people_hooks.check_day_after_quiet = check_day_after_quiet;
    sel_people_hooks.link_next = link_next;
    assign_hooks.run_day_after = run_day_after;
    assign_hooks.fill_min_run = fill_min_run;
    assign_hooks.personal_template = personal_template;
    assign_hooks.apply_personal_template = apply_personal_template;
    assign_hooks.apply_template_pattern = apply_template_pattern;
    entry_hooks.infobox_is_open = infobox_is_open;
    entry_hooks.show_infobox = show_infobox;
    entry_hooks.show_entry_setup = entry_setup_box;
    entry_hooks.set_cursor_cell = set_cursor_cell;
    entry_hooks.set_cell_by_entry_text = set_cell_by_entry_text;
    entry_hooks.edit_cursor_cell = entry_edit_cell;
    entry_hooks.forward_pending = editor_forward_pending;
    entry_hooks.add_empty_row = add_empty_row;
}
