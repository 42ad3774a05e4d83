// Folders and derived names: where rs.inn and publish.sch go, the backup
// folder, the numbered copies with their rotation, and the name tests.
#include "shell_fixture.h"

#include <cstring>

#include "model/calendar.h"
#include "model/text.h"
#include "schedfile/save.h"
#include "shell/cmdline.h"
#include "shell/config.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "web/hosted.h"

namespace {

// Checks the names the shell derives for its files, working in a scratch folder that holds a
// program folder and a data folder. init_fn_paths fills globals such as base_dir, inn_fn and
// backup_dir, and the numbered names are then built on them, so tests of those call it first. The
// results also hang on mode flags, counters and environment variables; reset puts the flags and
// counters back, and tests that change anything beyond them clean up themselves.
class Paths : public ScratchTest {
  protected:
    std::string prog, data;
    void SetUp() override {
        ScratchTest::SetUp();
        prog = dir + "prog/";
        data = dir + "data/";
        std::filesystem::create_directories(prog);
        std::filesystem::create_directories(data);
        // A KAVRIBAK set on the machine that runs the tests would move the backup folder away from
        // data.
        set_env("KAVRIBAK", nullptr);
        reset();
    }
    void TearDown() override {
        reset();
        ScratchTest::TearDown();
    }
    // Does not cover config_dir, temp_dir, cmd_file_count or setup_opt. The three counters of
    // timed backups must be 0 for a rotation to start again with the monthly copy.
    static void reset() {
        net_install = data_dir_from_env = 0;
        backup_save = support_mode = hosted_app = 0;
        last_monthly_month = intraday_count = 0;
        last_daily_day = 0;
        acad_sched = 0;
        year_count = 1;
        settings_set_defaults(&settings);
    }
    // Building a std::string from a null pointer is undefined, so an unset path becomes a text
    // that shows up in the failure message.
    static std::string s(const char *text) { return text ? text : "(null)"; }
};

TEST_F(Paths, NothingGoesBesideTheProgramTheFilesGoToTheUsersFolders) {
    const struct {
        int net, from_env, with_config, with_temp;
    } cases[] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 1}, {0, 1, 1, 1}, {1, 0, 1, 0},
    };
    std::string config = dir + "config/", cache = dir + "cache/";
    for (const auto &c : cases) {
        reset();
        net_install = (unsigned char)c.net;
        data_dir_from_env = (unsigned char)c.from_env;
        // A null folder stands for one that was not found, and the names then fall back to data.
        // Only rs.inn also looks at data_dir_from_env: in the fifth case it goes to data while the
        // temporary files still go to cache.
        str_set(c.with_config ? config.c_str() : nullptr, &config_dir);
        str_set(c.with_temp ? cache.c_str() : nullptr, &temp_dir);
        init_fn_paths(prog.c_str(), data.c_str());
        // rs.inn in the settings folder unless KAVRI named the data folder.
        std::string inn = c.with_config && !c.from_env ? config : data;
        std::string tmp = c.with_temp ? cache : data;
        EXPECT_EQ(s(base_dir), data) << c.net << c.from_env << c.with_config;
        EXPECT_EQ(s(inn_fn), inn + "rs.inn");
        EXPECT_EQ(s(publish_fn), data + "publish.sch");
        EXPECT_EQ(s(backup_dir), data);
        EXPECT_EQ(s(tmp_fn), tmp + "Tarvex.tmp");
        EXPECT_EQ(s(wmf_fn), tmp + "Tarvex.wmf");
        EXPECT_EQ(s(tut_dir), prog + "tut");
        EXPECT_EQ(s(chko_fn), data + "download.sch");
        EXPECT_EQ(s(abak_fn), data + "autobak.sch");
        // The flag follows net_install alone, as the program folder is not tried out; the check
        // after the loop finds it empty.
        EXPECT_EQ(prog_writable, c.net);
    }
    // reset leaves these two strings alone, and later tests expect to start without them.
    str_free(&config_dir);
    str_free(&temp_dir);
    // Nothing was written or probed beside the program.
    EXPECT_TRUE(std::filesystem::is_empty(prog));
}

TEST_F(Paths, AProbeKeepsAFileThatHoldsData) {
    // The probe may be pointed at a user's schedule, so it must test for writing without emptying
    // the file.
    write_all(prog + "keep.sch", "data");
    EXPECT_EQ(probe_writable((prog + "keep.sch").c_str(), 0), 1);
    EXPECT_EQ(read_file(prog + "keep.sch"), "data");
}

TEST_F(Paths, KavribakWithOrWithoutASlashGivesTheSameBackupFolder) {
    std::filesystem::create_directories(dir + "bak");
    for (std::string v : {dir + "bak", dir + "bak/"}) {
        set_env("KAVRIBAK", v.c_str());
        init_fn_paths(prog.c_str(), data.c_str());
        EXPECT_EQ(s(backup_dir), dir + "bak/");
        // Whatever is used to try the folder, no kavri.tmp may stay behind in it.
        EXPECT_FALSE(exists(dir + "bak/kavri.tmp"));
    }
    // A folder that does not exist is not taken over: the backups fall back to data.
    set_env("KAVRIBAK", (dir + "nowhere").c_str());
    init_fn_paths(prog.c_str(), data.c_str());
    EXPECT_EQ(s(backup_dir), data);
}

TEST_F(Paths, NumberedCopies) {
    std::filesystem::create_directories(dir + "bak");
    set_env("KAVRIBAK", (dir + "bak").c_str());
    init_fn_paths(prog.c_str(), data.c_str());
    EXPECT_EQ(s(checkout_file_name(2024)), data + "checkout_24.sch");
    // The call also stores the name in chko_fn, so a later reader of that global sees the name
    // last asked for.
    EXPECT_EQ(s(chko_fn), data + "checkout_24.sch");
    EXPECT_EQ(s(checkout_file_name(0)), data + "download.sch");
    EXPECT_EQ(s(autobackup_file_name(7)), data + "backup_07.sch");
    char *slot = nullptr;
    // Two digits are kept: 123 becomes 23, just as the year 2024 became 24. The name is built in
    // slot, which the caller owns, reuses from call to call and frees at the end.
    EXPECT_EQ(s(backup_file_name(123, "x.sch", "pre_", &slot)), data + "pre_23.sch");
    backup_save = 2;
    EXPECT_EQ(s(backup_file_name(0, "x.sch", "pre_", &slot)), dir + "bak/x.sch");
    backup_save = 0;
    support_mode = 7;
    // Support mode overrides the number, the name and the prefix, and the file goes to data.
    EXPECT_EQ(s(backup_file_name(5, "x.sch", "pre_", &slot)), data + "TechSupport.sch");
    str_free(&slot);
}

TEST_F(Paths, TimedAutobackupsRotateMonthlyDailyIntraday) {
    init_fn_paths(prog.c_str(), data.c_str());
    acad_sched = 1;
    sched_year = 2024;
    // Only the part of the login before the blank goes into the name, and of that only letters and
    // digits: J.Doe-2 becomes JDoe2.
    snprintf(settings.web_login, sizeof settings.web_login, "J.Doe-2 Secret");
    backup_save = 2;
    // Called for its side effect: it fills today_year, today_month and today_mday, from which the
    // expected names are made.
    today_day_number();
    char yy[8], mm[8], dd[8];
    snprintf(yy, sizeof yy, "%02d", today_year % 100);
    snprintf(mm, sizeof mm, "%02d", today_month);
    snprintf(dd, sizeof dd, "%02d", today_mday);
    std::string stem = data + "backup_2024_JDoe2";
    EXPECT_EQ(backup_month_due(), today_month);
    // Asking for copy 0 also uses up its turn. The first call takes the month's copy, after which
    // backup_month_due gives 0, the second takes the day's, and later ones count through the
    // intraday copies.
    EXPECT_EQ(s(autobackup_file_name(0)), stem + "_monthly_" + yy + "_" + mm + ".sch");
    EXPECT_EQ(backup_month_due(), 0);
    EXPECT_EQ(s(autobackup_file_name(0)), stem + "_daily_" + dd + ".sch");
    for (int i = 1; i <= 10; i++) {
        char n[8];
        snprintf(n, sizeof n, "%02d", i);
        EXPECT_EQ(s(autobackup_file_name(0)), stem + "_intraday_" + n + ".sch");
    }
    // The eleventh intraday call goes back to 01, so at most ten such copies exist for one prefix.
    EXPECT_EQ(s(autobackup_file_name(0)), stem + "_intraday_01.sch");
    EXPECT_EQ(std::string(abak_fn).find("Secret"), std::string::npos);

    // Without a login the prefix ends after the year; call schedules have no year part.
    settings.web_login[0] = 0;
    EXPECT_EQ(s(autobackup_file_name(3)), data + "backup_2024_03.sch");
    acad_sched = 0;
    EXPECT_EQ(s(autobackup_file_name(3)), data + "backup_03.sch");
}

TEST_F(Paths, HostedSessionsPutTheUserNumberBeforeTheExtension) {
    const struct {
        const char *user, *name, *result;
    } cases[] = {
        {"user07", "publish.sch", "publish_07.sch"},
        {"u1x2", "publish.sch", "publish_12.sch"},
        {"user", "publish.sch", "publish.sch"},
        {"user100", "publish.sch", "publish.sch"},
        {"user0", "publish.sch", "publish.sch"},
        {"user5", "a.sch", "a.sch"},
        {"user5", "rs_inn", "rs_inn"},
    };
    set_env("USER", "x");
    hosted_app = 1;
    for (const auto &c : cases) {
        plat_setenv("USER", c.user);
        // The name is changed in place and can grow by three characters, so the buffer is larger
        // than the text.
        char name[PATH_SIZE];
        snprintf(name, sizeof name, "%s", c.name);
        add_user_suffix(name);
        EXPECT_STREQ(name, c.result) << c.user << " " << c.name;
    }
    hosted_app = 0;
    char name[PATH_SIZE] = "publish.sch";
    add_user_suffix(name);
    EXPECT_STREQ(name, "publish.sch");
}

TEST_F(Paths, NameTests) {
    init_fn_paths(prog.c_str(), data.c_str());
    const struct {
        std::string path;
        // The digits must be exactly two and the extension must end the path; upper and lower case
        // are alike. Text before backup_ does not matter, so mybackup_05.SCH counts, while a
        // checkout name without a folder does not.
        int checkout, autobackup;
    } cases[] = {
        {data + "download.sch", 0, 0}, {data + "CHECKOUT_24.SCH", 1, 0}, {"checkout_24.sch", 0, 0},
        {"/x/checkout_2.sch", 0, 0},   {"/x/backup_31.sch", 0, 1},       {data + "AUTOBAK.sch", 0, 1},
        {"/x/backup_3a.sch", 0, 0},    {"/x/mybackup_05.SCH", 0, 1},     {"/x/backup_05.sch.bak", 0, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(is_checkout_file(c.path.c_str()), c.checkout) << c.path;
        EXPECT_EQ(is_autobackup_file(c.path.c_str()), c.autobackup) << c.path;
    }
    EXPECT_EQ(is_numbered_file(nullptr, "a", "b"), 0);
}

TEST_F(Paths, Extensions) {
    const struct {
        const char *path, *ext, *result, *lower;
    } cases[] = {
        {"/a/b.sch", "lok", "/a/b.lok", "sch"},    {"/a/b.SCH", "tmp", "/a/b.tmp", "sch"},
        {"/a/b", "sch", "/a/b.sch", ""},           {"/a/b.sch", nullptr, "/a/b", "sch"},
        {"/a/b.sch", "", "/a/b", "sch"},           {"/a.b/c", "sch", "/a.b/c.sch", ""},
        {"/a/b.html", "txt", "/a/b.html.txt", ""}, {"x.T1", "sch", "x.T1.sch", ""},
    };
    for (const auto &c : cases) {
        char path[64], lower[8];
        snprintf(path, sizeof path, "%s", c.path);
        file_ext_lower(path, lower);
        EXPECT_STREQ(lower, c.lower) << c.path;
        file_set_extension(path, c.ext, sizeof path);
        EXPECT_STREQ(path, c.result) << c.path;
    }
    char small[8] = "abcdef";
    // The result would need 6 + 4 characters and the closing zero, 11 bytes against the 8 there
    // are.
    file_set_extension(small, "sch", sizeof small);
    EXPECT_STREQ(small, "abcdef"); // no room: left as it was
}

TEST_F(Paths, CheckParmsFindsTheFoldersAndReadsTheLine) {
    set_env("CAMEYO_VIRTUALAPP", nullptr);
    set_env("WINEHOMEDIR", nullptr);
    set_env("TEMP", nullptr);
    set_env("TMP", nullptr);
    set_env("KAVRI", data.c_str());
    // The single quotes keep the blank inside the file name, so one file is counted and -setup is
    // read as an option.
    check_parms("'/x/My File.sch' -setup");
    EXPECT_EQ(s(data_dir), data);
    EXPECT_EQ(data_dir_from_env, 1);
    EXPECT_EQ(s(base_dir), data);
    EXPECT_EQ(s(inn_fn), data + "rs.inn");
    EXPECT_EQ(cmd_file_count, 1);
    EXPECT_STREQ(cmd_files[0], "/x/My File.sch");
    EXPECT_EQ(setup_opt, 1);

    // Without KAVRI, TEMP or TMP the data folder is the user's own.
    plat_setenv("KAVRI", nullptr);
    // check_parms is run several times here without reset, so what the first call found must be
    // cleared by hand.
    data_dir_from_env = 0;
    cmd_file_count = 0;
    check_parms("");
    EXPECT_EQ(s(data_dir), dir + "home/tarvex/");
    EXPECT_TRUE(std::filesystem::is_directory(dir + "home/tarvex"));

    // ... and rs.inn lives in the user's settings folder, the temporary
    // files in the user's cache folder.
    EXPECT_EQ(s(inn_fn), dir + "config/tarvex/rs.inn");
    EXPECT_EQ(s(tmp_fn), dir + "cache/tarvex/Tarvex.tmp");
    EXPECT_EQ(s(publish_fn), dir + "home/tarvex/publish.sch");

    // TMP naming a folder that is gone is passed over; one that is there is the data folder.
    plat_setenv("TMP", (dir + "t").c_str());
    check_parms("");
    EXPECT_EQ(s(data_dir), dir + "home/tarvex/");
    std::filesystem::create_directories(dir + "t");
    // The same call now takes TMP because the folder exists. The data and the temporary files move
    // there, but rs.inn stays in the settings folder, since only KAVRI draws it to the data
    // folder.
    check_parms("");
    EXPECT_EQ(s(data_dir), dir + "t/");
    EXPECT_EQ(s(tmp_fn), dir + "t/Tarvex.tmp");
    EXPECT_EQ(s(inn_fn), dir + "config/tarvex/rs.inn");

    // The ofa option makes the session hosted: names take the user number.
    plat_setenv("KAVRI", data.c_str());
    set_env("USER", "host42");
    check_parms("-ofa");
    EXPECT_EQ(s(publish_fn), data + "publish_42.sch");
    // The flag reads 0 after the call, although the names made during it carry the user number.
    EXPECT_EQ(hosted_app, 0);
    cmd_file_count = 0;
    setup_opt = 0;
}

} // namespace
