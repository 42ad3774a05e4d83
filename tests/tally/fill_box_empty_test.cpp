// The Autoscheduler box after Apply: when slots stayed empty because
// nobody could take them, it says how many; a fill that leaves none says
// nothing.
// The records before any Qt header (a field is named "slots").
#include "fill_lines_fixture.h"

#include "dialogs/dialog_fixture.h"

#include "model/undo.h"
#include "panels/autosched_box.h"
#include "platform/msgbox.h"
#include "shell/commands.h"
#include "shell/dispatch.h"

namespace {

struct FillBoxEmpty : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        fx::use_temp_folder("fill_box_");
        msgbox_test_mode(1);
        msgbox_clear();
        undo_clear();
    }
    void TearDown() override {
        close_autoscheduler();
        undo_clear();
        msgbox_clear();
        clear_schedule();
        DialogTest::TearDown();
    }
};

TEST_F(FillBoxEmpty, ApplySaysHowManySlotsStayedEmpty) {
    // One person and two lines at the same hours over a week: the second
    // line's seven days stay empty.
    lines_fx::sched s = lines_fx::build(lines_fx::bare(1, 2));
    settings.fill_range[0] = day_number(6, 1, 2025);
    settings.fill_range[1] = day_number(12, 1, 2025);
    do_command(CMD_AUTOSCHEDULER, 0);
    ASSERT_NE(autosched_hwnd, nullptr);
    ASSERT_TRUE(fill_fx::cursor_on(s.lines[0]));
    send_message(autosched_hwnd, MSG_COMMAND, FB_APPLY, 0);
    EXPECT_EQ(msgbox_shown_count(), 0) << "the first line is filled";
    ASSERT_TRUE(fill_fx::cursor_on(s.lines[1]));
    send_message(autosched_hwnd, MSG_COMMAND, FB_APPLY, 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "7 slots stayed empty: nobody could take them.");
}

} // namespace
