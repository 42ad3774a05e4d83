// Outside-system ids from the fake service: the group popup, the count
// question, the name matching with its report, an empty reply, and the
// marker colours.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "record_target.h"
#include "model/contact_id.h"
#include "platform/msgbox.h"
#include "shell/settings.h"
#include "web/fake_kavri.h"
#include "web/hosts.h"
#include "web/outside_ids.h"
#include "views/cell_paint.h"
#include "web/view_marks.h"
#include "web/web_fixture.h"

namespace {

// The group names of the last popup, in the order they were offered.
std::vector<std::string> offered;
// Takes the second group where there is one. The first would not show whether the index is applied
// to the sorted list or to the service's order; a single group gives index 0.
int choose_second(const char *const *names, int count) {
    offered.assign(names, names + count);
    return count > 1 ? 1 : 0;
}

class OutsideIds : public web_test {
  protected:
    std::string dir;
    // Tests write the fake's address over builtin_host, a global, so the original is kept here and
    // TearDown copies it back.
    char kept_builtin[WEB_HOST_SIZE];
    void SetUp() override {
        web_test::SetUp();
        dir = fx::use_temp_folder("shad");
        snprintf(kept_builtin, sizeof kept_builtin, "%s", builtin_host);
        shad_group_chooser = choose_second;
        // An empty account means no group list is held, so the first fetch of each test has to ask
        // for the groups.
        shad_cached_account[0] = 0;
        offered.clear();
        msgbox_test_mode(1);
        msgbox_clear();
    }
    void TearDown() override {
        snprintf(builtin_host, sizeof builtin_host, "%s", kept_builtin);
        shad_group_chooser = nullptr;
        settings.shiftadmin_on = 0, settings.shiftadmin_account[0] = 0;
        msgbox_test_mode(0);
        web_test::TearDown();
    }
};

TEST_F(OutsideIds, IdsAreFetchedForTheChosenGroupAndMatchedByName) {
    fx::call_set c = fx::small_call(2025);
    staff_rec *al = fx::person("Al Diaz");   // Cy Diaz and Al Diaz: one surname
    staff_rec *ace = fx::person("Ace Diaz"); //   two with the initial A
    settings.shiftadmin_on = 1;
    snprintf(settings.shiftadmin_account, sizeof settings.shiftadmin_account, "%s", "acct7");
    // Two questions, told apart by their number: Msgo=42 gets the groups as id and name, and the
    // other gets the people as id, surname, first name, title and, for some, an email address.
    fake_kavri fake([](const std::string &req, int) {
        if (req.find("Msgo=42") != std::string::npos) return fake_reply{http_ok("12\tWards\n7\tICU\n")};
        return fake_reply{http_ok("501\tLee\tAnn\tMD\tann@x.org\n502\tChen\tBo\tRN\n503\tDiaz\tAmy\tMD\n")};
    });
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    msgbox_push_answer(ID_YES);
    // The result counts the rows received, not the matches: 3 here, although only two people get
    // an id.
    EXPECT_EQ(fetch_shad_ids(SHAD_STAFF), 3);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], "ICU") << "sorted by name";
    // The service sent Wards first, but the sorted list is ICU, Wards. Index 1 is therefore Wards,
    // and its id 12 must go out, not the 7 of ICU.
    EXPECT_NE(fake.requests().back().find("Msgo=43&Enote=12&From=acct7"), std::string::npos) << "Wards' id";
    ASSERT_GE(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(0), "Got 3 staff IDs.\r\rMatch names to assign IDs automatically?");
    // Ann Lee and Bo Chen each fit one person. Amy Diaz has the surname and initial of both Al and
    // Ace, so her row is the one left over.
    EXPECT_STREQ(msgbox_shown_text(1),
                 "Matched IDs to 2 people.\r\r1 record didn't line up cleanly.\nLast name and "
                 "first initial have to match one person.");
    EXPECT_EQ(contact_id(c.ann), 501);
    EXPECT_STREQ(c.ann->email, "ann@x.org");
    // The id is stored as text in this field as well, the one the marker rows are later matched
    // on.
    EXPECT_STREQ(c.ann->abbr2, "501");
    EXPECT_EQ(contact_id(c.bo), 502);
    EXPECT_EQ(contact_id(al), 0) << "two people of one surname and initial stay unmatched";
    EXPECT_EQ(contact_id(ace), 0);
    // The group list is kept for the account: the next fetch asks only for ids.
    int before = fake.count();
    // No to the matching question: this fetch is only about the number of requests.
    msgbox_push_answer(ID_NO);
    fetch_shad_ids(SHAD_STAFF);
    // One more request, where a fetch without the kept group list would make two.
    EXPECT_EQ(fake.count(), before + 1);
}

TEST_F(OutsideIds, AnEmptyReplyIsToldAndMarkersRepeatInColourBlocks) {
    fx::small_call(2025);
    settings.shiftadmin_on = 1;
    snprintf(settings.shiftadmin_account, sizeof settings.shiftadmin_account, "%s", "acct7");
    fake_kavri fake([](const std::string &req, int) {
        // The group question is answered as usual and only the question for ids gets an empty
        // body, so the fetch fails at its second step.
        return fake_reply{http_ok(req.find("Msgo=42") != std::string::npos ? "12\tWards\n" : "")};
    });
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());
    EXPECT_EQ(fetch_shad_ids(SHAD_STAFF), 0);
    // One box only: with no rows there is no question about matching names.
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "No staff data for that group.");
    settings.shiftadmin_on = 0;
    EXPECT_EQ(fetch_shad_ids(SHAD_STAFF), 0) << "without the setting nothing is asked";

    // Twenty glyphs repeat in each block of twenty numbers, and each block has its own colour. For
    // 75, 74 / 20 is 3 with 14 left over, so it is glyph 15 in the fourth block's colour.
    struct {
        int n, glyph, color;
    } marks[] = {{1, 1, 1}, {20, 20, 1}, {21, 1, 12}, {40, 20, 12}, {41, 1, 49}, {75, 15, 15}, {100, 20, 46}};
    for (auto &m : marks) {
        int g, col;
        extid_glyph(m.n, &g, &col);
        EXPECT_EQ(g, m.glyph) << m.n;
        EXPECT_EQ(col, m.color) << m.n;
    }
}

// Rows that carry one id share its marker, a new id takes the next number,
// a row that takes another id loses its marker; the call page draws the
// markers of its person rows at their headings.
TEST_F(OutsideIds, RowsOfOneIdShareAMarkerAndTheTableDrawsItAtTheHeading) {
    fx::call_set c = fx::small_call(2025);
    snprintf(c.ann->abbr2, sizeof c.ann->abbr2, "%s", "501");
    snprintf(c.bo->abbr2, sizeof c.bo->abbr2, "%s", "502");
    // Cy gets Ann's id, so the two rows must share a marker while Bo's differs.
    snprintf(c.cy->abbr2, sizeof c.cy->abbr2, "%s", "501");
    otsids_mode = SHAD_STAFF;
    // The call still hands out marker numbers to the rows of this id; the return value is the
    // number of markers drawn.
    EXPECT_EQ(mark_extid_rows("501", 0, nullptr), 0) << "nothing drawn without a rectangle";
    EXPECT_EQ(extid_marker(c.ann), 1);
    EXPECT_EQ(extid_marker(c.cy), 1) << "one id, one marker";
    EXPECT_EQ(extid_marker(c.bo), 0) << "not yet listed";
    mark_extid_rows("502", 0, nullptr);
    EXPECT_EQ(extid_marker(c.bo), 2);
    rect_rec item = {0, 0, 200, 16};
    dc_rec *dc = begin_record_target(400, 300);
    EXPECT_EQ(mark_extid_rows("501", 10, &item), 2) << "the list item shows both rows' markers";
    // Only the row's text changes here. The marker goes without a call to clear it, because it
    // holds only for the id it was given for.
    snprintf(c.cy->abbr2, sizeof c.cy->abbr2, "%s", "777");
    EXPECT_EQ(extid_marker(c.cy), 0) << "a row that took another id";
    clear_extid_marker(c.ann);
    EXPECT_EQ(extid_marker(c.ann), 0);
    mark_extid_rows("501", 0, nullptr);
    // Bo's 2 is the largest left, so Ann gets 3. The freed 1 is not used again.
    EXPECT_EQ(extid_marker(c.ann), 3) << "one more than the largest in use";
    end_record_target(dc);

    // The table: the person rows of the all-staff page, drawn with and
    // without the marks.
    install_web_view_marks();
    page_rec *all = fx::page(PAGE_BLOCK, "Staff");
    fx::show(all);
    // Paints the page into a recording and returns how many drawing records it took, so two
    // paintings can be compared by number.
    auto drawn = [&] {
        dc_rec *t = paint_page_recorded(1280, 600);
        int n = dc_record_count(t);
        end_record_target(t);
        free_font_cache(1);
        return n;
    };
    int with = drawn();
    // Without this hook the rows are drawn with no marks. It is installed again right after the
    // second painting.
    row_extid_mark = nullptr;
    int without = drawn();
    install_web_view_marks();
    // Ann has marker 3 and Bo 2, while Cy lost his with the new id. Only "more" is checked, as the
    // number of records per marker is not fixed.
    EXPECT_GT(with, without) << "the markers of Ann and Bo";
    // The mode is a global, so it is switched off again for later tests.
    otsids_mode = 0;
}

} // namespace
