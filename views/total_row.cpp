// The all-staff view's "Total" row: a pseudo person that sums, column by
// column, the tallies of the people shown above it while the view tallies
// by service. It is shown as the page's last row but kept outside the
// object store and the staff list, so that no walk over the people (a
// save, a read, a sort, a lookup of who is away) ever meets it.
#include "views/total_row.h"

#include <cstdio>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "shell/settings.h"

staff_rec *total_row;
[[maybe_unused]] static const int total_row_watched = watch_record(&total_row);
unsigned char total_row_linked;

static staff_rec total_store; // the Total row: never in the object store

void remove_total_row() {
    if (total_row_linked && page_row_count > 0) page_row_count--;
    total_row_linked = 0;
}

// Shows the Total row after the people, making it on first use.
static staff_rec *link_total_row() {
    if (!total_row) {
        total_row = &total_store;
        snprintf(total_row->name, sizeof total_row->name, "Total");
        snprintf(total_row->abbr, sizeof total_row->abbr, "Total");
    }
    if (!total_row_linked) page_row_count++;
    total_row_linked = 1;
    return total_row;
}

// Sums the shown people's per-column tallies into the Total row.
static void sum_total_row(int cols) {
    total_row->kind_field = 1175;
    for (int c = 0; c <= TALLY_COLS; c++) total_row->tally.cols[c] = 0;
    for (obj_rec *o = staff_list; o; o = o->next) {
        const staff_rec *p = (const staff_rec *)o;
        if (!p->row) continue;
        for (int c = 1; c <= cols && c <= TALLY_COLS; c++) total_row->tally.cols[c] += p->tally.cols[c];
    }
}

int all_staff_columns() {
    int cols;
    if (settings.tally_kind == 2) {
        cols = 6;
    } else if (settings.tally_kind == 1) {
        cols = 0;
        for (obj_rec *o = service_list; o && cols < 386; o = o->next) cols++;
        if (cols > 386) cols = 386;
        int people = 0;
        for (obj_rec *o = staff_list; o; o = o->next) people++;
        if (people >= 2) {
            link_total_row();
            sum_total_row(cols);
        }
    } else {
        cols = last_call_page_type == 9                                                ? 11
               : (last_call_page_type == 3 || last_call_page_type == 2) && !acad_sched ? 14
                                                                                       : 12;
        if (!acad_sched) cols++; // the "Points" column
    }
    return cols;
}

int count_member_rows() {
    if (acad_sched || !cpg) return 0;
    int n = 0;
    for (obj_rec *o = line_list; o; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (l->row > 0 && l->parent > 0) {
            const service_rec *m = (const service_rec *)find_obj(OBJ_SERVICE, l->parent);
            if (m && m->vons) n++;
        }
    }
    return n;
}
