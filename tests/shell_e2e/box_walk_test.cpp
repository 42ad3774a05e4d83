// Every box and prompt the menus reach, as a user meets them: the program is
// started through its own entry on the block sample and on the full call
// schedule under Xvfb; each menu is dropped down and each of its items is
// clicked in turn. Whatever window the click opens is photographed (the
// pictures stay in the test's folder, named in its output) and checked: it
// opened, none of its controls lies outside it or over another, no text or
// button label is cut, and Escape, typed where the focus is, closes it (a
// tool box's open flag goes with it). Items that would end the program,
// leave it for the web or a browser are not clicked.
// Skips where Xvfb is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

// The program's records before any Qt header (window_internal.h has Qt).
#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "views/cursor.h"
#include "platform/dialog.h"
#include "platform/filedlg.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "schedfile/open.h"
#include "schedfile/open_addon.h"
#include "shell/commands.h"
#include "shell/commands_file.h"
#include "panels/setup.h"
#include "shell/prompts.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "support/pump.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include "paint_count.h"
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

const char *const walk_env = "TARVEX_BOX_WALK";

// Items not clicked: they end the program, or go to the web or a browser,
// which a test on a display of its own cannot follow; the print preview
// puts a menu bar of its own in place of the one being walked (its own
// test photographs it).
const char *const not_clicked[] = {
    "Exit",          "Publish to Kavri",       "Contents",      "News",
    "Update Tarvex", "Self-running tutorials", "Print Preview",
};

bool is_not_clicked(const QString &title) {
    for (const char *n : not_clicked)
        if (title.startsWith(n)) return true;
    return false;
}

// Runs the program's loop until seen() holds or ms pass.
bool pump_until(const std::function<bool()> &seen, int ms) {
    for (int waited = 0; waited < ms && !seen(); waited += 20) {
        pump_program(100000);
        plat_wait_step(20);
    }
    return seen();
}

// The visible top-level windows other than the main window and menus.
std::set<QWidget *> shown_windows() {
    std::set<QWidget *> out;
    QWidget *main_top = main_hwnd ? win_client_widget(main_hwnd)->window() : nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != main_top && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::Popup)
            out.insert(w);
    return out;
}

std::string text_of(const QString &s) {
    return s.toStdString();
}

// A label's text without its mnemonic marks.
QString shown_text(QString t) {
    t.replace("&&", "\x01");
    t.remove('&');
    t.replace("\x01", "&");
    return t;
}

// Checks a dialog of the program: every control inside the client area, no
// two over each other (a group box frames others), no text cut.
void check_layout(win_rec *dlg, const std::string &name, std::vector<std::string> &faults) {
    rect_rec cr;
    get_client_rect(dlg, &cr);
    QWidget *client = win_client_widget(dlg);
    std::vector<std::pair<QRect, int>> placed;
    for (win_rec *c : dlg->children) {
        QWidget *wd = win_client_widget(c) ? win_client_widget(c) : c->frame;
        if (!wd || !wd->isVisibleTo(client)) continue;
        QRect g = wd->geometry();
        std::string id = name + ": control " + std::to_string(c->id);
        if (g.left() < 0 || g.top() < 0 || g.right() >= cr.right || g.bottom() >= cr.bottom)
            faults.push_back(id + " lies outside the box");
        if (qobject_cast<QGroupBox *>(wd)) continue;
        for (auto &p : placed)
            if (p.first.intersects(g))
                faults.push_back(id + " lies over control " + std::to_string(p.second));
        placed.push_back({g, c->id});
        QFontMetrics fm(wd->font());
        if (auto *b = qobject_cast<QPushButton *>(wd)) {
            QString t = shown_text(b->text());
            // A label needs room on both sides, or it touches the border.
            if (!t.isEmpty() && fm.horizontalAdvance(t) + 12 > g.width())
                faults.push_back(id + " \"" + text_of(t) + "\": its label is cut");
        } else if (qobject_cast<QCheckBox *>(wd) || qobject_cast<QRadioButton *>(wd)) {
            if (wd->sizeHint().width() > g.width())
                faults.push_back(id + " \"" + text_of(static_cast<QAbstractButton *>(wd)->text()) +
                                 "\": its label is cut");
        } else if (auto *l = qobject_cast<QLabel *>(wd)) {
            QString t = shown_text(l->text());
            if (t.isEmpty()) continue;
            int flags = l->wordWrap() ? Qt::TextWordWrap : 0;
            QRect need =
                fm.boundingRect(QRect(0, 0, g.width(), 100000), flags | Qt::AlignLeft | Qt::AlignTop, t);
            if (need.width() > g.width() || need.height() > g.height())
                faults.push_back(id + " \"" + text_of(t.left(40)) + "\": its text is cut (needs " +
                                 std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                                 ", has " + std::to_string(g.width()) + "x" + std::to_string(g.height()) +
                                 ")");
        }
    }
}

struct walk_result {
    std::vector<std::string> faults;
    std::vector<std::string> opened; // "id caption" of each window a click opened
    std::vector<std::string> shots;
    std::vector<std::pair<QPointer<QWidget>, std::string>> closing; // Escape typed, closed not yet seen
};

// What one window that a click opened gets: photographed, checked, closed
// with Escape where the focus is. Runs inside the window's own loop when it
// is modal.
void look_at(QWidget *top, const std::string &label, const std::string &shot, walk_result &res) {
    QWindow *h = top->windowHandle();
    for (int i = 0; i < 200 && !(h && h->isExposed()); i++) QTest::qWait(20), h = top->windowHandle();
    top->repaint(); // its first paint, before the photograph
    win_rec *dlg = win_from_widget(top);
    std::string name = label + " \"" + text_of(top->windowTitle()) + "\"";
    res.opened.push_back(name);
    if (dlg && is_dialog(dlg)) check_layout(dlg, name, res.faults);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen->availableGeometry().contains(top->frameGeometry()))
        res.faults.push_back(name + ": not whole on the screen");
    if (screen->grabWindow(0).save(QString::fromStdString(shot), "PNG")) res.shots.push_back(shot);
    // The user's keys go to the box: it is made the active window first.
    top->activateWindow();
    top->raise();
    for (int i = 0; i < 100 && QApplication::activeWindow() != top; i++) QTest::qWait(20);
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != top) {
        for (QWidget *w : top->findChildren<QWidget *>())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        focus = QApplication::focusWidget();
    }
    // The file dialog's added part: Escape from its password field.
    if (auto *fd = qobject_cast<QFileDialog *>(top))
        for (QLineEdit *le : fd->findChildren<QLineEdit *>())
            if (le->echoMode() == QLineEdit::Password && le->isVisible()) {
                le->setFocus(Qt::TabFocusReason);
                focus = le;
            }
    if (!focus || focus->window() != top) focus = top;
    QTest::keyClick(focus, Qt::Key_Escape);
    // Whether it closed is seen once the loop that runs it had its turn.
    res.closing.push_back({QPointer<QWidget>(top), name});
}

// The windows that Escape was typed into and that are still up.
void check_closed(walk_result &res) {
    pump_until(
        [&] {
            for (auto &c : res.closing)
                if (c.first && c.first->isVisible()) return false;
            return true;
        },
        3000);
    for (auto &c : res.closing) {
        if (!c.first || !c.first->isVisible()) continue;
        res.faults.push_back(c.second + ": Escape did not close it");
        if (auto *d = qobject_cast<QDialog *>(c.first.data())) d->reject();
        if (win_rec *w = win_from_widget(c.first)) send_message(w, MSG_CLOSE, 0, 0);
    }
    res.closing.clear();
    // A box that is gone has its open flag cleared with it.
    for (int i = 0; i < TOOL_BOX_COUNT; i++)
        if (tool_boxes[i].opener && i != BOX_INFOBOX && !*tool_boxes[i].window && *tool_boxes[i].open_flag) {
            res.faults.push_back(std::string(tool_boxes[i].name) +
                                 ": closed, but its open flag is still set");
            *tool_boxes[i].open_flag = 0;
        }
}

// Clicks every item of every drop-down of the menu bar in turn.
void walk_menus(const std::string &out, const std::string &fixture, walk_result &res) {
    QWidget *top = win_client_widget(main_hwnd)->window();
    QMenuBar *bar = top->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    int n = 0;
    // The Window menu's boxes first, on the schedule as it was read, the
    // File menu last: its next-year conversion moves the schedule on, and
    // File New on a call schedule starts a new one at once.
    std::vector<int> order;
    for (int mi = 0; mi < bar->actions().size(); mi++) {
        QString t = shown_text(bar->actions()[mi]->text());
        if (t != "Window" && t != "File") order.push_back(mi);
    }
    for (int mi = 0; mi < bar->actions().size(); mi++) {
        QString t = shown_text(bar->actions()[mi]->text());
        if (t == "Window") order.insert(order.begin(), mi);
        if (t == "File") order.push_back(mi);
    }
    for (int mi : order) {
        QAction *ma = bar->actions()[mi];
        QMenu *menu = ma->menu();
        if (!menu) continue;
        for (int ai = 0;; ai++) {
            // Dropped down afresh for each item, as a user does: its items
            // are brought up to date as it opens.
            bar->setActiveAction(bar->actions()[mi]);
            pump_until([&] { return menu->isVisible(); }, 3000);
            if (ai >= menu->actions().size()) {
                menu->hide();
                break;
            }
            QAction *a = menu->actions()[ai];
            QString title = shown_text(a->text()).section('\t', 0, 0).trimmed();
            bool skip = a->isSeparator() || a->menu() || !a->isEnabled() || !a->isVisible();
            if (skip || is_not_clicked(title)) {
                menu->hide();
                pump_until([&] { return !menu->isVisible(); }, 40);
                continue;
            }
            std::set<QWidget *> before = shown_windows();
            fprintf(stderr, "walk: %s\n", text_of(title).c_str());
            std::string label = fixture + " " + text_of(shown_text(ma->text())) + " > " + text_of(title);
            int looked = 0;
            int boxes_before = msgbox_shown_count();
            // Each new window is looked at once; a prompt that a closed
            // prompt leads to is looked at too.
            std::function<void()> arm;
            auto *poll = new QTimer(qApp);
            QObject::connect(poll, &QTimer::timeout, poll, [&, poll] {
                for (QWidget *w : shown_windows())
                    if (!before.count(w)) {
                        before.insert(w);
                        poll->stop();
                        char file[300];
                        snprintf(file, sizeof file, "%s%s_%02d_%s.png", out.c_str(), fixture.c_str(), ++n,
                                 text_of(title).c_str());
                        for (char *p = file + out.size(); *p; p++)
                            if (*p == ' ' || *p == '/' || *p == '.' || *p == '\'' || *p == ',') *p = '_';
                        std::string f(file);
                        f.replace(f.size() - 4, 4, ".png");
                        look_at(w, label, f, res);
                        looked++;
                        poll->start(30);
                        return;
                    }
            });
            poll->start(30);
            QRect g = menu->actionGeometry(a);
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, g.center());
            // The click posts the item's command: taking it runs the command
            // to its end (the loop of a modal box it opens runs inside, where
            // the poll looks at the box and closes it). A box the command
            // leaves up is looked at then.
            msg_rec posted;
            if (peek_message(&posted, nullptr, MSG_COMMAND, MSG_COMMAND, PEEK_NOREMOVE)) {
                pump_program(100000);
                pump_until(
                    [&] {
                        for (QWidget *w : shown_windows())
                            if (!before.count(w)) return false;
                        return true;
                    },
                    1500);
            } else {
                pump_until([&] { return looked > 0; }, 1500);
            }
            poll->stop();
            delete poll;
            check_closed(res);
            if (!looked) res.opened.push_back(label + ": nothing opened");
            // Message boxes are answered by the test's script; what they said is kept.
            for (int i = boxes_before; i < msgbox_shown_count(); i++)
                res.opened.push_back(label + ": message \"" + std::string(msgbox_shown_text(i)) + "\"");
            // What the click left open (a box that Escape did not close).
            for (QWidget *w : shown_windows())
                if (win_rec *d = win_from_widget(w)) send_message(d, MSG_CLOSE, 0, 0);
        }
    }
}

// The program started through its own entry on the fixture the outer run
// names, on the X display, with the real file dialog.
struct BoxWalk : ScratchTest {
    std::string out, fixture, path;
    intptr_t (*saved_welcome)() = nullptr;
    bool started = false;

    // Starts the program; false (the test skips) outside the inner run or
    // for another fixture than the one the test is about (null: any).
    bool start(const char *only) {
        const char *spec = getenv(walk_env);
        if (!spec) return false;
        std::string s(spec);
        size_t bar = s.find('|');
        if (bar == std::string::npos) return false;
        out = s.substr(0, bar), fixture = s.substr(bar + 1);
        if (only && fixture != only) return false;
        EXPECT_EQ(QGuiApplication::platformName(), QString("xcb"));
        std::string src =
            std::string(TARVEX_TEST_DATA) + (fixture == "call" ? "/schedfile/call_full.sch" : "/sample.sch");
        set_env("KAVRI", dir.c_str());
        path = dir + (fixture == "call" ? "Call 2025.sch" : "Residents 2025.sch");
        write_all(path, read_file(src));
        // As the program's own entry: schedules are chosen in the real file
        // dialog with its added part.
        filedlg_test_mode(0);
        schedule_file_dialog = open_schedule_dialog;
        msgbox_clear();
        saved_welcome = startup_dialog_run;
        startup_dialog_run = [] { return (intptr_t)-1; };
        started = app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL);
        EXPECT_TRUE(started);
        if (!started || !main_hwnd) return false;
        set_path(dir.c_str(), "rs.inn", &inn_fn);
        move_window(main_hwnd, 0, 0, 780, 560, 1);
        invalidate_rect(main_hwnd, nullptr, 1);
        QWidget *top = win_client_widget(main_hwnd)->window();
        pump_until([top] { return top->windowHandle() && top->windowHandle()->isExposed(); }, 5000);
        pump_program(100000);
        top->repaint();
        return true;
    }
    void TearDown() override {
        if (started) app_finish();
        if (saved_welcome) startup_dialog_run = saved_welcome;
        schedule_file_dialog = nullptr;
        filedlg_test_mode(1);
        ScratchTest::TearDown();
    }
    // Runs act once ready() holds, looking every 30 ms for up to 20 s while
    // the program's loops (a modal box's among them) run.
    static void when(std::function<bool()> ready, std::function<void()> act) {
        auto *poll = new QTimer(qApp);
        auto waited = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, ready, act] {
            *waited += 30;
            bool now = ready();
            if (!now && *waited < 20000) return;
            poll->stop();
            poll->deleteLater();
            if (now) act();
        });
        poll->start(30);
    }
    // Types keys where the focus is in the window w, made active first.
    static void type_keys(QWidget *w, std::initializer_list<Qt::Key> keys) {
        w->activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != w; i++) QTest::qWait(20);
        for (Qt::Key k : keys) {
            QWidget *f = QApplication::focusWidget();
            QTest::keyClick(f && f->window() == w ? f : w, k);
            settle_display();
        }
    }
};

// The inner run: one fixture, every menu item.
TEST_F(BoxWalk, EveryMenuItemsBox) {
    if (!start(nullptr)) GTEST_SKIP() << "runs only inside the Xvfb box walk";
    // The cursor on the first day or block of the first row, as a user
    // picks a cell before opening the boxes about it (the cell is not what
    // this test drives).
    cursor_col = 1;
    cursor_row = 1;
    clamp_cursor(0);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(out + fixture + "_00_main.png"), "PNG");
    walk_result res;
    walk_menus(out, fixture, res);
    FILE *f = fopen((out + fixture + "_opened.txt").c_str(), "w");
    if (f) {
        for (auto &o : res.opened) fprintf(f, "%s\n", o.c_str());
        fclose(f);
    }
    for (auto &fault : res.faults) ADD_FAILURE() << fault;
    // The InfoBox is made once and only hidden: its window stays.
    for (int i = 0; i < TOOL_BOX_COUNT; i++) {
        if (i == BOX_INFOBOX) continue;
        EXPECT_FALSE(tool_boxes[i].window && *tool_boxes[i].window) << tool_boxes[i].name << " was left open";
    }
}

// The date text a date field of the page setup box shows for a day.
std::string date_text(int jd) {
    char d[16];
    date_mdy(jd, d, '/');
    return std::string(d) + ", " + weekday_name(jd);
}

std::string item_text(win_rec *dlg, int id) {
    char buf[80] = "";
    get_dlg_item_text(dlg, id, buf, sizeof buf);
    return buf;
}

// Page setup on the call schedule: the fields show the page's first day,
// number of days and last day; a first day typed and left with Tab stays;
// Enter makes it the page's, as one step that Undo takes back.
TEST_F(BoxWalk, PageSetupOnTheCallSchedule) {
    if (!start("call")) GTEST_SKIP() << "runs only inside the Xvfb walk of the call schedule";
    ASSERT_NE(cpg, nullptr);
    int first = cpg->jd, days = cpg->ndays;
    post_message(main_hwnd, MSG_COMMAND, CMD_SETUP, 0);
    ASSERT_TRUE(pump_until([] { return setup_box != nullptr; }, 5000));
    win_rec *box = setup_box;
    EXPECT_EQ(item_text(box, 1068), date_text(first));
    EXPECT_EQ(item_text(box, 1070), std::to_string(days) + " days");
    EXPECT_EQ(item_text(box, 1055), date_text(first + days - 1));
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(out + "page_setup_call.png"),
                                                         "PNG");
    // A week later, typed as the user types it.
    int wanted = first + 7;
    char typed[16];
    date_mdy(wanted, typed, '/');
    auto *field = qobject_cast<QLineEdit *>(win_client_widget(get_item(box, 1068)));
    ASSERT_NE(field, nullptr);
    QWidget *top = field->window();
    top->activateWindow();
    for (int i = 0; i < 100 && QApplication::activeWindow() != top; i++) QTest::qWait(20);
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, typed);
    type_keys(top, {Qt::Key_Tab});
    pump_until([] { return false; }, 300);
    EXPECT_EQ(item_text(box, 1068), date_text(wanted)) << "the typed day is kept after Tab";
    EXPECT_EQ(cpg->jd, first) << "the page waits for Enter";
    int steps = undo_top;
    field->setFocus(Qt::MouseFocusReason);
    type_keys(top, {Qt::Key_Return});
    pump_until([&] { return cpg->jd != first; }, 3000);
    EXPECT_EQ(cpg->jd, wanted);
    EXPECT_EQ(undo_top, steps + 1) << "one step to undo";
    EXPECT_EQ(item_text(box, 1068), date_text(wanted));
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(out + "page_setup_call_typed.png"), "PNG");
    // A day that is no date is said and the page's day comes back.
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    QTest::keyClicks(field, "13/45/25");
    type_keys(top, {Qt::Key_Tab});
    pump_until([] { return false; }, 300);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(msgbox_shown_count() - 1)).find("Please type the day"),
              std::string::npos);
    EXPECT_EQ(item_text(box, 1068), date_text(wanted));
    undo_apply();
    pump_until([] { return false; }, 300);
    EXPECT_EQ(cpg->jd, first) << "Undo takes the period back";
}

// File New on the block sample, "New schedule file", a month, OK: the new
// schedule is saved with Save As under a name, and that file opens again.
TEST_F(BoxWalk, NewScheduleIsSavedAsAndOpensAgain) {
    if (!start("block")) GTEST_SKIP() << "runs only inside the Xvfb walk of the block sample";
    std::string saved = dir + "New schedule.sch";
    int asked_month = 0, chose_kind = 0;
    // FILENEW: Tab to "New schedule file" and Enter on it.
    when([] { return active_modal_dialog() != nullptr; },
         [&] {
             QWidget *top = win_client_widget(active_modal_dialog())->window();
             chose_kind = 1;
             type_keys(top, {Qt::Key_Tab, Qt::Key_Return});
             // The kind of schedule: Enter takes Residency, the default.
             when([] { return active_modal_dialog() && active_modal_dialog() != setup_hwnd && !prompt_hwnd; },
                  [&] { type_keys(win_client_widget(active_modal_dialog())->window(), {Qt::Key_Return}); });
             // The month the year begins in, where the time zone asks: OK takes the one shown.
             when([&] { return active_modal_dialog() != nullptr && prompt_hwnd; },
                  [&] {
                      asked_month = 1;
                      type_keys(win_client_widget(prompt_hwnd)->window(), {Qt::Key_Return});
                  });
             // The General setup of the new schedule: Escape leaves it before
             // anything is entered, and "I'm done for now" ends the set-up.
             when([] { return setup_hwnd && setup_modal && active_modal_dialog() == setup_hwnd; },
                  [&] {
                      type_keys(win_client_widget(setup_hwnd)->window(), {Qt::Key_Escape});
                      when([] { return active_modal_dialog() && active_modal_dialog() != setup_hwnd; },
                           [&] {
                               type_keys(win_client_widget(active_modal_dialog())->window(),
                                         {Qt::Key_Escape});
                           });
                  });
         });
    post_message(main_hwnd, MSG_COMMAND, CMD_NEW, 0);
    pump_until([&] { return chose_kind && !active_modal_dialog() && !setup_hwnd && !file_doc_name(); },
               20000);
    EXPECT_EQ(file_doc_name(), nullptr) << "the new schedule is untitled";
    // Save As in the file dialog: the name typed, Enter.
    bool named = false;
    when(
        [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (qobject_cast<QFileDialog *>(w) && w->isVisible()) return true;
            return false;
        },
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *fd = qobject_cast<QFileDialog *>(w))
                    if (fd->isVisible()) {
                        QLineEdit *name = fd->findChild<QLineEdit *>("fileNameEdit");
                        if (name) {
                            name->setText(QString::fromStdString(saved));
                            named = true;
                        }
                        QGuiApplication::primaryScreen()->grabWindow(0).save(
                            QString::fromStdString(out + "new_save_as.png"), "PNG");
                        if (name) QTest::keyClick(name, Qt::Key_Return);
                    }
        });
    post_message(main_hwnd, MSG_COMMAND, CMD_SAVE_AS, 0);
    pump_until([&] { return file_doc_name() != nullptr; }, 20000);
    EXPECT_TRUE(named);
    ASSERT_NE(file_doc_name(), nullptr) << "Save As gave the new schedule its name";
    EXPECT_EQ(std::string(file_doc_name()), saved);
    ASSERT_TRUE(exists(saved));
    int said = msgbox_shown_count();
    clear_schedule();
    file_open_schedule(saved.c_str());
    ASSERT_NE(file_doc_name(), nullptr);
    EXPECT_EQ(std::string(file_doc_name()), saved) << "the saved file opens again";
    for (int i = said; i < msgbox_shown_count(); i++) ADD_FAILURE() << "on opening: " << msgbox_shown_text(i);
    (void)asked_month;
}

// Runs one inner test on a display of its own, on the fixture.
void run_inner(const char *test, const char *fixture) {
    if (getenv(walk_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir((std::string("box_walk_") + fixture).c_str());
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string spec = dir + "|" + fixture, err, filter = std::string("BoxWalk.") + test;
    int ran = xvfb_run_inner(filter.c_str(), walk_env, spec.c_str(), (dir + "walk").c_str(), &err);
    printf("The photographs of %s on the %s fixture are in %s\n", test, fixture, dir.c_str());
    ASSERT_EQ(ran, 1) << err;
}

TEST(BoxWalkShot, EveryBoxOnTheBlockSample) {
    run_inner("EveryMenuItemsBox", "block");
}

TEST(BoxWalkShot, EveryBoxOnTheCallSchedule) {
    run_inner("EveryMenuItemsBox", "call");
}

TEST(BoxWalkShot, PageSetupOnTheCallSchedule) {
    run_inner("PageSetupOnTheCallSchedule", "call");
}

TEST(BoxWalkShot, NewScheduleIsSavedAsAndOpensAgain) {
    run_inner("NewScheduleIsSavedAsAndOpensAgain", "block");
}

} // namespace
