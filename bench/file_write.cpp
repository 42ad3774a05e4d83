// Writing a large schedule: a call and shift schedule of three calendar
// years with 600 persons and 120 shift lines, every line filled every day
// and every person's day row holding the line it works. The file goes to a
// memory stream, so what is measured is the writer and the day-row codec.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "schedfile/header.h"
#include "schedfile/writer.h"
#include "shell/settings.h"
#include "bench/support/schedule_io.h"
#include "tests/schedfile/reader_helpers.h"

namespace {

// The generated schedule the reader's benchmark and tests use too.
void build_schedule() {
    build_large_schedule();
}

void BM_WriteLargeSchedule(benchmark::State &state) {
    build_schedule();
    reset_header_values();
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = write_schedule_to_memory(&info);
    }
    state.counters["file_bytes"] = (double)bytes;
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}
BENCHMARK(BM_WriteLargeSchedule)->Unit(benchmark::kMillisecond);

// The same bytes written to the same kind of stream in one call.
void BM_WriteSameBytesRaw(benchmark::State &state) {
    build_schedule();
    reset_header_values();
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    std::string bytes = schedule_bytes(&info);
    for (auto _ : state) write_bytes_raw(bytes);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes.size());
}
BENCHMARK(BM_WriteSameBytesRaw)->Unit(benchmark::kMillisecond);

} // namespace
