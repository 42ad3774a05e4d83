// Split-shift questions. See split_shift.h.
#include "rules/split_shift.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/display_name.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/times.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/duty_hours.h"
#include "rules/split_box.h"
#include "shell/dialog_helpers.h"

// Works out, edits and reports how a line's day is shared by its first person, a partner and a
// third person. day_span finds the shift's bounds, split_part_span narrows them to one takeover,
// and the proposing and editing functions place times inside that range. Times are quarter hours
// that wrap at QH_DAY, so an end at or before its start lies on the next day. A partner can be set
// only on a day with a first person, and a third only on a day already split.
static int valid(const service_rec *line, int index) {
    return line && index >= 1 && index <= DAY_LAST_INDEX;
}

void drop_unknown_splits(service_rec *line) {
    if (!line || !line->spid) return;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        if (line->spid[i] == 0) continue;
        int first = line->days ? line->days->v[i] : 0;
        // Partners are checked against the staff records, so those must be loaded first; otherwise
        // every partner would look unknown and be cleared.
        if (first == 0 || !find_obj(OBJ_STAFF, line->spid[i])) {
            line->spid[i] = 0;
            if (line->sptm) line->sptm[i] = 0;
        }
    }
}

// ---- Spans ----

enum { WEEKEND_LATE_START = 50, WEEKEND_LONG_TENTHS = 200, DAY_TENTHS = 240 };

int call_line_span(const service_rec *line, int index, int *start, int *end) {
    if (!line || index < 1 || index > DAY_LAST_INDEX) return 0;
    // The line's combined service, else the service it belongs to.
    int master_id = master_service_of(line);
    const service_rec *master = (const service_rec *)find_obj(OBJ_SERVICE, master_id ? master_id : line->parent);
    int os, oe;
    if (master && is_shift_svc(master)) {
        day_shift_times(line, index, start, end, &os, &oe);
        return 1;
    }
    // These zeros stand when no call service is found. The span then ends where it starts, which
    // split_proposed_time takes as a full day.
    int16_t v[DUTY_VALUES] = {0, 0, 0, 0};
    if (master && is_call_svc(master)) duty_hours_of(master, DUTY_KEY_CALL, v);
    int weekday = v[1], weekend = v[3];
    int wd = weekday_plain(day_of_index(index));
    int s = line->shift_start;
    if (wd == 0 || wd == 6) {
        // With a line start of 68, a weekday duty of 150 tenths and a weekend duty of 240, the
        // start becomes (68 + 60) % 96 = 32 and the end is 32 again, a full day later.
        if (s > WEEKEND_LATE_START && weekend >= WEEKEND_LONG_TENTHS && weekend != weekday) {
            if (weekday > 0 && weekday < DAY_TENTHS)
                s = (line->shift_start + tenths_to_units(weekday)) % QH_DAY;
            else if (master)
                s = master->shift_start;
        }
        *start = s;
        *end = (s + tenths_to_units(weekend)) % QH_DAY;
    } else {
        *start = s;
        *end = (s + tenths_to_units(weekday)) % QH_DAY;
    }
    return 1;
}

// The shift's span on the day: its custom times, else its default times;
// in block schedules a line without hours of that day takes its call span.
static void day_span(const service_rec *line, int index, int *start, int *end) {
    int os, oe;
    int custom = line->custom_times && index >= 1 && index <= DAY_LAST_INDEX && line->custom_times[index];
    if (acad_sched && !custom && call_line_span(line, index, start, end)) return;
    day_shift_times(line, index, start, end, &os, &oe);
}

int split_part_span(const service_rec *line, int index, int second, int *start, int *end, int *real_end) {
    if (!line || index < 1 || index > DAY_LAST_INDEX) return 0;
    int s, e;
    day_span(line, index, &s, &e);
    *real_end = e;
    int third = split_third_id(line, index);
    int t = split_time_of(line, index);
    // An unsplit day has a negative takeover time, so the second part then falls back to the
    // shift's start.
    if (!second) {
        *start = s;
        *end = third ? ((line->twtm[index] % QH_DAY) + QH_DAY) % QH_DAY : e;
    } else {
        *start = t >= 0 ? t : s;
        *end = e;
    }
    // Compares the whole shift's bounds, not the returned part's. Code that needs the part's own
    // order must compare *start and *end again, as split_proposed_time and split_set_time do.
    return s >= e ? 2 : 1;
}

// ---- Editing a day's split ----

// The array, made zero-filled when missing; null when memory ran out.
static int16_t *split_array(int16_t **a) {
    if (!*a) {
        *a = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
        if (*a) memset(*a, 0, DAY_ARRAY_LEN * sizeof(int16_t));
    }
    return *a;
}

// Unwraps the end before halving. An overnight span 80 to 32 becomes 80 to 128, whose middle 104
// wraps to 8; without the added day the middle would be 56, outside the shift.
int split_proposed_time(const service_rec *line, int index, int second) {
    int s, e, real_end;
    if (!split_part_span(line, index, second, &s, &e, &real_end)) return 0;
    if (e <= s) e += QH_DAY;
    return ((s + e) / 2) % QH_DAY;
}

int split_set_person(service_rec *line, int index, int staff_id, int third) {
    if (!valid(line, index) || !line->days || line->days->v[index] == 0) return -1;
    int split = split_time_of(line, index) >= 0;
    if (third) {
        if (!split) return -1;
        // Both arrays are secured before either is written, so running out of memory leaves the
        // day's values as they were.
        if (!split_array(&line->twsi) || !split_array(&line->twtm)) return -1;
        if (!staff_id) {
            line->twsi[index] = line->twtm[index] = 0;
        } else {
            // A zero id marks a new third part, so this test must come before the id is stored.
            // With a shift end of 60 and a first takeover at 44, the second is proposed at 52;
            // replacing an existing third person keeps the time.
            if (!line->twsi[index]) line->twtm[index] = (int16_t)split_proposed_time(line, index, 1);
            line->twsi[index] = (int16_t)staff_id;
        }
    } else if (!staff_id) {
        if (!split) return 0;
        // A third person cannot stay without a partner, so the second takeover goes too.
        line->spid[index] = line->sptm[index] = 0;
        if (line->twsi) line->twsi[index] = 0;
        if (line->twtm) line->twtm[index] = 0;
    } else {
        if (!split_array(&line->spid) || !split_array(&line->sptm)) return -1;
        if (!split) line->sptm[index] = (int16_t)split_proposed_time(line, index, 0);
        // Brings a kept time into range as well; the added QH_DAY is needed because % keeps the
        // sign of a negative value.
        line->sptm[index] = (int16_t)(((line->sptm[index] % QH_DAY) + QH_DAY) % QH_DAY);
        line->spid[index] = (int16_t)staff_id;
    }
    mark_modified();
    return 1;
}

int split_set_time(service_rec *line, int index, int t, int second) {
    if (split_time_of(line, index) < 0) return -1;
    if (second && !split_third_id(line, index)) return -1;
    int s, e, real_end;
    split_part_span(line, index, second, &s, &e, &real_end);
    // Equal bounds mean a full day, where any time fits and no clamping is needed.
    if (s != e) {
        // Within the span, in the order of the shift.
        int end = e <= s ? e + QH_DAY : e, o = t < s ? t + QH_DAY : t;
        // In a span 80 to 32 (end 128), t = 36 becomes 132: 4 past the end but 44 before the next
        // start, so it moves to 128, stored as 32. t = 72 becomes 168, nearer the next start, and
        // moves to 80.
        if (o > end) o = o - end < s + QH_DAY - o ? end : s; // the nearer bound
        t = o;
    }
    t = ((t % QH_DAY) + QH_DAY) % QH_DAY;
    int16_t *a = second ? line->twtm : line->sptm;
    if (a[index] == t) return 0;
    a[index] = (int16_t)t;
    mark_modified();
    return 1;
}

int split_swap(service_rec *line, int index, int third) {
    if (split_time_of(line, index) < 0) return -1;
    if (third) {
        int other = split_third_id(line, index);
        if (!other) return -1;
        // Only the people change places; both takeover times stay.
        line->twsi[index] = line->spid[index];
        line->spid[index] = (int16_t)other;
    } else {
        int16_t first = line->days->v[index];
        line->days->v[index] = line->spid[index];
        line->spid[index] = first;
        // This swap alone changes the day's assigned person, so it also counts as an assignment
        // change.
        assign_change_count++;
    }
    mark_modified();
    return 1;
}

// A person's name for the split text, or the stand-in.
static const char *split_name(int id, const char *none) {
    obj_rec *r = id ? find_obj(OBJ_STAFF, id) : nullptr;
    return r ? r->name : none;
}

int split_tip_text(const service_rec *line, int index, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    int t = split_time_of(line, index);
    if (t < 0) return 0;
    int s, e, real_end;
    split_part_span(line, index, 0, &s, &e, &real_end);
    int third = split_third_id(line, index);
    char ts[24], tt[24], te[24], t2[24], tr[24];
    // The hover text writes its hours with two digits ("08:00 pm").
    const char *saved_format = long_time_format;
    // The format is a global shared with other text, so every path from here must reach the line
    // that restores it.
    long_time_format = "%s%02d%s %cm";
    format_time_of_day(s, ts, 0, 0, 0);
    format_time_of_day(t, tt, 0, 0, 0);
    format_time_of_day(third ? e : real_end, te, 0, 0, 0);
    int n = snprintf(out, size, "%s: \r%s - %s: %s\r%s - %s: %s", third ? "Three-way split" : "Split shift", ts, tt,
                     split_name(line->days->v[index], "-"), tt, te, split_name(line->spid[index], "??"));
    if (third && n > 0 && n < size) {
        format_time_of_day(e, t2, 0, 0, 0);
        format_time_of_day(real_end, tr, 0, 0, 0);
        n += snprintf(out + n, size - n, "\r%s - %s: %s", t2, tr, split_name(third, "??"));
    }
    long_time_format = saved_format;
    // snprintf reports the length it wanted, so a cut text is answered with the length that fits,
    // size - 1.
    return n < 0 ? 0 : n < size ? n : size - 1;
}

// ---- Split days for the painters and the reader ----

int is_split_cell(const service_rec *line, int index) {
    if (!(call_page || shift_page || person_view) || !line || !line->spid) return 0;
    return split_time_of(line, index) >= 0;
}

staff_rec *split_partner_on(const service_rec *line, int jd) {
    if (weekday_masked || !(call_page || shift_page || person_view)) return nullptr;
    int i = day_index(jd);
    if (split_time_of(line, i) < 0) return nullptr;
    // Also null when the stored id finds no person, although the day still counts as split.
    return (staff_rec *)find_obj(OBJ_STAFF, line->spid[i]);
}

staff_rec *split_third_on(const service_rec *line, int jd) {
    // Asking for the partner first applies the same page and weekday-mask conditions here.
    if (!split_partner_on(line, jd)) return nullptr;
    int id = split_third_id(line, day_index(jd));
    return id ? (staff_rec *)find_obj(OBJ_STAFF, id) : nullptr;
}

int split_cell_read(service_rec *line, int index, int *person, int *partner) {
    *person = *partner = 0;
    if (!valid(line, index)) return 0;
    int first = line->days ? line->days->v[index] : 0;
    int third = line->twsi ? line->twsi[index] : 0;
    *person = third && line->spid && line->spid[index] ? third : first;
    *partner = line->spid ? line->spid[index] : 0;
    // Compares with first, not *person, which may already hold the third person.
    if (*partner && *partner == first) {
        // A partner who is the day's own person splits nothing.
        line->spid[index] = 0;
        if (line->sptm) line->sptm[index] = 0;
        *partner = 0;
    }
    return 1;
}

staff_rec *split_part_person(const service_rec *line, int jd) {
    return split_edit_third ? split_third_on(line, jd) : split_partner_on(line, jd);
}
