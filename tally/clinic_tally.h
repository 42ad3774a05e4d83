// Clinic sessions for the tallies: which persons work a clinic on a day
// (grouped by session, with the session's code), the numbering of the
// clinics a clinic tally page shows, and a person's sessions counted per
// day or per clinic.
#pragma once

#include <cstdint>

struct service_rec;
struct staff_rec;

// Codes of a worked session.
enum {
    CLS_AM = 1,         // the morning session
    CLS_PM = 2,         //   the afternoon
    CLS_EVE = 4,        //   the evening
    CLS_CANCELLED = 8,  // the session is cancelled
    CLS_ENTRY_FLAG = 16 // the entry carries the clinic array's first flag bit
};

// The column of each clinic id on the clinic tally page, 0 when it has none
// (filled by number_tally_clinics), and how many clinics were numbered.
extern uint8_t tally_clinic_map[];
extern int tally_clinic_count;
// Clinics without a number: how many there are, and the column the first
// of them takes (385 and downward, or after the numbered columns).
extern int tally_clinic_extra, tally_clinic_extra_col;
// The persons per session of the last staff_on_clinic_day.
extern int clinic_day_counts[3];

// Sessions a day holds: 3 when the schedule allows evening clinics, else 2.
int clinic_sessions_per_day();
// What the person's session (0 morning, 1 afternoon, 2 evening) holds on a
// day index: the clinic's id into *clinic (0 none) and its code (CLS_
// bits), 0 when the session works no clinic.
int clinic_session_code(const staff_rec *p, int index, int session, int *clinic);
// Numbers the clinics shown on the tally page (their tally flag set) in
// list order from 1 and fills map (one entry per clinic id, 0 not shown).
// Returns how many were numbered.
int number_tally_clinics(uint8_t *map);
// Up to 160 persons (passing the row filter) who work the clinic on a day
// index, grouped by session, with their session codes; a cancelled session
// stays listed (code 8) only while cancelled clinics are tracked. The
// lists end with null / 0; the persons per session are left in
// clinic_day_counts (a caller's list of 161 entries has no room after its
// terminator). Either output may be null. Returns the count.
int staff_on_clinic_day(const service_rec *clinic, int index, staff_rec **persons, int *codes);
// Counts the person's clinic sessions on the day indexes first to last
// into counts: by day at the day's index, by service at the clinic's
// column (clinics without a column from 385 downward); with cancelled
// clinics tracked a cancelled session counts in element 0. Only the days
// the tallies include are counted; a clinic page tallying one session
// counts only that one.
void count_clinic_sessions(staff_rec *p, int first, int last, int32_t *counts, int by_service);
