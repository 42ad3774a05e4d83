// The painters' row lists and the service-day caches (see row_list.h).
//
// An away service shown on the schedule (a negative line count: that many
// slot rows) has nobody assigned cell by cell: a person's own day value
// with day code 7 and the service's id puts the person there, and the slot
// rows are filled from those day values. A person linked to a loaded
// schedule of another group is there too when away there on a service of
// the same kind (see same_away_service); the slot marks such a day in its
// link_marks, which the painters draw faded. The fill is cached per service
// for half a second, so that a repaint does not rebuild it for every cell;
// an assignment made since the last fill makes the next one rebuild at
// once, so that it shows at the next repaint.
#include "model/row_list.h"

#include <cstring>
#include <map>
#include <vector>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/day_codes.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "model/xsched_links.h"
#include "platform/system.h"
#include "shell/settings.h"

obj_rec *page_rows[ROW_LIST_MAX + 1];
obj_rec *row_list_other[ROW_LIST_MAX + 1];
obj_rec **row_list_cache;
unsigned char row_window_filter;
int linked_away_id;
obj_rec *linked_row;
[[maybe_unused]] static const int linked_row_watched = watch_record(&linked_row);

namespace {

// The overflow of one slot line: per level, the person id of each day index.
struct overflow_rec {
    int levels = 0;                        // the levels the last fill used
    std::vector<std::vector<int16_t>> ids; // level 1 first
};
std::map<int, overflow_rec> overflow; // by slot line id
// An away service's last fill: when, and what it was made from. Kept per
// service, so that the slot rows of two services on one page do not make
// each other's fill stale at every repaint.
struct fill_stamp_rec {
    uint32_t ms;
    int32_t assign_count; // assign_change_count at the fill
    int32_t jd, ndays;    // the page's days
};
std::map<int, fill_stamp_rec> fill_stamps; // by service id

// The slot's overflow table, null while no fill gave it one.
const overflow_rec *overflow_table_of(const service_rec *slot) {
    auto it = slot ? overflow.find(slot->id) : overflow.end();
    return it == overflow.end() ? nullptr : &it->second;
}

} // namespace

int line_listed(const service_rec *svc, const service_rec *line, int position) {
    if (!line) return 0;
    if (svc && svc->cond && svc->nlines > 0 && position > 1 && !(person_view && away_picker_mode != 1))
        return 0;
    if (row_window_filter && cpg) {
        int first = cpg->jd, last = cpg->jd + cpg->ndays;
        if (!svc_active_on(line, last) && !svc_active_on(line, first)) return 0;
    }
    return 1;
}

// The lines of call (2) or shift (3) services into rows (room for max + 1),
// null-ended; their number.
static int list_lines(obj_rec **rows, int max, int page_type) {
    int n = 0;
    for (obj_rec *o = service_list; o && n < max; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!(page_type == PAGE_SHIFT ? s->call_type == -1 : s->call_type > 0)) continue;
        int position = 0;
        for (int k = 0, slots = svc_line_slots(s); k < slots && n < max; k++) {
            const service_rec *l = (const service_rec *)find_obj(OBJ_LINE, s->members[k]);
            if (!l) continue;
            position++;
            if (line_listed(s, l, position)) rows[n++] = (obj_rec *)l;
        }
    }
    rows[n] = nullptr;
    return n;
}

int build_row_list(obj_rec **rows, int page_type) {
    if (!rows) return 0;
    if (page_type == 9) {
        int n = 0;
        for (obj_rec *o = clinic_list; o && n < ROW_LIST_MAX; o = o->next) rows[n++] = o;
        return 0;
    }
    if (page_type == -1) {
        if (acad_sched) return 0;
        page_type = PAGE_CALL;
    }
    return list_lines(rows, ROW_LIST_MAX, page_type);
}

int row_list_cached(obj_rec **items) {
    if (row_list_cache) {
        int n = 0;
        while (n < ROW_LIST_MAX && row_list_cache[n]) n++;
        return n;
    }
    if (!items) return 0;
    row_list_cache = items;
    int n = build_row_list(items, PAGE_CALL);
    if (acad_sched && settings.block_shift_rows) n += list_lines(items + n, ROW_LIST_MAX - n, PAGE_SHIFT);
    return n;
}

// The other schedule's away service of a linked person on the day, or
// null: of the links whose person is away there (day code 7), the last,
// as availability lets the last link that answers count.
static const obj_rec *linked_away_service(const staff_rec *person, int day_index) {
    xsched_link_rec links[XSCHED_MAX_LINKS];
    int n = xsched_person_links(person, links, XSCHED_MAX_LINKS);
    const obj_rec *away = nullptr;
    for (int i = 0; i < n; i++) {
        int there = xsched_day_index(&links[i], day_index);
        if (!there) continue;
        int v = (uint16_t)links[i].other->days->v[there];
        if ((v & 15) != DC_AWAY) continue;
        if (const obj_rec *o = find_xsched_obj(OBJ_SERVICE, (v >> 4) & 0xfff, &links[i])) away = o;
    }
    return away;
}

// Whether an away service of another schedule stands for one of this
// schedule: the same name, or both names begin with a capital V (the
// groups name their vacations differently).
static int same_away_service(const obj_rec *other, const obj_rec *own) {
    if (!strcmp(other->name, own->name)) return 1;
    return other->name[0] == 'V' && own->name[0] == 'V';
}

int person_on_service_day(int service_id, int day_index, staff_rec *person) {
    if (!person) return 0;
    person->via_link = 0;
    if (day_index < 1 || day_index > DAY_LAST_INDEX) return 0;
    // A linked person need not have day values here.
    int v = person->days ? (uint16_t)person->days->v[day_index] : 0;
    if ((v & 15) == DC_AWAY && ((v >> 4) & 0xfff) == service_id) return 1;
    const obj_rec *other = linked_away_service(person, day_index);
    const obj_rec *own = other ? find_obj(OBJ_SERVICE, service_id) : nullptr;
    if (!own || !same_away_service(other, own)) return 0;
    person->via_link = 1;
    return 1;
}

int find_staff_assigned(int service_id, int day_index, staff_rec **out) {
    int n = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        staff_rec *p = (staff_rec *)o;
        if (!person_on_service_day(service_id, day_index, p)) continue;
        if (!out) return p->id;
        if (n < AWAY_PEOPLE_MAX) out[n++] = p;
    }
    return out ? n : 0;
}

staff_rec *first_staff_assigned(int service_id, int day_index) {
    for (obj_rec *o = staff_list; o; o = o->next)
        if (person_on_service_day(service_id, day_index, (staff_rec *)o)) return (staff_rec *)o;
    return nullptr;
}

int count_overflow(const service_rec *slot, int day_index, staff_rec **out) {
    if (!slot || slot->parent <= 0) return 0;
    const overflow_rec *table = overflow_table_of(slot);
    if (!table || !table->levels) return 0;
    const overflow_rec &o = *table;
    if (day_index == 0) return !o.ids.empty();
    int n = 0;
    for (int level = 0; level < (int)o.ids.size() && level < 99; level++) {
        int id = o.ids[level][day_index];
        if (!id) break;
        if (out) out[n] = (staff_rec *)find_obj(OBJ_STAFF, id);
        n++;
    }
    return n;
}

int overflow_levels(const service_rec *slot) {
    const overflow_rec *table = overflow_table_of(slot);
    return table ? table->levels : 0;
}

int slot_staff_count(const service_rec *slot, int day_index) {
    int own = slot && slot->days && day_index >= 1 && day_index <= DAY_LAST_INDEX && slot->days->v[day_index];
    return count_overflow(slot, day_index, nullptr) + own;
}

int refresh_service_day_cache(service_rec *row, int row_number) {
    if (!row || !cpg) return 0;
    service_rec *svc = row->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, row->parent) : row;
    if (!svc || svc->nlines >= 0) return 0;
    uint32_t now = plat_tick_count();
    auto kept = fill_stamps.find(svc->id);
    if (kept != fill_stamps.end()) {
        const fill_stamp_rec &f = kept->second;
        if (now >= f.ms && now - f.ms <= 500 && assign_change_count == f.assign_count && cpg->jd == f.jd &&
            cpg->ndays == f.ndays)
            return 0;
    }
    fill_stamps[svc->id] = {now, assign_change_count, cpg->jd, cpg->ndays};
    int d0 = day_offset(cpg->jd), d1 = d0 + cpg->ndays;
    if (d0 < 1) d0 = 1;
    if (d1 > DAY_LAST_INDEX) d1 = DAY_LAST_INDEX;
    int slots = -svc->nlines;
    for (int k = 0; k < slots && k < MAX_MEMBERS; k++)
        if (svc->members[k] == row->id) row_number -= k;
    obj_rec *selected = cur_row;
    std::vector<service_rec *> lines(slots, nullptr);
    for (int j = 0; j < slots && j < MAX_MEMBERS; j++) {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[j]);
        if (!l && row_number > 0) {
            select_row(row_number + j);
            l = (service_rec *)cur_row;
        }
        lines[j] = l;
        if (!l) continue;
        // A slot made by the row walk has no day row until it is filled.
        if (!l->days) l->base_days = l->days = new_day_array(l->id);
        overflow_rec &o = overflow[l->id];
        o.levels = 0;
        if (!o.ids.empty())
            for (int i = d0; i <= d1; i++) o.ids[0][i] = 0;
        if (l->days)
            for (int i = d0; i <= d1; i++) l->days->v[i] = 0;
        // A mark left from the last fill would fade whoever comes next.
        if (l->link_marks)
            for (int i = d0; i <= d1; i++) l->link_marks->v[i] = 0;
    }
    staff_rec *people[AWAY_PEOPLE_MAX];
    for (int i = d0; i <= d1; i++) {
        int n = find_staff_assigned(svc->id, i, people);
        for (int k = 0; k < n && slots > 0; k++) {
            service_rec *l = lines[k % slots];
            if (!l) continue;
            int level = k / slots;
            if (level == 0) {
                if (l->days) l->days->v[i] = (int16_t)people[k]->id;
                if (people[k]->via_link && !l->link_marks) l->link_marks = new_day_array(l->id);
                if (people[k]->via_link && l->link_marks) l->link_marks->v[i] = LINK_MARK;
                continue;
            }
            if (level > 99) continue;
            overflow_rec &o = overflow[l->id];
            while ((int)o.ids.size() < level) o.ids.emplace_back(DAY_LAST_INDEX + 1, 0);
            o.ids[level - 1][i] = (int16_t)people[k]->id;
            if (level < (int)o.ids.size()) o.ids[level][i] = 0;
            if (level > o.levels) o.levels = level;
        }
    }
    cur_row = selected;
    return 0;
}

int refresh_slot_row(obj_rec *row, int row_number) {
    if (acad_sched || person_view || !row || find_obj(OBJ_LINE, row->id) != row) return 0;
    service_rec *slot = (service_rec *)row;
    const service_rec *svc =
        slot->parent > 0 ? (const service_rec *)find_obj(OBJ_SERVICE, slot->parent) : nullptr;
    if (!svc || svc->nlines >= 0 || !svc->vons || svc->cond) return 0;
    refresh_service_day_cache(slot, row_number);
    return 1;
}

int shown_via_link(const service_rec *line, int index, const staff_rec *single) {
    if (single) return single->via_link;
    return line && line->link_marks && index >= 1 && index <= DAY_LAST_INDEX &&
           line->link_marks->v[index] == LINK_MARK;
}

int linked_service_rows(service_rec *row, day_array_rec **arrays_out, int row_number, void **notes_out,
                        service_rec **recs_out) {
    linked_away_id = 0;
    if (person_view || acad_sched || !row) return 0;
    service_rec *master = row->parent > 0 ? (service_rec *)find_obj(OBJ_SERVICE, row->parent) : row;
    if (!master) return 0;
    for (int i = 0; i < LINKED_MAX; i++) {
        if (arrays_out) arrays_out[i] = nullptr;
        if (notes_out) notes_out[i] = nullptr;
        if (recs_out) recs_out[i] = nullptr;
    }
    if (master->cond) {
        if (master->nlines <= 0) {
            if (master->vons) {
                linked_away_id = master->id;
                return -1;
            }
            master->cond = 0;
            return 0;
        }
        linked_row = row;
        int n = 0;
        for (int k = 0; k <= master->nlines && k < MAX_MEMBERS && n < LINKED_MAX; k++) {
            service_rec *l = (service_rec *)find_obj(OBJ_LINE, master->members[k]);
            if (!l || !l->days) continue;
            if (notes_out) notes_out[n] = l->notes;
            if (recs_out) recs_out[n] = l;
            if (arrays_out) arrays_out[n] = l->days;
            n++;
        }
        return n;
    }
    if (master->vons && master->nlines < 0) {
        linked_away_id = master->id;
        if (row_number > 0 && master->members[0] == row->id) refresh_service_day_cache(row, row_number);
        return count_overflow(row, 0, nullptr) ? -2 : 0;
    }
    return 0;
}

void forget_service_caches() {
    overflow.clear();
    fill_stamps.clear();
}
