// Drawing the InfoBox's selection list: every item of the list of a
// 600-person call page (the list holds at most 500) drawn as the list
// control asks for it (name and abbreviation columns, request bar, note
// marker, weekend ticks, tally bars and busy bar), beside drawing the same
// names alone into the same canvas, which is the least any item drawing
// must do. The items are drawn twice over: as the first time after an
// assignment changed (every busy bar's cells worked out again) and again
// with the data unchanged (the bars' cells taken from each person's cache).
// A bar whose cells came out the same is put back from its copy either way.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "../tests/fixture.h"
#include "bench/support/busy_call_page.h"
#include "model/cells.h"
#include "model/objects.h"
#include "model/sel_list.h"
#include "panels/infobox.h"
#include "panels/infobox_items.h"
#include "platform/control.h"
#include "platform/dc.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "views/draw.h"

enum { PEOPLE = 600, COLS = 28 };

namespace {

win_rec *list;
// The canvas an item is drawn into, as the list control hands each item
// one of its own.
win_rec *canvas;

void make_list() {
    static bool made;
    if (made) return;
    made = true;
    make_busy_call_page(PEOPLE, COLS);
    sel_list_mode = SEL_ALL_STAFF;
    count_page_rows();
    cursor_col = 1;
    cursor_row = 1;
    show_infobox();
    // Showing the box takes the list options from the settings: they are
    // switched on after it, as the box's buttons switch them.
    list_show_tallies = 1;
    list_busy_bar = 1;
    update_infobox(-100, nullptr);
    list = infobox_item(IB_LIST);
    canvas = win_create_canvas(300, 20);
}

draw_item_rec item(int i) {
    draw_item_rec di{};
    di.ctl_id = IB_LIST;
    di.item_id = (unsigned)i;
    di.action = DRAW_ENTIRE;
    di.canvas = canvas;
    di.control = list;
    di.rect = {0, 0, 300, 20};
    di.item_data = (uintptr_t)list_get_data(list, i);
    return di;
}

} // namespace

// Every item drawn; first_time counts an assignment change before each
// pass, so no person's cached busy cells still hold.
static void draw_items(benchmark::State &state, bool first_time) {
    make_list();
    int n = list ? list_count(list) : 0;
    for (auto _ : state) {
        if (first_time) assign_change_count++;
        for (int i = 0; i < n; i++) {
            draw_item_rec di = item(i);
            infobox_draw_item(&di);
        }
    }
    state.counters["items"] = n;
}

static void BM_list_items_first_time(benchmark::State &state) {
    draw_items(state, true);
}
BENCHMARK(BM_list_items_first_time)->Unit(benchmark::kMillisecond);

static void BM_list_items_unchanged(benchmark::State &state) {
    draw_items(state, false);
}
BENCHMARK(BM_list_items_unchanged)->Unit(benchmark::kMillisecond);

// The baseline: the names alone, into the same canvas.
static void BM_list_names_alone(benchmark::State &state) {
    make_list();
    int n = list ? list_count(list) : 0;
    for (auto _ : state)
        for (int i = 0; i < n; i++) {
            dc_rec *dc = dc_get_window(canvas);
            if (!dc) continue;
            draw_state_rec st;
            rect_rec r{0, 0, 300, 20};
            save_window_draw_state(dc, &r, &st);
            set_clip_r(&r);
            const obj_rec *p = find_obj(OBJ_STAFF, (int)list_get_data(list, i));
            if (p) draw_text(p->name, 4, 15, (int)strlen(p->name));
            draw_end_dc(canvas, &st);
            dc_release_window(dc);
        }
    state.counters["items"] = n;
}
BENCHMARK(BM_list_names_alone)->Unit(benchmark::kMillisecond);
