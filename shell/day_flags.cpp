// Per-day flag bits of a row: setting, clearing and testing them over a
// day, a selection, the page's span or the days after the publish date.
#include "shell/day_flags.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/range_sel.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "shell/messages.h"
#include "shell/popup_items.h"
#include "tally/box_refresh.h"
#include "views/redraw.h"

unsigned char day_flag_guard;
unsigned char flag_range_mode;
int flag_days_set, flag_days_counted;
int flag_new_value;

static const int16_t no_flags[DAY_ARRAY_LEN] = {};

// The row's flag array, made when missing and make is set; null when none.
static day_array_rec *flags_of(obj_rec *row, int make) {
    if (!row->xpay && make) row->xpay = new_day_array(row->id);
    return row->xpay;
}

void toggle_day_flag(obj_rec *row, int day, int bit) {
    if (!row || day < 1 || day > DAY_LAST_INDEX) return;
    day_array_rec *f = flags_of(row, 1);
    if (!f) return;
    int v = (uint16_t)f->v[day];
    if (v & (bit << 1))
        v &= ~(bit << 1);
    else
        v ^= bit;
    f->v[day] = (int16_t)v;
    if (bit == DF_EXTRA_PAY && !(v & DF_EXTRA_PAY) && row->pajv) row->pajv->v[day] = 0;
}

int day_flag_counts(const short *flags, const short *values, int day, int bit) {
    (void)flags;
    if (bit != DF_LOCK || !flag_range_mode) return 1;
    if (values && values[day] != 0) return 1;
    return (popup_keys() & KEY_MOD_SHIFT) != 0;
}

// The days [from, to] and rows [top, bottom] a call works on; 0 for a
// single day without a selection.
static int flag_range(int day, int range, int *from, int *to, int *top, int *bottom) {
    int sel[4];
    if (range_selection(sel)) {
        int a[2], b[2];
        col_day_span(sel[0], 0, a);
        col_day_span(sel[2], 0, b);
        *from = a[0], *to = b[1] - 1, *top = sel[1], *bottom = sel[3];
        return 1;
    }
    int rows = calendar_view ? table_row_count : page_row_count;
    if (range == DF_PAGE_SPAN && cpg) {
        *from = day_index(cpg->jd), *to = *from + cpg->ndays - 1, *top = 1, *bottom = rows;
        return 1;
    }
    if (range == DF_AFTER_PUBLISH && cpg) {
        *from = day_index(cpg->publ) - 1, *to = DAY_LAST_INDEX, *top = 1, *bottom = rows;
        return 1;
    }
    *from = *to = day;
    *top = *bottom = cursor_row;
    return 0;
}

// Counts the row's days of [from, to] (and with set, gives each counted
// day the bit's new value).
static void flag_row_days(obj_rec *row, int from, int to, int bit, int set) {
    if (from < 1) from = 1;
    if (to > DAY_LAST_INDEX) to = DAY_LAST_INDEX;
    day_array_rec *f = set ? flags_of(row, 1) : row->xpay;
    const int16_t *flags = f ? f->v : no_flags;
    const int16_t *values = row->days ? row->days->v : no_flags;
    for (int d = from; d <= to; d++) {
        if (!day_flag_counts(flags, values, d, bit)) continue;
        if (!set) {
            flag_days_counted++;
            if (flags[d] & bit) flag_days_set++;
            continue;
        }
        if (!f) return;
        toggle_day_flag(row, d, bit);
        if ((f->v[d] & bit) != flag_new_value) toggle_day_flag(row, d, bit);
    }
}

// Ctrl with the extra-pay bit on a day whose note is short: the same
// change for every day of every line with the same note. 1 when it ran.
static int flag_days_of_note(obj_rec *row, int day, int bit) {
    note_rec *note = row->notes ? row->notes[day] : nullptr;
    if (!note || !note->text || strlen(note->text) >= 39) return 0;
    char text[40];
    pop_copy(text, sizeof text, note->text);
    int now_set = row->xpay && (row->xpay->v[day] & bit);
    char q[160];
    snprintf(q, sizeof q, "%s all shifts with the note '%s' as extra pay?", now_set ? "Set" : "Clear", text);
    if (!ask_yes_no_cancel(q, nullptr, 0)) return 0;
    int drop = now_set && ask_yes_no_cancel("Delete the notes?", nullptr, 0);
    if (cancelled) return 0;
    day_flag_guard = 1;
    toggle_day_flag(row, day, bit); // undone here; the walk below toggles it again
    for (obj_rec *l = line_list; l; l = l->next) {
        if (!l->notes) continue;
        for (int d = 1; d <= DAY_LAST_INDEX; d++) {
            note_rec **at = &l->notes[d];
            if (!*at || !(*at)->text || strcmp((*at)->text, text) != 0) continue;
            set_day_flags(l, d, bit, 0, now_set, DF_DAY);
            if (drop) {
                note_rec *gone = *at;
                *at = gone->next;
                local_free(gone->text);
                local_free(gone);
            }
        }
    }
    redraw_all_cells();
    day_flag_guard = 0;
    refresh_points_dialog();
    return 1;
}

int set_day_flags(obj_rec *row, int day, int bit, int mode, int value, int range) {
    if (!row) return 0;
    if (!day_flag_guard) flag_days_set = flag_days_counted = 0;
    if (mode >= 0 && !flags_of(row, 1)) return 0;
    int from, to, top, bottom;
    int is_range = flag_range(day, range, &from, &to, &top, &bottom);
    if (!is_range && mode >= 0) {
        flag_range_mode = 0;
        toggle_day_flag(row, day, bit);
        if (!day_flag_guard && bit == DF_EXTRA_PAY && (popup_keys() & KEY_MOD_CTRL) &&
            flag_days_of_note(row, day, bit))
            return 0;
        if (mode > 0) redraw_cursor_cell();
        if (!day_flag_guard && row->pajv) refresh_points_dialog();
        return 0;
    }
    flag_range_mode = (unsigned char)is_range;
    obj_rec *first = row;
    int first_row = cursor_row;
    if (mode >= 0) flag_new_value = value ? bit : 0;
    // The row the call starts on, then every other row of the range.
    flag_row_days(row, from, to, bit, mode >= 0);
    if (!day_flag_guard && bottom > top) {
        day_flag_guard = 1;
        for (int r = top; r <= bottom; r++) {
            select_row(r);
            obj_rec *o = cur_row;
            if (!o || o == first) continue;
            if (mode >= 0 && !flags_of(o, 1)) continue;
            flag_row_days(o, from, to, bit, mode >= 0);
        }
        day_flag_guard = 0;
        select_row(first_row);
    }
    if (mode < 0) {
        flag_range_mode = 0;
        return flag_days_counted > 0 && flag_days_set >= flag_days_counted;
    }
    if (mode > 0) {
        int sel[4];
        if (range_selection(sel))
            redraw_cells(sel[0], sel[1], sel[2], sel[3]);
        else
            redraw_all_cells();
    }
    if (!day_flag_guard && row->pajv) refresh_points_dialog();
    flag_range_mode = 0;
    return 0;
}

int toggle_cursor_day_flag(int bit) {
    if (!cpg || cursor_row < 1 || cursor_col < 1) return 0;
    obj_rec *row = cell_obj(0, cursor_row);
    if (!row || (!svc_rows && !person_view)) return 0;
    int day = column_day_index(cursor_col);
    int all = set_day_flags(row, day, bit, -1, 0, DF_DAY);
    set_day_flags(row, day, bit, 1, !all, DF_DAY);
    mark_modified();
    refresh_all_views();
    return 1;
}
