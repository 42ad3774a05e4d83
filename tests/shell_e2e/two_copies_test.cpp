// Two copies of the program on one schedule file: the paste whose change is
// taken back because the user would not bypass the other copy's lock, and
// the reload after the other copy saved, with each answer to the questions
// on the way. Every case says what happened, and the file on disk and the
// other copy's lock stay as they were unless the user chose otherwise.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard_imports.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "running_fixture.h"

namespace {

struct TwoCopies : RunningProgram {
    std::string doc, lok;
    fx::block_set b;
    void SetUp() override {
        RunningProgram::SetUp();
        doc = dir + "shared.sch";
        lok = dir + "shared.lok";
        b = fx::small_block();
        fx::show(b.page1);
        settings.file_locking = 1;
        sch_hdr.save_count = 0;
        sch_hdr.dept_name[0] = 0;
        ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
        change_count = 0;
        msgbox_clear();
    }
    std::string shown(int i) {
        const char *t = msgbox_shown_text(i);
        return t ? t : "";
    }
    bool any_shown_starts(const std::string &head) {
        for (int i = 0; i < msgbox_shown_count(); i++)
            if (shown(i).rfind(head, 0) == 0) return true;
        return false;
    }
};

// The other copy holds the lock; the user answers No to the bypass: the
// paste is taken back by the Undo, and its report says nothing was pasted.
TEST_F(TwoCopies, APasteTakenBackAfterARefusedBypassSaysSo) {
    write_all(lok, "12345 the other copy\n");
    std::string on_disk = read_file(doc);
    int d = day_index(day_number(1, 7, 2025));
    int before = fx::day(b.bo, d);
    msgbox_push_answer(ID_NO); // "Do you want to bypass the file lock?"
    std::string text = "ROTA=\r\n\t7/1/2025\t7/1/2025\tICU\tBo Chen\tPGY1\r\n";
    ASSERT_EQ(paste_block_assignments_text(text.c_str(), 1), 1);
    pump(); // the posted Undo
    EXPECT_EQ(fx::day(b.bo, d), before);
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_NE(shown(0).find("Do you want to bypass the file lock?"), std::string::npos);
    EXPECT_EQ(shown(1).rfind("Nothing was pasted.", 0), 0u) << shown(1);
    EXPECT_FALSE(any_shown_starts("Pasted "));
    EXPECT_EQ(read_file(doc), on_disk);
    EXPECT_EQ(read_file(lok), "12345 the other copy\n");
}

// The other copy saved the file after this one read it; the user asks for
// the latest copy with a change of their own open. What is said follows
// what was done with it.
TEST_F(TwoCopies, AReloadSaysWhetherTheLatestCopyWasLoaded) {
    // The other copy's save: the file's save counter is one above ours.
    ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    std::string theirs = read_file(doc);
    struct {
        const char *name;
        int save_answer, newer_answer; // 0: the question is not reached
        const char *said;
    } cases[] = {
        {"save declined at the newer-file question", ID_YES, ID_NO,
         "I did not load the latest copy of the schedule."},
        {"save cancelled at the newer-file question", ID_YES, ID_CANCEL,
         "I did not load the latest copy of the schedule."},
        {"close question cancelled", ID_CANCEL, 0, "I did not load the latest copy of the schedule."},
        // The file is only read: the other copy's save stays.
        {"own change dropped", ID_NO, 0, "I loaded the latest copy of the schedule."},
    };
    for (auto &c : cases) {
        write_all(doc, theirs);
        sch_hdr.save_count = 1; // what this copy read
        change_count = 1;
        cancelled = 0;
        msgbox_clear();
        msgbox_push_answer(c.save_answer);
        if (c.newer_answer) msgbox_push_answer(c.newer_answer);
        do_command(CMD_RELOAD_DOC, 0);
        ASSERT_GE(msgbox_shown_count(), 1) << c.name;
        EXPECT_EQ(shown(msgbox_shown_count() - 1).rfind(c.said, 0), 0u)
            << c.name << ": " << shown(msgbox_shown_count() - 1);
        EXPECT_EQ(read_file(doc), theirs) << c.name;
    }
}

} // namespace
