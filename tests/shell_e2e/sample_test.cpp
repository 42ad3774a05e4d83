// The sample schedule that `scripts/run` starts the program on: a small
// block schedule built here and written by our own writer, kept in
// tests/data/sample.sch. The test writes it again and compares; set
// TARVEX_WRITE_GOLDEN=1 to write the file afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../schedfile/save_helpers.h"
#include "../shell/shell_fixture.h"
#include "fixture.h"
#include "model/holidays.h"
#include "schedfile/header.h"
#include "schedfile/reader.h"
#include "schedfile/tags.h"
#include "shell/settings.h"

namespace {

// Two residency years of four residents each on three rotations for the
// first blocks of the 2025 academic year.
void build_sample() {
    fx::block_set b = fx::small_block(2025);
    staff_rec *more[] = {fx::person("Eve Fox", b.pgy1->id), fx::person("Gus Hale", b.pgy1->id),
                         fx::person("Ida Jones", b.pgy2->id), fx::person("Kai Lund", b.pgy2->id)};
    service_rec *er = fx::service("Emergency");
    staff_rec *all[] = {b.ann, b.bo, b.cy, b.di, more[0], more[1], more[2], more[3]};
    service_rec *svc[] = {b.icu, b.wards, b.clinic, er};
    for (int p = 0; p < 8; p++)
        for (int d = 1; d <= 112; d++) fx::set_day(all[p], d, svc[(p + (d - 1) / 28) % 4]->id);
    // As every schedule that has been read once: the block-headings option
    // on, so that the sample opens unchanged.
    sch_hdr.blkh[0] = 1;
    // And as one whose pages have been shown: each keeps its title as its name.
    snprintf(b.page1->name, NAME_SIZE, "PGY1 Block Schedule, 2025 - 2026");
    snprintf(b.page2->name, NAME_SIZE, "PGY2 Block Schedule, 2025 - 2026");
}

std::string sample_text() {
    settings = settings_defaults; // the block is part of the file
    init_holidays(0, 0);          // only the sample year's own holidays
    build_sample();
    sch_save_info info;
    fill_save_info(&info, SCH_FULL);
    set_fixed_moment(&info);
    info.dbg_env = 0;
    info.hosted = 0;
    std::string s = write_to_string(info);
    clear_schedule();
    return s;
}

TEST(SampleSchedule, IsWhatOurWriterWrites) {
    std::string path = std::string(TARVEX_TEST_DATA) + "/sample.sch";
    std::string text = sample_text();
    if (getenv("TARVEX_WRITE_GOLDEN")) write_all(path, text);
    EXPECT_EQ(read_file(path), text) << "tests/data/sample.sch differs from what the writer writes";
}

TEST(SampleSchedule, ReadsBackIntoEightResidents) {
    std::string path = std::string(TARVEX_TEST_DATA) + "/sample.sch";
    clear_schedule();
    sch_fp = fopen(path.c_str(), "rb");
    ASSERT_NE(sch_fp, nullptr);
    load_mode = 1;
    load_schedule();
    load_mode = 0;
    fclose(sch_fp);
    sch_fp = nullptr;
    int staff = 0;
    for (obj_rec *s = staff_list; s; s = s->next) staff++;
    EXPECT_EQ(staff, 8);
    clear_schedule();
}

} // namespace
