// The print preview: the current page as it will print, shown on a white
// sheet in the main window.
#pragma once

// 0 closed, 1 opening, 2 open.
extern unsigned char preview_state;

// Opens the preview when on is set and it is closed; closes it otherwise.
void set_preview_mode(int on);
