// The check-out guard against the fake service: the warning about a
// check-out held by someone else, the admin-id prompt, the idle close's
// question, and the release or publish when a schedule is left.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/checkout_user.h"
#include "platform/msgbox.h"
#include "schedfile/save.h"
#include "shell/ask_dialog.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "web/checkout_guard.h"
#include "web/fake_kavri.h"
#include "web/guard_clock.h"
#include "web/hosted.h"
#include "web/operations.h"
#include "web/publish.h"
#include "web/reply_packet.h"
#include "web/web_fixture.h"

namespace {

// Drives the check-out guard with its dialogs, admin-id prompt, clock and shutdown replaced by
// scripted functions. A test fills the queues answers and typed_ids, calls the guard, then reads
// what was recorded in shown and guard_shutdowns. All of this is shared global state, as are the
// guard's own variables, so SetUp clears it before each test and installs the hooks. Where the
// service is needed, a fake_kavri answers and its recorded requests show what the guard sent.
struct shown_rec {
    std::string tmpl, text;
};
std::vector<shown_rec> shown;
std::vector<intptr_t> answers; // what each box answers, in turn (2: cancel)
// Records the box before looking for an answer, so a box no test planned for still shows up in
// shown. With the queue empty it answers 2, cancel. A null text is stored as an empty string,
// because a std::string can't be built from null.
intptr_t scripted_box(const char *tmpl, int, const char *text) {
    shown.push_back({tmpl, text ? text : ""});
    if (answers.empty()) return 2;
    intptr_t a = answers.front();
    answers.erase(answers.begin());
    return a;
}
std::vector<std::string> typed_ids;
// Returns 0 and leaves buf untouched when no id is queued. Otherwise it copies the first id, cut
// to size if it is too long, removes it from the queue and returns 1.
int scripted_id(char *buf, int size) {
    if (typed_ids.empty()) return 0;
    snprintf(buf, (size_t)size, "%s", typed_ids.front().c_str());
    typed_ids.erase(typed_ids.begin());
    return 1;
}

class GuardTest : public web_test {
  protected:
    std::string dir;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("guard");
        hosted_reset();
        shown.clear(), answers.clear(), typed_ids.clear(), guard_shutdowns.clear();
        ask_dialog_runner = scripted_box;
        admin_id_prompt = scripted_id;
        // The guard now reads guard_clock_now, so tests move time by adding seconds instead of
        // waiting, and a shutdown request is only recorded instead of ending the test program.
        guard_now = guard_test_clock, guard_shutdown = record_guard_shutdown;
        guard_clock_now = 100000;
        chko_str[0] = 0, chko_before_open[0] = 0, login_before_open[0] = 0;
        checkout_state = 0, chko_count = 1, ocpw = 0, ocpw_ids[0] = 0;
        admin_id[0] = 0, admin_id_state = 0;
        settings.web_client_mode = 0, settings.idle_close = 0, settings.idle_minutes = 0;
        msgbox_test_mode(1);
        msgbox_clear();
    }
    // The hooks are cleared so that later tests in the same program don't reach this file's
    // queues. The base class is torn down last, the reverse of SetUp.
    void TearDown() override {
        ask_dialog_runner = nullptr;
        admin_id_prompt = nullptr;
        guard_shutdown = nullptr;
        hosted_reset();
        admin_id[0] = 0, admin_id_state = 0, ocpw = 0, ocpw_ids[0] = 0, chko_str[0] = 0;
        settings.web_client_mode = 0, settings.idle_close = 0;
        msgbox_test_mode(0);
        str_free(&doc_fn);
        web_test::TearDown();
    }
};

TEST_F(GuardTest, AdminIdsAreWholeWordsOfTheAccountsList) {
    // The whole word must match, in the same case: "bo" and "Bob" both fail against "bob". Blanks
    // around the typed id are ignored, and semicolon, bar and tab separate ids as the comma does.
    // In "bobby,bob" the search must go on past the partial hit in "bobby" to find "bob".
    struct {
        const char *list, *id;
        int ok;
    } cases[] = {
        {"ann,bob", "bob", 1},   {"ann,bob", "bo", 0},    {"ann,bob", "ann", 1},    {"ann,bob", "", 0},
        {"", "bob", 0},          {"ann,bob", " bob ", 1}, {"x;y|bob\tz", "bob", 1}, {"ann,bob", "Bob", 0},
        {"bobby,bob", "bob", 1}, {"bobby", "bob", 0},
    };
    for (auto &c : cases) {
        snprintf(ocpw_ids, sizeof ocpw_ids, "%s", c.list);
        EXPECT_EQ(check_admin_id(c.id), c.ok) << c.list << " / " << c.id;
    }
}

TEST_F(GuardTest, TheAdminIdPromptAcceptsAListedIdAndAsksAgainOnKeepWorking) {
    ocpw = 1;
    snprintf(ocpw_ids, sizeof ocpw_ids, "%s", "ann,bob");
    // Traced: "bo" is not in "ann,bob", so BADEDPW is shown and takes the answer 2. The prompt
    // then runs again, gets "bob" and returns 1. One box for two typed ids proves that the
    // accepted id raised none.
    typed_ids = {"bo", "bob"};
    answers = {2}; // BADEDPW: "No - Keep working"
    EXPECT_EQ(ask_admin_id(), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].tmpl, "BADEDPW");
    EXPECT_EQ(shown[0].text, "Personal admin password required.");
    EXPECT_STREQ(admin_id, "bob");
    char user[40] = "";
    get_checkout_user(user, sizeof user, 2025);
    EXPECT_STREQ(user, "bob") << "the check-out goes out under the admin id";
    // Refused with Close: the operation stops.
    typed_ids = {"bo"};
    answers = {6};
    EXPECT_EQ(ask_admin_id(), -1);
    EXPECT_EQ(admin_id_state, -1);
    EXPECT_STREQ(admin_id, "");
    // Without the account's requirement nothing is asked.
    ocpw = 0;
    EXPECT_EQ(ask_admin_id(), 0);
}

TEST_F(GuardTest, ACheckOutBySomeoneElseIsWarnedAbout) {
    fx::call_schedule(2026);
    snprintf(chko_str, sizeof chko_str, "%s", "zed on Dec 1 9:00 2026");
    // The stored login differs from the current one and chko_before_open is still empty from
    // SetUp, so neither exception tested further down applies and the warning must appear.
    snprintf(login_before_open, sizeof login_before_open, "%s", "another");
    answers = {1}; // Continue
    EXPECT_EQ(check_out_warning(2026), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].tmpl, "CKOWARNING");
    EXPECT_EQ(shown[0].text,
              "The 2026 schedule was checked out to zed on Dec 1 9:00 2026.\r\rIf two people work on "
              "the schedule at the same time, the one who saves last wipes out the other's changes.");
    answers = {0}; // Stop
    EXPECT_EQ(check_out_warning(2026), 1);
    // Cancelled: asked whether to stay open; No ends the program.
    answers = {2};
    // The second question is a plain message box, which takes its answer from the msgbox test
    // queue and not from answers.
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(check_out_warning(2026), 1);
    ASSERT_EQ(guard_shutdowns.size(), 1u);
    EXPECT_EQ(guard_shutdowns[0], 0);
    // The user's own check-out of this login, or the one held before: no warning.
    shown.clear();
    // Now the check-out held before equals the present one, text for text, which alone must
    // silence the warning although login_before_open still names another login.
    snprintf(chko_before_open, sizeof chko_before_open, "%s", chko_str);
    EXPECT_EQ(check_out_warning(2026), 0);
    chko_str[0] = 0;
    EXPECT_EQ(check_out_warning(2026), 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(GuardTest, TenIdleMinutesStartTheExitWithItsCountdownAndQuestion) {
    settings.idle_close = 1, settings.idle_minutes = 10;
    idle_check(IDLE_ACTIVITY);
    EXPECT_EQ(idle_start, guard_clock_now);
    // Exactly 600 seconds is 10 minutes and must not trigger yet. One second more, 601, is over
    // the limit and does.
    guard_clock_now += 600;
    mon_idle();
    EXPECT_TRUE(guard_shutdowns.empty());
    guard_clock_now += 1;
    mon_idle();
    ASSERT_EQ(guard_shutdowns.size(), 1u);
    EXPECT_EQ(guard_shutdowns[0], 1);
    EXPECT_TRUE(idle_closing);
    EXPECT_EQ(session_timing(2), 10);
    // Answer 2 keeps working: save_close_prompt returns 0, and the checks below expect the closing
    // state cleared and the idle start moved to the present clock value.
    answers = {2};
    EXPECT_EQ(save_close_prompt(1), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].tmpl, "AUTOCLOSE");
    EXPECT_EQ(shown[0].text, "Your schedule has been idle for more than 10 minutes.\r\rSave and close?");
    EXPECT_FALSE(idle_closing) << "No - Keep working goes on";
    EXPECT_EQ(idle_start, guard_clock_now) << "and the idle time starts again";
    // Suspended (the open dialog) nothing counts.
    idle_check(IDLE_SUSPEND);
    // 5000 seconds is far beyond the 600 allowed, so an unchanged shutdown count can only come
    // from the suspension.
    guard_clock_now += 5000;
    mon_idle();
    EXPECT_EQ(guard_shutdowns.size(), 1u);
}

TEST_F(GuardTest, LeavingAnUnchangedCheckedOutScheduleReleasesIt) {
    fx::small_call(2025);
    std::string doc = dir + "mine.sch";
    // Saving first leaves the schedule with no unsaved changes, the case in which leaving it
    // should release the check-out without a question.
    ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    snprintf(chko_str, sizeof chko_str, "%s", "me on Mar 1 9:00 2025");
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("OK\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    EXPECT_EQ(clr_chkout(0), 0);
    ASSERT_EQ(fake.count(), 2);
    // The line feed right after the equals sign means the value is empty, which is how the release
    // is told from a request that sets a check-out. It is the second of the two requests.
    EXPECT_NE(fake.requests()[1].find("&Chkout=\n"), std::string::npos)
        << "operation 5: " << fake.requests()[1];
    EXPECT_STREQ(chko_str, "");
    EXPECT_TRUE(shown.empty()) << "nothing to ask";

    // Resetting the communication (Online options with Ctrl and Shift)
    // releases a check-out held before it forgets the service.
    snprintf(chko_str, sizeof chko_str, "%s", "me on Mar 1 9:10 2025");
    // The release has to go out before test_server is emptied, or the fake would not receive it.
    // The two further requests bring the count from 2 to 4, with the release last, at index 3.
    reset_web_communication();
    ASSERT_EQ(fake.count(), 4);
    EXPECT_NE(fake.requests()[3].find("&Chkout=\n"), std::string::npos) << fake.requests()[3];
    EXPECT_STREQ(chko_str, "");
    EXPECT_STREQ(test_server, "");
}

TEST_F(GuardTest, AtExitInWebClientModeItPublishesAndAFailedPublishStopsTheExit) {
    fx::small_call(2025);
    std::string doc = dir + "mine.sch";
    ASSERT_EQ(save_schedule(0, doc.c_str()), 1);
    settings.web_client_mode = 1;
    snprintf(settings.contact_email, sizeof settings.contact_email, "%s", "chief@example.org");
    memset(service_years, 0, sizeof service_years);
    str_set((dir + "publish.sch").c_str(), &publish_fn);
    for (const char *reply : {"Your file is updated\n", "The file was not accepted\n"}) {
        std::string r = reply;
        fake_kavri fake([r](const std::string &req, int) {
            // Only the upload gets the reply under test. Other requests are answered with OK, so
            // the two rounds differ in nothing but the publish result.
            bool upload = req.find("multipart/form-data") != std::string::npos;
            return fake_reply{http_ok(upload ? r : std::string("OK\n"))};
        });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        snprintf(chko_str, sizeof chko_str, "%s", "me on Mar 1 9:00 2025");
        // Cleared in each round because a failed publish sets it, and the value is checked after
        // the call.
        cancelled = 0;
        int ok = clr_chkout(1);
        bool updated = r.rfind("Your file", 0) == 0;
        EXPECT_EQ(ok, updated ? 1 : 0) << reply << msg();
        EXPECT_EQ(cancelled, updated ? 0 : 1) << "a failed publish stops the exit";
        int uploads = 0;
        // Each comparison adds 1 for an upload and 0 for another request. A total of 1 also shows
        // that a refused file is not sent again.
        for (auto &q : fake.requests()) uploads += q.find("multipart/form-data") != std::string::npos;
        EXPECT_EQ(uploads, 1) << reply;
        close_status();
    }
    cancelled = 0;
    EXPECT_NE(page_list, nullptr) << "the schedule stays";
}

} // namespace
