// Names and e-mail addresses: mixed case for names typed in capitals, the
// e-mail address test, the cleaning of address lists, and character escapes.
#include "model/names.h"

#include <cstdio>
#include <cstring>

#include "model/abbr.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "model/change_hooks.h"

unsigned char word_case_flag = 0;
unsigned char name_case_staff_mode = 0;
unsigned char name_case_forced_kind = 0;
unsigned char email_list_mode = 0;
int email_at_pos = -1;
char mail_domain[64] = "";
// A domain reserved for examples: an address there is a placeholder.
const char *refused_mail_domain = "example.com";

// ============================================================================
// Name case
// ============================================================================

static int is_word_break(char c) {
    return c == ' ' || c == ',' || c == '-';
}
static int is_name_sep(char c) {
    return c && strchr(" ,.;:/", c) != nullptr;
}
static int ends_here(char c) {
    return !c || is_name_sep(c);
}
static int is_capital(char c) {
    return c >= 'A' && c <= 'Z';
}

int word_case_check(const char *text) {
    int len = 0, letters = 0, vowels = 0;
    while (text[len] && !is_word_break(text[len])) {
        char c = text[len];
        if (is_letter(c)) {
            letters++;
            if (strchr("aeiouAEIOU", c)) vowels++;
        }
        len++;
    }
    word_case_flag = letters > 3 || vowels > 0;
    if (!name_case_staff_mode && len == 2 && text[0] == 'A' && text[1] == 'M') word_case_flag = 0;
    return len;
}

// The length of the word that starts at i.
static int word_end(const char *s, int i) {
    while (s[i] && !is_word_break(s[i])) i++;
    return i;
}

static int improve_all_names();

int improve_name_case(char *text) {
    if (!text) return improve_all_names();
    int len = (int)strlen(text);
    if (len <= 3 || count_capitals(text) <= 3) {
        if (str_equal(text, "VAC")) str_copy("Vac", text);
        return 0;
    }
    if (!name_case_staff_mode && len == 4 && (str_find_nocase(text, "ICU") >= 0 || count_capitals(text) == 4))
        return 0;

    char orig[256];
    str_copy_n(text, orig, sizeof orig - 1);
    if (len > (int)sizeof orig - 1) len = (int)sizeof orig - 1;
    unsigned char keep[258] = {0};

    word_case_check(text);
    int sep = 0;        // last position holding one of " ,.;:/"
    int word_start = 0; // start of the current word
    int first_word = 1;
    int keep_rest = 0; // the rest of this word stays as it is
    for (int i = 0; i < len; i++) {
        char c = orig[i];
        if (is_name_sep(c)) sep = i;
        if (i > 0 && is_word_break(orig[i - 1]) && !is_word_break(c)) {
            word_case_check(text + i);
            word_start = i;
            first_word = 0;
            keep_rest = 0;
            continue; // the first letter of a word is kept
        }
        if (i == 0 || !is_capital(c) || !word_case_flag || keep[i] || keep_rest) continue;
        // Mc followed by a capital: McDONALD keeps its D.
        if (name_case_staff_mode && i >= 2 && text[i - 2] == 'M' && text[i - 1] == 'c') continue;
        // ICU, MICU, NICU: the letter before "CU" and the "CU" keep their capitals.
        if (orig[i + 1] == 'C' && orig[i + 2] == 'U' && ends_here(orig[i + 3])) {
            keep[i + 1] = keep[i + 2] = 1;
            continue;
        }
        // A short unit name such as CCU or SICU after a separator.
        if (i - sep <= 4 && orig[i + 1] == 'U' && ends_here(orig[i + 2])) {
            keep[i + 1] = 1;
            continue;
        }
        // A word ending in "MC" within three characters keeps the rest (UCMC).
        int end = word_end(orig, word_start);
        int mc = -1;
        for (int k = i + 1; k <= i + 3 && k + 1 < len; k++)
            if (char_upper(orig[k]) == 'M' && char_upper(orig[k + 1]) == 'C') mc = k;
        if (mc >= 0 && mc + 2 == end) {
            keep_rest = 1;
            continue;
        }
        // A first word of at most three letters that begins with U.
        if (first_word && orig[0] == 'U' && end <= 3) continue;
        // A single letter after a separator, such as the A of "Team A".
        if (i == sep + 1 && ends_here(orig[i + 1])) continue;
        text[i] = (char)(c + 32);
    }
    return 1;
}

// Converts one record text in place; 1 when it changed.
static int convert_text(char *text, int size) {
    char buf[256];
    str_copy_n(text, buf, sizeof buf - 1);
    improve_name_case(buf);
    if (str_equal(buf, text)) return 0;
    str_copy_n(buf, text, size - 1);
    return 1;
}

int improve_list_names(int kind) {
    if (kind < 0 || kind >= OBJ_KINDS) return 0;
    unsigned char saved = name_case_staff_mode;
    name_case_staff_mode = kind == OBJ_STAFF;
    int changed = 0;
    for (obj_rec *r = first_obj(kind); r; r = r->next) {
        changed += convert_text(r->name, sizeof r->name);
        if (kind == OBJ_STAFF) {
            char abbr[ABBR_SIZE];
            str_copy_n(r->abbr, abbr, ABBR_SIZE - 1);
            if (convert_text(abbr, sizeof abbr)) {
                set_abbr(r, abbr);
                changed++;
            }
        }
    }
    if (kind == OBJ_LINE && !acad_sched)
        for (obj_rec *r = first_obj(OBJ_SERVICE); r; r = r->next)
            changed += convert_text(r->name, sizeof r->name);
    name_case_staff_mode = saved;
    return changed;
}

int names_need_case_fix(int kind) {
    if (kind < 0 || kind >= OBJ_KINDS) return 0;
    unsigned char saved = name_case_staff_mode;
    name_case_staff_mode = kind == OBJ_STAFF;
    int names = 0, fixes = 0;
    for (obj_rec *r = first_obj(kind); r; r = r->next) {
        char copy[sizeof r->name];
        str_copy(r->name, copy);
        fixes += improve_name_case(copy);
        names++;
    }
    name_case_staff_mode = saved;
    return names && 4 * fixes >= names;
}

const char *improve_case_example() {
    return row_kind_for_view() == OBJ_STAFF ? "ANNA LEE  ->  Anna Lee" : "MICU NIGHTS  ->  MICU Nights";
}

// The whole-list pass: the forced kind's list, else the list of the
// current page's rows. It records no undo step; an unchanged document is
// marked changed. In a call schedule the other list (staff after service
// lines, service lines after staff) is offered when a quarter of its names
// would change.
static int improve_all_names() {
    static int depth = 0;
    int kind = name_case_forced_kind ? name_case_forced_kind : row_kind_for_view();
    improve_list_names(kind);
    redraw_cells(0, 1, page_col_count, page_row_count);
    refresh_all_views();
    if (change_count == 0) mark_modified();
    if (!acad_sched && !depth && (kind == OBJ_STAFF || kind == OBJ_LINE)) {
        int other = kind == OBJ_STAFF ? OBJ_LINE : OBJ_STAFF;
        char question[64];
        snprintf(question, sizeof question, "Fix %s names too?  (Recommended)",
                 kind == OBJ_STAFF ? "service" : "staff");
        if (names_need_case_fix(other) && ask_yes_no(question) == 1) {
            unsigned char saved = name_case_forced_kind;
            name_case_forced_kind = (unsigned char)other;
            depth++;
            improve_all_names();
            depth--;
            name_case_forced_kind = saved;
            full_redraw();
        }
    }
    return 1;
}

// ============================================================================
// E-mail addresses
// ============================================================================

static unsigned char email_nested = 0;

// Tests each part of a text cut at blanks, commas and semicolons; 1 as soon
// as one part is an address.
static int any_part_is_address(const char *text) {
    char buf[1024];
    str_copy_n(text, buf, sizeof buf - 1);
    email_nested = 1;
    int found = 0;
    for (char *p = strtok(buf, " ,;"); p && !found; p = strtok(nullptr, " ,;")) {
        found = is_email_address(p);
        if (found) email_at_pos += (int)(p - buf); // a position in the whole text
    }
    email_nested = 0;
    return found;
}

int is_email_address(const char *text) {
    if (!text) return 0;
    int len = (int)strlen(text);
    int ats = 0, at = -1, dot = -1, blanks = 0, parens = 0, digits = 0;
    for (int i = 0; i < len; i++) {
        char c = text[i];
        if (c == '@')
            ats++, at = i;
        else if (c == '.')
            dot = i;
        else if (c == ' ')
            blanks++;
        else if (c == '(' || c == ')')
            parens++;
        else if (is_digit(c))
            digits++;
    }
    email_at_pos = at;
    if (parens && digits > 7 && (!blanks || blanks < parens)) return 0; // a telephone number

    // The extent of the text without blanks around a single address.
    int from = 0, to = len;
    int blanks_fail = 0;
    if (ats == 1 && blanks) {
        while (to > 0 && text[to - 1] == ' ') to--;
        int inner = 0;
        for (int i = 0; i < to; i++) inner += text[i] == ' ';
        if (inner) {
            while (from < to && text[from] == ' ') from++;
            inner = 0;
            for (int i = from; i < to; i++) inner += text[i] == ' ';
        }
        int tagged = len >= 3 && strcmp(text + len - 3, " -t") == 0;
        blanks_fail = inner && !tagged;
        if (tagged) to = len;
    }
    if (ats == 1 && !blanks_fail && dot >= 0 && at > from && dot >= at + 2 && to - dot - 1 >= 2) return 1;
    if ((ats > 1 || (email_list_mode && blanks)) && !email_nested) return any_part_is_address(text);
    return 0;
}

int is_email_address_ext(const char *text) {
    unsigned char saved = email_list_mode;
    email_list_mode = 1;
    int ok = is_email_address(text);
    email_list_mode = saved;
    if (!ok || email_at_pos < 0) return ok;
    char domain[128];
    int n = 0;
    for (const char *p = text + email_at_pos + 1; *p && !strchr(" ,;", *p) && n < 127; p++) domain[n++] = *p;
    domain[n] = 0;
    return !str_equal_nocase(domain, refused_mail_domain);
}

// The number of addresses in angle brackets ("Name <a@b.org>"); the first
// goes to out.
static int bracketed_addresses(const char *src, char *out) {
    int found = 0;
    for (const char *p = strchr(src, '<'); p; p = strchr(p + 1, '<')) {
        const char *close = strchr(p, '>');
        if (!close) break;
        if (memchr(p, '@', close - p)) {
            if (!found) str_copy_n(p + 1, out, (int)(close - p - 1));
            found++;
        }
    }
    return found;
}

// Appends mail_domain to every word of more than one character without an
// '@'; 0 when more than 6 words were completed or the result grew too long.
static int complete_words(const char *src, char *out) {
    int n = 0, completed = 0;
    const char *p = src;
    out[0] = 0;
    while (*p) {
        if (*p == ' ' || *p == ',' || *p == ';') {
            if (n >= 760) return 0;
            out[n++] = *p++;
            continue;
        }
        const char *w = p;
        while (*p && *p != ' ' && *p != ',' && *p != ';') p++;
        int wl = (int)(p - w);
        int has_at = memchr(w, '@', wl) != nullptr;
        int add = wl > 1 && !has_at ? str_len(mail_domain) : 0;
        if (n + wl + add > 760) return 0;
        memcpy(out + n, w, wl);
        n += wl;
        if (add) {
            memcpy(out + n, mail_domain, add);
            n += add;
            if (++completed > 6) return 0;
        }
    }
    out[n] = 0;
    return 1;
}

// Removes the '}' and '|' markers: they become blanks, double blanks
// collapse and trailing ", ;" go.
static void drop_markers(char *s) {
    for (char *p = s; *p; p++)
        if (*p == '}' || *p == '|') *p = ' ';
    char *d = s;
    for (char *p = s; *p; p++)
        if (!(*p == ' ' && d > s && d[-1] == ' ')) *d++ = *p;
    *d = 0;
    int n = (int)strlen(s);
    while (n > 0 && strchr(", ;", s[n - 1])) n--;
    s[n] = 0;
}

int email_list_clean(const char *src, char *dst) {
    if (!src) return 0;
    char text[EMAIL_TEXT_SIZE];
    str_copy_n(src, text, sizeof text - 1);
    int complete = 0;
    if (mail_domain[0]) {
        int i = 0;
        while (text[i] && text[i] != ' ' && text[i] != ',' && text[i] != ';') i++;
        char first[EMAIL_TEXT_SIZE];
        int found = text[i] == ' ' ? bracketed_addresses(text, first) : 0;
        if (found) str_copy(first, text);
        // One bracketed address goes on to the test; otherwise the domain
        // decides: one that is a Windows account domain is dropped.
        if (found != 1) {
            if (strchr(mail_domain, '\\') && str_find_text(mail_domain, ".com") < 0 &&
                str_find_text(mail_domain, ".edu") < 0 && str_find_text(mail_domain, ".gov") < 0)
                mail_domain[0] = 0;
            else
                complete = 1;
        }
    }
    if (!complete) {
        if (is_email_address(text)) {
            if (dst) str_copy(text, dst);
            return 1;
        }
        if (!mail_domain[0]) return 0;
    }
    char out[EMAIL_TEXT_SIZE];
    if (!complete_words(text, out)) str_copy(text, out);
    if (strchr(text, '}')) drop_markers(out);
    if (!is_email_address(out)) return 0;
    if (dst) str_copy(out, dst);
    return 1;
}

int email_list_clean_multi(const char *src, char *dst) {
    unsigned char saved = email_list_mode;
    email_list_mode = 1;
    int r = email_list_clean(src, dst);
    email_list_mode = saved;
    return r;
}

// ============================================================================
// Character escapes
// ============================================================================

void decode_char_escapes(char *text) {
    char *d = text;
    for (char *p = text; *p;) {
        if (*p == '[' || *p == '{') {
            char *q = p + 1;
            int code = 0, digits = 0;
            while (is_digit(*q) && digits < 4) code = code * 10 + (*q++ - '0'), digits++;
            if (digits && (*q == '}' || *q == ']') && code > 0 && code < 256) {
                *d++ = (char)code;
                p = q + 1;
                continue;
            }
        }
        *d++ = *p++;
    }
    *d = 0;
}
