// Request entry on the person view's day cells: the click steps of each
// picker mode, the extensions, undo, and the away-use counts with their
// prorated allowance, over the January call schedule of the fixture.
#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"
#include "support/clock.h"
#include "model/undo.h"
#include "platform/messages.h"
#include "rules/avail.h"
#include "rules/away_use.h"
#include "rules/person_lines.h"
#include "rules/request_entry.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "views/person_view.h"

namespace {

// The settings, the picker and the view are globals, so SetUp puts each one the tests depend on to
// a known value, and TearDown closes the view and resets the picker. Tests start with Cy's 7
// January under the cursor and availability in opt-out mode.
struct Entry : ::testing::Test {
    fx::call_month_set m;
    void SetUp() override {
        m = fx::call_month();
        settings.picker_mode = PICK_YES_NO;
        settings.request_entry_off = 0;
        settings.pto_weekdays_only = 0;
        picker_service = 0;
        // The memo outlives a test. This starting value is the one under which a plain away click
        // gives code 8.
        modifier_memo = 255;
        sch_hdr.avail_optin = 0;
        sch_hdr.ytd_start_day = 0;
        fx::show(m.calls);
        cur_row = nullptr;
        ASSERT_EQ(enter_person_view(1), 1);
        infobox_set_staff(m.cy);
        cursor_col = 7; // 7 January, a Tuesday with nothing on it for Cy
        cursor_row = 1;
    }
    void TearDown() override {
        enter_person_view(0);
        settings.picker_mode = 0;
        picker_service = 0;
    }
    // Read as unsigned 16 bits because a service id shifted left by 4 reaches the top bit from id
    // 2048 on and would otherwise compare as negative.
    int cy(int d) { return (uint16_t)fx::day(m.cy, fx::jan(d)); }
    // Clicks the cursor day n times and gives the day value after each.
    std::vector<int> clicks(int n, unsigned mods = 0) {
        // Nothing is reset first, so a second call goes on from the value the last click left. The
        // cursor has to stand on the 7th, the day read back.
        std::vector<int> got;
        for (int i = 0; i < n; i++) {
            set_request_code_mods(1, 0, mods);
            got.push_back(cy(7));
        }
        return got;
    }
    void pick_away(service_rec *s) {
        settings.picker_mode = 2;
        picker_service = s->id;
    }
};

TEST_F(Entry, SimpleYesNoStepsByTheAvailabilityMode) {
    EXPECT_EQ(clicks(3), (std::vector<int>{2, 3, 2})) << "opt-out";
    // The next step depends on the value already there, so the 2 left by the third click has to go
    // before the other mode is tried.
    fx::set_day(m.cy, fx::jan(7), 0);
    sch_hdr.avail_optin = 1;
    EXPECT_EQ(clicks(3), (std::vector<int>{1, 3, 1})) << "opt-in";
}

TEST_F(Entry, AwayServiceCodesFollowTheModifiersOfTheLastDoubleClick) {
    // A day value holds the service id above the low four bits and a code in them: id 5 with code
    // 8 would be 5 * 16 + 8 = 88.
    int vac = m.vacation->id << 4;
    pick_away(m.vacation);
    // Before any double click or modified click the memo asks for 8.
    EXPECT_EQ(clicks(1), (std::vector<int>{vac | 8}));
    EXPECT_EQ(clicks(1), (std::vector<int>{0})) << "the same code of the service clears";
    struct {
        unsigned mods;
        int code;
    } cases[] = {{0, 7}, {MOD_CONTROL, 8}, {MOD_ALT, 9}};
    for (auto c : cases) {
        fx::set_day(m.cy, fx::jan(7), 0);
        // Raised only around this one call, so that the click further down counts as a plain one.
        dblclick_depth = 1;
        set_request_code_mods(1, 0, c.mods);
        dblclick_depth = 0;
        EXPECT_EQ(cy(7), vac | c.code) << "double click, mods " << c.mods;
        // Without emptying the day, the plain click would meet its own code and clear it instead
        // of repeating it.
        fx::set_day(m.cy, fx::jan(7), 0);
        set_request_code_mods(1, 0, 0);
        EXPECT_EQ(cy(7), vac | c.code) << "a later plain click repeats it";
    }
}

TEST_F(Entry, ViewOnlyAndDaysOutsideTheScheduleWriteNothing) {
    settings.picker_mode = 5;
    picker_service = PICK_VIEW_ONLY;
    EXPECT_EQ(set_request_code_mods(1, 0, 0), 0);
    EXPECT_EQ(cy(7), 0);
    // View-only is lifted first, so that the second refusal can only come from the column.
    settings.picker_mode = 0;
    picker_service = 0;
    cursor_col = -4000;
    EXPECT_EQ(set_request_code_mods(1, 0, 0), 0);
}

TEST_F(Entry, SelectByShiftNamesTheLinesAskedOff) {
    settings.picker_mode = PICK_BY_SHIFT;
    // SetUp opened the view under another mode, so it is closed and opened again under this one,
    // and the person and column are set anew.
    enter_person_view(0);
    enter_person_view(1);
    infobox_set_staff(m.cy);
    cursor_col = 7;
    service_rec *lines[STAFF_LINES_MAX + 1];
    ASSERT_EQ(list_staff_lines(m.cy, lines, 0), 3);
    // The rows of "Select by shift" are the person's lines, in list order.
    auto click_line = [&](service_rec *l) {
        // The empty loop leaves cursor_row on the line's row, counted from 1, or on 4 when the
        // line is not listed. The assertion then leaves only the lambda, not the whole test.
        for (cursor_row = 1; cursor_row <= 3 && lines[cursor_row - 1] != l; cursor_row++) {
        }
        ASSERT_LE(cursor_row, 3) << l->name;
        set_request_code_mods(1, 0, 0);
    };
    click_line(m.med_call);
    EXPECT_EQ(cy(7), m.med_call->id << 4 | 6);
    click_line(m.med_night);
    // With two lines off, the id field no longer names a line but an xcov record that gathers
    // both, hence its count of 2.
    EXPECT_EQ(cy(7) & 15, 5);
    xcov_rec *g = (xcov_rec *)find_obj(OBJ_XCOV, cy(7) >> 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->count, 2);
    click_line(m.surg_call);
    EXPECT_EQ(cy(7), 2) << "every workable line off is the whole day off";
}

TEST_F(Entry, ExtensionsCopyTheValueButSkipAwayDays) {
    fx::set_day(m.cy, fx::jan(20), m.cme->id << 4 | 7);
    set_request_code_mods(1, 0, 0); // 2 on the 7th
    set_request_code_mods(32, 0, 0);
    EXPECT_EQ(cy(6), 0) << "days before stay";
    for (int d : {8, 15, 31}) EXPECT_EQ(cy(d), 2) << d;
    EXPECT_EQ(cy(20), m.cme->id << 4 | 7) << "an away day is kept";
    set_request_code_mods(11, 0, 0);
    for (int d : {1, 7, 20, 31}) EXPECT_EQ(cy(d), 0) << "11 clears the page: " << d;
    set_request_code_mods(1, 0, 0);
    // Code 7 writes the same weekday a week on, 7 + 7 = 14, and leaves the 13th between them
    // empty.
    set_request_code_mods(7, 0, 0);
    EXPECT_EQ(cy(14), 2);
    EXPECT_EQ(cy(13), 0);
    set_request_code_mods(2, 0, 0); // on to Saturday the 11th
    EXPECT_EQ(cy(11), 2);
    EXPECT_EQ(cy(12), 0);
}

TEST_F(Entry, AnAwayModeExtensionPutsThePickersServiceInTheIdField) {
    // Only the id changes: the low four bits keep their 6 on the cursor day as well as on the copy
    // a week later.
    fx::set_day(m.cy, fx::jan(7), m.med_call->id << 4 | 6);
    pick_away(m.vacation);
    set_request_code_mods(7, 0, 0);
    EXPECT_EQ(cy(7), m.vacation->id << 4 | 6);
    EXPECT_EQ(cy(14), m.vacation->id << 4 | 6);
}

TEST_F(Entry, UndoTakesBackOneStepAtATime) {
    // Written directly, this 1 is the value the last undo must return to. The click steps it to 2,
    // and the extension then fills the rest of the month.
    fx::set_day(m.cy, fx::jan(7), 1);
    set_request_code_mods(1, 0, 0);
    set_request_code_mods(32, 0, 0);
    ASSERT_EQ(cy(8), 2);
    undo_apply();
    EXPECT_EQ(cy(8), 0) << "the extension goes as one step";
    EXPECT_EQ(cy(7), 2);
    undo_apply();
    EXPECT_EQ(cy(7), 1) << "then the click";
}

TEST_F(Entry, AwayUseCountsGrantedDaysOfTheWindow) {
    infobox_set_staff(m.bo);
    count_away_use(0);
    EXPECT_EQ(away_window_first, day_number(1, 1, 2025));
    EXPECT_EQ(away_use[m.vacation->id], 3);
    EXPECT_EQ(away_use[m.cme->id], 1);
    settings.pto_weekdays_only = 1; // the 27th is a Monday, 13-15 Mon-Wed; 15 is a holiday
    // Cleared by hand so that the 1 expected below can only come from this count, which leaves out
    // the holiday and drops vacation from 3 to 2.
    away_weekend_met = 0;
    count_away_use(0);
    EXPECT_EQ(away_use[m.vacation->id], 2);
    EXPECT_EQ(away_weekend_met, 1);
}

TEST_F(Entry, TheAllowanceIsProratedForPartTimeAndForTheDaysOnStaff) {
    count_away_use(1);
    ASSERT_EQ(away_window_first, day_number(1, 1, 2025));
    // A hire or quit of 0 sets no bound. Leaving after 181 days gives 20 * 181 / 365, about 9.9,
    // and 10 is wanted, so the fraction is not simply cut off.
    struct {
        int fte, other_fte, hire, quit, count, want;
    } cases[] = {
        {50, 100, 0, 0, 20, 10},                       // half time beside a full-time colleague
        {50, 50, 0, 0, 20, 20},                        // everybody on the rule is half time
        {100, 100, day_number(2, 7, 2025), 0, 20, 10}, // hired after 182 days
        {100, 100, 0, day_number(1, 7, 2025), 20, 10}, // leaves after 181 days
        {100, 100, day_number(1, 1, 2024), 0, 20, 20}, // hired before the window
        {100, 100, 0, 0, 0, 0},
    };
    // new_obj only reports success here; the record itself is picked up from found_obj, so it must
    // be read before another call can replace it.
    rule_rec *rule = new_obj(OBJ_RULE, "Vacation target") ? (rule_rec *)found_obj : nullptr;
    ASSERT_NE(rule, nullptr);
    for (auto c : cases) {
        m.ann->cfte = (int8_t)c.fte;
        m.bo->cfte = (int8_t)c.other_fte;
        // Sharing the rule makes Bo the colleague Ann is measured against: 20 * 50 / 100 = 10
        // beside full time, 20 * 50 / 50 = 20 beside half time.
        m.ann->tgtr = m.bo->tgtr = (int16_t)rule->id;
        m.ann->hire = c.hire;
        m.ann->quit = c.quit;
        EXPECT_EQ(prorate_limit(m.ann, c.count), c.want) << c.fte << " " << c.hire << " " << c.quit;
    }
}

TEST_F(Entry, MatchAwayServicesMovesARowsDaysToTheAwayService) {
    service_rec *vac_line = fx::line("Vac", m.surg);
    fx::set_day(vac_line, fx::jan(9), m.ann->id);
    // Ann's own day starts with a 2 to show that the match overwrites an existing request with the
    // away service and code 7.
    fx::set_day(m.ann, fx::jan(9), 2);
    EXPECT_GE(match_away_services(vac_line), 1);
    EXPECT_EQ((uint16_t)fx::day(m.ann, fx::jan(9)), m.vacation->id << 4 | 7);
    EXPECT_EQ(match_away_services(m.med_call), -1) << "no away service matches";
    forget_vac_service();
    EXPECT_EQ(vac_service_id(), m.vacation->id);
}

TEST(TypeAhead, TypedLettersFindTheNextPersonAndAPauseStartsAgain) {
    test_clock clock(0);
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    cur_row = nullptr;
    enter_person_view(1);
    staff_rec *jo = fx::person("Jo Ames");
    staff_rec *jon = fx::person("Jon Bell");
    staff_rec *joy = fx::person("Joy Chu");
    infobox_set_staff(jon);
    // Longer than the 1.6 seconds that join letters, so the "j" begins a new search.
    clock.advance(2000);
    list_type_ahead('j');
    EXPECT_EQ(person_view, joy->id) << "the first after the current one";
    clock.advance(1000);
    list_type_ahead('o');
    EXPECT_EQ(person_view, jo->id) << "\"jo\" within 1.6 seconds, round past the end";
    // Exactly 1600 ms already counts as a pause. Were the letters still joined, "job" would fit
    // nobody here.
    clock.advance(1600);
    list_type_ahead('b');
    EXPECT_EQ(person_view, m.bo->id) << "after a pause the letters start again";
    infobox_next_staff(-1);
    EXPECT_EQ(person_view, m.ann->id);
    infobox_next_staff(-1);
    EXPECT_EQ(person_view, joy->id) << "wraps to the last";
    // This test has no fixture to tidy up after it, so it closes the view itself.
    enter_person_view(0);
}

} // namespace
