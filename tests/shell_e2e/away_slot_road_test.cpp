// An away service put on the schedule and taken off again through the
// running program's own right clicks: on a vacation day of one person's
// page the day's menu shows Vacation on the schedule, the call page then
// has its slot row with the person in it, and the slot row's heading menu
// takes the row away.
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/row_list.h"
#include "model/rows.h"
#include "model/view_flags.h"
#include "platform/window.h"
#include "platform/window_internal.h"
#include "running_fixture.h"
#include "shell/mainwin.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/pump_until.h"
#include "views/calendar.h"
#include "views/geometry.h"
#include "views/page_layout.h"
#include "views/person_view.h"
#include "views/redraw.h"

// Qt last: its keyword macros would clash with record fields.
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QtTest/QTest>

namespace {

struct AwaySlotRoad : RunningProgram {
    fx::call_month_set m;
    void SetUp() override {
        RunningProgram::SetUp();
        move_window(main_hwnd, 20, 20, 1000, 640, 1);
        m = fx::call_month();
        settings.picker_mode = 0;
        settings.request_entry_off = 0;
        pump();
        fx::show(m.calls);
        set_document_menu(); // the call schedule's menus and keys, as opening it does
        full_redraw();
        pump();
    }
    void TearDown() override {
        enter_person_view(0);
        RunningProgram::TearDown();
    }
    QWidget *client() { return win_client_widget(main_hwnd); }
    // A right click at the centre of r; in the menu that opens, the item
    // whose text (without its "&") is item is clicked. Whether it was.
    bool right_click_item(const rect_rec &r, const char *item) {
        bool chosen = false, opened = false;
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu) return;
            opened = true;
            look.stop();
            for (QAction *a : menu->actions()) {
                if (a->text().remove('&') != QString::fromLatin1(item)) continue;
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                chosen = true;
                return;
            }
            menu->close();
        });
        look.start();
        QTest::mouseClick(client(), Qt::RightButton, Qt::NoModifier,
                          QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
        pump_until_seen([&] { return opened; });
        look.stop();
        pump();
        return chosen;
    }
    // The call page's row of Vacation's slot, 0 none.
    int slot_row() {
        count_page_rows();
        for (int r = 1, n = page_row_count; r <= n; r++) {
            select_row(r);
            if (cur_row && ((service_rec *)cur_row)->parent == m.vacation->id) return r;
        }
        return 0;
    }
};

TEST_F(AwaySlotRoad, TheDayMenuShowsAnAwayServiceAndItsSlotRowsMenuHidesIt) {
    ASSERT_EQ(enter_person_view(1), 1);
    person_view = m.bo->id; // Bo is away on Vacation from 13 to 15 January
    full_redraw();
    pump();
    rect_rec r;
    rel_coords++;
    int box = cal_cell_rect(14, 1, &r);
    rel_coords--;
    ASSERT_TRUE(box) << "no box for 14 January";
    ASSERT_TRUE(right_click_item(r, "Show Vacation on the schedule")) << "not in the day's menu";
    EXPECT_EQ(m.vacation->vons, 1);
    // The call page in table format: the slot row after the call lines,
    // Bo in it on his vacation days once painted.
    enter_person_view(0);
    fx::show(m.calls);
    full_redraw();
    pump();
    int row = slot_row();
    ASSERT_GT(row, 0) << "no slot row";
    service_rec *slot = (service_rec *)cur_row;
    EXPECT_EQ(fx::day(slot, fx::jan(14)), m.bo->id);
    EXPECT_EQ(fx::day(slot, fx::jan(16)), 0);
    rel_coords++;
    cell_rect(0, row, &r);
    rel_coords--;
    ASSERT_TRUE(right_click_item(r, "Show Vacation on the schedule")) << "not in the slot row's menu";
    EXPECT_EQ(m.vacation->vons, 0);
    EXPECT_EQ(slot_row(), 0);
    EXPECT_LE(cursor_row, page_row_count);
}

} // namespace
