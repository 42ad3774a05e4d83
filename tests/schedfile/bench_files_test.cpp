// The saved bytes of the benchmarks' generated schedules, kept: every
// speed-up of the reader, the writer or the undo snapshot must leave what is
// written byte for byte as it was. Each schedule is written in full and in
// the undo snapshot's form, then read back and written again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/contact_id.h"
#include "model/records.h"
#include "model/undo.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard_imports.h"
#include "schedfile/writer.h"
#include "shell/record_hooks.h"
#include "tests/fixture.h"
#include "tests/schedfile/generated.h"
#include "tests/schedfile/reader_helpers.h"

namespace {

uint64_t fnv1a(const std::string &s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Writes bytes as the whole file at path; whether all were written.
bool put_file(const std::string &path, const std::string &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

// The undo snapshot form with every record marked; with every_record set,
// as the whole-schedule step writes it: no mark set, every record counted
// as marked.
std::string snapshot_form(int every_record = 0) {
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k])
            for (obj_rec *r = *obj_lists[k]; r; r = r->next) r->mark = every_record ? 0 : 1;
    sch_save_info info = reader_fixed_info();
    info.form = SCH_UNDO;
    info.every_record = every_record;
    char *buf = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&buf, &size);
    undo_snapshot_writing = 1;
    write_schedule(fp, &info);
    undo_snapshot_writing = 0;
    fclose(fp);
    std::string s(buf, size);
    free(buf);
    return s;
}

// Read back, the page the reader shows keeps the view's title as its name,
// so the bytes read and written again differ from those written first in
// that page's NAME line alone.
struct kept_file {
    const char *what;
    void (*make)(int);
    int size;
    uint64_t full, snapshot, read_back; // read back: the file read and written again
};

const kept_file kept[] = {
    {"call schedule of 300", generated_call, 300, 3039286434165624340ull, 5987390327931741814ull,
     10725395527097566249ull},
    {"block schedule of 300", generated_block, 300, 13293920702701725605ull, 8589021101198844997ull,
     16393113316316322406ull},
    {"block schedule of 120 pages", generated_pages, 120, 12034557387354844694ull, 17445918353302674030ull,
     1324011658081709795ull},
    // The size the open, save and undo benchmarks time.
    {"call schedule of 4800", generated_call, 4800, 16259781176649845331ull, 12862478904966411277ull,
     3412273313148466060ull},
    {"block schedule of 4800", generated_block, 4800, 10327702529878127403ull, 2053827701636756294ull,
     834940823606663296ull},
};

TEST(BenchFiles, SavedBytesStayTheSame) {
    install_record_hooks();
    for (const kept_file &k : kept) {
        SCOPED_TRACE(k.what);
        k.make(k.size);
        std::string full = save_to_string();
        std::string snap = snapshot_form();
        std::string whole = snapshot_form(1);
        EXPECT_EQ(fnv1a(full), k.full) << full.size() << " bytes";
        EXPECT_EQ(fnv1a(snap), k.snapshot) << snap.size() << " bytes";
        EXPECT_TRUE(whole == snap) << whole.size() << " bytes, marked " << snap.size();
        std::string copy = full;
        FILE *fp = fmemopen(copy.data(), copy.size(), "rb");
        sch_fp = fp;
        load_schedule();
        sch_fp = nullptr;
        fclose(fp);
        std::string again = save_to_string();
        EXPECT_EQ(fnv1a(again), k.read_back) << again.size() << " bytes";
    }
}

// The 4,800-person call and block schedules the open benchmark times, each
// written to a file and opened as File Open does: what is saved after the
// open stays byte for byte as it was, and opening that file again and
// saving gives the same bytes once more.
TEST(BenchFiles, OpenedFromDiskSavesTheSameBytes) {
    install_record_hooks();
    struct open_case {
        const char *what;
        void (*make)(int);
        uint64_t made, opened; // the schedule as built, as saved after the open
    };
    const open_case cases[] = {
        {"call schedule of 4800", generated_call, 16259781176649845331ull, 3412273313148466060ull},
        {"block schedule of 4800", generated_block, 10327702529878127403ull, 834940823606663296ull},
    };
    std::string dir = fx::use_temp_folder("bench_files_open_");
    std::string path = dir + "/large.sch";
    no_save_question = 1; // the open document is put away unasked
    for (const open_case &c : cases) {
        SCOPED_TRACE(c.what);
        cancelled = 0;
        c.make(4800);
        std::string made = save_to_string();
        ASSERT_TRUE(put_file(path, made));
        ASSERT_EQ(open_schedule(path.c_str()), 1);
        std::string opened = save_to_string();
        ASSERT_TRUE(put_file(path, opened));
        ASSERT_EQ(open_schedule(path.c_str()), 1);
        std::string again = save_to_string();
        EXPECT_EQ(fnv1a(made), c.made) << made.size() << " bytes";
        EXPECT_EQ(fnv1a(opened), c.opened) << opened.size() << " bytes";
        EXPECT_TRUE(again == opened) << again.size() << " bytes against " << opened.size();
    }
    no_save_question = 0;
    remove(path.c_str());
}

// A whole-schedule undo step of each kind of schedule, as a paste records
// it (its snapshot file holds the time of day, the snapshot form is kept
// above): the schedule after the change's undo and after its redo stays
// byte for byte as it was.
TEST(BenchFiles, UndoSnapshotStepBringsBackTheSameSchedule) {
    install_record_hooks();
    const int PASTE_STEP = 20;
    struct step_case {
        const char *what;
        void (*make)(int);
        int size;
        // The schedule saved before the change, after its undo, after the
        // change and after the redo.
        uint64_t before, undone, after, redone;
    };
    const step_case cases[] = {
        // A schedule read back from its snapshot is the one read back from
        // its file (the reader's repairs, the shown page titled), before
        // and after the redo.
        {"call schedule of 1200", generated_call, 1200, 4111824945146026299ull, 15779709853271011056ull,
         7120245252985010508ull, 14965094385365808305ull},
        {"block schedule of 300", generated_block, 300, 13293920702701725605ull, 16393113316316322406ull,
         17087295942481981849ull, 4056920551882891140ull},
    };
    for (const step_case &c : cases) {
        SCOPED_TRACE(c.what);
        undo_clear();
        redo_clear();
        c.make(c.size);
        std::string before = save_to_string();
        ASSERT_EQ(undo_push(PASTE_STEP, nullptr, 0, 0), 1);
        // The paste: every second person's days emptied.
        int k = 0;
        for (obj_rec *r = staff_list; r; r = r->next, k++)
            if (k % 2 == 0 && r->days)
                for (int d = 1; d <= DAY_LAST_INDEX; d++) r->days->v[d] = 0;
        std::string after = save_to_string();
        undo_apply();
        std::string undone = save_to_string();
        redo_apply();
        std::string redone = save_to_string();
        EXPECT_EQ(fnv1a(before), c.before) << before.size() << " bytes";
        EXPECT_EQ(fnv1a(undone), c.undone) << undone.size() << " bytes";
        EXPECT_EQ(fnv1a(after), c.after) << after.size() << " bytes";
        EXPECT_EQ(fnv1a(redone), c.redone) << redone.size() << " bytes";
        undo_clear();
        redo_clear();
        undo_remove_files(); // the snapshot numbers start again at 1
    }
}

// A ROTA= paste into the block schedule, its persons found by outside-system
// id, by unique id and by name (whole, shared by many, with the staff type
// deciding, and unknown): the schedule it leaves and what it says stay as
// they were.
TEST(BenchFiles, RotaPasteLeavesTheSameSchedule) {
    install_record_hooks();
    generated_block(300);
    int n = 0;
    char id[20];
    for (obj_rec *r = staff_list; r; r = r->next, n++)
        if (n % 7 == 0) {
            snprintf(id, sizeof id, "E%04d", n);
            set_contact_id((staff_rec *)r, id);
        }
    std::string text = "ROTA=Rotation 002\r\n";
    char line[200];
    for (int i = 0; i < 600; i++) {
        int who = i % 320, from = 1 + (i * 3) % 27;
        const char *rotation = i % 5 == 0 ? "" : i % 5 == 1 ? "Rotation 007" : "Rotation 011";
        if (i % 4 == 0)
            snprintf(line, sizeof line, "E%04d\t7/%d/2025\t7/%d/2025\t%s\t\t\r\n", who, from, from + 3,
                     rotation);
        else if (i % 4 == 1)
            snprintf(line, sizeof line, "%d\t8/%d/2025\t8/%d/2025\t%s\t\t\r\n", 100 + who, from, from + 2,
                     rotation);
        else if (i % 4 == 2)
            snprintf(line, sizeof line, "\t9/%d/2025\t9/%d/2025\t%s\tResident %05d\tPGY%d\r\n", from,
                     from + 1, rotation, who, 1 + i % 3);
        else
            snprintf(line, sizeof line, "\t10/%d/2025\t10/%d/2025\t%s\t%s\tPGY%d\r\n", from, from + 1,
                     rotation, i % 3 ? "Resident" : "Nobody Known", 1 + i % 3);
        text += line;
    }
    undo_enabled = 0;
    msgbox_clear();
    ASSERT_EQ(paste_block_assignments_text(text.c_str(), 1), 1);
    undo_enabled = 1;
    std::string said = msgbox_shown_text(0) ? msgbox_shown_text(0) : "";
    std::string saved = save_to_string();
    EXPECT_EQ(fnv1a(said), 16319796833761852580ull) << said;
    EXPECT_EQ(fnv1a(saved), 13620229556570782688ull) << saved.size() << " bytes";
}

} // namespace
