// The "Call & shift patterns" box (CPAT): the pattern shown, its begin day,
// length, worker number and options, and a day button per position of its
// cycle laid out like a calendar; and the "Pattern links" box, which groups
// the page's patterned lines.
#pragma once

struct win_rec;

// Controls of "CPAT".
enum {
    CPB_WORKER = 1052,
    CPB_REPEAT = 1083,
    CPB_HOLIDAY_RULE = 1084,
    CPB_LENGTH = 1156,
    CPB_BEGIN = 1157,
    CPB_NAMES = 1161,
    CPB_BEGIN_SPIN = 1163,
    CPB_LINKS = 1164,
    CPB_FIRST = 1273,
    CPB_RULE_WEEKEND = 1274,
    CPB_RULE_FRIMON = 1275,
    CPB_ON_ASSIGNMENT = 1276,
    CPB_CAPTION_FIRST = 1281, // weekday captions 1281-1287
};
// The links box's list (template "POOL").
enum { PLB_LIST = 1107 };

extern win_rec *cpat_hwnd;
extern win_rec *pattern_links_hwnd;

// Open (or focus) the boxes; 1 when open afterwards. The links box passes
// the beginner's gate first.
int show_cpat();
void close_cpat();
int show_pattern_links();
void close_pattern_links();
// Loads the current pattern into the open box (mode 1 lays the buttons out
// again; load follows the cursor row's pattern); nothing while it is closed.
int cpat_refresh(int mode, int load);
// Makes, moves or repaints the day buttons for the current pattern.
void layout_pattern_buttons(int repaint);
// Clears every slot code (with clear) and repaints the buttons.
void reset_pattern_slots(int clear);
// Fills the open links box's list; nothing while it is closed.
int pattern_links_refresh();
// A click on the links list's entry: toggles its mark and makes every
// marked line list the others (Ctrl: clears every line's links after
// asking).
void pattern_links_click(int index);
