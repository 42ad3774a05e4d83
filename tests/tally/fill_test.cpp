// The autoscheduler filling a call schedule: every filled cell is one the
// rules allow, the spread of calls stays within the figures stated here,
// a fill is one undo step, Clear empties what Apply filled, a seeded fill
// repeats itself, and the fill's refusals say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fill_fixture.h"
#include "model/dead_refs.h"
#include "model/undo.h"
#include "platform/msgbox.h"

int fill_fx::slot(const pattern_rec *p, int i) {
    return p->slots[i];
}

namespace {

using fill_fx::sched;

struct FillTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = fx::use_temp_folder("fill_");
        msgbox_test_mode(1);
        msgbox_clear();
        undo_clear();
        redo_clear();
    }
    void TearDown() override {
        undo_clear();
        redo_clear();
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
    }
};

service_rec *const *lines_of(const sched &s) {
    static service_rec *l[3];
    l[0] = s.c.med_call;
    l[1] = s.c.med_night;
    l[2] = s.c.surg_call;
    return l;
}

// Every filled cell, taken out, passes the three eligibility questions for
// its person. Returns the cells checked.
int check_every_cell(const sched &s, int first, int last) {
    int checked = 0;
    for (int k = 0; k < 3; k++) {
        service_rec *l = lines_of(s)[k];
        for (int i = first; i <= last; i++) {
            int v = fx::day(l, i) & 0x0fff;
            if (!v) continue;
            staff_rec *p = (staff_rec *)find_obj(OBJ_STAFF, v);
            EXPECT_NE(p, nullptr);
            if (!p) continue;
            l->days->v[i] = 0;
            EXPECT_NE(can_work_shift(p, l, day_of_index(i)), 0) << l->name << " " << i << " " << p->name;
            EXPECT_EQ(staff_can_work(p, i, l), 0) << l->name << " " << i << " " << p->name;
            EXPECT_LE(check_day_after(p->id, l, i), 0) << l->name << " " << i << " " << p->name;
            l->days->v[i] = (int16_t)v;
            checked++;
        }
    }
    return checked;
}

// Largest minus smallest number of calls (all lines) and of weekend calls
// per person over the days, of everybody (all) or of the persons whom no
// request or site keeps from whole kinds of days (Ann never works Sundays,
// Di never at South).
struct spread_rec {
    int calls, weekends;
};
spread_rec spreads(const sched &s, int first, int last, bool all) {
    int n[8] = {}, w[8] = {};
    for (int k = 0; k < 3; k++)
        for (int i = first; i <= last; i++) {
            int v = fx::day(lines_of(s)[k], i) & 0x0fff;
            for (int p = 0; p < s.nstaff; p++)
                if (s.staff[p]->id == v) {
                    n[p]++;
                    int wd = weekday_plain(day_of_index(i));
                    if (wd == 0 || wd == 6) w[p]++;
                }
        }
    spread_rec r{0, 0};
    int lo_n = 99999, hi_n = 0, lo_w = 99999, hi_w = 0;
    for (int p = 0; p < s.nstaff; p++) {
        if (!all && (s.staff[p] == s.c.ann || s.staff[p] == s.c.di)) continue;
        lo_n = std::min(lo_n, n[p]);
        hi_n = std::max(hi_n, n[p]);
        lo_w = std::min(lo_w, w[p]);
        hi_w = std::max(hi_w, w[p]);
    }
    r.calls = hi_n - lo_n;
    r.weekends = hi_w - lo_w;
    return r;
}

// The duty-hour report of the person's weeks from a day index on.
int duty_report(const sched &s, const staff_rec *p, int from, int weeks_n) {
    duty_week_rec weeks[60] = {};
    for (int w = 0; w < weeks_n; w++)
        for (int d = 0; d < 7; d++) {
            int i = from + 7 * w + d, worked = 0;
            for (int k = 0; k < 3; k++) {
                service_rec *l = lines_of(s)[k];
                if ((fx::day(l, i) & 0x0fff) != p->id) continue;
                worked = 1;
                weeks[w].hours += (int32_t)(shift_hours(l, i) + 0.5);
                if (l == s.c.med_night) weeks[w].call_nights++;
            }
            if (!worked) weeks[w].days_off++;
        }
    int broken = 0;
    for (int w = 0; w + 4 <= weeks_n; w++) broken |= duty_rules_broken(weeks + w, 4);
    return broken;
}

// The lines filled in the order a user would take: the most constrained
// (Surg call, weekdays at the other site) first.
// Links Surgery's line to a pattern (a line takes its service's call type).
void link_pattern(const sched &s, const pattern_rec *p) {
    s.c.surg->call_type = s.c.surg_call->call_type = PATTERN_CALL_BASE + p->id;
}

void fill_all(const sched &s, int first, int last) {
    for (int k : {2, 0, 1}) fill_fx::fill(lines_of(s)[k], first, last);
}

TEST_F(FillTest, AMonthIsFilledWithinTheRulesAndEvenly) {
    sched s = fill_fx::build();
    int first = day_number(1, 1, 2025), last = day_number(31, 1, 2025);
    fill_all(s, first, last);
    EXPECT_EQ(msgbox_shown_count(), 0);
    int a = s.jan1, b = s.jan1 + 30;
    // Med call: 30 days (not the holiday); Med night: 31; Surg call: 23 weekdays.
    EXPECT_EQ(check_every_cell(s, a, b), 30 + 31 + 23);
    EXPECT_EQ(fx::day(s.c.med_call, s.jan1), 0) << "not staffed on the holiday";
    // The spreads reached: a change that widens them fails.
    spread_rec all = spreads(s, a, b, true), free = spreads(s, a, b, false);
    EXPECT_LE(all.calls, 1);
    EXPECT_LE(all.weekends, 2);
    EXPECT_LE(free.calls, 1);
    EXPECT_LE(free.weekends, 2);
    for (int p = 0; p < s.nstaff; p++) EXPECT_EQ(duty_report(s, s.staff[p], a, 4), 0) << s.staff[p]->name;
}

TEST_F(FillTest, AYearIsFilledWithinTheRulesAndEvenly) {
    sched s = fill_fx::build();
    int first = day_number(1, 1, 2025), last = day_number(31, 12, 2025);
    fill_all(s, first, last);
    EXPECT_EQ(msgbox_shown_count(), 0);
    int a = s.jan1, b = day_index(last);
    // Med call 364 days, Med night 365, Surg call 261 weekdays.
    EXPECT_EQ(check_every_cell(s, a, b), 364 + 365 + 261);
    // The spreads reached. Over the year the calls of the others stay
    // within 3; Di, kept from Surg call's weekdays, takes more of the
    // weekends and Ann, never on Sundays, fewer: that widens the weekend
    // spread of everybody, while the others stay within 2. Ann's weekdays,
    // evened with everybody's over all three lines, leave her up to 8 calls
    // below the most.
    spread_rec all = spreads(s, a, b, true), free = spreads(s, a, b, false);
    EXPECT_LE(all.calls, 8);
    EXPECT_LE(all.weekends, 30);
    EXPECT_LE(free.calls, 3);
    EXPECT_LE(free.weekends, 2);
    for (int p = 0; p < s.nstaff; p++) EXPECT_EQ(duty_report(s, s.staff[p], a, 52), 0) << s.staff[p]->name;
}

TEST_F(FillTest, OneUndoStepTakesTheFillBackAndClearEmptiesIt) {
    struct {
        const char *name;
        int siblings, sequence, pattern;
    } cases[] = {
        {"plain line", 0, 0, 0},
        {"siblings", 1, 0, 0},
        {"a Sequence rule", 0, 1, 0},
        {"a patterned line", 0, 0, 1},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        undo_clear();
        sched s = fill_fx::build();
        settings.fill_siblings = (uint8_t)k.siblings;
        if (k.sequence) s.c.bo->seqr = 999; // a Sequence rule id (the rule itself is not needed here)
        if (k.pattern) {
            ASSERT_TRUE(new_obj(OBJ_PATTERN, "patt"));
            pattern_rec *p = (pattern_rec *)found_obj;
            p->length = 7;
            p->begin = day_number(6, 1, 2025);
            for (int i = 0; i < 7; i++) p->slots[i] = (uint8_t)(i % 2 + 1);
            link_pattern(s, p);
        }
        service_rec *l = k.pattern ? s.c.surg_call : s.c.med_call;
        settings.fill_range[0] = day_number(1, 1, 2025);
        settings.fill_range[1] = day_number(28, 2, 2025);
        ASSERT_TRUE(fill_fx::cursor_on(l));
        std::string before = fill_fx::all_days();
        int top = undo_top;
        fill_row(0);
        EXPECT_EQ(undo_top, top + 1);
        int filled = 0;
        for (int i = s.jan1; i < s.jan1 + 59; i++) filled += fx::day(l, i) != 0;
        EXPECT_GT(filled, 40);
        EXPECT_NE(fill_fx::all_days(), before);
        undo_apply();
        EXPECT_EQ(fill_fx::all_days(), before);
        // Clear empties the cells Apply filled.
        fill_fx::fill(l, day_number(1, 1, 2025), day_number(28, 2, 2025));
        fill_fx::cursor_on(l);
        fill_row(1);
        for (int i = s.jan1; i < s.jan1 + 59; i++) EXPECT_EQ(fx::day(l, i), 0) << i;
        clear_schedule();
    }
}

TEST_F(FillTest, AFridayPrePassIsPartOfTheSameStep) {
    sched s = fill_fx::build();
    settings.fri_to_weekend = 1;
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "patt"));
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 7;
    p->begin = day_number(5, 1, 2025); // a Sunday
    for (int i = 0; i < 7; i++) p->slots[i] = 1;
    p->rule_slots[6] = 1; // Saturday, after the Friday, carries an add-on rule
    link_pattern(s, p);
    settings.fill_range[0] = day_number(1, 1, 2025);
    settings.fill_range[1] = day_number(31, 1, 2025);
    ASSERT_TRUE(fill_fx::cursor_on(s.c.surg_call));
    std::string before = fill_fx::all_days();
    int top = undo_top;
    fill_row(0);
    EXPECT_EQ(undo_top, top + 1);
    EXPECT_NE(fx::day(s.c.surg_call, s.jan1 + 2), 0) << "the first Friday";
    undo_apply();
    EXPECT_EQ(fill_fx::all_days(), before);
}

TEST_F(FillTest, ASeededFillRepeatsItself) {
    std::string first_cells;
    for (int run = 0; run < 2; run++) {
        sched s = fill_fx::build();
        rand_seed = 4321;
        rand_seeded = 1;
        fill_all(s, day_number(1, 3, 2025), day_number(30, 4, 2025));
        std::string cells;
        for (int k = 0; k < 3; k++)
            for (int i = 1; i <= DAY_LAST_INDEX; i++)
                cells += std::to_string(fx::day(lines_of(s)[k], i)) + ",";
        if (run == 0)
            first_cells = cells;
        else
            EXPECT_EQ(cells, first_cells);
        clear_schedule();
    }
}

TEST_F(FillTest, RefusalsAndRanges) {
    sched s = fill_fx::build();
    int jan1 = day_number(1, 1, 2025);
    // The cursor on no line.
    cursor_row = 0;
    settings.fill_range[0] = jan1;
    settings.fill_range[1] = jan1 + 30;
    fill_row(0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Click in the row you want to populate\rand then hit 'Apply' again.");
    msgbox_clear();
    // The first day on the schedule's last day.
    fill_fx::fill(s.c.med_call, sched_last_jd, sched_last_jd + 10);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "You need to set the dates to fill.");
    msgbox_clear();
    // Outside the line's active days.
    s.c.med_call->start_day = day_number(1, 6, 2025);
    fill_fx::fill(s.c.med_call, jan1, jan1 + 30);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "The dates you're filling are outside the active range of the service.");
    msgbox_clear();
    s.c.med_call->start_day = 0;
    // A range reaching before the schedule is clamped to it.
    fill_fx::fill(s.c.med_night, jan1 - 40, jan1 + 6);
    EXPECT_EQ(msgbox_shown_count(), 0);
    for (int i = s.jan1; i < s.jan1 + 7; i++) EXPECT_NE(fx::day(s.c.med_night, i), 0) << i;
    EXPECT_EQ(fx::day(s.c.med_night, s.jan1 + 7), 0);
}

TEST_F(FillTest, BeginningToEndWithoutHolidaysFillsNothing) {
    sched s = fill_fx::build();
    s.c.med_night->btoe = 1;
    settings.fill_day_kinds[0] = 0;
    fill_fx::fill(s.c.med_night, day_number(1, 1, 2025), day_number(31, 1, 2025));
    for (int i = s.jan1; i < s.jan1 + 31; i++) EXPECT_EQ(fx::day(s.c.med_night, i), 0) << i;
    // With Holidays checked every day is filled in date order.
    settings.fill_day_kinds[0] = 1;
    fill_fx::fill(s.c.med_night, day_number(1, 1, 2025), day_number(31, 1, 2025));
    for (int i = s.jan1; i < s.jan1 + 31; i++) EXPECT_NE(fx::day(s.c.med_night, i), 0) << i;
}

TEST_F(FillTest, AnUnstaffedPatternSlotLeavesTheDayOut) {
    sched s = fill_fx::build();
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "patt"));
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 7;
    p->begin = day_number(5, 1, 2025); // a Sunday
    for (int i = 0; i < 7; i++) p->slots[i] = 1;
    p->slots[3] = 17; // Wednesdays unstaffed
    link_pattern(s, p);
    fill_fx::fill(s.c.surg_call, day_number(1, 1, 2025), day_number(31, 1, 2025));
    for (int i = s.jan1; i < s.jan1 + 31; i++) {
        int wd = weekday_plain(day_of_index(i));
        int staffed = wd >= 1 && wd <= 5 && wd != 3;
        EXPECT_EQ(fx::day(s.c.surg_call, i) != 0, staffed) << i;
    }
}

TEST_F(FillTest, MoreThanEightyEqualTotalsKeepTheFirstEighty) {
    sched s = fill_fx::build();
    staff_rec *many[100];
    for (int i = 0; i < 100; i++) {
        char name[20];
        snprintf(name, sizeof name, "P%d", i);
        many[i] = fx::person(name, s.c.att->id);
    }
    // A fill makes the per-person records of everybody.
    fill_fx::fill(s.c.med_night, day_number(1, 1, 2025), day_number(2, 1, 2025));
    sel_list_clear();
    for (int i = 0; i < 100; i++) {
        sel_list_add(many[i], 0);
        ASSERT_NE(fill_person(many[i]->id), nullptr);
        fill_person(many[i]->id)->total = 5.0f;
    }
    int ties[FILL_TIES_MAX];
    ASSERT_EQ(fnd_wnr(ties), FILL_TIES_MAX);
    for (int t = 0; t < FILL_TIES_MAX; t++) EXPECT_EQ(ties[t], t);
    // A lower total restarts the list.
    fill_person(many[90]->id)->total = 1.0f;
    EXPECT_EQ(fnd_wnr(ties), 1);
    EXPECT_EQ(ties[0], 90);
}

} // namespace

namespace {

TEST_F(FillTest, DeadPersonValuesAreClearedAndCodedOnesKept) {
    sched s = fill_fx::build();
    int i = s.jan1 + 3;
    fx::set_day(s.c.med_call, i, 77);              // nobody has id 77
    fx::set_day(s.c.med_call, i + 1, s.c.bo->id);  // a person who exists
    fx::set_day(s.c.med_call, i + 2, 0x1000 | 77); // a flagged value is a code of its own
    fx::set_day(s.c.med_call, i + 3, -5);          // so is a negative one
    EXPECT_EQ(drop_dead_refs(), 1);
    EXPECT_EQ(fx::day(s.c.med_call, i), 0);
    EXPECT_EQ(fx::day(s.c.med_call, i + 1), s.c.bo->id);
    EXPECT_EQ(fx::day(s.c.med_call, i + 2), 0x1000 | 77);
    EXPECT_EQ(fx::day(s.c.med_call, i + 3), -5);
}

} // namespace

#include "model/calendar.h"
#include "panels/cpat_box.h"
#include "platform/control.h"
#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"

namespace {

TEST_F(FillTest, TheOnlyPatternCannotGoAndThreeLinksListEachOther) {
    sched s = fill_fx::build();
    // Each of the three lines follows a pattern of its own service.
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "p1"));
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 7;
    s.c.med->call_type = s.c.med_call->call_type = s.c.med_night->call_type = PATTERN_CALL_BASE + p->id;
    s.c.surg->call_type = s.c.surg_call->call_type = PATTERN_CALL_BASE + p->id;
    cur_pattern_id = p->id;
    settings.skill_level = 0; // past the beginner's gate
    ASSERT_EQ(show_cpat(), 1);
    send_dlg_command(cpat_hwnd, 1160, BUTTON_CLICKED);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "You cannot delete the only pattern.");
    EXPECT_NE(find_obj(OBJ_PATTERN, p->id), nullptr);
    // The links: the cursor's line and two more marked make each list the
    // other two.
    ASSERT_TRUE(fill_fx::cursor_on(s.c.med_call));
    ASSERT_EQ(show_pattern_links(), 1);
    pattern_links_refresh();
    win_rec *list = get_item(pattern_links_hwnd, PLB_LIST);
    ASSERT_EQ(list_count(list), 3);
    int night = -1, surg = -1;
    for (int k = 0; k < 3; k++) {
        if ((service_rec *)list_get_data(list, k) == s.c.med_night) night = k;
        if ((service_rec *)list_get_data(list, k) == s.c.surg_call) surg = k;
    }
    pattern_links_click(night);
    pattern_links_click(surg);
    auto lists = [](const service_rec *l, const service_rec *a, const service_rec *b) {
        return l->plnk[0] && l->plnk[1] && !l->plnk[2] && (l->plnk[0] == a->id || l->plnk[1] == a->id) &&
               (l->plnk[0] == b->id || l->plnk[1] == b->id);
    };
    EXPECT_TRUE(lists(s.c.med_call, s.c.med_night, s.c.surg_call));
    EXPECT_TRUE(lists(s.c.med_night, s.c.med_call, s.c.surg_call));
    EXPECT_TRUE(lists(s.c.surg_call, s.c.med_call, s.c.med_night));
    close_pattern_links();
    close_cpat();
}

// A begin day outside the schedule (a pattern carried over from another
// year) is stepped back into it by the begin day's spinner, which keeps the
// day within the schedule's days rather than refusing every step.
TEST_F(FillTest, TheBeginSpinnerBringsAnOutsideBeginIntoTheSchedule) {
    sched s = fill_fx::build();
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "p1"));
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 7;
    cur_pattern_id = p->id;
    settings.skill_level = 0;
    struct {
        int begin, code, want;
    } cases[] = {
        {sched_last_jd + 11, SCROLL_LINEUP, sched_last_jd},     // after the schedule, one day back
        {sched_first_jd - 11, SCROLL_LINEDOWN, sched_first_jd}, // before it, one day on
        {sched_first_jd + 5, SCROLL_LINEUP, sched_first_jd + 4},
        {sched_first_jd, SCROLL_LINEUP, sched_first_jd}, // no day before the first
    };
    ASSERT_EQ(show_cpat(), 1);
    for (const auto &c : cases) {
        p->begin = c.begin;
        send_message(cpat_hwnd, MSG_VSCROLL, make_wparam((unsigned)c.code, 0),
                     (intptr_t)get_item(cpat_hwnd, CPB_BEGIN_SPIN));
        EXPECT_EQ(p->begin, c.want) << c.begin - sched_first_jd;
    }
    close_cpat();
    (void)s;
}

} // namespace
