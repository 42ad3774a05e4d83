// The strip above the statistics view of a block schedule ("TADD"): which
// statistics the all-staff view shows (call, clinic or shift tallies, or
// the duty-hour report), and for the duty-hour report the period and the
// weekday on which its weeks begin.
#pragma once

struct win_rec;

enum {
    TADD_CONTENT = 1051, // "Call", "Clinics", "Shifts", "Duty hours"
    TADD_PERIOD = 1052,  // "1 Quarter", "1/2 year", "Full year"
    TADD_WEEK = 1054,    // "Begin weeks on %s"
    TADD_SIZE = 111,     // the command the strip posts itself to take its size
};

// The statistics shown as the duty-hour report (the content's page type).
enum { STATS_DUTY_HOURS = 20 };

extern win_rec *tally_strip_hwnd;

// Shows the strip in a block schedule's all-staff statistics view (not in
// print preview, nor while refreshes are held) and fills it; anywhere else
// closes it.
void open_tally_toolbar();
void close_tally_toolbar();
