// Graduate medical education (GME) fields of rotations and people: the
// field table behind the GME page's columns, the fields read and written
// as text, their file lines ("GMRI" for a rotation, "GMDE" for a person),
// and the split of a rotation's time between sites.
//
// A person's record holds a social security number as the medical
// education reports need it: it is kept in the file in the form the web
// service reads, and is never written to the debug log or printed.
#pragma once

struct obj_rec;
struct service_rec;

// The record kind the field table is set up for.
enum {
    GME_NONE = 0,
    GME_ROTATION = 1,   // a rotation's record (GMRI)
    GME_FTE_REPORT = 2, // the FTE report: read-only columns, no record
    GME_PERSON = 3,     // a person's record (GMDE)
};

// The GME tools (the toolbar's "GME Tools" button, the GME page) are
// offered: a block schedule read with GME fields or a GME page in use.
extern unsigned char gme_tools_on;
// 1 when a rotation or person carries a GME record or a GME page exists.
int gme_fields_in_use();

extern int gme_kind;      // the kind the field table is set up for
extern int gme_col_count; // its number of columns

// Sets the field table up for a kind (nothing when it already is).
void ttsetup(int kind);
// The GME record of a row's record for gme_kind: kinds 1 and 3 only, a
// column within 0..count; made zero-filled when create is set and there is
// none. Null otherwise.
void *gme_record_of(obj_rec *row, int column, int create);
// Stores a text into a field of the row's record (made when missing). A
// number outside its column's range is told ("... is outside the allowed
// range ...", only logged while a file is read) and the bound is stored.
// Read-only columns take nothing. Returns 1 when a field was stored.
int gme_field_set(obj_rec *row, int column, const char *text);
// A field's text: a text field up to its width, a number as "%d"; without
// a record a number shows 0 and a text nothing; empty outside the columns.
// Returns the length.
int gme_field_get(obj_rec *row, int column, char *out, int size);
// A column's heading, "GME ?" outside the columns.
const char *gme_column_name(int column);
// Writes the file line of a record into out: "TAG=" and the fields, a
// tab between, LF at the end; nothing when the record has none. Returns
// the line's length (0 for none).
int gme_record_write(char *out, int size, const char *tag, int kind, obj_rec *record);
// Reads a "GMRI" or "GMDE" line's value into the record's fields.
void gme_record_read(int kind, obj_rec *record, const char *line);

// ---- Site shares of a rotation: up to 8 sites with a percent each ----

enum { SHARE_SLOTS = 8 };
extern int share_total, share_count, share_found; // what site_share_find saw
// The slot of a site (site -1: of the largest share above 0), -1 none.
int site_share_find(service_rec *rotation, int site);
// The site's share becomes share (a free slot is taken); -1 when all 8
// slots are used by other sites, else the slot.
int site_share_set(service_rec *rotation, int site, int share);
// site_share_set; shares that added up to 100 keep doing so: the rest goes
// to the other site of a two-site schedule, or to the only other share.
int site_share_set_balanced(service_rec *rotation, int site, int share);
// The main site becomes the site of the largest share (0 none); 1 when it
// changed.
int site_share_main(service_rec *rotation);
