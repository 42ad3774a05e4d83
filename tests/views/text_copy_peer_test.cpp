// Copy page as text read by another program: one instance opens the sample
// schedule and copies its PGY1 page as text, a second process on the same
// X display (Xvfb) reads the clipboard's text and splits it at tabs and
// line ends into the grid as shown: the title, the block headings, the
// residents and their rotations. The offscreen platform keeps its clipboard
// within one process, so this needs Xvfb; without it the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "fixture.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "platform/clipboard.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/wait.h"
#include "record_target.h"
#include "schedfile/clipboard.h"
#include "schedfile/open.h"
#include "support/files.h"
#include "views/export.h"
#include "views/text_layout.h"
#include "xvfb_run.h"
#include "../shell/shell_fixture.h"

namespace {

std::string peer_file(const char *name) {
    const char *dir = getenv("TARVEX_TEXT_PEER_DIR");
    return std::string(dir ? dir : "/nonexistent") + "/" + name;
}

// The copier: the sample's first page onto the clipboard as text; it keeps
// the clipboard until the reader has read it.
TEST(text_peer, DISABLED_copy) {
    std::string dir = fx::use_temp_folder("text_peer");
    std::string doc = dir + "sample.sch";
    write_all(doc, read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch"));
    ASSERT_EQ(open_schedule(doc.c_str()), 1);
    ASSERT_NE(cpg, nullptr);
    ASSERT_EQ(copy_page_text_recorded(), 1);
    write_all(peer_file("copied"), "1");
    EXPECT_TRUE(wait_for_file(peer_file("read"), 30000));
}

// The reader: the clipboard's text as rows of tab-separated cells.
TEST(text_peer, DISABLED_read) {
    ASSERT_TRUE(wait_for_file(peer_file("copied"), 30000));
    ASSERT_EQ(clip_format_available(CLIP_TEXT), 1);
    ASSERT_EQ(clip_open(nullptr), 1);
    gmem_rec *b = clip_get_data(CLIP_TEXT);
    ASSERT_NE(b, nullptr);
    std::string text((const char *)gmem_lock(b));
    gmem_unlock(b);
    clip_close();
    write_all(peer_file("read"), "1");
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        if (c == '\t' || c == '\n') {
            rows.back().push_back(cell);
            cell.clear();
            if (c == '\n') rows.emplace_back();
        } else if (c != '\r') {
            cell += c;
        }
    }
    rows.back().push_back(cell);
    auto find_row = [&rows](const char *first) -> const std::vector<std::string> * {
        for (const auto &r : rows)
            if (!r.empty() && r[0] == first) return &r;
        return nullptr;
    };
    // The title stands in the first line, after the tabs that centre it.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0].back(), "PGY1 Block Schedule, 2025 - 2026") << text;
    // The heading row: an empty corner, then one heading per block.
    const std::vector<std::string> *ann = find_row("Ann Lee"), *bo = find_row("Bo Chen");
    ASSERT_NE(ann, nullptr) << text;
    ASSERT_NE(bo, nullptr) << text;
    bool headings = false;
    for (const auto &r : rows)
        if (r.size() > 2 && r[0].empty() && r[1].find("-7-25") != std::string::npos) headings = true;
    EXPECT_TRUE(headings) << text;
    std::string ann_cells, bo_cells;
    for (const auto &c : *ann) ann_cells += c + "|";
    for (const auto &c : *bo) bo_cells += c + "|";
    EXPECT_NE(ann_cells.find("Wards"), std::string::npos) << ann_cells;
    EXPECT_NE(bo_cells.find("Clinic"), std::string::npos) << bo_cells;
}

proc_rec *start_peer(const char *self, const char *which, const std::string &log) {
    std::string filter = std::string("--gtest_filter=text_peer.DISABLED_") + which;
    const char *args[] = {"--gtest_also_run_disabled_tests", filter.c_str(), nullptr};
    proc_spec spec = {self, args, nullptr, log.c_str(), log.c_str(), nullptr};
    return proc_start(&spec);
}

TEST(TextCopyAcrossProcesses, AnotherProgramReadsThePageAsCells) {
    if (!xvfb_have_program("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string dir = xvfb_out_dir("text_peer");
    ASSERT_FALSE(dir.empty());
    char self[1024];
    plat_program_path(self, sizeof self);
    std::string display, err;
    proc_rec *xvfb = xvfb_start_server(&display, &err);
    if (!xvfb) GTEST_SKIP() << err;
    const char *old_display = plat_getenv("DISPLAY"), *old_qpa = plat_getenv("QT_QPA_PLATFORM");
    std::string keep_display = old_display ? old_display : "", keep_qpa = old_qpa ? old_qpa : "";
    plat_setenv("DISPLAY", display.c_str());
    plat_setenv("QT_QPA_PLATFORM", "xcb");
    plat_setenv("TARVEX_TEXT_PEER_DIR", dir.c_str());
    proc_rec *copier = start_peer(self, "copy", dir + "copy.log");
    proc_rec *reader = start_peer(self, "read", dir + "read.log");
    plat_setenv("DISPLAY", old_display ? keep_display.c_str() : nullptr);
    plat_setenv("QT_QPA_PLATFORM", old_qpa ? keep_qpa.c_str() : nullptr);
    plat_setenv("TARVEX_TEXT_PEER_DIR", nullptr);
    ASSERT_NE(copier, nullptr);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(proc_wait(reader, 60000), 1);
    EXPECT_EQ(proc_wait(copier, 60000), 1);
    proc_kill(reader);
    proc_kill(copier);
    int read_rc = proc_exit_code(reader), copy_rc = proc_exit_code(copier);
    proc_release(reader);
    proc_release(copier);
    xvfb_stop_server(xvfb);
    EXPECT_EQ(read_rc, 0) << read_file(dir + "read.log");
    EXPECT_EQ(copy_rc, 0) << read_file(dir + "copy.log");
}

} // namespace
