// Online shift swaps and staff requests fetched from the Kavri service
// (web operation 8), and the swap pool page in the browser.
#pragma once

struct staff_rec;
struct win_rec;

enum { TIMER_SWAP_RETRY = 56 }; // a swap fetch that came during a check-out
// SWAPDL's text and its choices (the cancel publishes as it is).
enum { IDC_SWAPDL_TEXT = 1391, SWAPDL_FETCH_PUBLISH = 6, SWAPDL_FETCH_ONLY = 7 };

extern signed char auto_requests; // a swap fetch also fetches announced requests; negative: one quiet fetch
extern unsigned char swap_fetch_wait; // a swap fetch came while a check-out ran

// Command 1003 (and timer 56): fetches the online swaps, and the requests
// the reply announced when auto_requests is set; tells what changed.
// During a check-out it only arms timer 56. Returns 0.
int get_swaps();
// Command 1007: fetches the requests. With text (size bytes) the result
// message goes there instead of a box. Returns the number of people whose
// requests were transferred when it did not show them itself, else 0.
int get_requests(char *text, int size);
// Set once requests were fetched, so that the service can tell which are
// new since then; request_fetch_all at -1 makes the next fetch take the
// entire year.
extern int requests_since;
extern int request_fetch_all;
// Shows prefix and, when swaps were applied, "Schedule updated with %d
// swap%s from Kavri." after it.
void swaps_message(const char *prefix);
// The person's swap pool page for the day's month in the browser.
void browse_swap_pool(const staff_rec *person, int day);
// Before a publish, when the password check said new swaps wait: asks
// SWAPDL ("There are %d new swaps at Kavri."); the first two choices fetch
// the swaps into the schedule. Returns 1 when the publish is held off.
int swaps_before_publish(win_rec *status_line, const char *host);
// The question (tests put their own answer here): 6, 7 or ID_CANCEL.
extern int (*swap_question)(const char *text);
