// A new schedule built from nothing, only through the boxes: the welcome's
// "Create a new schedule", the kind question, the General setup's tabs
// filled by typing into its entry field with Enter, Finish, Ctrl+S in the
// box, and the file read back. Each step of the script waits for what it
// acts on (a timer looks every 20 ms while the program's own modal loops
// run) and acts with real key events and clicks on the box's widgets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/setup.h"
#include "panels/staff_req_box.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/filedlg.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "running_fixture.h"
#include "schedfile/open.h"
#include "schedfile/open_addon.h"
#include "schedfile/save.h"
#include "shell/commands_file.h"
#include "shell/prompts.h"
#include "shell/startup.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// One step of the user's script: what must be there, and what the user does.
struct step_rec {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
};

// Runs the steps in order from a timer while the program's loops run; the
// index of the step reached is kept for the failure message.
struct script_rec {
    std::vector<step_rec> steps;
    size_t next = 0;
    QTimer *timer = nullptr;
    void start() {
        timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [this] {
            if (next >= steps.size()) return;
            step_rec &s = steps[next];
            if (!s.ready()) return;
            next++;
            s.act();
        });
        timer->start(20);
    }
    void stop() {
        delete timer;
        timer = nullptr;
    }
    std::string reached() const { return next < steps.size() ? steps[next].name : "done"; }
};

QWidget *widget(win_rec *dlg, int id) {
    win_rec *c = dlg ? get_item(dlg, id) : nullptr;
    return c ? win_client_widget(c) : nullptr;
}

win_rec *modal_named(const char *caption) {
    win_rec *d = active_modal_dialog();
    return d && d->title == caption ? d : nullptr;
}

bool box_on_step(int step) {
    return setup_hwnd && setup_step == step && widget(setup_hwnd, SETUP_ENTRY);
}

void type_entry(const char *text) {
    QWidget *e = widget(setup_hwnd, SETUP_ENTRY);
    e->setFocus();
    if (text[0]) QTest::keyClicks(e, text);
    QTest::keyClick(e, Qt::Key_Return);
}

void click(win_rec *dlg, int id) {
    QTest::mouseClick(widget(dlg, id), Qt::LeftButton);
}

// The combo's entry of that text is chosen as a user would pick it.
void choose(int id, const char *text) {
    auto *c = qobject_cast<QComboBox *>(widget(setup_hwnd, id));
    c->setCurrentIndex(c->findText(text));
}

// Ctrl and a key pressed and released as the keyboard sends them: each
// event with its own time, as the program's hook tells events apart by it.
void ctrl_key(QWidget *w, Qt::Key key) {
    static ulong stamp = 1000;
    auto send = [w](QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString &text) {
        QKeyEvent ev(t, k, mods, text);
        ev.setTimestamp(stamp += 10);
        QApplication::sendEvent(w, &ev);
    };
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, "");
    send(QEvent::KeyPress, key, Qt::ControlModifier, "");
    send(QEvent::KeyRelease, key, Qt::ControlModifier, "");
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, "");
}

std::vector<std::string> names(obj_rec *head) {
    std::vector<std::string> out;
    for (obj_rec *o = head; o; o = o->next) out.push_back(o->name);
    return out;
}

// The user's script on the running program: the welcome's new schedule,
// then the steps a test adds, then Ctrl+S in the modeless box once the
// set-up's modal run has ended; the file is chosen as `file`.
class GeneralSetupRoad : public RunningProgram {
  protected:
    script_rec s;
    std::string file;
    void add(const std::string &name, std::function<bool()> ready, std::function<void()> act) {
        s.steps.push_back({name, ready, act});
    }
    static bool entry_empty() {
        char t[100] = "";
        return setup_hwnd && get_dlg_item_text(setup_hwnd, SETUP_ENTRY, t, sizeof t) == 0;
    }
    // Types a name (or nothing) with Enter on a step, once the entry is
    // empty again (the Enter before it was taken) and the list holds
    // `listed` entries (-1: any).
    void type(int step, const char *text, int listed) {
        add(
            std::string("type ") + text,
            [=] {
                return box_on_step(step) && entry_empty() &&
                       (listed < 0 || list_count(get_item(setup_hwnd, SETUP_LIST)) == listed);
            },
            [=] { type_entry(text); });
    }
    // The welcome's "Create a new schedule" and the kind question's button.
    void begin(const char *name, int kind_button) {
        file = dir + name;
        filedlg_test_mode(1);
        filedlg_clear();
        filedlg_push_answer(file.c_str());
        schedule_file_dialog = open_schedule_dialog;
        startup_dialog_run = saved_welcome;
        add(
            "welcome", [] { return startup_hwnd && widget(startup_hwnd, 103); },
            [] { click(startup_hwnd, 103); });
        add(
            "kind question", [] { return modal_named("Create a new schedule...") != nullptr; },
            [kind_button] { click(active_modal_dialog(), kind_button); });
    }
    // Ctrl+S in the modeless box, the script run from the welcome on, and
    // the file waited for. Returns the step reached ("done" when all ran).
    std::string run(int modeless_step) {
        add(
            "modeless",
            [modeless_step] {
                return setup_hwnd && !setup_modal && (modeless_step < 0 || setup_step == modeless_step) &&
                       !active_modal_dialog() && !startup_loop_on;
            },
            [] {
                QWidget *e = widget(setup_hwnd, SETUP_ENTRY);
                e->window()->activateWindow();
                QTest::mouseClick(e, Qt::LeftButton);
                e->setFocus();
            });
        add(
            "Ctrl+S in the box", [] { return setup_hwnd && is_child_of(setup_hwnd, get_focus()); },
            [] { ctrl_key(widget(setup_hwnd, SETUP_ENTRY), Qt::Key_S); });
        s.start();
        startup_dialog_loop();
        for (int i = 0; i < 500 && s.next < s.steps.size(); i++) {
            pump();
            QTest::qWait(20);
        }
        for (int i = 0; i < 50 && !exists(file); i++) {
            pump();
            QTest::qWait(20);
        }
        s.stop();
        schedule_file_dialog = nullptr;
        return s.reached();
    }
};

TEST_F(GeneralSetupRoad, BlockScheduleFromNothingThroughTheBoxes) {
    begin("new.sch", 6);
    // Away from the US zones the start month is asked: July.
    add(
        "start month or the box", [] { return prompt_hwnd != nullptr || box_on_step(0); },
        [] {
            if (!prompt_hwnd) return;
            auto *c = qobject_cast<QComboBox *>(widget(prompt_hwnd, PROMPT_MONTH_COMBO));
            if (c) c->setCurrentIndex(c->findText("July"));
            click(prompt_hwnd, ID_OK);
        });
    type(0, "Ward", 1);
    type(0, "ICU", 2);
    type(0, "", 3); // Ward and ICU joined Vac; the empty Enter moves on
    type(1, "R1", 0);
    type(1, "R2", 1);
    type(1, "", 2);
    add(
        "staff type R1", [=] { return box_on_step(2) && entry_empty(); }, [] { choose(SETUP_COMBO, "R1"); });
    type(2, "1A", 0);
    type(2, "1B", 1);
    add(
        "staff type R2",
        [=] { return box_on_step(2) && entry_empty() && list_count(get_item(setup_hwnd, SETUP_LIST)) == 2; },
        [] { choose(SETUP_COMBO, "R2"); });
    type(2, "2A", 0);
    type(2, "", 1);
    add(
        "requirements", [] { return box_on_step(3) && staff_req_hwnd; }, [] { type_entry(""); });
    add(
        "clinics", [] { return box_on_step(4); }, [] { type_entry(""); });
    add(
        "finish", [] { return setup_hwnd && setup_step == 5; }, [] { click(setup_hwnd, SETUP_GO_BLOCKS); });
    ASSERT_EQ(run(6), "done") << "the box reopens modeless on Block Dates";
    // Two block pages of 12 monthly blocks; R1's is shown with the InfoBox.
    int pages = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        EXPECT_EQ(p->kind_field, PAGE_BLOCK);
        EXPECT_EQ(p->block_count, 12);
        pages++;
    }
    EXPECT_EQ(pages, 2);
    ASSERT_NE(cpg, nullptr);
    EXPECT_EQ(cpg->staff_type, find_id_by_name(OBJ_SKILL, "R1"));
    EXPECT_TRUE(infobox_is_open());
    EXPECT_EQ(std::string(tab_get_sel(get_item(setup_hwnd, SETUP_TABS)) >= 0
                              ? setup_tab_name(tab_get_sel(get_item(setup_hwnd, SETUP_TABS)))
                              : ""),
              "Block Dates");
    ASSERT_TRUE(exists(file)) << "Ctrl+S in the box saved under the chosen name";

    close_general_setup(1);
    clear_schedule();
    ASSERT_EQ(open_schedule(file.c_str()), 1);
    EXPECT_EQ(acad_sched, 1);
    EXPECT_EQ(names(service_list), (std::vector<std::string>{"Vac", "Ward", "ICU"}));
    const service_rec *vac = (const service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Vac"));
    ASSERT_NE(vac, nullptr);
    EXPECT_EQ(vac->call_type, 0);
    EXPECT_EQ(vac->kind_bytes[KB_BIU], 0);
    EXPECT_EQ(names(skill_list), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(names(staff_list), (std::vector<std::string>{"1A", "1B", "2A"}));
    int r1 = find_id_by_name(OBJ_SKILL, "R1"), r2 = find_id_by_name(OBJ_SKILL, "R2");
    EXPECT_EQ(find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "1A"))->kind_field, r1);
    EXPECT_EQ(find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "1B"))->kind_field, r1);
    EXPECT_EQ(find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "2A"))->kind_field, r2);
    for (int type : {r1, r2}) {
        page_rec *p = find_skill_page(type);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->block_count, 12);
    }
}

TEST_F(GeneralSetupRoad, CallScheduleFromNothingThroughTheBoxes) {
    begin("call.sch", 7);
    type(1, "Call", 3); // Vac, CME and Sick are there already
    type(1, "Day", 4);
    type(1, "", 5);
    type(2, "MD", 0);
    type(2, "", 1);
    type(3, "Ann", 0);
    type(3, "Bob", 1);
    // Escape with an empty entry closes the box: the lists are complete.
    add(
        "close",
        [=] { return box_on_step(3) && entry_empty() && list_count(get_item(setup_hwnd, SETUP_LIST)) == 2; },
        [] { QTest::keyClick(widget(setup_hwnd, SETUP_ENTRY), Qt::Key_Escape); });
    ASSERT_EQ(run(-1), "done");
    ASSERT_NE(cpg, nullptr);
    EXPECT_EQ(cpg->kind_field, PAGE_CALL) << "call services, none shifts: a call page";
    ASSERT_TRUE(exists(file));
    close_general_setup(1);
    clear_schedule();
    ASSERT_EQ(open_schedule(file.c_str()), 1);
    EXPECT_EQ(acad_sched, 0);
    EXPECT_EQ(names(service_list), (std::vector<std::string>{"Vac", "CME", "Sick", "Call", "Day"}));
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *sv = (const service_rec *)o;
        bool away = o == service_list || o == service_list->next || o == service_list->next->next;
        EXPECT_EQ(sv->nlines < 0, away) << o->name;
        if (away) {
            EXPECT_EQ(sv->vhrs, strcmp(o->name, "Sick") ? 1 : 0) << o->name;
        }
    }
    EXPECT_EQ(names(skill_list), (std::vector<std::string>{"MD"}));
    EXPECT_EQ(names(staff_list), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_NE(find_page_by_type(PAGE_CALL), nullptr);
}

} // namespace
