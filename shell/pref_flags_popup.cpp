// A person's new-request flags and the menu that clears them.
//
// The builder notes where it placed each item; the choice is carried out by
// the item chosen. The period is the current page's days.
#include "shell/pref_flags_popup.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "rules/request_entry.h"
#include "shell/popup_items.h"
#include "shell/dispatch.h"
#include "views/redraw.h"

// Marks days in an array each person gets on first flagging, and offers a menu that clears those
// marks by day, run, page or year. pref_flags_build works out the day, run and page limits for the
// cursor and records them in the static pf with the position of each item it adds. pref_flags_act
// compares popup_choice with those positions, clears the matching days and repaints, so it depends
// on the build that came before it.
static const char *const month_names[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// Index 0 is refused as well as anything past DAY_LAST_INDEX, which also stops the run search in
// pref_flags_build at both ends of the array.
static int in_range(int day) {
    return day >= 1 && day <= DAY_LAST_INDEX;
}

int request_flag_at(const staff_rec *p, int day) {
    return p && p->request_flags && in_range(day) && p->request_flags->v[day] != 0;
}

int set_request_flag(staff_rec *p, int day) {
    if (!p || !in_range(day)) return 0;
    if (!p->request_flags) p->request_flags = new_day_array(p->id);
    if (!p->request_flags) return 0;
    p->request_flags->v[day] = 1;
    return 1;
}

int count_request_flags(const staff_rec *p, int first, int last) {
    int n = 0;
    // Both limits are clamped: -2 to 3 looks at days 1 to 3, and a first beyond last counts
    // nothing.
    for (int i = first < 1 ? 1 : first; i <= last && i <= DAY_LAST_INDEX; i++) n += request_flag_at(p, i);
    return n;
}

// The array stays allocated even when its last flag goes; free_request_flags is what releases it.
int clear_request_flags(staff_rec *p, int first, int last) {
    int n = 0;
    for (int i = first < 1 ? 1 : first; i <= last && i <= DAY_LAST_INDEX; i++)
        if (request_flag_at(p, i)) {
            p->request_flags->v[i] = 0;
            n++;
        }
    return n;
}

void free_request_flags() {
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        far_free(p->request_flags);
        p->request_flags = nullptr;
    }
}

static struct {
    staff_rec *person;
    int day, run_first, run_last;  // the flagged run around the day (empty when the day has none)
    int period_first, period_last; // the page's days
    int day_item, run_item, all_item, everyone_item, year_item;
} pf;

// Whether any person other than `except` has flags inside (inside 1) or
// outside (0) the period.
static int others_flagged(const staff_rec *except, int inside) {
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *p = (const staff_rec *)o;
        if (p == except || !p->request_flags) continue;
        int within = count_request_flags(p, pf.period_first, pf.period_last);
        // Outside flags show as a year total above the page's count: 5 in all with 3 on the page
        // means 2 lie elsewhere.
        if (inside ? within > 0 : count_request_flags(p, 1, DAY_LAST_INDEX) > within) return 1;
    }
    return 0;
}

int pref_flags_build(pop_list *l) {
    pop_clear(l);
    pf = {};
    // Zeroing pf would leave every item at position 0, so absent items get -1, which
    // pref_flags_act can never match.
    pf.day_item = pf.run_item = pf.all_item = pf.everyone_item = pf.year_item = -1;
    staff_rec *p = pf.person = person_view_staff();
    if (!p || !cpg || cpg->ndays < 1) return 0;
    int d = pf.day = column_day_index(cursor_col);
    // An unflagged day gets an empty run: last is one less than first, so its length comes to 0.
    pf.run_first = d, pf.run_last = d - 1;
    if (request_flag_at(p, d)) {
        // With days 38 to 41 flagged and the cursor on 40, the search widens to a run of 4; it may
        // pass the page's edges.
        pf.run_first = pf.run_last = d;
        while (request_flag_at(p, pf.run_first - 1)) pf.run_first--;
        while (request_flag_at(p, pf.run_last + 1)) pf.run_last++;
    }
    int first_jd = cpg->jd, last_jd = cpg->jd + cpg->ndays - 1;
    pf.period_first = day_index(first_jd);
    pf.period_last = day_index(last_jd);
    char a[24], b[24], period[80], mine[80 + NAME_SIZE + 8];
    // The month's name stands only for one whole calendar month: the page starts on a 1st, ends
    // the day before a 1st, and stays in one month. The last test keeps the name lookup from going
    // below index 0.
    if (day_of_month(first_jd) == 1 && day_of_month(last_jd + 1) == 1 &&
        month_of_day(first_jd) == month_of_day(last_jd) && month_of_day(first_jd) >= 1) {
        snprintf(period, sizeof period, "%s flags", month_names[month_of_day(first_jd) - 1]);
    } else {
        date_md(first_jd, a, '/');
        date_md(last_jd, b, '/');
        snprintf(period, sizeof period, "flags from %s to %s", a, b);
    }
    snprintf(mine, sizeof mine, "%s for %s", period, p->name);

    pf.day_item = pop_add(l, "Clear preference-change fla&g", 0);
    int run = pf.run_last - pf.run_first + 1;
    if (run > 1) {
        date_md(day_of_index(pf.run_first), a, '/');
        date_md(day_of_index(pf.run_last), b, '/');
        pf.run_item = pop_addf(l, 0, "Clear %d flag&s - %s to %s", run, a, b);
    }
    int own = count_request_flags(p, pf.period_first, pf.period_last);
    // Left out when the run holds more flags than the page does, as when a run of 5 has just 2
    // days on the page.
    if (own >= run) pf.all_item = pop_addf(l, 0, "Clear &all %d %s", own, mine);
    int separated = 0;
    if (others_flagged(p, 1)) {
        pop_sep(l);
        separated = 1;
        pf.everyone_item = pop_addf(l, 0, "Clear all %s for &everyone", period);
    }
    // Passing null excludes nobody, so the person's own flags outside the page count too.
    int outside = others_flagged(nullptr, 0);
    if (outside) {
        if (!separated) pop_sep(l);
        pf.year_item = pop_add(l, "Clear entire &year for everyone", 0);
    }
    return l->n;
}

// Repaints the person's days from first to last that lie on the page.
static void redraw_days(int first, int last) {
    int page_first = pf.period_first;
    if (first < page_first) first = page_first;
    if (last > pf.period_last) last = pf.period_last;
    // Columns count from 1: on a page starting at index 100, days 102 to 104 are columns 3 to 5.
    // Days wholly off the page leave first above last, and nothing is drawn.
    if (first <= last) redraw_cells(first - page_first + 1, cursor_row, last - page_first + 1, cursor_row);
}

void pref_flags_act(pop_list *l, int letter) {
    (void)letter;
    // 255 means no choice; as -1 it is turned away by the range check below.
    int c = popup_choice == 255 ? -1 : popup_choice;
    staff_rec *p = pf.person;
    if (c < 0 || c >= l->n || !p) return;
    if (c == pf.day_item) {
        clear_request_flags(p, pf.day, pf.day);
        redraw_days(pf.day, pf.day);
    } else if (c == pf.run_item) {
        clear_request_flags(p, pf.run_first, pf.run_last);
        redraw_days(pf.run_first, pf.run_last);
    } else if (c == pf.all_item) {
        clear_request_flags(p, pf.period_first, pf.period_last);
        redraw_days(pf.period_first, pf.period_last);
    } else if (c == pf.everyone_item) {
        // Flags elsewhere in the year stay; without any the arrays go.
        if (others_flagged(nullptr, 0)) {
            for (obj_rec *o = staff_list; o; o = o->next)
                clear_request_flags((staff_rec *)o, pf.period_first, pf.period_last);
        } else {
            free_request_flags();
        }
        redraw_all_cells();
    } else if (c == pf.year_item) {
        free_request_flags();
        redraw_all_cells();
    }
}

int pref_flags_popup() {
    pop_run(pref_flags_build, pref_flags_act);
    return 0;
}
