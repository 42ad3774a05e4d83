// Publishing from the web dialog against the fake service: the upload's
// bytes, the questions before it, and what the status window says after.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/checkout_user.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "shell/paths.h"
#include "support/files.h"
#include "web/disk_watch.h"
#include "web/fake_kavri.h"
#include "web/hosted.h"
#include "web/online_edits.h"
#include "web/operations.h"
#include "web/publish.h"
#include "web/reply_packet.h"
#include "web/web_fixture.h"

namespace {

int prompts;
char prompt_answer[24];
int scripted_password(char *buf, int size) {
    prompts++;
    snprintf(buf, (size_t)size, "%s", prompt_answer);
    return prompt_answer[0] != 0;
}

class PublishTest : public web_test {
  protected:
    std::string dir, doc;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("publish");
        doc = dir + "sched.sch";
        str_set((dir + "publish.sch").c_str(), &publish_fn);
        prompts = 0, prompt_answer[0] = 0;
        admin_password_prompt = scripted_password;
        pending_checked = 0, web_year = 0, publish_count = 0, mismatch_ok = 0, publish_succeeded = 0;
        chko_str[0] = 0, settings.web_sid[0] = 0, settings.web_client_mode = 0;
        memset(service_years, 0, sizeof service_years);
        snprintf(settings.contact_email, sizeof settings.contact_email, "%s", "chief@example.org");
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        close_status();
        admin_password_prompt = ask_admin_password;
        msgbox_test_mode(0);
        str_free(&doc_fn);
        web_test::TearDown();
    }
    // A small call schedule saved as doc, its call page published through 6 March 2025.
    void call_on_file() {
        auto c = fx::small_call(2025);
        c.calls->publ = day_number(6, 3, 2025);
        str_set(doc.c_str(), &doc_fn);
    }
    // The fake: the password check is answered by check, the upload by upload.
    static fake_kavri::handler_fn service(std::string check, std::string upload) {
        return [check, upload](const std::string &req, int) {
            bool is_upload = req.find("multipart/form-data") != std::string::npos;
            return fake_reply{http_ok(is_upload ? upload : check)};
        };
    }
    static std::string body(const std::string &req) { return req.substr(req.find("\r\n\r\n") + 4); }
    static std::string line(int id) {
        char t[300] = "";
        if (web_hwnd) get_dlg_item_text(web_hwnd, id, t, sizeof t);
        return t;
    }
    static std::string part(const char *name, const char *value) {
        return std::string("--*-------Tarvex socket\r\nContent-Disposition: form-data; name=\"") + name +
               "\"\r\n\r\n" + value + "\r\n";
    }
    std::vector<std::string> uploads(fake_kavri &fake) {
        std::vector<std::string> out;
        for (auto &r : fake.requests())
            if (r.find("multipart/form-data") != std::string::npos) out.push_back(r);
        return out;
    }
};

TEST_F(PublishTest, ThePublishSendsTheMultipartBodyAndSaysWhatWasPublished) {
    call_on_file();
    snprintf(settings.web_sid, sizeof settings.web_sid, "%s", "S42");
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "chief+pw");
    char user[40] = "";
    get_checkout_user(user, sizeof user, 2025);
    snprintf(chko_str, sizeof chko_str, "%s on Mar 1 9:00 2025", user);
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(3);
    EXPECT_EQ(web_failed, 0) << msg();
    auto up = uploads(fake);
    ASSERT_EQ(up.size(), 1u);
    std::string expected =
        part("Sid", "S42") + part("Lo", "chief%2bpw") + part("Admin", "2") + part("Msgo", "1") +
        "--*-------Tarvex socket\r\nContent-Disposition: form-data; name=\"ulf\"; filename=\"" + doc +
        "\"\nContent-Type: text/plain\r\n\r\n" + read_file(doc) + "CHKO=" + chko_str + "\nFEOF=1\n";
    std::string got = body(up[0]);
    EXPECT_EQ(got.substr(0, expected.size()), expected);
    EXPECT_LE(got.size(), expected.size() + 1) << "no closing boundary";
    EXPECT_NE(up[0].find("Content-Length: " + std::to_string(expected.size()) + "\r\n"), std::string::npos);
    EXPECT_EQ(publish_count, 1);
    EXPECT_EQ(line(IDC_STATUS_LINE1), "Your file is updated");
    char d[DATE_TEXT_SIZE];
    date_mdy(day_number(6, 3, 2025), d, '-');
    EXPECT_EQ(line(IDC_STATUS_LINE2), std::string("Schedule published thru ") + d + ".");
    EXPECT_EQ(line(IDC_WEB_CANCEL), "Done");
    EXPECT_EQ(fopen(publish_fn, "rb"), nullptr) << "the body holds the login";
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// The login travels in the upload's first parts, which are held in memory:
// The date the web dialog offers: the page's own, else the schedule's end;
// the dialog writes it on its date button.
TEST_F(PublishTest, ThePublishEndDayIsThePagesDateOrTheSchedulesEnd) {
    call_on_file();
    publish_kind = 0; // no such page: the dialog takes the first call page
    ASSERT_NE(open_web_dialog(), nullptr);
    EXPECT_EQ(publish_kind, PAGE_CALL);
    EXPECT_EQ(publish_end_day(nullptr, 0, 0, 0), day_number(5, 3, 2025)) << "the day before the stored value";
    EXPECT_EQ(line(IDC_WEB_PUBLISH_DATE), "March 5, 2025");
    page_rec *calls = (page_rec *)page_list;
    while (calls && calls->kind_field != PAGE_CALL) calls = (page_rec *)calls->next;
    ASSERT_NE(calls, nullptr);
    calls->puba = day_number(2, 4, 2025);
    EXPECT_EQ(publish_end_day(nullptr, 0, 0, 1), day_number(1, 4, 2025)) << "the alternate date";
    calls->publ = 0, calls->puba = 0;
    EXPECT_EQ(publish_end_day(nullptr, 0, 0, 0), day_number(31, 1, last_year + 1));
}

// The year's place among the years the service holds, after a password check.
TEST_F(PublishTest, TheWebYearIndexCountsFromTheServicesFirstYear) {
    call_on_file();
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "chief");
    fake_kavri fake(service("YRSP=2024 2\n", ""));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    EXPECT_EQ(web_year_index(2025), 2) << msg();
    EXPECT_EQ(web_year_index(2024), 1);
    EXPECT_EQ(web_year_index(2026), 0);
    close_status();
}

// no file of the data folder holds it while the upload waits for its reply.
TEST_F(PublishTest, TheLoginIsInNoFileWhileTheUploadRuns) {
    call_on_file();
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "Pw-5512kq");
    fake_kavri fake([](const std::string &req, int) {
        bool upload = req.find("multipart/form-data") != std::string::npos;
        return fake_reply{http_ok(upload ? "Your file is updated\n" : "YRSP=2025 1\n"), upload ? 1000 : 0};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    {
        disk_watch watch({dir}, "Pw-5512kq");
        web_transaction(3);
        EXPECT_EQ(watch.found(), "");
        EXPECT_GE(watch.looks(), 5) << "the folder was watched while the upload ran";
    }
    EXPECT_EQ(web_failed, 0) << msg();
    auto up = uploads(fake);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(body(up[0]).rfind(part("Lo", "Pw-5512kq"), 0), 0u);
    EXPECT_EQ(upload_head, nullptr);
}

// The publish's password check carries the swap mark while online swaps
// are on and the service's last sync time, which the file keeps; a hosted
// session sends the host's load instead of the user.
TEST_F(PublishTest, TheCheckCarriesTheSwapMarkAndTheSyncTimeAndAHostedSessionItsLoad) {
    call_on_file();
    apply_oled("SyncTm: 81234");
    EXPECT_EQ(sch_hdr.olet, 81234);
    sch_hdr.swmk = 17;
    sch_hdr.olsw[0] = 1;
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(3);
    EXPECT_EQ(web_failed, 0) << msg();
    ASSERT_GE(fake.count(), 1);
    std::string check = body(fake.requests()[0]);
    EXPECT_NE(check.find("&Swmk=17:SyncTm:81234\n"), std::string::npos) << check;
    EXPECT_NE(read_file(doc).find("OLET=81234"), std::string::npos) << "the saved file keeps it";

    sch_hdr.olsw[0] = 0;
    hosted_app = 1;
    snprintf(capacity_tag_text, sizeof capacity_tag_text, "%s", "host.12.34.56{1}");
    std::string q = web_base_query(2);
    hosted_app = 0;
    capacity_tag_text[0] = 0;
    EXPECT_NE(q.find("&cCamu=host.12.34.56{1}"), std::string::npos) << q;
    EXPECT_EQ(q.find("&From="), std::string::npos) << q;
}

TEST_F(PublishTest, BlockSchedulesNameEachPublishedPage) {
    fx::small_block(2025);
    page_rec *calls = fx::page(PAGE_CALL, "Call"), *clinics = fx::page(PAGE_CLINIC, "Clinics");
    calls->publ = day_number(1, 9, 2025), clinics->publ = day_number(15, 8, 2025);
    str_set(doc.c_str(), &doc_fn);
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(3);
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE];
    date_mdy(calls->publ, a, '-'), date_mdy(clinics->publ, b, '-');
    EXPECT_EQ(line(IDC_STATUS_LINE2), std::string("Call published to ") + a + ". Clinics to " + b + ".");
}

TEST_F(PublishTest, RepliesWithoutTheUpdateCountAsFailedAndAreShownAsTheyCame) {
    struct {
        const char *reply;
        const char *one, *two;
    } cases[] = {
        {"Upload refused: disk full\n", "Upload refused: disk full", ""},
        {"*Your file is updated\n", "*Your file is updated", "Mirror site updated."},
        {"-Your file is updated\n", "-Your file is updated", "Mirror site was NOT updated."},
        {"", "Upload error.  Save failed.", ""},
        {"Your file was received but the service could not store it. Please try again later today.\n",
         "Your file was received but the service", "could not store it. Please try again later today."},
        {"Your file was stored on the mirror site only. The main site follows soon.\n",
         "Your file was stored on the mirror site only.", "The main site follows soon."},
    };
    for (auto &c : cases) {
        call_on_file();
        fake_kavri fake(service("YRSP=2025 1\n", c.reply));
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        web_transaction(3);
        bool updated = std::string(c.reply).find("Your file is updated") != std::string::npos;
        EXPECT_EQ(web_failed, updated ? 0 : 1) << c.reply;
        EXPECT_EQ(line(IDC_STATUS_LINE1), c.one) << c.reply;
        EXPECT_EQ(line(IDC_STATUS_LINE2), c.two) << c.reply;
        close_status();
    }
}

TEST_F(PublishTest, ASecondUserIsAskedAboutTheCheckOutAndNoSendsNothing) {
    call_on_file();
    snprintf(chko_str, sizeof chko_str, "%s", "Someone Else on Mar 1 9:00 2025");
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    msgbox_push_answer(ID_NO);
    web_transaction(3);
    EXPECT_EQ(web_failed, 1);
    EXPECT_TRUE(uploads(fake).empty());
    EXPECT_EQ(publish_succeeded, 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    std::string q = msgbox_shown_text(0);
    EXPECT_EQ(q.rfind("The schedule was last checked out to\rSomeone Else on Mar 1 9:00 2025.", 0), 0u);
    EXPECT_NE(q.find("Continue with upload?"), std::string::npos);
    EXPECT_EQ(web_hwnd, nullptr);

    // Yes: the upload carries this user's fresh stamp instead.
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    web_transaction(3);
    EXPECT_EQ(web_failed, 0) << msg();
    ASSERT_EQ(uploads(fake).size(), 1u);
    char user[120] = "";
    get_checkout_user(user, sizeof user, 2025);
    EXPECT_NE(uploads(fake)[0].find(std::string("CHKO=") + user + " on "), std::string::npos);
}

TEST_F(PublishTest, AnOldCopyNeedsTheAdminPasswordAgain) {
    call_on_file();
    service_years[0][0] = 2025, service_years[0][1] = 5;                      // the service's copy is newer
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "oldcopy"); // no answer of the last minute
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // A wrong password: nothing goes.
    for (int q = 0; q < 3; q++) msgbox_push_answer(ID_YES);
    snprintf(prompt_answer, sizeof prompt_answer, "%s", "guess");
    web_transaction(3);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(uploads(fake).empty());
    ASSERT_GE(msgbox_shown_count(), 3);
    EXPECT_NE(std::string(msgbox_shown_text(1)).find("may be an old copy"), std::string::npos);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1),
                 "I did not publish the 2025 schedule.\r\rThe admin password you entered does not\rmatch "
                 "the password that started the upload.");
    // The right one: it goes.
    msgbox_clear();
    for (int q = 0; q < 3; q++) msgbox_push_answer(ID_YES);
    snprintf(prompt_answer, sizeof prompt_answer, "%s", settings.web_login);
    web_transaction(3);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(uploads(fake).size(), 1u);
    EXPECT_EQ(web_failed, 0) << msg();
}

TEST_F(PublishTest, AFileMismatchIsAskedAndTheNextUploadAcceptsIt) {
    call_on_file();
    int n = 0;
    fake_kavri fake([&n](const std::string &req, int) {
        if (req.find("multipart/form-data") == std::string::npos) return fake_reply{http_ok("YRSP=2025 1\n")};
        return fake_reply{http_ok(n++ == 0
                                      ? "File Mismatch|This is not the schedule at Kavri.|Publish anyway?\n"
                                      : "Your file is updated\n")};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    msgbox_push_answer(ID_YES);
    web_transaction(3);
    EXPECT_EQ(web_failed, 1);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_caption(0), "File Mismatch");
    EXPECT_STREQ(msgbox_shown_text(0), "This is not the schedule at Kavri.\rPublish anyway?");
    EXPECT_EQ(mismatch_ok, 1);
    web_transaction(3); // what the posted publish command runs
    auto up = uploads(fake);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].find("MismatchOK"), std::string::npos);
    EXPECT_NE(up[1].find(part("Enote", "MismatchOK")), std::string::npos);
    EXPECT_EQ(mismatch_ok, 0) << "accepted once";
}

TEST_F(PublishTest, AMissingContactAddressStopsBeforeTheUpload) {
    call_on_file();
    settings.contact_email[0] = 0;
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(3);
    EXPECT_EQ(web_failed, 1);
    EXPECT_TRUE(uploads(fake).empty());
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "You must enter a contact email address before publishing.");
}

TEST_F(PublishTest, AnUnreadableScheduleIsNotSent) {
    fx::small_call(2025);
    str_set((dir + "missing/none.sch").c_str(), &doc_fn);
    fake_kavri fake(service("x\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    EXPECT_EQ(publish_upload(0, fake.url().c_str(), "secret", nullptr, 0), 1);
    EXPECT_EQ(fake.count(), 0);
    EXPECT_EQ(msg(), "Couldn't open " + dir + "missing/none.sch.");
}

} // namespace
