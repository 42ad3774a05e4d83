// Id repair after loading and when the web service renumbers a record.
// See id_repair.h; every change is logged to the debug log.
//
// Index (each part begins at its banner below):
//   - Small routines
//   - Per-kind changes
//   - Lines' file ids
//   - Packing
//   - Cross-cover groups
//   - Duplicates and unique ids
//   - References to missing records
#include "model/id_repair.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/rule_engine.h"
#include "model/sched_header.h"
#include "model/term.h"
#include "shell/messages.h"

// ---- Small routines ----

int strip_day_flags(int v) {
    return v & ~0x3000;
}

void id_replace(int16_t *list, int count, int old_id, int new_id) {
    if (!list) return;
    int from = count == DAY_ARRAY_LEN || count == 1165 ? 1 : 0;
    for (int i = from; i < count; i++)
        if (list[i] == old_id) list[i] = (int16_t)new_id;
}

void id_range_replace(int16_t *from, int16_t *to, int old_id, int new_id) {
    for (int16_t *v = from; v && v < to; v++)
        if (*v == (int16_t)old_id) *v = (int16_t)new_id;
}

void id_replace_coded(int old_id, int new_id, int16_t *days, int count) {
    if (!days) return;
    for (int i = 1; i < count; i++) {
        int v = (uint16_t)days[i];
        int code = v & 15;
        if ((code == 6 || code == 7) && (v >> 4) == old_id) days[i] = (int16_t)(new_id << 4 | code);
    }
}

void id_list_remove(int16_t *list, int count, int id, int16_t *parallel) {
    if (!list) return;
    int k = 0, n = 0;
    for (; n < count && list[n]; n++) {
        if (list[n] == id) continue;
        list[k] = list[n];
        if (parallel) parallel[k] = parallel[n];
        k++;
    }
    for (int i = k; i < n; i++) {
        list[i] = 0;
        if (parallel) parallel[i] = 0;
    }
}

int drop_missing_ids(int count, int kind, int16_t *list, int16_t *parallel) {
    if (!list) return 0;
    int dropped = 0;
    for (int i = 0; i < count && list[i];) {
        if (find_obj(kind, list[i])) {
            i++;
            continue;
        }
        id_list_remove(list, count, list[i], parallel);
        dropped++;
    }
    return dropped;
}

// ---- Per-kind changes ----

void chg_hid(staff_rec *person, int new_id) {
    if (!person) return;
    int old = person->id;
    term_printf("chg_hid  %s:  %d -> %d\n", person->name, old, new_id);
    person->id = new_id;
    obj_index_rekey(OBJ_STAFF, person);
    if (person->base_days) person->base_days->v[0] = (int16_t)new_id;
    for (int kind : {OBJ_SERVICE, OBJ_LINE})
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next) {
            if (r->base_days) id_replace(r->base_days->v, DAY_ARRAY_LEN, old, new_id);
            service_rec *s = (service_rec *)r;
            if (kind == OBJ_LINE) {
                id_replace(s->spid, DAY_ARRAY_LEN, old, new_id);
                id_replace(s->twsi, DAY_ARRAY_LEN, old, new_id);
            }
        }
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        if (s->spouse == old) s->spouse = (int16_t)new_id;
        if (s->alter_ego == old) s->alter_ego = (int16_t)new_id;
    }
    rule_ids_replace(CK_STAFF, old, new_id);
}

void chg_skid(skill_rec *type, int new_id) {
    if (!type) return;
    int old = type->id;
    term_printf("skid %3d -->  %3d\n", old, new_id);
    type->id = new_id;
    obj_index_rekey(OBJ_SKILL, type);
    for (obj_rec *r = staff_list; r; r = r->next)
        if (r->kind_field == old) r->kind_field = new_id;
    for (obj_rec *r = line_list; r; r = r->next)
        id_replace(((service_rec *)r)->standby, MAX_STANDBY, old, new_id);
    for (obj_rec *r = page_list; r; r = r->next)
        if (((page_rec *)r)->staff_type == old) ((page_rec *)r)->staff_type = new_id;
    rule_ids_replace(CK_SKILL, old, new_id);
}

void chg_sid(site_rec *site, int new_id) {
    if (!site) return;
    int old = site->id;
    term_printf("chg sid:  %d --> %d  (%s)\n", old, new_id, site->name);
    site->id = new_id;
    obj_index_rekey(OBJ_SITE, site);
    for (int kind : {OBJ_SERVICE, OBJ_LINE, OBJ_CLINIC})
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next)
            if (((service_rec *)r)->site == old) ((service_rec *)r)->site = (int16_t)new_id;
    for (obj_rec *r = staff_list; r; r = r->next) id_replace(((staff_rec *)r)->sites, MAX_SITES, old, new_id);
}

// Call-schedule away values (codes 7 to 9) naming a service. Code 6 names a
// line: fix_xln_refs maps those.
static void renumber_away_refs(int16_t *days, int old_id, int new_id) {
    if (!days) return;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        int v = (uint16_t)days[i];
        int code = v & 15;
        if (code >= 7 && code <= 9 && (v >> 4) == old_id) days[i] = (int16_t)(new_id << 4 | code);
    }
}

void chg_rid(service_rec *service, int new_id) {
    if (!service) return;
    day_row_notes_forget(); // the persons' away values change
    int old = service->id;
    service->old_id = old;
    service->id = new_id;
    obj_index_rekey(OBJ_SERVICE, service);
    if (service->base_days) service->base_days->v[0] = (int16_t)new_id;
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        if (acad_sched) {
            if (s->base_days) id_replace(s->base_days->v, DAY_ARRAY_LEN, old, new_id);
            if (s->xc_days) id_replace(s->xc_days->v, DAY_ARRAY_LEN, old, new_id);
        } else if (s->base_days) {
            renumber_away_refs(s->base_days->v, old, new_id);
        }
    }
    for (obj_rec *r = service_list; r; r = r->next)
        id_replace(((service_rec *)r)->pool, MAX_POOL, old, new_id);
    if (acad_sched)
        for (obj_rec *r = xcov_list; r; r = r->next) {
            xcov_rec *x = (xcov_rec *)r;
            id_replace(x->members, x->count < MAX_XCOV_MEMBERS ? x->count : MAX_XCOV_MEMBERS, old, new_id);
        }
    for (obj_rec *r = line_list; r; r = r->next)
        if (((service_rec *)r)->parent == old) ((service_rec *)r)->parent = (int16_t)new_id;
}

void chg_xcid(int old_id, int new_id) {
    obj_rec *g = find_obj(OBJ_XCOV, old_id);
    if (!g) return;
    g->id = new_id;
    obj_index_rekey(OBJ_XCOV, g);
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        if (acad_sched) {
            if (s->xc_days) id_replace(s->xc_days->v, DAY_ARRAY_LEN, old_id, new_id);
            continue;
        }
        if (!s->base_days) continue;
        day_array_rec *snap = s->snapshot ? s->snapshot->base_days : nullptr;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = (uint16_t)s->base_days->v[i];
            if ((v & 15) != 5 || (v >> 4) != old_id) continue;
            if (snap) snap->v[i] = (int16_t)v;
            s->base_days->v[i] = (int16_t)(new_id << 4 | 5);
        }
    }
    int top = acad_sched ? new_id % 10000 : new_id;
    if (top >= next_obj_id[OBJ_XCOV]) next_obj_id[OBJ_XCOV] = top + 1;
}

// A clinic half-day value names a clinic without its flag bits.
static void replace_clinic_days(day_array_rec *a, int old_id, int new_id) {
    if (!a) return;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        int v = (uint16_t)a->v[i];
        if (strip_day_flags(v) == old_id) a->v[i] = (int16_t)((v & 0x3000) | new_id);
    }
}

void chg_clid(service_rec *clinic, int new_id) {
    if (!clinic) return;
    int old = clinic->id;
    term_printf("clid chg ... %d -> %d  %s\n", old, new_id, clinic->name);
    clinic->id = new_id;
    obj_index_rekey(OBJ_CLINIC, clinic);
    if (clinic->base_days) clinic->base_days->v[0] = (int16_t)new_id;
    for (obj_rec *r = clinic_list; r; r = r->next)
        id_replace(((service_rec *)r)->pool, MAX_POOL, old, new_id);
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        for (day_array_rec *a : {s->clinic_am, s->clinic_pm, s->clinic_eve})
            replace_clinic_days(a, old, new_id);
    }
}

void chg_ruleid(rule_rec *rule, int new_id) {
    if (!rule) return;
    int old = rule->id;
    term_printf("chg ruleid:  %d -> %d  %s\n", old, new_id, rule->name);
    rule->id = new_id;
    obj_index_rekey(OBJ_RULE, rule);
    for (obj_rec *p = page_list; p; p = p->next) {
        if (!p->notes) continue;
        for (int d = 0; d < NOTE_DAYS; d++)
            for (note_rec *n = p->notes[d]; n; n = n->next)
                if (n->recipient == old) n->recipient = new_id;
    }
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        if (s->tgtr == old) s->tgtr = (int16_t)new_id;
        if (s->seqr == old) s->seqr = (int16_t)new_id;
    }
    for (obj_rec *r = line_list; r; r = r->next) {
        service_rec *l = (service_rec *)r;
        for (int16_t *slot : {&l->sbru, &l->cvru, &l->owru, &l->ccov, &l->slru, &l->paru, &l->ciru})
            if (*slot == old) *slot = (int16_t)new_id;
    }
    for (obj_rec *r = pattern_list; r; r = r->next) {
        pattern_rec *p = (pattern_rec *)r;
        id_replace(p->rule_slots, PATTERN_MAX_LEN, old, new_id);
    }
    if (new_id >= next_obj_id[OBJ_RULE]) next_obj_id[OBJ_RULE] = new_id + 1;
}

int reid(const char *line) {
    if (!line) return 0;
    term_printf("reid:  %s\n", line);
    int kind = 0, id = 0, unid = 0, new_id = 0, new_unid = 0;
    if (sscanf(line, "%d %d %d %d %d", &kind, &id, &unid, &new_id, &new_unid) != 5) return 0;
    if (kind < 0 || kind >= OBJ_KINDS || !obj_lists[kind] || new_id <= 0) return 0;
    // Cross-cover groups of block schedules are held above 10000; the
    // service names them as the file does. They have no unique ids.
    if (kind == OBJ_XCOV && acad_sched) {
        id += 10000;
        new_id += 10000;
    }
    if (kind == OBJ_XCOV) new_unid = 0;
    obj_rec *r = find_obj(kind, id);
    if (!r || r->unid != unid) return 0;
    // An instruction that would give the record another record's id or
    // unique id would merge their references: refused.
    obj_rec *other = find_obj(kind, new_id);
    obj_rec *other_uid = new_unid ? find_obj_uid(kind, new_unid) : nullptr;
    if ((other && other != r) || (other_uid && other_uid != r)) {
        term_printf("reid refused: %d %d is taken\n", new_id, new_unid);
        return 0;
    }
    switch (kind) {
    case OBJ_STAFF:
        chg_hid((staff_rec *)r, new_id);
        break;
    case OBJ_SKILL:
        chg_skid((skill_rec *)r, new_id);
        break;
    case OBJ_SITE:
        chg_sid((site_rec *)r, new_id);
        break;
    case OBJ_SERVICE:
        chg_rid((service_rec *)r, new_id);
        break;
    case OBJ_CLINIC:
        chg_clid((service_rec *)r, new_id);
        break;
    case OBJ_RULE:
        chg_ruleid((rule_rec *)r, new_id);
        break;
    case OBJ_XCOV:
        chg_xcid(id, new_id);
        break;
    case OBJ_LINE:
        r->id = new_id;
        if (r->base_days) r->base_days->v[0] = (int16_t)new_id;
        break;
    default:
        term_printf("reid: kind %d is not renumbered here\n", kind);
        return 0;
    }
    r->unid = new_unid;
    obj_index_rekey(kind, r);
    int top = kind == OBJ_XCOV && acad_sched ? new_id % 10000 : new_id;
    if (top >= next_obj_id[kind]) next_obj_id[kind] = top + 1;
    return 1;
}

// ---- Lines' file ids ----

int fix_xln_refs() {
    int top = 0;
    for (obj_rec *r = line_list; r; r = r->next) {
        int old = ((service_rec *)r)->old_id;
        if (old > top && old < 32768) top = old;
    }
    std::vector<int> map(top + 1, 0);
    int changed = 0;
    for (obj_rec *r = line_list; r; r = r->next) {
        int old = ((service_rec *)r)->old_id;
        if (old > 0 && old <= top) map[old] = r->id;
        if (old && old != r->id) changed++;
    }
    auto mapped = [&](int id) { return id > 0 && id <= top ? map[id] : 0; };
    auto map_list = [&](int16_t *list, int count) {
        std::vector<int16_t> copy(list, list + count);
        for (int i = 0; i < count && copy[i]; i++)
            if (int m = mapped(copy[i])) list[i] = (int16_t)m;
    };
    for (obj_rec *r = line_list; r; r = r->next) map_list(((service_rec *)r)->plnk, MAX_PLNK);
    if (!changed) return 0;
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        map_list(s->lines, MAX_PREF_LINES);
        for (int i = 0; s->templates && i < MAX_PERSONAL_TEMPLATES; i++)
            if (int m = mapped(s->templates[i].line)) s->templates[i].line = (int16_t)m;
        if (acad_sched || !s->base_days) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = (uint16_t)s->base_days->v[i];
            if ((v & 15) != 6) continue;
            if (int m = mapped(v >> 4)) {
                s->base_days->v[i] = (int16_t)(m << 4 | 6);
            } else if (!page_extract) {
                term_printf("Bad WP_CUST1 xlid:  %d - %d %s  %d %s\n", v >> 4, i, "", s->id, s->name);
                s->base_days->v[i] = 0;
            }
        }
    }
    if (!acad_sched)
        for (obj_rec *r = xcov_list; r; r = r->next) {
            xcov_rec *x = (xcov_rec *)r;
            int k = 0;
            for (int i = 0; i < x->count && i < MAX_XCOV_MEMBERS; i++) {
                int m = mapped(x->members[i]);
                if (!m) {
                    term_printf("Bad ID in xcov %d[%d]:  %d\n", x->id, i, x->members[i]);
                    x->kind_bytes[1] = 1;
                    continue;
                }
                x->members[k++] = (int16_t)m;
            }
            x->count = k;
        }
    for (obj_rec *r = line_list; r; r = r->next) {
        day_after_rec &d = ((service_rec *)r)->day_after;
        map_list(d.daid, DAY_AFTER_LEN);
        map_list(d.daoi, DAY_AFTER_LEN);
    }
    rule_ids_replace(CK_CALL, 0, 0);
    for (obj_rec *r = line_list; r; r = r->next) ((service_rec *)r)->old_id = r->id;
    return changed;
}

// ---- Packing ----

// Moves the records of the highest ids below limit into the lowest free
// ids through renumber; returns the free ids found below the highest.
static int pack_kind(int kind, int limit, int check, void (*renumber)(obj_rec *, int)) {
    std::vector<unsigned char> used(limit + 1, 0);
    int top = 0;
    walk_records(kind, offsetof(obj_rec, id), [&](obj_rec *r) {
        if (r->id > 0 && r->id < limit) {
            used[r->id] = 1;
            if (r->id > top) top = r->id;
        }
    });
    int free_ids = 0;
    for (int i = 1; i < top; i++)
        if (!used[i]) free_ids++;
    if (check || !free_ids) return free_ids;
    for (int low = 1;; low++) {
        while (low < top && used[low]) low++;
        if (low >= top) break;
        obj_rec *r = find_obj(kind, top);
        if (r) renumber(r, low);
        used[low] = 1;
        used[top] = 0;
        while (top > 0 && !used[top]) top--;
    }
    next_obj_id[kind] = top + 1;
    if (int left = pack_kind(kind, limit, 1, renumber))
        term_printf("pack %d: %d ids still free\n", kind, left);
    return free_ids;
}

static void renumber_service(obj_rec *r, int id) {
    term_printf("%s:  %d -> %d   (pack_rids)\n", r->name, r->id, id);
    chg_rid((service_rec *)r, id);
}
static void renumber_person(obj_rec *r, int id) {
    chg_hid((staff_rec *)r, id);
}
static void renumber_site(obj_rec *r, int id) {
    chg_sid((site_rec *)r, id);
}
static void renumber_clinic(obj_rec *r, int id) {
    chg_clid((service_rec *)r, id);
}

int pack_rids(int check) {
    if (page_extract) return 0;
    int free_ids = pack_kind(OBJ_SERVICE, 2048, check, renumber_service);
    if (check) return free_ids;
    // Lines take the ids after the services: the two share one range.
    int top = 0;
    for (obj_rec *r = service_list; r; r = r->next)
        if (r->id > top && r->id < 32767) top = r->id;
    next_obj_id[OBJ_SERVICE] = top + 1;
    for (obj_rec *r = line_list; r; r = r->next) {
        service_rec *l = (service_rec *)r;
        if (!l->old_id) l->old_id = l->id;
        l->id = next_obj_id[OBJ_SERVICE]++;
        obj_index_rekey(OBJ_LINE, l);
        if (l->base_days) l->base_days->v[0] = (int16_t)l->id;
    }
    return free_ids;
}

static int mark_limit(int kind) {
    return next_obj_id[kind] + 10 > 2010 ? next_obj_id[kind] + 10 : 2010;
}

int pack_hids(int check) {
    if (!check && sch_hdr.cvtd == 1) sch_hdr.cvtd = today_jd;
    if (!acad_sched && next_obj_id[OBJ_STAFF] <= 2399) return 0;
    return pack_kind(OBJ_STAFF, mark_limit(OBJ_STAFF), check, renumber_person);
}

int pack_site_ids(int check) {
    if (acad_sched || next_obj_id[OBJ_SITE] <= 239) return 0;
    return pack_kind(OBJ_SITE, mark_limit(OBJ_SITE), check, renumber_site);
}

int pack_clinic_ids(int check) {
    if (!acad_sched || next_obj_id[OBJ_CLINIC] <= 199) return 0;
    return pack_kind(OBJ_CLINIC, 2010, check, renumber_clinic);
}

// ---- Cross-cover groups ----

// Whether a day row holds a cross-cover group (block schedules: above
// 10000; call schedules: code 5). Most rows hold none, and one pass without
// branches (which the compiler does many values at a time) tells.
static bool row_holds_group(const int16_t *v, int block) {
    unsigned hit = 0;
    if (block)
        for (int i = 1; i <= DAY_LAST_INDEX; i++) hit |= v[i] > 10000 ? 1u : 0u;
    else
        for (int i = 1; i <= DAY_LAST_INDEX; i++) hit |= ((uint16_t)v[i] & 15u) == 5u ? 1u : 0u;
    return hit != 0;
}

// Marks the group numbers a person's days hold (a day without a group
// marks number 0, which no group has); every day index counts, so a group
// used only on even days is in use too.
static void mark_group_use(const int16_t *v, int block, unsigned char *use) {
    if (block)
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int x = v[i]; // at most 32767: 10000 + number stays below the limit
            use[x > 10000 ? x - 10000 : 0] = 1;
        }
    else
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            unsigned x = (uint16_t)v[i]; // number at most 4095
            use[(x & 15u) == 5u ? x >> 4 : 0] = 1;
        }
}

void repl_xcid(int zap) {
    std::vector<unsigned char> in_use(XCID_LIMIT, 0);
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        day_array_rec *a = acad_sched ? s->xc_days : s->base_days;
        if (a && row_holds_group(a->v, acad_sched)) mark_group_use(a->v, acad_sched, in_use.data());
    }
    repl_xcid_of_use(zap, in_use);
}

void repl_xcid_of_use(int zap, const std::vector<unsigned char> &in_use) {
    // Group numbers: block schedules hold them as 10000 + number.
    int base = acad_sched ? 10000 : 0;
    std::vector<unsigned char> seen(XCID_LIMIT, 0);
    int dup_mark = -31000;
    for (obj_rec *r = xcov_list; r;) {
        obj_rec *next = r->next;
        int number = r->id - base;
        bool valid = number > 0 && number < XCID_LIMIT;
        bool used = valid && (size_t)number < in_use.size() && in_use[(size_t)number] && !seen[number];
        if (valid) seen[number] = 1;
        if (number == 14) term_printf("Do a 14... %d  %s\n", number, r->name);
        if (zap && !used) {
            term_printf("Zap xc:   %d  %s\n", number, r->name);
            // A repeated id is made unique first so that this record goes.
            if (find_obj(OBJ_XCOV, r->id) != r) {
                r->id = dup_mark--;
                obj_index_rekey(OBJ_XCOV, r);
            }
            delete_obj(OBJ_XCOV, r->id);
        } else if (!zap) {
            r->kind_bytes[1] = used ? 0 : 1;
        }
        r = next;
    }
    int top = 0, free_ids = 0;
    std::vector<unsigned char> held(XCID_LIMIT, 0);
    for (obj_rec *r = xcov_list; r; r = r->next) {
        int number = r->id - base;
        if (number > 0 && number < XCID_LIMIT) {
            held[number] = 1;
            if (number > top) top = number;
        }
    }
    for (int i = 1; i < top; i++)
        if (!held[i]) free_ids++;
    if (top <= 1500 || free_ids < 501) return;
    for (int low = 1;; low++) {
        while (low < top && held[low]) low++;
        if (low >= top) break;
        term_printf("repl_xcid:  %d  -->  %d\n", top, low);
        chg_xcid(top + base, low + base);
        held[low] = 1;
        held[top] = 0;
        while (top > 0 && !held[top]) top--;
    }
    next_obj_id[OBJ_XCOV] = top + 1;
}

// ---- Duplicates and unique ids ----

// Duplicates are found through a table of the ids held, in one pass. They
// get their new ids in the order a search of every pair would give them:
// all the later holders of the first record's id, in list order, then those
// of the next record's id, and so on. A new id never lands on an id the list
// already holds.
namespace {

// The first holder of each id met so far: a table for the ids from 0 to
// the largest a list holds (ids are small), a map for any other.
struct id_holders {
    std::vector<std::pair<int, obj_rec *>> flat; // (list position, record); record null: none
    std::unordered_map<int32_t, std::pair<int, obj_rec *>> other;
    std::pair<int, obj_rec *> *find(int32_t id) {
        if (id >= 0 && (size_t)id < flat.size()) return flat[(size_t)id].second ? &flat[(size_t)id] : nullptr;
        auto it = other.find(id);
        return it == other.end() ? nullptr : &it->second;
    }
    // Records the holder unless the id has one; the first holder.
    std::pair<int, obj_rec *> *put(int32_t id, int pos, obj_rec *r, bool *fresh) {
        std::pair<int, obj_rec *> *at = find(id);
        *fresh = !at;
        if (at) return at;
        if (id >= 0 && (size_t)id < flat.size()) {
            flat[(size_t)id] = {pos, r};
            return &flat[(size_t)id];
        }
        return &other.try_emplace(id, pos, r).first->second;
    }
};

} // namespace

int fix_dup_ids(int kind) {
    if (kind < 0 || kind >= OBJ_KINDS || !obj_lists[kind]) return 0;
    struct dup {
        int first;      // list position of the first record holding the id
        obj_rec *a, *b; // that record, and the later one holding its id
    };
    // One walk: the records in list order, after the missing unique ids.
    std::vector<obj_rec *> records;
    int32_t top = 0;
    walk_records(kind, offsetof(obj_rec, id), [&](obj_rec *r) {
        if (kind_has_unid(kind) && !r->unid) {
            r->unid = nuid++;
            obj_index_rekey(kind, r);
        }
        records.push_back(r);
        if (r->id > top) top = r->id;
    });
    id_holders holder;
    holder.flat.resize((size_t)top < 4 * records.size() + 4096 ? (size_t)top + 1 : 4 * records.size() + 4096);
    std::vector<dup> dups;
    int pos = 0;
    for (obj_rec *r : records) {
        bool fresh;
        std::pair<int, obj_rec *> *at = holder.put(r->id, pos, r, &fresh);
        if (!fresh) dups.push_back({at->first, at->second, r});
        pos++;
    }
    std::stable_sort(dups.begin(), dups.end(), [](const dup &x, const dup &y) { return x.first < y.first; });
    for (const dup &d : dups) {
        term_printf("Dup ids %d:  %d  %s / %s\n", kind, d.b->id, d.a->name, d.b->name);
        while (holder.find(next_obj_id[kind])) next_obj_id[kind]++;
        d.b->id = next_obj_id[kind]++;
        bool fresh;
        holder.put(d.b->id, pos, d.b, &fresh);
        obj_index_rekey(kind, d.b);
        if (d.b->base_days) d.b->base_days->v[0] = (int16_t)d.b->id;
        const char *mark = strcmp(d.a->name, d.b->name) == 0 ? " XX" : " XXXXXX";
        size_t len = strlen(d.b->name);
        snprintf(d.b->name + len, NAME_SIZE - len, "%s", mark);
    }
    return (int)dups.size();
}

static const int unid_kinds[] = {OBJ_PAGE,    OBJ_STAFF,  OBJ_SERVICE, OBJ_SKILL, OBJ_LINE,
                                 OBJ_PATTERN, OBJ_CLINIC, OBJ_SITE,    OBJ_RULE};

// The duplicate scan; in the repair pass repeated or negative unique ids get
// new ones. Returns 1 when a fault was found.
static int scan_unids(bool repair) {
    // A set rather than a table of nuid entries: a file may carry a next
    // unique id far beyond the records it holds.
    std::unordered_set<int> seen;
    int fault = 0;
    for (int kind : unid_kinds)
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next) {
            int u = r->unid;
            if (u < 0 || seen.count(u)) {
                term_printf("Dup UNIDS -- redo... %d  %s\n", u, r->name);
                fault = 1;
                if (repair) {
                    r->unid = nuid++;
                    obj_index_rekey(kind, r);
                }
                continue;
            }
            if (u >= nuid) term_printf("new overside uni???  %d\n", u);
            seen.insert(u);
        }
    return fault;
}

// Whether the unique ids held, all from 0 to top, repeat one.
static bool unids_repeat(std::vector<int> &unids, int top) {
    if ((size_t)top <= 4 * unids.size() + 65536) {
        std::vector<unsigned char> seen((size_t)top + 1, 0);
        for (int u : unids) {
            if (seen[(size_t)u]) return true;
            seen[(size_t)u] = 1;
        }
        return false;
    }
    std::sort(unids.begin(), unids.end());
    return std::adjacent_find(unids.begin(), unids.end()) != unids.end();
}

int check_unids() {
    int fault = 0, top = 0;
    // The walk keeps the ids: a sound set (none negative, none repeated,
    // all below nuid) is told from them, and only a file with a fault is
    // walked again for the scan's log lines.
    std::vector<int> unids;
    bool odd = false; // negative, or at or above nuid
    for (int kind : unid_kinds)
        walk_records(kind, offsetof(obj_rec, unid), [&](obj_rec *r) {
            if (r->unid > top) top = r->unid;
            if (r->unid > nuid && !fault) {
                term_printf("UNID > nuid -- redo... (%d  %d) %d: %s\n", r->unid, nuid, kind, r->name);
                fault = 1;
            }
            if (r->unid < 0 || r->unid >= nuid) odd = true;
            unids.push_back(r->unid);
        });
    if (!fault && (odd || unids_repeat(unids, top))) fault = scan_unids(false);
    if (!fault) return 0;
    // The box explains what was found (the fault's log line) before the
    // question, which alone does not say why it is asked.
    char fault_line[TERM_LINE_SIZE];
    snprintf(fault_line, sizeof fault_line, "%s", term_ring_line(0));
    term_printf("Reassign UNIDs!  %d\n", top);
    char text[400 + TERM_LINE_SIZE];
    snprintf(text, sizeof text,
             "Reassigned Unique IDs. That usually means your\rlocal copy of the schedule got corrupted.\r\r"
             "Open the schedule from Kavri to get a fresh copy.\rIf not prompted to do so, go to File / Open "
             "and\rclick 'Open from kavri' in the lower right.\n\n%s",
             fault_line);
    msg_ok(text);
    if (ask_yes_no("Skip ID Reset?") == 1) return 1;
    nuid = top + 1;
    scan_unids(true);
    return 1;
}

// ---- References to missing records ----

void zap_missing_rule_refs() {
    for (obj_rec *r = line_list; r; r = r->next) {
        service_rec *l = (service_rec *)r;
        for (int16_t *slot : {&l->sbru, &l->cvru, &l->owru, &l->ccov, &l->slru, &l->paru, &l->ciru})
            if (*slot > 0 && !find_obj(OBJ_RULE, *slot)) {
                term_printf("Zap nonexistent rule!!!\n");
                *slot = 0;
            }
    }
}

// Whether a call schedule's day row names a service (codes 7 to 9) other
// than those of ids 1 to dense, which all exist (bit 1), and whether it
// holds a cross-cover group (code 5, bit 2): one pass without branches over
// 16-bit values, which the compiler does many values at a time.
static int call_row_marks(const int16_t *v, uint16_t dense) {
    uint16_t missing = 0, group = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        uint16_t u = (uint16_t)v[i];
        uint16_t code = (uint16_t)(u & 15u);
        uint16_t id_less_one = (uint16_t)((u >> 4) - 1u);
        missing |= (uint16_t)(((uint16_t)(code - 7u) <= 2u) & (id_less_one >= dense));
        group |= (uint16_t)(code == 5u);
    }
    return (missing ? 1 : 0) | (group ? 2 : 0);
}

namespace {

struct day_row_note_rec {
    const obj_rec *person;
    const day_array_rec *row;
    uint16_t worst; // the largest of what the values ask of the pass (row_worst)
};

std::vector<day_row_note_rec> row_notes;
bool row_notes_usable;

// What a row's values ask of zap_missing_service_refs, as one number whose
// largest over the row tells: an away value (codes 7 to 9) its service id,
// or 0x7FFF for id 0; a group value (code 5) 0x7FFE, since its group is to
// be marked; any other value 0. A row whose largest is at most dense (the
// services 1 to dense all exist) asks nothing. One pass without branches
// over 16-bit values, in vectors as wide as the processor has.
[[gnu::target_clones("avx2", "default")]] uint16_t row_worst(const int16_t *v) {
    int16_t worst = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        uint16_t u = (uint16_t)v[i];
        uint16_t code = (uint16_t)(u & 15u), id = (uint16_t)(u >> 4);
        uint16_t away = (uint16_t)(0u - (unsigned)((uint16_t)(code - 7u) <= 2u));
        uint16_t zero = (uint16_t)(0u - (unsigned)(id == 0));
        uint16_t group = (uint16_t)(0u - (unsigned)(code == 5u));
        int16_t asks = (int16_t)((away & (id | (zero & 0x7FFFu))) | (group & 0x7FFEu));
        worst = asks > worst ? asks : worst;
    }
    return (uint16_t)worst;
}

} // namespace

void day_row_notes_begin(int usable) {
    row_notes.clear();
    row_notes_usable = usable != 0;
}

void day_row_notes_forget() {
    row_notes.clear();
    row_notes_usable = false;
}

void day_row_note(const obj_rec *person) {
    if (!row_notes_usable || !person || !person->base_days) return;
    day_row_note_rec n{person, person->base_days, row_worst(person->base_days->v)};
    // A person's lines come together: a second row of the same person
    // replaces the note of the first.
    if (!row_notes.empty() && row_notes.back().person == person)
        row_notes.back() = n;
    else
        row_notes.push_back(n);
}

void zap_missing_service_refs(std::vector<unsigned char> *group_use) {
    // The notes serve this pass once; whatever comes later writes rows.
    std::vector<day_row_note_rec> notes;
    if (row_notes_usable) notes.swap(row_notes);
    day_row_notes_forget();
    if (acad_sched) return;
    if (group_use) group_use->assign(XCID_LIMIT, 0);
    // The service ids a day value can name (12 bits) that a service holds
    // (id 0 names none); most files number their services 1 to n, and a row
    // naming only those needs no look at each value.
    std::vector<unsigned char> named(4096, 0);
    for (obj_rec *r = service_list; r; r = r->next)
        if (r->id > 0 && r->id < 4096) named[(size_t)r->id] = 1;
    uint16_t dense = 0;
    while (dense + 1 < 4096 && named[dense + 1u]) dense++;
    // The notes are in reading order, which is the list's: a person whose
    // note is the next one and says the row names only services 1 to
    // dense and no group is passed over without a look at the row.
    size_t next_note = 0;
    walk_records(OBJ_STAFF, offsetof(obj_rec, base_days), [&](obj_rec *r) {
        if (next_note < notes.size() && notes[next_note].person == r) {
            const day_row_note_rec &n = notes[next_note++];
            if (n.row == r->base_days && n.worst <= dense) return;
        }
        // The next person's days are asked of the memory while this row is
        // looked at.
        if (r->next)
            if (const day_array_rec *a = r->next->base_days)
                for (size_t at = 0; at < sizeof a->v; at += 64) __builtin_prefetch((const char *)a->v + at);
        if (!r->base_days) return;
        int16_t *days = r->base_days->v;
        int marks = call_row_marks(days, dense);
        if (group_use && (marks & 2)) mark_group_use(days, 0, group_use->data());
        if (!(marks & 1)) return;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            unsigned v = (uint16_t)days[i];
            if ((v & 15u) - 7u > 2u) continue;
            if (!named[v >> 4]) days[i] = 0;
        }
    });
}

void clean_id_lists() {
    for (obj_rec *r = line_list; r; r = r->next)
        drop_missing_ids(MAX_STANDBY, OBJ_SKILL, ((service_rec *)r)->standby, nullptr);
    for (obj_rec *r = service_list; r; r = r->next)
        drop_missing_ids(MAX_POOL, OBJ_SERVICE, ((service_rec *)r)->pool, nullptr);
}

void zap_lost_objects() {
    for (obj_rec *r = line_list; r; r = r->next) {
        service_rec *l = (service_rec *)r;
        if (l->call_type >= 200 && !find_obj(OBJ_PATTERN, l->call_type - 200)) l->call_type = 4;
    }
    // The persons' site lists lie deep in the record: asked for ahead.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof" // staff_rec has no virtual base: offsetof holds
    const size_t sites_at = offsetof(staff_rec, sites);
#pragma GCC diagnostic pop
    walk_records(OBJ_STAFF, sites_at, [](obj_rec *r) {
        int16_t *sites = ((staff_rec *)r)->sites;
        for (int i = 0; i < MAX_SITES && sites[i];) {
            if (find_obj(OBJ_SITE, sites[i])) {
                i++;
                continue;
            }
            term_printf("Zap sid:  %d\n", sites[i]);
            id_list_remove(sites, MAX_SITES, sites[i], nullptr);
        }
    });
    for (obj_rec *r = service_list; r; r = r->next) {
        service_rec *s = (service_rec *)r;
        if (s->site > 0 && !find_obj(OBJ_SITE, s->site)) s->site = 0;
        if (!acad_sched) continue;
        size_t len = strlen(s->name);
        if (!len || s->name[len - 1] != ' ') continue;
        char trimmed[NAME_SIZE];
        snprintf(trimmed, sizeof trimmed, "%s", s->name);
        while (len && trimmed[len - 1] == ' ') trimmed[--len] = 0;
        bool taken = false;
        for (obj_rec *o = service_list; o && !taken; o = o->next)
            taken = o != r && strcmp(o->name, trimmed) == 0;
        if (len && !taken) snprintf(s->name, NAME_SIZE, "%s", trimmed);
    }
    for (obj_rec *r = skill_list; r; r = r->next)
        if (r->id == 0) {
            r->id = next_obj_id[OBJ_SKILL]++;
            obj_index_rekey(OBJ_SKILL, r);
        }
}
