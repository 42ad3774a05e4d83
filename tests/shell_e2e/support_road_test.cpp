// The support tools on the road a user takes in the running program, against
// a fake Kavri service on 127.0.0.1: the hosted start with an account that
// checks the schedule out; the support keys on the main window (the copy's
// page at the service, its file fetched again, its backup, another year);
// the activation with Shift and Ctrl that asks the service again.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "running_fixture.h"
#include "schedfile/clipboard.h"
#include "schedfile/save.h"
#include "shell/cmdline.h"
#include "shell/commands_file.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/startup_support.h"
#include "support/service_copy.h"
#include "web/fake_kavri.h"
#include "web/hosted.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/transport.h"

#include "platform/window_internal.h"

namespace {

std::string body(const std::string &req) {
    size_t at = req.find("\r\n\r\n");
    return at == std::string::npos ? "" : req.substr(at + 4);
}

// The built-in host points at a fake for the test and back afterwards.
struct host_at {
    char saved[WEB_HOST_SIZE];
    explicit host_at(const std::string &url) {
        snprintf(saved, sizeof saved, "%s", builtin_host);
        snprintf(builtin_host, sizeof builtin_host, "%s", url.c_str());
    }
    ~host_at() { snprintf(builtin_host, sizeof builtin_host, "%s", saved); }
};

// A call schedule of the year saved as the service keeps it (scrambled).
std::string service_copy(const std::string &dir, int year) {
    fx::small_call(year);
    std::string bytes = service_copy_bytes(dir);
    clear_schedule();
    return bytes;
}

int this_year() {
    time_t now = time(nullptr);
    tm t{};
    localtime_r(&now, &t);
    return t.tm_year + 1900;
}

// The hosted edition started for an account: the account becomes the
// login, the schedule is checked out from the service and opened from the
// year's check-out file, without the welcome.
class HostedStart : public ScratchTest {};

TEST_F(HostedStart, AnAccountOnTheCommandLineChecksTheScheduleOutAndOpensIt) {
    set_env("KAVRI", dir.c_str());
    // The ofa option marks the process as the hosted edition's: the mark
    // goes with the test.
    set_env("CAMEYO_VIRTUALAPP", plat_getenv("CAMEYO_VIRTUALAPP"));
    uint8_t locking = settings.file_locking;
    str_set(dir.c_str(), &data_dir);
    int year = this_year();
    str_set((dir + "Tarvex.tmp").c_str(), &tmp_fn);
    std::string copy = service_copy(dir, year);
    ASSERT_FALSE(copy.empty());
    fake_kavri fake([&](const std::string &req, int) {
        std::string b = body(req);
        if (b.find("Gets=") != std::string::npos && b.find("Chkout=") != std::string::npos &&
            b.find("Chkout=&") == std::string::npos && b.find("Othyr") == std::string::npos)
            return fake_reply{http_ok(copy)};
        return fake_reply{http_ok("YRSP=" + std::to_string(year) + " 1\n")};
    });
    host_at host(fake.url());
    msgbox_test_mode(1);
    msgbox_clear();
    intptr_t (*welcome)() = startup_dialog_run;
    static int welcomes;
    welcomes = 0;
    startup_dialog_run = [] {
        welcomes++;
        return (intptr_t)-1;
    };
    ASSERT_TRUE(app_start("-ofa=chief", SHOW_NORMAL));
    EXPECT_STREQ(settings.web_login, "chief");
    bool checked_out = false;
    for (const std::string &r : fake.requests())
        checked_out = checked_out || body(r).find("&Chkout=") != std::string::npos;
    EXPECT_TRUE(checked_out) << "the schedule was not checked out";
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_EQ(std::string(doc_fn), checkout_file_name(sched_year));
    EXPECT_NE(page_list, nullptr) << "the service's schedule is open";
    EXPECT_EQ(welcomes, 0) << "a hosted start with an account shows no welcome";
    app_finish();
    hosted_reset();
    startup_dialog_run = welcome;
    ofa_account[0] = 0;
    settings.web_login[0] = 0;
    settings.file_locking = locking;
    chko_str[0] = 0;
    msgbox_test_mode(0);
    clear_schedule();
    str_free(&doc_fn);
}

// The program running with a support copy open from this year's support
// folder, the debug switch 2 on, a fake service at the built-in host.
struct SupportKeys : RunningProgram {
    std::string folder, lookup, served;
    fake_kavri *fake = nullptr;
    host_at *host = nullptr;
    int saved_today = 0;
    void SetUp() override {
        RunningProgram::SetUp();
        // A call schedule of 2025 (it runs into 2026) opened in 2026.
        saved_today = today_year;
        today_year = 2026;
        fake = new fake_kavri([this](const std::string &req, int) {
            if (req.find("Msgo=27s") != std::string::npos) return fake_reply{http_ok(lookup)};
            return fake_reply{http_ok(served)};
        });
        host = new host_at(fake->url());
        fx::small_call(2025);
        folder = put_support_copy(dir, today_year, "S42_0.sch");
        ASSERT_FALSE(folder.empty());
        clear_schedule();
        ASSERT_EQ(file_open_schedule((folder + "S42_0.sch").c_str()), 1);
        settings.dbg_force = 2;
        support_session = support_copy = 1;
        support_login[0] = support_file[0] = 0;
        url_test_mode(1);
        url_clear();
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        key_state_reset();
        url_test_mode(0);
        msgbox_test_mode(0);
        settings.dbg_force = 0;
        support_session = support_copy = 0;
        support_login[0] = support_file[0] = 0;
        RunningProgram::TearDown();
        today_year = saved_today;
        delete host;
        delete fake;
    }
    // A key pressed on the main window with modifiers held.
    void press(int vk, bool shift, bool alt) {
        input_note_key(VKEY_CONTROL, true);
        if (shift) input_note_key(VKEY_SHIFT, true);
        if (alt) input_note_key(VKEY_MENU, true);
        send_message(main_hwnd, alt ? MSG_SYSKEYDOWN : MSG_KEYDOWN, (uintptr_t)vk, 0);
        key_state_reset();
    }
    std::string last_body() {
        auto r = fake->requests();
        return r.empty() ? "" : body(r.back());
    }
};

TEST_F(SupportKeys, CtrlShiftLOpensTheCopysPageByItsLoginOrItsScrambledFileName) {
    lookup = "FILE=S42_0.sch\n";
    press('L', true, false);
    ASSERT_EQ(url_opened_count(), 1);
    EXPECT_EQ(std::string(url_opened(0)), fake->url() + "/cgi-bin/qvd?Lo=S42_0");
    EXPECT_EQ(last_body().rfind("Msgo=27s&Lo=S42_0", 0), 0u) << last_body();
    EXPECT_STREQ(support_file, "S42_0.sch");

    // The service knows no such login: the page goes by the file's name in
    // the scrambled form.
    lookup = "";
    url_clear();
    press('L', false, true);
    ASSERT_EQ(url_opened_count(), 1);
    std::string url = url_opened(0);
    std::string start = fake->url() + "/cgi-bin/qvd?Fi=!";
    EXPECT_EQ(url.rfind(start, 0), 0u) << url;
    EXPECT_EQ(url.find("S42_0"), std::string::npos) << "the name goes scrambled: " << url;
}

TEST_F(SupportKeys, CtrlShiftDownFetchesTheFileAgainAndCtrlAltDownItsBackup) {
    lookup = "FILE=S42_0.sch\n";
    press('L', true, false);
    served = "NOFI=1\n";
    int before = fake->count();
    press(VKEY_DOWN, true, false);
    ASSERT_EQ(fake->count(), before + 1);
    // The schedule's own year, not today's: it is a schedule of one year.
    std::string want = "Syr=2025&Gets=S42_0.sch";
    EXPECT_EQ(last_body().rfind(want, 0), 0u) << last_body();
    EXPECT_EQ(last_body().find("Chkout="), std::string::npos) << "a support copy is never checked out";
    press(VKEY_DOWN, false, true);
    EXPECT_NE(last_body().find("Gets=S42_0.bak"), std::string::npos) << last_body();
    EXPECT_TRUE(support_copy);
}

TEST_F(SupportKeys, TheKeysDoNothingWithoutTheDebugSwitchOrASupportCopy) {
    lookup = "FILE=S42_0.sch\n";
    struct {
        int dbg;
        unsigned char copy;
    } cases[] = {{0, 1}, {2, 0}};
    for (auto &k : cases) {
        settings.dbg_force = (uint8_t)k.dbg;
        support_copy = k.copy;
        int before = fake->count();
        press('L', true, false);
        press(VKEY_DOWN, true, false);
        EXPECT_EQ(fake->count(), before) << k.dbg << " " << (int)k.copy;
        EXPECT_EQ(url_opened_count(), 0);
    }
}

// Activating the program with Shift and Ctrl held in a support session
// looks the Clipboard's login up again; without them nothing is sent.
TEST_F(SupportKeys, ActivationWithShiftAndCtrlAsksTheServiceAgain) {
    lookup = "FILE=S42_0.sch\n";
    ASSERT_EQ(text_to_clipboard("Lo=chief"), 1);
    int before = fake->count();
    send_message(main_hwnd, MSG_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(fake->count(), before);
    input_note_key(VKEY_CONTROL, true);
    input_note_key(VKEY_SHIFT, true);
    send_message(main_hwnd, MSG_ACTIVATEAPP, 1, 0);
    key_state_reset();
    ASSERT_GT(fake->count(), before);
    EXPECT_EQ(body(fake->requests()[(size_t)before]).rfind("Msgo=27s&Lo=chief", 0), 0u);
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_EQ(std::string(doc_fn), folder + "S42_0.sch") << "the copy it names is the one open";
    EXPECT_EQ(msgbox_shown_count(), 0);
}

} // namespace
