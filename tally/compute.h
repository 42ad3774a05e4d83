// What the model asks of the tally engine's counting.
#pragma once

struct service_rec;

// Recomputes every tally of the current page for a column unit.
void compute_tallies(int unit);
// By-service view: how many person rows a service needs on the current
// page, and the staff id the tallies list in row k of a service on a day
// index.
int tally_service_rows(const service_rec *s);
int tally_service_staff(const service_rec *s, int k, int index);
// The by-service view shows every service, needed or not.
extern unsigned char tally_show_all_rows;
