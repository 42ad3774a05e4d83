// The InfoBox's dialog procedure.
//
// Every page's controls are the box's own (infobox_page.cpp copies them),
// so one procedure serves them all and an id means one thing on every
// page. Edit fields follow one pattern: getting the focus installs the
// edit hook, typing marks the field typed, and losing the focus while the
// hook is on applies the text; the hook (infobox_hook.cpp) turns Enter,
// Escape and Tab into focus changes, so leaving a field is what applies it.
// The commands of the list-option buttons and of the service, block, view
// and tally pages, and the spin scroll bars, are infobox_cmds.cpp's.
//
// Sections: messages; the name and abbreviation fields; the person
// fields; contact-field layout; paging servers.
#include "panels/infobox_proc.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/abbr.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/change_hooks.h"
#include "model/entry.h"
#include "model/names.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_boxes.h"
#include "panels/contact_box.h"
#include "panels/infobox.h"
#include "panels/infobox_cmds.h"
#include "panels/infobox_draw.h"
#include "panels/infobox_items.h"
#include "panels/refresh.h"
#include "panels/request_edits.h"
#include "panels/requests_box.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/rule_writer.h"
#include "rules/workload_target.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/cursor.h"
#include "views/person_view.h"
#include "views/redraw.h"

// Holds the id of the field whose hook is on, 0 when there is none. hook_on sets it, hook_off
// clears it, and the leave handlers do nothing unless it names their own field.
int infobox_edit_id;
// Tells text the user typed from text the program put in. hook_on clears it, edit_field_command
// sets it, and name_left reads it after the hook is off, so hook_off must leave it alone.
unsigned char infobox_typed;
// The record an abbreviation edit belongs to, fixed when the field gets the focus, so abbr_left
// writes to it even if the cursor has moved since.
obj_rec *infobox_edit_target;
[[maybe_unused]] static const int infobox_edit_target_watched = watch_record(&infobox_edit_target);
unsigned char email_prompts;
// Only the last person asked about is remembered: the same person is not asked twice running, but
// may be asked again after somebody else.
int email_prompt_person;
unsigned char domain_asked;
// Shared by the Vocera and WCTP prompts, so an answer to either replaces the other's. Holds 80
// characters and the terminator.
char paging_server[81];

enum { TIMER_WIDEN = 50, UNDO_RENAME = 6, EMAIL_PROMPTS_MAX = 4 };

namespace {

unsigned char paging_prompt_on; // a paging-server prompt is up
int widen_step;                 // 0 none, 1 pending (button down), 2 restore the selection
// Start and end of the selection, saved in step 1 of infobox_widen_field and put back in step 2.
int widen_sel[2];
// 0 is the resting split, 1 gives the width to the pager-to-email fields, 2 gives it to the note.
// Fields are moved only when the two values differ.
int layout_wanted, layout_now;

// The person the contact fields edit.
staff_rec *field_person() {
    // Row 0 of the person view holds no person for this purpose, so row 1 is used instead. Looking
    // the id up among the staff and comparing pointers proves the record is a staff_rec before the
    // cast; a cell of another kind gives null, which callers must test.
    obj_rec *r = person_view ? cell_obj(0, cursor_row > 0 ? cursor_row : 1) : cur_cell_obj();
    return r && find_obj(OBJ_STAFF, r->id) == r ? (staff_rec *)r : nullptr;
}

// The number given here must be matched by its negative in hook_off when the field is left: 1 with
// -1, 2 with -2.
void hook_on(int n, int id) {
    edit_hook(n);
    infobox_edit_id = id;
    edit_item = id;
    infobox_typed = 0;
}

// Removes the hook; 1 when it was on for this field.
int hook_off(int n, int id) {
    // Makes a stray or repeated loss of focus harmless: once infobox_edit_id is cleared, a second
    // call for the field returns 0 and nothing is applied twice.
    if (!edit_hook_on || infobox_edit_id != id) return 0;
    edit_hook(n);
    infobox_edit_id = 0;
    return 1;
}

int digit_count(const char *t) {
    int n = 0;
    // The cast is needed because isdigit is undefined for negative char values, which accented
    // letters can have. A null text counts 0 digits.
    for (; t && *t; t++) n += isdigit((unsigned char)*t) != 0;
    return n;
}

// ============================================================================
// The name and abbreviation fields
// ============================================================================

void name_left(win_rec *dlg) {
    // Read before the hook comes off, so the test below uses the flag as it stood when the focus
    // left, whatever edit_hook does to it.
    int was_cancelled = cancelled;
    if (!hook_off(-1, IB_NAME)) return;
    obj_rec *target =
        (block_page && cursor_cell_kind() == CK_SERVICE) || person_view ? cursor_service() : cur_cell_obj();
    char text[91];
    get_dlg_item_text(dlg, IB_NAME, text, sizeof text);
    str_trim(text);
    int ck = cpg ? cursor_cell_kind() : CK_NONE;
    // The name is applied only if it was typed, differs, and the cursor is still on the cell kind
    // and object being edited. The person view waives the object test but not the kind test.
    if (!was_cancelled && target && infobox_typed && strcmp(text, target->name) != 0 &&
        ck == edit_cell_kind && ((infobox_cell_kind == ck && edit_obj_id == target->id) || person_view)) {
        if ((call_page || shift_page) && cursor_col == 0) {
            // In column 0 of the call and shift pages the text goes straight to
            // add_or_rename_entry, without looking for an existing object of that name.
            add_or_rename_entry(text, target, 0, 0);
        } else if (ck > 0 && ck < OBJ_KINDS && match_objs(ck, text, MATCH_EXACT) && found_obj &&
                   strcmp(found_obj->name, text) == 0) {
            infobox_enter_name();
        } else {
            add_or_rename_entry(text, target, 0, 0);
            refresh_all_views();
        }
    }
    // Cleared whether or not the name was applied, so that a cancelled edit does not also discard
    // the next field's text.
    cancelled = 0;
}

void abbr_entered(int id) {
    // The person view takes the box's service when there is one, otherwise the object of the
    // cursor's row.
    infobox_edit_target = person_view
                              ? (infobox_service ? (obj_rec *)infobox_service : cell_obj(0, cursor_row))
                              : cur_cell_obj();
    hook_on(2, id);
}

// Applies to the record abbr_entered saved, not to the one now under the cursor. Unchanged text
// returns early, so merely passing through the field adds no undo step and no redraw.
void abbr_left(win_rec *dlg, int id) {
    if (!hook_off(-2, id)) return;
    obj_rec *r = infobox_edit_target;
    if (!r || cancelled) return;
    char text[ABBR_SIZE];
    get_dlg_item_text(dlg, id, text, sizeof text);
    str_trim(text);
    char *field = id == IB_ABBR2 ? r->abbr2 : r->abbr;
    if (strcmp(text, field) == 0) return;
    // Must come before the write, while the record still holds the old abbreviation.
    undo_push(UNDO_RENAME, r, 0, 0);
    if (id == IB_ABBR2)
        snprintf(field, ABBR_SIZE, "%s", text);
    else
        set_abbr(r, text);
    mark_modified();
    full_redraw();
}

void footnote_left(win_rec *dlg) {
    if (!hook_off(-1, IB_FOOTNOTE)) return;
    obj_rec *r = block_page && cursor_cell_kind() == CK_SERVICE ? cursor_service() : cur_cell_obj();
    int ck = cpg ? cursor_cell_kind() : CK_NONE;
    // Only services and clinics get past this test, and only if the cursor is still on the edited
    // object. Both kinds are then reached through service_rec.
    if (r && !cancelled && (ck == CK_SERVICE || ck == CK_CLINIC) && ck == edit_cell_kind &&
        r->id == edit_obj_id) {
        char text[401];
        get_dlg_item_text(dlg, IB_FOOTNOTE, text, sizeof text);
        service_rec *s = (service_rec *)r;
        // A null footnote counts as empty, so leaving an empty field empty does not mark the file
        // modified.
        if (strcmp(text, s->fnot ? s->fnot : "") != 0) {
            str_set(text, &s->fnot);
            mark_modified();
        }
    }
    cancelled = 0;
}

// ============================================================================
// The person fields
// ============================================================================

// The pager or telephone field left: an e-mail address put there may move
// to the e-mail field.
void contact_left(win_rec *dlg, int id) {
    if (!hook_off(-1, id)) return;
    staff_rec *p = field_person();
    if (!p) return;
    char *field = id == IB_PAGER ? p->pager : p->phone;
    // Kept because the field is overwritten before the question is asked; it serves both to undo
    // that write and to detect a change at the end.
    char old[62];
    snprintf(old, sizeof old, "%s", field);
    char text[61];
    get_dlg_item_text(dlg, id, text, sizeof text);
    snprintf(field, 62, "%s", text);
    // A pager address with seven or more digits is taken as a real pager address and stays
    // unasked; with six it is asked about. The telephone field has no such exception.
    if (is_email_address(text) && (id != IB_PAGER || digit_count(text) < 7) &&
        email_prompts < EMAIL_PROMPTS_MAX && email_prompt_person != p->id) {
        // Counted before the answer is known, so a "no" also uses up one of the four questions.
        email_prompts++;
        email_prompt_person = p->id;
        char q[240];
        snprintf(
            q, sizeof q,
            "Email addresses go in the bottom box.\rYou put an email into the %s field.\r\rShould I move "
            "the email to the correct spot?",
            id == IB_PAGER ? "Pager" : "Tel");
        if (ask_yes_no(q) == 1) {
            snprintf(p->email, sizeof p->email, "%s", text);
            // The mistaken field gets its former text back, and the box is refilled to show both
            // changes. The return skips the comparison below, since the field equals its old text
            // again.
            snprintf(field, 62, "%s", old);
            mark_modified();
            infobox_field_to_contact(p, IB_EMAIL);
            update_infobox(-100, nullptr);
            return;
        }
    }
    if (strcmp(field, old) != 0) {
        mark_modified();
        // Only a pager change is handed on to the contact; a telephone change just marks the file
        // modified.
        if (id == IB_PAGER) infobox_field_to_contact(p, id);
    }
}

void email_left(win_rec *dlg) {
    if (!hook_off(-2, IB_EMAIL)) return;
    staff_rec *p = field_person();
    if (!p) return;
    char text[81];
    get_dlg_item_text(dlg, IB_EMAIL, text, sizeof text);
    str_trim(text);
    // A stored domain starting with '@' counts as set and suppresses the question. The flag is
    // raised before asking, so a "no" is not followed by the same question at the next address.
    if (settings.staff_email_domain[0] != '@' && !domain_asked && is_email_address(text)) {
        domain_asked = 1;
        const char *at = strchr(text, '@');
        char q[300];
        snprintf(q, sizeof q,
                 "Use \"%s\" as the default email domain for staff?\r(You can edit the domain in "
                 "File/Prefrences/System.)",
                 at ? at : "");
        if (at && ask_yes_no(q) == 1) {
            // The domain is stored with its '@' and the person's address is cut there: "a@b" gives
            // the domain "@b" and leaves "a" to be saved below.
            snprintf(settings.staff_email_domain, sizeof settings.staff_email_domain, "%s", at);
            text[at - text] = 0;
        }
    }
    if (strcmp(text, p->email) != 0) {
        snprintf(p->email, sizeof p->email, "%s", text);
        mark_modified();
        infobox_field_to_contact(p, IB_EMAIL);
    }
}

void note_left(win_rec *dlg) {
    if (!hook_off(-1, IB_NOTE)) return;
    staff_rec *p = field_person();
    if (!p || cancelled) return;
    char text[221];
    get_dlg_item_text(dlg, IB_NOTE, text, sizeof text);
    // A null note compares as empty, so str_set runs only on a real change.
    if (strcmp(text, p->note_text ? p->note_text : "") != 0) {
        str_set(text, &p->note_text);
        mark_modified();
        infobox_field_to_contact(p, IB_NOTE);
    }
}

void target_left(win_rec *dlg, int id) {
    if (!hook_off(-2, id)) return;
    staff_rec *p = field_person();
    if (!p) return;
    char text[9];
    get_dlg_item_text(dlg, id, text, sizeof text);
    int n = atoi(text);
    // An emptied field leaves the target as it was; without the text test atoi would turn it into
    // 0. A typed 0 is accepted.
    if (n < 0 || !text[0]) return;
    if (id == IB_TARGET) {
        // set_person_target's result decides whether the file is marked, while the yearly figure
        // is compared here.
        if (set_person_target(p, n, 0)) mark_modified();
    } else if (p->ptgy != n) {
        p->ptgy = n;
        mark_modified();
    }
}

void weekday_clicked(int id) {
    staff_rec *p = person_view ? field_person() : nullptr;
    if (!p) return;
    tip_cancel();
    // Turns the button id into an index of work_pref, with IB_DAY_FIRST as 0; the day ids must
    // therefore be consecutive.
    int d = id - IB_DAY_FIRST;
    p->work_pref[d] = (uint8_t)next_weekday_code(p->work_pref[d], avail_optin());
    update_infobox(-100, nullptr);
    full_redraw();
    mark_modified();
}

// What the edit fields do with their three notifications; 1 when the id
// is an edit field of the box.
int edit_field_command(win_rec *dlg, int id, int code) {
    if (code == EDIT_CHANGE) {
        // The page's number fields (blocks, block length, view days) are
        // the page commands'.
        if (edit_hook_on && infobox_edit_id == id && !item_text_setting) infobox_typed = 1;
        return id != 1051 && id != 1059 && id != 1070 && id != 1208;
    }
    int set = code == EDIT_SETFOCUS;
    if (!set && code != EDIT_KILLFOCUS) return 0;
    switch (id) {
    case IB_NAME:
        if (set) {
            // Without a current page or with the name field hidden no hook is installed, so
            // name_left will then do nothing.
            if (cpg && is_visible(get_item(dlg, IB_NAME))) hook_on(1, IB_NAME);
        } else {
            name_left(dlg);
        }
        return 1;
    case IB_ABBR:
    case IB_ABBR2:
    case IB_CLINIC_ABBR:
        if (set)
            abbr_entered(id);
        else
            abbr_left(dlg, id);
        return 1;
    case IB_FOOTNOTE:
        if (set)
            hook_on(1, id);
        else
            footnote_left(dlg);
        return 1;
    case IB_PAGER:
    case IB_PHONE:
    case IB_NOTE:
    case IB_EMAIL:
        if (set) {
            // This path installs no hook, so leaving the pager field afterwards applies nothing.
            if (id == IB_PAGER && (key_modifiers() & KEY_MOD_CTRL)) {
                ask_vocera_server();
                return 1;
            }
            hook_on(id == IB_EMAIL ? 2 : 1, id);
            infobox_widen_field();
            contact_label_follow(id);
        } else if (id == IB_EMAIL) {
            email_left(dlg);
        } else if (id == IB_NOTE) {
            note_left(dlg);
        } else {
            contact_left(dlg, id);
        }
        return 1;
    case IB_TARGET:
    case IB_YEAR_TARGET:
        if (set) {
            hook_on(2, id);
            // Selects the whole number, so the first digit typed replaces it.
            edit_set_sel(get_item(dlg, id), 0, -1);
        } else {
            target_left(dlg, id);
        }
        return 1;
    default:
        return 0;
    }
}

// A right click on the trade-pool button of an "open" person offers to
// make all the person's shifts available for giveaway. 1 when taken.
int trade_pool_right_click(int x, int y) {
    win_rec *b = infobox_item(IB_TRADE_POOL);
    staff_rec *p = field_person();
    rect_rec r;
    // The two trade-pool hooks are optional function pointers, here and in command, and are tested
    // before use.
    if (!b || !is_visible(b) || !p || !trade_pool_menu || !get_window_rect(b, &r)) return 0;
    point_rec a{r.left, r.top}, z{r.right, r.bottom};
    screen_to_client(infobox_hwnd, &a);
    screen_to_client(infobox_hwnd, &z);
    // The click arrives in the box's client coordinates, hence the conversion of the button's
    // rectangle. Right and bottom edges are outside, and "open" may stand anywhere in the name, in
    // either case.
    if (x < a.x || x >= z.x || y < a.y || y >= z.y || str_find_nocase(p->name, "open") < 0) return 0;
    trade_pool_menu(p);
    show_trade_pool_button(p);
    return 1;
}

// The person chosen in the name list becomes the person the view shows; in
// the table the cursor goes to the person's row first.
void person_chosen(int id) {
    // The posted message carries an id, not a pointer, so the person is looked up on arrival; if
    // none is found, only the focus goes back to the main window.
    staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, id);
    if (p && person_view) {
        show_person(p);
        // The weekday buttons show the person's own preferences and must be redrawn for the new
        // one.
        for (int day = IB_DAY_FIRST; day <= IB_DAY_LAST; day++) invalidate_item(infobox_hwnd, day);
    }
    focus_main();
}

// The Target rule type of the rule engine, whose header clashes with the
// cell kinds' names (both have CK_ constants).
enum { TARGET_RULE_TYPE = 5 };

intptr_t command(win_rec *dlg, int id, int code) {
    // Edit fields get the first look; only what they decline reaches the switch, and what the
    // switch does not know goes to infobox_page_command.
    if (edit_field_command(dlg, id, code)) return 1;
    switch (id) {
    case 1:
    case 2:
        hide_infobox(0);
        return 1;
    case 12:
        refresh_infobox_reset();
        return 1;
    case IB_LIST:
        if (code == LIST_SELCHANGE) apply_infobox_selection(nullptr, 0, 1);
        if (code == LIST_DBLCLK && svc_rows && list_busy_bar) apply_infobox_selection(nullptr, 0, 2);
        return 1;
    case IB_TRADE_POOL:
        // The person's trade pool at Kavri from the cursor's day on.
        if (code == BUTTON_CLICKED) {
            staff_rec *p = field_person();
            // Column 0 has no day of its own, so column 1 stands in for it.
            if (p && cpg && trade_pool_browse)
                trade_pool_browse(p, day_of_index(column_day_index(cursor_col > 0 ? cursor_col : 1)));
            focus_main();
        }
        return 1;
    case IB_CLINICS:
        if (code == BUTTON_CLICKED) show_add_clinics(0, 0, 0);
        return 1;
    case IB_CONTACTS:
        if (code == BUTTON_CLICKED)
            if (staff_rec *p = contact_target_record()) open_contact_dialog(p);
        return 1;
    case IB_REQUESTS:
        // The requests box of the person shown; a second click closes it.
        if (code == BUTTON_CLICKED) {
            if (requests_hwnd[TABLE_REQUESTS])
                close_requests_box(TABLE_REQUESTS);
            else
                show_requests_dialog();
        }
        return 1;
    case IB_TARGET_RULE:
        if (code == BUTTON_CLICKED)
            if (staff_rec *p = field_person()) open_rule_writer(p->tgtr, TARGET_RULE_TYPE);
        return 1;
    case IB_PERSON_PICK:
        // The person is taken once the list has closed: the box's page is
        // filled again for the person, which the list must not see while it
        // tells of the choice.
        if (code == COMBO_SELCHANGE) {
            win_rec *list = get_item(dlg, IB_PERSON_PICK);
            int at = list ? list_get_sel(list) : LIST_NONE;
            if (at != LIST_NONE) post_message(dlg, MSG_COMMAND, IB_PERSON_CHOSEN, list_get_data(list, at));
        }
        return 1;
    case IB_STATUS:
        if (code == COMBO_SELCHANGE) {
            staff_rec *p = field_person();
            int at = list_get_sel(get_item(dlg, IB_STATUS));
            // The list position times five is the stored value: the fourth entry, position 3,
            // stores 15. The result must fit int8_t, so position 25 (125) is the last that does.
            if (p && at >= 0 && p->cfte != at * 5) {
                p->cfte = (int8_t)(at * 5);
                mark_modified();
            }
            focus_main();
        }
        return 1;
    default:
        if (id >= IB_DAY_FIRST && id <= IB_DAY_LAST && code == BUTTON_CLICKED) {
            weekday_clicked(id);
            return 1;
        }
        return infobox_page_command(dlg, id, code);
    }
}

} // namespace

// With opt-in the codes run 0, 1, 2, 0; without it 0, 2, 0. A code 1 left from an opt-in period
// still moves on to 2, and an unknown code is treated like 0.
int next_weekday_code(int code, int optin) {
    if (code == 1) return 2;
    if (code == 2) return 0;
    return optin ? 1 : 2;
}

// ============================================================================
// Messages
// ============================================================================

intptr_t infobox_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        infobox_hwnd = dlg;
        // Two zeros mean that no position is saved, so a box left exactly at 0,0 is placed as if
        // for the first time.
        if (settings.infobox_pos[0] || settings.infobox_pos[1]) {
            place_dialog(dlg, settings.infobox_pos);
        } else {
            infobox_place_first(dlg);
        }
        edit_limit_text(get_item(dlg, IB_ABBR), 9);
        return 0;
    case MSG_MOVE: {
        rect_rec r;
        // Moves while the box is hidden are ignored, so they cannot overwrite the position the
        // user chose.
        if (is_visible(dlg) && get_window_rect(dlg, &r)) {
            settings.infobox_pos[0] = r.left;
            settings.infobox_pos[1] = r.top;
        }
        return 1;
    }
    case MSG_SIZE:
        infobox_fit_page();
        return 0;
    case MSG_SETFOCUS:
        tip_cancel();
        return 1;
    case MSG_SETCURSOR: {
        // The tips of the list's items and the box's buttons follow the
        // pointer, as over the grid.
        point_rec p = cursor_pos();
        screen_to_client(dlg, &p);
        update_hover_cursor(dlg, make_lparam(p.x, p.y));
        return 0;
    }
    case MSG_CLOSE:
        hide_infobox(0);
        return 1;
    case MSG_RBUTTONDOWN:
        return trade_pool_right_click(lparam_x(lparam), lparam_y(lparam));
    case MSG_MEASUREITEM:
        return infobox_measure_item((measure_item_rec *)lparam);
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        if (di && ((di->ctl_id >= 1120 && di->ctl_id <= 1125) || di->ctl_id == 1427))
            draw_toggle_button(di);
        else
            infobox_draw_item(di);
        return 1;
    }
    case MSG_VSCROLL:
        return infobox_spin(dlg, (int)(wparam & 0xFFFF), (win_rec *)lparam);
    case MSG_COMMAND:
        // Posted by the name list with the person's id in lparam. It must be caught before
        // command, which receives only the two halves of wparam and would lose the id.
        if ((wparam & 0xFFFF) == IB_PERSON_CHOSEN) {
            person_chosen((int)lparam);
            return 1;
        }
        return command(dlg, (int)(wparam & 0xFFFF), (int)((wparam >> 16) & 0xFFFF)) ? 1 : 0;
    default:
        return 0;
    }
}

// ============================================================================
// Contact-field layout
// ============================================================================

void infobox_widen_field() {
    win_rec *focus = get_focus();
    int id = focus && infobox_hwnd && get_parent(focus) == infobox_hwnd ? get_control_id(focus) : 0;
    // Relies on the contact fields having consecutive ids, IB_PAGER first and IB_NOTE last.
    int contact = id >= IB_PAGER && id <= IB_NOTE;
    // Last step of a mouse click: the selection is restored if a contact field still has the
    // focus, and the layout is left alone.
    if (widen_step == 2) {
        if (focus && contact) edit_set_sel(focus, widen_sel[0], widen_sel[1]);
        widen_step = 0;
        return;
    }
    // With the button still down the work is put off, so the click can set its caret before the
    // fields move. The function has to be called again when the timer fires.
    if (contact && (key_state(VKEY_LBUTTON) & 0x8000) && widen_step == 0) {
        widen_step = 1;
        timer_start(TIMER_WIDEN, 50);
        return;
    }
    if (widen_step == 1) {
        // The selection is saved before update_infobox, which may disturb it; step 2 puts it back
        // at the next timer call.
        if (focus && contact) edit_get_sel(focus, &widen_sel[0], &widen_sel[1]);
        update_infobox(-100, nullptr);
        widen_step = 2;
        timer_start(TIMER_WIDEN, 50);
        return;
    }
    // Ctrl asks for the resting layout. If the focus is on none of the contact fields, the last
    // wanted layout stands.
    if (key_modifiers() & KEY_MOD_CTRL)
        layout_wanted = 0;
    else if (id == IB_NOTE)
        layout_wanted = 2;
    else if (contact)
        layout_wanted = 1;
    if (layout_wanted == layout_now) return;
    win_rec *pager = infobox_item(IB_PAGER), *note = infobox_item(IB_NOTE);
    if (!pager || !note) return;
    // Gives a rectangle in the box's client coordinates, which is what move_window takes for a
    // child window.
    auto place = [](win_rec *w, rect_rec *r) {
        get_window_rect(w, r);
        point_rec tl{r->left, r->top}, br{r->right, r->bottom};
        screen_to_client(infobox_hwnd, &tl);
        screen_to_client(infobox_hwnd, &br);
        *r = {tl.x, tl.y, br.x, br.y};
    };
    rect_rec pr, nr;
    place(pager, &pr);
    place(note, &nr);
    int split;
    // With the pager's left edge at 10 and the note's right edge at 310, layout 1 splits at 290,
    // leaving the note 20 wide; layout 2 splits at 30, leaving the pager 18. Layout 0 splits at
    // item 1252's left edge, or at 160 without that item.
    if (layout_wanted == 1) {
        split = nr.right - 20;
    } else if (layout_wanted == 2) {
        split = pr.left + 20;
    } else {
        win_rec *works = infobox_item(1252);
        rect_rec wr;
        if (works) {
            place(works, &wr);
            split = wr.left;
        } else {
            split = (pr.left + nr.right) / 2;
        }
    }
    for (int f = IB_PAGER; f <= IB_EMAIL; f++) {
        win_rec *w = infobox_item(f);
        if (!w) continue;
        rect_rec r;
        place(w, &r);
        // Keeps a gap of 2 before the note and skips a field that would get no width.
        if (split - 2 > r.left) move_window(w, r.left, r.top, split - 2 - r.left, r.bottom - r.top, 1);
    }
    // The note's right edge stays put; only its left edge follows the split.
    if (nr.right > split) move_window(note, split, nr.top, nr.right - split, nr.bottom - nr.top, 1);
    // Recorded only after the moves, so the early return for a missing pager or note leaves the
    // change to be tried at a later call.
    layout_now = layout_wanted;
}

// ============================================================================
// Paging servers
// ============================================================================

int ask_vocera_server() {
    // Keeps a second prompt from opening while one is up, for instance when focus changes lead
    // back here. The flag is shared with ask_wctp_server.
    if (paging_prompt_on) return 0;
    staff_rec *p = field_person();
    if (!p || !str_equal_nocase(p->pager, "Vocera")) return 0;
    paging_prompt_on = 1;
    char buffer[81];
    // The prompt edits a copy, so cancelling leaves the stored address untouched.
    snprintf(buffer, sizeof buffer, "%s", paging_server);
    prompt_dialog("VOCURL", "Address of Vocera server", buffer, 80, 11);
    paging_prompt_on = 0;
    if (!cancelled) {
        size_t n = strlen(buffer);
        // Drops one trailing slash: "host/" becomes "host". The test of n keeps an empty answer
        // from reading before the buffer.
        if (n && buffer[n - 1] == '/') buffer[n - 1] = 0;
        snprintf(paging_server, sizeof paging_server, "%s", buffer);
    }
    focus_main();
    return 0;
}

// Unlike the Vocera prompt it depends on no person, keeps a trailing slash and does not move the
// focus. The result is 0 whether the prompt was answered or cancelled.
int ask_wctp_server() {
    if (paging_prompt_on) return 0;
    paging_prompt_on = 1;
    char buffer[81];
    snprintf(buffer, sizeof buffer, "%s", paging_server);
    prompt_dialog("GETSTR", "URL of Zipit WCTP Server", buffer, 80, 11);
    paging_prompt_on = 0;
    if (!cancelled) snprintf(paging_server, sizeof paging_server, "%s", buffer);
    return 0;
}
