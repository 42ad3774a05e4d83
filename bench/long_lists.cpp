// Long lists where a user waits, each beside a bare baseline in the same
// run: a block schedule of 2,500 and 20,000 pages opened and its toolbar of
// page tabs painted (a hover region per tab), against an fgets loop over
// the same file; people made one by one whose names share a long
// beginning, against the same records and abbreviations made with plain
// C++; and a 10 MB "ROTA=" paste whose lines match nobody, against a scan
// of its lines split at their tabs. The figures to watch are the growth
// (linear: 8 times the pages in under 16 times the time) and each ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/objects.h"
#include "model/records.h"
#include "platform/app.h"
#include "platform/dc.h"
#include "platform/msgbox.h"
#include "schedfile/clipboard_imports.h"
#include "shell/record_hooks.h"
#include "views/draw.h"
#include "views/geometry.h"
#include "model/view_flags.h"
#include "views/toolbar.h"
#include "bench/support/bench_app.h"
#include "bench/support/schedule_io.h"
#include "tests/fixture.h"
#include "tests/schedfile/generated.h"
#include "tests/schedfile/reader_helpers.h"

namespace {

void ensure_app() {
    static int done = 0;
    if (done) return;
    bench_app_start("bench_long_lists");
    fx::use_temp_folder("tarvex_bench_lists_");
    static dc_rec *target = dc_create_image(1600, 1000);
    client_rect = {0, 0, 1600, 1000};
    view_rect = client_rect;
    draw_begin(target);
    done = 1;
}

// ---- Many pages ----

const std::string &pages_file(int pages) {
    ensure_app();
    static std::string files[2];
    std::string &f = files[pages > 2500];
    if (f.empty()) {
        generated_pages(pages);
        f = save_to_string();
    }
    return f;
}

int hotspot_count() {
    int n = 0;
    for (obj_rec *o = hotspot_list; o; o = o->next) n++;
    return n;
}

void BM_OpenPages(benchmark::State &state) {
    std::string bytes = pages_file((int)state.range(0));
    for (auto _ : state) {
        load_schedule_bytes(bytes);
        goto_page((page_rec *)page_list, 0);
        repaint_on = 1;
        draw_toolbar();
    }
    state.counters["hotspots"] = hotspot_count();
    state.counters["file_bytes"] = (double)bytes.size();
}
BENCHMARK(BM_OpenPages)->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_OpenPagesBareLines(benchmark::State &state) {
    std::string bytes = pages_file((int)state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(read_lines_fgets(bytes));
}
BENCHMARK(BM_OpenPagesBareLines)->Arg(2500)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- People made one by one ----

const char LONG_BEGINNING[] = "Resident of the surgical ward %05d";

void BM_MakePeople(benchmark::State &state) {
    ensure_app();
    int people = (int)state.range(0);
    char name[60];
    for (auto _ : state) {
        state.PauseTiming();
        fresh_reader_state();
        fx::block_schedule(2025);
        state.ResumeTiming();
        for (int i = 0; i < people; i++) {
            snprintf(name, sizeof name, LONG_BEGINNING, i + 1);
            new_obj(OBJ_STAFF, name);
        }
    }
    state.counters["last_abbr"] = (double)(unsigned char)((obj_rec *)found_obj)->abbr[2];
}
BENCHMARK(BM_MakePeople)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

// The same records with plain C++: a name, and the first free abbreviation
// of its initials with a third letter, looked up in a hash set.
void BM_MakePeopleBare(benchmark::State &state) {
    int people = (int)state.range(0);
    struct person {
        char name[60];
        char abbr[10];
    };
    for (auto _ : state) {
        std::vector<person *> list;
        std::unordered_set<std::string> taken;
        for (int i = 0; i < people; i++) {
            person *p = (person *)calloc(1, sizeof(person));
            snprintf(p->name, sizeof p->name, LONG_BEGINNING, i + 1);
            char a[4] = {p->name[0], p->name[1], 0, 0};
            for (int k = 2; p->name[k] && taken.count(a); k++) a[2] = p->name[k];
            memcpy(p->abbr, a, sizeof a);
            taken.insert(a);
            list.push_back(p);
        }
        for (person *p : list) free(p);
    }
}
BENCHMARK(BM_MakePeopleBare)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

// ---- A 10 MB "ROTA=" paste that matches nobody ----

const std::string &rota_text() {
    static std::string t;
    if (t.empty()) {
        t = "ROTA=Wards\r\n";
        char line[200];
        for (int i = 0; t.size() < 10u * 1000 * 1000; i++) {
            snprintf(line, sizeof line, "X%07d\t7/%d/2025\t7/%d/2025\tWards\tNobody Known %d\tPGY1\r\n", i,
                     i % 20 + 1, i % 20 + 5, i);
            t += line;
        }
    }
    return t;
}

void rota_schedule() {
    fresh_reader_state();
    fx::block_schedule(2025);
    skill_rec *k = fx::skill("PGY1");
    fx::service("Wards");
    char name[40];
    for (int i = 0; i < 1200; i++) {
        snprintf(name, sizeof name, "Resident %05d", i + 1);
        fx::person(name, k->id);
    }
}

void BM_PasteRota(benchmark::State &state) {
    ensure_app();
    const std::string &text = rota_text();
    for (auto _ : state) {
        state.PauseTiming();
        rota_schedule();
        state.ResumeTiming();
        paste_block_assignments_text(text.c_str(), 1);
    }
    state.counters["text_bytes"] = (double)text.size();
}
BENCHMARK(BM_PasteRota)->Unit(benchmark::kMillisecond);

// The same text split into lines and each line at its tabs.
void BM_PasteRotaBareScan(benchmark::State &state) {
    const std::string &text = rota_text();
    for (auto _ : state) {
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find_first_of("\r\n", pos);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(pos, end - pos));
            pos = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        long fields = 0;
        for (const std::string &l : lines) {
            std::string f[6];
            size_t i = 0;
            for (int k = 0; k < 6; k++) {
                size_t j = l.find('\t', i);
                f[k] = l.substr(i, j == std::string::npos ? std::string::npos : j - i);
                fields++;
                if (j == std::string::npos) break;
                i = j + 1;
            }
        }
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_PasteRotaBareScan)->Unit(benchmark::kMillisecond);

} // namespace
