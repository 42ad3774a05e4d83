// Cross-cover cell markers. See xcover_marks.h.
//
// Painting must not change the schedule: the markers read the people's
// cross-cover layers and the rotations' colour slots and only set the
// legend's shown marks and a group's worked-out member colours.
#include "views/xcover_marks.h"

#include <cstdio>

#include "model/cross_cover.h"
#include "model/objects.h"
#include "model/view_flags.h"
#include "shell/messages.h"
#include "shell/settings.h"
#include "views/draw.h"
#include "views/export.h"
#include "views/glyphs.h"
#include "views/hotspots.h"

unsigned char xc_stray_member;

static service_rec *rotation_of(int id) {
    return id > 0 && id < XC_GROUP_BASE ? (service_rec *)find_obj(OBJ_SERVICE, id) : nullptr;
}

// The members' colour slots of a group, worked out once.
static void group_member_colors(xcov_rec *g) {
    if (g->colors_done) return;
    for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++) {
        const service_rec *m = rotation_of(g->members[i]);
        g->member_colors[i] = m ? m->xccu : 0;
        if (!m || m->xcov != XC_FROM) xc_stray_member = 1;
    }
    g->colors_done = 1;
}

// The glyph codes of a cross-cover value (at most MAX_XCOV_MEMBERS) and its
// name; the rotations drawn are marked shown. Returns the count.
static int value_glyphs(int id, uint8_t *codes, const char **name) {
    *name = "??";
    if (service_rec *s = rotation_of(id)) {
        *name = s->name;
        s->legend |= 1;
        codes[0] = s->xccu;
        return 1;
    }
    xcov_rec *g = id > XC_GROUP_BASE ? xcov_group_of(id) : nullptr;
    if (!g) return 0;
    *name = g->name;
    group_member_colors(g);
    int n = 0;
    for (int i = 0; i < g->count && i < MAX_XCOV_MEMBERS; i++) {
        if (service_rec *m = rotation_of(g->members[i])) m->legend |= 1;
        codes[n++] = g->member_colors[i];
    }
    return n;
}

int draw_group_dots(int id, int x, int y, char *name, int size, int step) {
    uint8_t codes[MAX_XCOV_MEMBERS];
    const char *label;
    int n = value_glyphs(id, codes, &label);
    if (name && size > 0) snprintf(name, size, "%s", label);
    if (step) x += n * glyph_step * step;
    return draw_glyph_row(x, y, codes, n);
}

// A small tick with its left end at x, its foot at y.
static void draw_small_tick(int x, int y) {
    draw_line(x, y - 2, x + 2, y + 1, XC_TICK_COLOR);
    draw_line(x + 2, y + 1, x + 7, y - 5, XC_TICK_COLOR);
}

enum { TICK_W = 9, CELL_INSET = 2 };

int xcover_cell_text(staff_rec *person, service_rec *rotation, int index, const rect_rec *r, int half,
                     int second) {
    if (!person || !rotation || !r) return 0;
    int full = settings.xcov_markers == 2;
    int n = 0;
    if (rotation->xcov == XC_TO || full) {
        int16_t svcs[XC_GROUP_MAX + 1];
        n = xcover_services(svcs, XC_GROUP_MAX, rotation, person, index, half);
        // The tab-text export has no row table for the services: nothing to
        // write there, and nothing is drawn meanwhile.
        if (n > 0 && !export_mode) {
            int to = rotation->xcov == XC_TO;
            int id = to ? xc_value_of(person, index, half) : rotation->id;
            uint8_t codes[MAX_XCOV_MEMBERS];
            const char *unused;
            int count = value_glyphs(id, codes, &unused);
            int tick = to && full ? TICK_W : 0;
            int width = count * glyph_step + tick;
            int left = half ? r->right - CELL_INSET - width : r->left + CELL_INSET;
            int y = r->top + CELL_INSET + glyph_r + 1;
            char name[NAME_SIZE];
            int end = draw_group_dots(id, left, y, name, sizeof name, 0);
            if (tick) draw_small_tick(end + 1, y + 1);
            char text[2 * NAME_SIZE];
            if (to) {
                snprintf(text, sizeof text, "%s %s", "X-cover", name);
            } else {
                char givers[JOIN_MAX + 8];
                join_names(OBJ_SERVICE, svcs, n, givers, sizeof givers, 0);
                snprintf(text, sizeof text, "%s %s", "Get x-coverage from", givers);
            }
            rect_rec box = {left, r->top, left + width, y + glyph_r + 1};
            add_hotspot_rect(main_hwnd, text, 0, 0, &box);
        }
    }
    int split = block_view && index >= 0 && index < MAX_BLOCKS && person->block_split[index] == 2;
    if (!second && !half && full && rotation->xcov == XC_FROM && split) {
        service_rec *other = rotation_of(person->block_svc2[index]);
        if (other) xcover_cell_text(person, other, index, r, 1, 1);
    }
    return n;
}
