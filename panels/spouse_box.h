// The "Spouse" (SPOUSE) and "Alter ego" (AEGO) boxes: a person's link to a
// spouse on the same staff, with the same-day call preference, and to an
// alter ego whose schedule joins the person's calendar at Kavri. Both links
// are kept on the two people; modeless, one each.
#pragma once

struct win_rec;
struct staff_rec;

enum {
    SPOUSE_COMBO = 1203,
    SPOUSE_PREFER = 1204, // "Prefer same-day call"
    SPOUSE_AVOID = 1205,  // "Avoid same-day call (kids)"
    AEGO_LINK = 1500,     // "Link to another schedule..."
};

extern win_rec *spouse_hwnd, *aego_hwnd;
extern int spouse_changes; // spouse links changed this run (at most 100)
extern unsigned char aego_used;

int open_spouse_dialog();
void close_spouse_dialog();
int open_aego_dialog();
void close_alter_ego_box();
// Gives the person the spouse id (0 none) and, on call pages with spouse
// highlighting, highlights the old and new spouse (and with redraw the
// person). Returns the old spouse id.
int set_spouse(staff_rec *p, int id, int redraw);
// Links the person and a new spouse both ways: the old spouse and the new
// spouse's previous spouse are unlinked. Returns 1 when anything changed.
int marry(staff_rec *p, int id);
// The same for alter egos.
int link_alter_ego(staff_rec *p, int id);
// On call pages with spouse highlighting: highlights the person's spouse.
void highlight_spouse_pair(int person_id);
// refresh_spouse_box (panels/refresh_boxes.h): 0 the spouse box, 1 the alter ego box.
