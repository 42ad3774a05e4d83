// The writer's frame: marker line forms, the header's fixed order, the data
// part ending with the save stamp, the undo form, and that writing goes only
// to the stream it is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "schedfile/header.h"
#include "save_helpers.h"
#include "schedfile/writer.h"

namespace {

// Saves a made-up schedule through the writer and compares the bytes that come out with literal
// text. The tests reset the global sch_hdr, take a sch_save_info from call_schedule_info, change
// the few fields they are about, and then read the result as a string from write_to_string or hand
// a FILE of their own to write_schedule. The reset has to come before a test puts values into
// sch_hdr, since the header is shared by the whole program. The moment is fixed, so the TIME and
// LAPO lines can be written out in the expected text.
sch_save_info call_schedule_info() {
    sch_save_info info{};
    info.form = SCH_FULL;
    info.block_sched = 0;
    info.acad_start_month = 7;
    info.sched_year = 2025;
    info.first_year = info.last_year = 2025;
    info.years = 1;
    set_fixed_moment(&info);
    info.nuid = 17;
    return info;
}

// Takes the first four characters of a line as its tag when the fifth is '='. "YEAR=2025" gives
// YEAR, while blank lines and a marker line give nothing.
std::vector<std::string> tags_in_order(const std::string &file) {
    std::vector<std::string> tags;
    size_t pos = 0;
    while (pos < file.size()) {
        size_t lf = file.find('\n', pos);
        // A last line without a newline ends at the end of the text; pos then passes file.size()
        // and the loop stops.
        if (lf == std::string::npos) lf = file.size();
        // The length is tested first, so on a short line file[pos + 4] does not look into the line
        // after it.
        if (lf - pos >= 5 && file[pos + 4] == '=') tags.push_back(file.substr(pos, 4));
        pos = lf + 1;
    }
    return tags;
}

TEST(Writer, MarkerForms) {
    reset_header_values();
    sch_save_info info = call_schedule_info();
    std::string plain = write_to_string(info);
    // \10 and \11 are octal for the bytes 8 and 9. Three characters, nine control bytes and two
    // newlines make the 14 compared here.
    EXPECT_EQ(plain.substr(0, 14), std::string("** \1\2\3\4\5\6\7\10\11\n\n", 14));
    EXPECT_EQ(plain.substr(14, 5), "ACAD=");

    info.dbg_env = 1;
    std::string dbg = write_to_string(info);
    // A banner line is 4 + 60 + 4 characters and a newline, which gives the 69 used below.
    std::string banner = "****" + std::string(60, ' ') + "****\n";
    EXPECT_EQ(dbg.substr(0, 3 * 69), banner + banner + banner);
    info.form = SCH_CHANGES;
    EXPECT_EQ(write_to_string(info).substr(0, 5), "ACAD=") << "no marker in a changes-only save with DBG";
}

TEST(Writer, HeaderOrderAndDataPart) {
    reset_header_values();
    sch_save_info info = call_schedule_info();
    info.cur_page_id = 3;
    snprintf(sch_hdr.web_login, sizeof sch_hdr.web_login, "login-text");
    // Starts at -1, so the 0 expected below must really have been stored by the call.
    int errors = -1;
    std::string f = write_to_string(info, &errors);
    EXPECT_EQ(errors, 0);
    std::vector<std::string> tags = tags_in_order(f);
    // The fixed order of the header's first lines, the end of the header
    // (TIME), and the data part.
    std::vector<std::string> want_prefix = {"ACAD", "MODN", "TOPG", "LDPG", "DWEB", "PSUM", "OLFH"};
    // Stops the test on a short list, because begin() + 7 below would otherwise run past its end.
    ASSERT_GE(tags.size(), want_prefix.size());
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.begin() + 7), want_prefix);
    // Gives a tag's position, or tags.size() when it is absent. The loop at the end of this test
    // relies on that value to show that a tag was not written.
    auto at = [&](const char *t) { return std::find(tags.begin(), tags.end(), t) - tags.begin(); };
    EXPECT_LT(at("FONT"), at("TIME"));
    EXPECT_LT(at("TIME"), at("LBPG"));
    // CVTD may be missing from the header; PCCL then takes its place in the order check.
    EXPECT_LT(at("CVTD") == (long)tags.size() ? at("PCCL") : at("CVTD"), at("GMTO"));
    EXPECT_LT(at("GMTO"), at("SECT"));
    EXPECT_EQ(tags.back(), "LAPO");
    EXPECT_NE(f.find("\nACAD=0\nMODN=0 0 0 0 0\n"), std::string::npos)
        << "call schedule; the save protocol counts saves";
    EXPECT_NE(f.find("\nYEAR=2025 0 0 :2025 2025\n"), std::string::npos);
    EXPECT_NE(f.find("\nTIME=Mar 4 9:05 2025\n"), std::string::npos);
    EXPECT_NE(
        f.find("\n\nSECT=rule\n\nSECT=data\n\nNUID=17\nSIPW=login-text\nLAPO=scheduler on Mar 4 9:05 2025\n"),
        std::string::npos);
    // Needs a file of at least 240 bytes: with a shorter one the unsigned subtraction wraps and
    // substr throws.
    EXPECT_NE(f.substr(f.size() - 240).find("LAPO"), std::string::npos)
        << "the stamp lies in the last 240 bytes";
    // Defaults that are not written: TMOU 10, QDTM 6, NTET 3, COLC not negative.
    for (const char *t : {"TMOU", "QDTM", "NTET", "COLC", "PGRP", "WVP2", "QDMI"})
        EXPECT_EQ(at(t), (long)tags.size()) << t;
}

TEST(Writer, AcademicStartAndExtracts) {
    reset_header_values();
    sch_save_info info = call_schedule_info();
    info.block_sched = 1;
    EXPECT_NE(write_to_string(info).find("\nACAD=1\n"), std::string::npos);
    // The month and the shift are written only for a start other than the July of
    // call_schedule_info: month 7 gave "ACAD=1", month 4 with shift 1 gives "ACAD=1 4 1".
    info.acad_start_month = 4;
    info.acad_shift_years = 1;
    EXPECT_NE(write_to_string(info).find("\nACAD=1 4 1\n"), std::string::npos);
    // A single-page extract writes nothing between BLDT and GMTO.
    info.page_extract = 2;
    std::vector<std::string> tags = tags_in_order(write_to_string(info));
    auto bldt = std::find(tags.begin(), tags.end(), "BLDT");
    ASSERT_NE(bldt, tags.end());
    EXPECT_EQ(*(bldt + 1), "GMTO");
}

TEST(Writer, UndoSnapshotEndsAfterTheSections) {
    reset_header_values();
    sch_save_info info = call_schedule_info();
    info.form = SCH_UNDO;
    std::string f = write_to_string(info);
    EXPECT_EQ(f.find("SECT=rule"), std::string::npos);
    EXPECT_EQ(f.find("SECT=data"), std::string::npos);
    EXPECT_EQ(f.find("LAPO="), std::string::npos);
}

TEST(Writer, HostedStampAndRsinKeptAsRead) {
    reset_header_values();
    sch_hdr.has_rsin = 1;
    // Runs from 255 down to 96, so neighbouring bytes differ and a shifted copy would show. The
    // values include the code of '}', so the block has to be measured by its length and not by
    // looking for its end.
    for (int i = 0; i < 160; i++) sch_hdr.rsin[i] = (uint8_t)(255 - i);
    sch_save_info info = call_schedule_info();
    std::string f = write_to_string(info);
    size_t at = f.find("RSIN=160 {\n");
    ASSERT_NE(at, std::string::npos);
    // "RSIN=160 {\n" is 11 characters long; the data fills 11 to 170 and the closing brace follows
    // at 171.
    EXPECT_EQ(f.substr(at + 11, 160), std::string((const char *)sch_hdr.rsin, 160));
    EXPECT_EQ(f.substr(at + 171, 2), "}\n");
    info.hosted = 1;
    EXPECT_NE(write_to_string(info).find("\nLAPO=Hovrin  on Mar 4 9:05 2025\n"), std::string::npos);
    // Hosted: the groups are packed from the settings block into the block
    // read (bytes of no group keep what was read).
    std::vector<uint8_t> image(2896);
    for (size_t i = 0; i < image.size(); i++) image[i] = (uint8_t)(i % 13);
    info.settings_image = image.data();
    info.settings_size = (int)image.size();
    uint8_t want[160];
    // The expected block starts as a copy of the one read, because rsin_pack is to leave the bytes
    // of no group alone.
    memcpy(want, sch_hdr.rsin, 160);
    rsin_pack(image.data(), (int)image.size(), want);
    std::string hosted = write_to_string(info);
    size_t rs = hosted.find("RSIN=160 {\n");
    ASSERT_NE(rs, std::string::npos);
    EXPECT_EQ(hosted.substr(rs + 11, 160), std::string((const char *)want, 160));
    // Byte 16 is one of those outside the groups and must still be 255 - 16 = 239.
    EXPECT_EQ((uint8_t)hosted[rs + 11 + 16], sch_hdr.rsin[16]);
    reset_header_values();
}

TEST(Writer, WritesOnlyTheStreamItIsGiven) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("tarvex_writer_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path target = dir / "clinic.sch";
    { std::ofstream(target) << "old contents\n"; }
    auto before = fs::last_write_time(target);
    // Lies beside the target on purpose: the two files together are the 2 counted below, and a
    // third would be one the writer made.
    fs::path stream_path = dir / "stream.out";
    FILE *fp = fopen(stream_path.c_str(), "wb");
    ASSERT_TRUE(fp);
    reset_header_values();
    sch_save_info info = call_schedule_info();
    EXPECT_EQ(write_schedule(fp, &info), 0);
    fclose(fp);
    std::ifstream in(target);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old contents\n");
    EXPECT_EQ(fs::last_write_time(target), before);
    int files = 0;
    for (auto &e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2) << "no temporary or backup file beside the target";
    fs::remove_all(dir);
}

TEST(Writer, ReportsAStreamThatFails) {
    reset_header_values();
    sch_save_info info = call_schedule_info();
    // On Linux a write to /dev/full fails for lack of space. Buffered text may meet that error
    // only when it is flushed, and write_schedule must have counted it before it returns, since
    // fclose comes after the check.
    FILE *fp = fopen("/dev/full", "wb");
    if (!fp) GTEST_SKIP() << "no /dev/full";
    EXPECT_GT(write_schedule(fp, &info), 0);
    fclose(fp);
}

} // namespace
