// The "Tweak the Tallies" box. See tweak_box.h.
//
// The list shows every tweak's text, undone ones in grey. Selecting a
// tweak shows its line and first changed day; the Undo/Redo button acts on
// the selection, else on the tweak next_tweak walks to.
#include "tally/tweak_box.h"

#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/box_common.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "tally/box_refresh.h"
#include "tally/tweaks.h"
#include "tally/view_period.h"

// Mirrors tweak_list into a list control and turns clicks there into changes of tweak_sel and
// tweak_sel_index, which undo_redo_tweak acts on. Each list item carries a position, walked back
// to its record when the item is drawn or selected, so the list has to be refilled once tweak_list
// changes. The tally code calls refresh_tweak_box after its own edits; without a window the
// refreshes return early.
win_rec *ttweak_hwnd;
static uint8_t ttweak_open; // the box is open; not kept from run to run

static const char *const help_text =
    "Click and drag in a column to take a shift from one person and give to another.";

// Counts links from the newest tweak at 0 and returns null past the end. A negative pos would give
// the head, so callers must rule it out first.
static tweak_rec *tweak_at(int pos) {
    tweak_rec *t = tweak_list;
    for (int i = 0; t && i < pos; i++) t = t->next;
    return t;
}

// The Undo/Redo button and the clear button's tip follow the selection and
// the next tweak the button would reach.
void refresh_tweak_buttons() {
    win_rec *w = ttweak_hwnd;
    if (!w) return;
    enable_dlg_item(w, TWB_UNDO, tweak_list != nullptr);
    // Without a selection, next_tweak is called only for its side effect: it settles tweak_redo,
    // which is read right after it.
    int redo = tweak_sel ? tweak_sel->undone : (next_tweak(), tweak_redo);
    set_text_if_changed(get_item(w, TWB_UNDO), redo ? "Redo" : "Undo");
    set_item_tip(w, TWB_CLEAR, tweak_sel ? "Clear selection" : "Clear list of tweaks", nullptr);
}

int refresh_tweak_box() {
    win_rec *w = ttweak_hwnd;
    if (!w) return 0;
    win_rec *list = get_item(w, TWB_LIST);
    list_reset(list);
    int pos = 0;
    // The item data is the position, not a pointer. A newly pushed tweak takes 0 and shifts the
    // older ones by one.
    for (tweak_rec *t = tweak_list; t; t = t->next, pos++) list_set_data(list, list_add(list, t->text), pos);
    if (tweak_sel_index != 255) list_set_sel(list, tweak_sel_index);
    refresh_tweak_buttons();
    set_text_if_changed(get_item(w, TWB_MESSAGE), tweak_message[0] ? tweak_message : help_text);
    return 0;
}

// Shows the selected tweak's line and its first changed day.
static void show_tweak() {
    // A tweak without changed days has no days[0] to jump to.
    if (!tweak_sel || !tweak_sel->day_count) return;
    int row = row_of_obj(tweak_sel->row_id);
    // A line that is not shown leaves the cursor where it is, but the view still moves to the day.
    if (row > 0) {
        cursor_row = row;
        select_row(row);
    }
    jump_to_day(day_of_index(tweak_sel->days[0]));
}

static void draw_tweak(const draw_item_rec *di) {
    const tweak_rec *t = tweak_at((int)di->item_data);
    dc_rec *dc = dc_get_window(di->canvas);
    if (!dc) return;
    const rect_rec &r = di->rect;
    int selected = (int)di->item_id == list_get_sel(di->control);
    gdi_obj *back = gdi_create_solid_brush(selected ? rgb_color(220, 232, 255) : rgb_color(255, 255, 255));
    dc_fill_rect(dc, r.left, r.top, r.right, r.bottom, back);
    gdi_delete_object(back);
    if (t) {
        dc_set_bk_mode(dc, BK_TRANSPARENT);
        dc_set_text_color(dc, t->undone ? rgb_color(150, 150, 150) : rgb_color(0, 0, 0));
        dc_set_text_align(dc, TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP);
        dc_text_out(dc, r.left + 3, r.top + 1, t->text, (int)strlen(t->text));
    }
    dc_release_window(dc);
}

static intptr_t ttweak_dialog_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG:
        ttweak_hwnd = w;
        clear_tweak_selection();
        refresh_tweak_box();
        return 1;
    case MSG_CLOSE:
        close_ttweak();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id != TWB_LIST) return 0;
        draw_tweak(di);
        return 1;
    }
    case MSG_COMMAND: {
        // The low 16 bits hold the control id and the rest the notification: 0x000105F1 gives id
        // 1521, code 1.
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        if (id == TWB_LIST && code == LIST_SELCHANGE) {
            int pos = list_get_sel(get_item(w, TWB_LIST));
            // No selection comes back negative and is stored as null with index 255.
            tweak_sel = pos >= 0 ? tweak_at(pos) : nullptr;
            tweak_sel_index = tweak_sel ? (uint8_t)pos : 255;
            show_tweak();
            refresh_tweak_buttons();
            return 1;
        }
        if (id == TWB_UNDO) {
            // Refills the box itself once it has a tweak to act on, so only the main window is
            // left to repaint.
            undo_redo_tweak();
            if (main_hwnd) invalidate_rect(main_hwnd, nullptr, 0);
            return 1;
        }
        if (id == TWB_VIEW) {
            if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_STATISTICS, 0);
            return 1;
        }
        if (id == TWB_CLEAR) {
            // With a selection, the first press only drops it and a second one empties the list.
            // Clearing frees the records but leaves the moved shifts in place.
            if (tweak_sel)
                clear_tweak_selection();
            else
                clear_tweaks();
            refresh_tweak_box();
            return 1;
        }
        return 0;
    }
    }
    return 0;
}

void open_ttweak() {
    open_box_once(&ttweak_hwnd, "TTWEAK", nullptr, ttweak_dialog_proc, &ttweak_open);
}

void close_ttweak() {
    // Only the selection goes; the tweaks stay listed for the next opening, and a later undo
    // follows next_tweak.
    clear_tweak_selection();
    close_box(&ttweak_hwnd, &ttweak_open);
}
