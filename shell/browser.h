// Help pages and the service's pages in the user's browser, and the two
// URL escapes the program uses.
//
// Pages open through the platform's URL opener, which hands the URL to the
// desktop as data (an argument vector, never a shell), so no text inside a
// URL can add words to a command. Only http, https and file addresses (or
// an absolute path) are opened; anything else, and a URL longer than
// BROWSER_URL_MAX characters once escaped, is refused with the same message
// as a browser that did not start, never cut and opened half.
#pragma once

#include "model/shell_hooks.h"

struct proc_spec;

constexpr int BROWSER_URL_MAX = 239; // the longest URL handed to the browser

// The service's own host, used unless server_host is exactly "127.0.0.1",
// and the address the failure message asks the user to write to.
extern const char *service_host_name;
extern const char *support_mail;

// Copies text into out (size bytes) with every "+" written as "%2b".
// Returns the length written; a text that does not fit is cut at a whole
// character (never inside an escape). A null text gives an empty one.
int escape_plus(const char *text, char *out, int size);

// Rewrites url (a buffer of size bytes) with every "#" written as "%23",
// cut to the buffer. Returns the new length.
int escape_hash(char *url, int size);

// Writes the command that opens a web address ("%1" stands for the address)
// into buffer; 1 when there is one. Here that is the desktop's URL handler.
int find_browser_command(char *buffer, int size);

// Opens the URL in the user's browser while the notice "LDBR" is up.
// Returns 1 when the desktop took it; 0 after telling the user that
// nothing could open it (also for a refused URL).
int browser_launch(const char *url);

// "http%s://%s/%s": plain http and server_host when server_host is exactly
// "127.0.0.1", else https and the service's host. Returns browser_launch's
// result.
int open_service_page(const char *name);
// The service's numbered help page "https://%s/cgi-bin/qvd?Page=Help:%d"
// (the host chosen as for open_service_page, https in both cases).
int do_open_help_page_web(int n);
// The URL open_service_page / open_help_page_web would open, into out.
void service_page_url(const char *name, char *out, int size);
void help_page_url(int n, char *out, int size);

// Starts the process and waits at most 30 seconds for it to end, the
// program's events handled meanwhile. Returns 1 when it ended (its exit
// code in *exit_code when given), 0 when it still ran after 30 seconds (it
// is then ended, so that it writes no result later), -1 when it could not
// be started.
int run_and_wait(const proc_spec *spec, int *exit_code);
// The same with the wait in milliseconds (tests).
int run_and_wait_ms(const proc_spec *spec, int *exit_code, int timeout_ms);
