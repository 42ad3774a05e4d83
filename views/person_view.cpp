// The person view of a call and shift schedule. See person_view.h.
//
// `person_view` holds the id of the person shown (0: the view is off); the
// calendar painter reads the person through `fixed_row_obj`, which the
// view sets while it shows one person as a calendar.
#include "views/person_view.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/change_hooks.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "platform/input.h"
#include "platform/system.h"
#include "rules/avail.h"
#include "rules/away_use.h"
#include "rules/request_entry.h"
#include "shell/settings.h"
#include "views/cursor.h"
#include "views/redraw.h"
#include "views/geometry.h"

uint32_t last_request_step_tick;

enum { TYPE_AHEAD_MAX = 24, TYPE_AHEAD_PAUSE_MS = 1600, STEP_RUN_MS = 2000 };

// The page's cursor and scroll when the view was entered.
static struct {
    int page_id;
    int col, row, scrlx, scrly;
} saved_place;

static char typed[TYPE_AHEAD_MAX + 1];
static uint32_t typed_tick;

int request_entry_on() {
    return person_view && !settings.request_entry_off && !person_table_view;
}

// Makes the record the view shows follow person_view, and the view flags,
// rows and title follow the view.
static void fix_person_row() {
    staff_rec *s = person_view_staff();
    fixed_row_obj = s && !person_table_view && request_mode() != PICK_BY_SHIFT ? s : nullptr;
    request_entry_view = (uint8_t)(request_entry_on() && request_mode() != PICK_BY_SHIFT);
    away_picker_mode = (uint8_t)(request_mode() == PICK_BY_SHIFT);
    set_cur_page_units(nullptr, 1);
    if (cpg) count_page_rows();
    if (cpg) view_title();
}

// The person to show on entering: the cursor row's person, else the one
// shown last, else the first person.
static staff_rec *person_to_show(int last_id) {
    if (cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row) return (staff_rec *)cur_row;
    staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, last_id);
    return s ? s : (staff_rec *)staff_list;
}

void forget_person_view() {
    person_view = 0;
    fixed_row_obj = nullptr;
    request_entry_view = 0;
    away_picker_mode = 0;
    saved_place = {};
}

int enter_person_view(int on) {
    static int last_shown;
    if (on) {
        if (acad_sched || person_view || !staff_list) return 0;
        staff_rec *s = person_to_show(last_shown);
        int type = last_call_page_type == PAGE_SHIFT ? PAGE_SHIFT : PAGE_CALL;
        if (!cpg || (cpg->kind_field != PAGE_CALL && cpg->kind_field != PAGE_SHIFT)) godpg(type, 0);
        if (!cpg) return 0;
        saved_place = {cpg->id, cursor_col, cursor_row, cpg->scrlx, cpg->scrly};
        person_view = s->id;
        last_shown = s->id;
        cursor_row = 1;
        if (cursor_col < 1) cursor_col = 1;
        cpg->scrly = 0;
        fix_person_row();
        count_away_use(0);
        return 1;
    }
    if (!person_view) return 0;
    last_shown = person_view;
    person_view = 0;
    fixed_row_obj = nullptr;
    request_entry_view = 0;
    away_picker_mode = 0;
    set_cur_page_units(nullptr, 1);
    if (cpg && cpg->id == saved_place.page_id) {
        cursor_col = saved_place.col;
        cursor_row = saved_place.row;
        cpg->scrlx = saved_place.scrlx;
        cpg->scrly = saved_place.scrly;
    }
    scan_away_services();
    if (cpg) count_page_rows();
    if (cpg) view_title();
    return 1;
}

void person_view_refresh() {
    if (!person_view) return;
    fix_person_row();
    count_away_use(0);
    full_redraw();
}

page_rec *use_call_page() {
    if (!person_view || !cpg || cpg->kind_field != PAGE_CLINIC) return nullptr;
    page_rec *call = find_page_by_type(PAGE_CALL);
    if (!call) call = find_page_by_type(PAGE_SHIFT);
    return call ? set_cur_page_units(call, 1) : nullptr;
}

int person_table_goto(int id) {
    if (!person_view || !person_table_view || !cpg) return 0;
    int row = row_of_obj(id);
    if (row < 1) return 0;
    int col0 = cursor_col, row0 = cursor_row;
    // With the days down the page the persons stand in columns.
    if (swapped_axes)
        cursor_col = row;
    else
        cursor_row = row;
    clamp_cursor(2);
    if (cursor_col != col0 || cursor_row != row0) full_redraw();
    return row;
}

void person_table_cursor() {
    person_table_goto(person_view);
}

void set_person_view_form(int table) {
    if (!person_view || person_table_view == (table ? 1 : 0)) return;
    // From the table back to one person: the cursor row's person.
    obj_rec *row = person_table_view && cursor_row > 0 ? cell_obj(0, cursor_row) : nullptr;
    if (row && find_obj(OBJ_STAFF, row->id) == row) person_view = row->id;
    if (!table) cursor_row = 1;
    person_table_view = (unsigned char)(table ? 1 : 0);
    person_view_refresh();
}

int (*content_people_hook)(staff_rec **out, int cap);

// The person table's row of the cursor: its row, or its column when the
// days run down the page.
static int table_cursor_row() {
    return swapped_axes ? cursor_col : cursor_row;
}

// The person of a row of the person table (null: the row is not a person's).
static staff_rec *table_row_person(int row) {
    if (row < 1) return nullptr;
    obj_rec *o = swapped_axes ? cell_obj(row, 0) : cell_obj(0, row);
    return o && find_obj(OBJ_STAFF, o->id) == o ? (staff_rec *)o : nullptr;
}

int infobox_set_staff(staff_rec *s) {
    int given = s != nullptr;
    if (person_view && person_table_view && cpg) {
        // The table shows the cursor row's person, whichever was asked for;
        // a person asked for still has the boxes brought up to date.
        staff_rec *row = table_row_person(table_cursor_row());
        if (row) s = row;
    } else {
        given = 0;
    }
    if (!s) s = (staff_rec *)staff_list;
    if (!s || find_obj(OBJ_STAFF, s->id) != s) return 0;
    if (!person_view) return 0;
    if (person_view == s->id && fixed_row_obj == (person_table_view ? nullptr : s)) {
        if (given) refresh_all_views();
        return 0;
    }
    person_view = s->id;
    fix_person_row();
    count_away_use(0);
    full_redraw();
    // The InfoBox and the other boxes are about the person the view shows.
    refresh_all_views();
    if (away_picker_redraw) away_picker_redraw();
    return 1;
}

// The person the view shows: in the table the cursor row's.
static staff_rec *shown_person() {
    staff_rec *now = person_view_staff();
    if (person_view && person_table_view && cpg)
        if (staff_rec *row = table_row_person(table_cursor_row())) now = row;
    return now;
}

int show_person(staff_rec *s) {
    if (!s || !person_view) return 0;
    // The table's cursor goes to the person's row, the page scrolled to it;
    // the person changing redraws the page.
    if (person_table_view && cpg) person_table_goto(s->id);
    return infobox_set_staff(s);
}

// The persons the open Content box lists, in list order, into list (sized
// to the staff list, which holds every one of them); their count, or -1
// when the box is closed or lists no persons.
static int content_people(std::vector<staff_rec *> &list) {
    int cap = 0;
    for (obj_rec *o = staff_list; o; o = o->next) cap++;
    list.assign((size_t)cap, nullptr);
    return content_people_hook && cap ? content_people_hook(list.data(), cap) : -1;
}

int infobox_next_staff(int direction) {
    staff_rec *now = shown_person();
    if (!now || !staff_list) return 0;
    // The persons to step through, in order: the Content box's list while
    // it lists persons, else the persons at the current site.
    std::vector<staff_rec *> list;
    int n = content_people(list);
    int cap = (int)list.size();
    if (n < 0) {
        n = 0;
        for (obj_rec *o = staff_list; o && n < cap; o = o->next)
            if (o == now || staff_at_site((staff_rec *)o, cur_site_id)) list[(size_t)n++] = (staff_rec *)o;
    }
    int table = person_table_view && cpg;
    // In the table the person must have a row for the cursor to go to.
    int at = -1, count = 0;
    for (int i = 0; i < n; i++) {
        if (list[i] == now) at = count;
        if (table && list[i] != now && row_of_obj(list[i]->id) < 1) continue;
        list[count++] = list[i];
    }
    if (!count || (count == 1 && at == 0)) return 0;
    int k = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + (direction > 0 ? 1 : count - 1)) % count;
    staff_rec *to = list[k];
    if (to == now) return 0;
    return show_person(to);
}

// Whether the person's name, or with abbr its abbreviation, begins with the
// typed letters (ASCII case ignored).
static int begins_with_typed(const staff_rec *p, int abbr) {
    return str_prefix_nocase(typed, abbr ? p->abbr : p->name);
}

int list_type_ahead(int letter) {
    uint32_t now = plat_tick_count();
    size_t n = strlen(typed);
    if (now - typed_tick >= TYPE_AHEAD_PAUSE_MS) n = 0;
    typed_tick = now;
    if (n < TYPE_AHEAD_MAX) typed[n++] = (char)tolower(letter);
    typed[n] = 0;
    staff_rec *now_shown = shown_person();
    // While the Content box lists the persons the letters go by its list:
    // from the shown person's entry on, round to the one before it.
    std::vector<staff_rec *> listed;
    int count = content_people(listed);
    if (count >= 0) {
        int at = 0;
        for (int i = 0; i < count; i++)
            if (listed[(size_t)i] == now_shown) at = i;
        for (int i = 0; i < count; i++) {
            staff_rec *p = listed[(size_t)((at + i) % count)];
            if (begins_with_typed(p, 0)) return show_person(p) || p == now_shown;
        }
        return 0;
    }
    // Else the staff list, from the person after the current one round to
    // the current one.
    for (int abbr = 0; abbr < 2; abbr++) {
        obj_rec *start = now_shown && now_shown->next ? now_shown->next : staff_list;
        for (obj_rec *o = start; o;) {
            if (begins_with_typed((staff_rec *)o, abbr)) return show_person((staff_rec *)o) || o == now_shown;
            o = o->next ? o->next : staff_list;
            if (o == start) break;
        }
    }
    return 0;
}

int person_view_click(int dbl) {
    static uint32_t press_step_tick; // when a single press last stepped
    if (!request_entry_on() || !cpg || cursor_col < 1 || cursor_row < 1) return 0;
    uint32_t now = plat_tick_count();
    int recent = last_request_step_tick && now - last_request_step_tick < STEP_RUN_MS;
    // The second press of a double click whose first press stepped already.
    if (dbl && press_step_tick && now - press_step_tick <= (uint32_t)double_click_time()) {
        press_step_tick = 0;
        return 0;
    }
    if (!dbl && !recent) return 0;
    if (dbl) dblclick_depth++;
    int done = set_request_code(1, 0);
    if (dbl) dblclick_depth--;
    last_request_step_tick = plat_tick_count();
    if (!last_request_step_tick) last_request_step_tick = 1;
    press_step_tick = dbl ? 0 : last_request_step_tick;
    return done;
}
