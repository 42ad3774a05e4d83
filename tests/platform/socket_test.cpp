// TCP client connections against small servers the tests start on
// 127.0.0.1. Each server serves one connection, gives up after a few
// seconds when nobody comes, and stops by itself.
#include <gtest/gtest.h>

#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/socket.h"
#include "platform/system.h"
#include "support/clock.h"

// A listening socket on 127.0.0.1 with a port the system chose.
static int listen_local(int backlog, int *port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || bind(fd, (struct sockaddr *)&a, sizeof a) != 0 || listen(fd, backlog) != 0 ||
        getsockname(fd, (struct sockaddr *)&a, &len) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    *port = ntohs(a.sin_port);
    return fd;
}

// Waits at most ms for fd to become readable.
static bool readable(int fd, int ms) {
    struct pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

// A server for one connection: accepts within 5 s, hands the connection to
// serve, closes it and stops.
struct local_server {
    int port = 0;
    std::thread thread;
    explicit local_server(std::function<void(int)> serve) {
        int lfd = listen_local(1, &port);
        thread = std::thread([lfd, serve] {
            if (lfd < 0) return;
            if (readable(lfd, 5000)) {
                int c = accept(lfd, nullptr, nullptr);
                if (c >= 0) {
                    serve(c);
                    close(c);
                }
            }
            close(lfd);
        });
    }
    ~local_server() { thread.join(); }
};

static sock_rec *connect_local(int port, int timeout_ms = 5000) {
    sock_addr_rec addr;
    if (sock_lookup("127.0.0.1", port, &addr) != 1) return nullptr;
    return sock_connect(&addr, timeout_ms);
}

static std::string pattern(size_t n) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 251);
    return s;
}

// The request is larger than the socket buffers and the reply too, so both
// sides wait for room and for data; events keep flowing meanwhile.
TEST(socket, exchange_with_a_local_server) {
    const std::string request = "PING\n" + pattern(300000);
    const std::string reply = "HTTP/1.0 200 OK\r\n\r\n" + pattern(500000);
    std::string got_by_server;
    local_server server([&](int c) {
        char buf[8192];
        while (got_by_server.size() < request.size() && readable(c, 5000)) {
            ssize_t k = recv(c, buf, sizeof buf, 0);
            if (k <= 0) break;
            got_by_server.append(buf, (size_t)k);
            usleep(got_by_server.size() < 100000 ? 1000 : 0); // a slow reader first
        }
        size_t off = 0;
        while (off < reply.size()) {
            ssize_t k = send(c, reply.data() + off, reply.size() - off, MSG_NOSIGNAL);
            if (k <= 0) break;
            off += (size_t)k;
        }
    });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks++; });
    timer.start(5);

    sock_rec *s = connect_local(server.port);
    ASSERT_NE(s, nullptr) << sock_last_error();
    EXPECT_GT(sock_send_buffer(s), 0);
    EXPECT_EQ(sock_send(s, request.data(), (int)request.size(), 10000), (int)request.size());
    std::string got;
    char buf[16000];
    for (;;) {
        int k = sock_recv(s, buf, sizeof buf, 10000);
        ASSERT_GE(k, 0) << "recv " << k << " errno " << sock_last_error();
        if (k == 0) break;
        got.append(buf, (size_t)k);
    }
    EXPECT_EQ(sock_close(s), 1);
    EXPECT_EQ(got_by_server, request);
    EXPECT_EQ(got.size(), reply.size());
    EXPECT_TRUE(got == reply);
    EXPECT_GT(ticks, 0);
}

TEST(socket, lookup) {
    sock_addr_rec addr;
    EXPECT_EQ(sock_lookup("127.0.0.1", 80, &addr), 1);
    EXPECT_EQ(((struct sockaddr_in *)addr.data)->sin_family, AF_INET);
    EXPECT_EQ(ntohs(((struct sockaddr_in *)addr.data)->sin_port), 80);
    // localhost is taken as its IPv4 address, where a local service listens.
    ASSERT_EQ(sock_lookup("localhost", 8080, &addr), 1);
    EXPECT_EQ(((struct sockaddr_in *)addr.data)->sin_family, AF_INET);
    EXPECT_EQ(ntohl(((struct sockaddr_in *)addr.data)->sin_addr.s_addr), (uint32_t)INADDR_LOOPBACK);
    EXPECT_EQ(sock_lookup("", 80, &addr), 0);
    EXPECT_EQ(sock_lookup(nullptr, 80, &addr), 0);
    EXPECT_EQ(sock_lookup("127.0.0.1", 70000, &addr), 0);
}

TEST(socket, connect_refused) {
    int port = 0;
    int fd = listen_local(1, &port);
    ASSERT_GE(fd, 0);
    close(fd); // nobody listens there now
    EXPECT_EQ(connect_local(port), nullptr);
    EXPECT_EQ(sock_last_error(), ECONNREFUSED); // refused, not timed out
    EXPECT_EQ(sock_connect(nullptr, 100), nullptr);
}

// A server that accepts and says nothing: the receive times out when its
// time (on the test's clock) has passed, and a receive without waiting
// returns at once.
TEST(socket, receive_times_out) {
    local_server server([](int c) { readable(c, 5000); }); // until the client closes
    sock_rec *s = connect_local(server.port);
    ASSERT_NE(s, nullptr);
    char buf[100];
    test_clock clock(50);
    uint32_t t0 = plat_tick_count();
    EXPECT_EQ(sock_recv(s, buf, sizeof buf, 300), SOCK_TIMEOUT);
    EXPECT_GE(plat_tick_count() - t0, 300u);
    EXPECT_EQ(sock_pending(s), 0);
    EXPECT_EQ(sock_recv(s, buf, sizeof buf, 0), SOCK_TIMEOUT);
    sock_close(s);
}

static int abort_after;
static int count_down() {
    return --abort_after <= 0;
}

// The abort check ends a wait at once (the Cancel button of a transfer):
// aborted, not timed out.
TEST(socket, abort_check_ends_a_wait) {
    local_server server([](int c) { readable(c, 5000); });
    sock_rec *s = connect_local(server.port);
    ASSERT_NE(s, nullptr);
    abort_after = 3;
    sock_set_abort_check(count_down);
    char buf[100];
    EXPECT_EQ(sock_recv(s, buf, sizeof buf, 10000), SOCK_ABORTED);
    EXPECT_EQ(abort_after, 0);
    sock_set_abort_check(nullptr);
    sock_close(s);
}

// Data that arrived and then a closed connection: the data first, then 0.
// Sending to a peer that has gone is an error, not the end of the program.
TEST(socket, peer_closes) {
    local_server server([](int c) {
        send(c, "bye", 3, MSG_NOSIGNAL);
        shutdown(c, SHUT_RDWR);
    });
    sock_rec *s = connect_local(server.port);
    ASSERT_NE(s, nullptr);
    char buf[100];
    std::string got;
    int k;
    while ((k = sock_recv(s, buf, sizeof buf, 5000)) > 0) got.append(buf, (size_t)k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(got, "bye");
    std::string block(16000, 'x');
    int r = 0;
    for (int i = 0; i < 100 && r >= 0; i++) r = sock_send(s, block.data(), (int)block.size(), 1000);
    EXPECT_EQ(r, SOCK_ERROR);
    EXPECT_TRUE(sock_last_error() == EPIPE || sock_last_error() == ECONNRESET) << sock_last_error();
    sock_close(s);
}

// A server that never accepts and whose queue is full lets a new connection
// hang (the system drops its first packets): the connect times out.
TEST(socket, connect_times_out) {
    int port = 0;
    int lfd = listen_local(0, &port);
    ASSERT_GE(lfd, 0);
    // Fill the queue with connections nobody accepts.
    std::vector<int> fillers;
    for (int i = 0; i < 8; i++) {
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        struct sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)port);
        connect(fd, (struct sockaddr *)&a, sizeof a);
        fillers.push_back(fd);
    }
    usleep(100000);
    test_clock clock(50);
    uint32_t t0 = plat_tick_count();
    sock_rec *s = connect_local(port, 400);
    uint32_t spent = plat_tick_count() - t0;
    int err = sock_last_error();
    for (int fd : fillers) close(fd);
    close(lfd);
    if (s) {
        sock_close(s);
        GTEST_SKIP() << "this system accepted a connection beyond a full queue";
    }
    EXPECT_EQ(err, ETIMEDOUT);
    EXPECT_GE(spent, 400u);
}
