// The "Pts" box: a line's tally weights (a person's preferred weekdays in
// the person and all-staff views) and the point and vacation adjustments
// of the cursor day. Modeless, one at a time.
#pragma once

struct obj_rec;
struct win_rec;

enum {
    PTB_SUNDAY = 1201, // to 1207 Saturday
    PTB_MON_FRI = 1208,
    PTB_SAT_SUN = 1209,
    PTB_EXTRA_HOURS = 1210,
    PTB_WKND_HOLIDAY = 1211,
    PTB_HOLIDAY = 1212,
    PTB_POINT_LABEL = 1213,
    PTB_POINT = 1214,
    PTB_PTO_LABEL = 1215,
    PTB_PTO = 1216,
    PTB_NOTE = 1217,
    // The pay-code variant ("POINTS_QWM_ZADODA") only.
    PTB_CODES_BY_DAY = 1218, // flips the weekday fields between weights and pay codes
    PTB_CODE_LABEL = 1219,   // "Pay Code" or "Shift ID"
    PTB_SERVICE_CODE = 1220, // the line's pay code (its second abbreviation)
    PTB_SITE_CODE = 1221,    // the site's account unit
    PTB_TYPE_CODE = 1222,    // the staff type's job class
    PTB_STAFF_CODE = 1223,   // the person's staff id
};

// Bits of settings.points_flags.
enum { PTF_PAY_CODES = 1, PTF_CODES_BY_DAY = 2, PTF_EXTRA_CODES = 4 };

struct staff_rec;

// Set by the shell: the person's staff id contact entry (read into out,
// size bytes, returning its length; stored, returning 1 when it changed),
// whether a support retrieval ran (Ctrl then does not switch boxes), and
// the re-marking of the lines that carry a line's new numeric pay code as
// their outside id.
struct points_box_hooks_rec {
    int (*staff_id_text)(const staff_rec *p, char *out, int size);
    int (*set_staff_id)(staff_rec *p, const char *value);
    int (*support_session)();
    void (*mark_line_id)(const obj_rec *line);
};
extern points_box_hooks_rec points_box_hooks;

extern win_rec *points_hwnd;

// The record the box edits: the person in the person view; in the
// all-staff view the cursor row's record (the side boxes' shift on the
// heading row); otherwise the side boxes' shift, a line of a combined
// service giving the combined service. Null when none.
obj_rec *points_record();
// Opens the box (focuses it when open; closes it with close set): the
// pay-code variant while its bit or the ShiftAdmin export is on; Ctrl held
// switches between the two.
void show_points_dialog(int close);
void close_points_dialog();
// Opens the box, or focuses it when open.
void open_points_box();
