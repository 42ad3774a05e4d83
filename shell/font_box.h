// The "FONT" tool box: the face and pixel size of the schedule font.
//
// Typing or choosing in either combo applies half a second after the last
// change (the main window's timer 19), as one undo step; a size outside 6
// to 72 is no change, so a half-typed number does nothing.
#pragma once

struct win_rec;

// Controls of "FONT".
enum { FONT_SIZE_COMBO = 1137, FONT_FACE_COMBO = 1145 };
constexpr int FONT_APPLY_MS = 500;

extern win_rec *font_box_hwnd;

// Opens the box over the main window (an open one gets the focus) and sets
// its open flag; the closer ends it and clears the flag.
void font_box_open();
void font_box_close();
// Shows the schedule font's face and size in the combos; nothing while the
// box is closed.
void font_box_refresh();
// Applies a face and a size: a null face means the face combo's text, a
// size of 0 the number typed in the size combo. A size in 6 to 72 that
// differs from the font's, or a face that differs, is recorded as one undo
// step and applied (the page redrawn); otherwise nothing happens. Returns 1
// when something changed.
int font_box_apply(const char *face, int size);
// The schedule font's face (never null: the default face when none is set).
const char *schedule_font_face();
