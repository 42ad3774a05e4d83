// The Rule Writer on a real X display, photographed: the sample schedule
// is opened through the program's entry, a rule of several nodes (a
// person, a shift a day later, three weekdays, "+", "if", "(", a person,
// ")") is made, and the box is opened by the main window's Rule Writer
// command. The inner run drives it as a person would: a click on the
// picture selects the third node, the right arrow key moves the selection,
// digits typed on the shift node set its value; then the screen is taken
// once the picture has been painted with the selection. The outer run
// looks at the picture: the box's nodes are drawn where the layout puts
// them and the selected node has its light background. Skips where Xvfb is
// not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../rules/rule_fixture.h"
#include "../shell/shell_fixture.h"
#include "model/objects.h"
#include "model/records.h"
#include "model/rule_writer_state.h"
#include "platform/input.h"
#include "platform/queue.h"
#include "platform/wait.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "rules/rule_writer.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "model/paths.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/files.h"
#include "views/rule_picture.h"
#include "xvfb_run.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include "paint_count.h"
#include "support/pump_until.h"

namespace {

const char *const shot_env = "TARVEX_RULE_WRITER_SHOT";

struct XvfbRuleWriter : ScratchTest {};

// Where the inner run saw the picture: its top left on the screen, its
// size, and each box's left and right x.
struct pic_pos {
    int x, y, w, h;
    int n;
    int left[12], right[12];
    int selected;
};

void save_pos(const std::string &path, const pic_pos &p) {
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return;
    fprintf(f, "%d %d %d %d %d %d\n", p.x, p.y, p.w, p.h, p.n, p.selected);
    for (int i = 0; i < p.n; i++) fprintf(f, "%d %d\n", p.left[i], p.right[i]);
    fclose(f);
}

int load_pos(const std::string &path, pic_pos *p) {
    FILE *f = fopen(path.c_str(), "r");
    if (!f) return 0;
    int ok = fscanf(f, "%d %d %d %d %d %d", &p->x, &p->y, &p->w, &p->h, &p->n, &p->selected) == 6;
    for (int i = 0; ok && i < p->n && i < 12; i++) ok = fscanf(f, "%d %d", &p->left[i], &p->right[i]) == 2;
    fclose(f);
    return ok;
}

int index_of(cond_node *n) {
    int i = 0;
    for (cond_node *c = cur_rule ? cur_rule->first_cond : nullptr; c; c = c->next, i++)
        if (c == n) return i;
    return -1;
}

TEST_F(XvfbRuleWriter, OpenDriveAndCapture) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb Rule Writer test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    std::string path = dir + "sample.sch";
    std::string text = read_file(std::string(TARVEX_TEST_DATA) + "/sample.sch");
    ASSERT_FALSE(text.empty());
    write_all(path, text);
    ASSERT_TRUE(app_start(("\"" + path + "\"").c_str(), SHOW_NORMAL));
    set_path(dir.c_str(), "rs.inn", &inn_fn);
    ASSERT_NE(main_hwnd, nullptr);
    move_window(main_hwnd, 10, 10, 600, 500, 1);

    logic_rule_type = RT_STAFFBY;
    rule_rec *r = rx::rule("Weekday nights", RT_STAFFBY);
    ASSERT_NE(r, nullptr);
    rx::cond(r, CK_STAFF, {1, 2});
    rx::cond(r, CK_CALL, {1}, 1, 1); // a shift one day later
    rx::cond(r, CK_WEEKDAY, {2, 3, 4});
    rx::op(r, OP_OR);
    rx::op(r, OP_IF);
    rx::op(r, OP_OPEN);
    rx::cond(r, CK_STAFF, {3});
    rx::op(r, OP_CLOSE);
    cur_rule = r;
    cur_cond = r->first_cond;

    // The box's place on the screen, as an earlier run left it.
    settings.logic_pos[0] = 150;
    settings.logic_pos[1] = 120;
    // The main window's command, as the menu item sends it.
    post_message(main_hwnd, MSG_COMMAND, CMD_RULE_WRITER, 0);
    ASSERT_TRUE(pump_until_seen([] { return logic_dlg != nullptr; })) << "the Rule Writer did not open";
    ASSERT_EQ(cur_rule, r);
    win_rec *pic = get_item(logic_dlg, RW_PICTURE);
    ASSERT_NE(pic, nullptr);
    QWidget *pw = win_client_widget(pic);
    ASSERT_TRUE(wait_shown_painted(pw, 30000, [] { pump_program(100000); })) << "the picture was not painted";
    char caption[40] = "";
    get_window_text(logic_dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Rule Writer");

    // A click on the third box selects the weekday node.
    ASSERT_GT(r->first_cond->next->next->pic_right, 0);
    cond_node *third = r->first_cond->next->next;
    QTest::mouseClick(pw, Qt::LeftButton, Qt::NoModifier,
                      QPoint((third->pic_left + third->pic_right) / 2, pw->height() / 2));
    ASSERT_TRUE(pump_until_seen([&] { return cur_cond == third; })) << "the click did not select the node";
    // The left arrow moves the selection to the shift node; digits set its value.
    QWidget *box = win_client_widget(logic_dlg)->window();
    box->activateWindow();
    ASSERT_TRUE(pump_until_seen([] { return get_active_window() == logic_dlg; })) << "the box is not active";
    QTest::keyClick(box, Qt::Key_Left);
    ASSERT_TRUE(pump_until_seen([&] { return index_of(cur_cond) == 1; }))
        << "Left did not move the selection";
    QTest::keyClick(box, Qt::Key_2);
    ASSERT_TRUE(pump_until_seen([&] { return cur_cond->offset == 2; })) << "the digit did not set the value";

    PaintCount after;
    pw->installEventFilter(&after);
    pw->update();
    EXPECT_TRUE(pump_until_seen([&] { return after.n > 0; })) << "the picture was not repainted";
    pw->removeEventFilter(&after);

    pic_pos p{};
    QPoint g = pw->mapToGlobal(QPoint(0, 0));
    p.x = g.x();
    p.y = g.y();
    p.w = pw->width();
    p.h = pw->height();
    for (cond_node *c = r->first_cond; c && p.n < 12; c = c->next, p.n++) {
        p.left[p.n] = c->pic_left;
        p.right[p.n] = c->pic_right;
    }
    p.selected = index_of(cur_cond);
    QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    save_pos(std::string(out) + ".pos", p);
    // The command closes the open box.
    post_message(main_hwnd, MSG_COMMAND, CMD_RULE_WRITER, 0);
    EXPECT_TRUE(pump_until_seen([] { return logic_dlg == nullptr; })) << "the command did not close the box";
    app_finish();
    clear_schedule();
}

// Dark pixels inside a rectangle of the screen.
int ink_in(const QImage &img, int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2 && y < img.height(); y++)
        for (int x = x1; x <= x2 && x < img.width(); x++) n += img.pixelColor(x, y).lightness() < 110;
    return n;
}

TEST(XvfbRuleWriterShot, TheRuleIsDrawnBoxByBox) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): no X display to show on";
    std::string dir = xvfb_out_dir("rule_writer");
    ASSERT_FALSE(dir.empty()) << "no temporary folder";
    std::string shot = dir + "rule_writer.png", err;
    int ran = xvfb_run_inner("XvfbRuleWriter.*", shot_env, shot.c_str(), (dir + "rule_writer").c_str(), &err);
    ASSERT_EQ(ran, 1) << err;
    QImage img(QString::fromStdString(shot));
    ASSERT_FALSE(img.isNull());
    pic_pos p{};
    ASSERT_TRUE(load_pos(shot + ".pos", &p));
    ASSERT_EQ(p.n, 8);
    EXPECT_EQ(p.selected, 1);
    int mid = p.y + p.h / 2;
    for (int i = 0; i < p.n; i++) {
        // Each box holds ink of its glyph; the gap before it holds none.
        EXPECT_GT(ink_in(img, p.x + p.left[i], mid - p.h / 4, p.x + p.right[i], mid + p.h / 4), 2)
            << "box " << i;
        if (i > 0) {
            EXPECT_EQ(p.left[i] - p.right[i - 1] - 1, 8) << "the gap before box " << i;
        }
    }
    // The selected node's background is white over the picture's grey face.
    QColor sel = img.pixelColor(p.x + p.left[1] - 2, p.y + 3);
    QColor face = img.pixelColor(p.x + p.left[4] - 4, p.y + 3);
    EXPECT_GT(sel.lightness(), face.lightness()) << "no background behind the selected node";
    printf("Rule Writer screenshot: %s\n", shot.c_str());
}

} // namespace
