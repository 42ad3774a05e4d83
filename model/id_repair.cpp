// Id repair after loading and when the web service renumbers a record.
// See id_repair.h; every change is logged to the debug log.
#include "model/id_repair.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "model/calendar.h"
#include "model/objects.h"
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
}

void chg_skid(skill_rec *type, int new_id) {
    if (!type) return;
    int old = type->id;
    term_printf("skid %3d -->  %3d\n", old, new_id);
    type->id = new_id;
    for (obj_rec *r = staff_list; r; r = r->next)
        if (r->kind_field == old) r->kind_field = new_id;
    for (obj_rec *r = line_list; r; r = r->next)
        id_replace(((service_rec *)r)->standby, MAX_STANDBY, old, new_id);
    for (obj_rec *r = page_list; r; r = r->next)
        if (((page_rec *)r)->staff_type == old) ((page_rec *)r)->staff_type = new_id;
}

void chg_sid(site_rec *site, int new_id) {
    if (!site) return;
    int old = site->id;
    term_printf("chg sid:  %d --> %d  (%s)\n", old, new_id, site->name);
    site->id = new_id;
    for (int kind : {OBJ_SERVICE, OBJ_LINE, OBJ_CLINIC})
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next)
            if (((service_rec *)r)->site == old) ((service_rec *)r)->site = (int16_t)new_id;
    for (obj_rec *r = staff_list; r; r = r->next) id_replace(((staff_rec *)r)->sites, MAX_SITES, old, new_id);
}

int reid(const char *line) {
    if (!line) return 0;
    term_printf("reid:  %s\n", line);
    int kind = 0, id = 0, unid = 0, new_id = 0, new_unid = 0;
    if (sscanf(line, "%d %d %d %d %d", &kind, &id, &unid, &new_id, &new_unid) != 5) return 0;
    if (kind < 0 || kind >= OBJ_KINDS || !obj_lists[kind] || new_id <= 0) return 0;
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
    case OBJ_LINE:
        r->id = new_id;
        if (r->base_days) r->base_days->v[0] = (int16_t)new_id;
        break;
    default:
        term_printf("reid: kind %d is not renumbered here\n", kind);
        return 0;
    }
    r->unid = new_unid;
    if (new_id >= next_obj_id[kind]) next_obj_id[kind] = new_id + 1;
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
    for (obj_rec *r = line_list; r; r = r->next) ((service_rec *)r)->old_id = r->id;
    return changed;
}

// ---- Duplicates and unique ids ----

int fix_dup_ids(int kind) {
    if (kind < 0 || kind >= OBJ_KINDS || !obj_lists[kind]) return 0;
    int count = 0;
    for (obj_rec *a = *obj_lists[kind]; a; a = a->next) {
        if (kind_has_unid(kind) && !a->unid) a->unid = nuid++;
        for (obj_rec *b = a->next; b; b = b->next) {
            if (b->id != a->id) continue;
            term_printf("Dup ids %d:  %d  %s / %s\n", kind, b->id, a->name, b->name);
            b->id = next_obj_id[kind]++;
            if (b->base_days) b->base_days->v[0] = (int16_t)b->id;
            const char *mark = strcmp(a->name, b->name) == 0 ? " XX" : " XXXXXX";
            size_t len = strlen(b->name);
            snprintf(b->name + len, NAME_SIZE - len, "%s", mark);
            count++;
        }
    }
    return count;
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
                if (repair) r->unid = nuid++;
                continue;
            }
            if (u >= nuid) term_printf("new overside uni???  %d\n", u);
            seen.insert(u);
        }
    return fault;
}

int check_unids() {
    int fault = 0, top = 0;
    for (int kind : unid_kinds)
        for (obj_rec *r = *obj_lists[kind]; r; r = r->next) {
            if (r->unid > top) top = r->unid;
            if (r->unid > nuid && !fault) {
                term_printf("UNID > nuid -- redo... (%d  %d) %d: %s\n", r->unid, nuid, kind, r->name);
                fault = 1;
            }
        }
    if (!fault) fault = scan_unids(false);
    if (!fault) return 0;
    term_printf("Reassign UNIDs!  %d\n", top);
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

void zap_missing_service_refs() {
    if (acad_sched) return;
    for (obj_rec *r = staff_list; r; r = r->next) {
        if (!r->base_days) continue;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) {
            int v = (uint16_t)r->base_days->v[i];
            int code = v & 15;
            if (code >= 7 && code <= 9 && !find_obj(OBJ_SERVICE, v >> 4)) r->base_days->v[i] = 0;
        }
    }
}

void clean_id_lists() {
    for (obj_rec *r = line_list; r; r = r->next)
        drop_missing_ids(MAX_STANDBY, OBJ_SKILL, ((service_rec *)r)->standby, nullptr);
    for (obj_rec *r = service_list; r; r = r->next)
        drop_missing_ids(MAX_POOL, OBJ_SERVICE, ((service_rec *)r)->pool, nullptr);
}
