// The main of every benchmark program: starts the program as the test
// programs do (the application object offscreen, so fonts and drawing work,
// and no box that waits on a person), with a data folder of its own for the
// files the program keeps there, removed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>

#include "model/text.h"
#include "model/paths.h"
#include "tests/support/quiet_start.h"

namespace {

int remove_entry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!quiet_start(argc, argv)) return 2;
    char folder[] = "/tmp/tarvex_benchXXXXXX";
    bool made = mkdtemp(folder) != nullptr;
    if (made) {
        char dir[sizeof folder + 1];
        snprintf(dir, sizeof dir, "%s/", folder);
        str_set(dir, &data_dir);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (made) nftw(folder, remove_entry, 16, FTW_DEPTH | FTW_PHYS);
    plat_shutdown();
    return 0;
}
