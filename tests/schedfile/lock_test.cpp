// The lock file: its name, a second instance (a second process) warned at
// its first change, the bypass, the release; two instances on one schedule
// keep their undo snapshots apart.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/lock.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "tests/fixture.h"
#include "support/files.h"

namespace {

TEST(LockPath, SchBecomesLokElseLokIsAppended) {
    struct {
        const char *doc, *lock;
    } cases[] = {{"/a/b.sch", "/a/b.lok"},
                 {"/a/b.SCH", "/a/b.lok"},
                 {"/a/b.bak", "/a/b.bak.lok"},
                 {"/a/sch", "/a/sch.lok"},
                 {"", ""}};
    for (auto &c : cases) {
        char buf[600];
        lock_path_of(c.doc, buf, sizeof buf);
        EXPECT_STREQ(buf, c.lock) << c.doc;
    }
}

struct LockTest : testing::Test {
    std::string dir, doc, lok;
    fx::block_set b;
    void SetUp() override {
        dir = fx::use_temp_folder("lock_test");
        doc = dir + "sched.sch";
        lok = dir + "sched.lok";
        b = fx::small_block();
        fx::show(b.page1);
        settings.file_locking = 1;
        change_count = 0;
        msgbox_clear();
        ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    }
    void TearDown() override {
        unlock_schedule_file();
        undo_clear();
        redo_clear();
        str_free(&doc_fn);
        for (const char *f : {"sched.sch", "sched.lok", "Tarvex.tmp"}) remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
};

TEST_F(LockTest, FirstChangeLocksAndTheTitleShowsTheMark) {
    EXPECT_EQ(lock_held(), 0);
    ASSERT_EQ(undo_push(1, b.ann, 0, 0), 1);
    mark_modified();
    EXPECT_EQ(lock_held(), 1);
    EXPECT_EQ(foreign_lock(lok.c_str(), nullptr, 0), 0); // ours
    std::string title = window_title_text();
    EXPECT_EQ(title, "Tarvex - " + doc + " - 2025 *");
    // Another file releases it.
    update_window_title(nullptr);
    EXPECT_EQ(lock_held(), 0);
    EXPECT_EQ(read_file(lok), "");
}

TEST_F(LockTest, SecondInstanceIsWarnedAndNeitherTouchesTheOthersSnapshots) {
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        close(done[1]); // a parent that ends early ends the wait below
        // The first instance: changes the schedule (taking the lock) and
        // records a snapshot step; then waits until told to end.
        undo_push(1, b.ann, 0, 0);
        mark_modified();
        int ok = lock_held() && undo_push(26, nullptr, 1, 0);
        char name[600];
        undo_file_name(name, sizeof name, 1);
        std::string mine = read_file(name);
        char c = ok ? 'y' : 'n';
        if (write(ready[1], &c, 1) != 1) _exit(3);
        if (read(done[0], &c, 1) != 1) _exit(3);
        // The second instance wrote its snapshots meanwhile: ours is as it was.
        _exit(read_file(name) == mine && !mine.empty() ? 0 : 1);
    }
    close(ready[1]);
    close(done[0]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    char user[64];
    EXPECT_EQ(foreign_lock(lok.c_str(), user, sizeof user), 1);

    // Our first change: the bypass question; No takes the change back (a posted Undo).
    msgbox_push_answer(ID_NO);
    snprintf(b.bo->name, sizeof b.bo->name, "Changed here");
    ASSERT_EQ(undo_push(26, nullptr, 1, 0), 1); // our own snapshot, beside the other's
    mark_modified();
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("The file is being modified by the person or computer"),
              std::string::npos);
    EXPECT_EQ(lock_held(), 0);
    EXPECT_EQ(foreign_lock(lok.c_str(), nullptr, 0), 1); // the other's lock stays

    c = 'x';
    ASSERT_EQ(write(done[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Our clean-up leaves the other instance's files alone.
    undo_clear();
    undo_remove_files();
    char theirs[600];
    snprintf(theirs, sizeof theirs, "%srs_und%ld_01.tmp", dir.c_str(), (long)pid);
    FILE *f = fopen(theirs, "rb");
    EXPECT_NE(f, nullptr);
    if (f) fclose(f);
    remove(theirs);
}

TEST_F(LockTest, StaleLockIsBypassedOnYes) {
    FILE *f = fopen(lok.c_str(), "w");
    fprintf(f, "12345 someone\n");
    fclose(f);
    char user[64];
    EXPECT_EQ(foreign_lock(lok.c_str(), user, sizeof user), 1);
    EXPECT_STREQ(user, " someone");
    msgbox_push_answer(ID_YES);
    ASSERT_EQ(undo_push(1, b.ann, 0, 0), 1);
    mark_modified();
    mark_modified();
    EXPECT_EQ(lock_held(), 1);
    EXPECT_EQ(foreign_lock(lok.c_str(), nullptr, 0), 0);
    EXPECT_EQ(read_file(lok).find("12345"), std::string::npos);
}

TEST_F(LockTest, LockThatCannotBeMadeIsToldOncePerDocument) {
    for (const char *name : {"/nonexistent-folder/a.sch", "/nonexistent-folder/b.sch"}) {
        msgbox_clear();
        change_count = 0;
        update_window_title(name);
        change_count = 1;
        lock_schedule_file();
        lock_schedule_file(); // the next change of the same document
        EXPECT_EQ(lock_held(), 0);
        ASSERT_EQ(msgbox_shown_count(), 1) << name;
        EXPECT_NE(std::string(msgbox_shown_text(0)).find("Could not create the lock file"), std::string::npos);
    }
}

} // namespace
