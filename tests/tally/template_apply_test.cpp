// Line templates: a week stored from a Monday repeats over four weeks and
// moves with a shift; month alignment puts the first Monday of a month on
// the template's first Monday; filled cells that differ are counted and
// the overwrite question keeps them on No; an anonymous pattern gives the
// person every day the template marks with the clicked value; the change
// tracking copy stores only new days when asked to.
#include <gtest/gtest.h>

#include "fill_fixture.h"
#include "platform/msgbox.h"
#include "model/memory.h"
#include "tally/templates.h"

namespace {

struct TemplateTest : ::testing::Test {
    fill_fx::sched s;
    int mon; // day index of Monday 6 January 2025
    void SetUp() override {
        fx::use_temp_folder("tmpl_");
        msgbox_test_mode(1);
        msgbox_clear();
        s = fill_fx::build();
        mon = day_index(day_number(6, 1, 2025));
        template_opts = template_options_rec{};
        template_shift_days = 0;
        template_overwrite = 0;
    }
    void TearDown() override {
        msgbox_clear();
        msgbox_test_mode(0);
        clear_schedule();
    }
    // Stores the week from Monday 6 January: the staff in turn.
    void store_week(service_rec *l) {
        for (int k = 0; k < 7; k++) fx::set_day(l, mon + k, s.staff[k]->id);
        ASSERT_EQ(store_line_template(l, mon, 7), 1);
        for (int k = 0; k < 7; k++) fx::set_day(l, mon + k, 0);
    }
    void range(int d1, int m1, int d2, int m2) {
        settings.fill_range[0] = day_number(d1, m1, 2025);
        settings.fill_range[1] = day_number(d2, m2, 2025);
    }
};

TEST_F(TemplateTest, AWeekRepeatsAndShifts) {
    template_opts.assign_all = 1;
    store_week(s.c.med_night);
    range(6, 1, 2, 2);
    EXPECT_EQ(apply_template(0), 0);
    for (int k = 0; k < 28; k++) EXPECT_EQ(fx::day(s.c.med_night, mon + k), s.staff[k % 7]->id) << k;
    // Shifted by two days every value moves two days later.
    apply_template(1);
    for (int k = 0; k < 28; k++) EXPECT_EQ(fx::day(s.c.med_night, mon + k), 0) << k;
    template_shift_days = 2;
    apply_template(0);
    for (int k = 2; k < 28; k++) EXPECT_EQ(fx::day(s.c.med_night, mon + k), s.staff[(k - 2) % 7]->id) << k;
}

TEST_F(TemplateTest, MonthAlignmentTakesTheFirstMonday) {
    template_opts.assign_all = 1;
    template_opts.month_align = 1;
    store_week(s.c.med_night);
    // 3 February 2025 is the first Monday of February.
    range(1, 2, 28, 2);
    apply_template(0);
    int feb1 = day_index(day_number(1, 2, 2025)); // a Saturday
    for (int k = 0; k < 5; k++) EXPECT_EQ(fx::day(s.c.med_night, feb1 + 2 + k), s.staff[k]->id) << k;
    // The 1st and 2nd are the month's first Saturday and Sunday.
    EXPECT_EQ(fx::day(s.c.med_night, feb1), s.staff[5]->id);
    EXPECT_EQ(fx::day(s.c.med_night, feb1 + 1), s.staff[6]->id);
    // The second Saturday would be position 12, past the template's length:
    // the day is left alone.
    EXPECT_EQ(fx::day(s.c.med_night, feb1 + 7), 0);
}

TEST_F(TemplateTest, ThreeDifferingCellsAskAndNoKeepsThem) {
    template_opts.assign_all = 1;
    store_week(s.c.med_night);
    range(6, 1, 12, 1);
    int other = s.staff[7]->id;
    for (int k : {0, 2, 4}) fx::set_day(s.c.med_night, mon + k, other);
    EXPECT_EQ(apply_template(2), 3);
    msgbox_push_answer(ID_NO);
    template_apply_button(0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Overwrite the 3 schedule slots\ralready filled with custom selections?");
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(fx::day(s.c.med_night, mon + k), k % 2 == 0 && k < 6 ? other : s.staff[k]->id) << k;
    // Yes overwrites them.
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    template_apply_button(0);
    for (int k = 0; k < 7; k++) EXPECT_EQ(fx::day(s.c.med_night, mon + k), s.staff[k]->id) << k;
}

TEST_F(TemplateTest, AnAnonymousPatternGivesEveryMarkedDay) {
    // The template marks Mondays and Thursdays with one value, the other
    // days with another.
    for (int k = 0; k < 7; k++)
        fx::set_day(s.c.med_night, mon + k, (k == 0 || k == 3) ? s.c.ann->id : s.c.bo->id);
    template_opts.anonymous = 1;
    ASSERT_EQ(store_line_template(s.c.med_night, mon, 7), 1);
    for (int i = 1; i <= DAY_LAST_INDEX; i++) fx::set_day(s.c.med_night, i, 0);
    // Cy clicked into a Thursday takes every Monday and Thursday.
    int thu = mon + 10;
    EXPECT_EQ(apply_template_pattern(s.c.med_night, s.c.cy->id, thu, 0), s.c.ann->id);
    for (int k = 0; k < 28; k++) {
        int wd = weekday_plain(day_of_index(mon + k));
        EXPECT_EQ(fx::day(s.c.med_night, mon + k) == s.c.cy->id, wd == 1 || wd == 4) << k;
    }
    // A template that is no anonymous pattern answers -1 and changes nothing.
    s.c.med_night->tpl.options[0] = 0;
    EXPECT_EQ(apply_template_pattern(s.c.med_night, s.c.di->id, thu, 0), -1);
}

TEST_F(TemplateTest, StoringNothingKeepsNoTemplate) {
    EXPECT_EQ(store_line_template(s.c.med_night, mon, 7), 0);
    EXPECT_EQ(s.c.med_night->tpl.tplt, nullptr);
    EXPECT_EQ(template_day_index(s.c.med_night, mon), -1);
}

TEST_F(TemplateTest, TrackingStoresOnlyNewDaysWhenAsked) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 7;
    fx::set_day(s.c.med_night, mon, s.c.ann->id);
    EXPECT_GT(store_for_tracking(0), 0);
    ASSERT_NE(s.c.med_night->saved_days, nullptr);
    EXPECT_EQ(s.c.med_night->saved_days->v[mon], s.c.ann->id);
    fx::set_day(s.c.med_night, mon, s.c.bo->id);
    fx::set_day(s.c.med_night, mon + 1, s.c.cy->id);
    store_for_tracking(1);
    EXPECT_EQ(s.c.med_night->saved_days->v[mon], s.c.ann->id) << "a stored day is kept";
    EXPECT_EQ(s.c.med_night->saved_days->v[mon + 1], s.c.cy->id) << "a new day is stored";
}

} // namespace

namespace {

TEST_F(TemplateTest, APersonalTemplateGivesThePersonTheirDays) {
    line_template_rec *t = personal_template(s.c.ann, s.c.med_night->id, 1);
    ASSERT_NE(t, nullptr);
    t->tplt = (int16_t *)local_alloc(sizeof(int16_t) * 17);
    ASSERT_NE(t->tplt, nullptr);
    t->length = 7;
    t->base_day = mon;
    t->tplt[1] = (int16_t)s.c.ann->id; // Tuesdays
    t->tplt[4] = (int16_t)s.c.ann->id; // Fridays
    range(6, 1, 19, 1);
    fx::set_day(s.c.med_night, mon + 4, s.c.bo->id); // a filled Friday is left alone
    EXPECT_EQ(apply_personal_template(s.c.ann, s.c.med_night, mon, 0, 0), 3);
    for (int k = 0; k < 14; k++) {
        int want = k == 4 ? s.c.bo->id : (k % 7 == 1 || k % 7 == 4) ? s.c.ann->id : 0;
        EXPECT_EQ(fx::day(s.c.med_night, mon + k), want) << k;
    }
}

} // namespace
