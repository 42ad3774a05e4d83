// Native controls on Qt widgets.
//
// Each control is a window of one of the classes registered here, built
// by the window layer as a WIN_NATIVE child. Qt handles the control's own
// input; its signals call the parent's procedure synchronously with the
// notification the program expects. A `quiet` count stops the signals that
// the program's own calls cause (setting a selection, filling a list) from
// telling anything, as the desktop's controls tell only what the user did.
//
// Owner-drawn items are painted by the parent: a canvas of the item's size
// is handed over in MSG_DRAWITEM and its picture is copied to the screen.
//
// Index (each part begins at its banner below):
//   - Owner-drawn painting
//   - Widgets of the classes
//   - Procedures: texts, focus, destruction
//   - Buttons, edits, trackbars
//   - Lists and combo boxes
#include "platform/control.h"
#include "platform/list_heights.h"
#include "platform/list_columns.h"

#include "platform/codec.h"
#include "platform/window_internal.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <cstring>
#include <unordered_map>

// What a control keeps beside its window record.
struct ctl_state {
    int kind;
    // As last given by create_control or control_set_style. The visible and disabled bits here can
    // be out of date; control_style puts the widget's real state in their place.
    uint32_t style;
    // A count and not a flag, so that a quiet change made inside another one does not end the
    // silence early.
    int quiet;       // > 0 while the program itself changes the control
    int item_height; // list entries' height, 0 until asked
    int variable;    // owner-drawn list: each entry measured on its own
    int limit;       // multi-line edit: longest text
    int radio_group; // radio: its group number
    int column_width; // multi-column list: the width of its columns, 0 one column
};

// An entry is added at the end of create_control, once the window exists, and erased on
// MSG_DESTROY. Messages that arrive while the window is still being made find no entry, so code
// here has to allow for a null state.
static std::unordered_map<win_rec *, ctl_state> ctl_states;
static int radio_groups; // last group number given

// The pointer returned stays good while other controls come and go, since the map does not move
// its entries, but it ends with the entry when the control handles MSG_DESTROY.
static ctl_state *state_of(win_rec *w) {
    if (!is_window(w)) return nullptr;
    auto it = ctl_states.find(w);
    return it == ctl_states.end() ? nullptr : &it->second;
}

int control_kind(win_rec *ctl) {
    ctl_state *s = state_of(ctl);
    return s ? s->kind : 0;
}

uint32_t control_style(win_rec *ctl) {
    ctl_state *s = state_of(ctl);
    if (!s) return 0;
    // Visibility and enabling can change without passing through control_set_style, so these two
    // bits are read afresh at each call. isHidden tells whether the control itself was hidden; a
    // control on a parent not yet shown still counts as visible.
    uint32_t live = (ctl->client && !ctl->client->isHidden() ? (uint32_t)STYLE_VISIBLE : 0u) |
                    (is_enabled(ctl) ? 0u : (uint32_t)STYLE_DISABLED);
    return (s->style & ~(uint32_t)(STYLE_VISIBLE | STYLE_DISABLED)) | live;
}

// Records the whole style but applies just what a finished widget can change: password and
// read-only, wrapping and alignment, visible and enabled. Bits that chose the widget's class or
// delegate when it was made, such as CS_MULTILINE, do not rebuild it. CS_SORTED is read by
// list_add at each call, so it affects later adds and leaves present entries where they are.
int control_set_style(win_rec *ctl, uint32_t style) {
    ctl_state *s = state_of(ctl);
    if (!s) return 0;
    s->style = style;
    QWidget *wd = ctl->client;
    if (auto *le = qobject_cast<QLineEdit *>(wd)) {
        le->setEchoMode((style & CS_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
        le->setReadOnly((style & CS_READONLY) != 0);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(wd)) {
        pe->setReadOnly((style & CS_READONLY) != 0);
    } else if (auto *l = qobject_cast<QLabel *>(wd)) {
        l->setWordWrap((style & CS_WRAP) != 0);
        l->setAlignment(((style & CS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft) |
                        ((style & CS_WRAP) ? Qt::AlignTop : Qt::AlignVCenter));
    }
    // The two sides are equal exactly when wish and state disagree: wanted visible and hidden now,
    // or wanted hidden and not hidden now. A control already in the wanted state gets no show or
    // hide call.
    if (wd && ((style & STYLE_VISIBLE) != 0) == wd->isHidden())
        show_window(ctl, (style & STYLE_VISIBLE) ? SHOW_SHOW : SHOW_HIDE);
    if (((style & STYLE_DISABLED) == 0) != (is_enabled(ctl) != 0))
        enable_window(ctl, (style & STYLE_DISABLED) == 0);
    return 1;
}

// Tells the parent a notification.
static void notify(win_rec *w, unsigned code) {
    // The parent's procedure runs to its end inside this call and may change the control or
    // destroy it. Code that goes on after a notification must not count on the window or its state
    // still being there.
    if (!is_window(w) || !w->parent) return;
    ctl_state *s = state_of(w);
    if (s && s->quiet) return;
    send_message(w->parent, MSG_COMMAND, make_wparam((unsigned)w->id, code), (intptr_t)w);
}

// A button or static text as Qt shows it: "&" marks the mnemonic for
// buttons; statics show the letters plainly ("&&" is one "&").
static QString label_text(const char *t, bool mnemonic) {
    QString q = cp_to_qs(t ? t : "");
    // The pairs go first. If lone CRs were replaced before them, each CR LF would turn into two
    // line breaks.
    q.replace("\r\n", "\n");
    q.replace('\r', '\n');
    if (mnemonic) return q;
    QString out;
    for (int i = 0; i < q.size(); i++) {
        if (q[i] == '&') {
            // A doubled "&" skips to its second half, which is then copied; a single one is
            // dropped. "R&&D" gives "R&D" and "&File" gives "File".
            if (i + 1 < q.size() && q[i + 1] == '&')
                i++;
            else
                continue;
        }
        out += q[i];
    }
    return out;
}

// ===========================================================================
// Owner-drawn painting
// ===========================================================================

win_rec *owner_draw_control;
// The item's top left corner in the control's client coordinates. Both globals have meaning while
// a parent handles MSG_DRAWITEM; outside of that they hold what they held before.
point_rec owner_draw_origin;

// Asks the parent to paint one item into a canvas of r's size and copies the
// picture to p at r.
static void paint_owner_item(win_rec *w, QPainter *p, const QRect &r, unsigned kind, int item, unsigned state,
                             uintptr_t data) {
    // An item without area is skipped before a canvas is made for it.
    if (!is_window(w) || !w->parent || r.width() <= 0 || r.height() <= 0) return;
    win_rec *cv = win_create_canvas(r.width(), r.height());
    if (!cv) return;
    draw_item_rec di{};
    di.kind = kind;
    di.ctl_id = (unsigned)w->id;
    di.item_id = (unsigned)item;
    di.action = DRAW_ENTIRE;
    di.state = state;
    di.canvas = cv;
    // The parent draws from 0,0 because the canvas holds this one item; the item's place in the
    // control is given by owner_draw_origin.
    di.rect = rect_rec{0, 0, r.width(), r.height()};
    di.item_data = data;
    di.control = w;
    // Where the item lies in the control, for the hover regions the parent
    // registers in the item's own coordinates while it paints.
    QPoint at = r.topLeft();
    // A list paints on its viewport, a child of the list widget, so the corner is shifted into the
    // list's own coordinates. When the painter's device is not below the control's widget, the
    // corner is kept as it is.
    if (auto *on = dynamic_cast<QWidget *>(p->device()))
        if (w->client && on != w->client && w->client->isAncestorOf(on)) at = on->mapTo(w->client, at);
    // The old values are kept and put back, so a paint that happens while a parent is drawing
    // another item does not lose the outer item's place.
    win_rec *was_control = owner_draw_control;
    point_rec was_origin = owner_draw_origin;
    owner_draw_control = w;
    owner_draw_origin = {at.x(), at.y()};
    // The parent has finished drawing when this returns, so the record can live on the stack. The
    // canvas is destroyed below, and the parent must keep neither of them.
    send_message(w->parent, MSG_DRAWITEM, (uintptr_t)w->id, (intptr_t)&di);
    owner_draw_control = was_control;
    owner_draw_origin = was_origin;
    if (QImage *img = win_backing(cv)) p->drawImage(r.topLeft(), *img);
    destroy_window(cv);
}

// The height of owner-drawn entries: asked once from the parent.
static int owner_item_height(win_rec *w, unsigned kind) {
    ctl_state *s = state_of(w);
    if (!s) return 16;
    // Once known, the height is shared by all entries and the parent is not asked again;
    // list_set_item_height fills the same field and so takes the place of the question.
    if (s->item_height > 0) return s->item_height;
    measure_item_rec mi{};
    mi.kind = kind;
    mi.ctl_id = (unsigned)w->id;
    // The parent answers by writing into this record. If it leaves the record alone, or writes
    // zero or less, the height is 16.
    mi.height = 16;
    if (w->parent) send_message(w->parent, MSG_MEASUREITEM, (uintptr_t)w->id, (intptr_t)&mi);
    s->item_height = mi.height > 0 ? mi.height : 16;
    return s->item_height;
}

// List and combo entries drawn by the parent.
class owner_delegate : public QStyledItemDelegate {
  public:
    win_rec *w;
    unsigned kind;
    owner_delegate(win_rec *win, unsigned k, QObject *parent)
        : QStyledItemDelegate(parent), w(win), kind(k) {}
    // Translates Qt's item state into STATE_ bits and leaves the drawing to the parent. The row
    // serves as the item's number.
    void paint(QPainter *p, const QStyleOptionViewItem &opt, const QModelIndex &ix) const override {
        unsigned st = 0;
        if (opt.state & QStyle::State_Selected) st |= STATE_SELECTED;
        if (opt.state & QStyle::State_HasFocus) st |= STATE_FOCUS;
        if (!(opt.state & QStyle::State_Enabled)) st |= STATE_DISABLED;
        // The value list_set_data stored under the same role; an entry that was given none reads
        // as 0.
        uintptr_t data = (uintptr_t)ix.data(Qt::UserRole).value<qlonglong>();
        paint_owner_item(w, p, opt.rect, kind, ix.row(), st, data);
    }
    // There are two ways to measure. With variable heights the parent is asked for this very entry
    // each time Qt wants its size, and nothing is kept. Otherwise all entries share
    // owner_item_height, and the width is the column width where one is set.
    QSize sizeHint(const QStyleOptionViewItem &opt, const QModelIndex &ix) const override {
        QSize s = QStyledItemDelegate::sizeHint(opt, ix);
        ctl_state *st = state_of(w);
        if (st && st->variable && w->parent) {
            measure_item_rec mi{};
            mi.kind = kind;
            mi.ctl_id = (unsigned)w->id;
            mi.item_id = (unsigned)ix.row();
            mi.item_data = (uintptr_t)ix.data(Qt::UserRole).value<qlonglong>();
            mi.height = 16;
            send_message(w->parent, MSG_MEASUREITEM, (uintptr_t)w->id, (intptr_t)&mi);
            return QSize(s.width(), mi.height > 0 ? mi.height : 16);
        }
        int wd = st && st->column_width > 0 ? st->column_width : s.width();
        return QSize(wd, owner_item_height(w, kind));
    }
};

// The base class's painting is not called, so the parent draws the whole face, frame and text
// included. A pressed button is told as STATE_SELECTED, and item number and data are 0.
class owner_button : public QPushButton {
  public:
    win_rec *w;
    owner_button(win_rec *win, QWidget *parent) : QPushButton(parent), w(win) {}

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        unsigned st = 0;
        if (isDown()) st |= STATE_SELECTED;
        if (hasFocus()) st |= STATE_FOCUS;
        if (!isEnabled()) st |= STATE_DISABLED;
        paint_owner_item(w, &p, rect(), OWNER_BUTTON, 0, st, 0);
    }
};

// A combo box that tells its parent when its list opens and closes, as
// boxes fetch entries when the list drops down or put a choice back when
// it closes.
class notify_combo : public QComboBox {
  public:
    win_rec *w;
    notify_combo(win_rec *win, QWidget *parent) : QComboBox(parent), w(win) {}
    // The notice comes before the list opens, so entries the parent adds while handling it are
    // there when the list is shown.
    void showPopup() override {
        notify(w, COMBO_DROPDOWN);
        QComboBox::showPopup();
    }
    // Here the order is the reverse: the list has been told to close before the parent hears of
    // it.
    void hidePopup() override {
        QComboBox::hidePopup();
        notify(w, COMBO_CLOSEUP);
    }
};

class owner_combo : public notify_combo {
  public:
    owner_combo(win_rec *win, QWidget *parent) : notify_combo(win, parent) {}

  protected:
    void paintEvent(QPaintEvent *e) override {
        // The base class draws the frame and the arrow; the parent's picture then covers the field
        // inside them.
        QComboBox::paintEvent(e);
        QPainter p(this);
        // Leaves 3 pixels at the left, top and bottom and 20 at the right for the arrow. A box of
        // 100 by 24 gives the parent an item of 77 by 18.
        QRect r = rect().adjusted(3, 3, -20, -3);
        unsigned st = STATE_COMBOEDIT;
        if (hasFocus()) st |= (unsigned)STATE_SELECTED | (unsigned)STATE_FOCUS;
        if (!isEnabled()) st |= STATE_DISABLED;
        // With nothing chosen this is -1. The parent is still asked to paint and sees item_id as
        // (unsigned)-1 with data 0, so it must check the number before it looks up an entry.
        int i = currentIndex();
        uintptr_t data = i >= 0 ? (uintptr_t)itemData(i).value<qlonglong>() : 0;
        paint_owner_item(w, &p, r, OWNER_COMBOBOX, i, st, data);
    }
};

// ===========================================================================
// Widgets of the classes
// ===========================================================================

static uint32_t pending_style; // the style of the control being made
// The make_ routines receive just the window and the parent widget, so create_control leaves style
// and kind in these two variables around its create_window call and clears them after it. The
// signal handlers run later and must not read them.
static int pending_kind;

// A single-line edit is held to the limit by Qt, where zero or less becomes 32767. A multi-line
// edit has no such setting in Qt, so its textChanged handler reads the stored limit, and zero or
// less there means no limit.
static void set_limit(QWidget *wd, ctl_state *s, int limit) {
    if (auto *le = qobject_cast<QLineEdit *>(wd)) le->setMaxLength(limit > 0 ? limit : 32767);
    s->limit = limit;
}

static QWidget *make_static(win_rec *w, QWidget *pw) {
    QLabel *l = new QLabel(label_text(w->title.c_str(), false), pw);
    l->setWordWrap((pending_style & CS_WRAP) != 0);
    // Wrapped text starts at the top of its box; a single line is centred in the height.
    // control_set_style repeats this rule, so a change belongs in both places.
    l->setAlignment(((pending_style & CS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft) |
                    ((pending_style & CS_WRAP) ? Qt::AlignTop : Qt::AlignVCenter));
    return l;
}

static QWidget *make_button(win_rec *w, QWidget *pw) {
    uint32_t st = pending_style;
    int kind = pending_kind;
    QAbstractButton *b;
    if (kind == CTL_CHECK) {
        b = new QCheckBox(label_text(w->title.c_str(), true), pw);
    } else if (kind == CTL_RADIO) {
        QRadioButton *r = new QRadioButton(label_text(w->title.c_str(), true), pw);
        // Qt would treat all radios under one parent widget as a single group. Groups go by
        // radio_group here, so Qt's own rule is switched off and the click handler below clears
        // the others.
        r->setAutoExclusive(false);
        b = r;
    } else if (kind == CTL_GROUP) {
        QGroupBox *g = new QGroupBox(label_text(w->title.c_str(), false), pw);
        g->setFocusPolicy(Qt::NoFocus);
        // QGroupBox is not a QAbstractButton, so it leaves before the click handler is connected
        // and sends no BUTTON_CLICKED.
        return g;
    } else {
        QPushButton *pb = (st & CS_OWNERDRAW) ? new owner_button(w, pw) : new QPushButton(pw);
        pb->setText(label_text(w->title.c_str(), true));
        // Qt turns this on by itself for buttons in a dialog, and the focused button would then
        // take over as the default. Off, the default stays with the button that has CS_DEFAULT.
        pb->setAutoDefault(false);
        pb->setDefault((st & CS_DEFAULT) != 0);
        b = pb;
    }
    // The clicked signal comes from the user and from button_click, but not from setChecked, so
    // the button_set_check calls below do not start this handler again.
    QObject::connect(b, &QAbstractButton::clicked, b, [w]() {
        if (!is_window(w)) return;
        ctl_state *s = state_of(w);
        if (s && s->kind == CTL_RADIO) {
            // With Qt's exclusive rule off, a click on a radio that is already on turns it off;
            // this turns it back on.
            button_set_check(w, CHECK_ON);
            // The other radios of the group go off.
            if (w->parent)
                for (win_rec *c : w->parent->children) {
                    ctl_state *cs = state_of(c);
                    if (c != w && cs && cs->kind == CTL_RADIO && cs->radio_group == s->radio_group)
                        button_set_check(c, CHECK_OFF);
                }
        }
        // Sent last, so the parent finds the whole group settled when it reads the checks.
        notify(w, BUTTON_CLICKED);
    });
    return b;
}

static QWidget *make_edit(win_rec *w, QWidget *pw) {
    uint32_t st = pending_style;
    if (st & CS_MULTILINE) {
        QPlainTextEdit *pe = new QPlainTextEdit(pw);
        // Passing true converts the line ends and leaves each "&" in place, as this is text and
        // not a label.
        pe->setPlainText(label_text(w->title.c_str(), true));
        pe->setReadOnly((st & CS_READONLY) != 0);
        // Tab moves on to the next control instead of putting a tab character into the text.
        pe->setTabChangesFocus(true);
        QObject::connect(pe, &QPlainTextEdit::textChanged, pe, [w, pe]() {
            ctl_state *s = state_of(w);
            if (!s) return;
            // Keeps the first limit characters, a line break counting as one: with a limit of 5,
            // "abcdefg" becomes "abcde". Setting the text fires this handler again, but the text
            // then fits and the quiet count holds back the notice. The parent hears nothing of a
            // change that was cut. setPlainText moves the caret to the start, so it is put back at
            // the end.
            if (s->limit > 0 && pe->toPlainText().size() > s->limit) {
                // Past the limit: the last typing is taken back.
                s->quiet++;
                QString t = pe->toPlainText().left(s->limit);
                pe->setPlainText(t);
                QTextCursor c = pe->textCursor();
                c.movePosition(QTextCursor::End);
                pe->setTextCursor(c);
                s->quiet--;
                return;
            }
            notify(w, EDIT_CHANGE);
        });
        return pe;
    }
    QLineEdit *le = new QLineEdit(pw);
    le->setText(cp_to_qs(w->title.c_str()));
    if (st & CS_PASSWORD) le->setEchoMode(QLineEdit::Password);
    le->setReadOnly((st & CS_READONLY) != 0);
    // The star also lets the field be empty, so the user can delete the last digit.
    if (st & CS_NUMBER) le->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), le));
    // textChanged fires for text set by the program as well, and write_text does not raise quiet,
    // so a MSG_SETTEXT that changes the text also reaches the parent as EDIT_CHANGE.
    QObject::connect(le, &QLineEdit::textChanged, le, [w](const QString &) { notify(w, EDIT_CHANGE); });
    return le;
}

static QWidget *make_list(win_rec *w, QWidget *pw) {
    QListWidget *l = new QListWidget(pw);
    l->setSelectionMode((pending_style & CS_MULTISEL) ? QAbstractItemView::MultiSelection
                                                      : QAbstractItemView::SingleSelection);
    // Qt measures one entry and uses its size for all, which keeps long lists quick to lay out.
    // list_set_variable_heights turns this off, as it would hide the differing heights.
    l->setUniformItemSizes(true);
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and
    // deletes it along with itself.
    if (pending_style & CS_OWNERDRAW) l->setItemDelegate(new owner_delegate(w, OWNER_LISTBOX, l));
    QObject::connect(l, &QListWidget::currentRowChanged, l, [w](int) { notify(w, LIST_SELCHANGE); });
    // A click on the entry already chosen tells a change again, as the
    // boxes that toggle marks by clicking expect.
    QObject::connect(l, &QListWidget::itemPressed, l, [w, l](QListWidgetItem *it) {
        // The isSelected test leaves out a press that has just taken the mark off an entry in a
        // multiple-selection list.
        if (it && l->row(it) == l->currentRow() && it->isSelected()) notify(w, LIST_SELCHANGE);
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                     [w](QListWidgetItem *) { notify(w, LIST_DBLCLK); });
    return l;
}

static QWidget *make_combo(win_rec *w, QWidget *pw) {
    uint32_t st = pending_style;
    QComboBox *c = (st & CS_OWNERDRAW) ? new owner_combo(w, pw) : new notify_combo(w, pw);
    // An editable box has a line edit and a CS_DROPLIST box has none, so the code below tests
    // lineEdit() to know which of the two it is dealing with.
    c->setEditable(!(st & CS_DROPLIST));
    // Without this, Enter in the field would add the typed text to the list as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(12);
    // The delegate draws the entries of the opened list; the closed field is drawn by
    // owner_combo::paintEvent.
    if (st & CS_OWNERDRAW) c->setItemDelegate(new owner_delegate(w, OWNER_COMBOBOX, c));
    // Fires for the program's changes too, which is why the list_ routines that may move the
    // choice run inside quietly.
    QObject::connect(c, &QComboBox::currentIndexChanged, c, [w](int) { notify(w, COMBO_SELCHANGE); });
    if (c->lineEdit()) {
        c->lineEdit()->setText(cp_to_qs(w->title.c_str()));
        // textEdited fires for the user's typing and not for setText, so filling the field from
        // the program tells nothing.
        QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c,
                         [w](const QString &) { notify(w, COMBO_EDITCHANGE); });
    }
    return c;
}

static QWidget *make_trackbar(win_rec *w, QWidget *pw) {
    QSlider *s = new QSlider(Qt::Horizontal, pw);
    s->setRange(0, 100);
    s->setTickPosition(QSlider::TicksBelow);
    // Qt emits actionTriggered when sliderPosition already has the new place but value does not.
    // The action is translated into a SCROLL_ code; an action without one gives -1 and is dropped.
    QObject::connect(s, &QAbstractSlider::actionTriggered, s, [w, s](int action) {
        ctl_state *cs = state_of(w);
        if (!cs || cs->quiet || !w->parent) return;
        int code = action == QAbstractSlider::SliderSingleStepAdd   ? SCROLL_LINEDOWN
                   : action == QAbstractSlider::SliderSingleStepSub ? SCROLL_LINEUP
                   : action == QAbstractSlider::SliderPageStepAdd   ? SCROLL_PAGEDOWN
                   : action == QAbstractSlider::SliderPageStepSub   ? SCROLL_PAGEUP
                   : action == QAbstractSlider::SliderToMinimum     ? SCROLL_TOP
                   : action == QAbstractSlider::SliderToMaximum     ? SCROLL_BOTTOM
                   : action == QAbstractSlider::SliderMove          ? SCROLL_THUMBTRACK
                                                                    : -1;
        if (code < 0) return;
        // The slider takes its new place first, so the parent reads it.
        s->setValue(s->sliderPosition());
        send_message(w->parent, MSG_HSCROLL, make_wparam((unsigned)code, (unsigned)s->sliderPosition()),
                     (intptr_t)w);
    });
    // Marks the end of a drag. The position in this message is 0, so a parent that wants the final
    // place has to ask trackbar_get_pos.
    QObject::connect(s, &QAbstractSlider::sliderReleased, s, [w]() {
        if (is_window(w) && w->parent)
            send_message(w->parent, MSG_HSCROLL, make_wparam(SCROLL_ENDSCROLL, 0), (intptr_t)w);
    });
    return s;
}

static QWidget *make_tab(win_rec *w, QWidget *pw) {
    QTabBar *t = new QTabBar(pw);
    t->setExpanding(false);
    t->setDrawBase(true);
    // Tabs that do not fit scroll with arrows: the strip is as wide as its box.
    t->setUsesScrollButtons(true);
    // Qt also emits this when the first tab is added or the current one is removed, so the tab_
    // routines raise quiet around such changes.
    QObject::connect(t, &QTabBar::currentChanged, t, [w](int) { notify(w, TAB_SELCHANGE); });
    return t;
}

// ===========================================================================
// Procedures: texts, focus, destruction
// ===========================================================================

// The control's text as the program reads it.
static std::string read_text(win_rec *w) {
    // What the user can edit is read from the widget, since the title holds just what the program
    // last wrote. Other controls return the title itself, with its "&" signs and line ends as
    // given, because label_text may have changed what the widget shows.
    QWidget *wd = w->client;
    if (auto *le = qobject_cast<QLineEdit *>(wd)) return qs_to_cp(le->text());
    if (auto *pe = qobject_cast<QPlainTextEdit *>(wd)) {
        QString t = pe->toPlainText();
        // Qt holds a line break as one character, the program as two: "a", break, "b" is 3
        // characters in the widget and 4 bytes here.
        t.replace("\n", "\r\n");
        return qs_to_cp(t);
    }
    if (auto *c = qobject_cast<QComboBox *>(wd)) return qs_to_cp(c->currentText());
    // A list has no text of its own; its entries are read through list_get_text.
    if (qobject_cast<QListWidget *>(wd)) return "";
    return w->title;
}

static void write_text(win_rec *w, const char *t) {
    // The title is kept for each kind of control, even where the widget shows nothing of it, such
    // as a list or a combo box without a field.
    w->title = t ? t : "";
    QWidget *wd = w->client;
    if (auto *le = qobject_cast<QLineEdit *>(wd)) {
        le->setText(cp_to_qs(w->title.c_str()));
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(wd)) {
        pe->setPlainText(label_text(w->title.c_str(), true));
    } else if (auto *c = qobject_cast<QComboBox *>(wd)) {
        if (c->lineEdit()) c->lineEdit()->setText(cp_to_qs(w->title.c_str()));
    } else if (auto *l = qobject_cast<QLabel *>(wd)) {
        l->setText(label_text(w->title.c_str(), false));
    } else if (auto *g = qobject_cast<QGroupBox *>(wd)) {
        g->setTitle(label_text(w->title.c_str(), false));
    } else if (auto *b = qobject_cast<QAbstractButton *>(wd)) {
        b->setText(label_text(w->title.c_str(), true));
        b->update();
    }
}

// One procedure serves all the classes registered below, and the branches tell the controls apart
// by widget type or stored kind. The state may be null here, both while create_window is running
// and after the entry is erased.
static intptr_t control_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    ctl_state *s = state_of(w);
    switch (msg) {
    case MSG_SETTEXT:
        write_text(w, (const char *)lp);
        return 1;
    case MSG_GETTEXT: {
        std::string t = read_text(w);
        char *buf = (char *)lp;
        int size = (int)wp;
        if (!buf || size <= 0) return 0;
        // Copies at most size-1 bytes and ends them with a NUL: "Monday" into a buffer of 5 gives
        // "Mond" and returns 4.
        int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
        memcpy(buf, t.data(), (size_t)n);
        buf[n] = 0;
        return n;
    }
    case MSG_GETTEXTLENGTH:
        // Counts bytes as MSG_GETTEXT writes them, with CR LF as two, so a buffer of this length
        // plus one holds the whole text.
        return (intptr_t)read_text(w).size();
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS:
        // Edits, lists and combo boxes tell their parent about focus; the other kinds pass over it
        // in silence.
        if (s) {
            bool set = msg == MSG_SETFOCUS;
            if (s->kind == CTL_EDIT) notify(w, set ? EDIT_SETFOCUS : EDIT_KILLFOCUS);
            if (s->kind == CTL_LIST) notify(w, set ? LIST_SETFOCUS : LIST_KILLFOCUS);
            if (s->kind == CTL_COMBO) notify(w, set ? COMBO_SETFOCUS : COMBO_KILLFOCUS);
        }
        return 0;
    case MSG_DESTROY:
        // The state pointer fetched at the top is dead after this line.
        ctl_states.erase(w);
        return 0;
    case MSG_CLOSE:
        // Answered here so that a close request does not reach default_window_proc.
        return 0;
    default:
        return default_window_proc(w, msg, wp, lp);
    }
}

static const char *class_of_kind(int kind) {
    switch (kind) {
    case CTL_STATIC:
        return "STATIC";
    case CTL_BUTTON:
    case CTL_CHECK:
    case CTL_RADIO:
    // Four kinds share one class; make_button tells them apart by pending_kind.
    case CTL_GROUP:
        return "BUTTON";
    case CTL_EDIT:
        return "EDITBOX";
    case CTL_LIST:
        return "LISTBOX";
    case CTL_COMBO:
        return "COMBOBOX";
    case CTL_TRACKBAR:
        return "TRACKBAR";
    case CTL_SCROLLBAR:
        return "SCROLLBAR";
    case CTL_TAB:
        return "TABSTRIP";
    default:
        // create_control takes null as an unknown kind and makes nothing.
        return nullptr;
    }
}

// The classes go with the window layer when it shuts down, so each call
// makes sure they are there.
static void register_controls() {
    register_native_class("STATIC", control_proc, make_static);
    register_native_class("BUTTON", control_proc, make_button);
    register_native_class("EDITBOX", control_proc, make_edit);
    register_native_class("LISTBOX", control_proc, make_list);
    register_native_class("COMBOBOX", control_proc, make_combo);
    register_native_class("TRACKBAR", control_proc, make_trackbar);
    register_native_class("TABSTRIP", control_proc, make_tab);
}

win_rec *create_control(int kind, int id, const char *text, uint32_t style, int x, int y, int width,
                        int height, win_rec *parent) {
    const char *cls = class_of_kind(kind);
    if (!cls || !is_window(parent)) return nullptr;
    register_controls();
    // The window gets just the visible and disabled bits of the style. The CS_ bits travel in
    // pending_style and are later kept in the control's entry.
    uint32_t ws = STYLE_CHILD | (style & (STYLE_VISIBLE | STYLE_DISABLED));
    if (kind == CTL_SCROLLBAR && (style & CS_VERT)) ws |= SCROLLBAR_VERT;
    pending_style = style;
    pending_kind = kind;
    win_rec *w = create_window(0, cls, text, ws, x, y, width, height, parent, id, nullptr);
    pending_style = 0;
    pending_kind = 0;
    if (!w) return nullptr;
    // A scroll bar gets no entry, so control_kind and control_style return 0 for it and the other
    // routines here that ask for the state pass it by.
    if (kind == CTL_SCROLLBAR) return w;
    ctl_state s{};
    s.kind = kind;
    s.style = style;
    if (kind == CTL_RADIO) {
        // A radio joins the group of the radio made just before it in the
        // same parent, unless it starts a group of its own.
        win_rec *prev = nullptr;
        // Ends with the last living child before this one. If that is not a radio, a new group
        // starts: radios A and B, a label and then radio C put A and B in one group and C in the
        // next. With no earlier child prev stays null, which also starts a group.
        for (win_rec *c : parent->children)
            if (c != w && !c->dead) prev = c;
        ctl_state *ps = state_of(prev);
        if ((style & CS_GROUPSTART) || !ps || ps->kind != CTL_RADIO)
            s.radio_group = ++radio_groups;
        else
            s.radio_group = ps->radio_group;
    }
    // Stored by assignment, so an entry left under the same address would be overwritten and not
    // mixed with the new one.
    ctl_states[w] = s;
    return w;
}

// ===========================================================================
// Buttons, edits, trackbars
// ===========================================================================

int button_get_check(win_rec *ctl) {
    ctl_state *s = state_of(ctl);
    if (!s) return CHECK_OFF;
    auto *b = qobject_cast<QAbstractButton *>(ctl->client);
    // A plain push button cannot be checked, so it reads as CHECK_OFF, and so does a group box,
    // for which the cast gives null.
    return b && b->isChecked() ? CHECK_ON : CHECK_OFF;
}

void button_set_check(win_rec *ctl, int state) {
    ctl_state *s = state_of(ctl);
    if (!s) return;
    // Sends no BUTTON_CLICKED and leaves the other radios of the group alone; a caller that turns
    // one radio on has to turn the others off itself.
    if (auto *b = qobject_cast<QAbstractButton *>(ctl->client))
        if (b->isCheckable()) b->setChecked(state != CHECK_OFF);
}

void button_click(win_rec *ctl) {
    if (!state_of(ctl)) return;
    // Takes the same path as the user's click: the check changes, a radio's group is settled and
    // the parent gets BUTTON_CLICKED. Qt ignores the call for a disabled button.
    if (auto *b = qobject_cast<QAbstractButton *>(ctl->client)) b->click();
}

void edit_limit_text(win_rec *ctl, int limit) {
    ctl_state *s = state_of(ctl);
    // A multi-line edit that is already too long is not cut here; its handler cuts it at the next
    // change of the text.
    if (s) set_limit(ctl->client, s, limit);
}

void edit_set_sel(win_rec *ctl, int start, int end) {
    if (!state_of(ctl)) return;
    QWidget *wd = ctl->client;
    // For a combo box the selection is that of its field. A box without one gives null, both casts
    // below fail and nothing happens.
    if (auto *c = qobject_cast<QComboBox *>(wd)) wd = c->lineEdit();
    if (auto *le = qobject_cast<QLineEdit *>(wd)) {
        int n = (int)le->text().size();
        // A negative start removes the selection and puts the caret at the end of the text.
        if (start < 0) {
            le->deselect();
            le->setCursorPosition(n);
            return;
        }
        // A negative or too large end means the end of the text, so 0 and -1 select everything.
        // setSelection wants a length: in "Monday", 2 and 4 select the two characters "nd".
        if (end < 0 || end > n) end = n;
        if (start > n) start = n;
        le->setSelection(start, end - start);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(wd)) {
        QTextCursor c = pe->textCursor();
        // Positions here count a line break as one character, while the text from MSG_GETTEXT has
        // two bytes for it. In "a", break, "b", the "b" is at 2 here and at 3 in that text.
        int n = (int)pe->toPlainText().size();
        if (start < 0) {
            c.movePosition(QTextCursor::End);
        } else {
            if (end < 0 || end > n) end = n;
            // The first call sets the anchor and the second moves the caret away from it, which
            // makes the selection; the caret ends at end.
            c.setPosition(start < n ? start : n);
            c.setPosition(end, QTextCursor::KeepAnchor);
        }
        pe->setTextCursor(c);
    }
}

// Without a selection both values are the caret's position. A handle that is not a control gives 0
// and 0, and the result is 1 in that case too. Either pointer may be null.
int edit_get_sel(win_rec *ctl, int *start, int *end) {
    int a = 0, b = 0;
    if (state_of(ctl)) {
        QWidget *wd = ctl->client;
        if (auto *c = qobject_cast<QComboBox *>(wd)) wd = c->lineEdit();
        if (auto *le = qobject_cast<QLineEdit *>(wd)) {
            if (le->hasSelectedText()) {
                a = le->selectionStart();
                b = a + (int)le->selectedText().size();
            } else {
                a = b = le->cursorPosition();
            }
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(wd)) {
            a = pe->textCursor().selectionStart();
            b = pe->textCursor().selectionEnd();
        }
    }
    if (start) *start = a;
    if (end) *end = b;
    return 1;
}

// A narrower range can move the slider, as Qt pulls the value inside it; the change is made under
// quiet.
void trackbar_set_range(win_rec *ctl, int min, int max) {
    ctl_state *s = state_of(ctl);
    auto *sl = s ? qobject_cast<QSlider *>(ctl->client) : nullptr;
    if (!sl) return;
    s->quiet++;
    sl->setRange(min, max);
    s->quiet--;
}

void trackbar_set_pos(win_rec *ctl, int pos) {
    ctl_state *s = state_of(ctl);
    auto *sl = s ? qobject_cast<QSlider *>(ctl->client) : nullptr;
    if (!sl) return;
    s->quiet++;
    // Qt holds the value to the range, so the range must be set first: 150 on a slider still at 0
    // to 100 ends up as 100.
    sl->setValue(pos);
    s->quiet--;
}

int trackbar_get_pos(win_rec *ctl) {
    auto *sl = state_of(ctl) ? qobject_cast<QSlider *>(ctl->client) : nullptr;
    return sl ? sl->value() : 0;
}

// ===========================================================================
// Lists and combo boxes
// ===========================================================================

static QListWidget *list_of(win_rec *ctl) {
    return state_of(ctl) ? qobject_cast<QListWidget *>(ctl->client) : nullptr;
}
// The list_ routines serve both kinds of control by trying list_of and combo_of. At most one of
// them gives a widget; when both give null, the routine falls through to its failure result.
static QComboBox *combo_of(win_rec *ctl) {
    return state_of(ctl) ? qobject_cast<QComboBox *>(ctl->client) : nullptr;
}

// Runs a change the program makes without telling the parent.
template <class F> static auto quietly(win_rec *ctl, F f) {
    // Raises the count while f runs, so signals that f causes stop in notify. f must return a
    // value, even one nobody uses, because it is passed on. For a control without state f still
    // runs, with nothing to raise.
    ctl_state *s = state_of(ctl);
    if (s) s->quiet++;
    auto r = f();
    // The entry goes when its window is destroyed, so the window is checked again before the count
    // is lowered.
    if (s && is_window(ctl)) s->quiet--;
    return r;
}

void list_redraw(win_rec *ctl) {
    if (QListWidget *l = list_of(ctl)) {
        // The entries are painted on the viewport, a widget of its own, so updating the list
        // widget alone would not redraw them.
        l->viewport()->update();
        l->update();
    }
}

void list_reset(win_rec *ctl) {
    quietly(ctl, [&]() {
        if (QListWidget *l = list_of(ctl)) l->clear();
        if (QComboBox *c = combo_of(ctl)) {
            // Clearing the box would empty its field too, so the typed text is saved and put back.
            QString keep = c->lineEdit() ? c->lineEdit()->text() : QString();
            c->clear();
            if (c->lineEdit()) c->lineEdit()->setText(keep);
        }
        return 0;
    });
}

int list_count(win_rec *ctl) {
    if (QListWidget *l = list_of(ctl)) return l->count();
    if (QComboBox *c = combo_of(ctl)) return c->count();
    return 0;
}

// The text of entry i as Qt holds it.
static QString entry_qtext(win_rec *ctl, int i) {
    if (QListWidget *l = list_of(ctl)) return l->item(i) ? l->item(i)->text() : QString();
    if (QComboBox *c = combo_of(ctl)) return c->itemText(i);
    return QString();
}

int list_insert(win_rec *ctl, int index, const char *text) {
    int n = list_count(ctl);
    // A place out of range means the end; -1 is thus a plain append.
    if (index < 0 || index > n) index = n;
    QString q = cp_to_qs(text ? text : "");
    return quietly(ctl, [&]() {
        if (QListWidget *l = list_of(ctl)) {
            l->insertItem(index, q);
            return index;
        }
        if (QComboBox *c = combo_of(ctl)) {
            QString keep = c->lineEdit() ? c->lineEdit()->text() : QString();
            // Qt chooses the first entry put into an empty box by itself. Remembering that nothing
            // was chosen before lets the lines below undo that.
            int cur = c->currentIndex();
            c->insertItem(index, q);
            // An editable combo keeps what its field showed; a list keeps no choice made for it.
            if (cur < 0) c->setCurrentIndex(-1);
            if (c->lineEdit()) c->lineEdit()->setText(keep);
            return index;
        }
        return (int)LIST_NONE;
    });
}

int list_add(win_rec *ctl, const char *text) {
    ctl_state *s = state_of(ctl);
    if (!s) return LIST_NONE;
    int n = list_count(ctl), at = n;
    // A box without CS_SORTED appends. Halving needs entries that are already in order, which
    // list_insert at a place picked by the caller does not ensure.
    if (s->style & CS_SORTED) {
        // The entries are kept in order, so the place after the last entry
        // not greater than the text is found by halving: a list filled one
        // sorted add at a time stays linear in its length.
        QString q = cp_to_qs(text ? text : "");
        // Example: with "Ant", "Bee" and "Fox", adding "bee" looks at place 1, which is equal, so
        // lo becomes 2; place 2 is greater, so hi becomes 2. The text goes in at 2, after its
        // equal.
        int lo = 0, hi = n;
        while (lo < hi) {
            int mid = lo + (hi - lo) / 2;
            if (QString::compare(entry_qtext(ctl, mid), q, Qt::CaseInsensitive) <= 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        at = lo;
    }
    return list_insert(ctl, at, text);
}

int list_delete(win_rec *ctl, int index) {
    if (index < 0 || index >= list_count(ctl)) return LIST_NONE;
    return quietly(ctl, [&]() {
        // takeItem hands the entry over to the caller, so it must be deleted here.
        if (QListWidget *l = list_of(ctl)) delete l->takeItem(index);
        if (QComboBox *c = combo_of(ctl)) c->removeItem(index);
        // The result is the number of entries left, not the place deleted.
        return list_count(ctl);
    });
}

int list_get_text(win_rec *ctl, int index, char *buf, int size) {
    // Emptied before the checks, so a caller that ignores a failure finds an empty text and not
    // old bytes.
    if (buf && size > 0) buf[0] = 0;
    if (index < 0 || index >= list_count(ctl)) return LIST_NONE;
    std::string t = qs_to_cp(entry_qtext(ctl, index));
    // Without a buffer the call measures: it returns the length without the NUL.
    if (!buf || size <= 0) return (int)t.size();
    int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
    memcpy(buf, t.data(), (size_t)n);
    buf[n] = 0;
    return n;
}

int list_set_data(win_rec *ctl, int index, intptr_t data) {
    if (index < 0 || index >= list_count(ctl)) return LIST_NONE;
    // Stored as a qlonglong because owner_delegate and list_get_data ask for that very type.
    QVariant v = QVariant::fromValue((qlonglong)data);
    if (QListWidget *l = list_of(ctl)) l->item(index)->setData(Qt::UserRole, v);
    if (QComboBox *c = combo_of(ctl)) c->setItemData(index, v, Qt::UserRole);
    return 1;
}

intptr_t list_get_data(win_rec *ctl, int index) {
    if (index < 0 || index >= list_count(ctl)) return LIST_NONE;
    if (QListWidget *l = list_of(ctl)) return (intptr_t)l->item(index)->data(Qt::UserRole).value<qlonglong>();
    if (QComboBox *c = combo_of(ctl)) return (intptr_t)c->itemData(index, Qt::UserRole).value<qlonglong>();
    return LIST_NONE;
}

int list_get_sel(win_rec *ctl) {
    if (QListWidget *l = list_of(ctl)) {
        QListWidgetItem *it = l->currentItem();
        // The current entry need not be marked, for instance after its mark was toggled off in a
        // multiple-selection list; that counts as no choice.
        return it && it->isSelected() ? l->row(it) : (int)LIST_NONE;
    }
    if (QComboBox *c = combo_of(ctl)) return c->currentIndex();
    return LIST_NONE;
}

int list_set_sel(win_rec *ctl, int index) {
    // Too large an index is refused and the choice stays as it was, while a negative one clears
    // it. Both return LIST_NONE.
    if (index >= list_count(ctl)) return LIST_NONE;
    return quietly(ctl, [&]() {
        if (QListWidget *l = list_of(ctl)) {
            if (index < 0) {
                l->setCurrentRow(-1);
                // Moving the current row away does not by itself remove the marks of a
                // multiple-selection list, so they are cleared as well.
                l->clearSelection();
            } else {
                l->setCurrentRow(index);
                l->scrollToItem(l->item(index));
            }
        }
        if (QComboBox *c = combo_of(ctl)) {
            c->setCurrentIndex(index < 0 ? -1 : index);
            // Dropping the choice here empties the field too, unlike list_reset and list_insert,
            // which keep its text.
            if (index < 0 && c->lineEdit()) c->lineEdit()->clear();
        }
        return index < 0 ? (int)LIST_NONE : index;
    });
}

int list_select_item(win_rec *ctl, int index, int on) {
    QListWidget *l = list_of(ctl);
    if (!l || index < 0 || index >= l->count()) return 0;
    return quietly(ctl, [&]() {
        // Changes the mark of this entry without making it the current one, so list_get_sel may go
        // on reporting another row.
        l->item(index)->setSelected(on != 0);
        return 1;
    });
}

int list_is_selected(win_rec *ctl, int index) {
    QListWidget *l = list_of(ctl);
    if (!l || index < 0 || index >= l->count()) return 0;
    return l->item(index)->isSelected() ? 1 : 0;
}

int list_top_index(win_rec *ctl) {
    QListWidget *l = list_of(ctl);
    if (!l || !l->count()) return LIST_NONE;
    // The entry under a point just inside the top left corner is the first one in view. If none
    // lies there, the answer is 0.
    QListWidgetItem *it = l->itemAt(2, 2);
    return it ? l->row(it) : 0;
}

int list_find(win_rec *ctl, int after, const char *text, int exact) {
    QString q = cp_to_qs(text ? text : "");
    int n = list_count(ctl);
    for (int k = 0; k < n; k++) {
        // The search starts behind after and wraps around, coming to after itself last: with 5
        // entries and after 3 the order is 4, 0, 1, 2, 3. A negative after starts at 0. An empty
        // list skips the loop, so there is no division by zero.
        int i = (after + 1 + k) % n;
        if (after < 0) i = k;
        QString t = entry_qtext(ctl, i);
        // Letter case is ignored both ways; exact asks for the whole text, otherwise the beginning
        // is enough.
        if (exact ? QString::compare(t, q, Qt::CaseInsensitive) == 0 : t.startsWith(q, Qt::CaseInsensitive))
            return i;
        if (after < 0 && k == n - 1) break;
    }
    return LIST_NONE;
}

int list_select_string(win_rec *ctl, int after, const char *text) {
    int i = list_find(ctl, after, text, 0);
    // Goes through list_set_sel, so the parent is not told and the caller has to act on the new
    // choice itself.
    if (i != LIST_NONE) list_set_sel(ctl, i);
    return i;
}

int list_item_rect(win_rec *ctl, int index, rect_rec *r) {
    if (!r || index < 0 || index >= list_count(ctl)) return 0;
    QRect q;
    if (QListWidget *l = list_of(ctl)) {
        q = l->visualItemRect(l->item(index));
        // visualItemRect counts from the viewport; this moves the result into the list widget's
        // own coordinates, past its frame.
        q.translate(l->viewport()->mapTo(l, QPoint(0, 0)));
    } else if (QComboBox *c = combo_of(ctl)) {
        QAbstractItemView *v = c->view();
        // A combo box's entries have a place on the screen just while its list is open.
        if (!v || !v->isVisible()) return 0;
        q = v->visualRect(v->model()->index(index, 0));
        // The opened list is a window of its own, so the corner goes through screen coordinates to
        // reach those of the box. It can lie outside the box, for instance below it.
        q.moveTopLeft(c->mapFromGlobal(v->viewport()->mapToGlobal(q.topLeft())));
    }
    // The right and bottom edges stored below lie one past the last pixel, hence left plus width:
    // left 10 and width 50 give 60, where QRect::right() would say 59.
    if (q.isEmpty()) return 0;
    *r = rect_rec{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    return 1;
}

// ===========================================================================
// Tab strips
// ===========================================================================

static QTabBar *tabs_of(win_rec *ctl) {
    return state_of(ctl) ? qobject_cast<QTabBar *>(ctl->client) : nullptr;
}

void tab_reset(win_rec *ctl) {
    QTabBar *t = tabs_of(ctl);
    if (!t) return;
    ctl_state *s = state_of(ctl);
    // Removing the current tab makes Qt choose another, and each such step would otherwise tell
    // the parent TAB_SELCHANGE.
    s->quiet++;
    while (t->count()) t->removeTab(0);
    s->quiet--;
}

int tab_insert(win_rec *ctl, int index, const char *text) {
    QTabBar *t = tabs_of(ctl);
    if (!t) return LIST_NONE;
    ctl_state *s = state_of(ctl);
    s->quiet++;
    // As with list_insert, a place out of range means the end. The first tab added becomes the
    // current one without the parent being told.
    if (index < 0 || index > t->count()) index = t->count();
    int at = t->insertTab(index, label_text(text, false));
    s->quiet--;
    return at;
}

int tab_count(win_rec *ctl) {
    QTabBar *t = tabs_of(ctl);
    return t ? t->count() : 0;
}

int tab_get_sel(win_rec *ctl) {
    QTabBar *t = tabs_of(ctl);
    // LIST_NONE stands both for a strip without tabs and for a handle that is not a tab strip.
    return t && t->currentIndex() >= 0 ? t->currentIndex() : LIST_NONE;
}

int tab_set_sel(win_rec *ctl, int index) {
    QTabBar *t = tabs_of(ctl);
    if (!t || index < 0 || index >= t->count()) return LIST_NONE;
    ctl_state *s = state_of(ctl);
    // The parent gets no TAB_SELCHANGE from this, so the caller must switch the page shown itself.
    s->quiet++;
    t->setCurrentIndex(index);
    s->quiet--;
    return index;
}

int tab_item_rect(win_rec *ctl, int index, rect_rec *r) {
    QTabBar *t = tabs_of(ctl);
    if (!t || !r || index < 0 || index >= t->count()) return 0;
    QRect q = t->tabRect(index);
    *r = rect_rec{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    return 1;
}

int list_set_item_height(win_rec *ctl, int height) {
    ctl_state *s = state_of(ctl);
    if (!s || height <= 0) return 0;
    // Fills the field that owner_item_height keeps its answer in, so the parent is no longer asked
    // for a shared height. Just the owner-drawn delegate reads it; plain entries keep Qt's height.
    s->item_height = height;
    // Qt keeps the sizes it measured, so the list has to be laid out again for the new height to
    // show.
    if (QListWidget *l = list_of(ctl)) l->doItemsLayout();
    return 1;
}

int list_set_variable_heights(win_rec *ctl, int on) {
    ctl_state *s = state_of(ctl);
    QListWidget *l = list_of(ctl);
    // Without the owner-drawn delegate nobody would ask the parent for heights, so other lists are
    // refused. Unlike list_set_item_height, this does not lay the list out again.
    if (!s || !l || !(s->style & CS_OWNERDRAW)) return 0;
    s->variable = on != 0;
    l->setUniformItemSizes(!on);
    return 1;
}

int list_set_column_width(win_rec *ctl, int width) {
    ctl_state *s = state_of(ctl);
    QListWidget *l = list_of(ctl);
    if (!s || !l || width <= 0) return 0;
    // The same width again leaves the layout alone and still counts as success.
    if (s->column_width == width) return 1;
    // Read by owner_delegate::sizeHint, so the width acts on owner-drawn entries; plain ones keep
    // their own width while still being set in columns.
    s->column_width = width;
    // Entries run down a column, then on in the next one to the right.
    l->setFlow(QListView::TopToBottom);
    // A full column goes on in the next: with room for 5 entries in a column, entry 7 is the third
    // of the second column. Adjust lays them out again when the list changes size, and as the
    // columns grow sideways no vertical scroll bar is wanted.
    l->setWrapping(true);
    l->setResizeMode(QListView::Adjust);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->doItemsLayout();
    return 1;
}

int list_get_column_width(win_rec *ctl) {
    ctl_state *s = state_of(ctl);
    return s ? s->column_width : 0;
}

int list_get_item_height(win_rec *ctl) {
    ctl_state *s = state_of(ctl);
    if (!s) return 0;
    // The first call for such a control may send MSG_MEASUREITEM to the parent, so the parent must
    // be ready to answer it by then.
    if (s->style & CS_OWNERDRAW)
        return owner_item_height(ctl, s->kind == CTL_LIST ? OWNER_LISTBOX : OWNER_COMBOBOX);
    if (QListWidget *l = list_of(ctl))
        if (l->count() > 0) return l->visualItemRect(l->item(0)).height();
    // A combo box or an empty list has no entry to measure, so the height is estimated as the
    // font's height plus 2.
    return ctl->client ? ctl->client->fontMetrics().height() + 2 : 0;
}

// Both calls reach the overrides in notify_combo and quiet is not raised, so the parent gets
// COMBO_DROPDOWN or COMBO_CLOSEUP just as when the user opens or closes the list.
void combo_show_list(win_rec *ctl, int show) {
    if (QComboBox *c = combo_of(ctl)) {
        if (show)
            c->showPopup();
        else
            c->hidePopup();
    }
}
