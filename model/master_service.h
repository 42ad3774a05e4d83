// Combined (master) services of the views.
#pragma once

struct service_rec;

// The combined service a line belongs to: in call and shift schedules the
// line's service when that service has its VONS setting on; 0 otherwise.
int master_service_of(const service_rec *s);
