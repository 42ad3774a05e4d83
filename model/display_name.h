// The text a view shows for a record.
#pragma once

struct obj_rec;

// The record's name in calendar view, else the abbreviation it shows
// (shown_abbr).
const char *obj_display_name(const obj_rec *r);
