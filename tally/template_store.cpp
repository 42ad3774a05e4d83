// Storing templates and keeping them by name. See templates.h.
//
// Storing copies a stretch of every line of the page into the line's
// current template; with a person it copies only that person's days into
// the person's own template for each line the person works in the
// stretch. A line keeps up to ten named templates; the names are shared
// across lines, so selecting a name makes each line's template of that
// name current (a line without it is left with none). A named slot and the
// current template never share arrays: each owns a copy, so freeing,
// writing and reading one never touches the other.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "rules/split_shift.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/fill.h"
#include "tally/templates.h"
#include "model/change_hooks.h"

char template_name[TEMPLATE_NAME_SIZE];
char template_account[24];
unsigned char person_day_source;

enum { ID_BITS = 0x0fff, ANONYMOUS = 0, RESTART = 1, WRAP = 2, ALIGN = 3, NOTE_SIZE = 1220 };

// ---- Rows and persons -------------------------------------------------------

// Whether a value names a person who exists.
static int is_person(int v) {
    return v > 0 && (v & ID_BITS) && find_obj(OBJ_STAFF, v & ID_BITS);
}

int template_row_shown(const service_rec *row) {
    if (!row) return 0;
    // A tweak in progress works on every line, shown or not.
    if (tweak_from_id || tweak_to_id) return 1;
    const uint8_t *flags = row->vc.view_flags;
    if (content_index < VIEW_FLAGS && (int8_t)flags[content_index] > 0) return 1;
    return view_slot < VIEW_FLAGS && (int8_t)flags[view_slot] > 0;
}

int template_row_lines(service_rec **out, int max, int *rows_out) {
    int n = 0;
    obj_rec *kept = cur_row;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int row = 1; row <= rows && n < max; row++) {
        select_row(row);
        obj_rec *o = cur_row;
        if (!o || !o->days || find_obj(OBJ_LINE, o->id) != o || !template_row_shown((service_rec *)o))
            continue;
        if (rows_out) rows_out[n] = row;
        out[n++] = (service_rec *)o;
    }
    cur_row = kept;
    return n;
}

staff_rec *cursor_person() {
    if (!cpg || cursor_row < 1) return nullptr;
    obj_rec *kept = cur_row;
    select_row(cursor_row);
    obj_rec *o = cur_row;
    cur_row = kept;
    if (!o || !o->days) return nullptr;
    int n = column_day_index(cursor_col > 0 ? cursor_col : 1);
    if (n < 1 || n > DAY_LAST_INDEX) return nullptr;
    int v = o->days->v[n] & ID_BITS;
    return v ? (staff_rec *)find_obj(OBJ_STAFF, v) : nullptr;
}

int template_source_option() {
    person_day_source = 0;
    if (acad_sched && template_account[0]) {
        // The login text is the login word, then a blank and what follows.
        size_t n = strcspn(settings.web_login, " ");
        person_day_source =
            n == strlen(template_account) && !strncmp(settings.web_login, template_account, n);
    }
    return person_day_source;
}

// ---- Arrays -----------------------------------------------------------------

// A template row of days (+10 spare values), zero-filled; null on failure.
static int16_t *new_template_row(int days) {
    auto *v = (int16_t *)local_alloc(sizeof(int16_t) * (size_t)(days + 10));
    if (v) memset(v, 0, sizeof(int16_t) * (size_t)(days + 10));
    return v;
}

int16_t *copy_template_row(const int16_t *src, int len) {
    if (!src || len < 1) return nullptr;
    int16_t *v = new_template_row(len);
    if (v) memcpy(v, src, sizeof(int16_t) * (size_t)len);
    return v;
}

// Frees every array of a template and empties it (its name included).
static void drop_template(line_template_rec *t) {
    for (int16_t **row : {&t->tplt, &t->tptm, &t->tpsp, &t->tpst, &t->tp3i, &t->tp3t}) local_free(*row);
    *t = line_template_rec{};
}

// Copies a template, arrays and all, over dst (whose arrays are freed).
static void copy_template(line_template_rec *dst, const line_template_rec &src) {
    drop_template(dst);
    *dst = src;
    dst->tplt = copy_template_row(src.tplt, src.length);
    dst->tptm = copy_template_row(src.tptm, src.length);
    dst->tpsp = copy_template_row(src.tpsp, src.length);
    dst->tpst = copy_template_row(src.tpst, src.length);
    dst->tp3i = copy_template_row(src.tp3i, src.length);
    dst->tp3t = copy_template_row(src.tp3t, src.length);
}

// ---- Storing ----------------------------------------------------------------

// What storing asks once per run: 1 yes, 0 no, -1 not asked yet.
static int keep_custom_times = -1, keep_splits = -1;

// The value a day of the line stores: the person (any existing person id,
// a flagged value with its person), 0 else; with the person-day source
// that person's own day value.
static int stored_value(const service_rec *l, int n, int count_rows) {
    int x = l->days->v[n];
    if (!count_rows && !is_person(x)) return 0;
    if (!person_day_source || !is_person(x)) return count_rows ? x : x & ID_BITS;
    const obj_rec *p = find_obj(OBJ_STAFF, x & ID_BITS);
    return p && p->days ? p->days->v[n] : 0;
}

// Fills t from the line's days [first, first + days): the values (only the
// person's with one), and the custom times and split values when the user
// keeps them. 1 when something was stored, 0 when t is left empty.
static int fill_template(line_template_rec *t, const service_rec *l, int first, int days,
                         const staff_rec *person, int count_rows) {
    int16_t *v = new_template_row(days);
    if (!v) return 0;
    int any = 0, times = 0, splits = 0;
    for (int k = 0; k < days; k++) {
        int n = first + k;
        int x = stored_value(l, n, count_rows);
        if (person && (l->days->v[n] & ID_BITS) != person->id) x = 0;
        v[k] = (int16_t)x;
        any |= x != 0;
        if (l->custom_times && l->custom_times[n] && (!person || x)) times = 1;
        if (l->spid && is_split_cell(l, n) && (!person || x)) splits = 1;
    }
    t->tplt = v;
    t->base_day = first;
    t->length = days;
    if (times && keep_custom_times < 0)
        keep_custom_times = ask_yes_no("Store custom shift times as part of the template?") == 1;
    if (times && keep_custom_times == 1 && (t->tptm = new_template_row(days)) != nullptr)
        for (int k = 0; k < days; k++) t->tptm[k] = l->custom_times[first + k];
    if (splits && keep_splits < 0) keep_splits = ask_yes_no("Include split shifts in the template?") == 1;
    if (splits && keep_splits == 1) {
        struct {
            int16_t *const *from;
            int16_t **to;
        } rows[] = {{&l->spid, &t->tpsp}, {&l->sptm, &t->tpst}, {&l->twsi, &t->tp3i}, {&l->twtm, &t->tp3t}};
        for (auto &r : rows) {
            if (!*r.from || !(*r.to = new_template_row(days))) continue;
            for (int k = 0; k < days; k++) (*r.to)[k] = (*r.from)[first + k];
        }
    }
    if (!any && !t->tptm) {
        drop_template(t);
        return 0;
    }
    return 1;
}

int store_line_template(service_rec *l, int first_index, int days) {
    if (!l || !l->days || days < 1 || first_index < 1 || first_index + days - 1 > DAY_LAST_INDEX) return 0;
    free_current_template(l);
    line_template_rec t{};
    if (!fill_template(&t, l, first_index, days, nullptr, 0)) return 0;
    l->tpl.tplt = t.tplt;
    l->tpl.tptm = t.tptm;
    l->tpl.tpsp = t.tpsp;
    l->tpl.tpst = t.tpst;
    l->tpl.tp3i = t.tp3i;
    l->tpl.tp3t = t.tp3t;
    l->tpl.base_day = first_index;
    l->tpl.length = days;
    l->tpl.options[ANONYMOUS] = settings.template_opts.anonymous;
    l->tpl.options[RESTART] = settings.template_opts.restart;
    l->tpl.options[WRAP] = settings.template_opts.wrap;
    l->tpl.options[ALIGN] = settings.template_opts.month_align;
    return 1;
}

// The person's template for the line from the days, replacing one the
// person had. 1 when stored; a person who does not work the line in the
// days gets none.
static int store_personal(staff_rec *p, service_rec *l, int first, int days) {
    int works = 0;
    for (int k = 0; k < days && !works; k++) works = (l->days->v[first + k] & ID_BITS) == p->id;
    if (!works) return 0;
    line_template_rec *t = personal_template(p, l->id, 1);
    if (!t) return 0;
    char name[NAME_SIZE];
    str_copy_n(t->name, name, NAME_SIZE - 1);
    int16_t line = t->line;
    drop_template(t);
    line_template_rec made{};
    if (!fill_template(&made, l, first, days, p, 0)) return 0; // the entry stays free
    *t = made;
    t->line = line;
    str_copy_n(name, t->name, NAME_SIZE - 1);
    for (int i = RESTART; i <= ALIGN; i++)
        t->options[i] = i == RESTART ? settings.template_opts.restart
                        : i == WRAP  ? settings.template_opts.wrap
                                     : settings.template_opts.month_align;
    return 1;
}

int store_templates(staff_rec *personal, const char *name, int first_index, int days) {
    if (!cpg || days < 1 || first_index < 1 || first_index + days - 1 > DAY_LAST_INDEX) return 0;
    keep_custom_times = keep_splits = -1;
    static service_rec *lines[ROW_LIMIT];
    int n = template_row_lines(lines, ROW_LIMIT);
    // A count row first on the page keeps the values of its rows as they stand.
    obj_rec *kept = cur_row;
    select_row(1);
    int count_rows = cur_row && is_count_row(cur_row);
    cur_row = kept;
    int stored = 0;
    for (int i = 0; i < n; i++) {
        service_rec *l = lines[i];
        if (personal) {
            stored += store_personal(personal, l, first_index, days);
            continue;
        }
        free_current_template(l);
        line_template_rec t{};
        if (!fill_template(&t, l, first_index, days, nullptr, count_rows)) continue;
        l->tpl = t;
        l->tpl.options[ANONYMOUS] = settings.template_opts.anonymous;
        l->tpl.options[RESTART] = settings.template_opts.restart;
        l->tpl.options[WRAP] = settings.template_opts.wrap;
        l->tpl.options[ALIGN] = settings.template_opts.month_align;
        if (name && name[0]) keep_named_template(l, name);
        stored++;
    }
    if (personal) personal_template_notes();
    return stored;
}

// ---- Names ------------------------------------------------------------------

// The line's named slot of that name, or null.
static line_template_rec *named_slot(service_rec *l, const char *name) {
    for (int i = 0; l->named_templates && name && name[0] && i < NAMED_TEMPLATES; i++)
        if (!strcmp(l->named_templates[i].name, name)) return &l->named_templates[i];
    return nullptr;
}

int keep_named_template(service_rec *l, const char *name) {
    if (!l || !name || !name[0] || !l->tpl.tplt) return 0;
    if (!l->named_templates) {
        l->named_templates = (line_template_rec *)local_alloc(NAMED_TEMPLATES * sizeof(line_template_rec));
        if (!l->named_templates) return 0;
        for (int i = 0; i < NAMED_TEMPLATES; i++) l->named_templates[i] = line_template_rec{};
    }
    line_template_rec *slot = named_slot(l, name);
    for (int i = 0; !slot && i < NAMED_TEMPLATES; i++)
        if (!l->named_templates[i].name[0]) slot = &l->named_templates[i];
    if (!slot) return 0;
    copy_template(slot, l->tpl);
    str_copy_n(name, slot->name, TEMPLATE_NAME_SIZE - 1);
    return 1;
}

int list_template_names(char (*out)[TEMPLATE_NAME_SIZE]) {
    int n = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        for (int i = 0; l->named_templates && i < NAMED_TEMPLATES && n < NAMED_TEMPLATES; i++) {
            const char *name = l->named_templates[i].name;
            if (!name[0]) continue;
            int seen = 0;
            for (int k = 0; k < n && !seen; k++) seen = !strcmp(out[k], name);
            if (!seen) str_copy_n(name, out[n++], TEMPLATE_NAME_SIZE - 1);
        }
    }
    if (n < NAMED_TEMPLATES) out[n][0] = 0;
    return n;
}

int count_named_templates() {
    static service_rec *lines[ROW_LIMIT];
    int n = template_row_lines(lines, ROW_LIMIT), count = 0;
    for (int i = 0; i < n; i++)
        for (int k = 0; lines[i]->named_templates && k < NAMED_TEMPLATES; k++)
            count += lines[i]->named_templates[k].name[0] != 0;
    return count;
}

void select_template(const char *name) {
    if (!name || !name[0]) return;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        line_template_rec *slot = named_slot(l, name);
        free_current_template(l);
        if (!slot) continue;
        line_template_rec copy{};
        copy_template(&copy, *slot);
        copy.name[0] = 0;
        l->tpl = copy;
    }
    str_copy_n(name, template_name, TEMPLATE_NAME_SIZE - 1);
}

int rename_template(const char *from, const char *to) {
    if (!from || !from[0] || !to || !to[0] || !strcmp(from, to)) return 0;
    int n = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        line_template_rec *slot = named_slot((service_rec *)o, from);
        if (!slot) continue;
        str_copy_n(to, slot->name, TEMPLATE_NAME_SIZE - 1);
        n++;
    }
    if (n && !strcmp(template_name, from)) str_copy_n(to, template_name, TEMPLATE_NAME_SIZE - 1);
    return n;
}

int delete_template(const char *name) {
    if (!name || !name[0]) return 0;
    int n = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        line_template_rec *slot = named_slot(l, name);
        if (!slot) continue;
        drop_template(slot);
        // The current template that was it goes with it.
        if (!strcmp(template_name, name)) free_current_template(l);
        n++;
    }
    if (!strcmp(template_name, name)) template_name[0] = 0;
    char names[NAMED_TEMPLATES][TEMPLATE_NAME_SIZE];
    if (n && list_template_names(names)) select_template(names[0]);
    return n;
}

// ---- Options and texts ------------------------------------------------------

void set_template_options() {
    static service_rec *lines[ROW_LIMIT];
    int n = template_row_lines(lines, ROW_LIMIT);
    for (int i = 0; i < n; i++) {
        line_template_rec &t = lines[i]->tpl;
        if (!t.tplt) continue;
        t.options[ANONYMOUS] = settings.template_opts.anonymous;
        t.options[RESTART] = settings.template_opts.restart;
        t.options[WRAP] = settings.template_opts.wrap;
        t.options[ALIGN] = settings.template_opts.month_align;
    }
}

void store_button_text(char *out, int size) {
    if (!cpg) {
        snprintf(out, (size_t)size, "- Empty schedule -");
        return;
    }
    static service_rec *lines[ROW_LIMIT];
    int n = template_row_lines(lines, ROW_LIMIT), any = 0;
    int first = day_index(cpg->jd);
    for (int i = 0; i < n && !any; i++)
        for (int k = 0; k < cpg->ndays && !any; k++) {
            int d = first + k;
            any = d >= 1 && d <= DAY_LAST_INDEX && (lines[i]->days->v[d] & ID_BITS);
        }
    if (any)
        snprintf(out, (size_t)size, "Store %d-day template", cpg->ndays);
    else
        snprintf(out, (size_t)size, "- Empty schedule -");
}

// The weekday name and date of a template's base day, "Monday 1/6/2025".
static void base_day_text(const line_template_rec &t, char *wd, int wd_size, char *date) {
    int jd = day_of_index(t.base_day);
    str_copy_n(weekday_name(jd), wd, wd_size - 1);
    date_mdy(jd, date, '/');
}

// The line's personal-template note: how many persons keep one and a
// "\r%s, %d days, %s %s" entry per template while more than 100 of the
// note's characters are free. Returns the count.
static int personal_note(const service_rec *l, char *note, int size) {
    int len = 0, count = 0;
    note[0] = 0;
    for (obj_rec *q = staff_list; q; q = q->next) {
        staff_rec *p = (staff_rec *)q;
        line_template_rec *t = personal_template(p, l->id, 0);
        if (!t || !t->tplt || t->length < 1) continue;
        count++;
        if (size - len <= 100) continue;
        char wd[40], date[DATE_TEXT_SIZE];
        base_day_text(*t, wd, sizeof wd, date);
        int w = snprintf(note + len, (size_t)(size - len), "\r%s, %d days, %s %s",
                         p->abbr[0] ? p->abbr : p->name, t->length, wd, date);
        if (w > 0) len += w < size - len ? w : size - len - 1;
    }
    return count;
}

int personal_template_count(const service_rec *l) {
    int count = 0;
    for (obj_rec *q = staff_list; l && q; q = q->next) {
        line_template_rec *t = personal_template((staff_rec *)q, l->id, 0);
        count += t && t->tplt && t->length > 0;
    }
    return count;
}

void personal_template_notes() {
    static int last_total = -1;
    int total = 0;
    for (obj_rec *o = line_list; o; o = o->next) total += personal_template_count((service_rec *)o);
    // The row headings carry a mark per personal template.
    if (total != last_total && cpg) redraw_cells(0, 1, 0, page_row_count);
    last_total = total;
}

int template_info_text(const service_rec *l, char *out, int size) {
    out[0] = 0;
    if (!l || size < 2) return 0;
    int len = 0;
    if (l->tpl.tplt && l->tpl.length > 0) {
        char wd[40], date[DATE_TEXT_SIZE];
        base_day_text(l->tpl, wd, sizeof wd, date);
        len = snprintf(out, (size_t)size, "%d-day template, base date  %s %s", l->tpl.length, wd, date);
    }
    char note[NOTE_SIZE];
    int c = personal_note(l, note, NOTE_SIZE);
    if (c > 0 && len >= 0 && len < size) {
        if (len > 0) len += snprintf(out + len, (size_t)(size - len), "\r\r");
        if (len < size)
            len +=
                snprintf(out + len, (size_t)(size - len), "%d personal template%s:%s", c, plural_s(c), note);
    }
    return len < size ? len : size - 1;
}
