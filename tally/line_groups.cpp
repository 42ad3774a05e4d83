// Line groups of the by-service tallies and the statistics rows. See
// line_groups.h. No page keeps statistics rows of its own, so the paint's
// last step has nothing to finish.
#include "tally/line_groups.h"

#include <vector>

#include "model/objects.h"
#include "model/records.h"
#include "model/row_preds.h"
#include "model/rows.h"

static std::vector<uint8_t> group_pos;

int tally_group_pos(const service_rec *line) {
    return line && line->id >= 0 && line->id < (int)group_pos.size() ? group_pos[line->id] : 0;
}

int group_tally_lines(int mode) {
    group_pos.assign(next_obj_id[OBJ_LINE] + 1, 0);
    int combined = 0;
    for (obj_rec *o = service_list; o; o = o->next) {
        service_rec *s = (service_rec *)o;
        int slots = svc_line_slots(s);
        if (!s->coty || s->cond > 0 || slots <= 0) continue;
        combined++;
        int pos = 0;
        for (int k = 0; k < slots && k < MAX_MEMBERS; k++) {
            int id = s->members[k];
            if (id <= 0 || id >= (int)group_pos.size()) continue;
            // Only lines active in the page's span take a place.
            const service_rec *line = (const service_rec *)find_obj(OBJ_LINE, id);
            if (mode && line && svc_in_page_span(line)) group_pos[id] = (uint8_t)(++pos > 255 ? 255 : pos);
        }
    }
    return combined;
}

int compute_line_stats(int) {
    return 0;
}
