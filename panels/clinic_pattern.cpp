// Writing clinic patterns over a range. See clinic_pattern.h.
//
// Each slot of each target person is done on a copy of the range taken
// first: the pattern is written straight into the array, and the options
// that narrow it (a rotation, alternate periods) put days of the copy back
// afterwards. The difference from the copy is what changed.
#include "panels/clinic_pattern.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/row_preds.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/term.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/clinic_box.h"
#include "panels/clinic_slots.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/person_count.h"

// Writes clinic entries straight into each target person's slot arrays and reports how many ended
// up different. apply_clinic_pattern gathers the staff, pushes one undo step and runs apply_person
// on each of them; a total of zero pops that step again. apply_person first narrows the day range,
// then for each slot clears, writes, puts excluded days back and counts, in that order. The
// evening functions work on the slot count in the schedule header, which decides how many slots a
// pass covers.
enum { MAX_CONTINUITY_CLINICS = 100, CONTINUITY_MARK = 0x80 };

// Returns a reference into the live settings block, so assigning to it changes the setting. The
// offset is not range checked; pass a CLOPT_ value.
uint8_t &clinic_option(int offset) {
    return ((uint8_t *)&settings)[offset];
}

// Wednesday (3) PM gives 2 * 2 + 1 = 5 and Wednesday evening gives 10 + 3 - 1 = 12. Weekends and
// unknown slots give -1, which callers must test before indexing.
int clinic_check_index(int weekday, int slot) {
    if (weekday < 1 || weekday > 5 || slot < 0 || slot > 2) return -1;
    return slot == 2 ? 10 + weekday - 1 : 2 * (weekday - 1) + slot;
}

// The week count is stored less one: weeks 3 from day 10 ends on 10 + 28 - 1 = 37, four full
// weeks.
int clinic_pattern_last(const clinic_pattern_rec *opt, int first) {
    return first + 7 * (opt->weeks + 1) - 1;
}

// The call services whose days say where the person is on call.
static std::vector<const service_rec *> call_services() {
    std::vector<const service_rec *> out;
    for (obj_rec **list : {&service_list, &line_list})
        for (obj_rec *o = *list; o; o = o->next) {
            const service_rec *s = (const service_rec *)o;
            if (s->days && is_call_svc(s) && s->vc.view_flags[2]) out.push_back(s);
        }
    return out;
}

static int on_call(const std::vector<const service_rec *> &calls, const staff_rec *p, int index) {
    // Callers pass a day plus or minus the call gap, which can fall outside the array at either
    // end of the year.
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    for (const service_rec *s : calls)
        if (day_person(s->days->v[index]) == p->id) return 1;
    return 0;
}

// Whether the person's day value at the index is the rotation.
static int on_rotation(const staff_rec *p, int index, int rotation) {
    return p->days && (p->days->v[index] & CLINIC_ID_MASK) == rotation;
}

// The first day of the week a day starts (Sunday, or Monday when the weeks
// of the views begin on Monday).
static int starts_week(int jd) {
    return weekday_plain(jd) == (settings.monday_first ? 1 : 0);
}

// The clinics marked as continuity clinics (at most 100).
static int continuity_marked(int *ids) {
    int n = 0;
    // The cap matches the caller's fixed array; marked clinics beyond it are ignored.
    for (obj_rec *o = clinic_list; o && n < MAX_CONTINUITY_CLINICS; o = o->next)
        if (o->kind_bytes[0] & CONTINUITY_MARK) ids[n++] = o->id;
    return n;
}

static int apply_person(staff_rec *p, const clinic_pattern_rec *opt, const clinic_apply_rec *a,
                        const std::vector<const service_rec *> &calls) {
    int first = a->first, last = a->last;
    if (opt->range_mode == 1) {
        const page_rec *bp = find_skill_page(p->kind_field);
        // An all-year pattern starts no earlier than the page found for the person's staff type.
        if (bp && day_index(bp->jd) > first) first = day_index(bp->jd);
    }
    page_rec *cp = find_page_by_type(PAGE_CLINIC);
    // With a range of 80 to 150 and a publish day of 100, the lock leaves 100 to 150 writable, or
    // 80 to 99 with Ctrl. A publish date outside the day array is reset to 0 and locks nothing.
    if (opt->lock && cp && cp->publ) {
        int pub = day_index(cp->publ);
        if (pub < 1 || pub > DAY_LAST_INDEX)
            cp->publ = 0;
        else if (a->ctrl)
            last = last < pub - 1 ? last : pub - 1;
        else if (pub > first)
            first = pub;
    }
    if (first < 1) first = 1;
    if (last > DAY_LAST_INDEX) last = DAY_LAST_INDEX;
    // The copy below needs a range of at least one day, so an empty one must leave here.
    if (first > last) return 0;

    int cc = 0, cs = 0;
    if (opt->keep_continuity || a->clinic == CLINIC_CHOICE_CONTINUITY) cc = continuity_clinic(p);
    if (opt->keep_continuity && cc) cs = continuity_slot(p, cc);
    int marked[MAX_CONTINUITY_CLINICS];
    int nmarked = opt->range_mode == 2 && opt->keep_continuity ? continuity_marked(marked) : 0;
    // Rule ids are folded below -100: choice -107 gives -100 + 107 = rule 7.
    rule_rec *rule = a->clinic <= CLINIC_CHOICE_RULE ? find_rule(CLINIC_CHOICE_RULE - a->clinic) : nullptr;
    int any_check = 0;
    for (int k = 0; k < CLINIC_CHECKS; k++) any_check |= a->checks[k];
    int gap = clinic_option(CLOPT_CALL_GAP2) ? 2 : 1;

    int changed = 0;
    int halves = clinic_halves();
    for (int s = 0; s < halves; s++) {
        if (opt->range_mode == 2 && !p->days) continue;
        day_array_rec *arr = clinic_day_array(p, s);
        if (!arr) {
            term_printf("NO CL ROW:  %s, %d\n", p->name, s);
            continue;
        }
        int16_t *v = arr->v;
        // Holds first to last inclusive, so day i sits at i - first. It must be taken before
        // clearing, since both the put-backs and the change count rely on the old values.
        std::vector<int16_t> copy(v + first, v + last + 1);
        auto back = [&](int i) { v[i] = copy[i - first]; };
        if (opt->clear_first) {
            for (int i = first; i <= last; i++) v[i] = 0;
            if (opt->range_mode == 1 && s < 2)
                for (int wd = 1; wd <= 5; wd++) p->clinic_flags[clinic_check_index(wd, s)] = 0;
            // The tens digit of cs is the slot, so 12 belongs to slot 1. Clearing has just wiped
            // the continuity clinic, and this fills it in again.
            if (opt->keep_continuity && cc && cs / 10 == s) fill_continuity_slot(p, cc, cs);
        }
        // Morning is compared with afternoon, while afternoon and evening are compared with
        // morning. Slots run in order, so the afternoon sees morning entries written in this same
        // pass.
        const day_array_rec *other = clinic_day_array(p, s == 0 ? 1 : 0);
        if (any_check || rule) {
            for (int i = first; i <= last; i++) {
                // A rule is evaluated on each day of the range; the slot checks and call options
                // play no part.
                if (rule) {
                    eval_add_clinic_rule(p, v, s, i, rule);
                    continue;
                }
                int jd = day_of_index(i);
                int k = clinic_check_index(weekday_plain(jd), s);
                if (k < 0 || !a->checks[k]) continue;
                int counts = 1;
                // A pre-call day has its call ahead: with a gap of 2, day 10 counts when the call
                // is on day 12. Several ticked options widen the choice, as one match is enough.
                if (opt->pre || opt->on || opt->post)
                    counts = (opt->pre && on_call(calls, p, i + gap)) || (opt->on && on_call(calls, p, i)) ||
                             (opt->post && on_call(calls, p, i - gap));
                int beside = other && other != arr ? other->v[i] & CLINIC_ID_MASK : 0;
                if (opt->already) counts = beside != 0;
                if (!counts) continue;
                // With Friday and Saturday as the weekend the Monday to
                // Friday checks stand for Sunday to Thursday.
                int t = settings.weekend_fri_sat ? i - 1 : i;
                if (t < 1) continue;
                if (a->clinic == CLINIC_CHOICE_CONTINUITY) {
                    if (cc) v[t] = (int16_t)cc;
                } else if (a->clinic == CLINIC_CHOICE_CANCEL) {
                    // Cancelling sets a flag on the existing id, so an empty day stays empty.
                    if (v[t]) v[t] = (int16_t)(v[t] | CLINIC_CANCELLED);
                } else if (a->clinic == CLINIC_CHOICE_SAME) {
                    if (opt->already) v[t] = (int16_t)beside;
                } else {
                    v[t] = (int16_t)(a->clinic > 0 ? a->clinic : 0);
                }
                if (opt->range_mode == 1 && s < 2) p->clinic_flags[k] = 0;
            }
        }
        if (opt->range_mode == 2)
            for (int i = first; i <= last; i++) {
                int old = copy[i - first];
                // Days off the rotation get their old value back, even if they were cleared. On
                // the rotation, an old entry survives only as the person's own or a marked
                // continuity clinic.
                int keep = !on_rotation(p, i, a->rotation);
                if (!keep && opt->keep_continuity && old) {
                    keep = cc && old == cc;
                    for (int m = 0; m < nmarked && !keep; m++) keep = (old & CLINIC_ID_MASK) == marked[m];
                }
                if (keep) back(i);
            }
        if (opt->every_other) {
            int skip = opt->start_second;
            for (int i = first; i <= last; i++) {
                int jd = day_of_index(i);
                // The first day never flips skip, so a range starting midweek counts its partial
                // week as the first period.
                if (i > first) {
                    if (opt->period == 1 ? day_of_month(jd) == 1 : starts_week(jd)) skip = !skip;
                }
                if (skip) back(i);
            }
        }
        // Comparing with the copy means an entry cleared and rewritten with the same value is no
        // change.
        for (int i = first; i <= last; i++) changed += v[i] != copy[i - first];
    }
    return changed;
}

int apply_clinic_pattern(staff_rec *person, const clinic_pattern_rec *opt, const clinic_apply_rec *a) {
    if (!person || !opt || !a) return 0;
    std::vector<staff_rec *> targets;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (p == person || opt->target == 2 || (opt->target == 1 && p->kind_field == person->kind_field))
            targets.push_back(p);
    }
    for (staff_rec *p : targets) ensure_clinic_day_arrays(p);
    int recorded = undo_push(25, nullptr, 0, 0);
    std::vector<const service_rec *> calls;
    // Collected once for the whole Apply, and only when a call option needs it.
    if (opt->pre || opt->on || opt->post) calls = call_services();
    int changed = 0;
    for (staff_rec *p : targets) {
        clear_person_day_arrays(person, a->first, a->last + 1);
        changed += apply_person(p, opt, a, calls);
    }
    if (!changed) {
        // Pop only a step that was really pushed, or an earlier one would be lost.
        if (recorded) undo_pop();
        return 0;
    }
    mark_modified();
    clinic_person_changed(person);
    clinic_box_repaint(opt->target == 0 ? person : nullptr);
    return changed;
}

int any_evening_clinics() {
    for (obj_rec *o = staff_list; o; o = o->next) {
        const day_array_rec *a = ((staff_rec *)o)->clinic_eve;
        if (!a) continue;
        // Any nonzero entry counts, a cancelled one included.
        for (int i = 1; i <= DAY_LAST_INDEX; i++)
            if (a->v[i]) return 1;
    }
    return 0;
}

int toggle_evening_clinics() {
    if (clinic_halves() == 3) {
        // The question appears only if entries exist; answering no leaves the schedule unmarked
        // and the count at three.
        if (any_evening_clinics() && !ask_yes_no("Disable evening clinics for all staff?")) return 3;
        sch_hdr.clrz = 2;
    } else {
        sch_hdr.clrz = 3;
    }
    mark_modified();
    return clinic_halves();
}

void clinic_person_changed(staff_rec *person) {
    assign_change_count++;
    clinic_box_load(person, 1);
}
