// Tarvex.cfg: its keys, their exact spelling, and lines that are not keys.
#include "shell_fixture.h"

#include <cstring>
#include <sys/stat.h>

#include "panels/contact_box.h"
#include "shell/config.h"
#include "shell/settings.h"

namespace {

// Writes a Tarvex.cfg into the scratch folder, has read_cfg read it and checks the globals its
// keys set. read_text does both steps and returns read_cfg's result, 1 for a file that was read
// and 0 for none. The values stay until something changes them, so reset clears them around each
// test and between the rows of a table. One test goes further and checks how
// contacts_unlinked_account uses the organisation keys.
class ConfigFile : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        // The TEMP key sets this variable, so a test starts without one.
        set_env("TEMP", nullptr);
        reset();
    }
    void TearDown() override {
        reset();
        ScratchTest::TearDown();
    }
    static void reset() {
        net_install = 0;
        server_host[0] = mirror_url[0] = cfg_proxy[0] = 0;
        cfg_proxy_set = 0;
        memset(contact_exempt_domains, 0, sizeof contact_exempt_domains);
        memset(contact_exempt_logins, 0, sizeof contact_exempt_logins);
    }
    int read_text(const std::string &text) {
        write_all(dir + "Tarvex.cfg", text);
        return read_cfg(dir.c_str());
    }
};

TEST_F(ConfigFile, AMissingFileChangesNothing) {
    EXPECT_EQ(read_cfg(dir.c_str()), 0);
    // net_install is 1 as soon as a file has been read, so 0 shows that none was.
    EXPECT_EQ(net_install, 0);
}

TEST_F(ConfigFile, KeysSetTheirValues) {
    // 8 + 60 + 1 = 69 characters, more than the 42 that mirror_url is expected to keep.
    std::string long_url = "https://" + std::string(60, 'm') + "/";
    // The misspelt keys come after the real SURL, so taking one of them for it would replace
    // server_host. The last line has no newline at its end.
    ASSERT_EQ(read_text("   SURL=https://sched.example.org/   \r\n"
                        "MURL=" +
                        long_url +
                        "\n"
                        "PRXY=proxy.example.org 8080\n"
                        "TEMP=" +
                        dir +
                        "tmpdir\n"
                        "surl=ignored\n"
                        "SURLX=ignored\n"
                        "SUR=ignored\n"
                        "\n"
                        "XXXX=ignored"),
              1);
    // The blanks on both sides, the carriage return and the closing slash are all gone.
    EXPECT_STREQ(server_host, "https://sched.example.org");
    EXPECT_EQ(strlen(mirror_url), 42u);
    EXPECT_EQ(strncmp(mirror_url, long_url.c_str(), 42), 0);
    EXPECT_STREQ(cfg_proxy, "proxy.example.org 8080");
    EXPECT_EQ(cfg_proxy_set, 1);
    EXPECT_EQ(std::string(plat_getenv("TEMP")), dir + "tmpdir");
    EXPECT_EQ(net_install, 1); // the file exists
}

TEST_F(ConfigFile, NetiSwitchesTheNetworkInstallOnAndOff) {
    // Without a NETI line the existing file alone gives 1, even when it is empty. Of two NETI
    // lines the later one counts, and a key in small letters is not taken.
    const struct {
        const char *text;
        int net;
    } cases[] = {
        {"NETI=0\n", 0}, {"NETI=1\n", 1}, {"NETI=0\nNETI=2\n", 1}, {"", 1}, {"neti=0\n", 1},
    };
    for (const auto &c : cases) {
        reset();
        EXPECT_EQ(read_text(c.text), 1) << c.text;
        EXPECT_EQ(net_install, c.net) << c.text;
    }
}

// ORGD and ORGL name the organisation accounts whose InfoBox contact
// fields stay apart from their contact entries: two domains (the at sign
// put in front) and two login words, a third of either left out.
TEST_F(ConfigFile, OrganisationKeysNameTheAccountsThatKeepContactFieldsApart) {
    // The cases below write an address and a login into the global settings, so the whole record
    // is put back at the end.
    settings_rec saved = settings;
    ASSERT_EQ(read_text("ORGD=hosp.example\nORGD=@clinic.example\nORGD=third.example\n"
                        "ORGL=staff\nORGL=desk\nORGL=third\n"),
              1);
    // The at sign is added only where the file left it out; the second domain had one and does not
    // get another.
    EXPECT_STREQ(contact_exempt_domains[0], "@hosp.example");
    EXPECT_STREQ(contact_exempt_domains[1], "@clinic.example");
    // The blank added after the word makes it match as a whole word at the start of a login: "Desk
    // one" fits "desk ", ignoring case, but "staffdesk" does not fit "staff ".
    EXPECT_STREQ(contact_exempt_logins[0], "staff ");
    EXPECT_STREQ(contact_exempt_logins[1], "desk ");
    struct {
        const char *mail, *login;
        int exempt;
    } cases[] = {{"me@Clinic.example", "", 1},
                 {"me@third.example", "", 0},
                 {"me@else.org", "Desk one", 1},
                 {"me@else.org", "staffdesk", 0},
                 {"me@else.org", "third one", 0}};
    for (auto &k : cases) {
        snprintf(settings.contact_email, sizeof settings.contact_email, "%s", k.mail);
        snprintf(settings.web_login, sizeof settings.web_login, "%s", k.login);
        EXPECT_EQ(contacts_unlinked_account(), k.exempt) << k.mail << " / " << k.login;
    }
    settings = saved;
}

TEST_F(ConfigFile, AnOverLongLineIsReadOnceAndNotAsTwoLines) {
    // If the line were read in pieces, the part at its end could be taken for a SURL line of its
    // own. The rest must be skipped up to the newline, and the PRXY line after it still read.
    std::string line = "SURL=" + std::string(300, 'h') + "SURL=tail\n";
    ASSERT_EQ(read_text(line + "PRXY=p 1\n"), 1);
    EXPECT_EQ(std::string(server_host).find("tail"), std::string::npos);
    EXPECT_STREQ(cfg_proxy, "p 1");
}

TEST_F(ConfigFile, APipeOfThatNameIsNotWaitedFor) {
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here,
    // so a plain open would hang the test. The result must be the same as for a missing file.
    ASSERT_EQ(mkfifo((dir + "Tarvex.cfg").c_str(), 0644), 0);
    EXPECT_EQ(read_cfg(dir.c_str()), 0);
    EXPECT_EQ(net_install, 0);
}

} // namespace
