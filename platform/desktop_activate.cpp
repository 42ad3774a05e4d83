// Asking the window manager to activate a top-level window.
//
// On X, Qt moves the keyboard to a window in one of two ways: when the
// window owns the window that has the focus (the main window under one of
// its boxes) it sets the input focus itself, stamped with the time of the
// last event it read; otherwise it asks the window manager with a
// _NET_ACTIVE_WINDOW message. The first way loses a race after a quick
// click on an inactive box whose handler hands the keyboard back to the
// main window: the window manager activates the box on the press; Qt reads
// the box's focus-in and the press in one batch, still counts the main
// window as focused while it handles the press, and asks the manager to
// activate the box once more. The manager does that after the program has
// already handed the keyboard back, with a later time stamp than the
// hand-back's, so the box ends up with the keyboard (or the server refuses
// the earlier-stamped hand-back outright).
//
// Asking the window manager in every case puts the hand-back in the
// manager's queue behind the activation it still has pending, so the last
// request the program made is the one that holds, whatever the timing of
// the click. Where there is no X display, no window manager, or one that
// does not take the message, the caller falls back on Qt's own activation.
#include "platform/desktop_activate.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>

// The build defines TARVEX_HAVE_XCB where it found the X client library.
#if defined(TARVEX_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define HAVE_XCB 1
#endif

static uint32_t user_time; // X time of the last real key or button event

void desktop_note_user_time(uint64_t stamp) {
    user_time = (uint32_t)stamp;
}

#ifdef HAVE_XCB

// The atom of a name, XCB_ATOM_NONE when the server gives none.
static xcb_atom_t atom_named(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), nullptr);
    xcb_atom_t a = r ? r->atom : (xcb_atom_t)XCB_ATOM_NONE;
    free(r);
    return a;
}

// Whether the window manager lists the atom in the root window's
// _NET_SUPPORTED (a manager that is gone leaves no such list behind it: it
// removes the property, or a new one replaces it).
static bool manager_supports(xcb_connection_t *c, xcb_window_t root, xcb_atom_t supported, xcb_atom_t what) {
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    bool found = false;
    if (r && r->format == 32) {
        const xcb_atom_t *list = (const xcb_atom_t *)xcb_get_property_value(r);
        int n = xcb_get_property_value_length(r) / 4;
        for (int i = 0; i < n && !found; i++) found = list[i] == what;
    }
    free(r);
    return found;
}

// The root window of the screen the window is on.
static xcb_window_t root_of(xcb_connection_t *c, xcb_window_t w) {
    xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    xcb_window_t root = g ? g->root : (xcb_window_t)XCB_WINDOW_NONE;
    free(g);
    return root;
}

int desktop_activate(QWidget *top) {
    auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    QWindow *win = top ? top->windowHandle() : nullptr;
    // A window not yet on the screen is not the manager's yet: Qt keeps its
    // activation until the window is mapped.
    if (!c || !win || !top->isVisible() || !win->isExposed()) return 0;
    static xcb_atom_t active, supported;
    if (!active) active = atom_named(c, "_NET_ACTIVE_WINDOW");
    if (!supported) supported = atom_named(c, "_NET_SUPPORTED");
    xcb_window_t id = (xcb_window_t)win->winId();
    xcb_window_t root = root_of(c, id);
    if (!active || !supported || !root || !manager_supports(c, root, supported, active)) return 0;

    // Source 1: an application's own request, for the user action of the
    // time stamp; the window that has the focus now, as the message names it.
    QWindow *now = QGuiApplication::focusWindow();
    xcb_client_message_event_t ev;
    memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = id;
    ev.type = active;
    ev.data.data32[0] = 1;
    ev.data.data32[1] = user_time;
    ev.data.data32[2] = now ? (uint32_t)now->winId() : (uint32_t)XCB_WINDOW_NONE;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   (const char *)&ev);
    xcb_flush(c);
    return 1;
}

#else

int desktop_activate(QWidget *) {
    return 0;
}

#endif
