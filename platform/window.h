// Windows: classes, creation, placement, painting state, focus, scroll bars.
//
// A window is a win_rec, known to the program only by pointer. Each window
// belongs to a class registered by name with a window procedure; every
// message for the window (from the queue, or sent) goes to that procedure,
// which hands what it does not handle to default_window_proc. Texts are the
// program's Windows-1252 bytes.
//
// Top-level windows (no STYLE_CHILD) take the parent argument as their
// owner; child windows sit in the parent's client area, placed in its
// client coordinates. Drawn windows keep a backing image of their client
// area: what is painted into it shows at once, and an invalid area asks for
// MSG_PAINT when the queue is empty (platform/queue.h).
//
// Built-in classes: "SCROLLBAR" (a scroll-bar control that sends
// MSG_HSCROLL / MSG_VSCROLL to its parent, vertical with SCROLLBAR_VERT)
// and "EDIT" (a one-line native edit field that sends MSG_COMMAND with
// EDIT_CHANGE when the user changes its text).
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/rect.h"

struct win_rec;
struct menu_rec;

// A window procedure: the window, the message and its two parameters; the
// result depends on the message.
typedef intptr_t (*win_proc)(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);

// lparam of MSG_CREATE points to this.
struct create_rec {
    void *param; // the create_window caller's param
    const char *class_name;
    const char *title;
    uint32_t style, ex_style;
    int x, y, width, height;
    win_rec *parent;
};

// Registers a window class. menu_name names the menu resource every
// top-level window of the class receives (null: none). Returns 1, or 0 when the
// name is taken or a parameter is missing.
int register_class(const char *name, win_proc proc, uint32_t class_style, const char *menu_name);
int unregister_class(const char *name);

// Creates a window; sends MSG_CREATE (a procedure answering -1 refuses and
// the call returns null), then MSG_SIZE and MSG_MOVE, and shows it when the
// style holds STYLE_VISIBLE (maximised with STYLE_MAXIMIZE). x, y, width and
// height may be WIN_DEFAULT. id is a child's control id.
win_rec *create_window(uint32_t ex_style, const char *class_name, const char *title, uint32_t style, int x,
                       int y, int width, int height, win_rec *parent, int id, void *param);
// Sends MSG_DESTROY to the window and then to its children, drops its
// timers and queued messages and removes it. Returns 1, 0 for no window.
int destroy_window(win_rec *w);
// 1 while w is a live window (a destroyed handle stays safe to test).
int is_window(win_rec *w);

// What the default procedure does: MSG_CLOSE destroys the window, MSG_PAINT
// validates it, MSG_SETTEXT / MSG_GETTEXT / MSG_GETTEXTLENGTH keep the title,
// MSG_SETCURSOR sets the arrow; everything else answers 0.
intptr_t default_window_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);
// Calls a procedure for a window (used to chain to another class's procedure).
intptr_t call_window_proc(win_proc proc, win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam);

// ---- Facts about a window ------------------------------------------------------
win_rec *get_parent(win_rec *w); // the parent of a child, the owner of a top-level window
win_rec *get_owner(win_rec *w);  // null for children
int get_control_id(win_rec *w);
win_rec *get_item(win_rec *parent, int id); // the child with that control id, or null
const char *get_class_name(win_rec *w);
uint32_t get_style(win_rec *w);
uint32_t get_ex_style(win_rec *w);
intptr_t get_user_data(win_rec *w);
intptr_t set_user_data(win_rec *w, intptr_t v); // returns the previous value
win_proc get_window_proc(win_rec *w);
win_proc set_window_proc(win_rec *w, win_proc proc); // subclasses one window; returns the old
int is_child_of(win_rec *parent, win_rec *w);        // w is parent or lies below it
// Calls fn(child, arg) for every child of parent (all levels) until it returns 0.
void enum_child_windows(win_rec *parent, int (*fn)(win_rec *, void *), void *arg);
// The top-level windows, in creation order; index past the end gives null.
win_rec *top_level_window(int index);

// ---- Showing and placing ----------------------------------------------------------
// show_window takes a SHOW_ command; returns 1 when the window was visible before.
int show_window(win_rec *w, int show_cmd);
int is_visible(win_rec *w);
int is_maximized(win_rec *w);
int is_minimized(win_rec *w);
// Moves and sizes a window: a child in its parent's client coordinates, a
// top-level window on the screen (x, y its outer corner; width and height
// its size without the frame drawn by the desktop). Sends MSG_MOVE and
// MSG_SIZE when they changed; repaint 0 leaves the new area unpainted.
int move_window(win_rec *w, int x, int y, int width, int height, int repaint);
// Moves a window (x, y as for move_window) and keeps its size.
int move_window_to(win_rec *w, int x, int y, int repaint);
// The window's rectangle in screen coordinates (top-level: including the
// desktop's frame where it is known).
int get_window_rect(win_rec *w, rect_rec *r);
// The client area: left and top 0, right and bottom its size.
int get_client_rect(win_rec *w, rect_rec *r);
// Screen position of a client point and back.
int client_to_screen(win_rec *w, point_rec *p);
int screen_to_client(win_rec *w, point_rec *p);
// The restored rectangle of a top-level window (what a maximised window
// returns to), in screen coordinates.
int get_normal_rect(win_rec *w, rect_rec *r);

// Title (or an edit control's text). get_window_text writes at most size-1
// bytes and a NUL and returns the length written.
int set_window_text(win_rec *w, const char *text);
int get_window_text(win_rec *w, char *buf, int size);
int get_window_text_length(win_rec *w);

// ---- Enabling, focus, activation ----------------------------------------------------
// Returns 1 when the window was disabled before.
int enable_window(win_rec *w, int enable);
int is_enabled(win_rec *w);
// Gives the keyboard focus to w (null: nobody); sends MSG_KILLFOCUS to the
// window that loses it and MSG_SETFOCUS to w. Returns the previous focus.
win_rec *set_focus(win_rec *w);
win_rec *get_focus();
// The active top-level window of the program, or null.
win_rec *get_active_window();
win_rec *set_active_window(win_rec *w); // brings w to the front; returns the previous
// The window at a screen point (the deepest child), or null outside every
// window of the program.
win_rec *window_from_point(point_rec screen);

// ---- Painting state -------------------------------------------------------------------
// Adds a rectangle (null: the whole client area) to the invalid area; MSG_PAINT
// follows when the queue is empty and the window is on the screen (a window
// that is shown is invalid whole). erase is kept for MSG_PAINT's caller.
int invalidate_rect(win_rec *w, const rect_rec *r, int erase);
int validate_rect(win_rec *w, const rect_rec *r); // null: all
// The bounding rectangle of the invalid area; returns 0 when nothing is invalid.
int get_update_rect(win_rec *w, rect_rec *r);
// Sends MSG_PAINT at once when the window has an invalid area.
int update_window(win_rec *w);

// ---- Scroll bars -------------------------------------------------------------------------
// For a "SCROLLBAR" control pass BAR_CTL. set_scroll_pos returns the
// previous position; positions are clamped to the range.
int set_scroll_range(win_rec *w, int bar, int min, int max, int redraw);
int get_scroll_range(win_rec *w, int bar, int *min, int *max);
int set_scroll_pos(win_rec *w, int bar, int pos, int redraw);
int get_scroll_pos(win_rec *w, int bar);

// ---- Menus on windows (platform/menu.h builds them) ------------------------------------------
// Puts a menu bar on a top-level window (null removes it); the previous bar
// is kept for the caller. Returns 1.
int set_menu(win_rec *w, menu_rec *menu);
menu_rec *get_menu(win_rec *w);
