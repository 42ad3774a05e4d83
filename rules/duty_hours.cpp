// Duty-hour settings, line duty hours and the four-week rules. See
// duty_hours.h.
#include "rules/duty_hours.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "schedfile/header.h"

// Resolves duty-hour settings, gives each line its duty hours and judges four-week runs of the
// weekly tally. A record's overrides lie in groups of five 16-bit numbers, a key and then four
// values; groups fill from the front, and a zero key marks the end. compute_duty_hours sets the
// report window, then writes the line hours, from the settings for call lines and from start and
// end times for others. It has to run again after an edit, as stored line hours do not follow by
// themselves. The rule functions work on weeks copied out of a person's tally arrays and change no
// record.
enum { WHRS_GROUP = 5, QH_DAY = 96 };

// The override group of the record whose key is key, or null.
static const int16_t *whrs_group(const service_rec *r, int key) {
    for (int g = 0; g < MAX_WHRS; g++) {
        const int16_t *p = r->whrs + g * WHRS_GROUP;
        if (p[0] == 0) break;
        if (p[0] == key) return p + 1;
    }
    return nullptr;
}

void duty_hours_of(const service_rec *record, int key, int16_t out[DUTY_VALUES]) {
    for (int i = 0; i < DUTY_VALUES; i++) out[i] = 0;
    if (!record) return;
    if (key == DUTY_KEY_CALL) {
        // A call takes the first group whatever its key, and the document defaults for block pages
        // play no part.
        const int16_t *src = record->whrs[0] != 0 ? record->whrs + 1 : duty_call_defaults;
        for (int i = 0; i < DUTY_VALUES; i++) out[i] = src[i];
        return;
    }
    // Three layers, each replacing all four values: the document defaults, the service's group for
    // all types, then the group of the key itself. A missing group leaves the layer before it.
    for (int i = 0; i < DUTY_VALUES; i++) out[i] = sch_hdr.duty_hours_block[i];
    const int16_t *g;
    if (key != DUTY_KEY_ALL && (g = whrs_group(record, DUTY_KEY_ALL)))
        for (int i = 0; i < DUTY_VALUES; i++) out[i] = g[i];
    if ((g = whrs_group(record, key)))
        for (int i = 0; i < DUTY_VALUES; i++) out[i] = g[i];
}

// ---- The report window ----

int stats_period = 2;
int stats_period_part;
int duty_week_start_day;
int duty_week_first, duty_week_last;

// The start of the duty week a boundary falls in: back to its Sunday, or
// on to the next Sunday from Wednesday on, then to the chosen weekday.
static int duty_week_of(int jd) {
    int w = weekday_plain(jd);
    // Tuesday (2) goes back 2 days and Wednesday (3) on 4, each to a Sunday. With start day 1 the
    // results are the Mondays after those Sundays.
    jd = w <= 2 ? jd - w : jd + 7 - w;
    return jd + duty_week_start_day;
}

void set_duty_window() {
    int first = 0, last = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        const page_rec *p = (const page_rec *)o;
        // Pages without days are skipped, since they would stretch the span to a date they do not
        // cover.
        if (p->kind_field != PAGE_BLOCK || p->ndays <= 0) continue;
        if (!first || p->jd < first) first = p->jd;
        if (p->jd + p->ndays - 1 > last) last = p->jd + p->ndays - 1;
    }
    if (!first) first = sched_first_jd, last = sched_last_jd;
    // Start, the three quarter days of the schedule year, end; a quarter
    // day outside the span is held at its edge so that no period runs
    // backwards.
    int b[5] = {first, day_number(1, 10, sched_year), day_number(1, 1, sched_year + 1),
                day_number(1, 4, sched_year + 1), last};
    for (int i = 1; i < 4; i++) b[i] = b[i] < first ? first : b[i] > last ? last : b[i];
    if (stats_period < 0 || stats_period > 2) stats_period = 2;
    if (duty_week_start_day < 0 || duty_week_start_day > 6) duty_week_start_day = 0;
    int quarters = stats_period == 0 ? 1 : stats_period == 1 ? 2 : 4;
    if (quarters == 4 || stats_period_part < 0) stats_period_part = 0;
    // For half years, part 2 would need quarters 4 and 5, as (2 + 1) * 2 is above 4, so it becomes
    // part 1, which runs from b[2] to b[4].
    if ((stats_period_part + 1) * quarters > 4) stats_period_part = 4 / quarters - 1;
    int q = stats_period_part * quarters;
    duty_week_first = duty_week_of(b[q]);
    // The end boundary is also the start of the next period, so the last week of one quarter is
    // the first week of the following one.
    duty_week_last = duty_week_of(b[q + quarters]);
}

void compute_duty_hours() {
    set_duty_window();
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        l->duty_wkday_tenths = l->duty_wkend_tenths = 0;
        l->duty_counts = 0;
        service_rec *svc = l->parent ? (service_rec *)find_obj(OBJ_SERVICE, l->parent) : nullptr;
        if (svc && is_call_svc(svc)) {
            int16_t v[DUTY_VALUES];
            duty_hours_of(svc, DUTY_KEY_CALL, v);
            l->duty_wkday_tenths = v[1];
            l->duty_wkend_tenths = v[3];
            // The line counts when its service says work after call, some hours are set and the
            // line is in house.
            l->duty_counts = v[0] > 0 && (v[1] > 0 || v[3] > 0) && l->inhc ? 1 : 0;
        } else {
            // Lines outside call services have their flag overwritten on each run, so a value set
            // elsewhere does not last.
            l->inhc = 3;
            int len = l->shift_end - l->shift_start;
            // A shift over midnight comes out negative: 19:00 to 7:00 is 28 - 76 = -48, plus 96
            // gives 48 quarter hours, or 120 tenths.
            if (len < 0) len += QH_DAY;
            l->duty_wkday_tenths = l->duty_wkend_tenths = (int16_t)units_to_tenths(len);
        }
    }
}

// The time of day a line's duty ends on the next morning: an end past
// midnight (over 96) or at or before the start is on the next day; -1 for a
// line that ends the day it began.
static int next_day_end(const service_rec *line) {
    // An end of 124 gives 28, seven the next morning. With a start of 28, an end of 28 is also the
    // next day, while 68 or 96 gives -1.
    int end = line->shift_end;
    if (end > QH_DAY) return end - QH_DAY;
    return end <= line->shift_start ? end : -1;
}

int duty_rest_ok(const staff_rec *s, int index, const service_rec *line, const service_rec *svc,
                 const int16_t *values) {
    (void)values;
    // The index test comes before the days array is read; an index outside the range skips this
    // check but not the one on start times below.
    if (s && index >= 1 && index <= DAY_LAST_INDEX)
        for (obj_rec *o = line_list; o; o = o->next) {
            const service_rec *l = (const service_rec *)o;
            if (!l->days || l->days->v[index] != s->id || l->duty_wkday_tenths <= 0) continue;
            const service_rec *own =
                l->parent ? (const service_rec *)find_obj(OBJ_SERVICE, l->parent) : nullptr;
            if (!own || !is_call_svc(own)) continue;
            int16_t v[DUTY_VALUES];
            duty_hours_of(own, DUTY_KEY_CALL, v);
            if (v[0] > 0) return 0;
        }
    // A line ending at 28 (7:00) the next morning rules out a service that starts at 24 (6:00).
    // The -1 of a same-day line lies below any time of day and rules out nothing.
    if (svc && line && svc->shift_start < next_day_end(line)) return 0;
    return 1;
}

int weekday_count(int mask) {
    int n = 0;
    for (int i = 0; i < 7; i++) n += (mask >> i) & 1;
    return n;
}

int tenths_to_units(int tenths) {
    return tenths * 4 / 10;
}

int units_to_tenths(int units) {
    // Integer division drops the remainder, so odd quarters do not survive a round trip: 31 units
    // give 77 tenths, which turn back into 30 units.
    return units * 10 / 4;
}

// ---- Weekly figures ----

void duty_weeks_from(const staff_rec *s, int week, duty_week_rec *out, int n) {
    for (int i = 0; i < n; i++) {
        int w = week + i;
        out[i] = duty_week_rec{};
        // A skipped week stays all zero. Zero days off count against the person, so four such
        // weeks break the days-off rule.
        if (!s || w < 1 || w >= MAX_BLOCKS || w > TALLY_COLS) continue;
        out[i].hours = s->tally.cols[w];
        out[i].call_nights = s->xc_block_svc2[w];
        out[i].days_off = (int8_t)s->xc_block_split[w];
        out[i].long_mask = s->block_split[w];
        out[i].rest_mask = s->block_svc2[w];
    }
}

// Sums of the four weeks from the first.
struct four_weeks {
    long hours;
    int calls, days_off;
};

static four_weeks sum_weeks(const duty_week_rec *weeks, int n) {
    four_weeks f{0, 0, 0};
    for (int i = 0; i < 4 && i < n; i++) {
        f.hours += weeks[i].hours;
        f.calls += weeks[i].call_nights;
        f.days_off += weeks[i].days_off;
    }
    return f;
}

int duty_rules_broken(const duty_week_rec *weeks, int n) {
    if (!weeks || n <= 0) return 0;
    four_weeks f = sum_weeks(weeks, n);
    int bits = 0;
    // A total of 321 breaks the rule, though 321 / 4 in whole numbers would be 80.
    if (f.hours > 4 * 80) bits |= 1 << DR_HOURS; // the average above 80 hours, not rounded down first
    if (f.calls > 9) bits |= 1 << DR_CALLS;
    if (f.days_off < 4) bits |= 1 << DR_DAYS_OFF;
    // The masks are judged for the first week alone, unlike the sums over four weeks.
    if (weeks[0].long_mask & 127) bits |= 1 << DR_LONG;
    if (weeks[0].rest_mask & 127) bits |= 1 << DR_REST;
    return bits;
}

// The days of a weekday mask in the week beginning on first_jd, each as
// ", Sun 3/2".
static void day_list(int mask, int first_jd, char *out, int size) {
    int len = 0;
    out[0] = 0;
    for (int b = 0; b < 7; b++) {
        if (!((mask >> b) & 1)) continue;
        // Finds the date of weekday b within the seven days from first_jd. If the week begins on
        // Wednesday (3), Sunday is (0 - 3 + 7) % 7 = 4 days on. The list runs by weekday number,
        // so that later Sunday is named first.
        int jd = first_jd + (b - weekday_plain(first_jd) + 7) % 7;
        char date[DATE_TEXT_SIZE];
        date_md(jd, date, '/');
        int w = snprintf(out + len, size - len, "%s%s %s", len ? ", " : "", weekday_name(jd), date);
        // An entry that does not fit ends the list; the text is cut but still terminated.
        if (w < 0 || w >= size - len) break;
        len += w;
    }
}

int duty_rule_text(int rule, const duty_week_rec *weeks, int n, int first_jd, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!weeks || n <= 0) return 0;
    four_weeks f = sum_weeks(weeks, n);
    char a[DATE_TEXT_SIZE], b[DATE_TEXT_SIZE], days[200];
    date_md(first_jd, a, '/');
    // The span includes its first day, so day 28 is 27 days on.
    date_md(first_jd + 27, b, '/');
    int w = 0;
    switch (rule) {
    case DR_HOURS:
        w = snprintf(out, size, "This and next 3 weeks\raverage over 80 hrs/wk");
        break;
    case DR_CALLS:
        w = snprintf(out, size, "%d call nights in 4 weeks, %s - %s.\rMax is 9 (Q3 over 24 days).", f.calls,
                     a, b);
        break;
    case DR_DAYS_OFF:
        w = snprintf(out, size,
                     "%s%d day%s off in 4 weeks, %s - %s.\rMust have min of 4 days off in a 4-week span.",
                     f.days_off > 0 ? "Only " : "", f.days_off, f.days_off == 1 ? "" : "s", a, b);
        break;
    case DR_LONG:
        day_list(weeks[0].long_mask, first_jd, days, sizeof days);
        w = snprintf(out, size, "Inhouse > 30 hours on\r%s", days);
        break;
    case DR_REST:
        day_list(weeks[0].rest_mask, first_jd, days, sizeof days);
        w = snprintf(out, size, "Under 10 hours rest on\r%s", days);
        break;
    default:
        return 0;
    }
    // snprintf returns the length it wanted; for cut text the length really held is size - 1.
    return w < 0 ? 0 : w < size ? w : size - 1;
}

// ---- Editing the settings ----

int has_duty_overrides(const service_rec *r) {
    return r && r->whrs[0] != 0;
}

int store_duty_hours(service_rec *r, int key, const int16_t v[DUTY_VALUES]) {
    if (!r) {
        int changed = 0;
        for (int i = 0; i < DUTY_VALUES; i++) {
            changed |= sch_hdr.duty_hours_block[i] != v[i];
            sch_hdr.duty_hours_block[i] = v[i];
        }
        return changed;
    }
    // A zero key marks a free group, so it cannot name one.
    if (key == 0) return -1;
    int g = 0;
    // Stops at the group of this key or the first free one, whichever comes first; as groups have
    // no gaps, a key is not stored twice.
    for (; g < MAX_WHRS; g++) {
        int16_t *p = r->whrs + g * WHRS_GROUP;
        if (p[0] == 0 || p[0] == key) break;
    }
    if (g == MAX_WHRS) return -1;
    int16_t *p = r->whrs + g * WHRS_GROUP;
    // Taking a free group counts as a change even if the values equal the inherited ones, because
    // the record now has an override.
    int changed = p[0] != key;
    p[0] = (int16_t)key;
    for (int i = 0; i < DUTY_VALUES; i++) {
        changed |= p[1 + i] != v[i];
        p[1 + i] = v[i];
    }
    return changed;
}

void reset_duty_hours(service_rec *r) {
    if (r) {
        // Clears the whole array rather than the keys alone, so no old values are left behind a
        // free key.
        for (int i = 0; i < (int)(sizeof r->whrs / sizeof r->whrs[0]); i++) r->whrs[i] = 0;
        return;
    }
    for (int i = 0; i < DUTY_VALUES; i++) sch_hdr.duty_hours_block[i] = duty_block_defaults[i];
}
