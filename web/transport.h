// The one road of every exchange with the Kavri service: an HTTP/1.0
// request over a TCP connection (straight or through a proxy), or the same
// request through curl over HTTPS, and the checks of its reply.
//
// A transfer is synchronous and runs on the program's one thread; it
// handles the program's events while it waits, so the status window's
// Cancel, the Escape key and the timers keep working. One transfer runs at
// a time (`web_busy`); the operations that arrive meanwhile are queued.
// Every failure leaves one error code in `web_err` and one text in
// `web_msg`, in the program's own words; the caller chooses how to show
// them. Logins never reach the debug log.
#pragma once

#include <cstdio>

#include "model/text.h"

struct win_rec;

// Error codes of a transfer (`web_err`); sock_err gives each its text.
enum sock_err_code {
    SOCKERR_NONE = 0,
    SOCKERR_STARTUP = 1,  // "WSAStartup"
    SOCKERR_RESOLVE = 2,  // "Couldn't %s: %s"
    SOCKERR_SOCKET = 3,   // "socket()"
    SOCKERR_CONNECT = 4,  // "connect"
    SOCKERR_SOCKOPT = 5,  // "getsockopt"
    SOCKERR_SEND = 6,     // "send"
    SOCKERR_RECV = 7,     // "recv"
    SOCKERR_CLOSE = 8,    // "Socket close"
    SOCKERR_OVERSIZE = 9, // "Oversize, unexpected reply": too long, or silence
    SOCKERR_NOT_OK = 10,  // "Didn't receive 'HTTP OK'"
    SOCKERR_PROXY = 11,   // "Proxy server requires authentication"
    SOCKERR_SERVER = 12,  // the server's own reply text
    SOCKERR_SILENT = 13,  // the peer said nothing for SILENCE_MS
    SOCKERR_CERT = 14,    // curl could not verify the service's certificate
    SOCKERR_TOO_BIG = 15, // a download grew past download_max_bytes
    SOCKERR_CANCEL = 100, // "Cancelled."
};

enum {
    WEB_BUF_SIZE = 16000,            // the request, an upload block, a read
    REPLY_KEEP = 16136,              // reply bytes kept in `reply_buf`
    REPLY_BUF_SIZE = REPLY_KEEP + 2, // with its terminator
    MARKER_TEXT_SIZE = 420,          // `marker_text`
    SIZE_SLACK = 60,                 // bytes a download may differ from its announced length
    REPLY_SMALL_MAX = 1200,          // a reply's size limit, but for the operations exempt from it
    SILENCE_MS = 10000,              // a peer silent this long ends the transfer
    WEB_LOGIN_MAX = 22,              // characters of a login read from a field
    DOWNLOAD_MAX_MB = 64,            // the default of download_max_bytes
};

// The most bytes a download may bring (64 MB: many times the largest
// schedule a department keeps, small enough for any disk): a reply that
// announces more, or brings more without announcing, ends the transfer and
// leaves nothing behind. A variable so that a test can make it smaller.
extern long download_max_bytes;

// Transfer state (one transfer at a time).
extern unsigned char web_busy; // a transfer runs
extern unsigned char web_err;  // error code of the running or last transfer
extern heap_str web_msg;       // the last reply text or error text
extern int web_cmd;            // the operation or web command in progress
extern FILE *dl_fp;            // set by a caller: the reply body goes into this file
extern const char
    *dl_target; // set by a caller: the body goes to a temporary file that replaces this one when whole
extern win_rec *status_ctl;        // the status text control of the status window
extern unsigned char expect_mark;  // a download may begin with the scramble mark
extern unsigned char scrambled_dl; // the download began with the scramble mark
extern unsigned char size_error;   // the last transfer failed in a way its callers must see
extern const char *reply_marker;   // a text the caller wants found in the reply
extern char marker_text[MARKER_TEXT_SIZE];
extern unsigned char marker_found;
extern int dl_bytes;                    // body bytes of the last download
extern unsigned char no_reply_handling; // the caller handles the reply itself
extern unsigned char curl_mode;         // 0 sockets; 1 curl first; 2 after a transfer through curl
extern signed char curl_avail;          // -1 not probed, 0 missing, 1 present
extern unsigned char mirror_upload;     // the transfer goes to the mirror server
extern int upload_len;                  // bytes add_upload_part wrote
// Set by the caller of an upload: bytes sent before the upload file's, held
// in memory only (the parts that carry the login, so that no file holds
// it), counted in the upload length given to Sock_send. Null: none.
extern const char *upload_head;
extern int upload_head_len;
extern unsigned char ssle_level;       // the account's storage level: its transfers need HTTPS
extern unsigned char unattended_save;  // the upload is an unattended backup
extern char chko_str[64];              // the check-out string sent with every upload
extern unsigned char exit_saving;      // the program's exit save runs
extern char reply_buf[REPLY_BUF_SIZE]; // the reply of the last transfer kept in memory
extern int reply_len;
extern int http_status;              // the last reply's HTTP status, 0 none
extern heap_str redir_location;      // the host (and path) of the last stored "Location:"
extern char redir_login[32];         // the login in force when it was stored
extern int (*transfer_abort_hook)(); // asked while waiting: 1 ends the wait (the test's clock)

// A proxy asking for authentication is sent the kept proxy account; when
// none is kept, or the proxy refuses it, the user is asked once through
// proxy_account_prompt (user arrives filled with the kept name, pwd empty;
// 1 when both were given). The password is kept only in the form
// proxy_pwd_protect makes of it. Both hooks are set by the program at start;
// null: a proxy that asks ends the transfer with SOCKERR_PROXY.
extern int (*proxy_account_prompt)(char *user, int user_size, char *pwd, int pwd_size);
extern int (*proxy_pwd_protect)(const char *text, char *out, int size);
// Asks for the proxy account and keeps it; 1 when an account was given.
int ask_proxy_account();

// Sends one request and reads its reply (see the file's head). upload_path
// and upload_length name a file sent after the header (null, 0: none); host
// null means the service host; query may be null when a file is sent;
// status is the status text control or null; caption the text shown before
// progress texts. Returns 0 on success, 1 on failure (`web_err` or
// `size_error` set, `web_msg` saying why).
int Sock_send(const char *upload_path, int upload_length, const char *host, const char *query,
              win_rec *status, const char *caption);
// Runs the same request through curl over HTTPS. Returns the reply bytes
// (into download or, without one, into buf of REPLY_BUF_SIZE bytes); 0 or
// less when curl is missing or failed (`curl_failure` says which).
int ccurl_send(const char *upload_path, int upload_length, const char *host, const char *query,
               FILE *download, char *buf);
// What stopped the last ccurl_send: 0 none, a CURL_FAIL value, curl's exit
// code, or 1000 + the HTTP status when it was not 200.
extern int curl_failure;
enum {
    CURL_FAIL_MISSING = -1, // curl is not there (or did not start)
    CURL_FAIL_TIME = -2,    // ended after running past its time
    CURL_FAIL_TOO_BIG = -3, // ended when its reply grew past download_max_bytes
    CURL_FAIL_OTHER = 1000, // no reply file, an empty or overlong reply
};
// Whether a curl exit code says the peer's certificate (or the TLS
// greeting) was refused.
int curl_refused_certificate(int code);
// The program curl is started as ("curl"; a test may name another).
extern char curl_program[256];

// Appends one part of a multipart upload body to an open file: a value
// part, or with file_path the file's bytes and the check-out lines. Adds the
// bytes to `upload_len`. Returns 1, 0 when the file could not be read.
int add_upload_part(FILE *fp, const char *name, const char *value, const char *file_path);
// The error text of a code into `web_msg` (host names the host of code 2).
// Does nothing and returns 0 unless a transfer runs; clears `web_busy` and
// `status_ctl`; returns 1.
int sock_err(int code, const char *host);
// After a failed operation: the SOCKERR dialog when `web_err` is set, else
// `web_msg` in a message box.
void show_sock_error();
// Shows "caption text" (or the text alone, cut to 218 characters) in a
// status control and repaints it at once.
void set_status_text(win_rec *ctl, const char *caption, const char *text);
// Dispatches the program's pending messages (at most 200 at a time).
void web_pump();
// Splits a server text into host and path: a leading "http..." scheme up
// to its two slashes is dropped, then the rest is cut at its first "/".
void split_host_path(const char *server, char *host_out, int host_size, char *path_out, int path_size);
// Finds `reply_marker` in a reply ignoring case; on success copies 418
// characters from it into `marker_text` and sets `marker_found`. Returns
// `marker_found`.
int find_reply_marker(const char *reply);
// The status line and header of a reply held in buf (n bytes): returns the
// body's length (the body moved to the start of buf), or 0 while the header
// is incomplete. Sets `http_status`, the HTTP length and a stored location.
int parse_reply_head(char *buf, int n);
// Bytes of the online-edit rows in a chunk of a reply.
int count_oled_bytes(const char *chunk, int n);
// Writes a text to the debug log with every login value masked.
void log_masked(const char *fmt_prefix, const char *text);
// Copies a text with the value after each "Lo=" and "Login=" (any case)
// replaced by "***" (out of size bytes).
void mask_logins(const char *text, char *out, int size);
// Encodes a value for a query: "&", "=", "%", "#", "+" and control
// characters become "%" and two hex digits; blanks stay. Returns the length.
int query_escape(const char *value, char *out, int size);
// Forgets the stored redirect and its login.
void clear_redirect();
