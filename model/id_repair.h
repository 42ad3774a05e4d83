// Id repair after loading: ids are the references between records (day
// arrays hold service, staff, line and group ids; lists inside records hold
// site, staff-type, line, pool and rule ids). These routines change one
// record's id with every reference to it, give duplicates new ids, map the
// lines' file ids onto the ids they were given, verify unique ids and drop
// references to records that no longer exist. Each change is logged.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

// v without the flag bits 0x1000 and 0x2000.
int strip_day_flags(int v);
// Replaces every old by new among count 16-bit values (from element 1 when
// count is a day array's length, element 0 holding the owner).
void id_replace(int16_t *list, int count, int old_id, int new_id);
// Replaces every old by new among the values from "from" up to, not
// including, "to" (a stretch of one array).
void id_range_replace(int16_t *from, int16_t *to, int old_id, int new_id);
// Call-schedule day values of code 6 or 7 whose id part is old become new.
void id_replace_coded(int old_id, int new_id, int16_t *days, int count);
// Removes every occurrence of id from a 0-ended list of at most count
// entries (and the same positions of parallel, when given).
void id_list_remove(int16_t *list, int count, int id, int16_t *parallel);
// Removes the ids that name no record of the kind; returns how many went.
int drop_missing_ids(int count, int kind, int16_t *list, int16_t *parallel);

// A server instruction "kind id unid new_id new_unid": the record of that
// kind, id and unique id takes the new id and unique id. Refused (and
// logged) when the record is missing, its unique id differs, or the new id
// or the new unique id already names another record of the kind. Returns 1
// when applied.
int reid(const char *line);
// Per-kind id changes with every reference.
void chg_hid(staff_rec *person, int new_id);
void chg_skid(skill_rec *type, int new_id);
void chg_sid(site_rec *site, int new_id);
// A service's id: its old id goes to old_id; persons' day values (block
// schedules: the id itself in the day and cross-cover arrays; call
// schedules: away codes 7 to 9), pool lists, block schedules' cross-cover
// members and the lines whose service it is follow.
void chg_rid(service_rec *service, int new_id);
// A cross-cover group's id (as stored: 10000 + number in block schedules)
// with the persons' values naming it; call-schedule persons' snapshots keep
// the old value so that a changes-only save sees the change.
void chg_xcid(int old_id, int new_id);
// A clinic's id: clinics' pool lists and the persons' clinic half-days
// (flag bits kept).
void chg_clid(service_rec *clinic, int new_id);
// A rule's id: page notes sent to it, persons' TGTR and SEQR, lines' rule
// slots, patterns' slot rules and the rule itself.
void chg_ruleid(rule_rec *rule, int new_id);

// Packing: the records of the highest ids move into the lowest free ids,
// one at a time, each through its chg_ routine; the kind's next id becomes
// the highest used id + 1. With check set they only count. Each returns the
// number of free ids found below the highest used one.
// Services, then the lines numbered after them (lines keep their file id in
// old_id for fix_xln_refs). Not while a single page is opened.
int pack_rids(int check);
// Persons: block schedules, or call schedules whose next id is above 2399.
int pack_hids(int check);
// Sites of call schedules whose next site id is above 239.
int pack_site_ids(int check);
// Clinics of block schedules whose next clinic id is above 199.
int pack_clinic_ids(int check);
// Cross-cover groups no person uses (or that repeat an id met before) are
// deleted with zap, else their change byte says they are unused; when the
// ids run above 1500 with 501 free below, the top ones move down.
void repl_xcid(int zap);
// Cross-cover group numbers are below this.
enum { XCID_LIMIT = 32768 };
// The same with the group numbers the persons' days use already known
// (XCID_LIMIT entries, 1 where used).
void repl_xcid_of_use(int zap, const std::vector<unsigned char> &in_use);

// Lines keep the id new_obj gave them and their file id in old_id; maps
// every reference to a file id onto the line's id. Returns the number of
// lines whose id changed.
int fix_xln_refs();
// Gives every record that repeats an earlier record's id the kind's next id
// (its name marked " XX" or " XXXXXX") and every record without a unique id
// a new one. Returns the number of records renumbered.
int fix_dup_ids(int kind);
// Verifies the unique ids (none above nuid, none repeated). On a fault the
// user may keep the ids ("Skip ID Reset?"); else repeated ones get new
// unique ids. Returns 0 when the ids were sound, 1 after a fault.
int check_unids();
// Clears the shift lines' rule slots that name no rule.
void zap_missing_rule_refs();
// Call schedules: away-service day values (codes 7, 8, 9) naming no service
// are cleared. With group_use, the same pass over the days notes the
// cross-cover group numbers they use, for repl_xcid_of_use (left empty in
// block schedules, whose groups are in other rows).
void zap_missing_service_refs(std::vector<unsigned char> *group_use = nullptr);

// What an open learns of a person's day row while the row is fresh in the
// cache, so that zap_missing_service_refs need not read every row again:
// whether a value of codes 7 to 9 names a service past the ones numbered
// from 1 without a gap, or id 0, and whether a value of code 5 (a
// cross-cover group) is there. A note counts
// only for the person and the array it was taken of, and only while
// nothing but the reader has written the rows: anything else that writes
// an away value into a person's days in between forgets the notes
// (day_row_notes_forget), and so does freeing a person. A row with a group
// value is always read, so renumbering groups leaves the notes standing.
// zap_missing_service_refs uses them once.
// day_row_notes_begin starts a read (usable: a fresh open), day_row_note
// notes the person's base row after a read of it.
void day_row_notes_begin(int usable);
void day_row_note(const obj_rec *person);
void day_row_notes_forget();
// Drops ids of missing records from the lines' staff-type lists and the
// services' pool lists.
void clean_id_lists();
// Load-time clean-up of references to records that are gone: lines whose
// pattern is missing get call type 4, persons lose missing sites, services
// a missing site (the unassigned site -1 stays), block-schedule service
// names lose trailing blanks, staff types with id 0 get new ids. Records
// themselves are never deleted here.
void zap_lost_objects();
