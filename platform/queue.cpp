// The message queue: posted messages, then input, then quit, paint and
// timers, on top of Qt's event loop.
//
// Qt delivers its events while the queue waits (processEvents); the
// widgets' handlers turn input into queued messages. Taking a message
// first lets Qt deliver what is pending, so input keeps arriving even in a
// loop that always finds posted work.
#include "platform/queue.h"

#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <deque>

static std::deque<msg_rec> posted, input;
static bool quit_pending;
static int quit_code;
static int proc_depth; // procedures running (sent or dispatched)
static uint32_t cur_time;
static point_rec cur_point;
static unsigned cur_mods;  // MOD_ keys held when the message being dispatched was made
static int dispatch_depth; // dispatch_message calls under way

// The MOD_ keys held now, as the layer has seen them.
static unsigned live_mods() {
    unsigned m = 0;
    if (key_state_now(VKEY_SHIFT) & 0x8000) m |= MOD_SHIFT;
    if (key_state_now(VKEY_CONTROL) & 0x8000) m |= MOD_CONTROL;
    if (key_state_now(VKEY_MENU) & 0x8000) m |= MOD_ALT;
    return m;
}

// Input messages being dispatched, innermost last (its MOD_ keys are the
// ones key_state answers for).
static int input_depth;
static unsigned input_mods;

int queue_input_mods(unsigned *mods) {
    if (input_depth <= 0) return 0;
    *mods = input_mods;
    return 1;
}

// While the desktop's events are taken (a nested loop waiting inside a
// handler), what runs meets the keys as they are now, not as the message
// under way was made.
int queue_pause_input_mods() {
    int d = input_depth;
    input_depth = 0;
    return d;
}

void queue_resume_input_mods(int depth) {
    input_depth = depth;
}

int64_t queue_clock_ms() {
    return plat_clock_ms();
}

static msg_rec make_msg(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    msg_rec m{};
    m.window = w;
    m.message = msg;
    m.wparam = wp;
    m.lparam = lp;
    m.time = plat_tick_count();
    m.point = cursor_pos();
    m.mods = live_mods();
    return m;
}

static bool matches(const msg_rec &m, win_rec *filter, unsigned min, unsigned max) {
    if (filter && !(m.window && is_child_of(filter, m.window))) return false;
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
}

void queue_input(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp, unsigned char_code, unsigned mods,
                 bool by_capture) {
    msg_rec m = make_msg(w, msg, wp, lp);
    m.char_code = char_code;
    m.mods = mods;
    m.by_capture = by_capture ? 1 : 0;
    // Moves merge: only the newest position of a run of moves matters.
    if (msg == MSG_MOUSEMOVE && !input.empty() && input.back().message == MSG_MOUSEMOVE &&
        input.back().window == w) {
        input.back() = m;
        return;
    }
    input.push_back(m);
}

void queue_forget_window(win_rec *w) {
    for (auto *q : {&posted, &input})
        for (auto it = q->begin(); it != q->end();)
            if (it->window == w)
                it = q->erase(it);
            else
                ++it;
}

int post_message(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (w && !is_window(w)) return 0;
    posted.push_back(make_msg(w, msg, wp, lp));
    return 1;
}

intptr_t send_message(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (!is_window(w) || !w->proc) return 0;
    // While any procedure runs, a Qt handler may be below it on the stack:
    // widgets of destroyed windows are deleted only outside every procedure.
    proc_depth++;
    intptr_t r = w->proc(w, msg, wp, lp);
    proc_depth--;
    return r;
}

void post_quit_message(int code) {
    quit_pending = true;
    quit_code = code;
}

// Before a mouse message reaches its window, the window is asked for the
// cursor shape, as the desktop does when the pointer moves or presses.
static void ask_cursor(const msg_rec &m) {
    if (!m.window || !is_window(m.window) || m.message < MSG_MOUSEFIRST || m.message > MSG_MBUTTONDBLCLK)
        return;
    if (m.message == MSG_LBUTTONUP || m.message == MSG_RBUTTONUP || m.message == MSG_MBUTTONUP) return;
    send_message(m.window, MSG_SETCURSOR, (uintptr_t)m.window, make_lparam(HIT_CLIENT, (int)m.message));
}

// ---------------------------------------------------------------------------
// Button messages of a capture that has gone
// ---------------------------------------------------------------------------
//
// The desktop decides where a button message goes when the message is
// taken, by the capture of that moment. Qt decides when the event comes: a
// press made while a window holds the capture reaches that window even when
// the move queued before it ends the capture (a hover tip taken down as the
// pointer leaves). Such a press, taken once the capture has gone, goes to
// what is under its point: a drawn window gets it as its own message, a
// native control (a menu bar, a check box) the press and release as Qt
// events, so that the click does there what it was aimed at.

static bool is_button_down(unsigned msg) {
    return msg == MSG_LBUTTONDOWN || msg == MSG_RBUTTONDOWN || msg == MSG_MBUTTONDOWN ||
           msg == MSG_LBUTTONDBLCLK || msg == MSG_RBUTTONDBLCLK || msg == MSG_MBUTTONDBLCLK;
}

static Qt::MouseButton button_of(unsigned msg) {
    switch (msg) {
    case MSG_RBUTTONDOWN:
    case MSG_RBUTTONUP:
    case MSG_RBUTTONDBLCLK:
        return Qt::RightButton;
    case MSG_MBUTTONDOWN:
    case MSG_MBUTTONUP:
    case MSG_MBUTTONDBLCLK:
        return Qt::MiddleButton;
    default:
        return Qt::LeftButton;
    }
}

static int vk_of(Qt::MouseButton b) {
    return b == Qt::RightButton ? VKEY_RBUTTON : b == Qt::MiddleButton ? VKEY_MBUTTON : VKEY_LBUTTON;
}

// The native control that was given a press of a gone capture, until it is given the release.
static QPointer<QWidget> native_pressed;
static Qt::MouseButton native_button;

static void send_native(QWidget *to, QEvent::Type type, Qt::MouseButton b, QPoint global, unsigned mods) {
    Qt::KeyboardModifiers km;
    if (mods & MOD_SHIFT) km |= Qt::ShiftModifier;
    if (mods & MOD_CONTROL) km |= Qt::ControlModifier;
    if (mods & MOD_ALT) km |= Qt::AltModifier;
    Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton;
    QPointF local = to->mapFromGlobal(QPointF(global));
    QMouseEvent e(type, local, local, QPointF(global), b, held, km);
    QCoreApplication::sendEvent(to, &e);
}

// Whether a release of that button, of a gone capture too, waits in the
// queue from place from on.
static bool release_follows(size_t from, Qt::MouseButton b) {
    for (size_t i = from; i < input.size(); i++)
        if (input[i].by_capture && !is_button_down(input[i].message) && button_of(input[i].message) == b)
            return true;
    return false;
}

// Aims a message taken out of the queue (from: the place after it) at what
// is under its point: 1 when it goes back into the queue for a drawn
// window, 0 when a native control had it or nothing takes it.
static bool aim_again(msg_rec *m, size_t from) {
    QPoint global(m->point.x, m->point.y);
    Qt::MouseButton b = button_of(m->message);
    bool down = is_button_down(m->message);
    if (!down && native_pressed && native_button == b) {
        QPointer<QWidget> to = native_pressed;
        native_pressed = nullptr;
        send_native(to, QEvent::MouseButtonRelease, b, global, m->mods);
        return false;
    }
    QWidget *under = QApplication::widgetAt(global);
    if (!under || !under->isEnabled()) return false; // nothing, or a disabled window: the desktop drops it
    win_rec *w = win_from_widget(under);
    if (w && w->kind == WIN_DRAWN && w->client == under) {
        QPoint c = under->mapFromGlobal(global);
        m->window = w;
        m->lparam = make_lparam(c.x(), c.y());
        m->by_capture = 0;
        return true;
    }
    // A native control never saw the press of a lone release.
    if (!down) return false;
    bool release_waits = release_follows(from, b);
    native_pressed = under;
    native_button = b;
    send_native(under, QEvent::MouseButtonPress, b, global, m->mods);
    // The release came already and went elsewhere: the click ends here.
    if (native_pressed && !release_waits && !(key_state_now(vk_of(b)) & 0x8000)) {
        QPointer<QWidget> to = native_pressed;
        native_pressed = nullptr;
        send_native(to, QEvent::MouseButtonRelease, b, global, m->mods);
    }
    return false;
}

// The first input message that matches; button messages of a gone capture
// before it are aimed again on the way.
static bool take_input(msg_rec *out, win_rec *filter, unsigned min, unsigned max, bool remove) {
    for (size_t i = 0; i < input.size();) {
        if (input[i].by_capture && input[i].window != get_capture()) {
            msg_rec m = input[i];
            input.erase(input.begin() + (std::ptrdiff_t)i);
            if (!aim_again(&m, i)) {
                // A control's notification may have taken or queued input: look again from the start.
                i = 0;
                continue;
            }
            input.insert(input.begin() + (std::ptrdiff_t)i, m);
        }
        if (matches(input[i], filter, min, max)) {
            *out = input[i];
            if (remove) input.erase(input.begin() + (std::ptrdiff_t)i);
            return true;
        }
        i++;
    }
    return false;
}

static bool take_from(std::deque<msg_rec> &q, msg_rec *out, win_rec *filter, unsigned min, unsigned max,
                      bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it)
        if (matches(*it, filter, min, max)) {
            *out = *it;
            if (remove) q.erase(it);
            return true;
        }
    return false;
}

// The key of the last key press taken from the queue, 0 after a button
// press: a release of Alt right after its own press is a lone Alt. Taken,
// not dispatched: a key an accelerator swallows (Alt+R) still came between
// Alt's press and its release.
static int last_down_key;

static void note_down(const msg_rec &m) {
    if (m.message == MSG_KEYDOWN || m.message == MSG_SYSKEYDOWN)
        last_down_key = (int)m.wparam;
    else if (m.message == MSG_LBUTTONDOWN || m.message == MSG_RBUTTONDOWN || m.message == MSG_MBUTTONDOWN)
        last_down_key = 0;
}

// The first message that matches, in the queue's order; made paint and
// timer messages included. Returns 1 when one was found.
static int find_message(msg_rec *m, win_rec *filter, unsigned min, unsigned max, bool remove) {
    if (take_from(posted, m, filter, min, max, remove)) {
        if (remove) note_down(*m);
        return 1;
    }
    if (take_input(m, filter, min, max, remove)) {
        if (remove) {
            note_down(*m);
            ask_cursor(*m);
        }
        return 1;
    }
    if (quit_pending) {
        *m = make_msg(nullptr, MSG_QUIT, (uintptr_t)quit_code, 0);
        if (remove) quit_pending = false;
        return 1;
    }
    bool want_paint = (min == 0 && max == 0) || (MSG_PAINT >= min && MSG_PAINT <= max);
    if (want_paint)
        for (win_rec *w : win_all())
            if (!w->invalid.isEmpty() && w->kind == WIN_DRAWN && w->client && w->client->isVisible() &&
                (!filter || is_child_of(filter, w))) {
                *m = make_msg(w, MSG_PAINT, 0, 0);
                return 1;
            }
    if (timer_take_due(filter, min, max, remove, m)) return 1;
    return 0;
}

// Lets Qt deliver what is pending, without waiting; deletes widgets whose
// windows went when no procedure runs.
static void pump_qt() {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (proc_depth == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int peek_message(msg_rec *m, win_rec *filter, unsigned min, unsigned max, int flags) {
    if (!m) return 0;
    if (!(flags & PEEK_NOYIELD)) pump_qt();
    if (filter && !is_window(filter)) return 0;
    return find_message(m, filter, min, max, (flags & PEEK_REMOVE) != 0);
}

// Blocks in Qt until an event arrives or the next timer is due (or ms pass).
void queue_block_once(int ms) {
    if (!QCoreApplication::instance()) return;
    int delay = timer_next_delay();
    if (ms >= 0 && (delay < 0 || ms < delay)) delay = ms;
    QTimer wake;
    wake.setSingleShot(true);
    if (delay >= 0) wake.start(delay);
    int depth = queue_pause_input_mods();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    queue_resume_input_mods(depth);
    wake.stop();
}

int get_message(msg_rec *m, win_rec *filter, unsigned min, unsigned max) {
    if (!m) return 0;
    for (;;) {
        pump_qt();
        if (filter && !is_window(filter))
            filter = nullptr; // the window went: take anything, as for a dead handle
        if (find_message(m, filter, min, max, true)) return m->message == MSG_QUIT ? 0 : 1;
        queue_block_once(-1);
    }
}

int wait_message(int ms) {
    msg_rec m;
    if (peek_message(&m, nullptr, 0, 0, PEEK_NOREMOVE)) return 1;
    int64_t until = ms >= 0 ? queue_clock_ms() + ms : -1;
    for (;;) {
        int left = until < 0 ? -1 : (int)(until - queue_clock_ms());
        if (until >= 0 && left <= 0) return 0;
        queue_block_once(left);
        if (peek_message(&m, nullptr, 0, 0, PEEK_NOREMOVE | PEEK_NOYIELD)) return 1;
    }
}

int queue_last_key_down() {
    return last_down_key;
}

intptr_t dispatch_message(const msg_rec *m) {
    if (!m || !m->window || !is_window(m->window)) return 0;
    uint32_t save_t = cur_time;
    point_rec save_p = cur_point;
    unsigned save_m = cur_mods;
    cur_time = m->time;
    cur_point = m->point;
    cur_mods = m->mods;
    dispatch_depth++;
    bool is_input = (m->message >= MSG_KEYFIRST && m->message <= MSG_KEYLAST) ||
                    (m->message >= MSG_MOUSEFIRST && m->message <= MSG_MOUSELAST);
    unsigned save_input_mods = input_mods;
    if (is_input) input_depth++, input_mods = m->mods;
    intptr_t r = send_message(m->window, m->message, m->wparam, m->lparam);
    if (is_input) input_depth--, input_mods = save_input_mods;
    dispatch_depth--;
    cur_time = save_t;
    cur_point = save_p;
    cur_mods = save_m;
    return r;
}

int translate_message(const msg_rec *m) {
    if (!m || !m->char_code) return 0;
    if (m->message != MSG_KEYDOWN && m->message != MSG_SYSKEYDOWN) return 0;
    msg_rec c = *m;
    c.message = m->message == MSG_KEYDOWN ? MSG_CHAR : MSG_SYSCHAR;
    c.wparam = m->char_code;
    posted.push_back(c);
    return 1;
}

int purge_messages(win_rec *window, unsigned min, unsigned max) {
    pump_qt();
    int n = 0;
    for (auto *q : {&posted, &input})
        for (auto it = q->begin(); it != q->end();)
            if (matches(*it, window, min, max)) {
                it = q->erase(it);
                n++;
            } else
                ++it;
    return n;
}

int key_down_waiting(int vk) {
    pump_qt();
    for (const msg_rec &m : input)
        if (m.message == MSG_KEYDOWN && (int)m.wparam == vk) return 1;
    return 0;
}

uint32_t last_message_time() {
    return cur_time;
}
point_rec last_message_point() {
    return cur_point;
}
unsigned message_mods() {
    return dispatch_depth ? cur_mods : live_mods();
}
int queue_length() {
    return (int)(posted.size() + input.size());
}

int queue_dispatch_pending() {
    int n = 0;
    msg_rec m;
    // Bounded, so that a procedure that keeps posting cannot hold the
    // native loop that called us.
    while (n < 64 && find_message(&m, nullptr, 0, 0, true)) {
        if (m.message == MSG_QUIT) {
            post_quit_message((int)m.wparam); // left for the program's own loop
            break;
        }
        translate_message(&m);
        dispatch_message(&m);
        n++;
    }
    return n;
}
