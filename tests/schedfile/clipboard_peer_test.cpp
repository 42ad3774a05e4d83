// Copy in one instance of the program, paste in another: on a real X
// display (Xvfb) two processes of this test program share the clipboard.
// The first copies two days of two call lines in a schedule of 2025; the
// second pastes them into its schedule of 2026, whose persons carry other
// ids: the cells arrive with their persons mapped through the staff table,
// and the custom shift times come along. Skipped without Xvfb.
//
// The outer test starts the X server and runs clip_peers_inner on it; that
// run starts the two sides and waits for both. Files in the folder named by
// TARVEX_CLIP_PEERS tell each side how far the other got.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "model/abbr.h"
#include "model/calendar.h"
#include "model/memory.h"
#include "model/range_sel.h"
#include "model/rows.h"
#include "panels/refresh.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/wait.h"
#include "schedfile/clipboard.h"
#include "shell/settings.h"
#include "support/files.h"
#include "tests/fixture.h"
#include "tests/xvfb_run.h"

namespace {

const char ENV[] = "TARVEX_CLIP_PEERS";
const int CUSTOM = 29 + 256 * 69; // 7:00 to 17:00

std::string peer_path(const char *name) {
    const char *dir = getenv(ENV);
    return std::string(dir ? dir : "/nonexistent") + "/" + name;
}

void mark_file(const char *name) {
    std::ofstream f(peer_path(name));
    f << "1\n";
}

// Pumps the window system's events until the file exists or ms pass.
bool wait_file(const char *name, int ms) {
    uint32_t t0 = plat_tick_count();
    while (access(peer_path(name).c_str(), F_OK) != 0) {
        if (plat_tick_count() - t0 > (uint32_t)ms) return false;
        plat_wait_step(20);
    }
    return true;
}

void show_calls(page_rec *calls) {
    fx::show(calls);
    count_page_rows();
    page_col_count = table_col_count = 31;
}

} // namespace

// The first side: Bo and Cy on "Med call" on the first two days, Bo's day
// with custom hours; copied onto the clipboard.
TEST(clip_peer_side, DISABLED_copy) {
    fx::call_set c = fx::small_call(2025);
    for (obj_rec *o = staff_list; o; o = o->next) assign_abbr(o, OBJ_STAFF);
    show_calls(c.calls);
    int row = row_of_obj(c.med_call->id), index = column_day_index(1);
    ASSERT_GT(row, 0);
    fx::set_day(c.med_call, index, c.bo->id);
    fx::set_day(c.med_call, index + 1, c.cy->id);
    c.med_call->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    memset(c.med_call->custom_times, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    c.med_call->custom_times[index] = CUSTOM;
    cursor_col = 1;
    cursor_row = row;
    sel_anchor_col = 1, sel_anchor_row = row, sel_end_col = 2, sel_end_row = row;
    sel_state = 1;
    ASSERT_EQ(copy_cells(1), 1);
    sel_state = 0;
    mark_file("copied");
    // The clipboard's data is served from here until the other side is done.
    EXPECT_TRUE(wait_file("pasted", 30000));
}

// The second side: the next year, where Bo and Cy have other ids.
TEST(clip_peer_side, DISABLED_paste) {
    ASSERT_TRUE(wait_file("copied", 30000));
    fx::call_schedule(2026);
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    service_rec *med = fx::service("Medicine");
    service_rec *mc = fx::line("Med call", med);
    fx::person("Al Pha");
    fx::person("Zed Young");
    fx::person("Ann Lee");
    staff_rec *cy = fx::person("Cy Diaz");
    staff_rec *bo = fx::person("Bo Chen");
    for (obj_rec *o = staff_list; o; o = o->next) {
        assign_abbr(o, OBJ_STAFF);
        o->unid += 9000; // no unique id in common either
    }
    show_calls(calls);
    settings.paste_custom_times = 1;
    cursor_col = 1;
    cursor_row = row_of_obj(mc->id);
    paste_command();
    int index = column_day_index(1);
    EXPECT_EQ(fx::day(mc, index), bo->id);
    EXPECT_EQ(fx::day(mc, index + 1), cy->id);
    ASSERT_NE(mc->custom_times, nullptr);
    EXPECT_EQ(mc->custom_times[index], CUSTOM);
    EXPECT_EQ(mc->custom_times[index + 1], 0);
    mark_file("pasted");
}

// On the X display: both sides as processes of their own.
TEST(clip_peers_inner, both_sides) {
    if (!getenv(ENV)) GTEST_SKIP() << "runs on the X display of clipboard_peers";
    char self[1024];
    ASSERT_GT(plat_program_path(self, sizeof self), 0);
    proc_rec *side[2];
    const char *which[2] = {"copy", "paste"};
    std::string logs[2];
    for (int i = 0; i < 2; i++) {
        std::string filter = std::string("--gtest_filter=clip_peer_side.DISABLED_") + which[i];
        const char *args[] = {"--gtest_also_run_disabled_tests", filter.c_str(), nullptr};
        logs[i] = peer_path(which[i]) + ".log";
        proc_spec spec = {self, args, nullptr, logs[i].c_str(), logs[i].c_str(), nullptr};
        side[i] = proc_start(&spec);
        ASSERT_NE(side[i], nullptr);
    }
    for (int i = 1; i >= 0; i--) {
        EXPECT_EQ(proc_wait(side[i], 60000), 1) << which[i];
        proc_kill(side[i]);
        EXPECT_EQ(proc_exit_code(side[i]), 0) << read_file(logs[i]);
        proc_release(side[i]);
    }
}

TEST(clipboard_peers, copy_in_one_instance_paste_in_another) {
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "no Xvfb to give the two processes a shared display";
    char tmp[512];
    plat_temp_dir(tmp, sizeof tmp);
    std::string dir = std::string(tmp) + "/tarvex_clip_peers_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::string err;
    int r = xvfb_run_inner("clip_peers_inner.*", ENV, dir.c_str(), (dir + "/inner").c_str(), &err);
    if (r < 0) GTEST_SKIP() << err;
    EXPECT_EQ(r, 1) << err << "\n"
                    << read_file(dir + "/inner.out") << read_file(dir + "/copy.log")
                    << read_file(dir + "/paste.log");
    for (const char *f : {"copied", "pasted", "copy.log", "paste.log", "inner.out", "inner.log"})
        unlink((dir + "/" + f).c_str());
    rmdir(dir.c_str());
}
