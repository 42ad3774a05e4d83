// The scrambled form of stored names and passwords and of web-link tokens.
#include "model/scramble.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/records.h"
#include "model/text.h"

unsigned char web_link_mode = 0;
unsigned char web_link_time = 1;

// The program's own constants; the scrambler and the unscrambler share them.
static const int STEP_LOW = 4;               // steps are drawn from STEP_LOW ..
static const int STEP_HIGH = 15;             //   STEP_HIGH (one hexadecimal digit)
static const int STEP_REDUCED = 5;           // the most a text with non-ASCII characters takes
static const char CHECK_BASE = 'g';          // check letter = CHECK_BASE + step
static const int64_t TIME_BASE = 1700000000; // clock base of the time field
static const char *const FILLER = "qzxjvk";  // pads short token letters

// Characters the schedule file treats specially, and those a web link does.
static int is_special(char c) {
    if (c == 0 || c == '\n' || c == '\r' || c == '=') return 1;
    return web_link_mode && (c == '&' || c == '#' || c == '%');
}

// Shifts text by half the step, alternately up (even positions) and down.
static void shift_text(const char *src, char *dst, int n, int step, int dir) {
    int half = step / 2;
    for (int i = 0; i < n; i++) dst[i] = (char)(src[i] + ((i & 1) ? -half : half) * dir);
    dst[n] = 0;
}

int value_scramble(char *text) {
    if (!text || !text[0] || text[0] == '!') return 0;
    int n = (int)strlen(text);
    if (n > 4 && str_equal_nocase(text + n - 4, ".sch")) n -= 4;
    char plain[1024];
    if (n > (int)sizeof plain - 1) n = (int)sizeof plain - 1;
    memcpy(plain, text, n);
    plain[n] = 0;

    int64_t now = clock_now();
    int step = STEP_LOW + (int)(now % (STEP_HIGH - STEP_LOW + 1));
    for (int i = 0; i < n; i++)
        if (plain[i] < 32 || plain[i] > 126) {
            if (step > STEP_REDUCED) step = STEP_REDUCED;
            break;
        }

    char head[SCRAMBLE_ROOM];
    char body[1024];
    int specials = 0;
    for (; step >= 1; step--) {
        shift_text(plain, body, n, step, 1);
        specials = 0;
        for (int i = 0; i < n; i++) specials += is_special(body[i]);
        if (!specials) break;
    }
    if (step < 1) step = 1;
    if (web_link_mode && web_link_time)
        snprintf(head, sizeof head, "!%x%llx%c", step, (unsigned long long)((now - TIME_BASE) & 0xffffffff),
                 CHECK_BASE + step);
    else
        snprintf(head, sizeof head, "!%x%c", step, CHECK_BASE + step);
    int h = (int)strlen(head);
    memcpy(text, head, h);
    memcpy(text + h, body, n + 1);
    return specials;
}

int value_unscramble(char *text) {
    if (!text || text[0] != '!') return 1;
    char d = char_lower(text[1]);
    int step = is_digit(d) ? d - '0' : (d >= 'a' && d <= 'f' ? d - 'a' + 10 : 0);
    int start = 1;
    while (text[start] && text[start] <= 'f') start++;
    if (text[start]) start++; // the check letter
    int n = (int)strlen(text + start);
    shift_text(text + start, text, n, step, -1);
    return 1;
}

int read_unscramble(char *text) {
    return value_unscramble(text);
}

int token_letters(const char *name, char *buf) {
    int n = 0;
    for (; name && *name && n < 20; name++)
        if (is_letter(*name)) buf[n++] = char_lower(*name);
    for (int i = 0; n < 6; i++) buf[n++] = FILLER[i];
    buf[n] = 0;
    return n - 1;
}

int url_token(const obj_rec *person, char *out, int with_time) {
    out[0] = 0;
    if (!person) return 0;
    char letters[24];
    int last = token_letters(person->name, letters);
    char letter = letters[clock_now() % (last + 1)];
    snprintf(out, 64 - SCRAMBLE_ROOM, "%c%dx%d", letter, person->id, person->unid);
    unsigned char saved_mode = web_link_mode, saved_time = web_link_time;
    web_link_mode = 1;
    web_link_time = with_time ? 1 : 0;
    value_scramble(out);
    web_link_mode = saved_mode;
    web_link_time = saved_time;
    return (int)strlen(out);
}
