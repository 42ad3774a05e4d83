// The member lines of a linked service group for cell entries: the member
// that receives an entry and whether a person holds the group's shift.
#include "rules/linked_members.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/record_hooks.h"
#include "model/rows.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/day_after.h"
#include "shell/settings.h"

service_rec *link_member_forced;
[[maybe_unused]] static const int link_member_forced_watched = watch_record(&link_member_forced);
int link_member_wanted;
service_rec *link_member_found;
[[maybe_unused]] static const int link_member_found_watched = watch_record(&link_member_found);

// The line's day value, 0 without a day array or outside the days.
static int line_day(const service_rec *line, int index) {
    if (!line || !line->days || index < 1 || index > DAY_LAST_INDEX) return 0;
    return line->days->v[index];
}

// The current row's record when it is a shift line, else null.
static service_rec *row_line() {
    for (obj_rec *o = first_obj(OBJ_LINE); o && cur_row; o = o->next)
        if (o == cur_row) return (service_rec *)o;
    return nullptr;
}

static int names_person(int value) {
    return value > 0 && find_obj(OBJ_STAFF, value) != nullptr;
}

int holds_linked_shift(int staff_id, service_rec *line, int index) {
    if (!line || staff_id <= 0) return 0;
    if (line_day(line, index) == staff_id) return 1;
    service_rec *row = row_line();
    if (!calendar_view || !row || !link_position(row)) return 0;
    if (!link_position(line)) return 0;
    for (service_rec *m = link_next(line); m; m = link_next(m))
        if (line_day(m, index) == staff_id) return 1;
    return 0;
}

int holds_cursor_shift(int staff_id) {
    select_row(cursor_row);
    service_rec *row = row_line();
    return row ? holds_linked_shift(staff_id, row, column_day_index(cursor_col)) : 0;
}

service_rec *find_link_member(service_rec *line, int index, int want_empty) {
    if (link_member_forced) return link_member_found = link_member_forced;
    link_member_found = line;
    if (!line || !link_position(line) || !line_day(line, index)) return line;
    service_rec *row = row_line();
    service_rec *first = row ? link_first(row) : nullptr;
    if (!first) first = link_first(line);
    service_rec *last = line;
    int number = 0;
    for (service_rec *m = first; m; m = link_next(m)) {
        number++;
        last = m;
        int v = line_day(m, index);
        if (want_empty) {
            if (!names_person(v)) return link_member_found = m;
        } else if (names_person(v)) {
            if (link_member_wanted ? number == link_member_wanted : settings.hl_match != 0)
                return link_member_found = m;
        }
    }
    return link_member_found = last;
}

int unassign_linked(int staff_id) {
    if (staff_id <= 0 || !cpg || cursor_row < 1 || cursor_col < 1) return 0;
    select_row(cursor_row);
    service_rec *row = row_line();
    int index = column_day_index(cursor_col);
    if (!row || !link_position(row) || index < 1 || index > DAY_LAST_INDEX) return 0;
    service_rec *first = link_first(row);
    service_rec *holder = nullptr;
    for (service_rec *m = first; m && !holder; m = link_next(m))
        if (line_day(m, index) == staff_id) holder = m;
    if (!holder) return 0;
    // The members' rows change together: one step for the whole change.
    if (undo_enabled) undo_push(28, nullptr, 0, 0);
    holder->days->v[index] = 0;
    // The group fills from its first member: each member that names a
    // person moves up to the first member before it that names nobody, so
    // that no member is left empty before a filled one.
    for (service_rec *m = first; m; m = link_next(m)) {
        if (!names_person(line_day(m, index))) continue;
        for (service_rec *gap = first; gap != m; gap = link_next(gap)) {
            if (!gap->days || names_person(gap->days->v[index])) continue;
            int16_t keep = gap->days->v[index];
            gap->days->v[index] = m->days->v[index];
            m->days->v[index] = keep;
            break;
        }
    }
    assign_change_count++;
    mark_modified();
    return staff_id;
}

service_rec *link_member_for_entry(service_rec *first, int index, int entering) {
    if (!first || link_position(first) != 1) return first;
    if (entering) return find_link_member(first, index, 1);
    if (names_person(line_day(first, index))) return first;
    for (service_rec *m = link_next(first); m; m = link_next(m))
        if (names_person(line_day(m, index))) return m;
    return first;
}
