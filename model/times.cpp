// Times of day and shift hours: whether a time lies in a shift, a shift's
// hours on a day, times typed by the user and the hours a shift's name
// implies ("Day 7a-7p"), and a holder's usual custom hours.
//
// The clocks and marks that show custom hours in the grid are drawn by the
// views; this file only computes.
#include "model/times.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/custom_times.h"
#include "model/holidays.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/sched_header.h"
#include "model/split_days.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "model/change_hooks.h"

// Computes shift hours in quarter hours and keeps them in step with the hours written in shift
// names. A day's start and end come from the line's own times overlaid by that day's custom code;
// hours_of turns the pair into hours and leaves the details in last_shift, which shift_day_hours
// reads straight after its calls, so another hours call in between would change its result. Name
// parsing is gated by a stored check value, and callers that need a fresh parse clear it first.
// The usual-hours routines tally earlier custom codes and store the commonest one. The text
// routines at the end format the results.
shift_hours_rec last_shift;
int meal_break_q;
float last_whole_hours;
int slot_count;
int name_hours_leftover;
int (*late_box_hook)();
unsigned char name_hours_moved;
unsigned char hour_tally_gathering;
int hour_tally_last_index;

static int open_late_box() {
    return late_box_hook ? late_box_hook() : 0;
}

// ============================================================================
// Shifts
// ============================================================================

int time_in_shift(int t, const service_rec *line) {
    // The value 96 stands for the whole day and matches any shift, even a null line, so this test
    // must come before the null check.
    if (t == QH_DAY) return 1;
    if (!line) return 0;
    int s = line->shift_start, e = line->shift_end;
    // The end is exclusive: a shift 28-76 covers 75 but not 76, so shifts that meet do not both
    // claim the quarter hour.
    if (e > s) return s <= t && t < e;
    if (t < e) return 1;
    // An overnight shift covers the early hours before its end and, unless wopd is set, the
    // evening from its start. With 76-28, time 10 matched above and time 80 matches here.
    return !line->wopd && s <= t;
}

int custom_time_value(int code) {
    // Clears the top bit of both bytes. A byte holds a time plus one, at most 97 for a time within
    // one day, so seven bits are enough for the value.
    return code & ~(CT_AUTO | CT_AUTO << 8);
}

// The line must not be null. An index outside 1 to DAY_LAST_INDEX is not an error: it yields the
// line's own times, which is how callers passing 0 ask for them.
void day_shift_times(const service_rec *line, int index, int *start, int *end, int *off_start, int *off_end) {
    *start = line->shift_start;
    *end = line->shift_end;
    *off_start = line->def_offset_start;
    *off_end = line->def_offset_end;
    if (index < 1 || index > DAY_LAST_INDEX) return;
    if (line->custom_times) {
        // The cast to uint16_t keeps a code with its top bit set from being sign-extended, which
        // would spoil the shift by 8. Code 0x4D1D gives 29 - 1 = 28 (7:00) and 77 - 1 = 76
        // (19:00).
        int code = custom_time_value((uint16_t)line->custom_times[index]);
        if (code & 0xff) *start = (code & 0xff) - 1;
        if (code >> 8) *end = (code >> 8) - 1;
    }
    if (line->custom_offsets) {
        int o = line->custom_offsets[index];
        // Zero in a two-bit field keeps the line's default offset. A byte of 6 gives start offset
        // 1 (5 minutes) and end offset 0.
        if (o & 3) *off_start = (o & 3) - 1;
        if ((o >> 2) & 3) *off_end = ((o >> 2) & 3) - 1;
    }
}

// The hours of a start and end, filling last_shift.
static double hours_of(int start, int end, int off_start, int off_end) {
    last_shift.start = start;
    // Only an end below the start moves to the next day here. Equal times stay equal in last_shift
    // although the length becomes 96, and shift_day_hours relies on that to recognise a 24-hour
    // shift.
    last_shift.end = end < start ? end + QH_DAY : end;
    int length = end - start;
    last_shift.after_midnight = 0;
    // For 76 to 28 the difference of -48 becomes 48, so 12 hours are returned and after_midnight
    // is 28. The 5-minute offsets are recorded but do not change the hours.
    if (length <= 0) {
        length += QH_DAY;
        last_shift.after_midnight = end;
    }
    last_shift.length = length;
    last_shift.offset_start = off_start;
    last_shift.offset_end = off_end;
    return length * 0.25;
}

// A null line means the service row under the cursor; without one the result is 0 and last_shift
// keeps its earlier content.
double shift_hours(service_rec *line, int index) {
    if (!line) {
        if (!svc_rows || cell_kind_at(0, cursor_row) != CK_SERVICE) return 0;
        select_row(cursor_row);
        line = (service_rec *)cur_row;
        if (!line) return 0;
    }
    // The tally only moves forward: an index at or below the last one counted is skipped, so
    // asking for the same day again does not count it twice.
    if (hour_tally_gathering && index > hour_tally_last_index && index <= DAY_LAST_INDEX) {
        hour_tally_last_index = index;
        saved_times saved;
        // The tally must run between CT_APPLY and CT_RESTORE, with the same saved record and index
        // passed to both.
        custom_times(line, &saved, CT_APPLY, index);
        tally_custom_hours(line, weekday_plain(day_of_index(index)), holiday_at_day(index));
        custom_times(line, &saved, CT_RESTORE, index);
    }
    int s, e, os, oe;
    day_shift_times(line, index, &s, &e, &os, &oe);
    return hours_of(s, e, os, oe);
}

// The holder's hours on a split day: the part from or to the takeover
// times; a third person who also holds the day as its first person adds
// the first part. A part of exactly 24 hours longer than the whole shift
// is a takeover at the start: no hours.
static double split_part_hours(const service_rec *line, int index, int holder, double whole) {
    int s, e, os, oe;
    day_shift_times(line, index, &s, &e, &os, &oe);
    int role = split_role_of(line, index, holder);
    double other = 0;
    // The low 12 bits of the day's value identify the person, so they are masked before the
    // comparison with the holder.
    if (role == 2 && line->days && (line->days->v[index] & 0x0fff) == holder) {
        int s0 = s, e0 = e;
        split_times(line, index, 0, &s0, &e0);
        other = hours_of(s0, e0, os, oe);
        // A takeover at the very start makes start and end equal, which hours_of reports as 24. On
        // a 12-hour shift that means an empty part; on a true 24-hour shift the value stands.
        if (other == 24.0 && other > whole) other = 0;
    }
    int ps = s, pe = e;
    // The holder's own role is computed last, so last_shift is left describing this part and not
    // the first part added above.
    split_times(line, index, role, &ps, &pe);
    double part = hours_of(ps, pe, os, oe);
    if (part == 24.0 && part > whole) part = 0;
    return part + other;
}

double shift_day_hours(service_rec *line, int index, int16_t *firsts, int16_t *lasts, int value,
                       uint8_t *slots) {
    // On a split day the result is only the holder's part, while last_whole_hours keeps the full
    // shift. The optional arrays collect the earliest start, latest end and covered quarter hours
    // over several calls; lasts and slots are filled only when firsts is given.
    if (!line) return 0;
    double whole = shift_hours(line, index);
    last_whole_hours = (float)whole;
    meal_break_q = 0;
    double hours = whole;
    if (!split_day_of(line, index)) {
        // The break is in minutes and the length in quarter hours, hence the factor 15. A
        // 30-minute break gives 2; one as long as the shift or longer is ignored. The returned
        // hours are not reduced by it.
        if (line->meal_break > 0 && line->meal_break < last_shift.length * 15)
            meal_break_q = line->meal_break / 15;
    } else {
        hours = split_part_hours(line, index, value & 0x0fff, whole);
    }
    if (!firsts) return hours;
    if (index < 1 || index > DAY_LAST_INDEX) return hours;
    int start = last_shift.start, end = last_shift.end;
    // The caller presets firsts to -1 to mean that nothing has been recorded for the day.
    if (firsts[index] == -1) {
        firsts[index] = (int16_t)start;
        if (lasts) lasts[index] = (int16_t)end;
    } else {
        if (firsts[index] > start) firsts[index] = (int16_t)start;
        if (lasts && (lasts[index] < end || !(firsts[index] < end))) lasts[index] = (int16_t)end;
    }
    if (slots) {
        int n = slot_count > 0 ? slot_count : QH_DAY;
        // Equal start and end mean 24 hours, for which the loop below would not run once, so a
        // window sized by slot_count is filled whole.
        if (start == end && slot_count > 0) {
            memset(slots, 1, n);
        } else {
            // The modulo folds the hours after midnight back into the window: with 96 slots, 76 to
            // 124 marks 76-95 and then 0-27. The slots array needs at least n bytes.
            for (int q = start; q < end; q++) slots[q % n] = 1;
        }
    }
    return hours;
}

// ============================================================================
// Hours in names and typed times
// ============================================================================

// The check value of a name, which tells whether it changed since its
// hours were last parsed. A plain sum of the characters would take a name
// with its times swapped ("3:00-11:00" renamed "11:00-3:00") for the same
// name, so each character is weighted by its position.
static int name_check_value(const char *name) {
    // An empty name yields 0, the same value callers store to force a new parse, so
    // parse_name_hours treats an empty name as unchanged and returns 0.
    int sum = 0, n = 0;
    for (const char *p = name; *p; p++, n++) sum += (n + 1) * (signed char)*p;
    return sum + n;
}

// Lower-cases a name and compacts it: a blank between two digits (blanks
// after it skipped) becomes '_', then every blank goes.
static void compact_name(const char *name, char *lower, char *compact, int size) {
    int n = 0;
    for (; name[n] && n < size - 1; n++) lower[n] = (char)tolower((unsigned char)name[n]);
    lower[n] = 0;
    int k = 0;
    for (int i = 0; lower[i] && k < size - 1; i++) {
        if (lower[i] != ' ') {
            compact[k++] = lower[i];
            continue;
        }
        // The underscore keeps neighbouring numbers apart: "Unit 4 7a" becomes "unit4_7a", whereas
        // dropping the blank would read 47.
        int j = i;
        while (lower[j] == ' ') j++;
        if (i > 0 && isdigit((unsigned char)lower[i - 1]) && isdigit((unsigned char)lower[j]))
            compact[k++] = '_';
        // Resumes at the last blank of the run, since the loop's own increment then moves to the
        // next character.
        i = j - 1;
    }
    compact[k] = 0;
}

// Returns how many times were found (0 to 2) and puts them in out as quarter hours: "Day 7a-7p"
// gives 2 with 28 and 76. It also returns 0 when the name has not changed since the last parse, so
// 0 does not prove that the name has no hours.
int parse_name_hours(service_rec *line, int out[2]) {
    name_hours_moved = 0;
    if (!line) return 0;
    int check = name_check_value(line->name);
    if (check == line->name_check) return 0;
    line->name_check = check;
    // 255 in both fields means that no hours text has been located in the name.
    line->name_hours_pos = line->name_hours_end = 255;
    char lower[NAME_SIZE], text[NAME_SIZE];
    compact_name(line->name, lower, text, NAME_SIZE);
    int n = 0, hours[2] = {0, 0}, starts[2] = {0, 0}, ends[2] = {0, 0};
    name_hours_leftover = 0;
    int i = 0;
    while (text[i] && n < 2) {
        if (!isdigit((unsigned char)text[i])) {
            i++;
            continue;
        }
        int start = i, hour = 0;
        while (isdigit((unsigned char)text[i])) {
            // The cap stops a long digit run from overflowing while its digits are still consumed;
            // the range test below then rejects the number.
            if (hour < 1000) hour = hour * 10 + (text[i] - '0');
            i++;
        }
        // A number that cannot be an hour is passed over, and the scan goes on behind it.
        if (hour < 1 || hour > 24) continue;
        int minutes = -1;
        // Minutes count only as exactly two digits after the colon.
        if (text[i] == ':' && isdigit((unsigned char)text[i + 1]) && isdigit((unsigned char)text[i + 2]) &&
            !isdigit((unsigned char)text[i + 3])) {
            minutes = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
            i += 3;
        }
        int ampm = 0;
        if (text[i] == 'p') {
            // Noon and midnight are the exceptions: 12p stays 12 and 12a becomes 0.
            if (hour != 12) hour += 12;
            ampm = 1;
            i++;
        } else if (text[i] == 'a') {
            if (hour == 12) hour = 0;
            ampm = 1;
            i++;
        } else if (minutes < 0) {
            // A number with neither minutes nor a or p is not taken as a time, so the 4 in "Unit 4
            // 7a-3p" is ignored.
            continue;
        }
        // A second number far from the first starts the times afresh.
        if (n == 1 && start > ends[0] + 5) n = 0;
        if (!ampm && hour < 12) {
            // Without a or p, a first hour from 1 to 5 is read as afternoon: "3:00" becomes 15.
            if (n == 0 && hour <= 5) {
                hour += 12;
                name_hours_moved = 1;
            } else if (n == 1 && hour < hours[0]) {
                // A second hour below the first moves to the afternoon when that makes more than 6
                // hours: "7:00-3:00" gives 3 - 7 + 12 = 8, so it ends at 15. For "3:00-7:00" the
                // first hour is already 15 and the sum is only 4, so the line's own length
                // decides: under 8 hours it ends at 19, otherwise at 7 the next morning.
                if (hour - hours[0] + 12 > 6 ||
                    (hours[0] > 12 && hour + 12 > hours[0] && line->shift_len < 8 * QH_PER_HOUR))
                    hour += 12;
            }
        }
        int t = hour * QH_PER_HOUR;
        if (minutes >= 0) {
            t += minutes / 15;
            name_hours_leftover = minutes % 15;
        }
        hours[n] = hour;
        starts[n] = start;
        ends[n] = i;
        out[n] = t;
        n++;
    }
    if (n == 2) {
        locate_name_hours(line, lower, text, starts[0], ends[1]);
        // A gap of exactly five characters passes the restart test in the loop but is still too
        // wide for a range, so no times are reported.
        if (starts[1] > ends[0] + 4) return 0;
    }
    return n;
}

// Accepts text holding exactly one time. The old value in t helps to interpret the new one; on
// failure both t and text stay as they were, and on success text is left in lower case.
int parse_time_of_day(char *text, int *t) {
    static service_rec scratch;
    if (!text || !t) return 0;
    snprintf(scratch.name, sizeof scratch.name, "%s", text);
    // The scratch record is reused between calls, so the check value must be cleared or typing the
    // same text twice would be taken as unchanged.
    scratch.name_check = 0;
    int times[2];
    if (parse_name_hours(&scratch, times) != 1) return 0;
    int q = times[0];
    // Rounds to the nearest quarter hour: "7:10" parses as 28 with 10 minutes left over and
    // becomes 29, while "7:07" stays 28.
    if (name_hours_leftover > 7) q++;
    for (char *p = text; *p; p++) *p = (char)tolower((unsigned char)*p);
    // A bare time typed over an afternoon value is an afternoon time, unless
    // the name rule has already moved it there: moving it twice would leave
    // the day.
    int marked = strchr(text, 'a') || strchr(text, 'p');
    // With an old value of 60 (15:00), a typed "7:30" parses as 30 and becomes 78 (19:30).
    if (!marked && *t > 48 && q < 48 && !name_hours_moved) q += 48;
    *t = q;
    return 1;
}

// Searches only when some day of the line carries automatic hours; otherwise the positions stay
// 255 and sync_shift_name_hours leaves the name alone. Start and end index the compacted text,
// while the stored positions index the name itself, which works because lower-casing keeps every
// character in place. In "Day 7a - 7p" the result is 4 and 11.
void locate_name_hours(service_rec *line, const char *lower, const char *compact, int start, int end) {
    if (!line || !line->custom_times) return;
    int any_auto = 0;
    for (int i = 1; i <= DAY_LAST_INDEX && !any_auto; i++)
        if (line->custom_times[i] & CT_AUTO) any_auto = 1;
    if (!any_auto) return;
    int len = end - start;
    if (len <= 0) return;
    // Search the compacted hours text in the lower-cased name, skipping
    // blanks of the name.
    for (int p = 0; lower[p]; p++) {
        if (lower[p] == ' ') continue; // the hours text begins at its first character
        int q = p, k = 0;
        while (k < len && lower[q]) {
            if (lower[q] == ' ') {
                q++;
                continue;
            }
            char want = compact[start + k] == '_' ? ' ' : compact[start + k];
            // An underscore stands for blanks the name loop skips by itself, so it uses up no
            // character of the name.
            if (want == ' ') {
                k++;
                continue;
            }
            if (lower[q] != want) break;
            q++;
            k++;
        }
        if (k == len) {
            // The parser stops after the a or p, so the m of "7pm" is taken in here; otherwise a
            // rewrite would leave it behind.
            if (lower[q] == 'm') q++;
            line->name_hours_pos = (uint8_t)(p < 255 ? p : 255);
            line->name_hours_end = (uint8_t)(q < 255 ? q : 255);
            return;
        }
    }
}

// Flags only a name changed since its last parse, because an unchanged one returns 0. A name whose
// hours were located is left out, since sync_shift_name_hours can rewrite it instead.
void flag_name_hours_mismatch(service_rec *line) {
    int t[2];
    if (!line) return;
    if (parse_name_hours(line, t) == 2 && line->name_hours_pos == 255 &&
        (t[0] != line->shift_start || t[1] != line->shift_end))
        line->hours_mismatch = 255;
}

int sync_shift_name_hours(service_rec *line) {
    if (!line) return 0;
    if (line->hours_mismatch == 0) flag_name_hours_mismatch(line);
    int pos = line->name_hours_pos, end = line->name_hours_end;
    int len = (int)strlen(line->name);
    // The stored positions may date from a longer name, so they are checked against the current
    // length before being used to cut it.
    if (pos == 255 || end == 255 || pos > end || end > len) return 0;
    char hours[48], name[NAME_SIZE];
    row_display_text(line, hours, sizeof hours, 0);
    // With positions 4 and 9 and own hours of 8a-8p, "Day 7a-7p ICU" becomes "Day 8a-8p ICU".
    int n = snprintf(name, sizeof name, "%.*s%s", pos, line->name, hours);
    // snprintf reports the length it wanted, so the value is clamped before it serves as an offset
    // for the tail.
    if (n >= (int)sizeof name) n = (int)sizeof name - 1;
    int new_end = n;
    snprintf(name + n, sizeof name - n, "%s", line->name + end);
    if (strcmp(name, line->name) == 0) return 0;
    snprintf(line->name, sizeof line->name, "%s", name);
    line->name_hours_end = (uint8_t)(new_end < 255 ? new_end : 255);
    // The name is parsed afresh next time; its hours now agree.
    line->name_check = 0;
    // 1 is neither 0 nor the mismatch mark 255, so the next sync skips the parse and goes straight
    // to the stored positions.
    line->hours_mismatch = 1;
    mark_modified();
    return 1;
}

int ask_name_hours(int line_id) {
    service_rec *line = (service_rec *)find_obj(OBJ_LINE, line_id);
    if (!line) return 0;
    int row = row_of_obj(line_id);
    if (row > 0) {
        cursor_col = 0;
        cursor_row = row;
    }
    // Forces the parse even though the name has not changed since it was flagged.
    line->name_check = 0;
    int t[2];
    if (parse_name_hours(line, t) != 2) {
        open_late_box();
        return 0;
    }
    char now[48], a[24], b[24], implied[48], text[NAME_SIZE + 400];
    row_display_text(line, now, sizeof now, 0);
    format_time_of_day(t[0], a, 0, 1, 0);
    format_time_of_day(t[1], b, 0, 1, 0);
    snprintf(implied, sizeof implied, "%s-%s", a, b);
    snprintf(text, sizeof text,
             "\"%s\" is set to run from %s.\rThe shift name implies the hours %s.\r\rChange to "
             "%s?\r\r(Choose 'No' to edit times by hand.)",
             line->name, now, implied, implied);
    if (ask_yes_no(text)) {
        line->shift_start = t[0];
        line->shift_end = t[1];
        int length = t[1] - t[0];
        // An overnight pair such as 76 to 28 gives -48 + 96 = 48, and equal times count as a full
        // day.
        line->shift_len = length > 0 ? length : length + QH_DAY;
        line->hours_mismatch = 0;
        mark_modified();
        full_redraw();
        refresh_all_views();
        return 1;
    }
    // Answering No leads to editing by hand, while cancelling the question opens nothing.
    if (!cancelled) open_late_box();
    return 0;
}

// ============================================================================
// Usual hours
// ============================================================================

int count_custom_time_uses(const service_rec *line, int value, int index, int codes[10], int counts[10],
                           int *kinds, int *uses) {
    // Adds to the caller's codes, counts, kinds and uses, so several lines can share one tally;
    // the caller must zero kinds and uses first.
    if (!line->days || !line->custom_times) return 0;
    // With flag 2 set, only days a whole number of weeks before the index are compared.
    int step = line->default_hours_flags & 2 ? 7 : 1;
    int floor = index < 375 ? 10 : index - 365;
    // Walks back from the day before (or the week before), at most a year and never to day 10 or
    // below, and stops once 11 uses have been gathered over all lines.
    for (int d = index - step; d > floor && *uses < 11; d -= step) {
        if (d > DAY_LAST_INDEX) continue;
        int code = custom_time_value((uint16_t)line->custom_times[d]);
        if (line->days->v[d] != value || code == 0) continue;
        int k = 0;
        while (k < *kinds && codes[k] != code) k++;
        if (k == *kinds) {
            // An eleventh distinct code is dropped without counting as a use.
            if (*kinds >= 10) continue;
            codes[(*kinds)++] = code;
            counts[k] = 0;
        }
        counts[k]++;
        (*uses)++;
    }
    return *uses;
}

int find_usual_custom_time(service_rec *line, int value, int index) {
    int codes[10], counts[10], kinds = 0, uses = 0;
    int master = master_service_of(line);
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        // Lines count as alike when they share both the master service and the exact name.
        if (master_service_of(l) != master || strcmp(l->name, line->name) != 0) continue;
        count_custom_time_uses(l, value, index, codes, counts, &kinds, &uses);
    }
    int best = -1;
    for (int k = 0; k < kinds; k++)
        if (best < 0 || counts[k] > counts[best]) best = k;
    return best < 0 ? 0 : codes[best];
}

// The array is created on first use, zeroed so that every other day keeps the line's own times,
// and stays attached to the line. Null means a bad index or a failed allocation.
int16_t *store_day_custom_time(service_rec *line, int index, int code) {
    if (!line || index < 1 || index > DAY_LAST_INDEX) return nullptr;
    if (!line->custom_times) {
        line->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        if (!line->custom_times) return nullptr;
        memset(line->custom_times, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    }
    line->custom_times[index] = (int16_t)code;
    return line->custom_times;
}

// The usual hours become the day's custom hours, marked as automatic.
int16_t *default_shift_hours(service_rec *line, int value, int index) {
    // Applies only when flag 1 is set on the line and the schedule has a call or shift page.
    if (!line || acad_sched || !(line->default_hours_flags & 1)) return nullptr;
    int call_pages = 0;
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == PAGE_CALL || o->kind_field == PAGE_SHIFT) call_pages = 1;
    if (!call_pages) return nullptr;
    int code = find_usual_custom_time(line, value, index);
    // Without a usual time a plain 0 is stored, with no automatic mark, so the day falls back to
    // the line's own hours.
    return store_day_custom_time(line, index, code ? code | CT_AUTO : 0);
}

void *note_alloc(int length) {
    // A negative length counts as 0; cast directly to size_t it would become a huge request.
    return local_alloc((size_t)(length > 0 ? length : 0) + 256);
}

// ============================================================================
// Time texts
// ============================================================================

int format_time_range(int start, int end, char *out, int size, const char *separator, int start_style,
                      int end_style) {
    if (!out || size <= 0) return 0;
    char a[24], b[24];
    // The double modulo brings any value into 0-95, negative ones included: 124 becomes 28 and -4
    // becomes 92.
    format_time_of_day(((start % QH_DAY) + QH_DAY) % QH_DAY, a, 0, start_style, 0);
    format_time_of_day(((end % QH_DAY) + QH_DAY) % QH_DAY, b, 0, end_style, 0);
    int n = snprintf(out, size, "%s%s%s", a, separator ? separator : "", b);
    return n < 0 ? 0 : n < size ? n : size - 1;
}

int shift_time_text(const service_rec *line, int index, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!line) return 0;
    int s, e, os, oe;
    day_shift_times(line, index, &s, &e, &os, &oe);
    return format_time_range(s, e, out, size, "-", 1, 1);
}

int row_display_text(const obj_rec *r, char *out, int size, int index) {
    if (!out || size < 1) return 0;
    out[0] = 0;
    if (!r) return 0;
    // The record is treated as a shift line only if the line list holds this very pointer under
    // its id, which is what makes the cast below valid.
    if (find_in_list(r->id, line_list) != r) return snprintf(out, size, "%s", r->name);
    service_rec *line = (service_rec *)r;
    // A day asked for outright shows that day's own hours; without one,
    // the line's own.
    int n = shift_time_text(line, index >= 1 ? index : 0, out, size);
    return n < size ? n : size - 1;
}

const char *long_time_format;

int format_time_of_day(int slot, char *out, int prefix, int style, int five_minutes) {
    enum { QHOURS_PER_HOUR = 4, SLOTS_PER_DAY = 96 };
    // Strips the automatic mark before wrapping, so a time byte that still carries it prints
    // correctly.
    slot = custom_time_value(slot) % SLOTS_PER_DAY;
    if (slot < 0) slot += SLOTS_PER_DAY;
    int minutes = (slot % QHOURS_PER_HOUR) * 15;
    // An offset of 0 to 2 adds at most 10 minutes to 45, so the hour never has to carry.
    if (sch_hdr.fivemin_mode) minutes += five_minutes * 5;
    char mins[8];
    snprintf(mins, sizeof mins, ":%02d", minutes);
    if (style == 4) return snprintf(out, 24, "%02d%s", slot / QHOURS_PER_HOUR, mins);
    // Maps 0-23 to a 12-hour clock: slot 78 is hour 19, (19 + 11) % 12 + 1 = 7, giving "7:30p",
    // and slot 0 gives 12.
    int hour = ((slot / QHOURS_PER_HOUR) + 11) % 12 + 1;
    char letter = slot >= 48 ? 'p' : 'a';
    if (style >= 1 && style <= 3)
        return snprintf(out, 24, "%s%d%s%c", prefix ? "- " : "", hour, minutes ? mins : "", letter);
    // The long format is the program's own text with these four fields.
    return snprintf(out, 24, long_time_format ? long_time_format : "%s%d%s %cm", prefix ? "To " : "", hour,
                    mins, letter);
}
