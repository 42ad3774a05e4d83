// Importing a whole staff type, with its block page, its staff and their
// assignments, from another schedule file.
//
// Two sets of the twelve lists exist while the import runs: the open
// schedule's (set A) and the other file's (set B); only one is current at
// a time. Set B is read as another group's schedule is read, records only,
// so that none of the open schedule's settings (its header values, server
// address, web account and check-out, undo stacks, tweaks and targets)
// change; B's records are then freed list by list, never through the
// document reset. What A takes from B is copied: no array, note chain or
// text of A's new records belongs to a record of B.
#include "model/pages.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "schedfile/open.h"
#include "schedfile/reader.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/prompts.h"
#include "tally/compute.h"
#include "views/draw.h"

enum { SKILL_NAME_MAX = 80, STAFFING_BYTES = 50, XCOV_GROUP_BASE = 10000 };

struct obj_lists_rec {
    obj_rec *head[OBJ_KINDS];
};

void swap_obj_lists(obj_lists_rec *save, const obj_lists_rec *restore) {
    for (int k = 0; k < OBJ_KINDS; k++) {
        // Hover regions belong to the windows, not to a document: a repaint
        // between two swaps registers them in the one list that stays.
        if (!obj_lists[k] || k == OBJ_HOTSPOT) continue;
        if (save) {
            save->head[k] = *obj_lists[k];
            *obj_lists[k] = nullptr;
        }
        if (restore) *obj_lists[k] = restore->head[k];
    }
}

namespace {

// The set current before a lookup in another set is put back by the caller.
obj_rec *find_obj_in(obj_lists_rec *lists, int kind, int id) {
    swap_obj_lists(nullptr, lists);
    return find_obj(kind, id);
}

obj_rec *find_obj_in_lists(obj_lists_rec *lists, int kind, const char *text) {
    swap_obj_lists(nullptr, lists);
    int id = find_obj_by_text(kind, text);
    return id ? find_obj(kind, id) : nullptr;
}

// Copies the whole record over another, keeping the target's id, unique
// id and list link. The caller detaches what the source owns.
void copy_obj_body(obj_rec *target, const obj_rec *source, size_t size) {
    int32_t id = target->id, unid = target->unid;
    obj_rec *next = target->next;
    memcpy((void *)target, (const void *)source, size);
    target->id = id;
    target->unid = unid;
    target->next = next;
}

// The head's owned pointers of a copy, dropped.
void detach_head(obj_rec *r) {
    r->snapshot = nullptr;
    r->base_days = r->days = nullptr;
    r->scratch = nullptr;
    r->notes = nullptr;
    r->xpay = r->pajv = nullptr;
    r->vajv = nullptr;
    r->row = 0;
    r->mark = 0;
}

// A page copied from the other file: its texts copied, its arrays dropped.
void detach_page(page_rec *pg, const page_rec *from) {
    detach_head(pg);
    pg->saved_blocks = nullptr;
    pg->special_days = nullptr;
    pg->title = nullptr;
    str_set(from->title, &pg->title);
    for (int k = 0; k < TITLE_KINDS; k++)
        for (int s = 0; s < TITLE_SLOTS; s++) {
            pg->titles[k][s] = nullptr;
            str_set(from->titles[k][s], &pg->titles[k][s]);
        }
    for (int i = 0; i < PAGE_PASSWORDS; i++) {
        pg->pw_view[i] = pg->pw_admin[i] = pg->cfpg[i] = nullptr;
        str_set(from->pw_view[i], &pg->pw_view[i]);
        str_set(from->pw_admin[i], &pg->pw_admin[i]);
        str_set(from->cfpg[i], &pg->cfpg[i]);
    }
}

// A service copied from the other file: its own lines, lists and links
// cleared (they name records of the other file), its texts copied, every
// array dropped.
void detach_service(service_rec *s, const service_rec *from) {
    detach_head(s);
    s->nlines = 0;
    memset(s->members, 0, sizeof s->members);
    memset(s->standby, 0, sizeof s->standby);
    memset(s->pool, 0, sizeof s->pool);
    memset(s->targets, 0, sizeof s->targets);
    memset(s->pq, 0, sizeof s->pq);
    memset((void *)&s->req, 0,
           sizeof s->req < (size_t)STAFFING_BYTES ? sizeof s->req : (size_t)STAFFING_BYTES);
    s->parent = 0;
    s->fill_work[0] = s->fill_work[1] = nullptr;
    s->custom_times = s->custom_offsets = nullptr;
    s->spid = s->sptm = s->twsi = s->twtm = nullptr;
    s->finl = nullptr;
    s->named_templates = nullptr;
    for (int t = 0; t < 3; t++) s->tally_work[t] = nullptr;
    s->gmri = nullptr;
    s->overflow_days = nullptr;
    s->link_marks = s->saved_days = s->day_marks = nullptr;
    s->wohd = s->spgr = s->fnot = s->cemo = nullptr;
    s->req.block_rows = nullptr;
    copy_block_req_rows(from->req, s->req);
    str_set(from->wohd, &s->wohd);
    str_set(from->spgr, &s->spgr);
    str_set(from->fnot, &s->fnot);
    str_set(from->cemo, &s->cemo);
}

struct import_state {
    obj_lists_rec a, b;
    int type_a; // the new staff type
};

// The id in A of the service that B's id names, found by name or made as
// a copy of B's. 0 when B has no such service. Leaves A current.
int map_service(import_state *st, int id_b) {
    if (id_b <= 0) return 0;
    obj_rec *sb = find_obj_in(&st->b, OBJ_SERVICE, id_b);
    swap_obj_lists(nullptr, &st->a);
    if (!sb) return 0;
    int id = find_obj_by_text(OBJ_SERVICE, sb->name);
    if (id) return id;
    id = new_obj(OBJ_SERVICE, sb->name);
    if (!id) return 0;
    service_rec *s = (service_rec *)found_obj;
    line_template_rec own_template = s->tpl;
    copy_obj_body(s, sb, sizeof(service_rec));
    s->tpl = own_template;
    detach_service(s, (const service_rec *)sb);
    return id;
}

// A cross-cover value of B in A's ids: a group is expanded to its member
// services, each mapped, and a group of the mapped members found or made.
int map_xcov_value(import_state *st, int v) {
    if (v <= XCOV_GROUP_BASE) return map_service(st, v);
    const xcov_rec *g = (const xcov_rec *)find_obj_in(&st->b, OBJ_XCOV, v - XCOV_GROUP_BASE);
    int16_t members[MAX_XCOV_MEMBERS];
    int n = 0;
    if (g)
        for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++) members[n++] = g->members[i];
    swap_obj_lists(nullptr, &st->a);
    int mapped = 0;
    for (int i = 0; i < n; i++) {
        int id = map_service(st, members[i]);
        if (id) members[mapped++] = (int16_t)id;
    }
    if (mapped == 0) return 0;
    if (mapped == 1) return members[0];
    return find_or_make_group(members, mapped);
}

// Maps a day layer of a B person into the A person's array; a value equal
// to the day before reuses that day's result.
void map_day_values(import_state *st, day_array_rec *target, const day_array_rec *source, int layer) {
    int prev_in = 0, prev_out = 0;
    for (int i = 1; i <= DAY_LAST_INDEX; i++) {
        int v = source->v[i];
        if (i > 1 && v == prev_in) {
            target->v[i] = (int16_t)prev_out;
            continue;
        }
        int out = v == 0 ? 0 : layer ? map_xcov_value(st, v) : map_service(st, v);
        target->v[i] = (int16_t)out;
        prev_in = v;
        prev_out = out;
    }
}

void copy_requests(staff_rec *target, const staff_rec *source) {
    for (int i = 0; i < MAX_REQUESTS; i++) {
        if (!source->req.begin[i]) continue;
        target->req.begin[i] = source->req.begin[i];
        target->req.length[i] = source->req.length[i];
        target->req.kind[i] = source->req.kind[i];
        str_set(source->req.note[i], &target->req.note[i]);
    }
}

// One person of B as a new person of A with the new staff type.
void import_person(import_state *st, const staff_rec *pb) {
    swap_obj_lists(nullptr, &st->a);
    if (!new_obj(OBJ_STAFF, pb->name)) return;
    staff_rec *pa = (staff_rec *)found_obj;
    pa->kind_field = st->type_a;
    copy_requests(pa, pb);
    str_copy_n(pb->pager, pa->pager, sizeof pa->pager - 1);
    str_copy_n(pb->phone, pa->phone, sizeof pa->phone - 1);
    str_copy_n(pb->email, pa->email, sizeof pa->email - 1);
    str_set(pb->note_text, &pa->note_text);
    if (pb->days) {
        pa->base_days = pa->days = new_day_array(pa->id);
        if (pa->days) map_day_values(st, pa->days, pb->days, 0);
    }
    if (pb->xc_days) {
        pa->xc_days = new_day_array(pa->id);
        if (pa->xc_days) map_day_values(st, pa->xc_days, pb->xc_days, 1);
    }
    swap_obj_lists(nullptr, &st->a);
}

// Frees every record of a set, leaving the lists current before as they were.
void free_set(obj_lists_rec *set, obj_lists_rec *back) {
    swap_obj_lists(nullptr, set);
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k] && k != OBJ_HOTSPOT) free_obj_list(k);
    swap_obj_lists(nullptr, back);
}

// The replace question for a staff type A already has a page for. 1 go
// on (with name the import's name), 0 end.
int settle_existing(const char *type_name, char *name, int size) {
    int id = find_id_by_name(OBJ_SKILL, type_name);
    page_rec *pg = id ? find_skill_page(id) : nullptr;
    if (!pg) return 1;
    char q[400];
    snprintf(q, sizeof q,
             "The current file has a page for %s staff.\r\rDo you want to replace the existing %s page?",
             type_name, type_name);
    int yes = ask_yes_no_cancel(q, nullptr, 0);
    if (cancelled) return 0;
    if (yes) {
        for (obj_rec *o = staff_list; o;) {
            obj_rec *next = o->next;
            if (o->kind_field == id) delete_obj(OBJ_STAFF, o->id);
            o = next;
        }
        if (cpg == pg) cpg = nullptr;
        delete_obj(OBJ_SKILL, id);
        delete_obj(OBJ_PAGE, pg->id);
        return 1;
    }
    // The type's name is cut so that " - import" always fits.
    snprintf(name, size, "%.*s - import", size > 10 ? size - 10 : 0, type_name);
    return 1;
}

} // namespace

void import_class() {
    if (ask_yes_no_cancel(
            "Import an entire class / staff type from another schedule file?\r\rUse only if intern, "
            "junior and senior block schedules were built in separate Kavri files. The import "
            "pulls a class and all their assignments into the master schedule.",
            nullptr, 0) != 1)
        return;
    free_obj_list(OBJ_HOTSPOT);
    char path[PATH_SIZE] = "";
    if (!choose_schedule_file("Import a block schedule from file...", path, 2) || !path[0]) return;
    FILE *probe = fopen(path, "rb");
    if (!probe) return;
    fclose(probe);

    import_state st{};
    // What reading the other file may change of the open schedule.
    int year = sched_year, first = first_year, last = last_year, years = year_count;
    unsigned char acad = acad_sched, start_month = acad_start_month, shift_years = acad_shift_years;
    int32_t uid = nuid;
    int32_t next_ids[OBJ_KINDS];
    memcpy(next_ids, next_obj_id, sizeof next_ids);
    page_rec *shown = cpg;

    swap_obj_lists(&st.a, nullptr);
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    cpg = nullptr;
    load_xes(path);
    swap_obj_lists(&st.b, &st.a);
    memcpy(next_obj_id, next_ids, sizeof next_ids);
    acad_sched = acad;
    acad_start_month = start_month;
    acad_shift_years = shift_years;
    first_year = first;
    last_year = last;
    year_count = years;
    year_setup(year);
    nuid = uid;
    repaint_on = drawing;
    if (shown) goto_page(shown, 1);

    char type_name[SKILL_NAME_MAX + 1] = "";
    prompt_type_list = st.b.head[OBJ_SKILL];
    prompt_dialog("IMP_PG", "Staff to import...", type_name, sizeof type_name, PROMPT_PICK_TYPE);
    prompt_type_list = nullptr;
    page_rec *made = nullptr;
    obj_rec *type_b = !cancelled && type_name[0] ? find_obj_in_lists(&st.b, OBJ_SKILL, type_name) : nullptr;
    page_rec *page_b = type_b ? find_skill_page(type_b->id) : nullptr;
    swap_obj_lists(nullptr, &st.a);
    char name[SKILL_NAME_MAX + 16];
    str_copy_n(type_b ? type_b->name : "", name, sizeof name - 1);
    if (type_b && settle_existing(type_b->name, name, sizeof name)) {
        st.type_a = new_obj(OBJ_SKILL, name);
        made = st.type_a ? new_page(PAGE_BLOCK, 1, 12) : nullptr;
        if (made && page_b) {
            copy_obj_body(made, page_b, sizeof(page_rec));
            detach_page(made, page_b);
        }
        if (made) {
            made->staff_type = st.type_a;
            swap_obj_lists(nullptr, &st.b);
            for (obj_rec *o = st.b.head[OBJ_STAFF]; o; o = o->next)
                if (o->kind_field == type_b->id) import_person(&st, (const staff_rec *)o);
            swap_obj_lists(nullptr, &st.a);
        }
    }

    // B's records go; A's next ids stay as they are now.
    swap_obj_lists(nullptr, &st.a);
    memcpy(next_ids, next_obj_id, sizeof next_ids);
    free_set(&st.b, &st.a);
    memcpy(next_obj_id, next_ids, sizeof next_ids);
    year_setup(year);
    page_rec *show = made ? made : shown;
    if (show && find_obj(OBJ_PAGE, show->id) == show) goto_page(show, 1);
    if (made) {
        assign_change_count++;
        list_change_count++;
        record_change_count++;
        mark_modified();
    }
    if (cpg) compute_tallies(cpg->col_unit);
    refresh_all_views();
}
