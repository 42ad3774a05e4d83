// New pages and File New: a block page for a new staff type, and the
// question in a block schedule whether File New adds such a page or starts
// a whole new schedule.
//
// The first block page of a new schedule also asks how many rotations the
// year has and lays its blocks out evenly (or one per calendar month).
#include "model/pages.h"

#include <cstdlib>

#include "model/blocks.h"
#include "model/calendar.h"
#include "model/objects.h"
#include "model/text.h"
#include "model/view_flags.h"
#include "panels/block_pattern.h"
#include "panels/box_open.h"
#include "schedfile/new_schedule.h"
#include "shell/ask_dialog.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/messages.h"
#include "shell/prompts.h"
#include "shell/settings.h"
#include "views/draw.h"

enum { SKILL_NAME_MAX = 80, ROTATIONS_MAX = 60, DEFAULT_COLUMNS = 12 };

// The column count of the last block page, or 12 with none.
static int last_block_columns() {
    int cols = DEFAULT_COLUMNS;
    for (obj_rec *o = page_list; o; o = o->next)
        if (o->kind_field == PAGE_BLOCK) cols = ((page_rec *)o)->cols;
    return cols;
}

// The rotations of the year for the first page of a new schedule: the
// number asked, and whether they follow the calendar months. 0 when none.
static int ask_rotations(int *months) {
    *months = 0;
    if (!acad_sched) {
        show_general_setup(2);
        return 1;
    }
    char buf[16] = "12";
    prompt_dialog("GETSTR", "How many rotations are there in the year?", buf, sizeof buf, PROMPT_ROTATIONS);
    if (cancelled) return 0;
    int n = atoi(buf);
    if (n == 12) {
        *months = ask_yes_no_cancel("Do the rotations follow the calendar months?", nullptr, 0);
        if (cancelled) return 0;
    }
    return n;
}

page_rec *new_block_page() {
    char name[SKILL_NAME_MAX + 1] = "";
    if (acad_sched) {
        prompt_dialog("GETSKILL", "", name, sizeof name, PROMPT_NEW_TYPE);
        str_trim(name);
        if (cancelled) return nullptr;
    } else {
        str_copy_n("Staff", name, SKILL_NAME_MAX);
    }
    if (!name[0]) return nullptr;
    int first = page_list == nullptr;
    int type = 0;
    if (acad_sched) {
        type = new_obj(OBJ_SKILL, name);
        if (!type) return nullptr;
    }
    int cols = last_block_columns();
    if (by_service_on()) {
        uint8_t drawing = repaint_on;
        repaint_on = 0;
        do_command(CMD_BY_SERVICE, 0);
        repaint_on = drawing;
    }
    page_rec *pg = add_skill_page(0, cols, type, 1, 1);
    if (!pg) return nullptr;
    if (first) {
        int months = 0;
        int n = ask_rotations(&months);
        if (!cancelled && n >= 1 && n <= ROTATIONS_MAX) {
            pg->block_count = n;
            spread_block_dates(pg, n, 0);
            set_block_pattern(nullptr, 0, months ? PATTERN_MONTHS : PATTERN_BLOCKS);
            if (!settings.infobox_open) show_infobox();
        }
    }
    cancelled = 0;
    if (acad_sched) show_setup_dialog(nullptr);
    return pg;
}

void file_new_cmd() {
    cancelled = 0;
    if (acad_sched && cpg) {
        intptr_t answer = ask_dialog_run("FILENEW");
        if (cancelled) {
            cancelled = 0;
            return;
        }
        if (answer == 1) {
            new_block_page();
            return;
        }
    }
    // The new schedule asks to save the open one first (settling a
    // check-out), and a Cancel there or at its own questions leaves the
    // open schedule as it was.
    new_schedule();
}
