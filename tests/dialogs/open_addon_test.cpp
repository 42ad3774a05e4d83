// The schedule file dialog's added part: the service's admin password,
// masked, in place of the web login while the dialog is up, and the
// hosted edition's password prompt instead of the dialog. A password is
// never written to the debug log, and the login is as it was afterwards.
#include "dialog_fixture.h"

#include <QLineEdit>
#include <QtTest/QTest>
#include <cstring>
#include <string>

#include "model/term.h"
#include "schedfile/open_addon.h"
#include "shell/rsinn.h"
#include "web/client_state.h"
#include "web/hosted.h"

struct OpenAddon : DialogTest {
    char path[200] = "";
    void SetUp() override {
        DialogTest::SetUp();
        snprintf(settings.web_login, sizeof settings.web_login, "ann hunter2");
        admin_pwd[0] = 0;
    }
    void TearDown() override {
        filedlg_test_act(nullptr);
        memset(settings.web_login, 0, sizeof settings.web_login);
        admin_pwd[0] = 0;
        hosted_app = 0;
        DialogTest::TearDown();
    }
};

static std::string seen_text;
static int seen_masked, seen_parts;
static std::string login_while_up;

static void look_at_part(win_rec *part) {
    seen_parts += part != nullptr;
    if (!part) return;
    auto *le = qobject_cast<QLineEdit *>(win_client_widget(get_item(part, ADDON_FIELD)));
    seen_masked = le && le->echoMode() == QLineEdit::Password;
    seen_text = le ? le->text().toStdString() : "";
    login_while_up = settings.web_login;
}

TEST_F(OpenAddon, OpeningShowsTheMaskedLoginAndSavingHasNoPart) {
    seen_parts = 0;
    filedlg_test_act(look_at_part);
    filedlg_push_answer("/tmp/a.sch");
    EXPECT_EQ(open_schedule_dialog("Open schedule", path, sizeof path, 2), 1);
    EXPECT_STREQ(path, "/tmp/a.sch");
    EXPECT_EQ(seen_parts, 1);
    EXPECT_EQ(seen_masked, 1);
    EXPECT_EQ(seen_text, "ann hunter2");
    ASSERT_EQ(filedlg_shown_count(), 1);
    EXPECT_EQ(filedlg_shown_flags(0), FILEDLG_OPEN);

    filedlg_push_answer("/tmp/b.sch");
    EXPECT_EQ(open_schedule_dialog("Save schedule", path, sizeof path, 1), 1);
    EXPECT_EQ(seen_parts, 1); // no part on the save dialog
    EXPECT_EQ(filedlg_shown_flags(1), FILEDLG_SAVE);
}

TEST_F(OpenAddon, HeldAdminPasswordStandsInForTheLoginOnlyWhileTheDialogIsUp) {
    snprintf(admin_pwd, sizeof admin_pwd, "s3cret-admin");
    filedlg_test_act(look_at_part);
    filedlg_push_answer(nullptr); // cancelled
    EXPECT_EQ(open_schedule_dialog("Open schedule", path, sizeof path, 2), 0);
    EXPECT_EQ(seen_text, "s3cret-admin");
    EXPECT_EQ(seen_masked, 1);
    EXPECT_STREQ(settings.web_login, "ann hunter2"); // put back
    EXPECT_FALSE(ring_holds("s3cret"));
    EXPECT_FALSE(ring_holds("hunter2"));
}

static std::string field_after;
static int part_alive_after;

static void press_open_from_service(win_rec *part) {
    win_rec *field = get_item(part, ADDON_FIELD);
    set_window_text(field, "  typed-pass  ");
    send_dlg_command(part, ADDON_OPEN, BUTTON_CLICKED);
    char t[40];
    get_window_text(field, t, sizeof t);
    field_after = t;
    part_alive_after = is_window(part);
    login_while_up = settings.web_login;
}

TEST_F(OpenAddon, AFailedOpenFromTheServicePutsTheLoginBackAndKeepsTheDialog) {
    filedlg_test_act(press_open_from_service);
    filedlg_push_answer(nullptr);
    EXPECT_EQ(open_schedule_dialog("Open schedule", path, sizeof path, 2), 0);
    EXPECT_EQ(part_alive_after, 1);           // the service said no: the dialog stays
    EXPECT_EQ(field_after, "typed-pass");     // trimmed, back in the field
    EXPECT_EQ(login_while_up, "ann hunter2"); // the login as it was
    EXPECT_STREQ(settings.web_login, "ann hunter2");
    EXPECT_FALSE(ring_holds("typed-pass"));
}

TEST_F(OpenAddon, HostedEditionAsksTheMaskedPromptAndPutsTheLoginBackOnCancel) {
    hosted_app = 1;
    int masked = -1, stayed = -1;
    std::string caption;
    while_up([&] {
        win_rec *p = prompt_hwnd;
        auto *le = qobject_cast<QLineEdit *>(widget_of(p, PROMPT_EDIT));
        masked = le->echoMode() == QLineEdit::Password;
        EXPECT_EQ(open_dialog_field, get_item(p, PROMPT_EDIT));
        QTest::keyClicks(le, "hosted-pass");
        QTest::mouseClick(widget_of(p, ID_OK), Qt::LeftButton); // the service fails: stays
        stayed = is_window(p) && prompt_hwnd == p;
        QTest::mouseClick(widget_of(p, ID_CANCEL), Qt::LeftButton);
    });
    EXPECT_EQ(open_schedule_dialog("Open schedule", path, sizeof path, 2), 0);
    EXPECT_EQ(masked, 1);
    EXPECT_EQ(stayed, 1);
    EXPECT_EQ(filedlg_shown_count(), 0); // no file dialog in the hosted edition
    EXPECT_STREQ(settings.web_login, "ann hunter2");
    EXPECT_EQ(open_dialog_field, nullptr);
    EXPECT_FALSE(ring_holds("hosted-pass"));
}
