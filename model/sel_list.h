// The InfoBox selection list: the records offered for the cursor cell,
// which typed entry, the InfoBox and the combo boxes of many boxes read.
//
// Up to SEL_MAX entries in three parallel arrays: the record, its id
// (sel_ids holds 0 after the last entry) and a side value (a person's staff
// type or rule answer, else 0). In block schedules a cache key (kind, page,
// cursor cell, list mode, the options that change the answer, and the
// record and list generations) lets a repeated build for the same cell keep
// the list, while lists_changed is clear.
#pragma once

#include <cstdint>

struct obj_rec;
struct service_rec;
struct staff_rec;

enum { SEL_MAX = 500 };

// InfoBox list modes.
enum { SEL_MAY_TAKE = 1, SEL_ALL_STAFF = 2, SEL_DAY_WORKERS = 3 };

extern int sel_ids[SEL_MAX + 1];   // ids of the listed records, 0 after the last
extern obj_rec *sel_objs[SEL_MAX]; // the records themselves
extern int16_t sel_side[SEL_MAX];  // side values
extern int sel_count;

extern unsigned char sel_list_mode;       // InfoBox list mode (1-3)
extern unsigned char infobox_all_staff;   // the InfoBox lists all staff
extern unsigned char xcov_selection;      // the cross-cover box or the shortfall lists people
extern unsigned char sel_internal;        // built for an internal listing: no cursor record added
extern unsigned char sel_block_selection; // the selection is for a block page
extern unsigned char sel_pref_byte;       // the Preferences byte of the cache key
extern unsigned char sel_auto_fill;       // built for automatic filling
// Built for the autoscheduler or a tally tweak: the people who cannot work
// the day (a request, an away day, before their hire or after their quit
// day) are not offered.
extern unsigned char sel_fill_avail;
extern unsigned char sel_avail_check;     // internal listings: availability rules people out
extern unsigned char sel_pattern_fill;    // the option "Pattern &fill call"
extern unsigned char sel_rule_mode;       // the InfoBox's mode byte for Staff-by and Can-cover rules
extern unsigned char sel_conflict_option; // the InfoBox's conflict option (above 1 removes conflicts)
extern int sel_weekend_pair;              // a weekend pairing value, 0 none

// Appends a record with a side value (up to SEL_MAX); 1 when appended.
int sel_list_add(obj_rec *r, int side);
// Appends the people of a provider-group schedule who may take the cursor
// cell of the line.
void sel_add_group_may_take(service_rec *line, int mode);
// Removes the people the fill, the line, its site, the weekend pairing,
// the pools and conflicting shifts rule out (every entry a person).
void sel_filter_for_line(const service_rec *line, int mode);

// Fills the list for a record kind; returns the count.
int build_sel_list(int kind);
// build_sel_list(1) with the cursor column moved to a day's column.
int staff_sel_list_for_day(int jd);
// Empties the list.
void sel_list_clear();
void sel_list_remove(int index, int16_t *side);
void sel_list_drop_obj(const obj_rec *r);
void sel_list_keep_types(const int16_t *side, int from);
void sel_list_add_kind(int kind, int key, int use_key);
void sel_list_add_site_staff(int kind);
void sel_list_add_rows();
void sel_list_add_day_workers();
void sel_list_add_rule_staff(const service_rec *line, int16_t *side, int test);

// The typed-match state of typed entry.
extern int typed_match_index;
extern unsigned char typed_match_a, typed_match_b;
void reset_typed_match();

// What the people lists ask of the rules (availability, conflicts, the
// day-after rules, linked groups), set by the shell at start
// (shell/layer_hooks.cpp); a null hook answers 0 (no person in the
// calendar's linked group, no share, none of the rules' objections).
struct sel_people_hooks_rec {
    int (*staff_active_share)(const staff_rec *s, int x);
    int (*staff_can_work)(staff_rec *s, int index, service_rec *line);
    int (*staff_fte)(const staff_rec *s);
    int (*person_conflicts)(int staff_id, const service_rec *line, int index, int16_t *out, int max);
    int (*check_day_after)(int staff_id, service_rec *line, int index);
    int (*check_day_after_quiet)(int staff_id, service_rec *line, int index);
    service_rec *(*link_next)(const service_rec *line);
};
extern sel_people_hooks_rec sel_people_hooks;
