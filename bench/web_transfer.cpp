// A 5 MB download from the fake service on 127.0.0.1 through the program's
// transport into a file (a temporary file renamed over its target when
// whole), beside a bare socket read of the same reply into a file: the
// transport's checks, its progress texts and its event handling against
// the least a download can cost.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "model/paths.h"
#include "shell/settings.h"
#include "tests/web/fake_kavri.h"
#include "web/transport.h"

namespace {

const int SIZE = 5 * 1000 * 1000;

const std::string &reply() {
    static std::string r = http_ok(std::string(SIZE, 'k'));
    return r;
}

fake_kavri &service() {
    static fake_kavri fake([](const std::string &, int) { return fake_reply{reply()}; });
    return fake;
}

void BM_SockSendDownload(benchmark::State &state) {
    std::string target = std::string(data_dir) + "bench_dl.sch";
    std::string url = service().url();
    settings.proxy_text[0] = 0;
    for (auto _ : state) {
        dl_target = target.c_str();
        int rc = Sock_send(nullptr, 0, url.c_str(), "Msgo=2&Gets=x", nullptr, "Downloading");
        dl_target = nullptr;
        if (rc || dl_bytes != SIZE) state.SkipWithError("the download failed");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * SIZE);
    remove(target.c_str());
}
BENCHMARK(BM_SockSendDownload)->Unit(benchmark::kMillisecond);

// The same request and reply over a blocking socket, the bytes written to a
// file as they arrive.
void BM_BareSocketDownload(benchmark::State &state) {
    std::string target = std::string(data_dir) + "bench_raw.sch";
    static const char REQ[] = "POST /cgi-bin/qvd HTTP/1.0\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                              "Content-Length: 13\r\n\r\nMsgo=2&Gets=x\n";
    for (auto _ : state) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons((uint16_t)service().port());
        if (connect(fd, (sockaddr *)&a, sizeof a) != 0) state.SkipWithError("connect");
        if (send(fd, REQ, sizeof REQ - 1, 0) < 0) state.SkipWithError("send");
        FILE *f = fopen(target.c_str(), "wb");
        char buf[16000];
        ssize_t n;
        long total = 0;
        while ((n = recv(fd, buf, sizeof buf, 0)) > 0) fwrite(buf, 1, (size_t)n, f), total += n;
        fclose(f);
        close(fd);
        if (total != (long)reply().size()) state.SkipWithError("short read");
    }
    state.SetBytesProcessed((int64_t)state.iterations() * SIZE);
    remove(target.c_str());
}
BENCHMARK(BM_BareSocketDownload)->Unit(benchmark::kMillisecond);

} // namespace
