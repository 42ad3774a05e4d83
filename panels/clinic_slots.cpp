// A person's clinic half-days and the cancellation rules. See clinic_slots.h.
//
// clinic_slots_mask runs for every person and shown day of the clinic views
// and tallies, so it reads the entries first and returns at once when the
// day holds none, before any rule is looked at; only a day with a clinic
// goes on, out of line, to the page, rule, holiday, request and call
// checks, which work on bit masks of the slots and look up nothing a day
// does not need (the rotation only when no entry is kept, the call lines
// only when a call option or the kept checks ask). The Cancel clinics rule
// is asked slot by slot through a nested call of the same routine, guarded
// by a flag so that the nested call never asks the rule again.
#include "panels/clinic_slots.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/requests.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_types.h"
#include "model/view_flags.h"
#include "panels/xwl_links.h"
#include "rules/avail.h"
#include "schedfile/header.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/clinic_tally.h"
#include "tally/person_count.h"
#include "views/cell_marks.h"

int clinic_reason;
int32_t clinic_slot_reasons[4];
int clinic_raw_mask;
int clinic_mode_used;

static uint8_t in_cancel_rule; // a nested slot evaluation of the Cancel clinics rule runs

int clinic_halves() {
    return sch_hdr.clrz >= 3 ? 3 : 2;
}

day_array_rec *clinic_day_array(const staff_rec *p, int slot) {
    if (!p) return nullptr;
    return slot == 0 ? p->clinic_am : slot == 1 ? p->clinic_pm : slot == 2 ? p->clinic_eve : nullptr;
}

int ensure_clinic_day_arrays(staff_rec *p) {
    if (!p) return 0;
    day_array_rec **arrays[3] = {&p->clinic_am, &p->clinic_pm, &p->clinic_eve};
    int n = clinic_halves();
    for (int s = 0; s < n; s++)
        if (!*arrays[s] && !(*arrays[s] = new_day_array(p->id))) return 0;
    return 1;
}

// ============================================================================
// The mask
// ============================================================================

static int tracked_clinic_page() {
    return clinic_page && sch_hdr.tcc[0];
}

// Whether an entry counts on the page in view: in the all-staff view and on
// call pages that show clinics only entries of existing clinics, and in the
// all-staff view only those shown or counted by the tally.
static int entry_counts(int v) {
    if (!v) return 0;
    if (!class_view && !(call_page && sch_hdr.clsh)) return 1;
    int id = v & CLINIC_ID_MASK;
    const service_rec *c = (const service_rec *)find_obj(OBJ_CLINIC, id);
    if (!c) return 0;
    if (!class_view) return 1;
    return c->vc.view_flags[content_index] || tally_clinic_map[id];
}

// The service the person's day value names, or null: in block schedules the
// rotation, in call schedules an away service granted.
static const service_rec *day_service(const staff_rec *p, int index) {
    if (!p->days) return nullptr;
    int v = (uint16_t)p->days->v[index];
    if (acad_sched) return (const service_rec *)find_obj(OBJ_SERVICE, v & CLINIC_ID_MASK);
    if ((v & 15) == DC_AWAY) return (const service_rec *)find_obj(OBJ_SERVICE, v >> 4);
    return nullptr;
}

// Whether a service or line is a call that cancels clinics: it has a day
// array, counts in the tallies while only those count, and is not staffed
// from another group's schedule that day.
static int cancelling_call(const service_rec *s, int day) {
    if (!s->days) return 0;
    const service_rec *svc = s;
    if (s->parent > 0) {
        const service_rec *parent = (const service_rec *)find_obj(OBJ_SERVICE, s->parent);
        if (parent) svc = parent;
    }
    if (!is_call_svc(s) && !is_call_svc(svc)) return 0;
    if (settings.cancel_tallied_svcs && (!s->vc.view_flags[2] || s->cwt == 0)) return 0;
    return !staff_link_active(s, day);
}

// The Cancel clinics rule for one slot (0 all): 1 when it holds. With one
// slot asked the person's other arrays are hidden from the rule, and the
// answer is not cached, so that it cannot stand for another slot.
static int cancel_rule_holds(rule_rec *rule, staff_rec *p, int day, int slot) {
    day_array_rec *saved[3] = {p->clinic_am, p->clinic_pm, p->clinic_eve};
    if (slot) {
        if (slot != 1) p->clinic_am = nullptr;
        if (slot != 2) p->clinic_pm = nullptr;
        if (slot != 3) p->clinic_eve = nullptr;
        rule_cache_off++;
    }
    int was_mask = eval_state.clinic_mask;
    eval_state.clinic_mask = slot;
    in_cancel_rule = 1;
    int holds = eval_rule(day, rule->id, p);
    in_cancel_rule = 0;
    eval_state.clinic_mask = was_mask;
    if (slot) {
        rule_cache_off--;
        p->clinic_am = saved[0];
        p->clinic_pm = saved[1];
        p->clinic_eve = saved[2];
    }
    return holds;
}

// The asked slots' entries of a day (1 AM, 2 PM, 3 evening; 0 for a slot
// not asked, and for the evening while the schedule has two slots).
static inline void read_entries(const staff_rec *p, int index, int slot, int *e) {
    e[0] = 0;
    e[1] = slot <= 1 && p->clinic_am ? (uint16_t)p->clinic_am->v[index] : 0;
    e[2] = (slot == 0 || slot == 2) && p->clinic_pm ? (uint16_t)p->clinic_pm->v[index] : 0;
    int evening = slot == 3 || (slot == 0 && sch_hdr.clrz >= 3);
    e[3] = evening && p->clinic_eve ? (uint16_t)p->clinic_eve->v[index] : 0;
}

// The slot bits (bit 0 AM, 1 PM, 2 evening) whose entry carries the flag.
static inline int entry_bits(const int *e, int flag) {
    return ((e[1] & flag) != 0) | ((e[2] & flag) != 0) << 1 | ((e[3] & flag) != 0) << 2;
}

// The slot bits whose per-slot option (post call, call day) is set.
static inline int option_bits(const uint8_t *option) {
    return (option[0] != 0) | (option[1] != 0) << 1 | (option[2] != 0) << 2;
}

[[gnu::noinline]] static int slots_on_clinic_day(staff_rec *p, int day, int index, int mode, int slot,
                                                 const int *entries);

int clinic_slots_mask(staff_rec *p, int day, int mode, int slot) {
    clinic_reason = 0;
    clinic_mode_used = mode;
    if (!p || !day) return 0;
    int index = day - sched_first_jd + 1; // day_offset, here for every person and day
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    if (slot < 0 || slot > 3) return 0;
    if (slot) clinic_slot_reasons[slot] = 0;

    // 2. Most persons hold no clinic on most days: such a day is decided
    // here, before any rule is looked at.
    int e[4];
    read_entries(p, index, slot, e);
    if (!(e[1] | e[2] | e[3])) {
        clinic_raw_mask = 0;
        return 0;
    }
    return slots_on_clinic_day(p, day, index, mode, slot, e);
}

// Step 4: the Cancel clinics rule decides alone, slot by slot.
[[gnu::noinline]] static int slots_by_cancel_rule(rule_rec *rule, staff_rec *p, int day, int mode, int slot,
                                                  const int *entries, int mask, int flags, int tracked) {
    int n = slot ? slot : sch_hdr.clrz >= 3 ? 3 : 2;
    for (int s = 1; s <= n; s++) {
        int bit = 1 << (s - 1);
        if (!(mask & bit) || !entries[s] || (entries[s] & CLINIC_KEPT)) continue;
        in_cancel_rule = 1;
        int alone = clinic_slots_mask(p, day, mode, s);
        in_cancel_rule = 0;
        int alone_reason = clinic_reason;
        int reason = 0;
        if (!alone || (alone & CSM_HAND_CANCEL))
            reason = alone_reason ? alone_reason : clinic_slot_reasons[s];
        else if (cancel_rule_holds(rule, p, day, slot))
            reason = CSM_RULE;
        else
            continue;
        if (tracked) {
            flags |= CSM_DROPPED;
            clinic_slot_reasons[s] = reason;
        } else {
            mask &= ~bit;
        }
    }
    clinic_raw_mask = mask;
    clinic_reason = 0;
    return tracked ? mask | flags : mask;
}

// Step 8's walk: whether a cancelling call holds the person on the day
// before (bit 0) and on the day itself (bit 1).
[[gnu::noinline]] static int calls_around(const staff_rec *p, int day, int index) {
    int before = 0, that_day = 0;
    for (obj_rec **list : {&service_list, &line_list})
        for (obj_rec *o = *list; o && !(before && that_day); o = o->next) {
            const service_rec *svc = (const service_rec *)o;
            if (!cancelling_call(svc, day)) continue;
            if (index > 1 && day_person(svc->days->v[index - 1]) == p->id) before = 1;
            if (day_person(svc->days->v[index]) == p->id) that_day = 1;
        }
    return before | that_day << 1;
}

// Steps 3 to 11 for a day whose asked slots hold an entry. Every set of
// slots below is a bit mask over the asked slots only, as the entries are.
static int slots_on_clinic_day(staff_rec *p, int day, int index, int mode, int slot, const int *entries) {
    int any = entries[1] | entries[2] | entries[3];
    int kept = any & CLINIC_KEPT ? entry_bits(entries, CLINIC_KEPT) : 0;
    int cancelled = any & CLINIC_CANCELLED ? entry_bits(entries, CLINIC_CANCELLED) : 0;
    int mask = 0, flags = 0;
    if (!class_view && !(call_page && sch_hdr.clsh)) {
        // Every entry counts here.
        mask = entry_bits(entries, 0xffff);
        if (cancelled) flags |= CSM_HAND_CANCEL;
    } else {
        for (int s = 1; s <= 3; s++)
            if (entry_counts(entries[s])) {
                mask |= 1 << (s - 1);
                if (entries[s] & CLINIC_CANCELLED) flags |= CSM_HAND_CANCEL;
            }
    }
    clinic_raw_mask = mask;
    if (!mask) return 0;

    // 3. A day outside the staff type's block page.
    const page_rec *bp = find_skill_page(p->kind_field);
    if (bp && (day < bp->jd || day > bp->jd + bp->ndays)) return 0;

    int tracked = tracked_clinic_page();
    rule_rec *rule = rule_list ? cancel_clinics_rule() : nullptr; // no rules: none to ask

    // 4. The Cancel clinics rule decides alone.
    if (rule && !in_cancel_rule && !(flags & CSM_HAND_CANCEL))
        return slots_by_cancel_rule(rule, p, day, mode, slot, entries, mask, flags, tracked);

    // 5. Holidays close every clinic that is not kept.
    if (settings.clinics_closed_holidays && holiday_kind_at(index)) {
        if (!(kept & mask)) {
            clinic_reason = CSM_HOLIDAY;
            return 0;
        }
        return kept & mask;
    }

    // 6. The rotation's permission, which a kept entry overrides (so the
    // rotation is not looked up then).
    if (!kept) {
        int allowed = mode;
        if (mode < 0) {
            const service_rec *svc = day_service(p, index);
            if (svc) allowed = svc->avcl;
        }
        if (allowed == 0) {
            clinic_reason = CSM_NO_ROTATION;
            clinic_raw_mask = 0;
            return 0;
        }
    }
    int kept_checks = mode == CSM_MODE_KEPT_CHECKS && kept;

    // 7. A special request.
    if ((kept_checks || (settings.cancel_on_request && !rule)) && request_at_day(p, day)) {
        if (settings.cancel_on_request) {
            mask = 0;
            flags |= CSM_DROPPED;
            if (slot) clinic_slot_reasons[slot] |= CSM_REQUEST;
        } else {
            flags |= CSM_KEPT_NOTE;
        }
    }

    // 8. A call on the day before (post call) or on the day itself.
    const uint8_t *pccl = settings.cancel_post_call, *cdcl = settings.cancel_on_call;
    int call_options = pccl[0] | pccl[1] | pccl[2] | cdcl[0] | cdcl[1] | cdcl[2];
    if ((call_options || kept_checks) && !(settings.cancel_on_request && rule)) {
        int post_opt = option_bits(pccl), on_opt = option_bits(cdcl);
        int post = rule ? 0 : mask & post_opt, on = rule ? 0 : mask & on_opt;
        if (post || on || kept_checks) {
            int calls = calls_around(p, day, index);
            const int hits[2] = {post, on}, opts[2] = {post_opt, on_opt};
            for (int k = 0; k < 2; k++) {
                if (!(calls & (1 << k))) continue;
                if (hits[k]) {
                    mask &= ~hits[k];
                    flags |= CSM_DROPPED;
                    if (slot) clinic_slot_reasons[slot] |= CSM_CALL;
                }
                if (kept & ~opts[k]) flags |= CSM_KEPT_NOTE;
            }
        }
    }

    // 9. Entries cancelled by hand.
    if (!tracked) mask &= ~cancelled;

    // 10. Kept entries stand after a cancellation.
    if ((flags & CSM_DROPPED) && (kept & 3)) {
        int was = mask;
        if (kept & 1) mask = 1;
        if (kept & 2) mask = 2 | ((kept & 1) || (was & 1) ? 1 : 0);
        flags = 0;
    }

    // 11. The tracked clinic page shows what was cancelled.
    if (tracked) {
        mask |= flags;
        if (slot) clinic_slot_reasons[slot] |= flags;
    }
    return mask;
}

int clinic_slots_plain(staff_rec *p, int day, int mode, int slot) {
    int m = clinic_slots_mask(p, day, mode, slot);
    return m & (CSM_DROPPED | CSM_HAND_CANCEL) ? 0 : m;
}

int clinic_slots_explained(staff_rec *p, int day, int slot, int32_t *reason) {
    int m = clinic_slots_mask(p, day, CSM_MODE_ROTATION, slot);
    if (reason) *reason = (slot >= 1 && slot <= 3 ? clinic_slot_reasons[slot] : 0) | clinic_reason;
    return m;
}

int clinic_highlight_on() {
    return (svc_rows && !clinic_page && sch_hdr.clsh) || (transposed_view && calendar_view);
}

int clinics_change_if_assigned(staff_rec *p, int index, int day, int16_t *values) {
    if (!p || !values || index < 0 || index >= DAY_ARRAY_LEN) return 0;
    int before = clinic_slots_mask(p, day, CSM_MODE_ROTATION, 0);
    if (!before) return 0;
    int16_t old = values[index];
    values[index] = (int16_t)p->id;
    int after = clinic_slots_mask(p, day, CSM_MODE_ROTATION, 0);
    values[index] = old;
    return before != after;
}

int known_clinic_slots(const staff_rec *p, int day, int slots) {
    if (!p) return 0;
    int index = day_index(day);
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    for (int s = 0; s < 3; s++) {
        if (!(slots & (1 << s))) continue;
        const day_array_rec *a = clinic_day_array(p, s);
        int id = a ? a->v[index] & CLINIC_ID_MASK : 0;
        if (!id || !find_obj(OBJ_CLINIC, id)) slots &= ~(1 << s);
    }
    return slots;
}

void clear_person_day_arrays(staff_rec *person, int first, int last) {
    (void)first;
    (void)last;
    for (obj_rec *o = person ? person : staff_list; o; o = person ? nullptr : o->next) {
        staff_rec *p = (staff_rec *)o;
        if (p->rule_cache) memset(p->rule_cache, 0, sizeof(rule_cache_rec));
    }
}

// ============================================================================
// Continuity clinics
// ============================================================================

enum {
    CONTINUITY_IDS = 240,
    CONTINUITY_FROM = 30,
    CONTINUITY_COUNT_DAYS = 1135,
    CONTINUITY_FILL_DAYS = 1105
};

int continuity_clinic(const staff_rec *p) {
    if (!p) return 0;
    static int count[CONTINUITY_IDS];
    memset(count, 0, sizeof count);
    for (const day_array_rec *a : {p->clinic_am, p->clinic_pm}) {
        if (!a) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = a->v[i];
            if (v >= 1 && v < CONTINUITY_IDS) count[v]++;
        }
    }
    int best = 0, ties = 0;
    for (int id = 1; id < CONTINUITY_IDS; id++) {
        if (!count[id]) continue;
        if (!best || count[id] > count[best]) {
            best = id;
            ties = 0;
        } else if (count[id] == count[best]) {
            ties = 1;
        }
    }
    return best && count[best] >= 10 && !ties ? best : 0;
}

int continuity_slot(const staff_rec *p, int clinic) {
    if (!p || !clinic) return 0;
    int count[30] = {};
    for (int s = 0; s < 3; s++) {
        const day_array_rec *a = clinic_day_array(p, s);
        if (!a) continue;
        for (int i = CONTINUITY_FROM; i < CONTINUITY_FROM + CONTINUITY_COUNT_DAYS && i <= DAY_LAST_INDEX; i++)
            if (a->v[i] == clinic) count[s * 10 + weekday_plain(day_of_index(i))]++;
    }
    int best = 0;
    for (int k = 1; k < 30; k++)
        if (count[k] > count[best]) best = k;
    return count[best] ? best : 0;
}

void fill_continuity_slot(staff_rec *p, int clinic, int slot) {
    if (!p) return;
    int s = slot / 10 == 1 ? 1 : slot / 10 == 2 ? 2 : 0;
    day_array_rec *a = clinic_day_array(p, s);
    if (!a) return;
    for (int i = CONTINUITY_FROM; i < CONTINUITY_FROM + CONTINUITY_FILL_DAYS && i <= DAY_LAST_INDEX; i++)
        if (weekday_plain(day_of_index(i)) == slot % 10) a->v[i] = (int16_t)clinic;
}

// ============================================================================
// Clean-ups
// ============================================================================

int reinstate_cancelled_clinics() {
    int from = cpg && cpg->publ ? day_offset(cpg->publ) : 1;
    if (from < 1) from = 1;
    int changed = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        for (int s = 0; s < 3; s++) {
            day_array_rec *a = clinic_day_array((staff_rec *)o, s);
            if (!a) continue;
            for (int i = from; i <= DAY_LAST_INDEX; i++)
                if (a->v[i] & CLINIC_CANCELLED) {
                    a->v[i] = (int16_t)(a->v[i] & ~CLINIC_CANCELLED);
                    changed++;
                }
        }
    return changed;
}

int delete_noncontinuity_clinics() {
    int from = cpg && cpg->publ ? day_index(cpg->publ) : 1;
    if (from < 1) from = 1;
    int halves = clinic_half_days();
    int entries = 0, people = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (!p->clinic_am && !p->clinic_pm) continue;
        static clinic_week_rec week;
        clinic_patterns_of(p, sched_first_jd, DAY_LAST_INDEX, &week);
        int mine = 0;
        for (int s = 0; s < 2; s++) {
            day_array_rec *a = clinic_day_array(p, s);
            if (!a) continue;
            for (int i = from; i <= DAY_LAST_INDEX; i++) {
                int wd = weekday_plain(day_of_index(i));
                if (!a->v[i] || wd == 0) continue;
                // Saturday has no weekly slot: its entries always go.
                int k = (wd - 1) * halves + s;
                if (wd <= 5 && k < CLINIC_WEEK_SLOTS && week.set[k]) continue;
                a->v[i] = 0;
                mine++;
            }
        }
        entries += mine;
        people += mine > 0;
    }
    char date[16] = "";
    date_md(day_of_index(from), date, '/');
    char text[200];
    snprintf(text, sizeof text,
             "Deleted a total of %d non-continuity clinics for %d people from %s and the end of the year.\n",
             entries, people, date);
    msg_ok(text);
    return entries;
}
