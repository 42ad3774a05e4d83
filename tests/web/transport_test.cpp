// The transport against the fake service: the bytes of each request form,
// the ways a reply ends, one redirect, the proxy's NTLM rounds, downloads,
// and every bad reply ending in the program's own message.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "platform/msgbox.h"
#include "platform/timer.h"
#include "platform/window.h"
#include "shell/keyboard_hook.h"
#include "model/term.h"
#include "support/clock.h"
#include "support/files.h"
#include "model/paths.h"
#include "web/fake_kavri.h"
#include "web/web_fixture.h"

namespace {

using TransportTest = web_test;

// The request a fake got, and the reply it answered with.
fake_kavri::handler_fn answer(const std::string &bytes) {
    // The handler owns a copy of the bytes, so a temporary string may be passed in. It ignores
    // both the request and its index, so a client that connects again gets the same reply each
    // time.
    return [bytes](const std::string &, int) { return fake_reply{bytes}; };
}

TEST_F(TransportTest, ServiceHostGetsThePostForm) {
    fake_kavri fake(answer(http_ok("OK=1\n")));
    ASSERT_EQ(
        Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2&Lo=secret&Syr=2025", nullptr, "Checking password"),
        0)
        << msg();
    // A fatal check, because the next line indexes the list of requests and would read past an
    // empty one.
    ASSERT_EQ(fake.count(), 1);
    EXPECT_EQ(fake.requests()[0], "POST /cgi-bin/qvd HTTP/1.0\r\n"
                                  "Host: 127.0.0.1\r\n"
                                  "Connection: close\r\n"
                                  "User-agent: Tarvex\r\n"
                                  "Accept-language: en-us\r\n"
                                  "Content-Length: 25\r\n"
                                  "\r\n"
                                  "Msgo=2&Lo=secret&Syr=2025\n");
}

// The same fake reached as localhost gets the other form: GET, a path ending in .exe, and the
// query in the target. There the space of "a b" becomes a plus, while the body repeats the query
// with its space kept and a length of 3, again without the newline.
TEST_F(TransportTest, CustomServerOutsideTheDomainGetsTheQueryInItsTarget) {
    fake_kavri fake(answer(http_ok("fine\n")));
    ASSERT_EQ(Sock_send(nullptr, 0, fake.url("localhost").c_str(), "a b", nullptr, nullptr), 0) << msg();
    ASSERT_EQ(fake.count(), 1);
    EXPECT_EQ(fake.requests()[0], "GET /cgi-bin/qvd.exe?a+b HTTP/1.0\r\n"
                                  "Host: localhost\r\n"
                                  "Connection: close\r\n"
                                  "User-agent: Tarvex\r\n"
                                  "Accept-language: en-us\r\n"
                                  "Content-Length: 3\r\n"
                                  "\r\n"
                                  "a b\n");
}

TEST_F(TransportTest, PlusOfALoginQueryIsEscaped) {
    // A plus stands for a space in a query, so a real one in the login must travel as %2b. The
    // search text starts at the blank line that ends the head, so the match has to be the whole
    // start of the body.
    fake_kavri fake(answer(http_ok("x\n")));
    ASSERT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Lo=a+b", nullptr, nullptr), 0);
    EXPECT_NE(fake.requests()[0].find("\r\n\r\nLo=a%2bb\n"), std::string::npos);
}

// Each reply can end in one way only. In the length and marker rows the peer stays open long after
// its last byte, so a client that waited for the close would be seen. The five bytes "A=1\r\n" use
// up the Content-Length of 5. The marker row announces no length, so the EOSD line itself has to
// end it.
TEST_F(TransportTest, ReplyEndsByLengthByCloseOrByTheMarker) {
    struct {
        const char *name;
        fake_reply reply;
        const char *body;
        bool fake_still_open; // the client ended before the peer closed
    } cases[] = {
        {"length", {"HTTP/1.0 200 OK\r\nContent-Length: 5\r\n\r\nA=1\r\n", 0, 30000}, "A=1", true},
        {"close", {"HTTP/1.0 200 OK\r\n\r\nB=2\n"}, "B=2", false},
        {"marker", {"HTTP/1.0 200 OK\r\n\r\nC=3\nEOSD=!{1}!\n", 0, 30000}, "C=3\rEOSD=!{1}!", true},
    };
    for (auto &c : cases) {
        fake_kavri fake([&](const std::string &, int) { return c.reply; });
        ASSERT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2", nullptr, nullptr), 0)
            << c.name << msg();
        // The kept reply loses its final line end, and a newline inside it becomes a carriage
        // return: "C=3\nEOSD=!{1}!\n" is held as "C=3\rEOSD=!{1}!".
        EXPECT_STREQ(reply_buf, c.body) << c.name;
        // Read while the fake still lives: a count of 0 closed connections means that the client
        // finished by itself, without the peer's close.
        EXPECT_EQ(fake.closed() == 0, c.fake_still_open) << c.name;
    }
}

TEST_F(TransportTest, OneRedirectIsFollowedAndASecondIsNot) {
    for (int second_redirects : {0, 1}) {
        // A followed redirect is stored outside the transfer. Without this the second pass could
        // start from the address of the first pass's fake, which is gone by then.
        clear_redirect();
        std::string self;
        // Request 0 is redirected in both passes, request 1 in the second pass only. The handler
        // holds self by reference, because the fake's address is known only once the fake exists.
        fake_kavri fake([&](const std::string &, int i) {
            if (i == 0 || second_redirects)
                return fake_reply{"HTTP/1.0 302 Found\r\nLocation: " + self +
                                  "/cgi-bin/qvd\r\nContent-Length: 0\r\n\r\n"};
            return fake_reply{http_ok("D=4\n")};
        });
        // Must come before the transfer: the handler builds its Location from this string, and
        // while it is empty the redirect would name no host.
        self = fake.url();
        int rc = Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2", nullptr, nullptr);
        // Two requests in both passes: the second 302 is not followed by a third request but ends
        // the transfer like any other status that is not OK.
        EXPECT_EQ(fake.count(), 2);
        if (second_redirects) {
            EXPECT_EQ(rc, 1);
            EXPECT_EQ(msg(), "Socket error:  Didn't receive 'HTTP OK'");
        } else {
            EXPECT_EQ(rc, 0) << msg();
            EXPECT_STREQ(reply_buf, "D=4");
        }
    }
    // Leaves no redirect to this test's fakes, which no longer listen.
    clear_redirect();
}

TEST_F(TransportTest, BadRepliesEndWithTheSystemsMessage) {
    // The operation number in cmd matters to the length check: 1300 bytes are too many for 3 but
    // pass for 8 after the loop. A reply longer than REPLY_KEEP is refused for operation 10. The
    // last row arrives with a good HTTP status and still fails, because of its WERR line, and the
    // reply's own text becomes the message.
    struct {
        const char *name;
        fake_reply reply;
        int cmd;
        const char *message;
    } cases[] = {
        {"no status", {"hello there\n"}, 7, "Socket error:  Didn't receive 'HTTP OK'"},
        {"html error page",
         {"HTTP/1.0 500 Oops\r\n\r\n<html><title>Service down</title></html>"},
         7,
         "Socket error:  Didn't receive 'HTTP OK'"},
        {"publish reply too long",
         {http_ok(std::string(1300, 'x'))},
         3,
         "Socket error:  Oversize, unexpected reply"},
        {"past the buffer",
         {http_ok(std::string(REPLY_KEEP + 10, 'y'))},
         10,
         "Socket error:  Oversize, unexpected reply"},
        {"server refuses", {http_ok("WERR=3\nRMSG=No such account\n")}, 7, "WERR=3\rRMSG=No such account"},
    };
    for (auto &c : cases) {
        web_cmd = c.cmd;
        fake_kavri fake([&](const std::string &, int) { return c.reply; });
        EXPECT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2", nullptr, nullptr), 1) << c.name;
        EXPECT_EQ(msg(), c.message) << c.name;
        // A failed transfer must clear the busy flag too, on each of these ways out, or the
        // program would go on believing that one is running.
        EXPECT_EQ(web_busy, 0) << c.name;
    }
    // The same long reply is fine for an operation that expects long ones.
    web_cmd = 8;
    fake_kavri fake(answer(http_ok(std::string(1300, 'x'))));
    EXPECT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=6", nullptr, nullptr), 0) << msg();
    web_cmd = 0;
}

TEST_F(TransportTest, NoPeerEndsWithTheSystemsMessage) {
    // Names under .invalid are reserved and never resolve, so the failure comes from the lookup
    // and not from a connection. The message shows the bare host, without the scheme.
    EXPECT_EQ(Sock_send(nullptr, 0, "http://no-such-host.invalid", "Msgo=2", nullptr, nullptr), 1);
    EXPECT_EQ(msg(), "Couldn't contact host: no-such-host.invalid");
    EXPECT_EQ(web_err, SOCKERR_RESOLVE);

    int port;
    {
        // The fake is started just to obtain a port that was free. It stops at the end of the
        // block, so nothing listens there and the connection below is refused, which is errno 111
        // on Linux.
        fake_kavri gone(answer(""));
        port = gone.port();
    }
    std::string refused = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(Sock_send(nullptr, 0, refused.c_str(), "Msgo=2", nullptr, nullptr), 1);
    EXPECT_EQ(msg(), "Socket error:  connect, error # 111");
}

// A peer that says nothing, or stops halfway through its head or through
// a download, ends the transfer after ten seconds with words that say so.
TEST_F(TransportTest, TenSecondsOfSilenceEndTheTransfer) {
    // The target is never created by this test. It serves to name the ".part" file in which a
    // download is gathered.
    std::string target = std::string(data_dir) + "silent.sch";
    const struct {
        const char *name;
        const char *sent;
        int download;
    } cases[] = {
        {"nothing at all", "", 0},
        {"half a head", "HTTP/1.0 200 OK\r\n", 0},
        {"half a download", "HTTP/1.0 200 OK\r\nContent-Length: 900\r\n\r\nsome of it", 1},
    };
    for (const auto &c : cases) {
        // The peer sends its few bytes and then holds the connection open. If it closed, the
        // transfer would end by the close and the silence would go untested.
        fake_kavri fake([&](const std::string &, int) { return fake_reply{c.sent, 0, 20000}; });
        // The ten seconds pass by looks at the clock and not by real waiting, so the three cases
        // run quickly. Declared inside the loop, the clock starts anew for each case.
        test_clock clock(400); // each look at the clock moves it on
        // Only the third case downloads to a file. Its head promises 900 bytes and 10 arrive, so
        // the transfer is cut off in the middle of the body.
        dl_target = c.download ? target.c_str() : nullptr;
        EXPECT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2", nullptr, nullptr), 1) << c.name;
        dl_target = nullptr;
        EXPECT_EQ(web_err, SOCKERR_SILENT) << c.name;
        EXPECT_EQ(msg(), "The Kavri server didn't answer in time.\r\rPlease try again in a few minutes.")
            << c.name;
        EXPECT_EQ(read_file(target + ".part"), "") << c.name;
    }
}

TEST_F(TransportTest, DownloadReplacesItsTargetOnlyWhenWhole) {
    std::string target = std::string(data_dir) + "dl.sch";
    // In the second row the head gives no length and the body's first line does; that line is
    // taken off, so the file holds just "ABCD". 900 bytes of 1000 are a mismatch, yet 1050 of 1000
    // pass. The last row announces 70000000 bytes, above 64 MB (67108864), but sends 900: the
    // announced size decides, as the message speaks of the limit and not of a mismatch.
    struct {
        const char *name;
        std::string reply;
        int rc;
        const char *message;
        const char *file; // the target afterwards
    } cases[] = {
        {"whole", http_ok("NEW SCHEDULE\n"), 0, "", "NEW SCHEDULE\n"},
        {"service length line", "HTTP/1.0 200 OK\r\n\r\nContent-Length: 4\nABCD", 0, "", "ABCD"},
        {"not found", "HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot here\n", 1,
         "Socket error:  Didn't receive 'HTTP OK'", "OLD"},
        {"short", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(900, 'z'), 1,
         "Size mismatch. Expecting 1000 bytes. Received 900.", "OLD"},
        {"within the slack", "HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(1050, 'w'), 0,
         "", nullptr},
        {"announced past the limit",
         "HTTP/1.0 200 OK\r\nContent-Length: 70000000\r\n\r\n" + std::string(900, 'v'), 1,
         "The reply from Kavri was larger than 64 MB and was not kept.", "OLD"},
    };
    for (auto &c : cases) {
        // Each case starts from a file reading "OLD", so a failed download that touched its target
        // would show.
        FILE *f = fopen(target.c_str(), "wb");
        fputs("OLD", f);
        fclose(f);
        // The rows that succeed expect an empty message, so the words and the size error of the
        // row before must be gone first.
        str_free(&web_msg);
        size_error = 0;
        fake_kavri fake(answer(c.reply));
        dl_target = target.c_str();
        EXPECT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2&Gets=x", nullptr, nullptr), c.rc)
            << c.name;
        // The global points into a local string, so it is reset before a later transfer could
        // write through it.
        dl_target = nullptr;
        EXPECT_EQ(msg(), c.message) << c.name;
        if (c.file) {
            EXPECT_EQ(read_file(target), c.file) << c.name;
        }
        // No partial file may stay behind, whether the download was moved into place or given up.
        EXPECT_EQ(read_file(target + ".part"), "") << c.name;
    }
    remove(target.c_str());
}

TEST_F(TransportTest, ProxyAuthenticationRunsTwoNtlmRounds) {
    static const char CHALLENGE[] = "TlRMTVNTUAACAAAAAAAAACgAAAABggAAASNFZ4mrze8AAAAAAAAAAA==";
    for (int proxy_passes : {1, 0}) {
        fake_kavri proxy([&](const std::string &req, int i) {
            if (i == 0)
                return fake_reply{"HTTP/1.0 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n"};
            // The last field of this reply keeps the connection open for the next request. NTLM
            // authenticates a connection and not a single request, so the answer must come over
            // the one that carried the challenge.
            if (i == 1)
                return fake_reply{std::string("HTTP/1.0 407 Proxy Authentication Required\r\n"
                                              "Proxy-Authenticate: NTLM ") +
                                      CHALLENGE + "\r\nContent-Length: 0\r\n\r\n",
                                  0, 0, true};
            (void)req;
            return proxy_passes
                       ? fake_reply{http_ok("SWCT=0\n")}
                       : fake_reply{
                             "HTTP/1.0 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n"};
        });
        snprintf(settings.proxy_text, sizeof settings.proxy_text, "127.0.0.1 %d", proxy.port());
        snprintf(proxy_user, sizeof proxy_user, "%s", "user");
        snprintf(proxy_pwd_form, sizeof proxy_pwd_form, "%s", "Password");
        // Stands in for the reader that turns the stored form back into the password: here the
        // form is the plain text, and 1 reports success.
        proxy_pwd_reader = [](const char *form, char *out, int size) {
            snprintf(out, (size_t)size, "%s", form);
            return 1;
        };
        int rc = Sock_send(nullptr, 0, "www.kavri.net", "Msgo=2", nullptr, nullptr);
        auto reqs = proxy.requests();
        ASSERT_EQ(reqs.size(), 3u);
        EXPECT_EQ(reqs[0].find("POST http://www.kavri.net/cgi-bin/qvd HTTP/1.0\r\n"), 0u);
        EXPECT_EQ(reqs[0].find("Proxy-Authorization"), std::string::npos);
        EXPECT_NE(reqs[1].find("\r\nProxy-Authorization: NTLM TlRMTVNTUAABAAAAAgIAAA==\r\n"),
                  std::string::npos);
        size_t at = reqs[2].find("\r\nProxy-Authorization: NTLM ");
        ASSERT_NE(at, std::string::npos);
        // The searched text is 28 characters long with its leading line end, so the base64 starts
        // at at + 28. The search for the closing line end starts at at + 2, or it would find the
        // leading one again.
        std::string b64 = reqs[2].substr(at + 28, reqs[2].find("\r\n", at + 2) - at - 28);
        uint8_t msg3[400];
        int n = base64_decode(b64.c_str(), msg3, sizeof msg3);
        // The checks below read up to byte 99 of the decoded message, so a shorter one must stop
        // the test here.
        ASSERT_GE(n, 100);
        char hexed[200] = {0};
        // Two 24-byte responses lie back to back, at 52 and at 76, and end at 100. Each pair of
        // digits is written with a terminator that the next pair overwrites. The expected digits
        // hold for this challenge and password only, so a change to either needs new ones.
        for (int i = 0; i < 24; i++) snprintf(hexed + i * 2, 3, "%02x", msg3[52 + i]);
        EXPECT_STREQ(hexed, "98def7b87f88aa5dafe2df779688a172def11c7d5ccdef13");
        for (int i = 0; i < 24; i++) snprintf(hexed + i * 2, 3, "%02x", msg3[76 + i]);
        EXPECT_STREQ(hexed, "67c43011f30298a2ad35ece64f16331c44bdbed927841f94");
        EXPECT_EQ(msg3[28] | msg3[29] << 8, 0); // the empty domain
        EXPECT_EQ(msg3[32], 100);
        // The whole length: 100 bytes up to the end of the responses, 4 for "user", then a last
        // field whose length is read low byte first from bytes 44 and 45.
        EXPECT_EQ(n, 100 + 4 + (msg3[44] | msg3[45] << 8));
        auto conns = proxy.connections();
        EXPECT_EQ(conns[1], conns[2]) << "the type-3 message goes over the challenge's connection";
        if (proxy_passes) {
            EXPECT_EQ(rc, 0) << msg();
            EXPECT_STREQ(reply_buf, "SWCT=0");
        } else {
            EXPECT_EQ(rc, 1);
            EXPECT_EQ(msg(), "Socket error:  Proxy server requires authentication");
        }
    }
}

TEST_F(TransportTest, ProxyWithoutAUserEndsAtOnce) {
    fake_kavri proxy(answer("HTTP/1.0 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n"));
    // A comma between host and port works as the space does in the other proxy tests.
    snprintf(settings.proxy_text, sizeof settings.proxy_text, "127.0.0.1,%d", proxy.port());
    EXPECT_EQ(Sock_send(nullptr, 0, "www.kavri.net", "Msgo=2", nullptr, nullptr), 1);
    // With neither a kept user nor a prompt there is nothing to answer with, so the first 407 is
    // final and no second request goes out.
    EXPECT_EQ(proxy.count(), 1);
    EXPECT_EQ(web_err, SOCKERR_PROXY);
}

// A proxy that asks for authentication is answered with the account the
// user gives at the prompt; a refused account is asked for once more. The
// password travels only in its protected form and never reaches the log.
TEST_F(TransportTest, ProxyAccountIsAskedForWhenTheProxyWantsOne) {
    static const char CHALLENGE[] = "TlRMTVNTUAACAAAAAAAAACgAAAABggAAASNFZ4mrze8AAAAAAAAAAA==";
    static const char *const PLAIN_407 =
        "HTTP/1.0 407 Proxy Authentication Required\r\nContent-Length: 0\r\n\r\n";
    // A round with an account costs two requests after the first bare one. So one account makes 3,
    // and a refused one followed by another makes 1 + 2 + 2 = 5. In the last row the proxy would
    // refuse nine times, but the transfer gives up after its second prompt.
    struct {
        const char *name;
        const char *kept_user; // the account kept before the transfer, "" none
        int answers;           // accounts the user gives before cancelling
        int refusals;          // type-3 messages the proxy refuses before passing
        int rc, asked, requests;
    } cases[] = {
        {"no account kept, one given", "", 1, 0, 0, 1, 3},
        {"no account kept, prompt cancelled", "", 0, 0, 1, 1, 1},
        {"kept account refused, a new one passes", "old", 1, 1, 0, 1, 5},
        {"every account refused", "", 2, 9, 1, 2, 5},
    };
    // Static, so that the prompt lambda can use them without a capture. Being shared by all rows,
    // they are set again before each transfer.
    static int answers_left, asked;
    for (auto &c : cases) {
        int type3_seen = 0;
        fake_kavri proxy([&](const std::string &req, int) {
            // This test must come first: the shorter text searched for below also matches a type-1
            // message, which would then be counted as a type-3 one.
            if (req.find("Proxy-Authorization: NTLM TlRMTVNTUAABAAAA") != std::string::npos)
                return fake_reply{std::string("HTTP/1.0 407 Proxy Authentication Required\r\n"
                                              "Proxy-Authenticate: NTLM ") +
                                      CHALLENGE + "\r\nContent-Length: 0\r\n\r\n",
                                  0, 0, true};
            // The counter moves only for type-3 messages, as the left side is checked first. With
            // refusals at 1 the first is refused (0 >= 1 fails) and the second passes (1 >= 1).
            if (req.find("Proxy-Authorization: NTLM ") != std::string::npos && type3_seen++ >= c.refusals)
                return fake_reply{http_ok("SWCT=0\n")};
            return fake_reply{PLAIN_407};
        });
        snprintf(settings.proxy_text, sizeof settings.proxy_text, "127.0.0.1 %d", proxy.port());
        snprintf(proxy_user, sizeof proxy_user, "%s", c.kept_user);
        snprintf(proxy_pwd_form, sizeof proxy_pwd_form, "%s", c.kept_user[0] ? "~kept" : "");
        answers_left = c.answers, asked = 0;
        proxy_account_prompt = [](char *user, int usize, char *pwd, int psize) {
            asked++;
            if (!answers_left) return 0;
            answers_left--;
            snprintf(user, (size_t)usize, "%s", "nurse");
            snprintf(pwd, (size_t)psize, "%s", "Hush9");
            return 1;
        };
        // A stand-in protection that visibly changes the text.
        proxy_pwd_protect = [](const char *text, char *out, int size) {
            snprintf(out, (size_t)size, "~%s~", text);
            return 1;
        };
        // Undoes the protection above by dropping the first and last character: "~Hush9~" has 7,
        // so 5 are copied from the second on. A form that does not start with a tilde is reported
        // as unreadable.
        proxy_pwd_reader = [](const char *form, char *out, int size) {
            snprintf(out, (size_t)size, "%.*s", (int)strlen(form) - 2, form + 1);
            return (int)(form[0] == '~');
        };
        term_printf("-- %s\n", c.name);
        int rc = Sock_send(nullptr, 0, "www.kavri.net", "Msgo=2", nullptr, nullptr);
        EXPECT_EQ(rc, c.rc) << c.name << ": " << msg();
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(proxy.count(), c.requests) << c.name;
        if (c.rc) {
            EXPECT_EQ(web_err, SOCKERR_PROXY) << c.name;
        }
        // An account given at the prompt replaces the kept one even when the proxy goes on to
        // refuse it, as in the last row.
        if (c.answers) {
            EXPECT_STREQ(proxy_user, "nurse") << c.name;
            EXPECT_STREQ(proxy_pwd_form, "~Hush9~") << c.name << ": only the protected form is kept";
        } else {
            EXPECT_STREQ(proxy_user, c.kept_user) << c.name << ": a cancel keeps what was kept";
        }
        for (auto &r : proxy.requests()) EXPECT_EQ(r.find("Hush9"), std::string::npos) << c.name;
        // Searches the whole ring and not just its newest lines, since the password could have
        // been logged at any step of the exchange.
        for (int i = 0; i < TERM_LINES; i++)
            EXPECT_EQ(strstr(term_ring[i], "Hush9"), nullptr) << c.name << ": the log holds the password";
    }
}

TEST_F(TransportTest, LoginsNeverReachTheLog) {
    char out[200];
    // Both spellings of the login field are masked up to the next ampersand or the end. A space
    // does not end the value, or the "b" of the second example would stay readable.
    mask_logins("Msgo=2&Lo=hush&Syr=1&login=also", out, sizeof out);
    EXPECT_STREQ(out, "Msgo=2&Lo=***&Syr=1&login=***");
    mask_logins("Lo=a b", out, sizeof out);
    EXPECT_STREQ(out, "Lo=***");
    char esc[64];
    // Characters with a meaning in a query and control characters become a percent sign and two
    // hex digits, while the space is left as it is.
    query_escape("a&b=c%d#e+f g\x01", esc, sizeof esc);
    EXPECT_STREQ(esc, "a%26b%3Dc%25d%23e%2Bf g%01");
}

} // namespace

namespace {

// Globals, because a window procedure is a plain function and has no other link to the test that
// reads them.
int ticks;
int cancel_at_tick;

// A window whose timer counts its ticks and, at one of them, presses Escape
// through the program's keyboard hook.
intptr_t ticking_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_TIMER) {
        // Compared for equality, so Escape is pressed once, however many ticks follow.
        if (++ticks == cancel_at_tick) keyboard_hook(0, VKEY_ESCAPE, 0);
        set_timer(w, 1, 20);
        return 0;
    }
    return default_window_proc(w, msg, wparam, lparam);
}

TEST_F(TransportTest, EscapeCancelsASlowReplyWhileTimersKeepFiring) {
    // The reply is held back far longer than five ticks of the timer take, so the cancel comes
    // first.
    fake_kavri fake([](const std::string &, int) { return fake_reply{http_ok("late\n"), 8000}; });
    register_class("web_ticks", ticking_proc, 0, nullptr);
    win_rec *w = create_window(0, "web_ticks", "ticks", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    ticks = 0, cancel_at_tick = 5;
    set_timer(w, 1, 20);
    // The test runs no message loop of its own, so ticks can arrive only if the transfer handles
    // messages while it waits. Without that Escape would never be pressed and the late reply would
    // succeed.
    EXPECT_EQ(Sock_send(nullptr, 0, fake.url().c_str(), "Msgo=2", nullptr, nullptr), 1);
    EXPECT_EQ(msg(), "Cancelled.");
    EXPECT_EQ(web_err, SOCKERR_CANCEL);
    EXPECT_GE(ticks, 5);
    destroy_window(w);
}

// A window whose timer closes any modal dialog that comes up, noting it.
int dialogs_closed;
intptr_t closing_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    if (msg == MSG_TIMER) {
        // A modal dialog holds up the call that opened it, so the test could not go on unless
        // something inside the dialog's own loop ended it. The timer does that.
        if (win_rec *d = active_modal_dialog()) dialogs_closed++, end_dialog(d, 0);
        set_timer(w, 1, 20);
        return 0;
    }
    return default_window_proc(w, msg, wparam, lparam);
}

// A download too large is no communication error (the connection worked):
// it is told in a message box, not in the box about firewalls; a silent
// service gets that box.
TEST_F(TransportTest, ADownloadTooLargeIsToldInAMessageBox) {
    register_class("web_closer", closing_proc, 0, nullptr);
    win_rec *w = create_window(0, "web_closer", "closer", 0, 0, 0, 10, 10, nullptr, 0, nullptr);
    set_timer(w, 1, 20);
    // Message boxes are recorded instead of shown, so their count and text can be read afterwards
    // and nobody has to close them.
    msgbox_test_mode(1);
    for (int code : {(int)SOCKERR_TOO_BIG, (int)SOCKERR_SILENT}) {
        msgbox_clear();
        dialogs_closed = 0;
        // No transfer takes place here: the error is set directly, in the state of a running
        // transfer, and then shown.
        web_busy = 1;
        sock_err(code, nullptr);
        show_sock_error();
        if (code == SOCKERR_TOO_BIG) {
            // Either count alone would not do: the two together show that the error appeared in
            // one kind of box and not also in the other.
            EXPECT_EQ(dialogs_closed, 0);
            ASSERT_EQ(msgbox_shown_count(), 1);
            EXPECT_STREQ(msgbox_shown_text(0),
                         "The reply from Kavri was larger than 64 MB and was not kept.");
        } else {
            EXPECT_EQ(dialogs_closed, 1);
            EXPECT_EQ(msgbox_shown_count(), 0);
        }
    }
    // Turned off again, as the recording is a global mode and would swallow the boxes of later
    // tests.
    msgbox_test_mode(0);
    destroy_window(w);
}

} // namespace
