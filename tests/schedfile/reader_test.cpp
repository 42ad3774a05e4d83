// The reader's own rules: line reading, number lists, header conversions
// and clamps, record heads, section rules, the reading modes and the lines
// a file may not use to harm the open document.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>

#include "fixture.h"
#include "model/id_repair.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"
#include "shell/config.h"

namespace {

void fresh() {
    fresh_reader_state();
}

// A minimal call schedule file around the given header and section lines.
std::string call_file(const std::string &header, const std::string &sections = "",
                      const std::string &data = "") {
    return "ACAD=0\nYEAR=2025 0 0 :2025 2025\n" + header +
           "\nSECT=page\n\nNAME=Call\nTYPE=2\nUNID=1\nID  =1\n" + sections + "\nSECT=data\n\nNUID=50\n" +
           data + "LAPO=x on Mar 4 9:05 2025\n";
}

TEST(ReadLine, CrLfEmptyLinesOverlongAndFF) {
    const char text[] = "AB\r\nCD\n\n\nEFGHIJ\nK\xFFL\n";
    FILE *fp = fmemopen((void *)text, sizeof text - 1, "rb");
    char buf[8];
    struct {
        int len;
        const char *want;
    } cases[] = {{2, "AB"}, {2, "CD"}, {4, "EFGH"}, {1, "K"}, {1, "L"}};
    for (const auto &c : cases) {
        EXPECT_EQ(read_file_line(fp, buf, 0, 4), c.len);
        EXPECT_STREQ(buf, c.want);
    }
    EXPECT_EQ(read_file_line(fp, buf, 0, 4), 0);
    fclose(fp);
}

// Lines cut anywhere by the stream's buffer read as when every byte is read
// alone: the same texts and lengths, and the stream left right after each
// line (a binary block is read from there), with and without keep-empty.
TEST(ReadLine, LinesAcrossTheStreamBufferReadAsByteByByte) {
    std::string text;
    for (int i = 0; i < 400; i++) {
        text += std::string((size_t)(i * 7 % 23), (char)('a' + i % 26));
        if (i % 5 == 0) text += '\r';
        if (i % 11 == 0) text += "x\xFFy";
        text += i % 13 == 0 ? "\n\n" : "\n";
        if (i % 17 == 0) text += std::string(30, 'L'); // longer than the line
    }
    // The line that starts at byte at of the text, by the reader's rules: CR
    // dropped, LF or 0xFF ending it (an LF before any byte skipped unless
    // empty lines are kept), at most max bytes kept; at moves past it.
    auto line_at = [&text](size_t &at, int keep_empty, size_t max) {
        std::string kept;
        size_t taken = 0;
        while (at < text.size()) {
            unsigned char c = (unsigned char)text[at++];
            if (c == 0xFF || (c == '\n' && (taken || keep_empty))) break;
            if (c == '\r' || c == '\n') continue;
            if (taken++ < max) kept += (char)c;
        }
        return kept;
    };
    for (size_t buffer : {(size_t)0, (size_t)5, (size_t)64}) {
        for (int keep_empty : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "buffer " << buffer << " keep-empty " << keep_empty);
            FILE *fp = fmemopen(text.data(), text.size(), "rb");
            if (buffer) setvbuf(fp, nullptr, _IOFBF, buffer);
            char got[32];
            size_t at = 0;
            for (int line = 0; at < text.size(); line++) {
                std::string want = line_at(at, keep_empty, 20);
                ASSERT_EQ(read_file_line(fp, got, keep_empty, 20), (int)want.size()) << "line " << line;
                ASSERT_EQ(std::string(got), want) << "line " << line;
                ASSERT_EQ(ftell(fp), (long)at) << "line " << line;
            }
            EXPECT_EQ(read_file_line(fp, got, keep_empty, 20), 0);
            EXPECT_TRUE(feof(fp));
            fclose(fp);
        }
    }
}

TEST(ParseIntList, FieldsSignsAndBounds) {
    int32_t v[4];
    EXPECT_EQ(parse_int_list("1 -2 x {3 99999999999", v, 4), 4);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], -2);
    EXPECT_EQ(v[2], 3);
    EXPECT_EQ(v[3], INT32_MAX);
    EXPECT_EQ(parse_int_list("5 6 7", v, 2), 2);
    EXPECT_EQ(parse_int_list("", v, 2), 0);
}

TEST(ReadHeader, ConversionsAndClamps) {
    fresh();
    fx::call_schedule(2025);
    load_from_string(call_file("FRIT=1 2\nSUNT=1 0\nCOSE=0 0 3 1\nLBAK=0 0 0 21\nWSRQ=0 0 250 0 |x|\n"
                               "TZJD=99999\nPYTS=10100\n"));
    EXPECT_EQ(settings.fri_end_time, 14);
    EXPECT_EQ(settings.sun_start_time, 78);
    EXPECT_EQ(sch_hdr.cose[2], 7);
    EXPECT_EQ(sch_hdr.lbak[3], 0);
    EXPECT_EQ(sch_hdr.wsrq[2], 100);
    EXPECT_EQ(sch_hdr.tzjd, 0);
    EXPECT_EQ(sch_hdr.pyrt, 10100);
    load_from_string(call_file("FRIT=1 14\nLBAK=0 0 0 -1\nWSRQ=0 0 -5 0 |x|\n"));
    EXPECT_EQ(settings.fri_end_time, 14);
    EXPECT_EQ(sch_hdr.lbak[3], 0);
    EXPECT_EQ(sch_hdr.wsrq[2], 0);
}

// The schedule keeps whether residents go home early post call: reading it
// sets the Options item the staffing tally reads.
TEST(ReadHeader, PostCallHomeIsTheOptionsItem) {
    for (int v : {0, 1}) {
        fresh();
        fx::call_schedule(2025);
        settings.go_home_post_call = (uint8_t)!v;
        load_from_string(call_file(v ? "HOPC=1\n" : "HOPC=0\n"));
        EXPECT_EQ(settings.go_home_post_call, v);
    }
    settings.go_home_post_call = 1;
}

TEST(ReadHeader, YearRangeOfACallSchedule) {
    fresh();
    load_from_string("ACAD=0\nYEAR=2024 0 0 :2024 2029\n");
    EXPECT_EQ(first_year, 2024);
    EXPECT_EQ(year_count, 3);
    EXPECT_GT(tag_line_count, 0);
    load_from_string("not a schedule\n");
    EXPECT_EQ(tag_line_count, 0);
}

TEST(ReadSections, RecordHeadsAndPageRules) {
    fresh();
    load_from_string(
        call_file("", "RH  =5 2000 30\nPGVW=7 4\nPRSC=10 15\n", "") +
        "\nSECT=rotation\n\nNAME=Med\nID  =4\n\nSECT=skill\n\nNAME=\nID  =7\n\nSECT=staff\n\nNAME=\nID  "
        "=3\nTYPE=7\n");
    page_rec *p = (page_rec *)find_obj(OBJ_PAGE, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->row_height[0], 24) << "a value of 7 or below is not taken";
    EXPECT_EQ(p->row_height[1], 1000);
    EXPECT_EQ(p->row_height[2], 30);
    EXPECT_EQ(p->view_mode, 0);
    EXPECT_EQ(p->prev_view_mode, 4);
    EXPECT_FLOAT_EQ(p->print_scale[1], 1.5f);
    // Sections after the data part are not read: the data part is never left.
    EXPECT_EQ(find_obj(OBJ_SERVICE, 4), nullptr);
    load_from_string(
        "ACAD=0\nYEAR=2025\n\nSECT=rotation\n\nNAME=Med\nID  =4\n\nSECT=skill\n\nNAME=\nID  =7\n\n"
        "SECT=staff\n\nNAME=\nID  =3\nTYPE=7\n");
    // The one service, read with id 4, is packed to id 1.
    ASSERT_NE(find_obj(OBJ_SERVICE, 1), nullptr);
    EXPECT_STREQ(find_obj(OBJ_SERVICE, 1)->name, "Med");
    EXPECT_EQ(next_obj_id[OBJ_SERVICE], 2);
    EXPECT_STREQ(find_obj(OBJ_SKILL, 7)->name, "Skill 1");
    EXPECT_STREQ(find_obj(OBJ_STAFF, 3)->name, "? ?");
}

TEST(ReadSections, BlockXcovIdsAndLineFileIds) {
    fresh();
    // Read as a merge of sections, which runs no repairs: in a full open a
    // group no person uses is deleted.
    acad_sched = 1;
    merge_mode = 16;
    load_from_string("SECT=xcov\n\nNAME=Nights\nID  =5\nROTS=1 2\n");
    merge_mode = 0;
    ASSERT_NE(find_obj(OBJ_XCOV, 10005), nullptr);
    EXPECT_EQ(next_obj_id[OBJ_XCOV], 6);
    fresh();
    load_from_string("ACAD=1\nYEAR=2025\n\nSECT=xcov\n\nNAME=Nights\nID  =5\nROTS=1 2\n");
    EXPECT_EQ(xcov_list, nullptr);
    // Lines written with ids 3 and 4 take the store's ids; a person's line
    // list follows them.
    fresh();
    load_from_string(
        "ACAD=0\nYEAR=2025\n\nSECT=staff\n\nNAME=Ann\nID  =1\nWKSH=4 3\n\nSECT=xln\n\nNAME=A\nID  "
        "=3\n\nNAME=B\nID  =4\n");
    obj_rec *a = line_list, *b = line_list ? line_list->next : nullptr;
    ASSERT_NE(b, nullptr);
    staff_rec *ann = (staff_rec *)staff_list;
    EXPECT_EQ(ann->lines[0], b->id);
    EXPECT_EQ(ann->lines[1], a->id);
}

// A block's requirement row is read into rows of the service's own; a
// service without one has none, and a block number past the last leaves
// the rows alone.
TEST(ReadSections, BlockRequirementRows) {
    fresh();
    acad_sched = 1;
    merge_mode = 16;
    load_from_string("SECT=service\n\nNAME=ICU\nID  =1\nSBLK=3 2 1 4 -1 \n\nNAME=Wards\nID  =2\n"
                     "SBLK=326 2 1 \n");
    merge_mode = 0;
    service_rec *icu = (service_rec *)find_obj(OBJ_SERVICE, 1);
    service_rec *wards = (service_rec *)find_obj(OBJ_SERVICE, 2);
    ASSERT_NE(icu, nullptr);
    ASSERT_NE(wards, nullptr);
    const int8_t *types = block_req_types(icu->req, 3), *norm = block_req_norm(icu->req, 3);
    EXPECT_EQ(types[0], 2);
    EXPECT_EQ(norm[0], 1);
    EXPECT_EQ(types[1], 4);
    EXPECT_EQ(norm[1], -1);
    EXPECT_EQ(types[2], 0);
    EXPECT_EQ(block_req_types(icu->req, 4)[0], 0);
    EXPECT_EQ(wards->req.block_rows, nullptr);
    EXPECT_EQ(block_req_types(wards->req, 3)[0], 0);
}

// An open clears the persons' away values (codes 7 to 9) that name no
// service, on any day index, and keeps the rest: rows naming only held
// services, and groups (code 5). A group a row uses stays.
TEST(ReadSections, AwayValuesNamingNoServiceGoInAnOpen) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    new_obj(OBJ_XCOV, "Nights");
    int group = found_obj->id;
    const struct {
        staff_rec *person;
        int index, value;
        bool stays;
    } cases[] = {
        {c.ann, 10, c.med->id << 4 | 7, true},
        {c.ann, 11, 77 << 4 | 8, false},
        {c.ann, DAY_LAST_INDEX, 0 << 4 | 9, false},
        {c.bo, 3, c.surg->id << 4 | 9, true}, // a row naming held services only
        {c.bo, 4, c.med->id << 4 | 8, true},
        {c.cy, 6, group << 4 | 5, true},
        {c.cy, 7, 50 << 4 | 7, false},
    };
    int ids[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); i++) {
        fx::set_day(cases[i].person, cases[i].index, cases[i].value);
        ids[i] = cases[i].person->id; // the records go with the next open
    }
    std::string file = save_to_string();
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round ? "opened again" : "opened");
        fresh();
        load_from_string(file);
        for (size_t i = 0; i < std::size(cases); i++) {
            const auto &k = cases[i];
            obj_rec *p = find_obj(OBJ_STAFF, ids[i]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(fx::day(p, k.index), k.stays ? k.value : 0) << p->name << " day " << k.index;
        }
        EXPECT_NE(find_obj(OBJ_XCOV, group), nullptr);
    }
}

// A file may not wipe the open document with ZAPS outside an ordinary open.
TEST(ReadModes, ZapsOnlyInAnOrdinaryOpen) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    int persons_before = 0;
    for (obj_rec *r = staff_list; r; r = r->next) persons_before++;
    for (unsigned char mode : {(unsigned char)16, (unsigned char)0}) {
        merge_mode = mode;
        load_mode = mode ? 0 : 'o';
        load_from_string("SECT=staff\n\nNAME=Zed\nZAPS=1\n");
        load_mode = merge_mode = 0;
        int persons = 0;
        for (obj_rec *r = staff_list; r; r = r->next) persons++;
        EXPECT_GE(persons, persons_before) << "mode " << (int)mode;
        EXPECT_NE(find_obj(OBJ_PAGE, c.calls->id), nullptr);
    }
}

// The server address in a file is the document's text; the address the
// program connects to stays the configured one.
TEST(ReadData, SurlNeverRedirectsTheServer) {
    fresh();
    snprintf(server_host, sizeof server_host, "%s", "https://ours.example.org");
    load_from_string(call_file("", "", "SURL=https://elsewhere.example.com\nSIID=S1\nDEPT=Cardiology\n"));
    EXPECT_STREQ(server_host, "https://ours.example.org");
    EXPECT_STREQ(sch_hdr.server_host, "https://elsewhere.example.com");
    EXPECT_STREQ(sch_hdr.dept_name, "Cardiology");
    load_from_string(call_file("", "", "DEPT=Cardiology\n"));
    EXPECT_STREQ(sch_hdr.dept_name, "") << "no SIID: no account";
    server_host[0] = 0;
}

// Merges skip the account lines and keep the open document's account.
TEST(ReadModes, SectionMergeKeepsTheAccount) {
    fresh();
    fx::small_call(2025);
    snprintf(sch_hdr.web_sid, sizeof sch_hdr.web_sid, "%s", "OURS");
    snprintf(sch_hdr.dept_name, sizeof sch_hdr.dept_name, "%s", "Medicine");
    merge_mode = 16;
    load_from_string("SECT=rule\n\nSECT=data\nSIID=THEIRS\nDEPT=Other\n");
    merge_mode = 0;
    EXPECT_STREQ(sch_hdr.web_sid, "OURS");
    EXPECT_STREQ(sch_hdr.dept_name, "Medicine");
}

TEST(ReadModes, UndoSnapshotUpdatesRecordsById) {
    fresh();
    fx::call_set c = fx::small_call(2025);
    int bo = c.bo->id;
    load_mode = 1;
    load_from_string("SECT=staff\nID  =" + std::to_string(bo) +
                     "\nNAME=Bo Renamed\nHIRE=10300\nID  =77\nNAME=Back\n");
    load_mode = 0;
    EXPECT_STREQ(find_obj(OBJ_STAFF, bo)->name, "Bo Renamed");
    EXPECT_EQ(((staff_rec *)find_obj(OBJ_STAFF, bo))->hire, 10300);
    ASSERT_NE(find_obj(OBJ_STAFF, 77), nullptr);
    EXPECT_STREQ(find_obj(OBJ_STAFF, 77)->name, "Back");
    EXPECT_EQ(find_obj(OBJ_STAFF, 77), find_obj(OBJ_STAFF, bo)->next) << "placed after the current record";
}

TEST(ReadXes, OnlyAcadAndYearOfTheHeaderAndTheFileUntouched) {
    fresh();
    std::string file = "ACAD=0\nYEAR=2025\nCONT=x@y.org\nMODN=5 6 7\n\nSECT=page\n\nNAME=Theirs\nTYPE=2\nID  "
                       "=1\n\nSECT=data\nSIID=X\n";
    char path[] = "/tmp/xes_testXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    FILE *fp = fdopen(fd, "wb");
    fwrite(file.data(), 1, file.size(), fp);
    fclose(fp);
    clear_schedule();
    reset_header_values();
    EXPECT_EQ(load_xes(path), 1);
    EXPECT_STREQ(page_list->name, "Theirs");
    EXPECT_STREQ(sch_hdr.contact_email, "");
    EXPECT_EQ(sch_hdr.kavri_modn, 0);
    EXPECT_STREQ(sch_hdr.web_sid, "");
    fp = fopen(path, "rb");
    std::string after(file.size(), 0);
    EXPECT_EQ(fread(after.data(), 1, after.size(), fp), file.size());
    fclose(fp);
    EXPECT_EQ(after, file) << "the fetched file is not rewritten";
    remove(path);
    EXPECT_EQ(load_xes("/nonexistent/x.sch"), 0);
}

TEST(ReadData, ProblemsMessageText) {
    fresh();
    load_from_string(call_file("", "", "") + "\n");
    EXPECT_EQ(msgbox_shown_count(), 0);
    load_from_string("ACAD=0\nYEAR=2025\n\nSECT=page\n\nNAME=P\nID  =1\nROW =1167 900 2 <\nab");
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "I had some problems loading your schedule file.\rThe file may be "
                                       "corrupted.  Please contact\rOrlane Software to report the problem.");
}

} // namespace
