// The page titles of the view presets. See page_title.h.
//
// Codes: "%" and the next character taken in lower case, from "12yrmtdn":
// %1 %2 %m the first, last and middle day; %d1 %d2 their days of the
// month, %D the department; %y the year (two years joined by "-" for a
// block page of more than 60 days across the new year); %r the block or
// rotation number; %t the staff type; %n the page's note on its first
// day. Any other "%" is copied.
#include "panels/page_title.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/content_presets.h"
#include "shell/settings.h"
#include "views/titles.h"

static const char *const month_names[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

const char *current_title_text() {
    if (!cpg) return nullptr;
    int slot = transposed_view ? 3 : cpg->view_mode;
    if (slot == 4 || slot >= PRESET_FLAGS) slot = 0;
    int kind = views_have_presets() ? view_preset_kind : 0;
    return cpg->titles[kind & 3][(view_preset & 7) * PRESET_FLAGS + slot];
}

const char *preset_title(int preset, int kind, int view) {
    if (!cpg) return nullptr;
    int p = view_preset, k = view_preset_kind;
    uint8_t mode = cpg->view_mode;
    view_preset = preset & 7;
    view_preset_kind = kind & 3;
    cpg->view_mode = (uint8_t)view;
    const char *t = current_title_text();
    view_preset = p;
    view_preset_kind = k;
    cpg->view_mode = mode;
    return t;
}

// Appends text to out at *n, within PAGE_TITLE_SIZE - 1 characters.
static void put(char *out, int *n, const char *text) {
    for (const char *p = text; *p && *n < PAGE_TITLE_SIZE - 1; p++) out[(*n)++] = *p;
    out[*n] = 0;
}

// The block number (1 on) of a day on the current block page, 0 outside.
static int block_of_day(int jd) {
    for (int b = 1; b <= cpg->block_count && b + 1 < MAX_BLOCKS; b++)
        if (jd >= cpg->block_starts[b] && jd < cpg->block_starts[b + 1]) return b;
    return 0;
}

// The page's own note on a day, as " (%s)" cut to 270 characters.
static void page_note(int jd, char *out, int size) {
    out[0] = 0;
    int i = day_index(jd);
    if (!cpg->notes || i < 1 || i >= NOTE_DAYS) return;
    const note_rec *n = cpg->notes[i];
    if (!n || !n->text || !*n->text) return;
    char text[271];
    str_copy_n(n->text, text, 270);
    snprintf(out, (size_t)size, " (%s)", text);
}

int expand_title_codes(const char *tmpl, char *out) {
    out[0] = 0;
    if (!tmpl || !cpg) return 0;
    int n = 0, codes = 0;
    int first = cpg->jd, days = cpg->ndays > 0 ? cpg->ndays : 1;
    int last = first + days - 1, middle = first + days / 2;
    int year = sched_year;
    int with_years = class_view || person_view;
    for (const char *p = tmpl; *p; p++) {
        if (*p != '%' || !p[1] || !strchr("12yrmtdn", tolower((unsigned char)p[1]))) {
            char c[2] = {*p, 0};
            put(out, &n, c);
            continue;
        }
        char code = p[1], lower = (char)tolower((unsigned char)code);
        char text[400] = "";
        p++;
        codes++;
        switch (lower) {
        case '1':
        case '2':
        case 'm': {
            int jd = lower == '1' ? first : lower == '2' ? last : middle;
            date_rec d;
            day_to_date(jd, &d);
            year = day_year(jd);
            if (lower == 'm') {
                snprintf(text, sizeof text, "%s",
                         d.month >= 1 && d.month <= 12 ? month_names[d.month - 1] : "");
            } else if (with_years) {
                date_mdy(jd, text, '/');
                // The year is in the date already: a "%y" close behind goes.
                for (int k = 1; k <= 4 && p[k]; k++)
                    if (p[k] == '%' && tolower((unsigned char)p[k + 1]) == 'y') {
                        p += k + 1;
                        break;
                    }
            } else {
                date_md(jd, text, '/');
            }
            break;
        }
        case 'd':
            if (p[1] == '1' || p[1] == '2') {
                snprintf(text, sizeof text, "%d", day_of_month(p[1] == '1' ? first : last));
                p++;
            } else if (code == 'd') {
                snprintf(text, sizeof text, "d");
            }
            // %D names the department, which a schedule without departments lacks.
            break;
        case 'y':
            if (acad_sched && days > 60 && day_year(first) != day_year(last))
                snprintf(text, sizeof text, "%d-%d", day_year(first), day_year(first) + 1);
            else
                snprintf(text, sizeof text, "%d", year);
            break;
        case 'r':
            if (acad_sched) {
                if (block_page) snprintf(text, sizeof text, "%d", block_of_day(middle));
            } else {
                int y = day_year(today_jd);
                int july = day_number(1, 7, y);
                if (middle < july) july = day_number(1, 7, y - 1);
                int r = (middle - july) / days + 1;
                if (r < 1) r = 1;
                if (r > 51) r = 51;
                snprintf(text, sizeof text, "%d", r);
            }
            break;
        case 't':
            if (block_page) {
                const obj_rec *t = find_obj(OBJ_SKILL, cpg->staff_type);
                snprintf(text, sizeof text, "%s", settings.all_staff_view ? "All staff" : t ? t->name : "");
            }
            break;
        case 'n':
            page_note(first, text, sizeof text);
            break;
        }
        put(out, &n, text);
    }
    return codes;
}

const char *page_title() {
    static char expanded[PAGE_TITLE_SIZE];
    static char renamed[PAGE_TITLE_SIZE];
    if (!cpg) return "";
    const char *t = current_title_text();
    // Without a title of its own the page shows its name, which holds the
    // view's title with its codes.
    int own = t && *t && !person_view;
    if (!own) t = cpg->name;
    str_copy_n(t, renamed, PAGE_TITLE_SIZE - 1);
    if (own && acad_sched) title_year_rename(renamed);
    if (strlen(t) > 178 || !strchr(renamed, '%')) return renamed;
    if (expand_title_codes(renamed, expanded) == 0) return renamed;
    return expanded;
}

const char *preset_page_title() {
    const char *t = current_title_text();
    if (!t || !*t || person_view) return nullptr;
    return page_title();
}
