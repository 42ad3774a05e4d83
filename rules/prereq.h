// Prerequisites: before a person may be on a service, the person must have
// spent a minimum number of days on other services. A service keeps up to
// 20 entries (service id, minimum days); a negative minimum makes the entry
// an "or" member of the next one, whose minimum then applies to the days
// of the whole group.
#pragma once

#include "model/records.h"
#include "model/references.h"

// MAX_PREREQS and remove_prereq_slot are the record's (model/references.h).
// 1 when the person meets the service's prerequisites on day number jd,
// else 0 with the complaint in text. A service without prerequisites
// answers 1; a person without days to count, or without a block page of
// the person's staff type, answers 0 with an empty text.
int check_prereq(const service_rec *svc, const staff_rec *s, int jd, char *text, int size);
// Whether some service has a prerequisite.
int any_prerequisites();
// Sets the minimum days of the service's prerequisite prq (added in the
// first free entry when it is not one yet; an entry whose days become 0 is
// removed unless the entry before it is an "or" member). Returns 1 when
// something changed.
int set_prereq_days(service_rec *svc, int prq, int days);
// Makes prq an "or" alternative of the entry for prev: it takes the slot
// after it (the later entries move up) with prev's days, and prev's days
// become -1. Returns prq's slot, -1 when prev is no entry, prq already is
// one or the entries are full.
int add_prereq_alternative(service_rec *svc, int prev, int prq);
// Removes the entry in slot and the "or" members before it; returns how
// many entries went.
int remove_prereq_group(service_rec *svc, int slot);
