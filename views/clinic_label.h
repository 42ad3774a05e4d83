// The clinic label: a small box, open to the right, that marks a person's
// morning or afternoon clinic on a day, with a hover text naming it.
#pragma once

struct staff_rec;
struct win_rec;

enum { CLINIC_AM = 1, CLINIC_PM = 2 };

// Draws the label in colour, 2 x the drawing scale high, with its right end
// 1 pixel past x and its top at y, in the current drawing target, and
// registers the hover text "%s %s Clinic" (the weekday of day index, "AM"
// or "PM"), followed by " at " and the clinic's name when the person's
// clinic that half-day is known, on window with key item; without a window
// nothing is registered. Returns 0.
int draw_clinic_label(win_rec *window, int item, int x, int y, int half, int index, int color,
                      const staff_rec *person);
