// The "Calendar subscriptions & notifications" box (CSO1): which shifts the
// staff's calendars receive, which untimed events and busy times they show,
// shift reminders, and who receives e-mail notices of schedule changes and
// how many days ahead.
#pragma once

#include <cstdint>

struct win_rec;
struct service_rec;

enum {
    NOTIFY_FIRST_RADIO = 950, // 950 + 3 x group + choice (0 None, 1 All, 2 Selected shifts)
    NOTIFY_GROUPS = 5,
    NOTIFY_CHOOSE = 1481, // 1481-1485: "Choose ..." per group
    NOTIFY_SMS = 1083,
    NOTIFY_RECIPIENTS = 1493,      // the recipients field in its large form (several lines)
    NOTIFY_RECIPIENTS_LINE = 1492, // and in its small form (one line)
    NOTIFY_RECIPIENTS_LABEL = 1494,
    NOTIFY_LEAD_LABEL = 1496,
    NOTIFY_LEAD_BAR = 1497,
    NOTIFY_LEAD = 1499,
    NOTIFY_LEAD_DEFAULT = 28,
    NOTIFY_LEAD_MAX = 255,
    NOTIFY_TEXT_MAX = 800,
};

extern win_rec *notify_hwnd;
// The box's choices, settings.notify_opts (kept between runs): [0] iCal
// sync, [1] untimed events, [2] busy times, [3] reminders, [4] change
// notices (each 0 None, 1 All, 2 Selected shifts); [11] the notice lead in
// days; [12] clinic pages notify providers of all changes; [13] SMS.
extern uint8_t (&notify_opts)[14];
extern int notify_end_day;         // a fixed last day for notices, 0 none
extern service_rec *notify_record; // the service or clinic the box shows, or null
extern uint8_t notify_text_big;    // the recipients field in its large form

int open_notify_dialog();
void close_notify_dialog();
// A recipients text as stored: CR as "}", LF as "|".
void code_recipients(const char *text, char *out, int size);
// A stored recipients text with its line breaks back.
void decode_recipients(const char *text, char *out, int size);
// Reads a typed notice lead or end date (text) or steps it (mode 1 with
// days), stores and shows it. Returns the lead in days (0 with an end date).
int show_notify_days(int mode, int days, const char *text);
// Checks the radio groups and enables the "Choose ..." buttons.
void show_notify_choices();
// refresh_notify_box (panels/refresh_boxes.h) shows the record's recipients and lead.
