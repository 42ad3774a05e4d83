// The main window's caption follows the title rules: a new schedule names its own
// years (a call schedule begun in December runs into the next year), an
// untitled schedule shows its " *" after an edit and after an autoscheduler
// run, and Save As names the file with the same years.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fill_fixture.h"
#include "first_of_march.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "schedfile/new_schedule.h"
#include "schedfile/save.h"
#include "schedfile/title.h"

namespace {

// 18 December 2026 at noon as the program's today.
int64_t december_18_2026() {
    return noon_of(18, 12, 2026);
}

struct CaptionTest : ::testing::Test {
    std::string dir;
    int (*kind_was)() = nullptr;
    void (*setup_was)() = nullptr;
    void SetUp() override {
        dir = fx::use_temp_folder("caption_");
        msgbox_test_mode(1);
        msgbox_clear();
        undo_clear();
        redo_clear();
        kind_was = new_schedule_kind_dialog;
        setup_was = new_schedule_setup;
        new_schedule_kind_dialog = [] { return 2; }; // a call and shift schedule
        new_schedule_setup = nullptr;
        plat_set_time_source(december_18_2026);
    }
    void TearDown() override {
        plat_set_time_source(nullptr);
        new_schedule_kind_dialog = kind_was;
        new_schedule_setup = setup_was;
        undo_clear();
        redo_clear();
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
        change_count = 0;
        update_window_title(nullptr);
    }
};

bool ends_with(const std::string &s, const std::string &tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(CaptionTest, ANewCallScheduleOfDecemberNamesItsTwoYearsAndItsChanges) {
    // Last year's schedule was open: its year must not stay in the caption.
    first_year = last_year = 2025;
    sched_year = 2025;
    new_schedule();
    EXPECT_EQ(std::string(window_title_text()), "Tarvex Scheduler - Untitled - 2026 - 2027/2 yrs");
    // An edit of the untitled schedule shows its " *".
    mark_modified();
    EXPECT_EQ(std::string(window_title_text()), "Tarvex Scheduler - Untitled - 2026 - 2027/2 yrs *");
    // Saving to a new name (Save As once its dialog is answered) names the
    // file, with the same years and no " *".
    std::string path = dir + "call1.sch";
    ASSERT_EQ(save_schedule(0, path.c_str()), 1) << (msgbox_shown_count() ? msgbox_shown_text(0) : "no box");
    EXPECT_EQ(std::string(window_title_text()), "Tarvex Scheduler - " + path + " - 2026 - 2027/2 yrs");
}

TEST_F(CaptionTest, AnAutoschedulerRunOnAnUntitledScheduleShowsItsChange) {
    fill_fx::sched s = fill_fx::build();
    change_count = 0;
    update_window_title(nullptr);
    std::string before = window_title_text();
    EXPECT_FALSE(ends_with(before, " *")) << before;
    settings.fill_range[0] = day_number(1, 1, 2025);
    settings.fill_range[1] = day_number(31, 1, 2025);
    ASSERT_TRUE(fill_fx::cursor_on(s.c.med_call));
    fill_row(0);
    std::string after = window_title_text();
    EXPECT_EQ(after, "Tarvex - Untitled - 2025 *");
}

} // namespace
