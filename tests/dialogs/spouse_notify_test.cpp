// Spouse and alter-ego links kept on both people, and the notification
// box's notice lead, end date and recipients, used as a user uses them.
#include "dialog_fixture.h"

#include <QComboBox>

#include <string>

#include "fixture.h"
#include "model/calendar.h"
#include "panels/notify_box.h"
#include "panels/refresh_boxes.h"
#include "panels/spouse_box.h"
#include "platform/control.h"
#include "schedfile/header.h"

namespace {

// Each test gets its own small block of people with page 1 shown. The base SetUp runs first, and b
// keeps the staff records so that a test can read both ends of a link.
struct Links : DialogTest {
    fx::block_set b;
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        goto_page(b.page1, 0);
    }
};

} // namespace

// A link is the other person's id stored in each of the two records, with 0 for none, so one call
// to marry may have to change three records. Bo and Cy are paired first; Ann taking Cy must then
// clear Bo, and Ann moving on to Di must clear Cy.
TEST_F(Links, NewSpouseMarriedToAThirdPersonUnlinksTheThird) {
    ASSERT_EQ(marry(b.bo, b.cy->id), 1);
    EXPECT_EQ(b.bo->spouse, b.cy->id);
    EXPECT_EQ(b.cy->spouse, b.bo->id);
    ASSERT_EQ(marry(b.ann, b.cy->id), 1);
    EXPECT_EQ(b.ann->spouse, b.cy->id);
    EXPECT_EQ(b.cy->spouse, b.ann->id);
    EXPECT_EQ(b.bo->spouse, 0) << "the third person is unlinked";
    ASSERT_EQ(marry(b.ann, b.di->id), 1);
    EXPECT_EQ(b.cy->spouse, 0) << "the old spouse is unlinked";
    EXPECT_EQ(b.di->spouse, b.ann->id);
    ASSERT_EQ(link_alter_ego(b.ann, b.bo->id), 1);
    // The call is given Ann's record, so reading Bo's shows that the link is written on the far
    // side too.
    EXPECT_EQ(b.bo->alter_ego, b.ann->id);
}

TEST_F(Links, SpouseBoxChoosesByItsCombo) {
    cursor_col = 1;
    // The cursor has to be on Ann's row before the box opens, as the box works on the person
    // there.
    cursor_row = row_of_obj(b.ann->id);
    settings.skill_level = 1; // past the beginner's gate
    ASSERT_EQ(open_spouse_dialog(), 1);
    pump();
    win_rec *c = get_item(spouse_hwnd, SPOUSE_COMBO);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(list_find(c, -1, "Ann Lee", 1), -1) << "the person is not offered as her own spouse";
    auto *combo = qobject_cast<QComboBox *>(widget_of(spouse_hwnd, SPOUSE_COMBO));
    ASSERT_NE(combo, nullptr);
    // Setting the index from code emits currentIndexChanged but not activated, so the link has to
    // follow from the change of index alone.
    combo->setCurrentIndex(combo->findText("Bo Chen")); // the user's choice
    pump();
    EXPECT_EQ(b.ann->spouse, b.bo->id);
    EXPECT_EQ(b.bo->spouse, b.ann->id);
    char caption[60];
    get_window_text(spouse_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Ann Lee's spouse");
    close_spouse_dialog();
    // The settings outlive the test, so the default skill level is put back.
    settings.skill_level = settings_defaults.skill_level;
}

namespace {

// The lead and the end date are globals, so they are reset before the box opens; an end day of 0
// means that no end date is set.
struct Notify : DialogTest {
    void SetUp() override {
        DialogTest::SetUp();
        fx::small_block();
        notify_opts[4] = 1;
        notify_opts[11] = NOTIFY_LEAD_DEFAULT;
        notify_end_day = 0;
        day_month_order = 0; // dates written month first
        cursor_row = 0;
        ASSERT_EQ(open_notify_dialog(), 1);
        pump();
    }
    void TearDown() override {
        close_notify_dialog();
        DialogTest::TearDown();
    }
    std::string lead() {
        char t[40];
        get_dlg_item_text(notify_hwnd, NOTIFY_LEAD, t, sizeof t);
        return t;
    }
    // Setting the text alone stores nothing: the field is read on the focus-loss command, which is
    // sent here directly without moving the focus.
    void type_lead(const char *text) {
        set_dlg_item_text(notify_hwnd, NOTIFY_LEAD, text);
        send_dlg_command(notify_hwnd, NOTIFY_LEAD, EDIT_KILLFOCUS);
    }
};

} // namespace

// Zero is refused and leaves 28 days, 300 is cut to the upper limit of 255, and a lead of 1 is
// shown in the singular.
TEST_F(Notify, LeadIsOneTo255Days) {
    struct {
        const char *typed;
        int days;
        const char *shown;
    } cases[] = {{"0", 28, "28 days"}, {"300", 255, "255 days"}, {"1", 1, "1 day"}, {"14", 14, "14 days"}};
    for (auto &k : cases) {
        SCOPED_TRACE(k.typed);
        type_lead(k.typed);
        EXPECT_EQ(notify_opts[11], k.days);
        EXPECT_EQ(lead(), k.shown);
    }
}

// The lead field also accepts a date, which goes to notify_end_day as a day number. Line up means
// a day later: 12/31/2025 becomes 1/1/2026, across the year's end, and two lines down give
// 12/30/2025.
TEST_F(Notify, TypedDateIsAnEndDateTheScrollBarMovesByADay) {
    type_lead("12/31/2025");
    EXPECT_EQ(notify_end_day, day_number(31, 12, 2025));
    send_message(notify_hwnd, MSG_VSCROLL, SCROLL_LINEUP, 0);
    EXPECT_EQ(notify_end_day, day_number(1, 1, 2026));
    send_message(notify_hwnd, MSG_VSCROLL, SCROLL_LINEDOWN, 0);
    send_message(notify_hwnd, MSG_VSCROLL, SCROLL_LINEDOWN, 0);
    EXPECT_EQ(notify_end_day, day_number(30, 12, 2025));
    char shown[24];
    date_mdy(notify_end_day, shown, '/');
    EXPECT_EQ(lead(), shown);
}

// The line break is stored as the two characters }| and turned back into CR LF for display.
TEST_F(Notify, TwoLineRecipientsAreStoredCodedAndShownOnTwoLines) {
    set_dlg_item_text(notify_hwnd, NOTIFY_RECIPIENTS, "chief@example.org\r\nadmin@example.org");
    send_dlg_command(notify_hwnd, NOTIFY_RECIPIENTS, EDIT_KILLFOCUS);
    ASSERT_NE(sch_hdr.cema, nullptr);
    EXPECT_STREQ(sch_hdr.cema, "chief@example.org}|admin@example.org");
    // The field is blanked without a focus-loss command, so the stored list stays as it was and
    // the text read back can only come from the refresh.
    set_dlg_item_text(notify_hwnd, NOTIFY_RECIPIENTS, "");
    refresh_notify_box(0);
    char back[200];
    get_dlg_item_text(notify_hwnd, NOTIFY_RECIPIENTS, back, sizeof back);
    EXPECT_STREQ(back, "chief@example.org\r\nadmin@example.org");
}

// The recipients field as the user finds it: the shown one of its two
// forms, and whether it takes several lines.
namespace {
win_rec *shown_recipients() {
    for (int id : {NOTIFY_RECIPIENTS_LINE, NOTIFY_RECIPIENTS})
        if (win_rec *w = get_item(notify_hwnd, id); w && is_visible(w)) return w;
    return nullptr;
}
} // namespace

// A short list takes one line beside the notice lead; a list of 50
// characters or more, or the large form asked for, takes several lines and
// the lead's row goes.
TEST_F(Notify, ShortRecipientsTakeOneLineBesideTheNoticeLead) {
    // The shown form is looked up on every call because the refresh at the end may swap it, and
    // the command must carry the id of the form that was typed into.
    auto leave_with = [](const char *text) {
        win_rec *w = shown_recipients();
        ASSERT_NE(w, nullptr);
        set_window_text(w, text);
        send_dlg_command(notify_hwnd, get_control_id(w), EDIT_KILLFOCUS);
        refresh_notify_box(0);
        pump();
    };
    // False also when neither form is visible, so the checks for the large form are followed by
    // reading its text.
    auto one_line = [] {
        win_rec *w = shown_recipients();
        return w && !(control_style(w) & CS_MULTILINE);
    };
    auto lead_shown = [] { return is_visible(get_item(notify_hwnd, NOTIFY_LEAD)) != 0; };
    EXPECT_TRUE(one_line());
    EXPECT_TRUE(lead_shown());
    leave_with("chief@example.org");
    EXPECT_STREQ(sch_hdr.cema, "chief@example.org");
    EXPECT_TRUE(one_line());
    char back[200];
    get_window_text(shown_recipients(), back, sizeof back);
    EXPECT_STREQ(back, "chief@example.org");
    // 17 + 2 + 17 + 2 + 16 = 54 characters, just over the limit of 50.
    leave_with("chief@example.org, admin@example.org, desk@example.org");
    EXPECT_FALSE(one_line()) << "50 characters or more";
    EXPECT_FALSE(lead_shown());
    get_window_text(shown_recipients(), back, sizeof back);
    EXPECT_STREQ(back, "chief@example.org, admin@example.org, desk@example.org");
    leave_with("desk@example.org");
    EXPECT_TRUE(one_line());
    // The stored list is only 16 characters here, so the large form can come from this flag alone.
    notify_text_big = 1; // asked for with Ctrl
    refresh_notify_box(0);
    pump();
    EXPECT_FALSE(one_line());
    get_window_text(shown_recipients(), back, sizeof back);
    EXPECT_STREQ(back, "desk@example.org");
    notify_text_big = 0;
}

// Ctrl held on entering the one-line field brings the large form with the
// keyboard in it, the notice lead's row gone; Ctrl on entering it again
// brings the one line back.
TEST_F(Notify, CtrlOnEnteringTheFieldSwitchesItsForm) {
    // Static, so that the hook's lambda can read it without a capture; a lambda with captures does
    // not convert to a plain function pointer.
    static int ctrl;
    ctrl = 1;
    held_mod_keys_hook = [] { return ctrl ? (int)KEY_MOD_CTRL : 0; };
    win_rec *line = get_item(notify_hwnd, NOTIFY_RECIPIENTS_LINE),
            *big = get_item(notify_hwnd, NOTIFY_RECIPIENTS);
    // Ctrl stays held while the box itself moves the focus to the large form. That move must not
    // count as another entry, or the form would switch straight back and the flag would read 0.
    set_focus(line);
    pump();
    EXPECT_EQ(notify_text_big, 1);
    EXPECT_EQ(shown_recipients(), big);
    EXPECT_EQ(get_focus(), big);
    EXPECT_FALSE(is_visible(get_item(notify_hwnd, NOTIFY_LEAD)));
    // The large form already has the focus, so the focus has to go elsewhere before it can be
    // entered again.
    set_focus(get_item(notify_hwnd, NOTIFY_SMS));
    pump();
    set_focus(big);
    pump();
    EXPECT_EQ(notify_text_big, 0);
    EXPECT_EQ(shown_recipients(), line);
    EXPECT_EQ(get_focus(), line);
    EXPECT_TRUE(is_visible(get_item(notify_hwnd, NOTIFY_LEAD)));
    // The hook is global and would go on reporting Ctrl in later tests.
    held_mod_keys_hook = nullptr;
    ctrl = 0;
}
