// The Pending PTO box in the person view: its rows, the Grant and Deny
// labels that follow the chosen row's kind, the keys that act on the row,
// and clearing the only row leaving the row buttons disabled.
#include "dialog_fixture.h"

#include <ctime>
#include <string>

#include "first_of_march.h"
#include "fixture.h"
#include "panels/away_picker.h"
#include "panels/pending_requests.h"
#include "platform/control.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/system.h"
#include "rules/avail.h"
#include "shell/toolbox_mgr.h"
#include "views/cursor.h"
#include "model/undo.h"
#include "model/view_flags.h"
#include "rules/request_entry.h"
#include "views/geometry.h"
#include "views/person_view.h"

namespace {

struct PptoBox : DialogTest {
    fx::call_set c;
    service_rec *vac = nullptr;
    int today = 0;
    void SetUp() override {
        DialogTest::SetUp();
        plat_set_time_source(first_of_march);
        settings.skill_level = 0; // no skill-level gate
        c = fx::small_call(2025);
        vac = fx::service("Vac");
        vac->nlines = -1;
        today = day_index(day_number(1, 3, 2025));
        fx::show(c.calls);
        person_view = c.ann->id;
    }
    void TearDown() override {
        close_ppto();
        person_view = 0;
        plat_set_time_source(nullptr);
        rql_reset();
        DialogTest::TearDown();
    }
    void run(staff_rec *p, int from, int days, int kind) {
        for (int i = from; i < from + days; i++) fx::set_day(p, i, vac->id << 4 | kind);
    }
    std::string text(int id) {
        char t[80] = "";
        get_window_text(get_item(ppto_hwnd, id), t, sizeof t);
        return t;
    }
    bool enabled(int id) { return is_enabled(get_item(ppto_hwnd, id)); }
    int code_at(staff_rec *p, int i) { return p->days->v[i] & 15; }
};

TEST_F(PptoBox, RowsLabelsKeysAndTheLastRowCleared) {
    run(c.ann, today + 3, 3, DC_AWAY_DENIED);
    ASSERT_TRUE(open_ppto());
    ASSERT_NE(ppto_hwnd, nullptr);
    pump();
    EXPECT_EQ(settings.ppto_open, 1);
    win_rec *l = get_item(ppto_hwnd, PPTO_LIST);
    ASSERT_EQ(list_count(l), 1);
    EXPECT_FALSE(enabled(PPTO_GRANT)) << "no row chosen yet";
    EXPECT_EQ(ppto_key(VKEY_TAB), 1); // Tab chooses the first row
    EXPECT_EQ(rql_sel, 0);
    EXPECT_TRUE(enabled(PPTO_GRANT));
    EXPECT_EQ(text(PPTO_GRANT), "Grant");
    EXPECT_EQ(text(PPTO_DENY), "Request") << "the row is denied: Deny asks again";
    EXPECT_EQ(ppto_key('G'), 1);
    for (int i = today + 3; i < today + 6; i++) EXPECT_EQ(code_at(c.ann, i), DC_AWAY) << i;
    EXPECT_EQ(text(PPTO_GRANT), "Request");
    EXPECT_EQ(text(PPTO_DENY), "Deny");
    EXPECT_EQ(ppto_key('Q'), 0) << "not a letter of the box";
    EXPECT_EQ(ppto_key('C'), 1);
    EXPECT_EQ(c.ann->days->v[today + 4], 0);
    EXPECT_EQ(rql_rows, 0);
    EXPECT_EQ(list_count(l), 0);
    for (int id : {PPTO_GRANT, PPTO_DENY, PPTO_CLEAR}) EXPECT_FALSE(enabled(id)) << id;
    person_view = 0;
    EXPECT_EQ(ppto_key('G'), 0) << "only in the person view";
}

// Edit > Undo after a Grant or a Deny from the box gives the run its old
// kind back: the buttons read for that kind again and the row's used count
// is the one before.
TEST_F(PptoBox, AnUndoneGrantOrDenyGivesTheButtonsTheirOldLabels) {
    struct {
        int kind, key;
        const char *grant, *deny;       // before, and again after the undo
        const char *grant_to, *deny_to; // after the letter
    } cases[] = {
        {DC_AWAY_DENIED, 'G', "Grant", "Request", "Request", "Deny"},
        {DC_AWAY_REQ, 'D', "Grant", "Deny", "Grant", "Request"},
        {DC_AWAY_REQ, 'G', "Grant", "Deny", "Request", "Deny"},
    };
    for (auto &k : cases) {
        undo_clear();
        redo_clear();
        run(c.ann, today + 3, 3, k.kind);
        ASSERT_TRUE(open_ppto());
        pump();
        ASSERT_EQ(ppto_key(VKEY_TAB), 1);
        EXPECT_EQ(text(PPTO_GRANT), k.grant);
        EXPECT_EQ(text(PPTO_DENY), k.deny);
        int used = rql->used[0];
        ASSERT_EQ(ppto_key(k.key), 1);
        EXPECT_EQ(text(PPTO_GRANT), k.grant_to);
        EXPECT_EQ(text(PPTO_DENY), k.deny_to);
        undo_apply();
        for (int i = today + 3; i < today + 6; i++) EXPECT_EQ(code_at(c.ann, i), k.kind) << i;
        EXPECT_EQ(text(PPTO_GRANT), k.grant) << "after undoing " << (char)k.key;
        EXPECT_EQ(text(PPTO_DENY), k.deny) << "after undoing " << (char)k.key;
        EXPECT_EQ(rql->used[0], used) << "the row counts the days taken back";
        close_ppto();
        rql_reset();
        for (int i = today + 3; i < today + 6; i++) fx::set_day(c.ann, i, 0);
    }
    undo_clear();
    redo_clear();
}

// Choosing another person's row in the list shows that person's calendar:
// the view's title, its row and the InfoBox follow the person.
TEST_F(PptoBox, ChoosingARowShowsTheRowsPerson) {
    person_view = 0;
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(c.ann);
    ASSERT_EQ(person_view_staff(), c.ann);
    run(c.bo, today + 3, 2, DC_AWAY_REQ);
    ASSERT_TRUE(open_ppto());
    pump();
    win_rec *l = get_item(ppto_hwnd, PPTO_LIST);
    ASSERT_EQ(list_count(l), 1);
    list_set_sel(l, 0);
    send_message(ppto_hwnd, MSG_COMMAND, (uintptr_t)LIST_SELCHANGE << 16 | PPTO_LIST, 0);
    EXPECT_EQ(rql_sel, 0);
    EXPECT_EQ(person_view_staff(), c.bo);
    EXPECT_EQ(fixed_row_obj, (obj_rec *)c.bo) << "the calendar paints another person's row";
    EXPECT_NE(std::string(view_title()).find("Bo Chen"), std::string::npos) << view_title();
    close_ppto();
    enter_person_view(0);
}

// Granting a row in the person view shows the row's service in the away
// picker, with the person's days of it counted.
TEST_F(PptoBox, GrantingARowShowsItsServiceInThePicker) {
    person_view = 0;
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(c.ann);
    show_away_picker();
    ASSERT_NE(away_picker_hwnd, nullptr);
    settings.picker_mode = 0;
    fill_away_picker();
    run(c.ann, today + 3, 2, DC_AWAY_REQ);
    ASSERT_TRUE(open_ppto());
    pump();
    ASSERT_EQ(ppto_key(VKEY_TAB), 1);
    send_message(ppto_hwnd, MSG_COMMAND, (uintptr_t)BUTTON_CLICKED << 16 | PPTO_GRANT, 0);
    EXPECT_EQ(code_at(c.ann, today + 3), DC_AWAY);
    EXPECT_EQ(picker_service, vac->id) << "the picker stays on another choice";
    win_rec *list = get_item(away_picker_hwnd, 1051);
    ASSERT_NE(list, nullptr);
    int at = list_get_sel(list);
    ASSERT_GE(at, 0);
    EXPECT_EQ((int)list_get_data(list, at), vac->id);
    char count[40] = "";
    picker_count_text(vac, count, sizeof count);
    EXPECT_STREQ(count, "2");
    close_ppto();
    close_away_picker();
    settings.picker_mode = 0;
    enter_person_view(0);
}

// Delete in the person view clears the run the box has chosen, wherever the
// cursor stands; with no row chosen it falls through to the cursor day.
TEST_F(PptoBox, DeleteClearsTheChosenRunElseOnlyTheCursorDay) {
    for (bool chosen : {true, false}) {
        run(c.ann, today + 3, 3, DC_AWAY_REQ);
        ASSERT_TRUE(open_ppto());
        pump();
        ASSERT_EQ(ppto_key(VKEY_TAB), 1); // chooses the row: the cursor goes to its first day
        ASSERT_EQ(rql_sel, 0);
        if (!chosen) rql_sel = -1;
        key_move(VKEY_DELETE, 1);
        EXPECT_EQ(c.ann->days->v[today + 4], chosen ? 0 : vac->id << 4 | DC_AWAY_REQ)
            << (chosen ? "the chosen run goes" : "the run's other days stay");
        close_ppto();
        rql_reset();
        for (int i = today + 3; i < today + 6; i++) fx::set_day(c.ann, i, 0);
    }
}

} // namespace
