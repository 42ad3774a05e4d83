// The day status text of a person's cell: the flag cases with their exact
// texts, the six-service limit and the caller's buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fixture.h"
#include "model/row_list.h"
#include "model/view_flags.h"
#include "tally/status_text.h"

namespace {

// Checks the status line that cell_status_text builds for one person, one day and one set of ST_
// flags, mostly by comparing whole strings. Each test builds a small schedule with the fx helpers
// and shows a page, because the same flags read differently on a block page and on a call page. It
// then goes through text(), or calls the function directly where the buffer itself is under test.
// The row lists are globals shared between tests, so whatever a test puts there has to be emptied
// again.
struct StatusText : ::testing::Test {
    void TearDown() override {
        page_rows[0] = nullptr;
        clear_schedule();
    }
    // The buffer is filled with 'x' first, so the returned string is right only if the function
    // writes its own terminator. A size above 400 would promise more room than out has. Returning
    // a std::string copies the text before the local buffer goes away.
    static std::string text(unsigned flags, staff_rec *p, int day, int popup = 0, int size = 400) {
        char out[400];
        memset(out, 'x', sizeof out);
        cell_status_text(out, size, flags, p, day, popup);
        return out;
    }
};

TEST_F(StatusText, BlockScheduleFlagCases) {
    fx::block_set b = fx::small_block();
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    fx::show(b.page1);
    int jd = day_of_index(1); // the schedule's first day: Ann on ICU, Bo on nothing
    std::string date = "Fri, 5-23";
    struct {
        const char *name;
        unsigned flags;
        staff_rec *who;
        int popup;
        std::string want;
    } cases[] = {
        {"no flags: the bare date", 0, b.ann, 0, date},
        {"no flags in a popup", 0, b.ann, 1, date + ".  Open day"},
        {"off on a service", ST_OFF, b.ann, 0, date + ".   Unavailable for clinic.\rOn \"ICU\""},
        {"off on no service", ST_OFF, b.bo, 0, date + ".   Not scheduled for any service."},
        {"off this year's block schedule", ST_OFF | ST_OFF_YEAR, b.bo, 0,
         date + ".   Off this year's block schedule."},
        {"a weekly morning clinic", ST_AM, b.bo, 0, date + ".   AM weekly clinic"},
    };
    for (auto &c : cases) EXPECT_EQ(text(c.flags, c.who, jd, c.popup), c.want) << c.name;
    fx::show(calls);
    // Same person, day and flags as the first case, which gave the bare date; only the page shown
    // has changed.
    EXPECT_EQ(text(0, b.ann, jd), date + ".  Not on call");
}

TEST_F(StatusText, CallScheduleAvailabilityAndRequests) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int jd = day_number(7, 1, 2025);
    std::string date = "Tue, 1-7.  ";
    EXPECT_EQ(text(0, c.bo, jd, 1), date + "Avail. ");
    // The popup argument alone separates this from the line above: with 0 the availability word is
    // left out and nothing trails the day number.
    EXPECT_EQ(text(0, c.bo, jd), "Tue, 1-7") << "a short text ends with the day number";
    EXPECT_EQ(text(ST_OFF, c.bo, jd, 1), date + "Unavail. ");
    c.bo->req.begin[0] = jd;
    c.bo->req.length[0] = 1;
    std::string only = text(ST_REQUEST, c.bo, jd, 1);
    // rfind with position 0 can match only at the start, so this is a "begins with" test that
    // leaves the wording of the request itself open.
    EXPECT_EQ(only.rfind(date + "Avail.  Request: ", 0), 0u) << only;
    EXPECT_NE(only.back(), '\r');
    std::string more = text(ST_REQUEST | ST_SERVICES, c.bo, jd, 1);
    EXPECT_EQ(more.rfind(date + "Avail.  Request: ", 0), 0u) << more;
    EXPECT_NE(more.back(), '\r') << "a closing line break is removed";
}

// An away day with bit 2 set: an available person reads "Avail.", only an
// unavailable one the away service's name.
TEST_F(StatusText, AnAwayDayNamesItsServiceOnlyWhenThePersonIsUnavailable) {
    fx::call_set c = fx::small_call();
    service_rec *vac = fx::service("Vacation");
    vac->nlines = -1;
    fx::show(c.calls);
    int jd = day_number(7, 1, 2025);
    // The shift binds before the or, so the service id sits above the low four bits, and 7 sets
    // bits 0 to 2. An id of 5 would give 5 * 16 + 7 = 87.
    fx::set_day(c.bo, day_index(jd), vac->id << 4 | 7);
    std::string date = "Tue, 1-7.  ";
    struct {
        const char *name;
        unsigned flags;
        std::string want;
    } cases[] = {
        {"available", ST_WANTS, date + "Avail. "},
        {"unavailable", ST_WANTS | ST_OFF, date + "Vacation "},
        {"unavailable, a named day code", ST_OFF | ST_NAMED_CODE, date + "Vacation "},
        {"unavailable, no name asked for", ST_OFF, date + "Unavail. "},
    };
    for (const auto &k : cases) EXPECT_EQ(text(k.flags, c.bo, jd, 1), k.want) << k.name;
}

// A request shows on every day it covers and on no other.
TEST_F(StatusText, ARequestShowsOnTheDaysItCovers) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int jd = day_number(7, 1, 2025);
    c.bo->req.begin[0] = jd;
    c.bo->req.length[0] = 3;
    // Runs from the day before the three-day request to the day after it, so an error of one at
    // either end shows up.
    for (int d = -1; d <= 3; d++) {
        std::string t = text(ST_REQUEST, c.bo, jd + d, 1);
        EXPECT_EQ(t.find("Request: ") != std::string::npos, d >= 0 && d < 3) << d << " " << t;
    }
}

// A block page's list of call rows followed by its shift rows shares the
// shift rows with the other list: each row is named once.
TEST_F(StatusText, ARowInBothListsIsNamedOnce) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    service_rec *call = fx::line("ICU 1", b.icu), *shift = fx::line("Wards AM", b.wards);
    fx::set_day(call, 1, b.bo->id);
    fx::set_day(shift, 1, b.bo->id);
    // Both lists end at a null entry. The shift row stands in each of them, which is the duplicate
    // the text must not repeat.
    page_rows[0] = call;
    page_rows[1] = shift;
    page_rows[2] = nullptr;
    row_list_other[0] = shift;
    row_list_other[1] = nullptr;
    std::string t = text(ST_SERVICES, b.bo, day_of_index(1), 1);
    // Emptied before the checks because TearDown resets only page_rows; a row left here would
    // outlive this test.
    row_list_other[0] = nullptr;
    EXPECT_NE(t.find("On \"ICU 1\" & \"Wards AM\""), std::string::npos) << t;
    // The first and last occurrence coincide only when the name appears once. The check above
    // rules out the case where both searches find nothing.
    EXPECT_EQ(t.find("Wards AM"), t.rfind("Wards AM")) << t;
}

TEST_F(StatusText, SevenServicesListSixAndNoTextPassesTheBuffer) {
    fx::block_set b = fx::small_block();
    fx::show(b.page1);
    service_rec *svc = fx::service("Many");
    std::string want = "\rOn \"L1\"";
    for (int k = 0; k < 7; k++) {
        std::string name = "L" + std::to_string(k + 1);
        service_rec *l = fx::line(name.c_str(), svc);
        fx::set_day(l, 1, b.bo->id);
        page_rows[k] = l;
        // L1 is already in the expected text, so k from 1 to 5 adds L2 to L6. At k = 6 the row L7
        // goes on the page but not into the expected text.
        if (k >= 1 && k < 6) want += " & \"" + name + "\"";
    }
    page_rows[7] = nullptr;
    std::string t = text(ST_SERVICES, b.bo, day_of_index(1), 1);
    EXPECT_EQ(t, "Fri, 5-23.  " + want);
    // The sizes cut the text at different places, and size 1 leaves room for the terminator alone.
    // The byte at out[size] is the first one beyond the caller's limit, so it must still hold its
    // 'x'.
    for (int size : {1, 5, 12, 30}) {
        char out[64];
        memset(out, 'x', sizeof out);
        cell_status_text(out, size, ST_SERVICES | ST_OFF, b.bo, day_of_index(1), 1);
        EXPECT_LT((int)strlen(out), size) << size;
        EXPECT_EQ(out[size], 'x') << size;
    }
}

TEST_F(StatusText, Separators) {
    // A space is wanted only after text that does not already end in a line break; an empty start
    // needs no separator either.
    EXPECT_STREQ(item_sep(""), "");
    EXPECT_STREQ(item_sep("a\r"), "");
    EXPECT_STREQ(item_sep("a"), " ");
    EXPECT_STREQ(status_text_sep(nullptr), "");
    EXPECT_STREQ(status_text_sep("a"), "\r");
}

} // namespace
