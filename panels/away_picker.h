// The away picker: the drop-down list in the main window's toolbar that
// chooses what a click in the person view enters ("Simple Yes/No",
// "Select by shift", an away service, or "View only"), with the current
// person's days of each away service used against the allowance.
#pragma once

#include <cstdint>

struct service_rec;
struct staff_rec;
struct win_rec;

enum { PICKER_ORDER_MAX = 6 };

extern win_rec *away_picker_hwnd;
// The picker order is the file's TOPO line (sch_hdr.topo): up to 6 away
// service ids, 0-ended, listed after the low-class services.

// Creates (or keeps) the picker in the person view of a call schedule, in
// the multi-site mode and while the GME page shows a report (the picker
// then chooses the report), and closes it elsewhere; a picker of the wrong
// template is made again.
// Returns 1 when the picker window changed.
int show_away_picker();
void close_away_picker();
// Moves an open picker to follow the toolbar strip's end (tb_right).
void place_away_picker();
// With again set the picker is made anew (a service went on or off
// schedule); otherwise the site list is brought to the current site (the
// first entry, all sites, when it has none) and the password box refilled.
void away_picker_refresh(int again);
// Fills the list: the two modes, the away services with their sort
// prefixes, "View only"; selects picker_mode (0 when its service is gone).
// While the GME page shows a report: the three reports, the shown one
// selected (each entry's data its kind).
// Returns the longest service name's length.
int fill_away_picker();
// Selects the site's entry in the site list (the first when it has none);
// 1 when found.
int away_picker_select(int site);
// Makes a site (0 all sites) the current one when it differs and exists:
// selects it in the picker and, in the person view, keeps the person shown
// when it works at the new site, else takes the cursor row's person (with
// request entry), the person last shown at that site or its first person;
// then every view is redrawn. Returns 1 when the site changed.
int set_site_filter(int site);
// In the multi-site mode sorts the sites by name and refills the picker.
int resort_sites();
// Selects the entry of the service; 1 when found.
int picker_select_service(int service_id);
// Chooses the first away service whose name begins with the letter; 1 when
// one was found.
int away_picker_key(int letter);
// The text of an entry as drawn: its sort prefix left off.
const char *picker_shown_text(const char *listed);
// The right-aligned count of an away service for the person shown: "%d / %d"
// (used, allowed) against an allowance, else the use alone ("" for none).
// Returns its colour: 56 over, 9 under, 7 equal.
int picker_count_text(const service_rec *s, char *out, int size);
// The allowed days of the away service for the person (-1 no limit) and,
// in used, the days used.
int away_limit_for(staff_rec *s, const service_rec *away, int *used);
// The person's days marked for extra pay and vacation credit: a = -11 the
// away-count window, a <= 0 the current page, else the day indexes a..b.
int count_person_marked_days(staff_rec *s, int a, int b);
