// The small marks inside table cells and the clinic column. See
// cell_marks.h.
//
// Contents:
//   1. The clinic column: weekly patterns and the column's text
//   2. Requests over block cells
//   3. Day marks
//   4. Frames, labels and padlocks
//
// Marks are small and many: each routine tests its own condition first and
// draws nothing, registers nothing, when it does not apply.
#include "views/cell_marks.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/requests.h"
#include "model/rule_types.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/cell_sizes.h"
#include "views/clinic_cells.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/hotspots.h"
#include "views/markup.h"
#include "views/page_layout.h"
#include "views/text_layout.h"

// Turns a person's clinic days into a weekly pattern and paints that pattern, along with small
// status marks, into table cells. The pattern is a clinic_week_rec: clinic_patterns_of clears it,
// copies the weekly settings, then lets clinic_week_pattern add what the dated clinic entries
// show, and the column text and the weekday grid read the result. A slot's number is weekday *
// half-days + half, so writer and readers must agree on clinic_half_days. The drawing routines
// work from global view state such as repaint_on, export_mode and printing, and those that change
// the font, fade or script offsets put the old value back. Most marks pair their drawing with a
// hover rectangle through hover_at.
mark_opts_rec mark_opts;

// The low 12 bits of a day entry are the clinic's id; whatever is stored above them must be masked
// off before a lookup.
static const int CLINIC_ID_MASK = 0xFFF;
// Ids index the count table directly, so an id of 260 or more is skipped rather than counted.
static const int CLINIC_IDS = 260;

static void hover_at(const char *text, int kind, int key, int left, int top, int right, int bottom) {
    rect_rec box = {left, top, right, bottom};
    add_hotspot_rect(main_hwnd, text, kind, key, &box);
}

// ============================================================================
// 1. The clinic column
// ============================================================================

int clinic_display_mode() {
    // With one day per column, or in the transposed, calendar or class view, there is no clinic
    // column whatever the settings say.
    if (!block_page || !block_view || col_days == 1 || transposed_view || calendar_view || class_view)
        return 0;
    if (!settings.clinic_days_right) return 0;
    // An export gets mode 1 even when names are switched on, so the exported text has no clinic
    // names added to its entries.
    return settings.clinic_days_names && !export_mode ? 2 : 1;
}

int clinic_half_days() {
    // A setting other than 3 counts as two half-days, so the result can be used as a divisor and
    // as the slot stride.
    return settings.clinic_slots == 3 ? 3 : 2;
}

// The clinic day array of a half-day.
static const day_array_rec *half_array(const staff_rec *p, int half) {
    // A half other than 0 or 1 selects the evening array. The pointer can be null, which callers
    // must test.
    return half == 0 ? p->clinic_am : half == 1 ? p->clinic_pm : p->clinic_eve;
}

// Whether the person's clinics of a day hold the half-day once the
// cancellation rules have spoken.
static int halfday_held(const staff_rec *p, int half, int index) {
    // The call returns one bit per half-day (bit 0 AM, bit 1 PM, bit 2 evening); the cast is there
    // because it takes a non-const person.
    return (clinic_slots_held(const_cast<staff_rec *>(p), index) >> half) & 1;
}

// Walks the period once per weekday in steps of seven days, tallies clinic ids, and marks the slot
// when the tally is frequent enough. It adds to slots and clears nothing, so the caller must zero
// the record first. The return value carries no information.
int clinic_week_pattern(const staff_rec *person, int half, int first, int ndays, clinic_week_rec *slots) {
    const day_array_rec *a = half_array(person, half);
    if (!a || ndays <= 0) return 0;
    int halves = clinic_half_days();
    int weeks = ndays / 7;
    // A period shorter than a week counts as one week, so the percentage tests below do not
    // compare against zero.
    if (weeks < 1) weeks = 1;
    int first_index = day_index(first);
    for (int wd = 1; wd <= 5; wd++) {
        // The first day of the period that falls on this weekday.
        int start = first;
        while (weekday_plain(start) != wd) start++;
        static int16_t count[CLINIC_IDS];
        // The table is static and keeps its values between passes, so it has to be cleared for
        // each weekday.
        mem_zero(count, sizeof count);
        int counted = 0, main_id = 0, first_week = -1, last_week = -1;
        for (int jd = start; jd < first + ndays; jd += 7) {
            int index = day_index(jd);
            // Day arrays are valid from 1 to DAY_LAST_INDEX; days of the period outside that range
            // are passed over.
            if (index < 1 || index > DAY_LAST_INDEX) continue;
            int v = a->v[index];
            if (!v) continue;
            // The cancellation rules are asked only for periods under 14 days, where weeks is 1.
            // Longer periods count the raw entries, so a cancelled day still adds to the regular
            // pattern there.
            if (weeks <= 1 && !halfday_held(person, half, index)) continue;
            int id = v & CLINIC_ID_MASK;
            if (id <= 0 || id >= CLINIC_IDS) continue;
            int week = (index - first_index) / 7;
            // The first clinic seen starts as the main one. The later scan replaces it only for a
            // strictly higher count, so on a tie for the top count the earliest clinic keeps its
            // place.
            if (!counted) main_id = id, first_week = week;
            last_week = week;
            counted++;
            count[id]++;
        }
        // No entries on this weekday: a slot set by the weekly settings stays set, but without a
        // clinic text.
        if (!counted) continue;
        for (int id = 1; id < CLINIC_IDS; id++)
            if (count[id] > count[main_id]) main_id = id;
        int slot = (wd - 1) * halves + half;
        if (slot >= CLINIC_WEEK_SLOTS) continue;
        // Both weeks are inclusive, so a clinic seen in a single week has a span of 1.
        int span = last_week - first_week + 1;
        // Regular means held in at least 35% of the weeks. Over 364 days weeks is 52 and the bar
        // is 1820, so 19 clinics pass and 18 do not.
        int regular = counted * 100 >= 35 * weeks;
        // Below that, a dense stretch of more than 20 weeks counts as partial. The 18 clinics of
        // the 52-week example qualify if they fall within 40 weeks (1800 >= 1800), but not within
        // 41 (1800 < 1845).
        int partial = !regular && span > 20 && counted * 100 >= 45 * span;
        if (!regular && !partial) continue;
        slots->set[slot] = 1;
        if (partial) {
            slots->partial[slot] = 1;
            slots->first_week[slot] = (int16_t)first_week;
            slots->last_week[slot] = (int16_t)last_week;
        }
        // The slot's clinic text: the main clinic, or each clinic held often.
        char *text = slots->text[slot];
        text[0] = 0;
        obj_rec *m = find_obj(OBJ_CLINIC, main_id);
        // One name is enough when the main clinic has more than three quarters of the days: 8 of
        // 10 passes (32 > 30), 7 of 10 does not (28).
        if (m && count[main_id] * 4 > counted * 3) {
            str_copy_n(m->name, text, CLINIC_SLOT_TEXT - 1);
            continue;
        }
        // Integer division rounds the bar down, and a clinic must exceed it: of 10 days the
        // threshold is 3, so a clinic needs 4; of 3 days it is 0, so one day is enough.
        int threshold = counted * 30 / 100;
        for (int id = 1; id < CLINIC_IDS; id++) {
            if (count[id] <= threshold) continue;
            obj_rec *c = find_obj(OBJ_CLINIC, id);
            if (!c) continue;
            char name[NAME_SIZE];
            str_copy_n(c->name, name, text[0] ? NAME_SIZE - 1 : 40);
            int len = str_len(text);
            // The list ends at the first name that would not fit with its ", ", so a later name is
            // dropped whole instead of being cut.
            if (len + 2 + str_len(name) >= CLINIC_SLOT_TEXT - 1) break;
            snprintf(text + len, CLINIC_SLOT_TEXT - len, "%s%s", len ? ", " : "", name);
        }
    }
    return 0;
}

// A null person yields an all-clear record, so callers can pass the slots on without testing. The
// settings go in before the dated patterns because the patterns only add to what is set.
int clinic_patterns_of(const staff_rec *person, int first, int ndays, clinic_week_rec *slots) {
    mem_zero(slots, sizeof *slots);
    if (!person) return 0;
    int halves = clinic_half_days();
    // The weekly settings hold Monday AM, Monday PM, ... for two half-days.
    for (int wd = 0; wd < 5; wd++)
        for (int h = 0; h < 2; h++) slots->set[wd * halves + h] = person->clinic_flags[wd * 2 + h] ? 1 : 0;
    // Evening slots can come only from here, since the weekly settings cover two half-days. With
    // three half-days, Tuesday PM moves from flag 3 to slot 4.
    for (int h = 0; h < halves; h++) clinic_week_pattern(person, h, first, ndays, slots);
    return 0;
}

// Collects the set slots in week order, then writes one entry per slot, merging neighbours where
// one clinic covers them. A lone clinic name replaces the list when five or more slots share it.
int clinic_column_text(const clinic_week_rec *slots, int names, char *out, int size, int *partial) {
    static const char *const days[5] = {"Mo", "Tu", "We", "Th", "Fr"};
    static const char *const labels[3] = {"am", "pm", "eve"};
    static const char *const short_labels[3] = {"a", "p", "e"};
    int halves = clinic_half_days();
    *partial = 0;
    out[0] = 0;
    int idx[CLINIC_WEEK_SLOTS], n = 0;
    // idx stays in ascending slot order, which the AM/PM merge and the run test below rely on to
    // find neighbours.
    for (int s = 0; s < 5 * halves && s < CLINIC_WEEK_SLOTS; s++)
        if (slots->set[s]) idx[n++] = s;
    if (!n) return 0;
    // Many entries of one clinic: the clinic's name says it all.
    if (n > 4) {
        // Slots set by the weekly settings alone have an empty text, and an empty first text must
        // not pass for a shared clinic.
        int same = slots->text[idx[0]][0] != 0;
        for (int i = 1; i < n && same; i++) same = str_equal(slots->text[idx[i]], slots->text[idx[0]]);
        if (same) {
            snprintf(out, size, "%s", slots->text[idx[0]]);
            return n;
        }
    }
    int len = 0;
    for (int i = 0; i < n; i++) {
        // With three half-days slot 4 is weekday 1, half 1, and reads "Tu_{ pm}"; with two
        // half-days the same entry is slot 3.
        int s = idx[i], wd = s / halves, h = s % halves;
        const char *name = names ? slots->text[s] : "";
        char entry[CLINIC_SLOT_TEXT + 40];
        // With two half-days, a weekday's AM and PM of one clinic read as the weekday.
        if (names && halves == 2 && h == 0 && i + 1 < n && idx[i + 1] == s + 1 && name[0] &&
            str_equal(name, slots->text[s + 1]) && !slots->partial[s] && !slots->partial[s + 1]) {
            snprintf(entry, sizeof entry, "%s%s", i ? " " : "", days[wd]);
            // Consumes the PM slot as well, so the run test below looks at the entry after it.
            i++;
        } else if (clinic_page) {
            snprintf(entry, sizeof entry, "%s%s%c{%s}", i ? " " : "", days[wd], h == 0 ? '^' : '_',
                     short_labels[h]);
        } else {
            snprintf(entry, sizeof entry, "%s%s%c{ %s}", i ? " " : "", days[wd], h == 0 ? '^' : '_',
                     labels[h]);
        }
        // The clinic's name follows the last entry of a run of one clinic.
        int next_same = 0;
        // A run names its clinic once: Monday AM and Wednesday PM, both at North, become "Mo^{ am}
        // We_{ pm} North". An empty name does not start a run.
        if (names && i + 1 < n) next_same = name[0] && str_equal(name, slots->text[idx[i + 1]]);
        char piece[2 * CLINIC_SLOT_TEXT + 60];
        if (slots->partial[s]) {
            *partial = 1;
            // The entry's leading space is moved in front of the bracket. A partial entry carries
            // its own clinic name even inside a run.
            snprintf(piece, sizeof piece, "%s(%s%s%s) ", entry[0] == ' ' ? " " : "",
                     entry + (entry[0] == ' '), names && name[0] ? " " : "", names ? name : "");
        } else if (names && name[0] && !next_same) {
            snprintf(piece, sizeof piece, "%s %s", entry, name);
        } else {
            snprintf(piece, sizeof piece, "%s", entry);
        }
        // The 101-character budget counts markup characters as well as visible ones. The entry
        // that would exceed it is replaced by the dots.
        if (len + str_len(piece) > 101) {
            snprintf(out + len, size - len, " ...");
            break;
        }
        // snprintf returns the length it wanted to write, so len can reach size after a cut; the
        // test that follows stops before size - len turns negative.
        len += snprintf(out + len, size - len, "%s", piece);
        if (len >= size) break;
    }
    // This is the number of set slots, not of printed entries: merged or dropped entries are still
    // counted.
    return n;
}

// Builds the text first, then exports it, measures it or paints it. The person is not used for row
// 0.
int draw_clinic_cell(int row, staff_rec *person, const rect_rec *r) {
    char text[CLINIC_COL_TEXT];
    int partial = 0;
    if (row == 0) {
        snprintf(text, sizeof text, "Clinics");
    } else {
        clinic_week_rec slots;
        // Without a current page the period has no days, so the slots come from the weekly
        // settings alone.
        clinic_patterns_of(person, cpg ? cpg->jd : sched_first_jd, cpg ? cpg->ndays : 0, &slots);
        clinic_column_text(&slots, clinic_display_mode() == 2, text, sizeof text, &partial);
    }
    if (export_mode) {
        export_cell(page_col_count + 1, row, text, 15);
        return 0;
    }
    // With painting off this is a measuring call; it leaves before any colour, markup or script
    // setting is changed.
    if (!repaint_on) return text_width(text, str_len(text));
    uint8_t markup = markup_on;
    // The text holds ^{ } and _{ } markup, so markup is switched on for this one draw and restored
    // afterwards, as are the two script offsets.
    markup_on = 1;
    float raise = script_raise, drop = script_drop;
    script_raise -= 0.2f;
    script_drop -= 0.2f;
    set_text_colors(15, -2);
    int y = (r->top + r->bottom) / 2 + font_cell_h / 4 + 2;
    int x = r->left + cell_px(8);
    int w = draw_text_at(text, x, y);
    script_raise = raise;
    script_drop = drop;
    markup_on = markup;
    if (partial) {
        draw_text_at("*", x + w, y);
        int sw = text_width("*", 1);
        // The star's hover runs the full cell height. The returned width leaves the star out.
        hover_at("( ) = partial year", 0, 0, x + w, r->top, x + w + sw, r->bottom);
    }
    return w;
}

// The by-service view's grid of clinic days.
enum { GRID_TIP = 118 };

// Tallies how many of the listed people hold each weekday half, then paints the person's own slots
// coloured by that tally. Evening slots are not shown, though the slot stride still allows for
// them.
int draw_clinic_days_grid(const staff_rec *person, const staff_rec *const *people, int n, int first,
                          int ndays, const rect_rec *r) {
    if (!person || !r || !repaint_on || export_mode || calendar_view) return 0;
    int halves = clinic_half_days();
    clinic_week_rec own, other;
    clinic_patterns_of(person, first, ndays, &own);
    // How many of the column's people hold each weekday's AM and PM.
    int count[5][2] = {};
    for (int i = 0; i < n; i++) {
        if (!people[i]) continue;
        // The person's own pattern is already worked out and is reused when they appear in the
        // list. They count toward the tally only if listed, so a count of 2 then means one other
        // person.
        const clinic_week_rec *w = &own;
        if (people[i] != person) {
            clinic_patterns_of(people[i], first, ndays, &other);
            w = &other;
        }
        for (int d = 0; d < 5; d++)
            for (int h = 0; h < 2; h++) count[d][h] += w->set[d * halves + h] != 0;
    }
    int w = scaled_px[5] > 2 ? scaled_px[5] : 3;
    int left = r->right - 5 * w, mid = (r->top + r->bottom) / 2;
    static const char *const days[5] = {"Mon", "Tue", "Wed", "Thu", "Fri"};
    static const char *const half_names[2] = {"AM", "PM"};
    char tip[GRID_TIP + 1] = ""; // the hover is cut at 118 characters
    int filled = 0;
    for (int d = 0; d < 5; d++) {
        int x = left + d * w;
        for (int h = 0; h < 2; h++) {
            int top = h ? mid : r->top + 1, bottom = h ? r->bottom - 1 : mid;
            int held = own.set[d * halves + h] != 0;
            if (held) {
                int many = count[d][h] > 2;
                fill_rect(x, top, x + w - 1, bottom, many ? 12 : printing ? 17 : 1);
                if (count[d][h] == 2 && w > 2)
                    fill_rect(x + 1, (top + bottom) / 2 - 1, x + w - 2, (top + bottom) / 2 + 1, 12);
                filled++;
            }
            draw_rect_outline(x, top, x + w - 1, bottom, 7);
        }
        // One line of the hover per weekday: both halves at once when they
        // share their count.
        int am = own.set[d * halves] != 0, pm = own.set[d * halves + 1] != 0;
        if (!am && !pm) continue;
        // Equal counts share one line, such as "Mon AM & PM clinic, 2 people w/ same clinic.";
        // with counts of 2 and 1 each half gets its own line.
        int both = am && pm && count[d][0] == count[d][1];
        for (int h = 0; h < 2; h++) {
            if (!(h ? pm : am) || (both && h)) continue;
            int len = str_len(tip);
            char line[80];
            int k = count[d][h];
            snprintf(line, sizeof line, "%s%s %s clinic", len ? "\r" : "", days[d],
                     both ? "AM & PM" : half_names[h]);
            if (k >= 2)
                snprintf(line + str_len(line), sizeof line - str_len(line), ", %d people w/ same clinic%s", k,
                         k == 2 ? "." : "!!!!");
            // len is at most 118 in a buffer of 119, so the size passed is at least 1 and a full
            // tip just stays as it is.
            snprintf(tip + len, sizeof tip - len, "%s", line);
        }
    }
    if (tip[0]) hover_at(tip, 0, 0, left, r->top, r->right, r->bottom);
    return filled;
}

// ============================================================================
// 2. Requests over block cells
// ============================================================================

int draw_request_pip(const rect_rec *r, int x, int outline, int half_w, int kind) {
    // The sign of half_w also selects the fill: zero or negative takes the kind's colour, positive
    // the fixed colour 7. Zero means a half width of 3. As x 0 stands for the centre, pixel column
    // 0 cannot be asked for.
    if (x == 0) x = (r->left + r->right) / 2;
    int fill;
    if (half_w <= 0)
        fill = kind > 0 && kind < 5 ? request_kind_colors[kind] : 10;
    else
        fill = 7;
    if (printing && !settings.print_color) fill = 34;
    int top = r->top + 1, bottom = r->top + cell_px(4);
    // A rectangle without height gets a bar straddling its top edge instead of one inside it.
    if (r->bottom <= r->top) top = r->top - cell_px(2), bottom = r->top + cell_px(2);
    int hw = half_w < 0 ? -half_w : (half_w > 0 ? half_w : 3);
    fill_rect(x - hw, top, x + hw, bottom, fill);
    draw_rect_outline(x - hw - 1, top - 1, x + hw + 1, bottom + 1, outline);
    return x;
}

// Clips each request to the block and scales the overlap to the cell's width. The requests must be
// sorted by begin day and end with a zero, because the loop stops at the first that is empty or
// starts after the block.
int draw_block_requests(staff_rec *person, const rect_rec *r, int col) {
    if (!person || !person->req.begin[0] || !cpg) return 0;
    int first = col_days == 1 ? day_of_index(col) : c2jd(col);
    int days = block_length(col);
    if (days <= 0) return 0;
    int last = first + days - 1;
    int width = r->right - r->left + 1;
    for (int s = 0; s < MAX_REQUESTS; s++) {
        int b = person->req.begin[s];
        if (!b || b > last) break;
        int e = b + person->req.length[s] - 1;
        if (e < first) continue;
        // Both ends are inclusive. For a block on days 100 to 127, a request of 14 days from 120
        // ends on 133 and is cut to 120 to 127, an overlap of 8.
        int a = b > first ? b : first, z = e < last ? e : last;
        int overlap = z - a + 1;
        // With a width of 56, those 8 of 28 days give a half width of 7 and a centre 48 pixels
        // from the left.
        int half_w = (int)((width * (double)overlap / days + 0.4) / 2) - 1;
        // Keeps a short overlap visible, and keeps the negated value below zero: 0 would be read
        // as the default half width of 3.
        if (half_w < 1) half_w = 1;
        int centre = r->left + (int)(width * ((a - first) + overlap / 2.0) / days);
        int kind = person->req.kind[s];
        draw_request_pip(r, centre, 15, -half_w, kind);
        char text[400];
        format_request(&person->req, s, text, sizeof text, 0);
        // The key packs the request's slot above the person's id: person 12 with slot 2 gives
        // 131084. The two stay separable while ids are below 65536.
        hover_at(text, HOT_REQUEST_PIP | HOT_REQUEST_CLICKS, person->id + s * 65536, centre - half_w,
                 r->top + 1, centre + half_w, r->top + 5);
    }
    return 0;
}

// ============================================================================
// 3. Day marks
// ============================================================================

int day_mark_word(const obj_rec *r, int index) {
    if (!r || index < 1 || index > DAY_LAST_INDEX) return 0;
    const day_array_rec *marks = nullptr;
    // The record's type is found by looking its id up as staff and comparing pointers. Anything
    // else is read as a service_rec, so callers must pass one of these two.
    if (find_obj(OBJ_STAFF, r->id) == r)
        marks = ((const staff_rec *)r)->day_marks;
    else
        marks = ((const service_rec *)r)->day_marks;
    // The cast keeps the word between 0 and 65535 even when the stored value has its top bit set.
    return marks ? (uint16_t)marks->v[index] : 0;
}

// A small screen on a stand at the cell's left.
static void draw_remote_mark(const rect_rec *r, int word) {
    int color = !mark_opts.remote_hl && (word & (DM_REMOTE2 | DM_EXTRA_PAY)) ? 81 : 80;
    int x = r->left + 2, cy = (r->top + r->bottom) / 2;
    fill_rect(x, cy - 5, x + 7, cy + 1, color);
    draw_line(x + 3, cy + 2, x + 3, cy + 5, 71);
    draw_line(x + 1, cy + 6, x + 6, cy + 6, 71);
    hover_at("Remote / telehealth", 0, 0, x, cy - 5, x + 7, cy + 6);
}

static void draw_locked_mark(const rect_rec *r, int word, int others) {
    int color = word & DM_REMOTE ? 79 : (word & DM_LOCKED2 ? 44 : 7);
    int x = r->left + 2;
    // The remote and extra-pay marks sit at mid-height on the same left edge, so the lock moves to
    // the bottom when another mark is present.
    int cy = others ? r->bottom - 6 : (r->top + r->bottom) / 2;
    fill_rect(x, cy, x + 4, cy + 4, color);
    circle_outline(x + 2, cy - 1, 3, color);
    hover_at("Locked", 0, 0, x - 1, cy - 4, x + 5, cy + 4);
}

static void draw_extra_pay_mark(const rect_rec *r, int word) {
    int x = r->left + 2, cy = (r->top + r->bottom) / 2;
    for (int i = 0; i < 3; i++) {
        // Each pass draws a two-pixel stripe in two colours, and the stripes start three pixels
        // apart.
        draw_line(x, cy - 3 + 3 * i, x + 4, cy - 3 + 3 * i, 75);
        draw_line(x, cy - 2 + 3 * i, x + 4, cy - 2 + 3 * i, 49);
    }
    (void)word; // the hover shows an amount only where the day has a point adjustment
    hover_at(person_view ? "Extra pay / point adjustment" : "Extra pay / moonlight shift", 0, 0, x, cy - 3,
             x + 4, cy + 5);
}

static void draw_pto_mark(const rect_rec *r) {
    int8_t fade = fade_percent;
    fade_percent = 50;
    int inset = (r->right - r->left + 1) / 16;
    // Repeating the first corner as the fourth makes the quad a triangle with its tip at the top.
    // It is drawn at 50% fade, which is restored before the small strokes at the top edge.
    fill_quad(r->left + inset, r->bottom - inset, (r->left + r->right) / 2, r->top + inset, r->right - inset,
              r->bottom - inset, r->left + inset, r->bottom - inset, 75, 75);
    fade_percent = fade;
    int cx = (r->left + r->right) / 2;
    fill_quad(cx - 3, r->top + 1, cx, r->top + 4, cx, r->top + 4, cx - 3, r->top + 1, 61, 61);
    fill_quad(cx, r->top + 4, cx + 3, r->top + 1, cx + 3, r->top + 1, cx, r->top + 4, 16, 16);
    hover_at("Vac / PTO credit", 0, 0, r->left, r->top, r->right, r->top + 6);
}

// Paints the optional highlight fill first, so that the marks drawn afterwards stay visible on it.
int draw_day_marks(const rect_rec *r, const obj_rec *rec, int index, int has_highlight) {
    int word = day_mark_word(rec, index);
    if (!word) return 0;
    int drawn = 0;
    // 0x73 joins the extra-pay, remote and vacation-credit bits, so a day that is merely locked
    // gets no fill.
    if ((word & 0x73) && (mark_opts.remote_hl || mark_opts.extra_pay_hl) && !has_highlight) {
        rect_rec in = {r->left + 4, r->top + 4, r->right - 4, r->bottom - 4};
        int remote = mark_opts.remote_hl && (word & DM_REMOTE);
        int pay = mark_opts.extra_pay_hl && (word & DM_EXTRA_PAY);
        if (remote && pay) {
            // A day that is both remote and extra pay splits the fill at the middle, remote on the
            // left.
            int mid = (in.left + in.right) / 2;
            fill_rect(in.left, in.top, mid, in.bottom, 82);
            fill_rect(mid + 1, in.top, in.right, in.bottom, word & 0x02 ? 76 : 70);
        } else if (remote) {
            fill_rect_r(&in, 82);
        } else if (pay) {
            fill_rect_r(&in, word & 0x02 ? 76 : 70);
        }
    }
    if (word & DM_REMOTE) draw_remote_mark(r, word), drawn++;
    if (word & DM_LOCKED) draw_locked_mark(r, word, word & (DM_REMOTE | DM_EXTRA_PAY | DM_PTO)), drawn++;
    if (word & DM_EXTRA_PAY) draw_extra_pay_mark(r, word), drawn++;
    if ((word & DM_PTO) && !person_view) draw_pto_mark(r), drawn++;
    return drawn;
}

// ============================================================================
// 4. Frames, labels and padlocks
// ============================================================================

int draw_staffby_frame(const staff_rec *person, const service_rec *line, int jd, const rect_rec *r,
                       int is_cursor, const obj_rec *rule) {
    int p1 = cell_px(1), p5 = cell_px(5);
    rect_rec in = {r->left + p1, r->top + p1, r->right - p1, r->bottom - p1};
    draw_rect_outline_r(&in, is_cursor ? 15 : (printing ? 17 : 0));
    char text[400];
    const char *who = person ? person->name : "", *what = line ? line->name : "";
    // The words "staff-by rule" are left out when the rule's own name already contains "Staff-by",
    // so the hover does not say it twice.
    if (rule)
        snprintf(text, sizeof text, "%s should not be on %s for %s\rper %s'%s'.", who, what, date_text(jd),
                 str_find_text(rule->name, "Staff-by") >= 0 ? "" : "staff-by rule ", rule->name);
    else
        snprintf(text, sizeof text, "%s is not on %s for %s.", who, what, date_text(jd));
    hover_at(text, 0, 0, r->left + p5, r->top + p5, r->right - p5, r->bottom - p5);
    return 0;
}

int row_label(const service_rec *s, char *out, int size) {
    if (!s || size < 2) return 0;
    // The precision stops the read inside the fixed-size field. The result is the full label
    // length, even when out was too small for it.
    if (s->xcfa[0]) return snprintf(out, size, "%.*s", (int)sizeof s->xcfa - 1, s->xcfa);
    out[0] = s->name[0];
    out[1] = 0;
    return out[0] ? 1 : 0;
}

int draw_rotation_label(const staff_rec *person, int index, const rect_rec *r, const service_rec *line) {
    if (!person || !line || !line->xcfr || !acad_sched || person_view || index < 1 || index > DAY_LAST_INDEX)
        return 0;
    if (!person->days) return 0;
    // On call pages of a block schedule a person's day holds the rotation.
    int svc = person->days->v[index];
    // Only values from 1 to 9999 are looked up as a service; an empty day or a larger code gets no
    // label.
    if (svc <= 0 || svc >= 10000) return 0;
    service_rec *s = (service_rec *)find_obj(OBJ_SERVICE, svc);
    if (!s) return 0;
    // A person whose rotation is the line's own parent service is labelled only while a staff-by
    // rule is active for the line.
    if (s->id == line->parent && !staffby_rule_active(line)) return 0;
    char label[40];
    if (!row_label(s, label, sizeof label)) return 0;
    int saved = font_size;
    font_select(font_size + (printing ? 2 : 4), 0);
    set_text_colors(15, -2);
    draw_text_at(label, r->left + cell_px(calendar_view ? 2 : 1), r->bottom - font_descent);
    // The enlarged font is global state, so the former size is selected again for whatever is
    // drawn next.
    font_select(saved, 0);
    return 1;
}

// A closed padlock 10 x 9 pixels at (x, y) with its hover.
static void draw_padlock(int x, int y, const char *text) {
    fill_rect(x, y + 4, x + 9, y + 8, 15);
    draw_rect_outline(x + 2, y, x + 7, y + 4, 15);
    hover_at(text, 0, 0, x, y, x + 9, y + 8);
}

int draw_lock_badges(const rect_rec *r, const service_rec *s, int is_cursor, const service_rec *second) {
    int a = s && s->lok, b = second && second->lok;
    if (!(a || b)) return 0;
    // The result reports the lock, not the drawing: a locked cell returns 1 even when it is not
    // the cursor cell or painting is off.
    if (!is_cursor || !repaint_on) return 1;
    char text[2 * NAME_SIZE + 40];
    // Both names appear only for two different services; the same record passed twice is named
    // once.
    if (a && b && second != s)
        snprintf(text, sizeof text, "%s & %s assignments locked", s->name, second->name);
    else
        snprintf(text, sizeof text, "%s assignments locked", a ? s->name : second->name);
    draw_padlock(r->left + 1, r->top + 3, text);
    draw_padlock(r->right - 10, r->top + 3, text);
    return 1;
}
