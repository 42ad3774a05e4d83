// Asking the desktop's window manager to make a top-level window the active
// one (inside the window layer only; the program calls set_focus and
// set_active_window).
#pragma once

#include <cstdint>

class QWidget;

// Notes the time stamp of a real key or button event, the user action that a
// later activation request names.
void desktop_note_user_time(uint64_t stamp);

// Asks the window manager to activate the shown top-level widget. 1 when the
// request went to a window manager that takes it; 0 when there is none (no X
// display, no manager, or one without the request): the caller activates the
// window itself.
int desktop_activate(QWidget *top);
