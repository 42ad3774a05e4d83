// rs.inn: the round trip, the accepted block sizes, damaged files, the recent
// files, the admin password line and the web login kept out of the clear.
#include "shell_fixture.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <random>

#include "model/text.h"
#include "shell/config.h"
#include "model/paths.h"
#include "web/hosted.h"
#include "shell/rsinn.h"
#include "platform/file_facts.h"
#include "platform/msgbox.h"
#include "shell/settings.h"
#include "panels/find_ops.h"
#include "panels/note_ops.h"
#include "panels/notify_box.h"

namespace {

// Writes the low byte first whatever the host's byte order, since the shifts work on the value:
// 0x8801 becomes the bytes 01 88 00 00. The expected files are built with it, so they do not
// depend on how the program lays out its own integers.
std::string le32(uint32_t v) {
    std::string s(4, 0);
    for (int i = 0; i < 4; i++) s[i] = (char)(v >> (8 * i));
    return s;
}

// The settings block with a pattern in every byte, as a user's block might be;
// its web login holds no password part.
void fill_pattern(settings_rec *s) {
    unsigned char *b = (unsigned char *)s;
    // The value wraps at 256: byte 0 is 3, byte 36 is 255 and byte 37 is 6. As 7 is odd, 256 bytes
    // in a row are all different, so a byte that is lost or moved by a few places shows in the
    // comparison.
    for (int i = 0; i < SETTINGS_SIZE; i++) b[i] = (unsigned char)(i * 7 + 3);
    // The whole field is cleared first, so that no pattern bytes stay behind the terminator of
    // "jdoe". The round trip compares all bytes of the field, not just the string.
    memset(s->web_login, 0, sizeof s->web_login);
    snprintf(s->web_login, sizeof s->web_login, "jdoe");
    // The pattern would leave another value here. The writer turns 2 into 0, for example, while 1
    // comes through a write unchanged.
    s->remember_pwd = 1;
}

// Each test gets its own scratch folder, but the settings, the recent files and the admin password
// are globals shared by the whole process. They are therefore reset both before and after a test.
class RsInn : public ScratchTest {
  protected:
    // The path in inn is only a name until a test writes it. The two schedules do exist, because
    // the reader drops recent files that do not open, and the space in the name of sched_b shows
    // that a path runs to the end of its line.
    std::string inn, sched_a, sched_b;
    // The day is handed to the writer, so the 90-day limit on recent files does not hang on the
    // clock.
    static constexpr int TODAY = 10000;

    void SetUp() override {
        // This must come first: it makes the folder and sets dir, from which the paths below are
        // built.
        ScratchTest::SetUp();
        inn = dir + "rs.inn";
        sched_a = dir + "a.sch";
        sched_b = dir + "b b.sch";
        write_all(sched_a, "x");
        write_all(sched_b, "x");
        reset();
    }
    void TearDown() override {
        reset();
        ScratchTest::TearDown();
    }
    // Globals such as inn_fn, net_install and hosted_app are not covered here. A test that changes
    // one of them has to put it back itself.
    static void reset() {
        settings_set_defaults(&settings);
        // An empty path is what marks a slot as free; the day is cleared with it.
        for (int i = 0; i < MAX_RECENT; i++) recent_fns[i][0] = 0, recent_days[i] = 0;
        admin_pwd[0] = 0;
    }
    // The slot is not checked, so it must lie from 0 to MAX_RECENT - 1. A path longer than
    // RECENT_PATH - 1 characters is cut.
    static void set_recent(int slot, const std::string &path, int day) {
        snprintf(recent_fns[slot], RECENT_PATH, "%s", path.c_str());
        recent_days[slot] = day;
    }
    // A file with a given magic and size word, the block bytes (at most 3000
    // of them for an absurd size word) and the lines.
    std::string file_of(uint32_t magic, uint32_t n, const std::string &lines) {
        // The cap keeps a size word such as 0xffffffff from asking for 4 GB, and still leaves more
        // bytes than the largest accepted block of 2896.
        std::string block(n < 3000 ? n : 3000, 0);
        // The values run from 0x40 to 0x71, so the block holds neither a zero byte nor a line end,
        // and the byte expected at any offset can be worked out.
        for (size_t i = 0; i < block.size(); i++) block[i] = (char)(0x40 + i % 50);
        return le32(magic) + le32(n) + block + "\n \n \n" + lines;
    }
};

TEST_F(RsInn, RoundTripKeepsEveryByteOfTheBlockAndTheFile) {
    fill_pattern(&settings);
    set_recent(0, sched_a, TODAY - 3);
    set_recent(1, sched_b, TODAY);
    // The copy is taken before the write, so the comparisons also notice a writer that changes the
    // block in use.
    settings_rec written = settings;
    ASSERT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 1);
    std::string first = read_file(inn);

    // The layout is spelled out by hand: two 4-byte words, the 2896 bytes of the block, three
    // lines of filler, then one line per recent file with its day and path. A writer and a reader
    // that went wrong in the same way would still fail here.
    std::string expect = le32(0x8801) + le32(2896) + std::string((const char *)&written, SETTINGS_SIZE) +
                         "\n \n \nMRF =" + std::to_string(TODAY - 3) + " " + sched_a +
                         "\nMRF =" + std::to_string(TODAY) + " " + sched_b + "\n";
    EXPECT_EQ(first, expect);

    // Without this the globals would still hold the values just written, and the checks would pass
    // even if the read did nothing.
    reset();
    ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
    EXPECT_EQ(memcmp(&settings, &written, SETTINGS_SIZE), 0);
    EXPECT_STREQ(recent_fns[0], sched_a.c_str());
    EXPECT_STREQ(recent_fns[1], sched_b.c_str());
    EXPECT_EQ(recent_days[1], TODAY);
    // Writing what was read must give the same bytes again, so nothing gets lost or reordered
    // between the two.
    ASSERT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 1);
    EXPECT_EQ(read_file(inn), first);
    // The writer goes through a sibling file named with ".new", and a write that works leaves none
    // behind.
    EXPECT_FALSE(exists(inn + ".new"));
}

// The Find box's options, the note box's choices for new notes and the
// notifications box's choices are bytes of the block: kept between runs.
TEST_F(RsInn, BoxChoicesOutliveTheRun) {
    EXPECT_EQ(note_default_publish(), 1) << "new notes publish unless chosen otherwise";
    EXPECT_EQ(notify_opts[11], 28) << "the notice lead's default";
    find_xcover = 1;
    find_all_rows = 1;
    settings.note_new_private = 1;
    settings.note_default_color = 3;
    notify_opts[0] = 2;
    notify_opts[11] = 9;
    notify_opts[13] = 1;
    ASSERT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 1);
    reset();
    // The reset touches no Find option by name. That the option is 0 again shows that it lives in
    // the settings block.
    EXPECT_EQ(find_xcover, 0);
    ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
    EXPECT_EQ(find_xcover, 1);
    EXPECT_EQ(find_all_rows, 1);
    // This one was never set, so it guards against an option being stored in its neighbour's byte.
    EXPECT_EQ(find_all_pages, 0);
    EXPECT_EQ(note_default_publish(), 0);
    EXPECT_EQ(settings.note_default_color, 3);
    EXPECT_EQ(notify_opts[0], 2);
    EXPECT_EQ(notify_opts[11], 9);
    EXPECT_EQ(notify_opts[13], 1);
}

TEST_F(RsInn, BlockSizesFrom2097To2896AreReadOthersLeaveEverythingAsItWas) {
    // The sizes stand on both sides of each limit: 2096 and 2097, 2896 and 2897. A wrong magic is
    // refused even when its size is good.
    const struct {
        uint32_t magic, n;
        int taken;
    } cases[] = {
        {0x8801, 2096, 0}, {0x8801, 2097, 1},        {0x8801, 2500, 1}, {0x8801, 2896, 1}, {0x8801, 2897, 0},
        {0x8801, 0, 0},    {0x8801, 0xffffffffu, 0}, {0x8802, 2896, 0}, {0, 0, 0},
    };
    for (const auto &c : cases) {
        reset();
        // A recent file and a password are already held, so a refused file can be seen to leave
        // them alone and an accepted one to replace them.
        set_recent(0, sched_b, 7);
        snprintf(admin_pwd, ADMIN_PWD_SIZE, "held");
        // Both lines are valid by themselves. When the header is refused they must not be taken
        // either, so the header has to be judged before anything is stored. The stored "Ne" reads
        // as "Od": N goes up by one and e goes down by one.
        write_all(inn, file_of(c.magic, c.n, "MRF =9 " + sched_a + "\nMAAD=Ne\n"));
        EXPECT_EQ(read_rs_inn_file(inn.c_str()), c.taken) << c.n;
        const unsigned char *b = (const unsigned char *)&settings;
        const unsigned char *d = (const unsigned char *)&settings_defaults;
        if (c.taken) {
            EXPECT_EQ(b[0], 0x40);
            // The last byte read is checked as well as the first. With 2097 it is at offset 2096,
            // and 2096 % 50 is 46, which gives 0x6e.
            EXPECT_EQ(b[c.n - 1], 0x40 + (c.n - 1) % 50) << c.n;
            // Fields past a shorter block keep their defaults.
            EXPECT_EQ(memcmp(b + c.n, d + c.n, SETTINGS_SIZE - c.n), 0) << c.n;
            EXPECT_STREQ(recent_fns[0], sched_a.c_str());
            EXPECT_STREQ(admin_pwd, "Od");
        } else {
            EXPECT_EQ(memcmp(b, d, SETTINGS_SIZE), 0) << c.n;
            EXPECT_STREQ(recent_fns[0], sched_b.c_str());
            EXPECT_EQ(recent_days[0], 7);
            EXPECT_STREQ(admin_pwd, "held");
        }
    }
}

TEST_F(RsInn, DamagedFilesNeverCrashAndKeepTheDefaults) {
    std::string good = file_of(0x8801, 2896, "MRF =5 " + sched_a + "\n");
    std::vector<std::string> damaged;
    // The first four cuts end within the 8-byte header, 8 leaves the header alone, and 2903 lacks
    // just the last byte of the block, as 8 + 2896 is 2904.
    for (size_t cut : {0, 1, 4, 7, 8, 9, 1000, 2903}) damaged.push_back(good.substr(0, cut));
    // The fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int k = 0; k < 20; k++) {
        std::string g(1 + rng() % 6000, 0);
        for (auto &c : g) c = (char)rng();
        damaged.push_back(g);
    }
    for (const auto &text : damaged) {
        reset();
        write_all(inn, text);
        EXPECT_EQ(read_rs_inn_file(inn.c_str()), 0) << text.size();
        // A block that breaks off halfway must not be left half copied, so the whole block is
        // compared with the defaults.
        EXPECT_EQ(memcmp(&settings, &settings_defaults, SETTINGS_SIZE), 0) << text.size();
        EXPECT_EQ(recent_fns[0][0], 0);
    }
    // A whole block followed by garbage lines: the block is taken, the lines
    // are bounded and nothing of the garbage becomes a recent file.
    std::string lines(5000, 'M');
    // These are recent-file lines with no day, with a day too large for an integer, and with a day
    // but no path.
    lines += "\nMRF =\nMRF =99999999999999999999 \nMRF =12\n";
    lines += std::string("MRF =3 ") + std::string(400, 'p') + "\n";
    lines += std::string("MAAD=") + std::string(1000, 'x') + "\nMAAD=~1zz\nLOPW=~1\n";
    // The zero byte is pushed by itself, because appending a string literal would stop at it. It
    // tests that the reader copes with a zero inside a line.
    lines.push_back('\0');
    lines += "\r\n\r\r";
    reset();
    write_all(inn, file_of(0x8801, 2896, lines));
    EXPECT_EQ(read_rs_inn_file(inn.c_str()), 1);
    EXPECT_EQ(recent_fns[0][0], 0);
    // Only the length is held to a rule here, not the text: a line of 1000 characters must not run
    // past the buffer.
    EXPECT_LT(strlen(admin_pwd), (size_t)ADMIN_PWD_SIZE);
    EXPECT_EQ(read_rs_inn_file((dir + "missing.inn").c_str()), 0);
    EXPECT_EQ(read_rs_inn_file(nullptr), 0);
}

TEST_F(RsInn, RecentFilesUsedWithin90DaysAreWrittenInSlotOrder) {
    for (int i = 0; i < MAX_RECENT; i++) {
        std::string p = dir + "f" + std::to_string(i) + ".sch";
        write_all(p, "x");
        set_recent(i, p, TODAY - i);
    }
    // The two slots straddle the limit: an age of 89 days is still written, while one of 90 days
    // is not.
    set_recent(3, dir + "f3.sch", TODAY - 89);
    set_recent(4, dir + "f4.sch", TODAY - 90);
    recent_fns[5][0] = 0; // a free slot
    ASSERT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 1);
    // This skips the two header words and the block, leaving just the text lines.
    std::string text = read_file(inn).substr(8 + SETTINGS_SIZE);
    std::string expect = "\n \n \n";
    for (int i = 0; i < MAX_RECENT; i++) {
        // Slots that are left out leave no empty line or gap: the line of slot 6 follows that of
        // slot 3.
        if (i == 4 || i == 5) continue;
        int day = i == 3 ? TODAY - 89 : TODAY - i;
        expect += "MRF =" + std::to_string(day) + " " + dir + "f" + std::to_string(i) + ".sch\n";
    }
    EXPECT_EQ(text, expect);
}

TEST_F(RsInn, RecentFilesThatNoLongerOpenAreDroppedAndAtMostTwelveTaken) {
    // The dropped file must not use up a slot, so r0.sch is expected in slot 0 although its line
    // is the second one.
    std::string lines = "MRF =1 " + dir + "gone.sch\r\n";
    // Fourteen files are offered for twelve slots. The first twelve in file order win, and r12 and
    // r13 are left out although their days are later.
    for (int i = 0; i < 14; i++) {
        std::string p = dir + "r" + std::to_string(i) + ".sch";
        write_all(p, "x");
        lines += "MRF =" + std::to_string(100 + i) + " " + p + "\n";
    }
    write_all(inn, file_of(0x8801, 2896, lines));
    ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
    for (int i = 0; i < MAX_RECENT; i++) {
        EXPECT_EQ(recent_fns[i], dir + "r" + std::to_string(i) + ".sch");
        EXPECT_EQ(recent_days[i], 100 + i);
    }
}

TEST_F(RsInn, LegacyAdminPasswordLinesAreStillRead) {
    // Counting from 0, reading adds one to the characters at even places and takes one from those
    // at odd places. So "Rfbsdu04" gives S, e, c, r, e, t, 1, 3.
    const struct {
        const char *stored, *password;
    } cases[] = {
        {"MAAD=`eljm", "admin"},       // a-1, d+1, m-1, i+1, n-1
        {"MAAD=Rfbsdu04", "Secret13"}, // digits and capitals too
        {"MAAD=", ""},
        {"MAAD=@", "A"},
    };
    for (const auto &c : cases) {
        reset();
        // The line ends in "\r\n", and the carriage return must not become a last character of the
        // password.
        write_all(inn, file_of(0x8801, 2896, std::string(c.stored) + "\r\n"));
        ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
        EXPECT_STREQ(admin_pwd, c.password) << c.stored;
    }
}

TEST_F(RsInn, AdminPasswordIsWrittenProtectedOnlyWhenRemembered) {
    // Just the value 1 puts the password in the file. With 2 the line is left out too, and the
    // write also sets the setting in memory to 0.
    const struct { int remember, kept_after_write; } cases[] = {{1, 1}, {0, 0}, {2, 0}};
    for (const auto &c : cases) {
        reset();
        settings.remember_pwd = (uint8_t)c.remember;
        snprintf(admin_pwd, ADMIN_PWD_SIZE, "Adm1nSecret");
        ASSERT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 1);
        std::string text = read_file(inn);
        // This holds for the remembered password as well: it is in the file, but not as readable
        // text.
        EXPECT_EQ(text.find("Adm1nSecret"), std::string::npos);
        EXPECT_EQ(text.find("MAAD=") != std::string::npos, c.kept_after_write != 0) << c.remember;
        if (c.remember == 2) {
            EXPECT_EQ(settings.remember_pwd, 0);
        }
        // The password is cleared so that the one found below can only have come from the file.
        admin_pwd[0] = 0;
        ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
        EXPECT_STREQ(admin_pwd, c.kept_after_write ? "Adm1nSecret" : "") << c.remember;
    }
}

TEST_F(RsInn, WebPasswordNeverReachesTheFileInTheClear) {
    for (int remember : {0, 1}) {
        reset();
        settings.remember_pwd = (uint8_t)remember;
        // The field holds the name and the password with a space between them.
        snprintf(settings.web_login, sizeof settings.web_login, "jdoe Pa55word");
        ASSERT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 1);
        std::string text = read_file(inn);
        EXPECT_EQ(text.find("Pa55word"), std::string::npos) << remember;
        // The login starts at offset 1173 of the block, behind the 8-byte header. All 24 bytes are
        // compared, since a search for the whole password would miss a part of it left behind the
        // terminator.
        EXPECT_EQ(memcmp(text.data() + 8 + 1173, "jdoe\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 24), 0);
        // The block in use is not changed by writing it.
        EXPECT_STREQ(settings.web_login, "jdoe Pa55word");
        reset();
        ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
        // The block in the file holds the name alone, so a remembered password has to be joined to
        // it again by the read.
        EXPECT_STREQ(settings.web_login, remember ? "jdoe Pa55word" : "jdoe") << remember;
    }
}

TEST_F(RsInn, StartRulesForgetPasswordsUnlessRememberedAndTakeTheConfiguredProxy) {
    // With remembering off, a login is cut at its space, and one without a space is emptied
    // altogether. At the start 2 keeps both passwords just as 1 does; it is the write that treats
    // the two differently.
    const struct {
        int remember;
        const char *login, *login_after, *admin_after;
    } cases[] = {
        {0, "jdoe Pa55", "jdoe", ""},
        {0, "jdoe", "", ""},
        {1, "jdoe Pa55", "jdoe Pa55", "adm"},
        {2, "jdoe Pa55", "jdoe Pa55", "adm"},
    };
    for (const auto &c : cases) {
        reset();
        settings.remember_pwd = (uint8_t)c.remember;
        snprintf(settings.web_login, sizeof settings.web_login, "%s", c.login);
        snprintf(admin_pwd, ADMIN_PWD_SIZE, "adm");
        apply_start_rules();
        EXPECT_STREQ(settings.web_login, c.login_after) << c.remember << c.login;
        EXPECT_STREQ(admin_pwd, c.admin_after) << c.remember << c.login;
        // A string comparison stops at the first zero. This looks through the whole field, so
        // password bytes left behind the shortened name are found too.
        EXPECT_EQ(memchr(settings.web_login, 'P', sizeof settings.web_login) != nullptr, c.remember != 0);
    }
    reset();
    // The two old letters take the place of "PDT", and their old field is emptied once they have
    // moved.
    settings.legacy_tz[0] = 'E';
    settings.legacy_tz[1] = 'S';
    snprintf(settings.tz_letters, sizeof settings.tz_letters, "PDT");
    // The text offered is 204 characters long, and the settings field must keep 120 of them with
    // its terminator.
    snprintf(cfg_proxy, CFG_TEXT_SIZE, "%s", (std::string("p 80") + std::string(200, 'x')).c_str());
    cfg_proxy_set = 1;
    apply_start_rules();
    EXPECT_STREQ(settings.tz_letters, "ES");
    EXPECT_EQ(settings.legacy_tz[0], 0);
    EXPECT_EQ(strlen(settings.proxy_text), 120u);
    // The flag is cleared once the configured proxy has been taken over.
    EXPECT_EQ(cfg_proxy_set, 0);
}

TEST_F(RsInn, ProtectedFormsReadBackOnlyWithTheSameUsersKey) {
    char form[200], back[64];
    ASSERT_EQ(protect_secret("s3cret", form, sizeof form), 1);
    EXPECT_EQ(form[0], '~');
    EXPECT_EQ(std::string(form).find("s3cret"), std::string::npos);
    ASSERT_EQ(unprotect_secret(form, back, sizeof back), 1);
    EXPECT_STREQ(back, "s3cret");
    EXPECT_EQ(unprotect_secret(form, back, 4), 0); // no room: nothing, not a cut secret
    // The buffer still held the whole secret from the call before, so a read that fails has to
    // empty it.
    EXPECT_STREQ(back, "");
    std::string tampered = form;
    // The swap picks a digit that differs from the one in place, so the form is sure to change at
    // both positions.
    tampered[tampered.size() - 1] = tampered.back() == '0' ? '1' : '0';
    tampered[10] = tampered[10] == '0' ? '1' : '0';
    EXPECT_EQ(unprotect_secret(tampered.c_str(), back, sizeof back), 0);
    // Another user (another data home) has another key.
    set_env("XDG_DATA_HOME", (dir + "other").c_str());
    EXPECT_EQ(unprotect_secret(form, back, sizeof back), 0);
    EXPECT_EQ(protect_secret("", form, sizeof form), 0);
    // Eight bytes cannot hold the protected form even of a single character, and the call refuses
    // instead of cutting it.
    EXPECT_EQ(protect_secret("x", form, 8), 0);
}

TEST_F(RsInn, TheProgramsOwnFileFallsBackToTheSharedCopyOfANetworkInstall) {
    // The variable has to be unset first, because while it is set rs.inn is not read at all.
    set_env("CAMEYO_VIRTUALAPP", nullptr);
    set_env("HOME", dir.c_str());
    std::filesystem::create_directories(dir + "tarvex");
    write_all(dir + "tarvex/rs.inn", file_of(0x8801, 2896, ""));
    str_set((dir + "missing/rs.inn").c_str(), &inn_fn);
    // The program's own path is missing in both rounds, so the result equals the flag: only a
    // network install turns to the shared copy.
    for (int net : {0, 1}) {
        reset();
        net_install = (unsigned char)net;
        EXPECT_EQ(read_rs_inn(), net);
    }
    // net_install is still 1 from the last round, so it is the presence of the file that rules out
    // the fallback.
    write_all(dir + "rs.inn", "not a settings file");
    str_set((dir + "rs.inn").c_str(), &inn_fn);
    EXPECT_EQ(read_rs_inn(), 0); // present but bad: no fallback
    net_install = 0;

    // Under the virtual-app host nothing is read, in a hosted session nothing written.
    write_all(inn, file_of(0x8801, 2896, ""));
    // The file at inn_fn is a good one by now, so the failed read can only be due to this
    // variable.
    set_env("CAMEYO_VIRTUALAPP", "Pemb");
    reset();
    EXPECT_EQ(read_rs_inn(), 0);
    hosted_app = 1;
    EXPECT_EQ(write_rs_inn(), 0);
    hosted_app = 0;
    // The variable is still set here: it stops the reading, while the writing depends on
    // hosted_app.
    EXPECT_EQ(write_rs_inn(), 1);
    str_free(&inn_fn);
}

TEST_F(RsInn, AFileThatCannotBeCreatedIsNotWrittenAndTheOldOneStays) {
    EXPECT_EQ(write_rs_inn_file((dir + "no/such/folder/rs.inn").c_str(), TODAY), 0);
    write_all(inn, "old");
    // A folder in the sibling's place makes its creation fail. The old file can survive only
    // because the writer does not touch it before the new one is complete.
    std::filesystem::create_directory(inn + ".new"); // the sibling cannot be made
    EXPECT_EQ(write_rs_inn_file(inn.c_str(), TODAY), 0);
    EXPECT_EQ(read_file(inn), "old");
}

// rs.inn that cannot be written at exit is kept as it is, and the user is
// told why: the session's settings never go without a word.
TEST_F(RsInn, AnUnwritableRsInnIsKeptAndTheUserIsTold) {
    const struct {
        const char *what;
        int kind; // 0 a read-only file, 1 a folder, 2 a missing folder
        const char *reason;
    } cases[] = {
        {"read-only", 0, "The file is read-only."},
        {"a folder", 1, "A folder of that name is in the way."},
        {"no folder", 2, "Its folder is missing."},
    };
    for (const auto &c : cases) {
        std::string path = c.kind == 2 ? dir + "gone/rs.inn" : dir + c.what + ".inn";
        if (c.kind == 0) {
            write_all(path, "old settings");
            // Replacing a file by a rename needs write permission on its folder, not on the file.
            // The mode alone would not protect it, so the writer has to look at it first.
            chmod(path.c_str(), 0444);
        } else if (c.kind == 1) {
            std::filesystem::create_directory(path);
        }
        str_set(path.c_str(), &inn_fn);
        // Messages of the case before are dropped, so the count below belongs to this write alone.
        msgbox_clear();
        EXPECT_EQ(write_rs_inn(), 0) << c.what;
        EXPECT_STREQ(rs_inn_write_error(), c.reason) << c.what;
        ASSERT_EQ(msgbox_shown_count(), 1) << c.what;
        EXPECT_NE(strstr(msgbox_shown_text(0), "Your settings could not be saved in"), nullptr);
        EXPECT_NE(strstr(msgbox_shown_text(0), path.c_str()), nullptr);
        EXPECT_NE(strstr(msgbox_shown_text(0), c.reason), nullptr);
        if (c.kind == 0) {
            // Neither replaced nor made writable.
            EXPECT_EQ(read_file(path), "old settings");
            EXPECT_TRUE(plat_file_read_only(path.c_str()));
            chmod(path.c_str(), 0644);
        }
        if (c.kind == 1) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
        }
        EXPECT_FALSE(exists(path + ".new"));
    }
    // A write that works says nothing.
    str_set(inn.c_str(), &inn_fn);
    msgbox_clear();
    EXPECT_EQ(write_rs_inn(), 1);
    EXPECT_EQ(msgbox_shown_count(), 0);
    // The last failed case left a reason behind, and a write that works has to clear it.
    EXPECT_STREQ(rs_inn_write_error(), "");
    str_free(&inn_fn);
}

// A pipe where rs.inn or a recent file should be would keep the start
// waiting at its open for ever: neither is opened.
TEST_F(RsInn, APipeAsTheFileOrARecentFileIsPassedOver) {
    std::string pipe = dir + "pipe.sch";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    write_all(inn, file_of(0x8801, 2896, "MRF =5 " + pipe + "\nMRF =6 " + sched_a + "\n"));
    ASSERT_EQ(read_rs_inn_file(inn.c_str()), 1);
    // The pipe's line comes first but takes no slot, so the second line lands in slot 0.
    EXPECT_EQ(recent_fns[0], sched_a);
    EXPECT_EQ(recent_fns[1][0], 0);
    // mkfifo fails when the name is already taken, so the ordinary file has to go first.
    remove(inn.c_str());
    ASSERT_EQ(mkfifo(inn.c_str(), 0644), 0);
    EXPECT_EQ(read_rs_inn_file(inn.c_str()), 0);
}

} // namespace
