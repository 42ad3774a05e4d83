// Pairing tallies: with whom a person works and for how many days. On a
// block page, the staff of other staff types who share the person's
// didactic service in the cursor column ("Daytime pairings"); on a call
// page, the candidates of the cursor cell who take call on the same call
// service on the person's call days ("Call pairings"). Each partner gets
// pair_mark and pair_days in its tally record.
#pragma once

struct service_rec;
struct staff_rec;

// Marks the partners of the person on the service over the cursor column
// (half: 0 the whole column, 1 its first half, 2 its second half) and
// counts the days of the whole schedule both hold the same didactic
// service. Returns the number of partners.
int daytime_pairs(staff_rec *p, const service_rec *svc, int half);
// Marks up to 40 candidates of the cursor cell of other staff types and
// counts, over the schedule, one day per line of a call service holding
// the candidate on a day the person works that service. Returns the number
// of candidates with a day.
int call_pairs(staff_rec *p);
// Whether a service counts toward the daytime pairings.
int is_didactic(const service_rec *svc);
