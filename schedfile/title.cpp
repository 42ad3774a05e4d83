// The main window's caption and the name of the open file.
#include "schedfile/title.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/text.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "platform/window.h"
#include "schedfile/lock.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/settings.h"

static char caption[PATH_SIZE + 160];

const char *window_title_text() {
    return caption;
}

// Files that are never the document's own: the temporary file and the autobackups.
static int is_scratch_file(const char *path) {
    if (!path) return 0;
    if (tmp_fn && strcmp(path, tmp_fn) == 0) return 1;
    return is_autobackup_file(path);
}

void update_window_title(const char *name) {
    int same = name && doc_fn && strcmp(name, doc_fn) == 0;
    if (!(same && change_count)) {
        if (!same) {
            unlock_schedule_file();
            char copy[PATH_SIZE];
            snprintf(copy, sizeof copy, "%s", name ? name : "");
            str_set(copy[0] ? copy : nullptr, &doc_fn);
        }
    }
    if (doc_fn && is_scratch_file(doc_fn)) str_free(&doc_fn);
    if (doc_fn && change_count && !lock_held()) lock_schedule_file();
    refresh_window_caption();
    if (doc_fn && strlen(doc_fn) + 1 < 180 && !tutorial_playing)
        snprintf(settings.last_path, sizeof settings.last_path, "%s", doc_fn);
}

void refresh_window_caption() {
    char text[PATH_SIZE + 40];
    int n = snprintf(text, sizeof text, "%s", doc_fn ? doc_fn : "Untitled");
    if (n < 0) n = 0;
    if (n >= (int)sizeof text) n = (int)sizeof text - 1;
    int y1 = acad_sched ? sched_year : first_year, y2 = acad_sched ? sched_year : last_year;
    if (y2 > y1)
        snprintf(text + n, sizeof text - (size_t)n, " - %d%s%d/%d yrs", y1, " - ", y2, y2 - y1 + 1);
    else if (y1)
        snprintf(text + n, sizeof text - (size_t)n, " - %d", y1);
    const char *word = settings.dbg_force == 1   ? "Tarvex debug mode"
                       : settings.dbg_force >= 2 ? "Tarvex support"
                       : cpg                     ? "Tarvex"
                                                 : "Tarvex Scheduler";
    snprintf(caption, sizeof caption, "%s - %s%s", word, text, change_count ? " *" : "");
    // The title painter asks on every paint: the window is told only of a
    // caption that changed, so painting sends no window message.
    char shown[sizeof caption];
    if (main_hwnd && (get_window_text(main_hwnd, shown, sizeof shown) < 0 || strcmp(shown, caption) != 0))
        set_window_text(main_hwnd, caption);
}
