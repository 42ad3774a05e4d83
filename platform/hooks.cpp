// Hooks and journal playback on one application-wide event filter.
//
// The filter sees every key and mouse event before the widget it is for,
// ours and native alike. It keeps the key state, swallows the user's real
// input while playback runs, and asks the installed hooks. Qt hands an
// event the widget ignored on to the parent widget, and the filter would
// see it again there; such repeats are recognised and passed through.
#include "platform/hooks.h"

#include "platform/desktop_activate.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <vector>

// Hooks sit in one list that the install calls extend and the filter searches. The filter asks the
// newest hook of the event's kind; that hook reaches older ones by passing its own handle to the
// call-next function, and a nonzero answer stops the event. Playback is a timer loop: a step asks
// the playback procedure for a record, builds a Qt event from it and sends it to a widget, so
// played input passes the same filter and hooks. The two halves share play_proc: while it is set,
// the filter drops spontaneous input.
struct hook_rec {
    int kind; // 1 keyboard, 2 mouse
    key_hook_proc key;
    mouse_hook_proc mouse;
};

static std::vector<hook_rec *> hooks; // newest last

// ===========================================================================
// The chain
// ===========================================================================

static hook_rec *next_of(hook_rec *h, int kind) {
    // The chain runs from the newest hook to the oldest.
    bool after = h == nullptr;
    // The index is tested before it is lowered, so the unsigned counter ends at 0 and an empty
    // list is not entered.
    for (size_t i = hooks.size(); i-- > 0;) {
        // The match comes before the mark below, so h itself is not returned. With key hook A,
        // mouse hook B and key hook C installed in that order, the key hook after C is A: C sets
        // the mark, B has the wrong kind.
        if (after && hooks[i]->kind == kind) return hooks[i];
        if (hooks[i] == h) after = true;
    }
    // A handle that is not in the list never sets the mark, so its chain ends here and the
    // call-next functions give 0.
    return nullptr;
}

// The returned handle is the record itself, owned by the list: it stays valid until remove_hook or
// hooks_layer_shutdown deletes it.
hook_rec *install_key_hook(key_hook_proc proc) {
    if (!proc) return nullptr;
    win_layer_init();
    hook_rec *h = new hook_rec{1, proc, nullptr};
    hooks.push_back(h);
    return h;
}

hook_rec *install_mouse_hook(mouse_hook_proc proc) {
    if (!proc) return nullptr;
    win_layer_init();
    hook_rec *h = new hook_rec{2, nullptr, proc};
    hooks.push_back(h);
    return h;
}

// The handle is looked up by address before it is used, so null or one that is not listed gives 0.
int remove_hook(hook_rec *h) {
    for (size_t i = 0; i < hooks.size(); i++)
        if (hooks[i] == h) {
            hooks.erase(hooks.begin() + (long)i);
            delete h;
            return 1;
        }
    return 0;
}

// A result of 0 at the end of the chain, returned by the calling hook, lets the event go on to its
// widget.
intptr_t call_next_key_hook(hook_rec *h, int code, uintptr_t key, intptr_t flags) {
    hook_rec *n = next_of(h, 1);
    return n ? n->key(code, key, flags) : 0;
}

intptr_t call_next_mouse_hook(hook_rec *h, int code, uintptr_t message, const mouse_hook_rec *info) {
    hook_rec *n = next_of(h, 2);
    return n ? n->mouse(code, message, info) : 0;
}

// ===========================================================================
// The filter
// ===========================================================================

static playback_proc play_proc;

// Gives 0 for buttons other than left, right and middle; mouse_event then still notes the input
// state but asks no hook. Any type but press and release is taken as a double click, so moves must
// be sorted out by the caller.
static unsigned mouse_message(QEvent::Type t, Qt::MouseButton b) {
    int k = b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : -1;
    if (k < 0) return 0;
    static const unsigned downs[] = {MSG_LBUTTONDOWN, MSG_RBUTTONDOWN, MSG_MBUTTONDOWN};
    static const unsigned ups[] = {MSG_LBUTTONUP, MSG_RBUTTONUP, MSG_MBUTTONUP};
    static const unsigned dbls[] = {MSG_LBUTTONDBLCLK, MSG_RBUTTONDBLCLK, MSG_MBUTTONDBLCLK};
    if (t == QEvent::MouseButtonPress) return downs[k];
    if (t == QEvent::MouseButtonRelease) return ups[k];
    return dbls[k];
}

class input_filter : public QObject {
  public:
    // The last event decided on, to recognise it when Qt passes it on to a parent.
    const QEvent *last_ev = nullptr;
    // Turns null when the widget is destroyed, so the walk up the parents does not start from a
    // deleted object.
    QPointer<QObject> last_obj;
    QEvent::Type last_type = QEvent::None;
    quint64 last_ts = 0;

    bool repeat_of_last(QObject *obj, QInputEvent *e) {
        // The address alone proves nothing, since a later event can be built in the same place;
        // type and timestamp must match too. The old pointer is compared, not followed.
        if (e != last_ev || e->type() != last_type || e->timestamp() != last_ts || !last_obj) return false;
        // A pass-on goes to an ancestor of the widget that had it.
        for (QObject *p = last_obj; p; p = p->parent())
            if (p == obj) return true;
        return false;
    }
    void remember(QObject *obj, QInputEvent *e) {
        last_ev = e;
        last_obj = obj;
        last_type = e->type();
        last_ts = e->timestamp();
    }

    bool key_event(QObject *obj, QKeyEvent *e) {
        bool press = e->type() == QEvent::KeyPress;
        int vk = vk_from_qt(e->key(), e->modifiers() & Qt::KeypadModifier);
        // The release half of an auto-repeat is passed on unrecorded, so a key held down stays
        // down in the key state.
        if (!press && e->isAutoRepeat()) return false;
        input_note_mods(mods_from_qt(e->modifiers()));
        if (vk) input_note_key(vk, press);
        // Played events come through sendEvent and are not spontaneous, so they get past this
        // test. The notes above are taken first, so swallowed keys still reach the key state.
        if (play_proc && e->spontaneous()) return true;
        hook_rec *h = next_of(nullptr, 1);
        if (!h || !vk) return false;
        (void)obj;
        // The layout of a Windows key message: repeat count 1, bit 29 for Alt, bit 30 for a key
        // that was already down, bit 31 for a release. A first press gives 1, an auto-repeat
        // 0x40000001, a release with Alt 0xE0000001.
        uint32_t flags = 1;
        if (e->modifiers() & Qt::AltModifier) flags |= 1u << 29;
        if (!press || e->isAutoRepeat()) flags |= 1u << 30;
        if (!press) flags |= 1u << 31;
        return h->key(HOOK_ACTION, (uintptr_t)vk, (intptr_t)flags) != 0;
    }

    bool mouse_event(QObject *obj, QInputEvent *e, unsigned msg, QPoint global) {
        input_note_pos(global);
        input_note_mods(mods_from_qt(e->modifiers()));
        // A wheel event is not a QMouseEvent, so the cast must not be reached for it.
        if (e->type() != QEvent::Wheel) input_note_buttons(static_cast<QMouseEvent *>(e)->buttons());
        if (play_proc && e->spontaneous()) return true;
        hook_rec *h = next_of(nullptr, 2);
        if (!h || !msg) return false;
        // The record lives on the stack: a hook may read it during the call but must not keep the
        // pointer.
        mouse_hook_rec info{point_rec{global.x(), global.y()}, nullptr};
        // A window that has captured the mouse is reported in place of the one that received the
        // event.
        info.window = get_capture();
        if (!info.window) info.window = win_from_widget(static_cast<QWidget *>(obj));
        return h->mouse(HOOK_ACTION, msg, &info) != 0;
    }

    bool eventFilter(QObject *obj, QEvent *ev) override {
        QEvent::Type t = ev->type();
        bool key = t == QEvent::KeyPress || t == QEvent::KeyRelease;
        bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                     t == QEvent::MouseButtonDblClick || t == QEvent::MouseMove || t == QEvent::Wheel;
        if (!key && !mouse) {
            // While playback runs the user's shortcuts are input too.
            if (t == QEvent::ShortcutOverride && play_proc && ev->spontaneous()) return true;
            return false;
        }
        if (!obj->isWidgetType()) return false; // the window-level copy; the widget gets it next
        QInputEvent *ie = static_cast<QInputEvent *>(ev);
        // Must come before remember: a repeat leaves the record on the first widget, so a further
        // pass-on to a grandparent is still found among its ancestors.
        if (repeat_of_last(obj, ie)) return false;
        // Mouse moves and played events do not count as user activity; real presses and keys do,
        // even those playback then swallows.
        if (ev->spontaneous() && t != QEvent::MouseMove) desktop_note_user_time(ie->timestamp());
        remember(obj, ie);
        if (key) return key_event(obj, static_cast<QKeyEvent *>(ev));
        if (t == QEvent::Wheel) {
            QWheelEvent *we = static_cast<QWheelEvent *>(ev);
            return mouse_event(obj, ie, MSG_MOUSEWHEEL, we->globalPosition().toPoint());
        }
        QMouseEvent *me = static_cast<QMouseEvent *>(ev);
        unsigned msg = t == QEvent::MouseMove ? MSG_MOUSEMOVE : mouse_message(t, me->button());
        return mouse_event(obj, ie, msg, me->globalPosition().toPoint());
    }
};

static input_filter *the_filter;

// Called from win_layer_init through the hooks' own entry points and the
// window layer: the filter exists once the application does.
static void ensure_filter() {
    // Does nothing before the application exists or once the filter is made, so repeated calls
    // install one filter.
    if (the_filter || !QApplication::instance()) return;
    the_filter = new input_filter();
    qApp->installEventFilter(the_filter);
}

void hooks_layer_init() {
    ensure_filter();
}

// Deletes the hook records, so handles still held by callers are invalid afterwards. Clearing
// the_filter lets a later hooks_layer_init make a new one.
void hooks_layer_shutdown() {
    if (the_filter && QApplication::instance()) qApp->removeEventFilter(the_filter);
    delete the_filter;
    the_filter = nullptr;
    for (hook_rec *h : hooks) delete h;
    hooks.clear();
}

// ===========================================================================
// Journal playback
// ===========================================================================

static QTimer *play_timer;
static journal_rec play_ev;
static bool play_waiting; // play_ev is fetched and waits for its delay
// Shift, Control and Alt as the played keys leave them, apart from the real keyboard's state.
static unsigned play_mods;
// Gives each played event its own timestamp; without it, two alike events built at the same stack
// address would look to repeat_of_last like one event passed on.
static quint64 play_stamp = 1;
static struct {
    unsigned msg;
    QPoint at;
    int64_t when;
} last_down;

// An open popup comes first, then Qt's focus, then the window layer's. Null when no window is
// active either; play_key then drops the key.
static QWidget *key_target() {
    if (QWidget *p = QApplication::activePopupWidget()) return p;
    if (QWidget *f = QApplication::focusWidget()) return f;
    if (win_rec *w = get_focus())
        if (QWidget *c = win_client_widget(w)) return c;
    return QApplication::activeWindow();
}

// Null when no grab or capture applies and the point is over none of the program's widgets.
static QWidget *mouse_target(QPoint g) {
    if (QWidget *p = QApplication::activePopupWidget()) return p;
    if (QWidget *m = QWidget::mouseGrabber()) return m;
    if (win_rec *c = get_capture())
        if (QWidget *cw = win_client_widget(c)) return cw;
    return QApplication::widgetAt(g);
}

// The text a played key types, from the key and the Shift state.
static QString key_text(int vk, unsigned mods) {
    bool shift = mods & MOD_SHIFT;
    if (mods & (MOD_CONTROL | MOD_ALT)) {
        // Control with a letter types its control character: Ctrl+C gives 67 - 65 + 1 = 3.
        if ((mods & MOD_CONTROL) && vk >= 'A' && vk <= 'Z') return QString(QChar(vk - 'A' + 1));
        return QString();
    }
    if (vk >= 'A' && vk <= 'Z') return QString(QChar(shift ? vk : vk + 32));
    // The digit indexes its shifted sign on a US keyboard: Shift+2 picks entry 2, '@'.
    if (vk >= '0' && vk <= '9') return QString(QChar(shift ? ")!@#$%^&*("[vk - '0'] : vk));
    if (vk >= VKEY_NUMPAD0 && vk <= VKEY_NUMPAD0 + 9) return QString(QChar('0' + vk - VKEY_NUMPAD0));
    static const struct {
        int vk;
        char plain, shifted;
    } oem[] = {{VKEY_SPACE, ' ', ' '},     {VKEY_OEM_1, ';', ':'},     {VKEY_OEM_PLUS, '=', '+'},
               {VKEY_OEM_COMMA, ',', '<'}, {VKEY_OEM_MINUS, '-', '_'}, {VKEY_OEM_PERIOD, '.', '>'},
               {VKEY_OEM_2, '/', '?'},     {VKEY_OEM_3, '`', '~'},     {VKEY_OEM_4, '[', '{'},
               {VKEY_OEM_5, '\\', '|'},    {VKEY_OEM_6, ']', '}'},     {VKEY_OEM_7, '\'', '"'},
               {VKEY_MULTIPLY, '*', '*'},  {VKEY_ADD, '+', '+'},       {VKEY_SUBTRACT, '-', '-'},
               {VKEY_DECIMAL, '.', '.'},   {VKEY_DIVIDE, '/', '/'},    {VKEY_RETURN, '\r', '\r'},
               {VKEY_TAB, '\t', '\t'},     {VKEY_BACK, '\b', '\b'},    {VKEY_ESCAPE, 0x1b, 0x1b}};
    for (const auto &o : oem)
        if (o.vk == vk) return QString(QChar(shift ? o.shifted : o.plain));
    return QString();
}

static Qt::KeyboardModifiers qt_mods(unsigned mods) {
    Qt::KeyboardModifiers m;
    if (mods & MOD_SHIFT) m |= Qt::ShiftModifier;
    if (mods & MOD_CONTROL) m |= Qt::ControlModifier;
    if (mods & MOD_ALT) m |= Qt::AltModifier;
    return m;
}

static void play_key(const journal_rec &ev) {
    bool press = ev.message == MSG_KEYDOWN || ev.message == MSG_SYSKEYDOWN;
    int vk = ev.param_l & 0xFF;
    unsigned bit = vk == VKEY_SHIFT     ? MOD_SHIFT
                   : vk == VKEY_CONTROL ? MOD_CONTROL
                   : vk == VKEY_MENU    ? MOD_ALT
                                        : 0;
    // Set before the event is built and, for a release, cleared after it, so both the press and
    // the release of Shift carry the Shift modifier.
    if (bit && press) play_mods |= bit;
    int qk = qt_from_vk(vk);
    if (!qk) return;
    Qt::KeyboardModifiers m = qt_mods(play_mods);
    // The filter hands this flag to vk_from_qt, which needs it to tell keypad keys from the main
    // ones.
    if (vk >= VKEY_NUMPAD0 && vk <= VKEY_DIVIDE) m |= Qt::KeypadModifier;
    QKeyEvent ke(press ? QEvent::KeyPress : QEvent::KeyRelease, qk, m,
                 press ? key_text(vk, play_mods) : QString());
    ke.setTimestamp(play_stamp++);
    if (bit && !press) play_mods &= ~bit;
    if (QWidget *t = key_target()) QCoreApplication::sendEvent(t, &ke);
}

static void play_mouse(const journal_rec &ev) {
    QPoint g(ev.param_l, ev.param_h);
    // The cursor moves even when no widget is found below and the event itself is dropped.
    set_cursor_pos(g.x(), g.y());
    QWidget *t = mouse_target(g);
    if (!t) return;
    QPointF local = t->mapFromGlobal(QPointF(g));
    // Kept between calls, so a move played after a press reports the button as down, as a drag
    // needs.
    static Qt::MouseButtons held;
    Qt::KeyboardModifiers m = qt_mods(play_mods);
    if (ev.message == MSG_MOUSEWHEEL) {
        QWheelEvent we(local, QPointF(g), QPoint(), QPoint(0, ev.delta), held, m, Qt::NoScrollPhase, false);
        we.setTimestamp(play_stamp++);
        QCoreApplication::sendEvent(t, &we);
        return;
    }
    // These starting values are those of a plain move, which has no case of its own below.
    Qt::MouseButton b = Qt::NoButton;
    QEvent::Type type = QEvent::MouseMove;
    switch (ev.message) {
    case MSG_LBUTTONDOWN:
        b = Qt::LeftButton, type = QEvent::MouseButtonPress;
        break;
    case MSG_RBUTTONDOWN:
        b = Qt::RightButton, type = QEvent::MouseButtonPress;
        break;
    case MSG_MBUTTONDOWN:
        b = Qt::MiddleButton, type = QEvent::MouseButtonPress;
        break;
    case MSG_LBUTTONUP:
        b = Qt::LeftButton, type = QEvent::MouseButtonRelease;
        break;
    case MSG_RBUTTONUP:
        b = Qt::RightButton, type = QEvent::MouseButtonRelease;
        break;
    case MSG_MBUTTONUP:
        b = Qt::MiddleButton, type = QEvent::MouseButtonRelease;
        break;
    default:
        break;
    }
    if (type == QEvent::MouseButtonPress) {
        // A second press soon and near the first is a double click, as the
        // desktop would report it.
        int64_t now = queue_clock_ms();
        // The distance is horizontal plus vertical: presses at (100,100) and (102,101) are 3 apart
        // and can pair, while (103,102) is 5 away and starts anew.
        if (last_down.msg == ev.message && now - last_down.when <= double_click_time() &&
            (g - last_down.at).manhattanLength() <= 4) {
            type = QEvent::MouseButtonDblClick;
            // Forgets the pair, so a quick third press counts as a first press and not as another
            // double click.
            last_down.msg = 0;
        } else {
            last_down = {ev.message, g, now};
        }
        held |= b;
    } else if (type == QEvent::MouseButtonRelease) {
        held &= ~b;
    }
    QMouseEvent me(type, local, local, QPointF(g), b, held, m);
    me.setTimestamp(play_stamp++);
    QCoreApplication::sendEvent(t, &me);
}

static void play_one(const journal_rec &ev) {
    if (ev.message >= MSG_KEYFIRST && ev.message <= MSG_KEYLAST)
        play_key(ev);
    else if (ev.message >= MSG_MOUSEFIRST && ev.message <= MSG_MOUSELAST)
        play_mouse(ev);
}

static void play_step() {
    if (!play_proc) return;
    // Skipped when the timer fires after a delay: the record is already in play_ev, and asking
    // again would fetch it twice.
    if (!play_waiting) {
        play_ev = journal_rec{};
        // A negative answer ends playback, 0 plays the record at once, and a positive one is a
        // wait in milliseconds.
        int delay = play_proc(PLAY_GETNEXT, &play_ev);
        if (delay < 0) {
            stop_playback();
            return;
        }
        if (delay > 0) {
            play_waiting = true;
            play_timer->start(delay);
            return;
        }
    }
    play_waiting = false;
    journal_rec ev = play_ev;
    // Sending the event runs the program's handlers at once, and they may stop playback or start
    // another procedure. The copy shows that afterwards, and the old procedure then gets no
    // PLAY_SKIP.
    playback_proc p = play_proc;
    play_one(ev);
    if (play_proc == p) {
        p(PLAY_SKIP, &ev);
        // Tested again because the PLAY_SKIP call can itself stop playback. Going through the
        // timer, even with 0, lets the event loop run between records.
        if (play_proc == p) play_timer->start(0);
    }
}

// Replaces any playback already running. The first record is fetched from the event loop, not
// inside this call, so the caller gets its 1 before anything is played.
int start_playback(playback_proc proc) {
    if (!proc || !QApplication::instance()) return 0;
    win_layer_init();
    if (!play_timer) {
        play_timer = new QTimer();
        play_timer->setSingleShot(true);
        QObject::connect(play_timer, &QTimer::timeout, [] { play_step(); });
    }
    play_proc = proc;
    play_waiting = false;
    play_mods = 0;
    last_down.msg = 0;
    play_timer->start(0);
    return 1;
}

// May be called when nothing runs, or before the timer exists. A record waiting for its delay is
// dropped, and real input passes the filter again.
void stop_playback() {
    play_proc = nullptr;
    play_waiting = false;
    if (play_timer) play_timer->stop();
}

// Also 1 while a fetched record waits for its delay.
int playback_running() {
    return play_proc ? 1 : 0;
}
