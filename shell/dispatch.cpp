// The command dispatcher.
//
// Every command first clears `cancelled`, takes the main window as the
// drawing target and cancels a hover tip; every way out releases the drawing
// target. Then the ranges (block pages, popup choices, staff moves, recent
// files) and one handler per id from the tables below.
//
// The option toggles and the box toggles are tables.
#include "shell/dispatch.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/rule_engine.h"
#include "model/sort_rows.h"
#include "model/start_page.h"
#include "model/term.h"
#include "model/view_flags.h"
#include "panels/away_picker.h"
#include "panels/note_box.h"
#include "panels/find_box.h"
#include "panels/find_ops.h"
#include "panels/gme_toggle.h"
#include "panels/prefs.h"
#include "panels/print_box.h"
#include "panels/refresh.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/setup.h"
#include "platform/input.h"
#include "platform/window.h"
#include "rules/avail_view.h"
#include "rules/box_refresh.h"
#include "schedfile/clipboard.h"
#include "schedfile/installer.h"
#include "schedfile/new_year.h"
#include "schedfile/row_clip.h"
#include "shell/browser.h"
#include "shell/cmdline.h"
#include "shell/commands.h"
#include "shell/commands_file.h"
#include "shell/day_flags.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/popup_items.h"
#include "shell/row_popup.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "shell/tutorial.h"
#include "shell/view_commands.h"
#include "tally/col_unit_cmd.h"
#include "views/draw.h"
#include "views/highlight.h"
#include "views/offsched.h"
#include "views/person_view.h"
#include "views/preview.h"
#include "views/redraw.h"
#include "views/redraw.h"
#include "web/last_year_ids.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/swaps.h"

unsigned char recent_open;
unsigned char open_backup_mode;
int commands_run;
unsigned last_command;

// ---------------------------------------------------------------------------
// Option toggles: the settings byte becomes 1 when it was 0, else 0.

struct toggle_rec {
    unsigned id;
    uint8_t *field;
};

static const toggle_rec toggles[] = {
    {CMD_MOVE_TO_EMPTY, &settings.move_to_empty},
    {CMD_ALT_ABBREV, &settings.alt_abbrev},
    {CMD_GO_HOME, &settings.go_home_post_call},
    {CMD_MONTH_BREAKS, &settings.cal_month_breaks},
    {CMD_LABELS_IN_CELLS, &settings.cal_labels_in_cells},
    {CMD_WEEKDAY_HEADER, &settings.cal_weekday_header},
    {CMD_DARKEN_BORDER, &settings.darken_class_border},
    {CMD_SPLIT_RED, &settings.split_blocks_red},
    {CMD_CLINIC_DAYS_RIGHT, &settings.clinic_days_right},
    {CMD_ABBREV_WITH_NAME, &settings.abbrev_with_name},
    {CMD_SHIFT_TIMES, &settings.shift_times_shown},
    {CMD_HL_POOLED, &settings.hl_pooled},
    {CMD_ASTERISK_DUALS, &settings.asterisk_duals},
    {CMD_USE_ABBREVS, &settings.use_abbreviations},
    {CMD_FLAG_OFF_SERVICE, &settings.flag_off_service},
    {CMD_STAFFING_PROBLEMS, &settings.show_staffing_problems},
    {CMD_CALL_DAYS, &settings.show_call_days},
    {CMD_TOOLBAR, &settings.show_toolbar},
    {CMD_PAGE_TITLE, &settings.show_page_title},
    {CMD_SHOW_REQUESTS, &settings.show_requests},
    {CMD_PREREQ_CHECK, &settings.prereq_check_on},
    {CMD_SPLIT_SW_DZ, &settings.split_sw_dz},
    {CMD_SPOUSE_PROBLEMS, &settings.spouse_problems},
    {CMD_FLAG_NEW_REQUESTS, &settings.flag_new_requests},
    {CMD_COLOR_BY_TYPE, &settings.color_by_type},
    {CMD_CLINIC_DAYS, &settings.show_clinic_days},
    {CMD_FLAG_CONFLICTS, &settings.flag_conflicts},
};

static void toggle(uint8_t *field) {
    *field = *field ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Tool boxes: the command opens or closes the box of that template.

struct box_cmd_rec {
    unsigned id;
    const char *tmpl;
};

static const box_cmd_rec box_cmds[] = {
    {CMD_XCOVER, "XCOVER"},       {CMD_WEEKLY_CLINICS, "CLINIC"}, {CMD_STAFF_REQ, "STAFF_REQ"},
    {CMD_STAFFED_WITH, "STBY"},   {CMD_STAFF_POOL, "POOL"},       {CMD_FONT, "FONT"},
    {CMD_CONTENT, "CONT"},        {CMD_PAIRINGS, "PAIRS"},        {CMD_HOLIDAYS, "DZOFF"},
    {CMD_PATTERNS, "CPAT"},       {CMD_TARGETS, "TARGET"},        {CMD_TALLY_PERIOD, "TSPAN"},
    {CMD_STAFF_DOW, "STAFF_DOW"}, {CMD_CLINIC_BOX, "HALFD"},      {CMD_PREREQS, "PQ"},
    {CMD_SPOUSE, "SPOUSE"},       {CMD_ALTER_EGO, "AEGO"},        {CMD_AUTOSCHEDULER, "CALL_BRAIN"},
    {CMD_TEMPLATE, "TEMPLATE"},   {CMD_DAY_AFTER, "DAR"},         {CMD_RULE_WRITER, "LOGIC"},
    {CMD_SUBSCRIPTIONS, "CSO1"},  {CMD_PENDING_REQUESTS, "PPTO"}, {CMD_NOTE_BOX, "PNOTE"},
    {CMD_INFOBOX, "DET"},
};

// ---------------------------------------------------------------------------
// Handlers with their own work.

static void about_box() {
    msg_ok("Tarvex Scheduler\r\rSchedules for the medical staff of a hospital department:\rblock "
           "rotations, call and shift pages, clinics, requests and tallies.");
}

// The file changed under the open document: the latest copy is read again.
static void reload_document() {
    const char *doc = file_doc_name();
    if (!doc || !*doc) return;
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", doc);
    if (file_open_schedule(path))
        msg_ok(
            "I loaded the latest copy of the schedule.\r\rYou'll need to re-enter the change you just made.");
    else if (cancelled)
        // The close question's save was declined or cancelled: the change
        // stays in the open schedule and the newer file on disk is untouched.
        msg_ok(
            "I did not load the latest copy of the schedule.\r\rYour change is still in the open schedule, "
            "and the newer\rfile was not overwritten.");
}

static void cmd_refresh() {
    if (key_state(VKEY_SHIFT) & 0x8000) {
        invalidate_rect(main_hwnd, nullptr, 0);
        update_window(main_hwnd);
    } else
        toggle_cursor_day_flag(DF_REMOTE); // the remote mark of the cursor row's day
}

// Leaves the person view and takes its picker away.
static void leave_person_view() {
    enter_person_view(0);
    show_away_picker();
}

// The call (40055), shift (40081) or clinic page (40114): the person view
// is left and the block page shown is remembered for the way back.
static void show_page_of_type(unsigned id) {
    if (person_view) leave_person_view();
    if (block_page && cpg) last_block_page_id = cpg->id;
    godpg(id == CMD_CALL_PAGE ? PAGE_CALL : id == CMD_SHIFT_PAGE ? PAGE_SHIFT : PAGE_CLINIC, 0);
}

// The person view (40120): one person's own schedule, on or off, with its
// away picker in the toolbar; everyone listed as a table or one person as a
// calendar by the view-as setting (Ctrl flips it for a toolbar click,
// lparam 1). Asked for in the other form while it is shown, the view
// changes form instead of closing.
static void person_view_cmd(intptr_t lparam) {
    int table = settings.view_as_table ? 1 : 0;
    if (lparam == 1 && (key_state(VKEY_CONTROL) & 0x8000)) table = !table;
    if (person_view && person_table_view != table)
        set_person_view_form(table);
    else if (person_view)
        enter_person_view(0);
    else {
        leave_stats_view();
        person_table_view = (unsigned char)table;
        if (!enter_person_view(1)) return;
    }
    if (person_view && person_table_view) person_table_cursor();
    show_away_picker();
    full_redraw();
    refresh_all_views();
}

// Improve case... (154): names typed in capitals become mixed case over the
// list of the page's rows, after a question that shows what it does.
static void improve_case_cmd() {
    char question[160];
    snprintf(question, sizeof question, "Change case on names to use more lower-case?\re.g. %s     (No undo)",
             improve_case_example());
    if (ask_yes_no_cancel(question, nullptr, 0) == 1) improve_name_case(nullptr);
}

// Pattern fill (40016): on block pages the block autofill, elsewhere the
// call and shift pages' pattern fill, whose availability marks then change.
static void autofill_cmd() {
    if (block_page) {
        toggle(&settings.autofill_block);
        return;
    }
    toggle(&settings.autofill_on);
    refresh_avail_view(1);
    refresh_all_views();
}

// The print preview's menu commands; nothing while it is closed.
static void preview_command(unsigned id) {
    if (!preview_state) return;
    switch (id) {
    case CMD_PV_ZOOM_OUT:
        preview_save_rect(1);
        break;
    case CMD_PV_SHRINK:
        adjust_print_scale(-0.1f);
        break;
    case CMD_PV_ENLARGE:
        adjust_print_scale(0.1f);
        break;
    case CMD_PV_RESET:
        adjust_print_scale(0);
        break;
    case CMD_PV_ZOOM_IN:
        msg_ok(
            "Click and drag to draw a zoom rectangle on the preview.\rWhen you release the mouse button, the "
            "area within the\rzoom rectangle will fill the preview screen.");
        break;
    case CMD_PV_PREV:
    case CMD_PV_NEXT:
        if (preview_item_enabled(id)) preview_turn_page(id == CMD_PV_PREV ? -1 : 1);
        break;
    case CMD_PV_PRINT:
        end_preview();
        print_command(1);
        break;
    case CMD_PV_CLOSE:
        end_preview();
        break;
    }
}

// The commands with a handler of their own, one row per id.

typedef void (*cmd_fn)(unsigned id, intptr_t lparam);

struct cmd_rec {
    unsigned id;
    cmd_fn run;
};

static void cmd_refresh_key(unsigned, intptr_t) {
    cmd_refresh();
}

static void cmd_preview(unsigned id, intptr_t) {
    preview_command(id);
}

static void cmd_page_of_type(unsigned id, intptr_t) {
    show_page_of_type(id);
}

static void cmd_view_format(unsigned id, intptr_t) {
    format_cmd(id == CMD_CALENDAR ? VIEW_CALENDAR : VIEW_TABLE);
}

static void cmd_column_unit(unsigned id, intptr_t) {
    column_unit_command((int)(id - CMD_UNIT_DAY));
}

static const cmd_rec commands[] = {
    {CMD_GENERAL_SETUP, [](unsigned, intptr_t) { show_general_setup(-1); }},
    {CMD_GME_PAGE, [](unsigned, intptr_t) { gme_page_toggle(0); }},
    {CMD_GENERAL_SETUP_AT,
     [](unsigned, intptr_t lparam) {
         // A schedule saved during its initial set-up reopens it on that tab.
         setup_wizard_tab = (int)lparam;
         show_general_setup(-2);
     }},
    {CMD_TUTORIALS, [](unsigned, intptr_t) { tutorial_chooser_open(); }},
    {CMD_HELP, [](unsigned, intptr_t) { open_service_page("Help.shtml"); }},
    {CMD_NEWS, [](unsigned, intptr_t) { open_service_page("Newsfeed.shtml"); }},
    {CMD_OPEN, [](unsigned, intptr_t) { file_open_cmd(nullptr); }},
    {CMD_EXIT,
     [](unsigned, intptr_t) {
         shell_flags = 0;
         shutdown_app(1);
     }},
    {CMD_NEW,
     [](unsigned, intptr_t) {
         // With the note box open, Ctrl+N goes to it instead of a new schedule.
         if (note_box_open() && (key_modifiers() & KEY_MOD_CTRL))
             open_note_box();
         else
             file_new_cmd();
     }},
    {CMD_SAVE, [](unsigned, intptr_t) { file_save_cmd(); }},
    {CMD_PUBLISH, [](unsigned, intptr_t) { run_web_dialog(); }},
    {CMD_WEB_OP10, [](unsigned, intptr_t) { web_transaction(10); }},
    {CMD_SAVE_AS, [](unsigned, intptr_t) { file_save_as_cmd(); }},
    {CMD_STARTUP_LOOP, [](unsigned, intptr_t) { startup_dialog_loop(); }},
    {CMD_RECOUNT,
     [](unsigned, intptr_t) {
         if (cpg) count_page_rows();
         full_redraw();
     }},
    {CMD_REFRESH, cmd_refresh_key},
    {CMD_TUT_CLICK, cmd_refresh_key},
    {CMD_UNDO, [](unsigned, intptr_t) { file_undo(); }},
    {CMD_REDO, [](unsigned, intptr_t) { file_redo(); }},
    {CMD_CUT, [](unsigned, intptr_t) { cut_command(); }},
    {CMD_COPY, [](unsigned, intptr_t) { copy_command(); }},
    {CMD_COPY_TEXT, [](unsigned, intptr_t) { copy_view_to_clipboard(1); }},
    {CMD_COPY_IMAGE, [](unsigned, intptr_t) { copy_view_to_clipboard(2); }},
    {CMD_PRINT, [](unsigned, intptr_t) { print_command(0); }},
    {CMD_PRINT_PREVIEW, [](unsigned, intptr_t) { set_preview_mode(1); }},
    {CMD_PV_ZOOM_OUT, cmd_preview},
    {CMD_PV_SHRINK, cmd_preview},
    {CMD_PV_ENLARGE, cmd_preview},
    {CMD_PV_RESET, cmd_preview},
    {CMD_PV_ZOOM_IN, cmd_preview},
    {CMD_PV_PREV, cmd_preview},
    {CMD_PV_NEXT, cmd_preview},
    {CMD_PV_PRINT, cmd_preview},
    {CMD_PV_CLOSE, cmd_preview},
    {CMD_PASTE,
     [](unsigned, intptr_t) {
         if (check_row_clipboard())
             row_heading_popup('p'); // a copied schedule row on a row heading
         else
             paste_command();
     }},
    {CMD_HIGHLIGHT_POPUP, [](unsigned, intptr_t) { highlight_popup(); }},
    {CMD_BLOCK_SCHEDULE, [](unsigned, intptr_t) { select_start_page(1); }},
    {CMD_KEYSTROKE_SAVER,
     [](unsigned, intptr_t) {
         toggle(&settings.keystroke_saver);
         if (!acad_sched) {
             char text[64];
             snprintf(text, sizeof text, "Keystroke saver is %s.", settings.keystroke_saver ? "on" : "off");
             msg_ok(text);
         }
     }},
    {CMD_MOVE_DOWN,
     [](unsigned, intptr_t) { settings.move_after_entry = settings.move_after_entry == 2 ? 0 : 2; }},
    {CMD_MOVE_RIGHT,
     [](unsigned, intptr_t) { settings.move_after_entry = settings.move_after_entry == 1 ? 0 : 1; }},
    {CMD_SORT_ROWS, [](unsigned, intptr_t) { sort_rows(); }},
    {CMD_CALL_PAGE, cmd_page_of_type},
    {CMD_SHIFT_PAGE, cmd_page_of_type},
    {CMD_CLINIC_PAGE, cmd_page_of_type},
    {CMD_STATISTICS, [](unsigned, intptr_t) { statistics_cmd(); }},
    {CMD_ALL_STAFF, [](unsigned, intptr_t) { all_staff_cmd(); }},
    {CMD_BY_SERVICE, [](unsigned, intptr_t) { by_service_cmd(); }},
    {CMD_SERVICE_REPORT, [](unsigned, intptr_t) { service_report_cmd(); }},
    {CMD_CLINIC_REPORT, [](unsigned, intptr_t) { clinic_report_cmd(); }},
    {CMD_TRANSPOSE, [](unsigned, intptr_t) { transpose_cmd(); }},
    {CMD_SITE_VIEW, [](unsigned, intptr_t lparam) { site_view_cmd(lparam); }},
    {CMD_PERSON_VIEW, [](unsigned, intptr_t lparam) { person_view_cmd(lparam); }},
    {CMD_REQUESTS,
     [](unsigned, intptr_t) {
         if (requests_hwnd[TABLE_REQUESTS])
             close_requests_box(TABLE_REQUESTS);
         else
             show_requests_dialog();
     }},
    {CMD_TABLE, cmd_view_format},
    {CMD_CALENDAR, cmd_view_format},
    {CMD_SETUP, [](unsigned, intptr_t) { show_setup_dialog(nullptr); }},
    {CMD_NEW_BLOCK_PAGE, [](unsigned, intptr_t) { new_block_page(); }},
    {CMD_IMPORT, [](unsigned, intptr_t) { import_class(); }},
    {CMD_ABOUT, [](unsigned, intptr_t) { about_box(); }},
    {CMD_HILITE,
     [](unsigned, intptr_t) {
         // The highlight itself is drawn by the page painters.
         settings.hl_match = settings.hl_match ? 0 : 1;
         full_redraw();
     }},
    {CMD_XCOV_MARKERS,
     [](unsigned, intptr_t) {
         if (transposed_view)
             settings.xcov_markers_t = settings.xcov_markers_t ? 0 : 1;
         else
             settings.xcov_markers = settings.xcov_markers == 1 ? 0 : 1;
         full_redraw();
     }},
    {CMD_XCOV_MARKERS2,
     [](unsigned, intptr_t) {
         settings.xcov_markers = settings.xcov_markers == 2 ? 0 : 2;
         full_redraw();
     }},
    {CMD_RELOAD_DOC, [](unsigned, intptr_t) { reload_document(); }},
    {CMD_OFFSCHED_CHECK, [](unsigned, intptr_t) { run_offsched_prompt(); }},
    {CMD_REPAINT_ROWS,
     [](unsigned, intptr_t lparam) {
         if (!cpg || calendar_view) return;
         if (lparam == 0)
             redraw_cells(0, 1, 0, page_row_count);
         else
             redraw_row((int)lparam);
     }},
    {CMD_REHIGHLIGHT, [](unsigned, intptr_t) { rehighlight_timer(0); }},
    {CMD_LEVEL_BAND,
     [](unsigned, intptr_t lparam) {
         if (cpg && (lparam & 1)) redraw_level_band((int)lparam);
     }},
    {CMD_WAIT_CTRL, [](unsigned, intptr_t) { wait_key_release(VKEY_CONTROL); }},
    {CMD_OPEN_YEAR_FILE,
     [](unsigned, intptr_t lparam) {
         today_day_number();
         open_year_file(lparam > 1900 && lparam < 3000 ? (int)lparam : today_year, 0, nullptr);
     }},
    {CMD_CONVERT,
     [](unsigned, intptr_t) {
         // Carried over, the people take last year's ids from the service.
         if (start_next_year(0) == 1 && settings.web_login[0]) match_last_year_ids();
     }},
    {CMD_LAUNCH_INSTALLER, [](unsigned, intptr_t) { launch_installer(); }},
    {CMD_LOAD_REQUEST_PACKET, [](unsigned, intptr_t) { load_request_packet(); }},
    {CMD_GET_SWAPS,
     [](unsigned, intptr_t) {
         if (!setup_opt) get_swaps();
     }},
    {CMD_GET_REQUESTS,
     [](unsigned, intptr_t) {
         if (!setup_opt) get_requests(nullptr, 0);
     }},
    {CMD_UPDATE, [](unsigned, intptr_t) { update_software(); }},
    {CMD_OPEN_BACKUP,
     [](unsigned, intptr_t) {
         open_backup_mode = 1;
         file_open_cmd(nullptr);
         open_backup_mode = 0;
     }},
    {CMD_IMPROVE_CASE, [](unsigned, intptr_t) { improve_case_cmd(); }},
    {CMD_AUTOFILL, [](unsigned, intptr_t) { autofill_cmd(); }},
    {CMD_CLEAR_RULE_CACHE,
     [](unsigned, intptr_t) {
         // Every person's remembered rule results are forgotten at once.
         reset_rule_caches();
         full_redraw();
     }},
    {CMD_PREFERENCES, [](unsigned, intptr_t) { run_preferences(0, main_hwnd, settings.prefs_start_page); }},
    {CMD_UNIT_DAY, cmd_column_unit},
    {CMD_UNIT_1WK, cmd_column_unit},
    {CMD_UNIT_2WK, cmd_column_unit},
    {CMD_UNIT_4WK, cmd_column_unit},
    {CMD_UNIT_CUSTOM, cmd_column_unit},
    {CMD_REPLACE, [](unsigned, intptr_t) { show_replace_box(); }},
    {CMD_FIND, [](unsigned, intptr_t) { show_find_box(); }},
    {CMD_REMOVE, [](unsigned, intptr_t) { show_remove_box(); }},
};

static const cmd_rec *find_command(unsigned id) {
    for (const cmd_rec &c : commands)
        if (c.id == id) return &c;
    return nullptr;
}

// Runs one table handler; returns 1 when the id has one.
static int run_handler(unsigned id, intptr_t lparam) {
    for (const toggle_rec &t : toggles)
        if (t.id == id) {
            toggle(t.field);
            full_redraw();
            // The staff requirement box draws the marks too.
            if (id == CMD_STAFFING_PROBLEMS) fill_staff_req_list();
            return 1;
        }
    for (const box_cmd_rec &b : box_cmds)
        if (b.id == id) {
            toggle_tool_box(tool_box_index(b.tmpl));
            return 1;
        }
    if (id == 0) {
        // A tutorial that ended normally brings its chooser back.
        if (!tutorial_reopen_due()) return 0;
        tutorial_chooser_open();
        return 1;
    }
    if (const cmd_rec *c = find_command(id)) {
        c->run(id, lparam);
        return 1;
    }
    return 0;
}

int command_has_handler(unsigned id) {
    for (const toggle_rec &t : toggles)
        if (t.id == id) return 1;
    for (const box_cmd_rec &b : box_cmds)
        if (b.id == id) return 1;
    return find_command(id) != nullptr;
}

int command_is_built(unsigned id) {
    for (const box_cmd_rec &b : box_cmds)
        if (b.id == id) return tool_boxes[tool_box_index(b.tmpl)].opener != nullptr;
    return command_has_handler(id);
}

// The n-th page of type block, or null.
static page_rec *nth_block_page(int n) {
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK && --n == 0) return (page_rec *)p;
    return nullptr;
}

intptr_t dispatch_command(uintptr_t wparam, intptr_t lparam) {
    unsigned id = (unsigned)(wparam & 0xFFFF);
    cancelled = 0;
    draw_begin(nullptr);
    tip_cancel();
    intptr_t result = 0;
    if (id >= CMD_BLOCK_PAGE_FIRST && id <= CMD_BLOCK_PAGE_LAST) {
        page_rec *pg = nth_block_page((int)id - 200);
        if (pg) goto_page(pg, 1);
        result = default_window_proc(main_hwnd, MSG_COMMAND, wparam, lparam);
    } else if (popup_capture) {
        popup_choice = (unsigned char)(id - 15);
    } else if (id >= CMD_MOVE_ALL_FIRST && id <= CMD_MOVE_ALL_LAST) {
        move_all_staff_to_page((int)id - 410);
    } else if (id >= CMD_MOVE_TO_FIRST && id <= CMD_MOVE_TO_LAST) {
        // Outside a popup, ids 311-330 move staff like the rest of the range.
        move_staff_to_page((int)id - 310);
    } else if (id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST) {
        popup_choice = (unsigned char)(id - 15);
    } else if (id >= CMD_TUT_MENU_FIRST && id <= CMD_TUT_MENU_LAST) {
        tutorial_dummy_menu(id); // a title of the tutorial's dummy menu bar
    } else if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) {
        const char *path = recent_fns[id - CMD_RECENT_FIRST];
        if (*path) {
            recent_open = 1;
            file_open_cmd(path);
            recent_open = 0;
        }
    } else if (run_handler(id, lparam)) {
        commands_run++;
        last_command = id;
    } else {
        result = default_window_proc(main_hwnd, MSG_COMMAND, wparam, lparam);
    }
    draw_end();
    return result;
}
