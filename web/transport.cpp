// The HTTP/1.0 transport to the Kavri service.
//
// Index:
//   - State and small helpers (masking, escaping, status texts)
//   - The request: host, port, proxy and the request message
//   - The reply: its head, its online-edit rows, its marker
//   - Sock_send: connect, send, receive, finish, proxy rounds
//   - Errors: sock_err and the SOCKERR dialog
//
// What the peer sends is outside input: a reply is read into bounded
// buffers only (a reply kept in memory is at most REPLY_KEEP bytes; a
// longer one fails, it is never cut silently), a download lands in a
// temporary file that replaces its target only when it arrived whole with
// status 200, and a stored redirect is used only for the service's own
// hosts. A transfer that must carry the login over HTTPS goes through curl
// and fails rather than fall back to plain sockets.
#include "web/transport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "model/holidays.h"
#include "model/term.h"
#include "panels/xwl_list.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/socket.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shell/settings.h"
#include "web/browser_seam.h"
#include "web/hosts.h"
#include "web/ntlm.h"
#include "web/reply_packet.h"

unsigned char web_busy;
unsigned char web_err;
heap_str web_msg;
int web_cmd;
FILE *dl_fp;
const char *dl_target;
win_rec *status_ctl;
unsigned char expect_mark;
unsigned char scrambled_dl;
unsigned char size_error;
const char *reply_marker;
char marker_text[MARKER_TEXT_SIZE];
unsigned char marker_found;
int dl_bytes;
unsigned char no_reply_handling;
unsigned char curl_mode;
signed char curl_avail = -1;
unsigned char mirror_upload;
int upload_len;
const char *upload_head;
int upload_head_len;
unsigned char ssle_level;
unsigned char unattended_save;
char chko_str[64];
unsigned char exit_saving;
char reply_buf[REPLY_BUF_SIZE];
int reply_len;
int http_status;
heap_str redir_location;
char redir_login[32];
int (*transfer_abort_hook)();
long download_max_bytes = DOWNLOAD_MAX_MB * 1024L * 1024L;

// The per-transfer state of the reply's head.
static int http_length;              // the HTTP Content-Length, -1 none
static unsigned char head_done;      // the head of the reply has been read
static int ntlm_round;               // 0, or 1 and 2 while the proxy rounds run
static sock_rec *round_sock;         // the connection the second round reuses
static int last_sys_err;             // the system's error number of the failing step, 0 none
static unsigned char saw_proxy_ntlm; // a 407 offered NTLM within its first 200 bytes
static char proxy_challenge[NTLM_TEXT_SIZE];

// ---- State and small helpers -------------------------------------------------

void mask_logins(const char *text, char *out, int size) {
    int o = 0;
    for (const char *p = text ? text : ""; *p && o < size - 1;) {
        int key = !strncasecmp(p, "Login=", 6) ? 6 : !strncasecmp(p, "Lo=", 3) ? 3 : 0;
        if (key && (p == text || p[-1] == '&' || p[-1] == '?' || p[-1] == ' ')) {
            for (int i = 0; i < key && o < size - 1; i++) out[o++] = p[i];
            p += key;
            while (*p && *p != '&') p++;
            for (const char *m = "***"; *m && o < size - 1; m++) out[o++] = *m;
            continue;
        }
        out[o++] = *p++;
    }
    out[o] = 0;
}

void log_masked(const char *prefix, const char *text) {
    std::vector<char> buf(strlen(text ? text : "") + 8);
    mask_logins(text, buf.data(), (int)buf.size());
    term_printf("%s%s\n", prefix ? prefix : "", buf.data());
}

int query_escape(const char *value, char *out, int size) {
    int o = 0;
    for (const unsigned char *p = (const unsigned char *)(value ? value : ""); *p && o < size - 1; p++) {
        if (strchr("&=%#+", *p) || *p < 32 || *p == 127) {
            if (o + 3 >= size) break;
            snprintf(out + o, 4, "%%%02X", *p);
            o += 3;
        } else {
            out[o++] = (char)*p;
        }
    }
    out[o] = 0;
    return o;
}

void set_status_text(win_rec *ctl, const char *caption, const char *text) {
    if (!ctl) return;
    char buf[400];
    if (caption && caption[0])
        snprintf(buf, sizeof buf, "%s %s", caption, text ? text : "");
    else
        snprintf(buf, 219, "%s", text ? text : "");
    set_window_text(ctl, buf);
    invalidate_rect(ctl, nullptr, 1);
    update_window(ctl);
}

void web_pump() {
    msg_rec m;
    // Bounded: timers that fall due again at once must not hold the transfer.
    for (int n = 0; n < 200 && peek_message(&m, nullptr, 0, 0, PEEK_REMOVE); n++) {
        if (m.message == MSG_QUIT) {
            post_quit_message((int)m.wparam);
            break;
        }
        translate_message(&m);
        dispatch_message(&m);
    }
}

// The "+" of a login query would reach the service as a blank.
static void escape_query_plus(std::string &q) {
    std::vector<char> out(q.size() * 3 + 1);
    web_escape_plus(q.c_str(), out.data(), (int)out.size());
    q = out.data();
}

static int has_login(const char *q) {
    if (!q) return 0;
    for (const char *p = q; *p; p++)
        if (!strncasecmp(p, "Lo=", 3) || !strncasecmp(p, "Login=", 6)) return 1;
    return 0;
}

void clear_redirect() {
    str_free(&redir_location);
    redir_login[0] = 0;
}

// Asked by the sockets while they wait: a cancel (or the test's hook) ends
// the wait at once.
static int transfer_aborted() {
    if (web_err) return 1;
    return transfer_abort_hook ? transfer_abort_hook() : 0;
}

// ---- The request -------------------------------------------------------------

void split_host_path(const char *server, char *host_out, int host_size, char *path_out, int path_size) {
    const char *p = server ? server : "";
    if (!strncasecmp(p, "http", 4)) {
        const char *s = strstr(p, "//");
        if (s) p = s + 2;
    }
    const char *slash = strchr(p, '/');
    int n = slash ? (int)(slash - p) : (int)strlen(p);
    snprintf(host_out, (size_t)host_size, "%.*s", n, p);
    snprintf(path_out, (size_t)path_size, "%s", slash ? slash : "");
}

// A port at the end of a host text "http://name:digits" (at most 7 digits):
// the port, with the text cut before it; else 0 and the text unchanged.
static int take_port(std::string &host) {
    if (strncasecmp(host.c_str(), "http://", 7) && strncasecmp(host.c_str(), "https://", 8)) return 0;
    size_t colon = host.rfind(':');
    if (colon == std::string::npos || colon < 6) return 0;
    std::string digits = host.substr(colon + 1);
    if (digits.empty() || digits.size() > 7) return 0;
    for (char c : digits)
        if (c < '0' || c > '9') return 0;
    host.resize(colon);
    return atoi(digits.c_str());
}

// The proxy of the settings: host and port (a port of 0 keeps the server's);
// 1 when one is set.
static int proxy_host_port(char *host, int size, int *port) {
    const char *t = settings.proxy_text;
    if ((int)strnlen(t, sizeof settings.proxy_text) <= 4) return 0;
    char buf[130];
    snprintf(buf, sizeof buf, "%.120s", t);
    for (int i = 0; buf[i]; i++)
        if (buf[i] == ',' || buf[i] == '\t' || (buf[i] == ':' && i > 6)) buf[i] = ' ';
    char *s = buf;
    while (*s == ' ') s++;
    int n = (int)strlen(s);
    while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
    char *blank = strrchr(s, ' ');
    if (blank && blank - s > 4) {
        *port = atoi(blank + 1);
        *blank = 0;
        n = (int)strlen(s);
        while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
    }
    snprintf(host, (size_t)size, "%s", s);
    return host[0] != 0;
}

// What one transfer sends and where.
struct request_plan {
    std::string server_host; // the server's host name
    std::string path;        // the path prefix before "/cgi-bin/qvd"
    int port = 80;
    int exe_form = 0; // the custom server's ".exe" form
    int via_proxy = 0;
    std::string proxy_host;
    int proxy_port = 0;
    std::string query; // after escaping
};

// The request message of a plan, with the upload's length and the
// authorization line of a proxy round ("" none).
static std::string build_request(const request_plan &p, int has_upload, int upload_length, const char *auth) {
    std::string prefix = p.via_proxy ? "http://" + p.server_host : p.path;
    std::string r;
    if (!p.exe_form) {
        r = "POST " + prefix + "/cgi-bin/qvd HTTP/1.0\r\n";
    } else {
        std::string target;
        if (!p.query.empty()) {
            target = "?" + p.query;
            for (char &c : target)
                if (c == ' ') c = '+';
        }
        r = std::string(has_upload ? "POST" : "GET") + " " + prefix + "/cgi-bin/qvd.exe" + target +
            " HTTP/1.0\r\n";
    }
    r += "Host: " + p.server_host + "\r\n";
    r += "Connection: close\r\n";
    r += "User-agent: Tarvex\r\n";
    r += "Accept-language: en-us\r\n";
    if (auth && auth[0]) r += std::string("Proxy-Authorization: NTLM ") + auth + "\r\n";
    if (has_upload) {
        r += "Content-Length: " + std::to_string(upload_length) + "\r\n";
        if (!p.query.empty())
            r += "KAVRIQS: " + p.query + "\r\n";
        else
            r += "Content-Type: multipart/form-data; boundary=*-------Tarvex socket\r\n";
    } else if (!p.query.empty()) {
        r += "Content-Length: " + std::to_string(p.query.size()) + "\r\n";
    }
    r += "\r\n";
    // The query travels in the body with one LF beyond its length, as the
    // service reads it; beside an upload it travels only in its header.
    if (!has_upload && !p.query.empty()) r += p.query + "\n";
    return r;
}

// ---- The reply ---------------------------------------------------------------

// The number at the start of a text after blanks; -1 without digits.
static int lead_number(const char *p, const char *end) {
    while (p < end && *p == ' ') p++;
    if (p >= end || *p < '0' || *p > '9') return -1;
    long v = 0;
    while (p < end && *p >= '0' && *p <= '9' && v < 100000000) v = v * 10 + (*p++ - '0');
    return (int)v;
}

int parse_reply_head(char *buf, int n) {
    head_done = 0;
    const char *end = buf + n;
    const char *line = buf;
    while (line < end) {
        const char *lf = (const char *)memchr(line, '\n', (size_t)(end - line));
        if (!lf) return 0;
        int len = (int)(lf - line);
        if (len > 0 && line[len - 1] == '\r') len--;
        if (len == 0) {
            const char *body = lf + 1;
            int body_n = (int)(end - body);
            head_done = 1;
            memmove(buf, body, (size_t)body_n);
            buf[body_n] = 0;
            return body_n;
        }
        if (!strncmp(line, "HTTP", 4)) {
            const char *blank = (const char *)memchr(line, ' ', (size_t)len);
            http_status = blank ? lead_number(blank, line + len) : 0;
            if (http_status < 0) http_status = 0;
        } else if (len > 15 && !strncasecmp(line, "Content-Length:", 15)) {
            http_length = lead_number(line + 15, line + len);
        } else if (len > 9 && !strncasecmp(line, "Location:", 9)) {
            std::string loc(line + 9, (size_t)(len - 9));
            size_t s = loc.find_first_not_of(' ');
            loc = s == std::string::npos ? "" : loc.substr(s);
            size_t cgi = loc.find("/cgi-bin/qvd", 1);
            if (cgi != std::string::npos) loc.resize(cgi);
            // A redirect is kept only towards the service's own hosts.
            if (!loc.empty() && is_service_form_host(loc.c_str())) {
                str_set(loc.c_str(), &redir_location);
                snprintf(redir_login, sizeof redir_login, "%s", settings.web_login);
            }
        } else if (ntlm_round == 1 && len > 25 && line - buf < 200 &&
                   !strncmp(line, "Proxy-Authenticate: NTLM ", 25)) {
            saw_proxy_ntlm = 1;
            snprintf(proxy_challenge, sizeof proxy_challenge, "%.*s\r", len - 25, line + 25);
        }
        line = lf + 1;
    }
    return 0;
}

int count_oled_bytes(const char *chunk, int n) {
    int total = 0;
    const char *end = chunk + n;
    const char *prev_end = nullptr;
    for (const char *p = chunk; p + 5 <= end;) {
        const char *o = (const char *)memmem(p, (size_t)(end - p), "OLED=", 5);
        if (!o) break;
        const char *lf = (const char *)memchr(o, '\n', (size_t)(end - o));
        int row = lf ? (int)(lf - o) + 1 : (int)(end - o);
        if (row < 11) break;
        if (row >= 600) term_printf("Long OLED Bytes row .... %d\n", row);
        if (row < 1600) total += row + (prev_end == o ? 1 : 0);
        prev_end = lf ? lf + 1 : end;
        p = prev_end;
    }
    return total;
}

int find_reply_marker(const char *reply) {
    if (!reply_marker || !reply_marker[0] || !reply) return marker_found;
    size_t n = strlen(reply_marker);
    marker_found = 0;
    for (const char *p = reply; *p; p++)
        if (!strncasecmp(p, reply_marker, n)) {
            snprintf(marker_text, sizeof marker_text, "%.418s", p);
            marker_found = 1;
            break;
        }
    return marker_found;
}

// Reply text for the debug log: at most 500 characters (20000 once "<html"
// is seen), carriage returns dropped, logins masked.
static void log_reply_text(const char *text, int n) {
    int limit = strstr(text, "<html") ? 20000 : 500;
    std::string s;
    for (int i = 0; i < n && (int)s.size() < limit; i++)
        if (text[i] != '\r') s += text[i];
    log_masked("", s.c_str());
}

// ---- Sock_send -----------------------------------------------------------------

// The download's temporary file beside its target.
static std::string part_path(const char *target) {
    return std::string(target) + ".part";
}

// Connects to the server or the proxy, as the plan says. Returns 0 with
// *sock set, or the error code (already reported through sock_err).
static int open_connection(const char *name, int port, const request_plan &plan, const char *caption,
                           win_rec *status, sock_rec **sock) {
    *sock = nullptr;
    term_printf("Connecting with:  %s  /  %s   (port %d)\n", name, plan.path.c_str(), port);
    sock_addr_rec addr;
    int found = sock_lookup(name, port, &addr);
    if (found == SOCK_ABORTED || web_err) return web_err ? (int)web_err : (int)SOCKERR_CANCEL;
    if (found != 1) return sock_err(SOCKERR_RESOLVE, name), SOCKERR_RESOLVE;
    sock_rec *s = sock_connect(&addr, SILENCE_MS);
    if (!s) {
        if (web_err) return web_err;
        last_sys_err = sock_last_error();
        return sock_err(SOCKERR_CONNECT, name), SOCKERR_CONNECT;
    }
    char shown[300];
    snprintf(shown, sizeof shown, "%s (host: %s)", caption ? caption : "", name);
    set_status_text(status, "Connecting to", name);
    set_status_text(status, nullptr, shown);
    if (sock_send_buffer(s) < 0) {
        last_sys_err = sock_last_error();
        sock_close(s);
        return sock_err(SOCKERR_SOCKOPT, name), SOCKERR_SOCKOPT;
    }
    web_pump();
    *sock = s;
    return 0;
}

// Sends the request, then the upload's bytes with their progress. Returns
// 0, or the error code (reported, and the connection closed).
static int send_request(sock_rec *s, const char *name, const request_plan &plan, const char *upload_path,
                        int upload_length, const char *auth, const char *caption, win_rec *status) {
    std::string req = build_request(plan, upload_path != nullptr, upload_length, auth);
    term_printf("\n- - - - - Send - - - - -  %u\n", (unsigned)plat_tick_count());
    if ((int)req.size() > WEB_BUF_SIZE ||
        sock_send(s, req.data(), (int)req.size(), SILENCE_MS) != (int)req.size()) {
        last_sys_err = web_err ? 0 : sock_last_error();
        sock_close(s);
        return web_err ? (int)web_err : (sock_err(SOCKERR_SEND, name), (int)SOCKERR_SEND);
    }
    if (upload_path && upload_head && upload_head_len > 0 &&
        sock_send(s, upload_head, upload_head_len, SILENCE_MS) != upload_head_len) {
        last_sys_err = web_err ? 0 : sock_last_error();
        sock_close(s);
        return web_err ? (int)web_err : (sock_err(SOCKERR_SEND, name), (int)SOCKERR_SEND);
    }
    if (upload_path) {
        FILE *up = fopen(upload_path, "rb");
        std::vector<char> block(WEB_BUF_SIZE);
        long sent = upload_head ? upload_head_len : 0;
        int shown = 0;
        while (up && !web_err) {
            size_t got = fread(block.data(), 1, block.size(), up);
            if (got == 0) break;
            if (sock_send(s, block.data(), (int)got, SILENCE_MS) != (int)got) {
                last_sys_err = web_err ? 0 : sock_last_error();
                fclose(up);
                sock_close(s);
                return web_err ? (int)web_err : (sock_err(SOCKERR_SEND, name), (int)SOCKERR_SEND);
            }
            sent += (long)got;
            int tenths = upload_length > 0 ? (int)(sent * 10 / upload_length) : 0;
            if (tenths && tenths != shown) {
                char pct[16];
                snprintf(pct, sizeof pct, "%d0%%", tenths);
                set_status_text(status, caption, pct);
                shown = tenths;
            }
            web_pump();
            if (got < block.size()) break;
        }
        if (up) fclose(up);
    }
    return 0;
}

// What the reading of one reply keeps between its pieces.
struct reply_read {
    std::vector<char> head;
    std::string carry; // the start of the body, while it may be the service's length line
    int expected = -1; // the body's length, -1 while unknown
};

// Receives until the reply is complete, the peer closes or it fails: the
// head parsed, the body written to out (a download) and kept in reply_buf.
// Returns 0, or the error code (already reported through sock_err).
static int receive_reply(sock_rec *s, const char *name, FILE *out, const char *caption, win_rec *status,
                         int *received, std::vector<char> &last_chunk, reply_read &rd) {
    std::vector<char> &head = rd.head;
    std::string &carry = rd.carry;
    int &expected = rd.expected;
    std::vector<char> chunk(WEB_BUF_SIZE + 64);
    int body_seen = 0, body_line_checked = 0, first_body = 1;
    std::string raw_tail; // the last bytes of the chunk as received
    uint32_t last_data = plat_tick_count(), last_shown = last_data;
    int rc = 0, done = 0;
    *received = 0;
    while (!done && !rc) {
        if (web_err) {
            rc = web_err;
            break;
        }
        int want = out && first_body && !head_done ? 512 : WEB_BUF_SIZE;
        int n = sock_recv(s, chunk.data(), want, 100);
        if (n == SOCK_TIMEOUT) {
            if (plat_tick_count() - last_data > (uint32_t)SILENCE_MS)
                rc = (sock_err(SOCKERR_SILENT, name), SOCKERR_SILENT);
            web_pump();
            continue;
        }
        if (n == SOCK_ABORTED) {
            rc = web_err ? (int)web_err : (sock_err(SOCKERR_CANCEL, name), (int)SOCKERR_CANCEL);
            break;
        }
        if (n < 0) {
            last_sys_err = sock_last_error();
            rc = (sock_err(SOCKERR_RECV, name), SOCKERR_RECV);
            break;
        }
        if (n == 0) break; // the peer closed: the reply ends here
        last_data = plat_tick_count();
        raw_tail.assign(chunk.data() + (n > 11 ? n - 11 : 0), chunk.data() + n);
        const char *body = chunk.data();
        int body_n = n;
        if (!head_done) {
            if (head.size() + (size_t)n > (size_t)WEB_BUF_SIZE) {
                rc = (sock_err(SOCKERR_OVERSIZE, name), 9);
                break;
            }
            head.insert(head.end(), chunk.data(), chunk.data() + n);
            head.push_back(0);
            std::vector<char> work(head);
            body_n = parse_reply_head(work.data(), (int)head.size() - 1);
            head.pop_back();
            if (!head_done) continue;
            if (ntlm_round == 0 && http_status == 407 && http_length < 0) done = 1;
            memcpy(chunk.data(), work.data(), (size_t)body_n);
            body = chunk.data();
            expected = http_length;
            if (out && expected > download_max_bytes) {
                rc = (sock_err(SOCKERR_TOO_BIG, name), SOCKERR_TOO_BIG);
                break;
            }
        }
        // The service's own length line at the start of the body; its
        // beginning may arrive before its end.
        if (!body_line_checked && (out || http_length >= 0)) {
            static const char CL[] = "Content-Length:";
            carry.append(body, (size_t)body_n);
            size_t cmp = carry.size() < 15 ? carry.size() : 15;
            int maybe = !strncmp(carry.c_str(), CL, cmp);
            const char *lf = (const char *)memchr(carry.data(), '\n', carry.size());
            if (maybe && (carry.size() < 15 || !lf) && carry.size() < 40) {
                if (expected >= 0 && body_seen + (int)carry.size() >= expected) {
                    body_line_checked = 1; // the whole body is this text
                } else {
                    continue;
                }
            }
            body_line_checked = 1;
            int skip = 0;
            if (maybe && carry.size() >= 15 && lf) {
                expected = lead_number(carry.c_str() + 15, lf);
                skip = (int)(lf + 1 - carry.data());
            }
            memcpy(chunk.data(), carry.data() + skip, carry.size() - (size_t)skip);
            body = chunk.data();
            body_n = (int)carry.size() - skip;
            carry.clear();
        }
        first_body = 0;
        if (body_n > 0) last_chunk.assign(body, body + body_n);
        if (out && body_n > 0) {
            if ((long)*received + body_n > download_max_bytes) {
                rc = (sock_err(SOCKERR_TOO_BIG, name), SOCKERR_TOO_BIG);
                break;
            }
            if (expect_mark && *received == 0 && body_n >= 6 && body[0] == '!' && body[5] == '!') {
                int mark = atoi(std::string(body + 1, 4).c_str());
                if (mark > 2000 && mark < 3000) scrambled_dl = 1;
            }
            if (fwrite(body, 1, (size_t)body_n, out) != (size_t)body_n) {
                last_sys_err = errno;
                rc = (sock_err(SOCKERR_RECV, name), SOCKERR_RECV);
                break;
            }
        }
        if (!out) {
            if (reply_len + body_n > REPLY_KEEP) {
                rc = (sock_err(SOCKERR_OVERSIZE, name), 9);
                break;
            }
        }
        int keep = body_n;
        if (reply_len + keep > REPLY_KEEP) keep = REPLY_KEEP - reply_len;
        memcpy(reply_buf + reply_len, body, (size_t)keep);
        reply_len += keep;
        reply_buf[reply_len] = 0;
        *received += body_n;
        body_seen += body_n;
        if (out && plat_tick_count() - last_shown >= 1000) {
            char kb[32];
            snprintf(kb, sizeof kb, "%d Kb", *received / 1000);
            set_status_text(status, web_cmd == 1004 ? caption : "Downloading...", kb);
            last_shown = plat_tick_count();
            web_pump();
        }
        if (expected >= 0 && body_seen >= expected) {
            term_printf("Drop out of recv() loop -- Got all the bytes!\n");
            done = 1;
        } else if (raw_tail == "EOSD=!{1}!\n") {
            term_printf("Drop out of recv() loop -- Found EOSD flag!\n");
            done = 1;
        }
    }
    return rc;
}

// What a reply that ended early leaves: the start of a body that might have
// been the length line, or, with no head at all, what came, kept for the checks.
static void keep_reply_rest(const reply_read &rd, FILE *out, int *received) {
    const std::vector<char> &head = rd.head;
    const std::string &carry = rd.carry;
    if (!carry.empty()) {
        // The peer closed inside what might have been the length line.
        if (out) fwrite(carry.data(), 1, carry.size(), out);
        int keep = reply_len + (int)carry.size() <= REPLY_KEEP ? (int)carry.size() : REPLY_KEEP - reply_len;
        memcpy(reply_buf + reply_len, carry.data(), (size_t)keep);
        reply_len += keep, reply_buf[reply_len] = 0;
        *received += (int)carry.size();
    }
    if (!head_done && !head.empty()) {
        // A reply with no head at all: keep what came for the checks.
        int keep = (int)head.size() < REPLY_KEEP ? (int)head.size() : REPLY_KEEP;
        memcpy(reply_buf, head.data(), (size_t)keep);
        reply_len = keep, reply_buf[keep] = 0;
        *received = keep;
    }
}

// One transfer over a connection (round_sock is reused in the second proxy
// round). Returns 0, or the error code (already reported through sock_err).
static int transfer_once(const request_plan &plan, const char *upload_path, int upload_length, FILE *out,
                         const char *caption, win_rec *status, const char *auth, int *received,
                         std::vector<char> &last_chunk) {
    http_status = 0, http_length = -1, head_done = 0, last_sys_err = 0;
    reply_len = 0, reply_buf[0] = 0;
    const char *name = plan.via_proxy ? plan.proxy_host.c_str() : plan.server_host.c_str();
    int port = plan.via_proxy ? (plan.proxy_port ? plan.proxy_port : plan.port) : plan.port;
    sock_rec *s = ntlm_round == 2 ? round_sock : nullptr;
    round_sock = nullptr;
    if (!s) {
        int rc = open_connection(name, port, plan, caption, status, &s);
        if (rc) return rc;
    }
    int rc = send_request(s, name, plan, upload_path, upload_length, auth, caption, status);
    if (rc) return rc;
    set_status_text(status, caption, "... waiting for reply");
    reply_read rd;
    rc = receive_reply(s, name, out, caption, status, received, last_chunk, rd);
    if (!rc) keep_reply_rest(rd, out, received);
    if (rd.expected >= 0) http_length = rd.expected;
    term_printf("Out of rcv loop:  %d  %d   %d\n", *received, http_length, (int)rc);
    log_reply_text(reply_buf, reply_len);
    if (!rc && ntlm_round == 1 && http_status == 407 && saw_proxy_ntlm) {
        round_sock = s; // the second round goes over the same connection
    } else if (!sock_close(s) && !rc) {
        rc = (sock_err(SOCKERR_CLOSE, name), SOCKERR_CLOSE);
    }
    return rc;
}

// Whether the reply just read is a success.
static int reply_ok() {
    if (http_status == 200) return 1;
    if (!head_done && !strncmp(reply_buf, "HTTP", 4)) {
        const char *eol = strpbrk(reply_buf, "\r\n");
        int n = eol ? (int)(eol - reply_buf) : reply_len;
        return n >= 2 && !strncmp(reply_buf + n - 2, "OK", 2);
    }
    return 0;
}

// Whether the operation may get a reply longer than the small limit.
static int size_exempt(int cmd) {
    return cmd == 8 || cmd == 10 || cmd == 11 || cmd == 12 || cmd == 13 || cmd == 17 || cmd == 1003;
}

// The per-operation handling of a successful reply kept in memory; 0, or
// an error code already reported.
static int handle_reply(const char *last_chunk, int last_n) {
    if (no_reply_handling) return 0;
    if (web_cmd == 10 || web_cmd == 11) {
        xwl_parse_link_list(reply_buf, reply_len, web_cmd == 11);
        return 0;
    }
    if (web_cmd == 13) {
        std::string text(last_chunk, (size_t)last_n);
        parse_holiday_list(text.c_str());
        return 0;
    }
    if (web_cmd == 17) return 0;
    if (apply_reply_packet(reply_buf, reply_len) && size_error) {
        // The service refused the request: its own text is the message.
        std::string server(reply_buf, (size_t)reply_len);
        sock_err(SOCKERR_SERVER, nullptr);
        str_set(server.c_str(), &web_msg);
        return SOCKERR_SERVER;
    }
    return 0;
}

// The proxy's account, asked of the user: the name stays, the password is
// kept only in its protected form. 1 when an account was given.
int (*proxy_account_prompt)(char *user, int user_size, char *pwd, int pwd_size);
int (*proxy_pwd_protect)(const char *text, char *out, int size);

int ask_proxy_account() {
    if (!proxy_account_prompt || !proxy_pwd_protect) return 0;
    char user[NTLM_USER_SIZE], pwd[NTLM_USER_SIZE]; // a password whose kept form fits one rs.inn line
    snprintf(user, sizeof user, "%s", proxy_user);
    pwd[0] = 0;
    char form[NTLM_SECRET_SIZE];
    int ok = proxy_account_prompt(user, (int)sizeof user, pwd, (int)sizeof pwd) && user[0] && pwd[0] &&
             proxy_pwd_protect(pwd, form, (int)sizeof form);
    mem_zero(pwd, (int)sizeof pwd);
    if (ok) {
        snprintf(proxy_user, sizeof proxy_user, "%s", user);
        snprintf(proxy_pwd_form, sizeof proxy_pwd_form, "%s", form);
    }
    mem_zero(form, (int)sizeof form);
    return ok;
}

// The two NTLM rounds of a proxy that answered 407: 0 when the request went
// through, SOCKERR_PROXY when the proxy still refused, else the error.
static int proxy_rounds(const request_plan &plan, const char *upload_path, int upload_length,
                        const char *caption, win_rec *status, int *received, std::vector<char> &last_chunk) {
    char auth[NTLM_TEXT_SIZE];
    term_printf("Proxy Auth 1 **********************************************\n");
    ntlm_type1_msg(auth, nullptr);
    ntlm_round = 1, saw_proxy_ntlm = 0;
    int rc =
        transfer_once(plan, upload_path, upload_length, nullptr, caption, status, auth, received, last_chunk);
    if (!rc && http_status == 407 && saw_proxy_ntlm) {
        term_printf("Proxy Auth 2 **********************************************\n");
        ntlm_type3_msg(proxy_challenge, auth, nullptr);
        ntlm_round = 2;
        rc = transfer_once(plan, upload_path, upload_length, nullptr, caption, status, auth, received,
                           last_chunk);
    }
    mem_zero(auth, sizeof auth);
    mem_zero(proxy_challenge, sizeof proxy_challenge);
    ntlm_round = 0;
    if (round_sock) sock_close(round_sock), round_sock = nullptr;
    if (!rc && http_status == 407) rc = SOCKERR_PROXY;
    return rc;
}

// The plan of a transfer to a host.
static void plan_request(const char *host_in, const char *query, request_plan *plan) {
    std::string host = host_in ? host_in : service_host();
    int port = take_port(host);
    // A stored redirect takes the place of the service's own host while the
    // login it came with is in force.
    if (redir_location && !strcmp(redir_login, settings.web_login) && is_service_domain(host.c_str()))
        host = redir_location;
    plan->exe_form = !is_service_form_host(host.c_str());
    char h[WEB_HOST_SIZE], path[WEB_HOST_SIZE];
    split_host_path(host.c_str(), h, sizeof h, path, sizeof path);
    plan->server_host = h;
    plan->path = path;
    plan->port = port ? port : 80;
    char ph[130];
    int pport = 0;
    plan->via_proxy = proxy_host_port(ph, sizeof ph, &pport);
    if (plan->via_proxy) plan->proxy_host = ph, plan->proxy_port = pport;
    plan->query = query ? query : "";
    if (plan->query.size() > 1 && plan->query.find('+', 1) != std::string::npos && has_login(query))
        escape_query_plus(plan->query);
}

// Whether a transfer must go over HTTPS.
static int needs_tls(const char *host) {
    const char *h = host ? host : service_host();
    return curl_mode || settings.use_https || ssle_level || !strncasecmp(h, "https://", 8);
}

int Sock_send(const char *upload_path, int upload_length, const char *host, const char *query,
              win_rec *status, const char *caption) {
    unsigned char log_was_off = term_off;
    log_masked("Sock_send:  ", query ? query : "");
    web_err = 0, scrambled_dl = 0, marker_found = reply_marker ? 0 : marker_found;
    web_busy = 1;
    status_ctl = status;
    term_off = 1;
    sock_set_abort_check(transfer_aborted);
    int fail = 0;

    // The download goes to a temporary file beside its target.
    FILE *out = dl_fp;
    std::string part;
    if (!out && dl_target) {
        part = part_path(dl_target);
        out = fopen(part.c_str(), "wb");
        if (!out) {
            last_sys_err = errno;
            fail = 1;
            sock_err(SOCKERR_RECV, nullptr);
        }
    }

    int received = 0;
    std::vector<char> last_chunk;
    if (!fail && needs_tls(host)) {
        // Over HTTPS only: curl's failure ends the transfer.
        char *buf = out ? nullptr : reply_buf;
        int n = ccurl_send(upload_path, upload_length, host, query, out, buf);
        if (n > 0) {
            received = n;
            // curl has checked the body against its length; the length an
            // earlier plain transfer read must not judge this download.
            http_status = 200, http_length = -1;
            reply_len = out ? 0 : n;
            last_chunk.assign(reply_buf, reply_buf + reply_len);
            if (curl_mode) curl_mode++;
        } else if (!web_err) {
            // What curl refused, in the program's words: a certificate, a
            // silent peer, a reply too large; else curl's code is told.
            int code = SOCKERR_CONNECT;
            if (curl_refused_certificate(curl_failure))
                code = SOCKERR_CERT;
            else if (curl_failure == CURL_FAIL_TIME || curl_failure == 28)
                code = SOCKERR_SILENT;
            else if (curl_failure == CURL_FAIL_TOO_BIG || curl_failure == 63)
                code = SOCKERR_TOO_BIG;
            else
                last_sys_err = curl_failure == CURL_FAIL_MISSING ? ENOENT : curl_failure;
            sock_err(code, nullptr);
            fail = 1;
        } else {
            fail = 1;
        }
    } else if (!fail) {
        request_plan plan;
        plan_request(host, query, &plan);
        int redirected = redir_location && !strcmp(redir_login, settings.web_login);
        for (;;) {
            int rc = transfer_once(plan, upload_path, upload_length, out, caption, status, nullptr, &received,
                                   last_chunk);
            if (rc) {
                fail = 1;
                break;
            }
            // A redirect has an empty body, so a download has written nothing yet.
            if (!redirected && reply_len == 0 && received == 0 && redir_location && http_status >= 300 &&
                http_status < 400) {
                term_printf("Redir\n");
                redirected = 1;
                plan_request(redir_location, query, &plan);
                continue;
            }
            if (!out && http_status == 407 && plan.via_proxy) {
                // The proxy asks for authentication: two NTLM rounds with its
                // account, asking the user for the account when none is kept
                // or the proxy refused the one it was sent.
                rc = SOCKERR_PROXY;
                for (int asks = 0; asks < 2; asks++) {
                    if ((!proxy_user[0] || asks) && !ask_proxy_account()) {
                        rc = SOCKERR_PROXY;
                        break;
                    }
                    rc = proxy_rounds(plan, upload_path, upload_length, caption, status, &received,
                                      last_chunk);
                    if (rc != SOCKERR_PROXY) break;
                }
                if (rc == SOCKERR_PROXY) sock_err(SOCKERR_PROXY, nullptr);
                if (rc) {
                    fail = 1;
                    break;
                }
            }
            break;
        }
    }

    if (out) {
        // A download: whole, with status 200, or not used at all.
        int werr = ferror(out);
        if (out == dl_fp) dl_fp = nullptr;
        fclose(out);
        dl_bytes = received;
        if (!fail && http_length >= 0 && abs(http_length - received) > SIZE_SLACK) {
            size_error = 1;
            term_printf(" --- Rcv Error!! Size doesn't match!  (%d  %d)\n", http_length, received);
            char text[120];
            snprintf(text, sizeof text, "Size mismatch. Expecting %d bytes. Received %d.", http_length,
                     received);
            set_status_text(status, nullptr, text);
            str_set(text, &web_msg);
            fail = 1;
        } else if (!fail && (werr || http_status != 200)) {
            sock_err(werr ? SOCKERR_RECV : SOCKERR_NOT_OK, nullptr);
            fail = 1;
        }
        if (!part.empty()) {
            if (!fail && rename(part.c_str(), dl_target) == 0) {
            } else {
                remove(part.c_str());
                if (!fail) sock_err(SOCKERR_RECV, nullptr), fail = 1;
            }
        }
        if (!fail) find_reply_marker(reply_buf);
    } else if (!fail) {
        int size = reply_len;
        if (size > REPLY_SMALL_MAX && !size_exempt(web_cmd)) {
            sock_err(SOCKERR_OVERSIZE, nullptr);
            fail = 1;
        } else if (!reply_ok()) {
            if (strstr(reply_buf, "<html") || strstr(reply_buf, "<HTML")) {
                const char *html = strstr(reply_buf, "<html");
                if (!html) html = strstr(reply_buf, "<HTML");
                save_html_reply(html, (int)strlen(html) + 1);
                if (web_msg) set_status_text(status, nullptr, web_msg);
            }
            sock_err(SOCKERR_NOT_OK, nullptr);
            fail = 1;
        } else {
            // Line ends become CR for the readers; the last ones go.
            std::string text;
            for (int i = 0; i < reply_len; i++) {
                char c = reply_buf[i];
                if (c == '\n' && (i == 0 || reply_buf[i - 1] != '\r'))
                    text += '\r';
                else if (c != '\n')
                    text += c;
            }
            while (!text.empty() && text.back() == '\r') text.pop_back();
            snprintf(reply_buf, sizeof reply_buf, "%s", text.c_str());
            reply_len = (int)strlen(reply_buf);
            if (handle_reply(last_chunk.data(), (int)last_chunk.size())) fail = 1;
            if (!fail) find_reply_marker(reply_buf);
        }
    }
    if (!fail && web_err) fail = 1;
    status_ctl = nullptr;
    web_busy = 0;
    term_off = log_was_off;
    sock_set_abort_check(nullptr);
    return fail ? 1 : 0;
}

// ---- Upload bodies -------------------------------------------------------------

int add_upload_part(FILE *fp, const char *name, const char *value, const char *file_path) {
    if (!fp) return 0;
    std::string head = std::string("--*-------Tarvex socket\r\nContent-Disposition: form-data; name=\"") +
                       (name ? name : "") + "\"";
    if (!file_path) {
        head += std::string("\r\n\r\n") + (value ? value : "") + "\r\n";
        fwrite(head.data(), 1, head.size(), fp);
        upload_len += (int)head.size();
        return 1;
    }
    head += std::string("; filename=\"") + file_path + "\"\nContent-Type: text/plain\r\n\r\n";
    fwrite(head.data(), 1, head.size(), fp);
    upload_len += (int)head.size();
    FILE *in = fopen(file_path, "rb");
    if (!in) return 0;
    char block[1024];
    size_t got;
    while ((got = fread(block, 1, sizeof block, in)) > 0) {
        fwrite(block, 1, got, fp);
        upload_len += (int)got;
    }
    fclose(in);
    char tail[160];
    if (unattended_save)
        snprintf(tail, sizeof tail, "CHKO=ULTIME %lld\n", (long long)(plat_time_now()));
    else if (chko_str[0] && !exit_saving)
        snprintf(tail, sizeof tail, "CHKO=%s\n", chko_str);
    else
        tail[0] = 0;
    str_append(tail, "FEOF=1\n");
    fwrite(tail, 1, strlen(tail), fp);
    upload_len += (int)strlen(tail);
    return 1;
}

// ---- Errors --------------------------------------------------------------------

static const char *const SOCK_TEXTS[] = {
    "??",
    "WSAStartup",
    "Couldn't %s: %s",
    "socket()",
    "connect",
    "getsockopt",
    "send",
    "recv",
    "Socket close",
    "Oversize, unexpected reply",
    "Didn't receive 'HTTP OK'",
    "Proxy server requires authentication",
    "Blocked by firewall",
};

int sock_err(int code, const char *host) {
    if (!web_busy) return 0;
    char text[400] = "??";
    if (code == SOCKERR_RESOLVE) {
        const char *what = mirror_upload ? "reach mirror site"
                           : (int)strnlen(settings.proxy_text, sizeof settings.proxy_text) > 4
                               ? "contact proxy server"
                               : "contact host";
        snprintf(text, sizeof text, "Couldn't %s: %s", what, host ? host : "");
        if (web_cmd == 1003)
            str_append(
                text,
                "\r\rIf people traded shifts online, the changes\rwon't appear here in your working copy.");
    } else if (code == SOCKERR_CANCEL) {
        snprintf(text, sizeof text, "Cancelled.");
    } else if (code == SOCKERR_SILENT) {
        snprintf(text, sizeof text,
                 "The Kavri server didn't answer in time.\r\rPlease try again in a few minutes.");
    } else if (code == SOCKERR_CERT) {
        snprintf(text, sizeof text,
                 "The Kavri server's certificate could not be verified, so nothing was sent.\r\r"
                 "A firewall or proxy that inspects secure connections, or a wrong date on this "
                 "computer, can cause this.");
    } else if (code == SOCKERR_TOO_BIG) {
        snprintf(text, sizeof text, "The reply from Kavri was larger than %ld MB and was not kept.",
                 download_max_bytes / (1024L * 1024L));
    } else if (code > 0 && code <= 12) {
        snprintf(text, sizeof text, "Socket error:  %s", SOCK_TEXTS[code]);
        if (code != SOCKERR_SERVER && last_sys_err) {
            char more[40];
            snprintf(more, sizeof more, ", error # %d", last_sys_err);
            str_append(text, more);
        }
    }
    web_err = (unsigned char)code;
    term_printf("sock_err %d:  %s\n", code, text);
    str_set(text, &web_msg);
    status_ctl = nullptr;
    web_busy = 0;
    return 1;
}
