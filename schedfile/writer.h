// The schedule file writer: writes the whole schedule in memory, in one of
// its three forms, to the stream it is given. It never opens, copies or
// replaces a file: the save protocol (temporary file, stamp check, overwrite
// guard, copy over the target) is the caller's.
//
// Layout written: the marker line, the header tags in their fixed order, the
// RSIN block when one is due, the record sections ("page", "service",
// "staff", "skill", "clinic", "xcov", "xln", "pattern", "site", then "rule"),
// and the data part ending with the save stamp LAPO (and, for large staffs,
// POBY). An undo snapshot ends after the record sections.
#pragma once

#include <cstdio>

#include "platform/system.h"

// The three forms of the file.
enum sch_form {
    SCH_FULL = 0,    // an ordinary save
    SCH_CHANGES = 1, // changes-only save (delta_save): only changed records, rows as differences
    SCH_UNDO = 2,    // undo snapshot: marked records only, no rule section, no data part
};

// What the writer needs to know of the run and of the schedule-wide state
// that other modules keep; filled by the caller of the save (and by tests).
struct sch_save_info {
    int form;             // sch_form
    int block_sched;      // 1 block (academic-year) schedule, 0 call and shift schedule
    int acad_start_month; // first month of the academic year (7 July)
    int acad_shift_years; // years the academic start was moved back
    int sched_year;
    int first_year, last_year; // calendar years of a call and shift schedule
    int years;                 // years loaded (1 to 3)
    int web_client_mode;
    int track_chgs;            // change tracking (only counted in web-client mode)
    int page_extract;          // opened as a single-page extract (page number), else 0
    int hosted;                // the hosted edition
    int dbg_env;               // the environment variable DBG is set
    int ssle_level;            // the account's security level (12: names scrambled)
    int backup_copy;           // a backup copy is being written
    int every_record;          // an undo snapshot of the whole schedule: every record counts as marked
    int build_day;             // day number of the program's build date
    const char *build_text;    // its text
    plat_tm now;               // the local time of the save
    const char *checkout_user; // admin ID when entered, else the Windows user name
    int sun_right;             // SUNR "Monday in 1st column (Sun on right)"
    int clinic_no_weekends;    // NOWE
    const char *tz_letters;    // TZL letters, "" when none
    int nuid;                  // the next unique id
    int cur_page_id;           // the current page, 0 when none
    int today_jd;              // today's day number
    // Time zone (GMTO, TZL)
    const char *zone_name;  // the system's standard-time zone name without " Standard Time"
    int utc_hours_west;     // the system's hours west of UTC
    int dst_rule;           // the system's daylight-saving rule: 0 none, 1 northern, 2 southern
    int dst_now;            // daylight saving (the US rule) is in effect
    int dst_start, dst_end; // first and last daylight-saving day numbers
    int zone_hours;         // the program's zone hours
    int zone_details;       // details are sent: the hosted edition or the debug log to a file
    // RSIN in the hosted edition: the settings block image the groups are packed from
    const unsigned char *settings_image;
    int settings_size;
};
extern sch_save_info sch_info;
// Brings the header's list of linked sections (XEPL) up to date from the
// persons' links before the data part is written; set by the web client.
extern void (*linked_sections_hook)();

// Writes the schedule to fp in the form info gives. Returns 0 when the
// stream took every byte, else the number of write errors (short writes and
// stream errors). The stream is left open and positioned after the stamp.
int write_schedule(FILE *fp, const sch_save_info *info);

// Fills info from the open document and the program's state (calendar,
// settings, store, clock, zone) for a save of the form.
void fill_save_info(sch_save_info *info, int form);

// The marker line: "** " and the bytes 1 to 9, LF, LF; with DBG set three
// banner lines instead (none at all in a changes-only save).
void write_marker();

// The save stamp text (without "LAPO="): "Hovrin " in the hosted edition,
// else the check-out user; then " on " and "Mon d h:mm yyyy".
void format_lapo_stamp(char *buf, int size, const sch_save_info *info);
// "Mon d h:mm yyyy" (hour without a leading zero), the TIME line's text.
void format_save_time(char *buf, int size, const plat_tm *t);
