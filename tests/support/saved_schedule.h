// A schedule made in memory, written to a file and cleared, so that a test
// opens it as a user would.
#pragma once

#include <cstdio>
#include <string>

#include "model/objects.h"
#include "schedfile/writer.h"

// Writes the whole schedule to path and clears it. Returns false when it
// could not be written.
inline bool save_schedule_for_opening(const std::string &path) {
    FILE *fp = fopen(path.c_str(), "wb");
    if (!fp) return false;
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    int failed = write_schedule(fp, &info);
    fclose(fp);
    clear_schedule();
    return failed == 0;
}
