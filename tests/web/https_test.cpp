// HTTPS through curl against a TLS fake whose key and certificate the test
// makes: curl checks the fake's certificate (the test names its own bundle
// through curl's CURL_CA_BUNDLE), the query reaches the fake byte for byte
// and never appears in curl's arguments, and every failure ends the
// transfer without a plain-socket try.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/term.h"
#include "platform/process.h"
#include "model/paths.h"
#include "support/files.h"
#include "web/disk_watch.h"
#include "web/fake_kavri.h"
#include "web/web_fixture.h"

namespace {

// Runs a program from an argument vector and waits; its exit code.
int run(const char *program, std::initializer_list<const char *> args) {
    std::vector<const char *> v(args);
    v.push_back(nullptr);
    proc_spec spec = {};
    spec.program = program;
    spec.args = v.data();
    proc_rec *p = proc_start(&spec);
    if (!p) return -1;
    proc_wait(p, 60000);
    int code = proc_exit_code(p);
    proc_release(p);
    return code;
}

// A key and a self-signed certificate for 127.0.0.1 in the data folder.
void make_cert(const std::string &stem) {
    std::string key = stem + ".key", crt = stem + ".crt";
    ASSERT_EQ(run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key.c_str(), "-out",
                              crt.c_str(), "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                              "subjectAltName=IP:127.0.0.1"}),
              0);
}

class HttpsTest : public web_test {
  protected:
    std::string dir, args_log;
    void SetUp() override {
        web_test::SetUp();
        dir = data_dir;
        make_cert(dir + "ours");
        setenv("CURL_CA_BUNDLE", (dir + "ours.crt").c_str(), 1);
        // A stand-in for curl that notes its arguments and runs the real one.
        args_log = dir + "curl_args.log";
        std::string wrapper = dir + "curl_wrapper";
        FILE *f = fopen(wrapper.c_str(), "w");
        fprintf(f, "#!/bin/sh\nprintf '%%s\\n' \"$@\" >> '%s'\nexec curl \"$@\"\n", args_log.c_str());
        fclose(f);
        chmod(wrapper.c_str(), 0700);
        snprintf(curl_program, sizeof curl_program, "%s", wrapper.c_str());
        curl_avail = -1;
    }
    void TearDown() override {
        unsetenv("CURL_CA_BUNDLE");
        snprintf(curl_program, sizeof curl_program, "%s", "curl");
        curl_avail = -1;
        web_test::TearDown();
    }
};

TEST_F(HttpsTest, QueryArrivesByteForByteAndStaysOutOfArgumentsAndLog) {
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("SWCT=2\n")}; },
                    (dir + "ours.crt").c_str(), (dir + "ours.key").c_str());
    const char *query = "Msgo=2&Lo=it's \"q\" & !x&Syr=2025";
    open_dbgf_forced();
    ASSERT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), query, nullptr, "Checking password"), 0) << msg();
    ASSERT_EQ(fake.count(), 1);
    std::string req = fake.requests()[0];
    EXPECT_EQ(req.substr(req.find("\r\n\r\n") + 4), query);
    EXPECT_NE(req.find("User-agent: Tarvex\r\n"), std::string::npos);
    EXPECT_EQ(req.find("POST /cgi-bin/qvd HTTP/1.1\r\n"), 0u);
    EXPECT_STREQ(reply_buf, "SWCT=2");

    std::string args = read_file(args_log);
    EXPECT_EQ(args.find("it's"), std::string::npos) << args;
    EXPECT_EQ(args.find("-k\n"), std::string::npos);
    EXPECT_EQ(args.find("--insecure"), std::string::npos);
    for (int age = 0; age < TERM_LINES; age++)
        EXPECT_EQ(std::string(term_ring_line(age)).find("it's"), std::string::npos);
    close_dbgf();
    // The per-user query file is gone.
    EXPECT_EQ(read_file(dir + "curl_q.tmp"), "");
}

// Each failure ends the transfer without a plain-socket try, in words that
// say what went wrong: a certificate curl cannot trust is told as such.
TEST_F(HttpsTest, EveryFailureEndsTheTransferWithoutPlainSockets) {
    make_cert(dir + "foreign");
    const std::string refused =
        "The Kavri server's certificate could not be verified, so nothing was sent.\r\r"
        "A firewall or proxy that inspects secure connections, or a wrong date on this "
        "computer, can cause this.";
    struct {
        const char *name;
        const char *cert; // the fake's certificate; its bundle stays ours
        const char *program;
        std::string reply;
        int code;
        std::string said;
    } cases[] = {
        {"foreign certificate", "foreign", nullptr, http_ok("A=1\n"), SOCKERR_CERT, refused},
        {"missing curl", "ours", "/nonexistent/curl", http_ok("A=1\n"), SOCKERR_CONNECT,
         "Socket error:  connect, error # 2"},
        {"failing service", "ours", nullptr, "HTTP/1.0 500 Broken\r\nContent-Length: 0\r\n\r\n",
         SOCKERR_CONNECT, "Socket error:  connect, error # 1500"},
    };
    for (auto &c : cases) {
        if (c.program) snprintf(curl_program, sizeof curl_program, "%s", c.program);
        curl_avail = -1;
        fake_kavri fake([&](const std::string &, int) { return fake_reply{c.reply}; },
                        (dir + c.cert + ".crt").c_str(), (dir + c.cert + ".key").c_str());
        EXPECT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2&Lo=secret", nullptr, nullptr), 1)
            << c.name;
        EXPECT_EQ(web_err, c.code) << c.name;
        EXPECT_EQ(msg(), c.said) << c.name;
        // A plain request would reach the fake without its TLS greeting and be refused there.
        for (auto &r : fake.requests()) EXPECT_EQ(r.find("HTTP/1.0"), std::string::npos) << c.name;
        snprintf(curl_program, sizeof curl_program, "%s", (dir + "curl_wrapper").c_str());
    }
}

// Over HTTPS as over plain sockets one redirect is followed, downloads
// included, and a second is not.
TEST_F(HttpsTest, OneRedirectIsFollowedAndASecondIsNot) {
    std::string target = dir + "dl.sch";
    for (int download : {0, 1})
        for (int second_redirects : {0, 1}) {
            std::string self;
            fake_kavri fake(
                [&](const std::string &, int i) {
                    if (i == 0 || second_redirects)
                        return fake_reply{"HTTP/1.0 302 Found\r\nLocation: " + self +
                                          "/cgi-bin/qvd\r\nContent-Length: 0\r\n\r\n"};
                    return fake_reply{http_ok("D=4\n")};
                },
                (dir + "ours.crt").c_str(), (dir + "ours.key").c_str());
            self = fake.url();
            remove(target.c_str());
            dl_target = download ? target.c_str() : nullptr;
            int rc = Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2&Gets=x", nullptr, nullptr);
            dl_target = nullptr;
            std::string name =
                std::string(download ? "download" : "reply") + (second_redirects ? ", twice" : "");
            EXPECT_EQ(fake.count(), 2) << name;
            if (second_redirects) {
                EXPECT_EQ(rc, 1) << name;
                EXPECT_EQ(msg(), "Socket error:  connect, error # 1302") << name;
                EXPECT_EQ(read_file(target), "") << name;
            } else {
                EXPECT_EQ(rc, 0) << name << ": " << msg();
                EXPECT_EQ(download ? read_file(target) : std::string(reply_buf), download ? "D=4\n" : "D=4")
                    << name;
            }
        }
    remove(target.c_str());
}

// A download over HTTPS is judged by its own length, not by the length of
// the plain download before it in the same run.
TEST_F(HttpsTest, ADownloadAfterALongerPlainOneIsWhole) {
    std::string target = dir + "dl.sch";
    fake_kavri plain([&](const std::string &, int) { return fake_reply{http_ok(std::string(2022, 'x'))}; });
    dl_target = target.c_str();
    EXPECT_EQ(Sock_send(nullptr, 0, plain.url().c_str(), "Msgo=2&Gets=x", nullptr, nullptr), 0) << msg();
    EXPECT_EQ(read_file(target).size(), 2022u);
    fake_kavri tls([&](const std::string &, int) { return fake_reply{http_ok("D=4\n")}; },
                   (dir + "ours.crt").c_str(), (dir + "ours.key").c_str());
    int rc = Sock_send(nullptr, 0, tls.url().c_str(), "Msgo=2&Gets=x", nullptr, nullptr);
    dl_target = nullptr;
    EXPECT_EQ(rc, 0) << msg();
    EXPECT_EQ(read_file(target), "D=4\n");
    remove(target.c_str());
}

// While curl runs (the fake takes its time to answer), no file of the data
// folder or the temporary folder holds the password, at any tick; the
// password still reaches the service.
TEST_F(HttpsTest, ThePasswordIsOnNoDiskWhileCurlRuns) {
    const char password[] = "Pw-7781zq";
    std::string tmp = dir + "tmp/";
    std::filesystem::create_directories(tmp);
    const char *kept_tmpdir = getenv("TMPDIR");
    std::string kept = kept_tmpdir ? kept_tmpdir : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    fake_kavri fake(
        [](const std::string &, int) {
            return fake_reply{http_ok("SWCT=0\n"), 1000};
        },
        (dir + "ours.crt").c_str(), (dir + "ours.key").c_str());
    // A query, and an upload whose login part is held in memory.
    std::string query = std::string("Msgo=2&Lo=") + password + "&Syr=2025";
    std::string head =
        std::string("--b\r\nContent-Disposition: form-data; name=\"Lo\"\r\n\r\n") + password + "\r\n";
    std::string file = dir + "upload.body", bytes = "--b\r\nthe schedule\n\x01\x02 and more\n";
    FILE *f = fopen(file.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    for (int upload : {0, 1}) {
        disk_watch watch({dir, tmp}, password);
        upload_head = upload ? head.c_str() : nullptr, upload_head_len = upload ? (int)head.size() : 0;
        EXPECT_EQ(Sock_send(upload ? file.c_str() : nullptr, upload ? (int)(head.size() + bytes.size()) : 0,
                            fake.url().c_str(), upload ? nullptr : query.c_str(), nullptr,
                            "Checking password"),
                  0)
            << msg();
        upload_head = nullptr, upload_head_len = 0;
        EXPECT_EQ(watch.found(), "") << upload;
        EXPECT_GE(watch.looks(), 5) << "the folders were watched while the transfer ran";
    }
    if (kept_tmpdir)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(fake.count(), 2);
    std::vector<std::string> got = fake.requests();
    EXPECT_EQ(got[0].substr(got[0].find("\r\n\r\n") + 4), query) << "the password reached the service";
    EXPECT_EQ(got[1].substr(got[1].find("\r\n\r\n") + 4), head + bytes) << "and so did the upload";
}

} // namespace
