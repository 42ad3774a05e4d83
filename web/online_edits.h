// Online edits: changes made at the Kavri service after the last upload
// (swaps, assignments, custom times, notes, new staff) come back as "OLED="
// lines in the data part of a downloaded schedule, and the reader hands each
// value to apply_oled, which replays it on the loaded schedule.
//
// A value is told apart by its first character and prefix: an edit record
// (first character not A-Z), "SyncTm:", "PUBJ=", "SXF:" (a whole line's
// assignments, in text or binary form) or "MEVH=" (new staff or services).
// Every value comes from the peer: each field is cut to its place and every
// day index is checked before a day array is written.
#pragma once

#include <cstdint>

struct staff_rec;

// Edits and SXF lines applied since the last load, and the span of days
// (day numbers) they touched.
extern int oled_applied_count;
extern int oled_first_day, oled_last_day;
// Bit 1: a block schedule's person days were changed by a range edit; bit 8:
// a clinic half-day on the days of the current page changed.
extern int oled_flags;
// The service's sync time ("SyncTm:"), sent back with uploads: the
// header's OLET value itself.
extern int &oled_sync_time;
// A MEVH line created a person; a record was created or a line's active
// days moved, so that the boxes want a refresh after the merge.
extern unsigned char staff_added;
extern unsigned char merge_refresh;

enum {
    OLED_BLOCK_DAYS = 1,  // oled_flags: block person days changed
    OLED_CLINIC_PAGE = 8, //   a clinic half-day of the current page changed
    SXF_MAX_VALUES = 800, // values one SXF line may give
    MEVH_MAX_DATES = 20,  // "A=" dates one MEVH line may keep
};

// A parsed edit record. Texts are cut to their fields.
struct oled_rec {
    int32_t jd;           // first day
    int32_t unused1;      // read, not used
    int32_t row;          // unique id of a line, or minus a person's
    int32_t unused2;      // read, not used
    char label[16];       // read, not used
    int32_t kind;         // A
    int8_t mask, step;    // C: layer mask and step in days
    char d_text[22];      // D: not used
    int32_t last_jd;      // E
    int32_t h_value;      // H: not used
    char note[1401];      // N or n
    uint8_t has_note;     // an N or n field was given
    uint8_t note_private; // it was n
    int32_t who;          // S (0 none)
    uint8_t has_who;      // an S field was given
    int32_t prior;        // the number after "S-" (who had the shift before)
    uint8_t has_prior;    // one was given
    uint8_t keep_note;    // "S-" right after a TAB: the day's note stays
    char time[20];        // T
    int32_t split_uid;    // s: partner and takeover slot
    int32_t split_slot;   //
    uint8_t has_split;    //
    int32_t third_uid;    // t: third person and second takeover slot
    int32_t third_slot;   //
    uint8_t has_third;    //
};

// Applies one OLED value (the text after "OLED="). An edit text applied
// since the last load is skipped.
void apply_oled(const char *value);
// Forgets the applied edit texts.
void free_oled_list();
// Edit texts applied since the last load.
int oled_applied_texts();
// oled_applied_count, or 0 when the current page's rows are services, lines
// or clinics and its days do not meet the span the edits touched.
int oled_count();

// Parses an edit record into e (zeroed first). Returns 1 when its four
// leading numbers were read, else 0.
int parse_oled(const char *text, oled_rec *e);
// Reads "7a-3:30p": start and end in quarter hours and their 5-minute
// offsets (0-2). Returns 1 when both parts were read.
int parse_oled_times(const char *text, int *start, int *end, int *start_off, int *end_off);
// Skips blanks and digits; returns where they end.
const char *skip_oled_numbers(const char *p);
// Applies a parsed edit record.
void apply_oled_edit(const oled_rec *e);
// A range edit of a person's days (kinds 2 and 9).
void apply_oled_assignment(int svc_uid, int person_uid, int first, int last, const char *note, int priv,
                           int mask, int step);
// An SXF line (the text after "SXF:"); binary values are read from the open
// schedule file right after the line. Returns 1 when applied, else 0.
int read_sxf_line(const char *text);
// A MEVH line (the text after "MEVH="). The set-up is finished for the
// new people by finish_new_staff.
void apply_mevh(const char *value);
// Finishes the set-up (no current page for the call) when MEVH lines were
// applied since the last call; the reader calls it once its lines are read.
void finish_new_staff();
// Called by the reader at the end of a load; it has nothing to do.
void check_msga_majority();

// The person of a unique id (through the store's index); null when none.
staff_rec *uid_staff_table(int32_t unid);
