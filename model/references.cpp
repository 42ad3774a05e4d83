// Reference counts and the clearing of references.
//
// Ids are small numbers that a new record may take again after a removal,
// so a removal must leave no use of the id behind: the day arrays are
// cleared by count_references in REF_CLEAR mode and every other list by
// clear_other_refs.
#include "model/references.h"

#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/objects.h"
#include "model/rows.h"

// Finds and clears the uses of a record's id. count_references picks the day arrays that can hold
// the kind and passes them to count_value_uses or count_code_uses, which count, mark and, in
// REF_CLEAR mode, zero the entries; clear_other_refs walks the remaining lists. The first and last
// day found are shared through these two globals, which count_references resets at its start, so a
// caller must copy them before the next count. First above last means that no day was recorded.
int ref_first_index = DAY_LAST_INDEX + 1, ref_last_index = 0;

enum { DAY_FLAGS = 0x3000, ID_BITS = 0x0fff };

// Direct calls go on widening the index range, since it is reset in count_references and not here.
// The counter grows by one per array with a hit, while the result is the number of entries.
int count_value_uses(day_array_rec *days, int id, int mode, int *counter, obj_rec *r, int strip) {
    if (!days || id <= 0) return 0;
    int n = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        // The unsigned cast keeps a value with its top bit set from turning negative before the
        // comparison.
        int v = (uint16_t)days->v[i];
        // With strip, 0x1005 and 0x2005 both match id 5; without it, only a plain 5 does.
        if (strip) v &= ~DAY_FLAGS;
        if (v != id) continue;
        n++;
        if (i < ref_first_index) ref_first_index = i;
        if (i > ref_last_index) ref_last_index = i;
        // The whole entry goes, flag bits included.
        if (mode == REF_CLEAR) days->v[i] = 0;
    }
    if (n) {
        if (r) r->mark = 1;
        if (counter) (*counter)++;
    }
    return n;
}

int count_code_uses(day_array_rec *days, int id, int mode, int *counter, obj_rec *r) {
    if (!days || id <= 0) return 0;
    int n = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        int v = (uint16_t)days->v[i];
        // The value 87 is 5 * 16 + 7, so it is code 7 with id 5. This function leaves
        // ref_first_index and ref_last_index as they are.
        int code = v & 15;
        if (code < 7 || code > 9 || (v >> 4) != id) continue;
        n++;
        if (mode == REF_CLEAR) days->v[i] = 0;
    }
    if (n) {
        if (r) r->mark = 1;
        if (counter) (*counter)++;
    }
    return n;
}

// The index range is reset even when the id is refused, so a caller never reads days left from an
// earlier count.
int count_references(int kind, int id, int mode, int xc_layer) {
    ref_first_index = DAY_LAST_INDEX + 1;
    ref_last_index = 0;
    int total = 0, records = 0;
    if (id <= 0) return 0;
    if (kind == OBJ_SERVICE) {
        for (obj_rec *o = staff_list; o; o = o->next) {
            staff_rec *p = (staff_rec *)o;
            if (!acad_sched) {
                total += count_code_uses(p->base_days, id, mode, &records, o);
            } else if (xc_layer) {
                total += count_value_uses(p->xc_days, id, mode, &records, o);
            } else {
                total += count_value_uses(p->base_days, id, mode, &records, o);
            }
        }
    } else if (kind == OBJ_STAFF) {
        for (obj_rec *o = line_list; o; o = o->next)
            total += count_value_uses(o->base_days, id, mode, &records, o, 1);
    } else if (kind == OBJ_CLINIC) {
        for (obj_rec *o = staff_list; o; o = o->next) {
            staff_rec *p = (staff_rec *)o;
            // The three clinic arrays are counted separately, so a clinic held morning and
            // afternoon on one day adds 2.
            total += count_value_uses(p->clinic_am, id, mode, &records, o, 1);
            total += count_value_uses(p->clinic_pm, id, mode, &records, o, 1);
            total += count_value_uses(p->clinic_eve, id, mode, &records, o, 1);
        }
    }
    return total;
}

// ---- References outside the day arrays ----

void remove_prereq_slot(int16_t (*pq)[2], int n) {
    if (n < 0 || n >= MAX_PREREQS) return;
    // The later pairs move down together, so a service id keeps its own minimum, and the freed
    // last slot becomes the 0 that ends the list.
    for (int k = n; k < MAX_PREREQS - 1; k++) {
        pq[k][0] = pq[k + 1][0];
        pq[k][1] = pq[k + 1][1];
    }
    pq[MAX_PREREQS - 1][0] = pq[MAX_PREREQS - 1][1] = 0;
}

namespace {

// Removes every entry equal to id from a 0-ended list of n entries.
void list_remove(int16_t *list, int n, int id) {
    // Kept entries are packed to the front in their old order, then the leftover tail is zeroed:
    // 4, 7, 9 without 7 becomes 4, 9, 0.
    int w = 0;
    for (int i = 0; i < n && list[i]; i++)
        if (list[i] != id) list[w++] = list[i];
    for (int i = w; i < n && list[i]; i++) list[i] = 0;
}

// Removes the id from an int8 0-ended list and its parallel rows.
void req_remove(staff_req_rec *q, int id) {
    int w = 0;
    for (int i = 0; i < MAX_REQ_ENTRIES && q->req_types[i]; i++) {
        if (q->req_types[i] == id) continue;
        // The type and its three values must move as one row, or the numbers would belong to
        // another type. In the tail just the type is zeroed, because a 0 type ends the list.
        q->req_types[w] = q->req_types[i];
        q->req_norm[w] = q->req_norm[i];
        q->req_min[w] = q->req_min[i];
        q->req_night[w] = q->req_night[i];
        w++;
    }
    for (int i = w; i < MAX_REQ_ENTRIES && q->req_types[i]; i++) q->req_types[i] = 0;
}

// The condition kind whose ids name records of the list kind, 0 none.
int cond_kind_of(int kind) {
    switch (kind) {
    case OBJ_STAFF:
        return CK_STAFF;
    case OBJ_SERVICE:
        return CK_ROTATION;
    case OBJ_SKILL:
        return CK_SKILL;
    case OBJ_LINE:
        return CK_CALL;
    case OBJ_PATTERN:
        return CK_PATTERN;
    case OBJ_CLINIC:
        return CK_CLINIC;
    default:
        return 0;
    }
}

void clear_cond_refs(int kind, int id) {
    int ck = cond_kind_of(kind);
    if (!ck) return;
    for (obj_rec *o = rule_list; o; o = o->next)
        for (cond_node *c = o->first_cond; c; c = c->next) {
            if (c->kind != ck) continue;
            // Condition ids are bounded by id_count, not by a 0, so the count must shrink with the
            // list. A condition that loses its last id stays in the rule with a count of 0.
            int w = 0;
            for (int i = 0; i < c->id_count; i++)
                if (c->ids[i] != id) c->ids[w++] = c->ids[i];
            for (int i = w; i < c->id_count; i++) c->ids[i] = 0;
            c->id_count = w;
        }
}

void clear_svc_lists(service_rec *s, int kind, int id) {
    if (kind == OBJ_SKILL) {
        list_remove(s->standby, MAX_STANDBY + 1, id);
        req_remove(&s->req, id);
    }
    // Prerequisites are tested from the last slot to the first: a removal moves down just those
    // entries already tested, so none is skipped.
    if (kind == OBJ_SERVICE) {
        list_remove(s->pool, MAX_POOL + 1, id);
        // The list ends at its first 0: the later entries move down, or
        // they would be lost with the removed one.
        for (int k = MAX_PREREQS - 1; k >= 0; k--)
            if (s->pq[k][0] == id) remove_prereq_slot(s->pq, k);
        if (s->parent == id) s->parent = 0;
    }
    if (kind == OBJ_LINE) {
        int n = svc_line_slots(s);
        int w = 0;
        for (int i = 0; i < n; i++)
            if (s->members[i] != id) s->members[w++] = s->members[i];
        for (int i = w; i < n; i++) s->members[i] = 0;
        // Fewer members means fewer line slots, so the slot count is lowered first and the
        // condensed lines are numbered after it.
        if (w < n) {
            set_svc_line_slots(s, w);
            number_condensed_lines(s);
        }
        // Conflicts end with CONFLICT_END instead of 0, so the end mark is written again after the
        // packed entries. The day-after ids below are zeroed where they stand, without moving the
        // others.
        int cw = 0;
        for (int i = 0; i < MAX_CONFLICTS && s->conflicts[i] != CONFLICT_END; i++)
            if (s->conflicts[i] != id) s->conflicts[cw++] = s->conflicts[i];
        if (cw < MAX_CONFLICTS + 1) s->conflicts[cw] = CONFLICT_END;
        for (int i = 0; i < DAY_AFTER_LEN; i++)
            if (s->day_after.daid[i] == id) s->day_after.daid[i] = 0;
        list_remove(s->plnk, MAX_PLNK + 1, id);
    }
    if (kind == OBJ_SITE) {
        if (s->site == id) s->site = 0;
        list_remove(s->gmsi, MAX_GMSI + 1, id);
    }
}

// Entries are zeroed in place, because the index is the block and packing would shift later
// assignments to other blocks.
void clear_block_svc(int16_t *a, int16_t *b, int id) {
    for (int i = 0; i < MAX_BLOCKS; i++) {
        if (a[i] == id) a[i] = 0;
        if (b[i] == id) b[i] = 0;
    }
}

} // namespace

void clear_other_refs(int kind, int id) {
    if (id <= 0) return;
    clear_cond_refs(kind, id);
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (kind == OBJ_STAFF) {
            if (p->spouse == id) p->spouse = 0;
            if (p->alter_ego == id) p->alter_ego = 0;
        }
        if (kind == OBJ_SITE) {
            list_remove(p->sites, MAX_SITES + 1, id);
        }
        if (kind == OBJ_LINE) list_remove(p->lines, MAX_PREF_LINES + 1, id);
        if (kind == OBJ_SERVICE) {
            clear_block_svc(p->block_svc, p->block_svc2, id);
            clear_block_svc(p->xc_block_svc, p->xc_block_svc2, id);
        }
    }
    // Services, lines and clinics are all handled as service_rec, so one routine cleans the three
    // lists.
    obj_rec *const svc_lists[] = {service_list, line_list, clinic_list};
    for (obj_rec *head : svc_lists)
        for (obj_rec *o = head; o; o = o->next) clear_svc_lists((service_rec *)o, kind, id);
    if (kind == OBJ_SERVICE || kind == OBJ_CLINIC) {
        for (obj_rec *o = xcov_list; o; o = o->next) {
            xcov_rec *g = (xcov_rec *)o;
            int w = 0;
            for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++)
                if (g->members[i] != id) g->members[w++] = g->members[i];
            for (int i = w; i < g->count && i < MAX_XCOV_MEMBERS; i++) g->members[i] = 0;
            g->count = w;
        }
    }
    if (kind == OBJ_LINE) {
        // Call-schedule request codes 5 and 6 name a line group or a line
        // in the id part; a code 6 of a removed line becomes no entry.
        for (obj_rec *o = staff_list; o; o = o->next)
            if (!acad_sched && o->base_days)
                for (int i = 1; i <= DAY_LAST_INDEX; i++) {
                    // With id 5, the value 86 (5 * 16 + 6) is cleared, while 85 has code 5, names
                    // a group and stays.
                    int v = (uint16_t)o->base_days->v[i];
                    if ((v & 15) == 6 && (v >> 4) == id) o->base_days->v[i] = 0;
                }
    }
    if (kind == OBJ_SERVICE && acad_sched) {
        // Cross-cover layer values 10000 + group stay; plain service ids go.
        for (obj_rec *o = staff_list; o; o = o->next)
            count_value_uses(((staff_rec *)o)->xc_days, id, REF_CLEAR, nullptr, nullptr);
    }
}
