// The holiday table: queries by day, the built-in list, the web list and
// the rebuilding of the table for the schedule's years.
//
// The table keeps what the user made of it: a rebuild only clears the slots
// of the range it fills, adds no holiday on a day a kept holiday covers,
// and from the web list only brings back holidays the table had before
// (their kinds carried over by name), unless the schedule is new or the
// whole schedule is re-initialised.
#include "model/holidays.h"

#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/requests.h"
#include "model/text.h"

request_block_rec holiday_tab = {-1, {}, {}, {}, {}};
uint8_t *holiday_map;
uint8_t holiday_no_tally;
uint8_t holidays_new_schedule;
const request_block_rec *holiday_old_tab;
web_holiday_rec web_holidays[WEB_HOLIDAYS + 1];
int (*holiday_fetch_hook)();

// The service's holidays are fetched by the web client (holiday_fetch_hook).
static int dl_holis() {
    return holiday_fetch_hook ? holiday_fetch_hook() : 0;
}

// ---- The built-in list ----

const char *const builtin_holiday_names[BUILTIN_HOLIDAY_NAMES] = {
    "July 4th", "Labor day", "IP day",    "Veterans day", "Thxgiving", "Christmas",
    "New year", "MLK day",   "Pres. day", "Mem. day",     "Juneteenth"};

// Day, month and two-digit year, eleven per academic year; 0 ends the list.
static const uint8_t builtin_dates[][3] = {
    {4, 7, 22},   {5, 9, 22},   {10, 10, 22}, {11, 11, 22}, {24, 11, 22}, {26, 12, 22}, {2, 1, 23},
    {16, 1, 23},  {20, 2, 23},  {29, 5, 23},  {19, 6, 23},  {4, 7, 23},   {4, 9, 23},   {9, 10, 23},
    {10, 11, 23}, {23, 11, 23}, {25, 12, 23}, {1, 1, 24},   {15, 1, 24},  {19, 2, 24},  {27, 5, 24},
    {19, 6, 24},  {4, 7, 24},   {2, 9, 24},   {14, 10, 24}, {11, 11, 24}, {28, 11, 24}, {25, 12, 24},
    {1, 1, 25},   {20, 1, 25},  {17, 2, 25},  {26, 5, 25},  {19, 6, 25},  {4, 7, 25},   {1, 9, 25},
    {13, 10, 25}, {11, 11, 25}, {27, 11, 25}, {25, 12, 25}, {1, 1, 26},   {19, 1, 26},  {16, 2, 26},
    {25, 5, 26},  {19, 6, 26},  {4, 7, 26},   {7, 9, 26},   {12, 10, 26}, {11, 11, 26}, {26, 11, 26},
    {25, 12, 26}, {1, 1, 27},   {18, 1, 27},  {15, 2, 27},  {31, 5, 27},  {19, 6, 27},  {4, 7, 27},
    {6, 9, 27},   {11, 10, 27}, {11, 11, 27}, {25, 11, 27}, {25, 12, 27}, {1, 1, 28},   {17, 1, 28},
    {21, 2, 28},  {29, 5, 28},  {19, 6, 28},  {0, 0, 0}};

int builtin_holiday_day(int n) {
    if (n < 0 || n >= (int)(sizeof builtin_dates / sizeof builtin_dates[0])) return 0;
    const uint8_t *d = builtin_dates[n];
    return d[0] ? day_number(d[0], d[1], 2000 + d[2]) : 0;
}

// ---- Queries ----

static int slot_covers(int i, int index) {
    if (!holiday_tab.begin[i]) return 0;
    int first = day_index(holiday_tab.begin[i]);
    int len = holiday_tab.length[i] > 0 ? holiday_tab.length[i] : 1;
    return index >= first && index < first + len;
}

int holiday_at_day(int index) {
    if (holiday_map) return index >= 1 && index <= DAY_LAST_INDEX ? holiday_map[index] : 0;
    for (int i = 0; i < MAX_REQUESTS; i++)
        if (slot_covers(i, index)) return i + 1;
    return 0;
}

int holiday_kind_at(int index) {
    holiday_no_tally = 0;
    int slot = holiday_at_day(index);
    if (!slot) return 0;
    switch (holiday_tab.kind[slot - 1]) {
    case HK_HOLIDAY:
        return slot;
    case HK_AS_WEEKEND:
        return -slot;
    case HK_NO_TALLY:
        holiday_no_tally = 1;
        return 0;
    default:
        return 0;
    }
}

int count_holiday_days(int a, int b) {
    int n = 0;
    for (int i = 0; i < MAX_REQUESTS; i++) {
        int f = holiday_tab.begin[i];
        if (!f || f < a || f > b) continue;
        int len = holiday_tab.length[i] > 0 ? holiday_tab.length[i] : 1;
        n += len < b - f + 1 ? len : b - f + 1;
    }
    return n;
}

void build_holiday_map(uint8_t *map) {
    if (!map) return;
    uint8_t *installed = holiday_map;
    holiday_map = nullptr;
    map[0] = 0;
    for (int d = 1; d <= DAY_LAST_INDEX; d++) map[d] = (uint8_t)holiday_at_day(d);
    holiday_map = installed;
}

// ---- The web list ----

void clear_web_holidays() {
    for (web_holiday_rec &w : web_holidays) {
        w.jd = 0;
        str_free(&w.name);
    }
}

int parse_holiday_list(const char *text) {
    clear_web_holidays();
    int n = 0;
    for (const char *p = text; p && *p && n < WEB_HOLIDAYS;) {
        const char *eol = strchr(p, '\n');
        int len = eol ? (int)(eol - p) : str_len(p);
        char line[200];
        str_copy_n(p, line, len < (int)sizeof line - 1 ? len : (int)sizeof line - 1);
        p = eol ? eol + 1 : p + len;
        char *tab = strchr(line, '\t');
        if (!tab) continue;
        *tab = 0;
        int jd = atoi(line);
        if (jd <= 0) continue;
        char *name = tab + 1;
        char *more = strchr(name, '\t');
        if (more) *more = 0;
        str_replace_char(name, '\r', 0);
        web_holidays[n].jd = jd;
        str_set(name, &web_holidays[n].name);
        n++;
    }
    return n;
}

static int web_count() {
    int n = 0;
    while (n < WEB_HOLIDAYS && web_holidays[n].jd) n++;
    return n;
}

// Whether the web list reaches over [a, b]: an entry on or before a and one
// on or after b.
static int web_reaches(int a, int b) {
    int before = 0, after = 0;
    for (int i = 0; i < web_count(); i++) {
        before |= web_holidays[i].jd <= a;
        after |= web_holidays[i].jd >= b;
    }
    return before && after;
}

// ---- Rebuilding ----

static int covered(int jd) {
    return table_slot_at(&holiday_tab, jd) != 0;
}

// Adds a one-day holiday in the next free slot; 0 when the table is full.
static int add_holiday(int jd, int kind, const char *name) {
    int slot = count_used_slots(&holiday_tab);
    if (slot >= MAX_REQUESTS) return 0;
    holiday_tab.begin[slot] = jd;
    holiday_tab.length[slot] = 1;
    holiday_tab.kind[slot] = (uint8_t)kind;
    str_set(name, &holiday_tab.note[slot]);
    return 1;
}

static void clear_holiday_slot(int i) {
    holiday_tab.begin[i] = holiday_tab.length[i] = 0;
    str_free(&holiday_tab.note[i]);
    if (holiday_tab.selected == i) holiday_tab.selected = -1;
}

// The schedule's calendar years.
static void schedule_years(int *first, int *last) {
    if (acad_sched) {
        *first = sched_year;
        *last = sched_year + 1;
    } else {
        *first = first_year ? first_year : sched_year;
        *last = last_year >= *first ? last_year : *first;
    }
}

void init_holidays(int mode, int year_code) {
    if (holiday_guard) return;
    int y0, y1;
    schedule_years(&y0, &y1);
    int span_first = day_number(1, 1, y0) - 15;
    int span_end = day_number(1, 1, y1 + 1) + 15;

    int a, b;
    if (acad_sched) {
        int start = day_number(1, acad_start_month ? acad_start_month : 7, sched_year);
        int end = day_number(1, acad_start_month ? acad_start_month : 7, sched_year + 1) - 1;
        a = start - 15;
        b = end + 15;
    } else if (year_code == -1 || holidays_new_schedule) {
        a = span_first;
        b = span_end;
    } else {
        int year = year_code > 0 && year_code < 100 ? 2000 + year_code : year_code;
        a = day_number(1, 1, year) - 2;
        b = a + 2 + 380;
    }

    for (int i = 0; i < MAX_REQUESTS; i++) {
        int f = holiday_tab.begin[i];
        if (!f) continue;
        int64_t end = (int64_t)f + holiday_tab.length[i]; // a file's day may be any number
        if (year_code == 0 || holidays_new_schedule || (mode == 2 && (f <= span_first || end >= span_end)) ||
            (mode != 2 && f >= a && f <= b))
            clear_holiday_slot(i);
    }
    pack_requests(&holiday_tab);
    if (year_code == 0) return;

    if (!web_count() || !web_reaches(a, b)) dl_holis();

    if (!web_count()) {
        for (int n = 0; builtin_holiday_day(n); n++) {
            int jd = builtin_holiday_day(n);
            if (jd < a || jd > b || covered(jd)) continue;
            if (!add_holiday(jd, HK_HOLIDAY, builtin_holiday_names[n % BUILTIN_HOLIDAY_NAMES])) break;
        }
        return;
    }

    // Kinds by name from the reference table; -1 unmarked.
    int marks[WEB_HOLIDAYS];
    int n = web_count();
    for (int i = 0; i < n; i++) marks[i] = -1;
    const request_block_rec *ref = holiday_old_tab ? holiday_old_tab : &holiday_tab;
    for (int i = 0; i < n; i++) {
        int slot = table_slot_at(ref, web_holidays[i].jd);
        if (!slot) continue;
        for (int j = i; j < n; j++)
            if (str_equal(web_holidays[j].name, web_holidays[i].name)) marks[j] = ref->kind[slot - 1];
    }
    if (!holiday_old_tab && (year_code < 0 || holidays_new_schedule))
        for (int i = 0; i < n; i++) marks[i] = HK_HOLIDAY;

    for (int i = 0; i < n; i++) {
        int jd = web_holidays[i].jd;
        if (marks[i] < 0 || jd < a || jd > b || covered(jd)) continue;
        if (!add_holiday(jd, marks[i], web_holidays[i].name)) break;
    }
}
