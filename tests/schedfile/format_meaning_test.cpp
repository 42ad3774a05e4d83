// What the file's values mean on both sides: the header values a read or a
// new document starts from (BLKH after a load, the duty-hour defaults), the
// member lines a service's LINS gives it in call and block schedules, and
// the DWEB line every full save works out.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/rows.h"
#include "reader_helpers.h"
#include "rules/duty_hours.h"

namespace {

void fresh() {
    fresh_reader_state();
    settings.track_chgs = 0;
}

std::string block_file(const std::string &header) {
    return "ACAD=1\nYEAR=2025 0 0 :2025 2025\n" + header +
           "\nSECT=page\n\nNAME=PGY1\nTYPE=1\nUNID=1\nID  =1\nSECT=data\n\nNUID=50\n"
           "LAPO=x on Mar 4 9:05 2025\n";
}

// ---- Header values after a read and in a new document ----

struct blkh_case {
    const char *what;
    int load_mode_value, merge_mode_value, track;
    int want;
};

TEST(AfterRead, BlockHeadingsOptionOfZeroBecomesOne) {
    const blkh_case cases[] = {
        {"an ordinary open", 0, 0, 0, 1},
        {"an undo restore", 1, 0, 0, 1},
        {"change tracking keeps the file's value", 0, 0, 1, 0},
        {"a section merge reads no header", 0, 16, 0, 0},
    };
    for (const blkh_case &c : cases) {
        fresh();
        fx::block_schedule(2025);
        settings.track_chgs = (uint8_t)c.track;
        load_mode = (unsigned char)c.load_mode_value;
        merge_mode = (unsigned char)c.merge_mode_value;
        load_from_string(block_file("BLKH=0 0 0\n"));
        load_mode = merge_mode = 0;
        settings.track_chgs = 0;
        EXPECT_EQ(sch_hdr.blkh[0], c.want) << c.what;
    }
    // A file's own value other than 0 stays, and the save writes what was
    // read.
    fresh();
    load_from_string(block_file("BLKH=2 1 0\n"));
    EXPECT_EQ(sch_hdr.blkh[0], 2);
    fresh();
    load_from_string(block_file("BLKH=0 0 0\n"));
    EXPECT_NE(save_to_string().find("\nBLKH=1 0 0\n"), std::string::npos);
}

TEST(NewDocument, DutyHourDefaultsOfBlockRotations) {
    fresh();
    fx::block_schedule(2025);
    for (int i = 0; i < DUTY_VALUES; i++) EXPECT_EQ(sch_hdr.duty_hours_block[i], duty_block_defaults[i]) << i;
    EXPECT_NE(save_to_string().find("\nDHIN=5 80 0 40\n"), std::string::npos);
    // A file's DHIN is the document's, zeros too; a file without one keeps
    // the defaults.
    load_from_string(block_file("DHIN=4 100 1 60\n"));
    EXPECT_EQ(sch_hdr.duty_hours_block[1], 100);
    load_from_string(block_file("DHIN=0 0 0 0\n"));
    EXPECT_EQ(sch_hdr.duty_hours_block[0], 0);
    load_from_string(block_file(""));
    EXPECT_EQ(sch_hdr.duty_hours_block[1], 80);
}

} // namespace
