// The object store: the open schedule as twelve singly linked lists of
// records, one per kind, found by kind and id.
//
// The store owns every record from new_obj until delete_obj, free_obj_list
// or clear_schedule; everyone else keeps ids or borrowed pointers. Lookups
// walk the kind's list from its head. Kinds outside 0-11 and kind 3 (which
// has no list) are never found and never created; id 0 names no record; a
// null or empty text matches nothing; lookups never create.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/records.h"

// ---- Store state ----

extern obj_rec *page_list, *staff_list, *service_list, *skill_list, *hotspot_list, *xcov_list, *line_list,
    *pattern_list, *clinic_list, *site_list, *rule_list;
// The list head variables by kind (null for kind 3). Another year's lists
// can be swapped in by saving and restoring the twelve heads.
extern obj_rec **const obj_lists[OBJ_KINDS];
// Two-letter web codes and file section names by kind (null for kinds
// without).
extern const char *const obj_codes[OBJ_KINDS];
extern const char *const obj_sections[OBJ_KINDS];

extern int32_t next_obj_id[OBJ_KINDS]; // the id the next new record of a kind gets
extern int32_t nuid;                   // the next unique id (header NUID)
extern obj_rec *found_obj;             // found or created by the last lookup or new_obj
extern const char *found_text;         // the text through which the last text lookup matched
extern obj_rec *found_prev;            // the record before the one find_obj_prev found
extern int match_count;                // entries marked by the last match_objs
extern obj_rec *held_list;             // deleted records kept while changes are tracked
extern obj_rec *ost_list;              // staff taken from a linked schedule
extern obj_rec ***list_tails;          // while reading: twelve tail pointers for new_obj, or null
extern int load_depth;                 // raised while the file reader runs
extern unsigned char lists_changed;    // a list changed since the selection list was built
extern unsigned char lines_changed;    // the line list changed
extern unsigned char abbr_match;       // text lookups also compare displayed abbreviations
extern int cleared_documents;          // documents cleared while one was open
extern int page_extract;               // a single page opened as an extract (":Pg" and a number)

// Generation counters: caches compare them with the value they were built at.
extern int32_t assign_change_count; // day assignments changed
extern int32_t list_change_count;   // list order or membership changed
extern int32_t record_change_count; // records added, removed or retyped

// ---- Sizes and kinds ----

// Bytes of a record of the kind, 0 for kinds without records.
int obj_size(int kind);
// 1 when records of the kind take a unique id.
int kind_has_unid(int kind);
// The view-content block of a record of kinds 1, 2, 4, 7 and 9, else null.
view_content_rec *obj_view_content(obj_rec *r, int kind);

// ---- Lookups ----

obj_rec *find_obj(int kind, int id);
obj_rec *find_in_list(int id, obj_rec *first);
obj_rec *find_obj_prev(int kind, int id);
// find_obj; for staff a miss is looked up in ost_list too (*from_side set to 1).
obj_rec *find_obj_or_ost(int kind, int id, int *from_side);
obj_rec *find_obj_uid(int kind, int32_t unid);
obj_rec *find_in_list_uid(int32_t unid, obj_rec *first);
// Id of the first record whose name equals text exactly, 0 if none.
int find_id_by_name(int kind, const char *text);
// find_id_by_name that sets found_obj and found_text; with groups set, a
// service text holding "&" that names no service is looked up among the
// cross-cover groups.
int find_obj_by_name(int kind, const char *text, int groups);
// The lookup behind typed entries: exact name, then (kinds 0, 1, 2, 7, 9)
// the name ignoring case, or with abbr_match the displayed name ignoring case.
int find_obj_by_text(int kind, const char *text);
// find_obj_by_text; for staff a miss also compares names without blanks, lower-cased.
int find_staff_by_text_loose(int kind, const char *text);
// Toggled by the M key of a popup list (shell/popup_state.h): text lookups
// skip the plain-name pass.
extern unsigned char loose_match;
// 1 while neither abbr_match nor the popup's loose-match switch is on: text
// lookups then compare names only.
int text_match_switches_off();
// Copies a text without blanks, lower-cased, into buf (NAME_SIZE bytes):
// the form find_staff_by_text_loose compares last.
void squeeze_lower(const char *text, char *buf);
// With flags 1, find_obj_by_text. Otherwise marks the entries of the
// kind's selection list whose name (or displayed name) the text begins
// (ignoring case); returns the only match's id, with bit 4 of flags the
// first match's; else 0. match_count gets the number of matches.
int match_objs(int kind, const char *text, int flags);
enum { MATCH_EXACT = 1, MATCH_FIRST = 4 };
const char *obj_name(int kind, int id);
obj_rec *first_obj(int kind);
obj_rec *last_obj(int kind);
// The first block page whose staff type is skill_id, or null.
page_rec *find_skill_page(int skill_id);

// ---- The index behind the lookups ----

// find_obj and find_obj_uid answer from an index by kind, id and unique id
// that the store keeps with its own changes. Code that gives a record a new
// id or unique id in place calls obj_index_rekey for it; obj_index_forget
// drops a kind's index (rebuilt on the next lookup). A record linked in or
// renumbered without telling is still found (a miss walks the list), only
// more slowly.
void obj_index_rekey(int kind, obj_rec *r);
void obj_index_forget(int kind);
void obj_index_forget_all();

// The last record of a kind's list (null when empty). Each list keeps it,
// trusted while it still ends the list; code that takes
// a record out of a list by hand calls obj_tail_forget. obj_tail_forgets
// counts by kind every record taken out or freed (by the store or by hand
// through obj_tail_forget), for indexes kept beside a list. obj_list_appended
// tells of a record linked in after the last one.
obj_rec *obj_list_last(int kind);
void obj_list_appended(int kind, obj_rec *r);
void obj_tail_forget(int kind);
extern int32_t obj_tail_forgets[OBJ_KINDS];

// The records of a kind's list in list order, for passes over a long list:
// walked one record after another, a list of thousands of large records
// waits on the memory at each, while a pass along an array of them asks
// for the records well ahead. The records made one after another are
// gathered as they are appended (a record freed by the store empties its
// kind's array, so that it holds no freed record; one unlinked stays until
// the next walk). walk_records goes along the array while it is the list,
// and along the links from the first record where it is not, gathering the
// rest again; either way in list order.
std::vector<obj_rec *> &obj_list_gathered(int kind);
// The gathered array, made the list first: valid until the list changes.
const std::vector<obj_rec *> &obj_list_records(int kind);

// How many records ahead a pass along the array asks the memory for the
// next ones: enough to cover the memory's wait at a few nanoseconds of
// work per record.
enum { WALK_AHEAD = 24 };

// Calls visit(r) for every record of the kind's list in order, asking the
// memory for the bytes at `offset` (and the link) of the records
// WALK_AHEAD places ahead. visit must not link, unlink or free records of
// the kind.
template <class F> void walk_records(int kind, size_t offset, F visit) {
    // The list leads, the array only tells where the next records are (its
    // size is read again after each visit: a walk inside a visit may gather
    // it again).
    std::vector<obj_rec *> &v = obj_list_gathered(kind);
    obj_rec *r = first_obj(kind);
    size_t i = 0;
    for (; r && i < v.size() && v[i] == r; i++) {
        if (i + WALK_AHEAD < v.size()) {
            __builtin_prefetch((const char *)v[i + WALK_AHEAD] + offset);
            __builtin_prefetch(&v[i + WALK_AHEAD]->next);
        }
        visit(r);
        r = r->next;
    }
    if (i < v.size()) v.resize(i);
    for (; r; r = r->next) {
        v.push_back(r);
        visit(r);
    }
}

// ---- Creation, deletion, order ----

// Creates a record with the kind's defaults, appended to its list; returns
// its id (0 on failure) and leaves it in found_obj.
int new_obj(int kind, const char *name);
page_rec *new_page(int type, int rows, int cols);
obj_rec *unlink_obj(int kind, int id);
// Unlinks and frees (or, while changes are tracked, holds) a record;
// returns it as a success flag, or null when there was none.
obj_rec *delete_obj(int kind, int id);
// Releases one record with everything it owns; a snapshot copy releases
// only its day arrays.
void free_obj(obj_rec *r, int kind, int is_snapshot);
// Releases every set text of groups x 16 heap-text pointers and leaves them
// null (a page's 32 view passwords are two groups).
enum { TEXT_GROUP = 16 };
void free_str_array(char **texts, int groups);
void free_obj_list(int kind);
void free_held_objs();
// Moves record a before (mode 0), after (mode 1) or into the place of
// (mode 2) record b; mode 0 with b 0 moves a to the end. Returns 0.
int move_obj(int kind, int a, int b, int mode, int row);
// A row drag (views/drag_state.h) asks for the rows' assignments to move
// with them: move_obj then swaps the two rows' day arrays too.
extern unsigned char drag_moves_days;
void swap_day_arrays(obj_rec *a, obj_rec *b);
void reverse_service_order();
void recount_next_ids();
// 0 when the staff come in unbroken runs per staff type in the order of
// the staff-type list, 2 otherwise.
int check_staff_grouping();
void assign_group_indexes();
void add_line_to_prefs(obj_rec *line);
// The entry of two parts ("ICU | Wards" or "ICU / Wards") into the cursor's
// multi-day block cell: each part, trimmed, is found or created as a record
// of the cell's kind and written over its half of the block column. Refused
// with a message on single-day columns and for more than two parts.
// Returns 1 when it wrote.
int set_split_cell_text(const char *text);
// Resets the document: every list empty, every next id 1, nuid 1, no
// current page, the year range empty and the academic start month 7.
void clear_schedule();
