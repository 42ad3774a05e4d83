// Hover regions of windows: a text shown while the mouse rests over a
// rectangle.
//
// Each region is a hotspot record (kind 5) of the object store holding its
// text, rectangle, kind and key; nothing is registered while printing or
// while the layer only measures.
#pragma once

#include "model/rect.h"

struct win_rec;

// Registers a hover text for a rectangle of a window; returns 1, or 0 when
// refused (printing, measuring, no text, or the store is full).
int add_hotspot_rect(win_rec *window, const char *text, int kind, int key, const rect_rec *r);
// Removes the window's hover regions (only those inside r when given).
void remove_hotspots(win_rec *window, const rect_rec *r);
