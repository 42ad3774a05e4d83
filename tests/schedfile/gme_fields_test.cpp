// GME fields: numbers kept within their range with the system's message,
// texts cut to their width, the GMRI and GMDE lines written and read back
// through the whole file, a short line, the read-only report columns, and
// the site shares of a rotation.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/msgbox.h"
#include "reader_helpers.h"
#include "model/gme_fields.h"

namespace {

// Returns one column as text, in a std::string so that EXPECT_EQ compares characters and not
// addresses. What a column number means depends on the last ttsetup call, so the same record gives
// different results after a switch.
std::string field(obj_rec *r, int col) {
    char t[100];
    gme_field_get(r, col, t, sizeof t);
    return t;
}

// The column set chosen by ttsetup is shared state. Each test starts on the rotation columns, and
// one that switches must switch back before it reads rotation columns again.
struct GmeFields : ::testing::Test {
    void SetUp() override {
        msgbox_clear();
        ttsetup(GME_ROTATION);
    }
    void TearDown() override {
        ttsetup(GME_NONE);
        clear_schedule();
    }
};

TEST_F(GmeFields, NumbersOutsideTheirRangeAreToldAndKeptAtTheBound) {
    fx::block_schedule();
    service_rec *ward = fx::service("Ward");
    struct {
        const char *typed, *stored, *told;
    } cases[] = {
        {"150", "100",
         "150 is outside the allowed range of 0 to 100.\r\rI'm going to change the entry to 100..."},
        {"-5", "0", "-5 is outside the allowed range of 0 to 100.\r\rI'm going to change the entry to 0..."},
        {"40", "40", nullptr},
    };
    for (auto &c : cases) {
        msgbox_clear();
        // A number out of range still counts as accepted: 150 returns 1 and is stored as 100. Only
        // the message tells the user.
        EXPECT_EQ(gme_field_set(ward, 3, c.typed), 1);
        EXPECT_STREQ(gme_column_name(3), "FTE");
        EXPECT_EQ(field(ward, 3), c.stored) << c.typed;
        if (c.told) {
            ASSERT_EQ(msgbox_shown_count(), 1) << c.typed;
            EXPECT_STREQ(msgbox_shown_text(0), c.told);
        } else {
            EXPECT_EQ(msgbox_shown_count(), 0);
        }
    }
}

TEST_F(GmeFields, ReportColumnsTakeNoEditAndColumnsOutsideShowNothing) {
    fx::block_schedule();
    service_rec *ward = fx::service("Ward");
    ttsetup(GME_FTE_REPORT);
    EXPECT_EQ(gme_col_count, 15);
    // A refused edit returns 0, unlike a corrected one, and the column keeps showing 0.
    EXPECT_EQ(gme_field_set(ward, 4, "12"), 0);
    EXPECT_EQ(field(ward, 4), "0");
    EXPECT_EQ(field(ward, 1), "");
    EXPECT_EQ(gme_record_of(ward, 1, 1), nullptr) << "the report has no record";
    ttsetup(GME_ROTATION);
    // The rotation columns run from 1 to 7, so 0 and 8 are the first numbers outside on either
    // side.
    EXPECT_EQ(field(ward, 0), "");
    EXPECT_EQ(field(ward, 8), "");
    EXPECT_STREQ(gme_column_name(8), "GME ?");
    EXPECT_EQ(field(ward, 3), "0") << "no record: a number shows 0";
    EXPECT_EQ(ward->gmri, nullptr) << "reading made no record";
}

TEST_F(GmeFields, RotationAndPersonLinesComeBackFromTheFile) {
    fx::block_schedule();
    int r1 = fx::skill("R1")->id;
    fx::show(fx::page(PAGE_BLOCK, "R1", r1));
    service_rec *ward = fx::service("Ward");
    fx::service("ICU"); // no record: no line
    staff_rec *ann = fx::person("Ann", r1);
    const char *rotation[] = {"Main campus", "General ward", "80", "75", "20", "30", "W12"};
    // The array counts from 0 and the columns from 1, hence c + 1.
    for (int c = 0; c < 7; c++) gme_field_set(ward, c + 1, rotation[c]);
    ttsetup(GME_PERSON);
    const char *person[] = {"123456789", "Ann", "B", "Lee", "Jr", "State Medical School", "SMS1"};
    for (int c = 0; c < 7; c++) gme_field_set(ann, c + 1, person[c]);
    // The file is written and read with the rotation columns set up, yet Ann's person texts must
    // come back too, so saving must not depend on the current column set.
    ttsetup(GME_ROTATION);
    std::string file = save_to_string();
    EXPECT_NE(file.find("GMRI=Main campus\tGeneral ward\t80\t75\t20\t30\tW12\n"), std::string::npos);
    EXPECT_EQ(file.find("GMRI=", file.find("GMRI=") + 1), std::string::npos) << "only Ward has a record";
    load_from_string(file);
    // Find both records again by name: ward and ann point into the schedule from before the load.
    service_rec *w = (service_rec *)find_obj(OBJ_SERVICE, find_id_by_name(OBJ_SERVICE, "Ward"));
    staff_rec *a = (staff_rec *)find_obj(OBJ_STAFF, find_id_by_name(OBJ_STAFF, "Ann"));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(a, nullptr);
    for (int c = 0; c < 7; c++) EXPECT_EQ(field(w, c + 1), rotation[c]) << c + 1;
    ttsetup(GME_PERSON);
    for (int c = 0; c < 7; c++) EXPECT_EQ(field(a, c + 1), person[c]) << c + 1;
}

TEST_F(GmeFields, AShortLineLeavesTheRestEmptyAndTabsNeverShiftColumns) {
    fx::block_schedule();
    service_rec *ward = fx::service("Ward");
    // Ward has no record yet, so reading the line must also make one. The text passed is the part
    // after "GMRI=".
    gme_record_read(GME_ROTATION, ward, "North\tBeds");
    EXPECT_EQ(field(ward, 1), "North");
    EXPECT_EQ(field(ward, 2), "Beds");
    for (int c = 3; c <= 6; c++) EXPECT_EQ(field(ward, c), "0") << c;
    EXPECT_EQ(field(ward, 7), "");
    // A text typed with a tab keeps its columns when written and read.
    gme_field_set(ward, 1, "A\tB");
    // The tab separates columns in the file, so it is stored as a space. Kept as a tab, "B" would
    // be read back as column 2.
    EXPECT_EQ(field(ward, 1), "A B");
    // A text is cut to its width.
    gme_field_set(ward, 7, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(field(ward, 7), "ABCDEFGHIJ");
}

TEST_F(GmeFields, SiteSharesOfARotation) {
    fx::block_schedule();
    service_rec *ward = fx::service("Ward");
    // new_obj leaves the new record in found_obj, so each id is copied before the next call
    // replaces it.
    int a = 0, b = 0;
    for (const char *n : {"A", "B"}) {
        new_obj(OBJ_SITE, n);
        (n[0] == 'A' ? a : b) = found_obj->id;
    }
    // Two sites at 100 stay at 100.
    site_share_set(ward, a, 60);
    site_share_set(ward, b, 40);
    // Raising a from 60 to 70 takes the 10 from b, 40 to 30, so the sum stays 100.
    site_share_set_balanced(ward, a, 70);
    EXPECT_EQ(ward->gmpe[site_share_find(ward, b)], 30);
    EXPECT_EQ(share_total, 100);
    EXPECT_EQ(site_share_main(ward), 1);
    EXPECT_EQ(ward->site, a);
    // A ninth site is refused.
    service_rec *icu = fx::service("ICU");
    // The result is the slot taken, 0 to 7. Eight shares of 10 make only 80, so the next call is
    // refused for want of a slot and not because of the total.
    for (int s = 1; s <= 8; s++) EXPECT_EQ(site_share_set(icu, 100 + s, 10), s - 1);
    EXPECT_EQ(site_share_set(icu, 200, 10), -1);
    EXPECT_EQ(site_share_find(icu, 200), -1);
    EXPECT_EQ(share_count, 8);
}

} // namespace
