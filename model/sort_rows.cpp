// Sorting of staff rows: the Sort rows command (persons by name, grouped
// by staff type when asked; services or clinics by name), the sort by the
// service of the page's first day, the regrouping by staff type that the
// object store asks for after a staff type was moved, and the name sorts
// of a list. Every name sort moves records with move_obj, one move per
// pass from the head of the list, and is bounded so that a comparison that
// never settles cannot hang the program. The command is undone as one
// step that puts the whole list order back.
#include "model/sort_rows.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "model/calendar.h"
#include "model/id_repair.h"
#include "model/objects.h"
#include "model/print_pass.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "shell/messages.h"
#include "model/change_hooks.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"

// Puts the staff, service, clinic and staff-type lists in order by changing their links. sort_rows
// chooses the list and the way to sort it; the sorts below it answer with a count, and 0 tells it
// to drop the undo step and leave the change marks alone. The flags here steer the shared loops in
// place of parameters, so code that raises one has to lower it again. Grouping relinks the staff
// list directly, while name sorts go through move_obj with undo switched off.
unsigned char row_sort_running;
unsigned char sort_by_service;
unsigned char sort_check_only;
unsigned char type_move_running;

// The new order is built in a vector beside the old one, and the links are rewritten only when
// some position differs. A list already grouped therefore leaves lists_changed and
// list_change_count untouched.
int group_staff_by_type() {
    std::vector<obj_rec *> order;
    std::vector<char> taken;
    std::vector<obj_rec *> staff;
    for (obj_rec *p = staff_list; p; p = p->next) staff.push_back(p);
    taken.assign(staff.size(), 0);
    // The taken marks keep a person from being added twice if two staff types share an id, and
    // leave the unmatched ones for the loop after this.
    for (obj_rec *t = skill_list; t; t = t->next)
        for (size_t i = 0; i < staff.size(); i++)
            if (!taken[i] && staff[i]->kind_field == t->id) {
                order.push_back(staff[i]);
                taken[i] = 1;
            }
    for (size_t i = 0; i < staff.size(); i++)
        if (!taken[i]) order.push_back(staff[i]);
    int changed = 0;
    for (size_t i = 0; i < order.size(); i++)
        if (order[i] != staff[i]) changed = 1;
    if (!changed) return 0;
    for (size_t i = 0; i < order.size(); i++) order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
    staff_list = order.empty() ? nullptr : order[0];
    lists_changed = 1;
    list_change_count++;
    return 1;
}

enum { SORT_MOVES_MAX = 50000, SORT_IDLE_MOVES = 20, SVC_NAME_TABLE = 1024 };

// The grouping key of a person: in block schedules the position among all
// pages of its staff type's block page, in call schedules the position of
// its staff type in the staff-type list.
static int group_key(const obj_rec *p) {
    // When nothing matches, n has reached the length of the list searched, so such persons sort
    // behind everyone whose type was found. Pages of other kinds are counted too, which does no
    // harm since only the order of the keys matters.
    int n = 0;
    if (acad_sched) {
        for (obj_rec *pg = page_list; pg; pg = pg->next, n++)
            if (pg->kind_field == PAGE_BLOCK && ((page_rec *)pg)->staff_type == p->kind_field) return n;
        return n;
    }
    for (obj_rec *t = skill_list; t; t = t->next, n++)
        if (t->id == p->kind_field) return n;
    return n;
}

// Orders the staff list by grouping key, keeping the order within a key.
static void bucket_by_key() {
    // Relinks without raising any change mark or reporting a change; sort_grouped finds out by
    // comparing the order before and after.
    std::vector<std::pair<int, obj_rec *>> keyed;
    for (obj_rec *o = staff_list; o; o = o->next) keyed.push_back({group_key(o), o});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const std::pair<int, obj_rec *> &a, const std::pair<int, obj_rec *> &b) {
                         return a.first < b.first;
                     });
    for (size_t i = 0; i < keyed.size(); i++)
        keyed[i].second->next = i + 1 < keyed.size() ? keyed[i + 1].second : nullptr;
    staff_list = keyed.empty() ? nullptr : keyed[0].second;
}

const char *day_service_name(const obj_rec *person, int index, const char *const *names) {
    // The index is used as it comes, so the caller keeps it within the day array, as
    // sort_staff_rows does by clamping. A negative entry is read as names[0].
    if (!person->days) return names[0];
    int v = person->days->v[index];
    if (v < SVC_NAME_TABLE) return names[v < 0 ? 0 : v];
    const obj_rec *s = find_obj(OBJ_SERVICE, v);
    return s ? s->name : nullptr;
}

int sort_staff_rows(int type) {
    if (type == -2) {
        bucket_by_key();
        return 0;
    }
    row_sort_running = 1;
    // Undo is off during the moves, since sort_rows records the whole order as one step. The flags
    // saved here are put back at the end, so every way out of the loop has to be a break, not a
    // return.
    unsigned char keep_undo = undo_enabled;
    undo_enabled = 0;
    unsigned char keep_order = name_order_last_first;
    if (!sort_by_service)
        name_order_last_first = (key_state(VKEY_CONTROL) & 0x8000) || (key_state(VKEY_MENU) & 0x8000);
    // Ids without a service keep the empty text, so the lookup below 1024 needs no test for a
    // missing record.
    std::vector<const char *> names(SVC_NAME_TABLE, "");
    int index = 1;
    if (sort_by_service) {
        for (obj_rec *o = service_list; o; o = o->next)
            if (o->id > 0 && o->id < SVC_NAME_TABLE) names[o->id] = o->name;
        if (cpg) index = day_index(cpg->jd);
        // A page whose first day lies outside the calendar is sorted by the nearest end of it;
        // without a current page, index 1 is used.
        if (index < 1) index = 1;
        if (index > DAY_LAST_INDEX) index = DAY_LAST_INDEX;
    }
    int moves = 0;
    // Each pass looks for the first person who belongs before the previous one of the same type,
    // moves that person there and starts again from the head. For C, A, B the first pass puts A
    // before C, the second puts B before C, and the third finds nothing, so the result is 2.
    for (;;) {
        obj_rec *prev = nullptr, *hit = nullptr;
        for (obj_rec *o = staff_list; o && !hit; o = o->next) {
            // Persons of other types are passed over without becoming prev, so neighbours within
            // the type are compared even when others stand between them.
            if (type >= 0 && o->kind_field != type) continue;
            int less = 0;
            if (prev && sort_by_service) {
                const char *a = day_service_name(o, index, names.data());
                const char *b = day_service_name(prev, index, names.data());
                less = str_less(a ? a : "", b ? b : "");
            } else if (prev) {
                less = str_less(o->name, prev->name);
            }
            if (less)
                hit = o;
            else
                prev = o;
        }
        if (!hit) break;
        if (sort_check_only) {
            moves = 1;
            break;
        }
        if (++moves > SORT_MOVES_MAX) {
            term_printf("Bugout of sort!!!!!!\n");
            break;
        }
        move_obj(OBJ_STAFF, hit->id, prev->id, 0, 0);
    }
    name_order_last_first = keep_order;
    undo_enabled = keep_undo;
    row_sort_running = 0;
    return moves;
}

static int lower_less(const obj_rec *a, const obj_rec *b) {
    // Lower-casing works on copies, so the names in the records keep their case.
    char x[NAME_SIZE], y[NAME_SIZE];
    str_copy_n(a->name, x, NAME_SIZE - 1);
    str_copy_n(b->name, y, NAME_SIZE - 1);
    str_lower(x);
    str_lower(y);
    return str_less(x, y);
}

static int sort_list(int kind, int check_only) {
    fix_dup_ids(OBJ_RULE);
    unsigned char keep_undo = undo_enabled;
    undo_enabled = 0;
    int passes = 0;
    for (int moved = 1; moved;) {
        moved = 0;
        int idle = 0;
        obj_rec *prev = nullptr;
        // The walk starts over after a move, because the links it was following have changed.
        for (obj_rec *o = first_obj(kind); o;) {
            if (prev && lower_less(o, prev)) {
                if (check_only) {
                    // This return skips the end of the routine, so undo has to be switched back on
                    // here as well.
                    undo_enabled = keep_undo;
                    return 1;
                }
                obj_rec *a_next = o->next, *b_next = prev->next;
                move_obj(kind, o->id, prev->id, 0, 0);
                if (o->next == a_next && prev->next == b_next && ++idle >= SORT_IDLE_MOVES) break;
                moved = 1;
                break;
            }
            prev = o;
            o = o->next;
        }
        if (moved) passes++;
        if (passes > SORT_MOVES_MAX) break;
    }
    undo_enabled = keep_undo;
    return check_only ? 0 : passes;
}

int sort_staff_list(int kind) {
    return sort_list(kind, 0);
}

int staff_list_unsorted(int kind) {
    return sort_list(kind, 1);
}

int staff_rows_need_sort() {
    int types = 0;
    for (obj_rec *t = skill_list; t; t = t->next) types += ((skill_rec *)t)->vc.view_flags[7] != 0;
    // With several types shown the answer is 1 without looking at the names. Otherwise
    // sort_staff_rows stops at the first person out of order and moves nobody; the flag must be
    // lowered afterwards, or later sorts would move nobody either.
    if (class_view && types > 1) return 1;
    sort_check_only = 1;
    int r = sort_staff_rows(-1);
    sort_check_only = 0;
    return r;
}

// ============================================================================
// The Sort rows command
// ============================================================================

static int skill_count() {
    int n = 0;
    for (obj_rec *t = skill_list; t; t = t->next) n++;
    return n;
}

static int chosen_skill_count() {
    int n = 0;
    for (obj_rec *t = skill_list; t; t = t->next) n += ((skill_rec *)t)->vc.view_flags[7] != 0;
    return n;
}

// The first time only: the staff types themselves out of order are offered
// a sort too.
static void offer_type_sort(unsigned char *offered) {
    // The offer is used up only when the question is really asked, so types that are in order now
    // can still be offered later. Two types are needed because the question names the first two.
    if (*offered || !staff_list_unsorted(OBJ_SKILL) || !skill_list || !skill_list->next) return;
    *offered = 1;
    char q[300];
    snprintf(q, sizeof q, "The staff types (%s, %s, ...)\rare not in alphabetical order.\r\rSort the staff types, too?",
             skill_list->name, skill_list->next->name);
    if (ask_yes_no(q) == 1) {
        assign_group_indexes();
        sort_staff_list(OBJ_SKILL);
    }
}

// Groups the persons by staff type, then sorts each type's persons by name.
static int sort_grouped() {
    obj_rec *first = staff_list;
    std::vector<obj_rec *> before;
    // The grouping call returns 0 even when it reorders, so the old order is kept to compare with
    // at the end.
    for (obj_rec *o = staff_list; o; o = o->next) before.push_back(o);
    if (!acad_sched) term_printf("srz by CLASS - A\n");
    sort_staff_rows(-2);
    int moves = 0;
    // Two block pages of one staff type do no harm: the second sort finds nothing to move. Persons
    // whose type has no block page are grouped last but not sorted by name.
    if (acad_sched) {
        for (obj_rec *pg = page_list; pg; pg = pg->next)
            if (pg->kind_field == PAGE_BLOCK) moves += sort_staff_rows(((page_rec *)pg)->staff_type);
    } else {
        for (obj_rec *t = skill_list; t; t = t->next) moves += sort_staff_rows(t->id);
        term_printf("srz by CLASS - B  %d\n", moves);
    }
    size_t i = 0;
    // Any difference adds 1, so a pure regrouping without name moves still counts as a change for
    // sort_rows.
    for (obj_rec *o = staff_list; o; o = o->next, i++)
        if (i >= before.size() || before[i] != o) return moves + 1;
    return moves + (staff_list != first);
}

static void after_sort(int cursor_id) {
    // Keeps the cursor on the same record, whose row number may have changed; if the record has no
    // row now, the cursor row stays as it was.
    if (cursor_id) {
        int r = row_of_obj(cursor_id);
        if (r > 0) cursor_row = r;
    }
    // During a staff-type move the 2 reports that a sort took place, and the numbering and
    // redrawing are left out here.
    if (type_move_running) {
        type_move_running = 2;
        return;
    }
    number_rows(NR_REPAINT);
    full_redraw();
    refresh_all_views();
}

int list_order_restore(int kind, const int16_t *ids) {
    if (kind < 0 || kind >= OBJ_KINDS || !obj_lists[kind] || !ids) return 0;
    int n = 0;
    while (n < LIST_ORDER_MAX && ids[n]) n++;
    // Each named record in turn, from the last, goes to the head.
    for (int i = n - 1; i >= 0; i--) {
        // With ids 5, 2, 9 and the list 2, 5, 7, 9, the head becomes 9, then 2, then 5, which
        // leaves 5, 2, 9, 7. Ids without a record are skipped.
        obj_rec *r = unlink_obj(kind, ids[i]);
        if (!r) continue;
        r->next = *obj_lists[kind];
        *obj_lists[kind] = r;
    }
    list_change_count++;
    number_rows(1);
    return 1;
}

int sort_rows() {
    static unsigned char nested, types_offered;
    int cursor_id = cur_row && cursor_row > 0 ? cur_row->id : 0;
    int row_kind = OBJ_STAFF;
    if (svc_rows && !clinic_page) row_kind = OBJ_SERVICE;
    if (clinic_page && by_service_on()) row_kind = OBJ_CLINIC;

    // Call schedules, in the person view or the all-staff view.
    if (!acad_sched && (person_view || class_view) && !nested) {
        if (skill_count() > 1 && (class_view || person_table_view) &&
            (type_move_running || ask_yes_no("Group by staff type first?") == 1)) {
            offer_type_sort(&types_offered);
            // The inner call skips this branch because of nested and takes the grouped path below,
            // which does its own undo step and marking. Painting is held back until it returns.
            nested = 1;
            uint8_t drawing = repaint_on;
            repaint_on = 0;
            int r = sort_rows();
            repaint_on = drawing;
            nested = 0;
            return r;
        }
        // Answering no goes on to a plain name sort of everybody; cancelling ends the command
        // before an undo step exists.
        if (cancelled) return 0;
        undo_push(UNDO_LIST_ORDER, nullptr, OBJ_STAFF, 0);
        int moves = sort_staff_rows(-1);
        if (!moves) {
            undo_pop();
            return 0;
        }
        mark_modified();
        list_change_count++;
        after_sort(cursor_id);
        return 1;
    }

    number_rows(0);
    // Pushed before anything moves, while the old order still stands. recorded makes sure that a
    // later undo_pop takes back this step and not an earlier one.
    int recorded = !type_move_running && undo_push(UNDO_LIST_ORDER, nullptr, row_kind, 0);
    int moved = 0;
    if ((block_page || clinic_page || nested) && !by_service_on() && row_kind == OBJ_STAFF) {
        int group = 0, asked = 0;
        // When no question is due, only the persons of the current page's staff type are sorted; a
        // no to the question sorts all persons together.
        if (!nested && ((class_view && chosen_skill_count() > 1) || (!acad_sched && skill_count() > 1))) {
            asked = 1;
            group = ask_yes_no("Group by staff type first?");
            if (cancelled) {
                if (recorded) undo_pop();
                return 0;
            }
        } else if (nested) {
            group = 1;
        }
        if (group)
            moved = sort_grouped();
        else if (asked)
            moved = sort_staff_rows(-1);
        else
            moved = sort_staff_rows(cpg ? cpg->staff_type : -1);
    } else {
        moved = sort_staff_list(clinic_page ? OBJ_CLINIC : OBJ_SERVICE);
    }
    if (!moved) {
        if (recorded) undo_pop();
        return 0;
    }
    mark_modified();
    list_change_count++;
    lists_changed = 1;
    after_sort(cursor_id);
    return 1;
}
