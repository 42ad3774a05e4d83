// The "Requested days off" boxes (template "DZOFF"): one for the requests
// of the current row's person (table 0), one for the holiday table (table
// 1), each a list of the table's slots with the selected slot's note, "+",
// "-", the colour swatch or the holiday's check box, and scroll bars that
// move the slot's first day and change its length. Also the modal
// "Assign..." box that turns a request into days of a service.
#pragma once

#include <cstdint>

#include "model/records.h"

struct draw_item_rec;
struct win_rec;

extern win_rec *requests_hwnd[2];
// The selected slot of each box (-1 none).
extern int8_t request_sel[2];

// Kinds of draw_small_button.
enum { SB_PLUS = 1, SB_MINUS = 2, SB_SWATCH = 3, SB_CHECK = 4, SB_LETTER = 5 };

// Opens the requests box, or focuses it when open.
void show_requests_dialog();
// Opens the holidays box with no slot selected, or focuses it. Returns 1.
int show_holidays_dialog();
// Ends a box (its hover regions go) and clears its open flag.
void close_requests_box(int table);
// Closes the holidays box as close_requests_box does.
void close_holidays_dialog();
// Refills a box from its table (nothing while it is closed): the caption,
// the tips, one item per used slot, the selected slot. Returns 1 when the
// box is open.
int fill_requests_list(int table);
// Selects a slot (-2 the current selection again, -3 stores the note field
// into the selected slot).
void select_request_slot(int table, int index);
// The text of a list item: "[%d days, ]weekday date[ to weekday m/d]",
// then a tab and the note.
void format_request_item(int table, const request_block_rec *t, int slot, char *out, int size);
// The step of a held scroll arrow: the counter rises by 2 a click up to
// 100, the step is counter / 10 + 1 (so at most 11 days).
int scroll_step(int *counter);
// The owner-drawn small buttons: "+", "-", the colour swatch, the check box,
// a letter (the first character of the button's text); colour is the sign's
// colour code (for SB_CHECK: 1 checked), grey when the button is disabled.
void draw_small_button(const draw_item_rec *di, int kind, int colour);
// The Assign box of the person's request in slot (person id in the low 16
// bits, the slot in the upper 16); with auto_apply, when an assignment was
// applied before in this run, it applies at once. Returns 1 when applied.
int show_assign_dialog(int person_and_slot, int auto_apply = 0);
