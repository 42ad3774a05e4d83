// Golden files: small schedules built with the fixture, written, and compared
// byte for byte with the expected files in tests/data/schedfile/. What each
// file shows:
//
//   call_full.sch     a full save of a call and shift schedule:
//     - the 12-byte marker "** " + bytes 1-9, LF, and the empty line;
//     - the header in its fixed order, ACAD=0 first, TIME closing the part
//       that single-page extracts leave out, GMTO with the TZL letters last;
//     - the record sections in the file's order: page, service, staff, skill,
//       xln (the shift lines renumbered), each record's head;
//     - every form of a coded day row: run-length (Ann's ROW: one entry, then
//       zeros), run-length with a period block (252 ...) for the weekly
//       calls of "Med night", raw bytes (HDAM) and raw 16-bit values (the
//       values -1 and 300 in "Surg call"'s FINL), the plain series (Bo's
//       XPAY, written "XPAY=438 436 0 1 " with no bytes: a one-year
//       call schedule writes its day rows over 436 days), and a row with a
//       checkpoint table ("-7 N" and "<", LF, "<" after the code);
//     - "SECT=rule", the data part and the closing save stamp LAPO.
//   block_changes.sch a changes-only save of a block schedule after one
//     edit: MODN ending in 1, no marker (DBG set), only the changed person
//     written, its ROW as a changes row ("{chgs}": -1 for a cleared day,
//     the new value elsewhere), and the deleted service announced by DELN.
//   call_undo.sch     an undo snapshot with one marked line: the bare
//     position line of the line before it, the marked line in full, and no
//     rule section or data part.
//
// Set TARVEX_WRITE_GOLDEN=1 to write the files afresh after a deliberate
// change of the format (and read the difference before committing it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fixture.h"
#include "model/holidays.h"
#include "model/memory.h"
#include "save_helpers.h"
#include "schedfile/header.h"
#include "schedfile/sections.h"
#include "schedfile/writer.h"
#include "shell/settings.h"

namespace {

// The save information of a fixed moment, user and zone, so that the
// output does not depend on the machine.
sch_save_info fixed_info(int form) {
    sch_save_info info;
    fill_save_info(&info, form);
    set_fixed_moment(&info);
    info.dbg_env = 0;
    info.hosted = 0;
    info.dst_rule = 1;
    info.dst_now = 0;
    info.dst_start = 10295;
    info.dst_end = 10533;
    info.zone_hours = 5;
    info.zone_details = 0;
    info.tz_letters = "ET";
    return info;
}

void check_golden(const std::string &got, const char *name) {
    std::string path = std::string(TARVEX_TEST_DATA) + "/schedfile/" + name;
    if (getenv("TARVEX_WRITE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << got;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "missing golden file " << path;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string want = ss.str();
    if (got == want) return;
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) at++;
    size_t line_start = want.rfind('\n', at ? at - 1 : 0);
    line_start = line_start == std::string::npos ? 0 : line_start + 1;
    ADD_FAILURE() << name << " differs at byte " << at
                  << "; expected line: " << want.substr(line_start, want.find('\n', at) - line_start)
                  << "\nwritten: " << got.substr(line_start, got.find('\n', at) - line_start);
}

void fresh_settings() {
    settings_set_defaults(&settings);
    reset_header_values();
    settings.track_chgs = 0;
}

// No holidays but the ones a test sets (HOLI is written even when empty).
void only_own_holidays() {
    init_holidays(0, 0);
    holiday_tab.selected = -1;
}

char holiday_name[] = "Winter break";

TEST(Golden, FullSaveOfACallSchedule) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    fx::show(c.calls);
    only_own_holidays();
    holiday_tab.begin[0] = 10233; // 6 January 2025 for two days, "Tally as a weekend"
    holiday_tab.length[0] = 2;
    holiday_tab.kind[0] = HK_AS_WEEKEND;
    holiday_tab.note[0] = holiday_name;
    snprintf(sch_hdr.web_login, sizeof sch_hdr.web_login, "%s", "kavri-login");
    // Weekly calls of Bo on "Med night": a period block.
    for (int i = 1; i <= 364; i++)
        if (i % 7 == 3) fx::set_day(c.med_night, i, c.bo->id);
    // Distinct small values: raw bytes (Cy's morning clinics).
    c.cy->clinic_am = new_day_array(c.cy->id);
    for (int i = 1; i <= 200; i++) c.cy->clinic_am->v[i] = (int16_t)((i * 37) % 251);
    // Values that need 16 bits: raw 16-bit (the FINL row of "Surg call").
    c.surg_call->finl = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
    for (int i = 0; i < DAY_ARRAY_LEN; i++) c.surg_call->finl[i] = 0;
    for (int i = 1; i <= 300; i++) c.surg_call->finl[i] = (int16_t)(i % 2 ? -1 : 300 + i);
    // An ascending series: the plain form (Bo's extra-pay row).
    c.bo->xpay = new_day_array(c.bo->id);
    for (int i = 1; i <= DAY_LAST_INDEX; i++) c.bo->xpay->v[i] = (int16_t)i;
    // A long run then a change in a later block: a checkpoint table.
    for (int i = 100; i <= 400; i++) fx::set_day(c.di, i, 5 << 4 | 2);
    std::string got = write_to_string(fixed_info(SCH_FULL));
    holiday_tab.note[0] = nullptr;
    check_golden(got, "call_full.sch");
    EXPECT_EQ(got.compare(0, 14, std::string("** \1\2\3\4\5\6\7\10\11\n\n", 14)), 0);
    EXPECT_NE(got.find("\nXPAY=438 436 0 1 \n"), std::string::npos) << "a one-year schedule writes 436 days";
    EXPECT_NE(got.find("\xFC\x07"), std::string::npos) << "a weekly period block";
    EXPECT_NE(got.find("<\n<"), std::string::npos) << "a checkpoint table";
    EXPECT_NE(got.find("\nHOLI=1 -1\n10233 2 c2 \"Winter break\n"), std::string::npos);
    const std::string stamp = "LAPO=scheduler on Mar 4 9:05 2025\n";
    EXPECT_EQ(got.substr(got.size() - stamp.size()), stamp);
}

TEST(Golden, ChangesOnlySaveOfABlockSchedule) {
    fresh_settings();
    fx::block_set b = fx::small_block(2025);
    only_own_holidays();
    fx::set_day(b.bo, 40, b.wards->id);
    settings.track_chgs = 1;
    sch_save_info info = fixed_info(SCH_CHANGES);
    info.track_chgs = 1;
    info.web_client_mode = 1;
    info.dbg_env = 1; // no marker at all in a changes-only save with DBG
    sch_info = info;
    snapshot_records();
    // One edit: Ann leaves ICU on day 1 and works Wards on day 2; the
    // Clinic service is deleted (and held, so DELN reports it).
    fx::set_day(b.ann, 1, 0);
    fx::set_day(b.ann, 2, b.wards->id);
    delete_obj(OBJ_SERVICE, b.clinic->id);
    std::string got = write_to_string(info);
    check_golden(got, "block_changes.sch");
    EXPECT_EQ(got.compare(0, 5, "ACAD="), 0);
    EXPECT_NE(got.find("\nNAME=Ann Lee\n"), std::string::npos);
    EXPECT_EQ(got.find("\nNAME=Bo Chen\n"), std::string::npos) << "unchanged since the snapshot";
    EXPECT_NE(got.find("{chgs}<\n"), std::string::npos);
    EXPECT_NE(got.find("\nDELN=2 3 "), std::string::npos);
    settings.track_chgs = 0;
    free_held_objs();
}

TEST(Golden, UndoSnapshotOfOneLine) {
    fresh_settings();
    fx::call_set c = fx::small_call(2025);
    only_own_holidays();
    for (obj_rec *k = line_list; k; k = k->next) k->mark = 0;
    c.med_night->mark = 1;
    std::string got = write_to_string(fixed_info(SCH_UNDO));
    check_golden(got, "call_undo.sch");
    EXPECT_NE(got.find("\nSECT=xln\nID  =" + std::to_string(c.med_call->id) +
                       "\n\nID  =" + std::to_string(c.med_night->id) + "\nNAME=Med night\n"),
              std::string::npos);
    EXPECT_EQ(got.find("SECT=rule"), std::string::npos);
    EXPECT_EQ(got.find("LAPO="), std::string::npos);
}

} // namespace
