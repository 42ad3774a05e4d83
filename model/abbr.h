// Abbreviations and short display names derived from names, and the counts
// of the abbreviations in use that keep the search for a free one short.
#pragma once

struct obj_rec;

// Mode -1: a person's short display name (into short_name); returns -1 for
// a one-word name, else the position of the first name. Other modes (the
// list kind): the abbreviation from the initials, a third letter tried
// while another record of the kind has it; returns its length.
int assign_abbr(obj_rec *r, int mode);
// The abbreviation assign_abbr(r, kind) would give the record, into out
// (ABBR_SIZE bytes); the record is left as it was.
void derived_abbr(const obj_rec *r, int kind, char *out);
// How many other records of the kind have exactly that abbreviation.
int abbr_uses(const char *abbr, const obj_rec *r, int kind);

// The one writer of a record's abbreviation: the text, cut to 9 characters,
// becomes it, and the counts of its kind follow. Code that writes the field
// any other way leaves the counts behind until abbr_index_rebuild.
void set_abbr(obj_rec *r, const char *text);

// The counts of each kind are made from its list on first use and then
// kept by the writers: set_abbr, and the store as records are linked in,
// taken out, reordered and freed (head_before: the list's first record
// before the change). A count is kept for one list: when the kind's list
// head is another than the one it follows (a list swapped or reordered by
// hand), it is made again. After a bulk replacement (a file read, an undo
// snapshot read back) abbr_index_rebuild drops the kind's counts (all
// kinds with -1), to be made again from the list at their next use.
void abbr_index_linked(int kind, obj_rec *r, obj_rec *head_before);
void abbr_index_unlinked(int kind, obj_rec *r, obj_rec *head_before);
void abbr_index_moved(int kind, obj_rec *head_before);
void abbr_index_freed(int kind, obj_rec *r);
void abbr_index_rebuild(int kind);

// While a file is read, a new record's abbreviation waits (defer_abbr): the
// file's ABBR line gives most of them, and searching for a free one per
// record would walk the list for every letter tried. assign_pending_abbrs
// then gives every record of the kind still waiting the abbreviation it
// would have got when it was made: against the records before it in the
// list, in one pass. Returns how many it gave.
void defer_abbr(obj_rec *r);
int assign_pending_abbrs(int kind);
