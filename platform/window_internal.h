// Inside the window layer: the window record and what the other files of
// platform/ (the queue, timers, hooks, menus, device contexts, dialogs) reach
// in it. Nothing outside platform/ includes this header.
//
// For device contexts: a drawn window's backing image is win_backing(w);
// draw into it, then win_flush(w, rect) shows that rectangle on the screen
// at once. A paint handler takes the invalid area with win_invalid_region
// and clears it with win_validate.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/queue.h"
#include "platform/window.h"

// Builds the Qt widget of a native control (WIN_NATIVE) inside its parent's client widget.
typedef QWidget *(*native_factory)(win_rec *w, QWidget *parent_widget);

struct class_rec {
    std::string name;
    win_proc proc;
    uint32_t style;        // CLASS_ bits
    std::string menu_name; // menu resource of its top-level windows, may be empty
    int kind;              // WIN_DRAWN or a built-in control kind
    native_factory make;   // WIN_NATIVE: what builds the widget
};

// What shows a window.
enum { WIN_DRAWN = 0, WIN_SCROLLBAR = 1, WIN_EDIT = 2, WIN_CANVAS = 3, WIN_NATIVE = 4 };

struct win_rec {
    class_rec *cls;
    win_proc proc;
    win_rec *parent; // children only
    win_rec *owner;  // top-level windows only
    int id;          // control id of a child
    uint32_t style, ex_style;
    intptr_t user_data;
    std::string title; // Windows-1252
    int kind;          // WIN_ kind
    QWidget *frame;    // the outer widget: a top-level window or the child itself
    QWidget *client;   // the client area: input and painting (null for a WIN_CANVAS)
    QImage image;      // backing image of a drawn window, the client area's size
    QRegion invalid;   // area waiting for MSG_PAINT
    int erase;         // the invalid area asked for erasing
    menu_rec *menu;    // menu bar of a top-level window
    std::vector<win_rec *> children;
    // What MSG_SIZE and MSG_MOVE last told, so that each change is told once.
    int told_w, told_h, told_state;
    QPoint told_pos;
    bool told_any;
    bool dead, destroying;
    int cursor_shape; // shape set over this window, 0 for the class default
    bool tab_focus;   // a dialog: Tab moves the focus between its controls
    // A top-level window: the window inside it that last had the focus, to
    // which the focus goes back when the window is active again.
    win_rec *last_focus;
    // When the window last lost the mouse capture (tick count, 0 never):
    // presses the desktop made while it held it may still be on their way.
    uint32_t capture_lost_at;
};

// Registers a class of child controls whose widget make builds (the
// dialogs' native controls). Returns 1, 0 when the name is taken.
int register_native_class(const char *name, win_proc proc, native_factory make);

// The live window that shows in widget (or in one of its parents), or null.
win_rec *win_from_widget(const QWidget *widget);
// The backing image of a drawn window (null for controls and dead windows).
QImage *win_backing(win_rec *w);
// Shows a rectangle of the backing image on the screen now.
void win_flush(win_rec *w, const QRect &r);
// The invalid area, and clearing part of it.
QRegion win_invalid_region(win_rec *w);
void win_validate(win_rec *w, const QRegion &r);
// A drawn window that is never shown, with a backing image of that size
// (owner-drawn pictures); destroy it with destroy_window.
win_rec *win_create_canvas(int width, int height);
// Makes a top-level widget (a window's frame, a message box, a file dialog)
// an owned window of owner's top-level window: it stays above it.
void win_own_widget(QWidget *top, win_rec *owner);
// The widget that shows w's client area (null for none).
QWidget *win_client_widget(win_rec *w);
// Makes sure the layer's application-wide parts (the input filter, the
// focus tracking) exist; every entry point that makes windows calls it.
void win_layer_init();
// Destroys every window; plat_shutdown calls it before the application goes.
void win_layer_shutdown();
// Live windows in creation order (for MSG_PAINT's search).
const std::vector<win_rec *> &win_all();

// ---- Queue internals ----------------------------------------------------------
// Queues an input message for a drawn window (mouse moves are merged).
// by_capture: a button message the window has only as the holder of the
// mouse capture, pressed over something else (msg_rec::by_capture).
void queue_input(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam, unsigned char_code,
                 unsigned mods, bool by_capture = false);
// While an input message is dispatched: 1 and the MOD_ keys it was made with.
int queue_input_mods(unsigned *mods);
// Around a wait for the desktop's events: key_state answers for the keys as
// they are now. Returns what the resume call takes.
int queue_pause_input_mods();
void queue_resume_input_mods(int depth);
// The virtual key of the last key press dispatched (0 after a button press).
int queue_last_key_down();
// Drops every queued message of a window that goes.
void queue_forget_window(win_rec *w);
// Dispatches what is waiting (posted, input, paint, due timers) without
// waiting; used while a native modal loop (a popup menu) runs. Returns how
// many it dispatched.
int queue_dispatch_pending();
// One blocking step in Qt: returns when Qt delivered something, the next
// timer is due or ms passed (ms < 0: no limit but the timers).
void queue_block_once(int ms);
// Milliseconds on the layer's clock (monotonic).
int64_t queue_clock_ms();

// ---- Timer internals ---------------------------------------------------------------
// The due timer matching the filter with the earliest due time; with remove
// its next period starts. Returns 1 and fills m.
int timer_take_due(win_rec *filter, unsigned min, unsigned max, int remove, msg_rec *m);
// Milliseconds until the next timer is due (0 when one is due, -1 none).
int timer_next_delay();
void timer_forget_window(win_rec *w);

// ---- Input internals ------------------------------------------------------------------
// The virtual key of a Qt key (with the keypad flag); 0 when none.
int vk_from_qt(int qt_key, bool keypad);
// The Qt key of a virtual key, 0 when none.
int qt_from_vk(int vk);
// The MOD_ bits of Qt modifiers.
unsigned mods_from_qt(Qt::KeyboardModifiers m);
// The Windows-1252 character of a key event's text (with Ctrl+letter as 1..26).
unsigned char_from_key(int vk, const QString &text, unsigned mods);
// The key state as the input arrived so far, whatever message is handled.
int key_state_now(int vk);
// Input state updates from the application-wide filter.
void input_note_key(int vk, bool down);
void input_note_buttons(Qt::MouseButtons b);
void input_note_mods(unsigned mods);
void input_note_pos(QPoint global);
// The caret of a window, drawn over its backing image when shown.
void caret_paint(win_rec *w, QWidget *client, QPainter &p);
void caret_forget_window(win_rec *w);
// The shape of a cursor code.
Qt::CursorShape cursor_shape_of(int shape);

// ---- Hook internals --------------------------------------------------------------------
// The application-wide input filter (keys, mouse, hooks, playback).
void hooks_layer_init();
void hooks_layer_shutdown();

// ---- Menu internals -----------------------------------------------------------------------
// Puts a menu's bar widget on a window's frame (null: takes the bar off).
void menu_attach(win_rec *w, menu_rec *m);
// The keyboard's roads to a window's menu bar: the menu whose title carries
// the access letter opens (Alt and the letter); the bar takes the keyboard
// (F10, a lone Alt). Return 1 when they did.
int menu_bar_open_letter(win_rec *w, unsigned ch);
int menu_bar_enter(win_rec *w);
// Destroys every menu left (the layer's shutdown).
void menu_layer_shutdown();
