// The clipboard across two processes on a real X display (Xvfb): one
// instance copies cells, another pastes them, then takes the clipboard,
// and the first hears of it. The offscreen platform keeps its clipboard
// within one process, so this needs Xvfb; without it the test is skipped.
//
// Both instances are this test program, started with a filter that runs
// one of the disabled peer cases below; files in a folder passed in
// TARVEX_PEER_DIR tell each side how far the other got.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/clipboard.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/wait.h"
#include "support/files.h"

static const char CELLS[] = "RSN\0\x01\x02\xff\x80 cells";
static const size_t CELLS_LEN = sizeof CELLS - 1;
static const char TEXT[] = "Caf\xe9\r\nrow two";

static std::string peer_file(const char *name) {
    const char *dir = getenv("TARVEX_PEER_DIR");
    return std::string(dir ? dir : "/nonexistent") + "/" + name;
}

static void write_all(const std::string &path, const std::string &text) {
    std::ofstream f(path + ".part", std::ios::binary);
    f << text;
    f.close();
    rename((path + ".part").c_str(), path.c_str());
}

static int notices;
static void count_notice(win_rec *) {
    notices++;
}
static int owner_storage;

static gmem_rec *block_of(const void *data, size_t n) {
    gmem_rec *b = gmem_alloc(n);
    memcpy(gmem_lock(b), data, n);
    gmem_unlock(b);
    return b;
}

// The first instance: copies, tells the other, and waits to lose the clipboard.
TEST(clip_peer, DISABLED_copy) {
    int rs = clip_register_format("rsNative");
    clip_set_owner_notice(count_notice);
    ASSERT_EQ(clip_open((win_rec *)&owner_storage), 1);
    ASSERT_EQ(clip_empty(), 1);
    ASSERT_EQ(clip_set_data(rs, block_of(CELLS, CELLS_LEN)), 1);
    ASSERT_EQ(clip_set_data(CLIP_TEXT, block_of(TEXT, sizeof TEXT)), 1);
    clip_close();
    write_all(peer_file("copied"), "1");
    uint32_t t0 = plat_tick_count();
    while (!notices && plat_tick_count() - t0 < 20000) plat_wait_step(50);
    EXPECT_EQ(notices, 1);
}

// The second instance: pastes what the first copied, then takes the clipboard.
TEST(clip_peer, DISABLED_paste) {
    ASSERT_TRUE(wait_for_file(peer_file("copied"), 20000));
    int rs = clip_register_format("RSNATIVE");
    EXPECT_EQ(clip_format_available(rs), 1);
    EXPECT_EQ(clip_format_available(CLIP_TEXT), 1);
    ASSERT_EQ(clip_open(nullptr), 1);
    gmem_rec *b = clip_get_data(rs);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string((const char *)gmem_lock(b), gmem_size(b)), std::string(CELLS, CELLS_LEN));
    gmem_unlock(b);
    gmem_rec *t = clip_get_data(CLIP_TEXT);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ((const char *)gmem_lock(t), TEXT);
    gmem_unlock(t);
    ASSERT_EQ(clip_empty(), 1);
    ASSERT_EQ(clip_set_data(CLIP_TEXT, block_of("mine", 5)), 1);
    clip_close();
    plat_wait_step(200); // let the display hand the selection over
}

static proc_rec *start_peer(const char *self, const char *which, const std::string &log) {
    std::string filter = std::string("--gtest_filter=clip_peer.DISABLED_") + which;
    const char *args[] = {"--gtest_also_run_disabled_tests", filter.c_str(), nullptr};
    proc_spec spec = {self, args, nullptr, log.c_str(), log.c_str(), nullptr};
    return proc_start(&spec);
}

// Sets an environment variable for the children and puts it back after.
struct env_for_children {
    const char *name;
    std::string old;
    bool had;
    env_for_children(const char *n, const char *value) : name(n) {
        const char *v = plat_getenv(n);
        had = v != nullptr;
        if (v) old = v;
        plat_setenv(n, value);
    }
    ~env_for_children() { plat_setenv(name, had ? old.c_str() : nullptr); }
};

TEST(clipboard_across_processes, copy_in_one_paste_in_another) {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        GTEST_SKIP() << "no Xvfb to give the two processes a shared display";
    char tmp[512], self[1024];
    plat_temp_dir(tmp, sizeof tmp);
    plat_program_path(self, sizeof self);
    std::string dir = std::string(tmp) + "/tarvex_clip_peer_XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);

    // A display of our own; Xvfb writes its number to its output and ends
    // when killed (or at the latest when the display is reset by its last client).
    std::string display_file = dir + "/display";
    const char *xargs[] = {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24", nullptr};
    proc_spec xspec = {"/usr/bin/Xvfb", xargs, nullptr, display_file.c_str(), nullptr, nullptr};
    proc_rec *xvfb = proc_start(&xspec);
    ASSERT_NE(xvfb, nullptr);
    uint32_t t0 = plat_tick_count();
    std::string number;
    while (plat_tick_count() - t0 < 10000) {
        number = read_file(display_file);
        if (!number.empty() && number.back() == '\n') break;
        plat_wait_step(20);
    }
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty()) {
        proc_kill(xvfb);
        proc_release(xvfb);
        GTEST_SKIP() << "Xvfb did not start";
    }
    std::string display = ":" + number;

    int copy_rc, paste_rc;
    {
        env_for_children e1("DISPLAY", display.c_str());
        env_for_children e2("QT_QPA_PLATFORM", "xcb");
        env_for_children e3("TARVEX_PEER_DIR", dir.c_str());
        proc_rec *copier = start_peer(self, "copy", dir + "/copy.log");
        proc_rec *paster = start_peer(self, "paste", dir + "/paste.log");
        ASSERT_NE(copier, nullptr);
        ASSERT_NE(paster, nullptr);
        EXPECT_EQ(proc_wait(paster, 60000), 1);
        EXPECT_EQ(proc_wait(copier, 60000), 1);
        proc_kill(paster);
        proc_kill(copier);
        paste_rc = proc_exit_code(paster);
        copy_rc = proc_exit_code(copier);
        proc_release(paster);
        proc_release(copier);
    }
    proc_kill(xvfb);
    proc_release(xvfb);
    EXPECT_EQ(paste_rc, 0) << read_file(dir + "/paste.log");
    EXPECT_EQ(copy_rc, 0) << read_file(dir + "/copy.log");
    for (const char *f : {"display", "copied", "copy.log", "paste.log"}) unlink((dir + "/" + f).c_str());
    rmdir(dir.c_str());
}
