// Who staffs a service over the days of one wide column: a two-pixel line
// along the top of the column's cell per day, in a colour per person, with
// a hover region per run of days of one person. Days the column's main
// person works are passed over, so a column worked by that person alone
// draws nothing.
#include "model/pages.h"

#include <cstdio>
#include <cstring>

#include "model/calendar.h"
#include "model/objects.h"
#include "model/rect.h"
#include "views/draw.h"
#include "views/hotspots.h"
#include "views/redraw.h"

namespace {

const int person_colors[] = {1, 14, 12, 10, 13, 6, 11, 8, 25, 15, 2, 4, 7, 9, 37, 40, 24};
enum { PERSON_COLORS = sizeof person_colors / sizeof person_colors[0], HOVER_TEXT = 256, ID_BITS = 0x0fff };

struct run_rec {
    int id;
    rect_rec r;
    char days[HOVER_TEXT];
};

void end_run(run_rec *run, win_rec *window) {
    if (!run->days[0]) return;
    const obj_rec *p = run->id ? find_obj(OBJ_STAFF, run->id) : nullptr;
    char text[HOVER_TEXT + 104];
    snprintf(text, sizeof text, "%s:  %s\n", run->days, p ? p->name : "open");
    add_hotspot_rect(window, text, 0, run->id, &run->r);
    run->days[0] = 0;
}

} // namespace

int svc_day_staff_text(service_rec *svc, const rect_rec *rect, int col, win_rec *window) {
    if (!svc || !rect || !svc->days || col < 1) return 0;
    int first = column_day_index(col);
    int n = block_length(col);
    if (n < 1 || first < 1) return 0;
    int width = rect->right - rect->left;
    int main_id = svc->tally_work[0] && col < TALLY_WORK_LEN ? svc->tally_work[0][col] : 0;
    int ids[PERSON_COLORS + 1], seen = 0;
    run_rec run{};
    int prev = -1, drawn = 0;
    for (int k = 0; k < n && first + k <= DAY_LAST_INDEX; k++) {
        int index = first + k;
        int jd = day_of_index(index);
        int id = svc->days->v[index] & ID_BITS;
        int wd = weekday_plain(jd);
        int looked = id || svc->weekdays == 127 || (svc->weekdays & (1 << wd));
        if (!looked || (id && id == main_id)) {
            end_run(&run, window);
            prev = -1;
            continue;
        }
        int slot = 0;
        while (slot < seen && ids[slot] != id) slot++;
        if (slot == seen && seen <= PERSON_COLORS) ids[seen++] = id;
        int color = slot < PERSON_COLORS ? person_colors[slot] : 0;
        int x1 = rect->left + width * k / n;
        int x2 = k == n - 1 ? rect->right : rect->left + width * (k + 1) / n;
        fill_rect(x1, rect->top, x2, rect->top + 2, color);
        drawn++;
        if (id != prev) {
            end_run(&run, window);
            run.id = id;
            run.r = {x1, rect->top, x2, rect->top + 4};
            snprintf(run.days, sizeof run.days, "%s", weekday_abbrev(jd));
        } else {
            run.r.right = x2;
            size_t len = strlen(run.days);
            snprintf(run.days + len, sizeof run.days - len, ",%s", weekday_abbrev(jd));
        }
        prev = id;
    }
    end_run(&run, window);
    return drawn;
}
