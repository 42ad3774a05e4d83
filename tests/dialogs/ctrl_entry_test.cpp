// Typing a person into a call line with Ctrl or Alt held: in a block
// schedule the entry repeats over the rotation's holders in the following
// block periods; in a call schedule Ctrl sets the one cell and its release
// spreads the entry as if it had been typed without Ctrl.
#include "dialog_fixture.h"

#include <QKeyEvent>

#include "fixture.h"
#include "model/assign.h"
#include "model/cells.h"
#include "model/entry.h"
#include "model/rows.h"
#include "platform/input.h"

namespace {

void press(Qt::Key key, int down) {
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(win_client_widget(main_hwnd), &e);
}

struct CtrlEntry : DialogTest {
    fx::block_set b;
    service_rec *line = nullptr;
    int first = 0, second = 0, end = 0; // day indexes of blocks 1 and 2
    void SetUp() override {
        DialogTest::SetUp();
        b = fx::small_block();
        page_rec *calls = fx::page(PAGE_CALL, "Call");
        line = fx::line("ICU call", b.icu);
        b.icu->call_type = line->call_type = 4;
        line->weekdays = 127;
        line->sdoh = 1;
        fx::set_day(line, 1, 0);
        first = day_index(b.page1->block_starts[1]);
        second = day_index(b.page1->block_starts[2]);
        end = day_index(b.page1->block_starts[3]);
        for (int i = first; i < second; i++) fx::set_day(b.ann, i, b.icu->id);
        for (int i = second; i < end; i++) fx::set_day(b.bo, i, b.icu->id);
        settings.autofill_on = 1;
        calls->col_unit = 0;
        calls->jd = day_of_index(first);
        calls->ndays = 120;
        fx::show(calls);
        cursor_row = row_of_obj(line->id);
        cursor_col = day_to_column(day_of_index(first));
        set_focus(main_hwnd);
        key_state_reset();
    }
    void TearDown() override {
        settings.autofill_on = settings_defaults.autofill_on;
        DialogTest::TearDown();
    }
};

} // namespace

TEST_F(CtrlEntry, BlockScheduleRepeatsOverTheNextHolders) {
    press(Qt::Key_Control, 1);
    ASSERT_NE(key_state(VKEY_CONTROL) & 0x8000, 0);
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    press(Qt::Key_Control, 0);
    for (int i = first; i < second; i++)
        EXPECT_EQ(fx::day(line, i) & 0x0fff, (i - first) % 4 == 0 ? b.ann->id : 0) << i;
    EXPECT_EQ(fx::day(line, second) & 0x0fff, b.bo->id); // Bo holds ICU next
    EXPECT_EQ(fx::day(line, second + 4) & 0x0fff, b.bo->id);
    EXPECT_EQ(fx::day(line, end), 0);
    EXPECT_EQ(ctrl_deferred_old, 0); // nothing deferred in a block schedule
}

TEST_F(CtrlEntry, WithoutCtrlOnlyThePersonsOwnPeriod) {
    cursor_col++; // another cell than the test before typed into: no 3-second guard
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    EXPECT_EQ(fx::day(line, first + 5) & 0x0fff, b.ann->id);
    EXPECT_EQ(fx::day(line, second), 0);
}
