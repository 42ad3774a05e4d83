// Display texts of row records for headings, and the line routines the
// heading and cell painters share: which day's hours a line's heading
// shows, whether a line's usual hours hold over the whole view, whether a
// line works on a day, and the tip of a combined line's members.
//
// A line's heading shows the hours of the days in view: the usual hours
// the program set on a day in view (a custom entry flagged CT_AUTO) when
// there is one, else the line's own hours.
#include "views/row_text.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/display_name.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/times.h"
#include "model/view_flags.h"
#include "model/holidays.h"
#include "rules/split_shift.h"
#include "schedfile/header.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/geometry.h"
#include "views/hotspots.h"

// Paint state shared through globals: each line_day_check call overwrites part of it, so a painter
// must read what it needs before checking another line.
unsigned char line_day_result, line_day_flag;
unsigned char line_day_weekday, line_day_rule, line_day_link, line_day_holiday;

enum { LAST_INDEX = 1164, EMPTY = 0 };

// Adding 1 to both parts keeps a real code apart from EMPTY: start 0 and end 0 without the flag
// give 0x101, not 0.
int pack_time_code(int start, int end, int flag) {
    return ((end + 1) << 8) | (start + 1) | (flag ? CT_AUTO : 0);
}

// The day indexes in view: [*first, *end).
static void view_indexes(int *first, int *end) {
    *first = *end = 0;
    // Without a page the range stays 0 to 0, so loops over it do not run.
    if (!cpg) return;
    int a = day_index(cpg->jd);
    if (a < 1) a = 1;
    int b = day_index(cpg->jd + cpg->ndays);
    // An end outside the table, or before the start, becomes one past the last day index.
    if (b > LAST_INDEX + 1 || b < a) b = LAST_INDEX + 1;
    *first = a, *end = b;
}

int default_hours_day_in_view(const service_rec *line, int last) {
    if (!line || !line->custom_times) return 0;
    int first, end;
    view_indexes(&first, &end);
    int middle = first + (end - first) / 2, found = 0;
    for (int i = first; i < end; i++) {
        int code = line->custom_times[i];
        // With days 10 to 16 in view the middle is 13: an empty day 12 only drops what was found
        // before it, an empty day 14 gives up altogether.
        if (code == EMPTY) {
            found = 0;
            if (i > middle) return 0;
            continue;
        }
        if ((code & CT_AUTO) && (!found || last)) found = i;
    }
    return found;
}

// Entries without CT_AUTO do not end the run, but the walk back drops them from its tail; with no
// usual-hours entry after i the result is i itself.
int custom_time_run(const service_rec *line, int i) {
    if (!line || !line->custom_times || i < 1 || i > LAST_INDEX) return i;
    int own = line->custom_times[i];
    int k = i;
    while (k + 1 <= LAST_INDEX) {
        int code = line->custom_times[k + 1];
        if (code == EMPTY || ((code & CT_AUTO) && code != own)) break;
        k++;
    }
    while (k > i && !(line->custom_times[k] & CT_AUTO)) k--;
    return k;
}

int line_hours_text(service_rec *line, char *out, int size, int index) {
    if (!out || size < 1) return 0;
    out[0] = 0;
    if (!line) return 0;
    int last = 1;
    int saved_jd = cpg ? cpg->jd : 0, saved_n = cpg ? cpg->ndays : 0;
    if (cpg && calendar_view && index >= 1) {
        // In the calendar the days in view are those near the day asked.
        int day = day_of_index(index);
        // default_hours_day_in_view takes its range from cpg, so the page is narrowed for that
        // call. Near the view's start the range runs from the day to the end of its week: weekday
        // 2 gives 5 days.
        if (day - saved_jd < 7) {
            cpg->jd = day;
            cpg->ndays = 7 - weekday(day);
        } else {
            last = 0;
            int from = day;
            // Pulled back near the view's end: with a view of 35 days from 1000, day 1031 starts
            // the range at 1028.
            if (from + 6 > saved_jd + saved_n - 1) from = saved_jd + saved_n - 7;
            if (from < saved_jd) from = saved_jd;
            cpg->jd = from;
            cpg->ndays = 6;
        }
    }
    int found = default_hours_day_in_view(line, last);
    // Must run before any return, or the page would stay on the narrowed range.
    if (cpg) cpg->jd = saved_jd, cpg->ndays = saved_n;
    int n = shift_time_text(line, found, out, size);
    line->shown_custom_code = (int16_t)(found ? line->custom_times[found] & 0x7f7f : 0);
    return n < size ? n : size - 1;
}

int default_hours_uniform(service_rec *line) {
    if (!line || !cpg) return 0;
    // The key is the view alone: a change to custom_times does not renew the answer while the same
    // view is shown.
    if (line->uniform_jd == cpg->jd && line->uniform_ndays == cpg->ndays) return line->uniform_result;
    int result = 0;
    if (line->custom_times) {
        int margin = calendar_view && settings.shift_times_shown ? 14 : 45;
        int first_view = day_index(cpg->jd);
        if (first_view < 1) first_view = 1;
        // First view index 100, 28 days and margin 45 test indexes 55 up to, but not including,
        // 173.
        int from = first_view - margin < 1 ? 1 : first_view - margin;
        int to = first_view + cpg->ndays + margin;
        if (to > LAST_INDEX + 1) to = LAST_INDEX + 1;
        int first = line->custom_times[from];
        int reference = 0;
        if (first & CT_AUTO) {
            reference = first;
        } else {
            // The first day's hours against the usual hours of the next days.
            int s, e, os, oe;
            day_shift_times(line, from, &s, &e, &os, &oe);
            int want = pack_time_code(s, e, 1), same = 0;
            for (int i = from + 1; i <= from + 6 && i < to; i++)
                if ((line->custom_times[i] & CT_AUTO) && line->custom_times[i] == want)
                    same++, reference = want;
            // At least five of the next six days must carry the first day's hours as usual hours;
            // otherwise there is no reference, and the empty days are not filled either.
            if (same < 5) reference = 0;
        }
        if (reference) {
            result = 1;
            for (int i = from; i < to && result; i++) {
                int code = line->custom_times[i];
                if (i == from && code == EMPTY) continue; // takes the reference code
                // A day with its own hours, not flagged CT_AUTO, does not break uniformity; an
                // empty day or other usual hours do.
                if (code == EMPTY || ((code & CT_AUTO) && code != reference)) result = 0;
            }
        }
        // This writes into the line's record while answering a question. The fill starts a day
        // before the view and includes index to, hence the extra check against LAST_INDEX. The
        // result stays 0 for this view even after the fill.
        if (!result && reference && !person_view) {
            int fill = pack_time_code(line->shift_start, line->shift_end, 1);
            for (int i = first_view - 1 < 1 ? 1 : first_view - 1; i <= to && i <= LAST_INDEX; i++)
                if (line->custom_times[i] == EMPTY) line->custom_times[i] = (int16_t)fill;
        }
    }
    line->uniform_jd = cpg->jd;
    line->uniform_ndays = cpg->ndays;
    line->uniform_result = (uint8_t)result;
    return result;
}

int line_day_check(const service_rec *line, int day, int index, int force) {
    if (line) {
        int wd = weekday(day);
        // Bit wd stands for the weekday: mask 42 has bits 1, 3 and 5, so weekday 3 passes and
        // weekday 2 does not. An empty mask matches no day.
        int on_weekday = line->weekdays && (line->weekdays == 127 || (line->weekdays >> wd) & 1);
        int hol = holiday_kind_at(index);
        line_day_holiday = (unsigned char)(hol < 0 ? -hol : hol);
        // On a holiday sdoh alone sets the flag; the weekday mask has no say.
        if (hol) {
            line_day_flag = line->sdoh ? 1 : 0;
            line_day_result = !line_day_flag;
        } else {
            line_day_flag = (unsigned char)on_weekday;
            line_day_weekday = !on_weekday;
            line_day_result = 0;
        }
    } else {
        line_day_result = 0;
    }
    if (line_day_flag) return line_day_result;
    // line_day_holiday is left as found, so a forced day can still be told as a holiday.
    if (force) {
        line_day_flag = 1;
        line_day_rule = line_day_weekday = 0;
        line_day_result = 0;
    }
    return 0;
}

char linked_rows_result[HOVER_TEXT_SIZE];

// A record's name, else the abbreviation it shows.
static const char *full_name(const obj_rec *r) {
    return r->name[0] ? r->name : obj_display_name(r);
}

int linked_rows_tip(int c, int r, service_rec *line) {
    linked_rows_result[0] = 0;
    if (!cpg || !line || c < 1 || r < 1) return 0;
    day_array_rec *arrays[LINKED_MAX];
    service_rec *recs[LINKED_MAX];
    int n = linked_service_rows(line, arrays, r, nullptr, recs);
    int index = column_day_index(c);
    if (n <= 0 || index < 1 || index > LAST_INDEX) return 0;
    int people = 0, len = 0;
    for (int k = 0; k < n; k++) {
        // Only positive entries are looked up as staff ids.
        if (!arrays[k] || !recs[k] || arrays[k]->v[index] <= 0) continue;
        const obj_rec *who = find_obj(OBJ_STAFF, arrays[k]->v[index]);
        if (!who) continue;
        int w = snprintf(linked_rows_result + len, sizeof linked_rows_result - len, "%s%s: %s",
                         people ? "\r" : "", full_name((const obj_rec *)recs[k]), full_name(who));
        // A line that does not fit ends the list. len counts complete lines only, so the space
        // left stays positive; a first line too long leaves people at 0 and the text is cleared
        // below.
        if (w < 0 || len + w >= (int)sizeof linked_rows_result) break;
        len += w;
        people++;
    }
    if (!people) {
        linked_rows_result[0] = 0;
        return 0;
    }
    rect_rec cell;
    // Without a window or a cell rectangle no tip is registered, but the text and the count still
    // stand.
    if (main_hwnd && cell_rect(c, r, &cell))
        add_hotspot_rect(main_hwnd, linked_rows_result, 0, line->id, &cell, nullptr, HOTSPOT_REPLACE);
    return people;
}
