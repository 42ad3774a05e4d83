// The status tags of the service's replies, requests packets and msg.htm.
//
// Index:
//   The tag table        which source may set each tag, and which lines merge
//   The head             reading the tag lines of the first 2000 characters
//   The merge            the body through the schedule reader, counted
//   Command 20, HTML     the registration packet, strip_html, msg.htm
//
// The head is read a line at a time; a line that is no tag line is passed
// over. The body runs from the first WPIN, SRIN, UPNO or MARK line to the
// end of the text and is read by the schedule reader in its packet-merge
// mode, which hands every tag line back here: only the tags the table
// lets the packet's source merge reach the schedule.
#include "web/reply_packet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "model/calendar.h"
#include "model/id_repair.h"
#include "model/objects.h"
#include "model/term.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "panels/refresh.h"
#include "platform/msgbox.h"
#include "rules/request_rows.h"
#include "schedfile/clipboard.h"
#include "schedfile/header.h"
#include "schedfile/open.h"
#include "schedfile/reader.h"
#include "schedfile/year_range.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "model/shell_hooks.h"
#include "views/draw.h"
#include "views/redraw.h"
#include "web/hosts.h"
#include "web/online_edits.h"
#include "web/request_marks.h"
#include "web/transport.h"

int swap_count;
char reply_sid[20];
unsigned char dbin_flag;
int chko_count;
int ultime;
heap_str lapo_text;
char chk2_str[64];
heap_str lap2_text;
heap_str packet_dept;
heap_str filt_text;
heap_str ssmu_text;
unsigned char glob_flag;
int reid_count;
int service_years[2][3];
int service_year_count;
int requests_announced;
char service_tz[4];
int service_day_range[2];
char ocpw_ids[64];
unsigned char ocpw;
char *msg_htm_path;
int html_reply_count;
backup_row_rec backup_rows[BACKUP_ROWS_MAX];
unsigned char backup_row_count;
int get_requests_state;
int swaps_applied;
unsigned char merge_refresh;

const reply_tag_rec reply_tags[] = {
    {"YRSP=", "%d %d", "the first year the service holds and the number of years"},
    {"YRMD=", "%d %d %d", "one year: the year, its modification number, 1 when it is a web-client year"},
    {"RQAN=", "%d", "requests announced and not yet fetched"},
    {"TZLT=", "%s", "the account's time-zone letters (at most 3)"},
    {"DRNG=", "%d %d", "the current page's first day and number of days"},
    {"OCPW=", "%s", "the admin ids the account requires"},
};
const int reply_tag_count = (int)(sizeof reply_tags / sizeof reply_tags[0]);

enum { HEAD_SCAN = 2000, VALUE_MAX = 400 };

// ============================================================================
// The tag table
// ============================================================================

// Who may set a tag or merge its lines.
enum { FROM_PASTE = 1, FROM_REPLY = 2, FROM_REQUESTS = 4, FROM_SERVICE = FROM_REPLY | FROM_REQUESTS };
// What a tag line is to the head scan.
enum { TAG_STATE, TAG_BODY, TAG_ITPL, TAG_DEPT, TAG_BKUP, TAG_YEAR };

struct packet_tag_rec {
    char tag[6];          // with the "="
    unsigned char role;   // TAG_...
    unsigned char sets;   // sources whose head lines of this tag take effect
    unsigned char merges; // sources whose body lines of this tag are merged
    void (*take)(const char *value);
};

static void put_text(char *dst, int size, const char *src) {
    int n = (int)strnlen(src, (size_t)size - 1);
    memcpy(dst, src, (size_t)n);
    dst[n] = 0;
}

static void take_rmsg(const char *v) {
    str_set(v, &web_msg);
}
static void take_werr(const char *v) {
    size_error = (unsigned char)atoi(v);
}
static void take_reid(const char *v) {
    reid(v);
    reid_count++;
}
static void take_ssmu(const char *v) {
    str_set(v, &ssmu_text);
}
static void take_umsg(const char *v) {
    int before = status_text ? str_size(status_text) : 1;
    status_line_draw(1);
    status_message(v, (before / 2 + 5) * 100, 0);
}
static void take_chko(const char *v) {
    if (!strncmp(v, "ULTIME ", 7))
        ultime = atoi(v + 7);
    else
        put_text(chko_str, sizeof chko_str, v);
    chko_count++;
}
static void take_lapo(const char *v) {
    str_set(v, &lapo_text);
}
static void take_chk2(const char *v) {
    put_text(chk2_str, sizeof chk2_str, v);
}
static void take_lap2(const char *v) {
    str_set(v, &lap2_text);
}
static void take_swct(const char *v) {
    swap_count = atoi(v);
}
static void take_siid(const char *v) {
    put_text(reply_sid, sizeof reply_sid, v);
}
static void take_ssle(const char *v) {
    ssle_level = (unsigned char)atoi(v);
}
static void take_dbin(const char *v) {
    dbin_flag = (unsigned char)atoi(v);
}
static void take_filt(const char *v) {
    str_set(v, &filt_text);
}
// A custom server only inside the service's domains: a reply must not send
// the next login somewhere else.
static void take_ulto(const char *v) {
    if (is_service_domain(v))
        set_custom_server(v);
    else
        term_printf("ULTO refused: not a host of the service\n");
}
static void take_glob(const char *v) {
    glob_flag = (unsigned char)atoi(v);
}
static void take_yrsp(const char *v) {
    int first = 0, count = 0;
    if (sscanf(v, "%d %d", &first, &count) >= 1) {
        service_year_count = count;
        kavri_year_range[0] = first;
        kavri_year_range[1] = count > 0 ? first + count - 1 : first;
    }
}
static void take_yrmd(const char *v) {
    int y = 0, m = 0, w = 0;
    if (sscanf(v, "%d %d %d", &y, &m, &w) >= 2) {
        int slot = service_years[0][0] == 0 || service_years[0][0] == y ? 0 : 1;
        service_years[slot][0] = y, service_years[slot][1] = m, service_years[slot][2] = w;
    }
}
static void take_rqan(const char *v) {
    requests_announced = atoi(v);
}
static void take_tzlt(const char *v) {
    put_text(service_tz, sizeof service_tz, v);
}
static void take_drng(const char *v) {
    sscanf(v, "%d %d", &service_day_range[0], &service_day_range[1]);
}
static void take_ocpw(const char *v) {
    put_text(ocpw_ids, sizeof ocpw_ids, v);
    ocpw = strlen(ocpw_ids) >= 2;
}

// In the order a line is tested. A pasted text may set only what concerns
// the packet itself and the messages shown.
static const packet_tag_rec packet_tags[] = {
    {"SRYR=", TAG_YEAR, FROM_PASTE | FROM_SERVICE, 0, nullptr},
    {"WPIN=", TAG_BODY, 0, FROM_PASTE | FROM_SERVICE, nullptr},
    {"SRIN=", TAG_BODY, 0, FROM_PASTE | FROM_SERVICE, nullptr},
    {"UPNO=", TAG_BODY, 0, FROM_PASTE | FROM_SERVICE, nullptr},
    {"MARK=", TAG_BODY, 0, FROM_PASTE | FROM_SERVICE, nullptr},
    {"ITPL=", TAG_ITPL, 0, 0, nullptr},
    {"DEPT=", TAG_DEPT, FROM_PASTE | FROM_SERVICE, 0, nullptr},
    {"RMSG=", TAG_STATE, FROM_PASTE | FROM_SERVICE, 0, take_rmsg},
    {"REID=", TAG_STATE, FROM_SERVICE, 0, take_reid},
    {"SSMU=", TAG_STATE, FROM_SERVICE, 0, take_ssmu},
    {"UMSG=", TAG_STATE, FROM_PASTE | FROM_SERVICE, 0, take_umsg},
    {"WERR=", TAG_STATE, FROM_PASTE | FROM_SERVICE, 0, take_werr},
    {"CHKO=", TAG_STATE, FROM_SERVICE, 0, take_chko},
    {"LAPO=", TAG_STATE, FROM_SERVICE, 0, take_lapo},
    {"CHK2=", TAG_STATE, FROM_SERVICE, 0, take_chk2},
    {"LAP2=", TAG_STATE, FROM_SERVICE, 0, take_lap2},
    {"SWCT=", TAG_STATE, FROM_SERVICE, 0, take_swct},
    {"SIID=", TAG_STATE, FROM_SERVICE, 0, take_siid},
    {"SSLE=", TAG_STATE, FROM_SERVICE, 0, take_ssle},
    {"DBIN=", TAG_STATE, FROM_SERVICE, 0, take_dbin},
    {"BKUP=", TAG_BKUP, FROM_SERVICE, 0, nullptr},
    {"FILT=", TAG_STATE, FROM_SERVICE, 0, take_filt},
    {"ULTO=", TAG_STATE, FROM_SERVICE, 0, take_ulto},
    {"GLOB=", TAG_STATE, FROM_SERVICE, 0, take_glob},
    // The password check's own lines.
    {"YRSP=", TAG_STATE, FROM_SERVICE, 0, take_yrsp},
    {"YRMD=", TAG_STATE, FROM_SERVICE, 0, take_yrmd},
    {"RQAN=", TAG_STATE, FROM_SERVICE, 0, take_rqan},
    {"TZLT=", TAG_STATE, FROM_SERVICE, 0, take_tzlt},
    {"DRNG=", TAG_STATE, FROM_SERVICE, 0, take_drng},
    {"OCPW=", TAG_STATE, FROM_SERVICE, 0, take_ocpw},
    // The swaps operation 8 brings come as online edits.
    {"OLED=", TAG_STATE, 0, FROM_REQUESTS, nullptr},
};

static const packet_tag_rec *find_tag(const char *line) {
    for (const packet_tag_rec &t : packet_tags)
        if (!strncmp(line, t.tag, 5)) return &t;
    return nullptr;
}

static unsigned char source_of(int mode) {
    return mode == PACKET_PASTE ? FROM_PASTE : mode == PACKET_REQUESTS ? FROM_REQUESTS : FROM_REPLY;
}

void packet_tag_value(const char *line, char *buf, int size, heap_str *target) {
    int n = 0;
    const char *v = line + 5;
    while (v[n] && v[n] != '\r' && v[n] != '\n') n++;
    snprintf(buf, (size_t)size, "%.*s", n, v);
    if (target) str_set(buf, target);
}

// ============================================================================
// The head
// ============================================================================

// A BKUP line (after "BKUP="): year, posted, time, file size and the
// from-backup day, tab-separated, ended by a newline. A row past the table
// and texts past their fields are cut.
static void take_backup_row(const char *p) {
    const char *end = strchr(p, '\n');
    if (!end || backup_row_count >= BACKUP_ROWS_MAX) return;
    backup_row_rec &r = backup_rows[backup_row_count];
    r = backup_row_rec{};
    std::string line(p, (size_t)(end - p));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    size_t at = 0;
    for (int i = 0; i < 4; i++) {
        size_t tab = line.find('\t', at);
        f.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        at = tab == std::string::npos ? line.size() : tab + 1;
    }
    f.push_back(line.substr(at));
    r.year = atoi(f[0].c_str());
    put_text(r.posted, sizeof r.posted, f[1].c_str());
    put_text(r.time, sizeof r.time, f[2].c_str());
    put_text(r.size, sizeof r.size, f[3].c_str());
    r.from_day = atoi(f[4].c_str());
    backup_row_count++;
}

struct head_rec {
    int recognised = 0;
    int itpl = 0;
    int body = -1; // offset of the first body line, -1 none
    int year = 0;
    std::string dept;
};

// Scans the head of text (size bytes with its terminator) for the mode;
// only detection (mode 0) leaves every state as it was.
static head_rec scan_head(const char *text, int size, int mode) {
    head_rec h;
    h.year = sched_year;
    unsigned char from = source_of(mode);
    int limit = size - 1 < HEAD_SCAN ? size - 1 : HEAD_SCAN;
    for (int i = 0; i < limit;) {
        int j = i;
        while (j < limit && text[j] == ' ') j++;
        const packet_tag_rec *t = find_tag(text + j);
        char v[VALUE_MAX];
        if (t) packet_tag_value(text + j, v, sizeof v, nullptr);
        if (t && t->role == TAG_BODY) {
            h.recognised = 1;
            h.body = j;
            break;
        }
        if (t && t->role == TAG_ITPL) h.recognised = h.itpl = 1;
        if (t && t->role == TAG_DEPT) {
            h.dept = v;
            if (mode != PACKET_DETECT) str_set(v, &packet_dept);
            if (mode == PACKET_DETECT || mode == PACKET_PASTE) break;
        }
        if (t && t->role == TAG_YEAR && acad_sched) h.year = atoi(v);
        if (t && mode != PACKET_DETECT && (t->sets & from)) {
            if (t->take) t->take(v);
            if (t->role == TAG_BKUP) take_backup_row(text + j + 5);
        }
        const char *nl = (const char *)memchr(text + j, '\n', (size_t)(size - 1 - j));
        if (!nl) break;
        i = (int)(nl - text) + 1;
    }
    return h;
}

// ============================================================================
// The merge
// ============================================================================

// The source of the body being merged; a merge read outside
// apply_request_packet counts as pasted (no online edits).
static unsigned char merge_from;

int packet_body_tag(const char *tag, const char *value, FILE *in) {
    char t[6];
    snprintf(t, sizeof t, "%.4s=", tag);
    const packet_tag_rec *r = find_tag(t);
    unsigned char from = merge_from ? merge_from : (unsigned char)FROM_PASTE;
    if (!r || !(r->merges & from)) return 0;
    if (!strcmp(t, "WPIN=") || !strcmp(t, "UPNO=")) return packet_body_line(tag, value, in) > 0;
    if (!strcmp(t, "SRIN=")) return read_request_records(in, value);
    if (!strcmp(t, "MARK=")) {
        sch_hdr.mark = atoi(value);
        return 1;
    }
    if (!strcmp(t, "OLED=")) {
        apply_oled(value);
        return 1;
    }
    return 0;
}

// Writes text from its body to `tmp_fn`, each blank right after a line end
// dropped. 1 when written.
static int write_body(const char *text, int from) {
    if (!tmp_fn) return 0;
    FILE *f = fopen(tmp_fn, "wb");
    if (!f) return 0;
    // Written a line at a time: a packet of a year's rows is megabytes.
    const char *p = text + from;
    if (*p == ' ') p++;
    while (*p) {
        const char *end = strchr(p, '\n');
        size_t n = end ? (size_t)(end - p) + 1 : strlen(p);
        fwrite(p, 1, n, f);
        p += n;
        if (*p == ' ') p++;
    }
    return fclose(f) == 0;
}

// Reads the body in `tmp_fn` into the open schedule; the number of people
// whose requests changed.
static int merge_body(unsigned char from) {
    for (obj_rec *r = staff_list; r; r = r->next) r->mark = 0;
    refresh_hold++;
    uint8_t keep_repaint = repaint_on;
    repaint_on = 0;
    load_mode = 'o';
    merge_refresh = 0;
    merge_from = from;
    swaps_applied = 0;
    open_schedule(tmp_fn);
    merge_from = 0;
    if (refresh_hold) refresh_hold--;
    repaint_on = keep_repaint;
    int count = 0;
    for (obj_rec *r = staff_list; r; r = r->next)
        if (r->mark) {
            finish_request_changes((staff_rec *)r);
            count++;
        }
    load_mode = 0;
    redraw_client();
    if (merge_refresh) {
        refresh_all_views();
        merge_refresh = 0;
    }
    if (get_requests_state) get_requests_state = count;
    return count;
}

// The closing message of a pasted packet.
static void tell_merge(int count, int mark_before) {
    char text[200];
    if (count > 0) {
        mark_modified();
        snprintf(text, sizeof text, "Transferred %s for %d pe%s.",
                 acad_sched ? "special requests" : "work preferences", count, count == 1 ? "rson" : "ople");
    } else if (sch_hdr.mark != mark_before) {
        snprintf(text, sizeof text, "Reset synchronization marker to %d.", sch_hdr.mark);
    } else {
        snprintf(text, sizeof text,
                 "I wasn't able to transfer any %s.\r\rYou may be pasting data from a different year.",
                 acad_sched ? "requests" : "preferences");
    }
    msg_ok(text);
}

// Operation 8's reply file, tags stripped and blank lines dropped from
// just before its first tag line; empty when it cannot be read.
static std::string requests_reply_text() {
    std::string text;
    FILE *f = tmp_fn ? fopen(tmp_fn, "rb") : nullptr;
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    std::vector<char> b(text.begin(), text.end());
    b.resize(b.size() + 100, 0);
    b.resize((size_t)strip_html(b.data()));
    std::string s(b.begin(), b.end());
    size_t eq = s.find('=');
    size_t from = eq == std::string::npos || eq < 10 ? 0 : eq - 10;
    std::string out = s.substr(0, from);
    for (size_t i = from; i < s.size(); i++) {
        if (s[i] == '\n' && (i + 1 >= s.size() || s[i + 1] == '\n' || s[i + 1] == '\r') && !out.empty() &&
            out.back() == '\n')
            continue;
        if (s[i] == '\r') continue;
        out += s[i];
    }
    return out;
}

int apply_request_packet(int mode, const char *text) {
    if (load_depth > 0) return 0; // a schedule is being read
    std::string taken;
    if (!text && (mode == PACKET_PASTE || mode == PACKET_DETECT)) {
        char *clip = nullptr;
        if (clipboard_text(nullptr, 0, &clip) <= 0 || !clip) {
            str_free(&clip);
            return 0;
        }
        taken = clip;
        str_free(&clip);
        text = taken.c_str();
    }
    if (mode == PACKET_REQUESTS && !text) {
        size_error = 0;
        if (!get_requests_state) {
            // The swaps reply is merged as it came (its lines still pass the table).
            FILE *f = tmp_fn ? fopen(tmp_fn, "rb") : nullptr;
            if (!f) {
                size_error = 1;
                return 0;
            }
            fclose(f);
            merge_body(FROM_REQUESTS);
            return 1;
        }
        FILE *f = tmp_fn ? fopen(tmp_fn, "rb") : nullptr;
        if (!f) {
            size_error = 1; // never the Clipboard instead: the download failed
            return 0;
        }
        fclose(f);
        taken = requests_reply_text();
        text = taken.c_str();
    }
    if (!text) return 0;
    int size = (int)strlen(text) + 1;
    if (mode != PACKET_DETECT) size_error = 0;
    head_rec h = scan_head(text, size, mode);
    if (mode == PACKET_DETECT) return h.recognised;
    if (mode == PACKET_PASTE && h.year != sched_year) {
        char m[300];
        snprintf(m, sizeof m,
                 "The requests on the Clipboard are for %d-%d.\rYou have the %d-%d schedule on "
                 "screen.\r\rOpen your "
                 "%d-%d schedule and then paste.",
                 h.year, h.year + 1, sched_year, sched_year + 1, h.year, h.year + 1);
        msg_ok(m);
        return h.recognised;
    }
    if (size_error || !h.recognised) {
        if (!h.recognised && mode != PACKET_PASTE && strcasestr(text, "<html")) save_html_reply(text, size);
        // A fetch that brought no requests transferred nothing: the fetch
        // tells the count it leaves here.
        if (mode == PACKET_REQUESTS && get_requests_state) get_requests_state = 0;
        return h.recognised;
    }
    // An ITPL packet without body lines: its whole text, through the table.
    int from = h.body >= 0 ? h.body : 0;
    int mark_before = sch_hdr.mark;
    // A merge changes the schedule: one undo step takes the whole of it
    // back, pasted or fetched (a fetch with no body lines merges nothing).
    // The step comes first: the backup copy it may write goes through
    // tmp_fn, which then takes the body.
    int fetched = mode == PACKET_REQUESTS && get_requests_state && h.body >= 0;
    int pushed = (mode == PACKET_PASTE || fetched) && undo_push(13, nullptr, 0, 0);
    if (!write_body(text, from)) {
        if (pushed) undo_pop();
        return h.recognised;
    }
    if (pushed) mark_modified();
    int count = merge_body(source_of(mode));
    if (mode == PACKET_PASTE && !h.itpl) tell_merge(count, mark_before);
    return 1;
}

int apply_reply_packet(const char *reply, int n) {
    std::string text(reply, (size_t)(n < 0 ? 0 : n));
    for (char &c : text)
        if (c == '\r') c = '\n';
    // The transport drops a reply's last line ends; the last line is a line
    // all the same (a backup row is read only with its line end).
    if (!text.empty() && text.back() != '\n') text += '\n';
    uint8_t keep = repaint_on;
    repaint_on = 0;
    apply_request_packet(PACKET_REPLY, text.c_str());
    repaint_on = keep;
    // Swaps taken from the service, or edits made online, show everywhere.
    if ((sch_hdr.olsw[0] && swaps_applied) || oled_count()) redraw_all_cells();
    return 1;
}

// ============================================================================
// Command 20, HTML
// ============================================================================

void load_request_packet() {
    char *clip = nullptr;
    std::string text;
    if (clipboard_text(nullptr, 0, &clip) > 0 && clip) text = clip;
    str_free(&clip);
    head_rec h = scan_head(text.c_str(), (int)text.size() + 1, PACKET_DETECT);
    const char *dept = h.dept.c_str();
    char q[400];
    snprintf(q, sizeof q,
             "Load registration packet for %s?\r\rBe sure you have the %s schedule\ropen before installing "
             "the packet.",
             dept, dept);
    if (ask_yes_no_cancel(q, nullptr, MBF_ICONQUESTION)) apply_request_packet(PACKET_PASTE, nullptr);
    clear_clipboard();
}

int strip_html(char *text) {
    if (!text) return 0;
    char *w = text, prev = 0;
    int in_tag = 0;
    for (char *r = text; *r; r++) {
        char c = *r;
        if (in_tag) {
            if (c == '>') in_tag = 0;
        } else if (c == '<' && prev != '&') {
            in_tag = 1;
            if (!strncmp(r, "<br>", 4) && r[4] != '\n') *w++ = '\n';
        } else {
            *w++ = c;
        }
        prev = c;
    }
    *w = 0;
    return (int)(w - text);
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
    // A saved reply opened in the browser as a local file would run its
    // scripts with a local file's rights: its title was shown instead.
    if (html_reply_count == 1 && msg_htm_path) term_printf("HTML reply kept in %s\n", msg_htm_path);
}
