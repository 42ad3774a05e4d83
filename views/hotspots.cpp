// Hover regions of windows (see hotspots.h).
//
// Every painter registers its regions while it paints and the page painter
// removes the main window's regions inside the area it repaints first, so
// a repaint replaces them. A repaint of the grid registers hundreds of
// regions; taking records from the free list keeps that from allocating.
#include "views/hotspots.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/objects.h"
#include "model/records.h"
#include "model/text.h"
#include "model/view_state.h"
#include "views/draw.h"

unsigned char hotspot_suspend, hotspot_to_front, hotspot_refuse;

static obj_rec *free_list; // records taken out of the list, kept for reuse

// Stores the text whole (both parts), so that a shorter text leaves no part
// of an older one behind.
static void set_text(hotspot_rec *h, const char *text) {
    memset(h->text, 0, sizeof h->text);
    str_copy_n(text, h->text, HOTSPOT_TEXT);
    str_copy_n(text, h->name, NAME_SIZE - 1);
}

// The regions by command, each command's in list order, so that a paint
// that registers thousands of regions (a tab per page) finds a region drawn
// again without walking the list for each. Built for one list head; any
// region taken out or moved (here or by the store) drops it, and the next
// look rebuilds it in one walk.
static std::unordered_map<int, std::vector<hotspot_rec *>> by_command;
static obj_rec *indexed_head;
static int32_t indexed_forgets = -1;
static bool indexed;

static void forget_index() {
    indexed = false;
}

static void build_index() {
    if (indexed && indexed_head == hotspot_list && indexed_forgets == obj_tail_forgets[OBJ_HOTSPOT]) return;
    by_command.clear();
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        by_command[h->command].push_back(h);
    }
    indexed_head = hotspot_list;
    indexed_forgets = obj_tail_forgets[OBJ_HOTSPOT];
    indexed = true;
}

// The region a paint gives this command, if drawn before: the first in
// list order that matches.
static hotspot_rec *first_with(int command, const win_rec *window, int key, const rect_rec *r) {
    auto it = by_command.find(command);
    if (it == by_command.end()) return nullptr;
    for (hotspot_rec *k : it->second) {
        if (!r) return k;
        if (k->owner == window && k->key == key && k->left == r->left && k->top == r->top &&
            k->right == r->right && k->bottom == r->bottom)
            return k;
    }
    return nullptr;
}

static int next_id = 1 << 20; // ids of recycled records, above those new_obj gives

int add_hotspot(win_rec *window, const char *text, int kind, int key, int x1, int y1, int x2, int y2,
                const rect_rec *clip, int flag) {
    if (hotspot_refuse || hotspot_suspend || printing || !repaint_on) return 0;
    rect_rec r = {x1, y1, x2, y2};
    rect_normalize(&r);
    if (!text || !*text) return kind;
    if (clip && !rect_intersects(&r, clip)) return kind;
    build_index();
    hotspot_rec *h = nullptr;
    int low = kind & 0xffff;
    if (kind != 0 && (low < 300 || low > 340)) h = first_with(kind, nullptr, 0, nullptr);
    // A region drawn again in its place takes the new text rather than
    // standing twice.
    if (!h && (flag & HOTSPOT_REPLACE)) h = first_with(kind, window, key, &r);
    bool fresh = false;
    if (h) {
        set_text(h, text);
    } else if (free_list) {
        h = (hotspot_rec *)free_list;
        free_list = free_list->next;
        memset((char *)h + sizeof(obj_rec), 0, sizeof(hotspot_rec) - sizeof(obj_rec));
        h->id = next_id++;
        h->next = nullptr;
        obj_rec *last = obj_list_last(OBJ_HOTSPOT);
        if (last)
            last->next = h;
        else
            hotspot_list = h;
        obj_list_appended(OBJ_HOTSPOT, h);
        set_text(h, text);
        fresh = true;
    } else {
        if (!new_obj(OBJ_HOTSPOT, text)) return 0;
        h = (hotspot_rec *)found_obj;
        set_text(h, text);
        fresh = true;
    }
    if (hotspot_to_front && hotspot_list != h) {
        obj_rec **at = &hotspot_list;
        while (*at && *at != h) at = &(*at)->next;
        if (*at) {
            if (!h->next) obj_tail_forget(OBJ_HOTSPOT);
            *at = h->next;
            h->next = hotspot_list;
            hotspot_list = h;
            forget_index();
        }
    }
    if (fresh && indexed) {
        h->command = kind;
        by_command[kind].push_back(h);
        indexed_head = hotspot_list;
    }
    h->command = kind;
    h->key = key;
    h->left = r.left;
    h->top = r.top;
    h->right = r.right;
    h->bottom = r.bottom;
    h->owner = window;
    // The callers that set a region's tip kind and second key take the
    // region from found_obj.
    found_obj = h;
    return h->id;
}

int add_hotspot_rect(win_rec *window, const char *text, int kind, int key, const rect_rec *r,
                     const rect_rec *clip, int flag) {
    if (!r) return 0;
    return add_hotspot(window, text, kind, key, r->left, r->top, r->right, r->bottom, clip, flag);
}

void free_hotspot(hotspot_rec *h) {
    if (!h) return;
    h->next = free_list;
    free_list = h;
}

// Takes the region out of the list onto the free list.
static void drop(obj_rec **at) {
    obj_rec *o = *at;
    if (!o->next) obj_tail_forget(OBJ_HOTSPOT);
    *at = o->next;
    forget_index();
    free_hotspot((hotspot_rec *)o);
}

void remove_hotspots(win_rec *window, const rect_rec *r) {
    if (hotspot_suspend) return;
    obj_rec **at = &hotspot_list;
    while (*at) {
        hotspot_rec *h = (hotspot_rec *)*at;
        rect_rec hr = {h->left, h->top, h->right, h->bottom};
        int outside_client = h->right < client_rect.left || h->left > client_rect.right ||
                             h->bottom < client_rect.top || h->top > client_rect.bottom;
        if (h->owner == window && (!r || rect_intersects(&hr, r) || outside_client))
            drop(at);
        else
            at = &(*at)->next;
    }
}

void remove_hotspots_kind(int kind) {
    if (hotspot_suspend) return;
    obj_rec **at = &hotspot_list;
    while (*at) {
        if ((((hotspot_rec *)*at)->command & 0xffff) == kind)
            drop(at);
        else
            at = &(*at)->next;
    }
}

int hotspot_at(win_rec *window) {
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        const hotspot_rec *h = (const hotspot_rec *)o;
        if (h->owner != window) continue;
        if (mouse_pos.x >= h->left && mouse_pos.x <= h->right && mouse_pos.y >= h->top &&
            mouse_pos.y <= h->bottom)
            return h->id;
    }
    return 0;
}

void move_hotspots(win_rec *window, int key, int dx, int dy) {
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        hotspot_rec *h = (hotspot_rec *)o;
        if (h->owner != window || (key && h->key != key)) continue;
        h->left += dx;
        h->right += dx;
        h->top += dy;
        h->bottom += dy;
    }
}

int hotspot_rect_of_kind(int kind, rect_rec *out) {
    for (obj_rec *o = hotspot_list; o; o = o->next) {
        const hotspot_rec *h = (const hotspot_rec *)o;
        if ((h->command & 0xffff) != kind) continue;
        *out = {h->left, h->top, h->right, h->bottom};
        return 1;
    }
    return 0;
}
