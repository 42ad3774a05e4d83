// The block page to show next from the block-page buttons.
//
// last_block_page_id names the page the next press shows: 0 none chosen
// yet, -1 the chosen one was just shown. Going to a block page leaves the
// GME view first.
#include "model/start_page.h"

#include "model/gme_fields.h"
#include "model/objects.h"
#include "model/view_flags.h"

static int is_block(const obj_rec *o) {
    return o && o->kind_field == PAGE_BLOCK;
}

void select_start_page(int go) {
    if (go && gme_kind) ttsetup(GME_NONE);
    int was_taken = last_block_page_id < 0;
    obj_rec *from = page_list;
    if (cpg && is_block(cpg) && last_block_page_id == 0) from = cpg->next;
    obj_rec *start = nullptr;
    for (obj_rec *o = from; o && !start; o = o->next)
        if (last_block_page_id ? o->id == last_block_page_id : is_block(o)) start = o;
    if (start) {
        if (go) goto_page((page_rec *)start, 1);
        last_block_page_id = -1;
        obj_rec *o = go ? start->next : start;
        for (; o; o = o->next)
            if (is_block(o) && o != cpg) {
                last_block_page_id = o->id;
                break;
            }
    }
    if (last_block_page_id <= 0) {
        for (obj_rec *o = page_list; o; o = o->next)
            if (is_block(o) && (!was_taken || o != cpg)) {
                last_block_page_id = o->id;
                break;
            }
    }
}
