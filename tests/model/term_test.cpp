// The debug log: its printf, the ring, the file and where it is opened.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "model/memory.h"
#include "model/term.h"
#include "model/text.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "support/files.h"

namespace {

// F_OK asks about existence alone, so a file without read permission still counts. The result is 1
// or 0.
int file_exists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

// Each test gets an empty home folder (which stands for a drive's root),
// no DBG, no host and a closed log; the old state comes back afterwards.
class DebugLog : public ::testing::Test {
  protected:
    // old_home means something only while had_home is 1. The flag keeps a HOME that was unset
    // apart from one that was set to an empty text, so TearDown can restore either state.
    std::string home, old_home;
    int had_home = 0;

    void SetUp() override {
        // mkdtemp writes the unique name over the six X's, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/tarvex_term_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        // The value is copied into a string because the setenv below may invalidate the pointer
        // getenv returned.
        if (const char *h = getenv("HOME")) {
            old_home = h;
            had_home = 1;
        }
        setenv("HOME", home.c_str(), 1);
        unsetenv("DBG");
        unsetenv("CAMEYO_VIRTUALAPP");
        // open_dbgf answers 0 while a log is open, so one left over from an earlier test would
        // make the ASSERTs on 1 fail.
        close_dbgf();
        settings.dbg_force = 0;
        // The three switches are globals. A test that stopped halfway with one of them set would
        // otherwise silence the ring or the file for the next test.
        term_off = term_no_ring = term_no_file = 0;
        terminal_clear();
    }
    void TearDown() override {
        close_dbgf();
        unsetenv("DBG");
        remove((home + "/tarvex.dbg").c_str());
        // rmdir succeeds only on an empty folder. A test that creates anything besides tarvex.dbg
        // in home must remove it itself, or the folder stays behind in /tmp.
        rmdir(home.c_str());
        if (had_home)
            setenv("HOME", old_home.c_str(), 1);
        else
            unsetenv("HOME");
    }
    std::string log_path() const { return home + "/tarvex.dbg"; }
};

// The ring does not depend on the file: with dbgf null, term_printf still stores the line, without
// its line end.
TEST_F(DebugLog, WithoutDbgNothingIsOpened) {
    EXPECT_EQ(open_dbgf(), 0);
    EXPECT_EQ(dbgf, nullptr);
    EXPECT_FALSE(file_exists(log_path()));
    term_printf("still in the ring %d\n", 5);
    EXPECT_STREQ(term_ring_line(0), "still in the ring 5");
}

TEST_F(DebugLog, DbgLetterOpensTheLogInTheDriveRoot) {
    setenv("DBG", "d", 1);
    ASSERT_EQ(open_dbgf(), 1);
    // A result of 0 means that this call opened nothing, which covers "already open" as well as
    // "could not open". Callers cannot take it as a failure.
    EXPECT_EQ(open_dbgf(), 0); // already open
    ASSERT_NE(dbgf_path, nullptr);
    EXPECT_EQ(std::string(dbgf_path), log_path());
    term_printf("after\n");
    // The log starts with a line holding one blank and a line giving the path and the open result,
    // 1. The file is read while it is still open, so this passes only if term_printf's text
    // reaches the file without waiting for close_dbgf.
    EXPECT_EQ(read_file(log_path()), " \nTMP=" + log_path() + " (1)\nafter\n");
}

// Without a home folder (the drive root) the log goes beside the publish
// file, and without that beside the temporary file, as "Tarvex.dbg".
TEST_F(DebugLog, FallsBackToThePublishFolderThenTheTemporaryFile) {
    // The home folder is tried first, so it must be gone before the other two places get their
    // turn.
    unsetenv("HOME");
    setenv("DBG", "1", 1);
    std::string folder = home + "/";
    str_set(folder.c_str(), &base_dir);
    ASSERT_EQ(open_dbgf(), 1);
    EXPECT_EQ(std::string(dbgf_path), log_path());
    close_dbgf();
    remove(log_path().c_str());
    // The publish folder comes before the temporary file. Unless base_dir is freed, the second
    // open would use it again and tmp_fn would not be reached.
    str_free(&base_dir);
    std::string tmp = home + "/Tarvex.tmp";
    str_set(tmp.c_str(), &tmp_fn);
    ASSERT_EQ(open_dbgf(), 1);
    // The name is built from the temporary file's own path with .tmp replaced by .dbg. Its capital
    // T makes it a different file from log_path() where case counts, so TearDown does not remove
    // it and the test does.
    EXPECT_EQ(std::string(dbgf_path), home + "/Tarvex.dbg");
    close_dbgf();
    remove((home + "/Tarvex.dbg").c_str());
    str_free(&tmp_fn);
    EXPECT_EQ(open_dbgf(), 0); // nowhere left to open
    // The failed attempt is reported in the ring too: an empty path and the result 0.
    EXPECT_STREQ(term_ring_line(0), "TMP= (0)");
}

// The forced open works with DBG unset, and dbg_force is 0 afterwards, so the force does not carry
// over to a later open_dbgf.
TEST_F(DebugLog, ForcedOpenNeedsNoDbg) {
    ASSERT_EQ(open_dbgf_forced(), 1);
    EXPECT_EQ(settings.dbg_force, 0);
    EXPECT_TRUE(file_exists(log_path()));
}

TEST_F(DebugLog, OpeningEmptiesAnOldLog) {
    FILE *f = fopen(log_path().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("old text old text\n", f);
    fclose(f);
    setenv("DBG", "1", 1);
    ASSERT_EQ(open_dbgf(), 1);
    // The check looks for the old text and not for an empty file, because opening writes its own
    // first lines at once.
    EXPECT_EQ(read_file(log_path()).find("old text"), std::string::npos);
}

// The 100 letters reach the file complete, while the ring line holds the first 78. The other 22
// are dropped and not wrapped: a wrapped rest would be the newest ring line.
TEST_F(DebugLog, LongLineIsWrittenWholeAndCutInTheRing) {
    setenv("DBG", "1", 1);
    ASSERT_EQ(open_dbgf(), 1);
    std::string hundred(100, 'q');
    term_printf("%s\n", hundred.c_str());
    EXPECT_NE(read_file(log_path()).find(hundred + "\n"), std::string::npos);
    EXPECT_EQ(std::string(term_ring_line(0)), std::string(78, 'q'));
}

// Each case carries a function and not a format with arguments, because the arguments differ in
// number and type. A lambda without captures converts to the plain function pointer run.
struct format_case {
    const char *name;
    std::string (*run)();
    const char *expected;
};

// A format the compiler does not check: the log's own rules for what a
// printf would refuse are what these cases test.
const char *odd(const char *fmt) {
    return fmt;
}

// Returning std::string copies the newest ring line, so the result stays the same when a later
// term_printf reuses the slot.
std::string ring() {
    return term_ring_line(0);
}

// None of these formats ends with a line end, yet each expected text stands alone. One term_printf
// call therefore makes one ring line, with or without "\n".
const format_case FORMAT_CASES[] = {
    {"upper-case S",
     [] {
         // Standard printf takes %S as wide characters; here it reads an ordinary char text, just
         // like %s.
         term_printf(odd("<%S>"), "abc");
         return ring();
     },
     "<abc>"},
    {"upper-case F with width and precision",
     [] {
         // Width 8 with two decimals: "3.14" is four characters, so four blanks go in front.
         term_printf("[%8.2F]", 3.14159);
         return ring();
     },
     "[    3.14]"},
    {"g",
     [] {
         term_printf("%g", 0.5);
         return ring();
     },
     "0.5"},
    {"doubled percent",
     [] {
         term_printf("100%% done");
         return ring();
     },
     "100% done"},
    {"upper-case X",
     [] {
         // The upper-case letter does not change the digits: 255 comes out as "ff", not "FF".
         term_printf("%X", 255);
         return ring();
     },
     "ff"},
    {"negative x",
     [] {
         // The int is printed as its 32-bit pattern, hence eight f's for -1.
         term_printf("%x", -1);
         return ring();
     },
     "ffffffff"},
    {"char and width",
     [] {
         term_printf("%c|%5d|%-3d|", 'A', 42, 7);
         return ring();
     },
     "A|   42|7  |"},
    {"unsigned, as the dispatcher logs a command number",
     [] {
         term_printf("do_command: %u is not in the program yet", 40123u);
         return ring();
     },
     "do_command: 40123 is not in the program yet"},
    {"unsigned of a negative int",
     [] {
         // -1 read as unsigned 32 bits is 4294967295, that is 2 to the power 32 less one.
         term_printf("%u", -1);
         return ring();
     },
     "4294967295"},
    {"i with width",
     [] {
         term_printf("[%3i]", 7);
         return ring();
     },
     "[  7]"},
    {"long, as the year comparison logs its scores, then the next argument",
     [] {
         // 5000000000 does not fit in 32 bits, so a conversion that ignored the l would show
         // another number. The 40 and the '%' after the two longs prove that the argument list
         // stays in step.
         term_printf("%ld %ld %d%c", 5000000000L, -3L, 40, '%');
         return ring();
     },
     "5000000000 -3 40%"},
    {"long long and size_t",
     [] {
         term_printf("%lld|%zu|%lx", -9000000000LL, (size_t)12, 255L);
         return ring();
     },
     "-9000000000|12|ff"},
    {"percent blank",
     [] {
         // In standard printf the blank would be a flag for the b that follows. Here the percent
         // sign vanishes and the rest is copied as it stands.
         term_printf(odd("a% b"));
         return ring();
     },
     "a b"},
    {"conversion without an end is dropped",
     [] {
         term_printf(odd("%q"));
         return ring();
     },
     ""},
    {"null text",
     [] {
         // A null text prints as nothing, where glibc's printf would show "(null)".
         term_printf(odd("<%s>"), (const char *)nullptr);
         return ring();
     },
     "<>"},
    {"trailing percent",
     [] {
         // A percent sign with nothing after it is kept, unlike the one before a blank or an
         // unknown letter.
         term_printf(odd("50%"));
         return ring();
     },
     "50%"},
};

// run() yields a std::string, so the comparison is by content. The case name is added because
// every failure reports this same source line.
TEST_F(DebugLog, FormatsItsOwnConversions) {
    for (const format_case &c : FORMAT_CASES) EXPECT_EQ(c.run(), c.expected) << c.name;
}

// The ring cuts at 78 characters, so the limit of 600 can be seen only in the file. The ">" right
// after the 600 letters shows that the argument is cut and the rest of the format still follows.
TEST_F(DebugLog, TextArgumentIsCutTo600Characters) {
    setenv("DBG", "1", 1);
    ASSERT_EQ(open_dbgf(), 1);
    std::string text(700, 'z');
    term_printf("<%s>\n", text.c_str());
    std::string log = read_file(log_path());
    EXPECT_NE(log.find("<" + std::string(600, 'z') + ">\n"), std::string::npos);
    EXPECT_EQ(log.find(std::string(601, 'z')), std::string::npos);
}

// Each argument has 500 characters, under the limit for one text, but four make 2000, and 1795 of
// them reach the file per call. The limit on the whole line is thus separate from the one on an
// argument.
TEST_F(DebugLog, LineLongerThanTheBufferIsCut) {
    setenv("DBG", "1", 1);
    ASSERT_EQ(open_dbgf(), 1);
    std::string text(500, 'w');
    for (int i = 0; i < 5; i++)
        term_printf("%s%s%s%s", text.c_str(), text.c_str(), text.c_str(), text.c_str());
    close_dbgf();
    std::string log = read_file(log_path());
    // Counting from the first w leaves out the opening lines, whose length depends on the path.
    // The five calls write no line ends, so their output joins up to 5 * 1795 = 8975 characters.
    size_t start = log.find("www");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(log.size() - start, 5u * 1795u);
}

TEST_F(DebugLog, RingKeepsTheLast120Lines) {
    for (int i = 1; i <= 121; i++) term_printf("line %d\n", i);
    EXPECT_STREQ(term_ring_line(0), "line 121");
    EXPECT_STREQ(term_ring_line(119), "line 2");
    EXPECT_STREQ(term_ring_line(120), "");
    for (int age = 0; age < TERM_LINES; age++) EXPECT_STRNE(term_ring_line(age), "line 1");
}

TEST_F(DebugLog, SwitchesSendLinesToTheFileOrTheRingOnly) {
    setenv("DBG", "1", 1);
    ASSERT_EQ(open_dbgf(), 1);
    term_printf("both\n");
    term_no_ring = 1;
    term_printf("file only\n");
    term_no_ring = 0;
    term_no_file = 1;
    term_printf("ring only\n");
    term_no_file = 0;
    term_off = 1;
    term_printf("nowhere\n");
    term_off = 0;
    std::string log = read_file(log_path());
    // Searching for both lines as one text proves that they are neighbours, with nothing from the
    // other switches between them.
    EXPECT_NE(log.find("both\nfile only\n"), std::string::npos);
    EXPECT_EQ(log.find("ring only"), std::string::npos);
    EXPECT_EQ(log.find("nowhere"), std::string::npos);
    EXPECT_STREQ(term_ring_line(0), "ring only");
    // "both" has age 1, directly behind "ring only", so the line sent to the file alone took up no
    // ring slot.
    EXPECT_STREQ(term_ring_line(1), "both");
}

// Just the "\n" is taken off. Text with a Windows line end keeps its "\r" in the ring.
TEST_F(DebugLog, OnlyOneTrailingLineEndLeavesTheRingLine) {
    term_printf("two ends\r\n");
    EXPECT_STREQ(term_ring_line(0), "two ends\r");
}

TEST_F(DebugLog, TerminalRepaintsOnEachRingLine) {
    // The hook is a lambda without captures, which can reach a local variable only if it is
    // static. Being static, the count survives a repeated run of the test and is therefore set to
    // 0 first.
    static int repaints;
    repaints = 0;
    static int fake_window;
    // The handle only has to be non-null here, as the hook that gets called does not look at it.
    term_hwnd = (win_rec *)&fake_window;
    term_repaint_hook = [] { repaints++; };
    term_printf("a\n");
    term_no_ring = 1;
    term_printf("b\n");
    term_no_ring = 0;
    term_hwnd = nullptr;
    term_printf("c\n");
    term_repaint_hook = nullptr;
    // Of three lines one counts: "a" has both a ring line and a window, "b" skips the ring, and
    // "c" comes after the window handle is cleared.
    EXPECT_EQ(repaints, 1);
}

TEST_F(DebugLog, DeveloperMachineNeedsAllThreeSettings) {
    setenv("USERNAME", "Builder", 1);
    setenv("USERDOMAIN", "LAB", 1);
    EXPECT_FALSE(is_dev_machine()); // nothing configured
    std::string marker = home + "/dev.marker";
    FILE *f = fopen(marker.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fclose(f);
    dev_machine_user = "builder";
    dev_machine_domain = "lab";
    dev_machine_file = marker.c_str();
    // "Builder" matches "builder" and "LAB" matches "lab", so names are compared without regard to
    // case. The checks below then break one condition at a time: first the domain, then the marker
    // file.
    EXPECT_TRUE(is_dev_machine());
    setenv("USERDOMAIN", "OTHER", 1);
    EXPECT_FALSE(is_dev_machine());
    setenv("USERDOMAIN", "LAB", 1);
    remove(marker.c_str());
    EXPECT_FALSE(is_dev_machine());
    // The fixture does not restore these globals, so the test has to, and it must come before
    // later tests ask is_dev_machine().
    dev_machine_user = dev_machine_domain = dev_machine_file = "";
    unsetenv("USERNAME");
    unsetenv("USERDOMAIN");
}

// The "threadsafe" style starts the test program again for the child, which runs this test from
// SetUp on. The log's folder is therefore handed over in TARVEX_TERM_HOME. The 0 in that setenv
// means "do not overwrite": the child keeps the value inherited from the parent instead of storing
// its own new home.
TEST_F(DebugLog, HeapFaultWritesAbortToTheLog) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("DBG", "1", 1);
    // The fresh process made a home folder of its own; it logs into ours.
    setenv("TARVEX_TERM_HOME", home.c_str(), 0);
    // The child ends inside the block and does not reach TearDown, so it first removes its own,
    // still empty, home folder. Codes 9 and 8 mark a failed preparation and cannot be taken for
    // the expected 3, which comes from freeing the same block twice. The empty pattern accepts
    // whatever is written to stderr.
    EXPECT_EXIT(
        {
            rmdir(getenv("HOME"));
            setenv("HOME", getenv("TARVEX_TERM_HOME"), 1);
            if (!freopen("/dev/null", "wb", stdout)) _exit(9);
            if (open_dbgf() != 1) _exit(8);
            void *a = far_alloc(1, 16);
            far_free(a);
            far_free(a);
        },
        ::testing::ExitedWithCode(3), "");
    // Because the variable is set without overwriting, a repeated run in this process would
    // otherwise pass on the folder of the run before.
    unsetenv("TARVEX_TERM_HOME");
    std::string log = read_file(log_path());
    // size() is unsigned, so with fewer than 7 characters the subtraction below would wrap round
    // to a huge position. "\nabort\n" is exactly 7 characters.
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log.substr(log.size() - 7), "\nabort\n");
}

} // namespace

namespace {

// Empties the queue of whatever a test left in it. A window waiting to be
// painted makes a paint message each time the queue is empty, which nothing
// here takes care of: after a bounded number of messages the test fails,
// saying which message kept coming, instead of waiting for ever.
void drain_queue() {
    const int limit = 1000;
    msg_rec m;
    // n counts messages already taken out before this one, so 1000 are accepted and the next one
    // ends the loop.
    for (int n = 0; peek_message(&m, nullptr, 0, 0, PEEK_REMOVE); n++)
        if (n == limit) {
            ADD_FAILURE() << "the message queue did not empty after " << limit << " messages; the last was "
                          << m.message << (m.message == MSG_PAINT ? " (a window waits to be painted)" : "");
            // ADD_FAILURE records the failure and carries on, so without this return the loop
            // would run for ever.
            return;
        }
}

// Everything but the paint message goes to the default procedure, so the window is otherwise an
// ordinary one.
intptr_t plain_window_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_PAINT) return 0; // never painted: its area stays invalid
    return default_window_proc(w, msg, wparam, lparam);
}

TEST(InputWait, DrainingPastAWindowThatWaitsToBePaintedFails) {
    register_class("drain_test", plain_window_proc, 0, nullptr); // 0 when an earlier run registered it
    win_rec *w = create_window(0, "drain_test", "unpainted", STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE, 10, 10,
                               120, 80, nullptr, 0, nullptr);
    ASSERT_NE(w, nullptr);
    invalidate_rect(w, nullptr, 1);
    // EXPECT_NONFATAL_FAILURE catches the failure drain_queue reports and passes only if there is
    // exactly one and its text contains these words.
    EXPECT_NONFATAL_FAILURE(drain_queue(), "a window waits to be painted");
    // The window must go first. While it exists with an invalid area, the second drain would fail
    // like the first, this time as a real failure.
    destroy_window(w);
    drain_queue();
}

TEST(InputWait, DropsKeyOrMouseMessagesOnly) {
    drain_queue();
    post_message(nullptr, MSG_KEYDOWN, 'A', 0);
    post_message(nullptr, MSG_CHAR, 'a', 0);
    post_message(nullptr, MSG_DEADCHAR, 0, 0);
    post_message(nullptr, MSG_LBUTTONDOWN, 0, 0);
    post_message(nullptr, MSG_MOUSEWHEEL, 0, 0);
    post_message(nullptr, MSG_MOUSEMOVE, 0, 0);
    post_message(nullptr, MSG_USER, 0, 0);
    drop_key_messages();
    // Key down, character and dead character are gone; of the seven posted messages four remain.
    EXPECT_EQ(queue_length(), 4);
    // The button press and the wheel go. Moves are not counted as input to be dropped.
    drop_mouse_messages();
    EXPECT_EQ(queue_length(), 2); // the mouse move and the program's own message stay
    msg_rec m;
    ASSERT_TRUE(peek_message(&m, nullptr, 0, 0, PEEK_REMOVE));
    EXPECT_EQ(m.message, (unsigned)MSG_MOUSEMOVE);
    drain_queue();
}

TEST(InputWait, NothingHeldReturnsAtOnce) {
    drain_queue();
    // The checks below rely on no key or button counting as held, so the recorded key state is
    // cleared first.
    key_state_reset();
    EXPECT_FALSE(left_button_down());
    EXPECT_FALSE(button_still_down());
    capture_while_button_down();
    // With no button down, capture_while_button_down must return without leaving a window holding
    // the mouse.
    EXPECT_EQ(get_capture(), nullptr);
    cancelled = 0;
    // Bit 0x8000 is the "key is down" bit, as in the Windows key state calls. It is clear because
    // Escape is not held.
    EXPECT_EQ(wait_key_release(VKEY_ESCAPE) & 0x8000, 0);
    EXPECT_EQ(cancelled, 0); // raised only while waiting
    EXPECT_EQ(wait_key_release(VKEY_CONTROL) & 0x8000, 0);
}

} // namespace
