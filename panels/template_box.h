// The template box (TEMPLATE, "Use template to fill:"): the days a
// template is applied to (shared with the autoscheduler box), the kinds of
// day and the options; it stores the days on screen as each line's
// template, and applies and clears templates.
#pragma once

struct win_rec;

// Controls of "TEMPLATE".
enum {
    TB_CLEAR = 1083,
    TB_PERIOD = 1171, // the days shown: opens or closes the view period box
    TB_APPLY = 1134,
    TB_HOLIDAYS = 1276,
    TB_WEEKENDS = 1277,
    TB_WEEKDAYS = 1278,
    TB_MONTH_ALIGN = 1279,
    TB_ASSIGN_ALL = 1280,
    TB_JUMP_UNSTAFFED = 1281,
    TB_WRAP = 1282,
    TB_REPEAT_WEEK1 = 1283,
    TB_STORE = 1291,
    TB_SHOWN = 1295,
    TB_FROM = 1296,
    TB_FLAG_SWITCHES = 1297,
    TB_FILLED_ONLY = 1298,
    TB_ANONYMOUS = 1299,
    TB_RESTART = 1412,
    TB_RESTART_LABEL = 1413,
    TB_NAMES = 1414,
    TB_DELETE_NAME = 1449,
    TB_FIRST_DAY = 1395,
    TB_LAST_DAY = 1396,
};

extern win_rec *template_hwnd;

// Opens the box (or focuses it); 1 when open afterwards.
int open_template_box();
void close_template_box();
// Brings the open box up to date; does nothing while it is closed.
int refresh_template_box(int mode);
// The store button: asks (and, with named templates or Alt, asks for a
// name), then stores the templates; Ctrl stores the cursor person's own.
// Returns the lines stored.
int store_template();
// The names combo's typed text: renames the active template (asking
// first), or selects the template of that name when it exists.
void rename_or_delete_template(const char *text, int del);
