// The object store: twelve singly linked lists of records, their creation
// with each kind's defaults, the lookups by id, unique id and text, the
// deletion (with the held list while changes are tracked), reordering, and
// the reset of the whole document.
//
// Index (each part begins at its banner below):
//   - Store state
//   - Sizes and kinds
//   - The index by kind, id and unique id
//   - The kept tails of the lists
//   - Lookups
//   - Defaults of new records
//   - Deletion and freeing
//   - Order
//   - Reset
#include "model/objects.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "model/abbr.h"
#include "model/blocks.h"
#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/id_repair.h"
#include "model/display_name.h"
#include "model/entry.h"
#include "model/group_palette.h"
#include "model/load_mode.h"
#include "model/memory.h"
#include "model/notes.h"
#include "model/record_hooks.h"
#include "model/row_code.h"
#include "model/rows.h"
#include "model/sel_list.h"
#include "model/shift_times.h"
#include "model/sort_rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

// ==== Store state ====

obj_rec *page_list, *staff_list, *service_list, *skill_list, *hotspot_list, *xcov_list, *line_list,
    *pattern_list, *clinic_list, *site_list, *rule_list;

obj_rec **const obj_lists[OBJ_KINDS] = {&page_list,    &staff_list,   &service_list, nullptr,
                                        &skill_list,   &hotspot_list, &xcov_list,    &line_list,
                                        &pattern_list, &clinic_list,  &site_list,    &rule_list};

const char *const obj_codes[OBJ_KINDS] = {"pg", "hu", "ro", nullptr, "sk", "pb",
                                          "xc", "sh", "pa", "cl",    "si", "ru"};
const char *const obj_sections[OBJ_KINDS] = {"page", "staff", "service", nullptr,  "skill", nullptr,
                                             "xcov", "xln",   "pattern", "clinic", "site",  "rule"};

int32_t next_obj_id[OBJ_KINDS] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1};
int32_t nuid = 1;
obj_rec *found_obj;
const char *found_text;
obj_rec *found_prev;
int match_count;
obj_rec *held_list;
obj_rec *ost_list;
unsigned char loose_match;
unsigned char drag_moves_days;
obj_rec ***list_tails;
int load_depth;
unsigned char lists_changed;
unsigned char lines_changed;
unsigned char abbr_match;
int cleared_documents;
int page_extract;

int32_t assign_change_count;
int32_t list_change_count;
int32_t record_change_count;

namespace {

// Staff type ids from this value on take no part in the grouping by type.
const int GROUPING_TYPE_LIMIT = 520;
// move_obj looks at no more records than this.
const int MOVE_WALK_LIMIT = 2000;

unsigned char type_move_guard; // raised while move_obj regroups staff by type

int valid_kind(int kind) {
    return kind >= 0 && kind < OBJ_KINDS && kind != OBJ_NONE3;
}

obj_rec **list_head(int kind) {
    return valid_kind(kind) ? obj_lists[kind] : nullptr;
}

// The first month of the schedule year: the academic start month in block
// schedules, January in call schedules.
int first_month() {
    return acad_sched ? acad_start_month : 1;
}

} // namespace

// ==== Sizes and kinds ====

int obj_size(int kind) {
    switch (kind) {
    case OBJ_PAGE:
        return sizeof(page_rec);
    case OBJ_STAFF:
        return sizeof(staff_rec);
    case OBJ_SERVICE:
    case OBJ_LINE:
    case OBJ_CLINIC:
        return sizeof(service_rec);
    case OBJ_SKILL:
        return sizeof(skill_rec);
    case OBJ_HOTSPOT:
        return sizeof(hotspot_rec);
    case OBJ_XCOV:
        return sizeof(xcov_rec);
    case OBJ_PATTERN:
        return sizeof(pattern_rec);
    case OBJ_SITE:
        return sizeof(site_rec);
    case OBJ_RULE:
        return sizeof(rule_rec);
    default:
        return 0;
    }
}

int kind_has_unid(int kind) {
    return valid_kind(kind) && kind != OBJ_HOTSPOT && kind != OBJ_XCOV;
}

view_content_rec *obj_view_content(obj_rec *r, int kind) {
    if (!r) return nullptr;
    switch (kind) {
    case OBJ_STAFF:
        return &((staff_rec *)r)->vc;
    case OBJ_SERVICE:
    case OBJ_LINE:
    case OBJ_CLINIC:
        return &((service_rec *)r)->vc;
    case OBJ_SKILL:
        return &((skill_rec *)r)->vc;
    default:
        return nullptr;
    }
}

// ==== The index by kind, id and unique id ====
//
// The lists stay what the program walks and orders; beside each list a hash
// index answers find_obj and find_obj_uid in constant time. The store keeps
// it with its own changes (new_obj, unlink_obj, free_obj, move_obj, the list
// resets), and code that gives a record a new id or unique id in place tells
// it (obj_index_rekey). It never answers on trust alone: an entry counts only
// while its record still carries the key, a key held by two records is
// always looked up by walking (the first in list order wins, as a walk
// finds it), and a miss walks the list, so that a record linked in by hand
// is still found, and then indexed. No entry outlives its record: freeing a
// record drops it. An index is built for one list head; each kind keeps two,
// for the open lists and another set swapped in beside them (another year,
// an imported schedule), so that going back and forth builds nothing.

namespace {

struct list_index {
    bool built = false;
    obj_rec *head = nullptr; // the list head it was built for
    unsigned long used = 0;  // when it last answered, to choose the one to rebuild
    std::unordered_map<int32_t, obj_rec *> by_id, by_unid;
    std::unordered_set<int32_t> dup_ids, dup_unids;                  // keys held by more than one record
    std::unordered_map<obj_rec *, std::pair<int32_t, int32_t>> keys; // the keys each record is under
    // by_id again for the ids below DENSE_IDS, indexed by the id: a repaint
    // looks records up by id tens of thousands of times, and hashing each
    // cost more than the rest of the lookup.
    std::vector<obj_rec *> dense;
};
enum { DENSE_IDS = 1 << 16 };
enum { INDEXES_PER_KIND = 2 };
list_index obj_index[OBJ_KINDS][INDEXES_PER_KIND];
unsigned long index_clock;

const int32_t NO_KEY = INT32_MIN;

// Copies by_id's entry for the id (or its absence) into the dense table.
void mirror_id(list_index &x, int32_t id) {
    if (id <= 0 || id >= DENSE_IDS) return;
    auto a = x.by_id.find(id);
    obj_rec *r = a == x.by_id.end() ? nullptr : a->second;
    if ((size_t)id >= x.dense.size()) {
        if (!r) return;
        x.dense.resize((size_t)id + 1 > 2 * x.dense.size() ? (size_t)id + 1 : 2 * x.dense.size());
    }
    x.dense[(size_t)id] = r;
}

void drop_from(list_index &x, obj_rec *r) {
    auto k = x.keys.find(r);
    if (k == x.keys.end()) return;
    auto a = x.by_id.find(k->second.first);
    if (a != x.by_id.end() && a->second == r) {
        x.by_id.erase(a);
        mirror_id(x, k->second.first);
    }
    auto b = x.by_unid.find(k->second.second);
    if (b != x.by_unid.end() && b->second == r) x.by_unid.erase(b);
    x.keys.erase(k);
}

// Drops a record from every index of its kind.
void index_drop(int kind, obj_rec *r) {
    if (kind < 0 || kind >= OBJ_KINDS) return;
    for (list_index &x : obj_index[kind]) drop_from(x, r);
}

// Puts one key of a record; a key already held by another record that
// still carries it becomes a duplicate key (always walked).
int32_t put_key(std::unordered_map<int32_t, obj_rec *> &map, std::unordered_set<int32_t> &dups, int32_t key,
                obj_rec *r, bool is_unid) {
    if (key == 0) return NO_KEY;
    auto [at, fresh] = map.try_emplace(key, r);
    if (!fresh && at->second != r) {
        int32_t held = is_unid ? at->second->unid : at->second->id;
        if (held == key)
            dups.insert(key);
        else
            at->second = r;
    }
    return key;
}

// Whether the record's entries already stand as putting it again would leave
// them: it is under its present keys and each map answers it for them. (A
// snapshot read back tells the index of every record it reads.)
bool indexed_as_is(const list_index &x, const obj_rec *r, int kind) {
    auto k = x.keys.find(const_cast<obj_rec *>(r));
    if (k == x.keys.end()) return false;
    int32_t id = r->id ? r->id : NO_KEY;
    int32_t unid = kind_has_unid(kind) && r->unid ? r->unid : NO_KEY;
    if (k->second != std::pair<int32_t, int32_t>{id, unid}) return false;
    auto answers = [r](const std::unordered_map<int32_t, obj_rec *> &map, int32_t key) {
        if (key == NO_KEY) return true;
        auto a = map.find(key);
        return a != map.end() && a->second == r;
    };
    return answers(x.by_id, id) && answers(x.by_unid, unid);
}

void index_put(list_index &x, obj_rec *r, int kind) {
    if (indexed_as_is(x, r, kind)) return;
    drop_from(x, r);
    int32_t id = put_key(x.by_id, x.dup_ids, r->id, r, false);
    if (id != NO_KEY) mirror_id(x, id);
    int32_t unid = kind_has_unid(kind) ? put_key(x.by_unid, x.dup_unids, r->unid, r, true) : NO_KEY;
    x.keys[r] = {id, unid};
}

void index_build(list_index &x, int kind) {
    x = list_index{};
    x.head = *obj_lists[kind];
    for (obj_rec *r = x.head; r; r = r->next) index_put(x, r, kind);
    x.built = true;
}

// The index built for the kind's list as it is, or null.
list_index *live_index(int kind) {
    if (!valid_kind(kind)) return nullptr;
    for (list_index &x : obj_index[kind])
        if (x.built && x.head == *obj_lists[kind]) return &x;
    return nullptr;
}

// The kind's index for its list as it is, built in place of the one used
// least recently when there is none.
list_index *index_of(int kind) {
    list_index *x = live_index(kind);
    if (!x) {
        list_index *pair = obj_index[kind];
        x = !pair[0].built                 ? &pair[0]
            : !pair[1].built               ? &pair[1]
            : pair[0].used <= pair[1].used ? &pair[0]
                                           : &pair[1];
        index_build(*x, kind);
    }
    x->used = ++index_clock;
    return x;
}

} // namespace

void obj_index_rekey(int kind, obj_rec *r) {
    list_index *x = live_index(kind);
    if (x && r) index_put(*x, r, kind);
}

void obj_index_forget(int kind) {
    if (kind < 0 || kind >= OBJ_KINDS) return;
    for (list_index &x : obj_index[kind]) x = list_index{};
}

void obj_index_forget_all() {
    for (int kind = 0; kind < OBJ_KINDS; kind++) obj_index_forget(kind);
}

// ==== The kept tails of the lists ====
//
// Every paint appends hover regions to the hot-spot list, one per tab,
// button and cell, and people or pages made one by one append to theirs:
// walking to the end for each would grow with the square of the list. A
// list's last record is kept for the list head it belongs to and trusted
// only while it still ends a list under that head (no next record): a list
// reordered or extended by hand leaves its old last record with a next one,
// and a list swapped for another has another head. The store forgets it
// when it unlinks or frees that record, and so does code that takes a
// record out of a list by hand (obj_tail_forget).

namespace {

obj_rec *kept_tail[OBJ_KINDS], *kept_head[OBJ_KINDS];

} // namespace

int32_t obj_tail_forgets[OBJ_KINDS];

void obj_tail_forget(int kind) {
    if (!valid_kind(kind)) return;
    kept_tail[kind] = kept_head[kind] = nullptr;
    obj_tail_forgets[kind]++;
}

obj_rec *obj_list_last(int kind) {
    obj_rec **head = list_head(kind);
    if (!head || !*head) return nullptr;
    obj_rec *t = kept_tail[kind];
    if (t && kept_head[kind] == *head && !t->next) return t;
    for (t = *head; t->next;) t = t->next;
    kept_tail[kind] = t;
    kept_head[kind] = *head;
    return t;
}

void obj_list_appended(int kind, obj_rec *r) {
    if (!valid_kind(kind) || !r) return;
    kept_tail[kind] = r;
    kept_head[kind] = *obj_lists[kind];
}

// ==== The records of a list as an array ====

namespace {

std::vector<obj_rec *> list_records[OBJ_KINDS];

void list_records_forget(int kind) {
    if (kind >= 0 && kind < OBJ_KINDS)
        list_records[kind].clear();
    else
        for (std::vector<obj_rec *> &v : list_records) v.clear();
}

} // namespace

std::vector<obj_rec *> &obj_list_gathered(int kind) {
    static std::vector<obj_rec *> none;
    if (!list_head(kind)) {
        none.clear();
        return none;
    }
    return list_records[kind];
}

const std::vector<obj_rec *> &obj_list_records(int kind) {
    walk_records(kind, 0, [](obj_rec *) {});
    return obj_list_gathered(kind);
}

// ==== Lookups ====

obj_rec *find_in_list(int id, obj_rec *first) {
    if (!id) return nullptr;
    for (obj_rec *r = first; r; r = r->next)
        if (r->id == id) return r;
    return nullptr;
}

obj_rec *find_obj(int kind, int id) {
    obj_rec **head = list_head(kind);
    if (!head || !id) return nullptr;
    list_index *x = index_of(kind);
    // Duplicate keys are rare: an empty set is not hashed into.
    bool dup = !x->dup_ids.empty() && x->dup_ids.count(id) != 0;
    if (!dup && id > 0 && id < DENSE_IDS) {
        obj_rec *d = (size_t)id < x->dense.size() ? x->dense[(size_t)id] : nullptr;
        if (d && d->id == id) return d;
    } else if (!dup) {
        auto it = x->by_id.find(id);
        if (it != x->by_id.end() && it->second->id == id) return it->second;
    }
    // A key held twice, or a record renumbered or linked in by hand: the
    // walk decides, and what it finds is indexed.
    obj_rec *r = find_in_list(id, *head);
    if (r && !dup) index_put(*x, r, kind);
    return r;
}

obj_rec *find_obj_prev(int kind, int id) {
    found_prev = nullptr;
    obj_rec **head = list_head(kind);
    if (!head || !id) return nullptr;
    obj_rec *prev = nullptr;
    for (obj_rec *r = *head; r; prev = r, r = r->next)
        if (r->id == id) {
            found_prev = prev;
            return r;
        }
    return nullptr;
}

obj_rec *find_obj_or_ost(int kind, int id, int *from_side) {
    if (from_side) *from_side = 0;
    obj_rec *r = find_obj(kind, id);
    if (!r && kind == OBJ_STAFF) {
        r = find_in_list(id, ost_list);
        if (r && from_side) *from_side = 1;
    }
    return r;
}

obj_rec *find_in_list_uid(int32_t unid, obj_rec *first) {
    for (obj_rec *r = first; r; r = r->next)
        if (r->unid == unid) return r;
    return nullptr;
}

obj_rec *find_obj_uid(int kind, int32_t unid) {
    obj_rec **head = list_head(kind);
    if (!head || !unid) return nullptr;
    list_index *x = index_of(kind);
    bool dup = !x->dup_unids.empty() && x->dup_unids.count(unid) != 0;
    if (!dup) {
        auto it = x->by_unid.find(unid);
        if (it != x->by_unid.end() && it->second->unid == unid) return it->second;
    }
    obj_rec *r = find_in_list_uid(unid, *head);
    if (r && !dup) index_put(*x, r, kind);
    return r;
}

int find_id_by_name(int kind, const char *text) {
    obj_rec **head = list_head(kind);
    if (!head || !text || !*text) return 0;
    for (obj_rec *r = *head; r; r = r->next)
        if (str_equal(r->name, text)) return r->id;
    return 0;
}

int find_obj_by_name(int kind, const char *text, int groups) {
    obj_rec **head = list_head(kind);
    if (!head || !text || !*text) return 0;
    for (obj_rec *r = *head; r; r = r->next)
        if (str_equal(r->name, text)) {
            found_obj = r;
            found_text = r->name;
            if (r->id) return r->id;
            break;
        }
    if (groups && kind == OBJ_SERVICE && str_find_char(text, '&') >= 0)
        return find_obj_by_name(OBJ_XCOV, text, 0);
    return 0;
}

// The displayed name of a record as a list shows it, with the calendar
// view switched off for the call.
static const char *list_display_name(const obj_rec *r) {
    unsigned char keep = calendar_view;
    calendar_view = 0;
    const char *t = obj_display_name(r);
    calendar_view = keep;
    return t;
}

int find_obj_by_text(int kind, const char *text) {
    obj_rec **head = list_head(kind);
    if (!head || !text || !*text) return 0;
    if (!(loose_match && abbr_match)) {
        int id = find_obj_by_name(kind, text, 0);
        if (id) return id;
    }
    if (kind != OBJ_PAGE && kind != OBJ_STAFF && kind != OBJ_SERVICE && kind != OBJ_LINE &&
        kind != OBJ_CLINIC)
        return 0;
    for (obj_rec *r = *head; r; r = r->next) {
        const char *matched = nullptr;
        if (str_equal_nocase(r->name, text)) {
            matched = r->name;
        } else if (abbr_match) {
            const char *shown = list_display_name(r);
            if (str_equal_nocase(shown, text)) matched = shown;
        }
        if (matched) {
            found_obj = r;
            found_text = matched;
            return r->id;
        }
    }
    return 0;
}

int text_match_switches_off() {
    return !loose_match && !abbr_match;
}

void squeeze_lower(const char *text, char *buf) {
    int n = 0;
    for (const char *p = text; *p && n < NAME_SIZE - 1; p++)
        if (*p != ' ') buf[n++] = char_lower(*p);
    buf[n] = 0;
}

int find_staff_by_text_loose(int kind, const char *text) {
    int id = find_obj_by_text(kind, text);
    if (id || kind != OBJ_STAFF || !text || !*text) return id;
    char want[NAME_SIZE], have[NAME_SIZE];
    squeeze_lower(text, want);
    for (obj_rec *r = staff_list; r; r = r->next) {
        squeeze_lower(r->name, have);
        if (str_equal(have, want)) {
            found_obj = r;
            found_text = r->name;
            return r->id;
        }
    }
    return 0;
}

int match_objs(int kind, const char *text, int flags) {
    if (flags == MATCH_EXACT) return find_obj_by_text(kind, text);
    match_count = 0;
    if (!valid_kind(kind) || !text || !*text) return 0;
    build_sel_list(kind);
    int first_id = 0, only_id = 0;
    for (int i = 0; i < sel_count; i++) {
        obj_rec *r = sel_objs[i];
        const char *matched = nullptr;
        if (!loose_match && str_prefix_nocase(text, r->name)) {
            matched = r->name;
        } else {
            const char *shown = list_display_name(r);
            if (str_prefix_nocase(text, shown)) matched = shown;
        }
        r->mark = matched ? 1 : 0;
        if (!matched) continue;
        found_obj = r;
        found_text = matched;
        match_count++;
        if (!first_id) first_id = r->id;
        only_id = r->id;
        if (flags & MATCH_FIRST) break;
    }
    if (flags & MATCH_FIRST) return first_id;
    return match_count == 1 ? only_id : 0;
}

const char *obj_name(int kind, int id) {
    obj_rec *r = find_obj(kind, id);
    return r ? r->name : nullptr;
}

obj_rec *first_obj(int kind) {
    obj_rec **head = list_head(kind);
    return head ? *head : nullptr;
}

obj_rec *last_obj(int kind) {
    obj_rec *r = first_obj(kind);
    while (r && r->next) r = r->next;
    return r;
}

page_rec *find_skill_page(int skill_id) {
    for (obj_rec *p = page_list; p; p = p->next)
        if (p->kind_field == PAGE_BLOCK && ((page_rec *)p)->staff_type == skill_id) return (page_rec *)p;
    return nullptr;
}

// ==== Defaults of new records ====

namespace {

void page_defaults(page_rec *p) {
    p->col_unit = acad_sched ? 3 : 0;
    for (int s = 0; s < VIEW_SLOTS; s++) {
        p->slot_cur_row[s] = s < 6 ? 1 : 0;
        p->col_width[s] = 80;
        p->name_width[s] = 80;
        p->row_height[s] = 24;
        p->head_height[s] = 40;
    }
    p->row_height[2] = 90;
    p->row_height[5] = 58;
    if (!acad_sched) {
        p->col_width[3] = 96;
        p->row_height[3] = 125;
    }
    p->web_publish = 1;
    p->photos = 1;
    p->apgc = 1;
    p->on_toolbar = 1;
    p->frame[3] = 14; // FRAM value 4: the N of N-day periods (value 5 is the extra days on the left)

    int month = first_month();
    p->jd = day_number(1, month, sched_year);
    p->ndays = day_number(1, month, sched_year + 1) - p->jd;
    p->block_count = 12;
    spread_block_dates(p, 12, 0);

    page_rec *model =
        (cpg && cpg->kind_field == PAGE_BLOCK) ? cpg : (page_rec *)find_obj(OBJ_PAGE, last_block_page_id);
    if (model && model != p && !load_depth) {
        p->ndays = model->ndays;
        p->jd = model->jd;
        p->block_count = model->block_count;
        p->col_unit = model->col_unit;
        memcpy(p->block_starts, model->block_starts, sizeof p->block_starts);
    }
}

void staff_defaults(staff_rec *s) {
    // The reader gives most records their ABBR; they wait until it is done.
    if (load_depth && list_tails)
        defer_abbr(s);
    else
        assign_abbr(s, OBJ_STAFF);
    s->clinic_cache_count = -1;
    s->kind_field = (load_depth || !cpg) ? 0 : cpg->staff_type;
    s->req.selected = -1;
    s->cfte = -1;
}

// The call type a new service takes: the most frequent of the existing
// services' call types in 0-9 (1-9 in call schedules) that occurs at least
// twice, the smaller on a tie; else 4 in block schedules, 126 in call ones.
int voted_call_type(const obj_rec *self) {
    int counts[10] = {0};
    for (obj_rec *r = service_list; r; r = r->next) {
        if (r == self) continue;
        int t = ((service_rec *)r)->call_type;
        if (t >= (acad_sched ? 0 : 1) && t <= 9) counts[t]++;
    }
    int best = -1;
    for (int t = 0; t <= 9; t++)
        if (counts[t] >= 2 && (best < 0 || counts[t] > counts[best])) best = t;
    if (best >= 0) return best;
    return acad_sched ? 4 : 126;
}

void service_defaults(service_rec *s) {
    s->call_type = voted_call_type(s);
    s->kind_field = SVC_CALL;
    s->weekdays = 127;
    s->sdoh = 1;
    s->per_year = 1;
    s->nlines = 0;
    s->avcl = 1;
    s->cwt = 1.0f;
    s->onwo = 1;
    s->conflicts[0] = CONFLICT_END;
    if (acad_sched) {
        s->shift_start = 7 * 4;
        s->shift_len = 10 * 4;
        s->shift_end = s->shift_start + s->shift_len;
    }
}

void line_defaults(service_rec *l) {
    l->weekdays = 127;
    l->sdoh = 1;
    l->shift_start = -1;
    l->tmns2 = -1;
    l->meal_break = -30;
    fix_shift_times(l);
    for (int i = 0; i < 7; i++) l->weights[i] = 100;
    l->weights[11] = 100;
    l->cwt = 1.0f;
    l->onwo = l->trad = l->hole = l->reqa = 1;
    if (!acad_sched)
        for (int i = 0; i < 3; i++) l->tally_work[i] = l->tally_store[i];
    l->inhc = 1;
    l->conflicts[0] = CONFLICT_END;
    if (!load_depth) add_line_to_prefs(l);
    lines_changed = 1;
}

void clinic_defaults(service_rec *c) {
    c->weekdays = 127;
    c->sdoh = 1;
    c->nlines = 0;
    if (load_depth && list_tails)
        defer_abbr(c);
    else
        assign_abbr(c, OBJ_CLINIC);
}

void pattern_defaults(pattern_rec *p) {
    p->workers = 1;
    p->length = acad_sched ? 14 : 7;
    int begin = day_number(1, first_month(), today_year) + p->length;
    int w = weekday(begin);
    p->begin = w < 4 ? begin - w : begin + 7 - w;
    p->repeat = acad_sched ? 1 : 0;
    p->start_weekday = 0;
}

void set_view_content_on(obj_rec *r, int kind) {
    view_content_rec *vc = obj_view_content(r, kind);
    if (!vc) return;
    memset(vc->view_flags, 1, sizeof vc->view_flags);
    memset(vc->vset, 1, sizeof vc->vset);
}

void append_to_list(int kind, obj_rec *r) {
    obj_rec **head = obj_lists[kind];
    if (!*head) {
        *head = r;
        if (list_tails && list_tails[kind]) *list_tails[kind] = r;
        obj_list_appended(kind, r);
        return;
    }
    if (list_tails && list_tails[kind] && *list_tails[kind]) {
        (*list_tails[kind])->next = r;
        *list_tails[kind] = r;
        return;
    }
    obj_rec *t = obj_list_last(kind);
    t->next = r;
    if (list_tails && list_tails[kind]) *list_tails[kind] = r;
    obj_list_appended(kind, r);
}

} // namespace

int new_obj(int kind, const char *name) {
    if (!valid_kind(kind) || !name || !*name) return 0;
    obj_rec *r = (obj_rec *)local_alloc(obj_size(kind));
    if (!r) return 0;
    found_obj = r;
    list_index *indexed = live_index(kind);
    obj_rec *head_before = *obj_lists[kind];
    append_to_list(kind, r);
    if (indexed) indexed->head = *obj_lists[kind];
    abbr_index_linked(kind, r, head_before);
    if (kind != OBJ_HOTSPOT) {
        // Appended after the last gathered record, the array stays the
        // list (walk_records checks it all the same).
        std::vector<obj_rec *> &gathered = list_records[kind];
        if (!head_before) gathered.clear();
        gathered.push_back(r);
    }
    if (kind == OBJ_HOTSPOT) {
        hotspot_rec *h = (hotspot_rec *)r;
        str_copy_n(name, h->text, HOTSPOT_TEXT);
        str_copy_n(name, h->name, NAME_SIZE - 1);
    } else {
        str_copy_n(name, r->name, NAME_SIZE - 1);
    }
    r->id = next_obj_id[kind]++;
    if (kind_has_unid(kind)) r->unid = nuid++;
    r->next = nullptr;
    if (indexed) index_put(*indexed, r, kind);

    switch (kind) {
    case OBJ_PAGE:
        page_defaults((page_rec *)r);
        break;
    case OBJ_STAFF:
        staff_defaults((staff_rec *)r);
        break;
    case OBJ_SERVICE:
        service_defaults((service_rec *)r);
        break;
    case OBJ_LINE:
        line_defaults((service_rec *)r);
        break;
    case OBJ_CLINIC:
        clinic_defaults((service_rec *)r);
        break;
    case OBJ_SKILL: {
        skill_rec *s = (skill_rec *)r;
        s->group = -1;
        s->shown = 1;
        s->cfte = -1;
        break;
    }
    case OBJ_PATTERN:
        pattern_defaults((pattern_rec *)r);
        break;
    case OBJ_SITE: {
        site_rec *s = (site_rec *)r;
        s->group = -1;
        s->shown = 1;
        break;
    }
    default:
        break;
    }
    // A new rule takes the Rule Writer's rule type (shell/record_hooks.cpp).
    run_record_hooks(r, kind, RECORD_MADE);
    set_view_content_on(r, kind);

    if (kind != OBJ_HOTSPOT) {
        lists_changed = 1;
        if (!load_depth) {
            record_change_count++;
            list_change_count++;
        }
    }
    return r->id;
}

page_rec *new_page(int type, int rows, int cols) {
    if (!new_obj(OBJ_PAGE, " ")) return nullptr;
    page_rec *p = (page_rec *)found_obj;
    p->kind_field = type;
    p->rows = rows;
    p->cols = cols;
    return p;
}

void add_line_to_prefs(obj_rec *line) {
    if (!line) return;
    int lines = 0;
    for (obj_rec *l = line_list; l; l = l->next) lines++;
    for (obj_rec *r = staff_list; r; r = r->next) {
        staff_rec *s = (staff_rec *)r;
        int n = 0;
        while (n < MAX_PREF_LINES && s->lines[n]) n++;
        if (n == 0 || lines >= 2 * n || n > MAX_PREF_LINES - 1) continue;
        s->lines[n] = (int16_t)line->id;
        s->lines[n + 1] = 0;
    }
}

// ==== Deletion and freeing ====

obj_rec *unlink_obj(int kind, int id) {
    obj_rec *r = find_obj_prev(kind, id);
    if (!r) return nullptr;
    list_index *indexed = live_index(kind);
    obj_rec *head_before = *obj_lists[kind];
    if (found_prev)
        found_prev->next = r->next;
    else
        *obj_lists[kind] = r->next;
    r->next = nullptr;
    index_drop(kind, r);
    if (indexed) indexed->head = *obj_lists[kind];
    abbr_index_unlinked(kind, r, head_before);
    if (list_tails && list_tails[kind] && *list_tails[kind] == r) *list_tails[kind] = found_prev;
    if (kept_tail[kind] == r)
        obj_tail_forget(kind);
    else
        obj_tail_forgets[kind]++; // indexes beside the list look again
    lists_changed = 1;
    list_change_count++;
    if (kind == OBJ_LINE) lines_changed = 1;
    return r;
}

obj_rec *delete_obj(int kind, int id) {
    obj_rec *r = unlink_obj(kind, id);
    if (!r) return nullptr;
    if (r->id + 1 == next_obj_id[kind]) next_obj_id[kind]--;
    if (kind == OBJ_STAFF) {
        staff_rec *s = (staff_rec *)r;
        str_free(&s->prior_rot_text[0]);
        str_free(&s->prior_rot_text[1]);
    }
    if (kind == OBJ_HOTSPOT) {
        free_obj(r, kind, 0);
        return r;
    }
    if (!load_depth) record_change_count++;
    if (settings.track_chgs) {
        term_printf("Hold deleted node:  %d  %d  %s\n", kind, r->id, r->name);
        r->kind_field = kind;
        r->next = held_list;
        held_list = r;
        return r;
    }
    free_obj(r, kind, 0);
    return r;
}

namespace {

// The block-heap blocks one record owns, each once: a day array may be held
// by two fields at a time (days and a layer), and must be freed only once.
struct far_set {
    void *p[48];
    int n = 0;
    void add(void *q) {
        if (!q) return;
        for (int i = 0; i < n; i++)
            if (p[i] == q) return;
        if (n < 48) p[n++] = q;
    }
    void free_all() {
        for (int i = 0; i < n; i++) far_free(p[i]);
        n = 0;
    }
};

void free_texts(char **texts, int n) {
    // Most slots are empty: they cost no call.
    for (int i = 0; i < n; i++)
        if (texts[i]) str_free(&texts[i]);
}

void free_page_parts(page_rec *p) {
    for (int k = 0; k < TITLE_KINDS; k++) free_texts(p->titles[k], TITLE_SLOTS);
    str_free(&p->title);
    free_str_array(p->pw_view, PAGE_PASSWORDS / (int)TEXT_GROUP);
    free_str_array(p->pw_admin, PAGE_PASSWORDS / (int)TEXT_GROUP);
    free_str_array(p->cfpg, PAGE_PASSWORDS / (int)TEXT_GROUP);
    local_free(p->saved_blocks);
    p->saved_blocks = nullptr;
}

void free_template(line_template_rec *t);

void free_staff_parts(staff_rec *s, far_set &blocks) {
    blocks.add(s->xc_days);
    blocks.add(s->clinic_am);
    blocks.add(s->clinic_pm);
    blocks.add(s->clinic_eve);
    for (day_array_rec *t : s->clinic_times) blocks.add(t);
    blocks.add(s->request_flags);
    blocks.add(s->prior_rot);
    blocks.add(s->day_marks);
    blocks.add(s->xpay);
    blocks.add(s->pajv);
    blocks.add(s->vajv);
    free_texts(s->req.note, MAX_REQUESTS);
    free_texts(s->contacts, MAX_CONTACTS);
    free_texts(s->prior_rot_text, 2);
    str_free(&s->note_text);
    str_free(&s->clinic_cache_text);
    local_free(s->ptgt_list);
    local_free(s->gme);
    for (int i = 0; s->templates && i < MAX_PERSONAL_TEMPLATES; i++) free_template(&s->templates[i]);
    local_free(s->templates);
    local_free(s->rule_cache);
    local_free(s->busy_cache);
    s->busy_cache = nullptr;
    s->ptgt_list = nullptr;
    s->gme = s->rule_cache = nullptr;
    s->templates = nullptr;
}

void free_template(line_template_rec *t) {
    int16_t **rows[] = {&t->tplt, &t->tptm, &t->tpsp, &t->tpst, &t->tp3i, &t->tp3t};
    for (int16_t **row : rows) {
        local_free(*row);
        *row = nullptr;
    }
}

void free_service_parts(service_rec *s, far_set &blocks) {
    blocks.add(s->finl);
    blocks.add(s->spid);
    if (s->spid) blocks.add(s->sptm);
    blocks.add(s->twsi);
    blocks.add(s->twtm);
    blocks.add(s->custom_times);
    blocks.add(s->custom_offsets);
    blocks.add(s->link_marks);
    blocks.add(s->saved_days);
    blocks.add(s->day_marks);
    blocks.add(s->xpay);
    blocks.add(s->pajv);
    blocks.add(s->vajv);
    free_block_req_rows(s->req);
    if (s->overflow_days) {
        for (int i = 0; i < MAX_OVERFLOW_DAYS; i++) blocks.add(s->overflow_days[i]);
        local_free(s->overflow_days);
        s->overflow_days = nullptr;
    }
    str_free(&s->fnot);
    str_free(&s->wohd);
    str_free(&s->spgr);
    str_free(&s->cemo);
    local_free(s->gmri);
    s->gmri = nullptr;
    free_template(&s->tpl);
    if (s->named_templates) {
        for (int i = 0; i < 10; i++) free_template(&s->named_templates[i]);
        local_free(s->named_templates);
        s->named_templates = nullptr;
    }
}

} // namespace

void free_str_array(char **texts, int groups) {
    if (texts && groups > 0) free_texts(texts, groups * TEXT_GROUP);
}

void free_obj(obj_rec *r, int kind, int is_snapshot) {
    if (!r) return;
    // No index entry may outlive its record, whatever list it was in.
    if (!is_snapshot) {
        index_drop(kind, r);
        abbr_index_freed(kind, r);
        list_records_forget(kind);
    }
    if (!is_snapshot && valid_kind(kind)) {
        if (kept_tail[kind] == r)
            obj_tail_forget(kind);
        else
            obj_tail_forgets[kind]++; // indexes beside the list look again
    }
    far_set blocks;
    if (is_snapshot) {
        // A copy owns its day arrays and a requirement's block rows only.
        if (kind == OBJ_SERVICE || kind == OBJ_LINE || kind == OBJ_CLINIC)
            free_block_req_rows(((service_rec *)r)->req);
        blocks.add(r->base_days);
        blocks.add(r->days);
        blocks.free_all();
        local_free(r);
        return;
    }
    obj_rec *snap = r->snapshot;
    if (snap) {
        // The copy's table of note chains is its own; the notes are the record's.
        local_free(snap->notes);
        snap->notes = nullptr;
        if (kind == OBJ_RULE) snap->first_cond = nullptr;
        free_obj(snap, kind, 1);
        r->snapshot = nullptr;
    }
    // Whoever keeps a pointer to the record forgets it first: the side
    // boxes' bound record, the rule being run or written, the painters' row
    // lists (shell/record_hooks.cpp).
    run_record_hooks(r, kind, RECORD_FREED);
    switch (kind) {
    case OBJ_PAGE:
        free_page_parts((page_rec *)r);
        blocks.add(((page_rec *)r)->special_days);
        break;
    case OBJ_STAFF:
        // Its memory may come back as another person's.
        day_row_notes_forget();
        free_staff_parts((staff_rec *)r, blocks);
        break;
    case OBJ_LINE:
    case OBJ_SERVICE:
    case OBJ_CLINIC:
        free_service_parts((service_rec *)r, blocks);
        break;
    case OBJ_RULE:
        free_cond_chain(r->first_cond);
        r->first_cond = nullptr;
        break;
    case OBJ_SITE: {
        site_rec *site = (site_rec *)r;
        free_texts(site->pw_view, SITE_SLOTS);
        free_texts(site->pw_admin, SITE_SLOTS);
        free_texts(site->cfpg, SITE_SLOTS);
        break;
    }
    default:
        break;
    }
    free_note_chains(&r->notes);
    blocks.add(r->base_days);
    blocks.add(r->days);
    blocks.free_all();
    local_free(r);
}

// The parts of a record that freeing it reads, asked of the memory while
// the record before it is freed: a person's pointers stand in a dozen
// places of a large record, and a long list read one place after the
// other waits on the memory at each.
// Inlined where used: a call of a routine that only prefetches has no
// effect the compiler keeps.
[[gnu::always_inline]] static inline void prefetch_range(const void *p, size_t bytes) {
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch((const char *)p + at);
}

// From the first byte of first to the last byte of last.
template <typename A, typename B>
[[gnu::always_inline]] static inline void prefetch_span(const A *first, const B *last) {
    prefetch_range(first, (size_t)((const char *)(last + 1) - (const char *)first));
}

[[gnu::always_inline]] static inline void prefetch_freed_parts(const obj_rec *r, int kind) {
    prefetch_span(&r->next, &r->vajv);
    if (kind != OBJ_STAFF) return;
    const staff_rec *s = (const staff_rec *)r;
    prefetch_span(&s->xc_days, &s->request_flags);
    prefetch_span(&s->clinic_cache_text, &s->clinic_cache_text);
    prefetch_span(&s->prior_rot, &s->prior_rot);
    prefetch_span(s->req.note, s->req.note + MAX_REQUESTS - 1);
    prefetch_span(&s->ptgt_list, &s->ptgt_list);
    prefetch_span(&s->note_text, &s->note_text);
    prefetch_span(s->prior_rot_text, s->prior_rot_text + 1);
    prefetch_span(s->contacts, s->contacts + MAX_CONTACTS - 1);
    prefetch_span(&s->gme, &s->busy_cache);
    prefetch_span(&s->day_marks, &s->day_marks);
}

void free_obj_list(int kind) {
    obj_rec **head = list_head(kind);
    if (!head) return;
    obj_rec *r = *head;
    *head = nullptr;
    list_records_forget(kind);
    obj_index_forget(kind);
    abbr_index_rebuild(kind);
    obj_tail_forget(kind);
    // Two records ahead: the one after next is known from next's head,
    // asked for one record earlier.
    if (r) prefetch_freed_parts(r, kind);
    if (r && r->next) prefetch_freed_parts(r->next, kind);
    while (r) {
        obj_rec *next = r->next;
        if (next && next->next) prefetch_freed_parts(next->next, kind);
        free_obj(r, kind, 0);
        r = next;
    }
    if (kind != OBJ_HOTSPOT) {
        next_obj_id[kind] = 1;
        lists_changed = 1;
    }
}

void free_held_objs() {
    obj_rec *r = held_list;
    held_list = nullptr;
    while (r) {
        obj_rec *next = r->next;
        free_obj(r, r->kind_field, 0);
        r = next;
    }
}

// ==== Order ====

void swap_day_arrays(obj_rec *a, obj_rec *b) {
    if (!a || !b) return;
    day_array_rec *ad = a->days, *bd = b->days;
    a->base_days = a->days = bd;
    b->base_days = b->days = ad;
    tally_single_row(a);
    tally_single_row(b);
}

namespace {

// Takes a out of the list (given its predecessor) and puts it after `after`
// (null: at the head).
void relink_after(obj_rec **head, obj_rec *a, obj_rec *a_prev, obj_rec *after) {
    if (a_prev)
        a_prev->next = a->next;
    else
        *head = a->next;
    if (after) {
        a->next = after->next;
        after->next = a;
    } else {
        a->next = *head;
        *head = a;
    }
}

// Exchanges the places of a and b in the list.
void exchange(obj_rec **head, obj_rec *a, obj_rec *a_prev, obj_rec *b, obj_rec *b_prev) {
    if (a == b) return;
    if (a_prev)
        a_prev->next = b;
    else
        *head = b;
    if (b_prev)
        b_prev->next = a;
    else
        *head = a;
    obj_rec *t = a->next;
    a->next = b->next;
    b->next = t;
    // Neighbours: the exchange above made one of them point at itself.
    if (a->next == a) a->next = b;
    if (b->next == b) b->next = a;
}

// Reorders a service's member list when two of its lines are moved.
void move_member_line(int a, int b, int mode) {
    service_rec *la = (service_rec *)find_obj(OBJ_LINE, a);
    service_rec *lb = (service_rec *)find_obj(OBJ_LINE, b);
    if (!la || !lb || la->parent != lb->parent) return;
    service_rec *svc = (service_rec *)find_obj(OBJ_SERVICE, la->parent);
    if (!svc || svc->nlines < 0) return;
    int n = svc_line_slots(svc);
    int j = -1, e = -1;
    for (int i = 0; i < n; i++) {
        if (svc->members[i] == a) j = i;
        if (svc->members[i] == b) e = i;
    }
    if (j < 0 || e < 0) return;
    int target = e;
    if (mode == 0 && j < e) target = e - 1;
    if (mode == 1 && e < j) target = e + 1;
    int16_t id = svc->members[j];
    for (int i = j; i < n - 1; i++) svc->members[i] = svc->members[i + 1];
    for (int i = n - 1; i > target; i--) svc->members[i] = svc->members[i - 1];
    svc->members[target] = id;
    number_condensed_lines(svc);
}

// The regroup question after a person left its staff type's run.
void offer_type_move(staff_rec *a) {
    int type = a->kind_field;
    int same_type = 0;
    staff_rec *before = nullptr;
    for (obj_rec *r = staff_list; r; r = r->next) {
        if (r->kind_field == type) same_type++;
        if (r->next == a) before = (staff_rec *)r;
    }
    if (same_type < 2) return;
    staff_rec *after = (staff_rec *)a->next;
    if (before && after && before->kind_field == after->kind_field) return;
    obj_rec *skill = find_obj(OBJ_SKILL, type);
    char text[160];
    snprintf(text, sizeof text, "Move all %s staff?", skill ? skill->name : "");
    if (!ask_yes_no_cancel(text, nullptr, 0)) return;
    assign_group_indexes();
    if (!skill || !skill_list) return;
    if (before && before->kind_field != type) {
        move_obj(OBJ_SKILL, type, before->kind_field, 1, 0);
    } else {
        move_obj(OBJ_SKILL, type, skill_list->id, 0, 0);
    }
    group_staff_by_type();
}

} // namespace

int move_obj(int kind, int a, int b, int mode, int row) {
    obj_rec **head = list_head(kind);
    if (!head) return 0;
    // Replays (undo, redo, loading) never ask: a question answered yes unseen
    // would regroup the staff again while an undo puts a person back.
    int check_groups =
        kind == OBJ_STAFF && !acad_sched && !row_sort_running && !type_move_guard && !load_mode;
    int was_grouped = check_groups && check_staff_grouping() == 0;
    if (mode == 0 && b == 0 && *head) {
        mode = 1;
        b = last_obj(kind)->id;
    }
    obj_rec *ra = nullptr, *rb = nullptr, *pa = nullptr, *pb = nullptr, *prev = nullptr;
    int walked = 0;
    for (obj_rec *r = *head; r && walked < MOVE_WALK_LIMIT && !(ra && rb); prev = r, r = r->next, walked++) {
        if (r->id == a && !ra) {
            ra = r;
            pa = prev;
        }
        if (r->id == b && !rb) {
            rb = r;
            pb = prev;
        }
    }
    if (ra && rb) {
        if (drag_moves_days) swap_day_arrays(ra, rb);
        int keep_row = cursor_row;
        cursor_row = row;
        undo_push(4, ra, kind, 0);
        cursor_row = keep_row;
        // The same records stay in the list: only its head may change.
        list_index *indexed = live_index(kind);
        obj_rec *head_before = *head;
        if (mode == 2) {
            exchange(head, ra, pa, rb, pb);
        } else if (mode == 0) {
            if (rb == *head) {
                if (ra != rb) relink_after(head, ra, pa, nullptr);
            } else if (pb != ra) {
                relink_after(head, ra, pa, pb);
            }
        } else if (ra != rb) {
            relink_after(head, ra, pa, rb);
        }
        if (indexed) indexed->head = *head;
        abbr_index_moved(kind, head_before);
        lists_changed = 1;
        list_change_count++;
    }
    if (kind == OBJ_SERVICE && !(ra && rb)) {
        move_member_line(a, b, mode);
        if (find_obj(OBJ_LINE, a) && find_obj(OBJ_LINE, b)) move_obj(OBJ_LINE, a, b, mode, row);
    }
    if (was_grouped && ra && rb && check_staff_grouping() != 0) {
        type_move_guard = 1;
        offer_type_move((staff_rec *)ra);
        type_move_guard = 0;
    }
    return 0;
}

void reverse_service_order() {
    obj_rec *prev = nullptr, *r = service_list;
    while (r) {
        obj_rec *next = r->next;
        r->next = prev;
        prev = r;
        r = next;
    }
    service_list = prev;
    lists_changed = 1;
    list_change_count++;
}

void recount_next_ids() {
    int32_t top_unid = 0;
    for (int kind = 0; kind < OBJ_KINDS; kind++) {
        if (!valid_kind(kind) || kind == OBJ_HOTSPOT) continue;
        int32_t top = 0;
        walk_records(kind, offsetof(obj_rec, id), [&](obj_rec *r) {
            int32_t id = (kind == OBJ_XCOV && acad_sched) ? r->id % 10000 : r->id;
            if (id > top) top = id;
            if (r->unid > top_unid) top_unid = r->unid;
        });
        next_obj_id[kind] = top + 1;
    }
    nuid = top_unid + 1;
}

int check_staff_grouping() {
    int run_type = -1;
    obj_rec *run_skill = nullptr;
    // Types whose run has ended; staff type ids below the limit only.
    static unsigned char seen[GROUPING_TYPE_LIMIT];
    memset(seen, 0, sizeof seen);
    for (obj_rec *r = staff_list; r; r = r->next) {
        int t = r->kind_field;
        if (t >= GROUPING_TYPE_LIMIT) continue;
        if (t == run_type) continue;
        if (t >= 0 && seen[t]) return 2;
        obj_rec *s = run_skill ? run_skill->next : skill_list;
        while (s && s->id != t) s = s->next;
        if (!s) return 2;
        if (run_type >= 0) seen[run_type] = 1;
        run_type = t;
        run_skill = s;
    }
    return 0;
}

void assign_group_indexes() {
    for (obj_rec *r = skill_list; r; r = r->next) {
        skill_rec *s = (skill_rec *)r;
        if (s->group >= 0) continue;
        for (int i = 0; i < GROUP_PALETTE_SIZE && group_palette[i]; i++)
            if (group_palette[i] == (signed char)s->color) {
                s->group = (int8_t)i;
                break;
            }
    }
}

// ==== Reset ====

void clear_schedule() {
    cpg = nullptr;
    set_cur_page(nullptr); // clears the view flags
    year_count = 0;
    first_year = last_year = 0;
    if (page_list) cleared_documents++;
    if (page_extract > 0) page_extract = 0;

    // The layers above forget the document: the header values, the tally
    // tweaks, ... (shell/record_hooks.cpp); each record is told as it goes.
    run_record_hooks(nullptr, -1, DOCUMENT_CLEARED);
    nuid = 1;
    acad_start_month = 7;
    provider_group = 0;

    for (int kind = 0; kind < OBJ_KINDS; kind++) free_obj_list(kind);
    // The codes kept for the rows of the saves and snapshots of the document
    // go with it (up to the codes' bound of memory).
    forget_kept_row_codes();
    next_obj_id[OBJ_HOTSPOT] = 1;
    if (ost_list) {
        obj_rec *keep = staff_list;
        staff_list = ost_list;
        ost_list = nullptr;
        free_obj_list(OBJ_STAFF);
        staff_list = keep;
    }
    free_held_objs();

    sel_list_clear();
    lines_changed = 1;
    cur_row = nullptr;
    cur_row_is_sub = 0;
    // The counts of the page that was shown: a new document has no page
    // until one is made current and counted.
    visible_row_count = 0;
    page_row_count = page_col_count = 0;
    table_row_count = table_col_count = 0;
    cursor_col = cursor_row = 0;
    last_block_page_id = 0;
    // Nor has it shown a call or shift page yet.
    last_call_page_type = PAGE_CALL;

    clear_typed_guard();
    set_cur_page(nullptr); // no page: every view flag cleared
}
