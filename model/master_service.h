// Combined (master) services: whether a row belongs to an away service
// shown on the schedule. More than forty places of every layer ask.
#pragma once

struct service_rec;

// The row's place among its service's slots, set by master_service_of: 0
// for a condensed service, 1 for the service itself, else the 1-based
// position of the line among the first |line count| members (1 when not
// among them).
extern unsigned char member_index;
// A day row is being read: the person view then answers as the table does.
extern unsigned char reading_day_row;

// The id of the service the record belongs to or is, when that service is
// shown on the schedule (its VONS setting); 0 in a block schedule, in the
// all-staff view, in the person view (unless a day row is read), for null,
// for a site, or when the service is not shown.
int master_service_of(const service_rec *s);
// The same for a record taken from the line list itself, which is known to
// be no site nor page, with its parent service as find_obj gives it (null
// for none): a walk over every line asks this of each without walking the
// list again per line.
int master_service_of_line(const service_rec *line, const service_rec *parent);
// The same with the all-staff view set aside for the call.
int master_service_any(const service_rec *s);
// The same with the all-staff and person views set aside (the file writer).
int master_service_plain(const service_rec *s);
// The service a line belongs to, found by the line's service id; the line
// itself when it has none (or it is gone); null for null. Its id.
service_rec *line_master_rec(const service_rec *line);
int line_master_id(const service_rec *line);
