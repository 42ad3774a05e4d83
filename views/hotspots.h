// Hover regions of windows: a text shown while the mouse rests over a
// rectangle, and for the main window the click command of a hot spot.
//
// Each region is a hotspot record (kind 5) of the object store: its text
// (up to 256 characters, the first part and its continuation), rectangle in
// the owner's client pixels (sides inclusive), kind (low 16 bits the hover
// kind, high bits the click flags) and key. Records removed go to a free
// list and are taken again before new ones are made. Nothing is registered
// while printing, measuring, probing or while region changes are
// suspended; a region of a kind outside 300-340 that exists already is
// reused with the new text.
#pragma once

#include "model/rect.h"

struct win_rec;
struct hotspot_rec;

extern unsigned char hotspot_suspend;  // region changes are suspended (probing, a copy, another year's load)
extern unsigned char hotspot_to_front; // the calendar painter's regions go to the head of the list
extern unsigned char hotspot_refuse;   // a size drag or a modal drag runs: nothing is registered

// Registers a region for a rectangle of a window; with clip given, only
// when the rectangle meets it. With flag HOTSPOT_REPLACE a region of the
// same window, kind, key and rectangle is given the text instead. Returns
// the region's id (that of the region reused), or 0 when refused or when
// nothing was registered.
enum { HOTSPOT_REPLACE = 1 };
int add_hotspot(win_rec *window, const char *text, int kind, int key, int x1, int y1, int x2, int y2,
                const rect_rec *clip = nullptr, int flag = 0);
int add_hotspot_rect(win_rec *window, const char *text, int kind, int key, const rect_rec *r,
                     const rect_rec *clip = nullptr, int flag = 0);
// Removes the window's regions; with a rectangle only those that meet it
// or lie wholly outside the client area.
void remove_hotspots(win_rec *window, const rect_rec *r);
// Removes every region whose kind's low 16 bits are kind.
void remove_hotspots_kind(int kind);
// The id of the window's first region (in list order) that holds the mouse
// position, 0 when none.
int hotspot_at(win_rec *window);
// Moves the window's regions (with key not 0 only those of that key).
void move_hotspots(win_rec *window, int key, int dx, int dy);
// The rectangle of the first region whose kind's low 16 bits are kind; 0
// when there is none.
int hotspot_rect_of_kind(int kind, rect_rec *out);
// Puts a record that is no longer in the list on the free list.
void free_hotspot(hotspot_rec *h);
