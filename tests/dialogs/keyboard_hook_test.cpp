// The program-wide keyboard hook's own routes: Alt with Left or Right let go
// on the main window steps the person view's person or, on a page of service
// rows, the cursor along the row; other windows and other keys are left be.
#include "dialog_fixture.h"

#include "fixture.h"
#include "model/change_hooks.h"
#include "model/view_flags.h"
#include "platform/hooks.h"
#include "platform/messages.h"
#include "rules/request_entry.h"
#include "shell/keyboard_hook.h"
#include "views/person_view.h"
#include "views/cursor.h"
#include "views/geometry.h"
#include "record_target.h"

namespace {

const intptr_t KEY_UP_FLAG = (intptr_t)0x80000000u, ALT_FLAG = (intptr_t)1 << 29;

struct AltArrows : DialogTest {
    fx::call_month_set m;
    void SetUp() override {
        DialogTest::SetUp();
        m = fx::call_month();
        fx::show(m.calls);
        goto_page(m.calls, 0); // as going to the page does: its rows and columns counted
        set_active_window(main_hwnd);
        pump();
    }
    void TearDown() override {
        enter_person_view(0);
        DialogTest::TearDown();
    }
    static intptr_t key(uintptr_t vk, intptr_t flags) { return keyboard_hook(HOOK_ACTION, vk, flags); }
};

} // namespace

TEST_F(AltArrows, StepThePersonShownInThePersonView) {
    if (get_active_window() != main_hwnd) GTEST_SKIP() << "this platform activates no window";
    ASSERT_EQ(enter_person_view(1), 1);
    infobox_set_staff(m.cy);
    key(VKEY_RIGHT, ALT_FLAG);
    EXPECT_EQ(person_view_staff(), m.cy) << "the press alone steps nothing";
    key(VKEY_RIGHT, ALT_FLAG | KEY_UP_FLAG);
    staff_rec *next = person_view_staff();
    EXPECT_NE(next, m.cy) << "Alt+Right let go shows the next person";
    key(VKEY_RIGHT, KEY_UP_FLAG);
    EXPECT_EQ(person_view_staff(), next) << "Right without Alt is the window's own key";
    key(VKEY_LEFT, ALT_FLAG | KEY_UP_FLAG);
    EXPECT_EQ(person_view_staff(), m.cy) << "Alt+Left let go goes back";
}

TEST_F(AltArrows, StepTheCursorOnServiceRowsOnlyOnTheMainWindow) {
    if (get_active_window() != main_hwnd) GTEST_SKIP() << "this platform activates no window";
    ASSERT_TRUE(svc_rows);
    dc_rec *dc = begin_record_target(700, 400);
    full_redraw(); // the layout and the frame count the rows and columns
    count_visible_columns();
    count_visible_rows();
    cpg->scrlx = cpg->scrly = 0;
    cursor_col = 5;
    cursor_row = 1;
    key(VKEY_RIGHT, ALT_FLAG | KEY_UP_FLAG);
    EXPECT_EQ(cursor_col, 6);
    key(VKEY_LEFT, ALT_FLAG | KEY_UP_FLAG);
    key(VKEY_LEFT, ALT_FLAG | KEY_UP_FLAG);
    EXPECT_EQ(cursor_col, 4);
    EXPECT_EQ(cursor_row, 1);

    // With another window active the key is that window's.
    win_rec *box = create_window(0, "dlgtest_main", "box", STYLE_OVERLAPPEDWINDOW | STYLE_VISIBLE, 700, 100,
                                 200, 150, nullptr, 0, nullptr);
    set_active_window(box);
    pump();
    if (get_active_window() == box) {
        key(VKEY_RIGHT, ALT_FLAG | KEY_UP_FLAG);
        EXPECT_EQ(cursor_col, 4);
    }
    destroy_window(box);
    end_record_target(dc);
}
