// The main of every test program: starts the application object on the
// offscreen platform so that window and drawing tests need no display, and
// gives the program a data folder of its own for the files the program
// keeps there (undo snapshots, the recovery copy), removed at the end.
// Every test starts with scripted message boxes; a box that would wait for
// a person fails the test instead.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

#include "model/text.h"
#include "platform/msgbox.h"
#include "shell/paths.h"
#include "support/quiet_start.h"

namespace {

std::string own_data_dir; // with its trailing separator; empty when none could be made

// Every test starts in the program's own data folder, whatever folder an
// earlier test chose, with boxes answered from its own script (an earlier
// test may have turned the scripted boxes off, or left answers unused).
// A box shown for real that the test did not answer in time fails the test.
void report_unanswered_box(const char *text) {
    ADD_FAILURE() << "a message box waited for a person: \"" << text << "\"";
}

struct OwnStart : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        if (!own_data_dir.empty()) str_set(own_data_dir.c_str(), &data_dir);
        msgbox_test_mode(1);
        msgbox_clear();
        msgbox_answer_limit(5000, report_unanswered_box);
    }
};

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!quiet_start(argc, argv)) return 2;
    // A process a test starts from this program (a death test, a clipboard
    // peer) shares the folder of the program that made it.
    char folder[] = "/tmp/tarvex_dataXXXXXX";
    const char *shared = getenv("TARVEX_TEST_DATA");
    bool made = false;
    if (shared && *shared) {
        own_data_dir = std::string(shared) + "/";
    } else if (mkdtemp(folder)) {
        made = true;
        own_data_dir = std::string(folder) + "/";
        setenv("TARVEX_TEST_DATA", folder, 1);
    }
    testing::UnitTest::GetInstance()->listeners().Append(new OwnStart);
    int rc = RUN_ALL_TESTS();
    if (made) nftw(folder, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    plat_shutdown();
    return rc;
}
