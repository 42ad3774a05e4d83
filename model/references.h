// Reference counts: how often a record's id is used by the day arrays, and
// the clearing of every use before a record goes.
#pragma once

#include "model/records.h"

// Day indexes of the first and last use found by the last count (first
// starts at 1165, last at 0); read for the removal question.
extern int ref_first_index, ref_last_index;

enum { REF_COUNT = 1, REF_CLEAR = 2 };

// A service's prerequisite entries (service id, minimum days; the rules'
// rules/prereq.h reads them): the most it keeps, and the removal of entry
// n, the later entries moving down.
enum { MAX_PREREQS = 20 };
void remove_prereq_slot(int16_t (*pq)[2], int n);

// How many day-array entries use the id: a service (kind 2) in the
// persons' day arrays (block schedules: the day array, or with xc_layer the
// cross-cover array; call schedules: away codes 7, 8 and 9), a person
// (kind 1) in the lines' day arrays, a clinic (kind 9) in the persons'
// morning, afternoon and evening clinic arrays; other kinds 0. Every record
// whose array holds the id gets mark 1. Mode REF_CLEAR clears every use.
int count_references(int kind, int id, int mode, int xc_layer);
// Counts the entries 1-1164 of an array equal to the id (flag bits
// 0x1000 and 0x2000 stripped when strip is set), marks the record, clears
// them in REF_CLEAR mode, widens the first and last index and adds 1 to
// *counter when any was found. Returns the number of entries.
int count_value_uses(day_array_rec *days, int id, int mode, int *counter, obj_rec *r, int strip = 0);
// The same for call-schedule day codes: entries whose kind (low four bits)
// is an away code 7, 8 or 9 and whose id part (value >> 4) is the id.
int count_code_uses(day_array_rec *days, int id, int mode, int *counter, obj_rec *r);
// Removes every reference to a record that lives outside the day arrays:
// spouse and alter-ego links, rule conditions, pools, standby and
// staffing-requirement lists, sites and preferred lines, member and
// combined-service links, conflicts, day-after lists, cross-cover groups
// and block assignments. Run before the record is deleted, so that a later
// record given the same id inherits nothing.
void clear_other_refs(int kind, int id);
