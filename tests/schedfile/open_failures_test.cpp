// Opening what is not a whole schedule: a path that names nothing, a
// folder, a device, a pipe, a file this user may not read, a stream that
// fails in the middle, a file cut at any byte before its data part, and a
// file whose staff section is repeated. Each ends in a message that says
// what happened; none hangs; the file on disk is never changed, and where
// nothing could be read the open document stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fixture.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "shell/shell_fixture.h"

namespace {

// The index of the first box whose text holds needle, -1 when none did.
int shown_index(const char *needle) {
    for (int i = 0; i < msgbox_shown_count(); i++)
        if (msgbox_shown_text(i) && strstr(msgbox_shown_text(i), needle)) return i;
    return -1;
}

const char PROBLEMS[] = "I had some problems loading your schedule file.";

std::string sample_bytes() {
    return read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch");
}

struct OpenFailures : testing::Test {
    std::string dir;
    fx::block_set b;
    void SetUp() override {
        dir = fx::use_temp_folder("open_fail");
        b = fx::small_block();
        fx::show(b.page1);
        str_set((dir + "open.sch").c_str(), &doc_fn);
        change_count = 0;
        msgbox_clear();
    }
    void TearDown() override {
        str_free(&doc_fn);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The open document is the one SetUp made: same pages, persons and file.
    void expect_document_kept(const char *why) {
        EXPECT_EQ(cpg, (page_rec *)b.page1) << why;
        EXPECT_NE(find_obj(OBJ_STAFF, b.ann->id), nullptr) << why;
        EXPECT_STREQ(doc_fn, (dir + "open.sch").c_str()) << why;
    }
};

// What open_schedule says of a path it cannot read, and that it leaves the
// open document alone.
TEST_F(OpenFailures, APathThatCannotBeReadIsNamedWithWhy) {
    std::string folder = dir + "a folder.sch";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string pipe = dir + "pipe.sch";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    struct {
        std::string path;
        const char *why;
    } cases[] = {
        {dir + "gone.sch", "The file does not exist."},
        {dir + "no folder/gone.sch", "The file does not exist."},
        {folder, "It is a folder, not a schedule file."},
        {pipe, "It is not a file that a schedule can be read from."},
        {"/dev/zero", "It is not a file that a schedule can be read from."},
    };
    for (auto &c : cases) {
        msgbox_clear();
        EXPECT_EQ(open_schedule(c.path.c_str()), 0) << c.path;
        ASSERT_EQ(msgbox_shown_count(), 1) << c.path;
        std::string text = msgbox_shown_text(0);
        EXPECT_EQ(text.rfind("Could not open file.\r\r" + c.path + "\r\r", 0), 0u) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        expect_document_kept(c.path.c_str());
    }
}

// A file this user may not read. Permission bits do not stop the superuser,
// so the open runs in a child that gives up the superuser's rights first.
TEST_F(OpenFailures, AFileThisUserMayNotReadIsNamedWithWhy) {
    std::string locked = dir + "locked.sch";
    write_all(locked, sample_bytes());
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
            msgbox_clear();
            int read = open_schedule(locked.c_str());
            const char *t = msgbox_shown_count() == 1 ? msgbox_shown_text(0) : "";
            bool told = strstr(t, ("Could not open file.\r\r" + locked).c_str()) &&
                        strstr(t, "You do not have permission to read it.");
            _exit(read == 0 && told && cpg == (page_rec *)b.page1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    chmod(locked.c_str(), 0644);
    EXPECT_EQ(read_file(locked), sample_bytes());
}

// A stream that gives some bytes and then fails, as a network share does
// when it goes away: the read ends at the error with the problems message.
struct failing_stream {
    const std::string *bytes;
    size_t at, fail_at;
};

ssize_t failing_read(void *cookie, char *buf, size_t size) {
    failing_stream *s = (failing_stream *)cookie;
    if (s->at >= s->fail_at) {
        errno = EIO;
        return -1;
    }
    size_t n = std::min(size, s->fail_at - s->at);
    memcpy(buf, s->bytes->data() + s->at, n);
    s->at += n;
    return (ssize_t)n;
}

TEST_F(OpenFailures, AReadErrorEndsTheReadWithTheProblemsMessage) {
    std::string good = sample_bytes();
    ASSERT_GT(good.size(), 3000u);
    // At the start, in the header, in the sections and in the data part.
    const size_t fail_offsets[] = {0, 700, 2140, good.size() - 30};
    for (size_t at : fail_offsets) {
        fresh_reader_state();
        failing_stream s{&good, 0, at};
        cookie_io_functions_t io{failing_read, nullptr, nullptr, nullptr};
        FILE *fp = fopencookie(&s, "rb", io);
        ASSERT_NE(fp, nullptr);
        sch_fp = fp;
        load_schedule();
        sch_fp = nullptr;
        fclose(fp);
        EXPECT_EQ(load_problems, 1) << "failed at " << at;
        EXPECT_GE(shown_index(PROBLEMS), 0) << "failed at " << at;
    }
    // A folder opened as a stream gives a read error at once.
    fresh_reader_state();
    FILE *fp = fopen(dir.c_str(), "rb");
    ASSERT_NE(fp, nullptr);
    sch_fp = fp;
    load_schedule();
    sch_fp = nullptr;
    fclose(fp);
    EXPECT_EQ(load_problems, 1);
    EXPECT_GE(shown_index(PROBLEMS), 0);
}

// A schedule cut before its data part opens with the problems message,
// before the user can save the part over the whole file; the file on disk
// is what it was. A cut inside the data part loses only the stamp.
TEST_F(OpenFailures, AFileCutBeforeItsDataPartIsToldAsDamage) {
    std::string good = sample_bytes();
    size_t data_at = good.find("\nSECT=data\n");
    ASSERT_NE(data_at, std::string::npos);
    size_t coded_row = good.find("ROW =", good.find("SECT=staff"));
    ASSERT_NE(coded_row, std::string::npos);
    struct {
        const char *name;
        size_t cut;
        bool problems;
    } cases[] = {
        {"inside the second tag line", good.find("ACAD=") + 9, true},
        {"inside the header", 600, true},
        {"inside a coded row", coded_row + 12, true},
        {"2,140 of the bytes", 2140, true},
        {"just before the data part", data_at + 1, true},
        {"inside \"SECT=data\"", data_at + 6, true},
        {"after \"SECT=data\"", data_at + 11, false},
    };
    std::string cut_path = dir + "cut.sch";
    for (auto &c : cases) {
        std::string part = good.substr(0, c.cut);
        write_all(cut_path, part);
        fresh_reader_state();
        EXPECT_EQ(open_schedule(cut_path.c_str()), 1) << c.name;
        EXPECT_EQ(shown_index(PROBLEMS) >= 0, c.problems) << c.name;
        EXPECT_EQ(read_file(cut_path), part) << c.name;
    }
    // Every cut from the first tag line to the data part, in steps of 7
    // bytes. (A cut before the first tag line leaves no schedule at all, which
    // opens as an empty file does.)
    int tried = 0;
    for (size_t cut = good.find("ACAD=") + 5; cut <= data_at; cut += 7, tried++) {
        std::string part = good.substr(0, cut);
        msgbox_clear();
        load_from_string(part);
        ASSERT_GE(shown_index(PROBLEMS), 0) << "cut at " << cut;
    }
    EXPECT_GT(tried, 400);
    // The whole file reads without a word.
    fresh_reader_state();
    load_from_string(good);
    EXPECT_EQ(shown_index(PROBLEMS), -1);
}

// A staff section written twice (a copy and paste gone wrong): the id
// repair explains what it found before it asks whether to skip the reset.
TEST_F(OpenFailures, ARepeatedStaffSectionIsExplainedBeforeTheQuestion) {
    std::string good = sample_bytes();
    size_t from = good.find("SECT=staff\n"), to = good.find("SECT=", from + 5);
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::string twice = good.substr(0, to) + good.substr(from, to - from) + good.substr(to);
    std::string path = dir + "twice.sch";
    write_all(path, twice);
    fresh_reader_state();
    msgbox_push_answer(ID_OK); // the box that explains
    msgbox_push_answer(ID_NO); // reset the ids
    EXPECT_EQ(open_schedule(path.c_str()), 1);
    int explained = shown_index("Reassigned Unique IDs. That usually means your\rlocal copy of the schedule "
                                "got corrupted.");
    int asked = shown_index("Skip ID Reset?");
    ASSERT_GE(explained, 0);
    ASSERT_GE(asked, 0);
    EXPECT_LT(explained, asked);
    EXPECT_EQ(read_file(path), twice);
}

} // namespace
