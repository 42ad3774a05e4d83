// A long read of a schedule: the caption says that the schedule is being
// read and how far, the windows are kept painted, no message of the program
// runs in the middle of the read, and the caption is the schedule's own
// once the read is over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../schedfile/reader_helpers.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "schedfile/open.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/startup.h"
#include "running_fixture.h"

namespace {

struct seen_rec {
    int lines, done, waiting;
    std::string caption;
};
std::vector<seen_rec> seen;

// The program's own hook, and what the user saw after each call.
void watching_note(int lines, int done) {
    if (seen.empty()) post_message(main_hwnd, MSG_COMMAND, CMD_REFRESH, 0); // the user acts meanwhile
    load_note(lines, done);
    char caption[300];
    get_window_text(main_hwnd, caption, sizeof caption);
    seen.push_back({lines, done, queue_length(), caption});
}

struct LongRead : RunningProgram {
    int saved_after = 0;
    void SetUp() override {
        RunningProgram::SetUp();
        saved_after = load_note_after_ms;
        load_note_after_ms = 0; // every read counts as long here
        load_progress_hook = watching_note;
        seen.clear();
    }
    void TearDown() override {
        load_note_after_ms = saved_after;
        load_progress_hook = load_note;
        RunningProgram::TearDown();
    }
};

TEST_F(LongRead, TheCaptionSaysSoAndNothingRunsMeanwhile) {
    build_large_schedule();
    std::string path = dir + "large.sch";
    write_all(path, save_to_string());
    clear_schedule();
    fresh_reader_state();
    ASSERT_EQ(open_schedule(path.c_str()), 1);
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 0; i + 1 < seen.size(); i++) {
        EXPECT_EQ(seen[i].done, 0);
        EXPECT_EQ(seen[i].caption, "Tarvex Scheduler - Reading the schedule, please wait... (" +
                                       std::to_string(seen[i].lines) + " lines)");
        EXPECT_GE(seen[i].waiting, 1) << "the user's command waits for the read";
        if (i) {
            EXPECT_GT(seen[i].lines, seen[i - 1].lines);
        }
    }
    EXPECT_EQ(seen.back().done, 1);
    EXPECT_GE(seen.back().waiting, 1);
    EXPECT_EQ(seen.back().caption.find("Reading"), std::string::npos) << seen.back().caption;
    char caption[300];
    get_window_text(main_hwnd, caption, sizeof caption);
    EXPECT_NE(std::string(caption).find("large.sch"), std::string::npos) << caption;
    pump(); // the command runs after the read
    EXPECT_EQ(queue_length(), 0);
}

} // namespace
