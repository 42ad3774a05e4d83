// Abbreviations and short display names derived from names.
#pragma once

struct obj_rec;

// Mode -1: a person's short display name (into short_name); returns -1 for
// a one-word name, else the position of the first name. Other modes (the
// list kind): the abbreviation from the initials, a third letter tried
// while another record of the kind has it; returns its length.
int assign_abbr(obj_rec *r, int mode);
// How many other records of the kind have exactly that abbreviation.
int abbr_uses(const char *abbr, const obj_rec *r, int kind);
