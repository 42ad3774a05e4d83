// The record sections of the schedule file: pages, services, staff, staff
// types, clinics, cross-cover groups, shift lines, patterns and sites, each
// opened by an empty line and "SECT=" + its name, written only when its list
// has a record to write; and the data-part lines of change tracking.
#pragma once

// Writes every record section in the file's order to sch_fp.
void write_record_sections();
// DELN and SORT lines of the data part (change tracking).
void write_change_lines();

struct obj_rec;
// The section filter of undo snapshots: 1 outside them; inside, 1 only when
// some record from first on is marked.
int section_has_marks(const obj_rec *first);

// ---- Change tracking ----

// With change tracking on, snapshots every record (pages, staff, services,
// staff types, lines, patterns, clinics, cross-cover groups, sites, rules);
// 1, or 0 when tracking is off (sch_info.track_chgs).
int snapshot_records();
// Records found changed and deleted records announced per kind in the last
// save; cleared by clear_change_counters at the start of a save.
extern unsigned char changed_per_kind[12];
extern unsigned char deleted_per_kind[12];
void clear_change_counters();
// Set by "SORT=%d >": the kind's order changed, an order pass is due. While
// order_pass_running is set the SORT lines carry the lists' unique ids.
extern unsigned char order_changed[12];
extern unsigned char order_pass_due;
extern unsigned char order_pass_running;
