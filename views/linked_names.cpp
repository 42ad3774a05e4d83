// The names of a condensed cell (see linked_names.h).
//
// A condensed service's cell lists the person of each of its lines that
// day, in line order. The names are fitted into the cell by making the
// font smaller, in table format over two text lines when that is not
// enough; in table format they are centred, in calendar format they end at
// the box's right edge as a line's one name does.
#include "views/linked_names.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/colors.h"
#include "model/display_name.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/print_pass.h"
#include "model/records.h"
#include "model/requests.h"
#include "model/row_list.h"
#include "model/sched_header.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/avail_marks.h"
#include "rules/day_after.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/avail_marks.h"
#include "views/cell_paint.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/highlight.h"
#include "views/page_layout.h"
#include "views/request_marks.h"
#include "views/table_frame.h"
#include "views/text_layout.h"

staff_rec *linked_single_staff;

namespace {

enum { NAMES_MAX = AWAY_PEOPLE_MAX + 1, NOTES_MAX = 40, DAY_CODE_AWAY = 7 };

struct name_rec {
    staff_rec *person;
    service_rec *line; // the line whose day holds the person (null: an away list)
    const char *text;
    int len, width;
    uint8_t via_link; // found through a linked schedule: drawn faded
};

int line_value(const day_array_rec *a, int index) {
    return a && index >= 1 && index <= DAY_LAST_INDEX ? a->v[index] : 0;
}

// The people of the cell in order; their number. first_line: whether the
// first one came from the first line.
int collect_names(day_array_rec *const *arrays, int count, int index, service_rec *row,
                  service_rec *const *recs, name_rec *out, int *first_line) {
    staff_rec *people[NAMES_MAX];
    service_rec *lines[NAMES_MAX] = {};
    int n = 0;
    *first_line = 1;
    if (count == -1) {
        n = find_staff_assigned(linked_away_id, index, people);
    } else if (count == -2) {
        staff_rec *own = (staff_rec *)find_obj(OBJ_STAFF, line_value(row ? row->days : nullptr, index));
        if (!own) return 0;
        people[0] = own;
        n = 1 + count_overflow(row, index, people + 1);
    } else {
        for (int k = 0; k < count && k < LINKED_MAX && n < NAMES_MAX; k++) {
            int id = line_value(arrays[k], index);
            if (id <= 0) continue;
            staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, id);
            if (!p) continue;
            // With "RMVU" a person away that day is left out of the cell.
            if (sch_hdr.rmvu && p->days && (line_value(p->days, index) & 15) == DAY_CODE_AWAY) continue;
            if (n == 0 && k > 0) *first_line = 0;
            lines[n] = recs ? recs[k] : nullptr;
            people[n++] = p;
        }
    }
    // The short form of each name, as the table shows a line's person.
    int was_calendar = calendar_view;
    calendar_view = 0;
    int kept = 0;
    for (int i = 0; i < n; i++) {
        if (!people[i]) continue;
        name_rec &e = out[kept++];
        e.person = people[i];
        e.line = lines[i];
        e.text = obj_display_name(people[i]);
        e.len = (int)strlen(e.text);
        e.width = 0;
        // An away list's people were just found for this day; a slot's
        // overflow was filled over the page's days, so its people are asked
        // again for this one.
        if (count == -2) person_on_service_day(linked_away_id, index, people[i]);
        e.via_link = count < 0 && people[i]->via_link;
    }
    calendar_view = was_calendar;
    return kept;
}

// Measures the first count names in the font selected; their widths and
// gaps together.
int measure_names(name_rec *names, int count, int gap) {
    int total = 0;
    for (int i = 0; i < count; i++) {
        names[i].width = text_width(names[i].text, names[i].len);
        total += names[i].width + gap;
    }
    return total;
}

// Whether a note chain holds a note.
int has_note(const service_rec *line, int index) {
    return line && line->notes && index >= 0 && index < NOTE_DAYS && line->notes[index];
}

} // namespace

int draw_linked_names(day_array_rec *const *arrays, int count, int day_index, int y, const rect_rec *rect,
                      service_rec *row, int export_col, int export_row, int mark_id, int second_id,
                      int selected, void *const *notes, service_rec *const *recs) {
    linked_single_staff = nullptr;
    if (count == 0 || (count > 0 && !arrays)) return 0;
    static name_rec names[NAMES_MAX];
    int first_line = 1;
    int n = collect_names(arrays, count, day_index, row, recs, names, &first_line);
    int from_lines = count > 0;
    int empty_first = from_lines && n > 0 && !first_line;
    // The highlight of the cell: a later match replaces an earlier one.
    int pinned = hl_pins[0];
    int cell_hl = -1;
    for (int i = 0; i < n; i++) {
        int id = names[i].person->id;
        if (pinned > 0 && id == pinned) cell_hl = 62;
        if (mark_id > 0 && id == mark_id && hl_color == 11) cell_hl = 11;
        if (second_id > 0 && id == second_id) cell_hl = 16;
    }
    if (!rect) return n + empty_first;
    if (n == 0) return 0;
    int table = !calendar_view;
    if (n == 1) {
        if (cell_hl >= 0 && repaint_on && !export_mode) {
            rect_rec in = *rect;
            if (table) in = {rect->left + 1, rect->top + 1, rect->right - 1, rect->bottom - 1};
            int fill = selected > 0 ? 14 : cell_hl == 16 || cell_hl == 62 ? cell_hl : hl_color;
            fill_rect_r(&in, fill);
        }
        if (linked_away_id) {
            linked_single_staff = names[0].person;
            return 1;
        }
        if (!empty_first) return 1;
    }
    int base_px = table ? col_font_px : font_px;
    int px = base_px;
    int gap = scaled_px[4];
    // A single name drawn here in calendar format is the full name.
    if (n == 1 && !table) {
        names[0].text = names[0].person->name;
        names[0].len = (int)strlen(names[0].text);
    }
    int total = measure_names(names, n, gap);
    int width = rect->right - rect->left;
    int split = n; // the names of the first text line
    int two_lines = 0, tried_split = 0;
    while (total >= width && px >= 7) {
        px -= printing ? 2 : 1;
        font_select(px, 0);
        gap = px < 12 ? scaled_px[2] : scaled_px[3];
        total = measure_names(names, split, gap);
        if (table && n > 2 && !tried_split) {
            tried_split = 1;
            if (total < width) break;
            // Over two text lines, the larger half first.
            split = (int)(n / 2.0 + 0.6);
            two_lines = 1;
            px = base_px;
            font_select(px, 0);
            total = measure_names(names, split, gap);
        }
    }
    measure_names(names + split, n - split, gap);
    if (two_lines) y -= px / 2;
    // One note of the cell is drawn once for it.
    int noted = 0;
    service_rec *note_line = nullptr;
    for (int i = 0; i < n && noted < NOTES_MAX; i++)
        if (notes && has_note(names[i].line, day_index)) {
            noted++;
            note_line = names[i].line;
        }
    if (noted == 1 && cell_notes_hook && repaint_on && !export_mode)
        cell_notes_hook(note_line, day_index, rect);
    char exported[1600] = "";
    size_t exported_len = 0;
    int jd = day_of_index(day_index);
    int highlighting = mark_id > 0 || second_id > 0 || pinned > 0;
    for (int start = 0; start < n; start = split, split = n) {
        int line_total = 0;
        for (int i = start; i < split; i++) line_total += names[i].width + gap;
        int x = table ? rect->left + (width - line_total) / 2 + 1 : rect->right - line_total - 1 + gap;
        int top = y - (int)(0.7 * px);
        for (int i = start; i < split; i++) {
            name_rec &e = names[i];
            staff_rec *p = e.person;
            int color = settings.color_by_type ? color_of_id(p->kind_field, pass_type_colors) : 15;
            if (export_mode) {
                int w = snprintf(exported + exported_len, sizeof exported - exported_len, "%s%s",
                                 exported_len ? " " : "", e.text);
                if (w > 0 && exported_len + (size_t)w < sizeof exported) exported_len += (size_t)w;
                continue;
            }
            if (!repaint_on) continue;
            rect_rec box = {x - 2, top, x + e.width + 1, y + 2};
            int slot = request_at_day(p, jd);
            if (slot > 0 && !printing) {
                draw_request_mark(p, slot, &box, 14);
            } else if (highlighting) {
                int fill = pinned > 0 && p->id == pinned     ? 62
                           : mark_id > 0 && p->id == mark_id ? hl_color
                           : selected > 0                    ? 14
                           : printing                        ? 0
                                                             : 16;
                // The table's grey shows behind an unmatched name; the
                // calendar's white line is left as it is.
                if (fill != 16 || table) fill_rect_r(&box, fill);
            }
            set_text_colors(color, -2);
            int8_t saved_fade = fade_percent;
            if (e.via_link) fade_percent = 40;
            draw_text(e.text, x, y, e.len);
            fade_percent = saved_fade;
            if (!printing && e.line && count > 0 && !acad_sched) {
                if (staff_can_work(p, day_index, e.line))
                    draw_sched_marker(x - 4, top + 8, p, day_index, main_hwnd, 0);
                if (int result = check_day_after(p->id, e.line, day_index)) {
                    rect_rec at = {x - 3, top - 3, x + 6, top + 7};
                    draw_seq_marker(x - 3, &at, -1, main_hwnd, p, e.line, result, 0);
                }
            }
            x += e.width + gap;
        }
        y += px;
    }
    if (export_mode && exported_len) export_cell(export_col, export_row, exported, 15);
    if (px != base_px) font_select(base_px, 0);
    return n + empty_first;
}

int paint_linked_cell(service_rec *row, int row_number, int day_index, int y, const rect_rec *rect,
                      int export_col, int export_row, int mark_id, int second_id, int selected,
                      staff_rec **single) {
    *single = nullptr;
    day_array_rec *arrays[LINKED_MAX];
    void *notes[LINKED_MAX];
    service_rec *recs[LINKED_MAX];
    int count = linked_service_rows(row, arrays, row_number, notes, recs);
    if (count == 0) return 0;
    int names = draw_linked_names(arrays, count, day_index, y, rect, row, export_col, export_row, mark_id,
                                  second_id, selected, notes, recs);
    if (linked_single_staff) {
        *single = linked_single_staff;
        return 0;
    }
    // One name from the first line is the row's own person.
    return names >= 2;
}
