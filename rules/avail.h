// Call-schedule availability: whether a person may be put on a day, or on
// one shift line of that day, before anyone is placed.
//
// A person's day value in a call schedule carries a code in its low four
// bits (day_code) and a line, group or service id in its upper twelve.
// staff_avail is a question: it reads the day value, the person's weekday
// pattern, the lines the person could work and away services, and never
// writes. Requests that it finds dropped or covering every workable line
// are put right by settle_line_request, an explicit step with an undo step.
// Block schedules have no availability here: every question answers 0.
#pragma once

#include <cstdint>

#include "model/day_codes.h" // the day codes
#include "model/records.h"

// The answers of staff_avail.
enum avail_code {
    AV_FREE = 0,  // no limit (opt-out), or not opted in (opt-in)
    AV_OPTED = 1, // opted in to work
    AV_OFF = 2,   // ruled out by a request (opt-out)
    AV_NONE = 4,  // unavailable: no line can be worked that day
    AV_LINES = 5, // a request limited to certain lines (asked without a line)
    AV_AWAY = 7,  // 7, 8, 9: the day's away service code (asked without a line)
};

// The schedule's availability mode: 0 opt-out, 1 opt-in (the file's FTPT).
int avail_optin();

// Results the last question left for the painters and tips.
extern service_rec *avail_service; // the away service found, or null
extern uint8_t avail_from_other;   // the answer came from a linked schedule
extern int avail_line_count;       // workable lines counted by the last question
extern uint8_t avail_overlap_flag; // 0, 1 matched by time overlap, 2 only that way
// While set, a line request also matches REQA lines overlapping the asked line.
extern uint8_t overlap_matching;
// The away service of the linked schedule's day and that schedule's name,
// when the answer came from a link whose day holds code 7 (for the tip
// "On %s in %s"); null otherwise.
extern obj_rec *avail_other_service;
extern const char *avail_other_name;
// The person view with request entry on (the person view sets it): the
// workable lines are then counted once per weekday and person.
extern uint8_t request_entry_view;

// While the fill engine's share computation runs it holds an FTE override
// that staff_fte answers instead of the person's own percent: with scale 0
// the value itself, else the person's workload target times the scale.
extern uint8_t fte_override_on;
extern int fte_override_value;
extern double fte_override_scale;

// The avail_code of the person on the day index, for the line when given.
int staff_avail(staff_rec *s, int index, service_rec *line);
// staff_avail asked on behalf of a linked schedule: no further links; in the
// person view with request entry one workable line is assumed.
int staff_avail_linked(staff_rec *s, int index, service_rec *line);
// 0 may work; 1 unavailable that day; 2 ruled out. Always 0 in block schedules.
int staff_can_work(staff_rec *s, int index, service_rec *line);
// Outside the week-column view of a call page staff_can_work for the day
// index. In that view (index a view column) the number of the column's
// seven days the person cannot work, listed in text: runs of equal day
// values joined, each "[away service name ]date[ to last date]", ", "
// between them.
int staff_can_work_text(staff_rec *s, int index, service_rec *line, char *text, int size);
// Forgets the workable-line counts of one person (null: of everybody), as
// the painters do when marked stale and the Content box when it changes a
// person. The counts are forgotten by themselves a second after they were
// started, when the page's first day moves, or when assignments or records
// change.
void reset_workable_caches(const staff_rec *s);
// The number of shift lines the person could work that day (1 outside the
// person view unless the opt-in weekday pattern rules the day out).
int eligible_shift_count(staff_rec *s, int index);
// Whether the line runs on day number jd for the person.
int line_open_on(service_rec *line, int jd, staff_rec *s);
// Sets and returns whether any service is an away (off-schedule) service.
int scan_away_services();
int is_assignment_code(int value); // 7, 8 or 9, else 0
int is_request_code(int value);    // 8 or 9, else 0
int staff_fte(const staff_rec *s);
int type_fte(int skill_id);
int is_over_half_fte(const staff_rec *s);

// What settle_line_request would store for the day (the day value as it
// stands when nothing needs settling): 0 for a one-line request whose line
// the person cannot work or that is not staffed; 2 in the opt-out mode for
// a request covering every line the person could work.
int settled_day_value(staff_rec *s, int index);
// Stores settled_day_value with an undo step and a counted change. Returns
// 1 when the day value changed.
int settle_line_request(staff_rec *s, int index);
// The person's share of the schedule between hire and quit days: with x a
// day number (|x| 1000 or more) 1 when the person works then, else 0; with
// x a code, the percentage (0-100) of the schedule's days the person
// works (x negative leaves a margin of 4 days after hiring and 2 before
// quitting).
int staff_active_share(const staff_rec *s, int x);
