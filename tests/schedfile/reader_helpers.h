// Helpers of the reader's tests and benchmark: a generated large schedule,
// a fixed save information, and reading a file held in a string.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/id_repair.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/msgbox.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "schedfile/tags.h"
#include "schedfile/writer.h"
#include "shell/settings.h"
#include "views/geometry.h"

// Settings, header values and holidays of a fresh start, no page login, no
// message boxes shown yet.
inline void fresh_reader_state() {
    settings_set_defaults(&settings);
    reset_header_values();
    init_holidays(0, 0);
    msgbox_clear();
    page_extract = 0;
}

// Shows a page as the program has before any save: current and titled,
// the page keeping the view's title as its name (as a read shows it).
inline void show_titled(page_rec *p) {
    goto_page(p, 0);
    view_title();
}

// Gives a document built in memory the ids a read gives it: services packed
// from 1, the lines numbered after them, every reference following, each
// service's members its lines in list order.
inline void pack_ids_as_read() {
    for (obj_rec *l = line_list; l; l = l->next) ((service_rec *)l)->old_id = 0;
    pack_rids(0);
    fix_xln_refs();
    for (obj_rec *r = service_list; r; r = r->next) {
        service_rec *s = (service_rec *)r;
        int n = 0;
        for (obj_rec *l = line_list; l && n < MAX_MEMBERS; l = l->next)
            if (((service_rec *)l)->parent == s->id) s->members[n++] = (int16_t)l->id;
        for (int i = n; i < MAX_MEMBERS; i++) s->members[i] = 0;
    }
}

// A call and shift schedule of three calendar years: 600 persons, 20
// services with 6 lines each, every line filled on most days (a weekly
// rotation of five persons) and every person's day row naming the line.
inline void build_large_schedule() {
    clear_schedule();
    settings_set_defaults(&settings);
    reset_header_values();
    acad_sched = 0;
    first_year = 2024;
    last_year = 2026;
    year_count = 3;
    year_setup(2024);
    page_rec *calls = new_page(PAGE_CALL, 0, 0);
    new_page(PAGE_SHIFT, 0, 0);
    new_obj(OBJ_SKILL, "Attending");
    char name[40];
    static staff_rec *people[600];
    for (int i = 0; i < 600; i++) {
        snprintf(name, sizeof name, "Person %03d", i + 1);
        new_obj(OBJ_STAFF, name);
        people[i] = (staff_rec *)found_obj;
        people[i]->kind_field = 1;
        people[i]->base_days = people[i]->days = new_day_array(people[i]->id);
    }
    for (int s = 0; s < 20; s++) {
        snprintf(name, sizeof name, "Service %02d", s + 1);
        new_obj(OBJ_SERVICE, name);
        service_rec *svc = (service_rec *)found_obj;
        for (int k = 0; k < 6; k++) {
            snprintf(name, sizeof name, "Line %02d-%d", s + 1, k + 1);
            new_obj(OBJ_LINE, name);
            service_rec *line = (service_rec *)found_obj;
            add_member_line(svc, line);
            line->base_days = line->days = new_day_array(line->id);
            int li = s * 6 + k;
            for (int d = 1; d <= DAY_LAST_INDEX; d++) {
                int who = (li * 5 + (d / 7) % 5) % 600;
                if ((d + li) % 11 == 0) continue;
                line->days->v[d] = (int16_t)people[who]->id;
                people[who]->days->v[d] = (int16_t)(line->id << 4 | 6);
            }
        }
    }
    pack_ids_as_read();
    goto_page(calls, 0);
}

// The save information of a fixed moment, user and zone.
inline sch_save_info reader_fixed_info(int form = SCH_FULL) {
    sch_save_info info;
    fill_save_info(&info, form);
    info.now = plat_tm{2025, 3, 4, 9, 5, 0, 2, 0};
    info.checkout_user = "scheduler";
    info.build_day = 10210;
    info.build_text = "Dec 15 2024";
    info.zone_name = "Eastern";
    info.utc_hours_west = 5;
    info.today_jd = 10290;
    info.dbg_env = 0;
    info.hosted = 0;
    info.dst_rule = 1;
    info.dst_now = 0;
    info.dst_start = 10295;
    info.dst_end = 10533;
    info.zone_hours = 5;
    info.zone_details = 0;
    return info;
}

// The open document written in full at the fixed moment.
inline std::string save_to_string() {
    sch_save_info info = reader_fixed_info();
    char *buf = nullptr;
    size_t size = 0;
    FILE *fp = open_memstream(&buf, &size);
    write_schedule(fp, &info);
    fclose(fp);
    std::string s(buf, size);
    free(buf);
    return s;
}

// Reads bytes as a schedule file through load_schedule.
inline int load_from_string(const std::string &bytes) {
    std::string copy = bytes.empty() ? std::string(" ") : bytes;
    FILE *fp = fmemopen(copy.data(), bytes.empty() ? 0 : copy.size(), "rb");
    if (!fp) fp = fmemopen(copy.data(), 1, "rb");
    FILE *saved = sch_fp;
    sch_fp = fp;
    int r = load_schedule();
    sch_fp = saved;
    fclose(fp);
    return r;
}
