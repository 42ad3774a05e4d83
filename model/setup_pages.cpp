// Block pages being set up take over the block dates being edited.
#include "model/setup_pages.h"

#include <cstring>

#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "model/change_hooks.h"

// Hands the current page's block dates to the other block pages whose mark is on; the loop leaves
// their marks on.
int sync_setup_block_pages() {
    page_rec *edited = cpg;
    if (!edited) return 0;
    edited->bini = 0;
    int n = 0;
    for (obj_rec *o = page_list; o; o = o->next) {
        page_rec *p = (page_rec *)o;
        if (p == edited || !p->bini || p->kind_field != PAGE_BLOCK) continue;
        // compute_tallies is given no page, so p is made current around it; it runs before the
        // copying, while p still has its own dates.
        set_cur_page(p);
        compute_tallies(p->col_unit);
        set_cur_page(edited);
        p->jd = edited->jd;
        p->ndays = edited->ndays;
        p->block_count = edited->block_count;
        memcpy(p->block_starts, edited->block_starts, sizeof p->block_starts);
        memcpy(p->split_days, edited->split_days, sizeof p->split_days);
        n++;
    }
    return n;
}
