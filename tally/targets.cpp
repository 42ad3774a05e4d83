// Workload targets. See targets.h.
//
// A person's target comes, in this order, from the person's own target
// (call schedules), the person's Target rule, or the table entry of the
// person's staff type scaled by the person's FTE; a yearly target or a
// target given per N days is then scaled to the period. The comparison
// with the tally (the Total, or the hours) is cached in the person record
// until the tally engine counts again or a target changes.
#include "tally/targets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_types.h"
#include "model/view_flags.h"
#include "rules/avail.h"
#include "rules/side_box.h"
#include "rules/target_rule.h"
#include "rules/workload_target.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/view_period.h"

// ============================================================================
// Tables
// ============================================================================

int16_t *target_table_in_use(int make) {
    if (!acad_sched) {
        // Without make a document that has no targets stays without a table, and the caller gets
        // null.
        if (!sch_hdr.gtar && make)
            sch_hdr.gtar = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
        return sch_hdr.gtar;
    }
    service_rec *s = target_table_owner(1);
    return s ? s->targets : nullptr;
}

service_rec *target_table_owner(int master) {
    // Call and shift schedules keep one table for the document, in the header.
    return acad_sched ? side_box_shift(master) : nullptr;
}

// Ids are packed from the front, so the scan ends at the first 0. Ids 7 and 9 with targets 0 and 0
// but tolerances 0 and 1 count as used, through the second entry.
int target_table_used(const int16_t *t) {
    if (!t) return 0;
    for (int i = 0; i < TARGET_USED && t[i]; i++)
        if (t[TARGET_IDS + i] || t[2 * TARGET_IDS + i]) return 1;
    return 0;
}

int store_page_targets(int set) {
    if (set < 0 || set >= PAGE_SETS) return 1;
    // A reference, so that freeing or allocating below updates the header's own pointer.
    int16_t *&slot = sch_hdr.gtse[set];
    if (!sch_hdr.gtar || !sch_hdr.gtar[0]) {
        slot = (int16_t *)local_free(slot);
        return 1;
    }
    if (!slot) slot = (int16_t *)local_alloc((TARGET_TABLE + 4) * sizeof(int16_t));
    // Only the table proper is copied; when the allocation gave null the set is left without a
    // copy.
    if (slot) memcpy(slot, sch_hdr.gtar, TARGET_TABLE * sizeof(int16_t));
    return 1;
}

int load_page_targets(int old_set, int new_set) {
    // The old set must be stored first, because the working table is overwritten below.
    store_page_targets(old_set);
    int16_t *t = target_table_in_use(1);
    if (!t) return 1;
    // A set number out of range is treated like a set without a table and gives zeros.
    const int16_t *from = new_set >= 0 && new_set < PAGE_SETS ? sch_hdr.gtse[new_set] : nullptr;
    if (from)
        memcpy(t, from, TARGET_TABLE * sizeof(int16_t));
    else
        memset(t, 0, TARGET_TABLE * sizeof(int16_t));
    sch_hdr.gtar_preset = new_set;
    clear_target_cache();
    return 1;
}

// Value i trades places with value i + 153, so ids move together with their targets and
// tolerances: 0 with 153, 51 with 204, 102 with 255. Doing it twice restores the table.
static void swap_halves(int16_t *t) {
    if (!t) return;
    for (int i = 0; i < TARGET_HALF; i++) {
        int16_t v = t[i];
        t[i] = t[TARGET_HALF + i];
        t[TARGET_HALF + i] = v;
    }
}

void swap_target_halves() {
    for (obj_rec *o = service_list; o; o = o->next) swap_halves(((service_rec *)o)->targets);
    for (obj_rec *o = line_list; o; o = o->next) swap_halves(((service_rec *)o)->targets);
    swap_halves(sch_hdr.gtar);
    clear_target_cache();
}

// 0 is the "not computed" mark; compare_target stores at least 1, even for a person on target.
void clear_target_cache() {
    for (obj_rec *o = staff_list; o; o = o->next) ((staff_rec *)o)->tally.target_cache = 0;
}

int identity(int value) {
    return value;
}

// ============================================================================
// The comparison
// ============================================================================

// The page whose period the targets are for: the tally page in the
// all-staff view, else the current page.
static page_rec *target_page() {
    if (class_view) {
        page_rec *p = tally_page ? tally_page : find_tally_page();
        if (p) return p;
    }
    return cpg;
}

// The period of a page without its extra days: first day and length.
static void page_period(const page_rec *p, int *first, int *days) {
    // Negative frame values count as no extra days. A page of 35 days with 2 extra on each side
    // gives 31 days, starting 2 days after the page's first.
    int left = p->frame[FR_LEFT] > 0 ? p->frame[FR_LEFT] : 0;
    int right = p->frame[FR_RIGHT] > 0 ? p->frame[FR_RIGHT] : 0;
    *first = p->jd + left;
    *days = p->ndays - left - right;
    // When the extra days use up the whole page, the full page is taken, so a page's own length is
    // never cut to nothing.
    if (*days < 1) {
        *first = p->jd;
        *days = p->ndays;
    }
}

// The state of a rule in force while person_target_for runs.
static struct {
    // While on is set, compare_target takes its target from the rule and leaves the person's cache
    // alone, and person_target does not read that cache.
    int on, line, rule;
    int first, days; // the rule's window
} rule_ctx;

// The table entry of the person's staff type: 1 with target and tolerance,
// 0 when the type is not listed or its entry is empty.
static int table_target(const staff_rec *p, int *target, int *tolerance) {
    const int16_t *t = target_table_in_use(0);
    if (!t || !p->kind_field) return 0;
    for (int i = 0; i < TARGET_USED && t[i]; i++) {
        if (t[i] != p->kind_field) continue;
        *target = t[TARGET_IDS + i];
        *tolerance = t[2 * TARGET_IDS + i];
        // A target of 0 with a tolerance is still a target; only 0 for both means none.
        if (!*target && !*tolerance) return 0;
        int type = type_fte(p->kind_field), own = staff_fte(p);
        // Integer arithmetic drops the fraction: a target of 15 for a type at 100 gives 7 for a
        // person at 50.
        if (type > 0 && own != type) *target = *target * own / type;
        return 1;
    }
    return 0;
}

// Target and comparison of a person over a period (first day, days).
static int compare_target(staff_rec *p, const page_rec *page, int first, int days, int *colour,
                          target_result_rec *result) {
    int hours = page && page->kind_field != PAGE_CLINIC && page->tallies_hours;
    int target = -1, tolerance = 0, found = 0;
    // With a rule in force neither the person's own target nor the staff type table is consulted,
    // and the tolerance stays 0.
    if (rule_ctx.on) {
        target = target_rule_value(first, rule_ctx.rule, p, rule_ctx.line);
        found = target >= 0;
    } else {
        int own = staff_workload_target(p);
        if (!acad_sched && own > 0) {
            target = own;
            found = 1;
        } else if (!acad_sched && p->tgtr > 0) {
            target = target_rule_value(first, p->tgtr, p, -1);
            found = target >= 0;
        }
        // Personal targets and rules carry no tolerance of their own, so a fixed one is used; only
        // a table entry brings its own.
        if (found) tolerance = hours ? 4 : 1;
        if (!found) found = table_target(p, &target, &tolerance);
    }
    if (!found) return 0;

    int period = p->tally.period_target;
    // Over periods longer than 50 days the yearly figures replace the target found above. A ready
    // period target wins over the yearly one, which is prorated: 240 a year over 91 days gives 59.
    if (!rule_ctx.on && (p->ptgy > 0 || period != 0) && days > 50) {
        if (period == PERIOD_TARGET_ZERO)
            target = 0;
        else
            target = period > 0 ? period : p->ptgy * days / 365;
    } else if (settings.target_days_on && settings.target_days > 0) {
        int span = rule_ctx.on ? rule_ctx.days : days;
        int from = rule_ctx.on ? rule_ctx.first : first;
        // Days before a hire inside the window do not count: hired 7 days into 35, the person is
        // measured over 28.
        if (p->hire > from && p->hire < from + span) span -= p->hire - from;
        // Adding 0.45 rounds to nearest but lets an exact half fall: 10 per 28 days over 35 days
        // is 12.5 and becomes 12. The tolerance is not scaled.
        target = (int)((double)span / settings.target_days * target + 0.45);
    }
    if (acad_sched && page && page->kind_field == PAGE_SHIFT) {
        // This call has to come before fill_share is read below. The last index is inclusive,
        // hence the - 1.
        compute_fill_share(p, day_index(first), day_index(first) + days - 1);
        if (p->tally.fill_share < 100) target = target * p->tally.fill_share / 100;
    }
    if (target < 0) return 0;

    const int32_t *col = p->tally.cols;
    // Counting hours, the all-staff view's columns 1 to 11 hold hours;
    // elsewhere the hours are column 12.
    double actual = !hours ? col[TC_TOTAL] : (class_view ? col[TC_TOTAL] : col[TC_HOURS]) / 4.0;
    // Here the total is in tenths of a shift, so 85 means 8.5.
    if (!hours && tally_tenths) actual /= 10;
    double d = actual - target;
    target_result_rec r{};
    r.target = target;
    r.tolerance = tolerance;
    // The cast cuts toward zero while diff10 keeps the tenths: 8.5 against 10 gives diff -1 and
    // diff10 -15.
    r.diff = (int)d;
    r.diff10 = (int)std::lround(d * 10);
    int c = 0;
    // The whole-number difference decides, so a fraction alone never leaves the target. With
    // target 10 and tolerance 1, 11.9 is still on target and 12 is over.
    if (r.diff >= 1 && r.diff > tolerance) {
        r.state = 1;
        c = TARGET_OVER_COLOR;
    } else if (r.diff < 0 && -r.diff > tolerance) {
        r.state = -1;
        c = TARGET_UNDER_COLOR;
    }
    if (colour) *colour = c;
    if (result) *result = r;
    // A result under a rule belongs to a temporary window and must not be cached as the person's
    // own.
    if (!rule_ctx.on) {
        p->tally.target_result = r;
        // On target has colour 0, which would read as an empty cache, so 1 stands in for it.
        p->tally.target_cache = c ? c : 1;
    }
    return 1;
}

int person_target(staff_rec *p, int *colour, target_result_rec *result) {
    if (colour) *colour = 0;
    if (!p) return 0;
    int own = staff_workload_target(p);
    // Checked before the cache, so that a person marked as having no target gets none even if an
    // older comparison is stored.
    if (own > TARGET_NONE || (person_view && own == 0)) return 0;
    if (p->tally.target_cache && !rule_ctx.on) {
        int code = p->tally.target_cache;
        // Turns the cache's 1 back into colour 0; other codes are the colours themselves.
        if (colour) *colour = code > 1 ? code : 0;
        if (result) *result = p->tally.target_result;
        return p->tally.target_result.target > 0;
    }
    page_rec *page = target_page();
    if (!page) return 0;
    int first, days;
    page_period(page, &first, &days);
    return compare_target(p, page, first, days, colour, result);
}

int person_target_for(staff_rec *p, int *colour, target_result_rec *result, int line, int days,
                      int window_len, int window_start) {
    (void)days;
    if (!p) return 0;
    // Without an existing rule the window is compared using the tally columns as they stand;
    // nothing is recounted.
    if (p->tgtr <= 0 || !find_obj(OBJ_RULE, p->tgtr)) {
        page_rec *page = target_page();
        if (!page) return 0;
        p->tally.target_cache = 0;
        int r = compare_target(p, page, window_start, window_len, colour, result);
        return r;
    }
    // The rule's lines are the ones counted for its actual.
    rule_ctx.on = 1;
    rule_ctx.rule = p->tgtr;
    rule_ctx.line = line;
    rule_ctx.first = window_start;
    rule_ctx.days = window_len;
    uint8_t vac = settings.tally_vac_credit;
    // The vacation credit is switched off for the recount and the comparison. It is a shared
    // setting, so it has to be put back before returning.
    settings.tally_vac_credit = 0;
    // Puts the rule's lines in force for tally_person; the call with -1 after the recount ends
    // that.
    apply_target_rule(p->tgtr, line, window_start);
    int32_t saved[TALLY_COLS + 1];
    // The recount works in the person's own columns, so they are kept here and restored once the
    // comparison has read them.
    memcpy(saved, p->tally.cols, sizeof saved);
    int before = day_index(window_start) - 1;
    // For a window of 7 days starting at index 10 the range passed is 9 to 16: the day before the
    // window and its last day. A window starting at index 0 passes 0 instead of -1.
    tally_person(p, before < 0 ? 0 : before, before + window_len);
    apply_target_rule(-1, 0, 0);
    int r = compare_target(p, target_page(), window_start, window_len, colour, result);
    memcpy(p->tally.cols, saved, sizeof saved);
    settings.tally_vac_credit = vac;
    rule_ctx.on = 0;
    return r;
}

// ============================================================================
// Texts
// ============================================================================

int target_tip_text(char *text, int size, const target_result_rec *r, int with_tolerance) {
    if (!text || size < 1) return 0;
    // The search stops one short of size, so the terminator written next stays inside the buffer
    // even if text had none.
    size_t len = strnlen(text, (size_t)size - 1);
    text[len] = 0;
    if (!r) return (int)len;
    const page_rec *page = target_page();
    int hours = page && page->tallies_hours;
    const char *unit = hours ? "hr" : "shift";
    char tol[24] = "";
    if (with_tolerance) snprintf(tol, sizeof tol, " \xb1 %d", r->tolerance);
    const char *tplural = r->target == 1 ? "" : "s";
    // Within the tolerance the state is 0 and the text does not mention the remaining difference.
    if (r->state == 0) {
        snprintf(text + len, (size_t)size - len, "\rOn Target of %d %s%s%s.", r->target, unit, tplural, tol);
    } else {
        // The sign is told by OVER or UNDER, so the number is shown without it: diff10 of -15
        // reads "1.5 shifts UNDER". %g leaves out a zero fraction, giving "2" rather than "2.0".
        double d = std::fabs(r->diff10 / 10.0);
        snprintf(text + len, (size_t)size - len, "\r%g %s%s %sER target of %d %s%s%s.", d, unit,
                 d == 1 ? "" : "s", r->state > 0 ? "OV" : "UND", r->target, unit, tplural, tol);
    }
    // Measured again because snprintf returns the length it wanted, which is too long when the
    // text was cut.
    return (int)strnlen(text, (size_t)size);
}

// Adds to counts without clearing them, so the caller supplies the starting values and can sum
// several conditions.
int count_line_uses(const cond_node *c, int16_t *counts) {
    if (!c || !counts) return 0;
    int n = 0;
    if (!c->listed) {
        for (obj_rec *o = line_list; o; o = o->next)
            if (o->id > 0 && o->id < TARGET_LINE_IDS) {
                counts[o->id]++;
                n++;
            }
    }
    for (int i = 0; i < c->id_count; i++) {
        int id = c->ids[i];
        // Ids outside the array's range are skipped, as they would index past counts.
        if (id <= 0 || id >= TARGET_LINE_IDS) continue;
        counts[id] += c->listed ? 1 : -1;
        if (c->listed) n++;
    }
    return n;
}
