// The title of the current view, the year pair of block-page titles, and
// the turn-round of "Surname, First" names.
//
// A title is composed with three codes for what the view shows: "%1" and
// "%2" the first and last day, "%y" the year; view_title keeps the coded
// title and gives the text with the codes filled in, which the page
// heading, the export and the printout show.
#include "views/titles.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/stats_staffing.h"
#include "model/view_flags.h"
#include "views/geometry.h"
#include "rules/duty_box.h"
#include "schedfile/title.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"

char view_title_text[160];
char view_title_codes[TITLE_SIZE];

int name_first_last(const obj_rec *r, char *out, int size) {
    if (size <= 0) return 0;
    out[0] = 0;
    if (!r) return 0;
    const char *name = r->name;
    const char *comma = strchr(name, ',');
    if (!comma || comma == name)
        return snprintf(out, (size_t)size, "%s", name) >= size ? size - 1 : str_len(out);
    const char *first = comma + 1;
    while (*first == ' ') first++;
    int first_len = str_len(first);
    while (first_len > 0 && first[first_len - 1] == ' ') first_len--;
    int last_len = (int)(comma - name);
    while (last_len > 0 && name[last_len - 1] == ' ') last_len--;
    // Nothing after the comma: the surname alone.
    int n = first_len ? snprintf(out, (size_t)size, "%.*s %.*s", first_len, first, last_len, name)
                      : snprintf(out, (size_t)size, "%.*s", last_len, name);
    return n >= size ? size - 1 : n;
}

// The number of four digits at p (each a digit), else -1.
static int four_digits(const char *p) {
    int n = 0;
    for (int i = 0; i < 4; i++) {
        if (!isdigit((unsigned char)p[i])) return -1;
        n = n * 10 + (p[i] - '0');
    }
    return n;
}

int title_year_rename(char *title) {
    if (!title || !acad_sched || !block_page) return 0;
    int y = sched_year;
    char digit = (char)('0' + (y / 1000) % 10);
    char *p = title;
    for (int tries = 0; tries < 20; tries++) {
        p = strchr(p, digit);
        if (!p) return 0;
        int n = four_digits(p);
        if (n > 2000 && n < y) {
            // The second year of the pair: the same digit again past the
            // character after the first year, and the year after it.
            char *q = strlen(p) > 5 ? strchr(p + 5, digit) : nullptr;
            if (q && four_digits(q) == n + 1) {
                char a[8], b[8];
                snprintf(a, sizeof a, "%04d", y % 10000);
                snprintf(b, sizeof b, "%04d", (y + 1) % 10000);
                memcpy(p, a, 4);
                memcpy(q, b, 4);
                return 1;
            }
        }
        p++;
    }
    return 0;
}

// Expands "%1", "%2" and "%y" of a coded title into out.
static void expand_codes(const char *coded, char *out, int size) {
    int n = 0;
    char first[DATE_TEXT_SIZE], last[DATE_TEXT_SIZE], year[8];
    date_md(cpg->jd, first, '/');
    date_md(cpg->jd + (cpg->ndays > 0 ? cpg->ndays - 1 : 0), last, '/');
    snprintf(year, sizeof year, "%d", day_year(cpg->jd));
    for (const char *p = coded; *p && n < size - 1; p++) {
        const char *rep = nullptr;
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2' || p[1] == 'y')) {
            rep = p[1] == '1' ? first : p[1] == '2' ? last : year;
            p++;
        }
        if (rep) {
            int k = snprintf(out + n, (size_t)(size - n), "%s", rep);
            n += k < size - n ? k : size - n - 1;
        } else {
            out[n++] = *p;
        }
    }
    out[n] = 0;
}

void tally_filter_text(int pay, char *out, int size) {
    if (size <= 0) return;
    out[0] = 0;
    if (pay & TALLY_PAY_VAC_CREDITS) {
        snprintf(out, (size_t)size, ", Vac / PTO Credits Only");
        return;
    }
    // A pair says something only when one of its two is chosen.
    int reg = (pay & TALLY_PAY_REGULAR) != 0, xtra = (pay & TALLY_PAY_EXTRA) != 0;
    int site = (pay & TALLY_PAY_ON_SITE) != 0, tele = (pay & TALLY_PAY_TELEHEALTH) != 0;
    int n = 0;
    if (reg != xtra) n = snprintf(out, (size_t)size, ", %s pay", xtra ? "extra" : "regular");
    if (site != tele && n < size)
        n += snprintf(out + n, (size_t)(size - n), "%s %s", n ? " &" : ",", site ? "on site" : "telehealth");
    if (n > 0 && n < size) snprintf(out + n, (size_t)(size - n), " only");
}

// The persons of a staff type.
static int type_members(int type) {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->kind_field == type) n++;
    return n;
}

// The all-staff tally table's title: what it tallies, over which days.
static void class_view_title(char *t, int size, const char *type_name) {
    // The days: the custom span, else the tally page's own (the current
    // page's when there is none).
    const page_rec *tp = find_tally_page();
    int from = tp ? tp->jd : cpg->jd;
    int to = from + ((tp ? tp->ndays : cpg->ndays) > 0 ? (tp ? tp->ndays : cpg->ndays) - 1 : 0);
    if (settings.tally_span_mode == 2 && settings.custom_tally_range[0] > 0 &&
        settings.custom_tally_range[1] >= settings.custom_tally_range[0]) {
        from = settings.custom_tally_range[0];
        to = settings.custom_tally_range[1];
    } else if (settings.tally_span_mode == 1 && tally_window[1] > tally_window[0]) {
        // The full year: the days the tally engine counted, which the
        // tally page holds only while it counts.
        from = day_of_index(tally_window[0] + 1);
        to = day_of_index(tally_window[1]);
    }
    char first[DATE_TEXT_SIZE + 8], last[DATE_TEXT_SIZE + 8];
    date_mdy(from, first, '/');
    date_mdy(to, last, '/');
    if (settings.tally_kind == TK_BY_TARGET) {
        snprintf(t, (size_t)size, "Target Tally YTD %s to %s, %d days", first, last, to - from);
        return;
    }
    char lead[160];
    const char *sp = acad_sched && type_name[0] ? " " : "";
    snprintf(lead, sizeof lead, "%s%s%s", settings.tally_span_mode == 1 ? "Full year " : "",
             acad_sched ? type_name : "", sp);
    if (last_call_page_type == 20) {
        // The duty-hour report: what its shaded rule counts, per week.
        const char *what = duty_report_rule == 1   ? "In-House Calls"
                           : duty_report_rule == 2 ? "Days Off"
                                                   : "Duty Hours";
        snprintf(t, (size_t)size, "%s%s Per Week, %s to %s (%d days)", lead, what, first, last, to - from);
        return;
    }
    int type = tp ? tp->kind_field : last_call_page_type;
    const char *noun = type == PAGE_CLINIC ? "Clinic" : type == PAGE_SHIFT ? "Shift" : "Call";
    char what[40];
    snprintf(what, sizeof what, !acad_sched && settings.weighted_tallies ? "Weighted %s" : "%s", noun);
    // A page that tallies hours counts hours, or half days worked when the
    // days are reported in half-day frames (a count, not a tally).
    const page_rec *hp = tp ? tp : cpg;
    int hours = !acad_sched && hp->kind_field != PAGE_CLINIC && hp->tallies_hours;
    int frames = hours && use_period_frames();
    if (hours) snprintf(what, sizeof what, "%s", frames ? "Half days worked" : "Hour");
    // What the days leave out: holidays (the statistics' own days), nights.
    int no_holidays = stats_staffing && !stats_staffing->sdoh;
    const char *close = no_holidays && settings.nights_excluded ? ", excluding holidays & nights)"
                        : no_holidays                           ? ", excluding holidays)"
                        : settings.nights_excluded              ? ", excluding nights)"
                                                                : ")";
    char filter[80];
    tally_filter_text(settings.infobox_tally_pay, filter, sizeof filter);
    // The days counted, both ends included: July's tally is of 31 days.
    snprintf(t, (size_t)size, "%s%s%s, %s to %s (%d days%s%s%s", lead, what, frames ? "" : " Tally", first,
             last, to - from + 1, close,
             !acad_sched && settings.balance_original ? ", original assignments" : "", filter);
}

// The title of the current view with its codes (see view_title).
static void compose(char *t, int size) {
    select_row(999);
    int rows = page_row_count;
    char prefix[NAME_SIZE + 2] = "";
    if (rows == 1 && (svc_rows || block_page || clinic_page || transposed_view)) {
        select_row(1);
        if (cur_row) {
            snprintf(prefix, sizeof prefix, "%s", cur_row->name);
            if (!svc_rows) prefix[0] = (char)toupper((unsigned char)prefix[0]);
        }
        select_row(999);
    }
    skill_rec *type = (skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type);
    const char *type_name = type ? type->name : "";
    int several = several_skills_chosen || !type;
    char first[DATE_TEXT_SIZE + 8], last[DATE_TEXT_SIZE + 8];
    int last_jd = cpg->jd + (cpg->ndays > 0 ? cpg->ndays - 1 : 0);
    if (class_view || person_view) {
        date_mdy(cpg->jd, first, '/');
        date_mdy(last_jd, last, '/');
    } else {
        date_md(cpg->jd, first, '/');
        date_md(last_jd, last, '/');
    }
    const char *sp = several || !*type_name ? "" : " ";
    const char *tn = several ? "" : type_name;
    if (person_view) {
        staff_rec *p = person_table_view ? nullptr : (staff_rec *)find_obj(OBJ_STAFF, person_view);
        if (p)
            snprintf(t, (size_t)size, "Work Preferences for %s, %s to %s", p->name, first, last);
        else
            snprintf(t, (size_t)size, "Work Preferences, %s to %s", first, last);
    } else if (class_view) {
        class_view_title(t, size, several ? "" : type_name);
    } else if (clinic_page && clinic_layer) {
        // A prefix that names a clinic loses the word "Clinic" at its end.
        int len = str_len(prefix);
        for (int cut = 6; cut <= 7; cut++)
            if (len >= cut && strncmp(prefix + len - cut, "Clinic", 6) == 0) {
                prefix[len - cut] = 0;
                break;
            }
        int own_type = !several && !prefix[0];
        snprintf(t, (size_t)size, "%s%s%sClinic Assignments, %%1 to %%2, %%y", own_type ? tn : "",
                 own_type ? sp : "", prefix);
    } else if (clinic_page) {
        // A one-clinic page names its clinic first, apart from the words.
        snprintf(t, (size_t)size, "%s%sClinic Staffing Report, %%1 to %%2, %%y", prefix,
                 prefix[0] ? " " : "");
    } else if (transposed_view) {
        snprintf(t, (size_t)size, "%s%sService Staffing Report%s%s", tn, sp, prefix[0] ? " for " : "",
                 prefix);
    } else if (block_page && rows == 1 && type && type_members(type->id) > 2 && prefix[0]) {
        snprintf(t, (size_t)size, "Block Schedule for %s, %d - %d", prefix, sched_year, sched_year + 1);
    } else if (block_page && several) {
        snprintf(t, (size_t)size, "%d - %d Block Schedule", sched_year, sched_year + 1);
    } else if (block_page) {
        snprintf(t, (size_t)size, "%s Block Schedule, %d - %d", type_name, sched_year, sched_year + 1);
    } else if (site_coverage_view) {
        snprintf(t, (size_t)size, "Site Coverage, %%1 to %%2, %%y");
    } else if (cpg->kind_field == PAGE_GME) {
        snprintf(t, (size_t)size, "GME Page");
    } else if ((call_page || shift_page) && prefix[0]) {
        snprintf(t, (size_t)size, "%s, %%1 to %%2, %%y", prefix);
    } else if ((call_page || shift_page) && row_mode == ROW_MODE_MIOE && settings.dept_name[0]) {
        snprintf(t, (size_t)size, "%s Schedule, %%1 to %%2, %%y", settings.dept_name);
    } else {
        snprintf(t, (size_t)size, "%s%s Schedule, %%1 to %%2, %%y", prefix, shift_page ? "Shift" : "Call");
    }
}

const char *view_title() {
    view_title_text[0] = view_title_codes[0] = 0;
    if (!cpg) return view_title_text;
    char t[400];
    // The title counts the rows as the table does; the page keeps its own
    // count (a calendar's is its week rows) and current row.
    int rows = page_row_count, visible = visible_row_count, sub = cur_subrow;
    obj_rec *row = cur_row;
    uint8_t is_sub = cur_row_is_sub;
    compose(t, sizeof t);
    page_row_count = rows;
    visible_row_count = visible;
    cur_row = row;
    cur_row_is_sub = is_sub;
    cur_subrow = sub;
    str_copy_n(t, view_title_codes, TITLE_SIZE - 1);
    expand_codes(view_title_codes, view_title_text, sizeof view_title_text);
    // The page keeps the coded title as its name (the file comparison
    // passes over page names, so a schedule just opened stays unchanged);
    // the caption follows the view.
    str_copy_n(view_title_codes, cpg->name, NAME_SIZE - 1);
    refresh_window_caption();
    return view_title_text;
}
