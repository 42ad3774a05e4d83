// The state of the keyboard and the mouse, the mouse capture, cursor
// shapes, the caret, the double-click time and the monitors.
//
// Key state is what the layer has seen of the input of every window of the
// program (native controls included) and of journal playback: a key held
// in another program is not known.
#pragma once

#include <cstdint>

#include "platform/rect.h"

struct win_rec;

// ---- Keys ----------------------------------------------------------------------
// Bit 0x8000 when the virtual key (VKEY_ or a letter/digit code; also
// VKEY_LBUTTON, VKEY_RBUTTON, VKEY_MBUTTON) is down; bit 1 toggles with each
// press (Caps Lock style).
int key_state(int vk);
// 1 when any key (not a mouse button) is down.
int any_key_down();
// Forgets every held key and button (after a focus loss the releases may
// never come).
void key_state_reset();

// ---- Mouse -------------------------------------------------------------------------
// The mouse position on the screen as the layer last saw it.
point_rec cursor_pos();
// Moves the pointer (where the desktop allows it) and records the position.
int set_cursor_pos(int x, int y);
// Mouse input goes to w until released, wherever the pointer is. Returns
// the window that had the capture.
win_rec *set_capture(win_rec *w);
int release_capture();
win_rec *get_capture();

// Cursor shapes.
enum {
    CURSOR_ARROW = 1,
    CURSOR_IBEAM,
    CURSOR_WAIT,
    CURSOR_CROSS,
    CURSOR_SIZEWE,
    CURSOR_SIZENS,
    CURSOR_HAND,
    CURSOR_NO
};
// Sets the shape over the window the pointer is in (the program sets it on
// MSG_SETCURSOR); returns the previous shape.
int set_cursor(int shape);
// The wait cursor over every window while on (nested calls count).
void wait_cursor(int on);

// Milliseconds between two clicks that make a double click.
int double_click_time();
void set_double_click_time(int ms);

// ---- Caret -----------------------------------------------------------------------------
// One caret for the program, in the client area of the window that made it.
int create_caret(win_rec *w, int width, int height);
int destroy_caret();
int set_caret_pos(int x, int y);
int show_caret(win_rec *w);
int hide_caret(win_rec *w);

// ---- Monitors ---------------------------------------------------------------------------
// 1 when the screen point lies on a monitor (no nearest-monitor fallback).
int point_on_monitor(point_rec p);
// The work area (the screen less panels) of the primary monitor, or of the
// monitor holding p.
int work_area(rect_rec *r);
int work_area_at(point_rec p, rect_rec *r);
// The primary monitor's whole rectangle, and the union of all monitors.
int desktop_rect(rect_rec *r);
int virtual_desktop_rect(rect_rec *r);
int monitor_count();
