// The page legend (see legend.h).
//
// Three sections top to bottom, each moving legend_y down: cross cover,
// footnotes, notes. The footnotes are laid out in columns across the grid
// like a newspaper's: entries fill the columns left to right, then the next
// line; an entry of several lines keeps its column for its further lines
// while the other columns go on beside it.
#include "views/legend.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "views/calendar.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/geometry.h"
#include "views/glyphs.h"
#include "views/markup.h"
#include "views/page_layout.h"
#include "views/text_layout.h"
#include "views/view_layout.h"

// The y at which the next section starts. draw_legend sets it below the grid, each section moves
// it past the lines it produced, and the total movement is the legend's height. A section called
// on its own needs it set first.
int legend_y;
// Called by draw_notes_legend only when draw is 0, so that the notes are listed before the
// painting pass needs them. Null means nothing extra is collected.
void (*legend_collect_notes)();

struct legend_note_rec {
    char text[LEGEND_NOTE_TEXT];
    int color;
};
// Entries 0 to note_count - 1 are valid and stay from one pass to the next until
// legend_clear_notes.
static legend_note_rec notes[LEGEND_NOTES];
static int note_count;

// Empty texts, and notes beyond LEGEND_NOTES, are dropped silently. The comparison stops at the
// length a stored text can have, so a long note still matches its own shortened copy. The same
// text in another colour is a separate note.
void legend_add_note(const char *text, int color) {
    if (!text || !text[0] || note_count >= LEGEND_NOTES) return;
    // A note both collected and painted is listed once.
    for (int i = 0; i < note_count; i++)
        if (notes[i].color == color && strncmp(notes[i].text, text, sizeof notes[i].text - 1) == 0) return;
    snprintf(notes[note_count].text, sizeof notes[note_count].text, "%s", text);
    notes[note_count].color = color;
    note_count++;
}

// draw_legend does not call this. Clearing between the pass with draw 0 and the painting pass
// would lose the collected notes, since the hook is not called again when draw is set.
void legend_clear_notes() {
    note_count = 0;
}

int legend_note_count() {
    return note_count;
}

// The left x of a page column and the top of a row, the scroll taken off.
static int col_left(int c) {
    // Raised and lowered rather than set, so a caller that has already raised it keeps its own
    // state.
    rel_coords++;
    int x = column_x(c);
    rel_coords--;
    return x;
}

// Width of the grid the sections lay out across.
static int grid_width() {
    // The calendar's boxes start at cal_x0, so the offset from grid_x0 is added: with cal_last_col
    // 6, boxes of 100, cal_x0 50 and grid_x0 40 the width is 710.
    if (calendar_view) return (cal_last_col + 1) * cal_box_w + (cal_x0 - grid_x0);
    return col_left(page_col_count + 1) - grid_x0;
}

// The room for a name beside its glyph: cell (1, 1)'s width less a glyph.
static int name_room() {
    rect_rec c;
    rel_coords++;
    cell_rect(1, 1, &c);
    rel_coords--;
    int w = c.right - c.left - glyph_step - glyph_r;
    // A first cell that starts left of 0 is not measured; the column width of the page kind stands
    // in for it.
    if (c.left < 0) w = kind_col_width() - glyph_step - glyph_r;
    return w > 0 ? w : 0;
}

// ===========================================================================
// Cross cover
// ===========================================================================

int draw_xcov_legend(int draw) {
    (void)draw;
    // The 0 returned here also tells draw_footnotes that nothing stands above it, so it adds no
    // gap.
    if (!block_page || class_view || !settings.xcov_markers) return 0;
    // Selected before the names are measured, because text_width decides below which names need
    // two columns.
    font_select(line_px, 0);
    int room = name_room();
    int count = 0, services = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!(s->legend & 1)) continue;
        services++;
        // count is the number of columns needed when only the names too wide for one column take
        // two.
        count += text_width(s->name, (int)strlen(s->name)) > room ? 2 : 1;
    }
    if (!services) return 0;
    int cols = page_col_count > 0 ? page_col_count : 1;
    // Decides between tight packing, where short names take one column, and two columns for each
    // entry. With 12 columns, 8 services of which 2 are wide give count 10; 8 > 6 and 8 >= 7.5, so
    // they are packed. With 3 wide, count is 11 and 8 < 8.25, so each takes two.
    int single = services >= count || (services > cols / 2 && services >= 0.75 * count);
    set_text_colors(15, -2);
    int y0 = legend_y;
    if (export_mode)
        export_cell(0, page_row_count + 1, "Cross cover...", 15);
    else
        draw_text("Cross cover...", grid_x0, legend_y, 14);
    int e = 1, d = page_row_count + 1, used = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!(s->legend & 1)) continue;
        int wide = text_width(s->name, (int)strlen(s->name)) > room;
        int span = single ? (wide ? 2 : 1) : 2;
        // The test e > 1 keeps a two-column entry on a one-column page from moving down before
        // anything stands on the line.
        if (e + span - 1 > cols && e > 1) {
            legend_y += font_px;
            d++;
            e = 1;
        }
        int x = col_left(e);
        if (export_mode) {
            char t[NAME_SIZE + 2];
            snprintf(t, sizeof t, " %s", s->name);
            export_cell(e, d, t, 15);
        } else {
            // The glyph the cells draw for the rotation.
            uint8_t code = s->xccu ? s->xccu : s->glyph;
            // The name starts where the glyph ended, so its x depends on the value returned here.
            int after = draw_glyph_row(x, legend_y - glyph_r, &code, 1);
            draw_text(s->name, after, legend_y, (int)strlen(s->name));
        }
        e += span;
        used += span;
    }
    legend_y += font_px;
    (void)y0;
    return used;
}

// ===========================================================================
// Footnotes
// ===========================================================================

void footnote_line(const char *text, char *buf, int size, int n, int escapes) {
    // Copies line n of text, counted from 0, into buf. A break is a carriage return or, with
    // escapes set, a backslash followed by r; a line feed right after either belongs to it. A
    // missing line gives an empty string, the same as a blank one, and a long line is cut to size
    // - 1 characters.
    if (size <= 0) return;
    buf[0] = 0;
    if (!text) return;
    const char *p = text;
    for (int k = 0; k < n && *p; k++) {
        while (*p && *p != '\r' && !(escapes && p[0] == '\\' && p[1] == 'r')) p++;
        if (!*p) return;
        p += *p == '\r' ? 1 : 2;
        if (*p == '\n') p++;
    }
    if (!*p && n > 0) return;
    int i = 0;
    while (p[i] && p[i] != '\r' && !(escapes && p[i] == '\\' && p[i + 1] == 'r') && i < size - 1) {
        buf[i] = p[i];
        i++;
    }
    buf[i] = 0;
}

// The lines of a footnote text: one more than its line breaks.
static int footnote_lines(const char *text) {
    // Must count breaks as footnote_line splits them. A carriage return with its line feed counts
    // once, and a break at the very end adds an empty last line.
    int n = 1;
    for (const char *p = text; *p; p++) {
        if (*p == '\r') n++;
        if (p[0] == '\\' && p[1] == 'r') n++, p++;
    }
    return n < FOOTNOTE_LINES ? n : FOOTNOTE_LINES;
}

// The records whose footnotes the page lists.
static int footnote_records(const obj_rec **out, int max) {
    // Block pages take the services and clinic pages the clinics, preceded by the lines in person
    // view; these need bit 2 of legend. Other pages take the records of their rows, and need the
    // bit only on a calendar call or shift page. Records without a footnote text are passed over.
    int n = 0;
    auto take_list = [&](obj_rec *list, int need_bit) {
        for (obj_rec *o = list; o && n < max; o = o->next) {
            const service_rec *s = (const service_rec *)o;
            if (need_bit && !(s->legend & 2)) continue;
            if (!s->fnot || !s->fnot[0]) continue;
            out[n++] = o;
        }
    };
    if (block_page && !transposed_view) {
        take_list(service_list, 1);
    } else if (clinic_page) {
        if (person_view) take_list(line_list, 1);
        take_list(clinic_list, 1);
    } else {
        int bit = calendar_view && (call_page || shift_page);
        // select_row moves cur_row, so the caller's row is saved here and put back after the loop.
        obj_rec *saved = cur_row;
        int rows = calendar_view ? cal_lines : page_row_count;
        for (int r = 1; r <= rows && n < 100; r++) {
            select_row(r);
            const service_rec *s = (const service_rec *)cur_row;
            // Only a row found again by its id as a line, service or clinic is read further as a
            // record with a footnote.
            if (!s || (find_obj(OBJ_LINE, s->id) != cur_row && find_obj(OBJ_SERVICE, s->id) != cur_row &&
                       find_obj(OBJ_CLINIC, s->id) != cur_row))
                continue;
            if (bit && !(s->legend & 2)) continue;
            if (!s->fnot || !s->fnot[0]) continue;
            out[n++] = cur_row;
        }
        cur_row = saved;
    }
    return n;
}

// A footnote's text without its "---" head, trimmed; whether it had one.
static const char *footnote_body(const char *text, int *no_name) {
    *no_name = strncmp(text, "---", 3) == 0;
    // The head suppresses the name: "---  See desk" yields "See desk" with no_name set, and
    // draw_footnotes then starts the text where the name would stand.
    if (!*no_name) return text;
    text += 3;
    while (*text == ' ') text++;
    return text;
}

int draw_footnotes(int draw, int previous) {
    (void)draw;
    if ((person_view && !acad_sched) || !sch_hdr.print_footnotes) return 0;
    const obj_rec *recs[140];
    int n = footnote_records(recs, 140);
    if (!n) return 0;
    // The font is chosen before measuring; fewer than six footnotes get the larger font_px.
    font_select(n < 6 ? font_px : line_px, 0);
    int gap = text_width(" W", 2);
    int room = name_room();
    int name_col = 0, widest = 0;
    for (int i = 0; i < n; i++) {
        int w = text_width(recs[i]->name, (int)strlen(recs[i]->name)) + gap;
        if (w > name_col) name_col = w;
        const char *body = ((const service_rec *)recs[i])->fnot;
        for (int k = 0; k < FOOTNOTE_LINES; k++) {
            char line[300];
            footnote_line(body, line, sizeof line, k, 1);
            if (!line[0] && k > 0) break;
            int lw = text_width(line, (int)strlen(line));
            if (lw > widest) widest = lw;
        }
    }
    int entry_w = room + name_col + widest;
    if (n > 14) {
        entry_w -= (int)(0.8 * room);
        name_col -= gap / 2;
    }
    if (previous) legend_y += 2 * font_px;
    set_text_colors(15, -2);
    int width = grid_width();
    int e = entry_w > 0 ? width / entry_w : 1;
    // Allows one more column when it nearly fits and the window has room to spare. With width 1000
    // and entry_w 350, e is 2; three columns need 1050, below 1080, so a client width of at least
    // 1100 makes it 3.
    if (e > 0 && (e + 1) * entry_w < 1.08 * width && 1.1 * width <= client_rect.right - client_rect.left) e++;
    if (n < 4 && !person_view) e = 1;
    // Few entries in person view are spread over fewer columns: 8 entries with e at 5 get 4. A
    // single entry would give 0, which the next line raises to 1.
    if (person_view && e > 3 && n < 3 * e) e = n / 2;
    if (e < 1) e = 1;
    int col_w = e ? width / e : 2 * width;
    if (col_w < entry_w && e == 1) col_w = entry_w;
    // busy[c]: the first free line of column c.
    int busy[64] = {};
    // busy has 64 elements, so more columns would write past it; col_w keeps the value computed
    // above.
    if (e > 64) e = 64;
    int line = 0, col = 0, produced = 0, last_line = 0;
    // produced counts lines over all entries, so FOOTNOTE_LINES limits the whole section and can
    // cut the last entry short.
    for (int i = 0; i < n && produced < FOOTNOTE_LINES; i++) {
        const char *text = ((const service_rec *)recs[i])->fnot;
        int no_name;
        const char *body = footnote_body(text, &no_name);
        int lines = footnote_lines(body);
        // The next slot in reading order whose column is free on that line.
        while (busy[col] > line) {
            if (++col >= e) {
                col = 0;
                line++;
            }
        }
        for (int k = 0; k < lines && produced < FOOTNOTE_LINES; k++, produced++) {
            char part[300];
            footnote_line(body, part, sizeof part, k, 1);
            int x = grid_x0 + col * col_w;
            int y = legend_y + (line + k) * font_px;
            const char *name = k == 0 && !no_name ? recs[i]->name : "";
            if (export_mode) {
                char cell[NAME_SIZE + 12];
                if (export_mode == 2 && name[0])
                    snprintf(cell, sizeof cell, "<i>%s</i>", name);
                else
                    snprintf(cell, sizeof cell, "%s", name);
                // Each footnote column takes two export cells, name and text, and continuation
                // lines leave the name cell empty.
                int row = page_row_count + 2 + line + k;
                export_cell(2 * col, row, cell, 15);
                export_cell(2 * col + 1, row, part, 15);
            } else {
                if (name[0]) draw_text(name, x, y, (int)strlen(name));
                draw_text_at(part, no_name ? x : x + name_col, y);
            }
            if (line + k > last_line) last_line = line + k;
        }
        busy[col] = line + lines;
        if (++col >= e) {
            col = 0;
            line++;
        }
    }
    // An earlier entry may reach lower than the last one, so the deepest line used decides the
    // height.
    legend_y += (last_line + 1) * font_px;
    return n;
}

// ===========================================================================
// Notes
// ===========================================================================

int draw_notes_legend(int draw, int n) {
    if (!sch_hdr.pnfn || class_view) return n;
    if (!draw && legend_collect_notes) legend_collect_notes();
    // The layout pass adds the notes of the lines' chains in view (through
    // their owner) to those the note painter listed.
    int right = calendar_view ? grid_x0 + grid_width() : col_left(page_col_count + 1);
    int x = grid_x0;
    int h = font_cell_h > 0 ? font_cell_h : font_px;
    int marker = scaled_px[12];
    for (int i = 0; i < note_count; i++) {
        char text[LEGEND_NOTE_TEXT + 40];
        int k = 0;
        // The margin of 4 leaves room for a line break, which becomes three characters, and for
        // the terminator.
        for (const char *p = notes[i].text; *p && k < (int)sizeof text - 4; p++) {
            if (*p == '\r') {
                const char *q = p;
                while (*q == '\r' || *q == '\n') q++;
                // Breaks at the end of a note leave no dangling slash; one between two lines turns
                // into " / ".
                if (!*q) break;
                text[k++] = ' ';
                text[k++] = '/';
                text[k++] = ' ';
                while (p[1] == '\n') p++;
                continue;
            }
            text[k++] = *p;
        }
        text[k] = 0;
        int w = marker + scaled_px[1] + text_width(text, k);
        // A note wider than the grid still gets printed, on a line of its own, because a line with
        // nothing on it is never wrapped.
        if (x + w > right && x > grid_x0) {
            x = grid_x0;
            legend_y += (int)(1.2 * h);
        }
        if (export_mode) {
            export_cell(0, page_row_count + 3 + i, text, 15);
        } else {
            fill_rect(x, legend_y, x + marker - 2, legend_y + marker - 2, notes[i].color);
            set_text_colors(15, -2);
            draw_text(text, x + marker + scaled_px[1], legend_y + (int)(0.9 * h), k);
        }
        x += w + scaled_px[10];
    }
    legend_y += 2 * font_px;
    return note_count == 1 ? n : n + 1;
}

// ===========================================================================
// The legend
// ===========================================================================

int draw_legend(int draw) {
    if (!cpg) return 0;
    uint8_t saved_on = repaint_on;
    // With draw 0 the sections still run to move legend_y, with repaint_on off meanwhile; the
    // caller's value is restored at the end.
    if (!draw) repaint_on = 0;
    markup_on = 0;
    int saved_cols = page_col_count;
    if (calendar_view) {
        legend_y = cal_y0 + cal_week_rows_drawn * cal_box_h + (int)(1.5 * font_px) + 2 * glyph_r;
    } else {
        rel_coords++;
        int top = row_y(page_row_count + 1), bottom = row_y(page_row_count + 2);
        rel_coords--;
        // Starts halfway down the first row below the grid, lowered by two glyph radii: edges at
        // 500 and 520 with glyph_r 5 give 520.
        legend_y = (top + bottom) / 2 + 2 * glyph_r;
    }
    // On the screen the horizontal scroll bar may sit right under the
    // grid: the legend starts below it.
    if (!printing && hscroll_on && legend_y - font_px < page_area.bottom + 17)
        legend_y = page_area.bottom + 17 + font_px;
    // Taken after the shift below the scroll bar, so the returned height covers the sections only.
    int start = legend_y;
    int xcov = 0;
    if (block_page && !transposed_view && settings.xcov_markers) xcov = draw_xcov_legend(draw);
    if (sch_hdr.print_footnotes) draw_footnotes(draw, xcov);
    // With draw 0 this runs even on an empty list, since that call is what lets the hook fill it.
    if (note_count || !draw) draw_notes_legend(draw, 0);
    page_col_count = saved_cols;
    repaint_on = saved_on;
    return legend_y - start;
}
