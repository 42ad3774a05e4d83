// The program's reset hooks. See record_hooks.h and model/record_hooks.h.
//
// The model frees and makes records without naming the globals of the
// layers above it; each of those layers keeps its routine here, where the
// shell, which may call every layer, hands them to the model.
#include "shell/cell_popup.h"
#include "shell/record_hooks.h"

#include <cstdio>
#include <cstring>

#include "model/block_window.h"
#include "model/cond_node.h"
#include "model/contact_id.h"
#include "model/contacts.h"
#include "model/notes.h"
#include "model/recent.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/view_presets.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/content_box.h"
#include "panels/content_presets.h"
#include "panels/note_marks.h"
#include "panels/note_ops.h"
#include "panels/page_title.h"
#include "panels/prefs.h"
#include "panels/setup.h"
#include "panels/xwl_box.h"
#include "panels/xwl_list.h"
#include "rules/request_rows.h"
#include "rules/rule_writer_edit.h"
#include "rules/side_box.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "schedfile/new_schedule.h"
#include "schedfile/reader.h"
#include "schedfile/save.h"
#include "schedfile/undo_files.h"
#include "shell/carrier_popup.h"
#include "shell/grid_popup.h"
#include "shell/layer_hooks.h"
#include "shell/option_popups.h"
#include "shell/status_line.h"
#include "shell/page_shown.h"
#include "shell/rsinn.h"
#include "shell/messages.h"
#include "shell/startup.h"
#include "shell/startup_support.h"
#include "shell/status_hooks.h"
#include "shell/tutorial.h"
#include "tally/pairs_box.h"
#include "tally/points_box.h"
#include "tally/tally_hooks.h"
#include "model/block_window.h"
#include "views/drag_state.h"
#include "views/legend.h"
#include "views/page_heading.h"
#include "views/person_view.h"
#include "views/print.h"
#include "views/print_sheets.h"
#include "views/rule_picture.h"
#include "web/operations.h"
#include "web/outside_ids.h"
#include "web/reply_packet.h"
#include "web/reply_packet.h"
#include "web/request_marks.h"
#include "web/retrieve.h"
#include "web/shad_ids.h"
#include "web/swaps.h"
#include "web/transport.h"
#include "web/view_marks.h"
#include "web/xsched.h"

// Rules: a new rule takes the Rule Writer's rule type; the rule being run or
// written goes with its record, so nothing reaches the freed rule or its
// conditions through cur_rule and cur_cond; a record the side boxes are
// bound to is forgotten, and they fall back to the cursor.
static void rules_hook(obj_rec *r, int kind, int event) {
    if (event == RECORD_MADE) {
        if (kind == OBJ_RULE) r->kind_field = logic_rule_type;
        return;
    }
    // The rule the Rule Writer last opened belonged to the schedule that
    // goes: a rule of the next one with the same id is opened, not taken
    // for it.
    if (event == DOCUMENT_CLEARED) logic_rule_id = 0;
    if (event != RECORD_FREED) return;
    if (kind == OBJ_SERVICE || kind == OBJ_LINE || kind == OBJ_CLINIC) {
        if (side_box_bound == (service_rec *)r) side_box_bound = nullptr;
    } else if (kind == OBJ_RULE) {
        if (r == (obj_rec *)cur_rule) {
            cur_rule = nullptr;
            cur_cond = nullptr;
        }
        for (cond_node *n = r->first_cond; n && cur_cond; n = n->next)
            if (n == cur_cond) cur_cond = nullptr;
    }
}

// Views: the painters' row lists hold lines; rebuilt on the next use, they
// never hand out a freed one.
static void views_hook(obj_rec *r, int kind, int event) {
    // The Content box refills its list when a record comes or goes.
    if (event == RECORD_MADE || event == RECORD_FREED || event == DOCUMENT_CLEARED) content_list_changes++;
    if (event == DOCUMENT_CLEARED || (event == RECORD_FREED && kind == OBJ_LINE)) {
        page_rows[0] = row_list_other[0] = nullptr;
        row_list_cache = nullptr;
        // The slot caches hold the lines' overflow by id.
        forget_service_caches();
    }
    // What an applied year window replaced belongs to pages that go.
    if (event == DOCUMENT_CLEARED || (event == RECORD_FREED && kind == OBJ_PAGE)) forget_block_windows();
    if (event == DOCUMENT_CLEARED) {
        // The person view shows a record of the document, and a print
        // pass's hidden rows name records of it.
        forget_person_view();
        forget_sheet_rows(nullptr);
    }
    if (event == RECORD_FREED) forget_sheet_rows(r);
}

// The schedule file's header values and the tally tweaks belong to the
// document.
static void document_hook(obj_rec *r, int kind, int event) {
    // The request shadows belong to their people.
    if (event == RECORD_FREED && kind == OBJ_STAFF) forget_request_shadows((staff_rec *)r);
    if (event != DOCUMENT_CLEARED) return;
    forget_request_shadows(nullptr);
    // The last-update note shown was the schedule's that goes: the next
    // one shows its own, even when its text is the same.
    do_status_last_update(0);
    reset_header_values();
    reset_view_presets();
    forget_calendar_positions();
    clear_tweaks();
    forget_setup_picks();
}

// A requests packet's dropped rows and notes are told once its body is read.
static void tell_packet_drops() {
    tell_dropped_requests();
}

// A note of a requests packet goes onto the person's day, the person then
// marked as changed for the requests view.
static int store_request_note(staff_rec *s, int index, int span, int publish, const char *text) {
    if (!note_set(s, nullptr, publish, 0, index, 0, span, 0, 0, 0, text, 0, 0)) return 0;
    mark_request_changes(s);
    return 1;
}

static void mark_row_changes(staff_rec *s) {
    mark_request_changes(s);
}

// A requests packet on the Clipboard: detected (0) or pasted (1).
static int clipboard_packet(int mode) {
    return apply_request_packet(mode, nullptr);
}

// Preferences switched the web-client mode: on, the password check, publish
// and check-out; off, the check-out is released.
static void prefs_web_client_follow_up(int publish_arg, int on, int tracking) {
    if (on)
        turn_on_web_client(publish_arg, tracking);
    else if (chko_str[0])
        turn_off_web_client();
}

// Preferences' "Import - Export" buttons.
static int prefs_fetch_follow_up(int button) {
    if (button == 952) return fetch_andor_list();
    return fetch_shad_ids(button == 950 ? 1 : 7);
}

// A schedule's first pages exist: its kind's menus, and its file (when it
// has one) first among the recent files.
static void on_first_finish() {
    set_document_menu();
    if (doc_fn && doc_fn[0]) add_recent_file(doc_fn);
}

// A new schedule is built in the General setup, from its service list.
static void open_new_schedule_setup() {
    show_general_setup(GENERAL_SETUP_SERVICES);
}

// The staffing-link box fetches the link lists of other groups' schedules.
static int xwl_run_web_op(int op, int group) {
    link_group = group;
    web_transaction(op);
    link_group = 0;
    return !web_failed;
}

// A site schedule's General setup reads the group's whole staff list,
// which the service sends as a file.
static int fetch_group_staff(const char *path) {
    dl_fp = fopen(path, "wb");
    if (!dl_fp) return 0;
    web_transaction(16);
    if (dl_fp) fclose(dl_fp), dl_fp = nullptr;
    return !web_failed;
}

// The contact box's "s" button opens the carrier menu of the entry.
static int contact_carrier_menu(staff_rec *p, int entry) {
    return pick_msg_carrier(p, entry, nullptr) != nullptr;
}

// The points box reads and stores a person's staff id in the contact
// entries.
static int points_staff_id_text(const staff_rec *p, char *out, int size) {
    out[0] = 0;
    if (!contact_id(p) && !contact_id_text[0]) return 0;
    return snprintf(out, (size_t)size, "%s", contact_id_text);
}

static int points_set_staff_id(staff_rec *p, const char *value) {
    char now[101] = "";
    points_staff_id_text(p, now, sizeof now);
    if (!strcmp(now, value)) return 0;
    if (set_contact_id(p, value) >= MAX_CONTACTS) {
        msg_ok("There is no room for a staff id among this person's contact entries.");
        return 0;
    }
    return 1;
}

static int points_support_session() {
    return support_session != 0;
}

// The line takes the marker of the lines that carry its outside id.
static void points_mark_line_id(const obj_rec *line) {
    int mode = otsids_mode;
    otsids_mode = SHAD_SHIFTS;
    clear_extid_marker(line);
    mark_extid_rows(line->abbr2, 0, nullptr);
    otsids_mode = mode;
}

void install_record_hooks() {
    add_record_hook(document_hook);
    add_record_hook(rules_hook);
    add_record_hook(views_hook);
    install_status_hooks();
    install_page_switch_hooks();
    install_undo_file_hooks();
    install_layer_hooks();
    install_rule_picture();
    note_recipients_forget = forget_note_recipient;
    page_title_source = preset_page_title;
    pairs_open_didactic = [] { return OpContBox(CM_DIDACTIC); };
    print_note_colors = note_colors_for_print;
    packet_line_hook = packet_body_tag;
    packet_done_hook = tell_packet_drops;
    request_packet_hook = clipboard_packet;
    request_note_store = store_request_note;
    request_changes_mark = mark_row_changes;
    prefs_web_client_changed = prefs_web_client_follow_up;
    prefs_fetch_outside = prefs_fetch_follow_up;
    new_schedule_setup = open_new_schedule_setup;
    first_finish_hook = on_first_finish;
    xwl_web_op = xwl_run_web_op;
    group_staff_fetch = fetch_group_staff;
    xwl_reply_sid = reply_sid;
    install_web_view_marks();
    held_admin_pwd = admin_pwd, held_admin_pwd_size = (int)sizeof admin_pwd;
    link_note_parser = parse_link_note;
    xwl_resolve_link = resolve_xsched_link;
    msg_carrier_menu = contact_carrier_menu;
    trade_pool_browse = browse_swap_pool;
    trade_pool_menu = giveaway_popup;
    line_rule_popup = whos_on_toggle;
    condensed_changed = goto_line_row;
    legend_collect_notes = collect_legend_notes;
    tutorial_wait_hook = tutorial_wait;
    points_box_hooks = {points_staff_id_text, points_set_staff_id, points_support_session,
                        points_mark_line_id};
}
