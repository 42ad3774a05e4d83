// The day-row codec: encoder, period search and decoder. See row_code.h for
// the forms.
//
// The encoder makes one run-length attempt while it walks the row and keeps
// what it needs for the raw and plain forms; at the end it takes the shortest
// form that codes the row exactly. The decoder is written against hostile
// input: every read of a code byte is checked against the code's length and
// every store against the destination's size.
#include "model/row_code.h"

#include <cstdlib>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A value that no 16-bit row holds: the "previous value" before the first.
static const int32_t NO_VALUE = 0x10000;
// Largest run-length code an entry may add past the cap check: a period
// block (19 bytes) replacing two bytes, or a 251-coded value with its run.
static const int RLE_SLACK = 32;

// Value at position p of a row of n values; the positions past it code as 0.
static inline int32_t row_at(const int16_t *values, int n, int p) {
    return p < n ? values[p] : 0;
}

// Whether any of the sixteen values at v is not zero.
static inline bool any_of_sixteen(const int16_t *v) {
    uint64_t w[4];
    memcpy(w, v, sizeof w);
    return (w[0] | w[1] | w[2] | w[3]) != 0;
}

// The change mask of a row: bit q set when position q holds another value
// than position q - 1, for q from 1 to end (the position after the last
// non-zero value, which always changes to 0); no position after end
// changes. A run's end is then the next set bit, found a word at a time.
enum { CHANGE_WORDS = (ROW_MAX_COUNT + 63) / 64 + 1 };

static void set_changes(uint64_t *chg, int q, uint64_t bits, int width) {
    int w = q >> 6, off = q & 63;
    chg[w] |= bits << off;
    if (off + width > 64) chg[w + 1] |= bits >> (64 - off);
}

// Also tells whether any of values[0..end-1] has a bit set above its low
// byte (a negative value has them all): the raw form then needs 16 bits.
static bool change_mask(const int16_t *values, int end, uint64_t *chg) {
    memset(chg, 0, sizeof(uint64_t) * CHANGE_WORDS);
    if (end < 1) return false;
    uint16_t seen = (uint16_t)values[0];
    int q = 1;
#if defined(__SSE2__)
    // Sixteen positions a compare: each value against the one before it.
    __m128i all = _mm_setzero_si128();
    for (; q + 16 <= end; q += 16) {
        __m128i a0 = _mm_loadu_si128((const __m128i *)(values + q));
        __m128i b0 = _mm_loadu_si128((const __m128i *)(values + q - 1));
        __m128i a1 = _mm_loadu_si128((const __m128i *)(values + q + 8));
        __m128i b1 = _mm_loadu_si128((const __m128i *)(values + q + 7));
        all = _mm_or_si128(all, _mm_or_si128(a0, a1));
        __m128i same = _mm_packs_epi16(_mm_cmpeq_epi16(a0, b0), _mm_cmpeq_epi16(a1, b1));
        uint64_t differ = ~(uint64_t)(unsigned)_mm_movemask_epi8(same) & 0xFFFFu;
        if (differ) set_changes(chg, q, differ, 16);
    }
    uint16_t lanes[8];
    _mm_storeu_si128((__m128i *)lanes, all);
    for (uint16_t lane : lanes) seen |= lane;
#endif
    for (; q < end; q++) {
        seen |= (uint16_t)values[q];
        if (values[q] != values[q - 1]) set_changes(chg, q, 1, 1);
    }
    set_changes(chg, end, 1, 1);
    return (seen & 0xFF00u) != 0;
}

// The first position at or after q whose value differs from the one before
// it, count when there is none: where the run that goes on at q - 1 ends.
static inline int run_end(const uint64_t *chg, int q, int end, int count) {
    if (q > end) return count;
    int w = q >> 6;
    uint64_t bits = chg[w] & (~0ULL << (q & 63));
    while (!bits) {
        if (++w > end >> 6) return count;
        bits = chg[w];
    }
    return (w << 6) + __builtin_ctzll(bits);
}

// Writes the value code of v at out; returns the number of bytes (1 to 3).
static int put_value_code(uint8_t *out, int32_t v) {
    if (v >= 0 && v < 250) {
        out[0] = (uint8_t)v;
        return 1;
    }
    int k = 0;
    if (v >= 0 && v <= 750) {
        for (int i = 0; i < v / 250; i++) out[k++] = 250;
        out[k++] = (uint8_t)(v % 250);
    } else {
        uint16_t u = (uint16_t)(int16_t)v;
        out[k++] = 251;
        out[k++] = (uint8_t)(u & 0xFF);
        out[k++] = (uint8_t)(u >> 8);
    }
    return k;
}

int find_row_period(const int16_t *values, int n, int start, uint8_t *block) {
    if (!values || start < 0 || n - start <= 20) return 0;
    // Period values are stored as single bytes: anything outside 0..249 in
    // the window rules a block out (a negative value would come back as
    // 255 or so).
    for (int i = start; i < start + 16; i++)
        if (values[i] < 0 || values[i] >= 250) return 0;
    for (int q = start + 1; q <= start + ROW_PERIOD_MAX; q++) {
        if (values[q] != values[start]) continue;
        int p = q - start;
        int pos = q;
        while (pos < n && values[pos] == values[start + (pos - q) % p]) pos++;
        int t = pos - start;
        if (t > 2 * p) {
            if (t > 65535) t = 65535;
            block[0] = 252;
            block[1] = (uint8_t)p;
            block[2] = (uint8_t)(t & 0xFF);
            block[3] = (uint8_t)(t >> 8);
            for (int i = 0; i < p; i++) block[4 + i] = (uint8_t)values[start + i];
            return p + 4;
        }
    }
    return 0;
}

// The last non-zero position of the n values (-1 when all are zero). The
// row is read front to back, sixteen values at a time, noting the last block
// that holds one: most rows of a large schedule are all zeros but the first
// value and are not in the cache, and memory streams in well only in that
// direction.
static int last_non_zero(const int16_t *values, int n) {
    int block = -1; // the last block of sixteen holding a non-zero value
    int p = 0;
    for (; p + 16 <= n; p += 16)
        if (any_of_sixteen(values + p)) block = p;
    for (int q = n - 1; q >= p; q--)
        if (values[q]) return q;
    if (block < 0) return -1;
    int q = block + 15;
    while (!values[q]) q--;
    return q;
}

// The coding walk over a row of n values (1 to ROW_MAX_COUNT - 2) whose
// last non-zero position is last_nz.
static int encode_walk(const int16_t *values, int n, int last_nz, row_code_rec *hdr, uint8_t *code,
                       uint16_t *checkpoints) {
    uint16_t scratch[ROW_CHECKPOINT_WORDS];
    uint16_t *cp = checkpoints ? checkpoints : scratch;
    const int count = n + 2;

    // What the raw and plain forms need: the last non-zero position (given)
    // and the value range (both ends: a negative value needs 16 bits).
    // (The two positions past the values hold zeros.)
    // Every value lies in 0..255 when no value has a bit in its high byte
    // (a negative one has them all); the change mask the run-length walk
    // finds its runs in is made in the same pass.
    uint64_t chg[CHANGE_WORDS];
    const int change_end = last_nz + 1;
    bool wide = change_mask(values, change_end, chg);
    // Plain: a series of at least two values, positions 2 up to the last
    // non-zero one each one above the one before; the zeros after it are
    // what the decoder fills in.
    bool plain = last_nz >= 2;
    for (int p = 2; plain && p <= last_nz; p++)
        if (row_at(values, n, p) != row_at(values, n, p - 1) + 1) plain = false;

    // The run-length attempt with its checkpoint table.
    uint8_t rle[ROW_CODE_MAX + RLE_SLACK];
    int rl = 0;
    bool rle_ok = true;
    int32_t prev = NO_VALUE;
    int prev_run = 0;  // run length of the entry just written (0 after a period block)
    int run_last = -1; // offset of the current entry's last run-length byte
    int run_stop = -1; // where the current entry's run ends, once looked for
    int words = 3;
    cp[1] = cp[2] = 0;
    // A checkpoint is due at the first entry of a later 50-position block
    // than the last checkpoint's: from cp_due on.
    int cp_due = 50;
    int p = 0;
    while (p < count) {
        if (rl >= ROW_RLE_CAP) {
            rle_ok = false;
            break;
        }
        int32_t v = row_at(values, n, p);
        if (v == prev) {
            // The whole run at once: its count byte fills up to 250, then a
            // fresh count byte follows (and the cap is looked at again).
            // A run longer than a count byte is looked at once, not again
            // for each count byte it fills.
            int end = p < run_stop ? run_stop : run_end(chg, p + 1, change_end, count);
            run_stop = end;
            int room = 250 - rle[run_last];
            int k = end - p;
            if (k < room) {
                rle[run_last] = (uint8_t)(rle[run_last] + k);
                prev_run += k;
                p = end;
                continue;
            }
            rle[run_last] = 250;
            prev_run += room;
            p += room;
            rle[rl++] = 0;
            run_last = rl - 1;
            continue;
        }
        bool pending = false;
        if (p >= cp_due && words < 62) {
            cp[words] = (uint16_t)p;
            cp[words + 1] = (uint16_t)rl;
            words += 2;
            pending = true;
            cp_due = (p / 50 + 1) * 50;
        }
        if (prev_run == 1 && prev > 0) {
            uint8_t blk[4 + ROW_PERIOD_MAX];
            int size = find_row_period(values, n, p - 1, blk);
            if (size) {
                rl -= 2; // the single-byte value and its run of 1
                if (pending) {
                    cp[words - 2] = (uint16_t)(p - 1);
                    cp[words - 1] = (uint16_t)rl;
                    cp_due = ((p - 1) / 50 + 1) * 50;
                }
                memcpy(rle + rl, blk, size);
                rl += size;
                p = p - 1 + (blk[2] | blk[3] << 8);
                prev = NO_VALUE;
                prev_run = 0;
                run_stop = -1;
                continue;
            }
        }
        rl += put_value_code(rle + rl, v);
        rle[rl++] = 1;
        run_last = rl - 1;
        prev = v;
        prev_run = 1;
        run_stop = -1;
        p++;
        // The run that follows at once (none when the value changes at p),
        // as the next turn would take it when it fits the entry's count
        // byte; a longer one is left to that turn with its end found.
        int end = run_end(chg, p, change_end, count);
        int k = end - p;
        if (k > 0 && rl < ROW_RLE_CAP) {
            if (k < 249) {
                rle[run_last] = (uint8_t)(1 + k);
                prev_run += k;
                p = end;
            } else {
                run_stop = end;
            }
        }
    }
    cp[0] = (uint16_t)words;

    hdr->count = count;
    if (plain) {
        hdr->len = last_nz + 1;
        hdr->width = 0;
        hdr->first = row_at(values, n, 1);
        hdr->bytes = 0;
        return hdr->len;
    }
    int width = wide ? 2 : 1;
    int raw_len = last_nz + 1;
    hdr->first = words > 4 ? -7 : 0;
    // A row of zeros keeps its run-length form (value 0 with one long run)
    // rather than an empty raw block.
    if (rle_ok && (rl < width * raw_len || raw_len == 0)) {
        memcpy(code, rle, rl);
        hdr->len = rl;
        hdr->width = -1;
        hdr->bytes = rl;
        return rl;
    }
    for (int k = 0; k < raw_len; k++) {
        int32_t v = row_at(values, n, k);
        if (width == 1) {
            code[k] = (uint8_t)v;
        } else {
            uint16_t u = (uint16_t)(int16_t)v;
            code[2 * k] = (uint8_t)(u & 0xFF);
            code[2 * k + 1] = (uint8_t)(u >> 8);
        }
    }
    hdr->len = raw_len;
    hdr->width = width;
    hdr->bytes = width * raw_len;
    return raw_len;
}

// encode_day_row once the last non-zero position of the n values is known.
static int encode_known_last(const int16_t *values, int n, int last_nz, row_code_rec *hdr, uint8_t *code,
                             uint16_t *checkpoints) {
    if (last_nz == 0) {
        // Only the first value is set (a person's day array holds its id
        // there, and most persons of a large schedule have no day filled):
        // the raw form of that one value is always the shortest, and no
        // entry lies far enough in for a checkpoint.
        if (checkpoints) {
            checkpoints[0] = 3;
            checkpoints[1] = checkpoints[2] = 0;
        }
        uint16_t u = (uint16_t)values[0];
        int width = (u & 0xFF00u) ? 2 : 1;
        code[0] = (uint8_t)(u & 0xFF);
        if (width == 2) code[1] = (uint8_t)(u >> 8);
        hdr->count = n + 2;
        hdr->len = 1;
        hdr->width = width;
        hdr->first = 0;
        hdr->bytes = width;
        return 1;
    }
    if (last_nz > 0) return encode_walk(values, n, last_nz, hdr, code, checkpoints);
    // Most rows of a large schedule are empty, and an empty row of a given
    // length always codes the same: its code is made once and copied.
    static struct {
        int n = 0, len = 0;
        row_code_rec hdr;
        uint8_t code[ROW_CODE_MAX];
        uint16_t cp[ROW_CHECKPOINT_WORDS];
    } empty;
    if (empty.n != n) {
        static const int16_t zeros[ROW_MAX_COUNT] = {};
        empty.hdr = row_code_rec{};
        empty.len = encode_walk(zeros, n, -1, &empty.hdr, empty.code, empty.cp);
        empty.n = n;
    }
    *hdr = empty.hdr;
    if (empty.hdr.bytes > 0) memcpy(code, empty.code, (size_t)empty.hdr.bytes);
    if (checkpoints) memcpy(checkpoints, empty.cp, sizeof(uint16_t) * empty.cp[0]);
    return empty.len;
}

int encode_day_row(const int16_t *values, int n, row_code_rec *hdr, uint8_t *code, uint16_t *checkpoints) {
    *hdr = row_code_rec{};
    if (!values || n <= 0) return 0;
    if (n > ROW_MAX_COUNT - 2) n = ROW_MAX_COUNT - 2;
    return encode_known_last(values, n, last_non_zero(values, n), hdr, code, checkpoints);
}

// ---- Kept codes ----

// A row's code kept beside a copy of the values it codes, under the place
// the values lay. The copy, not the place, decides: the kept code is given
// back only for the same count of values, the same last non-zero position
// and the same values up to it (those after it are zeros both times), so a
// row changed in place, or freed and another made at its address, is coded
// afresh.
namespace {
struct kept_code {
    uint32_t pass; // the last pass that coded or looked up the row
    int n, last_nz, len;
    row_code_rec hdr;
    uint8_t *data; // values[0..last_nz], then the code bytes, then the checkpoint words
    size_t size;   // of data
};
// Every row written is looked up, most of them rows never kept: the keys lie
// apart from the codes so that a look-up reads few lines.
struct kept_table {
    const int16_t **keys = nullptr; // null: a free slot
    kept_code *codes = nullptr;
    size_t cap = 0, used = 0; // cap a power of two
    size_t bytes = 0;         // held in data blocks
    uint32_t pass = 0;
};
kept_table kept;
// Past this much no more codes are kept: a few thousand rows of a large
// schedule take a few megabytes.
const size_t KEPT_BYTES_MAX = (size_t)48 << 20;

size_t kept_slot(const int16_t *const *keys, size_t cap, const int16_t *key) {
    uint64_t h = (uint64_t)(uintptr_t)key * 0x9E3779B97F4A7C15ULL;
    size_t i = (size_t)(h >> 32) & (cap - 1);
    while (keys[i] && keys[i] != key) i = (i + 1) & (cap - 1);
    return i;
}

// Room for one more key; false when the memory is not there.
bool kept_room() {
    if (kept.cap && (kept.used + 1) * 2 <= kept.cap) return true;
    size_t cap = kept.cap ? kept.cap * 2 : 1024;
    const int16_t **keys = (const int16_t **)calloc(cap, sizeof(const int16_t *));
    kept_code *codes = (kept_code *)calloc(cap, sizeof(kept_code));
    if (!keys || !codes) {
        free(keys);
        free(codes);
        return false;
    }
    for (size_t i = 0; i < kept.cap; i++) {
        if (!kept.keys[i]) continue;
        size_t at = kept_slot(keys, cap, kept.keys[i]);
        keys[at] = kept.keys[i];
        codes[at] = kept.codes[i];
    }
    free(kept.keys);
    free(kept.codes);
    kept.keys = keys;
    kept.codes = codes;
    kept.cap = cap;
    return true;
}
} // namespace

void begin_row_code_pass() {
    // The table is made again from the codes the last pass used: the rows of
    // records since freed, or of a schedule since closed, go.
    kept_table last = kept;
    kept = kept_table{};
    kept.pass = last.pass + 1;
    for (size_t i = 0; i < last.cap; i++) {
        if (!last.keys[i]) continue;
        kept_code &c = last.codes[i];
        bool keep = c.pass == last.pass && kept_room();
        if (!keep) {
            free(c.data);
            continue;
        }
        size_t at = kept_slot(kept.keys, kept.cap, last.keys[i]);
        kept.keys[at] = last.keys[i];
        kept.codes[at] = c;
        kept.used++;
        kept.bytes += c.size;
    }
    free(last.keys);
    free(last.codes);
}

void forget_kept_row_codes() {
    for (size_t i = 0; i < kept.cap; i++)
        if (kept.keys[i]) free(kept.codes[i].data);
    free(kept.keys);
    free(kept.codes);
    uint32_t pass = kept.pass;
    kept = kept_table{};
    kept.pass = pass;
}

int encode_day_row_kept(const int16_t *values, int n, row_code_rec *hdr, uint8_t *code,
                        uint16_t *checkpoints) {
    *hdr = row_code_rec{};
    if (!values || n <= 0) return 0;
    if (n > ROW_MAX_COUNT - 2) n = ROW_MAX_COUNT - 2;
    uint16_t scratch[ROW_CHECKPOINT_WORDS];
    uint16_t *cp = checkpoints ? checkpoints : scratch;
    // The kept values are compared first, then the rest of the row is looked
    // at for zeros: the row is read once. (The kept last value is not zero,
    // so the same values mean the same last non-zero position.)
    size_t at = kept.cap ? kept_slot(kept.keys, kept.cap, values) : 0;
    kept_code *slot = kept.cap && kept.keys[at] ? &kept.codes[at] : nullptr;
    if (slot && slot->n == n &&
        memcmp(slot->data, values, sizeof(int16_t) * (size_t)(slot->last_nz + 1)) == 0 &&
        last_non_zero(values + slot->last_nz + 1, n - slot->last_nz - 1) < 0) {
        slot->pass = kept.pass;
        *hdr = slot->hdr;
        const uint8_t *from = slot->data + sizeof(int16_t) * (size_t)(slot->last_nz + 1);
        if (hdr->bytes > 0) memcpy(code, from, (size_t)hdr->bytes);
        from += hdr->bytes > 0 ? hdr->bytes : 0;
        uint16_t words;
        memcpy(&words, from, sizeof words);
        memcpy(cp, from, sizeof(uint16_t) * words);
        return slot->len;
    }
    int last_nz = last_non_zero(values, n);
    // An empty row or one of a single value codes at once.
    if (last_nz <= 0) return encode_known_last(values, n, last_nz, hdr, code, checkpoints);
    size_t value_bytes = sizeof(int16_t) * (size_t)(last_nz + 1);
    int len = encode_walk(values, n, last_nz, hdr, code, cp);
    size_t code_bytes = hdr->bytes > 0 ? (size_t)hdr->bytes : 0;
    size_t size = value_bytes + code_bytes + sizeof(uint16_t) * cp[0];
    // Past the bound no more codes are kept (those kept stay in use): a
    // schedule larger than the bound is not coded, copied and dropped again
    // at every pass. A stale code at this place goes with the next pass.
    if (kept.bytes + size - (slot ? slot->size : 0) > KEPT_BYTES_MAX) return len;
    if (!slot) {
        if (!kept_room()) return len;
        at = kept_slot(kept.keys, kept.cap, values);
    }
    uint8_t *data = (uint8_t *)malloc(size);
    if (!data) return len;
    memcpy(data, values, value_bytes);
    memcpy(data + value_bytes, code, code_bytes);
    memcpy(data + value_bytes + code_bytes, cp, sizeof(uint16_t) * cp[0]);
    if (kept.keys[at]) {
        kept.bytes -= kept.codes[at].size;
        free(kept.codes[at].data);
    } else {
        kept.keys[at] = values;
        kept.used++;
    }
    kept.codes[at] = kept_code{kept.pass, n, last_nz, len, *hdr, data, size};
    kept.bytes += size;
    return len;
}

// ---- Decoding ----

// Stores run values v at positions pos.. of out within lim; notes a non-zero
// value that fell beyond it (zeros there change nothing).
static void put_run(int16_t *out, int lim, int64_t &pos, int64_t run, int32_t v, int kind,
                    row_decode_report *rep) {
    int64_t end = pos + run;
    int64_t stop = end < lim ? end : lim;
    if (pos >= 0 && stop - pos <= 8 && pos + 8 <= lim) {
        // A short run (most are): eight values stored at once. Those past
        // its end are stored again by what follows, the next entries or the
        // zeros after the last, which always cover the row up to lim.
        int16_t eight[8];
        for (int16_t &e : eight) e = (int16_t)v;
        memcpy(out + pos, eight, sizeof eight);
    } else {
        for (int64_t k = pos; k < stop; k++) out[k] = (int16_t)v;
    }
    if (end > lim && v != 0 && rep->kind == 0) {
        rep->kind = kind;
        rep->pos = (int)(pos > lim ? pos : lim);
    }
    pos = end;
}

int decode_row_code(const row_code_rec *hdr, const uint8_t *code, int code_len, int16_t *out, int cap,
                    row_decode_report *report) {
    row_decode_report local{};
    row_decode_report *rep = report ? report : &local;
    *rep = row_decode_report{};
    if (!hdr || !out || cap <= 0) return 0;
    int lim = hdr->count < cap ? hdr->count : cap;
    if (lim <= 0) return 0;
    if (!code) code_len = 0;
    int64_t pos = 0;

    if (hdr->width == 0) {
        // Plain series: positions 1 to len-1 hold first, first+1, ...
        out[0] = 0;
        pos = 1;
        for (; pos < hdr->len && pos < lim; pos++) out[pos] = (int16_t)(hdr->first + (pos - 1));
    } else if (hdr->width == 1 || hdr->width == 2) {
        int w = hdr->width;
        int64_t len = hdr->len < 0 ? 0 : hdr->len;
        if (len * w > code_len) {
            len = code_len / w;
            if (rep->kind == 0) rep->kind = 3, rep->pos = (int)len;
        }
        for (int64_t k = 0; k < len; k++) {
            int32_t v = w == 1 ? code[k] : (int16_t)(uint16_t)(code[2 * k] | code[2 * k + 1] << 8);
            if (k < lim) {
                out[k] = (int16_t)v;
            } else if (v && rep->kind == 0) {
                rep->kind = 2, rep->pos = (int)k;
            }
        }
        pos = len;
    } else if (hdr->width == -1) {
        int n = hdr->len < code_len ? hdr->len : code_len;
        if (n < 0) n = 0;
        if (hdr->len > code_len && rep->kind == 0) rep->kind = 3, rep->pos = 0;
        int i = 0;
        while (i < n) {
            uint8_t b = code[i++];
            if (b == 252) {
                if (i + 3 > n) break;
                int per = (int8_t)code[i];
                int t = code[i + 1] | code[i + 2] << 8;
                i += 3;
                if (per <= 0 || i + per > n) {
                    if (rep->kind == 0) rep->kind = 3, rep->pos = (int)pos;
                    break;
                }
                int64_t room = lim - pos;
                int64_t in = t < room ? t : (room > 0 ? room : 0);
                // The pattern once, then what is written so far copied after
                // itself (a whole number of periods each time).
                if (in > 0) {
                    int16_t *at = out + pos;
                    int64_t done = in < per ? in : per;
                    for (int64_t k = 0; k < done; k++) at[k] = code[i + k];
                    while (done < in) {
                        int64_t copy = done < in - done ? done : in - done;
                        memcpy(at + done, at, (size_t)copy * sizeof(int16_t));
                        done += copy;
                    }
                }
                for (int64_t k = in; k < t && k < in + per && rep->kind == 0; k++)
                    if (code[i + k % per]) rep->kind = 1, rep->pos = (int)(pos + k);
                pos += t;
                i += per;
                continue;
            }
            int32_t v;
            if (b == 251) {
                if (i + 2 > n) break;
                v = (int16_t)(uint16_t)(code[i] | code[i + 1] << 8);
                i += 2;
            } else {
                v = b;
                while (b == 250 && i < n) {
                    b = code[i++];
                    v += b;
                }
            }
            if (i >= n) {
                if (rep->kind == 0) rep->kind = 3, rep->pos = (int)pos;
                break;
            }
            int64_t run = 0;
            do {
                b = code[i++];
                run += b;
            } while (b == 250 && i < n);
            put_run(out, lim, pos, run, v, 2, rep);
        }
    } else {
        if (rep->kind == 0) rep->kind = 3, rep->pos = 0;
    }
    for (int64_t k = pos < 0 ? 0 : pos; k < lim; k++) out[k] = 0;
    return lim;
}
