// Another box's combo of other groups' schedules: filled from the cached
// link list when it was fetched for the current login, else by asking the
// service (web operation 10); "-- Select --" ends the list and is chosen.
#include <gtest/gtest.h>

#include <string>

#include "model/calendar.h"
#include "panels/xwl_links.h"
#include "panels/xwl_list.h"
#include "platform/control.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "web/client_state.h"
#include "web/fake_kavri.h"
#include "web/operations.h"
#include "web/web_fixture.h"

namespace {

// Stands in for the password question: it gives an empty password and returns 0 without a dialog.
// The size is checked so that nothing is written into a buffer of length 0.
int no_password(char *buf, int size) {
    if (size) buf[0] = 0;
    return 0;
}

intptr_t plain_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    return default_window_proc(w, msg, wp, lp);
}

// Every test starts with an empty combo, no cached list, no login noted for it and an account
// number set; each then changes just what its case needs.
class XwlLists : public web_test {
  protected:
    win_rec *top = nullptr, *combo = nullptr;
    void SetUp() override {
        web_test::SetUp();
        admin_password_prompt = no_password;
        pending_checked = 0, web_year = 0;
        acad_sched = 0, sched_year = 2025;
        msgbox_test_mode(1);
        msgbox_clear();
        register_class("xwl_lists_test", plain_proc, 0, nullptr);
        top = create_window(0, "xwl_lists_test", "links", STYLE_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, 0,
                            nullptr);
        combo = create_control(CTL_COMBO, 900, "", (uint32_t)CS_DROPLIST | (uint32_t)STYLE_VISIBLE, 10, 10,
                               200, 20, top);
        // The cache is a global that outlives a test, so it is freed both here and in TearDown.
        str_free(&xwl_list_cache);
        xwl_cache_login[0] = 0;
        snprintf(settings.web_sid, sizeof settings.web_sid, "%s", "4711"); // an account at the service
    }
    void TearDown() override {
        settings.web_sid[0] = 0;
        destroy_window(top);
        str_free(&xwl_list_cache);
        admin_password_prompt = ask_admin_password;
        msgbox_test_mode(0);
        web_test::TearDown();
    }
    // The entries in list order, joined by commas, so that one comparison checks texts, order and
    // count.
    std::string entries() {
        std::string out;
        char t[80];
        for (int i = 0; i < list_count(combo); i++) {
            list_get_text(combo, i, t, sizeof t);
            out += (i ? "," : "") + std::string(t);
        }
        return out;
    }
    std::string chosen() {
        char t[80] = "";
        int i = list_get_sel(combo);
        // A negative index means nothing is selected, and the text then stays "".
        if (i >= 0) list_get_text(combo, i, t, sizeof t);
        return t;
    }
};

TEST_F(XwlLists, TheCacheOfTheSameLoginServesWithoutTheService) {
    // The reply differs from the cached list, so asking the service by mistake would show in the
    // entries as well as in the count.
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("99\tFresh\n")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // Records are parted by \r and their fields by tabs: number, name, then optional further
    // fields. Only the name is shown, so the second record reads just "South".
    str_set("12\tNorth clinic\r13\tSouth\t2023 2025\t+x", &xwl_list_cache);
    snprintf(xwl_cache_login, sizeof xwl_cache_login, "%s", settings.web_login);
    fill_xwl_targets(combo);
    EXPECT_EQ(fake.count(), 0);
    EXPECT_EQ(entries(), "North clinic,South,-- Select --") << "no \"by individual\" for another box";
    EXPECT_EQ(chosen(), "-- Select --");
    // The low 16 bits of an entry's data hold the record's number, 12 for "North clinic"; the mask
    // leaves the higher bits out of the check.
    EXPECT_EQ(list_get_data(combo, 0) & 0xffff, 12);
    // The global combo pointer must not be left set once the filling is done.
    EXPECT_EQ(xwl_fill_combo, nullptr);
}

TEST_F(XwlLists, AnotherLoginAsksTheService) {
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("21\tEast\r22\tWest\r")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    str_set("12\tNorth clinic", &xwl_list_cache);
    // A login other than the current one makes the cached list stale, so "North clinic" must not
    // turn up among the entries.
    snprintf(xwl_cache_login, sizeof xwl_cache_login, "%s", "someone else");
    fill_xwl_targets(combo);
    ASSERT_EQ(fake.count(), 1);
    // Operation 10 goes out as report 31.
    EXPECT_NE(fake.requests()[0].find("Rpt=31"), std::string::npos) << fake.requests()[0];
    EXPECT_EQ(entries(), "East,West,-- Select --");
    EXPECT_EQ(chosen(), "-- Select --");
    EXPECT_STREQ(xwl_cache_login, settings.web_login) << "the new list is kept for this login";
}

TEST_F(XwlLists, WithoutAnAccountNothingIsAsked) {
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("21\tEast\r")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // SetUp gave an account number; blanking it is what keeps the request from being sent, though
    // the fake stands ready to answer.
    settings.web_sid[0] = 0;
    fill_xwl_targets(combo);
    EXPECT_EQ(fake.count(), 0);
    EXPECT_EQ(entries(), "-- Select --");
    EXPECT_EQ(chosen(), "-- Select --");
}

// The targets of one other schedule come from the service's reply to
// operation 11, asked for that schedule's group.
TEST_F(XwlLists, TheTargetsOfAScheduleComeFromOperationEleven) {
    fake_kavri fake([](const std::string &, int) {
        return fake_reply{http_ok("31\tFellows\t2023 2025\r32\tResidents\r")};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    // Freed first, so that what is checked below can only come from this reply.
    str_free(&xwl_target_cache);
    // The operation takes its group from this global, which must be set before the call: 7 becomes
    // the ".7" in "Rpt=34.7". It is zeroed again right after.
    link_group = 7;
    web_transaction(11);
    link_group = 0;
    ASSERT_EQ(fake.count(), 1);
    EXPECT_NE(fake.requests()[0].find("Rpt=34.7"), std::string::npos) << fake.requests()[0];
    ASSERT_NE(xwl_target_cache, nullptr);
    // The \r between the records is kept, but the one that ended the reply is dropped.
    EXPECT_STREQ(xwl_target_cache, "31\tFellows\t2023 2025\r32\tResidents") << "the reply's lines";
    // TearDown frees only xwl_list_cache, so this test has to free the target cache itself.
    str_free(&xwl_target_cache);
}

} // namespace
