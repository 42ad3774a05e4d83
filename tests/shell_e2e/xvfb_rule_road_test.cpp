// "No call the day after a call" built in the Rule Writer on a real X
// display with real clicks (xdotool): on the Staff-by rule of the cursor's
// line, every staff type ("A"), "-", the kind Call / Shift with Med call
// ticked and "<" (the previous day), then "=>" and Med call ticked to
// carry the rule. The rule picture changes after every step, and is
// photographed at the end; then the cell checks (the InfoBox's list) leave
// out whoever was on call the day before, and the autoscheduler's fill of
// January never puts a person on two days in a row. Skips where Xvfb or
// xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "model/calendar.h"
#include "model/cond_node.h"
#include "model/objects.h"
#include "model/pages.h"
#include "model/rule_engine.h"
#include "model/rule_writer_state.h"
#include "model/sel_list.h"
#include "model/view_flags.h"
#include "platform/control.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "rules/rule_writer.h"
#include "shell/commands.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "tally/fill.h"
#include "views/redraw.h"
#include "../shell/shell_fixture.h"
#include "support/files.h"

#include "platform/window_internal.h"

// Qt's keyword macros would clash with record fields: Qt comes last.
#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "support/main_shot.h"
#include "support/shown_program.h"
#include "support/xdo.h"

namespace {

const char *const shot_env = "TARVEX_RULE_ROAD_SHOT";

enum { OP_BUTTON_MINUS = 1439 }; // the "-" operator button

struct XvfbRuleRoad : ScratchTest {};

QWidget *writer_item(int id) {
    win_rec *c = logic_dlg ? get_item(logic_dlg, id) : nullptr;
    return c ? win_client_widget(c) : nullptr;
}

QImage picture() {
    QWidget *p = writer_item(RW_PICTURE);
    return p ? p->grab().toImage() : QImage();
}

// Clicks the list entry whose text begins with name.
bool click_entry(const char *name) {
    auto *l = qobject_cast<QListWidget *>(writer_item(RW_LIST));
    if (!l) return false;
    for (int i = 0; i < l->count(); i++)
        if (l->item(i)->text().startsWith(QString::fromLatin1(name)))
            return xdo_click(l->viewport(), l->visualItemRect(l->item(i)).center());
    return false;
}

// Picks an entry of the condition-kind combo as a person does: drops the
// list down and clicks the entry.
bool pick_kind(const char *name) {
    auto *c = qobject_cast<QComboBox *>(writer_item(RW_KIND));
    if (!c) return false;
    int at = c->findText(QString::fromLatin1(name));
    if (at < 0 || !xdo_click(c)) return false;
    QAbstractItemView *v = c->view();
    if (!pump_until_seen([v] { return v->window()->isVisible(); })) return false;
    pump_settled();
    return xdo_click(v->viewport(), v->visualRect(c->model()->index(at, 0)).center());
}

TEST_F(XvfbRuleRoad, NoCallTheDayAfterACall) {
    const char *out = getenv(shot_env);
    if (!out) GTEST_SKIP() << "runs only inside the Xvfb rule road test";
    ASSERT_EQ(QGuiApplication::platformName(), QString("xcb"));
    set_env("KAVRI", dir.c_str());
    shown_program program(dir, 0, 0, 790, 590);
    ASSERT_TRUE(program.started);
    fx::call_month_set m = fx::call_month();
    fx::show(m.calls);
    set_view_mode(VIEW_TABLE);
    int jan6 = day_number(6, 1, 2025);
    cursor_col = day_to_column(jan6 + 1); // the day after Bo's call
    cursor_row = row_of_obj(m.med_call->id);
    ASSERT_GT(cursor_col, 0);
    ASSERT_GT(cursor_row, 0);
    full_redraw();
    post_message(main_hwnd, MSG_COMMAND, CMD_RULE_WRITER, 0);
    ASSERT_TRUE(pump_until_seen([] { return logic_dlg != nullptr; }));
    move_window(logic_dlg, 330, 40, 440, 420, 1);
    ASSERT_TRUE(box_shown(logic_dlg));
    ASSERT_NE(cur_rule, nullptr);
    ASSERT_EQ(cur_rule->kind_field, RT_STAFFBY);

    // Each step, then a picture that differs from the one before it.
    std::vector<std::string> faults;
    QImage before = picture();
    auto step = [&](const char *what, bool done) {
        if (!done) faults.push_back(std::string(what) + ": not clicked");
        if (!pump_until_seen([&] { return picture() != before; }))
            faults.push_back(std::string("the picture stayed as it was after ") + what);
        before = picture();
    };
    step("all staff types", xdo_click(writer_item(RW_SELECT_ALL)));
    step("\"-\"", xdo_click(writer_item(OP_BUTTON_MINUS)));
    ASSERT_TRUE(pick_kind("Call / Shift"));
    ASSERT_TRUE(pump_until_seen([] { return writer_sel_chosen == CK_CALL; }));
    step("Med call ticked", click_entry("Med call"));
    step("\"<\"", xdo_click(writer_item(RW_VALUE_DOWN)));
    for (const std::string &f : faults) ADD_FAILURE() << f;
    QWidget *apply = writer_item(RW_APPLY);
    if (!apply || !apply->isVisible()) apply = writer_item(RW_APPLY2);
    ASSERT_TRUE(xdo_click(apply));
    ASSERT_TRUE(pump_until_seen([] { return writer_apply_mode != 0; }));
    ASSERT_TRUE(click_entry("Med call"));
    int rule = cur_rule->id;
    ASSERT_TRUE(pump_until_seen([&] { return m.med_call->sbru == rule; }))
        << "Med call does not carry the rule";
    pump_settled();
    QWidget *top = win_client_widget(logic_dlg)->window();
    QWidget *pic = writer_item(RW_PICTURE);
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QString::fromStdString(std::string(out) + "rule.png"), "PNG");
    QPoint pt = pic->mapToGlobal(QPoint(0, 0));
    if (FILE *f = fopen((std::string(out) + "rule.txt").c_str(), "w")) {
        fprintf(f, "%d %d %d %d\n", pt.x(), pt.y(), pt.x() + pic->width() - 1, pt.y() + pic->height() - 1);
        fclose(f);
    }
    (void)top;

    // The chain: the staff types, "-", Med call on the previous day.
    std::vector<int> kinds;
    const cond_node *call = nullptr;
    for (const cond_node *n = cur_rule->first_cond; n; n = n->next) {
        if (n->kind == OP_NOP) continue;
        kinds.push_back(n->chosen_kind);
        if (n->chosen_kind == CK_CALL) call = n;
    }
    EXPECT_EQ(kinds, (std::vector<int>{CK_SKILL, OP_MINUS, CK_CALL}));
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->offset, -1) << "the previous day";

    // The cell checks: Bo, on call on 6 January, is not offered on the 7th
    // and is on the 8th.
    auto offered = [&](int jd, const staff_rec *p) {
        cursor_col = day_to_column(jd);
        cursor_row = row_of_obj(m.med_call->id);
        reset_rule_caches();
        build_sel_list(OBJ_STAFF);
        for (int i = 0; i < sel_count; i++)
            if (sel_objs[i] == (const obj_rec *)p) return true;
        return false;
    };
    EXPECT_FALSE(offered(jan6 + 1, m.bo)) << "Bo offered the day after his call";
    EXPECT_TRUE(offered(jan6 + 2, m.bo)) << "Bo not offered two days after his call";

    // The autoscheduler fills January with nobody on call two days running.
    for (int d = 1; d <= 31; d++) fx::set_day(m.med_call, fx::jan(d), 0);
    settings.fill_range[0] = day_number(1, 1, 2025);
    settings.fill_range[1] = day_number(31, 1, 2025);
    cursor_row = row_of_obj(m.med_call->id);
    cursor_col = 1;
    reset_rule_caches();
    fill_row(0);
    int filled = 0;
    for (int d = 1; d <= 31; d++) {
        int who = fx::day(m.med_call, fx::jan(d));
        filled += who != 0;
        if (d > 1 && who) {
            EXPECT_NE(who, fx::day(m.med_call, fx::jan(d - 1)))
                << "the same person on " << d - 1 << " and " << d << " January";
        }
    }
    EXPECT_GT(filled, 20) << "the fill left most of January open";
}

TEST(XvfbRuleRoadShot, TheRuleIsDrawnAndObeyed) {
    if (getenv(shot_env)) GTEST_SKIP() << "the inner run";
    if (!xvfb_have_program("Xvfb") || !xvfb_have_program("xdotool"))
        GTEST_SKIP() << "Xvfb or xdotool is not installed (Debian packages xvfb, xdotool)";
    std::string err;
    std::string dir = run_shot_inner("rule_road", "XvfbRuleRoad.*", shot_env, &err);
    ASSERT_FALSE(dir.empty()) << err;
    QImage img(QString::fromStdString(dir + "rule.png"));
    ASSERT_FALSE(img.isNull());
    shot_facts f = read_facts(dir + "rule");
    // Three drawn boxes, not the lone short line of an empty rule.
    EXPECT_GT(ink_in_box(img, f.l, f.t, f.r, f.b), 120) << "the rule picture in " << dir << "rule.png";
    printf("rule writer: %srule.png\n", dir.c_str());
}

} // namespace
