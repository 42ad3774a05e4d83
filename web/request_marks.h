// The request shadow: which days a merged requests packet changed, so that
// the changed cells can be shown.
//
// Before a person's request days are first overwritten in a merge (or
// edited on a cell) the day values are kept in the person's shadow, the
// earlier shadow in the high byte; after the merge each day keeps in
// bit 0 of its high byte whether the day's availability changed.
#pragma once

struct staff_rec;

// Keeps the person's day values before a change, once per merge (the
// person's mark byte says it was done). Returns 1 when marked now.
int mark_request_changes(staff_rec *s);
// After the merge: the shadow keeps, per day, whether the availability
// changed. Nothing without a shadow.
void finish_request_changes(staff_rec *s);
// 1 when the last merge changed the day's availability (bit 0 of the
// shadow after the merge).
int request_day_changed(const staff_rec *s, int index);
// 1 when the person has a shadow.
int has_request_shadow(const staff_rec *s);
// Drops the person's shadow (null: every shadow): the person is freed or
// the document cleared.
void forget_request_shadows(const staff_rec *s);
