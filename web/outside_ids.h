// Outside-system ids: the staff and shift ids of the outside scheduling
// system that the Kavri service relays, fetched for a group chosen from the
// account's group list, matched to persons by name and kept in their id
// contact entries; each id gets a marker number drawn beside its rows.
#pragma once

#include <string>

struct obj_rec;
struct rect_rec;
struct staff_rec;

enum { SHAD_STAFF = 1, SHAD_SHIFTS = 7, SHAD_LINE_MAX = 420, SHAD_GROUP_LINE_MAX = 210 };

extern int otsids_mode;               // 1 staff ids, 7 shift ids, 0 none
extern char shad_cached_account[100]; // the account the cached group list belongs to
// Chooses a group among the names (a popup at the mouse): its index, -1 none.
// Tests put their own answer here.
extern int (*shad_group_chooser)(const char *const *names, int count);

// Fetches the ids of a group (SHAD_STAFF or SHAD_SHIFTS); the number of id
// lines received, 0 when none came or nothing was asked.
int fetch_shad_ids(int type);
// Sends query to the built-in service host (never to a custom server) with
// the reply going into the file at path; 1 when a reply came.
int fetch_outside_file(const char *query, const std::string &path);
// The fields of a TAB-separated line of an id file, at most max; their count.
int split_fields(const char *line, std::string *out, int max);
// Matches the id file's lines to persons (surname and first initial, one
// person only); the matched get the id entry. Returns the unmatched count.
int match_extid_names(const char *file);
// The marker glyph and colour code of a marker number: glyphs 1-20 repeat
// in blocks of twenty, coloured 1, 12, 49, 15 and 46.
void extid_glyph(int n, int *glyph, int *color);
void draw_extid_glyph(int x, int y, int n);

// The marker number of a row (person or line) that carries an outside id,
// 0 when it has none; clear_extid_marker drops it (the row takes another id).
int extid_marker(const obj_rec *r);
void clear_extid_marker(const obj_rec *r);
// Gives every row whose second abbreviation is id a marker (the one another
// row of that id has, else one more than the largest in use); with a
// rectangle the markers are drawn from x leftwards at its middle. Persons,
// or lines while the OTSIDS box lists shift ids. Returns the number drawn.
int mark_extid_rows(const char *id, int x, const rect_rec *rect);
// The row's marker at its heading: right of the left edge in table format,
// left of it in calendar format.
void draw_extid_mark(const obj_rec *rec, const rect_rec *rect);
