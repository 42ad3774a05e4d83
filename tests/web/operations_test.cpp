// The numbered operations against the fake service: the queries they send,
// where their replies go, the browser operations, the queue of operations
// that arrive during a transfer, and the switch to web-client mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/holidays.h"
#include "model/term.h"
#include "model/undo.h"
#include "panels/xwl_list.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "schedfile/save.h"
#include "schedfile/year_range.h"
#include "support/files.h"
#include "web/client_state.h"
#include "web/fake_kavri.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/web_fixture.h"

namespace {

// Counts the calls of either prompt below. A count of 0 after an operation shows that the login
// came from the settings or was not needed.
int prompts;
// The password prompt: counts, and answers "wrong" (or nothing).
int wrong_password(char *buf, int size) {
    // The count goes up before the text is written, so the answers run "wrong1", "wrong2" and so
    // on, and no two prompts of a test give the same password.
    prompts++;
    snprintf(buf, (size_t)size, "wrong%d", prompts);
    return 1;
}
// A return of 0 with an empty buffer means that no password was given. The size test keeps the
// write out of a buffer of length zero.
int no_password(char *buf, int size) {
    prompts++;
    if (size) buf[0] = 0;
    return 0;
}

// Each test starts from a 2025 call schedule, recorded message boxes and a prompt that gives
// nothing. A test that wants another prompt sets it after SetUp has run.
class OperationsTest : public web_test {
  protected:
    void SetUp() override {
        web_test::SetUp();
        prompts = 0;
        // With this prompt an operation that asks for a password fails and is counted, instead of
        // waiting for somebody to type.
        admin_password_prompt = no_password;
        // These are globals that outlive a test, so they are zeroed here for each one.
        pending_checked = 0, web_year = 0;
        // A call schedule of 2025, whatever an earlier test left open (a
        // schedule reaching into this year would move the queries' year).
        fx::call_schedule(2025);
        msgbox_test_mode(1);
        msgbox_clear();
    }
    // Undoes SetUp in reverse: the program's own prompt and real message boxes come back before
    // the base fixture is taken down.
    void TearDown() override {
        admin_password_prompt = ask_admin_password;
        msgbox_test_mode(0);
        web_test::TearDown();
    }
    // The body of a request (the query and its LF).
    static std::string body(const std::string &req) { return req.substr(req.find("\r\n\r\n") + 4); }
    // The user part of an expected query, built at run time from the same call the program offers,
    // so the test holds under whatever user name it runs. With no name the part is left out
    // altogether.
    static std::string from() {
        char user[120] = "";
        get_checkout_user(user, sizeof user, 2025);
        return user[0] ? std::string("&From=") + user : "";
    }
};

TEST_F(OperationsTest, PasswordCheckFillsTheServicesYears) {
    // YRSP gives the first year and how many there are: "2024 2" has to come out as the range 2024
    // to 2025.
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("YRSP=2024 2\nSWCT=3\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(7);
    EXPECT_EQ(web_failed, 0) << msg();
    ASSERT_EQ(fake.count(), 1);
    // The whole body is compared, so the order of the fields and the closing LF count too.
    EXPECT_EQ(body(fake.requests()[0]), "Msgo=2&Lo=secret&Syr=2025" + from() + "\n");
    EXPECT_EQ(kavri_year_range[0], 2024);
    EXPECT_EQ(kavri_year_range[1], 2025);
    EXPECT_EQ(swap_count, 0) << "the password check's swaps are dealt with";
    EXPECT_EQ(prompts, 0);
}

TEST_F(OperationsTest, HolidaysNeedNoPasswordAndReachTheHolidayList) {
    // The call schedule of 2025 runs into February 2026: two calendar years.
    settings.web_login[0] = 0;
    // Each reply line is a day number, a tab and the holiday's name, which may itself contain
    // spaces.
    fake_kavri fake([](const std::string &, int) {
        return fake_reply{http_ok("46022\tNew Year's Day\n46407\tLabor Day\n")};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // Emptied first, so that the entries checked below can only have come from this reply.
    clear_web_holidays();
    web_transaction(13);
    EXPECT_EQ(web_failed, 0) << msg();
    EXPECT_EQ(prompts, 0);
    ASSERT_EQ(fake.count(), 1);
    char gets[40];
    // The 2 is the number of calendar years asked for. The hours west of the zone are worked out
    // here, so the test passes in any time zone: 5 hours gives "&Gets=h.2.5.c".
    snprintf(gets, sizeof gets, "&Gets=h.2.%d.c", zone_hours_west());
    EXPECT_NE(body(fake.requests()[0]).find(gets), std::string::npos) << body(fake.requests()[0]);
    EXPECT_EQ(web_holidays[0].jd, 46022);
    EXPECT_STREQ(web_holidays[0].name, "New Year's Day");
    EXPECT_EQ(web_holidays[1].jd, 46407);
    EXPECT_EQ(web_cmd, 0);
}

// The empty login makes the operation ask once. The prompt gives nothing, so it ends as failed and
// the service, which would have answered, sees no request.
TEST_F(OperationsTest, AMissingPasswordStopsBeforeAnythingIsSent) {
    settings.web_login[0] = 0;
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("x\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(7);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(web_failed, 1);
    EXPECT_EQ(fake.count(), 0);
}

TEST_F(OperationsTest, ReportsSendTheirOwnQueries) {
    // Each row sets the schedule type an operation runs under and the exact query expected.
    // Operation 17 asks for 2024, the year before the open schedule's.
    struct {
        int op;
        int block;
        const char *query;
        heap_str *lands; // where the reply goes, null: left to the caller
    } cases[] = {
        {10, 0, "Lo=secret&Rpt=31\n", &xwl_list_cache},
        {11, 1, "Lo=secret&Rpt=34.7&Syr=2025\n", &xwl_target_cache},
        {16, 1, "Lo=secret&Rpt=38&Syr=2025\n", nullptr},
        {17, 0, "Lo=secret&Rpt=706-&Syr=2024&Enote=All\n", nullptr},
    };
    for (auto &c : cases) {
        acad_sched = (unsigned char)c.block;
        // The group number appears in the query: 7 turns report 34 into "Rpt=34.7".
        link_group = c.op == 11 ? 7 : 0;
        fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("12\tNorth clinic\n")}; });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        // Both caches are freed before each operation, so text left by the row before cannot
        // satisfy the check.
        str_free(&xwl_list_cache), str_free(&xwl_target_cache);
        web_transaction(c.op);
        EXPECT_EQ(web_failed, 0) << c.op << msg();
        ASSERT_EQ(fake.count(), 1) << c.op;
        EXPECT_EQ(body(fake.requests()[0]), c.query) << c.op;
        if (c.lands) {
            // The text is kept without the reply's final LF.
            EXPECT_STREQ(*c.lands, "12\tNorth clinic") << c.op;
        }
        EXPECT_EQ(web_cmd, 0) << c.op;
    }
    // Both are globals that the rows changed, so they go back to 0 for the tests that follow.
    acad_sched = 0, link_group = 0;
}

// No fake service is needed: the addresses are recorded as they are opened, and the test reads
// them back in that order, operation 2 first and operation 1 second.
TEST_F(OperationsTest, BrowserOperationsOpenTheirPages) {
    snprintf(test_server, sizeof test_server, "%s", "http://127.0.0.1:8081");
    web_transaction(2);
    web_transaction(1);
    ASSERT_EQ(url_opened_count(), 2);
    std::string view = url_opened(0), admin = url_opened(1);
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the address and leaves its scrambled rest open.
    EXPECT_EQ(view.rfind("http://127.0.0.1:8081/cgi-bin/qvd?Lo=", 0), 0u) << view;
    EXPECT_EQ(view.find("secret"), std::string::npos) << "the viewing login travels scrambled";
    EXPECT_EQ(admin.rfind("http://127.0.0.1:8081/cgi-bin/qvd?Lo=secret&Ufn=", 0), 0u) << admin;
}

int ticks;
std::vector<int> queue_these;

// A window whose timer queues one operation per tick while a transfer runs.
intptr_t queueing_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_TIMER) {
        // The index moves on only when an operation is handed over during a transfer, so ticks
        // that come before the transfer starts lose nothing.
        if (ticks < (int)queue_these.size() && web_busy) web_transaction(queue_these[ticks++]);
        set_timer(w, 1, 20);
        return 0;
    }
    return default_window_proc(w, msg, wparam, lparam);
}

TEST_F(OperationsTest, OperationsArrivingDuringATransferRunLastFirst) {
    fake_kavri fake([](const std::string &req, int i) {
        (void)req;
        // Only the first reply is held back, which gives the timer time to queue three operations.
        // The replayed ones are answered at once.
        return fake_reply{http_ok("OK=1\n"), i == 0 ? 1500 : 0};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    register_class("web_queue", queueing_proc, 0, nullptr);
    win_rec *w = create_window(0, "web_queue", "queue", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    ticks = 0, queue_these = {13, 16, 17};
    set_timer(w, 1, 20);
    // This call returns after the transfer has ended. The window's timer messages are handled
    // meanwhile, which is how the three operations get in.
    web_transaction(7);
    // The window goes before the replay, so none of its ticks falls into a replayed transfer.
    destroy_window(w);
    EXPECT_EQ(web_failed, 0) << msg();
    EXPECT_EQ(web_queue_count(), 3);
    // The queue's timer: one operation per tick, the last queued first.
    for (int tick = 0; tick < 3; tick++) replay_web_queue();
    EXPECT_EQ(web_queue_count(), 0);
    auto reqs = fake.requests();
    ASSERT_EQ(reqs.size(), 4u);
    // Request 0 is the password check. Queued as 13, 16, 17, the others run as 17, 16, 13, which
    // gives the reports 706- and 38 and then the holidays.
    EXPECT_NE(body(reqs[1]).find("Rpt=706-"), std::string::npos);
    EXPECT_NE(body(reqs[2]).find("Rpt=38"), std::string::npos);
    EXPECT_NE(body(reqs[3]).find("&Gets=h."), std::string::npos);
}

TEST_F(OperationsTest, AnEleventhQueuedOperationIsDroppedAndLogged) {
    open_dbgf_forced();
    // Setting the flag by hand makes web_transaction queue its operation without any transfer
    // running.
    web_busy = 1;
    for (int i = 0; i < 11; i++) web_transaction(7);
    web_busy = 0;
    EXPECT_EQ(web_queue_count(), WEB_QUEUE_SIZE);
    bool logged = false;
    // The position of the message among the logged lines is not fixed, so all the kept lines are
    // searched.
    for (int age = 0; age < TERM_LINES; age++)
        if (std::string(term_ring_line(age)).find("queue full, dropped 7") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
    close_dbgf();
    // Emptied again: every one of them runs and fails against no service,
    // quietly while the switch to web-client mode runs.
    snprintf(test_server, sizeof test_server, "%s", "http://127.0.0.1:1");
    settings.web_client_mode = 7;
    for (int i = 0; i < WEB_QUEUE_SIZE; i++) replay_web_queue();
    settings.web_client_mode = 0;
    // An operation that fails leaves the queue just like one that succeeds.
    EXPECT_EQ(web_queue_count(), 0);
}

TEST_F(OperationsTest, FiveRefusedPasswordsEndTheSwitchToWebClientMode) {
    fake_kavri fake(
        [](const std::string &, int) { return fake_reply{http_ok("Invalid admin password\nWERR=1\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    admin_password_prompt = wrong_password;
    EXPECT_EQ(turn_on_web_client(0, 0), 0);
    EXPECT_EQ(prompts, 5);
    // Six requests for five prompts: the first try uses the login already in the settings, and
    // each prompted password is then tried once.
    EXPECT_EQ(fake.count(), 6);
    EXPECT_EQ(settings.web_client_mode, 0);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1), "I wasn't able to run as a web-client. Sorry.");
    // The service's text is shown with its inner LF turned into a CR and the last LF dropped.
    EXPECT_STREQ(msgbox_shown_text(0), "Invalid admin password\rWERR=1");
}

// Switching web-client mode off asks first: No puts the mode back on; Yes
// offers the publish that releases the check-out, and No to that sends
// nothing.
TEST_F(OperationsTest, SwitchingWebClientModeOffAsksFirst) {
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // The caller has already set the mode to 0 when the question comes, so a No has to put it back
    // to 1.
    settings.web_client_mode = 0;
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(turn_off_web_client(), 0);
    EXPECT_EQ(settings.web_client_mode, 1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(std::string(msgbox_shown_text(0)).rfind("You've chosen to disable the web-client option.", 0),
              0u);
    // The mask keeps only the icon bits, so the choice of buttons does not matter here.
    EXPECT_EQ(msgbox_shown_flags(0) & 0xf0, MBF_ICONWARNING);
    msgbox_clear();
    settings.web_client_mode = 0;
    // Answers are used in the order they are pushed: Yes to switching off, then No to publishing.
    msgbox_push_answer(ID_YES);
    msgbox_push_answer(ID_NO);
    // Refusing the publish does not undo the switch: the call still returns 1 and the mode stays
    // 0.
    EXPECT_EQ(turn_off_web_client(), 1);
    EXPECT_EQ(settings.web_client_mode, 0);
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(1),
                 "You need to publish to fully disable the web-client feature.\r\rPublish now?");
    EXPECT_EQ(fake.count(), 0);
}

TEST_F(OperationsTest, OnlineOptionsWithCtrlAndShiftResetTheCommunication) {
    clear_schedule(); // no document an earlier test left asks to be saved first,
    chko_str[0] = 0;  // nor a check-out it held to be released
    snprintf(test_server, sizeof test_server, "%s", "http://127.0.0.1:9");
    // Each setting gets a text first, so that finding it empty afterwards proves the reset cleared
    // it.
    snprintf(settings.proxy_text, sizeof settings.proxy_text, "%s", "proxy.example 8080");
    snprintf(settings.web_sid, sizeof settings.web_sid, "%s", "S42");
    reset_web_communication();
    EXPECT_STREQ(test_server, "");
    EXPECT_STREQ(settings.proxy_text, "");
    EXPECT_STREQ(settings.web_sid, "");
    EXPECT_EQ(redir_location, nullptr);
}

} // namespace

namespace {

// A window whose timer presses the status window's Cancel once a transfer runs.
int cancel_ticks;
intptr_t cancelling_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_TIMER) {
        // Counts only while a transfer runs and its window exists. The test for exactly 3 presses
        // Cancel once, however many ticks follow.
        if (web_busy && web_hwnd && ++cancel_ticks == 3) send_dlg_command(web_hwnd, IDC_WEB_CANCEL, 0);
        set_timer(w, 1, 20);
        return 0;
    }
    return default_window_proc(w, msg, wparam, lparam);
}

TEST_F(OperationsTest, TheStatusWindowsCancelEndsASlowReply) {
    // The delay is far longer than three ticks of the timer, so Cancel comes before the reply.
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("late\n"), 8000}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    register_class("web_cancel", cancelling_proc, 0, nullptr);
    win_rec *w = create_window(0, "web_cancel", "cancel", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    cancel_ticks = 0;
    set_timer(w, 1, 20);
    chko_busy = 1; // the small window, whose failure goes to a message box
    web_transaction(7);
    chko_busy = 0;
    destroy_window(w);
    EXPECT_EQ(web_failed, 1);
    EXPECT_EQ(msg(), "Cancelled.");
    EXPECT_GE(cancel_ticks, 3);
    EXPECT_EQ(web_hwnd, nullptr);
}

TEST_F(OperationsTest, FailuresLeaveTheScheduleAndItsFileAsTheyWere) {
    fx::small_block(2025);
    std::string path = std::string(data_dir) + "kept.sch";
    FILE *f = fopen(path.c_str(), "wb");
    // The file is written by hand and differs from what is open in memory, so a save by any of the
    // operations would show as changed bytes.
    fputs("ACAD=1\nTOPG=1\n", f);
    fclose(f);
    str_set(path.c_str(), &doc_fn);
    std::string before = read_file(path);
    int changes = change_count, records = record_change_count;
    // Three kinds of failure: no HTTP head at all, an error status, and a good status whose body
    // reports WERR=1.
    for (const char *reply : {"garbage\n", "HTTP/1.0 404 No\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\nWERR=1\n"}) {
        // The reply goes out as it stands, without http_ok, because its head is part of the case.
        fake_kavri fake([&](const std::string &, int) { return fake_reply{reply}; });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        chko_busy = 1;
        for (int op : {7, 13, 16, 4}) web_transaction(op);
        chko_busy = 0;
        EXPECT_EQ(web_failed, 1) << reply;
    }
    EXPECT_EQ(read_file(path), before);
    EXPECT_EQ(change_count, changes);
    EXPECT_EQ(record_change_count, records);
    // The name is dropped along with the file, so no later test has a removed file as its
    // document.
    str_free(&doc_fn);
    remove(path.c_str());
}

} // namespace
