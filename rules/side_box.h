// The record the side boxes refer to: the staff requirement, staffed-with,
// paging-list and weekday staffing boxes edit the service, line or clinic
// under the cursor, or a record another box has bound them to.
#pragma once

#include "model/records.h"

// A record another box has bound the side boxes to (null none).
extern service_rec *side_box_bound;

// The service-kind record the side boxes refer to: the bound record's first
// member line (or the record itself); else by the cursor cell: a service or
// line cell gives that record, a clinic cell of the clinic layer its
// clinic, a person's cell on a page whose rows are services, lines or
// clinics (not in the clinic layer or the person view) the cursor row's
// record. With master, a line of a combined service gives the combined
// service. Null when there is none.
service_rec *side_box_shift(int master);
