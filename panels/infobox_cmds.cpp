// The InfoBox's page commands. See infobox_cmds.h.
//
// One handler per control id, in tables by page: each turns one control's
// notification into a view option, a change of a service or page record,
// or the opening of another box. A change of a record is counted (so that
// closing asks to save); a view option is kept in the settings block but
// counts no change. Typed numbers (blocks, block length, view days) apply
// after half a second of quiet through the main window's timers.
//
// Sections: view options; selection-list options; service pages; block
// and view pages; date buttons; spin scroll bars.
#include "panels/infobox_cmds.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/sort_rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/block_dates.h"
#include "panels/block_pattern.h"
#include "panels/clinic_box.h"
#include "panels/clinic_slots.h"
#include "panels/hour_tally_box.h"
#include "panels/infobox.h"
#include "panels/infobox_gme.h"
#include "panels/pending_boxes.h"
#include "panels/pool_box.h"
#include "panels/prefs.h"
#include "panels/prior_rotations.h"
#include "panels/refresh.h"
#include "panels/service_pager.h"
#include "panels/service_settings.h"
#include "panels/staff_req_box.h"
#include "panels/view_span.h"
#include "panels/xcover_box.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/box_refresh.h"
#include "rules/duty_box.h"
#include "rules/rule_writer.h"
#include "rules/side_box.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/period_box.h"
#include "tally/person_count.h"
#include "tally/points_box.h"
#include "tally/tally_ranges.h"
#include "tally/targets_box.h"
#include "views/geometry.h"
#include "views/highlight.h"
#include "views/redraw.h"
#include "views/titles.h"

// Working copies of the options in the settings block: load_list_options fills them and
// store_list_options packs them back. Code that changes one has to store it as well, or the next
// load puts the old value back.
unsigned char list_show_targets;
unsigned char list_show_xcov;
unsigned char list_block_snippet;
unsigned char list_name_mode;
unsigned char clinic_same_time_flag;
unsigned char clinic_flag_with_call;
unsigned char clinic_flag_nopool;
unsigned char flag_switches;
// Zero while no spin bar is being worked. infobox_spin sets 255 at the first step and clears it at
// the end of the scroll; a value of 1 makes that end skip the redraw of the cells.
int spin_hold;
// This hook and condensed_changed may be null, so their callers test them before the call.
void (*line_rule_popup)(service_rec *line);
void (*condensed_changed)(service_rec *service);

enum {
    UNDO_STYLE = 19,
    CMD_TALLY_SHIFT_WORK = 40091,
    CMD_WORKLOAD_TARGETS = 40089,
    IB_PUBLISH = 1216,
    IB_FLAG_SWITCHES = 1315,
    IB_VIEW_DAYS = 1070,
};

// Handlers call this after a click so that the keyboard goes back to the schedule instead of
// staying on a control of the box.
void focus_main() {
    if (main_hwnd) set_focus(main_hwnd);
}

namespace {

// The service the service pages work on, or null.
service_rec *page_service() {
    // Nothing here checks the record's kind before the cast, and the result is null when the
    // cursor refers to no record, so each handler tests it before use.
    return (service_rec *)cursor_service();
}

// A control the page does not have reads as unchecked. The result is exactly 0 or 1, which
// set_service_byte stores in a record as it is.
int check_state(win_rec *dlg, int id) {
    win_rec *b = get_item(dlg, id);
    return b && button_get_check(b) == CHECK_ON;
}

} // namespace

// ============================================================================
// View options
// ============================================================================

// The list options' bits in the settings block.
enum {
    // These values are kept in the settings, so renumbering one would change the meaning of saved
    // options. The eight LO_ bits fill their byte completely (they add up to 255). The CF_ bits
    // repeat low values because they live in a byte of their own.
    LO_TARGETS = 1,
    LO_NO_TALLIES = 2, // tallies are shown unless this is set
    LO_XCOV = 4,
    LO_HIDE_CONFLICTS = 8,
    LO_BUSY_BAR = 16,
    LO_BLOCK_SNIPPET = 32,
    LO_HIDE_OVERLAPS = 64,
    LO_MULTI_COLUMN = 128,
    CF_SAME_TIME = 1,
    CF_WITH_CALL = 2,
    CF_NO_POOL = 4,
};

unsigned char tally_reg_pay, tally_xtra_pay, tally_on_site, tally_telehealth, tally_vac_credits;

static void load_tally_pay_switches();

// Unpacks the settings into the option variables. For example, a list byte of 18 is 16 + 2: the
// busy bar is on, the tallies are hidden because their bit is inverted, and the other list options
// are off. A zero byte therefore still shows the tallies.
void load_list_options() {
    uint8_t o = settings.infobox_list_opts;
    list_show_targets = (o & LO_TARGETS) != 0;
    list_show_tallies = (o & LO_NO_TALLIES) == 0;
    list_show_xcov = (o & LO_XCOV) != 0;
    list_hide_conflicts = (o & LO_HIDE_CONFLICTS) != 0;
    list_busy_bar = (o & LO_BUSY_BAR) != 0;
    list_block_snippet = (o & LO_BLOCK_SNIPPET) != 0;
    list_hide_overlaps = (o & LO_HIDE_OVERLAPS) != 0;
    list_multi_column = (o & LO_MULTI_COLUMN) != 0;
    // Only the modes 0 to 2 are accepted; a larger stored value falls back to 0.
    list_name_mode = settings.infobox_name_mode <= 2 ? settings.infobox_name_mode : 0;
    uint8_t c = settings.infobox_clinic_flags;
    clinic_same_time_flag = (c & CF_SAME_TIME) != 0;
    clinic_flag_with_call = (c & CF_WITH_CALL) != 0;
    clinic_flag_nopool = (c & CF_NO_POOL) != 0;
    flag_switches = settings.infobox_flag_switches;
    load_tally_pay_switches();
}

// The TALLY page's pay switches follow the settings block, which opening a
// schedule changes (a pair no line uses is switched on) while the box is
// open.
static void load_tally_pay_switches() {
    uint8_t t = settings.infobox_tally_pay;
    tally_reg_pay = (t & TALLY_PAY_REGULAR) != 0;
    tally_xtra_pay = (t & TALLY_PAY_EXTRA) != 0;
    tally_on_site = (t & TALLY_PAY_ON_SITE) != 0;
    tally_telehealth = (t & TALLY_PAY_TELEHEALTH) != 0;
    tally_vac_credits = (t & TALLY_PAY_VAC_CREDITS) != 0;
}

// The inverse of load_list_options. It writes every option, not just the one that changed, so each
// variable must be current when this runs, the pay switches included. It does not call
// mark_modified, so storing a view option counts no change of the schedule.
void store_list_options() {
    settings.infobox_list_opts =
        (uint8_t)((list_show_targets ? LO_TARGETS : 0) | (list_show_tallies ? 0 : LO_NO_TALLIES) |
                  (list_show_xcov ? LO_XCOV : 0) | (list_hide_conflicts ? LO_HIDE_CONFLICTS : 0) |
                  (list_busy_bar ? LO_BUSY_BAR : 0) | (list_block_snippet ? LO_BLOCK_SNIPPET : 0) |
                  (list_hide_overlaps ? LO_HIDE_OVERLAPS : 0) | (list_multi_column ? LO_MULTI_COLUMN : 0));
    settings.infobox_name_mode = list_name_mode;
    settings.infobox_clinic_flags =
        (uint8_t)((clinic_same_time_flag ? CF_SAME_TIME : 0) | (clinic_flag_with_call ? CF_WITH_CALL : 0) |
                  (clinic_flag_nopool ? CF_NO_POOL : 0));
    settings.infobox_flag_switches = flag_switches;
    settings.infobox_tally_pay =
        (uint8_t)((tally_reg_pay ? TALLY_PAY_REGULAR : 0) | (tally_xtra_pay ? TALLY_PAY_EXTRA : 0) |
                  (tally_on_site ? TALLY_PAY_ON_SITE : 0) | (tally_telehealth ? TALLY_PAY_TELEHEALTH : 0) |
                  (tally_vac_credits ? TALLY_PAY_VAC_CREDITS : 0));
}

// ============================================================================
// Selection-list options
// ============================================================================

obj_rec *layer_clinic() {
    // Tries the record that heads the cursor row first, then the cursor cell's own. Looking the id
    // up among the clinics must give back this very record, so a record of another kind that has
    // the same id number is passed over.
    if (!cpg) return nullptr;
    for (obj_rec *o : {cell_obj(0, cursor_row), cur_cell_obj()})
        if (o && find_obj(OBJ_CLINIC, o->id) == o) return o;
    return nullptr;
}

namespace {

// "1" "Av" "All" "o": the list mode; Ctrl on "All" opens the cursor row's
// Can-cover rule instead.
void list_mode_clicked(win_rec *dlg, int id) {
    // With Ctrl the list mode stays as it is. The row's record must prove to be a line or a
    // service before it is cast, since a row may be headed by something else; then the click does
    // nothing more than select the row.
    if (id == 1112 && (key_modifiers() & KEY_MOD_CTRL)) {
        select_row(cursor_row);
        obj_rec *row = cell_obj(0, cursor_row);
        if (row && (find_obj(OBJ_LINE, row->id) == row || find_obj(OBJ_SERVICE, row->id) == row))
            edit_cancover_rule((service_rec *)row);
        return;
    }
    // The ids 1110 to 1113 stand for the modes 0 to 3, so 1112 gives mode 2. A click on the mode
    // already in force ends here without a refresh.
    if (id - 1110 == sel_list_mode) return;
    int kind = infobox_kind;
    sel_list_mode = (unsigned char)(id - 1110);
    // Has to be set before the refresh below, because the next filling of the page is what looks
    // at it and refills the list.
    list_refill_pending = 1;
    service_rec *shift = side_box_shift(0);
    uint8_t days = shift ? shift->weekdays : 0;
    // For the length of the refresh the side box's shift counts as running on all seven weekdays
    // (0x7F sets seven bits). Its own days are put back straight afterwards; a return added
    // between the two would leave the record altered.
    if (shift) shift->weekdays = 0x7F;
    refresh_all_views();
    if (shift) shift->weekdays = days;
    // The refresh can bring up another kind of page. The four mode buttons are repainted only when
    // the page is still of the kind that was clicked.
    if (infobox_kind == kind)
        for (int b = 1110; b <= 1113; b++) invalidate_item(dlg, b);
}

// Toggles a list option, keeps it, redraws its button and re-targets or
// resets the box.
void toggle_option(win_rec *dlg, int id, unsigned char *option, int reset) {
    *option = !*option;
    store_list_options();
    invalidate_item(dlg, id);
    // With reset the page is copied anew at its next filling; without it the present page is kept
    // and the box is only re-targeted at the cursor cell.
    if (reset)
        refresh_infobox_reset();
    else
        update_infobox(-100, nullptr);
}

// Returns 1 when the control belongs to this table, which stops infobox_page_command from asking
// the next one. Notifications other than a click are declined with 0, so the later tables still
// see them.
int list_option(win_rec *dlg, int id, int code) {
    if (code != BUTTON_CLICKED) return 0;
    int mods = key_modifiers();
    switch (id) {
    case 1110:
    case 1111:
    case 1112:
    case 1113:
        list_mode_clicked(dlg, id);
        break;
    case 1114:
        toggle_option(dlg, id, &list_show_targets, 1);
        break;
    case 1115:
        // Ctrl switches between tallying all and tallying the cursor line alone. While tallies are
        // shown they stay shown; while they are hidden, the same click also brings them up. A
        // plain click only shows or hides them.
        if ((mods & KEY_MOD_CTRL) && list_show_tallies) {
            list_tally_line_only = !list_tally_line_only;
            // People's tallies are kept until the assignments change, so the count is raised here
            // to have them counted again over the new choice of lines although no assignment
            // changed.
            assign_change_count++;
            update_infobox(-100, nullptr);
        } else {
            if (mods & KEY_MOD_CTRL) list_tally_line_only = !list_tally_line_only;
            toggle_option(dlg, id, &list_show_tallies, 1);
        }
        break;
    case 1116:
        toggle_option(dlg, id, &list_show_xcov, 1);
        break;
    case 1117:
        toggle_option(dlg, id, &list_hide_conflicts, 0);
        break;
    case 1118:
        toggle_option(dlg, id, &list_busy_bar, 1);
        break;
    case 1119:
        // Posted rather than called, so the command runs after this notification has been dealt
        // with.
        post_message(main_hwnd, MSG_COMMAND, CMD_TALLY_SHIFT_WORK, 0);
        break;
    case 1126:
        post_message(main_hwnd, MSG_COMMAND, CMD_WORKLOAD_TARGETS, 0);
        break;
    case 1127:
        toggle_option(dlg, id, &list_block_snippet, 1);
        break;
    case 1475:
        toggle_option(dlg, id, &list_hide_overlaps, 0);
        break;
    case 1476:
        toggle_option(dlg, id, &list_multi_column, 1);
        break;
    case 1477: {
        // The continuity-clinic mark lives in the clinic's style byte.
        obj_rec *c = clinic_layer ? layer_clinic() : nullptr;
        // Without a clinic at the cursor the click is used up and nothing changes.
        if (!c) return 1;
        // Flips this one bit and leaves the rest of the style byte alone. Unlike the options
        // around it, this belongs to a record, so it is counted as a change.
        c->kind_bytes[KB_BIU] ^= CONTINUITY_CLINIC;
        mark_modified();
        invalidate_item(dlg, id);
        break;
    }
    case 1219:
        // One button serves three options: Alt flips the no-pool flag, Ctrl the with-call flag and
        // a plain click the same-time flag. Alt wins when both keys are held.
        if (mods & KEY_MOD_ALT)
            clinic_flag_nopool = !clinic_flag_nopool;
        else if (mods & KEY_MOD_CTRL)
            clinic_flag_with_call = !clinic_flag_with_call;
        else
            clinic_same_time_flag = !clinic_same_time_flag;
        store_list_options();
        invalidate_item(dlg, id);
        redraw_all_cells();
        break;
    default:
        return 0;
    }
    focus_main();
    return 1;
}

// ============================================================================
// Service pages
// ============================================================================

// "L": a block page flips the service's lock (with Ctrl every service's,
// each one for itself).
void lock_clicked() {
    service_rec *s = page_service();
    // Away from the block pages the same button asks about the service's pager and touches no
    // lock.
    if (!block_page) {
        if (s) ask_service_pager(s);
        return;
    }
    if (key_modifiers() & KEY_MOD_CTRL) {
        // Each lock is inverted, not set to a common value: locked, open, locked becomes open,
        // locked, open. This branch needs no service at the cursor.
        for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->lok = !((service_rec *)o)->lok;
        mark_modified();
        redraw_all_cells();
    } else if (s) {
        s->lok = !s->lok;
        mark_modified();
        set_highlight_code(s->id);
    }
}

// Flips bit b of the service's style byte, as one undo step.
void style_clicked(int b) {
    service_rec *s = page_service();
    if (!s) return;
    // The step is pushed while the style byte still holds its old value, so this must stay ahead
    // of the flip.
    undo_push(UNDO_STYLE, s, 0, 0);
    // The buttons 1120 to 1122 pass 0 to 2, which gives the masks 1, 2 and 4. Button 1121 thus
    // turns a byte of 5 into 7, and a second click turns it back to 5.
    s->kind_bytes[KB_BIU] ^= (uint8_t)(1 << b);
    mark_modified();
    if (person_view || cursor_col == 0)
        redraw_all_cells();
    else
        set_highlight_code(s->id);
}

// A check box that sets one byte of the service, counted as a change.
void set_service_byte(win_rec *dlg, int id, uint8_t *field) {
    // The control already shows its new state, so it is read and not inverted. An equal value
    // counts no change. A field holding another non-zero value, such as 2, becomes 1 when the box
    // is checked.
    uint8_t v = (uint8_t)check_state(dlg, id);
    if (*field == v) return;
    *field = v;
    mark_modified();
}

// Takes every notification of its own ids, also those it does nothing with, so that they go no
// further; 0 passes the id on to view_command. The service may be null, and each case that uses it
// tests for that.
int service_command(win_rec *dlg, int id, int code) {
    service_rec *s = page_service();
    switch (id) {
    case IB_CALL_TYPE:
    case IB_XCOVER:
    case IB_LINE_COUNT:
        if (code == COMBO_SELCHANGE) {
            set_line_count(0, 0, 0, nullptr);
            refresh_xcover_box();
            focus_main();
        }
        return 1;
    case 1072:
        if (code == BUTTON_CLICKED) open_xcover_box();
        return 1;
    case 1073:
        if (code == BUTTON_CLICKED) open_staff_req_box();
        return 1;
    case 1074:
        if (code == BUTTON_CLICKED && s) {
            // The service keeps only the rule's id, so the rule is looked up before it is opened.
            // Without an existing rule the button leads to the staff requirements box.
            if (s->sbru > 0 && find_obj(OBJ_RULE, s->sbru))
                open_rule_writer(s->sbru, 1);
            else
                open_staff_req_box();
        }
        return 1;
    case 1106:
        if (code == BUTTON_CLICKED) show_pool();
        return 1;
    case 1120:
    case 1121:
    case 1122:
        if (code == BUTTON_CLICKED) style_clicked(id - 1120);
        focus_main();
        return 1;
    case 1123:
        if (code == BUTTON_CLICKED) lock_clicked();
        focus_main();
        return 1;
    case 1427:
        // Who's on: the line's rule in the Rule Writer, or its membership.
        if (code == BUTTON_CLICKED && s && line_rule_popup) line_rule_popup(s);
        invalidate_item(dlg, id);
        focus_main();
        return 1;
    case 1124:
        if (code == BUTTON_CLICKED) open_duty_hour_box();
        invalidate_item(dlg, id);
        return 1;
    case 1125:
        if (code == BUTTON_CLICKED) {
            // The box's window serves as the open mark: the button closes the box when there is
            // one and shows it otherwise.
            if (pyro_hwnd)
                close_prior_rotations();
            else
                show_prior_rotations();
        }
        invalidate_item(dlg, id);
        return 1;
    case 1138:
        if (code == BUTTON_CLICKED && s) {
            set_service_byte(dlg, id, &s->avcl);
            // The clinic box shows the days the rotation leaves open to
            // clinics: the row's person is loaded into it again.
            if (halfd_hwnd) {
                // Only a row headed by a person may be cast to a staff record; for any other row
                // the clinic box is loaded with null.
                obj_rec *r = current_row_record();
                clinic_box_load(r && find_obj(OBJ_STAFF, r->id) == r ? (staff_rec *)r : nullptr, 1);
            }
        }
        focus_main();
        return 1;
    case 1139:
        if (code == BUTTON_CLICKED && s) set_service_byte(dlg, id, &s->anya);
        focus_main();
        return 1;
    case 1155:
        if (code == BUTTON_CLICKED) open_targets_box();
        return 1;
    case 1358:
        if (code == BUTTON_CLICKED && s) {
            // A member line does not carry this setting itself: it is read from and written to the
            // parent service. When the parent cannot be found, nothing changes.
            service_rec *m = s->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, s->parent) : s;
            uint8_t was = m ? m->cond : 0;
            if (m) set_service_byte(dlg, id, &m->cond);
            // set_service_byte reports nothing back, so the old value is compared here to renumber
            // the lines only after a real change. The hook runs last and finds the new numbers in
            // place.
            if (m && m->cond != was) {
                number_condensed_lines(m); // each line's place in the group
                if (condensed_changed) condensed_changed(m);
            }
        }
        return 1;
    case 1392:
        // This box works on infobox_service, not on the service at the cursor that the other cases
        // use.
        if (code == BUTTON_CLICKED && infobox_service)
            set_service_byte(dlg, id, &((service_rec *)infobox_service)->vhrs);
        focus_main();
        return 1;
    case IB_PATTERN:
        if (code == COMBO_SELCHANGE && s) {
            char t[80] = "";
            get_combo_text(dlg, id, t);
            // The record stores the pattern's id, found by the text chosen in the combo, so the
            // order of the combo's entries does not matter.
            int pat = find_obj_by_text(OBJ_PATTERN, t);
            if (pat != s->shpa) {
                s->shpa = (int16_t)pat;
                mark_modified();
                pattern_links_refresh();
            }
            focus_main();
        }
        return 1;
    case IB_WEIGHT:
        // Setting the field from code also sends a change notification; item_text_setting keeps
        // such a filling from being taken for typing.
        if (code == EDIT_CHANGE && !item_text_setting && s) {
            char t[13] = "";
            get_dlg_item_text(dlg, id, t, sizeof t);
            // Applied at each keystroke. Typing 1.5 over a weight of 2 stores 1 at the first
            // character, changes nothing at the point and stores 1.5 at the last. An emptied field
            // leaves the weight as it was.
            float w = (float)atof(t);
            if (t[0] && w != s->cwt) {
                s->cwt = w;
                mark_modified();
            }
        }
        return 1;
    case 1340:
        if (code == BUTTON_CLICKED) show_points_dialog(1);
        return 1;
    default:
        return 0;
    }
}

// ============================================================================
// Block and view pages
// ============================================================================

// Puts the other end of a pair distance days away when its end lies
// before its start.
void order_pair(int *pair, int moved_first, int distance) {
    // With a distance of 6, {100, 90} becomes {100, 106} when the first day was moved and {84, 90}
    // when the last was: the end the user picked is the one that stays. Equal days are in order
    // and are left alone.
    if (pair[1] >= pair[0]) return;
    if (moved_first)
        pair[1] = pair[0] + distance;
    else
        pair[0] = pair[1] - distance;
}

// The radios 1402 to 1404 stand for the modes 0 to 2; one the page does not have is skipped.
void set_span_radios(win_rec *dlg, int mode) {
    for (int b = 0; b < 3; b++) {
        win_rec *r = get_item(dlg, 1402 + b);
        if (r) button_set_check(r, b == mode ? CHECK_ON : CHECK_OFF);
    }
}

// "d1" and "d2": in the statistics view the custom tally range, else the
// view span, picked under the button.
void date_button_clicked(win_rec *dlg, int id) {
    int first = id == IB_DATE_FIRST;
    if (cpg->view_mode == VIEW_ALL_STAFF) {
        int *slot = &settings.custom_tally_range[first ? 0 : 1];
        int lo, hi;
        if (acad_sched) {
            lo = first ? sched_first_jd : day_number(1, 1, sched_year - 1);
            hi = sched_last_jd;
        } else {
            lo = first ? day_number(1, 1, first_year) : day_number(1, 1, first_year - 1);
            hi = day_number(31, 1, last_year + 1);
        }
        set_span_radios(dlg, 2);
        // A slot of 0 means no day was chosen yet, so the picker starts from the page's first or
        // last day. A page of 28 days from day 1000 offers 1000 or 1027.
        int day = *slot ? *slot : first ? cpg->jd : cpg->jd + cpg->ndays - 1;
        if (pick_date(dlg, id, &day, lo, hi, !first)) {
            *slot = day;
            // A range turned round by the pick becomes two days long, the other end lying one day
            // off.
            order_pair(settings.custom_tally_range, first, 1);
            tally_span_mode = settings.tally_span_mode = 2;
            // The range has to be in use before the tallies are computed, and they must be
            // computed before the title and the cells are drawn from them.
            use_tally_span_settings();
            compute_tallies(cpg->col_unit);
            view_title();
            full_redraw();
        }
        // A picker left without a choice still leaves the custom range chosen.
        if (tally_span_mode != 2) post_message(dlg, MSG_COMMAND, 1404, 0);
        return;
    }
    int pair[2] = {cpg->jd, cpg->jd + cpg->ndays - 1};
    if (!pick_date(dlg, id, &pair[first ? 0 : 1], sched_first_jd, sched_last_jd, !first)) return;
    // The view keeps its length when one end passes the other: in a 28-day view the distance is
    // 27, and as both ends count, span_days below comes to 28 again.
    order_pair(pair, first, cpg->ndays - 1);
    span_start = pair[0];
    span_days = pair[1] - pair[0] + 1;
    reset_view_span();
    // A new first day can move the last one too, so the other button's date is repainted.
    invalidate_item(dlg, IB_DATE_LAST);
}

int view_command(win_rec *dlg, int id, int code) {
    switch (id) {
    case IB_BLOCK_COUNT:
        if (code == EDIT_CHANGE && !item_text_setting) timer_start(TIMER_BLOCK_COUNT, VIEW_SPAN_DELAY);
        return 1;
    case IB_BLOCK_DAYS:
        if (code == EDIT_CHANGE && !item_text_setting) timer_start(TIMER_BLOCK_DATES, VIEW_SPAN_DELAY);
        return 1;
    case IB_VIEW_DAYS:
        if (code == EDIT_CHANGE && !item_text_setting) {
            int n = get_item_int(dlg, id);
            // Zero or less is ignored and span_pending keeps its earlier number. A valid count is
            // only remembered here; the timer applies it.
            if (n > 0) {
                span_pending = n;
                span_start = cpg ? cpg->jd : span_start;
                timer_start(TIMER_VIEW_SPAN, VIEW_SPAN_DELAY);
            }
        }
        return 1;
    case IB_BLOCK_PATTERN:
        if (code == COMBO_SELCHANGE) set_block_pattern(dlg, IB_BLOCK_PATTERN, 0);
        return 1;
    case IB_LOCK_DETAIL:
    case IB_FIT_DETAIL:
        if (code == BUTTON_CLICKED) {
            // The two check boxes are opposites over one flag: checking the fit box clears
            // lock_block_detail just as unchecking the lock box does. Both are then set from the
            // flag so that they cannot disagree.
            lock_block_detail =
                (unsigned char)(id == IB_LOCK_DETAIL ? check_state(dlg, id) : !check_state(dlg, id));
            button_set_check(get_item(dlg, IB_LOCK_DETAIL), lock_block_detail ? CHECK_ON : CHECK_OFF);
            button_set_check(get_item(dlg, IB_FIT_DETAIL), lock_block_detail ? CHECK_OFF : CHECK_ON);
        }
        return 1;
    case IB_PUBLISH:
        if (code == BUTTON_CLICKED && cpg) {
            int day = publish_through_day(check_state(dlg, id));
            // A refused question returns the old date, so it ends here without counting a change.
            if (day != cpg->publ) {
                cpg->publ = day;
                mark_modified();
            }
        }
        return 1;
    case IB_FLAG_SWITCHES:
        if (code == BUTTON_CLICKED) {
            flag_switches = !flag_switches;
            store_list_options();
            redraw_all_cells();
        }
        return 1;
    case 1402:
    case 1403:
    case 1404:
        if (code == BUTTON_CLICKED) {
            tally_span_mode = settings.tally_span_mode = (uint8_t)(id - 1402);
            set_span_radios(dlg, tally_span_mode);
            use_tally_span_settings();
            compute_tallies(cpg->col_unit);
            view_title();
            full_redraw();
        }
        return 1;
    case IB_DATE_FIRST:
    case IB_DATE_LAST:
        if (code == BUTTON_CLICKED) date_button_clicked(dlg, id);
        return 1;
    default:
        return 0;
    }
}

// The tallies of the current page counted again and shown.
void recount_tallies() {
    // The counting comes first because the title and the cells show its results.
    compute_tallies(cpg->col_unit);
    view_title();
    redraw_all_cells();
    full_redraw_below(0);
}

// A TALLY page check box: its option flipped, the box set to match.
unsigned char *tally_box_option(int id) {
    // Gives the place where the option is kept, so the caller can flip it there, and null for
    // other ids, which lets it double as a test of membership. 1499 points straight into the
    // settings; the others are variables that store_list_options must save.
    switch (id) {
    case 1499:
        return &settings.balance_original;
    case 1500:
        return &tally_reg_pay;
    case 1501:
        return &tally_xtra_pay;
    case 1502:
        return &tally_on_site;
    case 1503:
        return &tally_telehealth;
    case 1505:
        return &tally_vac_credits;
    default:
        return nullptr;
    }
}

void set_radios(win_rec *dlg, int first, int count, int on) {
    for (int b = 0; b < count; b++) {
        win_rec *r = get_item(dlg, first + b);
        if (r) button_set_check(r, b == on ? CHECK_ON : CHECK_OFF);
    }
}

int tally_command(win_rec *dlg, int id, int code) {
    // Other notifications of this page's own controls are reported as handled though nothing is
    // done, and those of foreign ids are not.
    if (code != BUTTON_CLICKED) return tally_box_option(id) || (id >= 1328 && id <= 1336) || id == 1468;
    switch (id) {
    case 1328:
        sort_rows();
        // Once sorted, the button stays enabled only if the rows still need sorting.
        enable_window(get_item(dlg, id), staff_rows_need_sort());
        redraw_all_cells();
        return 1;
    case 1329:
    case 1330:
    case 1331:
        // 1329 asks for hours; 1330 and 1331 both pass 0.
        set_tally_unit(id == 1329);
        view_title();
        redraw_all_cells();
        return 1;
    case 1332:
        open_hour_tally_box();
        return 1;
    case 1333:
        post_message(main_hwnd, MSG_COMMAND, CMD_CONTENT, 0);
        return 1;
    case 1334:
    case 1335:
    case 1336:
        settings.tally_kind = (uint8_t)(id - 1334);
        set_radios(dlg, 1334, 3, settings.tally_kind);
        compute_tallies(cpg->col_unit);
        view_title();
        full_redraw_below(0);
        return 1;
    case 1468:
        run_preferences(0, dlg, 9);
        return 1;
    default:
        break;
    }
    unsigned char *option = tally_box_option(id);
    if (!option) return 0;
    // Reloaded before the flip because store_list_options below writes all the pay switches. Stale
    // copies would otherwise overwrite what opening a schedule had changed in the settings.
    load_tally_pay_switches();
    *option = !*option;
    button_set_check(get_item(dlg, id), *option ? CHECK_ON : CHECK_OFF);
    store_list_options();
    // Only this option changes which of the other switches mean something.
    if (id == 1505) tally_pay_enables();
    recount_tallies();
    return 1;
}

} // namespace

void fill_tally_page(win_rec *dlg) {
    if (!dlg || !cpg) return;
    load_tally_pay_switches();
    // Held while the controls are filled, so that change notifications caused by code are not
    // taken for the user's; it must be cleared again before leaving.
    item_text_setting = 1;
    set_radios(dlg, 1329, 2, cpg->tallies_hours ? 0 : 1);
    set_radios(dlg, 1334, 3, settings.tally_kind);
    set_radios(dlg, 1402, 3, tally_span_mode);
    for (int id : {1499, 1500, 1501, 1502, 1503, 1505}) {
        win_rec *b = get_item(dlg, id);
        if (b) button_set_check(b, *tally_box_option(id) ? CHECK_ON : CHECK_OFF);
    }
    enable_window(get_item(dlg, 1328), staff_rows_need_sort());
    item_text_setting = 0;
    tally_pay_enables();
}

void tally_pay_enables() {
    if (!infobox_hwnd) return;
    // A pair of pay switches means something only while some line carries
    // days of its kind; counting PTO credits alone leaves only that switch.
    int kinds = tally_vac_credits ? LF_PTO : line_flag_kinds();
    // Each pair shares one bit, so both its boxes are enabled or greyed together. While PTO
    // credits are counted, kinds is LF_PTO alone: the four boxes of the pairs are greyed and 1505
    // stays enabled, so it can be switched off again.
    enable_window(get_item(infobox_hwnd, 1500), (kinds & LF_EXTRA_PAY) != 0);
    enable_window(get_item(infobox_hwnd, 1501), (kinds & LF_EXTRA_PAY) != 0);
    enable_window(get_item(infobox_hwnd, 1502), (kinds & LF_REMOTE) != 0);
    enable_window(get_item(infobox_hwnd, 1503), (kinds & LF_REMOTE) != 0);
    enable_window(get_item(infobox_hwnd, 1505), (kinds & LF_PTO) != 0);
}

int publish_through_day(int checked) {
    if (!cpg) return 0;
    // The publish date is the first day not published. For a page of 28 days from day 100,
    // checking gives 128, published through 127, and unchecking gives 100, published through 99.
    // The question therefore names the day before each date.
    int day = cpg->jd + (checked ? cpg->ndays : 0);
    // Only moving an existing date back is asked about; a first publishing or a later date goes
    // through at once.
    if (cpg->publ && day < cpg->publ) {
        char was[16], to[16], q[200];
        date_md(cpg->publ - 1, was, '-');
        date_md(day - 1, to, '-');
        snprintf(q, sizeof q,
                 "The schedule was previously published through %s.\rAre you sure you want to back the "
                 "publish date to %s?",
                 was, to);
        // Any answer but yes counts as a refusal. The cancel mark is cleared so that it does not
        // outlast this question.
        if (ask_yes_no(q) != 1) {
            cancelled = 0;
            return cpg->publ;
        }
    }
    return day;
}

int infobox_page_command(win_rec *dlg, int id, int code) {
    // The order matters: list options are served even without a page, but the handlers after the
    // cpg test read it freely. The first table that takes the id ends the search, and the tally
    // controls are asked only while the tally page is shown.
    if (list_option(dlg, id, code)) return 1;
    if (infobox_site_mode && gme_site_command(dlg, id, code)) return 1;
    if (!cpg) return 0;
    return service_command(dlg, id, code) || view_command(dlg, id, code) ||
           (infobox_kind == IBK_TALLY && tally_command(dlg, id, code));
}

// ============================================================================
// Spin scroll bars
// ============================================================================

int infobox_spin(win_rec *dlg, int code, win_rec *bar) {
    if (!cpg || !bar) return 0;
    int id = get_control_id(bar);
    // The cells are redrawn once when the bar is let go, not at each step.
    if (code == SCROLL_ENDSCROLL) {
        if (spin_hold != 1) redraw_all_cells();
        spin_hold = 0;
        return 1;
    }
    // Up counts +1 and down -1; any other scroll code is accepted without effect.
    int step = code == SCROLL_LINEUP ? 1 : code == SCROLL_LINEDOWN ? -1 : 0;
    if (!step) return 1;
    if (!spin_hold) spin_hold = 255;
    switch (id) {
    case IB_BLOCK_COUNT_SPIN: {
        // Works on a copy: the step changes only the field's text, from 1 up to the maximum, and
        // the block count itself follows through the timer as if it had been typed.
        int n = cpg->block_count;
        if (spin_item_value(dlg, &n, step, IB_BLOCK_COUNT, 1, BLOCK_COUNT_SPIN_MAX, "%d")) {
            win_rec *f = get_item(dlg, IB_BLOCK_COUNT);
            if (f) set_focus(f);
            timer_start(TIMER_BLOCK_COUNT, VIEW_SPAN_DELAY);
        }
        return 1;
    }
    case IB_BLOCK_START_SPIN:
        step_block_start(step);
        return 1;
    case 1060:
    case IB_BLOCK_DAYS_SPIN:
        block_days_text(step);
        return 1;
    case IB_BLOCK_HALF_SPIN:
        step_block_half(step);
        return 1;
    case 1066:
    case 1067:
    case 1069:
        // The span starts from the page shown, not from a leftover earlier value; spin_day_range
        // then alters both numbers in place, and the view is rebuilt only when it reports a
        // change.
        span_start = cpg->jd;
        span_days = cpg->ndays;
        if (spin_day_range(dlg, id, step, &span_start, &span_days)) reset_view_span();
        return 1;
    default:
        return 0;
    }
}
