// The hosted-session guard on host files in a temporary folder that the
// environment names, with a clock of the test's own: the VNC server's end
// line, the virtual-app log's close lines, the backup that uploads only a
// changed schedule, the capacity tag, and the hosted-edition test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "fixture.h"
#include "model/virtual_host.h"
#include "schedfile/save.h"
#include "model/paths.h"
#include "support/files.h"
#include "web/guard_clock.h"
#include "web/hosted.h"

namespace {

// Plays a hosted session without a real host: the tests set environment variables, write log files
// in a temporary folder, move guard_clock_now and call moncam or cam_abak by hand as the timer
// would. Shutdowns are recorded in guard_shutdowns and uploads counted here, both through hooks
// that SetUp installs. The order matters: the environment is set before virtual_host_reset, and
// start_host_timers comes before the log lines that are meant to count.
int uploads;
int count_upload() {
    return ++uploads;
}

// Creates the file if it is missing. A failed ASSERT_NE returns from this helper only, so the
// calling test is marked as failed but runs on.
void append(const std::string &path, const std::string &text) {
    FILE *f = fopen(path.c_str(), "ab");
    ASSERT_NE(f, nullptr) << path;
    fputs(text.c_str(), f);
    fclose(f);
}

class HostedTest : public ::testing::Test {
  protected:
    std::string dir, home;
    void SetUp() override {
        dir = fx::use_temp_folder("hosted");
        fx::use_backup_folder(dir);
        // Variables inherited from the machine running the tests could make it look hosted, so
        // they are removed before the detection is reset.
        unsetenv("CAMEYO_VIRTUALAPP"), unsetenv("WINEHOMEDIR"), unsetenv("UserProfile");
        virtual_host_reset();
        hosted_reset();
        guard_now = guard_test_clock, guard_shutdown = record_guard_shutdown, cam_upload = count_upload;
        guard_clock_now = 50000, uploads = 0;
        guard_shutdowns.clear();
    }
    void TearDown() override {
        hosted_reset();
        unsetenv("CAMEYO_VIRTUALAPP"), unsetenv("WINEHOMEDIR"), unsetenv("UserProfile");
        virtual_host_reset();
        guard_shutdown = nullptr;
        fx::forget_backup_folder();
        str_free(&doc_fn);
    }
    // A Wine host whose user's home is under the host's users folder.
    void wine_home() {
        home = dir + "opt/cameyo/users/ann";
        std::string logs = home + "/.local/cameyo";
        std::string mk;
        // Creates the folders from the top down, one mkdir at each slash after the temporary
        // folder and one for the full path: opt, opt/cameyo, opt/cameyo/users and so on, since
        // mkdir makes only a single level.
        for (size_t i = dir.size(); i <= logs.size(); i++)
            if (i == logs.size() || logs[i] == '/') mkdir(logs.substr(0, i).c_str(), 0700);
        append(logs + "/vncserver.log", "/started\n");
        append(logs + "/cameyo.log", "an old line\n");
        setenv("WINEHOMEDIR", ("\\??\\" + home).c_str(), 1);
        virtual_host_reset();
    }
};

TEST_F(HostedTest, TheWineHostIsToldByItsHomeFolder) {
    struct {
        const char *value;
        int hosted;
        const char *home;
    } cases[] = {
        {"\\??\\Z:\\opt\\cameyo\\users\\ann", 1, "Z:/opt/cameyo/users/ann"},
        {"\\??\\/OPT/Cameyo/Users/bo", 1, "/OPT/Cameyo/Users/bo"},
        {"\\opt\\cameyo\\users\\x", 0, nullptr},
        {"/home/ann", 0, nullptr},
    };
    for (auto &c : cases) {
        setenv("WINEHOMEDIR", c.value, 1);
        virtual_host_reset();
        EXPECT_EQ(is_virtual_app_host(), c.hosted) << c.value;
        EXPECT_EQ(wine_host, c.hosted) << c.value;
        if (c.home)
            EXPECT_STREQ(hosted_home_dir(), c.home) << c.value;
        else
            EXPECT_EQ(hosted_home_dir(), nullptr) << c.value;
    }
}

TEST_F(HostedTest, TheVncServersEndLineEndsTheSession) {
    wine_home();
    fx::small_call(2025);
    std::string doc = dir + "mine.sch";
    ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    std::string saved = read_file(doc);
    start_host_timers();
    EXPECT_EQ(hosted_app, HOSTED_RUNNING);
    moncam();
    EXPECT_EQ(read_file(cambf_path), saved) << "the schedule went to the backup copy";
    // A null result shows that the schedule was moved to the backup path and not merely copied
    // there.
    EXPECT_EQ(fopen(doc.c_str(), "rb"), nullptr);
    EXPECT_TRUE(guard_shutdowns.empty()) << "lines from before the session count for nothing";
    append(home + "/.local/cameyo/vncserver.log",
           "INFO:root:client connected\nINFO:root:killing pgid 4242\n");
    guard_clock_now++;
    moncam();
    EXPECT_EQ(hosted_app, HOSTED_SESSION_END);
    ASSERT_EQ(guard_shutdowns.size(), 1u);
    EXPECT_EQ(guard_shutdowns[0], 1);
    EXPECT_EQ(session_timing(2), 0) << "no countdown on the Wine host";
}

TEST_F(HostedTest, TheHostLogsDisconnectClosesOnTheWindowsHost) {
    setenv("CAMEYO_VIRTUALAPP", "1", 1);
    setenv("UserProfile", dir.c_str(), 1);
    virtual_host_reset();
    // Written before the timers start, so this disconnect belongs to an earlier session and the
    // first moncam must pass over it.
    append(dir + "Cameyo.log", "10:00:00 Starter: WtsSession WTSDisconnected (old)\n");
    fx::small_call(2025);
    start_host_timers();
    moncam();
    EXPECT_TRUE(guard_shutdowns.empty());
    append(dir + "Cameyo.log", "10:00:01 Starter: Idle time: 42\n");
    moncam();
    EXPECT_EQ(sidt, 42);
    EXPECT_TRUE(guard_shutdowns.empty());
    // The same word in lower case, now added during the session, must end it.
    append(dir + "Cameyo.log", "10:00:02 Starter: WtsSession event: wtsdisconnected\n");
    moncam();
    EXPECT_EQ(hosted_app, HOSTED_SESSION_END);
    EXPECT_EQ(guard_shutdowns.size(), 1u);
    EXPECT_EQ(session_timing(2), 3);
}

TEST_F(HostedTest, TheBackupUploadsOnlyAChangedSchedule) {
    wine_home();
    fx::call_set c = fx::small_call(2025);
    std::string doc = dir + "mine.sch";
    ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    start_host_timers();
    moncam(); // the first tick: the limits and the backup copy
    guard_clock_now += 61;
    cam_abak(guard_clock_now, 0); // the copy now holds what the backup writes
    // A baseline, so the checks below count only later uploads, whether or not the calls so far
    // made one.
    int first = uploads;
    guard_clock_now += 20;
    EXPECT_EQ(cam_abak(guard_clock_now, 5), 0) << "not yet due";
    // 20 and 41 seconds make 61 since the last backup, so it is due by time, and only the
    // unchanged schedule keeps it from uploading.
    guard_clock_now += 41;
    EXPECT_EQ(cam_abak(guard_clock_now, 0), 0) << "unchanged since the copy";
    EXPECT_EQ(uploads, first);
    fx::set_day(c.med_call, 9, c.bo->id);
    guard_clock_now += 61;
    EXPECT_EQ(cam_abak(guard_clock_now, 0), 1);
    EXPECT_EQ(uploads, first + 1);
    // Idle for more than 15 s the backup comes every 30 s.
    fx::set_day(c.med_call, 10, c.bo->id);
    // With 16 seconds idle, 31 seconds are enough; at 0 idle the test waits 61.
    guard_clock_now += 31;
    EXPECT_EQ(cam_abak(guard_clock_now, 16), 1);
    EXPECT_EQ(uploads, first + 2);
}

TEST_F(HostedTest, TheCapacityLineGivesTheTag) {
    snprintf(capacity_file, sizeof capacity_file, "%s", (dir + "cap.csv").c_str());
    snprintf(capacity_tag_text, sizeof capacity_tag_text, "%s", "before");
    capacity_tag();
    EXPECT_STREQ(capacity_tag_text, "before") << "no file: the tag stays";
    // The heading and the date are left out, the host and the next three numbers are joined with
    // dots, and the last number, 78, is dropped. The 1 in braces is capacity_net.
    append(dir + "cap.csv", "Date,Host,A,B,C,D\n2026-12-17 10:00:00,host,12,34,56,78\n");
    capacity_net = 1;
    capacity_tag();
    EXPECT_STREQ(capacity_tag_text, "host.12.34.56{1}");
    // SetUp does not reset this global, so the test puts it back itself.
    capacity_net = 0;
}

} // namespace
