// The main of every test program: starts the application object on the
// offscreen platform so that window and drawing tests need no display, and
// gives the program a data folder of its own for the files the program
// keeps there (undo snapshots, the recovery copy), removed at the end.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

#include "model/text.h"
#include "shell/paths.h"
#include "support/quiet_start.h"

namespace {

std::string own_data_dir; // with its trailing separator; empty when none could be made

// Every test starts in the program's own data folder, whatever folder an
// earlier test chose.
struct OwnDataFolder : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        if (!own_data_dir.empty()) str_set(own_data_dir.c_str(), &data_dir);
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
    if (!own_data_dir.empty()) testing::UnitTest::GetInstance()->listeners().Append(new OwnDataFolder);
    int rc = RUN_ALL_TESTS();
    if (made) nftw(folder, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    plat_shutdown();
    return rc;
}
