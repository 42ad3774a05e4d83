// A person's links into other groups' schedules as the rules and views read
// them. The links themselves are the web client's (web/xsched.h, which
// fetches the other schedules and resolves the persons); it answers through
// xsched_links_hook, set by the shell at start (shell/layer_hooks.cpp).
#pragma once

#include "model/records.h"

struct staff_rec;

enum { XSCHED_MAX_LINKS = 8 }; // the most links a person has

// A link as the rules and views read it.
struct xsched_link_rec {
    int person_id;          // this schedule's person, by id
    int person_unid;        // and unique id
    staff_rec *other;       // the same person in the other schedule
    int day_offset;         // added to a day index here to give the index there
    const char *sched_name; // the other schedule's (first section) name
    obj_rec *services;      // the other schedule's service list, or null
    obj_rec *lines;         // the other schedule's line list, or null
};

// The web client's answer to xsched_person_links; null: nobody is linked.
extern int (*xsched_links_hook)(const staff_rec *s, xsched_link_rec *out, int max);

// 1 when the person is linked to a person of a loaded other schedule.
int has_xsched_person(const staff_rec *s);
// The person's links (at most max) into out; returns their number.
int xsched_person_links(const staff_rec *s, xsched_link_rec *out, int max);
// The day index in the link's other schedule of a day index here (the
// link's offset added); 0 when it falls outside the day arrays or the
// linked person has no day values.
int xsched_day_index(const xsched_link_rec *link, int index);
// The record of the other schedule by kind and its id there, or null; a
// link carries that schedule's services (kind 2) and lines (kind 7).
obj_rec *find_xsched_obj(int kind, int id, const xsched_link_rec *link);
