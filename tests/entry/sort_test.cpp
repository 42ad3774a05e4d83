// Name sorts of the staff rows and of a list.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/pages.h"
#include "model/sort_rows.h"
#include "model/undo.h"
#include "platform/msgbox.h"

namespace {

// Each name is followed by a comma, so one string comparison checks membership and order together;
// an empty list gives an empty string.
std::string names(int kind) {
    std::string s;
    for (obj_rec *o = first_obj(kind); o; o = o->next) s += std::string(o->name) + ",";
    return s;
}

} // namespace

TEST(SortRows, StaffByCharacterCodeListsByLowerCase) {
    fx::block_schedule();
    fx::person("bea");
    fx::person("Cal");
    fx::person("Abe");
    // The three persons have staff type 0, and -1 still sorts them. By character code C (67)
    // precedes b (98), so Cal lands before bea.
    EXPECT_EQ(sort_staff_rows(-1), 3);           // one move per pass
    EXPECT_EQ(names(OBJ_STAFF), "Abe,Cal,bea,"); // upper case before lower case
    EXPECT_EQ(sort_staff_rows(-1), 0);           // sorted: nothing moves

    fx::service("wards");
    fx::service("ICU");
    fx::service("Clinic");
    // The services start as wards, ICU, Clinic, the exact reverse of the order expected after the
    // sort.
    EXPECT_EQ(staff_list_unsorted(OBJ_SERVICE), 1);
    EXPECT_GT(sort_staff_list(OBJ_SERVICE), 0);
    EXPECT_EQ(names(OBJ_SERVICE), "Clinic,ICU,wards,");
    EXPECT_EQ(staff_list_unsorted(OBJ_SERVICE), 0);
    EXPECT_EQ(sort_staff_list(OBJ_SERVICE), 0);
}

TEST(SortRows, OneStaffTypeOnly) {
    fx::block_schedule();
    skill_rec *a = fx::skill("A");
    skill_rec *b = fx::skill("B");
    fx::person("Zoe", a->id);
    fx::person("Yan", b->id);
    fx::person("Amy", a->id);
    fx::person("Bob", b->id);
    // The two types alternate in the list. Only type A is sorted, so Yan stays ahead of Bob
    // although Bob comes first by name.
    sort_staff_rows(a->id);
    std::string order = names(OBJ_STAFF);
    EXPECT_LT(order.find("Amy"), order.find("Zoe"));
    EXPECT_LT(order.find("Yan"), order.find("Bob")); // the other type untouched
}

namespace {

// Al Zed joins after the records of small_block, so the PGY1 page starts out of order. Undo steps
// and messages are cleared last, so the counts in a test come from its own command.
struct SortCommand : ::testing::Test {
    fx::block_set b;
    void SetUp() override {
        b = fx::small_block();
        fx::person("Al Zed", b.pgy1->id);
        fx::show(b.page1);
        undo_clear();
        msgbox_clear();
    }
};

} // namespace

TEST_F(SortCommand, PagePersonsByNameAndOneUndoStepPutsTheOrderBack) {
    std::string before = names(OBJ_STAFF);
    ASSERT_EQ(before, "Ann Lee,Bo Chen,Cy Diaz,Di Eng,Al Zed,");
    EXPECT_EQ(sort_rows(), 1);
    EXPECT_EQ(names(OBJ_STAFF), "Al Zed,Ann Lee,Bo Chen,Cy Diaz,Di Eng,");
    EXPECT_EQ(undo_top, 1);
    EXPECT_EQ(msgbox_shown_count(), 0); // one staff type: no question
    undo_apply();
    EXPECT_EQ(names(OBJ_STAFF), before);
}

TEST_F(SortCommand, ASortedPageRecordsNoStep) {
    sort_rows();
    // Drops the step of the first sort, so that undo_top can show whether the second one records
    // anything.
    undo_clear();
    EXPECT_EQ(sort_rows(), 0);
    EXPECT_EQ(undo_top, 0);
}

TEST_F(SortCommand, CancelAtTheGroupingQuestionChangesNothing) {
    // Empties the document that SetUp built, so the records in b are gone and only those in c may
    // be used from here on.
    fx::call_set c = fx::small_call();
    fx::skill("Fellow");
    fx::person("Al Zed", c.att->id);
    undo_clear();
    std::string before = names(OBJ_STAFF);
    // The answer is queued before the command runs, as the box is answered without a user.
    msgbox_push_answer(ID_CANCEL);
    fx::show(c.calls);
    fx::page(PAGE_CLINIC, "Clinic");
    fx::show(find_page_by_type(PAGE_CLINIC));
    EXPECT_EQ(sort_rows(), 0);
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Group by staff type first?");
    EXPECT_EQ(names(OBJ_STAFF), before);
    EXPECT_EQ(undo_top, 0);
}

TEST_F(SortCommand, ServicesOfACallPageByLowerCasedName) {
    fx::call_set c = fx::small_call();
    fx::service("anesthesia");
    fx::show(c.calls);
    undo_clear();
    EXPECT_EQ(sort_rows(), 1);
    // Lower-casing decides this order: by character code the a of anesthesia (97) would follow M
    // (77) and S (83).
    EXPECT_EQ(names(OBJ_SERVICE), "anesthesia,Medicine,Surgery,");
}

// The named records come first in the given order; one the list does not
// hold is passed over and those not named keep their order after them.
TEST_F(SortCommand, ListOrderRestoreRelinksTheNamedRecordsFirst) {
    int ids[5];
    int n = 0;
    for (obj_rec *r = staff_list; r && n < 5; r = r->next) ids[n++] = r->id;
    ASSERT_EQ(n, 5);
    // From Ann, Bo, Cy, Di, Al Zed this names Di, an id without a record, Ann and Al Zed; 0 ends
    // the array. Bo and Cy follow in their old order.
    int16_t order[] = {(int16_t)ids[3], 999, (int16_t)ids[0], (int16_t)ids[4], 0};
    EXPECT_EQ(list_order_restore(OBJ_STAFF, order), 1);
    EXPECT_EQ(names(OBJ_STAFF), "Di Eng,Ann Lee,Al Zed,Bo Chen,Cy Diaz,");
    EXPECT_EQ(list_order_restore(3, order), 0); // kind 3 has no list
    EXPECT_EQ(names(OBJ_STAFF), "Di Eng,Ann Lee,Al Zed,Bo Chen,Cy Diaz,");
}
