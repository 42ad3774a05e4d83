// Last year's staff ids. See last_year_ids.h.
//
// A person who must give up an id keeps its references: it moves to a
// spare id above the others first (its assignments, spouse and rule
// references follow through chg_hid), and takes the lowest free id once
// the list is applied. Only ids below 4000 are given; a person for whom
// none is free keeps the spare one, so no reference is ever lost.
#include "web/last_year_ids.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/id_repair.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "schedfile/reader.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "web/operations.h"
#include "web/transport.h"

enum { LINE_MAX = 810, LINES_MAX = 100, ID_LIMIT = 4000 };

// The one person of that exact name, or null when there are none or more.
static staff_rec *only_person_named(const char *name) {
    staff_rec *found = nullptr;
    for (obj_rec *r = staff_list; r; r = r->next)
        if (!strcmp(r->name, name)) {
            if (found) return nullptr;
            found = (staff_rec *)r;
        }
    return found;
}

static int spare_staff_id() {
    int top = 0;
    for (obj_rec *r = staff_list; r; r = r->next)
        if (r->id > top) top = r->id;
    return top + 1;
}

static void set_unid(staff_rec *p, int unid) {
    p->unid = unid;
    obj_index_rekey(OBJ_STAFF, p);
}

// The lowest id from 1 below the limit that none of the used holds; 0 none.
static int lowest_free(const std::set<int> &used) {
    for (int i = 1; i < ID_LIMIT; i++)
        if (!used.count(i)) return i;
    return 0;
}

int apply_last_year_ids(const char *path) {
    FILE *f = path ? fopen(path, "rb") : nullptr;
    if (!f) return 0;
    std::set<staff_rec *> need_id, need_unid;
    int changed = 0;
    char line[LINE_MAX + 1];
    for (int n = 0; n < LINES_MAX && !feof(f); n++) {
        if (read_file_line(f, line, 0, LINE_MAX) <= 0) continue;
        std::vector<std::string> field;
        for (const char *p = line;;) {
            const char *tab = strchr(p, '\t');
            field.emplace_back(p, tab ? (size_t)(tab - p) : strlen(p));
            if (!tab) break;
            p = tab + 1;
        }
        if (field.size() < 4) continue;
        const char *name = field[1].c_str();
        int unid = atoi(field[2].c_str()), sid = atoi(field[3].c_str());
        staff_rec *p = only_person_named(name);
        if (!p) {
            term_printf("bad mct:  %d   %s   ***********\n", sid, name);
            continue;
        }
        if (p->id == sid && p->unid == unid) {
            term_printf(" -- Same IDs\n");
            continue;
        }
        if (sid > 0 && sid < 32768 && p->id != sid) {
            staff_rec *other = (staff_rec *)find_obj(OBJ_STAFF, sid);
            if (other && other != p) {
                term_printf("zid:  %d  %s\n", sid, other->name);
                chg_hid(other, spare_staff_id());
                need_id.insert(other);
            }
            term_printf("reid:  %d %d  ->  %d  %d   %s\n", p->id, p->unid, sid, unid, p->name);
            chg_hid(p, sid);
            need_id.erase(p);
        }
        if (unid > 0 && p->unid != unid) {
            staff_rec *other = (staff_rec *)find_obj_uid(OBJ_STAFF, unid);
            if (other && other != p) {
                set_unid(other, 0);
                need_unid.insert(other);
            }
            set_unid(p, unid);
            need_unid.erase(p);
        }
        changed++;
    }
    fclose(f);
    if (!changed) return 0;
    std::set<int> ids, unids;
    for (obj_rec *r = staff_list; r; r = r->next) {
        if (!need_id.count((staff_rec *)r)) ids.insert(r->id);
        if (r->unid) unids.insert(r->unid);
    }
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *p = (staff_rec *)r;
        if (need_id.count(p)) {
            int id = lowest_free(ids);
            if (id) {
                term_printf("nid :  %d  for %s\n", id, p->name);
                chg_hid(p, id);
            }
            ids.insert(p->id);
        }
        if (!p->unid) {
            int u = lowest_free(unids);
            if (!u) continue;
            term_printf("nuid:  %d  for %s\n", u, p->name);
            set_unid(p, u);
            unids.insert(u);
        }
    }
    for (obj_rec *r = staff_list; r; r = r->next)
        if (r->id >= next_obj_id[OBJ_STAFF]) next_obj_id[OBJ_STAFF] = r->id + 1;
    return changed;
}

int match_last_year_ids() {
    const char *path = checkout_file_name(sched_year - 1);
    std::string file = path ? path : "";
    dl_fp = file.empty() ? nullptr : fopen(file.c_str(), "wb");
    if (!dl_fp) {
        msg_ok("Couldn't get last year's staff list.");
        return 0;
    }
    web_transaction(17);
    if (dl_fp) fclose(dl_fp), dl_fp = nullptr;
    if (web_failed) {
        msg_ok("Couldn't get last year's staff list.");
        return 0;
    }
    return apply_last_year_ids(file.c_str());
}
