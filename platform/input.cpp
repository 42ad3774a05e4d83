// Keyboard and mouse state, key codes, capture, cursors, the caret and the
// monitors.
//
// The key table maps Qt's keys to virtual-key codes and back; both the
// widgets (real input) and journal playback (synthetic input) use it, so a
// played key arrives as the same code a typed one does.
#include "platform/input.h"

#include "platform/codec.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>

// ===========================================================================
// Key codes
// ===========================================================================

static const struct {
    // Lookups in both directions scan from the top and take the first match, so order matters.
    // Where Qt keys share a code, the one qt_from_vk is to return stands first, as Key_Return does
    // before Key_Enter.
    int qt, vk;
} key_table[] = {
    {Qt::Key_Backspace, VKEY_BACK},
    {Qt::Key_Tab, VKEY_TAB},
    {Qt::Key_Backtab, VKEY_TAB},
    {Qt::Key_Clear, VKEY_CLEAR},
    {Qt::Key_Return, VKEY_RETURN},
    {Qt::Key_Enter, VKEY_RETURN},
    {Qt::Key_Shift, VKEY_SHIFT},
    {Qt::Key_Control, VKEY_CONTROL},
    {Qt::Key_Alt, VKEY_MENU},
    {Qt::Key_AltGr, VKEY_MENU},
    {Qt::Key_Pause, VKEY_PAUSE},
    {Qt::Key_CapsLock, VKEY_CAPITAL},
    {Qt::Key_Escape, VKEY_ESCAPE},
    {Qt::Key_Space, VKEY_SPACE},
    {Qt::Key_PageUp, VKEY_PRIOR},
    {Qt::Key_PageDown, VKEY_NEXT},
    {Qt::Key_End, VKEY_END},
    {Qt::Key_Home, VKEY_HOME},
    {Qt::Key_Left, VKEY_LEFT},
    {Qt::Key_Up, VKEY_UP},
    {Qt::Key_Right, VKEY_RIGHT},
    {Qt::Key_Down, VKEY_DOWN},
    {Qt::Key_Print, VKEY_SNAPSHOT},
    {Qt::Key_Insert, VKEY_INSERT},
    {Qt::Key_Delete, VKEY_DELETE},
    {Qt::Key_Help, VKEY_HELP},
    {Qt::Key_Menu, VKEY_APPS},
    {Qt::Key_NumLock, VKEY_NUMLOCK},
    {Qt::Key_ScrollLock, VKEY_SCROLL},
    {Qt::Key_Semicolon, VKEY_OEM_1},
    {Qt::Key_Colon, VKEY_OEM_1},
    {Qt::Key_Equal, VKEY_OEM_PLUS},
    {Qt::Key_Plus, VKEY_OEM_PLUS},
    {Qt::Key_Comma, VKEY_OEM_COMMA},
    {Qt::Key_Less, VKEY_OEM_COMMA},
    {Qt::Key_Minus, VKEY_OEM_MINUS},
    {Qt::Key_Underscore, VKEY_OEM_MINUS},
    {Qt::Key_Period, VKEY_OEM_PERIOD},
    {Qt::Key_Greater, VKEY_OEM_PERIOD},
    {Qt::Key_Slash, VKEY_OEM_2},
    {Qt::Key_Question, VKEY_OEM_2},
    {Qt::Key_QuoteLeft, VKEY_OEM_3},
    {Qt::Key_AsciiTilde, VKEY_OEM_3},
    {Qt::Key_BracketLeft, VKEY_OEM_4},
    {Qt::Key_BraceLeft, VKEY_OEM_4},
    {Qt::Key_Backslash, VKEY_OEM_5},
    {Qt::Key_Bar, VKEY_OEM_5},
    {Qt::Key_BracketRight, VKEY_OEM_6},
    {Qt::Key_BraceRight, VKEY_OEM_6},
    {Qt::Key_Apostrophe, VKEY_OEM_7},
    {Qt::Key_QuoteDbl, VKEY_OEM_7},
    // Shifted digits of a US layout arrive as their symbols.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

// Tries the keypad meaning first, then the contiguous letter, digit and function key ranges, then
// the table. 0 means the key has no code here.
int vk_from_qt(int k, bool keypad) {
    // Must come before the common ranges: Qt gives keypad 5 the same key value as the main 5, and
    // only this flag tells VKEY_NUMPAD0 + 5 from '5'. Other keypad keys, such as Enter, fall
    // through.
    if (keypad) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9) return VKEY_NUMPAD0 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk:
            return VKEY_MULTIPLY;
        case Qt::Key_Plus:
            return VKEY_ADD;
        case Qt::Key_Minus:
            return VKEY_SUBTRACT;
        case Qt::Key_Period:
            return VKEY_DECIMAL;
        case Qt::Key_Slash:
            return VKEY_DIVIDE;
        default:
            break;
        }
    }
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return 'A' + (k - Qt::Key_A);
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return '0' + (k - Qt::Key_0);
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return VKEY_F1 + (k - Qt::Key_F1);
    for (const auto &e : key_table)
        if (e.qt == k) return e.vk;
    return 0;
}

// Inverse of vk_from_qt, but the keypad origin is lost: VKEY_NUMPAD0 + 5 and '5' both give Key_5.
// A caller that needs the difference must carry the keypad flag itself. 0 means no Qt key.
int qt_from_vk(int vk) {
    if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
    // Digits are answered here and do not reach the table, so its shifted symbols (Key_Exclam for
    // '1') serve only vk_from_qt.
    if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
    if (vk >= VKEY_NUMPAD0 && vk <= VKEY_NUMPAD0 + 9) return Qt::Key_0 + (vk - VKEY_NUMPAD0);
    if (vk >= VKEY_F1 && vk < VKEY_F1 + 24) return Qt::Key_F1 + (vk - VKEY_F1);
    switch (vk) {
    case VKEY_MULTIPLY:
        return Qt::Key_Asterisk;
    case VKEY_ADD:
        return Qt::Key_Plus;
    case VKEY_SUBTRACT:
        return Qt::Key_Minus;
    case VKEY_DECIMAL:
        return Qt::Key_Period;
    case VKEY_DIVIDE:
        return Qt::Key_Slash;
    default:
        break;
    }
    for (const auto &e : key_table)
        if (e.vk == vk) return e.qt; // the first entry is the unshifted key
    return 0;
}

// Keeps Shift, Ctrl and Alt only; Qt's keypad and Meta modifiers are dropped.
unsigned mods_from_qt(Qt::KeyboardModifiers m) {
    unsigned r = 0;
    if (m & Qt::ShiftModifier) r |= MOD_SHIFT;
    if (m & Qt::ControlModifier) r |= MOD_CONTROL;
    if (m & Qt::AltModifier) r |= MOD_ALT;
    return r;
}

// Gives the character a key press types, or 0 for none. The order of the tests decides: Ctrl with
// a letter becomes a control code (Ctrl+A 1, Ctrl+Z 26), and the four fixed keys answer before the
// Ctrl test below, so Ctrl+Enter still gives 13.
unsigned char_from_key(int vk, const QString &text, unsigned mods) {
    if ((mods & MOD_CONTROL) && !(mods & MOD_ALT) && vk >= 'A' && vk <= 'Z') return (unsigned)(vk - 'A' + 1);
    switch (vk) {
    case VKEY_BACK:
        return 8;
    case VKEY_TAB:
        return 9;
    case VKEY_RETURN:
        return 13;
    case VKEY_ESCAPE:
        return 27;
    default:
        break;
    }
    // Ctrl with any other key types nothing, as on the desktop the program
    // was made for (Ctrl+= opens a box; it must not also type "=" into the
    // cursor cell). Ctrl with Alt is AltGr on many keyboards: it types.
    if ((mods & MOD_CONTROL) && !(mods & MOD_ALT)) return 0;
    if (text.isEmpty()) return 0;
    // Only the first character of the text counts, converted to the program's code page.
    std::string cp = qs_to_cp(text.left(1));
    unsigned char c = cp.empty() ? 0 : (unsigned char)cp[0];
    // Stray control characters are dropped unless Ctrl is held, which at this point means Ctrl
    // together with Alt.
    if (c < 32 && c != 8 && c != 9 && c != 13 && c != 27 && !(mods & MOD_CONTROL)) return 0;
    if (c == 127) return 0;
    return c;
}

// ===========================================================================
// Key and button state
// ===========================================================================

static unsigned char down[256];    // 1 while held
// Survives key_state_reset, which clears only the held state.
static unsigned char toggled[256]; // flips with each press
static QPoint last_pos;

// Codes outside 1 to 255 are ignored, which keeps the array accesses in range. The toggle flips
// only on the change from up to down, so auto-repeat of a held key leaves it alone.
void input_note_key(int vk, bool is_down) {
    if (vk <= 0 || vk > 255) return;
    if (is_down && !down[vk]) toggled[vk] ^= 1;
    down[vk] = is_down ? 1 : 0;
}

// Overwrites all three buttons from the full set, so a release that was missed is corrected by the
// next call. The toggle bits do not change.
void input_note_buttons(Qt::MouseButtons b) {
    down[VKEY_LBUTTON] = (b & Qt::LeftButton) ? 1 : 0;
    down[VKEY_RBUTTON] = (b & Qt::RightButton) ? 1 : 0;
    down[VKEY_MBUTTON] = (b & Qt::MiddleButton) ? 1 : 0;
}

// Sets the held state of the modifiers directly, without counting a press: the toggle bits stay as
// input_note_key left them.
void input_note_mods(unsigned mods) {
    down[VKEY_SHIFT] = (mods & MOD_SHIFT) ? 1 : 0;
    down[VKEY_CONTROL] = (mods & MOD_CONTROL) ? 1 : 0;
    down[VKEY_MENU] = (mods & MOD_ALT) ? 1 : 0;
}

void input_note_pos(QPoint g) {
    last_pos = g;
}

// The live state. From a fresh start a first press reads 0x8001 while held and 1 after release; a
// second press reads 0x8000, then 0.
int key_state_now(int vk) {
    if (vk <= 0 || vk > 255) return 0;
    return (down[vk] ? 0x8000 : 0) | (toggled[vk] ? 1 : 0);
}

int key_state(int vk) {
    // While a key or mouse message is handled, Shift, Ctrl and Alt read as
    // they were held when it was made, as the desktop keeps the key state
    // in step with the queue: a Ctrl+key taken from the queue after Ctrl
    // was let go is still a Ctrl+key.
    unsigned bit = vk == VKEY_SHIFT     ? MOD_SHIFT
                   : vk == VKEY_CONTROL ? MOD_CONTROL
                   : vk == VKEY_MENU    ? MOD_ALT
                                        : 0;
    unsigned mods = 0;
    // Only the held bit comes from the message's modifiers; the toggle bit is still the live one.
    // Other keys have bit 0 and skip the queue.
    if (bit && queue_input_mods(&mods)) return ((mods & bit) ? 0x8000 : 0) | (key_state_now(vk) & 1);
    return key_state_now(vk);
}

// Starts at 8 because the mouse buttons keep their state in the same array under lower codes.
int any_key_down() {
    for (int vk = 8; vk < 256; vk++)
        if (down[vk]) return 1;
    return 0;
}

// Clears keys and buttons alike; the toggle bits stay, so a lock-style key keeps its state.
void key_state_reset() {
    for (unsigned char &d : down) d = 0;
}

// ===========================================================================
// Mouse: position, capture, cursor shapes
// ===========================================================================

static win_rec *capture_win;
// The shape last passed to set_cursor, whichever window it went to.
static int cursor_current = CURSOR_ARROW;
static int wait_depth;

point_rec cursor_pos() {
    return point_rec{last_pos.x(), last_pos.y()};
}

int set_cursor_pos(int x, int y) {
    // Recorded before Qt is asked, so cursor_pos gives the requested point even where the desktop
    // refuses to move the pointer.
    last_pos = QPoint(x, y);
    if (QGuiApplication::instance()) QCursor::setPos(x, y);
    return 1;
}

// The window loses the capture: presses made while it held it may still come.
static void capture_lost(win_rec *w) {
    uint32_t t = plat_tick_count();
    // A tick count of 0 is stored as 1, so the field is non-zero after any loss.
    w->capture_lost_at = t ? t : 1;
}

// Stamps and releases the old holder, stores and grabs for the new one, and sends the notice last,
// so a handler that calls get_capture sees the new holder. Null or a dead window leaves nobody
// with the capture; setting the same window again sends no notice.
win_rec *set_capture(win_rec *w) {
    win_rec *old = is_window(capture_win) ? capture_win : nullptr;
    if (old && old != w) capture_lost(old);
    if (old && old != w && win_client_widget(old)) win_client_widget(old)->releaseMouse();
    capture_win = is_window(w) ? w : nullptr;
    // Qt lets only visible widgets grab the mouse. A hidden window is still recorded as the
    // holder, without the grab.
    if (capture_win && win_client_widget(capture_win) && win_client_widget(capture_win)->isVisible())
        win_client_widget(capture_win)->grabMouse();
    if (old && old != capture_win) send_message(old, MSG_CAPTURECHANGED, 0, (intptr_t)capture_win);
    return old;
}

// Forgets the holder before sending MSG_CAPTURECHANGED, so its handler already finds no capture.
// Returns 1 even when nothing was captured.
int release_capture() {
    win_rec *old = is_window(capture_win) ? capture_win : nullptr;
    capture_win = nullptr;
    if (old) capture_lost(old);
    if (old && win_client_widget(old)) win_client_widget(old)->releaseMouse();
    if (old) send_message(old, MSG_CAPTURECHANGED, 0, 0);
    return 1;
}

// A holder that has since been destroyed reads as none.
win_rec *get_capture() {
    return is_window(capture_win) ? capture_win : nullptr;
}

Qt::CursorShape cursor_shape_of(int shape) {
    switch (shape) {
    case CURSOR_IBEAM:
        return Qt::IBeamCursor;
    case CURSOR_WAIT:
        return Qt::WaitCursor;
    case CURSOR_CROSS:
        return Qt::CrossCursor;
    case CURSOR_SIZEWE:
        return Qt::SizeHorCursor;
    case CURSOR_SIZENS:
        return Qt::SizeVerCursor;
    case CURSOR_HAND:
        return Qt::PointingHandCursor;
    case CURSOR_NO:
        return Qt::ForbiddenCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Applies to the window with the capture, else to the one under the last known position. With
// neither, the shape is still remembered and returned by the next call. The result is the
// program-wide previous shape, not that window's.
int set_cursor(int shape) {
    int old = cursor_current;
    cursor_current = shape;
    win_rec *w = get_capture();
    if (!w) w = window_from_point(cursor_pos());
    QWidget *c = w ? win_client_widget(w) : nullptr;
    if (c) {
        c->setCursor(cursor_shape_of(shape));
        w->cursor_shape = shape;
    }
    return old;
}

// Only the outermost pair touches Qt's override cursor: of on, on, off, off, the first sets it and
// the last restores it. An off without an on is ignored, so the depth cannot go negative.
void wait_cursor(int on) {
    if (!QGuiApplication::instance()) return;
    if (on) {
        if (wait_depth++ == 0) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (wait_depth > 0) {
        if (--wait_depth == 0) QGuiApplication::restoreOverrideCursor();
    }
}

int double_click_time() {
    if (!QGuiApplication::instance()) return 500;
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void set_double_click_time(int ms) {
    if (QGuiApplication::instance() && ms > 0) QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
}

// ===========================================================================
// Caret
// ===========================================================================

static struct {
    win_rec *w;
    int width, height, x, y;
    int hide_count; // shown while 0
    bool blink_on;
    // Made by the first create_caret and reused by later ones; stopped while there is no caret.
    QTimer *blink;
} caret = {nullptr, 0, 0, 0, 0, 1, false, nullptr};

// Only asks Qt to repaint the caret's rectangle; the drawing happens in caret_paint. Callers that
// move or drop the caret must call it while the old fields still stand.
static void caret_refresh() {
    if (!is_window(caret.w)) return;
    QWidget *c = win_client_widget(caret.w);
    if (c) c->update(QRect(caret.x, caret.y, caret.width, caret.height));
}

int create_caret(win_rec *w, int width, int height) {
    if (!is_window(w)) return 0;
    // The old caret goes first, while its window and rectangle are still recorded, so its pixels
    // are repainted.
    destroy_caret();
    caret.w = w;
    caret.width = width > 0 ? width : 1;
    caret.height = height > 0 ? height : 1;
    caret.x = caret.y = 0;
    caret.hide_count = 1; // a new caret is hidden until shown
    caret.blink_on = true;
    if (!caret.blink) {
        caret.blink = new QTimer();
        QObject::connect(caret.blink, &QTimer::timeout, [] {
            caret.blink_on = !caret.blink_on;
            caret_refresh();
        });
    }
    // Qt's flash time covers one full on and off cycle, so each phase lasts half: 1000 gives 500
    // ms. A result of 0 or less uses 500.
    int ms = QGuiApplication::styleHints()->cursorFlashTime() / 2;
    caret.blink->start(ms > 0 ? ms : 500);
    return 1;
}

int destroy_caret() {
    if (!caret.w) return 0;
    caret_refresh();
    caret.w = nullptr;
    if (caret.blink) caret.blink->stop();
    return 1;
}

// Refreshes the old place and then the new one. The blink is forced to its lit phase so that a
// moving caret stays visible.
int set_caret_pos(int x, int y) {
    if (!caret.w) return 0;
    caret_refresh();
    caret.x = x, caret.y = y;
    caret.blink_on = true;
    caret_refresh();
    return 1;
}

// A null w means whichever window owns the caret. Hides add up: after two hides two shows are
// needed. Extra shows are not saved up, since the count stops at 0.
int show_caret(win_rec *w) {
    if (!caret.w || (w && w != caret.w)) return 0;
    if (caret.hide_count > 0) caret.hide_count--;
    caret_refresh();
    return 1;
}

int hide_caret(win_rec *w) {
    if (!caret.w || (w && w != caret.w)) return 0;
    caret.hide_count++;
    caret_refresh();
    return 1;
}

// Draws by XOR with white, which inverts what lies beneath and keeps the caret visible on light
// and dark ground. The painter is left in normal source-over mode for whatever is drawn next.
void caret_paint(win_rec *w, QWidget *, QPainter &p) {
    if (w != caret.w || caret.hide_count > 0 || !caret.blink_on) return;
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(caret.x, caret.y, caret.width, caret.height), Qt::white);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Drops the caret and stops its timer without asking w for a repaint, unlike destroy_caret.
void caret_forget_window(win_rec *w) {
    if (caret.w == w) {
        caret.w = nullptr;
        if (caret.blink) caret.blink->stop();
    }
}

// ===========================================================================
// Monitors
// ===========================================================================

static rect_rec from_qrect(const QRect &r) {
    // The right and bottom edges are exclusive and built from the size, because QRect::right() is
    // one less: a 1920 wide screen at 0 gives right 1920.
    return rect_rec{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int point_on_monitor(point_rec p) {
    if (!QGuiApplication::instance()) return 0;
    return QGuiApplication::screenAt(QPoint(p.x, p.y)) ? 1 : 0;
}

int work_area(rect_rec *r) {
    QScreen *s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!s || !r) return 0;
    *r = from_qrect(s->availableGeometry());
    return 1;
}

// A point on no monitor falls back to the primary monitor's work area.
int work_area_at(point_rec p, rect_rec *r) {
    QScreen *s = QGuiApplication::instance() ? QGuiApplication::screenAt(QPoint(p.x, p.y)) : nullptr;
    if (!s) return work_area(r);
    if (!r) return 0;
    *r = from_qrect(s->availableGeometry());
    return 1;
}

int desktop_rect(rect_rec *r) {
    QScreen *s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!s || !r) return 0;
    *r = from_qrect(s->geometry());
    return 1;
}

// Left and top may be negative when a monitor stands left of or above the primary one.
int virtual_desktop_rect(rect_rec *r) {
    QScreen *s = QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    if (!s || !r) return 0;
    *r = from_qrect(s->virtualGeometry());
    return 1;
}

int monitor_count() {
    return QGuiApplication::instance() ? (int)QGuiApplication::screens().size() : 0;
}
