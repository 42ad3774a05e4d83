// The menu of a day of one person's page.
//
// The builder notes where it placed each item, so that the choice is carried
// out by the item chosen: "w" is the whole week and the Will item, "m" the
// leaving day and the service's times, "f" two ways of resetting days.
#include "shell/person_day_popup.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/box_refresh.h"
#include "panels/note_box.h"
#include "panels/note_ops.h"
#include "panels/pending_requests.h"
#include "panels/refresh.h"
#include "panels/service_settings.h"
#include "rules/request_entry.h"
#include "schedfile/new_year.h"
#include "shell/commands.h"
#include "shell/day_flags.h"
#include "shell/dispatch.h"
#include "shell/grid_popup.h"
#include "shell/messages.h"
#include "shell/note_popups.h"
#include "shell/popup_items.h"
#include "shell/popup_state.h"
#include "shell/pref_flags_popup.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "views/person_view.h"
#include "views/redraw.h"

// Builds and carries out the menu of one day on a person's page. person_day_popup first gives way
// to the note, request-flag and name menus, then runs person_day_build and person_day_act through
// pop_run. The two halves share the static pd: the builder records the person, the day and the
// index of each item it adds, and the choice is matched against those indices, so the act needs
// the pd of the build that made the list. Helper routines before them find last assignments, which
// decide whether the items for marking a person as left or deleting them appear.
static const char *const away_colors[4] = {"Red", "Blue", "Maroon", "Light blue"};

// The CODE_ values are the low four bits of a person's own day value; the bits above hold a
// service id. For example 55 is 3 * 16 + 7: service 3, granted.
enum {
    CODE_UNAVAILABLE = 2,
    CODE_GRANTED = 7,
    CODE_REQUESTED = 8,
    CODE_DENIED = 9,
    LEFT_AFTER_DAYS = 180, // a person without an assignment this long counts as gone
};

// Lines and people store days differently: a line's day holds the id of the person assigned, a
// person's own day holds a packed service and code. Only the granted code counts in the latter; a
// request or a denial does not.
static int assigned_on(const staff_rec *p, int i) {
    for (obj_rec *o = line_list; o; o = o->next)
        if (o->days && o->days->v[i] == p->id) return 1;
    return p->days && (p->days->v[i] & 15) == CODE_GRANTED;
}

// The last day index, or 0 when a limit is given and the day lies fewer
// than limit days before today (or after today).
static int outside_limit(int last, int limit) {
    // Without an assignment or without a limit there is nothing to filter. With a limit of 180, a
    // last day 179 days ago gives 0 and one exactly 180 days ago is kept.
    if (!last || !limit) return last;
    int today = today_day_number(), jd = day_of_index(last);
    return jd > today || today - jd < limit ? 0 : last;
}

int last_assignment_index(int end, const staff_rec *person, int limit) {
    (void)end;
    if (!person) return 0;
    int last = 0;
    // Runs backwards so that the first hit is the latest day. Day indices start at 1, which leaves
    // 0 free to mean none.
    for (int i = DAY_LAST_INDEX; i >= 1 && !last; i--)
        if (assigned_on(person, i)) last = i;
    return outside_limit(last, limit);
}

// Every person's last assignment day index by person id, in one pass over
// the lines and the people's own days (as last_assignment_index finds it
// for one person).
static std::unordered_map<int, int> last_assignments() {
    // mark_left needs this answer for the whole staff list; one pass here replaces a search
    // through every line for each person and day.
    std::unordered_map<int, int> last;
    for (obj_rec *o = line_list; o; o = o->next)
        if (o->days)
            for (int i = 1; i <= DAY_LAST_INDEX; i++)
                if (int id = o->days->v[i]; id > 0) {
                    // A new map entry starts at 0, so any day index replaces it; later lines can
                    // only raise it.
                    int &at = last[id];
                    if (i > at) at = i;
                }
    for (obj_rec *o = staff_list; o; o = o->next)
        if (o->days)
            for (int i = DAY_LAST_INDEX; i >= 1; i--)
                if ((o->days->v[i] & 15) == CODE_GRANTED) {
                    // Compared with what the lines gave, so the later of the two sources wins. The
                    // scan comes from the end, so the first granted day is the person's latest and
                    // the loop can stop.
                    int &at = last[o->id];
                    if (i > at) at = i;
                    break;
                }
    return last;
}

// Whether the person holds any line from the first day of the first
// schedule year on.
static int assigned_since_first_year(const staff_rec *p) {
    // January 1 of the first year can lie before the first day index; the scan then starts at 1.
    // Only lines are looked at here, so a granted away service does not count, unlike in
    // assigned_on.
    int from = day_index(day_number(1, 1, first_year));
    if (from < 1) from = 1;
    for (obj_rec *o = line_list; o; o = o->next)
        if (o->days)
            for (int i = from; i <= DAY_LAST_INDEX; i++)
                if (o->days->v[i] == p->id) return 1;
    return 0;
}

// Carries the builder's findings to person_day_choice. The fields from request_first on are item
// indices, and -1 marks an item that was not added.
static struct {
    staff_rec *person;
    service_rec *service; // the away service of the day (codes 7 and 2)
    int day, jd, value;
    int request_first, request_end; // the decision items [first, end)
    int pending, reset_month, hired, quit, reset_hire_quit, left, zap;
    int all_week, every, other, fourth, nth, last, span;
    int times, show, will, wants, color0, weight;
} pd;

int person_day_build(pop_list *l) {
    pop_clear(l);
    // Sets every int to -1. A real choice is 0 or more, so items left out below can never match
    // it. The two pointers are then given real values, as all-ones bytes are no usable pointer.
    memset(&pd, -1, sizeof pd);
    pd.person = person_view_staff();
    pd.service = nullptr;
    reset_popup_slots();
    staff_rec *p = pd.person;
    // Returning here leaves the list empty, and pop_show then shows no menu.
    if (!p || !cpg || cursor_col < 1) return 0;
    int d = pd.day = column_day_index(cursor_col);
    if (d < 1 || d > DAY_LAST_INDEX) return 0;
    int jd = pd.jd = day_of_index(d);
    int v = pd.value = p->days ? p->days->v[d] : 0;
    int code = v & 15;
    char a[24], b[24];

    // The pending request's decisions.
    int pending = ppto_day_value(d);
    // A pending value is packed like a day value: service id above, code in the low four bits. The
    // decisions are offered only if the code is non-zero and the service exists and has a name.
    service_rec *ps = pending ? (service_rec *)find_obj(OBJ_SERVICE, pending >> 4) : nullptr;
    if ((pending & 15) && ps && ps->name[0]) {
        // Widens to the neighbouring days with exactly the same pending value, so the heading
        // names the whole run of the request.
        int first = d, last = d;
        while (first > 1 && ppto_day_value(first - 1) == pending) first--;
        while (last < DAY_LAST_INDEX && ppto_day_value(last + 1) == pending) last++;
        if (last > first) {
            date_md(day_of_index(first), a, '/');
            date_md(day_of_index(last), b, '/');
            pop_addf(l, 0, "%s, %s to %s", ps->name, a, b);
        } else {
            pop_add(l, ps->name, 0);
        }
        // An empty day is treated as denied, but still offers Deny. So an empty day gets Grant,
        // Request and Deny; a non-empty day with pending code 8 gets Grant, Deny and Clear, with 9
        // Grant, Request and Clear, and with 7 Request, Deny and Clear.
        int k = v == 0 ? CODE_DENIED : pending & 15;
        pd.request_first = l->n;
        if (k == CODE_REQUESTED || k == CODE_DENIED) pop_add(l, "   &Grant", 0);
        if (k != CODE_REQUESTED) pop_add(l, "   &Request", 0);
        if (!(k == CODE_DENIED && v != 0)) pop_add(l, "   &Deny", 0);
        if (v != 0) pop_add(l, "   &Clear", 0);
        pd.request_end = l->n;
        pop_sep(l);
    }

    // Quick notes, the pending-requests box and the person's dates.
    note_rec *note = note_at_day(p, d);
    add_quick_note_items(l, note ? note->text : nullptr);
    pd.pending = pop_add(l, "Pending requests...", settings.ppto_open);
    pd.reset_month = pop_add(l, "Reset month to de&faults", 0);
    pop_sep(l);
    pd.hired = pop_add(l, "&Hired on this day", 0);
    pd.quit = pop_add(l, "&Quit on this day", 0);
    int last = last_assignment_index(1165, p, LEFT_AFTER_DAYS);
    // An assignment on or before the hire day does not count as the last one of this stay, so no
    // leaving day is offered from it.
    if (last && day_of_index(last) > p->hire) {
        date_md(day_of_index(last), a, '/');
        pd.left = pop_addf(l, 0, "Mark as having left group after last assignment, %s", a);
    }
    if (!assigned_since_first_year(p))
        pd.zap = pop_addf(l, 0, "Delete %s (no assignments from %d on)", p->name, first_year);
    if (p->hire || p->quit) pd.reset_hire_quit = pop_add(l, "Reset h&ire && quit dates", 0);

    add_extra_pay_items(l, p, d);

    // Repeating the day's value.
    pop_sep(l);
    pop_add(l,
            code == CODE_GRANTED       ? "Repeat assignment:"
            : code == CODE_UNAVAILABLE ? "Repeat as unavailable:"
                                       : "Repeat availability:",
            0);
    // Steps back to the first day of the week: with d = 10 and weekday 3 the week is 7 to 13. Days
    // outside the schedule are skipped, and the item is left out when all the others already hold
    // the same value.
    int sunday = d - weekday_plain(jd), whole = 1;
    for (int i = sunday; i < sunday + 7; i++)
        if (i >= 1 && i <= DAY_LAST_INDEX && (p->days ? p->days->v[i] : 0) != v) whole = 0;
    if (!whole) pd.all_week = pop_add(l, "   All &week", 0);
    const char *wd = weekday_full_names[weekday_plain(jd)];
    int wom = week_of_month(jd);
    pd.every = pop_addf(l, 0, "   Ever&y %s from here on", wd);
    pd.other = pop_addf(l, 0, "   Every &other %s from here on", wd);
    pd.fourth = pop_addf(l, 0, "   Every &4th %s from here on", wd);
    pd.nth = pop_addf(l, 0, "   Every %d%s %s of the mo&nth", wom, ordinal_suffix(wom), wd);
    // The day is the last of its weekday when a week later falls in another month: in a 30-day
    // month the 24th qualifies, the 23rd does not.
    if (month_of_day(jd + 7) != month_of_day(jd)) pd.last = pop_addf(l, 0, "  Last %s of the mo&nth", wd);
    date_md(cpg->jd, a, '/');
    date_md(cpg->jd + cpg->ndays - 1, b, '/');
    pd.span = pop_addf(l, 0, "   Every day &from %s to %s", a, b);

    // The away service of the day.
    service_rec *s = (code == CODE_GRANTED || code == CODE_UNAVAILABLE) && (v >> 4)
                         ? (service_rec *)find_obj(OBJ_SERVICE, v >> 4)
                         : nullptr;
    // Stays null when the day's code is neither granted nor unavailable, or when no such service
    // is found; the service items below are then absent.
    pd.service = s;
    if (s) {
        // Equal start and end stand for a service without set times.
        if (s->shift_start == s->shift_end) {
            pd.times = pop_addf(l, 0, "%s  is all day - click to select ti&mes", s->name);
        } else {
            char t[48];
            format_service_times(s, t, sizeof t);
            pd.times = pop_addf(l, 0, "%s  is fro&m %s ...", s->name, t);
        }
        pd.show = pop_addf(l, s->vons != 0, "&Show %s on the schedule", s->name);
        // Services matching Vac or CME get neither the work preferences nor a colour; those
        // matching Sick get the colours only.
        if (!str_prefix_nocase("Vac", s->name) && !str_prefix_nocase("CME", s->name)) {
            if (!str_prefix_nocase("Sick", s->name)) {
                pop_sep(l);
                pd.will = pop_addf(l, s->wpon == 1, "%s  =  &Will work", s->name);
                pd.wants = pop_addf(l, s->wpon == 2, "%s  =  &Wants to work", s->name);
            }
            pop_sep(l);
            pop_add(l, "Custom color for who's away grid:", 0);
            // The four colours take consecutive places from here, so the choice gets its colour
            // number from the distance to color0.
            pd.color0 = l->n;
            for (int k = 0; k < 4; k++) pop_addf(l, s->wagc == k + 1, "    %s", away_colors[k]);
        }
    }
    if (int at = pop_add_weight_adj(l); at >= 0) pd.weight = at;
    return l->n;
}

static void picker_redraw() {
    if (away_picker_redraw) away_picker_redraw();
}

// Asks to give everyone else who has not worked for half a year the day of
// their last assignment as quit day, then gives it to the person.
static void mark_left(staff_rec *p) {
    // Taken once before any quit day is set; assignments do not change below, so the count and the
    // marking use the same answers.
    std::unordered_map<int, int> last_of = last_assignments();
    auto gone_since = [&](const staff_rec *q) {
        auto at = last_of.find(q->id);
        return outside_limit(at == last_of.end() ? 0 : at->second, LEFT_AFTER_DAYS);
    };
    int others = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *q = (staff_rec *)o;
        // People who already have a quit day are passed over, so an earlier date is not
        // overwritten.
        if (q != p && !q->quit && gone_since(q)) others++;
    }
    if (others) {
        char msg[200];
        snprintf(
            msg, sizeof msg,
            "%d other people haven't had an assignment for more than 6 monhts.\r\rMark them as having left, "
            "too?",
            others);
        if (ask_yes_no_cancel(msg, nullptr, 0)) {
            for (obj_rec *o = staff_list; o; o = o->next) {
                staff_rec *q = (staff_rec *)o;
                int last = q != p && !q->quit ? gone_since(q) : 0;
                // quit holds a day number, not a day index, hence the conversion.
                if (last) q->quit = day_of_index(last);
            }
            mark_modified();
            if (others > 20) {
                cpg->scrly = 0;
                cursor_row = 1;
            }
        }
        // Cancel ends the command before the person's own quit day is set; a plain no still goes
        // on to mark this one person.
        if (cancelled) return;
    }
    int last = last_assignment_index(1165, p, LEFT_AFTER_DAYS);
    if (last) p->quit = day_of_index(last);
    mark_modified();
    full_redraw();
    picker_redraw();
}

// Removes the person (or, after a question, every person without
// assignments since the first schedule year).
static void delete_unused(staff_rec *p) {
    int new_year_first = day_index(day_number(1, 1, first_year));
    // The first call, with 0, supplies the number quoted in the question; the call with 1 is made
    // only after a yes.
    int n = zap_unused_staff(0, 0, new_year_first);
    if (n > 2) {
        char msg[160];
        snprintf(msg, sizeof msg,
                 "%d people have no assignments going back through %d.\r\rChoose others to remove?", n,
                 first_year);
        if (ask_yes_no_cancel(msg, nullptr, 0)) {
            zap_unused_staff(1, 0, new_year_first);
            if (n > 20) {
                cpg->scrly = 0;
                cursor_row = 1;
            }
            infobox_set_staff(nullptr);
            full_redraw();
            return;
        }
    }
    if (cancelled) return;
    // Reached when few people qualify or the wider removal was turned down: only the chosen person
    // goes.
    delete_obj(OBJ_STAFF, p->id);
    if (cursor_row > 1) cursor_row--;
    infobox_set_staff(nullptr);
    full_redraw();
}

// "Repeat %d availability through %d for all staff?" with Ctrl at the turn
// of the year: every person's weekly patterns go on into the new year.
static int repeat_into_new_year() {
    // A result of 0 lets the caller go on with its ordinary repeat. Once the question has been put
    // the result is 1 even after a no, so the ordinary repeat does not follow a refusal.
    int month = month_of_day(cpg->jd);
    if (first_year >= last_year || (month != 12 && month != 1)) return 0;
    char msg[120];
    snprintf(msg, sizeof msg, "Repeat %d availability through %d for all staff?", last_year - 1, last_year);
    if (ask_yes_no_cancel(msg, nullptr, 0)) {
        int first = day_index(day_number(1, 1, last_year));
        for (obj_rec *o = staff_list; o; o = o->next)
            if (o->days) extend_weekly_patterns(o->days->v, first);
        mark_modified();
        redraw_all_cells();
    }
    return 1;
}

// Goes by item index, since letters are shared between items. The tests that return early come
// before the chain of plain commands, and the Ctrl variant must come before the ordinary repeat of
// the same two items.
static void person_day_choice(pop_list *l, int c, int letter) {
    staff_rec *p = pd.person;
    service_rec *s = pd.service;
    int ctrl = (popup_keys() & KEY_MOD_CTRL) != 0;
    if (pd.request_first >= 0 && c >= pd.request_first && c < pd.request_end && strchr("gdrc", letter)) {
        // The decision is passed as the negated letter: Grant's g, 103, goes as -103.
        ppto_list_command(-1, -letter, nullptr);
        infobox_set_staff(p);
        return;
    }
    if (c == pd.pending) {
        do_command(CMD_PENDING_REQUESTS, 0);
        return;
    }
    if (ctrl && (c == pd.every || c == pd.other) && repeat_into_new_year()) return;
    if (c == slot_extra_pay) {
        // The check shows the state at build time, so its opposite is the new state.
        set_day_flags(p, pd.day, DF_EXTRA_PAY, 1, !l->checks[c], DF_DAY);
        mark_modified();
        return;
    }
    if (extra_pay_display_choice(c)) return;
    if (s && c == pd.show) {
        toggle_service_shown(s, 0);
        return;
    }
    if (c == pd.nth || c == pd.last) {
        set_request_code(c == pd.nth ? 55 : 56, 1);
        return;
    }
    if (s && pd.color0 >= 0 && c >= pd.color0 && c < pd.color0 + 4) {
        // Choosing the colour in use clears it: with wagc 2, Blue gives 0 and Red gives 1.
        int k = c - pd.color0 + 1;
        s->wagc = (uint8_t)(s->wagc == k ? 0 : k);
        term_printf("Cust wag color:  %d\n", s->wagc);
        mark_modified();
        return;
    }
    if (quick_note_choice(c, letter)) return;
    if (c == pd.every) {
        set_request_code(52, 2);
    } else if (c == pd.other) {
        set_request_code(53, 2);
    } else if (c == pd.fourth) {
        set_request_code(54, 2);
    } else if (c == pd.all_week) {
        set_request_code(-2, 1);
        set_request_code(2, 1);
    } else if (s && (c == pd.will || c == pd.wants)) {
        // Both preferences share one field, so setting one removes the other, and choosing the one
        // already set returns to 0.
        int k = c == pd.will ? 1 : 2;
        s->wpon = (uint8_t)(s->wpon == k ? 0 : k);
        mark_modified();
        redraw_all_cells();
    } else if (c == pd.reset_month || c == pd.span) {
        // The reset empties the cursor day first and then takes the same two steps as the span
        // item, so those start from an empty day.
        if (c == pd.reset_month && p->days) {
            p->days->v[pd.day] = 0;
            mark_modified();
        }
        set_request_code(-32, 1);
        set_request_code(32, 1);
        if (away_picker_redraw) redraw_all_cells();
    } else if (c == pd.hired || c == pd.quit || c == pd.reset_hire_quit) {
        if (c == pd.hired) {
            p->hire = pd.jd;
        } else if (c == pd.quit) {
            p->quit = pd.jd;
        } else {
            // This person's dates are cleared without a question; only the Ctrl extension to
            // everyone asks.
            p->hire = p->quit = 0;
            if (ctrl && ask_yes_no_cancel("Reset hire & quit dates for everyone?", nullptr, 0))
                for (obj_rec *o = staff_list; o; o = o->next)
                    ((staff_rec *)o)->hire = ((staff_rec *)o)->quit = 0;
        }
        mark_modified();
        redraw_all_cells();
        picker_redraw();
    } else if (c == pd.left) {
        mark_left(p);
    } else if (c == pd.zap) {
        delete_unused(p);
    } else if (c == pd.times) {
        open_late_box();
    } else if (c == pd.weight) {
        edit_weight_adj_note();
    }
}

void person_day_act(pop_list *l, int letter) {
    // 255 is how popup_choice says that nothing was chosen.
    int c = popup_choice == 255 ? -1 : popup_choice;
    if (c < 0 || c >= l->n || !pd.person) return;
    // The away picker's chosen service stays as it was.
    int saved = picker_service;
    // The view-only setting is replaced by 0 while the choice is carried out, and the saved value
    // is put back whatever the choice did.
    if (picker_service == PICK_VIEW_ONLY) picker_service = 0;
    person_day_choice(l, c, letter);
    picker_service = saved;
}

int person_day_popup() {
    if (note_popup_pending) {
        note_popup();
        return 0;
    }
    if (request_flag_pending) {
        // Cleared before the menu opens, so the next call does not open it again.
        request_flag_pending = 0;
        pref_flags_popup();
        return 0;
    }
    if (staff_rows() && cursor_col == 0) {
        staff_name_popup();
        return 0;
    }
    pop_run(person_day_build, person_day_act);
    return 0;
}
