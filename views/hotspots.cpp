// Hover regions of windows, kept as hotspot records of the object store.
#include "views/hotspots.h"

#include "model/objects.h"
#include "model/records.h"
#include "views/draw.h"

int add_hotspot_rect(win_rec *window, const char *text, int kind, int key, const rect_rec *r) {
    if (!text || !*text || !r || printing || !repaint_on) return 0;
    if (!new_obj(OBJ_HOTSPOT, text)) return 0;
    hotspot_rec *h = (hotspot_rec *)found_obj;
    h->left = r->left;
    h->top = r->top;
    h->right = r->right;
    h->bottom = r->bottom;
    h->command = kind;
    h->key = key;
    h->owner = window;
    return 1;
}

void remove_hotspots(win_rec *window, const rect_rec *r) {
    obj_rec *o = first_obj(OBJ_HOTSPOT);
    while (o) {
        hotspot_rec *h = (hotspot_rec *)o;
        o = o->next;
        if (h->owner != window) continue;
        if (r && (h->left < r->left || h->right > r->right || h->top < r->top || h->bottom > r->bottom)) continue;
        delete_obj(OBJ_HOTSPOT, h->id);
    }
}
