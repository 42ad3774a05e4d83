// Windows on Qt widgets.
//
// A top-level window is a frame widget holding its menu bar and a client
// canvas; a child window is one widget inside its parent's client area. A
// drawn window's canvas keeps a backing image: paintEvent only copies the
// image to the screen, so whatever the program painted into it (inside or
// outside MSG_PAINT) is what shows. Input on a canvas becomes queued
// messages; the Qt handlers run no program code except the synchronous
// notifications a window owes its procedure (size, move, focus, scroll).
//
// Window records are never reused: a destroyed window keeps its (emptied)
// record until the layer shuts down, so a stale handle tests as dead
// instead of pointing into freed memory.
//
// Index (each part begins at its banner below):
//   - Widgets
//   - Size and move notices
//   - Layer set-up, classes
//   - Creation and destruction
//   - Procedures
//   - Facts
//   - Showing and placing
//   - Enabling, focus, activation
//   - Painting state
//   - Scroll bars
//   - Menu bars
#include "platform/window_internal.h"

#include "platform/codec.h"
#include "platform/desktop_activate.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/system.h"
#include "platform/timer.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

static std::vector<class_rec *> classes;
static std::vector<win_rec *> live_windows;
static std::unordered_set<win_rec *> live_set;
static std::vector<win_rec *> graveyard;
static std::unordered_map<const QWidget *, win_rec *> widget_map;
static win_rec *focus_win;
static int own_focus_change; // set_focus is moving the Qt focus itself
static bool layer_ready;
static bool app_active;

static void tell_size(win_rec *w);
static void tell_move(win_rec *w);

// Makes the backing image the client area's size, keeping what it showed
// and marking the new area invalid. While a context paints into the image
// it keeps its size; the next look at the image makes it fit.
static void fit_backing(win_rec *w) {
    if (!w->client || w->kind != WIN_DRAWN || w->dead) return;
    QSize s = w->client->size();
    QSize want = s.expandedTo(QSize(1, 1));
    if (w->image.size() == want || w->image.paintingActive()) return;
    QImage img(want, QImage::Format_RGB32);
    img.fill(Qt::white);
    QSize had = w->image.isNull() ? QSize(0, 0) : w->image.size();
    if (!w->image.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, w->image);
    }
    QRegion fresh = QRegion(QRect(QPoint(0, 0), s)) - QRegion(QRect(QPoint(0, 0), had));
    w->image = img;
    w->invalid = (w->invalid + fresh) & QRect(QPoint(0, 0), s);
}

// ===========================================================================
// Widgets
// ===========================================================================

// The client area of a drawn window.
class plat_canvas : public QWidget {
  public:
    win_rec *w;
    explicit plat_canvas(win_rec *win, QWidget *parent) : QWidget(parent), w(win) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
    }

  protected:
    // Tab is a key like others, except in a dialog, where it moves between controls.
    bool focusNextPrevChild(bool next) override {
        return w && w->tab_focus ? QWidget::focusNextPrevChild(next) : false;
    }

    // Every key reaches the window as its own key message, before any Qt
    // shortcut (a menu bar's Alt+letter) could take it: the procedure and
    // the accelerator table decide, as the program's design has it.
    bool event(QEvent *e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }

    void paintEvent(QPaintEvent *e) override {
        QPainter p(this);
        if (!w || w->dead || w->image.isNull()) {
            p.fillRect(e->rect(), Qt::white);
            return;
        }
        for (const QRect &r : e->region()) p.drawImage(r.topLeft(), w->image, r);
        for (const QRect &r : e->region() - QRect(QPoint(0, 0), w->image.size())) p.fillRect(r, Qt::white);
        caret_paint(w, this, p);
    }

    void resizeEvent(QResizeEvent *) override {
        if (!w || w->dead) return;
        fit_backing(w);
        tell_size(w);
    }

    void moveEvent(QMoveEvent *) override {
        if (w && !w->dead && w->parent) tell_move(w);
    }

    unsigned mouse_flags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
        unsigned f = 0;
        if (b & Qt::LeftButton) f |= MKF_LBUTTON;
        if (b & Qt::RightButton) f |= MKF_RBUTTON;
        if (b & Qt::MiddleButton) f |= MKF_MBUTTON;
        if (m & Qt::ShiftModifier) f |= MKF_SHIFT;
        if (m & Qt::ControlModifier) f |= MKF_CONTROL;
        return f;
    }

    // The buttons pressed over another window that came here all the same:
    // the desktop hands every press to the window that holds the mouse
    // capture when the press is made, also when the capture goes before
    // the press is taken. Such a press and its release are queued marked,
    // and the queue sends them on where they were aimed when the capture
    // has gone by the time they are taken.
    Qt::MouseButtons pressed_elsewhere;

    bool mark_press(QMouseEvent *e) {
        // Only while the window holds the capture, or just lost it.
        bool lately = w->capture_lost_at && plat_tick_count() - w->capture_lost_at < 2000;
        w->capture_lost_at = 0;
        if (get_capture() != w && !lately) return false;
        if (QApplication::widgetAt(e->globalPosition().toPoint()) == this) return false;
        pressed_elsewhere |= e->button();
        return true;
    }
    bool mark_release(QMouseEvent *e) {
        if (!(pressed_elsewhere & e->button())) return false;
        pressed_elsewhere &= ~Qt::MouseButtons(e->button());
        return true;
    }

    void queue_mouse(unsigned msg, QMouseEvent *e, bool by_capture = false) {
        QPoint p = e->position().toPoint();
        queue_input(w, msg, mouse_flags(e->buttons(), e->modifiers()), make_lparam(p.x(), p.y()), 0,
                    mods_from_qt(e->modifiers()), by_capture);
    }

    static unsigned button_msg(Qt::MouseButton b, unsigned left, unsigned right, unsigned middle) {
        return b == Qt::LeftButton ? left : b == Qt::RightButton ? right : b == Qt::MiddleButton ? middle : 0;
    }

    void mousePressEvent(QMouseEvent *e) override {
        unsigned m = button_msg(e->button(), MSG_LBUTTONDOWN, MSG_RBUTTONDOWN, MSG_MBUTTONDOWN);
        if (m && w && !w->dead) queue_mouse(m, e, mark_press(e));
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override {
        if (!w || w->dead) return;
        bool dbl = w->cls && (w->cls->style & CLASS_DBLCLKS);
        unsigned m = dbl ? button_msg(e->button(), MSG_LBUTTONDBLCLK, MSG_RBUTTONDBLCLK, MSG_MBUTTONDBLCLK)
                         : button_msg(e->button(), MSG_LBUTTONDOWN, MSG_RBUTTONDOWN, MSG_MBUTTONDOWN);
        if (m) queue_mouse(m, e, mark_press(e));
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        unsigned m = button_msg(e->button(), MSG_LBUTTONUP, MSG_RBUTTONUP, MSG_MBUTTONUP);
        if (m && w && !w->dead) queue_mouse(m, e, mark_release(e));
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (w && !w->dead) queue_mouse(MSG_MOUSEMOVE, e);
    }
    void wheelEvent(QWheelEvent *e) override {
        if (!w || w->dead) return;
        int delta = e->angleDelta().y();
        if (!delta) return;
        QPoint g = e->globalPosition().toPoint();
        unsigned f = mouse_flags(e->buttons(), e->modifiers());
        queue_input(w, MSG_MOUSEWHEEL, make_wparam(f, (unsigned)(delta & 0xFFFF)), make_lparam(g.x(), g.y()),
                    0, mods_from_qt(e->modifiers()));
    }

    void key(QKeyEvent *e, bool down) {
        if (!w || w->dead) return;
        if (!down && e->isAutoRepeat()) return; // a held key repeats its press only
        int vk = vk_from_qt(e->key(), e->modifiers() & Qt::KeypadModifier);
        if (!vk) return;
        unsigned mods = mods_from_qt(e->modifiers());
        if (vk == VKEY_MENU) mods |= down ? MOD_ALT : 0;
        bool sys = (mods & MOD_ALT) || vk == VKEY_MENU || vk == VKEY_F1 + 9; // Alt, its combinations, F10
        unsigned msg = down ? (sys ? MSG_SYSKEYDOWN : MSG_KEYDOWN) : (sys ? MSG_SYSKEYUP : MSG_KEYUP);
        uint32_t lp = 1;
        if (mods & MOD_ALT) lp |= 1u << 29;
        if (!down || e->isAutoRepeat()) lp |= 1u << 30;
        if (!down) lp |= 1u << 31;
        unsigned ch = down ? char_from_key(vk, e->text(), mods) : 0;
        // Alt and a letter or digit is a menu's access key even where the
        // desktop gives such a key no text.
        if (!ch && down && (mods & MOD_ALT) && !(mods & MOD_CONTROL) &&
            ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
            ch = (unsigned)(vk >= 'A' && vk <= 'Z' ? vk + 32 : vk);
        queue_input(w, msg, (uintptr_t)vk, (intptr_t)lp, ch, mods);
    }
    void keyPressEvent(QKeyEvent *e) override { key(e, true); }
    void keyReleaseEvent(QKeyEvent *e) override { key(e, false); }
};

// The outer widget of a top-level window.
class plat_frame : public QWidget {
  public:
    win_rec *w;
    explicit plat_frame(win_rec *win) : QWidget(nullptr), w(win) {}

  protected:
    // Closing goes through the program: the close box asks MSG_CLOSE, and
    // the default procedure destroys the window.
    void closeEvent(QCloseEvent *e) override {
        e->ignore();
        if (w && !w->dead && !w->destroying) post_message(w, MSG_CLOSE, 0, 0);
    }
    void moveEvent(QMoveEvent *) override {
        if (w && !w->dead) tell_move(w);
    }
    // A double click on the caption, where the platform reports it.
    bool event(QEvent *e) override {
        if (e->type() == QEvent::NonClientAreaMouseButtonDblClick && w && !w->dead) {
            QPoint g = static_cast<QMouseEvent *>(e)->globalPosition().toPoint();
            post_message(w, MSG_NCLBUTTONDBLCLK, HIT_CAPTION, make_lparam(g.x(), g.y()));
            return true;
        }
        return QWidget::event(e);
    }
    void changeEvent(QEvent *e) override {
        if (e->type() == QEvent::WindowStateChange && w && !w->dead) tell_size(w);
        QWidget::changeEvent(e);
    }
};

// ===========================================================================
// The desktop's frame
// ===========================================================================

// The window manager frames a top-level window some time after it comes to
// the screen, and until then Qt knows no frame around it: a window placed
// by its outer corner meanwhile would be placed by its client's corner and
// stand a frame's width and a caption's height off (a box opened at its
// saved place would creep up by a caption at every opening), and its outer
// size would be told without the frame. The frame last seen around a framed
// window of the same kind (tool boxes, other windows) stands in for the one
// to come, so the window is put where it is asked to stand at once, with no
// late move.
static QMargins seen_frame[2];
static bool seen_frame_known[2];

static int frame_kind(const win_rec *w) {
    return (w->ex_style & XSTYLE_TOOLWINDOW) ? 1 : 0;
}

// A top-level window the desktop frames (not a tip or popup without a caption).
static bool desktop_frames(const win_rec *w) {
    return !w->parent && w->frame && !(w->frame->windowFlags() & Qt::FramelessWindowHint);
}

// The frame around the window: its own once the desktop has framed it (and
// noted for others of its kind), else the one last seen; false when none is known.
static bool frame_margins(win_rec *w, QMargins *m) {
    if (!desktop_frames(w)) return false;
    QRect g = w->frame->geometry(), fg = w->frame->frameGeometry();
    if (g != fg) {
        *m = QMargins(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(),
                      fg.bottom() - g.bottom());
        // (A frame coming in pieces may first be told without its caption or left edge.)
        if (w->frame->isVisible() && !w->frame->isMaximized() && (m->left() > 0 || m->top() > 0)) {
            seen_frame[frame_kind(w)] = *m;
            seen_frame_known[frame_kind(w)] = true;
        }
        return true;
    }
    int k = frame_kind(w);
    if (!seen_frame_known[k]) k = 1 - k; // the desktop frames both kinds alike where one is not seen yet
    if (!seen_frame_known[k]) return false;
    *m = seen_frame[k];
    return true;
}

// Puts a top-level window's outer corner at (x, y). Where the frame is
// known or foreseen the client is placed, inside it: Qt's own placing by
// the outer corner takes a frame not known yet as none.
static void place_outer_corner(win_rec *w, int x, int y) {
    QMargins m;
    if (frame_margins(w, &m))
        w->frame->setGeometry(QRect(QPoint(x + m.left(), y + m.top()), w->frame->size()));
    else
        w->frame->move(x, y);
}

// ===========================================================================
// Size and move notices
// ===========================================================================

static int size_state(win_rec *w) {
    if (w->parent || !w->frame) return SIZE_RESTORED;
    if (w->frame->isMinimized()) return SIZE_MINIMIZED;
    if (w->frame->isMaximized()) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

static QPoint client_origin(win_rec *w) {
    if (!w->client) return QPoint(0, 0);
    if (w->parent) return w->frame->pos();
    return w->client->mapToGlobal(QPoint(0, 0));
}

static void tell_size(win_rec *w) {
    if (!w->client || w->dead) return;
    int cw = w->client->width(), ch = w->client->height(), st = size_state(w);
    if (w->told_any && cw == w->told_w && ch == w->told_h && st == w->told_state) return;
    w->told_w = cw, w->told_h = ch, w->told_state = st;
    w->told_any = true;
    send_message(w, MSG_SIZE, (uintptr_t)st, make_lparam(cw, ch));
}

static void tell_move(win_rec *w) {
    if (!w->client || w->dead) return;
    QMargins seen;
    frame_margins(w, &seen); // a frame that came is noted for the windows to come
    QPoint p = client_origin(w);
    if (p == w->told_pos) return;
    w->told_pos = p;
    send_message(w, MSG_MOVE, 0, make_lparam(p.x(), p.y()));
}

// ===========================================================================
// Layer set-up, classes
// ===========================================================================

static intptr_t scrollbar_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    return default_window_proc(w, msg, wp, lp);
}

// An edit control tells its parent when it gains and loses the focus.
static intptr_t edit_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if ((msg == MSG_SETFOCUS || msg == MSG_KILLFOCUS) && w->parent)
        send_message(w->parent, MSG_COMMAND,
                     make_wparam((unsigned)w->id, msg == MSG_SETFOCUS ? EDIT_SETFOCUS : EDIT_KILLFOCUS),
                     (intptr_t)w);
    return default_window_proc(w, msg, wp, lp);
}

static class_rec *find_class(const char *name) {
    for (class_rec *c : classes)
        if (strcasecmp(c->name.c_str(), name) == 0) return c;
    return nullptr;
}

static win_rec *top_of(win_rec *w) {
    while (w && w->parent) w = w->parent;
    return w;
}

static void tell_focus(win_rec *old, win_rec *now) {
    if (old == now) return;
    focus_win = now;
    if (now && !now->dead) top_of(now)->last_focus = now;
    if (old && is_window(old)) send_message(old, MSG_KILLFOCUS, (uintptr_t)now, 0);
    if (now && is_window(now) && focus_win == now) send_message(now, MSG_SETFOCUS, (uintptr_t)old, 0);
}

void win_layer_init() {
    if (layer_ready || !QApplication::instance()) return;
    layer_ready = true;
    hooks_layer_init();
    class_rec *sb = new class_rec{"SCROLLBAR", scrollbar_proc, 0, "", WIN_SCROLLBAR, nullptr};
    class_rec *ed = new class_rec{"EDIT", edit_proc, 0, "", WIN_EDIT, nullptr};
    class_rec *cv = new class_rec{"#canvas", default_window_proc, 0, "", WIN_CANVAS, nullptr};
    classes.push_back(sb);
    classes.push_back(ed);
    classes.push_back(cv);
    // Focus moved by Qt (a click, a dialog closing): tell the procedures.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget *, QWidget *now) {
        if (own_focus_change) return;
        win_rec *n = now ? win_from_widget(now) : nullptr;
        tell_focus(focus_win, n);
    });
    app_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState st) {
        bool active = st == Qt::ApplicationActive;
        if (active == app_active) return;
        app_active = active;
        std::vector<win_rec *> tops;
        for (win_rec *w : live_windows)
            if (!w->parent && w->kind == WIN_DRAWN) tops.push_back(w);
        for (win_rec *w : tops)
            if (is_window(w)) send_message(w, MSG_ACTIVATEAPP, active ? 1 : 0, 0);
    });
}

int register_class(const char *name, win_proc proc, uint32_t class_style, const char *menu_name) {
    win_layer_init();
    if (!name || !*name || !proc || find_class(name)) return 0;
    classes.push_back(new class_rec{name, proc, class_style, menu_name ? menu_name : "", WIN_DRAWN, nullptr});
    return 1;
}

int register_native_class(const char *name, win_proc proc, native_factory make) {
    win_layer_init();
    if (!name || !*name || !proc || !make || find_class(name)) return 0;
    classes.push_back(new class_rec{name, proc, 0, "", WIN_NATIVE, make});
    return 1;
}

int unregister_class(const char *name) {
    for (size_t i = 0; i < classes.size(); i++)
        if (strcasecmp(classes[i]->name.c_str(), name) == 0 && classes[i]->kind == WIN_DRAWN) {
            for (win_rec *w : live_windows)
                if (w->cls == classes[i]) return 0; // still in use
            delete classes[i];
            classes.erase(classes.begin() + (long)i);
            return 1;
        }
    return 0;
}

// ===========================================================================
// Creation and destruction
// ===========================================================================

win_rec *win_from_widget(const QWidget *widget) {
    for (const QWidget *p = widget; p; p = p->parentWidget()) {
        auto it = widget_map.find(p);
        if (it != widget_map.end() && !it->second->dead) return it->second;
    }
    return nullptr;
}

static void map_widget(QWidget *wd, win_rec *w) {
    if (wd) widget_map[wd] = w;
}

// A scroll bar control whose range is empty is a spin button: the boxes
// read its line codes and move nothing. Qt drops presses on such a bar;
// here a press on its first half is a line up (left), on its second half
// a line down (right), as the arrows of the bar say.
class spin_press_filter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *o, QEvent *e) override {
        auto *sb = qobject_cast<QScrollBar *>(o);
        // A quick second click arrives as a double click: it steps too.
        bool press = e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick;
        if (!sb || !press || sb->minimum() != sb->maximum()) return false;
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton || !sb->isEnabled()) return false;
        QPoint at = me->position().toPoint();
        bool first = sb->orientation() == Qt::Vertical ? at.y() < sb->height() / 2 : at.x() < sb->width() / 2;
        sb->triggerAction(first ? QAbstractSlider::SliderSingleStepSub
                                : QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
};

// Builds the widgets of a new window.
static void make_widgets(win_rec *w, int x, int y, int width, int height) {
    QWidget *parent_widget = w->parent ? w->parent->client : nullptr;
    bool dflt_pos = x == WIN_DEFAULT || y == WIN_DEFAULT;
    bool dflt_size = width == WIN_DEFAULT || height == WIN_DEFAULT;
    if (dflt_size) width = 300, height = 200;
    if (dflt_pos) x = y = 0;
    if (width < 0) width = 0;
    if (height < 0) height = 0;

    if (w->kind == WIN_CANVAS) {
        w->image = QImage(QSize(width, height).expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        w->image.fill(Qt::white);
        return;
    }
    if (w->parent) {
        QWidget *wd;
        if (w->kind == WIN_SCROLLBAR) {
            QScrollBar *sb =
                new QScrollBar((w->style & SCROLLBAR_VERT) ? Qt::Vertical : Qt::Horizontal, parent_widget);
            sb->setRange(0, 0);
            sb->setFocusPolicy(Qt::NoFocus);
            sb->installEventFilter(new spin_press_filter(sb));
            // The bar tells its parent what the user asked for; the
            // program moves the thumb itself with set_scroll_pos.
            QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [w, sb](int action) {
                if (w->dead || !w->parent) return;
                int code = -1;
                switch (action) {
                case QAbstractSlider::SliderSingleStepAdd:
                    code = SCROLL_LINEDOWN;
                    break;
                case QAbstractSlider::SliderSingleStepSub:
                    code = SCROLL_LINEUP;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = SCROLL_PAGEDOWN;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = SCROLL_PAGEUP;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = SCROLL_TOP;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = SCROLL_BOTTOM;
                    break;
                case QAbstractSlider::SliderMove:
                    code = SCROLL_THUMBTRACK;
                    break;
                default:
                    break;
                }
                if (code < 0) return;
                int pos = sb->sliderPosition();
                if (code != SCROLL_THUMBTRACK) sb->setSliderPosition(sb->value());
                unsigned msg = (w->style & SCROLLBAR_VERT) ? MSG_VSCROLL : MSG_HSCROLL;
                send_message(w->parent, msg, make_wparam((unsigned)code, (unsigned)pos), (intptr_t)w);
                if (is_window(w) && is_window(w->parent) && code != SCROLL_THUMBTRACK)
                    send_message(w->parent, msg, make_wparam(SCROLL_ENDSCROLL, 0), (intptr_t)w);
            });
            QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [w, sb]() {
                if (w->dead || !w->parent) return;
                unsigned msg = (w->style & SCROLLBAR_VERT) ? MSG_VSCROLL : MSG_HSCROLL;
                send_message(w->parent, msg,
                             make_wparam(SCROLL_THUMBPOSITION, (unsigned)sb->sliderPosition()), (intptr_t)w);
                if (is_window(w) && is_window(w->parent))
                    send_message(w->parent, msg, make_wparam(SCROLL_ENDSCROLL, 0), (intptr_t)w);
            });
            wd = sb;
        } else if (w->kind == WIN_EDIT) {
            QLineEdit *ed = new QLineEdit(parent_widget);
            ed->setText(cp_to_qs(w->title.c_str()));
            QObject::connect(ed, &QLineEdit::textEdited, ed, [w](const QString &) {
                if (w->dead || !w->parent) return;
                send_message(w->parent, MSG_COMMAND, make_wparam((unsigned)w->id, EDIT_CHANGE), (intptr_t)w);
            });
            wd = ed;
        } else if (w->kind == WIN_NATIVE) {
            wd = w->cls->make(w, parent_widget);
        } else {
            wd = new plat_canvas(w, parent_widget);
        }
        w->frame = w->client = wd;
        wd->setGeometry(x, y, width, height);
    } else {
        plat_frame *fr = new plat_frame(w);
        QVBoxLayout *lay = new QVBoxLayout(fr);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
        plat_canvas *cv = new plat_canvas(w, fr);
        // The window itself takes the keyboard when it becomes active.
        cv->setFocusPolicy(Qt::StrongFocus);
        fr->setFocusProxy(cv);
        lay->addWidget(cv);
        w->frame = fr;
        w->client = cv;
        // An owned window is a dialog of its owner to the desktop, so that it
        // stays above the owner and goes with it; a tool window is a tool box.
        Qt::WindowFlags f = w->owner ? Qt::Dialog : Qt::Window;
        if (w->ex_style & XSTYLE_TOOLWINDOW) f = Qt::Tool;
        if ((w->style & STYLE_POPUP) && !(w->style & STYLE_CAPTION))
            f = Qt::ToolTip | Qt::FramelessWindowHint;
        if (w->ex_style & XSTYLE_TOPMOST) f |= Qt::WindowStaysOnTopHint;
        if (w->ex_style & XSTYLE_NOACTIVATE) fr->setAttribute(Qt::WA_ShowWithoutActivating);
        fr->setWindowFlags(f);
        fr->setWindowTitle(cp_to_qs(w->title.c_str()));
        fr->resize(width, height);
        if (!dflt_pos) place_outer_corner(w, x, y);
        lay->activate();
        if (w->owner) win_own_widget(fr, w->owner);
    }
    if (w->style & STYLE_DISABLED) w->frame->setEnabled(false);
    map_widget(w->frame, w);
    map_widget(w->client, w);
    if (w->client && w->kind == WIN_DRAWN) {
        QSize s = w->client->size().expandedTo(QSize(1, 1));
        w->image = QImage(s, QImage::Format_RGB32);
        w->image.fill(Qt::white);
        w->invalid = QRegion(QRect(QPoint(0, 0), w->client->size()));
        w->erase = 1;
    }
}

win_rec *create_window(uint32_t ex_style, const char *class_name, const char *title, uint32_t style, int x,
                       int y, int width, int height, win_rec *parent, int id, void *param) {
    win_layer_init();
    if (!class_name || !QApplication::instance()) return nullptr;
    class_rec *cls = find_class(class_name);
    if (!cls) return nullptr;
    if (parent && !is_window(parent)) return nullptr;
    bool child = (style & STYLE_CHILD) != 0;
    if (child && !parent) return nullptr;
    if (child && (!parent->client || parent->kind != WIN_DRAWN)) return nullptr;
    if (!child && cls->kind != WIN_DRAWN && cls->kind != WIN_CANVAS)
        return nullptr; // controls live in windows

    win_rec *w = new win_rec();
    w->cls = cls;
    w->proc = cls->proc;
    w->parent = child ? parent : nullptr;
    w->owner = child ? nullptr : parent;
    w->id = id;
    w->style = style;
    w->ex_style = ex_style;
    w->title = title ? title : "";
    w->kind = cls->kind;
    w->told_pos = QPoint(INT32_MIN, INT32_MIN);
    live_windows.push_back(w);
    live_set.insert(w);
    if (w->parent) w->parent->children.push_back(w);
    make_widgets(w, x, y, width, height);

    if (!child && w->kind == WIN_DRAWN && !cls->menu_name.empty()) {
        menu_rec *m = load_menu(cls->menu_name.c_str());
        if (m) set_menu(w, m);
    }

    create_rec cr{param, class_name, w->title.c_str(), style, ex_style, x, y, width, height, parent};
    if (send_message(w, MSG_CREATE, 0, (intptr_t)&cr) == -1) {
        destroy_window(w);
        return nullptr;
    }
    if (!is_window(w)) return nullptr;
    if (w->kind != WIN_CANVAS) {
        tell_size(w);
        tell_move(w);
    }
    if (style & STYLE_VISIBLE)
        show_window(w, (style & STYLE_MAXIMIZE)   ? SHOW_MAXIMIZED
                       : (style & STYLE_MINIMIZE) ? SHOW_MINIMIZED
                                                  : SHOW_SHOW);
    return is_window(w) ? w : nullptr;
}

// The desktop learns the owner of a top-level widget from its transient
// parent: without one, Qt names its own hidden window, and a click on the
// owner buries the box. The widget is not made a Qt child of the owner, as
// disabling the owner (a modal box) would then disable the owned box too.
void win_own_widget(QWidget *top, win_rec *owner) {
    if (!top || !is_window(owner) || !owner->frame) return;
    QWidget *otop = owner->frame->window();
    if (!otop || otop == top) return;
    otop->winId();
    top->winId();
    if (top->windowHandle() && otop->windowHandle())
        top->windowHandle()->setTransientParent(otop->windowHandle());
}

win_rec *win_create_canvas(int width, int height) {
    return create_window(0, "#canvas", "", 0, 0, 0, width, height, nullptr, 0, nullptr);
}

static void forget_widgets(win_rec *w) {
    for (auto it = widget_map.begin(); it != widget_map.end();)
        if (it->second == w)
            it = widget_map.erase(it);
        else
            ++it;
}

// Whether the keyboard is in a top-level window: its widget is the active
// window, or the focus lies in it.
static bool holds_keyboard(win_rec *w) {
    if (!w || w->parent || !w->frame) return false;
    if (w->frame->isActiveWindow()) return true;
    return focus_win && !focus_win->dead && top_of(focus_win) == w;
}

// Makes a shown top-level widget the active window: through the window
// manager where there is one, so that the request queues behind any
// activation the manager has still pending from a click (see
// desktop_activate.cpp), else through Qt.
static void activate_top(QWidget *top) {
    if (!desktop_activate(top)) top->activateWindow();
}

// An owned window that goes (destroyed or hidden) while it has the keyboard
// hands the keyboard and the mouse back to its owner, as the desktop does
// with owned windows: the owner comes to the front, active, with the focus
// where it was last. An owner that is disabled (a modal box is up over it)
// or hidden is left to the desktop.
static void give_back_to_owner(win_rec *owner) {
    win_rec *top = top_of(owner);
    if (!is_window(top) || !top->frame || !top->frame->isVisible() || !top->frame->isEnabled()) return;
    top->frame->raise();
    activate_top(top->frame);
    win_rec *to = top->last_focus;
    if (!is_window(to) || top_of(to) != top || !to->client || !to->client->isVisible() ||
        !to->client->isEnabled())
        to = top;
    if (focus_win != to)
        set_focus(to);
    else if (to->client)
        to->client->setFocus(Qt::ActiveWindowFocusReason);
}

int destroy_window(win_rec *w) {
    if (!is_window(w) || w->destroying) return 0;
    w->destroying = true;
    win_rec *hand_back = !w->parent && w->owner && holds_keyboard(w) ? w->owner : nullptr;
    // Owned windows go first, as they cannot outlive their owner.
    std::vector<win_rec *> owned;
    for (win_rec *o : live_windows)
        if (o->owner == w) owned.push_back(o);
    for (win_rec *o : owned) destroy_window(o);

    // A child window that goes with the keyboard in it hands the keyboard to
    // its parent, as the desktop does: keys go on reaching the window the user
    // works in (the main window, when a box in its toolbar goes after a menu
    // command), not the frame, which takes none.
    bool had_focus = focus_win && (focus_win == w || is_child_of(w, focus_win));
    win_rec *top = top_of(w);
    win_rec *heir =
        had_focus && w->parent && top->frame && top->frame->isActiveWindow() ? w->parent : nullptr;
    if (had_focus) focus_win = nullptr;
    if (get_capture() && (get_capture() == w || is_child_of(w, get_capture()))) release_capture();
    send_message(w, MSG_DESTROY, 0, 0);
    std::vector<win_rec *> kids = w->children;
    for (win_rec *c : kids) destroy_window(c);
    send_message(w, MSG_NCDESTROY, 0, 0);

    timer_forget_window(w);
    queue_forget_window(w);
    caret_forget_window(w);
    if (w->menu) {
        menu_rec *m = w->menu;
        menu_attach(w, nullptr);
        w->menu = nullptr;
        destroy_menu(m);
    }
    if (w->parent) {
        auto &sib = w->parent->children;
        for (size_t i = 0; i < sib.size(); i++)
            if (sib[i] == w) {
                sib.erase(sib.begin() + (long)i);
                break;
            }
    }
    forget_widgets(w);
    if (w->frame) {
        // A child's widget goes with its parent's; only the outermost window
        // being destroyed deletes its widget, later, as a Qt handler may
        // still be running on it.
        bool parent_going = w->parent && w->parent->destroying;
        if (!parent_going) {
            w->frame->hide();
            w->frame->deleteLater();
        }
        if (auto *cv = dynamic_cast<plat_canvas *>(w->client)) cv->w = nullptr;
        if (auto *fr = dynamic_cast<plat_frame *>(w->frame)) fr->w = nullptr;
    }
    w->frame = w->client = nullptr;
    w->image = QImage();
    w->invalid = QRegion();
    w->dead = true;
    live_set.erase(w);
    for (size_t i = 0; i < live_windows.size(); i++)
        if (live_windows[i] == w) {
            live_windows.erase(live_windows.begin() + (long)i);
            break;
        }
    graveyard.push_back(w);
    if (hand_back && !hand_back->destroying) give_back_to_owner(hand_back);
    if (heir && is_window(heir) && !heir->destroying && !focus_win && is_visible(heir)) set_focus(heir);
    return 1;
}

int is_window(win_rec *w) {
    return w && live_set.count(w) && !w->dead ? 1 : 0;
}

const std::vector<win_rec *> &win_all() {
    return live_windows;
}

void win_layer_shutdown() {
    stop_playback();
    hooks_layer_shutdown();
    while (!live_windows.empty()) {
        win_rec *w = live_windows.back();
        while (w->parent && is_window(w->parent)) w = w->parent;
        while (w->owner && is_window(w->owner)) w = w->owner;
        destroy_window(w);
    }
    menu_layer_shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (win_rec *w : graveyard) delete w;
    graveyard.clear();
    for (class_rec *c : classes) delete c;
    classes.clear();
    widget_map.clear();
    focus_win = nullptr;
    layer_ready = false;
}

// ===========================================================================
// Procedures
// ===========================================================================

intptr_t default_window_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
    case MSG_CLOSE:
        destroy_window(w);
        return 0;
    case MSG_PAINT:
        win_validate(w, win_invalid_region(w));
        return 0;
    case MSG_SETTEXT: {
        const char *t = (const char *)lp;
        w->title = t ? t : "";
        if (w->kind == WIN_EDIT) {
            if (auto *ed = qobject_cast<QLineEdit *>(w->client)) ed->setText(cp_to_qs(w->title.c_str()));
        } else if (w->frame && !w->parent) {
            w->frame->setWindowTitle(cp_to_qs(w->title.c_str()));
        }
        return 1;
    }
    case MSG_GETTEXT: {
        if (w->kind == WIN_EDIT)
            if (auto *ed = qobject_cast<QLineEdit *>(w->client)) w->title = qs_to_cp(ed->text());
        char *buf = (char *)lp;
        int size = (int)wp;
        if (!buf || size <= 0) return 0;
        int n = (int)w->title.size();
        if (n > size - 1) n = size - 1;
        memcpy(buf, w->title.data(), (size_t)n);
        buf[n] = 0;
        return n;
    }
    case MSG_GETTEXTLENGTH:
        if (w->kind == WIN_EDIT)
            if (auto *ed = qobject_cast<QLineEdit *>(w->client)) w->title = qs_to_cp(ed->text());
        return (intptr_t)w->title.size();
    case MSG_SETCURSOR:
        if (w->cursor_shape == 0 && w->client && w->kind == WIN_DRAWN) w->client->setCursor(Qt::ArrowCursor);
        return 0;
    // The keyboard's roads to the menu bar of a top-level window: Alt and
    // a title's access letter opens that menu; F10 or a lone Alt lights
    // the bar.
    case MSG_SYSCHAR:
        if (!w->parent && w->menu && wp > ' ') menu_bar_open_letter(w, (unsigned)wp);
        return 0;
    case MSG_SYSKEYUP:
        if (!w->parent && w->menu && (wp == VKEY_MENU || wp == VKEY_F1 + 9) &&
            queue_last_key_down() == (int)wp)
            menu_bar_enter(w);
        return 0;
    default:
        return 0;
    }
}

intptr_t call_window_proc(win_proc proc, win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (!proc || !is_window(w)) return 0;
    return proc(w, msg, wp, lp);
}

// ===========================================================================
// Facts
// ===========================================================================

win_rec *get_parent(win_rec *w) {
    if (!is_window(w)) return nullptr;
    return w->parent ? w->parent : w->owner;
}
win_rec *get_owner(win_rec *w) {
    return is_window(w) ? w->owner : nullptr;
}
int get_control_id(win_rec *w) {
    return is_window(w) ? w->id : 0;
}
win_rec *get_item(win_rec *parent, int id) {
    if (!is_window(parent)) return nullptr;
    for (win_rec *c : parent->children)
        if (c->id == id && !c->dead) return c;
    return nullptr;
}
const char *get_class_name(win_rec *w) {
    return is_window(w) ? w->cls->name.c_str() : "";
}
uint32_t get_style(win_rec *w) {
    if (!is_window(w)) return 0;
    uint32_t s = w->style & ~(STYLE_VISIBLE | STYLE_DISABLED | STYLE_MAXIMIZE | STYLE_MINIMIZE);
    if (is_visible(w)) s |= STYLE_VISIBLE;
    if (!is_enabled(w)) s |= STYLE_DISABLED;
    if (is_maximized(w)) s |= STYLE_MAXIMIZE;
    if (is_minimized(w)) s |= STYLE_MINIMIZE;
    return s;
}
uint32_t get_ex_style(win_rec *w) {
    return is_window(w) ? w->ex_style : 0;
}
intptr_t get_user_data(win_rec *w) {
    return is_window(w) ? w->user_data : 0;
}
intptr_t set_user_data(win_rec *w, intptr_t v) {
    if (!is_window(w)) return 0;
    intptr_t old = w->user_data;
    w->user_data = v;
    return old;
}
win_proc get_window_proc(win_rec *w) {
    return is_window(w) ? w->proc : nullptr;
}
win_proc set_window_proc(win_rec *w, win_proc proc) {
    if (!is_window(w) || !proc) return nullptr;
    win_proc old = w->proc;
    w->proc = proc;
    return old;
}
int is_child_of(win_rec *parent, win_rec *w) {
    for (win_rec *p = w; p; p = p->parent)
        if (p == parent) return 1;
    return 0;
}

static int enum_children(win_rec *p, int (*fn)(win_rec *, void *), void *arg) {
    std::vector<win_rec *> kids = p->children;
    for (win_rec *c : kids) {
        if (!is_window(c)) continue;
        if (!fn(c, arg)) return 0;
        if (is_window(c) && !enum_children(c, fn, arg)) return 0;
    }
    return 1;
}
void enum_child_windows(win_rec *parent, int (*fn)(win_rec *, void *), void *arg) {
    if (is_window(parent) && fn) enum_children(parent, fn, arg);
}

win_rec *top_level_window(int index) {
    int i = 0;
    for (win_rec *w : live_windows)
        if (!w->parent && w->kind == WIN_DRAWN && i++ == index) return w;
    return nullptr;
}

// ===========================================================================
// Showing and placing
// ===========================================================================

static int invalidate_child(win_rec *c, void *) {
    invalidate_rect(c, nullptr, 1);
    return 1;
}

int show_window(win_rec *w, int cmd) {
    if (!is_window(w) || !w->frame) return 0;
    int was = is_visible(w);
    QWidget *f = w->frame;
    bool top = !w->parent;
    switch (cmd) {
    case SHOW_HIDE: {
        win_rec *hand_back = top && w->owner && was && holds_keyboard(w) ? w->owner : nullptr;
        if (hand_back && focus_win && top_of(focus_win) == w) tell_focus(focus_win, nullptr);
        f->hide();
        if (hand_back) give_back_to_owner(hand_back);
        break;
    }
    case SHOW_MAXIMIZED:
        if (top)
            f->showMaximized();
        else
            f->show();
        break;
    case SHOW_MINIMIZED:
    case SHOW_MINNOACTIVE:
        if (top) {
            if (cmd == SHOW_MINNOACTIVE) f->setAttribute(Qt::WA_ShowWithoutActivating);
            f->showMinimized();
        } else
            f->show();
        break;
    case SHOW_NOACTIVATE:
    case SHOW_NA:
        f->setAttribute(Qt::WA_ShowWithoutActivating);
        if (top && cmd == SHOW_NOACTIVATE)
            f->showNormal();
        else
            f->show();
        break;
    case SHOW_NORMAL:
    case SHOW_RESTORE:
        if (top)
            f->showNormal();
        else
            f->show();
        break;
    default:
        f->show();
        break;
    }
    // A window that comes to the screen is painted whole, its drawn children too.
    if (!was && cmd != SHOW_HIDE) {
        invalidate_rect(w, nullptr, 1);
        enum_child_windows(w, invalidate_child, nullptr);
    }
    if (cmd != SHOW_HIDE && top && !(w->ex_style & XSTYLE_NOACTIVATE) && cmd != SHOW_NA &&
        cmd != SHOW_NOACTIVATE && cmd != SHOW_MINNOACTIVE)
        f->activateWindow();
    if (is_window(w)) tell_size(w);
    if (is_window(w)) tell_move(w);
    return was;
}

int is_visible(win_rec *w) {
    return is_window(w) && w->frame && w->frame->isVisible() ? 1 : 0;
}
int is_maximized(win_rec *w) {
    return is_window(w) && !w->parent && w->frame && w->frame->isMaximized() ? 1 : 0;
}
int is_minimized(win_rec *w) {
    return is_window(w) && !w->parent && w->frame && w->frame->isMinimized() ? 1 : 0;
}

int move_window(win_rec *w, int x, int y, int width, int height, int repaint) {
    if (!is_window(w)) return 0;
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (w->kind == WIN_CANVAS) return 0;
    if (w->parent) {
        w->frame->setGeometry(x, y, width, height);
    } else {
        place_outer_corner(w, x, y);
        w->frame->resize(width, height);
        if (w->frame->layout()) w->frame->layout()->activate();
    }
    if (!repaint && w->kind == WIN_DRAWN) w->invalid = QRegion();
    if (is_window(w)) tell_size(w);
    if (is_window(w)) tell_move(w);
    return 1;
}

int move_window_to(win_rec *w, int x, int y, int repaint) {
    if (!is_window(w) || !w->frame) return 0;
    // The size move_window sets: a top-level window's menu bar is inside it.
    return move_window(w, x, y, w->frame->width(), w->frame->height(), repaint);
}

static rect_rec to_rect(const QRect &r) {
    return rect_rec{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int get_window_rect(win_rec *w, rect_rec *r) {
    if (!is_window(w) || !r) return 0;
    if (!w->frame) {
        *r = rect_rec{0, 0, w->image.width(), w->image.height()};
        return 1;
    }
    if (w->parent) {
        QPoint g = w->frame->mapToGlobal(QPoint(0, 0));
        *r = to_rect(QRect(g, w->frame->size()));
    } else {
        QMargins m;
        *r = to_rect(frame_margins(w, &m) ? w->frame->geometry().marginsAdded(m) : w->frame->frameGeometry());
    }
    return 1;
}

int get_client_rect(win_rec *w, rect_rec *r) {
    if (!is_window(w) || !r) return 0;
    if (!w->client)
        *r = rect_rec{0, 0, w->image.width(), w->image.height()};
    else
        *r = rect_rec{0, 0, w->client->width(), w->client->height()};
    return 1;
}

int client_to_screen(win_rec *w, point_rec *p) {
    if (!is_window(w) || !p || !w->client) return 0;
    QPoint g = w->client->mapToGlobal(QPoint(p->x, p->y));
    *p = point_rec{g.x(), g.y()};
    return 1;
}

int screen_to_client(win_rec *w, point_rec *p) {
    if (!is_window(w) || !p || !w->client) return 0;
    QPoint c = w->client->mapFromGlobal(QPoint(p->x, p->y));
    *p = point_rec{c.x(), c.y()};
    return 1;
}

int get_normal_rect(win_rec *w, rect_rec *r) {
    if (!is_window(w) || !r || !w->frame) return 0;
    if (w->parent) return get_window_rect(w, r);
    *r = to_rect(w->frame->normalGeometry().isValid() ? w->frame->normalGeometry() : w->frame->geometry());
    return 1;
}

int set_window_text(win_rec *w, const char *text) {
    if (!is_window(w)) return 0;
    return (int)send_message(w, MSG_SETTEXT, 0, (intptr_t)(text ? text : ""));
}

int get_window_text(win_rec *w, char *buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    if (!is_window(w)) return 0;
    return (int)send_message(w, MSG_GETTEXT, (uintptr_t)size, (intptr_t)buf);
}

int get_window_text_length(win_rec *w) {
    return is_window(w) ? (int)send_message(w, MSG_GETTEXTLENGTH, 0, 0) : 0;
}

// ===========================================================================
// Enabling, focus, activation
// ===========================================================================

int enable_window(win_rec *w, int enable) {
    if (!is_window(w) || !w->frame) return 0;
    int was_disabled = !w->frame->isEnabled();
    if ((bool)enable == !was_disabled) return was_disabled;
    w->frame->setEnabled(enable != 0);
    if (!enable && focus_win && is_child_of(w, focus_win)) set_focus(nullptr);
    send_message(w, MSG_ENABLE, enable ? 1 : 0, 0);
    return was_disabled;
}

int is_enabled(win_rec *w) {
    return is_window(w) && w->frame && w->frame->isEnabled() ? 1 : 0;
}

win_rec *set_focus(win_rec *w) {
    win_rec *old = focus_win;
    if (w && !is_window(w)) return old;
    if (w == old) return old;
    tell_focus(old, w);
    own_focus_change++;
    if (w && focus_win == w && w->client) {
        QWidget *top = w->client->window();
        if (top && top->isVisible() && !top->isActiveWindow() && !(w->ex_style & XSTYLE_NOACTIVATE))
            activate_top(top);
        w->client->setFocus(Qt::OtherFocusReason);
    } else if (!w && QApplication::focusWidget()) {
        QApplication::focusWidget()->clearFocus();
    }
    own_focus_change--;
    return old;
}

win_rec *get_focus() {
    return is_window(focus_win) ? focus_win : nullptr;
}

win_rec *get_active_window() {
    QWidget *a = QApplication::activeWindow();
    win_rec *w = a ? win_from_widget(a) : nullptr;
    while (w && w->parent) w = w->parent;
    return w;
}

win_rec *set_active_window(win_rec *w) {
    win_rec *old = get_active_window();
    if (is_window(w) && w->frame) {
        w->frame->window()->raise();
        activate_top(w->frame->window());
    }
    return old;
}

win_rec *window_from_point(point_rec p) {
    QWidget *wd = QApplication::widgetAt(QPoint(p.x, p.y));
    return wd ? win_from_widget(wd) : nullptr;
}

// ===========================================================================
// Painting state
// ===========================================================================

QImage *win_backing(win_rec *w) {
    if (!is_window(w) || (w->kind != WIN_DRAWN && w->kind != WIN_CANVAS)) return nullptr;
    fit_backing(w);
    if (w->image.isNull()) return nullptr;
    return &w->image;
}

void win_flush(win_rec *w, const QRect &r) {
    if (!is_window(w) || !w->client || w->kind != WIN_DRAWN) return;
    if (!w->client->isVisible()) return;
    w->client->repaint(r.intersected(w->client->rect()));
}

QRegion win_invalid_region(win_rec *w) {
    return is_window(w) ? w->invalid : QRegion();
}

void win_validate(win_rec *w, const QRegion &r) {
    if (!is_window(w)) return;
    w->invalid -= r;
    if (w->invalid.isEmpty()) w->erase = 0;
}

QWidget *win_client_widget(win_rec *w) {
    return is_window(w) ? w->client : nullptr;
}

static QRect to_qrect(const rect_rec &r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

int invalidate_rect(win_rec *w, const rect_rec *r, int erase) {
    // A native control paints itself: it is asked to, as the desktop's
    // controls repaint when their area is invalidated (an owner-drawn
    // button shows what its parent now draws).
    if (is_window(w) && w->kind == WIN_NATIVE && w->client) {
        // A list or other scrolled control draws its items on its viewport:
        // that is the face to draw again.
        QWidget *face = w->client;
        QPoint from(0, 0);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w->client)) {
            face = area->viewport();
            from = face->pos();
        }
        if (r)
            face->update(to_qrect(*r).translated(-from));
        else
            face->update();
        return 1;
    }
    if (!is_window(w) || w->kind != WIN_DRAWN || !w->client) return 0;
    QRect all(QPoint(0, 0), w->client->size());
    QRect add = r ? to_qrect(*r).intersected(all) : all;
    if (add.isEmpty()) return 1;
    w->invalid += add;
    if (erase) w->erase = 1;
    return 1;
}

int validate_rect(win_rec *w, const rect_rec *r) {
    if (!is_window(w)) return 0;
    if (r)
        win_validate(w, QRegion(to_qrect(*r)));
    else
        win_validate(w, w->invalid);
    return 1;
}

int get_update_rect(win_rec *w, rect_rec *r) {
    if (!is_window(w) || w->invalid.isEmpty()) {
        if (r) *r = rect_rec{0, 0, 0, 0};
        return 0;
    }
    if (r) *r = to_rect(w->invalid.boundingRect());
    return 1;
}

int update_window(win_rec *w) {
    if (!is_window(w) || w->invalid.isEmpty()) return is_window(w);
    send_message(w, MSG_PAINT, 0, 0);
    return 1;
}

// ===========================================================================
// Scroll bars
// ===========================================================================

static QScrollBar *bar_of(win_rec *w, int bar) {
    if (!is_window(w)) return nullptr;
    if (bar == BAR_CTL) return qobject_cast<QScrollBar *>(w->client);
    return nullptr; // drawn windows have no built-in bars: the program makes bar children
}

int set_scroll_range(win_rec *w, int bar, int min, int max, int redraw) {
    QScrollBar *sb = bar_of(w, bar);
    if (!sb) return 0;
    if (max < min) max = min;
    QSignalBlocker block(sb);
    sb->setUpdatesEnabled(redraw != 0);
    sb->setRange(min, max);
    sb->setPageStep(std::max(1, (max - min) / 8));
    sb->setUpdatesEnabled(true);
    if (redraw) sb->update();
    return 1;
}

int get_scroll_range(win_rec *w, int bar, int *min, int *max) {
    QScrollBar *sb = bar_of(w, bar);
    if (!sb) return 0;
    if (min) *min = sb->minimum();
    if (max) *max = sb->maximum();
    return 1;
}

int set_scroll_pos(win_rec *w, int bar, int pos, int redraw) {
    QScrollBar *sb = bar_of(w, bar);
    if (!sb) return 0;
    int old = sb->value();
    QSignalBlocker block(sb);
    sb->setValue(pos);
    sb->setSliderPosition(sb->value());
    if (redraw) sb->repaint();
    return old;
}

int get_scroll_pos(win_rec *w, int bar) {
    QScrollBar *sb = bar_of(w, bar);
    return sb ? sb->value() : 0;
}

// ===========================================================================
// Menu bars
// ===========================================================================

int set_menu(win_rec *w, menu_rec *m) {
    if (!is_window(w) || w->parent || w->kind != WIN_DRAWN) return 0;
    if (w->menu == m) return 1;
    if (w->menu) menu_attach(w, nullptr);
    w->menu = m;
    if (m) menu_attach(w, m);
    if (w->frame && w->frame->layout()) w->frame->layout()->activate();
    tell_size(w);
    return 1;
}

menu_rec *get_menu(win_rec *w) {
    return is_window(w) ? w->menu : nullptr;
}
