// The keyboard hook's routing rules. Only the rules whose boxes exist act:
// Ctrl+S saves from any box, a question dialog answers to Y, N, C and Esc,
// Esc in a box returns the focus to the main window, and Esc while the
// start-up welcome runs with debugging on leaves the program; Esc during a
// web transfer cancels it. Alt with Left or Right on the main window steps
// the person view's person, or the cursor on a page of service rows.
#include "shell/keyboard_hook.h"

#include <cstdlib>

#include "panels/clinic_box.h"
#include "panels/contact_box.h"
#include "panels/pending_requests.h"
#include "panels/infobox_hook.h"
#include "panels/setup.h"
#include "model/view_flags.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "panels/toolbox.h"
#include "platform/window.h"
#include "rules/pq_box.h"
#include "shell/commands.h"
#include "shell/date_picker.h"
#include "shell/dialog_helpers.h"
#include "shell/mainwin.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "rules/travel_box.h"
#include "tally/targets_box.h"
#include "views/cursor.h"
#include "views/person_view.h"
#include "web/transport.h"

hook_rec *kbd_hook;

static int is_release(intptr_t flags) {
    return (flags & (intptr_t)0x80000000u) != 0;
}

intptr_t keyboard_hook(int code, uintptr_t key, intptr_t flags) {
    if (code < 0) return call_next_key_hook(kbd_hook, code, key, flags);
    // While one of the program's popups is open its keys are the menu's: Esc closes the menu and
    // does not reach the box beneath it.
    if (popup_tracking) return 0;
    // While a box's edit field is hooked, its keys go to the edit hook first.
    if (edit_hook_on && edit_hook_key(key, flags)) return 1;
    int release = is_release(flags);
    int ctrl = (key_state(VKEY_CONTROL) & 0x8000) != 0;
    win_rec *active = get_active_window();

    // Escape cancels a running web transfer, wherever the focus is.
    if (key == VKEY_ESCAPE && !release && web_busy) {
        sock_err(SOCKERR_CANCEL, nullptr);
        return 1;
    }
    // The General setup takes its own keys (Ctrl+S there saves its tab too).
    if (setup_hwnd && !release && setup_box_key((unsigned)key, ctrl)) return 1;
    if (key == 'S' && ctrl && !release && active != main_hwnd && main_hwnd) {
        post_message(main_hwnd, MSG_COMMAND, CMD_SAVE, 0);
        return 1;
    }
    // In the tutorial's panel Esc ends the panel (Stop) and Enter presses
    // Continue; Esc elsewhere while the panel is up brings it forward.
    if (tutorial_panel && !release && (key == VKEY_ESCAPE || key == VKEY_RETURN)) {
        if (active == tutorial_panel)
            post_message(tutorial_panel, MSG_COMMAND, key == VKEY_ESCAPE ? 601 : 602, 0);
        else if (key == VKEY_ESCAPE)
            set_focus(tutorial_panel);
        else
            return 0;
        return 1;
    }
    // The date picker closes on Esc without a choice.
    if (picker_hwnd && key == VKEY_ESCAPE && !release) {
        picker_escape();
        return 1;
    }
    if (question_box && active == question_box && !release) {
        int button = 0;
        if (key == VKEY_ESCAPE || key == 'C')
            button = 2;
        else if (key == 'N')
            button = 7;
        else if (key == 'Y')
            button = 6;
        if (button) {
            post_message(question_box, MSG_COMMAND, (uintptr_t)button, 0);
            return 1;
        }
    }
    // A key the pending-requests box takes (G, D, R, C, Tab) is swallowed;
    // the clinic scheduling box takes its keys while it is active.
    if (!release && !ctrl && ppto_hwnd && (active == main_hwnd || active == ppto_hwnd) && ppto_key((int)key))
        return 1;
    if (halfd_hwnd && active == halfd_hwnd && !release && clinic_box_key((unsigned)key)) return 1;
    // The contact box steps, stores and clears its entries by key.
    if (contact_hwnd && active == contact_hwnd && contact_box_key((unsigned)key, flags)) return 1;
    // Digits typed in the prerequisites box set the selected row's days.
    if (pq_hwnd && active == pq_hwnd && !release && !ctrl && key >= '0' && key <= '9' &&
        pq_type_digit((int)(key - '0')))
        return 1;
    // Digits and moves typed in the workload targets or travel time box
    // edit its grid.
    if (active && (active == targets_hwnd || active == travel_hwnd) && !release && !ctrl &&
        grid_list_set_value(active, (unsigned)key))
        return 1;
    // Alt with Left or Right let go on the main window (the window itself
    // sees only the system keys): the person view shows the previous or next
    // person; on a page of service rows the cursor steps along the row.
    if (release && (key == VKEY_LEFT || key == VKEY_RIGHT) && !ctrl && main_hwnd && active == main_hwnd &&
        ((flags & ((intptr_t)1 << 29)) || (key_state(VKEY_MENU) & 0x8000))) {
        if (person_view)
            infobox_next_staff(key == VKEY_LEFT ? -1 : 1);
        else if (cpg && svc_rows)
            key_move((int)key, 1);
    }
    if (key == VKEY_ESCAPE && release && active && active != main_hwnd) {
        if (startup_loop_on && getenv("DBG") && main_hwnd) {
            post_message(main_hwnd, MSG_COMMAND, CMD_EXIT, 0);
            return 0;
        }
        if (skilim_hwnd && active == skilim_hwnd) {
            post_message(skilim_hwnd, MSG_COMMAND, ID_OK, 0);
            return 0;
        }
        if (main_hwnd && active != startup_hwnd) set_focus(main_hwnd);
    }
    return 0;
}

void install_keyboard_hook() {
    if (!kbd_hook) kbd_hook = install_key_hook(keyboard_hook);
}

void remove_keyboard_hook() {
    if (kbd_hook) remove_hook(kbd_hook);
    kbd_hook = nullptr;
}
