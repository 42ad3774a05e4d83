// Reading a downloaded schedule with 20,000 online edits: the generated
// three-year call schedule with OLED lines (swaps, custom times and cleared
// days on its lines) in its data part, read and applied through
// load_schedule; beside it the same file without the edits. The test for an
// edit applied before must not grow with the number of edits.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/schedule_io.h"
#include "model/calendar.h"
#include "tests/schedfile/reader_helpers.h"
#include "web/online_edits.h"

namespace {

enum { EDITS = 20000 };

struct files {
    std::string plain, edited;
};

const files &schedule_files() {
    static files f;
    if (!f.plain.empty()) return f;
    build_large_schedule();
    std::vector<int> lines, people;
    for (obj_rec *r = line_list; r; r = r->next) lines.push_back(r->unid);
    for (obj_rec *r = staff_list; r; r = r->next) people.push_back(r->unid);
    f.plain = save_to_string();
    f.edited = f.plain;
    char text[160];
    for (int i = 0; i < EDITS; i++) {
        int line = lines[(size_t)i % lines.size()];
        int index = 1 + (i / (int)lines.size()) * 6 % 1090;
        int jd = day_of_index(index);
        int who = people[(size_t)(i * 7) % people.size()];
        if (i % 3 == 0)
            snprintf(text, sizeof text, "OLED=%d 0 %d 0\tswap %d\tS=%d\n", jd, line, i, who);
        else if (i % 3 == 1)
            snprintf(text, sizeof text, "OLED=%d 0 %d 0\ttime %d\tT=7a-3:30p\n", jd, line, i);
        else
            snprintf(text, sizeof text, "OLED=%d 0 %d 0\tclear %d\tS=-1\tS-%d\n", jd, line, i, who);
        f.edited += text;
    }
    return f;
}

void BM_ReadScheduleWithOnlineEdits(benchmark::State &state) {
    std::string bytes = schedule_files().edited;
    for (auto _ : state) load_schedule_bytes(bytes);
    state.counters["edits"] = (double)oled_applied_count;
}
BENCHMARK(BM_ReadScheduleWithOnlineEdits)->Unit(benchmark::kMillisecond);

// The same schedule without its edits.
void BM_ReadScheduleWithoutEdits(benchmark::State &state) {
    std::string bytes = schedule_files().plain;
    for (auto _ : state) load_schedule_bytes(bytes);
}
BENCHMARK(BM_ReadScheduleWithoutEdits)->Unit(benchmark::kMillisecond);

} // namespace
