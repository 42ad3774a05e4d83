// The points box's pay-code variant: it opens while its bit is set, shows
// the four outside-system codes of the cursor cell and stores what is typed
// into them, refuses a code too long for its record, and shows a line's pay
// codes by weekday in place of its weights when switched to.
#include "dialog_fixture.h"

#include "fixture.h"
#include "model/records.h"
#include "model/row_list.h"
#include "model/contact_id.h"
#include "tally/points_box.h"
#include "web/outside_ids.h"

namespace {

struct PayCodesBox : DialogTest {
    fx::call_set c{};
    site_rec *north = nullptr;
    uint8_t flags = 0, shad = 0;
    void SetUp() override {
        DialogTest::SetUp();
        flags = settings.points_flags;
        shad = settings.shiftadmin_on;
        settings.shiftadmin_on = 0;
        c = fx::small_call();
        north = new_obj(OBJ_SITE, "North") ? (site_rec *)found_obj : nullptr;
        ASSERT_NE(north, nullptr);
        snprintf(north->abbr2, sizeof north->abbr2, "AU12");
        c.med_call->site = (int16_t)north->id;
        c.med->site = (int16_t)north->id;
        snprintf(c.att->abbr2, sizeof c.att->abbr2, "MD3");
        fx::show(c.calls);
        cursor_col = 1;
        fx::set_day(c.med_call, column_day_index(1), c.ann->id);
        cursor_row = 0;
        for (int i = 1; i < 10 && !cursor_row; i++) {
            select_row(i);
            if (cur_row == c.med_call) cursor_row = i;
        }
        ASSERT_GT(cursor_row, 0);
        select_row(cursor_row);
    }
    void TearDown() override {
        close_points_dialog();
        settings.points_flags = flags;
        settings.shiftadmin_on = shad;
        msgbox_clear();
        DialogTest::TearDown();
    }
    std::string text(int id) {
        char t[128] = "";
        get_dlg_item_text(points_hwnd, id, t, sizeof t);
        return t;
    }
    // Types a text into a field and leaves it, as the user's Tab would.
    void type(int id, const char *t) {
        set_dlg_item_text(points_hwnd, id, t);
        send_message(points_hwnd, MSG_COMMAND, (uintptr_t)((EDIT_KILLFOCUS << 16) | id), 0);
    }
};

TEST_F(PayCodesBox, TheVariantShowsAndStoresTheCursorCellsCodes) {
    settings.points_flags = 0;
    show_points_dialog(0);
    ASSERT_NE(points_hwnd, nullptr);
    EXPECT_EQ(get_item(points_hwnd, PTB_SERVICE_CODE), nullptr) << "without its bit the plain box opens";
    close_points_dialog();

    settings.points_flags = PTF_PAY_CODES;
    show_points_dialog(0);
    ASSERT_NE(get_item(points_hwnd, PTB_SERVICE_CODE), nullptr);
    EXPECT_EQ(text(PTB_CODE_LABEL), "Pay Code");
    EXPECT_EQ(text(PTB_SERVICE_CODE), c.med_call->abbr) << "no pay code yet: the abbreviation";
    EXPECT_EQ(text(PTB_SITE_CODE), "AU12");
    EXPECT_EQ(text(PTB_TYPE_CODE), "MD3");
    EXPECT_EQ(text(PTB_STAFF_CODE), "");

    type(PTB_SERVICE_CODE, "PC77");
    EXPECT_STREQ(c.med_call->abbr2, "PC77");
    EXPECT_EQ(extid_marker(c.med_call), 0) << "a code of letters is no outside id";
    // A numeric code is the line's outside id: it shares the marker of the
    // line that already carries it.
    snprintf(c.surg_call->abbr2, sizeof c.surg_call->abbr2, "4471");
    type(PTB_SERVICE_CODE, "4471");
    EXPECT_STREQ(c.med_call->abbr2, "4471");
    EXPECT_GT(extid_marker(c.med_call), 0);
    EXPECT_EQ(extid_marker(c.med_call), extid_marker(c.surg_call));
    type(PTB_SERVICE_CODE, "PC77");
    type(PTB_TYPE_CODE, " MD4 ");
    EXPECT_STREQ(c.att->abbr2, "MD4");
    type(PTB_STAFF_CODE, "4411");
    EXPECT_EQ(contact_id(c.ann), 4411);
    EXPECT_EQ(msgbox_shown_count(), 0);

    // Ten characters do not fit a second abbreviation: told, nothing kept.
    type(PTB_SITE_CODE, "0123456789");
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "A code has at most 9 characters.");
    EXPECT_STREQ(north->abbr2, "AU12");
    EXPECT_EQ(text(PTB_SITE_CODE), "AU12");

    // The ShiftAdmin export names the code a shift id and opens the variant.
    close_points_dialog();
    settings.points_flags = 0;
    settings.shiftadmin_on = 1;
    show_points_dialog(0);
    ASSERT_NE(get_item(points_hwnd, PTB_SERVICE_CODE), nullptr);
    EXPECT_EQ(text(PTB_CODE_LABEL), "Shift ID");
    EXPECT_EQ(text(PTB_SERVICE_CODE), "PC77");
}

TEST_F(PayCodesBox, TheWeekdayFieldsTakePayCodesWhenSwitched) {
    settings.points_flags = PTF_PAY_CODES;
    show_points_dialog(0);
    ASSERT_NE(points_hwnd, nullptr);
    char caption[80] = "";
    get_window_text(points_hwnd, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), std::string("Tally weights for ") + c.med_call->name);
    EXPECT_EQ(text(PTB_SUNDAY + 3), "1");

    send_message(points_hwnd, MSG_COMMAND, PTB_CODES_BY_DAY, 0);
    EXPECT_EQ(settings.points_flags & PTF_CODES_BY_DAY, PTF_CODES_BY_DAY);
    get_window_text(points_hwnd, caption, sizeof caption);
    EXPECT_EQ(std::string(caption), std::string("Pay codes for ") + c.med_call->name);
    EXPECT_EQ(text(PTB_SUNDAY + 3), "");
    type(PTB_SUNDAY + 3, "REG-W");
    type(PTB_HOLIDAY, "HOL");
    EXPECT_STREQ(c.med_call->pcds[3], "REG-W");
    EXPECT_STREQ(c.med_call->pcds[7], "HOL");
    EXPECT_EQ(c.med_call->weights[3], 100) << "a pay code leaves the weight alone";

    // Back to the weights: the code stays, the weight shows.
    send_message(points_hwnd, MSG_COMMAND, PTB_CODES_BY_DAY, 0);
    EXPECT_EQ(text(PTB_SUNDAY + 3), "1");
    EXPECT_STREQ(c.med_call->pcds[3], "REG-W");
}

} // namespace
