// Whether the open schedule differs from its file: a schedule just opened
// and not touched is unchanged (the lines that say how it was last shown or
// that every save works out afresh do not count), while an edit anywhere in
// the header or the sections is seen. Also the session-end recovery copy,
// which is written only for a changed schedule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../shell/shell_fixture.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "shell/commands_file.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/geometry.h"
#include "tests/fixture.h"

namespace {

struct ChangedTest : testing::Test {
    std::string dir, doc;
    void SetUp() override {
        dir = fx::use_temp_folder("changed_test");
        doc = dir + "doc.sch";
        // The settings a file carries only when they are set (FRIT, SUNT,
        // ...) are as a fresh start has them, not as an earlier test's
        // file left them.
        settings_set_defaults(&settings);
        init_holidays(0, 0);
        clear_schedule();
        str_free(&doc_fn);
        change_count = 0;
        cancelled = 0;
        msgbox_clear();
    }
    void TearDown() override {
        clear_schedule();
        str_free(&doc_fn);
        for (const char *f : {"doc.sch", "doc.sch.part", "doc.sch.recovery.sch", "Tarvex.tmp"})
            remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
    // Copies a file of tests/data to doc.sch and opens it as File Open does.
    void open_fixture(const char *name) {
        std::string s = read_file(std::string(TARVEX_TEST_DATA) + "/" + name);
        ASSERT_FALSE(s.empty()) << name;
        write_all(doc, s);
        open_schedule(doc.c_str());
        ASSERT_NE(doc_fn, nullptr);
        ASSERT_NE(page_list, nullptr);
    }
    void reopen() {
        clear_schedule();
        str_free(&doc_fn);
        open_schedule(doc.c_str());
    }
};

// sample.sch is a block schedule of two block pages; call_full.sch a call
// and shift schedule built in memory, whose shift lines the reader numbers
// after the services (so the document as read really differs from that file
// in its ids): it is saved once and read again, as a schedule the program
// wrote. (Its shift page has call lines only, so showing it makes it a call
// page, which is a real change; only the block pages are switched.)
struct fixture_case {
    const char *name;
    bool save_first, switch_page;
};
const fixture_case fixtures[] = {{"sample.sch", false, true}, {"schedfile/call_full.sch", true, false}};

TEST_F(ChangedTest, ScheduleJustOpenedIsUnchanged) {
    for (const fixture_case &c : fixtures) {
        SCOPED_TRACE(c.name);
        open_fixture(c.name);
        if (c.save_first) {
            ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
            reopen();
        }
        EXPECT_EQ(schedule_changed(), 0);
        // Asking again, and going to another block page, change nothing either.
        EXPECT_EQ(schedule_changed(), 0);
        if (c.switch_page) {
            goto_page((page_rec *)page_list->next, 0);
            EXPECT_EQ(schedule_changed(), 0);
        }
    }
}

// The page shown keeps the view's title as its name: a title that changed
// (its staff type renamed) is saved, read back as the page's name, and the
// schedule opened again and closed asks nothing.
TEST_F(ChangedTest, ThePagesNameIsItsTitleThroughSaveAndOpen) {
    open_fixture("sample.sch");
    EXPECT_STREQ(cpg->name, "PGY1 Block Schedule, 2025 - 2026");
    obj_rec *type = find_obj(OBJ_SKILL, cpg->staff_type);
    ASSERT_NE(type, nullptr);
    snprintf(type->name, NAME_SIZE, "Interns");
    view_title();
    EXPECT_STREQ(cpg->name, "Interns Block Schedule, 2025 - 2026");
    ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    EXPECT_NE(read_file(doc).find("\nNAME=Interns Block Schedule, 2025 - 2026\n"), std::string::npos);
    reopen();
    ASSERT_NE(cpg, nullptr);
    EXPECT_STREQ(cpg->name, "Interns Block Schedule, 2025 - 2026");
    EXPECT_EQ(schedule_changed(), 0);
    EXPECT_EQ(file_has_changes(), 0);
    msgbox_clear();
    EXPECT_EQ(file_confirm_close(), 1);
    EXPECT_EQ(msgbox_shown_count(), 0) << "no save question";
}

TEST_F(ChangedTest, EditIsSeenInHeaderAndSections) {
    struct {
        const char *what;
        void (*edit)();
    } edits[] = {
        {"a person's name", [] { snprintf(staff_list->next->name, NAME_SIZE, "Bo Renamed"); }},
        {"a day of a person", [] { staff_list->days->v[5] = staff_list->days->v[5] == 1 ? 2 : 1; }},
        {"a setting before the save time", [] { sch_hdr.font_px = sch_hdr.font_px + 3; }},
        {"a setting after the save time", [] { settings.go_home_post_call = !settings.go_home_post_call; }},
    };
    for (auto &e : edits) {
        SCOPED_TRACE(e.what);
        open_fixture("sample.sch");
        EXPECT_EQ(schedule_changed(), 0);
        e.edit();
        EXPECT_EQ(schedule_changed(), 1);
        clear_schedule();
        str_free(&doc_fn);
    }
}

TEST_F(ChangedTest, RecoveryCopyAtSessionEndOnlyForAChangedSchedule) {
    open_fixture("sample.sch");
    std::string recovery = doc + ".recovery.sch";
    EXPECT_EQ(file_write_recovery_copy(), 0);
    EXPECT_FALSE(exists(recovery));
    snprintf(staff_list->name, NAME_SIZE, "Ann Renamed");
    EXPECT_EQ(file_write_recovery_copy(), 1);
    EXPECT_NE(read_file(recovery).find("NAME=Ann Renamed"), std::string::npos);
}

} // namespace
