// The "Post a note" box (PNOTE): the cursor day's note or meeting, typed in
// its text field, with buttons that delete it (or clear old notes), publish
// it or keep it private, colour it, stretch its span, move it between the
// shift and the person, pick its recipients and set its meeting time.
// Modeless, one at a time; its open byte outlives the run.
#pragma once

struct win_rec;

enum {
    PNOTE_TEXT = 1318,
    PNOTE_DELETE = 1319,
    PNOTE_PUBLISH = 1320,
    PNOTE_PRIVATE = 1321,
    PNOTE_COLOR = 1312,
    PNOTE_MORE_DAYS = 1313,
    PNOTE_FEWER_DAYS = 1314,
    PNOTE_ATTACH = 1498,
    PNOTE_RECIPIENTS = 1499,
    PNOTE_NEW_LIST = 1500,
    PNOTE_ALL_STAFF = 1501,
    PNOTE_TIME = 1502,
};

extern win_rec *note_box_hwnd; // the box, null while closed

// Focuses the box when open, else creates it. Returns 1 when it is open.
int open_note_box();
// Ends the box (refused during a tutorial). Returns 1 when it closed.
int close_note_box();
// 1 while the box is open.
int note_box_open();
// On the person view: gives the cursor day's note the tally-weight tag
// (making the note when the day has none) and opens the box with the caret
// at the end of the text, where the weight is typed.
void edit_weight_adj_note();
// The colour button's pick: the quadrant of the point inside the button (0
// top left, 1 top right, 2 bottom left, 3 bottom right), 4 with Ctrl; it
// becomes the note's colour, or the default colour without a note.
int note_box_hit(int x, int y, int width, int height, int ctrl);
// The recipients of the current note: 3 switches the list off or on, 2
// picks a list (switching an off list on), 1 offers the first list of all
// staff, 4 a new list, else the note's own list in the Rule Writer.
// Returns 1 when the recipients changed.
int note_cycle_recipient(int kind);
struct rule_rec;
// The first recipient-list rule (with all_staff, the first whose first
// condition lists all staff, kind 50), or null; *count gets the number of
// recipient lists.
rule_rec *first_recipient_rule(int all_staff, int *count);
// The id of a rule.
int rule_id_of(const rule_rec *r);
// The name of the recipient rule (a negative id: the same list switched
// off), "--" when there is none.
const char *recipient_rule_name(int id);
// Opens the Rule Writer on recipient lists at the rule (flags 0x8000: a new
// list). Returns the rule it ends on, 0 none.
int pick_recipient_rule(int rule_id, int flags);

// note_box_refresh (panels/refresh_boxes.h) shows the cursor day's note.
