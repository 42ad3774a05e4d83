// Split shifts: days on which a line's shift is shared between holders.
#pragma once

struct service_rec;

// Whether the line's shift is split on a day index.
int split_day_of(const service_rec *line, int index);
