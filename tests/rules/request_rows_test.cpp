// Request rows and notes from the web service, merged into the January
// call schedule of the fixture: the conversion to the availability mode,
// granted away days kept, the second day array, other years, notes, the
// bounds a packet from outside must keep, and dated workload targets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "fixture.h"
#include "rules/avail.h"
#include "rules/request_rows.h"
#include "rules/workload_target.h"
#include "schedfile/header.h"

namespace {

struct Rows : ::testing::Test {
    fx::call_month_set m;
    std::string stored_note;
    int stored_index = 0;
    static Rows *self;
    void SetUp() override {
        m = fx::call_month();
        sch_hdr.avail_optin = 0;
        sch_hdr.wvgt = 0;
        request_rows_dropped = request_notes_dropped = 0;
        self = this;
        request_note_store = [](staff_rec *, int index, int, int, const char *text) {
            self->stored_note = text;
            self->stored_index = index;
            return 1;
        };
    }
    void TearDown() override { request_note_store = nullptr; }
    // Merges a row whose body is body (lines of integers); the line after
    // the body is what a reader finds next.
    int row(const std::string &header, const std::string &body) {
        std::string text = body + "NEXT=1\n";
        FILE *in = fmemopen((void *)text.data(), text.size(), "r");
        int r = read_day_row(header.c_str(), in);
        char next[16] = "";
        if (!fgets(next, sizeof next, in)) next[0] = 0;
        fclose(in);
        EXPECT_STREQ(next, "NEXT=1\n") << "the body's end is left for the reader";
        return r;
    }
    std::string hdr(staff_rec *p, int first, int n, int values) {
        char t[80];
        snprintf(t, sizeof t, "%d %d %d %d", p->id, first, n, values);
        return t;
    }
    int cy(int d) { return (uint16_t)fx::day(m.cy, fx::jan(d)); }
};
Rows *Rows::self;

TEST_F(Rows, AnOptOutRowIsOffButForTheDaysAskedAndDaysWithoutAShift) {
    // No line runs on Sundays: 12 January then has no workable shift.
    for (service_rec *l : {m.med_call, m.med_night, m.surg_call}) l->weekdays = 0x7e;
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 7, 4), "0 1\n3 1\n"), 1);
    int want[7] = {1, 2, 2, 1, 2, 2, 4};
    for (int i = 0; i < 7; i++) EXPECT_EQ(cy(6 + i), want[i]) << "January " << 6 + i;
    EXPECT_EQ(cy(5), 0) << "days outside the row stay";
}

// Values are numbers with an optional sign, whatever stands between them;
// a body line is read up to 4095 characters and the rest of it dropped.
TEST_F(Rows, BodyValuesStandBetweenAnySeparatorsAndAnOverlongLineIsCut) {
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 3, 4), "0,\t1 x+2 1\r\n"), 1);
    EXPECT_EQ(cy(6), 1);
    EXPECT_EQ(cy(7), 2);
    EXPECT_EQ(cy(8), 1);
    std::string wide = "0 1" + std::string(5000, ' ') + "2 1\n";
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 3, 4), wide), 1);
    EXPECT_EQ(cy(6), 1);
    EXPECT_EQ(cy(8), 2) << "the values past the line's first 4095 characters are dropped";
}

TEST_F(Rows, AGrantedAwayDayStaysAndAnAwayRunIsEntered) {
    fx::set_day(m.cy, fx::jan(8), m.cme->id << 4 | 7);
    char body[64];
    snprintf(body, sizeof body, "4 8 2 %d\n", m.vacation->id); // two days requested from the 10th
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 7, 4), body), 1);
    EXPECT_EQ(cy(8), m.cme->id << 4 | 7);
    EXPECT_EQ(cy(10), m.vacation->id << 4 | 8);
    EXPECT_EQ(cy(11), m.vacation->id << 4 | 8);
    EXPECT_EQ(cy(12), 2);
}

// The service of an away run may follow in the next value (251, with one
// value passed over after it); a run stops at the row's end, and a run of
// no known service writes nothing and the entries after it still count.
TEST_F(Rows, AnAwayRunNamesItsServiceInlineOrInTheNextValue) {
    char body[96];
    snprintf(body, sizeof body, "0 9 1 251 %d 77\n5 8 9 %d\n1 8 2 0\n2 1\n", m.cme->id, m.vacation->id);
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 7, 16), body), 1);
    EXPECT_EQ(cy(6), m.cme->id << 4 | 9) << "the id after 251";
    EXPECT_EQ(cy(7), 2) << "a run of no service leaves the day requested off";
    EXPECT_EQ(cy(8), 1) << "the entry after the dead run is read";
    EXPECT_EQ(cy(11), m.vacation->id << 4 | 8);
    EXPECT_EQ(cy(12), m.vacation->id << 4 | 8);
    EXPECT_EQ(cy(13), 0) << "the run is cut at the row's end";
}

TEST_F(Rows, AnOnRequestRowLandsInTheSecondDayArrayUnconverted) {
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 3, 2) + " ONRq", "1 1\n"), 1);
    ASSERT_NE(m.cy->xc_days, nullptr);
    EXPECT_EQ(m.cy->xc_days->v[fx::jan(6)], 0);
    EXPECT_EQ(m.cy->xc_days->v[fx::jan(7)], 1);
    EXPECT_EQ(cy(7), 0) << "the day values are untouched";
}

TEST_F(Rows, ARowOfAnotherYearKeepsItsDatesOrIsDropped) {
    // The schedule is of 2025: a 2024 row's index lies 365 days later.
    int in_2024 = fx::jan(6) + 365;
    char h[80];
    snprintf(h, sizeof h, "%d %d 2 0 -1 2024", m.cy->id, in_2024);
    ASSERT_EQ(row(h, ""), 1);
    EXPECT_EQ(cy(6), 2);
    EXPECT_EQ(cy(7), 2);
    snprintf(h, sizeof h, "%d %d 2 0 -1 2024", m.cy->id, 40);
    EXPECT_EQ(row(h, ""), 0) << "a day before this schedule";
    EXPECT_EQ(request_rows_dropped, 1);
}

TEST_F(Rows, RowsAndEntriesOutsideTheDaysAreDroppedAndCounted) {
    struct {
        const char *what;
        int first, n;
    } dropped[] = {
        {"first index 0", 0, 3}, {"no days", 10, 0}, {"past the last day", 1160, 10}, {"negative", -5, 9}};
    for (auto c : dropped) EXPECT_EQ(row(hdr(m.cy, c.first, c.n, 2), "0 1\n"), 0) << c.what;
    EXPECT_EQ(row("999 10 3 0", ""), 0) << "nobody of that id";
    EXPECT_EQ(request_rows_dropped, 5);
    // Entries outside the row's days are skipped; the row stays.
    ASSERT_EQ(row(hdr(m.cy, fx::jan(6), 2, 6), "2 1 -3 1 5 1\n"), 1);
    EXPECT_EQ(cy(8), 0);
    EXPECT_EQ(cy(3), 0);
    EXPECT_EQ(cy(11), 0);
    EXPECT_EQ(cy(6), 2);
    EXPECT_EQ(cy(7), 2);
}

TEST_F(Rows, DatedTargetsComeWithTheRowAndFollowThePage) {
    sch_hdr.wvgt = 1;
    fx::show(m.calls);
    int feb1 = day_number(1, 2, 2025);
    char h[80];
    snprintf(h, sizeof h, "%d %d 1 0 12", m.cy->id, feb1);
    ASSERT_EQ(row(h, ""), 1);
    EXPECT_EQ(m.cy->ptgt, 12);
    EXPECT_EQ(staff_workload_target(m.cy), 0) << "dated in February, outside January's page";
    ASSERT_EQ(set_person_target(m.cy, 9, 0), 1);
    EXPECT_EQ(staff_workload_target(m.cy), 9) << "undated: the page's first 1st of a month";
    sch_hdr.wvgt = 0;
    EXPECT_EQ(staff_workload_target(m.cy), 9) << "without dated targets the fixed one";
}

TEST_F(Rows, NotesBreakLinesAtCharacter182AndNeedTheirBraces) {
    char line[120];
    snprintf(line, sizeof line,
             "%d 0 %d 1 1 {} Call me\xb6"
             "at home",
             m.cy->id, fx::jan(9));
    ASSERT_EQ(read_request_note(line), 1);
    EXPECT_EQ(stored_note, "Call me\r\nat home");
    EXPECT_EQ(stored_index, fx::jan(9));
    snprintf(line, sizeof line, "%d 0 %d 1 1 no braces", m.cy->id, fx::jan(9));
    EXPECT_EQ(read_request_note(line), 0);
    snprintf(line, sizeof line, "%d 0 2000 1 1 {} late", m.cy->id);
    EXPECT_EQ(read_request_note(line), 0) << "a day outside the schedule";
    snprintf(line, sizeof line, "77 %d %d 1 1 {} by unique id", m.bo->unid, fx::jan(3));
    EXPECT_EQ(read_request_note(line), 1);
    EXPECT_EQ(request_notes_dropped, 2);
}

} // namespace
