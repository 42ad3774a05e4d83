// HTTPS through the curl program.
//
// curl starts from an argument vector, never through a shell, so nothing in
// a host, a query or a path can change what runs. The query (which holds
// the login) reaches curl as a config on its standard input, so it is on
// no disk and in neither curl's arguments nor the process list nor the
// log; so does an upload's body, whose parts that carry the login are
// held in memory only (`upload_head`). curl checks the peer's
// certificate as it always does (no option turns that off); its exit code
// and the reply's HTTP status are both checked, and a curl that runs past
// its time, or whose reply grows past the download limit, is ended.
#include "web/transport.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/term.h"
#include "platform/process.h"
#include "model/paths.h"
#include "web/hosts.h"

int curl_failure;
char curl_program[256] = "curl";

enum { CURL_WAIT_MS = 120000 }; // the longest a transfer through curl may take

static std::string data_file(const char *name) {
    return std::string(data_dir ? data_dir : "") + name;
}

// Appends one line of a curl config: the option and its value quoted, with
// the config's escapes for a backslash, a quote and the line-end bytes.
static void config_line(std::string &cfg, const char *option, const char *value) {
    cfg += option;
    cfg += " = \"";
    for (const char *p = value; *p; p++) {
        switch (*p) {
        case '\\':
            cfg += "\\\\";
            break;
        case '"':
            cfg += "\\\"";
            break;
        case '\n':
            cfg += "\\n";
            break;
        case '\r':
            cfg += "\\r";
            break;
        case '\t':
            cfg += "\\t";
            break;
        case '\v':
            cfg += "\\v";
            break;
        default:
            cfg += *p;
        }
    }
    cfg += "\"\n";
}

// The bytes of a file so far, 0 when it is not there.
static long file_bytes(const char *path) {
    struct stat st;
    return path && stat(path, &st) == 0 ? (long)st.st_size : 0;
}

// Runs curl with the arguments and the bytes on its input (a config, or an
// upload's body), and waits,
// ending it past its time, on a cancel or when the reply file grows past
// the download limit. Its exit code, or CURL_FAIL_MISSING when it could
// not start, CURL_FAIL_TIME or CURL_FAIL_TOO_BIG when it was ended.
static int run_curl(const char *const *args, const std::string &input, const char *out_file,
                    const char *err_file, const char *reply_file) {
    proc_spec spec = {};
    spec.program = curl_program;
    spec.args = args;
    spec.stdout_file = out_file;
    spec.stderr_file = err_file;
    proc_rec *p = proc_start_with_input(&spec, input.data(), (int)input.size());
    if (!p) return CURL_FAIL_MISSING;
    int waited = 0, ended = 0, too_big = 0;
    // The program's events are handled meanwhile: the status window's
    // Cancel and the Escape key end the wait.
    while (!(ended = proc_wait(p, 100) == 1) && waited < CURL_WAIT_MS && !web_err &&
           !(too_big = file_bytes(reply_file) > download_max_bytes)) {
        web_pump();
        waited += 100;
    }
    int code = too_big ? CURL_FAIL_TOO_BIG : CURL_FAIL_TIME;
    if (ended)
        code = proc_exit_code(p);
    else
        proc_kill(p);
    proc_release(p);
    return code;
}

int curl_refused_certificate(int code) {
    // 35 the TLS greeting failed, 51 and 60 the peer's certificate was not
    // trusted, 58 and 77 the certificates to check it with could not be
    // used, 59 no cipher agreed, 82 and 83 a revoked or wrongly issued
    // certificate, 90 a pinned key differed, 91 its status was not good.
    static const int codes[] = {35, 51, 58, 59, 60, 77, 82, 83, 90, 91};
    for (int c : codes)
        if (code == c) return 1;
    return 0;
}

// Whether curl is there: it is run once per run without arguments and
// answers with its usage line.
static int probe_curl() {
    if (curl_avail >= 0) return curl_avail;
    std::string ret = data_file("curl1.ret");
    const char *args[] = {nullptr};
    int code = run_curl(args, std::string(), nullptr, ret.c_str(), nullptr);
    char buf[51] = {0};
    FILE *f = fopen(ret.c_str(), "rb");
    int n = f ? (int)fread(buf, 1, 50, f) : 0;
    if (f) fclose(f);
    remove(ret.c_str());
    curl_avail = code != CURL_FAIL_MISSING && n > 10 && !strncmp(buf, "curl: ", 6);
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
        curl_failure = CURL_FAIL_MISSING;
        return 0;
    }
    std::string out = data_file("curl2.ret"), status = data_file("curl3.ret");
    std::string url = https_url(host);
    std::string data_arg, input;
    int have_query = query && query[0];
    if (upload_path && !have_query) {
        // The body on the input: the parts held in memory (the login's),
        // then the file's bytes.
        data_arg = "@-";
        if (upload_head && upload_head_len > 0) input.assign(upload_head, (size_t)upload_head_len);
        FILE *up = fopen(upload_path, "rb");
        if (!up) {
            curl_failure = CURL_FAIL_OTHER;
            return 0;
        }
        char block[16000];
        size_t got;
        while ((got = fread(block, 1, sizeof block, up)) > 0) input.append(block, got);
        fclose(up);
    } else if (upload_path) {
        // The input is the config that carries the query's header; parts
        // held in memory would have no way in.
        if (upload_head && upload_head_len > 0) {
            term_printf("ccurl_send - an upload with a query takes no parts from memory\n");
            curl_failure = CURL_FAIL_OTHER;
            return 0;
        }
        data_arg = std::string("@") + upload_path;
        config_line(input, "header", (std::string("KAVRIQS: ") + query).c_str());
    } else if (have_query) {
        // The query is sent as it stands: "data-raw" reads no file for an "@".
        config_line(input, "data-raw", query);
    }
    const char *args[24];
    int a = 0;
    args[a++] = "-sS";
    args[a++] = "--proto";
    args[a++] = "=https";
    // Ten seconds without a byte end the transfer, as over plain sockets.
    args[a++] = "--connect-timeout";
    args[a++] = "10";
    args[a++] = "--speed-limit";
    args[a++] = "1";
    args[a++] = "--speed-time";
    args[a++] = "10";
    if (data_arg != "@-") args[a++] = "--config", args[a++] = "-";
    if (!data_arg.empty()) args[a++] = "--data-binary", args[a++] = data_arg.c_str();
    args[a++] = "-H";
    args[a++] = "User-agent: Tarvex";
    args[a++] = "-o";
    args[a++] = out.c_str();
    args[a++] = "-w";
    args[a++] = "%{http_code} %{redirect_url}";
    int url_arg = a++;
    args[a] = nullptr;
    std::string target = url;
    int code = 0, http = 0;
    for (int round = 0; round < 2; round++) {
        args[url_arg] = target.c_str();
        term_printf("ccurl A1: [%s]\n", target.c_str());
        code = run_curl(args, input, status.c_str(), nullptr, out.c_str());
        char st[600] = {0};
        if (FILE *sf = fopen(status.c_str(), "rb")) {
            if (!fread(st, 1, sizeof st - 1, sf)) st[0] = 0;
            fclose(sf);
        }
        remove(status.c_str());
        http = atoi(st);
        term_printf("ccurl A2: [%d]  %d\n", http, code);
        // One redirect with an empty body is followed, as over plain
        // sockets, and only towards the service's own hosts.
        const char *blank = strchr(st, ' ');
        std::string loc = blank ? blank + 1 : "";
        size_t cgi = loc.find("/cgi-bin/qvd", 1);
        if (cgi != std::string::npos) loc.resize(cgi);
        if (round || code || http < 300 || http > 399 || file_bytes(out.c_str()) || loc.empty() ||
            !is_service_form_host(loc.c_str()))
            break;
        term_printf("Redir\n");
        target = https_url(loc.c_str());
    }
    mem_zero(input.data(), (int)input.size());
    if (code != 0 || http != 200) {
        curl_failure = code != 0 ? code : 1000 + http;
        remove(out.c_str());
        return 0;
    }
    FILE *f = fopen(out.c_str(), "rb");
    if (!f) {
        term_printf("ccurl_send - Couldn't open output file.  %x  %s\n", 0u, out.c_str());
        curl_failure = CURL_FAIL_OTHER;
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
        if (fgetc(f) != EOF) total = -1, curl_failure = CURL_FAIL_OTHER;
    }
    fclose(f);
    remove(out.c_str());
    if (total == 0) curl_failure = CURL_FAIL_OTHER;
    return total;
}
