// The server backups box and the year question of an opening from Kavri
// on a real X display, photographed. BUPICK lists two years of backups, a
// heading before each year's rows; a click on a row's year only selects
// it, a click on its date opens that backup from the fake service.
// CHECKOUTYR offers the account's two years and a click on the second
// chooses it. The outer run checks the pictures were taken. Skips where
// Xvfb is not installed.
#include "../dialogs/dialog_fixture.h"
#include "dialogs/list_widget.h"
#include "xvfb_run.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QtTest/QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/msgbox.h"
#include "model/calendar.h"
#include "paint_count.h"
#include "web/backup_list.h"
#include "web/client_state.h"
#include "web/fake_kavri.h"
#include "web/hosts.h"
#include "web/operations.h"
#include "web/reply_packet.h"
#include "web/retrieve.h"
#include "web/transport.h"

// The variable does two jobs: being set marks the inner run, and its value is the path prefix of
// the pictures. The fixture test skips without it and the outer test skips with it, so the inner
// run never starts another.
static const char *const shot_env = "TARVEX_BACKUP_SHOT";

struct XvfbBackup : DialogTest {};

// Window 0 stands for the whole screen, so the picture holds whatever is up at that moment. A
// failed save goes into faults, and the test goes on to its other checks.
static void shoot(const char *out, const char *suffix, std::vector<std::string> &faults) {
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (!shot.save(QString::fromLocal8Bit(out) + suffix, "PNG")) faults.push_back("screenshot not saved");
}

// A click at x pixels into a list entry, at its middle.
static void click_entry_at(QListWidget *l, int row, int x) {
    // visualItemRect answers in viewport coordinates, so the click must go to the viewport and not
    // to the list widget itself.
    QRect r = l->visualItemRect(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, QPoint(r.left() + x, r.center().y()));
}

TEST_F(XvfbBackup, BackupsAndTheYearQuestionShowAndAnswer) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb backup test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    std::vector<std::string> faults;
    // Static, because the global custom_server points into it until the end of the test sets that
    // back to null.
    static char server[WEB_HOST_SIZE];
    custom_server = server, custom_server_size = sizeof server;
    snprintf(settings.web_login, sizeof settings.web_login, "%s", "hushhush");
    fx::use_temp_folder("xvfbbackup");
    fx::small_block(2025);
    snprintf(gets_name, sizeof gets_name, "%s", "dept.sch");
    // The day comes first, then the month: 9, 1, 2025 is the row "Jan 9", and d24 - 7 below is
    // "Jan 2".
    int d25 = day_number(3, 3, 2026), d24 = day_number(9, 1, 2025);
    char rows[400];
    // Each line gives a year, then date, time, size and day number parted by tabs. The day number
    // is not for show: it comes back in the request that opens the backup.
    snprintf(
        rows, sizeof rows,
        "BKUP=2025\tMar 3\t9:15\t182 KB\t%d\nBKUP=2025\tMar 2\t8:00\t181 KB\t%d\nBKUP=2024\tJan 9\t7:30\t160 "
        "KB\t%d\nBKUP=2024\tJan 2\t7:00\t158 KB\t%d\n",
        d25, d25 - 1, d24, d24 - 7);
    std::string list_reply = rows;
    fake_kavri fake([list_reply](const std::string &req, int) {
        // The order matters. The list request has a newline right after "abuli", while opening a
        // backup puts a day number there; the looser second test would match both.
        if (req.find("Gets=abuli\n") != std::string::npos) return fake_reply{http_ok(list_reply)};
        if (req.find("Gets=abuli") != std::string::npos) return fake_reply{http_ok("NOFI=1\n")};
        return fake_reply{http_ok("YRSP=2024 2\n")};
    });
    // The built-in host is a global, kept here and put back at the end, so that requests go to the
    // fake only during this test.
    char kept[WEB_HOST_SIZE];
    snprintf(kept, sizeof kept, "%s", builtin_host);
    snprintf(builtin_host, sizeof builtin_host, "%s", fake.url().c_str());

    // BUPICK, two years of backups.
    ASSERT_EQ(show_backup_list(), 1);
    ASSERT_NE(backup_list_hwnd, nullptr);
    auto *list = qobject_cast<QListWidget *>(widget_of(backup_list_hwnd, IDC_BACKUP_LIST));
    ASSERT_NE(list, nullptr);
    if (!wait_shown_painted(win_client_widget(backup_list_hwnd), WAIT_MS, [] { pump(); }))
        faults.push_back("BUPICK was not shown and painted");
    // Two headings and four rows: entry 0 heads 2025 with rows 1 and 2, entry 3 heads 2024 with
    // rows 4 and 5.
    ASSERT_EQ(list->count(), 6);
    EXPECT_GT(list->visualItemRect(list->item(0)).height(), list->visualItemRect(list->item(1)).height())
        << "a heading is taller than a row";
    EXPECT_GT(list->visualItemRect(list->item(3)).height(), list->visualItemRect(list->item(0)).height())
        << "a later heading more so";
    char caption[80] = "";
    get_window_text(backup_list_hwnd, caption, sizeof caption);
    EXPECT_STREQ(caption, "Choose a backup:");
    shoot(out, ".bupick.png", faults);
    int width = backup_column_width(list->viewport()->width());
    // Both clicks are measured against this one count: it must stand still after the first and
    // grow after the second.
    int before = fake.count();
    click_entry_at(list, 4, 8); // the first 2024 row's year
    pump();
    EXPECT_EQ(fake.count(), before) << "a click beside the date only selects";
    msgbox_test_mode(1);
    // Four column widths and 10 pixels in from the row's left edge; with a width of 60 that is x =
    // 250.
    click_entry_at(list, 4, 6 + 4 * width + 4); // its date
    pump();
    msgbox_test_mode(0);
    ASSERT_GT(fake.count(), before) << "a click on the date opens the backup";
    std::string q = fake.requests().back();
    // Year and day number both come from the clicked row, the file name from gets_name. January
    // 2025 is asked under 2024, the year its row is listed in.
    EXPECT_NE(q.find("Syr=2024&Gets=dept.sch&Gets=abuli" + std::to_string(d24)), std::string::npos) << q;
    // The window may already be gone after a backup was opened, so it is destroyed only if the
    // handle is still set.
    if (backup_list_hwnd) destroy_window(backup_list_hwnd);

    // CHECKOUTYR, the account's two years.
    int chosen = 0;
    // Set up before ask_checkout_year, which does not return until the question is answered.
    // Problems are collected in faults, since an ASSERT in here would leave only the lambda.
    while_up([&] {
        win_rec *e = active_modal_dialog();
        if (!wait_shown_painted(win_client_widget(e), WAIT_MS, [] { pump(); }))
            faults.push_back("CHECKOUTYR was not shown and painted");
        auto *first = qobject_cast<QAbstractButton *>(widget_of(e, IDC_CHKYR_FIRST));
        auto *second = qobject_cast<QAbstractButton *>(widget_of(e, IDC_CHKYR_SECOND));
        // A year is shown with the one after it, so 2024 reads "2024 - 2025".
        if (!first || first->text().toStdString() != "2024 - 2025")
            faults.push_back("the first year's button");
        if (!second || second->text().toStdString() != "2025 - 2026")
            faults.push_back("the second year's button");
        shoot(out, ".checkoutyr.png", faults);
        // The click answers the question, so the picture has to be taken before it.
        if (second) QTest::mouseClick(second, Qt::LeftButton);
    });
    chosen = ask_checkout_year(2024, 2025);
    EXPECT_EQ(chosen, 2025);
    snprintf(builtin_host, sizeof builtin_host, "%s", kept);
    custom_server = nullptr, custom_server_size = 0;
    memset(settings.web_login, 0, sizeof settings.web_login);
    for (const std::string &f : faults) ADD_FAILURE() << f;
}

TEST(XvfbBackupShot, BackupsAndYearsOnAnXDisplay) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("xvfb_backup");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    // The prefix "backup" names the pictures, while the logs get the base "xvfb_backup" in the
    // same folder.
    std::string shot = dir + "backup", err;
    int ran = xvfb_run_inner("XvfbBackup.*", shot_env, shot.c_str(), (dir + "xvfb_backup").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    // These suffixes must match the ones the inner test hands to shoot. A picture that is missing
    // or can't be read loads as a null image.
    for (const char *suffix : {".bupick.png", ".checkoutyr.png"}) {
        QImage img(QString::fromStdString(shot + suffix));
        EXPECT_FALSE(img.isNull()) << suffix;
    }
    printf("backup screenshots in %s\n", dir.c_str());
}
