// The file the schedule file dialog answers with in the import tests (its
// seam shares a name with the platform's dialog, so it is set here apart).
#include <cstdio>
#include <string>

#include "schedfile/open.h"

static std::string chosen;

static int pick_file(const char *, char *buffer, int size, int) {
    snprintf(buffer, size, "%s", chosen.c_str());
    return !chosen.empty();
}

void answer_schedule_file_dialog(const char *path) {
    chosen = path ? path : "";
    schedule_file_dialog = path ? pick_file : nullptr;
}
