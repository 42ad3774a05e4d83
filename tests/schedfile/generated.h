// The generated large schedules of the file benchmarks, shared with the
// test that keeps their saved bytes: a call schedule spanning three calendar
// years (1,164 days) with one line per 20 people, every line filled on most
// days by a rotation of five people and each of them holding the line in
// their own day row; a block schedule with one staff type (and block page)
// per 100 people and one service per 20, every person rotating through the
// services block by block; and a block schedule of many pages.
#pragma once

#include <cstdio>
#include <vector>

#include "tests/fixture.h"
#include "tests/schedfile/reader_helpers.h"

// Person ids a call schedule's lines can hold: the low twelve bits of a
// line's day value, below its flag bits.
inline const int LINE_PERSON_IDS = 4000;

inline void generated_call(int people) {
    fresh_reader_state();
    clear_schedule();
    acad_sched = 0;
    first_year = 2024;
    last_year = 2026;
    year_count = 3;
    year_setup(2024);
    page_rec *calls = new_page(PAGE_CALL, 0, 0);
    new_obj(OBJ_SKILL, "Attending");
    char name[40];
    std::vector<staff_rec *> persons(people);
    for (int i = 0; i < people; i++) {
        snprintf(name, sizeof name, "Person %05d", i + 1);
        new_obj(OBJ_STAFF, name);
        persons[i] = (staff_rec *)found_obj;
        persons[i]->kind_field = 1;
        persons[i]->base_days = persons[i]->days = new_day_array(persons[i]->id);
    }
    int lines = people / 20 > 0 ? people / 20 : 1;
    int on_lines = people < LINE_PERSON_IDS ? people : LINE_PERSON_IDS;
    service_rec *svc = nullptr;
    for (int li = 0; li < lines; li++) {
        if (li % 6 == 0) {
            snprintf(name, sizeof name, "Service %03d", li / 6 + 1);
            new_obj(OBJ_SERVICE, name);
            svc = (service_rec *)found_obj;
            svc->call_type = 3;
        }
        snprintf(name, sizeof name, "Line %03d-%d", li / 6 + 1, li % 6 + 1);
        new_obj(OBJ_LINE, name);
        service_rec *line = (service_rec *)found_obj;
        line->call_type = 3;
        add_member_line(svc, line);
        line->base_days = line->days = new_day_array(line->id);
        for (int d = 1; d <= DAY_LAST_INDEX; d++) {
            if ((d + li) % 11 == 0) continue;
            staff_rec *who = persons[(li * 5 + (d / 7) % 5) % on_lines];
            line->days->v[d] = (int16_t)who->id;
            who->days->v[d] = (int16_t)(line->id << 4 | 6);
        }
    }
    pack_ids_as_read();
    goto_page(calls, 0);
}

inline void generated_block(int people) {
    fresh_reader_state();
    fx::block_schedule(2025);
    first_year = last_year = 2025;
    char name[40];
    int types = people / 100 > 0 ? people / 100 : 1;
    for (int t = 0; t < types; t++) {
        snprintf(name, sizeof name, "PGY%d", t + 1);
        skill_rec *k = fx::skill(name);
        fx::page(PAGE_BLOCK, name, k->id);
    }
    int services = people / 20 > 3 ? people / 20 : 3;
    for (int s = 0; s < services; s++) {
        snprintf(name, sizeof name, "Rotation %03d", s + 1);
        fx::service(name);
    }
    for (int i = 0; i < people; i++) {
        snprintf(name, sizeof name, "Resident %05d", i + 1);
        staff_rec *p = fx::person(name, i % types + 1);
        for (int d = 1; d <= 365; d++) fx::set_day(p, d, (i + (d - 1) / 28) % services + 1);
    }
    goto_page((page_rec *)page_list, 0);
}

// A block schedule of one staff type with that many block pages (a tab
// each) and forty residents.
inline void generated_pages(int pages) {
    fresh_reader_state();
    fx::block_schedule(2025);
    skill_rec *k = fx::skill("PGY1");
    char name[40];
    for (int i = 0; i < pages; i++) {
        snprintf(name, sizeof name, "Block page %05d", i + 1);
        fx::page(PAGE_BLOCK, name, k->id);
    }
    for (int i = 0; i < 40; i++) {
        snprintf(name, sizeof name, "Resident %03d", i + 1);
        fx::person(name, k->id);
    }
    goto_page((page_rec *)page_list, 0);
}
