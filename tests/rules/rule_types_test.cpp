// Rule types and their readers: slots, Staff-by, Coverage, Can-cover,
// Sequence, Target, Pattern-apply, Daily staffing level, Add-clinic, Cancel
// clinics and Autoschedule order.
#include <gtest/gtest.h>

#include "model/calendar.h"
#include "model/holidays.h"
#include "model/requests.h"
#include "model/rule_conds.h"
#include "model/rule_types.h"
#include "model/rule_writer_state.h"
#include "model/seq_rules.h"
#include "model/view_flags.h"
#include "rule_fixture.h"
#include "rules/staffing_levels.h"

namespace {

// Day numbers (jd) name dates and day indexes name places in a line's day array; on() takes the
// first and converts it. The line's day value is then simply the id of the person working it.
struct call_fx {
    fx::call_set c = fx::small_call();
    int wed = day_number(8, 1, 2025);
    call_fx() {
        rx::show_from_start(c.calls);
        fx::set_day(c.med_call, 1, 0);
    }
    void on(service_rec *line, staff_rec *s, int jd) { fx::set_day(line, day_index(jd), s->id); }
};

// set_rule_slot and rule_slot_of choose the field from the global logic_rule_type, so the type has
// to be set before each group of calls and is put back to 0 at the end.
TEST(RuleSlots, SetToggleAndReadByTheWritersType) {
    call_fx f;
    rule_rec *sb = rx::rule("sb", RT_STAFFBY);
    // Starts at 1 so that the check below shows a Staff-by rule switching "anyone" off when it is
    // set.
    f.c.med_call->anya = 1;
    logic_rule_type = RT_STAFFBY;
    EXPECT_EQ(set_rule_slot(f.c.med_call, sb->id), sb->id);
    EXPECT_EQ(f.c.med_call->sbru, sb->id);
    EXPECT_EQ(f.c.med_call->anya, 0);
    EXPECT_EQ(f.c.med_call->selected, 1);
    EXPECT_EQ(set_rule_slot(f.c.med_call, -1), sb->id); // only reads
    EXPECT_EQ(set_rule_slot(f.c.med_call, sb->id), 0);  // the same id again clears
    logic_rule_type = RT_SEQUENCE;
    // No rule 7 was made here: the id is stored as given, and it is the readers of a slot that
    // check the rule exists.
    EXPECT_EQ(set_rule_slot(f.c.ann, 7), 7);
    EXPECT_EQ(f.c.ann->seqr, 7);
    EXPECT_EQ(rule_slot_of(f.c.med_call), nullptr); // a person's slot, not a line's
    logic_rule_type = RT_PAGING;
    EXPECT_EQ(rule_slot_of(f.c.med_call), nullptr);
    logic_rule_type = 0;
}

// A slot is only a stored id. Its readers look the rule up and compare its type on every question,
// so a stale or mistyped id counts as no rule.
TEST(LineReaders, SlotsCountOnlyForExistingRulesOfTheirType) {
    call_fx f;
    rule_rec *sb = rx::rule("sb", RT_STAFFBY);
    rule_rec *cov = rx::rule("cov", RT_COVERAGE);
    rule_rec *cc = rx::rule("cc", RT_CANCOVER);
    rule_rec *pa = rx::rule("pa", RT_PATTERN_APPLY);
    service_rec *l = f.c.med_call;
    l->sbru = (int16_t)sb->id;
    l->cvru = (int16_t)cov->id;
    l->ccov = (int16_t)cc->id;
    l->paru = (int16_t)pa->id;
    EXPECT_TRUE(staffby_rule_active(l));
    EXPECT_EQ(coverage_rule_of(l), cov->id);
    EXPECT_TRUE(has_cancover_rule(l, 1));
    EXPECT_FALSE(has_cancover_rule(l, 0));
    EXPECT_EQ(pattern_rule_of(l), pa->id);
    // sbru still names a valid rule here, yet "anyone" wins over it. The flag is cleared again so
    // that the later failure can only come from the slot.
    l->anya = 1; // anyone can staff
    EXPECT_FALSE(staffby_rule_check(l));
    l->anya = 0;
    // cvru is unchanged; the view alone hides the coverage rule, which is why the flag must be
    // reset before the slot checks that follow.
    person_view = 1;
    EXPECT_EQ(coverage_rule_of(l), 0);
    person_view = 0;
    // Slots naming a rule of another type, or a deleted rule, are empty.
    l->sbru = (int16_t)cov->id;
    l->paru = 99;
    EXPECT_FALSE(staffby_rule_active(l));
    EXPECT_EQ(pattern_rule_of(l), 0);
    delete_obj(OBJ_RULE, cov->id);
    EXPECT_EQ(coverage_rule_of(l), 0);
}

TEST(LineReaders, CoverageRuleOfWeekendsStaffsWeekendsAndChosenHolidays) {
    call_fx f;
    rule_rec *cov = rx::rule("Weekends", RT_COVERAGE);
    // Weekday ids run from 1 for Sunday to 7 for Saturday, with 8 for holidays. The fixture's
    // Wednesday is 8 January 2025, so wed + 3 is Saturday the 11th, id 7.
    cond_node *dow = rx::cond(cov, CK_WEEKDAY, {1, 7});
    EXPECT_FALSE(rule_matches_none(f.wed + 3, cov->id)); // Saturday
    EXPECT_TRUE(rule_matches_none(f.wed, cov->id));
    // Making the Wednesday a holiday changes nothing by itself: the rule must also list id 8
    // before the day matches.
    int slot = add_table_slot(&holiday_tab, f.wed, 0);
    ASSERT_GE(slot, 0) << "the holiday table is full";
    EXPECT_TRUE(rule_matches_none(f.wed, cov->id));
    // Writing past the two ids given is possible because a condition is allocated with spare room;
    // id_count has to grow with it or the new id is not seen.
    dow->ids[dow->id_count++] = 8; // and Holidays
    EXPECT_FALSE(rule_matches_none(f.wed, cov->id));
    // call_fx has no destructor of its own to undo this, so the test hands the slot back itself.
    free_table_slot(&holiday_tab, slot);
}

TEST(LineReaders, StaffByStaffTypesConditionCanBeRunAlone) {
    call_fx f;
    rule_rec *sb = rx::rule("sb", RT_STAFFBY);
    rx::cond(sb, CK_SKILL, {f.c.att->id});
    rx::op(sb, OP_MINUS);
    rx::cond(sb, CK_STAFF, {f.c.ann->id});
    f.c.med_call->sbru = (int16_t)sb->id;
    EXPECT_EQ(rx::passing_all(f.wed, sb->id), "BCD");
    // This call leaves only_cond pointing at the staff types condition, so the evaluation after it
    // ignores the "minus Ann" part and Ann passes again. The restriction lasts until only_cond is
    // cleared.
    ASSERT_TRUE(staffby_rule_rec(f.c.med_call));
    EXPECT_EQ(rx::passing_all(f.wed, sb->id), "ABCD");
    only_cond = nullptr;
    EXPECT_EQ(rx::passing_all(f.wed, sb->id), "BCD");
    EXPECT_EQ(eval_staffby_rule(f.wed, sb->id, f.c.bo, f.c.med_call), 1);
}

TEST(LineReaders, StaffByRuleSharedByLinesAnswersPerCallingLine) {
    call_fx f;
    rule_rec *sb = rx::rule("on another line", RT_STAFFBY);
    // An empty id list with the listed flag at 0 excludes nothing, so every line matches. Bo works
    // only the night line: asked for that line he has no other and fails, asked for the day line
    // the night counts and he passes.
    rx::cond(sb, CK_CALL, {}, 0); // any line the same day
    f.c.med_call->sbru = f.c.med_night->sbru = (int16_t)sb->id;
    f.on(f.c.med_night, f.c.bo, f.wed);
    EXPECT_EQ(eval_staffby_rule(f.wed, sb->id, f.c.bo, f.c.med_night), 0); // its own line is left out
    EXPECT_EQ(eval_staffby_rule(f.wed, sb->id, f.c.bo, f.c.med_call), 1);
    // Repeats the first question after one for another line, so an answer remembered per rule and
    // person, without the line, would show up here.
    EXPECT_EQ(eval_staffby_rule(f.wed, sb->id, f.c.bo, f.c.med_night), 0);
}

// ---- Sequence rules ----

struct seq_fx : call_fx {
    rule_rec *r = rx::rule("runs", RT_SEQUENCE);
    seq_fx() {
        // In a Sequence rule the offset field of a line condition carries the run limit, here 3,
        // and not a day shift.
        rx::cond(r, CK_CALL, {c.med_call->id, c.med_night->id}, 1, 3); // at most 3 in a row
        c.ann->seqr = (int16_t)r->id;
    }
};

TEST(SequenceRules, RunsOverEitherLineCountAsOne) {
    seq_fx f;
    f.on(f.c.med_call, f.c.ann, f.wed);
    f.on(f.c.med_night, f.c.ann, f.wed + 1);
    f.on(f.c.med_call, f.c.ann, f.wed + 2);
    // The last argument, -1, asks about no particular line; a line's id asks for the limit on that
    // line only.
    EXPECT_EQ(seq_rule_limits(f.wed, f.r->id, f.c.ann, -1), 3);
    EXPECT_EQ(seq_run_check(day_index(f.wed + 2), f.r->id, f.c.ann, -1), 0); // three: allowed
    // Counts the day asked about as worked though nothing is entered on it. The 8th to the 10th
    // are worked, so trying the 11th gives a run of 4, over the limit of 3; trying the 12th leaves
    // the 11th empty and starts a run of 1.
    seq_assume_worked = 1;                                                   // a fourth day tried
    EXPECT_EQ(seq_run_check(day_index(f.wed + 3), f.r->id, f.c.ann, -1), 4);
    EXPECT_EQ(seq_break, 4);
    EXPECT_EQ(seq_run_check(day_index(f.wed + 4), f.r->id, f.c.ann, -1), 0); // a gap: a new run
    seq_assume_worked = 0;
    // A line the rule does not name has no limit; nor has another person.
    EXPECT_EQ(seq_rule_limits(f.wed, f.r->id, f.c.ann, f.c.surg_call->id), 0);
    EXPECT_EQ(seq_run_check(day_index(f.wed), 99, f.c.bo, -1), 0);
}

TEST(SequenceRules, FewestLimitAndWeekdayBits) {
    seq_fx f;
    rule_rec *r = rx::rule("weekend pairs", RT_SEQUENCE);
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, 5);
    rx::cond(r, CK_WEEKDAY, {1, 7});
    rx::op(r, OP_OR);
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, 2); // at least 2 in a row
    f.on(f.c.med_call, f.c.bo, f.wed);              // a lone Wednesday
    // Must come before seq_run_test: it returns the upper limit and leaves the rest in the
    // globals, the fewest days and the weekday bits. Sunday, id 1, is bit 0 and Saturday, id 7, is
    // bit 6, which together make 0x41.
    EXPECT_EQ(seq_rule_limits(f.wed, r->id, f.c.bo, -1), 5);
    EXPECT_EQ(seq_limit_fewest, 2);
    EXPECT_EQ(seq_weekday_bits, 0x41);
    // Only weekends count: the Wednesday breaks nothing.
    EXPECT_EQ(seq_run_test(day_index(f.wed), f.c.bo, seq_fewest_lines, 2, 1), 0);
    seq_weekday_bits = 0;
    // With no weekday bits each day counts, so the lone Wednesday is a run of 1, short of the 2
    // asked, and the answer is negative.
    EXPECT_EQ(seq_run_test(day_index(f.wed), f.c.bo, seq_fewest_lines, 2, 1), -1);
}

// ---- Target rules ----

TEST(TargetRules, ValuesScaleByFillShareOnlyWhenSharesDiffer) {
    call_fx f;
    rule_rec *t = rx::rule("targets", RT_TARGET);
    // Each stretch between ORs pairs people with lines, and the line condition's offset field is
    // their target. Bo's half share gives 15 * 50 / 100 = 7, rounded down; a person or line
    // outside the stretch gives -1.
    rx::cond(t, CK_STAFF, {f.c.ann->id, f.c.bo->id});
    rx::cond(t, CK_CALL, {f.c.med_call->id}, 1, 15);
    rx::op(t, OP_OR);
    rx::cond(t, CK_STAFF, {f.c.cy->id});
    rx::cond(t, CK_CALL, {f.c.surg_call->id}, 1, 4);
    f.c.ann->tgtr = f.c.bo->tgtr = f.c.cy->tgtr = (int16_t)t->id;
    f.c.ann->tally.fill_share = f.c.cy->tally.fill_share = 100;
    f.c.bo->tally.fill_share = 50;
    int med = f.c.med_call->id;
    EXPECT_EQ(target_rule_value(0, t->id, f.c.ann, med), 15);
    EXPECT_EQ(target_rule_value(0, t->id, f.c.bo, med), 7);
    EXPECT_EQ(target_rule_value(0, t->id, f.c.cy, f.c.surg_call->id), 4);
    EXPECT_EQ(target_rule_value(0, t->id, f.c.cy, med), -1);
    EXPECT_EQ(target_rule_value(0, t->id, f.c.di, med), -1);
    // Everybody at half a share: the shares do not differ.
    f.c.ann->tally.fill_share = f.c.cy->tally.fill_share = 50;
    // The shares were written straight into the tallies, so the test raises the change count
    // itself before asking again.
    assign_change_count++;
    EXPECT_EQ(target_rule_value(0, t->id, f.c.ann, med), 15);
    EXPECT_EQ(target_rule_value(0, t->id, f.c.bo, med), 15);
}

// ---- Pattern-apply rules ----

TEST(PatternRules, GiveThePatternOfThePassingRunElseTheDefault) {
    call_fx f;
    new_obj(OBJ_PATTERN, "Weekly");
    // found_obj is the record made last, so the id has to be taken before the next new_obj.
    int weekly = found_obj->id;
    new_obj(OBJ_PATTERN, "Nights");
    int nights = found_obj->id;
    rule_rec *r = rx::rule("patterns", RT_PATTERN_APPLY);
    rx::cond(r, CK_STAFF, {f.c.ann->id});
    rx::cond(r, CK_PATTERN, {nights});
    rx::op(r, OP_OR);
    rx::cond(r, CK_STAFF, {f.c.bo->id});
    rx::cond(r, CK_PATTERN, {weekly});
    EXPECT_EQ(pattern_by_rule(f.wed, r->id, f.c.ann->id, 0), nights);
    EXPECT_EQ(pattern_by_rule(f.wed, r->id, f.c.bo->id, 0), weekly);
    // Cy passes neither stretch, so the caller's default comes back as it was given; 42 is not
    // looked up as a pattern.
    EXPECT_EQ(pattern_by_rule(f.wed, r->id, f.c.cy->id, 42), 42);
}

// ---- Daily staffing levels ----

TEST(StaffingLevels, TimeSlotsBecomeLevelsAndDayOfWeekOverrides) {
    call_fx f;
    rule_rec *r = rx::rule("Morning staffing", RT_STAFFING_LEVEL);
    rx::cond(r, CK_CALL, {f.c.med_call->id}, 1, 2);
    // Time ids count half hours from 1 at midnight while level slots count quarter hours from 0:
    // id 15 becomes (15 - 1) * 2 = 28 and id 16 becomes 30. The value 3 here replaces the 2 of the
    // line condition before it.
    rx::cond(r, CK_TIME, {15, 16}, 1, 3); // 07:00 and 07:30
    rx::op(r, OP_OR);
    rx::cond(r, CK_CALL, {f.c.med_night->id}, 1, 1);
    // The weekday condition's 4 replaces the night line's 1, and on other days the stretch fails,
    // so the whole-day level is not true on the Wednesday.
    rx::cond(r, CK_WEEKDAY, {1, 7}, 1, 4); // four at weekends
    ASSERT_TRUE(eval_staffing_level_rule(r->id));
    ASSERT_EQ(level_count, 3);
    EXPECT_EQ(levels[0].slot, 28);
    EXPECT_EQ(levels[1].slot, 30);
    EXPECT_EQ(levels[2].slot, LEVEL_WHOLE_DAY);
    EXPECT_EQ(levels[0].value, 3);
    EXPECT_EQ(eval_slot_chain(f.wed + 3, LEVEL_WHOLE_DAY), 4); // Saturday
    EXPECT_FALSE(slot_chain_true(f.wed, LEVEL_WHOLE_DAY));
    EXPECT_EQ(eval_slot_chain(f.wed, 28), 3);
    EXPECT_EQ(eval_slot_chain(f.wed, 50), -1);
    EXPECT_FALSE(eval_staffing_level_rule(99));
}

TEST(StaffingLevels, CountPeopleOrTheirHours) {
    call_fx f;
    service_rec *day = f.c.med_call;
    day->shift_start = 28; // 07:00 to 19:00
    day->shift_end = 76;
    f.on(day, f.c.ann, f.wed);
    f.on(f.c.surg_call, f.c.bo, f.wed);
    f.c.surg_call->shift_start = 28;
    f.c.surg_call->shift_end = 40;
    // The two rules differ only in name, and "Hours" in it turns the count from people to hours.
    // 28 to 76 is 48 quarter hours, or 12 hours, and 28 to 40 is 3.
    for (const char *name : {"Day staff", "Day Hours"}) {
        rule_rec *r = rx::rule(name, RT_STAFFING_LEVEL);
        rx::cond(r, CK_CALL, {day->id, f.c.surg_call->id}, 1, 2);
        level_count = 0;
        level_slot = LEVEL_WHOLE_DAY;
        EXPECT_EQ(staffing_level_count(f.wed, r->id), name[4] == 'H' ? 12 + 3 : 2) << name;
        // The surgery shift ends at 40, and the end is not part of the shift, so only Ann's line
        // is counted.
        level_slot = 40; // 10:00: only the day line works
        EXPECT_EQ(staffing_level_count(f.wed, r->id), name[4] == 'H' ? 12 : 1) << name;
        level_slot = -1;
    }
}

// ---- First rules of a type ----

TEST(WholeRuleReaders, AutoscheduleOrderCancelClinicsAndConditions) {
    call_fx f;
    EXPECT_EQ(autosched_order_rule(0), 0);
    rule_rec *order = rx::rule("order", RT_AUTOSCHED_ORDER);
    rx::cond(order, CK_STAFF, {f.c.ann->id});
    // The sign tells the kind of order: negative when the rule names no line, positive once it
    // does. Asked with a line's id, it answers only if the rule names that line.
    EXPECT_EQ(autosched_order_rule(0), -order->id);
    rx::cond(order, CK_CALL, {f.c.surg_call->id});
    EXPECT_EQ(autosched_order_rule(0), order->id);
    EXPECT_EQ(autosched_order_rule(f.c.surg_call->id), order->id);
    EXPECT_EQ(autosched_order_rule(f.c.med_call->id), 0);

    rule_rec *calls = rx::rule("calls only", RT_REPORT);
    rx::cond(calls, CK_CALL, {f.c.med_call->id});
    rx::op(calls, OP_OR);
    // Line conditions and operators do not count as conditions here; the staff condition in the
    // other rule does. The flag checked last holds the result of the latest call.
    EXPECT_FALSE(rule_has_conditions(calls->id));
    EXPECT_TRUE(rule_has_conditions(order->id));
    EXPECT_TRUE(rule_has_conds_flag);

    rule_rec *cancel = rx::rule("cancel", RT_CANCEL_CLINICS);
    EXPECT_EQ(cancel_clinics_rule(), nullptr); // a call schedule
    acad_sched = 1;
    EXPECT_EQ(cancel_clinics_rule(), nullptr); // no real condition
    rx::cond(cancel, CK_STAFF, {f.c.ann->id});
    EXPECT_EQ(cancel_clinics_rule(), cancel);
    acad_sched = 0;
}

TEST(WholeRuleReaders, AddClinicRuleAddsTheClinicOfItsSession) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    service_rec *derm = fx::clinic("Derm");
    rule_rec *r = rx::rule("add derm", RT_ADD_CLINIC);
    // The chosen kind narrows the clinic to the morning session, which eval_add_clinic_rule takes
    // as 0, with 1 for the afternoon. The bracketed part says who gets the clinic.
    rx::cond(r, CK_CLINIC, {derm->id}, 1, 0, 0, CK_CLINIC_AM);
    rx::op(r, OP_OPEN);
    rx::cond(r, CK_STAFF, {b.ann->id});
    rx::op(r, OP_CLOSE);
    int16_t values[DAY_ARRAY_LEN] = {};
    EXPECT_EQ(eval_add_clinic_rule(b.ann, values, 0, 5, r), 1);
    EXPECT_EQ(values[5], derm->id);
    // Cleared so that the 0 after the afternoon call cannot be confused with the clinic entered
    // for Ann above.
    values[5] = 0;
    EXPECT_EQ(eval_add_clinic_rule(b.bo, values, 0, 5, r), 0);
    eval_add_clinic_rule(b.ann, values, 1, 5, r); // the PM session
    EXPECT_EQ(values[5], 0);
}

} // namespace
