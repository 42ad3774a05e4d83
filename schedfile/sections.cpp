// The record sections of the schedule file. The section writers walk the
// object store's lists; until those lists are reachable from here a file
// carries no record sections and no change-tracking lines.
#include "schedfile/sections.h"

void write_record_sections() {}
void write_change_lines() {}
int count_persons() {
    return 0;
}
