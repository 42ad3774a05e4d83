// The InfoBox following the cursor: 300 cursor moves along a line of a
// call page of 600 people with the list's tallies on and no assignment
// changed between moves, each move re-targeting the box (the page kept,
// its list of 600 people and their tallies refilled); beside it, in the
// same run, building the selection list alone for the same cells, which is
// the least any re-targeting must do.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "../tests/fixture.h"
#include "bench/support/busy_call_page.h"
#include "model/cells.h"
#include "model/sel_list.h"
#include "panels/infobox.h"
#include "platform/window.h"

enum { PEOPLE = 600, MOVES = 300, COLS = 28 };

namespace {

int line_row;

void make_page() {
    static bool made;
    if (made) return;
    made = true;
    fx::call_set c = make_busy_call_page(PEOPLE, COLS);
    count_page_rows();
    for (int r = 1; r <= page_row_count; r++)
        if (cell_obj(0, r) == c.surg_call) line_row = r;
    list_show_tallies = 1;
    cursor_col = 1;
    cursor_row = line_row;
    show_infobox();
}

void move(int i) {
    cursor_col = 1 + i % COLS;
    cursor_row = line_row;
}

} // namespace

static void BM_infobox_follows_cursor(benchmark::State &state) {
    make_page();
    for (auto _ : state) {
        for (int i = 0; i < MOVES; i++) {
            move(i);
            update_infobox(-100, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * MOVES);
    state.counters["listed"] = sel_count;
}
BENCHMARK(BM_infobox_follows_cursor)->Unit(benchmark::kMillisecond);

static void BM_selection_list_alone(benchmark::State &state) {
    make_page();
    for (auto _ : state) {
        for (int i = 0; i < MOVES; i++) {
            move(i);
            build_sel_list(OBJ_STAFF);
        }
    }
    state.SetItemsProcessed(state.iterations() * MOVES);
    state.counters["listed"] = sel_count;
}
BENCHMARK(BM_selection_list_alone)->Unit(benchmark::kMillisecond);
