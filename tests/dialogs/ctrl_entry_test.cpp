// Typing a person into a call line with Ctrl held sets the one cell;
// releasing Ctrl spreads the entry as if it had been typed without Ctrl.
#include "dialog_fixture.h"

#include <QKeyEvent>

#include "platform/input.h"

#include "fixture.h"
#include "model/assign.h"
#include "model/cells.h"
#include "model/entry.h"
#include "model/rows.h"

namespace {

void press_ctrl(int down) {
    QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                down ? Qt::NoModifier : Qt::ControlModifier);
    QCoreApplication::sendEvent(win_client_widget(main_hwnd), &e);
}

} // namespace

TEST_F(DialogTest, CtrlDefersTheSpreadToItsRelease) {
    fx::block_set b = fx::small_block();
    page_rec *calls = fx::page(PAGE_CALL, "Call");
    service_rec *line = fx::line("ICU call", b.icu);
    b.icu->call_type = line->call_type = 4;
    line->weekdays = 127;
    line->sdoh = 1;
    fx::set_day(line, 1, 0);
    int first = day_index(b.page1->block_starts[1]);
    int end = day_index(b.page1->block_starts[2]);
    for (int i = first; i < end; i++) fx::set_day(b.ann, i, b.icu->id);
    settings.autofill_on = 1;
    calls->col_unit = 0;
    calls->jd = day_of_index(first);
    calls->ndays = 120;
    fx::show(calls);
    cursor_row = row_of_obj(line->id);
    cursor_col = day_to_column(day_of_index(first));
    set_focus(main_hwnd);
    press_ctrl(1);
    ASSERT_NE(key_state(VKEY_CONTROL) & 0x8000, 0);
    EXPECT_EQ(enter_typed_text("Ann Lee", 0), 1);
    EXPECT_EQ(fx::day(line, first) & 0x0fff, b.ann->id);
    EXPECT_EQ(fx::day(line, first + 4), 0); // only the cell
    press_ctrl(0);
    EXPECT_EQ(assign_on_ctrl_release(), 1); // the old value back, then the spread
    for (int i = first; i < end; i++)
        EXPECT_EQ(fx::day(line, i) & 0x0fff, (i - first) % 4 == 0 ? b.ann->id : 0) << i;
    EXPECT_EQ(ctrl_deferred_old, 0);
    settings.autofill_on = settings_defaults.autofill_on;
}
