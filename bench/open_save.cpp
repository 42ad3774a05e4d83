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
#include "schedfile/open.h"
#include "schedfile/save.h"
#include "platform/app.h"
#include "platform/msgbox.h"
#include "shell/record_hooks.h"
#include "bench/support/bench_app.h"
#include "bench/support/schedule_io.h"
#include "tests/fixture.h"
#include "tests/schedfile/generated.h"
#include "tests/schedfile/reader_helpers.h"

namespace {

void ensure_app() {
    bench_app_start("bench_open_save");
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
    for (auto _ : state) benchmark::DoNotOptimize(read_lines_fgets(bytes));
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
    for (auto _ : state) write_bytes_raw(bytes);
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

// ---- Opening and saving on disk, through the program's protocol ----

// The call schedule of that size as a file of the bench's folder.
std::string disk_file(int people) {
    static std::string dir;
    if (dir.empty()) dir = fx::use_temp_folder("tarvex_bench_disk_");
    std::string path = dir + "/call_" + std::to_string(people) + ".sch";
    const std::string &bytes = file_of(0, people);
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return path;
}

// File Open of the file: the probe, the registration check, the read and
// what follows it (the recent files, the title).
void BM_OpenCallFromDisk(benchmark::State &state) {
    std::string path = disk_file((int)state.range(0));
    no_save_question = 1; // the open document is put away unasked
    cancelled = 0;
    int opened = 0;
    for (auto _ : state) opened += open_schedule(path.c_str());
    no_save_question = 0;
    if (opened != (int)state.iterations()) state.SkipWithError("the file did not open");
}
BENCHMARK(BM_OpenCallFromDisk)->Arg(4800)->Unit(benchmark::kMillisecond);

// The same file opened and read line by line with fgets.
void BM_OpenCallFromDiskFgets(benchmark::State &state) {
    std::string path = disk_file((int)state.range(0));
    char line[4096];
    for (auto _ : state) {
        FILE *fp = fopen(path.c_str(), "rb");
        long n = 0;
        while (fgets(line, sizeof line, fp)) n++;
        fclose(fp);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OpenCallFromDiskFgets)->Arg(4800)->Unit(benchmark::kMillisecond);

// File Save of the open schedule to its file: the temporary file written,
// its stamp checked, copied over the file and the stamp checked again.
void BM_SaveCallToDisk(benchmark::State &state) {
    std::string path = disk_file((int)state.range(0));
    open_schedule(path.c_str());
    for (auto _ : state) save_schedule(0, path.c_str());
}
BENCHMARK(BM_SaveCallToDisk)->Arg(4800)->Unit(benchmark::kMillisecond);

// The same file steps with the file's bytes as they stand: written to a
// temporary file and flushed, its end read, copied to a part file renamed
// over the target, and the target's end read.
void BM_SaveCallBareProtocol(benchmark::State &state) {
    std::string path = disk_file((int)state.range(0));
    const std::string &bytes = file_of(0, (int)state.range(0));
    std::string tmp = path + ".tmp", part = path + ".part";
    auto read_end = [](const std::string &p) {
        char line[4096];
        FILE *f = fopen(p.c_str(), "rb");
        fseek(f, -2000, SEEK_END);
        long n = 0;
        while (fgets(line, sizeof line, f)) n++;
        fclose(f);
        return n;
    };
    for (auto _ : state) {
        FILE *t = fopen(tmp.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), t);
        fflush(t);
        benchmark::DoNotOptimize(read_end(tmp));
        FILE *in = fopen(tmp.c_str(), "rb"), *out = fopen(part.c_str(), "wb");
        char buf[16384];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, in)) > 0) fwrite(buf, 1, n, out);
        fclose(in);
        fflush(out);
        rename(part.c_str(), path.c_str());
        fclose(out);
        fclose(t);
        benchmark::DoNotOptimize(read_end(path));
    }
    remove(tmp.c_str());
}
BENCHMARK(BM_SaveCallBareProtocol)->Arg(4800)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_UndoSnapshotStep)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

// The bytes of the step's snapshot written raw to a file of the same
// folder: the floor of any snapshot of that form.
void BM_UndoSnapshotRawWrite(benchmark::State &state) {
    open_for_undo((int)state.range(0));
    undo_push(PASTE_STEP, nullptr, 0, 0);
    std::string bytes;
    for (int n = 1; n <= UNDO_SNAP_NUMBERS && bytes.empty(); n++) {
        char name[512];
        undo_file_name(name, sizeof name, n);
        FILE *f = fopen(name, "rb");
        if (!f) continue;
        char buf[65536];
        size_t got;
        while ((got = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, got);
        fclose(f);
    }
    undo_clear();
    char name[512];
    undo_file_name(name, sizeof name, UNDO_SNAP_NUMBERS);
    std::string raw = std::string(name) + ".raw";
    for (auto _ : state) {
        FILE *f = fopen(raw.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    remove(raw.c_str());
    state.counters["snapshot_bytes"] = (double)bytes.size();
}
BENCHMARK(BM_UndoSnapshotRawWrite)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_UndoSnapshotUndo)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

} // namespace
