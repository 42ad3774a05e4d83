// The small flags a row heading carries beside its name: a staff type's
// request-by-day and contact flags, a person's contact flags and a line's
// "Who's on" marks. They are drawn by the notes' info markers, which live
// above the views; the shell sets the hook at start.
#pragma once

struct obj_rec;
struct rect_rec;

// Draws the flags of the row's record hanging from (x, y) and returns how
// many it drew; whos_on says whether a line's "Who's on" marks are wanted.
// Null draws none.
extern int (*heading_flags_hook)(const obj_rec *row, int x, int y, int whos_on);
// The flags of a row heading cell, from its top-left corner; on screen
// only. Returns how many were drawn.
int draw_heading_flags(const obj_rec *row, const rect_rec *cell);
