// The support tools: an account's schedule fetched from the built-in host.
#include "web/support_tools.h"

#include <cstdio>
#include <cstring>

#include "shell/messages.h"
#include "shell/settings.h"
#include "web/client_state.h"
#include "web/hosts.h"
#include "schedfile/year_range.h"
#include "web/retrieve.h"
#include "web/transport.h"

// Both transport settings are globals, so they are switched off just for this one Sock_send call
// and put back before its result is returned.
int query_default_host(const char *query) {
    // Plain HTTP: the lookups run before any HTTPS choice of the session.
    unsigned char https = settings.use_https, curl = curl_mode;
    settings.use_https = 0, curl_mode = 0;
    int rc = Sock_send(nullptr, 0, builtin_host, query, nullptr, nullptr);
    settings.use_https = https, curl_mode = curl;
    return rc;
}

int download_schedule(int year, const char *name, int mode) {
    if (!name || !name[0]) return 0;
    char file[80];
    const char *dot = strrchr(name, '.');
    int stem = dot ? (int)(dot - name) : (int)strlen(name);
    // Only the last extension is replaced: "abc.x.sch" with mode 1 gives "abc.x.bak". Capping the
    // stem at 70 characters leaves room in the 80 bytes for the dot, extension and terminator.
    snprintf(file, sizeof file, "%.*s.%s", stem < 70 ? stem : 70, name, mode == 1 ? "bak" : "sch");
    unsigned char was = no_checkout;
    no_checkout = 1; // a support copy is never checked out
    int opened = retrieve_from(builtin_host, file, year, nullptr);
    // Restored before any message shows, so a failed download leaves the caller's setting intact
    // too.
    no_checkout = was;
    if (opened <= 0) msg_ok(web_msg && web_msg[0] ? web_msg : "Download failed");
    return opened > 0;
}

int ask_get_schedule(int year, const char *name, int offer_next) {
    char text[200];
    snprintf(text, sizeof text, "Get the %d schedule for %s?", year, name);
    if (!ask_yes_no(text)) return 0;
    if (download_schedule(year, name, 0)) return 1;
    if (!offer_next) return 0;
    // The range's first year wins unless it is 0 or the year just tried: with 2025 and 2026, a
    // failed 2025 offers 2026, and a failed 2026 offers 2025.
    int other =
        kavri_year_range[0] && kavri_year_range[0] != year ? kavri_year_range[0] : kavri_year_range[1];
    if (!other || other == year) {
        snprintf(text, sizeof text, "There's no %d schedule for %s.", year, name);
        msg_ok(text);
        return 0;
    }
    snprintf(text, sizeof text, "Download failed.\r\rDownload %d?", other);
    return ask_yes_no(text) && download_schedule(other, name, 0);
}

int set_year_subfolder(int year, char *path) {
    char *at = path ? strstr(path, "hp/ryx/") : nullptr;
    // The 12 characters needed are the 7 of the marker, 4 for the year and 1 for the slash, so the
    // writes below stay inside the text and its length never changes.
    if (!at || strlen(at) < 12 || year < 1000 || year > 9999) return 0;
    char digits[5];
    snprintf(digits, sizeof digits, "%04d", year);
    memcpy(at + 7, digits, 4);
    at[11] = '/';
    return 1;
}
