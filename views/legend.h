// The page legend below the grid: the cross-cover legend of a block page
// (each marked service's glyph and name), the rows' footnotes laid out in
// columns, and the notes collected from the cells shown.
//
// The page repaint calls it once per pass: the layout pass (drawing off)
// only measures and collects, the painted pass draws, and in export mode it
// writes cells to the export instead.
#pragma once

#include <cstdint>

enum {
    LEGEND_NOTES = 140,     // notes listed at most
    LEGEND_NOTE_TEXT = 200, // characters of one listed note
    FOOTNOTE_LINES = 40,    // footnote lines produced at most
};

extern int legend_y; // baseline of the next legend line

// Draws the legend (draw 1) or measures it with drawing off (draw 0); the
// page's column count is put back at the end and text markup is left off.
// Returns its height.
int draw_legend(int draw);
// The cross-cover section; returns the columns its entries take (0 when it
// shows nothing).
int draw_xcov_legend(int draw);
// The footnote section; previous is the cross-cover section's result.
// Returns the footnotes listed.
int draw_footnotes(int draw, int previous);
// The notes section; returns n + 1 unless exactly one note was listed.
int draw_notes_legend(int draw, int n);
// Line n (from 0) of a footnote text into buf (empty past its last line);
// lines end at carriage returns and, with escapes, at backslash and "r".
void footnote_line(const char *text, char *buf, int size, int n, int escapes);

// The notes the legend lists: the note painter adds each note it shows
// (with its marker colour); the first LEGEND_NOTES are kept, each text and
// colour once.
void legend_add_note(const char *text, int color);
void legend_clear_notes();
int legend_note_count();
// Set by the notes' owner to add the notes of every line's note chains for
// the days in view during the layout pass.
extern void (*legend_collect_notes)();
