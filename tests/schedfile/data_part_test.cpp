// The data part's lines that downloaded files carry (the service's file
// name and check-out details, news, web assignments, read-only records, the
// account's site ids and login, online edits), the page login's view
// configurations and the header-only read's lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/scramble.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"
#include "shell/status_line.h"
#include "web/online_edits.h"

namespace {

void fresh() {
    fresh_reader_state();
}

// A call schedule of one page, a person (unique id 101) and a line (unique
// id 201), with the given page lines and data-part lines.
std::string file_with(const std::string &page_lines, const std::string &data) {
    return "ACAD=0\nYEAR=2025 0 0 :2025 2025\n\nSECT=page\n\nNAME=Call\nTYPE=2\nUNID=1\nID  =1\n" + page_lines +
           "\nSECT=staff\n\nNAME=Ann\nTYPE=1\nUNID=101\nID  =1\nROW =1165 0\n\nSECT=service\n\nNAME=Med\nUNID="
           "150\nID  =1\nROW =1165 0\nQC  =1\n\nSECT=xln\n\nNAME=Med call\nUNID=201\nID  =1\nROW =1165 0\nCPAR=1\n"
           "\nSECT=data\n\nNUID=300\nSIID=S1\n" +
           data + "LAPO=x on Mar 4 9:05 2025\n";
}

std::string scrambled(const char *text) {
    char buf[200];
    snprintf(buf, sizeof buf, "%s", text);
    value_scramble(buf);
    return buf;
}

TEST(DataPart, ServiceFileNameAndCheckOutDetails) {
    struct {
        const char *value;
        const char *file;
        int marker, a_flag, pn0, wcl0, yz2;
    } cases[] = {
        {"Med.sch12 3a pn=4 5 wcl=10 yz=2 7 8", "Med.sch", 2, 1, 4, 1, 8},
        {"Med.sch 9", "Med.sch", 1, 0, 0, 0, 0},
        {"S1_0.sch!x", "S1_0.sch", 254, 0, 0, 0, 0},
        {"Other.sch!x", "Other.sch", 255, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        fresh();
        load_from_string(file_with("", std::string("FNAM=") + c.value + "\n"));
        EXPECT_STREQ(sch_hdr.service_file, c.file) << c.value;
        EXPECT_EQ(sch_hdr.fnam_marker, c.marker) << c.value;
        EXPECT_EQ(sch_hdr.fnam_a, c.a_flag) << c.value;
        EXPECT_EQ(sch_hdr.fnam_pn[0], c.pn0) << c.value;
        EXPECT_EQ(sch_hdr.fnam_wcl[0], c.wcl0) << c.value;
        EXPECT_EQ(sch_hdr.fnam_yz[2], c.yz2) << c.value;
    }
    // A scrambled name with a page login: ":Pg2" stands for ".sch".
    fresh();
    load_from_string(file_with("", "FNAM=" + scrambled("Dept:Pg2") + "}|{ 5 6\n"));
    EXPECT_STREQ(sch_hdr.service_file, "Dept.sch");
    EXPECT_EQ(sch_hdr.page_login, 2);
    EXPECT_EQ(sch_hdr.fnam_nums[1], 6);
    page_extract = 0;
}

// Opened with page login 1, the page's configuration of slot 0 is applied
// and names the page to show.
TEST(DataPart, PageLoginAppliesTheViewConfiguration) {
    fresh();
    load_from_string(file_with("CFPG=0 Cmy{1 1 0 0 0} Jd{10300 40} Scr:3 4\\\n\t Cw{90 91}\n",
                               "FNAM=" + scrambled("Dept:Pg1") + "}|{ 1 2\n"));
    page_rec *p = (page_rec *)find_obj(OBJ_PAGE, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->col_width[0], 90);
    EXPECT_EQ(p->col_width[1], 91);
    EXPECT_EQ(p->ndays, 40);
    EXPECT_EQ(p->view_mode, VIEW_CALENDAR);
    EXPECT_EQ(cpg, p);
    page_extract = 0;
    // Without a page login nothing is applied.
    fresh();
    load_from_string(file_with("CFPG=0 Cw{90 91}\n", ""));
    EXPECT_NE(((page_rec *)find_obj(OBJ_PAGE, 1))->col_width[0], 90);
}

TEST(DataPart, WebAssignmentsAndReadOnlyRecords) {
    fresh();
    acad_sched = 0; // the day numbers of the call schedule the file holds
    year_setup(2025);
    int jd = day_of_index(5);
    std::string asgn = "ASGN=101 201 " + std::to_string(jd) + " {\nASGN=101 201 " + std::to_string(jd) +
                       " {\nASGN=-101 201 " + std::to_string(jd + 1) + " 0 1 {\nRDO =1 101\n" +
                       "ASGN=-2147483648 201 " + std::to_string(jd) + " {\n"; // nobody: passed over
    load_from_string(file_with("", asgn));
    service_rec *line = (service_rec *)find_obj_uid(OBJ_LINE, 201);
    staff_rec *ann = (staff_rec *)find_obj_uid(OBJ_STAFF, 101);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(line->base_days->v[5], ann->id);
    EXPECT_EQ(asgn_changed, 1);
    EXPECT_EQ(asgn_same, 2) << "the second line and the clearing of an empty day change nothing";
    ASSERT_NE(line->finl, nullptr);
    EXPECT_EQ(line->finl[5], 0) << "the value before the web's assignment";
    EXPECT_EQ(ann->read_only, 1);
}

TEST(DataPart, SiteIdsAndTheAccountLogin) {
    // An XWSI line does not replace a site id it did not give.
    fresh();
    load_from_string(file_with("", "XWSI=S1x 7\nSIPW=secret\n"));
    EXPECT_STREQ(sch_hdr.web_sid, "S1");
    EXPECT_STREQ(sch_hdr.web_login, "secret");
    // The login is taken only where the user keeps it.
    fresh();
    settings.remember_pwd = 0;
    load_from_string(file_with("", "SIPW=secret\n"));
    EXPECT_STREQ(sch_hdr.web_login, "");
    EXPECT_EQ(sch_hdr.sipw_withheld, 1);
}

TEST(DataPart, NewsShownOnceARun) {
    fresh();
    forget_news_shown(); // a run of its own
    status_line_reset();
    load_from_string(file_with("", "NEWS=0 {First news}\n"));
    ASSERT_NE(status_text, nullptr);
    EXPECT_STREQ(status_text, "First news");
    status_line_reset();
    load_from_string(file_with("", "NEWS=7 {Long text}Short text\n"));
    ASSERT_NE(status_text, nullptr) << "the first carried 0: the next one is shown";
    EXPECT_STREQ(status_text, "Short text");
    status_line_reset();
    load_from_string(file_with("", "NEWS=8 {Later}\n"));
    EXPECT_EQ(status_text, nullptr);
}

// In change tracking the first online edit waits until the snapshot of the
// records is taken; every edit is handed on in file order.
TEST(DataPart, OnlineEditsAfterTheSnapshot) {
    fresh();
    settings.track_chgs = 1;
    load_from_string(file_with("", "OLED=1 2 3\nOLED=4 5\nOLED=1 2 3\n"));
    staff_rec *ann = (staff_rec *)find_obj_uid(OBJ_STAFF, 101);
    ASSERT_NE(ann, nullptr);
    EXPECT_NE(ann->snapshot, nullptr);
    EXPECT_EQ(oled_applied_texts(), 2) << "an edit already applied is skipped";
    EXPECT_EQ(find_obj_uid(OBJ_LINE, 201) != nullptr, true) << "the file after the edit was read";
    settings.track_chgs = 0;
}

// A header-only read gives the caller's lists back at the first SECT line
// and reads none of the file's records.
TEST(DataPart, HeaderOnlyReadKeepsTheCallersLists) {
    fresh();
    load_from_string(file_with("", ""));
    obj_rec *saved[OBJ_KINDS];
    for (int k = 0; k < OBJ_KINDS; k++) {
        saved[k] = obj_lists[k] ? *obj_lists[k] : nullptr;
        if (obj_lists[k]) *obj_lists[k] = nullptr;
    }
    hdr_only_lists = saved;
    hdr_only_load = 1;
    load_from_string("ACAD=0\nYEAR=2026\nTSF =3\n\nSECT=staff\n\nNAME=Zed\nID  =9\n\nSECT=data\n\nNUID=7\n");
    hdr_only_load = 0;
    EXPECT_EQ(staff_list, saved[OBJ_STAFF]);
    EXPECT_EQ(sch_hdr.tsf, 3);
    EXPECT_EQ(hdr_only_lists, nullptr);
    EXPECT_STREQ(staff_list->name, "Ann");
}

} // namespace
