// Sorting of staff rows: the regrouping by staff type that the object store
// asks for after a staff type was moved, and the name sorts of a list.
// Every sort moves records with move_obj, one move per pass from the head
// of the list, and is bounded so that a comparison that never settles
// cannot hang the program. The Sort rows command's questions and its
// undo step are not built yet.
#include "model/sort_rows.h"

#include <cstddef>
#include <vector>

#include "model/objects.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"

unsigned char row_sort_running;

int sort_rows() {
    std::vector<obj_rec *> order;
    std::vector<char> taken;
    std::vector<obj_rec *> staff;
    for (obj_rec *p = staff_list; p; p = p->next) staff.push_back(p);
    taken.assign(staff.size(), 0);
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

enum { SORT_MOVES_MAX = 50000, SORT_IDLE_MOVES = 20 };

int sort_staff_rows(int type) {
    row_sort_running = 1;
    unsigned char keep_undo = undo_enabled;
    undo_enabled = 0;
    int moves = 0;
    for (;;) {
        obj_rec *prev = nullptr, *hit = nullptr;
        for (obj_rec *o = staff_list; o && !hit; o = o->next) {
            if (type >= 0 && o->kind_field != type) continue;
            if (prev && str_less(o->name, prev->name))
                hit = o;
            else
                prev = o;
        }
        if (!hit) break;
        if (++moves > SORT_MOVES_MAX) {
            term_printf("Bugout of sort!!!!!!\n");
            break;
        }
        move_obj(OBJ_STAFF, hit->id, prev->id, 0, 0);
    }
    undo_enabled = keep_undo;
    row_sort_running = 0;
    return moves;
}

static int lower_less(const obj_rec *a, const obj_rec *b) {
    char x[NAME_SIZE], y[NAME_SIZE];
    str_copy_n(a->name, x, NAME_SIZE - 1);
    str_copy_n(b->name, y, NAME_SIZE - 1);
    str_lower(x);
    str_lower(y);
    return str_less(x, y);
}

static int sort_list(int kind, int check_only) {
    unsigned char keep_undo = undo_enabled;
    undo_enabled = 0;
    int passes = 0;
    for (int moved = 1; moved;) {
        moved = 0;
        int idle = 0;
        obj_rec *prev = nullptr;
        for (obj_rec *o = first_obj(kind); o;) {
            if (prev && lower_less(o, prev)) {
                if (check_only) {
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
