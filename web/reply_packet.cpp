// The status tags of the service's replies, and msg.htm.
//
// The tags are read from the first 2000 characters of a reply, a line at a
// time; a line that is no tag line is passed over. The body of a requests
// packet (from its first WPIN, SRIN, UPNO or MARK line) is recognised but
// not merged: the merge is not built yet.
#include "web/reply_packet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "model/term.h"
#include "shell/paths.h"
#include "web/hosts.h"
#include "web/transport.h"
#include "web/year_range.h"
#include "web/browser_seam.h"
#include "shell/timers.h"

int swap_count;
char reply_sid[20];
unsigned char dbin_flag;
int chko_count;
int service_years[2][3];
int service_year_count;
int requests_announced;
char service_tz[4];
int service_day_range[2];
char ocpw_ids[64];
unsigned char ocpw;
char *msg_htm_path;
int html_reply_count;

const reply_tag_rec reply_tags[] = {
    {"YRSP=", "%d %d", "the first year the service holds and the number of years"},
    {"YRMD=", "%d %d %d", "one year: the year, its modification number, 1 when it is a web-client year"},
    {"RQAN=", "%d", "requests announced and not yet fetched"},
    {"TZLT=", "%s", "the account's time-zone letters (at most 3)"},
    {"DRNG=", "%d %d", "the current page's first day and number of days"},
    {"OCPW=", "%s", "the admin ids the account requires"},
};
const int reply_tag_count = (int)(sizeof reply_tags / sizeof reply_tags[0]);

// The value of a tag line (from column 6 to its end) into out.
static void tag_value(const char *line, char *out, int size) {
    int n = 0;
    const char *v = line + 5;
    while (v[n] && v[n] != '\r' && v[n] != '\n') n++;
    snprintf(out, (size_t)size, "%.*s", n, v);
}

// A bounded copy of a value into a field.
static void put_text(char *dst, int size, const char *src) {
    int n = (int)strnlen(src, (size_t)size - 1);
    memcpy(dst, src, (size_t)n);
    dst[n] = 0;
}

// One tag line of a reply; 1 when it starts a packet body.
static int read_tag_line(const char *line) {
    static const char *const BODY[] = {"WPIN=", "SRIN=", "UPNO=", "MARK="};
    for (const char *b : BODY)
        if (!strncmp(line, b, 5)) return 1;
    char v[400];
    tag_value(line, v, sizeof v);
    if (!strncmp(line, "ITPL=", 5)) return 1;
    if (!strncmp(line, "RMSG=", 5))
        str_set(v, &web_msg);
    else if (!strncmp(line, "WERR=", 5))
        size_error = (unsigned char)atoi(v);
    else if (!strncmp(line, "CHKO=", 5)) {
        if (strncmp(v, "ULTIME ", 7)) put_text(chko_str, sizeof chko_str, v);
        chko_count++;
    } else if (!strncmp(line, "SWCT=", 5))
        swap_count = atoi(v);
    else if (!strncmp(line, "SIID=", 5))
        put_text(reply_sid, sizeof reply_sid, v);
    else if (!strncmp(line, "SSLE=", 5))
        ssle_level = (unsigned char)atoi(v);
    else if (!strncmp(line, "DBIN=", 5))
        dbin_flag = (unsigned char)atoi(v);
    else if (!strncmp(line, "YRSP=", 5)) {
        int first = 0, count = 0;
        if (sscanf(v, "%d %d", &first, &count) >= 1) {
            service_year_count = count;
            kavri_year_range[0] = first;
            kavri_year_range[1] = count > 0 ? first + count - 1 : first;
        }
    } else if (!strncmp(line, "YRMD=", 5)) {
        int y = 0, m = 0, w = 0;
        if (sscanf(v, "%d %d %d", &y, &m, &w) >= 2) {
            int slot = service_years[0][0] == 0 || service_years[0][0] == y ? 0 : 1;
            service_years[slot][0] = y, service_years[slot][1] = m, service_years[slot][2] = w;
        }
    } else if (!strncmp(line, "RQAN=", 5))
        requests_announced = atoi(v);
    else if (!strncmp(line, "TZLT=", 5))
        put_text(service_tz, sizeof service_tz, v);
    else if (!strncmp(line, "DRNG=", 5))
        sscanf(v, "%d %d", &service_day_range[0], &service_day_range[1]);
    else if (!strncmp(line, "OCPW=", 5)) {
        put_text(ocpw_ids, sizeof ocpw_ids, v);
        ocpw = strlen(ocpw_ids) >= 2;
    }
    return 0;
}

int apply_request_packet(int mode, const char *text) {
    if (!text) return 0; // the clipboard and file modes are not built yet
    if (mode != -1 && mode != 0) return 0;
    size_error = 0;
    int limit = (int)strnlen(text, 2000);
    for (int i = 0; i < limit;) {
        int j = i;
        while (j < limit && text[j] == ' ') j++;
        // Detection only reads; the status tags change state only from a
        // reply of the service.
        if (mode == 0) {
            static const char *const BODY[] = {"WPIN=", "SRIN=", "UPNO=", "MARK=", "ITPL="};
            for (const char *b : BODY)
                if (!strncmp(text + j, b, 5)) return 1;
        } else if (read_tag_line(text + j)) {
            return 1; // merging the body is not built yet
        }
        const char *nl = (const char *)memchr(text + j, '\n', (size_t)(limit - j));
        if (!nl) break;
        i = (int)(nl - text) + 1;
    }
    return 0;
}

int apply_reply_packet(const char *reply, int n) {
    std::string text(reply, (size_t)(n < 0 ? 0 : n));
    for (char &c : text)
        if (c == '\r') c = '\n';
    apply_request_packet(-1, text.c_str());
    return 1;
}

int save_html_reply(const char *text, int size) {
    (void)size;
    if (!text) return 0;
    std::string path = std::string(data_dir ? data_dir : "") + "msg.htm";
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return 0;
    fputs(text, f);
    fclose(f);
    str_set(path.c_str(), &msg_htm_path);
    for (const char *p = text + 1; *p; p++)
        if (!strncasecmp(p, "<title>", 7)) {
            std::string title(p + 7, strnlen(p + 7, 210));
            for (size_t i = 0; i < title.size(); i++)
                if (!strncasecmp(title.c_str() + i, "</title>", 8)) {
                    title.resize(i);
                    break;
                }
            str_set(title.c_str(), &web_msg);
            break;
        }
    html_reply_count++;
    timer_start(TIMER_HTML_REPLY, 3000);
    return 1;
}

void open_html_reply() {
    if (html_reply_count == 1 && msg_htm_path) web_browser_launch(msg_htm_path);
}
