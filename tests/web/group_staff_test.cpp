// A site schedule's General setup offers the group's whole staff, which the
// fake service sends as a schedule file (report 38): read once per login
// into a side list, the open schedule untouched, and people taken over
// from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "panels/setup.h"
#include "platform/msgbox.h"
#include "schedfile/reader_helpers.h"
#include "web/fake_kavri.h"
#include "web/operations.h"
#include "web/web_fixture.h"

namespace {

std::vector<std::string> names_of(obj_rec *list) {
    std::vector<std::string> out;
    for (obj_rec *o = list; o; o = o->next) out.push_back(o->name);
    return out;
}

obj_rec *entry_named(obj_rec *list, const char *name) {
    for (obj_rec *o = list; o; o = o->next)
        if (!strcmp(o->name, name)) return o;
    return nullptr;
}

class GroupStaff : public web_test {
  protected:
    std::string group_file;
    int north = 0;
    void SetUp() override {
        web_test::SetUp();
        fx::use_temp_folder("group");
        pending_checked = 0, web_year = 0;
        msgbox_test_mode(1);
        msgbox_clear();
        // The group's file: four people, Ann at the North site, and a
        // service only the group has.
        fx::call_set c = fx::small_call(2025);
        ASSERT_NE(new_obj(OBJ_SITE, "North"), 0);
        north = found_obj->id;
        c.ann->sites[0] = (int16_t)north;
        fx::service("Group only");
        group_file = save_to_string();
        // The site schedule: the same file with only Ann and Bo on it.
        int cy = c.cy->id, di = c.di->id;
        load_from_string(group_file);
        delete_obj(OBJ_STAFF, cy);
        delete_obj(OBJ_STAFF, di);
        delete_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Group only"));
        cur_site = north;
    }
    void TearDown() override {
        free_group_staff();
        cur_site = 0;
        clear_schedule();
        msgbox_test_mode(0);
        web_test::TearDown();
    }
};

TEST_F(GroupStaff, TheGroupListIsReadOncePerLoginBesideTheStaffList) {
    fake_kavri fake([this](const std::string &, int) { return fake_reply{http_ok(group_file)}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    int services = 0;
    for (obj_rec *o = first_obj(OBJ_SERVICE); o; o = o->next) services++;
    EXPECT_EQ(load_group_staff(), 1);
    ASSERT_EQ(fake.count(), 1);
    EXPECT_NE(fake.requests()[0].find("Rpt=38"), std::string::npos);
    EXPECT_EQ(names_of(staff_list), (std::vector<std::string>{"Ann Lee", "Bo Chen"}))
        << "the staff list stays";
    EXPECT_EQ(names_of(group_staff), (std::vector<std::string>{"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng"}));
    // Nothing but staff came in: no service, no header value.
    int after = 0;
    for (obj_rec *o = first_obj(OBJ_SERVICE); o; o = o->next) after++;
    EXPECT_EQ(after, services);
    EXPECT_EQ(find_id_by_name(OBJ_SERVICE, "Group only"), 0);
    // Bo is on the staff list and works elsewhere: present. Ann works here;
    // Cy and Di are offered.
    EXPECT_EQ(entry_named(group_staff, "Bo Chen")->unid, 0);
    EXPECT_NE(entry_named(group_staff, "Cy Diaz")->unid, 0);
    EXPECT_NE(entry_named(group_staff, "Ann Lee")->unid, 0);
    // The same login asks no more; another login reads the list again.
    EXPECT_EQ(load_group_staff(), 0);
    EXPECT_EQ(fake.count(), 1);
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "other");
    EXPECT_EQ(load_group_staff(), 1);
    EXPECT_EQ(fake.count(), 2);
    // Taking Cy over: Cy joins the staff list after Bo with this site, and
    // a place of the same name stays in the group list.
    staff_rec *cy = (staff_rec *)entry_named(group_staff, "Cy Diaz");
    EXPECT_EQ(add_ost(cy), 1);
    EXPECT_EQ(names_of(staff_list), (std::vector<std::string>{"Ann Lee", "Bo Chen", "Cy Diaz"}));
    EXPECT_EQ(names_of(group_staff), (std::vector<std::string>{"Ann Lee", "Bo Chen", "Cy Diaz", "Di Eng"}));
    EXPECT_NE(entry_named(group_staff, "Cy Diaz"), (obj_rec *)cy);
    EXPECT_TRUE(staff_holds_site(cy, north));
}

TEST_F(GroupStaff, AReplyWithoutStaffLeavesNoSideListAndAsksAgain) {
    fake_kavri fake(
        [](const std::string &, int) { return fake_reply{http_ok("<html>No such report</html>")}; });
    snprintf(test_server, sizeof test_server, "%s", fake.url().c_str());
    EXPECT_EQ(load_group_staff(), 0);
    EXPECT_EQ(group_staff, nullptr);
    EXPECT_EQ(names_of(staff_list), (std::vector<std::string>{"Ann Lee", "Bo Chen"}));
    EXPECT_EQ(load_group_staff(), 0);
    EXPECT_EQ(fake.count(), 2) << "nothing was kept for the login";
    // The whole schedule, outside a site schedule, reads nothing.
    cur_site = 0;
    EXPECT_EQ(load_group_staff(), 0);
    EXPECT_EQ(fake.count(), 2);
}

} // namespace
