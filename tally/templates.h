// A person's personal templates: the person's own row of days for one
// line, kept with the person and applied when the person is put on it.
#pragma once

struct line_template_rec;
struct service_rec;
struct staff_rec;

// The person's personal template for the line, or, with create, a new one
// named after the line in the first free entry (the table is made when
// missing). Null when there is none, the line does not exist or all 100
// entries are taken.
line_template_rec *personal_template(staff_rec *s, int line_id, int create);
// Fills the person's days of the line from the person's personal template
// around the day index. Returns the days changed.
int apply_personal_template(staff_rec *s, service_rec *line, int index, int row, int repaint);
