// The InfoBox: the tool box that follows the cursor cell.
//
// For the cell under the cursor it shows one page (a dialog template whose
// controls are copied into the box), the name and abbreviation of the
// cell's record, and the list of entries that may go into the cell with
// the people's tallies. Picking an entry or typing a name assigns it to the
// cursor cell. The box is made once, then only shown and hidden; it goes
// with the main window at exit.
#pragma once

#include <cstdint>

struct win_rec;
struct obj_rec;
struct staff_rec;
struct service_rec;

// What the shown page is about: the kind of page the box shows, the value
// infobox_kind holds.
enum infobox_page_kind {
    IBK_SPECIAL = -1, // a page without filling (holiday-closed clinics, swapped or transposed views)
    IBK_PAGE = 0,
    IBK_PERSON = 1,
    IBK_SERVICE = 2,
    IBK_TIME = 3, // a date heading: the span of the page or block
    IBK_CLINIC = 9,
    IBK_SITE = 10,
    IBK_RULE = 11,
    IBK_LIST = 12,   // a selection-list page
    IBK_OFFSCH = 13, // an away assignment in the person view
    IBK_TALLY = 20,  // the tallies of the all-staff view
    IBK_MYPAGE = 21, // the person view's own page
    IBK_RESET = 255,
};

// Control ids the InfoBox's code names.
enum {
    IB_NAME = 1038,
    IB_ABBR = 1040,
    IB_LIST = 1047,
    IB_CLINIC_BLOCKS = 1092,
    IB_ABBR2 = 1108,
    IB_NOTICE = 1155,
    IB_PATTERN = 1206, // a shift line's pattern
    IB_WEIGHT = 1208,  // a call service's tally weight
    IB_FOOTNOTE = 1210,
    IB_PAGER = 1212,
    IB_PHONE = 1213,
    IB_EMAIL = 1214,
    IB_NOTE = 1215,
    IB_CLINIC_ABBR = 1218,
    IB_TARGET = 1254,
    IB_YEAR_TARGET = 1256,
    IB_SCHEDULED = 1389,
    IB_DAY_FIRST = 1014, // weekday buttons 1014 (Sunday) to 1020
    IB_DAY_LAST = 1020,
    IB_PERSON_PICK = 1245, // the person view's name list
    IB_STATUS = 1246,
    IB_TRADE_POOL = 1084,  // the person's Kavri trade pool
    IB_CLINICS = 1082,     // "Clinics...": the box of added clinics
    IB_CONTACTS = 1419,    // "Contact info...": the person's contact entries
    IB_REQUESTS = 1083,    // "Req's..": the person's requests box
    IB_TARGET_RULE = 1255, // "Targ": the person's Target rule in the Rule Writer
    IB_DATE_FIRST = 1395,  // the span's first and last day, picked under the button
    IB_DATE_LAST = 1396,
    IB_PERSON_CHOSEN = 1393, // posted by the name list with the chosen person's id
};

enum { INFOBOX_MAX_CTLS = 40, SEL_MARKS_MAX = 20, SEL_MARKS_KEPT = 18, INFOBOX_TEXT = 120 };

// The indexes of the selected list entries, in the order they were selected.
struct sel_marks_rec {
    int8_t count;
    int16_t index[SEL_MARKS_MAX];
};

// The two series of list tallies (0 the view's, 1 the second tally) that
// size the tally bars: sums, counts, least and most of the non-zero values,
// and each series' scale.
struct sel_stats_rec {
    double sum[2];
    int count[2];
    double min[2], max[2];
    float scale[2];
};

extern win_rec *infobox_hwnd;    // the box, made at its first showing
extern int infobox_kind;         // the kind of the page shown (IBK_), IBK_RESET after a reset
extern const char *infobox_page; // the template shown, null while the box is hidden
extern int infobox_cell_kind;    // the kind the selection list was last built for, 255 after a reset
extern win_rec *infobox_ctls[INFOBOX_MAX_CTLS]; // controls copied from the page template
extern int infobox_ctl_count;
extern unsigned char infobox_hold;      // a neighbouring box changes the view: no re-targeting
extern unsigned char infobox_opening;   // the box is being shown
extern char infobox_text[INFOBOX_TEXT]; // the cursor cell's text at the last re-targeting
extern obj_rec *infobox_match;          // the service that text names, or null
extern int infobox_day_kind;            // with infobox_service: the day code kind (7, 8 or 9)
extern unsigned char infobox_site_mode; // 10 while the General setup shows its sites
extern unsigned char infobox_multi;     // the list takes several entries, joined with "/"
extern unsigned char split_half_mode;   // the cursor block is split in halves, no edit runs
extern unsigned char half_edit;         // which half the box edits: 1 first, 2 second
extern unsigned char heading_hover;     // the mouse is off the cells: the first date heading is shown
extern sel_marks_rec sel_marks;
extern obj_rec *infobox_cell_rec;         // while re-targeting: the cursor cell's record, taken once
extern unsigned char infobox_retargeting; // update_infobox runs
extern sel_stats_rec sel_stats;
extern int infobox_owner_page; // the page id the controls were copied for, 0 none, 255 after a reset
extern unsigned char list_refill_pending; // a list refill waits for the next page filling

// The InfoBox's view options.
extern unsigned char list_show_tallies;    // tallies beside the listed people
extern unsigned char list_tally_line_only; // tally the cursor line alone
extern unsigned char list_busy_bar;        // a busy bar under each person
extern unsigned char list_hide_overlaps;   // people on overlapping shifts are left out
extern unsigned char list_hide_conflicts;  // people with conflicting shifts or clinics are left out
extern unsigned char list_multi_column;    // the list runs in columns

// Shows the box, making it the first time, and refreshes every view. Returns 0.
int show_infobox();
// Places a box never placed before at the main window's right edge, 90
// pixels below its top, kept inside the screen's work area, and saves the
// place. Returns 1, 0 without the box.
int infobox_place_first(win_rec *dlg);
// Hides the box: refused during a tutorial, and for a user who is not an
// expert unless force is set (the box then stays and says why). Returns 0.
int hide_infobox(int force);
// Re-targets the box: kind -100 the cursor cell (text ignored), else that
// kind matched with the text. Returns 0.
int update_infobox(int kind, const char *text);
// update_infobox for the in-place editor's typed text; returns
// typed_match_count.
int infobox_typed_match(int cell_kind, const char *text);
// update_infobox(-100) and the cross-cover box.
int refresh_infobox_all();
// Forgets the page's owner so that the next filling copies the page anew.
int refresh_infobox_reset();
// With heading_hover: on 1 puts the cursor on the first date heading
// (once), on 0 back.
void infobox_track_cursor(int on);
// In the person view: the service of the shown person's away day at the
// cursor into infobox_service and found_obj; 1 when there is one.
int infobox_person_day();
// The record the cursor cell refers to (see the box's rules); the second
// gives a member line's combined service in its place.
obj_rec *cursor_service();
obj_rec *cursor_master_service();
// Fills list 1047 of the page from the selection list.
void fill_sel_list();
// The index of the last entry of list 1047 with that id, -1 for none.
int infobox_list_index_of(int id);
// Assigns the chosen list entries to the cursor cell (source 1 the list's
// current entry, 2 the remembered one; mode 2 forgets the marks first);
// with text_out the joined names are only copied there (120 bytes). Returns
// 1 when something was assigned.
int apply_infobox_selection(char *text_out, int mode, int source);
// Completes each "/"-part of a typed text from the list, into out (size bytes).
void infobox_apply_text(int kind, const char *text, char *out, int size);
// Applies the name field's text: assigns the record it names exactly, else
// asks to rename (or add). Returns 1 when the schedule changed.
int infobox_enter_name();
// The person's tally over a range of day indexes (first, last), kept until
// the assignments change. Returns the total (hours or shifts).
int infobox_person_tally(staff_rec *p, const int range[2], int day);
// The quarter hours and the free weekends of the person's last kept tally.
int infobox_person_hours(const staff_rec *p);
int infobox_free_weekends(const staff_rec *p);
// Chooses the page for a kind: returns the template name, sets
// infobox_kind and infobox_multi, and the notice text of a line page.
const char *choose_infobox_page(int kind);
// Chooses, copies (when it changed) and fills the page for a kind.
void fill_infobox_page(int kind);
// The notice of the line pages ("INF_DOW", "INF_EBSO", "INF_XWL"), empty for others.
extern char infobox_notice[400];
// Shows the trade-pool button of the person's page when staff trade shifts
// online (on block schedules only for a person named "open ..."), with its
// tip, and repaints it.
void show_trade_pool_button(const staff_rec *person);
// Opens a person's page of the Kavri trade pool from a day on; the shell
// points it at the web service's routine.
extern void (*trade_pool_browse)(const staff_rec *person, int day);
// The giveaway menu of an "open" person, from a right click on the button;
// the shell points it at its menu.
extern int (*trade_pool_menu)(staff_rec *person);
// Sets the name field's width: 0 runs it up to the control beside it on
// its row (the alternate abbreviation, the footnote or the abbreviation,
// whichever is shown there first) less one pixel, else to its own width of
// the box's template.
void set_name_width(int width);
// Stretches the list of a list page over the box (at a new size).
void infobox_fit_page();
// The InfoBox's control with that id (DET's own or a copied one), or null.
win_rec *infobox_item(int id);
// "AM", "PM" or "EVE" for the times of day 0 to 2, "--" otherwise.
const char *tri_state_name(int i);
// Builds the list the page shows without any window: the records and
// their tallies for the cursor cell (the work of fill_sel_list). Returns
// the number of entries.
int infobox_build_entries();
