// Day-after rules: which lines a person should not work on the day of an
// assignment and the days after it, the linked service groups (a service
// whose lines are filled as one group), and the test every assignment runs.
//
// A line's should-not list (DAID with day bits DADZ: bit j, j days after;
// j weeks with the line's by-week flag) is turned by build_rule_links into
// links both ways: a link (other line O, offset c) of line L says that a
// person on O on day i - c may not be put on L on day i. The links live
// beside the records, grow as needed and are rebuilt after every change of
// the lists; check_day_after walks them.
#pragma once

#include <cstdint>

#include "model/assign.h" // day_after_running
#include "model/records.h"

// One built link.
struct day_link_rec {
    int16_t other;  // the linked line's id
    int16_t offset; // day offset (times 7 with the by-week flag)
};

// 1 per staff id below 2400 whose person has a Sequence rule.
extern uint8_t seq_staff_map[2400];

// Rebuilds seq_staff_map and, in call and shift schedules, every line's
// linked-group fields.
void link_service_groups();
// Rebuilds every line's links from the should-not lists (dropping ids that
// name no line from the lists).
void build_rule_links();
// Appends a link (other, offset) to the line, and with it every later
// member of other's linked group when other is a group's first line.
void add_rule_link(service_rec *line, service_rec *other, int offset);
// Bit 0 when both lines belong to one linked group; with CODI set and
// either in a group, bit 1 when their shift hours overlap.
int same_link_group(const service_rec *a, const service_rec *b);
// The lists changed and the links wait for their rebuild: the next read
// of the links rebuilds them.
void mark_day_links_stale();
// Rebuilds the links when they are marked stale.
void refresh_day_links();
// The line's links (count in *n), or null; rebuilt first when stale.
const day_link_rec *line_links(const service_rec *line, int *n);
// A line's place in its linked group: 0 none, 1 the first line, 2 and on.
int link_position(const service_rec *line);
// The first line of the line's group, or null.
service_rec *link_first(const service_rec *line);
// The next member of the line's group, or null.
service_rec *link_next(const service_rec *line);

// 0 when putting the person on the line on the day index breaks nothing; a
// positive run length when the person's Sequence rule makes a run too long;
// -1 when the person would hold two lines of one linked group; else the
// 1-based number of the first link broken; minus the run length when only a
// too-short run was found.
int check_day_after(int staff_id, service_rec *line, int index);
// The same with the tested day counted as worked.
int check_day_after_quiet(int staff_id, service_rec *line, int index);
// The add-on rule of the line's entry for the other line (or any line),
// the day bit and the should-work flag; 0 when none.
int find_day_after_rule(const service_rec *line, const service_rec *other, int day_bit, int should_work);
// Whether the line's any-line add-on entry of the bit and flag serves other
// lines too: -1 for no line or no id; 255 when the line has no such entry;
// 1 when a line other than other_unid's has the bit in the flag's list;
// else 0.
int any_line_entry_shared(const service_rec *line, int other_unid, int day_bit, int should_work);
// Removes the line's add-on entry for (other_unid, bit, flag) and deletes
// its rule; an any-line entry no other line shares becomes other_unid's
// entry first. The removed rule's id, 0 when there was none.
int remove_day_after_rule(service_rec *line, int other_unid, int day_bit, int should_work);
// Drops every line's add-on entries that name the rule (a rule being
// deleted). Returns how many went.
int forget_addon_rule(int rule_id);

// day_after_running, raised while the should-work assignment runs, is cell
// assignment's (model/assign.h).
// After an assignment of the person to the line on the day index: puts the
// person on the partner lines of the line's should list on the days its
// bits name (bit k, k days later), passing over days a partner is not
// staffed (unless the same day is a holiday the partner works) and days on
// which an add-on rule of the entry does not hold; partners with should
// lists of their own are followed in turn, each line once. Returns the
// number of days assigned.
int run_day_after(int index, service_rec *line, int staff_id);

// After a schedule file is read: clears the rule of every note whose rule
// is gone (logged), drops add-on entries that name no line or rule or carry
// a bad bit or flag (with their rules), and deletes every Add-on rule that
// no entry or pattern names (logged "Zap unused ao/mtg rule"). Returns the
// number of entries and rules removed.
int clean_rules_after_load();
