// The web windows on a real X display, photographed: the web dialog
// "Publish schedules at Kavri" with its masked password, the status window
// after a password check against the fake service with the reply on its
// second line, the error box after a refused connection and after a silent
// service, and the outside-system ids box. The inner run
// checks what a person sees (the caption, the masked field, the texts and
// buttons) and leaves the screenshots; the outer run checks the pictures
// were taken. Skips where Xvfb is not installed.
#include "../dialogs/dialog_fixture.h"
#include "xvfb_run.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "paint_count.h"
#include "support/clock.h"
#include "web/fake_kavri.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/otsids_box.h"
#include "web/outside_ids.h"
#include "platform/control.h"
#include "web/transport.h"
#include "web/view_marks.h"

static const char *const shot_env = "TARVEX_WEB_SHOT";

struct XvfbWeb : DialogTest {};

// Photographs the screen into out + suffix; a fault when it was not saved.
static void shoot(const char *out, const char *suffix, std::vector<std::string> &faults) {
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(QString::fromLocal8Bit(out) + suffix, "PNG")) faults.push_back("screenshot not saved");
}

static std::string label_text(win_rec *d, int id) {
    QWidget *w = DialogTest::widget_of(d, id);
    if (auto *l = qobject_cast<QLabel *>(w)) return l->text().toStdString();
    return "";
}

TEST_F(XvfbWeb, WindowsShowAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb web test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    std::vector<std::string> faults;
    static char server[WEB_HOST_SIZE];
    custom_server = server, custom_server_size = sizeof server;
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "hushhush");

    // The web dialog, its password masked.
    win_rec *d = open_web_dialog();
    ASSERT_NE(d, nullptr);
    if (!wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); }))
        faults.push_back("the web dialog was not shown and painted");
    char caption[80] = "";
    get_window_text(d, caption, sizeof caption);
    EXPECT_STREQ(caption, "Publish schedules at Kavri");
    auto *pwd = qobject_cast<QLineEdit *>(widget_of(d, IDC_WEB_LOGIN));
    ASSERT_NE(pwd, nullptr);
    EXPECT_EQ(pwd->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pwd->displayText().toStdString().find("hush"), std::string::npos);
    shoot(out, ".pub2web.png", faults);
    close_status();

    // The status window after a password check, with the reply.
    fake_kavri fake(
        [](const std::string &, int) { return fake_reply{http_ok("Your password is accepted.\n")}; });
    snprintf(server, sizeof server, "%s", fake.url().c_str());
    win_rec *s = open_status_window(0);
    ASSERT_NE(s, nullptr);
    show_web_status();
    EXPECT_EQ(Sock_send(nullptr, 0, server, "Msgo=2&Lo=hushhush", get_item(s, IDC_STATUS_LINE1),
                        "Checking password"),
              0);
    set_status_text(get_item(s, IDC_STATUS_LINE2), nullptr, reply_buf);
    if (!wait_shown_painted(win_client_widget(s), WAIT_MS, [] { pump(); }))
        faults.push_back("the status window was not shown and painted");
    EXPECT_EQ(label_text(s, IDC_STATUS_LINE2), "Your password is accepted.");
    EXPECT_NE(label_text(s, IDC_STATUS_LINE1).find("Checking password"), std::string::npos);
    shoot(out, ".pubsent.png", faults);
    close_status();

    // The error box after a refused connection.
    int port;
    {
        fake_kavri gone([](const std::string &, int) { return fake_reply{}; });
        port = gone.port();
    }
    snprintf(server, sizeof server, "http://127.0.0.1:%d", port);
    EXPECT_EQ(Sock_send(nullptr, 0, server, "Msgo=2", nullptr, nullptr), 1);
    while_up([&] {
        win_rec *e = active_modal_dialog();
        if (!wait_shown_painted(win_client_widget(e), WAIT_MS, [] { pump(); }))
            faults.push_back("the error box was not shown and painted");
        char cap[80] = "";
        get_window_text(e, cap, sizeof cap);
        if (std::string(cap) != "Kavri communication error") faults.push_back(std::string("caption ") + cap);
        for (auto [id, text] :
             {std::pair{IDC_SOCKERR_HELP, "Help"}, std::pair{IDC_SOCKERR_PROXY, "Proxy settings ..."},
              std::pair{IDC_SOCKERR_OK, "OK"}}) {
            auto *b = qobject_cast<QAbstractButton *>(widget_of(e, id));
            if (!b || b->text().toStdString() != text) faults.push_back(std::string("no button ") + text);
        }
        if (label_text(e, 1358) != "Socket error:  connect, error # 111")
            faults.push_back("the error's text");
        shoot(out, ".sockerr.png", faults);
        QTest::mouseClick(widget_of(e, IDC_SOCKERR_OK), Qt::LeftButton);
    });
    show_sock_error();

    // The error box after a service that said nothing for ten seconds.
    {
        fake_kavri silent([](const std::string &, int) { return fake_reply{"", 0, 20000}; });
        snprintf(server, sizeof server, "%s", silent.url().c_str());
        test_clock clock(400); // each look at the clock moves it on
        EXPECT_EQ(Sock_send(nullptr, 0, server, "Msgo=2", nullptr, nullptr), 1);
    }
    while_up([&] {
        win_rec *e = active_modal_dialog();
        if (!wait_shown_painted(win_client_widget(e), WAIT_MS, [] { pump(); }))
            faults.push_back("the silence's error box was not shown and painted");
        if (label_text(e, 1358) !=
            "The Kavri server didn't answer in time.\n\nPlease try again in a few minutes.")
            faults.push_back("the silence's text: " + label_text(e, 1358));
        shoot(out, ".silent.png", faults);
        QTest::mouseClick(widget_of(e, IDC_SOCKERR_OK), Qt::LeftButton);
    });
    show_sock_error();

    // The outside-system ids box on a fetched id file.
    std::string ids = std::string(out) + ".ids.dat";
    if (FILE *f = fopen(ids.c_str(), "wb")) {
        fputs("501\tLee\tAnn\tMD\n502\tChen\tBo\tRN\n503\tDiaz\tAmy\tMD\n", f);
        fclose(f);
    }
    // Two persons carry 501, one 502: the items show their rows' markers.
    obj_rec *carriers[3] = {};
    const char *const who[3][2] = {{"Ann Lee", "501"}, {"Bo Chen", "502"}, {"Cy Lee", "501"}};
    for (int i = 0; i < 3; i++)
        if (new_obj(OBJ_STAFF, who[i][0])) {
            carriers[i] = found_obj;
            snprintf(found_obj->abbr2, sizeof found_obj->abbr2, "%s", who[i][1]);
        }
    install_web_view_marks();
    otsids_mode = SHAD_STAFF;
    open_otsids(ids.c_str());
    ASSERT_NE(otsids_hwnd, nullptr);
    if (!wait_shown_painted(win_client_widget(otsids_hwnd), WAIT_MS, [] { pump(); }))
        faults.push_back("the ids box was not shown and painted");
    char ids_caption[40] = "";
    get_window_text(otsids_hwnd, ids_caption, sizeof ids_caption);
    EXPECT_STREQ(ids_caption, "Staff IDs");
    win_rec *ids_list = get_item(otsids_hwnd, 1556);
    EXPECT_EQ(list_count(ids_list), 3);
    char first[80] = "";
    list_get_text(ids_list, 0, first, sizeof first);
    EXPECT_STREQ(first, "MD   Lee, Ann\t501");
    shoot(out, ".otsids.png", faults);
    EXPECT_EQ(extid_marker(carriers[0]), 1) << "the painted items gave their rows markers";
    EXPECT_EQ(extid_marker(carriers[2]), 1);
    EXPECT_EQ(extid_marker(carriers[1]), 2);
    close_otsids();
    remove(ids.c_str());
    custom_server = nullptr, custom_server_size = 0;
    memset(settings.web_login, 0, sizeof settings.web_login);
    for (const std::string &f : faults) ADD_FAILURE() << f;
}

TEST(XvfbWebShot, WebWindowsOnAnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_web");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "web", err;
    int ran = xvfb_run_inner("XvfbWeb.*", shot_env, shot.c_str(), (dir + "xvfb_web").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    for (const char *suffix :
         {".pub2web.png", ".pubsent.png", ".sockerr.png", ".silent.png", ".otsids.png"}) {
        QImage img(QString::fromStdString(shot + suffix));
        EXPECT_FALSE(img.isNull()) << suffix;
    }
    printf("web screenshots in %s\n", dir.c_str());
}
