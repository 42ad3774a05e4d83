// The clinic page's row headings. See clinic_row_heads.h.
//
// A person's heading on the clinic page names the rotation the person is
// on at the cursor's day, so a change of that day or of a person's block
// assignment changes headings. Repainting every heading after each edit
// would flicker the whole column; this check finds the rows whose value
// moved and repaints those. The values are remembered per person (by id,
// so that no record grows a field), with the page they were seen on.
#include "panels/clinic_row_heads.h"

#include <unordered_map>
#include <vector>

#include "model/calendar.h"
#include "model/records.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "panels/refresh_boxes.h"
#include "shell/settings.h"
#include "views/redraw.h"

namespace {

struct row_seen_rec {
    int value; // the day value last seen, -1 changed since
    int page;  // the page it was seen on
};

std::unordered_map<int, row_seen_rec> seen; // by person id
int track_index;                            // the day index compared; 0 in the second count
int settle_index;                           // the second count: the day whose values are kept
int track_page;
int changed_rows, first_changed, last_changed;
std::vector<int> heads_to_paint;

int day_value(const obj_rec *r, int index) {
    return r->days && index >= 1 && index <= DAY_LAST_INDEX ? r->days->v[index] : 0;
}

} // namespace

void track_clinic_change(int row, obj_rec *record) {
    if (!record) return;
    row_seen_rec &s = seen.try_emplace(record->id, row_seen_rec{-2, 0}).first->second;
    if (!track_index) {
        // The second count: the rows marked in the first get their heading
        // painted, and their value is the one now shown.
        if (s.value == -1) {
            heads_to_paint.push_back(row);
            s.value = day_value(record, settle_index);
        }
        return;
    }
    int v = day_value(record, track_index);
    if (v == s.value && s.page == track_page) return;
    changed_rows++;
    if (!first_changed) first_changed = row;
    last_changed = row;
    s.value = -1;
    s.page = track_page;
}

int clinic_rows_resort_check() {
    if (!cpg || !clinic_layer || calendar_view || !settings.show_block_assign) return 0;
    int col = cursor_col > 0 ? cursor_col : (page_col_count + 1) / 2;
    int index = col > 0 ? day_index(c2jd(col)) : 0;
    if (index < 1 || index > DAY_LAST_INDEX) return 0;
    changed_rows = first_changed = last_changed = 0;
    track_index = index;
    track_page = cpg->id;
    row_count_hook = track_clinic_change;
    count_page_rows();
    int rows = page_row_count;
    track_index = 0;
    settle_index = index;
    heads_to_paint.clear();
    count_page_rows();
    row_count_hook = nullptr;
    if (changed_rows * 2 > rows)
        redraw_cells(0, first_changed, 0, last_changed);
    else
        for (int r : heads_to_paint) redraw_cell(0, r);
    return changed_rows;
}
