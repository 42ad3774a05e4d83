// The painters' row lists of call and shift pages.
#include "views/row_list.h"

#include "model/objects.h"
#include "model/records.h"
#include "model/rows.h"

obj_rec *row_list_cached[ROW_LIST_MAX + 1];
obj_rec *row_list_other[ROW_LIST_MAX + 1];

// A service of the page kind: a call type above 0 for call pages, -1 for
// shift pages; away services (negative member counts) own no lines.
static int service_of_kind(const service_rec *s, int page_type) {
    if (svc_line_slots(s) <= 0) return 0;
    return page_type == PAGE_SHIFT ? s->call_type == -1 : s->call_type > 0;
}

int build_row_list(obj_rec **rows, int page_type) {
    if (!rows) return 0;
    int n = 0;
    for (obj_rec *o = service_list; o && n < ROW_LIST_MAX; o = o->next) {
        const service_rec *s = (const service_rec *)o;
        if (!service_of_kind(s, page_type)) continue;
        for (int k = 0, slots = svc_line_slots(s); k < slots && n < ROW_LIST_MAX; k++) {
            obj_rec *l = find_obj(OBJ_LINE, s->members[k]);
            if (l) rows[n++] = l;
        }
    }
    rows[n] = nullptr;
    return n;
}
