// Opening a schedule file forgets the last-update note shown for the
// schedule before it, so that the opened schedule's note is shown again
// even when its text is the same; without an open the same note is shown
// only once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fixture.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "shell/status_line.h"

namespace {

// The status line's message after asking for the note once more.
std::string note_shown_next() {
    status_line_reset();
    status_last_update(1);
    return status_text ? status_text : "";
}

// A call schedule saved in a folder of its own, with scripted boxes.
struct OpenNote : testing::Test {
    std::string dir, path;
    void SetUp() override {
        dir = fx::use_temp_folder("open_note");
        fx::show(fx::small_call().calls);
        path = dir + "call.sch";
        ASSERT_EQ(save_schedule(0, path.c_str()), 1);
        msgbox_test_mode(1);
    }
    void TearDown() override {
        set_last_update_note(nullptr, 0);
        status_line_reset();
        msgbox_clear();
        msgbox_test_mode(0);
        clear_year_files(1);
        clear_schedule();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(OpenNote, OpeningAFileShowsTheNoteAgain) {
    set_last_update_note("Ann Lee on 1/6/25", 0);
    EXPECT_EQ(note_shown_next(), "Last updated by Ann Lee on 1/6/25");
    EXPECT_EQ(note_shown_next(), "") << "the same note is not shown twice";
    open_cmd(path.c_str());
    EXPECT_EQ(note_shown_next(), "Last updated by Ann Lee on 1/6/25");
}

// A schedule that came from Kavri is opened without the File menu's open:
// the same note is shown again for it, as for any schedule that replaced
// the one whose note was shown.
TEST_F(OpenNote, AScheduleOpenedByAnotherRoadShowsTheNoteAgain) {
    set_last_update_note("Ann Lee on 1/6/25", 0);
    EXPECT_EQ(note_shown_next(), "Last updated by Ann Lee on 1/6/25");
    ASSERT_EQ(open_schedule(path.c_str()), 1);
    set_last_update_note("Ann Lee on 1/6/25", 0);
    EXPECT_EQ(note_shown_next(), "Last updated by Ann Lee on 1/6/25");
}

} // namespace
