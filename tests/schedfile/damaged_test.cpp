// Damaged files: each is read without a crash or a write out of bounds
// (the test build runs under AddressSanitizer), the problems flag and the
// user's message follow where data was lost, and another year's lists held
// aside by the caller stay untouched.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "model/memory.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"

namespace {

std::string sample_file() {
    settings_set_defaults(&settings);
    reset_header_values();
    init_holidays(0, 0);
    holiday_tab.selected = -1;
    fx::call_set c = fx::small_call(2025);
    for (int i = 1; i <= 364; i++)
        if (i % 7 == 3) fx::set_day(c.med_night, i, c.bo->id);
    goto_page(c.calls, 0);
    return save_to_string();
}

// Reads bytes with the message boxes recorded; returns the count shown.
int read_damaged(const std::string &bytes) {
    msgbox_clear();
    load_from_string(bytes);
    return msgbox_shown_count();
}

bool problems_message_shown() {
    for (int i = 0; i < msgbox_shown_count(); i++)
        if (msgbox_shown_text(i) &&
            strstr(msgbox_shown_text(i), "I had some problems loading your schedule file."))
            return true;
    return false;
}

struct damage_case {
    const char *name;
    std::string (*make)(const std::string &good);
    bool problems; // data was lost: the flag and the message follow
};

const damage_case damage_cases[] = {
    {"truncated in a coded row", [](const std::string &g) { return g.substr(0, g.find("\xFC") + 3); }, true},
    // Cut before the data part: the file's end is missing.
    {"truncated in the header", [](const std::string &g) { return g.substr(0, 200); }, true},
    {"no LAPO line", [](const std::string &g) { return g.substr(0, g.rfind("LAPO=")); }, false},
    {"absurd row count",
     [](const std::string &g) {
         std::string s = g;
         size_t at = s.find("ROW =");
         s.replace(at, 5, "ROW =2147483647 2147483647 2 ");
         return s;
     },
     true},
    {"absurd counts and slots",
     [](const std::string &g) {
         std::string s = g;
         size_t at = s.find("\nSECT=service");
         s.insert(at,
                  "\nTSPV=999999 1 2 3 4 5\nCTIT=9999 9999 \"x\"\nCTIT=-5 3 \"x\"\nFRAM=1 2 3 4 5 6 7 8 9 10 "
                  "11 12\nPPWV=-1 x\nPPWA=77 y\nPRSC=2147483647 -2147483648\nVSET=2147483647\n");
         at = s.find("\nSECT=xln");
         s.insert(at, "\nWHRS=1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\nSBLK=9999 1 "
                      "2\nSREQ=1 2 3 4 5\nDAOR=1 2 3 4 5 6 7 8\n");
         at = s.find("\nSECT=page");
         s.insert(at, "\nDHIN=1 2 3 4 5 6 7 8 9 10 11 12\nHOLI=99999 0\nRSIN=2147483647 {\n");
         return s;
     },
     true},
    {"request days outside any calendar",
     [](const std::string &g) {
         std::string s = g;
         size_t at = s.find("\nSECT=page");
         s.insert(at, "\nHOLI=3 -1\n2147483647 2147483647 \"far\n10400 1 \"kept\n-5 1 \"before\n");
         return s;
     },
     true},
    {"a page's days outside any calendar",
     [](const std::string &g) {
         std::string s = g;
         size_t at = s.find("JDAY=");
         s.replace(at, s.find('\n', at) - at, "JDAY=2147483647");
         at = s.find("CADZ=");
         s.replace(at, s.find('\n', at) - at, "CADZ=2147483647");
         return s;
     },
     true},
    {"binary garbage",
     [](const std::string &) {
         std::string s;
         unsigned v = 12345;
         for (int i = 0; i < 20000; i++) {
             v = v * 1103515245u + 12345u;
             s += (char)(v >> 16);
         }
         return s;
     },
     false},
    {"a line of 100,000 bytes",
     [](const std::string &g) {
         std::string s = g;
         size_t at = s.find("\nNAME=Ann Lee\n") + 1;
         s.insert(at, "NOTE=" + std::string(100000, 'x') + "\n");
         return s;
     },
     false},
    {"empty file", [](const std::string &) { return std::string(); }, false},
};

TEST(Damaged, EveryCaseReadsSafely) {
    std::string good = sample_file();
    for (const damage_case &c : damage_cases) {
        std::string bad = c.make(good);
        read_damaged(bad);
        EXPECT_EQ(load_problems != 0, c.problems) << c.name;
        EXPECT_EQ(problems_message_shown(), c.problems) << c.name;
        // The document is usable afterwards: it saves and reads again.
        std::string again = save_to_string();
        read_damaged(again);
        EXPECT_EQ(load_problems, 0) << c.name << " (read again)";
    }
}

// A template whose length (its TPLL line, written after the rows) passes
// the values its rows were written with: the rows read as 0 beyond, and
// writing the template back reads no further than the rows hold.
TEST(Damaged, ATemplateLongerThanItsRowsSavesSafely) {
    settings_set_defaults(&settings);
    reset_header_values();
    init_holidays(0, 0);
    fx::call_set c = fx::small_call(2025);
    auto *pt = (line_template_rec *)local_alloc(MAX_PERSONAL_TEMPLATES * sizeof(line_template_rec));
    ASSERT_NE(pt, nullptr);
    c.ann->templates = pt;
    snprintf(pt[0].name, sizeof pt[0].name, "Nights");
    pt[0].line = (int16_t)c.med_night->id;
    pt[0].length = 3;
    pt[0].tptm = (int16_t *)local_alloc(5 * sizeof(int16_t));
    pt[0].tptm[1] = 7;
    c.med_call->tpl.length = 3;
    c.med_call->tpl.tplt = (int16_t *)local_alloc(5 * sizeof(int16_t));
    c.med_call->tpl.tplt[2] = 9;
    goto_page(c.calls, 0);
    int ann_id = c.ann->id;
    std::string good = save_to_string();
    std::string bad = good;
    for (const char *from : {"TPLL=0 3 ", "TPLL=0 2 3 "}) {
        size_t at = bad.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        std::string to = from;
        to.replace(to.rfind(" 3 "), 3, " 900 ");
        bad.replace(at, strlen(from), to);
    }
    read_damaged(bad);
    std::string again = save_to_string();
    read_damaged(again);
    EXPECT_EQ(load_problems, 0);
    staff_rec *ann = (staff_rec *)find_obj(OBJ_STAFF, ann_id);
    ASSERT_NE(ann, nullptr);
    ASSERT_NE(ann->templates, nullptr);
    EXPECT_EQ(ann->templates[0].length, 900);
    EXPECT_EQ(ann->templates[0].tptm[1], 7);
    EXPECT_EQ(ann->templates[0].tptm[899], 0);
}

TEST(Damaged, AbsurdSlotsAreDroppedNotStored) {
    std::string good = sample_file();
    size_t at = good.find("\nSECT=service");
    good.insert(at, "\nTSPV=3 1 2 3 4 5\nTSPV=5 9 9 9 9 9\nCTIT=7 5 \"last\"\nCTIT=8 0 \"past\"\n");
    read_damaged(good);
    page_rec *p = (page_rec *)last_obj(OBJ_PAGE); // the lines went into the last page
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->slot_frame[3][0], 1);
    EXPECT_EQ(p->slot_frame[3][4], 5);
    EXPECT_STREQ(p->titles[0][47], "last");
}

TEST(Damaged, LongLineIsCutAndTheNextLineRead) {
    std::string good = sample_file();
    size_t at = good.find("\nNAME=Ann Lee\n") + 1;
    good.insert(at, "NOTE=" + std::string(100000, 'x') + "\nNAME=Zed\n");
    read_damaged(good);
    EXPECT_NE(find_obj_by_name(OBJ_STAFF, "Zed", 0), 0);
    // Zed took no ID line, so Ann's own (read after) repeats Zed's new id:
    // the repair gives Ann the next id and marks the name.
    EXPECT_NE(find_obj_by_name(OBJ_STAFF, "Ann Lee XXXXXX", 0), 0);
}

// Another year's lists, swapped out by the caller as the other-year code
// does, are not touched by reading a damaged file into the open lists.
TEST(Damaged, AnotherOpenYearIsUnharmed) {
    std::string good = sample_file();
    fx::block_set other = fx::small_block(2024);
    obj_rec *saved[OBJ_KINDS];
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k]) {
            saved[k] = *obj_lists[k];
            *obj_lists[k] = nullptr;
        }
    std::string before = other.ann->name;
    int ann_day = fx::day(other.ann, 1);
    std::string bad = good.substr(0, good.find("\xFC") + 3);
    read_damaged(bad);
    read_damaged(std::string(5000, '\xFF'));
    EXPECT_EQ(std::string(other.ann->name), before);
    EXPECT_EQ(fx::day(other.ann, 1), ann_day);
    EXPECT_EQ(other.ann->days->v[0], other.ann->id);
    clear_schedule();
    for (int k = 0; k < OBJ_KINDS; k++)
        if (obj_lists[k]) *obj_lists[k] = saved[k];
    int n = 0;
    for (obj_rec *r = staff_list; r; r = r->next) n++;
    EXPECT_EQ(n, 4);
    clear_schedule();
}

} // namespace
