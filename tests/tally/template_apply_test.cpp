// Line templates: a week stored from a Monday repeats over four weeks and
// moves with a shift; month alignment puts the first Monday of a month on
// the template's first Monday; filled cells that differ are counted and
// the overwrite question keeps them on No; an anonymous pattern gives the
// person every day the template marks with the clicked value (restarting
// and wrapping as set, over every line laid alike); named and personal
// templates; the change-tracking copy stores only new days when asked to.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "fill_fixture.h"
#include "platform/msgbox.h"
#include "model/assign.h"
#include "model/calendar.h"
#include "model/master_service.h"
#include "model/memory.h"
#include "schedfile/header.h"
#include "panels/template_box.h"
#include "tally/templates.h"
#include "tally/fill.h"
#include "tally/compute.h"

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
        settings.template_opts = {};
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
    settings.template_opts.assign_all = 1;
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
    settings.template_opts.assign_all = 1;
    settings.template_opts.month_align = 1;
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
    // A single day's look-up (as the switch marks make) finds what the
    // apply found, and nothing past the length.
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(template_day_index(s.c.med_night, feb1 + k), fx::day(s.c.med_night, feb1 + k)) << k;
    template_day_index(s.c.med_night, feb1 + 7);
    EXPECT_EQ(template_pos, -1);
}

// With the first week repeated, February (beginning on a Saturday) counts
// its weeks from Monday 3 February: Saturday 8 February is the month's first
// counted Saturday, whether the apply begins on the 1st or on that day.
TEST_F(TemplateTest, RepeatedFirstWeekGivesTheSameDayWhereverTheApplyBegins) {
    settings.template_opts.assign_all = 1;
    settings.template_opts.month_align = 1;
    sch_hdr.tpr1 = 1;
    store_week(s.c.med_night);
    int feb8 = day_index(day_number(8, 2, 2025));
    for (int from : {1, 8}) {
        fx::set_day(s.c.med_night, feb8, 0);
        range(from, 2, 8, 2);
        apply_template(0);
        EXPECT_EQ(fx::day(s.c.med_night, feb8), s.staff[5]->id) << "apply from " << from << " February";
    }
    sch_hdr.tpr1 = 0;
}

TEST_F(TemplateTest, ThreeDifferingCellsAskAndNoKeepsThem) {
    settings.template_opts.assign_all = 1;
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
    settings.template_opts.anonymous = 1;
    ASSERT_EQ(store_line_template(s.c.med_night, mon, 7), 1);
    for (int i = 1; i <= DAY_LAST_INDEX; i++) fx::set_day(s.c.med_night, i, 0);
    // Cy clicked into a Thursday takes the Monday and the Thursday of that
    // week: one length of the template, from the repetition holding the day.
    int thu = mon + 10;
    EXPECT_EQ(apply_template_pattern(s.c.med_night, s.c.cy->id, thu, 0), s.c.ann->id);
    for (int k = 0; k < 28; k++) {
        int wd = weekday_plain(day_of_index(mon + k));
        EXPECT_EQ(fx::day(s.c.med_night, mon + k) == s.c.cy->id, k >= 7 && k < 14 && (wd == 1 || wd == 4))
            << k;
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
    EXPECT_GT(store_tracking_days(0), 0);
    ASSERT_NE(s.c.med_night->saved_days, nullptr);
    EXPECT_EQ(s.c.med_night->saved_days->v[mon], s.c.ann->id);
    fx::set_day(s.c.med_night, mon, s.c.bo->id);
    fx::set_day(s.c.med_night, mon + 1, s.c.cy->id);
    store_tracking_days(1);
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

namespace {

// Named templates: stored under a name, selected, renamed and deleted by
// name on every line; a line without the selected name is left without a
// template.
TEST_F(TemplateTest, NamedTemplatesAreKeptSelectedRenamedAndDeleted) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 7;
    service_rec *night = s.c.med_night, *day = s.c.med_call;
    fx::set_day(night, mon, s.c.ann->id);
    fx::set_day(day, mon, s.c.bo->id);
    ASSERT_EQ(store_templates(nullptr, "Winter", mon, 7), 2);
    // Only the night line holds someone for "Summer".
    fx::set_day(night, mon, s.c.cy->id);
    fx::set_day(day, mon, 0);
    ASSERT_EQ(store_templates(nullptr, "Summer", mon, 7), 1);
    char names[NAMED_TEMPLATES][TEMPLATE_NAME_SIZE];
    ASSERT_EQ(list_template_names(names), 2);
    EXPECT_STREQ(names[0], "Winter");
    EXPECT_STREQ(names[1], "Summer");
    EXPECT_EQ(count_named_templates(), 3);

    select_template("Winter");
    EXPECT_STREQ(template_name, "Winter");
    EXPECT_EQ(template_day_index(night, mon), s.c.ann->id);
    EXPECT_EQ(template_day_index(day, mon), s.c.bo->id);
    select_template("Summer");
    EXPECT_EQ(template_day_index(night, mon), s.c.cy->id);
    EXPECT_EQ(template_day_index(day, mon), -1) << "the day line keeps no Summer template";
    // The current template is a copy: changing it leaves the named one.
    night->tpl.tplt[0] = (int16_t)s.c.di->id;
    select_template("Summer");
    EXPECT_EQ(template_day_index(night, mon), s.c.cy->id);

    EXPECT_EQ(rename_template("Winter", "Spring"), 2);
    ASSERT_EQ(list_template_names(names), 2);
    EXPECT_STREQ(names[0], "Spring");
    // Deleting the active name clears the current templates and selects
    // the first name left.
    EXPECT_EQ(delete_template("Summer"), 1);
    EXPECT_STREQ(template_name, "Spring");
    EXPECT_EQ(template_day_index(night, mon), s.c.ann->id);
    EXPECT_EQ(list_template_names(names), 1);
}

// A line hidden in the current view takes no part in a template even when
// the row list lists it (all rows shown for the tallies), unless a tweak is
// running, which works on every line.
TEST_F(TemplateTest, AHiddenLineTakesNoPartUnlessATweakRuns) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 7;
    fx::set_day(s.c.med_night, mon, s.c.ann->id);
    fx::set_day(s.c.med_call, mon, s.c.bo->id);
    uint8_t *flags = s.c.med_call->vc.view_flags;
    uint8_t kept[VIEW_FLAGS];
    memcpy(kept, flags, sizeof kept);
    memset(flags, 0, VIEW_FLAGS);
    tally_show_all_rows = 1;
    EXPECT_EQ(template_row_shown(s.c.med_call), 0);
    EXPECT_EQ(template_row_shown(s.c.med_night), 1);
    EXPECT_EQ(store_templates(nullptr, nullptr, mon, 7), 1);
    EXPECT_EQ(s.c.med_call->tpl.tplt, nullptr) << "the hidden line got a template";
    tweak_from_id = s.c.bo->id;
    tweak_to_id = s.c.ann->id;
    EXPECT_EQ(template_row_shown(s.c.med_call), 1);
    EXPECT_EQ(store_templates(nullptr, nullptr, mon, 7), 2);
    tweak_from_id = tweak_to_id = 0;
    tally_show_all_rows = 0;
    memcpy(flags, kept, sizeof kept);
    EXPECT_EQ(template_row_shown(nullptr), 0);
}

TEST_F(TemplateTest, ANamedSlotIsReusedAndTenAreTheMost) {
    fx::set_day(s.c.med_night, mon, s.c.ann->id);
    ASSERT_EQ(store_line_template(s.c.med_night, mon, 7), 1);
    char name[8];
    for (int i = 0; i < NAMED_TEMPLATES; i++) {
        snprintf(name, sizeof name, "T%d", i);
        EXPECT_EQ(keep_named_template(s.c.med_night, name), 1) << i;
    }
    EXPECT_EQ(keep_named_template(s.c.med_night, "Eleventh"), 0) << "no slot is free";
    EXPECT_EQ(keep_named_template(s.c.med_night, "T3"), 1) << "a name kept again takes its own slot";
}

// A personal template keeps only the person's days of each line the
// person works in the stretch; applied to other days it gives the person
// those days, and Clear takes only those days away.
TEST_F(TemplateTest, StoringAPersonalTemplateKeepsThePersonsDays) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 7;
    for (int k = 0; k < 7; k++)
        fx::set_day(s.c.med_night, mon + k, (k == 1 || k == 4) ? s.c.ann->id : s.c.bo->id);
    fx::set_day(s.c.med_call, mon, s.c.bo->id);
    ASSERT_EQ(store_templates(s.c.ann, nullptr, mon, 7), 1) << "Ann works only the night line";
    line_template_rec *t = personal_template(s.c.ann, s.c.med_night->id, 0);
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->tplt, nullptr);
    for (int k = 0; k < 7; k++) EXPECT_EQ(t->tplt[k], (k == 1 || k == 4) ? s.c.ann->id : 0) << k;
    EXPECT_EQ(personal_template(s.c.ann, s.c.med_call->id, 0), nullptr);
    EXPECT_EQ(s.c.med_night->tpl.tplt, nullptr) << "the line's own template is left alone";

    settings.template_opts.assign_all = 1;
    range(13, 1, 26, 1);
    apply_personal_templates(0);
    for (int k = 7; k < 21; k++)
        EXPECT_EQ(fx::day(s.c.med_night, mon + k), (k % 7 == 1 || k % 7 == 4) ? s.c.ann->id : 0) << k;
    fx::set_day(s.c.med_night, mon + 7, s.c.cy->id);
    apply_personal_templates(1);
    EXPECT_EQ(fx::day(s.c.med_night, mon + 7), s.c.cy->id) << "a day the template does not give stays";
    for (int k = 8; k < 21; k++) EXPECT_EQ(fx::day(s.c.med_night, mon + k), 0) << k;
}

// The anonymous pattern covers one length from the restart that holds the
// clicked day; "Wrap on original frame" keeps the days in the template's
// frame. The fortnight marks Ann on its days 2 and 9, Bo on the others.
TEST_F(TemplateTest, AnAnonymousPatternRestartsAndWraps) {
    struct {
        const char *name;
        int restart, wrap;
        int gets[2]; // days from Monday 6 January that Cy takes
    } cases[] = {
        {"no restart: the fortnight from its base", 0, 0, {2, 9}},
        {"restart 7: the fortnight from day 7", 7, 0, {9, 16}},
        {"restart 7 wrapped: back into the frame", 7, 1, {2, 9}},
    };
    for (const auto &c : cases) {
        for (int i = 1; i <= DAY_LAST_INDEX; i++) fx::set_day(s.c.med_night, i, 0);
        for (int k = 0; k < 14; k++)
            fx::set_day(s.c.med_night, mon + k, k % 7 == 2 ? s.c.ann->id : s.c.bo->id);
        settings.template_opts.anonymous = 1;
        settings.template_opts.restart = (uint8_t)c.restart;
        settings.template_opts.wrap = (uint8_t)c.wrap;
        ASSERT_EQ(store_line_template(s.c.med_night, mon, 14), 1) << c.name;
        for (int i = 1; i <= DAY_LAST_INDEX; i++) fx::set_day(s.c.med_night, i, 0);
        EXPECT_EQ(apply_template_pattern(s.c.med_night, s.c.cy->id, mon + 9, 0), s.c.ann->id) << c.name;
        for (int k = -7; k < 35; k++) {
            int want = 0;
            for (int g : c.gets) want |= g == k;
            EXPECT_EQ(fx::day(s.c.med_night, mon + k) == s.c.cy->id, want != 0) << c.name << " day " << k;
        }
    }
}

// Lines whose templates are anonymous patterns laid alike share the
// person; with "jump over unstaffed days" a marked day the line does not
// work moves to its next worked day.
TEST_F(TemplateTest, AnAnonymousPatternSpansItsLinesAndJumpsUnstaffedDays) {
    settings.template_opts.anonymous = 1;
    for (service_rec *l : {s.c.med_night, s.c.surg_call}) {
        for (int k = 0; k < 7; k++) fx::set_day(l, mon + k, k == 0 || k == 5 ? s.c.ann->id : s.c.bo->id);
        ASSERT_EQ(store_line_template(l, mon, 7), 1);
        for (int k = 0; k < 7; k++) fx::set_day(l, mon + k, 0);
    }
    // Surg call works Monday to Friday: its Saturday goes to the Monday after.
    sch_hdr.tpju = 1;
    EXPECT_EQ(apply_template_pattern(s.c.med_night, s.c.cy->id, mon, 0), s.c.ann->id);
    EXPECT_EQ(fx::day(s.c.med_night, mon), s.c.cy->id);
    EXPECT_EQ(fx::day(s.c.med_night, mon + 5), s.c.cy->id);
    EXPECT_EQ(fx::day(s.c.surg_call, mon), s.c.cy->id);
    EXPECT_EQ(fx::day(s.c.surg_call, mon + 5), 0);
    EXPECT_EQ(fx::day(s.c.surg_call, mon + 7), s.c.cy->id);
    sch_hdr.tpju = 0;
}

// Putting a person into a cell of a line whose template is an anonymous
// pattern spreads the person through the cell assignment.
TEST_F(TemplateTest, TheCellAssignmentRunsTheAnonymousPattern) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 14;
    settings.template_opts.anonymous = 1;
    for (int k = 0; k < 7; k++)
        fx::set_day(s.c.med_night, mon + k, k == 1 || k == 3 ? s.c.ann->id : s.c.bo->id);
    ASSERT_EQ(store_line_template(s.c.med_night, mon, 7), 1);
    for (int k = 0; k < 7; k++) fx::set_day(s.c.med_night, mon + k, 0);
    ASSERT_TRUE(fill_fx::cursor_on(s.c.med_night));
    select_row(cursor_row);
    int col = day_to_column(day_of_index(mon + 3));
    ASSERT_GT(col, 0);
    assign_cells(col, ASSIGN_CUR_ROW, s.c.di->id, 0, 0);
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(fx::day(s.c.med_night, mon + k) == s.c.di->id, k == 1 || k == 3) << k;
}

// "Track changes ...": the question names the days shown and, when part
// was stored before and other days are new, offers No for the new days
// only.
TEST_F(TemplateTest, TrackingAsksAndNoStoresOnlyTheNewDays) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 7;
    fx::set_day(s.c.med_night, mon, s.c.ann->id);
    msgbox_push_answer(ID_YES);
    EXPECT_GT(store_for_tracking(), 0);
    EXPECT_STREQ(msgbox_shown_text(0), "Store 1/6/25 to 1/12/25 for tracking subsequent changes?");
    EXPECT_EQ(sch_hdr.fswi, 1) << "the switch flags are shown";
    fx::set_day(s.c.med_night, mon, s.c.bo->id);     // changed
    fx::set_day(s.c.med_night, mon + 1, s.c.cy->id); // new
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    store_for_tracking();
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Store 1/6/25 to 1/12/25 for tracking subsequent changes?\r\rPart of this schedule was "
                 "stored previously.\r'Yes' removes existing switch flags from 1/6/25 to 1/12/25 .\r\r'No' "
                 "keeps existing change flags but stores new shifts\rfor tracking changes.");
    EXPECT_EQ(s.c.med_night->saved_days->v[mon], s.c.ann->id);
    EXPECT_EQ(s.c.med_night->saved_days->v[mon + 1], s.c.cy->id);
}

// The row heading's hover text and the store button's text.
TEST_F(TemplateTest, TheHeadingTextTellsTheTemplates) {
    s.c.calls->jd = day_number(6, 1, 2025);
    s.c.calls->ndays = 7;
    char text[400];
    store_button_text(text, sizeof text);
    EXPECT_STREQ(text, "- Empty schedule -");
    EXPECT_EQ(template_info_text(s.c.med_night, text, sizeof text), 0);
    fx::set_day(s.c.med_night, mon + 2, s.c.ann->id);
    store_button_text(text, sizeof text);
    EXPECT_STREQ(text, "Store 7-day template");
    ASSERT_EQ(store_templates(nullptr, nullptr, mon, 7), 1);
    ASSERT_EQ(store_templates(s.c.ann, nullptr, mon, 7), 1);
    template_info_text(s.c.med_night, text, sizeof text);
    char want[200];
    snprintf(want, sizeof want,
             "7-day template, base date  Mon 1/6/25\r\r1 personal template:\r%s, 7 days, Mon 1/6/25",
             s.c.ann->abbr[0] ? s.c.ann->abbr : s.c.ann->name);
    EXPECT_STREQ(text, want);
}

} // namespace

namespace {

// The store button's questions: a long stretch shown on screen asks
// first and, on No, offers to set the dates; a stretch of the days to fill
// asks by its length; Yes stores and tells so.
TEST_F(TemplateTest, StoringAsksByTheStretch) {
    s.c.calls->jd = day_number(6, 1, 2025);
    fx::set_day(s.c.med_night, mon, s.c.ann->id);
    settings.template_opts.use_shown = 1;
    s.c.calls->ndays = 120;
    msgbox_push_answer(ID_NO);
    msgbox_push_answer(ID_NO);
    EXPECT_EQ(store_template(), 0);
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(
        msgbox_shown_text(0),
        "Templates usually span a handful of weeks.\r\rAre you sure you want to use a 120-day template?");
    EXPECT_STREQ(msgbox_shown_text(1), "Set the template dates now?");
    EXPECT_EQ(s.c.med_night->tpl.tplt, nullptr);

    msgbox_clear();
    settings.template_opts.use_shown = 0;
    s.c.calls->ndays = 7;
    range(6, 1, 12, 1);
    msgbox_push_answer(ID_YES);
    EXPECT_EQ(store_template(), 1);
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(0), "Store 7-day template?");
    EXPECT_STREQ(msgbox_shown_text(1),
                 "Template set.\r\rYou can now change the schedule\rwithout affecting the template.");
    EXPECT_EQ(template_day_index(s.c.med_night, mon + 7), s.c.ann->id);
}

} // namespace

namespace {

// A combined service's member lines are rows of their own: each keeps its
// own template, and an apply gives each its own days.
TEST_F(TemplateTest, MemberLinesOfACombinedServiceKeepTheirOwnTemplates) {
    settings.template_opts.assign_all = 1;
    s.c.med->vons = 1; // Medicine's lines shown as one combined service
    ASSERT_NE(master_service_of(s.c.med_call), 0);
    ASSERT_NE(master_service_of(s.c.med_night), 0);
    for (int k = 0; k < 7; k++) {
        fx::set_day(s.c.med_call, mon + k, s.staff[k]->id);
        fx::set_day(s.c.med_night, mon + k, s.staff[6 - k]->id);
    }
    ASSERT_GE(store_templates(nullptr, nullptr, mon, 7), 2);
    EXPECT_NE(s.c.med_call->tpl.tplt, nullptr);
    EXPECT_NE(s.c.med_night->tpl.tplt, nullptr);
    range(13, 1, 26, 1);
    apply_template(0);
    for (int k = 0; k < 14; k++) {
        EXPECT_EQ(fx::day(s.c.med_call, mon + 7 + k), s.staff[k % 7]->id) << k;
        EXPECT_EQ(fx::day(s.c.med_night, mon + 7 + k), s.staff[6 - k % 7]->id) << k;
    }
}

} // namespace
