// Dialog fillers over the model's lists and dates. See dialog_fills.h.
#include "panels/dialog_fills.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/sel_list.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "shell/dialog_helpers.h"

// Fills a combo with the records of sel_objs and stores each one's id as item data. It stops at
// sel_count, SEL_MAX or the first zero id; a null record gives an entry with empty text but still
// carries its id.
win_rec *fill_combo_sel_list(win_rec *dialog, int item) {
    win_rec *c = fill_combo(dialog, item, nullptr, nullptr);
    if (!c) return nullptr;
    for (int i = 0; i < sel_count && i < SEL_MAX && sel_ids[i]; i++) {
        const obj_rec *r = sel_objs[i];
        int at = list_add(c, r ? r->name : "");
        list_set_data(c, at, sel_ids[i]);
    }
    return c;
}

int set_item_date(win_rec *dialog, int item, int day, int flags, const char *prefix) {
    if (day < 0) return 0;
    win_rec *c = get_item(dialog, item);
    if (!c) return 0;
    char d[40], t[160];
    if (flags & 8)
        date_md(day, d, '/');
    else
        date_mdy(day, d, '/');
    snprintf(t, sizeof t, "%s%s%s%s", (flags & 2) && prefix ? prefix : "", d, (flags & 1) ? ", " : "",
             (flags & 1) ? weekday_name(day) : "");
    char had[38];
    get_window_text(c, had, sizeof had);
    // A refresh that yields the same date leaves the control untouched; a negative day has already
    // returned, so the old text stays.
    if (strcmp(had, t) != 0) set_window_text(c, t);
    return 0;
}
