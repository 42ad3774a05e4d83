// A service's call type and number of lines as the InfoBox's service page
// and the General setup box change them: the question before assigned
// lines go, the combos put back on No, one Undo for the change; the combo
// texts and what they read back as; the assignment-count checks.
#include "dialog_fixture.h"

#include <cstring>
#include <string>

#include "fixture.h"
#include "infobox_support.h"
#include "model/calendar.h"
#include "model/cells.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "panels/infobox.h"
#include "panels/infobox_proc.h"
#include "panels/service_settings.h"
#include "platform/control.h"

namespace {

// Drives the code that changes a service's call type and its number of lines, both directly and
// through the InfoBox's combos, and checks the objects, the undo stack and the recorded message
// boxes afterwards. Tests start from the small sample schedules of fx, and the removal tests add a
// third line and spread assignments over it. Answers to questions are queued before the call that
// asks, because the question is asked and answered inside that call. Results come back partly
// through globals such as found_obj, undo_top and page_row_count, so the order of calls matters.
struct ServiceSettings : DialogTest {
    std::string dir;
    void SetUp() override {
        DialogTest::SetUp();
        // Questions are recorded and answered from the queue that msgbox_push_answer fills, so a
        // test can count them and read their text.
        msgbox_test_mode(1);
    }
    void TearDown() override {
        forget_infobox();
        DialogTest::TearDown();
    }
    // A call schedule whose Medicine has three lines, lines 2 and 3
    // holding `assigned` days between them.
    fx::call_set three_lines(int assigned) {
        fx::call_set c = fx::small_call();
        dir = fx::use_temp_folder("svcset");
        service_rec *third = fx::line("Med late", c.med);
        // Even steps go to 'Med night' and odd ones to 'Med late', one day each from day 10: with
        // 10 assigned each line holds five, with 9 they hold five and four.
        for (int i = 0; i < assigned; i++) fx::set_day(i % 2 ? third : c.med_night, 10 + i, c.bo->id);
        fx::show(c.calls);
        return c;
    }
    static int lines_of(const service_rec *s) { return svc_line_slots(s); }
};

// Call schedules number the combo from "1 call slot": index 0 is one line.
TEST_F(ServiceSettings, LoweringLinesAsksOnlyPastNineAssignments) {
    // An answer of 0 means that no question is expected, so none is queued.
    struct {
        int assigned, answer, asked, lines_after;
    } cases[] = {
        {10, ID_NO, 1, 3},  // declined: nothing changes
        {10, ID_YES, 1, 1}, // both lines go with their ten assignments
        {9, 0, 0, 1},       // nine go unasked
    };
    for (auto &k : cases) {
        fx::call_set c = three_lines(k.assigned);
        // The id is taken beforehand because the line may be deleted by the call; looking it up
        // afterwards tells whether it still exists.
        int late = c.med->members[2];
        msgbox_clear();
        if (k.answer) msgbox_push_answer(k.answer);
        int r = set_line_count(1, c.med->call_type, 0, c.med);
        EXPECT_EQ(msgbox_shown_count(), k.asked) << k.assigned;
        if (k.asked) {
            EXPECT_STREQ(msgbox_shown_text(0),
                         "Remove 2 call lines and their 10 assignments?\r\r'Med night', 'Med late'");
        }
        EXPECT_EQ(lines_of(c.med), k.lines_after) << k.assigned;
        // The result is -1 when the user declines and 1 when the count changed, asked or not.
        EXPECT_EQ(r, k.answer == ID_NO ? -1 : 1);
        EXPECT_EQ(find_obj(OBJ_LINE, late) != nullptr, k.lines_after == 3);
    }
}

TEST_F(ServiceSettings, OneUndoGivesBackTheLinesAndTheirAssignments) {
    fx::call_set c = three_lines(10);
    // The removal of two lines and ten assignments must add a single step, so that one undo_apply
    // restores them all.
    int steps = undo_top;
    msgbox_push_answer(ID_YES);
    ASSERT_EQ(set_line_count(1, c.med->call_type, 0, c.med), 1);
    EXPECT_EQ(undo_top, steps + 1);
    EXPECT_GT(change_count, 0);
    undo_apply();
    ASSERT_TRUE(find_obj_by_name(OBJ_SERVICE, "Medicine", 0));
    // Each lookup leaves its object in found_obj, so it is read before the next lookup replaces
    // it.
    EXPECT_EQ(lines_of((service_rec *)found_obj), 3);
    ASSERT_TRUE(find_obj_by_name(OBJ_LINE, "Med night", 0));
    service_rec *night = (service_rec *)found_obj;
    EXPECT_EQ(count_assigned_days(night), 5);
}

TEST_F(ServiceSettings, RaisingCopiesTheLastLine) {
    fx::call_set c = fx::small_call();
    fx::use_temp_folder("svcset");
    fx::show(c.calls);
    // A value set on the last line alone shows that the new lines are copied from it.
    c.med_night->shift_start = 76;
    ASSERT_EQ(set_line_count(1, c.med->call_type, 3, c.med), 1);
    ASSERT_EQ(lines_of(c.med), 4);
    // Medicine starts with two lines, so slots 2 and 3 of members are the added ones.
    for (int k = 2; k < 4; k++) {
        const service_rec *l = (const service_rec *)find_obj(OBJ_LINE, c.med->members[k]);
        ASSERT_NE(l, nullptr);
        EXPECT_STREQ(l->name, "Med night");
        EXPECT_EQ(l->shift_start, 76);
        EXPECT_EQ(count_assigned_days(l), 0) << "a copy takes no assignments";
    }
    EXPECT_EQ(set_line_count(1, c.med->call_type, 3, c.med), 0) << "the same count changes nothing";
}

TEST_F(ServiceSettings, NoOnTheInfoBoxPutsBothCombosBack) {
    fx::call_set c = three_lines(10);
    // page_row_count is filled here and bounds the search below, which finds the row whose first
    // column holds Medicine's call line.
    count_page_rows();
    int row = 0;
    for (int i = 1; i <= page_row_count; i++)
        if (cell_obj(0, i) == c.med_call) row = i;
    ASSERT_GT(row, 0);
    cursor_col = 0;
    cursor_row = row;
    show_infobox();
    update_infobox(-100, nullptr);
    ASSERT_STREQ(infobox_page, "ROT_PP");
    win_rec *types = infobox_item(IB_CALL_TYPE), *lines = infobox_item(IB_LINE_COUNT);
    ASSERT_NE(types, nullptr);
    ASSERT_NE(lines, nullptr);
    // The selections before the change are what a No has to restore.
    int type_sel = list_get_sel(types);
    EXPECT_EQ(list_get_sel(lines), 2) << "three lines";
    char t[80];
    list_get_text(lines, 0, t, sizeof t);
    EXPECT_STREQ(t, "1 call slot");
    list_set_sel(types, 1); // "No call"
    list_set_sel(lines, 0);
    int was = c.med_call->call_type;
    msgbox_push_answer(ID_NO);
    // A single notice, from the lines combo, covers both changes: the call type picked above must
    // go back as well, though its own combo sent nothing.
    infobox_proc(infobox_hwnd, MSG_COMMAND, make_wparam(IB_LINE_COUNT, COMBO_SELCHANGE), 0);
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_EQ(list_get_sel(types), type_sel);
    EXPECT_EQ(list_get_sel(lines), 2);
    EXPECT_EQ(c.med_call->call_type, was);
    EXPECT_EQ(lines_of(c.med), 3);
}

TEST_F(ServiceSettings, CallTypeTextsReadBack) {
    fx::block_schedule();
    new_obj(OBJ_PATTERN, "Weekend");
    // new_obj leaves the new pattern in found_obj; its id is needed for the expected value 200 +
    // id.
    int pat = found_obj->id;
    struct {
        const char *text;
        int type;
    } cases[] = {
        {"Shift", CALL_SHIFT},
        {"No call", CALL_NONE},
        {"Variable call", CALL_VARIABLE},
        {"Q4 call", 4},
        {"Q14 call", 14},
        {"QN avail", CALL_QN_AVAIL},
        {"Call Weekend", 200 + pat},
        {"Call Nothing", 0},
    };
    // 'Q14 call' reads back as its number, 14, while a pattern's name gives 200 plus its id and a
    // name no pattern has gives 0.
    for (auto &k : cases) EXPECT_EQ(call_type_of_text(k.text), k.type) << k.text;

    win_rec *box = create_window(0, "dlgtest_main", "", 0, 0, 0, 100, 100, nullptr, 0, nullptr);
    win_rec *combo = create_control(CTL_COMBO, 1061, "", 0, 0, 0, 80, 20, box);
    ASSERT_NE(combo, nullptr);
    // Three fixed entries, the Weekend pattern, 14 more entries and 'QN avail' make 19, so the
    // pattern stands at index 3 and 'QN avail' last.
    EXPECT_EQ(fill_call_types(box, 1061, 15), 3 + 1 + 14 + 1);
    char t[80];
    list_get_text(combo, 3, t, sizeof t);
    EXPECT_STREQ(t, "Call Weekend");
    list_get_text(combo, list_count(combo) - 1, t, sizeof t);
    EXPECT_STREQ(t, "QN avail");
    EXPECT_EQ(fill_call_types(box, 1061, 0), 3) << "the setup box's call schedules: fixed entries only";
    destroy_window(box);
}

TEST_F(ServiceSettings, LineCountTexts) {
    fx::call_set c = fx::small_call();
    snprintf(c.med->name, sizeof c.med->name, "7 North");
    c.med->call_type = c.med_call->call_type = c.med_night->call_type = CALL_SHIFT;
    char t[120];
    fx::show(c.shifts);
    line_count_entry(c.med_call, -111, 2, t, sizeof t);
    EXPECT_STREQ(t, "2 '7 North' shifts") << "a leading number is quoted";
    // The doubled sign is snprintf's escape: the stored name is '100% ward', which would garble
    // the text if it were itself used as a format.
    snprintf(c.med->name, sizeof c.med->name, "100%% ward");
    line_count_entry(c.med_call, -111, 1, t, sizeof t);
    EXPECT_STREQ(t, "1 100% ward shift") << "a name is never a format";
    c.med->call_type = c.med_call->call_type = c.med_night->call_type = 1;
    fx::show(c.calls);
    line_count_entry(c.surg_call, -111, 1, t, sizeof t);
    EXPECT_STREQ(t, "1 call slot");
    // Without a line to name, the second argument decides the wording: -1 gives shifts, 5 gives
    // call lines.
    line_count_entry(nullptr, -1, 3, t, sizeof t);
    EXPECT_STREQ(t, "3 shifts");
    line_count_entry(nullptr, 5, 1, t, sizeof t);
    EXPECT_STREQ(t, "1 call line");
}

TEST_F(ServiceSettings, AssignmentCountChecks) {
    fx::call_set c = fx::small_call();
    service_rec *s = c.surg;
    s->call_type = 2;
    s->xcov = 1;
    s->nlines = 0;
    for (int i = 0; i < 9; i++) fx::set_day(c.surg_call, 20 + i, c.bo->id);
    // Besides returning the count, the call writes nlines, so each check below starts from the
    // state the one before left.
    EXPECT_EQ(svc_assignment_count(s, 0, 1), 9);
    EXPECT_EQ(s->nlines, -1) << "a 'to' service with few assignments goes unlisted";
    s->xcov = 0;
    EXPECT_EQ(svc_assignment_count(s, 1, 1), 1);
    EXPECT_EQ(s->nlines, 0) << "count 1 lists it again";
    // Set back to -1 so that the 0 expected below can only come from the next call.
    s->nlines = -1;
    s->call_type = CALL_SHIFT;
    EXPECT_EQ(svc_assignment_count(s, 0, 2), CALL_SHIFT);
    EXPECT_EQ(s->nlines, 0);
    EXPECT_EQ(sum_line_counts(c.med, 0), 1);
}

} // namespace
