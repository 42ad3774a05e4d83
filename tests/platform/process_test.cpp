// Processes: arguments reach the child unchanged, waits keep to their bound
// and keep events flowing, exit codes, redirections, detached starts, URLs.
#include <gtest/gtest.h>

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <signal.h>
#include <unistd.h>

#include "platform/process.h"
#include "platform/system.h"
#include "platform/wait.h"
#include "support/clock.h"
#include "support/files.h"

// This test program doubles as a child: started with TARVEX_TEST_EXIT set,
// it ends at once with that code, before any test runs.
// With TARVEX_TEST_STUBBORN set, it ignores the request to end and sleeps.
static int exit_as_child = [] {
    const char *code = getenv("TARVEX_TEST_EXIT");
    if (code) _exit(atoi(code));
    if (const char *ready = getenv("TARVEX_TEST_STUBBORN")) {
        signal(SIGTERM, SIG_IGN);
        // Tells the test that the request to end is ignored from now on.
        if (FILE *f = fopen(ready, "w")) fclose(f);
        sleep(30);
        _exit(0);
    }
    return 0;
}();

static std::string temp_path(const char *name) {
    char dir[512];
    plat_temp_dir(dir, sizeof dir);
    return std::string(dir) + "/tarvex_proc_" + std::to_string(getpid()) + "_" + name;
}

// Runs a program to its end (10 s at most) and returns its exit code, -2
// when it did not start, -3 when it did not end.
static int run(const char *program, const char *const *args, const char *out = nullptr,
               const char *in = nullptr, const char *dir = nullptr) {
    proc_spec spec = {program, args, in, out, nullptr, dir};
    proc_rec *p = proc_start(&spec);
    if (!p) return -2;
    int ended = proc_wait(p, 10000);
    int code = ended == 1 ? proc_exit_code(p) : -3;
    if (ended != 1) proc_kill(p);
    proc_release(p);
    return code;
}

// Each argument arrives as one argument, byte for byte: nothing a shell
// would act on (quotes, blanks, $, ;, |, backquotes, globs, line breaks)
// changes it, and an empty argument stays an argument.
TEST(process, arguments_reach_the_child_unchanged) {
    const char *args[] = {"[%s]\n",
                          "say \"hi\" and 'bye'",
                          "$HOME ${PATH} $(id) `id`",
                          "a;b && c | d > /tmp/x",
                          "*  ?  ~",
                          "two\nlines",
                          "",
                          "back\\slash",
                          "-n",
                          nullptr};
    std::string out = temp_path("args.txt");
    ASSERT_EQ(run("printf", args, out.c_str()), 0);
    std::string want;
    for (int i = 1; args[i]; i++) want += std::string("[") + args[i] + "]\n";
    EXPECT_EQ(read_file(out), want);
    unlink(out.c_str());
}

// The program's text is Windows-1252; the child gets the system's UTF-8.
TEST(process, arguments_leave_the_code_page) {
    const char *args[] = {"%s", "Caf\xe9 \x80", nullptr};
    std::string out = temp_path("cp.txt");
    ASSERT_EQ(run("printf", args, out.c_str()), 0);
    EXPECT_EQ(read_file(out), "Caf\xc3\xa9 \xe2\x82\xac");
    unlink(out.c_str());
}

TEST(process, exit_codes_and_environment) {
    EXPECT_EQ(run("true", nullptr), 0);
    EXPECT_EQ(run("false", nullptr), 1);
    // A variable the program set reaches the child.
    char self[1024];
    ASSERT_GT(plat_program_path(self, sizeof self), 0);
    ASSERT_EQ(plat_setenv("TARVEX_TEST_EXIT", "7"), 1);
    EXPECT_EQ(run(self, nullptr), 7);
    plat_setenv("TARVEX_TEST_EXIT", nullptr);
}

TEST(process, input_and_folder) {
    std::string in = temp_path("in.txt"), out = temp_path("out.txt");
    {
        std::ofstream f(in, std::ios::binary);
        f << "line one\nline two\n";
    }
    ASSERT_EQ(run("cat", nullptr, out.c_str(), in.c_str()), 0);
    EXPECT_EQ(read_file(out), "line one\nline two\n");
    ASSERT_EQ(run("pwd", nullptr, out.c_str(), nullptr, "/"), 0);
    EXPECT_EQ(read_file(out), "/\n");
    unlink(in.c_str());
    unlink(out.c_str());
}

// Bytes written to the input arrive whole and end the input (cat ends);
// a large input is not cut at the pipe's buffer; none at all is an empty
// input, not one the child waits on.
TEST(process, input_through_the_pipe) {
    std::string out = temp_path("piped.txt");
    std::string big(300000, 'x');
    for (size_t i = 0; i < big.size(); i += 97) big[i] = '\n';
    for (const std::string &text : {std::string("pw \"q\" $HOME;\n"), big, std::string()}) {
        proc_spec spec = {"cat", nullptr, nullptr, out.c_str(), nullptr, nullptr};
        proc_rec *p = proc_start_with_input(&spec, text.data(), (int)text.size());
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(proc_wait(p, 10000), 1);
        EXPECT_EQ(proc_exit_code(p), 0);
        proc_release(p);
        EXPECT_EQ(read_file(out), text);
    }
    unlink(out.c_str());
}

TEST(process, what_cannot_start) {
    EXPECT_EQ(run("/nonexistent/program", nullptr), -2);
    EXPECT_EQ(run("", nullptr), -2);
    EXPECT_EQ(run(nullptr, nullptr), -2);
    EXPECT_EQ(run("true", nullptr, "/nonexistent/dir/out.txt"), -2);
    EXPECT_EQ(proc_start(nullptr), nullptr);
    EXPECT_EQ(proc_wait(nullptr, 10), -1);
    EXPECT_EQ(proc_exit_code(nullptr), -1);
}

// A wait that times out says so when its time has passed, the process
// still runs, and events kept arriving during the wait; a killed process
// reports no exit code. The wait runs on the test's clock.
TEST(process, wait_with_a_time_out) {
    const char *args[] = {"10", nullptr};
    proc_spec spec = {"sleep", args, nullptr, nullptr, nullptr, nullptr};
    proc_rec *p = proc_start(&spec);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(proc_id(p), 0);
    test_clock clock(50);
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    uint32_t t0 = plat_tick_count();
    EXPECT_EQ(proc_wait(p, 300), 0);
    EXPECT_GE(plat_tick_count() - t0, 300u);
    EXPECT_TRUE(fired);
    EXPECT_EQ(proc_exit_code(p), -1);
    proc_kill(p);
    EXPECT_EQ(proc_wait(p, 5000), 1);
    EXPECT_EQ(proc_exit_code(p), -1);
    EXPECT_EQ(proc_id(p), 0);
    proc_release(p);
}

// Killing asks first and ends hard a process that does not go within 2 s
// (of the test's clock).
TEST(process, kill_asks_then_ends_hard) {
    const char *args[] = {"30", nullptr};
    proc_spec polite = {"sleep", args, nullptr, nullptr, nullptr, nullptr};
    proc_rec *p = proc_start(&polite);
    ASSERT_NE(p, nullptr);
    test_clock clock(1);
    uint32_t t0 = plat_tick_count();
    proc_kill(p);
    EXPECT_LT(plat_tick_count() - t0, 2000u); // went at the request, before the hard end
    EXPECT_EQ(proc_wait(p, 0), 1);
    proc_release(p);

    char self[1024];
    plat_program_path(self, sizeof self);
    std::string ready = temp_path("stubborn_ready");
    remove(ready.c_str());
    plat_setenv("TARVEX_TEST_STUBBORN", ready.c_str());
    proc_spec stubborn = {self, nullptr, nullptr, nullptr, nullptr, nullptr};
    p = proc_start(&stubborn);
    plat_setenv("TARVEX_TEST_STUBBORN", nullptr);
    ASSERT_NE(p, nullptr);
    // Wait until it has set its signal handling (a loaded machine starts it slowly).
    for (int i = 0; i < 200 && !std::ifstream(ready).good(); i++) plat_wait_step(50);
    remove(ready.c_str());
    clock.set_step(100);
    t0 = plat_tick_count();
    proc_kill(p);
    EXPECT_GE(plat_tick_count() - t0, 2000u); // ended hard only after asking for 2 s
    EXPECT_EQ(proc_wait(p, 0), 1);
    EXPECT_EQ(proc_exit_code(p), -1);
    proc_release(p);
}

// A process released while it runs is not killed: it goes on to its end.
TEST(process, released_while_running_runs_on) {
    const char *sleep_args[] = {"0.3", nullptr};
    proc_spec spec = {"sleep", sleep_args, nullptr, nullptr, nullptr, nullptr};
    proc_rec *p = proc_start(&spec);
    ASSERT_NE(p, nullptr);
    long pid = proc_id(p);
    proc_release(p);
    EXPECT_EQ(kill((pid_t)pid, 0), 0); // still there
    uint32_t t0 = plat_tick_count();
    while (kill((pid_t)pid, 0) == 0 && plat_tick_count() - t0 < 5000) plat_wait_step(50);
    EXPECT_NE(kill((pid_t)pid, 0), 0); // ended by itself and reaped
}

TEST(process, detached_start) {
    std::string out = temp_path("detached.txt");
    unlink(out.c_str());
    const char *args[] = {"detached", nullptr};
    proc_spec spec = {"echo", args, nullptr, out.c_str(), nullptr, nullptr};
    long pid = 0;
    ASSERT_EQ(proc_start_detached(&spec, &pid), 1);
    EXPECT_GT(pid, 0);
    uint32_t t0 = plat_tick_count();
    while (read_file(out) != "detached\n" && plat_tick_count() - t0 < 5000) plat_wait_step(20);
    EXPECT_EQ(read_file(out), "detached\n");
    unlink(out.c_str());
    proc_spec bad = {"/nonexistent/program", nullptr, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(proc_start_detached(&bad, nullptr), 0);
}

// In test mode (the test main's) nothing opens; the URL handed to the
// desktop is recorded.
TEST(process, urls_go_to_the_desktop_as_data) {
    url_clear();
    struct {
        const char *text;
        const char *opened; // null: refused
    } cases[] = {
        {"https://example.org/cgi-bin/qvd?Page=Help:1", "https://example.org/cgi-bin/qvd?Page=Help:1"},
        {"http://127.0.0.1/Help.shtml", "http://127.0.0.1/Help.shtml"},
        {"/tmp/data/msg.htm", "file:///tmp/data/msg.htm"},
        {"https://h/x?a=1;b=$(id)%23`c`", "https://h/x?a=1;b=$(id)%23%60c%60"},
        {"", nullptr},
        {"   ", nullptr},
        {"msg.htm", nullptr},
    };
    int n = 0;
    for (const auto &c : cases) {
        EXPECT_EQ(plat_open_url(c.text), c.opened ? 1 : 0) << c.text;
        if (!c.opened) continue;
        ASSERT_EQ(url_opened_count(), n + 1) << c.text;
        EXPECT_STREQ(url_opened(n), c.opened);
        n++;
    }
    EXPECT_EQ(plat_open_url(nullptr), 0);
    EXPECT_EQ(url_opened(n), nullptr);
    url_clear();
}
