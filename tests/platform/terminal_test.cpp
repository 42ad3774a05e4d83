// The Terminal window beside the main window shows each logged line at once.
#include "winloop_fixture.h"

#include <QImage>

#include "model/term.h"
#include "platform/dc.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window_internal.h"
#include "shell/settings.h"
#include "shell/terminal.h"

// Starts each test with both debug switches off and the log cleared, so a Terminal opens only when
// the test itself turns one on.
class TerminalTest : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        plat_setenv("DBG", nullptr);
        settings.dbg_force = 0;
        terminal_clear();
    }
    // The Terminal is closed while the window fixture is still up, so the base class tears down
    // last.
    void TearDown() override {
        close_terminal();
        plat_setenv("DBG", nullptr);
        WinTest::TearDown();
    }
};

// Pixels of a row band that are not the olive background.
static int ink_in(const QImage &img, int top, int bottom) {
    // The bottom row is exclusive and is cut to the image height, so a band may reach past the end
    // of the image.
    int n = 0;
    for (int y = top; y < bottom && y < img.height(); y++)
        for (int x = 0; x < img.width(); x++)
            if (img.pixelColor(x, y) != QColor(130, 130, 0)) n++;
    return n;
}

// DBG stays unset throughout, so dbg_force alone decides: 0 and 2 leave term_hwnd null, and 1
// opens the window.
TEST_F(TerminalTest, OpensOnlyWhenDebugging) {
    win_rec *main = make_top("main", 300, 200);
    open_terminal(main);
    EXPECT_EQ(term_hwnd, nullptr);
    settings.dbg_force = 2; // opens the log, not the window
    open_terminal(main);
    EXPECT_EQ(term_hwnd, nullptr);
    settings.dbg_force = 1;
    open_terminal(main);
    ASSERT_NE(term_hwnd, nullptr);
    win_rec *first = term_hwnd;
    open_terminal(main); // one Terminal at a time
    EXPECT_EQ(term_hwnd, first);
}

TEST_F(TerminalTest, PlacedBesideTheMainWindowAndFocusGoesBack) {
    win_rec *main = make_top("main", 300, 200);
    set_focus(main);
    // Here the environment variable opens the window, with dbg_force left at 0.
    plat_setenv("DBG", "1");
    open_terminal(main);
    ASSERT_TRUE(is_window(term_hwnd));
    EXPECT_STREQ(get_class_name(term_hwnd), "simp");
    char title[300];
    get_window_text(term_hwnd, title, sizeof title);
    // Only the first eight characters are compared, so the title may go on after the word.
    EXPECT_EQ(strncmp(title, "Terminal", 8), 0);
    rect_rec m, t;
    get_window_rect(main, &m);
    get_window_rect(term_hwnd, &t);
    EXPECT_EQ(t.left, m.right);
    EXPECT_EQ(t.top, m.top);
    rect_rec d;
    desktop_rect(&d);
    // Works out the expected width: 300, less 50 at a time until the right edge lies on a monitor,
    // but not below 100. With the main window ending at 900 on a single monitor 1120 wide, 1200
    // and 1150 miss and 1100 fits, which gives 200.
    int want_w = 300;
    while (want_w > 100 && !point_on_monitor(point_rec{m.right + want_w, m.top})) want_w -= 50;
    rect_rec c;
    get_client_rect(term_hwnd, &c);
    EXPECT_EQ(rect_width(c), want_w);
    // Multiplying before dividing keeps the integer result right: an outer height of 200 gives
    // 160, while 8 / 10 alone would be 0.
    EXPECT_EQ(rect_height(c), (m.bottom - m.top) * 8 / 10);
    EXPECT_EQ(get_focus(), main);
}

TEST_F(TerminalTest, EachLineRepaintsAtOnceNewestFirst) {
    win_rec *main = make_top("main", 300, 200);
    plat_setenv("DBG", "1");
    open_terminal(main);
    ASSERT_TRUE(is_window(term_hwnd));
    // Pending paints must finish before the backing image is copied as the empty state.
    drain_queue();
    QImage empty = *win_backing(term_hwnd);
    EXPECT_EQ(ink_in(empty, 0, empty.height()), 0); // all olive
    term_printf("first line %d\n", 1);
    // No message loop ran: the line is on the screen already.
    QImage one = win_client_widget(term_hwnd)->grab().toImage();
    // One text line is taken as 14 pixel rows. After a single line, ink must show in rows 0 to 13
    // and none from row 28 down; the rows between are not checked.
    int band = 14;
    EXPECT_GT(ink_in(one, 0, band), 0);
    EXPECT_EQ(ink_in(one, 2 * band, one.height()), 0);
    term_printf("second\n");
    QImage two = win_client_widget(term_hwnd)->grab().toImage();
    EXPECT_GT(ink_in(two, band, 3 * band), 0); // the first line moved down
    terminal_clear();
    QImage cleared = win_client_widget(term_hwnd)->grab().toImage();
    EXPECT_EQ(ink_in(cleared, 0, cleared.height()), 0);
    close_terminal();
    EXPECT_EQ(term_hwnd, nullptr);
    term_printf("after\n"); // no window: only the ring
    // Index 0 is the newest line, and it is held without its newline.
    EXPECT_STREQ(term_ring_line(0), "after");
}

TEST_F(TerminalTest, PaintsIntoAnyContext) {
    // No Terminal is open in this test, so the text reaches the image from the stored lines alone.
    term_printf("abc\n");
    dc_rec *dc = dc_create_image(200, 60);
    ASSERT_NE(dc, nullptr);
    paint_terminal(dc);
    EXPECT_EQ(dc_get_pixel(dc, 3, 3), rgb_color(130, 130, 0));
    int ink = 0;
    for (int y = 0; y < 14; y++)
        for (int x = 0; x < 60; x++) ink += dc_get_pixel(dc, x, y) != rgb_color(130, 130, 0);
    EXPECT_GT(ink, 0);
    for (int y = 0; y < 14; y++)
        EXPECT_EQ(dc_get_pixel(dc, 9, y), rgb_color(130, 130, 0)) << y; // text starts at 10
    dc_delete(dc);
}
