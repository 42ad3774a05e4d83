// Request rows and notes from the web service. See request_rows.h.
//
// A packet comes from outside: every number in it is checked before it
// is used. A row whose days do not lie in 1..1164, a body entry outside the
// row's days, a group past its limit or an id that does not fit the day
// value's twelve bits is dropped or skipped, and the rows and notes
// dropped are counted so that the merge can say so.
#include "rules/request_rows.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/day_array.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "rules/avail.h"
#include "rules/person_lines.h"
#include "rules/staffing.h"
#include "rules/workload_target.h"
#include "schedfile/header.h"
#include "shell/messages.h"

int request_rows_dropped, request_notes_dropped;
int (*request_note_store)(staff_rec *s, int index, int span, int publish, const char *text);
void (*request_changes_mark)(staff_rec *s);

enum {
    CODE_MASK = 15,
    HEADER_INTS = 10,
    LINE_VALUES_MAX = 360,
    LINE_CHARS_MAX = 4095,
    DAY_NUMBER_MIN = 5001,
    CHAIN = 250,
    ID_FOLLOWS = 251,
    ID_MAX = 0xfff,
    NOTE_TEXT_MAX = 378,
    NOTE_CUT_AT = 380,
    EXPAND_MAX = 120,
};

// ============================================================================
// The body's values
// ============================================================================

// Reads the integers of a row's body line by line: a line that does not
// begin with a digit ends the body and is left for the reader.
struct body_reader {
    FILE *in;
    int values[LINE_VALUES_MAX];
    size_t count = 0, at = 0;
    bool ended = false;
    int taken = 0;

    // Reads the next line of values; false at the end of the body. The
    // line's first character is looked at and put back when it ends the
    // body, so the stream is read straight on (no seeking per line). A
    // value is a number with an optional sign; anything else between
    // values is passed over. A line is read up to LINE_CHARS_MAX
    // characters (the rest is dropped) and gives at most LINE_VALUES_MAX
    // values.
    bool next_line() {
        if (!in || ended) return false;
        int c = getc(in);
        if (c == EOF || !isdigit(c)) {
            if (c != EOF) ungetc(c, in);
            ended = true;
            return false;
        }
        char line[LINE_CHARS_MAX + 1];
        line[0] = (char)c;
        if (!fgets(line + 1, sizeof line - 1, in)) line[1] = 0;
        count = at = 0;
        for (const char *p = line; *p && count < LINE_VALUES_MAX;) {
            int sign = 1;
            if ((*p == '-' || *p == '+') && isdigit((unsigned char)p[1])) sign = *p++ == '-' ? -1 : 1;
            if (!isdigit((unsigned char)*p)) {
                p++;
                continue;
            }
            long long v = 0;
            for (; isdigit((unsigned char)*p); p++)
                if (v < 1000000000LL) v = v * 10 + (*p - '0');
            v *= sign;
            values[count++] = v > 100000 || v < -100000 ? 0 : (int)v;
        }
        // A line longer than the buffer goes on: its rest is dropped.
        if (!strchr(line, '\n'))
            for (c = getc(in); c != EOF && c != '\n';) c = getc(in);
        return true;
    }
    // The next value, or false when the body has ended.
    bool next(int *v) {
        while (at >= count)
            if (!next_line()) return false;
        *v = values[at++];
        taken++;
        return true;
    }
    // A line id written as a chain of 250s and a last value below 250.
    bool next_id(int *id) {
        int v = 0, sum = 0;
        do {
            if (!next(&v)) return false;
            sum += v;
        } while (v == CHAIN && sum < 100000);
        *id = sum;
        return true;
    }
};

// ============================================================================
// Years and targets
// ============================================================================

// The first day number of a schedule of the year of the open kind.
static int first_day_of_year(int year) {
    int offset;
    if (!acad_sched)
        offset = -32;
    else if (acad_start_month == 7)
        offset = 150;
    else
        offset = day_number(1, acad_start_month, year) - day_number(1, 1, year) - 32 - 365 * acad_shift_years;
    return 365 * (year - 1997) + offset;
}

int index_from_year(int index, int year) {
    return index + first_day_of_year(year) - sched_first_jd;
}

// ============================================================================
// Line groups
// ============================================================================

// The value naming the lines: one line (code 6) or their group (code 5);
// 0 when no group can be named.
static int lines_value(const int16_t *ids, int n) {
    if (n <= 0) return DC_LINE;
    if (n == 1) return ids[0] > 0 && ids[0] <= ID_MAX ? (ids[0] << 4 | DC_LINE) : 0;
    int g = find_or_make_group(ids, n);
    return g > 0 && g <= ID_MAX ? (g << 4 | DC_GROUP) : 0;
}

void expand_line_groups(staff_rec *s, int first, int end) {
    if (!s || !s->days) return;
    static service_rec *lines[STAFF_LINES_MAX + 1];
    int n = list_staff_lines(s, lines, 0);
    for (int d = first < 1 ? 1 : first; d < end && d <= DAY_LAST_INDEX; d++) {
        int c = s->days->v[d] & CODE_MASK;
        if (c != DC_GROUP && c != DC_LINE) continue;
        int16_t keep[EXPAND_MAX];
        int k = 0;
        for (int i = 0; i < n && k < EXPAND_MAX; i++)
            if (staff_avail(s, d, lines[i]) == AV_FREE) keep[k++] = (int16_t)lines[i]->id;
        int v = k ? lines_value(keep, k) : DC_LINE;
        if (v) s->days->v[d] = (int16_t)v;
    }
}

// Code 5 with unique ids: the lines named and their twins (the later lines
// of the same combined service with the same name), then every line staff
// may not ask off that the person can work that day.
static int unid_lines(staff_rec *s, const std::vector<int> &unids, int d, int16_t *out) {
    int n = 0;
    static int bad;
    for (int u : unids) {
        service_rec *l = (service_rec *)find_obj_uid(OBJ_LINE, u);
        if (!l) {
            term_printf("Bad uid %2d:  %2d  %2x    %d  %s   (dx = %d)\n", ++bad, u, u, s->id, s->name, d);
            continue;
        }
        int master = master_service_of(l);
        for (obj_rec *o = l; o; o = o->next) {
            service_rec *m = (service_rec *)o;
            if (m != l && (!master || master_service_of(m) != master || strcmp(m->name, l->name))) continue;
            if (n < XC_GROUP_MAX && m->id <= ID_MAX) n = add_unique(out, n, m->id, XC_GROUP_MAX);
        }
    }
    int jd = day_of_index(d);
    for (obj_rec *o = line_list; o && n < XC_GROUP_MAX; o = o->next) {
        service_rec *m = (service_rec *)o;
        if (!m->reqa && m->id <= ID_MAX && can_work_shift(s, m, jd))
            n = add_unique(out, n, m->id, XC_GROUP_MAX);
    }
    return n;
}

// Whether the person can work some line that runs on day index d.
static int has_workable_line(staff_rec *s, int d) {
    int jd = day_of_index(d);
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        if (can_work_shift(s, l, jd) && shift_staffed_on_day(l, jd)) return 1;
    }
    return 0;
}

// ============================================================================
// Rows
// ============================================================================

// The header's integers and words.
struct row_header {
    int v[HEADER_INTS];
    int n;
    bool uids, onrq;
};

static void read_header(const char *text, row_header *h) {
    memset(h, 0, sizeof *h);
    for (const char *p = text; *p;) {
        if (isdigit((unsigned char)*p) || (*p == '-' && isdigit((unsigned char)p[1]))) {
            char *e;
            long v = strtol(p, &e, 10);
            if (h->n < HEADER_INTS) h->v[h->n++] = v > 1000000 || v < -1000000 ? 0 : (int)v;
            p = e;
        } else if (isalpha((unsigned char)*p)) {
            const char *w = p;
            while (isalpha((unsigned char)*p)) p++;
            if (p - w == 4 && !strncmp(w, "UIDs", 4)) h->uids = true;
            if (p - w == 4 && !strncmp(w, "ONRq", 4)) h->onrq = true;
        } else {
            p++;
        }
    }
}

// Drops the row: its body is read past and the drop counted.
static int drop_row(body_reader &body, int count) {
    int v;
    while (body.taken < count && body.next(&v)) {
    }
    request_rows_dropped++;
    return 0;
}

// An away run (code 8 or 9) from day d: its count c and the service id
// (251: the id is the next value, and one more value is passed over); the
// c days from d get the code with the service, none outside first..end-1.
static void decode_away_run(body_reader &body, day_array_rec *days, int code, int d, int first, int end) {
    int c = 0, svc = 0, skip;
    if (!body.next(&c) || !body.next(&svc)) return;
    if (svc == ID_FOLLOWS && (!body.next(&svc) || !body.next(&skip))) return;
    if (svc < 1 || svc > ID_MAX) return;
    for (int i = 0; i < c && d + i < end; i++)
        if (d + i >= first) days->v[d + i] = (int16_t)(svc << 4 | code);
}

int read_day_row(const char *text, FILE *in) {
    row_header h;
    read_header(text ? text : "", &h);
    body_reader body;
    body.in = in;
    int count = h.n > 3 ? h.v[3] : 0;
    if (h.n < 3) return drop_row(body, count);
    int first = h.v[1], n = h.v[2], dated = 0;
    if (first >= DAY_NUMBER_MIN) {
        dated = first;
        first = day_index(first);
    }
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, h.v[0]);
    int year = h.n > 5 ? h.v[5] : 0;
    if (year && year != sched_year && !dated) {
        int moved = index_from_year(first, year);
        if (moved < 1 || moved + n > DAY_LAST_INDEX + 1) return drop_row(body, count);
        first = moved;
    }
    if (!s || first < 1 || n < 1 || first + n - 1 > DAY_LAST_INDEX) return drop_row(body, count);
    int end = first + n; // one past the row's last day
    if (sch_hdr.wvgt && h.n >= 5 && h.v[4] >= 0) set_person_target(s, h.v[4], dated);
    day_array_rec **target = h.onrq ? &s->xc_days : &s->days;
    // The person's requests change, whether the day values are there yet or
    // come with this row (the shadow of a new array is all 0).
    if (!h.onrq && request_changes_mark) request_changes_mark(s);
    if (!*target) *target = new_day_array(s->id);
    if (!*target) return drop_row(body, count);
    if (!h.onrq) s->base_days = s->days;
    day_array_rec *days = *target;
    static int16_t saved[DAY_LAST_INDEX + 1];
    memcpy(saved, days->v + first, (size_t)(end - first) * sizeof saved[0]);
    int16_t fill = h.onrq ? 0 : DC_OFF;
    for (int d = first; d < end; d++) days->v[d] = fill;
    reading_day_row = 1;
    int offset, code;
    while (body.taken < count && body.next(&offset) && body.next(&code)) {
        int d = first + offset;
        bool in_row = d >= first && d < end;
        int a = 0, b = 0;
        switch (code) {
        case 1:
            if (in_row) days->v[d] = DC_WANTS;
            break;
        case 4:
            if (in_row) days->v[d] = (int16_t)(avail_optin() ? DC_OFF : DC_WANTS);
            break;
        case 5: {
            int k = 0;
            if (!body.next(&k)) break;
            std::vector<int> ids;
            for (int i = 0; i < k && body.taken <= count; i++) {
                int id;
                if (!body.next_id(&id)) break;
                if ((int)ids.size() < XC_GROUP_MAX) ids.push_back(id);
            }
            if (!h.uids || !in_row) break;
            int16_t lines[XC_GROUP_MAX];
            int m = unid_lines(s, ids, d, lines);
            if (int v = m ? lines_value(lines, m) : 0) days->v[d] = (int16_t)v;
            break;
        }
        case 8:
        case 9:
            decode_away_run(body, days, code, d, first, end);
            break;
        case 16:
            if (!body.next(&a) || !body.next(&b)) break;
            for (int i = d; i <= first + a && i < end; i++)
                if (i >= first && (b & 0xffff) == b) days->v[i] = (int16_t)b;
            break;
        default:
            break;
        }
    }
    while (body.taken < count && body.next(&offset)) {
    }
    for (int d = first; d < end; d++) {
        int16_t was = saved[d - first];
        days->v[d] = (was & CODE_MASK) == DC_AWAY ? was : days->v[d];
    }
    if (!avail_optin() && !h.onrq) {
        expand_line_groups(s, first, end);
        for (int d = first; d < end; d++) {
            int v = (uint16_t)days->v[d];
            if ((v & CODE_MASK) == DC_AWAY) continue;
            if (!has_workable_line(s, d))
                days->v[d] = DC_NO_SHIFT;
            else if ((v & CODE_MASK) < 3 && v < 16)
                days->v[d] = (int16_t)(v == DC_WANTS ? DC_WANTS : DC_OFF);
        }
    }
    reading_day_row = 0;
    reset_workable_caches(s);
    return 1;
}

// ============================================================================
// Notes
// ============================================================================

int read_request_note(const char *text) {
    int v[HEADER_INTS] = {0, 0, 0, 0, 1, 0};
    int n = 0;
    const char *p = text ? text : "";
    while (*p && *p != '{' && n < HEADER_INTS) {
        char *e;
        long x = strtol(p, &e, 10);
        if (e == p) {
            p++;
            continue;
        }
        v[n++] = (int)x;
        p = e;
    }
    const char *open = strchr(text ? text : "", '{');
    const char *close = open ? strchr(open, '}') : nullptr;
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, v[0]);
    if (!s && n > 1) s = (staff_rec *)find_obj_uid(OBJ_STAFF, v[1]);
    if (!s || n < 4 || !close) {
        request_notes_dropped++;
        return 0;
    }
    int index = v[2], span = v[3], publish = n > 4 ? v[4] : 1;
    if (n > 5 && v[5] && v[5] != sched_year) index = index_from_year(index, v[5]);
    if (index < 1 || index > DAY_LAST_INDEX) {
        request_notes_dropped++;
        return 0;
    }
    // The text two characters after the closing brace; 182 breaks a line.
    const char *t = close[1] ? close + 2 : close + 1;
    if ((size_t)(t - close) > strlen(close)) t = close + strlen(close);
    std::string note;
    for (; *t && note.size() < NOTE_CUT_AT; t++) {
        if ((unsigned char)*t == 182)
            note += "\r\n";
        else if (*t != '\r' && *t != '\n')
            note += *t;
    }
    if (note.size() >= NOTE_CUT_AT) note.resize(NOTE_TEXT_MAX);
    if (!request_note_store || !request_note_store(s, index, span < 1 ? 1 : span, publish, note.c_str())) {
        request_notes_dropped++;
        return 0;
    }
    return 1;
}

int packet_body_line(const char *tag, const char *value, FILE *in) {
    if (!strcmp(tag, "WPIN")) return read_day_row(value, in);
    if (!strcmp(tag, "UPNO")) return read_request_note(value);
    return -1;
}

int tell_dropped_requests() {
    int rows = request_rows_dropped, notes = request_notes_dropped;
    request_rows_dropped = request_notes_dropped = 0;
    if (!rows && !notes) return 0;
    char text[200];
    snprintf(
        text, sizeof text,
        "%d request row%s and %d note%s from the web could not be merged: their person, year or days are not "
        "in this schedule.",
        rows, rows == 1 ? "" : "s", notes, notes == 1 ? "" : "s");
    msg_ok(text);
    return rows + notes;
}
