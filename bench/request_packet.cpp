// A requests packet of a year's request rows for 600 people merged into a
// call schedule (the packet's head, its body through the schedule reader,
// every row into its person's days, the shadow of changed days), beside
// reading the same lines with the plain line reader and its integer parser
// alone: the least a merge of those lines can cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/year_staff.h"
#include "model/calendar.h"
#include "model/day_array.h"
#include "model/objects.h"
#include "model/tmp_file.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "model/paths.h"
#include "web/reply_packet.h"

namespace {

const int PERSONS = 600;
const int WANTED = 60; // wanted days per person's row

// A call schedule of 2025 with 600 persons of one staff type and a line.
void build() {
    start_calendar_year(2025);
    sch_hdr.avail_optin = 1;
    new_obj(OBJ_SKILL, "Attending");
    add_numbered_staff(PERSONS, 1, true);
    new_obj(OBJ_SERVICE, "Medicine");
    new_obj(OBJ_LINE, "Med call");
    str_set((std::string(data_dir) + "Tarvex.tmp").c_str(), &tmp_fn);
}

// A row per person over the year: WANTED wanted days, the rest off.
const std::string &packet() {
    static std::string text;
    if (!text.empty()) return text;
    int first = day_index(day_number(1, 1, 2025));
    char line[120];
    for (int p = 1; p <= PERSONS; p++) {
        snprintf(line, sizeof line, "WPIN=%d %d 365 %d\n", p, first, 2 * WANTED);
        text += line;
        for (int k = 0; k < WANTED; k++) {
            snprintf(line, sizeof line, "%d 1%s", (k * 6 + p) % 365, k % 10 == 9 ? "\n" : " ");
            text += line;
        }
    }
    return text;
}

void BM_MergeRequestPacket(benchmark::State &state) {
    build();
    const std::string &text = packet();
    for (auto _ : state) {
        int r = apply_request_packet(PACKET_REPLY, text.c_str());
        if (r != 1) state.SkipWithError("the packet was not merged");
    }
    state.SetItemsProcessed(state.iterations() * PERSONS);
}
BENCHMARK(BM_MergeRequestPacket)->Unit(benchmark::kMillisecond);

// The same lines written to the same file and read back with the plain
// line reader, every line's integers parsed.
void BM_PlainReadOfTheSameLines(benchmark::State &state) {
    build();
    const std::string &text = packet();
    char line[1000];
    int32_t ints[40];
    for (auto _ : state) {
        FILE *f = fopen(tmp_fn, "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        f = fopen(tmp_fn, "rb");
        long sum = 0;
        while (read_file_line(f, line, 0, (int)sizeof line - 1) > 0) {
            const char *v = line[4] == '=' ? line + 5 : line;
            int n = parse_int_list(v, ints, 40);
            for (int i = 0; i < n; i++) sum += ints[i];
        }
        fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * PERSONS);
}
BENCHMARK(BM_PlainReadOfTheSameLines)->Unit(benchmark::kMillisecond);

} // namespace
