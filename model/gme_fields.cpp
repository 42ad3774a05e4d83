// GME fields of rotations and people, their file lines and the site
// shares of a rotation.
//
// One field table per record kind drives everything: the page's columns,
// the text each field shows and takes, and the tab-separated file line,
// whose fields are the columns in order. A record is made on the first
// field stored into it. Texts lose tabs and line breaks when stored, so a
// file line always reads back into the same columns.
#include "model/gme_fields.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/memory.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/term.h"
#include "shell/messages.h"
#include "model/change_hooks.h"

// Stores, shows and files GME fields through one current table, which ttsetup selects by setting
// gme_kind, gme_col_count and cols together. Field access takes its record from the row by
// gme_kind, so the kind must be set before a field is read or stored. Writing or reading a file
// line switches the kind for its own use and puts the former one back. The site shares at the end
// use none of this: they work on zero-ended slot lists in the rotation, and each site_share_find
// overwrites the three share totals.
int gme_kind, gme_col_count;

// ===========================================================================
// The field table
// ===========================================================================

// A rotation's record: where and what it is, its FTE and weights in
// percent, and its code.
struct gme_rotation_rec {
    // The array sizes here set the column widths through sizeof, and the numbers must stay int32_t
    // because setting and getting copy exactly that many bytes.
    char location[41];
    char description[41];
    int32_t fte, weighting, ime, gme;
    char cms_code[11];
};

// A person's record: each text has the room up to the next field,
// terminator included.
struct gme_person_rec {
    char ssn[10];
    char first[20];
    char middle[20];
    char last[30];
    char suffix[10];
    // The longest text, 79 characters plus terminator. It fits the 100-byte buffers of
    // gme_record_write and gme_record_read; a field grown past 99 characters would be cut there.
    char med_school[80];
    char school_code[10];
};

struct gme_col_rec {
    const char *name;
    char type;     // 's' text, 'd' number
    int width;     // a text's most characters
    int lo, hi;    // a number's range
    int read_only; // the column takes no edit
    int at;        // offset in the record, -1 none
};

// The width leaves out the terminator: location[41] gives a column of 40 characters.
#define ROT_TEXT(name, field)                                                                                \
    { name, 's', (int)sizeof(gme_rotation_rec::field) - 1, 0, 0, 0, (int)offsetof(gme_rotation_rec, field) }
#define ROT_PCT(name, field)                                                                                 \
    { name, 'd', 0, 0, 100, 0, (int)offsetof(gme_rotation_rec, field) }
#define PERSON_TEXT(name, field)                                                                             \
    { name, 's', (int)sizeof(gme_person_rec::field) - 1, 0, 0, 0, (int)offsetof(gme_person_rec, field) }
// Offset -1 marks a column with nothing stored behind it: gme_field_set refuses it, and
// gme_field_get shows 0 for a number and nothing for a text.
#define REPORT(name, type)                                                                                   \
    { name, type, 0, 0, 0, 1, -1 }

// The order is also the order in the file line, so moving or inserting a column would shift the
// fields of lines already saved.
static const gme_col_rec rotation_cols[] = {
    ROT_TEXT("Location", location),
    ROT_TEXT("Description", description),
    ROT_PCT("FTE", fte),
    ROT_PCT("Weighting", weighting),
    ROT_PCT("IME", ime),
    ROT_PCT("GME", gme),
    ROT_TEXT("CMS Code", cms_code),
};
static const gme_col_rec report_cols[] = {
    REPORT("SSN", 's'),      REPORT("Rotation", 's'), REPORT("Location", 's'), REPORT("Medicaid %", 'd'),
    REPORT("Time %", 'd'),   REPORT("IME %", 'd'),    REPORT("GME %", 'd'),    REPORT("Begin Date", 'd'),
    REPORT("End Date", 'd'), REPORT("Days", 'd'),     REPORT("Medicaid", 'd'), REPORT("Unweighted", 'd'),
    REPORT("IME", 'd'),      REPORT("GME", 'd'),      REPORT("CMS Code", 'd'),
};
static const gme_col_rec person_cols[] = {
    PERSON_TEXT("SSN", ssn),
    PERSON_TEXT("First", first),
    PERSON_TEXT("Middle", middle),
    PERSON_TEXT("Last", last),
    PERSON_TEXT("Suffix", suffix),
    PERSON_TEXT("Med School", med_school),
    PERSON_TEXT("School Code", school_code),
};

static const gme_col_rec *cols; // the table set up, null for none

// The table of a kind and its length.
static const gme_col_rec *table_of(int kind, int *count) {
    switch (kind) {
    case GME_ROTATION:
        *count = (int)(sizeof rotation_cols / sizeof rotation_cols[0]);
        return rotation_cols;
    case GME_FTE_REPORT:
        *count = (int)(sizeof report_cols / sizeof report_cols[0]);
        return report_cols;
    case GME_PERSON:
        *count = (int)(sizeof person_cols / sizeof person_cols[0]);
        return person_cols;
    default:
        *count = 0;
        return nullptr;
    }
}

void ttsetup(int kind) {
    // Kind 0 has no table, so a null cols counts as set up only for that kind.
    if (kind == gme_kind && (cols || !kind)) return;
    gme_kind = kind;
    cols = table_of(kind, &gme_col_count);
    if (kind == GME_FTE_REPORT) term_printf("ttsetup - FTE rept\n");
}

static size_t record_size(int kind) {
    return kind == GME_ROTATION ? sizeof(gme_rotation_rec) : kind == GME_PERSON ? sizeof(gme_person_rec) : 0;
}

// The cast follows gme_kind and not the row itself, so the caller must pass a service record for
// GME_ROTATION and a staff record for GME_PERSON. Other kinds have no slot, so gme_record_of never
// allocates for them.
static void **record_slot(obj_rec *row) {
    if (!row) return nullptr;
    if (gme_kind == GME_ROTATION) return &((service_rec *)row)->gmri;
    if (gme_kind == GME_PERSON) return &((staff_rec *)row)->gme;
    return nullptr;
}

unsigned char gme_tools_on;

// A record counts as soon as it exists, even when its fields are all empty or 0.
int gme_fields_in_use() {
    for (obj_rec *o = service_list; o; o = o->next)
        if (((service_rec *)o)->gmri) return 1;
    for (obj_rec *o = staff_list; o; o = o->next)
        if (((staff_rec *)o)->gme) return 1;
    for (obj_rec *o = page_list; o; o = o->next)
        if (((page_rec *)o)->kind_field == PAGE_GME) return 1;
    return 0;
}

void *gme_record_of(obj_rec *row, int column, int create) {
    void **slot = record_slot(row);
    // Column 0 passes on purpose: gme_record_write uses it to ask whether a record exists without
    // naming a field.
    if (!slot || column < 0 || column > gme_col_count) return nullptr;
    if (!*slot && create) {
        size_t n = record_size(gme_kind);
        *slot = local_alloc(n);
        // Zero filling makes each text empty and each number 0, so storing one field leaves the
        // others readable.
        if (*slot) memset(*slot, 0, n);
    }
    return *slot;
}

const char *gme_column_name(int column) {
    if (!cols || column < 1 || column > gme_col_count) return "GME ?";
    return cols[column - 1].name;
}

// ===========================================================================
// Fields as text
// ===========================================================================

int gme_field_set(obj_rec *row, int column, const char *text) {
    if (!cols || column < 1 || column > gme_col_count || !text) return 0;
    const gme_col_rec &c = cols[column - 1];
    // Tested before gme_record_of, so a refused edit never creates a record.
    if (c.read_only || c.at < 0) return 0;
    char *rec = (char *)gme_record_of(row, column, 1);
    if (!rec) return 0;
    if (c.type == 's') {
        char *field = rec + c.at;
        int n = 0;
        for (; text[n] && n < c.width; n++) {
            char ch = text[n];
            // Each tab or line break becomes one space, as a raw one would split the file line in
            // the wrong place. Text past the width is cut: a 12-character CMS code keeps its first
            // 10.
            field[n] = ch == '\t' || ch == '\r' || ch == '\n' ? ' ' : ch;
        }
        field[n] = 0;
        return 1;
    }
    // Parsing stops at the first character that is no digit, so "50%" gives 50, and an empty text
    // gives 0.
    long v = strtol(text, nullptr, 10);
    if (v < c.lo || v > c.hi) {
        // The nearer bound replaces the value: 150 in a percent column is stored as 100, -5 as 0.
        int bound = v < c.lo ? c.lo : c.hi;
        char msg[160];
        snprintf(msg, sizeof msg,
                 "%ld is outside the allowed range of %d to %d.\r\rI'm going to change the entry to %d...", v,
                 c.lo, c.hi, bound);
        // During a load the message goes to the log instead of a box, its carriage returns turned
        // to spaces so that it stays on one line.
        if (load_depth) {
            for (char *p = msg; *p; p++)
                if (*p == '\r') *p = ' ';
            term_printf("%s\n", msg);
        } else {
            msg_ok(msg);
        }
        v = bound;
    }
    int32_t value = (int32_t)v;
    memcpy(rec + c.at, &value, sizeof value);
    if (!load_depth) redraw_cursor_cell();
    return 1;
}

int gme_field_get(obj_rec *row, int column, char *out, int size) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    if (!cols || column < 1 || column > gme_col_count) return 0;
    const gme_col_rec &c = cols[column - 1];
    const char *rec = c.at < 0 ? nullptr : (const char *)gme_record_of(row, column, 0);
    if (c.type == 'd') {
        int32_t v = 0;
        if (rec) memcpy(&v, rec + c.at, sizeof v);
        // snprintf returns the length it wanted; when the number was cut, the length really held
        // is size - 1.
        return snprintf(out, (size_t)size, "%d", v) < size ? (int)strlen(out) : size - 1;
    }
    if (!rec) return 0;
    int n = 0;
    for (; rec[c.at + n] && n < c.width && n < size - 1; n++) out[n] = rec[c.at + n];
    out[n] = 0;
    return n;
}

// ===========================================================================
// File lines
// ===========================================================================

int gme_record_write(char *out, int size, const char *tag, int kind, obj_rec *record) {
    if (!out || size <= 0) return 0;
    out[0] = 0;
    int was = gme_kind, n = 0;
    ttsetup(kind);
    // Looks without creating, so writing a record that has no GME data leaves it that way and
    // returns 0.
    if (gme_record_of(record, 0, 0)) {
        n = snprintf(out, (size_t)size, "%s=", tag);
        for (int col = 1; col <= gme_col_count && n < size; col++) {
            char text[100];
            gme_field_get(record, col, text, sizeof text);
            // n grows by the full length wanted and may pass size; the loop then stops before size
            // - n could go negative, and n is cut back to the text held.
            n += snprintf(out + n, (size_t)(size - n), "%s%c", text, col < gme_col_count ? '\t' : '\n');
        }
        if (n >= size) n = size - 1;
    }
    ttsetup(was);
    return n;
}

void gme_record_read(int kind, obj_rec *record, const char *line) {
    int was = gme_kind;
    ttsetup(kind);
    // A null line is read as an empty one: the first field is stored empty, which still makes the
    // record.
    const char *p = line ? line : "";
    for (int col = 1; col <= gme_col_count; col++) {
        size_t n = strcspn(p, "\t\r\n");
        char piece[100];
        size_t k = n < sizeof piece - 1 ? n : sizeof piece - 1;
        memcpy(piece, p, k);
        piece[k] = 0;
        gme_field_set(record, col, piece);
        // A line with too few fields ends here, and the columns after it keep their values. A
        // carriage return or line feed also ends it; fields beyond the last column are ignored.
        if (p[n] != '\t') break;
        p += n + 1;
    }
    ttsetup(was);
}

// ===========================================================================
// Site shares
// ===========================================================================

int share_total, share_count, share_found;

int site_share_find(service_rec *r, int site) {
    share_total = share_count = share_found = 0;
    if (!r) return -1;
    int slot = -1, best = 0;
    // The list ends at the first site 0. The loop runs on after a match because share_total and
    // share_count must cover the whole list.
    for (int i = 0; i < SHARE_SLOTS && r->gmsi[i]; i++) {
        share_total += r->gmpe[i];
        share_count++;
        if (site == -1) {
            // Strictly greater, so the first of equal shares wins: 30, 35, 35 gives slot 1. A
            // share of 0 is never chosen.
            if (r->gmpe[i] > best) {
                best = r->gmpe[i];
                slot = i;
            }
        } else if (r->gmsi[i] == site && slot < 0) {
            slot = i;
        }
    }
    if (slot >= 0) share_found = r->gmpe[slot];
    return slot;
}

int site_share_set(service_rec *r, int site, int share) {
    if (!r || site <= 0) return -1;
    int slot = site_share_find(r, site);
    if (slot < 0) {
        if (share_count >= SHARE_SLOTS) return -1;
        // The used slots are contiguous, so the count just taken by site_share_find is also the
        // index of the first free one.
        slot = share_count;
        r->gmsi[slot] = (int16_t)site;
        r->gmsi[slot + 1] = 0;
    }
    // Clamped to 0 to 100. A share of 0 keeps its slot and its site in the list.
    r->gmpe[slot] = (uint8_t)(share < 0 ? 0 : share > 100 ? 100 : share);
    return slot;
}

int site_share_set_balanced(service_rec *r, int site, int share) {
    site_share_find(r, site);
    // Only shares that came to exactly 100 are balanced; a split still being filled in, say 60 and
    // 20, is left alone.
    int was_whole = share_total == 100;
    int slot = site_share_set(r, site, share);
    if (slot < 0 || !was_whole) return slot;
    // Taken from the stored share, after clamping: setting 130 stores 100 and leaves a rest of 0.
    int rest = 100 - r->gmpe[slot];
    int sites = 0, other = 0;
    for (obj_rec *o = site_list; o; o = o->next) {
        sites++;
        if (o->id != site) other = o->id;
    }
    if (sites == 2 && other > 0) {
        // Goes through site_share_set so that the other site gets a slot if it has none: a lone
        // 100 changed to 70 adds the second site with 30.
        site_share_set(r, other, rest);
    } else {
        int only = -1, held = 0;
        for (int i = 0; i < SHARE_SLOTS && r->gmsi[i]; i++)
            if (i != slot && r->gmpe[i]) {
                only = i;
                held++;
            }
        // Only a single other nonzero share can take the rest: 60 and 40 with the first set to 75
        // become 75 and 25. With none or several, the others stay as they are.
        if (held == 1) r->gmpe[only] = (uint8_t)rest;
    }
    return slot;
}

int site_share_main(service_rec *r) {
    if (!r) return 0;
    int slot = site_share_find(r, -1);
    int main_site = slot >= 0 ? r->gmsi[slot] : 0;
    // Returning early on an unchanged site spares the redraw of all cells.
    if (main_site == r->site) return 0;
    r->site = (int16_t)main_site;
    redraw_all_cells();
    return 1;
}
