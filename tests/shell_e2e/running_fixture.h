// A test fixture with the program running: started through its own entry
// with no schedule, rs.inn in the scratch folder, the welcome not shown
// (nothing posted), and ended through its own shutdown.
#pragma once

#include "model/objects.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "model/paths.h"
#include "shell/startup.h"
#include "../shell/shell_fixture.h"
#include "support/pump.h"

class RunningProgram : public ScratchTest {
  protected:
    intptr_t (*saved_welcome)() = nullptr;
    void SetUp() override {
        ScratchTest::SetUp();
        set_env("KAVRI", dir.c_str());
        msgbox_clear();
        saved_welcome = startup_dialog_run;
        startup_dialog_run = [] { return (intptr_t)-1; };
        ASSERT_TRUE(app_start("", SHOW_NORMAL));
        set_path(dir.c_str(), "rs.inn", &inn_fn);
    }
    void TearDown() override {
        app_finish();
        startup_dialog_run = saved_welcome;
        clear_schedule();
        ScratchTest::TearDown();
    }
    // Takes what is waiting through the program's own loop step.
    static void pump() { pump_program(); }
};
