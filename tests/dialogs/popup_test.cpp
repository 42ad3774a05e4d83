// Popup menus answered by their mnemonic letter and index, as a user
// answers them with the keyboard.
#include "dialog_fixture.h"

#include <QMenu>
#include <QtTest/QTest>

#include "platform/input.h"
#include "shell/prompts.h"

// Each case arms its key presses first and then opens the menu, because the menu call returns only
// once the menu is answered or closed. The answer is checked in up to three forms: the returned
// lower-case letter, the item's index in popup_choice, and the letter as the item writes it in
// popup_letter.
struct Popup : DialogTest {
    // Presses keys in the popup once it is open; records where it opened.
    // A popup left open by a failed case is closed.
    QPoint opened_at;
    // Call this before opening the menu. The keys are captured by copy, since the caller's list is
    // gone by the time they are pressed. A second wait then ends the menu if the keys did not
    // close it, so the blocked call still returns.
    void press_when_open(std::vector<Qt::Key> keys) {
        when(popup_open,
             [this, keys] {
                 QWidget *p = QApplication::activePopupWidget();
                 opened_at = p->pos();
                 for (Qt::Key k : keys) QTest::keyClick(p, k);
                 when([] { return !popup_open(); }, [] {}, [] { end_menu(); });
             },
             [] { end_menu(); });
    }
    static bool popup_open() { return QApplication::activePopupWidget() != nullptr; }
};

// The empty string is a separator and takes up index 2, so Undo is 3 and Paste 4; the null pointer
// ends the list.
static const char *const edit_items[] = {"C&opy", "Save && &close", "", "&Undo", "Paste", nullptr};

TEST_F(Popup, MnemonicLetterChoosesAndAnswersInLowerCase) {
    struct {
        Qt::Key key;
        int letter, choice, written;
    } cases[] = {
        {Qt::Key_U, 'u', 3, 'U'},
        {Qt::Key_C, 'c', 1, 'c'}, // "Save && &close": the letter after the doubled ampersand
        {Qt::Key_O, 'o', 0, 'o'},
    };
    for (auto &c : cases) {
        press_when_open({c.key});
        EXPECT_EQ(popup_menu(edit_items, nullptr), c.letter);
        EXPECT_EQ(popup_choice, c.choice);
        EXPECT_EQ(popup_letter, c.written);
        EXPECT_EQ(popup_tracking, 0);
    }
}

TEST_F(Popup, ChoiceByArrowKeysGivesTheIndexSeparatorsIncluded) {
    press_when_open({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    // Down from nothing: Copy, Save, (separator skipped) Undo, Paste.
    EXPECT_EQ(popup_menu(edit_items, nullptr), 'p'); // no "&": the first letter
    EXPECT_EQ(popup_choice, 4);
    EXPECT_EQ(popup_letter, 'P');
}

TEST_F(Popup, DismissedGivesNothing) {
    press_when_open({Qt::Key_Escape});
    EXPECT_EQ(popup_menu(edit_items, nullptr), 0);
    // 255 stands for no choice, because 0 is the index of the first item.
    EXPECT_EQ(popup_choice, 255);
    EXPECT_EQ(popup_letter, 0);
}

TEST_F(Popup, TitleCannotBeChosenAndItemsKeepTheirIds) {
    static const char *const items[] = {"&First", "", "&Second", nullptr};
    unsigned char checks[] = {0, 0, 1};
    int title_enabled = -1, title_id = -1, second_id = -1, second_checked = 0;
    when(popup_open, [&] {
        menu_rec *m = open_popup_menu();
        if (!m) return;
        title_id = get_menu_item_id(m, 0);
        title_enabled = !(get_menu_state(m, 0, MENU_BYPOSITION) & (MENU_DISABLED | MENU_GRAYED));
        // The title shifts the menu positions by two: Second is at index 2 in the list but at
        // position 4 in the menu.
        second_id = get_menu_item_id(m, 4);
        second_checked = (get_menu_state(m, 4, MENU_BYPOSITION) & MENU_CHECKED) != 0;
        QWidget *p = QApplication::activePopupWidget();
        QTest::keyClick(p, Qt::Key_S);
    }, [] { end_menu(); });
    EXPECT_EQ(popup_menu_titled("Pick one", items, checks), 's');
    EXPECT_EQ(title_id, 270);
    EXPECT_EQ(title_enabled, 0);
    EXPECT_EQ(second_id, 273); // 271 + its place in the list
    EXPECT_TRUE(second_checked);
    EXPECT_EQ(popup_choice, 2);
}

TEST_F(Popup, PositionIsUsedOnceThenTheMouse) {
    set_cursor_pos(300, 250);
    // The row is in the high 16 bits and the column in the low ones, so this opens at x 150, y
    // 200.
    popup_pos = (200 << 16) | 150;
    press_when_open({Qt::Key_Escape});
    popup_menu(edit_items, nullptr);
    EXPECT_EQ(opened_at, QPoint(150, 200));
    EXPECT_EQ(popup_pos, 0);
    press_when_open({Qt::Key_Escape});
    popup_menu(edit_items, nullptr);
    EXPECT_EQ(opened_at, QPoint(300, 250));
}

TEST(PopupLetters, AmpersandRules) {
    struct {
        const char *text;
        int letter;
    } cases[] = {
        {"Save && &close", 'c'}, {"Copy", 'C'}, {"&Undo", 'U'}, {"", 0}, {"&&&x", 'x'},
    };
    // In "&&&x" the first two ampersands make a literal one and the third marks the x.
    for (auto &c : cases) EXPECT_EQ(menu_text_letter(c.text), c.letter) << c.text;
}
