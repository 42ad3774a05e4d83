// The Content box driven through its window: a click on a row hides it
// from the view, X asks before hiding everything, a preset button with
// Shift switches kinds, mode 9 excludes a line from what a person works;
// the password box and the alternate publish box it opens.
#include "dialog_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QPixmap>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "fixture.h"
#include "panels/content_box.h"
#include "panels/content_presets.h"
#include "panels/passwords.h"
#include "panels/side_boxes.h"
#include "panels/toolbox.h"
#include "shell/commands.h"
#include "tally/pairs_box.h"
#include "model/cells.h"
#include "rules/staffing.h"

namespace {

struct ContentBox : DialogTest {
    fx::call_set c;
    void SetUp() override {
        DialogTest::SetUp();
        c = fx::small_call(2025);
        goto_page(c.calls, 0);
        settings.skill_level = 1;
    }
    void TearDown() override {
        close_passwords_box();
        close_content_dialog();
        clear_schedule();
        DialogTest::TearDown();
    }
    QListWidget *list() { return qobject_cast<QListWidget *>(widget_of(content_hwnd, CONT_LIST)); }
    int row_of(const char *name) {
        for (int i = 0; i < content_item_count(); i++)
            if (!strcmp(content_item(i)->name, name)) return i;
        return -1;
    }
    void click_item(int i) {
        QListWidget *l = list();
        ASSERT_TRUE(l && l->item(i));
        l->scrollToItem(l->item(i));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(i)).center());
        pump();
    }
    void click_button(win_rec *box, int id, Qt::KeyboardModifiers mods = {}) {
        QWidget *b = widget_of(box, id);
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton, mods);
        pump();
    }
};

TEST_F(ContentBox, ClickHidesARowFromTheTable) {
    ASSERT_EQ(OpContBox(0), 1);
    pump();
    ASSERT_TRUE(content_hwnd);
    EXPECT_EQ(content_mode, CM_TABLE);
    int i = row_of("Med call");
    ASSERT_GE(i, 0);
    EXPECT_TRUE(content_item_checked(content_item(i)));
    EXPECT_GT(row_of_obj(c.med_call->id), 0);
    click_item(i);
    EXPECT_EQ(c.med_call->vc.view_flags[0], 0);
    EXPECT_FALSE(content_item_checked(content_item(i)));
    EXPECT_EQ(row_of_obj(c.med_call->id), 0) << "the page no longer shows it";
    EXPECT_GT(row_of_obj(c.surg_call->id), 0);
}

// Every item is drawn with its name: dark text on each row of the list.
TEST_F(ContentBox, EveryItemIsDrawn) {
    OpContBox(0);
    pump();
    QListWidget *l = list();
    ASSERT_TRUE(l);
    l->resize(300, 200);
    pump();
    click_item(0); // one row hidden, the others shown: both looks
    QImage img = l->viewport()->grab().toImage();
    for (int i = 0; i < l->count(); i++) {
        QRect r = l->visualItemRect(l->item(i));
        int dark = 0;
        for (int y = r.top(); y <= r.bottom() && y < img.height(); y++)
            for (int x = r.left(); x <= r.right() && x < img.width(); x++)
                dark += img.pixelColor(x, y).lightness() < 110;
        EXPECT_GT(dark, 10) << "item " << i << " " << l->item(i)->text().toStdString();
    }
}

// The person view lists the persons in name order whatever their case;
// names equal but for case keep the order the schedule has them in.
TEST_F(ContentBox, PersonsStandInNameOrderWhateverTheirCase) {
    staff_rec *late = fx::person("ann lee", c.att->id);
    fx::person("al Ray", c.att->id);
    fx::person("BO Chen", c.att->id);
    fx::person("Zed", c.att->id);
    fx::person("abe", c.att->id);
    OpContBox(0);
    pump();
    person_view = c.ann->id;
    content_force_refill();
    fill_content_list(0);
    std::vector<std::string> names;
    for (int i = 0; i < content_item_count(); i++) names.push_back(content_item(i)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"abe", "al Ray", "Ann Lee", "ann lee", "Bo Chen", "BO Chen",
                                               "Cy Diaz", "Di Eng", "Zed"}));
    EXPECT_EQ(content_item(3), late);
    person_view = 0;
}

TEST_F(ContentBox, ClearAllAsksANonExpertAndNoChangesNothing) {
    OpContBox(0);
    pump();
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    click_button(content_hwnd, CONT_CLEAR);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0),
                 "Hide all rows from the table view?\r\r(You're not deleting the rows.)");
    EXPECT_EQ(c.med_call->vc.view_flags[0], 1);
    EXPECT_EQ(c.surg_call->vc.view_flags[0], 1);
    msgbox_clear();
    settings.skill_level = 0; // an expert is not asked
    click_button(content_hwnd, CONT_CLEAR);
    EXPECT_EQ(msgbox_shown_count(), 0);
    EXPECT_EQ(c.med_call->vc.view_flags[0], 0);
    EXPECT_EQ(c.surg_call->vc.view_flags[0], 0);
}

TEST_F(ContentBox, ViewModeComesBackFromAnotherMode) {
    OpContBox(0);
    pump();
    fill_content_list(CM_DIDACTIC);
    EXPECT_EQ(content_mode, CM_DIDACTIC);
    fill_content_list(0);
    EXPECT_EQ(content_mode, CM_TABLE);
}

TEST_F(ContentBox, ShiftClickOnAPresetSwitchesToKindTwo) {
    OpContBox(0);
    pump();
    click_button(content_hwnd, CONT_PRESET1, Qt::ShiftModifier);
    EXPECT_EQ(view_preset, 0);
    EXPECT_EQ(view_preset_kind, 2);
    char tip[200];
    for (int b = 1; b <= 8; b++) {
        content_preset_tip(b, tip, sizeof tip);
        EXPECT_EQ(std::string(tip), "Setup # " + std::to_string(16 + b) + " (Shift click)");
    }
    // The same button with the same modifiers again changes nothing.
    c.med_call->vc.view_flags[0] = 0;
    EXPECT_EQ(content_preset_click(1, KEY_MOD_SHIFT), 0);
    EXPECT_EQ(c.med_call->vc.view_flags[0], 0);
}

TEST_F(ContentBox, WorksAtExcludesALine) {
    OpContBox(0);
    pump();
    cur_row = c.ann; // the person whose lines are listed
    fill_content_list(CM_WORKS_AT);
    ASSERT_EQ(content_mode, CM_WORKS_AT);
    int i = row_of("Med night");
    ASSERT_GE(i, 0) << "Ann's lines are listed";
    EXPECT_TRUE(content_item_checked(content_item(i)));
    EXPECT_TRUE(can_work_shift(c.ann, c.med_night, 0));
    click_item(i);
    EXPECT_FALSE(can_work_shift(c.ann, c.med_night, 0)) << "an excluded line is refused";
    EXPECT_TRUE(can_work_shift(c.ann, c.med_call, 0));
    EXPECT_FALSE(content_item_checked(content_item(i)));
}

// While a tutorial plays the box refuses to close, and says so.
TEST_F(ContentBox, ClosingIsRefusedWhileATutorialPlays) {
    OpContBox(0);
    pump();
    msgbox_clear();
    tutorial_panel = main_hwnd;
    EXPECT_EQ(close_content_dialog(), 0);
    tutorial_panel = nullptr;
    EXPECT_TRUE(content_hwnd);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "You cannot close toolboxes while a help tutorial is running.");
    EXPECT_EQ(close_content_dialog(), 1);
}

// On a call schedule without sites the works-at command shows the box in
// its works-at mode with the focus on the list; again, it closes the box.
TEST_F(ContentBox, WorksAtCommandWithoutSitesUsesTheBox) {
    cur_row = c.ann;
    open_works_at_box(0);
    pump();
    EXPECT_FALSE(works_at_hwnd);
    ASSERT_TRUE(content_hwnd);
    EXPECT_EQ(content_mode, CM_WORKS_AT);
    EXPECT_TRUE(list()->hasFocus() || QApplication::focusWidget() == list());
    EXPECT_GE(row_of("Med night"), 0);
    open_works_at_box(0);
    pump();
    EXPECT_FALSE(content_hwnd);
}

// Names wider than a column widen the list's columns until they settle;
// short names leave the width alone. The list runs in columns.
TEST_F(ContentBox, ColumnsFitTheNames) {
    OpContBox(0);
    pump();
    ASSERT_TRUE(list()->isWrapping()) << "a multi-column list";
    int start = content_column_width();
    ASSERT_GT(start, 0);
    for (int i = 0; i < 5; i++) pump();
    EXPECT_EQ(content_column_width(), start) << "short names fit";
    close_content_dialog();
    for (const char *n : {"Cardiology consult service night", "Interventional radiology late call"})
        fx::line(n, c.med);
    OpContBox(0);
    for (int i = 0; i < 30; i++) pump();
    int wide = content_column_width();
    EXPECT_GT(wide, start);
    for (int i = 0; i < 10; i++) pump();
    EXPECT_EQ(content_column_width(), wide) << "the width settled";
    EXPECT_LT(wide, 4 * start) << "and grew in steps, not without end";
}

TEST_F(ContentBox, PasswordBoxListsThirtyTwoPagesMasked) {
    open_password_dialog();
    pump();
    ASSERT_TRUE(password_hwnd);
    auto *combo = qobject_cast<QComboBox *>(widget_of(password_hwnd, 1539));
    ASSERT_TRUE(combo);
    ASSERT_EQ(combo->count(), 32);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Page 1");
    EXPECT_EQ(combo->itemText(31).toStdString(), "Page 32");
    for (int id : {1540, 1542, 1543}) {
        auto *e = qobject_cast<QLineEdit *>(widget_of(password_hwnd, id));
        ASSERT_TRUE(e) << id;
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << id;
        EXPECT_EQ(e->maxLength(), PASSWORD_MAX) << id;
    }
    combo->setCurrentIndex(9);
    pump();
    EXPECT_EQ(view_preset, 1) << "the tenth entry is the second button";
    EXPECT_EQ(view_preset_kind, 1);
    // A typed password goes into the setup's slot when the field is left.
    auto *view = qobject_cast<QLineEdit *>(widget_of(password_hwnd, 1542));
    view->setFocus();
    QTest::keyClicks(view, "s3cret");
    send_dlg_command(password_hwnd, 1542, EDIT_KILLFOCUS);
    pump();
    ASSERT_TRUE(c.calls->pw_view[9]);
    EXPECT_STREQ(c.calls->pw_view[9], "s3cret");
    EXPECT_FALSE(ring_holds("s3cret"));
    msgbox_clear();
    msgbox_push_answer(ID_NO);
    click_button(password_hwnd, 1474);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Clear all page passwords?  (1)");
    EXPECT_STREQ(c.calls->pw_view[9], "s3cret") << "No keeps them";
}

// Cancel puts back every line's flag and the date the box began with,
// after A (every line) and after X (none) alike.
TEST_F(ContentBox, AltPublishCancelRestoresAfterSelectAllOrClearAll) {
    struct {
        int button, surg_after;
    } cases[] = {{CONT_ALL, 1}, {CONT_CLEAR, 0}};
    for (auto &k : cases) {
        c.calls->puba = 0;
        c.med_call->alt_publish = 1;
        c.surg_call->alt_publish = c.med_night->alt_publish = 0;
        msgbox_push_answer(ID_YES); // X may ask before it clears
        while_up([this, &k] {
            win_rec *box = active_modal_dialog();
            click_button(box, k.button);
            EXPECT_EQ(c.surg_call->alt_publish, k.surg_after) << k.button;
            EXPECT_EQ(c.med_call->alt_publish, k.surg_after) << k.button;
            c.calls->puba = fx::jan(20) + 1; // a date chosen meanwhile
            // No pump after the last click: the loop of the box must see the
            // message that wakes it.
            QTest::mouseClick(widget_of(box, ID_CANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(run_altpub(main_hwnd), 0) << k.button;
        EXPECT_EQ(c.med_call->alt_publish, 1) << k.button;
        EXPECT_EQ(c.surg_call->alt_publish, 0) << k.button;
        EXPECT_EQ(c.med_night->alt_publish, 0) << k.button;
        EXPECT_EQ(c.calls->puba, 0) << k.button;
        msgbox_clear();
    }
}

// "Didactic settings..." of the Pairs box shows the Content box on its
// didactic page, whether the box was closed or open on another page (the
// menu command would close an open box).
TEST_F(ContentBox, ThePairsBoxOpensItOnTheDidacticPage) {
    do_command(CMD_PAIRINGS, 0);
    pump();
    ASSERT_NE(pairs_hwnd, nullptr);
    for (int open_first : {0, 1}) {
        close_content_dialog();
        if (open_first) {
            ASSERT_EQ(OpContBox(0), 1);
        }
        send_message(pairs_hwnd, MSG_COMMAND, PRB_DIDACTIC, 0);
        pump();
        ASSERT_NE(content_hwnd, nullptr) << "open first: " << open_first;
        EXPECT_EQ(content_mode, CM_DIDACTIC) << "open first: " << open_first;
    }
    close_pairs();
}

} // namespace
