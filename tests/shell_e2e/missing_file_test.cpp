// A schedule that is not there any more, named on the command line or
// chosen from the recent files: the user is told which file could not be
// opened and why, and the program goes on (the welcome, or the schedule
// that was open).
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/msgbox.h"
#include "schedfile/save.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/mainwin.h"
#include "shell/rsinn.h"
#include "shell/startup.h"
#include "../shell/shell_fixture.h"
#include "support/pump.h"

namespace {

int welcomes;

class MissingFile : public ScratchTest {
  protected:
    intptr_t (*saved_welcome)() = nullptr;
    void SetUp() override {
        ScratchTest::SetUp();
        saved_welcome = startup_dialog_run;
        welcomes = 0;
        startup_dialog_run = [] {
            welcomes++;
            return (intptr_t)-1;
        };
        set_env("KAVRI", dir.c_str());
        msgbox_clear();
    }
    void TearDown() override {
        if (main_hwnd) app_finish();
        startup_dialog_run = saved_welcome;
        clear_schedule();
        ScratchTest::TearDown();
    }
    std::string told() { return msgbox_shown_count() ? msgbox_shown_text(msgbox_shown_count() - 1) : ""; }
};

TEST_F(MissingFile, OnTheCommandLineItIsNamedAndTheWelcomeFollows) {
    std::string gone = dir + "moved away.sch";
    ASSERT_TRUE(app_start(("\"" + gone + "\"").c_str(), SHOW_NORMAL));
    EXPECT_EQ(told(), "Could not open file.\r\r" + gone +
                          "\r\rThe file does not exist. It may have been moved, renamed or deleted.");
    EXPECT_EQ(welcomes, 1);
    EXPECT_EQ(page_list, nullptr);
}

TEST_F(MissingFile, FromTheRecentFilesItIsNamedAndTheOpenScheduleStays) {
    ASSERT_TRUE(app_start("", SHOW_NORMAL));
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    std::string open = dir + "open.sch", gone = dir + "gone.sch";
    ASSERT_EQ(save_schedule(0, open.c_str()), 1);
    snprintf(recent_fns[1], RECENT_PATH, "%s", gone.c_str());
    msgbox_clear();
    do_command(CMD_RECENT_FIRST + 1, 0);
    pump_program();
    EXPECT_EQ(told().rfind("Could not open file.\r\r" + gone + "\r\r", 0), 0u) << told();
    EXPECT_EQ(cpg, (page_rec *)b.page1);
    EXPECT_EQ(read_file(gone), "");
}

} // namespace
