// A template applied over days that reach into the year before: the
// question comes first; Yes fills both years' days (the other year's into
// its working copy, Undo taking back this year's part), No fills this
// year's days only, Cancel nothing.
#include <gtest/gtest.h>

#include <string>

#include "model/calendar.h"
#include "model/pages.h"
#include "model/view_flags.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/open.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "tests/fixture.h"
#include "tests/support/year_files.h"

namespace {

struct TemplateYears : testing::Test {
    std::string dir, y24, y25;
    void SetUp() override {
        dir = fx::begin_year_files("tmpl_years");
        y24 = dir + "call24.sch";
        y25 = dir + "call25.sch";
        msgbox_test_mode(1);
        settings.template_opts = {};
        settings.template_opts.assign_all = 1;
        for (int k = 0; k < 3; k++) settings.fill_day_kinds[k] = 1;
    }
    void TearDown() override {
        day_month_order = 0; // opening a file sets it from the machine's zone
        msgbox_clear();
        msgbox_test_mode(0);
        fx::end_year_files(dir);
        clear_schedule();
    }
    static staff_rec *person_named(const char *name) {
        int id = find_id_by_name(OBJ_STAFF, name);
        return id ? (staff_rec *)find_obj(OBJ_STAFF, id) : nullptr;
    }
    // The person a template of `length` days from Monday 6 January 2025
    // gives on a day (a day number): Ann on its first day, Cy on its fourth,
    // Bo on the others.
    static int template_person(int length, int jd) {
        int k = ((jd - day_number(6, 1, 2025)) % length + length) % length;
        return (k == 0   ? person_named("Ann Lee")
                : k == 3 ? person_named("Cy Diaz")
                         : person_named("Bo Chen"))
            ->id;
    }
    // The same call schedule as a 2024 and a 2025 file, Med night empty in
    // both; 2025 is left open with a template of `length` days on Med night
    // (see template_person) and the cursor on that line. With
    // other_template, 2024's Med night keeps a template of its own (Di on
    // every day of a week).
    void make_years(int length = 7, bool other_template = false) {
        fx::call_set c = fx::small_call(2024);
        for (int i = 1; c.med_night->days && i <= DAY_LAST_INDEX; i++) c.med_night->days->v[i] = 0;
        fx::show(c.calls);
        if (other_template) {
            int mon = day_index(day_number(2, 12, 2024));
            for (int k = 0; k < 7; k++) fx::set_day(c.med_night, mon + k, c.di->id);
            ASSERT_EQ(store_line_template(c.med_night, mon, 7), 1);
            for (int k = 0; k < 7; k++) fx::set_day(c.med_night, mon + k, 0);
        }
        ASSERT_EQ(save_schedule(0, y24.c_str()), 1);
        first_year = last_year = 2025;
        year_setup(2025);
        ASSERT_EQ(save_schedule(0, y25.c_str()), 1);
        open_cmd(y25.c_str());
        ASSERT_EQ(sched_year, 2025);
        ASSERT_TRUE(add_year_file(2024, y24.c_str(), nullptr, 0));
        fx::show(find_page_by_type(PAGE_CALL));
        service_rec *l = fx::line_named("Med night");
        ASSERT_TRUE(l);
        const int jd6 = day_number(6, 1, 2025), mon = day_index(jd6);
        for (int k = 0; k < length; k++) fx::set_day(l, mon + k, template_person(length, jd6 + k));
        ASSERT_EQ(store_line_template(l, mon, length), 1);
        for (int k = 0; k < length; k++) fx::set_day(l, mon + k, 0);
        int row = row_of_obj(l->id);
        ASSERT_GT(row, 0);
        cursor_row = row;
        cursor_col = 1;
        // From Monday 18 November 2024, before this schedule's first day,
        // to Sunday 12 January 2025.
        settings.fill_range[0] = day_number(18, 11, 2024);
        settings.fill_range[1] = day_number(12, 1, 2025);
        undo_clear();
    }
    // What the line holds on a day (a day number) of the open year.
    static int on(int jd) { return fx::day(fx::line_named("Med night"), day_index(jd)); }
};

TEST_F(TemplateYears, YesFillsBothYearsAndUndoTakesBackThisYearsPart) {
    make_years();
    ASSERT_GT(sched_first_jd, day_number(18, 11, 2024));
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    template_apply_button(0);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_NE(std::string(msgbox_shown_text(0)).find("The days to fill reach into 2024."), std::string::npos)
        << msgbox_shown_text(0);
    EXPECT_FALSE(other_loaded) << "the other year is put away again";
    EXPECT_EQ(sched_year, 2025);
    // Each year takes its own days: this one from 1 January (the days of
    // December it shows are the year before's), to the range's end.
    const int jan1 = day_number(1, 1, 2025);
    for (int jd = jan1; jd <= day_number(12, 1, 2025); jd++) EXPECT_EQ(on(jd), template_person(7, jd)) << jd;
    EXPECT_EQ(on(day_number(13, 1, 2025)), 0) << "past the range";
    // The year before took its days: its working copy holds them.
    std::string copy = year_working_copy(2024);
    ASSERT_FALSE(copy.empty());
    // Undo takes back this year's part in one step.
    EXPECT_EQ(undo_top, 1) << "one step";
    undo_apply();
    for (int jd = jan1; jd <= day_number(12, 1, 2025); jd++) EXPECT_EQ(on(jd), 0) << jd;
    open_cmd(copy.c_str());
    ASSERT_EQ(sched_year, 2024);
    service_rec *l = fx::line_named("Med night");
    ASSERT_TRUE(l);
    for (int jd = day_number(18, 11, 2024); jd <= day_number(31, 12, 2024); jd++)
        EXPECT_EQ(fx::day(l, day_index(jd)), template_person(7, jd)) << jd;
    EXPECT_EQ(fx::day(l, day_index(day_number(17, 11, 2024))), 0) << "before the range";
}

TEST_F(TemplateYears, NoFillsThisYearOnlyAndCancelNothing) {
    make_years();
    const int bo = person_named("Bo Chen")->id;
    const int first = sched_first_jd;
    msgbox_clear();
    msgbox_push_answer(ID_CANCEL);
    template_apply_button(0);
    EXPECT_EQ(msgbox_shown_count(), 1);
    for (int jd = first; jd <= day_number(12, 1, 2025); jd++) EXPECT_EQ(on(jd), 0) << jd;
    EXPECT_EQ(undo_top, 0) << "nothing to take back";
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    template_apply_button(0);
    EXPECT_FALSE(other_loaded);
    EXPECT_EQ(on(day_number(3, 12, 2024)), bo) << "this year's days are filled";
    EXPECT_EQ(on(day_number(7, 1, 2025)), bo);
    EXPECT_EQ(find_year_file(2024) ? yrfile_changed[find_year_file(2024)] : 0, 0)
        << "the year before is not touched";
}

// After a two-year apply the other year's line carries the template on
// from where it ran: its copy gives every day of that year the person the
// template gave that date, for a template of whole weeks and for one that
// is not; a line there that has a template of its own keeps it.
TEST_F(TemplateYears, TheOtherYearsLineGetsACopyOfTheTemplate) {
    struct {
        const char *name;
        int length;
        bool other_template;
    } cases[] = {
        {"a week", 7, false},
        {"ten days", 10, false},
        {"the other year has its own", 7, true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        make_years(k.length, k.other_template);
        msgbox_clear();
        msgbox_push_answer(ID_YES);
        template_apply_button(0);
        std::string copy = year_working_copy(2024);
        ASSERT_FALSE(copy.empty());
        open_cmd(copy.c_str());
        ASSERT_EQ(sched_year, 2024);
        service_rec *l = fx::line_named("Med night");
        ASSERT_TRUE(l);
        ASSERT_TRUE(l->tpl.tplt) << "the copy is saved with that year";
        if (k.other_template) {
            EXPECT_EQ(l->tpl.length, 7);
            EXPECT_EQ(l->tpl.base_day, day_index(day_number(2, 12, 2024)));
            for (int jd = day_number(1, 10, 2024); jd < day_number(8, 10, 2024); jd++)
                EXPECT_EQ(template_day_index(l, day_index(jd)), person_named("Di Eng")->id) << jd;
        } else {
            EXPECT_EQ(l->tpl.length, k.length);
            EXPECT_GE(l->tpl.base_day, 1);
            // The days the apply filled, and days before them, follow the
            // template's dates.
            for (int jd = day_number(1, 10, 2024); jd <= day_number(31, 12, 2024); jd++)
                EXPECT_EQ(template_day_index(l, day_index(jd)), template_person(k.length, jd)) << jd;
            for (int jd = day_number(18, 11, 2024); jd <= day_number(31, 12, 2024); jd++)
                EXPECT_EQ(fx::day(l, day_index(jd)), template_person(k.length, jd)) << jd;
        }
        fx::end_year_files(dir);
        clear_schedule();
        dir = fx::begin_year_files("tmpl_years");
        y24 = dir + "call24.sch";
        y25 = dir + "call25.sch";
    }
}

} // namespace
