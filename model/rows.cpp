// Rows of the current page: the row walk, the row filter, row numbers and
// the copying of lines.
//
// The walk takes the records of the row-heading kind in list order. In
// line mode (call and shift pages, the person view) a service whose member
// lines show is replaced by its lines as sub-rows; in the by-service view a
// service gives one sub-row per person it needs. An away service is a call
// or shift page's rows only while it is shown on the schedule: then each of
// its slots is a sub-row. A record counts as a row when its view flag for
// the current view is above 0.
#include "model/rows.h"

#include <cstddef>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/row_list.h"
#include "model/row_preds.h"
#include "model/rule_types.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

unsigned char cur_row_is_sub;
int cur_subrow;
obj_rec *fixed_row_obj;
[[maybe_unused]] static const int fixed_row_obj_watched = watch_record(&fixed_row_obj);
obj_rec **row_collect;
int row_collect_count;
int row_search_id;
int row_search_found;
int visible_row_count;
int32_t subrow_retypes;
void (*row_count_hook)(int row, obj_rec *record);
unsigned char clinic_half;
int staff_type_filter;
int staff_type_picks[12];
int (*row_type_filter_shown)();
int related_value, related_index;
unsigned char row_mode;
int row_mode_site;

// ============================================================================
// The row filter
// ============================================================================

int staff_type_picked(int type) {
    if (!staff_type_filter || type == staff_type_filter) return 1;
    for (int i = 0; i < 11 && staff_type_picks[i]; i++)
        if (staff_type_picks[i] == type) return 1;
    return 0;
}

// Called for persons only.
int row_passes_filter(obj_rec *r, int *cache) {
    if (!r) return 0;
    if (acad_sched) {
        // Without the all-staff choice a page shows its own staff type.
        if (!class_view && !settings.all_staff_view) return cpg && r->kind_field == cpg->staff_type;
        if (r->kind_field == 0) return 1;
        // The staff type is looked up once per run of persons of one type.
        static skill_rec *type;
        if (!cache || *cache != r->kind_field) {
            type = (skill_rec *)find_obj(OBJ_SKILL, r->kind_field);
            if (cache) *cache = r->kind_field;
        }
        return type && (type->vc.view_flags[7] || (cpg && cpg->all_views[7]));
    }
    if (staff_type_filter && row_type_filter_shown && row_type_filter_shown() &&
        !staff_type_picked(r->kind_field))
        return 0;
    return 1;
}

int page_shows_lines() {
    if (person_view && person_table_view) return 0;
    if (shift_page) return 1;
    return callshift_view && !acad_sched;
}

// ============================================================================
// Member lines of a service
// ============================================================================

// The one line beyond nlines that a call schedule's service, and a block
// schedule's shift service, always owns.
static int extra_line(const service_rec *s, int block_sched) {
    return !block_sched || s->call_type < 0 ? 1 : 0;
}

int svc_line_slots_in(const service_rec *s, int block_sched) {
    if (!s || s->nlines < 0) return 0;
    int n = s->nlines + extra_line(s, block_sched);
    return n < MAX_MEMBERS ? n : MAX_MEMBERS;
}

int svc_line_slots(const service_rec *s) {
    return svc_line_slots_in(s, acad_sched);
}

void set_svc_line_slots(service_rec *s, int n) {
    if (!s || s->nlines < 0) return;
    int v = n - extra_line(s, acad_sched);
    // nlines is a signed byte, and the member list holds MAX_MEMBERS ids.
    if (v > MAX_MEMBERS - 1) v = MAX_MEMBERS - 1;
    if (v > 127) v = 127;
    s->nlines = (int8_t)(v > 0 ? v : 0);
}

void number_condensed_lines(service_rec *s) {
    if (!s) return;
    int condensed = s->cond && s->nlines >= 0;
    int position = 0;
    for (int k = 0, slots = svc_line_slots(s); k < slots && k < MAX_MEMBERS; k++) {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, s->members[k]);
        if (!l) continue;
        if (condensed && position < 255) position++;
        l->cond = (uint8_t)(condensed ? position : 0);
    }
}

void number_all_condensed_lines() {
    // Every layout numbers them (link_service_groups): the lines of a
    // service that is not condensed keep the 0 given here, unlooked-up.
    for (obj_rec *o = line_list; o; o = o->next) ((service_rec *)o)->cond = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        if (s->cond && s->nlines >= 0) number_condensed_lines(s);
    }
}

int add_member_line(service_rec *s, service_rec *line) {
    if (!s || !line || s->nlines < 0) return 0;
    int n = 0;
    while (n < MAX_MEMBERS && s->members[n]) n++;
    if (n >= MAX_MEMBERS) return 0;
    line->parent = (int16_t)s->id;
    s->members[n] = (int16_t)line->id;
    if (n + 1 > svc_line_slots(s)) set_svc_line_slots(s, n + 1);
    number_condensed_lines(s);
    return 1;
}

int page_kind_lines(obj_rec **rows, int max, int page_type) {
    if (!rows) return 0;
    int n = 0;
    for (obj_rec *o = service_list; o && n < max; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!(page_type == PAGE_SHIFT ? s->call_type == -1 : s->call_type > 0)) continue;
        for (int k = 0, slots = svc_line_slots(s); k < slots && n < max; k++) {
            obj_rec *l = find_obj(OBJ_LINE, s->members[k]);
            if (l) rows[n++] = l;
        }
    }
    rows[n] = nullptr;
    return n;
}

// ============================================================================
// The walk
// ============================================================================

// The view flag of a record for the current view (1 for kinds without one).
static int view_flag(obj_rec *r, int kind) {
    view_content_rec *vc = obj_view_content(r, kind);
    if (!vc || content_index >= VIEW_FLAGS) return 1;
    return (signed char)vc->view_flags[content_index];
}

int away_slot_rows(const service_rec *s) {
    if (!is_off_svc(s) || !s->vons || person_view) return 0;
    // A condensed one lists everybody away in its first slot's cells.
    int n = s->cond ? 1 : -s->nlines;
    return n < MAX_MEMBERS ? n : MAX_MEMBERS;
}

// The sub-rows a service may stand for: its member lines, or an away
// service's slots.
static int sub_row_slots(const service_rec *s) {
    return is_off_svc(s) ? away_slot_rows(s) : svc_line_slots(s);
}

// Whether a record of the row-heading kind shows at all (before its sub-rows).
static int record_shows(obj_rec *r, int kind, int line_mode, int *cache) {
    if (!acad_sched && row_mode == ROW_MODE_ONES) {
        if (kind == OBJ_STAFF) return 1;
        if (kind == OBJ_SERVICE && !((service_rec *)r)->vons) return ((service_rec *)r)->nlines >= 0;
    }
    if (!acad_sched && row_mode == ROW_MODE_MIOE) {
        if (kind == OBJ_STAFF && !staff_works_at((staff_rec *)r, row_mode_site)) return 0;
        if (kind == OBJ_SERVICE && ((service_rec *)r)->site != row_mode_site) return 0;
    }
    if (kind == OBJ_SERVICE && line_mode) {
        service_rec *s = (service_rec *)r;
        // An away service is a call or shift page's rows only while it is
        // shown on the schedule: then its slots are.
        if (is_off_svc(s)) return away_slot_rows(s) > 0;
        if (!(shift_page ? is_shift_svc(s) : is_call_svc(s))) return 0;
    }
    if (acad_sched) {
        if (kind == OBJ_SERVICE && transposed_view)
            return tally_show_all_rows || tally_service_rows((service_rec *)r) > 0;
        if (kind != OBJ_STAFF) return 1;
        return row_passes_filter(r, cache);
    }
    if (kind == OBJ_STAFF) {
        if (class_view || (person_view && person_table_view)) {
            int pass = row_passes_filter(r, cache);
            view_content_rec *vc = obj_view_content(r, kind);
            if (vc && content_index < VIEW_FLAGS) vc->view_flags[content_index] = (uint8_t)pass;
            if (cpg && (cpg->jd > sched_first_jd + 60 || cpg->jd > today_jd - 100) &&
                !staff_in_page_span((staff_rec *)r))
                return 0;
        }
    }
    return 1;
}

// Whether a shown record (or sub-row line) counts as a row.
// span is the walk's span_page().
static int counts_as_row(obj_rec *r, int kind, const page_rec *span) {
    if (!r) return 0;
    if (view_flag(r, kind) <= 0 && !tally_show_all_rows) return 0;
    if (!acad_sched && (kind == OBJ_SERVICE || kind == OBJ_LINE) && !svc_in_span_of((service_rec *)r, span))
        return 0;
    return 1;
}

// Whether a shown service stands for its member lines as sub-rows.
static int shows_member_lines(const service_rec *s, int line_mode) {
    if (acad_sched) return line_mode;
    if (row_mode == ROW_MODE_TELC) return 1;
    if (row_mode == ROW_MODE_ONES) return s->vons;
    return line_mode;
}

// The member line of a service at position k, made when its id names none.
static service_rec *member_line(service_rec *s, int k) {
    obj_rec *l = find_obj(OBJ_LINE, s->members[k]);
    if (l) return (service_rec *)l;
    if (!new_obj(OBJ_LINE, s->name)) return nullptr;
    service_rec *made = (service_rec *)found_obj;
    made->parent = (int16_t)s->id;
    s->members[k] = (int16_t)made->id;
    return made;
}

// Makes a counted row the current one.
static day_array_rec *take_row(obj_rec *r, int kind, service_rec *svc) {
    cur_row = r;
    cur_row_is_sub = svc != nullptr;
    if (svc) {
        service_rec *l = (service_rec *)r;
        l->kind_field = SVC_SUBROW;
        l->parent = (int16_t)svc->id;
        int32_t type = telc_view || row_mode == ROW_MODE_TELC ? 124 : svc->call_type;
        if (l->call_type != type) subrow_retypes++;
        l->call_type = type;
    }
    if (clinic_layer && kind == OBJ_STAFF) {
        staff_rec *p = (staff_rec *)r;
        day_array_rec **half[3] = {&p->clinic_am, &p->clinic_pm, &p->clinic_eve};
        for (auto *h : half)
            if (!*h) *h = new_day_array(p->id);
        return *half[clinic_half < 3 ? clinic_half : 0];
    }
    if (!r->days) {
        r->base_days = r->days = new_day_array(r->id);
        if (r->days && kind == OBJ_STAFF) tally_single_row(r);
    }
    return r->days;
}

// Counts one row; answers 1 when the walk ends at it.
static int count_row(obj_rec *r, int *count, int n, obj_rec **prev) {
    (*count)++;
    if (row_count_hook && n == ROW_COUNT_ONLY && !row_search_id) row_count_hook(*count, r);
    // The by-service view repeats a service for each person row it needs.
    if (row_collect && *count <= ROW_LIMIT && (r != *prev || transposed_view)) {
        row_collect[row_collect_count++] = r;
        row_collect[row_collect_count] = nullptr;
        *prev = r;
    }
    if (row_search_id && r->id == row_search_id) {
        row_search_found = *count;
        return 1;
    }
    return *count == n;
}

day_array_rec *select_row(int n) {
    int line_mode = shift_page || call_page || person_view;
    if (fixed_row_obj) {
        // The views' one row (the person view's person) is also the only
        // row a walk collects.
        cur_row = fixed_row_obj;
        if (row_collect) {
            row_collect[0] = fixed_row_obj;
            row_collect[1] = nullptr;
            row_collect_count = 1;
        }
        return cur_row->days;
    }
    cur_row = n == 0 ? cpg : nullptr;
    cur_row_is_sub = 0;
    cur_subrow = 0;
    if (!cpg) return nullptr;
    if (n == 0) {
        if (!cpg->days) cpg->base_days = cpg->days = new_day_array(cpg->id);
        return cpg->days;
    }
    // The site coverage view lists the sites in their list order.
    int kind = site_coverage_view ? OBJ_SITE : row_heading_kind();
    if (row_collect) row_collect_count = 0;
    int count = 0, cache = -1;
    obj_rec *prev = nullptr;
    const page_rec *span = acad_sched ? nullptr : span_page();
    for (obj_rec *r = kind ? first_obj(kind) : nullptr; r && count < (n > ROW_LIMIT ? n : ROW_LIMIT + 1);
         r = r->next) {
        if (!record_shows(r, kind, line_mode, &cache)) continue;
        service_rec *s = kind == OBJ_SERVICE ? (service_rec *)r : nullptr;
        int slots = s ? sub_row_slots(s) : 0;
        if (slots > 0 && shows_member_lines(s, line_mode)) {
            int position = 0;
            for (int k = 0; k < slots && k < SUBROW_LIMIT; k++) {
                service_rec *l = member_line(s, k);
                if (l) position++;
                // A condensed service's later lines show in its first line's cells.
                if (!line_listed(s, l, position) || !counts_as_row(l, OBJ_LINE, span)) continue;
                if (count_row(l, &count, n, &prev)) {
                    if (row_search_id) return nullptr;
                    cur_subrow = k;
                    return take_row(l, OBJ_LINE, s);
                }
            }
            continue;
        }
        if ((s || kind == OBJ_CLINIC) && transposed_view) {
            // A clinic of the clinic staffing report keeps one row when
            // nobody works it.
            int need = tally_service_rows((service_rec *)r);
            if (kind == OBJ_CLINIC && need < 1) need = 1;
            for (int k = 0; k < need && k < SUBROW_LIMIT; k++)
                if (count_row(r, &count, n, &prev)) {
                    if (row_search_id) return nullptr;
                    cur_subrow = k;
                    return take_row(r, kind, nullptr);
                }
            continue;
        }
        if (!counts_as_row(r, kind, span)) continue;
        if (count_row(r, &count, n, &prev)) return row_search_id ? nullptr : take_row(r, kind, nullptr);
    }
    // No row selected: the walk counted the rows.
    if (count > ROW_LIMIT && !transposed_view) count = ROW_LIMIT;
    if (person_view && calendar_view) count = 1;
    if (!swapped_axes) {
        table_row_count = page_row_count = count;
        if (!row_search_id) cpg->rows = count;
    } else {
        page_col_count = count;
    }
    visible_row_count = count;
    return nullptr;
}

// select_row already answers the clinic layer's half-day array.
day_array_rec *row_day_array(int n) {
    return select_row(n);
}

day_array_rec *row_xcov_days(int n, int blocks, int16_t **block_svc) {
    if (block_svc) *block_svc = nullptr;
    if (!block_page) return nullptr;
    select_row(n);
    if (!cur_row || !find_in_list(cur_row->id, staff_list)) return nullptr;
    staff_rec *p = (staff_rec *)cur_row;
    if (!p->xc_days) return nullptr;
    if (blocks && block_view) {
        if (block_svc) *block_svc = p->xc_block_svc;
        return nullptr;
    }
    return p->xc_days;
}

// ============================================================================
// Row numbers, copies of lines, marks
// ============================================================================

int number_rows(int flags) {
    if (!cpg) return 0;
    int before = page_row_count;
    int kind = row_heading_kind();
    if ((flags & ~(NR_REPAINT | NR_CLEAR_BELOW | NR_RELAYOUT)) == 0 && !(flags & NR_REPAINT)) {
        if (svc_rows && !clinic_layer) {
            for (obj_rec *o = line_list; o; o = o->next) o->row = 0;
            for (obj_rec *o = service_list; o; o = o->next) o->row = 0;
        } else {
            for (obj_rec *o = first_obj(kind); o; o = o->next) o->row = 0;
        }
    }
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    int lo = 0, hi = 0;
    for (int r = 1; r <= rows; r++) {
        select_row(r);
        if (!cur_row) continue;
        if (cur_row->row != r) {
            if (!lo) lo = r;
            hi = r;
        }
        cur_row->row = r;
    }
    int repainted = 0;
    if ((flags & NR_REPAINT) && lo) {
        if (calendar_view || class_view)
            full_redraw();
        else
            redraw_cells(0, lo, page_col_count, hi);
        repainted = 1;
    }
    if (rows < before && cursor_row > rows) cursor_row = rows > 0 ? rows : 0;
    return repainted;
}

int dup_line(service_rec *line, int n, int redraw) {
    if (!line || n < 1) return 0;
    service_rec *svc = (service_rec *)find_obj(OBJ_SERVICE, line->parent);
    if (!svc || svc->nlines < 0) return 0;
    int slots = svc_line_slots(svc);
    int pos = -1;
    for (int k = 0; k < slots; k++)
        if (svc->members[k] == line->id) pos = k;
    // The member list holds 120 ids and nlines is a signed byte: both bound
    // the copies.
    if (pos < 0 || pos + n >= MAX_MEMBERS - 1 || slots + n >= MAX_MEMBERS - 1 || svc->nlines + n > 127)
        return 0;
    for (int k = slots - 1; k > pos; k--) svc->members[k + n] = svc->members[k];
    int prev = line->id;
    const size_t from = offsetof(obj_rec, kind_field);
    for (int i = 1; i <= n; i++) {
        if (!new_obj(OBJ_LINE, line->name)) return 0;
        service_rec *c = (service_rec *)found_obj;
        // Every field from the class on is the line's, except what each
        // record owns: its day arrays, custom times, work pointers, split
        // arrays, templates, note chains and texts.
        service_rec keep = *c;
        memcpy((char *)c + from, (const char *)line + from, sizeof(obj_rec) - from);
        memcpy((char *)c + sizeof(obj_rec), (const char *)line + sizeof(obj_rec),
               sizeof(service_rec) - sizeof(obj_rec));
        c->scratch = nullptr;
        c->notes = nullptr;
        c->xpay = c->pajv = nullptr;
        c->vajv = nullptr;
        c->wohd = nullptr;
        c->fill_work[0] = c->fill_work[1] = nullptr;
        c->custom_times = c->custom_offsets = nullptr;
        c->spid = c->sptm = c->twsi = c->twtm = nullptr;
        c->finl = nullptr;
        c->tpl = keep.tpl;
        c->named_templates = nullptr;
        for (int t = 0; t < 3; t++) c->tally_work[t] = keep.tally_work[t] ? c->tally_store[t] : nullptr;
        c->spgr = c->fnot = nullptr;
        str_set(line->wohd, &c->wohd);
        str_set(line->spgr, &c->spgr);
        str_set(line->fnot, &c->fnot);
        c->gmri = nullptr;
        c->overflow_days = nullptr;
        c->link_marks = c->saved_days = c->day_marks = nullptr;
        c->cemo = nullptr;
        str_set(line->cemo, &c->cemo);
        c->req.block_rows = nullptr;
        copy_block_req_rows(line->req, c->req);
        svc->members[pos + i] = (int16_t)c->id;
        move_obj(OBJ_LINE, c->id, prev, 1, 0);
        prev = c->id;
    }
    set_svc_line_slots(svc, slots + n);
    // The copies took the line's place in a condensed group: they follow it.
    number_condensed_lines(svc);
    cursor_row++;
    if (redraw) {
        full_redraw();
        refresh_all_views();
    }
    return 1;
}

void clear_obj_scratch_ptrs(int keep) {
    if (keep) return;
    for (int k = 0; k < OBJ_KINDS; k++)
        for (obj_rec *o = first_obj(k); o; o = o->next) o->scratch = nullptr;
}

void set_all_marks(int v) {
    for (int k = 0; k < OBJ_KINDS; k++)
        for (obj_rec *o = first_obj(k); o; o = o->next) o->mark = (uint8_t)v;
}

// The block page of a person's staff type, when it has been tallied.
static page_rec *tallied_type_page(const obj_rec *person) {
    if (!person || find_in_list(person->id, staff_list) != person) return nullptr;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (p->kind_field == PAGE_BLOCK && p->staff_type == person->kind_field && p->tallied) return p;
    }
    return nullptr;
}

page_rec *switch_skill_page(page_rec *page, int follow_cursor) {
    page_rec *target = page;
    if (follow_cursor && class_view && block_page && block_view) {
        select_row(cursor_row);
        page_rec *own = tallied_type_page(cur_row);
        if (own) target = own;
    }
    page_rec *before = cpg;
    if (target) set_cur_page(target);
    return before;
}

// ============================================================================
// Related rows
// ============================================================================

int related_rows_span(int col1, int col2, int repaint, int span[2]) {
    span[0] = span[1] = 0;
    if (!cpg || !svc_rows) return 0;
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count < ROW_LIMIT ? page_row_count : ROW_LIMIT;
    for (int r = 1; r <= rows; r++) {
        day_array_rec *d = select_row(r);
        if (!cur_row) continue;
        int related = coverage_rule_of((service_rec *)cur_row) != 0;
        if (!related && related_value && d && related_index >= 1 && related_index <= DAY_LAST_INDEX)
            related = (d->v[related_index] & 0x0fff) == related_value;
        if (!related) continue;
        if (!span[0]) span[0] = r;
        span[1] = r;
    }
    if (repaint && span[0]) redraw_cells(col1, span[0], col2, span[1]);
    return span[0] != 0;
}

int repaint_related_rows(int col1, int col2, int value) {
    related_value = value;
    related_index = column_day_index(cursor_col);
    int span[2];
    int any = related_rows_span(col1, col2, 1, span);
    related_value = related_index = 0;
    return any;
}
