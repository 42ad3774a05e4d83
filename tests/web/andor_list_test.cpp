// The Andor list: asked of the built-in service host whatever server the
// scheduler named, its reply read through and dropped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixture.h"
#include "platform/system.h"
#include "web/fake_kavri.h"
#include "web/host_keeper.h"
#include "web/hosts.h"
#include "web/shad_ids.h"
#include "web/web_fixture.h"

namespace {

// Runs fetch_andor_list once with a list in the reply and once with a 500 status, each time
// against a fresh fake_kavri that builtin_host points at. The keeper member saves that host when
// the fixture is built and restores it when the fixture is destroyed, so the cases may overwrite
// it freely.
class AndorList : public web_test {
  protected:
    std::string dir;
    builtin_host_keeper host;
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("andor");
    }
    // Looks for the reply under a name made from the process id. The folder string must already
    // end in a separator, since the name is simply appended.
    bool reply_file_left() {
        std::string path = dir + "andor_" + std::to_string(plat_process_id()) + ".dat";
        FILE *f = fopen(path.c_str(), "rb");
        bool left = f != nullptr;
        if (f) fclose(f);
        return left;
    }
};

TEST_F(AndorList, TheBuiltInHostIsAskedAndNothingOfTheReplyStays) {
    struct {
        const char *what;
        std::string reply;
        int got;
    } cases[] = {
        {"a list came", http_ok("1\tCharge\n2\tFloat\n"), 1},
        {"the service failed", "HTTP/1.0 500 Server Error\r\n\r\n", 0},
    };
    for (auto &c : cases) {
        fake_kavri fake([&](const std::string &, int) { return fake_reply{c.reply}; });
        snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
        // Differs from the fake's address, so a request sent here would leave the fake's count at
        // 0.
        snprintf(test_server, sizeof test_server, "%s", "http://127.0.0.1:1"); // the scheduler's own server
        EXPECT_EQ(fetch_andor_list(), c.got) << c.what;
        ASSERT_EQ(fake.count(), 1) << c.what << ": the built-in host was asked";
        EXPECT_NE(fake.requests()[0].find("Lo=secret&Msgo=48"), std::string::npos) << c.what;
        EXPECT_STREQ(test_server, "http://127.0.0.1:1") << c.what << ": the own server is put back";
        EXPECT_FALSE(reply_file_left()) << c.what;
    }
}

} // namespace
