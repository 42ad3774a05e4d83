// The tool boxes around the main window, as one table: each box's template,
// its saved place and open flag in the settings block, its window and its
// opener and closer.
//
// Boxes open at exit reopen at start in the table's order, move with the main
// window, and all close when a schedule is closed or replaced.
#pragma once

#include <cstdint>

#include "model/shell_hooks.h"
#include "shell/box_common.h" // skill_gate

struct win_rec;

struct tool_box_rec {
    const char *name;   // the box as the user knows it
    const char *tmpl;   // its dialog template
    uint8_t *open_flag; // in the settings block
    int32_t *saved_pos; // top-left corner (x, y) in the settings block
    win_rec **window;   // the box's window global, null while closed
    void (*opener)();   // null while the box is not in the program
    void (*closer)();
};

enum { TOOL_BOX_COUNT = 42, BOX_INFOBOX = 41 };

extern tool_box_rec tool_boxes[TOOL_BOX_COUNT];
extern unsigned char reopening_boxes; // set while boxes reopen at start

// Opens or closes the box of table index i by its open flag.
void do_toggle_tool_box(int i);
// The table index of a box by its template name, -1 for none.
int do_tool_box_index(const char *tmpl);
// Reopens the boxes that were open at the last exit.
void reopen_tool_boxes();
// Moves every box (and the saved place of every closed one) by the delta.
void move_tool_boxes(int dx, int dy);
// Moves one box; with no window only the saved place moves. Returns 1.
int move_box(win_rec *w, int dx, int dy, int32_t *saved_pos);
// Closes every box and clears its open flag.
void do_tool_windows_close();
// Whether the InfoBox is open: its window and its open flag.
int do_infobox_is_open();
// 1 when a beginner should not open the named box yet: the "SKILIM" box
// tells so, and its "Next skill level" button (1196) lifts the limit.
enum { SKILIM_NEXT_LEVEL = 1196 };
extern win_rec *skilim_hwnd; // the "SKILIM" box while it is up
int do_skill_gate(const char *box_name); // skill_gate (shell/box_common.h) calls it
