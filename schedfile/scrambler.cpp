// The file scrambler (see scrambler.h): key streams, the XOR pass, and the
// judgment whether a file's plain side reads as schedule tag lines.
#include "schedfile/scrambler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/generator.h"
#include "model/term.h"
#include "schedfile/save.h"
#include "schedfile/year_range.h"
#include "model/paths.h"

char lapo_held[220];

enum {
    BUF_SIZE = 1024,
    HEAD_START = 24,
    HEAD_END = 600,
    KEY_BOUND = 251, // key bytes are drawn below this bound
    LINE_AVERAGE_MAX = 100,
};

// Lengthens key texts shorter than 8 characters. Files scrambled elsewhere
// are readable only with the same text and bound.
static const char pad_text[9] = "Tq7#vR2k";

void draw_key_stream(int seed, uint8_t key[16]) {
    int32_t keep_seed = rand_seed;
    unsigned char keep_seeded = rand_seeded;
    rand_seed = (uint8_t)seed;
    rand_seeded = 1;
    for (int i = 0; i < 16; i++) key[i] = (uint8_t)random_below(KEY_BOUND);
    rand_seed = keep_seed;
    rand_seeded = keep_seeded;
}

void make_key_stream(const char *text, uint8_t key[16]) {
    if (!text || !text[0]) {
        memset(key, 0, 16);
        return;
    }
    // A short text is completed to 8 characters from the pad text.
    std::string t = text;
    if (t.size() < 8) t.append(pad_text, 8 - t.size());
    // The seed: the number at the start of the text's last 8 characters.
    uint8_t seed = (uint8_t)strtol(t.c_str() + t.size() - 8, nullptr, 10);
    draw_key_stream(seed, key);
    for (int i = 0; i < 16; i++) {
        signed char c = i < (int)t.size() ? (signed char)t[i] : 0;
        key[i] = (uint8_t)(key[i] + seed + (uint8_t)c);
        seed = (uint8_t)(seed + (c >> (i % 2)));
    }
}

void scramble_block(uint8_t *buffer, const uint8_t key[16], int end, int start) {
    uint8_t k[16];
    memcpy(k, key, 16);
    int j = 0;
    for (int p = start; p < end; p++) {
        buffer[p] ^= k[j];
        if (p & 1)
            k[j] = (uint8_t)((k[j] << 1) | (k[j] >> 7));
        else
            k[j] = (uint8_t)((k[j] >> 1) | (k[j] << 7));
        j = (j + 1) % 16;
    }
}

// Counts tag lines (a line whose fifth byte is "=") over a stream of bytes,
// and the length of long note values, which would distort the average.
struct line_judge {
    long tag_lines = 0;
    long notes = 0;
    int col = 0;
    char tag[4] = {};
    bool tagged = false;
    void take(const uint8_t *b, int n) {
        for (int i = 0; i < n; i++) {
            uint8_t c = b[i];
            if (c == '\n') {
                end_line();
                continue;
            }
            if (col < 4) tag[col] = (char)c;
            if (col == 4 && c == '=') {
                tagged = true;
                tag_lines++;
            }
            col++;
        }
    }
    void end_line() {
        if (tagged && memcmp(tag, "PNOT", 4) == 0 && col - 5 > 10) notes += col - 5;
        col = 0;
        tagged = false;
    }
    // A schedule's lines average well below 100 bytes; with no tag line at
    // all the bytes are no schedule.
    bool reads_as_tag_lines(long bytes) {
        end_line();
        if (tag_lines == 0) return false;
        return (bytes - notes) / tag_lines < LINE_AVERAGE_MAX;
    }
};

static void twin_name(const char *path, char *out, int size) {
    const char *dot = strrchr(path, '.');
    const char *slash = strrchr(path, '/');
    if (dot && slash && dot < slash) dot = nullptr;
    int stem = dot ? (int)(dot - path) : (int)strlen(path);
    const char *ext = dot && strcmp(dot + 1, "tme") == 0 ? "tm2" : "tme";
    snprintf(out, size, "%.*s.%s", stem, path, ext);
}

int scramble_file(const char *path, int flags) {
    FILE *in = path ? fopen(path, "rb") : nullptr;
    if (!in) return 0;
    char twin[PATH_SIZE + 8];
    twin_name(path, twin, sizeof twin);
    FILE *out = fopen(twin, "wb");
    if (!out) {
        fclose(in);
        return 0;
    }
    uint8_t main_key[16];
    make_key_stream((flags & SCRAMBLE_NO_MAIN_KEY) ? nullptr : lapo_held, main_key);

    uint8_t buf[BUF_SIZE];
    long bytes_read = 0, bytes_written = 0;
    bool first = true;
    // The plain side is judged over the bytes the main key covers: the head
    // comes out plain whatever the main key, so only these tell a wrong
    // key. A file too short for them, or one without a main key, is judged
    // whole.
    line_judge judge, main_judge;
    long main_bytes = 0;
    const bool scrambling = flags & SCRAMBLE_WRITE;
    for (;;) {
        memset(buf, 0, sizeof buf);
        int n = (int)fread(buf, 1, sizeof buf, in);
        if (n <= 0) break;
        if (scrambling) judge.take(buf, n);
        int start = 0;
        if (first) {
            if (!(flags & SCRAMBLE_NO_HEAD)) {
                if (scrambling) {
                    int year = acad_sched || !kavri_year_range[0] ? sched_year : kavri_year_range[0];
                    char mark[16];
                    snprintf(mark, sizeof mark, "!%04d!%d!", year % 10000, random_below(9));
                    memcpy(buf, mark, 8);
                }
                int head_seed = atoi((const char *)buf + 6);
                uint8_t head_key[16];
                draw_key_stream(head_seed, head_key);
                scramble_block(buf, head_key, HEAD_END, HEAD_START);
                if (flags & SCRAMBLE_MARK_DEC) {
                    char mark[16];
                    snprintf(mark, sizeof mark, "dec%d---------", head_seed % 10);
                    memcpy(buf, mark, 10);
                }
            }
            start = (flags & SCRAMBLE_MAIN_AT_40) ? 40 : HEAD_END;
            first = false;
        }
        if (start < n) scramble_block(buf, main_key, n, start);
        if (!scrambling) {
            judge.take(buf, n);
            if (start < n) {
                main_judge.take(buf + start, n - start);
                main_bytes += n - start;
            }
        }
        bytes_read += n;
        bytes_written += (long)fwrite(buf, 1, (size_t)n, out);
    }
    fclose(in);
    if (fclose(out) != 0) bytes_written = -1;
    if (flags & SCRAMBLE_KEEP_SOURCE) return 1;

    // The judgment looks at the plain side: the output when unscrambling,
    // the source when scrambling. Only a whole copy that reads as tag lines
    // replaces the source; anything else leaves the download untouched.
    bool by_main = !scrambling && main_bytes > 0 && !(flags & SCRAMBLE_NO_MAIN_KEY);
    int plain_ok =
        (by_main ? main_judge.reads_as_tag_lines(main_bytes) : judge.reads_as_tag_lines(bytes_read)) ? 1 : 0;
    if (bytes_written == bytes_read && plain_ok && !copy_file(twin, path)) plain_ok = 0;
    if (!plain_ok) term_printf("scramble_file: %s kept as it came\n", path);
    remove(twin);
    return plain_ok;
}
