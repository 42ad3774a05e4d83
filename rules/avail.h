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

#include "model/records.h"

// The low four bits of a call schedule's day value.
enum day_code {
    DC_NONE = 0,
    DC_WANTS = 1,      // wants to work (the opt-in mode's request)
    DC_OFF = 2,        // requested off
    DC_STEP = 3,       // a step of request entry; no entry
    DC_NO_SHIFT = 4,   // no shift can be worked (converted web rows); no entry
    DC_GROUP = 5,      // request limited to a group of lines (upper bits: the group)
    DC_LINE = 6,       // request limited to one line (upper bits: the line)
    DC_AWAY = 7,       // away service granted (upper bits: the service)
    DC_AWAY_REQ = 8,   // away service requested
    DC_AWAY_DENIED = 9 // away service denied
};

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

// The avail_code of the person on the day index, for the line when given.
int staff_avail(staff_rec *s, int index, service_rec *line);
// 0 may work; 1 unavailable that day; 2 ruled out. Always 0 in block schedules.
int staff_can_work(staff_rec *s, int index, service_rec *line);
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
