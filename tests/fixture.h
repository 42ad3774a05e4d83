// Small schedules for tests, built in a few lines.
//
//     fx::block_schedule(2025);                  // empty block schedule, July 2025 on
//     int pgy1 = fx::skill("PGY1")->id;
//     page_rec *pg = fx::page(PAGE_BLOCK, "PGY1", pgy1);
//     staff_rec *ann = fx::person("Ann Lee", pgy1);
//     service_rec *icu = fx::service("ICU");
//     fx::set_day(ann, 1, icu->id);              // Ann works ICU on day index 1
//
// or a ready-made one: fx::small_block() and fx::small_call() return the
// records they made. Every builder starts from clear_schedule with the
// cancel flag clear, so a test that begins with one of them sees no record
// and no cancelled operation of an earlier test. Records
// are created through new_obj, outside loading, exactly as the program
// creates them; nothing is current unless a test makes it so (fx::show).
// Header only, so that every test program can use it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "model/abbr.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/holidays.h"
#include "model/objects.h"
#include "model/rows.h"
#include "model/text.h"
#include "model/tmp_file.h"
#include "model/view_flags.h"
#include "rules/split_shift.h"
#include "shell/messages.h"
#include "model/paths.h"

// model/cells.h's day writer, declared here because that header's cell
// kinds share names with the rule conditions' kinds.
int set_day_span(int col, day_array_rec *days, int value, int half);

namespace fx {

// Removes the folder with what it holds when the process that made it
// exits (a forked child's exit leaves it): a run of the tests would
// otherwise leave hundreds of folders, and the benches' large files, behind.
inline void remove_at_exit(const std::string &dir) {
    static std::vector<std::string> *dirs = nullptr;
    static pid_t owner = 0;
    if (!dirs) {
        dirs = new std::vector<std::string>;
        owner = getpid();
        std::atexit([] {
            if (getpid() != owner) return;
            for (const std::string &d : *dirs) {
                std::error_code ec;
                std::filesystem::remove_all(d, ec);
            }
        });
    }
    dirs->push_back(dir);
}

// Makes a fresh folder "/tmp/<prefix>XXXXXX" and puts the program's data
// folder (undo snapshots) and its temporary file ("Tarvex.tmp") in it, so
// that a test's files never meet another's. Returns the folder with its
// trailing separator; empty when it could not be made. The folder goes
// when the process exits.
inline std::string use_temp_folder(const char *prefix) {
    std::string tmpl = std::string("/tmp/") + prefix + "XXXXXX";
    if (!mkdtemp(tmpl.data())) return "";
    remove_at_exit(tmpl);
    std::string dir = tmpl + "/";
    str_set(dir.c_str(), &data_dir);
    str_set((dir + "Tarvex.tmp").c_str(), &tmp_fn);
    return dir;
}

// Points the program's base folder and its backup folder at dir, so that
// timed backups land there; forget_backup_folder puts both back to none, as
// before start-up sets them (no backup is then written), so that a later
// test never writes into a folder an earlier one removed.
inline void use_backup_folder(const std::string &dir) {
    str_set(dir.c_str(), &base_dir);
    str_set(dir.c_str(), &backup_dir);
}
inline void forget_backup_folder() {
    str_free(&base_dir);
    str_free(&backup_dir);
}

// What every test starts from, as every command of the program does: the
// cancel flag of an earlier operation is clear.
inline void fresh_operation() {
    cancelled = 0;
}

// Empties the document and begins a block (academic-year) schedule of the
// year, starting in July.
inline void block_schedule(int year = 2025) {
    fresh_operation();
    clear_schedule();
    acad_sched = 1;
    acad_start_month = 7;
    year_setup(year);
}

// Empties the document and begins a call and shift schedule of one
// calendar year.
inline void call_schedule(int year = 2025) {
    fresh_operation();
    clear_schedule();
    acad_sched = 0;
    first_year = last_year = year;
    year_count = 1;
    year_setup(year);
}

inline page_rec *page(int type, const char *name, int staff_type = 0) {
    page_rec *p = new_page(type, 0, 0);
    if (!p) return nullptr;
    snprintf(p->name, sizeof p->name, "%s", name);
    p->staff_type = staff_type;
    return p;
}

// Makes a page current with every view flag and its column unit, as
// going to it does (new persons then take its staff type); null leaves
// no page current.
inline void show(page_rec *p) {
    if (!p) cpg = nullptr;
    set_cur_page(p);
    set_cur_page_units(nullptr, 1);
}

inline skill_rec *skill(const char *name) {
    return new_obj(OBJ_SKILL, name) ? (skill_rec *)found_obj : nullptr;
}

// A person of a staff type (0 for none), whatever page is current.
inline staff_rec *person(const char *name, int skill_id = 0) {
    if (!new_obj(OBJ_STAFF, name)) return nullptr;
    staff_rec *s = (staff_rec *)found_obj;
    s->kind_field = skill_id;
    return s;
}

inline service_rec *service(const char *name) {
    return new_obj(OBJ_SERVICE, name) ? (service_rec *)found_obj : nullptr;
}

// A line of a service, appended to the service's member lines (nlines
// then counts them as the file does: one less in call schedules).
inline service_rec *line(const char *name, service_rec *svc) {
    if (!new_obj(OBJ_LINE, name)) return nullptr;
    service_rec *l = (service_rec *)found_obj;
    add_member_line(svc, l);
    return l;
}

// The line of that name in the schedule in memory (after a file was read,
// records are new), or null.
inline service_rec *line_named(const char *name) {
    int id = find_id_by_name(OBJ_LINE, name);
    return id ? (service_rec *)find_obj(OBJ_LINE, id) : nullptr;
}

inline service_rec *clinic(const char *name) {
    return new_obj(OBJ_CLINIC, name) ? (service_rec *)found_obj : nullptr;
}

// Stores a value at a day index (1-1164) of a record's day array, making
// the array when the record has none.
inline void set_day(obj_rec *r, int index, int value) {
    if (!r->days) r->base_days = r->days = new_day_array(r->id);
    if (r->days && index >= 1 && index <= DAY_LAST_INDEX) r->days->v[index] = (int16_t)value;
}

// A person's value over a column of the current block page, as the cell
// writer leaves it: in the days, and in the block array that the tally
// derives from them.
inline void put_block(staff_rec *p, int col, int value) {
    if (!p->days) p->base_days = p->days = new_day_array(p->id);
    set_day_span(col, p->days, value, 0);
    if (col >= 0 && col < MAX_BLOCKS) p->block_svc[col] = (int16_t)value;
}

inline int day(const obj_rec *r, int index) {
    return r->days ? r->days->v[index] : 0;
}

// A block schedule of 2025: staff types PGY1 and PGY2 with a block page
// each; Ann Lee and Bo Chen (PGY1), Cy Diaz and Di Eng (PGY2); services
// ICU, Wards and Clinic; Ann on ICU and Cy on Wards on the first day.
struct block_set {
    skill_rec *pgy1, *pgy2;
    page_rec *page1, *page2;
    staff_rec *ann, *bo, *cy, *di;
    service_rec *icu, *wards, *clinic;
};

inline block_set small_block(int year = 2025) {
    block_set b;
    block_schedule(year);
    b.pgy1 = skill("PGY1");
    b.pgy2 = skill("PGY2");
    b.page1 = page(PAGE_BLOCK, "PGY1", b.pgy1->id);
    b.page2 = page(PAGE_BLOCK, "PGY2", b.pgy2->id);
    b.ann = person("Ann Lee", b.pgy1->id);
    b.bo = person("Bo Chen", b.pgy1->id);
    b.cy = person("Cy Diaz", b.pgy2->id);
    b.di = person("Di Eng", b.pgy2->id);
    b.icu = service("ICU");
    b.wards = service("Wards");
    b.clinic = service("Clinic");
    set_day(b.ann, 1, b.icu->id);
    set_day(b.cy, 1, b.wards->id);
    return b;
}

// A call and shift schedule of 2025: a call page and a shift page; staff
// type Attending with Ann Lee, Bo Chen, Cy Diaz and Di Eng; service
// Medicine with lines "Med call" and "Med night", service Surgery with line
// "Surg call"; Ann on "Med call" on day index 1 (both directions: the line
// holds Ann's id, Ann's day holds the line as a one-line day code).
struct call_set {
    skill_rec *att;
    page_rec *calls, *shifts;
    staff_rec *ann, *bo, *cy, *di;
    service_rec *med, *surg;
    service_rec *med_call, *med_night, *surg_call;
};

enum { DAY_CODE_LINE = 6 }; // a day code naming one line: line id << 4 | 6

inline call_set small_call(int year = 2025) {
    call_set c;
    call_schedule(year);
    c.att = skill("Attending");
    c.calls = page(PAGE_CALL, "Call");
    c.shifts = page(PAGE_SHIFT, "Shifts");
    c.ann = person("Ann Lee", c.att->id);
    c.bo = person("Bo Chen", c.att->id);
    c.cy = person("Cy Diaz", c.att->id);
    c.di = person("Di Eng", c.att->id);
    c.med = service("Medicine");
    c.surg = service("Surgery");
    c.med_call = line("Med call", c.med);
    c.med_night = line("Med night", c.med);
    c.surg_call = line("Surg call", c.surg);
    set_day(c.med_call, 1, c.ann->id);
    set_day(c.ann, 1, c.med_call->id << 4 | DAY_CODE_LINE);
    return c;
}

// A month of the call schedule above (January 2025; 1 January is a
// Wednesday; jan(d) is the day index of January d), for the tallies. Line hours: "Med call"
// 7:00-17:00, "Med night" 19:00-7:00, "Surg call" 8:00-18:00 with weekend
// weights of 2. Away services Vacation and CME. Holidays: 1 January (a
// holiday), 15 January ("Doesn't count toward tallies"), 20 January, a
// Monday ("Tally as a weekend"). The block page "All" shows the all-staff
// view and tallies the call page, which shows the month.
//   Ann: Med call 1, 2, 20; Surg call 2, 4; Med night 3 (a Friday); a point
//        adjustment of 2 on day 8, a day she does not work.
//   Bo:  Med call 6 (its day carries the PTO-credit flag); Vacation 13-15,
//        CME 27; asked off 22.
//   Cy:  Med call 15, and with split the first part of Med call 9.
//   Di:  Surg call 25 and 26 (a weekend), with split the partner of Med
//        call 9 from noon.
struct call_month_set : call_set {
    page_rec *all;
    service_rec *vacation, *cme;
};

// The day index of a day of January 2025 (a later day runs on into February).
inline int jan(int d) {
    return day_index(day_number(1, 1, 2025)) + d - 1;
}

inline void put_holiday(int slot, int day, int kind) {
    holiday_tab.begin[slot] = day_number(day, 1, 2025);
    holiday_tab.length[slot] = 1;
    holiday_tab.kind[slot] = (uint8_t)kind;
}

inline call_month_set call_month(bool with_split = false) {
    call_month_set m;
    static_cast<call_set &>(m) = small_call(2025);
    auto hours = [](service_rec *l, int start, int end) {
        l->shift_start = start;
        l->shift_end = end;
        l->shift_len = end > start ? end - start : end + 96 - start;
    };
    hours(m.med_call, 28, 68);
    hours(m.med_night, 76, 28);
    hours(m.surg_call, 32, 72);
    m.surg_call->weights[0] = m.surg_call->weights[6] = 200;
    m.vacation = service("Vacation");
    m.vacation->nlines = -1;
    m.cme = service("CME");
    m.cme->nlines = -1;
    auto on = [](service_rec *l, staff_rec *p, int index) {
        set_day(l, jan(index), p->id);
        set_day(p, jan(index), l->id << 4 | DAY_CODE_LINE);
    };
    set_day(m.med_call, 1, 0);
    set_day(m.ann, 1, 0);
    on(m.med_call, m.ann, 1);
    on(m.med_call, m.ann, 2);
    on(m.med_call, m.ann, 20);
    on(m.surg_call, m.ann, 2);
    on(m.surg_call, m.ann, 4);
    on(m.med_night, m.ann, 3);
    m.ann->pajv = new_day_array(m.ann->id);
    m.ann->pajv->v[jan(8)] = 2 * 200 + 1; // 2.00 points
    on(m.med_call, m.bo, 6);
    m.med_call->xpay = new_day_array(m.med_call->id);
    m.med_call->xpay->v[jan(6)] = 64;
    for (int i = 13; i <= 15; i++) set_day(m.bo, jan(i), m.vacation->id << 4 | 7);
    set_day(m.bo, jan(27), m.cme->id << 4 | 7);
    set_day(m.bo, jan(22), 2);
    on(m.med_call, m.cy, 15);
    on(m.surg_call, m.di, 25);
    on(m.surg_call, m.di, 26);
    if (with_split) {
        on(m.med_call, m.cy, 9);
        split_set_person(m.med_call, jan(9), m.di->id, 0);
        split_set_time(m.med_call, jan(9), 48, 0);
    }
    init_holidays(0, 0);
    put_holiday(0, 1, HK_HOLIDAY);
    put_holiday(1, 15, HK_NO_TALLY);
    put_holiday(2, 20, HK_AS_WEEKEND);
    m.calls->jd = day_number(1, 1, 2025);
    m.calls->ndays = 31;
    m.all = page(PAGE_BLOCK, "All");
    m.all->view_mode = VIEW_ALL_STAFF;
    m.all->jd = m.calls->jd;
    m.all->ndays = 31;
    last_call_page_type = PAGE_CALL;
    return m;
}

// A clinic page of a staff type over one week from day number jd, a day a
// column (not shown yet).
inline page_rec *clinic_week(int staff_type, int jd) {
    page_rec *p = page(PAGE_CLINIC, "Clinics", staff_type);
    if (!p) return nullptr;
    p->jd = jd;
    p->ndays = 7;
    p->col_unit = 0;
    return p;
}

// A clinic with its abbreviation, which cells show.
inline service_rec *clinic(const char *name, const char *abbr) {
    service_rec *c = clinic(name);
    if (c) set_abbr(c, abbr);
    return c;
}

} // namespace fx
