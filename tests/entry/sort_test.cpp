// Name sorts of the staff rows and of a list.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "model/sort_rows.h"

namespace {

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
    EXPECT_EQ(sort_staff_rows(-1), 3);           // one move per pass
    EXPECT_EQ(names(OBJ_STAFF), "Abe,Cal,bea,"); // upper case before lower case
    EXPECT_EQ(sort_staff_rows(-1), 0);           // sorted: nothing moves

    fx::service("wards");
    fx::service("ICU");
    fx::service("Clinic");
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
    sort_staff_rows(a->id);
    std::string order = names(OBJ_STAFF);
    EXPECT_LT(order.find("Amy"), order.find("Zoe"));
    EXPECT_LT(order.find("Yan"), order.find("Bob")); // the other type untouched
}
