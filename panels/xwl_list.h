// The link lists of other groups' schedules that the web service sends for
// the staffing-link box: the schedule list (web operation 10) and the
// target list of one schedule (operation 11).
//
// A list is lines separated by CR or LF, each of 4 to 209 characters: an
// id, a TAB and a name, optionally a TAB and two years separated by a
// blank, and a TAB and a text. Longer lines are dropped and texts cut to
// their fields: the list comes from a peer.
#pragma once

#include <cstdint>

#include "model/text.h"

struct win_rec;

// The last schedule list the service sent (a heap text), with the login
// and the account id (SIID) it came with; the last target list.
extern heap_str xwl_list_cache;
extern heap_str xwl_target_cache;
extern char xwl_cache_login[24];
extern char xwl_cache_sid[20];
// "\t%d|%s" of every schedule with a fourth field (id, text).
extern heap_str link_id_list;
// The rest of an "FNAM=" line of the list.
extern heap_str xsched_links;
// While set, the schedule list goes into this combo of another box (no
// "-- by individual --") instead of the staffing-link box's.
extern win_rec *xwl_fill_combo;

// The web service's side, joined at start (null without the service): runs
// web operation op (10 the schedule list, 11 the targets of the schedule
// id group, 0 none); the account id (SIID) of the service's last reply.
extern int (*xwl_web_op)(int op, int group);
extern const char *xwl_reply_sid;

// The item data of an entry: the id in the low 16 bits, and from the two
// years (each used only above 2000 and below 3000, and only when it fits)
// year - (today_year - 4) in bits 16-19 and 20-23.
int32_t xwl_link_item_data(int id, int y1, int y2, int today_year);
// Takes a link list (n bytes) into the schedule combo (targets 0) or the
// target combo (1) of the box, or into xwl_fill_combo. Returns the number
// of entries taken.
int xwl_parse_link_list(const char *text, int n, int targets);
// Fills a combo from the list file the service left in the temporary file:
// the first line is a heading, every further line gives its first quoted
// text (lines are read up to 220 characters); then "-- Select --", chosen.
// Returns the number of names.
int fill_combo_from_list_file(win_rec *combo);
