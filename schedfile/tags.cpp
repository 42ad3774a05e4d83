// Tag lines of the schedule file: the shared stream, the line kinds and the
// table walker of the writer, and the value parser the reader uses on the
// same tables.
#include "schedfile/tags.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "schedfile/day_codec.h"

FILE *sch_fp;
int sch_write_errors;
uint16_t sch_gates = TG_NO_EXTRACT | TG_FULL | TG_NO_UNDO;

// ---- Output ----

// While a schedule is written, its lines gather in memory and reach sch_fp
// in large writes: a line-by-line stdio call for every field costs more
// than making the line. sch_out.fp is the stream the buffer belongs to; a
// write to any other stream goes to it directly.
sch_out_rec sch_out;

static bool buffering() {
    return sch_out.fp && sch_out.fp == sch_fp;
}

// Makes room for n more bytes; false when the memory is not there (the
// bytes then go to the stream directly).
static bool out_room(size_t n) {
    if (sch_out.len + n <= sch_out.cap) return true;
    size_t cap = sch_out.cap ? sch_out.cap : (size_t)SCH_OUT_FLUSH_AT + 4096;
    while (cap < sch_out.len + n) cap *= 2;
    char *grown = (char *)realloc(sch_out.buf, cap);
    if (!grown) return false;
    sch_out.buf = grown;
    sch_out.cap = cap;
    return true;
}

static void out_flush() {
    if (!sch_out.fp || !sch_out.len) return;
    if (fwrite(sch_out.buf, 1, sch_out.len, sch_out.fp) != sch_out.len) sch_write_errors++;
    sch_out.len = 0;
}

void sch_buffer_begin(FILE *fp) {
    sch_buffer_end();
    sch_out.fp = fp;
    sch_out.len = 0;
}

void sch_buffer_end() {
    out_flush();
    sch_out.fp = nullptr;
    // A large buffer is not kept between saves.
    if (sch_out.cap > 4 * (size_t)SCH_OUT_FLUSH_AT) {
        free(sch_out.buf);
        sch_out.buf = nullptr;
        sch_out.cap = 0;
    }
}

void sch_printf(const char *fmt, ...) {
    if (!sch_fp) return;
    va_list ap;
    va_start(ap, fmt);
    if (!buffering()) {
        if (vfprintf(sch_fp, fmt, ap) < 0) sch_write_errors++;
        va_end(ap);
        return;
    }
    va_list again;
    va_copy(again, ap);
    int n = out_room(256) ? vsnprintf(sch_out.buf + sch_out.len, sch_out.cap - sch_out.len, fmt, ap) : -1;
    if (n >= 0 && (size_t)n >= sch_out.cap - sch_out.len) {
        // Longer than the room there was: made again in room enough.
        n = out_room((size_t)n + 1)
                ? vsnprintf(sch_out.buf + sch_out.len, sch_out.cap - sch_out.len, fmt, again)
                : -1;
    }
    if (n >= 0) {
        sch_out.len += (size_t)n;
        if (sch_out.len >= SCH_OUT_FLUSH_AT) out_flush();
    } else {
        out_flush();
        if (vfprintf(sch_fp, fmt, again) < 0) sch_write_errors++;
    }
    va_end(again);
    va_end(ap);
}

void sch_write_other(const void *data, size_t n) {
    if (!sch_fp || !n) return;
    if (buffering() && out_room(n)) {
        memcpy(sch_out.buf + sch_out.len, data, n);
        sch_out.len += n;
        if (sch_out.len >= SCH_OUT_FLUSH_AT) out_flush();
        return;
    }
    if (buffering()) out_flush();
    if (fwrite(data, 1, n, sch_fp) != n) sch_write_errors++;
}

int format_int(char *out, int32_t v) {
    uint32_t u = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    int digits = 1;
    for (uint32_t bound = 10; digits < 10 && u >= bound; bound *= 10) digits++;
    int len = (v < 0) + digits;
    if (v < 0) out[0] = '-';
    // The digits from the last one back, in place.
    for (char *p = out + len; digits > 0; digits--) {
        *--p = (char)('0' + u % 10);
        u /= 10;
    }
    return len;
}

void sch_put_int(int32_t v) {
    char buf[12];
    sch_write(buf, (size_t)format_int(buf, v));
}

void sch_put_tag(const char *tag) {
    char buf[16];
    size_t n = strnlen(tag, sizeof buf - 1);
    memcpy(buf, tag, n);
    buf[n] = '=';
    sch_write(buf, n + 1);
}

void write_int_line(const char *tag, int32_t v) {
    char buf[32];
    size_t k = strnlen(tag, 15);
    memcpy(buf, tag, k);
    buf[k++] = '=';
    k += (size_t)format_int(buf + k, v);
    buf[k++] = '\n';
    sch_write(buf, k);
}

// Writes the text up to its first LF after the k bytes already in buf (of
// size bytes), with byte 255 replaced, then the bytes of tail.
static void put_text_after(char *buf, size_t size, size_t k, const char *text, const char *tail) {
    for (const char *p = text; p && *p && *p != '\n'; p++) {
        buf[k++] = (unsigned char)*p == 255 ? 'y' : *p;
        if (k == size) {
            sch_write(buf, k);
            k = 0;
        }
    }
    for (; *tail; tail++) {
        if (k == size) {
            sch_write(buf, k);
            k = 0;
        }
        buf[k++] = *tail;
    }
    sch_write(buf, k);
}

void sch_put_text(const char *text) {
    if (!text || !sch_fp) return;
    char buf[256];
    put_text_after(buf, sizeof buf, 0, text, "");
}

void write_text_line(const char *tag, const char *text) {
    if (!sch_fp) return;
    char buf[256];
    size_t k = strnlen(tag, 15);
    memcpy(buf, tag, k);
    buf[k++] = '=';
    put_text_after(buf, sizeof buf, k, text, "\n");
}

void write_int_list(const char *tag, const int32_t *values, int n) {
    if (n < 1) return;
    sch_put_tag(tag);
    for (int i = 0; i < n; i++) {
        sch_put_int(values[i]);
        sch_write(i + 1 < n ? " " : "\n", 1);
    }
}

void write_id_list(const char *tag, const int16_t *ids, int max) {
    if (!ids || max < 1 || ids[0] == 0) return;
    sch_put_tag(tag);
    int n = 0;
    while (n < max && ids[n]) n++;
    for (int i = 0; i < n; i++) {
        sch_put_int(ids[i]);
        sch_write(i + 1 < n ? " " : "\n", 1);
    }
}

void write_byte_list(const char *tag, const uint8_t *bytes, int n) {
    if (n < 1) return;
    sch_put_tag(tag);
    for (int i = 0; i < n; i++) {
        sch_put_int(bytes[i]);
        sch_write(i + 1 < n ? " " : "\n", 1);
    }
}

void write_flag_list(const char *tag, const uint8_t *bytes, int n) {
    // The trailing zeros, eight at a time while they last.
    while (n >= 8) {
        uint64_t w;
        memcpy(&w, bytes + n - 8, sizeof w);
        if (w) break;
        n -= 8;
    }
    while (n > 0 && bytes[n - 1] == 0) n--;
    if (n == 0) return;
    if (n <= 9) {
        write_byte_list(tag, bytes, n);
        return;
    }
    write_int_line(tag, n);
    uint8_t packed[64] = {};
    int nb = (n + 7) / 8;
    if (nb > (int)sizeof packed) nb = sizeof packed;
    for (int b = 0; b < nb; b++) {
        int from = b * 8, to = from + 8 < n ? from + 8 : n;
        if (to - from == 8) {
            static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte i is the i-th low byte");
            // Eight bytes at once: the top bit of each byte set when the
            // byte is not 0, then the eight top bits gathered, byte i to bit i.
            const uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL, top = 0x8080808080808080ULL;
            uint64_t w;
            memcpy(&w, bytes + from, sizeof w);
            uint64_t set = ((((w & low7) + low7) | w) & top) >> 7;
            packed[b] = (uint8_t)((set * 0x0102040810204080ULL) >> 56);
            continue;
        }
        unsigned bits = 0;
        for (int i = from; i < to; i++) bits |= (bytes[i] != 0 ? 1u : 0u) << (i - from);
        packed[b] = (uint8_t)bits;
    }
    sch_write(packed, nb);
    sch_write("\n", 1);
}

static bool same_text(const char *a, const char *b) {
    return strcmp(a ? a : "", b ? b : "") == 0;
}

// Numbered texts; with continued, a line break inside a text goes out as a
// backslash ending the line, and the reader joins the next line on.
static void write_texts(char *const *texts, char *const *base_texts, int groups, const char *tag,
                        bool continued) {
    if (!texts) return;
    for (int i = 0; i < groups * 8; i++) {
        if (!texts[i] || !texts[i][0]) continue;
        if (base_texts && same_text(texts[i], base_texts[i])) continue;
        sch_printf("%s=%d ", tag, i);
        for (const char *p = texts[i];;) {
            sch_put_text(p);
            p = continued ? strchr(p, '\n') : nullptr;
            if (!p) break;
            sch_write("\\\n", 2);
            p++;
        }
        sch_write("\n", 1);
    }
}

void write_text_table(char *const *texts, char *const *base_texts, int groups, const char *tag) {
    write_texts(texts, base_texts, groups, tag, false);
}

void write_config_table(char *const *texts, char *const *base_texts, int groups, const char *tag) {
    write_texts(texts, base_texts, groups, tag, true);
}

void write_title_table(char *const *texts, char *const *base_texts, int groups) {
    static const char *const tags[4] = {"CTIT", "ATIT", "ATI2", "ATI3"};
    if (!texts) return;
    if (groups > 4) groups = 4;
    for (int i = 0; i < groups * 48; i++) {
        if (!texts[i] || !texts[i][0]) continue;
        if (base_texts && same_text(texts[i], base_texts[i])) continue;
        sch_printf("%s=%d %d \"", tags[i / 48], (i % 48) / 6, i % 6);
        sch_put_text(texts[i]);
        sch_write("\"\n", 2);
    }
}

// ---- Fields ----

void *tag_field_addr(const void *base, const tag_field *f) {
    return base ? (void *)((const char *)base + f->at) : (void *)f->at;
}

int32_t tag_field_int(const void *base, const tag_field *f, int i) {
    const void *p = tag_field_addr(base, f);
    switch (f->kind) {
    case TK_I32:
        return ((const int32_t *)p)[i];
    case TK_U8:
        return ((const uint8_t *)p)[i];
    case TK_I8:
        return ((const int8_t *)p)[i];
    case TK_I16:
        return ((const int16_t *)p)[i];
    case TK_U16:
        return ((const uint16_t *)p)[i];
    case TK_F64:
        return ((const double *)p)[i] != 0;
    case TK_F32:
        return ((const float *)p)[i] != 0;
    case TK_TEXT:
        return (unsigned char)((const char *)p)[0];
    case TK_STR: {
        const char *s = *(char *const *)p;
        return s ? (unsigned char)s[0] : 0;
    }
    }
    return 0;
}

const char *tag_field_text(const void *base, const tag_field *f) {
    const void *p = tag_field_addr(base, f);
    if (f->kind == TK_TEXT) return (const char *)p;
    if (f->kind == TK_STR) {
        const char *s = *(char *const *)p;
        return s ? s : "";
    }
    return "";
}

// Elements a field contributes to a value (a text is one).
static int field_elems(const tag_field *f) {
    return f->kind == TK_TEXT || f->kind == TK_STR ? 1 : f->count;
}

int tag_row_due(const void *base, const tag_row *row) {
    if ((row->gates & ~sch_gates) != 0) return 0;
    if (row->nfields == 0 && row->when != TW_ALWAYS) return 0;
    int32_t first = row->nfields ? tag_field_int(base, &row->f[0], 0) : 0;
    switch (row->when) {
    case TW_ALWAYS:
        break;
    case TW_SET:
        if (!first) return 0;
        break;
    case TW_ANY: {
        bool any = false;
        for (int k = 0; k < row->nfields && !any; k++)
            for (int i = 0; i < field_elems(&row->f[k]) && !any; i++)
                any = tag_field_int(base, &row->f[k], i) != 0;
        if (!any) return 0;
        break;
    }
    case TW_NOT: {
        const tag_field *f = &row->f[0];
        const void *p = tag_field_addr(base, f);
        if (f->kind == TK_F64 || f->kind == TK_F32) {
            double v = f->kind == TK_F64 ? *(const double *)p : (double)*(const float *)p;
            if (v == (double)row->arg) return 0;
        } else if (first == row->arg) {
            return 0;
        }
        break;
    }
    case TW_GE0:
        if (first < 0) return 0;
        break;
    case TW_NEG:
        if (first >= 0) return 0;
        break;
    case TW_IS_ZERO:
        if (first != 0) return 0;
        break;
    }
    return row->test ? row->test(base, row) : 1;
}

// Writes the fields' values, each "%d" (or "%g"), separated by blanks, with
// a blank after the last when trailing is set.
static void put_numbers(const void *base, const tag_row *row, bool trailing) {
    bool first = true;
    for (int k = 0; k < row->nfields; k++) {
        const tag_field *f = &row->f[k];
        const void *p = tag_field_addr(base, f);
        for (int i = 0; i < field_elems(f); i++) {
            if (!first) sch_write(" ", 1);
            first = false;
            if (f->kind == TK_F64)
                sch_printf("%g", ((const double *)p)[i]);
            else if (f->kind == TK_F32)
                sch_printf("%g", (double)((const float *)p)[i]);
            else if (f->kind == TK_TEXT || f->kind == TK_STR)
                sch_put_text(tag_field_text(base, f));
            else
                sch_put_int(tag_field_int(base, f, i));
        }
    }
    if (trailing) sch_write(" ", 1);
    sch_write("\n", 1);
}

int write_tag_row(const void *base, const tag_row *row) {
    if (!tag_row_due(base, row)) return 0;
    const tag_field *f = &row->f[0];
    switch (row->form) {
    case TF_NUMS:
    case TF_NUMS_BLANK:
        sch_put_tag(row->tag);
        put_numbers(base, row, row->form == TF_NUMS_BLANK);
        break;
    case TF_TEXT:
        write_text_line(row->tag, tag_field_text(base, f));
        break;
    case TF_IDS:
        write_id_list(row->tag, (const int16_t *)tag_field_addr(base, f), f->count);
        break;
    case TF_BYTES:
        write_byte_list(row->tag, (const uint8_t *)tag_field_addr(base, f), f->count);
        break;
    case TF_FLAGS:
        write_flag_list(row->tag, (const uint8_t *)tag_field_addr(base, f), f->count);
        break;
    case TF_ROW:
        write_day_row((const int16_t *)tag_field_addr(base, f), f->count, row->tag, 1);
        break;
    case TF_CUSTOM:
        if (row->put) row->put(base, row);
        break;
    }
    return 1;
}

void write_tag_table(const void *base, const tag_row *rows, int n) {
    // Most rows of a record are numbers written only when set, and most are
    // not set: those are passed over here, without the row's full test.
    for (int i = 0; i < n; i++) {
        const tag_row *row = &rows[i];
        if ((row->gates & ~sch_gates) != 0) continue;
        if (row->when == TW_SET && row->nfields && !tag_field_int(base, &row->f[0], 0)) continue;
        // Lines with no condition of their own whose writers decide alone
        // whether anything is written: those writers at once.
        if (row->when == TW_ALWAYS && !row->test) {
            if (row->form == TF_CUSTOM) {
                if (row->put) row->put(base, row);
                continue;
            }
            const tag_field *f = &row->f[0];
            if (row->form == TF_FLAGS && row->nfields) {
                write_flag_list(row->tag, (const uint8_t *)tag_field_addr(base, f), f->count);
                continue;
            }
            if (row->form == TF_IDS && row->nfields) {
                write_id_list(row->tag, (const int16_t *)tag_field_addr(base, f), f->count);
                continue;
            }
        }
        write_tag_row(base, row);
    }
}

static uint32_t field_bytes(const tag_field *f) {
    switch (f->kind) {
    case TK_I32:
    case TK_F32:
        return 4u * f->count;
    case TK_U8:
    case TK_I8:
    case TK_TEXT:
        return f->count;
    case TK_I16:
    case TK_U16:
        return 2u * f->count;
    case TK_F64:
        return 8u * f->count;
    case TK_STR:
        return sizeof(char *);
    }
    return 1;
}

void collect_record_reads(record_reads *out, size_t record_size, const tag_row *rows, int nrows,
                          const record_span *extra, int nextra) {
    // Which bytes are read, in blocks of 16 (the heap's alignment), then the
    // blocks joined into spans wherever less than a line lies between them.
    enum { BLOCK = 16, LINE = 64, BLOCKS = 4096 };
    size_t nblocks = (record_size + BLOCK - 1) / BLOCK;
    if (nblocks > BLOCKS) nblocks = BLOCKS;
    bool used[BLOCKS] = {};
    auto mark = [&](uintptr_t at, uint32_t size) {
        // A field past the record's end is a global (an absolute address).
        if (size == 0 || at >= record_size || record_size - at < size) return;
        for (uintptr_t b = at / BLOCK; b <= (at + size - 1) / BLOCK && b < nblocks; b++) used[b] = true;
    };
    // An id list is looked at past its first id only when that is set.
    for (int i = 0; i < nrows; i++)
        for (int k = 0; k < rows[i].nfields; k++)
            mark(rows[i].f[k].at, rows[i].form == TF_IDS ? sizeof(int16_t) : field_bytes(&rows[i].f[k]));
    for (int i = 0; i < nextra; i++) mark(extra[i].at, extra[i].size);
    out->n = 0;
    for (size_t b = 0; b < nblocks; b++) {
        if (!used[b]) continue;
        uint32_t at = (uint32_t)(b * BLOCK);
        record_span *last = out->n ? &out->span[out->n - 1] : nullptr;
        if (last && at - (last->at + last->size) < LINE) {
            last->size = at + BLOCK - last->at;
        } else if (out->n < RECORD_SPANS_MAX) {
            out->span[out->n++] = record_span{at, BLOCK};
        } else {
            last->size = at + BLOCK - last->at;
        }
    }
}

void prefetch_bytes(const void *p, size_t size) {
    uintptr_t from = (uintptr_t)p, to = from + size;
    for (uintptr_t a = from & ~(uintptr_t)63; a < to; a += 64) __builtin_prefetch((const void *)a);
}

void prefetch_record_reads(const void *base, const record_reads *lines) {
    if (!base) return;
    for (int i = 0; i < lines->n; i++)
        prefetch_bytes((const char *)base + lines->span[i].at, lines->span[i].size);
}

const tag_row *find_tag_row(const tag_row *rows, int n, const char *tag) {
    for (int i = 0; i < n; i++)
        if (memcmp(rows[i].tag, tag, 4) == 0) return &rows[i];
    return nullptr;
}

// ---- Reading values back ----

// The next number of text at *p (blanks skipped; a token without a digit is
// passed over); 1 when one was found.
static int next_number(const char **p, double *out) {
    const char *s = *p;
    while (*s) {
        while (*s == ' ') s++;
        if (!*s) break;
        const char *tok = s;
        while (*s && *s != ' ') s++;
        char *end;
        double v = strtod(tok, &end);
        if (end != tok && (tok[0] == '-' || tok[0] == '.' || (tok[0] >= '0' && tok[0] <= '9'))) {
            *out = v;
            *p = s;
            return 1;
        }
    }
    *p = s;
    return 0;
}

void tag_store_number(void *base, const tag_field *f, int i, double v) {
    void *p = tag_field_addr(base, f);
    // Values from a file may be anything: kept within int32 before the cast.
    if (!(v == v)) v = 0;
    int32_t n = v >= 2147483647.0 ? INT32_MAX : v <= -2147483648.0 ? INT32_MIN : (int32_t)v;
    switch (f->kind) {
    case TK_I32:
        ((int32_t *)p)[i] = n;
        break;
    case TK_U8:
        ((uint8_t *)p)[i] = (uint8_t)n;
        break;
    case TK_I8:
        ((int8_t *)p)[i] = (int8_t)n;
        break;
    case TK_I16:
        ((int16_t *)p)[i] = (int16_t)n;
        break;
    case TK_U16:
        ((uint16_t *)p)[i] = (uint16_t)n;
        break;
    case TK_F64:
        ((double *)p)[i] = v;
        break;
    case TK_F32:
        ((float *)p)[i] = (float)(v > 1e30 ? 1e30 : v < -1e30 ? -1e30 : v);
        break;
    default:
        break;
    }
}

int read_tag_value(void *base, const tag_row *row, const char *value) {
    if (!row || !value) return 0;
    if (row->form == TF_ROW || row->form == TF_CUSTOM) return 0;
    const tag_field *f0 = &row->f[0];
    if (row->form == TF_TEXT) {
        if (f0->kind != TK_TEXT || f0->count == 0) return 0;
        char *dst = (char *)tag_field_addr(base, f0);
        snprintf(dst, f0->count, "%s", value);
        return 1;
    }
    if (row->form == TF_FLAGS) {
        // Packed flag lists ("count" LF and raw bytes) are read by count by
        // the reader; only the plain byte-list form is parsed here.
        const char *sp = strchr(value, ' ');
        if (!sp && strlen(value) >= 2) return 0;
    }
    const char *p = value;
    int stored = 0;
    for (int k = 0; k < row->nfields; k++) {
        const tag_field *f = &row->f[k];
        if (f->kind == TK_TEXT || f->kind == TK_STR) return stored;
        for (int i = 0; i < f->count; i++) {
            double v;
            if (!next_number(&p, &v)) return stored;
            tag_store_number(base, f, i, v);
            stored++;
        }
        if ((row->form == TF_IDS) && stored < f->count) tag_store_number(base, f, stored, 0);
    }
    return stored;
}
