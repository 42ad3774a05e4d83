// The state every web test starts from: no proxy, no custom server but the
// fake's, no stored redirect, no check-out, no account id of a reply, no
// transfer running, no operation in progress.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/process.h"
#include "schedfile/save.h"
#include "shell/settings.h"
#include "support/files.h"
#include "web/fake_kavri.h"
#include "web/hosts.h"
#include "web/ntlm.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"
#include "web/transport.h"

inline char test_server[WEB_HOST_SIZE];

class web_test : public ::testing::Test {
  protected:
    void SetUp() override {
        custom_server = test_server, custom_server_size = sizeof test_server;
        test_server[0] = 0;
        settings.proxy_text[0] = 0;
        settings.use_https = 0;
        snprintf(settings.web_login, sizeof settings.web_login, "%s", "secret");
        clear_redirect();
        web_busy = 0, web_err = 0, web_cmd = 0, size_error = 0, curl_mode = 0, ssle_level = 0;
        dl_fp = nullptr, dl_target = nullptr, no_reply_handling = 0, reply_marker = nullptr;
        // No check-out left by an earlier test: releasing one would ask a
        // service that is gone and show its error box.
        chko_str[0] = 0;
        // No account id of an earlier reply: a download of "<id>_0.sch"
        // would ask for a department, once more as the prompt is forgotten.
        reply_sid[0] = 0;
        forget_department_prompt();
        upload_head = nullptr, upload_head_len = 0;
        proxy_user[0] = 0, proxy_pwd_form[0] = 0, proxy_pwd_reader = nullptr;
        proxy_account_prompt = nullptr, proxy_pwd_protect = nullptr;
        str_free(&web_msg);
        url_test_mode(1);
        url_clear();
    }
    void TearDown() override {
        custom_server = nullptr, custom_server_size = 0;
        url_test_mode(0);
    }
    // The message of the last transfer, "" none.
    static std::string msg() { return web_msg ? web_msg : ""; }
};

// The open schedule as the program saves it, for a fake service to send:
// written to a file in dir, read back and removed.
inline std::string saved_schedule_bytes(const std::string &dir) {
    std::string path = dir + "saved_for_fake.sch";
    EXPECT_EQ(save_schedule(0, path.c_str()), 1);
    std::string bytes = read_file(path);
    remove(path.c_str());
    str_free(&doc_fn);
    return bytes;
}

// Retrieves "S42_0.sch" from a fake service that answers with its year list,
// then with copy; the requests the service got.
inline std::vector<std::string> retrieve_served(const std::string &copy) {
    fake_kavri fake([&](const std::string &, int i) {
        return fake_reply{http_ok(i == 0 ? std::string("YRSP=2025 1\n") : copy)};
    });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    snprintf(gets_name, sizeof gets_name, "%s", "S42_0.sch");
    web_transaction(4);
    return fake.requests();
}
