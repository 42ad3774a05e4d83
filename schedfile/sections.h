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
struct tag_row;

// The record tables in the writer's order, for the reader to walk: each
// row names a tag, its field in the record and its condition; rows with a
// writer routine of their own (TF_CUSTOM) are read by the reader's own rule.
extern const tag_row *const page_tag_table;
extern const int page_tag_count;
extern const tag_row *const service_tag_table;
extern const int service_tag_count;
extern const tag_row *const clinic_tag_table;
extern const int clinic_tag_count;
extern const tag_row *const line_tag_table;
extern const int line_tag_count;
extern const tag_row *const staff_tag_table;
extern const int staff_tag_count;
extern const tag_row *const skill_tag_table;
extern const int skill_tag_count;
extern const tag_row *const site_tag_table;
extern const int site_tag_count;
// Before an undo snapshot is read back into the open document: empties
// every row the snapshot leaves out when it is missing or empty (a clinic
// half-day array the snapshot did not hold is empty after the undo), so
// that the read restores each row of every record as it was. A record's
// own day row is only marked: a whole row read over it replaces every
// value, and snapshot_row_due empties it first for any other kind of row
// line; clear_due_snapshot_rows empties those that no line came for.
void clear_snapshot_rows();
void snapshot_row_due(obj_rec *r, int read_whole);
void clear_due_snapshot_rows();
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
