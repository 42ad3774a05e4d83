// Opening and saving at scale: generated call and block schedules of 300,
// 1,200 and 4,800 people, each read with load_schedule and written with
// write_schedule, beside reading or writing the same bytes raw in the same
// run (the floor any reader or writer stands on). The figures to watch are
// the growth from one size to the next (linear: about 4 times per 4 times
// the people) and each operation against its raw bytes (and, for reading,
// against the same lines read with fgets). Last, one undo step
// that writes a whole-schedule snapshot (a paste) and its undo, at 1,200
// people, with the snapshot's bytes.
//
// The call schedule spans three calendar years (1,164 days) with one line
// per 20 people, every line filled on most days by a rotation of five
// people and each of them holding the line in their own day row; the block
// schedule has one staff type (and block page) per 100 people and one
// service per 20, every person rotating through the services block by
// block.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/undo.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "shell/record_hooks.h"
#include "bench/support/schedule_io.h"
#include "tests/fixture.h"
#include "tests/schedfile/reader_helpers.h"

namespace {

// Person ids a call schedule's lines can hold: the low twelve bits of a
// line's day value, below its flag bits.
const int LINE_PERSON_IDS = 4000;

// The program's start as every test program makes it: the offscreen
// application (text measures need its fonts), the layers' record hooks, and
// message boxes answered unseen.
void ensure_app() {
    static int done = 0;
    if (done) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_open_save";
    static char *argv[] = {name, nullptr};
    plat_init(1, argv);
    install_record_hooks();
    msgbox_test_mode(1);
    done = 1;
}

void generated_call(int people) {
    fresh_reader_state();
    clear_schedule();
    acad_sched = 0;
    first_year = 2024;
    last_year = 2026;
    year_count = 3;
    year_setup(2024);
    page_rec *calls = new_page(PAGE_CALL, 0, 0);
    new_obj(OBJ_SKILL, "Attending");
    char name[40];
    std::vector<staff_rec *> persons(people);
    for (int i = 0; i < people; i++) {
        snprintf(name, sizeof name, "Person %05d", i + 1);
        new_obj(OBJ_STAFF, name);
        persons[i] = (staff_rec *)found_obj;
        persons[i]->kind_field = 1;
        persons[i]->base_days = persons[i]->days = new_day_array(persons[i]->id);
    }
    int lines = people / 20 > 0 ? people / 20 : 1;
    int on_lines = people < LINE_PERSON_IDS ? people : LINE_PERSON_IDS;
    service_rec *svc = nullptr;
    for (int li = 0; li < lines; li++) {
        if (li % 6 == 0) {
            snprintf(name, sizeof name, "Service %03d", li / 6 + 1);
            new_obj(OBJ_SERVICE, name);
            svc = (service_rec *)found_obj;
            svc->call_type = 3;
        }
        snprintf(name, sizeof name, "Line %03d-%d", li / 6 + 1, li % 6 + 1);
        new_obj(OBJ_LINE, name);
        service_rec *line = (service_rec *)found_obj;
        line->call_type = 3;
        add_member_line(svc, line);
        line->base_days = line->days = new_day_array(line->id);
        for (int d = 1; d <= DAY_LAST_INDEX; d++) {
            if ((d + li) % 11 == 0) continue;
            staff_rec *who = persons[(li * 5 + (d / 7) % 5) % on_lines];
            line->days->v[d] = (int16_t)who->id;
            who->days->v[d] = (int16_t)(line->id << 4 | 6);
        }
    }
    pack_ids_as_read();
    goto_page(calls, 0);
}

void generated_block(int people) {
    fresh_reader_state();
    fx::block_schedule(2025);
    first_year = last_year = 2025;
    char name[40];
    int types = people / 100 > 0 ? people / 100 : 1;
    for (int t = 0; t < types; t++) {
        snprintf(name, sizeof name, "PGY%d", t + 1);
        skill_rec *k = fx::skill(name);
        fx::page(PAGE_BLOCK, name, k->id);
    }
    int services = people / 20 > 3 ? people / 20 : 3;
    for (int s = 0; s < services; s++) {
        snprintf(name, sizeof name, "Rotation %03d", s + 1);
        fx::service(name);
    }
    for (int i = 0; i < people; i++) {
        snprintf(name, sizeof name, "Resident %05d", i + 1);
        staff_rec *p = fx::person(name, i % types + 1);
        for (int d = 1; d <= 365; d++) fx::set_day(p, d, (i + (d - 1) / 28) % services + 1);
    }
    goto_page((page_rec *)page_list, 0);
}

// The file of a generated schedule, written once per kind and size.
const std::string &file_of(int block, int people) {
    ensure_app();
    static std::string files[2][3];
    int slot = people <= 300 ? 0 : people <= 1200 ? 1 : 2;
    std::string &f = files[block][slot];
    if (f.empty()) {
        if (block)
            generated_block(people);
        else
            generated_call(people);
        f = save_to_string();
    }
    return f;
}

void open_file(benchmark::State &state, int block) {
    const std::string &bytes = file_of(block, (int)state.range(0));
    std::string copy = bytes;
    for (auto _ : state) {
        load_schedule_bytes(copy);
    }
    state.counters["file_bytes"] = (double)bytes.size();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// The same bytes read from the same kind of stream into a buffer.
void read_raw(benchmark::State &state, int block) {
    std::string bytes = file_of(block, (int)state.range(0));
    std::vector<char> dest(bytes.size());
    for (auto _ : state) {
        FILE *fp = fmemopen(bytes.data(), bytes.size(), "rb");
        size_t got = fread(dest.data(), 1, dest.size(), fp);
        fclose(fp);
        benchmark::DoNotOptimize(got);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

// The same bytes read line by line (fgets), the floor of any reader that
// looks at every line.
void read_lines_raw(benchmark::State &state, int block) {
    std::string bytes = file_of(block, (int)state.range(0));
    char line[4096];
    for (auto _ : state) {
        FILE *fp = fmemopen(bytes.data(), bytes.size(), "rb");
        long n = 0;
        while (fgets(line, sizeof line, fp)) n++;
        fclose(fp);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

void save_file(benchmark::State &state, int block) {
    std::string bytes = file_of(block, (int)state.range(0));
    load_schedule_bytes(bytes); // the schedule as the program holds it after opening
    sch_save_info info = reader_fixed_info();
    size_t size_written = 0;
    for (auto _ : state) {
        size_written = write_schedule_to_memory(&info);
    }
    state.counters["file_bytes"] = (double)size_written;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)size_written);
}

// The same bytes written to the same kind of stream in one call.
void write_raw(benchmark::State &state, int block) {
    std::string bytes = file_of(block, (int)state.range(0));
    for (auto _ : state) {
        char *buf = nullptr;
        size_t size = 0;
        FILE *out = open_memstream(&buf, &size);
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
        benchmark::DoNotOptimize(size);
        free(buf);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}

void BM_OpenCall(benchmark::State &s) {
    open_file(s, 0);
}
void BM_OpenCallRawRead(benchmark::State &s) {
    read_raw(s, 0);
}
void BM_OpenCallRawLines(benchmark::State &s) {
    read_lines_raw(s, 0);
}
void BM_SaveCall(benchmark::State &s) {
    save_file(s, 0);
}
void BM_SaveCallRawWrite(benchmark::State &s) {
    write_raw(s, 0);
}
void BM_OpenBlock(benchmark::State &s) {
    open_file(s, 1);
}
void BM_OpenBlockRawRead(benchmark::State &s) {
    read_raw(s, 1);
}
void BM_OpenBlockRawLines(benchmark::State &s) {
    read_lines_raw(s, 1);
}
void BM_SaveBlock(benchmark::State &s) {
    save_file(s, 1);
}
void BM_SaveBlockRawWrite(benchmark::State &s) {
    write_raw(s, 1);
}

#define SIZES ->Arg(300)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_OpenCall) SIZES;
BENCHMARK(BM_OpenCallRawRead) SIZES;
BENCHMARK(BM_OpenCallRawLines) SIZES;
BENCHMARK(BM_SaveCall) SIZES;
BENCHMARK(BM_SaveCallRawWrite) SIZES;
BENCHMARK(BM_OpenBlock) SIZES;
BENCHMARK(BM_OpenBlockRawRead) SIZES;
BENCHMARK(BM_OpenBlockRawLines) SIZES;
BENCHMARK(BM_SaveBlock) SIZES;
BENCHMARK(BM_SaveBlockRawWrite) SIZES;

// ---- An undo step with a whole-schedule snapshot, and its undo ----

// The step a paste records: the whole schedule into a snapshot file.
const int PASTE_STEP = 20;

long snapshot_bytes() {
    long total = 0;
    for (int n = 1; n <= UNDO_SNAP_NUMBERS; n++) {
        char name[512];
        undo_file_name(name, sizeof name, n);
        struct stat st;
        if (stat(name, &st) == 0) total += (long)st.st_size;
    }
    return total;
}

void open_for_undo(int people) {
    static std::string dir;
    if (dir.empty()) dir = fx::use_temp_folder("tarvex_bench_undo_");
    std::string bytes = file_of(0, people);
    FILE *fp = fmemopen(bytes.data(), bytes.size(), "rb");
    sch_fp = fp;
    load_schedule();
    sch_fp = nullptr;
    fclose(fp);
}

// Recording the step: the whole schedule written to its snapshot file.
void BM_UndoSnapshotStep(benchmark::State &state) {
    open_for_undo((int)state.range(0));
    long bytes = 0;
    for (auto _ : state) {
        undo_push(PASTE_STEP, nullptr, 0, 0);
        state.PauseTiming();
        bytes = snapshot_bytes();
        undo_clear();
        state.ResumeTiming();
    }
    state.counters["snapshot_bytes"] = (double)bytes;
}
BENCHMARK(BM_UndoSnapshotStep)->Arg(1200)->Unit(benchmark::kMillisecond);

// Taking the step back: the snapshot read into the open document in place.
void BM_UndoSnapshotUndo(benchmark::State &state) {
    open_for_undo((int)state.range(0));
    long bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        undo_clear();
        redo_clear();
        undo_push(PASTE_STEP, nullptr, 0, 0);
        bytes = snapshot_bytes();
        state.ResumeTiming();
        undo_apply();
    }
    undo_clear();
    redo_clear();
    state.counters["snapshot_bytes"] = (double)bytes;
}
BENCHMARK(BM_UndoSnapshotUndo)->Arg(1200)->Unit(benchmark::kMillisecond);

} // namespace
