// Values of the reader's lines: the walker over the writer's table rows,
// coded day rows, view flags, request lines and note lines. Every store is
// bounded by the field it goes into; binary bytes are read by the count
// their line announces and dropped past what the field holds.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/day_array.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/text.h"
#include "schedfile/day_codec.h"
#include "schedfile/reader.h"
#include "schedfile/reader_internal.h"

// ---- Table rows ----

// The next blank-separated token of *p ("" at the end).
static int next_token(const char **p, const char **tok) {
    const char *s = *p;
    while (*s == ' ') s++;
    *tok = s;
    while (*s && *s != ' ') s++;
    int n = (int)(s - *tok);
    *p = s;
    return n;
}

static void store_field(void *base, const tag_field *f, int i, const char *tok, int len) {
    char buf[64];
    if (len >= (int)sizeof buf) len = sizeof buf - 1;
    memcpy(buf, tok, len);
    buf[len] = 0;
    if (f->kind == TK_F64 || f->kind == TK_F32) {
        double v = strtod(buf, nullptr);
        tag_store_number(base, f, i, std::isfinite(v) ? v : 0);
        return;
    }
    int32_t n = 0;
    parse_int_list(buf, &n, 1);
    tag_store_number(base, f, i, n);
}

static void store_text(void *base, const tag_field *f, const char *text) {
    void *p = tag_field_addr(base, f);
    if (f->kind == TK_STR)
        str_set(text, (heap_str *)p);
    else if (f->kind == TK_TEXT && f->count > 0)
        rd_text((char *)p, f->count, text);
}

// A token that holds a number (a digit, maybe after a sign or a point).
static bool numeric_token(const char *tok, int len) {
    for (int i = 0; i < len; i++)
        if (tok[i] >= '0' && tok[i] <= '9') return true;
    return false;
}

int rd_table_value(void *base, const tag_row *row, const char *value) {
    if (!row || !value) return 0;
    if (row->nfields == 0) return 0;
    const tag_field *f0 = &row->f[0];
    switch (row->form) {
    case TF_CUSTOM:
        return 0;
    case TF_TEXT:
        store_text(base, f0, value);
        return 1;
    case TF_ONE:
        store_field(base, f0, 0, "1", 1);
        return 1;
    case TF_FLAGS:
        rd_view_flags((uint8_t *)tag_field_addr(base, f0), f0->count, value);
        return 1;
    case TF_ROW:
        rd_row_into((int16_t *)tag_field_addr(base, f0), f0->count, value);
        return 1;
    default:
        break;
    }
    // Numbers left to right into the fields; a text field takes the rest of
    // the line; a missing number keeps its field.
    const char *p = value;
    for (int k = 0; k < row->nfields && k < TAG_MAX_FIELDS; k++) {
        const tag_field *f = &row->f[k];
        if (f->kind == TK_TEXT || f->kind == TK_STR) {
            while (*p == ' ') p++;
            store_text(base, f, p);
            return 1;
        }
        int i = 0;
        for (; i < f->count; i++) {
            const char *tok;
            int len = next_token(&p, &tok);
            if (!len) break;
            if (!numeric_token(tok, len)) {
                i--;
                continue;
            }
            store_field(base, f, i, tok, len);
        }
        if (row->form == TF_IDS) {
            for (int z = i; z < f->count; z++) store_field(base, f, z, "0", 1);
        }
        if (i < f->count) return 1;
    }
    return 1;
}

int rd_table_line(void *base, const tag_row *rows, int n, const char *tag, const char *value) {
    const tag_row *row = find_tag_row(rows, n, tag);
    if (!row) return 0;
    return rd_table_value(base, row, value);
}

// ---- Coded day rows ----

// The row header of a row line: "count len width first" (plain) or
// "count len width [-7 table] [{chgs}] <" (binary).
static int row_header(const char *value, row_code_rec *hdr) {
    int32_t v[5] = {};
    int n = parse_int_list(value, v, 5);
    if (n < 3) return 0;
    *hdr = row_code_rec{v[0], v[1], v[2], 0, 0};
    if (hdr->width == 0) {
        hdr->first = n > 3 ? v[3] : 0;
    } else if (n >= 5 && v[3] == -7) {
        hdr->first = -7;
        hdr->bytes = v[4];
    }
    return 1;
}

int rd_row_into(int16_t *dst, int cap, const char *value) {
    row_code_rec hdr;
    if (!dst || cap <= 0 || !row_header(value, &hdr)) return 0;
    if (strstr(value, "{chgs}")) {
        // A changes row: -1 clears a day, any other value sets it, 0 keeps it.
        static int16_t changes[ROW_MAX_COUNT + 4];
        memset(changes, 0, sizeof changes);
        int16_t *tmp = changes;
        decode_day_row(&tmp, &hdr, 0, nullptr, ROW_MAX_COUNT + 4, sch_fp);
        for (int i = 0; i < cap && i < ROW_MAX_COUNT + 4; i++)
            if (changes[i]) dst[i] = changes[i] == -1 ? 0 : changes[i];
        return 1;
    }
    // The decoder writes every value up to the row's count (or cap); only
    // the values past it are cleared here.
    int lim = hdr.count < cap ? hdr.count : cap;
    if (lim < 0) lim = 0;
    memset(dst + lim, 0, (size_t)(cap - lim) * sizeof(int16_t));
    int16_t *d = dst;
    decode_day_row(&d, &hdr, 0, nullptr, cap, sch_fp);
    return 1;
}

int rd_row_is_whole(const char *value) {
    int32_t v[3];
    return value && parse_int_list(value, v, 3) > 2 && !strstr(value, "{chgs}");
}

int rd_day_array(day_array_rec **arr, int owner, const char *value) {
    if (!arr) return 0;
    int32_t v[3];
    bool coded = parse_int_list(value, v, 3) > 2;
    // A whole coded row clears and fills every value of a fresh array: it is
    // not cleared twice.
    bool whole = coded && !*arr && !strstr(value, "{chgs}");
    if (!*arr) *arr = whole ? (day_array_rec *)far_alloc(1, sizeof(day_array_rec)) : new_day_array(owner);
    if (!*arr) return 0;
    if (coded) {
        int16_t keep0 = whole ? 0 : (*arr)->v[0];
        if (!rd_row_into((*arr)->v, DAY_ARRAY_LEN, value) && whole) memset((*arr)->v, 0, sizeof(*arr)->v);
        (*arr)->v[0] = keep0;
    }
    for (int i = DAY_LAST_INDEX + 1; i < DAY_ARRAY_LEN; i++) (*arr)->v[i] = 0;
    (*arr)->v[0] = (int16_t)owner;
    return 1;
}

int rd_far_row(int16_t **arr, const char *value) {
    if (!arr) return 0;
    if (!*arr) {
        *arr = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        if (!*arr) {
            load_problems = 1;
            // Stay in step with the file: the row's bytes are read and dropped.
            int16_t scratch[DAY_ARRAY_LEN];
            rd_row_into(scratch, DAY_ARRAY_LEN, value);
            return 0;
        }
        memset(*arr, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    }
    rd_row_into(*arr, DAY_ARRAY_LEN, value);
    return 1;
}

// ---- View flags ----

void rd_view_flags(uint8_t *dst, int n, const char *value) {
    if (!dst || !value) return;
    if (value[0] && value[1] && value[1] != ' ') {
        // Packed: a count of flags, then ceil(count / 8) bytes after the line.
        long count = rd_int(value);
        if (count < 0) count = 0;
        long bytes = (count + 7) / 8;
        memset(dst, 0, n);
        flockfile(sch_fp); // the stream locked once for the block
        for (long b = 0; b < bytes; b++) {
            int c = getc_unlocked(sch_fp);
            if (c == EOF) {
                load_problems = 1;
                break;
            }
            for (int bit = 0; bit < 8; bit++) {
                long i = b * 8 + bit;
                if (i < n && i < count) dst[i] = (uint8_t)((c >> bit) & 1);
            }
        }
        funlockfile(sch_fp);
        return;
    }
    int32_t v[VSET_FLAGS];
    int k = parse_int_list(value, v, n < VSET_FLAGS ? n : VSET_FLAGS);
    for (int i = 0; i < k; i++) dst[i] = (uint8_t)v[i];
}

// ---- Request lines ----

// Reads one whole line, or stops (returning 0 with the stream put back) at a
// tag line: a count that promises more lines than the file holds ends there.
static int read_body_line(char *buf, int max) {
    long at = ftell(sch_fp);
    int n = read_file_line(sch_fp, buf, 0, max);
    if (n == 0) return 0;
    if (n >= 5 && buf[4] == '=') {
        if (at >= 0) fseek(sch_fp, at, SEEK_SET);
        return 0;
    }
    return n;
}

void read_request_lines(request_block_rec *q, int count) {
    if (!q) return;
    for (int i = 0; i < MAX_REQUESTS; i++) {
        q->kind[i] = 0;
        str_free(&q->note[i]);
    }
    int slot = 0;
    char line[READ_LINE_MAX + 1];
    for (int i = 0; i < count; i++) {
        if (!read_body_line(line, READ_LINE_MAX)) break;
        if (slot >= MAX_REQUESTS) continue;
        int32_t v[2] = {};
        if (parse_int_list(line, v, 2) < 2) continue;
        // Day numbers and lengths far outside any calendar are damage: the
        // entry goes, so no walk over its days runs past the numbers.
        if (v[0] < 1 || v[0] > 999999 || v[1] < -99999 || v[1] > 99999) {
            load_problems = 1;
            continue;
        }
        q->begin[slot] = v[0];
        q->length[slot] = v[1];
        const char *quote = strchr(line, '"');
        const char *c = strchr(line, 'c');
        if (c && (!quote || c < quote) && c[1] >= '0' && c[1] <= '9') q->kind[slot] = (uint8_t)(c[1] - '0');
        if (quote && (unsigned char)quote[1] > ' ') str_set(quote + 1, &q->note[slot]);
        slot++;
    }
}

// ---- Note lines ----

// "PNOT=publish kept day color span recipient start end [{a b}] \"text".
void read_note_line(obj_rec *r, const char *value) {
    if (!r || !value || strcmp(value, "-") == 0) return;
    int32_t v[8] = {};
    if (parse_int_list(value, v, 8) < 3) return;
    const char *quote = strchr(value, '"');
    const char *text = quote ? quote + 1 : "";
    if (strcmp(text, "-.-") == 0) return; // a removal in a changes-only file
    int day = v[2];
    if (day < 0 || day >= NOTE_DAYS) return;
    if (!r->notes) {
        r->notes = (note_rec **)local_alloc(NOTE_DAYS * sizeof(note_rec *));
        if (!r->notes) return;
    }
    note_rec *n = (note_rec *)local_alloc(sizeof(note_rec));
    if (!n) return;
    n->publish = (uint8_t)v[0];
    n->kept = (uint8_t)v[1];
    n->color = (uint8_t)v[3];
    n->span = v[4];
    n->recipient = v[5];
    n->start = v[6];
    n->end = v[7];
    const char *brace = strchr(value, '{');
    if (brace && (!quote || brace < quote)) {
        int32_t o[2] = {};
        parse_int_list(brace + 1, o, 2);
        n->options[0] = (uint8_t)o[0];
        n->options[1] = (uint8_t)o[1];
    }
    // "\r" in the file stands for CR.
    char buf[READ_LINE_MAX + 1];
    int k = 0;
    for (const char *p = text; *p && k < READ_LINE_MAX; p++) {
        if (p[0] == '\\' && p[1] == 'r') {
            buf[k++] = '\r';
            p++;
        } else {
            buf[k++] = *p;
        }
    }
    buf[k] = 0;
    str_set(buf, &n->text);
    note_rec **tail = &r->notes[day];
    while (*tail) tail = &(*tail)->next;
    *tail = n;
}
