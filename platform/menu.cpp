// Menus on QMenuBar and QMenu, accelerator tables, and the resource text
// forms of both.
//
// Our menu_rec is the truth: its items hold id, text, flags and data, and
// each item's QAction mirrors them at once. Qt's own checking on trigger is
// undone, a "disabled but not grayed" item is an enabled action whose choice
// is ignored, and the tab in an item text is Qt's shortcut column too.
//
// Index (each part begins at its banner below):
//   - Mirroring items into actions
//   - Owner-drawn pictures and the opening notice
//   - Building
//   - State
//   - Bars on windows
//   - Popups
//   - Resource text
//   - Accelerators
#include "platform/menu.h"

#include "platform/codec.h"
#include "platform/dc_internal.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/resource.h"
#include "platform/window_internal.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

// Keeps the program's menus as plain records and mirrors them into Qt: the building calls edit a
// menu's item vector, while show_item, hide_item and apply_state bring the QActions in line. A
// choice returns from Qt through item_chosen, which posts MSG_COMMAND to the owning window or, for
// a popup that returns its choice, stores the id for track_popup_menu. Menus stand in all_menus
// from creation until destroy_menu, and menu_alive looks them up there because a message handler
// may destroy one midway. The resource readers build through the same calls, and accelerator
// tables are lists matched against key messages.
struct menu_item {
    unsigned flags;
    unsigned id;
    menu_rec *sub;
    std::string text;
    uintptr_t data;
    QAction *action;
};

// A menu owns the sub-menus in its items: destroy_menu takes them along. The parent pointer is the
// way back up and must be cleared whenever a sub-menu is taken out. A bar has no widget until
// menu_attach; a popup has one from the start if the application object exists.
struct menu_rec {
    bool bar;
    std::vector<menu_item> items;
    QMenuBar *qbar;   // bars, made when first set on a window
    QMenu *qmenu;     // popups
    win_rec *window;  // bars: the window it is set on
    menu_rec *parent; // the menu holding this one as a sub-menu
};

// Bars, popups and sub-menus alike, from new_menu to destroy_menu.
static std::vector<menu_rec *> all_menus;
static win_rec *track_owner; // window of the popup being tracked
// Above 0 while track_popup_menu runs; it can be nested.
static int track_depth;
static bool track_return;
// The id picked in a popup that returns its choice; 0 when nothing was picked.
static unsigned track_choice;

// Compares addresses without following m, so it can be asked about a menu that may already be
// gone.
static bool menu_alive(menu_rec *m) {
    for (menu_rec *x : all_menus)
        if (x == m) return true;
    return false;
}

// The window told about a menu: the bar's window, or the tracking owner.
static win_rec *menu_owner(menu_rec *m) {
    // Climbs to the bar, if there is one, and answers with its window. A chain without a bar
    // belongs to the tracked popup.
    for (menu_rec *p = m; p; p = p->parent)
        if (p->bar) return is_window(p->window) ? p->window : nullptr;
    return is_window(track_owner) ? track_owner : nullptr;
}

// Null for a bar not yet set on a window; callers must allow for that.
static QWidget *widget_of(menu_rec *m) {
    return m->bar ? static_cast<QWidget *>(m->qbar) : static_cast<QWidget *>(m->qmenu);
}

// ===========================================================================
// Mirroring items into actions
// ===========================================================================

static void apply_state(menu_item &it) {
    QAction *a = it.action;
    // Without a widget there is no action yet. The flags and text stay in the item, and
    // make_action applies them later.
    if (!a) return;
    if (!(it.flags & MENU_SEPARATOR)) a->setText(cp_to_qs(it.text.c_str()));
    // Only grayed items are disabled in Qt. An item that is merely MENU_DISABLED looks normal, and
    // item_chosen ignores its choice.
    a->setEnabled(!(it.flags & MENU_GRAYED));
    bool checked = (it.flags & MENU_CHECKED) != 0;
    // Checkable only while checked, so an unchecked action has no check mark for Qt to flip when
    // it is triggered.
    a->setCheckable(checked);
    a->setChecked(checked);
}

static void item_chosen(menu_rec *m, unsigned id);

static QAction *make_action(menu_rec *m, menu_item &it) {
    QObject *owner = widget_of(m);
    QAction *a;
    if (it.flags & MENU_SEPARATOR) {
        a = new QAction(owner);
        a->setSeparator(true);
    } else if ((it.flags & MENU_POPUP) && it.sub) {
        // A sub-menu is represented by its QMenu's own action. That action belongs to the QMenu,
        // which is why hide_item must not delete it.
        a = it.sub->qmenu->menuAction();
    } else {
        a = new QAction(owner);
        // The id is captured by value, not a reference to the item, because the item vector moves
        // its elements as it grows or shrinks. The menu pointer is checked by item_chosen before
        // use.
        unsigned id = it.id;
        QObject::connect(a, &QAction::triggered, a, [m, id]() { item_chosen(m, id); });
    }
    it.action = a;
    apply_state(it);
    return a;
}

static void show_item(menu_rec *m, size_t index) {
    QWidget *wd = widget_of(m);
    if (!wd) return;
    menu_item &it = m->items[index];
    QAction *before = nullptr;
    // Finds the next item that already has an action and inserts before it; with none, Qt appends.
    // When build_widget fills a new bar no later item has an action, so each one lands at the end
    // in order.
    for (size_t j = index + 1; j < m->items.size() && !before; j++) before = m->items[j].action;
    QAction *a = make_action(m, it);
    wd->insertAction(before, a);
}

// Takes the item out of the widget and deletes its action, except for a sub-menu's. Clearing the
// pointer lets apply_state and show_item treat the item as not shown.
static void hide_item(menu_rec *m, menu_item &it) {
    QWidget *wd = widget_of(m);
    if (it.action && wd) wd->removeAction(it.action);
    if (it.action && !((it.flags & MENU_POPUP) && it.sub)) delete it.action;
    it.action = nullptr;
}

// Catches up on items recorded before the bar had a widget. Popups do not need it, as theirs
// exists from the start.
static void build_widget(menu_rec *m) {
    for (size_t i = 0; i < m->items.size(); i++) show_item(m, i);
}

// ===========================================================================
// Owner-drawn pictures and the opening notice
// ===========================================================================

// An owner-drawn item shows the program's picture of it as the whole
// item: the action carries the picture (and the one for the selected
// state) and the menu's style paints it in place of Qt's own item.
static const char *const od_plain = "tarvex_owner_drawn";
static const char *const od_selected = "tarvex_owner_drawn_selected";
static const char *const od_size = "tarvex_owner_drawn_size"; // as the owner measured it

// The action of a menu whose text an item option shows.
static QAction *option_action(const QStyleOption *opt, const QWidget *w) {
    auto *menu = qobject_cast<const QMenu *>(w);
    auto *mi = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
    if (!menu || !mi) return nullptr;
    // The position identifies the item when the option carries a rectangle. Without one the text
    // has to do, and then only actions that hold an owner's picture qualify.
    if (!mi->rect.isEmpty())
        if (QAction *a = menu->actionAt(mi->rect.center())) return a;
    for (QAction *a : menu->actions())
        if (a->text() == mi->text && a->property(od_plain).isValid()) return a;
    return nullptr;
}

// Replaces Qt's size and drawing for items that carry the owner's pictures and leaves the others
// to the base style.
struct owner_draw_style : QProxyStyle {
    QSize sizeFromContents(ContentsType t, const QStyleOption *opt, const QSize &size,
                           const QWidget *w) const override {
        if (t == CT_MenuItem)
            if (QAction *a = option_action(opt, w)) {
                // The measured size comes before the picture's, because draw_owner_items may draw
                // the picture wider, up to the menu's full item width.
                QVariant z = a->property(od_size), v = a->property(od_plain);
                if (z.isValid()) return z.toSize();
                if (v.isValid()) return v.value<QPixmap>().size();
            }
        return QProxyStyle::sizeFromContents(t, opt, size, w);
    }
    void drawControl(ControlElement e, const QStyleOption *opt, QPainter *p,
                     const QWidget *w) const override {
        if (e == CE_MenuItem)
            if (QAction *a = option_action(opt, w)) {
                // Without a picture for the selected state, the plain one is shown there too.
                bool sel = (opt->state & State_Selected) && a->property(od_selected).isValid();
                QVariant v = a->property(sel ? od_selected : od_plain);
                if (v.isValid()) {
                    QPixmap pm = v.value<QPixmap>();
                    // The fill colour is taken from the picture's right edge at half height: for
                    // 120 by 20 pixels, the pixel at 119, 10.
                    QImage img = pm.toImage();
                    // The item's background beyond the picture's width.
                    if (img.width() > 0 && img.height() > 0)
                        p->fillRect(opt->rect, QColor(img.pixel(img.width() - 1, img.height() / 2)));
                    p->drawPixmap(opt->rect.topLeft(), pm);
                    return;
                }
            }
        QProxyStyle::drawControl(e, opt, p, w);
    }
};

// The picture of one item drawn by the owner in a state, or a null pixmap.
static QPixmap owner_picture(menu_rec *m, win_rec *owner, const menu_item &it, const measure_item_rec &mi,
                             unsigned st) {
    // The owner paints on a temporary canvas window of the item's size, both in the record's
    // window field and as its rectangle from 0, 0.
    win_rec *cv = win_create_canvas(mi.width, mi.height);
    if (!cv) return QPixmap();
    draw_item_rec di{OWNER_MENU, 0, it.id,  DRAW_ENTIRE, st, cv, rect_rec{0, 0, mi.width, mi.height},
                     it.data,    m, nullptr};
    send_message(owner, MSG_DRAWITEM, 0, (intptr_t)&di);
    QPixmap pm;
    // The handler may have destroyed the menu, so it is checked again. The image is copied into a
    // pixmap before the canvas that holds it is destroyed.
    if (menu_alive(m) && win_backing(cv)) pm = QPixmap::fromImage(*win_backing(cv));
    destroy_window(cv);
    return pm;
}

// The menu's items laid out again: its item widths follow the pictures.
static void relayout(QMenu *menu) {
    // Sent directly rather than posted, so the geometry draw_owner_items reads right afterwards
    // already follows the new sizes.
    QEvent ev(QEvent::StyleChange);
    QCoreApplication::sendEvent(menu, &ev);
}

// Runs each time the menu is about to show, so the pictures follow the items' current flags and
// data.
static void draw_owner_items(menu_rec *m, win_rec *owner) {
    // The items are measured and drawn in the menu's own font.
    font_menu_items(1);
    struct font_back {
        // A destructor restores the font so that the early returns below do so as well.
        ~font_back() { font_menu_items(0); }
    } back;
    // Measured first, each item standing in at its measured size, so that
    // the menu's width is known; then drawn that wide.
    std::vector<measure_item_rec> sizes(m->items.size());
    QAction *any = nullptr;
    for (size_t i = 0; i < m->items.size() && owner; i++) {
        menu_item &it = m->items[i];
        if (!(it.flags & MENU_OWNERDRAW) || !it.action) continue;
        // Width and height start at 0. An owner that does not fill them in gets no picture for
        // this item.
        measure_item_rec mi{OWNER_MENU, 0, it.id, 0, 0, it.data};
        send_message(owner, MSG_MEASUREITEM, 0, (intptr_t)&mi);
        // The handler may have closed the window, destroyed the menu or changed its items. From
        // here the item is reached by its index again, since the reference taken above may no
        // longer hold.
        if (!is_window(owner) || !menu_alive(m) || i >= m->items.size() || !m->items[i].action) return;
        sizes[i] = mi;
        if (mi.width <= 0 || mi.height <= 0) continue;
        // The blank picture marks the item as owner-drawn for option_action, and the size beside
        // it lets the style lay out the menu before anything is really drawn.
        QPixmap stand_in(mi.width, mi.height);
        stand_in.fill(Qt::white);
        m->items[i].action->setProperty(od_plain, stand_in);
        m->items[i].action->setProperty(od_size, QSize(mi.width, mi.height));
        any = m->items[i].action;
    }
    if (!any) return;
    // One style object serves every owner-drawn menu. QWidget::setStyle does not take ownership,
    // so it is made once and kept.
    static owner_draw_style *style = new owner_draw_style();
    int item_w = 0;
    if (m->qmenu) {
        // Setting the style makes Qt lay the items out by itself; when the style is already in
        // place the layout has to be asked for.
        if (m->qmenu->style() != style)
            m->qmenu->setStyle(style);
        else
            relayout(m->qmenu);
        item_w = m->qmenu->actionGeometry(any).width();
    }
    for (size_t i = 0; i < m->items.size() && i < sizes.size(); i++) {
        menu_item &it = m->items[i];
        measure_item_rec mi = sizes[i];
        if (!(it.flags & MENU_OWNERDRAW) || !it.action) continue;
        if (mi.width <= 0 || mi.height <= 0 || !is_window(owner) || !menu_alive(m)) continue;
        // Widened to the laid-out item width: an item measured at 80 in a menu whose items are 120
        // wide is drawn at 120, so its background reaches the edge.
        if (item_w > mi.width) mi.width = item_w;
        unsigned st = 0;
        if (it.flags & MENU_GRAYED) st |= STATE_GRAYED;
        if (it.flags & MENU_DISABLED) st |= STATE_DISABLED;
        if (it.flags & MENU_CHECKED) st |= STATE_CHECKED;
        QPixmap plain = owner_picture(m, owner, it, mi, st);
        // Each item is drawn twice, so the highlight can move while the menu is open without
        // asking the owner again.
        QPixmap selected = menu_alive(m) ? owner_picture(m, owner, it, mi, st | STATE_SELECTED) : QPixmap();
        if (!menu_alive(m) || i >= m->items.size() || !m->items[i].action || plain.isNull()) continue;
        QAction *a = m->items[i].action;
        a->setProperty(od_plain, plain);
        if (!selected.isNull()) a->setProperty(od_selected, selected);
    }
    if (m->qmenu) relayout(m->qmenu);
}

namespace {
// Makes QMenu's protected initStyleOption callable from plain_text_left.
struct probe_menu : QMenu {
    using QMenu::initStyleOption;
};
} // namespace

// Where the style starts a plain item's text in its item rectangle: one
// ticked item drawn with a text and without, the first column that differs.
static int plain_text_left() {
    if (!QApplication::instance()) return -1;
    probe_menu menu;
    menu.setFont(QApplication::font("QMenu"));
    QAction *a = menu.addAction("MMMM");
    a->setCheckable(true);
    a->setChecked(true);
    QStyleOptionMenuItem opt;
    menu.initStyleOption(&opt, a);
    int w = 300, h = opt.fontMetrics.height() + 8;
    opt.rect = QRect(0, 0, w, h);
    // Identical but for the text, so any pixel that differs between the two images belongs to the
    // text.
    QStyleOptionMenuItem bare = opt;
    bare.text = QString();
    QImage with(w, h, QImage::Format_ARGB32), without(w, h, QImage::Format_ARGB32);
    with.fill(Qt::white);
    without.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read below.
        QPainter p(&with);
        menu.style()->drawControl(QStyle::CE_MenuItem, &opt, &p, &menu);
    }
    {
        QPainter p(&without);
        menu.style()->drawControl(QStyle::CE_MenuItem, &bare, &p, &menu);
    }
    // Goes column by column, so the first difference found is the leftmost one. No difference at
    // all gives -1.
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++)
            if (with.pixel(x, y) != without.pixel(x, y)) return x;
    return -1;
}

// Worked out on the first call and kept for the rest of the run.
int menu_check_width() {
    static int width = -1;
    if (width < 0) {
        int left = plain_text_left();
        // Text starting at 28 gives 28 - 6 = 22. At 14 or less, which includes the -1 of a failed
        // probe, the width is 15.
        width = left > 6 + 8 ? left - 6 : 15;
    }
    return width;
}

// Also 0 for a menu that has no parent, such as a popup tracked on its own.
static int position_in_parent(menu_rec *m) {
    if (!m->parent) return 0;
    for (size_t i = 0; i < m->parent->items.size(); i++)
        if (m->parent->items[i].sub == m) return (int)i;
    return 0;
}

static void about_to_show(menu_rec *m) {
    win_rec *owner = menu_owner(m);
    if (!owner) return;
    // Sent, not posted, so the owner can check, gray or change items before the menu appears. It
    // may also destroy the menu, hence the test before drawing.
    send_message(owner, MSG_INITMENUPOPUP, (uintptr_t)m, make_lparam(position_in_parent(m), 0));
    if (menu_alive(m)) draw_owner_items(m, owner);
}

// Runs when Qt triggers an action. The menu may have been destroyed since the action was
// connected, so it is looked up first.
static void item_chosen(menu_rec *m, unsigned id) {
    if (!menu_alive(m)) return;
    for (menu_item &it : m->items)
        if (it.id == id && !(it.flags & (MENU_POPUP | MENU_SEPARATOR))) {
            apply_state(it); // undo Qt's own toggling
            if (it.flags & (MENU_DISABLED | MENU_GRAYED)) return;
            break;
        }
    // In return mode the id is only stored; track_popup_menu hands it to its caller and no
    // MSG_COMMAND goes out.
    if (track_depth > 0 && track_return) {
        track_choice = id;
        return;
    }
    // Posted, so the program handles the command after Qt has finished with the trigger, and may
    // then destroy the menu.
    if (win_rec *w = menu_owner(m)) post_message(w, MSG_COMMAND, make_wparam(id, 0), 0);
}

// ===========================================================================
// Building
// ===========================================================================

static menu_rec *new_menu(bool bar) {
    win_layer_init();
    menu_rec *m = new menu_rec();
    m->bar = bar;
    // A bar waits for menu_attach to get its widget. The popup widget is made without a parent, so
    // destroy_menu has to dispose of it.
    if (!bar && QApplication::instance()) {
        m->qmenu = new QMenu();
        m->qmenu->setAttribute(Qt::WA_NoMouseReplay); // the closing click does not reach the window below
        // The popup is the connection's context, so the connection ends with it.
        QObject::connect(m->qmenu, &QMenu::aboutToShow, m->qmenu, [m]() { about_to_show(m); });
    }
    all_menus.push_back(m);
    return m;
}

menu_rec *create_menu() {
    return new_menu(true);
}
menu_rec *create_popup_menu() {
    return new_menu(false);
}

// Destroys the menu with all its sub-menus and unhooks it from its window or parent. A dead or
// unknown menu gives 0 and nothing is touched.
int destroy_menu(menu_rec *m) {
    if (!menu_alive(m)) return 0;
    // Off the window first, so the window is not left pointing at a deleted bar.
    if (m->bar && is_window(m->window) && get_menu(m->window) == m) set_menu(m->window, nullptr);
    for (menu_item &it : m->items) {
        hide_item(m, it);
        if (it.sub) {
            // Cleared before the recursion: otherwise the sub-menu would look for itself in this
            // menu and erase an entry from the vector being walked.
            it.sub->parent = nullptr;
            destroy_menu(it.sub);
        }
    }
    m->items.clear();
    if (m->parent) { // still inside another menu: take it out there
        menu_rec *p = m->parent;
        for (size_t i = 0; i < p->items.size(); i++)
            if (p->items[i].sub == m) {
                hide_item(p, p->items[i]);
                p->items.erase(p->items.begin() + (long)i);
                break;
            }
    }
    // Leaves the list before the memory is freed, so menu_alive answers no from then on.
    for (size_t i = 0; i < all_menus.size(); i++)
        if (all_menus[i] == m) {
            all_menus.erase(all_menus.begin() + (long)i);
            break;
        }
    delete m->qbar;
    // Deleted later because the call may come from inside the popup's own signal, for instance
    // while the owner handles MSG_INITMENUPOPUP.
    if (m->qmenu) m->qmenu->deleteLater();
    delete m;
    return 1;
}

// With MENU_POPUP the id argument carries the sub-menu's pointer and the item gets id 0. The
// pointer is not checked here; insert_at and modify_menu do that. Data and action start empty.
static menu_item make_item(unsigned flags, uintptr_t id, const char *text) {
    menu_item it{};
    it.flags = flags;
    if (flags & MENU_POPUP) {
        it.sub = reinterpret_cast<menu_rec *>(id);
        it.id = 0;
    } else {
        it.id = (unsigned)id;
    }
    if (!(flags & MENU_SEPARATOR)) it.text = text ? text : "";
    return it;
}

// Index of the item `where` names, or -1.
static int find_item(menu_rec *m, unsigned where, unsigned by) {
    if (!menu_alive(m)) return -1;
    if (by & MENU_BYPOSITION) return where < m->items.size() ? (int)where : -1;
    // Popups and separators have no command id, so a search for id 0 does not stop at them.
    for (size_t i = 0; i < m->items.size(); i++)
        if (!(m->items[i].flags & (MENU_POPUP | MENU_SEPARATOR)) && m->items[i].id == where) return (int)i;
    return -1;
}

// Finds an item by command id in a menu and its sub-menus.
static bool find_deep(menu_rec *m, unsigned where, unsigned by, menu_rec **owner, int *index) {
    // This menu's own items come first, then its sub-menus in order, depth first; the first match
    // wins.
    int i = find_item(m, where, by);
    if (i >= 0) {
        *owner = m, *index = i;
        return true;
    }
    // A position counts in the given menu only and is not looked for in sub-menus.
    if (by & MENU_BYPOSITION) return false;
    for (menu_item &it : m->items)
        if (it.sub && find_deep(it.sub, where, by, owner, index)) return true;
    return false;
}

// Common end of append_menu and insert_menu. A position past the end appends.
static int insert_at(menu_rec *m, size_t pos, unsigned flags, uintptr_t id, const char *text) {
    menu_item it = make_item(flags, id, text);
    // Refuses a sub-menu that is no longer alive, and a bar, which has no popup widget to open.
    // Nothing has been changed at this point.
    if ((flags & MENU_POPUP) && (!menu_alive(it.sub) || it.sub->bar)) return 0;
    if (it.sub) it.sub->parent = m;
    if (pos > m->items.size()) pos = m->items.size();
    // The item must be in the vector before show_item, which finds it and its followers by index.
    m->items.insert(m->items.begin() + (long)pos, it);
    show_item(m, pos);
    return 1;
}

int append_menu(menu_rec *m, unsigned flags, uintptr_t id, const char *text) {
    if (!menu_alive(m)) return 0;
    return insert_at(m, m->items.size(), flags, id, text);
}

// By position the item goes to that index of m. By id it goes in front of the item found, which
// may lie in a sub-menu; an unknown id inserts nothing. The position bit is stripped so it is not
// stored as a state of the item.
int insert_menu(menu_rec *m, unsigned where, unsigned flags, uintptr_t id, const char *text) {
    if (!menu_alive(m)) return 0;
    if (flags & MENU_BYPOSITION) return insert_at(m, where, flags & ~MENU_BYPOSITION, id, text);
    menu_rec *owner;
    int i;
    if (!find_deep(m, where, 0, &owner, &i)) return 0;
    return insert_at(owner, (size_t)i, flags, id, text);
}

// Replaces an item in place: text, flags and id are new, while the item's data carries over.
int modify_menu(menu_rec *m, unsigned where, unsigned flags, uintptr_t id, const char *text) {
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, flags & MENU_BYPOSITION, &owner, &i)) return 0;
    menu_item &old = owner->items[(size_t)i];
    menu_item it = make_item(flags & ~MENU_BYPOSITION, id, text);
    it.data = old.data;
    // Checked before the old item is hidden, so a refused change leaves the menu as it was.
    if ((it.flags & MENU_POPUP) && !menu_alive(it.sub)) return 0;
    hide_item(owner, old);
    // The replaced sub-menu is detached, not destroyed; it stays alive for the program to reuse or
    // destroy.
    if (old.sub && old.sub != it.sub) old.sub->parent = nullptr;
    if (it.sub) it.sub->parent = owner;
    owner->items[(size_t)i] = it;
    show_item(owner, (size_t)i);
    return 1;
}

static int take_out(menu_rec *m, unsigned where, unsigned by, bool destroy_sub) {
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, by, &owner, &i)) return 0;
    // Copied, because the erase below ends the life of the original while its sub-menu is still
    // needed.
    menu_item it = owner->items[(size_t)i];
    hide_item(owner, owner->items[(size_t)i]);
    owner->items.erase(owner->items.begin() + i);
    if (it.sub) {
        // Without a parent, destroy_menu does not search this menu for an entry that is already
        // gone.
        it.sub->parent = nullptr;
        if (destroy_sub) destroy_menu(it.sub);
    }
    return 1;
}

// A removed sub-menu stays alive and becomes the caller's to destroy; delete_menu destroys it.
int remove_menu(menu_rec *m, unsigned where, unsigned by) {
    return take_out(m, where, by, false);
}
int delete_menu(menu_rec *m, unsigned where, unsigned by) {
    return take_out(m, where, by, true);
}

// ===========================================================================
// State
// ===========================================================================

int check_menu_item(menu_rec *m, unsigned where, unsigned flags) {
    menu_rec *owner;
    int i;
    // The flags argument carries two things: how to read `where` (the position bit) and the new
    // check state. An item not found gives -1, which differs from the 0 of an unchecked one.
    if (!menu_alive(m) || !find_deep(m, where, flags & MENU_BYPOSITION, &owner, &i)) return -1;
    menu_item &it = owner->items[(size_t)i];
    int prev = (int)(it.flags & MENU_CHECKED);
    it.flags = (it.flags & ~MENU_CHECKED) | (flags & MENU_CHECKED);
    apply_state(it);
    return prev;
}

// Replaces both the grayed and the disabled bit, so passing neither enables the item. Returns the
// old pair of bits, or -1 when there is no such item.
int enable_menu_item(menu_rec *m, unsigned where, unsigned flags) {
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, flags & MENU_BYPOSITION, &owner, &i)) return -1;
    menu_item &it = owner->items[(size_t)i];
    int prev = (int)(it.flags & (MENU_GRAYED | MENU_DISABLED));
    it.flags = (it.flags & ~(MENU_GRAYED | MENU_DISABLED)) | (flags & (MENU_GRAYED | MENU_DISABLED));
    apply_state(it);
    return prev;
}

// Returns all the item's flags, including the popup and separator bits, or -1 when it is not
// found.
int get_menu_state(menu_rec *m, unsigned where, unsigned by) {
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, by, &owner, &i)) return -1;
    return (int)(owner->items[(size_t)i].flags & ~MENU_BYPOSITION);
}

int get_menu_item_count(menu_rec *m) {
    return menu_alive(m) ? (int)m->items.size() : -1;
}

// A popup gives -1, as it has no command id of its own.
int get_menu_item_id(menu_rec *m, int pos) {
    if (!menu_alive(m) || pos < 0 || pos >= (int)m->items.size()) return -1;
    const menu_item &it = m->items[(size_t)pos];
    if (it.flags & MENU_POPUP) return -1;
    return (int)it.id;
}

menu_rec *get_sub_menu(menu_rec *m, int pos) {
    if (!menu_alive(m) || pos < 0 || pos >= (int)m->items.size()) return nullptr;
    return m->items[(size_t)pos].sub;
}

// Without a buffer the full length is returned, terminator not counted. With one the text is cut
// to fit: "Print" into 5 bytes stores "Prin" and returns 4. The buffer is emptied first, so a
// failed search leaves an empty string.
int get_menu_string(menu_rec *m, unsigned where, char *buf, int size, unsigned by) {
    if (buf && size > 0) buf[0] = 0;
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, by, &owner, &i)) return 0;
    const std::string &t = owner->items[(size_t)i].text;
    if (!buf || size <= 0) return (int)t.size();
    int n = (int)t.size() < size - 1 ? (int)t.size() : size - 1;
    memcpy(buf, t.data(), (size_t)n);
    buf[n] = 0;
    return n;
}

// The data is handed back to the owner in the measure and draw records of an owner-drawn item.
int set_menu_item_data(menu_rec *m, unsigned where, unsigned by, uintptr_t data) {
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, by, &owner, &i)) return 0;
    owner->items[(size_t)i].data = data;
    return 1;
}

// 0 stands both for no such item and for data that is 0.
uintptr_t get_menu_item_data(menu_rec *m, unsigned where, unsigned by) {
    menu_rec *owner;
    int i;
    if (!menu_alive(m) || !find_deep(m, where, by, &owner, &i)) return 0;
    return owner->items[(size_t)i].data;
}

// Nothing to redraw: changes reach the actions as they are made. The result only tells whether the
// window exists.
int draw_menu_bar(win_rec *w) {
    return is_window(w) ? 1 : 0;
}

// Gives the item's rectangle on the screen, with exclusive right and bottom edges. It works only
// while the menu is visible, and a bar must be the one set on w; for a popup w is not looked at.
int get_menu_item_rect(win_rec *w, menu_rec *m, int pos, rect_rec *r) {
    if (!menu_alive(m) || !r || pos < 0 || pos >= (int)m->items.size()) return 0;
    QAction *a = m->items[(size_t)pos].action;
    QWidget *wd = widget_of(m);
    if (!a || !wd || !wd->isVisible()) return 0;
    if (m->bar && (!is_window(w) || m->window != w)) return 0;
    QRect g = m->bar ? m->qbar->actionGeometry(a) : m->qmenu->actionGeometry(a);
    if (g.isEmpty()) return 0;
    QPoint tl = wd->mapToGlobal(g.topLeft());
    *r = rect_rec{tl.x(), tl.y(), tl.x() + g.width(), tl.y() + g.height()};
    return 1;
}

// Null also when the open popup is not one of these menus, such as the list of a combo box.
menu_rec *open_popup_menu() {
    QWidget *p = QApplication::activePopupWidget();
    if (!p) return nullptr;
    for (menu_rec *m : all_menus)
        if (m->qmenu == p) return m;
    return nullptr;
}

// ===========================================================================
// Bars on windows
// ===========================================================================

// A bar can be left holding the keyboard without its keyboard mode (no
// title lit), when the mode ended before the focus came to it: Qt's bar
// then takes no key, not even Esc. Esc on such a bar gives the keyboard
// back to the window's client, as leaving the mode does.
namespace {
struct bar_key_filter : QObject {
    bool eventFilter(QObject *o, QEvent *e) override {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(e)->key() != Qt::Key_Escape)
            return false;
        auto *bar = qobject_cast<QMenuBar *>(o);
        // With a title lit or a popup open the bar handles Esc itself, so the key is left to it.
        if (!bar || bar->activeAction() || QApplication::activePopupWidget() || !bar->hasFocus())
            return false;
        for (menu_rec *m : all_menus)
            if (m->qbar == bar && is_window(m->window) && m->window->client) {
                m->window->client->setFocus(Qt::OtherFocusReason);
                return true;
            }
        return false;
    }
};
} // namespace

// One filter object serves all bars, since it finds the bar from the event's target.
static QObject *bar_keys() {
    static bar_key_filter filter;
    return &filter;
}

// Puts the bar m on w's frame, or takes the present one off when m is null. For that it reads
// w->menu, which must still hold the old bar at the time of the call.
void menu_attach(win_rec *w, menu_rec *m) {
    QWidget *frame = w ? w->frame : nullptr;
    QLayout *lay = frame ? frame->layout() : nullptr;
    if (!m) {
        // Take the window's bar off (it stays alive for the program).
        menu_rec *old = w ? w->menu : nullptr;
        if (lay) lay->setMenuBar(nullptr);
        if (menu_alive(old) && old->qbar) {
            old->qbar->hide();
            // Taken away from the frame, so that destroying the frame does not delete the bar's
            // widget too.
            old->qbar->setParent(nullptr);
        }
        if (menu_alive(old)) old->window = nullptr;
        return;
    }
    if (!m->bar || !lay) return;
    if (is_window(m->window) && m->window != w) set_menu(m->window, nullptr); // a bar shows on one window
    if (!m->qbar) {
        m->qbar = new QMenuBar(frame);
        // Keeps the bar inside the window even on desktops that offer a shared menu bar of their
        // own.
        m->qbar->setNativeMenuBar(false);
        m->qbar->installEventFilter(bar_keys());
        // The items appended so far had no widget to show in; now they get their actions.
        build_widget(m);
    } else {
        m->qbar->setParent(frame);
    }
    m->window = w;
    lay->setMenuBar(m->qbar);
    m->qbar->show();
}

// The access letter of a menu title: the character after a single "&",
// upper-cased; 0 for none.
static unsigned access_letter(const std::string &text) {
    // "&File" gives F and "Save && E&xit" gives X: a doubled "&" is a literal one and is stepped
    // over. An "&" at the very end has no letter after it and is not looked at.
    for (size_t i = 0; i + 1 < text.size(); i++)
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                i++;
                continue;
            }
            return (unsigned)toupper((unsigned char)text[i + 1]);
        }
    return 0;
}

// Compares without regard to case and opens the first enabled title whose access letter matches. 0
// means no title was opened and the key is still free for other use.
int menu_bar_open_letter(win_rec *w, unsigned ch) {
    menu_rec *m = is_window(w) ? w->menu : nullptr;
    if (!menu_alive(m) || !m->bar || !m->qbar || !m->qbar->isVisible() || !ch) return 0;
    unsigned want = (unsigned)toupper((int)(ch & 0xFF));
    for (menu_item &it : m->items) {
        if (!it.action || (it.flags & (MENU_SEPARATOR | MENU_GRAYED | MENU_DISABLED))) continue;
        if (access_letter(it.text) != want) continue;
        // Opened as the desktop opens it from the keyboard: the menu takes
        // the keys that follow (arrows, an item's letter, Esc).
        m->qbar->setActiveAction(it.action);
        return 1;
    }
    return 0;
}

int menu_bar_enter(win_rec *w) {
    menu_rec *m = is_window(w) ? w->menu : nullptr;
    if (!menu_alive(m) || !m->bar || !m->qbar || !m->qbar->isVisible()) return 0;
    // The Alt press and release go to the top-level window, because that is where Qt's menu bar
    // watches for them.
    QWidget *top = m->qbar->window();
    // The bar's own keyboard mode, as a lone Alt starts it: the first title
    // lit, arrows move along the bar, a letter opens its menu, Esc leaves.
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(top, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(top, &release);
    // A lit title shows that the style took the two events as a lone Alt.
    if (m->qbar->activeAction()) return 1;
    // A style without that mode: the first menu opens.
    for (menu_item &it : m->items)
        if (it.action && !(it.flags & (MENU_SEPARATOR | MENU_GRAYED | MENU_DISABLED))) {
            m->qbar->setActiveAction(it.action);
            return 1;
        }
    return 0;
}

// ===========================================================================
// Popups
// ===========================================================================

int track_popup_menu(menu_rec *m, unsigned flags, int x, int y, win_rec *owner) {
    // Bars cannot be tracked, and a popup made without the application object has no widget to
    // run.
    if (!menu_alive(m) || m->bar || !m->qmenu) return 0;
    // Messages keep running while the popup is open, so a handler may track another one. Saving
    // and restoring these values leaves the outer popup's owner, mode and choice as they were.
    win_rec *save_owner = track_owner;
    bool save_return = track_return;
    unsigned save_choice = track_choice;
    track_owner = owner;
    track_return = (flags & TRACK_RETURNCMD) != 0;
    track_choice = 0;
    track_depth++;
    // The program's timers and posted messages keep running while the
    // menu's own loop does, as in any modal loop.
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [] { queue_dispatch_pending(); });
    pump.start(10);
    QPointer<QMenu> menu = m->qmenu;
    // Blocks until the popup closes. The notice before opening and item_chosen run inside this
    // call, so the tracking state has to be set beforehand.
    QAction *chosen = menu->exec(QPoint(x, y));
    pump.stop();
    track_depth--;
    // Read before the outer popup's values are put back below.
    unsigned choice = track_choice;
    bool returned = track_return;
    track_owner = save_owner;
    track_return = save_return;
    track_choice = save_choice;
    // In return mode the result is the chosen id, 0 when dismissed. Otherwise it only says whether
    // something was chosen, and the id travels as MSG_COMMAND.
    if (returned) return (int)choice;
    return chosen ? 1 : 0;
}

// Climbs to the topmost menu and destroys the whole tree from there. Each pass shrinks the list by
// one or more menus, so the loop starts again at the front instead of keeping an index.
void menu_layer_shutdown() {
    while (!all_menus.empty()) {
        menu_rec *m = all_menus.front();
        while (m->parent) m = m->parent;
        destroy_menu(m);
    }
}

void end_menu() {
    if (QWidget *p = QApplication::activePopupWidget()) p->close();
}

// ===========================================================================
// Resource text
// ===========================================================================

// A small reader of the resource text forms: words, numbers and quoted
// texts with \t \" \\ escapes, a line at a time.
struct res_reader {
    // Points into the caller's text, which must end in 0 and outlive the reader.
    const char *p;
    int line = 1;
    bool bad = false;

    // Skips blanks and a "#" comment but stops in front of the newline, because the end of a line
    // has meaning to the parsers.
    void skip_space() {
        for (;;) {
            while (*p == ' ' || *p == '\t' || *p == '\r') p++;
            if (*p == '#')
                while (*p && *p != '\n') p++;
            else
                return;
        }
    }
    bool at_line_end() {
        skip_space();
        return *p == '\n' || *p == 0;
    }
    // Drops whatever is left on the line. At the end of the text it stays on the final 0, so
    // repeated calls do no harm.
    void next_line() {
        while (*p && *p != '\n') p++;
        if (*p == '\n') p++, line++;
    }
    // Ends at a blank, a line end or "#", so none of these can be part of a word. At a line end
    // the result is empty.
    std::string word() {
        skip_space();
        std::string w;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '#') w += *p++;
        return w;
    }
    // Reads a text that must open and close on one line. On failure *out is untouched, but the
    // read position may have moved, so callers give up instead of trying something else.
    bool quoted(std::string *out) {
        skip_space();
        if (*p != '"') return false;
        p++;
        std::string s;
        while (*p && *p != '"' && *p != '\n') {
            if (*p == '\\' && p[1]) {
                p++;
                // \t, \r and \n become control characters; any other escaped character stands for
                // itself, which covers \" and \\.
                s += *p == 't' ? '\t' : *p == 'r' ? '\r' : *p == 'n' ? '\n' : *p;
                p++;
            } else
                s += *p++;
        }
        if (*p != '"') return false;
        p++;
        // Resource files are UTF-8; the program's texts are Windows-1252.
        *out = qs_to_cp(QString::fromUtf8(s.data(), (qsizetype)s.size()));
        return true;
    }
};

// Base 0 accepts decimal, 0x hexadecimal and leading-zero octal: "16", "0x10" and "020" are all
// 16. The whole word must be a number, so "12a" fails.
static bool parse_number(const std::string &w, unsigned *out) {
    if (w.empty()) return false;
    char *end = nullptr;
    unsigned long v = strtoul(w.c_str(), &end, 0);
    if (*end) return false;
    *out = (unsigned)v;
    return true;
}

// Reads items into m until "end" for a popup or the end of the text for the top level; the other
// way round is an error. Calls itself for each nested popup.
static bool parse_menu_items(res_reader &r, menu_rec *m, bool top) {
    for (;;) {
        r.skip_space();
        if (*r.p == 0) return top; // the file may end only at the top level
        if (r.at_line_end()) {
            r.next_line();
            continue;
        }
        std::string kw = r.word();
        if (kw == "end") {
            r.next_line();
            return !top;
        }
        if (kw == "separator") {
            append_menu(m, MENU_SEPARATOR, 0, nullptr);
            r.next_line();
            continue;
        }
        unsigned id = 0;
        std::string text;
        if (kw == "item") {
            if (!parse_number(r.word(), &id)) return false;
            if (!r.quoted(&text)) return false;
        } else if (kw == "popup") {
            if (!r.quoted(&text)) return false;
        } else {
            return false;
        }
        unsigned flags = 0;
        // State words may follow in any order; an unknown one fails the whole text.
        while (!r.at_line_end()) {
            std::string f = r.word();
            if (f == "checked")
                flags |= MENU_CHECKED;
            else if (f == "grayed")
                flags |= MENU_GRAYED;
            else if (f == "disabled")
                flags |= MENU_DISABLED;
            else if (f == "ownerdraw")
                flags |= MENU_OWNERDRAW;
            else
                return false;
        }
        r.next_line();
        if (kw == "item") {
            append_menu(m, flags, id, text.c_str());
        } else {
            menu_rec *sub = create_popup_menu();
            // The sub-menu is not yet in any menu at this point, so it must be destroyed here.
            // Those already appended go with the top menu in menu_from_text.
            if (!parse_menu_items(r, sub, false)) {
                destroy_menu(sub);
                return false;
            }
            // Appended only once complete, its pointer passed in the id argument as make_item
            // expects.
            append_menu(m, flags | MENU_POPUP, reinterpret_cast<uintptr_t>(sub), text.c_str());
        }
    }
}

// All or nothing: an error destroys what was built and returns null. A text without items gives an
// empty bar. The caller owns the result.
menu_rec *menu_from_text(const char *text) {
    if (!text) return nullptr;
    menu_rec *m = create_menu();
    res_reader r{text};
    if (!parse_menu_items(r, m, true)) {
        destroy_menu(m);
        return nullptr;
    }
    return m;
}

// Parses the text anew on each call, so every caller gets a menu of its own. Null text from
// find_resource comes back as null.
menu_rec *load_menu(const char *name) {
    return menu_from_text(find_resource("menu", name, nullptr));
}

// ===========================================================================
// Accelerators
// ===========================================================================

struct accel_entry {
    int vk;
    int mods;
    unsigned id;
};
// Entries keep the order they were added in, and translate_accelerator takes the first match, so
// of two equal key combinations the earlier one counts.
struct accel_rec {
    std::vector<accel_entry> entries;
};

static const struct {
    // In lower case, because parse_keys lowers its input before comparing.
    const char *name;
    int vk;
} key_names[] = {
    {"left", VKEY_LEFT},     {"right", VKEY_RIGHT},   {"up", VKEY_UP},      {"down", VKEY_DOWN},
    {"home", VKEY_HOME},     {"end", VKEY_END},       {"pgup", VKEY_PRIOR}, {"pgdn", VKEY_NEXT},
    {"insert", VKEY_INSERT}, {"delete", VKEY_DELETE}, {"esc", VKEY_ESCAPE}, {"enter", VKEY_RETURN},
    {"tab", VKEY_TAB},       {"space", VKEY_SPACE},   {"back", VKEY_BACK},
};

// "Ctrl+Shift+F4" into a key and MOD_ bits.
static bool parse_keys(const std::string &s, int *vk, int *mods) {
    *mods = 0;
    *vk = 0;
    // Each round takes the part up to the next "+". Parts followed by a "+" must be modifiers, and
    // the last part is the key. For "Ctrl++" the first round takes "ctrl" and moves to 5; the "+"
    // there is the last character, so it becomes the key.
    size_t start = 0;
    for (;;) {
        size_t plus = s.find('+', start);
        // A trailing "+" is the plus key itself ("Ctrl++").
        if (plus == start && plus + 1 == s.size()) plus = std::string::npos;
        std::string part = s.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        std::string low;
        for (char c : part) low += (char)tolower((unsigned char)c);
        if (plus != std::string::npos) {
            if (low == "ctrl")
                *mods |= MOD_CONTROL;
            else if (low == "shift")
                *mods |= MOD_SHIFT;
            else if (low == "alt")
                *mods |= MOD_ALT;
            else
                return false;
            start = plus + 1;
            continue;
        }
        static const struct {
            char c;
            int vk;
        } punct[] = {{'+', VKEY_OEM_PLUS},  {'=', VKEY_OEM_PLUS},   {'-', VKEY_OEM_MINUS},
                     {',', VKEY_OEM_COMMA}, {'.', VKEY_OEM_PERIOD}, {'/', VKEY_OEM_2}};
        // "+" and "=" give the same code, so "Ctrl++" and "Ctrl+=" name the same accelerator.
        for (const auto &pc : punct)
            if (low.size() == 1 && low[0] == pc.c) {
                *vk = pc.vk;
                return true;
            }
        // Letters and digits use their upper-case character as key code. This also takes a lone
        // "f" before the function key test.
        if (low.size() == 1 && isalnum((unsigned char)low[0])) {
            *vk = toupper((unsigned char)low[0]);
            return true;
        }
        // "f4" becomes VKEY_F1 + 3; numbers outside 1 to 24 fail.
        if (low.size() >= 2 && low[0] == 'f' && isdigit((unsigned char)low[1])) {
            int n = atoi(low.c_str() + 1);
            if (n < 1 || n > 24) return false;
            *vk = VKEY_F1 + n - 1;
            return true;
        }
        for (const auto &k : key_names)
            if (low == k.name) {
                *vk = k.vk;
                return true;
            }
        unsigned v;
        // Last resort: a key code written as a number from 1 to 255. A single digit never gets
        // here, so "8" is the 8 key while "0x08" is code 8.
        if (parse_number(low, &v) && v > 0 && v < 256) {
            *vk = (int)v;
            return true;
        }
        return false;
    }
}

// One entry a line: the key combination, then the command id. Blank lines and comments are
// skipped.
accel_rec *accelerators_from_text(const char *text) {
    if (!text) return nullptr;
    accel_rec *a = new accel_rec();
    res_reader r{text};
    for (;;) {
        r.skip_space();
        if (*r.p == 0) break;
        if (r.at_line_end()) {
            r.next_line();
            continue;
        }
        int vk, mods;
        unsigned id;
        // Read strictly left to right, keys before id, with nothing allowed after them. One bad
        // line discards the whole table.
        if (!parse_keys(r.word(), &vk, &mods) || !parse_number(r.word(), &id) || !r.at_line_end()) {
            delete a;
            return nullptr;
        }
        a->entries.push_back(accel_entry{vk, mods, id});
        r.next_line();
    }
    return a;
}

accel_rec *load_accelerators(const char *name) {
    return accelerators_from_text(find_resource("accel", name, nullptr));
}

// Null is accepted and returns 0.
int destroy_accelerators(accel_rec *a) {
    delete a;
    return a ? 1 : 0;
}

int add_accelerator(accel_rec *a, int vk, int mods, unsigned id) {
    if (!a) return 0;
    // Other bits are masked off because translate_accelerator compares with the same three bits;
    // an extra bit would keep the entry from ever matching.
    a->entries.push_back(accel_entry{vk, mods & (MOD_SHIFT | MOD_CONTROL | MOD_ALT), id});
    return 1;
}

int translate_accelerator(win_rec *w, accel_rec *a, const msg_rec *m) {
    if (!a || !m || !is_window(w)) return 0;
    if (m->message != MSG_KEYDOWN && m->message != MSG_SYSKEYDOWN) return 0;
    // Taken from the message, so they are the modifiers that belong to this key press even if they
    // have been let go since.
    int mods = (int)(m->mods & (MOD_SHIFT | MOD_CONTROL | MOD_ALT));
    // The modifiers must match exactly: Ctrl+Shift+S does not set off an entry for Ctrl+S.
    for (const accel_entry &e : a->entries)
        if (e.vk == (int)m->wparam && e.mods == mods) {
            // Sent, so the command has been handled when this returns. The 1 marks an accelerator,
            // where item_chosen passes 0 for a menu choice.
            send_message(w, MSG_COMMAND, make_wparam(e.id, 1), 0);
            return 1;
        }
    return 0;
}
