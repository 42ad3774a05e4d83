// The rule engine: operators, groups and their order, the single-person
// answer against the all-staff run, and the result cache.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "model/calendar.h"
#include "model/term.h"
#include "rule_fixture.h"

namespace {

// Builds a chain from a text: A B C D name one person each (Ann, Bo, Cy,
// Di), T1 and T2 a staff type, X a Staff condition that chooses nobody;
// "+" "-" "(" ")" "if" "not" "_" are the operators.
rule_rec *chain(const fx::block_set &b, const char *text, int type = RT_REPORT) {
    rule_rec *r = rx::rule("chain", type);
    std::istringstream in(text);
    std::string t;
    staff_rec *people[4] = {b.ann, b.bo, b.cy, b.di};
    while (in >> t) {
        if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'D')
            rx::cond(r, CK_STAFF, {people[t[0] - 'A']->id});
        else if (t == "T1" || t == "T2")
            rx::cond(r, CK_SKILL, {t == "T1" ? b.pgy1->id : b.pgy2->id});
        else if (t == "X")
            rx::cond(r, CK_STAFF, {});
        else if (t == "+")
            rx::op(r, OP_OR);
        else if (t == "-")
            rx::op(r, OP_MINUS);
        else if (t == "(")
            rx::op(r, OP_OPEN);
        else if (t == ")")
            rx::op(r, OP_CLOSE);
        else if (t == "if")
            rx::op(r, OP_IF);
        else if (t == "not")
            rx::op(r, OP_NOT);
        else if (t == "_")
            rx::op(r, OP_NOP);
        else
            ADD_FAILURE() << "unknown token " << t;
    }
    return r;
}

struct chain_case {
    const char *chain;
    const char *passes; // first letters of Ann, Bo, Cy, Di
    int type = RT_REPORT;
};

class ChainTest : public ::testing::TestWithParam<chain_case> {};

TEST_P(ChainTest, PassesThePeopleOfTheChainAllAtOnceAndOneByOne) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    rule_rec *r = chain(b, GetParam().chain, GetParam().type);
    int jd = sched_first_jd;
    EXPECT_EQ(rx::passing_all(jd, r->id), GetParam().passes) << GetParam().chain;
    EXPECT_EQ(rx::passing_each(jd, r->id), GetParam().passes) << GetParam().chain << " (one by one)";
    // A second round comes from the cache and agrees.
    EXPECT_EQ(rx::passing_each(jd, r->id), GetParam().passes) << GetParam().chain << " (cached)";
}

INSTANTIATE_TEST_SUITE_P(
    Operators, ChainTest,
    ::testing::Values(
        // Empty rules and plain runs.
        chain_case{"", ""}, chain_case{"_", ""}, chain_case{"A", "A"}, chain_case{"T1 A", "A"},
        chain_case{"T1 C", ""}, chain_case{"X", ""},
        // "+" and "-", strictly left to right.
        chain_case{"A + B", "AB"}, chain_case{"T1 - A", "B"}, chain_case{"T1 + C - A", "BC"},
        chain_case{"A - A + A", "A"}, chain_case{"T2 + A - C - D", "A"}, chain_case{"A + _ B", "AB"},
        chain_case{"A + + B", "AB"}, chain_case{"- A", ""},
        // Groups.
        chain_case{"( A + B ) T1", "AB"}, chain_case{"( A + C ) T2", "C"}, chain_case{"T2 - ( C + D )", ""},
        chain_case{"( ( A + B ) + C ) - B", "AC"}, chain_case{"( A", "A"},
        // "if" and "not": all or nothing.
        chain_case{"if ( A )", "ABCD"}, chain_case{"if ( A B )", ""}, chain_case{"not if ( A )", ""},
        chain_case{"not if ( A B )", "ABCD"}, chain_case{"T1 if ( C )", "AB"}, chain_case{"T1 if ( X )", ""},
        chain_case{"not A", ""}, chain_case{"not A B", "ABCD"}, chain_case{"if A", "A"},
        // A Staff-by rule's "+ +" is "or else": the second run only counts
        // when nobody passes the first.
        chain_case{"A + + B", "A", RT_STAFFBY}, chain_case{"A B + + C", "C", RT_STAFFBY},
        chain_case{"X + + C + D", "CD", RT_STAFFBY}));

TEST(RuleEngine, MissingRulesAndPeopleAnswerNo) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    EXPECT_EQ(eval_rule(sched_first_jd, 99, b.ann), 0);
    EXPECT_TRUE(rule_matches_none(sched_first_jd, 99));
    rule_rec *r = chain(b, "A");
    EXPECT_EQ(eval_rule(sched_first_jd, r->id, nullptr), 0);
    EXPECT_FALSE(rule_matches_none(sched_first_jd, r->id));
    EXPECT_EQ(eval_rule_staff(sched_first_jd, r->id), 1);
}

TEST(RuleEngine, PersonAtTheLastHandledIdIsEvaluated) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    // Staff ids 0 to 2399 are handled; the one at 2399 is no exception.
    b.bo->id = MAX_LID - 1;
    b.cy->id = MAX_LID; // beyond: never passes
    rule_rec *r = rx::rule("all", RT_REPORT);
    rx::cond(r, CK_STAFF, {}, 0); // nobody left out: everybody
    EXPECT_EQ(rx::passing_all(sched_first_jd, r->id), "ABD");
    EXPECT_EQ(rx::passing_each(sched_first_jd, r->id), "ABD");
}

TEST(RuleEngine, NestedEvaluationKeepsTheOuterState) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    rule_rec *r = chain(b, "T1 - A");
    b.cy->mark = 7;
    EXPECT_EQ(eval_rule(sched_first_jd, r->id, b.bo), 1);
    EXPECT_EQ(b.bo->mark, 0); // the person's scratch byte is given back
    EXPECT_EQ(b.cy->mark, 7); // nobody else's is touched
    EXPECT_EQ(eval_state.single, nullptr);
}

// ---- The result cache ----

struct cache_fx {
    fx::block_set b;
    rule_rec *r;
    int jd;
    cache_fx() {
        b = fx::small_block();
        rx::show_from_start(b.page1);
        r = rx::rule("On ICU", RT_REPORT);
        rx::cond(r, CK_ROTATION, {b.icu->id});
        jd = sched_first_jd + 10;
        for (int d = 1; d <= 200; d++) fx::set_day(b.ann, d, b.icu->id);
    }
};

TEST(RuleCache, AnswersAreKeptUntilAssignmentsMove) {
    cache_fx f;
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 1);
    fx::set_day(f.b.ann, day_index(f.jd), f.b.wards->id);
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 1); // nothing said that assignments moved
    assign_change_count++;                           // as every change of assignments does
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 0);
}

TEST(RuleCache, ResetClearsCallScheduleCaches) {
    cache_fx f;
    acad_sched = 0;
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 1);
    fx::set_day(f.b.ann, day_index(f.jd), 0);
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 1);
    reset_rule_caches();
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 0);
}

TEST(RuleCache, MovingTheViewClearsIt) {
    cache_fx f;
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 1);
    fx::set_day(f.b.ann, day_index(f.jd), 0);
    f.b.page1->scrlx = 1; // one day on
    EXPECT_EQ(eval_rule(f.jd, f.r->id, f.b.ann), 0);
}

TEST(RuleCache, SlotsAndEntriesBeyondTheCacheAreEvaluatedEachTime) {
    cache_fx f;
    // A day 100 days after the first visible day is never cached.
    int far = sched_first_jd + 100;
    EXPECT_EQ(rule_result_cache(f.r->id, f.b.ann, far, -1), -1);
    EXPECT_EQ(eval_rule(far, f.r->id, f.b.ann), 1);
    fx::set_day(f.b.ann, day_index(far), 0);
    EXPECT_EQ(eval_rule(far, f.r->id, f.b.ann), 0);
    // 32 rules fill the person's cache; a 33rd is answered right, uncached.
    rule_rec *rules[33];
    for (int i = 0; i < 33; i++) {
        rules[i] = rx::rule("r", RT_REPORT);
        rx::cond(rules[i], CK_ROTATION, {f.b.icu->id});
    }
    for (int i = 0; i < 32; i++) EXPECT_EQ(eval_rule(f.jd, rules[i]->id, f.b.ann), 1);
    EXPECT_EQ(rule_cache_status, 1);
    EXPECT_EQ(eval_rule(f.jd, rules[32]->id, f.b.ann), 1);
    EXPECT_EQ(rule_cache_status, 0); // not stored: the cache is full
    fx::set_day(f.b.ann, day_index(f.jd), 0);
    EXPECT_EQ(eval_rule(f.jd, rules[32]->id, f.b.ann), 0);
    EXPECT_EQ(eval_rule(f.jd, rules[0]->id, f.b.ann), 1); // still the kept answer
}

TEST(RuleCache, DaylessAnswersUseSlotZeroAndNothingIsKeptWithoutAPage) {
    cache_fx f;
    EXPECT_EQ(rule_result_cache(f.r->id, f.b.ann, 0, 1), 0);
    EXPECT_EQ(rule_result_cache(f.r->id, f.b.ann, 0, -1), 1);
    EXPECT_EQ(rule_cache_status, 2);
    ASSERT_NE(rule_cache_extra, nullptr);
    cpg = nullptr;
    EXPECT_EQ(rule_result_cache(f.r->id, f.b.ann, 0, -1), -1);
}

TEST(RuleEngine, LogicStaffltLogsOrMarksThePeopleWhoPass) {
    fx::block_set b = fx::small_block();
    rx::show_from_start(b.page1);
    cur_rule = chain(b, "T2");
    logic_stafflt(1);
    EXPECT_EQ(b.cy->selected, 1);
    EXPECT_EQ(b.ann->selected, 0);
    logic_stafflt(0);
    EXPECT_NE(std::string(term_ring_line(0)).find(" 4:  Di Eng"), std::string::npos);
    cur_rule = nullptr;
}

} // namespace
