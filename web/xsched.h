// Persons linked to persons of other groups' schedules held in memory.
//
// A person of this schedule may also be a person of another department's
// schedule; while such a schedule is loaded beside the open one, the person's
// link names the person there, the other schedule's day offset to this one
// (day index here + offset = day index there), its name and its service list.
// The download of other schedules is not built yet, so nothing adds a link
// but the routine below: has_xsched_person answers from what is in memory,
// which is nothing until a schedule is loaded.
#pragma once

struct obj_rec;
struct staff_rec;

enum { XSCHED_MAX_LINKS = 8 };

struct xsched_link_rec {
    int person_id;          // this schedule's person, by id
    int person_unid;        // and unique id, so a link outlives no document
    staff_rec *other;       // the same person in the other schedule
    int day_offset;         // added to a day index here to give the index there
    const char *sched_name; // the other schedule's name
    obj_rec *services;      // the other schedule's service list, or null
    obj_rec *lines;         // the other schedule's line list, or null
};

// 1 when the person is linked to a person of a loaded other schedule.
int has_xsched_person(const staff_rec *s);
// The person's links (at most max) into out; returns their number.
int xsched_person_links(const staff_rec *s, xsched_link_rec *out, int max);
// Adds a link for a loaded other schedule (the loader calls it). Returns 0,
// -1 when the table is full or an argument is missing.
int add_xsched_link(const xsched_link_rec *link);
// Forgets every link (a schedule closed or another loaded).
void clear_xsched_links();
// The service of the other schedule by its id there, or null.
obj_rec *find_xsched_service(const xsched_link_rec *link, int id);
