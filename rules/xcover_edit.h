// Editing the cross cover of the cursor cell: who gives cross cover there,
// writing a choice of rotations into the people's cross-cover layer, and
// applying one choice to every cell of a rotation ("Apply to all...").
#pragma once

#include <cstdint>

#include "model/cross_cover.h"

enum { XC_CHOICE_MAX = 120, XC_HALF_DAYS = 8 };

extern int xc_service;                       // the rotation the cross-cover box works on (0 none)
extern unsigned char xc_halves;              // 1 "Apply changes to 1st half of block", 2 the 2nd half
extern unsigned char xc_half;                // the half last used, 1 or 2
extern unsigned char xc_chosen[XC_GROUP_BASE]; // per rotation id: marked in the box's list (not saved)

// The rotation of the cursor cell on a block page (the row person's
// assignment in the cursor block), or null.
service_rec *xcover_cursor_rotation();
// The givers at the cursor: on a block page with the cursor on a rotation
// cell the rotations of that cell's cross cover (xcover_services); with
// service rows shown and the cursor on a staff cell of a "From" rotation's
// row (a line's row counts for its service), the people whose cross-cover
// value that day includes the rotation and whose own rotation that day is a
// "To" rotation, filtered by kind (1 rotations whose call type is not
// positive, 2 those whose call type is positive or that are shift
// rotations, 3 all); ids_out (may be null, room for max) then gets each
// person's own rotation, and the people enter the selection list. At most
// max - 1 entries; out (and ids_out) end with 0. Returns the count.
int xcover_givers(int16_t *out, int max, int kind, int16_t *ids_out);
// Applies the rotations marked in xc_chosen to the cursor cell of the
// rotation xc_service: for a "To" rotation the row person's value, for a
// "From" rotation the value of every person of the page's staff type on a
// "To" rotation in the cursor block. The people concerned get their mark;
// with write the values are written, each write an undo step. Returns the
// count of chosen rotations (the box enables "Clear" on it).
int apply_xcover_choice(int write);
// The two passes of "Apply to all...": every cell of every block page (all
// set) or of the current page where the rotation xc_service stands gets
// the current choice; the first pass marks, then one undo step, then the
// second pass writes. Cursor and page are restored. Returns the count of
// cells applied.
int xcover_apply_everywhere(int all);
// "Apply to all...": asks in a popup for every staff type or the page's,
// then xcover_apply_everywhere. Returns the cells applied, 0 when no choice.
int xcover_set_apply(int pos);
