// Default shift times of lines.
#pragma once

struct service_rec;

// Puts a line's start and end back to the defaults when either lies outside
// its range (start 0-96, end 0-192), then stores and returns the length in
// quarter hours.
int fix_shift_times(service_rec *line);
