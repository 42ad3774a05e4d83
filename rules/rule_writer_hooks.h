// The Rule Writer's picture hooks: the mouse and keyboard hooks that live
// while the box is open, dragging nodes, the right-button menu and its
// actions (copies of a node or a rule, section titles and paging
// templates), and the typing timers.
//
// The picture itself is drawn by the views (views/rule_picture.cpp), which
// hand the box their painter and hit test through the two hooks below.
#pragma once

#include <cstdint>

#include "platform/rect.h"

struct cond_node;
struct draw_item_rec;

// The last hit test: the node hit (null none), which half of its box the
// point lies in (1 left, 2 right), and the insertion x a drag would use.
struct rule_hit_rec {
    cond_node *node;
    int half;
    int insert_x;
};
extern rule_hit_rec rule_pic_hit;

// Set by the views at start: the picture's painter (MSG_DRAWITEM of the
// button) and its hit test (a point in the button's client coordinates;
// makes the hit node cur_cond and returns its chosen kind, 0 none).
extern int (*rule_paint_hook)(const draw_item_rec *di);
extern int (*rule_hit_hook)(const point_rec *p);

// Hook state.
extern uint8_t writer_dragging; // 0 no, 1 or 2 the half of the node pressed
extern uint8_t writer_typing;   // digits are being typed into the selected node's value

// Installs (on > 0, once) or removes the box's mouse and keyboard hooks.
void writer_hooks(int on);
// A move while dragging: the dragged node moves towards the node under the
// mouse (at most 8 places). The point is in the picture's client coordinates.
void drag_cond(point_rec p);
// Selects the kind combo's entry for a kind (0: the node under the mouse).
void select_kind_at_mouse(int kind);
// What a key does to the Rule Writer (the keyboard hook's work): 1 when
// the key was used.
int writer_key(int vk, int shift);
// Timer 47: typing ends, the results are recomputed.
void writer_typing_ended();
// Timer 54: every cell repainted, typing ends, the results recomputed.
void writer_repaint_timer();

// ---- The right-button menu ----

// The menu's items for the current selection (null-ended), in the texts
// shown; returns how many.
int writer_menu_items(const char **items, int max);
// Acts on the chosen item's letter. Returns 1 when something was done.
int writer_menu_act(int letter);
// Appends a copy of the selected node with the list's current choices.
cond_node *writer_copy_cond();
// Copies the current rule through the schedule file's rule section: a new
// record named "Copy of %s" with the next rule id and unique id becomes
// current. Returns its id, 0 on failure.
int writer_copy_rule();
