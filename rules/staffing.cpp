// Eligibility of a person for a line, weekday staffing and requirement
// counts. See staffing.h.
#include "rules/staffing.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "platform/window.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"

enum { ALL_WEEKDAYS = 127 };

int id_in_list(int id, const int16_t *list, int max) {
    if (id == 0 || !list || list[0] == 0) return 1;
    for (int i = 0; i < max && list[i] != 0; i++)
        if (list[i] == id) return 1;
    return 0;
}

int id_listed(int id, const int16_t *list, int max) {
    return max == 0 ? 0 : id_in_list(id, list, max);
}

int id_list_index(int id, const int16_t *list) {
    if (!list) return -1;
    for (int i = 0; list[i] != 0; i++)
        if (list[i] == id) return i;
    return -1;
}

// The weekday and holiday test of a line on a day number: a holiday is
// worked exactly when the holidays flag is set; any other day when its
// weekday bit is set (127 is every day, 0 none).
static int weekday_holiday_ok(const service_rec *line, int jd) {
    if (holiday_at_day(day_index(jd))) return line->sdoh != 0;
    if (line->weekdays == ALL_WEEKDAYS) return 1;
    return (line->weekdays >> weekday_plain(jd)) & 1;
}

// The Staff-by answer without a day: whether the rule (or, in the person
// view, the line's Can-cover rule) holds on any day of the current page,
// kept in the person's rule cache under the Staff-by rule's id.
static int staffby_any_page_day(staff_rec *s, service_rec *line) {
    int cached = rule_result_cache(line->sbru, s, 0, -1);
    if (cached >= 0) return cached;
    int allowed = 0;
    for (int d = 0; d < cpg->ndays && !allowed; d++)
        allowed = eval_staffby_rule(cpg->jd + d, line->sbru, s, line);
    if (!allowed && person_view && has_cancover_rule(line, 1))
        for (int d = 0; d < cpg->ndays && !allowed; d++) allowed = eval_rule(cpg->jd + d, line->ccov, s);
    rule_result_cache(line->sbru, s, 0, allowed);
    return allowed;
}

int can_work_shift(staff_rec *s, service_rec *line, int jd) {
    if (!s || !line) return 0;
    int allowed = 1;
    if (staffby_rule_active(line)) {
        if (jd) {
            allowed = eval_staffby_rule(jd, line->sbru, s, line);
            if (!allowed && person_view && line->ccov) allowed = eval_rule(jd, line->ccov, s);
        } else if (cpg) {
            allowed = staffby_any_page_day(s, line);
        }
    } else {
        allowed = id_in_list(s->kind_field, line->standby, MAX_STANDBY);
    }
    if (allowed && jd) {
        int cov = coverage_rule_of(line);
        if (cov && rule_matches_none(jd, cov)) allowed = 0;
        if (allowed && !weekday_holiday_ok(line, jd)) allowed = 0;
    }
    if (allowed) {
        const service_rec *site_of = line;
        int skip_site = 0;
        if (line->parent) {
            site_of = (const service_rec *)find_obj(OBJ_SERVICE, line->parent);
            if (!site_of) skip_site = 1;
        }
        if (!skip_site) allowed = id_in_list(site_of->site, s->sites, MAX_SITES);
        if (allowed && s->lines[0] != 0) {
            for (int i = 0; i < MAX_PREF_LINES && s->lines[i] != 0; i++)
                if (s->lines[i] == line->id) return 0;
        }
    }
    return allowed;
}

int shift_staffed_on_day(service_rec *line, int jd) {
    if (!line) return 0;
    if (line->start_day && jd < line->start_day) return 0;
    if (line->end_day && jd > line->end_day) return 0;
    int cov = coverage_rule_of(line);
    if (cov) return rule_matches_none(jd, cov) ? 0 : 1;
    return weekday_holiday_ok(line, jd);
}

int shift_on_weekday(const service_rec *line, int jd) {
    if (!line) return 0;
    if (line->weekdays == 0 || line->weekdays == ALL_WEEKDAYS) return 1;
    return (line->weekdays >> weekday_plain(jd)) & 1;
}

int staff_req_count(const service_rec *line, int skill_id, int row, int block) {
    if (!line || person_view) return 0;
    const staff_req_rec &q = line->req;
    const int8_t *types = q.req_types;
    const int8_t *counts = row == 1 ? q.req_min : row == 2 ? q.req_night : q.req_norm;
    if (row == 0 && block >= 1 && block < MAX_BLOCKS && block_req_norm(q, block)[0] != 0) {
        types = block_req_types(q, block);
        counts = block_req_norm(q, block);
    }
    int answer = 0;
    for (int i = 0; i < MAX_REQ_ENTRIES; i++) {
        if (shift_page) {
            if (counts[i] > 0) answer += counts[i];
        } else if (types[i] != 0 && types[i] == skill_id) {
            answer = counts[i];
        }
    }
    return answer;
}

int coverage_rule_caption(const service_rec *line, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!line) return 0;
    static const char *const names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const obj_rec *rule = coverage_rule_of(line) ? find_obj(OBJ_RULE, line->cvru) : nullptr;
    int w;
    if (rule) {
        w = snprintf(out, size, "Coverage rule: %s", rule->name);
        return w < 0 ? 0 : w < size ? w : size - 1;
    }
    int mask = line->weekdays & 0x80 ? (int)ALL_WEEKDAYS : (int)line->weekdays;
    char days[64] = "";
    int first = -1, last = -1, count = 0;
    for (int b = 0; b < 7; b++)
        if ((mask >> b) & 1) {
            if (first < 0) first = b;
            last = b;
            count++;
        }
    if (mask == ALL_WEEKDAYS) {
        snprintf(days, sizeof days, "every day");
    } else if (mask == 0) {
        snprintf(days, sizeof days, "no days");
    } else if (count >= 2 && last - first + 1 == count) {
        snprintf(days, sizeof days, "%s to %s", names[first], names[last]);
    } else {
        int len = 0, seen = 0;
        for (int b = 0; b < 7; b++) {
            if (!((mask >> b) & 1)) continue;
            seen++;
            const char *sep = seen == 1 ? "" : seen == count ? " && " : ", ";
            len += snprintf(days + len, sizeof days - len, "%s%.2s", sep, names[b]);
        }
    }
    w = snprintf(out, size, "Staffed %s ...", days);
    return w < 0 ? 0 : w < size ? w : size - 1;
}

// ---- Counting who is on against the requirement ----

int8_t tally_all[MAX_REQ_ENTRIES];
int8_t tally_am[MAX_REQ_ENTRIES];
int8_t tally_pm[MAX_REQ_ENTRIES];
int staff_shortfall, staff_shortfall_pm;
int (*clinic_mask_hook)(const staff_rec *s, int jd);
uint8_t tally_workday;

// Adds to a tally at the end of the or-group of the person's type.
static void tally_add(int8_t *tally, const staff_req_rec &q, int skill_id, int amount) {
    int carrying = 0;
    for (int i = 0; i < MAX_REQ_ENTRIES && q.req_types[i] != 0; i++) {
        if (q.req_types[i] == skill_id) carrying = 1;
        if (carrying && q.req_norm[i] >= 0) {
            tally[i] = (int8_t)(tally[i] + amount);
            return;
        }
    }
}

void staffing_count(const service_rec *line, const staff_tally_in *people, int n, int working_day) {
    staff_shortfall = staff_shortfall_pm = 0;
    tally_workday = working_day ? 1 : 0;
    for (int i = 0; i < MAX_REQ_ENTRIES; i++) tally_all[i] = tally_am[i] = tally_pm[i] = 0;
    if (!line || line->req.req_types[0] == 0) return;
    const staff_req_rec &q = line->req;
    for (int k = 0; k < n; k++) {
        const staff_tally_in &p = people[k];
        if (!p.s) continue;
        int type = p.s->kind_field;
        tally_add(tally_all, q, type, 1);
        if (!(p.clinic_mask & 1)) tally_add(tally_am, q, type, 1);
        if (!(p.clinic_mask & 2)) {
            tally_add(tally_pm, q, type, 1);
            if (settings.go_home_post_call && p.post_call) tally_add(tally_pm, q, type, -1);
        }
    }
    const int8_t *row = working_day ? q.req_min : q.req_night;
    for (int i = 0; i < MAX_REQ_ENTRIES && q.req_types[i] != 0; i++) {
        if (row[i] < 0) continue;
        if (row[i] - tally_am[i] > 0) staff_shortfall += row[i] - tally_am[i];
        if (row[i] - tally_pm[i] > 0) staff_shortfall_pm += row[i] - tally_pm[i];
    }
}

// Whether a row of the page held the person on the day index.
static int page_row_holds(int index, int staff_id) {
    for (int i = 0; i < ROW_LIST_MAX && page_rows[i]; i++) {
        const day_array_rec *d = page_rows[i]->days;
        if (d && d->v[index] == staff_id) return 1;
    }
    return 0;
}

int staffing_shortfall(int column, int row, service_rec *line, staff_rec **listed, staff_rec **listed_pm) {
    if (listed) listed[0] = nullptr;
    if (listed_pm) listed_pm[0] = nullptr;
    if (!line || line->req.req_types[0] == 0) {
        staff_shortfall = staff_shortfall_pm = 0;
        return 0;
    }
    int col = cursor_col, crow = cursor_row;
    obj_rec *was_row = cur_row;
    cursor_col = column;
    cursor_row = row;
    int jd = c2jd(column), index = column_day_index(column);
    weekday(jd);
    int working_day = is_workday;
    // Everyone the cell offers, whatever the line's allowed types. The
    // selection list's cache does not know the types were set aside: the
    // list is built afresh, and (below) not handed out again.
    int16_t allowed = line->standby[0];
    line->standby[0] = 0;
    unsigned char was_xcov = xcov_selection;
    xcov_selection = 1; // in block schedules the givers of cross cover count too
    lists_changed = 1;
    build_sel_list(OBJ_STAFF);
    xcov_selection = was_xcov;
    line->standby[0] = allowed;
    static staff_tally_in people[SEL_MAX];
    int n = 0, am = 0, pm = 0;
    for (int k = 0; k < sel_count && sel_ids[k]; k++) {
        if (!sel_objs[k]) continue;
        staff_rec *s = (staff_rec *)sel_objs[k];
        int post = settings.go_home_post_call && index >= 2 && index <= DAY_LAST_INDEX &&
                   page_row_holds(index - 1, s->id);
        people[n++] = {s, clinic_mask_hook ? clinic_mask_hook(s, jd) : 0, post};
        if ((people[n - 1].clinic_mask & 1) && listed && am < SHORTFALL_LISTED) {
            s->mark = 1;
            listed[am++] = s;
        }
        if (listed_pm && pm < SHORTFALL_LISTED && (people[n - 1].clinic_mask & 2 || post)) {
            s->mark = people[n - 1].clinic_mask & 2 ? 1 : 2;
            listed_pm[pm++] = s;
        }
    }
    staffing_count(line, people, n, working_day);
    if (listed) listed[am] = nullptr;
    if (listed_pm) listed_pm[pm] = nullptr;
    cursor_col = col;
    cursor_row = crow;
    cur_row = was_row;
    // The list was built without the line's type filter: no later build
    // for the cell may take it from the cache.
    lists_changed = 1;
    return 0;
}

// The list mark that says why a listed person is away: 1 a clinic, 2 post
// call. The morning list holds only people with a morning clinic; a mark 2
// there was left by the afternoon list, for the same person going home post
// call, and does not say why they miss the morning.
static int listed_reason(const staff_rec *s, int morning) {
    return morning ? 1 : s->mark & ~STAFF_MARK_NAMED;
}

// Tags the listed people of the types of entries first..last as named in
// the text; notes in *clinic and *post whether one of them has a clinic
// (list mark 1) or is post call (list mark 2).
static void tag_listed(staff_rec **listed, const staff_req_rec &q, int first, int last, int morning,
                       int *clinic, int *post) {
    for (int k = 0; listed && listed[k]; k++) {
        staff_rec *s = listed[k];
        for (int i = first; i <= last; i++) {
            if (s->kind_field != q.req_types[i]) continue;
            s->mark |= STAFF_MARK_NAMED;
            int m = listed_reason(s, morning);
            if (m == 1) *clinic = 1;
            if (m == 2) *post = 1;
            break;
        }
    }
}

// Appends a line "label:" with the abbreviations of the named listed
// people of one list mark.
static void append_named(std::string &text, staff_rec **listed, const char *label, int mark, int morning) {
    text += "\r";
    text += label;
    text += ":";
    int first = 1;
    for (int k = 0; listed[k]; k++) {
        const staff_rec *s = listed[k];
        if (!(s->mark & STAFF_MARK_NAMED) || listed_reason(s, morning) != mark) continue;
        text += first ? " " : ", ";
        text += s->abbr;
        first = 0;
    }
}

int staffing_tip_text(int tally_kind, const service_rec *line, char *out, int size, int d, int entry,
                      staff_rec **listed, int working_day) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!line) return 0;
    const staff_req_rec &q = line->req;
    // The whole tally of a weekend day is held against the night row, as
    // the marks it explains are.
    const int8_t *row = tally_kind == 0 && working_day ? q.req_norm : working_day ? q.req_min : q.req_night;
    const int8_t *tally = tally_kind == 0 ? tally_all : tally_kind == 1 ? tally_am : tally_pm;
    const char *lead = d < 0 ? "Short" : "Overstaffed by";
    // A tag left from an earlier text names nobody in this one.
    for (int k = 0; listed && listed[k]; k++) listed[k]->mark &= ~STAFF_MARK_NAMED;
    std::string text, names;
    int shortage = 0, groups = 0, first = 0, clinic = 0, post = 0;
    for (int i = 0; i < MAX_REQ_ENTRIES && q.req_types[i] != 0; i++) {
        const obj_rec *t = find_obj(OBJ_SKILL, q.req_types[i]);
        if (!names.empty()) names += "/";
        names += t ? t->name : "??";
        if (row[i] - tally[i] > 0 && row[i] >= 0) shortage += row[i] - tally[i];
        if (row[i] < 0) continue;
        int amount = d < 0 ? shortage : tally[i] - row[i];
        if ((entry < 0 || entry == i) && amount > 0) {
            char piece[40];
            snprintf(piece, sizeof piece, " %d ", amount);
            text += groups++ ? ", and" : lead;
            text += piece;
            text += names;
            if (d < 0) tag_listed(listed, q, first, i, tally_kind == 1, &clinic, &post);
        }
        names.clear();
        shortage = 0;
        first = i + 1;
    }
    if (tally_kind && !text.empty()) {
        text += text.size() >= 19 ? "\r" : " ";
        text += tally_kind == 1 ? "in the morning" : "in the afternoon";
    }
    if (clinic) append_named(text, listed, "Clinics", 1, tally_kind == 1);
    if (post) append_named(text, listed, "Post call", 2, tally_kind == 1);
    int w = snprintf(out, size, "%s", text.c_str());
    return w < 0 ? 0 : w < size ? w : size - 1;
}

// ---- Editing the requirement ----

void tidy_block_req_rows(service_rec *rec, int block) {
    if (!rec) return;
    staff_req_rec &q = rec->req;
    block_req_rows_rec *rows = q.block_rows;
    for (int b = 1; rows && b < MAX_BLOCKS; b++) {
        if (rows->block_req_types[b][0] == 0) continue;
        if (memcmp(rows->block_req_types[b], q.req_types, MAX_REQ_ENTRIES) == 0 &&
            memcmp(rows->block_req_norm[b], q.req_norm, MAX_REQ_ENTRIES) == 0) {
            memset(rows->block_req_types[b], 0, sizeof rows->block_req_types[b]);
            memset(rows->block_req_norm[b], 0, sizeof rows->block_req_norm[b]);
        }
    }
    if (block >= 1 && block < MAX_BLOCKS && block_req_types(q, block)[0] == 0 &&
        (rows = edit_block_req_rows(q))) {
        memcpy(rows->block_req_types[block], q.req_types, sizeof rows->block_req_types[block]);
        memcpy(rows->block_req_norm[block], q.req_norm, sizeof rows->block_req_norm[block]);
    }
}

// The four parallel entry arrays.
static int8_t *req_rows(staff_req_rec &q, int r) {
    return r == 0 ? q.req_types : r == 1 ? q.req_norm : r == 2 ? q.req_min : q.req_night;
}

int add_req_or_type(service_rec *rec, int entry, int skill_id) {
    if (!rec || entry < 0 || entry >= MAX_REQ_ENTRIES || rec->req.req_types[entry] == 0 || skill_id <= 0)
        return -1;
    staff_req_rec &q = rec->req;
    if (entry + 1 >= MAX_REQ_ENTRIES) return -1;
    for (int r = 0; r < 4; r++) {
        int8_t *a = req_rows(q, r);
        for (int i = MAX_REQ_ENTRIES - 1; i > entry + 1; i--) a[i] = a[i - 1];
        a[entry + 1] = r == 0 ? (int8_t)skill_id : a[entry];
        if (r) a[entry] = -1;
    }
    q.req_types[MAX_REQ_ENTRIES] = 0;
    return entry + 1;
}

void delete_req_group(service_rec *rec, int entry) {
    if (!rec || entry < 0 || entry >= MAX_REQ_ENTRIES) return;
    staff_req_rec &q = rec->req;
    int from = entry;
    while (from > 0 && q.req_norm[from - 1] < 0) from--;
    int gone = entry - from + 1;
    for (int r = 0; r < 4; r++) {
        int8_t *a = req_rows(q, r);
        for (int i = from; i < MAX_REQ_ENTRIES; i++) a[i] = i + gone < MAX_REQ_ENTRIES ? a[i + gone] : 0;
    }
}
