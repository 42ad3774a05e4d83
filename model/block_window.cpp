// The academic-year window of a block page (see block_window.h).
//
// A block page may hold more blocks than one academic year (a page carried
// over from the year before, or days and weeks beyond it). While the window
// is applied the page shows only the year: its first day and day count are
// the window's, and on block columns only the blocks that start inside the
// window stand at the front of its block array. Everything the window
// replaced is kept here and put back by the restore, so that no save, copy
// or edit ever sees a windowed page.
#include "model/block_window.h"

#include <cstring>

#include "model/blocks.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/view_flags.h"
#include "shell/settings.h"

namespace {

// What applying the window replaced on one page.
struct window_save_rec {
    page_rec *page;
    int jd, ndays;
    int blocks; // block columns: the saved block count (0: day or week columns)
    int16_t starts[MAX_BLOCKS];
    int16_t splits[MAX_BLOCKS];
    int first_shown; // block columns: the index of the first block inside the window
};

enum { WINDOW_PAGES = 64 };
window_save_rec saved[WINDOW_PAGES];
int saved_count;

window_save_rec *save_of(const page_rec *p) {
    for (int i = 0; i < saved_count; i++)
        if (saved[i].page == p) return &saved[i];
    return nullptr;
}

// Applies the window to one page; 1 when it changed the page.
int apply_to(page_rec *p) {
    if (!p || save_of(p) || saved_count >= WINDOW_PAGES) return 0;
    int start = p->bldz[BLDZ_FIRST], len = p->bldz[BLDZ_DAYS];
    if (!p->bldz[BLDZ_ON] || start <= 0 || len <= 0) return 0;
    window_save_rec *s = &saved[saved_count++];
    memset(s, 0, sizeof *s);
    s->page = p;
    s->jd = p->jd;
    s->ndays = p->ndays;
    if (unit_col_days(p->col_unit) == 0) {
        s->blocks = p->block_count;
        memcpy(s->starts, p->block_starts, sizeof s->starts);
        memcpy(s->splits, p->split_days, sizeof s->splits);
        int n = 0;
        for (int k = 1; k <= p->block_count && k + 1 < MAX_BLOCKS && n < MAX_BLOCKS - 2; k++) {
            int b = s->starts[k];
            if (b < start || b >= start + len) continue;
            if (!n) s->first_shown = k;
            p->block_starts[n + 1] = s->starts[k];
            p->split_days[n + 1] = s->splits[k];
            n++;
        }
        // The end of the last block shown stays its end.
        int last = s->first_shown + n;
        p->block_starts[n + 1] = last < MAX_BLOCKS ? s->starts[last] : (int16_t)(start + len);
        for (int k = n + 2; k < MAX_BLOCKS; k++) p->block_starts[k] = p->split_days[k] = 0;
        p->block_count = n;
        if (n) start = p->block_starts[1];
    }
    p->jd = start;
    p->ndays = len;
    return 1;
}

// Puts back what applying the window replaced on one page.
void restore_page(page_rec *p) {
    window_save_rec *s = save_of(p);
    if (!s) return;
    p->jd = s->jd;
    p->ndays = s->ndays;
    if (s->blocks) {
        memcpy(p->block_starts, s->starts, sizeof s->starts);
        memcpy(p->split_days, s->splits, sizeof s->splits);
        p->block_count = s->blocks;
    }
    *s = saved[--saved_count];
}

} // namespace

int block_year_window_applies() {
    if (!cpg || cpg->kind_field != PAGE_BLOCK || class_view || block_window_off) return 0;
    if (unit_col_days(cpg->col_unit) != 0) return 1;
    return cpg->block_count > 20;
}

int block_window_applied(const page_rec *page) {
    return save_of(page) != nullptr;
}

int set_block_year_window(int mode) {
    if (mode < 0 || mode == 0) {
        page_rec *p = cpg;
        if (p) restore_page(p);
        if (settings.all_staff_view)
            for (obj_rec *o = page_list; o; o = o->next)
                if ((page_rec *)o != p) restore_page((page_rec *)o);
        return mode < 0 ? mode : 0;
    }
    if (!block_year_window_applies() || save_of(cpg)) return 0;
    if (!apply_to(cpg)) return 0;
    if (settings.all_staff_view)
        for (obj_rec *o = page_list; o; o = o->next) {
            page_rec *p = (page_rec *)o;
            if (p == cpg || p->kind_field != PAGE_BLOCK || save_of(p) || saved_count >= WINDOW_PAGES)
                continue;
            window_save_rec *s = &saved[saved_count++];
            memset(s, 0, sizeof *s);
            s->page = p;
            s->jd = p->jd;
            s->ndays = p->ndays;
            p->jd = cpg->jd;
            p->ndays = cpg->ndays;
        }
    return 1;
}

void forget_block_windows() {
    saved_count = 0;
}
