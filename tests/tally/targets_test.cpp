// Workload targets: each person's comparison with the target, its tip, the
// table's entry scaled by FTE and period, the by-target tally columns with
// their year-to-date window, and the page-set tables.
#include <gtest/gtest.h>

#include <cstring>

#include "fixture.h"
#include "model/cond_node.h"
#include "model/memory.h"
#include "model/view_flags.h"
#include "schedfile/header.h"
#include "shell/settings.h"
#include "tally/compute.h"
#include "tally/person_count.h"
#include "tally/targets.h"
#include "tally/view_period.h"

namespace {

struct Targets : ::testing::Test {
    settings_rec saved;
    void SetUp() override {
        saved = settings;
        settings.target_days_on = 0;
        settings.tally_kind = TK_BY_DAY;
        settings.all_staff_view = 0;
    }
    void TearDown() override {
        settings = saved;
        tally_tenths = 0;
        clear_schedule();
    }
};

// Puts a staff type's entry into the working table.
void put_entry(int slot, int type, int target, int tolerance) {
    int16_t *t = target_table_in_use(1);
    ASSERT_NE(t, nullptr);
    t[slot] = (int16_t)type;
    t[TARGET_IDS + slot] = (int16_t)target;
    t[2 * TARGET_IDS + slot] = (int16_t)tolerance;
}

TEST_F(Targets, ComparisonAndTip) {
    struct {
        const char *name;
        int own, total, tenths;
        int state, colour, diff, diff10;
        const char *tip_end;
    } cases[] = {
        {"one over, within the tolerance", 10, 11, 0, 0, 0, 1, 10, "\rOn Target of 10 shifts."},
        {"two over", 10, 12, 0, 1, 12, 2, 20, "\r2 shifts OVER target of 10 shifts."},
        {"two under", 10, 8, 0, -1, 10, -2, -20, "\r2 shifts UNDER target of 10 shifts."},
        {"105 tenths against 10", 10, 105, 1, 0, 0, 0, 5, "\rOn Target of 10 shifts."},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_set c = fx::small_call();
        fx::show(c.calls);
        c.ann->ptgt = k.own;
        c.ann->tally.cols[TC_TOTAL] = k.total;
        tally_tenths = k.tenths;
        int colour = -1;
        target_result_rec r{};
        ASSERT_EQ(person_target(c.ann, &colour, &r), 1);
        EXPECT_EQ(r.target, 10);
        EXPECT_EQ(r.tolerance, 1);
        EXPECT_EQ(r.state, k.state);
        EXPECT_EQ(colour, k.colour);
        EXPECT_EQ(r.diff, k.diff);
        EXPECT_EQ(r.diff10, k.diff10);
        char tip[200] = "Ann Lee";
        target_tip_text(tip, sizeof tip, &r, 0);
        EXPECT_STREQ(tip + strlen("Ann Lee"), k.tip_end);
        char tol[200] = "";
        target_tip_text(tol, sizeof tol, &r, 1);
        EXPECT_NE(strstr(tol, " \xb1 1."), nullptr) << tol;
        // The comparison is cached until the tallies are counted again.
        c.ann->tally.cols[TC_TOTAL] = 0;
        target_result_rec again{};
        person_target(c.ann, &colour, &again);
        EXPECT_EQ(again.diff, k.diff);
        clear_target_cache();
        tally_tenths = 0;
    }
}

TEST_F(Targets, WhereTheTargetComesFrom) {
    fx::call_set c = fx::small_call();
    fx::show(c.calls);
    int type = c.ann->kind_field;
    target_result_rec r{};

    // No own target: the table entry of the staff type.
    put_entry(0, type, 10, 2);
    ASSERT_EQ(person_target(c.ann, nullptr, &r), 1);
    EXPECT_EQ(r.target, 10);
    EXPECT_EQ(r.tolerance, 2);
    clear_target_cache();

    // A half-time person of a full-time type gets half.
    skill_rec *k = (skill_rec *)find_obj(OBJ_SKILL, type);
    k->cfte = 100;
    c.ann->cfte = 50;
    ASSERT_EQ(person_target(c.ann, nullptr, &r), 1);
    EXPECT_EQ(r.target, 5);
    clear_target_cache();

    // An entry of 0 and 0 is no target; so is an own target above 4999.
    put_entry(0, type, 0, 0);
    EXPECT_EQ(person_target(c.ann, nullptr, &r), 0);
    c.ann->ptgt = 5000;
    put_entry(0, type, 10, 2);
    EXPECT_EQ(person_target(c.ann, nullptr, &r), 0);
    clear_target_cache();

    // A target given per 365 days over a 31-day period.
    c.ann->ptgt = 365;
    c.calls->jd = day_number(1, 1, 2025);
    c.calls->ndays = 31;
    c.calls->frame[FR_LEFT] = c.calls->frame[FR_RIGHT] = 0;
    settings.target_days_on = 1;
    settings.target_days = 365;
    ASSERT_EQ(person_target(c.ann, nullptr, &r), 1);
    EXPECT_EQ(r.target, 31);
    clear_target_cache();

    // A yearly target over a period longer than 50 days.
    settings.target_days_on = 0;
    c.ann->ptgt = 0;
    c.ann->ptgy = 365;
    put_entry(0, type, 1, 0);
    c.calls->ndays = 100;
    ASSERT_EQ(person_target(c.ann, nullptr, &r), 1);
    EXPECT_EQ(r.target, 100);
    clear_target_cache();

    // Over 50 days or fewer a yearly target is not scaled to the period:
    // the table's entry stands (8, for Ann at half time 4).
    put_entry(0, type, 8, 0);
    c.calls->ndays = 31;
    ASSERT_EQ(person_target(c.ann, nullptr, &r), 1);
    EXPECT_EQ(r.target, 4);
}

TEST_F(Targets, ByTargetColumnsOverTheYearToDate) {
    struct {
        const char *name;
        int hire, quit; // day numbers, 0 none
        int ytd;
    } cases[] = {
        {"on staff all year", 0, 0, 30},
        {"hired on the 1st: whole months", day_number(1, 2, 2025), 0, 20},
        {"hired on the 15th: by days", day_number(15, 2, 2025), 0, 15},
        // Out of the window, a target of 0, not the plain monthly one.
        {"hired after the window", day_number(1, 4, 2025), 0, 0},
        {"gone before the window", 0, day_number(31, 12, 2024), 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        fx::call_month_set m = fx::call_month();
        m.calls->jd = day_number(1, 3, 2025);
        m.calls->ndays = 31;
        m.calls->frame[FR_KIND] = 1;
        m.calls->frame[FR_LEFT] = m.calls->frame[FR_RIGHT] = 0;
        m.ann->ptgt = 10;
        m.ann->hire = k.hire;
        m.ann->quit = k.quit;
        settings.tally_kind = TK_BY_TARGET;
        fx::show(m.all);
        compute_tallies(cpg->col_unit);
        const int32_t *col = m.ann->tally.cols;
        EXPECT_EQ(col[1], 10); // March's target
        EXPECT_EQ(col[2], 0);  // nothing worked in March
        EXPECT_EQ(col[3], -10);
        EXPECT_EQ(col[4], k.ytd); // January to March
        EXPECT_EQ(col[5], 5);     // Ann's January
        EXPECT_EQ(col[6], 5 - k.ytd);
        // The tally page keeps its own period.
        EXPECT_EQ(m.calls->jd, day_number(1, 3, 2025));
        EXPECT_EQ(m.calls->ndays, 31);
        settings.tally_kind = TK_BY_DAY;
    }
}

TEST_F(Targets, PageSetTablesAndHalves) {
    fx::call_schedule();
    put_entry(0, 3, 12, 1);
    EXPECT_EQ(target_table_used(sch_hdr.gtar), 1);
    store_page_targets(2);
    ASSERT_NE(sch_hdr.gtse[2], nullptr);
    load_page_targets(2, 4); // a set without a table gives zeros
    EXPECT_EQ(sch_hdr.gtar[TARGET_IDS], 0);
    EXPECT_EQ(target_table_used(sch_hdr.gtar), 0);
    load_page_targets(4, 2);
    EXPECT_EQ(sch_hdr.gtar[TARGET_IDS], 12);
    EXPECT_EQ(sch_hdr.gtse[4], nullptr); // an empty table frees its slot

    swap_target_halves();
    EXPECT_EQ(sch_hdr.gtar[0], 0);
    EXPECT_EQ(sch_hdr.gtar[TARGET_HALF], 3);
    EXPECT_EQ(sch_hdr.gtar[TARGET_HALF + TARGET_IDS], 12);
    swap_target_halves();
    EXPECT_EQ(sch_hdr.gtar[TARGET_IDS], 12);
}

TEST_F(Targets, LineUsesOfACondition) {
    fx::call_set c = fx::small_call();
    cond_node *n = new_cond_node(2);
    n->kind = CK_CALL;
    n->listed = 1;
    n->id_count = 1;
    n->ids[0] = (int16_t)c.med_call->id;
    int16_t counts[TARGET_LINE_IDS] = {};
    count_line_uses(n, counts);
    EXPECT_EQ(counts[c.med_call->id], 1);
    EXPECT_EQ(counts[c.surg_call->id], 0);
    // All lines but the listed one.
    n->listed = 0;
    int16_t all[TARGET_LINE_IDS] = {};
    count_line_uses(n, all);
    EXPECT_EQ(all[c.med_call->id], 0);
    EXPECT_EQ(all[c.med_night->id], 1);
    EXPECT_EQ(all[c.surg_call->id], 1);
    free_cond_chain(n);
}

} // namespace
