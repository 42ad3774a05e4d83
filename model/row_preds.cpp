// Small tests on services, lines, persons and times of day.
//
// Date tests take day numbers with 0 meaning open; time tests take quarter
// hours. The night, late-end and evening thresholds are schedule settings
// (NTET, FRIT, SUNT).
#include "model/row_preds.h"

#include "model/calendar.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/sched_header.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/settings.h"

unsigned char site_filter_on;
int cur_site_id;
const char *misfit_name;
unsigned char short_block_option;

// ============================================================================
// Services
// ============================================================================

int is_off_svc(const service_rec *s) {
    return s && !acad_sched && s->nlines < 0;
}

int is_call_svc(const service_rec *s) {
    return s && s->call_type > 0 && !is_off_svc(s);
}

// A shift service; on shift pages (or in the all-staff view after a shift
// page) a line whose service is a shift service counts too.
int is_shift_svc(const service_rec *s) {
    if (!s) return 0;
    if (s->call_type == -1 && !is_off_svc(s)) return 1;
    if (!(shift_page || (class_view && last_call_page_type == PAGE_SHIFT)) || s->parent <= 0) return 0;
    const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
    return svc && svc != s && svc->call_type == -1 && !is_off_svc(svc);
}

int is_plain_svc(const service_rec *s) {
    return s && s->call_type == 0;
}

void classify_svc(service_rec *s) {
    if (!s || s->kind_field == SVC_SUBROW) return;
    s->kind_field = is_shift_svc(s) ? SVC_SHIFT : is_call_svc(s) ? SVC_CALL : SVC_OTHER;
}

int both_nonnull(const void *a, const void *b) {
    return a && b;
}

// ============================================================================
// Dates
// ============================================================================

// An end before the start never excludes a day.
int svc_active_on(const service_rec *s, int day) {
    if (!s) return 0;
    int start = s->start_day, end = s->end_day;
    if (end && start < end && end < day) return 0;
    if (start && day < start && (!end || start < end)) return 0;
    return 1;
}

// Whether active dates [start, end] meet the span [first, last] within a
// margin. An end before the start wraps: the start is dropped when the span
// begins before the end, and a span reaching the start passes.
int dates_meet(int start, int end, int first, int last, int margin) {
    if (end) {
        if (start && end < start) {
            if (first < end)
                start = 0;
            else if (last >= start)
                return 1;
        }
        if (end < first - margin) return 0;
    }
    if (start && last + margin < start) return 0;
    return 1;
}

const page_rec *span_page() {
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == last_call_page_type) return (const page_rec *)o;
    return nullptr;
}

int svc_in_span_of(const service_rec *s, const page_rec *pg) {
    if (acad_sched || !s || !pg) return 1;
    return dates_meet(s->start_day, s->end_day, pg->jd, pg->jd + pg->ndays, 45);
}

int svc_in_page_span(const service_rec *s) {
    if (acad_sched || !s) return 1;
    return svc_in_span_of(s, span_page());
}

int staff_in_page_span(const staff_rec *p) {
    if (!p || !cpg) return 1;
    int first = cpg->jd, last = cpg->jd + cpg->ndays - 1;
    if (p->quit && p->quit < first - 45 && (!p->hire || p->hire < p->quit)) return 0;
    return !p->hire || p->hire <= last + 45 || (p->quit && p->hire >= p->quit);
}

// ============================================================================
// Times of day
// ============================================================================

int is_night_shift(int start, int end, int length) {
    if (end > 96) end -= 96;
    if (start == 0 && end) start = 96;
    int n = sch_hdr.ntet;
    int past_midnight = end < start;
    if (n >= 22 && past_midnight) n = 0;
    if (start == end) return 1;
    if (past_midnight) return end >= 4 * n || (start < 4 && length > 10);
    return n >= 22 && end >= 4 * n;
}

int svc_overnight(const service_rec *s) {
    return s && is_night_shift(s->shift_start, s->shift_end, s->shift_len);
}

int svc_late_end(int start, int end) {
    int v = settings.fri_end_time;
    if (v >= 10) {
        int t = v - 10;
        if (end > 96 && t < 32) t += 96;
        return end > t && (end <= start || t > 24);
    }
    int h = v >= 1 && v <= 3 ? v : v >= 4 && v <= 7 ? v - 8 : v >= 8 && v <= 9 ? v - 4 : 0;
    return end > (23 + h) * 4;
}

int is_evening_time(int t) {
    int v = settings.sun_start_time;
    if (v >= 10) return t >= v - 10;
    return t >= (17 + (v >= 1 && v <= 3 ? v : 0)) * 4;
}

// ============================================================================
// Persons and rows
// ============================================================================

int is_count_row(const obj_rec *r) {
    return r && (call_page || shift_page) && str_prefix("Count::", r->name);
}

// Whether an id stands in a 0-ended list of at most max ids (an empty list
// holds every id).
static int in_id_list(int id, const int16_t *list, int max) {
    if (!list[0]) return 1;
    for (int i = 0; i < max && list[i]; i++)
        if (list[i] == id) return 1;
    return 0;
}

int staff_at_site(const staff_rec *p, int site) {
    return !p || !site_filter_on || in_id_list(site, p->sites, MAX_SITES);
}

int staff_at_site_filter(const staff_rec *p, int site) {
    return !p || in_id_list(site, p->sites, MAX_SITES) || !site_filter_on;
}

int staff_works_at(const staff_rec *p, int site) {
    return !p || in_id_list(site, p->sites, MAX_SITES);
}

int staff_at_cur_site(const staff_rec *p) {
    return staff_works_at(p, cur_site_id);
}

int staff_type_allowed(const staff_rec *p, const service_rec *line) {
    if (!line || !p) return 0;
    return in_id_list(p->kind_field, line->standby, MAX_STANDBY);
}

int staff_has_quit(const staff_rec *p, int day) {
    return p && p->quit && p->quit < day && !(p->hire && p->hire >= p->quit);
}

int staff_misfit(const staff_rec *p, const service_rec *line, int day) {
    misfit_name = nullptr;
    if (!p || !line) return 0;
    int result = 0;
    if (p->sites[0] || staff_has_quit(p, day)) {
        int master = master_service_of(line);
        const service_rec *svc = master ? (const service_rec *)find_obj(OBJ_SERVICE, master) : line;
        if (svc && svc->site && !in_id_list(svc->site, p->sites, MAX_SITES)) {
            result = 1;
            misfit_name = obj_name(OBJ_SITE, svc->site);
        }
    }
    if (!result && p->lines[0]) {
        for (int i = 0; i < MAX_PREF_LINES && p->lines[i]; i++)
            if (p->lines[i] == line->id) {
                result = 2;
                misfit_name = line->name;
            }
    }
    // Asked only when there is a misfit to take back: a person is on many
    // lines of a repaint, and the question walks the lists.
    if (result && master_service_of(line)) result = 0;
    return result;
}

int has_short_blocks(int force) {
    if (!cpg || !block_page || col_days != 0 || !(short_block_option || force)) return 0;
    int n = cpg->block_count;
    return (n >= 24 && n <= 27) || (n >= 48 && n <= 57);
}
