// The cross-cover setup box. See xc_setup_box.h.
#include "rules/xc_setup_box.h"

#include "model/cross_cover.h"
#include "model/objects.h"
#include "model/change_hooks.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "shell/messages.h"

// Where the box was last, to open 20 pixels inside it (0, 0: never shown).
static int last_pos[2];

// store_directions reads the result from these three lists alone, so each rotation has to stand in
// one of them.
static const int lists[3] = {XCS_OFFER, XCS_USE, XCS_NEITHER};

// The list a direction's rotations stand in.
static int list_of(int direction) {
    // The reverse of the mapping in store_directions; change both together. A value that is
    // neither "To" nor "From" lands in the middle list.
    return direction == XC_TO ? XCS_OFFER : direction == XC_FROM ? XCS_USE : XCS_NEITHER;
}

// The list holding a selection, 0 for none.
static int selected_list(win_rec *w) {
    // The first list with a selection wins, which is clear-cut because the box keeps at most one
    // list selected.
    for (int id : lists)
        if (list_get_sel(get_item(w, id)) != LIST_NONE) return id;
    return 0;
}

// Names the two move buttons after the selection: each moves toward the
// list on the other side of it.
static void update_buttons(win_rec *w) {
    int from = selected_list(w);
    // "<-->" is the label of a disabled button, shown when the selection is not in one of the two
    // lists that button joins.
    const char *left = from == XCS_OFFER ? ">>" : from == XCS_NEITHER ? "<<" : "<-->";
    const char *right = from == XCS_USE ? "<<" : from == XCS_NEITHER ? ">>" : "<-->";
    set_dlg_item_text(w, XCS_MOVE_LEFT, left);
    set_dlg_item_text(w, XCS_MOVE_RIGHT, right);
    enable_dlg_item(w, XCS_MOVE_LEFT, from == XCS_OFFER || from == XCS_NEITHER);
    enable_dlg_item(w, XCS_MOVE_RIGHT, from == XCS_USE || from == XCS_NEITHER);
}

// Moves the selected rotation of list from to list to, keeping it selected.
static void move_selected(win_rec *w, int from, int to) {
    win_rec *a = get_item(w, from), *b = get_item(w, to);
    int i = list_get_sel(a);
    if (i == LIST_NONE) return;
    char name[NAME_SIZE];
    // Name and id are copied out first, since deleting the row discards both.
    list_get_text(a, i, name, sizeof name);
    intptr_t id = list_get_data(a, i);
    list_delete(a, i);
    // Cleared so that selected_list finds the rotation in its new list.
    list_set_sel(a, LIST_NONE);
    int k = list_add(b, name);
    list_set_data(b, k, id);
    list_set_sel(b, k);
    set_focus(b);
    update_buttons(w);
}

// Sets every rotation's direction from its list.
static void store_directions(win_rec *w) {
    // Reads the controls, so it has to run before end_dialog.
    for (int id : lists) {
        win_rec *l = get_item(w, id);
        int direction = id == XCS_OFFER ? XC_TO : id == XCS_USE ? XC_FROM : XC_NONE;
        for (int i = 0; i < list_count(l); i++)
            set_xcover_mode((service_rec *)find_obj(OBJ_SERVICE, (int)list_get_data(l, i)), direction);
    }
}

static void remember_place(win_rec *w) {
    rect_rec r;
    get_window_rect(w, &r);
    last_pos[0] = r.left;
    last_pos[1] = r.top;
}

static intptr_t xc_setup_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t) {
    switch (msg) {
    case MSG_INITDIALOG: {
        for (obj_rec *o = service_list; o; o = o->next) {
            service_rec *s = (service_rec *)o;
            win_rec *l = get_item(w, list_of(s->xcov));
            list_set_data(l, list_add(l, s->name), s->id);
        }
        // A box left at 100, 80 opens next at 120, 100.
        if (last_pos[0] || last_pos[1]) {
            move_window_to(w, last_pos[0] + 20, last_pos[1] + 20, 1);
        }
        update_buttons(w);
        return 1;
    }
    case MSG_CLOSE:
        remember_place(w);
        store_directions(w);
        end_dialog(w, 0);
        return 1;
    case MSG_COMMAND: {
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if ((id == XCS_OFFER || id == XCS_USE || id == XCS_NEITHER) && code == LIST_SELCHANGE) {
            // Clearing the other two lists keeps the single selection that selected_list relies
            // on.
            for (int other : lists)
                if (other != id) list_set_sel(get_item(w, other), LIST_NONE);
            update_buttons(w);
            return 1;
        }
        if (id == XCS_MOVE_LEFT) {
            // Read once, before any move: asking again after the first move would find the
            // rotation in the middle list and send it straight back.
            int from = selected_list(w);
            if (from == XCS_OFFER) move_selected(w, XCS_OFFER, XCS_NEITHER);
            if (from == XCS_NEITHER) move_selected(w, XCS_NEITHER, XCS_OFFER);
            return 1;
        }
        if (id == XCS_MOVE_RIGHT) {
            // A rotation goes from the offering list to the using one in two presses: the left
            // button to the middle, then this one.
            int from = selected_list(w);
            if (from == XCS_USE) move_selected(w, XCS_USE, XCS_NEITHER);
            if (from == XCS_NEITHER) move_selected(w, XCS_NEITHER, XCS_USE);
            return 1;
        }
        if (id == ID_OK) {
            remember_place(w);
            store_directions(w);
            end_dialog(w, 1);
            // Comes after store_directions so the views are drawn with the new directions.
            refresh_all_views();
            return 1;
        }
        // Moves have changed only the lists so far, so skipping store_directions is enough to
        // discard them.
        if (id == ID_CANCEL) {
            remember_place(w);
            cancelled = 1;
            end_dialog(w, 0);
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

int open_xc_setup() {
    // Any result other than OK's 1 is returned as 0.
    return dialog_box("XC_SET", main_hwnd, xc_setup_proc, 0) == 1;
}
