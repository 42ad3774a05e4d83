// Choice lists of the condition kinds and the "Unavailable" service.
#include <gtest/gtest.h>

#include <string>

#include "rule_fixture.h"
#include "rules/choice_lists.h"

namespace {

std::string entry(int kind, int id) {
    // Searches by id, not by position, and returns a readable text when the id is absent, so a
    // failed check prints it.
    for (obj_rec *o = cond_choice_list(kind); o; o = o->next)
        if (o->id == id) return o->name;
    return "(none)";
}

int entries(int kind) {
    int n = 0;
    for (obj_rec *o = cond_choice_list(kind); o; o = o->next) n++;
    return n;
}

TEST(ChoiceLists, FixedListsHoldTheirTextsByPosition) {
    fx::small_call();
    // Both counters are noted before a list is asked for and compared at the end.
    int rule_id = next_obj_id[OBJ_RULE], unid = nuid;
    // Ids count from 1. In kind 35 they step by half hours from midnight: id 15 is 14 steps,
    // 07:00, and id 28 is 27 steps, 13:30.
    struct {
        int kind, id;
        const char *text;
        int count;
    } cases[] = {
        {26, 3, "3: Blue-gray", 4},
        {27, 8, "8: Holidays", 8},
        {27, 1, "1: Sunday", 8},
        {28, 10, "A... Worker 10", 14},
        {28, 9, "9... Worker 9", 14},
        {30, 2, "2nd week", 5},
        {31, 1, "Every 2nd/other week", 3},
        {32, 9, " 9: September", 12},
        {33, 1, "q  2", 27},
        {33, 27, "q 28", 27},
        {35, 15, "07:00 - 7am", 48},
        {35, 28, "13:30", 48},
        {35, 1, "00:00 - 12am", 48},
        {36, 10, "Tel (from Infobox)", 11},
        {36, 11, "Npi", 11},
        {38, 4, "4: Gold", 6},
    };
    for (auto &k : cases) {
        EXPECT_EQ(entry(k.kind, k.id), k.text) << k.kind << " " << k.id;
        EXPECT_EQ(entries(k.kind), k.count) << k.kind;
    }
    EXPECT_EQ(cond_choice_list(40), nullptr);
    // The staff kind answers with the head of the live list itself, not a copy.
    EXPECT_EQ(cond_choice_list(OBJ_STAFF), staff_list);
    // Building them took no record id and no unique id.
    EXPECT_EQ(next_obj_id[OBJ_RULE], rule_id);
    EXPECT_EQ(nuid, unid);
}

TEST(ChoiceLists, UnavailableHeadsTheServicesOnlyWhileAsked) {
    fx::call_set c = fx::small_call();
    // The old head, to check that unlinking puts it back.
    obj_rec *first = service_list;
    obj_rec *u = unavailable_choice(1);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(service_list, u);
    EXPECT_EQ(u->id, -1);
    EXPECT_STREQ(u->name, "Unavailable");
    EXPECT_EQ(unavailable_choice(1), u); // not linked twice
    rule_rec *r = rx::rule("off", RT_REPORT);
    cond_node *n = rx::cond(r, CK_OFF, {-1});
    mark_choice_list(n);
    EXPECT_EQ(u->selected, 1);
    EXPECT_EQ(c.med->selected, 0);
    // With listed cleared the ids are the ones left out, so marking turns round: Unavailable loses
    // its mark and the medical service gains one.
    n->listed = 0;
    mark_choice_list(n);
    EXPECT_EQ(u->selected, 0);
    EXPECT_EQ(c.med->selected, 1);
    // Unlinks the entry without freeing it, which is why the next call returns the same pointer.
    unavailable_choice(0);
    EXPECT_EQ(service_list, first);
    EXPECT_EQ(unavailable_choice(1), u); // made once, kept
    unavailable_choice(0);
}

} // namespace
