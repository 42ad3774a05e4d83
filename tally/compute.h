// The tally engine's driver: recounting every person's tally columns for
// the current page, and the by-service view's rows and staff.
#pragma once

#include "model/change_hooks.h"

struct obj_rec;
struct page_rec;
struct service_rec;

// What the tally columns count (settings.tally_kind).
enum tally_kind_code { TK_BY_DAY = 0, TK_BY_SERVICE = 1, TK_BY_TARGET = 2 };

// Engine state of the last run.
extern page_rec *tally_page;            // the page whose lines were counted, or null
extern int tally_window[2];             // first and last day offset of the window
extern int weight_precision;            // 0 whole points, 1 tenths, 2 hundredths
extern int points_mode;                 // 0 no points; negative: weighted by-service tallies
extern unsigned char tally_guard;       // raised around the inner by-day pass
extern unsigned char tally_split_known; // any_split_lines was answered for this run
extern unsigned tally_run_serial;       // counts the runs: what a run gathered once is kept by it

// Recomputes the tallies of every person for the current page and applies
// the column unit to the page. Does nothing while no page is current or a
// schedule is being read.
void do_compute_tallies(int unit);
// The page the all-staff view tallies: the page of the call or shift type
// last shown, else the first call, shift or clinic page; null when none.
page_rec *find_tally_page();
// The period trim of the tally page: a first staffed day more than 30 days
// in starts the period on the day before it.
void trim_tally_period(page_rec *page);
// By-service view: how many person rows a service needs on the current
// page, and the staff id the tallies list in row k of a service on a day
// index.
int do_tally_service_rows(const service_rec *s);
int do_tally_service_staff(const service_rec *s, int k, int index);
// Recounts one person: with persons as the current page's rows,
// compute_tallies over that person alone (every other person keeps its
// columns); otherwise everybody. Null does nothing. Returns 0.
int do_tally_single_row(obj_rec *r);
// For a row index above 0 on a block page, or on a call page in one-week
// columns, recounts the row's person and returns 0; otherwise returns the
// row index (undo of a row's days calls it).
int do_tally_if_needed(int row);
// A new academic year: pages with repeating N-day periods start on the
// first period start on or after the year's first day (keeping their
// phase), the current page's view period is applied and the tally ranges
// are set for the year.
void do_tally_new_year(int year_start);
