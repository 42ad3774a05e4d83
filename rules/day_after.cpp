// Day-after links, linked service groups and check_day_after. See
// day_after.h.
//
// A service links its lines into one group when its condensed flag (COND)
// is set: its member lines are then filled as one slot, the first line
// standing for the group. The group fields and the links are not saved;
// they are kept here by line id, with the line's unique id so that a table
// left from an earlier document never answers for a new line, and they
// name lines by id, so that a deleted line is simply not found.
#include "rules/day_after.h"

#include <vector>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/rule_engine.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/seq_rules.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/conflicts.h"
#include "schedfile/header.h"

uint8_t seq_staff_map[2400];

// The linked-group fields and links of one line.
struct line_links_rec {
    int32_t unid;      // the line's unique id when the entry was made
    uint8_t position;  // 0 none, 1 the first line, 2 and on
    int16_t first;     // the group's first line
    int16_t next;      // the next member
    int32_t call_type; // copied from the first line
    std::vector<day_link_rec> links;
};

static std::vector<line_links_rec> table; // by line id

static line_links_rec *entry_of(const service_rec *line, int make) {
    if (!line || line->id <= 0) return nullptr;
    if ((size_t)line->id >= table.size()) {
        if (!make) return nullptr;
        table.resize(line->id + 1);
    }
    line_links_rec *e = &table[line->id];
    if (e->unid != line->unid) {
        if (!make) return nullptr;
        *e = line_links_rec();
        e->unid = line->unid;
    }
    return e;
}

static service_rec *line_by_id(int id) {
    return id > 0 ? (service_rec *)find_obj(OBJ_LINE, id) : nullptr;
}

int link_position(const service_rec *line) {
    line_links_rec *e = entry_of(line, 0);
    return e ? e->position : 0;
}

service_rec *link_first(const service_rec *line) {
    line_links_rec *e = entry_of(line, 0);
    return e && e->position ? line_by_id(e->first) : nullptr;
}

service_rec *link_next(const service_rec *line) {
    line_links_rec *e = entry_of(line, 0);
    return e && e->position ? line_by_id(e->next) : nullptr;
}

// Set when a change waits for its rebuild of the links (the day-after box
// rebuilds them a little later); a read of the links rebuilds them first,
// so a rebuild that never comes cannot leave them stale.
static unsigned char links_stale;

void mark_day_links_stale() {
    links_stale = 1;
}

void refresh_day_links() {
    if (links_stale) build_rule_links();
}

const day_link_rec *line_links(const service_rec *line, int *n) {
    refresh_day_links();
    line_links_rec *e = entry_of(line, 0);
    *n = e ? (int)e->links.size() : 0;
    return *n ? e->links.data() : nullptr;
}

void link_service_groups() {
    for (int i = 0; i < 2400; i++) seq_staff_map[i] = 0;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (((staff_rec *)o)->seqr && o->id >= 0 && o->id < 2400) seq_staff_map[o->id] = 1;
    // Every line's condense byte is its place in its condensed group.
    number_all_condensed_lines();
    if (acad_sched && !call_page && !shift_page) return;
    for (line_links_rec &e : table) {
        e.position = 0;
        e.first = e.next = 0;
    }
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *svc = (service_rec *)o;
        if (!svc->cond || svc->nlines < 0) continue;
        service_rec *first = nullptr, *prev = nullptr;
        int pos = 0;
        for (int i = 0, slots = svc_line_slots(svc); i < slots; i++) {
            service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[i]);
            if (!l) continue;
            line_links_rec *e = entry_of(l, 1);
            if (!first) first = l;
            e->position = (uint8_t)(++pos < 255 ? pos : 255);
            e->first = (int16_t)first->id;
            e->next = 0;
            e->call_type = first->call_type;
            if (prev) entry_of(prev, 1)->next = (int16_t)l->id;
            prev = l;
        }
    }
}

int same_link_group(const service_rec *a, const service_rec *b) {
    int bits = 0;
    service_rec *fa = link_first(a), *fb = link_first(b);
    if (fa && fa == fb) bits |= 1;
    if (sch_hdr.codi && (fa || fb) && shifts_overlap(a, b)) bits |= 2;
    return bits;
}

void add_rule_link(service_rec *line, service_rec *other, int offset) {
    line_links_rec *e = entry_of(line, 1);
    if (!e || !other) return;
    if (e->position >= 2 && link_first(line) == link_first(other)) return;
    e->links.push_back({(int16_t)other->id, (int16_t)offset});
    if (link_position(other) == 1)
        for (service_rec *m = link_next(other); m; m = link_next(m))
            e->links.push_back({(int16_t)m->id, (int16_t)offset});
}

// Removes entry k of a should-not list, the later entries moving up.
static void drop_should_not(day_after_rec &da, int k) {
    for (int i = k; i < DAY_AFTER_LEN - 1; i++) {
        da.daid[i] = da.daid[i + 1];
        da.dadz[i] = da.dadz[i + 1];
    }
    da.daid[DAY_AFTER_LEN - 1] = 0;
    da.dadz[DAY_AFTER_LEN - 1] = 0;
}

enum { LIST_ENTRIES = DAY_AFTER_LEN - 1, FILE_IDS = 1200, WEEK_COLUMN_LAST = 1157 };

void build_rule_links() {
    links_stale = 0;
    link_service_groups();
    for (line_links_rec &e : table) e.links.clear();
    // The lists name lines by id; in block schedules by the file id each
    // line remembers from loading.
    std::vector<service_rec *> by_id(FILE_IDS, nullptr);
    for (obj_rec *o = line_list; o; o = o->next) {
        int key = acad_sched && ((service_rec *)o)->old_id >= 1 && ((service_rec *)o)->old_id < FILE_IDS
                      ? ((service_rec *)o)->old_id
                      : o->id;
        if (key > 0 && key < FILE_IDS) by_id[key] = (service_rec *)o;
    }
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        day_after_rec &da = l->day_after;
        for (int k = 0; k < LIST_ENTRIES && da.daid[k] != 0;) {
            int id = da.daid[k];
            if (id >= FILE_IDS) {
                k++;
                continue;
            }
            service_rec *other = id > 0 ? by_id[id] : nullptr;
            if (!other) {
                drop_should_not(da, k);
                continue;
            }
            for (int j = 0; j <= 6; j++) {
                if (!((da.dadz[k] >> j) & 1)) continue;
                if (j == 0 && same_link_group(l, other) != 0) continue;
                int offset = da.dawk ? 7 * j : j;
                add_rule_link(other, l, offset);
                add_rule_link(l, other, -offset);
            }
            k++;
        }
    }
}

int find_day_after_rule(const service_rec *line, const service_rec *other, int day_bit, int should_work) {
    if (!line) return 0;
    const day_after_rec &da = line->day_after;
    for (int k = 0; k < ADDON_RULES && da.addon_line[k] != 0; k++) {
        int who = da.addon_line[k];
        if ((who == -1 || (other && who == (int16_t)other->unid)) && da.daor[k] == day_bit &&
            da.addon_flags[k] == should_work)
            return da.addon_rule[k];
    }
    return 0;
}

// Whether the line holds the person on the day index.
static int holds(const service_rec *line, int index, int staff_id) {
    return line && line->days && index >= 1 && index <= DAY_LAST_INDEX && line->days->v[index] == staff_id;
}

// The add-on rule that governs a link, 0 when none.
static int link_addon_rule(const service_rec *line, const service_rec *other, int c) {
    int n = c < 0 ? -c : c;
    if (line->day_after.dawk) n /= 7;
    if (n > 7) return 0;
    int bit = 1 << n;
    int r = find_day_after_rule(other, line, bit, 0);
    if (!r) r = find_day_after_rule(line, other, bit, 0);
    if (!r) r = find_day_after_rule(line, link_first(other), bit, 0);
    return r;
}

static int check_links(staff_rec *s, service_rec *line, service_rec *links_of, int index) {
    int n = 0;
    const day_link_rec *links = line_links(links_of, &n);
    for (int i = 0; i < n; i++) {
        service_rec *o = line_by_id(links[i].other);
        int c = links[i].offset, other_day = index - c;
        if (other_day <= 0 || !holds(o, other_day, s->id)) continue;
        int rule = link_addon_rule(line, o, c);
        // An add-on rule makes the link count only when it holds for the
        // person on the later of the two days.
        if (rule && !rule_hits(day_of_index(c > 0 ? index : other_day), rule, s)) continue;
        return i + 1;
    }
    return 0;
}

int check_day_after(int staff_id, service_rec *line, int index) {
    if (!line || !staff_id) return 0;
    if (acad_sched && !call_page && !shift_page) return 0;
    // Week columns of weekday-masked rows name a column, not a day.
    if (weekday_masked && col_days > 1) {
        index = column_day_index(index);
        if (index < 1 || index > WEEK_COLUMN_LAST) return 0;
    }
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, staff_id);
    if (!s) return 0;
    seq_break = 0;
    int short_run = 0;
    if (s->seqr) {
        int r = seq_run_check(index, s->seqr, s, line->id);
        if (r > 0) return r;
        short_run = r;
    }
    service_rec *links_of = line;
    if (service_rec *first = link_first(line)) {
        int held = 1; // the tested line itself
        service_rec *last_holder = nullptr;
        for (service_rec *m = first; m; m = link_next(m))
            if (m != line && holds(m, index, staff_id)) {
                held++;
                last_holder = m;
            }
        if (held > 1) return -1;
        links_of = first;
        if (sch_hdr.codi && last_holder && last_holder != first && !shifts_overlap(last_holder, first))
            links_of = last_holder;
    }
    int broken = check_links(s, line, links_of, index);
    if (broken) {
        if (short_run) seq_break = 0;
        return broken;
    }
    return short_run;
}

int check_day_after_quiet(int staff_id, service_rec *line, int index) {
    uint8_t saved = seq_assume_worked;
    seq_assume_worked = 1;
    int r = check_day_after(staff_id, line, index);
    seq_assume_worked = saved;
    return r;
}

// ---- Should-work assignment ----

enum { PENDING_DAYS = 16 };

struct pending_rec {
    service_rec *line;
    int days[PENDING_DAYS];
    int count;
};

// Whether the partner runs on the day's weekday (or it is the same day, a
// holiday, and the partner works holidays).
static int partner_staffed(const service_rec *p, int index, int k) {
    int jd = day_of_index(index);
    if (p->weekdays == 127 || ((p->weekdays >> weekday_plain(jd)) & 1)) return 1;
    return k == 0 && holiday_at_day(index) && p->sdoh;
}

// Assigns the should list of one line from one day; partners with lists of
// their own get their days noted in pending.
static int assign_day_after(int index, service_rec *line, int staff_id, std::vector<pending_rec> &pending,
                            std::vector<int> &done) {
    int assigned = 0;
    staff_rec *s = staff_id ? (staff_rec *)find_obj(OBJ_STAFF, staff_id) : (staff_rec *)staff_list;
    const day_after_rec &da = line->day_after;
    for (int e = 0; e < LIST_ENTRIES && da.daoi[e] != 0; e++) {
        service_rec *p = line_by_id(da.daoi[e]);
        if (!p || !p->days) continue;
        for (int k = 0; k <= 7; k++) {
            if (!((da.daon[e] >> k) & 1)) continue;
            int d = index + k;
            if (d < 1 || d > DAY_LAST_INDEX) break;
            if (!partner_staffed(p, d, k)) continue;
            int rule = find_day_after_rule(line, p, 1 << k, 1);
            if (rule && (staff_id || rule_is_weekdays_only(rule)) && !rule_hits(day_of_index(d), rule, s))
                continue;
            if (p->days->v[d] != staff_id) {
                p->days->v[d] = (int16_t)staff_id;
                assigned++;
            }
            if (p->day_after.daoi[0] == 0) continue;
            int already = 0;
            for (int id : done) already |= id == p->id;
            if (already) continue;
            pending_rec *q = nullptr;
            for (pending_rec &r : pending)
                if (r.line == p) q = &r;
            if (!q) {
                pending.push_back({p, {}, 0});
                q = &pending.back();
            }
            if (q->count < PENDING_DAYS) q->days[q->count++] = d;
        }
    }
    return assigned;
}

int run_day_after(int index, service_rec *line, int staff_id) {
    if (!line || line->day_after.daoi[0] == 0 || day_after_running) return 0;
    day_after_running = 1;
    std::vector<pending_rec> pending;
    std::vector<int> done{line->id};
    int assigned = assign_day_after(index, line, staff_id, pending, done);
    while (!pending.empty()) {
        pending_rec r = pending.front();
        pending.erase(pending.begin());
        done.push_back(r.line->id);
        for (int i = 0; i < r.count; i++)
            assigned += assign_day_after(r.days[i], r.line, staff_id, pending, done);
    }
    if (assigned) assign_change_count++;
    day_after_running = 0;
    return assigned;
}

// ---- Clean-up after loading ----

// Removes add-on entry k, the later entries moving up.
static void drop_addon(day_after_rec &da, int k) {
    for (int i = k; i < ADDON_RULES - 1; i++) {
        da.addon_rule[i] = da.addon_rule[i + 1];
        da.addon_line[i] = da.addon_line[i + 1];
        da.daor[i] = da.daor[i + 1];
        da.addon_flags[i] = da.addon_flags[i + 1];
    }
    da.addon_rule[ADDON_RULES - 1] = da.addon_line[ADDON_RULES - 1] = 0;
    da.daor[ADDON_RULES - 1] = da.addon_flags[ADDON_RULES - 1] = 0;
}

static int addon_index(const day_after_rec &da, int who, int day_bit, int should_work) {
    for (int k = 0; k < ADDON_RULES && da.addon_line[k] != 0; k++)
        if (da.addon_line[k] == who && da.daor[k] == day_bit && da.addon_flags[k] == should_work) return k;
    return -1;
}

int any_line_entry_shared(const service_rec *line, int other_unid, int day_bit, int should_work) {
    if (!line || !other_unid) return -1;
    const day_after_rec &da = line->day_after;
    if (addon_index(da, -1, day_bit, should_work) < 0) return 255;
    const int16_t *ids = should_work ? da.daoi : da.daid, *bits = should_work ? da.daon : da.dadz;
    for (int k = 0; k < DAY_AFTER_LEN - 1 && ids[k]; k++) {
        const service_rec *o = line_by_id(ids[k]);
        if (o && (int16_t)o->unid != other_unid && (bits[k] & day_bit)) return 1;
    }
    return 0;
}

int remove_day_after_rule(service_rec *line, int other_unid, int day_bit, int should_work) {
    if (!line || !other_unid) return 0;
    day_after_rec &da = line->day_after;
    if (any_line_entry_shared(line, other_unid, day_bit, should_work) == 0)
        da.addon_line[addon_index(da, -1, day_bit, should_work)] = (int16_t)other_unid;
    int k = addon_index(da, other_unid, day_bit, should_work);
    if (k < 0) return 0;
    int rule = da.addon_rule[k];
    drop_addon(da, k);
    if (rule > 0 && find_obj(OBJ_RULE, rule)) {
        writer_forget_rule(rule);
        delete_obj(OBJ_RULE, rule);
    }
    mark_modified();
    return rule;
}

int forget_addon_rule(int rule_id) {
    int gone = 0;
    for (obj_rec *o = line_list; o && rule_id > 0; o = o->next) {
        day_after_rec &da = ((service_rec *)o)->day_after;
        for (int k = 0; k < ADDON_RULES && da.addon_line[k] != 0;) {
            if (da.addon_rule[k] != rule_id) {
                k++;
                continue;
            }
            drop_addon(da, k);
            gone++;
        }
    }
    return gone;
}

static int line_with_unid(int unid) {
    for (obj_rec *o = line_list; o; o = o->next)
        if ((int16_t)o->unid == unid) return 1;
    return 0;
}

int clean_rules_after_load() {
    std::vector<uint8_t> used;
    auto mark = [&used](int id) {
        if (id <= 0) return;
        if ((size_t)id >= used.size()) used.resize(id + 1, 0);
        used[id] = 1;
    };
    // Notes that name a recipient rule.
    for (obj_rec *p = page_list; p; p = p->next)
        for (int d = 0; p->notes && d < NOTE_DAYS; d++)
            for (note_rec *n = p->notes[d]; n; n = n->next) {
                int id = n->recipient < 0 ? -n->recipient : n->recipient;
                if (!id) continue;
                if (find_obj(OBJ_RULE, id)) {
                    mark(id);
                } else {
                    term_printf("Day note lost its rule??? %d  %s  %s\n", id, index_date_text(d),
                                n->text ? n->text : "");
                    n->recipient = 0;
                }
            }
    // Add-on entries: dropped, with their rules, when they name no line, have
    // a bad bit or flag, or name no rule.
    int removed = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        day_after_rec &da = ((service_rec *)o)->day_after;
        for (int k = 0; k < ADDON_RULES && da.addon_line[k] != 0;) {
            int rule = da.addon_rule[k], who = da.addon_line[k];
            int bad = (who != -1 && !line_with_unid(who)) || da.daor[k] == 0 || da.addon_flags[k] > 1 ||
                      !find_obj(OBJ_RULE, rule);
            if (!bad) {
                mark(rule);
                k++;
                continue;
            }
            if (rule > 0 && find_obj(OBJ_RULE, rule)) delete_obj(OBJ_RULE, rule);
            drop_addon(da, k);
            removed++;
        }
    }
    for (obj_rec *o = pattern_list; o; o = o->next) {
        pattern_rec *pt = (pattern_rec *)o;
        for (int i = 0; i < pt->rule_count && i < PATTERN_MAX_LEN; i++) mark(pt->rule_slots[i]);
    }
    // Only Add-on rules, which the day-after box alone makes, are pruned when
    // nothing names them: a Recipient list made in the Rule Writer may not be
    // attached to a note yet and is the user's work.
    for (obj_rec *r = rule_list, *next; r; r = next) {
        next = r->next;
        if (r->kind_field != RT_ADDON || ((size_t)r->id < used.size() && used[r->id])) continue;
        term_printf("Zap unused ao/mtg rule:  %d  %s\n", r->id, r->name);
        delete_obj(OBJ_RULE, r->id);
        removed++;
    }
    return removed;
}
