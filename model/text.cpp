// Text routines: heap texts, bounded copies, comparisons, trimming,
// tab-separated fields, number and word texts, dates as text and paths.
//
// Characters are signed 8-bit; only A-Z and a-z have a case. Null texts
// read as empty wherever a routine copies or measures.
//
// Index (each part begins at its banner below):
//   - Heap texts
//   - Copying and memory
//   - Comparing and measuring
//   - Editing in place
//   - Tab-separated fields
//   - Numbers and words
//   - Dates as text
//   - Paths
#include "model/text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/memory.h"

unsigned char keep_empty_texts = 0;
unsigned char name_order_last_first = 0;
const char *file_pattern = nullptr;

// ============================================================================
// Heap texts
// ============================================================================

// Replaces the held text with a fresh copy of text (null for an empty one,
// unless keep_empty_texts). The old block is freed after the copy, so text
// may lie inside it. Returns the copied length.
int str_set(const char *text, heap_str *p) {
    if (!p || text == *p) return 0;
    char *old = *p;
    int n = str_len(text);
    char *copy = nullptr;
    if (n > 0 || (text && keep_empty_texts)) {
        copy = (char *)local_alloc(n + 1);
        if (copy) memcpy(copy, text, n + 1);
    }
    *p = copy;
    local_free(old);
    return copy ? n : 0;
}

void str_free(heap_str *p) {
    // Most text slots of a record are empty: they cost no call.
    if (!p || !*p) return;
    local_free(*p);
    *p = nullptr;
}

// ============================================================================
// Copying and memory
// ============================================================================

int str_copy(const char *src, char *dst) {
    if (!dst) return 0;
    if (!src) src = "";
    int n = (int)strlen(src);
    memmove(dst, src, n + 1);
    return n;
}

// Copies at most n characters and terminates: dst holds n + 1 bytes.
int str_copy_n(const char *src, char *dst, int n) {
    if (!dst) return 0;
    dst[0] = 0;
    if (!src || n <= 0) return 0;
    int i = 0;
    while (i < n && src[i]) {
        dst[i] = src[i];
        i++;
    }
    dst[i] = 0;
    return i;
}

// Copies up to the stop character; the length, plus 1 when the stop was met.
int str_copy_until(const char *src, char *dst, char stop) {
    if (!src) src = "";
    int i = 0;
    while (src[i] && src[i] != stop) {
        dst[i] = src[i];
        i++;
    }
    dst[i] = 0;
    return src[i] == stop && stop ? i + 1 : i;
}

int str_append(char *buf, const char *text) {
    return str_copy(text, buf + strlen(buf));
}

void str_shift_right(char *text, int n) {
    if (n <= 0) return;
    memmove(text + n, text, strlen(text) + 1);
}

// Copies dropping every LF; trailing CRs go too unless keep_cr (never the
// first character).
static int copy_no_lf(const char *src, char *dst, int keep_cr) {
    if (!src) src = "";
    int n = 0;
    for (const char *s = src; *s; s++)
        if (*s != '\n') dst[n++] = *s;
    if (!keep_cr)
        while (n > 1 && dst[n - 1] == '\r') n--;
    dst[n] = 0;
    return n;
}

int str_copy_no_lf(const char *src, char *dst) {
    return copy_no_lf(src, dst, 0);
}
int str_copy_keep_cr(const char *src, char *dst) {
    return copy_no_lf(src, dst, 1);
}

int str_copy_crlf(const char *src, char *dst) {
    if (!src) src = "";
    int n = 0;
    for (const char *s = src; *s; s++) {
        dst[n++] = *s;
        if (*s == '\r') dst[n++] = '\n';
    }
    dst[n] = 0;
    return n;
}

void str_replace_char(char *text, char from, char to) {
    for (; *text; text++)
        if (*text == from) *text = to;
}

void str_remove_char(char *text, char c) {
    char *d = text;
    for (; *text; text++)
        if (*text != c) *d++ = *text;
    *d = 0;
}

void mem_copy(const void *src, void *dst, int n) {
    if (src && dst && n > 0) memmove(dst, src, n);
}

void mem_copy_words(const void *src, void *dst, int n) {
    if (src && dst && n > 0) memmove(dst, src, (size_t)n * 4);
}

void mem_zero(void *buf, int n) {
    if (buf && n > 0) memset(buf, 0, n);
}

int ints_equal(const int *a, const int *b, int n) {
    if (!a || !b) return 1;
    for (int i = 0; i < n; i++)
        if (a[i] != b[i]) return 0;
    return 1;
}

// Moves a day array (indexes 1..count, at most 1164) by n entries: later
// for n > 0 (the first n become 0), earlier for n < 0.
void shift_day_array(short *values, int count, int n) {
    if (!values || n == 0) return;
    if (count > 1164) count = 1164;
    if (n > 0) {
        for (int i = count; i >= 1; i--) values[i] = i - n >= 1 ? values[i - n] : 0;
    } else {
        int a = -n;
        for (int j = 1; j <= count; j++) values[j] = j + a <= count ? values[j + a] : 0;
    }
}

// ============================================================================
// Comparing and measuring
// ============================================================================

int str_len(const char *s) {
    return s ? (int)strlen(s) : 0;
}
int str_size(const char *s) {
    return str_len(s) + 1;
}

int str_equal(const char *a, const char *b) {
    if (!a || !b) return a == b;
    return strcmp(a, b) == 0;
}

char char_lower(char c) {
    return c >= 'A' && c <= 'Z' ? (char)(c + 32) : c;
}
char char_upper(char c) {
    return c >= 'a' && c <= 'z' ? (char)(c - 32) : c;
}

int str_equal_nocase(const char *a, const char *b) {
    if (!a || !b) return a == b;
    for (; *a && char_lower(*a) == char_lower(*b); a++, b++) {
    }
    return char_lower(*a) == char_lower(*b);
}

int str_prefix(const char *prefix, const char *text) {
    if (!prefix) return 1;
    if (!text) text = "";
    for (; *prefix; prefix++, text++)
        if (*prefix != *text) return 0;
    return 1;
}

int str_prefix_nocase(const char *prefix, const char *text) {
    if (!prefix) return 1;
    if (!text) text = "";
    for (; *prefix; prefix++, text++)
        if (char_lower(*prefix) != char_lower(*text)) return 0;
    return 1;
}

// Signed character order; a proper prefix sorts first.
int str_less(const char *a, const char *b) {
    if (name_order_last_first) return name_less(a, b);
    if (!a) a = "";
    if (!b) b = "";
    for (; *a && *a == *b; a++, b++) {
    }
    if (!*a || !*b) return !*a && *b;
    return (signed char)*a < (signed char)*b;
}

int name_less(const char *a, const char *b) {
    char x[220], y[220];
    name_last_first(a, x);
    name_last_first(b, y);
    unsigned char saved = name_order_last_first;
    name_order_last_first = 0;
    int r = str_less(x, y);
    name_order_last_first = saved;
    return r;
}

// "Ann Lee Smith" becomes "Lee Ann Smith": the first two words swap. dst
// holds 220 bytes.
int name_last_first(const char *src, char *dst) {
    char buf[220];
    int n = str_copy_n(src, buf, 219);
    const char *blank = strchr(buf, ' ');
    if (!blank) return str_copy(buf, dst);
    int w1 = (int)(blank - buf);
    int s2 = w1 + 1;
    while (buf[s2] == ' ') s2++;
    int e2 = s2;
    while (buf[e2] && buf[e2] != ' ') e2++;
    int k = 0;
    for (int i = s2; i < e2; i++) dst[k++] = buf[i];
    dst[k++] = ' ';
    for (int i = 0; i < w1; i++) dst[k++] = buf[i];
    for (int i = e2; i < n && k < 219; i++) dst[k++] = buf[i];
    dst[k] = 0;
    return k;
}

int str_char_sum(const char *s) {
    int sum = 0;
    for (; s && *s; s++) sum += (signed char)*s;
    return sum;
}

int str_find_char(const char *text, char c) {
    if (!text) text = "";
    if (!c) return (int)strlen(text);
    const char *p = strchr(text, c);
    return p ? (int)(p - text) : -1;
}

int str_find_text(const char *text, const char *pattern) {
    if (!text || !pattern) return -1;
    const char *p = strstr(text, pattern);
    return p ? (int)(p - text) : -1;
}

// First position of pattern ignoring case, -1 when absent; 0 when either is null.
int str_find_nocase(const char *text, const char *pattern) {
    if (!text || !pattern) return 0;
    for (int i = 0; text[i]; i++)
        if (str_prefix_nocase(pattern, text + i)) return i;
    return *pattern ? -1 : 0;
}

int str_count_chars_in(const char *text, const char *set) {
    int n = 0;
    for (; text && *text; text++)
        if (strchr(set, *text)) n++;
    return n;
}

int is_digit(char c) {
    return c >= '0' && c <= '9';
}
int is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int is_printable(char c) {
    return c >= 32 && c <= 126;
}

int str_count_digits(const char *s) {
    int n = 0;
    for (; s && *s; s++) n += is_digit(*s);
    return n;
}

int count_capitals(const char *s, int *last_index) {
    int n = 0, i = 0;
    for (; s && s[i]; i++) n += s[i] >= 'A' && s[i] <= 'Z';
    if (last_index) *last_index = i - 1;
    return n;
}

int has_wildcards(const char *s) {
    return str_count_chars_in(s, "?*");
}

// ============================================================================
// Editing in place
// ============================================================================

void str_trim(char *s) {
    str_trim_right(s);
    str_trim_left(s);
}

void str_trim_right(char *s) {
    int n = (int)strlen(s);
    while (n > 0 && s[n - 1] == ' ') n--;
    s[n] = 0;
}

void str_trim_left(char *s) {
    int i = 0;
    while (s[i] == ' ') i++;
    if (i) memmove(s, s + i, strlen(s + i) + 1);
}

// Cuts the text after its last letter, never removing the first character.
void trim_to_last_letter(char *s) {
    int n = (int)strlen(s);
    while (n > 1 && !is_letter(s[n - 1])) n--;
    s[n] = 0;
}

void str_lower(char *s) {
    for (; s && *s; s++) *s = char_lower(*s);
}

void str_upper(char *s) {
    for (; *s; s++) *s = char_upper(*s);
}

void str_keep_digits(char *s) {
    for (; *s; s++)
        if (!is_digit(*s)) *s = ' ';
}

void str_keep_numeric(char *s) {
    for (; *s; s++)
        if (!strchr("0123456789.-+", *s)) *s = ' ';
}

void blank_unprintables(char *s) {
    for (; *s; s++)
        if (!is_printable(*s)) *s = ' ';
}

int copy_digits(const char *src, char *dst) {
    int n = 0;
    for (; src && *src; src++)
        if (is_digit(*src)) {
            if (dst) dst[n] = *src;
            n++;
        }
    if (dst) dst[n] = 0;
    return n;
}

char str_last_char(const char *s) {
    int n = str_len(s);
    return n ? s[n - 1] : 0;
}

int str_set_last_char(char *s, char c) {
    int n = (int)strlen(s);
    if (n) s[n - 1] = c;
    return n;
}

int str_append_char(char *s, char c) {
    int n = (int)strlen(s);
    s[n] = c;
    s[n + 1] = 0;
    return n;
}

// ============================================================================
// Tab-separated fields
// ============================================================================

// Field 0 is the text itself; each tab becomes a terminator and the next
// field's start is stored, until n fields are found. Returns the count.
int tab_fields_split(char *text, char **fields, int n) {
    if (n <= 0) return 0;
    int count = 1;
    fields[0] = text;
    for (char *p = text; *p && count < n; p++)
        if (*p == '\t') {
            *p = 0;
            fields[count++] = p + 1;
        }
    return count;
}

int str_copy_field(const char *src, char *dst) {
    if (!dst) return 0;
    return tab_field_copy(src ? src : "", dst);
}

int tab_field_copy(const char *src, char *dst) {
    int i = 0;
    while (src[i] && src[i] != '\t') {
        dst[i] = src[i];
        i++;
    }
    dst[i] = 0;
    return i;
}

// At most n - 1 characters of the field.
int tab_field_copy_n(const char *src, char *dst, int n) {
    int i = 0;
    if (n <= 0) return 0;
    while (i < n - 1 && src[i] && src[i] != '\t') {
        dst[i] = src[i];
        i++;
    }
    dst[i] = 0;
    return i;
}

int tab_field_next(const char *src, char *dst) {
    return tab_field_copy(src, dst) + 1;
}

// ============================================================================
// Numbers and words
// ============================================================================

// "2019", "2019 and 2020" or "2019 through 2021"; buf holds 40 bytes.
int format_number_range(char *buf, int first, int count) {
    if (count < 2) return snprintf(buf, 40, "%d", first);
    return snprintf(buf, 40, "%d %s %d", first, count == 2 ? "and" : "through", first + count - 1);
}

const char *year_range_text(const char *sep) {
    static char buf[40];
    if (last_year > first_year)
        snprintf(buf, sizeof buf, "%d%s%d", first_year, sep ? sep : "", last_year);
    else
        snprintf(buf, sizeof buf, "%d", first_year);
    return buf;
}

const char *weekends_text(int n, int direction) {
    static char buf[40];
    if (n == 1)
        snprintf(buf, sizeof buf, "%s", direction < 0 ? "last weekend" : "next weekend");
    else
        snprintf(buf, sizeof buf, "%d weekends %s", n, direction < 0 ? "ago" : "ahead");
    return buf;
}

const char *plural_s(int n) {
    return n == 1 ? "" : "s";
}

const char *ordinal_suffix(int n) {
    int v = int_abs(n % 100);
    if (v > 20) v %= 10;
    switch (v) {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

int round_int(double v) {
    return (int)(v < 0 ? v - 0.5 : v + 0.5);
}
int int_abs(int v) {
    return v < 0 ? -v : v;
}
double real_abs(double v) {
    return std::fabs(v);
}

// ============================================================================
// Dates as text
// ============================================================================

// "7-4-24" (day first with the day-month order), held in a ring of four
// buffers so that four dates can stand in one message. Day 0 is "".
const char *date_text(int jd) {
    static char ring[4][DATE_TEXT_SIZE];
    static int days[4];
    static int next;
    if (jd == 0) return "";
    for (int i = 0; i < 4; i++)
        if (days[i] == jd) return ring[i];
    int i = next;
    date_mdy(jd, ring[i], '-');
    days[i] = jd;
    next = (next + 1) % 4;
    return ring[i];
}

const char *index_date_text(int index) {
    return date_text(day_of_index(index));
}

// ============================================================================
// Paths
// ============================================================================

// Splits a path at its last separator: the file name goes to name (when
// given; a name over 22 characters gives the last 25 characters of the
// whole path), and the path keeps its folder with the separator. A path
// whose only separator is its first character, or that has none, stays whole.
void path_split(char *path, char *name) {
    int n = (int)strlen(path);
    int sep = -1;
    for (int i = n - 1; i >= 0 && sep < 0; i--)
        if (path[i] == PATH_SEP) sep = i;
    const char *file = path + sep + 1;
    if (name) {
        if ((int)strlen(file) > 22)
            str_copy(path + (n > 25 ? n - 25 : 0), name);
        else
            str_copy(file, name);
    }
    if (sep > 0) path[sep + 1] = 0;
}

void path_end_slash(char *path) {
    int n = (int)strlen(path);
    if (!n || has_wildcards(path) || path[n - 1] == PATH_SEP) return;
    path[n] = PATH_SEP;
    path[n + 1] = 0;
}

int path_strip_slash(char *path) {
    int n = (int)strlen(path);
    if (n && path[n - 1] == PATH_SEP) path[--n] = 0;
    return n - 1;
}

// dst = a + b + c, cut to size - 1 characters.
static void join3(char *dst, int size, const char *a, const char *b, const char *c) {
    int n = str_copy_n(a, dst, size - 1);
    n += str_copy_n(b, dst + n, size - 1 - n);
    str_copy_n(c, dst + n, size - 1 - n);
}

// Joins the folder of a path (a file or pattern path, or a folder ending in
// '/') and a name into out. A name starting with ".." climbs one folder up
// from a pattern path, and is rewritten in place as the climbed path (a
// bare ".." as the folder with the current file pattern); an absolute name
// stays as it is. name and out hold
// PATH_TEXT_SIZE bytes.
void path_join(const char *folder, char *name, char *out) {
    char work[PATH_TEXT_SIZE];
    str_copy_n(folder, work, sizeof work - 2);
    if (name[0] == '.' && name[1] == '.') {
        char last[PATH_TEXT_SIZE];
        path_split(work, last);
        if (has_wildcards(last)) {
            path_strip_slash(work);
            path_split(work, nullptr);
        }
        path_end_slash(work);
        const char *rest = name + 2;
        if (*rest == PATH_SEP) rest++;
        if (!*rest) rest = file_pattern && has_wildcards(file_pattern) ? file_pattern : "*.*";
        char rebuilt[PATH_TEXT_SIZE];
        join3(rebuilt, PATH_TEXT_SIZE, work, rest, "");
        str_copy(rebuilt, name);
    }
    str_copy(name, out);
    path_split(work, nullptr);
    if (name[0] == PATH_SEP || strcmp(name, "..") == 0) return;
    int n = (int)strlen(work);
    if (!n) return;
    char joined[PATH_TEXT_SIZE];
    join3(joined, PATH_TEXT_SIZE, work, work[n - 1] == PATH_SEP ? "" : "/", name);
    str_copy(joined, out);
}

// Shortens a path longer than n to its first 3 characters, "..." and the
// tail from a separator, when one lies far enough in.
void path_shorten(char *path, int n) {
    int len = (int)strlen(path);
    if (len <= n) return;
    int limit = len - n + 10;
    if (limit > len - 1) limit = len - 1;
    int sep = -1;
    for (int i = limit; i >= 0 && sep < 0; i--)
        if (path[i] == PATH_SEP) sep = i;
    if (sep <= 6) return;
    memmove(path + 6, path + sep, len - sep + 1);
    memcpy(path + 3, "...", 3);
}
