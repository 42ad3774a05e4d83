// Prompts driven as a user drives them: typing into the field, pressing
// Enter, clicking OK or Cancel, closing the box.
#include "dialog_fixture.h"

#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>
#include <cstring>
#include <string>
#include <vector>

#include "shell/messages.h"
#include "shell/prompts.h"

// Runs prompt_dialog the way a user meets it and checks what comes back. Each test first hands
// while_up a function that works on the open box through prompt_hwnd, then calls prompt_dialog, so
// the script has to be in place before the call that opens the box. The buffer passed in supplies
// the starting text and receives the answer. After the call returns, the tests look at that
// buffer, the cancelled flag, the recorded message boxes or the saved position, and values that
// exist only while the box is up are copied to locals inside the script.
struct Prompt : DialogTest {
    char buf[80] = "";
    // Replaces the field's text by typing.
    static void type_into(win_rec *dlg, const char *text) {
        auto *le = qobject_cast<QLineEdit *>(widget_of(dlg, PROMPT_EDIT));
        // A failed ASSERT returns from this helper only; the calling test carries on after it.
        ASSERT_NE(le, nullptr);
        le->setFocus();
        // Selecting and deleting first matters after a refusal, when the rejected text may still
        // be in the field: "61" must not be typed onto "0".
        le->selectAll();
        QTest::keyClick(le, Qt::Key_Delete);
        QTest::keyClicks(le, text);
    }
};

TEST_F(Prompt, RotationCountRefusesOutOfRangeWithTheWarningAndTakes60) {
    snprintf(buf, sizeof buf, "12");
    std::string seen_initial;
    int stayed_after_0 = 0, stayed_after_61 = 0;
    while_up([&] {
        win_rec *d = prompt_hwnd;
        ASSERT_NE(d, nullptr);
        auto *le = qobject_cast<QLineEdit *>(widget_of(d, PROMPT_EDIT));
        seen_initial = le->selectedText().toStdString(); // the whole text is selected at the start
        type_into(d, "0");
        QTest::keyClick(le, Qt::Key_Return);
        // Enter on 0 must leave the same box up, so both the window and the global that names it
        // are checked.
        stayed_after_0 = is_window(d) && prompt_hwnd == d;
        type_into(d, "61");
        // The other end of the range goes through the OK button, so Enter and OK are both shown to
        // validate.
        QTest::mouseClick(widget_of(d, ID_OK), Qt::LeftButton);
        stayed_after_61 = is_window(d) && prompt_hwnd == d;
        type_into(d, "60");
        QTest::mouseClick(widget_of(d, ID_OK), Qt::LeftButton);
    });
    prompt_dialog("GETSTR", "Rotations per year", buf, sizeof buf, PROMPT_ROTATIONS);
    EXPECT_EQ(seen_initial, "12");
    EXPECT_TRUE(stayed_after_0);
    EXPECT_TRUE(stayed_after_61);
    // One warning for 0 and one for 61. The count is asserted because the texts are then read by
    // index.
    ASSERT_EQ(msgbox_shown_count(), 2);
    EXPECT_STREQ(msgbox_shown_text(0), "Enter a value from 1 to 60.");
    // Masked, because the flags may carry other bits besides the icon.
    EXPECT_EQ(msgbox_shown_flags(0) & MBF_ICONWARNING, MBF_ICONWARNING);
    EXPECT_STREQ(msgbox_shown_text(1), "Enter a value from 1 to 60.");
    EXPECT_STREQ(buf, "60");
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(prompt_hwnd, nullptr);
    EXPECT_TRUE(is_enabled(main_hwnd)); // the owner comes back
}

TEST_F(Prompt, MessageIsTheCaptionAndTheFieldIsLimitedToTheBuffer) {
    // Six bytes hold five characters and the terminating zero, so the field's limit is 5 and
    // typing ten letters leaves "abcde".
    char small[6] = "ab";
    std::string caption;
    int max_len = 0;
    while_up([&] {
        char t[80];
        get_window_text(prompt_hwnd, t, sizeof t);
        caption = t;
        auto *le = qobject_cast<QLineEdit *>(widget_of(prompt_hwnd, PROMPT_EDIT));
        max_len = le->maxLength();
        type_into(prompt_hwnd, "abcdefghij");
        QTest::keyClick(le, Qt::Key_Return);
    });
    prompt_dialog("GETSTR", "Administrator id", small, sizeof small, PROMPT_TEXT);
    EXPECT_EQ(caption, "Administrator id");
    EXPECT_EQ(max_len, 5);
    EXPECT_STREQ(small, "abcde");
}

TEST_F(Prompt, NewStaffTypeNameThatExistsIsRefused) {
    // The name has to be taken before the prompt opens, or the first OK would simply accept it.
    new_obj(OBJ_SKILL, "Residents");
    while_up([&] {
        type_into(prompt_hwnd, "Residents");
        QTest::mouseClick(widget_of(prompt_hwnd, ID_OK), Qt::LeftButton);
        type_into(prompt_hwnd, "Fellows");
        QTest::mouseClick(widget_of(prompt_hwnd, ID_OK), Qt::LeftButton);
    });
    prompt_dialog("GETSKILL", "", buf, sizeof buf, PROMPT_NEW_TYPE);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "A page for Residents already exists");
    EXPECT_STREQ(buf, "Fellows");
}

TEST_F(Prompt, CancelEmptiesTheBufferAndEscCancelsToo) {
    struct {
        const char *name;
        bool by_escape;
    } cases[] = {{"button", false}, {"escape", true}};
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled on each pass, since the first cancel leaves the buffer empty and the second
        // pass would then prove nothing.
        snprintf(buf, sizeof buf, "keep me");
        bool esc = c.by_escape;
        while_up([&, esc] {
            type_into(prompt_hwnd, "typed");
            if (esc)
                QTest::keyClick(widget_of(prompt_hwnd, PROMPT_EDIT), Qt::Key_Escape);
            else
                QTest::mouseClick(widget_of(prompt_hwnd, ID_CANCEL), Qt::LeftButton);
        });
        prompt_dialog("GETSTR", "", buf, sizeof buf, PROMPT_TEXT);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(cancelled, 1);
    }
}

TEST_F(Prompt, ClosingTheBoxValidatesAndAcceptsLikeOk) {
    while_up([&] {
        type_into(prompt_hwnd, "75");
        // 75 is above the limit of 60, so this close produces the single warning counted below;
        // the second close, with 7, is accepted.
        send_message(prompt_hwnd, MSG_CLOSE, 0, 0); // refused: stays
        type_into(prompt_hwnd, "7");
        win_client_widget(prompt_hwnd)->window()->close(); // the close box
    });
    prompt_dialog("GETSTR", "", buf, sizeof buf, PROMPT_ROTATIONS);
    EXPECT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(buf, "7");
    EXPECT_EQ(cancelled, 0);
}

TEST_F(Prompt, StaffTypeChosenFromTheListAndTheMonthFromTheCombo) {
    new_obj(OBJ_SKILL, "Attendings");
    new_obj(OBJ_SKILL, "Residents");
    int entries = 0;
    while_up([&] {
        auto *l = qobject_cast<QListWidget *>(widget_of(prompt_hwnd, PROMPT_TYPE_LIST));
        entries = l->count();
        // The click goes to the viewport because that is the widget that receives a list's mouse
        // events, and visualItemRect is in its coordinates. Row 1 is the second type, Residents.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(1)).center());
        QTest::keyClick(l, Qt::Key_Return);
    });
    prompt_dialog("IMP_PG", "Import which staff type?", buf, sizeof buf, PROMPT_PICK_TYPE);
    EXPECT_EQ(entries, 2);
    EXPECT_STREQ(buf, "Residents");

    int months = 0;
    std::vector<std::string> labels;
    while_up([&] {
        // Only labels the user can see are gathered, and the exact comparison below fails on an
        // extra one as well as on a missing one.
        for (QLabel *t : win_client_widget(prompt_hwnd)->findChildren<QLabel *>())
            if (t->isVisible() && !t->text().isEmpty()) labels.push_back(t->text().toStdString());
        win_rec *c = get_item(prompt_hwnd, PROMPT_MONTH_COMBO);
        months = list_count(c);
        QWidget *w = win_client_widget(c);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Down); // the month after the default one
        QTest::mouseClick(widget_of(prompt_hwnd, ID_OK), Qt::LeftButton);
    });
    prompt_dialog("GETMO", "", buf, sizeof buf, PROMPT_MONTH);
    EXPECT_EQ(months, 12);
    EXPECT_EQ(labels, std::vector<std::string>{"Academic year begins in:"});
    EXPECT_STREQ(buf, "August"); // the default start month is July
}

TEST_F(Prompt, ReopensWhereItWasMovedOnlyWhenThatPlaceIsOnAMonitor) {
    int x1 = 0, y1 = 0;
    while_up([&] {
        rect_rec r;
        get_window_rect(prompt_hwnd, &r);
        rect_rec cr;
        get_client_rect(prompt_hwnd, &cr);
        move_window(prompt_hwnd, 40, 60, cr.right, cr.bottom, 1);
        // The box is ended without OK or Cancel, and its position must still be saved.
        end_dialog(prompt_hwnd, 0);
    });
    prompt_dialog("GETSTR", "", buf, sizeof buf, PROMPT_TEXT);
    EXPECT_EQ(settings.prompt_pos[0], 40);
    EXPECT_EQ(settings.prompt_pos[1], 60);
    while_up([&] {
        rect_rec r;
        get_window_rect(prompt_hwnd, &r);
        x1 = r.left, y1 = r.top;
        end_dialog(prompt_hwnd, 0);
    });
    prompt_dialog("GETSTR", "", buf, sizeof buf, PROMPT_TEXT);
    EXPECT_EQ(x1, 40);
    EXPECT_EQ(y1, 60);
    settings.prompt_pos[0] = settings.prompt_pos[1] = -5000; // a monitor no longer there
    while_up([&] {
        rect_rec r;
        get_window_rect(prompt_hwnd, &r);
        x1 = r.left;
        end_dialog(prompt_hwnd, 0);
    });
    prompt_dialog("GETSTR", "", buf, sizeof buf, PROMPT_TEXT);
    // Where the box lands depends on the screen, so the test only rules out the stored -5000.
    EXPECT_GT(x1, -1000);
}
