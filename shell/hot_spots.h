// The main window's hot spots: the hover regions that take clicks (toolbar
// buttons, page tabs, the view-period arrows, marks in the page), and the
// work each kind of region does when it is clicked.
#pragma once

#include "model/rect.h"

struct win_rec;

// Clicks offered to a region.
enum { HOT_LEFT = 1, HOT_RELEASE = 2, HOT_RIGHT = 4, HOT_DOUBLE = 8 };

// The click bits of a region's kind word.
enum : int {
    HOT_TAKES_LEFT = 0x10000,
    HOT_DRAWN_PRESSED = 0x20000,
    HOT_TAKES_RIGHT = 0x40000,
    HOT_TAKES_LEFT2 = 0x80000,
    HOT_TAKES_DOUBLE = 0x100000,
    HOT_NOT_PRESSED = 0x200000,
};

// The kind of a region: the low 16 bits of its kind word (HOT_KIND_MASK),
// saying what a click on it does.
enum hot_spot_kind : int {
    HOT_KIND_MASK = 0xFFFF,
    HOT_KIND_SIZE_FIRST =
        1, // 1 to 4: drag a row height or column width (Ctrl on a call page: reverse the services)
    HOT_KIND_SIZE_LAST = 4,
    HOT_KIND_STAFF_TYPE =
        5,                // a staff-type button: a release goes to the type's page, a double click does more
    HOT_KIND_ADD_ROW = 6, // "Add a row" under a block page's last row
    HOT_KIND_CALL_PAGE = 8,
    HOT_KIND_SHIFT_PAGE = 9,
    HOT_KIND_BLOCK_SCHEDULE = 10,
    HOT_KIND_TABLE = 11,
    HOT_KIND_CALENDAR = 12,
    HOT_KIND_STATISTICS = 13,
    HOT_KIND_ALL_STAFF = 14,
    HOT_KIND_CONTENT = 15, // right press: the view-preset popup
    HOT_KIND_TOOLBAR = 16,
    HOT_KIND_INFOBOX = 17,
    HOT_KIND_HIGHLIGHT = 19, // right press: the highlight popup; Ctrl: highlight availability
    HOT_KIND_TALLY_PERIOD = 20,
    HOT_KIND_STATUS = 23, // the status and news button
    HOT_KIND_CLINIC_PAGE = 24,
    HOT_KIND_PERSON_VIEW = 25, // right press: the view-as popup
    HOT_KIND_FLAG_TOGGLE = 27, // flips the settings byte `hot_spot_27_flag`
    HOT_KIND_NOTE_BOX = 28,    // opens or closes the note box
    HOT_KIND_SHIFT_TIMES = 29, // opens or closes the custom shift times box
    HOT_KIND_SITE_VIEW = 30,
    HOT_KIND_SPLIT_BOX = 31, // opens or closes the split shift box
    HOT_KIND_GME_PAGE = 32,
    HOT_KIND_NAME_DISPLAY = 33,  // right press: the name-display popup
    HOT_KIND_TALLY_OPTIONS = 34, // right press: the tally-options popup
    HOT_KIND_ROTATION_TIMES = 35,
    HOT_KIND_GIVEAWAY = 36, // a person whose name holds "open" or "moonl"
    HOT_KIND_REQUESTS = 37, // right press: the requests-button popup
    HOT_KIND_NEWS = 38,
    HOT_KIND_PAGE_TAB_FIRST = 100, // 100 to 200: the page tab of a staff type (the region's key)
    HOT_KIND_PAGE_TAB_LAST = 200,
    HOT_KIND_PERIOD_BACK = 201,   // the view-period arrows: back, the middle button, forward
    HOT_KIND_PERIOD_MIDDLE = 202, //   (a right press opens the period box)
    HOT_KIND_PERIOD_NEXT = 203,
    HOT_KIND_PERIOD_SHIFT = 204, // the next period, whatever keys are held
    HOT_KIND_VIEW_HELP = 313,    // the service's help page for this view
    HOT_KIND_REQUEST_MARK = 302, // the assignment dialog after a pause; right press: the request popup
    HOT_KIND_CAL_PERSON = 303,   // a person in a calendar day: into the cursor cell (Ctrl: the person's view)
    HOT_KIND_NOTE_MARK = 304,    // right press: the cell menu opens the note menu
    HOT_KIND_REQUEST_FLAG = 305, // right press: the person-day menu opens the flag menu
    HOT_KIND_WEB_AVAIL = 306,    // the unavailable-display popup
    HOT_KIND_CAL_ROW = 307,      // a person row of the calendar: the cursor row, then the site view
    HOT_KIND_NAME_HOURS = 308,   // a line whose times do not sync with its name: ask to fix them
    HOT_KIND_SWAP_FLAG = 309,    // the swap-flag popup
    HOT_KIND_SPLIT_MARK = 310,   // right press: the cell menu opens the split menu
    HOT_KIND_RULE_MARK = 311,    // a rule mark: the Rule Writer on that rule (key, -1 none)
    HOT_KIND_DAY_HEADING = 312,  // right press: the day-heading popup
};

extern rect_rec pressed_rect; // the rectangle of the region last pressed
extern int pressed_region;    // its id, 0 none
extern int pressed_key;       // its key
extern int pending_request_mark; // the request mark whose assignment dialog timer 31 opens
extern int pending_tab_filter;   // the staff type a Ctrl press on its tab toggles once released (timer 26)
extern int note_mark_key;        // the note mark last pressed: its key (note index x 16 + kind)
extern int note_mark_button;     //   and the click (HOT_LEFT, HOT_RIGHT, HOT_DOUBLE)

// The region of window w under the point (client coordinates, sides
// inclusive), the last registered winning; 0 when there is none.
int hot_spot_at(win_rec *w, int x, int y);
// Offers a click to a region. Returns 1 when the region took it.
int hot_spot_click(int region, int click);
// The left button's release on the main window: a pending staff-type
// button press goes to that staff type's page.
void hot_spot_release();
// Timer 53 after a press on a note mark: the note of the mark becomes the
// note box's (its box, the custom shift times box and the cursor cell are
// refreshed); a left press then arms the note drag (timer 52), a right
// press marks the note popup for the cell menu that follows.
void note_mark_click();
// After a cell was changed from outside the grid (the InfoBox, a calendar
// person): the change is counted, the page's tallies recounted, the title
// rebuilt, everything redrawn and the InfoBox put on the cursor cell again.
void refresh_after_change();
// Timer 31: the assignment dialog of the request mark pressed last.
void open_pending_request_mark();
