// Start-up from an rs.inn whose header is right and whose settings block is
// random bytes, as a damaged disk or a foreign program leaves it: the
// program starts with the schedule of its command line, reopens whatever
// boxes the block marks open, keeps the main window and every box on the
// screen's work area, and ends, every time. The schedule file is not
// changed, and the rs.inn written at the end starts the program again.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

#include "model/objects.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "../shell/shell_fixture.h"
#include "support/pump.h"

namespace {

const int SEEDS = 32; // random blocks tried
const int SEEDS_PER_CASE = 2;
// What a window's frame may add around the size it was given.
const int FRAME = 16;

std::string le32(uint32_t v) {
    std::string s(4, 0);
    for (int i = 0; i < 4; i++) s[i] = (char)(v >> (8 * i));
    return s;
}

// rs.inn with the right magic and size and a block of seeded random bytes.
std::string random_rs_inn(unsigned seed) {
    std::mt19937 gen(seed);
    std::string block(SETTINGS_SIZE, 0);
    for (char &c : block) c = (char)(gen() & 0xFF);
    // At the expert level no box waits at start for the beginner's question.
    block[offsetof(settings_rec, skill_level)] = 0;
    return le32(RS_INN_MAGIC) + le32(SETTINGS_SIZE) + block + "\n \n \n";
}

// r lies on area, give or take a window frame.
bool inside(const rect_rec &r, const rect_rec &area) {
    return r.left >= area.left - FRAME && r.top >= area.top - FRAME && r.right <= area.right + FRAME &&
           r.bottom <= area.bottom + FRAME;
}

class DamagedRsInn : public ScratchTest {
  protected:
    intptr_t (*saved_welcome)() = nullptr;
    void SetUp() override {
        ScratchTest::SetUp();
        saved_welcome = startup_dialog_run;
        startup_dialog_run = [] { return (intptr_t)-1; };
        set_env("KAVRI", dir.c_str());
        set_env("DBG", nullptr);
        // A start that hangs fails here instead of at the test's time limit.
        alarm(240);
    }
    void TearDown() override {
        alarm(0);
        if (main_hwnd) app_finish();
        startup_dialog_run = saved_welcome;
        clear_schedule();
        settings = settings_defaults;
        ScratchTest::TearDown();
    }
    // Starts with the schedule at path, checks every window against the
    // work area, and ends. Returns the number of windows shown.
    int start_check_end(const std::string &path, unsigned seed) {
        msgbox_clear();
        EXPECT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL)) << "seed " << seed;
        if (!main_hwnd) return 0;
        pump_program(400);
        EXPECT_NE(page_list, nullptr) << "seed " << seed;
        rect_rec area;
        work_area(&area);
        int shown = 0;
        for (int i = 0; win_rec *w = top_level_window(i); i++) {
            if (!is_visible(w)) continue;
            rect_rec r;
            get_window_rect(w, &r);
            EXPECT_LE(r.right - r.left, area.right - area.left + FRAME)
                << "seed " << seed << ", window " << i;
            EXPECT_LE(r.bottom - r.top, area.bottom - area.top + FRAME)
                << "seed " << seed << ", window " << i;
            if (w == main_hwnd && !is_maximized(w)) {
                EXPECT_TRUE(inside(r, area)) << "seed " << seed << ": main window " << r.left << "," << r.top
                                             << " " << r.right << "," << r.bottom;
            }
            shown++;
        }
        // What the boxes will take their size from later is held too.
        const int32_t *m = settings.main_rect;
        if (m[0] || m[1] || m[2] || m[3]) {
            EXPECT_TRUE(inside(rect_rec{m[0], m[1], m[2], m[3]}, area)) << "seed " << seed;
        }
        for (const int32_t *size : {settings.xcover_size, settings.cont_size, settings.logic_size,
                                    settings.edlpp_size, settings.ppto_size}) {
            EXPECT_LE(size[0], area.right - area.left) << "seed " << seed;
            EXPECT_LE(size[1], area.bottom - area.top) << "seed " << seed;
        }
        EXPECT_TRUE(std::isfinite(settings.table_scale)) << "seed " << seed;
        app_finish();
        return shown;
    }
};

// The seeds go in groups of SEEDS_PER_CASE, a test case each: every start
// reopens the boxes its block marks open, which takes its time.
class DamagedRsInnSeeds : public DamagedRsInn, public testing::WithParamInterface<int> {};

TEST_P(DamagedRsInnSeeds, RandomSettingsBlocksStartHeldToTheWorkArea) {
    std::string sample = read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch");
    std::string path = dir + "sample.sch";
    write_all(path, sample);
    int windows = 0;
    unsigned first = 1 + (unsigned)GetParam() * SEEDS_PER_CASE;
    for (unsigned seed = first; seed < first + SEEDS_PER_CASE; seed++) {
        write_all(dir + "rs.inn", random_rs_inn(seed));
        windows += start_check_end(path, seed);
        // Once more from the rs.inn that start wrote at its end.
        windows += start_check_end(path, seed + 1000);
        EXPECT_EQ(read_file(path), sample) << "seed " << seed;
    }
    EXPECT_GT(windows, 2 * SEEDS_PER_CASE); // boxes were reopened, not only main windows
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedRsInnSeeds, testing::Range(0, SEEDS / SEEDS_PER_CASE));

} // namespace
