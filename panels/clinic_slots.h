// A person's clinic half-days and the rules that decide whether a clinic
// stands on a day.
//
// Each person keeps three day arrays of clinic entries: AM, PM and, while
// the schedule has three slots, evening. An entry is a clinic id in its low
// 12 bits with two flags above it: cancelled by hand (0x1000, kept to show
// the clinic was cancelled) and kept (0x2000: the entry stands wherever the
// cancellation rules would remove it). clinic_slots_mask applies every
// cancellation rule of the schedule to those entries; every view, tally and
// box that asks whether a person holds a clinic asks it.
#pragma once

#include <cstdint>

#include "model/records.h"

// Entry bits of a clinic day array.
enum {
    CLINIC_ID_MASK = 0x0fff,
    CLINIC_CANCELLED = 0x1000,
    CLINIC_KEPT = 0x2000,
    CLINIC_FLAG_BITS = CLINIC_CANCELLED | CLINIC_KEPT,
};

// Result flags and reason words of clinic_slots_mask: bits 0-2 are the
// AM, PM and evening slots.
enum {
    CSM_DROPPED = 0x08,      // a slot was cancelled (shown on the tracked clinic page)
    CSM_HAND_CANCEL = 0x10,  // an entry cancelled by hand was seen
    CSM_NO_ROTATION = 0x80,  // reason code: the rotation allows no clinics
    CSM_HOLIDAY = 0x100,     // reason code: clinics are closed on the holiday
    CSM_CALL = 0x200,        // reason word: call day or post call
    CSM_RULE = 0x400,        // reason word: the Cancel clinics rule
    CSM_REQUEST = 0x800,     // reason word: a special request
    CSM_KEPT_NOTE = 0x10000, // a kept entry stood where the request or call test looked
};

// Mode values of clinic_slots_mask besides a plain permission.
enum { CSM_MODE_ROTATION = -1, CSM_MODE_KEPT_CHECKS = -2 };

// The reason code of the last call (CSM_NO_ROTATION or CSM_HOLIDAY, 0 none).
extern int clinic_reason;
// The reason word of slots 1..3 (index 0 unused), written when one slot is asked.
extern int32_t clinic_slot_reasons[4];
// The slots that held a counted entry before any rule (the raw mask) and
// the mode the last call used, left for the caller.
extern int clinic_raw_mask;
extern int clinic_mode_used;

// The clinic slots (bit 0 AM, bit 1 PM, bit 2 evening) of the person on day
// number `day` after every cancellation rule. mode -1 takes the clinic
// permission of the person's rotation that day, -2 does the same and also
// runs the request and call checks where a kept entry exists, any other
// value is the permission itself (0 none). slot 0 asks every slot, 1..3 one.
// On the clinic page with "Track cancelled clinics" cancelled slots stay in
// the result with the flags above. 0 without a person or a day.
int clinic_slots_mask(staff_rec *person, int day, int mode, int slot);
// The same, or 0 when the result carries CSM_DROPPED or CSM_HAND_CANCEL.
int clinic_slots_plain(staff_rec *person, int day, int mode, int slot);
// clinic_slots_mask with the rotation's permission, for the views: with
// reason non-null it gets the asked slot's reason word (slot 1..3) joined
// with the call's reason code.
int clinic_slots_explained(staff_rec *person, int day, int slot, int32_t *reason);
// Whether writing the person's id at position `index` of a service's day
// array `values` changes the person's clinic slots on `day`; 0 when the
// person holds none that day.
int clinics_change_if_assigned(staff_rec *person, int index, int day, int16_t *values);
// Clears each slot bit (bit 0 AM, 1 PM, 2 evening) whose entry on the day
// names no existing clinic. Returns the remaining bits.
int known_clinic_slots(const staff_rec *person, int day, int slots);

// The schedule's clinic slots per day: 2 (AM, PM) or 3 (with evening).
int clinic_halves();
// The AM (slot 0), PM (1) or evening (2) array of a person, or null.
day_array_rec *clinic_day_array(const staff_rec *p, int slot);
// Makes the missing AM and PM arrays, and the evening one while the
// schedule has three slots. Returns 0 when an array could not be made.
int ensure_clinic_day_arrays(staff_rec *p);

// The record the panels work on: in a call schedule's person view the
// person shown; on a block page or the clinic page (not transposed) the
// record of the cursor row; else the cursor cell's record when it shows
// staff; else null.
obj_rec *current_row_record();
// Clears the rule-result cache of the person (of all staff when null); the
// day range is that of the Cancel clinics results the cache holds.
void clear_person_day_arrays(staff_rec *person, int first, int last);
// Whether a change of a person's clinics shows as a highlight of the
// person's cells: the "clinics on service pages" option on a page of
// services, or a transposed calendar.
int clinic_highlight_on();
// Byte n of the view flags of the current page in a block schedule or the
// all-staff view; otherwise of the first block page (0 when none).
int block_page_view_flag(int n);

// ---- Continuity clinics ----

// The clinic the person holds most often over the AM and PM arrays (plain
// entries 1-239): the result when it is held at least 10 times and no other
// clinic is held as often; else 0.
int continuity_clinic(const staff_rec *person);
// The weekly slot (slot x 10 + weekday, Sunday 0) in which the person holds
// the clinic most often, counted from day index 30 for 1135 days; the first
// on a tie, 0 when none.
int continuity_slot(const staff_rec *person, int clinic);
// Writes the clinic into the slot's array (slot / 10: 1 PM, 2 evening, else
// AM) on every day of the slot's weekday, from day index 30 for 1105 days.
void fill_continuity_slot(staff_rec *person, int clinic, int slot);

// ---- Clean-ups ----

// Clears the cancelled bit of every entry of all staff from the current
// page's publish day on. Returns the number of entries changed.
int reinstate_cancelled_clinics();
// Removes every AM and PM entry, Monday to Saturday, from the first
// unpublished day of the current page on, whose weekday and slot are not in
// the person's weekly pattern; tells the user how many. Returns the count.
int delete_noncontinuity_clinics();
