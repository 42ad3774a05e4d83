// Help and the service's pages: which address each opens, the two URL
// escapes, what is refused and the message that names the local help
// page, and the waited-for helper programs.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "dialog_fixture.h"
#include "platform/process.h"
#include "shell/browser.h"
#include "shell/commands.h"
#include "shell/config.h"
#include "shell/dispatch.h"
#include "shell/hot_spots.h"
#include "support/clock.h"

namespace {

struct BrowserTest : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        url_test_mode(1);
        url_clear();
        server_host[0] = 0;
    }
    void TearDown() override {
        server_host[0] = 0;
        url_clear();
        url_test_mode(0);
        DialogTest::TearDown();
    }
    static std::string last_url() {
        int n = url_opened_count();
        return n ? url_opened(n - 1) : "";
    }
};

TEST(BrowserEscapes, plus_and_hash) {
    struct {
        const char *text;
        int size;
        const char *plus;
    } cases[] = {
        {"ann+lee+md", 64, "ann%2blee%2bmd"}, // a login with two "+"
        {"", 64, ""},
        {nullptr, 64, ""},
        {"ab+c", 5, "ab"}, // an escape that does not fit is left out whole
        {"ab+c", 6, "ab%2b"},
    };
    for (const auto &c : cases) {
        char out[64];
        escape_plus(c.text, out, c.size);
        EXPECT_STREQ(out, c.plus) << (c.text ? c.text : "(null)") << " in " << c.size;
    }
    char url[64] = "https://h/Help.shtml#top#x";
    EXPECT_EQ(escape_hash(url, sizeof url), (int)strlen("https://h/Help.shtml%23top%23x"));
    EXPECT_STREQ(url, "https://h/Help.shtml%23top%23x");
    char small[12] = "a#b#c#d";
    escape_hash(small, sizeof small);
    EXPECT_STREQ(small, "a%23b%23c%2"); // cut to the buffer
}

// Each way to help opens the service's page; the local test server is
// spoken to over plain http, any other custom server is not used.
TEST_F(BrowserTest, pages_by_command_and_host) {
    struct {
        const char *host;
        unsigned cmd;
        const char *url;
    } cases[] = {
        {"", CMD_HELP, "https://www.kavri.net/Help.shtml"},
        {"127.0.0.1", CMD_HELP, "http://127.0.0.1/Help.shtml"},
        {"10.1.2.3", CMD_HELP, "https://www.kavri.net/Help.shtml"},
        {"", CMD_NEWS, "https://www.kavri.net/Newsfeed.shtml"},
        {"127.0.0.1", CMD_NEWS, "http://127.0.0.1/Newsfeed.shtml"},
    };
    for (const auto &c : cases) {
        snprintf(server_host, sizeof server_host, "%s", c.host);
        url_clear();
        do_command(c.cmd, 0);
        EXPECT_EQ(last_url(), c.url) << c.host << " " << c.cmd;
    }
    EXPECT_EQ(msgbox_shown_count(), 0);
}

TEST_F(BrowserTest, numbered_help_pages_always_https) {
    EXPECT_EQ(open_help_page_web(159), 1);
    EXPECT_EQ(last_url(), "https://www.kavri.net/cgi-bin/qvd?Page=Help:159");
    snprintf(server_host, sizeof server_host, "%s", "127.0.0.1");
    open_help_page_web(1);
    EXPECT_EQ(last_url(), "https://127.0.0.1/cgi-bin/qvd?Page=Help:1");
}

TEST_F(BrowserTest, hash_goes_escaped) {
    EXPECT_EQ(browser_launch("https://www.kavri.net/Help.shtml#clinics"), 1);
    EXPECT_EQ(last_url(), "https://www.kavri.net/Help.shtml%23clinics");
}

// What is not a web or file address, and an address too long once
// escaped, opens nothing; the user is told where the local help page is,
// and that page is there.
TEST_F(BrowserTest, refusals_name_the_local_help_page) {
    std::string at_limit = "https://h/" + std::string(BROWSER_URL_MAX - 10, 'a');
    std::string over = at_limit + "b";
    std::string over_by_hash = "https://h/" + std::string(BROWSER_URL_MAX - 12, 'a') + "#";
    const char *refused[] = {"javascript:alert(1)", "mailto:x@y.z",      "https://", "",
                             over.c_str(),          over_by_hash.c_str()};
    for (const char *url : refused) {
        msgbox_clear();
        url_clear();
        EXPECT_EQ(browser_launch(url), 0) << url;
        EXPECT_EQ(url_opened_count(), 0) << url;
        ASSERT_EQ(msgbox_shown_count(), 1) << url;
        std::string text = msgbox_shown_text(0);
        EXPECT_EQ(text.rfind("I could not launch your browser with the command\r\rxdg-open \"", 0), 0u)
            << text;
        EXPECT_NE(text.find("Please report the problem to support@kavri.net."), std::string::npos);
        size_t at = text.find("view the file:\r\r");
        ASSERT_NE(at, std::string::npos);
        std::string page = text.substr(at + 16, text.find("\r\r", at + 16) - at - 16);
        EXPECT_NE(page.find("/help/Help.html"), std::string::npos) << page;
        EXPECT_EQ(access(page.c_str(), R_OK), 0) << page;
    }
    msgbox_clear();
    EXPECT_EQ(browser_launch(at_limit.c_str()), 1);
    EXPECT_EQ(browser_launch("file:///tmp/x.html"), 1);
    EXPECT_EQ(msgbox_shown_count(), 0);
}

// The help hot spot of a view opens help page 1.
TEST_F(BrowserTest, view_help_hot_spot) {
    new_obj(OBJ_HOTSPOT, "help");
    hotspot_rec *h = (hotspot_rec *)found_obj;
    h->owner = main_hwnd;
    h->command = (int)HOT_KIND_VIEW_HELP | (int)HOT_TAKES_LEFT;
    h->left = h->top = 0;
    h->right = h->bottom = 10;
    hot_spot_click(h->id, HOT_LEFT);
    EXPECT_EQ(last_url(), "https://www.kavri.net/cgi-bin/qvd?Page=Help:1");
}

TEST(RunAndWait, start_exit_and_time_out) {
    proc_spec ok = {"true", nullptr, nullptr, nullptr, nullptr, nullptr};
    proc_spec bad = {"false", nullptr, nullptr, nullptr, nullptr, nullptr};
    proc_spec none = {"/nonexistent/curl", nullptr, nullptr, nullptr, nullptr, nullptr};
    int code = 99;
    EXPECT_EQ(run_and_wait(&ok, &code), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(run_and_wait(&bad, &code), 1);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(run_and_wait(&none, &code), -1);
    EXPECT_EQ(code, -1);
    const char *args[] = {"30", nullptr};
    proc_spec slow = {"sleep", args, nullptr, nullptr, nullptr, nullptr};
    test_clock clock(1000);
    EXPECT_EQ(run_and_wait(&slow, &code), 0);
    EXPECT_EQ(code, -1);
}

} // namespace
