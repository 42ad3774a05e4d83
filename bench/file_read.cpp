// Reading a large schedule: the generated three-year call schedule of 600
// persons and 120 filled shift lines, written once to memory, then read
// back through load_schedule; beside it the time to copy the same bytes
// into memory, the floor any reader stands on.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/schedule_io.h"
#include "tests/schedfile/reader_helpers.h"

namespace {

const std::string &large_file() {
    static std::string bytes;
    if (bytes.empty()) {
        build_large_schedule();
        bytes = save_to_string();
    }
    return bytes;
}

void BM_ReadLargeSchedule(benchmark::State &state) {
    std::string bytes = large_file();
    for (auto _ : state) {
        load_schedule_bytes(bytes);
    }
    state.counters["file_bytes"] = (double)bytes.size();
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_ReadLargeSchedule)->Unit(benchmark::kMillisecond);

// The same bytes read from the same kind of stream into a buffer.
void BM_ReadBytesIntoMemory(benchmark::State &state) {
    std::string bytes = large_file();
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
BENCHMARK(BM_ReadBytesIntoMemory)->Unit(benchmark::kMillisecond);

// The same bytes read line by line (fgets), the floor of any reader that
// looks at every line.
void BM_ReadSameLinesFgets(benchmark::State &state) {
    std::string bytes = large_file();
    for (auto _ : state) benchmark::DoNotOptimize(read_lines_fgets(bytes));
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_ReadSameLinesFgets)->Unit(benchmark::kMillisecond);

} // namespace
