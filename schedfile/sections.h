// The record sections of the schedule file: pages, services, staff, staff
// types, clinics, cross-cover groups, shift lines, patterns and sites, each
// opened by an empty line and "SECT=" + its name, written only when its list
// has a record to write; and the data-part lines of change tracking.
#pragma once

// Writes every record section in the file's order to sch_fp.
void write_record_sections();
// DELN and SORT lines of the data part (change tracking).
void write_change_lines();
// Number of person records.
int count_persons();
