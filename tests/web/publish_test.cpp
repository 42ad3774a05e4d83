// Publishing from the web dialog against the fake service: the upload's
// bytes, the questions before it, and what the status window says after.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/checkout_user.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "shell/date_picker.h"
#include "model/paths.h"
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
    date_mdy(day_number(5, 3, 2025), d, '-'); // the page keeps the day after its last published one
    EXPECT_EQ(line(IDC_STATUS_LINE2), std::string("Schedule published thru ") + d + ".");
    EXPECT_EQ(line(IDC_WEB_CANCEL), "Done");
    EXPECT_EQ(fopen(publish_fn, "rb"), nullptr) << "the body holds the login";
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// Publishing from the menu's dialog: the dialog gives way to the status
// window, whose Done (and whose close) ends it; they did nothing, the
// window having been let go with the dialog.
TEST_F(PublishTest, TheStatusWindowAfterTheMenusPublishClosesWithDoneOrItsClose) {
    for (unsigned how : {(unsigned)MSG_COMMAND, (unsigned)MSG_CLOSE}) {
        call_on_file();
        snprintf(settings.web_login, sizeof settings.web_login, "%s", "chief+pw");
        fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        web_cmd = IDC_WEB_SAVE; // what the dialog is asked to do as it opens
        run_web_dialog();
        ASSERT_EQ(uploads(fake).size(), 1u) << msg();
        win_rec *status = web_hwnd;
        ASSERT_NE(status, nullptr) << "the status window is the web window";
        EXPECT_EQ(line(IDC_STATUS_LINE1), "Your file is updated");
        EXPECT_EQ(line(IDC_WEB_CANCEL), "Done");
        if (how == MSG_COMMAND)
            send_message(status, MSG_COMMAND, IDC_WEB_CANCEL, 0);
        else
            send_message(status, MSG_CLOSE, 0, 0);
        EXPECT_FALSE(is_window(status)) << (how == MSG_COMMAND ? "Done" : "the close box");
        EXPECT_EQ(web_hwnd, nullptr);
        EXPECT_EQ(status_open, 0);
        clear_schedule();
    }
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

// A calendar schedule whose pages keep no publish date of their own was
// published through the day the web dialog offers, 31 January after its
// last year, and the status says so.
TEST_F(PublishTest, ACalendarScheduleWithoutAPublishDateSaysThroughWhen) {
    call_on_file();
    page_rec *calls = (page_rec *)page_list;
    while (calls && calls->kind_field != PAGE_CALL) calls = (page_rec *)calls->next;
    ASSERT_NE(calls, nullptr);
    calls->publ = 0;
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "chief");
    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(3);
    EXPECT_EQ(web_failed, 0) << msg();
    char d[DATE_TEXT_SIZE];
    date_mdy(day_number(31, 1, last_year + 1), d, '-');
    EXPECT_EQ(line(IDC_STATUS_LINE2), std::string("Schedule published thru ") + d + ".");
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
    date_mdy(calls->publ - 1, a, '-'), date_mdy(clinics->publ - 1, b, '-');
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

// A hidden window whose timer works the modal boxes the web dialog opens:
// the date picker pages one month on and closes without a day (which takes
// that month's last day); any other box gets box_step and is then ended
// with OK.
int picker_pages;
void (*box_step)(win_rec *box);
intptr_t box_worker_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg != MSG_TIMER) return default_window_proc(w, msg, wparam, lparam);
    if (picker_hwnd) {
        send_message(picker_hwnd, MSG_COMMAND, PICKER_NEXT, 0);
        picker_clicks = 1, picker_pages++;
        post_message(picker_hwnd, MSG_CLOSE, 0, 0);
    } else if (win_rec *d = active_modal_dialog()) {
        if (box_step) box_step(d);
        send_message(d, MSG_COMMAND, ID_OK, 0);
    }
    return 0;
}
struct box_worker {
    win_rec *w;
    box_worker() {
        register_class("publish_boxes", box_worker_proc, 0, nullptr);
        w = create_window(0, "publish_boxes", "boxes", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
        picker_pages = 0;
        set_timer(w, 1, 20);
    }
    ~box_worker() {
        kill_timer(w, 1);
        destroy_window(w);
        box_step = nullptr;
    }
};

bool shown(int id) {
    win_rec *c = web_hwnd ? get_item(web_hwnd, id) : nullptr;
    return c && is_visible(c);
}
void command(int id, int code = 0) {
    send_message(web_hwnd, MSG_COMMAND, (uintptr_t)(code << 16 | id), 0);
}

// A block schedule with call, shift and clinic pages: the combo offers the
// kinds with used days, starts on the one used more (shift on a tie), and
// the date picked for the chosen kind is the one the publish sends.
TEST_F(PublishTest, TheKindComboChoosesWhichPagesDateIsSetAndPublished) {
    fx::small_block(2025);
    page_rec *calls = fx::page(PAGE_CALL, "Call"), *shifts = fx::page(PAGE_SHIFT, "Shifts");
    fx::page(PAGE_CLINIC, "Clinics"); // no clinic days: not offered
    service_rec *oncall = fx::service("On call"), *shift = fx::service("Day shift");
    oncall->call_type = 1, shift->call_type = -1;
    service_rec *call_line = fx::line("Night", oncall), *shift_line = fx::line("Day", shift);
    fx::set_day(call_line, 3, 1), fx::set_day(call_line, 4, 1), fx::set_day(shift_line, 3, 1);
    str_set(doc.c_str(), &doc_fn);
    publish_kind = 0;
    ASSERT_NE(open_web_dialog(), nullptr);
    win_rec *combo = get_item(web_hwnd, IDC_WEB_PUBLISH_KIND);
    ASSERT_EQ(list_count(combo), 2);
    char t[40];
    list_get_text(combo, 0, t, sizeof t);
    EXPECT_STREQ(t, "Call thru");
    list_get_text(combo, 1, t, sizeof t);
    EXPECT_STREQ(t, "Shifts thru");
    EXPECT_TRUE(shown(IDC_WEB_PUBLISH_KIND));
    EXPECT_EQ(line(IDC_WEB_PUBLISH_LABEL), "Publish");
    EXPECT_FALSE(shown(IDC_WEB_ALT_DATE));
    EXPECT_FALSE(shown(IDC_WEB_ALT_SETUP)) << "the + is for calendar schedules";
    EXPECT_EQ(publish_kind, PAGE_CALL) << "more call days than shift days";
    EXPECT_EQ(list_get_sel(combo), 0);

    list_set_sel(combo, 1);
    command(IDC_WEB_PUBLISH_KIND, COMBO_CLOSEUP);
    EXPECT_EQ(publish_kind, PAGE_SHIFT);
    int start = publish_end_day(nullptr, 0, 0, 0);
    {
        box_worker boxes;
        command(IDC_WEB_PUBLISH_DATE);
        EXPECT_EQ(picker_pages, 1);
    }
    // The last day of the month after start's: the day before the first of the month after that.
    int month = month_of_day(start), year = day_year(start);
    int after = month >= 11 ? month - 10 : month + 2, after_year = month >= 11 ? year + 1 : year;
    int last = day_number(1, after, after_year) - 1;
    EXPECT_EQ(shifts->publ, last + 1) << "the last day of the month paged to";
    EXPECT_EQ(calls->publ, 0);
    EXPECT_EQ(publish_end_day(nullptr, 0, 0, 0), last);

    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    command(IDC_WEB_SAVE);
    EXPECT_EQ(web_failed, 0) << msg();
    auto up = uploads(fake);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_NE(body(up[0]).find("PUBL=" + std::to_string(last + 1) + "\n"), std::string::npos);
    char a[DATE_TEXT_SIZE];
    date_mdy(last, a, '-');
    EXPECT_EQ(line(IDC_STATUS_LINE2), std::string("Shifts published to ") + a + ".");
    close_status();

    fx::set_day(shift_line, 4, 1); // as many shift days as call days
    publish_kind = 0;
    ASSERT_NE(open_web_dialog(), nullptr);
    EXPECT_EQ(publish_kind, PAGE_SHIFT) << "a tie goes to shifts";
    close_status();
}

// A calendar schedule offers the + until lines follow an alternate date;
// then the alternate date button sets the alternate date, which the
// publish sends, and with Ctrl opens the alternate box, whose clearing of
// every line brings the + back.
TEST_F(PublishTest, TheAlternateDateButtonSetsTheAlternateDateAndOpensItsBox) {
    auto c = fx::small_call(2025);
    c.calls->publ = day_number(6, 3, 2025);
    str_set(doc.c_str(), &doc_fn);
    publish_kind = PAGE_CALL;
    ASSERT_NE(open_web_dialog(), nullptr);
    EXPECT_FALSE(shown(IDC_WEB_PUBLISH_KIND));
    EXPECT_EQ(line(IDC_WEB_PUBLISH_LABEL), "Publish schedule thru");
    EXPECT_TRUE(shown(IDC_WEB_ALT_SETUP));
    EXPECT_FALSE(shown(IDC_WEB_ALT_DATE));

    // The + opens the alternate box; a line marked there and a date set
    // bring the alternate date button in its place.
    c.calls->puba = day_number(2, 4, 2025);
    box_step = [](win_rec *) { fx::line_named("Med call")->alt_publish = 1; };
    {
        box_worker boxes;
        command(IDC_WEB_ALT_SETUP);
    }
    EXPECT_TRUE(shown(IDC_WEB_ALT_DATE));
    EXPECT_FALSE(shown(IDC_WEB_ALT_SETUP));
    EXPECT_EQ(line(IDC_WEB_ALT_DATE), "April 1, 2025");
    EXPECT_EQ(line(IDC_WEB_PUBLISH_DATE), "March 5, 2025");

    // A plain press away from its left edge picks the alternate date.
    set_cursor_pos(-1000, -1000);
    {
        box_worker boxes;
        command(IDC_WEB_ALT_DATE);
        EXPECT_EQ(picker_pages, 1);
    }
    EXPECT_EQ(c.calls->puba, day_number(31, 5, 2025) + 1);
    EXPECT_EQ(c.calls->publ, day_number(6, 3, 2025)) << "the primary date stays";
    EXPECT_EQ(line(IDC_WEB_ALT_DATE), "May 31, 2025");

    fake_kavri fake(service("YRSP=2025 1\n", "Your file is updated\n"));
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    command(IDC_WEB_SAVE);
    auto up = uploads(fake);
    ASSERT_EQ(up.size(), 1u) << msg();
    EXPECT_NE(body(up[0]).find("PUBA=" + std::to_string(day_number(31, 5, 2025) + 1) + "\n"),
              std::string::npos);
    close_status();

    // A press by its left edge, where its + is, opens the box; clearing
    // every line there brings the + back.
    ASSERT_NE(open_web_dialog(), nullptr);
    ASSERT_TRUE(shown(IDC_WEB_ALT_DATE));
    rect_rec r;
    ASSERT_TRUE(get_window_rect(get_item(web_hwnd, IDC_WEB_ALT_DATE), &r));
    set_cursor_pos(r.left + 5, (r.top + r.bottom) / 2);
    box_step = [](win_rec *box) { send_message(box, MSG_COMMAND, 1137, 0); };
    {
        box_worker boxes;
        command(IDC_WEB_ALT_DATE);
        EXPECT_EQ(picker_pages, 0) << "no date picker";
    }
    EXPECT_EQ(fx::line_named("Med call")->alt_publish, 0);
    EXPECT_TRUE(shown(IDC_WEB_ALT_SETUP));
    EXPECT_FALSE(shown(IDC_WEB_ALT_DATE));
    close_status();
}
