// Symmetric pools. See pools.h.
#include "model/pools.h"

#include <cstring>
#include <initializer_list>

#include "model/objects.h"

int in_pool(const service_rec *a, const service_rec *b) {
    if (!a || !b) return 0;
    for (int i = 0; i < MAX_POOL && a->pool[i] != 0; i++)
        if (a->pool[i] == b->id) return 1;
    return 0;
}

void copy_req_to_pool(service_rec *line) {
    if (!line) return;
    for (int i = 0; i < MAX_POOL && line->pool[i] != 0; i++) {
        for (obj_rec *o = *obj_lists[OBJ_LINE]; o; o = o->next) {
            if (o->id != line->pool[i] || o == line) continue;
            service_rec *m = (service_rec *)o;
            memcpy(m->req.req_types, line->req.req_types, sizeof m->req.req_types);
            memcpy(m->req.req_norm, line->req.req_norm, sizeof m->req.req_norm);
            memcpy(m->req.req_min, line->req.req_min, sizeof m->req.req_min);
            memcpy(m->req.req_night, line->req.req_night, sizeof m->req.req_night);
        }
    }
}

// The kind a record belongs to: the list that holds it.
static int kind_of(const service_rec *r) {
    for (int k : {OBJ_SERVICE, OBJ_LINE, OBJ_CLINIC})
        for (obj_rec *o = *obj_lists[k]; o; o = o->next)
            if (o == r) return k;
    return -1;
}

// Takes the id out of the record's pool, the later entries moving down.
static void drop_from_pool(service_rec *r, int id) {
    int w = 0;
    for (int j = 0; j < MAX_POOL && r->pool[j] != 0; j++)
        if (r->pool[j] != id) r->pool[w++] = r->pool[j];
    r->pool[w] = 0;
}

int toggle_pool_member(service_rec *owner, service_rec *rec, int share_req) {
    if (!owner || !rec) return 0;
    int kind = kind_of(owner);
    if (kind < 0 || kind_of(rec) != kind) return 0;
    // The members: the owner, its pool, with rec toggled.
    int now_member = rec == owner ? 1 : !in_pool(owner, rec);
    service_rec *members[MAX_POOL + 1];
    int n = 0;
    for (obj_rec *o = *obj_lists[kind]; o && n < MAX_POOL + 1; o = o->next) {
        service_rec *r = (service_rec *)o;
        int member = r == owner || (r == rec ? now_member : in_pool(owner, r));
        if (member) members[n++] = r;
    }
    if (!now_member) {
        rec->pool[0] = 0;
        // Records still listing rec drop it.
        for (int i = 0; i < n; i++) drop_from_pool(members[i], rec->id);
        if (share_req) {
            rec->req.req_types[0] = rec->req.req_norm[0] = 0;
            rec->req.req_min[0] = rec->req.req_night[0] = 0;
        }
    }
    for (int i = 0; i < n; i++) {
        int w = 0;
        for (int j = 0; j < n && w < MAX_POOL; j++)
            if (j != i) members[i]->pool[w++] = (int16_t)members[j]->id;
        members[i]->pool[w] = 0;
    }
    // A shift line that joined comes out of any other pool that still
    // lists it, so that no shift is tallied in two groups.
    if (share_req && rec->pool[0] != 0)
        for (obj_rec *o = *obj_lists[kind]; o; o = o->next) {
            service_rec *r = (service_rec *)o;
            if (r != rec && in_pool(r, rec) && !in_pool(rec, r)) drop_from_pool(r, rec->id);
        }
    if (share_req && now_member) copy_req_to_pool(owner);
    list_change_count++;
    return now_member;
}
