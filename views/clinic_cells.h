// The cells of a clinic layer: one person on one day, drawn as two or three
// half-day lines (morning, afternoon, evening), each with the clinic the
// person holds, whether it is staffed, why it was cancelled, and the state
// marks of the day.
//
// What each half-day holds is worked out by the caller; these routines only
// draw it and explain it in hover texts.
#pragma once

#include <cstdint>

#include "model/rect.h"
#include "model/records.h"
#include "platform/rect.h"

enum {
    CLINIC_HALVES_MAX = 3,
    // Bits of a half-day's state flags (the staffed-lines mask).
    CLS_DELETED = 0x10,
    CLS_ROTATION = 0x80,
    CLS_HOLIDAY = 0x100,
    CLS_RULE = 0x200,
    CLS_RULE_WRITER = 0x400,
    CLS_REQUEST = 0x800,
    // Bits of a person's clinic day state.
    CDS_REQUEST = 1,
    CDS_CALL_DAY = 2,
    CDS_PENDING = 4,
    CDS_HELD = 8,
    CDS_MARKED = 0x80,
    CDS_ASSIGNED = 0x200,
    CDS_CANCELLED = 0x400,
    CDS_ANY = 0x68f,
};

// One half-day of a clinic cell.
struct clinic_half_rec {
    service_rec *clinic;              // the clinic held, or null
    uint8_t staffed;                  // the assignment counts
    uint8_t reinstated;               // cancelled and manually reinstated
    uint16_t flags;                   // CLS_ bits
    int16_t custom_start, custom_end; // custom clinic times in quarter hours, -1 none
};

// The cursor-match highlight's fill of each half-day for the next
// draw_clinic_cells (0 none); the painter sets it per cell.
extern uint8_t clinic_hl_fill[CLINIC_HALVES_MAX];

// Options of the clinic layer that change what a cell shows.
struct clinic_cell_opts {
    uint8_t day_state;      // the clinic-day-state option: state marks of the day
    uint8_t call_day;       // the call-day option
    uint8_t show_cancelled; // show cancelled clinics (also on paper)
    uint8_t shown_half;     // the half-day the layer shows (0 morning)
    uint16_t day_flags;     // the cell's clinic day state (CDS_ bits), set per cell
    // Flag teammates who hold a clinic at the same time (the InfoBox's
    // same-time flag sets it; 0 until that option exists), leaving out
    // pooled services.
    uint8_t same_time, same_time_nopool;
};
extern clinic_cell_opts clinic_opts;

// What the cancellation rules leave of a person's clinics on day number
// `day`: bits 0-2 the AM, PM and evening slots, with 0x08 (a slot dropped)
// and 0x10 (an entry cancelled by hand) where the page tracks cancelled
// clinics. slot 0 asks every slot, 1..3 one, and then its reason word (the
// CLS_ bits) goes to *reason. The clinic parts own the rules; the shell
// sets the hook.
extern int (*clinic_slots_hook)(staff_rec *person, int day, int slot, int32_t *reason);
// The slots the person holds on a day index after the rules (slot 0 of the
// hook): 0 without the hook or outside the days.
int clinic_slots_held(staff_rec *person, int index);
// Whether the person's clinic in half-day `half` (0 AM, 1 PM, 2 evening) of
// a day index stands after the rules; *flags gets the reason's CLS_ bits
// when it does not (CLS_DELETED for an entry cancelled by hand).
int clinic_half_staffed(staff_rec *person, int half, int index, uint16_t *flags);

// The reason a half-day is not staffed, by its state flags (the first bit
// of the table that is set): the hover text and the colour of its mark.
const char *clinic_reason_text(int flags, int *mark_color);
// Appends a same-time clash "Same clinic time as %s %s teammate %s." to a
// list (entries apart by "\r"); once the list is past 80 characters the
// next clash only ends it with "& others...". Returns 1 when the entry was
// added.
int clinic_clash_add(char *list, int size, const char *service, const char *type, const char *name);
// The same-time clashes of a person's half-day on a day index: every other
// person who works the person's service that day (or, unless nopool, one
// pooled with it) and holds a clinic in the same half-day, collected into
// out as clinic_clash_add does. Returns the number of clashes found.
int clinic_same_time_text(const staff_rec *person, int half, int day, int nopool, char *out, int size);
// The hover of a custom clinic time: "%s to %s\r%g hour%s".
int clinic_hours_text(int start_q, int end_q, char *out, int size);
// The hover of a clinic outside its weekdays.
int clinic_weekday_text(const service_rec *clinic, int jd, char *out, int size);
// The export text of a cell: the captions of the staffed half-days (every
// half-day with a clinic with show_cancelled), joined by sep. Returns its
// length.
int clinic_cell_export_text(const clinic_half_rec *halves, int n, const char *sep, char *out, int size);

// Paints the cell: the lines, the cursor's line, the reason marks, the
// clinic hours dot, the weekday rule and the captions, with their hover
// texts. day is the cell's day index. Returns 0.
int draw_clinic_cells(const clinic_half_rec *halves, int n, const rect_rec *r, point_rec pos, int is_cursor,
                      staff_rec *person, int col, int row, int day);
// Paints a person's clinic state of a day (flags CDS_ bits) and returns
// the fill colour it used (0 none); nothing unless a bit of CDS_ANY is set
// and the person has days.
int draw_clinic_state(staff_rec *person, const rect_rec *r, int day, int flags);
