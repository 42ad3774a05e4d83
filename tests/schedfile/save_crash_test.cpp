// The save protocol under a hard kill: a child process saves the schedule
// over and over and is killed with SIGKILL at several moments; the last
// saved file must always be whole (its LAPO stamp at the end, its header
// and sections in place). Also the guards: the completeness check, the
// overwrite guard's questions, the temporary file's fallback names, the
// close question after a failed save, and the comparison of two files.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/objects.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/file_facts.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "support/files.h"
#include "tests/fixture.h"

namespace {

void spit(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

struct SaveTest : testing::Test {
    std::string dir, target;
    fx::block_set b;
    void SetUp() override {
        dir = fx::use_temp_folder("save_test");
        target = dir + "sched.sch";
        str_free(&doc_fn);
        b = fx::small_block();
        fx::show(b.page1);
        sch_hdr.save_count = 0;
        sch_hdr.dept_name[0] = 0;
        change_count = 0;
        cancelled = 0;
        msgbox_clear();
    }
    void TearDown() override {
        str_free(&doc_fn);
        std::string cmd;
        for (const char *f : {"sched.sch", "sched.sch.part", "Tarvex.tmp", "Tarvex2.tmp", "other.sch"})
            remove((dir + f).c_str());
        rmdir(dir.c_str());
    }
    // Whole: starts with the marker, has the data part and ends with the stamp.
    bool whole(const std::string &path) {
        std::string s = read_file(path);
        return s.size() > 100 && s.compare(0, 3, "** ") == 0 &&
               s.find("\nSECT=data\n") != std::string::npos && check_saved_stamp(path.c_str()) == 1;
    }
};

TEST_F(SaveTest, KilledInTheMiddleOfASaveLeavesTheLastSavedFileWhole) {
    ASSERT_EQ(save_schedule(0, target.c_str()), 1);
    ASSERT_TRUE(whole(target));
    // Enough persons that one save takes a noticeable while.
    for (int i = 0; i < 400; i++) {
        char name[40];
        snprintf(name, sizeof name, "Person %d", i);
        staff_rec *p = fx::person(name, b.pgy1->id);
        for (int d = 1; d < 1100; d += 3) fx::set_day(p, d, (i + d) % 3 + 1);
    }
    const int delays_us[] = {0, 200, 1000, 3000, 7000, 15000, 30000, 60000, 120000};
    for (int delay : delays_us) {
        fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (;;) save_schedule(0, target.c_str());
        }
        usleep((useconds_t)delay);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_TRUE(whole(target)) << "killed after " << delay << " us";
    }
}

TEST_F(SaveTest, SaveMakesTheTargetTheDocumentAndClearsTheCount) {
    change_count = 3;
    ASSERT_EQ(save_schedule(0, target.c_str()), 1);
    EXPECT_EQ(change_count, 0);
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_STREQ(doc_fn, target.c_str());
    EXPECT_EQ(sch_hdr.save_count, 1);
    EXPECT_TRUE(whole(target));
}

TEST_F(SaveTest, AStampLessFileIsNotComplete) {
    spit(target, "** x\nNAME=a\n");
    EXPECT_EQ(check_saved_stamp(target.c_str()), 0);
    spit(target, "** x\nSECT=data\nLAPO=me on Mar 4 9:05 2025\n");
    EXPECT_EQ(check_saved_stamp(target.c_str()), 1);
    EXPECT_EQ(check_saved_stamp((dir + "none.sch").c_str()), 0);
}

TEST_F(SaveTest, OverwriteGuard) {
    EXPECT_EQ(check_overwrite((dir + "none.sch").c_str(), 1), 0); // a new file
    // The target was saved once more than this document knows.
    spit(target, "** x\nMODN=0 6 0 0 0\nDEPT=Surgery\nSECT=data\nLAPO=x on y\n");
    sch_hdr.save_count = 7; // raised by this save from the 6 that was read
    snprintf(sch_hdr.dept_name, sizeof sch_hdr.dept_name, "Surgery");
    EXPECT_EQ(check_overwrite(target.c_str(), 1), 0); // same counter: no question
    EXPECT_EQ(msgbox_shown_count(), 0);
    sch_hdr.save_count = 6; // read 5: the target was saved once since
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(check_overwrite(target.c_str(), 1), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("newer than the one you're saving"), std::string::npos);
    EXPECT_EQ(sch_hdr.save_count, 5); // put back
    // Another department asks.
    sch_hdr.save_count = 7;
    snprintf(sch_hdr.dept_name, sizeof sch_hdr.dept_name, "Medicine");
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(check_overwrite(target.c_str(), 1), 0);
    EXPECT_NE(std::string(msgbox_shown_text(1)).find("is for \"Medicine\""), std::string::npos);
}

TEST_F(SaveTest, DeclinedSaveStopsTheClose) {
    ASSERT_EQ(save_schedule(0, target.c_str()), 1);
    // Someone else saved the file twice meanwhile.
    std::string s = read_file(target);
    size_t at = s.find("MODN=");
    ASSERT_NE(at, std::string::npos);
    s.replace(at, s.find('\n', at) - at, "MODN=0 9 0 0 0");
    spit(target, s);
    change_count = 2;
    msgbox_push_answer(ID_YES); // Save changes? Yes
    msgbox_push_answer(ID_NO);  // The file is newer: No
    confirm_save_changes();
    EXPECT_EQ(cancelled, 1); // the caller must not drop the document
    EXPECT_EQ(change_count, 2);
    EXPECT_EQ(read_file(target), s); // the other user's file is untouched
}

TEST_F(SaveTest, ChangedDocumentIsAlwaysAsked) {
    str_set(target.c_str(), &doc_fn);
    change_count = 1;
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(confirm_save_changes(), 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("Save changes to \""), std::string::npos);
    msgbox_push_answer(ID_CANCEL);
    confirm_save_changes();
    EXPECT_EQ(cancelled, 1);
}

TEST_F(SaveTest, UnopenableTempFileMovesToANumberedName) {
    // Tarvex.tmp is a folder here, so it cannot be opened as a file.
    ASSERT_EQ(mkdir((dir + "Tarvex.tmp").c_str(), 0700), 0);
    ASSERT_EQ(save_schedule(0, target.c_str()), 1);
    EXPECT_EQ(std::string(tmp_fn), dir + "Tarvex2.tmp");
    rmdir((dir + "Tarvex.tmp").c_str());
}

TEST_F(SaveTest, ComparisonSaveNeitherCountsNorClearsTheMark) {
    ASSERT_EQ(save_schedule(0, target.c_str()), 1);
    int counter = sch_hdr.save_count;
    change_count = 0;
    EXPECT_EQ(schedule_changed(), 0);
    snprintf(b.bo->name, sizeof b.bo->name, "Bo Renamed");
    change_count = 1;
    EXPECT_EQ(schedule_changed(), 1);
    EXPECT_EQ(change_count, 1);
    EXPECT_EQ(sch_hdr.save_count, counter);
}

TEST_F(SaveTest, SelectionListIsBuiltAgainAfterARemovalAndASave) {
    ASSERT_EQ(build_sel_list(OBJ_STAFF), 2); // Ann and Bo of the PGY1 page
    int bo = b.bo->id;
    delete_obj(OBJ_STAFF, bo);
    ASSERT_EQ(save_schedule(0, target.c_str()), 1);
    ASSERT_EQ(build_sel_list(OBJ_STAFF), 1);
    EXPECT_EQ(sel_objs[0], (obj_rec *)b.ann);
    EXPECT_NE(sel_ids[0], bo);
}

TEST_F(SaveTest, FileComparisonIgnoresViewState) {
    // Ann's ROW holds coded bytes with a 0 byte before its last value.
    std::string base = std::string("** x\nMODN=0 3 0 0 0\nTOPG=1\nYEAR=2025 0 0 :2025 2025\nBLDT=1 Jan\n"
                                   "FSIZ=14\nTIME=now\nLBPG=2\nCOSE=1\nHOPC=0\nGMTO=5 1 0 10295 10533 5 "
                                   "{Eastern}\nSECT=page\nCURS=1 2\nNAME=Page\nSECT=service\n"
                                   "SECT=staff\nNAME=Ann\nROW =438 4 1 <\n\x01") +
                       std::string(1, '\0') +
                       "\x05>\nSECT=skill\nSECT=clinic\nSECT=xcov\nSECT=xln\nSECT=pattern\n"
                       "CPID=4\nSECT=data\nLAPO=a\n";
    struct {
        const char *from, *to;
        int same;
    } cases[] = {{"COSE=1", "COSE=2", 1},
                 {"CURS=1 2", "CURS=5 6", 1},
                 {"CPID=4", "CPID=7", 1},
                 {"NAME=Ann", "NAME=Bob", 0},
                 {"LAPO=a", "LAPO=b", 1},
                 // how the schedule was shown, and what every save works out afresh
                 {"TOPG=1", "TOPG=2", 1},
                 {"TOPG=1\n", "", 1},
                 {"LBPG=2", "LBPG=0", 1},
                 {"BLDT=1 Jan", "BLDT=9 Dec", 1},
                 {"TIME=now", "TIME=later", 1},
                 {"GMTO=5 1 0 10295 10533", "GMTO=5 1 1 10660 10898", 1},
                 // settings and data
                 {"MODN=0 3 0", "MODN=0 4 0", 0},
                 {"YEAR=2025 0 0 :2025 2025", "YEAR=2025 1 0 :2025 2025", 0},
                 {"FSIZ=14", "FSIZ=16", 0},
                 {"HOPC=0", "HOPC=1", 0},
                 {"\x05>", "\x06>", 0}};
    for (auto &c : cases) {
        std::string other = base;
        other.replace(other.find(c.from), strlen(c.from), c.to);
        spit(target, base);
        spit(dir + "other.sch", other);
        EXPECT_EQ(rfc(target.c_str(), (dir + "other.sch").c_str()), c.same) << c.to;
    }
    std::string longer = base;
    longer.insert(longer.find("SECT=data"), std::string(25, 'x') + "\n");
    spit(dir + "other.sch", longer);
    EXPECT_EQ(rfc(target.c_str(), (dir + "other.sch").c_str()), 0);
}

// Saves that cannot be done: a file-size limit, a read-only target, a
// second instance saving the same file at the same moment. Each ends in the
// save's own message with the file on disk as it was; an ordinary save keeps
// the file's mode and group, and what a killed save left behind goes at the
// next open or save.

// Saves to target, then makes a change that the next save has to write;
// the file as saved.
std::string saved_then_changed(const std::string &target, const fx::block_set &b) {
    EXPECT_EQ(save_schedule(0, target.c_str()), 1);
    std::string before = read_file(target);
    for (int i = 0; i < 60; i++) fx::person(("Added person " + std::to_string(i)).c_str(), b.pgy1->id);
    change_count = 1;
    msgbox_clear();
    return before;
}

bool exists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

const char WRITE_ERROR[] = "There was an error saving the file! ! !\r\rCheck for adequate disk space.";

// Under a file-size limit the write fails instead of killing the program
// (run in a child that sets the limit): the save says so as it says a full
// disk, and the file saved before is whole.
TEST_F(SaveTest, AFileSizeLimitIsToldAsAFailedWrite) {
    std::string before = saved_then_changed(target, b);
    ASSERT_GT(before.size(), 2048u);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct rlimit lim;
            lim.rlim_cur = lim.rlim_max = 2048;
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) _exit(3);
            int saved = save_schedule(0, target.c_str());
            bool told = msgbox_shown_count() >= 1 && strcmp(msgbox_shown_text(0), WRITE_ERROR) == 0;
            _exit(saved == 0 && told && change_count == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(target), before);
}

// A read-only schedule is not replaced, though its folder would allow the
// rename: the save fails with its own message and the file stays as it was.
TEST_F(SaveTest, AReadOnlyFileIsNotReplaced) {
    std::string before = saved_then_changed(target, b);
    ASSERT_EQ(chmod(target.c_str(), 0444), 0);
    EXPECT_EQ(save_schedule(0, target.c_str()), 0);
    ASSERT_GE(msgbox_shown_count(), 1);
    std::string text = msgbox_shown_text(0);
    EXPECT_EQ(text.rfind("Could not save: " + target + "\r\rThe file may be marked as read only,", 0), 0u)
        << text;
    EXPECT_EQ(change_count, 1);
    EXPECT_EQ(read_file(target), before);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_FALSE(exists(target + ".part"));
}

// An ordinary save keeps the permissions and the group the file had.
TEST_F(SaveTest, ASaveKeepsTheFilesModeAndGroup) {
    saved_then_changed(target, b);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    gid_t group = st.st_gid;
    // The superuser may give the file any group; others keep their own.
    if (geteuid() == 0 && chown(target.c_str(), (uid_t)-1, 100) == 0) group = 100;
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    EXPECT_EQ(save_schedule(0, target.c_str()), 1);
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_NE(read_file(target).find("NAME=Added person 59"), std::string::npos);
}

// A partial copy and a temporary file left by a killed save are removed at
// the next open of the file and at the next save; one that another
// instance is writing now is left alone, and a save of the same file at
// that moment fails with its message instead of mixing the two.
TEST_F(SaveTest, WhatAKilledSaveLeftIsRemovedButAnotherSavesIsNot) {
    saved_then_changed(target, b);
    std::string part = target + ".part";
    spit(part, "NAME=half a sched");
    spit(tmp_fn, "NAME=half a temp");
    change_count = 0;
    EXPECT_EQ(open_schedule(target.c_str()), 1);
    EXPECT_FALSE(exists(part));
    EXPECT_FALSE(exists(tmp_fn));

    spit(part, "NAME=half again");
    change_count = 1;
    EXPECT_EQ(save_schedule(0, target.c_str()), 1);
    EXPECT_FALSE(exists(part));

    // Another instance copying over the same file right now.
    std::string now = read_file(target);
    FILE *theirs = plat_open_locked_for_write(part.c_str());
    ASSERT_NE(theirs, nullptr);
    fputs("NAME=their copy", theirs);
    fflush(theirs);
    change_count = 0;
    msgbox_clear();
    EXPECT_EQ(open_schedule(target.c_str()), 1);
    EXPECT_TRUE(exists(part));
    change_count = 1;
    EXPECT_EQ(save_schedule(0, target.c_str()), 0);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_EQ(std::string(msgbox_shown_text(msgbox_shown_count() - 1)).rfind("Could not save: " + target, 0),
              0u);
    EXPECT_EQ(read_file(part), "NAME=their copy");
    EXPECT_EQ(read_file(target), now);
    fclose(theirs);
}

} // namespace
