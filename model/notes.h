// Notes and meetings pinned to the days of a record.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes of a note's settings, from its publish flag to its options.
enum { NOTE_SETTINGS_SIZE = 26 };

// One note or meeting on a day. A record keeps per day index a chain of them
// (obj_rec::notes: NOTE_DAYS chain heads).
struct note_rec {
    uint8_t publish;    // 1 published to Kavri, 0 private
    uint8_t kept;       // a byte kept from the file
    uint8_t color;      // colour index (5: a tally-weight adjustment)
    int32_t span;       // days the note covers
    float adjust;       // tally adjustment
    int32_t recipient;  // a rule id (negative: switched off)
    int32_t start, end; // meeting start and end (quarter hours with 5-minute offsets)
    uint8_t options[2]; // 5-minute offsets of the start and end
    uint8_t changed;    // set by every change; the changes-only save writes the note
    // The settings above (publish to options) as the last snapshot or
    // comparison saw them, so that a change that forgot its flag still counts.
    uint8_t saved[NOTE_SETTINGS_SIZE];
    int32_t start_day;  // the day index at which note_at_day found the note beginning
    char *text;         // heap text
    note_rec *next;     // next note of the day
};

enum { NOTE_DAYS = 1170 };
static_assert(offsetof(note_rec, changed) == NOTE_SETTINGS_SIZE,
              "a note's settings are its saved copy's size");

// Frees every note of a record's chains and the table itself; sets *table to null.
void free_note_chains(note_rec ***table);

// Every note of every record whose recipient is the rule, or the rule
// switched off, loses its recipient. Returns how many did.
int forget_note_recipient(int rule_id);

struct rect_rec;

// Draws a cell's note marker (panels/note_marks.cpp): a triangle in the
// cell's top-left corner in the colour code, filled (in 0 for a private
// note on screen, 16 for a negative weight), with the hover text given or
// the note's tip; with dot a centre dot instead of the tip's squares.
// Returns 1 when drawn. It draws through note_marker_hook, which the shell
// points at the panels' painter at start (shell/layer_hooks.cpp); null draws
// nothing and answers 0.
int draw_note_marker(const note_rec *note, const rect_rec *r, int color, const char *hover, int key = 0,
                     int dot = 0);
extern int (*note_marker_hook)(const note_rec *note, const rect_rec *r, int color, const char *hover, int key,
                               int dot);
