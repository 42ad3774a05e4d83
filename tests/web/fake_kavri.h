// A fake of the Kavri service (and of a proxy before it) on 127.0.0.1, for
// the web client's tests. Each test starts one, on a port the system
// chooses, and stops it; it runs in a thread of its own because the client
// waits synchronously on the program's thread.
//
// For every request it reads the head and the body the head announces
// (and the one LF the client sends beyond it), records the bytes, and asks
// the test's handler what to answer: the reply bytes, and whether to pause,
// stay silent, keep the connection for the next request or close. With a
// key and a certificate it speaks TLS.
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// What the fake does with one request.
struct fake_reply {
    std::string bytes;      // sent as they are
    int delay_ms = 0;       // pause before sending
    int silent_ms = 0;      // after sending, wait this long before closing
    bool keep_open = false; // read the next request on the same connection
};

class fake_kavri {
  public:
    using handler_fn = std::function<fake_reply(const std::string &request, int index)>;

    explicit fake_kavri(handler_fn h, const char *cert = nullptr, const char *key = nullptr) : handler(h) {
        if (cert && key) {
            ctx = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate_file(ctx, cert, SSL_FILETYPE_PEM);
            SSL_CTX_use_PrivateKey_file(ctx, key, SSL_FILETYPE_PEM);
        }
        fd = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        bind(fd, (sockaddr *)&a, sizeof a);
        listen(fd, 16);
        socklen_t len = sizeof a;
        getsockname(fd, (sockaddr *)&a, &len);
        port_ = ntohs(a.sin_port);
        worker = std::thread([this] { run(); });
    }
    ~fake_kavri() {
        stop = true;
        worker.join();
        close(fd);
        if (ctx) SSL_CTX_free(ctx);
    }
    int port() const { return port_; }
    std::string url(const char *host = "127.0.0.1") const {
        return std::string(ctx ? "https://" : "http://") + host + ":" + std::to_string(port_);
    }
    // The requests received so far, in order, and the connection of each.
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> g(lock);
        return got;
    }
    std::vector<int> connections() {
        std::lock_guard<std::mutex> g(lock);
        return conn_of;
    }
    // Connections the fake has closed.
    int closed() const { return closed_n; }
    int count() {
        std::lock_guard<std::mutex> g(lock);
        return (int)got.size();
    }

  private:
    handler_fn handler;
    SSL_CTX *ctx = nullptr;
    int fd = -1, port_ = 0;
    std::atomic<bool> stop{false};
    std::atomic<int> closed_n{0};
    std::thread worker;
    std::mutex lock;
    std::vector<std::string> got;
    std::vector<int> conn_of;

    struct conn {
        int fd;
        SSL *ssl;
    };
    // Waits up to ms for a byte to read; 1 ready.
    bool readable(conn &c, int ms) {
        if (c.ssl && SSL_pending(c.ssl) > 0) return true;
        pollfd p = {c.fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }
    int read_some(conn &c, char *buf, int n) {
        return c.ssl ? SSL_read(c.ssl, buf, n) : (int)recv(c.fd, buf, (size_t)n, 0);
    }
    void write_all(conn &c, const std::string &s) {
        size_t done = 0;
        while (done < s.size()) {
            int w = c.ssl ? SSL_write(c.ssl, s.data() + done, (int)(s.size() - done))
                          : (int)send(c.fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (w <= 0) return;
            done += (size_t)w;
        }
    }
    // Reads one request: its head, the body it announces and a trailing LF.
    bool read_request(conn &c, std::string &req) {
        req.clear();
        char buf[65536];
        size_t head_end = std::string::npos;
        for (int waited = 0; head_end == std::string::npos;) {
            if (stop) return false;
            if (!readable(c, 50)) {
                if ((waited += 50) > 20000) return false;
                continue;
            }
            int n = read_some(c, buf, sizeof buf);
            if (n <= 0) return false;
            req.append(buf, (size_t)n);
            head_end = req.find("\r\n\r\n");
        }
        size_t want = 0;
        size_t cl = req.find("Content-Length: ");
        if (cl != std::string::npos && cl < head_end) want = (size_t)atol(req.c_str() + cl + 16);
        size_t total = head_end + 4 + want;
        while (req.size() < total) {
            if (!readable(c, 5000)) break;
            int n = read_some(c, buf, sizeof buf);
            if (n <= 0) break;
            req.append(buf, (size_t)n);
        }
        if (req.size() == total && readable(c, 100)) {
            int n = read_some(c, buf, 1);
            if (n > 0) req.append(buf, (size_t)n);
        }
        return true;
    }
    void serve(conn &c, int conn_index) {
        for (;;) {
            std::string req;
            if (!read_request(c, req)) return;
            int index;
            {
                std::lock_guard<std::mutex> g(lock);
                got.push_back(req);
                conn_of.push_back(conn_index);
                index = (int)got.size() - 1;
            }
            fake_reply r = handler(req, index);
            for (int t = 0; t < r.delay_ms && !stop; t += 10) usleep(10000);
            write_all(c, r.bytes);
            for (int t = 0; t < r.silent_ms && !stop; t += 10) usleep(10000);
            if (!r.keep_open) return;
        }
    }
    void run() {
        int conn_index = 0;
        while (!stop) {
            pollfd p = {fd, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int cfd = accept(fd, nullptr, nullptr);
            if (cfd < 0) continue;
            conn c = {cfd, nullptr};
            if (ctx) {
                c.ssl = SSL_new(ctx);
                SSL_set_fd(c.ssl, cfd);
                if (SSL_accept(c.ssl) <= 0) {
                    SSL_free(c.ssl);
                    close(cfd);
                    conn_index++;
                    continue;
                }
            }
            serve(c, conn_index++);
            // Counted before the close: a client reading to the end of the
            // reply may return the moment the close reaches it.
            closed_n++;
            if (c.ssl) SSL_shutdown(c.ssl), SSL_free(c.ssl);
            close(cfd);
        }
    }
};

// A reply of the service: status 200, its length, and the body.
inline std::string http_ok(const std::string &body) {
    return "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
