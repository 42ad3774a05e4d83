// The schedule-row text form of the Clipboard: written by the row menu's
// copy, read by its paste and by the Paste command's test.
#include "schedfile/row_clip.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/memory.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "schedfile/clipboard.h"

unsigned char row_clip_ready;

int row_clip_days() {
    return acad_sched ? 435 : DAY_LAST_INDEX;
}

int row_clip_format(const int16_t *values, int n, char *buf, int size) {
    int len = snprintf(buf, (size_t)size, "%s", ROW_CLIP_HEADER);
    if (len < 0 || len >= size) return -1;
    // Starts at 1 because element 0 of a day array is its owner's id.
    for (int i = 1; i <= n; i++) {
        int w = snprintf(buf + len, (size_t)(size - len), " %d", values[i]);
        // snprintf returns the length it needed, so a result equal to the room left already means
        // a lost digit.
        if (w < 0 || w >= size - len) return -1;
        len += w;
    }
    return len;
}

// Reads blank-separated integers from p into out; the number read.
static int read_ints(const char *p, int *out, int max) {
    int n = 0;
    while (n < max) {
        while (*p == ' ') p++;
        if (!*p) break;
        char *end = nullptr;
        long v = strtol(p, &end, 10);
        // Text that is no number leaves end at p; without this stop the loop would never advance.
        if (end == p) break;
        if (v < -32768) v = -32768;
        if (v > 32767) v = 32767;
        out[n++] = (int)v;
        p = end;
    }
    return n;
}

int row_clip_is_copy(const char *text) {
    size_t h = strlen(ROW_CLIP_HEADER);
    if (!text || strncmp(text, ROW_CLIP_HEADER, h) != 0) return 0;
    char first[64];
    snprintf(first, sizeof first, "%s", text);
    // The header takes 28 of these 60 characters. Four values as wide as " -32768" fill 28 more,
    // and a fifth cut to " -32" still counts.
    first[60] = 0;
    int v[8];
    return read_ints(first + h, v, 8) > 4;
}

int row_clip_parse(const char *text, int *out, int max) {
    size_t h = strlen(ROW_CLIP_HEADER);
    // Being longer than the header keeps h + 1 within the text or on its terminator.
    if (!text || strlen(text) <= h) return 0;
    // Day 1 lands in out[0], one place below its index in row_clip_format.
    return read_ints(text + h + 1, out, max);
}

int check_row_clipboard() {
    char head[64];
    // The head is enough, as row_clip_is_copy looks at 60 characters at most.
    int got = clipboard_text(head, sizeof head);
    row_clip_ready = got > 0 && row_clip_is_copy(head);
    return row_clip_ready && cpg && cursor_col == 0 && cursor_row >= 1 &&
           (cpg->kind_field == PAGE_CALL || cpg->kind_field == PAGE_SHIFT) && !person_view;
}
