// The main of every test program: starts the application object on the
// offscreen platform so that window and drawing tests need no display, and
// gives the program a data folder of its own for the files the program
// keeps there (undo snapshots, the recovery copy), removed at the end.
// Every test starts with scripted message boxes; a box or a modal dialog
// that would wait for a person fails the test instead.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/contacts.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/undo.h"
#include "panels/setup.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/system.h"
#include "schedfile/lock.h"
#include "schedfile/save.h"
#include "shell/cmdline.h"
#include "model/paths.h"
#include "shell/popup_state.h"
#include "shell/settings.h"
#include "support/quiet_start.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/page_layout.h"
#include "views/view_layout.h"

namespace {

std::string own_data_dir; // with its trailing separator; empty when none could be made

// Every test starts in the program's own data folder, whatever folder an
// earlier test chose, from the program-wide state of the start, with boxes
// answered from its own script (an earlier test may have turned the
// scripted boxes off, or left answers unused).
// The program-wide state a test may change and that no document owns (the
// settings block, the order of day and month, the holiday table a new
// schedule keeps, the undo stacks, the name of the open file), as it was when
// the program started; every test starts from it, whatever an earlier test left.
struct start_state {
    settings_rec settings;
    unsigned char day_month_order;
    request_block_rec holidays;
    unsigned char undo_enabled;
    std::string doc_fn; // empty: untitled
};
start_state at_start;

// Plain program-wide values, kept byte for byte as they were at the start.
struct kept_bytes {
    void *at;
    size_t size;
    std::vector<unsigned char> start;
};
template <class T> kept_bytes kept(T &global) {
    return {&global, sizeof global, {}};
}
std::vector<kept_bytes> kept_at_start = {
    // The page layout of the main window an earlier test drew in: a test that
    // lays out a page over a bare main window would otherwise clamp its
    // cursor into that window's visible rows.
    kept(page_area),
    kept(hscroll_on),
    kept(vscroll_on),
    kept(add_row_room),
    kept(vis_cols),
    kept(vis_rows),
    kept(hdr_h),
    kept(grid_x0),
    kept(col_x_tab),
    kept(row_y_tab),
    // The choices the General setup box keeps while the program runs (a
    // first finish turns "all staff types" on).
    kept(show_all_types),
    kept(advance_dir),
    kept(hl_matching),
    kept(cur_dept),
    kept(micro_enterprise),
    kept(new_svc_on_schedule),
    kept(cur_site),
    // The options and schedule paths of the command line an earlier test read
    // (its setup option asks questions of its own).
    kept(cmd_files),
    kept(cmd_file_count),
    kept(ofa_account),
    kept(oplog_on),
    kept(setup_opt),
    kept(local_opt),
    kept(dbg_env),
    // A right click on a mark that a test fired without the menu that takes it.
    kept(note_popup_pending),
    kept(split_popup_pending),
    kept(request_flag_pending),
    // The flag the contact box writes with its next entry: an earlier test
    // chose private.
    kept(contact_flag),
};

// The paths the program derives from its folders, as they were at the start
// (none before the program's start-up has run): an earlier test's start-up
// pointed them into its own scratch folder, gone with it, where this test's
// timed backup would fail to save.
struct kept_path {
    char **at;
    bool none;
    std::string start;
};
std::vector<kept_path> paths_at_start = {
    {&base_dir, true, ""}, {&config_dir, true, ""}, {&temp_dir, true, ""}, {&backup_dir, true, ""},
    {&wmf_fn, true, ""},   {&tmp_fn, true, ""},     {&inn_fn, true, ""},   {&publish_fn, true, ""},
    {&chko_fn, true, ""},  {&abak_fn, true, ""},
};

// Variables of the environment the program sets for itself (a command line's
// debug switch, the hosted guard): a start in an earlier test left them set,
// and every program a later test starts would inherit them.
struct kept_env {
    const char *name;
    bool none;
    std::string start;
};
std::vector<kept_env> env_at_start = {{"DBG", true, ""}, {"CAMEYO_VIRTUALAPP", true, ""}};

void keep_start_state() {
    for (kept_env &e : env_at_start) {
        const char *v = getenv(e.name);
        e.none = v == nullptr;
        e.start = v ? v : "";
    }
    for (kept_path &k : paths_at_start) {
        k.none = *k.at == nullptr;
        k.start = *k.at ? *k.at : "";
    }
    at_start.settings = settings;
    at_start.day_month_order = day_month_order;
    at_start.undo_enabled = undo_enabled;
    at_start.doc_fn = doc_fn ? doc_fn : "";
    at_start.holidays = holiday_tab;
    for (kept_bytes &k : kept_at_start) {
        const unsigned char *from = static_cast<const unsigned char *>(k.at);
        k.start.assign(from, from + k.size);
    }
    for (char *&note : at_start.holidays.note) {
        const char *text = note;
        note = nullptr;
        if (text) str_set(text, &note);
    }
}

void restore_start_state() {
    // No schedule an earlier test built is left for this one to write or count.
    clear_schedule();
    // The file an earlier test opened or saved is left as the program leaves
    // a document: its lock is given up, and the next file is told again when
    // its own lock cannot be made. Else the first change of this test would
    // try to lock a file in a folder that earlier test removed.
    unlock_schedule_file();
    str_set(at_start.doc_fn.empty() ? nullptr : at_start.doc_fn.c_str(), &doc_fn);
    settings = at_start.settings;
    day_month_order = at_start.day_month_order;
    // The undo and redo stacks start empty, with recording on.
    undo_clear();
    redo_clear();
    undo_enabled = at_start.undo_enabled;
    for (const kept_bytes &k : kept_at_start) memcpy(k.at, k.start.data(), k.size);
    for (const kept_path &k : paths_at_start) str_set(k.none ? nullptr : k.start.c_str(), k.at);
    for (const kept_env &e : env_at_start) plat_setenv(e.name, e.none ? nullptr : e.start.c_str());
    // No range is selected.
    clear_range_selection(0);
    for (char *&note : holiday_tab.note) str_free(&note);
    holiday_tab = at_start.holidays;
    for (char *&note : holiday_tab.note) {
        const char *text = note;
        note = nullptr;
        if (text) str_set(text, &note);
    }
}

// A box shown for real that the test did not answer in time fails the test,
// and so does a modal dialog the test did not end.
void report_unanswered_box(const char *text) {
    ADD_FAILURE() << "a message box waited for a person: \"" << text << "\"";
}
void report_unended_dialog(const char *name) {
    ADD_FAILURE() << "the modal dialog " << name << " waited for a person";
}

struct OwnStart : testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo &) override {
        if (!own_data_dir.empty()) str_set(own_data_dir.c_str(), &data_dir);
        restore_start_state();
        // The main window an earlier test drew on is gone with that test: its
        // drawing target is forgotten, not released.
        draw_dc = measure_dc = main_dc = nullptr;
        draw_depth = 0;
        // A key an earlier test pressed is let go, as after a focus loss.
        key_state_reset();
        msgbox_test_mode(1);
        msgbox_clear();
        msgbox_answer_limit(5000, report_unanswered_box);
        dialog_answer_limit(8000, report_unended_dialog);
    }
};

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

} // namespace

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!quiet_start(argc, argv)) return 2;
    keep_start_state();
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
