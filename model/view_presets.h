// The view presets: 8 presets in each of 4 kinds (plain, Ctrl, Shift and
// Ctrl+Shift click) per schedule, 32 sets of row flags in all.
//
// Every person, service, line, clinic and staff type carries the flags in
// force (view_content_rec::view_flags, indexed by content mode) and a saved
// 6-byte copy per kind and preset (vset, avse, avs2, avs3: kind 0 to 3, 6
// bytes per preset). A switch stores the flags in force into the old
// preset's copy and loads the new preset's copy; the file holds the copies
// and the flags in force, so the writer stores before it writes and the
// reader loads after it reads. The preset and kind change only through the
// switch (select_view_preset in the Content box, or load_view_preset here
// while a file is read).
#pragma once

#include <cstdint>

struct obj_rec;
struct view_content_rec;

enum {
    PRESET_COUNT = 8,
    PRESET_KINDS = 4,
    PRESET_FLAGS = 6,
    PRESET_TALLY_FLAG = 2, // the statistics (counts toward tallies) flag
};

extern int view_preset;             // 0 to 7
extern int view_preset_kind;        // 0 to 3
extern int prev_preset_kind;        // the kind before the last switch
extern int last_preset_mods;        // the modifier bits of the last preset click
extern signed char content_mode;    // what the Content box's list shows and edits
extern uint8_t page_sets_locked;    // the list cannot change which rows the pages show (LOKS)
extern uint8_t same_table_calendar; // the table and calendar views show the same services
extern uint8_t tally_subsets;       // the statistics view tallies chosen staff types with their own presets

// The 6-byte copy of a kind and preset of a record's block; preset < 0
// gives the flags in force. Kind and preset out of range are taken modulo
// their counts. Null for a null block.
uint8_t *preset_slot(view_content_rec *vc, int kind, int preset);

// 1 when the statistics flag takes part in preset switches for records of
// that kind: block schedules, the tally-subsets mode, or the staff list.
int tally_presets_apply(int obj_kind);

// For every record of the list (of that object kind): stores the flags in
// force into the copy (prev_preset_kind, old_preset) and loads those of
// (view_preset_kind, view_preset); old_preset -1 only loads.
void swap_view_flags(obj_rec *list, int obj_kind, int old_preset);
// swap_view_flags over the services, lines, clinics and staff.
void swap_all_view_flags(int old_preset);
// Stores the flags in force into the current preset's copies of every
// record (before a save).
void store_view_preset_flags();
// Takes the preset and kind a file names (a kind above 3 counts as 3) and
// loads that preset's flags into the flags in force (after a read).
void load_view_preset(int preset, int kind);
// Back to preset 1 of kind 0 and the defaults (a new document).
void reset_view_presets();
