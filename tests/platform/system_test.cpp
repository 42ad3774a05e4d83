// System facts: environment, names, folders, clocks and the local zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>

#include "platform/system.h"

// Runs the tests of a zone with TZ set, and puts the old TZ back.
class zone : public ::testing::Test {
  protected:
    // The value is copied into a string because the pointer from getenv may stop being valid once
    // setenv changes the variable.
    void SetUp() override {
        const char *tz = getenv("TZ");
        had_tz = tz != nullptr;
        if (tz) old_tz = tz;
    }
    // Tests share one process, so a zone left behind here would leak into the next test. The
    // closing tzset makes the C library drop the zone it last read and take up the restored one.
    void TearDown() override {
        if (had_tz)
            setenv("TZ", old_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Setting TZ alone is not enough: tzset makes the C library read it again before the next
    // conversion.
    void use(const char *tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    // Tells a TZ that was unset from one that was set but empty, since old_tz is empty in both
    // cases.
    bool had_tz = false;
    std::string old_tz;
};

// Returning a std::string lets EXPECT_EQ compare the text with a literal, not two pointers.
static std::string windows_name(int daylight) {
    char buf[100];
    plat_zone_name(daylight, buf, sizeof buf);
    return buf;
}

// Bias as Windows counts it (minutes west of UTC in standard time), the
// daylight extra, and the names the program's zone table compares with.
TEST_F(zone, bias_daylight_and_windows_names) {
    // West of UTC counts as positive, so Berlin at UTC+1 has -60, and Kolkata at UTC+5:30 has -(5
    // * 60 + 30) = -330. The bias leaves out daylight time, which is why New York keeps 300 all
    // year with 60 beside it.
    struct {
        const char *tz;
        int bias, daylight;
        const char *standard_name, *daylight_name;
    } cases[] = {
        {"America/New_York", 300, 60, "Eastern Standard Time", "Eastern Daylight Time"},
        {"America/Phoenix", 420, 0, "US Mountain Standard Time", "US Mountain Daylight Time"},
        {"Europe/Berlin", -60, 60, "W. Europe Standard Time", "W. Europe Daylight Time"},
        {"Asia/Tokyo", -540, 0, "Tokyo Standard Time", "Tokyo Daylight Time"},
        {"Australia/Sydney", -600, 60, "AUS Eastern Standard Time", "AUS Eastern Daylight Time"},
        {"Pacific/Port_Moresby", -600, 0, "West Pacific Standard Time", "West Pacific Daylight Time"},
        {"Asia/Kolkata", -330, 0, "India Standard Time", "India Daylight Time"}, // an alias of Asia/Calcutta
        {"Europe/Kyiv", -120, 60, "FLE Standard Time", "FLE Daylight Time"},
        {"UTC", 0, 0, "UTC", "UTC"},
        {"America/New_York", 300, 60, "Eastern Standard Time", "Eastern Daylight Time"}, // back to the first
    };
    // The zones change within one process, so an answer remembered from an earlier row would fail
    // the next one.
    for (const auto &c : cases) {
        use(c.tz);
        EXPECT_EQ(plat_zone_bias_minutes(), c.bias) << c.tz;
        EXPECT_EQ(plat_zone_daylight_minutes(), c.daylight) << c.tz;
        EXPECT_EQ(windows_name(0), c.standard_name) << c.tz;
        EXPECT_EQ(windows_name(1), c.daylight_name) << c.tz;
    }
    // A zone without a Windows name gives the system's abbreviation.
    use("XYZ3");
    // In a POSIX zone string the letters are the abbreviation and the 3 means three hours west of
    // UTC. A second run of letters names daylight time.
    EXPECT_EQ(windows_name(0), "XYZ");
    use("XYZ3ABC");
    EXPECT_EQ(windows_name(1), "ABC");
    use("America/New_York");
    char small[6];
    // Six bytes hold five characters and the terminator, and the result counts the characters
    // written, not the full length of the name.
    EXPECT_EQ(plat_zone_name(0, small, sizeof small), 5);
    EXPECT_STREQ(small, "Easte");
}

TEST_F(zone, local_time_of_a_moment) {
    use("America/New_York");
    plat_tm tm;
    // 2026-07-04 16:30:05 UTC is 12:30:05 daylight time in New York, a Saturday.
    ASSERT_EQ(plat_local_time(1783182605, &tm), 1);
    // The year is the full number and months count from 1, unlike struct tm, which would hold 126
    // and 6 here.
    EXPECT_EQ(tm.year, 2026);
    EXPECT_EQ(tm.month, 7);
    EXPECT_EQ(tm.day, 4);
    EXPECT_EQ(tm.hour, 12);
    EXPECT_EQ(tm.minute, 30);
    EXPECT_EQ(tm.second, 5);
    EXPECT_EQ(tm.wday, 6);
    EXPECT_EQ(tm.isdst, 1);
    ASSERT_EQ(plat_local_time(1767225600, &tm), 1); // 2026-01-01 00:00 UTC
    // New York is five hours behind in winter, so midnight becomes 19:00 on the day before, and
    // the year goes back with it.
    EXPECT_EQ(tm.year, 2025);
    EXPECT_EQ(tm.day, 31);
    EXPECT_EQ(tm.hour, 19);
    EXPECT_EQ(tm.isdst, 0);
    EXPECT_EQ(plat_local_time(0, nullptr), 0);
    int64_t now = plat_time_now();
    EXPECT_LE(now - (int64_t)time(nullptr), 1);
}

TEST(system, environment_read_and_written) {
    // The value holds an equals sign and a space, and must come back whole.
    EXPECT_EQ(plat_setenv("TARVEX_SYS_TEST", "DBG=1 x"), 1);
    ASSERT_NE(plat_getenv("TARVEX_SYS_TEST"), nullptr);
    EXPECT_STREQ(plat_getenv("TARVEX_SYS_TEST"), "DBG=1 x");
    // An empty value keeps the variable set, while a null value removes it.
    EXPECT_EQ(plat_setenv("TARVEX_SYS_TEST", ""), 1);
    EXPECT_STREQ(plat_getenv("TARVEX_SYS_TEST"), "");
    EXPECT_EQ(plat_setenv("TARVEX_SYS_TEST", nullptr), 1);
    EXPECT_EQ(plat_getenv("TARVEX_SYS_TEST"), nullptr);
    EXPECT_EQ(plat_setenv("", "x"), 0);
    EXPECT_EQ(plat_setenv(nullptr, "x"), 0);
    EXPECT_EQ(plat_getenv(nullptr), nullptr);
}

TEST(system, names_and_program) {
    char buf[1024];
    EXPECT_GT(plat_user_name(buf, sizeof buf), 0);
    EXPECT_GT(plat_computer_name(buf, sizeof buf), 0);
    int n = plat_program_path(buf, sizeof buf);
    ASSERT_GT(n, 0);
    EXPECT_EQ(buf[0], '/');
    // This ties the test to the name of its own executable: the running path must contain this
    // text.
    EXPECT_NE(strstr(buf, "test_platform"), nullptr) << buf;
    EXPECT_GT(plat_os_text(buf, sizeof buf), 0);
    EXPECT_EQ(strncmp(buf, "Linux", 5), 0) << buf;
    EXPECT_EQ(plat_process_id(), (long)getpid());
    // Every fill is bounded, and a zero-sized buffer is left alone.
    char small[4] = "abc";
    // Three characters and the terminator fill the four bytes, as the real path is longer than
    // that.
    EXPECT_EQ(plat_program_path(small, sizeof small), 3);
    EXPECT_EQ(small[3], 0);
    EXPECT_EQ(plat_program_path(small, 0), 0);
    EXPECT_EQ(plat_program_path(nullptr, 10), 0);
}

// The data home and the temporary folder follow the environment the way
// this platform defines them; a relative value is not a folder.
TEST(system, folders) {
    // The test overwrites all three variables, so their values are copied first. An empty copy
    // makes the restore at the end remove the variable.
    std::string old_xdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    std::string old_tmp = getenv("TMPDIR") ? getenv("TMPDIR") : "";
    std::string old_home = getenv("HOME") ? getenv("HOME") : "";
    char buf[512];
    struct {
        const char *xdg, *home, *want;
    } data_cases[] = {
        {"/data/x", "/home/u", "/data/x"},
        {nullptr, "/home/u", "/home/u/.local/share"},
        {"relative/dir", "/home/u", "/home/u/.local/share"},
    };
    // XDG_DATA_HOME wins only when it is absolute. Unset or relative, it gives way to .local/share
    // under HOME.
    for (const auto &c : data_cases) {
        plat_setenv("XDG_DATA_HOME", c.xdg);
        plat_setenv("HOME", c.home);
        plat_data_home(buf, sizeof buf);
        EXPECT_STREQ(buf, c.want);
    }
    struct {
        const char *tmpdir, *want;
    } temp_cases[] = {
        {"/var/tmp", "/var/tmp"}, {"/var/tmp///", "/var/tmp"}, {"/", "/"}, {"tmp", "/tmp"}, {nullptr, "/tmp"},
    };
    // Trailing slashes are cut, so "/var/tmp///" gives "/var/tmp", but a lone "/" stays, since
    // cutting it would leave nothing. A relative or unset TMPDIR falls back to /tmp.
    for (const auto &c : temp_cases) {
        plat_setenv("TMPDIR", c.tmpdir);
        plat_temp_dir(buf, sizeof buf);
        EXPECT_STREQ(buf, c.want) << (c.tmpdir ? c.tmpdir : "(unset)");
    }
    plat_setenv("XDG_DATA_HOME", old_xdg.empty() ? nullptr : old_xdg.c_str());
    plat_setenv("TMPDIR", old_tmp.empty() ? nullptr : old_tmp.c_str());
    plat_setenv("HOME", old_home.empty() ? nullptr : old_home.c_str());
}

TEST(system, tick_count_moves_on) {
    uint32_t a = plat_tick_count();
    usleep(20000);
    uint32_t b = plat_tick_count();
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 4 is 20. The
    // lower bound gives one count of slack under the 20 ms sleep, and the upper one leaves room
    // for a busy machine.
    EXPECT_GE(b - a, 19u);
    EXPECT_LT(b - a, 5000u);
}
