// Request rows and notes from the web service: the "WPIN" and "UPNO" lines
// of a requests packet's body, merged into the open schedule while the
// schedule reader reads the body (its packet-merge mode). A row is written
// into a person's day values and converted to the schedule's availability
// mode; a row may also carry the person's workload target.
#pragma once

#include <cstdio>

#include "model/records.h"

// Rows and notes dropped since the counters were last cleared: a person
// not found, another year that does not fit, days outside the day array.
extern int request_rows_dropped, request_notes_dropped;
// Stores a note on the person's day index over span days with the publish
// flag (the notes' owner registers it); 1 when stored.
extern int (*request_note_store)(staff_rec *s, int index, int span, int publish, const char *text);
// Marks a person whose day values a row changes (registered by the web
// client, which shows the changed cells); may be null.
extern void (*request_changes_mark)(staff_rec *s);

// Reads one "WPIN" row (text: the line after "WPIN=") and its body, the
// following lines of integers of in (the first line that does not begin
// with a digit is left unread). Returns 1 when the row was merged, 0 when
// it was dropped.
int read_day_row(const char *text, FILE *in);
// Reads one "UPNO" note line (after "UPNO="). Returns 1 when stored.
int read_request_note(const char *text);
// The opt-out conversion of line requests over the day indexes
// [first, end): a day holding code 5 or 6 then names the lines other than
// those asked for (one line code 6, several their group, none line 0).
void expand_line_groups(staff_rec *s, int first, int end);
// The day index in the open schedule of the day that has that index in the
// schedule of the given year.
int index_from_year(int index, int year);
// The reader's hand-over: a WPIN or UPNO line of a packet body. Returns
// what the line's reader returned, -1 for another tag.
int packet_body_line(const char *tag, const char *value, FILE *in);
// "%d request rows and %d notes from the web could not be merged ..." when
// any were dropped since the counters were cleared; clears them. Returns
// the number dropped.
int tell_dropped_requests();
