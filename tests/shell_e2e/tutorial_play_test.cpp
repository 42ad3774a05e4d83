// Self-running tutorials played in the running program through the
// platform's journal playback, the path real input takes: the chooser's
// button starts a script that saves the user's state and opens the sample,
// chooses a menu item, presses a toolbar button, clicks a cell and types a
// rotation, then stops at its text panel, which the test continues. Then
// the user's settings and schedule (with its unsaved change, change count
// and title) are back. The errors and refusals around it follow.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/toolbox.h"
#include "platform/dialog.h"
#include "platform/hooks.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/tutorial.h"
#include "views/cursor.h"
#include "running_fixture.h"
#include "shell/commands_file.h"
#include "support/files.h"
#include "support/pump_until.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

namespace {

int user_z_keys; // 'Z' presses that reached the program's hooks
hook_rec *z_hook;
intptr_t count_z(int code, uintptr_t key, intptr_t flags) {
    if (code >= 0 && key == 'Z' && !(flags & (intptr_t)0x80000000u)) user_z_keys++;
    return call_next_key_hook(z_hook, code, key, flags);
}

int moves_played; // pointer moves the hooks saw while a tutorial played
hook_rec *move_hook;
intptr_t count_moves(int code, uintptr_t message, const mouse_hook_rec *info) {
    if (code >= 0 && message == MSG_MOUSEMOVE && tutorial_playing) moves_played++;
    return call_next_mouse_hook(move_hook, code, message, info);
}

class Tutorial : public RunningProgram {
  protected:
    std::string path; // the user's schedule

    void SetUp() override {
        RunningProgram::SetUp();
        path = dir + "Residents 2025.sch";
        write_all(path, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
        write_all(dir + "resident.sch", read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
        ASSERT_EQ(file_open_schedule(path.c_str()), 1);
        move_window(main_hwnd, 10, 10, 760, 540, 1);
        pump_program();
        key_state_reset();
        str_set(dir.substr(0, dir.size() - 1).c_str(), &tut_dir);
        tut_pace = 0.99f;
    }
    void TearDown() override {
        if (tutorial_playing) tutorial_break();
        if (z_hook) remove_hook(z_hook);
        z_hook = nullptr;
        if (tutorial_chooser) end_dialog(tutorial_chooser, 0);
        tutorial_chooser = nullptr;
        RunningProgram::TearDown();
    }
    QWidget *client() { return win_client_widget(main_hwnd); }
    // Opens the chooser as Help > Self-running tutorials does and clicks
    // the topic's button.
    void choose(int button) {
        do_command(CMD_TUTORIALS, 0);
        pump_program();
        ASSERT_NE(tutorial_chooser, nullptr);
        QWidget *b = get_item(tutorial_chooser, button)->frame;
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, b->rect().center());
        pump_program();
    }
    static int service_id(const char *name) { return find_id_by_name(OBJ_SERVICE, name); }
    static QWidget *panel_button(int id) { return get_item(tutorial_panel, id)->frame; }
};

TEST_F(Tutorial, PlaysTheRealProgramAndGivesTheUserBack) {
    ASSERT_TRUE(block_page);
    int wards = service_id("Wards");
    ASSERT_NE(wards, 0);
    int row = 1;
    while (row < 8 && cell_obj_id(1, row) == wards) row++;
    ASSERT_NE(cell_obj_id(1, row), wards);
    // The user's own state: a setting, a renamed person not yet saved.
    settings.skill_level = 2;
    settings.xcov_markers = 0;
    staff_rec *ann = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Ann Lee"));
    ASSERT_NE(ann, nullptr);
    snprintf(ann->name, sizeof ann->name, "Ann Leigh");
    mark_modified();
    mark_modified();
    int user_changes = change_count;
    std::string user_title = window_title_text();
    // The user's cursor, which the tutorial's clicks move in the sample.
    goto_cell(2, 1);
    int user_col = cursor_col, user_row = cursor_row;
    // Asked to save the changes first, the user says No: they wait aside.
    msgbox_clear();
    msgbox_push_answer(ID_NO);

    char script[400];
    snprintf(script, sizeof script,
             "\\-Or\n\\mM3\n\\b00\n\\mm40030\n\\b01\n\\mp12\n\\b00\n\\b01\n\\mp11\n\\b00\n\\b01\n"
             "\\mc1 %d 0 0\n\\b00\n\\b01\nwards\n\"The cell now holds Wards.\"\n",
             row);
    write_all(dir + "block.tut", script);
    z_hook = install_key_hook(count_z);

    bool sent_z = false, seen_panel = false;
    int cell_seen = -1, xcm_seen = -1, skill_seen = -1;
    unsigned command_seen = 0;
    std::string title_seen;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!sent_z && playback_running() && tut_state_saved) {
            // The user's own key while the tutorial plays.
            QTest::keyClick(client()->window()->windowHandle(), Qt::Key_Z);
            sent_z = true;
        }
        if (tutorial_panel && !seen_panel) {
            seen_panel = true;
            cell_seen = cell_obj_id(1, row);
            xcm_seen = settings.xcov_markers;
            skill_seen = settings.skill_level;
            command_seen = last_command;
            title_seen = window_title_text();
            QWidget *go = panel_button(602);
            QTest::mouseClick(go, Qt::LeftButton, Qt::NoModifier, go->rect().center());
        }
    });
    look.start();
    choose(702);
    EXPECT_TRUE(pump_until_seen([&] { return seen_panel && !tutorial_playing; }));
    look.stop();

    EXPECT_TRUE(seen_panel) << "the text panel never opened";
    EXPECT_EQ(cell_seen, wards) << "the typed rotation reached the cell";
    EXPECT_EQ(xcm_seen, 1) << "View > Cross cover markers was chosen";
    EXPECT_EQ(command_seen, (unsigned)CMD_TABLE) << "the toolbar button reached do_command";
    EXPECT_EQ(skill_seen, 0) << "the sample plays at the expert level";
    EXPECT_EQ(title_seen.find("Residents 2025"), std::string::npos) << "the sample is untitled";
    EXPECT_TRUE(sent_z);
    EXPECT_EQ(user_z_keys, 0) << "the user's key was swallowed during playback";
    EXPECT_EQ(tut_last_error, 0);

    // The user's state is back.
    EXPECT_EQ(settings.skill_level, 2);
    EXPECT_EQ(settings.xcov_markers, 0);
    EXPECT_STREQ(doc_fn ? doc_fn : "", path.c_str());
    EXPECT_EQ(window_title_text(), user_title);
    EXPECT_EQ(change_count, user_changes);
    EXPECT_NE(find_id_by_name(OBJ_STAFF, "Ann Leigh"), 0) << "the unsaved rename came back";
    EXPECT_FALSE(exists(dir + "tmp.sch")) << "the copy is removed once the schedule is back";
    EXPECT_EQ(cursor_col, user_col) << "the cursor is given back where the user left it";
    EXPECT_EQ(cursor_row, user_row);
    ASSERT_EQ(msgbox_shown_count(), 1) << "only the save question";
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("Save changes to"), std::string::npos)
        << msgbox_shown_text(0);
    // A tutorial that ended normally brings the chooser back.
    EXPECT_TRUE(pump_until_seen([] { return tutorial_chooser != nullptr; }));
}

// A toolbar button that is not shown ends the tutorial with error 11; a
// cell off the work area with error 1, which the next chooser tells.
TEST_F(Tutorial, MoveErrorsEndTheTutorial) {
    struct {
        const char *script;
        int error;
        const char *told;
    } cases[] = {
        {"\\mp77\n\\b00\n\\b01\n\"never\"\n", TUT_ERR_HOTSPOT, nullptr},
        {"\\mc1 400 0 0\n\\b00\n\\b01\n\"never\"\n", TUT_ERR_CURSOR,
         "Cursor move error. The demo may not be running properly."},
    };
    for (const auto &c : cases) {
        write_all(dir + "block.tut", c.script);
        msgbox_clear();
        choose(702);
        EXPECT_TRUE(pump_until_seen([] { return !tutorial_playing; })) << c.script;
        EXPECT_EQ(tut_last_error, c.error) << c.script;
        EXPECT_EQ(tutorial_panel, nullptr);
        do_command(CMD_TUTORIALS, 0);
        pump_program();
        if (c.told) {
            ASSERT_EQ(msgbox_shown_count(), 1) << c.script;
            EXPECT_STREQ(msgbox_shown_text(0), c.told);
        } else {
            EXPECT_EQ(msgbox_shown_count(), 0) << c.script;
        }
        if (tutorial_chooser) end_dialog(tutorial_chooser, 0);
        tutorial_chooser = nullptr;
    }
}

// View conditions that hold play nothing before the text and, at this
// pace, leave no "go.tut" behind.
TEST_F(Tutorial, MetConditionsPlayNothing) {
    ASSERT_FALSE(calendar_view);
    write_all(dir + "go.tut", "left over");
    write_all(dir + "block.tut", "\\G\ntbl 1\ncndr 0\n\"Already there.\"\n");
    moves_played = 0;
    move_hook = install_mouse_hook(count_moves);
    bool seen = false;
    int moves_at_panel = -1;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (tutorial_panel && !seen) {
            seen = true;
            moves_at_panel = moves_played;
            send_dlg_command(tutorial_panel, 601, 0);
        }
    });
    look.start();
    choose(702);
    EXPECT_TRUE(pump_until_seen([&] { return seen && !tutorial_playing; }));
    remove_hook(move_hook);
    move_hook = nullptr;
    EXPECT_TRUE(seen);
    EXPECT_EQ(moves_at_panel, 0) << "no cursor move was played";
    EXPECT_FALSE(exists(dir + "go.tut"));
    EXPECT_EQ(tut_last_error, 0);
}

// A condition not met is brought about by the steps written to "go.tut"
// (here the calendar button), after which the conditions hold and the
// file goes.
TEST_F(Tutorial, UnmetConditionsArePlayedFirst) {
    ASSERT_FALSE(calendar_view);
    settings.move_after_entry = 2;
    write_all(dir + "block.tut", "\\G\ntbl 0\nmv 0\n\"Now the calendar format.\"\n");
    bool seen = false;
    int calendar_seen = -1, move_seen = -1;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (tutorial_panel && !seen) {
            seen = true;
            calendar_seen = calendar_view;
            move_seen = settings.move_after_entry;
            send_dlg_command(tutorial_panel, 601, 0);
        }
    });
    look.start();
    choose(702);
    EXPECT_TRUE(pump_until_seen([&] { return seen && !tutorial_playing; }));
    EXPECT_EQ(calendar_seen, 1);
    EXPECT_EQ(move_seen, 0);
    EXPECT_EQ(tut_last_error, 0);
    EXPECT_FALSE(exists(dir + "go.tut"));
}

TEST_F(Tutorial, AMissingScriptIsTold) {
    choose(703); // "Call": no call.tut in the folder
    pump_until_seen([] { return msgbox_shown_count() > 0; });
    ASSERT_EQ(msgbox_shown_count(), 1);
    std::string want = "Could not open tutorial file:\r\r" + dir +
                       "call.tut\r\rYou won't be able to learn about "
                       "this\rtopic until the support file is installed.";
    EXPECT_EQ(msgbox_shown_text(0), want);
    EXPECT_FALSE(tutorial_playing);
}

} // namespace
