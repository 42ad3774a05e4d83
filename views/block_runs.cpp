// Block cells that hold more than one service. See block_runs.h.
//
// The walk over a column's days is bounded three ways: by the column's own
// length, by the page's last day and by the last day index of every day
// array, so a damaged block layout never reads past a person's days.
#include "views/block_runs.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/settings.h"
#include "views/cell_sizes.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/text_layout.h"

int16_t never_blue_ids[NEVER_BLUE_MAX];
int never_blue_count;
service_rec *split_half1, *split_half2;
[[maybe_unused]] static const int split_half1_watched = watch_record(&split_half1);
[[maybe_unused]] static const int split_half2_watched = watch_record(&split_half2);
char split_name1[NAME_SIZE], split_name2[NAME_SIZE];
int split_sep_w;

static const char SPLIT_SEP[] = " | ";

int collect_never_blue() {
    never_blue_count = 0;
    if (settings.show_all_blue) return 0;
    for (obj_rec *o = first_obj(OBJ_SERVICE); o && never_blue_count < NEVER_BLUE_MAX; o = o->next)
        if (((service_rec *)o)->nobl) never_blue_ids[never_blue_count++] = (int16_t)o->id;
    return never_blue_count;
}

// ============================================================================
// Split halves
// ============================================================================

int split_run_halves(const int16_t *days, int first, int second, int n, int first_len) {
    if (n <= 0 || first_len <= 0 || first_len >= n) return -1;
    int changed = 0, changed1 = 0, changed2 = 0;
    for (int i = 0; i < n; i++) {
        int v = days[i];
        int in_first = i < first_len;
        if (v == first || v == second) {
            // A day of one part showing the other part's service breaks the split.
            if (in_first && v != first) return -1;
            if (!in_first && v != second) return -1;
            continue;
        }
        changed++;
        if (in_first)
            changed1++;
        else
            changed2++;
    }
    int second_len = n - first_len;
    if (changed > 0.4 * n) return -1;
    if (changed1 * 2 > first_len || changed2 * 2 > second_len) return -1;
    return changed;
}

int drop_run(int id, run_list_rec *runs) {
    int k = 0;
    for (int i = 0; i < runs->count; i++) {
        if (runs->ids[i] == id) continue;
        runs->ids[k] = runs->ids[i];
        runs->texts[k] = runs->texts[i];
        runs->lens[k] = runs->lens[i];
        runs->colors[k] = runs->colors[i];
        runs->first_day[k] = runs->first_day[i];
        runs->last_day[k] = runs->last_day[i];
        k++;
    }
    return runs->count = k;
}

// ============================================================================
// Runs of a column
// ============================================================================

// Whether a service may be one half of a recognised split: vacations,
// meetings and the placeholder kind never are.
static int split_candidate(const service_rec *s) {
    if (!s) return 0;
    if ((int8_t)s->line_kind == -7) return 0;
    if (!s->vhrs && (str_prefix_nocase("Vac", s->name) || str_prefix_nocase("CME", s->name))) return 0;
    return 1;
}

// Moves first and last inward to days the service works (its weekday mask);
// 0 when no working day is left.
static int trim_to_weekdays(const service_rec *s, int *first, int *last) {
    if (!s || (s->weekdays & 127) == 127) return 1;
    while (*first <= *last && !(s->weekdays & (1 << weekday_plain(day_of_index(*first))))) (*first)++;
    while (*last >= *first && !(s->weekdays & (1 << weekday_plain(day_of_index(*last))))) (*last)--;
    return *first <= *last;
}

// Appends a run's text "%s %s%s" (name, first day, "-" and the last day);
// 0 when the text buffer is full.
static int add_run(run_list_rec *runs, int id, int first, int last, int own_service) {
    if (runs->count >= RUN_MAX) return 0;
    char from[DATE_TEXT_SIZE], to[DATE_TEXT_SIZE + 1] = "";
    date_md(day_of_index(first), from, '/');
    if (last > first) {
        to[0] = '-';
        date_md(day_of_index(last), to + 1, '/');
    }
    const char *name = "--";
    if (id) {
        obj_rec *o = find_obj(OBJ_SERVICE, id);
        name = o ? o->name : "?";
    }
    char text[NAME_SIZE + 2 * DATE_TEXT_SIZE + 4];
    int n;
    if (own_service)
        n = last > first ? snprintf(text, sizeof text, "%s - %s", from, to + 1)
                         : snprintf(text, sizeof text, "%s", from);
    else
        n = snprintf(text, sizeof text, "%s %s%s", name, from, to);
    if (n < 0) return 0;
    if (n >= (int)sizeof text) n = (int)sizeof text - 1;
    if (runs->used + n + 1 > RUN_TEXT_SIZE) return 0;
    char *dst = runs->buf + runs->used;
    mem_copy(text, dst, n);
    dst[n] = 0;
    runs->used += n + 1;
    int k = runs->count++;
    runs->ids[k] = (int16_t)id;
    runs->texts[k] = dst;
    runs->lens[k] = n;
    runs->colors[k] = 1;
    runs->first_day[k] = first;
    runs->last_day[k] = last;
    return 1;
}

// Tries the pairings of the column's distinct services; returns 1 with the
// pair of the split needing the fewest changed days.
static int find_split(const int16_t *days, int n, int half, const int16_t *svc, int nsvc, int pair[2]) {
    static const int pairings[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    int best = -1;
    for (const auto &pp : pairings) {
        if (pp[1] >= nsvc) continue;
        int a = svc[pp[0]], b = svc[pp[1]];
        if (!split_candidate((service_rec *)find_obj(OBJ_SERVICE, a)) ||
            !split_candidate((service_rec *)find_obj(OBJ_SERVICE, b)))
            continue;
        // The first part's service is whichever the column begins with.
        int first = a, second = b;
        for (int i = 0; i < n; i++) {
            if (days[i] == a || days[i] == b) {
                if (days[i] == b) first = b, second = a;
                break;
            }
        }
        int changed = split_run_halves(days, first, second, n, half);
        if (changed < 0) continue;
        if (best < 0 || changed < best) {
            best = changed;
            pair[0] = first;
            pair[1] = second;
        }
    }
    return best >= 0;
}

// The last day index a walk over the current page may read.
static int page_last_index() {
    int last = DAY_LAST_INDEX;
    if (cpg && cpg->ndays > 0) {
        int end = day_index(cpg->jd + cpg->ndays - 1);
        if (end >= 1 && end < last) last = end;
    }
    return last;
}

// Draws the runs left in the list above the main text and moves pos->y.
static void draw_runs(run_list_rec *runs, const rect_rec *r, point_rec *pos) {
    if (runs->count <= 0 || !repaint_on) return;
    int size = cell_line_px() - (printing && runs->count > 1 ? cell_px(3) : cell_px(2));
    if (!printing) {
        if (cell_font_px() > 1.6 * size) size += 3;
        if (runs->count == 1 && size < cell_line_px()) size += 1;
    }
    int cell_h = font_select(size, 0);
    int step = (int)(0.8 * cell_h);
    if (step < 1) step = 1;
    int height = r->bottom - r->top + 1;
    int y = r->top + step;
    if (height > 2 * step + step / 2) y += (height - 2 * step) / 4;
    int cx = (r->left + r->right) / 2;
    float scale = text_scale;
    set_text_scale(0);
    set_text_colors(1, -2);
    // A run wider than the cell is cut at its edges, not written over the
    // neighbouring cells.
    rect_rec outer, inner;
    get_clip_rect(&outer);
    intersect_rect(&inner, &outer, r);
    set_clip_r(&inner);
    for (int i = 0; i < runs->count; i++) {
        char text[RUN_TEXT_SIZE];
        snprintf(text, sizeof text, "%s", runs->texts[i]);
        int more = i + 1 < runs->count;
        if (more && y + step > r->bottom - 1.4 * cell_font_px()) {
            snprintf(text, sizeof text, "%s + . .", runs->texts[i]);
            more = 0;
        }
        // Centred; a run wider than the cell starts at its left edge, so that
        // the service's name reads from its beginning and only the dates' end
        // is cut.
        int w = text_width(text, str_len(text));
        int x = cx - w / 2;
        if (w > r->right - r->left - 2) x = r->left + 2;
        draw_text_at(text, x, y);
        pos->y += step / 2;
        if (!more) break;
        y += step;
    }
    set_clip_r(&outer);
    set_text_scale(scale);
    // Too little room left for the main text: put it at the cell's bottom.
    if (pos->y > r->bottom - 0.1 * cell_font_px()) {
        int y2 = r->bottom - (int)(0.1 * cell_font_px());
        int left = y2 - y;
        if (left > 0) y2 -= left / 2;
        pos->y = y2;
    }
    font_select(cell_font_px(), 0);
}

int block_cell_runs(staff_rec *person, const rect_rec *r, int col, point_rec *pos, int pair[2], char *name,
                    int size, run_list_rec *runs) {
    if (!person || !cpg) return 0;
    if (name && size > 0) name[0] = 0;
    // A person of a staff type with its own block page reads that page's columns.
    page_rec *own = find_skill_page(person->kind_field);
    page_rec *saved = nullptr;
    if (own && own != cpg && own->col_unit != cpg->col_unit) saved = set_cur_page_units(own, 1);
    int first = column_day_index(col);
    int result = 0;
    if (first >= 1 && first <= DAY_LAST_INDEX && person->days) {
        int len = block_length(col), half = block_half(col);
        // The main assignment: the block's service on block columns, else the
        // service of the column's first day.
        int block_svc = col_days == 0 && col >= 0 && col < MAX_BLOCKS ? person->block_svc[col] : 0;
        if (!block_svc && person->days) block_svc = person->days->v[first];
        int last = first + len - 1;
        int bound = page_last_index();
        if (last > bound) last = bound;
        run_list_rec local;
        if (!runs) runs = &local;
        runs->count = runs->used = 0;
        const int16_t *v = person->days->v;
        for (int d = first; d <= last && runs->count < RUN_MAX;) {
            int e = d;
            while (e + 1 <= last && v[e + 1] == v[d]) e++;
            int a = d, b = e;
            service_rec *s = v[d] > 0 ? (service_rec *)find_obj(OBJ_SERVICE, v[d]) : nullptr;
            if (trim_to_weekdays(s, &a, &b)) {
                int own_svc = transposed_view && cur_row && cur_row->id == v[d];
                if (!add_run(runs, v[d], a, b, own_svc)) break;
            }
            d = e + 1;
        }
        result = 1;
        // Two or three services: perhaps a split block the record does not hold.
        if (runs->count > 1 && last >= first) {
            int16_t svc[3];
            int nsvc = 0, candidates = 0, many = 0;
            for (int d = first; d <= last && d <= DAY_LAST_INDEX; d++) {
                int id = v[d];
                if (d > first && id == v[d - 1]) continue;
                int seen = 0;
                for (int k = 0; k < nsvc; k++) seen |= svc[k] == id;
                if (seen) continue;
                if (nsvc == 3) {
                    many = 1;
                    break;
                }
                svc[nsvc++] = (int16_t)id;
                candidates += split_candidate((service_rec *)find_obj(OBJ_SERVICE, id));
            }
            int p[2] = {0, 0};
            if (!many && (nsvc == 3 || candidates == 2) &&
                find_split(v + first, last - first + 1, half, svc, nsvc, p)) {
                if (pair) pair[0] = p[0], pair[1] = p[1];
                drop_run(p[0], runs);
                drop_run(p[1], runs);
                result = 2;
            }
        }
        if (r && pos) {
            if (result != 2) {
                int listed = 0;
                for (int i = 0; i < runs->count; i++) listed |= runs->ids[i] == block_svc;
                if (!listed && runs->count > 0 && name && size > 0) {
                    obj_rec *o = find_obj(OBJ_SERVICE, runs->ids[0]);
                    snprintf(name, size, "%s", o ? o->name : "");
                }
                drop_run(block_svc, runs);
            }
            if (transposed_view && cur_row) drop_run(cur_row->id, runs);
            for (int i = 0; i < never_blue_count; i++) drop_run(never_blue_ids[i], runs);
            draw_runs(runs, r, pos);
        }
    }
    if (saved) set_cur_page_units(saved, 1);
    return result;
}

// ============================================================================
// Split pairs
// ============================================================================

static int locks(const service_rec *s) {
    return s && s->lok;
}

static int same_style(const service_rec *a, const service_rec *b) {
    int sa = a ? a->kind_bytes[KB_BIU] : 0, sb = b ? b->kind_bytes[KB_BIU] : 0;
    return sa == sb;
}

// The colour of one half's name.
static int half_color(const service_rec *s, int color) {
    if (settings.color_by_type) return s ? (s->color ? s->color : 15) : 15;
    if (locks(s)) return 7;
    return color;
}

// Draws one half (text, or the arrow) from x; returns its width.
static int draw_half(const service_rec *s, const char *name, int x, int y, int color, int arrow_w) {
    if (arrow_w > 0) {
        int c = half_color(s, color);
        int mid = y - font_cell_h / 3;
        draw_line(x, mid, x + arrow_w, mid, c);
        return arrow_w;
    }
    text_style_set(s ? s->kind_bytes[KB_BIU] : 0);
    set_text_colors(half_color(s, color), -2);
    int w = text_width(name, str_len(name));
    draw_text_at(name, x, y);
    text_style_set(0);
    return w;
}

const char *draw_split_pair(const char *text, int font_size, point_rec *pos, int color, int arrow) {
    if (font_size > 0) font_select(font_size, 0);
    int plain = !settings.color_by_type &&
                (export_mode == 1 || (same_style(split_half1, split_half2) && !locks(split_half1) &&
                                      !locks(split_half2) && !arrow));
    if (plain) {
        pos->x -= text_width(text, str_len(text)) / 2;
        return text;
    }
    int arrow_w = font_cell_h;
    int w1 = arrow == 1 ? arrow_w : text_width(split_name1, str_len(split_name1));
    int w2 = arrow == 3 ? arrow_w : text_width(split_name2, str_len(split_name2));
    int sep = split_sep_w > 0 ? split_sep_w : text_width(SPLIT_SEP, 3);
    float scale = text_scale;
    set_text_scale(0);
    int x = pos->x - (w1 + sep + w2) / 2;
    x += draw_half(split_half1, split_name1, x, pos->y, color, arrow == 1 ? arrow_w : 0);
    if (arrow == 1) {
        // The head points at the separator.
        int head = arrow_w / 4, mid = pos->y - font_cell_h / 3;
        draw_line(x, mid, x - (int)(0.8 * head), mid - head, half_color(split_half1, color));
        draw_line(x, mid, x - (int)(0.8 * head), mid + head, half_color(split_half1, color));
    }
    text_style_set(0);
    set_text_colors(color, -2);
    draw_text_at(SPLIT_SEP, x, pos->y);
    x += sep;
    if (arrow == 3) {
        int head = arrow_w / 4, mid = pos->y - font_cell_h / 3;
        draw_line(x, mid, x + (int)(0.8 * head), mid - head, half_color(split_half2, color));
        draw_line(x, mid, x + (int)(0.8 * head), mid + head, half_color(split_half2, color));
    }
    draw_half(split_half2, split_name2, x, pos->y, color, arrow == 3 ? arrow_w : 0);
    set_text_scale(scale);
    return nullptr;
}
