// The hooks of the day status text and the view period. See status_hooks.h.
//
// The status text is composed by the tallies, below the views, the boxes
// and the web layer; the shell, which may call every layer, hands it the
// painters' row lists, the export mode, the clinic names and the lines of
// linked schedules, and the view period the boxes' view span.
#include "shell/status_hooks.h"

#include "model/cells.h"
#include "model/notes.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_list.h"
#include "panels/block_dates.h"
#include "panels/clinic_names.h"
#include "panels/clinic_slots.h"
#include "panels/content_box.h"
#include "panels/infobox.h"
#include "panels/note_marks.h"
#include "panels/note_ops.h"
#include "panels/pending_requests.h"
#include "panels/setup.h"
#include "panels/view_span.h"
#include "panels/xwl_links.h"
#include "rules/request_entry.h"
#include "shell/dialog_helpers.h"
#include "shell/clinic_popup.h"
#include "shell/dispatch.h"
#include "shell/note_popups.h"
#include "tally/tally_hooks.h"
#include "tally/weights.h"
#include "views/cell_paint.h"
#include "views/clinic_cells.h"
#include "views/cursor.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/heading_flags.h"
#include "views/owner_button.h"
#include "views/request_marks.h"
#include "views/toolbar.h"
#include "web/xsched.h"

static obj_rec *const *painter_rows(int other) {
    return other ? row_list_other : page_rows;
}

static int exporting_tab_text() {
    return export_mode == 1;
}

static int linked_lines(const staff_rec *p, int index, const char **lines, const char **scheds, int max) {
    xsched_link_rec links[XSCHED_MAX_LINKS];
    int n = xsched_person_links(p, links, XSCHED_MAX_LINKS), found = 0;
    for (int k = 0; k < n && found < max; k++) {
        int there = index + links[k].day_offset;
        if (there < 1 || there > DAY_LAST_INDEX || !links[k].other) continue;
        for (obj_rec *l = links[k].lines; l && found < max; l = l->next)
            if (l->days && (l->days->v[there] & 0x0fff) == links[k].other->id) {
                lines[found] = l->name;
                scheds[found++] = links[k].sched_name ? links[k].sched_name : "";
            }
    }
    return found;
}

// The sum of the tally-weight adjustments in the notes of a record's day.
static double note_weight_adjust(const obj_rec *r, int index) {
    if (!r || !r->notes || index < 0 || index >= NOTE_DAYS) return 0;
    double sum = 0, v = 0;
    for (const note_rec *n = r->notes[index]; n; n = n->next)
        if (n->text && parse_weight_adj(n->text, &v)) sum += v;
    return sum;
}

static void repaint_infobox_item(int id) {
    if (infobox_hwnd) invalidate_item(infobox_hwnd, id);
}

// The text of a person's note on a day, for the available-staff boxes.
static const char *person_note_text(const staff_rec *p, int index) {
    note_rec *n = note_at_day(p, index);
    return n && n->text ? n->text : nullptr;
}

// A line staffed from another group's schedule shows the link's mark in
// the middle of a cell on a day it does not staff itself.
static int draw_line_link_mark(const obj_rec *line, int jd, const rect_rec *r) {
    const service_rec *s = (const service_rec *)line;
    if (!s || !r || !xwl_is_set(&s->xwl) || !staff_link_ok(&s->xwl, line, jd)) return 0;
    draw_xwl_mark((r->left + r->right) / 2, (r->top + r->bottom) / 2, 0, &s->xwl, nullptr);
    return 1;
}

// The staff-type filter holds while the Content box is open or the General
// setup shows its staff or staff-type list.
static int type_filter_box_shown() {
    return content_hwnd || (setup_hwnd && (setup_tab == OBJ_STAFF || setup_tab == OBJ_SKILL));
}

// A row heading's flags: a staff type's request-by-day and contact flags
// (the small contact flag drawn over the larger request flag), on a
// person's row the type's flags, else the person's own contact flag; a
// line's "Who's on" marks.
static int heading_flags(const obj_rec *row, int x, int y, int whos_on) {
    if (find_obj(OBJ_LINE, row->id) == row || find_obj(OBJ_SERVICE, row->id) == row)
        return whos_on ? draw_whos_on_marks((const service_rec *)row, x, y) : 0;
    const skill_rec *type = nullptr;
    const staff_rec *person = nullptr;
    if (find_obj(OBJ_SKILL, row->id) == row) {
        type = (const skill_rec *)row;
    } else if (find_obj(OBJ_STAFF, row->id) == row) {
        person = (const staff_rec *)row;
        if (person->kind_field > 0) type = (const skill_rec *)find_obj(OBJ_SKILL, person->kind_field);
    }
    int n = 0;
    if (type) n += draw_skill_request_flag(type, x, y);
    int contact = type ? draw_skill_contact_flag(type, x, y) : 0;
    if (!contact && person) contact = draw_person_contact_flag(person, x, y);
    return n + contact;
}

// Delete in the person view clears the pending-requests box's selected
// run; with no row selected the key goes on to the cursor day.
static int pending_clear_key(int ch) {
    return rql_sel >= 0 && ppto_key(ch);
}

void install_status_hooks() {
    away_cell_entry = toggle_staff_assignment;
    period_box_hooks.draw_button = draw_owner_button;
    period_box_hooks.load_colors = load_system_colors;
    period_box_hooks.toolbar_button = refresh_toolbar_button;
    period_box_hooks.infobox_item = repaint_infobox_item;
    period_box_hooks.command = do_command;
    status_hooks.row_list = painter_rows;
    status_hooks.tab_export = exporting_tab_text;
    status_hooks.clinic_name = clinic_row_name;
    status_hooks.linked_lines = linked_lines;
    view_span_hook = apply_page_view_span;
    block_date_key_hook = block_date_key;
    cell_notes_hook = draw_cell_notes;
    cell_link_mark_hook = draw_line_link_mark;
    avail_note_text = person_note_text;
    note_weight_hook = note_weight_adjust;
    row_type_filter_shown = type_filter_box_shown;
    heading_flags_hook = heading_flags;
    clinic_slots_hook = clinic_slots_explained;
    pending_requests_key_hook = pending_clear_key;
    split_cell_delete_hook = split_cell_delete;
    clinic_cell_delete_hook = clinic_cell_popup;
}
