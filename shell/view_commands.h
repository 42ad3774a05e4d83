// The View and Reports menus' view switches: the statistics (all-staff
// tally) view, the all-staff option, the table and calendar formats, the
// by-service and clinic staffing reports, the days-down table and the site
// coverage view. Each leaves the views it cannot be combined with, switches
// the view flags through the page's view mode and redraws.
#pragma once

#include <cstdint>

// Call statistics (40060): on, the all-staff tally table of a block page
// counting the last call or shift page shown; asked again, the page's own
// view back (in a call and shift schedule, the page it tallied).
void statistics_cmd();
// Set while a switch to another page leaves the statistics view: it then
// stays on the staff page, which the switch replaces at once.
extern uint8_t stats_leave_in_place;
// All staff (40063): the block page lists the persons of every staff type
// marked for it (all of them when none or one is, or with Ctrl held).
void all_staff_cmd();
// Table (VIEW_TABLE, 40068) or calendar format (VIEW_CALENDAR, 40064); from
// the statistics of a call and shift schedule, of the page they tallied.
void format_cmd(int mode);
// Transpose table (40112): days down and rows across, or back.
void transpose_cmd();
// By service (40082): the block page's by-service table, or a clinic
// page's clinic staffing report, on or off.
void by_service_cmd();
// Service staffing report (40115): the block schedule's by-service view,
// also from a clinic page.
void service_report_cmd();
// Clinic staffing report (40095): the clinic page by clinic.
void clinic_report_cmd();
// The site coverage view (120): Alt (Ctrl when lparam is set) asks for its
// table form, else its calendar form; asked again in the same form, off.
void site_view_cmd(intptr_t lparam);
// Leaves the statistics view when it is on (no redraw); 1 when it was.
int leave_stats_view();
// Leaves the site coverage view when it is on (no redraw); 1 when it was.
int leave_site_view();
