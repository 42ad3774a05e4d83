// Request tables: a person's 80 special-request slots and, in the same
// shape, the document's 80 holidays (first day, number of days, kind, text,
// and the selected slot). Used slots stay packed at the front: the first
// free slot (first day 0) ends them.
#pragma once

#include <cstdint>

#include "model/records.h"

// 1-based slot of the first used slot (scanning stops at the first free
// one) whose days cover the day number; 0 none or no person.
int request_at_day(const staff_rec *s, int jd);
// The same over any table.
int table_slot_at(const request_block_rec *t, int jd);
// Used slots up to the first free one.
int count_used_slots(const request_block_rec *t);
// Moves every used slot down into the first free slot before it, keeping
// their order (the selection follows its slot).
void pack_requests(request_block_rec *t);
// Exchange-sorts the used slots by first day (equal days keep their order);
// the selected slot follows its request.
void sort_requests(request_block_rec *t);
// Frees every used slot and packs the table; with keep_future slots that
// begin after the schedule's first day stay.
void clear_past_requests(request_block_rec *t, int keep_future);
// Puts a one-day entry at the day into the first free slot with the kind and
// selects it. Returns the 0-based slot, or -1 when the table is full.
int add_table_slot(request_block_rec *t, int jd, int kind);
// Frees one slot (first day 0, text released) and clears the selection.
void free_table_slot(request_block_rec *t, int slot);
// Adds 1 per request day to counts over [first, first + n) of day indexes
// below 1161, and stores each day's note pointer in notes (when given);
// with clear both are zeroed over the range first. Requests beginning two or
// more days before the schedule's first day are skipped.
void count_requests_by_day(const staff_rec *s, uint8_t *counts, const char **notes, int first, int n,
                           int clear);
// The people of a service with requests on the days they work it: counts
// over [first, first + n) (cleared first; day indexes below 1165) gets every
// request of the service's people (those whose staff type the service
// allows, everyone when it names none) on the days each works it; people
// and days (when given, room for SERVICE_REQUESTS_LISTED + 1) list each
// person and day that added a request, ended by 0. Returns how many pairs
// were listed.
enum { SERVICE_REQUESTS_LISTED = 198 };
int count_service_requests(const service_rec *svc, uint8_t *counts, int *people, int *days, int first, int n);
// The text of a slot: its dates ("%s to %s", or with weekday set "%s, %s"
// for one day) and its note, broken into lines after punctuation when long.
void format_request(const request_block_rec *t, int slot, char *out, int size, int with_weekday);

// The request kinds' colours (kind 0 to 4).
extern const uint8_t request_kind_colors[5];
