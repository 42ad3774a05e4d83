// File New.
#include "schedfile/new_schedule.h"

#include "model/calendar.h"
#include "model/gme_fields.h"
#include "model/objects.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "model/term.h"
#include "model/text.h"
#include "shell/ask_dialog.h"
#include "shell/prompts.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "model/change_hooks.h"

// "What type of group will you be scheduling?": Residency / Fellowship
// makes a block schedule, a provider group a call and shift schedule.
static int ask_schedule_kind() {
    cancelled = 0;
    intptr_t answer = ask_dialog_run("ACYR");
    if (cancelled || answer < 0) return 0;
    return answer == 1 ? 1 : 2;
}

int (*new_schedule_kind_dialog)() = ask_schedule_kind;
unsigned char account_cyro;
unsigned char site_id_read;
void (*new_schedule_setup)();

static const char *const month_names[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};

// The start of a new block schedule's academic year: the month asked where
// the time zone's default is not July or lies outside the US zones, and in
// January to March whether the upcoming or the running year is scheduled.
// Returns 0 when cancelled; *month gets the month chosen (0 none).
static int ask_academic_start(int *month) {
    *month = 0;
    acad_year_running = 0;
    int west = zone_hours_west();
    if (default_acad_start_month() != 7 || west < 4 || west > (dst_in_effect() ? 9 : 10)) {
        char name[80] = "";
        prompt_dialog("GETMO", "Select month", name, sizeof name, PROMPT_MONTH);
        if (cancelled) return 0;
        for (int m = 0; m < 12; m++)
            if (str_equal(name, month_names[m])) *month = m + 1;
        term_printf("Start month %d:  %s\n", *month, name);
    }
    if (!*month && today_month >= 1 && today_month <= 3) {
        char upcoming[60], running[60];
        snprintf(upcoming, sizeof upcoming, "%d - %d   new, upcoming year", today_year, today_year + 1);
        snprintf(running, sizeof running, "%d - %d   current year ending in June", today_year - 1,
                 today_year);
        int yes =
            (int)ask_ync("Choose the year", "Which year would you like to schedule?", upcoming, running);
        if (cancelled) return 0;
        acad_year_running = !yes;
    }
    return 1;
}

int new_schedule() {
    cancelled = 0;
    confirm_save_changes();
    if (cancelled) return 0;
    // A registered account already says what kind of group it schedules.
    int kind = site_id_read && account_cyro ? account_cyro
               : new_schedule_kind_dialog   ? new_schedule_kind_dialog()
                                            : 1;
    if (!kind) return 0;
    int month = 0;
    if (kind == 1 && !ask_academic_start(&month)) return 0;
    undo_clear();
    redo_clear();
    undo_remove_files();
    clear_schedule();
    person_view = 0;
    transposed_view = 0;
    lists_changed = 0;
    change_count = 0;
    update_window_title(nullptr);
    refresh_all_views();
    full_redraw();
    acad_sched = kind == 1;
    if (month) acad_start_month = (unsigned char)month;
    year_setup(30999);
    // The caption names the new schedule's own years, not the last one's.
    update_window_title(nullptr);
    sch_hdr.init_step = 0;
    sch_hdr.ones = 1;
    sch_hdr.avail_optin = 0;
    site_id_read = 0;
    gme_tools_on = 0;
    if (new_schedule_setup) new_schedule_setup();
    return 0;
}
