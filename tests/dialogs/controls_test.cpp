// The controls of a template: their ids, what the user's actions tell the
// dialog procedure, and what the program's own changes leave untold.
#include "dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest/QTest>
#include <vector>

#include "platform/control.h"
#include "platform/resource.h"

// Tests the dialog controls by creating real dialogs from named templates and acting on them with
// simulated keys and mouse clicks. The dialog procedure appends the control id and code of each
// command message to a shared list, which the tests then search. A test clears that list before an
// action whose messages it wants to see alone, so an empty list shows that a change made by the
// program was silent. Other tests check that the templates read, what a modal box does to its
// owner, and the scripted file dialog.
struct note {
    int id;
    unsigned code;
};
// Shared at file level because the dialog procedure is a plain function and can carry no state of
// its own.
static std::vector<note> notes;
static win_rec *box;

// The box is stored at MSG_INITDIALOG, so a modal dialog, whose creating call returns only at its
// end, is known here too. Commands are recorded and answered with 0; nothing here ends a dialog.
static intptr_t recording_proc(win_rec *w, unsigned msg, uintptr_t wp, intptr_t) {
    if (msg == MSG_INITDIALOG) box = w;
    if (msg == MSG_COMMAND) notes.push_back({(int)lo_word(wp), hi_word(wp)});
    return msg == MSG_INITDIALOG;
}

static bool told(int id, unsigned code) {
    for (const note &n : notes)
        if (n.id == id && n.code == code) return true;
    return false;
}

struct Controls : DialogTest {
    void open(const char *name) {
        notes.clear();
        box = create_dialog(name, main_hwnd, recording_proc, 0);
        ASSERT_NE(box, nullptr);
        pump();
        // Drops whatever creation and the first focus told, so a test sees only what its own
        // actions cause.
        notes.clear();
    }
    void TearDown() override {
        // A modal test has already ended its box, and a test that never calls open may find an old
        // value or null here, hence the check.
        if (is_window(box)) end_dialog(box, 0);
        DialogTest::TearDown();
    }
};

TEST(Templates, EveryDialogTemplateReads) {
    int dialogs = 0;
    for (int i = 0; i < resource_count(); i++) {
        const char *kind, *name;
        resource_at(i, &kind, &name);
        if (strcmp(kind, "dialog") != 0) continue;
        dialogs++;
        int bad = 0;
        EXPECT_GT(dialog_template_check(name, &bad), 0) << name << " line " << bad;
    }
    // Without a lower bound, an empty resource table would pass the loop unnoticed.
    EXPECT_GE(dialogs, 17);
    EXPECT_EQ(dialog_template_check("NO_SUCH_BOX", nullptr), -1);
}

TEST_F(Controls, EditFieldsTellFocusAndChangesAndKeepTheirKinds) {
    open("VOCURL");
    for (int id : {11, 1498, 1499, 1500, 1501, 1, 2}) EXPECT_NE(get_item(box, id), nullptr) << id;
    auto *user = qobject_cast<QLineEdit *>(widget_of(box, 1498));
    auto *pwd = qobject_cast<QLineEdit *>(widget_of(box, 1499));
    EXPECT_EQ(pwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(user->maxLength(), 19);
    set_focus(get_item(box, 1498));
    QTest::keyClicks(user, "nurse");
    // Moving the focus on is what makes field 1498 tell EDIT_KILLFOCUS.
    set_focus(get_item(box, 1499));
    EXPECT_TRUE(told(1498, EDIT_SETFOCUS));
    EXPECT_TRUE(told(1498, EDIT_CHANGE));
    EXPECT_TRUE(told(1498, EDIT_KILLFOCUS));
    EXPECT_TRUE(told(1499, EDIT_SETFOCUS));
    char t[40];
    get_dlg_item_text(box, 1498, t, sizeof t);
    EXPECT_STREQ(t, "nurse");
    edit_set_sel(get_item(box, 1498), 1, 3);
    int a, b;
    edit_get_sel(get_item(box, 1498), &a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    set_dlg_item_int(box, 11, -42);
    int ok = 0;
    EXPECT_EQ(get_dlg_item_int(box, 11, &ok), -42);
    EXPECT_EQ(ok, 1);
    // ok still holds 1 from the read above, so the 0 expected next must come from the failed
    // conversion.
    set_dlg_item_text(box, 11, "12x");
    get_dlg_item_int(box, 11, &ok);
    EXPECT_EQ(ok, 0);
}

TEST_F(Controls, CheckBoxesClickAndCheckByTheProgramSilently) {
    open("MAAD");
    QWidget *check = widget_of(box, 1459);
    // Clicks near the left edge, on the check mark, since the middle of a wide check box may lie
    // beyond its label and miss.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    EXPECT_TRUE(told(1459, BUTTON_CLICKED));
    EXPECT_EQ(is_dlg_button_checked(box, 1459), CHECK_ON);
    notes.clear();
    check_dlg_button(box, 1461, CHECK_ON);
    EXPECT_EQ(is_dlg_button_checked(box, 1461), CHECK_ON);
    EXPECT_TRUE(notes.empty());
    enable_dlg_item(box, 1459, 0);
    EXPECT_FALSE(is_enabled(get_item(box, 1459)));
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2)); // disabled: nothing
    EXPECT_TRUE(notes.empty());
}

TEST_F(Controls, ComboKeepsItemDataSortsAndTellsOnlyTheUsersChoice) {
    open("MAAD");
    win_rec *c = get_item(box, 1414);
    // A sorted combo is made by hand beside the template's.
    win_rec *sorted =
        create_control(CTL_COMBO, 900, "", CS_SORTED | CS_DROPLIST | STYLE_VISIBLE, 10, 10, 100, 20, box);
    // Added out of order and in mixed case: a plain byte comparison would put "Radiology" before
    // "cardiology", as capitals come first.
    for (const char *s : {"Radiology", "cardiology", "Anesthesia"}) list_add(sorted, s);
    char t[40];
    const char *want[] = {"Anesthesia", "cardiology", "Radiology"};
    for (int i = 0; i < 3; i++) {
        list_get_text(sorted, i, t, sizeof t);
        EXPECT_STREQ(t, want[i]);
    }
    int i = list_add(c, "-- Select --");
    // The value needs more than 16 bits, so data cut to a short would come back as 7.
    list_set_data(c, list_add(c, "Cardiology"), 0x30007);
    EXPECT_EQ(list_get_data(c, 1), 0x30007);
    list_set_sel(c, i);
    EXPECT_TRUE(notes.empty()); // the program's own choice is not told
    auto *cb = qobject_cast<QComboBox *>(win_client_widget(c));
    cb->setFocus();
    // The key moves the choice from entry 0 to entry 1 as a user would, so this time it is told.
    QTest::keyClick(cb, Qt::Key_Down);
    EXPECT_TRUE(told(1414, COMBO_SELCHANGE));
    EXPECT_EQ(list_get_sel(c), 1);
    EXPECT_EQ(list_find(c, -1, "card", 0), 1);
    EXPECT_EQ(list_find(c, -1, "card", 1), LIST_NONE);
    EXPECT_EQ(list_delete(c, 0), 1);
    // The list opening and closing are told, in that order.
    notes.clear();
    cb->showPopup();
    pump();
    cb->hidePopup();
    pump();
    // Exactly two: closing the list without choosing must not add a selection change.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, (unsigned)COMBO_DROPDOWN);
    EXPECT_EQ(notes[1].code, (unsigned)COMBO_CLOSEUP);
}

TEST_F(Controls, ListTellsSelectionAndDoubleClick) {
    open("IMP_PG");
    win_rec *l = get_item(box, 1202);
    for (const char *s : {"Residents", "Fellows"}) list_add(l, s);
    auto *lw = qobject_cast<QListWidget *>(win_client_widget(l));
    QRect r = lw->visualItemRect(lw->item(1));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(told(1202, LIST_SELCHANGE));
    EXPECT_EQ(list_get_sel(l), 1);
    QTest::mouseDClick(lw->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(told(1202, LIST_DBLCLK));
    list_reset(l);
    EXPECT_EQ(list_count(l), 0);
    EXPECT_EQ(list_get_sel(l), LIST_NONE);
}

TEST_F(Controls, EnterPressesTheDefaultButtonAndTheCloseBoxPressesCancel) {
    open("GETSTR");
    QTest::keyClick(widget_of(box, 11), Qt::Key_Return);
    EXPECT_TRUE(told(ID_OK, BUTTON_CLICKED));
    notes.clear();
    send_message(box, MSG_CLOSE, 0, 0);
    EXPECT_TRUE(told(ID_CANCEL, BUTTON_CLICKED));
    EXPECT_TRUE(is_window(box)); // the procedure decides; this one does not end it
}

TEST_F(Controls, ModalDialogDisablesItsOwnerAndReturnsTheEndValue) {
    int owner_enabled_inside = -1;
    // Set up beforehand because dialog_box does not return until the box ends; the lambda runs
    // while it is up and ends it with 77.
    while_up([&] {
        owner_enabled_inside = is_enabled(main_hwnd);
        end_dialog(active_modal_dialog(), 77);
    });
    EXPECT_EQ(dialog_box("GETSTR", main_hwnd, recording_proc, 5), 77);
    // The variable began at -1, so 0 also proves that the lambda ran.
    EXPECT_EQ(owner_enabled_inside, 0);
    EXPECT_TRUE(is_enabled(main_hwnd));
    // A template that cannot be found must not leave the owner disabled.
    EXPECT_EQ(dialog_box("NO_SUCH_BOX", main_hwnd, recording_proc, 0), -1);
    EXPECT_TRUE(is_enabled(main_hwnd));
}

TEST_F(Controls, FileDialogInTestModeAnswersFromItsScript) {
    char path[200] = "";
    filedlg_push_answer("/tmp/call.sch");
    // Answers are used in the order pushed; the null one plays a cancelled dialog, which makes the
    // second call return 0.
    filedlg_push_answer(nullptr);
    EXPECT_EQ(plat_schedule_dialog(main_hwnd, FILEDLG_OPEN, "Open schedule", nullptr, path, sizeof path, nullptr), 1);
    EXPECT_STREQ(path, "/tmp/call.sch");
    EXPECT_EQ(plat_schedule_dialog(main_hwnd, FILEDLG_SAVE, "Save schedule", nullptr, path, sizeof path, nullptr), 0);
    ASSERT_EQ(filedlg_shown_count(), 2);
    EXPECT_STREQ(filedlg_shown_title(0), "Open schedule");
    EXPECT_EQ(filedlg_shown_flags(1), FILEDLG_SAVE);
    EXPECT_STREQ(filedlg_shown_filter(0), "Scheduler files (*.sch)|*.sch|All files (*.*)|*.*");
}
