// TCP client connections on POSIX non-blocking sockets. Waits poll the
// socket and, between polls, take a waiting step; a socket notifier wakes
// that step as soon as the socket is ready, so a wait costs no more than
// the events it handles.
#include "platform/socket.h"

#include "platform/system.h"
#include "platform/wait.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

struct sock_rec {
    int fd;
};

enum { STEP_MS = 50 }; // the longest step between two looks at the abort check

static int last_error;
static int (*abort_check)();

int sock_last_error() {
    return last_error;
}
void sock_set_abort_check(int (*check)()) {
    abort_check = check;
}

static int aborted() {
    return abort_check && abort_check();
}

// Milliseconds left of a time-out started at t0; 0 when none is left.
static int time_left(uint32_t t0, int timeout_ms) {
    uint32_t spent = plat_tick_count() - t0;
    return spent >= (uint32_t)timeout_ms ? 0 : (int)((uint32_t)timeout_ms - spent);
}

// Waits until the socket is ready for events (POLLIN or POLLOUT; an error or
// hang-up counts as ready, so the next call sees it). 1 ready, SOCK_TIMEOUT,
// SOCK_ABORTED or SOCK_ERROR.
static int wait_ready(int fd, short events, int timeout_ms) {
    uint32_t t0 = plat_tick_count();
    std::unique_ptr<QSocketNotifier> wake;
    for (;;) {
        struct pollfd p = {fd, events, 0};
        int r = poll(&p, 1, 0);
        if (r > 0) return 1;
        if (r < 0 && errno != EINTR) {
            last_error = errno;
            return SOCK_ERROR;
        }
        int left = time_left(t0, timeout_ms < 0 ? 0 : timeout_ms);
        if (left == 0) {
            last_error = ETIMEDOUT;
            return SOCK_TIMEOUT;
        }
        if (left > STEP_MS) left = STEP_MS;
        if (QCoreApplication::instance()) {
            if (!wake)
                wake.reset(new QSocketNotifier((qintptr)fd, events == POLLOUT ? QSocketNotifier::Write
                                                                              : QSocketNotifier::Read));
            plat_wait_step(left);
        } else {
            poll(&p, 1, left);
        }
        if (aborted()) {
            last_error = ECANCELED;
            return SOCK_ABORTED;
        }
    }
}

// ---- Lookup -----------------------------------------------------------------

// The lookup runs on a thread of its own, so the program keeps handling its
// events meanwhile; an abandoned lookup finishes there and frees its state.
struct lookup_job {
    std::string host, port;
    std::atomic<int> done{0};
    int found = 0;
    sock_addr_rec addr = {};
};

static void run_lookup(std::shared_ptr<lookup_job> job) {
    struct addrinfo hints = {}, *res = nullptr;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    if (getaddrinfo(job->host.c_str(), job->port.c_str(), &hints, &res) == 0 && res) {
        // The first IPv4 address, as the program has always connected to;
        // else the first address of any kind.
        struct addrinfo *pick = res;
        for (struct addrinfo *a = res; a; a = a->ai_next)
            if (a->ai_family == AF_INET) {
                pick = a;
                break;
            }
        if (pick->ai_addrlen <= sizeof job->addr.data) {
            memcpy(job->addr.data, pick->ai_addr, pick->ai_addrlen);
            job->addr.len = (int)pick->ai_addrlen;
            job->found = 1;
        }
        freeaddrinfo(res);
    }
    job->done.store(1);
}

int sock_lookup(const char *host, int port, sock_addr_rec *out) {
    if (!host || !*host || !out || port < 0 || port > 65535) return 0;
    auto job = std::make_shared<lookup_job>();
    job->host = host;
    job->port = std::to_string(port);
    std::thread worker;
    try {
        worker = std::thread(run_lookup, job);
    } catch (...) {
        run_lookup(job); // no thread to be had: look it up here
    }
    if (worker.joinable()) {
        while (!job->done.load()) {
            plat_wait_step(10);
            if (!job->done.load() && aborted()) {
                worker.detach();
                last_error = ECANCELED;
                return SOCK_ABORTED;
            }
        }
        worker.join();
    }
    if (!job->found) {
        last_error = EHOSTUNREACH;
        return 0;
    }
    *out = job->addr;
    return 1;
}

// ---- Connection -------------------------------------------------------------

sock_rec *sock_connect(const sock_addr_rec *addr, int timeout_ms) {
    if (!addr || addr->len <= 0 || addr->len > (int)sizeof addr->data) {
        last_error = EINVAL;
        return nullptr;
    }
    const struct sockaddr *sa = (const struct sockaddr *)addr->data;
    int fd = socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        last_error = errno;
        return nullptr;
    }
    if (connect(fd, sa, (socklen_t)addr->len) != 0) {
        if (errno != EINPROGRESS) {
            last_error = errno;
            close(fd);
            return nullptr;
        }
        int r = wait_ready(fd, POLLOUT, timeout_ms);
        int err = 0;
        socklen_t len = sizeof err;
        if (r == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (r != 1 || err) {
            if (r == 1) last_error = err;
            close(fd);
            return nullptr;
        }
    }
    sock_rec *s = (sock_rec *)calloc(1, sizeof(sock_rec));
    if (!s) {
        last_error = ENOMEM;
        close(fd);
        return nullptr;
    }
    s->fd = fd;
    return s;
}

int sock_send(sock_rec *s, const void *buf, int n, int timeout_ms) {
    if (!s || (!buf && n > 0) || n < 0) {
        last_error = EINVAL;
        return SOCK_ERROR;
    }
    uint32_t t0 = plat_tick_count();
    const char *p = (const char *)buf;
    int sent = 0;
    while (sent < n) {
        // MSG_NOSIGNAL: a peer that has gone is an error to report, not a
        // signal that ends the program.
        ssize_t k = send(s->fd, p + sent, (size_t)(n - sent), MSG_NOSIGNAL);
        if (k > 0) {
            sent += (int)k;
            continue;
        }
        if (k < 0 && errno == EINTR) continue;
        if (k < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            last_error = errno;
            return SOCK_ERROR;
        }
        int r = wait_ready(s->fd, POLLOUT, time_left(t0, timeout_ms < 0 ? 0 : timeout_ms));
        if (r != 1) return r;
    }
    return sent;
}

int sock_recv(sock_rec *s, void *buf, int n, int timeout_ms) {
    if (!s || !buf || n <= 0) {
        last_error = EINVAL;
        return SOCK_ERROR;
    }
    uint32_t t0 = plat_tick_count();
    for (;;) {
        ssize_t k = recv(s->fd, buf, (size_t)n, 0);
        if (k >= 0) return (int)k;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            last_error = errno;
            return SOCK_ERROR;
        }
        int r = wait_ready(s->fd, POLLIN, time_left(t0, timeout_ms < 0 ? 0 : timeout_ms));
        if (r != 1) return r;
    }
}

int sock_pending(sock_rec *s) {
    int n = 0;
    if (!s || ioctl(s->fd, FIONREAD, &n) != 0) {
        last_error = s ? errno : EINVAL;
        return SOCK_ERROR;
    }
    return n;
}

int sock_send_buffer(sock_rec *s) {
    int size = 0;
    socklen_t len = sizeof size;
    if (!s || getsockopt(s->fd, SOL_SOCKET, SO_SNDBUF, &size, &len) != 0) {
        last_error = s ? errno : EINVAL;
        return SOCK_ERROR;
    }
    return size;
}

int sock_close(sock_rec *s) {
    if (!s) return 0;
    int ok = close(s->fd) == 0;
    if (!ok) last_error = errno;
    free(s);
    return ok;
}
