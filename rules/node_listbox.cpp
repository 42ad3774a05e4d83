// The list box of a list's records. See node_listbox.h.
#include "rules/node_listbox.h"

#include "model/calendar.h"
#include "model/objects.h"
#include "model/row_preds.h"
#include "model/rule_writer_state.h"
#include "platform/control.h"
#include "rules/avail.h"
#include "shell/dialog_helpers.h"

int list_type_filter;
unsigned char list_side_too;

// Whether a record passes the type filter (rules are filtered 1-based).
static int passes_type_filter(const obj_rec *r, int filter) {
    if (filter == 0) return 1;
    if (filter == -1) return r->kind_field < 0;
    return r->kind_field == filter;
}

// The Rule Writer's list: what it leaves out of a list.
static int rule_writer_skips(int kind, const obj_rec *r) {
    if (kind == OBJ_LINE) return !svc_in_page_span((const service_rec *)r);
    // Choosing people on PTO lists only the off-schedule services.
    if (kind == OBJ_SERVICE && writer_sel_kind == 29) return ((const service_rec *)r)->nlines >= 0;
    if (kind == OBJ_STAFF) {
        // Someone who has left (a quit day before today, after the hire day).
        const staff_rec *p = (const staff_rec *)r;
        return p->quit && p->quit < today_jd && p->quit > p->hire && !staff_active_share(p, today_jd);
    }
    return 0;
}

win_rec *fill_node_listbox(win_rec *dialog, int item, obj_rec *list_head) {
    win_rec *c = fill_combo(dialog, item, nullptr, nullptr);
    if (!c) return nullptr;
    int kind = -1;
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k] && *obj_lists[k] == list_head && list_head) kind = k;
    int filter = list_type_filter;
    if (kind == OBJ_RULE && filter > 0) filter--;
    bool writer = item == RULE_WRITER_LIST;
    for (int pass = 0; pass < (list_side_too ? 2 : 1); pass++) {
        obj_rec *head = pass == 0 ? list_head : ost_list;
        for (obj_rec *r = head; r; r = r->next) {
            if (list_side_too) {
                const staff_rec *p = static_cast<const staff_rec *>(r);
                if (cur_site_id) {
                    if (pass == 1 && (staff_at_cur_site(p) || !r->unid)) continue;
                } else if (!staff_in_page_span(p)) {
                    continue;
                }
            }
            if (!passes_type_filter(r, filter)) continue;
            if (writer && rule_writer_skips(pass == 0 ? kind : OBJ_STAFF, r)) continue;
            int at = list_add(c, r->name);
            // The Rule Writer's list carries the records themselves.
            list_set_data(c, at, writer ? (intptr_t)r : r->id);
        }
    }
    return c;
}
