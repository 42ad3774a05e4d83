// HTTPS through the curl program.
//
// curl starts from an argument vector, never through a shell, so nothing in
// a host, a query or a path can change what runs. The query and the upload
// reach curl through files of this user in the data folder (readable by the
// user alone), so the login is in neither curl's arguments nor the process
// list nor the log. curl checks the peer's certificate as it always does
// (no option turns that off); its exit code and the reply's HTTP status
// are both checked, and a curl that runs past its time is ended.
#include "web/transport.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/term.h"
#include "platform/process.h"
#include "shell/paths.h"
#include "web/hosts.h"

int curl_failure;
char curl_program[256] = "curl";

enum { CURL_WAIT_MS = 120000 }; // the longest a transfer through curl may take

static std::string data_file(const char *name) {
    return std::string(data_dir ? data_dir : "") + name;
}

// Writes bytes to a file only this user may read. 1 on success.
static int write_private(const std::string &path, const std::string &bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 0;
    fchmod(fd, 0600);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
        if (w <= 0) break;
        done += (size_t)w;
    }
    close(fd);
    return done == bytes.size();
}

// Runs curl with the arguments and waits, ending it past its time or on a
// cancel. Its exit code, or -1 when it could not start, -2 when ended.
static int run_curl(const char *const *args, const char *out_file, const char *err_file) {
    proc_spec spec = {};
    spec.program = curl_program;
    spec.args = args;
    spec.stdout_file = out_file;
    spec.stderr_file = err_file;
    proc_rec *p = proc_start(&spec);
    if (!p) return -1;
    int waited = 0, ended = 0;
    while (!(ended = proc_wait(p, 100) == 1) && waited < CURL_WAIT_MS && !web_err) waited += 100;
    int code = -2;
    if (ended)
        code = proc_exit_code(p);
    else
        proc_kill(p);
    proc_release(p);
    return code;
}

// Whether curl is there: it is run once per run without arguments and
// answers with its usage line.
static int probe_curl() {
    if (curl_avail >= 0) return curl_avail;
    std::string ret = data_file("curl1.ret");
    const char *args[] = {nullptr};
    int code = run_curl(args, nullptr, ret.c_str());
    char buf[51] = {0};
    FILE *f = fopen(ret.c_str(), "rb");
    int n = f ? (int)fread(buf, 1, 50, f) : 0;
    if (f) fclose(f);
    remove(ret.c_str());
    curl_avail = code != -1 && n > 10 && !strncmp(buf, "curl: ", 6);
    if (n > 0) {
        char *eol = strpbrk(buf, "\r\n");
        if (eol) *eol = 0;
        term_printf("curlav:  [%s]\n", buf);
    }
    term_printf("curlav:  %d\n", (int)curl_avail);
    return curl_avail;
}

// The https URL of a host text: a plain "http://" becomes "https://".
static std::string https_url(const char *host) {
    std::string h = host ? host : service_host();
    if (!strncasecmp(h.c_str(), "https://", 8))
        ;
    else if (!strncasecmp(h.c_str(), "http://", 7))
        h = "https://" + h.substr(7);
    else
        h = "https://" + h;
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h + "/cgi-bin/qvd";
}

int ccurl_send(const char *upload_path, int upload_length, const char *host, const char *query,
               FILE *download, char *buf) {
    (void)upload_length;
    term_off = 0;
    curl_failure = 0;
    if (!probe_curl()) {
        curl_failure = -1;
        return 0;
    }
    std::string qfile = data_file("curl_q.tmp"), hfile = data_file("curl_h.tmp");
    std::string out = data_file("curl2.ret"), status = data_file("curl3.ret");
    std::string url = https_url(host);
    std::string data_arg, header_arg;
    int have_query = query && query[0];
    if (upload_path) {
        data_arg = std::string("@") + upload_path;
        if (have_query) {
            if (!write_private(hfile, std::string("KAVRIQS: ") + query + "\n")) return 0;
            header_arg = "@" + hfile;
        }
    } else if (have_query) {
        if (!write_private(qfile, query)) return 0;
        data_arg = "@" + qfile;
    }
    const char *args[24];
    int a = 0;
    args[a++] = "-sS";
    args[a++] = "--proto";
    args[a++] = "=https";
    if (!data_arg.empty()) args[a++] = "--data-binary", args[a++] = data_arg.c_str();
    if (!header_arg.empty()) args[a++] = "-H", args[a++] = header_arg.c_str();
    args[a++] = "-H";
    args[a++] = "User-agent: Tarvex";
    args[a++] = "-o";
    args[a++] = out.c_str();
    args[a++] = "-w";
    args[a++] = "%{http_code}";
    args[a++] = url.c_str();
    args[a] = nullptr;
    term_printf("ccurl A1: [%s]\n", url.c_str());
    int code = run_curl(args, status.c_str(), nullptr);
    remove(qfile.c_str());
    remove(hfile.c_str());
    char st[16] = {0};
    FILE *sf = fopen(status.c_str(), "rb");
    if (sf) {
        if (!fread(st, 1, sizeof st - 1, sf)) st[0] = 0;
        fclose(sf);
    }
    remove(status.c_str());
    int http = atoi(st);
    term_printf("ccurl A2: [%d]  %d\n", http, code);
    if (code != 0 || http != 200) {
        curl_failure = code != 0 ? (code < 0 ? 1000 : code) : 1000 + http;
        remove(out.c_str());
        return 0;
    }
    FILE *f = fopen(out.c_str(), "rb");
    if (!f) {
        term_printf("ccurl_send - Couldn't open output file.  %x  %s\n", 0u, out.c_str());
        curl_failure = 1000;
        return 0;
    }
    int total = 0;
    if (download) {
        char block[16000];
        size_t got;
        while ((got = fread(block, 1, sizeof block, f)) > 0) {
            fwrite(block, 1, got, download);
            total += (int)got;
        }
    } else if (buf) {
        total = (int)fread(buf, 1, REPLY_KEEP, f);
        buf[total] = 0;
        // A reply longer than the buffer is refused, never cut silently.
        if (fgetc(f) != EOF) total = -1, curl_failure = 1000;
    }
    fclose(f);
    remove(out.c_str());
    if (total == 0) curl_failure = 1000;
    return total;
}
