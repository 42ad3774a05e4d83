// The autoscheduler's boxes on a real X display: the "Autoscheduler" box
// opened by its command, its Apply clicked with the cursor on a line (the
// line is filled), then Clear clicked (the line is empty again), and the
// box photographed. The inner run checks what a person sees and leaves the
// screenshots; the outer run checks the pictures were taken. Skips where
// Xvfb is not installed.
#include "dialogs/dialog_fixture.h"
#include "fill_fixture.h"
#include "xvfb_run.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdio>
#include <string>

#include "model/patterns.h"
#include "model/undo.h"
#include "paint_count.h"
#include "panels/autosched_box.h"
#include "panels/cpat_box.h"
#include "panels/prefs.h"
#include "panels/refresh.h"
#include "panels/template_box.h"
#include "platform/control.h"
#include "platform/list_columns.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/commands.h"
#include "shell/dispatch.h"
#include "shell/settings.h"
#include "tally/templates.h"
#include "views/icon_button.h"

static const char *const shot_env = "TARVEX_FILL_BOXES_SHOT";

struct XvfbFillBoxes : DialogTest {
    // Waits for the box and photographs the screen into <out>-<name>.png.
    static void shoot(win_rec *d, const char *name) {
        ASSERT_NE(d, nullptr) << name;
        ASSERT_TRUE(wait_shown_painted(win_client_widget(d), WAIT_MS, [] { pump(); })) << name;
        pump();
        settle_display();
        pump();
        std::string path = std::string(getenv(shot_env)) + "-" + name + ".png";
        QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(shot.save(QString::fromStdString(path), "PNG")) << path;
    }
    // Types a text over an editable combo's text, as the user would.
    static void type_over(QComboBox *combo, const char *text) {
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->lineEdit(), nullptr);
        // The box becomes the active window, as a click into it makes it.
        combo->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(combo->window(), WAIT_MS);
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        pump();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
        pump();
    }
    static int filled(const service_rec *l, int from, int n) {
        int k = 0;
        for (int i = from; i < from + n; i++) k += fx::day(l, i) != 0;
        return k;
    }
};

TEST_F(XvfbFillBoxes, ShowAndCapture) {
    if (!getenv(shot_env)) GTEST_SKIP() << "runs only inside the Xvfb fill boxes test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    fx::use_temp_folder("fillbox_");
    settings.skill_level = 0;
    fill_fx::sched s = fill_fx::build();
    s.c.calls->jd = day_number(1, 1, 2025);
    s.c.calls->ndays = 31;
    ASSERT_TRUE(fill_fx::cursor_on(s.c.med_night));
    settings.fill_range[0] = day_number(1, 1, 2025);
    settings.fill_range[1] = day_number(14, 1, 2025);

    do_command(CMD_AUTOSCHEDULER, 0);
    ASSERT_NE(autosched_hwnd, nullptr);
    char text[64] = "";
    get_dlg_item_text(autosched_hwnd, FB_DAY_COUNT, text, sizeof text);
    EXPECT_STREQ(text, "(14 days)");
    QTest::mouseClick(widget_of(autosched_hwnd, FB_APPLY), Qt::LeftButton);
    pump();
    EXPECT_EQ(filled(s.c.med_night, s.jan1, 14), 14);
    EXPECT_EQ(filled(s.c.med_night, s.jan1 + 14, 17), 0);
    shoot(autosched_hwnd, "call_brain");
    QTest::mouseClick(widget_of(autosched_hwnd, FB_CLEAR), Qt::LeftButton);
    pump();
    EXPECT_EQ(filled(s.c.med_night, s.jan1, 31), 0);
    // Edit > Undo takes the Clear back in one step.
    undo_apply();
    EXPECT_EQ(filled(s.c.med_night, s.jan1, 14), 14);
    // With everybody asked off on 20 January, Apply over 15 to 21 January
    // leaves that night empty and says so.
    for (int k = 0; k < s.nstaff; k++) fx::set_day(s.staff[k], s.jan1 + 19, 2);
    settings.fill_range[0] = day_number(15, 1, 2025);
    settings.fill_range[1] = day_number(21, 1, 2025);
    refresh_autoscheduler(0);
    msgbox_clear();
    QTest::mouseClick(widget_of(autosched_hwnd, FB_APPLY), Qt::LeftButton);
    pump();
    EXPECT_EQ(filled(s.c.med_night, s.jan1 + 14, 7), 6);
    ASSERT_EQ(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "1 slot stayed empty: nobody could take it.");
    undo_apply();
    EXPECT_EQ(filled(s.c.med_night, s.jan1 + 14, 7), 0);
    for (int k = 0; k < s.nstaff; k++) fx::set_day(s.staff[k], s.jan1 + 19, 0);
    settings.fill_range[0] = day_number(1, 1, 2025);
    settings.fill_range[1] = day_number(14, 1, 2025);
    // Options... opens the Preferences on the autoscheduler's page.
    int page_shown = -1;
    while_up([&] {
        page_shown = settings.prefs_start_page;
        QTest::mouseClick(widget_of(prefs_hwnd, ID_CANCEL), Qt::LeftButton);
    });
    QTest::mouseClick(widget_of(autosched_hwnd, FB_OPTIONS), Qt::LeftButton);
    pump();
    EXPECT_EQ(page_shown, 14);
    close_autoscheduler();
    undo_clear();

    // The patterns box: a 10-day pattern beginning on a Wednesday lays its
    // first button in the Wednesday column.
    ASSERT_TRUE(new_obj(OBJ_PATTERN, "patt"));
    pattern_rec *p = (pattern_rec *)found_obj;
    p->length = 10;
    p->begin = day_number(1, 1, 2025); // a Wednesday
    p->workers = 2;
    cur_pattern_id = p->id;
    do_command(CMD_PATTERNS, 0);
    ASSERT_NE(cpat_hwnd, nullptr);
    pump();
    QWidget *first = widget_of(cpat_hwnd, ICON_DAY_FIRST);
    QWidget *wed = widget_of(cpat_hwnd, CPB_CAPTION_FIRST + 3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(widget_of(cpat_hwnd, ICON_DAY_FIRST + 9), nullptr);
    EXPECT_EQ(widget_of(cpat_hwnd, ICON_DAY_FIRST + 10), nullptr);
    int wed_mid = wed->mapTo(wed->window(), QPoint(wed->width() / 2, 0)).x();
    int first_left = first->mapTo(first->window(), QPoint(0, 0)).x();
    EXPECT_LE(first_left, wed_mid);
    EXPECT_GT(first_left + first->width(), wed_mid);
    // A click paints the worker number; a second click on the same empties it.
    QTest::mouseClick(first, Qt::LeftButton);
    pump();
    EXPECT_EQ(fill_fx::slot(p, 0), 2);
    QTest::mouseClick(widget_of(cpat_hwnd, ICON_DAY_FIRST + 3), Qt::LeftButton);
    QTest::mouseClick(widget_of(cpat_hwnd, ICON_DAY_FIRST + 7), Qt::LeftButton);
    pump();
    shoot(cpat_hwnd, "cpat");
    QTest::mouseClick(first, Qt::LeftButton);
    pump();
    EXPECT_EQ(fill_fx::slot(p, 0), 0);
    EXPECT_EQ(fill_fx::slot(p, 3), 2);
    // The name typed into the pattern combo renames the pattern as it is
    // typed, and the list shows the new name once the field is left.
    auto *pattern_names = qobject_cast<QComboBox *>(widget_of(cpat_hwnd, CPB_NAMES));
    type_over(pattern_names, "Nights");
    EXPECT_STREQ(p->name, "Nights");
    set_focus(main_hwnd);
    pump();
    EXPECT_EQ(pattern_names->findText("Nights"), pattern_names->currentIndex());
    // Links...: the three lines that follow the pattern are listed, and the
    // list's columns narrow to the short names once painted, then stay.
    s.c.med->call_type = s.c.med_call->call_type = s.c.med_night->call_type = PATTERN_CALL_BASE + p->id;
    s.c.surg->call_type = s.c.surg_call->call_type = PATTERN_CALL_BASE + p->id;
    refresh_all_views();
    QTest::mouseClick(widget_of(cpat_hwnd, CPB_LINKS), Qt::LeftButton);
    pump();
    ASSERT_NE(pattern_links_hwnd, nullptr);
    win_rec *links = get_item(pattern_links_hwnd, PLB_LIST);
    EXPECT_EQ(list_count(links), 3);
    rect_rec lr;
    get_client_rect(links, &lr);
    int fitted = 0;
    for (int i = 0; i < 100 && !fitted; i++) {
        pump();
        QTest::qWait(20);
        fitted = list_get_column_width(links);
    }
    EXPECT_GT(fitted, 0) << "the list was not laid in columns";
    EXPECT_LT(fitted, lr.right - lr.left) << "short names narrow the columns";
    pump();
    settle_display();
    pump();
    // Each paint may narrow or widen the columns a step more (a bounded
    // number of times) until the names fill them as they should.
    int settled = list_get_column_width(links);
    for (int round = 0; round < 12; round++) {
        for (int i = 0; i < 5; i++) {
            invalidate_rect(links, nullptr, 1);
            pump();
        }
        int now = list_get_column_width(links);
        if (now == settled) break;
        settled = now;
    }
    shoot(pattern_links_hwnd, "links");
    for (int i = 0; i < 20; i++) {
        invalidate_rect(links, nullptr, 1);
        pump();
    }
    EXPECT_EQ(list_get_column_width(links), settled) << "the width settled";
    close_pattern_links();
    close_cpat();

    // The template box: the fortnight shown stored and applied to the
    // fortnight after.
    settings.template_opts = {};
    settings.template_opts.assign_all = 1;
    s.c.calls->ndays = 14;
    do_command(CMD_TEMPLATE, 0);
    ASSERT_NE(template_hwnd, nullptr);
    msgbox_clear();
    QTest::mouseClick(widget_of(template_hwnd, TB_STORE), Qt::LeftButton);
    pump();
    EXPECT_NE(s.c.med_night->tpl.tplt, nullptr);
    settings.fill_range[0] = day_number(15, 1, 2025);
    settings.fill_range[1] = day_number(28, 1, 2025);
    QTest::mouseClick(widget_of(template_hwnd, TB_APPLY), Qt::LeftButton);
    pump();
    for (int k = 0; k < 14; k++)
        EXPECT_EQ(fx::day(s.c.med_night, s.jan1 + 14 + k), fx::day(s.c.med_night, s.jan1 + k)) << k;
    // Named templates: the names combo shows up with the active name; a
    // name typed over it renames the template after the question.
    ASSERT_EQ(store_templates(nullptr, "Winter", s.jan1, 14), 1);
    select_template("Winter");
    refresh_template_box(0);
    pump();
    auto *names = qobject_cast<QComboBox *>(widget_of(template_hwnd, TB_NAMES));
    ASSERT_NE(names, nullptr);
    EXPECT_TRUE(names->isVisible());
    EXPECT_EQ(names->currentText().toStdString(), "Winter");
    type_over(names, "Spring");
    msgbox_clear();
    msgbox_push_answer(ID_YES);
    set_focus(main_hwnd);
    pump();
    ASSERT_GE(msgbox_shown_count(), 1);
    EXPECT_STREQ(msgbox_shown_text(0), "Rename template \"Winter\" to \"Spring\"?");
    EXPECT_STREQ(template_name, "Spring");
    refresh_template_box(0);
    shoot(template_hwnd, "template");
    close_template_box();
}

TEST(XvfbFillBoxesShot, TheBoxesArePhotographed) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("fill_boxes");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "box", err;
    int ran = xvfb_run_inner("XvfbFillBoxes.*", shot_env, shot.c_str(), (dir + "fill_boxes").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    for (const char *name : {"call_brain", "cpat", "links", "template"}) {
        std::string path = shot + "-" + name + ".png";
        QImage img(QString::fromStdString(path));
        EXPECT_FALSE(img.isNull()) << path;
        printf("%s screenshot: %s\n", name, path.c_str());
    }
}
