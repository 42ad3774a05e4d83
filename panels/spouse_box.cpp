// The "Spouse" and "Alter ego" boxes.
//
// A link is kept on both people: linking a person to a new spouse (or alter
// ego) first unlinks the person's old one and the new one's old one, so no
// third person is left pointing at either.
#include "panels/spouse_box.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/contact_box.h"
#include "panels/pending_boxes.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "views/highlight.h"

// Lets the user pick a person's spouse or alter ego by name and writes the link into the staff
// records. Both dialogs share one message procedure, one fill routine and one refresh routine,
// told apart by comparing the window with aego_hwnd or by a flag. A combo choice goes from the
// procedure through chosen_id to marry or link_alter_ego, and then refresh_spouse_box rebuilds the
// box from the record. The person edited is whoever contact_target_record returns at that moment,
// so a box must be refreshed when that person changes.
win_rec *spouse_hwnd, *aego_hwnd;
int spouse_changes;
unsigned char aego_used;

enum { SPOUSE_CHANGES_MAX = 100 };

static uint8_t filling; // the box fills its combo: the combo's change notices are its own

// Gives null for 0, for a negative id and for an id that is not found, so callers can follow a
// link without checking it first.
static staff_rec *staff_of(int id) {
    return id > 0 ? (staff_rec *)find_obj(OBJ_STAFF, id) : nullptr;
}

// Highlights a person's cells on call pages while spouse highlighting is on.
static void highlight_person(int id) {
    // The setting counts only while acad_sched is set; otherwise a nonzero id on a call page is
    // enough.
    if (!id || !call_page || (acad_sched && !settings.spouse_problems)) return;
    set_highlight_code(id);
}

// Changes one side only; marry makes the calls that keep both people in step. The counter stops at
// 100, and the id must fit the 16-bit field.
int set_spouse(staff_rec *p, int id, int redraw) {
    if (!p) return 0;
    if (spouse_changes < SPOUSE_CHANGES_MAX) spouse_changes++;
    int old = p->spouse;
    p->spouse = (int16_t)id;
    highlight_person(old);
    highlight_person(id);
    if (redraw) highlight_person(p->id);
    return old;
}

// With A linked to B and C to D, marrying A to C clears B and D, points C at A and last A at C:
// four set_spouse calls. An id of 0 finds no other person, so only the old pair is undone.
int marry(staff_rec *p, int id) {
    if (!p || id == p->id || p->spouse == id) return 0;
    if (staff_rec *old = staff_of(p->spouse)) set_spouse(old, 0, 0);
    if (staff_rec *other = staff_of(id)) {
        if (staff_rec *third = staff_of(other->spouse)) set_spouse(third, 0, 0);
        set_spouse(other, p->id, 0);
        // The call preference belongs to the couple, so the new spouse takes over the person's
        // value.
        other->spouse_flag = p->spouse_flag;
    }
    set_spouse(p, id, 1);
    mark_modified();
    return 1;
}

// Same steps as marry, but without highlighting or counting. aego_used is set by unlinking too.
int link_alter_ego(staff_rec *p, int id) {
    if (!p || id == p->id || p->alter_ego == id) return 0;
    if (staff_rec *old = staff_of(p->alter_ego)) old->alter_ego = 0;
    if (staff_rec *other = staff_of(id)) {
        if (staff_rec *third = staff_of(other->alter_ego)) third->alter_ego = 0;
        other->alter_ego = (int16_t)p->id;
    }
    p->alter_ego = (int16_t)id;
    aego_used = 1;
    mark_modified();
    return 1;
}

void highlight_spouse_pair(int person_id) {
    staff_rec *p = staff_of(person_id);
    if (!p || !call_page || !settings.spouse_problems) return;
    highlight_person(p->spouse);
    highlight_person(p->id);
}

// Fills the combo with every person but p and "-- None --", selecting the linked one.
static void fill_people(win_rec *dlg, staff_rec *p, int linked) {
    win_rec *c = get_item(dlg, SPOUSE_COMBO);
    if (!c) return;
    // Raised while the list is rebuilt, so that spouse_proc drops change notices sent meanwhile
    // instead of storing them as a user's choice.
    filling++;
    list_reset(c);
    // Stays selected when linked is 0 or matches nobody in the list.
    int sel = list_add(c, "-- None --");
    for (obj_rec *o = staff_list; o; o = o->next) {
        if (o == p) continue;
        int i = list_add(c, o->name);
        if (o->id == linked) sel = i;
    }
    list_set_sel(c, sel);
    filling--;
}

// The person chosen in the combo, by name; 0 for "-- None --".
static int chosen_id(win_rec *dlg) {
    char name[NAME_SIZE + 2] = "";
    get_dlg_item_text(dlg, SPOUSE_COMBO, name, sizeof name);
    return find_id_by_name(OBJ_STAFF, name);
}

static intptr_t spouse_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t) {
    int alter = dlg == aego_hwnd;
    switch (msg) {
    case MSG_INITDIALOG:
        // Must be set before the refresh below, which finds its window through this handle and
        // does nothing while it is null.
        if (!spouse_hwnd || spouse_hwnd == dlg) spouse_hwnd = dlg;
        place_dialog(dlg, settings.spouse_pos);
        refresh_spouse_box(0);
        return 1;
    case MSG_MOVE:
        save_box_pos(dlg, alter ? settings.aego_pos : settings.spouse_pos);
        return 0;
    case MSG_CLOSE:
        if (alter)
            close_alter_ego_box();
        else
            close_spouse_dialog();
        return 1;
    case MSG_COMMAND: {
        int item = (int)(wparam & 0xFFFF);
        unsigned code = (unsigned)(wparam >> 16);
        staff_rec *p = filling ? nullptr : contact_target_record();
        if (!p) return 0;
        if (item == SPOUSE_COMBO && code == COMBO_SELCHANGE && cpg) {
            if (alter)
                link_alter_ego(p, chosen_id(dlg));
            else
                marry(p, chosen_id(dlg));
            refresh_spouse_box(alter);
        } else if (!alter && (item == SPOUSE_PREFER || item == SPOUSE_AVOID) && code == BUTTON_CLICKED) {
            int8_t pref = item == SPOUSE_AVOID ? 1 : 0;
            if (p->spouse_flag != pref) {
                p->spouse_flag = pref;
                // Copied to the spouse so that both records hold the same preference.
                if (staff_rec *s = staff_of(p->spouse)) s->spouse_flag = pref;
                mark_modified();
                highlight_spouse_pair(p->id);
            }
        } else if (alter && item == AEGO_LINK && code == BUTTON_CLICKED) {
            show_xwl();
        } else {
            return 0;
        }
        // Handled commands give the keyboard back to the main window.
        if (main_hwnd) set_focus(main_hwnd);
        return 1;
    }
    }
    return 0;
}

// Handles initialisation itself because aego_hwnd must be set before spouse_proc can recognise the
// window as the alter ego box.
static intptr_t aego_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_INITDIALOG) {
        aego_hwnd = dlg;
        place_dialog(dlg, settings.aego_pos);
        refresh_spouse_box(1);
        return 1;
    }
    return spouse_proc(dlg, msg, wparam, lparam);
}

int open_spouse_dialog() {
    if (spouse_hwnd) return set_focus(spouse_hwnd), 1;
    if (skill_gate("Spouse box")) return 0;
    if (!create_dialog("SPOUSE", main_hwnd, spouse_proc, 0)) return 0;
    settings.spouse_open = 1;
    return 1;
}

void close_spouse_dialog() {
    win_rec *w = spouse_hwnd;
    // Cleared before the dialog ends, so a refresh arriving meanwhile finds no box.
    spouse_hwnd = nullptr;
    settings.spouse_open = 0;
    if (w) {
        remove_item_tips(w);
        end_dialog(w, 0);
    }
}

int open_aego_dialog() {
    if (aego_hwnd) return set_focus(aego_hwnd), 1;
    if (skill_gate("Alter ego box")) return 0;
    if (!create_dialog("AEGO", main_hwnd, aego_proc, 0)) return 0;
    settings.aego_open = 1;
    return 1;
}

void close_alter_ego_box() {
    win_rec *w = aego_hwnd;
    aego_hwnd = nullptr;
    settings.aego_open = 0;
    if (w) end_dialog(w, 0);
}

int refresh_spouse_box(int alter_ego) {
    win_rec *d = alter_ego ? aego_hwnd : spouse_hwnd;
    if (!d) return 0;
    staff_rec *p = contact_target_record();
    enable_children(d, p != nullptr);
    int linked = 0;
    if (p) {
        int16_t *link = alter_ego ? &p->alter_ego : &p->spouse;
        // The stale id is cleared in the record itself, not just hidden in the box.
        if (*link && !staff_of(*link)) *link = 0; // a link to a person no longer there
        linked = *link;
    }
    fill_people(d, p, linked);
    char caption[NAME_SIZE + 20];
    if (p)
        snprintf(caption, sizeof caption, "%s's %s", p->name, alter_ego ? "alter ego" : "spouse");
    else
        snprintf(caption, sizeof caption, "%s", alter_ego ? "Alter ego" : "Spouse");
    set_window_text(d, caption);
    // Any preference other than 1, or no person at all, shows as "prefer".
    if (!alter_ego)
        check_radio_button(d, SPOUSE_PREFER, SPOUSE_AVOID,
                           p && p->spouse_flag == 1 ? SPOUSE_AVOID : SPOUSE_PREFER);
    return 0;
}
