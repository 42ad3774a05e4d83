// A service's settings on the InfoBox's service pages: its call type, its
// number of lines (with the question that guards assigned lines), the
// captions of its staffing, pool and cross-cover buttons, and its times.
// The General setup box fills and applies its own combos through the same
// routines.
#pragma once

struct win_rec;
struct service_rec;

// Control ids of the service pages.
enum {
    IB_CALL_TYPE = 1061,
    IB_XCOVER = 1080,
    IB_LINE_COUNT = 1081,
    IB_XCOVER_BTN = 1072,
    IB_STAFFED_BY = 1074,
    IB_POOL = 1106,
    IB_TIME_START = 1164,
    IB_TIME_END = 1165,
};

// Call types of a service (service_rec::call_type).
enum {
    CALL_SHIFT = -1,
    CALL_NONE = 0,
    CALL_QN_AVAIL = 125,
    CALL_VARIABLE = 126,
    CALL_PATTERN = 200, // 200 + a call pattern's id
};

// Undo kinds these settings record.
enum { UNDO_CALL_TYPE = 11, UNDO_WHOLE = 25 };

// The question's threshold: lines holding more assignments than this
// together are removed only after a yes.
enum { LINE_REMOVE_QUIET = 9 };

// Fills a call-type combo: "Shift", "No call", "Variable call", "Call %s"
// for every pattern, n - 1 "Q%d call" entries and "QN avail"; with n of 0
// or less only the three fixed entries. Returns the entries added, -1 when
// the item does not exist.
int fill_call_types(win_rec *dialog, int item, int n);
// The call type an entry's text names (see fill_call_types); 0 for an
// unknown text.
int call_type_of_text(const char *text);
// The call type chosen in a call-type combo, 0 when none is chosen.
int read_call_type(win_rec *dialog, int item);
// Selects the entry of a call type in a call-type combo; 1 when found.
int select_call_type(win_rec *dialog, int item, int type);
// Writes the line-count entry for n lines (1 to 120) of a service shown
// with mode (see fill_line_counts) into out.
void line_count_entry(const service_rec *s, int mode, int n, char *out, int size);
// Fills a line-count combo with 120 entries: mode -111 for the cursor
// service (block schedules first add "Not listed in %s schedule"), any
// other mode enables the combo only when it is not 0. Returns the entries.
int fill_line_counts(win_rec *dialog, int item, int mode);
// The combo index that shows a service's line count in a combo that
// fill_line_counts(-111) filled; and the line count an index means
// (-1 not listed).
int line_count_index(const service_rec *s);
int line_count_of_index(int index);

// Days 1 to 1164 of a record's day array that hold a value.
int count_assigned_days(const service_rec *record);
// The same for member line n (0 the first) of a service; 0 without it.
int line_assignment_count(const service_rec *s, int n);
// The sum for member lines n to the last.
int sum_line_counts(const service_rec *s, int n);
// The assignment-count checks of a service's line count (see the .cpp).
int svc_assignment_count(service_rec *s, int count, int flags);

// Applies a change of call type and line count to a service. from_code 0
// takes all from the InfoBox's combos (1061, 1081, 1080) for the cursor
// service; otherwise call_type, lines (a line-count combo index as
// fill_line_counts(-111) numbers it) and service are given, as the General
// setup box does. Asks before lines holding more than nine assignments go.
// Returns 1 when the service changed, 0 when nothing did, -1 when the user
// declined (the InfoBox's combos are put back).
int set_line_count(int from_code, int call_type, int lines, service_rec *service);

// The captions of buttons 1072, 1074 and 1106 for a service, written into
// out (when given) and onto the InfoBox's button. Each returns the length.
int show_xcover_caption(const service_rec *s, char *out, int size);
int show_staffed_by_caption(const service_rec *s, char *out, int size);
int show_pool_caption(const service_rec *s, char *out, int size);
// Items 1164 and 1165 of a dialog get the service's start and end time.
void show_service_times(win_rec *dialog, const service_rec *s);
// "7:00a-3:00p" of a service's times, or nothing for a service without a
// call type that is no member line; the raw form always writes them.
int format_service_times(const service_rec *s, char *text, int size);
int format_service_times_raw(const service_rec *s, char *text, int size);
// One time of a service (the start, or the end with end set), short form.
int format_service_time(const service_rec *s, char *text, int end);
