// Availability through linked other schedules, the workable-line counts
// kept between questions, the FTE override, the week-column form of the
// availability text and of check_day_after, and the rules' clean-up after
// loading.
#include <gtest/gtest.h>

#include <string>

#include "elig_fixture.h"
#include "model/assign.h"
#include "model/notes.h"
#include "model/sel_list.h"
#include "model/text.h"
#include "model/undo.h"
#include "rules/min_run.h"
#include "rules/rule_fixture.h"
#include "shell/settings.h"
#include "web/xsched.h"

namespace {

struct env {
    fx::call_set c;
    service_rec *vac;
    int mon; // day index of Monday 6 January 2025
    // The links point at records of this schedule, which the next test's
    // schedule frees: the test's links end with it.
    ~env() { clear_xsched_links(); }
};

env setup() {
    env e;
    e.c = fx::small_call();
    fx::set_day(e.c.med_call, 1, 0);
    fx::set_day(e.c.ann, 1, 0);
    e.vac = fx::service("Vacation");
    e.vac->nlines = -1; // an away service
    e.mon = day_index(day_number(6, 1, 2025));
    fx::show(e.c.calls);
    infobox_all_staff = 0;
    clear_xsched_links();
    return e;
}

// Links this schedule's person to a person of another schedule.
void link(staff_rec *s, staff_rec *other, int offset, const char *name) {
    xsched_link_rec l{s->id, s->unid, other, offset, name, service_list, nullptr};
    ASSERT_EQ(add_xsched_link(&l), 0);
}

TEST(LinkedSchedules, TheLastNonZeroAnswerOfTheLinksCounts) {
    env e = setup();
    staff_rec *ann = e.c.ann;
    // Ann's persons in two other schedules (kept as records here only to
    // hold their day values); the second schedule runs a day behind.
    staff_rec *a1 = fx::person("Ann in Peds"), *a2 = fx::person("Ann in ER");
    fx::set_day(a1, e.mon, 0);
    fx::set_day(a2, e.mon, 0);
    EXPECT_EQ(has_xsched_person(ann), 0);
    EXPECT_EQ(staff_avail(ann, e.mon, nullptr), AV_FREE);
    link(ann, a1, 0, "Peds");
    link(ann, a2, 1, "ER");
    EXPECT_EQ(has_xsched_person(ann), 1);
    struct {
        int v1, v2; // the linked days' values
        int answer, from_other;
    } cases[] = {
        {0, 0, 0, 0},
        {DC_OFF, 0, AV_OFF, 1}, // the first answers 2, the second 0: 2
        {0, DC_OFF, AV_OFF, 1},
        {e.vac->id << 4 | DC_AWAY, 0, DC_AWAY, 1},
        {DC_OFF, e.vac->id << 4 | DC_AWAY_REQ, DC_AWAY_REQ, 1}, // the last non-zero
    };
    for (auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.v1 << " " << k.v2);
        fx::set_day(a1, e.mon, k.v1);
        fx::set_day(a2, e.mon, 0);
        fx::set_day(a2, e.mon + 1, k.v2);
        EXPECT_EQ(staff_avail(ann, e.mon, nullptr), k.answer);
        EXPECT_EQ(avail_from_other, k.from_other);
    }
    // A granted away day there is named for the tip, with the schedule.
    fx::set_day(a1, e.mon, e.vac->id << 4 | DC_AWAY);
    fx::set_day(a2, e.mon + 1, 0);
    EXPECT_EQ(staff_avail(ann, e.mon, nullptr), DC_AWAY);
    EXPECT_EQ(avail_other_service, (obj_rec *)e.vac);
    EXPECT_STREQ(avail_other_name, "Peds");
    // Ann's own answer stands without asking the links.
    fx::set_day(ann, e.mon, DC_OFF);
    EXPECT_EQ(staff_avail(ann, e.mon, nullptr), AV_OFF);
    EXPECT_EQ(avail_from_other, 0);
    // A link whose day falls outside the day array is passed over, and a
    // question on behalf of a link asks no further.
    fx::set_day(ann, e.mon, 0);
    fx::set_day(a1, e.mon, 0);
    fx::set_day(a2, DAY_LAST_INDEX, DC_OFF);
    EXPECT_EQ(staff_avail(ann, DAY_LAST_INDEX, nullptr), AV_FREE);
    fx::set_day(a1, e.mon, DC_OFF);
    EXPECT_EQ(staff_avail_linked(ann, e.mon, nullptr), AV_FREE);
}

// A link hands over the other schedule's services and lines; records of
// other kinds are not found through it.
TEST(LinkedSchedules, RecordsOfTheOtherScheduleByKindAndId) {
    env e = setup();
    xsched_link_rec l{e.c.ann->id, e.c.ann->unid, e.c.bo, 0, "Peds", service_list, line_list};
    EXPECT_EQ(find_xsched_obj(OBJ_SERVICE, e.vac->id, &l), (obj_rec *)e.vac);
    EXPECT_EQ(find_xsched_obj(OBJ_LINE, e.c.surg_call->id, &l), (obj_rec *)e.c.surg_call);
    EXPECT_EQ(find_xsched_obj(OBJ_LINE, 999, &l), nullptr);
    EXPECT_EQ(find_xsched_obj(OBJ_STAFF, e.c.bo->id, &l), nullptr);
    EXPECT_EQ(find_xsched_obj(OBJ_SERVICE, 0, &l), nullptr);
    EXPECT_EQ(find_xsched_obj(OBJ_SERVICE, e.vac->id, nullptr), nullptr);
}

TEST(WorkableLines, CountsAreKeptOnlyUntilSomethingChanges) {
    env e = setup();
    staff_rec *ann = e.c.ann;
    person_view = 1;
    int all = eligible_shift_count(ann, e.mon);
    EXPECT_EQ(all, 3);
    // A line ruled out for Ann: the next change of assignments or records
    // ends the kept counts.
    e.c.med_night->weekdays = 0;
    assign_change_count++;
    EXPECT_EQ(eligible_shift_count(ann, e.mon), 2);
    e.c.surg_call->weekdays = 0;
    reset_workable_caches(ann);
    EXPECT_EQ(eligible_shift_count(ann, e.mon), 1);
    // With request entry the counts are kept per weekday: the next Monday
    // answers from Monday's count; a holiday is counted for itself.
    request_entry_view = 1;
    reset_workable_caches(nullptr);
    EXPECT_EQ(staff_avail(ann, e.mon, nullptr), AV_FREE);
    EXPECT_EQ(avail_line_count, 1);
    e.c.med_call->weekdays = 0;
    EXPECT_EQ(staff_avail(ann, e.mon + 7, nullptr), AV_FREE);
    EXPECT_EQ(avail_line_count, 1);
    reset_workable_caches(ann);
    EXPECT_EQ(staff_avail(ann, e.mon + 7, nullptr), AV_NONE);
    request_entry_view = 0;
    person_view = 0;
    e.c.med_call->weekdays = e.c.med_night->weekdays = e.c.surg_call->weekdays = 127;
    reset_workable_caches(nullptr);
}

// The slot line of an away service shown on the schedule shows who is
// away; nobody works it, so it is no workable line of the person view.
TEST(WorkableLines, AnAwayServicesSlotIsNoShift) {
    env e = setup();
    ASSERT_TRUE(new_obj(OBJ_LINE, "Vacation"));
    service_rec *slot = (service_rec *)found_obj;
    slot->parent = (int16_t)e.vac->id;
    e.vac->members[0] = (int16_t)slot->id;
    e.vac->vons = 1;
    person_view = 1;
    reset_workable_caches(nullptr);
    EXPECT_EQ(eligible_shift_count(e.c.ann, e.mon), 3);
    person_view = 0;
    reset_workable_caches(nullptr);
}

TEST(Fte, OverrideOfTheShareComputation) {
    env e = setup();
    staff_rec *ann = e.c.ann;
    ann->cfte = 80;
    ann->ptgt = 12;
    struct {
        int on, value;
        double scale;
        int fte;
    } cases[] = {
        {0, 0, 0, 80},
        {1, 100, 0, 100}, // the value itself
        {1, 50, 2.5, 30}, // the target times the scale
        {1, 50, 0.55, 6}, // truncated
    };
    for (auto &k : cases) {
        fte_override_on = (uint8_t)k.on;
        fte_override_value = k.value;
        fte_override_scale = k.scale;
        EXPECT_EQ(staff_fte(ann), k.fte);
    }
    fte_override_on = 0;
}

TEST(WeekColumns, AvailabilityTextAndDayAfterTakeAColumn) {
    env e = setup();
    fx::call_set &c = e.c;
    cpg->jd = day_of_index(e.mon); // the page's first column is Ann's week
    col_days = 7;
    staff_rec *ann = c.ann;
    char text[200];
    fx::set_day(ann, e.mon, DC_OFF);
    fx::set_day(ann, e.mon + 1, DC_OFF);
    fx::set_day(ann, e.mon + 3, e.vac->id << 4 | DC_AWAY);
    EXPECT_EQ(staff_can_work_text(ann, 1, nullptr, text, sizeof text), 3);
    std::string want = std::string(index_date_text(e.mon)) + " to " + index_date_text(e.mon + 1) +
                       ", Vacation " + index_date_text(e.mon + 3);
    EXPECT_EQ(text, want);
    EXPECT_EQ(staff_can_work_text(c.bo, 1, nullptr, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    // Day columns: the plain question for the day index.
    col_days = 1;
    EXPECT_EQ(staff_can_work_text(ann, e.mon, nullptr, text, sizeof text), 2);

    // check_day_after on week columns of weekday-masked rows: Ann on the
    // night line the day after the second column's day breaks the link.
    c.med_call->day_after.daid[0] = (int16_t)c.med_night->id;
    c.med_call->day_after.dadz[0] = 1 << 1;
    build_rule_links();
    col_days = 7;
    weekday_masked = 1;
    cursor_row = 0;
    int second = column_day_index(2);
    fx::set_day(c.med_night, second + 1, ann->id);
    EXPECT_EQ(check_day_after(ann->id, c.med_call, 2), 1);
    EXPECT_EQ(check_day_after(ann->id, c.med_call, 3), 0);
    EXPECT_EQ(check_day_after(ann->id, c.med_call, 1000), 0); // past day 1157: nothing breaks
    weekday_masked = 0;
    col_days = 1;
    EXPECT_EQ(check_day_after(ann->id, c.med_call, second), 1);
}

TEST(CleanRules, EntriesAndRulesThatNothingNamesGoAfterLoading) {
    env e = setup();
    fx::call_set &c = e.c;
    rule_rec *kept = rx::rule("Kept add-on", RT_ADDON);
    rule_rec *orphan = rx::rule("Orphan add-on", RT_ADDON);
    rule_rec *lost_line = rx::rule("Lost line", RT_ADDON);
    rule_rec *bad_bit = rx::rule("Bad bit", RT_ADDON);
    rule_rec *recipients = rx::rule("Team", RT_RECIPIENTS);
    int kept_id = kept->id, orphan_id = orphan->id, lost_id = lost_line->id, bad_id = bad_bit->id;
    int team_id = recipients->id;
    day_after_rec &da = c.med_call->day_after;
    struct {
        int line, rule, bit, flag;
    } entries[] = {
        {32000, lost_id, 2, 0},                      // names no line
        {(int16_t)c.med_night->unid, kept_id, 2, 0}, // sound
        {(int16_t)c.med_night->unid, bad_id, 0, 0},  // no bit
        {-1, 999, 4, 1},                             // names no rule
        {-1, kept_id, 128, 1},                       // bit 7 of a should list is sound
    };
    int k = 0;
    for (auto &x : entries) {
        da.addon_line[k] = (int16_t)x.line;
        da.addon_rule[k] = (int16_t)x.rule;
        da.daor[k] = (uint8_t)x.bit;
        da.addon_flags[k] = (uint8_t)x.flag;
        k++;
    }
    EXPECT_EQ(clean_rules_after_load(), 4); // three entries and the orphan
    EXPECT_EQ(da.addon_line[0], (int16_t)c.med_night->unid);
    EXPECT_EQ(da.addon_rule[0], kept_id);
    EXPECT_EQ(da.daor[1], 128);
    EXPECT_EQ(da.addon_line[2], 0);
    EXPECT_NE(find_obj(OBJ_RULE, kept_id), nullptr);
    EXPECT_EQ(find_obj(OBJ_RULE, orphan_id), nullptr);
    EXPECT_EQ(find_obj(OBJ_RULE, lost_id), nullptr);
    EXPECT_EQ(find_obj(OBJ_RULE, bad_id), nullptr);
    // A Recipient list that no note names yet is the user's: kept.
    EXPECT_NE(find_obj(OBJ_RULE, team_id), nullptr);
    EXPECT_EQ(clean_rules_after_load(), 0);
}

TEST(CleanRules, ANoteThatLostItsRuleForgetsIt) {
    env e = setup();
    page_rec *p = e.c.calls;
    rule_rec *team = rx::rule("Team", RT_RECIPIENTS);
    static note_rec good{}, lost{};
    good.recipient = team->id;
    lost.recipient = 777;
    good.next = &lost;
    note_rec *heads[NOTE_DAYS] = {};
    heads[e.mon] = &good;
    p->notes = heads;
    clean_rules_after_load();
    EXPECT_EQ(good.recipient, team->id);
    EXPECT_EQ(lost.recipient, 0);
    p->notes = nullptr;
}

} // namespace

namespace {

// ---- The minimum-run fill ----

struct run_env {
    env e;
    rule_rec *r;
    int mon; // Monday 6 January 2025
};

// Ann's Sequence rule: at most 4 days in a row on Med call, at least 3.
run_env run_setup() {
    run_env x;
    x.e = setup();
    rx::show_from_start(x.e.c.calls);
    x.r = rx::rule("runs", RT_SEQUENCE);
    rx::cond(x.r, CK_CALL, {x.e.c.med_call->id}, 1, 4);
    rx::op(x.r, OP_OR);
    rx::cond(x.r, CK_CALL, {x.e.c.med_call->id}, 1, 3);
    x.e.c.ann->seqr = (int16_t)x.r->id;
    x.mon = x.e.mon;
    return x;
}

// The days of the week from Sunday 5 January on which Med call holds Ann,
// as letters ("SMTWTFS", "." for another day).
std::string ann_week(const run_env &x) {
    std::string out;
    for (int d = 0; d < 7; d++)
        out += fx::day(x.e.c.med_call, x.mon - 1 + d) == x.e.c.ann->id ? "SMTWTFS"[d] : '.';
    return out;
}

TEST(MinRun, ALoneDayGrowsToTheFewestLimit) {
    run_env x = run_setup();
    service_rec *call = x.e.c.med_call;
    struct {
        const char *held; // Ann's days before, by the letters
        int bo_day;       // a day Bo holds (offset from Sunday), -1 none
        const char *after;
    } cases[] = {
        {"", -1, ".MTW..."},        // forward: Tuesday and Wednesday
        {"", 3, "SMT...."},         // Wednesday is Bo's: back to Sunday
        {"....TFS", -1, "SMT.TFS"}, // Wednesday would join the later run: too long, given back
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.after);
        for (int d = 0; d < 9; d++) fx::set_day(call, x.mon - 2 + d, 0);
        for (int d = 0; k.held[d]; d++)
            if (k.held[d] != '.') fx::set_day(call, x.mon - 1 + d, x.e.c.ann->id);
        if (k.bo_day >= 0) fx::set_day(call, x.mon - 1 + k.bo_day, x.e.c.bo->id);
        fill_min_run_on(x.e.c.ann, call, x.mon, 0);
        EXPECT_EQ(ann_week(x), k.after);
    }
    // A run long enough, and a person without a Sequence rule, take nothing.
    EXPECT_EQ(fill_min_run_on(x.e.c.ann, call, x.mon, 0), 0);
    EXPECT_EQ(fill_min_run_on(x.e.c.bo, call, x.mon + 14, 0), 0);
    // A day Ann may not work stops the fill.
    for (int d = 0; d < 9; d++) fx::set_day(call, x.mon - 2 + d, 0);
    fx::set_day(x.e.c.ann, x.mon + 1, DC_OFF);
    fill_min_run_on(x.e.c.ann, call, x.mon, 0);
    EXPECT_EQ(ann_week(x), "SM.....");
}

TEST(MinRun, ARunDayTakesItsDayAfterPartnersButNotAnUnstaffedDay) {
    run_env x = run_setup();
    fx::call_set &c = x.e.c;
    c.med_call->day_after.daoi[0] = (int16_t)c.med_night->id; // Med night the day after Med call
    c.med_call->day_after.daon[0] = 1 << 1;
    fx::set_day(c.med_night, x.mon + 1, 0); // the partner has days to fill
    unsigned char autofill = settings.autofill_on;
    settings.autofill_on = 1;
    obj_rec *row = cur_row;
    EXPECT_EQ(assign_run_day(c.ann, c.med_call, x.mon), 0);
    EXPECT_EQ(fx::day(c.med_call, x.mon), c.ann->id);
    EXPECT_EQ(fx::day(c.med_night, x.mon + 1), c.ann->id); // the row's cell assignment ran
    EXPECT_EQ(c.ann->seqr, x.r->id);                       // the rule is back
    EXPECT_EQ(cur_row, row);
    c.med_call->end_day = day_of_index(x.mon + 2); // not staffed from Thursday on
    EXPECT_EQ(assign_run_day(c.ann, c.med_call, x.mon + 3), RUN_NOT_STAFFED);
    EXPECT_EQ(fx::day(c.med_call, x.mon + 3), 0);
    EXPECT_EQ(assign_run_day(nullptr, c.med_call, x.mon), -1);
    EXPECT_EQ(assign_run_day(c.ann, c.med_call, 0), -1);
    settings.autofill_on = autofill;
}

TEST(MinRun, TheFillIsOneUndoStep) {
    run_env x = run_setup();
    service_rec *call = x.e.c.med_call;
    undo_enabled = 1;
    ASSERT_EQ(fill_min_run_on(x.e.c.ann, call, x.mon, 0), 3);
    EXPECT_EQ(ann_week(x), ".MTW...");
    undo_apply();
    EXPECT_EQ(ann_week(x), ".......");
}

// The InfoBox's test of a person: with the Pattern fill call option the
// assignment is made for the test and every line's days come back after,
// the day-after partners' too, with the document unchanged.
TEST(MinRun, TheSavedTestPutsEveryDayBack) {
    run_env x = run_setup();
    fx::call_set &c = x.e.c;
    c.med_call->day_after.daoi[0] = (int16_t)c.med_night->id;
    c.med_call->day_after.daon[0] = 1 << 1;
    unsigned char autofill = settings.autofill_on, fill = sel_pattern_fill, count = change_count;
    settings.autofill_on = 1;
    for (int d = 0; d < 4; d++) fx::set_day(c.med_call, x.mon + d, c.ann->id); // Monday to Thursday
    fx::set_day(c.med_night, x.mon + 5, 0);
    int fri = x.mon + 4;
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        sel_pattern_fill = (unsigned char)on;
        EXPECT_GT(check_day_after_saved(c.ann->id, c.med_call, fri), 0) << "a fifth day in a row";
        EXPECT_EQ(check_day_after_saved(c.bo->id, c.med_call, fri), 0) << "no rule, nothing broken";
        EXPECT_EQ(fx::day(c.med_call, fri), 0);
        EXPECT_EQ(fx::day(c.med_night, fri + 1), 0) << "the partner's day is put back";
        EXPECT_EQ(ann_week(x), ".MTWT..");
        EXPECT_EQ(change_count, count);
    }
    sel_pattern_fill = fill;
    settings.autofill_on = autofill;
}

// Cell assignment of a person with a Sequence rule: the day is taken
// alone and the run through it then grows to the rule's fewest days.
TEST(AssignSequence, TheRunGrowsToTheFewestDays) {
    struct {
        const char *held;  // Ann's days before, by the letters
        int clicked;       // offset from Sunday
        int in_day_after;  // the day-after rules are filling their days
        int expect;        // assign_cells' answer
        const char *after; // Ann's days afterwards
    } cases[] = {
        {".......", 1, 0, 1, ".MTW..."}, // a lone Monday: the clicked day and two after it
        {"SMT....", 3, 0, 0, "SMT...."}, // Wednesday makes 4, long enough: the caller sets it
        {".......", 1, 1, 1, ".MTW..."}, // inside the day-after fill the day is written here
        {"...W...", 1, 0, 1, ".MTW..."}, // Tuesday joins the held Wednesday: 3 days
        {"....TFS", 1, 0, 1, "SMT.TFS"}, // Wednesday would join the later run: given back, Sunday taken
    };
    for (auto &k : cases) {
        SCOPED_TRACE(k.after);
        run_env x = run_setup();
        service_rec *call = x.e.c.med_call;
        for (int d = 0; k.held[d]; d++)
            if (k.held[d] != '.') fx::set_day(call, x.mon - 1 + d, x.e.c.ann->id);
        int col = day_to_column(day_of_index(x.mon - 1 + k.clicked));
        ASSERT_GT(col, 0);
        day_after_running = (uint8_t)k.in_day_after;
        EXPECT_EQ(assign_cells_for_row(col, call, x.e.c.ann->id, 0, 0), k.expect);
        day_after_running = 0;
        EXPECT_EQ(ann_week(x), k.after);
    }
}

// Without a Sequence rule a plain line's cell is left to the caller.
TEST(AssignSequence, NoRuleNoFill) {
    run_env x = run_setup();
    service_rec *call = x.e.c.med_call;
    int col = day_to_column(day_of_index(x.mon));
    EXPECT_EQ(assign_cells_for_row(col, call, x.e.c.bo->id, 0, 0), 0);
    for (int d = -1; d < 6; d++) EXPECT_EQ(fx::day(call, x.mon + d), 0) << d;
}

} // namespace
