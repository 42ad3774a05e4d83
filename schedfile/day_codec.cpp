// The row lines of the schedule file: written with the day-row codec
// (model/row_code.h) and decoded back, damaged rows logged once per load.
#include "schedfile/day_codec.h"

#include <cstdlib>
#include <cstring>

#include "model/memory.h"
#include "model/term.h"
#include "schedfile/tags.h"

row_write_ctx row_ctx = {nullptr, 3, 0, 0, nullptr, nullptr, 0};
int row_decode_problems;
static int row_overflow_logged; // the once-per-load log line was written

void reset_row_decode_problems() {
    row_decode_problems = 0;
    row_overflow_logged = 0;
}

// Bytes of code that follow a row line with this header.
static int64_t row_code_bytes(const row_code_rec *hdr) {
    if (hdr->len <= 0) return 0;
    switch (hdr->width) {
    case -1:
    case 1:
        return hdr->len;
    case 2:
        return 2 * (int64_t)hdr->len;
    default:
        return 0;
    }
}

// The code bytes of a row come from the reader's own stream, used on this
// thread alone: read without taking its lock each time.
static size_t read_code(void *dst, size_t n, FILE *fp) {
#ifdef __GLIBC__
    return fread_unlocked(dst, 1, n, fp);
#else
    return fread(dst, 1, n, fp);
#endif
}

// Reads and drops k bytes of fp; returns how many there were.
static int64_t skip_bytes(FILE *fp, int64_t k) {
    uint8_t drop[512];
    int64_t done = 0;
    while (done < k) {
        size_t want = k - done < (int64_t)sizeof drop ? (size_t)(k - done) : sizeof drop;
        size_t got = read_code(drop, want, fp);
        done += (int64_t)got;
        if (got < want) break;
    }
    return done;
}

int decode_day_row(int16_t **holder, const row_code_rec *hdr, int mode, const uint8_t *source, int cap,
                   FILE *fp) {
    if (!holder || !hdr) return 0;
    uint8_t buf[ROW_CODE_MAX];
    const uint8_t *code = buf;
    int64_t want = row_code_bytes(hdr);
    int have = (int)(want < (int64_t)ROW_CODE_MAX ? want : (int64_t)ROW_CODE_MAX);
    bool damaged =
        want > ROW_CODE_MAX || (hdr->width != 0 && hdr->width != 1 && hdr->width != 2 && hdr->width != -1);
    if (mode == 2) {
        code = source;
        if (!source) have = 0;
    } else if (fp) {
        have = (int)read_code(buf, (size_t)have, fp);
        if (want > have) skip_bytes(fp, want - have); // stay in step with the file
        if (hdr->width != 0 && hdr->first == -7 && hdr->bytes != 0) {
            char mark[3];
            int got = (int)read_code(mark, 3, fp);
            if (got == 3 && mark[0] == '<' && mark[1] == '\n' && mark[2] == '<') {
                int64_t table = hdr->bytes < 0 ? 0 : hdr->bytes;
                if (table > 2 * ROW_CHECKPOINT_WORDS) {
                    table = 2 * ROW_CHECKPOINT_WORDS;
                    damaged = true;
                }
                skip_bytes(fp, table);
            } else if (got > 0) {
                fseek(fp, -got, SEEK_CUR);
            }
        }
    } else {
        have = 0;
    }

    int16_t *dest = *holder;
    int held = 0; // mode 1: the count of values the row holds, as its line gives it
    if (mode == 1) {
        int n = hdr->count < 0 ? 0 : hdr->count;
        if (n > ROW_MAX_COUNT) {
            n = ROW_MAX_COUNT;
            damaged = true;
        }
        held = n;
        // A shorter day row (one year's days) still gets a whole day array.
        if (n >= 401 && n <= 1164) n = 1165;
        far_free(*holder);
        *holder = nullptr;
        dest = (int16_t *)far_alloc(n + 4, sizeof(int16_t));
        if (!dest) return -1;
        memset(dest, 0, (n + 4) * sizeof(int16_t));
        *holder = dest;
        cap = n;
    }
    if (!dest) return 0;

    row_decode_report rep;
    int set = decode_row_code(hdr, code, have, dest, cap, &rep);
    if (rep.kind || damaged) {
        row_decode_problems++;
        if ((rep.kind == 1 || rep.kind == 2) && !row_overflow_logged) {
            row_overflow_logged = 1;
            term_printf(rep.kind == 1 ? "PROBa!  dct=%d > %d\n" : "PROBb!  dct=%d > %d\n", rep.pos,
                        hdr->count);
        }
    }
    return mode == 1 ? held : set;
}

// ---- Row lines ----

// Row bytes go out with the rest of the file (through its buffer) when the
// row stream is the file's stream, else to the row stream itself.
static void row_write(const void *data, size_t n) {
    if (!n) return;
    if (row_ctx.fp == sch_fp) {
        sch_write(data, n);
        return;
    }
    if (fwrite(data, 1, n, row_ctx.fp) != n) row_ctx.write_errors++;
}

// A row line's head is made in a small buffer: text, numbers and blanks.
struct row_line {
    char text[96];
    int len;
};

static void line_text(row_line *l, const char *t) {
    while (*t && l->len < (int)sizeof l->text - 1) l->text[l->len++] = *t++;
}

static void line_int(row_line *l, int32_t v) {
    char buf[12];
    int n = format_int(buf, v);
    for (int i = 0; i < n && l->len < (int)sizeof l->text - 1; i++) l->text[l->len++] = buf[i];
}

// "TAG=a b c d " (four numbers, each followed by a blank).
static void line_start(row_line *l, const char *tag, int32_t a, int32_t b, int32_t c, int32_t d, int nums) {
    l->len = 0;
    line_text(l, tag);
    line_text(l, "=");
    const int32_t v[4] = {a, b, c, d};
    for (int i = 0; i < nums; i++) {
        line_int(l, v[i]);
        line_text(l, " ");
    }
}

void write_day_row(const int16_t *values, int n, const char *tag, int flags) {
    FILE *fp = row_ctx.fp;
    if (!fp || !values || n <= 0 || !tag) return;
    if (row_ctx.undo_snapshot && (flags & 0xFF) == 0) return;
    if (n > ROW_MAX_COUNT - 2) n = ROW_MAX_COUNT - 2;
    if (n == 1165 && row_ctx.years < 3 && !row_ctx.base)
        n = row_ctx.block_sched ? 436 : row_ctx.years * 365 + 71;
    if (flags & ROW_SKIP_ZERO) {
        int k = 0;
        while (k < n && values[k] == 0) k++;
        if (k == n) return;
    }

    const char *suffix = "";
    const int16_t *src = values;
    int16_t changes[ROW_MAX_COUNT];
    if (row_ctx.base) {
        bool any = false;
        for (int p = 0; p < n; p++) {
            int16_t v = values[p];
            changes[p] = v == row_ctx.base[p] ? 0 : v == 0 ? -1 : v;
            if (changes[p]) any = true;
        }
        if (!any) {
            row_line l;
            line_start(&l, tag, n, 0, 0, 0, 4);
            line_text(&l, "{chgs}\n");
            row_write(l.text, (size_t)l.len);
            return;
        }
        src = changes;
        suffix = "{chgs}";
    }

    row_code_rec hdr;
    uint8_t code[ROW_CODE_MAX];
    uint16_t cp[ROW_CHECKPOINT_WORDS];
    // A row of the schedule codes the same as at the last save or snapshot
    // while its values are the same: its code is kept (the changes made
    // here are not).
    if (src == values)
        encode_day_row_kept(src, n, &hdr, code, cp);
    else
        encode_day_row(src, n, &hdr, code, cp);
    row_line l;
    if (hdr.width == 0) {
        line_start(&l, tag, hdr.count, hdr.len, 0, hdr.first, 4);
        line_text(&l, suffix);
        line_text(&l, "\n");
        row_write(l.text, (size_t)l.len);
        return;
    }
    bool table = cp[0] > 4;
    line_start(&l, tag, hdr.count, hdr.len, hdr.width, 0, 3);
    if (row_ctx.prefix) {
        char prefix[32];
        snprintf(prefix, sizeof prefix, "%s", row_ctx.prefix);
        line_text(&l, prefix);
    } else if (table) {
        line_int(&l, -7);
        line_text(&l, " ");
        line_int(&l, 2 * cp[0]);
        line_text(&l, " ");
    }
    line_text(&l, suffix);
    line_text(&l, "<\n");
    row_write(l.text, (size_t)l.len);
    row_write(code, hdr.bytes);
    if (table) {
        uint8_t words[2 * ROW_CHECKPOINT_WORDS];
        for (int i = 0; i < cp[0]; i++) {
            words[2 * i] = (uint8_t)(cp[i] & 0xFF);
            words[2 * i + 1] = (uint8_t)(cp[i] >> 8);
        }
        row_write("<\n<", 3);
        row_write(words, 2 * (size_t)cp[0]);
    }
    row_write(">\n", 2);
}
