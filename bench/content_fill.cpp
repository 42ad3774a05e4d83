// Refilling the Content box's list: every person of a call schedule of 400
// to 3,200 persons (the person view lists them all) beside a plain sorted
// QListWidget filled with the same names and item data, and beside a loop
// that puts the same names into the box's own list; the 120 lines of a call
// page beside that loop. And the return when nothing the list shows
// changed, which every refresh of the views makes, beside an empty call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "../tests/fixture.h"
#include "model/rows.h"
#include "panels/content_box.h"
#include "panels/content_presets.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "shell/mainwin.h"

#include <QListWidget>

enum { PEOPLE = 1600, LINES = 120 };

namespace {

intptr_t bench_main_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t lp) {
    return default_window_proc(w, msg, wp, lp);
}

win_rec *list;
std::vector<obj_rec *> people, lines;
int first_person;

// The fixture's call schedule grown to the persons asked for (1,600 unless
// a case asks) and, on its call page, 120 lines of 12 services; made again
// when a case asks for another number of persons.
void ensure_box(int persons = PEOPLE) {
    static int made;
    if (made == persons) return;
    if (!made) {
        register_class("bench_main", bench_main_proc, 0, nullptr);
        main_hwnd = create_window(0, "bench_main", "Tarvex", STYLE_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                                  0, nullptr);
    }
    made = persons;
    people.clear();
    lines.clear();
    fx::call_set c = fx::small_call(2025);
    int have = 0;
    for (obj_rec *p = first_obj(OBJ_STAFF); p; p = p->next) have++;
    for (int i = 0; have < persons; i++, have++) {
        char name[32];
        snprintf(name, sizeof name, "Person %04d", i);
        fx::person(name, c.att->id);
    }
    // The box lists at most 1,601 persons: the baselines fill as many.
    for (obj_rec *p = first_obj(OBJ_STAFF); p && people.size() < 1601; p = p->next) people.push_back(p);
    for (int s = 0; s < LINES / 10; s++) {
        char name[32];
        snprintf(name, sizeof name, "Service %02d", s);
        service_rec *svc = fx::service(name);
        for (int l = 0; l < 10; l++) {
            snprintf(name, sizeof name, "Service %02d line %d", s, l);
            fx::line(name, svc);
        }
    }
    fx::show(c.calls);
    first_person = people[0]->id;
    if (!content_hwnd) OpContBox(0);
    list = content_hwnd ? get_item(content_hwnd, CONT_LIST) : nullptr;
    static obj_rec *rows[ROW_LIMIT + 1];
    int n = collect_page_rows(rows, ROW_LIMIT);
    for (int i = 0; i < n && (int)lines.size() < LINES; i++) lines.push_back(rows[i]);
}

void refill(int staff) {
    person_view = staff ? first_person : 0;
    content_force_refill();
    fill_content_list(0);
}

void bare_fill(const std::vector<obj_rec *> &records) {
    list_reset(list);
    for (obj_rec *r : records) list_set_data(list, list_add(list, r->name), (intptr_t)r->id);
}

} // namespace

static void BM_fill_staff(benchmark::State &state) {
    ensure_box((int)state.range(0));
    for (auto _ : state) refill(1);
    state.counters["items"] = content_item_count();
    person_view = 0;
}
BENCHMARK(BM_fill_staff)->Arg(400)->Arg(1600)->Arg(3200)->Unit(benchmark::kMillisecond);

static void BM_bare_staff_names(benchmark::State &state) {
    ensure_box((int)state.range(0));
    for (auto _ : state) bare_fill(people);
    state.counters["items"] = (double)people.size();
}
BENCHMARK(BM_bare_staff_names)->Arg(400)->Arg(1600)->Arg(3200)->Unit(benchmark::kMillisecond);

// The same names and item data with plain Qt: a sorted QListWidget
// emptied and filled again.
static void BM_bare_qlistwidget_staff(benchmark::State &state) {
    ensure_box((int)state.range(0));
    QListWidget widget;
    widget.setSortingEnabled(true);
    for (auto _ : state) {
        widget.clear();
        for (obj_rec *r : people) {
            QListWidgetItem *item = new QListWidgetItem(QString::fromLatin1(r->name));
            item->setData(Qt::UserRole, r->id);
            widget.addItem(item);
        }
    }
    state.counters["items"] = (double)widget.count();
}
BENCHMARK(BM_bare_qlistwidget_staff)->Arg(400)->Arg(1600)->Arg(3200)->Unit(benchmark::kMillisecond);

static void BM_fill_lines(benchmark::State &state) {
    ensure_box();
    for (auto _ : state) refill(0);
    state.counters["items"] = content_item_count();
}
BENCHMARK(BM_fill_lines)->Unit(benchmark::kMicrosecond);

static void BM_bare_line_names(benchmark::State &state) {
    ensure_box();
    for (auto _ : state) bare_fill(lines);
    state.counters["items"] = (double)lines.size();
}
BENCHMARK(BM_bare_line_names)->Unit(benchmark::kMicrosecond);

// Nothing changed: the key matches and the list stays.
static void BM_fill_unchanged(benchmark::State &state) {
    ensure_box();
    refill(0);
    for (auto _ : state) benchmark::DoNotOptimize(fill_content_list(-1));
}
BENCHMARK(BM_fill_unchanged)->Unit(benchmark::kNanosecond);

[[gnu::noinline]] static int empty_call(int mode) {
    benchmark::ClobberMemory();
    return mode & 0;
}

static void BM_empty_call(benchmark::State &state) {
    for (auto _ : state) benchmark::DoNotOptimize(empty_call(-1));
}
BENCHMARK(BM_empty_call)->Unit(benchmark::kNanosecond);
