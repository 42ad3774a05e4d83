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

// While a file is read, a new record's abbreviation waits (defer_abbr): the
// file's ABBR line gives most of them, and searching for a free one per
// record would walk the list for every letter tried. assign_pending_abbrs
// then gives every record of the kind still waiting the abbreviation it
// would have got when it was made: against the records before it in the
// list, in one pass. Returns how many it gave.
void defer_abbr(obj_rec *r);
int assign_pending_abbrs(int kind);
