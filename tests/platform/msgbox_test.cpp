#include <gtest/gtest.h>

#include <string>

#include "platform/msgbox.h"
#include "shell/messages.h"
#include "schedfile/reader.h"

TEST(MessageBox, ScriptAnswersAndRecords) {
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(ask_yes_no("Save?"), 0);
    EXPECT_EQ(cancelled, 0);
    msgbox_push_answer(ID_CANCEL);
    char ans[2] = "x";
    EXPECT_EQ(ask_yes_no_cancel("Again?", ans, 0), 0);
    EXPECT_EQ(cancelled, 1);
    EXPECT_STREQ(ans, "");
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(0), "Save?");
    EXPECT_STREQ(msgbox_shown_caption(0), "Tarvex Scheduler");
    EXPECT_EQ(msgbox_shown_flags(0), MBF_YESNOCANCEL | MBF_ICONQUESTION);
}

TEST(MessageBox, EmptyScriptTakesTheDefaultButton) {
    msgbox_clear();
    EXPECT_EQ(plat_message_box(nullptr, "a", "b", MBF_YESNO), ID_YES);
    EXPECT_EQ(plat_message_box(nullptr, "a", "b", MBF_YESNOCANCEL | MBF_DEFBUTTON3), ID_CANCEL);
    EXPECT_EQ(plat_message_box(nullptr, "a", "b", MBF_OK), ID_OK);
}

// A box shown for real in a test that nobody answers does not wait for a
// person: at the limit it takes its default button and is reported, which
// fails the test that showed it (the test programs' main reports it).
std::string unanswered;
TEST(MessageBox, ARealBoxNobodyAnswersIsClosedAtTheLimitAndReported) {
    unanswered.clear();
    msgbox_answer_limit(50, [](const char *text) { unanswered = text; });
    msgbox_test_mode(0);
    int r = plat_message_box(nullptr, "Nobody is there", "Tarvex Scheduler", MBF_YESNO | MBF_DEFBUTTON2);
    msgbox_test_mode(1);
    msgbox_answer_limit(0, nullptr); // the next test's start sets the programs' limit again
    EXPECT_EQ(r, ID_NO);
    EXPECT_EQ(unanswered, "Nobody is there");
}

TEST(MessageBox, LoadModeAnswersYesUnseen) {
    msgbox_clear();
    load_mode = 1;
    char ans[2];
    EXPECT_EQ(ask_yes_no_cancel("hidden", ans, 0), 1);
    EXPECT_STREQ(ans, "y");
    load_mode = 0;
    EXPECT_EQ(msgbox_shown_count(), 0);
}
