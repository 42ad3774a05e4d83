// Edits of the request and holiday tables: adding a one-day request or
// holiday at the cursor's day, removing one or clearing tables, changing a
// kind, and converting every request into away time. Table 0 is the
// requests of the current row's person, table 1 the holiday table.
#pragma once

#include "model/records.h"

enum { TABLE_REQUESTS = 0, TABLE_HOLIDAYS = 1 };
// remove_requests: the selected slot, or clear everything without asking.
enum { REMOVE_SELECTED = -1, REMOVE_ALL_QUIETLY = -7 };

// The person whose requests table 0 edits: the person view's person, else
// the cursor row's person, else (on a page of lines) the person in the
// cursor cell; null when there is none.
staff_rec *current_row_person();
// The table of a selector (null for requests without a person).
request_block_rec *request_table(int table);
// The day number at which new requests start: the cursor column's day on
// pages whose rows are services and on block pages, else today moved into
// the current page.
int cursor_day();
// Adds a one-day request or holiday at cursor_day; on a page with one-day
// columns, or with search_first, a slot already covering the day is
// selected instead. Returns the selected slot, -1 when none (a full table
// is told so and changes nothing).
int add_request(int table, int search_first);
// Removes one slot (0-79, or -1 the selected one), clears tables (Ctrl, or
// -7 without asking), or with Alt moves old requests to sticky notes.
// Returns the number of slots removed.
int remove_requests(int table, int slot);
// Sets a slot's kind; Ctrl on the requests table sets every request of
// every person; a negative kind opens the table's box with the slot
// selected. Returns 1 when a kind changed.
int set_request_kind(int table, int slot, int kind);
// "Convert all requests for all staff to Vac?  (no undo)": each request day
// becomes the Vac service (block schedules) or its away code, or 2
// (requested off) on an empty day of a short request. Returns the days
// changed, -1 when asked off or without a Vac service.
int convert_requests_to_vac();

// Repaints the days whose request or holiday mark changed when a slot's
// days went from old_first (day number) and old_len days to what the slot
// holds now (nothing for a freed or missing slot). s is the person whose
// requests changed, null for the holiday table. Without force nothing
// happens unless requests are shown on the schedule; a forced repaint of
// an unchanged range (a new note, a new kind) is given old_len 0.
void redraw_request_days(int old_first, int old_len, staff_rec *s, int slot, int force);

// Called after every edit so that the open requests or holidays box
// refills (null while neither is open).
extern void (*requests_box_refill)(int table);
// Whether the Assign box is open (removals then ask nothing).
extern unsigned char assign_box_open;
