// Text routines: heap texts, bounded copies, comparisons, trimming,
// tab-separated fields, number and word texts, dates as text and paths.
//
// Habits every caller relies on:
// - The copying and measuring routines read a null text as empty.
// - Copy routines take the source first and the destination second and
//   return the number of characters written (without the terminator).
// - Characters are 8-bit and signed: ASCII case rules only, and codes
//   128-255 compare below every ASCII character and count as unprintable.
// - Texts returned in a routine's static buffer stay valid until the next
//   call of that routine; date_text keeps four results valid at once.
#pragma once

// A text owned by whoever holds the pointer, replaced only through str_set
// and released through str_free; an empty text is stored as null.
typedef char *heap_str;

extern unsigned char keep_empty_texts;      // str_set keeps an empty text as an empty copy
extern unsigned char name_order_last_first; // str_less compares names last name first

// ---- Heap texts ------------------------------------------------------------

int str_set(const char *text, heap_str *p);
void str_free(heap_str *p);

// ---- Copying and memory ----------------------------------------------------

int str_copy(const char *src, char *dst);
int str_copy_n(const char *src, char *dst, int n);
int str_copy_until(const char *src, char *dst, char stop);
int str_append(char *buf, const char *text);
void str_shift_right(char *text, int n);
int str_copy_no_lf(const char *src, char *dst);
int str_copy_keep_cr(const char *src, char *dst);
int str_copy_crlf(const char *src, char *dst);
void str_replace_char(char *text, char from, char to);
void str_remove_char(char *text, char c);
void mem_copy(const void *src, void *dst, int n);
void mem_copy_words(const void *src, void *dst, int n);
void mem_zero(void *buf, int n);
int ints_equal(const int *a, const int *b, int n);
void shift_day_array(short *values, int count, int n);

// ---- Comparing and measuring -----------------------------------------------

int str_len(const char *s);
int str_size(const char *s);
int str_equal(const char *a, const char *b);
int str_equal_nocase(const char *a, const char *b);
int str_prefix(const char *prefix, const char *text);
int str_prefix_nocase(const char *prefix, const char *text);
int str_less(const char *a, const char *b);
int name_less(const char *a, const char *b);
int name_last_first(const char *src, char *dst);
int str_char_sum(const char *s);
int str_find_char(const char *text, char c);
int str_find_text(const char *text, const char *pattern);
int str_find_nocase(const char *text, const char *pattern);
int str_count_chars_in(const char *text, const char *set);
int str_count_digits(const char *s);
int count_capitals(const char *s, int *last_index = nullptr);
int has_wildcards(const char *s);
int is_digit(char c);
int is_letter(char c);
int is_printable(char c);
char char_lower(char c);
char char_upper(char c);

// ---- Editing in place ------------------------------------------------------

void str_trim(char *s);
void str_trim_right(char *s);
void str_trim_left(char *s);
void trim_to_last_letter(char *s);
void str_lower(char *s);
void str_upper(char *s);
void str_keep_digits(char *s);
void str_keep_numeric(char *s);
void blank_unprintables(char *s);
int copy_digits(const char *src, char *dst);
char str_last_char(const char *s);
int str_set_last_char(char *s, char c);
int str_append_char(char *s, char c);

// ---- Tab-separated fields --------------------------------------------------

int tab_fields_split(char *text, char **fields, int n);
int str_copy_field(const char *src, char *dst);
int tab_field_copy(const char *src, char *dst);
int tab_field_copy_n(const char *src, char *dst, int n);
int tab_field_next(const char *src, char *dst);

// ---- Numbers and words -----------------------------------------------------

int format_number_range(char *buf, int first, int count);
const char *year_range_text(const char *sep);
const char *weekends_text(int n, int direction);
const char *plural_s(int n);
const char *ordinal_suffix(int n);
int round_int(double v);
int int_abs(int v);
double real_abs(double v);

// ---- Dates as text ---------------------------------------------------------

const char *date_text(int jd);
const char *index_date_text(int index);

// ---- Paths -----------------------------------------------------------------
// This platform separates folders with '/'; a path has no drive part.

constexpr char PATH_SEP = '/';
constexpr int PATH_TEXT_SIZE = 1024; // the buffers path_join writes

void path_split(char *path, char *name);
void path_end_slash(char *path);
int path_strip_slash(char *path);
void path_join(const char *folder, char *name, char *out);
void path_shorten(char *path, int n);
extern const char *file_pattern; // the current file pattern of the file dialog, or null
