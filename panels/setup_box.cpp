// The General setup box ("EDLPP"): one list editor for the sites,
// services, staff types, staff and clinics of a schedule, a tab per list,
// and the initial set-up that takes a new schedule through those tabs until
// its first page exists.
//
// The one idea: the entry field drives everything. With no list pick its
// text is added; with a pick, a different text renames the pick and the
// same text deletes it; an empty Enter during the initial set-up moves on
// to the next tab. Tabs whose lists depend on others (staff types need a
// service, staff need a staff type) refuse until those exist.
//
// Index (each part begins at its banner below):
//   - State and tab tables
//   - Lists and refusals
//   - Going to a tab
//   - Refreshing the box
//   - Applying the entry
//   - Picks, combos, checks and buttons
//   - Opening, closing and the completeness question
//   - The dialog procedure
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "model/calendar.h"
#include "model/cells.h"
#include "model/colors.h"
#include "model/entry.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/remove.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "model/term.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/away_picker.h"
#include "panels/clinic_boxes.h"
#include "panels/content_box.h"
#include "panels/infobox.h"
#include "panels/refresh.h"
#include "panels/service_settings.h"
#include "panels/setup.h"
#include "panels/staff_req_box.h"
#include "panels/toolbox.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/list_columns.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/avail.h"
#include "rules/list_item.h"
#include "rules/side_box.h"
#include "rules/travel_box.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "schedfile/save.h"
#include "shell/ask_dialog.h"
#include "shell/commands.h"
#include "shell/dialog_helpers.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/shell_hooks.h"
#include "tally/compute.h"
#include "views/redraw.h"

// ===========================================================================
// State and tab tables
// ===========================================================================

win_rec *setup_hwnd;
int setup_tab, setup_step, setup_wizard_tab;
unsigned char setup_modal, setup_complete, setup_clinic_mode;
int setup_call_count, setup_shift_count;
unsigned char show_all_types, advance_dir, hl_matching, micro_enterprise;
unsigned char new_svc_on_schedule = 1;
unsigned char cur_dept;
int cur_site;
obj_rec *group_staff;

static int setup_depth;                   // nesting of the dialog procedure
static int setup_guard;                   // raised while the box re-enters a tab itself
static int setup_position;                // the tab shown (its place in the strip)
static int remembered_position = -1;      // the tab the box reopens on
static unsigned char first_enter_pending; // block schedules: the first empty Enter is not taken
static unsigned char asking_complete;
static unsigned char opened_req_box; // the requirements box was opened beside the box
static int staff_type_pick;          // the staff type last chosen in 1231
static int req_pick = -1;            // the list entry last picked on the Requirements step
static int site_pick;                // the site last chosen for call services
static int entry_quiet;              // the program writes the entry field

struct setup_tab_rec {
    const char *name;
    int kind; // list kind
    int step;
    const char *text; // instruction
};

static const setup_tab_rec call_tabs[] = {
    {"Sites", 10, 0,
     "Enter the hospitals or institutions you staff. Small groups need not enter anything here. Large groups "
     "can organize call and shift services by institution for credientialing and reporting."},
    {"Services", 2, 1,
     "Enter the shifts or services you schedule, e.g. Call, Day, Night, 7a-7p, Floor, etc. For non-working "
     "services such as Vac && CME, uncheck \"On schedule\" so they appear in green."},
    {"Staff types", 4, 2,
     "Enter the types of staff you'll be scheduling, e.g. people's training or work status: MD, PA, RN, FNP, "
     "Full-Time, Part-Time, etc."},
    {"Staff", 1, 3,
     "Choose a staff type and enter the names of your staff. Keep names short by abbreviating."},
    {"Finish", SETUP_KIND_FINISH_CALL, 5,
     "If most staff work full-time on YOUR schedule, select #1.  If you schedule mostly part-timers (e.g. "
     "moonlighters), choose #2."},
};

static const setup_tab_rec block_tabs[] = {
    {"Services", 2, 0,
     "Enter the names of your rotations: Ward, ICU, Elect, ...  Don't worry about being thorough. You can "
     "add "
     "more rotations at any time."},
    {"Staff types", 4, 1,
     "Enter the types of staff you'll be scheduling: R1, R2, R3, PGY-1, PGY-2, etc.  If you have rotators "
     "from "
     "from other depts, create types for them, too, such as FP-Rot or EM-r."},
    {"Staff", 1, 2,
     "Enter the names of your staff.  Abbreviate to keep names short. If you don't have names yet, use names "
     "like 1A, 1B,... You can use generic names for rotators, eg. FP1, FP2, EM1, or EM2."},
    {"Requirements", 2, 3,
     "Click on each service below and enter staffing requirements in the other dialog box."},
    {"Clinics", 9, 4, "If you want to do clinic scheduling, enter the names of your clinics."},
    {"Finish", 2, 5,
     "You've completed the initial setup.  If you're just learning Tarvex, go to the first block schedule "
     "and "
     "continue on to the next couple tabs to set switch dates and start scheduling rotations."},
    {"Block Dates", 0, 6,
     "Click on date cells and use the Infobox to customize switch dates. Be sure you have the right number "
     "of "
     "blocks. Right click on a date cell to customize column headings."},
    {"Assign rotations", 0, 7,
     "Pick a rotation from the Infobox. Or type a few letters and hit <Enter>. Or click and drag from one "
     "cell "
     "to another. Mouse over the 3 buttons just below for helpful block-scheduling tools."},
    {"GME Sites", 10, 10,
     "This feature is under development. When ready, it will let you generate reports for GME Medicaid "
     "reimbursement."},
};

static const char *const step6_text =
    "If people switch on different days, select a staff type, set switch dates, and then go to the next "
    "type.\r\rIf switch days differ, it's best to display one class at a time, especially when assigning "
    "people to rotations.";
static const char *const step7_text =
    "To enter a split block, hold Ctrl and click two names in the Infobox. Or "
    "type \"Name1/Name2\".\r\rCreate new services by typing names right into "
    "cells.";

static const setup_tab_rec *tabs() {
    return acad_sched ? block_tabs : call_tabs;
}

int setup_tab_count() {
    return acad_sched ? (int)(sizeof block_tabs / sizeof block_tabs[0])
                      : (int)(sizeof call_tabs / sizeof call_tabs[0]);
}

const char *setup_tab_name(int tab) {
    return tab >= 0 && tab < setup_tab_count() ? tabs()[tab].name : "";
}

// The first tab showing a list kind, -1 for none.
static int tab_of_kind(int kind) {
    for (int i = 0; i < setup_tab_count(); i++)
        if (tabs()[i].kind == kind) return i;
    return -1;
}

// The first tab of the initial set-up: Services (call schedules skip Sites).
static int first_list_tab() {
    return acad_sched ? 0 : 1;
}

static win_rec *item(int id) {
    return setup_hwnd ? get_item(setup_hwnd, id) : nullptr;
}

static void show_item(int id, int on) {
    if (win_rec *w = item(id)) show_window(w, on ? SHOW_SHOW : SHOW_HIDE);
}

// ===========================================================================
// Lists and refusals
// ===========================================================================

int has_schedulable_service() {
    for (obj_rec *o = service_list; o; o = o->next)
        if (acad_sched || ((service_rec *)o)->nlines >= 0) return 1;
    return 0;
}

static void count_call_kinds() {
    setup_call_count = setup_shift_count = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!acad_sched && s->nlines < 0) continue;
        if (s->call_type > 0) setup_call_count++;
        if (s->call_type == -1) setup_shift_count++;
    }
}

static int lists_complete() {
    return has_schedulable_service() && skill_list && staff_list;
}

int goto_missing_setup_tab() {
    int base = acad_sched ? 0 : 1;
    int tab = !has_schedulable_service() ? base : !skill_list ? base + 1 : !staff_list ? base + 2 : -1;
    if (tab < 0) return 0;
    show_setup_tab(tab, 1);
    return 1;
}

int dept_list_shown() {
    return micro_enterprise && !cur_site && (setup_tab == OBJ_STAFF || setup_tab == OBJ_SERVICE) &&
           setup_step < 5;
}

// The record picked in list 1190, or null.
static obj_rec *picked_record() {
    win_rec *l = item(SETUP_LIST);
    int sel = l ? list_get_sel(l) : LIST_NONE;
    if (sel == LIST_NONE || setup_tab <= 0 || setup_tab == SETUP_KIND_FINISH_CALL) return nullptr;
    return find_obj(setup_tab, (int)list_get_data(l, sel));
}

static int setup_picks_type() {
    return setup_tab == OBJ_STAFF || setup_step == 6;
}

// The number of uses of a service, counting stops above 14: the days
// people are on it (block schedules, or an away service of a call
// schedule, whose day codes carry the id above their low four bits) plus
// the filled days of its member lines.
static int service_uses(const service_rec *s) {
    int n = 0;
    int by_person = acad_sched || s->nlines < 0;
    for (obj_rec *o = staff_list; o && by_person && n < 15; o = o->next)
        if (o->days)
            for (int d = 1; d < DAY_ARRAY_LEN - 4 && n < 15; d++) {
                int v = o->days->v[d];
                if (acad_sched ? v == s->id : v && (v >> 4) == s->id) n++;
            }
    for (obj_rec *o = line_list; o && n < 15; o = o->next) {
        const service_rec *l = (const service_rec *)o;
        if (l->parent != s->id || !o->days) continue;
        for (int d = 1; d < DAY_ARRAY_LEN - 4 && n < 15; d++)
            if (o->days->v[d]) n++;
    }
    return n;
}

// ===========================================================================
// Going to a tab
// ===========================================================================

static void refuse(const char *text) {
    goto_missing_setup_tab();
    msg_ok(text);
}

// Which controls a step shows.
static void show_step_controls() {
    int step = setup_step, call = !acad_sched;
    int list = step < 5 || step == 10;
    int services = setup_tab == OBJ_SERVICE, staff = setup_tab == OBJ_STAFF, types = setup_tab == OBJ_SKILL;
    show_item(SETUP_CLEAR, list);
    show_item(SETUP_ADD, list);
    show_item(SETUP_ENTRY, list);
    show_item(SETUP_LIST, list);
    show_item(SETUP_COMBO,
              (step < 4 || step == 10) && (!call || step != 1 || (site_list && !micro_enterprise)));
    show_item(SETUP_COMBO2, (services && !call && step != 5) || (types && call));
    show_item(SETUP_STAFFED_BY, services && step == 1 && call);
    show_item(SETUP_WORKS_AT, staff && call);
    show_item(SETUP_SHOW_ALL, staff && step != 5);
    for (int id : {SETUP_DISPLAY, SETUP_OPT_IN, SETUP_OPT_OUT, SETUP_RETURN, SETUP_ASSUME})
        show_item(id, step == 5 && call);
    show_item(SETUP_GO_BLOCKS, step == 5 && !call);
    show_item(SETUP_TRAVEL, step == 0 && call && !micro_enterprise);
    show_item(SETUP_ON_SCHEDULE, step == 1 && call);
    show_item(SETUP_MICRO, step == 0 && call);
    show_item(SETUP_TELE, 0);
    show_item(SETUP_DEPTS, dept_list_shown());
    int blocks_tools = !call && step == 7;
    for (int id : {SETUP_RIGHT, SETUP_DOWN, SETUP_HILITE}) show_item(id, blocks_tools);
    show_item(SETUP_TEXT2, !call && (step == 6 || step == 7));
    if (!call && step == 6) {
        show_item(SETUP_COMBO, 1);
        show_item(SETUP_SHOW_ALL, 1);
    }
}

// The requirements box opens beside the set-up on the block Requirements
// step and closes elsewhere; while no page exists the other side boxes
// keep to their own steps.
static void side_boxes_for_step() {
    if (acad_sched && setup_step == 3) {
        if (!staff_req_hwnd) {
            // It comes up without taking the keyboard: the user goes on
            // typing and pressing Enter in the set-up's entry field, and the
            // window manager would give the keys to the box mapped last.
            int inactive = dialogs_show_inactive(1);
            open_staff_req_box_beside(setup_hwnd);
            dialogs_show_inactive(inactive);
            opened_req_box = 1;
        }
    } else if (opened_req_box || !page_list) {
        if (staff_req_hwnd) close_staff_req_box();
        opened_req_box = 0;
    }
    // Only a box on the screen is hidden: hiding the hidden box again at
    // every step left it off the screen when the first page showed it.
    if (!page_list && setup_step != 5 && infobox_hwnd && is_visible(infobox_hwnd)) hide_infobox(1);
}

void show_setup_tab(int tab, int select) {
    if (!setup_hwnd) return;
    if (setup_clinic_mode) tab = 4;
    if (select) {
        if (tab < 0) tab = 0;
        if (tab >= setup_tab_count()) tab = setup_tab_count() - 1;
        tab_set_sel(item(SETUP_TABS), tab);
    }
    if (tab < 0 || tab >= setup_tab_count()) return;
    setup_complete = (unsigned char)lists_complete();
    const setup_tab_rec &t = tabs()[tab];
    int step = t.step;
    int n = acad_sched ? step : step - 1;
    // Refusals, each landing on the tab that needs data.
    if (t.kind == OBJ_SKILL && !has_schedulable_service()) {
        char text[160];
        snprintf(text, sizeof text, "You must enter at least one %s before going on to staff types.",
                 acad_sched ? "rotation" : "'On schedule'\rservice");
        refuse(text);
        return;
    }
    if (n == 2 && !skill_list) {
        refuse("You must enter staff types before entering staff.");
        return;
    }
    if (!setup_complete && (step == 5 || (acad_sched && step == 3))) {
        goto_missing_setup_tab();
        check_setup_complete(1);
        return;
    }
    remembered_position = tab;
    setup_position = tab;
    int was_gme = setup_step == 10;
    setup_step = step;
    setup_tab = t.kind;
    if (!acad_sched && tab == 4) setup_tab = SETUP_KIND_FINISH_CALL;
    // The InfoBox lists a service's sites with their shares only while the
    // sites are shown here.
    if ((setup_tab == OBJ_SITE) != (infobox_site_mode != 0)) update_infobox(-100, nullptr);
    if (step == 6) set_dlg_item_text(setup_hwnd, SETUP_TEXT2, step6_text);
    if (step == 7) set_dlg_item_text(setup_hwnd, SETUP_TEXT2, step7_text);
    if (was_gme != (step == 10)) redraw_all_cells();
    set_dlg_item_text(setup_hwnd, SETUP_TEXT, t.text);
    setup_guard++;
    fill_setup_tab(1);
    setup_guard--;
    if (settings.skill_level == 2 && step > 2) settings.skill_level = 1;
    side_boxes_for_step();
    show_step_controls();
    if (!acad_sched && step == 5) {
        set_focus(item(SETUP_DISPLAY));
    } else if (win_rec *e = item(SETUP_ENTRY)) {
        set_focus(e);
        edit_set_sel(e, -1, -1);
    }
}

void forget_setup_picks() {
    req_pick = -1;
}

void open_setup_at_tab(int kind) {
    int position = tab_of_kind(kind);
    if (position < 0) return;
    if (setup_hwnd) {
        show_setup_tab(position, 1);
        return;
    }
    remembered_position = position;
    show_general_setup(-1);
}

// ===========================================================================
// Refreshing the box
// ===========================================================================

// Combo 1231 as a staff-type chooser; keeps staff_type_pick.
static void fill_type_combo() {
    win_rec *c = item(SETUP_COMBO);
    if (!c) return;
    list_reset(c);
    if (!skill_list) {
        add_combo_item(setup_hwnd, SETUP_COMBO, 0, "Staff type...");
        list_set_sel(c, 0);
        return;
    }
    int pick = 0;
    if (cpg && cpg->kind_field == PAGE_BLOCK && cpg->staff_type) pick = cpg->staff_type;
    if (!find_obj(OBJ_SKILL, pick)) pick = staff_type_pick;
    if (!find_obj(OBJ_SKILL, pick)) pick = skill_list->id;
    for (obj_rec *o = skill_list; o; o = o->next) {
        int at = add_combo_item(setup_hwnd, SETUP_COMBO, o->id, o->name);
        if (o->id == pick) list_set_sel(c, at);
    }
    staff_type_pick = pick;
}

// Combo 1231 with the sites of a call schedule's services ("--" for none).
static void fill_site_combo() {
    win_rec *c = item(SETUP_COMBO);
    if (!c) return;
    list_reset(c);
    add_combo_item(setup_hwnd, SETUP_COMBO, 0, "--");
    int sel = 0;
    for (obj_rec *o = site_list; o; o = o->next) {
        int at = add_combo_item(setup_hwnd, SETUP_COMBO, o->id, o->name);
        if (o->id == site_pick) sel = at;
    }
    list_set_sel(c, sel);
}

enum { COLOUR_CHOICES = 16, BLOCK_Q_CALLS = 15, FIRST_Q_ENTRY = 6 };

// Block Services and Requirements: 1231 the call types as the InfoBox
// offers them, preselected Q4 call (or Call) while call services
// outnumber shifts, else Shift; 1232 the line counts of that call type.
static void fill_call_type_combos() {
    fill_call_types(setup_hwnd, SETUP_COMBO, BLOCK_Q_CALLS);
    count_call_kinds();
    int calls =
        setup_call_count > setup_shift_count || (!setup_call_count && !setup_shift_count && setup_brand_new);
    list_set_sel(item(SETUP_COMBO), calls ? (page_list ? 2 : FIRST_Q_ENTRY) : 0);
    fill_line_counts(setup_hwnd, SETUP_COMBO2,
                     read_call_type(setup_hwnd, SETUP_COMBO) == CALL_SHIFT ? -1 : 1);
    list_set_sel(item(SETUP_COMBO2), 0);
}

// The block service's call type and lines shown in the combos.
static void show_call_type(const service_rec *s) {
    select_call_type(setup_hwnd, SETUP_COMBO, s->call_type);
    fill_line_counts(setup_hwnd, SETUP_COMBO2, s->call_type == CALL_SHIFT ? -1 : 1);
    list_set_sel(item(SETUP_COMBO2), s->nlines >= 0 ? s->nlines : 0);
}

// Combo 1231 with the colour choices; 1232 with the FTE or one empty item.
static void fill_colour_combos() {
    win_rec *c = item(SETUP_COMBO);
    if (!c) return;
    list_reset(c);
    add_combo_item(setup_hwnd, SETUP_COMBO, -1, "Color");
    for (int i = 0; i < COLOUR_CHOICES; i++) {
        char text[20];
        snprintf(text, sizeof text, "Color %d", i + 1);
        add_combo_item(setup_hwnd, SETUP_COMBO, i, text);
    }
    list_set_sel(c, 0);
    if (setup_tab == OBJ_SKILL) {
        fill_fte_combo(setup_hwnd, SETUP_COMBO2, type_fte(0), "full time", "part time");
    } else if (win_rec *c2 = item(SETUP_COMBO2)) {
        list_reset(c2);
        list_add(c2, "");
        list_set_sel(c2, 0);
    }
}

void fill_fte_combo(win_rec *box, int id, int fte, const char *full_word, const char *part_word) {
    win_rec *c = box ? get_item(box, id) : nullptr;
    if (!c) return;
    list_reset(c);
    char format[40], text[60];
    snprintf(format, sizeof format, "%%d%%%% %s", full_word);
    snprintf(text, sizeof text, "Misc. %s", part_word);
    list_add(c, text);
    for (int v = 5; v <= 100; v += 5) {
        snprintf(text, sizeof text, format, v);
        list_add(c, text);
    }
    int sel = fte / 5;
    list_set_sel(c, sel >= 0 && sel <= 20 ? sel : 0);
}

// Whether a record belongs in the list of the shown tab.
static int listed(obj_rec *o) {
    if (setup_tab != OBJ_STAFF || show_all_types) return 1;
    if (o->kind_field != staff_type_pick) return 0;
    // A call schedule with pages leaves out the people outside its days; a
    // site schedule lists every one of the type.
    return acad_sched || !page_list || cur_site || staff_in_page_span((const staff_rec *)o);
}

// A site schedule's Staff tab also offers the group's people of the chosen
// type who are not on the staff list; their items carry -(place in group_staff + 1), so that no
// staff record's id is taken for them.
static int site_staff_tab() {
    return cur_site && setup_tab == OBJ_STAFF;
}

static obj_rec *group_entry_at(intptr_t data) {
    int place = (int)-data - 1;
    obj_rec *g = group_staff;
    while (g && place-- > 0) g = g->next;
    return data < 0 ? g : nullptr;
}

// The list runs in four columns, three once an entry drawn since the last
// refill was wider than 100 pixels; the columns are measured again after
// every refill (SETUP_MEASURE, posted so that the entries are drawn first).
static unsigned char wide_entry;

static void set_list_columns() {
    win_rec *l = item(SETUP_LIST);
    rect_rec cr;
    if (!l || !get_client_rect(l, &cr)) return;
    int width = cr.right / (wide_entry ? 3 : 4) - 2;
    if (width > 0 && list_get_column_width(l) != width) list_set_column_width(l, width);
}

static void fill_list() {
    win_rec *l = item(SETUP_LIST);
    if (!l) return;
    list_reset(l);
    wide_entry = 0;
    post_message(setup_hwnd, MSG_COMMAND, SETUP_MEASURE, 0);
    if (setup_tab <= 0 || setup_tab == SETUP_KIND_FINISH_CALL) return;
    if (site_staff_tab()) load_group_staff();
    obj_rec **head = obj_lists[setup_tab];
    for (obj_rec *o = head ? *head : nullptr; o; o = o->next) {
        if (!listed(o)) continue;
        int at = list_add(l, o->name);
        list_set_data(l, at, o->id);
    }
    if (!site_staff_tab() || show_all_types) return;
    int place = 0;
    for (obj_rec *g = group_staff; g; g = g->next, place++) {
        if (!g->unid || !listed(g) || staff_holds_site((staff_rec *)g, cur_site)) continue;
        int at = list_add(l, g->name);
        list_set_data(l, at, -(intptr_t)place - 1);
    }
}

// The Add button's caption follows the entry and the pick.
static void update_add_button() {
    char text[NAME_SIZE] = "";
    get_dlg_item_text(setup_hwnd, SETUP_ENTRY, text, sizeof text);
    obj_rec *r = picked_record();
    const char *caption = !r ? "Add -->" : strcmp(r->name, text) == 0 ? "Delete" : "Rename";
    set_text_if_changed(item(SETUP_ADD), caption);
    enable_if_changed(item(SETUP_ADD), text[0] != 0);
    enable_if_changed(item(SETUP_CLEAR), text[0] != 0 || r != nullptr);
}

// Writes the entry field; the Add button's caption follows what it now
// holds, as it follows what the user types.
static void set_entry(const char *text) {
    entry_quiet++;
    set_dlg_item_text(setup_hwnd, SETUP_ENTRY, text);
    entry_quiet--;
    update_add_button();
}

// What the pick shows in the combos and check boxes.
static void show_pick() {
    obj_rec *r = picked_record();
    win_rec *c = item(SETUP_COMBO);
    if (setup_tab == OBJ_STAFF && r && c) {
        for (int i = 0; i < list_count(c); i++)
            if (list_get_data(c, i) == r->kind_field) list_set_sel(c, i);
    }
    if ((setup_tab == OBJ_SKILL || setup_tab == OBJ_SITE) && c) {
        int slot = !r ? -1 : setup_tab == OBJ_SKILL ? ((skill_rec *)r)->group : ((site_rec *)r)->group;
        for (int i = 0; i < list_count(c); i++)
            if (list_get_data(c, i) == slot) list_set_sel(c, i);
        if (setup_tab == OBJ_SKILL && r) {
            int fte = ((skill_rec *)r)->cfte >= 0 ? ((skill_rec *)r)->cfte : type_fte(0);
            list_set_sel(item(SETUP_COMBO2), fte / 5);
        }
        enable_if_changed(c, r != nullptr);
    }
    if (setup_tab == OBJ_STAFF) enable_if_changed(c, skill_list != nullptr);
    if (!acad_sched && setup_tab == OBJ_SERVICE && c) {
        if (r) {
            int site = ((service_rec *)r)->site;
            for (int i = 0; i < list_count(c); i++)
                if (list_get_data(c, i) == site) list_set_sel(c, i);
        }
        enable_if_changed(c, site_list != nullptr);
    }
    if (acad_sched && setup_tab == OBJ_SERVICE && r && setup_step < 5) show_call_type((const service_rec *)r);
    if (setup_tab == OBJ_SERVICE) {
        const service_rec *s = (const service_rec *)r;
        int on = s ? s->nlines >= 0 : new_svc_on_schedule;
        check_dlg_button(setup_hwnd, SETUP_ON_SCHEDULE, on ? CHECK_ON : CHECK_OFF);
        enable_if_changed(item(SETUP_ON_SCHEDULE), !s || service_uses(s) < 15);
    }
    update_add_button();
}

// On the Requirements step the list picks the cursor's service, else the
// entry picked there last, else the first; the entry field shows its name
// and the requirements box edits it.
static void pick_for_requirements() {
    win_rec *l = item(SETUP_LIST);
    int n = l ? list_count(l) : 0;
    if (!n) return;
    service_rec *bound = side_box_bound;
    side_box_bound = nullptr;
    service_rec *cursor_service = side_box_shift(1);
    side_box_bound = bound;
    int at = -1;
    for (int i = 0; cursor_service && i < n; i++)
        if (list_get_data(l, i) == cursor_service->id) at = i;
    if (at < 0) at = req_pick >= 0 && req_pick < n ? req_pick : 0;
    list_set_sel(l, at);
    obj_rec *r = picked_record();
    if (!r) return;
    set_entry(r->name);
    side_box_bound = (service_rec *)r;
    fill_staff_req_list();
}

void fill_setup_tab(int mode) {
    if (!setup_hwnd) return;
    if (!(mode & 2)) {
        if (setup_picks_type()) fill_type_combo();
        if (setup_tab == OBJ_SITE) assign_site_colors(1);
        // Staff types and the people's chips are drawn in the types' colours:
        // a type just made has none until it is given one.
        if (setup_tab == OBJ_SKILL || setup_tab == OBJ_STAFF) assign_type_colors(nullptr);
        if (setup_tab == OBJ_SKILL || setup_tab == OBJ_SITE) fill_colour_combos();
        if (!acad_sched && setup_tab == OBJ_SERVICE) fill_site_combo();
        if (acad_sched && setup_tab == OBJ_SERVICE && setup_step < 5) fill_call_type_combos();
        if (micro_enterprise) ensure_unassigned_site();
    }
    const char *caption = setup_clinic_mode ? "Clinic list"
                          : setup_step > 5  ? "Advanced setup"
                                            : "General setup";
    set_window_text(setup_hwnd, caption);
    int list = setup_step < 5 || (acad_sched && setup_step == 10);
    if (list && (mode & 1)) {
        fill_list();
        set_entry("");
        if (acad_sched && setup_step == 3 && setup_tab == OBJ_SERVICE) pick_for_requirements();
    }
    check_dlg_button(setup_hwnd, SETUP_SHOW_ALL, show_all_types ? CHECK_ON : CHECK_OFF);
    check_dlg_button(setup_hwnd, SETUP_MICRO, micro_enterprise ? CHECK_ON : CHECK_OFF);
    enable_if_changed(item(SETUP_MICRO), setup_step == 0 && site_list && site_list->next &&
                                             site_list->next->next && site_list->next->next->next);
    check_radio_button(setup_hwnd, SETUP_OPT_IN, SETUP_OPT_OUT,
                       sch_hdr.avail_optin ? SETUP_OPT_IN : SETUP_OPT_OUT);
    setup_complete = (unsigned char)lists_complete();
    set_text_if_changed(item(SETUP_DISPLAY), page_list ? "Close" : "Display schedule");
    enable_if_changed(item(SETUP_DISPLAY), setup_complete);
    set_text_if_changed(item(SETUP_GO_BLOCKS), page_list ? "Close" : "Go to the first Block schedule");
    int works = staff_list && (site_list || line_list);
    enable_if_changed(item(SETUP_WORKS_AT), setup_tab == OBJ_STAFF && works);
    count_call_kinds();
    show_pick();
}

int sync_setup_list() {
    if (!setup_hwnd || setup_depth || setup_guard) return 0;
    if (setup_tab == OBJ_SERVICE && cpg) {
        service_rec *s = side_box_shift(1);
        obj_rec *r = picked_record();
        if (s && s != (service_rec *)r && list_count(item(SETUP_LIST))) {
            win_rec *l = item(SETUP_LIST);
            for (int i = 0; i < list_count(l); i++)
                if (list_get_data(l, i) == s->id) {
                    list_set_sel(l, i);
                    set_entry(s->name);
                }
            show_pick();
        }
    }
    return 1;
}

// ===========================================================================
// Applying the entry
// ===========================================================================

// A new record of the tab's kind from the entry and the combos.
static void add_record(const char *text) {
    mark_modified();
    char name[NAME_SIZE];
    str_copy_n(text, name, NAME_SIZE - 1);
    for (char *p = name; *p; p++)
        if ((unsigned char)*p < 0x20) *p = ' ';
    int kind = setup_tab;
    if (!new_obj(kind, name)) return;
    obj_rec *r = found_obj;
    win_rec *c = item(SETUP_COMBO);
    int sel = c ? list_get_sel(c) : LIST_NONE;
    intptr_t data = sel == LIST_NONE ? 0 : list_get_data(c, sel);
    switch (kind) {
    case OBJ_STAFF:
        r->kind_field = (int32_t)data;
        if (micro_enterprise) ((staff_rec *)r)->sites[0] = (int16_t)(cur_dept == 255 ? -1 : cur_dept);
        break;
    case OBJ_SERVICE: {
        service_rec *s = (service_rec *)r;
        if (acad_sched) {
            win_rec *c2 = item(SETUP_COMBO2);
            s->call_type = read_call_type(setup_hwnd, SETUP_COMBO);
            int lines = c2 ? list_get_sel(c2) : 0;
            s->nlines = (int8_t)(lines > 0 ? lines : 0);
            break;
        }
        s->site = (int16_t)(micro_enterprise ? (cur_dept == 255 ? -1 : cur_dept) : data < 1 ? 0 : data);
        if (!new_svc_on_schedule) {
            s->call_type = 0;
            s->nlines = -1;
        }
        break;
    }
    case OBJ_SITE:
        ((site_rec *)r)->group = (int8_t)(data < 0 ? -1 : data);
        assign_site_colors(1);
        break;
    case OBJ_SKILL: {
        skill_rec *k = (skill_rec *)r;
        k->group = (int8_t)(data < 0 ? -1 : data);
        win_rec *c2 = item(SETUP_COMBO2);
        int fte = c2 ? list_get_sel(c2) * 5 : 0;
        if (c2 && fte != type_fte(0)) k->cfte = (int8_t)fte;
        if (acad_sched && page_list) finish_setup(0);
        break;
    }
    default:
        break;
    }
    lists_changed = 1;
}

// Command 99: bit 0 of how, Enter may move the initial set-up on; bit 1,
// the delete action is allowed.
static void apply_entry(int how) {
    if (!setup_hwnd || setup_tab == SETUP_KIND_FINISH_CALL) return;
    char text[90] = "";
    get_dlg_item_text(setup_hwnd, SETUP_ENTRY, text, sizeof text);
    str_trim(text);
    if ((setup_tab == OBJ_STAFF || setup_tab == OBJ_SERVICE) && strchr(text, '/')) {
        msg_ok("You cannot use '/' in service names.\r\rI'm switching the slash to a dash.");
        for (char *p = text; *p; p++)
            if (*p == '/') *p = '-';
        set_entry(text);
    }
    if (!text[0]) {
        if ((how & 1) && setup_wizard_tab) {
            if (first_enter_pending) {
                first_enter_pending = 0;
                return;
            }
            win_rec *l = item(SETUP_LIST);
            int may =
                setup_tab == OBJ_CLINIC || setup_tab == OBJ_SITE || setup_tab <= 0 || (l && list_count(l));
            if (may && setup_position + 1 < setup_tab_count()) {
                show_setup_tab(setup_position + 1, 1);
                if (setup_step == 3) set_entry("");
            }
        }
        return;
    }
    first_enter_pending = 0;
    if (setup_tab <= 0) return;
    int micro_same = micro_enterprise && (setup_tab == OBJ_STAFF || setup_tab == OBJ_SERVICE);
    int exists = !micro_same && find_obj_by_text(setup_tab, text);
    int added_clinic = 0;
    obj_rec *pick = picked_record();
    if (!pick && exists) {
        char msg[160];
        snprintf(msg, sizeof msg, "There's already an entry for %s.", text);
        msg_ok(msg);
        return;
    }
    if (pick && strcmp(pick->name, text) != 0) {
        add_or_rename_entry(text, pick, 0, 1);
        if (setup_tab == OBJ_SKILL)
            if (page_rec *pg = find_skill_page(pick->id)) str_copy_n(pick->name, pg->name, NAME_SIZE - 1);
        lists_changed = 1;
        redraw_all_cells();
    } else if (pick) {
        if (!(how & 2)) return;
        remove_list_entry(setup_tab, pick->id);
    } else {
        add_record(text);
        if (setup_tab == OBJ_CLINIC && found_obj && find_obj(OBJ_CLINIC, found_obj->id) == found_obj)
            added_clinic = found_obj->id;
    }
    fill_setup_tab(1);
    if (win_rec *l = item(SETUP_LIST)) list_set_sel(l, LIST_NONE);
    set_entry("");
    show_pick();
    refresh_all_views();
    // The clinic just added is the one the add-clinics box then offers.
    if (added_clinic) select_add_clinics_clinic(added_clinic);
}

// ===========================================================================
// Picks, combos, checks and buttons
// ===========================================================================

// A click in a site schedule's staff list: a group person is taken over, a
// person working elsewhere gets this site too, and one who works here is
// removed when clicked twice in a row (the removal asks).
static void site_staff_clicked() {
    static int last_clicked;
    win_rec *l = item(SETUP_LIST);
    int sel = l ? list_get_sel(l) : LIST_NONE;
    if (sel == LIST_NONE) return;
    intptr_t data = list_get_data(l, sel);
    if (obj_rec *g = group_entry_at(data)) {
        staff_rec *p = (staff_rec *)g;
        // The group's ids are its own: a clash with the staff list's takes a new one.
        if (find_obj(OBJ_STAFF, p->id)) p->id = next_obj_id[OBJ_STAFF]++;
        term_printf("Newp\n");
        add_ost(p);
        last_clicked = p->id;
        mark_modified();
        if (cursor_cell_kind() == CK_PERSON) update_infobox(-100, nullptr);
        if (svc_rows) redraw_all_cells();
        fill_list();
        return;
    }
    staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, (int)data);
    if (!p) return;
    if (!staff_holds_site(p, cur_site)) {
        if (add_cur_site_to_staff(p)) mark_modified();
    } else if (last_clicked == p->id) {
        term_printf("Zap %s?\n", p->name);
        last_clicked = 0;
        remove_list_entry(OBJ_STAFF, p->id);
        fill_list();
        return;
    }
    last_clicked = p->id;
}

static void list_picked() {
    if (site_staff_tab()) site_staff_clicked();
    obj_rec *r = picked_record();
    if (!r) return;
    set_entry(r->name);
    if (setup_tab == OBJ_SERVICE) side_box_bound = (service_rec *)r;
    if (setup_tab == OBJ_SKILL) goto_type_block_page(r->id);
    if (setup_step == 3) {
        req_pick = list_get_sel(item(SETUP_LIST));
        fill_staff_req_list();
    }
    show_pick();
    set_focus(item(SETUP_ENTRY));
}

static void combo_changed() {
    win_rec *c = item(SETUP_COMBO);
    int sel = c ? list_get_sel(c) : LIST_NONE;
    if (sel == LIST_NONE) return;
    intptr_t data = list_get_data(c, sel);
    obj_rec *r = picked_record();
    if (acad_sched && setup_tab == OBJ_SERVICE) {
        // The InfoBox's routine applies it; the line counts follow the kind.
        int type = read_call_type(setup_hwnd, SETUP_COMBO);
        if (r) {
            set_line_count(1, type, ((service_rec *)r)->nlines + 1, (service_rec *)r);
            show_call_type((service_rec *)r);
        } else {
            fill_line_counts(setup_hwnd, SETUP_COMBO2, type == CALL_SHIFT ? -1 : 1);
            list_set_sel(item(SETUP_COMBO2), 0);
        }
        return;
    }
    if (setup_picks_type() && data) {
        staff_type_pick = (int)data;
        if (r && setup_tab == OBJ_STAFF && r->kind_field != data) {
            r->kind_field = (int32_t)data;
            mark_modified();
        }
        fill_list();
        // The person stays picked in the list of the type; one the list no
        // longer shows leaves the entry field, and the Add button follows.
        win_rec *l = item(SETUP_LIST);
        int at = LIST_NONE;
        for (int i = 0; r && l && i < list_count(l) && at == LIST_NONE; i++)
            if (list_get_data(l, i) == r->id) at = i;
        if (l) list_set_sel(l, at);
        if (r && at == LIST_NONE) set_entry("");
        update_add_button();
        goto_type_block_page((int)data);
    } else if ((setup_tab == OBJ_SKILL || setup_tab == OBJ_SITE) && r) {
        int8_t *slot = setup_tab == OBJ_SKILL ? &((skill_rec *)r)->group : &((site_rec *)r)->group;
        if (*slot != data) {
            *slot = (int8_t)data;
            mark_modified();
            if (setup_tab == OBJ_SITE) assign_site_colors(1);
            invalidate_item(setup_hwnd, SETUP_LIST);
            redraw_all_cells();
        }
    } else if (!acad_sched && setup_tab == OBJ_SERVICE) {
        site_pick = (int)data;
        if (r) {
            ((service_rec *)r)->site = (int16_t)(data < 1 ? 0 : data);
            mark_modified();
        }
    }
}

static void combo2_changed() {
    obj_rec *r = picked_record();
    win_rec *c2 = item(SETUP_COMBO2);
    if (acad_sched && setup_tab == OBJ_SERVICE && r && c2) {
        // Index 0 is one line; the routine counts "not listed" as its index 0.
        set_line_count(1, ((service_rec *)r)->call_type, list_get_sel(c2) + 1, (service_rec *)r);
        return;
    }
    if (setup_tab == OBJ_SKILL && r && c2) {
        ((skill_rec *)r)->cfte = (int8_t)(list_get_sel(c2) * 5);
        mark_modified();
    }
}

static void on_schedule_clicked() {
    service_rec *s = (service_rec *)picked_record();
    if (!s) {
        new_svc_on_schedule = !new_svc_on_schedule;
    } else {
        s->nlines = (int8_t)~s->nlines;
        mark_modified();
        // The person view's picker lists the off-schedule services.
        if (person_view) away_picker_refresh(1);
        if (page_list) redraw_all_cells();
    }
    fill_setup_tab(3);
}

// Before a side box opens: while no page exists and nothing is picked, the
// list's first entry is picked as if clicked; a picked service becomes the
// side boxes' record.
static void side_box_for(int kind) {
    win_rec *l = item(SETUP_LIST);
    if (setup_tab != kind || !l) return;
    if (!page_list && list_get_sel(l) == LIST_NONE && list_count(l)) {
        list_set_sel(l, 0);
        list_picked();
    }
    if (kind == OBJ_SERVICE)
        if (obj_rec *r = picked_record()) side_box_bound = (service_rec *)r;
}

// "Works at ..." opens the works-at box for the picked person; a person
// outside the schedule's days is offered back first ("Re-activate").
static void works_at_clicked() {
    staff_rec *p = (staff_rec *)picked_record();
    if (p && setup_tab == OBJ_STAFF && (p->hire || p->quit)) {
        char text[300];
        int n = snprintf(text, sizeof text, "Reactivate %s?\r\r\r", p->name);
        if (p->hire && n < (int)sizeof text)
            n += snprintf(text + n, sizeof text - (size_t)n, "Hire date %s\r",
                          date_range_text(p->hire, 1, nullptr));
        if (p->quit && n < (int)sizeof text)
            snprintf(text + n, sizeof text - (size_t)n, "Quit date %s", date_range_text(p->quit, 1, nullptr));
        if (ask_yes_no(text)) {
            p->hire = p->quit = 0;
            mark_modified();
            redraw_all_cells();
        }
        cancelled = 0;
        return;
    }
    assign_site_colors(1);
    side_box_for(OBJ_STAFF);
    toggle_tool_box(tool_box_index("WKAT"));
}

static void finish_clicked(int page_type) {
    if (!page_list || acad_sched)
        finish_setup(page_type);
    else
        close_general_setup(1);
}

static void clear_clicked() {
    if (setup_wizard_tab && setup_step == 5) {
        close_general_setup(0);
        return;
    }
    if (win_rec *l = item(SETUP_LIST)) list_set_sel(l, LIST_NONE);
    set_entry("");
    if (setup_tab == OBJ_SKILL)
        show_setup_tab(setup_position, 0);
    else
        show_pick();
}

int filter_view_by_type(int type) {
    // Only call schedules read with more than 800 staff filter their staff
    // views by type; smaller ones show every type.
    if (acad_sched || staff_count_loaded <= FILTER_STAFF_MIN || !cpg) return 0;
    if (cpg->view_mode != VIEW_ALL_STAFF && !(person_view && person_table_view)) return 0;
    int hidden = 0;
    for (obj_rec *o = skill_list; o; o = o->next) {
        skill_rec *t = (skill_rec *)o;
        if (!t->shown) hidden = 1;
        t->shown = 1;
    }
    if (hidden) compute_tallies(cpg->col_unit);
    if (type < 0) return 1;
    staff_type_filter = staff_type_filter == type ? 0 : type;
    count_page_rows();
    full_redraw();
    return 1;
}

void goto_type_block_page(int type) {
    if (filter_view_by_type(type)) return;
    if (!cpg || cpg->kind_field != PAGE_BLOCK || cpg->staff_type == type) return;
    page_rec *pg = find_skill_page(type);
    if (pg) goto_page(pg, 1);
}

// ===========================================================================
// Opening, closing and the completeness question
// ===========================================================================

static intptr_t setup_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam);

// 1 when the schedule lacks what the initial set-up makes.
static int needs_initial_setup() {
    return !page_list || !has_schedulable_service() || !skill_list || !staff_list;
}

// The defaults a schedule without any service starts with.
static void make_default_services() {
    if (service_list) return;
    if (acad_sched) {
        unsigned char changed = lists_changed;
        if (new_obj(OBJ_SERVICE, "Vac")) {
            service_rec *s = (service_rec *)found_obj;
            s->call_type = 0;
            s->kind_bytes[KB_BIU] = 0;
        }
        lists_changed = changed;
    } else {
        match_default_services();
        // A new call schedule shows its staff coloured by type and its
        // calendar cells with grid lines.
        sch_hdr.colc = 1;
        settings.color_by_type = 1;
        settings.cal_grid_lines = 1;
    }
}

int show_general_setup(int tab) {
    if (setup_modal && setup_hwnd) return 0;
    make_default_services();
    int position;
    if (tab == -2 && setup_wizard_tab)
        position = setup_wizard_tab - 1;
    else if (tab < 0)
        position = remembered_position >= 0 ? remembered_position : first_list_tab();
    else
        position = tab_of_kind(tab);
    if (position < 0 || position >= setup_tab_count()) position = first_list_tab();
    if (tab >= 0) general_setup_tab = tab;
    if (needs_initial_setup() && !setup_modal) {
        if (setup_hwnd) close_general_setup(1);
        if (!setup_wizard_tab) setup_wizard_tab = first_list_tab() + 1;
        position = setup_wizard_tab - 1;
        tool_windows_close();
        setup_brand_new = !page_list && !site_list && !skill_list && !staff_list;
        if (setup_brand_new) cancelled = 0;
        setup_modal = 1;
        dialog_box("EDLPP", main_hwnd, setup_proc, position);
        setup_modal = 0;
        if (acad_sched && staff_req_hwnd && opened_req_box) close_staff_req_box();
        setup_wizard_tab = 0;
        if (page_list) {
            show_infobox();
            if (main_hwnd) set_focus(main_hwnd);
        } else if (main_hwnd) {
            post_message(main_hwnd, MSG_COMMAND, CMD_STARTUP_LOOP, 0);
        }
        return 0;
    }
    if (setup_hwnd) {
        show_setup_tab(position, 1);
        if (get_active_window() != setup_hwnd) set_focus(item(SETUP_ENTRY));
        return 0;
    }
    if (win_rec *box = create_dialog("EDLPP", main_hwnd, setup_proc, position)) {
        place_dialog(box, settings.edlpp_pos);
        settings.edlpp_open = 1;
    }
    return 0;
}

int close_general_setup(int force) {
    if (!setup_hwnd) return 0;
    if (setup_wizard_tab && !force) {
        int before = setup_position;
        if (!goto_missing_setup_tab()) setup_wizard_tab = 0;
        if (setup_wizard_tab && setup_position == before && !lists_complete()) {
            check_setup_complete(0);
            if (setup_hwnd) set_focus(item(SETUP_ENTRY));
        }
        if (setup_wizard_tab) return 0;
    }
    if (setup_step == 10) redraw_all_cells();
    win_rec *box = setup_hwnd;
    setup_hwnd = nullptr;
    if (!setup_modal) settings.edlpp_open = 0;
    side_box_bound = nullptr;
    setup_clinic_mode = 0;
    if (opened_req_box && staff_req_hwnd) close_staff_req_box();
    opened_req_box = 0;
    end_dialog(box, 0);
    if (infobox_site_mode) update_infobox(-100, nullptr);
    return 0;
}

int check_setup_complete(int from_tab_change) {
    if (asking_complete) return 0;
    intptr_t answer = 0;
    if (getenv("DBG") && !from_tab_change) {
        cancelled = 1;
    } else {
        asking_complete = 1;
        cancelled = 0;
        answer = ask_dialog_run("PP_INI");
        asking_complete = 0;
    }
    if (answer == 1 && !cancelled) {
        if (setup_hwnd) set_focus(item(SETUP_ENTRY));
        return 0;
    }
    cancelled = 0;
    confirm_save_changes();
    if (!cancelled) {
        setup_wizard_tab = 0;
        close_general_setup(1);
    }
    return cancelled;
}

// Ctrl+S in the box: the tab shown is kept in the file while no page exists.
static void save_from_box() {
    int held = setup_wizard_tab;
    if (!page_list) setup_wizard_tab = setup_position + 1;
    if (!(acad_sched && setup_step == 3)) apply_entry(0);
    int32_t step = sch_hdr.init_step;
    sch_hdr.init_step = page_list ? 0 : setup_wizard_tab;
    save_cmd();
    sch_hdr.init_step = step;
    setup_wizard_tab = held;
}

// Closing the box: the entry is applied; complete lists without a page
// make the first page; incomplete ones ask.
static void close_requested() {
    apply_entry(0);
    if (!setup_hwnd) return;
    if (lists_complete()) {
        if (!page_list) {
            // The first page is made and the box reopens beside it.
            count_call_kinds();
            finish_setup(acad_sched ? 1 : setup_shift_count > setup_call_count ? 3 : 2);
            return;
        }
        close_general_setup(1);
        return;
    }
    if (setup_wizard_tab) {
        check_setup_complete(0);
        return;
    }
    close_general_setup(1);
}

int setup_box_key(unsigned key, int ctrl) {
    win_rec *focus = get_focus();
    if (!setup_hwnd || !focus || !is_child_of(setup_hwnd, focus)) return 0;
    if (key == 'S' && ctrl) {
        post_message(setup_hwnd, MSG_COMMAND, SETUP_SAVE, 0);
        return 1;
    }
    char text[NAME_SIZE] = "";
    get_dlg_item_text(setup_hwnd, SETUP_ENTRY, text, sizeof text);
    if (key == VKEY_RETURN && focus == item(SETUP_ENTRY)) {
        post_message(setup_hwnd, MSG_COMMAND, SETUP_ADD, 0);
        return 1;
    }
    if (key == VKEY_ESCAPE && !text[0]) {
        post_message(setup_hwnd, MSG_CLOSE, 0, 0);
        return 1;
    }
    obj_rec *r = picked_record();
    if ((key == VKEY_BACK || key == VKEY_OEM_PERIOD) && focus == item(SETUP_ENTRY) && r &&
        strcmp(r->name, text) == 0) {
        post_message(setup_hwnd, MSG_COMMAND, SETUP_ADD, 0);
        return 1;
    }
    return 0;
}

// ===========================================================================
// The dialog procedure
// ===========================================================================

static void draw_item(const draw_item_rec *di) {
    if (di->ctl_id == SETUP_COMBO) {
        char text[NAME_SIZE] = "";
        win_rec *c = di->control;
        if ((int)di->item_id >= 0) list_get_text(c, (int)di->item_id, text, sizeof text);
        // A staff type in the chooser has its colour chip; the text reads
        // black, grey while the combo is disabled.
        int chip = 0;
        if (setup_picks_type() && (int)di->item_id >= 0)
            if (skill_rec *k = (skill_rec *)find_obj(OBJ_SKILL, (int)list_get_data(c, (int)di->item_id)))
                chip = k->color;
        int ink = (di->state & STATE_DISABLED) ? 7 : 15;
        // In the dropped-down list the entry under the mouse or the arrow
        // keys is filled; the combo's face is drawn plain.
        int look = (di->state & STATE_COMBOEDIT) ? 0 : LI_MODE_FILL_SELECTED;
        if (chip) {
            draw_list_item(di, text, 0, chip, look, LI_DOT, nullptr);
            return;
        }
        draw_list_item(di, text, 0, ink, look, 0, nullptr);
        return;
    }
    if (di->ctl_id != SETUP_LIST) return;
    obj_rec *r = find_obj(setup_tab, (int)di->item_data);
    if (!r) return;
    int colour = 15;
    if (setup_tab == OBJ_SKILL) colour = ((skill_rec *)r)->color;
    if (setup_tab == OBJ_SITE) colour = ((site_rec *)r)->color;
    if (setup_tab == OBJ_SERVICE && !acad_sched) {
        const service_rec *s = (const service_rec *)r;
        const site_rec *site = (const site_rec *)find_obj(OBJ_SITE, s->site);
        colour = s->nlines < 0 ? 75 : site ? site->color : 15;
    }
    if (setup_tab == OBJ_STAFF) {
        skill_rec *k = (skill_rec *)find_obj(OBJ_SKILL, r->kind_field);
        colour = k ? k->color : 17;
    }
    // The picked entry is filled, so that the user sees which record the
    // entry field renames or deletes.
    int used = draw_list_item(di, r->name, 0, colour, LI_MODE_FILL_SELECTED, LI_DOT, r);
    if (!wide_entry && used * (di->rect.right - di->rect.left) / 100 > 100) {
        wide_entry = 1;
        post_message(setup_hwnd, MSG_COMMAND, SETUP_MEASURE, 0);
    }
}

// Keeps the whole box on the work area: centred over a small main window
// it would reach above the screen's top.
static void keep_on_screen(win_rec *dlg) {
    rect_rec r, area, cr;
    if (!get_window_rect(dlg, &r) || !work_area(&area)) return;
    int x = r.left, y = r.top;
    if (x + (r.right - r.left) > area.right) x = area.right - (r.right - r.left);
    if (y + (r.bottom - r.top) > area.bottom) y = area.bottom - (r.bottom - r.top);
    if (x < area.left) x = area.left;
    if (y < area.top) y = area.top;
    if (x == r.left && y == r.top) return;
    get_client_rect(dlg, &cr);
    move_window(dlg, x, y, cr.right, cr.bottom, 0);
}

static void init_box(win_rec *dlg, int position) {
    setup_hwnd = dlg;
    keep_on_screen(dlg);
    win_rec *t = get_item(dlg, SETUP_TABS);
    tab_reset(t);
    for (int i = 0; i < setup_tab_count(); i++) tab_insert(t, i, tabs()[i].name);
    first_enter_pending = acad_sched != 0;
    setup_step = -1;
    show_setup_tab(position, 1);
}

static int command(win_rec *dlg, int id, int code) {
    switch (id) {
    case SETUP_ENTRY:
        if (code == EDIT_CHANGE && !entry_quiet) update_add_button();
        return 1;
    case SETUP_ADD:
        apply_entry(3);
        return 1;
    case SETUP_APPLY:
        apply_entry(code);
        return 1;
    case SETUP_MEASURE:
        set_list_columns();
        return 1;
    case SETUP_CLEAR:
        clear_clicked();
        return 1;
    case SETUP_LIST:
        if (code == LIST_SELCHANGE) list_picked();
        return 1;
    case SETUP_COMBO:
        if (code == COMBO_SELCHANGE) combo_changed();
        return 1;
    case SETUP_COMBO2:
        if (code == COMBO_SELCHANGE) combo2_changed();
        return 1;
    case SETUP_TABS:
        if (code == TAB_SELCHANGE) {
            if (setup_step < 5) apply_entry(0);
            if (setup_hwnd) show_setup_tab(tab_get_sel(get_item(dlg, SETUP_TABS)), 0);
        }
        return 1;
    case SETUP_ON_SCHEDULE:
        on_schedule_clicked();
        return 1;
    case SETUP_MICRO:
        micro_enterprise = micro_enterprise ? 0 : (key_state(VKEY_CONTROL) & 0x8000) ? 2 : 1;
        set_dlg_item_text(dlg, SETUP_MICRO,
                          micro_enterprise == 2 ? "Micro enterprise **" : "Micro enterprise");
        fill_setup_tab(1);
        return 1;
    case SETUP_SHOW_ALL:
        show_all_types = !show_all_types;
        fill_setup_tab(1);
        return 1;
    case SETUP_OPT_IN:
    case SETUP_OPT_OUT: {
        int optin = id == SETUP_OPT_IN;
        if (sch_hdr.avail_optin != optin) {
            sch_hdr.avail_optin = optin;
            mark_modified();
        }
        return 1;
    }
    case SETUP_RIGHT:
        advance_dir = advance_dir == 1 ? 0 : 1;
        return 1;
    case SETUP_DOWN:
        advance_dir = advance_dir == 2 ? 0 : 2;
        return 1;
    case SETUP_HILITE:
        if (main_hwnd) post_message(main_hwnd, MSG_COMMAND, CMD_HILITE, 0);
        return 1;
    case SETUP_DISPLAY:
        finish_clicked(2);
        return 1;
    case SETUP_GO_BLOCKS:
        finish_clicked(1);
        return 1;
    case SETUP_SAVE:
        save_from_box();
        return 1;
    case SETUP_STAFFED_BY:
        side_box_for(OBJ_SERVICE);
        toggle_tool_box(tool_box_index("STBY"));
        return 1;
    case SETUP_WORKS_AT:
        works_at_clicked();
        return 1;
    case SETUP_TRAVEL:
        side_box_for(OBJ_SITE);
        if (travel_hwnd)
            close_travel_box();
        else
            open_travel_box();
        return 1;
    case SETUP_HELP:
        open_help_page_web(acad_sched ? 182 : 181);
        return 1;
    case ID_OK:
        // Enter where the keyboard hook did not take it.
        apply_entry(3);
        return 1;
    case ID_CANCEL:
        close_requested();
        return 1;
    }
    return 0;
}

static intptr_t setup_proc(win_rec *dlg, unsigned msg, uintptr_t wparam, intptr_t lparam) {
    setup_depth++;
    intptr_t r = 0;
    switch (msg) {
    case MSG_INITDIALOG:
        setup_depth--;
        init_box(dlg, (int)lparam);
        return 0;
    case MSG_DRAWITEM:
        draw_item((const draw_item_rec *)lparam);
        r = 1;
        break;
    case MSG_COMMAND:
        if (dlg == setup_hwnd) {
            unsigned id = (unsigned)(wparam & 0xFFFF), code = (unsigned)(wparam >> 16);
            if (id == SETUP_APPLY) code = (unsigned)lparam;
            r = command(dlg, (int)id, (int)code);
        }
        break;
    case MSG_CLOSE:
        if (dlg == setup_hwnd) close_requested();
        r = 1;
        break;
    case MSG_MOVE:
        if (!setup_modal) {
            rect_rec wr;
            get_window_rect(dlg, &wr);
            settings.edlpp_pos[0] = wr.left;
            settings.edlpp_pos[1] = wr.top;
        }
        break;
    }
    setup_depth--;
    return r;
}
