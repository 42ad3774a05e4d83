// The tally engine's entry points that the data model calls.
#pragma once

#include <cstdint>

#include "tally/compute.h"

struct obj_rec;
struct staff_rec;

// Frees every tweak record and empties the tweak list.
void clear_tweaks();

// What the day status text needs from the layers above the tallies, set by
// the shell at start (shell/status_hooks.cpp); a null hook leaves its part
// of the text out.
struct status_hooks_rec {
    // The painters' row list of the current page (other: the other kind's).
    obj_rec *const *(*row_list)(int other);
    // 1 while the view is exported as tab text.
    int (*tab_export)();
    // The name of the person's clinic in a half-day (1 morning, 2
    // afternoon, 4 evening) of a day index, or null.
    const char *(*clinic_name)(const staff_rec *p, int which, int index);
    // The lines of loaded schedules of other groups that the person works
    // on the day index: their names and their schedules' names, at most
    // max; returns how many.
    int (*linked_lines)(const staff_rec *p, int index, const char **lines, const char **scheds, int max);
};
extern status_hooks_rec status_hooks;
// Applies the current page's day range as the view span (the panels' set_view_span),
// set by the shell at start; null does nothing.
extern int (*view_span_hook)(int flags);
// The tally-weight adjustment (points) the notes of a record's day carry,
// set by the shell at start; null counts none.
extern double (*note_weight_hook)(const obj_rec *r, int index);
enum { VIEW_SPAN_NO_REPAINT = 1 };

struct win_rec;
struct draw_item_rec;

// What the "View &Tally by..." box needs from the layers above the tallies,
// set by the shell at start; a null hook does nothing.
struct period_box_hooks_rec {
    int (*draw_button)(win_rec *dialog, int id, const draw_item_rec *di); // paints an owner-drawn button
    void (*load_colors)();                                                // takes the system's colours
    void (*toolbar_button)(int code);                                     // repaints a toolbar button
    void (*infobox_item)(int id);                                         // repaints an InfoBox control
    intptr_t (*command)(uintptr_t command, intptr_t arg);                 // runs a command
};
extern period_box_hooks_rec period_box_hooks;
