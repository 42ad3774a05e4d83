// The all-staff tally table. See tally_table.h.
//
// The by-service headings come from a walk over the services (or clinics)
// and their member lines in the order the tally engine filled the columns;
// services counted apart follow in a second walk after "Total". The walk
// keeps its place between the heading cells of one pass, so headings are
// asked in column order.
#include "views/tally_table.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/record_hooks.h"
#include "model/row_preds.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "views/cell_sizes.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/hotspots.h"
#include "views/text_layout.h"

// prepare_tally_table fills the basic fields, and the heading walk adds total_col, pass2_col,
// away_col and pto_col as it reaches those columns. tally_value_text and paint_tally_cell read
// them back, so a by-service table needs its headings asked before its cells.
tally_table_rec tally_tab;
obj_rec *tally_col_rec;
// The int is never read; it exists so that the watch_record call runs during static
// initialisation.
[[maybe_unused]] static const int tally_col_rec_watched = watch_record(&tally_col_rec);
service_rec *tally_svc;
[[maybe_unused]] static const int tally_svc_watched = watch_record(&tally_svc);
// Place within tally_svc: 0 is the service's own column, k from 1 up is its line members[k - 1].
int tally_member;
uint8_t tally_pass2;

// Recognised by its address, not by its name or id. It belongs to no list, so the walk must not go
// on through its next pointer.
static obj_rec total_rec; // the "Total" column's pseudo record of the by-service walk
static int walk_ended;    // the walk has no record left

// Indexed by column number, with slot 0 unused because columns start at 1. "Total" at 8 has to
// agree with the total_col that prepare_tally_table sets for this table.
static const char *const by_day_names[15] = {"",     "Sun",   "Mon",   "Tue",    "Wed",
                                             "Thu",  "Fri",   "Sat",   "Total",  "Wkdy",
                                             "Wknd", "Holid", "Hours", "Nights", "Wkends"};

// ============================================================================
// Set-up
// ============================================================================

int tally_display_divisor() {
    // Points decimals win over tenths: with points_mode on and two decimals the divisor is 100
    // even while tally_tenths is set.
    if (points_mode && weight_precision == 1) return 10;
    if (points_mode && weight_precision == 2) return 100;
    return tally_tenths >= 1 ? 10 : 1;
}

// Whether some line is counted in the tallies (its tally flag set).
static int any_tally_flag() {
    // The flag is a signed byte kept in unsigned storage. Any nonzero value counts here, including
    // the negative one that marks a record as counted apart.
    for (obj_rec *o = line_list; o; o = o->next)
        if ((int8_t)((const service_rec *)o)->vc.view_flags[TALLY_FLAG_INDEX]) return 1;
    return 0;
}

int prepare_tally_table() {
    tally_table_rec &t = tally_tab;
    t.kind = settings.tally_kind;
    t.page_type = last_call_page_type;
    t.weighted = settings.weighted_tallies;
    t.monday_first = settings.monday_first;
    t.vac_credit = settings.tally_vac_credit;
    t.page_hours = cpg ? cpg->tallies_hours : 0;
    t.hours_div = acad_sched && t.page_type == PAGE_CALL ? 2 : 4;
    t.tenths = tally_tenths;
    // With no line flagged, -1 fails the "tenths >= 1" test in tally_value_text, so that
    // function's tenths scaling is skipped for this table.
    if (!acad_sched && t.kind != 0 && t.tenths >= 1 && !any_tally_flag()) t.tenths = -1;
    t.weight_precision = weight_precision;
    // The layout's last by-day column of a calendar-year schedule is
    // "Points"; weighted tallies carry their points in every column.
    t.points_col = t.weighted ? 255 : (t.kind == 0 && !acad_sched ? page_col_count : 0);
    t.tally_div = tally_display_divisor();
    // The by-service total has no fixed place: it stays 0 until start_second_walk finds the column
    // where the first walk runs out.
    if (t.kind == 1 || t.page_type == 20)
        t.total_col = 0;
    else
        t.total_col = 8;
    tally_col_rec = nullptr;
    tally_svc = nullptr;
    tally_member = 0;
    tally_pass2 = 0;
    walk_ended = 0;
    return 0;
}

// ============================================================================
// The by-service walk
// ============================================================================

static int tally_flag(const obj_rec *r) {
    // Positive puts the record in the first walk, negative in the second, after "Total"; 0 is in
    // neither. The int8_t cast is what makes a stored 255 read as -1.
    return r ? (int8_t)((const service_rec *)r)->vc.view_flags[TALLY_FLAG_INDEX] : 0;
}

// Judges the place held in tally_svc and tally_member, so both must be set before the call. A
// negative nlines is taken as no members.
int tally_col_skip() {
    service_rec *s = tally_svc;
    if (!s) return 1;
    int members = s->nlines > 0 ? s->nlines : 0;
    if (acad_sched) {
        if (tally_member > members) return 1;
        // Block schedules show only services of the page's own kind, and the test applies to the
        // service's member columns as well as its own.
        if (tally_tab.page_type == PAGE_CALL && !is_call_svc(s)) return 1;
        if (tally_tab.page_type == PAGE_SHIFT && !is_shift_svc(s)) return 1;
        return 0;
    }
    if (tally_member > members) return 1;
    if (tally_member > 0 && s->cond > 0) return 1; // a linked service counts as one column
    return 0;
}

// The first (or next) service of the list from s on that is not skipped.
static service_rec *next_service(obj_rec *from) {
    // tally_svc and tally_member are set for each candidate before it is tested, because
    // tally_col_skip reads them rather than taking arguments. When the list runs out tally_svc is
    // left null, which tells next_tally_col that there are no members to continue with.
    for (obj_rec *o = from; o; o = o->next) {
        tally_svc = (service_rec *)o;
        tally_member = 0;
        if (tally_pass2 ? tally_flag(o) < 0 : tally_flag(o) > 0) {
            if (!tally_col_skip()) return tally_svc;
        }
    }
    tally_svc = nullptr;
    return nullptr;
}

// Starts the second walk after the first ran out at column col.
static void start_second_walk(int col) {
    tally_pass2 = 1;
    str_copy_n("Total", total_rec.name, NAME_SIZE - 1);
    total_rec.id = 0;
    // If the walk ran out at column 1 or 2, at most one column was shown and a total would only
    // repeat it. The services counted apart then start in this column and no "Total" is made.
    if (tally_tab.total_col == 0 && col < 3 && !tally_tab.pass2_col) {
        tally_tab.pass2_col = col;
        service_rec *s = next_service(first_obj(OBJ_SERVICE));
        tally_col_rec = s;
        if (s) s->vc.view_flags[TALLY_FLAG_INDEX] = (uint8_t)-1;
        if (!s) walk_ended = 1;
        return;
    }
    // For example, a first walk that filled columns 1 to 5 runs out at 6, and 6 becomes the total
    // column.
    tally_tab.total_col = col;
    tally_col_rec = &total_rec;
}

// Takes one step from the current record: the next member line, then the next service (or the next
// clinic), then "Total", then the records counted apart, and finally walk_ended. The column number
// matters only where the first walk runs out.
void next_tally_col(int col) {
    int clinics = tally_tab.page_type == PAGE_CLINIC;
    if (tally_col_rec == &total_rec) {
        // After "Total": the services (or clinics) counted apart.
        tally_col_rec = nullptr;
        if (clinics) {
            // With tally_col_rec now null and tally_pass2 set, the repeated call starts again at
            // the first clinic and this time picks the negative flags.
            next_tally_col(col);
            return;
        }
        if (next_service(first_obj(OBJ_SERVICE))) {
            tally_col_rec = tally_svc;
            return;
        }
        walk_ended = 1;
        return;
    }
    if (clinics) {
        obj_rec *o =
            tally_col_rec && tally_col_rec != &total_rec ? tally_col_rec->next : first_obj(OBJ_CLINIC);
        for (; o; o = o->next) {
            service_rec *c = (service_rec *)o;
            // A clinic with no flag is marked -1 in its record, so it is passed over in the first
            // walk and turns up in the second instead of being lost.
            if (!tally_flag(c)) c->vc.view_flags[TALLY_FLAG_INDEX] = (uint8_t)-1;
            if (tally_pass2 ? tally_flag(c) < 0 : tally_flag(c) > 0) break;
        }
        if (o) {
            tally_col_rec = o;
            return;
        }
    } else if (tally_svc) {
        // The service's member lines, then the next service.
        for (;;) {
            int members = tally_svc->nlines > 0 ? tally_svc->nlines : 0;
            // A service with three lines takes up to four columns: member 0 for itself, then 1, 2
            // and 3. A line that is not found or lies outside the page's span uses up its number
            // but no column. For a linked service tally_col_skip refuses member 1, which ends the
            // loop at once.
            tally_member++;
            if (tally_member <= members && !tally_col_skip()) {
                obj_rec *line = find_obj(OBJ_LINE, tally_svc->members[tally_member - 1]);
                if (line && svc_in_page_span((service_rec *)line)) {
                    tally_col_rec = line;
                    return;
                }
                continue;
            }
            break;
        }
        if (next_service(tally_svc->next)) {
            tally_col_rec = tally_svc;
            return;
        }
    }
    // Running out in the second walk ends everything; running out in the first leads to "Total" or
    // straight to the records counted apart.
    if (tally_pass2) {
        tally_col_rec = nullptr;
        walk_ended = 1;
        return;
    }
    start_second_walk(col);
}

// Moves the walk to the first shown column of a pass.
static void start_walk() {
    tally_pass2 = 0;
    walk_ended = 0;
    tally_member = 0;
    if (tally_tab.page_type == PAGE_CLINIC) {
        tally_col_rec = nullptr;
        tally_svc = nullptr;
        // With no current record, next_tally_col begins at the first clinic, and it starts the
        // second walk itself if none is flagged.
        next_tally_col(1);
        return;
    }
    tally_col_rec = next_service(first_obj(OBJ_SERVICE));
    if (!tally_col_rec) start_second_walk(1);
}

// ============================================================================
// Headings
// ============================================================================

static int target_heading(int col, char *out, int size) {
    static const char *const what[6] = {"Target", "Actual", "Diff.", "YTD Target", "YTD Actual", "YTD Diff."};
    if (col < 1 || col > 6) return snprintf(out, size, "?");
    // The year-to-date headings carry no dates, so they are answered before the page is looked up
    // and do not depend on one being found.
    if (col >= 4) return snprintf(out, size, "%s", what[col - 1]);
    page_rec *p = find_page_by_type(tally_tab.page_type);
    if (!p) return snprintf(out, size, "-");
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE];
    date_md(p->jd, a, '/');
    // The range includes its last day: a page of 28 days ends at jd + 27. A page without days
    // shows its first date twice.
    date_md(p->jd + (p->ndays > 0 ? p->ndays - 1 : 0), b, '/');
    return snprintf(out, size, "%s-%s %s", a, b, what[col - 1]);
}

// The special columns are tested before the name table because they reuse its numbers; column 12,
// for instance, can read "Points", "Cust.", "Shifts" or "Hours".
static int by_day_heading(int col, char *out, int size) {
    const tally_table_rec &t = tally_tab;
    if (t.vac_col && col == t.vac_col) return snprintf(out, size, "Vac/Holi");
    if ((t.points_col && col == t.points_col) || (col == 12 && acad_sched && t.page_type == PAGE_CALL))
        return snprintf(out, size, "Points");
    // When the page counts hours the other columns hold hours, so column 12 turns into the shift
    // count. tally_value_text makes the same swap when it picks the hour divisor.
    if (col == 12 && t.page_hours) return snprintf(out, size, t.custom_hours ? "Cust." : "Shifts");
    if (col == 11 && t.page_type == PAGE_CLINIC && t.show_cancelled) return snprintf(out, size, "Cancel");
    int c = col;
    // Column 1 becomes 2 (Mon), 6 becomes 7 (Sat) and 7 becomes 1 (Sun). tally_cell_value repeats
    // this mapping; the two must change together or names and numbers part.
    if (t.monday_first && c >= 1 && c <= 7) c = c % 7 + 1;
    if (c < 1 || c > 14) return snprintf(out, size, "?");
    return snprintf(out, size, "%s", by_day_names[c]);
}

int tally_heading_text(int col, char *out, int size, int *color, const char **note) {
    // Static because *note may point into it after the return; the next combined-service note
    // overwrites it.
    static char note_text[NAME_SIZE + 60];
    *color = 15;
    *note = nullptr;
    if (tally_tab.page_type == 20) {
        page_rec *p = find_page_by_type(PAGE_CALL);
        char md[DATE_TEXT_SIZE];
        // One column per week: column 3 shows the date 14 days after the start.
        date_md((p ? p->jd : sched_first_jd) + 7 * (col - 1), md, '-');
        return snprintf(out, size, "%s", md);
    }
    if (tally_tab.kind == 2) return target_heading(col, out, size);
    if (tally_tab.kind == 0) return by_day_heading(col, out, size);
    if (col > TALLY_TABLE_LAST_COL) return snprintf(out, size, "?");
    // Each call past column 1 moves the walk on, so asking the same column twice would skip a
    // record.
    if (col == 1)
        start_walk();
    else if (!walk_ended)
        next_tally_col(col);
    // If the first walk is still going at the last column, pass2_col is set here so that
    // tally_value_text has an upper bound for the columns it scales.
    if (col == TALLY_TABLE_LAST_COL && !tally_pass2 && !tally_tab.pass2_col) tally_tab.pass2_col = col;
    if (walk_ended || !tally_col_rec) {
        if (!acad_sched && !settings.avail_optin) {
            // After the services: the unavailable days, the days away and,
            // with vacation credit, the credits.
            if (!tally_tab.away_col) {
                // If the walk ends at column 9, that column reads "Unav.", 10 "Total Away" and 11
                // "PTO Credits". Without vacation credit pto_col stays 0, which no column matches.
                tally_tab.away_col = col + 1;
                if (tally_tab.vac_credit) tally_tab.pto_col = col + 2;
            }
            if (col == tally_tab.pto_col) return snprintf(out, size, "PTO Credits");
            if (col == tally_tab.away_col) return snprintf(out, size, "Total Away");
            return snprintf(out, size, "Unav.");
        }
        return snprintf(out, size, "?");
    }
    char name[NAME_SIZE];
    str_copy_n(tally_col_rec->name, name, NAME_SIZE - 1);
    str_trim(name);
    if (tally_pass2 && tally_col_rec != &total_rec) *color = 78;
    if (tally_col_rec != &total_rec && tally_member == 0) {
        service_rec *s = (service_rec *)tally_col_rec;
        if (s->cond > 0 && s->nlines > 0) {
            snprintf(note_text, sizeof note_text, "%d %s slots combined total.\rRight click to expand.",
                     s->nlines, name);
            *note = note_text;
        } else if (s->negt) {
            *note = "Count as negative in totals (subtract)\rRight click to change.";
        }
    }
    return snprintf(out, size, "%s", name[0] ? name : "?");
}

// ============================================================================
// Values
// ============================================================================

int tally_cell_value(const staff_rec *person, int col) {
    if (!person || col < 1 || col > TALLY_COLS) return 0;
    const tally_table_rec &t = tally_tab;
    // Plain points are stored at index 15, wherever the layout puts their column. The value 255 is
    // no column but the sign of weighted tallies, whose values are read from their own columns.
    if (t.points_col && col == t.points_col && t.points_col != 255) return person->tally.cols[15];
    int c = col;
    if (t.kind == 0 && t.monday_first && c <= 7) c = c % 7 + 1;
    return person->tally.cols[c];
}

// "%g" of a quotient into out.
static int fmt_g(char *out, int size, double v) {
    return snprintf(out, size, "%g", v);
}

// The order of the tests decides the reading: zero, tenths, the duty report, then the divisors of
// the table's kind. The plain integer is written first and stays in out when no later case
// replaces it.
int tally_value_text(int col, int value, char *out, int size) {
    const tally_table_rec &t = tally_tab;
    // Duty mode 1 has a lower limit, so a zero may be a shortfall and has to reach the comparison
    // below.
    if (value == 0 && t.duty_mode != 1) return snprintf(out, size, "-");
    int n = snprintf(out, size, "%d", value);
    // Weighted points with decimals are left to tally_div; scaling by tenths as well would divide
    // them wrongly.
    int tenths = t.tenths >= 1 && !(t.weight_precision && t.weighted);
    int div = t.tally_div > 0 ? t.tally_div : 1;
    int hdiv = t.hours_div > 0 ? t.hours_div : 4;
    int points = t.points_col && col == t.points_col;
    // By day this reaches column 11 (8 + 3), taking in the weekday, weekend and holiday counts, so
    // a stored 25 in column 9 reads 2.5. Without a total the limit is the start of the second
    // walk.
    int up_to_total =
        t.total_col ? col <= t.total_col + (t.kind == 0 ? 3 : 0) : (t.pass2_col && col < t.pass2_col);
    if (tenths && up_to_total) return fmt_g(out, size, value * 0.1);
    if (t.duty_mode) {
        // Only values that break the limit are shown: below it in mode 1, above it in the others.
        // With an upper limit of 80, 76 reads "-" and 84 reads "84".
        int within = t.duty_mode == 1 ? value >= t.duty_limit : value <= t.duty_limit;
        if (within) return snprintf(out, size, "-");
        return n;
    }
    if (t.kind != 0) {
        if (t.points_col == 255) {
            int scaled = t.total_col ? col <= t.total_col : (t.pass2_col && col < t.pass2_col);
            if (scaled) n = fmt_g(out, size, (double)value / div);
        } else if (t.page_hours) {
            n = fmt_g(out, size, (double)value / hdiv);
        } else if (div > 1) {
            n = fmt_g(out, size, (double)value / div);
        }
        // A negative number gets a trailing blank if it and the terminator still fit, and n counts
        // it so the returned length stays right.
        if (out[0] == '-' && n + 1 < size) {
            out[n++] = ' ';
            out[n] = 0;
        }
        return n;
    }
    if (points || (col < 11 && t.weighted)) return fmt_g(out, size, (double)value / div);
    if (col < 13) {
        // Stored quarter hours are divided here, so 10 reads 2.5 with a divisor of 4. Columns 13
        // and 14 count nights and weekends and stay whole.
        int hours = t.custom_hours || (t.page_hours ? col != 12 : col == 12);
        if (hours) return fmt_g(out, size, (double)value / hdiv);
    }
    if (t.vac_col && col == t.vac_col && t.vac_credit && !acad_sched && t.page_hours)
        return fmt_g(out, size, (double)value / hdiv);
    return n;
}

// ============================================================================
// Cells
// ============================================================================

int paint_tally_heading(int col, const rect_rec *r, int x, int y) {
    char text[NAME_SIZE + 40];
    int color;
    const char *note;
    // Asked even when nothing will be painted, because the call also advances the by-service walk
    // for the headings after it.
    tally_heading_text(col, text, sizeof text, &color, &note);
    if (export_mode) return export_cell(col, 0, text, color), 0;
    if (!repaint_on) return 0;
    set_text_colors(color, -2);
    draw_text_at(text, x - text_width(text, str_len(text)) / 2, y);
    if (note) {
        // The note marker in the heading's top right corner.
        set_text_colors(12, -2);
        int w = text_width("*", 1);
        draw_text_at("*", r->right - w - 1, r->top + font_cell_h);
        // The hover area covers the marker alone, not the whole heading.
        rect_rec box = {r->right - w - 2, r->top, r->right, r->top + font_cell_h};
        add_hotspot_rect(main_hwnd, note, 0, col, &box);
    }
    return 0;
}

int paint_tally_cell(const staff_rec *person, int col, int row, const rect_rec *r, int x, int y,
                     int is_cursor) {
    const tally_table_rec &t = tally_tab;
    // A total in column 1 is not shaded. The fill is drawn before the text, which would otherwise
    // be covered, and the cursor's cell is left unfilled.
    int shaded = (t.total_col >= 2 && col == t.total_col) || (t.points_col && col == t.points_col) ||
                 (t.away_col && col == t.away_col);
    if (shaded && !is_cursor && repaint_on) {
        rect_rec in = {r->left + cell_px(1), r->top + cell_px(1), r->right - cell_px(1),
                       r->bottom - cell_px(1)};
        fill_rect_r(&in, t.away_col && col == t.away_col ? 70 : 37);
    }
    int value = tally_cell_value(person, col);
    if (t.points_col && col == t.points_col && person && person->tally.cols[16] && repaint_on) {
        char tip[80];
        // Index 16 holds the points from off assignments in the same scale as the points column:
        // with a divisor of 10, 10 reads "1 point" and 15 "1.5 points".
        double pts = (double)person->tally.cols[16] / (t.tally_div > 0 ? t.tally_div : 1);
        snprintf(tip, sizeof tip, "%g point%s from off assignments", pts, pts == 1 ? "" : "s");
        rect_rec box = {r->right - cell_px(6), r->top, r->right, r->top + cell_px(6)};
        add_hotspot_rect(main_hwnd, tip, 304, person->id, &box);
    }
    char text[40];
    tally_value_text(col, value, text, sizeof text);
    if (export_mode) return export_cell(col, row, text, 15), 0;
    set_text_colors(15, -2);
    draw_text_at(text, x - text_width(text, str_len(text)) / 2, y);
    return 0;
}
