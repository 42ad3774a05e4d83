// The day-after rules box ("DAR"): for the cursor row's line, the days
// after an assignment on which a person should not work (mode 0) or should
// work (mode 1) each line of the page. Modeless, one at a time.
#pragma once

#include "rules/box_refresh.h"

struct win_rec;
struct service_rec;

enum {
    DAR_LIST = 1337,
    DAR_TEXT = 1342,
    DAR_OFF = 1345,
    DAR_ON = 1346,
    DAR_BY_WEEK = 1083,
    DAR_COL_WIDTH = 20
};

extern win_rec *dar_hwnd;      // the box, null while closed
extern unsigned char dar_mode; // 0 should-not ("Off rules"), 1 should ("On")

// The line the box edits: the cursor row's line on a call or shift page
// outside the person view, not a member of a combined service; else null.
service_rec *dar_line();
// Toggles day bit `day` of the line's entry for other in the mode's list
// (added when missing, dropped when no bit is left); a click on the line's
// own row at day 0 sets nothing. The links are the caller's to rebuild.
// Returns the entry's bits after the change, -1 when nothing could change.
int dar_toggle(service_rec *line, service_rec *other, int day, int mode);
// Ctrl-click on the cell of other's row and day bit: the Rule Writer opens
// on the line's add-on rule for (other, bit, mode), or a new Add-on rule is
// made and recorded in the first free add-on entry. Returns the rule's id,
// 0 when there is none.
int edit_day_after_rule(service_rec *line, service_rec *other, int day_bit, int mode);
// The Rule Writer's apply-to-all-shifts button: the add-on entry the last
// edit_day_after_rule named switches between its other line and any line
// (-1), when both lines still exist. Returns the entry's other-line value
// after the switch, 0 when nothing switched.
int toggle_any_line_rule();
// A plain click that would clear the day of other's entry: when an add-on
// rule governs it, the Rule Writer shows the rule and, unless it is an
// any-line rule other lines share, "Clear the rule and its add-on rule?"
// is asked; yes removes the entry and its rule and closes the Rule Writer.
// 1 when the day may be cleared, 0 for no, -1 for cancel.
int dar_confirm_clear(service_rec *line, service_rec *other, int day, int mode);
// Ctrl+Alt-click: empties the line's should-not and should lists; the
// links follow a second later.
void clear_day_after_lists(service_rec *line);
// For a line of a linked group: entries naming members of its group become
// every member with the bits the line has for itself, and every other
// member gets a copy of the should-not list.
void spread_over_link_group(service_rec *line);
// The box's changes rebuild the day-after links a little later, so a run
// of clicks (a Shift-click over every row) rebuilds them once: the main
// window's day-links timer, restarted by each change. Until it fires a
// read of the links rebuilds them, so none is answered from stale links.
void rebuild_links_later(int ms);
// The day-links timer: the links rebuilt when stale and, outside the person and
// all-staff views, every cell repainted and every view refreshed.
void rebuild_links_now();
// The line shown on row n (from 0) of the box's grid, null past its rows
// or while the box is closed; dar_item_code gives that line's id, 0 none.
service_rec *dar_nth_service(int n);
int dar_item_code(int row);
void show_dar_dialog();
// Closes the box, and the Rule Writer when the box opened it.
void close_dar_dialog();
// The Rule Writer closed: a Rule Writer the box opened is no longer open,
// and the grid shows the add-on rules as they are now.
void dar_writer_closed();
// 1 while a Rule Writer the box opened is open.
int dar_writer_flag();
// dar_refresh (rules/box_refresh.h) refills the box.
