// The text a view shows for a record.
#pragma once

struct obj_rec;

// The record's name in calendar view, else its abbreviation (its name when
// it has none).
const char *obj_display_name(const obj_rec *r);
