// Real boxes on a real X display, photographed: the paging-server prompt
// (edit fields, check boxes, texts, a masked field, buttons) shown over the
// main window under Xvfb, and the schedule open dialog with its added
// password part. The inner run checks the layout a person sees (every
// control inside its box, none covering another, texts not cut, the dialog
// whole on the screen) and leaves the screenshots; the outer run checks
// that the prompt's face has the system's window colour and not the white
// of an unpainted window.
// Skips where Xvfb is not installed.
#include "dialog_fixture.h"
#include "xvfb_run.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "panels/paging_options.h"
#include "schedfile/open_addon.h"
#include "shell/prompts.h"

#include "paint_count.h"
#include "support/control_layout.h"

static const char *const shot_env = "TARVEX_BOX_SHOT";

struct XvfbBox : DialogTest {};

// The inner run: shows the box, checks its layout, photographs the screen
// and writes where the box's face is and what colour it should have.
TEST_F(XvfbBox, ShowAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb box test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    char buf[120] = "pager.example.org:8000";
    std::vector<std::string> faults;
    while_up([&] {
        win_rec *d = prompt_hwnd;
        if (!d) return;
        // Mapped, exposed and painted, the program's loop running meanwhile;
        // a loaded machine may take long.
        if (!wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); }))
            faults.push_back("the box was not shown and painted");
        rect_rec cr;
        get_client_rect(d, &cr);
        check_controls(d, {11, 1501, 1500, 1498, 1499, (int)ID_OK, (int)ID_CANCEL}, faults);
        point_rec face{cr.right - 4, cr.bottom - 3}; // below the buttons, inside the margin
        client_to_screen(d, &face);
        QColor want = win_client_widget(d)->palette().color(QPalette::Window);
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!shot.save(QString::fromLocal8Bit(out), "PNG")) faults.push_back("screenshot not saved");
        std::string pos = std::string(out) + ".pos";
        if (FILE *f = fopen(pos.c_str(), "w")) {
            fprintf(f, "%d %d %d %d %d\n", face.x, face.y, want.red(), want.green(), want.blue());
            fclose(f);
        }
        QTest::mouseClick(widget_of(d, ID_CANCEL), Qt::LeftButton);
    });
    paging_portal = 1;
    snprintf(portal_user, sizeof portal_user, "pageadmin");
    snprintf(portal_password, sizeof portal_password, "secret");
    prompt_dialog("VOCURL", "Paging server", buf, sizeof buf, PROMPT_PAGING);
    paging_portal = 0;
    portal_user[0] = portal_password[0] = 0;
    for (const std::string &f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(cancelled, 1);
}

// The inner run, second box: the schedule open dialog with its added part.
TEST_F(XvfbBox, OpenDialogWithItsPart) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb box test";
    filedlg_test_mode(0);
    snprintf(settings.web_login, sizeof settings.web_login, "ann");
    std::vector<std::string> faults;
    bool looked = false;
    // The open dialog up and mapped on the display.
    auto shown_dialog = []() -> QFileDialog * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w))
                if (d->isVisible() && d->windowHandle() && d->windowHandle()->isExposed()) return d;
        return nullptr;
    };
    auto visible_dialog = []() -> QFileDialog * {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QFileDialog *>(w))
                if (d->isVisible()) return d;
        return nullptr;
    };
    when([&] { return shown_dialog() != nullptr; },
         [&] {
             looked = true;
             QFileDialog *fd = shown_dialog();
             QLineEdit *field = nullptr;
             QAbstractButton *open = nullptr;
             for (QLineEdit *le : fd->findChildren<QLineEdit *>())
                 if (le->echoMode() == QLineEdit::Password) field = le;
             for (QAbstractButton *b : fd->findChildren<QAbstractButton *>())
                 if (b->text() == "Open from Kavri") open = b;
             if (!field || !open) faults.push_back("the added part is not in the dialog");
             for (QWidget *w : {(QWidget *)field, (QWidget *)open}) {
                 if (!w) continue;
                 QRect g(w->mapTo(fd, QPoint(0, 0)), w->size());
                 if (!fd->rect().contains(g))
                     faults.push_back("a control of the part lies outside the dialog");
                 if (!w->isVisible()) faults.push_back("a control of the part is hidden");
             }
             if (open && QFontMetrics(open->font()).horizontalAdvance(open->text()) > open->width())
                 faults.push_back("the button's text is cut");
             QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
             if (!screen.contains(fd->frameGeometry()))
                 faults.push_back(
                     "the dialog is not whole on the screen: " + std::to_string(fd->frameGeometry().top()) +
                     " " + std::to_string(fd->frameGeometry().height()));
             QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
             if (!shot.save(QString::fromLocal8Bit(out) + ".open.png", "PNG"))
                 faults.push_back("screenshot not saved");
             fd->reject();
         },
         [&] {
             faults.push_back("no open dialog shown");
             if (QFileDialog *fd = visible_dialog()) fd->reject();
         });
    char path[200] = "";
    EXPECT_EQ(open_schedule_dialog("Open schedule", path, sizeof path, 2), 0);
    filedlg_test_mode(1);
    memset(settings.web_login, 0, sizeof settings.web_login);
    EXPECT_TRUE(looked);
    for (const std::string &f : faults) ADD_FAILURE() << f;
}

TEST(XvfbBoxShot, PromptLooksAsItShouldOnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_box");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "xvfb_box.png", err;
    int ran = xvfb_run_inner("XvfbBox.*", shot_env, shot.c_str(), (dir + "xvfb_box").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    int x = -1, y = -1, r = 0, g = 0, b = 0;
    FILE *f = fopen((shot + ".pos").c_str(), "r");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(fscanf(f, "%d %d %d %d %d", &x, &y, &r, &g, &b), 5);
    fclose(f);
    EXPECT_EQ(img.pixelColor(x, y), QColor(r, g, b)) << "the box's face is not its window colour";
}
