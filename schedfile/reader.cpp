// The schedule file reader: the line loop, the reading modes, the header and
// the data part. Record sections are read in read_sections.cpp, the work
// after the last line in after_load.cpp.
//
// One idea holds the file together: a line is "TAG=value" with "=" in column
// 5; everything else (banners, the bytes of binary blocks that no reader
// consumed, the ">" after a coded row) is passed over. Binary blocks are read
// by the count their line announces, straight from the stream, so the loop
// goes on at the next line.
//
// Index (each part begins at its banner below):
//   - Lines and numbers
//   - Header lines with a rule of their own
//   - The data part
//   - Sections
//   - The loop
//   - Another group's schedule
#include "schedfile/reader.h"
#include "schedfile/rule_file.h"
#include "schedfile/scrambler.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/id_repair.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/scramble.h"
#include "model/stats_staffing.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "schedfile/day_codec.h"
#include "schedfile/header.h"
#include "schedfile/new_schedule.h"
#include "schedfile/reader_internal.h"
#include "schedfile/save.h"
#include "schedfile/sections.h"
#include "schedfile/tags.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"

int staff_count_loaded;
int (*packet_line_hook)(const char *tag, const char *value, FILE *in);
void (*packet_done_hook)();
unsigned char merge_mode;
unsigned char xes_load;
unsigned char hdr_only_load;
int expect_year;
unsigned char expect_acad;
unsigned char load_problems;
int tag_line_count;
unsigned char start_dates_fixed;
int asgn_same, asgn_changed;

// The service message shown in this run of the program (0: none yet).
static int news_shown; // the NEWS this run has shown, 0 none yet

void forget_news_shown() {
    news_shown = 0;
}

const char load_problems_text[] = "I had some problems loading your schedule file.\rThe file may be "
                                  "corrupted.  Please contact\rOrlane Software to report the problem.";

read_state rd;
void (*load_progress_hook)(int lines, int done);
online_edit_hooks_rec online_edit_hooks;

static void apply_oled(const char *value) {
    day_row_notes_forget(); // an edit may write a person's days
    if (online_edit_hooks.apply) online_edit_hooks.apply(value);
}
static void finish_new_staff() {
    if (online_edit_hooks.finish_staff) online_edit_hooks.finish_staff();
}
static void check_msga_majority() {
    if (online_edit_hooks.check_majority) online_edit_hooks.check_majority();
}
static int progress_told; // the hook was called in this load
int32_t rd_nums[PARSE_MAX];

// ---- Lines and numbers ----

// The bytes come straight from the stream's own buffer (the stream is the
// reader's alone, on this thread), since binary blocks are read from the
// same stream by count and must find it right after their line. The bytes
// the buffer holds are taken a run at a time: everything up to the next LF,
// CR or 0xFF at once.
int read_file_line(FILE *fp, char *buf, int keep_empty, int max) {
    if (!buf) return 0;
    buf[0] = 0;
    if (!fp || max < 1) return 0;
    int n = 0;
    for (;;) {
#ifdef __GLIBC__
        const char *p = fp->_IO_read_ptr, *e = fp->_IO_read_end;
        if (p < e) {
            const char *stop = (const char *)memchr(p, '\n', (size_t)(e - p));
            if (!stop) stop = e;
            // Lines are short: the CR or 0xFF before the LF is looked for byte by byte.
            for (const char *q = p; q < stop; q++)
                if (*q == '\r' || (unsigned char)*q == 0xFF) {
                    stop = q;
                    break;
                }
            long run = stop - p;
            if (n < max) memcpy(buf + n, p, (size_t)(run < max - n ? run : max - n));
            n = run > INT_MAX - n ? INT_MAX : n + (int)run;
            fp->_IO_read_ptr = (char *)stop;
            if (stop == e) continue;
            fp->_IO_read_ptr++;
            unsigned char c = (unsigned char)*stop;
            if (c == 0xFF) break;
            if (c == '\r') continue;
            if (n == 0 && !keep_empty) continue;
            break;
        }
#endif
        int c = getc_unlocked(fp);
        if (c == EOF || c == 0xFF) break;
        if (c == '\r') continue;
        if (c == '\n') {
            if (n == 0 && !keep_empty) continue;
            break;
        }
        if (n < max) buf[n] = (char)c;
        n++;
    }
    if (n > max) n = max;
    buf[n] = 0;
    return n;
}

int parse_int_list(const char *text, int32_t *out, int max) {
    if (!text || !out) return 0;
    int n = 0;
    const char *p = text;
    while (*p && n < max) {
        while (*p == ' ') p++;
        if (!*p) break;
        const char *end = p;
        while (*end && *end != ' ') end++;
        // The number of the field: its first digit, with a minus right before it.
        const char *d = p;
        while (d < end && !(*d >= '0' && *d <= '9')) d++;
        if (d < end) {
            bool neg = d > p && d[-1] == '-';
            long long v = 0;
            while (d < end && *d >= '0' && *d <= '9') {
                if (v < 10000000000LL) v = v * 10 + (*d - '0');
                d++;
            }
            if (neg) v = -v;
            if (v > INT32_MAX) v = INT32_MAX;
            if (v < INT32_MIN) v = INT32_MIN;
            out[n++] = (int32_t)v;
        }
        p = end;
    }
    return n;
}

int rd_parse(const char *value) {
    return parse_int_list(value, rd_nums, PARSE_MAX);
}

int rd_int(const char *value) {
    int32_t v = 0;
    return parse_int_list(value, &v, 1) ? v : 0;
}

void rd_text(char *dst, int size, const char *text) {
    if (!dst || size < 1) return;
    size_t n = text ? strnlen(text, (size_t)size - 1) : 0;
    if (n) memmove(dst, text, n);
    dst[n] = 0;
}

// ---- Header lines with a rule of their own ----

// FRIT's and SUNT's older hour indexes.
static int older_fri_hour(int v) {
    static const int hours[10] = {23, 0, 1, 2, 19, 20, 21, 22, 3, 4};
    return v >= 0 && v <= 9 ? hours[v] * 4 + 10 : v;
}

static void hdr_acad(const char *value) {
    int n = rd_parse(value);
    int v = n ? rd_nums[0] : 0;
    acad_sched = v < 0 ? (unsigned char)(-v != 0) : (unsigned char)(v != 0);
    provider_group = v < 0;
    if (acad_sched && n >= 3) {
        if (rd_nums[1] >= 1 && rd_nums[1] <= 12) acad_start_month = (unsigned char)rd_nums[1];
        if (rd_nums[2] >= 0 && rd_nums[2] <= 255) acad_shift_years = (unsigned char)rd_nums[2];
    }
}

static void hdr_modn(const char *value) {
    int n = rd_parse(value);
    if (n > 0) sch_hdr.kavri_modn = rd_nums[0];
    if (n > 1) sch_hdr.save_count = rd_nums[1];
    if (n > 2) sch_hdr.save_day = rd_nums[2];
    if (n > 3) settings.track_chgs = (uint8_t)(rd_nums[3] != 0);
}

// YEAR: the year, the web-client mode, and ":first last" of a call schedule.
static void hdr_year(const char *value) {
    int32_t v[3] = {};
    int n = parse_int_list(value, v, 3);
    if (n < 1) return;
    int year = v[0];
    if (year < 1901 || year > 2099) {
        load_problems = 1;
        return;
    }
    if (expect_year) {
        bool stop = (expect_year > 0 && year != expect_year) || (expect_year < 0 && year == -expect_year) ||
                    acad_sched != expect_acad;
        if (stop) {
            rd.stop = 1;
            return;
        }
    }
    year_setup(year);
    if (n > 1 && strchr(value, ' ')) settings.web_client_mode = (uint8_t)(v[1] != 0);
    const char *colon = strchr(value, ':');
    int32_t fl[2] = {};
    int k = colon ? parse_int_list(colon + 1, fl, 2) : 0;
    int first = k > 0 ? fl[0] : 0, last = k > 1 ? fl[1] : 0;
    year_range_as_read(year, acad_sched, &first, &last);
    first_year = first;
    last_year = last;
    year_count = last - first + 1;
    if (k > 1) year_setup(year);
}

static void hdr_cose(const char *value) {
    int n = rd_parse(value);
    for (int i = 0; i < n && i < 4; i++) sch_hdr.cose[i] = rd_nums[i];
    if (n > 2 && sch_hdr.cose[2] == 3) sch_hdr.cose[2] = 7;
}

static void hdr_frit(const char *value, uint8_t *flag, uint8_t *hour, bool fri) {
    int n = rd_parse(value);
    if (n > 0) *flag = (uint8_t)rd_nums[0];
    if (n > 1) {
        int v = rd_nums[1];
        if (v >= 0 && v <= 9) v = fri ? older_fri_hour(v) : (v + 17) * 4 + 10;
        *hour = (uint8_t)v;
    } else if (fri && *hour <= 9) {
        *hour = (uint8_t)older_fri_hour(*hour);
    }
}

static void hdr_wsrq(const char *value) {
    int n = rd_parse(value);
    for (int i = 0; i < n && i < 10; i++) sch_hdr.wsrq[i] = rd_nums[i];
    if (n >= 4) sch_hdr.wsrq[2] = sch_hdr.wsrq[2] < 0 ? 0 : sch_hdr.wsrq[2] > 100 ? 100 : sch_hdr.wsrq[2];
    const char *bar = strchr(value, '|');
    if (bar) {
        int k = 0;
        for (const char *p = bar + 1; *p && *p != '|' && k + 1 < (int)sizeof sch_hdr.wsrq_cutoff; p++)
            sch_hdr.wsrq_cutoff[k++] = *p;
        sch_hdr.wsrq_cutoff[k] = 0;
    }
}

static void hdr_lbak(const char *value) {
    int n = rd_parse(value);
    for (int i = 0; i < n && i < 4; i++) sch_hdr.lbak[i] = rd_nums[i];
    if (n > 3 && (sch_hdr.lbak[3] < 0 || sch_hdr.lbak[3] > 20)) sch_hdr.lbak[3] = 0;
}

static void hdr_wvp2(const char *value) {
    sch_hdr.wvp2_on = 1;
    const char *cut = strstr(value, "}{");
    int n = cut ? (int)(cut - value) : (int)strlen(value);
    if (n >= (int)sizeof sch_hdr.wvp2) n = sizeof sch_hdr.wvp2 - 1;
    memcpy(sch_hdr.wvp2, value, n);
    sch_hdr.wvp2[n] = 0;
    sch_hdr.wvp2_own = strstr(value, "}{p") != nullptr;
    sch_hdr.wvp2_primary = strstr(value, "}{n") != nullptr;
    sch_hdr.wvp2_months = strstr(value, "}{d") != nullptr;
}

static void hdr_pgdr(const char *value) {
    int v = rd_int(value);
    sch_hdr.pgdr = v < 0 ? v : v > 0 ? 1 : 0;
    sch_hdr.pgdr_phones = v == 2;
    if (acad_sched && v >= 0) settings.web_pager_directory = v > 0;
}

static void hdr_vurl(const char *value) {
    const char *bar = strchr(value, '|');
    int n = bar ? (int)(bar - value) : (int)strlen(value);
    if (n >= (int)sizeof sch_hdr.vurl_text) n = sizeof sch_hdr.vurl_text - 1;
    memcpy(sch_hdr.vurl_text, value, n);
    sch_hdr.vurl_text[n] = 0;
    if (!bar) return;
    const char *p = strchr(bar, '\t');
    if (!p) return;
    int kind = atoi(p + 1);
    sch_hdr.vurl_flag = kind == 2;
    sch_hdr.vurl_type = (uint8_t)(kind == 2 ? 0 : kind);
    p = strchr(p + 1, '\t');
    if (!p) return;
    const char *q = strchr(p + 1, '\t');
    int a = q ? (int)(q - p - 1) : (int)strlen(p + 1);
    if (a >= (int)sizeof sch_hdr.vurl_a) a = sizeof sch_hdr.vurl_a - 1;
    memcpy(sch_hdr.vurl_a, p + 1, a);
    sch_hdr.vurl_a[a] = 0;
    if (q) rd_text(sch_hdr.vurl_b, sizeof sch_hdr.vurl_b, q + 1);
}

// RSIN=n {: n bytes of the settings block follow, then "}".
void rsin_block(long n) {
    if (n <= 0) {
        write_rsin_block();
        return;
    }
    if (n > 100000) {
        load_problems = 1;
        return;
    }
    uint8_t block[160] = {};
    long keep = n < 160 ? n : 160;
    long got = (long)fread(block, 1, keep, sch_fp);
    for (long i = got; i < n && getc(sch_fp) != EOF; i++) {
    }
    if (got < keep) load_problems = 1;
    memcpy(sch_hdr.rsin, block, sizeof block);
    sch_hdr.has_rsin = 1;
}

static void hdr_rsin(const char *value) {
    long n = rd_int(value);
    if (n < 0) {
        load_problems = 1;
    } else if (n == 0) {
        // An empty block still counts as read: it is written back as zeros.
        memset(sch_hdr.rsin, 0, sizeof sch_hdr.rsin);
        sch_hdr.has_rsin = 1;
    } else {
        rsin_block(n);
    }
}

static void hdr_holi(const char *value) {
    init_holidays(0, 0);
    int32_t v[2] = {0, -1};
    int n = parse_int_list(value, v, 2);
    read_request_lines(&holiday_tab, n ? v[0] : 0);
    if (n > 1) holiday_tab.selected = (int8_t)(v[1] >= -1 && v[1] < MAX_REQUESTS ? v[1] : -1);
}

static void hdr_tvac(const char *value) {
    int v = rd_int(value);
    settings.tally_vac_credit = (uint8_t)v;
    if (v == 7) settings.vac_credit_seventh = 1;
}

static void hdr_tgtr(const char *value) {
    int n = rd_parse(value);
    if (n > 0) settings.target_days = rd_nums[0];
    if (n > 1) sch_hdr.tgtr_each_frame = rd_nums[1];
    settings.target_days_on = 1;
}

static void hdr_prsh(const char *value) {
    char *end = nullptr;
    double a = strtod(value, &end);
    double b = end && *end ? strtod(end, nullptr) : 0;
    sch_hdr.prsh[0] = a;
    sch_hdr.prsh[1] = b;
}

static void hdr_gmto(const char *value) {
    rd_text(sch_hdr.gmto_text, sizeof sch_hdr.gmto_text, value);
}

static void hdr_tzl(const char *value) {
    snprintf(settings.tz_letters, 6, "%s", value);
}

static void hdr_shhr(const char *value) {
    int n = rd_parse(value);
    if (n > 0) settings.shift_times_shown = (uint8_t)rd_nums[0];
    if (strlen(value) > 1)
        settings.web_whos_on_times = (uint8_t)rd_int(value + 2);
    else if (n > 0)
        settings.web_whos_on_times = (uint8_t)rd_nums[0];
}

static void hdr_tzjd(const char *value) {
    int v = rd_int(value);
    if (v < sched_last_jd) sch_hdr.tzjd = v;
}

static void hdr_nnrq(const char *value) {
    if (xes_load) return;
    sch_hdr.nnrq[0] = rd_int(value);
    if (strlen(value) > 2) sch_hdr.nnrq[1] = rd_int(value + 2);
}

struct hdr_rule {
    const char *tag;
    void (*read)(const char *value);
};

static void hdr_topg(const char *value) {
    rd.topg = rd_int(value);
}
// LDPG: the call or shift page last shown goes to the view flags, which the
// writer writes it from.
static void hdr_ldpg(const char *value) {
    int v = rd_int(value);
    sch_hdr.last_call_page_type = v;
    if (v == PAGE_CALL || v == PAGE_SHIFT) last_call_page_type = (unsigned char)v;
}

// A target table row into *table, allocated when first needed (fresh: the
// old table is replaced by a new one).
static void read_target_table(int16_t **table, const char *value, bool fresh) {
    if (fresh) *table = (int16_t *)local_free(*table);
    if (!*table) *table = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
    int16_t scratch[TARGET_TABLE + 4];
    rd_row_into(*table ? *table : scratch, TARGET_TABLE, value);
    if (!*table) load_problems = 1;
}

static void hdr_gtar(const char *value) {
    read_target_table(&sch_hdr.gtar, value, false);
}

// The page-set number stands where a row announces its checkpoint table, so
// a checkpoint table after the code bytes is passed over here.
static void hdr_gtse(const char *value) {
    int32_t v[4] = {};
    int n = parse_int_list(value, v, 4);
    sch_hdr.gtar_preset = sch_hdr.cose[0];
    int set = n > 3 ? v[3] : -1;
    if (set >= 0 && set < PAGE_SETS) {
        read_target_table(&sch_hdr.gtse[set], value, true);
    } else {
        int16_t scratch[TARGET_TABLE + 4];
        rd_row_into(scratch, TARGET_TABLE, value);
    }
    if (n < 3 || v[2] == 0) return;
    long at = ftell(sch_fp);
    char mark[3] = {};
    if (fread(mark, 1, 3, sch_fp) == 3 && mark[0] == '<' && mark[1] == '\n' && mark[2] == '<') {
        int lo = getc(sch_fp), hi = getc(sch_fp);
        long words = lo == EOF || hi == EOF ? 0 : (lo | hi << 8);
        for (long i = 1; i < words && i < 64; i++) {
            getc(sch_fp);
            getc(sch_fp);
        }
    } else if (at >= 0) {
        fseek(sch_fp, at, SEEK_SET);
    }
}

static void hdr_tlyd(const char *value) {
    stats_staffing_rec(rd_int(value) & 255);
}

static void hdr_pnmy(const char *) {
    rd.doc_chain = 1;
}

// A document note; days from DOC_NOTE_DAYS on are not document notes.
static void hdr_pnot(const char *value) {
    int32_t v[3] = {};
    if (parse_int_list(value, v, 3) < 3 || v[2] >= DOC_NOTE_DAYS) return;
    read_note_line(&doc_notes[rd.doc_chain], value);
}

// NOFI: a downloaded file's text for the web client; the first of a load is
// kept, and the tag lines are counted again from it.
static void hdr_nofi(const char *value) {
    if (!rd.nofi_seen) rd_text(sch_hdr.nofi, sizeof sch_hdr.nofi, value);
    rd.nofi_seen = 1;
    tag_line_count = 0;
}

static void hdr_hafi(const char *value) {
    sch_hdr.hafi = rd_int(value);
}
static void hdr_frit_line(const char *value) {
    hdr_frit(value, &settings.fri_to_weekend, &settings.fri_end_time, true);
}
static void hdr_sunt_line(const char *value) {
    hdr_frit(value, &settings.sun_to_weekday, &settings.sun_start_time, false);
}
static void hdr_pyrt(const char *value) {
    sch_hdr.pyrt = rd_int(value);
}
static void hdr_olfh(const char *value) {
    int n = rd_parse(value);
    for (int i = 0; i < n && i < 4; i++) sch_hdr.olfh[i] = rd_nums[i];
}
static void hdr_csop(const char *value) {
    int n = rd_parse(value);
    memset(sch_hdr.csop, 0, sizeof sch_hdr.csop);
    for (int i = 0; i < n && i < 20; i++) sch_hdr.csop[i] = (uint8_t)rd_nums[i];
}
static void hdr_wvst(const char *value) {
    int n = rd_parse(value);
    if (n > 0) sch_hdr.wvst[0] = rd_nums[0];
    sch_hdr.wvst[1] = n > 1 ? rd_nums[1] : 0;
}
static void hdr_qdmi(const char *value) {
    rd_text(sch_hdr.qdmi, sizeof sch_hdr.qdmi, value);
}
static void read_topo(const char *value) {
    int n = rd_parse(value);
    memset(sch_hdr.topo, 0, sizeof sch_hdr.topo);
    for (int i = 0; i < n && i < 6; i++) sch_hdr.topo[i] = (int16_t)rd_nums[i];
}
static void hdr_mioe(const char *value) {
    int n = rd_parse(value);
    if (n > 0) sch_hdr.mioe = rd_nums[0];
    if (n > 1) sch_hdr.low_use = (uint8_t)rd_nums[1];
}
static void hdr_ignore(const char *) {}

// Header tags whose lines the reader takes by a rule of its own; lines that
// the writer computes from the records when it saves are read and dropped.
static const hdr_rule header_rules[] = {
    {"ACAD", hdr_acad},   {"MODN", hdr_modn},   {"TOPG", hdr_topg},      {"YEAR", hdr_year},
    {"LDPG", hdr_ldpg},   {"COSE", hdr_cose},   {"FRIT", hdr_frit_line}, {"SUNT", hdr_sunt_line},
    {"WSRQ", hdr_wsrq},   {"LBAK", hdr_lbak},   {"WVP2", hdr_wvp2},      {"PGDR", hdr_pgdr},
    {"VURL", hdr_vurl},   {"RSIN", hdr_rsin},   {"HOLI", hdr_holi},      {"TVAC", hdr_tvac},
    {"TGTR", hdr_tgtr},   {"PRSH", hdr_prsh},   {"GMTO", hdr_gmto},      {"TZLA", hdr_tzl},
    {"TZLO", hdr_tzl},    {"SHHR", hdr_shhr},   {"TZJD", hdr_tzjd},      {"NNRQ", hdr_nnrq},
    {"PYRT", hdr_pyrt},   {"PYTS", hdr_pyrt},   {"OLFH", hdr_olfh},      {"CSOP", hdr_csop},
    {"WVST", hdr_wvst},   {"QDMI", hdr_qdmi},   {"TOPO", read_topo},     {"MIOE", hdr_mioe},
    {"PSUM", hdr_ignore}, {"POBY", hdr_ignore}, {"ALST", hdr_ignore},    {"NCOK", hdr_ignore},
    {"FDOC", hdr_ignore}, {"TIME", hdr_ignore}, {"BLDT", hdr_ignore},    {"DWEB", hdr_ignore},
    {"ONRQ", hdr_ignore}, {"GTAR", hdr_gtar},   {"GTSE", hdr_gtse},      {"TLYD", hdr_tlyd},
    {"PNMY", hdr_pnmy},   {"PNOT", hdr_pnot},   {"NOFI", hdr_nofi},      {"HAFI", hdr_hafi},
};

int read_header_line(const char *tag, const char *value) {
    for (const hdr_rule &r : header_rules)
        if (memcmp(r.tag, tag, 4) == 0) {
            r.read(value);
            return 1;
        }
    if (memcmp(tag, "TZL", 3) == 0) return 1; // other letters tags are not ours
    return rd_table_line(nullptr, header_tags, header_tag_count, tag, value);
}

// ---- The data part ----

static void data_ylnk(const char *value) {
    int year = rd_int(value);
    int slot = sch_hdr.year_link_year[0] ? 1 : 0;
    sch_hdr.year_link_year[slot] = year;
    rd_text(sch_hdr.year_link_file[slot], sizeof sch_hdr.year_link_file[slot],
            strlen(value) > 5 ? value + 5 : "");
}

static void data_shad(const char *value) {
    sch_hdr.shad_mode = rd_int(value);
    const char *t = strlen(value) > 2 ? value + 2 : "";
    const char *tab = strchr(t, '\t');
    int n = tab ? (int)(tab - t) : (int)strlen(t);
    if (n >= (int)sizeof sch_hdr.shad_text) n = sizeof sch_hdr.shad_text - 1;
    memcpy(sch_hdr.shad_text, t, n);
    sch_hdr.shad_text[n] = 0;
    const char *brace = tab ? strchr(tab, '{') : nullptr;
    sch_hdr.shad_num = brace ? rd_int(brace + 1) : 0;
}

// The server address a file carries is kept as the document's own text and
// written back with it; it never replaces the address the program connects
// to (Tarvex.cfg's), so a file from elsewhere cannot redirect the login.
static void data_surl(const char *value) {
    rd_text(sch_hdr.server_host, sizeof sch_hdr.server_host, value);
}

static void data_cont(const char *value) {
    if (value[0] && !sch_hdr.contact_email[0]) snprintf(sch_hdr.contact_email, 99, "%s", value);
}

static void data_nuid(const char *value) {
    int v = rd_int(value);
    if (v > 0) nuid = v > UNID_MAX ? UNID_MAX : v;
}

static void data_cyro(const char *value) {
    int v = rd_int(value);
    if (v) acad_sched = 0;
    account_cyro = (unsigned char)(v ? 2 : 1);
}

// The save stamp is kept: it is the key of the scrambled check-out downloads.
static void data_lapo(const char *value) {
    snprintf(lapo_held, sizeof lapo_held, "%s", value);
}

// FNAM: the schedule's name on the service and the check-out details
// behind ".sch". A scrambled name ("!") is unscrambled up to the separator
// "}|{ "; ":Pg" and a number in it name the page login.
static void data_fnam(const char *value) {
    char name[READ_LINE_MAX + 8];
    rd_text(name, sizeof name, value);
    if (name[0] == '!') {
        const char *sep = strstr(value, "}|{ ");
        if (sep) name[sep - value] = 0;
        value_unscramble(name);
        const char *pg = strstr(name, ":Pg");
        if (pg && pg[3] >= '0' && pg[3] <= '9') {
            int n = atoi(pg + 3);
            const char *after = pg + 3;
            while (*after >= '0' && *after <= '9') after++;
            char rest[READ_LINE_MAX + 8];
            rd_text(rest, sizeof rest, after);
            size_t at = (size_t)(pg - name);
            snprintf(name + at, sizeof name - at, ".sch%s", rest);
            sch_hdr.page_login = n;
            page_extract = n;
        }
        if (sep) {
            size_t len = strlen(name);
            snprintf(name + len, sizeof name - len, "%s", sep + 4);
        }
    }
    char *sch = nullptr;
    for (char *p = name; *p && !sch; p++)
        if (strncasecmp(p, ".sch", 4) == 0) sch = p;
    if (sch) {
        const char *details = sch + 4;
        char head[READ_LINE_MAX + 8];
        rd_text(head, sizeof head, details);
        char *cut = strpbrk(head, "ac");
        char at_cut = cut ? *cut : 0;
        if (cut) *cut = 0;
        char own[120];
        snprintf(own, sizeof own, "%s_0.sch", sch_hdr.web_sid);
        if (head[0] == '!') {
            sch[4] = 0;
            sch_hdr.fnam_marker = strcmp(name, own) == 0 ? 254 : 255;
            sch[4] = details[0];
        } else {
            sch_hdr.fnam_marker = parse_int_list(head, sch_hdr.fnam_nums, 2);
            size_t n = strlen(head);
            sch_hdr.fnam_a = at_cut == 'a' && n && head[n - 1] >= '0' && head[n - 1] <= '9';
        }
        if (const char *pn = strstr(details, "pn=")) parse_int_list(pn + 3, sch_hdr.fnam_pn, 2);
        if (const char *w = strstr(details, "wcl="))
            for (int i = 0; i < 2 && w[4 + i]; i++) sch_hdr.fnam_wcl[i] = w[4 + i] == '1';
        if (const char *y = strstr(details, "yz=")) parse_int_list(y + 3, sch_hdr.fnam_yz, 3);
        sch[4] = 0;
    }
    if (support_mode == 7) {
        value_unscramble(name);
        char *dot = strrchr(name, '.');
        if (dot) *dot = 0;
        rd_text(sch_hdr.title_name, sizeof sch_hdr.title_name, name);
    } else {
        rd_text(sch_hdr.service_file, sizeof sch_hdr.service_file, name);
    }
}

// NEWS: a service message, shown once in a run of the program and not
// while a save runs without asking: "n {first} second".
static void data_news(const char *value) {
    if (news_shown || save_without_asking) return;
    news_shown = rd_int(value);
    const char *open = strchr(value, '{');
    const char *close = open ? strchr(open, '}') : nullptr;
    char first[400] = "", second[400] = "";
    if (open && close) {
        int n = (int)(close - open - 1);
        if (n >= (int)sizeof first) n = sizeof first - 1;
        memcpy(first, open + 1, n);
        first[n] = 0;
        rd_text(second, sizeof second, close + 1);
    }
    term_printf("Got News!!!\n");
    if (second[0])
        status_message(second, 50 * 50, 1);
    else if (first[0])
        status_message(first, 500 * 50, 1);
}

// ASGN: an assignment made on the web, "person-unid line-unid day [split
// [lock]] {": the person (a negative unique id clears the day) goes into
// the line's day, the old value into its FINL row.
static void data_asgn(const char *value) {
    char nums[READ_LINE_MAX + 1];
    rd_text(nums, sizeof nums, value);
    if (char *brace = strchr(nums, '{')) *brace = 0;
    int32_t v[5] = {};
    int n = parse_int_list(nums, v, 5);
    if (n < 3) return;
    if (v[0] == INT32_MIN) return; // names nobody, and has no positive form
    staff_rec *person = (staff_rec *)find_obj_uid(OBJ_STAFF, v[0] < 0 ? -v[0] : v[0]);
    service_rec *line = (service_rec *)find_obj_uid(OBJ_LINE, v[1]);
    if (!person || !line || !line->base_days) return;
    int day = day_index(v[2]);
    if (day < 1 || day > DAY_LAST_INDEX) return;
    if (n > 3 && v[3] == 1) {
        if (!line->spid) line->spid = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        if (line->spid) line->spid[day] = (int16_t)person->id;
    } else {
        int16_t now = (int16_t)(v[0] < 0 ? 0 : person->id);
        if (line->base_days->v[day] == now) {
            asgn_same++;
        } else {
            if (!line->finl) line->finl = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
            if (line->finl) line->finl[day] = line->base_days->v[day];
            line->base_days->v[day] = now;
            asgn_changed++;
        }
    }
    if (n > 4 && v[4] >= 0 && line->xpay) {
        int16_t &e = line->xpay->v[day];
        e = (int16_t)((e & 0xFE) | (v[4] ? 1 : 0));
    }
}

// RDO: "kind unid unid ...": those records are read-only.
static void data_rdo(const char *value) {
    int n = rd_parse(value);
    if (n < 2 || rd_nums[0] < 0 || rd_nums[0] >= OBJ_KINDS || !obj_lists[rd_nums[0]]) return;
    for (int i = 1; i < n; i++)
        for (obj_rec *r = *obj_lists[rd_nums[0]]; r; r = r->next)
            if (r->unid == rd_nums[i]) r->read_only = 1;
}

// XWSI "site number": taken over a site id already held only when the
// number of the XWSI line that gave it matches and the held id begins
// with this site id.
static void data_xwsi(const char *value) {
    char sid[100];
    rd_text(sid, sizeof sid, value);
    char *blank = strchr(sid, ' ');
    int num = blank ? atoi(blank + 1) : 0;
    if (blank) *blank = 0;
    rd.saw_siid = 1;
    site_id_read = 1;
    if (sch_hdr.web_sid[0] && sch_hdr.web_sid[0] != '!') {
        bool same =
            sch_hdr.xwsi_num && sch_hdr.xwsi_num == num && strncmp(sch_hdr.web_sid, sid, strlen(sid)) == 0;
        if (!same) return;
    }
    rd_text(sch_hdr.web_sid, sizeof sch_hdr.web_sid, sid);
    sch_hdr.xwsi_num = num;
}

// SIPW: the account's login is taken only where the user keeps it
// ("Remember admin password"); else the file dialog is told that one was
// withheld.
static void data_sipw(const char *value) {
    if (value[0] && settings.remember_pwd == 1)
        rd_text(sch_hdr.web_login, sizeof sch_hdr.web_login, value);
    else if (value[0])
        sch_hdr.sipw_withheld = 1;
}

static void data_dept(const char *value) {
    snprintf(sch_hdr.dept_name, 99, "%s", value);
}

static void data_oled(const char *value);

static void data_alia(const char *value) {
    rd_text(sch_hdr.alias, sizeof sch_hdr.alias, value);
}
static void data_fiyr(const char *value) {
    sch_hdr.fiyr = rd_int(value);
}
static void data_liyr(const char *value) {
    parse_int_list(value, sch_hdr.liyr, 3);
}
static void data_prqs(const char *value) {
    sch_hdr.prqs = rd_int(value);
}
static void data_rapw(const char *value) {
    int v = rd_int(value);
    if (v && sch_hdr.rapw < 0) return;
    sch_hdr.rapw = v;
    settings.remember_pwd = v == 0 ? 1 : 0;
}
static void data_vpwd(const char *value) {
    char buf[241];
    rd_text(buf, sizeof buf, value);
    str_trim(buf);
    if (buf[0]) rd_text(sch_hdr.view_pwd, sizeof sch_hdr.view_pwd, buf);
}
static void data_xefl(const char *value) {
    rd_text(sch_hdr.xefl, sizeof sch_hdr.xefl, value);
}
static void data_lmod(const char *value) {
    sch_hdr.lmod = rd_int(value);
}

static const hdr_rule data_rules[] = {
    {"NUID", data_nuid},  {"YLNK", data_ylnk},  {"SHAD", data_shad},  {"SURL", data_surl},
    {"CONT", data_cont},  {"CYRO", data_cyro},  {"LAPO", data_lapo},  {"DELN", hdr_ignore},
    {"SORT", hdr_ignore}, {"POBY", hdr_ignore}, {"FNAM", data_fnam},  {"NEWS", data_news},
    {"ASGN", data_asgn},  {"OLED", data_oled},  {"ALIA", data_alia},  {"FIYR", data_fiyr},
    {"LIYR", data_liyr},  {"PRQS", data_prqs},  {"RAPW", data_rapw},  {"VPWD", data_vpwd},
    {"XEFL", data_xefl},  {"MSGA", hdr_ignore}, {"NOPR", hdr_ignore}, {"NOHF", hdr_ignore},
    {"XWTZ", hdr_ignore},
};

// Lines of the account (SIID and its companions): skipped in merges.
static bool account_line(const char *tag) {
    static const char *const tags[] = {"SIID", "SIPW", "DEPT", "LMOD", "XWSI", "CIDB", "RDO "};
    for (const char *t : tags)
        if (memcmp(t, tag, 4) == 0) return true;
    return false;
}

int read_data_line(const char *tag, const char *value) {
    for (const hdr_rule &r : data_rules)
        if (memcmp(r.tag, tag, 4) == 0 && r.read) {
            r.read(value);
            return 1;
        }
    if (account_line(tag)) {
        if (merge_mode & 16) return 1;
        if (memcmp(tag, "SIID", 4) == 0) {
            rd.saw_siid = 1;
            site_id_read = 1;
            rd_text(sch_hdr.web_sid, sizeof sch_hdr.web_sid, value);
            return 1;
        }
        if (memcmp(tag, "CIDB", 4) == 0) {
            sch_hdr.cidb = rd_int(value);
            return 1;
        }
        static const hdr_rule account_rules[] = {{"SIPW", data_sipw},
                                                 {"DEPT", data_dept},
                                                 {"LMOD", data_lmod},
                                                 {"XWSI", data_xwsi},
                                                 {"RDO ", data_rdo}};
        for (const hdr_rule &r : account_rules)
            if (memcmp(r.tag, tag, 4) == 0) {
                r.read(value);
                return 1;
            }
    }
    return rd_table_line(nullptr, data_tags, data_tag_count, tag, value);
}

// ---- Sections ----

int section_of_name(const char *name) {
    if (strcmp(name, "data") == 0) return RS_DATA;
    if (strcmp(name, "rotation") == 0) return OBJ_SERVICE;
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_sections[k] && strcmp(obj_sections[k], name) == 0) return k;
    return RS_HEADER;
}

// In a header-only read, the rest of the file after the header is passed
// over up to its data part, which lies near the end.
static void skip_to_data_part() {
    long here = ftell(sch_fp);
    if (fseek(sch_fp, -440, SEEK_END) != 0 || ftell(sch_fp) < here) fseek(sch_fp, here, SEEK_SET);
    char line[220];
    while (read_file_line(sch_fp, line, 0, 218) > 0)
        if (strcmp(line, "SECT=data") == 0) return;
}

// ---- The loop ----

obj_rec *const *hdr_only_lists;

// In a header-only read the caller's lists come back at the first SECT line:
// the header is the other file's, the records stay the caller's.
static void restore_caller_lists() {
    if (!hdr_only_lists) return;
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k] && !*obj_lists[k]) *obj_lists[k] = hdr_only_lists[k];
    hdr_only_lists = nullptr;
}

static void fresh_start() {
    rd.had_pages_before = page_list ? (acad_sched ? 1 : 0) : -1;
    person_view = 0;
    clear_schedule();
    init_holidays(0, 0);
    acad_sched = 1;
    sch_hdr.ones = 1;
    sch_hdr.clrz = 2;
    sch_hdr.web_sid[0] = 0;
    sch_hdr.pdom[0] = 0;
    site_id_read = 0;
}

// OLED: in change-tracking mode the first online edit is held back and
// reading stops, so that the snapshot is taken before any edit is applied
// and every edit then counts as a change against it.
static void data_oled(const char *value) {
    if (!rd.oled_resumed && page_list && settings.track_chgs) {
        rd_text(rd.held_oled, sizeof rd.held_oled, value);
        rd.oled_held = 1;
        rd.stop = 1;
        return;
    }
    apply_oled(value);
}

// An ordinary open of a schedule that ended before its data part: the file
// was cut (a copy that stopped, a disk that filled), and what was read lacks
// at least the data part and the closing stamp. Sections merged into the
// document and undo snapshots have no data part of their own to miss.
static int ended_before_data_part() {
    if (load_mode || merge_mode || xes_load || hdr_only_load || rd.stop) return 0;
    return tag_line_count > 0 && rd.section != RS_DATA;
}

// The line loop, until the end of the stream, a read error or a stop. A
// read error (a folder, a network share that went away) is damage: the
// stream will give nothing more, and what was read is not the whole file.
static void read_lines(std::vector<char> &line) {
    while (!rd.stop && sch_fp) {
        int n = read_file_line(sch_fp, line.data(), 0, READ_LINE_MAX);
        if (ferror(sch_fp)) {
            term_printf("load_schedule: read error after %d tag lines\n", tag_line_count);
            load_problems = 1;
            break;
        }
        if (n == 0) {
            if (feof(sch_fp)) break;
            continue; // a 0xFF byte only cuts the line
        }
        if (n < 5 || line[4] != '=') continue;
        char tag[5];
        memcpy(tag, line.data(), 4);
        tag[4] = 0;
        const char *value = line.data() + 5;
        tag_line_count++;
        if (load_progress_hook && tag_line_count % LOAD_PROGRESS_LINES == 0) {
            progress_told = 1;
            load_progress_hook(tag_line_count, 0);
        }
        // A requests packet's body: every line goes to the packet's reader,
        // which merges only the tags the packet may carry (a row reads its
        // body lines, a request record its records, from the stream).
        if (load_mode == 'o' && packet_line_hook) {
            packet_line_hook(tag, value, sch_fp);
            continue;
        }
        if (memcmp(tag, "SECT", 5) == 0) { // the tag with its end: a compare the compiler does in place
            int s = section_of_name(value);
            if (s == RS_DATA && xes_load) break;
            if (hdr_only_load && rd.section != RS_DATA) {
                restore_caller_lists();
                if (s != RS_DATA) skip_to_data_part();
                begin_section(RS_DATA);
                continue;
            }
            if (rd.section == RS_DATA) continue; // the data part is never left
            begin_section(s);
            continue;
        }
        // A staff list from the service: its header, data part and other
        // records would change the open schedule.
        if (merge_mode == MERGE_STAFF_LIST && rd.section != OBJ_STAFF) continue;
        if (rd.section == RS_HEADER)
            read_header_line(tag, value);
        else if (rd.section == RS_DATA)
            read_data_line(tag, value);
        else
            read_section_line(tag, value);
    }
}

int load_schedule() {
    rd = read_state{};
    rd.section = RS_HEADER;
    rd.topg = 1;
    rd.had_pages_before = -1;
    rd.abbr_width = ABBR_SIZE - 1;
    load_problems = 0;
    start_dates_fixed = 0;
    asgn_same = asgn_changed = 0;
    // Reading another group's schedule or a staff list beside the open one
    // is no new load of it: the online edits it took stay remembered and
    // counted for the repaint that follows.
    if (!xes_load && !merge_mode) {
        if (online_edit_hooks.new_load) online_edit_hooks.new_load();
    }
    reset_row_decode_problems();
    if (!load_mode && !merge_mode && !xes_load) fresh_start();
    day_row_notes_begin(!load_mode && !merge_mode && !xes_load && !hdr_only_load);
    load_depth++;
    if (merge_mode && !(merge_mode & 16)) rd.section = RS_DATA;
    tag_line_count = 0;
    int outer_told = progress_told; // a load inside a load tells its own end
    progress_told = 0;

    std::vector<char> line(READ_LINE_MAX + 1);
    read_lines(line);
    clear_due_snapshot_rows(); // before any work reads the rows
    if (ended_before_data_part()) load_problems = 1;
    if (rd.section == OBJ_RULE) end_rule_record();
    drop_pending_template();
    if (rd.oled_held) {
        // The work after reading runs up to the snapshot; then the held
        // edit and the rest of the file are read, and the work runs again.
        after_load(1);
        rd.stop = 0;
        rd.oled_resumed = 1;
        apply_oled(rd.held_oled);
        read_lines(line);
        if (row_decode_problems) load_problems = 1;
        finish_new_staff();
        after_load(2);
    } else {
        if (row_decode_problems) load_problems = 1;
        finish_new_staff();
        after_load(1);
    }
    check_msga_majority();
    if (load_mode == 'o' && packet_done_hook) packet_done_hook();
    if (progress_told && load_progress_hook) load_progress_hook(tag_line_count, 1);
    progress_told = outer_told;
    day_row_notes_forget();
    if (load_depth > 0) load_depth--;
    return 0;
}

// ---- Another group's schedule ----

int load_xes(const char *path) {
    FILE *fp = path ? fopen(path, "rb") : nullptr;
    if (!fp) {
        term_printf("load_xes, couldn't op %s\n", path ? path : "");
        return 0;
    }
    std::vector<char> bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, fp)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(fp);
    // Header lines other than ACAD and YEAR are put out of reach in memory,
    // within the first 2230 bytes and up to the first SECT line.
    size_t limit = bytes.size() < 2230 ? bytes.size() : 2230;
    for (size_t i = 0; i < limit;) {
        size_t eol = i;
        while (eol < bytes.size() && bytes[eol] != '\n') eol++;
        if (eol - i >= 5 && bytes[i + 4] == '=') {
            if (memcmp(&bytes[i], "SECT", 4) == 0) break;
            if (memcmp(&bytes[i], "ACAD", 4) != 0 && memcmp(&bytes[i], "YEAR", 4) != 0) bytes[i] = '.';
        }
        i = eol + 1;
    }
    FILE *mem = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!mem) return 0;
    FILE *saved_fp = sch_fp;
    uint8_t saved_mode = settings.web_client_mode;
    obj_rec *pages_before = page_list;
    sch_fp = mem;
    xes_load = 1;
    load_schedule();
    xes_load = 0;
    sch_fp = saved_fp;
    settings.web_client_mode = saved_mode;
    fclose(mem);
    return page_list != pages_before || (page_list && !pages_before) ? 1 : 0;
}
