// What the file's values mean on both sides: the header values a read or a
// new document starts from (BLKH after a load, the duty-hour defaults), the
// member lines a service's LINS gives it in call and block schedules, and
// the DWEB line every full save works out.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/row_preds.h"
#include "model/rows.h"
#include "reader_helpers.h"
#include "rules/duty_hours.h"
#include "schedfile/header.h"
#include "save_helpers.h"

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

// ---- Member lines of a service (LINS) ----

// The names of the rows of every page, page by page, as the row walk
// gives them.
std::string rows_of_every_page() {
    std::string out;
    for (obj_rec *p = page_list; p; p = p->next) {
        goto_page((page_rec *)p, 0);
        out += std::string(p->name) + ":";
        select_row(ROW_COUNT_ONLY);
        int n = page_row_count;
        for (int r = 1; r <= n; r++) {
            select_row(r);
            out += std::string(" ") + (cur_row ? cur_row->name : "?");
        }
        out += "\n";
    }
    return out;
}

std::string lins_of(const std::string &file, const char *service) {
    size_t at = file.find(std::string("\nNAME=") + service + "\n");
    if (at == std::string::npos) return "no service";
    size_t end = file.find("\n\n", at + 1);
    size_t l = file.find("\nLINS=", at);
    if (l == std::string::npos || l > end) return "none";
    return file.substr(l + 6, file.find('\n', l + 1) - l - 6);
}

struct lins_case {
    int block;        // block schedule (else call and shift)
    int call_type;    // the service's call type: above 0 call, -1 shift
    int lines;        // lines made for the service
    const char *lins; // the LINS the save writes ("none": no line, nlines 0)
};

// A service with one, two and three lines in call and block schedules:
// the save writes the count as the format counts it, every line keeps its
// row, and the schedule read back shows the same rows on every page.
TEST(MemberLines, LinsCountsAsTheFormatAndEveryLineKeepsItsRow) {
    const lins_case cases[] = {
        {0, 3, 1, "none"},  {0, 3, 2, "1"},  {0, 3, 3, "2"},  {0, -1, 1, "none"},
        {0, -1, 3, "2"},    {1, 3, 1, "1"},  {1, 3, 2, "2"},  {1, 3, 3, "3"},
        {1, -1, 1, "none"}, {1, -1, 2, "1"}, {1, -1, 3, "2"},
    };
    for (const lins_case &c : cases) {
        std::string what = std::string(c.block ? "block" : "call") + " schedule, " +
                           (c.call_type > 0 ? "call" : "shift") + " service with " + std::to_string(c.lines) +
                           " lines";
        fresh();
        if (c.block) {
            fx::block_schedule(2025);
            first_year = last_year = 2025;
            sch_hdr.blkh[0] = 1;
        } else {
            fx::call_schedule(2025);
        }
        fx::skill("Attending");
        page_rec *page = fx::page(c.call_type > 0 ? PAGE_CALL : PAGE_SHIFT, "Lines");
        staff_rec *ann = fx::person("Ann Lee", 1);
        service_rec *svc = fx::service("Medicine");
        svc->call_type = (int16_t)c.call_type;
        classify_svc(svc); // as every read does
        std::string want_rows;
        for (int k = 1; k <= c.lines; k++) {
            std::string name = "Med " + std::to_string(k);
            service_rec *l = fx::line(name.c_str(), svc);
            l->call_type = (int16_t)c.call_type;
            want_rows += " " + name;
            if (k == c.lines) fx::set_day(l, 5, ann->id); // the last line holds a day
        }
        EXPECT_EQ(svc_line_slots(svc), c.lines) << what;
        show_titled(page);
        pack_ids_as_read();
        std::string rows = rows_of_every_page();
        EXPECT_EQ(rows, std::string(page->name) + ":" + want_rows + "\n") << what;
        std::string file = save_to_string();
        EXPECT_EQ(lins_of(file, "Medicine"), c.lins) << what;
        EXPECT_NE(file.find("\nNAME=Med " + std::to_string(c.lines) + "\n"), std::string::npos)
            << what << ": the last line is written";
        load_from_string(file);
        EXPECT_EQ(rows_of_every_page(), rows) << what << ", read back";
        EXPECT_EQ(save_to_string(), file) << what << ", written again";
    }
}

// A file another copy wrote: LINS=1 and two lines in a call schedule are
// two rows, and the second line's day is shown.
TEST(MemberLines, CallScheduleFileWithLinsOneShowsBothLines) {
    fresh();
    load_from_string("ACAD=0\nYEAR=2025 0 0 :2025 2025\n\nSECT=page\n\nNAME=Call\nTYPE=2\nUNID=1\nID  =1\n"
                     "\nSECT=service\n\nNAME=Medicine\nTYPE=2\nUNID=2\nID  =1\nQC  =3\nLINS=1\n"
                     "\nSECT=staff\n\nNAME=Ann Lee\nTYPE=1\nUNID=3\nID  =1\n"
                     "\nSECT=skill\n\nNAME=Attending\nUNID=4\nID  =1\n"
                     "\nSECT=xln\n\nNAME=Med call\nUNID=5\nID  =1\nQC  =3\nCPAR=1\n"
                     "\nNAME=Med night\nUNID=6\nID  =2\nQC  =3\nCPAR=1\n"
                     "\nSECT=data\n\nNUID=10\nLAPO=x on Mar 4 9:05 2025\n");
    ASSERT_NE(cpg, nullptr);
    // The page shown keeps the view's title as its name.
    EXPECT_EQ(rows_of_every_page(), "Call Schedule, %1 to %2, %y: Med call Med night\n");
    std::string file = save_to_string();
    EXPECT_EQ(lins_of(file, "Medicine"), "1");
    EXPECT_NE(file.find("\nNAME=Med night\n"), std::string::npos);
    EXPECT_NE(file.find("\nROWS=2\n"), std::string::npos);
}

// ---- DWEB: the kind of schedule and the days it fills ----

struct dweb_case {
    const char *what;
    int block;
    int call_cells, call_rows, shift_cells, shift_rows, persons;
    int wvwc, today_call, today_shift;
    int kind, winner;
};

TEST(Dweb, KindFromThePagesUse) {
    const dweb_case cases[] = {
        {"call page wins on both counts, 20 rows", 0, 300, 20, 40, 5, 30, 0, 0, 0, 113, PAGE_CALL},
        {"the same with WVWC", 0, 300, 20, 40, 5, 30, 1, 0, 0, 115, PAGE_CALL},
        {"small call page", 0, 30, 4, 10, 2, 30, 0, 0, 0, 2, PAGE_CALL},
        {"shift page wins on both counts", 0, 10, 2, 50, 3, 30, 0, 0, 0, 3, PAGE_SHIFT},
        {"14 shift rows", 0, 10, 2, 500, 14, 30, 0, 0, 0, 114, PAGE_SHIFT},
        {"counts split: more shift cells", 0, 40, 20, 50, 3, 30, 0, 0, 0, 3, PAGE_SHIFT},
        {"counts split: more call cells", 0, 50, 2, 40, 3, 30, 0, 0, 0, 2, PAGE_CALL},
        {"nothing filled: the shift page", 0, 0, 0, 0, 0, 30, 0, 0, 0, 3, PAGE_SHIFT},
        {"today only on the shift page turns 113", 0, 300, 20, 40, 5, 30, 0, 0, 1, 114, PAGE_CALL},
        {"block: twice the persons of cells", 1, 50, 3, 0, 0, 200, 0, 0, 0, 1, PAGE_CALL},
        {"block: five rows", 1, 500, 5, 0, 0, 200, 0, 0, 0, 113, PAGE_CALL},
        {"block: today only on the call page turns 114", 1, 10, 1, 500, 6, 200, 0, 1, 0, 113, PAGE_SHIFT},
        {"block: today on both keeps 114", 1, 10, 1, 500, 6, 200, 0, 1, 1, 114, PAGE_SHIFT},
    };
    for (const dweb_case &c : cases) {
        fresh();
        sch_info.block_sched = c.block;
        sch_hdr.wvwc = c.wvwc;
        dweb_usage = dweb_usage_rec{};
        dweb_usage.today_filled[PAGE_CALL] = (uint8_t)c.today_call;
        dweb_usage.today_filled[PAGE_SHIFT] = (uint8_t)c.today_shift;
        int winner = 0;
        EXPECT_EQ(dweb_kind(c.call_cells, c.call_rows, c.shift_cells, c.shift_rows, c.persons, &winner),
                  c.kind)
            << c.what;
        EXPECT_EQ(winner, c.winner) << c.what;
    }
    sch_hdr.wvwc = 0;
}

// n lines of one service of the call type, each filled over the days
// from..to (day indexes) with the person's id.
void filled_lines(const char *name, int call_type, int n, int from, int to, int person) {
    service_rec *svc = fx::service(name);
    svc->call_type = (int16_t)call_type;
    for (int k = 0; k < n; k++) {
        std::string ln = std::string(name) + " " + std::to_string(k + 1);
        service_rec *l = fx::line(ln.c_str(), svc);
        l->call_type = (int16_t)call_type;
        for (int d = from; d <= to; d++) fx::set_day(l, d, person);
    }
}

std::string dweb_line(const std::string &file) {
    size_t at = file.find("\nDWEB=");
    if (at == std::string::npos) return "none";
    return file.substr(at + 1, file.find('\n', at + 1) - at - 1);
}

TEST(Dweb, CallScheduleWritesItsKindAndDropsThePageThatLost) {
    fresh();
    fx::call_schedule(2025);
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    page_rec *shifts = fx::page(PAGE_SHIFT, "Shifts");
    int shifts_id = shifts->id;
    staff_rec *ann = fx::person("Ann Lee");
    int today = day_index(reader_fixed_info().today_jd);
    // 20 call rows of 15 days each up to today; 5 shift rows of 8 days.
    filled_lines("Medicine", 3, 20, today - 14, today, ann->id);
    filled_lines("Clinics", -1, 5, 200, 207, ann->id);
    show_titled(calls);
    std::string undo_form = write_to_string(reader_fixed_info(SCH_UNDO));
    EXPECT_EQ(dweb_line(undo_form), "none") << "an undo snapshot writes no DWEB";
    EXPECT_NE(find_obj(OBJ_PAGE, shifts_id), nullptr) << "and keeps both pages";
    std::string file = save_to_string();
    EXPECT_EQ(dweb_line(file), "DWEB=113 " + std::to_string(today - 14) + " 207");
    EXPECT_EQ(find_obj(OBJ_PAGE, shifts_id), nullptr) << "the shift page lost";
    EXPECT_EQ(cpg, calls);
    EXPECT_EQ(file.find("\nNAME=Shifts\n"), std::string::npos);
    // Read back, the schedule has the one page, with the same rows.
    std::string rows = rows_of_every_page();
    load_from_string(file);
    EXPECT_EQ(rows_of_every_page(), rows);
}

// A damaged file can give the call and the shift page one id. The page that
// lost cannot then be told from the winner by its id, so both stay: deleting
// by id took the winner, the current page, and the save went on writing it.
TEST(Dweb, PagesSharingAnIdAreBothKept) {
    fresh();
    fx::call_schedule(2025);
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    page_rec *shifts = fx::page(PAGE_SHIFT, "Shifts");
    shifts->id = calls->id;
    obj_index_rekey(OBJ_PAGE, shifts);
    staff_rec *ann = fx::person("Ann Lee");
    filled_lines("Medicine", 3, 20, 10, 40, ann->id);
    goto_page(calls, 0);
    std::string file = save_to_string();
    EXPECT_EQ(dweb_line(file).rfind("DWEB=113 ", 0), 0u) << dweb_line(file);
    EXPECT_EQ(cpg, calls);
    int pages = 0;
    for (obj_rec *p = page_list; p; p = p->next) pages++;
    EXPECT_EQ(pages, 2);
    EXPECT_NE(file.find("\nNAME=Shifts\n"), std::string::npos);
}

TEST(Dweb, BlockScheduleWithFewCallsIsABlockScheduleAndKeepsItsPages) {
    fresh();
    fx::block_schedule(2025);
    int pgy1 = fx::skill("PGY1")->id;
    fx::page(PAGE_BLOCK, "PGY1", pgy1);
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    for (int i = 0; i < 200; i++) fx::person(("Person " + std::to_string(i)).c_str(), pgy1);
    filled_lines("Nights", 3, 2, 31, 55, staff_list->id); // 50 cells
    fx::page(PAGE_SHIFT, "Shifts");
    goto_page(calls, 0);
    std::string file = save_to_string();
    EXPECT_EQ(dweb_line(file), "DWEB=1 31 55 0 0 0 0");
    int pages = 0;
    for (obj_rec *p = page_list; p; p = p->next) pages++;
    EXPECT_EQ(pages, 3) << "only call and shift schedules drop a page";
}

// ---- Abbreviations the file does not give ----

// A person without an ABBR line gets the abbreviation it would have got
// when the reader made it: against the persons before it, whose
// abbreviations the file gave.
TEST(ReadAbbreviations, MissingOnesAreDerivedAgainstTheRecordsBefore) {
    fresh();
    load_from_string("ACAD=0\nYEAR=2025 0 0 :2025 2025\n\nSECT=page\n\nNAME=Call\nTYPE=2\nUNID=1\nID  =1\n"
                     "\nSECT=staff\n\nNAME=Ann Lee\nABBR=AL\nID  =1\n\nNAME=Al Lee\nID  =2\n"
                     "\nNAME=Art Lu\nID  =3\n\nNAME=Amy Li\nABBR=AL\nID  =4\n\nNAME=Bo Chen\nABBR=\nID  =5\n"
                     "\nSECT=clinic\n\nNAME=Radiology\nID  =1\n\nNAME=Radiology\nID  =2\n"
                     "\nSECT=data\n\nNUID=10\nLAPO=x on Mar 4 9:05 2025\n");
    const char *want[] = {"AL", "ALe", "ALu", "AL", ""};
    int i = 0;
    for (obj_rec *r = staff_list; r; r = r->next, i++) {
        ASSERT_LT(i, 5);
        EXPECT_STREQ(r->abbr, want[i]) << r->name;
    }
    EXPECT_EQ(i, 5);
    ASSERT_NE(clinic_list, nullptr);
    EXPECT_STREQ(clinic_list->abbr, "Ra");
    ASSERT_NE(clinic_list->next, nullptr);
    EXPECT_STREQ(clinic_list->next->abbr, "Rad");
}

} // namespace
