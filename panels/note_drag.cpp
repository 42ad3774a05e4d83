// A day's note dragged among the day's notes: the note marks of the day
// are the row of items, and the note moves to the place it is dropped at.
#include "views/drag_state.h"

#include "model/objects.h"
#include "model/records.h"
#include "model/rect.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/note_ops.h"
#include "model/notes.h"
#include "panels/refresh.h"
#include "views/redraw.h"

int drag_column_items() {
    if (!cpg || !cpg->notes || note_day < 1 || note_day >= NOTE_DAYS) return 0;
    note_rec **chain = &cpg->notes[note_day];
    note_rec *moving = *chain;
    for (int i = 0; moving && i < note_pos; i++) moving = moving->next;
    if (!moving) return 0;
    // The day's note marks are the row of items it moves among.
    rect_rec own = {0, 0, -1, -1}, span = {0, 0, -1, -1};
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if ((h->command & 0xffff) != 304) continue;
        rect_rec r = {h->left, h->top, h->right, h->bottom};
        if (span.left > span.right)
            span = r;
        else
            rect_union(&span, &r, &span);
        if (h->key / 16 == note_pos) own = r;
    }
    if (own.left > own.right) return 0;
    int drop_x = drag_item_bar(&own, &span);
    if (drop_x < 0) return 0;
    int to = -1;
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if ((h->command & 0xffff) == 304 && drop_x >= h->left && drop_x <= h->right) to = h->key / 16;
    }
    if (to < 0 || to == note_pos) return 0;
    // Unlink and put it in at its new place.
    note_rec **at = chain;
    while (*at != moving) at = &(*at)->next;
    *at = moving->next;
    at = chain;
    for (int i = 0; *at && i < to; i++) at = &(*at)->next;
    moving->next = *at;
    *at = moving;
    moving->changed = 1;
    note_pos = to;
    mark_modified();
    full_redraw();
    refresh_all_views();
    return 1;
}
