// Another year beside the open one: two year files read side by side,
// edited in the merged view and saved, each file keeping its own year's
// edits; the record matching, the quick comparison and the year table.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "model/memory.h"
#include "model/pages.h"
#include "model/text.h"
#include "model/undo.h"
#include "platform/msgbox.h"
#include "schedfile/new_year.h"
#include "schedfile/open.h"
#include "schedfile/other_year.h"
#include "schedfile/save.h"
#include "shell/messages.h"
#include "model/paths.h"
#include "shell/rsinn.h"
#include "tests/fixture.h"
#include "tests/support/year_files.h"

namespace {

struct OtherYearTest : testing::Test {
    std::string dir, y25, y26;
    void SetUp() override {
        dir = fx::begin_year_files("other_year");
        y25 = dir + "call25.sch";
        y26 = dir + "call26.sch";
    }
    void TearDown() override { fx::end_year_files(dir); }
    static int16_t *custom(service_rec *l) {
        if (!l->custom_times) {
            l->custom_times = (int16_t *)far_alloc(DAY_ARRAY_LEN, sizeof(int16_t));
            memset(l->custom_times, 0, DAY_ARRAY_LEN * sizeof(int16_t));
        }
        return l->custom_times;
    }
    // The same call schedule as a 2025 file and a 2026 file: Ann on
    // Med call on day index 40 of 2025, Bo on day index 40 of 2026.
    fx::call_set make_years() {
        fx::call_set c = fx::small_call(2025);
        fx::show(c.calls);
        fx::set_day(c.med_call, 40, c.ann->id);
        custom(c.med_call)[10] = 0x1111;
        EXPECT_EQ(save_schedule(0, y25.c_str()), 1);
        first_year = last_year = 2026;
        year_setup(2026);
        fx::set_day(c.med_call, 40, 0);
        fx::set_day(c.med_call, 100, c.bo->id);
        EXPECT_EQ(save_schedule(0, y26.c_str()), 1);
        return c;
    }
};

TEST_F(OtherYearTest, MergedEditsGoBackToEachYearsFile) {
    fx::call_set c = make_years();
    int ann = c.ann->id, bo = c.bo->id, cy = c.cy->id, di = c.di->id;
    open_cmd(y25.c_str());
    ASSERT_EQ(sched_year, 2025);
    ASSERT_TRUE(add_year_file(2026, y26.c_str(), nullptr, 0));
    nyr = 1;
    year_distance = 1;
    ASSERT_EQ(try_other_year_file(y26.c_str(), nullptr, 0, 2026, 1), 1);
    EXPECT_GE(year_match_pct, 45);
    ASSERT_TRUE(other_loaded);
    EXPECT_EQ(sched_year, 2025); // the open year's settings are back

    dblyr(nullptr);
    service_rec *ln = fx::line_named("Med call");
    ASSERT_TRUE(ln);
    int16_t *m = ln->days->v;
    int k = seam_index + (100 - later_start); // 2026's day index 100 in the merged row
    EXPECT_EQ(m[40], ann);
    EXPECT_EQ(m[k], bo);
    // Edits in the merged view, in both years: day values and custom hours.
    m[41] = (int16_t)cy;
    m[k + 1] = (int16_t)di;
    ASSERT_TRUE(ln->custom_times);
    ln->custom_times[41] = 0x2A31;
    ln->custom_times[k + 1] = 0x2B32;
    unmerge_years(nullptr);
    EXPECT_EQ(other_changes, 1);
    EXPECT_EQ(ln->days->v[41], cy);
    ASSERT_TRUE(ln->custom_times);
    EXPECT_EQ(ln->custom_times[41], 0x2A31);
    unload_other_year(3);
    EXPECT_FALSE(other_loaded);
    mark_modified();
    ASSERT_EQ(save_all_years(nullptr), 1);

    open_cmd(y26.c_str());
    ln = fx::line_named("Med call");
    ASSERT_TRUE(ln);
    EXPECT_EQ(sched_year, 2026);
    EXPECT_EQ(fx::day(ln, 100), bo);
    EXPECT_EQ(fx::day(ln, 101), di);
    EXPECT_EQ(fx::day(ln, 41), 0);
    ASSERT_TRUE(ln->custom_times);
    EXPECT_EQ(ln->custom_times[101], 0x2B32);
    open_cmd(y25.c_str());
    ln = fx::line_named("Med call");
    EXPECT_EQ(sched_year, 2025);
    EXPECT_EQ(fx::day(ln, 40), ann);
    EXPECT_EQ(fx::day(ln, 41), cy);
    EXPECT_EQ(fx::day(ln, 101), 0);
    ASSERT_TRUE(ln->custom_times);
    EXPECT_EQ(ln->custom_times[41], 0x2A31);
    EXPECT_EQ(ln->custom_times[10], 0x1111);
}

// Another year's file is rejected when it is of the open year, of another
// year than asked for, or not of this schedule.
TEST_F(OtherYearTest, WrongYearsAreNotHeld) {
    make_years();
    open_cmd(y25.c_str());
    EXPECT_EQ(try_other_year_file(y25.c_str(), nullptr, 0, -2025, 1), 0); // the open year itself
    EXPECT_EQ(try_other_year_file(y26.c_str(), nullptr, 0, 2027, 1), 0);
    EXPECT_FALSE(other_loaded);
    EXPECT_EQ(try_other_year_file(y26.c_str(), nullptr, 0, -2025, 1), 1); // any other year
    EXPECT_EQ(other_year, 2026);
    unload_other_year(0);

    fx::call_set other = fx::small_call(2026);
    snprintf(other.ann->name, NAME_SIZE, "Zed Quux");
    snprintf(other.bo->name, NAME_SIZE, "Yves Wolf");
    std::string y27 = dir + "foreign.sch";
    ASSERT_EQ(save_schedule(0, y27.c_str()), 1);
    open_cmd(y25.c_str());
    EXPECT_EQ(QFCmp(y26.c_str(), 2026, 40), 1);
    msgbox_clear();
    EXPECT_EQ(QFCmp(y26.c_str(), 2027, 0), 0); // of another year: no message without a threshold
    EXPECT_EQ(msgbox_shown_count(), 0);
    add_year_file(2026, y26.c_str(), nullptr, 1);
    EXPECT_EQ(QFCmp(y26.c_str(), 2027, 40), 0);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_TRUE(strstr(msgbox_shown_text(0), "File mismatch. Could not save the 2027 schedule."));
    EXPECT_TRUE(strstr(msgbox_shown_text(0), y26.c_str())); // where the changes remain
    EXPECT_EQ(n_yrfiles, 1);
}

TEST(YearMatch, LooseNamesAndCondensedLines) {
    struct {
        const char *open_name, *other_name;
        uint8_t cond;
        int matches;
    } cases[] = {
        {"call", "call 12", 0, 0},      {"call", "call 12", 1, 1},
        {"call 12", "call", 1, 1},      {"night call", "night call 2", 0, 1},
        {"Surgery", "Radiology", 0, 0},
    };
    for (const auto &t : cases) {
        fx::call_schedule(2025);
        service_rec *svc = fx::service("Medicine");
        service_rec *l = fx::line(t.other_name, svc);
        l->cond = t.cond;
        service_rec rec;
        memset((void *)&rec, 0, sizeof rec);
        rec.id = l->id;
        rec.unid = l->unid;
        rec.cond = t.cond;
        snprintf(rec.name, NAME_SIZE, "%s", t.open_name);
        EXPECT_EQ(loose_year_match(OBJ_LINE, &rec, 0), t.matches) << t.open_name << " / " << t.other_name;
        rec.unid = l->unid + 1; // another unique id and no id given: no match at all
        EXPECT_EQ(loose_year_match(OBJ_LINE, &rec, 0), 0);
    }
    EXPECT_EQ(match_score(nullptr, nullptr), 0);
}

// A full table takes no sixth year: the caller is told so and does not
// work on a year whose changes would have no place.
TEST(YearFiles, FullTableRefusesAnotherYear) {
    clear_year_files(1);
    for (int y = 2021; y <= 2025; y++) EXPECT_EQ(add_year_file(y, "x.sch", nullptr, 0), 1);
    EXPECT_EQ(add_year_file(2026, "y.sch", nullptr, 1), 0);
    EXPECT_EQ(find_year_file(2026), 0);
    EXPECT_EQ(add_year_file(2023, nullptr, nullptr, 1), 1); // a listed year still takes its mark
    EXPECT_EQ(yrfile_changed[find_year_file(2023)], 1);
    EXPECT_EQ(year_file_flag(2023), 0);
    add_year_file(2021, nullptr, "chko", 0);
    clear_year_files(1);
    EXPECT_EQ(n_yrfiles, 1);
    EXPECT_EQ(add_year_file(2030, "z.sch", "CHK1", 0), 1);
    EXPECT_EQ(year_file_flag(2030), 1);
    clear_year_files(1);
}

// The close question over two years: only the other year changed, and the
// Save command's question puts both years away.
TEST_F(OtherYearTest, CloseQuestionCountsTheOtherYear) {
    const int di = make_years().di->id;
    open_cmd(y25.c_str());
    ASSERT_TRUE(add_year_file(2026, y26.c_str(), nullptr, 0));
    nyr = 1;
    ASSERT_EQ(try_other_year_file(y26.c_str(), nullptr, 0, 2026, 1), 1);
    dblyr(nullptr);
    service_rec *ln = fx::line_named("Med call");
    ln->days->v[seam_index + (101 - later_start)] = (int16_t)di;
    unmerge_years(nullptr);
    unload_other_year(3);
    EXPECT_EQ(change_count, 0); // the open year did not change
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    confirm_save_changes();
    EXPECT_FALSE(cancelled);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_TRUE(strstr(msgbox_shown_text(0), "Save changes to"));
    open_cmd(y26.c_str());
    EXPECT_EQ(fx::day(fx::line_named("Med call"), 101), di);
}

// The other year as the earlier one: the open year's indexes move by the
// merge shift, and a person whose id differs in the other year keeps it.
TEST_F(OtherYearTest, EarlierYearAndPersonsOfOtherIds) {
    const int bo = make_years().bo->id; // 2025 and 2026 of one schedule
    // The 2025 file again, with Ann made anew: another id and unique id there.
    open_cmd(y25.c_str());
    int old_ann = find_id_by_name(OBJ_STAFF, "Ann Lee");
    delete_obj(OBJ_STAFF, old_ann);
    ASSERT_TRUE(new_obj(OBJ_STAFF, "Ann Lee"));
    int new_ann = found_obj->id;
    ASSERT_NE(new_ann, old_ann);
    service_rec *ln = fx::line_named("Med call");
    fx::set_day(ln, 1, 0); // no value of the old Ann is left in 2025
    fx::set_day(ln, 40, new_ann);
    ASSERT_EQ(save_schedule(0, y25.c_str()), 1);

    open_cmd(y26.c_str());
    ASSERT_TRUE(add_year_file(2025, y25.c_str(), nullptr, 0));
    nyr = 0;
    year_distance = 1;
    ASSERT_EQ(try_other_year_file(y25.c_str(), nullptr, 0, 2025, 1), 1);
    const int open_first = sched_first_jd;
    dblyr(nullptr);
    EXPECT_EQ(sched_year, 2025); // the merged view begins with the earlier year
    EXPECT_EQ(merge_shift, open_first - sched_first_jd);
    ln = fx::line_named("Med call");
    EXPECT_EQ(ln->days->v[100 + merge_shift], bo); // the open year's index 100
    EXPECT_EQ(ln->days->v[40], old_ann);           // 2025's Ann shown as the open year's
    unmerge_years(nullptr);
    EXPECT_EQ(other_changes, 0);
    unload_other_year(3);
    EXPECT_EQ(sched_year, 2026);
    EXPECT_EQ(fx::day(fx::line_named("Med call"), 100), bo);
    open_cmd(y25.c_str());
    EXPECT_EQ(fx::day(fx::line_named("Med call"), 40), new_ann);
}

// A range past the year's end loads the next year; one that cannot be had
// is clamped to the open year.
TEST_F(OtherYearTest, RangeAcrossTheYearsEnd) {
    make_years();
    open_cmd(y25.c_str());
    for (auto &r : recent_fns) r[0] = 0; // no other file at hand
    int first = -5, last = 1200;
    EXPECT_EQ(load_year_for_range(&first, &last), 0); // no file known for 2026
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1165);
    EXPECT_FALSE(other_loaded);
    add_year_file(2026, y26.c_str(), nullptr, 0);
    first = -5;
    last = 1200;
    EXPECT_NE(load_year_for_range(&first, &last), 0);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(other_loaded);
    EXPECT_EQ(other_year, 2026);
    first = 10;
    last = 300;
    EXPECT_EQ(load_year_for_range(&first, &last), 0); // inside the year: nothing to load
    unload_other_year(0);
}

// Switching to another year makes its file the document; the year left is
// kept in its working copy and saved with the rest.
TEST_F(OtherYearTest, SwitchBetweenYears) {
    const int cy = make_years().cy->id;
    open_cmd(y25.c_str());
    add_year_file(2026, y26.c_str(), nullptr, 0);
    fx::set_day(fx::line_named("Med call"), 45, cy);
    mark_modified();
    // A save keeps one call or shift page: the call page, which has the use.
    fx::show(find_page_by_type(PAGE_CALL));
    ASSERT_TRUE(cpg);
    const int kind = cpg->kind_field;
    cursor_col = 3;
    cursor_row = 2;
    switch_year_file(2026, 0, 0, 0, 0, 0);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(sched_year, 2026);
    ASSERT_TRUE(cpg); // the view stays on its kind of page and cell
    EXPECT_EQ(cpg->kind_field, kind);
    EXPECT_EQ(cursor_col, 3);
    EXPECT_EQ(cursor_row, 2);
    ASSERT_TRUE(doc_fn);
    EXPECT_EQ(std::string(doc_fn), y26);
    EXPECT_EQ(yrfile_changed[find_year_file(2025)], 1);
    ASSERT_EQ(save_all_years(nullptr), 1);
    open_cmd(y25.c_str());
    EXPECT_EQ(fx::day(fx::line_named("Med call"), 45), cy);
}

// A line of the open year only has an empty other half, written nowhere;
// a person's request set in the other half goes to that year.
TEST_F(OtherYearTest, OpenYearOnlyLineAndPersonRequests) {
    make_years();
    open_cmd(y25.c_str());
    service_rec *med = (service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Medicine"));
    service_rec *extra = fx::line("Extra call", med);
    fx::set_day(extra, 30, 1);
    fx::set_day(find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Bo Chen")), 5, 2);
    ASSERT_EQ(save_schedule(0, y25.c_str()), 1);
    ASSERT_TRUE(add_year_file(2026, y26.c_str(), nullptr, 0));
    nyr = 1;
    ASSERT_EQ(try_other_year_file(y26.c_str(), nullptr, 0, 2026, 1), 1);
    dblyr(nullptr);
    extra = fx::line_named("Extra call");
    const int k = seam_index + (200 - later_start);
    EXPECT_EQ(extra->days->v[30], 1);
    for (int i = seam_index; i < MERGED_DAYS; i++) ASSERT_EQ(extra->days->v[i], 0) << i;
    extra->days->v[k] = 3; // nowhere to go in 2026
    staff_rec *bo = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Bo Chen"));
    ASSERT_TRUE(bo->days);
    bo->days->v[k] = 2; // requested off on 2026's day index 200
    unmerge_years(nullptr);
    EXPECT_EQ(other_changes, 1); // the request; the open-year line's half is no change of 2026
    unload_other_year(3);
    ASSERT_EQ(save_all_years(nullptr), 1);
    open_cmd(y26.c_str());
    EXPECT_EQ(fx::day(find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Bo Chen")), 200), 2);
    EXPECT_EQ(find_id_by_name(OBJ_LINE, "Extra call"), 0);
}

// A block schedule moved on to its next year is untitled; back in the old
// year, closing offers to save the new year under a name of its own.
TEST_F(OtherYearTest, NewYearWithoutFileIsOfferedOnClose) {
    fx::block_set b = fx::small_block(2025);
    fx::show(b.page1);
    const std::string y25b = dir + "block25.sch", y26b = dir + "block26.sch";
    ASSERT_EQ(save_schedule(0, y25b.c_str()), 1);
    ASSERT_EQ(start_next_year(3), 1);
    ASSERT_EQ(sched_year, 2026);
    EXPECT_EQ(doc_fn, nullptr);
    mark_modified();
    switch_year_file(2025, 0, 0, 0, 0, 0);
    ASSERT_EQ(sched_year, 2025);
    ASSERT_TRUE(doc_fn);
    EXPECT_EQ(std::string(doc_fn), y25b);

    static std::string chosen;
    chosen = y26b;
    schedule_file_dialog = [](const char *, char *buffer, int size, int) {
        snprintf(buffer, (size_t)size, "%s", chosen.c_str());
        return 1;
    };
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    confirm_save_changes();
    schedule_file_dialog = nullptr;
    EXPECT_FALSE(cancelled);
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Save the new 2026 schedule?");
    EXPECT_EQ(sched_year, 2025); // back in the year it began in
    ASSERT_TRUE(find_year_file(2026));
    EXPECT_STREQ(yrfile_name[find_year_file(2026)], y26b.c_str());
    open_cmd(y26b.c_str());
    EXPECT_EQ(sched_year, 2026);
}

} // namespace
