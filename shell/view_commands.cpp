// The view switches of the View and Reports menus. See view_commands.h.
#include "shell/view_commands.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/records.h"
#include "model/start_page.h"
#include "model/view_flags.h"
#include "panels/away_picker.h"
#include "panels/refresh.h"
#include "panels/refresh_boxes.h"
#include "platform/input.h"
#include "platform/messages.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/period_box.h"
#include "tally/tweaks.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "views/person_view.h"
#include "views/redraw.h"

enum { ALL_STAFF_INDEX = 7 }; // the view-content flag of the all-staff choice

static int held(int vk) {
    return (key_state(vk) & 0x8000) != 0;
}

static void leave_person_view() {
    if (!person_view) return;
    enter_person_view(0);
    show_away_picker();
}

int leave_site_view() {
    if (!site_coverage_view) return 0;
    site_coverage_view = 0;
    set_cur_page(nullptr);
    return 1;
}

int leave_stats_view() {
    if (!class_view || !cpg) return 0;
    set_view_mode(view_before_all_staff());
    return 1;
}

// The block page to show, made current when the current page is none.
static int to_block_page() {
    if (!block_page) select_start_page(1);
    return block_page;
}

// Retitle, recount, redraw and refresh after a view flag changed.
static void show_changed_view() {
    if (!cpg) return;
    count_page_rows();
    view_title();
    full_redraw();
    refresh_all_views();
}

uint8_t stats_leave_in_place;

// A call and shift schedule shows its statistics on a staff page of its
// own, which has no way to it but this view: leaving the view shows the
// call or shift page it tallied (godpg leaves the view first). 1 when it
// did.
static int leave_stats_to_tallied_page() {
    if (!class_view || acad_sched || stats_leave_in_place) return 0;
    return godpg(last_call_page_type, 0) != nullptr;
}

void statistics_cmd() {
    if (!cpg) return;
    if (!refresh_hold) clear_tweak_selection();
    leave_person_view();
    leave_site_view();
    if (leave_stats_to_tallied_page()) return;
    if (leave_stats_view()) {
        show_changed_view();
        return;
    }
    // The table tallies the call or shift page last shown: one must be.
    if (!svc_rows && !find_page_by_type(last_call_page_type) && !find_page_by_type(PAGE_CALL) &&
        !find_page_by_type(PAGE_SHIFT)) {
        set_view_mode(VIEW_ALL_STAFF); // says there is no call schedule to tally
        return;
    }
    if (!to_block_page()) {
        // A call and shift schedule keeps its people on one staff page,
        // made the first time its statistics are asked for.
        if (acad_sched || !add_skill_page(0, 12, 0, 1, 0)) return;
    }
    if (settings.staffing_report) settings.staffing_report = 0;
    set_view_mode(VIEW_ALL_STAFF);
    if (class_view) goto_page(cpg, 1);
    refresh_view_period_box(1);
    refresh_find_dialog();
}

// Marks the staff types the all-staff option shows: all of them when none
// or only one is marked, or when all is asked for.
static int mark_all_staff_types(int all) {
    int marked = 0, types = 0;
    for (obj_rec *o = skill_list; o; o = o->next) {
        types++;
        marked += ((skill_rec *)o)->vc.view_flags[ALL_STAFF_INDEX] != 0;
    }
    if (all || marked <= 1) {
        for (obj_rec *o = skill_list; o; o = o->next) ((skill_rec *)o)->vc.view_flags[ALL_STAFF_INDEX] = 1;
        marked = types;
    }
    several_skills_chosen = marked > 1;
    return marked;
}

void all_staff_cmd() {
    if (!cpg) return;
    settings.all_staff_view = settings.all_staff_view ? 0 : 1;
    page_rec *show = cpg;
    if (settings.all_staff_view) {
        mark_all_staff_types(held(VKEY_CONTROL));
        // A page of a marked staff type: the current one when it is.
        const skill_rec *own = (const skill_rec *)find_obj(OBJ_SKILL, cpg->staff_type);
        if (!clinic_page && !(own && own->vc.view_flags[ALL_STAFF_INDEX])) {
            for (obj_rec *o = page_list; o; o = o->next) {
                page_rec *p = (page_rec *)o;
                const skill_rec *t = (const skill_rec *)find_obj(OBJ_SKILL, p->staff_type);
                if (p->kind_field == PAGE_BLOCK && t && t->vc.view_flags[ALL_STAFF_INDEX]) {
                    show = p;
                    break;
                }
            }
        }
    } else {
        several_skills_chosen = 0;
    }
    goto_page(show, 1);
}

void format_cmd(int mode) {
    if (!cpg) return;
    int special = person_view || class_view || site_coverage_view;
    leave_stats_to_tallied_page();
    leave_person_view();
    leave_site_view();
    set_view_mode(mode);
    if (special) show_changed_view();
}

void transpose_cmd() {
    if (!cpg) return;
    cpg->xpos = cpg->xpos ? 0 : 1;
    set_view_mode(cpg->xpos ? 4 : VIEW_TABLE);
    goto_page(cpg, 1);
}

// The by-service view of block pages: staffing_report on with view mode 3
// (the page keeps its table or calendar mode), off back to that mode.
static void toggle_by_service(int as_clinic) {
    if (as_clinic) {
        settings.staffing_report = settings.staffing_report ? 0 : 1;
        set_cur_page(nullptr);
        goto_page(cpg, 1);
        return;
    }
    if (!block_page) {
        settings.staffing_report = 0;
        if (!to_block_page()) return;
    }
    if (class_view) set_view_mode(view_before_all_staff());
    settings.staffing_report = settings.staffing_report ? 0 : 1;
    set_view_mode(settings.staffing_report ? 3 : cpg->view_mode);
    goto_page(cpg, 1);
}

void by_service_cmd() {
    if (!cpg) return;
    leave_person_view();
    leave_site_view();
    toggle_by_service(clinic_page);
}

void service_report_cmd() {
    if (!cpg) return;
    leave_person_view();
    leave_site_view();
    if (clinic_page) settings.staffing_report = 0;
    toggle_by_service(0);
}

void clinic_report_cmd() {
    leave_person_view();
    leave_site_view();
    // From another page the clinic page comes up as its report; on the
    // clinic page the command switches the report.
    if (!clinic_page) settings.staffing_report = 0;
    // The clinic page shows the staff type of the block page left, as
    // Ctrl+L does.
    if (block_page && cpg) last_block_page_id = cpg->id;
    uint8_t drawing = repaint_on;
    repaint_on = 0;
    page_rec *pg = clinic_page ? cpg : godpg(PAGE_CLINIC, 0);
    repaint_on = drawing;
    if (!pg || !clinic_page) {
        full_redraw();
        return;
    }
    toggle_by_service(1);
}

void site_view_cmd(intptr_t lparam) {
    if (!cpg) return;
    int table = held(lparam ? VKEY_CONTROL : VKEY_MENU);
    if (class_view) set_view_mode(view_before_all_staff());
    leave_person_view();
    int form = table ? VIEW_TABLE : VIEW_CALENDAR;
    if (site_coverage_view && (cpg->view_mode == form || !(call_page || shift_page))) {
        leave_site_view();
        goto_page(cpg, 1);
        return;
    }
    if (!(call_page || shift_page) && !godpg(last_call_page_type, 0)) return;
    site_coverage_view = 1;
    set_view_mode(form);
    goto_page(cpg, 1);
}
