// Dialogs: templates read from the resources, the dialog window class, the
// modal loop and the item shortcuts.
//
// A dialog's controls are laid out once, when it is made: a QGridLayout
// sizes the template's grid from what each control needs, then is taken
// away, so that the controls stay where it put them and the program (the
// resizable boxes' anchoring) moves them itself afterwards.
//
// Index (each part begins at its banner below):
//   - Templates
//   - The dialog class
//   - Making a dialog
//   - Items by id
#include "platform/dialog.h"

#include "platform/codec.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/resource.h"
#include "platform/window_internal.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QLineEdit>
#include <QEvent>
#include <QFontMetricsF>
#include <QAbstractButton>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// ===========================================================================
// Templates
// ===========================================================================

struct ctl_tmpl {
    int kind;
    int id;
    std::string text;
    int row, col, rows, cols;
    uint32_t style;
    int width, height, limit;
};

struct dlg_tmpl {
    std::string caption;
    std::string font;
    int font_size;
    int min_w, min_h;
    bool resizable;
    std::vector<std::pair<int, int>> col_stretch, row_stretch;
    std::vector<ctl_tmpl> ctls;
};

static const struct {
    const char *word;
    int kind;
} kind_words[] = {
    {"static", CTL_STATIC},     {"button", CTL_BUTTON},       {"check", CTL_CHECK}, {"radio", CTL_RADIO},
    {"group", CTL_GROUP},       {"edit", CTL_EDIT},           {"list", CTL_LIST},   {"combo", CTL_COMBO},
    {"trackbar", CTL_TRACKBAR}, {"scrollbar", CTL_SCROLLBAR}, {"tab", CTL_TAB},
};

static const struct {
    const char *word;
    uint32_t style;
} flag_words[] = {
    {"default", CS_DEFAULT},   {"ownerdraw", CS_OWNERDRAW},  {"multiline", CS_MULTILINE},
    {"password", CS_PASSWORD}, {"readonly", CS_READONLY},    {"number", CS_NUMBER},
    {"sorted", CS_SORTED},     {"droplist", CS_DROPLIST},    {"newgroup", CS_GROUPSTART},
    {"wrap", CS_WRAP},         {"center", CS_CENTER},        {"multisel", CS_MULTISEL},
    {"vert", CS_VERT},         {"disabled", STYLE_DISABLED}, {"hidden", 0x80000000u},
};
static const uint32_t CS_HIDDEN = 0x80000000u; // template only: made invisible

// Splits a line into words; a quoted text is one word (kept with a leading
// '"' so that an empty text still counts). Returns 0 for an unended quote.
static int split_words(const std::string &line, std::vector<std::string> &out) {
    out.clear();
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            std::string t = "\"";
            i++;
            bool closed = false;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        t += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    i++;
                    break;
                }
                if (line[i] == '\\' && i + 1 < n && line[i + 1] == 'r') {
                    t += '\r';
                    i += 2;
                    continue;
                }
                t += line[i++];
            }
            if (!closed) return 0;
            out.push_back(t);
            continue;
        }
        size_t j = i;
        while (j < n && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return 1;
}

static bool is_number(const std::string &s) {
    if (s.empty()) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (; i < s.size(); i++)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Reads a template's text. Returns 1, or 0 with the wrong line's number.
static int parse_template(const char *text, dlg_tmpl &t, int *bad_line) {
    t = dlg_tmpl{};
    t.font_size = 0;
    std::vector<std::string> w;
    int line_no = 0;
    const char *p = text;
    while (*p) {
        const char *e = strchr(p, '\n');
        std::string line = e ? std::string(p, (size_t)(e - p)) : std::string(p);
        p = e ? e + 1 : p + strlen(p);
        line_no++;
        bool ok = split_words(line, w) != 0;
        if (ok && w.empty()) continue;
        const std::string &k = ok ? w[0] : line;
        if (!ok) {
        } else if (k == "caption" && w.size() == 2 && w[1][0] == '"') {
            t.caption = w[1].substr(1);
            continue;
        } else if (k == "font" && w.size() == 3 && w[1][0] == '"' && is_number(w[2])) {
            t.font = w[1].substr(1);
            t.font_size = atoi(w[2].c_str());
            continue;
        } else if (k == "size" && w.size() == 3 && is_number(w[1]) && is_number(w[2])) {
            t.min_w = atoi(w[1].c_str());
            t.min_h = atoi(w[2].c_str());
            continue;
        } else if (k == "resizable" && w.size() == 1) {
            t.resizable = true;
            continue;
        } else if ((k == "colstretch" || k == "rowstretch") && w.size() == 3 && is_number(w[1]) &&
                   is_number(w[2])) {
            (k == "colstretch" ? t.col_stretch : t.row_stretch)
                .push_back({atoi(w[1].c_str()), atoi(w[2].c_str())});
            continue;
        } else {
            int kind = 0;
            for (const auto &kw : kind_words)
                if (k == kw.word) kind = kw.kind;
            if (kind && w.size() >= 5 && is_number(w[1]) && w[2][0] == '"' && is_number(w[3]) &&
                is_number(w[4])) {
                ctl_tmpl c{kind,
                           atoi(w[1].c_str()),
                           w[2].substr(1),
                           atoi(w[3].c_str()),
                           atoi(w[4].c_str()),
                           1,
                           1,
                           0,
                           0,
                           0,
                           0};
                size_t i = 5;
                if (i + 1 < w.size() && is_number(w[i]) && is_number(w[i + 1])) {
                    c.rows = atoi(w[i].c_str());
                    c.cols = atoi(w[i + 1].c_str());
                    i += 2;
                }
                bool good = c.row >= 0 && c.col >= 0 && c.rows > 0 && c.cols > 0;
                for (; good && i < w.size(); i++) {
                    bool known = false;
                    for (const auto &fw : flag_words)
                        if (w[i] == fw.word) c.style |= fw.style, known = true;
                    if (!known && (w[i] == "width" || w[i] == "height" || w[i] == "limit") &&
                        i + 1 < w.size() && is_number(w[i + 1])) {
                        int v = atoi(w[i + 1].c_str());
                        (w[i] == "width" ? c.width : w[i] == "height" ? c.height : c.limit) = v;
                        known = true;
                        i++;
                    }
                    good = known;
                }
                if (good) {
                    t.ctls.push_back(c);
                    continue;
                }
            }
        }
        if (bad_line) *bad_line = line_no;
        return 0;
    }
    return 1;
}

static int load_template(const char *name, dlg_tmpl &t, int *bad_line) {
    if (bad_line) *bad_line = 0;
    const char *text = name ? find_resource("dialog", name, nullptr) : nullptr;
    if (!text) return 0;
    return parse_template(text, t, bad_line);
}

int dialog_template_check(const char *name, int *bad_line) {
    dlg_tmpl t;
    if (!load_template(name, t, bad_line)) return -1;
    return (int)t.ctls.size();
}

// ===========================================================================
// The dialog class
// ===========================================================================

struct dialog_rec {
    dlg_proc proc;
    intptr_t param;
    int modal;
    int ended;
    intptr_t result;
    int default_id;
    int started; // MSG_INITDIALOG went out: the procedure hears the rest from now on
    QObject *keys = nullptr; // the filter that gives the box its controls' keys and pointer moves
};

static std::unordered_map<win_rec *, dialog_rec *> dialogs;
static std::vector<win_rec *> modal_stack;
static dialog_rec *creating; // the dialog whose window is being made

static dialog_rec *dialog_of(win_rec *w) {
    if (!is_window(w)) return nullptr;
    auto it = dialogs.find(w);
    return it == dialogs.end() ? nullptr : it->second;
}

int is_dialog(win_rec *w) {
    return dialog_of(w) ? 1 : 0;
}

win_rec *active_modal_dialog() {
    for (size_t i = modal_stack.size(); i-- > 0;)
        if (is_window(modal_stack[i])) return modal_stack[i];
    return nullptr;
}

intptr_t send_dlg_command(win_rec *dlg, int id, unsigned code) {
    if (!is_window(dlg)) return 0;
    return send_message(dlg, MSG_COMMAND, make_wparam((unsigned)id, code), (intptr_t)get_item(dlg, id));
}

// Enter presses the default button, Esc presses Cancel. A modeless box
// without a Cancel button is closed by Esc the way its close control
// closes it (MSG_CLOSE, which the box answers with its own close).
static void press_key(win_rec *dlg, int vk) {
    dialog_rec *d = dialog_of(dlg);
    if (!d) return;
    if (vk == VKEY_RETURN) {
        int id = d->default_id ? d->default_id : ID_OK;
        win_rec *b = get_item(dlg, id);
        if (b && !is_enabled(b)) return;
        send_dlg_command(dlg, id, BUTTON_CLICKED);
    } else if (vk == VKEY_ESCAPE) {
        win_rec *b = get_item(dlg, ID_CANCEL);
        if (b && !is_enabled(b)) return;
        if (!b && !d->modal && !(dlg->style & STYLE_CHILD)) {
            send_message(dlg, MSG_CLOSE, 0, 0);
            return;
        }
        send_dlg_command(dlg, ID_CANCEL, BUTTON_CLICKED);
    }
}

// The push button (not a check box or radio button) that a key went to,
// or null: Enter on it presses it, as Space does.
static QPushButton *focused_push_button(QObject *o) {
    auto *pb = qobject_cast<QPushButton *>(o);
    return pb && pb->hasFocus() && pb->isEnabled() && pb->isVisible() ? pb : nullptr;
}

// The window of a widget, or of the nearest widget above it that has one.
static win_rec *window_of(QObject *o) {
    win_rec *w = nullptr;
    for (QObject *p = o; p && !w; p = p->parent())
        if (p->isWidgetType()) w = win_from_widget(static_cast<QWidget *>(p));
    return w;
}

// Watches the keys of a dialog's controls for Enter and Esc, and the
// pointer over them and over the box's face.
class dialog_keys : public QObject {
  public:
    win_rec *dlg;
    dialog_keys(win_rec *d, QObject *parent) : QObject(parent), dlg(d) {}
    bool eventFilter(QObject *o, QEvent *e) override {
        auto *widget = qobject_cast<QWidget *>(o);
        if (widget && widget->window()->windowType() == Qt::Popup) {
            // A combo's dropped-down list held the pointer while it was
            // open; once it closes, the pointer may rest elsewhere in the
            // box without moving. The box is asked for the cursor then, as
            // the desktop's mouse move after a popup asks it, so that a tip
            // shown meanwhile goes.
            win_rec *ctl = e->type() == QEvent::Hide && is_window(dlg) ? window_of(o) : nullptr;
            if (ctl) send_message(dlg, MSG_SETCURSOR, (uintptr_t)ctl, make_lparam(HIT_CLIENT, MSG_MOUSEMOVE));
            return false;
        }
        if ((e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) && is_window(dlg)) {
            // The pointer over a control asks the dialog first, as the
            // desktop does: the box's hover tips lie over its controls.
            // Coming onto a control or the face counts too (a box or menu
            // that was over them went away); the face's moves come as its
            // own mouse messages.
            win_rec *ctl = window_of(o);
            if (ctl && (ctl != dlg || e->type() == QEvent::Enter))
                send_message(dlg, MSG_SETCURSOR, (uintptr_t)ctl, make_lparam(HIT_CLIENT, MSG_MOUSEMOVE));
            return false;
        }
        // The face's keys are its own messages.
        if (o == win_client_widget(dlg)) return false;
        if (e->type() != QEvent::KeyPress || !is_window(dlg)) return false;
        auto *k = static_cast<QKeyEvent *>(e);
        int key = k->key();
        bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Escape) return false;
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        // Enter makes a new line in a multi-line field and chooses in an open list.
        if (enter && qobject_cast<QPlainTextEdit *>(o)) return false;
        if (auto *c = qobject_cast<QComboBox *>(o))
            if (c->view() && c->view()->isVisible()) return false;
        if (enter) {
            if (QPushButton *pb = focused_push_button(o)) {
                pb->click();
                return true;
            }
        } else if (dlg->style & STYLE_CHILD) {
            // A part of another dialog (the file dialog's added part): Esc
            // ends the dialog it is part of, as it would from any other field.
            QWidget *top = win_client_widget(dlg) ? win_client_widget(dlg)->window() : nullptr;
            if (auto *host = qobject_cast<QDialog *>(top)) {
                host->reject();
                return true;
            }
        }
        press_key(dlg, enter ? VKEY_RETURN : VKEY_ESCAPE);
        return true;
    }
};

// Paints the dialog's face in the system's window colour (the palette of
// its client area, so that a box's own palette is honoured).
static void paint_face(win_rec *w) {
    QImage *img = win_backing(w);
    if (img) {
        QPainter p(img);
        QWidget *c = win_client_widget(w);
        p.fillRect(img->rect(), (c ? c->palette() : QApplication::palette()).color(QPalette::Window));
        p.end();
        win_flush(w, img->rect());
    }
    win_validate(w, win_invalid_region(w));
}

static intptr_t dialog_wnd_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (msg == MSG_CREATE && creating) {
        dialogs[w] = creating;
        creating = nullptr;
    }
    dialog_rec *d = dialog_of(w);
    if (d && d->proc && d->started && msg != MSG_NCDESTROY) {
        intptr_t r = d->proc(w, msg, wp, lp);
        if (r && msg != MSG_PAINT) return r;
        if (r && msg == MSG_PAINT) return 0;
    }
    switch (msg) {
    case MSG_PAINT:
    case MSG_ERASEBKGND:
        paint_face(w);
        return 0;
    case MSG_SIZE:
        // The face is painted at once, as the desktop erases a dialog's
        // background when it is sized: what grew shows the face colour
        // even while the program's loop is busy and makes no paint message.
        if (d) paint_face(w);
        break;
    case MSG_CLOSE:
        if (d) {
            win_rec *b = get_item(w, ID_CANCEL);
            if (!b || is_enabled(b)) send_dlg_command(w, ID_CANCEL, BUTTON_CLICKED);
        }
        return 0;
    case MSG_KEYDOWN:
        if (wp == VKEY_RETURN || wp == VKEY_ESCAPE) {
            press_key(w, (int)wp);
            return 0;
        }
        break;
    case MSG_NCDESTROY: {
        auto it = dialogs.find(w);
        if (it != dialogs.end()) {
            dialog_rec *dr = it->second;
            dialogs.erase(it);
            // A modal dialog's record belongs to its loop.
            if (!dr->modal)
                delete dr;
            else
                dr->ended = 1;
        }
        break;
    }
    default:
        break;
    }
    return default_window_proc(w, msg, wp, lp);
}

static void register_dialog_class() {
    register_class("#dialog", dialog_wnd_proc, 0, nullptr);
}

// ===========================================================================
// Making a dialog
// ===========================================================================

// The template's numbers (a control's least width and height, the box's
// least size) are pixels at the font the templates were drawn for, whose
// average character is 6 pixels wide and whose line is 13 high, as the
// desktop's dialog units follow its dialog font. At the platform's font
// they grow or shrink with the font measured, so that every text fits.
enum { TEMPLATE_CHAR_W = 6, TEMPLATE_LINE_H = 13, BUTTON_LEAST_W = 80 };

struct dlg_units {
    double x, y; // pixels per template pixel, across and down
};

static dlg_units measure_units(QWidget *client) {
    QFontMetricsF fm(client->font());
    double avg =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
    dlg_units u{avg / (double)TEMPLATE_CHAR_W, fm.height() / (double)TEMPLATE_LINE_H};
    if (u.x < 0.5) u.x = 0.5;
    if (u.y < 0.5) u.y = 0.5;
    return u;
}

static int scaled(int v, double unit) {
    return v > 0 ? (int)(v * unit + 0.5) : v;
}

// The room a push button needs: its label with a margin on each side of
// one character, so that the label never touches the border.
static int button_need(QWidget *wd, dlg_units u) {
    auto *b = qobject_cast<QAbstractButton *>(wd);
    if (!b) return 0;
    QFontMetrics fm(b->font());
    QString t = b->text();
    t.replace("&&", "\x01");
    t.remove('&');
    int pad = (int)((double)TEMPLATE_CHAR_W * u.x + 0.5);
    return fm.horizontalAdvance(t) + 2 * pad + 4;
}

// A vertical scroll bar in the cell right of a field (an edit or combo
// box of one row) is that field's spinner. Per control: the index of its
// field, -1 for none.
static std::vector<int> spinner_buddies(const dlg_tmpl &t, const std::vector<win_rec *> &made) {
    std::vector<int> out(t.ctls.size(), -1);
    for (size_t i = 0; i < t.ctls.size(); i++) {
        const ctl_tmpl &c = t.ctls[i];
        if (!made[i] || c.kind != CTL_SCROLLBAR || !(c.style & CS_VERT) || c.rows != 1) continue;
        for (size_t j = 0; j < t.ctls.size(); j++) {
            const ctl_tmpl &b = t.ctls[j];
            if (made[j] && (b.kind == CTL_EDIT || b.kind == CTL_COMBO) && b.row == c.row &&
                b.col + b.cols == c.col && b.rows == 1) {
                out[i] = (int)j;
                break;
            }
        }
    }
    return out;
}

// Lays the controls out on the template's grid and sizes the dialog.
// A child dialog (a part of another window) lines up with its host's own
// controls: no margin left and right.
static void lay_out(win_rec *dlg, const dlg_tmpl &t, const std::vector<win_rec *> &made, int child) {
    QWidget *client = win_client_widget(dlg);
    if (!client) return;
    dlg_units u = measure_units(client);
    QGridLayout *g = new QGridLayout(client);
    int mx = scaled(11, u.x), my = scaled(11, u.y);
    g->setContentsMargins(child ? 0 : mx, child ? scaled(4, u.y) : my, child ? 0 : mx,
                          child ? scaled(4, u.y) : my);
    g->setHorizontalSpacing(scaled(8, u.x));
    g->setVerticalSpacing(scaled(6, u.y));
    std::vector<int> buddy = spinner_buddies(t, made);
    for (size_t i = 0; i < t.ctls.size(); i++) {
        const ctl_tmpl &c = t.ctls[i];
        if (!made[i] || c.kind == CTL_GROUP) continue;
        QWidget *wd = made[i]->client;
        // A spinner is no taller than its field: it does not make the row grow.
        if (buddy[i] >= 0) wd->setMaximumHeight(made[buddy[i]]->client->sizeHint().height());
        int least_w = scaled(c.width, u.x);
        if (c.kind == CTL_BUTTON) {
            if (c.width <= 0) least_w = scaled(BUTTON_LEAST_W, u.x);
            if (!(c.style & CS_OWNERDRAW) && button_need(wd, u) > least_w) least_w = button_need(wd, u);
        }
        wd->setMinimumWidth(least_w > 0 ? least_w : 0);
        wd->setMinimumHeight(c.height > 0 ? scaled(c.height, u.y) : 0);
        g->addWidget(wd, c.row, c.col, c.rows, c.cols);
    }
    for (auto &s : t.col_stretch) g->setColumnStretch(s.first, s.second);
    for (auto &s : t.row_stretch) g->setRowStretch(s.first, s.second);
    g->activate();
    QSize want = g->sizeHint().expandedTo(QSize(scaled(t.min_w, u.x), scaled(t.min_h, u.y)));
    // A wrapped text takes the height its width needs at the final width.
    if (g->hasHeightForWidth()) want.setHeight(std::max(want.height(), g->heightForWidth(want.width())));
    g->setGeometry(QRect(QPoint(0, 0), want));
    // Group boxes frame the cells they span.
    for (size_t i = 0; i < t.ctls.size(); i++) {
        const ctl_tmpl &c = t.ctls[i];
        if (!made[i] || c.kind != CTL_GROUP) continue;
        QRect r = g->cellRect(c.row, c.col).united(g->cellRect(c.row + c.rows - 1, c.col + c.cols - 1));
        made[i]->client->setGeometry(r.adjusted(-6, -2, 6, 4));
        made[i]->client->lower();
    }
    std::vector<QRect> places;
    for (win_rec *m : made) places.push_back(m ? m->client->geometry() : QRect());
    delete g;
    for (size_t i = 0; i < made.size(); i++)
        if (made[i]) made[i]->client->setGeometry(places[i]);
    // A spinner sits on its field's right edge, as high as the field.
    for (size_t i = 0; i < t.ctls.size(); i++) {
        if (buddy[i] < 0) continue;
        QRect field = places[(size_t)buddy[i]];
        int w = made[i]->client->sizeHint().width();
        made[i]->client->setGeometry(field.right() + 1, field.top(), w, field.height());
    }
    move_window(dlg, 0, 0, want.width(), want.height(), 0);
}

// The texts of the statics and buttons, to tell whether the procedure
// changed any while the dialog started.
static std::vector<std::string> item_texts(const std::vector<win_rec *> &made, const dlg_tmpl &t) {
    std::vector<std::string> out;
    for (size_t i = 0; i < made.size(); i++) {
        char buf[1024] = "";
        if (made[i] && is_window(made[i]) && (t.ctls[i].kind == CTL_STATIC || t.ctls[i].kind == CTL_BUTTON))
            get_window_text(made[i], buf, sizeof buf);
        out.push_back(buf);
    }
    return out;
}

void dialog_watch_control(win_rec *dlg, win_rec *ctl) {
    dialog_rec *d = dialog_of(dlg);
    if (!d || !d->keys || !ctl || !ctl->client) return;
    ctl->client->installEventFilter(d->keys);
    ctl->client->setMouseTracking(true);
    if (auto *sa = qobject_cast<QAbstractScrollArea *>(ctl->client)) {
        sa->viewport()->installEventFilter(d->keys);
        sa->viewport()->setMouseTracking(true);
    }
    if (auto *cb = qobject_cast<QComboBox *>(ctl->client)) {
        if (cb->lineEdit()) cb->lineEdit()->installEventFilter(d->keys);
        if (cb->view()) cb->view()->installEventFilter(d->keys); // its list closing
    }
}

// Centres a dialog over its owner, or on the screen without one.
static void centre_dialog(win_rec *dlg, win_rec *owner) {
    rect_rec r, o;
    get_window_rect(dlg, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    if (!owner || !get_window_rect(owner, &o) || !is_visible(owner)) {
        QScreen *s = QGuiApplication::primaryScreen();
        QRect a = s ? s->availableGeometry() : QRect(0, 0, 800, 600);
        o = rect_rec{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
    }
    int x = (o.left + o.right) / 2 - w / 2, y = (o.top + o.bottom) / 2 - h / 2;
    rect_rec cr;
    get_client_rect(dlg, &cr);
    move_window(dlg, x, y, cr.right, cr.bottom, 0);
}

// Makes the dialog window and its controls and sends MSG_INITDIALOG.
// A child dialog (modal < 0) is a part of its parent's window, without a
// frame, at the parent's corner.
static int show_inactive; // dialogs_show_inactive

static win_rec *make_dialog(const char *name, win_rec *owner, dlg_proc proc, intptr_t param, int modal) {
    dlg_tmpl t;
    if (!load_template(name, t, nullptr)) return nullptr;
    register_dialog_class();
    int child = modal < 0;
    if (child) modal = 0;
    dialog_rec *d = new dialog_rec{proc, param, modal, 0, 0, 0, 0};
    uint32_t style =
        child ? (uint32_t)STYLE_CHILD
              : STYLE_CAPTION | STYLE_SYSMENU | STYLE_POPUP | (t.resizable ? (uint32_t)STYLE_THICKFRAME : 0u);
    creating = d;
    win_rec *dlg =
        create_window(modal || child ? 0u : (uint32_t)XSTYLE_TOOLWINDOW, "#dialog", t.caption.c_str(), style,
                      child ? 0 : WIN_DEFAULT, child ? 0 : WIN_DEFAULT, 200, 100, owner, 0, nullptr);
    if (creating == d) { // the window never got its MSG_CREATE
        creating = nullptr;
        delete d;
        return nullptr;
    }
    if (!dlg) return nullptr;
    dlg->tab_focus = true;
    QWidget *client = win_client_widget(dlg);
    if (!t.font.empty() && client) {
        QFont f(cp_to_qs(t.font.c_str()));
        if (t.font_size > 0) f.setPointSize(t.font_size);
        client->setFont(f);
    }
    d->keys = new dialog_keys(dlg, client);
    if (client) client->installEventFilter(d->keys); // the pointer coming onto the face
    std::vector<win_rec *> made;
    for (const ctl_tmpl &c : t.ctls) {
        uint32_t st = (c.style & ~CS_HIDDEN) | ((c.style & CS_HIDDEN) ? 0u : (uint32_t)STYLE_VISIBLE);
        win_rec *ctl = create_control(c.kind, c.id, c.text.c_str(), st, 0, 0, 10, 10, dlg);
        made.push_back(ctl);
        if (!ctl) continue;
        if (c.limit > 0) edit_limit_text(ctl, c.limit);
        if ((c.style & CS_DEFAULT) && !d->default_id) d->default_id = c.id;
        dialog_watch_control(dlg, ctl);
    }
    lay_out(dlg, t, made, child);
    if (!child) centre_dialog(dlg, owner);
    paint_face(dlg);
    win_rec *first = nullptr;
    for (win_rec *m : made)
        if (m && m->client->focusPolicy() != Qt::NoFocus && control_kind(m) != CTL_STATIC &&
            control_kind(m) != CTL_GROUP && is_enabled(m) && !m->client->isHidden()) {
            first = m;
            break;
        }
    // Shown before it is initialised, so that its frame is known to the
    // procedure that sizes and places it.
    show_window(dlg, !child && show_inactive ? SHOW_NA : SHOW_SHOW);
    d->started = 1;
    std::vector<std::string> texts = item_texts(made, t);
    rect_rec placed;
    get_window_rect(dlg, &placed);
    intptr_t r = proc ? proc(dlg, MSG_INITDIALOG, (uintptr_t)first, param) : 1;
    if (!is_window(dlg)) return nullptr;
    // A prompt whose procedure put its own texts in (a message, button
    // labels) is laid out again around them, keeping its middle where it was.
    if (modal && !t.resizable && item_texts(made, t) != texts) {
        rect_rec before;
        get_window_rect(dlg, &before);
        bool same_size = before.right - before.left == placed.right - placed.left &&
                         before.bottom - before.top == placed.bottom - placed.top;
        if (same_size) {
            int cx = (before.left + before.right) / 2, cy = (before.top + before.bottom) / 2;
            lay_out(dlg, t, made, 0);
            rect_rec now, cr;
            get_window_rect(dlg, &now);
            get_client_rect(dlg, &cr);
            move_window(dlg, cx - (now.right - now.left) / 2, cy - (now.bottom - now.top) / 2, cr.right,
                        cr.bottom, 0);
        }
    }
    // A box shown inactive leaves the keyboard where it is: focusing its
    // first control would make it the active window after all.
    int inactive = !child && !modal && show_inactive;
    if (r && first && is_window(first) && !inactive) set_focus(first);
    return dlg;
}

int dialogs_show_inactive(int on) {
    int was = show_inactive;
    show_inactive = on != 0;
    return was;
}

win_rec *create_dialog(const char *name, win_rec *owner, dlg_proc proc, intptr_t param) {
    return make_dialog(name, owner, proc, param, 0);
}

win_rec *create_child_dialog(const char *name, win_rec *parent, dlg_proc proc, intptr_t param) {
    return is_window(parent) ? make_dialog(name, parent, proc, param, -1) : nullptr;
}

static int dialog_limit_ms;                           // 0: no limit
static void (*dialog_limit_report)(const char *name); // told of a dialog ended at the limit

void dialog_answer_limit(int ms, void (*report)(const char *name)) {
    dialog_limit_ms = ms > 0 ? ms : 0;
    dialog_limit_report = report;
}

intptr_t dialog_box(const char *name, win_rec *owner, dlg_proc proc, intptr_t param) {
    int owner_was_enabled = owner && is_window(owner) && is_enabled(owner);
    if (owner_was_enabled) enable_window(owner, 0);
    win_rec *dlg = make_dialog(name, owner, proc, param, 1);
    if (!dlg) {
        if (owner_was_enabled && is_window(owner)) enable_window(owner, 1);
        return -1;
    }
    dialog_rec *d = dialogs[dlg];
    modal_stack.push_back(dlg);
    QTimer limit; // on the real clock: a test's own clock may stand still
    if (dialog_limit_ms > 0) {
        std::string template_name = name;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [dlg, d, template_name] {
            if (d->ended || !is_window(dlg)) return;
            if (dialog_limit_report) dialog_limit_report(template_name.c_str());
            end_dialog(dlg, 2);
        });
        limit.start(dialog_limit_ms);
    }
    msg_rec m;
    while (!d->ended) {
        if (!get_message(&m, nullptr, 0, 0)) {
            // A quit ends the dialog and goes on to the outer loop.
            post_quit_message((int)m.wparam);
            break;
        }
        translate_message(&m);
        dispatch_message(&m);
    }
    intptr_t result = d->result;
    for (size_t i = 0; i < modal_stack.size(); i++)
        if (modal_stack[i] == dlg) {
            modal_stack.erase(modal_stack.begin() + (long)i);
            break;
        }
    // The owner comes back before the dialog goes, so the focus returns to it.
    if (owner_was_enabled && is_window(owner)) enable_window(owner, 1);
    if (is_window(dlg)) destroy_window(dlg);
    delete d;
    if (owner_was_enabled && is_window(owner)) set_active_window(owner);
    return result;
}

int end_dialog(win_rec *dlg, intptr_t value) {
    dialog_rec *d = dialog_of(dlg);
    if (!d) return 0;
    d->result = value;
    d->ended = 1;
    if (!d->modal) {
        destroy_window(dlg);
        post_message(nullptr, MSG_NULL, 0, 0); // wakes a loop that waits on the box (a file dialog's part)
    } else if (is_window(dlg)) {
        show_window(dlg, SHOW_HIDE);
        post_message(nullptr, MSG_NULL, 0, 0); // wakes the loop
    }
    return 1;
}

// ===========================================================================
// Items by id
// ===========================================================================

int set_dlg_item_text(win_rec *dlg, int id, const char *text) {
    win_rec *c = get_item(dlg, id);
    return c ? set_window_text(c, text) : 0;
}

int get_dlg_item_text(win_rec *dlg, int id, char *buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    win_rec *c = get_item(dlg, id);
    return c ? get_window_text(c, buf, size) : 0;
}

int set_dlg_item_int(win_rec *dlg, int id, int value) {
    char t[16];
    snprintf(t, sizeof t, "%d", value);
    return set_dlg_item_text(dlg, id, t);
}

int get_dlg_item_int(win_rec *dlg, int id, int *ok) {
    char t[64];
    int n = get_dlg_item_text(dlg, id, t, sizeof t);
    char *end = nullptr;
    long v = n > 0 ? strtol(t, &end, 10) : 0;
    int good = n > 0 && end && *end == 0 && v >= INT32_MIN && v <= INT32_MAX;
    if (ok) *ok = good;
    return good ? (int)v : 0;
}

int check_dlg_button(win_rec *dlg, int id, int state) {
    win_rec *c = get_item(dlg, id);
    if (!c) return 0;
    button_set_check(c, state);
    return 1;
}

int is_dlg_button_checked(win_rec *dlg, int id) {
    win_rec *c = get_item(dlg, id);
    return c ? button_get_check(c) : 0;
}

int check_radio_button(win_rec *dlg, int first, int last, int id) {
    if (!is_window(dlg)) return 0;
    for (int i = first; i <= last; i++)
        if (win_rec *c = get_item(dlg, i)) button_set_check(c, i == id ? CHECK_ON : CHECK_OFF);
    return 1;
}

int enable_dlg_item(win_rec *dlg, int id, int enable) {
    win_rec *c = get_item(dlg, id);
    return c ? enable_window(c, enable) : 0;
}
