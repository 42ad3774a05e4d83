// The Rule Writer's editing without its box: the names new rules and copies
// take, and the half rule of a stored choice, as tables of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/rule_writer_state.h"
#include "rules/rule_fixture.h"
#include "rules/rule_writer_edit.h"

namespace {

// The number is one more than the rules of that type already present, so two coverage rules give
// "Coverage rule 3". Types named without a number keep the same name even when one exists, as the
// autoschedule order case shows.
TEST(RuleWriterEdit, NewRulesAreNamedByTypeAndCount) {
    struct {
        int type, existing;
        const char *name;
    } cases[] = {
        {RT_COVERAGE, 2, "Coverage rule 3"},
        {RT_STAFFBY, 0, "Staff-by rule 1"},
        {RT_MAX_AWAY, 0, "Max Away"},
        {RT_AUTOSCHED_ORDER, 1, "Autoschedule order"},
        {RT_CANCEL_CLINICS, 0, "Cancel clinics"},
        {RT_SEQUENCE, 4, "Sequence rule 5"},
    };
    for (auto &c : cases) {
        fx::call_schedule();
        for (int i = 0; i < c.existing; i++) rx::rule("r", c.type);
        char name[100];
        new_rule_name(c.type, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.type;
    }
    clear_schedule();
}

TEST(RuleWriterEdit, CopiesArePrefixedOnce) {
    struct {
        const char *from, *to;
    } cases[] = {
        {"Nights", "Copy of Nights"},
        {"Copy of Nights", "Copy of Nights"},
        {"copy OF nights", "copy OF nights"},
        {"Copyright rule", "Copy of Copyright rule"},
        {"", "Copy of "},
    };
    for (auto &c : cases) {
        char out[100];
        copy_rule_name(c.from, out, sizeof out);
        EXPECT_STREQ(out, c.to) << c.from;
    }
}

TEST(RuleWriterEdit, AChoiceStoresTheSmallerSetAndAPlaceholderTakesTheKind) {
    fx::call_schedule();
    std::vector<obj_rec *> people;
    for (int i = 0; i < 10; i++) people.push_back(fx::person(("P" + std::to_string(i)).c_str()));
    rule_rec *r = rx::rule("Ten", RT_STAFFBY);
    cur_rule = r;
    cur_cond = nullptr;
    writer_operator(OP_NOP);
    writer_sel_kind = writer_sel_chosen = CK_STAFF;
    // With listed 1 the ids are the chosen people, with 0 those left out: 7 of 10 chosen stores 3
    // ids. A tie at 5 stores the unchosen, and choosing everyone stores none.
    struct {
        int chosen, listed, ids;
    } cases[] = {{3, 1, 3}, {5, 0, 5}, {7, 0, 3}, {10, 0, 0}, {1, 1, 1}};
    for (auto &c : cases) {
        for (int i = 0; i < 10; i++) people[i]->selected = i < c.chosen;
        cond_node *n = writer_store_choices(people.data(), 10);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->kind, CK_STAFF) << c.chosen;
        EXPECT_EQ(n->listed, c.listed) << c.chosen;
        EXPECT_EQ(n->id_count, c.ids) << c.chosen;
        // Membership must read the same in either form, so with 7 chosen the first seven count as
        // listed though their ids aren't stored.
        for (int i = 0; i < 10; i++) EXPECT_EQ(cond_lists_id(n, people[i]->id), i < c.chosen) << c.chosen;
    }
    // Both are dropped before the schedule is cleared, so neither points into it afterwards.
    cur_rule = nullptr;
    cur_cond = nullptr;
    clear_schedule();
}

} // namespace
