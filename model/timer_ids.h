// The ids of the main window's timers, 10 to 63 (shell/timers.h runs them).
//
// Deferred actions (ids 10 to 56 and 61) start as the tracked timer, so that
// starting one stops the one pending, except that 47, 48 and 54 are never
// stopped that way. 57 to 60, 62 and 63 are plain timers. Every timer but the
// status line's 57 is killed when it fires, so a handler re-arms it.
#pragma once

enum timer_code : unsigned {
    TIMER_FIRST = 10,
    TIMER_CELL_DRAG = 10,        // a held press on a cell becomes a drag
    TIMER_SETUP_COUNT = 11,      // the schedule setup's typed block count applies after a pause
    TIMER_BLOCK_DATES = 12,      // the InfoBox's typed block length applies after a pause
    TIMER_HEADING_PRESS = 13,    // a press on a date heading: the count row follows
    TIMER_STAFF_TYPE_PRESS = 14, // a staff-type button pressed: a release before it goes to the page
    TIMER_EDGE_SCROLL = 18,      // a dragged cell rests on an edge of the page
    TIMER_FONT_APPLY = 19,       // the font box applies what was typed after a pause
    TIMER_TIP = 15,
    TIMER_BLOCK_COUNT = 16, // the InfoBox's typed number of blocks applies after a pause
    TIMER_VIEW_SPAN = 17,   // the InfoBox's view span applies (typed or spun)
    TIMER_REQ_PREV = 20,    // the previous request slot (21 with Shift)
    TIMER_REQ_PREV_SHIFT = 21,
    TIMER_REQ_NEXT = 22, // the next request slot (23 with Shift)
    TIMER_REQ_NEXT_SHIFT = 23,
    TIMER_PATTERN_LAYOUT = 25, // the pattern box lays its buttons out again
    TIMER_PAGE_TAB = 26,       // a page tab pressed: held, it becomes a tab drag
    TIMER_TARGETS = 27,        // after a target or availability edit: recount with fresh targets
    TIMER_PERIOD_BOX = 28,     // the period box's extra days apply after a pause
    TIMER_PREREQ_SHIFT = 30,   // block page: the staffing box's shift is highlighted
    TIMER_REQUEST_MARK = 31,   // a request mark pressed: its assignment dialog
    TIMER_TRAVEL = 32,         // the travel times are refreshed
    TIMER_DAY_LINKS = 35,
    TIMER_CURSOR_ROW = 36,     // the cursor row is redrawn
    TIMER_YEAR_MESSAGE = 37,   // the year change's pending message
    TIMER_CHECK_OUT = 38,      // the schedule is checked out (retried while the web dialog is up)
    TIMER_INSTALLER = 39,      // the setup option's installer download
    TIMER_ARROW_HELD = 41,     // an arrow key held: the availability view waits for its release
    TIMER_TYPED_MATCH = 42,    // the typed-text match is forgotten
    TIMER_POPUP_GUARD = 43,    // the short guard after a popup ends
    TIMER_INFOBOX_CURSOR = 44, // the InfoBox follows the cursor cell
    TIMER_WEB_STATUS = 46,
    TIMER_RULE_RESULTS = 47,
    TIMER_AVAIL_VIEW = 48,
    TIMER_BOTTOM_STRIP = 49, // the strip above the client area's bottom is repainted
    TIMER_CUSTOM_TIMES = 51, // the custom shift times are completed
    TIMER_NOTE_DRAG = 52,    // a held press on a note mark or column item becomes a drag
    TIMER_NOTE_MARK = 53,    // a note mark pressed: note_mark_click
    TIMER_REPAINT_ALL = 54,
    TIMER_WAIT_CTRL = 55, // the wait for the Ctrl key's release (CMD_WAIT_CTRL)
    TIMER_STATUS = 57,
    TIMER_LEVEL_BAND = 58, // posts CMD_LEVEL_BAND
    TIMER_COUNTDOWN = 59,
    TIMER_REPAINT_ROWS = 61,   // posts CMD_REPAINT_ROWS for the cursor row
    TIMER_REHIGHLIGHT = 62,    // the cursor row's highlight is redone
    TIMER_INFOBOX_FIELDS = 50, // the InfoBox lays its contact fields out again
    TIMER_LAST = 63,
};
