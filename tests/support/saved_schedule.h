// A test's schedule written to a file the way the program saves it, then
// cleared from memory, so the program can be started on the file as a
// person would open it.
#pragma once

#include <cstdio>
#include <string>

#include "model/objects.h"
#include "schedfile/writer.h"

// Writes the schedule in memory in full to path and clears it; whether the
// file was written (the schedule is cleared either way).
inline bool save_and_clear(const std::string &path) {
    FILE *fp = fopen(path.c_str(), "wb");
    bool written = false;
    if (fp) {
        sch_save_info info;
        fill_save_info(&info, SCH_FULL);
        written = write_schedule(fp, &info) == 0;
        written = fclose(fp) == 0 && written;
    }
    clear_schedule();
    return written;
}
