// The people of the selection list: who may take a cell in a
// provider-group schedule, and the filters every list of people for a
// line passes, in their fixed order.
#include <vector>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/day_codes.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/patterns.h"
#include "model/pools.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "shell/settings.h"

sel_people_hooks_rec sel_people_hooks;

// The rules' questions, through sel_people_hooks (model/sel_list.h).
static int staff_active_share(const staff_rec *s, int x) {
    return sel_people_hooks.staff_active_share ? sel_people_hooks.staff_active_share(s, x) : 0;
}
static int staff_can_work(staff_rec *s, int index, service_rec *line) {
    return sel_people_hooks.staff_can_work ? sel_people_hooks.staff_can_work(s, index, line) : 0;
}
static int staff_fte(const staff_rec *s) {
    return sel_people_hooks.staff_fte ? sel_people_hooks.staff_fte(s) : 0;
}
static int person_conflicts(int staff_id, const service_rec *line, int index, int16_t *out, int max) {
    return sel_people_hooks.person_conflicts
               ? sel_people_hooks.person_conflicts(staff_id, line, index, out, max)
               : 0;
}
static int check_day_after(int staff_id, service_rec *line, int index) {
    return sel_people_hooks.check_day_after ? sel_people_hooks.check_day_after(staff_id, line, index) : 0;
}
static int check_day_after_quiet(int staff_id, service_rec *line, int index) {
    return sel_people_hooks.check_day_after_quiet
               ? sel_people_hooks.check_day_after_quiet(staff_id, line, index)
               : 0;
}
static service_rec *link_next(const service_rec *line) {
    return sel_people_hooks.link_next ? sel_people_hooks.link_next(line) : nullptr;
}

// Whether the person stands on the cursor day in a row of the page.
static int works_on_page_day(const staff_rec *p, int index) {
    select_row(ROW_COUNT_ONLY);
    int rows = page_row_count;
    for (int n = 1; n <= rows; n++) {
        day_array_rec *d = select_row(n);
        if (d && (d->v[index] & 0x0fff) == p->id) return 1;
    }
    return 0;
}

// Whether the line, or in the calendar view a later line of its linked
// group, holds the person on the day index.
static int holds_line_or_group(const staff_rec *p, const service_rec *line, int index) {
    for (const service_rec *l = line; l; l = calendar_view ? link_next(l) : nullptr)
        if (l->days && (l->days->v[index] & 0x0fff) == p->id) return 1;
    return 0;
}

// A note of the person's covering the day lets the person through the
// availability check.
static int note_on_day(const staff_rec *p, int index) {
    return p->notes && p->notes[index];
}

// Provider-group schedules: whether the person may take the cursor cell
// of the line on the day index.
static int group_may_take(staff_rec *p, service_rec *line, int index, int mode) {
    int jd = day_of_index(index);
    int master = master_service_of(line);
    if (master) {
        if (!staff_active_share(p, jd)) return 0;
        return mode == SEL_ALL_STAFF || !works_on_page_day(p, index) ||
               (p->days && p->days->v[index] == (master << 4 | DC_AWAY));
    }
    int staffby = staffby_rule_active(line);
    int rule_byte = (staffby && eval_staffby_rule(jd, line->sbru, p, line)) ||
                    (has_cancover_rule(line, 1) && eval_rule(jd, line->ccov, p));
    if (rule_byte && sel_rule_mode != 2) return 1;
    int ok = 1;
    if (sel_avail_check && staff_can_work(p, index, line) && !note_on_day(p, index)) ok = 0;
    if (ok && !staff_active_share(p, jd)) ok = 0;
    if (ok && mode != SEL_ALL_STAFF && check_day_after_quiet(p->id, line, index)) ok = 0;
    if (ok && !staffby && !staff_type_allowed(p, line)) ok = 0;
    if (ok && !pattern_slot_free(p->id)) ok = 0;
    if (ok && staffby && !rule_byte) ok = 0;
    return ok || holds_line_or_group(p, line, index);
}

// The people of a provider-group schedule who may take the cursor cell,
// with the row's rotating pattern looked up for the day when patterns
// fill the calls.
void sel_add_group_may_take(service_rec *line, int mode) {
    int index = column_day_index(cursor_col);
    if (!line || index < 1 || index > DAY_LAST_INDEX) return;
    fill_pattern = nullptr;
    if (sel_pattern_fill) {
        int jd = day_of_index(index);
        fill_pattern = (const pattern_rec *)find_obj(OBJ_PATTERN, row_pattern_id(line, 0, 0));
        fill_slot_type = pattern_worker_at(fill_pattern, jd);
    }
    for (obj_rec *r = staff_list; r && sel_count < SEL_MAX; r = r->next) {
        staff_rec *p = (staff_rec *)r;
        if (site_filter_on && !staff_at_site(p, cur_site_id)) continue;
        select_row(cursor_row); // a walk of the rows leaves another row current
        if (group_may_take(p, line, index, mode)) sel_list_add(r, 0);
    }
    fill_pattern = nullptr;
    select_row(cursor_row);
}

// Removes the entries for which drop answers 1 (every entry is a person).
template <class F> static void drop_if(F drop) {
    for (int i = sel_count - 1; i >= 0; i--)
        if (drop((staff_rec *)sel_objs[i])) sel_list_remove(i, nullptr);
}

// In a block schedule the cross-cover box lists, in place of the people
// who may take the cell, the people of the page's staff type who give
// cross cover at the cursor.
static void list_xcov_givers() {
    int index = block_view ? cursor_col : column_day_index(cursor_col);
    sel_count = 0;
    sel_ids[0] = 0;
    for (obj_rec *r = staff_list; r && sel_count < SEL_MAX; r = r->next)
        if (r->kind_field == cpg->staff_type && xc_value_of((staff_rec *)r, index, 0)) sel_list_add(r, 0);
}

// The people who already cover the service through a pool member line on
// the day are dropped (the members looked up once, not for every person).
static void drop_pool_covered(const service_rec *line, int index) {
    if (!line->pool[0]) return;
    std::vector<const service_rec *> members;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (l != line && in_pool(line, l) && l->days) members.push_back(l);
    }
    if (members.empty()) return;
    drop_if([&members, index](const staff_rec *p) {
        for (const service_rec *l : members)
            if ((l->days->v[index] & 0x0fff) == p->id) return 1;
        return 0;
    });
}

// Whether the person holds the weekend pairing value on the other day of
// the weekend.
static int breaks_weekend_pair(const staff_rec *p, int index) {
    int wd = weekday_plain(day_of_index(index));
    int other = wd == 6 ? index + 1 : wd == 0 ? index - 1 : 0;
    if (other < 1 || other > DAY_LAST_INDEX || !p->days) return 0;
    return p->days->v[other] == sel_weekend_pair;
}

// The filters of the persons offered for the row's line, in their order.
void sel_filter_for_line(const service_rec *line, int mode) {
    int index = column_day_index(cursor_col);
    int day_ok = index >= 1 && index <= DAY_LAST_INDEX;
    if (acad_sched && xcov_selection && mode != SEL_ALL_STAFF) list_xcov_givers();
    if (sel_auto_fill) {
        drop_if([](const staff_rec *p) {
            return p->not_scheduled || (settings.skip_misc_pt == 2 && staff_fte(p) == 0);
        });
    }
    if (!line) return;
    if (sel_fill_avail && day_ok) {
        int jd = day_of_index(index);
        drop_if([line, index, jd](const staff_rec *p) {
            return !staff_active_share(p, jd) ||
                   staff_can_work((staff_rec *)p, index, (service_rec *)line) != 0;
        });
    }
    if (line->standby[0]) drop_if([line](const staff_rec *p) { return !staff_type_allowed(p, line); });
    if (mode != SEL_ALL_STAFF || acad_sched || sel_avail_check) {
        drop_if([line](const staff_rec *p) {
            for (int k = 0; k < MAX_PREF_LINES && p->lines[k]; k++)
                if (p->lines[k] == line->id) return 1;
            return 0;
        });
    }
    if (acad_sched && day_ok) {
        drop_if([line, index](const staff_rec *p) {
            return check_day_after(p->id, (service_rec *)line, index) != 0;
        });
    }
    if (line->site)
        drop_if([line](const staff_rec *p) { return p->sites[0] && !staff_at_site_filter(p, line->site); });
    if (sel_weekend_pair && day_ok)
        drop_if([index](const staff_rec *p) { return breaks_weekend_pair(p, index); });
    if (mode == SEL_ALL_STAFF || !day_ok) return;
    drop_pool_covered(line, index);
    if (sel_conflict_option > 1) {
        drop_if([line, index](const staff_rec *p) {
            int16_t found[8];
            return person_conflicts(p->id, line, index, found, 8) != 0;
        });
    }
}
