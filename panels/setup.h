// The General setup box ("EDLPP") and what turns its lists into a working
// schedule: the list editor of sites, services, staff types, staff and
// clinics, the initial set-up that takes a new schedule tab by tab to its
// first page, and finishing that set-up.
//
// While a new schedule has no page, a service, a staff type or staff, the
// box runs modally as the initial set-up; afterwards it is a modeless tool
// box. The same dialog procedure serves the small clinic list ("EDL").
#pragma once

#include <cstdint>

#include "panels/box_open.h"

struct win_rec;
struct obj_rec;
struct service_rec;
struct staff_rec;

// Controls of the box (the keyboard hook posts some of these ids).
enum {
    SETUP_TABS = 1224,
    SETUP_TEXT = 1225,
    SETUP_TEXT2 = 1228,
    SETUP_SAVE = 1229,
    SETUP_LIST = 1190,
    SETUP_ENTRY = 11,
    SETUP_ADD = 1192,
    SETUP_CLEAR = 1083,
    SETUP_COMBO = 1231,
    SETUP_COMBO2 = 1232,
    SETUP_DEPTS = 1445,
    SETUP_STAFFED_BY = 1074,
    SETUP_WORKS_AT = 1252,
    SETUP_TRAVEL = 1258,
    SETUP_ON_SCHEDULE = 1348,
    SETUP_MICRO = 1349,
    SETUP_TELE = 1350,
    SETUP_SHOW_ALL = 1351,
    SETUP_ASSUME = 1250,
    SETUP_OPT_OUT = 1249,
    SETUP_OPT_IN = 1248,
    SETUP_RETURN = 1230,
    SETUP_DISPLAY = 1234,
    SETUP_GO_BLOCKS = 1236,
    SETUP_RIGHT = 1239,
    SETUP_DOWN = 1240,
    SETUP_HILITE = 1241,
    SETUP_HELP = 1509,
    SETUP_APPLY = 99, // private: apply the entry (lParam bit 0 Enter, bit 1 delete allowed)
    SETUP_MEASURE = 20,
};

// List kinds a tab shows (`setup_tab`): 0 for steps without a list.
enum { SETUP_KIND_FINISH_CALL = 12 };

// ---- State of the box ----
extern win_rec *setup_hwnd;       // the box, null while closed
extern int setup_tab;             // the list kind shown (1 staff, 2 services, 4 types, 9 clinics, 10 sites)
extern int setup_step;            // the step of the tab shown
extern int setup_wizard_tab;      // initial set-up: the tab to show plus 1, else 0
extern unsigned char setup_modal; // the box runs modally
extern unsigned char setup_complete;            // services, staff types and staff all exist
extern unsigned char setup_clinic_mode;         // the small clinic list editor
extern int setup_call_count, setup_shift_count; // services with call, and shifts
extern unsigned char setup_brand_new;           // the modal run began on an entirely empty schedule
extern unsigned char setup_first_finish;        // no page existed when finish_setup began

// Values of the box that the scheduler's choices keep while the program runs.
extern unsigned char show_all_types; // the Staff tab lists every staff type
extern unsigned char advance_dir;    // 0 stay, 1 right, 2 down after filling an empty cell
extern unsigned char hl_matching;    // highlight cells that match the cursor cell
// staff_type_filter (model/rows.h): a large call schedule shows one staff type.
extern unsigned char cur_dept;            // micro-enterprise: the current department (255 Unassigned)
extern unsigned char micro_enterprise;    // 0 off, 1 on, 2 on and marked
extern unsigned char new_svc_on_schedule; // new call-schedule services start on the schedule
extern int cur_site;                      // the site whose site schedule is open, 0 the whole schedule
extern obj_rec *group_staff;              // the group's whole staff, for a site schedule

// ---- The box ----

// show_general_setup (panels/box_open.h) opens the box on a list kind (-1:
// the remembered tab, general_setup_tab): modally as the initial set-up
// while the schedule lacks a page, a service, a staff type or staff, else
// modeless (brought forward when open). It makes the default services of a
// schedule without any first.
// Closes the box; during the initial set-up an incomplete schedule is kept
// in the box unless force is set. Returns 0.
int close_general_setup(int force);
// Asks "Initial data input is not complete": "I'm done for now" runs the
// save question and ends the set-up. Returns the cancel flag (1 when the
// save question was cancelled).
int check_setup_complete(int from_tab_change);
// Goes to the first tab whose list is still empty; 1 when it moved.
int goto_missing_setup_tab();
// Goes to a tab (with its refusals); select also selects it in the tab strip.
void show_setup_tab(int tab, int select);
// Forgets the box's picks that belong to the document (a new one begins).
void forget_setup_picks();
// Goes to the tab of a list kind (GENERAL_SETUP_CLINICS, ...) on an open
// box, or remembers it and opens the box there.
void open_setup_at_tab(int kind);
// Refreshes the box: bit 0 refills the lists and combos, bit 1 keeps the
// list's contents. Nothing while the box is closed.
void fill_setup_tab(int mode);
// The refresh-all hook: the list's pick follows the cursor cell.
int sync_setup_list();
// Whether the department list shows.
int dept_list_shown();
// 1 when the schedule has a service the set-up counts.
int has_schedulable_service();
// Call schedules read with more than FILTER_STAFF_MIN staff, in the
// all-staff view or the person table: every staff type is shown again,
// then (type 0 and up) the views list only that type, or every type when
// it was the filter already. 1 when it applied, else 0.
enum { FILTER_STAFF_MIN = 800 };
int filter_view_by_type(int type);
// Shows the block page of a staff type (or filters a large call schedule).
void goto_type_block_page(int type);
// Fills an FTE combo: "Misc. %s" first, then 5% to 100% of full_word;
// selects fte / 5.
void fill_fte_combo(win_rec *box, int id, int fte, const char *full_word, const char *part_word);
// The tab strip's position of a tab in the tables of the schedule's kind.
int setup_tab_count();
const char *setup_tab_name(int tab);

// ---- Finishing the set-up ----

// Makes the first pages: 1 block pages, 2 the call page, 3 the shift page,
// 0 only the missing block pages. Nothing when the current page is of the
// asked type. Returns 1 when it ran.
int finish_setup(int page_type);
// Makes "Vac", "CME" and "Sick" (block schedules "Vac") unless a service
// beginning with that name exists: off schedule, without call; Vac and CME
// tally as vacation hours. Returns how many it made.
int match_default_services();
// Micro-enterprise: the "Unassigned" site (id -1) for people and services
// without a site. Returns 1 when it was added.
int ensure_unassigned_site();
// The block count of a staff type's block page, else its kept count, else 12.
int type_block_count(int type);
// Names a service line after the staff types a requirement slot asks for.
// Returns the length of the name.
int staff_req_text(service_rec *line, service_rec *service, int day, int slot);
// Site schedules: the group's whole staff (through the web), taking a
// person over, and adding the open site to a person.
// load_group_staff reads the group's staff list once per web login into
// group_staff, the open schedule's staff list left as it was; the group's
// people who are on the staff list but do not work at this site are marked
// present (unique id 0). Returns 1 when a list was read, 0 when none was
// wanted or it could not be had.
int load_group_staff();
// Fetches the group's whole staff list from the service (its report 38)
// into the file at path; 1 when it came. Set by the shell at start; null
// fetches nothing.
extern int (*group_staff_fetch)(const char *path);
// Frees the side list (the records read and the places kept by add_ost).
void free_group_staff();
int add_ost(staff_rec *person);
int add_cur_site_to_staff(staff_rec *person);
// Whether the site is among the person's site slots (a person without any
// works at no site in particular here, unlike the site filter's reading).
int staff_holds_site(const staff_rec *person, int site);
// The box's keys, offered by the keyboard hook while the box is active:
// Ctrl+S saves (1229), Enter in the entry applies it, Escape with an empty
// entry closes the box, "." or Backspace on a picked name deletes it.
// Returns 1 when the key was taken.
int setup_box_key(unsigned key, int ctrl);
// What a first finish asks of the shell: the menus of the schedule's kind
// on the main window, and a named file at the top of the recent files.
extern void (*first_finish_hook)();
