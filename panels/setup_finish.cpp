// Finishing the set-up of a schedule and the lists that go with it: the
// first pages (a block page per staff type, or the call or shift page) with
// the settings a first page brings, the default off-schedule services, the
// "Unassigned" site of micro-enterprise mode, the block count of a staff
// type, the names of requirement lines, and the staff import of a site
// schedule.
//
// A service's line count byte holds its lines less one; a requirement
// count with bit 7 set or-links its slot with the next and counts nothing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/remove.h"
#include "model/sel_list.h"
#include "model/term.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/block_pattern.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "panels/setup.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "schedfile/reader.h"
#include "schedfile/tags.h"
#include "shell/settings.h"
#include "tally/view_period.h"
#include "views/draw.h"
#include "views/redraw.h"

void (*first_finish_hook)();
unsigned char setup_first_finish;
unsigned char setup_brand_new;

enum { DEFAULT_BLOCKS = 12, SITE_SLOTS_PER_PERSON = 50, REQ_SLOTS = 50, VIEW_PERIOD_STEPS = 12 };

// ===========================================================================
// Default services and the Unassigned site
// ===========================================================================

// 1 when a service's name begins with the text, case ignored.
static int service_begins_with(const char *text) {
    size_t n = strlen(text);
    for (obj_rec *o = service_list; o; o = o->next)
        if (strncasecmp(o->name, text, n) == 0) return 1;
    return 0;
}

int match_default_services() {
    static const struct {
        const char *name;
        uint8_t vacation;
    } defaults[] = {{"Vac", 1}, {"CME", 1}, {"Sick", 0}};
    int made = 0;
    int n = acad_sched ? 1 : 3;
    for (int i = 0; i < n; i++) {
        if (service_begins_with(defaults[i].name)) continue;
        if (!new_obj(OBJ_SERVICE, defaults[i].name)) continue;
        service_rec *s = (service_rec *)found_obj;
        s->nlines = -1;
        s->call_type = 0;
        s->vhrs = defaults[i].vacation;
        made++;
    }
    return made;
}

int ensure_unassigned_site() {
    if (!micro_enterprise) return 0;
    int needed = 0;
    for (obj_rec *o = staff_list; o && !needed; o = o->next)
        if (!((staff_rec *)o)->sites[0]) needed = 1;
    for (obj_rec *o = service_list; o && !needed; o = o->next)
        if (!((service_rec *)o)->site) needed = 1;
    if (!needed) return 0;
    int added = 0;
    if (!find_obj(OBJ_SITE, -1)) {
        int32_t next_id = next_obj_id[OBJ_SITE];
        uint8_t changes = change_count;
        if (!new_obj(OBJ_SITE, "Unassigned")) return 0;
        site_rec *u = (site_rec *)found_obj;
        u->id = -1;
        u->group = 7;
        obj_index_rekey(OBJ_SITE, u);
        next_obj_id[OBJ_SITE] = next_id;
        change_count = changes;
        added = 1;
    }
    for (obj_rec *o = service_list; o; o = o->next)
        if (!((service_rec *)o)->site) ((service_rec *)o)->site = -1;
    return added;
}

// ===========================================================================
// Block counts and requirement line names
// ===========================================================================

int type_block_count(int type) {
    page_rec *pg = find_skill_page(type);
    if (pg) return pg->block_count;
    skill_rec *k = (skill_rec *)find_obj(OBJ_SKILL, type);
    if (k && k->blocks > 0) return k->blocks;
    return DEFAULT_BLOCKS;
}

int staff_req_text(service_rec *line, service_rec *service, int day, int slot) {
    if (!line || slot < 0 || slot >= REQ_SLOTS) return 0;
    service_rec *svc = service ? service : (service_rec *)find_obj(OBJ_SERVICE, line->parent);
    if (!svc) return 0;
    const staff_req_rec &r = svc->req;
    const int8_t *counts = day ? r.req_norm : r.req_night;
    int16_t types[REQ_SLOTS];
    int n = 0;
    if (service) {
        // The slot's own type first, then the or-linked ones before it.
        if (r.req_types[slot]) types[n++] = r.req_types[slot];
        for (int i = slot - 1; i >= 0 && (counts[i] & 0x80); i--)
            if (r.req_types[i] && n < REQ_SLOTS) types[n++] = r.req_types[i];
    }
    char joined[200] = "";
    if (n) join_names(OBJ_SKILL, types, n, joined, sizeof joined, -1);
    size_t cut = acad_sched ? 16 : 12;
    if (strlen(joined) > cut) snprintf(joined + cut, sizeof joined - cut, "..");
    char name[NAME_SIZE + sizeof joined + 16];
    snprintf(name, sizeof name, "%s%s%s%s", svc->name,
             acad_sched ? ""
             : day      ? " day"
                        : " night",
             n ? ", " : "", joined);
    str_copy_n(name, line->name, NAME_SIZE - 1);
    line->line_kind = day ? 3 : 2;
    return (int)strlen(line->name);
}

// ===========================================================================
// Finishing the set-up
// ===========================================================================

// The sum of a service's requirement counts (or-linked slots count
// nothing), at least 1.
static int required_lines(const service_rec *s) {
    int sum = 0;
    for (int i = 0; i < REQ_SLOTS && s->req.req_types[i]; i++) {
        int8_t a = s->req.req_norm[i], b = s->req.req_night[i];
        if (!(a & 0x80)) sum += a;
        if (!acad_sched && !(b & 0x80)) sum += b;
    }
    return sum < 1 ? 1 : sum;
}

// On the first finish every service with a call type gets at least as many
// lines as its requirements sum to.
static void match_line_counts() {
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        if (!s->call_type) continue;
        int sum = required_lines(s);
        // The stored count is the lines less one; the sum is in lines.
        if (sum >= s->nlines && sum <= 120) s->nlines = (int8_t)(sum - 1);
    }
}

// Every staff type without a block page gets one with its block count.
static void make_block_pages() {
    for (obj_rec *o = skill_list; o; o = o->next) {
        skill_rec *k = (skill_rec *)o;
        if (find_skill_page(k->id)) continue;
        int blocks = type_block_count(k->id);
        page_rec *pg = add_skill_page(0, blocks, k->id, 0, 0);
        if (!pg) continue;
        pg->block_count = blocks;
        spread_block_dates(pg, blocks, 0);
        pg->bini = 1;
        cursor_col = 1;
        cursor_row = 0;
        set_block_pattern(nullptr, 0, blocks == DEFAULT_BLOCKS ? PATTERN_MONTHS : PATTERN_BLOCKS);
        k->blocks = 0;
    }
}

// The first block page of the first staff type, or null.
static page_rec *first_type_page() {
    for (obj_rec *o = skill_list; o; o = o->next)
        if (page_rec *pg = find_skill_page(o->id)) return pg;
    return nullptr;
}

int finish_setup(int page_type) {
    if (cpg && page_type && cpg->kind_field == page_type) return 0;
    int had_page = page_list != nullptr;
    setup_first_finish = !had_page;
    page_rec *before = cpg;
    uint8_t undo_was = undo_enabled, drawing = repaint_on;
    undo_enabled = 0;
    repaint_on = 0;
    int wizard_step = setup_step;
    setup_wizard_tab = 0;
    if (acad_sched) {
        if (!sched_year) {
            int year = today_year;
            if (key_state(VKEY_CONTROL) & 0x8000) year--;
            if (key_state(VKEY_MENU) & 0x8000) year++;
            year_setup(year);
        }
        make_block_pages();
        if (setup_first_finish) {
            int staff = 0;
            for (obj_rec *o = staff_list; o; o = o->next) staff++;
            show_all_types = staff < 15;
            lock_block_detail = 0;
            if (!advance_dir) advance_dir = 1;
        }
    }
    if (setup_first_finish) match_line_counts();
    if (page_type >= 2) {
        godpg(page_type, 0);
        if (!acad_sched) {
            sel_list_mode = 2;
            if (setup_first_finish)
                for (int i = 0; i < VIEW_PERIOD_STEPS && cpg && cpg->jd + cpg->ndays <= today_jd; i++)
                    set_view_period(VP_APPLY | VP_NEXT);
        }
    }
    if (setup_first_finish) {
        init_holidays(0, sched_year);
        if (first_finish_hook) first_finish_hook();
    }
    undo_enabled = undo_was;
    repaint_on = drawing;
    if (page_type) {
        if (acad_sched)
            if (page_rec *first = first_type_page()) goto_page(first, 1);
        show_infobox();
        int next = acad_sched ? wizard_step + 2 : wizard_step + 1;
        if (next > setup_tab_count()) next = setup_tab_count();
        close_general_setup(1);
        setup_modal = 0;
        setup_wizard_tab = next;
        show_general_setup(-2);
        setup_wizard_tab = 0;
    } else if (before && cpg != before) {
        goto_page(before, 1);
    }
    full_redraw();
    return 1;
}

// ===========================================================================
// Staff of a site schedule
// ===========================================================================

static std::vector<obj_rec *> group_places; // the places add_ost left in the side list

int staff_holds_site(const staff_rec *person, int site) {
    for (int i = 0; person && i < SITE_SLOTS_PER_PERSON && person->sites[i]; i++)
        if (person->sites[i] == site) return 1;
    return 0;
}

int add_cur_site_to_staff(staff_rec *person) {
    if (!person) return 0;
    for (int i = 0; i < SITE_SLOTS_PER_PERSON; i++) {
        if (person->sites[i] == cur_site) return 1;
        if (!person->sites[i]) {
            person->sites[i] = (int16_t)cur_site;
            if (i + 1 < SITE_SLOTS_PER_PERSON) person->sites[i + 1] = 0;
            return 1;
        }
    }
    return 0;
}

int add_ost(staff_rec *person) {
    if (!person) return 0;
    for (obj_rec *o = staff_list; o; o = o->next) o->mark = 0;
    for (obj_rec *o = group_staff; o; o = o->next) o->mark = 1;
    // The person's place in the group list; a placeholder keeps it.
    obj_rec **link = &group_staff;
    obj_rec *after = nullptr;
    while (*link && *link != person) {
        if (find_obj(OBJ_STAFF, (*link)->id)) after = find_obj(OBJ_STAFF, (*link)->id);
        link = &(*link)->next;
    }
    if (*link) {
        obj_rec *hold = new obj_rec{};
        group_places.push_back(hold);
        hold->id = person->id;
        str_copy_n(person->name, hold->name, NAME_SIZE - 1);
        hold->mark = 2;
        hold->next = person->next;
        *link = hold;
    }
    if (after) {
        person->next = after->next;
        after->next = person;
    } else {
        person->next = staff_list;
        staff_list = person;
    }
    obj_index_forget(OBJ_STAFF);
    add_cur_site_to_staff(person);
    term_printf("add_ost:  %d  %s   aft  %d %s\n", person->id, person->name, after ? after->id : 0,
                after ? after->name : "");
    return 1;
}

int (*group_staff_fetch)(const char *path);
static char group_staff_login[sizeof settings.web_login]; // the login the side list was read for
static unsigned char group_staff_loading;

void free_group_staff() {
    obj_rec *r = group_staff;
    group_staff = nullptr;
    while (r) {
        obj_rec *next = r->next;
        auto at = std::find(group_places.begin(), group_places.end(), r);
        if (at != group_places.end()) {
            group_places.erase(at);
            delete r;
        } else {
            free_obj(r, OBJ_STAFF, 0);
        }
        r = next;
    }
    group_staff_login[0] = 0;
}

// The reply is read as a schedule file whose staff records fill an emptied
// staff list; nothing else of the file reaches the open schedule.
static obj_rec *read_group_file(const char *path) {
    FILE *f = fopen(path, "rb");
    if (!f) return nullptr;
    obj_rec *own = staff_list;
    staff_list = nullptr;
    obj_index_forget(OBJ_STAFF);
    FILE *saved_fp = sch_fp;
    unsigned char saved_merge = merge_mode, saved_hold = refresh_hold;
    sch_fp = f;
    merge_mode = MERGE_STAFF_LIST;
    refresh_hold = 1;
    load_schedule();
    refresh_hold = saved_hold;
    merge_mode = saved_merge;
    sch_fp = saved_fp;
    fclose(f);
    obj_rec *read = staff_list;
    staff_list = own;
    obj_index_forget(OBJ_STAFF);
    return read;
}

int load_group_staff() {
    if (group_staff_loading || !cur_site || !group_staff_fetch || !tmp_fn) return 0;
    if (group_staff && !strcmp(group_staff_login, settings.web_login)) return 0;
    group_staff_loading = 1;
    std::string path = tmp_fn;
    obj_rec *read = group_staff_fetch(path.c_str()) ? read_group_file(path.c_str()) : nullptr;
    remove(path.c_str());
    if (!read) {
        group_staff_loading = 0;
        return 0;
    }
    free_group_staff();
    group_staff = read;
    snprintf(group_staff_login, sizeof group_staff_login, "%s", settings.web_login);
    // The group's people already on the staff list, working elsewhere, are
    // there: they are not offered again.
    int people = 0;
    for (obj_rec *g = group_staff; g; g = g->next) {
        people++;
        if (!g->unid) continue;
        for (obj_rec *o = staff_list; o; o = o->next)
            if (o->unid == g->unid && !staff_holds_site((staff_rec *)o, cur_site)) {
                g->unid = 0;
                break;
            }
    }
    term_printf("load_group_staff: %d people\n", people);
    group_staff_loading = 0;
    return 1;
}
