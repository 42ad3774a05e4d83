// The "Contact" box (CONTACT).
//
// What the user types stays in the label combo and the value field until
// Enter, "+", an arrow key or a change of a selected entry stores it; Esc
// or "+" on a selected entry puts the entry back into the fields. The list
// always shows the person's entries in their stored order.
#include "panels/contact_box.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/contacts.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/list_item.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/menu.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "model/shell_hooks.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"

// Null while the box is closed. The routines reached from outside use it as the test for an open
// box, so it is set before the first refresh and cleared before the dialog is ended.
win_rec *contact_hwnd;
// Taken from the cursor by refresh_contact_dialog. Null when the cursor is on no staff record; the
// box's commands are then ignored.
staff_rec *contact_person;
[[maybe_unused]] static const int contact_person_watched = watch_record(&contact_person);
// Index into the person's contacts and also the list row, since fill_list adds the rows in stored
// order; -1 while the fields hold a new entry.
int contact_sel = -1;
// Raised by a caller just before apply_contact_box to have a stored pager or email copied to the
// InfoBox as well. The caller lowers it again, because apply_contact_box can return early with it
// still set.
uint8_t infobox_sync;
// While set, select_contact_entry leaves the keyboard focus alone.
uint8_t sync_quiet;
// Unused rows are empty strings, which contacts_unlinked_account skips.
char contact_exempt_domains[2][40];
char contact_exempt_logins[2][24];

namespace {

uint8_t storing; // the box writes its own fields: their change notices are ignored

// The entries lie without gaps from index 0, so the first null ends them and the count is also the
// first free index. A null person counts 0.
int entry_count(const staff_rec *p) {
    int n = 0;
    while (p && n < MAX_CONTACTS && p->contacts[n]) n++;
    return n;
}

// The comparison is exact, case included, so a label typed by the user or one with a ">>" suffix
// normally gives -1.
int label_index(const char *label) {
    for (int i = 0; i < CONTACT_LABELS; i++)
        if (strcmp(contact_labels[i], label) == 0) return i;
    return -1;
}

// The fields as an entry, and its index in the list (-1 none).
int box_entry(char *entry) {
    char label[CONTACT_LABEL_MAX + 4] = "", value[CONTACT_VALUE_MAX + 2] = "";
    get_dlg_item_text(contact_hwnd, CONTACT_LABEL, label, sizeof label);
    get_dlg_item_text(contact_hwnd, CONTACT_VALUE, value, sizeof value);
    str_trim(label);
    str_trim(value);
    // The label field shows a carrier label without its suffix, so the suffix is joined on again
    // here; otherwise an untouched entry would look changed and lose its carrier when stored. It
    // is left off when label and suffix together exceed CONTACT_LABEL_MAX.
    if (contact_pick && !strstr(label, ">>")) {
        int n = (int)strlen(label);
        if (n + 3 <= CONTACT_LABEL_MAX) snprintf(label + n, sizeof label - n, ">>%c", contact_pick);
    }
    label[CONTACT_LABEL_MAX] = 0;
    format_contact_entry(label, value, contact_flag, entry);
    staff_rec *p = contact_person;
    if (!p) return -1;
    // The selected entry is compared first, so that with two identical entries the selection stays
    // where it is instead of jumping to the other one.
    if (contact_sel >= 0 && p->contacts[contact_sel] && strcmp(p->contacts[contact_sel], entry) == 0)
        return contact_sel;
    int found = -1;
    // An empty value matches no entry but the selected one. The loop runs on after a hit, so among
    // duplicates the last index is returned.
    if (value[0])
        for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++)
            if (strcmp(p->contacts[i], entry) == 0) found = i;
    return found;
}

// The trimmed texts as shown, without the carrier letter that box_entry adds. The buffers must
// hold CONTACT_LABEL_MAX + 1 and CONTACT_VALUE_MAX + 1 characters.
void field_texts(char *label, char *value) {
    get_dlg_item_text(contact_hwnd, CONTACT_LABEL, label, CONTACT_LABEL_MAX + 1);
    get_dlg_item_text(contact_hwnd, CONTACT_VALUE, value, CONTACT_VALUE_MAX + 1);
    str_trim(label);
    str_trim(value);
}

// The storing count makes the dialog procedure drop the change notice. Without it, clearing the
// field while an entry is selected would store that entry with an empty value.
void set_value_field(const char *text) {
    storing++;
    set_dlg_item_text(contact_hwnd, CONTACT_VALUE, text);
    storing--;
}

// A text found in the combo's list is selected there; any other label is written as free text.
// Notices are held off as in set_value_field.
void set_label_field(const char *text) {
    storing++;
    win_rec *c = get_item(contact_hwnd, CONTACT_LABEL);
    int at = c ? list_find(c, -1, text, 1) : -1;
    if (c && at >= 0)
        list_set_sel(c, at);
    else
        set_dlg_item_text(contact_hwnd, CONTACT_LABEL, text);
    storing--;
}

void enable_buttons() {
    win_rec *d = contact_hwnd;
    char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1];
    field_texts(label, value);
    int both = label[0] && value[0];
    int n = entry_count(contact_person);
    enable_dlg_item(d, CONTACT_DELETE, both || contact_sel >= 0);
    enable_dlg_item(d, CONTACT_ADD, both);
    enable_dlg_item(d, CONTACT_UP, contact_sel > 0);
    // Needs an entry below the selected one: with 3 entries, index 1 gives 2 < 3 and enables the
    // button, index 2 gives 3 < 3 and does not.
    enable_dlg_item(d, CONTACT_DOWN, contact_sel >= 0 && contact_sel + 1 < n);
    // The test looks at the label field, so "cell" in any case, with or without more text after
    // it, offers the carrier menu.
    enable_dlg_item(d, CONTACT_CARRIER, (both || contact_sel >= 0) && str_prefix_nocase("cell", label));
    set_item_tip(d, CONTACT_ADD,
                 contact_sel < 0 ? "Add entry\r(Or hit Enter)" : "Clear fields for new entry.\r(Or hit Esc)",
                 nullptr);
    const char *hidden =
        contact_entry_hidden(contact_sel >= 0 && contact_person ? contact_person->contacts[contact_sel]
                                                                : nullptr)
            ? "Not visible at kavri.\rClick to make public."
            : "Visible at kavri.\rClick to make private.";
    set_item_tip(d, CONTACT_PRIVATE, hidden, nullptr);
}

// Rebuilds the rows so that row number and contact index agree; draw_entry and the list's
// selection notice use one as the other.
void fill_list() {
    win_rec *l = get_item(contact_hwnd, CONTACT_LIST);
    if (!l) return;
    list_reset(l);
    staff_rec *p = contact_person;
    for (int i = 0; p && i < MAX_CONTACTS && p->contacts[i]; i++) {
        char text[CONTACT_ENTRY_MAX + 8];
        contact_display_text(p->contacts[i], text, sizeof text);
        list_add(l, text);
    }
    if (contact_sel >= 0) list_set_sel(l, contact_sel);
}

// One entry of the list: its label, its public or private mark, its value
// after the tab stop; a private entry in grey. The tab stop leaves room
// for the person's longest label and the mark.
int draw_entry(const draw_item_rec *di) {
    // Works in two drawing passes: the first measures the labels, then draw_list_item paints the
    // row by itself, and the second adds the mark on top. Returns 0 when nothing was drawn. Every
    // row measures all entries, so the tab stop comes out the same for rows of equal size.
    staff_rec *p = contact_person;
    int i = (int)di->item_id;
    if (!p || i < 0 || i >= MAX_CONTACTS || !p->contacts[i]) return 0;
    char text[CONTACT_ENTRY_MAX + 8];
    contact_display_text(p->contacts[i], text, sizeof text);
    int width = di->rect.right - di->rect.left, height = di->rect.bottom - di->rect.top;
    if (width <= 0) return 0;
    item_draw_rec d;
    if (!begin_item_draw(di, &d)) return 0;
    int longest = 0;
    for (int k = 0; k < MAX_CONTACTS && p->contacts[k]; k++) {
        char t[CONTACT_ENTRY_MAX + 8];
        contact_display_text(p->contacts[k], t, sizeof t);
        // Measures the part before the tab, or the whole text when it has no tab.
        int n = (int)(strchr(t, '\t') ? strchr(t, '\t') - t : (long)strlen(t));
        int w = text_width(t, n);
        if (w > longest) longest = w;
    }
    end_item_draw(&d);
    // The mark is nine tenths of the row height wide, as in contact_layout_rect; the two must
    // agree or the mark runs into the label.
    int want = longest + 8 + height * 9 / 10;
    // The column is a percentage of the row, rounded up. With longest 60 and height 20, want is 60
    // + 8 + 18 = 86; in a row 300 wide, (8600 + 299) / 300 gives 29, which is 87 pixels. The cap
    // at 80 keeps a fifth of the row for the value.
    int pct = (want * 100 + width - 1) / width;
    if (pct > 80) pct = 80;
    list_col_widths[0] = pct;
    list_col_count = 1;
    int hidden = contact_entry_hidden(p->contacts[i]);
    draw_list_item(di, text, 0, hidden ? 8 : 15, LI_MODE_FILL_SELECTED, 0, nullptr);
    if (!begin_item_draw(di, &d)) return 1;
    contact_layout_rect(&di->rect, p->contacts[i], di->rect.left + 2 + pct * width / 100);
    end_item_draw(&d);
    return 1;
}

} // namespace

// Makes an entry the selected one, or none for -1. With full set the fields are loaded from it;
// with 0 they stay as they are, for callers whose fields already show the entry. Either way the
// focus goes to the value field unless sync_quiet is set, and the buttons are brought up to date.
void select_contact_entry(int index, int full) {
    staff_rec *p = contact_person;
    // An index past the last entry, or any index without a person, selects nothing.
    if (!p || index >= MAX_CONTACTS || (index >= 0 && !p->contacts[index])) index = -1;
    contact_sel = index;
    win_rec *l = get_item(contact_hwnd, CONTACT_LIST);
    if (l) list_set_sel(l, index);
    if (full) {
        if (index < 0) {
            // A flag already chosen is kept, so after a private entry the next new one starts
            // private too. The label also stays; just the value is emptied.
            if (!contact_flag[0]) snprintf(contact_flag, sizeof contact_flag, "+");
            set_value_field("");
        } else {
            char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1], flag[2];
            split_contact_entry(label, value, flag, p->contacts[index]);
            contact_flag[0] = flag[0]; // an entry stored elsewhere may have no flag: it stays equal
            contact_flag[1] = 0;
            // Reset first, or box_entry would add the previous entry's carrier letter to this one.
            contact_pick = 0;
            char *gt = strstr(label, ">>");
            // Splits "cell>>x" into the label "cell" and the letter x, which box_entry joins
            // again, so the loaded fields still compare equal to the stored entry. A standard
            // label that itself contains ">>" stays whole.
            if (gt && label_index(label) < 0) {
                if ((unsigned char)gt[2] > ' ') contact_pick = gt[2];
                *gt = 0;
            }
            if (str_equal_nocase(label, "LinkTo")) link_entry_index = index;
            set_label_field(label);
            set_value_field(value);
        }
    }
    // A change driven from the InfoBox or the label combo leaves the focus
    // (and the caret) where the user is typing.
    win_rec *v = get_item(contact_hwnd, CONTACT_VALUE);
    if (v && !sync_quiet) {
        char text[CONTACT_VALUE_MAX + 1];
        int n = get_dlg_item_text(contact_hwnd, CONTACT_VALUE, text, sizeof text);
        // Puts the caret behind the last character, ready to type on.
        set_focus(v);
        edit_set_sel(v, n, n);
    }
    enable_buttons();
}

namespace {

// Removes without asking; minus_button has put the question before.
void delete_selected() {
    staff_rec *p = contact_person;
    if (!p || contact_sel < 0) return;
    remove_contact_at(p, contact_sel);
    // Must come before the refresh, which drops the selection by itself just when the person
    // changes. Otherwise the entry that moved up into the gap would be selected.
    contact_sel = -1;
    mark_modified();
    refresh_contact_dialog(1);
    set_focus(get_item(contact_hwnd, CONTACT_VALUE));
}

} // namespace

// Moves the selected entry by d places, stopping at either end. It swaps neighbouring string
// pointers one step at a time, so the others keep their order: with A B C D, index 0 and d = 2,
// the list becomes B A C D, then B C A D, and the selection ends at 2.
void move_contact_entry(int d) {
    staff_rec *p = contact_person;
    int n = entry_count(p);
    if (!p || contact_sel < 0) return;
    int steps = d < 0 ? -d : d, dir = d < 0 ? -1 : 1;
    for (int k = 0; k < steps; k++) {
        int to = contact_sel + dir;
        if (to < 0 || to >= n) break;
        char *t = p->contacts[to];
        p->contacts[to] = p->contacts[contact_sel];
        p->contacts[contact_sel] = t;
        contact_sel = to;
    }
    refresh_contact_dialog(2);
    select_contact_entry(contact_sel, 0);
    tip_cancel();
    mark_modified();
}

namespace {

// Fields that match no stored entry are not a deletion: contact_box_accept then brings the
// selected entry back, or clears the fields when none is selected.
void minus_button() {
    char entry[CONTACT_ENTRY_MAX + 1];
    int at = box_entry(entry);
    if (at < 0) {
        contact_box_accept(1, 1);
        return;
    }
    char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1], flag[2], q[300];
    split_contact_entry(label, value, flag, contact_person->contacts[at]);
    snprintf(q, sizeof q, "Remove \"%s %s\"?", label, value);
    int yes = ask_yes_no(q) == 1;
    if (yes) {
        // The match may be an entry that was typed in and not selected, so it is selected here for
        // delete_selected.
        contact_sel = at;
        int link = str_equal_nocase(label, "LinkTo");
        delete_selected();
        // Runs after the removal; the label was copied out beforehand, as the entry's string is
        // gone by now.
        if (link) apply_link_entry(contact_person, nullptr, nullptr);
    } else if (!cancelled) {
        // A plain No clears the fields for a new entry; when the question was cancelled they stay.
        select_contact_entry(-1, 1);
    }
}

void private_button() {
    staff_rec *p = contact_person;
    if (!p) return;
    // With nothing selected there is no entry to rewrite, so just the flag for the next new entry
    // is switched.
    if (contact_sel < 0) {
        contact_flag[0] = contact_flag[0] == '-' ? '+' : '-';
        enable_buttons();
        return;
    }
    char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1], flag[2], e[CONTACT_ENTRY_MAX + 1];
    split_contact_entry(label, value, flag, p->contacts[contact_sel]);
    // With Ctrl the entry's present flag is not switched but passed on for its label, with the
    // carrier suffix cut off so that the bare label is used.
    if (key_modifiers() & KEY_MOD_CTRL) {
        char *gt = strstr(label, ">>");
        if (gt) *gt = 0;
        set_label_flag_all(label, flag);
    } else {
        // Any flag other than '-' counts as public here, so an entry without a flag becomes
        // private on the first click.
        contact_flag[0] = flag[0] == '-' ? '+' : '-';
        format_contact_entry(label, value, contact_flag, e);
        str_set(e, &p->contacts[contact_sel]);
        mark_modified();
    }
    // The selection is remembered across the refresh and the entry loaded in full, since the
    // refresh clears contact_pick and the fields must match the rewritten entry.
    int sel = contact_sel;
    refresh_contact_dialog(2);
    select_contact_entry(sel, 1);
}

// The "s" button: the carrier menu of the selected entry; a chosen carrier
// ends the entry's label as ">>" and its letter.
void carrier_button() {
    staff_rec *p = contact_person;
    if (!p || !msg_carrier_menu) return;
    int sel = contact_sel;
    set_focus(main_hwnd);
    // After a choice the entry is loaded again, which takes the new carrier letter from its label
    // into contact_pick.
    if (sel >= 0 && msg_carrier_menu(p, sel)) {
        refresh_contact_dialog(2);
        select_contact_entry(sel, 1);
        invalidate_item(contact_hwnd, CONTACT_LIST);
    }
    set_focus(get_item(contact_hwnd, CONTACT_VALUE));
}

intptr_t contact_dialog_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        // Has to precede refresh_contact_dialog, which does nothing without the handle.
        contact_hwnd = dlg;
        place_dialog(dlg, settings.contact_pos);
        win_rec *c = get_item(dlg, CONTACT_LABEL);
        if (c) {
            for (const char *l : contact_labels) list_add(c, l);
            list_set_sel(c, 0);
        }
        refresh_contact_dialog(1);
        // The box opens with nothing selected: as when the selection goes to
        // none, its next entry is public unless the user chose private, even
        // when the box was closed on an entry stored without a flag.
        if (!contact_flag[0]) snprintf(contact_flag, sizeof contact_flag, "+");
        set_focus(get_item(dlg, CONTACT_VALUE));
        return 0;
    }
    case MSG_DRAWITEM: {
        const draw_item_rec *di = (const draw_item_rec *)lparam;
        return di && di->ctl_id == CONTACT_LIST ? draw_entry(di) : 0;
    }
    case MSG_MOVE:
        save_box_pos(dlg, settings.contact_pos);
        return 0;
    case MSG_CLOSE:
        close_contact_box();
        return 1;
    case MSG_COMMAND: {
        // The low 16 bits name the control, the bits above them the kind of notice.
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        // Without a person there is nothing to edit, and while storing is raised the notice stems
        // from the box's own writing.
        if (!contact_person || storing) return 0;
        switch (item) {
        case CONTACT_LIST:
            if (code == LIST_SELCHANGE) {
                contact_pick = 0;
                win_rec *l = get_item(dlg, CONTACT_LIST);
                select_contact_entry(l ? list_get_sel(l) : -1, 1);
            }
            return 1;
        case CONTACT_VALUE:
            if (code == EDIT_CHANGE) {
                // With an entry selected, every change of the value is stored at once and passed
                // to the InfoBox. Without one the text waits for Enter, "+" or an arrow key.
                if (contact_sel >= 0) {
                    infobox_sync = 1;
                    apply_contact_box(0);
                    infobox_sync = 0;
                }
                enable_buttons();
            }
            return 1;
        case CONTACT_LABEL:
            if ((code == COMBO_SELCHANGE || code == COMBO_EDITCHANGE) && contact_sel >= 0) {
                // The label is stored at once too, but infobox_sync stays off, so a change of
                // label alone writes nothing to the InfoBox. sync_quiet keeps the focus in the
                // combo, so that typing there can go on; a pick from the list moves on to the
                // value field.
                int sel = contact_sel;
                sync_quiet = 1;
                apply_contact_box(0);
                sync_quiet = 0;
                if (code == COMBO_SELCHANGE) select_contact_entry(sel, 0);
            }
            if (code == COMBO_SELCHANGE) set_focus(get_item(dlg, CONTACT_VALUE));
            enable_buttons();
            return 1;
        }
        if (code != BUTTON_CLICKED) return 0;
        switch (item) {
        case CONTACT_ADD:
            // "+" stores a new entry when none is selected; with one selected it leaves that entry
            // instead and clears the fields for the next.
            contact_box_accept(contact_sel >= 0, 1);
            break;
        case CONTACT_DELETE:
            minus_button();
            break;
        case CONTACT_UP:
            move_contact_entry(-1);
            break;
        case CONTACT_DOWN:
            move_contact_entry(1);
            break;
        case CONTACT_PRIVATE:
            private_button();
            break;
        case CONTACT_CARRIER:
            carrier_button();
            break;
        default:
            return 0;
        }
        return 1;
    }
    }
    return 0;
}

} // namespace

staff_rec *contact_target_record() {
    if (!cpg) return nullptr;
    obj_rec *r = nullptr;
    if (person_view)
        r = cell_obj(0, cursor_row > 0 ? cursor_row : 1);
    else if (cursor_col >= 1 && cursor_row >= 1 && cursor_cell_kind() == CK_PERSON)
        r = cur_cell_obj();
    else if (acad_sched && (block_page || clinic_page) && cursor_row >= 1)
        r = cell_obj(0, cursor_row);
    // The cell may hold a service or another kind of record. The lookup by id must return this
    // very record in the staff list, or the cast below would be wrong.
    if (r && find_in_list(r->id, staff_list) != r) r = nullptr;
    return (staff_rec *)r;
}

// Stores the fields, in the selected entry or as a new last one, and returns 1 just when something
// was stored. step_label lets an empty new entry step to the next label instead.
int apply_contact_box(int step_label) {
    staff_rec *p = contact_person;
    if (!p || !contact_hwnd) return 0;
    char entry[CONTACT_ENTRY_MAX + 1];
    int at = box_entry(entry);
    // The fields equal another entry: that one is selected, and no duplicate is written.
    if (at >= 0 && at != contact_sel) {
        select_contact_entry(at, 1);
        return 0;
    }
    if (at >= 0) return 0; // unchanged
    char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1];
    field_texts(label, value);
    int target = contact_sel >= 0 ? contact_sel : entry_count(p);
    if (contact_sel < 0 && step_label && !value[0]) {
        int i = label_index(label);
        if (i >= 0) {
            int shift = (key_modifiers() & KEY_MOD_SHIFT) != 0;
            // Steps in a ring over the first CONTACT_STEP_LABELS labels. If that were 5, index 4
            // would go on to 0 and Shift at 0 to 4; a label past the ring, say 6, goes to 0, or
            // with Shift to 5.
            int next = shift ? (i == 0                     ? CONTACT_STEP_LABELS - 1
                                : i >= CONTACT_STEP_LABELS ? i - 1
                                                           : i - 1)
                             : (i + 1 >= CONTACT_STEP_LABELS ? 0 : i + 1);
            set_label_field(contact_labels[next]);
            set_value_field("");
        }
        return 0;
    }
    // A full list takes no new entry, and a new entry needs a value. A selected entry may be
    // emptied, which happens while the user retypes its value.
    if (target >= MAX_CONTACTS || (!value[0] && contact_sel < 0)) {
        infobox_sync = 0;
        return 0;
    }
    str_set(entry, &p->contacts[target]);
    // Called after the entry is in place, because contact_to_infobox_field counts the stored
    // entries of the label.
    if (infobox_sync) contact_to_infobox_field(label, value);
    infobox_sync = 0;
    mark_modified();
    if (contact_sel >= 0) {
        win_rec *l = get_item(contact_hwnd, CONTACT_LIST);
        char text[CONTACT_ENTRY_MAX + 8];
        contact_display_text(entry, text, sizeof text);
        if (l) {
            // Replaces the one row in place, with the list's notices ignored. A full refresh here
            // would clear contact_pick, and the next keystroke would store the entry without its
            // carrier letter.
            storing++;
            list_delete(l, target);
            list_insert(l, target, text);
            list_set_sel(l, target);
            storing--;
        }
    } else {
        refresh_contact_dialog(2);
        // The fields already show the new entry, so they are not loaded again.
        select_contact_entry(target, 0);
    }
    return 1;
}

// Enter and "+" come with clear 0 to store a new entry and start the next; Esc, "+" on a selected
// entry and "-" on unmatched fields come with clear 1 to undo or leave.
void contact_box_accept(int clear, int from_button) {
    if (!contact_hwnd) return;
    char entry[CONTACT_ENTRY_MAX + 1];
    int at = box_entry(entry);
    if (clear) {
        if (contact_sel < 0 || at >= 0) {
            char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1];
            // Read before the selection is dropped, which empties the value. Esc on an already
            // empty value thus leaves the box for the main window, while the first Esc on a filled
            // one just clears it.
            field_texts(label, value);
            select_contact_entry(-1, 1);
            if (!value[0] && !from_button && main_hwnd) set_focus(main_hwnd);
        } else {
            select_contact_entry(contact_sel, 1); // the fields differ: the entry comes back
        }
    } else {
        // A selected entry needs no storing here, as its changes were stored while they were
        // typed.
        if (contact_sel < 0) {
            infobox_sync = 1;
            apply_contact_box(1);
            infobox_sync = 0;
        }
        char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1];
        field_texts(label, value);
        // When Enter merely stepped the label, the value is empty and nothing is selected, so the
        // new label is left standing.
        if (value[0] || contact_sel >= 0) select_contact_entry(-1, 1);
    }
    // Esc raised this before the call; minus_button would otherwise take a later No for a
    // cancelled question.
    cancelled = 0;
}

// The delta is 1 or -1 for one step, and 10 or -10 as codes for last and first, not ten steps.
// Fields that match no stored entry step through the labels; otherwise the step goes through the
// entries, and with Ctrl it moves the selected one.
void contact_box_step(int delta) {
    staff_rec *p = contact_person;
    if (!p) return;
    char entry[CONTACT_ENTRY_MAX + 1];
    int at = box_entry(entry);
    int ctrl = (key_modifiers() & KEY_MOD_CTRL) != 0;
    if (at < 0 && !ctrl) {
        char label[CONTACT_LABEL_MAX + 1], value[CONTACT_VALUE_MAX + 1];
        field_texts(label, value);
        int i = label_index(label);
        if (i >= 0 && i < CONTACT_STEP_LABELS && (delta == 1 || delta == -1)) {
            int next = i + delta;
            // Unlike Enter in an empty field, the arrows do not wrap around at the ends.
            if (next < 0 || next >= CONTACT_STEP_LABELS) return;
            if (value[0]) apply_contact_box(0);
            set_label_field(contact_labels[next]);
            if (contact_sel < 0) {
                set_value_field("");
                return;
            }
        } else if (i >= 0) {
            return;
        } else {
            // A label of the user's own has no neighbour to step to: its entry is stored if it has
            // a value, and the fields are cleared.
            if (value[0]) apply_contact_box(0);
            select_contact_entry(-1, 1);
            return;
        }
    }
    int n = entry_count(p);
    if (!n) return;
    if (ctrl && contact_sel >= 0) {
        // Turns the codes into distances: with 5 entries and index 1 selected, 10 gives 5 - 1 - 1
        // = 3 places down to index 4, and -10 gives -1, up to index 0.
        move_contact_entry(delta == -10 ? -contact_sel : delta == 10 ? n - 1 - contact_sel : delta);
        return;
    }
    // With nothing selected the start lies just outside the list, so Down reaches the first entry
    // and Up the last.
    int from = contact_sel < 0 ? (delta < 0 ? n : -1) : contact_sel;
    int to = delta == -10 ? 0 : delta == 10 ? n - 1 : from + delta;
    if (to < 0 || to >= n) return;
    select_contact_entry(to, 1);
}

// Returns 1 when the box has used up the key and 0 when it should go on to its usual handling.
int contact_box_key(unsigned key, intptr_t flags) {
    if (!contact_hwnd) return 0;
    // Bit 31 of the flags marks a release and bit 30 a repeat of a held key; actions that must run
    // once per press test first.
    int release = (flags & (intptr_t)0x80000000u) != 0;
    int repeat = (flags & 0x40000000) != 0;
    int first = !release && !repeat;
    int ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    if (!contact_person) {
        // With no person to edit, a key press gives the focus back to the main window and is
        // passed on.
        if (first && main_hwnd) set_focus(main_hwnd);
        return 0;
    }
    switch (key) {
    case VKEY_TAB:
        if (!release) set_focus(get_item(contact_hwnd, CONTACT_VALUE));
        return 1;
    case VKEY_BACK:
    case VKEY_DELETE: {
        if (!ctrl || release) return 0;
        char entry[CONTACT_ENTRY_MAX + 1];
        int at = box_entry(entry);
        if (at > 0) minus_button();
        return at > 0;
    }
    case VKEY_ESCAPE:
        if (!first) return release ? 1 : 0;
        cancelled = 1;
        contact_box_accept(1, 0);
        return 1;
    case VKEY_RETURN:
        // Repeats and the release are used up without effect, so that holding Enter stores once.
        if (!first) return 1;
        contact_box_accept(0, 0);
        return 1;
    case VKEY_UP:
    case VKEY_DOWN:
    case VKEY_PRIOR:
    case VKEY_NEXT:
        if (!first) return 1;
        contact_box_step(key == VKEY_UP ? -1 : key == VKEY_DOWN ? 1 : key == VKEY_PRIOR ? -10 : 10);
        return 1;
    case 'P':
        if (!ctrl || !first) return 0;
        private_button();
        return 1;
    }
    return 0;
}

// The argument does not choose the person, who comes from the cursor. It decides what happens when
// the box is already open: non-null closes it, null brings the focus to it. Returns whether the
// box is open afterwards.
int open_contact_dialog(staff_rec *p) {
    if (contact_hwnd) {
        if (p)
            close_contact_box();
        else
            set_focus(contact_hwnd);
        return contact_hwnd != nullptr;
    }
    if (!create_dialog("CONTACT", main_hwnd, contact_dialog_proc, 0)) return 0;
    settings.contact_open = 1;
    return 1;
}

void close_contact_box() {
    win_rec *w = contact_hwnd;
    // The shared state is cleared before the dialog is ended, so that a message or call arriving
    // meanwhile finds the box closed; a second close finds a null handle and ends nothing.
    contact_hwnd = nullptr;
    contact_person = nullptr;
    contact_sel = -1;
    settings.contact_open = 0;
    if (w) {
        remove_item_tips(w);
        end_dialog(w, 0);
    }
}

// Draws the mark with its right edge near tab, so it must run between begin_item_draw and
// end_item_draw. For a row 20 high, w is 18 and the mark spans tab - 16 to tab - 2, with lw 5. A
// row too low for a mark gets none.
void contact_layout_rect(const rect_rec *item, const char *entry, int tab) {
    int h = item->bottom - item->top, w = h * 9 / 10;
    int top = item->top + (h - w) / 2;
    rect_rec m = {tab - w + 2, top + 2, tab - 2, top + w - 2};
    if (m.right - m.left < 3 || m.bottom - m.top < 3) return;
    int lw = w / 3 - 1 > 1 ? w / 3 - 1 : 1;
    if (contact_entry_hidden(entry)) {
        // Three dots: not shown at Kavri.
        int cy = (m.top + m.bottom) / 2, step = (m.right - m.left) / 3, r = lw / 2 > 1 ? lw / 2 : 1;
        for (int k = 0; k < 3; k++) fill_circle(m.left + step / 2 + k * step, cy, r, 8);
        return;
    }
    // A tick, as thick as a third of the mark: shown at Kavri.
    int x1 = m.left, y1 = (m.top + m.bottom) / 2, x2 = m.left + (m.right - m.left) / 3, y2 = m.bottom;
    // The thickness comes from lw copies of the two strokes, each one pixel higher than the last.
    for (int k = 0; k < lw; k++) {
        draw_line(x1, y1 - k, x2, y2 - k, 9);
        draw_line(x2, y2 - k, m.right, m.top - k, 9);
    }
}

// Follows the cursor to its person and rebuilds the box. With how 0 the list is refilled just when
// the person changed; 1 always refills it and empties the value field; 2 refills it and keeps the
// value, for callers that go on to select an entry.
int refresh_contact_dialog(int how) {
    win_rec *d = contact_hwnd;
    if (!d) return 0;
    staff_rec *p = contact_target_record();
    int changed = p != contact_person;
    contact_person = p;
    enable_children(d, p != nullptr);
    // The index belongs to the former person's entries and means nothing for the new one.
    if (changed) contact_sel = -1;
    if (how == 0 && !changed) {
        enable_buttons();
        return 0;
    }
    if (how == 1 || (how == 0 && changed)) set_value_field("");
    contact_pick = 0;
    fill_list();
    // Skipped without a person, because leftover texts in the fields would enable buttons that
    // enable_children has just disabled.
    if (p) enable_buttons();
    char title[NAME_SIZE + 30];
    snprintf(title, sizeof title, "Contact info for %s", p ? p->name : "--");
    set_window_text(d, title);
    set_item_tip(d, CONTACT_VALUE, "Contact number / info", nullptr);
    set_item_tip(d, CONTACT_DELETE, "Delete", nullptr);
    set_item_tip(d, CONTACT_UP, "Move up in list.\rOrder by preference from top down.", nullptr);
    set_item_tip(d, CONTACT_DOWN, "Move down in list.\rOrder by preference from top down.", nullptr);
    set_item_tip(d, CONTACT_CARRIER, "SMS Messaging to cell phone ...", nullptr);
    return 0;
}

// ---- The InfoBox's pager, e-mail and note fields ----

int contacts_unlinked_account() {
    // A result of 1 stops the copying between InfoBox and contact entries in both directions. The
    // domain is looked for from the second character of the address on, so an empty address is
    // ruled out first.
    const char *mail = settings.contact_email;
    for (const char *d : contact_exempt_domains)
        if (d[0] && mail[0] && str_find_nocase(mail + 1, d) >= 0) return 1;
    for (const char *l : contact_exempt_logins)
        if (l[0] && str_prefix_nocase(l, settings.web_login)) return 1;
    return 0;
}

void contact_label_follow(int control) {
    if (!contact_hwnd || (control != IB_PAGER && control != IB_EMAIL)) return;
    const char *label = control == IB_EMAIL ? "email" : "pager";
    staff_rec *p = contact_person;
    // The user is typing in the InfoBox, so the focus must not move to this box.
    sync_quiet = 1;
    // A selected entry of another label would take the new label with the
    // next keystroke in the value field: the fields start a new entry.
    if (p && contact_sel >= 0 && p->contacts[contact_sel]) {
        char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
        split_contact_entry(l, v, f, p->contacts[contact_sel]);
        if (strcmp(l, label) != 0) select_contact_entry(-1, 1);
    }
    set_label_field(label);
    sync_quiet = 0;
    if (p) enable_buttons();
}

// Updates the first entry with exactly this label and returns its index; -1 when there is none, as
// no entry is created. The entry's own flag is written back, so a private one stays private.
int set_contact_from_text(staff_rec *p, const char *label, const char *text) {
    if (!p || !label) return -1;
    int at = -1;
    char l[CONTACT_LABEL_MAX + 1], v[CONTACT_VALUE_MAX + 1], f[2];
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++) {
        split_contact_entry(l, v, f, p->contacts[i]);
        if (strcmp(l, label) == 0) {
            at = i;
            break;
        }
    }
    if (at < 0) return -1;
    char value[CONTACT_VALUE_MAX + 1];
    snprintf(value, sizeof value, "%s", text ? text : "");
    str_trim(value);
    // The loop stopped at the match, so l, v and f still hold its parts. An equal value leaves the
    // schedule unmarked.
    if (strcmp(v, value) == 0) return at;
    char e[CONTACT_ENTRY_MAX + 1];
    format_contact_entry(l, value, f, e);
    str_set(e, &p->contacts[at]);
    mark_modified();
    // The value field may still show the old text of a selected entry, and the next keystroke
    // would store it again; dropping the selection prevents that.
    if (contact_hwnd && contact_person == p) {
        sync_quiet = 1;
        select_contact_entry(-1, 1);
        sync_quiet = 0;
    }
    return at;
}

void infobox_field_to_contact(staff_rec *p, int control) {
    if (!p || contacts_unlinked_account()) return;
    const char *label = control == IB_PAGER   ? "pager"
                        : control == IB_EMAIL ? "email"
                        : control == IB_NOTE  ? "note"
                                              : nullptr;
    if (!label) return;
    // The text is read from the person's record, not from the control, so the record must be up to
    // date before the call.
    const char *text = control == IB_PAGER ? p->pager : control == IB_EMAIL ? p->email : p->note_text;
    set_contact_from_text(p, label, text);
    sync_quiet = 1;
    refresh_contact_dialog(1);
    sync_quiet = 0;
}

void contact_to_infobox_field(const char *label, const char *value) {
    staff_rec *p = contact_person;
    if (!p || !label || contacts_unlinked_account()) return;
    int pager = strcmp(label, "pager") == 0, email = strcmp(label, "email") == 0;
    if (!pager && !email) return;
    // Only the first entry of the label speaks for the InfoBox's field.
    int first = -1, count = 0;
    size_t n = strlen(label);
    // Counts by prefix without regard to case, so "Pager" or "pager 2" count as pager entries too.
    // With such entries at 0 and 3, a change of entry 3 leaves the InfoBox alone and one of entry
    // 0 is copied.
    for (int i = 0; i < MAX_CONTACTS && p->contacts[i]; i++)
        if (strncasecmp(p->contacts[i], label, n) == 0) {
            if (first < 0) first = i;
            count++;
        }
    if (count > 1 && first != contact_sel) return;
    char *field = pager ? p->pager : p->email;
    // Sizes of the two fields with their terminating zero; the text is cut to one character less,
    // so the copy below fits.
    int size = pager ? 61 : 81;
    char text[82];
    snprintf(text, sizeof text, "%.*s", size - 1, value ? value : ""); // cut to the person's field
    // An equal text ends here, so that nothing is marked as modified and the InfoBox is not
    // written.
    if (strcmp(field, text) == 0) return;
    memcpy(field, text, strlen(text) + 1);
    mark_modified();
    win_rec *w = infobox_item(pager ? IB_PAGER : IB_EMAIL);
    if (w) {
        item_text_setting = 1;
        set_text_if_changed(w, text);
        item_text_setting = 0;
    }
}
