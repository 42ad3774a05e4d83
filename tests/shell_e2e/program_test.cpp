// The program end to end on the offscreen platform: started through its own
// entry, driven by the messages a user's keys and menus make, and ended
// through its own shutdown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/term.h"
#include "model/row_preds.h"
#include "model/view_flags.h"
#include "model/undo.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "rules/conflicts.h"
#include "schedfile/writer.h"
#include "shell/commands.h"
#include "shell/commands_file.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "../shell/shell_fixture.h"
#include "support/saved_schedule.h"
#include "support/pump.h"

namespace {


// A key press as the queue makes it, with the modifiers held.
msg_rec key_press(int vk, unsigned mods) {
    msg_rec m{};
    m.window = main_hwnd;
    m.message = MSG_KEYDOWN;
    m.wparam = (uintptr_t)vk;
    m.mods = mods;
    return m;
}

std::string title() {
    char buf[256];
    get_window_text(main_hwnd, buf, sizeof buf);
    return buf;
}

std::string top_menu_texts(menu_rec *m) {
    std::string s;
    char buf[64];
    for (int i = 0; i < get_menu_item_count(m); i++) {
        get_menu_string(m, (unsigned)i, buf, sizeof buf, MENU_BYPOSITION);
        s += std::string(s.empty() ? "" : "|") + buf;
    }
    return s;
}

// The welcome's answers, in turn; closing it when the script is spent.
std::vector<int> welcome_script;
int welcome_shown;
intptr_t scripted_welcome() {
    welcome_shown++;
    if (welcome_script.empty()) return ID_CANCEL;
    int id = welcome_script.front();
    welcome_script.erase(welcome_script.begin());
    return id;
}

class ProgramTest : public ScratchTest {
  protected:
    intptr_t (*saved_welcome)() = nullptr;
    void SetUp() override {
        ScratchTest::SetUp();
        saved_welcome = startup_dialog_run;
        startup_dialog_run = scripted_welcome;
        welcome_script.clear();
        welcome_shown = 0;
        set_env("KAVRI", dir.c_str());
        set_env("DBG", nullptr);
        msgbox_clear();
    }
    void TearDown() override {
        if (main_hwnd) app_finish();
        startup_dialog_run = saved_welcome;
        clear_schedule();
        ScratchTest::TearDown();
    }
    // Starts the program as its entry does, rs.inn kept in the scratch folder.
    void start(const std::string &cmdline) {
        ASSERT_TRUE(app_start(cmdline.c_str(), SHOW_NORMAL));
        set_path(dir.c_str(), "rs.inn", &inn_fn);
        pump_program();
    }
    // A small block schedule written by our own writer.
    std::string write_fixture() {
        fx::small_block(2025);
        std::string path = dir + "fixture.sch";
        EXPECT_TRUE(save_and_clear(path));
        return path;
    }
};

TEST_F(ProgramTest, StartsWithTitleAndTheBlockScheduleMenus) {
    std::string path = write_fixture();
    start("\"" + path + "\"");
    ASSERT_NE(main_hwnd, nullptr);
    EXPECT_TRUE(is_visible(main_hwnd));
    EXPECT_NE(title().find("Tarvex"), std::string::npos) << title();
    EXPECT_EQ(top_menu_texts(get_menu(main_hwnd)),
              "&File|&Edit|&Schedule|&View|&Options|Re&ports|&Window|&Help");
    EXPECT_EQ(top_menu_texts(call_menu), "&File|&Edit|&View|&Options|Re&ports|&Window|&Help");
    EXPECT_NE(page_list, nullptr) << "the command-line schedule opens";
    EXPECT_NE(title().find("fixture.sch"), std::string::npos) << title();
    // Save says it is needed only after a change.
    menu_rec *file = get_sub_menu(get_menu(main_hwnd), 0);
    char text[64];
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)file, 0);
    get_menu_string(file, CMD_SAVE, text, sizeof text, MENU_BYCOMMAND);
    EXPECT_STREQ(text, "&Save\t^S");
    mark_modified();
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)file, 0);
    get_menu_string(file, CMD_SAVE, text, sizeof text, MENU_BYCOMMAND);
    EXPECT_STREQ(text, "&Save [needed]\t^S");
}

// The Options menu follows the page at each opening: the colour coding
// says when it is kept off the web, the autofill names the page's kind and
// is offered where it fills, the alternate abbreviation where
// abbreviations show.
TEST_F(ProgramTest, OptionsMenuFollowsThePage) {
    std::string path = write_fixture();
    start("\"" + path + "\"");
    ASSERT_NE(page_list, nullptr);
    menu_rec *options = get_sub_menu(get_menu(main_hwnd), 4);
    ASSERT_NE(options, nullptr);
    auto item = [&](int pos) {
        char text[64] = "";
        get_menu_string(options, (unsigned)pos, text, sizeof text, MENU_BYPOSITION);
        return std::string(text);
    };
    ASSERT_EQ(cpg->kind_field, PAGE_BLOCK);
    settings.color_by_type = 255;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 4);
    EXPECT_EQ(item(0), "&Color-code staff by type, but not at Kavri");
    EXPECT_EQ(get_menu_item_id(options, 0), CMD_COLOR_BY_TYPE);
    EXPECT_EQ(item(1), "&Autofill N+1");
    EXPECT_EQ(get_menu_item_id(options, 1), CMD_AUTOFILL);
    settings.color_by_type = 1;
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 4);
    EXPECT_EQ(item(0), "&Color-code staff by type");
    EXPECT_EQ(get_menu_state(options, CMD_COLOR_BY_TYPE, MENU_BYCOMMAND) & MENU_CHECKED, (int)MENU_CHECKED);
    // Autofill N+1 works on a block page of short blocks only.
    EXPECT_EQ(get_menu_state(options, CMD_AUTOFILL, MENU_BYCOMMAND) & MENU_GRAYED, (int)MENU_GRAYED);
    int blocks = cpg->block_count;
    uint8_t unit = cpg->col_unit;
    cpg->block_count = 26;
    cpg->col_unit = 4; // block columns
    apply_units();
    send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 4);
    EXPECT_EQ(get_menu_state(options, CMD_AUTOFILL, MENU_BYCOMMAND) & MENU_GRAYED, 0);
    cpg->block_count = blocks;
    cpg->col_unit = unit;
    apply_units();
    // The alternate abbreviation is offered where the block table lists
    // abbreviations.
    uint8_t listed = settings.abbrev_with_name;
    for (int on : {0, 1}) {
        settings.abbrev_with_name = (uint8_t)on;
        send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 4);
        EXPECT_EQ(get_menu_state(options, CMD_ALT_ABBREV, MENU_BYCOMMAND) & MENU_GRAYED,
                  on ? 0 : (int)MENU_GRAYED)
            << "abbreviations listed " << on;
    }
    settings.abbrev_with_name = listed;
    // Pooled services are highlighted together only where some are pooled.
    uint8_t hl = settings.hl_match;
    settings.hl_match = 1;
    service_rec *first = (service_rec *)service_list, *second = first ? (service_rec *)first->next : nullptr;
    ASSERT_TRUE(first && second);
    for (int pooled : {0, 1}) {
        first->pool[0] = pooled ? second->id : 0;
        first->pool[1] = 0;
        send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 4);
        EXPECT_EQ(get_menu_state(options, CMD_HL_POOLED, MENU_BYCOMMAND) & MENU_GRAYED,
                  pooled ? 0 : (int)MENU_GRAYED)
            << "pooled " << pooled;
    }
    first->pool[0] = 0;
    settings.hl_match = hl;
}

TEST_F(ProgramTest, CtrlSRunsSaveThroughTheAcceleratorTable) {
    std::string path = write_fixture();
    // The file as it came without its closing stamp: only a save adds it.
    std::string text = read_file(path);
    size_t at = text.find("LAPO=");
    ASSERT_NE(at, std::string::npos);
    text.erase(at, text.find('\n', at) + 1 - at);
    write_all(path, text);
    start("\"" + path + "\"");
    int before = commands_run;
    msg_rec m = key_press('S', MOD_CONTROL);
    app_handle_message(&m);
    pump_program();
    EXPECT_EQ(commands_run, before + 1);
    EXPECT_EQ(last_command, (unsigned)CMD_SAVE);
    // The save protocol wrote the open schedule back to its file, with its
    // closing stamp.
    ASSERT_NE(page_list, nullptr);
    EXPECT_NE(read_file(path).find("LAPO="), std::string::npos);
    // A plain S is no accelerator: it goes on to the window as a character.
    m = key_press('S', 0);
    app_handle_message(&m);
    pump_program();
    EXPECT_EQ(commands_run, before + 1);
}

TEST_F(ProgramTest, WelcomeShowsWithNoScheduleAndItsExitEndsTheProgram) {
    welcome_script = {1238};
    ASSERT_TRUE(app_start("", SHOW_NORMAL));
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    EXPECT_EQ(welcome_shown, 1);
    EXPECT_EQ(pump_program(), 0) << "Exit in the welcome posts Exit to the main window";
}

TEST_F(ProgramTest, ClosingTheWelcomeWithNothingOpenEndsTheProgram) {
    welcome_script = {ID_CANCEL};
    ASSERT_TRUE(app_start("", SHOW_NORMAL));
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    EXPECT_EQ(pump_program(), 0);
    EXPECT_FALSE(startup_loop_on);
}

TEST_F(ProgramTest, ExitEndsTheLoopAndWritesRsInn) {
    start("");
    post_message(main_hwnd, MSG_COMMAND, CMD_EXIT, 0);
    EXPECT_EQ(pump_program(), 0) << "Exit posts the quit message";
    app_finish();
    EXPECT_EQ(main_hwnd, nullptr);
    EXPECT_TRUE(exists(dir + "rs.inn"));
    EXPECT_EQ(msgbox_shown_count(), 0) << "nothing open, nothing to ask";
}

// A tool box open at the end goes with the main window that owns it: the
// program keeps no handle of it, so a later start opens it anew.
TEST_F(ProgramTest, ABoxOpenAtTheEndGoesWithTheMainWindow) {
    std::string path = write_fixture();
    start("\"" + path + "\"");
    int note = tool_box_index("PNOTE");
    ASSERT_GE(note, 0);
    toggle_tool_box(note);
    pump_program();
    ASSERT_NE(*tool_boxes[note].window, nullptr);
    app_finish();
    for (const tool_box_rec &b : tool_boxes) {
        if (!b.window) continue;
        EXPECT_EQ(*b.window, nullptr) << b.name;
    }
}

TEST_F(ProgramTest, ClosingTheWindowRunsTheSameShutdown) {
    start("");
    post_message(main_hwnd, MSG_CLOSE, 0, 0);
    EXPECT_EQ(pump_program(), 0);
    EXPECT_TRUE(shell_flags & SHELL_QUIT_POSTED);
}

TEST_F(ProgramTest, ExitWithUnsavedChangesAsksAndCancelKeepsItRunning) {
    std::string path = write_fixture();
    start("\"" + path + "\"");
    ASSERT_NE(page_list, nullptr);
    mark_modified();
    msgbox_clear();
    msgbox_push_answer(ID_CANCEL);
    post_message(main_hwnd, MSG_COMMAND, CMD_EXIT, 0);
    EXPECT_EQ(pump_program(), 1) << "Cancel keeps the program running";
    EXPECT_GE(msgbox_shown_count(), 1);
    EXPECT_EQ(shell_flags, 0);
    std::string before = read_file(path);
    msgbox_push_answer(ID_NO);
    post_message(main_hwnd, MSG_COMMAND, CMD_EXIT, 0);
    EXPECT_EQ(pump_program(), 0) << "No ends it without saving";
    EXPECT_EQ(read_file(path), before);
}

// A call schedule's Options menu offers "Flag conflicting shifts" after the
// alternate abbreviation, ticked by its option, and choosing it turns the
// option on and off; in the person view it is greyed.
TEST_F(ProgramTest, ACallSchedulesOptionsMenuFlagsConflictingShifts) {
    fx::small_call(2025);
    std::string path = dir + "call.sch";
    ASSERT_TRUE(save_and_clear(path));
    start("\"" + path + "\"");
    menu_rec *bar = get_menu(main_hwnd);
    ASSERT_EQ(top_menu_texts(bar), "&File|&Edit|&View|&Options|Re&ports|&Window|&Help");
    menu_rec *options = get_sub_menu(bar, 3);
    auto state = [&] {
        send_message(main_hwnd, MSG_INITMENUPOPUP, (uintptr_t)options, 3);
        return get_menu_state(options, CMD_FLAG_CONFLICTS, MENU_BYCOMMAND);
    };
    settings.flag_conflicts = 0;
    ASSERT_EQ(state(), 0) << "there, enabled, not ticked";
    int at = -1;
    for (int i = 0; i < get_menu_item_count(options); i++)
        if (get_menu_item_id(options, i) == CMD_FLAG_CONFLICTS) at = i;
    EXPECT_EQ(get_menu_item_id(options, at - 1), CMD_ALT_ABBREV);
    do_command(CMD_FLAG_CONFLICTS, 0);
    EXPECT_EQ(settings.flag_conflicts, 1);
    EXPECT_EQ(state(), MENU_CHECKED);
    do_command(CMD_FLAG_CONFLICTS, 0);
    EXPECT_EQ(settings.flag_conflicts, 0);
    person_view = 1;
    EXPECT_TRUE(state() & (MENU_GRAYED | MENU_DISABLED));
    person_view = 0;
}

// The option the menu item turns on is the one a cell asks when it shows
// a person who works two overlapping lines that day.
TEST_F(ProgramTest, TheMenusConflictOptionFlagsAPersonOnTwoOverlappingLines) {
    fx::call_set c = fx::small_call(2025);
    int ann = c.ann->id, d = 40;
    for (service_rec *l : {c.med_call, c.surg_call}) {
        l->shift_start = 32; // both 08:00-18:00
        l->shift_end = 72;
        l->shift_len = 40;
        fx::set_day(l, d, ann);
    }
    std::string path = dir + "call.sch";
    ASSERT_TRUE(save_and_clear(path));
    start("\"" + path + "\"");
    auto named = [](obj_rec *list, const char *name) {
        for (obj_rec *o = list; o; o = o->next)
            if (!strcmp(o->name, name)) return o;
        return (obj_rec *)nullptr;
    };
    const staff_rec *p = (const staff_rec *)named(staff_list, "Ann Lee");
    const service_rec *line = (const service_rec *)named(line_list, "Med call");
    ASSERT_TRUE(p && line && named(line_list, "Surg call"));
    settings.flag_conflicts = 0;
    char text[300];
    EXPECT_EQ(conflict_text(p, line, d, text, sizeof text), 0);
    do_command(CMD_FLAG_CONFLICTS, 0);
    ASSERT_GT(conflict_text(p, line, d, text, sizeof text), 0);
    EXPECT_STREQ(text, "Conflicts with being on Surg call");
    do_command(CMD_FLAG_CONFLICTS, 0);
    EXPECT_EQ(conflict_text(p, line, d, text, sizeof text), 0);
}

TEST_F(ProgramTest, MenusAndAcceleratorsNameOnlyHandledCommands) {
    // Every id the menus and the accelerator tables hold reaches a handler of
    // the dispatcher (or one of its ranges), none falls to the default.
    for (const char *name : {"RSMENU", "GPMENU"}) {
        menu_rec *bar = load_menu(name);
        ASSERT_NE(bar, nullptr) << name;
        std::vector<menu_rec *> todo{bar};
        while (!todo.empty()) {
            menu_rec *m = todo.back();
            todo.pop_back();
            for (int i = 0; i < get_menu_item_count(m); i++) {
                if (menu_rec *sub = get_sub_menu(m, i)) {
                    todo.push_back(sub);
                    continue;
                }
                int id = get_menu_item_id(m, i);
                if (id <= 0) continue; // separator
                EXPECT_TRUE(command_has_handler((unsigned)id)) << name << " item " << id;
            }
        }
        destroy_menu(bar);
    }
    for (const char *name : {"RSACC", "GPACC"}) {
        const char *text = find_resource("accel", name, nullptr);
        ASSERT_NE(text, nullptr) << name;
        for (const char *p = text; *p;) {
            const char *eol = strchr(p, '\n');
            std::string line(p, eol ? eol - p : strlen(p));
            p = eol ? eol + 1 : p + strlen(p);
            if (line.empty() || line[0] == '#') continue;
            unsigned id = (unsigned)atoi(line.substr(line.rfind(' ') + 1).c_str());
            if (id == CMD_CTRL_F4) continue; // left to the default on purpose
            EXPECT_TRUE(command_has_handler(id)) << name << ": " << line;
        }
    }
}

TEST_F(ProgramTest, SessionEndKeepsUnsavedWorkInARecoveryCopy) {
    start("");
    fx::small_block(2025);
    record_change_count++; // a change the user has not saved
    mark_modified();
    shell_flags |= SHELL_FINAL_PASS | SHELL_SESSION_END;
    send_message(main_hwnd, MSG_ENDSESSION, 1, 0);
    EXPECT_EQ(msgbox_shown_count(), 0) << "the session end asks nothing";
    EXPECT_TRUE(exists(dir + "recovery.sch")) << "unsaved changes are not dropped";
    EXPECT_TRUE(exists(dir + "rs.inn"));
}

} // namespace
