#include <gtest/gtest.h>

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

TEST(MessageBox, LoadModeAnswersYesUnseen) {
    msgbox_clear();
    load_mode = 1;
    char ans[2];
    EXPECT_EQ(ask_yes_no_cancel("hidden", ans, 0), 1);
    EXPECT_STREQ(ans, "y");
    load_mode = 0;
    EXPECT_EQ(msgbox_shown_count(), 0);
}
