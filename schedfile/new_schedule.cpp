// File New.
#include "schedfile/new_schedule.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/refresh.h"
#include "schedfile/save.h"
#include "schedfile/title.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/redraw.h"

int (*new_schedule_kind_dialog)();

int new_schedule() {
    cancelled = 0;
    confirm_save_changes();
    if (cancelled) return 0;
    int kind = new_schedule_kind_dialog ? new_schedule_kind_dialog() : 1;
    if (!kind) return 0;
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
    year_setup(30999);
    return 0;
}
