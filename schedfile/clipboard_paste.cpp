// The paste of native blocks, of plain text into cells, and the Edit
// commands Cut, Copy and Paste.
//
// A block is first copied out of the clipboard and checked whole
// (paste_check): the header's counts and offsets, and every row block the
// walk will read, must lie inside the block's size, else the block is
// treated as absent. The paste then reads only from that checked copy.
//
// A block copied in the other academic year carries the source's staff
// table; persons are then mapped by id, unique id and abbreviation over the
// whole id range, so that a person from id 500 up is not pasted as another.
//
// Index (each part begins at its banner below):
//   - Checking a block
//   - The staff map of a block from another year
//   - Locks
//   - Cell writes
//   - Paste
//   - Plain text into cells
//   - The Edit commands
#include "schedfile/clipboard.h"
#include "schedfile/row_clip.h"

#include <cstring>
#include <vector>

#include "model/abbr.h"
#include "model/assign.h"
#include "model/block_window.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/day_marks.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/seq_rules.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/clipboard.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "schedfile/clipboard_imports.h"
#include "schedfile/paste_setter.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

enum { UNDO_ROW = 1, UNDO_PASTE = 20 };

unsigned char text_paste_running; // a text paste recorded its one undo step
static int cells_written;         // cells the paste under way wrote

// The rule engine's (its header's names meet the cell kinds' here).
void reset_rule_caches();

// ---- Checking a block ----

// Where one copied row's parts lie in the block (0: absent).
struct cb_row_rec {
    size_t image, days, xc, clinic;
};

// A checked block: the header values the paste reads and the row walk.
struct cb_view_rec {
    const uint8_t *p;
    size_t size;
    int rows, cols, first_col, rec, layers, unit, mode;
    size_t staff_at, custom_at;
    int nstaff;
    std::vector<cb_row_rec> row;
};

static int image_ptr_set(const uint8_t *p, size_t at, size_t field) {
    void *ptr;
    memcpy(&ptr, p + at + field, sizeof ptr);
    return ptr != nullptr;
}

// The staff fields of a person's image, copied out to aligned memory.
static void load_image(const cb_view_rec &v, size_t at, std::vector<uint64_t> &store) {
    store.assign((size_t)v.rec / 8 + 1, 0);
    memcpy(store.data(), v.p + at, (size_t)v.rec);
}

static size_t xc_field_offset() {
    static std::vector<uint64_t> probe(sizeof(staff_rec) / 8 + 1, 0);
    staff_rec *s = (staff_rec *)probe.data();
    return (size_t)((const char *)&s->xc_days - (const char *)s);
}

// Fills v from a block of size bytes; 1 when every part lies inside it.
static int paste_check(const uint8_t *p, size_t size, cb_view_rec *v) {
    if (!p || size < CB_HEAD_SIZE) return 0;
    int64_t total = (uint32_t)cb_get32(p, CB_TOTAL);
    if (total < CB_HEAD_SIZE || total > (int64_t)size) return 0;
    v->p = p;
    v->size = (size_t)total;
    v->rows = cb_get32(p, CB_ROWS);
    v->cols = cb_get32(p, CB_COLS);
    v->first_col = cb_get32(p, CB_FIRST_COL);
    v->rec = cb_get32(p, CB_REC_SIZE);
    v->layers = p[CB_CLINIC_LAYERS];
    v->unit = p[CB_UNIT];
    v->mode = p[CB_CLINIC_MODE];
    if (v->rows < 1 || v->cols < 1 || v->first_col < 1 || v->cols > CB_MAX_COLS ||
        v->first_col + v->cols - 1 > CB_MAX_COLS || v->layers > 3 || v->unit > 7)
        return 0;
    if (v->rec != (int)sizeof(staff_rec) && v->rec != (int)sizeof(service_rec)) return 0;
    if ((int64_t)v->rows * v->rec > total - CB_ROWS_AT) return 0;
    v->nstaff = cb_get32(p, CB_STAFF_COUNT);
    v->staff_at = (uint32_t)cb_get32(p, CB_STAFF_AT);
    if (v->staff_at) {
        if (p[CB_STAFF_ENTRY] != CB_STAFF_ENTRY_SIZE || v->nstaff < 0 || v->staff_at < CB_ROWS_AT ||
            (int64_t)v->staff_at + (int64_t)v->nstaff * CB_STAFF_ENTRY_SIZE > total)
            return 0;
    }
    v->custom_at = (uint32_t)cb_get32(p, CB_CUSTOM_AT);
    if (v->custom_at) {
        if (cb_get32(p, CB_CUSTOM_SIZE) != CB_ARRAY_BYTES || v->custom_at < CB_ROWS_AT ||
            (int64_t)v->custom_at + (int64_t)v->rows * CB_ARRAY_BYTES > total)
            return 0;
    }
    int person_image = v->rec == (int)sizeof(staff_rec);
    int page_type = p[CB_PAGE_TYPE];
    v->row.assign((size_t)v->rows, cb_row_rec{0, 0, 0, 0});
    int64_t at = CB_ROWS_AT;
    for (int i = 0; i < v->rows; i++) {
        cb_row_rec &r = v->row[(size_t)i];
        if (at + v->rec > total) return 0;
        r.image = (size_t)at;
        int has_days = image_ptr_set(p, r.image, offsetof(obj_rec, days));
        int has_xc = page_type == PAGE_BLOCK && person_image && image_ptr_set(p, r.image, xc_field_offset());
        at += v->rec;
        if (has_days) r.days = (size_t)at, at += CB_ARRAY_BYTES;
        if (has_xc) r.xc = (size_t)at, at += CB_ARRAY_BYTES;
        if (v->mode && i < CB_CLINIC_ROWS && v->layers)
            r.clinic = (size_t)at, at += (int64_t)v->layers * CB_ARRAY_BYTES;
        if (at > total) return 0;
    }
    return 1;
}

static int array_value(const cb_view_rec &v, size_t array, int index) {
    if (!array || index < 0 || index >= CB_ARRAY_VALUES) return 0;
    return cb_get16(v.p, (int)(array + 2 * (size_t)index));
}

// ---- The staff map of a block from another year ----

// Maps the source's person ids to the open schedule's, over every id the
// staff table names; ids it does not name stay as they are.
static void build_staff_map(const cb_view_rec &v, std::vector<int> &map) {
    int top = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->id > top) top = o->id;
    for (int i = 0; i < v.nstaff; i++) {
        int id = cb_get32(v.p, (int)(v.staff_at + (size_t)i * CB_STAFF_ENTRY_SIZE));
        if (id > top && id < 65536) top = id;
    }
    map.assign((size_t)top + 1, 0);
    for (int i = 0; i <= top; i++) map[(size_t)i] = i;
    for (int i = 0; i < v.nstaff; i++) {
        size_t e = v.staff_at + (size_t)i * CB_STAFF_ENTRY_SIZE;
        int id = cb_get32(v.p, (int)e), unid = cb_get32(v.p, (int)e + 4);
        char abbr[ABBR_SIZE];
        memcpy(abbr, v.p + e + 8, ABBR_SIZE);
        abbr[ABBR_SIZE - 1] = 0;
        if (id < 1 || id > top) continue;
        obj_rec *found = find_obj(OBJ_STAFF, id);
        if (!found && unid) found = find_obj_uid(OBJ_STAFF, unid);
        if (found && str_equal(found->abbr, abbr)) {
            map[(size_t)id] = found->id;
            continue;
        }
        if (found)
            term_printf("Abbrev. doesn't match!  [%d  %d  %s  %s]  [%d  %d  %s]\n", found->id, found->unid,
                        found->abbr, found->name, id, unid, abbr);
        map[(size_t)id] = id;
        obj_rec *by_abbr = nullptr;
        for (obj_rec *o = staff_list; o && !by_abbr; o = o->next)
            if (abbr[0] && str_equal(o->abbr, abbr)) by_abbr = o;
        if (by_abbr) map[(size_t)id] = by_abbr->id;
    }
}

static int map_value(const std::vector<int> &map, int value) {
    if (map.empty() || value <= 0 || (size_t)value >= map.size()) return value;
    return map[(size_t)value];
}

// ---- Locks ----

static int service_locked(int id) {
    if (id <= 0 || id >= 10000) return 0;
    const service_rec *s = (const service_rec *)find_obj(OBJ_SERVICE, id);
    return s && s->lok;
}

static int any_locked_service() {
    for (obj_rec *o = service_list; o; o = o->next)
        if (((service_rec *)o)->lok) return 1;
    return 0;
}

static int ctrl_alt_held() {
    return (key_state(VKEY_CONTROL) & 0x8000) && (key_state(VKEY_MENU) & 0x8000);
}

// ---- Cell writes ----

static void put_day(day_array_rec *d, int index, int value) {
    if (d && index >= 1 && index <= DAY_LAST_INDEX) d->v[index] = (int16_t)value;
}

// Copies n days of a source array from day sd over a target array from td.
static void copy_days(const cb_view_rec &v, size_t src, int sd, day_array_rec *dst, int td, int n,
                      const std::vector<int> &map) {
    for (int k = 0; k < n; k++) put_day(dst, td + k, map_value(map, array_value(v, src, sd + k)));
}

// The clinic and call part of a clinic copy, on a checked block.
static void clinic_layers(const cb_view_rec &v, obj_rec *target, int src_day, int dst_day, int days,
                          int src_row) {
    if (!target || src_row < 0 || src_row >= v.rows) return;
    staff_rec *p = (staff_rec *)target;
    const cb_row_rec &r = v.row[(size_t)src_row];
    std::vector<int> none;
    if ((v.mode & 1) && r.clinic) {
        day_array_rec *half[3] = {p->clinic_am, p->clinic_pm, p->clinic_eve};
        for (int k = 0; k < v.layers; k++)
            if (half[k])
                copy_days(v, r.clinic + (size_t)k * CB_ARRAY_BYTES, src_day, half[k], dst_day, days, none);
    }
    if (v.mode & 2) {
        // Call assignments move with the person: where a line holds the
        // copied cursor-row person on the source day, the target person
        // takes the target day.
        int who = cb_get32(v.p, CB_CLINIC_ROW_ID);
        for (obj_rec *o = line_list; o; o = o->next) {
            day_array_rec *d = o->days;
            if (!d) continue;
            for (int k = 0; k < days; k++) {
                int s = src_day + k, t = dst_day + k;
                if (s < 1 || s > DAY_LAST_INDEX || t < 1 || t > DAY_LAST_INDEX) continue;
                if (d->v[s] == who) d->v[t] = (int16_t)target->id;
            }
        }
    }
}

void paste_clinic_layers(const uint8_t *block, size_t size, obj_rec *target, int src_day, int dst_day,
                         int days, int src_row) {
    cb_view_rec v;
    if (paste_check(block, size, &v)) clinic_layers(v, target, src_day, dst_day, days, src_row);
}

// The block's days of a column of the source page.
static int source_col_days(const cb_view_rec &v, int sc) {
    return v.unit ? cb_get16(v.p, CB_COL_DAYS + 2 * sc) : 1;
}

// The days the block's columns span.
static int block_days(const cb_view_rec &v) {
    int days = 0;
    for (int c = v.first_col; c < v.first_col + v.cols; c++) days += source_col_days(v, c);
    return days;
}

// The source day index of a source column.
static int source_day(const cb_view_rec &v, int sc) {
    if (!v.unit || calendar_view) return cb_get16(v.p, CB_COL_FIRST) + sc - v.first_col;
    return cb_get16(v.p, CB_COL_FIRST + 2 * sc);
}

// Writes a block's halves over a target column's days when the day counts
// of the source and target columns differ.
static void write_block_halves(day_array_rec *d, int tc, int svc, int svc2, int split) {
    if (!d || split == 1) return;
    if (split && svc2) {
        set_day_span(tc, d, svc, 1);
        set_day_span(tc, d, svc2, 2);
    } else {
        set_day_span(tc, d, svc, 0);
    }
}

// One target row of the paste.
static void paste_row(const cb_view_rec &v, int src, int row, int col, int width, const std::vector<int> &map,
                      int custom, int clinic_ok, int locks) {
    day_array_rec *d = select_row(row);
    obj_rec *r = cur_row;
    if (!r) return;
    const cb_row_rec &sr = v.row[(size_t)src];
    int person = 0;
    for (obj_rec *o = staff_list; o && !person; o = o->next) person = o == r;
    staff_rec *p = person ? (staff_rec *)r : nullptr;
    std::vector<int16_t> before;
    if (locks && d) before.assign(d->v, d->v + DAY_ARRAY_LEN);

    std::vector<uint64_t> image;
    const staff_rec *img = nullptr;
    if (block_page && v.rec == (int)sizeof(staff_rec)) {
        load_image(v, sr.image, image);
        img = (const staff_rec *)image.data();
    }
    int cols = page_col_count;
    // A single cell on a page of short blocks extends the person's clinic weeks.
    int single = block_page && v.rows == 1 && v.cols == 1 && width == 1 && cpg->block_count > 13;
    for (int j = 0; j < width; j++) {
        int tc = col + j;
        if (cols > 0 && tc > cols) tc = (tc - 1) % cols + 1;
        int sc = v.first_col + j % v.cols;
        int sd = source_day(v, sc);
        int td = column_day_index(tc);
        int sdays = source_col_days(v, sc);
        int tdays = calendar_view ? 1 : block_length(tc);
        if (tdays < 1) tdays = 1;
        int value = map_value(map, array_value(v, sr.days, sd));

        if (block_page && locks) {
            int now = d && td >= 1 && td <= DAY_LAST_INDEX ? d->v[td] : 0;
            int held = service_locked(now) || service_locked(value);
            if (p && cpg->col_unit && tc < MAX_BLOCKS)
                held |= service_locked(p->block_svc[tc]) || service_locked(p->block_svc2[tc]);
            if (held) {
                if (!ctrl_alt_held()) {
                    locked_paste_count++;
                    continue;
                }
                locked_paste_count = 0;
            }
        }

        cells_written++;
        if (sdays == tdays || !v.unit || calendar_view) {
            if (call_page || shift_page) {
                assign_in_paste = 1;
                int done = assign_cells(tc, row, value, 0, 0);
                assign_in_paste = 0;
                select_row(row);
                if (done) continue;
                if (day_mark_lock(row, td)) continue;
            }
            if (tdays == 1) {
                if (!clinic_page || (v.rows == 1 && v.cols == 1)) put_day(d, td, value);
                if (svc_rows && !p) {
                    service_rec *line = (service_rec *)r;
                    if (line->hbyd & 1) {
                        default_shift_hours(line, value, td);
                    } else if (custom) {
                        int ct =
                            cb_get16(v.p, (int)(v.custom_at + (size_t)src * CB_ARRAY_BYTES + 2 * (size_t)sd));
                        if (ct && sd >= 0 && sd < CB_ARRAY_VALUES && td >= 1 && td <= DAY_LAST_INDEX) {
                            if (!line->custom_times) {
                                line->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
                                if (line->custom_times)
                                    memset(line->custom_times, 0, DAY_ARRAY_LEN * sizeof(int16_t));
                            }
                            if (line->custom_times) line->custom_times[td] = (int16_t)ct;
                        }
                    }
                }
            } else {
                copy_days(v, sr.days, sd, d, td, tdays, map);
                if (single && p) fill_clinic_weeks(p, tc, row, value, 0);
            }
            if (clinic_ok && p) clinic_layers(v, r, sd, td, tdays, src);
            if (sr.xc && p && p->xc_days) copy_days(v, sr.xc, sd, p->xc_days, td, tdays, map);
        } else if (block_page && img && sc < MAX_BLOCKS) {
            // The columns differ in length: the source block's services
            // (its first day's when the block fields are empty) cover the
            // target column's days.
            int svc = img->block_svc[sc] ? img->block_svc[sc] : value;
            write_block_halves(d, tc, svc, img->block_svc2[sc], img->block_split[sc]);
            if (single && p) fill_clinic_weeks(p, tc, row, svc, 0);
            if (sr.xc && p && p->xc_days) {
                int xsvc = img->xc_block_svc[sc] ? img->xc_block_svc[sc] : array_value(v, sr.xc, sd);
                write_block_halves(p->xc_days, tc, xsvc, img->xc_block_svc2[sc], img->xc_block_split[sc]);
            }
        }
    }
    if (locks && d)
        for (int i = 1; i <= DAY_LAST_INDEX; i++)
            if (d->v[i] != before[(size_t)i] && service_locked(before[(size_t)i]))
                d->v[i] = before[(size_t)i];
    tally_single_row(r);
}

// ---- Paste ----

// The block to paste, copied out of the clipboard or cb_copy; empty when
// there is none.
static std::vector<uint8_t> take_block(int from_clipboard) {
    std::vector<uint8_t> out;
    if (from_clipboard) {
        uint8_t *p;
        int was_open = cb_opened;
        gmem_rec *b = cb_lock_format(&p, cb_format(), 0);
        if (b) {
            out.assign(p, p + gmem_size(b));
            gmem_unlock(b);
        }
        if (!was_open) cb_close();
    } else if (cb_copy) {
        uint8_t *p = (uint8_t *)gmem_lock(cb_copy);
        if (p) out.assign(p, p + gmem_size(cb_copy));
        gmem_unlock(cb_copy);
    }
    return out;
}

int paste_native(int col, int row, int flags, int prereq_check, int notice) {
    (void)prereq_check; // the prerequisite marks are drawn by the block cell painter on the repaint
    if (!cpg) return 0;
    int widened = set_block_year_window(0);
    reset_rule_caches();
    paste_old_id = cell_obj_id(cursor_col, cursor_row);

    std::vector<uint8_t> raw = take_block(flags & PASTE_FROM_CLIPBOARD);
    cb_view_rec v;
    int pasted = 0;
    if (raw.empty()) {
        if (paste_text_cells(0)) pasted = paste_text_cells(1);
    } else if (paste_check(raw.data(), raw.size(), &v) && raw[CB_PAGE_TYPE] == (uint8_t)cpg->kind_field &&
               raw[CB_CELL_KIND] == (uint8_t)cursor_cell_kind()) {
        if (clinic_data_mark == CLINIC_PASTE_LENGTH) clinic_data_mark = block_days(v);
        int height = v.rows, width = v.cols;
        int sel[4];
        if (range_selection(sel)) {
            raw[CB_SEL_USED] = 1;
            cb_put32(raw.data(), CB_SELECTION, sel_anchor_col);
            cb_put32(raw.data(), CB_SELECTION + 4, sel_anchor_row);
            cb_put32(raw.data(), CB_SELECTION + 8, sel_end_col);
            cb_put32(raw.data(), CB_SELECTION + 12, sel_end_row);
            col = sel[0];
            row = sel[1];
            height = sel[3] - sel[1] + 1;
            width = sel[2] - sel[0] + 1;
        }
        if (row < 1 || col < 1) height = 0;
        // Every target row has its arrays before the step is recorded, so
        // that the step holds what the paste overwrites.
        for (int i = 0; i < height; i++) {
            select_row(row + i);
            staff_rec *t = cur_row && block_page ? (staff_rec *)cur_row : nullptr;
            int person = 0;
            for (obj_rec *o = staff_list; t && o && !person; o = o->next) person = o == cur_row;
            if (person && v.row[(size_t)(i % v.rows)].xc && !t->xc_days) t->xc_days = new_day_array(t->id);
        }
        if (height && (flags & PASTE_UNDO) && !text_paste_running) {
            if (height == 1) {
                select_row(row);
                if (cur_row) undo_push(UNDO_ROW, cur_row, 0, 0);
            } else {
                void *copy = cb_copy_block(raw.data(), raw.size());
                if (!copy || !undo_push(UNDO_PASTE, (obj_rec *)copy, width + 65536 * height, 0))
                    local_free(copy);
            }
        }

        std::vector<int> map;
        if ((flags & PASTE_FROM_CLIPBOARD) && v.staff_at && cb_get32(raw.data(), CB_YEAR) != sched_year)
            build_staff_map(v, map);
        int custom = (flags & PASTE_FROM_CLIPBOARD) && v.custom_at && settings.paste_custom_times;
        int clinic_ok =
            (v.mode & 3) && service_list && cb_get32(raw.data(), CB_FIRST_SVC_UNID) == service_list->unid;
        int locks = block_page && any_locked_service();
        // In the all-staff view the rows are the persons as shown there.
        cells_written = 0;
        for (int i = 0; i < height; i++)
            paste_row(v, i % v.rows, row + i, col, width, map, custom, clinic_ok, locks);
        pasted = cells_written > 0;
        if (height > 0) mark_modified();

        if (pasted && height == 1 && width == 1 && paste_old_id == 0 && settings.move_after_entry) {
            if (settings.move_after_entry == 1 && cursor_col < page_col_count) cursor_col++;
            if (settings.move_after_entry == 2 && cursor_row < page_row_count) cursor_row++;
        }
        if (pasted) {
            int wrapped = col + width - 1 > page_col_count;
            // A block page's rows show their recounted tallies at the right.
            if (wrapped || block_page) {
                redraw_cells(0, row, page_col_count, row + height - 1);
            } else {
                // The touched columns, and as many days either side as the
                // runs of the persons in the cursor cell before and after the
                // paste reach.
                obj_rec *line = cell_obj(0, row);
                int line_id = line && find_obj(OBJ_LINE, line->id) == line ? line->id : 0;
                int c1 = col, c2 = col + width - 1;
                widen_by_seq_margin(&c1, &c2, paste_old_id > 0 ? paste_old_id : 0, line_id);
                redraw_cells(c1, row, c2, row + height - 1);
            }
            paste_rehighlight(paste_old_id, cell_obj_id(cursor_col, cursor_row));
            refresh_all_views();
        }
    }
    if (widened) set_block_year_window(1);
    if (notice == 1) locked_paste_notice();
    if (notice == -1) locked_paste_count = 0;
    paste_old_id = -1;
    return pasted;
}

void locked_paste_notice() {
    if (!locked_paste_count) return;
    locked_paste_count = 0;
    msg_ok("Some or all of the operation could not be completed due to locked rotation assignments.");
}

void paste_rehighlight(int old_id, int new_id) {
    // The spouse conflicts and the highlight of matching cells are not in
    // the program yet; the cursor cell is repainted when it holds neither.
    int now = cell_obj_id(cursor_col, cursor_row);
    if (now != old_id && now != new_id) redraw_cells(cursor_col, cursor_row, cursor_col, cursor_row);
}

// ---- Plain text into cells ----

enum { TEXT_FIELD_KEEP = 200, TEXT_FIELD_MAX = 40 };

int text_cells_scan(const char *text, int *lines, int *width,
                    void (*fn)(int line, int field, const char *text, void *ctx), void *ctx) {
    int line = 0, field = 0, widest = 0, last_line = 0, ok = 1;
    const char *s = text ? text : "";
    for (;;) {
        // One field: up to TAB, CR, LF or the end, blanks trimmed.
        const char *start = s;
        while (*s && *s != '\t' && *s != '\r' && *s != '\n') s++;
        const char *end = s;
        while (start < end && *start == ' ') start++;
        while (end > start && end[-1] == ' ') end--;
        int len = (int)(end - start);
        if (len > TEXT_FIELD_MAX) ok = 0;
        if (len) {
            char buf[TEXT_FIELD_KEEP + 1];
            int keep = len < TEXT_FIELD_KEEP ? len : TEXT_FIELD_KEEP;
            memcpy(buf, start, (size_t)keep);
            buf[keep] = 0;
            if (fn) fn(line, field, buf, ctx);
            if (field + 1 > widest) widest = field + 1;
            last_line = line + 1;
        }
        char c = *s;
        if (c == 0) break;
        s++;
        if (c == '\t') field++;
        if (c == '\r') {
            line++;
            field = 0;
        }
    }
    if (lines) *lines = last_line < 1 ? 1 : last_line;
    if (width) *width = widest < 1 ? 1 : widest;
    return ok;
}

struct text_paste_ctx {
    int row0, col0, rows_added, wrapped;
};

static void paste_field(int line, int field, const char *text, void *vp) {
    text_paste_ctx *c = (text_paste_ctx *)vp;
    int row = c->row0 + line;
    int col = c->col0 + field;
    int cols = page_col_count > 0 ? page_col_count + 1 : 1;
    if (col >= cols) {
        col %= cols;
        c->wrapped = 1;
    }
    if (row > page_row_count) {
        // A row past the last: a new empty person row on person pages.
        if (svc_rows || !new_obj(OBJ_STAFF, "<>")) return;
        count_page_rows();
        c->rows_added = 1;
        if (row > page_row_count) return;
    }
    cursor_row = row;
    cursor_col = col;
    if (col == 0) {
        select_row(row);
        if (!cur_row) return;
        str_copy_n(text, cur_row->name, NAME_SIZE - 1);
        int kind = row_heading_kind();
        if (kind >= 0) assign_abbr(cur_row, kind);
        mark_modified();
        return;
    }
    set_cursor_cell(0, text, 0);
}

int paste_text_cells(int apply) {
    if (!cpg || transposed_view || class_view || person_view) return 0;
    if (!clip_format_available(CLIP_TEXT)) return 0;
    char *text = nullptr;
    clipboard_text(nullptr, 0, &text);
    if (!text) return 0;
    int lines, width;
    int ok = text_cells_scan(text, &lines, &width, nullptr, nullptr);
    if (ok) {
        text_paste_lines = lines;
        text_paste_width = width;
    }
    if (!apply || !ok || cursor_row < 1) {
        str_free(&text);
        return apply ? 0 : ok;
    }

    int col0 = cursor_col, row0 = cursor_row;
    refresh_hold++;
    unsigned char keep_fill = settings.autofill_on;
    if (lines > 1 && width > 4) settings.autofill_on = 0;
    // One undo step for the whole area; the cells pasted one by one below
    // record nothing more. The rows have their arrays first, so that the
    // step holds what the paste overwrites.
    for (int i = lines - 1; i >= 0; i--) select_row(row0 + i);
    if (lines == 1) {
        if (cur_row) undo_push(UNDO_ROW, cur_row, 0, 0);
    } else {
        undo_push(UNDO_PASTE, nullptr, width + 65536 * lines, 0);
    }
    text_paste_running = 1;
    text_paste_ctx ctx = {row0, col0, 0, 0};
    text_cells_scan(text, nullptr, nullptr, paste_field, &ctx);
    text_paste_running = 0;
    settings.autofill_on = keep_fill;
    refresh_hold--;
    cursor_col = col0;
    cursor_row = row0;
    if (ctx.rows_added || ctx.wrapped)
        full_redraw();
    else
        redraw_cells(col0, row0, col0 + width - 1, row0 + lines - 1);
    refresh_all_views();
    str_free(&text);
    return 1;
}

// ---- The Edit commands ----

void cut_command() {
    if (copy_cells(1)) set_cursor_cell(0, nullptr, 1);
}

void copy_command() {
    int widened = set_block_year_window(0);
    copy_cells(1);
    if (widened) set_block_year_window(1);
}

int (*request_packet_hook)(int mode);

int can_paste() {
    if (request_packet_hook && request_packet_hook(0)) return 1;
    if (cpg && cursor_col >= 1 && cursor_row >= 1 && (calendar_view || cursor_col <= page_col_count) &&
        cursor_row <= page_row_count && clip_format_available(cb_format()))
        return 1;
    if (hours_paste_text(0) || paste_clinics(0) || check_row_clipboard()) return 1;
    return cpg && cursor_row >= 1 && paste_text_cells(0);
}

void paste_command() {
    // A requests packet merges through its own reader, which takes only
    // the packet's tags from it and records one undo step.
    if (requests_packet_on_clipboard()) {
        if (request_packet_hook) request_packet_hook(1);
        return;
    }
    if (hours_paste_text(1) || paste_clinics(1) || paste_block_assignments(1)) return;
    paste_native(cursor_col, cursor_row, PASTE_FROM_CLIPBOARD | PASTE_UNDO, 1, 1);
}
