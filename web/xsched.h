// Linked schedules: other groups' schedules held in memory beside the open
// one (cross-schedules), and the links of this schedule's persons to their
// persons there.
//
// A downloaded schedule names, in its XEFL line, the other schedules its
// persons refer to ("|section^schedule|..."); get_xeschs fetches each once
// ("Gets=<name>.sch"), reads it with the schedule reader into an empty set
// of lists and keeps those lists in an xsched_rec for the rest of the run.
// A person's "LinkTo" contact entries ("<name> in <section>") are then
// resolved to a person of the cross-schedule that carries that section
// name; each hit is a link node of the person. The views, availability and
// conflicts ask through xsched_person_links, which answers from the nodes
// (and from links a caller added by hand).
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/records.h"
#include "model/xsched_links.h"

struct staff_rec;

enum { XSCHED_NAMES = 4, XSCHED_NAME_SIZE = 30, XSCHED_SCHED_SIZE = 22, XEPL_MAX = 547 };

// One loaded cross-schedule.
struct xsched_rec {
    int32_t sched_year, first_year, last_year;  // the loaded schedule's own values
    int32_t day_shift;                          // today's index here minus today's index there
    uint8_t doc_kind;                           // 1 block schedule, 0 call and shift schedule
    uint8_t name_count;                         // section names in use
    char names[XSCHED_NAMES][XSCHED_NAME_SIZE]; // the names persons here use for it
    char sched_name[XSCHED_SCHED_SIZE];         // the name it was fetched by
    obj_rec *lists[OBJ_KINDS];                  // its own object lists
    xsched_rec *next;
};

struct xsched_day_table;

// A person's link into a cross-schedule.
struct xsched_link_node {
    xsched_link_node *next;
    staff_rec *person; // the person there
    xsched_rec *xs;
    uint8_t keep;           // marked while a resolve runs
    xsched_day_table *days; // where the person is on there, by day (made on first use)
};

extern xsched_rec *xsched_head;      // newest first
extern char *xsched_links;           // heap text "|section^schedule|...", or null
extern unsigned char xsched_loading; // get_xeschs runs

// The person's links (at most max) into out, those added by hand first;
// returns their number. The model's xsched_person_links answers with it.
int resolved_person_links(const staff_rec *s, xsched_link_rec *out, int max);
// Adds a link by hand (a caller that loaded the other schedule itself).
// Returns 0, -1 when the table is full or an argument is missing.
int add_xsched_link(const xsched_link_rec *link);
// Forgets the links added by hand.
void clear_xsched_links();

// The cross-schedule's list of a kind, or null.
obj_rec *xsched_list(const xsched_rec *xs, int kind);
// The label begins "LinkTo".
int is_link_note(const char *text);
// A link note whose value holds " in " (any case): the part before it
// becomes XWLS, the part after XWLD. 1 when it did.
int parse_link_note(const char *label, const char *value, staff_rec *s);
// Bit 4 when the person's link is resolved to a person and a cross-schedule.
int xsched_link_state(const staff_rec *s);
int is_xsched_linked(const staff_rec *s);
// Fetches the schedules xsched_links names, taken from the header's XEFL
// line while none are known (rec: the person whose section fills an entry
// without one); nothing when neither names any. Returns how many were
// loaded.
int get_xeschs(staff_rec *rec);
// Resolves the links of one person (null: of everyone).
void resolve_xsched_links(staff_rec *rec);
// Re-resolves one person; 1 when the resolved person or schedule changed.
int resolve_xsched_link(staff_rec *rec);
// Counts where the person is on in the linked schedules on a day index;
// with text, the lines "On <line> in <section>" separated by CR.
int linked_whos_on_text(const staff_rec *rec, int index, char *text, int size);
// The same; with x nonzero the text is drawn as the other schedule's tip at
// (x + 4, y - 4) and 8 is returned when there was one.
int linked_whos_on(const staff_rec *rec, int index, int x, int y);
// "XEPL=|section|..." of the linked sections into the header (and to fp
// when given).
void write_xepl(FILE *fp);
// Frees every cross-schedule and link (the program ends, or a test).
void free_xscheds();
