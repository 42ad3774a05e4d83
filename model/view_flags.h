// The current page and the view flags derived from it.
//
// One page is current at a time (`cpg`). Nearly every operation reads the
// flags below, which describe what the current page shows: its type, its
// view mode, whether rows are persons or services, whether days run across
// or down, whether a column is one day or a block. They are derived all at
// once, in a fixed order, by set_cur_page and change only through it; code
// that changes the person view, a view mode, the days-down option, the
// by-service setting or the current page's type calls set_cur_page(nullptr)
// to derive them again. Until a page is made current they describe no page
// (cpg null, day columns).
#pragma once

struct page_rec;
struct obj_rec;

// view_kind values.
enum {
    VK_TABLE_DAYS = 0,      // table with day columns
    VK_TABLE_BLOCKS = 1,    // table with multi-day or block columns
    VK_CALENDAR = 2,        // calendar
    VK_BY_SERVICE = 3,      // by-service view (and the person view's away picker)
    VK_DAYS_DOWN = 4,       // days-down layout
    VK_PERSON_CALENDAR = 5, // person view, calendar
    VK_PERSON_TABLE = 6,    // person view, table
};

// View modes of a page (page_rec::view_mode).
enum { VIEW_TABLE = 0, VIEW_CALENDAR = 1, VIEW_ALL_STAFF = 2 };

extern page_rec *cpg;                        // the current page, or null
extern unsigned char block_page;             // a block page, not in the person view
extern unsigned char call_page;              // a call page, the person view off
extern unsigned char shift_page;             // a shift page, the person view off
extern unsigned char callshift_view;         // call_page, shift_page or the person view
extern unsigned char clinic_page;            // a clinic page
extern unsigned char calendar_view;          // view mode 1; in the person view: not its table layout
extern unsigned char class_view;             // block page in the all-staff view (view mode 2)
extern unsigned char transposed_view;        // block or clinic page by service: services are the rows
extern unsigned char svc_rows;               // rows are services, lines or clinics
extern unsigned char weekday_masked;         // week columns of lines cover each line's weekdays only
extern unsigned char swapped_axes;           // days down, rows across
extern unsigned char indirect_cells;         // cells cannot be written straight into one day range
extern unsigned char call_grid;              // call schedule, not the person view, not a clinic page
extern unsigned char call_lines_view;        // call schedule, rows are lines, not the all-staff view
extern unsigned char last_call_page_type;    // 2 or 3: the call or shift page last made current
extern unsigned char content_index;          // which view-content flag of a record applies
extern unsigned char view_slot;              // which of the page's eight view slots is used
extern unsigned char clinic_layer;           // a clinic page showing the persons' half-days
extern unsigned char view_kind;              // VK_ values
extern unsigned char layout_flag;            // painters' layout flag, cleared with every page
extern unsigned char block_view;             // the page's column unit; nonzero: multi-day columns
extern int col_days;                         // days per column: 1, 7, 14, 28, or 0 for block columns
extern int page_row_count, page_col_count;   // rows and columns of the current page as shown
extern int table_row_count, table_col_count; // the largest row and column the cursor may take
extern int cursor_col, cursor_row;           // the cursor cell (0 is the heading column and row)
extern int person_view;                      // the person view is on
extern unsigned char person_table_view;      // the person view shows its table layout
extern unsigned char away_picker_mode;       // the person view's away picker: 1 lists lines
extern obj_rec *cur_row;                     // the record of the row last selected
extern int last_block_page_id;    // the block page to show next: 0 none chosen, -1 the one shown was taken
extern int calendar_heading_rows; // extra heading rows of the calendar painter
// The site coverage view of a call or shift page: the rows are the sites
// (command 120). Its page is no lines view and its cells are written by
// nobody.
extern unsigned char site_coverage_view;

// The by-service view of block and clinic pages (View > By service).
int by_service_on();

// Days per column of a column unit: 1, 7, 14, 28, 0, 0, 1, 7 for units 0-7.
int unit_col_days(int unit);

// Makes page current (null: derives the flags of the page already current,
// or clears them when there is none). Returns the page current before.
page_rec *set_cur_page(page_rec *page);
// set_cur_page, then the column unit's flags; on block pages of block
// schedules the column count follows the unit. keep 0 switches the
// by-service view off. last_call_page_type is kept as it was.
page_rec *set_cur_page_units(page_rec *page, int keep);
// Goes to a page with the whole refresh of the views (refresh nonzero).
int goto_page(page_rec *page, int refresh);
// What goto_page asks of the layers above the model, set by the shell at
// start (shell/page_shown.cpp through install_record_hooks); a null hook
// leaves its part out.
struct page_switch_hooks_rec {
    void (*leave_all_staff)();      // leaves the all-staff view without drawing the page in between
    void (*clear_selection)();      // ends a range selection when the page changes
    void (*retitle)();              // the window title after the page changed
    void (*shown)(int kind_before); // the whole refresh of the views (refresh nonzero)
};
extern page_switch_hooks_rec page_switch_hooks;
// The column unit's flags of the current page; on block pages of block
// schedules the column count follows the unit.
void apply_units();
// Counts the rows of the current page into page_row_count.
void count_page_rows();
// The row showing the record with that id on the current page, 0 when none.
int row_of_obj(int id);
// row_of_obj counting table rows in calendar view too.
int row_of_obj_table(int id);
