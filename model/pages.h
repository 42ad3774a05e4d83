// Page lookups.
#pragma once

struct obj_rec;
struct page_rec;
struct service_rec;

// The first page (list order) of a page type, or null.
page_rec *find_page_by_type(int type);
// The first call or shift page, or null.
page_rec *first_call_page();
// The number of block pages.
int count_block_pages();
// 1 plus the number of persons before the person in the staff list that
// have its staff type; 0 for a record that is not in the list.
int staff_rank_in_type(const obj_rec *person);
// The schedule is a call and shift schedule (not a block schedule).
int is_call_schedule();

struct win_rec;

// ---- Going to pages and their views ----

extern unsigned char several_skills_chosen; // the all-staff view shows more than one staff type
extern unsigned char other_year_lists;      // another academic year's lists are being worked on

// Goes to the page of a type (2 call, 3 shift, 9 clinic, 20 call or else
// shift), creating it when missing; col a column of the current page whose
// day the new page must show, or 0. Returns the page, null when no service
// can fill it (the user is told).
page_rec *godpg(int type, int col);
// Switches every page of the current page's type to a view mode (0 table,
// 1 calendar, 2 all staff, 3 the current table or calendar mode, 4 the
// table of the days-down layout). Returns 1 when switched.
int set_view_mode(int mode);
// Refreshes the open page setup box, which follows the block page's view
// (it has one per view): set by the shell at start (shell/layer_hooks.cpp);
// null does nothing.
extern int (*page_setup_refresh_hook)();
// The view mode the all-staff view was entered from (table when unknown).
int view_before_all_staff();
// Goes to the block page of a staff type, the cursor at a day (day number)
// and a row when given (0 keeps them); on a clinic page only the staff type
// shown changes.
void goto_skill_page(int staff_type, int day, int row);
// Adds a staff type to, or takes it from, the all-staff view.
void toggle_skill_filter(int staff_type);
// On a block page: a person named "<>" as an empty last row, the cursor on
// its heading. Returns 1 when added.
int add_empty_row();

// Edits the page title in place (the stored text with its %-codes where it
// differs from the one shown); a changed title becomes the current page's,
// or every block page's in the by-service view.
void edit_page_title();

// ---- Day values and per-day flags ----

extern unsigned char svc_exact_match; // a service's pool does not count as the service

// Whether a record's day value on a day index is the service (1), or, with
// exact matching off, one of the service's pool (2); else 0.
int svc_day_has(const obj_rec *r, int index, int service);
// Over day indexes from up to (not including) to of the record's extra-pay
// flags (made when missing): set 0 or more clears bits a and 2a of an entry
// that has neither or has 2a, and with set above 0 gives it 2a. With set
// below 0 nothing changes and the answer is 1 when more than 200 entries
// have bit 2a.
int set_day_flag_range(obj_rec *r, int a, int set, int from, int to);

// The kinds of per-day marks a line's extra-pay array holds.
enum {
    LINE_MARK_EXTRA_PAY = 0x01, // bits 0x0003: extra pay (set by hand or automatically)
    LINE_MARK_REMOTE = 0x10,    // bits 0x0030: remote / telehealth
    LINE_MARK_PTO = 0x40,       // bit 0x0040: Vac / PTO credit
};
// The kinds of marks (LINE_MARK_...) the lines' extra-pay arrays hold over
// day indexes first to last.
int line_mark_kinds(int first, int last);
// Reads every line's extra-pay array over day indexes 10 to 1154 and
// returns the kinds of marks found (LINE_MARK_...). A TALLY page pay switch
// pair whose kind no line marks is switched on (so that the tallies count
// every day), and "Vac / PTO Credits Only" is switched off when no line
// marks PTO credit.
int scan_line_marks();

struct rect_rec;
// Draws who staffs a service on the days of column col as two-pixel lines
// along the top of rect, a colour per person, and registers a hover region
// per run of days of one person ("Mo,Tu:  Ann Lee"); days the column's main
// person works are passed over. Returns the days drawn.
int svc_day_staff_text(service_rec *svc, const rect_rec *rect, int col, win_rec *window);

// ---- New pages ----

// Creates a block page for a staff type, goes to it with the stored cursor
// on the first row's heading, adds an empty row when asked and goes to it
// again with the caller's refresh.
page_rec *add_skill_page(int rows, int cols, int staff_type, int refresh, int empty_row);
// Adds a block page for a new staff type (asking its name in block
// schedules); the first page of a new schedule asks the rotations of the
// year. Returns the page, null when none was made.
page_rec *new_block_page();
// File New (103): in a block schedule with a page shown, first asks whether
// to add a block page instead.
void file_new_cmd();
// Imports a staff type with its block page and assignments from another
// schedule file; the open schedule's settings stay as they were.
void import_class();

// ---- The page setup box ----

// Opens the setup box of the current page's kind (CSETUP, BCSET or BSETUP),
// or focuses it when open for that kind; focus gets the focus when given.
void show_setup_dialog(win_rec *focus);
void close_setup_dialog();
extern win_rec *setup_box;              // the page setup box while it is open
extern unsigned char apply_to_all_blocks; // "Apply to all block pages" (not saved)
// The number in the block-count item (1 to 325) becomes the page's block
// count when it changed.
void apply_block_count_item(win_rec *dialog);
// The colour combos: one entry per colour of the group palette, and the
// entry of a record's colour selected.
void fill_color_combo(win_rec *dialog, int item);
void select_group_combo(win_rec *dialog, int item, int id, int kind);
