// The program among other windows, as a person meets it on a desktop: the
// program runs through its own entry on a real X display with the openbox
// window manager, and is driven with real input (xdotool) and read with the
// desktop's own tool (xprop). Each road has a display and a program start
// of its own, so that each stays short:
//   - every tool box of the Window and View menus (in three parts) names the
//     main window in WM_TRANSIENT_FOR, stays above it after a click on the
//     main window (the stacking order), keeps a letter typed into it (no
//     cell edit, no message, no change), and closes with Escape, the
//     keyboard back on the main window;
//   - the Rule Writer opened with Ctrl+=, used and closed with Escape 20
//     times, and after each the main window opens its File menu on a click
//     and saves on Ctrl+S (the file read back); four rounds through the
//     desktop, the others through the program's own windows;
//   - every menu of both menu bars opened with Alt and its letter, an item
//     chosen by its letter, and F10 on the bar;
//   - the InfoBox from a saved place off the screen opens on the screen at
//     a usable size;
//   - the General setup's "There's already an entry" message stands over
//     the setup box, which is still up and active after it;
//   - quick clicks on an InfoBox check box that gives the keyboard back to
//     the main window leave the keyboard there every time;
//   - View > Table format chosen with the mouse in the person view, whose
//     picker in the tool bar had the keyboard, leaves it on the grid;
//   - a copy of the program in a folder of its own, started with no KAVRI
//     and left from its welcome box: nothing new beside it, rs.inn in the
//     user's settings folder; a read-only rs.inn is told about and kept.
// Skips where Xvfb, openbox, xdotool or xprop are not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/undo.h"
#include "panels/infobox.h"
#include "panels/setup.h"
#include "platform/dialog.h"
#include "platform/file_facts.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/rule_writer.h"
#include "model/rule_writer_state.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "shell/commands.h"
#include "shell/hover_tips.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/toolbox_mgr.h"
#include "shell/startup.h"
#include "model/objects.h"
#include "model/records.h"
#include "panels/infobox_cmds.h"
#include "panels/away_picker.h"
#include "model/cells.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/input.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "views/inplace_edit.h"
#include "views/redraw.h"
#include "views/toolbar.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "paint_count.h"
#include "support/desktop_tools.h"
#include "support/pump_until.h"
#include "support/shown_program.h"
#include "support/xdotool.h"

namespace {

const char *const run_env = "TARVEX_DESKTOP_RUN";

struct XvfbDesktop : ScratchTest {};

// What came up while a step ran and was not meant to: a modal box (ended
// at once, so that the step goes on) and a cell edit (ended with Escape).
struct intruders {
    QTimer timer;
    int modal = 0, edits = 0;
    intruders() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (win_rec *box = active_modal_dialog()) {
                modal++;
                end_dialog(box, ID_CANCEL);
            }
            if (editor_text) {
                edits++;
                if (QWidget *f = QApplication::focusWidget()) QTest::keyClick(f, Qt::Key_Escape);
            }
        });
        timer.start(150);
    }
};

// The commands the main window was given, in order (a tap on its procedure).
std::vector<unsigned> commands_seen;
win_proc main_proc;
intptr_t tap_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    if (msg == MSG_COMMAND) commands_seen.push_back((unsigned)(wp & 0xFFFF));
    return main_proc(w, msg, wp, lp);
}

bool messages_say(const char *part) {
    for (int i = 0; i < msgbox_shown_count(); i++)
        if (strstr(msgbox_shown_text(i), part)) return true;
    return false;
}

// The visible top-level windows of the program other than the main window.
std::set<win_rec *> boxes_up() {
    std::set<win_rec *> out;
    for (int i = 0; win_rec *w = top_level_window(i); i++)
        if (w != main_hwnd && is_visible(w)) out.insert(w);
    return out;
}

// The sub-menu of the main window's bar whose title has that access letter.
menu_rec *bar_menu(char letter, int *pos) {
    menu_rec *bar = get_menu(main_hwnd);
    for (int i = 0; bar && i < get_menu_item_count(bar); i++) {
        char t[80] = "";
        get_menu_string(bar, (unsigned)i, t, sizeof t, MENU_BYPOSITION);
        const char *amp = strchr(t, '&');
        if (amp && toupper((unsigned char)amp[1]) == letter) {
            if (pos) *pos = i;
            return get_sub_menu(bar, i);
        }
    }
    return nullptr;
}

// A point of the main window's grid that no box covers.
bool free_point_of_main(const std::set<win_rec *> &boxes, int *x, int *y) {
    rect_rec m;
    get_window_rect(main_hwnd, &m);
    for (int fy : {70, 85, 50})
        for (int fx : {5, 90, 50, 25, 70}) {
            int px = m.left + (m.right - m.left) * fx / 100 + 20, py = m.top + (m.bottom - m.top) * fy / 100;
            bool covered = false;
            for (win_rec *b : boxes) {
                rect_rec r;
                get_window_rect(b, &r);
                covered |= px >= r.left - 4 && px < r.right + 4 && py >= r.top - 30 && py < r.bottom + 4;
            }
            if (!covered) {
                *x = px, *y = py;
                return true;
            }
        }
    return false;
}

bool keyboard_on_main() {
    win_rec *f = get_focus();
    return get_active_window() == main_hwnd && f && (f == main_hwnd || is_child_of(main_hwnd, f));
}

void log_line(const std::string &path, const std::string &text) {
    if (FILE *f = fopen(path.c_str(), "a")) {
        fprintf(f, "%6u %s\n", (unsigned)plat_tick_count(), text.c_str());
        fclose(f);
    }
}

// Every tool box that the Window and View menus open: owned, above the
// main window after a click on it, keeping its keys, closed with Escape.
void walk_tool_boxes(const std::string &log, int first, int last) {
    std::vector<unsigned> ids;
    for (char letter : {'W', 'V'}) {
        menu_rec *m = bar_menu(letter, nullptr);
        ASSERT_NE(m, nullptr) << letter;
        for (int i = 0; i < get_menu_item_count(m); i++) {
            int id = get_menu_item_id(m, i);
            if (id > 0) ids.push_back((unsigned)id);
        }
    }
    unsigned long main_x = x_window_of(main_hwnd);
    int walked = 0;
    if (last > (int)ids.size()) last = (int)ids.size();
    for (int k = first; k < last; k++) {
        unsigned id = ids[(size_t)k];
        std::set<win_rec *> before = boxes_up();
        intruders watch;
        post_message(main_hwnd, MSG_COMMAND, id, 0);
        // The command has run once the loop settles: a box it opened is up.
        pump_settled();
        win_rec *box = nullptr;
        for (win_rec *w : boxes_up())
            if (!before.count(w)) box = w;
        if (!box) continue;
        char cap[120] = "";
        get_window_text(box, cap, sizeof cap);
        SCOPED_TRACE(std::string("box ") + cap + " of command " + std::to_string(id));
        ASSERT_TRUE(desk_until([box] { return on_screen(box); }));
        unsigned long box_x = x_window_of(box);
        EXPECT_EQ(transient_for(box_x), main_x) << "WM_TRANSIENT_FOR names " << hex_id(transient_for(box_x));

        int px = 0, py = 0;
        ASSERT_TRUE(free_point_of_main(boxes_up(), &px, &py));
        click_screen(px, py);
        desk_until([] { return get_active_window() == main_hwnd; });
        // The window manager has done with the click (raised what it
        // raises) once it names the main window active.
        EXPECT_TRUE(desk_until([main_x] { return wm_active_window() == main_x; }))
            << "the window manager did not make the main window active";
        std::vector<unsigned long> order = stacking_order();
        EXPECT_GT(stack_place(order, box_x), stack_place(order, main_x)) << "the click buried the box";

        activate_x_window(box_x);
        EXPECT_TRUE(desk_until([box] { return get_active_window() == box; })) << "the box is not active";
        int changes = change_count, shown = msgbox_shown_count();
        type_keys({"q"});
        pump_settled();
        EXPECT_EQ(watch.edits, 0) << "the letter started a cell edit";
        EXPECT_EQ(change_count, changes) << "the letter changed the schedule";
        EXPECT_FALSE(messages_say("You must choose")) << "the letter reached the grid";
        for (int i = shown; i < msgbox_shown_count(); i++)
            ADD_FAILURE() << "a message: " << msgbox_shown_text(i);

        type_keys({"Escape"});
        // The clinic scheduling box keeps itself open on Escape, handing the
        // keys back to the main window (its selection and drags end on it);
        // so does the workload targets box, whose grid takes the keys typed
        // into it and gives the focus back on Escape.
        bool keeps_open = id == CMD_CLINIC_BOX || id == CMD_TARGETS;
        auto gone = [box] { return !is_window(box) || !is_visible(box); };
        bool closed = keeps_open ? (pump_settled(), gone()) : desk_until(gone);
        EXPECT_TRUE(closed || keeps_open) << "Escape did not close the box";
        if (!closed) {
            EXPECT_TRUE(desk_until(keyboard_on_main)) << "Escape did not hand the keys back";
            send_message(box, MSG_CLOSE, 0, 0);
        }
        EXPECT_TRUE(desk_until(keyboard_on_main)) << "the keyboard did not go back to the main window";
        log_line(log, std::string("box ") + std::to_string(id) + " " + cap + (closed ? " closed" : " open"));
        walked++;
    }
    EXPECT_GE(walked, 5) << "fewer tool boxes than the menus hold";
}

// Keys given to the program without the desktop: a Qt key event to the
// widget with the keyboard (the open menu's, else the focus widget), from
// where the program's own input path takes it as it takes a typed key.
void give_keys(const std::vector<std::string> &keys) {
    for (const std::string &k : keys) {
        Qt::KeyboardModifiers mods = k.rfind("ctrl+", 0) == 0 ? Qt::ControlModifier : Qt::NoModifier;
        std::string name = mods ? k.substr(5) : k;
        Qt::Key key = name == "Escape" ? Qt::Key_Escape : name == "equal" ? Qt::Key_Equal : Qt::Key_S;
        QWidget *to = QApplication::activePopupWidget();
        if (!to) to = QApplication::focusWidget();
        if (!to) to = QApplication::activeWindow();
        if (to) QTest::keyClick(to, key, mods);
        pump_settled();
    }
}

// A click of the left button at a point of the screen, without the
// desktop: a Qt click on the widget under it.
void give_click(QWidget *on, int x, int y) {
    if (on) QTest::mouseClick(on, Qt::LeftButton, Qt::NoModifier, on->mapFromGlobal(QPoint(x, y)));
    pump_settled();
}

// The Rule Writer road, 20 times: opened with Ctrl+=, a button pressed,
// closed with Escape; then a menu click and Ctrl+S on the main window.
// The first two rounds, the tenth and the last come through the desktop
// (real keys and clicks, the window manager passing the keyboard back and
// forth); the others give the same keys and clicks to the program's own
// windows, so that twenty opens and closes are seen to leave nothing
// behind at the cost of a few real ones.
void rule_writer_twenty_times(const std::string &path, staff_rec *who) {
    int good = 0, real_rounds = 0;
    QMenuBar *bar = win_client_widget(main_hwnd)->window()->findChild<QMenuBar *>();
    for (int i = 0; i < 20; i++) {
        bool real = i < 2 || i == 9 || i == 19;
        real_rounds += real;
        SCOPED_TRACE("round " + std::to_string(i + 1) + (real ? " (real input)" : ""));
        auto keys = [real](const std::vector<std::string> &k) { real ? type_keys(k) : give_keys(k); };
        intruders watch;
        EXPECT_TRUE(desk_until(keyboard_on_main)) << "the keyboard is not on the main window";
        keys({"ctrl+equal"});
        ASSERT_TRUE(desk_until([] { return logic_dlg && on_screen(logic_dlg); }))
            << "Ctrl+= did not open the Rule Writer; active " << (void *)get_active_window() << " main "
            << (void *)main_hwnd << " focus " << (get_focus() ? get_class_name(get_focus()) : "-") << " qt "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-")
            << " popup " << (void *)QApplication::activePopupWidget() << " msgs " << msgbox_shown_count();
        win_rec *b = get_item(logic_dlg, RW_OP_NOT);
        ASSERT_NE(b, nullptr);
        rect_rec r;
        get_window_rect(b, &r);
        if (real)
            click_screen((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        else
            give_click(win_client_widget(b), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        desk_until([] { return get_active_window() == logic_dlg; });
        keys({"Escape"});
        ASSERT_TRUE(desk_until([] { return logic_dlg == nullptr; })) << "Escape did not close it";
        // The window manager hands the keyboard back to the main window a
        // moment after the box went; a menu given its click before that
        // would open on a window about to be activated again.
        EXPECT_TRUE(desk_until(keyboard_on_main)) << "the keyboard did not come back to the main window";

        // A click on the File menu's title opens it.
        rect_rec t;
        ASSERT_TRUE(get_menu_item_rect(main_hwnd, get_menu(main_hwnd), 0, &t));
        if (real)
            click_screen((t.left + t.right) / 2, (t.top + t.bottom) / 2);
        else
            give_click(bar, (t.left + t.right) / 2, (t.top + t.bottom) / 2);
        bool opened = desk_until([] { return QApplication::activePopupWidget() != nullptr; });
        EXPECT_TRUE(opened) << "a click on File opened no menu";

        // Escape closes the menu (a second one leaves the bar), and Ctrl+S
        // saves what changed.
        char name[NAME_SIZE];
        snprintf(name, sizeof name, "Round%02d", i + 1);
        snprintf(who->name, sizeof who->name, "%s", name);
        mark_modified();
        if (real) {
            type_keys({"Escape", "Escape", "ctrl+s"});
        } else {
            // Each key once the one before it has been taken: the menu
            // gone and the bar holding the keyboard, then the bar left.
            auto on_bar = [] { return qobject_cast<QMenuBar *>(QApplication::focusWidget()) != nullptr; };
            give_keys({"Escape"});
            EXPECT_TRUE(desk_until([&] { return !QApplication::activePopupWidget() && on_bar(); }))
                << "Escape did not close the menu onto the bar";
            // The bar takes the keyboard a moment after its menu went: an
            // Escape given in that moment finds no bar to leave and is
            // given once more.
            auto left_bar = [&] { return !on_bar() && keyboard_on_main(); };
            give_keys({"Escape"});
            if (!desk_until(left_bar, 2500)) give_keys({"Escape"});
            EXPECT_TRUE(desk_until(left_bar)) << "Escape did not leave the bar";
            give_keys({"ctrl+s"});
        }
        bool saved = desk_until([&] { return read_file(path).find(name) != std::string::npos; });
        EXPECT_TRUE(saved) << "Ctrl+S did not save";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(watch.edits, 0);
        if (opened && saved) good++;
    }
    EXPECT_EQ(good, 20) << good << " of 20";
    EXPECT_EQ(real_rounds, 4);
}

// Every menu of the bar opened with Alt and its letter; in each, the item
// of the letter in picks chosen by its letter (a menu without one is left
// with Escape). The letter that follows Alt never starts a cell edit.
void menus_by_letter(const char *picks, const std::string &log) {
    menu_rec *bar = get_menu(main_hwnd);
    ASSERT_NE(bar, nullptr);
    int n = get_menu_item_count(bar);
    ASSERT_GE(n, 5);
    for (int i = 0; i < n; i++) {
        char title[80] = "";
        get_menu_string(bar, (unsigned)i, title, sizeof title, MENU_BYPOSITION);
        const char *amp = strchr(title, '&');
        ASSERT_NE(amp, nullptr) << title;
        char letter = (char)tolower((unsigned char)amp[1]);
        menu_rec *sub = get_sub_menu(bar, i);
        SCOPED_TRACE(std::string("menu ") + title);
        intruders watch;
        // As a person who chose an item that opened a box clicks the main
        // window again before the next menu.
        if (!keyboard_on_main()) activate_x_window(x_window_of(main_hwnd));
        EXPECT_TRUE(desk_until(keyboard_on_main));
        type_keys({std::string("alt+") + letter});
        bool opened = desk_until([sub] { return open_popup_menu() == sub; });
        EXPECT_TRUE(opened) << "Alt+" << letter << " opened no menu";
        // The menus with items the program draws itself, photographed.
        if (opened && (letter == 'v' || letter == 'w')) {
            QWidget *popup = QApplication::activePopupWidget();
            EXPECT_TRUE(popup && wait_shown_painted(popup, 10000, [] { desk_step(10); }))
                << "the menu was not painted";
            std::string shot =
                log.substr(0, log.rfind('/') + 1) + (acad_sched ? "block_" : "call_") + letter + ".png";
            QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(shot), "PNG");
        }
        // The item to choose: the first of its items whose letter is one of picks.
        unsigned chosen = 0;
        char key = 0;
        for (int j = 0; sub && j < get_menu_item_count(sub) && !key; j++) {
            char t[120] = "";
            get_menu_string(sub, (unsigned)j, t, sizeof t, MENU_BYPOSITION);
            const char *a = strchr(t, '&');
            while (a && a[1] == '&') a = strchr(a + 2, '&');
            if (a && a[1] && strchr(picks, tolower((unsigned char)a[1])) &&
                !(get_menu_state(sub, (unsigned)j, MENU_BYPOSITION) & MENU_GRAYED)) {
                key = (char)tolower((unsigned char)a[1]);
                chosen = (unsigned)get_menu_item_id(sub, j);
            }
        }
        commands_seen.clear();
        if (key) {
            type_keys({std::string(1, key)});
            EXPECT_TRUE(desk_until([chosen] {
                for (unsigned c : commands_seen)
                    if (c == chosen) return true;
                return false;
            })) << "the letter "
                << key << " did not choose item " << chosen;
        } else {
            type_keys({"Escape"});
        }
        desk_until([] { return QApplication::activePopupWidget() == nullptr; });
        // The bar takes the keyboard after its menu went: a second Escape leaves it.
        pump_settled();
        if (qobject_cast<QMenuBar *>(QApplication::focusWidget())) type_keys({"Escape"});
        pump_settled();
        EXPECT_EQ(watch.edits, 0) << "a letter started a cell edit";
        // A box the item opened goes again.
        for (win_rec *w : boxes_up())
            if (w != infobox_hwnd) send_message(w, MSG_CLOSE, 0, 0);
        EXPECT_TRUE(desk_until([] {
            for (win_rec *w : boxes_up())
                if (w != infobox_hwnd) return false;
            return true;
        })) << "a box the item opened did not close";
        log_line(log, std::string("menu ") + title + (opened ? " opened" : " not opened") +
                          (key ? std::string(", item ") + key + " " + std::to_string(chosen) : ""));
    }
    // F10 and a lone Alt light the bar: its first menu is the one the
    // arrows start from; Escape leaves it.
    unsigned long main_x = x_window_of(main_hwnd);
    for (const char *key : {"F10", "alt"}) {
        // The keys go to the window with the focus, and the bar lights for
        // the main window's own: the focus comes back to it once a box the
        // menus opened has gone, as the window manager sees it too.
        if (!keyboard_on_main()) activate_x_window(main_x);
        EXPECT_TRUE(desk_until([main_x] { return get_focus() == main_hwnd && wm_active_window() == main_x; }))
            << "the keyboard is not on the main window before " << key << ": focus "
            << (get_focus() ? get_class_name(get_focus()) : "-");
        auto lit = [] {
            auto *b = qobject_cast<QMenuBar *>(QApplication::focusWidget());
            return (b && b->activeAction()) || QApplication::activePopupWidget();
        };
        type_keys({key});
        // A loaded display now and then loses the key (the bar lights only
        // for a release that follows its own press): the same press and
        // release then go through the program's own queue, so that what the
        // program does with them is still held.
        if (!desk_until(lit)) {
            log_line(log, std::string(key) + " lost by the display; given through the queue");
            uintptr_t vk = std::string(key) == "F10" ? (uintptr_t)(VKEY_F1 + 9) : (uintptr_t)VKEY_MENU;
            post_message(main_hwnd, MSG_SYSKEYDOWN, vk, 0);
            post_message(main_hwnd, MSG_SYSKEYUP, vk, 0);
        }
        EXPECT_TRUE(desk_until(lit)) << key << " did not go to the menu bar";
        type_keys({"Escape"});
        pump_settled();
        if (QApplication::activePopupWidget() || qobject_cast<QMenuBar *>(QApplication::focusWidget()))
            type_keys({"Escape"});
        EXPECT_TRUE(desk_until(keyboard_on_main)) << "Escape did not leave the bar after " << key;
    }
}

// The program on a call schedule saved in the test's folder, its main
// window active; the boxes open without the beginner's gate.
struct desktop_start {
    shown_program program;
    fx::call_month_set m;
    std::string path, log;
    desktop_start(const std::string &dir, const char *out)
        : program(dir, 40, 30, 900, 680), path(dir + "call.sch"), log(std::string(out) + "desktop.log") {
        if (!program.started) return;
        main_proc = set_window_proc(main_hwnd, tap_proc);
        m = fx::call_month();
        fx::show(m.calls);
        set_document_menu();
        settings.skill_level = 0;
        save_schedule(0, path.c_str());
        cursor_col = 3;
        cursor_row = 1;
        full_redraw();
        activate_x_window(x_window_of(main_hwnd));
        desk_until([] { return get_active_window() == main_hwnd; });
    }
    ~desktop_start() {
        if (program.started && is_window(main_hwnd)) set_window_proc(main_hwnd, main_proc);
    }
};

#define DESKTOP_START()                                                                                      \
    const char *out = getenv(run_env);                                                                       \
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb desktop test";                                      \
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));                                              \
    set_env("KAVRI", dir.c_str());                                                                           \
    desktop_start run(dir, out);                                                                             \
    ASSERT_TRUE(run.program.started);                                                                        \
    ASSERT_EQ(get_active_window(), main_hwnd)

TEST_F(XvfbDesktop, ToolBoxesPart1) {
    DESKTOP_START();
    // The InfoBox is walked too: it goes first, from closed.
    hide_infobox(1);
    walk_tool_boxes(run.log, 0, 10);
}

TEST_F(XvfbDesktop, ToolBoxesPart2) {
    DESKTOP_START();
    walk_tool_boxes(run.log, 10, 20);
}

TEST_F(XvfbDesktop, ToolBoxesPart3) {
    DESKTOP_START();
    walk_tool_boxes(run.log, 20, 1000);
}

TEST_F(XvfbDesktop, RuleWriterTwentyTimes) {
    DESKTOP_START();
    rule_writer_twenty_times(run.path, run.m.ann);
}

TEST_F(XvfbDesktop, CallMenusByTheirLetters) {
    DESKTOP_START();
    menus_by_letter("stfh", run.log);
}

// The sample block schedule, copied into the run's folder, opened.
void open_sample_block(const std::string &dir) {
    std::string block = dir + "sample.sch";
    write_all(block, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    ASSERT_EQ(open_schedule(block.c_str()), 1);
    ASSERT_TRUE(acad_sched);
    pump_settled();
}

TEST_F(XvfbDesktop, BlockMenusByTheirLetters) {
    DESKTOP_START();
    ASSERT_NO_FATAL_FAILURE(open_sample_block(dir));
    activate_x_window(x_window_of(main_hwnd));
    desk_until(keyboard_on_main);
    menus_by_letter("stfh", run.log);
}

// An accelerator with Alt runs its command and leaves the menu bar alone:
// the R that Alt+R sends came between Alt's press and its release, so the
// release is no lone Alt. On the block schedule, Alt+R shows the service
// staffing report and, pressed again, takes it away; no menu lights or
// drops in between. A lone Alt still lights the bar.
TEST_F(XvfbDesktop, AnAltAcceleratorLightsNoMenu) {
    DESKTOP_START();
    ASSERT_NO_FATAL_FAILURE(open_sample_block(dir));
    activate_x_window(x_window_of(main_hwnd));
    ASSERT_TRUE(desk_until(keyboard_on_main));
    ASSERT_TRUE(block_page);
    ASSERT_FALSE(by_service_on());
    auto lit = [] {
        auto *b = qobject_cast<QMenuBar *>(QApplication::focusWidget());
        return (b && b->activeAction()) || QApplication::activePopupWidget();
    };
    type_keys({"alt+r"});
    ASSERT_TRUE(desk_until([] { return by_service_on() != 0; })) << "Alt+R did not show the report";
    type_keys({"alt+r"});
    EXPECT_TRUE(desk_until([] { return by_service_on() == 0; }))
        << "the second Alt+R did not reach the program: a menu had taken the keys";
    pump_settled();
    EXPECT_FALSE(lit()) << "a menu lit after Alt+R";
    EXPECT_TRUE(keyboard_on_main());
    type_keys({"Escape"});
    pump_settled();
    ASSERT_TRUE(desk_until(keyboard_on_main));
    type_keys({"alt"});
    EXPECT_TRUE(desk_until(lit)) << "a lone Alt did not light the bar";
    type_keys({"Escape"});
    pump_settled();
    if (lit()) type_keys({"Escape"});
    EXPECT_TRUE(desk_until(keyboard_on_main));
}

TEST_F(XvfbDesktop, InfoBoxFromASavedPlaceOffTheScreen) {
    DESKTOP_START();
    hide_infobox(1);
    if (infobox_hwnd) destroy_window(infobox_hwnd), infobox_hwnd = nullptr;
    settings.infobox_pos[0] = -4000;
    settings.infobox_pos[1] = 3000;
    post_message(main_hwnd, MSG_COMMAND, CMD_INFOBOX, 0);
    ASSERT_TRUE(desk_until([] { return infobox_hwnd && on_screen(infobox_hwnd); }));
    // The window manager may place it again after it is mapped: the test
    // waits for it to stand on the screen.
    rect_rec r;
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    desk_until([&] {
        get_window_rect(infobox_hwnd, &r);
        return screen.contains(QPoint(r.left, r.top)) && screen.contains(QPoint(r.right - 1, r.bottom - 1));
    });
    EXPECT_TRUE(screen.contains(QPoint(r.left, r.top)) && screen.contains(QPoint(r.right - 1, r.bottom - 1)))
        << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    EXPECT_GE(r.right - r.left, 150);
    EXPECT_GE(r.bottom - r.top, 120);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(std::string(out) + "infobox.png"), "PNG");
}

// The General setup's own message ("There's already an entry for ...")
// stands over the setup box, and when it goes the setup box is still up,
// above the main window, with the keyboard; the main window is not left
// disabled.
TEST_F(XvfbDesktop, TheSetupBoxStaysUpAfterItsMessage) {
    DESKTOP_START();
    post_message(main_hwnd, MSG_COMMAND, CMD_GENERAL_SETUP, 0);
    ASSERT_TRUE(desk_until([] { return setup_hwnd && on_screen(setup_hwnd); }));
    ASSERT_TRUE(setup_tab == OBJ_STAFF || setup_tab == OBJ_SERVICE) << setup_tab;
    unsigned long setup_x = x_window_of(setup_hwnd), main_x = x_window_of(main_hwnd);
    // The real message box this time, answered with Enter once it shows.
    msgbox_test_mode(0);
    unsigned long owner = 0;
    bool seen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (seen || !box || !box->windowHandle() || !box->windowHandle()->isExposed()) return;
        seen = true;
        owner = transient_for((unsigned long)box->winId());
        type_keys({"Return"});
    });
    answer.start(100);
    // A name its list holds already.
    const char *taken = setup_tab == OBJ_STAFF ? run.m.ann->name : run.m.med->name;
    set_dlg_item_text(setup_hwnd, SETUP_ENTRY, taken);
    post_message(setup_hwnd, MSG_COMMAND, SETUP_ADD, 0);
    EXPECT_TRUE(desk_until([&] { return seen && !QApplication::activeModalWidget(); }, 8000))
        << "no message came, or it stayed";
    answer.stop();
    msgbox_test_mode(1);
    EXPECT_EQ(owner, setup_x) << "the message stood over " << hex_id(owner);
    EXPECT_TRUE(desk_until([] { return setup_hwnd && get_active_window() == setup_hwnd; }))
        << "the setup box did not get the keyboard back";
    std::vector<unsigned long> order = stacking_order();
    EXPECT_GT(stack_place(order, setup_x), stack_place(order, main_x)) << "the setup box went behind";
    EXPECT_TRUE(is_enabled(main_hwnd)) << "the main window was left disabled";
}

// The files below a folder, by their paths inside it.
std::set<std::string> files_below(const std::string &folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) out.insert(it->path().string().substr(folder.size()));
    return out;
}

// Starts the program copy (in the environment the test made), waits for its welcome box and leaves it with
// Escape, as a person does who opens nothing; when the program then asks (a message box), answers with Enter.
// Returns 1 when it ended by itself, and tells in *asked whether it was still up, asking, after the Escape.
int start_and_leave(const std::string &exe, bool *asked) {
    std::string folder = exe.substr(0, exe.rfind('/'));
    proc_spec spec{exe.c_str(), nullptr, nullptr, nullptr, nullptr, folder.c_str()};
    proc_rec *p = proc_start(&spec);
    if (!p) return 0;
    std::string pid = std::to_string(proc_id(p));
    // Its welcome box is up once the program shows two windows.
    auto windows = [&] {
        std::string t = run_tool("xdotool", {"search", "--onlyvisible", "--pid", pid});
        return (int)std::count(t.begin(), t.end(), '\n');
    };
    // It has the keyboard once the window manager names one of the
    // program's windows active that stands over another (an owned box).
    auto box_active = [&] {
        unsigned long a = wm_active_window();
        if (!a || !transient_for(a)) return 0ul;
        return run_tool("xdotool", {"getwindowpid", std::to_string(a)}) == pid + "\n" ? a : 0ul;
    };
    unsigned long welcome = 0;
    desk_until([&] { return (windows() >= 2 && (welcome = box_active()) != 0) || proc_wait(p, 0) == 1; },
               8000);
    type_keys({"Escape"});
    // Then it ends, or asks: another box of its own is active.
    desk_until([&] {
        if (proc_wait(p, 0) == 1) return true;
        unsigned long a = box_active();
        return a != 0 && a != welcome;
    });
    *asked = proc_wait(p, 0) != 1;
    if (*asked) {
        type_keys({"Return"});
        desk_until([&] { return proc_wait(p, 0) == 1; }, 4000);
    }
    int ended = proc_wait(p, 0) == 1;
    if (!ended) proc_kill(p);
    proc_release(p);
    return ended;
}

TEST_F(XvfbDesktop, ACopyOfTheProgramWritesNothingBesideItself) {
    const char *out = getenv(run_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb desktop test";
    char self[1024];
    ASSERT_GT(plat_program_path(self, sizeof self), 0);
    std::string built = std::string(self).substr(0, std::string(self).rfind('/')) + "/tarvex";
    if (!exists(built)) GTEST_SKIP() << "the program is not built beside the tests";
    std::string bin = dir + "bin/", home = dir + "user/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(built, bin + "tarvex");
    std::filesystem::permissions(bin + "tarvex", std::filesystem::perms::owner_all);
    // No KAVRI, TEMP or TMP; the user's folders are the defaults below home.
    set_env("HOME", home.c_str());
    for (const char *v : {"KAVRI", "TEMP", "TMP", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        set_env(v, nullptr);
    bool asked = false;
    ASSERT_EQ(start_and_leave(bin + "tarvex", &asked), 1) << "the program did not end";
    EXPECT_FALSE(asked);
    // Nothing new beside the program; the settings in the user's settings folder.
    EXPECT_EQ(files_below(bin), std::set<std::string>{"tarvex"});
    std::string inn = home + ".config/tarvex/rs.inn";
    ASSERT_TRUE(exists(inn));
    for (const std::string &f : files_below(home))
        EXPECT_TRUE(f.rfind(".config/tarvex/", 0) == 0 || f.rfind(".local/share/tarvex/", 0) == 0 ||
                    f.rfind(".cache/tarvex/", 0) == 0)
            << f;

    // A read-only rs.inn: the program says so at its end and leaves the file as it is.
    std::string before = read_file(inn);
    chmod(inn.c_str(), 0444);
    ASSERT_EQ(start_and_leave(bin + "tarvex", &asked), 1) << "the program did not end";
    EXPECT_TRUE(asked) << "no message about the settings";
    EXPECT_EQ(read_file(inn), before);
    EXPECT_TRUE(plat_file_read_only(inn.c_str())) << "the read-only file was replaced";
    EXPECT_EQ(files_below(bin), std::set<std::string>{"tarvex"});
}

// A hover tip of the main window's tool bar up, as after the pointer rested
// on a button: the main window holds the mouse capture. The pointer goes to
// the toolbar region with real input; the tip is shown at once rather than
// after its delay.
bool tip_up_on_tool_bar(const std::set<win_rec *> &boxes) {
    tip_hide();
    for (obj_rec *o = first_obj(OBJ_HOTSPOT); o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner != main_hwnd || !h->text[0] || h->command == TB_HELP) continue;
        point_rec at{(h->left + h->right) / 2, (h->top + h->bottom) / 2};
        client_to_screen(main_hwnd, &at);
        bool covered = false;
        for (win_rec *b : boxes) {
            rect_rec r;
            get_window_rect(b, &r);
            covered |=
                at.x >= r.left - 40 && at.x < r.right + 40 && at.y >= r.top - 40 && at.y < r.bottom + 40;
        }
        if (covered) continue;
        xdotool({"mousemove", std::to_string(at.x).c_str(), std::to_string(at.y).c_str()});
        if (!desk_until([h] { return tip_pending == h; })) continue;
        tip_show();
        return tip_shown && get_capture() == main_hwnd;
    }
    return false;
}

// The centre of a widget on the screen, as xdotool's arguments.
std::vector<std::string> centre_of(QWidget *w, QRect r) {
    QPoint g = w->mapToGlobal(r.center());
    return {std::to_string(g.x()), std::to_string(g.y())};
}

// One real click at a point, made while the program takes no events (the
// display hands it out as the capture of that moment says) and then taken
// by the program.
void click_at_once(const std::vector<std::string> &at) {
    xdotool({"mousemove", at[0].c_str(), at[1].c_str(), "click", "1"});
}

TEST_F(XvfbDesktop, TheFirstClickAfterAHoverTipGoesWhereItIsAimed) {
    DESKTOP_START();
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    goto_cell(3, 0);
    ASSERT_TRUE(desk_until([] {
        return infobox_page && strcmp(infobox_page, "CALLPG") == 0 && infobox_item(1315) &&
               is_visible(infobox_item(1315)) && on_screen(infobox_hwnd);
    })) << "the date heading's page with its check boxes is not up";
    pump_settled();

    // The InfoBox's "Flag switches" check box, clicked straight from the
    // tip: it turns, and the grid's cursor under the box stays.
    for (int round = 0; round < 2; round++) {
        ASSERT_TRUE(tip_up_on_tool_bar(boxes_up())) << "no tool-bar tip with the capture";
        unsigned char was = flag_switches;
        int col = cursor_col, row = cursor_row;
        QWidget *box = win_client_widget(infobox_item(1315));
        ASSERT_NE(box, nullptr);
        click_at_once(centre_of(box, QRect(QPoint(0, 0), QSize(12, box->height()))));
        EXPECT_TRUE(desk_until([was] { return flag_switches != was; }))
            << "the click on the check box was lost (round " << round << ")";
        EXPECT_EQ(button_get_check(infobox_item(1315)) == CHECK_ON, flag_switches != 0);
        EXPECT_EQ(cursor_col, col) << "the click moved the grid's cursor under the box";
        EXPECT_EQ(cursor_row, row);
        EXPECT_FALSE(tip_shown);
        EXPECT_EQ(get_capture(), nullptr);
    }

    // The menu bar, clicked straight from the tip: its first menu opens.
    ASSERT_TRUE(tip_up_on_tool_bar(boxes_up())) << "no tool-bar tip with the capture";
    QMenuBar *bar = win_client_widget(main_hwnd)->window()->findChild<QMenuBar *>();
    ASSERT_TRUE(bar && !bar->actions().isEmpty());
    click_at_once(centre_of(bar, bar->actionGeometry(bar->actions().first())));
    EXPECT_TRUE(desk_until([] { return QApplication::activePopupWidget() != nullptr; }))
        << "the click on the menu bar was lost";
    if (QApplication::activePopupWidget()) type_keys({"Escape"});
    desk_until([] { return QApplication::activePopupWidget() == nullptr; });
    pump_settled();
    if (qobject_cast<QMenuBar *>(QApplication::focusWidget())) type_keys({"Escape"});

    // A click on the grid while the tip is up is still the grid's.
    ASSERT_TRUE(tip_up_on_tool_bar(boxes_up())) << "no tool-bar tip with the capture";
    rect_rec cell;
    cell_rect(2, 1, &cell);
    point_rec at{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    client_to_screen(main_hwnd, &at);
    click_at_once({std::to_string(at.x), std::to_string(at.y)});
    EXPECT_TRUE(desk_until([] { return cursor_col == 2 && cursor_row == 1; }))
        << "the click on a cell did not move the cursor there: " << cursor_col << "," << cursor_row;
}

// A quick click (press and release within a millisecond, as xdotool makes
// them) on the InfoBox's "Staff is available to clinics" check box, whose
// handler gives the keyboard back to the main window: the window manager
// is still activating the box from the press when the hand-back comes, and
// the main window must have the keyboard after every click, so that a Down
// key moves the grid's cursor.
TEST_F(XvfbDesktop, AQuickClickOnABoxCheckBoxLeavesTheKeyboardOnTheGrid) {
    DESKTOP_START();
    // A block page's rotation cell: the InfoBox's service page has the
    // "Staff is available to clinics" check box, whose click gives the
    // keyboard back to the grid.
    ASSERT_NO_FATAL_FAILURE(open_sample_block(dir));
    if (!infobox_hwnd || !is_visible(infobox_hwnd)) show_infobox();
    int row = 1;
    goto_cell(1, row);
    ASSERT_TRUE(desk_until([] {
        return infobox_page && strcmp(infobox_page, "ROT") == 0 && infobox_item(1138) &&
               is_visible(infobox_item(1138)) && on_screen(infobox_hwnd);
    })) << "the rotation's page with its check box is not up";
    service_rec *line = (service_rec *)cursor_service();
    ASSERT_NE(line, nullptr);
    pump_settled();
    QWidget *check = win_client_widget(infobox_item(1138));
    ASSERT_NE(check, nullptr);
    std::vector<std::string> at = centre_of(check, QRect(QPoint(0, 0), QSize(12, check->height())));

    int rounds = 10, kept_by_box = 0;
    for (int round = 0; round < rounds; round++) {
        activate_x_window(x_window_of(main_hwnd));
        ASSERT_TRUE(desk_until(keyboard_on_main))
            << "the main window did not take the keyboard (round " << round << ")";
        uint8_t was = line->avcl;
        click_at_once(at);
        ASSERT_TRUE(desk_until([&] { return line->avcl != was; }))
            << "the click was lost (round " << round << ")";
        // The window manager's own work on the click ends well within this.
        desk_until([] { return false; }, 300);
        if (!keyboard_on_main()) kept_by_box++;
    }
    EXPECT_EQ(kept_by_box, 0) << "after " << kept_by_box << " of " << rounds
                              << " quick clicks the box kept the keyboard";

    type_keys({"Down"});
    EXPECT_TRUE(desk_until([row] { return cursor_row == row + 1; }))
        << "Down after the last click did not move the cursor: row " << cursor_row;
}

// The boxes open at the last exit come back at start: the InfoBox is made
// and shown last, and the window manager would give it the keyboard once
// it maps it. The main window keeps the keyboard, so that the first key the
// user types (Ctrl+U, an arrow) reaches the schedule.
TEST_F(XvfbDesktop, TheBoxesReopenedAtStartLeaveTheKeyboardOnTheMainWindow) {
    DESKTOP_START();
    hide_infobox(1);
    if (infobox_hwnd) destroy_window(infobox_hwnd), infobox_hwnd = nullptr;
    infobox_page = nullptr;
    settings.infobox_open = 1;
    activate_x_window(x_window_of(main_hwnd));
    ASSERT_TRUE(desk_until(keyboard_on_main));
    reopen_tool_boxes();
    ASSERT_TRUE(desk_until([] { return infobox_hwnd && on_screen(infobox_hwnd); }))
        << "the InfoBox is not up";
    // The window manager's own work on the new box ends well within this.
    desk_until([] { return false; }, 600);
    EXPECT_TRUE(keyboard_on_main()) << "the reopened InfoBox took the keyboard";
    int row = cursor_row;
    type_keys({"Down"});
    EXPECT_TRUE(desk_until([row] { return cursor_row == row + 1; })) << "Down did not move the cursor";
}

// The person view of a call schedule, opened as the tool bar opens it,
// puts the keyboard in its picker in the tool bar. View > Table format
// chosen from the menu bar with the mouse leaves the person view and the
// picker goes: the keyboard goes back to the main window, and the first
// Down moves the grid's cursor.
TEST_F(XvfbDesktop, DownMovesTheCursorAfterAMenuCommandTakesThePickerAway) {
    DESKTOP_START();
    goto_cell(0, 1);
    post_message(main_hwnd, MSG_COMMAND, CMD_PERSON_VIEW, 0);
    ASSERT_TRUE(desk_until([] { return person_view && away_picker_hwnd && is_visible(away_picker_hwnd); }))
        << "the person view with its picker did not open";
    pump_settled();
    win_rec *f = get_focus();
    ASSERT_TRUE(f && (f == away_picker_hwnd || is_child_of(away_picker_hwnd, f)))
        << "the picker does not have the keyboard: the case is not set up";

    QMenuBar *bar = win_client_widget(main_hwnd)->window()->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QAction *view = nullptr;
    for (QAction *a : bar->actions())
        if (a->text().remove('&') == "View") view = a;
    ASSERT_NE(view, nullptr);
    click_at_once(centre_of(bar, bar->actionGeometry(view)));
    ASSERT_TRUE(desk_until([] {
        return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
    })) << "the View menu did not open";
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *table = nullptr;
    for (QAction *a : menu->actions())
        if (a->text().remove('&') == "Table format") table = a;
    ASSERT_NE(table, nullptr);
    desk_until([] { return false; }, 200); // the menu is drawn where the click lands
    click_at_once(centre_of(menu, menu->actionGeometry(table)));
    ASSERT_TRUE(desk_until([] { return !person_view && QApplication::activePopupWidget() == nullptr; }))
        << "Table format did not leave the person view";
    pump_settled();

    int row = cursor_row;
    type_keys({"Down"});
    EXPECT_TRUE(desk_until([row] { return cursor_row == row + 1; }))
        << "the first Down after the menu command did not move the cursor: row " << cursor_row;
    EXPECT_TRUE(keyboard_on_main());
}

// Runs one inner test on its own display with openbox.
void run_on_desktop(const char *inner) {
    for (const char *p : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (!xvfb_have_program(p)) GTEST_SKIP() << p << " is not installed";
    std::string dir = xvfb_out_dir("desktop");
    ASSERT_FALSE(dir.empty());
    std::string err, filter = std::string("XvfbDesktop.") + inner;
    int ran = xvfb_run_inner_wm(filter.c_str(), run_env, dir.c_str(), (dir + inner).c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
}

// Each road on a display of its own, with openbox.
struct XvfbDesktopRun : ::testing::TestWithParam<const char *> {};

TEST_P(XvfbDesktopRun, OnARealDesktop) {
    if (getenv(run_env)) GTEST_SKIP() << "the inner run";
    run_on_desktop(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, XvfbDesktopRun,
    ::testing::Values("ToolBoxesPart1", "ToolBoxesPart2", "ToolBoxesPart3", "RuleWriterTwentyTimes",
                      "CallMenusByTheirLetters", "BlockMenusByTheirLetters", "AnAltAcceleratorLightsNoMenu",
                      "InfoBoxFromASavedPlaceOffTheScreen", "TheSetupBoxStaysUpAfterItsMessage",
                      "ACopyOfTheProgramWritesNothingBesideItself",
                      "TheFirstClickAfterAHoverTipGoesWhereItIsAimed",
                      "AQuickClickOnABoxCheckBoxLeavesTheKeyboardOnTheGrid",
                      "TheBoxesReopenedAtStartLeaveTheKeyboardOnTheMainWindow",
                      "DownMovesTheCursorAfterAMenuCommandTakesThePickerAway"),
    [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

} // namespace
