// Opening from Kavri against the fake service: the check-out query, the
// year question, the scrambled download, the service's "no file", the
// downloads that fail part way, and the release of the check-out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "model/checkout_user.h"
#include "model/pages.h"
#include "model/text.h"
#include "panels/xwl_list.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "schedfile/header.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "schedfile/scrambler.h"
#include "schedfile/title.h"
#include "schedfile/writer.h"
#include "schedfile/year_range.h"
#include "schedfile/clipboard.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "shell/settings.h"
#include "shell/startup_support.h"
#include "support/files.h"
#include "support/service_copy.h"
#include "web/client_state.h"
#include "web/fake_kavri.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"
#include "web/web_fixture.h"
#include "web/support_tools.h"
#include "web/xsched.h"

namespace {

std::string last_shown() {
    int n = msgbox_shown_count();
    return n ? msgbox_shown_text(n - 1) : "";
}

int asked_first, asked_second, year_answer;
int scripted_year(int first, int second) {
    asked_first = first, asked_second = second;
    return year_answer;
}

class RetrieveTest : public web_test {
  protected:
    std::string dir;
    int saved_year = 0, saved_month = 0;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("retrieve");
        fx::use_backup_folder(dir);
        checkout_year_prompt = scripted_year;
        asked_first = asked_second = 0, year_answer = 0;
        saved_year = today_year, saved_month = today_month;
        pending_checked = 0, web_year = 0, no_checkout = 0, from_kavri = 0;
        chko_str[0] = 0, gets_name[0] = 0, reply_sid[0] = 0;
        forget_department_prompt();
        service_year_count = 0, kavri_year_range[0] = kavri_year_range[1] = 0;
        clear_year_files(1);
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        today_year = saved_year, today_month = saved_month;
        checkout_year_prompt = ask_checkout_year;
        clear_year_files(1);
        msgbox_test_mode(0);
        fx::forget_backup_folder();
        str_free(&doc_fn);
        web_test::TearDown();
    }
    static std::string body(const std::string &req) { return req.substr(req.find("\r\n\r\n") + 4); }
    // A saved call schedule of 2025 as the service keeps it: scrambled.
    std::string service_copy(int year = 2025) {
        fx::small_call(year);
        std::string bytes = service_copy_bytes(dir);
        fx::call_schedule(2025); // an empty document of the open year again
        return bytes;
    }
    static void put(const std::string &path, const std::string &bytes) {
        FILE *f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};

TEST_F(RetrieveTest, OpeningChecksOutAndOpensTheUnscrambledDownload) {
    std::string copy = service_copy();
    ASSERT_EQ(copy.rfind("!2025!", 0), 0u) << "the service's mark";
    std::vector<std::string> asked = retrieve_served(copy);
    EXPECT_EQ(web_failed, 0) << msg();
    ASSERT_EQ(asked.size(), 2u);
    char user[40] = "";
    get_checkout_user(user, sizeof user, 2025);
    std::string q = body(asked[1]);
    std::string want = std::string("Syr=2025&Gets=S42_0.sch&Chkout=") + user + " on ";
    EXPECT_EQ(q.rfind(want, 0), 0u) << q;
    EXPECT_EQ(std::string(chko_str).rfind(std::string(user) + " on ", 0), 0u) << chko_str;
    std::string chk = checkout_file_name(2025);
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_EQ(std::string(doc_fn), chk);
    EXPECT_NE(std::string(window_title_text()).find("checkout_25"), std::string::npos) << window_title_text();
    EXPECT_EQ(from_kavri, 2);
    EXPECT_NE(find_page_by_type(PAGE_CALL), nullptr) << "the downloaded schedule is the open one";
}

// The check-out of a hosted start: the password check, then the schedule
// opened from the service and held for this user; a service that is not
// there tells so and opens nothing.
TEST_F(RetrieveTest, CheckingOutAtStartOpensTheServicesSchedule) {
    std::string copy = service_copy();
    fake_kavri fake([&](const std::string &req, int) {
        return fake_reply{
            http_ok(req.find("Gets=") == std::string::npos ? std::string("YRSP=2025 1\n") : copy)};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    EXPECT_EQ(check_out_schedule(0, -2025), 1) << msg();
    auto asked = fake.requests();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(body(asked[0]).rfind("Msgo=2&", 0), 0u) << "the password check comes first";
    EXPECT_NE(body(asked.back()).find("Syr=2025&Gets=S42_0.sch&Chkout="), std::string::npos);
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_EQ(std::string(doc_fn), checkout_file_name(2025));
    EXPECT_NE(chko_str[0], 0) << "the check-out is held";
    EXPECT_EQ(chko_busy, 0);

    str_free(&doc_fn);
    fake_kavri gone([](const std::string &, int) { return fake_reply{"HTTP/1.0 500 Oops\r\n\r\n"}; });
    snprintf(test_server, sizeof test_server, "%s", gone.url().c_str());
    msgbox_clear();
    EXPECT_EQ(check_out_schedule(0, -2025), 0);
    EXPECT_EQ(doc_fn, nullptr);
    EXPECT_EQ(last_shown(), "Couldn't check schedule out from Kavri.");
}

TEST(SupportRetrieval, UrlDecodeTakesTheFormEscapes) {
    struct {
        const char *in, *out;
    } cases[] = {{"chief+of+staff", "chief of staff"},
                 {"a%2Bb%2fc", "a+b/c"},
                 {"100%", "100%"},
                 {"%zz", "%zz"},
                 {"&euro;5", "\x80"
                             "5"},
                 {"", ""}};
    for (auto &c : cases) {
        char t[40];
        snprintf(t, sizeof t, "%s", c.in);
        url_decode(t);
        EXPECT_STREQ(t, c.out) << c.in;
    }
}

// The support start: the login on the Clipboard is looked up at the built-in
// host, and the schedule it names is downloaded, checked and opened without
// a check-out. A reply naming a folder is refused.
TEST_F(RetrieveTest, TheSupportStartOpensTheSchedulesOfTheLoginOnTheClipboard) {
    std::string copy = service_copy();
    std::string named = "FILE=S42_0.sch\n";
    fake_kavri fake([&](const std::string &req, int) {
        return fake_reply{http_ok(req.find("Msgo=27s") != std::string::npos ? named : copy)};
    });
    char saved_host[sizeof builtin_host];
    snprintf(saved_host, sizeof saved_host, "%s", builtin_host);
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    today_year = 2025;
    support_mode = 7;
    ASSERT_EQ(text_to_clipboard("Msgo=3&Lo=chief+one&Syr=2025"), 1);
    char last[300] = "";
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 1) << msg();
    auto asked = fake.requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(body(asked[0]).rfind("Msgo=27s&Lo=chief one", 0), 0u) << body(asked[0]);
    EXPECT_NE(body(asked[1]).find("Gets=S42_0.sch"), std::string::npos);
    EXPECT_EQ(body(asked[1]).find("Chkout="), std::string::npos) << "a support copy is not checked out";
    EXPECT_TRUE(support_copy);
    EXPECT_NE(find_page_by_type(PAGE_CALL), nullptr);

    named = "FILE=../../etc/x.sch\n";
    char name[80] = "chief";
    EXPECT_EQ(lookup_login_file(name, (int)sizeof name), 0);
    EXPECT_STREQ(name, "chief");
    EXPECT_EQ(text_to_clipboard("Lo=a;b"), 1);
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 0) << "a text with a forbidden character";
    support_mode = 0, support_copy = 0;
    snprintf(builtin_host, sizeof builtin_host, "%s", saved_host);
}

int support_department_answer;
int scripted_support_department(char *buf, int size) {
    snprintf(buf, (size_t)size, "%d", support_department_answer);
    return support_department_answer;
}

// A support session asked again (its activation with Shift and Ctrl): the
// login on the Clipboard names a file that no support folder holds; the
// password check of the stored account login gives the group's account id,
// the department prompt its number, and the user is asked to get that
// department's schedule of this year, which opens as a support copy. A
// copy in the support folder opens instead; a service without a file for
// the account is not asked for one; a lookup that fails asks nothing more.
TEST_F(RetrieveTest, ASupportSessionAsksToGetTheGroupsDepartmentScheduleNoSupportFolderHolds) {
    std::string copy = service_copy();
    std::string lookup = "FILE=S42_0.sch\n";
    fake_kavri fake([&](const std::string &req, int) {
        if (req.find("Msgo=27s") != std::string::npos) return fake_reply{http_ok(lookup)};
        if (req.find("Msgo=2&") != std::string::npos) return fake_reply{http_ok("SIID=S42\nYRSP=2025 1\n")};
        return fake_reply{http_ok(copy)};
    });
    char saved_host[sizeof builtin_host];
    snprintf(saved_host, sizeof saved_host, "%s", builtin_host);
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    int (*kept_prompt)(char *, int) = department_prompt;
    department_prompt = scripted_support_department;
    support_department_answer = 3;
    today_year = 2025;
    support_mode = 0, support_session = 1, support_copy = 0;
    ASSERT_EQ(text_to_clipboard("Lo=chief+one"), 1);
    msgbox_push_answer(ID_YES);
    char last[600] = "";
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 0);
    auto asked = fake.requests();
    ASSERT_EQ(asked.size(), 3u) << msg();
    EXPECT_EQ(body(asked[0]).rfind("Msgo=27s&Lo=chief one", 0), 0u) << body(asked[0]);
    EXPECT_EQ(body(asked[1]).rfind("Msgo=2&Lo=secret", 0), 0u) << body(asked[1]);
    EXPECT_NE(body(asked[2]).find("Syr=2025&Gets=S42_3.sch"), std::string::npos) << body(asked[2]);
    EXPECT_EQ(body(asked[2]).find("Chkout="), std::string::npos) << "a support copy is not checked out";
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Get the 2025 schedule for S42_3.sch?");
    EXPECT_TRUE(support_copy);
    EXPECT_STREQ(support_login, "chief one");
    EXPECT_STREQ(support_file, "S42_0.sch");

    // A copy of the named file in this year's support folder opens as it is.
    fx::small_call(2025);
    std::string folder = put_support_copy(dir, 2025, "S42_0.sch");
    ASSERT_FALSE(folder.empty());
    msgbox_clear();
    int before = fake.count();
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 0);
    EXPECT_EQ(fake.count(), before + 1) << "only the lookup";
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_EQ(std::string(doc_fn), folder + "S42_0.sch");
    EXPECT_EQ(msgbox_shown_count(), 0);
    remove((folder + "S42_0.sch").c_str());
    remove((folder + "S42_0.lok").c_str());

    // The service says the account has no file: nothing is asked.
    lookup = "FILE=S42_0.sch\nNOFI=1\n";
    msgbox_clear();
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 0);
    EXPECT_EQ(msgbox_shown_count(), 0);
    // A login the service does not know: nothing more is asked or sent.
    lookup = "";
    before = fake.count();
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 0);
    EXPECT_EQ(fake.count(), before + 1);
    EXPECT_EQ(msgbox_shown_count(), 0);
    // Without a support state the retrieval does nothing.
    support_session = 0;
    before = fake.count();
    EXPECT_EQ(support_retrieval(last, (int)sizeof last), 0);
    EXPECT_EQ(fake.count(), before);

    department_prompt = kept_prompt;
    support_copy = 0, support_login[0] = support_file[0] = 0;
    snprintf(builtin_host, sizeof builtin_host, "%s", saved_host);
}

// A download that names other groups' schedules (its XEFL line) fetches
// them beside the opened schedule.
TEST_F(RetrieveTest, ADownloadNamingLinkedSchedulesFetchesThem) {
    fx::small_call(2025);
    std::string copy = saved_schedule_bytes(dir) + "XEFL=|Peds^S77_0\n";
    fx::call_schedule(2025);
    std::vector<std::string> asked = retrieve_served(copy);
    EXPECT_EQ(web_failed, 0) << msg();
    ASSERT_GE(asked.size(), 3u) << "the linked schedule was never asked for";
    bool linked = false;
    for (const std::string &r : asked) linked = linked || r.find("S77_0") != std::string::npos;
    EXPECT_TRUE(linked);
    clear_xsched_links();
}

int department_answer, department_asks;
int scripted_department(char *buf, int size) {
    department_asks++;
    snprintf(buf, (size_t)size, "%d", department_answer);
    web_department = 0;
    return department_answer;
}

// An account of several departments: its "_0.sch" asks once which
// department; the retrieval then runs as that department's login and
// fetches its schedule. No choice sends nothing more.
TEST_F(RetrieveTest, AMultiDepartmentAccountAsksOnceForTheDepartmentAndOpensItsSchedule) {
    std::string copy = service_copy();
    fake_kavri fake([&](const std::string &req, int) {
        return fake_reply{http_ok(req.find("Gets=") != std::string::npos ? copy : "YRSP=2025 1\nSIID=S42\n")};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    snprintf(settings.web_sid, sizeof settings.web_sid, "%s", "S42");
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "S42 chiefpw");
    str_set("\t3 Peds nights|pedslogin\n\t4 Surgery|surglogin\n", &xwl_list_cache);
    int (*kept_prompt)(char *, int) = department_prompt;
    department_prompt = scripted_department;
    held_admin_pwd = admin_pwd, held_admin_pwd_size = (int)sizeof admin_pwd;
    department_answer = 3, department_asks = 0;
    web_transaction(4);
    EXPECT_EQ(web_failed, 0) << msg();
    EXPECT_EQ(department_asks, 1);
    ASSERT_EQ(fake.count(), 3);
    EXPECT_NE(body(fake.requests()[1]).find("&Lo=pedslogin&"), std::string::npos) << body(fake.requests()[1]);
    std::string q = body(fake.requests()[2]);
    EXPECT_EQ(q.rfind("Syr=2025&Gets=S42_3.sch&Syr=0&Chkout=", 0), 0u) << q;
    EXPECT_STREQ(admin_pwd, "S42 chiefpw");
    EXPECT_NE(find_page_by_type(PAGE_CALL), nullptr) << "the department's schedule is open";
    EXPECT_EQ(department_mode, 1);

    // Asked once: the next retrieval of "_0.sch" goes straight on.
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    web_transaction(4);
    EXPECT_EQ(department_asks, 1);

    forget_department_prompt();
    department_answer = 0;
    int before = fake.count();
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    web_transaction(4);
    EXPECT_EQ(department_asks, 2);
    EXPECT_EQ(fake.count(), before + 1) << "only the password check: no department, no download";
    department_prompt = kept_prompt;
    str_free(&xwl_list_cache);
    mem_zero(admin_pwd, sizeof admin_pwd);
    settings.web_sid[0] = 0;
}

TEST_F(RetrieveTest, BadDownloadsLeaveEveryFileAsItWas) {
    fx::call_schedule(2025);
    std::string chk = checkout_file_name(2025);
    put(chk, "the working copy\n");
    std::string saved = dir + "mine.sch";
    put(saved, "the saved file\n");
    const std::string cases[] = {
        "HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\nnope\n",
        "HTTP/1.0 200 OK\r\nContent-Length: 9000\r\n\r\n" + std::string(300, 'x'),
        http_ok("NOFI=1\n"),
    };
    for (auto &reply : cases) {
        fake_kavri fake([&](const std::string &, int i) {
            return fake_reply{i == 0 ? http_ok("YRSP=2025 1\n") : reply};
        });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        msgbox_clear();
        open_field_up = 1; // as the Open dialog asks: the failure goes to a message box
        web_transaction(4);
        open_field_up = 0;
        EXPECT_EQ(web_failed, 1) << reply.substr(0, 30);
        EXPECT_EQ(read_file(chk), "the working copy\n") << reply.substr(0, 30);
        EXPECT_EQ(read_file(saved), "the saved file\n");
        EXPECT_EQ(fopen((chk + ".dl").c_str(), "rb"), nullptr);
    }
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(msgbox_shown_count() - 1),
                 "There is no 2025 schedule on your kavri account.");
}

// The open schedule as the writer sees it, with the save time fixed: two
// images are equal when nothing in the document changed.
std::string open_schedule_image() {
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    info.now = plat_tm{};
    info.today_jd = 0;
    FILE *f = tmpfile();
    write_schedule(f, &info);
    std::string bytes;
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    fclose(f);
    return bytes;
}

// Replies of status 200 that are not a schedule: each is refused before
// it touches the working copy or the open schedule, and the user is told
// what came. 100 MB of noise without a length is cut off at the download
// limit, its partial file removed.
TEST_F(RetrieveTest, AReplyThatIsNoScheduleReplacesNothingAndSaysWhatCame) {
    fx::small_call(2025);
    std::string chk = checkout_file_name(2025);
    cancelled = 0;
    ASSERT_EQ(save_schedule(0, chk.c_str()), 1);
    const std::string copy = read_file(chk), image = open_schedule_image();
    ASSERT_EQ(copy.rfind("**", 0), 0u);
    std::string noise(5000, 0);
    unsigned seed = 7;
    for (char &c : noise) c = (char)((seed = seed * 1103515245u + 12345u) >> 16);
    noise[0] = '\x8f'; // not the scramble mark
    const std::string kept = "\r\rThe schedule on screen and your working copy were not changed.";
    const struct {
        const char *name;
        std::string reply;
        std::string said; // the message, or its beginning when it ends in "..."
    } cases[] = {
        {"maintenance page",
         http_ok("<html><head><title>Down for maintenance</title></head><body>Back at 6</body></html>\n"),
         "Kavri sent a web page in place of the 2025 schedule:\rDown for maintenance" + kept},
        {"random bytes", http_ok(noise),
         "What came from Kavri is not the 2025 schedule (5000 bytes beginning \"..."},
        {"service error", http_ok("WERR=7\n"), "Kavri couldn't send the 2025 schedule (error 7)." + kept},
        {"long line", http_ok(std::string(20000, 'A')),
         "What came from Kavri is not the 2025 schedule (20000 bytes beginning \"" + std::string(40, 'A') +
             "\")." + kept},
        {"100 MB without a length", "HTTP/1.0 200 OK\r\n\r\n" + std::string(100u << 20, 'j'),
         "The reply from Kavri was larger than 64 MB and was not kept."},
    };
    for (const auto &c : cases) {
        fake_kavri fake([&](const std::string &, int i) {
            return fake_reply{i == 0 ? http_ok("YRSP=2025 1\n") : c.reply};
        });
        snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
        msgbox_clear();
        open_field_up = 1; // as the Open dialog asks: the failure goes to a message box
        web_transaction(4);
        open_field_up = 0;
        EXPECT_EQ(web_failed, 1) << c.name;
        EXPECT_EQ(fake.count(), 2) << c.name;
        EXPECT_EQ(read_file(chk) == copy, true) << c.name << ": the working copy changed";
        EXPECT_EQ(open_schedule_image() == image, true) << c.name << ": the open schedule changed";
        EXPECT_EQ(fopen((chk + ".dl").c_str(), "rb"), nullptr) << c.name;
        ASSERT_EQ(msgbox_shown_count(), 1) << c.name;
        std::string said = msgbox_shown_text(0);
        if (c.said.size() > 3 && c.said.compare(c.said.size() - 3, 3, "...") == 0)
            EXPECT_EQ(said.rfind(c.said.substr(0, c.said.size() - 3), 0), 0u) << c.name << ": " << said;
        else
            EXPECT_EQ(said, c.said) << c.name;
    }
}

// The service may send a download elsewhere once: a 302 with its
// "Location:" and an empty body is followed, and the schedule arrives.
TEST_F(RetrieveTest, ARedirectedDownloadArrives) {
    std::string copy = service_copy();
    std::string self;
    fake_kavri fake([&](const std::string &, int i) {
        if (i == 1)
            return fake_reply{"HTTP/1.0 302 Found\r\nLocation: " + self +
                              "/cgi-bin/qvd\r\nContent-Length: 0\r\n\r\n"};
        return fake_reply{http_ok(i == 0 ? std::string("YRSP=2025 1\n") : copy)};
    });
    self = fake.url();
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    open_field_up = 1; // a failure goes to a message box
    web_transaction(4);
    open_field_up = 0;
    EXPECT_EQ(web_failed, 0) << msg() << "|" << last_shown();
    ASSERT_EQ(fake.count(), 3);
    EXPECT_EQ(body(fake.requests()[2]), body(fake.requests()[1])) << "the same query again";
    ASSERT_NE(doc_fn, nullptr);
    EXPECT_EQ(std::string(doc_fn), checkout_file_name(2025));
    EXPECT_NE(find_page_by_type(PAGE_CALL), nullptr) << "the downloaded schedule is the open one";
    clear_redirect();
}

TEST_F(RetrieveTest, ATwoYearAccountAsksWhichYear) {
    std::string copy = service_copy(2026);
    fake_kavri fake([&](const std::string &req, int) {
        bool download = req.find("&Gets=") != std::string::npos && req.find("Msgo=") == std::string::npos;
        return fake_reply{http_ok(download ? copy : std::string("YRSP=2025 2\n"))};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    today_year = 2025, today_month = 10;
    year_answer = 0; // Cancel: nothing is fetched
    web_transaction(4);
    EXPECT_EQ(asked_first, 2025);
    EXPECT_EQ(asked_second, 2026);
    EXPECT_EQ(fake.count(), 1);
    year_answer = 2026;
    web_transaction(4);
    ASSERT_EQ(fake.count(), 3);
    EXPECT_EQ(body(fake.requests()[2]).rfind("Syr=2026&", 0), 0u) << body(fake.requests()[2]);
}

TEST_F(RetrieveTest, TheYearButtonsReadTheServicesYears) {
    for (int block : {1, 0}) {
        acad_sched = (unsigned char)block;
        win_rec *dlg = create_dialog("CHECKOUTYR", nullptr, nullptr, 0);
        ASSERT_NE(dlg, nullptr);
        set_year_range_texts(dlg, 2025);
        char a[32], b[32];
        get_dlg_item_text(dlg, IDC_CHKYR_FIRST, a, sizeof a);
        get_dlg_item_text(dlg, IDC_CHKYR_SECOND, b, sizeof b);
        EXPECT_STREQ(a, block ? "2025 - 2026" : "2025");
        EXPECT_STREQ(b, block ? "2026 - 2027" : "2026");
        destroy_window(dlg);
    }
    acad_sched = 0;
}

TEST_F(RetrieveTest, ReleasingSendsEveryOtherOpenYear) {
    fx::small_call(2025);
    snprintf(chko_str, sizeof chko_str, "%s", "me on Mar 1 9:00 2025");
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    add_year_file(2026, (dir + "y26.sch").c_str(), "me on Mar 1 9:00 2025", 0);
    add_year_file(2024, (dir + "y24.sch").c_str(), nullptr, 0);
    from_kavri = 2;
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("OK\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    web_transaction(5);
    EXPECT_EQ(web_failed, 0) << msg();
    ASSERT_EQ(fake.count(), 2);
    EXPECT_EQ(body(fake.requests()[1]), "Gets=S42_0.sch&Syr=2025:" + std::to_string(calendar_years()) +
                                            ".2025&Chkout=&Othyr=2026&Othyr=2024\n");
    EXPECT_STREQ(chko_str, "");
    EXPECT_EQ(from_kavri, 0);
    EXPECT_EQ(year_file_flag(2026), 0);
}

} // namespace
