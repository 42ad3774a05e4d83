// Pending requests: the "Pending PTO" box lists every run of requested or
// denied away days from today on, one row per run, with the days used
// against the person's allowance for that service, and grants, denies,
// re-requests or clears a row by its buttons or the keys G, D, R and C.
// The InfoBox's Grant and Deny buttons come here too.
#pragma once

#include <cstdint>

#include "model/records.h"

struct win_rec;

enum { RQL_ROWS = 100 };

// The table of listed runs (first == 0 ends it).
struct rql_rec {
    staff_rec *person[RQL_ROWS + 1];
    int16_t service[RQL_ROWS + 1];
    int16_t first[RQL_ROWS + 1]; // day indexes, the last included
    int16_t last[RQL_ROWS + 1];
    int16_t used[RQL_ROWS + 1];      // the person's days on the service in the allowance year
    int16_t allowance[RQL_ROWS + 1]; // the person's limit for it, prorated
};

enum {
    PPTO_SVC_FILTER = 1564,
    PPTO_LIST = 1565,
    PPTO_GRANT = 1566,
    PPTO_DENY = 1567,
    PPTO_CLEAR = 1568,
    PPTO_STAFF_FILTER = 1569,
    PPTO_CLEAR_FILTERS = 1571,
    PPTO_RELOAD = 1572,
    PPTO_SORT = 1573,
};

extern rql_rec *rql;
extern int rql_rows, rql_people, rql_sel;
extern win_rec *ppto_hwnd;
extern char ppto_svc_filter[21], ppto_staff_filter[21];
extern uint8_t ppto_sort_by_date;

// Command 40149: closes the box when open, else opens it.
void toggle_ppto();
int open_ppto();
void close_ppto();
// Zeroes the table (the document reset).
void rql_reset();
// Rebuilds the table (and the box's list). Returns the row count.
int rql_build();
// The row's five columns: date, weekdays of the run (with the weekday
// count option), used / allowance, service, person.
void format_rql_row(int row, char *out, int size);
// The first day index of the allowance year holding the day index.
int allowance_year_start(int index);
// Sets the kind of the person's days first..last (day indexes) from the
// letter: g grant (7), d deny (9), r request (8), c clear (0). The value at
// first must be a granted, requested or denied away day. Returns 1 when done.
int apply_request_letter(staff_rec *p, int first, int last, int letter);
// The Grant and Deny labels for a day kind ("Request" in place of Grant for
// kind 7, of Deny for kind 9).
void set_grant_deny_labels(int kind);
// The box's refresh (flags 1 rebuild, 16 rebuild and keep the selected row).
int refresh_ppto_box(int flags);
// A key typed with the box open; 1 when taken.
int ppto_key(int ch);
// The InfoBox's Grant, Deny, Request and Clear buttons.
int ppto_list_command(int kind, int item, win_rec *window);
// The shown person's day value, or what the selection would give.
int ppto_day_value(int index);
// Keeps rows current after a request day changed elsewhere.
void update_request_rows(int service, int day);
