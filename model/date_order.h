// The order of day and month in dates, from the configured time zone.
#pragma once

// Dates are written day before month in zones at or east of UTC and in
// the zone 11 hours west, except in the West Pacific zones.
void set_day_month_order();
