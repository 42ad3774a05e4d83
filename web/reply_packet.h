// The status lines of the service's replies, and its HTML replies.
//
// Every reply the service gives an operation in memory is a short run of
// tag lines (a four-letter tag, "=" in the fifth column, the value) that
// say how the request went: the check-out string, the swap count, an error
// number, the account's years. The tags the requests packets share with
// it are read here; merging a packet's body into the schedule is not built
// yet.
#pragma once

#include "model/text.h"

enum { TIMER_HTML_REPLY = 45 }; // opens a saved HTML reply in the browser

// One tag of the password check's reply that the service and the program
// agree on beyond the requests packets' tags; the fake service of the tests
// writes its replies from the same table.
struct reply_tag_rec {
    const char *tag;     // "YRSP=" and the like, with the "="
    const char *form;    // how the value is written, for the writer
    const char *meaning; // what it says
};
extern const reply_tag_rec reply_tags[];
extern const int reply_tag_count;

// What the last reply's status lines said.
extern int swap_count;           // SWCT: new online swaps
extern char reply_sid[20];       // SIID: the account id
extern unsigned char dbin_flag;  // DBIN
extern int chko_count;           // CHKO lines seen
extern int service_years[2][3];  // YRMD: per year: year, modification number, web-client flag
extern int service_year_count;   // YRSP: the number of years the service holds
extern int requests_announced;   // RQAN
extern char service_tz[4];       // TZLT: the account's time-zone letters
extern int service_day_range[2]; // DRNG: first day and number of days of the current page, 0 0 none
extern char ocpw_ids[64];        // OCPW: the admin ids the account requires ("" none)
extern unsigned char ocpw;       // the account requires admin ids
extern char *msg_htm_path;       // msg.htm once an HTML reply was saved
extern int html_reply_count;

// Reads the tag lines of a text (mode -1: a reply held in memory; 0:
// detection only). Returns 1 when the text holds a packet body or ITPL.
// Sets `size_error` from WERR.
int apply_request_packet(int mode, const char *text);
// A reply held in memory (n bytes, CR line ends) through the tag reader.
// Returns what apply_request_packet returned.
int apply_reply_packet(const char *reply, int n);
// Writes an HTML reply to msg.htm in the data folder and takes its title
// (at most 210 characters) into `web_msg`; the first such reply of a run is
// opened in the browser by timer 45. Returns 1 when written.
int save_html_reply(const char *text, int size);
// Opens msg.htm in the browser when it is the only HTML reply so far
// (timer 45).
void open_html_reply();
