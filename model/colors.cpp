// Colour coding of staff types, sites and cross-cover rotations.
//
// Every assignment walks its list in order and gives each automatic
// record the least used slot so far (the lowest on a tie), so that the
// colours spread evenly; a slot the user chose counts like any other.
#include "model/colors.h"

#include <vector>

#include "model/calendar.h"
#include "model/cross_cover.h"
#include "model/group_palette.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/print_pass.h"
#include "shell/settings.h"

uint8_t type_color_table[TYPE_COLOR_IDS];
type_color_pair type_color_extra[TYPE_COLOR_EXTRA];
int type_color_extra_count;
uint8_t site_palette[SITE_COLOR_SLOTS] = {40, 18, 41, 42};
static uint8_t site_colors[SITE_COLOR_IDS]; // by site id, 0 when not noted

// The least used of n slots counted in uses (from first on), the lowest on a tie.
static int least_used(const int *uses, int first, int n) {
    int best = first;
    for (int i = first + 1; i < first + n; i++)
        if (uses[i] < uses[best]) best = i;
    return best;
}

void choose_site_palette(int block_schedule) {
    static const uint8_t block[SITE_COLOR_SLOTS] = {13, 9, 4, 40}, call[SITE_COLOR_SLOTS] = {40, 18, 41, 42};
    for (int i = 0; i < SITE_COLOR_SLOTS; i++) site_palette[i] = block_schedule ? block[i] : call[i];
}

// ===========================================================================
// Staff types
// ===========================================================================

// Remembers the colour of a staff type id above the table's range.
static void note_extra(int id, uint8_t color) {
    for (int i = 0; i < type_color_extra_count; i++)
        if (type_color_extra[i].id == id) {
            type_color_extra[i].color = color;
            return;
        }
    if (type_color_extra_count < TYPE_COLOR_EXTRA) type_color_extra[type_color_extra_count++] = {id, color};
}

void assign_type_colors(uint8_t *table) {
    if (table)
        for (int i = 0; i < TYPE_COLOR_IDS; i++) table[i] = COLOR_PLAIN;
    int types = 0;
    for (obj_rec *o = skill_list; o; o = o->next) types++;
    int uses[TYPE_COLOR_SLOTS] = {0};
    for (obj_rec *o = skill_list; o; o = o->next) {
        skill_rec *t = (skill_rec *)o;
        int slot =
            t->group >= 0 && t->group < TYPE_COLOR_SLOTS ? t->group : least_used(uses, 0, TYPE_COLOR_SLOTS);
        uses[slot]++;
        t->color = (uint8_t)group_palette[slot];
        if (t->id >= TYPE_COLOR_IDS)
            note_extra(t->id, t->color);
        else if (table && types >= 2 && t->id >= 0)
            table[t->id] = t->color;
    }
}

int color_of_id(int id, const uint8_t *table) {
    if (id >= 0 && id < TYPE_COLOR_IDS) return table ? table[id] : (int)COLOR_PLAIN;
    for (int i = 0; i < type_color_extra_count; i++)
        if (type_color_extra[i].id == id) return type_color_extra[i].color;
    return COLOR_PLAIN;
}

// ===========================================================================
// Sites and what takes their colours
// ===========================================================================

int site_color_of(int site_id) {
    if (site_id == -1) return COLOR_NO_SITE;
    if (site_id <= 0 || site_id >= SITE_COLOR_IDS || !site_colors[site_id]) return COLOR_PLAIN;
    return site_colors[site_id];
}

void assign_site_colors(int keep_slots) {
    for (uint8_t &c : site_colors) c = 0;
    int uses[SITE_COLOR_SLOTS] = {0};
    for (obj_rec *o = site_list; o; o = o->next) {
        site_rec *s = (site_rec *)o;
        if (s->id == -1) {
            s->color = COLOR_NO_SITE;
            continue;
        }
        bool own = s->group >= 0 && s->group < SITE_COLOR_SLOTS;
        int slot = own ? s->group : least_used(uses, 0, SITE_COLOR_SLOTS);
        uses[slot]++;
        s->color = site_palette[slot];
        if (keep_slots && settings.track_chgs) s->group = (int8_t)slot;
        if (s->id > 0 && s->id < SITE_COLOR_IDS) site_colors[s->id] = s->color;
    }
    if (acad_sched) {
        for (obj_rec *o = service_list; o; o = o->next) {
            service_rec *r = (service_rec *)o;
            r->color = (uint8_t)site_color_of(r->site);
        }
        return;
    }
    for (obj_rec *o = line_list; o; o = o->next) {
        service_rec *l = (service_rec *)o;
        const service_rec *master =
            l->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, l->parent) : nullptr;
        if (!master) continue;
        if (master_service_of_line(l, master)) {
            l->color = COLOR_COMBINED;
            continue;
        }
        l->site = master->site;
        l->color = (uint8_t)site_color_of(l->site);
    }
}

site_rec *line_site(const service_rec *line) {
    if (!line) return nullptr;
    const service_rec *master =
        line->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, line->parent) : nullptr;
    const service_rec *of = master ? master : line;
    // Looked up each time: the few sites are walked faster than a cached
    // pointer could be proved alive after a site was removed.
    return of->site != 0 ? (site_rec *)find_obj(OBJ_SITE, of->site) : nullptr;
}

int shift_color(const service_rec *line) {
    if (!line) return COLOR_PLAIN;
    if (master_service_of(line)) return COLOR_COMBINED;
    const site_rec *s = line_site(line);
    return s && s->color ? (int)s->color : (int)COLOR_PLAIN;
}

// ===========================================================================
// Cross-cover rotations
// ===========================================================================

void clear_shown_marks() {
    if (print_painting) return;
    // Only the shown bit: bit 1 (the footnote is listed) is the user's.
    for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->legend &= (uint8_t)~1;
    for (obj_rec *o = line_list; o; o = o->next) ((service_rec *)o)->legend &= (uint8_t)~1;
}

// Marks (in named, by rotation id) every rotation that some person's
// cross-cover days name, groups expanded.
static void mark_named_rotations(std::vector<uint8_t> &named) {
    int16_t ids[MAX_XCOV_MEMBERS];
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *p = (const staff_rec *)o;
        if (!p->xc_days) continue;
        for (int d = 20; d <= DAY_LAST_INDEX; d++) {
            int v = p->xc_days->v[d];
            if (v <= 0) continue;
            int n = expand_group(v, ids, 0, MAX_XCOV_MEMBERS);
            for (int i = 0; i < n; i++)
                if (ids[i] > 0 && (size_t)ids[i] < named.size()) named[(size_t)ids[i]] = 1;
        }
    }
}

// One pass over the "From" rotations: those without a slot get the least
// used one; with named given, only rotations it marks get one and the
// others lose their direction. Returns the slots given.
static int give_slots(int *uses, const std::vector<uint8_t> *named) {
    int given = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *r = (service_rec *)o;
        if (r->xcov != XC_FROM || r->xccu) continue;
        if (named && !((size_t)r->id < named->size() && (*named)[(size_t)r->id])) {
            r->xcov = XC_NONE;
            continue;
        }
        int slot = least_used(uses, 1, XC_COLOR_SLOTS);
        uses[slot]++;
        r->xccu = (uint8_t)slot;
        given++;
    }
    return given;
}

int assign_color_slots() {
    int uses[XC_COLOR_SLOTS + 1] = {0};
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *r = (service_rec *)o;
        if (r->xcov != XC_FROM)
            r->xccu = 0;
        else if (r->xccu > XC_COLOR_SLOTS)
            r->xccu = 0;
        else if (r->xccu)
            uses[r->xccu]++;
    }
    clear_shown_marks();
    for (obj_rec *o = xcov_list; o; o = o->next) ((xcov_rec *)o)->colors_done = 0;
    int given = give_slots(uses, nullptr);
    if (given >= XC_COLOR_SLOTS) {
        // Too many to tell apart: only the rotations someone covers keep a
        // slot, and a "From" rotation nobody covers gives up its direction.
        for (int &u : uses) u = 0;
        for (obj_rec *o = service_list; o; o = o->next) ((service_rec *)o)->xccu = 0;
        int top = 0;
        for (obj_rec *o = service_list; o; o = o->next) top = o->id > top ? o->id : top;
        std::vector<uint8_t> named((size_t)top + 1, 0);
        mark_named_rotations(named);
        given = give_slots(uses, &named);
    }
    if (given > 0)
        for (obj_rec *o = xcov_list; o; o = o->next) {
            xcov_rec *g = (xcov_rec *)o;
            for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++) {
                const service_rec *m = (const service_rec *)find_obj(OBJ_SERVICE, g->members[i]);
                g->member_colors[i] = m ? m->xccu : 0;
            }
            g->colors_done = 1;
        }
    return given;
}
