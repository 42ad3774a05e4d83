// What the section writers share among their files.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"

// A record's mark as an undo snapshot reads it: 1 for every record when the
// snapshot is of the whole schedule (no record's mark is then set for it).
inline uint8_t write_mark(const obj_rec *r) {
    return sch_info.every_record ? 1 : r->mark;
}

// Writes a record row; in a changes-only save where the record has a
// snapshot, snap_values (the same row in the snapshot) is the base. In an
// undo snapshot every row of a marked record is written, whatever with_mark
// (set by the head rows ROW, CVBW and SPLT) says.
void write_record_row(const obj_rec *r, const int16_t *values, const int16_t *snap_values, int n,
                      const char *tag, int with_mark);
// The head lines of a record (NAME, ABBR, ABR2, TYPE, UNID, ID, ROW); in an
// undo snapshot the ID line comes first after the empty line.
void write_record_head(const obj_rec *r, int row_length);
void write_record_head_id(const obj_rec *r, int row_length, int id);
// Writes one section: its line, then each record due in this save.
void write_section(int kind, const char *name, obj_rec *first, void (*write_one)(obj_rec *), bool all);
// Each writes its section of records to the save in progress; 0.
int write_page_section();
int write_service_section();
int write_staff_section();
int write_skill_section();
int write_clinic_section();
int write_line_section();
int write_site_section();
void write_view_flags(const view_content_rec *vc);
void write_link_lines(const xwl_link_rec *x);
void put_negt(const void *base, const tag_row *row);
// XPAY, PAJV, VAJV of persons and lines, each when its array holds a value.
void write_extra_arrays(const obj_rec *r);
// Request lines: "%s=%d %d" with the count of set slots and the selected
// slot, then one line per set slot; nothing when none is set unless always.
void write_request_list(const request_block_rec *q, const char *tag, bool with_kind, bool always);
// A template's lines; personal: a person's template (TPLL carries its line).
// An undo snapshot holds the template rows too, so that undoing the removal
// of a line or a person brings its templates back with it.
void write_template(const line_template_rec *t, bool named, bool personal);
// Note lines of a record's day notes over n day indexes.
void write_notes(const obj_rec *r, int n);

void write_staff(obj_rec *r);
void write_skill(obj_rec *r);
void write_site(obj_rec *r);
void write_xcov_section();
void write_pattern_section();

// Change tracking (changes-only save and snapshots).
int ndchg(obj_rec *r, int kind, int take_snapshot);

// ---- Comparison routines of the changes-only save ----
struct note_rec;
struct day_array_rec;
// 1 when the two pointers differ.
int ptr_diff(const void *a, const void *b);
// A note's changed flag; a note whose settings differ from their saved copy
// gets the flag, and the copy is refreshed.
int note_changed(note_rec *note);
// 1 when a day's chain came or went since base_chains (the snapshot's
// table) was taken, or a note of the chains changed; count days.
int notes_differ(note_rec **chains, note_rec **base_chains, int count);
// Copies count chain heads into *base_holder (made on first use; freed and
// null when chains is null) and clears the notes' changed flags. Returns 1
// when a table was copied.
int copy_note_table(note_rec **chains, note_rec ***base_holder, int count);
// Copies count values of a day row into *base_holder (made on first use).
// Returns 1 when copied, 0 without a row or memory.
int copy_day_row(const day_array_rec *row, day_array_rec **base_holder, int count);
// 1 when the rows differ in their first count values, or only one exists.
int rows_differ(const day_array_rec *row, const day_array_rec *base_row, int count);
