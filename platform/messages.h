// Message numbers, virtual-key codes and the other numeric codes of the
// window layer.
//
// The program's procedures, tutorial scripts and saved settings speak in
// these numbers, so they keep the values the desktop message protocol gives
// them (a key code 37 is Left wherever it is stored). The names are our own:
// MSG_ for messages, VKEY_ for keys, MKF_ for the mouse-key flags that come
// with mouse messages, SCROLL_ for scroll-bar codes, STYLE_ and XSTYLE_ for
// window styles, SHOW_ for show commands. This is the one place they are
// defined.
#pragma once

#include <cstdint>

// ---- Messages --------------------------------------------------------------
enum : unsigned {
    MSG_NULL = 0x0000,
    MSG_CREATE = 0x0001,
    MSG_DESTROY = 0x0002,
    MSG_MOVE = 0x0003,
    MSG_SIZE = 0x0005,
    MSG_ACTIVATE = 0x0006,
    MSG_SETFOCUS = 0x0007,
    MSG_KILLFOCUS = 0x0008,
    MSG_ENABLE = 0x000A,
    MSG_SETTEXT = 0x000C,
    MSG_GETTEXT = 0x000D,
    MSG_GETTEXTLENGTH = 0x000E,
    MSG_PAINT = 0x000F,
    MSG_CLOSE = 0x0010,
    MSG_QUIT = 0x0012,
    MSG_ERASEBKGND = 0x0014,
    MSG_SYSCOLORCHANGE = 0x0015,
    MSG_ENDSESSION = 0x0016,
    MSG_SHOWWINDOW = 0x0018,
    MSG_ACTIVATEAPP = 0x001C,
    MSG_SETCURSOR = 0x0020,
    MSG_DRAWITEM = 0x002B,
    MSG_MEASUREITEM = 0x002C,
    MSG_NCDESTROY = 0x0082,
    MSG_NCHITTEST = 0x0084,
    MSG_NCMOUSEMOVE = 0x00A0,
    MSG_NCLBUTTONDBLCLK = 0x00A3,
    MSG_KEYFIRST = 0x0100,
    MSG_KEYDOWN = 0x0100,
    MSG_KEYUP = 0x0101,
    MSG_CHAR = 0x0102,
    MSG_DEADCHAR = 0x0103,
    MSG_SYSKEYDOWN = 0x0104,
    MSG_SYSKEYUP = 0x0105,
    MSG_SYSCHAR = 0x0106,
    MSG_KEYLAST = 0x0109,
    MSG_INITDIALOG = 0x0110,
    MSG_COMMAND = 0x0111,
    MSG_SYSCOMMAND = 0x0112,
    MSG_TIMER = 0x0113,
    MSG_HSCROLL = 0x0114,
    MSG_VSCROLL = 0x0115,
    MSG_INITMENU = 0x0116,
    MSG_INITMENUPOPUP = 0x0117,
    MSG_MENUSELECT = 0x011F,
    MSG_MENUCHAR = 0x0120,
    MSG_MOUSEFIRST = 0x0200,
    MSG_MOUSEMOVE = 0x0200,
    MSG_LBUTTONDOWN = 0x0201,
    MSG_LBUTTONUP = 0x0202,
    MSG_LBUTTONDBLCLK = 0x0203,
    MSG_RBUTTONDOWN = 0x0204,
    MSG_RBUTTONUP = 0x0205,
    MSG_RBUTTONDBLCLK = 0x0206,
    MSG_MBUTTONDOWN = 0x0207,
    MSG_MBUTTONUP = 0x0208,
    MSG_MBUTTONDBLCLK = 0x0209,
    MSG_MOUSEWHEEL = 0x020A,
    MSG_MOUSELAST = 0x020A,
    MSG_CAPTURECHANGED = 0x0215,
    MSG_DESTROYCLIPBOARD = 0x0307,
    MSG_USER = 0x0400,
    MSG_APP = 0x8000,
};

// Parts of an item notification's wparam (WM_COMMAND and the scroll
// messages pack two 16-bit halves).
inline unsigned lo_word(uintptr_t v) {
    return (unsigned)(v & 0xFFFF);
}
inline unsigned hi_word(uintptr_t v) {
    return (unsigned)((v >> 16) & 0xFFFF);
}
inline uintptr_t make_wparam(unsigned lo, unsigned hi) {
    return (uintptr_t)((lo & 0xFFFF) | ((hi & 0xFFFF) << 16));
}
inline intptr_t make_lparam(int lo, int hi) {
    return (intptr_t)(uint32_t)(((unsigned)lo & 0xFFFF) | (((unsigned)hi & 0xFFFF) << 16));
}
// The signed x and y of a mouse message's lparam.
inline int lparam_x(intptr_t lp) {
    return (int)(int16_t)(lp & 0xFFFF);
}
inline int lparam_y(intptr_t lp) {
    return (int)(int16_t)((lp >> 16) & 0xFFFF);
}

// ---- Size kinds (wparam of MSG_SIZE) -----------------------------------------
enum { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

// ---- Mouse-key flags (wparam of mouse messages) ------------------------------
enum { MKF_LBUTTON = 0x01, MKF_RBUTTON = 0x02, MKF_SHIFT = 0x04, MKF_CONTROL = 0x08, MKF_MBUTTON = 0x10 };

// Modifier keys held with an input message (msg_rec.mods) or needed by an
// accelerator.
enum { MOD_SHIFT = 0x04, MOD_CONTROL = 0x08, MOD_ALT = 0x10 };

// One notch of the mouse wheel.
enum { WHEEL_NOTCH = 120 };

// Hit-test code of the client area (low word of MSG_SETCURSOR's lparam).
enum { HIT_CLIENT = 1, HIT_CAPTION = 2 };

// ---- Virtual-key codes ---------------------------------------------------------
// Letters and digits are their upper-case ASCII codes ('A' 65 .. 'Z' 90,
// '0' 48 .. '9' 57).
enum {
    VKEY_LBUTTON = 0x01,
    VKEY_RBUTTON = 0x02,
    VKEY_CANCEL = 0x03,
    VKEY_MBUTTON = 0x04,
    VKEY_BACK = 0x08,
    VKEY_TAB = 0x09,
    VKEY_CLEAR = 0x0C,
    VKEY_RETURN = 0x0D,
    VKEY_SHIFT = 0x10,
    VKEY_CONTROL = 0x11,
    VKEY_MENU = 0x12, // Alt
    VKEY_PAUSE = 0x13,
    VKEY_CAPITAL = 0x14,
    VKEY_ESCAPE = 0x1B,
    VKEY_SPACE = 0x20,
    VKEY_PRIOR = 0x21, // Page Up
    VKEY_NEXT = 0x22,  // Page Down
    VKEY_END = 0x23,
    VKEY_HOME = 0x24,
    VKEY_LEFT = 0x25,
    VKEY_UP = 0x26,
    VKEY_RIGHT = 0x27,
    VKEY_DOWN = 0x28,
    VKEY_SNAPSHOT = 0x2C,
    VKEY_INSERT = 0x2D,
    VKEY_DELETE = 0x2E,
    VKEY_HELP = 0x2F,
    VKEY_APPS = 0x5D,
    VKEY_NUMPAD0 = 0x60, // .. VKEY_NUMPAD0 + 9
    VKEY_MULTIPLY = 0x6A,
    VKEY_ADD = 0x6B,
    VKEY_SEPARATOR = 0x6C,
    VKEY_SUBTRACT = 0x6D,
    VKEY_DECIMAL = 0x6E,
    VKEY_DIVIDE = 0x6F,
    VKEY_F1 = 0x70, // .. VKEY_F1 + 23 for F24
    VKEY_NUMLOCK = 0x90,
    VKEY_SCROLL = 0x91,
    VKEY_OEM_1 = 0xBA,      // ; :
    VKEY_OEM_PLUS = 0xBB,   // = +
    VKEY_OEM_COMMA = 0xBC,  // , <
    VKEY_OEM_MINUS = 0xBD,  // - _
    VKEY_OEM_PERIOD = 0xBE, // . >
    VKEY_OEM_2 = 0xBF,      // / ?
    VKEY_OEM_3 = 0xC0,      // ` ~
    VKEY_OEM_4 = 0xDB,      // [ {
    VKEY_OEM_5 = 0xDC,      // \ |
    VKEY_OEM_6 = 0xDD,      // ] }
    VKEY_OEM_7 = 0xDE,      // ' "
};

// ---- Scroll bars ---------------------------------------------------------------
// Codes in the low word of MSG_HSCROLL / MSG_VSCROLL's wparam; the high word
// holds the thumb position for SCROLL_THUMBPOSITION and SCROLL_THUMBTRACK.
enum {
    SCROLL_LINEUP = 0,
    SCROLL_LINEDOWN = 1,
    SCROLL_PAGEUP = 2,
    SCROLL_PAGEDOWN = 3,
    SCROLL_THUMBPOSITION = 4,
    SCROLL_THUMBTRACK = 5,
    SCROLL_TOP = 6,
    SCROLL_BOTTOM = 7,
    SCROLL_ENDSCROLL = 8,
};
// Which bar a scroll call means: a scroll-bar control itself.
enum { BAR_HORZ = 0, BAR_VERT = 1, BAR_CTL = 2 };
// Style of a scroll-bar control: vertical (else horizontal).
enum { SCROLLBAR_VERT = 0x0001 };

// ---- Window styles ---------------------------------------------------------------
enum : uint32_t {
    STYLE_OVERLAPPED = 0x00000000,
    STYLE_MAXIMIZEBOX = 0x00010000,
    STYLE_MINIMIZEBOX = 0x00020000,
    STYLE_THICKFRAME = 0x00040000,
    STYLE_SYSMENU = 0x00080000,
    STYLE_HSCROLL = 0x00100000,
    STYLE_VSCROLL = 0x00200000,
    STYLE_DLGFRAME = 0x00400000,
    STYLE_BORDER = 0x00800000,
    STYLE_CAPTION = 0x00C00000,
    STYLE_OVERLAPPEDWINDOW = 0x00CF0000,
    STYLE_MAXIMIZE = 0x01000000,
    STYLE_CLIPCHILDREN = 0x02000000,
    STYLE_CLIPSIBLINGS = 0x04000000,
    STYLE_DISABLED = 0x08000000,
    STYLE_VISIBLE = 0x10000000,
    STYLE_MINIMIZE = 0x20000000,
    STYLE_CHILD = 0x40000000,
    STYLE_POPUP = 0x80000000,
};
enum : uint32_t {
    XSTYLE_TOPMOST = 0x00000008,
    XSTYLE_TOOLWINDOW = 0x00000080,
    XSTYLE_NOACTIVATE = 0x08000000,
};
// Class styles.
enum : uint32_t { CLASS_DBLCLKS = 0x0008 };

// A default position or size for create_window.
enum : int { WIN_DEFAULT = (int)0x80000000 };

// ---- Show commands ------------------------------------------------------------------
enum {
    SHOW_HIDE = 0,
    SHOW_NORMAL = 1,
    SHOW_MINIMIZED = 2,
    SHOW_MAXIMIZED = 3,
    SHOW_NOACTIVATE = 4,
    SHOW_SHOW = 5,
    SHOW_MINNOACTIVE = 7,
    SHOW_NA = 8,
    SHOW_RESTORE = 9,
};

// ---- Activation (wparam of MSG_ACTIVATE) ----------------------------------------------
enum { ACTIVE_NONE = 0, ACTIVE_YES = 1 };

// ---- Edit-control notifications (high word of MSG_COMMAND's wparam) -------------------
enum { EDIT_SETFOCUS = 0x0100, EDIT_KILLFOCUS = 0x0200, EDIT_CHANGE = 0x0300 };

// ---- Owner-drawn items ------------------------------------------------------------------
enum { OWNER_MENU = 1, OWNER_LISTBOX = 2, OWNER_COMBOBOX = 3, OWNER_BUTTON = 4 }; // kind of owner-drawn thing
enum { DRAW_ENTIRE = 1, DRAW_SELECT = 2, DRAW_FOCUS = 4 };                        // what to draw
enum { STATE_SELECTED = 1, STATE_GRAYED = 2, STATE_DISABLED = 4, STATE_CHECKED = 8 }; // item state
enum { STATE_FOCUS = 0x10, STATE_COMBOEDIT = 0x1000 }; // the focused item; a combo box's closed field
