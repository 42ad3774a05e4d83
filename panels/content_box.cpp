// The Content box. See content_box.h.
//
// Sections: the list's records and their flags; filling (the key that says
// whether anything changed, the rows of each mode, the title); clicks on
// items, X and A; the buttons (modes, presets, staff types, options); the
// common tail after a change; the box's procedure.
//
// The list's item data is a record's kind and id, never a pointer: a
// record deleted while the list shows it is simply not found.
#include "panels/content_box.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/master_service.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/content_button.h"
#include "panels/content_presets.h"
#include "panels/page_title.h"
#include "panels/passwords.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/list_columns.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/list_item.h"
#include "rules/staffing.h"
#include "shell/box_common.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "tally/box_refresh.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "views/cursor.h"
#include "views/person_view.h"
#include "views/redraw.h"
#include "views/repaint.h"
#include "views/toolbar.h"

win_rec *content_hwnd;
// In tallies and the statistics view, 1 makes build_rows list the page's own rows instead of the
// call and shift lines, and makes X and A work on the listed rows instead of whole record lists.
uint8_t all_staff_rows;
// Index of the alpha flag that CM_ALPHA shows and flips. Its users mask it with 15, so it picks
// one of 16 flags per service; the preset buttons give 0 to 7, or 8 to 15 with a modifier key.
int alpha_group;
uint8_t notify_mode;
int notify_index;
// Part of the fill key: once it has a new value, the next fill rebuilds the list even though mode
// and page are the same.
int content_list_changes;

// OpContBox sets this before it creates the box, because the first fill happens inside the dialog
// procedure, which has no other way to learn the mode.
static int open_mode;                // the mode to open with
static int force_refill;             // the next fill rebuilds the list
// While this is 1, fill_content_list returns at once. common_tail sets it around
// refresh_all_views, so that a click in the list does not rebuild that same list.
static int own_refresh;              // the box's own click refreshes the views
static int alpha_saved_preset;       // the preset current when mode 10 was entered
static int list_disabled;            // the last fill left the list disabled
static int works_at_person;          // mode 9: the person whose lines are listed
static uint8_t grouping;             // lines grouped by name in this fill
// Index i means the same row here, in item_colors and in the list control. Clicks and painting
// arrive as an index, so the three must be kept in step.
static std::vector<obj_rec *> items; // the listed records, in list order
static std::vector<int> item_colors; // their colour codes, -1 none

// Column fitting: the list's columns widen or narrow until the wide items
// (texts filling 80 percent of a column or more) use 85 to 88 percent.
struct column_fit_rec {
    int width;     // the column width in force, 0 until the list is measured
    int least;     // the narrowest it may be: a fifth of the list's width
    int sum;       // the wide items' percentages since the last adjustment
    int wide;      // how many wide items they were
    int most_wide; // the largest such count between two adjustments
    int adjusts;   // adjustments made in this fill
    int direction; // the first change of this fill: 1 wider, -1 narrower, 0 none yet
    int last_item; // the wide item counted last, so one painted twice counts once
};
static column_fit_rec fit{0, 0, 0, 0, 0, 0, 0, -1};
enum { FIT_COMMAND = 20, FIT_MAX_ADJUSTS = 10, FIT_WIDE = 80, FIT_LOW = 85, FIT_HIGH = 88 };

enum { BOX_LEAST_W = 120, BOX_LEAST_H = 120, BUTTON_SIZE = 20, BUTTON_PITCH = 22, BUTTONS_PER_ROW = 10 };

// What the list was last filled from; a fill with the same key only clears
// the selection.
struct fill_key {
    // key_of and last_key fill these fields by position, so a new field has to be added at the
    // same place in all three. A state the list depends on but that is not here needs
    // content_force_refill when it changes.
    int mode, class_view, page, changes, all_staff, view_mode, person_view, filter, last_call, person,
        block_page, notify, alpha;
    bool operator==(const fill_key &) const = default;
};
// Mode -99 stands for "nothing listed yet". Opening and closing the box put it back, so the fill
// that follows does not match the key of an earlier one.
static fill_key last_key{-99, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Needed after changes the fill key does not hold, such as the picked staff types, the page set
// lock or tally_subsets. The flag stays set until a fill gets past its early returns, so a request
// made while fills are blocked is not lost.
void content_force_refill() {
    force_refill = 1;
}

// ============================================================================
// The records and their flags
// ============================================================================

static int kind_of(obj_rec *r) {
    // The kind is found by looking the id up in each kind and comparing pointers: two kinds may
    // use the same id, but just one lookup gives back this very record. Null, or a record the
    // lookups no longer return, gives -1.
    static const int kinds[] = {OBJ_LINE, OBJ_SERVICE, OBJ_CLINIC, OBJ_STAFF, OBJ_SKILL, OBJ_SITE};
    for (int k : kinds)
        if (r && find_obj(k, r->id) == r) return k;
    return -1;
}

// Takes the mode as an argument because key_of asks about the mode to come, before notify_mode is
// updated.
static int is_notify(int mode) {
    return mode >= CM_NOTIFY_FIRST && mode <= CM_NOTIFY_LAST;
}

// The person whose lines mode 9 lists: the current row's person, else the
// person in the cursor cell of a line row.
static staff_rec *current_person() {
    // The order decides who wins: a person row under the cursor comes before the person view's
    // person, and the cell is read last. Comparing the found record with cur_row proves that the
    // row is a person and not another kind with the same id.
    if (cur_row && find_obj(OBJ_STAFF, cur_row->id) == cur_row) return (staff_rec *)cur_row;
    if (person_view) return (staff_rec *)find_obj(OBJ_STAFF, person_view);
    if (cur_row && cur_row->days && cursor_col > 0) {
        // The low 12 bits of a day's cell are the person's id, the bits above are something else:
        // a cell of 0x3012 gives id 0x012, which is 18. Days outside 1 to DAY_LAST_INDEX have no
        // cell to read.
        int i = day_index(c2jd(cursor_col));
        if (i >= 1 && i <= DAY_LAST_INDEX)
            return (staff_rec *)find_obj(OBJ_STAFF, cur_row->days->v[i] & 0x0fff);
    }
    return nullptr;
}

// Whether the person's excluded lines hold the line.
static int excluded(const staff_rec *s, int line_id) {
    // The excluded lines are a list of ids ended by the first 0, or by MAX_PREF_LINES when it is
    // full.
    for (int i = 0; i < MAX_PREF_LINES && s->lines[i]; i++)
        if (s->lines[i] == line_id) return 1;
    return 0;
}

// can_work_shift with the person's excluded lines emptied for the call.
static int could_work(staff_rec *s, service_rec *line) {
    // A 0 in the first place empties the list, and the copy then puts back that place and the
    // rest. This tells a line the person could not work at all from one that is merely excluded;
    // the latter has to stay listed so that a click can take it back.
    int16_t saved[MAX_PREF_LINES + 1];
    memcpy(saved, s->lines, sizeof saved);
    s->lines[0] = 0;
    int ok = can_work_shift(s, line, 0);
    memcpy(s->lines, saved, sizeof saved);
    return ok;
}

// The page shows every row in the mode: the list is greyed and untouched.
static int page_shows_all(int mode) {
    // The range test comes before the index because some modes, such as the notify ones, have no
    // view flag of their own. Without a current page the answer is 0.
    return cpg && mode >= 0 && mode < VIEW_FLAGS && cpg->all_views[mode];
}

// The tick of an item, and the one place that knows which flag each mode shows. The branches are
// tried in order and the page's view flags come last, so a mode with its own flag must return
// before them. In the works-at mode the tick is the reverse of what is stored: the person keeps
// the lines that are left out.
int content_item_checked(obj_rec *r) {
    if (!r) return 0;
    int k = kind_of(r);
    if (content_mode == CM_WORKS_AT) {
        staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, works_at_person);
        return s && k == OBJ_LINE && !excluded(s, r->id) && could_work(s, (service_rec *)r);
    }
    if (content_mode == CM_ALPHA)
        return k == OBJ_SERVICE && ((service_rec *)r)->alpha_groups[alpha_group & 15];
    if (notify_mode)
        return (k == OBJ_SERVICE || k == OBJ_LINE || k == OBJ_CLINIC) &&
               ((service_rec *)r)->notify_flags[notify_index];
    if (content_mode == CM_REMOVE_STAFF) return r->mark;
    if (content_mode == CM_ALT_PUBLISH) return k == OBJ_LINE && ((service_rec *)r)->alt_publish;
    // When the page shows all rows, the single flags do not count and items read as unticked.
    // any_listed_set relies on this too, so it answers 0 for such a page whatever the flags hold.
    if (page_shows_all(content_mode)) return 0;
    view_content_rec *vc = obj_view_content(r, k);
    return vc && content_mode >= 0 && content_mode < VIEW_FLAGS && vc->view_flags[content_mode];
}

int content_item_count() {
    return (int)items.size();
}

// Copies the listed people into out, in list order, and returns their number. The answer is -1
// when the list is not a plain list of people: box closed, no person view, another mode, some
// other kind of record among the items, or nobody listed. People beyond cap are left out, so five
// people with cap 3 give 3.
int content_listed_people(staff_rec **out, int cap) {
    if (!content_hwnd || !person_view || notify_mode || content_mode == CM_ALT_PUBLISH ||
        content_mode == CM_REMOVE_STAFF)
        return -1;
    int n = 0, others = 0;
    for (obj_rec *r : items) {
        if (kind_of(r) != OBJ_STAFF)
            others++;
        else if (n < cap)
            out[n++] = (staff_rec *)r;
    }
    return others || !n ? -1 : n;
}

obj_rec *content_item(int i) {
    return i >= 0 && i < (int)items.size() ? items[i] : nullptr;
}

// ============================================================================
// Filling
// ============================================================================

static const char *const headings[9] = {"table",
                                        "calendar",
                                        "statistics",
                                        "staffing",
                                        "Services to sync to other Web calendars:",
                                        "Untimed services:",
                                        "Show time as Busy:",
                                        "Shift reminders for:",
                                        "Email staff when assigments change for:"};

static const char *view_name() {
    int m = cpg ? cpg->view_mode : 0;
    if (transposed_view) m = 3;
    return m >= 0 && m < 4 ? headings[m] : headings[0];
}

// The mode a fill asks for (see fill_content_list).
static int resolve_mode(int mode) {
    // Mode 0 asks for the view's own mode and -1 for a refresh of the current one. A refresh falls
    // back to the view's mode when the current mode has presets, as it belongs to the view that
    // was showing, and when tallies are listed outside the statistics view.
    int view = content_index < 4 ? content_index : 0;
    if (mode == 0) return view;
    if (mode == -1) {
        if (content_mode_has_presets() || (content_mode == CM_TALLIES && !class_view)) return view;
        return content_mode;
    }
    // Tallies need service rows or the statistics view, and no person view; elsewhere the request
    // turns into the view's own mode.
    if (mode == CM_TALLIES) return (svc_rows || class_view) && !person_view ? CM_TALLIES : view;
    return mode;
}

static const char *tally_word() {
    if (last_call_page_type == PAGE_CLINIC || clinic_page) return "Clinic";
    if (shift_page || (class_view && last_call_page_type == PAGE_SHIFT)) return "Hour & shift";
    return "Call";
}

static void set_title() {
    // These two modes keep whatever title the box has. Below, the first branch that fits wins, so
    // the special modes stand before the tests on the page. Notify mode n takes headings[4 + n]:
    // for n = 2 that is headings[6], "Show time as Busy:".
    if (!content_hwnd || content_mode == CM_ALT_PUBLISH || content_mode == CM_REMOVE_STAFF) return;
    char t[300];
    const skill_rec *type = cpg ? (const skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type) : nullptr;
    const char *tn = type ? type->name : "";
    if ((class_view || content_mode == CM_TALLIES) && all_staff_rows)
        snprintf(t, sizeof t, "Schedule content:  %s staff %s -  page %d", tn, view_name(), setup_number());
    else if (content_mode == CM_DIDACTIC)
        snprintf(t, sizeof t, "Didactic services for daytime pairing tallies");
    else if (content_mode == CM_STAFF_TYPES)
        snprintf(t, sizeof t, "All Staff view includes...");
    else if (content_mode == CM_WORKS_AT) {
        const obj_rec *p = find_obj(OBJ_STAFF, works_at_person);
        snprintf(t, sizeof t, "%s works at...", p ? p->name : "--");
    } else if (content_mode == CM_ALPHA)
        snprintf(t, sizeof t, "%s - Alpha page by service:", "Kavri");
    else if (notify_mode)
        snprintf(t, sizeof t, "%s", headings[4 + notify_index]);
    else if (person_view)
        snprintf(t, sizeof t, "Work preferences for:");
    else if (class_view || content_mode == CM_TALLIES)
        snprintf(t, sizeof t, "%s tallies include...", tally_word());
    else if (clinic_page && clinic_layer)
        snprintf(t, sizeof t, "Schedule content:  %s staff %s", tn, view_name());
    else if (svc_rows && !clinic_page)
        snprintf(t, sizeof t, "Schedule content:  %s services %s -  page %d", shift_page ? "shift" : "call",
                 view_name(), setup_number());
    else if (clinic_page)
        snprintf(t, sizeof t, "Clinic staffing report");
    else if (transposed_view)
        snprintf(t, sizeof t, "Service staff lists");
    else
        snprintf(t, sizeof t, "Schedule content:  %s staff %s -  page %d", tn, view_name(), setup_number());
    set_text_if_changed(content_hwnd, t);
}

// The rows of the mode into rows (records of several kinds, page order).
static void build_rows(std::vector<obj_rec *> &rows) {
    // Picks the records by mode alone; leaving out later group members and choosing colours follow
    // in fill_if_changed. The order here matters for that step, since the first member of a group
    // in rows is the one that stays.
    rows.clear();
    int mode = content_mode;
    // The cap counts what rows already holds, not just what this call adds.
    auto all_of = [&](obj_rec *list, size_t cap) {
        for (obj_rec *o = list; o && rows.size() < cap; o = o->next) rows.push_back(o);
    };
    if (mode == CM_TALLIES && last_call_page_type == PAGE_CLINIC && !acad_sched) {
        all_of(clinic_list, 801);
    } else if (mode == CM_STAFFING || mode == CM_DIDACTIC) {
        all_of(clinic_page && mode == CM_STAFFING ? clinic_list : service_list, 801);
    } else if (mode == CM_STAFF_TYPES) {
        all_of(skill_list, 801);
    } else if (mode == CM_ALPHA) {
        all_of(service_list, 801);
    } else if (mode == CM_WORKS_AT) {
        staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, works_at_person);
        if (!s) return;
        for (obj_rec *o = service_list; o && rows.size() < 800; o = o->next) {
            service_rec *svc = (service_rec *)o;
            // With a site chosen, services of other sites are passed over.
            if (cur_site_id && svc->site != cur_site_id) continue;
            int copies = 0;
            for (int k = 0, n = svc_line_slots(svc); k < n && k < MAX_MEMBERS && rows.size() < 800; k++) {
                // copies is taken from the service's first line. When that line stands for a
                // same-name group, the service's other lines are dropped and one item represents
                // them. When the first line is missing or the person could not work it, copies
                // stays 0 and the remaining lines are judged one by one.
                service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[k]);
                if (!l || !could_work(s, l)) continue;
                if (k > 0 && l->group_listed) continue;
                if (k == 0)
                    copies = line_group_count(l, s, 1);
                else if (copies > 0)
                    continue;
                rows.push_back(l);
            }
        }
    } else if (person_view && !notify_mode && mode != CM_ALT_PUBLISH) {
        for (obj_rec *o = staff_list; o && rows.size() < 1601; o = o->next)
            if (staff_type_picked(o->kind_field)) rows.push_back(o);
    } else if (notify_mode && (clinic_page || block_page)) {
        all_of(clinic_page ? clinic_list : service_list, 801);
    } else if (!acad_sched && (class_view || mode == CM_TALLIES || notify_mode) && !all_staff_rows) {
        // The lines of the call or shift page last shown, then the
        // off-schedule services that count in tallies.
        static obj_rec *lines[ROW_LIMIT + 1];
        // Any page type other than shift counts as call here, so there is always a set of lines to
        // list. In a notify mode the lines of combined services are then passed over.
        int n = page_kind_lines(lines, ROW_LIMIT, last_call_page_type == PAGE_SHIFT ? PAGE_SHIFT : PAGE_CALL);
        for (int i = 0; i < n; i++) {
            if (notify_mode && master_service_of((service_rec *)lines[i])) continue;
            rows.push_back(lines[i]);
        }
        if (notify_mode || mode == CM_TALLIES)
            for (obj_rec *o = service_list; o && rows.size() < 801; o = o->next)
                if (is_off_svc((service_rec *)o)) rows.push_back(o);
    } else {
        static obj_rec *page_rows[ROW_LIMIT + 1];
        int n = collect_page_rows(page_rows, ROW_LIMIT);
        for (int i = 0; i < n; i++) rows.push_back(page_rows[i]);
    }
}

// Colour of an item (colour code, -1 the default).
static int item_color(obj_rec *r, int k) {
    // The tests run from the widest case to the narrowest. Where people are listed the colour is
    // that of their staff type, or 15 when the type is not found.
    if (person_view || (k == OBJ_STAFF && settings.all_staff_view)) {
        const skill_rec *t = (const skill_rec *)find_obj(OBJ_SKILL, r->kind_field);
        return t ? t->color : 15;
    }
    if (content_mode == CM_STAFF_TYPES && k == OBJ_SKILL) return ((skill_rec *)r)->color;
    if (notify_mode && !acad_sched) return k == OBJ_SERVICE && is_off_svc((service_rec *)r) ? 3 : 15;
    if (content_mode == CM_TALLIES && !acad_sched && k == OBJ_SERVICE && is_off_svc((service_rec *)r))
        return 75;
    if (grouping && k == OBJ_LINE) {
        // With grouping on, a line of a combined service takes colour 9. Another line shows its
        // own colour if its service has a site, else -1, which draw_item turns into the default.
        service_rec *l = (service_rec *)r;
        if (master_service_of(l)) return 9;
        const service_rec *svc = (const service_rec *)find_obj(OBJ_SERVICE, l->parent);
        return svc && svc->site ? l->color : -1;
    }
    return -1;
}

// Whether the item should be left out of the list (later members of a
// same-name group, and of combined services).
static int skip_item(obj_rec *r, int k, std::vector<int8_t> &groups_seen) {
    if (k != OBJ_LINE) return 0;
    service_rec *l = (service_rec *)r;
    // groups_seen lasts for the whole fill, so the first line of each numbered group stays and the
    // later ones go: lines with groups 2, 2, 3 leave the first and the third. A group number of 0
    // or less means no group.
    if (l->group_no > 0) {
        if (std::find(groups_seen.begin(), groups_seen.end(), l->group_no) != groups_seen.end()) return 1;
        groups_seen.push_back(l->group_no);
    }
    int master = master_service_of(l);
    if (master) {
        service_rec *m = (service_rec *)find_obj(OBJ_SERVICE, master);
        // A combined service is represented by the line in its first member slot. In the tally
        // mode it is left out altogether when it has no day weights.
        if (m && m->members[0] != l->id) return 1;
        if (m && content_mode == CM_TALLIES && !has_day_weights(m)) return 1;
        // Marks the line as standing for several, which clicks in the works-at and alternate
        // publish modes read to carry the change to its siblings.
        l->group_listed = 1;
    }
    if (content_mode == CM_NOTIFY_FIRST + 3 && is_off_svc(l)) return 1;
    return 0;
}

static void set_buttons();
static void lay_out_box(win_rec *w);

// ============================================================================
// Column fitting
// ============================================================================

// A fill starts the counts again; the list takes the last fitted width.
// The least width is fixed the first time the list is measured.
static void start_column_fit(win_rec *list) {
    // A list 250 wide gives a least width of 50 and, on the first fill, columns of 100. One 150
    // wide would give 30, which is raised to 40, so its columns start at 80. Later fills keep the
    // fitted width and skip both steps.
    if (!fit.least) {
        rect_rec r;
        get_client_rect(list, &r);
        fit.least = (r.right - r.left) / 5;
        if (fit.least < 40) fit.least = 40;
    }
    if (fit.width < fit.least) fit.width = 2 * fit.least;
    list_set_column_width(list, fit.width);
    fit.sum = fit.wide = fit.most_wide = fit.adjusts = fit.direction = 0;
    fit.last_item = -1;
}

// An item was painted filling pct percent of its column.
static void note_item_width(int item, int pct) {
    // Called from painting, so the list measures itself as it is drawn. Texts under 80 percent are
    // ignored, since short names say nothing about whether the column is wide enough.
    if (pct < FIT_WIDE || item == fit.last_item || !content_hwnd) return;
    fit.last_item = item;
    fit.sum += pct;
    fit.wide++;
    // The first wide item posts the command; those painted before it is handled just add to the
    // same average. Posting puts the width change after the painting in progress.
    if (fit.wide != 1) return;
    // After ten adjustments in one fill the counts are dropped and nothing is posted, which ends a
    // widening and narrowing that would not settle. The next fill starts at 0 again.
    if (fit.adjusts >= FIT_MAX_ADJUSTS) {
        fit.sum = fit.wide = 0;
        return;
    }
    post_message(content_hwnd, MSG_COMMAND, FIT_COMMAND, 0);
}

// Command 20: widens or narrows the columns by the wide items' average.
static void fit_columns() {
    win_rec *list = content_hwnd ? get_item(content_hwnd, CONT_LIST) : nullptr;
    // A pass that saw far fewer wide items than the largest one is a partial repaint and is not
    // trusted to set the width: after a pass with 10 items, 6 are too few (18 against 20) and 7
    // are enough (21).
    if (list && fit.wide > 0 && 3 * fit.wide > 2 * fit.most_wide) {
        // With a width of 100, an average of 96 gives 100 * 96 / 88 = 109 and an average of 81
        // gives 100 * 81 / 85 = 95. An average from 85 to 88 leaves the width alone.
        int avg = fit.sum / fit.wide;
        long w = fit.width;
        if (avg > FIT_HIGH)
            w = (long)fit.width * avg / FIT_HIGH;
        else if (avg < FIT_LOW)
            w = (long)fit.width * avg / FIT_LOW;
        if (w < fit.least) w = fit.least;
        if (w > 4000) w = 4000;
        if (w != fit.width) {
            // Holding to one direction per fill keeps the columns from swinging between two
            // widths. A refused change still adds to adjusts, so it uses up one of the ten.
            int dir = w > fit.width ? 1 : -1;
            fit.adjusts++;
            // The first change of a fill fixes its direction: one the
            // other way only counts.
            if (!fit.direction || dir == fit.direction) {
                fit.direction = dir;
                fit.width = (int)w;
                list_set_column_width(list, fit.width);
                fit.most_wide = 0;
                if (person_view && content_mode != CM_WORKS_AT)
                    for (int i = 0; i < (int)items.size(); i++)
                        if ((int)items[i]->id == person_view) list_set_sel(list, i);
            }
        }
    }
    // After an accepted change most_wide was set to 0, so this pass becomes the new measure for
    // the ones that follow.
    if (fit.wide > fit.most_wide) fit.most_wide = fit.wide;
    fit.sum = fit.wide = 0;
    fit.last_item = -1;
}

int content_column_width() {
    return fit.width;
}

// What the list was filled from, for mode m.
static inline fill_key key_of(int m) {
    // The person counts just in the works-at mode: moving the cursor to someone else must not
    // rebuild the other lists. The notify field is worked out from m because notify_mode still
    // describes the previous fill.
    return fill_key{m,
                    class_view,
                    cpg ? cpg->id : 0,
                    content_list_changes,
                    settings.all_staff_view,
                    cpg ? cpg->view_mode : 0,
                    person_view,
                    staff_type_filter,
                    last_call_page_type,
                    m == CM_WORKS_AT ? works_at_person : 0,
                    last_block_page_id,
                    is_notify(m),
                    alpha_group};
}

static int fill_if_changed(int m);

// Returns 1 when the list was rebuilt, 0 when nothing had to be done or could be. Callers that
// changed something outside the key call content_force_refill first.
int fill_content_list(int mode) {
    if (!content_hwnd || own_refresh || load_depth > 0) return 0;
    int m = resolve_mode(mode);
    // Every refresh of the views asks, and mostly nothing changed: that
    // answer stays a comparison. The person view and the works-at mode
    // have more to do even then.
    if (!force_refill && !person_view && m != CM_WORKS_AT && content_mode != CM_WORKS_AT &&
        key_of(m) == last_key)
        return 0;
    return fill_if_changed(m);
}

[[gnu::noinline]] static int fill_if_changed(int m) {
    // The person has to be found before the key is built, as the key holds the id. It is also done
    // when leaving the works-at mode, where content_mode is still the old one.
    if (m == CM_WORKS_AT || content_mode == CM_WORKS_AT) {
        staff_rec *p = current_person();
        works_at_person = p ? p->id : 0;
    }
    fill_key key = key_of(m);
    if (key == last_key && !force_refill) {
        // Even with nothing to rebuild, the person view drops the selection, so that the next
        // click on the same name counts as a change.
        if (person_view)
            if (win_rec *list = get_item(content_hwnd, CONT_LIST)) list_set_sel(list, LIST_NONE);
        return 0;
    }
    win_rec *list = get_item(content_hwnd, CONT_LIST);
    force_refill = 0;
    // Alpha mode uses view_preset for its own group, so the page's preset is kept on the way in
    // and put back on the way out. Both tests compare the old content_mode with m and must run
    // before it is overwritten below.
    if (content_mode == CM_ALPHA && m != CM_ALPHA) view_preset = alpha_saved_preset;
    if (m == CM_ALPHA && content_mode != CM_ALPHA) alpha_saved_preset = view_preset;
    last_key = key;
    content_mode = (signed char)m;
    uint8_t was_notify = notify_mode;
    int was_index = notify_index;
    notify_mode = (uint8_t)is_notify(m);
    notify_index = notify_mode ? m - CM_NOTIFY_FIRST : 0;
    // The notify box follows the mode held here, so it is told only when the mode or its index
    // really moved.
    if (was_notify != notify_mode || was_index != notify_index) refresh_notify_box(0);
    // Without a page there is nothing to list. The key is stored already, so repeated refreshes in
    // this state stay cheap.
    if (!cpg) {
        items.clear();
        if (list) list_reset(list);
        return 0;
    }
    set_title();
    // The staff type being filtered on may have been deleted. The filter and the picks are then
    // dropped before build_rows asks staff_type_picked, which would otherwise go by a type that is
    // gone.
    if (!acad_sched && (person_view || class_view) && staff_type_filter &&
        !find_obj(OBJ_SKILL, staff_type_filter)) {
        staff_type_filter = 0;
        memset(staff_type_picks, 0, sizeof staff_type_picks);
    }
    std::vector<obj_rec *> rows;
    build_rows(rows);
    // Set before the loop below because item_color reads it, and kept afterwards for
    // set_every_row. Without grouping, group_listed is cleared on all lines so that marks from an
    // earlier fill do not widen a click.
    grouping =
        (m == CM_WORKS_AT) || ((m == CM_TABLE || m == CM_CALENDAR) && svc_rows && site_list && !person_view);
    if (grouping)
        group_same_name_lines();
    else
        for (obj_rec *o = line_list; o; o = o->next) ((service_rec *)o)->group_listed = 0;
    items.clear();
    item_colors.clear();
    std::vector<int8_t> groups_seen;
    // skip_item must see the rows in order, because it remembers which groups it has met. Records
    // and colours are pushed together to keep the two lists the same length.
    for (obj_rec *r : rows) {
        int k = kind_of(r);
        if (skip_item(r, k, groups_seen)) continue;
        items.push_back(r);
        item_colors.push_back(item_color(r, k));
    }
    // Adds off-schedule services that build_rows did not list, for example when the tallies list
    // clinics. The search in items keeps one that is listed already from appearing twice.
    if (m == CM_TALLIES && !acad_sched)
        for (obj_rec *o = service_list; o; o = o->next) {
            service_rec *s = (service_rec *)o;
            if (!is_off_svc(s) || std::find(items.begin(), items.end(), o) != items.end()) continue;
            // A service counts as odd when some weekday's weight is neither 0 nor 100: seven
            // weights of 0 and 100 leave odd at 0, a single 50 sets it. Such services are listed
            // whatever the tally kind.
            int odd = 0;
            for (int d = 0; d < 7; d++) odd |= s->weights[d] != 0 && s->weights[d] != 100;
            if (settings.tally_kind == TK_BY_SERVICE || odd) {
                items.push_back(o);
                item_colors.push_back(75);
            }
        }
    if (list) {
        list_reset(list);
        start_column_fit(list);
        for (size_t i = 0; i < items.size(); i++) {
            int at = list_add(list, items[i]->name);
            // The kind goes above bit 24 and the id below it: kind 2 with id 5 becomes 0x02000005.
            // Ids therefore have to stay under 16777216 to come back whole.
            list_set_data(list, at, (intptr_t)(kind_of(items[i]) << 24 | (items[i]->id & 0xffffff)));
        }
        // The list sorts itself: take its order back, each record with the
        // colour of its first place among the items.
        std::unordered_map<const obj_rec *, int> color_of;
        // emplace does not replace an entry, so a record that is in items twice keeps the colour
        // of its first place.
        for (size_t i = 0; i < items.size(); i++) color_of.emplace(items[i], item_colors[i]);
        std::vector<obj_rec *> sorted;
        std::vector<int> colors;
        // Reads the records back in the order the control shows them. One that is not found leaves
        // a null with colour -1 in its place instead of being dropped, so the later indexes still
        // match; content_item passes the null on and its callers test for it.
        for (int i = 0, n = list_count(list); i < n; i++) {
            intptr_t d = list_get_data(list, i);
            obj_rec *r = find_obj((int)(d >> 24), (int)(d & 0xffffff));
            auto at = color_of.find(r);
            sorted.push_back(r);
            colors.push_back(at != color_of.end() ? at->second : -1);
        }
        items.swap(sorted);
        item_colors.swap(colors);
    }
    // Comes before the redraw because it sets list_disabled, which draw_item reads to grey the
    // names.
    set_buttons();
    if (list) list_redraw(list);
    count_page_rows();
    return 1;
}

// ============================================================================
// Clicks on items, X and A
// ============================================================================

static void common_tail(int changed);

// Lines of the line's service (or of its combined service) with the same
// name, or any name.
static std::vector<service_rec *> sibling_lines(service_rec *line, int any_name) {
    // The line itself is not in the result, so callers set it on their own. For a line of a
    // combined service the members of the combined service are searched, not those of its parent.
    std::vector<service_rec *> out;
    int master = master_service_of(line);
    service_rec *svc = (service_rec *)find_obj(OBJ_SERVICE, master ? master : line->parent);
    if (!svc) return out;
    for (int k = 0, n = svc_line_slots(svc); k < n && k < MAX_MEMBERS; k++) {
        service_rec *l = (service_rec *)find_obj(OBJ_LINE, svc->members[k]);
        if (l && l != line && (any_name || !strcmp(l->name, line->name))) out.push_back(l);
    }
    return out;
}

// Applies a click to row i in the current mode and returns 1 when it was used. Most branches end
// in common_tail, which repaints and refreshes the other views. With Ctrl the click changes
// nothing and just hands the focus to the main window.
int content_click_item(int i, int mods) {
    obj_rec *r = content_item(i);
    if (!r) return 0;
    if (mods & KEY_MOD_CTRL) {
        if (main_hwnd) set_focus(main_hwnd);
        return 0;
    }
    int k = kind_of(r);
    int mode = content_mode;
    if (mode == CM_WORKS_AT) {
        staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, works_at_person);
        if (!s || k != OBJ_LINE) return 0;
        service_rec *line = (service_rec *)r;
        // Taken before anything changes: the whole group gets the opposite of the clicked line's
        // state, even if its members differed until now.
        int was_out = excluded(s, line->id);
        std::vector<service_rec *> group =
            sibling_lines(line, line->group_listed || line_group_count(line, s, 1) > 0);
        group.push_back(line);
        std::vector<int> keep;
        // The excluded list is built anew from the lines the person could work, so ids that no
        // longer fit fall out. With 4 and 7 excluded, a click on 4, having no siblings, finds
        // was_out 1 and keeps just 7. At most MAX_PREF_LINES ids are kept.
        for (obj_rec *o = line_list; o; o = o->next) {
            service_rec *l = (service_rec *)o;
            if (!could_work(s, l)) continue;
            int in_group = std::find(group.begin(), group.end(), l) != group.end();
            int out = in_group ? !was_out : excluded(s, l->id);
            if (out && keep.size() < MAX_PREF_LINES) keep.push_back(l->id);
        }
        memset(s->lines, 0, sizeof s->lines);
        for (size_t j = 0; j < keep.size(); j++) s->lines[j] = (int16_t)keep[j];
        s->avail_day = 0;
        common_tail(1);
        return 1;
    }
    if (mode == CM_ALPHA) {
        if (k != OBJ_SERVICE) return 0;
        uint8_t &f = ((service_rec *)r)->alpha_groups[alpha_group & 15];
        f = !f;
        common_tail(1);
        return 1;
    }
    if (notify_mode) {
        if (k != OBJ_SERVICE && k != OBJ_LINE && k != OBJ_CLINIC) return 0;
        service_rec *s = (service_rec *)r;
        // The new value is worked out once and given to the siblings, instead of flipping each, so
        // a group that was mixed agrees after one click.
        uint8_t v = !s->notify_flags[notify_index];
        s->notify_flags[notify_index] = v;
        if (k == OBJ_LINE && line_group_count(s, nullptr, 0) > 0)
            for (service_rec *l : sibling_lines(s, 1)) l->notify_flags[notify_index] = v;
        refresh_notify_box(0);
        common_tail(1);
        return 1;
    }
    if (mode == CM_ALT_PUBLISH) {
        if (k != OBJ_LINE) return 0;
        service_rec *s = (service_rec *)r;
        s->alt_publish = !s->alt_publish;
        if (s->group_listed)
            for (service_rec *l : sibling_lines(s, 1)) l->alt_publish = s->alt_publish;
        common_tail(1);
        return 1;
    }
    if (mode == CM_REMOVE_STAFF) {
        // The mark is all that changes here. The schedule stays as it is, so there is no
        // common_tail and no refresh of the other views.
        r->mark = !r->mark;
        return 1;
    }
    if (person_view) {
        // The clicked person is shown as a name picked anywhere else is:
        // in the table the cursor goes to the person's row first, so that
        // the keys act on the row the cursor shows.
        if (k != OBJ_STAFF) return 0;
        show_person((staff_rec *)r);
        return 1;
    }
    int ck = cell_kind_at(0, 1);
    if (ck != 1 && ck != 2 && ck != 9 && ck != 10 && mode != CM_DIDACTIC && mode != CM_STAFF_TYPES &&
        mode != CM_TALLIES)
        return 0;
    view_content_rec *vc = obj_view_content(r, k);
    // While the page shows all rows, a click is ignored: the single flags would change without any
    // visible effect.
    if (!vc || mode < 0 || mode >= VIEW_FLAGS || page_shows_all(mode)) return 0;
    uint8_t v = !vc->view_flags[mode];
    vc->view_flags[mode] = v;
    if (k == OBJ_LINE) {
        service_rec *line = (service_rec *)r;
        // The list shows one line for a whole group, so the hidden members must take the same
        // flag. The first kind of group that fits is used: same-name lines, then a numbered group,
        // then a combined service. For a numbered group the search starts after the clicked line,
        // since the list keeps the first member.
        if (line_group_count(line, nullptr, 0) > 0) {
            for (service_rec *l : sibling_lines(line, 1)) l->vc.view_flags[mode] = v;
        } else if (line->group_no > 0) {
            for (obj_rec *o = r->next; o; o = o->next)
                if (((service_rec *)o)->group_no == line->group_no)
                    ((service_rec *)o)->vc.view_flags[mode] = v;
        } else if (int master = master_service_of(line)) {
            service_rec *m = (service_rec *)find_obj(OBJ_SERVICE, master);
            if (m) {
                // The combined service's own record takes the flag as well as its lines.
                m->vc.view_flags[mode] = v;
                if (m->nlines < -1)
                    for (service_rec *l : sibling_lines(line, 1)) l->vc.view_flags[mode] = v;
            }
        }
    }
    if (main_hwnd) set_focus(main_hwnd);
    common_tail(1);
    return 1;
}

// Every row takes value (1 A, 0 X) for the mode.
static void set_every_row(int value) {
    int mode = content_mode;
    // In these cases the flag goes to the whole record list and not just to the items, so lines
    // the list leaves out as later group members change too. Tallies on call schedules also cover
    // the off-schedule services.
    if (!notify_mode && (mode == CM_TALLIES || call_page) && !all_staff_rows && mode >= 0 &&
        mode < VIEW_FLAGS) {
        obj_rec *list = last_call_page_type == PAGE_CLINIC || clinic_page ? clinic_list : line_list;
        int kind = list == clinic_list ? OBJ_CLINIC : OBJ_LINE;
        for (obj_rec *o = list; o; o = o->next) obj_view_content(o, kind)->view_flags[mode] = (uint8_t)value;
        if (mode == CM_TALLIES && !acad_sched)
            for (obj_rec *o = service_list; o; o = o->next)
                if (is_off_svc((service_rec *)o)) ((service_rec *)o)->vc.view_flags[mode] = (uint8_t)value;
        return;
    }
    for (obj_rec *r : items) {
        int k = kind_of(r);
        if (notify_mode) {
            if (k == OBJ_SERVICE || k == OBJ_LINE || k == OBJ_CLINIC)
                ((service_rec *)r)->notify_flags[notify_index] = (uint8_t)value;
            continue;
        }
        view_content_rec *vc = obj_view_content(r, k);
        if (!vc || mode < 0 || mode >= VIEW_FLAGS) continue;
        vc->view_flags[mode] = (uint8_t)value;
        // Later members of a numbered group are not among the items, so they are reached through
        // the list from the shown line onwards.
        if (grouping && k == OBJ_LINE && ((service_rec *)r)->group_no > 0)
            for (obj_rec *o = r->next; o; o = o->next)
                if (((service_rec *)o)->group_no == ((service_rec *)r)->group_no)
                    ((service_rec *)o)->vc.view_flags[mode] = (uint8_t)value;
    }
}

// Whether any listed row has the mode's flag set.
static int any_listed_set() {
    // Goes by content_item_checked, so it also answers 0 while the page shows all rows.
    for (obj_rec *r : items)
        if (content_item_checked(r)) return 1;
    return 0;
}

// The X button: unticks everything in the current mode. Returns 0 when there was nothing to clear
// or the user said no, and in those cases nothing has been changed yet.
int content_clear_all() {
    int mode = content_mode;
    if (mode == CM_ALPHA) {
        for (obj_rec *o = service_list; o; o = o->next)
            ((service_rec *)o)->alpha_groups[alpha_group & 15] = 0;
    } else if (mode == CM_WORKS_AT) {
        staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, works_at_person);
        if (!s) return 0;
        int n = 0;
        // Here clearing the ticks means filling the list: each line the person could work becomes
        // an excluded one, up to MAX_PREF_LINES. The zeros written first end the list wherever it
        // stops.
        memset(s->lines, 0, sizeof s->lines);
        for (obj_rec *o = line_list; o && n < MAX_PREF_LINES; o = o->next)
            if (could_work(s, (service_rec *)o)) s->lines[n++] = (int16_t)o->id;
    } else if (mode == CM_ALT_PUBLISH) {
        for (obj_rec *o = line_list; o; o = o->next) ((service_rec *)o)->alt_publish = 0;
    } else if (notify_mode) {
        set_every_row(0);
    } else {
        // Skips the question when no row is ticked and the page does not show all rows. On a call
        // schedule this holds just for an empty list; with rows listed the question is still
        // asked.
        if (!any_listed_set() && !(cpg && cpg->all_views[mode]) && (acad_sched || items.empty())) return 0;
        if (settings.skill_level != 0) {
            char q[200];
            if (mode == CM_DIDACTIC)
                snprintf(q, sizeof q, "Exclude all services from the didactic pairings tally?");
            else if (class_view)
                snprintf(q, sizeof q, "Exclude all services from the statstics tally?");
            else
                snprintf(q, sizeof q, "Hide all rows from the %s view?\r\r(You're not deleting the rows.)",
                         view_name());
            if (ask_yes_no(q) != 1) return 0;
        }
        // The page's show-all switch has to go as well; with it on, the rows would stay visible
        // whatever their flags say.
        if (cpg && mode >= 0 && mode < VIEW_FLAGS) cpg->all_views[mode] = 0;
        set_every_row(0);
    }
    common_tail(1);
    return 1;
}

// The A button. Modes with their own flag tick everything; for a view flag it flips the page's
// show-all switch instead, so a second press turns that off again.
int content_show_all() {
    int mode = content_mode;
    if (mode == CM_ALPHA) {
        for (obj_rec *o = service_list; o; o = o->next)
            ((service_rec *)o)->alpha_groups[alpha_group & 15] = 1;
    } else if (mode == CM_WORKS_AT) {
        staff_rec *s = (staff_rec *)find_obj(OBJ_STAFF, works_at_person);
        if (!s) return 0;
        // An empty list of exclusions means the person works every line they could work.
        memset(s->lines, 0, sizeof s->lines);
    } else if (mode == CM_ALT_PUBLISH) {
        for (obj_rec *o = line_list; o; o = o->next) ((service_rec *)o)->alt_publish = 1;
    } else if (notify_mode) {
        set_every_row(1);
    } else if (cpg && mode >= 0 && mode < VIEW_FLAGS) {
        // Both values are taken before the switch flips. While the page shows all rows the items
        // read as unticked, so none is 1 when the switch is turned off, and the rows then all get
        // their own flag below.
        int before = page_row_count;
        int none = !any_listed_set();
        uint8_t v = !cpg->all_views[mode];
        // The statistics view is shared by the pages, so there the switch is set on every page, to
        // the opposite of the current page's.
        if (class_view)
            for (obj_rec *p = page_list; p; p = p->next) ((page_rec *)p)->all_views[mode] = v;
        else
            cpg->all_views[mode] = v;
        content_force_refill();
        fill_content_list(mode);
        count_page_rows();
        // Fewer rows pull the scroll position up by the difference: from 30 rows to 22, a position
        // of 12 becomes 4 and one of 5 is held at 0. The cursor is brought into range after that.
        if (page_row_count < before) {
            cpg->scrly -= before - page_row_count;
            if (cpg->scrly < 0) cpg->scrly = 0;
        }
        clamp_cursor(0);
        // Sets the single flags when no row was ticked before. If some rows were ticked, they keep
        // their flags while the switch is on.
        if (none) set_every_row(1);
    }
    common_tail(1);
    return 1;
}

// ============================================================================
// Buttons
// ============================================================================

// The preset buttons act as staff type buttons on call schedules in the
// person view, and in the statistics view without tally subsets.
static int type_buttons() {
    // The same test picks the tip, the visibility and the click action of the eight buttons, so
    // these agree with each other.
    return !acad_sched && (person_view || (class_view && !tally_subsets));
}

// The n-th staff type (1 on), null when there is none.
static skill_rec *nth_type(int n) {
    // Counts n down along the list, so n starts at 1; a number beyond the last type ends in null.
    for (obj_rec *o = skill_list; o; o = o->next)
        if (--n == 0) return (skill_rec *)o;
    return nullptr;
}

// Writes the tip for preset button 1 to 8 into out and returns 1. When the button has no staff
// type it returns 0 and out is an empty text.
int content_preset_tip(int button, char *out, int size) {
    out[0] = 0;
    if (type_buttons()) {
        // Eight buttons serve up to sixteen staff types: button 3 is type 3, and type 11 with
        // Ctrl.
        skill_rec *a = nth_type(button), *b = nth_type(button + 8);
        if (!a) return 0;
        char one[NAME_SIZE + 30], two[2 * NAME_SIZE + 60];
        snprintf(one, sizeof one, "List %s staff only", a->name);
        if (b)
            snprintf(two, sizeof two, "%s\r(Ctrl click for %s)", one, b->name);
        else
            snprintf(two, sizeof two, "%s", one);
        if (class_view)
            snprintf(out, (size_t)size, "%s\r\rAlt click %s.", two, "for tally subsets");
        else
            snprintf(out, (size_t)size, "%s", two);
        return 1;
    }
    static const char *const kinds[4] = {"", "Ctrl", "Shift", "Ctrl+Shift"};
    char base[60];
    // Each modifier kind stands for a further eight setups: button 3 with kind 2 is 3 + 16, shown
    // as "Setup # 19 (Shift click)".
    int n = button + 8 * view_preset_kind;
    if (view_preset_kind)
        snprintf(base, sizeof base, "Setup # %d (%s click)", n, kinds[view_preset_kind]);
    else
        snprintf(base, sizeof base, "Setup # %d", n);
    if (class_view)
        snprintf(out, (size_t)size, "%s\r\rAlt click %s.", base, "to view tallies for selected staff types");
    else
        snprintf(out, (size_t)size, "%s", base);
    return 1;
}

// A click on staff type button n.
static int type_click(int button, int mods) {
    skill_rec *t = nth_type(button + ((mods & (KEY_MOD_CTRL | KEY_MOD_ALT)) ? 8 : 0));
    if (!t) return 0;
    // A click on the type already in force turns the filter off, except in the works-at mode,
    // where it stays on.
    if (t->id == staff_type_filter) {
        if (content_mode != CM_WORKS_AT) staff_type_filter = 0;
    } else {
        staff_type_filter = t->id;
        if (!(mods & KEY_MOD_SHIFT) || content_mode == CM_WORKS_AT) {
            memset(staff_type_picks, 0, sizeof staff_type_picks);
            staff_type_picks[0] = t->id;
        }
    }
    // Shift adds the type to the picks or takes it out. The picks end at the first 0 and hold at
    // most 11 types, as the twelfth place is kept for that 0. A type that no longer fits is not
    // added, though it has become the filter.
    if (mods & KEY_MOD_SHIFT && content_mode != CM_WORKS_AT) {
        int n = 0, at = -1;
        while (n < 11 && staff_type_picks[n]) {
            if (staff_type_picks[n] == t->id) at = n;
            n++;
        }
        if (at >= 0) {
            // Moves the later picks and the closing 0 one place down: taking 7 out of 5, 7, 9
            // leaves 5, 9.
            memmove(staff_type_picks + at, staff_type_picks + at + 1, (size_t)(11 - at) * sizeof(int));
            staff_type_picks[11] = 0;
        } else if (n < 11) {
            staff_type_picks[n] = t->id;
        }
        // Keeps a filter in force while picks remain. With filter 5 and picks 5 and 7, Shift and a
        // click on 5 first clears the filter, then leaves 7 as the one pick, and 7 becomes the
        // filter.
        if (!staff_type_filter) staff_type_filter = staff_type_picks[0];
    }
    // The picks are not part of the fill key, so a change to them alone would look like no change.
    content_force_refill();
    fill_content_list(content_mode);
    if (main_hwnd) set_focus(main_hwnd);
    clamp_cursor(0);
    if (class_view || person_table_view) full_redraw();
    return 1;
}

int content_preset_click(int button, int mods) {
    if (button < 1 || button > 8) return 0;
    int plain_repeat = 0;
    int ctrl = mods & KEY_MOD_CTRL, alt = mods & KEY_MOD_ALT, shift = mods & KEY_MOD_SHIFT;
    // Ctrl+Alt, or Alt+Shift, means "with the modifiers used last", which reaches a setup without
    // holding its own keys. When the preset kind is 0 the click is treated as a plain one, and
    // plain_repeat keeps it from counting as an Alt click below.
    if ((ctrl && alt) || (alt && shift && !ctrl)) {
        mods = last_preset_mods;
        if (view_preset_kind == 0) {
            mods = 0;
            plain_repeat = 1;
        }
    }
    // In the statistics view of a call schedule, Alt switches the buttons between staff types and
    // setups. This has to come before type_buttons, whose answer depends on tally_subsets.
    if (!acad_sched && class_view && (mods & KEY_MOD_ALT) && !plain_repeat) {
        tally_subsets = !tally_subsets;
        content_force_refill();
        fill_content_list(content_mode);
        return 1;
    }
    if (type_buttons()) return type_click(button, mods);
    if (cur_site_id || !content_mode_has_presets()) return 0;
    // The same button with other modifiers is another setup: after Ctrl and button 3, a plain
    // click on 3 still has to switch.
    int differs = mods != last_preset_mods && (content_mode == CM_ALPHA || views_have_presets());
    if (button - 1 == view_preset && !differs) return 0;
    if (content_mode == CM_ALPHA) {
        // Any modifier leads to the second eight groups: button 3 gives group 2, with Ctrl group
        // 10. view_preset keeps 2 in both cases, as it names the button and not the group.
        alpha_group = button - 1 + (mods ? 8 : 0);
        view_preset = button - 1;
        term_printf("callupcon w/ cmode:  %d\n", content_mode);
        content_force_refill();
        fill_content_list(CM_ALPHA);
        last_preset_mods = mods;
        return 1;
    }
    // A preset is a set of single row flags, which have no effect while the page shows all rows.
    if (cpg && content_mode >= 0 && content_mode < VIEW_FLAGS) cpg->all_views[content_mode] = 0;
    int switched = switch_view_preset(button - 1, plain_repeat ? 0 : mods, 0);
    last_preset_mods = mods;
    common_tail(switched);
    return switched;
}

// A mode button: its mode, or the view's mode when the box is in it.
static void toggle_mode(int mode) {
    // Mode 0 lets resolve_mode choose the mode of the view, so a second press on a mode button
    // leads back to the normal list.
    fill_content_list(content_mode == mode ? 0 : mode);
}

static void rows_button() {
    // Decided before the fill because build_rows reads it: the page's own rows are asked for just
    // on a block page in the all-staff view.
    all_staff_rows = 0;
    if (cpg && cpg->view_mode == VIEW_ALL_STAFF) {
        if (block_page) all_staff_rows = 1;
    }
    term_printf("IDC_CONT_ROWS????\n");
    fill_content_list(transposed_view ? CM_STAFFING : (calendar_view ? CM_CALENDAR : CM_TABLE));
}

static void show_button(int id, int shown) {
    win_rec *b = get_item(content_hwnd, id);
    if (b) show_window(b, shown ? SHOW_NORMAL : SHOW_HIDE);
}

// Tips, visibility and enabling of the buttons after a fill.
static void set_buttons() {
    if (!content_hwnd) return;
    win_rec *w = content_hwnd;
    // The tips are set afresh below because their texts depend on the mode, the page and the staff
    // types; the old ones go first so they do not pile up.
    remove_item_tips(w);
    int pv = person_view != 0;
    // In the person view a click shows a person instead of ticking a row, so X and A have nothing
    // to act on, except in the works-at and notify modes.
    int xa = !pv || content_mode == CM_WORKS_AT || notify_mode;
    show_button(CONT_CLEAR, xa);
    show_button(CONT_ALL, xa);
    set_item_tip(w, CONT_CLEAR,
                 content_mode == CM_ALT_PUBLISH ? "Clear all ... disables alternate publish date"
                                                : "Clear all",
                 nullptr);
    set_item_tip(w, CONT_ALL,
                 content_mode == CM_ALT_PUBLISH ? "Select all"
                 : (class_view || notify_mode)  ? "Include all"
                                                : "Show all",
                 nullptr);
    show_button(CONT_DIDACTIC, acad_sched);
    set_item_tip(w, CONT_DIDACTIC, "Services that count toward daytime didactic pairing tallies", nullptr);
    show_button(CONT_ROWS, !pv && !class_view);
    set_item_tip(w, CONT_ROWS, "Schedule rows to display or hide", nullptr);
    show_button(CONT_TALLIES, !pv);
    char tip[200];
    if (svc_rows || class_view)
        snprintf(tip, sizeof tip, "Services that count toward %s tallies",
                 shift_page ? "hour & shift" : "call");
    else
        snprintf(tip, sizeof tip, "%s\r(Avail. from Call, Shift, & Tally pgs only.)",
                 "Services that count toward call & shift tallies");
    set_item_tip(w, CONT_TALLIES, tip, nullptr);
    int typeb = type_buttons();
    for (int b = 1; b <= 8; b++) {
        int id = CONT_PRESET1 + b - 1;
        int shown = typeb ? nth_type(b) != nullptr : 1;
        show_button(id, shown);
        enable_dlg_item(w, id, !cur_site_id);
        if (content_preset_tip(b, tip, sizeof tip)) set_item_tip(w, id, tip, nullptr);
    }
    show_button(CONT_TYPES, acad_sched);
    enable_dlg_item(w, CONT_TYPES, settings.all_staff_view);
    set_item_tip(w, CONT_TYPES, "Classes displayed in All-staff view", nullptr);
    show_button(CONT_ALPHA, acad_sched || !pv);
    set_item_tip(w, CONT_ALPHA, "Groupings for online alpha paging", nullptr);
    show_button(CONT_SAME,
                (content_mode == CM_TABLE || content_mode == CM_CALENDAR) && svc_rows && !pv && !class_view);
    set_item_tip(w, CONT_SAME,
                 "Show same services in\rcalendar and table views\r\rCtrl click to lock page sets", nullptr);
    show_button(CONT_LOCK, page_sets_locked);
    set_item_tip(w, CONT_LOCK, "Ctrl click to unlock page sets", nullptr);
    show_button(CONT_PASSWORDS, call_page || shift_page);
    set_item_tip(w, CONT_PASSWORDS, "Page passwords", nullptr);
    show_button(CONT_WORKS_AT, !acad_sched);
    int lines = 0;
    // Stops at the second line, since all that matters is whether there are at least two.
    for (obj_rec *o = line_list; o && lines < 2; o = o->next) lines++;
    if (lines >= 2) set_item_tip(w, CONT_WORKS_AT, "Services a person works", nullptr);
    // The list is greyed when page sets are locked, when the page shows all rows, or when one site
    // is chosen outside the works-at mode. The notify, statistics and person lists are exempt from
    // all three.
    int enable =
        notify_mode || class_view || pv ||
        (!page_sets_locked && !page_shows_all(content_mode) && (!cur_site_id || content_mode == CM_WORKS_AT));
    list_disabled = !enable;
    enable_dlg_item(w, CONT_LIST, enable);
    // Must follow the show_button calls, because hidden buttons take no place in the rows.
    lay_out_box(w);
    // Walks the ids as numbers, so a button whose id lies outside CONT_CLEAR to CONT_WORKS_AT is
    // not repainted here.
    for (int id = CONT_CLEAR; id <= CONT_WORKS_AT; id++) {
        win_rec *b = get_item(w, id);
        if (b) invalidate_rect(b, nullptr, 0);
    }
}

// The buttons shown, in rows of ten squares across the top; the list fills
// the rest of the box.
static void lay_out_box(win_rec *w) {
    static const int order[] = {CONT_CLEAR,       CONT_ALL,         CONT_ROWS,        CONT_TALLIES,
                                CONT_DIDACTIC,    CONT_TYPES,       CONT_ALPHA,       CONT_SAME,
                                CONT_LOCK,        CONT_PASSWORDS,   CONT_WORKS_AT,    CONT_PRESET1,
                                CONT_PRESET1 + 1, CONT_PRESET1 + 2, CONT_PRESET1 + 3, CONT_PRESET1 + 4,
                                CONT_PRESET1 + 5, CONT_PRESET1 + 6, CONT_PRESET8};
    if (!w) return;
    rect_rec cr;
    get_client_rect(w, &cr);
    int n = 0;
    for (int id : order) {
        win_rec *b = get_item(w, id);
        if (!b || !is_visible(b)) continue;
        // Positions go by the count of visible buttons, so there are no gaps: the thirteenth has n
        // = 12 and stands at x = 4 + 2 * 22 = 48, y = 4 + 22 = 26.
        move_window(b, 4 + (n % BUTTONS_PER_ROW) * BUTTON_PITCH, 4 + (n / BUTTONS_PER_ROW) * BUTTON_PITCH,
                    BUTTON_SIZE, BUTTON_SIZE, 1);
        n++;
    }
    // Rounds up to whole rows: 12 buttons make (12 + 9) / 10 = 2 rows and put the list at 4 + 44 +
    // 2 = 50.
    int top = 4 + ((n + BUTTONS_PER_ROW - 1) / BUTTONS_PER_ROW) * BUTTON_PITCH + 2;
    win_rec *list = get_item(w, CONT_LIST);
    if (list) move_window(list, 4, top, cr.right - cr.left - 8, cr.bottom - cr.top - top - 4, 1);
}

// ============================================================================
// The common tail
// ============================================================================

static void common_tail(int changed) {
    // What follows each change: the list is repainted, then what the mode affects is recomputed,
    // then the other views are refreshed if changed is set. The caller must have stored its flags
    // already, since all of this reads them.
    int mode = content_mode;
    if (content_hwnd) {
        enable_dlg_item(content_hwnd, CONT_LIST,
                        notify_mode || mode == CM_REMOVE_STAFF ||
                            (!page_shows_all(mode) && !(page_sets_locked && !class_view && !person_view)));
        win_rec *list = get_item(content_hwnd, CONT_LIST);
        if (list) list_redraw(list);
    }
    // These two modes do not affect the shown schedule, so the focus stays in the box and nothing
    // is recomputed.
    if (mode == CM_REMOVE_STAFF || mode == CM_ALT_PUBLISH) return;
    if (main_hwnd) set_focus(main_hwnd);
    if (mode == CM_DIDACTIC) {
        pairs_refresh();
    } else if (mode == CM_TALLIES && class_view) {
        compute_tallies(0);
        full_redraw();
    } else if (!notify_mode && cpg) {
        // The rows are numbered and counted before the cursor is clamped, as a hidden row may have
        // been the one under it.
        number_rows(0);
        count_page_rows();
        clamp_cursor(0);
        full_redraw();
        if (same_table_calendar && changed && (mode == CM_TABLE || mode == CM_CALENDAR))
            sync_table_calendar(line_list, 0);
    }
    if (changed) {
        // The refresh asks the box to fill too; the flag makes that request return without
        // touching the list the click came from.
        own_refresh = 1;
        refresh_all_views();
        own_refresh = 0;
    }
    // The box is looked up again because the refresh has run other code in between.
    if (content_hwnd && get_item(content_hwnd, CONT_LIST)) list_redraw(get_item(content_hwnd, CONT_LIST));
}

// ============================================================================
// Opening, closing and the procedure
// ============================================================================

int OpContBox(int mode) {
    // Opens the box in a mode and returns whether it is open. If it is open already it gets the
    // focus, and mode 0 leaves its list alone while any other mode rebuilds it.
    open_mode = mode;
    if (content_hwnd) {
        set_focus(content_hwnd);
        term_printf("OpContBox:  %d\n", mode);
        if (mode) {
            content_force_refill();
            fill_content_list(mode);
        }
        return 1;
    }
    last_key.mode = -99;
    int ok = open_box_once(&content_hwnd, "CONT", nullptr, content_dialog_proc, &settings.cont_open);
    redraw_toolbar();
    return ok;
}

// Returns 1 when the box was closed, 0 when it was not open or a tutorial refuses it. The tips are
// removed while the window still exists.
int close_content_dialog() {
    if (!content_hwnd) return 0;
    if (refuse_during_tutorial("close toolboxes")) return 0;
    remove_item_tips(content_hwnd);
    close_box(&content_hwnd, &settings.cont_open);
    // Reset before refresh_notify_box, so that the notify box sees that no notify mode is on any
    // more.
    notify_mode = 0;
    last_key.mode = -99;
    items.clear();
    redraw_toolbar();
    refresh_notify_box(0);
    // The main window is repainted if a staff type filter was in force.
    if (staff_type_filter && main_hwnd) invalidate_rect(main_hwnd, nullptr, 0);
    return 1;
}

// Works as a switch: closes the box when it already lists a person's lines, else opens it in that
// mode and puts the focus on the list.
int content_works_at_command() {
    if (content_hwnd && content_mode == CM_WORKS_AT) {
        close_content_dialog();
        return 0;
    }
    OpContBox(CM_WORKS_AT);
    if (content_hwnd) {
        if (win_rec *list = get_item(content_hwnd, CONT_LIST)) set_focus(list);
    }
    return content_hwnd != nullptr;
}

void toggle_content_box() {
    if (content_hwnd)
        close_content_dialog();
    else
        OpContBox(0);
}

// One list item: its name with the check state, colour and look.
static void draw_item(const draw_item_rec *di) {
    // A paint may arrive for an index the list no longer has, or for a record that was not found;
    // both give null and nothing is drawn.
    int i = (int)di->item_id;
    obj_rec *r = content_item(i);
    if (!r) return;
    int chosen = content_item_checked(r);
    int look = 0;
    if (person_view && (int)r->id == person_view) look = LI_MODE_FILL_SELECTED;
    int color = i < (int)item_colors.size() ? item_colors[i] : -1;
    if (color < 0) color = 15; // dark text; the check mark tells the state
    // Grey wins over the item's own colour, so it is decided last.
    if (list_disabled || page_shows_all(content_mode)) color = 7;
    // The drawing returns how much of the column the text filled, in percent, and that is what the
    // column fitting works from.
    note_item_width(i, draw_list_item(di, r->name, chosen, color, look, LI_CHECK, r));
}

static int button_number(int id) {
    return id >= CONT_PRESET1 && id <= CONT_PRESET8 ? id - CONT_PRESET1 + 1 : 0;
}

intptr_t content_dialog_proc(win_rec *w, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    switch (msg) {
    case MSG_INITDIALOG: {
        // Set before anything else, because fill_content_list and set_buttons do nothing while it
        // is null.
        content_hwnd = w;
        {
            // The box takes its saved size, else room for two rows of
            // buttons over a list of about fifteen names.
            rect_rec r;
            get_window_rect(w, &r);
            // A saved size under the least one counts as none: a width of 100 becomes 250, while
            // 120 is kept.
            int wd = settings.cont_size[0] >= BOX_LEAST_W ? settings.cont_size[0] : 250;
            int ht = settings.cont_size[1] >= BOX_LEAST_H ? settings.cont_size[1] : 330;
            // A saved position of 0, 0 means none was saved, and the box stays where it was
            // created. One coordinate other than 0 is enough to use both.
            int x = settings.cont_pos[0] || settings.cont_pos[1] ? settings.cont_pos[0] : r.left;
            int y = settings.cont_pos[0] || settings.cont_pos[1] ? settings.cont_pos[1] : r.top;
            // Held to the work area: a damaged or old size never puts it off the screen.
            rect_rec a;
            if (work_area(&a)) {
                // Less a frame's width: the size kept is the window's with its frame.
                int aw = a.right - a.left - 8, ah = a.bottom - a.top - 8;
                if (wd > aw) wd = aw;
                if (ht > ah) ht = ah;
                // The right and bottom edges are corrected first, the left and top last, so the
                // top left corner has the final word. With a work area from 0 to 1024, a box 250
                // wide at 900 moves to 774.
                if (x + wd > a.right) x = a.right - wd;
                if (y + ht > a.bottom) y = a.bottom - ht;
                if (x < a.left) x = a.left;
                if (y < a.top) y = a.top;
            }
            settings.cont_size[0] = wd;
            settings.cont_size[1] = ht;
            move_window(w, x, y, wd, ht, 0);
        }
        // Forces the first fill, so a new and empty list control is filled even if the key happens
        // to match.
        force_refill = 1;
        fill_content_list(open_mode);
        lay_out_box(w);
        return 1;
    }
    case MSG_MOVE:
        save_box_pos(w, settings.cont_pos);
        return 1;
    case MSG_SIZE:
        save_box_size(w, settings.cont_size);
        lay_out_box(w);
        return 1;
    case MSG_CLOSE:
        close_content_dialog();
        return 1;
    case MSG_DRAWITEM: {
        auto *di = (draw_item_rec *)lparam;
        if (di->ctl_id == CONT_LIST) {
            draw_item(di);
            return 1;
        }
        return draw_content_button((int)di->ctl_id, di, 0);
    }
    case MSG_COMMAND: {
        // The low 16 bits of wparam are the control's id and the high 16 the notification code.
        int id = (int)(wparam & 0xffff), code = (int)(wparam >> 16);
        int mods = key_modifiers();
        if (id == CONT_LIST) {
            if (code != LIST_SELCHANGE) return 0;
            win_rec *list = get_item(w, CONT_LIST);
            // A press makes the item current before it selects it: only the
            // selected item is a click, and the selection then goes so that
            // the next click on it counts again.
            int sel = list ? list_get_sel(list) : LIST_NONE;
            if (sel == LIST_NONE) return 1;
            content_click_item(sel, mods);
            // The click may have closed the box, so the list is tested before it is used again. In
            // the person view the selection stays, as it marks the person shown.
            if (list && !person_view && is_window(list)) list_set_sel(list, LIST_NONE);
            return 1;
        }
        if (id == FIT_COMMAND && code == 0) {
            fit_columns();
            return 1;
        }
        if (int b = button_number(id)) {
            content_preset_click(b, mods);
            // Done even when the preset click refilled nothing, since a modifier alone can change
            // the tips.
            set_buttons();
            return 1;
        }
        switch (id) {
        case CONT_CLEAR:
            content_clear_all();
            break;
        case CONT_ALL:
            content_show_all();
            break;
        case CONT_DIDACTIC:
            toggle_mode(CM_DIDACTIC);
            break;
        case CONT_ROWS:
            rows_button();
            break;
        case CONT_TALLIES:
            all_staff_rows = 0;
            toggle_mode(CM_TALLIES);
            break;
        case CONT_TYPES:
            toggle_mode(CM_STAFF_TYPES);
            break;
        case CONT_ALPHA:
            // Entering alpha mode starts with the group of the current preset. This comes before
            // toggle_mode, because the group is part of the key the fill compares.
            alpha_group = view_preset;
            toggle_mode(CM_ALPHA);
            break;
        case CONT_SAME:
            if (mods & KEY_MOD_CTRL) {
                page_sets_locked = !page_sets_locked;
            } else {
                same_table_calendar = !same_table_calendar;
                if (same_table_calendar) sync_table_calendar(line_list, 1);
            }
            // The lock is not in the fill key, so without this the list would stay enabled or
            // greyed as before.
            content_force_refill();
            fill_content_list(content_mode);
            break;
        case CONT_LOCK:
            if (mods & KEY_MOD_CTRL) page_sets_locked = !page_sets_locked;
            content_force_refill();
            fill_content_list(content_mode);
            break;
        case CONT_PASSWORDS:
            open_password_dialog();
            break;
        case CONT_WORKS_AT:
            toggle_mode(CM_WORKS_AT);
            break;
        case ID_CANCEL:
            close_content_dialog();
            break;
        default:
            return 0;
        }
        // Reached by all the buttons of this switch. After a close content_hwnd is null and the
        // call returns at once.
        set_buttons();
        return 1;
    }
    }
    return 0;
}
