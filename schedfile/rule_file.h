// The rule section of the schedule file: its writer (sv_logic) and the
// reader of its rule lines, side by side so that a change of the format is
// one change.
//
// A rule is written as its record head, "RCST=" with the Rule Writer's
// selection, "PRVR=" when published, then per condition "RCON=" with its
// eight header integers, "RUHD=" with its note and its ids as a "CODA" day
// row; a Coverage rule named "Off pager" adds "ROFP=" (not read back).
#pragma once

#include <cstdint>
#include <cstdio>

struct rule_rec;

// Writes the rule section body to fp (null: sch_fp). Before writing it
// sorts the rules by name and drops ids of deleted records from the
// conditions (logged). Returns 0.
int sv_logic(FILE *fp);
// Reads one line of a rule record (tag of 4 characters, the value after
// "="); CODA takes its code bytes from fp. Returns 1 when the tag is a rule
// line, 0 otherwise.
int read_rule_line(rule_rec *r, const char *tag, const char *value, FILE *fp);
// Ends the reading of a rule record (the next lines belong to no condition).
void end_rule_record();
// Stores the Rule Writer's selection read from an RCST line.
void set_rule_cursor(const int32_t *values);
// 32-bit sum of signed bytes of the rule's head and its conditions.
int32_t rule_checksum(const rule_rec *r);
