// The statistics view's tally days: one service-sized record whose weekday
// mask and holidays byte hold "Days to include in tally ...". It is made on
// first use (every day, holidays included) and lives to the end of the run.
#pragma once

struct service_rec;

// The record, or null before its first use.
extern service_rec *stats_staffing;

// The record, made on first use; with value 0 or more its weekday mask
// becomes the low seven bits and its holidays byte bit 7. Null only when
// no memory could be had.
service_rec *stats_staffing_rec(int value);
