// The fill engine's score of a candidate for a line's day, as the tally
// tweaks compare a receiver with a giver: lower fits better.
#pragma once

struct service_rec;
struct staff_rec;

int fill_score(const staff_rec *p, const service_rec *line, int index, int column);
