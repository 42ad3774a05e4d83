// The order of day and month in dates, from the configured time zone.
#include "model/date_order.h"

#include "model/calendar.h"
#include "model/text.h"

void set_day_month_order() {
    int west = zone_hours_west();
    char name[128];
    clock_zone_name(0, name, sizeof name);
    day_month_order = (west <= 0 || west == 11) && !str_prefix("West Pacific", name);
}
