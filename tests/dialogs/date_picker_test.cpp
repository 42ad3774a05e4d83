// The date picker driven with real mouse and key events: the day under the
// pointer at release, the start day, Esc, a close without a day after
// paging, and a maximum inside the shown month (arrow and pixels).
#include "dialog_fixture.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

#include "model/calendar.h"
#include "shell/date_picker.h"
#include "shell/keyboard_hook.h"
#include "views/draw.h"

namespace {

static intptr_t host_proc(win_rec *, unsigned, uintptr_t, intptr_t) {
    return 0;
}

struct PickerTest : DialogTest {
    win_rec *host = nullptr;
    uint32_t colors[90];
    void SetUp() override {
        DialogTest::SetUp();
        memcpy(colors, color_table, sizeof colors);
        load_system_colors(); // the grid's ground is the system's button face
        host = create_dialog("GETSTR", main_hwnd, host_proc, 0);
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        if (is_window(host)) end_dialog(host, 0);
        memcpy(color_table, colors, sizeof colors);
        DialogTest::TearDown();
    }
    static QWidget *widget(int id) { return get_item(picker_hwnd, id)->frame; }
    // The centre of a day's cell in the grid's coordinates.
    static QPoint cell_of(int jd) {
        rect_rec g, c;
        get_client_rect(get_item(picker_hwnd, PICKER_GRID), &g);
        EXPECT_TRUE(picker_cell_rect(&g, jd, &c));
        return QPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2);
    }
    // Opens the picker on day, runs act once it is up, returns the result.
    int pick(int *day, int min, int max, int month_end, std::function<void()> act) {
        while_up(act);
        return pick_date(host, 11, day, min, max, month_end);
    }
    static void press_move_release(int from, int to) {
        QWidget *g = widget(PICKER_GRID);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, cell_of(from));
        QTest::mouseMove(g, cell_of(to));
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, cell_of(to));
    }
    static void click_title() {
        QWidget *t = widget(PICKER_TITLE);
        QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, t->rect().center());
    }
    static void next_month() {
        QWidget *n = widget(PICKER_NEXT);
        QTest::mouseClick(n, Qt::LeftButton, Qt::NoModifier, n->rect().center());
    }
};

const int MAR10 = day_number(10, 3, 2026);

TEST_F(PickerTest, release_picks_the_day_under_the_pointer) {
    int day = MAR10;
    EXPECT_EQ(pick(&day, 0, 0, 0, [] { press_move_release(MAR10 + 5, MAR10 + 8); }), MAR10 + 8);
    EXPECT_EQ(day, MAR10 + 8);
    EXPECT_EQ(picker_hwnd, nullptr);
    // A day of the weeks shown after the month counts too (March 2026
    // begins on a Sunday, so the grid runs to 11 April).
    day = MAR10;
    int apr4 = day_number(4, 4, 2026);
    EXPECT_EQ(pick(&day, 0, 0, 0, [apr4] { press_move_release(apr4, apr4); }), apr4);
}

TEST_F(PickerTest, release_over_the_start_day_changes_nothing) {
    int day = MAR10;
    EXPECT_EQ(pick(&day, 0, 0, 0, [] { press_move_release(MAR10 + 3, MAR10); }), 0);
    EXPECT_EQ(day, MAR10);
}

// Esc gives no day even after paging, through the dialog's own Esc and
// through the program's keyboard hook alike.
TEST_F(PickerTest, escape_after_paging_gives_nothing) {
    for (int with_hook = 0; with_hook < 2; with_hook++) {
        if (with_hook) install_keyboard_hook();
        int day = MAR10;
        EXPECT_EQ(pick(&day, 0, 0, 0,
                       [] {
                           next_month();
                           next_month();
                           QTest::keyClick(widget(PICKER_GRID), Qt::Key_Escape);
                       }),
                  0)
            << with_hook;
        EXPECT_EQ(day, MAR10);
        if (with_hook) remove_keyboard_hook();
    }
}

// Paged one month on and closed by a click without a day: the month's
// first day, or its last for the end field of a range; in the start
// month such a click changes nothing.
TEST_F(PickerTest, click_without_a_day_after_paging) {
    struct {
        int pages, month_end, want;
    } cases[] = {
        {1, 0, day_number(1, 4, 2026)},
        {1, 1, day_number(30, 4, 2026)},
        {0, 0, 0},
    };
    for (const auto &c : cases) {
        int day = MAR10;
        int pages = c.pages;
        EXPECT_EQ(pick(&day, 0, 0, c.month_end,
                       [pages] {
                           for (int i = 0; i < pages; i++) next_month();
                           click_title();
                       }),
                  c.want)
            << c.pages << " " << c.month_end;
    }
}

// With a maximum inside the shown month the next arrow is off and the
// later days are drawn in colour 0 (the earlier ones in colour 15) and
// cannot be chosen.
TEST_F(PickerTest, maximum_inside_the_month) {
    int max = MAR10 + 10; // 20 March
    QImage shot;
    int next_on = -1, chosen_late = -1;
    int day = MAR10;
    int got = pick(&day, 0, max, 0, [&] {
        next_on = is_enabled(get_item(picker_hwnd, PICKER_NEXT));
        shot = widget(PICKER_GRID)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QWidget *g = widget(PICKER_GRID);
        QTest::mousePress(g, Qt::LeftButton, Qt::NoModifier, cell_of(max + 5));
        chosen_late = picker_chosen();
        QTest::mouseRelease(g, Qt::LeftButton, Qt::NoModifier, cell_of(max + 5));
    });
    EXPECT_EQ(next_on, 0);
    EXPECT_EQ(chosen_late, 0);
    EXPECT_EQ(got, 0);
    ASSERT_FALSE(shot.isNull());
    if (getenv("PICKER_SHOT")) shot.save(getenv("PICKER_SHOT"));
    // Counts the pixels of a colour code in a day's cell of the shot.
    auto count = [&](int jd, int code) {
        rect_rec g = {0, 0, shot.width(), shot.height()}, c;
        picker_cell_rect(&g, jd, &c);
        uint32_t c0 = code_color(code); // 0x00BBGGRR
        QRgb want = qRgb((int)(c0 & 255), (int)((c0 >> 8) & 255), (int)((c0 >> 16) & 255));
        int n = 0;
        for (int y = c.top; y < c.bottom; y++)
            for (int x = c.left; x < c.right; x++) n += (shot.pixel(x, y) | 0xff000000u) == want;
        return n;
    };
    EXPECT_GT(count(max + 5, 0), 0);
    EXPECT_EQ(count(max + 5, 15), 0);
    EXPECT_GT(count(MAR10 + 2, 15), 0);
}

} // namespace
