// Sorting of staff rows: the regrouping by staff type that the object store
// asks for after a staff type was moved. The Sort rows command with its
// other orders and its undo step is not built yet.
#include "model/sort_rows.h"

#include <cstddef>
#include <vector>

#include "model/objects.h"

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
