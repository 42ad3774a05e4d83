// The beginner's limit on tool boxes: the "SKILIM" box names the box, OK
// keeps the limit and "Next skill level" lifts it; a beginner who has got
// far is moved on without being asked.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixture.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/toolbox_mgr.h"
#include "running_fixture.h"

#include <QApplication>
#include <QTimer>

namespace {

class Skilim : public RunningProgram {
  protected:
    // Presses a button of the box once it is up; what the box said goes to
    // *text.
    static void answer(int button, std::string *text) {
        static int round;
        int mine = ++round;
        QTimer::singleShot(30, qApp, [button, text] {
            ASSERT_NE(skilim_hwnd, nullptr);
            char buf[200];
            get_dlg_item_text(skilim_hwnd, 1195, buf, sizeof buf);
            *text = buf;
            send_dlg_command(skilim_hwnd, button, 0);
        });
        QTimer::singleShot(8000, qApp, [mine] {
            if (mine != round) return; // a later box is not this one's to end
            if (win_rec *d = active_modal_dialog()) end_dialog(d, -2);
        });
    }
};

TEST_F(Skilim, TheBoxNamesTheBoxAndItsButtonLiftsTheLimit) {
    fx::block_schedule(2013);
    settings.skill_level = 2;
    EXPECT_EQ(skill_gate("pairings"), 0) << "no limit for schedules before 2014";
    fx::block_schedule(2025);
    std::string said;
    answer(ID_OK, &said);
    EXPECT_EQ(skill_gate("pairings"), 1);
    EXPECT_EQ(said, "To keep things simple, I suggest you ignore the pairings for now.");
    EXPECT_EQ(settings.skill_level, 2);
    EXPECT_EQ(skilim_hwnd, nullptr);
    answer(SKILIM_NEXT_LEVEL, &said);
    EXPECT_EQ(skill_gate("pairings"), 0);
    EXPECT_EQ(settings.skill_level, 1);
    EXPECT_EQ(skill_gate("pairings"), 0) << "a novice is not asked";
    EXPECT_EQ(msgbox_shown_count(), 0);
}

TEST_F(Skilim, ABeginnerWhoGotFarIsMovedOnWithoutTheBox) {
    fx::block_schedule(2025);
    for (const char *t : {"A", "B", "C"}) fx::page(PAGE_BLOCK, t, fx::skill(t)->id);
    for (int i = 0; i < 11; i++) fx::person(("P" + std::to_string(i)).c_str());
    for (int i = 0; i < 6; i++) fx::service(("S" + std::to_string(i)).c_str());
    settings.skill_level = 2;
    EXPECT_EQ(skill_gate("pairings"), 0);
    EXPECT_EQ(settings.skill_level, 1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("from beginner to novice"), std::string::npos);
}

} // namespace
